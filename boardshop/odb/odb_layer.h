// The layer translators of a step: the directory steps/<step>/layers/<layer>
// with its attrlist, components, features, tools and notes files, read and
// written as a set, converted into the row's design layers and built from
// them on export. Drill and rout layers turn tools and features into NC
// data and back.
#pragma once

#include "odb/odb_attr.h"
#include "odb/odb_components.h"
#include "odb/odb_context.h"
#include "odb/odb_features.h"
#include "odb/odb_matrix.h"
#include "odb/odb_notes.h"
#include "odb/odb_tools.h"

#include <cstdint>

struct AppState;
struct LayerRec;
struct NcToolTable;
struct ListHead;
struct PadNode;

class OdbLayer : public OdbTranslator {
  public:
    // the translator takes the row's name as its own
    OdbLayer(OdbJobContext* context, OdbMatrixLayer* row);
    void Clear() override;
    // layers/<name>: attrlist (when not empty), components (component rows
    // only), features (when not empty), tools (when it has tools), notes
    // (when there are notes); stops at the first failure
    int Write() override;
    // every file optional; components and features also from a ".z" or
    // ".zip" sibling
    int Read() override;
    OdbAttrList* Attributes() override { return &attributes; }

    // ---- import ----
    // pushes the own name; the features (and tools), then the notes
    int convert(const OdbImportTarget& base, int panel);
    // the drill layer's tools as NC tools; nothing for other layers
    virtual int convert_tools(int panel);
    virtual int convert_features(const OdbImportTarget& base, int panel);
    // the components file into placed components on the file's side
    int convert_components(const OdbEdaTarget& target);
    // the components' pins given pads or padstacks
    int associate_pins();
    int convert_notes();

    // ---- export ----
    // starts and ends numbering the symbols the exported features use
    void BeginSymbols(AppState* app);
    void EndSymbols();
    // the row's design layers into the features file: pads and drawn items
    // of each layer, with the polarity of its composite membership
    virtual int export_layer(AppState* app, int panel);
    // one design pad or drawn item into the features file; polarity
    // kOdbDark or kOdbClear
    int export_pad(AppState* app, PadNode* pad, int polarity);
    // a flash of the aperture (table index) at the point
    int export_flash(AppState* app, DbPoint at, int aperture, int polarity);
    int export_item(AppState* app, Item* item, int polarity);
    // every pad (drawn item) of the list on the design layer
    int ExportPadsOnLayer(AppState* app, ListHead* pads, LayerRec* layer, int polarity);
    int ExportItemsOnLayer(AppState* app, ListHead* items, LayerRec* layer, int polarity);
    // the placed components' outline graphics and their reference and
    // device-name texts that lie on the design layer
    int ExportComponentGraphics(AppState* app, LayerRec* layer, int polarity);
    // The panel step's data of the row's design layers: the panel's own
    // pads and drawn items, then those of each symbol placed on the panel
    // (made for the export and freed). A step image holds no data of its
    // own: the board it repeats is the step its image entry names.
    int ExportPanelLayer(AppState* app);
    // every placed component of the row's side: components on top for
    // comp_+_top, the others for any other component row
    int export_components(OdbEdaTarget* target);
    // the design notes into the notes file
    int export_notes(AppState* app);

    // the row's design type is Graphic, or there is no row
    bool is_graphic_row() const;
    // the layer is a clear member of the row's composite
    bool is_clear_member(AppState* app, const LayerRec* layer) const;
    bool is_component_row() const { return row && row->type == kOdbComponent; }
    bool is_named(const char* text) const;

    OdbMatrixLayer* row;
    OdbAttrList attributes;
    OdbComponentsFile components;
    OdbFeaturesFile features;
    std::uint8_t bottom = 0; // the components came from comp_+_bot
    OdbToolsFile tools;
    OdbNotesFile notes;
    std::int32_t export_index = -1;
    // export: the design objects written into the features and the feature
    // numbers each became, for the EDA nets' feature references
    OdbExportedObjects exported;

  protected:
    // the import target of this layer: the step's, with the row's mapping
    OdbImportTarget target_for(const OdbImportTarget& base) const;
    // the NC tool table of the entry's current layer, made (kind) when
    // missing; a drill table of another kind but "either" becomes "either"
    NcToolTable* ensure_tool_table(int kind);
    // the tools file rebuilt from the layer's table, the features' attribute
    // names replaced by names
    LayerRec* begin_nc_export(AppState* app, const char* const* names, int count);
    // the paths of the layer the step exports: the panel's or the board's
    static ListHead* export_paths(AppState* app, LayerRec* layer, int panel);
};

class OdbDrillLayer : public OdbLayer {
  public:
    using OdbLayer::OdbLayer;
    int convert_tools(int panel) override;
    int convert_features(const OdbImportTarget& base, int panel) override;
    // a pad per drill location with the tool's symbol and .drill
    int export_layer(AppState* app, int panel) override;
};

class OdbRoutLayer : public OdbLayer {
  public:
    using OdbLayer::OdbLayer;
    int convert_features(const OdbImportTarget& base, int panel) override;
    // lines and arcs of each mill path's machine geometry with .comp and
    // .rout_chain
    int export_layer(AppState* app, int panel) override;
};

// The translator for a row: drill rows get the drill kind, rout rows the
// rout kind, any other the plain kind. Null when memory runs out.
OdbLayer* odb_new_layer(OdbJobContext* context, OdbMatrixLayer* row);

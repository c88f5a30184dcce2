// A step of a job (the board, the panel, a sub-panel): its header with the
// step-and-repeat images it places, where its contents land (placements),
// and the steps that place it and that it places.
#pragma once

#include <cstdint>

#include "odb/odb_attr.h"
#include "odb/odb_context.h"
#include "odb/odb_eda.h"
#include "odb/odb_layer.h"
#include "odb/odb_netlist.h"
#include "odb/odb_profile.h"
#include "odb/odb_stephdr.h"

struct AppState;
struct PanelModel;
class OdbErrorLog;
class OdbFontFile;
class OdbSymbolCache;

// What a step's conversion and export take from the job: the design, the
// symbols, the standard font, the job's name, the top part-outline layer,
// and the job's step list (parents of the step).
struct OdbStepConvert {
    AppState* app = nullptr;
    OdbSymbolCache* symbols = nullptr;
    OdbFontFile* font = nullptr;
    const char* job_name = nullptr;
    LayerRec* outline_layer = nullptr;
    OdbRecordList* steps = nullptr;  // OdbStep
};

class OdbStep : public OdbTranslator {
public:
    // the export form: a step of that name
    explicit OdbStep(const char* step_name = "", OdbJobContext* context = nullptr);
    // the import form: the matrix's STEP row and its LAYER rows
    OdbStep(OdbJobContext* context, OdbMatrixStep* step_row, const OdbRecordList* layer_rows);
    void Clear() override;
    int Write() override { return write_step(); }
    int Read() override { return read_step(); }
    OdbAttrList* Attributes() override { return &attributes; }

    OdbPlacement* first_placement() const { return static_cast<OdbPlacement*>(placements.first()); }
    static OdbPlacement* next_placement(const OdbPlacement* p) { return static_cast<OdbPlacement*>(p->next()); }
    // the first placement lands on the panel
    bool is_panel_placed() const;
    // the first placement has a target (the step is converted)
    bool is_placed() const;
    // placed in the design (or as the step's own) while a parent lands on the panel
    bool is_board_in_panel() const;
    bool has_parent(const OdbStep* step) const;

    // steps/<step> (entered below the current path, which is the job's
    // steps directory): stephdr, profile, attrlist (when not empty), the
    // layers, eda/data and the netlist; stops at the first failure
    int write_step();
    // stephdr (mandatory), profile, attrlist, a translator per LAYER row
    // reading its directory, eda/data, netlists/cadnet/netlist (else
    // netlists/refnet/netlist); stops at the first failure
    int read_step();
    // the read step into the design (see odb_step_files.cpp)
    int to_design(const OdbStepConvert& job);
    // the step from the design, written below the current path
    int from_design(const OdbStepConvert& job);

    // the component record with that number in the side's component layer
    OdbComponent* find_component(long number, bool top) const;
    // the first translator whose design layer is the design's first top
    // (bottom) layer
    OdbLayer* first_top_layer();
    OdbLayer* first_bottom_layer();
    // the first non-component translator whose row carries the layer
    OdbLayer* translator_for_layer(const LayerRec* layer) const;

    OdbMatrixStep* row = nullptr;                // import: not owned
    const OdbRecordList* layer_rows = nullptr;   // OdbMatrixLayer, not owned
    OdbStepHeader header;
    OdbProfile profile;
    OdbAttrList attributes;
    OdbEdaData eda;
    OdbNetlistFile netlist;
    OdbRecordList layers;      // OdbLayer, one per LAYER row, row order
    OdbRecordList placements;  // OdbPlacement
    OdbRecordList parents;     // OdbPtrNode to the steps whose images name this one
    OdbRecordList children;    // OdbPtrNode to the steps this one's images name

private:
    // a translator per LAYER row; 0 when one cannot be made
    int make_layers();
    // the EDA data's view of the layers
    void step_layers(OdbRecordList* out) const;
    OdbLayer* first_top_ = nullptr;
    OdbLayer* first_bottom_ = nullptr;
};

// Placing steps caps the placements it makes: each one repeats the step's
// every feature in the design.
constexpr long kOdbMaxPlacements = 100000;

// Where the contents of a job's steps land: relations from the
// step-and-repeat images, then placements for the chosen step (name, PCB or
// panel) and every image under it; every other step gets one placement
// without target. A cycle of images and images past the cap are logged and
// left out. 0 when something was left out or memory ran out.
struct OdbPlaceTargets {
    ListHead* design_items = nullptr;
    ListHead* design_pads = nullptr;
    ListHead* panel_items = nullptr;
    ListHead* panel_pads = nullptr;
};
// the design's drawn items and pads, the panel model's own
OdbPlaceTargets odb_place_targets(AppState* app);
int odb_place_steps(OdbRecordList* steps, const char* chosen, int panel, const OdbPlaceTargets& targets,
                    OdbErrorLog* log);
// The board step's images on its parent steps as the panel editor's step
// images (appended to the panel's image list). 0 when something was left out.
int make_panel_images(AppState* app, PanelModel* panel, OdbStep* board, OdbErrorLog* log);

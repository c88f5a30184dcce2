// Layer translators: the layer directory's files read and written as a set,
// their conversion into the row's design layers (features, drill tools,
// rout paths, components, notes) and the export of design layers, drill
// and mill paths into features.
#include "odb/odb_layer.h"

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "display/symbols/symbols.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "tools/tools.h"
#include "odb/odb_layermap.h"
#include "odb/odb_names.h"
#include "odb/odb_nametab.h"
#include "odb/odb_rout.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

constexpr int kOdbLayerDesignGraphic = 4;
// NC path kinds
constexpr int kOdbLayerMillPath = 1, kOdbLayerPlatedDrill = 2, kOdbLayerTentedDrill = 3,
              kOdbLayerDrillText = 4, kOdbLayerMillSlot = 5, kOdbLayerDrillSlot = 6, kOdbLayerMillCircle = 7,
              kOdbLayerDrillCircle = 8;
// NC tool table kinds
constexpr int kOdbLayerTableEither = 1, kOdbLayerTableMill = 2, kOdbLayerTableDrill = 3;

// The eight path kinds above split cleanly: 2, 3, 4, 6 and 8 pass here, 1, 5 and 7 pass
// odb_layer_is_mill_kind. A path of one of these kinds is therefore taken by the drill export or
// by the rout export, not by both; a new kind has to be added to one of the two tests or neither
// export writes it.
bool odb_layer_is_drill_kind(int kind)
{
    return kind == kOdbLayerPlatedDrill || kind == kOdbLayerTentedDrill || kind == kOdbLayerDrillText ||
           kind == kOdbLayerDrillSlot || kind == kOdbLayerDrillCircle;
}

bool odb_layer_is_mill_kind(int kind)
{
    return kind == kOdbLayerMillPath || kind == kOdbLayerMillSlot || kind == kOdbLayerMillCircle;
}

// An attribute value of the feature: number in the file's name table, the
// option index or integer as its value.
int odb_layer_add_value(OdbFeature* feature, int number, const char* name, long value)
{
    auto* attr = new OdbAttrValue;
    if (!attr)
        return 0;
    attr->number = number;
    // The dictionary definition picks the value class: an integer definition gives an
    // OdbAttrInteger, anything else an OdbAttrOption. A name the dictionary lacks also ends up as
    // an option, built on a null definition, so the value is still stored.
    OdbAttrDictionary* dictionary = odb_attr_dictionary();
    OdbAttrDef* def = dictionary ? dictionary->find(name) : nullptr;
    if (def && def->type() == kOdbAttrInteger) {
        auto* v = new OdbAttrInteger(def);
        if (v)
            v->value = std::int32_t(value);
        attr->value = v;
    } else {
        auto* v = new OdbAttrOption(def);
        if (v)
            v->value = std::int32_t(value);
        attr->value = v;
    }
    // Until AddAttribute the feature knows nothing of attr, so this early return has to delete it
    // here.
    if (!attr->value) {
        delete attr;
        return 0;
    }
    feature->AddAttribute(attr);
    return 1;
}

// the attribute-name table emptied and given the names from index 0
void odb_layer_set_attr_names(OdbFeaturesFile* features, const char* const* names, int count)
{
    // The position in names becomes the attribute number that odb_layer_add_value is given later.
    // With {".comp", ".rout_chain"} the cut's side is number 0 and its chain number 1, so
    // reordering an array means changing the numbers at the calls too.
    features->attr_names.Clear();
    for (int i = 0; i < count; ++i) {
        auto* entry = new OdbNameEntry;
        if (!entry)
            return;
        entry->lead = '@';
        entry->index = i;
        entry->name.assign(names[i]);
        features->attr_names.entries.push_back(entry);
    }
}

// For the walk of an NC export every tool gets an aperture in the table:
// round, of the tool's cutting size (the size a drill pad's symbol must name
// for the tools file to find its tool again), whatever the tool's display
// shape. The apertures go, and the display settings come back, afterwards.
class OdbToolApertures {
  public:
    // Shape and display size are overwritten before nc_tools_add_apertures runs, so that the
    // apertures are made from the round, cutting-size values. A null table changes no tool, though
    // the aperture call is still made.
    OdbToolApertures(AppState* app, NcToolTable* table) : app_(app), table_(table)
    {
        for (auto* t = table ? static_cast<NcTool*>(table->tools.first) : nullptr; t; t = t->next) {
            saved_.push_back({t->shape, t->display_size});
            t->shape = 1;
            t->display_size = t->size;
        }
        nc_tools_add_apertures(app);
    }
    // Runs on every way out of the export that holds the object. Saved settings are matched to
    // tools by position only, so the table's tools must not be added, removed or reordered while
    // the object lives; the index test merely stops the walk from running past the saved pairs.
    ~OdbToolApertures()
    {
        nc_tools_release_apertures(app_);
        size_t i = 0;
        for (auto* t = table_ ? static_cast<NcTool*>(table_->tools.first) : nullptr; t && i < saved_.size();
             t = t->next, ++i) {
            t->shape = saved_[i].first;
            t->display_size = saved_[i].second;
        }
    }

  private:
    AppState* app_;
    NcToolTable* table_;
    // One (shape, display size) pair per tool, in the order of the table's tool list.
    std::vector<std::pair<std::int32_t, std::int32_t>> saved_;
};

} // namespace

// ---- translator --------------------------------------------------------------------------------

OdbLayer::OdbLayer(OdbJobContext* context, OdbMatrixLayer* row) : OdbTranslator(context), row(row)
{
    // The name is a copy of the row's; is_named compares against it, which is how the component
    // rows are recognised. Without a row the layer stays unnamed.
    if (row)
        name.assign(row->name.c_str());
}

// The exported records hold ranges of indexes into features, so the two have to be emptied
// together. The row is left as it is: a cleared layer still belongs to its matrix row.
void OdbLayer::Clear()
{
    OdbTranslator::Clear();
    attributes.Clear();
    components.Clear();
    features.Clear();
    bottom = 0;
    tools.Clear();
    notes.Clear();
    export_index = -1;
    exported.clear();
}

bool OdbLayer::is_named(const char* text) const
{
    return strcasecmp(name.c_str(), text) == 0;
}

// Each stage runs only while ok holds, so the first failed file stops the later ones, but pop is
// still reached and the directory stack stays balanced. Empty parts get no file, with one
// exception: the two component rows are asked to write "components" even if no component was
// added.
int OdbLayer::Write()
{
    if (!push_own(kOdbPushMakeDir))
        return 0;
    int ok = 1;
    if (!attributes.values.is_empty())
        ok = context->write_record_file(&attributes, "attrlist", kOdbPushDeleteFile);
    if (ok && (is_named("comp_+_top") || is_named("comp_+_bot")))
        ok = context->write_record_file(&components, "components", kOdbPushDeleteFile);
    if (ok && !features.IsEmpty())
        ok = context->write_record_file(&features, "features", kOdbPushDeleteFile);
    if (ok && !tools.tools.is_empty())
        ok = context->write_record_file(&tools, "tools", kOdbPushDeleteFile);
    if (ok && !notes.notes.is_empty())
        ok = context->write_record_file(&notes, "notes", kOdbPushDeleteFile);
    pop();
    return ok;
}

// Mirrors Write's file order, again stopping at the first failure while still popping. The
// component file is tried on every row, not just the component rows.
int OdbLayer::Read()
{
    if (!push_own(kOdbPushOnly))
        return 0;
    int ok = context->read_record_file(&attributes, "attrlist", kOdbPushOnly, false);
    if (ok) {
        ok = context->open_compressed(&components, "components");
        // The side comes from the row's name alone: comp_+_bot sets both this flag and the layer's
        // own, any other name gives 0 here.
        components.bottom = 0;
        if (ok && is_named("comp_+_bot"))
            bottom = components.bottom = 1;
    }
    if (ok)
        ok = context->open_compressed(&features, "features");
    if (ok)
        ok = context->read_record_file(&tools, "tools", kOdbPushOnly, false);
    if (ok)
        ok = context->read_record_file(&notes, "notes", kOdbPushOnly, false);
    pop();
    return ok;
}

// ---- import ------------------------------------------------------------------------------------

OdbImportTarget OdbLayer::target_for(const OdbImportTarget& base) const
{
    // Works on a copy, so the caller's base can serve the next layer unchanged. The drill tools
    // are cleared on purpose: OdbDrillLayer fills them in after this call, and other layers must
    // not inherit a previous one's. The context's log is used only if the caller brought none.
    OdbImportTarget target = base;
    target.entry = row ? row->mapping : nullptr;
    target.drill_tools = nullptr;
    if (!target.log && context)
        target.log = &context->log;
    return target;
}

// The features and notes steps push their file names on top of the directory pushed here, so they
// rely on being called between this push and the pop. A cancel during the features skips the notes
// without turning the result into a failure.
int OdbLayer::convert(const OdbImportTarget& base, int panel)
{
    if (!push_own(kOdbPushOnly))
        return 0;
    int ok = convert_features(base, panel);
    if (ok && !notes.notes.is_empty() && !context->cancelled)
        ok = convert_notes();
    pop();
    return ok;
}

// The plain layer has no tools to convert and reports success; OdbDrillLayer has the working
// version.
int OdbLayer::convert_tools(int)
{
    return 1;
}

int OdbLayer::convert_features(const OdbImportTarget& base, int)
{
    if (!push("features", kOdbPushOnly))
        return 0;
    status("Converting file %s");
    int ok = 1;
    // A row without a mapping, or a target without a map, imports nothing and still counts as
    // success, so unmapped rows do not stop the job. The map is started on this row's entry before
    // the import uses it.
    if (row && row->mapping && base.map) {
        base.map->begin(row->mapping);
        OdbImportTarget target = target_for(base);
        ok = features.ImportAll(target);
    }
    pop();
    return ok;
}

int OdbLayer::convert_components(const OdbEdaTarget& target)
{
    if (!push_own(kOdbPushOnly))
        return 0;
    status("Converting file %s");
    LayerRec* layer = nullptr;
    // begin comes before current is read, and the same order is kept wherever a mapping is used in
    // this code. With no mapping the layer stays null and the components are imported all the
    // same.
    if (row && row->mapping) {
        context->layer_map.begin(row->mapping);
        layer = row->mapping->current;
    }
    const int ok = components.ImportAll(target, layer);
    pop();
    return ok;
}

// Works on the whole design, not on this layer: only the application is passed on.
int OdbLayer::associate_pins()
{
    status("Associating pins to pads or padstacks");
    return AssociatePins(context->app);
}

int OdbLayer::convert_notes()
{
    if (!push("notes", kOdbPushOnly))
        return 0;
    status("Converting file %s");
    LayerRec* layer = nullptr;
    // As with components, a row without a mapping passes a null layer and the notes are still
    // imported.
    if (row && row->mapping) {
        context->layer_map.begin(row->mapping);
        layer = row->mapping->current;
    }
    const int ok = notes.ImportAll(context->app, layer);
    pop();
    return ok;
}

// Makes sure the mapped design layer has a tool table that admits the wanted kind. A layer without
// one gets a new default table of that kind. A table of the other kind is widened, not replaced: a
// mill table (2) asked for drills (3) becomes "either" (1), so tools already in it stay usable.
// Null means no layer or no table, and both callers take it as failure.
NcToolTable* OdbLayer::ensure_tool_table(int kind)
{
    LayerRec* layer = row && row->mapping ? row->mapping->current : nullptr;
    if (!layer)
        return nullptr;
    AppState* app = context->app;
    NcToolTable* table = lyr_tool_table(layer);
    if (!table) {
        table = nc_tbl_add_default(app, nc_tbl_list(app), kind);
        // If creating or assigning the table fails, the answer is whatever the layer holds now,
        // which is null when it still has none.
        if (!table || !lyr_assign_tool_table(app, layer, table))
            return lyr_tool_table(layer);
        return table;
    }
    if (table->kind != kind && table->kind != kOdbLayerTableEither)
        nc_tbl_set_kind(table, kOdbLayerTableEither);
    return table;
}

int OdbDrillLayer::convert_tools(int panel)
{
    if (!push("tools", kOdbPushOnly))
        return 0;
    status("Converting file %s");
    // Starts at 0, so unlike the feature conversion a row without a mapping is a failure here. It
    // matters only for rows that have tools, since convert_features calls this for those alone.
    int ok = 0;
    if (row && row->mapping) {
        context->layer_map.begin(row->mapping);
        if (ensure_tool_table(kOdbLayerTableDrill))
            ok = odb_tools_to_design(&tools, context->app, row->mapping->current, panel);
    }
    pop();
    return ok;
}

int OdbDrillLayer::convert_features(const OdbImportTarget& base, int panel)
{
    // Tools go first because the features are then imported with them as drill_tools; if the tools
    // fail, no feature is read. The tools step pushes and pops its own name, so it has to finish
    // before "features" is pushed.
    const bool has_tools = !tools.tools.is_empty();
    if (has_tools) {
        if (row)
            row->tools = &tools;
        if (!convert_tools(panel))
            return 0;
    }
    if (!push("features", kOdbPushOnly))
        return 0;
    status("Converting file %s");
    int ok = 1;
    if (row && row->mapping && base.map) {
        base.map->begin(row->mapping);
        OdbImportTarget target = target_for(base);
        target.drill_tools = has_tools ? &tools : nullptr;
        ok = features.ImportAll(target);
    }
    pop();
    return ok;
}

int OdbRoutLayer::convert_features(const OdbImportTarget& base, int)
{
    if (!push("features", kOdbPushOnly))
        return 0;
    status("Converting file %s");
    int ok = 1;
    if (row && !tools.tools.is_empty())
        row->tools = &tools;
    if (row && row->mapping && base.map) {
        base.map->begin(row->mapping);
        // The mill paths need a tool table on the layer, so the table is secured after begin has
        // set the mapping and before any path is made. Without one the conversion fails instead of
        // importing cuts that have no tools.
        if (!ensure_tool_table(kOdbLayerTableMill)) {
            ok = 0;
        } else {
            OdbImportTarget target = target_for(base);
            ok = MakeMillPaths(target, &features, row->mapping->current);
        }
    }
    pop();
    return ok;
}

// ---- export ------------------------------------------------------------------------------------

void OdbLayer::BeginSymbols(AppState* app)
{
    // Brackets an export together with EndSymbols: features added in between take their symbol
    // numbers from the builder, while features added without one get symbol -1. Ending first moves
    // the names of an unfinished round into the table instead of leaking its builder.
    EndSymbols();
    ApertureTable* table = app ? app->apertures : nullptr;
    features.symbol_builder = new OdbNameTableBuilder(table, '$', table ? apt_table_capacity(table) : 0, 0);
}

// Does nothing without a builder, so repeated calls are harmless. The names have to be moved out
// before the builder is deleted, and the null pointer afterwards is what tells the exporters that
// no symbols are being gathered.
void OdbLayer::EndSymbols()
{
    if (!features.symbol_builder)
        return;
    features.symbol_builder->MoveInto(&features.symbol_names);
    delete features.symbol_builder;
    features.symbol_builder = nullptr;
}

// A layer without a row counts as graphic. The side that odb_design_type reports through top is
// not needed here.
bool OdbLayer::is_graphic_row() const
{
    if (!row)
        return true;
    bool top = true;
    return odb_design_type(row, &top) == kOdbLayerDesignGraphic;
}

// Only a composite row can have clear members, so other rows answer without a walk. For a
// composite the first entry matching the layer decides; a layer outside the row is not clear.
bool OdbLayer::is_clear_member(AppState* app, const LayerRec* layer) const
{
    if (!row || !row->composite)
        return false;
    OdbRowLayerIter each(app, row);
    bool clear = false;
    while (LayerRec* member = each.Next(&clear))
        if (member == layer)
            return clear;
    return false;
}

int OdbLayer::export_pad(AppState* app, PadNode* pad, int polarity)
{
    if (!app || !pad)
        return 0;
    return export_flash(app, pad_location(pad), pad_dcode(app, pad), polarity);
}

// Pads, vias and pins all pass through here and give one pad feature each. The D-code stays that
// of the aperture as placed even when the symbol is switched to the upright one, so the two can
// name different table entries.
int OdbLayer::export_flash(AppState* app, DbPoint at, int aperture, int polarity)
{
    auto* feature = new OdbPadFeature;
    if (!feature)
        return 0;
    const OdbPointD inches = point_to_inches(at);
    feature->x = inches.x;
    feature->y = inches.y;
    feature->polarity = std::uint8_t(polarity == kOdbClear);
    feature->dcode = apt_dcode_of_index(aperture);
    // a quarter-turned aperture is written as its upright symbol turned by
    // the orientation code; any other angle keeps the aperture's own symbol
    int symbol_aperture = aperture;
    feature->orientation = 0;
    if (Aperture* a = apt_table_get(app->apertures, aperture)) {
        // fmod keeps the sign, so negative angles are lifted into 0 to 360: -90 becomes 270, and
        // -270 becomes 90.
        double rotation = std::fmod(apt_rotation(a), 360.0);
        if (rotation < 0)
            rotation += 360.0;
        const double whole = std::round(rotation);
        if (std::fabs(rotation - whole) <= 1e-6) {
            // The tolerance lets a computed 89.9999999 pass as 90, and the remainder folds a value
            // rounded up to 360 back to 0. The codes run against the angle: 90 gives 3, 180 gives
            // 2, 270 gives 1. Whole angles such as 45 give 0 and keep the aperture's own symbol
            // with no orientation.
            const int degrees = int(whole) % 360;
            const int code = degrees == 90 ? 3 : degrees == 180 ? 2 : degrees == 270 ? 1 : 0;
            if (code) {
                // turning by no angle would give the entry itself: the upright
                // copy is a clone at rotation 0
                int upright = -1;
                if (Aperture* copy = apt_clone(a)) {
                    apt_set_rotation(copy, 0.0);
                    // This may add an entry to the design's aperture table in the middle of the
                    // export, so the table's size must not be taken as fixed while flashes are
                    // written.
                    upright = apt_table_find_or_add(app->apertures, copy);
                    apt_delete(copy);
                }
                // Symbol and orientation change together or not at all. If the clone or the table
                // entry fails, the turned aperture's own symbol is kept with orientation 0, which
                // still describes the same shape; changing just one would turn the pad twice or
                // not at all.
                if (upright >= 0) {
                    symbol_aperture = upright;
                    feature->orientation = std::uint8_t(code);
                }
            }
        }
    }
    feature->symbol = features.symbol_builder ? features.symbol_builder->IndexOf(symbol_aperture) : -1;
    features.AddFeature(feature);
    return 1;
}

namespace {

// an L from a to b with the symbol and D-code of the item
int odb_layer_line(OdbFeaturesFile* features, DbPoint a, DbPoint b, int symbol, int dcode, int polarity)
{
    auto* line = new OdbLineFeature;
    if (!line)
        return 0;
    const OdbPointD s = point_to_inches(a), e = point_to_inches(b);
    line->xs = s.x, line->ys = s.y, line->xe = e.x, line->ye = e.y;
    line->symbol = symbol;
    line->dcode = dcode;
    line->polarity = std::uint8_t(polarity == kOdbClear);
    features->AddFeature(line);
    return 1;
}

// a counter-clockwise A from a to b about c
int odb_layer_arc(OdbFeaturesFile* features, DbPoint a, DbPoint b, DbPoint c, int symbol, int dcode,
                  int polarity, bool clockwise = false)
{
    auto* arc = new OdbArcFeature;
    if (!arc)
        return 0;
    const OdbPointD s = point_to_inches(a), e = point_to_inches(b), m = point_to_inches(c);
    arc->xs = s.x, arc->ys = s.y, arc->xe = e.x, arc->ye = e.y, arc->xc = m.x, arc->yc = m.y;
    arc->symbol = symbol;
    arc->dcode = dcode;
    arc->polarity = std::uint8_t(polarity == kOdbClear);
    arc->clockwise = std::uint8_t(clockwise);
    features->AddFeature(arc);
    return 1;
}

} // namespace

// Writes one drawn item as however many features it takes, calling itself for text strokes and for
// polygon fills. Kinds it does not handle return 1, so 0 always means a feature that should have
// been written was not. An item without an aperture gets symbol -1 and D-code 0.
int OdbLayer::export_item(AppState* app, Item* item, int polarity)
{
    if (!app || !item)
        return 0;
    const int aperture = itm_aperture(item);
    const int symbol =
        features.symbol_builder && aperture >= 0 ? features.symbol_builder->IndexOf(aperture) : -1;
    const int dcode = aperture >= 0 ? apt_dcode_of_index(aperture) : 0;
    switch (itm_kind(item)) {
    case kItemLine: {
        // Each pair of neighbouring vertices gives a line, so four vertices give three lines. No
        // vertex or a single one gives none and is not an error.
        ListHead* v = itm_vertices(item);
        VertexNode* prev = v ? vtx_first(v) : nullptr;
        int ok = 1;
        for (VertexNode* n = prev ? vtx_next(prev) : nullptr; n; prev = n, n = vtx_next(n))
            ok &= odb_layer_line(&features, vtx_location(prev), vtx_location(n), symbol, dcode, polarity);
        return ok;
    }
    case kItemRect: {
        DbPoint ll{}, ur{};
        itm_rect_corners(item, &ll, &ur);
        // The first corner is repeated to close the outline. From (0,0) to (4,2) the path is
        // (0,0), (0,2), (4,2), (4,0), (0,0), which makes four lines.
        const DbPoint corners[5] = {ll, {ll.x, ur.y}, ur, {ur.x, ll.y}, ll};
        int ok = 1;
        for (int i = 0; i < 4; ++i)
            ok &= odb_layer_line(&features, corners[i], corners[i + 1], symbol, dcode, polarity);
        return ok;
    }
    case kItemCircle: {
        DbPoint c{};
        std::int32_t r = 0;
        itm_circle_get(item, &c, &r);
        // A circle is written as two counter-clockwise halves, so that neither arc starts and ends
        // at the same point. For centre (10,5) and radius 3 they run (13,5) to (7,5) over the top
        // and back underneath. The single & makes sure the second half is written even if the
        // first fails.
        const DbPoint east{c.x + r, c.y}, west{c.x - r, c.y};
        return odb_layer_arc(&features, east, west, c, symbol, dcode, polarity) &
               odb_layer_arc(&features, west, east, c, symbol, dcode, polarity);
    }
    case kItemArc: {
        DbPoint c{}, s{}, e{};
        std::int32_t r = 0;
        itm_arc_get(item, &c, &r, &s, &e);
        return odb_layer_arc(&features, s, e, c, symbol, dcode, polarity);
    }
    case kItemText: {
        // the text's strokes through its font, each exported as drawn
        TextStyle* style = itm_text_style(item);
        // A text without a style or a loadable font is skipped and counts as success, so one
        // missing font does not fail the layer.
        if (!style || !font_load_glyphs(app, style->font))
            return 1;
        const DrawAttr attr{itm_layer(item), aperture, item->flags, item->width};
        DbPoint start{}, pen{};
        ListHead* strokes = txt_stroke_item(app, &attr, item, &start, &pen, 1);
        int ok = 1;
        // Strokes that are themselves text are passed over; exporting them would lead straight
        // back into this case.
        for (Item* stroke = itm_first(strokes); stroke; stroke = itm_next(stroke))
            if (itm_kind(stroke) != kItemText)
                ok &= export_item(app, stroke, polarity);
        if (strokes)
            txt_strokes_free(app, strokes);
        return ok;
    }
    case kItemPoly: {
        // A solid polygon becomes a single surface, its voids being further contours of that
        // surface rather than features of their own. If a void cannot be built, the surface is
        // still added without it and the result is 0.
        if (itm_poly_subtype(item) == 0) {
            OdbSurfaceFeature* surface = odb_surface_from_vertices(itm_vertices(item), polarity == kOdbClear);
            if (!surface)
                return 0;
            int ok = 1;
            ListHead* voids = itm_poly_voids(item);
            for (Item* v = voids ? itm_first(voids) : nullptr; v; v = itm_next(v)) {
                OdbContour* hole = odb_contour_from_vertices(itm_vertices(v), 1);
                if (hole)
                    surface->contours.Add(hole);
                else
                    ok = 0;
            }
            features.AddFeature(surface);
            return ok;
        }
        if (itm_poly_subtype(item) == 1) {
            // filled by drawn data: the fill with the polygon's polarity, the
            // voids with the other one
            int ok = 1;
            // Later features cover earlier ones, so the voids must come after the fill lines and
            // pads to cut them open. The opposite polarity also works inside a clear polygon:
            // there the fill clears and its voids are put back dark.
            const int other = polarity == kOdbClear ? kOdbDark : kOdbClear;
            ListHead* lines = itm_poly_fill_lines(item);
            for (Item* i = lines ? itm_first(lines) : nullptr; i; i = itm_next(i))
                ok &= export_item(app, i, polarity);
            ListHead* fill_pads = itm_poly_fill_pads(item);
            for (PadNode* p = fill_pads ? pad_first(fill_pads) : nullptr; p; p = pad_next(p))
                ok &= export_pad(app, p, polarity);
            ListHead* voids = itm_poly_voids(item);
            for (Item* v = voids ? itm_first(voids) : nullptr; v; v = itm_next(v))
                ok &= export_item(app, v, other);
            return ok;
        }
        return 1;
    }
    default:
        return 1;
    }
}

int OdbLayer::export_layer(AppState* app, int panel)
{
    if (!app || !row)
        return 1;
    if (panel)
        return ExportPanelLayer(app);
    // Failures are gathered with &=, so one bad object does not keep the remaining ones from being
    // written, and the result still comes out 0.
    int ok = 1;
    // A row can stand for several design layers. They are written in the order the iterator gives
    // them, each with its own polarity, and since clear features only erase what precedes them,
    // that order must be kept.
    OdbRowLayerIter each(app, row);
    bool clear = false;
    while (LayerRec* layer = each.Next(&clear)) {
        const int polarity = clear ? kOdbClear : kOdbDark;
        // every flash of the layer (pads, vias, component pins and pads)
        FlashWalk* flashes = nullptr;
        WalkFlash f{};
        for (int r = walk_flash_first(app, layer, &flashes, &f); r == kWalkDelivered;
             r = walk_flash_next(app, flashes, &f)) {
            // The feature count before and after the call gives the range the object produced.
            // These ranges stay valid only as long as nothing is inserted in or removed from the
            // middle of the list.
            const std::int32_t first = std::int32_t(features.features.count());
            ok &= export_flash(app, DbPoint{f.x, f.y}, f.aperture, polarity);
            // pads, vias and pins keep their feature for the EDA nets
            OdbExportedObject made;
            made.kind = walk_flash_pad(flashes) ? OdbExportedObject::kPad
                        : walk_flash_via(flashes) ? OdbExportedObject::kVia
                                                  : OdbExportedObject::kPin;
            // Tested in the same order as the kind above, pad, then via, then pin, so kind and
            // pointer always agree. A flash that yields none of the three is exported but not
            // recorded.
            made.object = walk_flash_pad(flashes) ? static_cast<const void*>(walk_flash_pad(flashes))
                          : walk_flash_via(flashes) ? static_cast<const void*>(walk_flash_via(flashes))
                                                    : static_cast<const void*>(walk_flash_pin(flashes));
            made.net = walk_flash_net(flashes);
            made.layer = layer;
            made.first = first;
            made.count = std::int32_t(features.features.count()) - first;
            if (made.object && made.count > 0)
                exported.push_back(made);
        }
        // the design's own drawn items, then those its nets hold
        ListHead* item_lists = dsn_item_list(app);
        // The first pass takes the design's own items with a null net; each later pass takes the
        // items of one net. With nets A and B the passes are null, A, B, and the loop ends when
        // net_next runs out.
        for (NetRec* net = nullptr;;) {
            for (Item* i = item_lists ? itm_find_on_layer(item_lists, layer) : nullptr; i;
                 i = itm_next_on_layer(i, layer)) {
                const std::int32_t first = std::int32_t(features.features.count());
                ok &= export_item(app, i, polarity);
                const std::int32_t count = std::int32_t(features.features.count()) - first;
                // An item may yield several features, as a rectangle yields four, or none, as a
                // text without a font does. Only items that wrote something are recorded.
                if (count > 0)
                    exported.push_back({OdbExportedObject::kItem, i, net, layer, first, count});
            }
            net = net ? net_next(net) : net_first(app);
            if (!net)
                break;
            item_lists = net_items(net);
        }
        // Component graphics come last for the layer and leave no entry in exported.
        ok &= ExportComponentGraphics(app, layer, polarity);
    }
    return ok;
}

int OdbLayer::ExportPadsOnLayer(AppState* app, ListHead* pads, LayerRec* layer, int polarity)
{
    int ok = 1;
    for (PadNode* p = pads ? pad_first_on_layer(pads, layer) : nullptr; p; p = pad_next_on_layer(p, layer))
        ok &= export_pad(app, p, polarity);
    return ok;
}

int OdbLayer::ExportItemsOnLayer(AppState* app, ListHead* items, LayerRec* layer, int polarity)
{
    int ok = 1;
    for (Item* i = items ? itm_find_on_layer(items, layer) : nullptr; i; i = itm_next_on_layer(i, layer))
        ok &= export_item(app, i, polarity);
    return ok;
}

// Expands every placed symbol once into two temporary lists, then filters these and the panel's
// own lists for each layer of the row. Unlike the board export it records nothing in exported. A
// design without a panel has nothing to write and succeeds.
int OdbLayer::ExportPanelLayer(AppState* app)
{
    PanelModel* model = app->panel;
    if (!model)
        return 1;
    int ok = 1;
    // the symbols' copies are the export's own: nothing of them is journalled
    undo_push_recording(0);
    ListHead* symbol_items = lst_new_counted();
    ListHead* symbol_pads = lst_new_counted();
    for (SymbolInst* inst = pnl_first_symbol_inst(model); inst; inst = inst->next) {
        if (!inst->symbol)
            continue;
        PlacementTransform t{};
        sel_placement_of_symbol(inst, &t);
        expl_items_placed(app, &inst->symbol->items, &t, symbol_items, 0);
        expl_symbol_pads(app, inst, symbol_pads);
    }
    OdbRowLayerIter each(app, row);
    bool clear = false;
    while (LayerRec* layer = each.Next(&clear)) {
        const int polarity = clear ? kOdbClear : kOdbDark;
        // Pads of both sources go before the items of both, the panel's own ahead of the symbols'
        // copies each time.
        for (ListHead* pads : {pnl_pads(model), symbol_pads})
            ok &= ExportPadsOnLayer(app, pads, layer, polarity);
        for (ListHead* items : {pnl_items(model), symbol_items})
            ok &= ExportItemsOnLayer(app, items, layer, polarity);
    }
    // The copies serve all layers of the row, so they can be freed only after the loop. Recording
    // is switched back on after that, which keeps their removal out of the journal as well.
    itm_list_free(symbol_items);
    pad_list_free_plain(symbol_pads);
    undo_pop_recording();
    return ok;
}

namespace {

constexpr int kOdbBottomSide = 2;
constexpr int kOdbSilkTop = 7, kOdbSilkBottom = 8, kOdbTopType = 0, kOdbBottomType = 3;

// A component's text list kept on a top layer counts for the matching
// bottom layer when the component sits on the bottom.
bool odb_list_on_layer(Component* c, ListHead* list, LayerRec* layer, bool text_list)
{
    // The first item's layer speaks for the whole list, so a list is exported complete or not at
    // all. An empty list belongs to no layer.
    Item* first = itm_first(list);
    if (!first)
        return false;
    LayerRec* own = itm_layer(first);
    if (own == layer)
        return true;
    if (!text_list || c->mirror != kOdbBottomSide)
        return false;
    const int kept = lyr_type(own), exported = lyr_type(layer);
    // For example, a reference text kept on layer type 7 by a component with mirror 2 is accepted
    // when type 8 is exported. Types 0 and 3 pair up in the same way.
    return (kept == kOdbSilkTop && exported == kOdbSilkBottom) || (kept == kOdbTopType && exported == kOdbBottomType);
}

}  // namespace

int OdbLayer::ExportComponentGraphics(AppState* app, LayerRec* layer, int polarity)
{
    int ok = 1;
    undo_push_recording(0);
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        // outlines are kept relative to the component and go through its
        // placement; its texts are kept where they stand on the board
        ListHead* lists[3] = {c->graphics, c->refdes_items, c->device_items};
        // Index 0 holds the outlines, 1 and 2 the texts. The index decides both whether the
        // bottom-side rule applies and whether items are copied through the placement; sending
        // texts through it would move them a second time.
        for (int k = 0; k < 3; ++k) {
            if (!odb_list_on_layer(c, lists[k], layer, k > 0))
                continue;
            if (k > 0) {
                for (Item* i = itm_first(lists[k]); i; i = itm_next(i))
                    ok &= export_item(app, i, polarity);
                continue;
            }
            ListHead* copies = lst_new_counted();
            for (Item* i = itm_first(lists[k]); i; i = itm_next(i)) {
                // The copy is created in the copies list and freed with it. Exporting it first is
                // enough, because the features take over coordinates, not the item.
                if (Item* copy = itm_copy_transform(app, i, c, copies, nullptr, 0, 0, 0))
                    ok &= export_item(app, copy, polarity);
                else
                    ok = 0;
            }
            itm_list_free(copies);
        }
    }
    undo_pop_recording();
    return ok;
}

int OdbLayer::export_components(OdbEdaTarget* target)
{
    if (!target || !target->app)
        return 0;
    // Only comp_+_top selects the top components; a layer of any other name takes the bottom ones,
    // so this should be called for the two component rows only. A component that fails does not
    // hold up the rest, and the array is rebuilt once after the last one is added.
    const bool top_row = is_named("comp_+_top");
    components.bottom = std::uint8_t(!top_row);
    bottom = components.bottom;
    int ok = 1;
    for (Component* c = cmp_first(target->app); c; c = cmp_next(c)) {
        if (odb_cmp_in_top_file(c) == top_row && !components.ExportComponent(target, c))
            ok = 0;
    }
    components.RebuildArray();
    return ok;
}

// Writes its file at once instead of leaving it to Write. Without notes it returns before the
// push, so no directory is made for them.
int OdbLayer::export_notes(AppState* app)
{
    if (!notes.ExportDesignNotes(app))
        return 0;
    if (notes.notes.is_empty())
        return 1;
    if (!push_own(kOdbPushMakeDir))
        return 0;
    const int ok = context->write_record_file(&notes, "notes", kOdbPushDeleteFile);
    pop();
    return ok;
}

// Shared start of the drill and rout exports. Attribute names are set before any feature refers to
// them by number, and the tools file's contents are rebuilt from the design layer. Null means no
// design layer or no tool table, and each caller decides what that is worth.
LayerRec* OdbLayer::begin_nc_export(AppState* app, const char* const* names, int count)
{
    LayerRec* layer = row ? row->design_layer : nullptr;
    if (!layer || !lyr_tool_table(layer))
        return nullptr;
    odb_layer_set_attr_names(&features, names, count);
    tools.Clear();
    odb_tools_from_design(&tools, app, layer);
    return layer;
}

ListHead* OdbLayer::export_paths(AppState* app, LayerRec* layer, int panel)
{
    return panel ? nc_panel_paths(app, layer) : lyr_nc_paths(layer);
}

int OdbDrillLayer::export_layer(AppState* app, int panel)
{
    static const char* const kNames[] = {".drill"};
    LayerRec* layer = begin_nc_export(app, kNames, 1);
    // A row without a design layer has nothing to export and succeeds, while a design layer that
    // lacks a tool table is a failure. The rout export accepts both cases.
    if (!layer)
        return row && row->design_layer ? 0 : 1;
    NcToolTable* table = lyr_tool_table(layer);
    // Has to exist before any tool's display_aperture is read below, and lives until the function
    // returns.
    OdbToolApertures apertures(app, table);
    int result = 1;
    ListHead* paths = export_paths(app, layer, panel);
    for (auto* path = paths ? static_cast<NcPath*>(paths->first) : nullptr; path; path = path->next) {
        if (!odb_layer_is_drill_kind(path->kind))
            continue;
        // board and panel paths share the layer's list; the flag tells them apart
        if ((path->panel != 0) != (panel != 0))
            continue;
        NcTool* tool = nc_tool_find(table, path->tool);
        // A path whose tool is not in the table is still written, with symbol -1 and D-code 0, so
        // its holes are not lost.
        const int aperture = tool ? tool->display_aperture : -1;
        const int symbol =
            features.symbol_builder && aperture >= 0 ? features.symbol_builder->IndexOf(aperture) : -1;
        // Only the plated kind gets option 0; tented drills, drill text, drilled slots and drilled
        // circles all get 1.
        const int option = path->kind == kOdbLayerPlatedDrill ? 0 : 1;
        // Every location of the path becomes one pad, so a slot or circle is written as the
        // separate hits it consists of.
        ListHead* locs = nc_path_locs(path);
        for (NcLoc* loc = locs ? static_cast<NcLoc*>(locs->first) : nullptr; loc; loc = loc->next) {
            auto* pad = new OdbPadFeature;
            if (!pad) {
                result = 0;
                continue;
            }
            const OdbPointD at = point_to_inches(DbPoint{loc->x, loc->y});
            pad->x = at.x;
            pad->y = at.y;
            pad->symbol = symbol;
            pad->dcode = aperture >= 0 ? apt_dcode_of_index(aperture) : 0;
            features.AddFeature(pad);
            result = odb_layer_add_value(pad, 0, ".drill", option);
        }
    }
    return result;
}

int OdbRoutLayer::export_layer(AppState* app, int panel)
{
    static const char* const kNames[] = {".comp", ".rout_chain"};
    LayerRec* layer = begin_nc_export(app, kNames, 2);
    if (!layer)
        return 1;
    NcToolTable* table = lyr_tool_table(layer);
    OdbToolApertures apertures(app, table);
    int ok = 1;
    int chain = 0;
    ListHead* paths = export_paths(app, layer, panel);
    for (auto* path = paths ? static_cast<NcPath*>(paths->first) : nullptr; ok && path; path = path->next) {
        if (!odb_layer_is_mill_kind(path->kind))
            continue;
        // board and panel paths share the layer's list; the flag tells them apart
        if ((path->panel != 0) != (panel != 0))
            continue;
        // The cut as programmed: a mill path's drawn locations (the .comp
        // attribute carries the side the tool keeps to, so the offset is not
        // applied twice), a milled slot's or circle's expanded route.
        if (path->kind != kOdbLayerMillPath)
            nc_path_expand_in(app, table, paths, path);
        // Looked up after the expansion above, which has to come before the route's locations are
        // read further down.
        NcTool* tool = nc_tool_find(table, path->tool);
        const int aperture = tool ? tool->display_aperture : -1;
        const int symbol =
            features.symbol_builder && aperture >= 0 ? features.symbol_builder->IndexOf(aperture) : -1;
        const int dcode = aperture >= 0 ? apt_dcode_of_index(aperture) : 0;
        // The two sides are numbered the other way round in the file: 1 in the design is written
        // as 2, and 2 as 1. Any other value becomes 0.
        const int comp = path->comp_side == 1 ? 2 : path->comp_side == 2 ? 1 : 0;
        // Each accepted path is one chain, numbered from 1 in list order. With path kinds 1, 2 and
        // 5 the mill path is chain 1, the drill path is skipped without using a number, and the
        // slot is chain 2.
        ++chain;
        ListHead* locs = path->kind == kOdbLayerMillPath ? nc_mill_drawn_locs(path) : nc_path_locs(path);
        for (NcLoc* loc = locs ? static_cast<NcLoc*>(locs->first) : nullptr; ok && loc; loc = loc->next) {
            // A segment needs two ends, so n locations give at most n-1 features and a path with a
            // single location writes nothing.
            NcLoc* next = nc_loc_next_real(loc);
            if (!next)
                break;
            const DbPoint a{loc->x, loc->y}, b{next->x, next->y};
            const long before = features.features.count();
            // Arc data sits on the location where the arc starts. A non-zero direction turns the
            // helper's default counter-clockwise arc into a clockwise one.
            if (NcArcData* arc = nc_arc_data(loc))
                ok = odb_layer_arc(&features, a, b, DbPoint{arc->cx, arc->cy}, symbol, dcode, kOdbDark,
                                   arc->direction != 0);
            else
                ok = odb_layer_line(&features, a, b, symbol, dcode, kOdbDark);
            // The helpers do not hand back the feature they made, so it is fetched as the last in
            // the list. The count check makes sure that this is the new segment and not an earlier
            // one, which would otherwise receive its attributes.
            if (ok && features.features.count() > before) {
                auto* feature = static_cast<OdbFeature*>(features.features.last());
                ok = odb_layer_add_value(feature, 0, ".comp", comp) &&
                     odb_layer_add_value(feature, 1, ".rout_chain", chain);
            }
        }
    }
    return ok;
}

// Drill and rout rows get the classes that deal with tools and NC paths; every other type, and a
// missing row, gets the plain layer. The object is newly allocated and passes to the caller.
OdbLayer* odb_new_layer(OdbJobContext* context, OdbMatrixLayer* row)
{
    if (row && row->type == kOdbDrill)
        return new OdbDrillLayer(context, row);
    if (row && row->type == kOdbRout)
        return new OdbRoutLayer(context, row);
    return new OdbLayer(context, row);
}

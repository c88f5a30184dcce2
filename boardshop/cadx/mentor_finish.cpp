// The last steps of the Board Station import: drill hits for every placed
// padstack, plane layers of one artwork merged, padstacks kept to their
// electrical layers, target apertures made round; then unused footprints and
// padstacks removed, the layers kept decided and renumbered, and the
// aperture table compacted.
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/mentor_internal.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "design/design.h"
#include "design/footprint.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "tools/tools.h"

namespace {

// Layer types as lyr_type returns them; the lines below hold the path kinds, the tool type for
// drills and the aperture shapes as apt_type returns them.
constexpr int kMfTop = 0, kMfInternal = 1, kMfNegPlane = 2, kMfBottom = 3, kMfPosPlane = 14;
constexpr int kMfPlatedPath = 2, kMfUnplatedPath = 3;
constexpr int kMfDrillType = 3;
constexpr int kMfRound = 1, kMfTarget = 4, kMfThermal = 5;

// Layer names whose design layers the clean-up never keeps for their name.
const char* const kMentorDropped[] = {
    "BREAKOUT", "COMPONENT_BODY_OUTLINE", "COMPONENT_METAL", "DAM", "DAM_1", "DAM_2", "DAM_3", "DENSITY",
    "DENSITY_1", "DENSITY_2", "DENSITY_3", "DENSITY_4", "DENSITY_5", "DIMENSION_KEEPOUT", "DRAWING", "DRAWING_1",
    "DRAWING_2", "ERRORS", "FIXTURE_OUTLINE", "FORCE", "GLUE_MASK", "GLUE_MASK_1", "GLUE_MASK_2", "GUIDE",
    "HISTOGRAM", "MILLING", "OFF_GRID_PINS", "OFF_GRID_PINS_1", "OFF_GRID_PINS_2", "ONE_WAY-REGION", "PAD",
    "PASTE_MASK", "PIN_ID", "PIN_ID_1", "PIN_ID_2", "PLACE", "PLACEMENT_KEEPOUT", "PLACEMENT_REGION_1",
    "PLACEMENT_REGION_2", "POWER", "PROBE", "PROBE_1", "PROBE_2", "PROBE_AREA", "PROBE_SYMBOL", "PROBE_SYMBOL_1",
    "PROBE_SYMBOL_2", "ROUTE_GRID", "ROUTE_GRID_1", "ROUTE_GRID_2", "ROUTE_GRID_3", "ROUTE_GRID_4",
    "ROUTE_GRID_5", "ROUTE_GRID_6", "ROUTE_GRID_7", "ROUTE_GRID_8", "ROUTE_GRID_9", "ROUTE_GRID_10",
    "ROUTE_GRID_11", "ROUTE_GRID_12", "ROUTING_KEEPOUT", "SIGNAL", "SILKSCREEN", "SOLDER_MASK", "TESTPOINT_1",
    "TESTPOINT_2", "TESTPOINT_KEEPOUT", "TESTPOINT_OUTLINE", "TESTPOINT_REFERENCE_1", "TESTPOINT_REFERENCE_2",
    "THERMAL", "THERMAL_1", "THERMAL_2", "TRACE_KEEPOUT", "VIA", "VIA_1", "VIA_2", "VIA_3", "VIA_4", "VIA_5",
    "VIA_6", "VIA_7", "VIA_8", "VIA_9", "VIA_10", "VIA_11", "VIA_KEEPOUT", "VIA_USAGE",
};

// Compares whole names without regard to case: "pad" is found through PAD, while "PAD_1" is not in
// the list. A null name gives false.
bool mentor_never_retained(const char* name)
{
    for (const char* dropped : kMentorDropped)
        if (name && str_icompare(name, dropped) == 0)
            return true;
    return false;
}

// Decides which entries mentor_padstacks_electrical_only leaves in a padstack: outer and internal
// layers and both kinds of plane.
bool mentor_electrical_type(int type)
{
    return type == kMfTop || type == kMfBottom || type == kMfNegPlane || type == kMfPosPlane ||
           type == kMfInternal;
}

// The size of the padstack's drill tool in the padstack table's tools.
std::int32_t mentor_drill_tool_size(AppState* app, const Padstack* padstack)
{
    // 0 stands for a missing table, a padstack without a tool and a tool number that is not in the
    // list. mentor_drill_hit then puts the hit on a path with tool 0.
    PadstackTable* table = app->padstack_tables[0];
    if (!table || !table->tools || padstack->drill_tool == 0)
        return 0;
    for (auto* tool = static_cast<NcTool*>(table->tools->tools.first); tool; tool = tool->next)
        if (nc_tool_number(tool) == padstack->drill_tool)
            return tool->size;
    return 0;
}

// Calls f for the pins of the placed components. The next pointer is read after f returns, so f
// may change a pin but must not take it out of its list.
template <class F>
void mentor_each_component_pin(AppState* app, F f)
{
    ListHead* components = dsn_component_list(app);
    for (auto* c = components ? static_cast<Component*>(components->first) : nullptr; c; c = c->next) {
        ListHead* pins = cmp_pins(c);
        for (auto* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next)
            f(c, pin);
    }
}

// Visits the vias of the nets first and then the design's loose ones, under the same rule for f.
template <class F>
void mentor_each_via(AppState* app, F f)
{
    ListHead* nets = net_list(app);
    for (auto* net = nets ? static_cast<NetRec*>(nets->first) : nullptr; net; net = net->next) {
        ListHead* vias = net_vias(net);
        for (auto* via = vias ? static_cast<Via*>(vias->first) : nullptr; via; via = via->next)
            f(via);
    }
    ListHead* loose = dsn_via_list(app);
    for (auto* via = loose ? static_cast<Via*>(loose->first) : nullptr; via; via = via->next)
        f(via);
}

}  // namespace

// Adds one hit at x, y, in board coordinates, to the drill layer that suits the padstack. A
// padstack without a tool, or one for which no drill layer exists, adds nothing.
void mentor_drill_hit(MentorImport* import, Padstack* padstack, std::int32_t x, std::int32_t y)
{
    AppState* app = import->state;
    if (!padstack || padstack->drill_tool == 0)
        return;
    LayerRec* layer = nullptr;
    int kind = kMfPlatedPath;
    if (pst_is_plated(padstack)) {
        LayerSetList* sets = dsn_layer_sets(app);
        // A plated padstack with a layer set is drilled on that set's own drill layer. Without a
        // set, or if the set has no drill layer, the import's plated layer takes its place.
        LayerSet* set = padstack->layer_set > 0 && sets ? lyr_set_get(sets, padstack->layer_set) : nullptr;
        layer = set && set->drill ? set->drill : import->plated_drill;
    } else {
        layer = import->unplated_drill;
        kind = kMfUnplatedPath;
    }
    if (!layer)
        return;
    // the hit's tool is the drill layer's tool of the padstack's drill size
    NcToolTable* tools = lyr_tool_table(layer);
    // The padstack's tool number cannot be used as it stands, because the drill layer numbers its
    // tools in a table of its own. The size links the two: it is looked up by the padstack's
    // number and then found or added in the layer's table.
    const std::int32_t size = mentor_drill_tool_size(app, padstack);
    const int tool = tools && size > 0 ? nc_tool_find_or_add_reference(tools, size, kMfDrillType) : 0;
    // Hits of the same kind and tool on a layer are gathered in one path.
    NcPath* path = nc_path_find_or_add(app, lyr_nc_paths(layer), kind, tool > 0 ? tool : 0, 0);
    if (path)
        nc_drill_add_hit(app, path, x, y);
}

int mentor_drill_data(MentorImport* import)
{
    if (import->abort)
        return 1;
    AppState* app = import->state;
    long total = 0;
    mentor_each_component_pin(app, [&](Component*, CompPin*) { ++total; });
    mentor_each_via(app, [&](Via*) { ++total; });
    mentor_progress_count("Creating Drill Data", total);
    long n = 0;
    // The visitors cannot be left early, so after a cancel the remaining calls return at once. The
    // flag is shared, and a cancel among the pins therefore skips the vias too.
    bool cancelled = false;
    mentor_each_component_pin(app, [&](Component* c, CompPin* pin) {
        if (cancelled)
            return;
        // Pins of other kinds get no hit but still advance the meter, since total counts them.
        // Kind 2 is also the one mentor_make_thermals works on.
        if (pin->kind == 2) {
            DbPoint at{pin->x, pin->y};
            sel_component_place_point(c, &at);
            mentor_drill_hit(import, pin->padstack, at.x, at.y);
        }
        cancelled = !mentor_progress_step(++n, nullptr);
    });
    mentor_each_via(app, [&](Via* via) {
        if (cancelled)
            return;
        mentor_drill_hit(import, via->padstack, via->x, via->y);
        cancelled = !mentor_progress_step(++n, nullptr);
    });
    mentor_progress_end();
    if (cancelled)
        mentor_cancel(import);
    return import->abort;
}

// Carries the pads on other over to first in the padstacks of the table, where -1 means no entry.
// If first has none, it takes the other's; if only the other's is a thermal, the thermal wins; in
// the remaining cases first keeps its own. The entry on other is not removed.
void mentor_merge_padstack_entries(AppState* app, LayerRec* first, LayerRec* other)
{
    PadstackTable* table = app->padstack_tables[0];
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next) {
        const int on_other = pst_dcode_of_layer(p, other);
        if (on_other == -1)
            continue;
        const int on_first = pst_dcode_of_layer(p, first);
        Aperture* a_first = on_first >= 0 ? apt_table_get(app->apertures, on_first) : nullptr;
        Aperture* a_other = apt_table_get(app->apertures, on_other);
        const bool first_thermal = a_first && apt_type(a_first) == kMfThermal;
        const bool other_thermal = a_other && apt_type(a_other) == kMfThermal;
        if (on_first == -1 || (!first_thermal && other_thermal))
            pst_set_layer_dcode(p, first, on_other);
    }
}

// Copies graphics, pads and padstack entries from other to first. Nothing is taken away from
// other.
void mentor_merge_plane(AppState* app, LayerRec* first, LayerRec* other)
{
    // Gathered before copying, because the copies are added to the very list that is searched.
    std::vector<Item*> items;
    for (Item* item = itm_first(dsn_item_list(app)); item; item = itm_next(item))
        if (item->layer == other)
            items.push_back(item);
    for (Item* item : items) {
        // The copy keeps the Item's attributes except for the layer.
        DrawAttr attr{};
        itm_get_attr(item, &attr);
        attr.layer = first;
        itm_copy_offset(app, item, dsn_item_list(app), &attr, 0, 0, 1);
    }
    // Gathered first for the same reason: pad_create adds to the list walked here.
    std::vector<PadNode*> pads;
    for (auto* pad = static_cast<PadNode*>(design_pads(app)->first); pad; pad = pad->next)
        if (pad->layer == other)
            pads.push_back(pad);
    for (PadNode* pad : pads)
        pad_create(app, design_pads(app), pad->x, pad->y, first, pad->dcode, pad->net, 1);
    mentor_merge_padstack_entries(app, first, other);
}

// The first plane of an artwork takes in the others one by one: with planes A, B and C, B goes
// into A and then C into A. A thermal that came from B stays when C follows. An artwork with a
// single plane is left as it is.
int mentor_merge_artwork_planes(MentorImport* import)
{
    if (import->abort)
        return 1;
    for (MentorArtwork* a = import->artworks; a; a = a->next)
        if (a->planes)
            for (MentorLayerRecNode* n = a->planes->next; n; n = n->next)
                mentor_merge_plane(import->state, a->planes->layer, n->layer);
    return 0;
}

void mentor_padstacks_electrical_only(AppState* app)
{
    PadstackTable* table = app->padstack_tables[0];
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next) {
        // The layers are noted first, since removing an entry changes the list being walked.
        std::vector<LayerRec*> drop;
        for (PadstackLayerEntry* e = p->layers_first; e; e = e->next)
            if (!e->layer || !mentor_electrical_type(lyr_type(e->layer)))
                drop.push_back(e->layer);
        for (LayerRec* layer : drop)
            pst_remove_layer(p, layer);
    }
}

// Puts a round aperture at the index of each target, so that whatever refers to that index needs
// no change. If no new aperture can be made, the target stays and the loop goes on.
int mentor_targets_to_round(MentorImport* import)
{
    if (import->abort)
        return 1;
    AppState* app = import->state;
    ApertureTable* table = app->apertures;
    for (int index = 0; index < kApertureTableEntries; ++index) {
        Aperture* a = apt_table_get(table, index);
        if (!a || apt_type(a) != kMfTarget)
            continue;
        Aperture* round = apt_create(kMfRound);
        if (!round)
            continue;
        // The target's x size is used in both directions, which gives a true circle.
        apt_set_size_x(round, apt_size_x(a));
        apt_set_size_y(round, apt_size_x(a));
        apt_table_set(table, index, &round);  // the table takes the new one over
    }
    return 0;
}

int mentor_remove_unused_footprints(AppState* app)
{
    LibList* library = dsn_footprint_list(app, 0);
    if (!library)
        return 0;
    // A footprint counts as used if a component points to it; the pointers are compared, not the
    // names.
    std::vector<FootprintDef*> used;
    ListHead* components = dsn_component_list(app);
    for (auto* c = components ? static_cast<Component*>(components->first) : nullptr; c; c = c->next)
        used.push_back(c->footprint);
    // Recording is switched off for the deletes and given back after them. The push and the pop
    // have to stay paired.
    undo_push_recording(0);
    for (FootprintDef* fp = library->first; fp;) {
        // Read before the delete, after which fp may no longer be used.
        FootprintDef* next = fp->next;
        bool in_use = false;
        for (FootprintDef* u : used)
            in_use = in_use || u == fp;
        if (!in_use)
            lib_fp_delete(app, library, fp, 1);
        fp = next;
    }
    undo_pop_recording();
    return 0;
}

int mentor_compress_padstacks(AppState* app)
{
    // The removal goes by these marks, so they have to be made anew directly before it.
    pst_mark_used_all(app);
    pst_remove_unused(app);
    return 0;
}

// Numbers the layers in list order from 0, with a fresh start at 100 for the first layer whose old
// number is 100 or more. Old numbers 1, 2, 5, 102 and 104 become 0, 1, 2, 100 and 101. If the
// counter has already reached 100 by then, it just runs on. The old number is tested before it is
// overwritten.
int mentor_renumber_layers(AppState* app)
{
    std::int32_t counter = -1;
    bool drill_start = false;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        if (!drill_start && layer->number >= 100 && counter < 100) {
            counter = 100;
            drill_start = true;
        } else {
            ++counter;
        }
        lyr_set_number(layer, counter);
    }
    return 0;
}

// The export flag serves as a keep mark here. It starts from whether a layer is used and is then
// overruled step by step, and the later step wins, so the order of the loops decides which layers
// survive.
int mentor_layer_cleanup(MentorImport* import)
{
    AppState* app = import->state;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer))
        lyr_put_export_flag(layer, !lyr_is_unused(app, layer));
    auto keep = [](LayerRec* layer, int value) {
        if (layer)
            lyr_put_export_flag(layer, value);
    };
    keep(mentor_layer_of_name(import, "SIGNAL"), 0);
    keep(mentor_layer_of_name(import, "POWER"), 0);
    for (MentorLayer* line = import->layer_first; line; line = line->next) {
        if (mentor_never_retained(line->name))
            keep(mentor_layer_of_line(line), 0);
        // A line with partners loses its own layer, while the partners' layers stay as marked,
        // unless the first partner's name is on the dropped list; then both partners lose theirs.
        if (line->partner1) {
            keep(mentor_layer_of_line(line), 0);
            if (mentor_never_retained(line->partner1->name)) {
                keep(mentor_layer_of_line(line->partner1), 0);
                keep(mentor_layer_of_line(line->partner2), 0);
            }
        }
    }
    // Follows the tests by name, so that a layer of the physical stack is kept whatever it is
    // called and even if nothing lies on it.
    for (MentorPhysLayer* p = import->phys_layers; p; p = p->next)
        keep(mentor_layer_of_line(p->line1), 1);
    // The last word: a layer of status 2 goes even if the physical stack names it.
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer))
        if (lyr_status(layer) == 2)
            lyr_put_export_flag(layer, 0);
    // A layer that is its own partner is unpaired. If either side of a pair is to go, both are
    // made single, so that no kept layer refers to a removed one.
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        LayerRec* partner = lyr_partner(layer);
        if (partner && partner != layer && !(lyr_export_flag(layer) && lyr_export_flag(partner))) {
            lyr_put_partner(layer, layer);
            lyr_put_partner(partner, partner);
        }
    }
    // These lines give up their nodes before the layers are removed, so that no later lookup
    // through a line arrives at a removed layer.
    for (MentorLayer* line = import->layer_first; line; line = line->next) {
        LayerRec* layer = mentor_layer_of_line(line);
        if (layer && !lyr_export_flag(layer)) {
            while (MentorLayerNode* node = line->design_layers) {
                line->design_layers = node->next;
                mem_free(node, sizeof(MentorLayerNode));
            }
        }
    }
    // Removal waits until the walk is over, since it changes the list. Kept layers get their flag
    // back to 0, as it was only borrowed for the mark.
    std::vector<std::int32_t> removed;
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        if (lyr_export_flag(layer))
            lyr_put_export_flag(layer, 0);
        else
            removed.push_back(layer->number);
    }
    for (std::int32_t number : removed)
        edit_layer_remove_quiet(app, number, 0);
    // Has to come last, because the numbers gathered in removed are the old ones.
    return mentor_renumber_layers(app);
}

int mentor_finish(MentorImport* import)
{
    if (import->abort)
        return 1;
    AppState* app = import->state;
    struct Step {
        const char* status;
        const char* flash;
        int step;
    };
    // The steps run in this order, so each later one sees only what the earlier ones left:
    // padstack use is marked after the footprints are gone, and aperture use after padstacks and
    // layers are cleaned up.
    const Step steps[] = {
        {"IMPORT Mentor: Removing Unused Footprints", "Removing Unused Footprints", 0},
        {"IMPORT Mentor: Compressing Padstacks", "Compressing Padstacks", 1},
        {"IMPORT Mentor: Cleaning up Layers", "Cleaning up Layers", 2},
        {"IMPORT Mentor: Cleaning up Aperture Table", "Cleaning up Aperture Table", 3},
    };
    for (const Step& s : steps) {
        ui_status_message(app, s.status);
        ui_flash(app, "%s", s.flash);
        switch (s.step) {
        case 0: mentor_remove_unused_footprints(app); break;
        case 1: mentor_compress_padstacks(app); break;
        case 2: mentor_layer_cleanup(import); break;
        default:
            // The table is compacted by these marks, so they have to be set before the call that
            // follows.
            apt_table_mark_used_design(app->apertures, app);
            apt_table_compress(app->apertures, app);
            break;
        }
        ui_flash_close(app);
    }
    return 0;
}

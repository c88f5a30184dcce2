// Fixture plate drilling: the plate drill layers (NC data layers named
// "TFTPLATE_n"/"TFBPLATE_n", one per drilled plate), the pin holes turned
// into drill hits on them through the drill table "Test Fixture Drill Tools",
// the toolbar button "Drill", and the commands that throw fixture data away
// (New, Delete All probes or stiffeners).
#include <cstdio>
#include <cstring>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "plat/msgbox.h"
#include "testfix/testfix.h"

namespace {

// Plate layers get this type when they are created, and both the lookup and the removal test it
// along with the name, so a layer of another type that happens to be called "TFTPLATE_3" is left
// alone.
constexpr int kPdNcLayer = 21;
constexpr int kPdDrillPath = 3;     // NC path kind of the plate drills
constexpr int kPdDrillTool = 3;     // tool type drill
constexpr int kPdSpacing = 4;       // plate type without holes
// Compare length for strncmp in tf_plate_layers_remove. It has to match both prefixes from
// pd_prefix, which are nine characters long; a longer or shorter prefix needs a new value here.
constexpr int kPdNameLength = 9;    // "TFTPLATE_"
constexpr int kPdPltLyrInit = 10662;  // "bn_pltlyr_init@"
constexpr int kPdDrill = 10683;       // "bn_drill@"
constexpr int kPdNew = 10695;         // "bn_new@"
constexpr const char* kPdMeterTitle = "Create Drills for fixture plates";

ListHead* pd_layers(AppState* app) { return app ? app->lists[0] : nullptr; }

LayerRec* pd_first_layer(AppState* app)
{
    ListHead* layers = pd_layers(app);
    return layers ? static_cast<LayerRec*>(layers->first) : nullptr;
}

// A side other than 1 or 2 gives an empty string instead of null, so a caller can test the first
// character or print the result directly.
const char* pd_prefix(int side) { return side == 1 ? "TFTPLATE_" : side == 2 ? "TFBPLATE_" : ""; }

// The plate drill layer of a plate among the layers from `first` on: the
// NC data layer carrying the plate's name. A hole's layer follows from its
// own PLATEID, so holes of another plate stack never land on a wrong layer.
LayerRec* pd_layer_of_plate(LayerRec* first, int plate_id, int side)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", pd_prefix(side), plate_id);
    // The whole name is compared, so plate 1 does not pick up "TFTPLATE_10". Starting at `first`
    // keeps plate layers that stand earlier in the list out of the search.
    for (LayerRec* l = first; l; l = l->next)
        if (l->type == kPdNcLayer && std::strcmp(l->name, name) == 0)
            return l;
    return nullptr;
}

// 1 when some hole of the pin has no drill under the rule
int pd_pin_lacks_drill(ListHead* sizes, const ProbePin* pin, std::int32_t min_over, std::int32_t max_over)
{
    // A pin with no hole list, or with an empty one, lacks nothing and gives 0.
    for (auto* h = pin->holes ? static_cast<PinHole*>(pin->holes->first) : nullptr; h; h = h->next)
        if (!tf_drill_size_pick(sizes, h->diameter, min_over, max_over))
            return 1;
    return 0;
}

int pd_info(const char* text) { return ui_message_box_style(nullptr, text, "Info", plat::MB_OK); }

int pd_macro_running(AppState* app) { return app && app->command && app->command->macro_running; }

// Shared by tf_new and tf_fixture_reset. tf_pin_delete returns the pin to continue with, so the
// loop takes its result and does not touch the deleted pin for a next link.
void pd_fixture_reset(AppState* app, Fixture* fixture)
{
    tf_plate_layers_remove(app, fixture);
    for (ListHead* pins : {&fixture->probes, &fixture->stiffeners})
        for (auto* pin = static_cast<ProbePin*>(pins->first); pin;)
            pin = tf_pin_delete(app, pins, pin);
    tf_errors_clear(&fixture->errors);
}

}  // namespace

NcToolTable* tf_drill_table(AppState* app)
{
    return app ? nc_tbl_find_by_name(nc_tbl_list(app), kTfDrillTableName) : nullptr;
}

// The result lives in one static buffer that the next call overwrites, so use or copy it before
// asking for another name. An unknown side gives an empty string.
const char* tf_plate_layer_name(int plate_number, int side)
{
    static char buffer[32];
    buffer[0] = '\0';
    if (side == 1 || side == 2)
        std::snprintf(buffer, sizeof buffer, "%s%d", pd_prefix(side), plate_number);
    return buffer;
}

// Returns the first new layer, which callers pass on as the start of the run. Null means failure,
// but also a stack made up of spacing plates, since those are skipped; tf_drill_fixture then
// returns 0 without drilling.
LayerRec* tf_plate_layers_create(AppState* app, Fixture* fixture)
{
    ListHead* layers = pd_layers(app);
    if (!layers || !fixture)
        return nullptr;
    NcToolTable* table = tf_drill_table(app);
    LayerRec* first = nullptr;
    for (FixturePlate* p = static_cast<FixturePlate*>(fixture->plates.first); p; p = p->next) {
        if (p->type == kPdSpacing)
            continue;
        // The new layer takes the number after the current last one, or 0 in an empty list. The
        // plate layers therefore sit together at the end of the list, which tf_plate_layers_delete
        // relies on.
        const int number = layers->last ? lyr_number(static_cast<LayerRec*>(layers->last)) + 1 : 0;
        LayerRec* layer = lyr_find(layers, number);
        // If one layer can't be had, those made so far in this call are taken back, so no partly
        // built set remains.
        if (!layer) {
            if (first)
                tf_plate_layers_delete(app, first);
            return nullptr;
        }
        lyr_change_status(layer, 0);
        lyr_put_type(layer, kPdNcLayer);
        lyr_change_name(layer, tf_plate_layer_name(p->id, fixture->side));
        lyr_assign_tool_table(app, layer, table);
        layer->fixture = 1;
        if (!first)
            first = layer;
    }
    return first;
}

// Removes `first` and whatever follows it, without looking at names or types. Call it while the
// plate layers are still the tail of the list: with `first` at number 12 and a last layer 14, it
// removes 14, 13 and 12 and stops on meeting 11.
int tf_plate_layers_delete(AppState* app, LayerRec* first)
{
    if (!first)
        return 0;
    // from the last layer back to the first one, so the numbers stay valid
    const int from = lyr_number(first);
    ListHead* layers = pd_layers(app);
    while (layers && layers->last) {
        const int number = lyr_number(static_cast<LayerRec*>(layers->last));
        if (number < from)
            break;
        // The old address is kept just for comparison with the new tail after the removal; it is
        // not dereferenced again.
        const void* last = layers->last;
        edit_layer_remove(app, number, 0);
        if (layers->last == last)
            break;  // not removed: stop rather than loop
    }
    return 1;
}

// Adds the hits of one pin list to the layers that start at `first`. It returns 1 even when the
// progress meter ends the loop early, and hits added up to then stay on their layers.
int tf_drill_pins(AppState* app, ListHead* pins, LayerRec* first)
{
    if (!app || !pins)
        return 0;
    const int n = tf_pin_count(pins);
    ui_progress_close();
    ui_progress(kPdMeterTitle, 0);
    ListHead sizes{};
    tf_drill_sizes_from_table(&sizes, tf_drill_table(app));
    FixtureRule* rule = tf_rule_of(app);
    const std::int32_t min_over = tf_rule_min_oversize(rule);
    const std::int32_t max_over = tf_rule_max_oversize(rule);
    const int side = tf_fixture_side(tf_pin_list_fixture(app, pins));
    int i = 0;
    for (auto* pin = static_cast<ProbePin*>(pins->first); pin; pin = pin->next, ++i) {
        // A zero return from the meter leaves the loop but not the function, so the size list is
        // still freed and the meter still closed below. With 8 pins the fourth one shows 100 * 3 /
        // 8 = 37 percent.
        if (!ui_progress(kPdMeterTitle, n ? 100 * i / n : 0))
            break;
        // A pin is drilled completely or not at all: one hole without a fitting size skips the
        // whole pin, so it can't end up with holes in some plates and none in others.
        if (pd_pin_lacks_drill(&sizes, pin, min_over, max_over))
            continue;
        for (auto* h = pin->holes ? static_cast<PinHole*>(pin->holes->first) : nullptr; h; h = h->next) {
            // Each hole looks up its own layer, because one pin passes through several plates. A
            // hole whose plate has no layer in this run, as for a spacing plate, is passed over.
            LayerRec* layer = pd_layer_of_plate(first, h->plate_id, side);
            if (!layer)
                continue;
            // The pick repeats the test pd_pin_lacks_drill has just passed with the same list and
            // limits, so a size is found here.
            const std::int32_t size = tf_drill_size_pick(&sizes, h->diameter, min_over, max_over);
            const int tool = nc_tool_find_or_add_reference(lyr_tool_table(layer), size, kPdDrillTool);
            NcPath* path = nc_path_find_or_add(app, lyr_nc_paths(layer), kPdDrillPath, tool, 0);
            if (path)
                nc_drill_add_hit(app, path, h->x, h->y);
        }
    }
    tf_drill_sizes_clear(&sizes);
    ui_progress(kPdMeterTitle, -1);
    return 1;
}

int tf_drill_fixture(AppState* app, Fixture* fixture)
{
    if (!fixture)
        return 0;
    LayerRec* first = tf_plate_layers_create(app, fixture);
    if (!first)
        return 0;
    // Set before the pins are drilled. tf_tool_drill treats a nonzero value as a sign of existing
    // plate layers to be cleared, and tf_plate_layers_remove puts it back to 0.
    fixture->drilled = 2;
    tf_drill_pins(app, &fixture->probes, first);
    tf_drill_pins(app, &fixture->stiffeners, first);
    return 1;
}

// Finds the layers by name prefix for the fixture's side, so it also catches plates that have
// since left the stack. It returns 1 even if there was nothing to remove.
int tf_plate_layers_remove(AppState* app, Fixture* fixture)
{
    ListHead* layers = pd_layers(app);
    if (!fixture || !layers)
        return 0;
    fixture->drilled = 0;
    const char* prefix = pd_prefix(fixture->side);
    if (!prefix[0])
        return 1;
    // each removal may renumber the layers after it: look again from the start
    for (int guard = lyr_count(layers); guard > 0; --guard) {
        // One layer is removed per pass. The pass count is limited by the number of layers at the
        // start, so a layer that refuses to go can't keep the loop running for ever.
        LayerRec* hit = nullptr;
        for (LayerRec* l = pd_first_layer(app); l && !hit; l = l->next)
            if (l->type == kPdNcLayer && std::strncmp(l->name, prefix, kPdNameLength) == 0)
                hit = l;
        if (!hit)
            break;
        edit_layer_remove(app, lyr_number(hit), 0);
    }
    return 1;
}

int tf_pins_lack_drills(AppState* app, ListHead* sizes, ListHead* pins)
{
    FixtureRule* rule = tf_rule_of(app);
    for (auto* pin = pins ? static_cast<ProbePin*>(pins->first) : nullptr; pin; pin = pin->next)
        if (pd_pin_lacks_drill(sizes, pin, tf_rule_min_oversize(rule), tf_rule_max_oversize(rule)))
            return 1;
    return 0;
}

// Gives 0 when the table is absent or yields no sizes, 1 when a pin in either fixture has a hole
// with no fitting size, and 2 when drilling can go ahead. The temporary size list is freed on each
// of these paths.
int tf_drill_table_state(AppState* app)
{
    ListHead sizes{};
    tf_drill_sizes_from_table(&sizes, tf_drill_table(app));
    int state = 2;
    if (!sizes.first) {
        state = 0;
    } else {
        for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
            if (f && (tf_pins_lack_drills(app, &sizes, &f->probes) || tf_pins_lack_drills(app, &sizes, &f->stiffeners)))
                state = 1;
    }
    tf_drill_sizes_clear(&sizes);
    return state;
}

int tf_tool_drill(AppState* app)
{
    ui_set_tool_code(app, 100004);
    int state = tf_drill_table_state(app);
    if (state != 2) {
        pd_info(state == 1 ? "Some fixture holes do not have drills assigned in the drill table. \n"
                             "System will look up these hole sizes."
                           : "Drill table has not been defined! \nSystem will look up all the fixture hole sizes.");
        // The size calculation gets one chance to complete the table. The state is then read
        // afresh, and anything but 2 ends the command with the tool code reset.
        tf_drlcalc_run(app && app->window ? app->window->main : nullptr, 2);
        state = tf_drill_table_state(app);
    }
    if (state != 2) {
        ui_set_tool_code(app, 0);
        return 0;
    }
    Fixture* fixtures[2] = {tf_top_fixture(app), tf_bottom_fixture(app)};
    // Old plate layers are cleared for both fixtures before either is drilled again; otherwise a
    // second run would put a second set of layers beside the first.
    for (Fixture* f : fixtures)
        if (f && f->drilled)
            cmd_macro_post(app, kPdPltLyrInit, f->side, 0, 0, 0, 0, "");
    bool shown = false;
    for (Fixture* f : fixtures) {
        if (!tf_fixture_has_pins(f))
            continue;
        cmd_macro_post(app, kPdDrill, f->side, 0, 0, 0, 0, "");
        if (!pd_macro_running(app)) {
            pd_info(f->side == 1 ? "NC Data layers with drill data representing top test fixture plates have been "
                                   "created."
                                 : "NC Data layers with drill data representing bottom test fixture plates have "
                                   "been created.");
            shown = true;
        }
    }
    if (!shown) {
        if (!pd_macro_running(app))
            pd_info("Please place test probes before running drill");
    } else {
        ui_redraw_view(app);
    }
    ui_set_tool_code(app, 0);
    return shown ? 1 : 0;
}

// Asks and then posts the command; the deletion itself is in tf_new, which does not ask. That
// keeps the question out of the function that does the work.
int tf_new_cmd(AppState* app)
{
    if (ui_message_box_style(nullptr,
                             "This command will delete all your test points, test probes, and NC Data layers with "
                             "test fixture drill data.",
                             "Confirmation - New", plat::MB_OKCANCEL | plat::MB_TASKMODAL) != plat::IDOK)
        return 0;
    cmd_macro_post(app, kPdNew, 0, 0, 0, 0, 0, "");
    return 1;
}

int tf_new(AppState* app)
{
    if (!app)
        return 0;
    tp_clear_all(app);
    for (Fixture* f : {tf_top_fixture(app), tf_bottom_fixture(app)})
        if (f)
            pd_fixture_reset(app, f);
    ui_redraw_view(app);
    return 1;
}

// Resets a single fixture. Unlike tf_new it leaves the test points alone and does not redraw, so
// the caller has to refresh the view.
int tf_fixture_reset(AppState* app, Fixture* fixture)
{
    if (!fixture)
        return 0;
    pd_fixture_reset(app, fixture);
    return 1;
}

// The caller supplies the macro id, so one confirmation serves the four delete commands. An empty
// list returns before the question is shown.
int tf_pins_delete_all_cmd(AppState* app, ListHead* pins, int macro_id)
{
    if (!pins || !pins->first)
        return 0;
    if (ui_message_box_style(nullptr, "Ok to delete all test fixture probes? Cancel to abort.",
                             "Confirmation - Delete", plat::MB_OKCANCEL | plat::MB_TASKMODAL) != plat::IDOK)
        return 0;
    cmd_macro_post(app, macro_id, 0, 0, 0, 0, 0, "");
    return 1;
}

int tf_pins_delete_all(AppState* app, ListHead* pins)
{
    if (!pins)
        return 0;
    tf_pins_clear(app, pins);
    ui_redraw_view(app);
    return 1;
}

int cmd_bn_delete_all(AppState* app, int macro_id)
{
    // The two tests together decode four cases: 10644 is top probes, 10645 bottom probes, 10646
    // top stiffeners, and any other id falls through to bottom stiffeners.
    Fixture* f = macro_id == 10644 || macro_id == 10646 ? tf_top_fixture(app) : tf_bottom_fixture(app);
    ListHead* pins = macro_id == 10644 || macro_id == 10645 ? tf_fixture_probes(f) : tf_fixture_stiffeners(f);
    return tf_pins_delete_all_cmd(app, pins, macro_id);
}

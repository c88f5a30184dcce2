// The test editors' Add commands: Add Test Points marks a picked pad, via
// or component pin as a test point of its net; the bed-of-nails editor
// places fixture probes from a test point to a grid point of the top or
// bottom fixture, and stiffeners at open places inside a fixture.
#include "edit/add/add_common.h"

#include <cstdint>
#include <initializer_list>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

// reference kinds of picked objects
constexpr int kAtpRefPin = 3, kAtpRefPad = 6, kAtpRefVia = 7, kAtpRefTestPoint = 37, kAtpRefGridPoint = 40;
// rubber bands: a marker at the cursor, the chosen stiffener's outline, a line
constexpr int kAtpFbMarker = 33, kAtpFbStiffener = 44, kAtpFbLine = 1;
constexpr int kAtpDrawNormal = 0;
// the pad size of a test point whose D-code has no aperture
constexpr std::int32_t kAtpMissingPadSize = 762000;
// a definition whose largest pad exceeds the size by this much is never chosen
constexpr std::int64_t kAtpChoiceLimit = 12700000;
// macro commands of the test point filter run
constexpr int kAtpMcSingleNetExtract = 10537, kAtpMcEndCreateFil = 10687, kAtpMcStartCreateFil = 10756;
// toolbar controls
constexpr int kAtpTbGap = 10, kAtpTbFilter = 1159, kAtpTbStiffenerLabel = 1180, kAtpTbStiffener = 1179;

// The stiffener definition chosen in the toolbar (1 and up, 0 none).
int g_atp_current_probe = 0;

// Add Test Points: the object snap it found, its pick filter.
struct AtpTpCommand {
    // The user's snap setting, read in atp_start before it is overwritten and put back by atp_end.
    std::int32_t saved_snap;
    // Owned here: built in atp_start, freed in atp_end, and null between runs.
    SelectionFilter* filter;
};
AtpTpCommand g_atp_tp{};

// The fixture commands: the fixture, whether probes are placed, the filters
// of test points (A) and of the grid or stiffener places (B), the chosen
// test point and whether the fixture was ready at the start.
struct AtpFxCommand {
    // Looked up by side at the start of the command and not freed at its end.
    Fixture* fixture;
    // 1 for probes, 0 for stiffeners. It is taken over at the start event, and the later events go
    // by this copy.
    int probes;
    // 0 makes the command ignore clicks and show no prompt until the user ends it.
    int ready;
    std::int32_t saved_snap;
    // Null when stiffeners are placed, as they need no test point.
    SelectionFilter* a;
    SelectionFilter* b;
    // Set together with sub_state 1 and cleared together with sub_state 0. Change both or neither,
    // because the click handler goes by sub_state while atp_feedback goes by this pointer.
    TestPoint* chosen;
    NetRec* chosen_net;
};
AtpFxCommand g_atp_fx{};

bool atp_macro_playing(AppState* app)
{
    return add_macro_playing(app) != 0;
}

// A box of the test editors, task-modal, shown unless a macro plays.
int atp_box(AppState* app, const char* text, const char* caption, unsigned style = plat::MB_OK)
{
    // A playing macro must not stop at a box, so each box counts as answered with OK. For the
    // deflection question in atp_place_probe this means that the probe is added.
    if (atp_macro_playing(app))
        return plat::IDOK;
    return ui_message_box_style(app, text, caption, style | plat::MB_TASKMODAL);
}

void atp_post(AppState* app, int id)
{
    cmd_macro_post(app, id, 0, 0, 0, 0, 0, nullptr);
}

// Builds a pick filter that takes just the given kinds, on the layers now displayed. The caller
// owns it and gives it back with atp_filter_free. The result can be null, which atp_pick_near
// treats as nothing found.
SelectionFilter* atp_filter_of_kinds(AppState* app, std::initializer_list<int> kinds)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    edit_filter_reset_layers(app, f, 0);
    edit_filter_layers_from_display(app, f);
    // All kinds go off first and the wanted ones on afterwards; the other way round this call
    // would wipe them.
    edit_filter_set_all_kinds(app, f, 0);
    for (int kind : kinds)
        edit_filter_set_kind(app, f, kind, 1);
    return f;
}

// Takes the pointer by reference and nulls it, so a second call on the same filter does nothing.
// The start functions rely on this when they clear what an earlier run may have left.
void atp_filter_free(AppState* app, SelectionFilter*& f)
{
    if (f)
        edit_filter_free(app, f);
    f = nullptr;
}

// Finds the item near the point within the snap distance. A reference that is returned belongs to
// the caller, who has to pass it to ref_release on every path.
ItemRef* atp_pick_near(AppState* app, std::int32_t x, std::int32_t y, SelectionFilter* f)
{
    if (!f)
        return nullptr;
    // The filter is used again for each click, so its range is reset before every pick.
    edit_filter_range_reset(f);
    return pick_item_near(app, x, y, app_snap_distance(app), f);
}

// ---- Add Test Points ---------------------------------------------------------------------------

// What a picked object offers a test point.
struct AtpObject {
    void* object = nullptr;
    Component* component = nullptr;
    int filter_type = 0;  // the filter check's object type
    int objcode = 5;      // 4 pad, 3 via, 2 surface-mount pin, 1 padstack pin
    int side = 4;
    int dcode = -1;       // the pad's; -1 for vias and pins
    NetRec* net = nullptr;
    DbPoint at{};
};

// Copies what a test point needs out of the picked reference, so the caller can release the
// reference before using the result. Which of w1 and w2 holds the object depends on the kind: a
// pin has its component in w1 and itself in w2, a via is in w2, a pad in w1. Returns false for
// other kinds and for missing objects.
bool atp_classify(AppState* app, ItemRef* ref, AtpObject* o)
{
    switch (ref->kind) {
    case kAtpRefPin: {
        auto* component = static_cast<Component*>(ref->w1);
        auto* pin = static_cast<CompPin*>(ref->w2);
        if (!component || !pin)
            return false;
        o->object = pin;
        o->component = component;
        o->filter_type = kTpObjPin;
        // Pin kind 2 is the padstack pin and gets the fixed side 3. For other pins the side is
        // worked out from the component and the pin.
        o->objcode = pin_kind(pin) == 2 ? 1 : 2;
        o->side = pin_kind(pin) == 2 ? 3 : tp_pin_side(app, component, pin);
        o->net = pin_net(pin);
        // The pin's own location is not enough here; it has to be placed through the component.
        o->at = cmp_place_point(component, pin_location(pin));
        return true;
    }
    case kAtpRefVia: {
        auto* via = static_cast<Via*>(ref->w2);
        if (!via)
            return false;
        o->object = via;
        o->filter_type = kTpObjVia;
        o->objcode = 3;
        o->side = tp_via_side(app, via);
        o->net = via->net;
        o->at = DbPoint{via->x, via->y};
        return true;
    }
    case kAtpRefPad: {
        auto* pad = static_cast<PadNode*>(ref->w1);
        if (!pad)
            return false;
        o->object = pad;
        o->filter_type = kTpObjPad;
        o->objcode = 4;
        o->side = tp_pad_side(pad);
        o->dcode = pad->dcode;
        o->net = pad_net(pad);
        o->at = DbPoint{pad->x, pad->y};
        return true;
    }
    default:
        return false;
    }
}

// With a null test point the window shows just its title line, which is how the start and the end
// of the command empty it.
void atp_query_show(AppState* app, TestPoint* tp)
{
    plat::HWND q = query_open_dialog(app);
    query_set_text(app, q, "Test point selected", 0, nullptr);
    if (!q)
        return;
    int row = kQryFirstLabel;
    if (tp)
        row = qry_test_point_rows(app, q, row, tp);
    query_finish(app, q, row);
}

// Posts the macro commands of the filter run, and none while a macro plays. With single-point nets
// on, the first run posts 10537 and then 10756, while a restart posts 10687, 10756 and then 10537.
// A restart has to close the earlier run first.
void atp_filter_run_posts(AppState* app, bool restart)
{
    if (atp_macro_playing(app))
        return;
    FixtureRule* rule = tf_rule_of(app);
    if (restart)
        atp_post(app, kAtpMcEndCreateFil);
    if (restart) {
        atp_post(app, kAtpMcStartCreateFil);
        if (rule && rule->gen_filter.single_point_nets)
            atp_post(app, kAtpMcSingleNetExtract);
        return;
    }
    if (rule && rule->gen_filter.single_point_nets)
        atp_post(app, kAtpMcSingleNetExtract);
    atp_post(app, kAtpMcStartCreateFil);
}

void atp_start(AppState* app)
{
    CommandState* c = app->command;
    c->sub_state = 0;
    c->done = 0;
    EditorViewOptions& view = app->settings->view_options[app->current_editor];
    // Turns on the test point display of the current editor, so that new points can be seen.
    // atp_end leaves it on.
    view.test_points[0] = view.test_points[1] = view.test_points[2] = 1;
    // Has to be read before the next line forces snap on, or atp_end would restore the forced
    // value.
    g_atp_tp.saved_snap = app_snap_object_value(app);
    app_snap_object_set(app, 1);
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, kAtpTbGap);
    ui_toolbar_add(app, kAtpTbFilter);
    ui_toolbar_arrange(app);
    atp_filter_free(app, g_atp_tp.filter);
    g_atp_tp.filter = atp_filter_of_kinds(app, {23, 32, 33});
    if (!atp_macro_playing(app))
        atp_query_show(app, nullptr);
    atp_filter_run_posts(app, false);
    ui_feedback_set(app, kAtpFbMarker, nullptr, nullptr);
}

// Turns a click into a test point: pick, classify, check against the rule's filter, refuse
// duplicates, then build and add the record. All refusals come before tp_new, so none of them has
// a record to give back or leaves an undo step.
void atp_point(AppState* app, std::int32_t x, std::int32_t y)
{
    ItemRef* ref = atp_pick_near(app, x, y, g_atp_tp.filter);
    if (!ref) {
        atp_box(app, "No data found at this location.", "No-Data");
        return;
    }
    // Needs the reference, so it comes before ref_release.
    pick_snap_cursor_to_ref(app, x, y, app_snap_distance(app), ref);
    AtpObject o;
    const bool known = atp_classify(app, ref, &o);
    ref_release(ref);
    // Test points are kept in the list of their net, so an object without a net can't have one.
    if (!known || !o.net)
        return;
    FixtureRule* rule = tf_rule_of(app);
    // These three are passed by address, so the check may change them. The side and end point go
    // into the record as the check leaves them, and the aperture is used for the offset. The
    // record itself keeps the object's own D-code, which is -1 for vias and pins.
    int side = o.side, end_point = 0, aperture = o.dcode;
    const int code = tp_filter_check(app, rule, o.net, o.object, o.component, o.filter_type, &side, &end_point,
                                     &aperture);
    // 1 means accepted; any other code selects the refusal message.
    if (code != 1) {
        if (!atp_macro_playing(app))
            tp_filter_refusal_message(app, code);
        return;
    }
    // The offset moves only tx and ty. The object's centre stays in o.at and is stored as obj_x
    // and obj_y, so the record keeps both places.
    std::int32_t tx = o.at.x, ty = o.at.y;
    if (rule && rule->gen_filter.offset)
        tp_offset_from_drill(app, &tx, &ty, aperture, rule->gen_filter.offset_size);
    ListHead* list = net_test_points(o.net);
    if (!list)
        return;
    // Looks for the object's centre rather than the offset position, together with the side.
    if (tp_exists_at(list, o.at.x, o.at.y, side)) {
        atp_box(app, "A test point already exists at this location.", "Add Failed");
        return;
    }
    TestPoint* tp = tp_new();
    if (!tp)
        return;
    // Taken from the net's list before the new point is in it, so ids are counted per net.
    tp->id = tf_next_id(list);
    tp->x = tx;
    tp->y = ty;
    // 0 marks the point as free. atp_place_probe later puts the id of its probe here, along with
    // the probe's side.
    tp->probed = 0;
    tp->probed_side = 3;
    tp->side = side;
    tp->obj_x = o.at.x;
    tp->obj_y = o.at.y;
    tp->aperture = o.dcode;
    tp->objcode = o.objcode;
    tp->end_point = end_point;
    tp->net = o.net;
    // Opened before tp_add so that the addition falls into this step.
    undo_begin_step(app);
    app_mark_modified(app);
    tp_add(app, list, tp);
    if (!app->settings->graphics_off)
        draw_test_point(app, rule, tp, kAtpDrawNormal);
    if (!atp_macro_playing(app))
        atp_query_show(app, tp);
    // The new point replaces the former selection.
    edit_sel_clear(app, 1);
    edit_sel_add(app, ref_make_test_point(tp, o.net));
}

void atp_end(AppState* app)
{
    ui_feedback_set(app, 0, nullptr, nullptr);
    edit_sel_clear(app, 1);
    ui_toolbar_build(app);
    if (!atp_macro_playing(app))
        atp_query_show(app, nullptr);
    // Balances the save in atp_start; without it snap would stay on after the command.
    app_snap_object_set(app, g_atp_tp.saved_snap);
    if (!atp_macro_playing(app))
        atp_post(app, kAtpMcEndCreateFil);
    atp_filter_free(app, g_atp_tp.filter);
    app->command->done = 1;
}

// ---- fixture probes and stiffeners ---------------------------------------------------------------

// The probe definition of the test point: the smaller side of its D-code's
// aperture box (762,000 without an aperture) within a definition's pad
// range, a type that takes the test point's object, the largest pad size
// nearest, the first on ties; 0 for none.
int atp_match_probe(AppState* app, ListHead* defs, int dcode, int objcode)
{
    // Sizes are 64-bit, so the differences below can't overflow with 32-bit coordinates. This
    // default also serves vias and pins, whose D-code is -1.
    std::int64_t size = kAtpMissingPadSize;
    if (dcode >= 0 && apt_table_valid_index(app->apertures, dcode) && apt_table_get(app->apertures, dcode)) {
        // An empty box at the origin, grown by the aperture, ends up as large as the aperture
        // itself. One of 1,524,000 by 762,000 gives a size of 762,000.
        Box box{0, 0, 0, 0};
        geo_box_grow_by_dcode(app, dcode, &box);
        const std::int64_t w = std::int64_t(box.maxx) - box.minx, h = std::int64_t(box.maxy) - box.miny;
        size = w < h ? w : h;
    }
    std::int64_t best = kAtpChoiceLimit;
    int id = 0;
    for (auto* d = static_cast<ProbeDef*>(defs ? defs->first : nullptr); d; d = d->next) {
        if (d->padmin > size || size > d->padmax || !tf_pindef_type_fits(objcode, d->type))
            continue;
        // The strict comparison keeps the first of equals. For a size of 762,000, largest pads of
        // 1,000,000 and 900,000 leave 238,000 and 138,000, so the second is chosen, and a later
        // one with 900,000 doesn't replace it.
        if (d->padmax - size < best) {
            best = d->padmax - size;
            id = d->id;
        }
    }
    return id;
}

// Returns to the stage where a test point is picked, after a probe was placed or no definition
// matched.
void atp_clear_choice(AppState* app)
{
    g_atp_fx.chosen = nullptr;
    g_atp_fx.chosen_net = nullptr;
    app->command->sub_state = 0;
    ui_feedback_set(app, kAtpFbMarker, nullptr, nullptr);
}

// Derives the rubber band from g_atp_fx alone, so the same call serves the start, a new choice and
// the return from a suspension.
void atp_feedback(AppState* app)
{
    if (!g_atp_fx.ready) {
        ui_feedback_set(app, 0, nullptr, nullptr);
    } else if (!g_atp_fx.probes) {
        ui_feedback_set(app, kAtpFbStiffener, nullptr, nullptr);
    } else if (g_atp_fx.chosen) {
        const std::int32_t anchor[2] = {g_atp_fx.chosen->x, g_atp_fx.chosen->y};
        ui_feedback_set(app, kAtpFbLine, anchor, nullptr);
    } else {
        ui_feedback_set(app, kAtpFbMarker, nullptr, nullptr);
    }
}

void atp_fx_start(AppState* app, int probes)
{
    CommandState* c = app->command;
    c->sub_state = 0;
    c->done = 0;
    // Commands 1101 and 1103 work on side 2, the others on side 1.
    const int side = c->id == 1101 || c->id == 1103 ? 2 : 1;
    g_atp_fx.fixture = tf_fixture_by_side(app, side);
    g_atp_fx.probes = probes;
    g_atp_fx.chosen = nullptr;
    g_atp_fx.chosen_net = nullptr;
    atp_filter_free(app, g_atp_fx.a);
    atp_filter_free(app, g_atp_fx.b);
    g_atp_fx.ready = probes ? tf_fixture_ready_probes(app, g_atp_fx.fixture) : tf_fixture_ready_stiffeners(app, g_atp_fx.fixture);
    // Saved even if the fixture turns out not to be ready, because atp_fx_end restores it in both
    // cases.
    g_atp_fx.saved_snap = app_snap_object_value(app);
    // The command stays active after the box but without filters or prompt; End or Back still
    // closes it through atp_fx_end.
    if (!g_atp_fx.ready) {
        if (probes)
            atp_box(app, "Please make sure fixture plates and test probes are defined.", "Info");
        else
            atp_box(app, "Please make sure fixture plates and stiffeners are defined.", "Info");
        atp_feedback(app);
        return;
    }
    app_snap_object_set(app, 1);
    // The filter asks for grid points by fixture side, 42 or 43, while a picked grid point reports
    // kind 40. atp_place_probe tests for the latter.
    const int grid_kind = tf_fixture_side(g_atp_fx.fixture) == 1 ? 42 : 43;
    if (probes) {
        g_atp_fx.a = atp_filter_of_kinds(app, {kAtpRefTestPoint});
        g_atp_fx.b = atp_filter_of_kinds(app, {grid_kind});
    } else {
        g_atp_fx.b = atp_filter_of_kinds(app, {12, 13, grid_kind});
        ui_toolbar_clear(app);
        ui_toolbar_add_gap(app, kAtpTbGap);
        ui_toolbar_add(app, kAtpTbStiffenerLabel);
        ui_toolbar_add(app, kAtpTbStiffener);
        ui_toolbar_arrange(app);
        ui_toolbar_fill_stiffeners(app);
        // the list shows its first entry
        g_atp_current_probe = tf_pindef_count(tf_rule_stiffener_defs(tf_rule_of(app))) > 0 ? 1 : 0;
    }
    atp_feedback(app);
}

// First stage of placing a probe: accepts a test point that has no probe yet and whose side fits
// the fixture. A refusal leaves sub_state at 0, so the user can simply click again.
void atp_pick_test_point(AppState* app, std::int32_t x, std::int32_t y)
{
    ItemRef* ref = atp_pick_near(app, x, y, g_atp_fx.a);
    // A hit of another kind is released and then handled like no hit, as w1 and w2 are read as a
    // test point and its net below.
    if (ref && ref->kind != kAtpRefTestPoint) {
        ref_release(ref);
        ref = nullptr;
    }
    if (!ref) {
        atp_box(app, "No test point found at this location.", "No-Data");
        return;
    }
    auto* tp = static_cast<TestPoint*>(ref->w1);
    auto* net = static_cast<NetRec*>(ref->w2);
    // A test point takes one probe; a non-zero value is the id of the probe it has.
    if (tp->probed != 0) {
        ref_release(ref);
        atp_box(app, "This test point already been probed.", "Info");
        return;
    }
    if (!tf_side_matches(tf_fixture_side(g_atp_fx.fixture), tp->side)) {
        ref_release(ref);
        atp_box(app, "Test point side and fixture side doesn't match.", "Info");
        return;
    }
    pick_snap_cursor_to_ref(app, x, y, app_snap_distance(app), ref);
    ref_release(ref);
    g_atp_fx.chosen = tp;
    g_atp_fx.chosen_net = net;
    app->command->sub_state = 1;
    atp_feedback(app);
}

// Second stage: builds a probe from the chosen test point to the clicked grid point. A click that
// hits no grid point is ignored and keeps the choice.
void atp_place_probe(AppState* app, std::int32_t x, std::int32_t y)
{
    ItemRef* ref = atp_pick_near(app, x, y, g_atp_fx.b);
    if (!ref)
        return;
    if (ref->kind != kAtpRefGridPoint) {
        ref_release(ref);
        return;
    }
    pick_snap_cursor_to_ref(app, x, y, app_snap_distance(app), ref);
    const auto* grid_point = static_cast<const GridPoint*>(ref->w1);
    // Copied out because the reference is released on the next line.
    const std::int32_t gx = grid_point->x, gy = grid_point->y;
    ref_release(ref);
    FixtureRule* rule = tf_rule_of(app);
    TestPoint* tp = g_atp_fx.chosen;
    const int def = atp_match_probe(app, tf_rule_probe_defs(rule), tp->aperture, tp->objcode);
    // No grid point could help here, so the choice is dropped and the user goes back to picking a
    // test point.
    if (!def) {
        atp_box(app, "Can't find a matching probe.", "Info");
        atp_clear_choice(app);
        return;
    }
    const double thickness = double(tf_plates_total_thick(tf_fixture_plates(g_atp_fx.fixture)));
    // The probe leans from the test point to the grid point across the total plate thickness.
    // Cancel returns with the test point still chosen, so a nearer grid point can be tried.
    if (!tf_pindef_deflection_ok(rule, def, tp->x, tp->y, gx, gy, thickness) &&
        atp_box(app, "Maximum deflection angle exceeded, go ahead and add it?", "Error", plat::MB_OKCANCEL) !=
            plat::IDOK)
        return;
    ProbePin* pin = tf_pin_new();
    if (!pin) {
        atp_box(app, "Not enough memory, please close the application", "Error");
        return;
    }
    ListHead* probes = tf_fixture_probes(g_atp_fx.fixture);
    pin->id = tf_next_id(probes);
    pin->side = tf_fixture_side(g_atp_fx.fixture);
    pin->pindef_id = def;
    // The tip is at the test point and the top at the grid point. Both ends and the definition id
    // are filled in before the hole and box calls, which are handed the pin to work on.
    pin->tip_x = tp->x;
    pin->tip_y = tp->y;
    pin->top_x = gx;
    pin->top_y = gy;
    tf_pin_plate_holes(tf_rule_probe_defs(rule), tf_fixture_plates(g_atp_fx.fixture), pin);
    tf_pin_calc_bbox(app, pin);
    if (!app->settings->graphics_off)
        draw_probe_ref(app, pin, kAtpDrawNormal);
    undo_begin_step(app);
    app_mark_modified(app);
    tf_pin_append(app, probes, pin);
    pin->testpt_id = tp->id;
    tf_pin_set_net_name(pin, g_atp_fx.chosen_net ? net_get_name(g_atp_fx.chosen_net) : "");
    // The link goes both ways: the pin holds the test point's id and the test point the pin's.
    // This is also what makes atp_pick_test_point refuse the point from now on.
    tp->probed = pin->id;
    tp->probed_side = pin->side;
    atp_clear_choice(app);
}

// Places an upright stiffener at the click, or at a nearby snap position when snap is on. Unlike a
// probe it needs one click, and the command stays ready for the next.
void atp_place_stiffener(AppState* app, std::int32_t x, std::int32_t y)
{
    std::int32_t px = x, py = y;
    if (app_snap_object_value(app)) {
        if (ItemRef* ref = atp_pick_near(app, x, y, g_atp_fx.b)) {
            // Starts as the click, and px and py change only if a hit point is found, so a failed
            // search leaves the clicked position in use.
            DbPoint at{x, y};
            if (pick_hit_point(app, x, y, app_snap_distance(app), ref, &at)) {
                px = at.x;
                py = at.y;
            }
            pick_snap_cursor_to_ref(app, x, y, app_snap_distance(app), ref);
            ref_release(ref);
        }
    }
    std::int32_t box[4];
    tf_fixture_plates_box(g_atp_fx.fixture, box);
    // The box holds the smallest x, largest y, largest x and smallest y, in this order. Edges
    // count as inside: with {0, 500, 800, 0} the point (800, 0) passes and (801, 0) doesn't.
    const bool inside = px >= box[0] && px <= box[2] && py >= box[3] && py <= box[1];
    if (g_atp_current_probe <= 0 || !inside) {
        atp_box(app, "Must be inside of test fixture.", "Info");
        return;
    }
    ProbePin* pin = tf_pin_new();
    if (!pin)
        return;
    FixtureRule* rule = tf_rule_of(app);
    ListHead* stiffeners = tf_fixture_stiffeners(g_atp_fx.fixture);
    pin->id = tf_next_id(stiffeners);
    pin->side = tf_fixture_side(g_atp_fx.fixture);
    pin->pindef_id = g_atp_current_probe;
    // Tip and top coincide, so the stiffener has no lean. With test point id 0 and an empty net
    // name it belongs to no test point.
    pin->tip_x = pin->top_x = px;
    pin->tip_y = pin->top_y = py;
    pin->testpt_id = 0;
    tf_pin_set_net_name(pin, "");
    tf_pin_plate_holes(tf_rule_stiffener_defs(rule), tf_fixture_plates(g_atp_fx.fixture), pin);
    tf_pin_calc_bbox(app, pin);
    if (!app->settings->graphics_off)
        draw_stiffener_ref(app, pin, kAtpDrawNormal);
    undo_begin_step(app);
    app_mark_modified(app);
    tf_pin_append(app, stiffeners, pin);
}

// Also runs after a start that found no ready fixture, so it relies only on what atp_fx_start sets
// in both cases.
void atp_fx_end(AppState* app)
{
    ui_feedback_set(app, 0, nullptr, nullptr);
    // From here on current_probe_id returns 0 and tf_probe_circle_draw normally finds no
    // definition to draw.
    g_atp_current_probe = 0;
    g_atp_fx.chosen = nullptr;
    g_atp_fx.chosen_net = nullptr;
    edit_sel_clear(app, 1);
    ui_toolbar_build(app);
    app_snap_object_set(app, g_atp_fx.saved_snap);
    atp_filter_free(app, g_atp_fx.a);
    atp_filter_free(app, g_atp_fx.b);
    app->command->sub_state = 0;
    app->command->done = 1;
}

}  // namespace

int current_probe_id() { return g_atp_current_probe; }

// Replaces the stiffener choice with the given number, which is stored as it comes.
// atp_place_stiffener turns down 0 and negative numbers.
int mc_10581(int a1)
{
    g_atp_current_probe = a1;
    return 1;
}

// Draws the chosen stiffener's shaft as an outline at the given point. Returns 0 if no definition
// is found or it has no shaft diameter, otherwise the result of draw_marker.
int tf_probe_circle_draw(AppState* app, std::int32_t x, std::int32_t y)
{
    ProbeDef* def = tf_pindef_find(tf_rule_stiffener_defs(tf_rule_of(app)), current_probe_id());
    if (!def || def->shaftdia <= 0)
        return 0;
    AlignPin outline{4, def->shaftdia, 0, x, y, nullptr};
    return draw_marker(app, &outline);
}

int cmd_add_testpt(AppState* app, int x, int y, int event)
{
    switch (event) {
    case kEventStart: atp_start(app); break;
    case kEventPoint: atp_point(app, x, y); break;
    case kEventEnd:
    case kEventBack: atp_end(app); break;
    case kEventSuspend: {
        // Cleared on leaving, so that a set flag at resume means the filter was confirmed during
        // the suspension. Only then is the filter run restarted.
        if (FixtureRule* rule = tf_rule_of(app))
            rule->filter_confirmed = 0;
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    }
    case kEventResume: {
        FixtureRule* rule = tf_rule_of(app);
        if (rule && rule->filter_confirmed)
            atp_filter_run_posts(app, true);
        ui_feedback_set(app, kAtpFbMarker, nullptr, nullptr);
        break;
    }
    default: break;
    }
    // After the end or during a suspension the status line belongs to someone else, so no prompt
    // is written.
    if (!app->command->done && event != kEventSuspend)
        ui_status_message(app, "Select pad, via, or component pin to add test point");
    return 1;
}

// Shared by the probe and stiffener commands. probes matters only at the start event. Clicks for
// probes alternate between two stages by sub_state: 0 picks a test point, 1 places the probe and
// returns to 0.
int cmd_bn_add_fixture_item(AppState* app, int x, int y, int event, int probes)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart: atp_fx_start(app, probes); break;
    case kEventPoint:
        if (!g_atp_fx.ready)
            break;
        if (!g_atp_fx.probes)
            atp_place_stiffener(app, x, y);
        else if (c->sub_state == 0)
            atp_pick_test_point(app, x, y);
        else
            atp_place_probe(app, x, y);
        break;
    case kEventEnd:
    case kEventBack: atp_fx_end(app); break;
    case kEventSuspend: ui_feedback_set(app, 0, nullptr, nullptr); break;
    case kEventResume: atp_feedback(app); break;
    default: break;
    }
    // Tested after the event was handled, so the prompt already names the next stage.
    if (!c->done && event != kEventSuspend && g_atp_fx.ready) {
        if (!g_atp_fx.probes)
            ui_status_message(app, "Pick open space with left mouse, Right mouse to exit");
        else if (c->sub_state == 0)
            ui_status_message(app, "Select test point with Left mouse, Right mouse to exit");
        else
            ui_status_message(app, "Select grid point with left mouse, Right mouse to exit");
    }
    return 1;
}

// Measure Point-Point and Measure Object-Object: interactive commands that
// show a measured distance in the Query window (labels 1400.., values
// 1420..). Object-Object converts both picked objects to shapes and measures
// them edge to edge with the distance engine.
#include "checks/checks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/dialog.h"
#include "plat/window.h"
#include "tools/tools.h"

namespace {

// A row uses the same offset for its label and its value, so row 4 is 1404 and 1424. Code that
// fills or clears rows has to move both ids together.
constexpr int kMsLabel = 1400;   // first label of the Query window
constexpr int kMsValue = 1420;   // first value
constexpr int kMsFields = 17;    // 1400..1416 and 1420..1436
constexpr int kMsFeedbackLine = 35;
constexpr int kMsFeedbackFixed = 37;

// What the commands keep between events.
struct MsState {
    // While this is 1, measure_window_update ignores moves of the rubber line, so no values appear
    // beside the labels. The first click of Point-Point sets it to 0, and stepping back sets it to
    // 1 again.
    int labels_only = 0;             // Point-Point: the fields show labels without values
    // Both point into app->selection, which holds the references. They must be set to null
    // whenever their entry is released, as ms_selection_empty does.
    ItemRef* first = nullptr;        // Object-Object: the two picked references
    ItemRef* second = nullptr;
    std::int32_t saved_snap = 0;
    // Owned here: made at event 0 and freed by ms_objects_end, or by the next event 0 if one is
    // still set.
    SelectionFilter* filter = nullptr;
};
MsState ms_state;

// Null also means that the Query window is not open, and the commands test it that way.
plat::HWND ms_window(AppState* app) { return app && app->window ? app->window->query1 : nullptr; }

// A field of the Query window; an empty text hides it.
void ms_field(AppState* app, int id, const char* text) { query_set_text(app, ms_window(app), nullptr, id, text); }

// labels from `label` and values from `value` to the last field, cleared;
// the window is fitted to the fields left, as a query's rows fit it (it
// opens as a caption alone)
void ms_clear_from(AppState* app, int label, int value)
{
    // With 1406 and 1426, for example, this clears 1406..1416 and 1426..1436 and leaves rows 0 to
    // 5 as they are.
    for (int id = label; id < kMsLabel + kMsFields; ++id)
        ms_field(app, id, "");
    for (int id = value; id < kMsValue + kMsFields; ++id)
        ms_field(app, id, "");
    query_hide_rows(app, ms_window(app), label, value);
}

void ms_open(AppState* app, const char* title)
{
    if (!ms_window(app))
        qry_window_open(app);
    // The window is asked for again because opening it may have failed. A window that was already
    // open gets the new title too.
    if (ms_window(app))
        plat::SetWindowText(ms_window(app), title);
}

CommandState* ms_cmd(AppState* app) { return app->command; }

void ms_status(AppState* app, int event, const char* first, const char* second)
{
    // The prompt follows the sub-state reached after the event: 0 asks for the first pick, 1 and 2
    // for the second. A finished command and event 5 leave the status line alone.
    if (ms_cmd(app)->done || event == 5)
        return;
    ui_status_message(app, ms_cmd(app)->sub_state == 0 ? first : second);
}

// An exclusive-or point marker: a cross of the pick radius.
void ms_marker(AppState* app, std::int32_t x, std::int32_t y)
{
    // With r = 50 at (100, 200) the arms run from x 50 to 150 and from y 150 to 250. Drawing the
    // same cross again erases it, so the erasing call needs the same centre and radius.
    const std::int32_t r = app_snap_distance(app);
    draw_line(app, x - r, y, x + r, y, 8);
    draw_line(app, x, y - r, x, y + r, 8);
}

void ms_line(AppState* app)
{
    CommandState* c = ms_cmd(app);
    // The ends come from the command state. To erase the line, call this before p1 or p2 is
    // overwritten; to draw it, after they are stored.
    draw_line(app, c->p1x, c->p1y, c->p2x, c->p2y, 8);
}

// The drawings of a sub-state: marker 1; marker 1, the line and marker 2.
void ms_drawings(AppState* app, int sub_state)
{
    CommandState* c = ms_cmd(app);
    // The steps add up: sub-state 1 gives marker 1 alone, sub-state 2 gives everything. Because
    // the drawing is exclusive-or, the same call both shows and removes the set.
    if (sub_state >= 1)
        ms_marker(app, c->p1x, c->p1y);
    if (sub_state >= 2) {
        ms_line(app);
        ms_marker(app, c->p2x, c->p2y);
    }
}

void ms_feedback_from_p1(AppState* app)
{
    const std::int32_t p1[2] = {ms_cmd(app)->p1x, ms_cmd(app)->p1y};
    ui_feedback_set(app, kMsFeedbackLine, p1, nullptr);
}

void ms_feedback_off(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

// The unit of the values: millimetres at the current resolution, or inches
// with three more decimals.
void ms_unit(AppState* app, int* unit, int* resolution)
{
    const Settings* s = app->settings;
    // Missing settings or a resolution of zero or less count as 1, so the formatter never gets a
    // zero resolution from here.
    const int res = s && s->resolution > 0 ? s->resolution : 1;
    // A resolution of 10 gives unit 1 with 10 when the unit system is 1, and unit 2 with 10000
    // otherwise. Missing settings take the inch branch.
    if (s && s->unit_system == 1) {
        *unit = 1;
        *resolution = res;
    } else {
        *unit = 2;
        *resolution = res * 1000;
    }
}

void ms_value(AppState* app, int id, std::int32_t v)
{
    int unit = 0, res = 1;
    ms_unit(app, &unit, &res);
    ms_field(app, id, unit_format_db(v, unit, res));
}

void ms_point(AppState* app, int id, DbPoint p)
{
    int unit = 0, res = 1;
    ms_unit(app, &unit, &res);
    char text[80];
    // The x text is copied out before y is formatted, so the first result of unit_format_db need
    // not survive the second call. The y part is then appended at the terminator, within what is
    // left of the buffer.
    std::snprintf(text, sizeof text, "%s", unit_format_db(p.x, unit, res));
    std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text), ":%s", unit_format_db(p.y, unit, res));
    ms_field(app, id, text);
}

void ms_points_setup(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1106);
    ui_toolbar_arrange(app);
}

}  // namespace

void chk_measure_show_points(AppState* app, DbPoint p1, DbPoint p2, int labels_only)
{
    static const char* const kLabels[] = {"pt1:", "pt2:", "dx:", "dy:", "dist:", "angle(deg):"};
    for (int i = 0; i < 6; ++i)
        ms_field(app, kMsLabel + i, kLabels[i]);
    // With labels_only set, the value fields are not touched, so a caller that steps back clears
    // them first with ms_clear_from.
    if (!labels_only) {
        ms_point(app, kMsValue, p1);
        ms_point(app, kMsValue + 1, p2);
        ms_value(app, kMsValue + 2, p2.x - p1.x);
        ms_value(app, kMsValue + 3, p2.y - p1.y);
        ms_value(app, kMsValue + 4, geo_distance(p1.x, p1.y, p2.x, p2.y));
        char angle[32];
        // atan2 keeps the quadrant, so the angle runs from -180 to 180: dx 100 and dy 100 give
        // 45.00, dx 0 and dy -100 give -90.00. Two equal points give 0.00, with no division by
        // zero.
        std::snprintf(angle, sizeof angle, "%.2f",
                      std::atan2(double(p2.y - p1.y), double(p2.x - p1.x)) * 57.29577951308232);
        ms_field(app, kMsValue + 5, angle);
    }
    ms_clear_from(app, kMsLabel + 6, kMsValue + 6);
}

void chk_measure_show_objects(AppState* app, std::int32_t d, DbPoint p1, DbPoint p2)
{
    ms_open(app, "MEASURE object");
    static const char* const kLabels[] = {"pt1:", "pt2:", "dx:", "dy:"};
    for (int i = 0; i < 4; ++i)
        ms_field(app, kMsLabel + i, kLabels[i]);
    // At distance 0 the four point and delta values are blanked and the feedback line is switched
    // off; only "dist:" keeps a value.
    if (d == 0) {
        for (int i = 0; i < 4; ++i)
            ms_field(app, kMsValue + i, "");
        ms_feedback_off(app);
    } else {
        ms_point(app, kMsValue, p1);
        ms_point(app, kMsValue + 1, p2);
        ms_value(app, kMsValue + 2, p2.x - p1.x);
        ms_value(app, kMsValue + 3, p2.y - p1.y);
        const std::int32_t a[2] = {p1.x, p1.y}, b[2] = {p2.x, p2.y};
        ui_feedback_set(app, kMsFeedbackFixed, a, b);
    }
    ms_field(app, kMsLabel + 4, "dist:");
    ms_value(app, kMsValue + 4, d);
    ms_clear_from(app, kMsLabel + 5, kMsValue + 5);
}

void chk_measure_show_no_data(AppState* app, int type1, int type2)
{
    ms_open(app, "MEASURE object");
    ms_field(app, kMsLabel, "On this");
    ms_field(app, kMsValue, "current layer,");
    // k is the next free row. If only the second object has no data, "Obj.2" moves up to row 1 and
    // clearing starts at row 2; if both have none, it starts at row 3.
    int k = 1;
    if (type1 == 0) {
        ms_field(app, kMsLabel + k, "Obj.1");
        ms_field(app, kMsValue + k, "has no data");
        ++k;
    }
    if (type2 == 0) {
        ms_field(app, kMsLabel + k, "Obj.2");
        ms_field(app, kMsValue + k, "has no data");
        ++k;
    }
    ms_clear_from(app, kMsLabel + k, kMsValue + k);
}

int chk_measure_points(AppState* app, int x, int y, int event)
{
    CommandState* c = ms_cmd(app);
    // Copied before the event changes the command, so the first click below must pass x and y
    // instead of this older point.
    const DbPoint p1{c->p1x, c->p1y};
    switch (event) {
    case 0:
        c->sub_state = 0;
        c->done = 0;
        if (!ms_window(app)) {
            ms_open(app, "Measure Distance");
            ms_state.labels_only = 1;
            chk_measure_show_points(app, p1, p1, 1);
        }
        ms_points_setup(app);
        break;
    case 1:
        if (c->sub_state == 0) {
            c->p1x = c->p2x = x;
            c->p1y = c->p2y = y;
            ms_marker(app, x, y);
            ms_feedback_from_p1(app);
            ms_state.labels_only = 0;
            chk_measure_show_points(app, DbPoint{x, y}, DbPoint{x, y}, 0);
            c->sub_state = 1;
        } else if (c->sub_state == 1) {
            // The second point is stored before ms_line, which reads it from the command. The
            // rubber line goes off as the fixed line is drawn.
            c->p2x = x;
            c->p2y = y;
            ms_feedback_off(app);
            ms_line(app);
            ms_marker(app, x, y);
            chk_measure_show_points(app, p1, DbPoint{x, y}, 0);
            c->sub_state = 2;
        } else {
            // Further clicks move only the second point. The old drawings must be erased while p2
            // still holds the old position, then drawn again with the new one.
            ms_drawings(app, 2);
            c->p2x = x;
            c->p2y = y;
            ms_drawings(app, 2);
            chk_measure_show_points(app, p1, DbPoint{x, y}, 0);
        }
        break;
    case 3:
        ms_drawings(app, c->sub_state);
        ms_feedback_off(app);
        c->done = 1;
        ui_toolbar_build(app);
        qry_window_close(app);
        break;
    case 4:
        // Each event 4 goes back one step: from 2 to 1, from 1 to 0, and from 0 it ends the
        // command.
        if (c->sub_state == 0) {
            ms_feedback_off(app);
            c->done = 1;
            ui_toolbar_build(app);
            qry_window_close(app);
        } else if (c->sub_state == 1) {
            ms_feedback_off(app);
            c->sub_state = 0;
            ms_state.labels_only = 1;
            ms_marker(app, c->p1x, c->p1y);
            ms_clear_from(app, kMsLabel, kMsValue);
            chk_measure_show_points(app, p1, p1, 1);
        } else {
            c->sub_state = 1;
            ms_state.labels_only = 1;
            // Drawing the line and marker 2 again removes them. Marker 1 stays, and the rubber
            // line starts from it once more.
            ms_line(app);
            ms_marker(app, c->p2x, c->p2y);
            ms_feedback_from_p1(app);
            ms_clear_from(app, kMsLabel, kMsValue);
            chk_measure_show_points(app, p1, p1, 1);
        }
        break;
    case 5:
        ms_drawings(app, c->sub_state);
        ms_feedback_off(app);
        break;
    case 6:
        ms_drawings(app, c->sub_state);
        // Only sub-state 1 has a rubber line to restore; at 2 the second point is already fixed.
        if (c->sub_state == 1)
            ms_feedback_from_p1(app);
        break;
    default:
        break;
    }
    ui_feedback_redraw(app);
    ms_status(app, event, "MEASURE: Select first point...", "MEASURE: Select second point...");
    return 1;
}

int measure_window_update(AppState* app, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int)
{
    // the rubber line of Point-Point moves: its end is the second point
    if (!app || !ms_window(app) || !app->command || app->command->id != 530 || ms_state.labels_only)
        return 0;
    // Only the window changes here. The moving end is not stored in the command; p2 is set by a
    // click.
    chk_measure_show_points(app, DbPoint{x0, y0}, DbPoint{x1, y1}, 0);
    return 1;
}

void chk_measure_filter_setup(AppState* app, SelectionFilter* filter)
{
    static const int kMsOffKinds[] = {13, 15, 16, 18, 19, 20, 21, 22, 23, 31, 33, 49, 50, 57, 58, 59, 60, 61, 63};
    static const int kMsOffKindsCap[] = {15, 16, 18, 19, 20, 21};
    // In this editor only the listed kinds are switched off; the filter's layers and other kinds
    // stay as they were.
    if (app->current_editor == kEditorCap) {
        for (int k : kMsOffKindsCap)
            edit_filter_set_kind(app, filter, k, 0);
        return;
    }
    edit_filter_layers_from_display(app, filter);
    // All kinds go on first and the listed ones off afterwards; the other way round, this call
    // would switch them on again.
    edit_filter_set_all_kinds(app, filter, 1);
    for (int k : kMsOffKinds)
        edit_filter_set_kind(app, filter, k, 0);
}

namespace {

ListHead* ms_selection(AppState* app) { return app->selection; }

// The selection drawn normally, unmarked and emptied.
void ms_selection_empty(AppState* app)
{
    ListHead* sel = ms_selection(app);
    if (!sel)
        return;
    // Redrawing and unmarking need the references, so both come before the release. The two kept
    // pointers would dangle after it and are cleared.
    draw_ref_list(app, sel, 0);
    ref_list_unhighlight(sel);
    ref_release_list(sel);
    ms_state.first = ms_state.second = nullptr;
}

// the reference after the first in the selection
ItemRef* ms_after_first(AppState* app)
{
    ListHead* sel = ms_selection(app);
    ItemRef* first = sel ? static_cast<ItemRef*>(sel->first) : nullptr;
    return first ? first->next : nullptr;
}

int ms_pick(AppState* app, int x, int y)
{
    return pick_toggle_near(app, x, y, app_snap_distance(app), 1, ms_state.filter, ms_selection(app));
}

// A pick that met an object already selected marks it to be dropped; the
// first object is kept, so the mark is taken off again. 1 when the pick had
// met the first object.
int ms_keep_first()
{
    if (!ms_state.first || !ms_state.first->drop)
        return 0;
    ref_unmark_drop(ms_state.first);
    return 1;
}

// The second object at (x, y): a new reference after the first, or none.
// A pick that meets the first object is made once more at the same point,
// which goes on to the next object there.
ItemRef* ms_pick_second(AppState* app, int x, int y, int* picked)
{
    *picked = ms_pick(app, x, y);
    if (!*picked)
        return nullptr;
    if (ms_keep_first()) {
        if (!ms_pick(app, x, y))
            return nullptr;
        // The repeated pick can meet the first object again, so its drop mark is taken off a
        // second time.
        ms_keep_first();
    }
    ItemRef* second = ms_after_first(app);
    // A second reference to the same object counts as no second object, so an object is not
    // measured against itself.
    if (second && ms_state.first && ref_equal(second, ms_state.first))
        return nullptr;
    return second;
}

void ms_objects_end(AppState* app)
{
    // The selection is not emptied here; event 3 does that before calling, and event 4 comes here
    // only at sub-state 0.
    ms_cmd(app)->done = 1;
    qry_window_close(app);
    app_snap_object_set(app, ms_state.saved_snap);
    if (ms_state.filter)
        edit_filter_free(app, ms_state.filter);
    ms_state.filter = nullptr;
}

void ms_measure_pair(AppState* app)
{
    ShapeRec s1{}, s2{};
    const int ok1 = chk_item_to_shapes(app, ms_state.first, &s1);
    // The second object is converted even when the first has failed, so that the message can name
    // both.
    const int ok2 = chk_item_to_shapes(app, ms_state.second, &s2);
    if (!ok1 || !ok2) {
        chk_measure_show_no_data(app, ok1 ? apt_type(s1.aperture) : 0, ok2 ? apt_type(s2.aperture) : 0);
        ms_feedback_off(app);
        // The first object stays picked and the next click chooses another second one, releasing
        // the reference still held in ms_state.second.
        ms_cmd(app)->sub_state = 1;
        return;
    }
    DbPoint p1{}, p2{};
    std::int32_t d = chk_shape_distance(app, &s1, &s2, &p1, &p2);
    // A negative result is shown as 0, so -20 takes the same path as touching shapes and no points
    // are shown.
    if (d < 0)
        d = 0;
    chk_measure_show_objects(app, d, p1, p2);
}

}  // namespace

int chk_measure_objects(AppState* app, int x, int y, int event)
{
    CommandState* c = ms_cmd(app);
    switch (event) {
    case 0:
        c->sub_state = 0;
        c->done = 0;
        ms_state.first = ms_state.second = nullptr;
        ms_state.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        if (ms_state.filter)
            edit_filter_free(app, ms_state.filter);
        ms_state.filter = edit_filter_new(app);
        if (ms_state.filter) {
            chk_measure_filter_setup(app, ms_state.filter);
            edit_filter_range_reset(ms_state.filter);
        }
        break;
    case 1:
        // The count stops at 2, so a third click replaces the second object and keeps the first.
        if (c->sub_state < 2)
            ++c->sub_state;
        if (c->sub_state == 1) {
            c->p1x = x;
            c->p1y = y;
            // The list is emptied before the pick, so its first entry afterwards is the new
            // object.
            ms_selection_empty(app);
            if (!ms_pick(app, x, y)) {
                c->sub_state = 0;
                break;
            }
            draw_ref_list(app, ms_selection(app), 4);
            ms_state.first = static_cast<ItemRef*>(ms_selection(app)->first);
        } else {
            c->p2x = x;
            c->p2y = y;
            // The old second reference must leave the list before the pick, because ms_after_first
            // takes whatever follows the first.
            if (ms_state.second) {
                draw_ref(app, ms_state.second, 0);
                ref_unhighlight(ms_state.second);
                ref_release(ref_list_remove(ms_selection(app), ms_state.second));
                ms_state.second = nullptr;
            }
            int picked = 0;
            ms_state.second = ms_pick_second(app, x, y, &picked);
            if (!ms_state.second) {
                ms_clear_from(app, kMsLabel, kMsValue);
                ms_feedback_off(app);
                // A click on empty space goes back to 1. A pick that yields no second object stays
                // at 2; in both cases the next click looks for the second object again.
                if (!picked)
                    c->sub_state = 1;
                break;
            }
            draw_ref(app, ms_state.second, 4);
            ms_measure_pair(app);
        }
        break;
    case 3:
        ms_feedback_off(app);
        ms_selection_empty(app);
        ms_objects_end(app);
        break;
    case 4:
        if (c->sub_state == 0) {
            ms_objects_end(app);
        } else {
            // Unlike Point-Point, one step back drops both objects at once.
            ms_selection_empty(app);
            ms_feedback_off(app);
            c->sub_state = 0;
            ms_clear_from(app, kMsLabel, kMsValue);
        }
        break;
    case 6:
        if (ms_state.filter) {
            chk_measure_filter_setup(app, ms_state.filter);
            edit_filter_range_reset(ms_state.filter);
        }
        break;
    default:
        break;
    }
    ui_feedback_redraw(app);
    ms_status(app, event, "MEASURE: Select first object...", "MEASURE: Select second object...");
    return 1;
}

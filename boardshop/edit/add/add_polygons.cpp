// The Add commands that make or change polygon Items: Add Polygon draws a
// filled outline point by point; Add Polygon Void cuts a void, drawn point
// by point or as a circle, into a picked raster polygon (fill class 0),
// after a trial of the void on the polygon's void list; the filled ellipse
// drops an elliptic polygon at each click.
#include "edit/add/add_common.h"

#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr int kPolyModeNormal = 0, kPolyModeHighlight = 4, kPolyModeErase = 6;
// codes of the void checks, numbers of their messages (module 149)
constexpr int kPolyCodeInvalid = 5;  // the void outline crosses itself
constexpr int kPolyCodeNoVoids = 1;  // not a polygon, or its fill keeps no voids

// Add Polygon: the widths it set to 0, given back at its end.
std::int32_t g_poly_saved_width = 0;
// Kept apart from the plain width because the Symbol editor zeroes the width in attr_ex while the
// others zero the one in attr.
std::int32_t g_poly_saved_ex_width = 0;

// The void commands: their pick filter, the attributes they changed and
// their points while suspended.
struct PolyVoidState {
    // Owned by the void commands: made in void_start, freed in void_end, and null in the Cap
    // editor, where picking runs without a filter.
    SelectionFilter* filter;
    std::int32_t saved_width, saved_dcode;
    // The points are saved at suspend and put back at resume, because another command may use the
    // same CommandState fields in between.
    std::int32_t p1x, p1y, p2x, p2y;
};
PolyVoidState g_poly_void{};

// The filled ellipse's settings (database units, whole degrees).
struct PolyEllipse {
    std::int32_t x_size, y_size;
    int step;
    // Set only by set_filled_ellipse_size with accepted values; while it is 0 a click drops
    // nothing.
    int enabled;
};
PolyEllipse g_poly_ellipse{};

void poly_redraw(AppState* app, Item* polygon, int mode)
{
    if (polygon && !app->settings->graphics_off)
        draw_item(app, polygon, mode);
}

// ---- Add Polygon ------------------------------------------------------------------------------

void gr_poly_zero_width(AppState* app)
{
    // gr_poly_restore_width must make the same choice of record, or one width would stay 0 and the
    // other be overwritten.
    if (app->current_editor == kEditorSymbol && app->attr_ex)
        app->attr_ex->width = 0;
    else
        app->attr->width = 0;
}

void gr_poly_restore_width(AppState* app)
{
    if (app->current_editor == kEditorSymbol && app->attr_ex)
        app->attr_ex->width = g_poly_saved_ex_width;
    else
        app->attr->width = g_poly_saved_width;
}

// The outline closed and made a polygon Item of the editor's list in one
// undo step: in the Symbol editor with the layer-type attributes and
// aperture 0, flags 1, width 0; elsewhere by make(items, index). Nothing
// for an outline that does not close; the outline is taken either way.
template <class Make>
Item* poly_make(AppState* app, ListHead* outline, Make make)
{
    int index = 0;
    ListHead* items = add_items(app, &index);
    // Up to this point the outline still belongs to this function, so a missing item list or an
    // outline that does not close frees it here. After this test it passes to the add call or to
    // make.
    if (!items || !poly_close_vertices(outline)) {
        vtx_list_free(outline, 1);
        return nullptr;
    }
    undo_begin_step(app);
    if (app->current_editor == kEditorSymbol && app->attr_ex) {
        // The change is made on a copy, so the command's own ex attributes keep their dcode and
        // flags.
        DrawAttrEx ex = *app->attr_ex;
        ex.dcode = 0;
        ex.flags = 1;
        ex.width = 0;
        return itm_add_poly_ex(app, items, outline, 1, 0, &ex);
    }
    return make(items, index);
}

// The outline closed and made into a polygon Item; an outline that does not
// close, crosses itself or encloses nothing makes nothing.
void gr_poly_complete(AppState* app)
{
    add_feedback_none(app);
    // Taking the list empties the pending item first, so whatever becomes of the outline, the next
    // polygon starts without old points. After one click there is no list yet and nothing is made.
    ListHead* outline = add_work_take(app);
    if (!outline)
        return;
    Item* made = poly_make(app, outline, [&](ListHead* items, int index) -> Item* {
        // The old tail is remembered because success of the call alone does not prove that an item
        // was added; only a changed tail does. An empty list counts as having no tail.
        Item* before = itm_first(items) ? static_cast<Item*>(items->last) : nullptr;
        // Flag 1 is added to the current flags, so 0x80 becomes 0x81; dcode -1 and width 0 make
        // the polygon independent of the active aperture.
        const DrawAttr attr{app->attr->layer, -1, app->attr->flags | 1, 0};
        if (poly_add_checked(app, items, outline, &attr, 1, index) && items->last != before)
            return static_cast<Item*>(items->last);
        return nullptr;
    });
    if (made)
        add_item_made(app, made);
}

void gr_poly_point(AppState* app, std::int32_t x, std::int32_t y) { add_outline_point(app, x, y); }

void gr_poly_end(AppState* app)
{
    gr_poly_restore_width(app);
    add_end_command(app);
}

// ---- the void commands -------------------------------------------------------------------------

// The polygon the void goes into: the first entry of the selection.
Item* void_polygon(AppState* app)
{
    ItemRef* first = app->selection ? static_cast<ItemRef*>(app->selection->first) : nullptr;
    return ref_item(first);
}

void void_filter_layers(AppState* app)
{
    if (!g_poly_void.filter)
        return;
    // The layers are reset before those of the display are added, so layers switched off since the
    // last call no longer take part in the pick.
    edit_filter_reset_layers(app, g_poly_void.filter, 0);
    edit_filter_layers_from_display(app, g_poly_void.filter);
}

void void_start(AppState* app)
{
    CommandState* c = app->command;
    c->sub_state = 0;
    c->done = 0;
    add_start_layer_check(app);
    add_toolbar_for_command(app);
    // A filter left from an earlier start is freed before the pointer is cleared, so starting
    // again does not leak it.
    if (g_poly_void.filter)
        edit_filter_free(app, g_poly_void.filter);
    g_poly_void.filter = nullptr;
    if (app->current_editor != kEditorCap) {
        SelectionFilter* f = edit_filter_new(app);
        edit_filter_set_all_kinds(app, f, 0);
        edit_filter_set_kind(app, f, 11, 1);
        edit_filter_set_kind(app, f, 35, 1);
        for (int kind : {1, 3, 4, 5, 6, 17})
            edit_filter_set_kind(app, f, kind, 0);
        g_poly_void.filter = f;
        void_filter_layers(app);
    }
    edit_sel_clear(app, 1);
    // Width and dcode are saved before they are changed; void_end puts them back. In between, the
    // shell of the work list and the drawn segments use width 0 and dcode -1.
    g_poly_void.saved_width = app->attr->width;
    g_poly_void.saved_dcode = app->attr->dcode;
    app->attr->width = 0;
    app->attr->dcode = -1;
    add_feedback_none(app);
}

void void_end(AppState* app)
{
    add_work_drop(app);
    // The polygon is redrawn before the selection is cleared, because void_polygon finds it
    // through the selection.
    poly_redraw(app, void_polygon(app), kPolyModeNormal);
    edit_sel_clear(app, 1);
    if (g_poly_void.filter)
        edit_filter_free(app, g_poly_void.filter);
    g_poly_void.filter = nullptr;
    app->attr->width = g_poly_void.saved_width;
    app->attr->dcode = g_poly_void.saved_dcode;
    cmd_step_undo_off(app);
    add_end_command(app);
}

// Picking the polygon (sub-state 0): `next` is the sub-state of a raster
// polygon picked.
void void_pick(AppState* app, std::int32_t x, std::int32_t y, int next)
{
    if (!edit_pick_toggle(app, x, y, g_poly_void.filter, 1))
        return;
    Item* polygon = void_polygon(app);
    int fill_class = -1;
    // An item without a fill class is dropped silently, while a polygon of another class gets a
    // message below. Both clear the selection, so the next click picks afresh.
    if (!polygon || poly_fill_class(polygon, &fill_class) != 0) {
        edit_sel_clear(app, 1);
        return;
    }
    if (fill_class == 0) {
        poly_redraw(app, polygon, kPolyModeHighlight);
        // The caller passes 1 for the line form and 3 for the circle form. The polygon stays
        // selected, since the later steps fetch it from there.
        app->command->sub_state = next;
        return;
    }
    if (!add_macro_playing(app))
        ui_message_box(app, "Can only add void to a raster polygon.", "Invalid Polygon");
    edit_sel_clear(app, 1);
}

// The void outline tried on the polygon's void list: 0 for a good void,
// else the numbered message that says why not.
int void_trial(AppState* app, Item* polygon, ListHead* outline)
{
    int fill_class = -1;
    ListHead* voids = itm_poly_voids(polygon);
    if (poly_fill_class(polygon, &fill_class) != 0 || fill_class != 0 || !voids)
        return kPolyCodeNoVoids;
    DrawAttr attr{};
    itm_get_attr(polygon, &attr);
    Item* before = static_cast<Item*>(voids->last);
    // The check works on a copy, so the work list survives a refusal. An unchanged tail means no
    // void was added, even if the call reported success.
    if (!poly_add_checked(app, voids, poly_plain_copy(outline), &attr, -1, 0) || voids->last == before) {
        const DbPoint at = vtx_location(vtx_first(outline));
        // The first vertex is stored as the place of the crossing.
        app->session->cross_x = at.x;
        app->session->cross_y = at.y;
        return kPolyCodeInvalid;
    }
    Item* trial = static_cast<Item*>(voids->last);
    int code = poly_check(app, polygon);
    Item *prev = nullptr, *next = nullptr;
    // The trial must be out of the list before it is freed, or the polygon would keep a link to a
    // freed item.
    itm_list_unlink(voids, trial, &prev, &next);
    itm_free(trial);
    // A negative result of the check counts as good and is returned as 0; positive codes go on to
    // the message.
    return code < 0 ? 0 : code;
}

// The work list added as a void of the picked polygon, or refused with the
// message of its trial; the outline is gone either way.
void void_add(AppState* app)
{
    Item* polygon = void_polygon(app);
    ListHead* outline = add_work(app);
    // Returning here leaves the work list in place, which is why both callers drop it after this
    // call.
    if (!outline || !polygon || itm_kind(polygon) != kItemPoly)
        return;
    ui_cursor_wait();
    const DbPoint first = vtx_location(vtx_first(outline));
    const DbPoint last = vtx_location(vtx_last(outline));
    // The outline is closed by repeating the first point, but only when the user has not already
    // ended on it; a doubled end vertex would upset the count below.
    if (first.x != last.x || first.y != last.y)
        vtx_append(outline, first.x, first.y, 0);
    // The trial adds and removes an item that must not show up in undo, so recording is off around
    // it.
    undo_push_recording(0);
    // A closed triangle has 4 vertices. Two clicks A and B close to A, B, A, which is 3, so the
    // trial is skipped and the outline counts as invalid.
    const int code = vtx_count(outline) < 4 ? kPolyCodeInvalid : void_trial(app, polygon, outline);
    undo_pop_recording();
    ui_cursor_arrow();
    if (code != 0) {
        // With fewer than 4 vertices void_trial has not run, so the crossing position is set here
        // before the message is shown.
        if (code == kPolyCodeInvalid && vtx_count(outline) < 4) {
            app->session->cross_x = first.x;
            app->session->cross_y = first.y;
        }
        if (!add_macro_playing(app))
            poly_check_message(app, code);
        const DrawAttr d = *app->attr;
        // The segments were drawn one by one while the points were entered and are erased the same
        // way, pair by pair up to the last vertex, including the closing one.
        for (VertexNode* v = vtx_first(outline); v && vtx_next(v); v = vtx_next(v)) {
            const DbPoint a = vtx_location(v), b = vtx_location(vtx_next(v));
            add_draw_segment(app, &d, a.x, a.y, b.x, b.y, kPolyModeErase);
        }
        add_work_drop(app);
        return;
    }
    // The polygon is erased in its old form and drawn again highlighted at the end, so the new
    // opening becomes visible.
    poly_redraw(app, polygon, kPolyModeErase);
    undo_begin_step(app);
    DrawAttr attr{};
    itm_get_attr(polygon, &attr);
    ListHead* voids = itm_poly_voids(polygon);
    // The former tail goes into the undo record as the predecessor of the new void.
    Item* before = static_cast<Item*>(voids->last);
    // Recording is off while the void is made, because the creation is recorded explicitly below
    // as a void of this polygon; otherwise it could be recorded twice.
    undo_push_recording(0);
    // add_work_take empties the pending item as it hands over the list, so the drop the callers do
    // afterwards finds nothing to free.
    Item* made = poly_add_from_vertices(app, voids, add_work_take(app), &attr, -1, 0);
    undo_pop_recording();
    if (made) {
        undo_record(app, kUndoCreated, kUndoVoid, polygon, voids, made, before);
        app_mark_modified(app);
        sel_void_merge(app, add_items(app, nullptr), polygon, made);
    }
    poly_redraw(app, polygon, kPolyModeHighlight);
}

void void_back_to_pick(AppState* app)
{
    add_feedback_none(app);
    // Same order as at the end of the command: redraw first, then clear the selection the polygon
    // is found through.
    poly_redraw(app, void_polygon(app), kPolyModeNormal);
    edit_sel_clear(app, 1);
    app->command->sub_state = 0;
}

void void_suspend(AppState* app)
{
    const CommandState* c = app->command;
    g_poly_void.p1x = c->p1x;
    g_poly_void.p1y = c->p1y;
    g_poly_void.p2x = c->p2x;
    g_poly_void.p2y = c->p2y;
    add_feedback_none(app);
    // The work list is not saved here; it stays in the pending item, and void_resume reads it from
    // there.
    cmd_step_undo_off(app);
}

void void_resume(AppState* app, bool circle)
{
    CommandState* c = app->command;
    c->p1x = g_poly_void.p1x;
    c->p1y = g_poly_void.p1y;
    c->p2x = g_poly_void.p2x;
    c->p2y = g_poly_void.p2y;
    void_filter_layers(app);
    // Only a form that was waiting for a next point gets feedback back: sub-state 2 for lines, 4
    // for the circle. While picking, or before the first point, there is nothing to restore.
    if (!circle && c->sub_state == 2) {
        ListHead* work = add_work(app);
        if (work && vtx_count(work) >= 2)
            add_feedback(app, kFeedbackOutline, c->p1x, c->p1y, c->p2x, c->p2y);
        else
            add_feedback(app, kFeedbackLine, c->p1x, c->p1y);
        cmd_step_undo_on(app);
    } else if (circle && c->sub_state == 4) {
        add_feedback(app, kFeedbackCircle, c->p1x, c->p1y);
    }
}

void void_line_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (c->sub_state == 1) {
        // p1 is the fixed first point and p2 the latest one; void_resume needs both to rebuild the
        // outline feedback.
        c->p2x = x;
        c->p2y = y;
        add_first_point(app, x, y, kFeedbackLine, 2);
        cmd_step_undo_on(app);
        return;
    }
    ListHead* work = add_work(app);
    if (!work)
        work = add_work_begin(app, c->p1x, c->p1y);
    if (!work)
        return;
    const DbPoint last = vtx_location(vtx_last(work));
    // A second click on the same spot adds no vertex, so the outline gets no segment of length
    // zero.
    if (last.x != x || last.y != y) {
        vtx_append(work, x, y, 0);
        const DrawAttr d = *app->attr;
        add_draw_segment(app, &d, last.x, last.y, x, y, kPolyModeNormal);
    }
    c->p2x = x;
    c->p2y = y;
    add_feedback(app, kFeedbackOutline, c->p1x, c->p1y, x, y);
}

void void_circle_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (c->sub_state == 3) {
        add_first_point(app, x, y, kFeedbackCircle, 4);
        return;
    }
    // Start and end are the same clicked point and p1 is the centre, so the arc is the full circle
    // through the click, split by the configured sector angle.
    ListHead* ring = sel_arc_to_points(x, y, x, y, c->p1x, c->p1y, app->settings->output.void_sect_angle, 0, nullptr, 0);
    // The ring is put in as the work list so that void_add handles it just like a drawn outline.
    // If the shell cannot be made, add_work_set has freed the ring.
    if (ring && add_work_set(app, ring)) {
        void_add(app);
        add_work_drop(app);
        app_mark_modified(app);
    }
    add_feedback_none(app);
    // The polygon stays picked and the command waits for the next centre, so several circles can
    // be cut in a row.
    c->sub_state = 3;
}

// Event 7 of the line form: the last point back; without an outline back
// to the picked polygon; in sub-state 1 the pick itself.
void void_take_back(AppState* app)
{
    CommandState* c = app->command;
    if (c->sub_state == 2 && add_work(app)) {
        const DrawAttr d = *app->attr;
        // add_take_back_point moves p1 to the new end, while the void commands keep the first
        // point there. With A, B, C entered it leaves p1 at B; the lines below set p1 back to A
        // and p2 to B.
        add_take_back_point(app, &d, 1);
        if (ListHead* work = add_work(app)) {
            const DbPoint first = vtx_location(vtx_first(work)), last = vtx_location(vtx_last(work));
            c->p1x = first.x;
            c->p1y = first.y;
            c->p2x = last.x;
            c->p2y = last.y;
        }
    } else if (c->sub_state == 2) {
        add_feedback_none(app);
        cmd_step_undo_off(app);
        c->sub_state = 1;
    } else if (c->sub_state == 1) {
        add_work_drop(app);
        void_back_to_pick(app);
    }
}

void void_line_prompt(AppState* app, int sub)
{
    ui_status_message(app, sub == 0   ? "POLYGON VOID: Pick polygon:"
                           : sub == 1 ? "POLYGON VOID: Enter first point..."
                                      : "POLYGON VOID: Enter next point...");
}

void void_circle_prompt(AppState* app, int sub)
{
    ui_status_message(app, sub == 0   ? "POLYGON CIRCULAR VOID: Pick polygon:"
                           : sub == 3 ? "POLYGON CIRCULAR VOID: Enter center point..."
                                      : "POLYGON CIRCULAR VOID: Enter point on circle...");
}

// ---- the filled ellipse ----------------------------------------------------------------------------

// The ellipse's outline about (0, 0), by the settings' size and step.
ListHead* ellipse_outline()
{
    const PolyEllipse& e = g_poly_ellipse;
    return sel_ellipse_to_points(e.x_size, e.y_size, double(e.step));
}

void ellipse_drop(AppState* app, std::int32_t x, std::int32_t y)
{
    ListHead* outline = ellipse_outline();
    if (!outline)
        return;
    // The outline is computed around the origin and then shifted, so the click becomes the centre
    // of the ellipse.
    for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v))
        vtx_move_by(v, x, y);
    Item* made = poly_make(app, outline, [&](ListHead* items, int index) -> Item* {
        // aperture index 0 and flags 1, as the ellipse's polygons are stored
        const DrawAttr attr{app->attr->layer, 0, 1, 0};
        // The polygon is stored with orientation 1: any other nonzero value is reversed. For 0
        // nothing is made, and the outline is freed here because poly_make no longer does so at
        // this point.
        const int orientation = poly_orientation(outline);
        if (orientation == 0) {
            vtx_list_free(outline, 1);
            return nullptr;
        }
        if (orientation != 1)
            vtx_list_reverse(outline);
        return itm_add_poly(app, items, outline, &attr, 1, 0, nullptr, index);
    });
    if (made)
        add_item_made(app, made);
}

// Both void commands: by line (sub-states 0, 1, 2) and by circle (0, 3, 4).
int void_event(AppState* app, int x, int y, int event, bool circle)
{
    CommandState* c = app->command;
    // The sub-state of a picked polygon is 1 or 3, and the one after it, 2 or 4, waits for further
    // points. The Back event relies on this pairing.
    const int picked = circle ? 3 : 1;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart: void_start(app); break;
            case kEventPoint:
                if (!add_point_allowed(app))
                    break;
                // Sub-state 0 is the pick in both forms, so it is tested before the form is looked
                // at.
                if (c->sub_state == 0)
                    void_pick(app, x, y, picked);
                else if (circle)
                    void_circle_point(app, x, y);
                else
                    void_line_point(app, x, y);
                break;
            case kEventEnd: void_end(app); break;
            case kEventBack:
                // Back goes up one level at a time. From a started line outline it closes and adds
                // the void, from a started circle it only gives up the centre; both keep the
                // polygon. From a picked polygon it returns to the pick, and from the pick it ends
                // the command.
                if (c->sub_state == picked + 1) {
                    if (!circle) {
                        void_add(app);
                        // void_add may return early without taking the list, so what is left of it
                        // is dropped before the next outline starts.
                        add_work_drop(app);
                        cmd_step_undo_off(app);
                    }
                    add_feedback_none(app);
                    c->sub_state = picked;
                } else if (c->sub_state == picked) {
                    void_back_to_pick(app);
                } else {
                    void_end(app);
                }
                break;
            case kEventSuspend: void_suspend(app); break;
            case kEventResume: void_resume(app, circle); break;
            case kEventUndoStep:
                if (!circle)
                    void_take_back(app);
                break;
            default: break;
            }
        },
        [&](int sub) {
            if (circle)
                void_circle_prompt(app, sub);
            else
                void_line_prompt(app, sub);
        });
}

}  // namespace

// ---- handlers -------------------------------------------------------------------------------------

int add_gr_poly_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                c->sub_state = 0;
                c->done = 0;
                // Both widths are saved before either is zeroed, so the restore has the right
                // value whichever record the editor uses.
                g_poly_saved_width = app->attr->width;
                g_poly_saved_ex_width = app->attr_ex ? app->attr_ex->width : 0;
                gr_poly_zero_width(app);
                add_toolbar_for_command(app);
                add_feedback_none(app);
                break;
            case kEventPoint: gr_poly_point(app, x, y); break;
            case kEventEnd:
                // Ending the command still makes a polygon of the points entered so far, before
                // the widths are put back.
                gr_poly_complete(app);
                gr_poly_end(app);
                break;
            case kEventBack:
                // With an outline begun, Back finishes that polygon and waits for a new first
                // point with the width still 0; a second Back then ends the command.
                if (c->sub_state == 1) {
                    gr_poly_complete(app);
                    c->sub_state = 0;
                } else {
                    gr_poly_end(app);
                }
                break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume: {
                // The width is zeroed again because it may have been set while the command was
                // suspended. The saved values stay those of the start.
                gr_poly_zero_width(app);
                add_outline_band_again(app);
                break;
            }
            default: break;
            }
        },
        [&](int sub) { add_show_prompt(app, add_prompt_join("POLYGON", ": Enter", sub == 0 ? " first" : " next", " point")); });
}

int add_polyvoid_cmd(AppState* app, int x, int y, int event)
{
    return void_event(app, x, y, event, false);
}

int add_polyvoid_cir_cmd(AppState* app, int x, int y, int event)
{
    return void_event(app, x, y, event, true);
}

int add_filled_ellipse_cmd(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart: c->done = 0; break;
    case kEventPoint:
        if (g_poly_ellipse.enabled)
            ellipse_drop(app, x, y);
        break;
    case kEventEnd:
    case kEventBack: c->done = 1; break;
    default: break;
    }
    return 1;
}

int set_filled_ellipse_size(std::int32_t x_size, std::int32_t y_size, int step)
{
    // The step may run either way but not be 0: 90 and -90 are accepted, 0 and 91 are not.
    const bool step_ok = (step >= 1 && step <= 90) || (step >= -90 && step <= -1);
    if (x_size > 0 && y_size > 0 && step_ok) {
        g_poly_ellipse = PolyEllipse{x_size, y_size, step, 1};
        return 1;
    }
    // Refused values clear the earlier settings as well, so after a failed call the command drops
    // nothing until valid ones are set.
    g_poly_ellipse = PolyEllipse{};
    return 0;
}

// The select-and-modify frame of move, copy, delete, rotate, mirror and the
// vertex commands: the command handler, the sub-state machine over the
// command events, picking into the selection, prompts, rubber-band feedback,
// toolbar and confirmations. The edit engine does the changes.
#include <cmath>
#include <cstdio>

#include "aperture/aperture.h"
#include "design/design.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

// Bits of the session's select_mode byte. They combine, so window mode with crossing on is 0x80 |
// 0x20 = 0xA0. mfr_resume also tests bit 0x02, which asks for the previous selection.
constexpr std::uint8_t kMfrOutside = 0x10, kMfrCross = 0x20, kMfrMultiple = 0x40, kMfrWindow = 0x80;

// The running frame: one at a time, program-wide.
struct ModFrame {
    SelectionFilter* select = nullptr;  // the pair installed while edit_modify runs
    SelectionFilter* snap = nullptr;
    SelectionFilter* own_select = nullptr;  // the pair edit_modify_command made
    SelectionFilter* own_snap = nullptr;
    int saved_snap = 0;                 // the editor's object snap at the start
    // The last pick or the first window corner, in the coordinates that came with the click. Later
    // clicks in sub-states 4 to 7 change only the command's p1, so mfr_end can compare the two.
    std::int32_t first_x = 0, first_y = 0;
    bool preselected = false;           // the selection held objects when the pick began
    bool at_suspend = false;            // the selection held objects at the last suspend
    // The mode bits as start or the last resume saw them. mfr_resume moves the sub-state only when
    // one of them differs, so a resume without a mode change keeps the step the user was in.
    bool window_bit = false, multiple_bit = false;
};
// State that outlives a single event. edit_modify is entered anew for each event, so whatever must
// last from click to click sits here, in the session or in the CommandState.
ModFrame g_mfr;

CommandState* mfr_cmd(AppState* app) { return app->command; }
std::uint8_t& mfr_mode(AppState* app) { return app->session->select_mode; }
// A missing selection list counts as empty, so callers can test this before they touch
// app->selection->first.
bool mfr_empty(AppState* app) { return !app->selection || !app->selection->first; }
// The previous selection is kept per editor, so switching editors does not mix references from
// different ones.
ListHead* mfr_previous(AppState* app) { return app->session->selections[app->current_editor]; }
// Mode 6 paints the selection in the background colour, 0 draws it normal and 4 highlights it. A
// change to the objects is therefore bracketed: 6 before it, 4 or 0 after it.
void mfr_draw(AppState* app, int mode) { draw_ref_list(app, app->selection, mode); }
bool mfr_transparent(AppState* app) { return app->settings->transparent != 0; }
bool mfr_snap_on(AppState* app) { return app_snap_object_on(app) != 0; }

// commands whose picks take the joined line ends along
bool mfr_follows(int id) { return id == 302 || (id >= 307 && id <= 309); }

// Sets the reference point of the transform. A move takes its offset as destination minus this
// point, and rotation and mirroring set it to the clicked point before they apply.
void mfr_base(AppState* app, std::int32_t x, std::int32_t y)
{
    app->session->edit_transform.cx = x;
    app->session->edit_transform.cy = y;
}

// The offset is meant for one application only. Callers set it back to zero afterwards, or before
// a rotation or mirror, so that a stale move is not added.
void mfr_offset(AppState* app, std::int32_t dx, std::int32_t dy)
{
    app->session->edit_transform.dx = dx;
    app->session->edit_transform.dy = dy;
}

void mfr_restart_pick(SelectionFilter* filter)
{
    // The filter may be null: the installed pair is null until edit_modify is given one.
    if (filter)
        edit_filter_range_reset(filter);
}

// current := (x, y), the previous point kept
void mfr_step_point(CommandState* c, std::int32_t x, std::int32_t y)
{
    // p2 must be taken from p1 before p1 is overwritten, otherwise both would hold the new point.
    c->p2x = c->p1x;
    c->p2y = c->p1y;
    c->p1x = x;
    c->p1y = y;
}

// the selection given up: saved as the previous one and emptied (unmarked)
void mfr_drop_selection(AppState* app, int operation)
{
    // An empty selection is not saved, so giving up nothing leaves the earlier previous selection
    // available for recall.
    if (!mfr_empty(app))
        edit_sel_save_previous(operation, app->selection, mfr_previous(app));
    edit_sel_clear(app, 1);
}

// after a deletion: the selection emptied without unmarking and the previous one forgotten
void mfr_after_delete(AppState* app)
{
    // The marks are left alone here because the marked objects have just been deleted.
    // mfr_drop_selection passes 1 instead, as its objects live on.
    edit_sel_clear(app, 0);
    mfr_restart_pick(g_mfr.select);
    // References in the previous selection may point at what was just deleted, so the list is
    // emptied and a later recall on resume cannot bring them back.
    ref_release_list(mfr_previous(app));
    app_mark_modified(app);
}

// The selection given up once it has been drawn highlighted. With
// transparency off it is drawn over in the background colour and then
// normal; with transparency on the layers beneath it were merged into the
// highlight's pixels, which only a redraw of the view gives back. An added
// vertex is committed first (`commit`) or the selection drawn normal once
// more (`redraw_normal`).
void mfr_release_drawn(AppState* app, int operation, bool commit = false, bool redraw_normal = false)
{
    // Noted before the selection is emptied below, since afterwards there is no way to tell
    // whether anything had been drawn.
    const bool drawn = !mfr_empty(app);
    if (!mfr_transparent(app)) {
        mfr_draw(app, 6);
        mfr_draw(app, 0);
    }
    // The commit works on the current selection, so it has to come before the drop. When both
    // flags are set, the commit wins.
    if (commit)
        sel_apply_current(app, 0, 10);
    else if (redraw_normal)
        mfr_draw(app, 0);
    mfr_drop_selection(app, operation);
    // Does nothing with transparency off, where the two draws above have already restored the
    // picture.
    if (drawn)
        edit_modify_redraw_transparent(app);
}

void mfr_drag_box(AppState* app, bool on)
{
    if (on)
        ui_drag_begin(app);
    else
        ui_drag_end(app);
}

bool mfr_right_angle(double angle)
{
    // Both signs of each quarter turn are listed, with 0.001 degrees of slack: 89.9995 passes as
    // 90, while 45 fails. Larger angles such as 450 match nothing, so the caller wraps the angle
    // first.
    static const double kRight[] = {0, 360, 90, -270, 180, -180, 270, -90};
    for (double r : kRight)
        if (std::fabs(angle - r) < 0.001)
            return true;
    return false;
}

// The single-pick delete: merged designs first ask, then the engine deletes.
void mfr_delete_now(AppState* app)
{
    CommandState* c = mfr_cmd(app);
    // Read before the deletion, because the selection is empty by the time the footprints are
    // tidied at the end.
    const bool merged = edit_sel_has_merged_design(app) != 0;
    // A running macro is not stopped by a question; the deletion goes ahead as if it had been
    // confirmed.
    if (merged && !c->macro_running) {
        int answer = ui_message_box_style(
            app, "Deleting Merge-PCB will clear your undo buffer. \nDo you want to continue?", "Deletion warning",
            plat::MB_OKCANCEL);
        if (answer != plat::IDOK) {
            // Reports the refusal as message 10109 with operation 4 and answer 0, the same form
            // edit_confirm_delete posts. The selection is left as it was.
            cmd_macro_post(app, 10109, 4, 0, 0, 0, 0, nullptr);
            return;
        }
    }
    // Deleting a merged design clears the undo buffer, as the question warned. An ordinary
    // deletion pushes the current recording state instead. The single undo_pop_recording further
    // down closes either branch.
    if (merged)
        undo_suspend_and_clear(app);
    else
        undo_push_recording(undo_recording());
    sel_apply_current(app, 6, 4);
    // The voids are redrawn and the vias unmarked while the selection still lists them;
    // mfr_after_delete then empties it without unmarking.
    edit_sel_redraw_voids(app, app->selection, 0);
    edit_sel_unmark_vias(app);
    mfr_after_delete(app);
    undo_pop_recording();
    if (merged)
        dsn_delete_unused_footprints(app);
    // The cap editor is redrawn as a whole after a deletion.
    if (app->current_editor == kEditorCap)
        draw_cap_editor(app);
}

// A vertex or segment deleted at the pick.
void mfr_vertex_delete_now(AppState* app, int operation)
{
    if (operation == 12) {
        // Transparency is forced off while the segment is removed and redrawn. The push and pop
        // pair brings back the user's setting, so nothing between them may return early.
        view_transparency_push(app);
        app->settings->transparent = 0;
        sel_apply_current(app, 0, 12);
        view_transparency_pop(app);
    } else {
        sel_apply_current(app, 6, 11);
    }
    mfr_after_delete(app);
}

// copies placed at the destination: count sets, each one offset further
void mfr_copy_at(AppState* app, std::int32_t x, std::int32_t y)
{
    SessionState* ss = app->session;
    // The transform is put back at the end, so the base stays on the source point and every later
    // click is measured from there. With base (100, 100), a click at (150, 120) copies by (50,
    // 20), and a next one at (300, 100) by (200, 0). A move shifts its base instead.
    EditTransform saved = ss->edit_transform;
    const std::int32_t dx = x - saved.cx, dy = y - saved.cy;
    edit_sel_redraw_voids(app, app->selection, 6);
    // A count of zero or less still places one copy.
    const int count = ss->copies > 0 ? ss->copies : 1;
    // Collects references to the new copies so they alone can be drawn. Afterwards the references
    // are released first and then the list head; the copies themselves stay in the design.
    ListHead* made = lst_new_counted();
    sel_copy_repeat(app, made, dx, dy, count);
    view_transparency_push(app);
    app->settings->transparent = 0;
    draw_ref_list(app, made, 0);
    view_transparency_pop(app);
    edit_sel_redraw_voids(app, app->selection, 4);
    ref_release_list(made);
    lst_free_head(made);
    ss->edit_transform = saved;
    app_mark_modified(app);
}

void mfr_rotate_once(AppState* app)
{
    SessionState* ss = app->session;
    // The angle is set only for this one application and cleared after it, so that a later move
    // does not rotate as well. Each call turns the already rotated objects further: at 30 degrees,
    // three clicks give 90.
    ss->edit_transform.angle = ss->angles[0];
    mfr_draw(app, 6);
    mfr_offset(app, 0, 0);
    sel_apply_current(app, 4, 5);
    ss->edit_transform.angle = 0;
    app_mark_modified(app);
}

// Left button while picking (sub-states 0 and 1).
void mfr_pick(AppState* app, std::int32_t x, std::int32_t y, int operation)
{
    CommandState* c = mfr_cmd(app);
    SessionState* ss = app->session;
    ss->vertex_restart = 0;
    // Has to be read before the pick adds to the selection. It decides whether this click only
    // chooses an object, or chooses it and also serves as the source point. Multiple mode counts
    // as preselected even while the selection is empty.
    g_mfr.preselected = !mfr_empty(app) || c->sub_state == 1;
    ItemRef* last_before = app->selection ? static_cast<ItemRef*>(app->selection->last) : nullptr;
    c->p2x = c->p1x;
    c->p2y = c->p1y;
    c->p1x = g_mfr.first_x = x;
    c->p1y = g_mfr.first_y = y;
    // A miss changes neither selection nor sub-state, though the command's points have already
    // moved to the click.
    if (!edit_pick_toggle(app, x, y, g_mfr.select, 1))
        return;
    // Taken after the pick, because snapping may have moved the cursor onto the object. These
    // values, not the raw x and y, become the current point.
    const std::int32_t wx = ss->cursor_x, wy = ss->cursor_y;
    switch (operation) {
    case 10:
        // The picked line is erased and passed to the engine as operation 10, and sub-state 4 then
        // waits for the place of the new vertex.
        mfr_draw(app, 6);
        mfr_step_point(c, wx, wy);
        sel_apply_current(app, 4, 10);
        c->sub_state = 4;
        return;
    case 11:
    case 12:
        // A picked vertex or segment is deleted at once, with no question, and the sub-state
        // stays, so the next click can delete another.
        mfr_vertex_delete_now(app, operation);
        return;
    default:
        break;
    }
    // A second click on a selected object only flags its reference for dropping; the flagged ones
    // leave the list here.
    edit_sel_purge_dropped(app);
    ItemRef* first_new = last_before ? last_before->next : static_cast<ItemRef*>(app->selection->first);
    // the purge may have removed the old last reference: new ones are those not yet drawn
    bool step_image = false;
    for (ItemRef* r = first_new; r; r = r->next) {
        // Only a step image picked first and in single mode switches on the drag box for the move
        // or copy that follows.
        if (r == first_new && r->kind == 58 && c->sub_state == 0)
            step_image = true;
        // draw_ref_list follows the next links, so the reference is cut off into a list of one and
        // linked back afterwards. Without the cut, the rest of the selection would be drawn again
        // each time.
        ListHead one{r, r, 1};
        ItemRef* next = r->next;
        r->next = nullptr;
        draw_ref_list(app, &one, 4);
        r->next = next;
    }
    // Multiple mode goes on collecting, and a click that emptied the selection has nothing to act
    // on. In both cases the sub-state stays as it is.
    if (c->sub_state == 1 || mfr_empty(app))
        return;
    switch (operation) {
    case 2:
    case 3:
    case 9:
        mfr_step_point(c, wx, wy);
        mfr_base(app, c->p1x, c->p1y);
        if (operation == 3)
            ui_feedback_set(app, 10, nullptr, nullptr);
        // With a selection already there, the click merely added to it and a source point is still
        // needed, hence 4. Otherwise the click is the source point too, and 5 asks straight for
        // the destination.
        if (g_mfr.preselected) {
            c->sub_state = 4;
        } else {
            edit_sel_normalize(app->selection);
            c->sub_state = 5;
            mfr_drag_box(app, step_image);
        }
        return;
    case 5:
        c->sub_state = 4;
        return;
    case 4:
        // A group is confirmed first, and under a macro nothing is asked or deleted here. A single
        // fresh pick is deleted directly.
        if (g_mfr.preselected) {
            if (!c->macro_running)
                edit_confirm_delete(app, operation);
        } else {
            mfr_delete_now(app);
        }
        return;
    case 6:
    case 7:
        c->sub_state = 7;
        return;
    default:
        return;
    }
}

// Add vertex: the new vertex inserted after the selected one at (x, y).
void mfr_add_vertex(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = mfr_cmd(app);
    // Erased before the line changes shape. The refusals below draw it highlighted again, so the
    // screen matches the selection whichever way this ends.
    mfr_draw(app, 6);
    c->p1x = x;
    c->p1y = y;
    mfr_base(app, x, y);
    if (!edit_vertex_add_check(app)) {
        mfr_draw(app, 4);
        return;
    }
    auto* ref = static_cast<ItemRef*>(app->selection->first);
    int kind = 0;
    ListHead *layer = nullptr, *ring = nullptr;
    Item *item = nullptr, *hole = nullptr;
    VertexNode* vertex = nullptr;
    // Turns the selection's reference back into its layer, item, hole and vertex list. Without a
    // vertex there is no place to insert after, so the line is left unchanged.
    if (!edit_vertex_ref_decode(ref, &kind, &layer, &item, &hole, &ring, &vertex) || !vertex) {
        mfr_draw(app, 4);
        return;
    }
    VertexNode* after = vertex->next;
    // The top bit of the vertex type is the mark. It is cleared on both neighbours (0x81 becomes
    // 0x01) and set on the added vertex, so the mark moves over to the new one.
    vertex->type &= 0x7F;
    if (after)
        after->type &= 0x7F;
    VertexNode* added = vtx_insert_after(ring, vertex, x, y, 0);
    if (added)
        added->type |= 0x80;
    Box box = itm_box(item);
    itm_set_box(item, &box);
    // The reference now names the new vertex instead of the picked one, so the next click in
    // sub-state 5 moves that vertex. The kind must agree with its owner: 32 for a hole, 30 for a
    // polygon, 9 for the rest.
    ref->w3 = added;
    ref->kind = hole ? 32 : (item->kind & 0x3F) == kItemPoly ? 30 : 9;
    // A restart request ends this edit: the selection and the previous one are emptied and picking
    // begins again. Otherwise sub-state 5 lets the user go on moving the new vertex.
    if (app->session->vertex_restart) {
        c->sub_state = 0;
        mfr_draw(app, 0);
        edit_sel_clear(app, 1);
        mfr_restart_pick(g_mfr.select);
        ref_release_list(mfr_previous(app));
    } else {
        mfr_draw(app, 4);
        c->sub_state = 5;
    }
    app_mark_modified(app);
}

void mfr_left(AppState* app, std::int32_t x, std::int32_t y, int operation)
{
    CommandState* c = mfr_cmd(app);
    SessionState* ss = app->session;
    // The sub-states: 0 picks one object, 1 collects several, 2 and 3 take the two window corners,
    // 4 takes the source point, rotation point or new vertex, 5 takes destinations, 6 repeats a
    // rotation and 7 mirrors.
    switch (c->sub_state) {
    case 0:
    case 1:
        mfr_pick(app, x, y, operation);
        return;
    case 2:
        c->p2x = c->p1x;
        c->p2y = c->p1y;
        c->p1x = g_mfr.first_x = x;
        c->p1y = g_mfr.first_y = y;
        c->sub_state = 3;
        return;
    case 3: {
        Box box{};
        geo_box_from_corners(&box, g_mfr.first_x, g_mfr.first_y, x, y);
        // The window adds to the selection, and the step returns to the first corner, so several
        // windows can be gathered before the right button accepts them.
        edit_pick_window(app, &box, g_mfr.select, 1);
        if (!mfr_empty(app))
            mfr_draw(app, 4);
        c->sub_state = 2;
        return;
    }
    case 4:
        if (mfr_snap_on(app)) {
            mfr_restart_pick(g_mfr.snap);
            // Called with add 0, the pick leaves the selection alone. Its only use here is to move
            // the cursor onto an object, whose position then replaces the click.
            if (edit_pick_toggle(app, x, y, g_mfr.snap, 0)) {
                x = ss->cursor_x;
                y = ss->cursor_y;
            }
        }
        if (operation == 2 || operation == 3 || operation == 9) {
            edit_sel_normalize(app->selection);
            mfr_drag_box(app, operation != 9);
            mfr_step_point(c, x, y);
            mfr_base(app, x, y);
            if (operation == 3)
                ui_feedback_set(app, 10, nullptr, nullptr);
            c->sub_state = 5;
        } else if (operation == 5) {
            edit_sel_normalize(app->selection);
            // A refusal stays in sub-state 4, so the user can try another point. The check may
            // already have taken symbols out of the selection.
            if (edit_rotate_check(app)) {
                c->p1x = x;
                c->p1y = y;
                mfr_base(app, x, y);
                // The click that sets the rotation point also performs the first rotation;
                // sub-state 6 repeats it about the same point.
                mfr_rotate_once(app);
                c->sub_state = 6;
            }
        } else if (operation == 10) {
            mfr_add_vertex(app, x, y);
        }
        return;
    case 5: {
        // The destination comes from the session's cursor and not from the x and y of the event.
        std::int32_t wx = ss->cursor_x, wy = ss->cursor_y;
        if (mfr_snap_on(app)) {
            // A copy snaps through the snap filter like any pick, while moves go through
            // edit_pick_snap_other.
            if (operation == 3) {
                if (edit_pick_toggle(app, wx, wy, g_mfr.snap, 0)) {
                    wx = ss->cursor_x;
                    wy = ss->cursor_y;
                }
            } else if (edit_pick_snap_other(app, wx, wy)) {
                wx = ss->cursor_x;
                wy = ss->cursor_y;
            }
        }
        if (operation == 3) {
            // The sub-state stays at 5, so each further click places another set until the command
            // is ended or stepped back.
            mfr_copy_at(app, wx, wy);
            c->p1x = wx;
            c->p1y = wy;
            if (ui_drag_active(app))
                ui_drag_begin(app);
            return;
        }
        mfr_restart_pick(g_mfr.select);
        mfr_draw(app, 6);
        c->p1x = wx;
        c->p1y = wy;
        EditTransform& t = ss->edit_transform;
        // With the base at (10, 10) and a destination of (35, 10), the offset is (25, 0). The base
        // then becomes (35, 10), so a second click moves the objects on from where they now are.
        mfr_offset(app, wx - t.cx, wy - t.cy);
        sel_apply_current(app, 4, 2);  // a move of objects, of a vertex or of the new vertex
        mfr_offset(app, 0, 0);
        mfr_base(app, wx, wy);
        if (ui_drag_active(app))
            ui_drag_begin(app);
        // On a restart request, the references are dropped before picking resumes. The sub-state
        // goes back to the mode the pick began in: 1 if objects were held then, otherwise 0.
        if (ss->vertex_restart) {
            mfr_draw(app, 0);
            edit_sel_clear(app, 1);
            mfr_restart_pick(g_mfr.select);
            ref_release_list(mfr_previous(app));
            c->sub_state = g_mfr.preselected ? 1 : 0;
        }
        app_mark_modified(app);
        return;
    }
    case 6:
        // The check runs again on each click, since the angle may have been changed between two
        // rotations.
        if (edit_rotate_check(app))
            mfr_rotate_once(app);
        return;
    case 7: {
        if (edit_pick_toggle(app, x, y, g_mfr.snap, 0)) {
            x = ss->cursor_x;
            y = ss->cursor_y;
        }
        mfr_draw(app, 6);
        // The code is the other axis number: axis 1 gives 2 and axis 2 gives 1.
        const int code = 3 - ss->mirror_axis;
        ss->edit_transform.mirror = code;
        c->p1x = x;
        c->p1y = y;
        mfr_base(app, x, y);
        mfr_offset(app, 0, 0);
        // Operation 7 is carried out as 6 when the code is 1, that is, for axis 2. With axis 1 it
        // stays 7, and operation 6 is passed on unchanged.
        sel_apply_current(app, 4, operation == 7 && code == 1 ? 6 : operation);
        // Cleared like the angle in mfr_rotate_once, so that no later operation mirrors by
        // accident.
        ss->edit_transform.mirror = 0;
        app_mark_modified(app);
        return;
    }
    default:
        return;
    }
}

void mfr_end(AppState* app, int operation)
{
    CommandState* c = mfr_cmd(app);
    // an added vertex is committed before the selection goes
    if (operation == 10 && (g_mfr.first_x != c->p1x || g_mfr.first_y != c->p1y))
        mfr_release_drawn(app, operation, true);
    else if (operation == 10)
        mfr_release_drawn(app, operation, false, true);
    else
        mfr_release_drawn(app, operation);
    ui_feedback_set(app, 0, nullptr, nullptr);
    edit_xform_params_set(app, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The copy count goes back to one, so the next move or copy does not start with an old repeat
    // count.
    if (operation == 2 || operation == 3)
        app->session->copies = 1;
    // edit_modify_command checks this flag after each event and then tears the frame down.
    c->done = 1;
}

void mfr_right(AppState* app, int operation)
{
    CommandState* c = mfr_cmd(app);
    // Read up front, because the mirror branch switches group mode off before it returns.
    const bool window = (mfr_mode(app) & kMfrWindow) != 0;
    switch (c->sub_state) {
    case 0:
        // With nothing selected, the right button leaves the command. With a selection, it accepts
        // it for deletion and does nothing for the other operations.
        if (mfr_empty(app)) {
            c->done = 1;
            return;
        }
        if (operation == 4 && !c->macro_running)
            edit_confirm_delete(app, operation);
        return;
    case 1:
        // While collecting in multiple mode, the right button is ignored.
        return;
    case 2:
        if (mfr_empty(app)) {
            c->done = 1;
            return;
        }
        // In window mode, the right button means the selection is complete: it moves on to the
        // source point, the delete question or the mirror axis.
        if (operation == 2 || operation == 3 || operation == 5 || operation == 9) {
            c->sub_state = 4;
        } else if (operation == 4 || operation == 11) {
            if (!c->macro_running)
                edit_confirm_delete(app, operation);
        } else if (operation == 6 || operation == 7) {
            c->sub_state = 7;
            edit_group_mode_off(app);
        }
        return;
    case 3:
        // Gives up the first corner but keeps what earlier windows selected.
        c->sub_state = 2;
        return;
    default:
        // From sub-states 4 to 7, one right click goes back to picking with the selection
        // released. It takes a second one, with nothing selected, to leave the command.
        g_mfr.preselected = false;
        mfr_release_drawn(app, operation);
        c->sub_state = window ? 2 : 0;
        return;
    }
}

void mfr_resume(AppState* app, int operation)
{
    CommandState* c = mfr_cmd(app);
    // Recalls the previous selection and switches on group and multiple mode. This comes before
    // the bits are read below, so the comparison sees the modes as they are afterwards.
    if (mfr_mode(app) & 0x02) {
        edit_sel_add_previous(app, operation != 3 && operation != 4);
        edit_mode_group_on(app);
        edit_mode_multiple_on(app);
    }
    const bool window = (mfr_mode(app) & kMfrWindow) != 0;
    const bool multiple = (mfr_mode(app) & kMfrMultiple) != 0;
    if (window != g_mfr.window_bit || multiple != g_mfr.multiple_bit) {
        // Multiple alone collects in 1, and window with multiple waits for a corner in 2. With
        // neither, a move, copy or rotation that already has a selection goes on to its source
        // point, while delete and mirror return to picking.
        if (!window && multiple) {
            c->sub_state = 1;
            g_mfr.preselected = true;
        } else if (!window) {
            c->sub_state = mfr_empty(app) || operation == 4 || operation == 6 || operation == 7 ? 0 : 4;
        } else if (multiple) {
            c->sub_state = 2;
        }
        g_mfr.window_bit = window;
        g_mfr.multiple_bit = multiple;
    }
    // If the selection was emptied during the suspension, a move or copy has nothing left to
    // carry, so it goes back to the picking step of the current mode.
    if ((operation == 2 || operation == 3) && mfr_empty(app) && g_mfr.at_suspend)
        c->sub_state = window ? 2 : multiple ? 1 : 0;
    if (operation == 10 && mfr_empty(app))
        c->sub_state = 0;
    // The outside switch is turned off for the operations beyond 2 to 7, such as the vertex
    // commands.
    if (operation < 2 || operation > 7)
        edit_mode_inside(app, 0);
}

const char* mfr_operation_name(int operation)
{
    switch (operation) {
    case 2: return "MOVE";
    case 3: return "COPY";
    case 4: return "DELETE";
    case 5: return "ROTATE";
    case 6:
    case 7: return "MIRROR";
    case 9: return "MOVE VERTEX";
    case 10: return "ADD VERTEX";
    case 11: return "DELETE VERTEX";
    case 12: return "DELETE SEGMENT";
    // Null tells edit_modify_prompt to show the operation's number instead of a name.
    default: return nullptr;
    }
}

// the prompt of the tester editors' frames
const char* mfr_tester_prompt(int id, int sub_state)
{
    // Three of these commands place something, so their prompt changes in sub-state 5; the others
    // keep one prompt throughout.
    switch (id) {
    case 1153: return sub_state == 5 ? "Select Destination Point" : "Select Test Point...";
    case 1155: return "Select Test Point...";
    case 1154: return sub_state == 5 ? "Select Destination Point" : "Select Alignment Pin...";
    case 1156: return "Select Alignment Pin...";
    case 1130: return sub_state == 5 ? "Select Fixture Grid to Place..." : "Select Fixture Probe...";
    case 1128: return "Select Fixture Probe...";
    case 1129: return "Select Stiffener...";
    default: return "Select Item..";
    }
}

}  // namespace

// ---- picking ------------------------------------------------------------------------------

int edit_pick_snap_polyline(AppState* app, std::int32_t x, std::int32_t y, std::int32_t tolerance)
{
    // Snaps to the line still being drawn, and only if the pending item is a line. The mask strips
    // the top two bits of the kind before the comparison.
    Item* pending = app->session->pending_item;
    ListHead* vertices = pending && (pending->kind & 0x3F) == kItemLine ? itm_vertices(pending) : nullptr;
    if (!vertices)
        return 0;
    // The tolerance is the full width of the box: 10 at x = 100 searches from 95 to 105. Halving
    // is in integers, so a tolerance of 1 leaves just the point itself.
    const std::int32_t h = tolerance / 2;
    const Box box{x - h, y + h, x + h, y - h};
    const VertexNode* first = static_cast<const VertexNode*>(vertices->first);
    const VertexNode* prev = nullptr;
    // Handles both a null-ended list and a ring, stopping when the next vertex would be the first
    // again.
    for (const VertexNode* v = first; v; v = v->next == first ? nullptr : v->next) {
        // The vertex is tested before the segment leading to it, so near a corner the cursor lands
        // on the corner and not on a foot point beside it.
        if (v->x >= box.minx && v->x <= box.maxx && v->y >= box.miny && v->y <= box.maxy) {
            ui_cursor_move_world(app, v->x, v->y);
            return 1;
        }
        if (prev && geo_segment_meets_box(prev->x, prev->y, v->x, v->y, &box)) {
            DbPoint foot{};
            geo_point_segment_distance(x, y, prev->x, prev->y, v->x, v->y, 1, &foot);
            ui_cursor_move_world(app, foot.x, foot.y);
            return 1;
        }
        prev = v;
    }
    return 0;
}

int edit_pick_toggle(AppState* app, std::int32_t x, std::int32_t y, SelectionFilter* filter, int add)
{
    const bool snap = mfr_snap_on(app);
    // With object snap off, the tolerance is zero and the cursor is not moved, but picking still
    // works.
    const std::int32_t tolerance = snap ? app_snap_object_value(app) : 0;
    // Without a filter, the current one is used, with its layers taken from the display except in
    // the cap editor.
    if (!filter) {
        filter = edit_filter_current(app);
        if (app->current_editor != kEditorCap)
            edit_filter_layers_from_display(app, filter);
    }
    // The pending line wins over design objects. The call then reports a hit even though nothing
    // was added to the selection.
    if (snap && edit_pick_snap_polyline(app, x, y, tolerance))
        return 1;
    ItemRef* ref = pick_item_near(app, x, y, tolerance, filter);
    if (!ref)
        return 0;
    if (snap)
        pick_snap_cursor_to_ref(app, x, y, tolerance, ref);
    // A probe only: the reference is released, and the hit and the cursor move are all that remain
    // of it.
    if (!add) {
        ref_release(ref);
        return 1;
    }
    const int id = app->command->id;
    for (auto* old = static_cast<ItemRef*>(app->selection->first); old; old = old->next) {
        // The same object is recognised by its kind and all three words. It is flagged and not
        // unlinked, so the caller must run edit_sel_purge_dropped, as mfr_pick does. The fresh
        // duplicate reference is released.
        if (old->kind == ref->kind && old->w1 == ref->w1 && old->w2 == ref->w2 && old->w3 == ref->w3) {
            ref_release(ref);
            old->drop = 1;
            if (mfr_follows(id))
                edit_sel_follow_ends(app, app->selection, old, 0);
            return 1;
        }
    }
    // A refused reference still belongs to this function and must be released. The result stays 1,
    // because it reports that something was hit, not that it was added.
    if (!edit_sel_add(app, ref)) {
        ref_release(ref);
        return 1;
    }
    if (mfr_follows(id))
        edit_sel_follow_ends(app, app->selection, ref, 1);
    return 1;
}

int edit_pick_window(AppState* app, const Box* box, SelectionFilter* filter, int add)
{
    if (!filter) {
        filter = edit_filter_current(app);
        if (app->current_editor != kEditorCap)
            edit_filter_layers_from_display(app, filter);
    }
    const int id = app->command->id;
    // Passed on as the raw bit, so the value is 0x20 or 0 and not 1 or 0.
    const int crossing = mfr_mode(app) & kMfrCross;
    // Outside selection is honoured for these commands only; for the rest, the bit is ignored and
    // the window selects inside.
    const bool outside_cmd = id == 302 || id == 303 || (id >= 306 && id <= 309);
    const int outside = outside_cmd && (mfr_mode(app) & kMfrOutside) ? 1 : 0;
    // the collectors take the crossing switch first, then inside (0) or outside (1)
    ListHead* found = pick_items_collect(app, box->minx, box->maxy, box->maxx, box->miny, crossing, outside, filter);
    if (!found)
        return 0;
    if (!add) {
        ref_release_list(found);
        lst_free_head(found);
        return 1;
    }
    int ok = 1;
    // Each reference is detached before it is offered to the selection, so it is never in two
    // lists. A refused one is released and turns the result to 0, but the remaining ones are still
    // added.
    while (auto* ref = static_cast<ItemRef*>(found->first)) {
        ref_list_remove(found, ref);
        if (!edit_sel_add(app, ref)) {
            ref_release(ref);
            ok = 0;
            continue;
        }
        if (mfr_follows(id))
            edit_sel_follow_ends(app, app->selection, ref, 1);
    }
    lst_free_head(found);
    return ok;
}

// ---- confirmations ------------------------------------------------------------------------

int edit_confirm_delete(AppState* app, int operation)
{
    // The merged design question takes the place of the object count, because losing the undo
    // buffer matters more than the number.
    const bool merged = edit_sel_has_merged_design(app) != 0;
    char text[80];
    const char* caption = "Deletion warning";
    if (merged) {
        std::snprintf(text, sizeof text, "%s",
                      "Deleting Merge-PCB will clear your undo buffer. \nDo you want to continue?");
    } else {
        int count = 0;
        for (auto* r = static_cast<ItemRef*>(app->selection ? app->selection->first : nullptr); r; r = r->next)
            ++count;
        std::snprintf(text, sizeof text, "Delete %d currently selected objects ?", count);
        caption = "Delete";
    }
    const bool ok = ui_message_box_style(app, text, caption, plat::MB_OKCANCEL) == plat::IDOK;
    // The undo state is set before the message is posted and popped only after it, so the post
    // runs inside that pair.
    if (ok) {
        if (merged)
            undo_suspend_and_clear(app);
        else
            undo_push_recording(undo_recording());
    }
    // Nothing is deleted here. The answer is posted either way, with 1 or 0 after the operation,
    // so a refusal is reported too.
    cmd_macro_post(app, 10109, operation, ok ? 1 : 0, 0, 0, 0, nullptr);
    if (ok) {
        undo_pop_recording();
        mfr_restart_pick(g_mfr.select);
    }
    return ok ? 1 : 0;
}

int edit_rotate_check(AppState* app)
{
    SessionState* ss = app->session;
    // Wrapped first so that whole turns do not hide a right angle from the test.
    const double angle = geo_angle_wrap(ss->angles[0], 359.9);
    const bool right = mfr_right_angle(angle);
    Item* odd = nullptr;
    bool removed = false;
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r;) {
        // Remembers the first item drawn with an aperture whose shape type is not 1, as the
        // example for the warning. The aperture is looked up only if the item has no width of its
        // own.
        if (!odd && r->kind == 1 && r->w2) {
            auto* item = static_cast<Item*>(r->w2);
            Aperture* a = item->width < 1 && item->aperture >= 0 ? apt_of_index_or_width(app, item->aperture, 0)
                                                                   : nullptr;
            if (a && apt_shape_type(a) != 1)
                odd = item;
        }
        // Symbols turn only by quarter turns, so at 45 degrees each one is drawn normal and taken
        // out of the selection. edit_sel_remove returns the reference to go on with, hence the
        // continue.
        if (!right && r->kind == 50) {
            ListHead one{r, r, 1};
            ItemRef* next = r->next;
            r->next = nullptr;
            draw_ref_list(app, &one, 0);
            r->next = next;
            r = edit_sel_remove(app->selection, r);
            removed = true;
            continue;
        }
        r = r->next;
    }
    // Answering No stops the rotation, but the symbols are already deselected and stay so.
    if (removed &&
        ui_message_box_style(app,
                             "Symbols can only be rotated by 0, 90, 180, or 270 degrees.\nAll symbols have been "
                             "de-selected and will not be rotated.\nDo you want to continue?",
                             "Rotate warning", plat::MB_YESNO) != plat::IDYES)
        return 0;
    if (!odd)
        return 1;
    // Stays at (0, 0) when the item has no vertices; otherwise its first vertex tells the user
    // where to look.
    DbPoint at{};
    if (ListHead* v = itm_vertices(odd); v && v->first) {
        at.x = static_cast<VertexNode*>(v->first)->x;
        at.y = static_cast<VertexNode*>(v->first)->y;
    }
    char example[120];
    std::snprintf(example, sizeof example, "An example is Dcode D%d at %s.", apt_dcode_of_index(odd->aperture),
                  unit_format_xy_cur_trimmed(app, at.x, at.y));
    char text[400];
    std::snprintf(text, sizeof text,
                  "The data to be rotated contains at least one graphic\nwhich was drawn with a non-round "
                  "shape.\n\n%s\n\nThe result may not be what you expect.\nProceed?",
                  example);
    return ui_message_box_style(app, text, "Rotate warning", plat::MB_YESNO) == plat::IDYES ? 1 : 0;
}

// ---- prompt, feedback, toolbar ------------------------------------------------------------

void edit_modify_redraw_transparent(AppState* app)
{
    // Callers need not test transparency themselves; with it off, this does nothing.
    if (mfr_transparent(app))
        ui_redraw_view(app);
}

int edit_modify_feedback(AppState* app, int operation)
{
    CommandState* c = mfr_cmd(app);
    const std::int32_t current[2] = {c->p1x, c->p1y};
    const std::int32_t first[2] = {g_mfr.first_x, g_mfr.first_y};
    // The rubber band follows from the sub-state alone, so calling this after any event brings the
    // screen back in step.
    switch (c->sub_state) {
    case 3:
        ui_feedback_set(app, 2, first, nullptr);
        break;
    case 4:
        // A new vertex stretches from the current point; the other operations have no anchor until
        // a source point is chosen.
        ui_feedback_set(app, operation == 10 ? 10 : 42, operation == 10 ? current : nullptr, nullptr);
        break;
    case 5:
        if (operation == 2 || operation == 9 || operation == 10)
            ui_feedback_set(app, 10, current, nullptr);
        else if (operation == 3)
            ui_feedback_set(app, 10, nullptr, nullptr);
        else if (operation == 5)
            ui_feedback_set(app, 42, nullptr, nullptr);
        break;
    case 6:
        ui_feedback_set(app, 42, nullptr, nullptr);
        break;
    case 7:
        ui_feedback_set(app, app->session->mirror_axis != 1 ? 15 : 16, nullptr, nullptr);
        break;
    // Sub-states 0 to 2 have no drag under way, so the transform parameters are zeroed along with
    // the feedback.
    default:
        ui_feedback_set(app, 0, nullptr, nullptr);
        edit_xform_params_set(app, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        break;
    }
    return 1;
}

int edit_select_engine(AppState* app, int operation, int window, int multiple, const char* name)
{
    CommandState* c = mfr_cmd(app);
    char line[400];
    const int editor = app->current_editor;
    // The tester editors have prompts of their own and report Single whatever the mode bits say.
    if (editor == kEditorProbe || editor == kEditorNails) {
        std::snprintf(line, sizeof line, "[%s: %s] %s", name, "Single", mfr_tester_prompt(c->id, c->sub_state));
        ui_status_message(app, line);
        edit_modify_feedback(app, operation);
        return 1;
    }
    const char* prompt = "Select Item..";
    char hint[160] = "";
    const char* abort_hint = "..Rt.Btn.to Abort";
    switch (c->sub_state) {
    case 0:
        // Group mode is not offered when adding a vertex or deleting a segment.
        if (operation != 10 && operation != 12)
            std::snprintf(hint, sizeof hint, "%s", "Press 'W' for Group Mode, 'A' for All");
        break;
    case 1:
        break;
    case 2:
    case 3:
        prompt = c->sub_state == 2 ? "Sel. 1st Corner.." : "Sel. 2nd Corner";
        if (operation != 9 && operation != 11) {
            char a[80], b[80];
            const std::uint8_t m = mfr_mode(app);
            // The hint names what the key would switch to, so it shows the opposite of the current
            // bit: with outside on, it offers inside.
            std::snprintf(a, sizeof a, "%s", m & kMfrOutside ? "'I'=Inside" : "'I'=Outside");
            std::snprintf(b, sizeof b, "%s", m & kMfrCross ? "'C'=NonXing 'W'=Sngle 'A'=All" : "'C'=Xing 'W'=Sngle 'A'=All");
            std::snprintf(hint, sizeof hint, "%s %s", a, b);
        }
        break;
    case 4:
        prompt = operation == 5 ? "Select Rotation Point" : operation == 10 ? "Place New Vertex" : "Select Source Point";
        std::snprintf(hint, sizeof hint, "%s", abort_hint);
        break;
    case 5:
        prompt = "Select Destination Point";
        std::snprintf(hint, sizeof hint, "%s", abort_hint);
        break;
    case 6:
        prompt = "Rotate Selected Object";
        std::snprintf(hint, sizeof hint, "%s", abort_hint);
        break;
    case 7:
        prompt = "Select Mirror Axis";
        std::snprintf(hint, sizeof hint, "%s", abort_hint);
        break;
    default:
        break;
    }
    // Window takes precedence when both bits are set, so window with multiple is shown as Window.
    std::snprintf(line, sizeof line, "[%s: %s] %s %s", name, window ? "Window" : multiple ? "Multiple" : "Single",
                  prompt, hint);
    ui_status_message(app, line);
    edit_modify_feedback(app, operation);
    return 1;
}

int edit_modify_prompt(AppState* app, int operation, int window, int multiple)
{
    char number[16];
    const char* name = mfr_operation_name(operation);
    if (!name) {
        std::snprintf(number, sizeof number, "%d", operation);
        name = number;
    }
    return edit_select_engine(app, operation, window, multiple, name);
}

int edit_modify_toolbar(AppState* app)
{
    const int id = app->command->id;
    const int editor = app->current_editor;
    const bool cap = editor == kEditorCap;
    // The buttons here depend on the editor, not on the command. The first one appears only if the
    // design has components.
    auto classes = [&] {
        if (editor == kEditorCam || editor == kEditorPanel) {
            ListHead* comps = dsn_component_list(app);
            if (comps && comps->first)
                ui_toolbar_add(app, 1131);
            for (int b : {1125, 1126, 1193, 1194, 1128})
                ui_toolbar_add(app, b);
        } else if (editor == kEditorPart || editor == kEditorSymbol) {
            ui_toolbar_add(app, 1128);
        } else if (editor == kEditorNc) {
            for (int b : {1193, 1194, 1128})
                ui_toolbar_add(app, b);
        }
    };
    // Shared ending of the edit commands: the editor's buttons, then the common ones. The cap
    // editor lacks the last of them.
    auto tail = [&] {
        classes();
        ui_toolbar_add(app, 1127);
        if (!cap)
            ui_toolbar_add(app, 1153);
    };
    // The bar is rebuilt from nothing, so this can be called again. Arranging has to come last,
    // after the switches and fields are in place.
    ui_toolbar_clear(app);
    switch (id) {
    case 220:
        ui_toolbar_add(app, 1106);
        if (!cap) {
            ui_toolbar_add_tab(app, 2, 0.583);
            ui_toolbar_add(app, 1153);
        }
        break;
    case 221:
        ui_toolbar_add(app, 1106);
        break;
    case 222:
        if (!cap)
            ui_toolbar_add(app, 1153);
        break;
    case 226:
        break;
    case 302:
        // In the probe editor, this command shows only the edit switches added after the switch
        // statement.
        if (editor == kEditorProbe)
            break;
        ui_toolbar_add(app, 1106);
        if (!cap)
            ui_toolbar_add(app, 1114);
        tail();
        break;
    case 303:
        ui_toolbar_add(app, 1106);
        ui_toolbar_add(app, 1107);
        ui_toolbar_add(app, 1112);
        if (!cap)
            ui_toolbar_add(app, 1113);
        tail();
        ui_toolbar_show_copies(app);
        break;
    case 306:
        if (editor == kEditorProbe)
            break;
        if (editor == kEditorCam)
            ui_toolbar_add(app, 1130);
        tail();
        break;
    case 307:
        ui_toolbar_add(app, 1108);
        ui_toolbar_add(app, 1111);
        tail();
        ui_toolbar_show_rotation(app);
        break;
    case 308:
    case 309:
        ui_toolbar_add(app, 1109);
        ui_toolbar_add(app, 1110);
        tail();
        ui_toolbar_show_mirror_axis(app);
        break;
    default:
        ui_toolbar_add(app, 1105);
        break;
    }
    ui_toolbar_show_edit_switches(app);
    ui_toolbar_arrange(app);
    return 1;
}

// ---- the machine --------------------------------------------------------------------------

int edit_modify(AppState* app, int x, int y, int event, int operation, SelectionFilter* select,
                SelectionFilter* snap)
{
    // The caller's pair is put back at the end, so the installed filters last for this event only
    // and a nested call leaves the outer pair intact.
    SelectionFilter* saved_select = g_mfr.select;
    SelectionFilter* saved_snap = g_mfr.snap;
    g_mfr.select = select;
    g_mfr.snap = snap;
    CommandState* c = mfr_cmd(app);
    switch (event) {
    case kEventStart:
        c->sub_state = 0;
        c->done = 0;
        // Leftovers of an earlier command are drawn normal while the list still holds them;
        // clearing first would leave them highlighted on screen.
        mfr_draw(app, 0);
        edit_sel_clear(app, 1);
        ui_feedback_set(app, 0, nullptr, nullptr);
        edit_mode_inside(app, 0);
        g_mfr.window_bit = (mfr_mode(app) & kMfrWindow) != 0;
        g_mfr.multiple_bit = (mfr_mode(app) & kMfrMultiple) != 0;
        g_mfr.preselected = g_mfr.at_suspend = false;
        // Object snap is forced on for the command. edit_modify_command has stored the user's
        // setting beforehand, and edit_modify_end restores it.
        app_snap_object_set(app, 1);
        app->session->vertex_restart = 0;
        break;
    case kEventPoint:
        mfr_left(app, x, y, operation);
        break;
    case kEventEnd:
        mfr_end(app, operation);
        break;
    case kEventBack:
        mfr_right(app, operation);
        break;
    case kEventSuspend:
        // Remembered so that the resume can tell whether the selection vanished during the
        // suspension.
        g_mfr.at_suspend = !mfr_empty(app);
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case kEventResume:
        mfr_resume(app, operation);
        // Prompts here because edit_modify_command skips its own prompt for a resume. The bits are
        // read afresh, as mfr_resume may have changed them.
        edit_modify_prompt(app, operation, (mfr_mode(app) & kMfrWindow) != 0, (mfr_mode(app) & kMfrMultiple) != 0);
        break;
    default:
        break;
    }
    g_mfr.select = saved_select;
    g_mfr.snap = saved_snap;
    return 1;
}

int edit_modify_end(AppState* app, SelectionFilter** select, SelectionFilter** snap, int saved_snap)
{
    ref_pool_free();
    app_snap_object_set(app, saved_snap);
    ui_toolbar_build(app);
    SessionState* ss = app->session;
    // The texts are emptied here and again at the next start, so typed filter values do not carry
    // over between commands.
    for (auto& text : ss->filter_texts)
        text[0] = 0;
    // All eleven low class bits except drill and mill, undoing the drill and mill choice that the
    // NC editor makes at the start.
    ss->kind_masks[0] = ~(kEditClassDrill | kEditClassMill) & 0x7FF;
    ss->kind_masks[1] = 0x3FF;
    // Both pointers are set to null after the free, because the next start frees whatever they
    // hold before it makes new filters.
    edit_filter_free(app, *select);
    edit_filter_free(app, *snap);
    *select = nullptr;
    *snap = nullptr;
    edit_mode_multiple_off(app);
    edit_group_mode_off(app);
    edit_mode_inside(app, 0);
    ui_drag_end(app);
    return 1;
}

int edit_modify_command(AppState* app, int x, int y, int event, int operation)
{
    SessionState* ss = app->session;
    if (event == kEventStart) {
        // Must be read before edit_modify handles the start event, which switches object snap on.
        g_mfr.saved_snap = app_snap_object_on(app);
        for (auto& text : ss->filter_texts)
            text[0] = 0;
        if (app->current_editor == kEditorNc) {
            ss->kind_masks[0] = kEditClassDrill | kEditClassMill;
            ss->kind_masks[1] = 0x3FF;
        } else {
            // The user's choice about vias survives, while the other classes are switched on.
            // Deletion then takes out vias and components regardless of that choice.
            const int keep_via = ss->kind_masks[0] & kEditClassVias;
            ss->kind_masks[0] = (0x7FF & ~kEditClassVias) | keep_via;
            if (operation == 4)
                ss->kind_masks[0] &= ~(kEditClassVias | kEditClassComponents);
        }
        // Frees a pair left by a run that did not reach its end; on the very first start, both are
        // null.
        edit_filter_free(app, g_mfr.own_select);
        edit_filter_free(app, g_mfr.own_snap);
        g_mfr.own_select = edit_filter_new(app);
        g_mfr.own_snap = edit_filter_new(app);
        edit_modify_filters_setup(app, g_mfr.own_select, g_mfr.own_snap, operation);
        mfr_restart_pick(g_mfr.own_select);
        edit_modify_toolbar(app);
    } else if (event == kEventResume) {
        // The filters are set up again because the settings may have changed during the
        // suspension, and picking starts from the beginning of its range.
        edit_modify_filters_setup(app, g_mfr.own_select, g_mfr.own_snap, operation);
        mfr_restart_pick(g_mfr.own_select);
    }
    edit_modify(app, x, y, event, operation, g_mfr.own_select, g_mfr.own_snap);
    // Tested after the event, since that event may have ended the command. The toolbar and snap
    // are then restored, and no prompt is written for a finished command.
    if (app->command->done) {
        edit_modify_end(app, &g_mfr.own_select, &g_mfr.own_snap, g_mfr.saved_snap);
    } else if (event != kEventSuspend && event != kEventResume) {
        edit_modify_prompt(app, operation, (mfr_mode(app) & kMfrWindow) != 0, (mfr_mode(app) & kMfrMultiple) != 0);
    }
    return 1;
}

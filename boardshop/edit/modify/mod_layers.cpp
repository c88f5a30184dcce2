// The macro commands that finish work on the current selection outside the
// modify frame: a confirmed or cancelled deletion (delete_edits@), the move
// to one layer and the copy to the layers of the copy-target list.
#include "design/design.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

// Finishes a deletion, a move to one layer or a copy to several layers by handing app->selection
// to sel_apply_current with an operation number, then emptying the selection. Move and copy name
// their target through session->move_to_layer, which must be set before the apply call and is
// nulled at the end. Copy targets are queued beforehand in session->copy_targets, and a copy uses
// the list up. The selection has to survive until drawing and saving are done, so clearing it
// comes late in each path.
ListHead* ml_previous(AppState* app) { return app->session->selections[app->current_editor]; }

// the selection's objects drawn normal with the display's transparency off
void ml_draw_normal(AppState* app)
{
    view_transparency_push(app);
    app->settings->transparent = 0;
    draw_ref_list(app, app->selection, 0);
    view_transparency_pop(app);
}

// a non-empty selection becomes the previous one; the selection is emptied (unmarked)
void ml_keep_as_previous(AppState* app, int operation)
{
    if (app->selection && app->selection->first)
        edit_sel_save_previous(operation, app->selection, ml_previous(app));
    edit_sel_clear(app, 1);
}

// after a move or copy to layers: the warning, then back to picking
void ml_finish(AppState* app, const char* caption)
{
    SessionState* ss = app->session;
    // Both callers zero not_affected before they apply, so a set flag comes from this operation. A
    // running macro gets no message box, but the flag is still reset.
    if (!app->command->macro_running && ss->not_affected)
        ui_message_box_style(app, "Polygon Voids, Vias and Components are not affected", caption,
                             plat::MB_OK | plat::MB_ICONEXCLAMATION);
    ss->not_affected = 0;
    ss->move_to_layer = nullptr;
    ui_drag_end(app);
    app->command->sub_state = (ss->select_mode & 0x80) ? 2 : 0;
    if (ss->filter)
        edit_filter_range_reset(ss->filter);
}

}  // namespace

int edit_delete_selection(AppState* app, int operation, int apply)
{
    // This happens before the operation is checked, so even an unsupported number drops the
    // previous selection. Only a cancelled operation 4 fills it again.
    ref_release_list(ml_previous(app));
    if (operation != 4 && operation != 11)
        return 1;
    const bool macro = app->command->macro_running != 0;
    if (operation == 11) {
        if (apply) {
            sel_apply_current(app, 6, 11);
            edit_sel_clear(app, 1);
            app_mark_modified(app);
        } else {
            ml_draw_normal(app);
            edit_sel_clear(app, 1);
        }
        return 1;
    }
    if (!apply) {
        if (app->selection && app->selection->first)
            edit_sel_save_previous(operation, app->selection, ml_previous(app));
        ml_draw_normal(app);
        edit_sel_clear(app, 1);
        return 1;
    }
    // Either branch leaves one recording level open, which undo_pop_recording closes after the
    // footprint purge; keep the two macro tests paired.
    if (macro) {
        if (edit_sel_has_merged_design(app))
            undo_suspend_and_clear(app);
        else
            undo_push_recording(undo_recording());
    }
    ref_list_unhighlight(app->selection);
    sel_apply_current(app, 6, 4);
    edit_sel_redraw_voids(app, app->selection, 0);
    edit_sel_unmark_vias(app);
    edit_sel_clear(app, 0);
    dsn_delete_unused_footprints(app);
    if (macro)
        undo_pop_recording();
    app_mark_modified(app);
    return 1;
}

int edit_move_to_layer(AppState* app, int layer_number)
{
    SessionState* ss = app->session;
    ss->move_to_layer = lyr_find(app->current_list, layer_number);
    ss->not_affected = 0;
    // Noted now because ml_keep_as_previous empties the selection before the redraw decision is
    // made.
    const bool moved = app->selection && app->selection->first;
    view_transparency_push(app);
    app->settings->transparent = 0;
    sel_apply_current(app, 0, 13);
    view_transparency_pop(app);
    app_mark_modified(app);
    ml_keep_as_previous(app, 13);
    if (moved)
        edit_modify_redraw_transparent(app);
    ml_finish(app, "MOVE To Layer");
    return 1;
}

int edit_copy_target_set(AppState* app, int layer_number, int on)
{
    CopyTarget** head = &app->session->copy_targets;
    if (!on) {
        // The link is the address of the pointer leading to the node, so removing the head needs
        // no special case. One call removes one node, even if the layer is queued twice.
        for (CopyTarget** link = head; *link; link = &(*link)->next) {
            if ((*link)->layer == layer_number) {
                CopyTarget* gone = *link;
                *link = gone->next;
                mem_free(gone, sizeof(CopyTarget));
                return 1;
            }
        }
        return 0;
    }
    if (layer_number < 0)
        return 0;
    auto* node = static_cast<CopyTarget*>(mem_alloc(sizeof(CopyTarget)));
    if (!node)
        return 0;
    node->layer = layer_number;
    CopyTarget** link = head;
    // Keeps the list ascending, with an equal number placed after its twins: adding 5 to 2, 5, 9
    // gives 2, 5, 5, 9.
    while (*link && (*link)->layer <= layer_number)
        link = &(*link)->next;
    node->next = *link;
    *link = node;
    return 1;
}

int edit_copy_targets_clear(AppState* app)
{
    CopyTarget*& head = app->session->copy_targets;
    while (CopyTarget* node = head) {
        head = node->next;
        mem_free(node, sizeof(CopyTarget));
    }
    return 1;
}

int edit_copy_to_layers(AppState* app)
{
    SessionState* ss = app->session;
    ss->not_affected = 0;
    view_transparency_push(app);
    app->settings->transparent = 0;
    // The same selection is applied once per target, so it must not be cleared inside the loop.
    // With no targets the design is not marked modified.
    for (CopyTarget* node = ss->copy_targets; node; node = node->next) {
        ss->move_to_layer = lyr_find(app->current_list, node->layer);
        sel_apply_current(app, 0, 14);
        app_mark_modified(app);
    }
    // Has to be read before the target list and the selection are emptied below.
    const bool copied = app->selection && app->selection->first && ss->copy_targets;
    edit_copy_targets_clear(app);
    view_transparency_pop(app);
    ml_keep_as_previous(app, 14);
    if (copied)
        edit_modify_redraw_transparent(app);
    ml_finish(app, "COPY To Layers");
    return 1;
}

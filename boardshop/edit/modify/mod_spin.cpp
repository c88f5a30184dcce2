// Spin Image turns a step image of the Panel editor by 90 degrees with each
// click, with the modify frame's picking and a filter of step images only;
// Convert CAP to Polygons turns the Cap editor's custom aperture into polygons.
#include "aperture/aperture.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

// Spins a picked step image a quarter turn per click, and separately converts a custom aperture to
// polygons. The spin command is driven by events: start builds two filters and saves the snap
// state, each point picks, turns and deselects, and a set done flag leads to edit_modify_end with
// the filters and the saved snap. The filters live in file-level variables because they must last
// from one event to the next.
constexpr int kSpinStepImage = 67;  // the step-image kind of the selection filter

SelectionFilter* g_spin_select = nullptr;
SelectionFilter* g_spin_snap = nullptr;
int g_spin_saved_snap = 0;

void spin_filters_fill(AppState* app)
{
    edit_filter_apply_session_texts(app, g_spin_select, g_spin_snap);
    edit_filter_snap_preset(app, g_spin_snap);
    if (g_spin_select) {
        // All kinds go off before the one wanted goes on, so nothing left by the session texts or
        // a former fill stays pickable.
        edit_filter_set_all_kinds(app, g_spin_select, 0);
        edit_filter_set_nc_locations(app, g_spin_select, 0);
        edit_filter_set_kind(app, g_spin_select, kSpinStepImage, 1);
        edit_filter_range_reset(g_spin_select);
    }
}

void spin_draw(AppState* app, int mode) { draw_ref_list(app, app->selection, mode); }

}  // namespace

int edit_spin_image(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    ui_feedback_erase(app);
    const bool transparent = app->settings->transparent != 0;
    switch (event) {
    case kEventStart:
        g_spin_saved_snap = app_snap_object_on(app);
        // Frees filters still held from an earlier start before the pointers are overwritten.
        edit_filter_free(app, g_spin_select);
        edit_filter_free(app, g_spin_snap);
        g_spin_select = edit_filter_new(app);
        g_spin_snap = edit_filter_new(app);
        spin_filters_fill(app);
        edit_modify_toolbar(app);
        c->sub_state = 0;
        c->done = 0;
        spin_draw(app, 0);
        edit_sel_clear(app, 1);
        edit_mode_inside(app, 0);
        app_snap_object_set(app, 1);
        app->session->vertex_restart = 0;
        edit_xform_params_set(app, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        break;
    case kEventPoint:
        if (c->sub_state != 0)
            break;
        app->session->vertex_restart = 0;
        edit_pick_toggle(app, x, y, g_spin_select, 1);
        if (app->selection && app->selection->first) {
            if (!transparent)
                spin_draw(app, 6);
            // The angle is handed over through the session's edit_transform, so it is set just
            // before the apply and zeroed after it; each click therefore adds 90 degrees, and four
            // clicks make a full turn.
            app->session->edit_transform.angle = 90.0;
            sel_apply_current(app, 0, 5);
            edit_sel_clear(app, 1);
            app->session->edit_transform.angle = 0;
            app_mark_modified(app);
            // the image's old place and the highlight merged into it
            edit_modify_redraw_transparent(app);
        }
        break;
    case kEventEnd:
        if (!transparent) {
            spin_draw(app, 6);
            spin_draw(app, 0);
        } else if (app->selection && app->selection->first) {
            edit_modify_redraw_transparent(app);
        }
        ui_feedback_set(app, 0, nullptr, nullptr);
        edit_xform_params_set(app, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        c->done = 1;
        break;
    case kEventBack:
        // Back ends the command only when nothing is selected and no sub-state is active;
        // otherwise it just renews the feedback.
        if (c->sub_state == 0 && (!app->selection || !app->selection->first))
            c->done = 1;
        else
            edit_modify_feedback(app, 5);
        break;
    case kEventSuspend:
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case kEventResume:
        spin_filters_fill(app);
        break;
    default:
        break;
    }
    // Tested after the switch so that End and Back share one exit. Suspend skips the prompt, as it
    // has just removed the feedback.
    if (c->done) {
        edit_modify_end(app, &g_spin_select, &g_spin_snap, g_spin_saved_snap);
    } else if (event != kEventSuspend) {
        ui_status_message(app, "Spin Image 90 degrees. Select Image to Spin");
        edit_modify_feedback(app, 5);
    }
    return 1;
}

int edit_cap_to_polygons(AppState* app)
{
    ui_status_message(app, "Convert CAP to Polygons");
    undo_begin_step(app);
    CapRec* cap = cap_doc(app);
    const char* text = "No CAP to convert!";
    // A missing cap or empty geometry keeps the first text; the conversion is tried only when
    // there is something to convert. The command is done whatever the outcome.
    if (cap && cap->geometry && cap->geometry->first)
        text = cap_convert_to_polygons(app, cap) ? "CAP converted to polygon(s)!" : "Unable to convert CAP to polygons.";
    ui_message_box_style(app, text, "Convert CAP to Polygons", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    app->command->done = 1;
    return 1;
}

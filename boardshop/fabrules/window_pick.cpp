// The search-window pick of the acid trap, sliver and starved thermal
// commands (window_pick.h): the command's sub-state is the phase, 1 waiting
// for the first corner and 2 for the second.
#include "fabrules/window_pick.h"

#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"

namespace {

constexpr std::uint8_t kPickWindowMode = 0x80;  // the window-pick cursor

bool pick_macro_running(AppState* app) { return app->command && app->command->macro_running; }

// Anchors the rubber band at the first corner, so pick->first must be set before the call.
void pick_band_on(AppState* app, const FabWindowPick* pick)
{
    const std::int32_t from[2] = {pick->first.x, pick->first.y};
    ui_feedback_set(app, 2, from, nullptr);
}

void pick_band_off(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

}  // namespace

void fab_pick_start(AppState* app, FabWindowPick* pick)
{
    pick->first = pick->second = DbPoint{0, 0};
    pick->show_panel = 0;
    // Read before fab_pick_wait overwrites select_mode; fab_pick_after puts this value back once
    // the command is done.
    pick->saved_mode = app->session->select_mode;
    app->command->done = 0;
    app->command->sub_state = 1;
}

void fab_pick_wait(AppState* app, int list)
{
    ui_error_browsers_close(app);
    err_set_list(list);
    app->session->select_mode = kPickWindowMode;
}

int fab_pick_event(AppState* app, FabWindowPick* pick, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case 1:
        // Any sub-state but 2 takes the click as a first corner. Clicks at (0, 0) and (100, 50)
        // return 0, then 1 with both corners stored; a third click starts the next window by
        // overwriting first.
        if (c->sub_state != 2) {
            pick->first = DbPoint{x, y};
            pick_band_on(app, pick);
            c->sub_state = 2;
            return 0;
        }
        pick->second = DbPoint{x, y};
        pick_band_off(app);
        c->sub_state = 1;
        return 1;
    case 3:
        pick_band_off(app);
        c->done = 1;
        return 0;
    case 4:
        pick_band_off(app);
        // From phase 2 this drops only the started window, so ending the command from there takes
        // two of these events.
        if (c->sub_state == 2)
            c->sub_state = 1;
        else
            c->done = 1;
        return 0;
    case 5:
        // The sub-state stays as it is, so event 6 can draw the band again from the stored first
        // corner.
        pick_band_off(app);
        return 0;
    case 6:
        app->session->select_mode = kPickWindowMode;
        if (c->sub_state == 2)
            pick_band_on(app, pick);
        return 0;
    default:
        return 0;
    }
}

int fab_dialog_command(plat::HWND dlg, int id, const FabCheckDialogIds& ids, void (*ok)(plat::HWND))
{
    if (id == plat::IDOK) {
        // Enter moves on instead of closing
        if (plat::HWND next = plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0))
            plat::SetFocus(next);
    } else if (id == ids.entire || id == ids.window) {
        // CheckRadioButton clears the buttons from the first id to the last, so ids.entire must
        // not exceed ids.window and no unrelated control's id may lie between them.
        plat::CheckRadioButton(dlg, ids.entire, ids.window, id);
    } else if (id == ids.ok) {
        ok(dlg);
    } else if (id == ids.cancel || id == ids.panel) {
        plat::EndDialog(dlg, id);
    } else if (id == plat::IDCANCEL) {
        // Escape arrives as IDCANCEL; ending with ids.cancel gives the caller the same result as
        // the Cancel button.
        plat::EndDialog(dlg, ids.cancel);
    } else {
        return 0;
    }
    return 1;
}

void fab_pick_dialog_result(AppState* app, int result, const FabCheckDialogIds& ids, int list, int layer_macro)
{
    CommandState* c = app->command;
    if (result == ids.entire) {
        ui_error_browsers_close(app);
        err_set_list(list);
        cmd_macro_post(app, layer_macro, 0, 0, 0, 0, 0, "");
        c->done = 1;
    } else if (result == ids.window) {
        // The one branch that leaves done untouched, so the command stays alive for the corner
        // clicks.
        fab_pick_wait(app, list);
    } else if (result == ids.panel) {
        err_show_panel(app, list);
        c->done = 1;
    } else {
        c->done = 1;
    }
}

void fab_pick_after(AppState* app, FabWindowPick* pick, int list)
{
    CommandState* c = app->command;
    if (!c->done) {
        if (!pick_macro_running(app))
            ui_status_message(app, c->sub_state == 2 ? "Select Second Corner of Search Area..."
                                                     : "Select Search Area (Right Button to Abort)...");
        return;
    }
    // Restored during macro playback too; only the panel below is held back then.
    app->session->select_mode = pick->saved_mode;
    if (!pick_macro_running(app) && pick->show_panel)
        err_show_panel(app, list);
}

// Analysis > Copper Slivers and Mask Slivers (commands 1001 and 1002) with
// their dialog SliverDLG: the layers are checked first, the settings go out
// as setsliverparms1@, then either the whole layers are searched
// (sliver_layer@) or windows are picked one after the other. Also the size
// reader the acid trap and sliver dialogs share.
#include "fabrules/fabrules.h"
#include "fabrules/window_pick.h"

#include <cstdio>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

namespace {

// kSlEntire and kSlWindow stand next to each other because CheckRadioButton takes them as a range.
// Both also serve as the dialog's result.
enum : int {
    kSlSize = 1001, kSlUnit = 1002, kSlFix = 1003, kSlRemoveOld = 1004, kSlEntire = 1005, kSlWindow = 1006,
    kSlPanel = 1007, kSlOk = 1008, kSlCancel = 1009,
};
constexpr FabCheckDialogIds kSlIds{kSlEntire, kSlWindow, kSlOk, kSlCancel, kSlPanel};
constexpr int kSlList = 1;

// Remembered between openings and shared by the copper and the mask dialog, so a size confirmed in
// one is offered in the other.
struct SlSettings {
    bool set_up = false;  // first-use values taken since start or the last design reset
    std::int32_t size = 0;
    int remove_old = 1;
    int fix = 1;
    int entire = 1;
};
SlSettings sl_settings;
// DialogBoxParam is called with 0 as its parameter, so the dialog procedure finds its state here.
// sliver_dialog sets both this and sl_mask_mode before opening.
AppState* sl_app = nullptr;
int sl_mask_mode = 0;
FabWindowPick sl_pick{};

bool sl_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

void sl_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

void sl_init(plat::HWND dlg)
{
    ui_window_center(dlg);
    plat::SetWindowText(dlg, sl_mask_mode ? "Mask Sliver Detection" : "Copper Sliver Detection");
    SlSettings& s = sl_settings;
    // The whole structure is replaced, so after a design reset the check boxes and the range
    // choice return to their defaults together with the size.
    if (!s.set_up) {
        s = SlSettings{};
        s.size = dlg_default_check_size(sl_app);
        s.set_up = true;
    }
    plat::SetDlgItemText(dlg, kSlSize, unit_format_db_cur_trimmed(sl_app, s.size));
    plat::SetDlgItemText(dlg, kSlUnit, unit_name_cur(sl_app));
    // For copper the fix box is shown clear and disabled, while the remembered s.fix stays
    // untouched for the next mask dialog.
    sl_check(dlg, kSlFix, sl_mask_mode && s.fix);
    plat::EnableWindow(plat::GetDlgItem(dlg, kSlFix), sl_mask_mode != 0);
    sl_check(dlg, kSlRemoveOld, s.remove_old);
    plat::CheckRadioButton(dlg, kSlEntire, kSlWindow, s.entire ? kSlEntire : kSlWindow);
    plat::EnableWindow(plat::GetDlgItem(dlg, kSlPanel), err_count_current() > 0);
}

// The size is checked before anything is stored, so a refused OK keeps the old settings and leaves
// the dialog open.
void sl_ok(plat::HWND dlg)
{
    const std::int32_t size = dlg_read_size(sl_app, dlg, kSlSize);
    // Catches both a typed 0 and the -1 that dlg_read_size gives for unreadable, negative or
    // out-of-range text.
    if (size < 1) {
        ui_message_box_style(sl_app, "Maximum size must be greater 0!", "Sliver Warning",
                             plat::MB_OK | plat::MB_ICONEXCLAMATION);
        plat::SetFocus(plat::GetDlgItem(dlg, kSlSize));
        return;
    }
    SlSettings& s = sl_settings;
    s.size = size;
    s.remove_old = sl_checked(dlg, kSlRemoveOld);
    // The box is read in mask mode only. Reading it for copper, where it is forced clear, would
    // wipe the remembered choice.
    if (sl_mask_mode)
        s.fix = sl_checked(dlg, kSlFix);
    const int fix = sl_mask_mode ? s.fix : 0;
    // Posted before the dialog ends and for both ranges, so the settings go out ahead of whatever
    // the result starts. The range itself is not among the values.
    cmd_macro_post(sl_app, 11008, size, sl_mask_mode, s.remove_old, fix, 0, "");
    s.entire = sl_checked(dlg, kSlEntire);
    plat::EndDialog(dlg, s.entire ? kSlEntire : kSlWindow);
}

plat::LRESULT sl_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        sl_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        fab_dialog_command(dlg, plat::LOWORD(wp), kSlIds, sl_ok);
        return 1;
    default:
        return 0;
    }
}

// The same two type codes, 11 and 12, that the silkscreen dialogs use for top and bottom mask.
bool sl_is_mask(LayerRec* l)
{
    const int type = lyr_type(l);
    return type == 11 || type == 12;
}

// The layer test before the dialog: 1 when something can be checked, else
// the message (the command ends).
bool sl_layers_checkable(AppState* app, int mask_mode)
{
    // A composite view counts differently in the two modes: for copper it is enough without any
    // fitting layer, for masks it refuses even when a mask layer is on.
    const bool composite = comp_view_active(app) != 0;
    bool found = false;
    // Status 0 is what counts as on. The loop ends at the first layer that fits.
    for (LayerRec* l = lyr_first(app->current_list); l && !found; l = lyr_next(l))
        found = l->status == 0 && (mask_mode ? sl_is_mask(l) : !sl_is_mask(l));
    if (mask_mode) {
        if (!composite && found)
            return true;
        ui_message_box_style(app, "No Mask Top or Mask Bot layers are on, nothing to check!", "Mask Sliver Analysis",
                             plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    if (composite || found)
        return true;
    ui_message_box_style(app, "No layrs or composties are on that can be checked for slivers, nothing to check!",
                         "Copper Sliver Analysis", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
}

void sl_start(AppState* app, int mask_mode)
{
    CommandState* c = app->command;
    if (!sl_layers_checkable(app, mask_mode)) {
        // fab_pick_start is skipped on this path, yet sliver_command still calls fab_pick_after.
        // The panel flag and the saved mode are therefore set by hand, the mode to the current
        // one, so that no values from an earlier pick are left in them.
        c->done = 1;
        sl_pick.show_panel = 0;
        sl_pick.saved_mode = app->session->select_mode;
        return;
    }
    fab_pick_start(app, &sl_pick);
    // Under a macro the pick is prepared but no dialog opens.
    if (c->macro_running)
        return;
    fab_pick_dialog_result(app, sliver_dialog(app, mask_mode), kSlIds, kSlList, 10703);
}

}  // namespace

std::int32_t dlg_read_size(AppState* app, void* dialog, int control)
{
    char text[80] = {};
    plat::GetDlgItemText(static_cast<plat::HWND>(dialog), control, text, sizeof text);
    double probe = 0;
    // Text that does not start with a number is refused here, before the unit parser sees it:
    // "abc" gives -1. An empty field fails the same way.
    if (std::sscanf(text, "%lf", &probe) != 1)
        return -1;
    const int unit = app && app->settings ? app->settings->unit_system : 0;
    const std::int32_t v = unit_parse_to_db(text, unit);
    // Asks about the parse just made, so it has to follow that call directly.
    if (unit_out_of_range() || v < 0)
        return -1;
    return v;
}

// The default is a round number in the user's own unit: 0.2 when the unit system is 1, otherwise
// 8, also when there are no settings.
std::int32_t dlg_default_check_size(AppState* app)
{
    const bool metric = app && app->settings && app->settings->unit_system == 1;
    return metric ? unit_parse_to_db("0.2", 1) : unit_parse_to_db("8", 0);
}

// Returns the id given to EndDialog, kSlEntire or kSlWindow after a confirmed OK.
int sliver_dialog(AppState* app, int mask_mode)
{
    sl_app = app;
    sl_mask_mode = mask_mode;
    return int(plat::DialogBoxParam(nullptr, "SliverDLG", app && app->window ? app->window->main : nullptr, sl_proc,
                                    0));
}

void sliver_request_panel() { sl_pick.show_panel = 1; }

// Drops only the flag. The old values stay until sl_init next runs and replaces them.
void sliver_reset_settings() { sl_settings.set_up = false; }

int sliver_command(AppState* app, int x, int y, int event, int mask_mode)
{
    // Event 0 starts the command, and later events feed the window pick. The search runs whenever
    // fab_pick_event reports a window, with both corners passed as picked. The closing step
    // follows every event, including a refused start.
    if (event == 0)
        sl_start(app, mask_mode);
    else if (fab_pick_event(app, &sl_pick, x, y, event))
        trap_sliver_window(app, kSliverRun, sl_pick.first.x, sl_pick.first.y, sl_pick.second.x, sl_pick.second.y);
    fab_pick_after(app, &sl_pick, kSlList);
    return 1;
}

// Hands over the set_up flag alone and none of the values beside it.
void sliver_job_spans(JobSpans* spans) { job_span(spans, sl_settings.set_up, kJobCopied); }

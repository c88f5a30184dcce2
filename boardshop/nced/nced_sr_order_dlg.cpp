// NC_SR_ORD_DLG (command 1235): whether NC output uses the machines'
// step-and-repeat codes and the pattern order of the step-and-repeat images.
// OK posts "nc_exp_nc_use_SR@" and "nc_exp_nc_SR_order@" for what changed.
#include "nced/nced.h"

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// The eight order buttons have consecutive ids, and the code counts on it: order n is button 1001
// + n, so 1004 stands for order 3. The rows of kCommands repeat these ids as literals, so a change
// of the range has to be made there too.
constexpr int kSrFirstOrder = 1001, kSrLastOrder = 1008, kSrUse = 1012, kSrOk = 1998, kSrCancel = 1999;
constexpr int kSrMacOrder = 10797, kSrMacUse = 10798;

// Set before the dialog opens, because sr_proc and its handlers have no other way to reach the
// settings.
AppState* g_sr_app = nullptr;
bool g_sr_busy = false;

LRESULT sr_ok(HWND dlg)
{
    const OutputOptions& o = g_sr_app->settings->output;
    const int use = IsDlgButtonChecked(dlg, kSrUse) == BST_CHECKED ? 1 : 0;
    int order = 0;
    for (int id = kSrFirstOrder; id <= kSrLastOrder; ++id)
        if (IsDlgButtonChecked(dlg, id) == BST_CHECKED) {
            order = id - kSrFirstOrder;
            break;
        }
    // Only differences are posted, and the settings are not written here. A stored order outside 0
    // to 7 is shown as order 0, so OK posts 0 even if the user touched nothing.
    if (use != o.nc_sr[1])
        cmd_macro_post(g_sr_app, kSrMacUse, use, 0, 0, 0, 0, nullptr);
    if (order != o.nc_sr[0])
        cmd_macro_post(g_sr_app, kSrMacOrder, order, 0, 0, 0, 0, nullptr);
    EndDialog(dlg, 1);
    return 1;
}

// Bound to IDOK, so the Enter key moves the focus on instead of closing the dialog; only kSrOk
// accepts the choices.
LRESULT sr_next_control(HWND dlg)
{
    SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
    return 1;
}

LRESULT sr_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

LRESULT sr_order(HWND dlg, int id)
{
    CheckRadioButton(dlg, kSrFirstOrder, kSrLastOrder, id);
    return 1;
}

LRESULT sr_toggle(HWND dlg, int id)
{
    CheckDlgButton(dlg, id, IsDlgButtonChecked(dlg, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    return 1;
}

LRESULT sr_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    static const DialogCommandRow kCommands[] = {
        {kSrOk, 0, sr_ok, nullptr, nullptr},
        {IDOK, 0, sr_next_control, nullptr, nullptr},
        {kSrCancel, 0, sr_cancel, nullptr, nullptr},
        {IDCANCEL, 0, sr_cancel, nullptr, nullptr},
        {1001, 1, nullptr, sr_order, nullptr},
        {1002, 1, nullptr, sr_order, nullptr},
        {1003, 1, nullptr, sr_order, nullptr},
        {1004, 1, nullptr, sr_order, nullptr},
        {1005, 1, nullptr, sr_order, nullptr},
        {1006, 1, nullptr, sr_order, nullptr},
        {1007, 1, nullptr, sr_order, nullptr},
        {1008, 1, nullptr, sr_order, nullptr},
        {kSrUse, 1, nullptr, sr_toggle, nullptr},
        {0, 0, nullptr, nullptr, nullptr},
    };
    switch (msg) {
    case WM_INITDIALOG: {
        const OutputOptions& o = g_sr_app->settings->output;
        // CheckRadioButton needs an id within the group, so a stored order such as 9 falls back to
        // the first button.
        const int order = o.nc_sr[0] >= 0 && o.nc_sr[0] <= kSrLastOrder - kSrFirstOrder ? o.nc_sr[0] : 0;
        CheckRadioButton(dlg, kSrFirstOrder, kSrLastOrder, kSrFirstOrder + order);
        CheckDlgButton(dlg, kSrUse, o.nc_sr[1] ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND: {
        // A handler can cause further WM_COMMAND messages, for instance by moving the focus. Those
        // are swallowed as handled, so no handler runs inside another.
        if (g_sr_busy)
            return TRUE;
        g_sr_busy = true;
        const LRESULT r = ui_dialog_command_dispatch(kCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
        g_sr_busy = false;
        return r;
    }
    default:
        return FALSE;
    }
}

}  // namespace

int nced_sr_order_dialog(AppState* app)
{
    // Without settings the result is 0, the same as for a cancelled dialog; OK gives 1.
    if (!app || !app->settings)
        return 0;
    g_sr_app = app;
    g_sr_busy = false;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    HWND owner = app->window ? app->window->main : nullptr;
    return int(ui_dialog_modal(instance, "NC_SR_ORD_DLG", owner, sr_proc));
}

int cmd_nc_set_sr_image_order(AppState* app) { return nced_sr_order_dialog(app); }

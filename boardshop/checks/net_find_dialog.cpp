// The Find command's net chooser NETSELECT_DLG ("Find Net"): a modeless
// dialog listing the nets in list order; each choice runs findnet@ and the
// dialog stays open for the next one.
#include "checks/checks.h"

#include <cstdio>
#include <string>

#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "plat/window.h"

namespace {

constexpr int kNfFindNet = 10107;
// This id is compared with the running command's id when the dialog closes, to tell whether the
// Find command started the chooser or it stands on its own.
constexpr int kNfFindNetCommand = 511;  // Info > Find > Net
constexpr int kNfTyped = 80;  // characters of typed text compared

int nf_chosen = -1;     // the net last picked or matched by typing, -1 none
// Set by nf_init while the dialog is being created and read by net_find_dialog_open once creation
// returns.
bool nf_no_nets = false;

std::string nf_entry(plat::HWND dlg, int at)
{
    char text[64] = "";
    plat::SendDlgItemMessage(dlg, kNetFindDlgName, plat::CB_GETLBTEXT, plat::WPARAM(at),
                             reinterpret_cast<plat::LPARAM>(text));
    return text;
}

// Posts the entry's text, not its position, so the macro receives the net by name. Focus then goes
// back to the main window.
void nf_post(AppState* app, plat::HWND dlg, int at)
{
    cmd_macro_post(app, kNfFindNet, 0, 0, 0, 0, 0, nf_entry(dlg, at).c_str());
    ui_focus_main(app);
}

// the current selection drawn normally and emptied
void nf_drop_selection(AppState* app)
{
    // Drawing has to come before clearing: once the selection is empty there is nothing left to
    // redraw, and the old highlight would stay on screen.
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
}

void nf_init(AppState* app, plat::HWND dlg)
{
    ui_dialog_dock_left(app->window ? app->window->main : nullptr, dlg);
    // Matches the CB_SETCURSEL below. Setting the selection from code sends no CBN_SELCHANGE, so
    // without this line OK would not know that the first net is already chosen.
    nf_chosen = 0;
    nf_no_nets = net_first(app) == nullptr;
    for (NetRec* n = net_first(app); n; n = net_next(n))
        plat::SendDlgItemMessage(dlg, kNetFindDlgName, plat::CB_ADDSTRING, 0,
                                 reinterpret_cast<plat::LPARAM>(net_get_name(n)));
    plat::SendDlgItemMessage(dlg, kNetFindDlgName, plat::CB_SETCURSEL, 0, 0);
    if (nf_no_nets)
        ui_message_box(app, "No Net in this PCB!", "Find Net");
}

void nf_ok(AppState* app, plat::HWND dlg)
{
    // Zero is a valid choice, the first net. Only -1, left by a cleared selection or by typed text
    // that matched nothing, leads to the error message.
    if (nf_chosen >= 0) {
        nf_post(app, dlg, nf_chosen);
        return;
    }
    char typed[kNfTyped + 1] = "";
    plat::GetDlgItemText(dlg, kNetFindDlgName, typed, sizeof typed);
    // The fixed words take 20 characters, so 80 typed ones and the terminator need 101 of these
    // 120 bytes.
    char text[kNfTyped + 40];
    std::snprintf(text, sizeof text, "Net %s does not exist!", typed);
    plat::MessageBox(dlg, text, "Find Net", plat::MB_OK | plat::MB_ICONERROR);
    nf_drop_selection(app);
    ui_focus_main(app);
}

plat::LRESULT nf_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case plat::WM_INITDIALOG:
        nf_init(app, dlg);
        return 1;
    case plat::WM_COMMAND: {
        const int id = plat::LOWORD(wp), code = plat::HIWORD(wp);
        if (id == kNetFindDlgName && code == plat::CBN_SELCHANGE) {
            const int at = int(plat::SendDlgItemMessage(dlg, kNetFindDlgName, plat::CB_GETCURSEL, 0, 0));
            nf_chosen = at >= 0 ? at : -1;
            if (at >= 0) {
                nf_post(app, dlg, at);
            } else {
                nf_drop_selection(app);
            }
            return 1;
        }
        // Typing only records the match; the macro is posted when OK is pressed. Starting at -1
        // searches the list from its top, and CB_FINDSTRING matches on a prefix, so typing "GN"
        // already picks an entry "GND".
        if (id == kNetFindDlgName && code == plat::CBN_EDITCHANGE) {
            char typed[kNfTyped + 1] = "";
            plat::GetDlgItemText(dlg, kNetFindDlgName, typed, sizeof typed);
            const int at = int(plat::SendDlgItemMessage(dlg, kNetFindDlgName, plat::CB_FINDSTRING, plat::WPARAM(-1),
                                                        reinterpret_cast<plat::LPARAM>(typed)));
            nf_chosen = at >= 0 ? at : -1;
            return 1;
        }
        if (id == kNetFindDlgOk || id == plat::IDOK) {
            nf_ok(app, dlg);
            return 1;
        }
        if (id == kNetFindDlgClose || id == plat::IDCANCEL) {
            // the Find command owns the chooser: its end event closes it
            // and drops the result
            if (app->command && !app->command->done && app->command->id == kNfFindNetCommand)
                cmd_event(app, 0, 0, kEventEnd);
            else
                ui_modeless_close(app, dlg);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

plat::HWND net_find_dialog_open(AppState* app)
{
    plat::HWND dlg = ui_modeless_create(app->window ? app->window->instance : nullptr, "NETSELECT_DLG",
                                        app->window ? app->window->main : nullptr, nf_proc);
    // nf_init has run and shown its message by now. An empty list is of no use, so the caller gets
    // null, the same result as a failed creation.
    if (dlg && nf_no_nets) {
        ui_modeless_close(app, dlg);
        return nullptr;
    }
    return dlg;
}

int net_find_dialog_chosen() { return nf_chosen; }

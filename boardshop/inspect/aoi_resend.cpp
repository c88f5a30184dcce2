// Job Management, Resend (command 683): JOB_RESEND lists the flag files of
// the job notices that were not delivered and sends the chosen ones again,
// deleting each one the server took and stopping at the first failure.
#include <cstdio>
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "inspect/aoi_notice.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "inspect/inspect.h"
#include "plat/plat.h"

using namespace plat;

namespace {

enum : int { kResendList = 901, kResendSend = 902, kResendCancel = 903, kResendAll = 904, kResendNone = 905 };

AppState* resend_app(HWND dialog)
{
    AppState* app = app_state_of_window(dialog);
    return app ? app : app_state_current();
}

LRESULT resend_select(HWND dlg, int id)
{
    const LRESULT n = SendDlgItemMessage(dlg, kResendList, LB_GETCOUNT, 0, 0);
    if (n > 0)
        SendDlgItemMessage(dlg, kResendList, LB_SELITEMRANGE, id == kResendAll ? 1 : 0, MAKELPARAM(0, int(n) - 1));
    return 1;
}

LRESULT resend_send(HWND dlg)
{
    char port[kAoiText] = "", server[kAoiText] = "", dir[kPathSize] = "";
    aoi_server_port(port);
    str_copy_n(server, aoi_server_address(), kAoiText);
    aoi_set_output_dir(dir);
    path_add_slash(dir);
    const LRESULT n = SendDlgItemMessage(dlg, kResendList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < int(n); ++i) {
        if (SendDlgItemMessage(dlg, kResendList, LB_GETSEL, WPARAM(i), 0) <= 0)
            continue;
        const LRESULT length = SendDlgItemMessage(dlg, kResendList, LB_GETTEXTLEN, WPARAM(i), 0);
        if (length == LB_ERR)
            continue;
        std::vector<char> name(std::size_t(length) + 1, '\0');
        SendDlgItemMessage(dlg, kResendList, LB_GETTEXT, WPARAM(i), LPARAM(name.data()));
        const std::string path = std::string(dir) + name.data();
        if (!aoi_resend_flag_file(resend_app(dlg), server, port, path.c_str())) {
            MessageBox(nullptr, "Please resend later.", "Error", MB_OK);
            break;
        }
        // delivered: the notice is no longer waiting
        std::remove(path.c_str());
    }
    EndDialog(dlg, 0);
    return 1;
}

LRESULT resend_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

const DialogCommandRow kResendCommands[] = {
    {kResendAll, 1, nullptr, resend_select, nullptr},
    {kResendNone, 1, nullptr, resend_select, nullptr},
    {kResendSend, 0, resend_send, nullptr, nullptr},
    {kResendCancel, 0, resend_cancel, nullptr, nullptr},
    {IDCANCEL, 0, resend_cancel, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

// the names of the output directory's flag files in the order the
// directory search gives them, all selected
void resend_fill(HWND dlg)
{
    char dir[kPathSize] = "";
    aoi_set_output_dir(dir);
    if (!path_is_dir(dir))
        return;
    SendDlgItemMessage(dlg, kResendList, LB_RESETCONTENT, 0, 0);
    path_add_slash(dir);
    str_append_n(dir, "*.flg", kPathSize);
    char name[kPathSize];
    for (int more = path_find_first(dir, name) == 0; more; more = path_find_again(name) == 0)
        SendDlgItemMessage(dlg, kResendList, LB_ADDSTRING, 0, LPARAM(name));
    resend_select(dlg, kResendAll);
}

LRESULT resend_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dlg);
        resend_fill(dlg);
        return 1;
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kResendCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

int cmd_util_camtek_jobresend(AppState* app)
{
    HWND owner = app && app->window ? app->window->main : nullptr;
    DialogBoxParam(nullptr, "JOB_RESEND", owner, resend_proc, 0);
    if (app && app->command)
        app->command->done = 1;
    return 1;
}

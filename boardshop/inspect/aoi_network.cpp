// Installation checks of the inspection link (camtek.ini beside the
// program, the inspection directories, the share name), the network set-up
// dialog NETWORK_SETUP that stores the server address and socket number in
// the settings file, and the command that opens camtek.log in the editor.
#include "inspect/aoi_network.h"

#include <cstdio>
#include <cstring>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "inspect/aoi_ini.h"
#include "inspect/aoi_log.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_settings.h"
#include "inspect/inspect.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Checks that the inspection link is installed and lets the user choose its server. The
// installation checks each show their own message and stop at the first failure. The set-up dialog
// loads the current address and port, sends its commands through a table, and on OK sets the
// address and writes both values to the settings. The server list can be filled into a combo box
// of another dialog too, as the function takes the dialog and control id.
enum : int {
    kNetOk = 601,
    kNetCancel = 602,
    kNetAddress = 603,
    kNetPort = 604,
};

// Without an owner window nothing would be disabled behind the box; MB_TASKMODAL blocks the
// thread's other top-level windows instead.
void aoi_net_message(const char* text, const char* caption)
{
    MessageBox(nullptr, text, caption, MB_OK | MB_TASKMODAL);
}

// An empty field means keep the present value: the address is set only from non-empty text, and
// the port starts as the stored one and is replaced only by typed text.
LRESULT aoi_net_ok(HWND dlg)
{
    char text[kAoiText] = "";
    GetDlgItemText(dlg, kNetAddress, text, kAoiText);
    if (text[0])
        aoi_server_address_set(text);
    char port[kAoiText] = "";
    aoi_server_port(port);
    GetDlgItemText(dlg, kNetPort, text, kAoiText);
    if (text[0])
        str_copy_n(port, text, kAoiText);
    // both keys are written, also when nothing changed
    ini_write("Camtek", "camtek_ip_address", aoi_server_address());
    ini_write("Camtek", "camtek_ip_port", port);
    EndDialog(dlg, 1);
    return 1;
}

LRESULT aoi_net_cancel(HWND dlg)
{
    EndDialog(dlg, 0);
    return 1;
}

// Bound to IDOK, which Windows sends for Enter when a dialog has no default button. Enter
// therefore moves to the next field, and only the dialog's own OK control stores the values.
LRESULT aoi_net_next_field(HWND dlg)
{
    SetFocus(GetNextDlgTabItem(dlg, GetFocus(), 0));
    return 1;
}

const DialogCommandRow kNetCommands[] = {
    {kNetOk, 0, aoi_net_ok, nullptr, nullptr},
    {kNetCancel, 0, aoi_net_cancel, nullptr, nullptr},
    {IDCANCEL, 0, aoi_net_cancel, nullptr, nullptr},
    {IDOK, 0, aoi_net_next_field, nullptr, nullptr},
    {0, 0, nullptr, nullptr, nullptr},
};

// Returning 1 from WM_INITDIALOG lets Windows place the initial focus; 0 for other messages leaves
// them to the default handling.
LRESULT aoi_net_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        ui_window_center(dlg);
        aoi_server_combo_fill(dlg, kNetAddress);
        char port[kAoiText] = "";
        aoi_server_port(port);
        SetDlgItemText(dlg, kNetPort, port);
        return 1;
    }
    case WM_COMMAND:
        return ui_dialog_command_dispatch(kNetCommands, dlg, LOWORD(wp), lp, HIWORD(wp));
    default:
        return 0;
    }
}

}  // namespace

int aoi_check_machine_ini()
{
    char path[kPathSize + 16];
    // No separator is added, so the program directory must come with its trailing one.
    std::snprintf(path, sizeof path, "%scamtek.ini", path_program_dir());
    if (path_exists(path))
        return 1;
    aoi_net_message("Please have camtek.ini in the same directory of boardshop", "Missing file");
    return 0;
}

int aoi_check_dirs()
{
    // The order here decides which missing directory is named, as the loop returns at the first.
    // Each getter writes into a buffer of kPathSize.
    void (*const getters[])(char*) = {aoi_set_camtek_dir, aoi_set_jobsetup_dir, aoi_set_pcbfiles_dir,
                                      aoi_set_output_dir};
    for (auto get : getters) {
        char dir[kPathSize] = "";
        get(dir);
        if (path_is_dir(dir))
            continue;
        char text[kPathSize + 64];
        std::snprintf(text, sizeof text, "Can't find directory %s, please create one", dir);
        aoi_net_message(text, "No directory");
        return 0;
    }
    return 1;
}

int aoi_check_share()
{
    char share[kAoiText];
    if (aoi_set_sharename(share))
        return 1;
    char name[kPathSize] = "", text[kPathSize + 64];
    path_name_ext(path_settings_file(), name);
    std::snprintf(text, sizeof text, "Can't find share directory for camtek in %s.", name);
    aoi_net_message(text, "Missing information");
    return 0;
}

int aoi_check_installation()
{
    return aoi_check_machine_ini() && aoi_check_dirs() && aoi_check_share();
}

void aoi_server_combo_fill(HWND dialog, int combo_id)
{
    ListHead* list = plist_new();
    aoi_ini_server_ips(list);
    AOI_FOR_EACH(AoiText, t, list)
        SendDlgItemMessage(dialog, combo_id, CB_ADDSTRING, 0, LPARAM(t->text));
    aoi_texts_free(list);
    // An exact match: a prefix match would show (and OK would store) a
    // longer address in place of the one the user chose.
    const char* current = aoi_server_address();
    // With no current address the combo keeps its list but nothing is selected.
    if (!current[0])
        return;
    // Start index -1 makes the search cover the whole list.
    LRESULT at = SendDlgItemMessage(dialog, combo_id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(current));
    // CB_ADDSTRING returns the index where the text landed, so the selection below is right in a
    // sorted combo too.
    if (at == CB_ERR)
        at = SendDlgItemMessage(dialog, combo_id, CB_ADDSTRING, 0, LPARAM(current));
    SendDlgItemMessage(dialog, combo_id, CB_SETCURSEL, WPARAM(at), 0);
}

// Returns 1 after OK and 0 after Cancel, the values given to EndDialog.
int aoi_cmd_network_setup(AppState* app)
{
    HWND owner = app && app->window ? app->window->main : app_main_window();
    return int(DialogBoxParam(nullptr, "NETWORK_SETUP", owner, aoi_net_proc, 0));
}

// Only event 0 opens the dialog. Every event except 5 marks the command done, and that happens
// after the modal dialog has closed.
int cmd_util_networkparam(AppState* app, int, int, int event)
{
    if (event == 0)
        aoi_cmd_network_setup(app);
    if (app && app->command && event != 5)
        app->command->done = 1;
    return 1;
}

int cmd_util_camtek_joblogedit(AppState*)
{
    char path[kPathSize];
    aoi_log_path(path);
    return ui_run_text_editor(path);
}

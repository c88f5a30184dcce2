// Setup Preferences: undo, backups and auto backup, the text editor, font
// refreshing, carriage returns in IPC export and the explode mode of custom
// apertures. Changes go out as macro commands, so they are recorded.
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "aperture/aperture.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kInterval = 1000, kAutoBackup = 1001, kUndo = 1002, kIpcCr = 1003, kRefreshFonts = 1013,
              kEditor = 1014, kBrowse = 1020, kPolygons = 1026, kIntrinsics = 1027, kBackupFiles = 1900,
              kPrefDialogOk = 1998, kPrefDialogCancel = 1999;
constexpr int kEditorField = 261;

// Loaded from the settings at each opening and stored only by OK, so Cancel simply leaves it
// behind.
int g_explode_mode;  // the radio pair's mode while the dialog is open

void pref_dialog_check(plat::HWND dlg, int id, int on)
{
    plat::CheckDlgButton(dlg, id, on ? 1 : 0);
}

int pref_dialog_checked(plat::HWND dlg, int id)
{
    return plat::IsDlgButtonChecked(dlg, id) != 0;
}

void pref_dialog_post(AppState* state, int id, int a1, const char* text = nullptr)
{
    cmd_macro_post(state, id, a1, 0, 0, 0, 0, text);
}

void pref_dialog_browse(plat::HWND dlg)
{
    // Keeps the dialog from taking input while the file box is up; the last line undoes it whether
    // or not a file was chosen.
    plat::EnableWindow(dlg, 0);
    char path[kPathSize] = {};
    plat::GetDlgItemText(dlg, kEditor, path, kEditorField);
    char dir[kPathSize] = {};
    path_dir_of(path, dir);
    // The file box wants its filter as strings separated by NULs with an empty one at the end. The
    // bars become those NULs, and the trailing bar together with the literal's own terminator
    // makes the double NUL that closes the list.
    char filter[] = "Program (*.exe,*.pif,*.com)|*.exe;*.pif;*.com|All files (*.*)|*.*|";
    for (char* c = filter; *c; ++c)
        if (*c == '|')
            *c = '\0';
    // Empty, so the box proposes no file and just opens in the current editor's directory.
    char chosen[kPathSize] = {};
    plat::OPENFILENAME ofn;
    ofn.hwndOwner = dlg;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = chosen;
    ofn.nMaxFile = sizeof chosen;
    ofn.lpstrInitialDir = dir;
    ofn.Flags = plat::OFN_HIDEREADONLY | plat::OFN_PATHMUSTEXIST | plat::OFN_FILEMUSTEXIST;
    // A choice only fills the field; it is checked and posted when OK is pressed.
    if (plat::GetOpenFileName(&ofn))
        plat::SetDlgItemText(dlg, kEditor, chosen);
    plat::EnableWindow(dlg, 1);
}

// Returns 0, and so keeps the dialog open, when the editor can't be found; that test comes first,
// so nothing has been changed by then. The backup switch and the explode mode are set directly,
// the other options through posted commands.
int pref_dialog_apply(AppState* state, plat::HWND dlg)
{
    Settings* st = state->settings;
    char path[kPathSize] = {};
    plat::GetDlgItemText(dlg, kEditor, path, kEditorField);
    if (!path_find_program(path)) {
        plat::MessageBox(dlg, "Cannot find Editor!", "Preferences", plat::MB_OK | plat::MB_ICONSTOP);
        return 0;
    }
    backup_set_enabled(pref_dialog_checked(dlg, kBackupFiles));
    // pref_editor gives the platform's editor when none is set, so leaving that default in the
    // field posts nothing and it does not become a stored choice. A change of letter case alone is
    // ignored too.
    if (path[0] && strcasecmp(path, pref_editor()) != 0)
        pref_dialog_post(state, 10401, 0, path);
    pref_write_keys();
    int autosave = pref_dialog_checked(dlg, kAutoBackup);
    if (autosave != (st->autosave_on != 0))
        pref_dialog_post(state, 10178, autosave);
    // The interval is read only while auto backup is checked; with it off, whatever stands in the
    // field is ignored.
    if (autosave) {
        char text[16] = {};
        plat::GetDlgItemText(dlg, kInterval, text, sizeof text);
        int minutes = std::atoi(text);
        // Valid intervals are 1 to 1439 minutes, less than a day. "1440", "0" and text such as
        // "abc", which atoi turns into 0, all post auto backup off with interval 0, after the
        // switch posted above.
        if (minutes < 1 || minutes >= 1440) {
            pref_dialog_post(state, 10178, 0);
            pref_dialog_post(state, 10179, 0);
        } else if (minutes != st->autosave_minutes) {
            pref_dialog_post(state, 10179, minutes);
        }
    }
    const struct {
        int id;
        std::int32_t value;
        int command;
    } flags[] = {{kUndo, st->undo_on, 10175}, {kIpcCr, st->ipc_cr, 10176}, {kRefreshFonts, st->refresh_fonts, 10376}};
    for (const auto& f : flags) {
        int on = pref_dialog_checked(dlg, f.id);
        if (on != (f.value != 0))
            pref_dialog_post(state, f.command, on);
    }
    // Goes straight to the ini file and the settings, with no macro command.
    if (g_explode_mode != st->explode_customs) {
        ini_write("Preferences", "ExplodeCustomsMode", g_explode_mode ? "1" : "0");
        st->explode_customs = g_explode_mode;
    }
    return 1;
}

plat::LRESULT pref_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    AppState* state = app_state_current();
    if (!state || !state->settings)
        return 0;
    Settings* st = state->settings;
    if (msg == plat::WM_INITDIALOG) {
        ui_window_center(dlg);
        pref_dialog_check(dlg, kBackupFiles, backup_get_enabled());
        pref_dialog_check(dlg, kUndo, st->undo_on);
        pref_dialog_check(dlg, kIpcCr, st->ipc_cr);
        pref_dialog_check(dlg, kRefreshFonts, st->refresh_fonts);
        pref_dialog_check(dlg, kAutoBackup, st->autosave_on);
        plat::SendMessage(plat::GetDlgItem(dlg, kEditor), plat::EM_LIMITTEXT, kEditorField, 0);
        plat::SetDlgItemText(dlg, kEditor, pref_editor());
        char text[16];
        str_format(text, sizeof text, "%d", st->autosave_minutes);
        plat::SetDlgItemText(dlg, kInterval, text);
        // The interval can be edited only while auto backup is on; the kAutoBackup case below
        // keeps the two in step.
        plat::EnableWindow(plat::GetDlgItem(dlg, kInterval), st->autosave_on != 0);
        // a missing key means intrinsics, as everywhere the mode is read
        app_read_explode_mode(state);
        // Taken after the mode was read again, so the radio pair shows the stored mode and not a
        // stale one.
        g_explode_mode = st->explode_customs;
        pref_dialog_check(dlg, kPolygons, g_explode_mode == 0);
        pref_dialog_check(dlg, kIntrinsics, g_explode_mode == 1);
        return 1;
    }
    if (msg != plat::WM_COMMAND)
        return 0;
    int id = int(wp & 0xFFFF);
    switch (id) {
    case kUndo: case kIpcCr: case kRefreshFonts: case kBackupFiles:
        pref_dialog_check(dlg, id, !pref_dialog_checked(dlg, id));
        return 1;
    case kAutoBackup:
        pref_dialog_check(dlg, id, !pref_dialog_checked(dlg, id));
        plat::EnableWindow(plat::GetDlgItem(dlg, kInterval), pref_dialog_checked(dlg, id));
        return 1;
    case kPolygons: case kIntrinsics:
        // Only the pending mode changes; both buttons are then set from it, so they can't
        // disagree.
        g_explode_mode = id == kIntrinsics;
        pref_dialog_check(dlg, kPolygons, g_explode_mode == 0);
        pref_dialog_check(dlg, kIntrinsics, g_explode_mode == 1);
        return 1;
    case 1:  // Enter moves on instead of closing
        ui_dlg_next_ctl(dlg);
        return 1;
    case kBrowse:
        pref_dialog_browse(dlg);
        return 1;
    case kPrefDialogOk:
        if (pref_dialog_apply(state, dlg))
            plat::EndDialog(dlg, 1);
        return 1;
    case plat::IDCANCEL:  // Escape
    case kPrefDialogCancel:
        plat::EndDialog(dlg, 0);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

// Works without a window, in which case owner and instance are null. The running command is marked
// done whether the dialog ended with OK or Cancel.
void ui_pref_dialog(AppState* state)
{
    if (!state)
        return;
    plat::HWND owner = state->window ? state->window->main : nullptr;
    plat::HINSTANCE instance = state->window ? state->window->instance : nullptr;
    ui_dialog_modal(instance, "PREF_DLG", owner, pref_proc);
    if (state->command)
        state->command->done = 1;
}

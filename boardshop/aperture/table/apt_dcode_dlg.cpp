// DCODE_DLG, the D-code chooser: lists every used or defined entry as
// "D%-4d %s", selects by typed prefix, and closes with the chosen D-code
// (0 for "[None]", -1 when cancelled or nothing is selected).
#include "aperture/table/apt_table.h"

#include <cstdio>
#include <string>
#include <strings.h>

#include "frame/frame.h"
#include "plat/plat.h"

using namespace plat;

namespace {

constexpr int kDcodeEdit = 2100;
constexpr int kDcodeList = 1997;
constexpr int kDcodeOk = 1998;
constexpr int kDcodeCancel = 1999;
constexpr int kDcodeLineChars = kAptTableLineChars;

// Kept for the life of one dialog.
struct DcodeDlgState {
    AppState* app;
    int none;    // "[None]" listed first
    int preset;  // index to select, -1 for the current aperture
};

std::string list_line(HWND dlg, int line)
{
    char text[kDcodeLineChars] = "";
    if (SendDlgItemMessage(dlg, kDcodeList, LB_GETTEXTLEN, WPARAM(line), 0) < kDcodeLineChars)
        SendDlgItemMessage(dlg, kDcodeList, LB_GETTEXT, WPARAM(line), reinterpret_cast<LPARAM>(text));
    return text;
}

// The D-code of a line: the number after its first character; "[None]" is 0.
int line_dcode(const std::string& text)
{
    if (text == "[None]")
        return 0;
    int dcode = -1;
    if (text.size() < 2 || std::sscanf(text.c_str() + 1, "%d", &dcode) != 1)
        return -1;
    return dcode;
}

int selected_dcode(HWND dlg)
{
    LRESULT line = SendDlgItemMessage(dlg, kDcodeList, LB_GETCURSEL, 0, 0);
    return line < 0 ? -1 : line_dcode(list_line(dlg, int(line)));
}

void apt_dcode_dlg_fill(HWND dlg, DcodeDlgState* st)
{
    AppState* app = st->app;
    ApertureTable* t = app->apertures;
    int unit = app->settings ? app->settings->unit_system : 0;
    int resolution = app->settings ? app->settings->resolution : 100;
    SendDlgItemMessage(dlg, kDcodeList, LB_RESETCONTENT, 0, 0);
    int line = 0;
    int chosen = -1;
    int target = st->preset != -1 ? st->preset : apt_current_dcode(app);
    if (st->none) {
        SendDlgItemMessage(dlg, kDcodeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("[None]"));
        ++line;
    }
    int last = apt_table_last_index(t);
    for (int i = 0; i <= last; ++i) {
        if (!apt_table_used_or_defined(t, i))
            continue;
        char text[kDcodeLineChars] = "";
        apt_table_entry_line(t, i, text, unit, resolution);
        SendDlgItemMessage(dlg, kDcodeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        if (i == target)
            chosen = line;
        ++line;
    }
    SendDlgItemMessage(dlg, kDcodeList, LB_SETCURSEL, WPARAM(chosen >= 0 ? chosen : 0), 0);
}

// Selects the first line that begins with "D" and the typed text.
void select_typed(HWND dlg)
{
    char typed[kDcodeLineChars] = "";
    GetDlgItemText(dlg, kDcodeEdit, typed, sizeof typed);
    std::string prefix = std::string("D") + typed;
    int count = int(SendDlgItemMessage(dlg, kDcodeList, LB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line) {
        std::string text = list_line(dlg, line);
        if (strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0) {
            SendDlgItemMessage(dlg, kDcodeList, LB_SETCURSEL, WPARAM(line), 0);
            return;
        }
    }
}

LRESULT dcode_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        auto* st = reinterpret_cast<DcodeDlgState*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        ui_place_center(st->app, dlg);
        apt_dcode_dlg_fill(dlg, st);
        SetFocus(GetDlgItem(dlg, kDcodeEdit));
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wp);
    int code = HIWORD(wp);
    if (id == kDcodeEdit && code == EN_CHANGE) {
        select_typed(dlg);
        return TRUE;
    }
    if (id == kDcodeList && code == LBN_SELCHANGE) {
        EndDialog(dlg, selected_dcode(dlg));
        return TRUE;
    }
    if (id == kDcodeOk || id == IDOK) {
        EndDialog(dlg, selected_dcode(dlg));
        return TRUE;
    }
    if (id == kDcodeCancel || id == IDCANCEL) {
        EndDialog(dlg, -1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int dcode_dialog_ex(AppState* app, HWND owner, int none, int preset)
{
    if (!app || !app->apertures)
        return -1;
    DcodeDlgState st{app, none, preset};
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    LRESULT r = DialogBoxParam(instance, "DCODE_DLG", owner, dcode_dlg_proc, reinterpret_cast<LPARAM>(&st));
    return int(r);
}

int dcode_dialog(AppState* app, HWND owner, int none) { return dcode_dialog_ex(app, owner, none, -1); }

int dcode_dialog_any(AppState* app, HWND owner) { return dcode_dialog_ex(app, owner, 1, -1); }

int dcode_dialog_preset(AppState* app, HWND owner, int none, int preset)
{
    return dcode_dialog_ex(app, owner, none, preset);
}

// The padstack list: the modeless "PINSELECT_DLG" dialog that lists the
// padstacks in use and makes the one chosen current, through the macro
// command "setpadstack@" so that a recording replays it.
#include "frame/frame.h"
#include "model/records.h"
#include "plat/plat.h"

#include <cstdio>

using namespace plat;

namespace {

constexpr int kListBox = 1997;
constexpr int kPstListDialogClose = 1999;
constexpr int kMcSetPadstack = 10002;
constexpr int kMcFindCompPin = 10108;
constexpr int kEventEnd = 3;

// Set by pst_list_dialog before the window is created and read when a row is chosen, where it
// decides whether a second command follows.
int g_mode = 0;  // the opening command's identifier

Padstack* current(AppState* app) { return app && app->session ? app->session->current_padstack : nullptr; }

void fill_list(AppState* app, HWND dialog)
{
    SendDlgItemMessage(dialog, kListBox, LB_RESETCONTENT, 0, 0);
    PadstackTable* table = app->padstack_tables[0];
    Padstack* cur = current(app);
    int selected = -1;
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next) {
        // A row is left out only when its padstack is unused, undefined and not current, so row
        // positions can drift from padstack numbers.
        bool defined = !pst_is_undefined(p);
        if (!p->in_use && !defined && p != cur)
            continue;
        char line[64];
        const char* name = !p->name[0] && !defined ? "[Undefined]" : p->name;
        // Numbers are shown from 1: number 4 named VIA reads "5: VIA", and selection_changed turns
        // that leading 5 back into 4.
        std::snprintf(line, sizeof line, "%d: %s", p->number + 1, name);
        auto at = int(SendDlgItemMessage(dialog, kListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line)));
        if (p == cur)
            selected = at;
    }
    // LB_SETCURSEL sends no LBN_SELCHANGE, so preselecting the current padstack posts no command.
    if (selected >= 0)
        SendDlgItemMessage(dialog, kListBox, LB_SETCURSEL, WPARAM(selected), 0);
}

// Takes the padstack's number from the row's text, because skipped padstacks make the row index
// useless as a number.
void selection_changed(AppState* app, HWND dialog)
{
    auto at = int(SendDlgItemMessage(dialog, kListBox, LB_GETCURSEL, 0, 0));
    if (at < 0)
        return;
    char line[64] = "";
    SendDlgItemMessage(dialog, kListBox, LB_GETTEXT, WPARAM(at), reinterpret_cast<LPARAM>(line));
    int number = 0;
    if (std::sscanf(line, "%d", &number) != 1)
        return;
    --number;
    Padstack* cur = current(app);
    // Choosing the padstack that is already current posts nothing, so a recording gains no
    // repeated command.
    if (cur && cur->number == number)
        return;
    cmd_macro_post(app, kMcSetPadstack, number, 0, 0, 0, 0, "");
    if (g_mode != kMcSetPadstack) {
        cmd_macro_post(app, kMcFindCompPin, 0, 0, 0, 0, 0, "");
        ui_focus_main(app);
    }
}

LRESULT pst_list_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG:
        ui_dialog_dock_left(app->window->main, dialog);
        // The marking must come before fill_list, which reads in_use to choose the rows.
        pst_mark_used_all(app);
        fill_list(app, dialog);
        return 1;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id == kListBox && HIWORD(wp) == LBN_SELCHANGE) {
            selection_changed(app, dialog);
            return 1;
        }
        if (id == kPstListDialogClose || id == IDCANCEL) {
            cmd_event(app, 0, 0, kEventEnd);
            // The event may already have closed the dialog, so the handle is tested before closing
            // it here.
            if (IsWindow(dialog))
                ui_modeless_close(app, dialog);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

int pst_select_current(AppState* app, int index)
{
    if (!app || !app->session)
        return 0;
    // The change sits between the interrupt and continue calls; a return added between them would
    // leave the interrupted command without its continue.
    cmd_interrupt(app);
    app->session->current_padstack = pst_nth(app->padstack_tables[0], index);
    cmd_continue(app);
    return 1;
}

HWND pst_list_dialog(AppState* app, int mode)
{
    if (!app || !app->window)
        return nullptr;
    g_mode = mode;
    return ui_modeless_create(app->window->instance, "PINSELECT_DLG", app->window->main, pst_list_proc);
}

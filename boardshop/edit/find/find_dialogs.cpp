// The find commands' modeless choosers. They search nothing themselves: a
// choice posts the find's macro command (so that it is recorded), and Close
// ends the running Find command, which then closes the dialog.
#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>
#include <strings.h>

#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Three dialog procedures fill their list from the design when they open and turn a selection into
// a posted command that carries the entry's name. The edit_find_* functions at the end check that
// there is something to list before they create a window. The procedures fetch the program state
// through app_state_current on each message, and two file-level indexes remember the current entry
// between messages. Searches read the entries back from the control, so an index here is a
// position in the box, not in the design's list.
constexpr int kFdlBox = 1995, kFdlByRefdes = 1993, kFdlByDevice = 1994, kFdlOk = 1998, kFdlClose = 1999,
              kFdlList = 1997;
constexpr int kFdlFindPart = 10106, kFdlFindPin = 10298, kFdlFindSymbol = 11169;

// Moved by a pick, by OK and by a typed prefix that matches. A failed match leaves it alone, so
// fdl_part_ok can return the box to it.
int g_fdl_part_pos = 0;    // Find Parts: the remembered entry
int g_fdl_symbol_pos = 0;  // Find Symbol: the remembered entry, -1 none
HWND g_fdl_symbol = nullptr;

std::string fdl_entry(HWND dialog, int at)
{
    char text[128] = "";
    if (at >= 0)
        SendDlgItemMessage(dialog, kFdlBox, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text));
    return text;
}

int fdl_count(HWND dialog) { return int(SendDlgItemMessage(dialog, kFdlBox, CB_GETCOUNT, 0, 0)); }

void fdl_add(HWND dialog, const char* text)
{
    SendDlgItemMessage(dialog, kFdlBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// the first entry equal to the text ignoring case, -1 none
int fdl_find_exact(HWND dialog, const char* text)
{
    for (int i = 0, n = fdl_count(dialog); i < n; ++i)
        if (strcasecmp(fdl_entry(dialog, i).c_str(), text) == 0)
            return i;
    return -1;
}

// the first entry beginning with the text (at most `limit` characters), -1 none
int fdl_find_prefix(HWND dialog, const char* text, std::size_t limit)
{
    // An empty text gives n = 0, which matches the first entry. The first hit wins, not the
    // closest: with entries U10 and U1 in that order, typing "u1" finds U10.
    const std::size_t n = std::min(std::strlen(text), limit);
    for (int i = 0, count = fdl_count(dialog); i < count; ++i)
        if (strncasecmp(fdl_entry(dialog, i).c_str(), text, n) == 0)
            return i;
    return -1;
}

// Rebuilds the box by reference designator or by device name. Device names are listed once,
// ignoring case; reference designators are listed as they come. Devices R10K, r10k, a blank and a
// null name give two entries, R10K and NODEVNAME.
void fdl_parts_fill(AppState* app, HWND dialog, bool by_refdes)
{
    SendDlgItemMessage(dialog, kFdlBox, CB_RESETCONTENT, 0, 0);
    ListHead* comps = dsn_component_list(app);
    bool blank_listed = false;
    for (auto* c = static_cast<Component*>(comps ? comps->first : nullptr); c; c = c->next) {
        const char* name = by_refdes ? cmp_refdes(c) : cmp_device_name(c);
        // Null, empty and all-space names count as blank, and only the first of them adds the
        // placeholder entry.
        const bool blank = !name || name[std::strspn(name, " ")] == 0;
        if (blank) {
            if (blank_listed)
                continue;
            blank_listed = true;
            name = by_refdes ? "NOREFDES" : "NODEVNAME";
        } else if (!by_refdes && fdl_find_exact(dialog, name) >= 0) {
            continue;
        }
        fdl_add(dialog, name);
    }
    SendDlgItemMessage(dialog, kFdlBox, CB_SETCURSEL, 0, 0);
    // An index into the former contents means nothing in the new ones, so the remembered entry
    // goes back to 0 with the selection.
    g_fdl_part_pos = 0;
}

void fdl_post_part(AppState* app, HWND dialog, const std::string& text)
{
    // The text alone does not tell which kind of name it is, so the radio state goes along: 1 for
    // reference designator, 0 for device.
    const int by_refdes = IsDlgButtonChecked(dialog, kFdlByRefdes) == BST_CHECKED ? 1 : 0;
    cmd_macro_post(app, kFdlFindPart, by_refdes, 0, 0, 0, 0, text.c_str());
    ui_focus_main(app);
}

void fdl_part_ok(AppState* app, HWND dialog)
{
    char typed[80] = "";
    GetDlgItemText(dialog, kFdlBox, typed, sizeof typed);
    // The whole name must match here, while a prefix is enough during typing. The entry's own
    // spelling is posted, not the typed one: "u7" sends U7.
    const int at = fdl_find_exact(dialog, typed);
    if (at >= 0) {
        SendDlgItemMessage(dialog, kFdlBox, CB_SETCURSEL, WPARAM(at), 0);
        g_fdl_part_pos = at;
        fdl_post_part(app, dialog, fdl_entry(dialog, at));
        return;
    }
    if (!typed[0])
        return;
    MessageBeep(0);
    char text[160];
    std::snprintf(text, sizeof text, "Reference designator %s does not exist.", typed);
    ui_message_box_style(app, text, "Invalid Input", MB_OK | MB_ICONEXCLAMATION);
    // If U1 matched while typing and U1x then did not, the index still points at the entry found
    // for U1, and the box returns to it.
    SendDlgItemMessage(dialog, kFdlBox, CB_SETCURSEL, WPARAM(g_fdl_part_pos), 0);
    SetFocus(GetDlgItem(dialog, kFdlBox));
}

LRESULT fdl_part_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG: {
        ui_dialog_dock_left(app->window->main, dialog);
        CheckRadioButton(dialog, kFdlByRefdes, kFdlByDevice, kFdlByRefdes);
        fdl_parts_fill(app, dialog, true);
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        if ((id == kFdlByRefdes || id == kFdlByDevice) && code == BN_CLICKED) {
            fdl_parts_fill(app, dialog, id == kFdlByRefdes);
            return 1;
        }
        // A pick from the list posts the find at once; OK is needed only for typed text.
        if (id == kFdlBox && code == CBN_SELCHANGE) {
            const int at = int(SendDlgItemMessage(dialog, kFdlBox, CB_GETCURSEL, 0, 0));
            if (at >= 0) {
                g_fdl_part_pos = at;
                fdl_post_part(app, dialog, fdl_entry(dialog, at));
            }
            return 1;
        }
        if (id == kFdlBox && code == CBN_EDITCHANGE) {
            char typed[80] = "";
            GetDlgItemText(dialog, kFdlBox, typed, sizeof typed);
            // Typing posts nothing, it only moves the remembered entry. Text past 31 characters is
            // not compared, and a beep tells that no entry begins with what was typed.
            const int at = fdl_find_prefix(dialog, typed, 31);
            if (at >= 0)
                g_fdl_part_pos = at;
            else
                MessageBeep(0);
            return 1;
        }
        if (id == kFdlOk || id == IDOK) {
            fdl_part_ok(app, dialog);
            return 1;
        }
        if (id == kFdlClose || id == IDCANCEL) {
            cmd_event(app, 0, 0, kEventEnd);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT fdl_pin_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG: {
        ui_dialog_dock_left(app->window->main, dialog);
        FootprintDef* fp = dsn_part_footprint(app);
        for (auto* p = static_cast<CompPin*>(fp && fp->pins ? fp->pins->first : nullptr); p; p = p->next)
            SendDlgItemMessage(dialog, kFdlList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p->name));
        SendDlgItemMessage(dialog, kFdlList, LB_SETCURSEL, 0, 0);
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == kFdlList && HIWORD(wp) == LBN_SELCHANGE) {
            const int at = int(SendDlgItemMessage(dialog, kFdlList, LB_GETCURSEL, 0, 0));
            char name[32] = "";
            if (at >= 0)
                SendDlgItemMessage(dialog, kFdlList, LB_GETTEXT, WPARAM(at), reinterpret_cast<LPARAM>(name));
            if (at >= 0)
                cmd_macro_post(app, kFdlFindPin, 0, 0, 0, 0, 0, name);
            return 1;
        }
        // IDOK ends the command too: a pin was already posted when it was selected, so nothing is
        // left to confirm.
        if (id == kFdlClose || id == IDOK || id == IDCANCEL) {
            cmd_event(app, 0, 0, kEventEnd);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT fdl_symbol_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG: {
        ui_dialog_dock_left(app->window->main, dialog);
        ListHead* instances = sym_inst_list_of_panel(app);
        for (auto* s = static_cast<SymInst*>(instances ? instances->first : nullptr); s; s = sym_inst_next(s)) {
            const char* name = sym_name(sym_inst_symbol(s));
            // Several instances can share a symbol, so a name is added only when the search from
            // -1, meaning the whole box, finds nothing and returns a negative value.
            if (name && SendDlgItemMessage(dialog, kFdlBox, CB_FINDSTRINGEXACT, WPARAM(-1),
                                           reinterpret_cast<LPARAM>(name)) < 0)
                fdl_add(dialog, name);
        }
        SendDlgItemMessage(dialog, kFdlBox, CB_SETCURSEL, 0, 0);
        g_fdl_symbol_pos = 0;
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wp), code = HIWORD(wp);
        if (id == kFdlBox && code == CBN_SELCHANGE) {
            const int at = int(SendDlgItemMessage(dialog, kFdlBox, CB_GETCURSEL, 0, 0));
            g_fdl_symbol_pos = at;
            if (at >= 0) {
                cmd_macro_post(app, kFdlFindSymbol, 0, 0, 0, 0, 0, fdl_entry(dialog, at).c_str());
            } else {
                // The selection is handed to draw_ref_list while it is still filled and cleared
                // only afterwards.
                draw_ref_list(app, app->selection, 0);
                edit_sel_clear(app, 1);
            }
            return 1;
        }
        if (id == kFdlBox && code == CBN_EDITCHANGE) {
            char typed[80] = "";
            GetDlgItemText(dialog, kFdlBox, typed, sizeof typed);
            // Unlike in Find Parts, a failed match stores -1, and OK then posts nothing until a
            // later edit or pick matches.
            g_fdl_symbol_pos = fdl_find_prefix(dialog, typed, 79);
            return 1;
        }
        if (id == kFdlOk || id == IDOK) {
            // The remembered entry is posted, not the typed text, so a prefix is enough: "res"
            // sends RES_A if that is the first entry beginning so.
            if (g_fdl_symbol_pos >= 0)
                cmd_macro_post(app, kFdlFindSymbol, 0, 0, 0, 0, 0, fdl_entry(dialog, g_fdl_symbol_pos).c_str());
            ui_focus_main(app);
            return 1;
        }
        if (id == kFdlClose || id == IDCANCEL) {
            cmd_event(app, 0, 0, kEventEnd);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

HWND edit_find_part_dialog(AppState* app)
{
    ListHead* comps = dsn_component_list(app);
    if (!comps || !comps->first) {
        ui_message_box_style(app, "No Parts in this PCB!", "Find Parts", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return ui_modeless_create(app->window->instance, "FINDPART_DLG", app->window->main, fdl_part_proc);
}

HWND edit_find_pin_dialog(AppState* app)
{
    FootprintDef* fp = dsn_part_footprint(app);
    if (!fp) {
        ui_message_box_style(app, "No Part in Part Editor!", "Find Pin", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // A part without pins gets its own message; as with no part at all, no window is created and
    // null is returned.
    if (!fp->pins || !fp->pins->first) {
        ui_message_box_style(app, "No Pin in this Part!", "Find Pin", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return ui_modeless_create(app->window->instance, "FPINSELECT_DLG", app->window->main, fdl_pin_proc);
}

// Closes an earlier window first, so this function keeps at most one Find Symbol dialog open.
// Unlike the other two openers it keeps the handle in g_fdl_symbol and returns only 1 for opened
// or 0 for not.
int edit_find_symbol_dialog(AppState* app)
{
    edit_find_symbol_dialog_close(app);
    ListHead* instances = sym_inst_list_of_panel(app);
    if (!instances || !instances->first) {
        ui_message_box_style(app, "No Symbol Instances in this Panel!", "Find Symbol", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    g_fdl_symbol = ui_modeless_create(app->window->instance, "FINDSYMBOL_DLG", app->window->main, fdl_symbol_proc);
    return g_fdl_symbol ? 1 : 0;
}

void edit_find_symbol_dialog_close(AppState* app)
{
    // The window may be gone already, so the handle is tested before the close. Setting it to null
    // afterwards makes a second call do nothing.
    if (g_fdl_symbol && IsWindow(g_fdl_symbol))
        ui_modeless_close(app, g_fdl_symbol);
    g_fdl_symbol = nullptr;
}

// The macro debugger: the stop before statements, the debugger window with
// its listing and command field, the debugger commands, breakpoints (the
// `break` statement and the breakpoint dialogs) and the list-range dialog.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "macro/mac_debug.h"
#include "macro/mac_hooks.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// Debugger state of one run, kept behind `line_table`.
struct MdbgState {
    std::vector<std::int32_t> lines;  // start of each numbered line
    // Set before the lines are collected, so that the table is built once even for an empty
    // program.
    bool built = false;
    // The value -1 equals no line number, so setting it makes the next program statement stop.
    std::int32_t last_line = -1;      // the last statement tested for stopping
    std::int32_t last_pos = -1;
    // Grows with the listing and goes back to 0 with CLEAR.
    int list_width = 0;               // widest listing line in pixels
};

constexpr int kMdbgListSize = 2100;   // a listing line: number, mark and 2,047 characters
// One of the two bytes is for that newline, the other for the terminator.
constexpr int kMdbgEditMax = kMacCmdTextSize - 2;  // room for the newline of a statement

// Created at first use and owned by the run until mac_debug_close frees it. Null when memory runs
// out, which callers have to check.
MdbgState* mdbg_state(MacroInterp* in)
{
    if (!in->line_table)
        in->line_table = new (std::nothrow) MdbgState;
    return static_cast<MdbgState*>(in->line_table);
}

HWND mdbg_window(const MacroInterp* in)
{
    return static_cast<HWND>(in->debug_window);
}

HWND mdbg_main(const MacroInterp* in)
{
    return in->app && in->app->window ? in->app->window->main : nullptr;
}

HINSTANCE mdbg_instance(const MacroInterp* in)
{
    return in->app && in->app->window ? in->app->window->instance : nullptr;
}

// Reads the program, not the injected command, from pos: the raw line
// (marker included) without its newline; the position after it.
std::int32_t mdbg_read_raw(MacroInterp* in, std::int32_t pos, char* text, int size)
{
    const char* inject = in->inject_pos;
    std::int32_t saved = in->pos;
    // Without this the peek and next calls would return the typed command instead of the program.
    in->inject_pos = nullptr;
    mac_set_pos(in, pos);
    int n = 0;
    char c = mac_peek_char(in);
    while (in->pos < in->size && c != '\n' && c != '\r' && c) {
        // What does not fit is read and dropped, so the returned position is right even for the
        // four-byte buffers used for looking at a marker.
        if (n < size - 1)
            text[n++] = c;
        c = mac_next_char(in);
    }
    text[n] = '\0';
    if (in->pos < in->size && (c == '\n' || c == '\r')) {
        char first = c;
        c = mac_next_char(in);
        // Takes CR LF as one line end, as read_program_line does, so that both count the same
        // lines.
        if (in->pos < in->size && (c == '\n' || c == '\r') && c != first)
            mac_next_char(in);
    }
    std::int32_t next = in->pos;
    mac_set_pos(in, saved);
    in->inject_pos = inject;
    return next;
}

// Include marker lines get no number. mac_locate_line leaves them out of debug_line too, and both
// must agree, since that number is used as an index into this table.
bool mdbg_is_marker_line(const char* line)
{
    while (*line == ' ' || *line == '\t' || *line == 7)
        ++line;
    return str_nicompare(line, "begin_include", 13) == 0 || str_nicompare(line, "end_include", 11) == 0;
}

// Collects the line starts on the first call. The reference points into the run's state and must
// not be used after mac_debug_close.
const std::vector<std::int32_t>& mdbg_lines(MacroInterp* in)
{
    static const std::vector<std::int32_t> none;
    MdbgState* st = mdbg_state(in);
    if (!st)
        return none;
    if (!st->built) {
        st->built = true;
        char buf[kMdbgListSize];
        std::int32_t pos = 0;
        while (pos < in->size) {
            std::int32_t next = mdbg_read_raw(in, pos, buf, sizeof buf);
            // A read that does not advance would repeat for ever.
            if (next <= pos)
                break;
            if (!mdbg_is_marker_line(buf))
                st->lines.push_back(pos);
            pos = next;
        }
    }
    return st->lines;
}

int mdbg_line_count(MacroInterp* in)
{
    return int(mdbg_lines(in).size());
}

// The listing line of numbered line n (from 1): "%07d%c: %s".
void mdbg_listing_line(MacroInterp* in, int n, char* out, int size)
{
    *out = '\0';
    const std::vector<std::int32_t>& lines = mdbg_lines(in);
    // A number outside the program leaves the text empty, which mdbg_show_current uses as a sign.
    if (n < 1 || n > int(lines.size()))
        return;
    char raw[kMdbgListSize];
    mdbg_read_raw(in, lines[std::size_t(n - 1)], raw, sizeof raw);
    const char* text = raw;
    char mark = ' ';
    if (*text == 7) {
        mark = char(187);
        ++text;
    } else if (*text == ' ') {
        ++text;
    }
    str_format(out, size, "%07d%c: %s", n, mark, text);
}

// The marker in the program file is itself the record of a breakpoint; no separate list is kept.
bool mdbg_has_break(MacroInterp* in, int n)
{
    const std::vector<std::int32_t>& lines = mdbg_lines(in);
    if (n < 1 || n > int(lines.size()))
        return false;
    char raw[4];
    mdbg_read_raw(in, lines[std::size_t(n - 1)], raw, sizeof raw);
    return raw[0] == 7;
}

// Sets or clears the breakpoint marker of numbered line n; a line without
// a marker byte (the closing "end") is left alone.
void mdbg_set_break(MacroInterp* in, int n, bool on)
{
    const std::vector<std::int32_t>& lines = mdbg_lines(in);
    if (n < 1 || n > int(lines.size()))
        return;
    std::int32_t pos = lines[std::size_t(n - 1)];
    char raw[4];
    mdbg_read_raw(in, pos, raw, sizeof raw);
    // The byte to be overwritten must be a marker, otherwise a character of the statement would be
    // lost.
    if (raw[0] != ' ' && raw[0] != 7)
        return;
    const char* inject = in->inject_pos;
    std::int32_t saved = in->pos;
    // The mark is written into the run's temporary file, so it is still there after RESTART.
    mac_poke_char(in, pos, on ? char(7) : ' ');
    mac_set_pos(in, saved);
    in->inject_pos = inject;
}

// The numbered line holding program position pos; 0 before the first.
int mdbg_line_of_pos(MacroInterp* in, std::int32_t pos)
{
    const std::vector<std::int32_t>& lines = mdbg_lines(in);
    int found = 0;
    for (std::size_t i = 0; i < lines.size() && lines[i] <= pos; ++i)
        found = int(i) + 1;
    return found;
}

// A decimal number of at most 20 characters, optionally signed; false when
// it is not one or does not fit an int.
bool mdbg_parse_int(const char* text, int* out)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    if (!*text)
        return false;
    // strtoll sets errno on overflow but does not clear it, so an old value would look like a
    // failure.
    errno = 0;
    char* end = nullptr;
    // Read into a wider type, so that a number too large for an int is noticed and not cut.
    long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Anything but blanks after the digits refuses the whole text, such as "12a". The output is
    // not written in that case.
    if (*end)
        return false;
    *out = int(v);
    return true;
}

// ---- the listing ------------------------------------------------------------------

void mdbg_list_add_to(MacroInterp* in, HWND dlg, const char* text)
{
    HWND list = GetDlgItem(dlg, 1997);
    if (!list)
        return;
    LRESULT at = SendMessage(list, LB_ADDSTRING, 0, LPARAM(text));
    HDC dc = GetDC(list);
    // The width has to be measured in the font the list draws with; the old font goes back before
    // the device context is released.
    HGDIOBJ old = in->list_font ? SelectObject(dc, static_cast<HFONT>(in->list_font)) : nullptr;
    SIZE ext{0, 0};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &ext);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(list, dc);
    MdbgState* st = mdbg_state(in);
    // A list box does not work out its own horizontal scroll range, so the widest line so far,
    // plus 8 pixels, is set by hand.
    if (st && ext.cx + 8 > st->list_width) {
        st->list_width = int(ext.cx) + 8;
        SendMessage(list, LB_SETHORIZONTALEXTENT, WPARAM(st->list_width), 0);
    }
    // A negative index means that the line could not be added; otherwise the list scrolls to the
    // new line.
    if (at >= 0)
        SendMessage(list, LB_SETTOPINDEX, WPARAM(at), 0);
}

// ---- list-range dialog -------------------------------------------------------------

struct MdbgRange {
    int from = 0, to = 0;
};

// The caller's range arrives as the dialog parameter and is kept in the dialog's user data. It is
// filled in only when the dialog ends with 1.
LRESULT mdbg_list_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        SendDlgItemMessage(dlg, 1000, EM_LIMITTEXT, 20, 0);
        SendDlgItemMessage(dlg, 1001, EM_LIMITTEXT, 20, 0);
        return 1;
    case WM_CLOSE:
        // Closing the dialog this way also asks the macro to stop, while button 1999 just gives up
        // the range.
        mac_request_interrupt();
        EndDialog(dlg, 0);
        return 1;
    case WM_COMMAND: {
        auto* range = reinterpret_cast<MdbgRange*>(GetWindowLongPtr(dlg, DWLP_USER));
        switch (LOWORD(wp)) {
        case 1:  // Enter moves on
            SendMessage(dlg, WM_NEXTDLGCTL, 0, 0);
            return 1;
        case 1998: {
            char a[32], b[32];
            GetDlgItemText(dlg, 1000, a, sizeof a);
            GetDlgItemText(dlg, 1001, b, sizeof b);
            int from = 0, to = 0;
            // Bad input leaves the dialog open. The upper end is not compared with the program
            // here, because mdbg_list cuts it to the last line.
            if (!mdbg_parse_int(a, &from) || !mdbg_parse_int(b, &to) || from < 1 || to < from)
                return 1;
            range->from = from;
            range->to = to;
            EndDialog(dlg, 1);
            return 1;
        }
        case 1999:
            EndDialog(dlg, 0);
            return 1;
        case IDCANCEL:  // Escape
            mac_request_interrupt();
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- breakpoint dialogs --------------------------------------------------------------

struct MdbgBreakCtx {
    MacroInterp* in;
    // Lines that had a breakpoint when the dialog opened; on OK those missing from the list are
    // cleared.
    std::vector<int> at_start;
};

// Reads the number back from the front of a listing line: "0000012 : x = 1" gives 12. A text
// without leading digits gives 0, which is not a line number.
int mdbg_line_number_of_text(const char* text)
{
    char digits[16];
    int n = 0;
    while (n < 11 && text[n] >= '0' && text[n] <= '9') {
        digits[n] = text[n];
        ++n;
    }
    digits[n] = '\0';
    int v = 0;
    return mdbg_parse_int(digits, &v) ? v : 0;
}

// Index of the list line whose text begins with the number as "%07d"; -1.
int mdbg_find_numbered(HWND list, int number)
{
    char key[32];
    std::snprintf(key, sizeof key, "%07d", number);
    int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    std::size_t len = std::strlen(key);
    for (int i = 0; i < count; ++i) {
        char text[kMdbgListSize];
        // LB_GETTEXT copies without a limit, so an entry that would not fit is passed over.
        if (SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof text))
            continue;
        SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        if (std::strncmp(text, key, len) == 0 && (text[len] < '0' || text[len] > '9'))
            return i;
    }
    return -1;
}

// Ends with the chosen line number, or with 0 when cancelled; it sets no breakpoint itself. List
// and number field follow each other: a selection fills in the number, and leaving the field
// selects the line.
LRESULT mdbg_add_break_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* in = reinterpret_cast<MacroInterp*>(lp);
        SendDlgItemMessage(dlg, 1000, EM_LIMITTEXT, 20, 0);
        int count = mdbg_line_count(in);
        char text[kMdbgListSize];
        for (int n = 1; n <= count; ++n) {
            mdbg_listing_line(in, n, text, sizeof text);
            SendDlgItemMessage(dlg, 1001, LB_ADDSTRING, 0, LPARAM(text));
        }
        return 1;
    }
    case WM_CLOSE:
        mac_request_interrupt();
        EndDialog(dlg, 0);
        return 1;
    case WM_COMMAND: {
        HWND list = GetDlgItem(dlg, 1001);
        int id = LOWORD(wp), code = HIWORD(wp);
        if (id == 1001 && code == LBN_SELCHANGE) {
            LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
            if (sel >= 0) {
                char text[kMdbgListSize];
                if (SendMessage(list, LB_GETTEXTLEN, WPARAM(sel), 0) < LRESULT(sizeof text)) {
                    SendMessage(list, LB_GETTEXT, WPARAM(sel), LPARAM(text));
                    SetDlgItemInt(dlg, 1000, UINT(mdbg_line_number_of_text(text)), FALSE);
                }
            }
            return 1;
        }
        if (id == 1000 && code == EN_KILLFOCUS) {
            char typed[32];
            GetDlgItemText(dlg, 1000, typed, sizeof typed);
            int number = 0;
            int at = mdbg_parse_int(typed, &number) ? mdbg_find_numbered(list, number) : -1;
            if (at >= 0) {
                SendMessage(list, LB_SETCURSEL, WPARAM(at), 0);
            } else {
                // The typed number is not in the list, so the field goes back to the number of the
                // selected line.
                LRESULT sel = SendMessage(list, LB_GETCURSEL, 0, 0);
                char text[kMdbgListSize];
                if (sel >= 0 && SendMessage(list, LB_GETTEXTLEN, WPARAM(sel), 0) < LRESULT(sizeof text)) {
                    SendMessage(list, LB_GETTEXT, WPARAM(sel), LPARAM(text));
                    SetDlgItemInt(dlg, 1000, UINT(mdbg_line_number_of_text(text)), FALSE);
                }
            }
            return 1;
        }
        if (id == IDOK) {
            char typed[32];
            GetDlgItemText(dlg, 1000, typed, sizeof typed);
            int number = 0;
            // OK works only for a number found in the list, so the caller gets a listed line.
            if (mdbg_parse_int(typed, &number) && mdbg_find_numbered(list, number) >= 0)
                EndDialog(dlg, number);
            return 1;
        }
        if (id == IDCANCEL) {
            if (!lp)  // Escape
                mac_request_interrupt();
            EndDialog(dlg, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// To be called after each change of the list or its selection: one button needs a selected line,
// the other any line at all.
void mdbg_break_buttons(HWND dlg)
{
    LRESULT count = SendDlgItemMessage(dlg, 1000, LB_GETCOUNT, 0, 0);
    LRESULT selected = SendDlgItemMessage(dlg, 1000, LB_GETSELCOUNT, 0, 0);
    EnableWindow(GetDlgItem(dlg, 1002), selected > 0);
    EnableWindow(GetDlgItem(dlg, 1003), count > 0);
}

// While the dialog is open the list is the sole record of the wanted breakpoints, so they are read
// back from its texts.
std::vector<int> mdbg_listed_lines(HWND list)
{
    std::vector<int> out;
    int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[kMdbgListSize];
        if (SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0) >= LRESULT(sizeof text))
            continue;
        SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        out.push_back(mdbg_line_number_of_text(text));
    }
    return out;
}

// Adding and removing change just the list; the program is written on OK. Leaving in another way
// therefore keeps the breakpoints as they were.
LRESULT mdbg_break_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* ctx = reinterpret_cast<MdbgBreakCtx*>(lp);
        int count = mdbg_line_count(ctx->in);
        char text[kMdbgListSize];
        for (int n = 1; n <= count; ++n)
            if (mdbg_has_break(ctx->in, n)) {
                mdbg_listing_line(ctx->in, n, text, sizeof text);
                SendDlgItemMessage(dlg, 1000, LB_ADDSTRING, 0, LPARAM(text));
                ctx->at_start.push_back(n);
            }
        mdbg_break_buttons(dlg);
        return 1;
    }
    case WM_CLOSE:
        mac_request_interrupt();
        EndDialog(dlg, 0);
        return 1;
    case WM_COMMAND: {
        auto* ctx = reinterpret_cast<MdbgBreakCtx*>(GetWindowLongPtr(dlg, DWLP_USER));
        HWND list = GetDlgItem(dlg, 1000);
        switch (LOWORD(wp)) {
        case 1000:
            if (HIWORD(wp) == LBN_SELCHANGE || HIWORD(wp) == LBN_SELCANCEL)
                mdbg_break_buttons(dlg);
            return 1;
        case 1001: {
            LRESULT n = DialogBoxParam(mdbg_instance(ctx->in), "SBAddBreakDlg", dlg, mdbg_add_break_proc,
                                       LPARAM(ctx->in));
            // A result of 0 is a cancel and a negative one a dialog that failed to open. A line
            // already listed is not added twice.
            if (n > 0 && mdbg_find_numbered(list, int(n)) < 0) {
                char text[kMdbgListSize];
                mdbg_listing_line(ctx->in, int(n), text, sizeof text);
                SendMessage(list, LB_ADDSTRING, 0, LPARAM(text));
            }
            mdbg_break_buttons(dlg);
            return 1;
        }
        case 1002: {
            int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
            // From the end to the start, because deleting an entry moves down those after it:
            // going upwards, with 1 and 2 selected, deleting 1 would put the other at an index
            // already passed.
            for (int i = count - 1; i >= 0; --i)
                if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0)
                    SendMessage(list, LB_DELETESTRING, WPARAM(i), 0);
            mdbg_break_buttons(dlg);
            return 1;
        }
        case 1003:
            SendMessage(list, LB_RESETCONTENT, 0, 0);
            mdbg_break_buttons(dlg);
            return 1;
        case IDOK: {
            std::vector<int> now = mdbg_listed_lines(list);
            for (int n : ctx->at_start) {
                bool kept = false;
                for (int m : now)
                    kept = kept || m == n;
                if (!kept)
                    mdbg_set_break(ctx->in, n, false);
            }
            // Lines that already had a breakpoint are written again with the same byte, which
            // changes nothing.
            for (int n : now)
                mdbg_set_break(ctx->in, n, true);
            EndDialog(dlg, 1);
            return 1;
        }
        case IDCANCEL:
            if (!lp)  // Escape
                mac_request_interrupt();
            EndDialog(dlg, 0);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// ---- the debugger window --------------------------------------------------------------

void mdbg_menu_update(MacroInterp* in)
{
    // Brings the check marks in line with the run's state, which typed commands can change as
    // well. The watches entry needs both the flag and an open window.
    HWND dlg = mdbg_window(in);
    HMENU menu = dlg ? GetMenu(dlg) : nullptr;
    if (!menu)
        return;
    CheckMenuItem(menu, 154, MF_BYCOMMAND | (in->trace == 1 ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, 157,
                  MF_BYCOMMAND | (in->watches_shown && in->watch_window ? MF_CHECKED : MF_UNCHECKED));
}

// Buttons and menu entries mostly turn into command text for mac_debug_give_command, so they take
// the same path as typed commands. The breakpoint and list dialogs run directly from here.
LRESULT mdbg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* in = reinterpret_cast<MacroInterp*>(lp);
        HDC dc = GetDC(dlg);
        // Eight points in pixels, rounded by the added 36: at 96 dpi, (768 + 36) / 72 gives 11.
        // The negative sign asks for character height and not cell height.
        int height = -(8 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
        ReleaseDC(dlg, dc);
        HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH,
                                "Courier New");
        // The list does not own its font, so it is kept for mdbg_destroy_windows to delete.
        in->list_font = font;
        if (font)
            SendDlgItemMessage(dlg, 1997, WM_SETFONT, WPARAM(font), 0);
        SendDlgItemMessage(dlg, 503, EM_LIMITTEXT, kMdbgEditMax, 0);
        HMENU menu = LoadMenu(mdbg_instance(in), "DEBUGMENU");
        if (menu)
            SetMenu(dlg, menu);
        return 1;
    }
    case WM_CLOSE:
        // The window is not destroyed here: the command loop carries out QUIT, which also ends the
        // run.
        mac_debug_give_command(reinterpret_cast<MacroInterp*>(GetWindowLongPtr(dlg, DWLP_USER)), "QUIT");
        return 1;
    case WM_COMMAND: {
        auto* in = reinterpret_cast<MacroInterp*>(GetWindowLongPtr(dlg, DWLP_USER));
        // Null for a command that arrives before WM_INITDIALOG has stored the pointer.
        if (!in)
            return 0;
        switch (LOWORD(wp)) {
        case IDOK: {
            char text[kMacCmdTextSize];
            GetDlgItemText(dlg, 503, text, kMdbgEditMax + 1);
            mac_debug_give_command(in, text);
            return 1;
        }
        case IDCANCEL:  // Escape or closing: the run stops
        case 1005:
        case 101:
            mac_debug_give_command(in, "QUIT");
            return 1;
        case 1000:
        case 152:
            mac_debug_give_command(in, "STEP");
            return 1;
        case 1001:
        case 151:
            mac_debug_give_command(in, "RUN");
            return 1;
        case 1002:
        case 154: {
            bool on = IsDlgButtonChecked(dlg, 1002) == BST_CHECKED;
            if (LOWORD(wp) == 154) {  // the menu entry toggles the check box itself
                on = !on;
                CheckDlgButton(dlg, 1002, on ? BST_CHECKED : BST_UNCHECKED);
            }
            char text[16];
            std::snprintf(text, sizeof text, "%s %s", "TRACE", on ? "ON" : "OFF");
            mac_debug_give_command(in, text);
            return 1;
        }
        case 1003:
        case 155: {
            // May live on the stack, since the modal dialog call returns after the dialog has
            // ended.
            MdbgBreakCtx ctx{in, {}};
            DialogBoxParam(mdbg_instance(in), "SBBreakDlg", dlg, mdbg_break_proc, LPARAM(&ctx));
            return 1;
        }
        case 1004:
        case 156:
            // A nonzero result means that cmd_text holds a command to be carried out like a typed
            // one.
            if (mac_watch_dialog(in)) {
                char text[kMacCmdTextSize];
                mac_copy(text, in->cmd_text, sizeof text);
                mac_debug_give_command(in, text);
            }
            return 1;
        case 153:
            mac_debug_give_command(in, "RESTART");
            return 1;
        case 157:
            mac_debug_give_command(in, "WATCHES");
            return 1;
        case 158:
            mac_debug_give_command(in, "LIST");
            return 1;
        case 159: {
            MdbgRange range;
            if (DialogBoxParam(mdbg_instance(in), "SBListDlg", dlg, mdbg_list_proc, LPARAM(&range)) == 1) {
                char text[64];
                // Makes the three words that mdbg_list splits again, as in "LIST 5 TO 9".
                std::snprintf(text, sizeof text, "%s %d TO %d", "LIST", range.from, range.to);
                mac_debug_give_command(in, text);
            }
            return 1;
        }
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

// One window serves the whole run: an open one is returned as it is. Null means it could not be
// created, which callers must handle.
HWND mdbg_open(MacroInterp* in)
{
    if (in->debug_window)
        return mdbg_window(in);
    HWND dlg = CreateDialogParam(mdbg_instance(in), "SBDebugDlg", mdbg_main(in), mdbg_proc, LPARAM(in));
    if (!dlg)
        return nullptr;
    in->debug_window = dlg;
    in->watches_shown = 1;
    CheckDlgButton(dlg, 1002, in->trace == 1 ? BST_CHECKED : BST_UNCHECKED);
    return dlg;
}

// Used by QUIT and again by mac_debug_close. Each handle is set to null after it is released, so a
// second call finds nothing to do. A null debug_window is also the sign that ends the command
// loop.
void mdbg_destroy_windows(MacroInterp* in)
{
    if (in->watch_window) {
        DestroyWindow(static_cast<HWND>(in->watch_window));
        in->watch_window = nullptr;
    }
    if (in->debug_window) {
        HWND dlg = mdbg_window(in);
        HMENU menu = GetMenu(dlg);
        DestroyWindow(dlg);
        if (menu)
            DestroyMenu(menu);
        in->debug_window = nullptr;
    }
    // Deleted after the window, whose list was still using it.
    if (in->list_font) {
        DeleteObject(static_cast<HFONT>(in->list_font));
        in->list_font = nullptr;
    }
}

// Lists the current line (with its debugger line number) and scrolls to it.
void mdbg_show_current(MacroInterp* in)
{
    // The program text is not wanted here, so a tiny buffer takes the little that fits.
    char file[kMacPathSize], text[4];
    int line = 0, debug_line = 0;
    mac_locate_line(in, file, sizeof file, &line, &debug_line, text, sizeof text);
    char listing[kMdbgListSize];
    mdbg_listing_line(in, debug_line, listing, sizeof listing);
    // No numbered line belongs to the position, so the number stands alone.
    if (!*listing)
        std::snprintf(listing, sizeof listing, "%07d : ", debug_line);
    mac_debug_list_add(in, listing);
}

// Empty text with the pointer at its start makes the character functions read the program again.
void mdbg_clear_command(MacroInterp* in)
{
    in->cmd_text[0] = '\0';
    in->inject_pos = in->cmd_text;
}

// Whether the next statement is one to stop at; remembers where it is.
bool mdbg_stoppable(MacroInterp* in)
{
    MdbgState* st = mdbg_state(in);
    if (!st)
        return false;
    // A typed statement runs without a stop; the program statement after
    // it stops again.
    if (in->inject_pos && *in->inject_pos) {
        st->last_line = -1;
        st->last_pos = -1;
        return false;
    }
    // Looking at the next token overwrites the current one, so all four token fields are saved and
    // put back; the interpreter must not notice the look ahead.
    std::int32_t kind = in->token_kind, id = in->token_id, chars = in->token_chars;
    char saved_text[kMacTokenSize];
    mac_copy(saved_text, in->token_text, sizeof saved_text);
    int got = mac_get_token(in);
    int got_id = in->token_id;
    // Must come before the fields are restored, as it takes back the token just read.
    mac_unget_token(in);
    in->token_kind = kind;
    in->token_id = id;
    in->token_chars = chars;
    mac_copy(in->token_text, saved_text, sizeof in->token_text);
    // Comments, empty lines, the program end and include markers are no statements to stop at. An
    // !INCLUDE line left in the program is passed over as well while no error is set.
    if (got == kTokComment || (got == kTokDelim && (got_id == kIdEol || got_id == kIdEnd)) ||
        got_id == kKwBeginInclude || got_id == kKwEndInclude || (got_id == kKwBangInclude && in->last_error == -1))
        return false;
    char file[kMacPathSize], text[4];
    int line = 0, debug_line = 0;
    mac_locate_line(in, file, sizeof file, &line, &debug_line, text, sizeof text);
    // A line stops once, even when it is tested again for a second statement. After an error or at
    // the end of the macro it stops regardless.
    bool stop = in->last_error != -1 || in->ended == 1 || debug_line != st->last_line;
    st->last_line = debug_line;
    st->last_pos = in->pos;
    return stop;
}

// LIST [from [word to]]: the program lines of the range.
void mdbg_list(MacroInterp* in, const char* args)
{
    // Up to three words are split off and the middle one is not examined. No word lists the whole
    // program, one number lists that line, and the third word gives the end of a range.
    char words[3][32] = {"", "", ""};
    int count = 0;
    const char* p = args;
    while (*p && count < 3) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        int n = 0;
        while (*p && *p != ' ' && *p != '\t') {
            if (n < 31)
                words[count][n++] = *p;
            ++p;
        }
        words[count][n] = '\0';
        ++count;
    }
    int total = mdbg_line_count(in);
    int from = 1, to = total;
    if (count >= 1) {
        if (!mdbg_parse_int(words[0], &from))
            return;
        to = from;
    }
    if (count >= 3 && !mdbg_parse_int(words[2], &to))
        return;
    if (from < 1)
        from = 1;
    // In a program of 40 lines, "LIST 35 TO 90" lists 35 to 40; a start beyond the end lists
    // nothing.
    if (to > total)
        to = total;
    char text[kMdbgListSize];
    for (int n = from; n <= to; ++n) {
        mdbg_listing_line(in, n, text, sizeof text);
        mac_debug_list_add(in, text);
    }
}

// Carries out cmd_text; true when the run goes on.
bool mdbg_carry_out(MacroInterp* in)
{
    // Returns false when the debugger is to wait for another command. A first word that is no
    // command makes the whole text a macro statement.
    const char* p = in->cmd_text;
    while (*p == ' ' || *p == '\t')
        ++p;
    char word[16];
    int n = 0;
    const char* q = p;
    while (*q && *q != ' ' && *q != '\t' && *q != '\n' && *q != '\r') {
        if (n < 15)
            word[n] = *q;
        ++n;
        ++q;
    }
    word[n < 15 ? n : 15] = '\0';
    // Too long for the buffer and so no command; blanked, because its cut-off beginning must not
    // be compared.
    if (n >= 15)
        word[0] = '\0';
    const char* rest = q;
    while (*rest == ' ' || *rest == '\t')
        ++rest;
    static const char* const kCommands[] = {"RUN", "STEP", "QUIT", "TRACE", "RESTART",
                                            "LIST", "WATCHES", "HELP", "CLEAR"};
    int command = 0;
    // The case numbers below are the places in kCommands counted from 1, so the two must be
    // changed together.
    for (int i = 0; i < 9 && !command; ++i)
        if (*word && str_icompare(word, kCommands[i]) == 0)
            command = i + 1;
    switch (command) {
    case 1:
    case 2:
        mdbg_clear_command(in);
        if (in->ended == 0) {
            // Mode 2 runs on without stopping, and mode 1 stops before the next statement.
            in->debug_mode = command == 1 ? 2 : 1;
            return true;
        }
        in->debug_mode = 1;
        MessageBox(mdbg_window(in), "Macro Ended", "Debug", MB_OK | MB_ICONEXCLAMATION);
        return false;
    case 3:
        in->debug_mode = 0;
        mdbg_clear_command(in);
        // The end token tells the interpreter to finish; with the mode at 0 the debugger does not
        // come back.
        in->token_id = kIdEnd;
        mdbg_destroy_windows(in);
        in->watches_shown = 0;
        return true;
    case 4: {
        char second[8];
        int m = 0;
        while (rest[m] && rest[m] != ' ' && rest[m] != '\t' && m < 7) {
            second[m] = rest[m];
            ++m;
        }
        second[m] = '\0';
        // Another word than ON or OFF leaves the setting alone. The check box is set again in
        // either case, so that it shows the true state.
        if (str_icompare(second, "ON") == 0)
            in->trace = 1;
        else if (str_icompare(second, "OFF") == 0)
            in->trace = 0;
        in->debug_mode = 1;
        CheckDlgButton(mdbg_window(in), 1002, in->trace == 1 ? BST_CHECKED : BST_UNCHECKED);
        return false;
    }
    case 5: {
        in->debug_mode = 1;
        in->inject_pos = nullptr;
        // Back to the start of the program, with a Break statement put in front of it. That
        // statement runs unstopped, and the first statement of the program then stops.
        mac_set_pos(in, 0);
        mac_copy(in->cmd_text, "Break\n", sizeof in->cmd_text);
        in->inject_pos = in->cmd_text;
        in->ended = 0;
        in->token_kind = 0;
        in->token_id = 0;
        in->token_text[0] = '\0';
        MdbgState* st = mdbg_state(in);
        if (st) {
            st->last_line = -1;
            st->last_pos = -1;
        }
        return true;
    }
    case 6:
        mdbg_list(in, rest);
        return false;
    case 7:
        // The command loop opens the watch window on its next turn, provided there are watches.
        in->watches_shown = 1;
        return false;
    case 8:
        help_context(in->app, 821);
        return false;
    case 9:
        SendDlgItemMessage(mdbg_window(in), 1997, LB_RESETCONTENT, 0, 0);
        if (MdbgState* st = mdbg_state(in)) {
            st->list_width = 0;
            SendDlgItemMessage(mdbg_window(in), 1997, LB_SETHORIZONTALEXTENT, 0, 0);
        }
        return false;
    default: {
        // A statement: read before the program. A second line (a blank ends
        // a run of line feeds) keeps the text in place until the statement
        // has read its line end, so that an error found there is still one
        // of the command line.
        std::size_t len = std::strlen(in->cmd_text);
        // At this length the newline takes the last byte but one and the terminator the last.
        if (len > std::size_t(kMdbgEditMax))
            len = std::size_t(kMdbgEditMax);
        in->cmd_text[len++] = '\n';
        // Two more characters are added only if the terminator still fits: with 100 bytes and a
        // length of 97 they go to 97 and 98, and the zero to 99.
        if (len + 2 < sizeof in->cmd_text) {
            in->cmd_text[len++] = ' ';
            in->cmd_text[len++] = '\n';
        }
        in->cmd_text[len] = '\0';
        in->inject_pos = in->cmd_text;
        in->debug_mode = 1;
        if (MdbgState* st = mdbg_state(in)) {
            st->last_line = -1;
            st->last_pos = -1;
        }
        return true;
    }
    }
}

// Waits for commands until one lets the run go on.
void mdbg_command_loop(MacroInterp* in)
{
    // Each turn brings watches, menu and listing up to date, waits for one command and carries it
    // out. It ends when a command lets the run go on or the window is gone.
    for (;;) {
        if (in->watches_shown && !in->watches.empty()) {
            mac_watches_open(in);
            mac_watches_refresh(in);
        }
        if (!in->debug_window)
            return;
        mdbg_menu_update(in);
        mdbg_show_current(in);
        HWND dlg = mdbg_window(in);
        SetDlgItemText(dlg, 503, "");
        SetFocus(GetDlgItem(dlg, 503));
        // Text left from the last command would otherwise be read as part of the program.
        mdbg_clear_command(in);
        in->cmd_ready = 0;
        MSG msg{};
        bool quit = false;
        // Messages are handled here until mac_debug_give_command sets the flag, so the window
        // works while the macro stands still.
        while (!in->cmd_ready) {
            // GetMessage returns 0 for WM_QUIT.
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                quit = true;
                break;
            }
            mac_debug_dispatch(in, &msg);
        }
        if (quit) {
            // The application is closing: the run ends and the quit goes on
            // to the main loop.
            mac_copy(in->cmd_text, "QUIT", sizeof in->cmd_text);
            mdbg_carry_out(in);
            // The message has been taken from the queue, so it has to be posted again for the
            // outer loop to see it.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (mdbg_carry_out(in))
            return;
        if (!in->debug_window)
            return;
    }
}

}  // namespace

// The one way in for commands from the window: it shows the text in the field, stores it, echoes
// it in the listing and ends the wait in mdbg_command_loop, which then carries it out.
void mac_debug_give_command(MacroInterp* in, const char* text)
{
    if (!in)
        return;
    char bounded[kMacCmdTextSize];
    // Cut to the length that leaves room for the newline; the copy also allows text to be cmd_text
    // itself.
    mac_copy(bounded, text, kMdbgEditMax + 1);
    if (in->debug_window)
        SetDlgItemText(mdbg_window(in), 503, bounded);
    mac_copy(in->cmd_text, bounded, sizeof in->cmd_text);
    in->inject_pos = in->cmd_text;
    mac_debug_list_add(in, bounded);
    in->cmd_ready = 1;
}

void mac_debug_list_add(MacroInterp* in, const char* text)
{
    if (in->debug_window)
        mdbg_list_add_to(in, mdbg_window(in), text);
}

// The dialogs go first, because IsDialogMessage handles their keys, such as Tab and Escape. A
// message it has processed must not be dispatched a second time.
void mac_debug_dispatch(MacroInterp* in, MSG* msg)
{
    if (in->debug_window && IsDialogMessage(mdbg_window(in), msg))
        return;
    if (in->watch_window && IsDialogMessage(static_cast<HWND>(in->watch_window), msg))
        return;
    ui_message_pump_step(in->app, msg);
}

// Does nothing in mode 0, may wait for commands in mode 1, and at most traces in mode 2. The
// result is 1 in mode 1 and 0 in the others.
int mac_debug_hook(MacroInterp* in)
{
    if (!in->debug_mode)
        return 0;
    if (in->debug_mode == 1) {
        if (!mdbg_stoppable(in))
            return 1;
        HWND dlg = mdbg_open(in);
        if (!dlg) {
            int answer = MessageBox(mdbg_main(in), "There is a problem with the debugger\nContinue without debugging?",
                                    "Debugger Error", MB_YESNO | MB_ICONQUESTION);
            // Answering No ends the run; with Yes it goes on. The debugger is switched off in both
            // cases.
            if (answer != IDYES)
                in->token_id = kIdEnd;
            in->debug_mode = 0;
            mdbg_clear_command(in);
            return 1;
        }
        ShowWindow(dlg, SW_SHOW);
        // The window takes input only while it waits for a command; it is disabled again before
        // the statement runs.
        EnableWindow(dlg, TRUE);
        mdbg_command_loop(in);
        // QUIT may have destroyed the window in the loop above.
        if (in->debug_window) {
            EnableWindow(mdbg_window(in), FALSE);
            // With tracing on the window stays visible between stops instead of flickering.
            if (in->trace != 1)
                ShowWindow(mdbg_window(in), SW_HIDE);
        }
        return 1;
    }
    // Mode 2 with tracing lists each statement line as it is reached, but does not wait.
    if (in->trace == 1 && mdbg_stoppable(in)) {
        HWND dlg = mdbg_open(in);
        if (!dlg)
            return 0;
        ShowWindow(dlg, SW_SHOW);
        if (in->watches_shown && !in->watches.empty()) {
            mac_watches_open(in);
            mac_watches_refresh(in);
        }
        mdbg_show_current(in);
        MSG msg{};
        // Handles what is waiting, so that the windows are redrawn while the macro runs, and
        // leaves off if the debugger window disappears.
        while (in->debug_window && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // PeekMessage has removed the quit message, so it is put back for the main loop.
                PostQuitMessage(int(msg.wParam));
                break;
            }
            mac_debug_dispatch(in, &msg);
        }
    }
    return 0;
}

// Opens the debugger window if needed and adds the file's lines to its listing. When the file
// cannot be opened, nothing is listed and no error is raised.
void mac_debug_show_file(MacroInterp* in, const char* path)
{
    if (!mdbg_open(in))
        return;
    std::FILE* f = std::fopen(path, "r");
    if (!f)
        return;
    char line[2048];
    while (std::fgets(line, sizeof line, f)) {
        std::size_t n = std::strlen(line);
        if (n && line[n - 1] == '\n') {
            line[--n] = '\0';
        } else if (n == sizeof line - 1) {
            // The rest of an overlong line is dropped.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {
            }
        }
        // Removes the CR of a CR LF pair, which would otherwise show up in the list.
        if (n && line[n - 1] == '\r')
            line[--n] = '\0';
        mac_debug_list_add(in, line);
    }
    std::fclose(f);
}

void mac_debug_close(MacroInterp* in)
{
    mdbg_destroy_windows(in);
    // The cast gives delete the real type, without which the line table would not be released;
    // deleting null is allowed.
    delete static_cast<MdbgState*>(in->line_table);
    in->line_table = nullptr;
}

// Handles "break", which stops before the next statement, and "break [clear] at", followed by
// "label" and a name or by an optional "line" and an expression, which sets or clears a mark.
void mac_debug_break(MacroInterp* in)
{
    if (!in->debug_mode) {
        // Without the debugger the statement has no effect, and its arguments are not even
        // checked.
        mac_skip_line(in);
        return;
    }
    if (str_icompare(in->token_text, "INTERNAL_BREAK") == 0) {
        in->debug_mode = 1;
        return;
    }
    mac_get_token(in);
    if (mac_tok_line_end(in) || in->token_kind == kTokComment) {
        in->debug_mode = 1;
        return;
    }
    bool clear = false;
    // The token kind is tested too, so that a quoted "CLEAR" is not taken for the word.
    if (in->token_kind != kTokString && str_icompare(in->token_text, "CLEAR") == 0) {
        clear = true;
        mac_get_token(in);
    }
    if (in->token_kind == kTokString || str_icompare(in->token_text, "AT") != 0)
        mac_error(in, 0);
    mac_get_token(in);
    int line = 0;
    if (in->token_kind != kTokString && str_icompare(in->token_text, "LABEL") == 0) {
        mac_get_token(in);
        if (in->token_kind != kTokName && in->token_kind != kTokWord)
            mac_error(in, 0);
        // An unknown label leaves the line at 0, and the range test at the end then ignores the
        // statement.
        std::int32_t pos = mac_label_find(in, in->token_text);
        if (pos >= 0)
            line = mdbg_line_of_pos(in, pos);
    } else {
        // Without the word "line" the token already belongs to the expression and has to go back.
        if (!mac_tok_keyword(in, kKwLine))
            mac_unget_token(in);
        MacroValue v;
        mac_eval_expr(in, &v);
        if (v.type != kMacInt)
            mac_error(in, 0);
        line = v.v.i;
    }
    // A line number outside the program is passed over without an error.
    if (line >= 1 && line <= mdbg_line_count(in))
        mdbg_set_break(in, line, !clear);
}

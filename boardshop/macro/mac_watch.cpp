// Debugger watches: the watch dialog that turns picked variables into a
// `watch` statement, and the watches window that shows each watched
// expression with its value and turns a selection into `unwatch`.
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/frame.h"
#include "macro/mac_debug.h"
#include "macro/mac_interp.h"
#include "macro/macro.h"
#include "plat/plat.h"

using namespace plat;

namespace {

// "WATCH " and the entry must fit the debugger's command with its newline.
constexpr int kMwatchEntryMax = kMacCmdTextSize - 8;

// True only while mac_watches_open creates the window. Moves made during creation, including the
// one in WM_INITDIALOG, then leave in->watch_place as it was.
bool g_mwatch_creating = false;

// Walks the variable tree in order, left subtree, name, right subtree, so the names reach the list
// in the tree's own order. A null node is an empty subtree and ends the recursion.
void mwatch_add_vars(HWND list, const MacroVar* v)
{
    if (!v)
        return;
    mwatch_add_vars(list, v->left);
    SendMessage(list, LB_ADDSTRING, 0, LPARAM(v->name));
    mwatch_add_vars(list, v->right);
}

// The entry becomes the selected lines in list order, each left out when
// it would bring the entry to 2,042 characters or more.
void mwatch_entry_from_selection(HWND dlg)
{
    HWND list = GetDlgItem(dlg, 1997);
    std::string entry;
    int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETSEL gives a positive value for a selected line; 0 and the error value -1 both
        // count as not selected.
        if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) <= 0)
            continue;
        LRESULT len = SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0);
        // This test leaves out the separating blank, which the test below adds. With an entry of
        // 2,000 characters, a line of 41 passes here (2,041) but is dropped there (2,042).
        // Skipping rather than stopping lets a later, shorter line still fit.
        if (len < 0 || std::size_t(len) + entry.size() >= std::size_t(kMwatchEntryMax))
            continue;
        std::string text(std::size_t(len) + 1, '\0');
        SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(&text[0]));
        // LB_GETTEXTLEN may report more than the text's real length, so the string is cut at its
        // terminator.
        text.resize(std::strlen(text.c_str()));
        if (!entry.empty()) {
            if (entry.size() + 1 + text.size() >= std::size_t(kMwatchEntryMax))
                continue;
            entry += ' ';
        }
        entry += text;
    }
    // Replaces the whole entry field, so anything typed there is lost when the selection changes.
    SetDlgItemText(dlg, 1000, entry.c_str());
}

LRESULT mwatch_dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* in = reinterpret_cast<MacroInterp*>(lp);
        mwatch_add_vars(GetDlgItem(dlg, 1997), in->vars);
        // EM_LIMITTEXT restrains typing only, not SetDlgItemText, which is why
        // mwatch_entry_from_selection keeps the limit itself.
        SendDlgItemMessage(dlg, 1000, EM_LIMITTEXT, kMwatchEntryMax, 0);
        return 1;
    }
    case WM_CLOSE:
        mac_request_interrupt();
        EndDialog(dlg, 0);
        return 1;
    case WM_COMMAND: {
        auto* in = reinterpret_cast<MacroInterp*>(GetWindowLongPtr(dlg, DWLP_USER));
        switch (LOWORD(wp)) {
        case 1997:
            if (HIWORD(wp) == LBN_SELCHANGE || HIWORD(wp) == LBN_SELCANCEL)
                mwatch_entry_from_selection(dlg);
            return 1;
        case IDOK: {
            char entry[kMwatchEntryMax + 1];
            GetDlgItemText(dlg, 1000, entry, sizeof entry);
            // An empty entry leaves the dialog open.
            if (!*entry)
                return 1;
            // The statement travels back in in->cmd_text; the result 1 tells the caller that it is
            // there.
            std::snprintf(in->cmd_text, sizeof in->cmd_text, "%s %s", "WATCH", entry);
            EndDialog(dlg, 1);
            return 1;
        }
        case IDCANCEL:
            // A pressed button sends its window handle in lp, so it cancels without interrupting
            // the macro.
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

// A null watch_window is how the other functions know that no window is open, so it must be
// cleared with the window's destruction. Harmless when none is open.
void mwatch_destroy(MacroInterp* in)
{
    if (in->watch_window)
        DestroyWindow(static_cast<HWND>(in->watch_window));
    in->watch_window = nullptr;
    in->watches_shown = 0;
}

// Builds one command from the first word of each selected line: "width = 3.5" and "height = 2"
// give "unwatch width height".
void mwatch_unwatch(HWND dlg, MacroInterp* in)
{
    HWND list = GetDlgItem(dlg, 1000);
    std::string text = "unwatch ";
    int added = 0;
    int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) <= 0)
            continue;
        LRESULT len = SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0);
        if (len < 0)
            continue;
        std::string line(std::size_t(len) + 1, '\0');
        SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(&line[0]));
        line.resize(std::strcspn(line.c_str(), " \t\r\n"));
        // The 2 leaves room for the separating blank and the terminator; a line that does not fit
        // is left out and stays watched.
        if (line.empty() || line.size() + text.size() + 2 >= std::size_t(kMacCmdTextSize))
            continue;
        if (added)
            text += ' ';
        text += line;
        ++added;
    }
    if (added)
        mac_debug_give_command(in, text.c_str());
    // Clearing the selection by message (-1 means every line) sends no LBN_SELCHANGE, so the
    // button has to be disabled here.
    EnableWindow(GetDlgItem(dlg, 1001), FALSE);
    SendMessage(list, LB_SETSEL, FALSE, LPARAM(-1));
}

LRESULT mwatch_window_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        auto* in = reinterpret_cast<MacroInterp*>(lp);
        SendDlgItemMessage(dlg, 1000, LB_SETHORIZONTALEXTENT, 32767, 0);
        const std::int32_t* p = in->watch_place;
        // Equal left and right edges mean no stored place, and the template's position stands. The
        // place holds edges while MoveWindow takes a size: 100, 50, 400, 250 becomes 300 wide and
        // 200 high.
        if (p[0] != p[2])
            MoveWindow(dlg, p[0], p[1], p[2] - p[0], p[3] - p[1], TRUE);
        return 1;
    }
    case WM_MOVE: {
        auto* in = reinterpret_cast<MacroInterp*>(GetWindowLongPtr(dlg, DWLP_USER));
        // WM_MOVE can arrive before WM_INITDIALOG has stored the interpreter pointer.
        if (!in || g_mwatch_creating)
            return 0;
        RECT r{};
        GetWindowRect(dlg, &r);
        in->watch_place[0] = r.left;
        in->watch_place[1] = r.top;
        in->watch_place[2] = r.right;
        in->watch_place[3] = r.bottom;
        return 0;
    }
    case WM_CLOSE: {
        auto* in = reinterpret_cast<MacroInterp*>(GetWindowLongPtr(dlg, DWLP_USER));
        mac_request_interrupt();
        // The window is modeless, so it is ended by DestroyWindow and not by EndDialog.
        if (in)
            mwatch_destroy(in);
        return 1;
    }
    case WM_COMMAND: {
        auto* in = reinterpret_cast<MacroInterp*>(GetWindowLongPtr(dlg, DWLP_USER));
        if (!in)
            return 0;
        switch (LOWORD(wp)) {
        case 1000:
            if (HIWORD(wp) == LBN_SELCHANGE || HIWORD(wp) == LBN_SELCANCEL)
                EnableWindow(GetDlgItem(dlg, 1001), SendDlgItemMessage(dlg, 1000, LB_GETSELCOUNT, 0, 0) > 0);
            return 1;
        case 1001:
            mwatch_unwatch(dlg, in);
            return 1;
        case IDOK:  // Close
            mwatch_destroy(in);
            return 1;
        case IDCANCEL:  // Escape
            mac_request_interrupt();
            mwatch_destroy(in);
            return 1;
        default:
            return 0;
        }
    }
    default:
        return 0;
    }
}

}  // namespace

// Runs modally; a cancelled dialog and one that could not be created (-1) both give 0.
int mac_watch_dialog(MacroInterp* in)
{
    HINSTANCE inst = in->app && in->app->window ? in->app->window->instance : nullptr;
    return DialogBoxParam(inst, "SBWatchDlg", static_cast<HWND>(in->debug_window), mwatch_dialog_proc,
                          LPARAM(in)) == 1
               ? 1
               : 0;
}

// Opens the window with an empty list, which mac_watches_refresh fills. If creation fails,
// watch_window stays null and a later call tries again.
void mac_watches_open(MacroInterp* in)
{
    if (in->watch_window)
        return;
    HINSTANCE inst = in->app && in->app->window ? in->app->window->instance : nullptr;
    HWND main = in->app && in->app->window ? in->app->window->main : nullptr;
    g_mwatch_creating = true;
    HWND dlg = CreateDialogParam(inst, "SBWatchesDlg", main, mwatch_window_proc, LPARAM(in));
    g_mwatch_creating = false;
    if (!dlg)
        return;
    in->watch_window = dlg;
    ShowWindow(dlg, SW_SHOW);
}

void mac_watches_refresh(MacroInterp* in)
{
    HWND dlg = static_cast<HWND>(in->watch_window);
    if (!dlg)
        return;
    SendDlgItemMessage(dlg, 1000, LB_RESETCONTENT, 0, 0);
    // The expressions are read as injected text; the program's place and
    // token are put back afterwards.
    std::int32_t pos = in->pos;
    std::int32_t kind = in->token_kind, id = in->token_id, chars = in->token_chars;
    // Evaluation overwrites the token buffer, so its text is copied, not pointed to.
    std::string token = in->token_text;
    // Looping over a copy keeps the iteration valid even if an evaluation changes in->watches.
    const std::vector<std::string> watches = in->watches;
    for (const std::string& expr : watches) {
        // The extra lines (a blank ends a run of line feeds) keep the text
        // until the expression has read past its end, so that its errors are reported as the command line's.
        std::snprintf(in->cmd_text, sizeof in->cmd_text, "%s\n \n \n", expr.c_str());
        in->inject_pos = in->cmd_text;
        MacroValue v;
        bool ok = true;
        try {
            mac_eval_expr(in, &v);
        } catch (const MacroAbort&) {
            // Reported in its command-line form; the other watches go on.
            ok = false;
        }
        // Runs after a failed expression too, so each watch starts from the program's saved place
        // with no injected text left over.
        in->cmd_text[0] = '\0';
        in->inject_pos = in->cmd_text;
        in->inject_pos = nullptr;
        mac_set_pos(in, pos);
        in->inject_pos = in->cmd_text;
        // The window may have been closed during the evaluation, which makes dlg stale. A failed
        // expression gets no line.
        if (!ok || !in->watch_window)
            continue;
        // Makes the value text whatever its type, so that v.v.s can be read. mwatch_unwatch relies
        // on the line starting with the expression.
        mac_convert_value(kMacString, &v);
        std::string line = expr;
        line += " = ";
        line += v.v.s;
        SendDlgItemMessage(dlg, 1000, LB_ADDSTRING, 0, LPARAM(line.c_str()));
    }
    in->token_kind = kind;
    in->token_id = id;
    in->token_chars = chars;
    mac_copy(in->token_text, token.c_str(), sizeof in->token_text);
}

void mac_watches_close_if_empty(MacroInterp* in)
{
    if (in->watches.empty() && in->watch_window)
        mwatch_destroy(in);
}

// Leaves the window open while watches remain, but resets watches_shown in either case.
void mac_watch_window_close(MacroInterp* in)
{
    mac_watches_close_if_empty(in);
    in->watches_shown = 0;
}

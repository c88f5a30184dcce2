// The dialog keyboard: Tab and Shift+Tab through the tab stops, arrows
// inside a group, Enter for the default (or focused) push button, Escape
// for Cancel; everything else is translated and dispatched.
#include <algorithm>
#include <cctype>

#include "plat/msgbox.h"
#include "win_internal.h"

namespace plat {

using namespace detail;

namespace {

// The control's own state: a dialog's controls count as visible while the
// dialog itself is still hidden (during WM_INITDIALOG).
bool can_focus(HWND h)
{
    return (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) && IsWindowEnabled(h);
}

std::vector<HWND> controls_of(HWND dlg)
{
    Window* w = win(dlg);
    return w ? w->children : std::vector<HWND>{};
}

bool is_push_button(HWND h)
{
    return (SendMessage(h, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The mnemonic letter of a control's text ("&Yes" -> 'y'), lower case; 0 for none.
int mnemonic_of(HWND h)
{
    char buf[256] = {};
    GetWindowText(h, buf, int(sizeof buf));
    for (const char* p = buf; *p && p[1]; ++p) {
        if (*p != '&')
            continue;
        if (p[1] != '&')
            return std::tolower(static_cast<unsigned char>(p[1]));
        ++p;  // "&&" shows an ampersand
    }
    return 0;
}

// A letter typed in a dialog (with Alt, or where the focus takes no
// characters): the control whose text underlines it, searched from the one
// after the focus. A button is pressed (a push button is clicked, a check
// box or radio button clicked and focused); a label moves the focus to the
// tab stop after it. False when no control has that letter.
bool press_mnemonic(HWND dlg, HWND focus, int ch)
{
    ch = std::tolower(ch);
    if (ch <= ' ')
        return false;
    std::vector<HWND> all = controls_of(dlg);
    std::size_t n = all.size();
    auto it = std::find(all.begin(), all.end(), focus);
    std::size_t at = it == all.end() ? n - 1 : std::size_t(it - all.begin());
    for (std::size_t k = 1; k <= n; ++k) {
        HWND c = all[(at + k) % n];
        if (!can_focus(c) || mnemonic_of(c) != ch)
            continue;
        LRESULT code = SendMessage(c, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            if (GetWindowLong(c, GWL_STYLE) & SS_NOPREFIX)
                continue;
            if (HWND next = GetNextDlgTabItem(dlg, c, FALSE))
                SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(next), TRUE);
            return true;
        }
        if (!(code & DLGC_BUTTON) && !is_push_button(c))
            continue;
        if (!is_push_button(c))
            SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(c), TRUE);
        SendMessage(c, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

}  // namespace

// The search starts from the control's place in the tab order, also when the
// control itself is no tab stop (a clicked control, an unchecked radio button).
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous)
{
    std::vector<HWND> all = controls_of(dlg);
    auto is_stop = [](HWND c) { return (GetWindowLong(c, GWL_STYLE) & WS_TABSTOP) && can_focus(c); };
    if (std::none_of(all.begin(), all.end(), is_stop))
        return nullptr;
    std::size_t n = all.size();
    auto it = std::find(all.begin(), all.end(), ctl);
    std::size_t at = it == all.end() ? (previous ? 0 : n - 1) : std::size_t(it - all.begin());
    for (std::size_t k = 1; k <= n; ++k) {
        HWND c = all[previous ? (at + n - k) % n : (at + k) % n];
        if (is_stop(c))
            return c;
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous)
{
    std::vector<HWND> all = controls_of(dlg);
    auto it = std::find(all.begin(), all.end(), ctl);
    if (it == all.end())
        return nullptr;
    std::size_t first = std::size_t(it - all.begin());
    while (first > 0 && !(GetWindowLong(all[first], GWL_STYLE) & WS_GROUP))
        --first;
    std::size_t last = first + 1;
    while (last < all.size() && !(GetWindowLong(all[last], GWL_STYLE) & WS_GROUP))
        ++last;
    std::vector<HWND> group;
    for (std::size_t i = first; i < last; ++i)
        if (can_focus(all[i]) || all[i] == ctl)
            group.push_back(all[i]);
    auto at = std::find(group.begin(), group.end(), ctl);
    std::size_t i = std::size_t(at - group.begin());
    std::size_t n = group.size();
    return group[previous ? (i + n - 1) % n : (i + 1) % n];
}

BOOL IsDialogMessage(HWND dlg, MSG* msg)
{
    if (!msg || !win(dlg) || (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)))
        return FALSE;
    if (msg->message == WM_KEYDOWN) {
        LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, LPARAM(msg));
        int vk = int(msg->wParam);
        if (!(code & DLGC_WANTALLKEYS)) {
            switch (vk) {
            case VK_TAB:
                if (code & DLGC_WANTTAB)
                    break;
                SendMessage(dlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
                return TRUE;
            case VK_RETURN: {
                HWND focus = GetFocus();
                int id = focus && IsChild(dlg, focus) && is_push_button(focus)
                             ? GetDlgCtrlID(focus)
                             : LOWORD(std::uintptr_t(SendMessage(dlg, DM_GETDEFID, 0, 0)));
                HWND button = GetDlgItem(dlg, id);
                if (button && !IsWindowEnabled(button)) {
                    MessageBeep(0);
                    return TRUE;
                }
                SendMessage(dlg, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), LPARAM(button));
                return TRUE;
            }
            case VK_ESCAPE:
                SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & DLGC_WANTARROWS)
                    break;
                HWND next = GetNextDlgGroupItem(dlg, msg->hwnd, vk == VK_LEFT || vk == VK_UP);
                if (next && next != msg->hwnd) {
                    SendMessage(dlg, WM_NEXTDLGCTL, WPARAM(next), TRUE);
                    if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                        SendMessage(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            }
        }
    }
    if (msg->message == WM_SYSCHAR || msg->message == WM_CHAR) {
        LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, LPARAM(msg));
        bool wants = (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) != 0;
        if (msg->message == WM_SYSCHAR || !wants) {
            if (press_mnemonic(dlg, msg->hwnd, int(msg->wParam)))
                return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

}  // namespace plat

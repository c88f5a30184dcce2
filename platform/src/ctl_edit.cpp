// Edit control, single- and multi-line: text with a limit on what the user
// types, selection, typing and deleting with EN_UPDATE/EN_CHANGE, the focus
// notifications, read-only, numbers only, forced case, modified flag.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "ctl_internal.h"
#include "plat/msgbox.h"

namespace plat::detail {

namespace {

constexpr std::size_t kDefaultLimit = 30000;       // characters, until EM_LIMITTEXT
constexpr std::size_t kLargestLimit = 0x7FFFFFFE;  // EM_LIMITTEXT 0

struct EditState : ControlState {
    std::size_t limit = kDefaultLimit;
    std::size_t start = 0;  // selection, start <= end
    std::size_t end = 0;
    bool modified = false;
};

DWORD ctl_edit_style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }
std::string& ctl_edit_text(HWND h) { return win(h)->text; }

void changed(HWND h)
{
    control_state<EditState>(h)->modified = true;
    InvalidateRect(h, nullptr, TRUE);
    control_notify(h, EN_UPDATE);
    control_notify(h, EN_CHANGE);
}

// Replaces the selection with s, keeping within the limit when the user types;
// false when nothing fits.
bool replace_selection(HWND h, std::string s, bool limited)
{
    auto* e = control_state<EditState>(h);
    std::string& t = ctl_edit_text(h);
    e->end = std::min(e->end, t.size());
    e->start = std::min(e->start, e->end);
    std::size_t kept = t.size() - (e->end - e->start);
    bool cut = false;
    if (limited && kept + s.size() > e->limit) {
        s.resize(kept >= e->limit ? 0 : e->limit - kept);
        cut = true;
    }
    if (s.empty() && e->start == e->end) {
        if (cut)
            control_notify(h, EN_MAXTEXT);
        return false;
    }
    t.replace(e->start, e->end - e->start, s);
    e->start = e->end = e->start + s.size();
    changed(h);
    if (cut && IsWindow(h))
        control_notify(h, EN_MAXTEXT);
    return true;
}

void ctl_edit_type_char(HWND h, char c)
{
    auto* e = control_state<EditState>(h);
    DWORD s = ctl_edit_style(h);
    if (s & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    if (c == '\b') {
        if (e->start == e->end && e->start > 0)
            --e->start;
        if (e->start != e->end)
            replace_selection(h, "", false);
        return;
    }
    if (c == '\r' && (s & ES_MULTILINE)) {
        replace_selection(h, "\r\n", true);
        return;
    }
    if (static_cast<unsigned char>(c) < 32)
        return;
    if ((s & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c))) {
        MessageBeep(0);
        return;
    }
    if (s & ES_UPPERCASE)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (s & ES_LOWERCASE)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!replace_selection(h, std::string(1, c), true))
        MessageBeep(0);
}

std::size_t line_start(const std::string& t, int line)
{
    std::size_t at = 0;
    for (int i = 0; i < line; ++i) {
        std::size_t nl = t.find('\n', at);
        if (nl == std::string::npos)
            return std::string::npos;
        at = nl + 1;
    }
    return at;
}

int line_of(const std::string& t, std::size_t pos)
{
    return int(std::count(t.begin(), t.begin() + std::ptrdiff_t(std::min(pos, t.size())), '\n'));
}

std::size_t line_length(const std::string& t, std::size_t start)
{
    std::size_t end = t.find('\n', start);
    if (end == std::string::npos)
        end = t.size();
    if (end > start && t[end - 1] == '\r')
        --end;
    return end - start;
}

LRESULT edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* e = control_state<EditState>(h);
    switch (msg) {
    case WM_SETTEXT:
        ctl_edit_text(h) = lp ? reinterpret_cast<const char*>(lp) : "";
        e->start = e->end = 0;
        if (ctl_edit_style(h) & ES_MULTILINE) {  // a multi-line edit sends no EN_CHANGE for text set this way
            e->modified = false;
            InvalidateRect(h, nullptr, TRUE);
            control_notify(h, EN_UPDATE);
            return TRUE;
        }
        changed(h);
        if (IsWindow(h))
            control_state<EditState>(h)->modified = false;
        return TRUE;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        if ((ctl_edit_style(h) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN) && m &&
            m->message == WM_KEYDOWN && m->wParam == WPARAM(VK_RETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case EM_LIMITTEXT:
        e->limit = wp ? std::size_t(wp) : kLargestLimit;
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(e->limit);
    case EM_SETSEL: {
        std::size_t len = ctl_edit_text(h).size();
        long long a = (long long)(std::intptr_t)wp, b = (long long)lp;
        if (a < 0) {
            e->start = e->end = std::min(e->end, len);
        } else {
            std::size_t s = std::min<std::size_t>(std::size_t(a), len);
            std::size_t t = b < 0 ? len : std::min<std::size_t>(std::size_t(b), len);
            e->start = std::min(s, t);
            e->end = std::max(s, t);
        }
        return 0;
    }
    case EM_GETSEL:
        if (wp)
            *reinterpret_cast<DWORD*>(wp) = DWORD(e->start);
        if (lp)
            *reinterpret_cast<DWORD*>(lp) = DWORD(e->end);
        return (e->start > 0xFFFF || e->end > 0xFFFF) ? -1 : LRESULT(MAKELONG(WORD(e->start), WORD(e->end)));
    case EM_REPLACESEL:
        replace_selection(h, lp ? reinterpret_cast<const char*>(lp) : "", true);
        return 0;
    case EM_GETMODIFY:
        return e->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        e->modified = wp != 0;
        return 0;
    case EM_SETREADONLY: {
        LONG_PTR s = GetWindowLong(h, GWL_STYLE);
        SetWindowLong(h, GWL_STYLE, wp ? (s | ES_READONLY) : (s & ~LONG_PTR(ES_READONLY)));
        return TRUE;
    }
    case EM_GETLINECOUNT:
        return line_of(ctl_edit_text(h), ctl_edit_text(h).size()) + 1;
    case EM_LINEINDEX: {
        int line = int(std::intptr_t(wp)) < 0 ? line_of(ctl_edit_text(h), e->start) : int(wp);
        std::size_t at = line_start(ctl_edit_text(h), line);
        return at == std::string::npos ? -1 : LRESULT(at);
    }
    case EM_LINEFROMCHAR:
        return line_of(ctl_edit_text(h), int(std::intptr_t(wp)) < 0 ? e->start : std::size_t(wp));
    case EM_LINELENGTH: {
        std::size_t pos = int(std::intptr_t(wp)) < 0 ? e->start : std::size_t(wp);
        return LRESULT(line_length(ctl_edit_text(h), line_start(ctl_edit_text(h), line_of(ctl_edit_text(h), pos))));
    }
    case EM_GETLINE: {
        std::size_t at = line_start(ctl_edit_text(h), int(wp));
        if (at == std::string::npos || !lp)
            return 0;
        char* buf = reinterpret_cast<char*>(lp);
        WORD room;
        std::memcpy(&room, buf, sizeof room);
        std::size_t n = std::min<std::size_t>(line_length(ctl_edit_text(h), at), room);
        std::memcpy(buf, ctl_edit_text(h).data() + at, n);
        return LRESULT(n);
    }
    case EM_CANUNDO:
    case EM_UNDO:
        return FALSE;
    case EM_SCROLLCARET:
    case EM_SETTABSTOPS:
    case EM_LINESCROLL:
        return TRUE;
    case WM_CLEAR:
    case WM_CUT:
        if (!(ctl_edit_style(h) & ES_READONLY) && e->start != e->end)
            replace_selection(h, "", false);
        return 0;
    case WM_CHAR:
        ctl_edit_type_char(h, char(wp));
        return 0;
    case WM_KEYDOWN:
        switch (int(wp)) {
        case VK_DELETE:
            if (ctl_edit_style(h) & ES_READONLY)
                break;
            if (e->start == e->end && e->end < ctl_edit_text(h).size())
                ++e->end;
            if (e->start != e->end)
                replace_selection(h, "", false);
            break;
        case VK_LEFT:
            e->start = e->end = e->start > 0 ? e->start - 1 : 0;
            break;
        case VK_RIGHT:
            e->start = e->end = std::min(e->end + 1, ctl_edit_text(h).size());
            break;
        case VK_HOME:
            e->start = e->end = 0;
            break;
        case VK_END:
            e->start = e->end = ctl_edit_text(h).size();
            break;
        }
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        return 0;
    case WM_PAINT:  // a read-only or disabled edit is coloured as a static
        paint_control(h, (ctl_edit_style(h) & ES_READONLY) || !IsWindowEnabled(h) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        return 0;
    case WM_SETFOCUS:
        control_notify(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        control_notify(h, EN_KILLFOCUS);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

void register_edit_class()
{
    WNDCLASS wc;
    wc.lpfnWndProc = edit_proc;
    wc.lpszClassName = WC_EDIT;
    RegisterClass(&wc);
}

}  // namespace plat::detail

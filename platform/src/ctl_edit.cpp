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
constexpr int kEditMargin = 2;                     // pixels between the field's edge and its text

struct EditState : ControlState {
    std::size_t limit = kDefaultLimit;
    std::size_t start = 0;  // selection, start <= end
    std::size_t end = 0;
    std::size_t anchor = 0;  // where a Shift or drag selection started: start or end
    std::size_t first = 0;   // the first character shown (a single-line edit scrolled sideways)
    bool dragging = false;
    bool modified = false;
};

DWORD ctl_edit_style(HWND h) { return DWORD(GetWindowLong(h, GWL_STYLE)); }
std::string& ctl_edit_text(HWND h) { return win(h)->text; }

// The text as the field shows it.
std::string shown_text(HWND h)
{
    std::string t = ctl_edit_text(h);
    if (ctl_edit_style(h) & ES_PASSWORD)
        t.assign(t.size(), '*');
    return t;
}

// The width of the first n characters shown, in the control's font (the
// font the field is drawn in).
int prefix_width(HWND h, const std::string& shown, std::size_t n)
{
    return control_text_width(h, shown.substr(0, std::min(n, shown.size())));
}

// The room for text inside the field's margins.
int text_room(HWND h)
{
    RECT r;
    GetClientRect(h, &r);
    return std::max(1, int(r.right - r.left) - 2 * kEditMargin);
}

// A single-line field scrolls sideways so that the caret stays in view.
void edit_scroll_to(HWND h, std::size_t caret)
{
    auto* e = control_state<EditState>(h);
    if (ctl_edit_style(h) & ES_MULTILINE) {
        e->first = 0;
        return;
    }
    std::string shown = shown_text(h);
    caret = std::min(caret, shown.size());
    e->first = std::min(e->first, shown.size());
    if (caret < e->first) {
        e->first = caret;
        return;
    }
    int room = text_room(h);
    int at = prefix_width(h, shown, caret);
    if (at - prefix_width(h, shown, e->first) <= room)
        return;
    // the first character from which the caret is in the room: a binary
    // search, as the widths grow with the characters (long texts stay quick)
    std::size_t lo = e->first, hi = caret;
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (at - prefix_width(h, shown, mid) > room)
            lo = mid + 1;
        else
            hi = mid;
    }
    e->first = lo;
}

// The character boundary nearest to x (client coordinates) on the line the
// field shows.
std::size_t char_at(HWND h, int x)
{
    auto* e = control_state<EditState>(h);
    std::string shown = shown_text(h);
    std::size_t from = 0, to = shown.size();
    if (ctl_edit_style(h) & ES_MULTILINE) {
        // the first line; the multi-line fields of this program show their text only
        std::size_t nl = shown.find_first_of("\r\n");
        if (nl != std::string::npos)
            to = nl;
    } else {
        from = std::min(e->first, shown.size());
    }
    int want = x - kEditMargin + prefix_width(h, shown, from);
    // the first boundary i whose next character's middle lies right of the
    // pointer: a binary search over the growing widths
    std::size_t lo = from, hi = to;
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (want < (prefix_width(h, shown, mid) + prefix_width(h, shown, mid + 1) + 1) / 2)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The selection start..end with its caret at caret (the other end is the anchor).
void set_selection(HWND h, std::size_t anchor, std::size_t caret)
{
    auto* e = control_state<EditState>(h);
    std::size_t len = ctl_edit_text(h).size();
    anchor = std::min(anchor, len);
    caret = std::min(caret, len);
    e->anchor = anchor;
    e->start = std::min(anchor, caret);
    e->end = std::max(anchor, caret);
    edit_scroll_to(h, caret);
    InvalidateRect(h, nullptr, TRUE);
}

std::size_t caret_of(const EditState* e) { return e->anchor == e->start ? e->end : e->start; }

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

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
    e->start = e->end = e->anchor = e->start + s.size();
    edit_scroll_to(h, e->end);
    changed(h);
    if (cut && IsWindow(h))
        control_notify(h, EN_MAXTEXT);
    return true;
}

// The clipboard's text into the selection; a single-line edit takes its first line.
void paste(HWND h)
{
    if (ctl_edit_style(h) & ES_READONLY)
        return;
    std::string s = clipboard_text();
    if (!(ctl_edit_style(h) & ES_MULTILINE)) {
        std::size_t nl = s.find_first_of("\r\n");
        if (nl != std::string::npos)
            s.resize(nl);
    }
    if (ctl_edit_style(h) & ES_NUMBER)
        if (std::any_of(s.begin(), s.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); })) {
            MessageBeep(0);
            return;
        }
    replace_selection(h, s, true);
}

void copy(HWND h)
{
    auto* e = control_state<EditState>(h);
    if (e->start < e->end && !(ctl_edit_style(h) & ES_PASSWORD))
        clipboard_set_text(ctl_edit_text(h).substr(e->start, e->end - e->start));
}

void ctl_edit_type_char(HWND h, char c)
{
    auto* e = control_state<EditState>(h);
    DWORD s = ctl_edit_style(h);
    switch (c) {  // Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+X
    case 0x01:
        set_selection(h, 0, ctl_edit_text(h).size());
        return;
    case 0x03:
        copy(h);
        return;
    case 0x16:
        paste(h);
        return;
    case 0x18:
        SendMessage(h, WM_CUT, 0, 0);
        return;
    }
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
        e->start = e->end = e->anchor = e->first = 0;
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
    case WM_GETFONT:  // the font it draws in, its own default when it was given none
        return LRESULT(control_font(h));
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
            std::size_t at = std::min(e->end, len);
            set_selection(h, at, at);
        } else {
            // the caret goes to the second position, as the caller gives them
            std::size_t s = std::min<std::size_t>(std::size_t(a), len);
            std::size_t t = b < 0 ? len : std::min<std::size_t>(std::size_t(b), len);
            set_selection(h, s, t);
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
    case WM_COPY:
        copy(h);
        return 0;
    case WM_PASTE:
        paste(h);
        return 0;
    case WM_CUT:
        if (ctl_edit_style(h) & ES_PASSWORD)
            return 0;
        copy(h);
        [[fallthrough]];
    case WM_CLEAR:
        if (!(ctl_edit_style(h) & ES_READONLY) && e->start != e->end)
            replace_selection(h, "", false);
        return 0;
    case WM_CHAR:
        ctl_edit_type_char(h, char(wp));
        return 0;
    case WM_KEYDOWN: {
        const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
        const std::string& t = ctl_edit_text(h);
        std::size_t caret = caret_of(e);
        // the caret moves; with Shift the selection follows it from its anchor
        auto move = [&](std::size_t to) {
            if (shift)
                set_selection(h, e->start == e->end ? caret : e->anchor, to);
            else
                set_selection(h, to, to);
        };
        switch (int(wp)) {
        case VK_DELETE:
            if (shift) {  // Shift+Delete cuts
                SendMessage(h, WM_CUT, 0, 0);
                break;
            }
            if (ctl_edit_style(h) & ES_READONLY)
                break;
            if (e->start == e->end && e->end < t.size())
                ++e->end;
            if (e->start != e->end)
                replace_selection(h, "", false);
            break;
        case VK_INSERT:
            if (ctrl)
                copy(h);
            else if (shift)
                paste(h);
            break;
        case VK_LEFT:
            if (!shift && e->start != e->end)
                move(e->start);
            else if (ctrl) {
                std::size_t at = caret;
                while (at > 0 && !is_word_char(t[at - 1]))
                    --at;
                while (at > 0 && is_word_char(t[at - 1]))
                    --at;
                move(at);
            } else
                move(caret > 0 ? caret - 1 : 0);
            break;
        case VK_RIGHT:
            if (!shift && e->start != e->end)
                move(e->end);
            else if (ctrl) {
                std::size_t at = caret;
                while (at < t.size() && is_word_char(t[at]))
                    ++at;
                while (at < t.size() && !is_word_char(t[at]))
                    ++at;
                move(at);
            } else
                move(std::min(caret + 1, t.size()));
            break;
        case VK_HOME:
            move(0);
            break;
        case VK_END:
            move(t.size());
            break;
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        // the caret goes to the character under the pointer; with Shift the
        // selection reaches there; dragging selects
        if (GetFocus() != h)
            SetFocus(h);
        if (!IsWindow(h))  // the parent's answer to the focus notification closed it
            return 0;
        e = control_state<EditState>(h);
        std::size_t at = char_at(h, GET_X_LPARAM(lp));
        if (wp & MK_SHIFT)
            set_selection(h, e->start == e->end ? caret_of(e) : e->anchor, at);
        else
            set_selection(h, at, at);
        e->dragging = true;
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e->dragging && (wp & MK_LBUTTON))
            set_selection(h, e->anchor, char_at(h, GET_X_LPARAM(lp)));
        return 0;
    case WM_LBUTTONUP:
        if (e->dragging) {
            e->dragging = false;
            if (GetCapture() == h)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        e->dragging = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        // the word under the pointer (or the run of spaces or marks there)
        const std::string& t = ctl_edit_text(h);
        std::size_t at = char_at(h, GET_X_LPARAM(lp));
        std::size_t a = at, b = at;
        const bool word = at < t.size() ? is_word_char(t[at]) : (at > 0 && is_word_char(t[at - 1]));
        auto same = [&](char c) { return is_word_char(c) == word && c != '\r' && c != '\n'; };
        while (a > 0 && same(t[a - 1]))
            --a;
        while (b < t.size() && same(t[b]))
            ++b;
        set_selection(h, a, b);
        return 0;
    }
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

EditView edit_view(HWND h)
{
    EditView v;
    auto* e = control_state<EditState>(h);
    if (!e)
        return v;
    std::size_t len = ctl_edit_text(h).size();
    v.start = std::min(e->start, len);
    v.end = std::min(std::max(e->end, v.start), len);
    v.caret = std::min(caret_of(e), len);
    v.first = (ctl_edit_style(h) & ES_MULTILINE) ? 0 : std::min(e->first, len);
    return v;
}

void register_edit_class()
{
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = edit_proc;
    wc.lpszClassName = WC_EDIT;
    RegisterClass(&wc);
}

}  // namespace plat::detail

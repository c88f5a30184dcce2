// Scroll bars: the scroll-bar control and a window's own horizontal and
// vertical bars share one record of range, page, position and enabled state.
// The bar never moves itself: a user's scroll reaches the parent as
// WM_HSCROLL/WM_VSCROLL and the program sets the new position.
#include <algorithm>

#include "ctl_internal.h"

namespace plat::detail {

namespace {

// Finds the ScrollState behind a window and SB_ code through bar_of, then reads or changes it. The
// control's SBM_ messages for position, range and scroll info go through the same public functions
// that programs call, so both paths get one set of clamping rules. Arrow and page keys take the
// other path, through scrollbar_user_scroll, which only sends messages and leaves the position
// alone until the parent sets it. The setters end by clamping the position, so range and page must
// be stored before that.
struct ScrollBarState : ControlState {
    ScrollState bar;
};

// The class name is checked before control_state is read as a ScrollBarState, since another class
// keeps a different state there. Null covers a dead window, SB_CTL on another class and codes such
// as SB_BOTH, so callers must split SB_BOTH themselves.
ScrollState* bar_of(HWND h, int which)
{
    Window* w = win(h);
    if (!w)
        return nullptr;
    if (which == SB_CTL)
        return same_name(w->class_name, WC_SCROLLBAR) ? &control_state<ScrollBarState>(h)->bar : nullptr;
    if (which == SB_HORZ || which == SB_VERT)
        return &w->bars[which];
    return nullptr;
}

int clamp_pos(const ScrollState& s, int pos)
{
    // The last position is the one where the final page still fits: range 0 to 99 with page 10
    // gives 99 - 9 = 90, while page 0 or 1 gives 99.
    int top = s.max - std::max(int(s.page) - 1, 0);
    // The upper bound is raised to at least min because std::clamp is undefined when its bounds
    // are reversed, as an inverted range would make them.
    return std::clamp(pos, s.min, std::max(s.min, top));
}

bool vertical(HWND h) { return (GetWindowLong(h, GWL_STYLE) & SBS_VERT) != 0; }

LRESULT scrollbar_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    ScrollState& s = control_state<ScrollBarState>(h)->bar;
    switch (msg) {
    case SBM_SETPOS:
        return SetScrollPos(h, SB_CTL, int(wp), BOOL(lp));
    case SBM_GETPOS:
        return s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        SetScrollRange(h, SB_CTL, int(wp), int(lp), msg == SBM_SETRANGEREDRAW);
        // s is a reference to the record SetScrollRange has just changed, so this is the position
        // after clamping to the new range.
        return s.pos;
    case SBM_GETRANGE:
        if (wp)
            *reinterpret_cast<int*>(wp) = s.min;
        if (lp)
            *reinterpret_cast<int*>(lp) = s.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        // Only ESB_DISABLE_BOTH turns the bar off; disabling a single arrow leaves it enabled.
        s.enabled = wp != ESB_DISABLE_BOTH;
        return TRUE;
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(h, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lp), BOOL(wp));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(h, SB_CTL, reinterpret_cast<SCROLLINFO*>(lp));
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_PAINT:
        paint_control(h, WM_CTLCOLORSCROLLBAR);
        return 0;
    case WM_KEYDOWN: {
        switch (int(wp)) {
        case VK_UP:
        case VK_LEFT:
            scrollbar_user_scroll(h, SB_LINEUP, 0);
            break;
        case VK_DOWN:
        case VK_RIGHT:
            scrollbar_user_scroll(h, SB_LINEDOWN, 0);
            break;
        case VK_PRIOR:
            scrollbar_user_scroll(h, SB_PAGEUP, 0);
            break;
        case VK_NEXT:
            scrollbar_user_scroll(h, SB_PAGEDOWN, 0);
            break;
        }
        return 0;
    }
    }
    return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

// The message a person's scroll action sends to the bar's parent, followed
// by SB_ENDSCROLL as the platform does after a line or page step.
bool scrollbar_user_scroll(HWND h, int code, int pos)
{
    ScrollState* s = bar_of(h, SB_CTL);
    // False means nothing was sent. The window's own enabled state and the bar's flag are
    // separate, and either one blocks the scroll.
    if (!s || !IsWindowVisible(h) || !IsWindowEnabled(h) || !s->enabled)
        return false;
    UINT msg = vertical(h) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(GetParent(h), msg, MAKEWPARAM(WORD(code), WORD(pos)), LPARAM(h));
    // The parent handles the first message before SendMessage returns and may destroy the bar,
    // hence the IsWindow test. Thumb tracking gets no end message because the drag is still going
    // on.
    if (code != SB_THUMBTRACK && code != SB_ENDSCROLL && IsWindow(h))
        SendMessage(GetParent(h), msg, MAKEWPARAM(SB_ENDSCROLL, 0), LPARAM(h));
    return true;
}

void register_scrollbar_class()
{
    WNDCLASS wc;
    wc.lpfnWndProc = scrollbar_proc;
    wc.lpszClassName = WC_SCROLLBAR;
    RegisterClass(&wc);
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

int SetScrollPos(HWND h, int which, int pos, BOOL redraw)
{
    ScrollState* s = bar_of(h, which);
    if (!s)
        return 0;
    int old = s->pos;
    s->pos = clamp_pos(*s, pos);
    if (redraw)
        InvalidateRect(h, nullptr, FALSE);
    return old;
}

int GetScrollPos(HWND h, int which)
{
    ScrollState* s = bar_of(h, which);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND h, int which, int min, int max, BOOL redraw)
{
    ScrollState* s = bar_of(h, which);
    if (!s)
        return FALSE;
    s->min = min;
    s->max = max;
    s->pos = clamp_pos(*s, s->pos);
    if (redraw)
        InvalidateRect(h, nullptr, FALSE);
    return TRUE;
}

BOOL GetScrollRange(HWND h, int which, int* min, int* max)
{
    ScrollState* s = bar_of(h, which);
    if (!s)
        return FALSE;
    if (min)
        *min = s->min;
    if (max)
        *max = s->max;
    return TRUE;
}

// Fields left out of fMask keep their stored values. Returns the position after clamping, which
// may differ from the one asked for.
int SetScrollInfo(HWND h, int which, const SCROLLINFO* info, BOOL redraw)
{
    ScrollState* s = bar_of(h, which);
    if (!s || !info)
        return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        s->page = int(std::min<UINT>(info->nPage, UINT(std::max(s->max - s->min + 1, 0))));
    if (info->fMask & SIF_POS)
        s->pos = info->nPos;
    // Runs even without SIF_POS, as a new range or page can leave the old position out of bounds.
    s->pos = clamp_pos(*s, s->pos);
    if (info->fMask & SIF_DISABLENOSCROLL)
        s->enabled = s->max - s->min + 1 > s->page;
    if (redraw)
        InvalidateRect(h, nullptr, FALSE);
    return s->pos;
}

BOOL GetScrollInfo(HWND h, int which, SCROLLINFO* info)
{
    ScrollState* s = bar_of(h, which);
    if (!s || !info)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = UINT(s->page);
    if (info->fMask & SIF_POS)
        info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s->pos;
    return TRUE;
}

BOOL EnableScrollBar(HWND h, UINT which, UINT arrows)
{
    if (which == UINT(SB_BOTH)) {
        EnableScrollBar(h, SB_HORZ, arrows);
        return EnableScrollBar(h, SB_VERT, arrows);
    }
    ScrollState* s = bar_of(h, int(which));
    if (!s)
        return FALSE;
    s->enabled = arrows != ESB_DISABLE_BOTH;
    if (which == UINT(SB_CTL))
        EnableWindow(h, s->enabled);
    return TRUE;
}

BOOL ShowScrollBar(HWND h, int which, BOOL show)
{
    if (which == SB_BOTH) {
        ShowScrollBar(h, SB_HORZ, show);
        return ShowScrollBar(h, SB_VERT, show);
    }
    if (which == SB_CTL)
        return ShowWindow(h, show ? SW_SHOW : SW_HIDE), TRUE;
    ScrollState* s = bar_of(h, which);
    if (!s)
        return FALSE;
    s->visible = show != 0;
    return TRUE;
}

}  // namespace plat

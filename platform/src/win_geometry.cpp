// Window geometry: frames and client areas, moving, showing (normal,
// maximised, minimised), coordinate conversion, update areas and WM_PAINT
// requests, the headless screen's metrics, and the mouse cursor.
#include <algorithm>
#include <cstdlib>

#include "display_internal.h"
#include "internal.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

// Frame sizes of the headless screen, in pixels.
constexpr int kBorder = 1;
constexpr int kDlgFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;
constexpr int kScrollBar = 16;
constexpr int kClientEdge = 2;

// The one record of the simulated screen, shared through screen() by the metrics, maximising and
// the cursor functions. The cursor is in screen pixels.
struct Screen {
    int width = 1024;
    int height = 768;
    POINT cursor{512, 384};
    HCURSOR shape = nullptr;
    int show_count = 0;
};

// KORVEL_SCREEN=WIDTHxHEIGHT gives the headless screen another size, so that
// a test can draw the view of the X screen it runs the program on; a value
// out of form or out of 320..8192 pixels a side keeps the default.
Screen headless_screen()
{
    Screen s;
    const char* size = std::getenv("KORVEL_SCREEN");
    // strtol would accept leading blanks and a sign, so a digit is required before each number.
    // "800x600" passes, while "+800x600" and "800x600 " keep the default.
    if (!size || *size < '0' || *size > '9')
        return s;
    char* end = nullptr;
    const long w = std::strtol(size, &end, 10);
    if (*end != 'x' || end[1] < '0' || end[1] > '9')
        return s;
    const long h = std::strtol(end + 1, &end, 10);
    // A number too large for long comes back from strtol as the largest long, so the upper limit
    // catches it as well.
    if (*end != 0 || w < 320 || w > 8192 || h < 320 || h > 8192)
        return s;
    s.width = int(w);
    s.height = int(h);
    s.cursor = POINT{s.width / 2, s.height / 2};
    return s;
}

Screen& screen()
{
    static Screen s = headless_screen();
    return s;
}

// The styles are tested from the widest frame down, so a window with several of them gets one
// frame width, not a sum.
int frame_width(const Window* w)
{
    if (w->style & WS_THICKFRAME)
        return kSizingFrame;
    if ((w->style & WS_DLGFRAME) || (w->exstyle & WS_EX_DLGMODALFRAME))
        return kDlgFrame;
    if (w->style & WS_BORDER)
        return kBorder;
    return 0;
}

// Screen position of the window's client origin.
POINT client_origin(const Window* w)
{
    // A window's rect is relative to its parent's client area, so the origins are added up to the
    // top. A top-level window at (100,50) with sizing frame and caption has its origin at
    // (104,73); a frameless child at (10,10) in it has (114,83).
    RECT in = client_inset(w);
    POINT p{w->rect.left + in.left, w->rect.top + in.top};
    if (const Window* parent = win(w->parent)) {
        POINT q = client_origin(parent);
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

// The frame is pushed off the screen on every side: with a sizing frame on 1024x768 this is
// (-4,-4,1028,772).
RECT maximised_rect(const Window* w)
{
    int f = frame_width(w);
    return RECT{-f, -f, screen().width + f, screen().height + f};
}

// The right and bottom edges lie outside, so two rectangles side by side share no point.
bool win_geometry_contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Searches from the last child to the first, so the later one wins where two overlap, and goes
// down until no visible child holds the point. A hidden child hides its whole subtree. The parent
// must be a live window, as it is used without a test.
HWND child_at(HWND parent, POINT screen_pt)
{
    Window* p = win(parent);
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        Window* c = win(*it);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        RECT r;
        GetWindowRect(*it, &r);
        if (win_geometry_contains(r, screen_pt))
            return child_at(*it, screen_pt);
    }
    return parent;
}

}  // namespace

RECT client_inset(const Window* w)
{
    int f = frame_width(w);
    RECT in{f, f, f, f};
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME. Both must be set, or a window
    // with just a border would get a caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION)
        in.top += kCaption;
    // For a child window the platform uses the menu value as the control id, so it adds no menu
    // bar.
    if (!(w->style & WS_CHILD) && w->menu)
        in.top += kMenuBar;
    if (w->exstyle & WS_EX_CLIENTEDGE) {
        in.left += kClientEdge;
        in.top += kClientEdge;
        in.right += kClientEdge;
        in.bottom += kClientEdge;
    }
    if (w->style & WS_VSCROLL)
        in.right += kScrollBar;
    if (w->style & WS_HSCROLL)
        in.bottom += kScrollBar;
    return in;
}

// The common path for moving and sizing. It measures the client area before and after the change,
// and sends WM_SIZE only when that differs, not when just the outer position does. Without
// send_size no message goes out, but the window is still marked for painting.
void set_window_rect(HWND h, const RECT& r, bool send_size)
{
    Window* w = win(h);
    if (!w)
        return;
    RECT before;
    GetClientRect(h, &before);
    bool moved = r.left != w->rect.left || r.top != w->rect.top;
    w->rect = r;
    RECT after;
    GetClientRect(h, &after);
    if (send_size && (after.right != before.right || after.bottom != before.bottom)) {
        WPARAM kind = w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(h, WM_SIZE, kind, MAKELPARAM(WORD(after.right), WORD(after.bottom)));
    }
    // The WM_SIZE handler may have destroyed the window, so the handle is looked up again before
    // each further use.
    if (send_size && moved && win(h))
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(WORD(r.left), WORD(r.top)));
    if (win(h))
        InvalidateRect(h, nullptr, TRUE);
}

// Reads the environment again and also puts the cursor position, shape and show count back to
// their starting values.
void screen_reset() { screen() = headless_screen(); }

int window_frame_width(const Window* w) { return frame_width(w); }
HWND deepest_child_at(HWND parent, POINT screen_pt) { return child_at(parent, screen_pt); }
int caption_height() { return kCaption; }
int menu_bar_height() { return kMenuBar; }

// Unlike SetCursorPos this posts no WM_MOUSEMOVE, leaves the display's pointer alone and does not
// clamp the point.
void cursor_set_silent(POINT p) { screen().cursor = p; }

}  // namespace plat::detail

namespace plat {

using namespace detail;

BOOL GetClientRect(HWND h, RECT* r)
{
    Window* w = win(h);
    if (!w || !r)
        return FALSE;
    // Minimising leaves w->rect as it was, so the empty client area has to come from the flag.
    if (w->minimized) {
        *r = RECT{};
        return TRUE;
    }
    // A 200x100 window with sizing frame and caption has a client area of 192x73: 4+4 off the
    // width, 23+4 off the height. A window smaller than its frame gives 0, not a negative size.
    RECT in = client_inset(w);
    *r = RECT{0, 0, std::max(0, int(w->rect.right - w->rect.left - in.left - in.right)),
              std::max(0, int(w->rect.bottom - w->rect.top - in.top - in.bottom))};
    return TRUE;
}

BOOL GetWindowRect(HWND h, RECT* r)
{
    Window* w = win(h);
    if (!w || !r)
        return FALSE;
    *r = w->rect;
    // Only a child needs the shift, since the rect of a top-level window is already in screen
    // coordinates.
    if (Window* p = win(w->parent)) {
        POINT o = client_origin(p);
        OffsetRect(r, o.x, o.y);
    }
    return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL)
{
    if (!win(h))
        return FALSE;
    set_window_rect(h, RECT{x, y, x + cx, y + cy}, true);
    return TRUE;
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    // The flags replace the caller's values with the present ones, so a single set_window_rect
    // call serves moving, sizing, both or neither.
    RECT r = w->rect;
    if (flags & SWP_NOMOVE) {
        x = r.left;
        y = r.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = r.right - r.left;
        cy = r.bottom - r.top;
    }
    if (!(flags & SWP_NOZORDER) && after == HWND_TOP)
        BringWindowToTop(h);
    set_window_rect(h, RECT{x, y, x + cx, y + cy}, true);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(h, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(h, SW_HIDE);
    return TRUE;
}

// Returns whether the window was visible before, not whether the call worked. Each message sent
// here may destroy the window, so the handle is looked up again before the window is used after
// one.
BOOL ShowWindow(HWND h, int cmd)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (cmd == SW_HIDE) {
        if (!was)
            return FALSE;
        w->style &= ~WS_VISIBLE;
        SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
        // Focus must not stay on a hidden window or inside it; it goes to the parent, or to no
        // window when there is none.
        HWND f = GetFocus();
        if (f && (f == h || IsChild(h, f)))
            SetFocus(win(h) && win(h)->parent ? win(h)->parent : nullptr);
        return was;
    }
    if (!was) {
        w->style |= WS_VISIBLE;
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = win(h)))
            return was;
    }
    switch (cmd) {
    case SW_SHOWMAXIMIZED:
        if (!w->maximized) {
            // normal is the rect to restore to. Coming from the minimised state it was saved
            // already, or rect may be no normal one.
            if (!w->minimized)
                w->normal = w->rect;
            // The flags change before set_window_rect, which reads them to measure the client area
            // and to choose SIZE_MAXIMIZED for WM_SIZE.
            w->maximized = true;
            w->minimized = false;
            set_window_rect(h, maximised_rect(w), true);
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        if (!w->minimized) {
            // While maximised, rect covers the screen and normal already holds the earlier place,
            // which must not be overwritten.
            if (!w->maximized)
                w->normal = w->rect;
            w->minimized = true;
            SendMessage(h, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (w->maximized || w->minimized) {
            w->maximized = w->minimized = false;
            // Sent without messages because WM_SIZE follows in any case. After minimising, rect is
            // often unchanged and the flag is already cleared, so set_window_rect would see no new
            // size and stay silent.
            set_window_rect(h, w->normal, false);
            RECT rc;
            GetClientRect(h, &rc);
            SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(rc.right), WORD(rc.bottom)));
        }
        break;
    }
    if (!win(h))
        return was;
    InvalidateRect(h, nullptr, TRUE);
    // The "no activate" commands leave the active window alone, and a child window is never made
    // active here.
    bool activate = cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE;
    if (activate && !(win(h)->style & WS_CHILD))
        SetActiveWindow(h);
    return was;
}

BOOL ScreenToClient(HWND h, POINT* p)
{
    Window* w = win(h);
    if (!w || !p)
        return FALSE;
    POINT o = client_origin(w);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

BOOL ClientToScreen(HWND h, POINT* p)
{
    Window* w = win(h);
    if (!w || !p)
        return FALSE;
    POINT o = client_origin(w);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* pts, UINT count)
{
    // A null window stands for the screen, whose origin is (0,0). With origins (104,73) and
    // (100,50) each point moves by (4,23), and that shift is also the packed result. pts must hold
    // count points.
    POINT a{0, 0}, b{0, 0};
    if (from)
        ClientToScreen(from, &a);
    if (to)
        ClientToScreen(to, &b);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    return MAKELONG(WORD(dx), WORD(dy));
}

BOOL AdjustWindowRect(RECT* r, DWORD style, BOOL menu)
{
    if (!r)
        return FALSE;
    // A temporary window lets client_inset do the sums, so the result agrees with real windows.
    // The menu value 1 is only tested for null. A client area of 200x100 with sizing frame,
    // caption and menu becomes (-4,-42,204,104).
    Window probe;
    probe.style = style;
    probe.menu = menu ? reinterpret_cast<HMENU>(std::uintptr_t(1)) : nullptr;
    RECT in = client_inset(&probe);
    r->left -= in.left;
    r->top -= in.top;
    r->right += in.right;
    r->bottom += in.bottom;
    return TRUE;
}

HWND WindowFromPoint(POINT p)
{
    auto top = all_windows();
    // The last top-level window in the list is tried first; once one contains the point, child_at
    // settles the answer and no window further down is looked at.
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        Window* w = win(*it);
        if (w && (w->style & WS_VISIBLE) && win_geometry_contains(w->rect, p))
            return child_at(*it, p);
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT p)
{
    Window* w = win(parent);
    if (!w)
        return nullptr;
    // p arrives in client coordinates of the parent, while GetWindowRect answers in screen ones.
    // Hidden children count here too, and grandchildren are not searched, unlike in child_at.
    ClientToScreen(parent, &p);
    for (HWND c : w->children) {
        RECT r;
        GetWindowRect(c, &r);
        if (win_geometry_contains(r, p))
            return c;
    }
    RECT rc;
    GetWindowRect(parent, &rc);
    return win_geometry_contains(rc, p) ? parent : nullptr;
}

BOOL SetRect(RECT* r, int left, int top, int right, int bottom)
{
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

// A null pointer counts as empty, and so does a rectangle whose edges meet or cross.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top ? TRUE : FALSE; }
BOOL PtInRect(const RECT* r, POINT p) { return r && win_geometry_contains(*r, p) ? TRUE : FALSE; }

BOOL OffsetRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b)
        return FALSE;
    // Built in a local first, so out may be the same rectangle as a or b. Spans 0..10 and 10..20
    // only touch, which gives an empty result and FALSE.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *out = RECT{};
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b)
{
    if (!out || !a || !b)
        return FALSE;
    // An empty side is left out, as its coordinates would otherwise stretch the result, for
    // example towards (0,0). out may be a or b, which InvalidateRect relies on.
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    return IsRectEmpty(out) ? FALSE : TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase)
{
    // A null handle marks every window that all_windows lists, each over its whole client area.
    if (!h) {
        for (HWND t : all_windows())
            InvalidateRect(t, nullptr, erase);
        return TRUE;
    }
    Window* w = win(h);
    if (!w)
        return FALSE;
    RECT client;
    GetClientRect(h, &client);
    RECT area = client;
    // r is clipped to the client area; a part wholly outside leaves nothing to paint and still
    // counts as success.
    if (r && !IntersectRect(&area, r, &client))
        return TRUE;
    if (IsRectEmpty(&area))
        return TRUE;
    // The update area is one bounding rectangle: (0,0,10,10) and then (90,90,100,100) give
    // (0,0,100,100). The counter goes up only when a window starts to wait, so that it counts
    // windows and not calls.
    if (w->update_pending) {
        UnionRect(&w->update, &w->update, &area);
    } else {
        w->update = area;
        ++windows_awaiting_paint();
    }
    w->update_pending = true;
    // Once asked for, erasing stays asked for: a later call without erase does not take it back.
    if (erase)
        w->erase_pending = true;
    return TRUE;
}

BOOL ValidateRect(HWND h, const RECT* r)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    // The update area is cleared whole or not at all. With (0,0,100,100) waiting, validating
    // (0,0,50,100) changes nothing.
    if (!r || (r->left <= w->update.left && r->top <= w->update.top && r->right >= w->update.right &&
               r->bottom >= w->update.bottom)) {
        // Counts down only for a window that was waiting, to match the single step up in
        // InvalidateRect.
        if (w->update_pending)
            --windows_awaiting_paint();
        w->update_pending = false;
        w->erase_pending = false;
        w->update = RECT{};
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND h, RECT* r, BOOL)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    if (r)
        *r = w->update_pending ? w->update : RECT{};
    return w->update_pending ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND h)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    // Sent directly, not queued, so the painting is done when this returns. A hidden window keeps
    // its update area for later.
    if (w->update_pending && !w->paints_open && IsWindowVisible(h))  // never inside its own paint
        SendMessage(h, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND h, const RECT* r, HRGN, UINT flags)
{
    Window* w = win(h);
    if (!w)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(h, r, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_VALIDATE)
        ValidateRect(h, r);
    if (flags & RDW_ALLCHILDREN) {
        // A copy, because painting a child can run handlers that change the parent's list during
        // the loop. r is in this window's coordinates, so the children get null, their whole
        // client area.
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            RedrawWindow(c, nullptr, nullptr, flags);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(h);
    return TRUE;
}

// Answers from the same constants that client_inset uses, so sizes computed by a program fit the
// real frames. An index not listed gives 0.
int GetSystemMetrics(int index)
{
    const Screen& s = screen();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED:
        return s.width;
    case SM_CYSCREEN:
    case SM_CYMAXIMIZED:
        return s.height;
    case SM_CYFULLSCREEN:
        // The height left under a caption: 768 gives 749.
        return s.height - kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return kScrollBar;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CYMENU:
        return kMenuBar;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kDlgFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    default:
        return 0;
    }
}

// Both sides must be at least 1, since SetCursorPos clamps to 0..width-1 and 0..height-1. Neither
// the cursor nor a maximised window is adjusted to the new size.
void set_screen_size(int width, int height)
{
    screen().width = width;
    screen().height = height;
}

HCURSOR LoadCursor(HINSTANCE, const char* name)
{
    if (!name)
        return nullptr;
    // The handle is a made-up number, not a pointer to anything. Ids fall in 0x10000..0x1FFFF, so
    // id 5 gives 0x10005 and even id values stay apart from null; all cursors loaded by name share
    // 0x20000.
    return reinterpret_cast<HCURSOR>(IS_INTRESOURCE(name) ? reinterpret_cast<std::uintptr_t>(name) + 0x10000 : 0x20000);
}

HICON LoadIcon(HINSTANCE, const char* name)
{
    if (!name)
        return nullptr;
    // Icons use a range of their own above the cursors, so the two kinds of handle never coincide.
    return reinterpret_cast<HICON>(IS_INTRESOURCE(name) ? reinterpret_cast<std::uintptr_t>(name) + 0x30000 : 0x40000);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = screen().shape;
    screen().shape = cursor;
    return old;
}

HCURSOR GetCursor() { return screen().shape; }
// Returns the count after the change; it may go below zero.
int ShowCursor(BOOL show) { return show ? ++screen().show_count : --screen().show_count; }

BOOL GetCursorPos(POINT* p)
{
    if (!p)
        return FALSE;
    *p = screen().cursor;
    return TRUE;
}

// Moving the cursor makes the window under it (or holding the capture) see a
// WM_MOUSEMOVE, as on the platform; on a display the pointer the person
// holds moves with it, so that the next click lands where the cursor went.
BOOL SetCursorPos(int x, int y)
{
    Screen& s = screen();
    POINT p{std::clamp(x, 0, s.width - 1), std::clamp(y, 0, s.height - 1)};
    // A cursor that stays in place, also after clamping, produces no message.
    if (p.x == s.cursor.x && p.y == s.cursor.y)
        return TRUE;
    s.cursor = p;
    if (detail::display_on())
        detail::display_warp_pointer(p.x, p.y);
    HWND target = GetCapture();
    if (!target)
        target = WindowFromPoint(p);
    if (target) {
        POINT c = p;
        ScreenToClient(target, &c);
        // The point can lie left of or above a capturing window; -5 is then packed as 65531, and
        // the receiver has to read it back as a signed 16-bit value.
        PostMessage(target, WM_MOUSEMOVE, 0, MAKELPARAM(WORD(c.x), WORD(c.y)));
    }
    return TRUE;
}

// Accepts any rectangle and confines nothing; the cursor is limited only by the clamp in
// SetCursorPos.
BOOL ClipCursor(const RECT*) { return TRUE; }

}  // namespace plat

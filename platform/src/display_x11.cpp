// The X11 display backend. Every visible top-level window is an X window of
// its window rectangle: the frame, caption and menu bar drawn here, the
// client area and every visible child from the bitmaps the windows drew
// into. Windows are composed again whenever the program waits; only the
// rows that changed are sent. X input becomes the messages the headless
// driver posts; the clock is the real monotonic clock.
//
// Compiled outside the unity batches: Xlib's macros (None, Bool, True …)
// must not reach the platform's other files.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display_internal.h"
#include "gdi_internal.h"
#include "plat/display.h"
#include "plat/font.h"
#include "plat/gdi.h"
#include "plat/menu.h"
#include "plat/testdriver.h"
#include "plat/timer.h"
#include "ctl_internal.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

constexpr long long kPollShowMs = 100;  // a pumping command shows its windows at most this often
// and first this long after the screen was last brought up to date (the
// wait for input ended): a drawing that ends sooner shows only its finished
// picture, without paying a whole composition and send for a partial one
// just before it; a longer one shows its progress every kPollShowMs
constexpr long long kPollFirstShowMs = 200;
constexpr std::chrono::microseconds kPollAskGap{1000};  // a polling program reads input at most this often
constexpr unsigned kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 4;     // pixels the second click may be off the first
constexpr std::uint32_t kBackground = 0xC0C0C0;  // of a new X window, until its first picture

// A picture of a window's size in memory shared with the server: the rows
// sent are copied into it and the server reads them from there, instead of
// every row going through the connection and being copied on both sides.
struct ShmPicture {
    Display* dpy = nullptr;
    XShmSegmentInfo info{};
    XImage* img = nullptr;
    bool attached = false;
    bool busy = false;  // the server may still be reading the last picture
    ShmPicture() { info.shmaddr = reinterpret_cast<char*>(-1); }
    ShmPicture(const ShmPicture&) = delete;
    ShmPicture& operator=(const ShmPicture&) = delete;
    ~ShmPicture()
    {
        if (attached)
            XShmDetach(dpy, &info);
        if (img) {
            img->data = nullptr;  // the segment is not Xlib's to free
            XDestroyImage(img);
        }
        if (info.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(info.shmaddr);
    }
};

// One shown top-level window.
// The composition's size is the X window's; shown is what the server has.
struct XTop : Composition {
    ::Window xw = 0;
    RECT rect{};  // the window rectangle last given to the server
    std::string title;
    std::vector<std::uint32_t> shown;
    bool resend = false;  // the next picture goes whole, changed or not
    bool menu_window = false;  // a tracked popup menu, not a platform window
    std::shared_ptr<ShmPicture> shm;  // released before the window and the display go
};

struct Click {
    unsigned button = 0;
    Time time = 0;
    int x = 0, y = 0;
    HWND target = nullptr;
};

struct XDisplay {
    Display* dpy = nullptr;
    int screen = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    Atom wm_delete = 0;
    Atom menu_atom = 0;  // a popup's description (dx_popup_describe)
    std::vector<XTop> tops;
    bool warped = false;  // the pointer moved by the program: its motion event is not input
    POINT warp_to{};
    std::chrono::steady_clock::time_point start;
    std::uint64_t last_ms = 0;
    long long last_show = -kPollShowMs;
    long long next_show_gap = kPollShowMs;  // from last_show to the next partial picture
    std::chrono::steady_clock::time_point last_ask;  // when display_poll last read the connection
    std::uint64_t updates = 0;
    int shm_major = 0;      // the shared-memory extension's request code; 0: not offered
    bool shm_allowed = true;
    std::uint64_t shm_updates = 0;
    Click last_click;
    bool alt_alone = false;  // Alt is down and no other key or button came since
    HCURSOR cursor_shape = nullptr;
    ::Cursor cursor = 0;
    // the clipboard and the primary selection: the text the edit fields
    // copied, offered to other programs from a window of no size
    ::Window sel_window = 0;
    Atom clipboard = 0, utf8 = 0, targets = 0, paste_property = 0;
    std::string sel_text;
    bool owns_clipboard = false, owns_primary = false;
};

XDisplay& xd()
{
    static XDisplay d;
    return d;
}

bool g_shm_refused = false;

int dx_shm_error(Display*, XErrorEvent* e)
{
    if (e->request_code == xd().shm_major)
        g_shm_refused = true;
    return 0;
}

// The window's shared picture, made at its size; null where the server
// offers no shared memory or refuses this segment (a server on another
// machine): the rows then go over the connection from here on.
ShmPicture* dx_shm_picture(XTop& t)
{
    XDisplay& d = xd();
    if (!d.shm_major || !d.shm_allowed)
        return nullptr;
    if (t.shm && t.shm->img->width == t.w && t.shm->img->height == t.h)
        return t.shm.get();
    t.shm.reset();
    auto p = std::make_shared<ShmPicture>();
    p->dpy = d.dpy;
    p->img = XShmCreateImage(d.dpy, d.visual, unsigned(d.depth), ZPixmap, nullptr, &p->info, unsigned(t.w),
                             unsigned(t.h));
    // the rows are copied as they are composed: 32 bits a pixel, no padding
    bool ok = p->img && p->img->bits_per_pixel == 32 && p->img->bytes_per_line == t.w * 4;
    if (ok) {
        p->info.shmid = shmget(IPC_PRIVATE, std::size_t(t.w) * std::size_t(t.h) * 4, IPC_CREAT | 0600);
        ok = p->info.shmid >= 0;
    }
    if (ok) {
        p->info.shmaddr = static_cast<char*>(shmat(p->info.shmid, nullptr, 0));
        p->img->data = p->info.shmaddr;
        p->info.readOnly = False;
        ok = p->info.shmaddr != reinterpret_cast<char*>(-1);
        if (ok) {
            g_shm_refused = false;
            XSync(d.dpy, False);
            auto before = XSetErrorHandler(dx_shm_error);
            p->attached = XShmAttach(d.dpy, &p->info) != 0;
            XSync(d.dpy, False);
            XSetErrorHandler(before);
            if (g_shm_refused)
                p->attached = false;
            ok = p->attached;
        }
        // gone once both sides let go of it, whatever happens to the program
        shmctl(p->info.shmid, IPC_RMID, nullptr);
    }
    if (!ok) {
        d.shm_major = 0;
        return nullptr;
    }
    t.shm = p;
    return t.shm.get();
}

// Sends the rows that changed since the last time; a full send after an expose.
void dx_send(XTop& t, int y0, int y1)
{
    XDisplay& d = xd();
    if (y1 <= y0)
        return;
    if (ShmPicture* p = dx_shm_picture(t)) {
        if (p->busy)
            XSync(d.dpy, False);  // the server has read the last picture before it is overwritten
        const std::size_t row = std::size_t(t.w);
        std::memcpy(p->img->data + std::size_t(y0) * row * 4, t.shown.data() + std::size_t(y0) * row,
                    std::size_t(y1 - y0) * row * 4);
        XShmPutImage(d.dpy, t.xw, d.gc, p->img, 0, y0, 0, y0, unsigned(t.w), unsigned(y1 - y0), False);
        p->busy = true;
        ++d.updates;
        ++d.shm_updates;
        return;
    }
    XImage* img = XCreateImage(d.dpy, d.visual, unsigned(d.depth), ZPixmap, 0,
                               reinterpret_cast<char*>(t.shown.data() + std::size_t(y0) * std::size_t(t.w)),
                               unsigned(t.w), unsigned(y1 - y0), 32, t.w * 4);
    if (!img)
        return;
    XPutImage(d.dpy, t.xw, d.gc, img, 0, 0, 0, y0, unsigned(t.w), unsigned(y1 - y0));
    img->data = nullptr;  // the pixels stay ours
    XDestroyImage(img);
    ++d.updates;
}

void dx_present(XTop& t)
{
    if (t.shown.size() != t.next.size()) {
        t.shown = t.next;
        t.resend = false;
        dx_send(t, 0, t.h);
        return;
    }
    if (t.resend) {
        t.resend = false;
        t.shown.swap(t.next);
        dx_send(t, 0, t.h);
        return;
    }
    int first = -1, last = -1;
    for (int y = 0; y < t.h; ++y) {
        std::size_t at = std::size_t(y) * std::size_t(t.w);
        if (!std::equal(t.next.begin() + std::ptrdiff_t(at), t.next.begin() + std::ptrdiff_t(at + std::size_t(t.w)),
                        t.shown.begin() + std::ptrdiff_t(at))) {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    if (first < 0)
        return;
    t.shown.swap(t.next);
    dx_send(t, first, last + 1);
}

XTop* dx_find(HWND h)
{
    for (XTop& t : xd().tops)
        if (t.hwnd == h && !t.menu_window)
            return &t;
    return nullptr;
}

XTop* dx_find_x(::Window xw)
{
    for (XTop& t : xd().tops)
        if (t.xw == xw)
            return &t;
    return nullptr;
}

::Window dx_make_window(int x, int y, int w, int h, bool override_redirect)
{
    XDisplay& d = xd();
    XSetWindowAttributes a{};
    a.background_pixel = kBackground;
    a.override_redirect = override_redirect ? 1 : 0;
    a.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                   PointerMotionMask | StructureNotifyMask | FocusChangeMask;
    ::Window xw = XCreateWindow(d.dpy, RootWindow(d.dpy, d.screen), x, y, unsigned(std::max(1, w)),
                                unsigned(std::max(1, h)), 0, d.depth, InputOutput, d.visual,
                                CWBackPixel | CWEventMask | CWOverrideRedirect, &a);
    if (!override_redirect)
        XSetWMProtocols(d.dpy, xw, &d.wm_delete, 1);
    return xw;
}

unsigned dx_cursor_shape(HCURSOR c)
{
    auto id = reinterpret_cast<std::uintptr_t>(c);
    if (id < 0x10000)
        return XC_left_ptr;
    switch (id - 0x10000) {
    case 32513: return XC_xterm;
    case 32514: return XC_watch;
    case 32515: return XC_crosshair;
    case 32646: return XC_fleur;
    case 32648: return XC_X_cursor;
    default: return XC_left_ptr;
    }
}

// The X windows follow the platform's top-level windows: made, moved,
// sized, titled, shown and hidden as they are, then composed and sent.
void dx_sync()
{
    XDisplay& d = xd();
    std::erase_if(d.tops, [&](XTop& t) {
        if (t.menu_window)
            return false;
        Window* w = win(t.hwnd);
        if (w && (w->style & WS_VISIBLE) && !w->minimized)
            return false;
        t.shm.reset();
        XDestroyWindow(d.dpy, t.xw);
        return true;
    });
    for (HWND h : all_windows()) {
        Window* w = win(h);
        if (!w || !(w->style & WS_VISIBLE) || w->minimized)
            continue;
        XTop* t = dx_find(h);
        RECT r = w->rect;
        int width = std::max<int>(1, r.right - r.left), height = std::max<int>(1, r.bottom - r.top);
        if (!t) {
            XTop n;
            n.hwnd = h;
            n.xw = dx_make_window(r.left, r.top, width, height, false);
            if (XTop* o = w->owner ? dx_find(top_level(w->owner)) : nullptr)
                XSetTransientForHint(d.dpy, n.xw, o->xw);  // a dialog or box stays above its owner
            n.w = width;
            n.h = height;
            n.rect = r;
            XSizeHints hints{};
            hints.flags = USPosition | USSize | PPosition | PSize;
            hints.x = r.left;
            hints.y = r.top;
            hints.width = width;
            hints.height = height;
            XSetWMNormalHints(d.dpy, n.xw, &hints);
            d.tops.push_back(n);
            t = &d.tops.back();
            XMapRaised(d.dpy, t->xw);
        } else if (!EqualRect(&t->rect, &r)) {
            XMoveResizeWindow(d.dpy, t->xw, r.left, r.top, unsigned(width), unsigned(height));
            t->rect = r;
            t->w = width;
            t->h = height;
            t->shown.clear();
        }
        if (t->title != w->text) {
            t->title = w->text;
            XStoreName(d.dpy, t->xw, t->title.c_str());
        }
        dx_compose(*t);
        dx_present(*t);
    }
    HCURSOR shape = GetCursor();
    if (shape != d.cursor_shape) {
        d.cursor_shape = shape;
        if (d.cursor)
            XFreeCursor(d.dpy, d.cursor);
        d.cursor = XCreateFontCursor(d.dpy, dx_cursor_shape(shape));
        for (XTop& t : d.tops)
            XDefineCursor(d.dpy, t.xw, d.cursor);
    }
    XFlush(d.dpy);
}

// The virtual-key code of an X key, 0 for keys the program does not know.
int dx_vk(KeySym k)
{
    if (k >= XK_a && k <= XK_z)
        return int('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z)
        return int('A' + (k - XK_A));
    if (k >= XK_0 && k <= XK_9)
        return int('0' + (k - XK_0));
    if (k >= XK_F1 && k <= XK_F12)
        return VK_F1 + int(k - XK_F1);
    if (k >= XK_KP_0 && k <= XK_KP_9)
        return VK_NUMPAD0 + int(k - XK_KP_0);
    struct Pair {
        KeySym sym;
        int vk;
    };
    static const Pair table[] = {
        {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE}, {XK_Tab, VK_TAB},
        {XK_ISO_Left_Tab, VK_TAB}, {XK_BackSpace, VK_BACK}, {XK_Delete, VK_DELETE}, {XK_Insert, VK_INSERT},
        {XK_Home, VK_HOME}, {XK_End, VK_END}, {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT}, {XK_Left, VK_LEFT},
        {XK_Right, VK_RIGHT}, {XK_Up, VK_UP}, {XK_Down, VK_DOWN}, {XK_space, VK_SPACE},
        {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
        {XK_Alt_L, VK_MENU}, {XK_Alt_R, VK_MENU}, {XK_Pause, VK_PAUSE}, {XK_Caps_Lock, VK_CAPITAL},
        {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD}, {XK_KP_Subtract, VK_SUBTRACT},
        {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE}, {XK_semicolon, 0xBA}, {XK_equal, 0xBB},
        {XK_plus, 0xBB}, {XK_comma, 0xBC}, {XK_minus, 0xBD}, {XK_period, 0xBE}, {XK_slash, 0xBF},
        {XK_grave, 0xC0}, {XK_bracketleft, 0xDB}, {XK_backslash, 0xDC}, {XK_bracketright, 0xDD},
        {XK_apostrophe, 0xDE},
    };
    for (const Pair& p : table)
        if (p.sym == k)
            return p.vk;
    return 0;
}

bool dx_in(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void dx_menu_bar(XTop& t, int item, bool by_key = false);

// The mnemonic of a menu text ("&File" -> 'F'), upper case; 0 for none.
int dx_mnemonic(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return std::toupper(static_cast<unsigned char>(text[i + 1]));
        ++i;  // "&&" is an ampersand shown
    }
    return 0;
}

// The item of a menu whose mnemonic is the key's, -1 for none.
int dx_mnemonic_item(HMENU menu, int vk)
{
    if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        return -1;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i)
        if (dx_mnemonic(dx_menu_text(menu, i)) == vk)
            return i;
    return -1;
}

void dx_button(XTop& t, const XButtonEvent& e)
{
    XDisplay& d = xd();
    Window* w = win(t.hwnd);
    if (!w)
        return;
    POINT p{t.rect.left + e.x, t.rect.top + e.y};
    bool press = e.type == ButtonPress;
    if (e.button > 7)
        return;
    if (e.button >= 4) {
        // the wheel: a notch is a press and release of buttons 4/5 (up and
        // down) or 6/7 (left and right); the press makes the message
        if (!press || !IsWindowEnabled(t.hwnd))
            return;
        WPARAM keys = ((e.state & ShiftMask) ? MK_SHIFT : 0) | ((e.state & ControlMask) ? MK_CONTROL : 0) |
                      ((e.state & Button1Mask) ? MK_LBUTTON : 0) | ((e.state & Button2Mask) ? MK_MBUTTON : 0) |
                      ((e.state & Button3Mask) ? MK_RBUTTON : 0);
        bool horizontal = e.button >= 6;
        int delta = (e.button == 4 || e.button == 7) ? WHEEL_DELTA : -WHEEL_DELTA;
        input_wheel_keys(t.hwnd, delta, p, horizontal, keys);  // to the focus window
        return;
    }
    HWND capture = GetCapture();
    ComposeLayout l = dx_layout(w);
    RECT in = client_inset(w);
    RECT client{in.left, in.top, t.w - in.right, t.h - in.bottom};
    if (!capture && !dx_in(client, e.x, e.y)) {
        if (!press || !IsWindowEnabled(t.hwnd))
            return;
        if (GetActiveWindow() != t.hwnd)
            SetActiveWindow(t.hwnd);
        if (dx_in(l.close, e.x, e.y)) {
            PostMessage(t.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        }
        for (std::size_t i = 0; i < t.bar_items.size(); ++i)
            if (dx_in(t.bar_items[i], e.x, e.y)) {
                dx_menu_bar(t, int(i));
                return;
            }
        return;
    }
    HWND target = capture ? capture : deepest_child_at(t.hwnd, p);
    if (press && IsWindowEnabled(t.hwnd) && GetActiveWindow() != t.hwnd)
        SetActiveWindow(t.hwnd);
    static const UINT down[] = {WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN};
    static const UINT up[] = {WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP};
    static const UINT dbl[] = {WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_RBUTTONDBLCLK};
    UINT msg = press ? down[e.button - 1] : up[e.button - 1];
    if (press) {
        Click& c = d.last_click;
        Window* tw = win(target);
        bool dbl_class = tw && tw->cls && (tw->cls->wc.style & CS_DBLCLKS);
        if (dbl_class && c.button == e.button && c.target == target && e.time - c.time <= kDoubleClickMs &&
            std::abs(c.x - p.x) <= kDoubleClickSlop && std::abs(c.y - p.y) <= kDoubleClickSlop) {
            msg = dbl[e.button - 1];
            c = Click{};
        } else {
            c = Click{e.button, e.time, int(p.x), int(p.y), target};
        }
    }
    POINT cp = p;
    ScreenToClient(target, &cp);
    input_mouse(target, msg, cp.x, cp.y);
}

void dx_motion(XTop& t, int x, int y)
{
    if (!win(t.hwnd))
        return;
    POINT p{t.rect.left + x, t.rect.top + y};
    HWND capture = GetCapture();
    RECT in = client_inset(win(t.hwnd));
    RECT client{in.left, in.top, t.w - in.right, t.h - in.bottom};
    if (!capture && !dx_in(client, x, y)) {
        cursor_set_silent(p);
        return;
    }
    HWND target = capture ? capture : deepest_child_at(t.hwnd, p);
    POINT cp = p;
    ScreenToClient(target, &cp);
    input_mouse(target, WM_MOUSEMOVE, cp.x, cp.y);
}

void dx_key(const XKeyEvent& e)
{
    XKeyEvent copy = e;
    KeySym sym = XLookupKeysym(&copy, 0);
    int vk = dx_vk(sym);
    if (!vk)
        return;
    bool down = e.type == KeyPress;
    if (!GetFocus() && !GetActiveWindow())
        return;
    bool alt = (e.state & Mod1Mask) != 0 || vk == VK_MENU;
    UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // the window is the focus when the program takes the key, not now
    post_key_to_focus(msg, WPARAM(vk), down ? 1 : LPARAM(0xC0000001u));
}

void dx_configure(XTop& t, const XConfigureEvent& e)
{
    Window* w = win(t.hwnd);
    if (!w || e.send_event)
        return;
    if (e.width == t.w && e.height == t.h)
        return;
    // the person (through the window manager) gave the window another size
    t.w = e.width;
    t.h = e.height;
    t.rect.right = t.rect.left + e.width;
    t.rect.bottom = t.rect.top + e.height;
    t.shown.clear();
    MoveWindow(t.hwnd, t.rect.left, t.rect.top, e.width, e.height, TRUE);
}

void dx_expose(XTop& t, const XExposeEvent& e)
{
    if (t.shown.size() != std::size_t(t.w) * std::size_t(t.h))
        return;  // the next sync sends it whole
    dx_send(t, std::max(0, e.y), std::min(t.h, e.y + e.height));
}

// Another program asks for the text copied here: it gets the text (as
// UTF8_STRING or STRING) or the list of those kinds.
void dx_selection_request(const XSelectionRequestEvent& r)
{
    XDisplay& d = xd();
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = r.display;
    reply.requestor = r.requestor;
    reply.selection = r.selection;
    reply.target = r.target;
    reply.time = r.time;
    reply.property = None;
    const bool owned = (r.selection == d.clipboard && d.owns_clipboard) || (r.selection == XA_PRIMARY && d.owns_primary);
    const Atom property = r.property != None ? r.property : r.target;
    if (owned && r.target == d.targets) {
        Atom kinds[] = {d.targets, d.utf8, XA_STRING};
        XChangeProperty(d.dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(kinds), 3);
        reply.property = property;
    } else if (owned && (r.target == d.utf8 || r.target == XA_STRING)) {
        XChangeProperty(d.dpy, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(d.sel_text.data()), int(d.sel_text.size()));
        reply.property = property;
    }
    XEvent out{};
    out.xselection = reply;
    XSendEvent(d.dpy, r.requestor, False, NoEventMask, &out);
    XFlush(d.dpy);
}

void dx_event(XEvent& ev)
{
    XDisplay& d = xd();
    if (ev.xany.window == d.sel_window && d.sel_window) {
        if (ev.type == SelectionRequest)
            dx_selection_request(ev.xselectionrequest);
        else if (ev.type == SelectionClear && ev.xselectionclear.selection == d.clipboard)
            d.owns_clipboard = false;
        else if (ev.type == SelectionClear && ev.xselectionclear.selection == XA_PRIMARY)
            d.owns_primary = false;
        return;
    }
    XTop* t = dx_find_x(ev.xany.window);
    if (!t || t->menu_window)
        return;
    switch (ev.type) {
    case Expose:
        dx_expose(*t, ev.xexpose);
        break;
    case ButtonPress:
    case ButtonRelease:
        xd().alt_alone = false;  // Alt held for a click opens no menu
        dx_button(*t, ev.xbutton);
        break;
    case MotionNotify:
        if (xd().warped && ev.xmotion.x_root == xd().warp_to.x && ev.xmotion.y_root == xd().warp_to.y) {
            xd().warped = false;  // the cursor's move posted its WM_MOUSEMOVE already
            break;
        }
        xd().warped = false;
        dx_motion(*t, ev.xmotion.x, ev.xmotion.y);
        break;
    case KeyPress:
    case KeyRelease: {
        XKeyEvent sym_of = ev.xkey;
        const KeySym sym = XLookupKeysym(&sym_of, 0);
        const bool alt_key = sym == XK_Alt_L || sym == XK_Alt_R;
        if (ev.type == KeyPress)
            xd().alt_alone = alt_key;
        if (ev.type == KeyRelease && alt_key && xd().alt_alone && IsWindowEnabled(t->hwnd) && GetMenu(t->hwnd) &&
            !t->bar_items.empty()) {
            // Alt pressed and released alone opens the bar's first menu from
            // the keyboard; the arrows go on from there
            xd().alt_alone = false;
            dx_key(ev.xkey);
            if (GetActiveWindow() != t->hwnd)
                SetActiveWindow(t->hwnd);
            dx_menu_bar(*t, 0, true);
            break;
        }
        if (ev.type == KeyPress && (ev.xkey.state & Mod1Mask) && IsWindowEnabled(t->hwnd)) {
            // Alt with a letter of the menu bar opens that menu, as a click on it does
            XKeyEvent copy = ev.xkey;
            HMENU bar = GetMenu(t->hwnd);
            int item = bar ? dx_mnemonic_item(bar, dx_vk(XLookupKeysym(&copy, 0))) : -1;
            if (item >= 0 && std::size_t(item) < t->bar_items.size()) {
                if (GetActiveWindow() != t->hwnd)
                    SetActiveWindow(t->hwnd);
                dx_menu_bar(*t, item, true);
                break;
            }
        }
        dx_key(ev.xkey);
        break;
    }
    case ConfigureNotify:
        dx_configure(*t, ev.xconfigure);
        break;
    case FocusIn:
        if (IsWindowEnabled(t->hwnd) && GetActiveWindow() != t->hwnd && ev.xfocus.mode == NotifyNormal)
            SetActiveWindow(t->hwnd);
        break;
    case ClientMessage:
        if (Atom(ev.xclient.data.l[0]) == xd().wm_delete && IsWindowEnabled(t->hwnd))
            PostMessage(t->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default:
        break;
    }
}

// Handles the events that have arrived; how many there were.
int dx_drain()
{
    XDisplay& d = xd();
    int n = 0;
    while (XPending(d.dpy)) {
        XEvent ev;
        XNextEvent(d.dpy, &ev);
        dx_event(ev);
        ++n;
    }
    return n;
}

bool dx_anything_shown()
{
    for (HWND h : all_windows())
        if (Window* w = win(h); w && (w->style & WS_VISIBLE))
            return true;
    return false;
}

// ---- popup menus on the screen ----

struct DxPopup {
    HMENU menu = nullptr;
    ::Window xw = 0;  // its XTop is found again by this (the list of tops moves)
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<RECT> rows;  // item rectangles, popup coordinates
    int hot = -1;
};

XTop& dx_popup_top(const DxPopup& p)
{
    return *dx_find_x(p.xw);
}

// What a popup shows, kept as a text property of its X window for tools
// that read the screen (and the tests): the lit row, then one line per item,
// its state (s separator, g greyed, c checked, p submenu) and its text as
// the menu holds it, mnemonic mark and hint included.
void dx_popup_describe(const DxPopup& p)
{
    XDisplay& d = xd();
    std::string text = "hot " + std::to_string(p.hot);
    for (int i = 0; i < int(p.rows.size()); ++i) {
        UINT st = dx_menu_state(p.menu, i);
        text += '\n';
        if (st & MF_SEPARATOR)
            text += 's';
        if (st & (MF_GRAYED | MF_DISABLED))
            text += 'g';
        if (st & MF_CHECKED)
            text += 'c';
        if (st & MF_POPUP)
            text += 'p';
        text += '|';
        if (!(st & MF_SEPARATOR))
            text += dx_menu_text(p.menu, i);
    }
    XChangeProperty(d.dpy, p.xw, d.menu_atom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

void dx_popup_draw(DxPopup& p)
{
    XTop& t = dx_popup_top(p);
    dx_compose_menu(t, p.menu, p.rows, p.hot);
    dx_present(t);
    dx_popup_describe(p);
}

// A popup of the cascade at the given level (0: the first), named
// "popup menu LEVEL" on the server.
DxPopup dx_popup_open(HMENU menu, int x, int y, std::size_t level)
{
    XDisplay& d = xd();
    DxPopup p;
    p.menu = menu;
    dx_menu_layout(menu, &p.rows, &p.w, &p.h);
    p.x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - p.w));
    p.y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - p.h));
    XTop t;
    t.menu_window = true;
    t.xw = dx_make_window(p.x, p.y, p.w, p.h, true);
    t.w = p.w;
    t.h = p.h;
    t.rect = RECT{p.x, p.y, p.x + p.w, p.y + p.h};
    p.xw = t.xw;
    XStoreName(d.dpy, p.xw, ("popup menu " + std::to_string(level)).c_str());
    d.tops.push_back(t);
    XMapRaised(d.dpy, p.xw);
    dx_popup_draw(p);
    return p;
}

void dx_popup_close(DxPopup& p)
{
    XDisplay& d = xd();
    XDestroyWindow(d.dpy, p.xw);
    std::erase_if(d.tops, [&](const XTop& t) { return t.xw == p.xw; });
}

// The items of a popup whose mnemonic is the key's.
std::vector<int> dx_mnemonic_items(HMENU menu, int vk)
{
    std::vector<int> found;
    if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        return found;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i)
        if (dx_mnemonic(dx_menu_text(menu, i)) == vk)
            found.push_back(i);
    return found;
}

// How a tracked cascade ended: the chosen command (0 for none), or a move
// to the menu bar's neighbouring menu (-1 left, +1 right) asked with the
// arrow keys.
struct DxTrack {
    UINT chosen = 0;
    int move = 0;
};

// Tracks a cascade of popups from the first one until an item is chosen,
// or the person clicks elsewhere or presses Escape. Submenus open on a
// click, as the pointer rests on them, or with Right or Enter; Left and
// Escape close a submenu again. A popup of the menu bar (in_bar) passes
// Left and Right on to the bar's neighbouring menus. A mnemonic picks its
// item as Enter does; when several items share it, it lights the next of
// them. WM_INITMENUPOPUP goes to the owner before each popup opens.
DxTrack dx_track(HMENU first, int x, int y, HWND owner, int bar_pos, bool by_key, bool in_bar)
{
    XDisplay& d = xd();
    std::vector<DxPopup> open;
    SendMessage(owner, WM_INITMENUPOPUP, WPARAM(first), MAKELPARAM(WORD(std::max(bar_pos, 0)), FALSE));
    open.push_back(dx_popup_open(first, x, y, 0));
    auto selectable = [](const DxPopup& p, int i) {
        return !(dx_menu_state(p.menu, i) & MF_SEPARATOR);
    };
    auto light = [&](DxPopup& p, int i) {
        p.hot = i;
        dx_popup_draw(p);
    };
    auto first_selectable = [&](DxPopup& p) {
        for (int i = 0; i < int(p.rows.size()); ++i)
            if (selectable(p, i)) {
                light(p, i);
                return;
            }
    };
    if (by_key)  // opened from the keyboard: its first item is lit, as the arrows move from there
        first_selectable(open.front());
    XGrabPointer(d.dpy, open.front().xw, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, 0, 0, CurrentTime);
    XGrabKeyboard(d.dpy, open.front().xw, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(d.dpy);
    DxTrack result;
    bool done = false;
    bool released_once = false;
    auto hit = [&](int rx, int ry, int* item) -> int {
        for (int k = int(open.size()) - 1; k >= 0; --k) {
            DxPopup& p = open[std::size_t(k)];
            for (int i = 0; i < int(p.rows.size()); ++i) {
                RECT r = p.rows[std::size_t(i)];
                OffsetRect(&r, p.x, p.y);
                if (dx_in(r, rx, ry)) {
                    *item = i;
                    return k;
                }
            }
        }
        return -1;
    };
    auto close_from = [&](std::size_t level) {
        while (open.size() > level) {
            dx_popup_close(open.back());
            open.pop_back();
        }
    };
    auto open_sub = [&](std::size_t level, int item) {
        close_from(level + 1);
        HMENU sub = GetSubMenu(open[level].menu, item);
        if (!sub || (dx_menu_state(open[level].menu, item) & (MF_GRAYED | MF_DISABLED)))
            return;
        SendMessage(owner, WM_INITMENUPOPUP, WPARAM(sub), MAKELPARAM(WORD(item), FALSE));
        RECT r = open[level].rows[std::size_t(item)];
        open.push_back(dx_popup_open(sub, open[level].x + r.right, open[level].y + r.top, level + 1));
    };
    // Enter on the lit item of the innermost popup: a submenu opens with
    // its first item lit, a command is chosen.
    auto enter = [&] {
        std::size_t level = open.size() - 1;
        int item = open[level].hot;
        if (item < 0)
            return;
        UINT st = dx_menu_state(open[level].menu, item);
        if (st & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))
            return;
        if (st & MF_POPUP) {
            open_sub(level, item);
            if (open.size() > level + 1)
                first_selectable(open.back());
            return;
        }
        result.chosen = GetMenuItemID(open[level].menu, item);
        done = true;
    };
    while (!done && IsWindow(owner)) {
        XFlush(d.dpy);
        XEvent ev;
        XNextEvent(d.dpy, &ev);
        switch (ev.type) {
        case MotionNotify: {
            int item = -1;
            int k = hit(ev.xmotion.x_root, ev.xmotion.y_root, &item);
            if (k >= 0 && open[std::size_t(k)].hot != item) {
                light(open[std::size_t(k)], item);
                if (dx_menu_state(open[std::size_t(k)].menu, item) & MF_POPUP)
                    open_sub(std::size_t(k), item);
            }
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            int item = -1;
            int k = hit(ev.xbutton.x_root, ev.xbutton.y_root, &item);
            if (k < 0) {
                // a click outside ends the menu; the release of the click that opened it does not
                if (ev.type == ButtonPress || released_once)
                    done = true;
                released_once = true;
                break;
            }
            if (ev.type == ButtonRelease && !released_once) {
                released_once = true;
                // the release of the opening click over an item chooses it only when it moved there
                if (open[std::size_t(k)].hot != item)
                    break;
            }
            HMENU m = open[std::size_t(k)].menu;
            UINT st = dx_menu_state(m, item);
            if (st & MF_POPUP) {
                if (ev.type == ButtonPress)
                    open_sub(std::size_t(k), item);
                break;
            }
            if (ev.type == ButtonRelease && !(st & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED))) {
                result.chosen = GetMenuItemID(m, item);
                done = true;
            }
            break;
        }
        case KeyPress: {
            XKeyEvent copy = ev.xkey;
            int vk = dx_vk(XLookupKeysym(&copy, 0));
            const std::size_t level = open.size() - 1;
            std::vector<int> by_letter = dx_mnemonic_items(open[level].menu, vk);
            if (by_letter.size() == 1) {
                light(open[level], by_letter.front());
                enter();
                break;
            }
            if (by_letter.size() > 1) {  // the next of the items that share the letter
                auto next = std::upper_bound(by_letter.begin(), by_letter.end(), open[level].hot);
                light(open[level], next == by_letter.end() ? by_letter.front() : *next);
                break;
            }
            DxPopup& p = open[level];
            const int n = int(p.rows.size());
            switch (vk) {
            case VK_ESCAPE:
                if (level > 0)
                    close_from(level);
                else
                    done = true;
                break;
            case VK_F1:
                menu_key(owner, VK_F1);
                break;
            case VK_RETURN:
                enter();
                break;
            case VK_DOWN:
            case VK_UP:
                for (int step = 0; step < n; ++step) {
                    p.hot = (p.hot + (vk == VK_DOWN ? 1 : n - 1) + (p.hot < 0 && vk == VK_UP ? 1 : 0)) % n;
                    if (selectable(p, p.hot))
                        break;
                }
                dx_popup_draw(p);
                break;
            case VK_HOME:
            case VK_END:
                for (int k = 0; k < n; ++k) {
                    int i = vk == VK_HOME ? k : n - 1 - k;
                    if (selectable(p, i)) {
                        light(p, i);
                        break;
                    }
                }
                break;
            case VK_RIGHT: {
                UINT st = p.hot >= 0 ? dx_menu_state(p.menu, p.hot) : 0;
                if ((st & MF_POPUP) && !(st & (MF_GRAYED | MF_DISABLED))) {
                    enter();
                } else if (in_bar) {
                    result.move = 1;
                    done = true;
                }
                break;
            }
            case VK_LEFT:
                if (level > 0) {
                    close_from(level);
                } else if (in_bar) {
                    result.move = -1;
                    done = true;
                }
                break;
            default:
                break;
            }
            break;
        }
        case Expose:
            if (XTop* t = dx_find_x(ev.xexpose.window); t && t->menu_window) {
                t->shown.clear();
                for (DxPopup& p : open)
                    if (p.xw == t->xw)
                        dx_popup_draw(p);
            } else {
                dx_event(ev);
            }
            break;
        default:
            dx_event(ev);
            break;
        }
    }
    XUngrabKeyboard(d.dpy, CurrentTime);
    XUngrabPointer(d.dpy, CurrentTime);
    close_from(0);
    XFlush(d.dpy);
    if (IsWindow(owner))
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    return result;
}

// The menu bar's menu at item opened (with the mouse, or with the keys:
// by_key lights its first item); Left and Right in it go on to the
// neighbouring menus of the bar. The chosen command is posted.
void dx_menu_bar(XTop& t, int item, bool by_key)
{
    HWND owner = t.hwnd;
    const ::Window xw = t.xw;  // t moves as popups join the list of tops
    HMENU bar = GetMenu(owner);
    if (!bar)
        return;
    SendMessage(owner, WM_INITMENU, WPARAM(bar), 0);
    UINT id = 0;
    for (;;) {
        XTop* top = dx_find_x(xw);
        if (!top || !IsWindow(owner) || GetMenu(owner) != bar || item < 0 || std::size_t(item) >= top->bar_items.size())
            break;
        HMENU sub = GetSubMenu(bar, item);
        if (!sub) {
            if (!(dx_menu_state(bar, item) & (MF_GRAYED | MF_DISABLED)))
                id = GetMenuItemID(bar, item);
            break;
        }
        RECT r = top->bar_items[std::size_t(item)];
        DxTrack tr = dx_track(sub, top->rect.left + r.left, top->rect.top + r.bottom, owner, item, by_key, true);
        if (!tr.move) {
            id = tr.chosen;
            break;
        }
        // the neighbouring menu in that direction (commands of the bar itself are passed over)
        const int n = GetMenuItemCount(bar);
        int next = item;
        for (int step = 0; step < n; ++step) {
            next = (next + tr.move + n) % n;
            if (GetSubMenu(bar, next))
                break;
        }
        item = next;
        by_key = true;
    }
    if (id && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
}

// ---- a combo box's dropped list ----

constexpr int kListRow = 16;
constexpr int kListRowsShown = 12;  // more items scroll

struct DxList {
    ::Window xw = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int top = 0;  // first row shown
    int hot = -1;
    int shown = 0;  // rows the window holds
    HFONT font = nullptr;  // the owner's: the rows read as its face does
};

void dx_list_draw(DxList& l, const std::vector<std::string>& rows)
{
    XTop* t = dx_find_x(l.xw);
    if (!t)
        return;
    dx_compose_list(*t, rows, l.top, kListRow, l.hot, l.font);
    dx_present(*t);
    XFlush(xd().dpy);
}

// The row of the list at a screen point, -1 outside it.
int dx_list_row(const DxList& l, int n, int rx, int ry)
{
    if (rx < l.x || rx >= l.x + l.w || ry < l.y + 1 || ry >= l.y + l.h - 1)
        return -1;
    int row = l.top + (ry - l.y - 1) / kListRow;
    return row < n ? row : -1;
}

// Moves the lit row to `to` (clamped), scrolling it into view.
void dx_list_move(DxList& l, int n, int to)
{
    if (n <= 0)
        return;
    l.hot = std::clamp(to, 0, n - 1);
    if (l.hot < l.top)
        l.top = l.hot;
    if (l.hot >= l.top + l.shown)
        l.top = l.hot - l.shown + 1;
}

}  // namespace

int display_track_list(HWND owner, const std::vector<std::string>& rows, int current, RECT box)
{
    XDisplay& d = xd();
    dx_sync();
    const int n = int(rows.size());
    DxList l;
    l.shown = std::max(1, std::min(n, kListRowsShown));
    l.w = std::max<int>(box.right - box.left, 40);
    l.h = l.shown * kListRow + 2;
    l.x = std::max(0, std::min<int>(box.left, GetSystemMetrics(SM_CXSCREEN) - l.w));
    l.y = box.bottom + l.h <= GetSystemMetrics(SM_CYSCREEN) ? int(box.bottom) : std::max(0, int(box.top) - l.h);
    l.hot = current >= 0 && current < n ? current : -1;
    l.top = 0;
    l.font = owner ? control_font(owner) : nullptr;
    if (l.hot >= 0)
        dx_list_move(l, n, l.hot);
    XTop t;
    t.menu_window = true;
    t.xw = dx_make_window(l.x, l.y, l.w, l.h, true);
    t.w = l.w;
    t.h = l.h;
    t.rect = RECT{l.x, l.y, l.x + l.w, l.y + l.h};
    l.xw = t.xw;
    d.tops.push_back(t);
    XMapRaised(d.dpy, l.xw);
    dx_list_draw(l, rows);
    XGrabPointer(d.dpy, l.xw, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                 GrabModeAsync, 0, 0, CurrentTime);
    XGrabKeyboard(d.dpy, l.xw, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XFlush(d.dpy);
    int chosen = -1;
    bool done = false;
    while (!done && IsWindow(owner)) {
        XEvent ev;
        XNextEvent(d.dpy, &ev);
        switch (ev.type) {
        case MotionNotify: {
            int row = dx_list_row(l, n, ev.xmotion.x_root, ev.xmotion.y_root);
            if (row >= 0 && row != l.hot) {
                l.hot = row;
                dx_list_draw(l, rows);
            }
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            unsigned b = ev.xbutton.button;
            if (b == 4 || b == 5) {  // the wheel scrolls the list
                if (ev.type == ButtonPress) {
                    l.top = std::clamp(l.top + (b == 4 ? -3 : 3), 0, std::max(0, n - l.shown));
                    dx_list_draw(l, rows);
                }
                break;
            }
            int row = dx_list_row(l, n, ev.xbutton.x_root, ev.xbutton.y_root);
            bool inside = ev.xbutton.x_root >= l.x && ev.xbutton.x_root < l.x + l.w && ev.xbutton.y_root >= l.y &&
                          ev.xbutton.y_root < l.y + l.h;
            if (ev.type == ButtonPress && !inside) {
                done = true;  // a click elsewhere cancels
            } else if (ev.type == ButtonRelease && row >= 0) {
                chosen = row;
                done = true;
            }
            break;
        }
        case KeyPress: {
            XKeyEvent copy = ev.xkey;
            int vk = dx_vk(XLookupKeysym(&copy, 0));
            switch (vk) {
            case VK_ESCAPE:
                done = true;
                break;
            case VK_RETURN:
            case VK_TAB:
            case VK_F4:
                chosen = l.hot;
                done = true;
                break;
            case VK_DOWN:
                dx_list_move(l, n, l.hot + 1);
                break;
            case VK_UP:
                dx_list_move(l, n, l.hot < 0 ? 0 : l.hot - 1);
                break;
            case VK_NEXT:
                dx_list_move(l, n, l.hot + l.shown);
                break;
            case VK_PRIOR:
                dx_list_move(l, n, l.hot - l.shown);
                break;
            case VK_HOME:
                dx_list_move(l, n, 0);
                break;
            case VK_END:
                dx_list_move(l, n, n - 1);
                break;
            default:
                // a letter or digit: the next item starting with it
                if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
                    for (int k = 1; k <= n; ++k) {
                        int i = (l.hot + k + n) % n;
                        const std::string& r = rows[std::size_t(i)];
                        if (!r.empty() && std::toupper(static_cast<unsigned char>(r[0])) == vk) {
                            dx_list_move(l, n, i);
                            break;
                        }
                    }
                break;
            }
            if (!done)
                dx_list_draw(l, rows);
            break;
        }
        case Expose:
            if (ev.xexpose.window == l.xw) {
                if (XTop* lt = dx_find_x(l.xw))
                    lt->shown.clear();
                dx_list_draw(l, rows);
            } else {
                dx_event(ev);
            }
            break;
        default:
            if (ev.xany.window != l.xw)
                dx_event(ev);
            break;
        }
    }
    XUngrabKeyboard(d.dpy, CurrentTime);
    XUngrabPointer(d.dpy, CurrentTime);
    XDestroyWindow(d.dpy, l.xw);
    std::erase_if(d.tops, [&](const XTop& x) { return x.xw == l.xw; });
    XFlush(d.dpy);
    return chosen;
}

bool display_on() { return xd().dpy != nullptr; }

std::uint64_t display_clock_ms()
{
    XDisplay& d = xd();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - d.start).count();
    d.last_ms = std::max(d.last_ms, std::uint64_t(ms));
    return d.last_ms;
}

bool display_wait(long long timeout_ms)
{
    XDisplay& d = xd();
    // events that came in since the caller looked at its queue may have
    // posted messages: the caller takes them before anything waits
    int arrived = dx_drain();
    dx_sync();
    d.last_show = (long long)display_clock_ms();
    if (!dx_anything_shown() && timeout_ms < 0)
        return false;
    if (arrived == 0 && XPending(d.dpy) == 0) {
        pollfd p{ConnectionNumber(d.dpy), POLLIN, 0};
        ::poll(&p, 1, int(std::min<long long>(timeout_ms, 1 << 30)));
    }
    dx_drain();
    // the screen is up to date as the wait ends: what runs next (a redraw
    // that erases first) shows its first picture kPollFirstShowMs after
    // this, not at its first poll
    d.last_show = (long long)display_clock_ms();
    d.next_show_gap = kPollFirstShowMs;
    return true;
}

void display_poll()
{
    XDisplay& d = xd();
    // Reading the connection is a system call, and a drawing loop polls for
    // input many thousand times a second: within a millisecond of the last
    // read only events already taken in are handled.
    const auto at = std::chrono::steady_clock::now();
    if (at - d.last_ask < kPollAskGap && XEventsQueued(d.dpy, QueuedAlready) == 0)
        return;
    d.last_ask = at;
    dx_drain();
    long long now = (long long)display_clock_ms();
    if (now - d.last_show >= d.next_show_gap) {
        dx_sync();
        d.last_show = now;
        d.next_show_gap = kPollShowMs;
    }
}

UINT display_track_popup(HMENU menu, int x, int y, HWND owner)
{
    dx_sync();
    return dx_track(menu, x, y, owner, 0, false, false).chosen;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

bool display_wanted(int argc, const char* const* argv)
{
    const char* headless = std::getenv("KORVEL_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0)
        return false;
    for (int i = 1; i < argc; ++i)
        if (argv[i] && (argv[i][0] == '/' || argv[i][0] == '-') && (argv[i][1] == 'M' || argv[i][1] == 'm'))
            return false;
    return true;
}

bool display_begin()
{
    batch_begin();
    display_end();
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XDisplay& d = xd();
    d.screen = DefaultScreen(dpy);
    d.visual = DefaultVisual(dpy, d.screen);
    d.depth = DefaultDepth(dpy, d.screen);
    // the composition is 32-bit 0x00RRGGBB, which a true-colour visual of depth 24 takes as it is
    if (d.visual->c_class != TrueColor || d.depth < 24 || d.visual->red_mask != 0xFF0000 ||
        d.visual->green_mask != 0xFF00 || d.visual->blue_mask != 0xFF) {
        XCloseDisplay(dpy);
        return false;
    }
    d.dpy = dpy;
    d.gc = XCreateGC(dpy, RootWindow(dpy, d.screen), 0, nullptr);
    d.wm_delete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    d.menu_atom = XInternAtom(dpy, "_KORVEL_MENU", False);
    d.clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    d.utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    d.targets = XInternAtom(dpy, "TARGETS", False);
    d.paste_property = XInternAtom(dpy, "_KORVEL_PASTE", False);
    d.sel_window = XCreateWindow(dpy, RootWindow(dpy, d.screen), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                                 nullptr);
    d.start = std::chrono::steady_clock::now();
    // shared memory only with a server on this machine (a local display
    // name): a segment id means nothing, or another segment, elsewhere
    const char* name = DisplayString(dpy);
    const bool local = name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
    int shm_event = 0, shm_error = 0;
    if (!local || !XQueryExtension(dpy, "MIT-SHM", &d.shm_major, &shm_event, &shm_error) || !XShmQueryExtension(dpy))
        d.shm_major = 0;
    set_screen_size(DisplayWidth(dpy, d.screen), DisplayHeight(dpy, d.screen));
    return true;
}

bool display_active() { return display_on(); }

namespace detail {

void display_clipboard_set(const std::string& text)
{
    XDisplay& d = xd();
    if (!d.dpy || !d.sel_window)
        return;
    d.sel_text = text;
    XSetSelectionOwner(d.dpy, d.clipboard, d.sel_window, CurrentTime);
    XSetSelectionOwner(d.dpy, XA_PRIMARY, d.sel_window, CurrentTime);
    d.owns_clipboard = XGetSelectionOwner(d.dpy, d.clipboard) == d.sel_window;
    d.owns_primary = XGetSelectionOwner(d.dpy, XA_PRIMARY) == d.sel_window;
    XFlush(d.dpy);
}

void display_warp_pointer(int x, int y)
{
    XDisplay& d = xd();
    if (!d.dpy)
        return;
    d.warped = true;
    d.warp_to = POINT{x, y};
    XWarpPointer(d.dpy, None, RootWindow(d.dpy, d.screen), 0, 0, 0, 0, x, y);
    XFlush(d.dpy);
}

// The clipboard's text: this program's own, or another program's asked for
// and waited for (a second at most); false when there is none.
bool display_clipboard_get(std::string* text)
{
    XDisplay& d = xd();
    if (!d.dpy || !d.sel_window)
        return false;
    const ::Window owner = XGetSelectionOwner(d.dpy, d.clipboard);
    if (owner == None)
        return false;
    if (owner == d.sel_window) {
        *text = d.sel_text;
        return true;
    }
    for (Atom kind : {d.utf8, Atom(XA_STRING)}) {
        XDeleteProperty(d.dpy, d.sel_window, d.paste_property);
        XConvertSelection(d.dpy, d.clipboard, kind, d.paste_property, d.sel_window, CurrentTime);
        XFlush(d.dpy);
        XEvent ev{};
        bool answered = false;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
             std::chrono::steady_clock::now() < end;) {
            if (XCheckTypedWindowEvent(d.dpy, d.sel_window, SelectionNotify, &ev)) {
                answered = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!answered)
            return false;
        if (ev.xselection.property == None)
            continue;  // not in that kind: the next
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d.dpy, d.sel_window, d.paste_property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                               &count, &left, &data) != Success)
            return false;
        if (data && format == 8)
            text->assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return format == 8;
    }
    return false;
}

}  // namespace detail

void display_end()
{
    XDisplay& d = xd();
    if (!d.dpy)
        return;
    for (XTop& t : d.tops) {
        t.shm.reset();
        XDestroyWindow(d.dpy, t.xw);
    }
    if (d.cursor)
        XFreeCursor(d.dpy, d.cursor);
    if (d.sel_window)
        XDestroyWindow(d.dpy, d.sel_window);
    XFreeGC(d.dpy, d.gc);
    XCloseDisplay(d.dpy);
    d = XDisplay();
}

void display_flush(bool resend_all)
{
    XDisplay& d = xd();
    if (!d.dpy)
        return;
    if (resend_all)
        for (XTop& t : d.tops)
            t.resend = true;
    dx_sync();
    XSync(d.dpy, False);
    for (XTop& t : d.tops)
        if (t.shm)
            t.shm->busy = false;
    d.last_show = (long long)display_clock_ms();
    d.next_show_gap = kPollFirstShowMs;
}

std::uint64_t display_updates() { return xd().updates; }

bool display_shared_memory(bool allow)
{
    XDisplay& d = xd();
    const bool was = d.shm_allowed;
    d.shm_allowed = allow;
    return was;
}

std::uint64_t display_shared_updates() { return xd().shm_updates; }

}  // namespace plat

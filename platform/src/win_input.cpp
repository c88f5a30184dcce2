// Keyboard and mouse state, simulated input, and the message-filter hook.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "plat/queue.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

struct Hook {
    HHOOK handle = nullptr;
    HOOKPROC proc = nullptr;
};

// The last press of a mouse button taken from the queue: the top-level
// window it went to (null when it was dropped), when and where.
struct Press {
    bool known = false;
    HWND top = nullptr;
    DWORD time = 0;
    POINT pt{};
};

struct Input {
    std::array<BYTE, 256> keys{};  // 0x80 down, 0x01 toggled
    std::array<Press, 3> presses{};  // left, right, middle
    std::vector<Hook> hooks;       // newest first
    std::uintptr_t next_hook = 0x5000;
};

Input& input()
{
    static Input i;
    return i;
}

void win_input_press(int vk, bool down)
{
    BYTE& k = input().keys[std::size_t(vk & 0xFF)];
    if (down && !(k & 0x80))
        k ^= 0x01;
    k = BYTE(down ? (k | 0x80) : (k & ~0x80));
}

WPARAM mouse_flags()
{
    WPARAM f = 0;
    if (GetKeyState(VK_LBUTTON) < 0)
        f |= MK_LBUTTON;
    if (GetKeyState(VK_RBUTTON) < 0)
        f |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0)
        f |= MK_MBUTTON;
    if (GetKeyState(VK_SHIFT) < 0)
        f |= MK_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        f |= MK_CONTROL;
    return f;
}

constexpr DWORD kGestureDoubleMs = 500;  // the double-click time
constexpr int kGestureSlop = 4;          // pixels a second click may be off the first

// Which button a mouse button message is of (0 left, 1 right, 2 middle) and
// whether it presses; -1 for other messages.
int gesture_button(UINT msg, bool* press)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        *press = true;
        return 0;
    case WM_LBUTTONUP:
        *press = false;
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        *press = true;
        return 1;
    case WM_RBUTTONUP:
        *press = false;
        return 1;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        *press = true;
        return 2;
    case WM_MBUTTONUP:
        *press = false;
        return 2;
    default:
        return -1;
    }
}

}  // namespace

// A click acts only on the window it began in. A release whose press went
// to another top-level window (one that closed on the press, so that the
// release falls on the window beneath) or was dropped is dropped; so is a
// press that would make a double click with the last one when the window
// that took the last one has closed since (the second click of a double
// click that closed a dialog), and its release with it.
bool gesture_drops(const MSG& m, bool remove)
{
    bool press = false;
    const int b = gesture_button(m.message, &press);
    if (b < 0)
        return false;
    Press& last = input().presses[std::size_t(b)];
    HWND top = top_level(m.hwnd);
    if (!press) {
        const bool drop = last.known && last.top != top;
        if (remove)
            last.known = false;
        return drop;
    }
    const bool closed_since = last.top && last.top != top && (!IsWindow(last.top) || !IsWindowVisible(last.top));
    const bool second = last.top != top && m.time - last.time <= kGestureDoubleMs &&
                        std::abs(m.pt.x - last.pt.x) <= kGestureSlop && std::abs(m.pt.y - last.pt.y) <= kGestureSlop;
    const bool drop = closed_since && second;
    if (remove)
        last = Press{true, drop ? nullptr : top, m.time, m.pt};
    return drop;
}

void note_input_message(const MSG& m)
{
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        win_input_press(int(m.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        win_input_press(int(m.wParam), false);
        break;
    case WM_LBUTTONDOWN:
        win_input_press(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        win_input_press(VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
        win_input_press(VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        win_input_press(VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
        win_input_press(VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        win_input_press(VK_MBUTTON, false);
        break;
    }
}

void input_wheel_keys(HWND h, int delta, POINT screen, bool horizontal, WPARAM keys)
{
    if (!win(h))
        return;
    cursor_set_silent(screen);
    HWND target = GetFocus();
    if (!target)
        target = h;
    WPARAM wp = (WPARAM(WORD(std::int16_t(std::clamp(delta, -32768, 32767)))) << 16) | (keys & 0xFFFF);
    PostMessage(target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, wp, MAKELPARAM(WORD(screen.x), WORD(screen.y)));
}

void hooks_reset() { input().hooks.clear(); }
void input_reset()
{
    input().keys.fill(0);
    input().presses.fill(Press{});
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

short GetKeyState(int vk)
{
    BYTE k = input().keys[std::size_t(vk & 0xFF)];
    return short((k & 0x80 ? 0xFF80 : 0) | (k & 0x01));
}

short GetAsyncKeyState(int vk) { return short(GetKeyState(vk) & 0x8000 ? 0x8000 : 0); }

void set_key_down(int vk, bool down) { win_input_press(vk, down); }

void input_key(int vk, bool down)
{
    HWND target = GetFocus();
    if (!target)
        target = GetActiveWindow();
    if (!target)
        return;
    LPARAM lp = down ? 1 : LPARAM(0xC0000001u);
    PostMessage(target, down ? WM_KEYDOWN : WM_KEYUP, WPARAM(vk), lp);
}

void input_key_press(int vk)
{
    input_key(vk, true);
    input_key(vk, false);
}

void input_char(char ch)
{
    HWND target = GetFocus();
    if (target)
        PostMessage(target, WM_CHAR, WPARAM(static_cast<unsigned char>(ch)), 1);
}

void input_mouse(HWND h, UINT msg, int x, int y)
{
    if (!win(h))
        return;
    POINT p{x, y};
    ClientToScreen(h, &p);
    cursor_set_silent(p);
    HWND target = GetCapture();
    if (!target)
        target = h;
    POINT c = p;
    ScreenToClient(target, &c);
    WPARAM flags = mouse_flags();
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)
        flags |= MK_LBUTTON;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK)
        flags |= MK_RBUTTON;
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK)
        flags |= MK_MBUTTON;
    if (msg == WM_LBUTTONUP)
        flags &= ~MK_LBUTTON;
    if (msg == WM_RBUTTONUP)
        flags &= ~MK_RBUTTON;
    if (msg == WM_MBUTTONUP)
        flags &= ~MK_MBUTTON;
    PostMessage(target, msg, flags, MAKELPARAM(WORD(c.x), WORD(c.y)));
}

void input_wheel(HWND h, int delta, int x, int y, bool horizontal)
{
    if (!win(h))
        return;
    POINT p{x, y};
    ClientToScreen(h, &p);
    input_wheel_keys(h, delta, p, horizontal, mouse_flags());
}

HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE, DWORD)
{
    if (kind != WH_MSGFILTER || !proc)
        return nullptr;
    Input& in = input();
    Hook h{reinterpret_cast<HHOOK>(in.next_hook++), proc};
    in.hooks.insert(in.hooks.begin(), h);
    return h.handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto& hs = input().hooks;
    auto it = std::find_if(hs.begin(), hs.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hs.end())
        return FALSE;
    hs.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp)
{
    auto hs = input().hooks;
    auto it = std::find_if(hs.begin(), hs.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hs.end() || ++it == hs.end())
        return 0;
    return it->proc(code, wp, lp);
}

BOOL CallMsgFilter(MSG* msg, int code)
{
    auto hs = input().hooks;
    if (hs.empty() || !msg)
        return FALSE;
    return hs.front().proc(code, 0, LPARAM(msg)) ? TRUE : FALSE;
}

}  // namespace plat

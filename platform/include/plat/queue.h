// The one message queue of the program's thread: post, send, peek (with
// ranges and without removal), get, translate, dispatch, quit; the
// message-filter hook; key state. Nested loops (modal dialogs, progress
// meters, pumping inside long commands) all read this queue.
#pragma once

#include "plat/messages.h"

namespace plat {

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL PostThreadMessage(DWORD thread, UINT msg, WPARAM wp, LPARAM lp);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void PostQuitMessage(int code);
// hwnd null: any message of the thread; (HWND)-1: only messages posted without
// a window; otherwise messages of that window and its descendants. A range of
// 0..0 takes every message. WM_QUIT is taken whatever the range, but being
// no window's message, never by a call filtered on a window.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// 0 for WM_QUIT, else non-zero. When nothing can arrive any more (see the
// headless rules in testdriver.h) it hands out WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
// Returns once something was posted since the program last peeked or got a
// message; what it already saw in the queue does not count. Headless, with
// nothing new, the idle rules of testdriver.h apply (false: nothing can come).
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL GetInputState();  // a key or mouse message waits
// Input in the queue: the low word holds the QS_ bits of the kinds waiting
// now, the high word those posted since the last call, which it clears.
constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
DWORD GetQueueStatus(UINT flags);
DWORD GetMessageTime();
DWORD GetMessagePos();

// Message-filter hook: called by dialog, box and menu loops before they handle
// a message (code MSGF_DIALOGBOX, MSGF_MESSAGEBOX, MSGF_MENU; lParam the MSG).
using HOOKPROC = LRESULT (*)(int code, WPARAM wp, LPARAM lp);
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MESSAGEBOX = 1;
constexpr int MSGF_MENU = 2;
HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE inst, DWORD thread);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp);
BOOL CallMsgFilter(MSG* msg, int code);

// Key state: the high bit (negative value) while the key is down, the low bit
// toggled by every press. Updated as key messages are taken from the queue.
short GetKeyState(int vk);
short GetAsyncKeyState(int vk);

// Simulated input for tests and the script: the messages a person would cause.
// Keys go to the focus window (or the active window), mouse messages to the
// capture window or the given window; client coordinates.
void input_key(int vk, bool down);           // WM_KEYDOWN or WM_KEYUP, posted
void input_key_press(int vk);                // down then up
void input_char(char ch);                    // WM_CHAR, posted to the focus window
void input_mouse(HWND hwnd, UINT msg, int x, int y);  // posted, cursor moved there
// The wheel turned by delta (WHEEL_DELTA a notch) with the pointer at a
// client point of hwnd: WM_MOUSEWHEEL (WM_MOUSEHWHEEL when horizontal) posted
// to the focus window, or to hwnd when nothing has the focus.
void input_wheel(HWND hwnd, int delta, int x, int y, bool horizontal = false);
void set_key_down(int vk, bool down);        // change the state without a message

}  // namespace plat

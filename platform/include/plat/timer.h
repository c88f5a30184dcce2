// The one clock of the program: every wait, Sleep, tick count and timer goes
// through it. Headless, time stands still until something waits (Sleep) or a
// test advances it; timers fire only as the clock passes their time.
#pragma once

#include "plat/window.h"

namespace plat {

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
DWORD GetTickCount();
void Sleep(DWORD ms);  // advances the clock by ms

// Milliseconds since the clock started; advancing it makes due timers post
// WM_TIMER (one per timer, however many periods passed, as the platform does).
std::uint64_t clock_now();
void clock_advance(std::uint64_t ms);
// Milliseconds until the earliest timer is due, or -1 when there is none.
long long clock_next_timer();

}  // namespace plat

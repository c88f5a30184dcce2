// The one clock and the timers. Headless, time moves only when something
// waits (Sleep) or a test advances it; with the display it is the real time.
// A due timer yields one WM_TIMER however many periods passed, and its next
// period starts when that message is taken.
#include <algorithm>
#include <chrono>
#include <thread>

#include "display_internal.h"

#include "plat/timer.h"
#include "win_internal.h"

namespace plat::detail {

namespace {

constexpr UINT kMinimumPeriod = 10;   // ms; shorter periods are raised to it, as on the platform
constexpr DWORD kTickBase = 1000;     // tick count when the clock starts, so it is never 0

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    std::uint64_t due = 0;
};

struct WinTimerClock {
    std::uint64_t now = 0;
    std::vector<Timer> timers;
    UINT_PTR next_id = 1;
};

WinTimerClock& clock()
{
    static WinTimerClock c;
    if (display_on())
        c.now = std::max(c.now, display_clock_ms());
    return c;
}

}  // namespace

bool timer_take(MSG* msg, bool (*accept)(HWND, HWND), HWND filter, bool remove)
{
    WinTimerClock& c = clock();
    Timer* best = nullptr;
    for (Timer& t : c.timers)
        if (t.due <= c.now && accept(filter, t.hwnd) && (!best || t.due < best->due))
            best = &t;
    if (!best)
        return false;
    *msg = MSG{};
    msg->hwnd = best->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = best->id;
    msg->lParam = LPARAM(best->proc);
    if (remove)
        best->due = c.now + best->period;
    return true;
}

void timers_forget(HWND h) { std::erase_if(clock().timers, [h](const Timer& t) { return t.hwnd == h; }); }
void timers_reset() { clock() = WinTimerClock(); }
bool has_timers() { return !clock().timers.empty(); }

long long timer_next_of(HWND h)
{
    const WinTimerClock& c = clock();
    long long best = -1;
    for (const Timer& t : c.timers) {
        if (!t.hwnd || (t.hwnd != h && !IsChild(h, t.hwnd)))
            continue;
        long long wait = t.due > c.now ? (long long)(t.due - c.now) : 0;
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

}  // namespace plat::detail

namespace plat {

using namespace detail;

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT ms, TIMERPROC proc)
{
    if (h && !win(h))
        return 0;
    WinTimerClock& c = clock();
    ms = std::max(ms, kMinimumPeriod);
    for (Timer& t : c.timers) {
        if (t.hwnd == h && t.id == id && (h || id)) {
            t.period = ms;
            t.proc = proc;
            t.due = c.now + ms;
            return h ? (id ? id : 1) : id;
        }
    }
    Timer t;
    t.hwnd = h;
    t.id = h ? id : c.next_id++;
    t.period = ms;
    t.proc = proc;
    t.due = c.now + ms;
    c.timers.push_back(t);
    return h ? (id ? id : 1) : t.id;
}

BOOL KillTimer(HWND h, UINT_PTR id)
{
    auto& ts = clock().timers;
    auto it = std::find_if(ts.begin(), ts.end(), [&](const Timer& t) { return t.hwnd == h && t.id == id; });
    if (it == ts.end())
        return FALSE;
    ts.erase(it);
    return TRUE;
}

DWORD GetTickCount() { return DWORD(kTickBase + clock().now); }
void Sleep(DWORD ms)
{
    if (display_on())
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        clock().now += ms;
}
std::uint64_t clock_now() { return clock().now; }
void clock_advance(std::uint64_t ms) { clock().now += ms; }

long long clock_next_timer()
{
    const WinTimerClock& c = clock();
    long long best = -1;
    for (const Timer& t : c.timers) {
        long long wait = t.due > c.now ? (long long)(t.due - c.now) : 0;
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

}  // namespace plat

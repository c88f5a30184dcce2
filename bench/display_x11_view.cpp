// The program on the display, under an X server of its own (Xvfb,
// 1920 x 1080): the sample board opened as a person opens it, then the time
// from an input message to the window's new contents at the server, for a
// full redraw of the view (key R, every row sent again) and for a pan by
// 100 pixels (key Insert with the pointer 100 pixels beside the centre,
// alternately left and right). Prints why and measures nothing where Xvfb
// is missing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/platform/xvfb_util.h"
#include "frame/frame.h"
#include "plat/display.h"
#include "plat/plat.h"

namespace {

plat::HWND g_x11_main = nullptr;

// Handles every message waiting as the program's loop does, then has the
// server show the result.
void x11_bench_settle(bool resend_all)
{
    using namespace plat;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        ui_message_pump_step(app_state_current(), &m);
    display_flush(resend_all);
}

void x11_bench_key(int vk)
{
    using namespace plat;
    HWND to = GetFocus() ? GetFocus() : g_x11_main;
    PostMessage(to, WM_KEYDOWN, WPARAM(vk), 1);
    PostMessage(to, WM_KEYUP, WPARAM(vk), LPARAM(0xC0000001u));
}

std::uint64_t display_updates_before() { return plat::display_updates(); }

// Updates sent to the server per iteration: at least one, or the window
// did not change.
void x11_bench_count_updates(benchmark::State& state, std::uint64_t before)
{
    state.counters["updates"] =
        benchmark::Counter(double(plat::display_updates() - before), benchmark::Counter::kAvgIterations);
}

void BM_X11ViewRedraw(benchmark::State& state)
{
    if (!g_x11_main) {
        state.SkipWithError("no display");
        return;
    }
    x11_bench_settle(false);
    const std::uint64_t sent = display_updates_before();
    for (auto _ : state) {
        x11_bench_key('R');
        x11_bench_settle(true);
    }
    x11_bench_count_updates(state, sent);
}
BENCHMARK(BM_X11ViewRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_X11ViewPan100(benchmark::State& state)
{
    using namespace plat;
    if (!g_x11_main) {
        state.SkipWithError("no display");
        return;
    }
    RECT rc;
    GetClientRect(g_x11_main, &rc);
    const int cx = int(rc.right / 2), cy = int(rc.bottom / 2);
    int side = 1;
    x11_bench_settle(false);
    const std::uint64_t sent = display_updates_before();
    for (auto _ : state) {
        // the pointer moves over whichever window shows the view there
        POINT p{cx + 100 * side, cy};
        ClientToScreen(g_x11_main, &p);
        HWND under = WindowFromPoint(p);
        ScreenToClient(under, &p);
        input_mouse(under, WM_MOUSEMOVE, p.x, p.y);
        x11_bench_key(VK_INSERT);
        x11_bench_settle(false);
        side = -side;
    }
    x11_bench_count_updates(state, sent);
}
BENCHMARK(BM_X11ViewPan100)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the benchmarks from inside the program's message loop, once the
// board is open and drawn, then closes the main window.
void x11_bench_run(plat::HWND, plat::UINT, plat::UINT_PTR id, plat::DWORD)
{
    using namespace plat;
    KillTimer(nullptr, id);
    // the main window: the largest visible top-level window (the tool and
    // layer bars are top-level windows as well)
    long best = 0;
    for (HWND h = GetWindow(GetTopWindow(nullptr), GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(h, &r);
        long area = long(r.right - r.left) * long(r.bottom - r.top);
        if (IsWindowVisible(h) && area > best) {
            best = area;
            g_x11_main = h;
        }
    }
    x11_bench_settle(false);
    benchmark::RunSpecifiedBenchmarks();
    if (g_x11_main)
        PostMessage(g_x11_main, WM_CLOSE, 0, 0);
    g_x11_main = nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    xvfb_test::XvfbSession x(1920, 1080);
    if (!x.ready()) {
        std::printf("display benchmarks not run: %s\n", x.skip_reason().c_str());
        return 0;
    }
    xvfb_test::XvfbTempDir home;
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("KORVEL", home.file("").c_str(), 1);
    alarm(600);  // a box no one answers would wait for ever
    char program[kPathSize];
    app_program_file(program, sizeof program);
    const std::string board = std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb";
    char full[kCommandLineMax + 1] = "";
    char args[kCommandLineMax + 1] = "";
    app_command_line_append(full, sizeof full, program);
    app_command_line_append(full, sizeof full, board.c_str());
    app_command_line_append(args, sizeof args, board.c_str());
    app_set_full_command_line(full);
    if (!plat::display_begin()) {
        std::printf("display benchmarks not run: the display %s does not open\n", x.display().c_str());
        return 0;
    }
    // the start-up banner closes itself after a few seconds
    plat::SetTimer(nullptr, 0, 6000, x11_bench_run);
    int code = app_win_main(plat::GetModuleHandle(nullptr), nullptr, args, plat::SW_SHOWDEFAULT);
    plat::display_end();
    benchmark::Shutdown();
    return code;
}

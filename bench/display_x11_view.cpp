// The program on the display, under an X server of its own (Xvfb,
// 1920 x 1080): the sample board opened as a person opens it, then the time
// from an input message to the window's new contents at the server, for a
// full redraw of the view (key R, every row sent again) and for a pan by
// 100 pixels (key Insert with the pointer 100 pixels beside the centre,
// alternately left and right). Then the same on a board of a real layer's
// size: 200,000 round pads and 50,000 two-segment traces added to the
// sample board's Top layer over 12 x 9 inches, the whole board in view.
// Prints why and measures nothing where Xvfb is missing.
//
// Measured (release, pinned to an idle core with taskset, median of 5, load
// average 7), ms: the sample board, redraw 23.5 and pan 17.3; the
// real-size board, redraw 371 and pan 354 (a pan draws the whole view
// again). With the block transfers' fast path (a one-colour pattern and a
// 1-bit source, pixels the mask leaves alone untouched) and input read
// from the X connection at most once a millisecond: sample board 21.9 and
// 11.6, real-size board redraw 199 and pan 125.
//
// Then (release, taskset -c 14, five runs of 5 alternating with the build
// before, the median of the runs' medians, load average 6.5 to 8.5; a
// run's figures move by a third or more with what the other cores do): a
// transfer's pixel whose result does not hang on the destination is only
// written; the last
// windows, DCs, objects and window surfaces found are kept; a transfer in
// text mode finds its rectangle in integers; the view's extents grow a
// layer's flashes once per run of one aperture; the first partial picture
// of a drawing comes 100 ms after the wait for input ended, not at its
// first poll. Sample board: redraw 18.7 -> 15.1, pan 9.3 -> 8.6; real-size
// board: redraw 113 -> 85, pan 94 -> 74 (the build before gave 251 and 194
// at load 30). What remains is memory: every row of a pad and every pixel
// of a vertical trace is another cache line of the 8 MB window bitmap, and
// those stores wait for memory the other cores share (one run at a quiet
// moment gave a pan of 29 ms).
//
// Then (release, taskset -c 14, five runs of 5 alternating with the build
// before, the median of the runs' medians, load average 5 to 9.5): the
// pan's pointer goes beside the view's centre as drawn and its side is kept
// from run to run. Before, every pan also went 10 pixels down and every run
// of an odd number of pans 100 pixels right: the view crept off the board,
// and the figures above timed a view that was emptying (284 pans in a row
// gave 25 ms). Measured so, the build before gives on the real-size board
// redraw 125 and pan 113 ms. With the window bitmap in large pages (2 MB:
// a store anywhere in the 8 MB picture no longer needs a page walk of its
// own), the pictures sent through shared memory with the server, a raster
// operation's results kept from one transfer to the next, the rotation
// brought into one turn only when outside it, and one point buffer per
// polyline batch: sample board redraw 17.7 -> 18.1 (the same within the
// noise), pan 16.5 -> 13.3; real-size board redraw 125 -> 105, pan
// 113 -> 101 (best runs 87 -> 83 and 87 -> 77). Where a real-size pan goes
// (perf): the flashes about half, most of it waiting for the stores of the
// stamped rows; the traces a quarter; composing the picture and sending it
// a tenth; the clip check's walk of every object for the extents 6 %. With
// the pixel stores left out a pan still took 70 to 80 ms at load 5: the
// per-object walk and calls; the rest grows with what the other cores do.
//
// Then (release, taskset -c 1, three runs of 5 alternating with the build
// before, the median of the runs' medians, load average 2 to 2.3): a
// window's picture is composed over its last one, the frame filled grey
// only where the client bitmap does not cover it, the rows converted with
// wide operations (the loop was scalar); a whole resend swaps the buffers
// instead of copying them; a drawing's first partial picture comes 200 ms
// after the wait for input ended (then every 100 ms), so a redraw of about
// 100 ms no longer pays a second composition and send.
// Six runs each, medians: sample board redraw 16.4 -> 13.3, pan 13.5 ->
// 13.0; real-size board redraw 90.3 -> 84.8 (updates 1.1 to 1.5 -> 1), pan
// 95.5 -> 92.5 (a run's median moves by a fifth with the other cores'
// load). Timed step by step on the real-size board (a probe, not kept):
// composing and sending all windows 7.2 and 6.9 -> 3.9 and 3.6 ms a
// picture, and 113 -> 96 pictures for 75 drawings (the partial ones gone).
// (These figures also held the clip check's extents read from the records
// instead of the walks, 6.3 -> 4.0 ms a drawing; that was not kept: it
// repeated what the walks deliver for a twentieth of a pan.)
//
// Then (release, taskset -c 13, eleven runs of 5 alternating with the
// build before, the median of the runs' medians, load average 1.9 to
// 5.3): a solid one-pixel line finds its pixels inside the clip in
// integers and writes them without testing each (a row is one span, a
// column one stride), PolyPolyline makes its pen's paint once and maps
// points in integers under MM_TEXT, the view transform rounds without the
// clamp when nothing can reach it, and a line's vertex runs allocate
// nothing. The traces alone, headless at 1920 x 1920, went from 29.5 to
// 15.2 ms a redraw (3,700 to 1,620 instructions a trace). Sample board:
// redraw 16.7 -> 16.6, pan 13.8 -> 13.8 (unchanged); real-size board:
// redraw 98 -> 78, pan 93 -> 78 (the build before's redraw went past the
// 100 ms partial picture in about half its runs, 73 to 127 ms; the build
// after's stayed at 71 to 97). Of a trace's instructions the pixels are
// now the least part: the rest is one call after another (item, line,
// vertices, transform, batch, polyline, segment), and the extents' walk
// of every item before the redraw.
//
// Then (release, taskset -c 14, six runs of 5 alternating with the build
// before, load average 1.2 to 2.9): the flash stamp taken apart
// (bench_gdi_stamp: a 3 x 3 pad through the mask operation onto a 1920 x
// 1080 window, ns per stamp at a quiet moment): 93 in all, of which the
// transfer's set-up 30 (10 of it finding the window's pixels) and its
// pixels 40; the brush selected in and back 24 where the fill mode asks
// for it (not the view's). With other cores loading memory the same
// stamp takes 200 to 250, the rest being the stores of its rows. The
// view's flashes now find their table entry without walking the table
// and the raster operation's kept results without a call: real-size board
// pan 88.6 -> 88.8, redraw 84.9 -> 96.3 (medians; the best runs 66.0 ->
// 67.1 and 64.8 -> 65.8), sample board pan 14.1 -> 14.6, redraw 18.5 ->
// 16.4: the same within the noise. Stores past the caches for small stamps
// on large pictures halved the stamps under load (48 -> 22 ms for 200,000)
// but the pan's median went 62 -> 72 (the profile moved the time into the
// traces drawn on the lines the stamps had sent out of the cache), and a
// set-up in integers for one-to-one DCs changed nothing measurable:
// neither was kept.
//
// The three together (release, taskset -c 14, three runs of 5 alternating
// with the build before them, the median of the runs' medians, load
// average 1.9 to 6.4): sample board redraw 13.4 -> 10.7, pan 11.6 ->
// 10.5; real-size board redraw 77.8 -> 66.0, pan 76.0 -> 60.8, one
// picture sent for each. The redraw is within its 100 ms; the pan is not
// within 30 ms: what is left of it is mostly the stamps' and traces' row
// stores in a drawing order that the view keeps.
//
// Each case runs in a program of its own (the program starts itself once
// per case), and after its iterations the picture on the window is
// compared with a fresh redraw's ("picture_diff", 0 when they agree).
//
// Each case now makes its own board before it is timed (the sample board
// opened again; for the real-size board the pads and traces added to it),
// so the cases may run in any order. Before, the real-size board, once
// added by the first Arg(1) case, stayed for every later case, and with
// --benchmark_enable_random_interleaving=true the sample board timed 96 ms
// for a redraw instead of 10 to 13. Measured so (release, taskset -c 12,
// client and server on that core, median of 3 repetitions, load average 15
// to 20), ms, in the given order / randomly interleaved:
//   sample board      redraw 12.8 / 11.2   pan 11.0 / 10.6
//   real-size board   redraw 70.4 / 78.7   pan 67.2 / 64.3
//
// Then (release, taskset -c 14, client and server on that core, four runs
// alternating with the build before, each real-size case alone and all
// four cases shuffled, load average 27 to 34 with the other cores busy):
// a layer's pads are stamped in runs of one image, each run one transfer
// set up once (BitBltAt) instead of one BitBlt per pad with its brush
// selected in and out; the mask's transfers, which leave a pixel or write
// the brush, are made row by row down the picture, and each fills the
// runs of its image's set pixels. Real-size board, ms, before -> after,
// alone / shuffled (real time; the client's processor time about two
// thirds of it, the rest the server, interrupts and waiting for the core):
//   redraw   86 to 126 / 61 to 112  ->  51 to 69 / 52 to 71
//   pan      95 to 160 / 84 to 108  ->  36 to 75 / 35 to 103
// the pictures the same (picture_diff 0, the same checksums). Where a
// redraw's client time goes now (perf): the stamps' rows about a fifth,
// the walk of the pads and their transforms a sixth, the traces a fifth,
// the interrupts of other cores' disks on this one up to a tenth.
//
// Then (release, taskset -c 14, client and server on that core, twelve
// runs alternating with the build before, each real-size case alone and
// all four cases shuffled, load average 8.7 to 14.3): a layer's pads are
// placed in one loop that finds the image entry once per run of one
// aperture, maps the stamp's corners with the view transform inline (the
// same rounding; the transform's function only where it would clamp or
// pull a point in) and queues the stamp without the calls a flash made;
// the traces' vertices are mapped inline the same way; the extents' walk
// reads a layer's registered pads straight from its list; a run of stamps
// is sorted by its corners instead of keeping a rectangle for each (the
// rectangle found again in integers where needed), and a stamp wholly
// inside the clip writes its runs without a test. A pan case that ends
// after an odd number of pans pans once more, untimed, so that the picture
// compared is the start view's (before, its checksum followed the count's
// parity). Real-size board, ms, medians before -> after, alone / shuffled
// (real time; the client's processor time in brackets):
//   redraw   52.3 / 47.6 (50.0 / 46.0)  ->  45.9 / 46.1 (43.7 / 44.8)
//   pan      53.4 / 52.6 (51.7 / 51.5)  ->  44.5 / 40.3 (40.2 / 37.8)
// single runs 28 to 60 either way: a run's time falls into one of two
// bands, about 30 and about 50 ms, whatever the build (the same build
// gives both from one run to the next, its client time with it). The
// pictures the same (picture_diff 0, the checksums
// of the build before). Weighed and dropped: keeping the extents between
// pictures while the design is unchanged (their walk is still about a
// tenth of a redraw, but the design keeps no count of its changes that
// every edit moves, and pads, items and apertures are changed in place in
// many places: a kept box could outlive its data); always culling instead
// of the extents' check (some primitives take another road when culling,
// the NC marks among them, and that they draw the same for data inside
// the view was not shown). What remains is memory: each walk of
// the 200,000 pads reads about 25 MB (a pad and its reference share 128
// bytes), twice a picture, and the rows the stamps and traces store.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "../tests/platform/xvfb_util.h"
#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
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

constexpr std::int32_t kX11Mil = 12700;
constexpr int kX11Pads = 200000;
constexpr int kX11Traces = 50000;

// The sample board opened again, as the program opened it at the start,
// with its view.
bool x11_bench_open_sample()
{
    AppState* s = app_state_current();
    const std::string board = std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb";
    if (!s || file_open_design(s, board.c_str()) != 1)
        return false;
    x11_bench_settle(true);
    return true;
}

// The real-size board: seeded random round pads (20 mil) and traces (8 mil,
// right then up) added to the Top layer, then the view fitted to all.
bool x11_bench_dense_board()
{
    AppState* s = app_state_current();
    LayerRec* top = s ? lyr_find(s->current_list, 0) : nullptr;
    if (!top)
        return false;
    std::uint32_t seed = 4242;
    auto rnd = [&seed](std::int32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return std::int32_t((seed >> 4) % std::uint32_t(n));
    };
    const std::int32_t wide = 12000 * kX11Mil, high = 9000 * kX11Mil;
    Aperture* round = apt_create(kAptRound);
    apt_set_size_x(round, 20 * kX11Mil);
    const int pad_index = apt_table_add(s->apertures, round);
    apt_delete(round);
    // made outside the undo journal: each journalled record would update the menus
    const int was = undo_recording();
    undo_set_recording(0);
    for (int i = 0; i < kX11Pads; ++i) {
        const std::int32_t x = rnd(wide);
        pad_create(s, dsn_pad_list(s), x, rnd(high), top, pad_index, nullptr, 1);
    }
    const DrawAttr trace{top, -1, 0x80, 8 * kX11Mil};
    for (int i = 0; i < kX11Traces; ++i) {
        const std::int32_t x = rnd(wide - 200 * kX11Mil), y = rnd(high - 200 * kX11Mil);
        const std::int32_t dx = rnd(150 * kX11Mil), dy = rnd(150 * kX11Mil);
        ListHead* l = vtx_list_new();
        vtx_append(l, x, y, 0);
        vtx_append(l, x + dx, y, 0);
        vtx_append(l, x + dx, y + dy, 0);
        itm_add_line(s, dsn_item_list(s), l, &trace, nullptr, 1);
    }
    undo_set_recording(was);
    view_all(s);
    x11_bench_settle(true);
    return true;
}

// The view's picture as the window's device context holds it, pixel by pixel.
std::vector<plat::COLORREF> x11_bench_picture()
{
    using namespace plat;
    std::vector<COLORREF> out;
    AppState* s = app_state_current();
    if (!s || !s->window->dc)
        return out;
    RECT r{};
    GetClientRect(s->window->main, &r);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(GetPixel(s->window->dc, x, y));
    return out;
}

// The picture the timed iterations left against a fresh redraw of the same
// view: "picture_diff" counts the pixels that differ (must be 0); the label
// names the picture by its checksum, to be compared between builds.
void x11_bench_compare_picture(benchmark::State& state)
{
    const std::vector<plat::COLORREF> shown = x11_bench_picture();
    x11_bench_key('R');
    x11_bench_settle(true);
    const std::vector<plat::COLORREF> fresh = x11_bench_picture();
    long differ = shown.size() == fresh.size() ? 0 : long(std::max(shown.size(), fresh.size()));
    for (std::size_t i = 0; i < shown.size() && i < fresh.size(); ++i)
        differ += shown[i] != fresh[i];
    std::uint64_t sum = 1469598103934665603ull;
    for (plat::COLORREF c : fresh)
        sum = (sum ^ c) * 1099511628211ull;
    state.counters["picture_diff"] = double(differ);
    char label[40];
    std::snprintf(label, sizeof label, "picture %016llx", static_cast<unsigned long long>(sum));
    state.SetLabel(label);
}

// Argument 0: the sample board as opened; 1: the real-size board. Each case
// makes its own board before it is timed, whatever ran before it, so that
// the cases may run in any order.
bool x11_bench_board(benchmark::State& state)
{
    if (!g_x11_main) {
        state.SkipWithError("no display");
        return false;
    }
    if (!x11_bench_open_sample()) {
        state.SkipWithError("the sample board could not be opened");
        return false;
    }
    if (state.range(0) == 1 && !x11_bench_dense_board()) {
        state.SkipWithError("the real-size board could not be made");
        return false;
    }
    return true;
}

void BM_X11ViewRedraw(benchmark::State& state)
{
    if (!x11_bench_board(state))
        return;
    x11_bench_settle(false);
    const std::uint64_t sent = display_updates_before();
    for (auto _ : state) {
        x11_bench_key('R');
        x11_bench_settle(true);
    }
    x11_bench_count_updates(state, sent);
    x11_bench_compare_picture(state);
}
// One pan by 100 pixels to the side (1 right, -1 left): the pointer goes
// beside the view's centre on the screen, so that the pans go to and fro
// between two views and the board stays in view.
void x11_bench_pan(int side)
{
    using namespace plat;
    AppState* app = app_state_current();
    const EditorView& v = app->session->views[app->current_editor];
    int cx = 0, cy = 0;
    view_world_to_screen(app, v.cx, v.cy, &cx, &cy);
    // the pointer moves over whichever window shows the view there
    POINT p{cx + 100 * side, cy};
    ClientToScreen(g_x11_main, &p);
    HWND under = WindowFromPoint(p);
    ScreenToClient(under, &p);
    input_mouse(under, WM_MOUSEMOVE, p.x, p.y);
    x11_bench_key(VK_INSERT);
    x11_bench_settle(false);
}

void BM_X11ViewPan100(benchmark::State& state)
{
    using namespace plat;
    if (!x11_bench_board(state))
        return;
    // the board and its view are made again for each case: the pans start
    // to the same side every time
    int side = 1;
    x11_bench_settle(false);
    const std::uint64_t sent = display_updates_before();
    for (auto _ : state) {
        x11_bench_pan(side);
        side = -side;
    }
    x11_bench_count_updates(state, sent);
    // after an odd number of pans one more, untimed, so that the view
    // compared is the one the case started with, whatever the count
    if (side == -1)
        x11_bench_pan(side);
    x11_bench_compare_picture(state);
}
// the sample board's two first, then the real-size board's
BENCHMARK(BM_X11ViewRedraw)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_X11ViewPan100)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_X11ViewRedraw)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_X11ViewPan100)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
const char* const kX11Cases[] = {"BM_X11ViewRedraw/0/", "BM_X11ViewPan100/0/", "BM_X11ViewRedraw/1/",
                                 "BM_X11ViewPan100/1/"};

// Each case in a program of its own, so that no case times what an earlier
// one left (the heap, the caches, the server's state): the program runs
// itself once per case the filter selects, in the given order or, with
// --benchmark_enable_random_interleaving=true, shuffled. The exit status is
// the first failing run's.
int x11_bench_each_case(int argc, char** argv)
{
    std::string filter = ".";
    bool shuffle = false;
    std::vector<std::string> pass;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--benchmark_filter=", 0) == 0)
            filter = a.substr(19);
        else if (a == "--benchmark_enable_random_interleaving=true")
            shuffle = true;
        else
            pass.push_back(a);
    }
    std::vector<std::string> cases;
    const std::regex pick(filter);
    for (const char* c : kX11Cases)
        if (std::regex_search(c, pick))
            cases.push_back(c);
    if (shuffle) {
        std::random_device seed;
        std::shuffle(cases.begin(), cases.end(), std::mt19937(seed()));
    }
    int code = 0;
    for (const std::string& c : cases) {
        std::vector<std::string> args = {argv[0], "--benchmark_filter=^" + c};
        args.insert(args.end(), pass.begin(), pass.end());
        std::vector<char*> v;
        for (std::string& a : args)
            v.push_back(a.data());
        v.push_back(nullptr);
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            setenv("KORVEL_X11_ONE_CASE", "1", 1);
            execv(argv[0], v.data());
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            return 1;
        const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        code = code ? code : rc;
    }
    return code;
}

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
    if (!getenv("KORVEL_X11_ONE_CASE"))
        return x11_bench_each_case(argc, argv);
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

// The sample board's Top layer rendered into a 1-bit bitmap by the raster
// engine (polygons pre-scanned, flashes stamped, lines swept) at 1, 2 and 4
// mil over the window of the demo's "write_bitmap@" (-100 .. 4650 by
// -100 .. 3700 mil), beside gerbv exporting the same layer's RS-274-X (the
// demo's top.gbr golden) to PNG over the same window at the matching DPI.
// gerbv runs as a program: its time includes starting it, reading the file
// and writing the PNG; the engine's includes neither reading nor writing.
// The same beside gerbv for a dense layer: 10 x 8 inches of 20,000 round
// and square flashes, 5,000 two-segment traces and 40 polygons, written as
// RS-274-X by the program's own export, at 1 mil.
// Prints why and measures nothing where gerbv is missing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "design/design.h"
#include "frame/cmd.h"
#include "headless_view.h"
#include "random_board.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr std::int32_t kRlMil = 12700;
constexpr std::int32_t kRlLeft = -100 * kRlMil, kRlBottom = -100 * kRlMil;
constexpr std::int32_t kRlWide = 4750 * kRlMil, kRlHigh = 3800 * kRlMil;

struct RlBoard : HeadlessView {
    LayerRec* top = nullptr;
    RlBoard() : HeadlessView(1000, kRlWide)
    {
        if (!state)
            return;
        std::FILE* f = std::fopen(KORVEL_SOURCE_DIR "examples/demo.pcb", "r");
        if (!f)
            return;
        app_job_reset(state);
        const int read = dsn_read(state, 0, f);
        std::fclose(f);
        if (read == 1)
            top = lyr_find(state->current_list, 0);
    }
};

RlBoard& rl_board()
{
    static RlBoard board;
    return board;
}

// Renders the layer into a fresh bitmap of the given pixel over the window
// centred on (cx, cy) once an iteration; counts the dark pixels of the last.
void rl_render_loop(benchmark::State& st, AppState* state, LayerRec* layer, std::int32_t pixel, std::int32_t wide,
                    std::int32_t high, std::int32_t cx, std::int32_t cy)
{
    long dark = 0;
    for (auto _ : st) {
        RasterBitmap* b = nullptr;
        if (rst_bitmap_create(&b, pixel, wide, high) != kRstOk) {
            st.SkipWithError("no bitmap");
            break;
        }
        rst_bitmap_centre(b, cx, cy);
        RasterPoly* prescan = nullptr;
        long count = 0;
        RasterStamp* cache = nullptr;
        if (rst_poly_prescan(state, layer, pixel, &prescan, &count) != kRstOk ||
            !rst_render_layer(state, b, &cache, prescan, layer))
            st.SkipWithError("the layer was not rendered");
        dark = rst_count(b);
        rst_free_stamps(&cache);
        rst_prescan_free(&prescan);
        rst_free_bitmap(&b);
    }
    st.counters["dark_pixels"] = double(dark);
}

// Runs the gerbv command once an iteration, timing the whole program.
void rl_gerbv_loop(benchmark::State& st, const std::string& cmd)
{
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = std::system(cmd.c_str());
        const auto t1 = std::chrono::steady_clock::now();
        if (rc != 0) {
            st.SkipWithError("gerbv failed");
            break;
        }
        st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

void BM_RenderSampleTop(benchmark::State& st)
{
    RlBoard& board = rl_board();
    if (!board.top) {
        st.SkipWithError("the sample board could not be read");
        return;
    }
    rl_render_loop(st, board.state, board.top, std::int32_t(st.range(0)) * kRlMil, kRlWide, kRlHigh,
                   kRlLeft + kRlWide / 2, kRlBottom + kRlHigh / 2);
}
BENCHMARK(BM_RenderSampleTop)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_GerbvSampleTop(benchmark::State& st)
{
    if (std::system("command -v gerbv >/dev/null 2>&1") != 0) {
        st.SkipWithError("gerbv is missing");
        return;
    }
    const int dpi = 1000 / int(st.range(0));
    char dir[] = "/tmp/korvel-bench-gerbv-XXXXXX";
    if (!mkdtemp(dir)) {
        st.SkipWithError("no temporary folder");
        return;
    }
    const std::string png = std::string(dir) + "/top.png";
    char window[200];
    std::snprintf(window, sizeof window, " -D %d -O %.6fx%.6f -W %.6fx%.6f -B 0", dpi, -0.1005, -0.1005, 4.751,
                  3.801);
    const std::string cmd = "gerbv -x png -o '" + png + "'" + window +
                            " -b '#FFFFFF' -f '#000000FF' '" KORVEL_SOURCE_DIR "tests/golden/demo/top.gbr' 2>/dev/null";
    rl_gerbv_loop(st, cmd);
    std::remove(png.c_str());
    rmdir(dir);
}
BENCHMARK(BM_GerbvSampleTop)->Arg(1)->Arg(2)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the dense layer ----

constexpr std::int32_t kRlDenseWide = 10000 * kRlMil, kRlDenseHigh = 8000 * kRlMil;

struct RlDense : HeadlessView {
    LayerRec* top = nullptr;
    std::string gerber;
    RlDense() : HeadlessView(1000, kRlDenseWide)
    {
        if (!state)
            return;
        top = show_layer(0);
        if (!top)
            return;
        const BenchBoard scene = bench_random_board(9241, kRlDenseWide, kRlDenseHigh, 20000, 5000, 3, kRlMil);
        Aperture* round = apt_create(kAptRound);
        apt_set_size_x(round, 60 * kRlMil);
        const int round_index = apt_table_add(state->apertures, round);
        apt_delete(round);
        Aperture* square = apt_create(kAptSquare);
        apt_set_size_x(square, 50 * kRlMil);
        const int square_index = apt_table_add(state->apertures, square);
        apt_delete(square);
        for (const BenchBoard::Pad& p : scene.pads)
            pad_create(state, dsn_pad_list(state), p.x, p.y, top, p.marked ? square_index : round_index, nullptr, 1);
        const DrawAttr trace{top, -1, 0x80, 8 * kRlMil};
        for (const auto& t : scene.traces) {
            ListHead* l = vtx_list_new();
            for (const auto& [x, y] : t)
                vtx_append(l, x, y, 0);
            itm_add_line(state, dsn_item_list(state), l, &trace, nullptr, 1);
        }
        // 40 triangles of about an inch
        const DrawAttr solid{top, -1, 0x01, 0};
        for (int i = 0; i < 40; ++i) {
            const std::int32_t x = (i % 8) * 1200 * kRlMil + 200 * kRlMil, y = (i / 8) * 1500 * kRlMil + 200 * kRlMil;
            ListHead* v = vtx_list_new();
            vtx_append(v, x, y, 0);
            vtx_append(v, x + 1000 * kRlMil, y + 100 * kRlMil, 0);
            vtx_append(v, x + 400 * kRlMil, y + 900 * kRlMil, 0);
            vtx_append(v, x, y, 0);
            itm_add_poly(state, dsn_item_list(state), v, &solid, 1, 0, nullptr, 1);
        }
        gerber = home + "/dense.gbr";
        cmd_macro_exec(state, 10187, 0, 1, 0, 0, 0, "");  // RS-274-X
        cmd_macro_exec(state, 11072, 0, -1, 0, 0, 0, gerber.c_str());
    }
};

RlDense& rl_dense()
{
    static RlDense dense;
    return dense;
}

void BM_RenderDenseLayerOneMil(benchmark::State& st)
{
    RlDense& d = rl_dense();
    if (!d.top) {
        st.SkipWithError("the layer could not be made");
        return;
    }
    rl_render_loop(st, d.state, d.top, kRlMil, kRlDenseWide, kRlDenseHigh, kRlDenseWide / 2, kRlDenseHigh / 2);
}
BENCHMARK(BM_RenderDenseLayerOneMil)->Unit(benchmark::kMillisecond);

void BM_GerbvDenseLayerOneMil(benchmark::State& st)
{
    RlDense& d = rl_dense();
    if (!d.top || std::system("command -v gerbv >/dev/null 2>&1") != 0) {
        st.SkipWithError("gerbv or the layer is missing");
        return;
    }
    const std::string png = d.home + "/dense.png";
    const std::string cmd = "gerbv -x png -o '" + png + "' -D 1000 -O -0.0005x-0.0005 -W 10.001x8.001 -B 0 " +
                            "-b '#FFFFFF' -f '#000000FF' '" + d.gerber + "' 2>/dev/null";
    rl_gerbv_loop(st, cmd);
    std::remove(png.c_str());
}
BENCHMARK(BM_GerbvDenseLayerOneMil)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

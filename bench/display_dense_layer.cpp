// A dense layer redrawn through the view redraw at 4000 x 4000 pixels: a
// design whose layer holds 200,000 pads (flashed from their aperture
// bitmaps), 50,000 round-ended traces and a plane of 2,500 voids, drawn the
// way the program draws its window (layer draw list, flash image table,
// layer passes); beside it gerbv rendering an equivalent RS-274X file
// (written here) to PNG at the same size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench_temp_dir.h"
#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "headless_view.h"

namespace {

constexpr int kDenseSize = 4000;
// one pixel is 2,540 units (0.2 mil): the board is 10,160,000 units (0.8 inch)
constexpr std::int32_t kDensePx = 2540;
constexpr int kDenseFlashes = 200000;
constexpr int kDenseTraces = 50000;

struct DenseScene {
    std::vector<std::pair<std::int32_t, std::int32_t>> flashes;
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> traces;
    std::vector<std::pair<std::int32_t, std::int32_t>> voids;  // lower-left corners of 20 x 20 pixel squares
    std::int32_t pad = 12 * kDensePx;                            // round pad, 12 pixels
    std::int32_t trace_w = 3 * kDensePx;
    std::int32_t void_side = 20 * kDensePx;
};

DenseScene dense_scene()
{
    DenseScene s;
    std::uint32_t seed = 12345;
    auto rnd = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    const int side = kDenseSize * kDensePx;
    for (int i = 0; i < kDenseFlashes; ++i)
        s.flashes.push_back({rnd(side), rnd(side)});
    for (int i = 0; i < kDenseTraces; ++i) {
        const int x = rnd(side), y = rnd(side);
        s.traces.push_back({{x, y}, {x + rnd(80 * kDensePx), y}, {x + 80 * kDensePx, y + rnd(80 * kDensePx)}});
    }
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j)
            s.voids.push_back({(100 + i * 75) * kDensePx, (100 + j * 75) * kDensePx});
    return s;
}

// The design's one displayed layer holds the scene; the view shows the
// whole board at one pixel per 2,540 units.
struct DenseApp : HeadlessView {
    LayerRec* layer = nullptr;

    explicit DenseApp(const DenseScene& scene) : HeadlessView(kDenseSize, kDenseSize * kDensePx)
    {
        if (!state)
            return;
        state->settings->fill_mode = 1;
        state->settings->transparent = 0;
        layer = show_layer(0);
        if (!layer)
            return;
        state->attr->layer = layer;
        const std::int32_t side = kDenseSize * kDensePx;

        Aperture* round = apt_create(kAptRound);
        apt_set_size_x(round, scene.pad);
        const int pad_index = apt_table_add(state->apertures, round);
        apt_delete(round);
        for (const auto& [x, y] : scene.flashes)
            pad_create(state, dsn_pad_list(state), x, y, layer, pad_index, nullptr, 1);
        const DrawAttr trace{layer, -1, 0x80, scene.trace_w};
        for (const auto& t : scene.traces) {
            ListHead* l = vtx_list_new();
            for (const auto& [x, y] : t)
                vtx_append(l, x, y, 0);
            itm_add_line(state, dsn_item_list(state), l, &trace, nullptr, 1);
        }
        const DrawAttr area{layer, -1, 0, 0};
        const std::int32_t lo = kDensePx * 50, hi = side - kDensePx * 50;
        ListHead* outline = vtx_list_new();
        for (auto [x, y] : {std::pair{lo, lo}, std::pair{hi, lo}, std::pair{hi, hi}, std::pair{lo, hi},
                            std::pair{lo, lo}})
            vtx_append(outline, x, y, 0);
        Item* plane = itm_add_poly(state, dsn_item_list(state), outline, &area, 1, 0, nullptr, 1);
        for (const auto& [x, y] : scene.voids) {
            const std::int32_t d = scene.void_side;
            ListHead* v = vtx_list_new();
            for (auto [vx, vy] : {std::pair{x, y}, std::pair{x + d, y}, std::pair{x + d, y + d}, std::pair{x, y + d},
                                  std::pair{x, y}})
                vtx_append(v, vx, vy, 0);
            itm_poly_append(itm_poly_void_list(plane), v, &area, -1, 0);
        }
    }
};

void BM_DisplayDenseLayer(benchmark::State& state)
{
    const DenseScene scene = dense_scene();
    DenseApp app(scene);
    if (!app.layer) {
        state.SkipWithError("the application state could not be made");
        return;
    }
    for (auto _ : state) {
        if (draw_redraw_view(app.state, 0) != 0) {
            state.SkipWithError("the redraw was interrupted");
            break;
        }
    }
    state.counters["shapes"] = double(kDenseFlashes + kDenseTraces + 1);
}
BENCHMARK(BM_DisplayDenseLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same scene as RS-274X (inches, 2.5 format, units of 0.00001 inch).
std::string dense_write_gerber(const DenseScene& s)
{
    const std::string path = bench_temp_file("dense.gbr");
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    if (!f)
        return "";
    // 12,700,000 database units per inch: 127 per 0.00001 inch
    auto c = [](std::int32_t v) { return long(v / 127); };
    std::fprintf(f, "%%FSLAX25Y25*%%\n%%MOIN*%%\n");
    std::fprintf(f, "%%ADD10C,%.5f*%%\n%%ADD11C,%.5f*%%\n", s.pad / 12700000.0, s.trace_w / 12700000.0);
    std::fprintf(f, "%%LPD*%%\nG36*\n");
    const std::int32_t lo = 2540 * 50, hi = kDenseSize * 2540 - 2540 * 50;
    std::fprintf(f, "X%ldY%ldD02*\nX%ldY%ldD01*\nX%ldY%ldD01*\nX%ldY%ldD01*\nX%ldY%ldD01*\nG37*\n", c(lo), c(lo), c(hi),
                 c(lo), c(hi), c(hi), c(lo), c(hi), c(lo), c(lo));
    std::fprintf(f, "%%LPC*%%\n");
    for (const auto& [x, y] : s.voids) {
        const std::int32_t d = s.void_side;
        std::fprintf(f, "G36*\nX%ldY%ldD02*\nX%ldY%ldD01*\nX%ldY%ldD01*\nX%ldY%ldD01*\nX%ldY%ldD01*\nG37*\n", c(x), c(y),
                     c(x + d), c(y), c(x + d), c(y + d), c(x), c(y + d), c(x), c(y));
    }
    std::fprintf(f, "%%LPD*%%\nD11*\n");
    for (const auto& t : s.traces) {
        std::fprintf(f, "X%ldY%ldD02*\n", c(t[0].first), c(t[0].second));
        for (std::size_t i = 1; i < t.size(); ++i)
            std::fprintf(f, "X%ldY%ldD01*\n", c(t[i].first), c(t[i].second));
    }
    std::fprintf(f, "D10*\n");
    for (const auto& [x, y] : s.flashes)
        std::fprintf(f, "X%ldY%ldD03*\n", c(x), c(y));
    std::fprintf(f, "M02*\n");
    std::fclose(f);
    return path;
}

void BM_GerbvDenseLayer(benchmark::State& state)
{
    if (std::system("command -v gerbv >/dev/null 2>&1") != 0) {
        state.SkipWithError("gerbv not installed");
        return;
    }
    const std::string path = dense_write_gerber(dense_scene());
    if (path.empty()) {
        state.SkipWithError("the Gerber file could not be written");
        return;
    }
    // 5,000 dots per inch over the 0.8 inch board: 4,000 pixels
    const std::string cmd = "gerbv -x png -D 5000 -W 0.8x0.8 -o '" + bench_temp_file("dense.png") + "' '" + path + "'" +
                            " >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("gerbv failed");
            break;
        }
    }
}
BENCHMARK(BM_GerbvDenseLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

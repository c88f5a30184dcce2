// A dense layer drawn by the display at 4000 x 4000 pixels: 200,000 flashes
// stamped from their aperture bitmaps, 50,000 round-ended traces and a plane
// of 2,500 voids filled through the mask; beside it gerbv rendering an
// equivalent RS-274X file (written here) to PNG at the same size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "display/draw/flash_image.h"
#include "display/draw/poly_fill.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

using namespace plat;

namespace {

constexpr int kDenseSize = 4000;
// one pixel is 2,540 units (0.2 mil): the board is 10,160,000 units (0.8 inch)
constexpr double kDenseScale = 1.0 / 2540.0;
constexpr int kDenseFlashes = 200000;
constexpr int kDenseTraces = 50000;

struct DenseScene {
    std::vector<std::pair<std::int32_t, std::int32_t>> flashes;
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> traces;
    std::vector<std::pair<std::int32_t, std::int32_t>> voids;  // lower-left corners of 20 x 20 pixel squares
    std::int32_t pad = 12 * 2540;                                // round pad, 12 pixels
    std::int32_t trace_w = 3 * 2540;
    std::int32_t void_side = 20 * 2540;
};

DenseScene dense_scene()
{
    DenseScene s;
    std::uint32_t seed = 12345;
    auto rnd = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    const int side = kDenseSize * 2540;
    for (int i = 0; i < kDenseFlashes; ++i)
        s.flashes.push_back({rnd(side), rnd(side)});
    for (int i = 0; i < kDenseTraces; ++i) {
        const int x = rnd(side), y = rnd(side);
        s.traces.push_back({{x, y}, {x + rnd(80 * 2540), y}, {x + 80 * 2540, y + rnd(80 * 2540)}});
    }
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j)
            s.voids.push_back({(100 + i * 75) * 2540, (100 + j * 75) * 2540});
    return s;
}

void BM_DisplayDenseLayer(benchmark::State& state)
{
    const DenseScene scene = dense_scene();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(kDenseSize, kDenseSize, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    HBRUSH brush = CreateSolidBrush(RGB(200, 40, 40));
    SelectObject(dc, brush);
    SelectObject(dc, GetStockObject(NULL_PEN));
    ViewXform xf{};
    xf.scale_x = xf.scale_y = kDenseScale;
    xf.centre_x = xf.centre_y = kDenseSize * 2540 / 2;
    xf.device_cx = xf.device_cy = kDenseSize / 2;
    xf.flip_y = 1;
    StepDrawState step{};
    step.words[0] = 1;
    GdiCache cache{};
    DrawCtx ctx{};
    ctx.dc = dc;
    ctx.xform = &xf;
    ctx.step_state = &step;
    ctx.cache = &cache;
    ctx.fill_mode = 1;
    ctx.cull = 1;
    ctx.view_box[0] = ctx.view_box[3] = 0;
    ctx.view_box[1] = ctx.view_box[2] = kDenseSize * 2540;
    ctx.window_box[0] = ctx.window_box[3] = 0;
    ctx.window_box[1] = ctx.window_box[2] = kDenseSize;
    ctx.max_image_w = ctx.max_image_h = kDenseSize / 4;
    ctx.mask_rop = 0x00E20746;
    ctx.mem_dc = CreateCompatibleDC(dc);
    ctx.flash_dc = CreateCompatibleDC(dc);
    ctx.mask_w = ctx.mask_h = kDenseSize;
    ctx.mask_fill = 1;
    ctx.quad_fallback = 1;
    ctx.wide_coords = 1;
    ctx.chord_tol = 2540;
    ctx.draw_pen_colour = ctx.draw_brush_colour = RGB(200, 40, 40);
    dev_limits_set(1);
    Aperture* pad = apt_create(kAptRound);
    apt_set_size_x(pad, scene.pad);
    std::vector<ListHead*> lines;
    for (const auto& t : scene.traces) {
        ListHead* l = vtx_list_new_scratch();
        for (const auto& p : t)
            vtx_append_scratch(l, p.first, p.second, 1);
        lines.push_back(l);
    }
    Item plane{};
    plane.kind = kItemPoly;
    plane.aperture = -1;
    plane.u.poly.vertices = vtx_list_new_scratch();
    const std::int32_t e = kDenseSize * 2540 - 2540 * 50;
    for (auto p : {std::pair{2540 * 50, 2540 * 50}, std::pair{e, 2540 * 50}, std::pair{e, e}, std::pair{2540 * 50, e},
                   std::pair{2540 * 50, 2540 * 50}})
        vtx_append_scratch(plane.u.poly.vertices, p.first, p.second, 1);
    ListHead voids{};
    std::vector<Item> void_items(scene.voids.size());
    for (std::size_t i = 0; i < scene.voids.size(); ++i) {
        Item& v = void_items[i];
        v.kind = kItemPoly;
        v.u.poly.vertices = vtx_list_new_scratch();
        const auto [x, y] = scene.voids[i];
        const std::int32_t d = scene.void_side;
        for (auto p : {std::pair{x, y}, std::pair{x + d, y}, std::pair{x + d, y + d}, std::pair{x, y + d},
                       std::pair{x, y}})
            vtx_append_scratch(v.u.poly.vertices, p.first, p.second, 1);
        slist_append(&voids, &v);
    }
    plane.u.poly.voids = &voids;
    const DrawAttr trace{nullptr, -1, 0x80, scene.trace_w};
    for (auto _ : state) {
        FlashImage entry{};
        entry.aperture = pad;
        flash_image_size(pad, &entry, &xf, &ctx);
        draw_polygon_view(nullptr, &plane, &ctx, nullptr);
        for (ListHead* l : lines)
            draw_line_attr(nullptr, &trace, l, &ctx, nullptr, 0);
        gdi_batch_flush(&cache, dc);
        for (const auto& f : scene.flashes)
            draw_flash_culled(nullptr, f.first, f.second, &entry, &ctx);
    }
    state.counters["shapes"] = double(kDenseFlashes + kDenseTraces + 1);
    for (ListHead* l : lines)
        vtx_list_free_scratch(l, 1);
    for (Item& v : void_items)
        vtx_list_free_scratch(v.u.poly.vertices, 1);
    vtx_list_free_scratch(plane.u.poly.vertices, 1);
    draw_ctx_end(&ctx);
    if (ctx.mask_bitmap)
        DeleteObject(ctx.mask_bitmap);
    gdi_cache_release(&cache, dc);
    apt_delete(pad);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(bm);
    DeleteDC(dc);
}
BENCHMARK(BM_DisplayDenseLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same scene as RS-274X (inches, 2.5 format, units of 0.00001 inch).
std::string dense_write_gerber(const DenseScene& s)
{
    const std::string path = "/tmp/korvel_bench_dense.gbr";
    std::FILE* f = std::fopen(path.c_str(), "w");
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
    // 5,000 dots per inch over the 0.8 inch board: 4,000 pixels
    const std::string cmd = "gerbv -x png -D 5000 -W 0.8x0.8 -o /tmp/korvel_bench_dense.png " + path +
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

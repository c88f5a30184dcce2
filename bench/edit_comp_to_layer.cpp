// Composite->Layer through the polygon engine on a 6 x 4 inch composite:
// a dark layer of 3,000 square pads and 1,500 two-segment traces, a clear
// layer of 400 square knock-outs; beside it Clipper doing the same work on
// the same scene: the dark shapes united, the clear ones united, and the
// second cut from the first. The dark area left by both is reported.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "headless_view.h"
#include "poly/poly.h"
#include "random_board.h"
#include "tools/tools.h"

#ifdef KORVEL_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

constexpr std::int32_t kC2lMil = 12700;
constexpr std::int32_t kC2lWide = 6000 * kC2lMil, kC2lHigh = 4000 * kC2lMil;
constexpr int kC2lPads = 3000, kC2lTraces = 1500, kC2lHoles = 400;
constexpr std::int32_t kC2lPadSize = 60 * kC2lMil, kC2lHoleSize = 120 * kC2lMil;
constexpr std::int32_t kC2lTraceWidth = 10 * kC2lMil;

struct C2lScene {
    BenchBoard dark;
    BenchBoard clear;  // only the pads: the knock-outs' centres
};

C2lScene c2l_scene()
{
    return {bench_random_board(777, kC2lWide, kC2lHigh, kC2lPads, kC2lTraces, 1000000, kC2lMil),
            bench_random_board(991, kC2lWide, kC2lHigh, kC2lHoles, 0, 1000000, kC2lMil)};
}

struct C2lApp : HeadlessView {
    LayerRec* dark = nullptr;
    LayerRec* clear = nullptr;

    explicit C2lApp(const C2lScene& scene) : HeadlessView(1000, kC2lWide)
    {
        if (!state)
            return;
        dark = show_layer(1);
        clear = show_layer(2);
        if (!dark || !clear)
            return;
        const int pad = apt_table_set_from_params(state->apertures, 10, 2, kC2lPadSize, 0, 0.0, nullptr, nullptr);
        const int hole = apt_table_set_from_params(state->apertures, 11, 2, kC2lHoleSize, 0, 0.0, nullptr, nullptr);
        for (const BenchBoard::Pad& p : scene.dark.pads)
            pad_create(state, dsn_pad_list(state), p.x, p.y, dark, pad, nullptr, 1);
        const DrawAttr trace{dark, -1, 0x80, kC2lTraceWidth};
        for (const auto& t : scene.dark.traces) {
            ListHead* l = vtx_list_new();
            for (const auto& [x, y] : t)
                vtx_append(l, x, y, 0);
            itm_add_line(state, dsn_item_list(state), l, &trace, nullptr, 1);
        }
        for (const BenchBoard::Pad& p : scene.clear.pads)
            pad_create(state, dsn_pad_list(state), p.x, p.y, clear, hole, nullptr, 1);
        comp_edit(state, 0, 0, dark->number, 1, "Bench");
        comp_edit(state, 0, 1, clear->number, -1, nullptr);
        comp_set_background(comp_find(comp_list(state), 0), -1);
    }
};

// the dark area of a layer: polygons less their voids, lines as strokes of
// the trace width (their overlaps counted twice; a close figure)
double c2l_layer_area(AppState* app, LayerRec* layer)
{
    double area = 0;
    for (Item* it = itm_first(dsn_item_list(app)); it; it = itm_next(it)) {
        if (it->layer != layer)
            continue;
        if (itm_kind(it) == kItemPoly) {
            area += poly_item_area(it) * 1e6;
        } else if (itm_kind(it) == kItemLine) {
            VertexNode* a = vtx_first(itm_vertices(it));
            for (VertexNode* b = vtx_next(a); b; a = b, b = vtx_next(b))
                area += std::hypot(double(b->x) - a->x, double(b->y) - a->y) * kC2lTraceWidth;
            area += 3.14159265358979 * kC2lTraceWidth * kC2lTraceWidth / 4;
        }
    }
    return area;
}

void BM_CompToLayerEngine(benchmark::State& state)
{
    const C2lScene scene = c2l_scene();
    C2lApp app(scene);
    if (!app.dark) {
        state.SkipWithError("the application state could not be made");
        return;
    }
    double area = 0;
    for (auto _ : state) {
        const int made = lyr_max_number(app.state->current_list) + 1;
        if (!mc_conv_composite2layer(app.state, 0, -1)) {
            state.SkipWithError("the conversion stopped");
            break;
        }
        state.PauseTiming();
        LayerRec* result = lyr_find_existing(app.state->current_list, made);
        area = c2l_layer_area(app.state, result);
        edit_layer_remove_quiet(app.state, made, 0);
        state.ResumeTiming();
    }
    state.counters["sq_in"] = area / (12700000.0 * 12700000.0);
}
BENCHMARK(BM_CompToLayerEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KORVEL_HAVE_CLIPPER
ClipperLib::Path c2l_square(std::int32_t x, std::int32_t y, std::int32_t size)
{
    const std::int32_t h = size / 2;
    return {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
}

void BM_ClipperDifference(benchmark::State& state)
{
    const C2lScene scene = c2l_scene();
    double area = 0;
    for (auto _ : state) {
        ClipperLib::Paths dark, clear, united, holes, left;
        for (const BenchBoard::Pad& p : scene.dark.pads)
            dark.push_back(c2l_square(p.x, p.y, kC2lPadSize));
        ClipperLib::ClipperOffset strokes;
        for (const auto& t : scene.dark.traces) {
            ClipperLib::Path line;
            for (const auto& [x, y] : t)
                line.push_back({x, y});
            strokes.AddPath(line, ClipperLib::jtRound, ClipperLib::etOpenRound);
        }
        ClipperLib::Paths stroked;
        strokes.ArcTolerance = 635;
        strokes.Execute(stroked, kC2lTraceWidth / 2.0);
        dark.insert(dark.end(), stroked.begin(), stroked.end());
        for (const BenchBoard::Pad& p : scene.clear.pads)
            clear.push_back(c2l_square(p.x, p.y, kC2lHoleSize));
        ClipperLib::Clipper c;
        c.AddPaths(dark, ClipperLib::ptSubject, true);
        c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        c.Clear();
        c.AddPaths(clear, ClipperLib::ptSubject, true);
        c.Execute(ClipperLib::ctUnion, holes, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        c.Clear();
        c.AddPaths(united, ClipperLib::ptSubject, true);
        c.AddPaths(holes, ClipperLib::ptClip, true);
        c.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        area = 0;
        for (const ClipperLib::Path& p : left)
            area += ClipperLib::Area(p);
    }
    state.counters["sq_in"] = area / (12700000.0 * 12700000.0);
}
BENCHMARK(BM_ClipperDifference)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

// Composite->Layer through the polygon engine on a 6 x 4 inch composite:
// a dark layer of 3,000 square pads and 1,500 two-segment traces of a round
// D-code, a clear layer of 400 square knock-outs; beside it Clipper doing
// the same work on the same scene: the dark shapes united, the clear ones
// united, and the second cut from the first. The dark area left by both is
// reported (the engine's result measured by its own union, untimed).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "headless_view.h"
#include "poly/poly.h"
#include "tools/tools.h"

#ifdef KORVEL_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

// One mil is 12700 units, so an inch is 12,700,000 units, the number squared in the sq_in divisor.
// The widest coordinate, 6000 mils, is 76,200,000 and fits an int32.
constexpr std::int32_t kC2lMil = 12700;
constexpr std::int32_t kC2lWide = 6000 * kC2lMil, kC2lHigh = 4000 * kC2lMil;
constexpr int kC2lPads = 3000, kC2lTraces = 1500, kC2lHoles = 400;
constexpr std::int32_t kC2lPadSize = 60 * kC2lMil, kC2lHoleSize = 120 * kC2lMil;
constexpr std::int32_t kC2lTraceWidth = 10 * kC2lMil;

// Pads and knock-outs anywhere on the board, L-shaped traces up to 300 mils
// each way; the raw Mersenne twister output, so every machine gets the same.
struct C2lScene {
    // Pads and holes hold centres only; their sizes come from the constants when each benchmark
    // turns the scene into shapes.
    std::vector<std::pair<std::int32_t, std::int32_t>> pads, holes;
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> traces;
};

C2lScene c2l_scene()
{
    // The generator restarts from the same seed on each call, so both benchmarks of one program
    // work on equal scenes.
    std::mt19937 rng(777);
    // Gives 0 to n - 1; n must be above zero, as it is the divisor.
    auto rnd = [&rng](std::int32_t n) { return std::int32_t(rng() % std::uint32_t(n)); };
    C2lScene s;
    for (int i = 0; i < kC2lPads; ++i)
        s.pads.emplace_back(rnd(kC2lWide), rnd(kC2lHigh));
    for (int i = 0; i < kC2lTraces; ++i) {
        // The 400 mil margin holds the longest leg (just under 300 mils) plus half the trace
        // width, so traces stay on the board. Pads have no such margin and may hang over an edge
        // by half their size.
        const std::int32_t x = rnd(kC2lWide - 400 * kC2lMil), y = rnd(kC2lHigh - 400 * kC2lMil);
        const std::int32_t dx = rnd(300 * kC2lMil), dy = rnd(300 * kC2lMil);
        s.traces.push_back({{x, y}, {x + dx, y}, {x + dx, y + dy}});
    }
    for (int i = 0; i < kC2lHoles; ++i)
        s.holes.emplace_back(rnd(kC2lWide), rnd(kC2lHigh));
    return s;
}

// Builds the scene as application data once, outside the timed loop. A dark pointer still null
// after construction tells the benchmark that the set-up failed.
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
        for (const auto& [x, y] : scene.pads)
            pad_create(state, dsn_pad_list(state), x, y, dark, pad, nullptr, 1);
        const int round = apt_table_set_from_params(state->apertures, 12, 1, kC2lTraceWidth, 0, 0.0, nullptr, nullptr);
        // The width comes through the round aperture's index, with -1 in the last field;
        // kC2lTraceWidth is passed only to the aperture table.
        const DrawAttr trace{dark, round, 0x80, -1};
        for (const auto& t : scene.traces) {
            ListHead* l = vtx_list_new();
            for (const auto& [x, y] : t)
                vtx_append(l, x, y, 0);
            itm_add_line(state, dsn_item_list(state), l, &trace, nullptr, 1);
        }
        for (const auto& [x, y] : scene.holes)
            pad_create(state, dsn_pad_list(state), x, y, clear, hole, nullptr, 1);
        // The dark layer goes in as entry 0 with 1 and the knock-outs as entry 1 with -1, so the
        // clear shapes cut what lies before them in the composite.
        comp_edit(state, 0, 0, dark->number, 1, "Bench");
        comp_edit(state, 0, 1, clear->number, -1, nullptr);
        comp_set_background(comp_find(comp_list(state), 0), -1);
    }
};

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
        // The number is worked out before the conversion adds its layer: if the highest is 2, the
        // result is looked up, and later removed, as 3.
        const int made = lyr_max_number(app.state->current_list) + 1;
        if (!mc_conv_composite2layer(app.state, 0, -1)) {
            state.SkipWithError("the conversion stopped");
            break;
        }
        state.PauseTiming();
        // the result's dark area: the engine's union of everything on it
        LayerRec* result = lyr_find_existing(app.state->current_list, made);
        PEGeom* all = pe_new_list();
        // Hands g over to the collection. A zero return means it was taken in; otherwise it still
        // belongs to this code and is deleted here.
        auto take = [&](PEGeom* g) {
            if (!g)
                return;
            if (pe_is_list(g) ? pe_join(all, &g) != 0 : pe_add_geom(all, g) != 0)
                pe_delete_geom(g);
        };
        // The result may hold both items and pads, which live in separate lists, so both are
        // walked and filtered by layer.
        for (Item* it = itm_first(dsn_item_list(app.state)); all && it; it = itm_next(it))
            if (it->layer == result)
                take(pe_from_item(it, app.state->apertures));
        for (PadNode* p = pad_first_on_layer(dsn_pad_list(app.state), result); all && p;
             p = pad_next_on_layer(p, result))
            take(pe_aperture_at(app.state, app.state->apertures, p->x, p->y, p->dcode));
        PEGeom* united = all ? pe_merge(all, 1) : nullptr;
        // Reset on each pass, so the counter shows the last result and not a sum over the
        // iterations.
        area = 0;
        ListHead* pieces = lst_new_counted();
        if (united && pieces) {
            pe_geom_to_items(united, nullptr, 0, pieces);
            // The factor brings the item area to square units: a square inch is 161,290,000 from
            // poly_item_area and 1.6129e14 after scaling, which equals the divisor below.
            for (Item* p = itm_first(pieces); p; p = itm_next(p))
                area += poly_item_area(p) * 1e6;
        }
        pe_delete_geom(united);
        if (pieces)
            itm_list_free(pieces);
        // Without the removal the converted layers would pile up and later passes would run on a
        // larger document.
        edit_layer_remove_quiet(app.state, made, 0);
        state.ResumeTiming();
    }
    state.counters["sq_in"] = area / (12700000.0 * 12700000.0);
}
BENCHMARK(BM_CompToLayerEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KORVEL_HAVE_CLIPPER
ClipperLib::Path c2l_square(std::int32_t x, std::int32_t y, std::int32_t size)
{
    // Both sizes are even, so halving loses nothing: 762,000 gives 381,000 on each side. All
    // squares run the same way round, which lets overlaps add up under the non-zero rule.
    const std::int32_t h = size / 2;
    return {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
}

void BM_ClipperDifference(benchmark::State& state)
{
    const C2lScene scene = c2l_scene();
    double area = 0;
    for (auto _ : state) {
        ClipperLib::Paths dark, clear, united, holes, left;
        for (const auto& [x, y] : scene.pads)
            dark.push_back(c2l_square(x, y, kC2lPadSize));
        ClipperLib::ClipperOffset strokes;
        for (const auto& t : scene.traces) {
            ClipperLib::Path line;
            for (const auto& [x, y] : t)
                line.push_back({x, y});
            strokes.AddPath(line, ClipperLib::jtRound, ClipperLib::etOpenRound);
        }
        ClipperLib::Paths stroked;
        // Arcs may stray 635 units, or 0.05 mil, from the true circle. At the 63,500 unit radius
        // that is about 22 chords for a full turn. It has to be set before Execute.
        strokes.ArcTolerance = 635;
        // The offset is applied to each side of the line, hence half the width.
        strokes.Execute(stroked, kC2lTraceWidth / 2.0);
        dark.insert(dark.end(), stroked.begin(), stroked.end());
        for (const auto& [x, y] : scene.holes)
            clear.push_back(c2l_square(x, y, kC2lHoleSize));
        ClipperLib::Clipper c;
        c.AddPaths(dark, ClipperLib::ptSubject, true);
        c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        // Execute leaves the input paths in place, so they must be cleared before the same object
        // takes the next operation.
        c.Clear();
        c.AddPaths(clear, ClipperLib::ptSubject, true);
        c.Execute(ClipperLib::ctUnion, holes, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        c.Clear();
        c.AddPaths(united, ClipperLib::ptSubject, true);
        c.AddPaths(holes, ClipperLib::ptClip, true);
        c.Execute(ClipperLib::ctDifference, left, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        area = 0;
        // Holes run opposite to outer rings and have negative area, so the plain sum is net: a 120
        // mil square with a 60 mil hole gives 14,400 - 3,600 = 10,800 square mils.
        for (const ClipperLib::Path& p : left)
            area += ClipperLib::Area(p);
    }
    state.counters["sq_in"] = area / (12700000.0 * 12700000.0);
}
BENCHMARK(BM_ClipperDifference)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

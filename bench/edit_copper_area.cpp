// Copper area of a dense layer at 1 mil: 4 x 3 inches of 5,000 round and
// square pads and 3,000 two-segment traces, measured tile by tile through
// "copper@"; beside it GEOS (the engine behind shapely) uniting the same
// shapes (pads, traces buffered with round ends) and taking the union's area.
// Both report their area in square inches for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "edit/edit.h"
#include "headless_view.h"
#include "random_board.h"
#include "poly/poly.h"

#include "geos_board.h"

namespace {

constexpr std::int32_t kCuBenchMil = 12700;
constexpr std::int32_t kCuBenchWide = 4000 * kCuBenchMil, kCuBenchHigh = 3000 * kCuBenchMil;
constexpr int kCuBenchPads = 5000;
constexpr int kCuBenchTraces = 3000;
constexpr std::int32_t kCuBenchRound = 60 * kCuBenchMil, kCuBenchSquare = 50 * kCuBenchMil;
constexpr std::int32_t kCuBenchTrace = 8 * kCuBenchMil;

using CuBenchScene = BenchBoard;

// The fixed seed and sizes give both benchmarks the same board, so their areas can be compared.
CuBenchScene cu_bench_scene()
{
    return bench_random_board(7177, kCuBenchWide, kCuBenchHigh, kCuBenchPads, kCuBenchTraces, 3, kCuBenchMil);
}

// Turns the scene into pads and traces on one layer. The layer pointer stays null when the state
// or the layer could not be made, and the benchmark tests it before running.
struct CuBenchApp : HeadlessView {
    LayerRec* layer = nullptr;

    explicit CuBenchApp(const CuBenchScene& scene) : HeadlessView(1000, kCuBenchWide)
    {
        if (!state)
            return;
        layer = show_layer(0);
        if (!layer)
            return;
        state->command->macro_running = 1;  // no report window
        // The size is set before the aperture enters the table, because the local object is
        // deleted straight after and pads refer only to the returned index.
        Aperture* round = apt_create(kAptRound);
        apt_set_size_x(round, kCuBenchRound);
        const int round_index = apt_table_add(state->apertures, round);
        apt_delete(round);
        Aperture* square = apt_create(kAptSquare);
        apt_set_size_x(square, kCuBenchSquare);
        const int square_index = apt_table_add(state->apertures, square);
        apt_delete(square);
        for (const CuBenchScene::Pad& p : scene.pads)
            pad_create(state, dsn_pad_list(state), p.x, p.y, layer, p.marked ? square_index : round_index, nullptr,
                       1);
        // No aperture index here (-1); the trace carries its own width of 8 mils in the last
        // field.
        const DrawAttr trace{layer, -1, 0x80, kCuBenchTrace};
        for (const auto& t : scene.traces) {
            ListHead* l = vtx_list_new();
            for (const auto& [x, y] : t)
                vtx_append(l, x, y, 0);
            itm_add_line(state, dsn_item_list(state), l, &trace, nullptr, 1);
        }
    }
};

void BM_CopperAreaDenseLayerOneMil(benchmark::State& state)
{
    CuBenchApp app(cu_bench_scene());
    if (!app.layer) {
        state.SkipWithError("the application state could not be made");
        return;
    }
    // The board is built once above, so only the area computation is timed; a non-zero return ends
    // the run with an error.
    for (auto _ : state) {
        if (copper_run(app.state, kCuBenchMil, 1000 * kCuBenchMil, 0, 0, 0, nullptr) != 0) {
            state.SkipWithError("the computation stopped");
            break;
        }
    }
    // Holds the total of the last run, already in square inches, so it is not divided as the GEOS
    // area is.
    state.counters["sq_in"] = copper_last_total();
}
BENCHMARK(BM_CopperAreaDenseLayerOneMil)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KORVEL_HAVE_GEOS
void BM_GeosUnionAreaDenseLayer(benchmark::State& state)
{
    const CuBenchScene scene = cu_bench_scene();
    GEOSContextHandle_t h = GEOS_init_r();
    double area = 0;
    for (auto _ : state) {
        // The shapes are built anew in each pass, inside the timing, because the collection takes
        // ownership of them and they go when it is destroyed.
        std::vector<GEOSGeometry*> shapes =
            bench_geos_shapes(h, scene, kCuBenchRound, kCuBenchSquare, kCuBenchTrace);
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, shapes.data(), unsigned(shapes.size()));
        GEOSGeometry* u = GEOSUnaryUnion_r(h, all);
        GEOSArea_r(h, u, &area);
        // The union is a geometry of its own and is destroyed apart from its input. Destroying the
        // collection then frees the shapes too, so the pointers left in the vector must not be
        // destroyed again.
        GEOSGeom_destroy_r(h, u);
        GEOSGeom_destroy_r(h, all);
    }
    // The context has to outlive every geometry made with it, so it is finished after the loop.
    GEOS_finish_r(h);
    state.counters["sq_in"] = area / (12700000.0 * 12700000.0);
}
BENCHMARK(BM_GeosUnionAreaDenseLayer)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

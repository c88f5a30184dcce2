// Poly pour of a 6 x 4 inch plane over 5,000 round pads (a fifth of them on
// the pour's net) and 2,000 two-segment traces, with a 10-mil clearance;
// beside it GEOS doing the same work on the same scene: every off-net
// obstacle buffered by the clearance, the buffers united, and the union cut
// from the plane. The poured area of both is reported for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "checks/checks.h"
#include "headless_view.h"
#include "random_board.h"
#include "poly/poly.h"

#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

constexpr std::int32_t kPourMil = 12700;
// 76,200,000 by 50,800,000 units, both within 32 bits.
constexpr std::int32_t kPourWide = 6000 * kPourMil, kPourHigh = 4000 * kPourMil;
constexpr int kPourPads = 5000;
constexpr int kPourTraces = 2000;
constexpr std::int32_t kPourPadSize = 60 * kPourMil;
constexpr std::int32_t kPourTraceWidth = 10 * kPourMil;
constexpr std::int32_t kPourClearance = 10 * kPourMil;

using PourScene = BenchBoard;

PourScene pour_scene()
{
    // Every fifth pad is marked, starting with pad 0: 1,000 pads join the pour's net and 4,000
    // stay obstacles. Both benchmarks call this with the same seed, so their areas can be
    // compared.
    return bench_random_board(4242, kPourWide, kPourHigh, kPourPads, kPourTraces, 5, kPourMil);
}

// Builds the scene as program items. An early return leaves border null, which is what the
// benchmark tests before it pours.
struct PourApp : HeadlessView {
    LayerRec* layer = nullptr;
    Item* border = nullptr;
    ListHead* result = nullptr;

    explicit PourApp(const PourScene& scene) : HeadlessView(1000, kPourWide)
    {
        if (!state)
            return;
        layer = show_layer(0);
        if (!layer)
            return;
        state->attr->layer = layer;
        Aperture* round = apt_create(kAptRound);
        apt_set_size_x(round, kPourPadSize);
        // The pads name their aperture by this table index, so the local aperture can be deleted
        // before any pad is created.
        const int pad_index = apt_table_add(state->apertures, round);
        apt_delete(round);
        NetRec* gnd = net_find_or_create(state, "GND");
        ui_toolbar_set_net_name(state, "GND");
        // Unmarked pads get no net at all, which makes them obstacles to the pour just like the
        // traces, also created without one.
        for (const PourScene::Pad& p : scene.pads)
            pad_create(state, dsn_pad_list(state), p.x, p.y, layer, pad_index, p.marked ? gnd : nullptr, 1);
        const DrawAttr trace{layer, -1, 0x80, kPourTraceWidth};
        for (const auto& t : scene.traces) {
            ListHead* l = vtx_list_new();
            for (const auto& [x, y] : t)
                vtx_append(l, x, y, 0);
            itm_add_line(state, dsn_item_list(state), l, &trace, nullptr, 1);
        }
        const DrawAttr area{layer, -1, 0x01, 0};
        ListHead* outline = vtx_list_new();
        // The corners run from the origin and back to it, the same closed ring that the GEOS
        // benchmark cuts from.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{0, kPourHigh}, std::pair{kPourWide, kPourHigh},
                            std::pair{kPourWide, 0}, std::pair{0, 0}})
            vtx_append(outline, x, y, 0);
        border = poly_add_from_vertices(state, dsn_item_list(state), outline, &area, 1, 1);
        result = lst_new_counted();
    }
    ~PourApp()
    {
        // result is null when the constructor returned early. The items go before their list head,
        // and state is still usable because the base class is destroyed after this body.
        if (result) {
            itm_list_delete_all(state, result, 0);
            lst_free_head(result);
        }
    }
};

void BM_PolyPourPlane(benchmark::State& state)
{
    PourApp app(pour_scene());
    if (!app.border) {
        state.SkipWithError("the application state could not be made");
        return;
    }
    poly_pour_set_clearance(kPourClearance);
    double area = 0;
    for (auto _ : state) {
        if (!poly_pour_no_exclusions(app.state, app.border, app.layer, app.result)) {
            state.SkipWithError("the pour stopped");
            break;
        }
        // Summing the area and emptying the list stay off the clock. The list must be empty before
        // the next pour, or the sum could count earlier pieces again.
        state.PauseTiming();
        area = 0;
        for (Item* p = itm_first(app.result); p; p = itm_next(p))
            area += poly_item_area(p);
        itm_list_delete_all(app.state, app.result, 0);
        state.ResumeTiming();
    }
    // poly_item_area is taken here as millions of square units: the whole 24 square inch plane
    // would be 3,870,960,000, and times 1e6 over 12,700,000 squared that gives 24.
    state.counters["sq_in"] = area * 1e6 / (12700000.0 * 12700000.0);
}
BENCHMARK(BM_PolyPourPlane)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef KORVEL_HAVE_GEOS
void BM_GeosPourPlane(benchmark::State& state)
{
    const PourScene scene = pour_scene();
    GEOSContextHandle_t h = GEOS_init_r();
    double area = 0;
    // Each iteration makes its shapes anew, since the union's input is freed at the end;
    // buffering, area and freeing are all timed.
    for (auto _ : state) {
        std::vector<GEOSGeometry*> grown;
        for (const PourScene::Pad& p : scene.pads) {
            if (p.marked)
                continue;
            GEOSGeometry* at = GEOSGeom_createPointFromXY_r(h, p.x, p.y);
            // Radius 30 mils plus 10 of clearance gives 40. Eight segments to a quarter circle
            // make the disc a 32-sided polygon, slightly smaller than the true circle.
            grown.push_back(GEOSBuffer_r(h, at, kPourPadSize / 2.0 + kPourClearance, 8));
            GEOSGeom_destroy_r(h, at);
        }
        for (const auto& t : scene.traces) {
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(t.size()), 2);
            for (std::size_t i = 0; i < t.size(); ++i)
                GEOSCoordSeq_setXY_r(h, seq, unsigned(i), t[i].first, t[i].second);
            // The line takes over the coordinate sequence, so only the line is destroyed.
            GEOSGeometry* line = GEOSGeom_createLineString_r(h, seq);
            // Half of 10 mils plus the clearance gives 15 mils on each side; GEOSBuffer rounds the
            // ends and joins.
            grown.push_back(GEOSBuffer_r(h, line, kPourTraceWidth / 2.0 + kPourClearance, 8));
            GEOSGeom_destroy_r(h, line);
        }
        // The collection takes ownership of the buffers but not of the vector's array, so
        // destroying it frees them all and none may be destroyed singly.
        GEOSGeometry* all =
            GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, grown.data(), unsigned(grown.size()));
        GEOSGeometry* cut = GEOSUnaryUnion_r(h, all);
        GEOSCoordSequence* ring = GEOSCoordSeq_create_r(h, 5, 2);
        const double corners[5][2] = {{0, 0}, {0, kPourHigh}, {kPourWide, kPourHigh}, {kPourWide, 0}, {0, 0}};
        for (unsigned i = 0; i < 5; ++i)
            GEOSCoordSeq_setXY_r(h, ring, i, corners[i][0], corners[i][1]);
        // Ownership passes from sequence to ring to polygon, so destroying plane releases all
        // three.
        GEOSGeometry* plane = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, ring), nullptr, 0);
        GEOSGeometry* poured = GEOSDifference_r(h, plane, cut);
        GEOSArea_r(h, poured, &area);
        GEOSGeom_destroy_r(h, poured);
        GEOSGeom_destroy_r(h, plane);
        GEOSGeom_destroy_r(h, cut);
        GEOSGeom_destroy_r(h, all);
    }
    GEOS_finish_r(h);
    // GEOS measures in plain square units, so the factor of 1e6 used for the other pour is absent
    // here.
    state.counters["sq_in"] = area / (12700000.0 * 12700000.0);
}
BENCHMARK(BM_GeosPourPlane)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

// The distance engine's line-to-line distance: two zigzag tracks of n
// segments running side by side 20 mil apart, drawn with a round and with a
// rectangular aperture. Beside it the plain search over every pair of
// strokes, each stroke made again for every pair, as the engine did before
// it passed over pairs whose boxes lie further apart than the nearest pair
// found; both report the distance, which must agree.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/shape_internal.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr std::int32_t kLdMil = 12700;

struct LdScene {
    TempApertureList temps{};
    ListHead* a = nullptr;
    ListHead* b = nullptr;
    Aperture* aperture = nullptr;
    LdScene(int segments, bool round)
    {
        a = vtx_list_new();
        b = vtx_list_new();
        // 30 mil steps along x, 15 mil up and down; the second track 20 mil
        // (edge to edge, less the aperture) above the first
        for (int i = 0; i <= segments; ++i) {
            const std::int32_t x = i * 30 * kLdMil, y = (i % 2) * 15 * kLdMil;
            vtx_append(a, x, y, 0);
            vtx_append(b, x + 7 * kLdMil, y + 43 * kLdMil, 0);
        }
        aperture = round ? apt_temp_round(&temps, 8 * kLdMil) : apt_temp_rect(&temps, 8 * kLdMil, 12 * kLdMil, 30.0);
    }
    ~LdScene()
    {
        vtx_list_free(a, 1);
        vtx_list_free(b, 1);
        apt_temp_list_free(&temps);
    }
};

// every pair of strokes in order, the first at the minimum kept
std::int32_t ld_all_pairs(ListHead* a, Aperture* aa, ListHead* b, Aperture* ab)
{
    std::int32_t best = kChkNothing;
    DbPoint on_a{}, on_b{};
    for (VertexNode *v = vtx_first(a), *n = vtx_next(v); n && best > 0; v = n, n = vtx_next(n))
        for (VertexNode *w = vtx_first(b), *m = vtx_next(w); m && best > 0; w = m, m = vtx_next(m)) {
            DbPoint pa{}, pb{};
            const std::int32_t d = chk_prim_distance(chk_prim_stroke(ab, DbPoint{w->x, w->y}, DbPoint{m->x, m->y}),
                                                     chk_prim_stroke(aa, DbPoint{v->x, v->y}, DbPoint{n->x, n->y}),
                                                     &pb, &pa);
            chk_dist_keep_min(d, pa, pb, &best, &on_a, &on_b);
        }
    return best;
}

void BM_LineLine(benchmark::State& state)
{
    LdScene s(int(state.range(0)), state.range(1) != 0);
    std::int32_t d = 0;
    for (auto _ : state) {
        DbPoint pa{}, pb{};
        d = chk_line_line_distance(nullptr, s.a, s.aperture, s.b, s.aperture, &pa, &pb);
        benchmark::DoNotOptimize(d);
    }
    state.counters["distance"] = d;
}

void BM_LineLineAllPairs(benchmark::State& state)
{
    LdScene s(int(state.range(0)), state.range(1) != 0);
    std::int32_t d = 0;
    for (auto _ : state) {
        d = ld_all_pairs(s.a, s.aperture, s.b, s.aperture);
        benchmark::DoNotOptimize(d);
    }
    state.counters["distance"] = d;
}

}  // namespace

BENCHMARK(BM_LineLine)->ArgsProduct({{16, 128, 1024}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineLineAllPairs)->ArgsProduct({{16, 128, 1024}, {1, 0}})->Unit(benchmark::kMicrosecond);

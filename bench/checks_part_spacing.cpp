// The part-to-part spacing check on a generated board: parts on a jittered
// grid, half with square outline lines on "TopPartOutLine", half with one
// round surface pad (on the Top or, mirrored, the Bottom), under an outline
// rule and a pad rule for every footprint ("All"). Reports the errors found.
//
// Figures (release, taskset -c 12, median of 5, load 7-9), before and after
// the check measured a part only against the parts whose boxes come within
// the clearance of its own instead of against every later part (the same
// 113 and 464 errors):
//   1,000 parts 276 -> 2.42 ms, 4,000 parts 4,512 -> 6.53 ms
// (with huge boxes kept apart in the grid, load 5-6: 3.36 and 9.41 ms)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/footprint.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "headless_view.h"

namespace {

constexpr std::int32_t kPsMil = 12700;

void BM_PartSpacingCheck(benchmark::State& st)
{
    const long parts = st.range(0);
    HeadlessView view(500, 4000 * kPsMil);
    AppState* app = view.state;
    if (!app) {
        st.SkipWithError("the application state could not be made");
        return;
    }
    LayerRec* top = lyr_find(app->current_list, 0);
    LayerRec* bottom = lyr_find(app->current_list, 1);
    LayerRec* outline = lyr_find(app->current_list, 2);
    top->type = 0;
    bottom->type = 3;
    outline->type = 4;
    lyr_change_name(outline, "TopPartOutLine");
    top->partner = bottom;
    bottom->partner = top;
    constexpr int kPad = 10;
    apt_table_set_from_params(app->apertures, kPad, 1, 20 * kPsMil, 0, 0.0, nullptr, nullptr);
    FootprintDef square{}, pad{};
    std::strcpy(square.name, "SQ");
    std::strcpy(pad.name, "SMT");
    pad.pins = pin_list_new();
    pin_create(nullptr, pad.pins, nullptr, 0, 0, 1, kPad, 0, "1");
    uint64_t seed = 3;
    const auto pick = [&seed](long lo, long hi) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return lo + long((seed >> 33) % uint64_t(hi - lo + 1));
    };
    ListHead* list = dsn_component_list(app);
    const long row = 64;
    for (long i = 0; i < parts; ++i) {
        const std::int32_t x = std::int32_t(((i % row) * 60 + pick(-15, 15)) * kPsMil);
        const std::int32_t y = std::int32_t(((i / row) * 60 + pick(-15, 15)) * kPsMil);
        if (i % 2) {
            cmp_create(app, list, &pad, x, y, 0.0, int(pick(0, 1)), pad.pins, nullptr);
            continue;
        }
        ListHead graphics{};
        const DrawAttr attr{outline, -1, 0, 0};
        const std::int32_t h = std::int32_t(pick(10, 25) * kPsMil);
        ListHead* v = vtx_list_new();
        vtx_append(v, -h, -h, 0);
        vtx_append(v, h, -h, 0);
        vtx_append(v, h, h, 0);
        vtx_append(v, -h, h, 0);
        vtx_append(v, -h, -h, 0);
        itm_line_append(&graphics, v, &attr);
        ListHead pins{};
        cmp_create(app, list, &square, x, y, 0.0, 0, &pins, &graphics);
        while (graphics.first) {
            Item* it = static_cast<Item*>(graphics.first);
            itm_list_unlink(&graphics, it, nullptr, nullptr);
            itm_free(it);
        }
    }
    ListHead* rules = drc_part_spacing_checks(app);
    PartSpacingCheck* o = drc_part_spacing_new(rules);
    o->kind = 0;
    o->part1 = o->part2 = &square;
    PartSpacingCheck* p = drc_part_spacing_new(rules);
    p->kind = 1;
    p->clearance = 30 * kPsMil;
    int found = 0;
    for (auto _ : st) {
        found = drc_part_spacing_check(app, list, 1, top, bottom);
        benchmark::DoNotOptimize(found);
    }
    st.counters["errors"] = found;
    err_free_all(app);
    drc_part_spacing_clear(rules);
    cmp_list_delete_all(app, list, 0);
    while (pad.pins->first)
        pin_delete(nullptr, pad.pins, static_cast<CompPin*>(pad.pins->first));
    lst_free_head(pad.pins);
}
BENCHMARK(BM_PartSpacingCheck)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

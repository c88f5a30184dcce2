// A large design redrawn through the view redraw with many displayed layers
// that hold nothing: 80,000 traces and 2,000 vias on two layers, 40 empty
// layers switched on. Every redraw asks each listed layer whether it holds
// data; the case shows what that costs next to drawing the data, with the
// whole board in view (argument 0) and with the view on one small corner,
// where little is drawn (argument 1).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "headless_view.h"

namespace {

constexpr int kEmptyWindow = 1000;
constexpr std::int32_t kEmptyBoard = 100 * 254000;  // 100 mm in database units
constexpr int kEmptyTraces = 80000;
constexpr int kEmptyVias = 2000;
constexpr int kEmptyDataLayers = 2;
constexpr int kEmptyLayers = 40;

// The design in a view of the whole board or of a corner of 1/50 of its side.
struct EmptyLayersApp : HeadlessView {
    bool ready = false;

    explicit EmptyLayersApp(int corner) : HeadlessView(kEmptyWindow, corner ? kEmptyBoard / 50 : kEmptyBoard)
    {
        if (!state)
            return;
        LayerRec* data[kEmptyDataLayers] = {};
        for (int i = 0; i < kEmptyDataLayers + kEmptyLayers; ++i) {
            LayerRec* l = show_layer(i);
            if (!l)
                return;
            if (i < kEmptyDataLayers)
                data[i] = l;
        }
        state->attr->layer = data[0];

        std::uint32_t seed = 4711;
        auto rnd = [&seed](std::int32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return std::int32_t((seed >> 8) % std::uint32_t(n));
        };
        for (int i = 0; i < kEmptyTraces; ++i) {
            const DrawAttr trace{data[i % kEmptyDataLayers], -1, 0x80, 25400};
            const std::int32_t x = rnd(kEmptyBoard), y = rnd(kEmptyBoard);
            ListHead* l = vtx_list_new();
            vtx_append(l, x, y, 0);
            vtx_append(l, x + rnd(2540000), y, 0);
            itm_add_line(state, dsn_item_list(state), l, &trace, nullptr, 1);
        }
        Aperture* round = apt_create(kAptRound);
        apt_set_size_x(round, 127000);
        const int pad_index = apt_table_add(state->apertures, round);
        apt_delete(round);
        Padstack* through = pst_list_append_new(state->padstack_tables[0]);
        for (LayerRec* l : data)
            pst_set_layer_dcode(through, l, pad_index);
        for (int i = 0; i < kEmptyVias; ++i)
            via_create(state, dsn_via_list(state), rnd(kEmptyBoard), rnd(kEmptyBoard), through, nullptr);
        ready = true;
    }
};

void BM_DisplayEmptyLayers(benchmark::State& state)
{
    EmptyLayersApp app(int(state.range(0)));
    if (!app.ready) {
        state.SkipWithError("the application state could not be made");
        return;
    }
    for (auto _ : state) {
        if (draw_redraw_view(app.state, 0) != 0) {
            state.SkipWithError("the redraw was interrupted");
            break;
        }
    }
    state.counters["items"] = double(kEmptyTraces);
    state.counters["empty_layers"] = double(kEmptyLayers);
}
BENCHMARK(BM_DisplayEmptyLayers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

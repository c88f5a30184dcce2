// A large design redrawn through the view redraw with many displayed layers
// that hold nothing: 80,000 traces and 2,000 vias on two layers, 40 empty
// layers switched on. Every redraw asks each listed layer whether it holds
// data; the case shows what that costs next to drawing the data, with the
// whole board in view (argument 0) and with the view on one small corner,
// where little is drawn (argument 1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "plat/testdriver.h"
#include "ZemPE.h"

using namespace plat;

namespace {

constexpr int kEmptyWindow = 1000;
constexpr std::int32_t kEmptyBoard = 100 * 254000;  // 100 mm in database units
constexpr int kEmptyTraces = 80000;
constexpr int kEmptyVias = 2000;
constexpr int kEmptyDataLayers = 2;
constexpr int kEmptyLayers = 40;

LRESULT empty_layers_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProc(hwnd, msg, wp, lp);
}

// The program's state headless with the design; the view shows the whole
// board or a corner of 1/50 of its side.
struct EmptyLayersApp {
    HWND main = nullptr;
    AppState* state = nullptr;
    bool ready = false;
    std::string home;

    explicit EmptyLayersApp(int corner)
    {
        char dir[] = "/tmp/korvel-bench-empty-XXXXXX";
        if (!mkdtemp(dir))
            return;
        home = dir;
        setenv("KORVEL", home.c_str(), 1);
        batch_begin();
        ZemPE_StartZemPE();
        path_init_program((home + "/boardshop").c_str());
        app_register_templates();
        WNDCLASS wc{};
        wc.lpfnWndProc = empty_layers_proc;
        wc.cbWndExtra = 8;
        wc.lpszClassName = "EmptyLayersBench";
        RegisterClass(&wc);
        main = CreateWindow("EmptyLayersBench", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kEmptyWindow,
                            kEmptyWindow, nullptr, nullptr, nullptr, nullptr);
        state = app_job_create(main, nullptr, nullptr, 0, 0xFFFFFF);
        if (!state)
            return;
        SetWindowLongPtr(main, 0, reinterpret_cast<LONG_PTR>(state));
        app_state_set_current(state);
        app_editor_docs_create(state);
        state->design = app_design();
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        state->window->dc = GetDC(main);
        state->window->background = 0xFFFFFF;
        state->settings->top_layer = nullptr;
        state->settings->negate_layer = 0;
        state->settings->composite_view = 0;
        EditorView& v = state->session->views[kEditorCam];
        const std::int32_t side = corner ? kEmptyBoard / 50 : kEmptyBoard;
        v.cx = v.cy = side / 2;
        v.width = v.height = side;
        v.area_cx = v.area_cy = kEmptyWindow / 2;
        v.area_w = v.area_h = kEmptyWindow;
        const std::int32_t box[4] = {0, side, side, 0};
        for (int i = 0; i < 4; ++i)
            state->session->view_box[i] = box[i];
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
            l->status = 1;
        LayerRec* data[kEmptyDataLayers] = {};
        for (int i = 0; i < kEmptyDataLayers + kEmptyLayers; ++i) {
            LayerRec* l = lyr_find(state->current_list, i);
            if (!l)
                return;
            l->status = 0;
            l->draw_visible = l->flash_visible = 1;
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
    ~EmptyLayersApp()
    {
        if (state) {
            ReleaseDC(main, state->window->dc);
            state->window->dc = nullptr;
            app_job_reset(state);
        }
        if (main)
            DestroyWindow(main);
        app_state_set_current(nullptr);
        if (!home.empty()) {
            const int removed = std::system(("rm -rf '" + home + "'").c_str());
            (void)removed;
        }
    }
    EmptyLayersApp(const EmptyLayersApp&) = delete;
    EmptyLayersApp& operator=(const EmptyLayersApp&) = delete;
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

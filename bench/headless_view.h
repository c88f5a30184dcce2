// The program's state headless for the display benchmarks: a job in a
// square window of `pixels` whose view shows the square [0, side] of the
// board, every layer switched off. The destructor resets the job and removes
// the temporary program folder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "plat/testdriver.h"
#include "ZemPE.h"

// Creates a temporary program folder, starts the program, opens a window with default message
// handling, creates a job on it and aims the CAM view at the board square. The constructor can
// stop early and leave state null, so a user must test state first; the destructor checks how far
// it got. Layers start switched off, and show_layer turns single ones on.
inline plat::LRESULT headless_view_proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    return plat::DefWindowProc(hwnd, msg, wp, lp);
}

struct HeadlessView {
    plat::HWND main = nullptr;
    AppState* state = nullptr;
    std::string home;

    HeadlessView(int pixels, std::int32_t side)
    {
        using namespace plat;
        char dir[] = "/tmp/korvel-bench-view-XXXXXX";
        if (!mkdtemp(dir))
            return;
        // Set only once the folder exists, so the destructor removes nothing when mkdtemp failed.
        home = dir;
        setenv("KORVEL", home.c_str(), 1);
        batch_begin();
        ZemPE_StartZemPE();
        path_init_program((home + "/boardshop").c_str());
        app_register_templates();
        WNDCLASS wc{};
        wc.lpfnWndProc = headless_view_proc;
        // Room for the state pointer that SetWindowLongPtr stores at offset 0.
        wc.cbWndExtra = 8;
        wc.lpszClassName = "HeadlessViewBench";
        RegisterClass(&wc);
        main = CreateWindow("HeadlessViewBench", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, pixels, pixels, nullptr,
                            nullptr, nullptr, nullptr);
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
        // The view, its pixel area and view_box below must describe the same square: with 64
        // pixels and a side of 1000, board point 500 falls on pixel 32, at 15.625 units to the
        // pixel.
        EditorView& v = state->session->views[kEditorCam];
        v.cx = v.cy = side / 2;
        v.width = v.height = side;
        v.area_cx = v.area_cy = pixels / 2;
        v.area_w = v.area_h = pixels;
        const std::int32_t box[4] = {0, side, side, 0};
        for (int i = 0; i < 4; ++i)
            state->session->view_box[i] = box[i];
        // In status 1 means off; show_layer writes 0 to switch a layer on.
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
            l->status = 1;
    }
    ~HeadlessView()
    {
        using namespace plat;
        if (state) {
            // The device context goes back while its window still exists, and the pointer is
            // cleared before the job reset runs.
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
    // A copy would reset the job and remove the folder twice.
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;

    // Switches layer `number` on for drawing and flashing; null when the
    // current list has no such layer.
    LayerRec* show_layer(int number)
    {
        LayerRec* l = lyr_find(state->current_list, number);
        if (l) {
            l->status = 0;
            l->draw_visible = l->flash_visible = 1;
        }
        return l;
    }
};

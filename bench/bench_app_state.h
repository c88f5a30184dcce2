// The program's state for the benchmarks that run commands without a view: a
// job with its window and design, the program folder (KORVEL and TEMP) in
// `root`, which `prepare` may fill with the files the job reads when it is
// made. Undo recording stays as the job starts it unless `recording` is 0.
#pragma once

#include <cstdlib>
#include <string>

#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

inline AppState* bench_app_state(const std::string& root, void (*prepare)(const std::string& root) = nullptr,
                                 int recording = 0)
{
    plat::test_begin();
    app_polygon_engine_start();
    plat::WNDCLASS wc{};
    wc.lpfnWndProc = plat::DefWindowProc;
    wc.lpszClassName = "BenchAppState";
    plat::RegisterClass(&wc);
    plat::HWND hwnd = plat::CreateWindow("BenchAppState", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    setenv("KORVEL", (root + "/").c_str(), 1);
    setenv("TEMP", root.c_str(), 1);
    path_init_program((root + "/boardshop").c_str());
    if (prepare)
        prepare(root);
    AppState* s = app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
    app_editor_docs_create(s);
    s->design = app_design();
    if (!recording)
        undo_set_recording(0);
    return s;
}

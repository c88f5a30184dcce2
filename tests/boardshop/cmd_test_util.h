// A headless main window with a complete application state for the command
// machinery's tests.
#pragma once

#include "frame/frame.h"
#include "plat/plat.h"

#include "frame_test_util.h"

namespace cmd_test {

// Starts a clean test session and returns the state of a new main window.
inline AppState* make_state(const char* window_class, plat::HWND* hwnd_out = nullptr)
{
    plat::test_begin();
    plat::WNDCLASS wc{};
    wc.lpfnWndProc = plat::DefWindowProc;
    wc.lpszClassName = window_class;
    plat::RegisterClass(&wc);
    plat::HWND hwnd = plat::CreateWindow(window_class, "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    if (hwnd_out)
        *hwnd_out = hwnd;
    AppState* s = app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
    // test_begin dropped every platform object: menu handles kept from an
    // earlier test would name whatever menu now has that number.
    if (s && s->window)
        for (plat::HMENU& menu : s->window->menus)
            menu = nullptr;
    // nor can a command suspended under an earlier state be resumed in this one
    cmd_dispatch_reset();
    frame_test::keep_alive(s);
    return s;
}

}  // namespace cmd_test

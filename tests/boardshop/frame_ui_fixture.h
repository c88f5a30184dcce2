// A headless main window for the tests of the frame's dialog services: it
// keeps the application state in its first word, closes modeless dialogs on
// command 20000 as the program's main window does, and records every title
// it is given.
#pragma once

#include "frame/frame.h"
#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

#include "aperture_shape_util.h"
#include "frame_test_util.h"

#include <string>
#include <vector>

namespace frame_ui {

inline std::vector<std::string>& titles()
{
    static std::vector<std::string> log;
    return log;
}

inline plat::LRESULT main_proc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp)
{
    if (msg == plat::WM_COMMAND && plat::LOWORD(wp) == kCmdCloseModelessLater) {
        ui_modeless_close(app_state_of_window(hwnd), reinterpret_cast<plat::HWND>(lp));
        return 0;
    }
    if (msg == plat::WM_SETTEXT && lp)
        titles().push_back(reinterpret_cast<const char*>(lp));
    return plat::DefWindowProc(hwnd, msg, wp, lp);
}

class Fixture : public plat::UiTest {
protected:
    // A fixture that sets batch before its SetUp runs as a batch run does:
    // every box is answered with its default button and printed, so that a
    // test needs no script for the boxes it provokes.
    bool batch = false;
    void SetUp() override
    {
        if (batch)
            plat::batch_begin();
        else
            plat::UiTest::SetUp();
        // the polygon engine runs for the whole program, as start-up starts
        // it: engine calls nested in others (an offset inside a merge) would
        // otherwise free the pools the caller's geometry lives in
        apt_test::engine();
        // A private home holding the settings file and the message file.
        setenv("KORVEL", home.path().c_str(), 1);
        frame_test::write_file(home.file("korvel.msg"),
                               frame_test::read_file(std::string(KORVEL_BIN_DIR) + "/korvel.msg"));
        path_init_program((home.path() + "boardshop").c_str());
        msg_open("korvel.msg", 1, 0);
        app_register_templates();
        plat::WNDCLASS wc{};
        wc.lpfnWndProc = main_proc;
        wc.cbWndExtra = 8;
        wc.lpszClassName = "FrameServicesTest";
        plat::RegisterClass(&wc);
        main = plat::CreateWindow("FrameServicesTest", "", plat::WS_OVERLAPPEDWINDOW | plat::WS_VISIBLE, 0, 0, 800,
                                  600, nullptr, nullptr, nullptr, nullptr);
        state = app_job_create(main, nullptr, nullptr, 0, 0xFFFFFF);
        frame_test::keep_alive(state);
        plat::SetWindowLongPtr(main, 0, reinterpret_cast<plat::LONG_PTR>(state));
        app_state_set_current(state);
        titles().clear();
    }
    void TearDown() override
    {
        plat::DestroyWindow(main);
        app_state_set_current(nullptr);
        msg_close();
        unsetenv("KORVEL");
        path_reset_for_test();
        if (batch)
            plat::test_begin();
        else
            plat::UiTest::TearDown();
    }
    frame_test::TempDir home;
    plat::HWND main = nullptr;
    AppState* state = nullptr;
};

inline std::string item_text(plat::HWND dlg, int id)
{
    char text[512] = {};
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

}  // namespace frame_ui

// The main window: its placement from the settings file, the close that a
// running macro refuses, and input polling of the main window's queue.
#include "frame/frame.h"
#include "plat/plat.h"
#include "plat/testdriver_gtest.h"

#include "frame_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FrameWindowExtents : public frame_test::KorvelHomeTest {
protected:
    void SetUp() override
    {
        frame_test::KorvelHomeTest::SetUp();
        plat::test_begin();
    }
};

TEST_F(FrameWindowExtents, SavedPlacementIsCheckedBeforeUse)
{
    int w = plat::GetSystemMetrics(plat::SM_CXFULLSCREEN);
    int h = plat::GetSystemMetrics(plat::SM_CYFULLSCREEN) + plat::GetSystemMetrics(plat::SM_CYFRAME) +
            plat::GetSystemMetrics(plat::SM_CYMENU);
    int top_min = plat::GetSystemMetrics(plat::SM_CYFRAME) + plat::GetSystemMetrics(plat::SM_CYMENU);
    struct Case {
        const char* name;
        std::string extents;
        const char* maximized;
        int left, top, width, height, max;
    };
    const Case cases[] = {
        {"none saved", "", nullptr, 0, 0, w, h, 1},
        {"accepted", "10, " + std::to_string(top_min + 1) + ", 300, 200", "No", 10, top_min + 1, 300, 200, 0},
        {"top of 0 rejected", "10, 0, 300, 200", "no", 0, 0, w, h, 0},
        {"too wide rejected", "10, " + std::to_string(top_min + 1) + ", " + std::to_string(w + 1) + ", 200",
         "Yes", 0, 0, w, h, 1},
        {"missing fields keep defaults", "5, " + std::to_string(top_min + 5), "anything", 5, top_min + 5, w, h,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ini_write("Korvel", "WindowExtents", c.extents.empty() ? nullptr : c.extents.c_str());
        ini_write("Korvel", "Maximized", c.maximized);
        int left = -1, top = -1, width = -1, height = -1, max = -1;
        app_read_window_extents(&left, &top, &width, &height, &max);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(max, c.max);
    }
}

// A main window with the program's procedure and a state in its first word.
class FrameMainWindow : public plat::UiTest {
protected:
    void SetUp() override
    {
        plat::UiTest::SetUp();
        plat::WNDCLASS wc{};
        wc.lpfnWndProc = app_main_wndproc;
        wc.cbWndExtra = 4;
        wc.lpszClassName = "FrameMainTest";
        plat::RegisterClass(&wc);
        main = plat::CreateWindow("FrameMainTest", "", plat::WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
        state = app_job_create(main, nullptr, nullptr, 0, 0xFFFFFF);
        frame_test::keep_alive(state);
        plat::SetWindowLongPtr(main, 0, reinterpret_cast<plat::LONG_PTR>(state));
    }
    plat::HWND main = nullptr;
    AppState* state = nullptr;
};

TEST_F(FrameMainWindow, CloseIsRefusedWhileAMacroRuns)
{
    state->command->macro_running = 1;
    EXPECT_EQ(plat::SendMessage(main, plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0), 1);
    EXPECT_TRUE(plat::IsWindow(main));
    state->command->macro_running = 0;
    plat::SendMessage(main, plat::WM_SYSCOMMAND, plat::SC_CLOSE, 0);
    EXPECT_FALSE(plat::IsWindow(main));
    // Shut-down posted the quit message.
    plat::MSG msg;
    EXPECT_TRUE(plat::PeekMessage(&msg, nullptr, plat::WM_QUIT, plat::WM_QUIT, plat::PM_REMOVE));
}

TEST_F(FrameMainWindow, MouseMoveIsStoredUnlessAMacroRuns)
{
    plat::SendMessage(main, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(12, 0xFFFE));
    EXPECT_EQ(state->pointer->client_x, 12);
    EXPECT_EQ(state->pointer->client_y, -2);  // signed 16-bit
    state->command->macro_running = 1;
    plat::SendMessage(main, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(40, 40));
    EXPECT_EQ(state->pointer->client_x, 12);
    state->command->macro_running = 0;
    plat::DestroyWindow(main);
}

TEST_F(FrameMainWindow, WaitingInputIsClassifiedWithoutRemovingIt)
{
    EXPECT_EQ(ui_input_waiting(state), 0);
    plat::PostMessage(main, plat::WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(ui_mouse_down_waiting(state), 1);
    EXPECT_EQ(ui_key_down_waiting(state), 0);
    EXPECT_EQ(ui_classify_waiting_button(state), 2);
    EXPECT_EQ(ui_last_button(), 2);
    EXPECT_EQ(ui_message_waiting(state, plat::WM_RBUTTONDOWN), 1);  // still queued
    ui_flush_messages();
    EXPECT_EQ(ui_input_waiting(state), 0);
    EXPECT_EQ(ui_classify_waiting_button(state), 0);
    plat::DestroyWindow(main);
}

TEST_F(FrameMainWindow, PumpDeliversWaitingMessagesToTheWindow)
{
    plat::PostMessage(main, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(7, 9));
    ui_pump_messages(state);
    EXPECT_EQ(state->pointer->client_x, 7);
    EXPECT_EQ(state->pointer->client_y, 9);
    EXPECT_EQ(ui_message_waiting(state, plat::WM_MOUSEMOVE), 0);
    plat::DestroyWindow(main);
}

TEST_F(FrameMainWindow, HeldArrowKeyAcceleratesUntilAnotherKeyOrRelease)
{
    for (int i = 0; i < 3; ++i)
        plat::SendMessage(main, plat::WM_KEYDOWN, plat::VK_LEFT, 0);
    EXPECT_EQ(app_arrow_repeat_count(), 4);
    plat::SendMessage(main, plat::WM_KEYUP, plat::VK_LEFT, 0);
    EXPECT_EQ(app_arrow_repeat_count(), 1);
    plat::SendMessage(main, plat::WM_KEYDOWN, plat::VK_UP, 0);
    plat::SendMessage(main, plat::WM_KEYDOWN, 'Z', 0);
    EXPECT_EQ(app_arrow_repeat_count(), 1);
    plat::DestroyWindow(main);
}

TEST_F(FrameMainWindow, AutosaveWaitsForTheRunningCommand)
{
    Settings* st = state->settings;
    st->autosave_seconds = 600;
    state->command->id = 205;  // a command runs: nothing but the pending flag
    plat::SendMessage(main, plat::WM_COMMAND, kCmdAutosave, 0);
    EXPECT_EQ(st->autosave_seconds, 600);
    EXPECT_EQ(app_autosave_pending(), 0);
    state->command->id = 0;
    plat::SendMessage(main, plat::WM_COMMAND, kCmdAutosave, 0);
    EXPECT_EQ(st->autosave_seconds, 0);
    plat::DestroyWindow(main);
}

}  // namespace

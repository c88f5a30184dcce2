// The panoramic window's toggle, close and menu mark, and the about box.
#include "frame_ui_fixture.h"

#include <string>

namespace {

using plat::ui::call;
using plat::ui::click;

class FramePanoramic : public frame_ui::Fixture {
protected:
    void TearDown() override
    {
        ui_panoramic_close(state);
        frame_ui::Fixture::TearDown();
    }
};

TEST_F(FramePanoramic, ToggleOpensAndClosesTheWindow)
{
    ASSERT_EQ(state->window->panoramic, nullptr);
    ui_panoramic_toggle(state, 1);
    plat::HWND pan = state->window->panoramic;
    ASSERT_NE(pan, nullptr);
    EXPECT_TRUE(plat::IsWindow(pan));
    EXPECT_EQ(state->command->done, 1);
    ui_panoramic_hide(state);
    EXPECT_FALSE(plat::IsWindowVisible(pan));
    ui_panoramic_show(state);
    EXPECT_TRUE(plat::IsWindowVisible(pan));
    ui_panoramic_toggle(state, 0);
    EXPECT_EQ(state->window->panoramic, nullptr);
    EXPECT_FALSE(plat::IsWindow(pan));
}

TEST_F(FramePanoramic, SystemCloseClearsTheHandle)
{
    ui_panoramic_toggle(state, 0);
    plat::HWND pan = state->window->panoramic;
    ASSERT_NE(pan, nullptr);
    plat::SendMessage(pan, plat::WM_COMMAND, 2, 0);
    EXPECT_EQ(state->window->panoramic, nullptr);
    ui_panoramic_menu_sync(state);
}

TEST_F(FramePanoramic, AboutBoxShowsFamilyAndVersion)
{
    std::string title, family, version;
    plat::expect_dialog("ABOUT_DLG", {call([&](plat::HWND dlg) {
                                          char buf[80] = {};
                                          plat::GetWindowText(dlg, buf, sizeof buf);
                                          title = buf;
                                          family = frame_ui::item_text(dlg, 1000);
                                          version = frame_ui::item_text(dlg, 1001);
                                      }),
                                      click(1)});
    state->command->done = 0;
    cmd_about(state);
    EXPECT_EQ(title, "About The Korvel Family");
    EXPECT_EQ(family, "The Korvel Family version ");
    EXPECT_EQ(version, state->settings->version_text);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace

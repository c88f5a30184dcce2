// The panoramic window's toggle, close and menu mark, and the about box.
#include "frame_ui_fixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "edit/edit.h"

namespace {

using plat::ui::call;
using plat::ui::click;

// One call of the fake switch: the command current at that moment, the point and the kind of
// event.
struct PanoEvent {
    int command, x, y, event;
};
// Global because the switch is installed as a plain function and has no object to record into. A
// test clears it before sending clicks.
std::vector<PanoEvent> g_pano_events;

// Stands in for the command switch and records instead of panning, so the view stays put between
// clicks. The command counts as done after the end event and as running after other events.
int pano_fake_switch(AppState* s, int x, int y, int event)
{
    g_pano_events.push_back(PanoEvent{s->command->id, x, y, event});
    s->command->done = event == kEventEnd ? 1 : 0;
    return 1;
}

void pano_fake_switch_b(AppState*, int, int) {}

class FramePanoramic : public frame_ui::Fixture {
protected:
    void TearDown() override
    {
        // Takes the fakes out and closes the window while state is still usable, before the base
        // fixture tears it down.
        cmd_route_set_switches(nullptr, nullptr);
        ui_panoramic_close(state);
        frame_ui::Fixture::TearDown();
    }
    // Opens the window over a CAM view of 1000 x 1000 at the origin, with the
    // film box of 10000 x 10000 around it shown as the data.
    plat::HWND pano_open(std::int32_t view_size)
    {
        state->current_editor = kEditorCam;
        EditorView& v = state->session->views[kEditorCam];
        v.cx = 0;
        v.cy = 0;
        v.width = view_size;
        v.height = view_size;
        state->settings->view_rotation = 0;
        state->settings->view_options[kEditorCam].film_box = 1;
        const std::int32_t film[4] = {-5000, 5000, 5000, -5000};
        for (int i = 0; i < 4; ++i)
            state->settings->film_box[i] = film[i];
        ui_panoramic_toggle(state, 0);
        plat::HWND pan = state->window->panoramic;
        plat::HWND item = plat::GetDlgItem(pan, 1000);
        plat::GetClientRect(item, &frame);
        // Maps both corners from the item to the panoramic window, since pixels are read and
        // clicks are sent in that window's coordinates.
        plat::MapWindowPoints(item, pan, reinterpret_cast<plat::POINT*>(&frame), 2);
        // Sent directly, so the drawing is finished before a test reads pixels.
        plat::SendMessage(pan, plat::WM_PAINT, 0, 0);
        return pan;
    }
    // Columns of the middle row painted in the palette colour.
    std::vector<int> pano_row_hits(plat::HWND pan, int index)
    {
        // The middle row crosses an outline at its left and right edges only, so an outline one
        // pixel thick gives two hits.
        std::vector<int> hits;
        plat::HDC dc = plat::GetDC(pan);
        int y = (frame.top + frame.bottom) / 2;
        for (int x = frame.left; x < frame.right; ++x)
            if (plat::GetPixel(dc, x, y) == clr_palette_color(index))
                hits.push_back(x);
        plat::ReleaseDC(pan, dc);
        return hits;
    }
    // Area of the overview inside the panoramic window, right and bottom exclusive. pano_open
    // fills it, so it has to run before pano_row_hits.
    plat::RECT frame{};
};

TEST_F(FramePanoramic, ToggleOpensAndClosesTheWindow)
{
    ASSERT_EQ(state->window->panoramic, nullptr);
    ui_panoramic_toggle(state, 1);
    plat::HWND pan = state->window->panoramic;
    ASSERT_NE(pan, nullptr);
    EXPECT_TRUE(plat::IsWindow(pan));
    EXPECT_EQ(state->command->done, 1);
    // Hiding and showing keep the same window and handle; the second toggle destroys the window
    // and clears the handle.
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
    // 2 is IDCANCEL, the command a dialog gets when it is closed from its system menu.
    plat::SendMessage(pan, plat::WM_COMMAND, 2, 0);
    EXPECT_EQ(state->window->panoramic, nullptr);
    // Runs with no window open, so the call has to cope with a null handle.
    ui_panoramic_menu_sync(state);
}

TEST_F(FramePanoramic, PaintOutlinesTheDataAndTheViewInsideIt)
{
    // The view is found by colour 1, the data by 4 and the background by 14. If two of them were
    // equal, the hits would mix.
    ASSERT_NE(clr_palette_color(1), clr_palette_color(4));
    ASSERT_NE(clr_palette_color(1), clr_palette_color(14));
    plat::HWND pan = pano_open(1000);
    // Above 40 pixels a tenth of the data is at least 3 pixels, so the view's two edges fall in
    // separate columns.
    ASSERT_GT(frame.right - frame.left, 40);
    // The data fills the frame less 2 pixels each side: its outline's edges.
    std::vector<int> data = pano_row_hits(pan, 4);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_NEAR(data[0], frame.left + 2, 1);
    // right is exclusive, so the last column is right - 1 and the margin of 2 puts the edge at
    // right - 3.
    EXPECT_NEAR(data[1], frame.right - 3, 1);
    // The view, a tenth of the data's width, outlined around the middle.
    std::vector<int> view = pano_row_hits(pan, 1);
    ASSERT_EQ(view.size(), 2u);
    int middle = (frame.left + frame.right) / 2;
    // For a frame 204 pixels wide the data takes 200 and the view 20, which puts its edges 10
    // pixels either side of the middle.
    int tenth = (frame.right - frame.left - 4) / 10;
    EXPECT_NEAR(view[0], middle - tenth / 2, 2);
    EXPECT_NEAR(view[1], middle + tenth / 2, 2);
    // The rest of the row is the background; the main view is untouched.
    plat::HDC dc = plat::GetDC(pan);
    // One pixel in from the left lies within the margin, outside the data's outline.
    EXPECT_EQ(plat::GetPixel(dc, frame.left + 1, (frame.top + frame.bottom) / 2), clr_palette_color(14));
    plat::ReleaseDC(pan, dc);
    EXPECT_EQ(state->session->views[kEditorCam].width, 1000);
    EXPECT_EQ(state->session->views[kEditorCam].cx, 0);
}

TEST_F(FramePanoramic, TinyViewIsStillOutlinedTwoPixelsWide)
{
    // In a frame 204 pixels wide, 10 units of 10000 come to 0.2 pixel, so without a minimum size
    // the outline would vanish.
    plat::HWND pan = pano_open(10);
    plat::HDC dc = plat::GetDC(pan);
    // Each bound starts beyond the opposite side. If no pixel matches, the widths below come out
    // negative and the test fails.
    int left = frame.right, right = frame.left - 1, top = frame.bottom, bottom = frame.top - 1;
    for (int y = frame.top; y < frame.bottom; ++y)
        for (int x = frame.left; x < frame.right; ++x)
            if (plat::GetPixel(dc, x, y) == clr_palette_color(1)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    plat::ReleaseDC(pan, dc);
    EXPECT_GE(right - left + 1, 2);
    EXPECT_GE(bottom - top + 1, 2);
    // Near the middle of the overview.
    EXPECT_NEAR(left, (frame.left + frame.right) / 2, 2);
}

TEST_F(FramePanoramic, EachClickPansOnceToTheClickedPoint)
{
    plat::HWND pan = pano_open(1000);
    cmd_route_set_switches(pano_fake_switch, pano_fake_switch_b);
    state->command->id = 0;
    state->command->done = 1;
    g_pano_events.clear();
    int middle_y = (frame.top + frame.bottom) / 2;
    // left + 2 is the first column of the data, just inside the margin.
    plat::LPARAM at_left = plat::MAKELPARAM(plat::WORD(frame.left + 2), plat::WORD(middle_y));
    plat::SendMessage(pan, plat::WM_LBUTTONUP, 0, at_left);
    // The same spot again: the second click must send its own point and end event, not continue
    // the first.
    plat::SendMessage(pan, plat::WM_LBUTTONUP, 0, at_left);
    std::vector<PanoEvent> points, ends;
    for (const PanoEvent& e : g_pano_events) {
        EXPECT_EQ(e.command, 403);
        if (e.event == kEventPoint)
            points.push_back(e);
        if (e.event == kEventEnd)
            ends.push_back(e);
    }
    ASSERT_EQ(points.size(), 2u);
    ASSERT_EQ(ends.size(), 2u);
    // The left edge of the data, at the height of the view's centre.
    std::int32_t unit = 10000 / (frame.right - frame.left - 4) + 1;
    for (const PanoEvent& p : points) {
        EXPECT_NEAR(p.x, -5000, unit);
        EXPECT_NEAR(p.y, 0, unit);
    }
    // The overview's mapping is not left in the main view.
    EXPECT_EQ(state->session->views[kEditorCam].width, 1000);
}

TEST_F(FramePanoramic, MoveToReturnsThePreviousPositionPacked)
{
    plat::HDC dc = plat::GetDC(main);
    ui_move_to(dc, 3, 5);
    EXPECT_EQ(ui_move_to(dc, -1, 7), (5 << 16) | 3);
    // The earlier x of -1 is cut to its low 16 bits, so its sign does not spill into the y in the
    // high word.
    EXPECT_EQ(ui_move_to(dc, 0, 0), (7 << 16) | 0xFFFF);
    plat::ReleaseDC(main, dc);
}

TEST_F(FramePanoramic, AboutBoxShowsFamilyAndVersion)
{
    std::string title, family, version;
    // The texts are read while the dialog is up; the click that closes it has to come last.
    plat::expect_dialog("ABOUT_DLG", {call([&](plat::HWND dlg) {
                                          char buf[80] = {};
                                          plat::GetWindowText(dlg, buf, sizeof buf);
                                          title = buf;
                                          family = frame_ui::item_text(dlg, 1000);
                                          version = frame_ui::item_text(dlg, 1001);
                                      }),
                                      click(1)});
    // Cleared first, so the 1 checked below can only come from cmd_about.
    state->command->done = 0;
    cmd_about(state);
    EXPECT_EQ(title, "About The Korvel Family");
    EXPECT_EQ(family, "The Korvel Family version ");
    EXPECT_EQ(version, state->settings->version_text);
    EXPECT_EQ(state->command->done, 1);
}

TEST_F(FramePanoramic, AboutBoxClosesOnEscape)
{
    plat::expect_dialog("ABOUT_DLG", {plat::ui::key(plat::VK_ESCAPE)});
    state->command->done = 0;
    cmd_about(state);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace

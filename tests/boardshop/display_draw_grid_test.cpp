// The grid drawn as dots on the main window: the density threshold, erasing
// without trace with and without the row bitmap, and rotated views.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "display/display.h"
#include "display/draw/grid.h"
#include "display_draw_util.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "plat/gdi.h"

namespace {

// Draws the grid into a 400 by 300 pixel view at 1,000 units per pixel, centred on the design's
// origin, which falls on pixel (200, 150). Tests set a spacing, draw, and read the dots back from
// the window.
class DgridView : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        draw_test::window_open(state, main);
        state->settings->unit_system = 0;
        draw_test::view_centre(state, state->current_editor, 0, 0);
        draw_test::window_fill(state);
    }
    void TearDown() override
    {
        draw_test::window_close(state, main);
        frame_ui::Fixture::TearDown();
    }
    // Overwrites the current editor's selected grid entry in place, so it has to come before the
    // draw that should use it.
    void spacing(std::int32_t dx, std::int32_t dy)
    {
        const int e = state->current_editor;
        std::int32_t* g = app_grid_entry(state->settings, e, state->settings->grid_index[e], 0);
        g[0] = dx;
        g[1] = dy;
    }
    // Any pixel that is not white counts as a dot, which relies on the white fill made in SetUp.
    std::set<std::pair<int, int>> dots() const
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (plat::GetPixel(state->window->dc, x, y) != 0xFFFFFF)
                    out.insert({x, y});
        return out;
    }
};

TEST_F(DgridView, SevenPixelsNotDrawnEightDrawn)
{
    spacing(7000, 7000);
    EXPECT_EQ(grid_draw(state, 10), 0);
    EXPECT_TRUE(dots().empty());
    spacing(8000, 8000);
    EXPECT_EQ(grid_draw(state, 10), 1);
    const auto d = dots();
    // every 8th pixel both ways over the 400 x 300 area
    EXPECT_GE(d.size(), 50u * 37u);
    EXPECT_TRUE(d.count({200, 150}));
    // One step right and one step up from the centre dot; (204, 150) lies halfway between two
    // dots.
    EXPECT_TRUE(d.count({208, 142}));
    EXPECT_FALSE(d.count({204, 150}));
}

TEST_F(DgridView, EraseLeavesNothingWithAndWithoutTheRowBitmap)
{
    spacing(10000, 12000);
    for (int bitblt = 0; bitblt < 2; ++bitblt) {
        ASSERT_EQ(grid_draw_with(state, 10, bitblt), 1);
        const auto d = dots();
        EXPECT_GT(d.size(), 500u) << bitblt;
        for (const auto& p : d) {
            // on the grid: offsets from the view centre in whole steps
            EXPECT_EQ((p.first - 200) % 10, 0) << bitblt;
            EXPECT_EQ((p.second - 150) % 12, 0) << bitblt;
        }
        // Mode 6 erases what mode 10 drew, by the same path and spacing, and leaves the window
        // empty for the next round.
        grid_draw_with(state, 6, bitblt);
        EXPECT_TRUE(dots().empty()) << bitblt;
    }
}

TEST_F(DgridView, RotatedViewKeepsTheDotsOnTheGridPoints)
{
    spacing(10000, 20000);
    state->settings->view_rotation = 90;
    ASSERT_EQ(grid_draw(state, 10), 1);
    const auto d = dots();
    // Without any dots the loop over them below would pass without checking anything.
    ASSERT_FALSE(d.empty());
    // the world grid (10 by 20) turned a quarter: 20 pixels across, 10 down
    std::set<std::pair<int, int>> expect;
    // Steps of 10 and 20 pixels reach 400 pixels either way from the centre, more than the window
    // needs; points outside it are dropped.
    for (int gx = -40; gx <= 40; ++gx)
        for (int gy = -20; gy <= 20; ++gy) {
            int px = 0, py = 0;
            // Uses the view rotation still set in the settings, so the expected pixels are turned
            // as well.
            grid_point_to_device(state, gx * 10000, gy * 20000, &px, &py);
            if (px >= 0 && px < 400 && py >= 0 && py < 300)
                expect.insert({px, py});
        }
    for (const auto& p : d)
        EXPECT_TRUE(expect.count(p)) << p.first << "," << p.second;
    EXPECT_TRUE(d.count({200, 150}));
    // World y, 20 pixels a step, now runs to the left, and world x, 10 pixels a step, runs up.
    EXPECT_TRUE(d.count({180, 150}));
    EXPECT_TRUE(d.count({200, 140}));
    state->settings->view_rotation = 0;
}

}  // namespace

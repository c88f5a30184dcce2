// The plot list and the print macro commands: entries reached by id, page
// sizes, the tile layout (also on pages too small for one entry), and the
// per-layer settings the macro commands keep and hand to added layers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display/print/prn.h"

namespace {

class PlotListTest : public ::testing::Test {
protected:
    void SetUp() override { plot_macro_settings_reset(); }
    void TearDown() override
    {
        plot_list_free(&list);
        plot_list_free(plot_job_list());
        plot_macro_settings_reset();
        prn_all_black_set(0);
    }
    PlotList list{nullptr, nullptr};
};

TEST_F(PlotListTest, EntriesAreAddedOnceAndReachedById)
{
    ASSERT_EQ(plot_list_add(&list, 3, "Top copper layer name", kPlotOn, 100, 50, 200, 80), 1);
    ASSERT_EQ(plot_list_add(&list, -2, "Assembly", kPlotOff, 10, 10, 200, 80), 1);
    ASSERT_EQ(plot_list_add(&list, 3, "Other", kPlotOff, 1, 1, 1, 1), 1);
    int n = 0;
    for (PlotEntry* e = list.first; e; e = e->next)
        ++n;
    EXPECT_EQ(n, 2);
    PlotEntry* e = plot_find(&list, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, "Top copper layer na");  // cut to the field
    EXPECT_EQ(e->selected, kPlotOn);
    EXPECT_EQ(e->rotate, kPlotOff);
    EXPECT_EQ(e->scale, 1.0);
    char label[64];
    EXPECT_STREQ(plot_entry_label(e, label, sizeof label), "4:Top copper layer na");
    EXPECT_STREQ(plot_entry_label(plot_find(&list, -2), label, sizeof label), "C2:Assembly");

    EXPECT_EQ(plot_get(&list, 9, kPlotRotate), kPlotOff);
    EXPECT_EQ(plot_get(&list, 9, kPlotOffsetX), -1);
    EXPECT_EQ(plot_scale(&list, 9), 1.0);
    plot_set(&list, 3, kPlotCentre, kPlotOn);
    plot_set(&list, 3, kPlotOffsetX, 77);
    plot_set_selected(&list, 3, kPlotOff);
    EXPECT_EQ(plot_get(&list, 3, kPlotCentre), kPlotOff);
    EXPECT_EQ(plot_get(&list, 3, kPlotOffsetX), 0);
    EXPECT_EQ(plot_first_selected(&list, 3), -1);
    plot_set_selected(&list, 3, kPlotOn);
    EXPECT_EQ(plot_first_selected(&list, -2), 3);  // wraps to the start
}

TEST_F(PlotListTest, PageSizesFollowAlignRotateAndScale)
{
    plot_list_add(&list, 0, "L", kPlotOn, 100, 50, 300, 200);
    PlotEntry* e = plot_find(&list, 0);
    std::int32_t w = 0, h = 0;
    plot_size(e, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    e->align = kPlotOn;
    e->rotate = kPlotOn;
    e->scale = 0.5;
    plot_size(e, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
    plot_data_size(e, &w, &h);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 100);
    plot_scaled_size(e, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 150);
}

// Four equal entries on a page twice as wide as high: one row of four or
// two rows of two, whichever is larger, and never above the scale set before.
TEST_F(PlotListTest, TileLayoutChoosesTheLargerArrangement)
{
    const std::int32_t unit = 12700000;  // an inch
    for (int i = 0; i < 4; ++i)
        plot_list_add(&list, i, "L", kPlotOn, 4 * unit, 4 * unit, 4 * unit, 4 * unit);
    const std::int32_t W = 40 * unit, H = 20 * unit;
    plot_tile_layout(&list, W, H);
    const double g = kPlotTileGap;
    const double one_row = std::fmin((W - 5 * g) / (4.0 * 4 * unit), (H - 2 * g) / (4.0 * unit));
    const double two_rows = std::fmin((W - 3 * g) / (2.0 * 4 * unit), (H - 3 * g) / (2.0 * 4 * unit));
    const double want = std::trunc(std::fmin(std::fmax(one_row, two_rows), 1.0) * 1000.0) / 1000.0;
    // The page is large: the scale stays 1.0, the starting scale.
    EXPECT_EQ(want, 1.0);
    for (PlotEntry* e = list.first; e; e = e->next)
        EXPECT_DOUBLE_EQ(e->scale, 1.0);

    // A small page: the larger arrangement decides.
    const std::int32_t w2 = 8 * unit, h2 = 4 * unit;
    plot_tile_layout(&list, w2, h2);
    const double r1 = std::fmin((w2 - 5 * g) / (4.0 * 4 * unit), (h2 - 2 * g) / (4.0 * unit));
    const double r2 = std::fmin((w2 - 3 * g) / (2.0 * 4 * unit), (h2 - 3 * g) / (2.0 * 4 * unit));
    const double s = std::trunc(std::fmax(r1, r2) * 1000.0) / 1000.0;
    EXPECT_DOUBLE_EQ(list.first->scale, s);
    EXPECT_GT(r1, r2);  // one row of four wins on a 2:1 page
    // One row: every entry at the same y, x increasing.
    std::int32_t y0 = list.first->offset_y, last_x = -1;
    for (PlotEntry* e = list.first; e; e = e->next) {
        EXPECT_EQ(e->offset_y, y0);
        EXPECT_GT(e->offset_x, last_x);
        last_x = e->offset_x;
    }

    // A smaller scale set before caps the result.
    for (PlotEntry* e = list.first; e; e = e->next)
        e->scale = 0.01;
    plot_tile_layout(&list, w2, h2);
    EXPECT_DOUBLE_EQ(list.first->scale, 0.01);
}

TEST_F(PlotListTest, TileLayoutOnAPageTooSmallAndWithEmptyExtents)
{
    // One entry and two gaps wider than the page: still one per row, a scale
    // of 0.001, and the layout ends.
    plot_list_add(&list, 0, "A", kPlotOn, 100000000, 100000000, 0, 0);
    plot_list_add(&list, 1, "B", kPlotOn, 100000000, 100000000, 0, 0);
    plot_tile_layout(&list, kPlotTileGap, kPlotTileGap);
    EXPECT_DOUBLE_EQ(list.first->scale, 0.001);
    EXPECT_NE(list.first->offset_y, list.first->next->offset_y);  // two rows of one

    // Entries without extents divide nothing.
    PlotList empty{nullptr, nullptr};
    plot_list_add(&empty, 0, "E", kPlotOn, 0, 0, 0, 0);
    plot_tile_layout(&empty, 100000000, 50000000);
    EXPECT_TRUE(std::isfinite(empty.first->scale));
    EXPECT_DOUBLE_EQ(empty.first->scale, 1.0);
    plot_list_free(&empty);
}

TEST_F(PlotListTest, MacroSettingsScalePensAndSwitches)
{
    PlotMacroSettings* m = plot_macro_settings();
    struct ScaleCase {
        const char* text;
        std::int32_t fit;
        double scale;
    };
    const ScaleCase scales[] = {{"0", kPlotOff, 1.0}, {"-2", kPlotOff, 1.0}, {"2.5", kPlotOff, 2.5},
                                {"FIT", kPlotOn, 2.5}};
    for (const ScaleCase& c : scales) {
        mc_PlotLayerScale(c.text);
        EXPECT_EQ(m->fit, c.fit) << c.text;
        EXPECT_DOUBLE_EQ(m->scale, c.scale) << c.text;
    }
    mc_PlotLayerPens(3, 16);
    EXPECT_EQ(m->draw_pen, 2);
    EXPECT_EQ(m->flash_pen, 15);
    mc_PlotLayerPens(0, 17);
    EXPECT_EQ(m->draw_pen, 2);
    EXPECT_EQ(m->flash_pen, 15);
    prn_all_black_set(1);
    mc_PlotLayerPens(5, 6);
    EXPECT_EQ(m->draw_pen, 0);
    EXPECT_EQ(m->flash_pen, 0);

    mc_PlotLayerRotate("ON");
    mc_PlotLayerMirror("on");
    mc_PlotLayerAlign("yes");
    EXPECT_EQ(m->rotate, kPlotOn);
    EXPECT_EQ(m->mirror, kPlotOn);
    EXPECT_EQ(m->align, kPlotOff);
    mc_PlotLayerOffsetCenter();
    EXPECT_EQ(m->centre, kPlotOn);
    EXPECT_EQ(m->align, kPlotOn);
    mc_PlotLayerOffsetXY(1000, -2000);
    EXPECT_EQ(m->centre, kPlotOff);
    EXPECT_EQ(m->offset_x, 1000);
    EXPECT_EQ(m->offset_y, -2000);
}

}  // namespace

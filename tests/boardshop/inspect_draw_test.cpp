// The inspection job drawn on the design view: scan areas with their frames
// and alignment frame, exclusion zones, the registration pin and the
// step-and-repeat images; erasing leaves the view as it was. Also the
// step-and-repeat set-up taken from the design's step-and-repeat table.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "inspect/aoi_draw.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_rect.h"
#include "inspect/aoi_sr.h"
#include "model/model.h"
#include "model/records.h"

#include "display_draw_util.h"

namespace {

constexpr plat::COLORREF kAoiDrawWhite = 0xFFFFFF;
constexpr plat::COLORREF kAoiDrawBlack = 0;

// The view: 400 by 300 pixels over (0, 0)-(400,000, 300,000), one pixel per
// 1,000 units; device x = x / 1,000, device y = 300 - y / 1,000.
class AoiDraw : public draw_test::DesignView {
protected:
    void SetUp() override
    {
        draw_test::DesignView::SetUp();
        draw_test::layers_all_off(state);
        first = draw_test::layer_shown(state, 0, 2, 2);
        state->attr->layer = first;
    }
    long white() { return draw_test::shot_count(shot(), kAoiDrawWhite); }
    LayerRec* first = nullptr;
};

AoiFrame* aoi_draw_add_frame(AoiScanArea* area, int col, int row, Box rect)
{
    AoiFrame* f = aoi_frame_new();
    f->col = col;
    f->row = row;
    f->rect = rect;
    plist_push(area->frames, f);
    return f;
}

TEST_F(AoiDraw, AreasWithFramesAndTheAlignFrameInTheNextLayersColour)
{
    draw_test::layer_shown(state, 1, 5, 5);
    ASSERT_NE(lyr_next(first), nullptr);
    AoiScanArea* area = aoi_area_new();
    area->rect = Box{50000, 250000, 350000, 50000};
    area->origin[0] = 50000;
    area->origin[1] = 50000;
    aoi_draw_add_frame(area, 1, 1, Box{60000, 200000, 200000, 60000});
    aoi_draw_add_frame(area, 2, 1, Box{180000, 200000, 340000, 60000});
    area->align_frame[0] = 2;
    area->align_frame[1] = 1;
    ListHead* areas = plist_new();
    plist_push(areas, area);

    aoi_areas_draw(state, areas, 1, 0, lyr_number(first));
    EXPECT_EQ(px(200, 50), kAoiDrawBlack);   // the area's top edge
    EXPECT_EQ(px(50, 150), kAoiDrawBlack);   // its left edge
    EXPECT_EQ(px(53, 250), kAoiDrawBlack);   // the cross at its origin
    EXPECT_EQ(px(50, 247), kAoiDrawBlack);
    EXPECT_EQ(px(100, 100), kAoiDrawWhite);  // frames only when asked
    aoi_areas_draw(state, areas, 0, 0, lyr_number(first));
    EXPECT_EQ(white(), 400 * 300);

    aoi_areas_draw(state, areas, 1, 1, lyr_number(first));
    EXPECT_EQ(px(60, 150), kAoiDrawBlack);   // frame 1's left edge
    // the alignment frame (2, 1) in the colour of the layer after the inspected one
    EXPECT_EQ(px(340, 150), clr_palette_color(5));
    EXPECT_EQ(px(260, 100), clr_palette_color(5));
    aoi_areas_draw(state, areas, 0, 1, lyr_number(first));
    EXPECT_EQ(white(), 400 * 300);

    // the last layer takes the first layer's colour; a missing layer nothing
    LayerRec* last = first;
    while (lyr_next(last))
        last = lyr_next(last);
    const AoiFrame* align = aoi_area_align_frame(area);
    aoi_frame_draw_align(state, align, 1, lyr_number(last));
    EXPECT_EQ(px(340, 150), clr_palette_color(2));
    clear();
    aoi_frame_draw_align(state, align, 1, 9999);
    EXPECT_EQ(white(), 400 * 300);
    aoi_areas_free(areas);
}

TEST_F(AoiDraw, ZonesAreCrossHatchedAndThePinIsAnExclusiveOrCross)
{
    AoiZone* zone = aoi_zone_new();
    zone->rect = Box{100000, 200000, 200000, 100000};
    aoi_zone_draw(state, zone, 1);
    // the diagonal cross brush: every inner row and column crosses hatch
    // lines and gaps (a horizontal, vertical or upright cross hatch would
    // leave rows or columns all white or all black)
    int rows_mixed = 0, cols_mixed = 0;
    for (int i = 102; i < 199; ++i) {
        bool row_black = false, row_white = false, col_black = false, col_white = false;
        for (int j = 102; j < 199; ++j) {
            (px(j, i) == kAoiDrawBlack ? row_black : row_white) = true;
            (px(i, j) == kAoiDrawBlack ? col_black : col_white) = true;
        }
        rows_mixed += row_black && row_white;
        cols_mixed += col_black && col_white;
    }
    EXPECT_EQ(rows_mixed, 97);
    EXPECT_EQ(cols_mixed, 97);
    EXPECT_EQ(px(100, 150), kAoiDrawBlack);  // the outline
    EXPECT_EQ(px(97, 150), kAoiDrawWhite);
    ListHead* zones = plist_new();
    plist_push(zones, zone);
    aoi_zones_draw(state, zones, 0);
    EXPECT_EQ(white(), 400 * 300);
    aoi_zones_free(zones);

    AoiRegPin pin{150000, 150000, 0};
    aoi_pin_draw(state, &pin);
    EXPECT_NE(px(154, 154), kAoiDrawWhite);
    EXPECT_NE(px(146, 154), kAoiDrawWhite);
    EXPECT_EQ(px(154, 150), kAoiDrawWhite);
    aoi_pin_draw(state, &pin);
    EXPECT_EQ(white(), 400 * 300);
}

TEST_F(AoiDraw, StepAndRepeatImagesAndTheMasterInItsLayerColour)
{
    AoiStepRepeat* sr = aoi_sr_new();
    sr->master = Box{20000, 100000, 120000, 40000};  // device x 20..120, y 200..260
    sr->ref_x = 70000;
    sr->ref_y = 70000;
    aoi_sr_add_image(sr, 270000, 70000, 0.0);
    // turned by 90 degrees: 60 wide and 100 high about its reference point
    aoi_sr_add_image(sr, 200000, 200000, 90.0);
    aoi_sr_draw(state, sr, 1);
    EXPECT_EQ(px(70, 200), clr_palette_color(2));  // the master's top edge
    EXPECT_EQ(px(70, 226), kAoiDrawBlack);                 // its reference marker
    EXPECT_EQ(px(74, 230), kAoiDrawBlack);
    EXPECT_EQ(px(270, 200), kAoiDrawBlack);                // image 1's top edge
    EXPECT_EQ(px(270, 226), kAoiDrawBlack);                // its marker
    EXPECT_EQ(px(170, 100), kAoiDrawBlack);                // image 2's left edge, turned
    EXPECT_EQ(px(200, 50), kAoiDrawBlack);                 // and its top edge
    EXPECT_EQ(px(150, 100), kAoiDrawWhite);                // not where it would lie unturned
    EXPECT_EQ(px(200, 96), kAoiDrawBlack);                 // its marker
    aoi_sr_draw(state, sr, 0);
    EXPECT_EQ(white(), 400 * 300);

    // an invalid master draws no marker
    sr->ref_x = 500000;
    aoi_sr_draw(state, sr, 1);
    EXPECT_EQ(px(70, 200), clr_palette_color(2));
    EXPECT_EQ(px(70, 226), kAoiDrawWhite);
    aoi_sr_free(sr);
}

TEST_F(AoiDraw, StepAndRepeatFromTheDesignTakesTheFirstNumberWithData)
{
    AoiStepRepeat* sr = aoi_sr_new();
    aoi_sr_add_image(sr, 1, 2, 0.0);
    EXPECT_EQ(aoi_sr_from_design(state, sr), 0);  // no table: nothing changes
    EXPECT_EQ(sr->images->count, 1);

    // number 1 in use without data, number 2 (the highest in use) with a
    // rectangle tagged and two offsets
    app_sr_add_offset(state, 1, 5, 5);
    app_sr_add_offset(state, 2, 300000, 0);
    app_sr_add_offset(state, 2, 0, 400000);
    Item* tagged = draw_test::list_rect_poly(state, dsn_item_list(state), first, 30000, 40000, 80000, 90000);
    ASSERT_NE(tagged, nullptr);
    tagged->sr = 2;
    EXPECT_EQ(aoi_sr_from_design(state, sr), 1);
    EXPECT_EQ(sr->master.minx, 30000);
    EXPECT_EQ(sr->master.miny, 40000);
    EXPECT_EQ(sr->master.maxx, 80000);
    EXPECT_EQ(sr->master.maxy, 90000);
    EXPECT_EQ(sr->ref_x, 30000);
    EXPECT_EQ(sr->ref_y, 40000);
    ASSERT_EQ(sr->images->count, 2);
    auto* a = static_cast<AoiSrImage*>(static_cast<PtrNode*>(sr->images->first)->record);
    auto* b = static_cast<AoiSrImage*>(static_cast<PtrNode*>(sr->images->last)->record);
    EXPECT_EQ(a->x, 330000);
    EXPECT_EQ(a->y, 40000);
    EXPECT_EQ(b->x, 30000);
    EXPECT_EQ(b->y, 440000);
    EXPECT_EQ(a->angle, 0.0);
    itm_delete(state, dsn_item_list(state), tagged, 1);
    app_sr_free_all();
    aoi_sr_free(sr);
}

}  // namespace

// Drawing in a mode on the main window: exclusive-or images that a second
// drawing removes, highlight and restore, erase, and the queue's new-input
// indicator.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display_draw_util.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"
#include "plat/messages.h"
#include "plat/queue.h"

namespace {

class DmodeView : public draw_test::WindowView {
protected:
    void SetUp() override
    {
        draw_test::WindowView::SetUp();
        layer.status = 0;
        layer.draw_color = 2;
        layer.flash_color = 3;
        layer.draw_visible = 1;
        layer.flash_visible = 1;
        line.kind = kItemLine;
        line.layer = &layer;
        line.aperture = -1;
        line.width = 20000;  // 20 pixels
        line.flags = 0x80;
        line.u.line.vertices = vtx_list_new_scratch();
        vtx_append_scratch(line.u.line.vertices, 50000, 50000, 1);
        vtx_append_scratch(line.u.line.vertices, 300000, 200000, 1);
        line.box = Box{50000, 200000, 300000, 50000};
    }
    void TearDown() override
    {
        vtx_list_free_scratch(line.u.line.vertices, 1);
        draw_test::WindowView::TearDown();
    }
    LayerRec layer{};
    Item line{};
};

TEST_F(DmodeView, TwiceInTheExclusiveOrModesLeavesTheWindowUnchanged)
{
    // a coloured picture under the marks, so that any leftover shows
    draw_item(state, &line, 0);
    const auto before = shot();
    DrawAttr attr{&layer, -1, 0x80, 30000};
    ListHead* pl = vtx_list_new_scratch();
    vtx_append_scratch(pl, 20000, 280000, 1);
    vtx_append_scratch(pl, 380000, 20000, 1);
    vtx_append_scratch(pl, 380000, 280000, 1);
    ListHead geometry{};
    Item circle{};
    circle.kind = kItemCircle;
    circle.layer = &layer;
    circle.width = 0;
    circle.u.circle = ItemCircle{0, 0, 30000};
    circle.box = Box{-30000, 30000, 30000, -30000};
    slist_append(&geometry, &circle);
    state->session->edit_transform.dx = 15000;
    state->session->edit_transform.dy = -7000;
    for (int mode : {2, 8}) {
        for (int pass = 0; pass < 2; ++pass) {
            draw_item(state, &line, mode);
            draw_polyline_attr(state, pl, &attr, mode);
            draw_box_attr(state, &attr, 30000, 30000, 370000, 270000, mode);
            draw_rubber_segment_current(state, -100000, 150000, 500000, 160000, mode);
            draw_geometry_at(state, &geometry, 200000, 150000, &layer, mode);
            xor_cross_mark(state, 100000, 100000);
            if (pass == 0) {
                EXPECT_GT(draw_test::shots_differ(before, shot()), 500) << mode;
            }
        }
        EXPECT_EQ(draw_test::shots_differ(before, shot()), 0) << mode;
    }
    vtx_list_free_scratch(pl, 1);
}

TEST_F(DmodeView, HighlightRestoresAndEraseClears)
{
    const auto blank = shot();
    draw_item(state, &line, 0);
    const auto normal = shot();
    EXPECT_GT(draw_test::shots_differ(blank, normal), 3000);
    draw_item(state, &line, 4);
    EXPECT_GT(draw_test::shots_differ(normal, shot()), 3000);
    draw_item(state, &line, 0);
    EXPECT_EQ(draw_test::shots_differ(normal, shot()), 0);
    draw_item(state, &line, 6);
    EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
}

// A run of drawings leaves what each drawing of its own leaves, in every
// mode: the wide line, two thin lines in another layer's colour, then a
// wide one of that colour (the pens of the cache kept between the drawings,
// the device's pen and brush selected again), over a picture an erase
// clears.
TEST_F(DmodeView, ARunOfDrawingsDrawsWhatEachDrawingAloneDraws)
{
    LayerRec other = layer;
    other.draw_color = 4;
    other.flash_color = 5;
    Item thin = line;
    thin.layer = &other;
    thin.width = 0;
    thin.u.line.vertices = vtx_list_new_scratch();
    vtx_append_scratch(thin.u.line.vertices, 50000, 200000, 1);
    vtx_append_scratch(thin.u.line.vertices, 300000, 60000, 1);
    thin.box = Box{50000, 200000, 300000, 60000};
    Item thin2 = thin;
    thin2.u.line.vertices = vtx_list_new_scratch();
    vtx_append_scratch(thin2.u.line.vertices, 60000, 250000, 1);
    vtx_append_scratch(thin2.u.line.vertices, 340000, 250000, 1);
    thin2.box = Box{60000, 250000, 340000, 250000};
    Item wide = thin;
    wide.width = 9000;
    wide.u.line.vertices = vtx_list_new_scratch();
    vtx_append_scratch(wide.u.line.vertices, 40000, 120000, 1);
    vtx_append_scratch(wide.u.line.vertices, 360000, 130000, 1);
    wide.box = Box{40000, 130000, 360000, 120000};
    Item* const order[] = {&line, &thin, &thin2, &wide, &line};
    for (int mode : {0, 4, 6, 2}) {
        clear();
        draw_item(state, &line, 0);
        draw_item(state, &wide, 0);
        const auto under = shot();
        for (Item* it : order)
            draw_item(state, it, mode);
        const auto alone = shot();
        EXPECT_GT(draw_test::shots_differ(under, alone), 300) << mode;
        clear();
        draw_item(state, &line, 0);
        draw_item(state, &wide, 0);
        DrawModeRun run{};
        DrawCtx* ctx = draw_mode_run_begin(state, mode, &run);
        for (std::size_t i = 0; i < std::size(order); ++i) {
            if (i > 0)
                ctx = draw_mode_run_next(state, &run);
            draw_item_obj(state, order[i], ctx, run.table);
        }
        draw_mode_run_end(state, &run);
        EXPECT_EQ(draw_test::shots_differ(alone, shot()), 0) << mode;
    }
    for (Item* it : {&thin, &thin2, &wide})
        vtx_list_free_scratch(it->u.line.vertices, 1);
}

TEST_F(DmodeView, RubberSegmentAcrossTheViewIsClippedToIt)
{
    // both ends far outside, the line crosses the view
    state->attr->layer = &layer;
    state->attr->dcode = -1;
    state->attr->flags = 0;
    state->attr->width = 0;
    draw_rubber_segment_current(state, -900000, 150000, 900000, 150000, 0);
    const auto s = shot();
    EXPECT_NE(s[150 * 400 + 10], 0xFFFFFFu);
    EXPECT_NE(s[150 * 400 + 390], 0xFFFFFFu);
    EXPECT_EQ(draw_rubber_segment_current(state, 5, 5, 5, 5, 0), 0);
}

// In the Symbol editor the rubber segment takes the layer-type attributes,
// given word by word: the same picture as the segment of those attributes.
TEST_F(DmodeView, RubberSegmentOfFourAttributeWordsMatchesTheRecord)
{
    const auto blank = shot();
    const DrawAttr attr{&layer, -1, 0, 25400};
    draw_rubber_segment(state, &attr, 40000, 60000, 300000, 200000, 0);
    const auto by_record = shot();
    EXPECT_GT(draw_test::shots_differ(blank, by_record), 100);
    draw_rubber_segment(state, &attr, 40000, 60000, 300000, 200000, 6);
    EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
    EXPECT_EQ(draw_rubber_segment_attr(state, &layer, -1, 0, 25400, 40000, 60000, 300000, 200000, 0), 1);
    EXPECT_EQ(draw_test::shots_differ(by_record, shot()), 0);
}

// Device corners: whatever order the world points come in, the first is the
// lower-left one on the device (larger y) and the second the upper-right;
// a box gives {left, bottom, right, top}.
TEST_F(DmodeView, DeviceCornersOfPointsAndBoxes)
{
    ViewXform t{};
    view_xform_fill(state, &t);
    plat::POINT ll{}, ur{};
    draw_xform_point(100000, 50000, &ll.x, &ll.y, &t);
    draw_xform_point(300000, 250000, &ur.x, &ur.y, &t);
    ASSERT_LT(ll.x, ur.x);
    ASSERT_GT(ll.y, ur.y);
    const std::int32_t corners[][4] = {{300000, 250000, 100000, 50000},
                                       {100000, 250000, 300000, 50000},
                                       {300000, 50000, 100000, 250000}};
    for (const auto& c : corners) {
        plat::POINT first{}, second{};
        dev_rect_of_points(c[0], c[1], c[2], c[3], &first, &second, &t);
        EXPECT_EQ(first.x, ll.x);
        EXPECT_EQ(first.y, ll.y);
        EXPECT_EQ(second.x, ur.x);
        EXPECT_EQ(second.y, ur.y);
    }
    const std::int32_t box[4] = {100000, 250000, 300000, 50000};
    std::int32_t d[4] = {};
    dev_box(box, d, &t);
    EXPECT_EQ(d[0], ll.x);
    EXPECT_EQ(d[1], ll.y);
    EXPECT_EQ(d[2], ur.x);
    EXPECT_EQ(d[3], ur.y);
}

TEST(DrawQueueStatus, NewInputIsReportedOnceAndClearedByTheQuery)
{
    plat::GetQueueStatus(plat::QS_KEY | plat::QS_MOUSEBUTTON);
    EXPECT_EQ(plat::GetQueueStatus(plat::QS_KEY | plat::QS_MOUSEBUTTON) >> 16, 0u);
    plat::PostMessage(nullptr, plat::WM_KEYDOWN, 'A', 0);
    const plat::DWORD s = plat::GetQueueStatus(plat::QS_KEY | plat::QS_MOUSEBUTTON);
    EXPECT_EQ(s >> 16, plat::QS_KEY);
    EXPECT_EQ(s & 0xFFFF, plat::QS_KEY);
    // still waiting, no longer new
    const plat::DWORD t = plat::GetQueueStatus(plat::QS_KEY | plat::QS_MOUSEBUTTON);
    EXPECT_EQ(t >> 16, 0u);
    EXPECT_EQ(t & 0xFFFF, plat::QS_KEY);
    plat::MSG m{};
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
}

TEST_F(DmodeView, HatchedRectangleOfOnePixelWidenedToThree)
{
    // device corners one pixel apart across (x 200 and 201), then along
    draw_hatched_rect(state, 200000, 100000, 201000, 200000, 0, 2);
    const auto s = shot();
    const int row = 150;
    EXPECT_NE(s[row * 400 + 199], 0xFFFFFFu);
    EXPECT_NE(s[row * 400 + 202], 0xFFFFFFu);
    EXPECT_EQ(s[row * 400 + 198], 0xFFFFFFu);
    EXPECT_EQ(s[row * 400 + 203], 0xFFFFFFu);
    draw_hatched_rect(state, 200000, 100000, 201000, 200000, 6, 2);
    draw_hatched_rect(state, 100000, 150000, 300000, 151000, 0, 7);
    const auto t = shot();
    // world y 150 and 151 are device rows 150 and 149: rows 148 to 151
    EXPECT_NE(t[148 * 400 + 200], 0xFFFFFFu);
    EXPECT_NE(t[151 * 400 + 200], 0xFFFFFFu);
    EXPECT_EQ(t[147 * 400 + 200], 0xFFFFFFu);
    EXPECT_EQ(t[152 * 400 + 200], 0xFFFFFFu);
}

TEST_F(DmodeView, HatchAndArrowTwiceByExclusiveOrRestore)
{
    // a foreground that shows when combined by exclusive-or with white
    state->window->contrast = 0x00FF00;
    draw_item(state, &line, 0);
    const auto before = shot();
    for (int pass = 0; pass < 2; ++pass) {
        draw_hatched_rect(state, 50000, 50000, 250000, 250000, 8, 5);
        xor_arrow_head(state, 200000, 150000, 100000, 100000, 12);
        xor_octagon(state, 300000, 100000, 40000);
        if (pass == 0) {
            EXPECT_GT(draw_test::shots_differ(before, shot()), 200);
        }
    }
    EXPECT_EQ(draw_test::shots_differ(before, shot()), 0);
}

TEST(DrawOctagon, CornersCutByTheWorkedFraction)
{
    DbPoint c[8];
    // size 100: half 50, cut 50 - 29 = 21
    draw_octagon_points(1000, 2000, 100, c);
    const DbPoint expect[8] = {{1021, 2050}, {1050, 2021}, {1050, 1979}, {1021, 1950},
                               {979, 1950},  {950, 1979},  {950, 2021},  {979, 2050}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c[i].x, expect[i].x) << i;
        EXPECT_EQ(c[i].y, expect[i].y) << i;
    }
}

}  // namespace

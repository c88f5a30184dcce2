// Single objects drawn in a mode for commands: a footprint pin drawn and
// erased again, the NC paths of one tool highlighted, the padstack preview
// without a current padstack, and a merged design's NC data leaving the
// selection transform as it found it.
#include <gtest/gtest.h>

#include <cstdio>

#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display_draw_util.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/gdi.h"

namespace {

constexpr plat::COLORREF kPrvWhite = 0xFFFFFF;

// 400 by 300 pixels over (0, 0)-(400,000, 300,000), one pixel per 1,000
// units, device y = 150 - (y - 150,000) / 1,000.
class DrawPreviews : public draw_test::WindowView {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        draw_test::design_open(state);
        draw_test::window_open(state, main);
        state->settings->graphics_off = 0;
        saved_view = state->session->views[kEditorCam];
        draw_test::view_set(state, kEditorCam);
        draw_test::layers_all_off(state);
        a = draw_test::layer_shown(state, 0, 2, 2);
        b = draw_test::layer_shown(state, 1, 4, 4);
        saved_a_type = a->type;
        saved_b_type = b->type;
        lyr_put_type(a, 0);
        state->attr->layer = a;
        saved_b_paths = b->nc_paths;
        saved_pin_size = state->settings->pin_size;
        state->settings->pin_size = 10000;
        clear();
    }
    void TearDown() override
    {
        lyr_put_type(a, saved_a_type);
        lyr_put_type(b, saved_b_type);
        b->tool_table = nullptr;
        b->nc_paths = saved_b_paths;
        state->settings->pin_size = saved_pin_size;
        state->session->views[kEditorCam] = saved_view;
        draw_test::WindowView::TearDown();
    }
    long prv_count(int x1, int y1, int x2, int y2, plat::COLORREF c) const
    {
        long n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += px(x, y) == c;
        return n;
    }
    long prv_not_white() const { return 400L * 300 - prv_count(0, 0, 400, 300, kPrvWhite); }
    EditorView saved_view{};
    LayerRec* a = nullptr;
    LayerRec* b = nullptr;
    int saved_a_type = 0, saved_b_type = 0;
    ListHead* saved_b_paths = nullptr;
    std::int32_t saved_pin_size = 0;
};

TEST_F(DrawPreviews, AFootprintPinIsDrawnWithItsLabelAndErasedAgain)
{
    CompPin pin{};
    std::snprintf(pin.name, sizeof pin.name, "%s", "7");
    pin.kind = 1;
    pin.x = 200000;
    pin.y = 150000;
    pin.smt_dcode = -1;
    EXPECT_EQ(draw_comp_pin(state, &pin, 0), 1);
    EXPECT_GT(prv_count(190, 140, 211, 161, clr_palette_color(2)), 0);
    EXPECT_GT(prv_not_white(), 0);
    EXPECT_EQ(draw_comp_pin(state, &pin, 6), 1);
    EXPECT_EQ(prv_not_white(), 0);
    EXPECT_EQ(draw_comp_pin(state, nullptr, 0), 0);
}

TEST_F(DrawPreviews, TheHighlightOfAToolDrawsOnlyThatToolsPathsOnLayersOfTheTable)
{
    NcToolTable table_a{}, table_b{};  // without tools: the paths draw without tool widths
    NcToolTable* tools = &table_a;
    NcToolTable* other = &table_b;
    ListHead paths{nullptr, nullptr, 0};
    for (int tool : {3, 4}) {
        NcPath* path = nc_path_new(state, 1, tool, 0, 0, 0, 0, 0);
        const std::int32_t y = tool == 3 ? 100000 : 200000;
        nc_loc_append_plunge(state, nc_mill_drawn_locs(path), 50000, y);
        nc_loc_append_point(state, nc_mill_drawn_locs(path), 350000, y);
        nc_path_append(state, &paths, path);
    }
    lyr_put_type(b, 21);
    b->nc_paths = &paths;
    b->tool_table = tools;
    state->window->contrast = 0x0000FF;  // the highlight colour
    const plat::COLORREF fg = state->window->contrast;
    EXPECT_EQ(draw_nc_tool_highlight(state, tools, 3), 1);
    EXPECT_GT(prv_count(60, 200, 340, 201, fg), 200);  // y 100,000
    // nothing outside the band of that path
    const long band_marked = 400L * 11 - prv_count(0, 195, 400, 206, kPrvWhite);
    EXPECT_EQ(prv_not_white() - band_marked, 0);
    EXPECT_EQ(prv_count(0, 90, 400, 111, fg), 0);  // tool 4 at y 200,000 is not drawn
    // another table, or the layer switched off: nothing
    clear();
    EXPECT_EQ(draw_nc_tool_highlight(state, other, 3), 1);
    b->status = 1;
    EXPECT_EQ(draw_nc_tool_highlight(state, tools, 3), 1);
    EXPECT_EQ(prv_not_white(), 0);
    b->status = 0;
    state->settings->graphics_off = 1;
    EXPECT_EQ(draw_nc_tool_highlight(state, tools, 3), 0);
    state->settings->graphics_off = 0;
    EXPECT_EQ(prv_not_white(), 0);
    nc_path_list_release(state, nullptr, &paths);
}

TEST_F(DrawPreviews, WithoutACurrentPadstackThePreviewDrawsNothing)
{
    Padstack* saved = state->session->current_padstack;
    state->session->current_padstack = nullptr;
    EXPECT_EQ(draw_padstack_preview(state, 200000, 150000, 2), 0);
    EXPECT_EQ(prv_not_white(), 0);
    state->session->current_padstack = saved;
}

TEST_F(DrawPreviews, AMergedDesignsNcDataLeavesTheSelectionTransformAsItWas)
{
    FootprintDef fp{};
    fp.shared = 1;  // a merged design
    Component c{};
    c.x = 100000;
    c.y = 50000;
    c.rotation = 90.0;
    c.mirror = 2;
    c.footprint = &fp;
    const EditTransform before{11, 22, 33, 44, 5.5, 1};
    state->session->edit_transform = before;
    DrawModeHandle* h = nullptr;
    ASSERT_EQ(draw_mode_open(state, 0, &h), 0);
    h->ctx->show_merged = 0;
    EXPECT_EQ(draw_symbol_nc(state, &c, 3, b, h->ctx, h->table), 0);
    h->ctx->show_merged = 1;
    EXPECT_EQ(draw_symbol_nc(state, &c, 3, b, h->ctx, h->table), 1);
    fp.shared = 0;
    EXPECT_EQ(draw_symbol_nc(state, &c, 3, b, h->ctx, h->table), 0);
    draw_mode_close(state, h);
    const EditTransform& after = state->session->edit_transform;
    EXPECT_EQ(after.dx, before.dx);
    EXPECT_EQ(after.dy, before.dy);
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_EQ(after.cy, before.cy);
    EXPECT_EQ(after.angle, before.angle);
    EXPECT_EQ(after.mirror, before.mirror);
}

}  // namespace

// The drawing mode of a composite layer, rings clipped into device points,
// component record points, vertex-editing rubber bands and highlighted runs,
// and aperture highlights on the main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "aperture_shape_util.h"
#include "design_test_util.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "display_draw_util.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/gdi.h"

namespace {

constexpr plat::COLORREF kOxtWhite = 0xFFFFFF;

// The view: 400 by 300 pixels over (0, 0)-(400,000, 300,000), one pixel per
// 1,000 units, device y = 150 - (y - 150,000) / 1,000.
class OxtView : public draw_test::WindowView {
protected:
    void SetUp() override
    {
        draw_test::WindowView::SetUp();
        layer.status = 0;
        layer.flash_color = 4;
        layer.draw_color = 5;
        layer.flash_visible = 1;
        layer.draw_visible = 1;
        layer.partner = &layer;
    }
    void TearDown() override
    {
        for (ListHead* l : lists)
            vtx_list_free(l, 1);
        draw_test::WindowView::TearDown();
    }
    // a vertex list of (x, y, type) triples, freed at the end of the test
    ListHead* oxt_list(std::initializer_list<std::array<std::int32_t, 3>> pts)
    {
        ListHead* l = vtx_list_new();
        for (const auto& p : pts)
            vtx_append(l, p[0], p[1], p[2]);
        lists.push_back(l);
        return l;
    }
    Item oxt_item(int kind, ListHead* vertices)
    {
        Item it{};
        it.kind = std::uint8_t(kind);
        it.layer = &layer;
        it.aperture = -1;
        it.flags = 0;
        it.width = 0;
        if (kind == kItemPoly)
            it.u.poly.vertices = vertices;
        else
            it.u.line.vertices = vertices;
        return it;
    }
    // one drawing in the mode with the layer's draw colour around fn
    template <typename F>
    void oxt_in_mode(int mode, F fn)
    {
        in_mode(mode, [&](DrawCtx* ctx, FlashImage* table) {
            draw_use_draw_colour(state, &layer, ctx);
            fn(ctx, table);
        });
    }
    LayerRec layer{};
    std::vector<ListHead*> lists;
};

TEST(OxtComposite, ModeIsEraseOnlyForAClearEntryOfTheShownComposite)
{
    AppState* s = design_test::design_state("OxtComposites");
    ASSERT_NE(comp_list(s), nullptr);
    comp_list_free_all(comp_list(s));
    Settings* set = s->settings;
    const std::int32_t saved_view = set->composite_view, saved_id = set->composite_id;
    const std::vector<std::int32_t> saved_modified(std::begin(set->modified), std::end(set->modified));
    // entries for layers 6 and 7; with the layer list out of reach setting
    // them makes no layer in the shared design
    ListHead* saved_list = s->lists[0];
    s->lists[0] = nullptr;
    const int made_clear = comp_edit(s, 93, 0, 6, -1, "");
    const int made_dark = comp_edit(s, 93, 1, 7, 1, "");
    s->lists[0] = saved_list;
    EXPECT_EQ(made_clear, 1);
    EXPECT_EQ(made_dark, 1);
    LayerRec clear{}, dark{}, absent{};
    clear.number = 6;
    dark.number = 7;
    absent.number = 250;
    struct Case {
        int view;
        LayerRec* layer;
        int want;
    };
    const Case cases[] = {
        {0, &clear, 0}, {0, &dark, 0}, {1, &clear, 6}, {1, &dark, 0}, {1, &absent, 0}, {1, nullptr, 0},
    };
    set->composite_id = 93;
    for (const Case& c : cases) {
        set->composite_view = c.view;
        EXPECT_EQ(composite_mode_for_layer(s, c.layer), c.want) << c.view << " " << (c.layer ? c.layer->number : -1);
        EXPECT_EQ(draw_mode_for_layer(s, c.layer), c.want);
    }
    // another composite shown: the entries of composite 93 do not count
    set->composite_view = 1;
    set->composite_id = 94;
    EXPECT_EQ(composite_mode_for_layer(s, &clear), 0);
    comp_list_free_all(comp_list(s));
    std::copy(saved_modified.begin(), saved_modified.end(), std::begin(set->modified));
    set->composite_view = saved_view;
    set->composite_id = saved_id;
}

TEST_F(OxtView, RingVisibleClipsToTheGrownViewWhileCulling)
{
    draw_test::Canvas canvas(200, 200);
    draw_test::Ctx c(canvas);
    DrawCtx* ctx = &c.ctx;
    c.step.words[0] = 1;
    const std::int32_t view[4] = {0, 100, 100, 0};
    for (int i = 0; i < 4; ++i)
        ctx->view_box[i] = view[i];
    plat::POINT pts[64];
    int count = -1;
    ListHead* clipped = nullptr;

    // inside: every point, nothing clipped
    ListHead* inside = oxt_list({{{10, 10, 1}}, {{10, 50, 1}}, {{50, 50, 1}}, {{50, 10, 1}}, {{10, 10, 1}}});
    EXPECT_EQ(draw_ring_visible(inside, 0, &clipped, &count, pts, 64, ctx), 7);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(pts[2].x, 50);
    EXPECT_EQ(pts[2].y, 50);
    if (clipped)
        vtx_list_free(clipped, 1);

    // wholly outside the view grown by 10: clipped away
    ListHead* away = oxt_list({{{150, 150, 1}}, {{150, 190, 1}}, {{190, 190, 1}}, {{190, 150, 1}}, {{150, 150, 1}}});
    count = -1;
    EXPECT_EQ(draw_ring_visible(away, 10, &clipped, &count, pts, 64, ctx), 8);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(clipped, nullptr);

    // partly: cut at the grown edge, the clipped list handed back
    ListHead* part = oxt_list({{{50, 50, 1}}, {{50, 150, 1}}, {{150, 150, 1}}, {{150, 50, 1}}, {{50, 50, 1}}});
    EXPECT_EQ(draw_ring_visible(part, 10, &clipped, &count, pts, 64, ctx), 7);
    ASSERT_NE(clipped, nullptr);
    ASSERT_GE(count, 4);
    std::int32_t max_x = 0, max_y = 0;
    for (int i = 0; i < count; ++i) {
        max_x = std::max(max_x, pts[i].x);
        max_y = std::max(max_y, pts[i].y);
    }
    EXPECT_EQ(max_x, 110);
    EXPECT_EQ(max_y, 110);
    vtx_list_free(clipped, 1);

    // without culling the ring is taken whole
    ctx->cull = 0;
    EXPECT_EQ(draw_ring_visible(away, 10, nullptr, &count, pts, 64, ctx), 7);
    EXPECT_EQ(count, 5);
    // a ring of one pixel is too small to show
    ListHead* dot = oxt_list({{{20, 20, 1}}, {{21, 20, 1}}, {{21, 21, 1}}, {{20, 20, 1}}});
    EXPECT_EQ(draw_ring_visible(dot, 0, nullptr, &count, pts, 64, ctx), 8);
    EXPECT_EQ(count, 0);
}

TEST_F(OxtView, ComponentPointIsPlacedByTheComponentAndTheContext)
{
    draw_test::Canvas canvas(10, 10);
    draw_test::Ctx c(canvas);
    Component comp{};
    comp.x = 1000;
    comp.y = 2000;
    comp.rotation = 90.0;
    const DbPoint pin{10, 5};
    DbPoint at = draw_component_point(&comp, &pin, &c.ctx);
    EXPECT_EQ(at.x, 995);
    EXPECT_EQ(at.y, 2010);
    // the context placement moves the placed point on
    c.xform.placement_on = 1;
    c.xform.place_dx = 100;
    c.xform.place_dy = -50;
    at = draw_component_point(&comp, &pin, &c.ctx);
    EXPECT_EQ(at.x, 1095);
    EXPECT_EQ(at.y, 1960);
    at = draw_component_point(nullptr, &pin, &c.ctx);
    EXPECT_EQ(at.x, 110);
    EXPECT_EQ(at.y, -45);
}

TEST_F(OxtView, LineRubberBandDrawnTwiceByExclusiveOrLeavesTheWindow)
{
    state->session->cursor_x = 150000;
    state->session->cursor_y = 250000;
    ListHead* v = oxt_list({{{50000, 150000, 0x80}}, {{250000, 150000, 0x80}}, {{350000, 150000, 0}}});
    Item line = oxt_item(kItemLine, v);
    const auto blank = shot();
    oxt_in_mode(8, [&](DrawCtx* ctx, FlashImage* table) { draw_line_rubber(state, &line, ctx, table); });
    const auto once = shot();
    // through the drag point: (50, 150) to (150, 50) to (250, 150); the
    // unmarked last segment is left out
    EXPECT_GT(draw_test::shots_differ(blank, once), 150);
    EXPECT_NE(px(100, 100), kOxtWhite);
    EXPECT_EQ(px(150, 150), kOxtWhite);
    EXPECT_EQ(px(300, 150), kOxtWhite);
    oxt_in_mode(8, [&](DrawCtx* ctx, FlashImage* table) { draw_line_rubber(state, &line, ctx, table); });
    EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
}

TEST_F(OxtView, RubberBandOfUnmarkedOrNonLineItemsDrawsNothing)
{
    const auto blank = shot();
    ListHead* v = oxt_list({{{50000, 150000, 0x80}}, {{250000, 150000, 0}}, {{350000, 150000, 0x80}}});
    Item line = oxt_item(kItemLine, v);
    Item poly_as_line = oxt_item(kItemPoly, v);
    oxt_in_mode(0, [&](DrawCtx* ctx, FlashImage* table) {
        draw_line_rubber(state, &line, ctx, table);
        draw_line_rubber(state, &poly_as_line, ctx, table);
        draw_line_rubber(state, nullptr, ctx, table);
    });
    EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
}

TEST_F(OxtView, PolygonRubberBandInsertsTheDragPointAndToggles)
{
    state->session->cursor_x = 150000;
    state->session->cursor_y = 280000;
    // square (100, 200)-(200, 100) on the screen; the top edge's ends marked
    ListHead* v = oxt_list({{{100000, 100000, 0}},
                            {{100000, 200000, 0x80}},
                            {{200000, 200000, 0x80}},
                            {{200000, 100000, 0}},
                            {{100000, 100000, 0}}});
    Item poly = oxt_item(kItemPoly, v);
    const auto blank = shot();
    oxt_in_mode(8, [&](DrawCtx* ctx, FlashImage* table) { draw_polygon_rubber(state, &poly, ctx, table); });
    // the top edge goes through the drag point at (150, 20) instead
    EXPECT_NE(px(125, 60), kOxtWhite);
    EXPECT_EQ(px(150, 100), kOxtWhite);
    EXPECT_NE(px(100, 150), kOxtWhite);
    EXPECT_NE(px(150, 200), kOxtWhite);
    oxt_in_mode(8, [&](DrawCtx* ctx, FlashImage* table) { draw_polygon_rubber(state, &poly, ctx, table); });
    EXPECT_EQ(draw_test::shots_differ(blank, shot()), 0);
}

TEST_F(OxtView, MarkedRunsOfALineHighlightOnlyTheRunsAndTheirNeighbours)
{
    // vertices at x = 50 .. 300 pixels on row 150; the first carries the
    // selection bit, the fourth the highlight mark
    ListHead* v = oxt_list({{{50000, 150000, 0x08}},
                            {{100000, 150000, 0}},
                            {{150000, 150000, 0}},
                            {{200000, 150000, 0x80}},
                            {{250000, 150000, 0}},
                            {{300000, 150000, 0}}});
    Item line = oxt_item(kItemLine, v);
    oxt_in_mode(0, [&](DrawCtx* ctx, FlashImage* table) { draw_line_marked_runs(state, &line, ctx, table); });
    const plat::COLORREF ink = clr_palette_color(5);
    EXPECT_EQ(px(75, 150), ink);
    EXPECT_EQ(px(125, 150), kOxtWhite);
    EXPECT_EQ(px(175, 150), ink);
    EXPECT_EQ(px(225, 150), ink);
    EXPECT_EQ(px(275, 150), kOxtWhite);
}

TEST_F(OxtView, MarkedRunsOfAPolygonWrapAroundTheRingAndReachItsVoids)
{
    // boundary (100, 200)-(200, 100) on the screen: left, top, right, bottom
    // edges; the first and the fourth vertex marked, so the run wraps
    ListHead* outer = oxt_list({{{100000, 100000, 0x80}},
                                {{100000, 200000, 0}},
                                {{200000, 200000, 0}},
                                {{200000, 100000, 0x80}},
                                {{100000, 100000, 0x80}}});
    // a void with one marked corner: its two edges at that corner
    ListHead* hole = oxt_list({{{250000, 100000, 0}},
                               {{250000, 200000, 0x08}},
                               {{350000, 200000, 0}},
                               {{350000, 100000, 0}},
                               {{250000, 100000, 0}}});
    Item poly = oxt_item(kItemPoly, outer);
    Item void_item = oxt_item(kItemPoly, hole);
    ListHead voids{};
    voids.first = &void_item;
    voids.last = &void_item;
    voids.count = 1;
    poly.u.poly.voids = &voids;
    oxt_in_mode(0, [&](DrawCtx* ctx, FlashImage* table) { draw_polygon_marked_runs(state, &poly, ctx, table); });
    const plat::COLORREF ink = clr_palette_color(5);
    EXPECT_EQ(px(100, 150), ink);        // left
    EXPECT_EQ(px(150, 200), ink);        // bottom
    EXPECT_EQ(px(200, 150), ink);        // right
    EXPECT_EQ(px(150, 100), kOxtWhite);  // top: both its ends unmarked
    EXPECT_EQ(px(250, 125), ink);        // void: left and top edges
    EXPECT_EQ(px(300, 100), ink);
    EXPECT_EQ(px(350, 150), kOxtWhite);  // void: right and bottom edges
    EXPECT_EQ(px(300, 200), kOxtWhite);
}

TEST_F(OxtView, ApertureHighlightFillsASimpleShapeInTheForegroundColour)
{
    state->window->contrast = 0x00FF00;
    Aperture* r = apt_test::round(40000);
    Aperture* q = apt_test::square(30000, 45.0);
    const auto blank = shot();
    EXPECT_EQ(draw_aperture_highlight(state, 200000, 150000, r, &layer), 1);
    EXPECT_EQ(px(200, 150), 0x00FF00u);
    EXPECT_EQ(px(215, 150), 0x00FF00u);
    EXPECT_EQ(px(200, 135), 0x00FF00u);
    EXPECT_EQ(px(225, 150), kOxtWhite);
    EXPECT_EQ(draw_aperture_highlight(state, 200000, 150000, nullptr, &layer), 0);
    // a turned square is drawn from its outline items, filled
    clear();
    EXPECT_EQ(draw_aperture_highlight(state, 100000, 150000, q, &layer), 1);
    EXPECT_NE(px(100, 150), kOxtWhite);
    EXPECT_GT(draw_test::shots_differ(blank, shot()), 300);
    apt_delete(r);
    apt_delete(q);
}

}  // namespace

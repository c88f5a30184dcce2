// Discs, arcs, vertex lists clipped to the view, flash images and polygon
// fills drawn onto a memory canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "aperture_shape_util.h"
#include "display/draw/flash_image.h"
#include "display/draw/poly_fill.h"
#include "display_draw_util.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// A canvas whose world y grows upward: one unit per pixel, world (0, 0) at
// the canvas's bottom left.
struct DshapeView {
    draw_test::Canvas cv;
    draw_test::Ctx dc;
    explicit DshapeView(int w, int h, int fill_mode = 1) : cv(w, h), dc(cv, fill_mode)
    {
        dc.xform.flip_y = 1;
        dc.xform.device_cx = 0;
        dc.xform.device_cy = h;
        dc.ctx.view_box[0] = 0;
        dc.ctx.view_box[1] = h;
        dc.ctx.view_box[2] = w;
        dc.ctx.view_box[3] = 0;
        dc.ctx.chord_tol = 1;
        dc.ctx.max_image_w = w / 4;
        dc.ctx.max_image_h = h / 4;
        dc.ctx.mask_rop = 0x00E20746;
        dc.ctx.mem_dc = plat::CreateCompatibleDC(cv.dc);
        dc.ctx.flash_dc = plat::CreateCompatibleDC(cv.dc);
        dc.ctx.mask_w = w;
        dc.ctx.mask_h = h;
        dc.ctx.wide_coords = 1;
        dc.ctx.quad_fallback = 1;
        dc.step.words[0] = 1;
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_PEN));
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_BRUSH));
    }
    ~DshapeView()
    {
        draw_ctx_end(&dc.ctx);
        if (dc.ctx.mask_bitmap)
            plat::DeleteObject(dc.ctx.mask_bitmap);
    }
    // canvas pixel of a world point
    bool dark(int x, int y) const { return cv.at(x, cv.h - y) != 0xFFFFFF; }
};

ListHead* dshape_line(std::initializer_list<std::pair<int, int>> pts)
{
    ListHead* l = vtx_list_new_scratch();
    for (auto& p : pts)
        vtx_append_scratch(l, p.first, p.second, 1);
    return l;
}

}  // namespace

TEST(DrawShapes, QuarterArcRunsCounterClockwiseFromItsStart)
{
    // centre (50, 50), radius 30, from the right (80, 50) to the top (50, 80)
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        DshapeView v(100, 100);
        if (mirrored) {
            v.dc.xform.mirror_x = 1;
            v.dc.xform.device_cx = 100;
        }
        draw_arc_item(0, 50, 50, 30, 80, 50, 50, 80, &v.dc.ctx);
        // upper right quadrant of the world (upper left on the device when mirrored)
        const int on_x = 50 + int(std::lround(30 * std::cos(0.785398))), on_y = 50 + int(std::lround(30 * std::sin(0.785398)));
        const int dev_x = mirrored ? 100 - on_x : on_x;
        bool lit = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                lit = lit || v.cv.at(dev_x + dx, 100 - on_y + dy) != 0xFFFFFF;
        EXPECT_TRUE(lit) << mirrored;
        // the opposite quadrant, world (29, 29), stays empty
        const int opp_x = mirrored ? 100 - 29 : 29;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                EXPECT_EQ(v.cv.at(opp_x + dx, 71 + dy), 0xFFFFFFu) << mirrored;
    }
}

TEST(DrawShapes, ArcSideLiesOnTheDevicePointOfItsWorldSide)
{
    // Ten world units a pixel. The arc's left side (203, 500) lies on device
    // column 20 (20.3 rounded); its centre (67.7 -> 68) and radius (47.4 ->
    // 47) rounded apart would put it on column 21, a pixel off a line
    // that meets the arc there. Thin and wide pens alike.
    for (const int width : {0, 60}) {
        DshapeView v(140, 120);
        v.dc.xform.scale_x = v.dc.xform.scale_y = 0.1;
        v.dc.ctx.view_box[1] = 1200;
        v.dc.ctx.view_box[2] = 1400;
        // a half from the top (677, 974) counter-clockwise over the left
        // (203, 500) down to the bottom (677, 26)
        draw_arc_item(width, 677, 500, 474, 677, 974, 677, 26, &v.dc.ctx);
        const int row = 120 - 50;
        int left = -1;
        for (int x = 0; x < 140 && left < 0; ++x)
            if (v.cv.at(x, row) != 0xFFFFFF)
                left = x;
        // a wide pen of 6 pixels covers 3 columns left of the centre line
        EXPECT_EQ(left, width ? 17 : 20) << width;
    }
}

TEST(DrawShapes, ArcWithCoincidentEndsIsCircleOrDot)
{
    struct Case {
        const char* name;
        int sx, sy, ex, ey;
        bool circle;
    };
    const Case cases[] = {
        {"start equals end", 80, 50, 80, 50, true},
        {"end just before start", 80, 51, 80, 50, true},
        {"end just after start", 80, 50, 80, 51, false},
    };
    for (const Case& c : cases) {
        DshapeView v(100, 100);
        draw_arc_item(0, 50, 50, 30, c.sx, c.sy, c.ex, c.ey, &v.dc.ctx);
        // the far side of the circle
        EXPECT_EQ(v.dark(20, 50), c.circle) << c.name;
        EXPECT_LE(v.cv.count_not_white(), c.circle ? 1000 : 1) << c.name;
    }
}

TEST(DrawShapes, DiscWiderThanTheViewIsAPolygonWithinTheChordTolerance)
{
    DshapeView v(100, 100);
    // a view 50 units wide: the disc of 80 becomes a polygon
    v.dc.ctx.view_box[2] = 50;
    v.dc.ctx.cull = 0;
    v.dc.ctx.chord_tol = 2;
    draw_disc(50, 50, 80, &v.dc.ctx);
    int wrong = 0;
    for (int y = 1; y <= 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const double d = std::hypot(x - 50.0, y - 50.0);
            if (d < 40 - 2 - 1.5 && !v.dark(x, y))
                ++wrong;
            if (d > 40 + 1.5 && v.dark(x, y))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(v.cv.count_not_white(), 4000);
}

TEST(DrawShapes, FarLineIsClippedToTheViewKeepingItsDirection)
{
    DshapeView v(100, 100);
    // a far line of slope 1/2 crosses the view from (0, 25) to (100, 75)
    ListHead* l = dshape_line({{-700000000, -349999975}, {700000000, 350000025}});
    DrawRuns runs;
    ASSERT_EQ(draw_vertices_clipped(l, 0, &runs, &v.dc.ctx), 7);
    ASSERT_EQ(runs.counts.size(), 1u);
    ASSERT_EQ(runs.counts[0], 2);
    const plat::POINT* p = v.dc.cache.points;
    EXPECT_EQ(p[0].x, 0);
    EXPECT_NEAR(p[0].y, 75, 1);
    EXPECT_EQ(p[1].x, 100);
    EXPECT_NEAR(p[1].y, 25, 1);
    vtx_list_free_scratch(l, 1);
    // leaving and entering makes two runs; wholly outside nothing
    ListHead* u = dshape_line({{10, 10}, {10, 500}, {90, 500}, {90, 10}});
    ASSERT_EQ(draw_vertices_clipped(u, 0, &runs, &v.dc.ctx), 7);
    EXPECT_EQ(runs.counts.size(), 2u);
    vtx_list_free_scratch(u, 1);
    ListHead* out = dshape_line({{200, 200}, {300, 300}});
    EXPECT_EQ(draw_vertices_clipped(out, 0, &runs, &v.dc.ctx), 8);
    vtx_list_free_scratch(out, 1);
}

TEST(DrawShapes, RoundSegmentOutlineHasItsEndCapsOutside)
{
    DshapeView v(100, 100, 2);
    plat::SelectObject(v.cv.dc, plat::GetStockObject(plat::HOLLOW_BRUSH));
    const plat::POINT a{30, 50}, b{70, 50};
    draw_round_seg_outline(&a, &b, 11, &v.dc.ctx);
    // the caps reach 5 pixels beyond either end, the inside stays empty
    EXPECT_NE(v.cv.at(75, 50), 0xFFFFFFu);
    EXPECT_NE(v.cv.at(25, 50), 0xFFFFFFu);
    EXPECT_EQ(v.cv.at(50, 50), 0xFFFFFFu);
    EXPECT_EQ(v.cv.at(50, 30), 0xFFFFFFu);
}

TEST(DrawShapes, ThinLineItemGoesIntoTheBatch)
{
    // 2 pixels wide or less: one batched polyline in every fill mode
    for (int fill = 0; fill < 3; ++fill) {
        DshapeView v(100, 100, fill);
        ListHead* l = dshape_line({{10, 10}, {90, 10}, {90, 90}});
        const DrawAttr a{nullptr, -1, 0, 1};
        draw_line_attr(nullptr, &a, l, &v.dc.ctx, nullptr, 0);
        if (fill != 2) {
            EXPECT_EQ(v.dc.cache.batch_n_lines, 1) << fill;
        }
        gdi_batch_flush(&v.dc.cache, v.cv.dc);
        EXPECT_TRUE(v.dark(50, 10)) << fill;
        EXPECT_TRUE(v.dark(90, 50)) << fill;
        vtx_list_free_scratch(l, 1);
    }
}

TEST(DrawShapes, WideSquareEndedLineCompletedInTheWorld)
{
    // fill mode 1 without round ends: the segment bodies, no round caps
    DshapeView v(100, 100, 1);
    ListHead* l = dshape_line({{20, 50}, {80, 50}});
    const DrawAttr a{nullptr, -1, 0, 10};
    draw_line_attr(nullptr, &a, l, &v.dc.ctx, nullptr, 0);
    gdi_batch_flush(&v.dc.cache, v.cv.dc);
    EXPECT_TRUE(v.dark(50, 54));
    EXPECT_TRUE(v.dark(50, 46));
    EXPECT_FALSE(v.dark(50, 57));
    EXPECT_FALSE(v.dark(16, 50));
    // round ends (bit 7): the caps reach beyond the ends
    DshapeView r(100, 100, 1);
    const DrawAttr ar{nullptr, -1, 0x80, 10};
    draw_line_attr(nullptr, &ar, l, &r.dc.ctx, nullptr, 0);
    gdi_batch_flush(&r.dc.cache, r.cv.dc);
    EXPECT_TRUE(r.dark(17, 50));
    vtx_list_free_scratch(l, 1);
}

TEST(DrawFlash, SubPixelRoundFlashIsOnePixel)
{
    DshapeView v(100, 100);
    v.dc.xform.scale_x = v.dc.xform.scale_y = 0.1;
    v.dc.ctx.flash_brush_colour = 0x0000FF;
    Aperture* a = apt_test::round(3);  // 0.3 pixels
    FlashImage e{};
    e.index = 0;
    e.aperture = a;
    flash_image_size(a, &e, &v.dc.xform, &v.dc.ctx);
    EXPECT_EQ(e.state, kFlashPixel);
    draw_flash_image(nullptr, 500, 500, &e, &v.dc.ctx);
    EXPECT_EQ(v.cv.count_not_white(), 1);
    EXPECT_EQ(v.cv.at(50, 50), 0x0000FFu);
    apt_delete(a);
}

TEST(DrawFlash, BitmapStampDiffersFromOutlineOnlyAtTheEdge)
{
    struct Case {
        const char* name;
        Aperture* (*make)();
    };
    const Case cases[] = {
        {"round 19", [] { return static_cast<Aperture*>(apt_test::round(19)); }},
        {"square 14", [] { return static_cast<Aperture*>(apt_test::square(14)); }},
        {"rectangle 16 x 7", [] { return static_cast<Aperture*>(apt_test::rect(16, 7)); }},
    };
    for (const Case& c : cases) {
        Aperture* a = c.make();
        {
        DshapeView stamped(120, 120), outlined(120, 120);
        for (DshapeView* v : {&stamped, &outlined}) {
            v->dc.ctx.flash_pen_colour = v->dc.ctx.flash_brush_colour = 0;
            v->dc.ctx.draw_pen_colour = v->dc.ctx.draw_brush_colour = 0;
        }
        FlashImage e{};
        e.aperture = a;
        flash_image_size(a, &e, &stamped.dc.xform, &stamped.dc.ctx);
        flash_image_decide(nullptr, &e, &stamped.dc.ctx);
        ASSERT_EQ(e.state, kFlashBitmap) << c.name;
        draw_flash_image(nullptr, 60, 60, &e, &stamped.dc.ctx);
        draw_aperture_outline(60, 60, a, &outlined.dc.ctx);
        gdi_batch_flush(&outlined.dc.cache, outlined.cv.dc);
        long differ = 0, far = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                if (stamped.cv.at(x, y) == outlined.cv.at(x, y))
                    continue;
                ++differ;
                // next to the edge: a neighbour differs in the outline drawing
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        edge = edge || outlined.cv.at(x + dx, y + dy) != outlined.cv.at(x, y);
                far += !edge;
            }
        EXPECT_EQ(far, 0) << c.name;
        EXPECT_GT(stamped.cv.count_not_white(), 40) << c.name;
        }
        apt_delete(a);
    }
}

TEST(DrawFlash, TableFindsTheTerminatorForAnUnknownIndex)
{
    DshapeView v(100, 100);
    FlashImage* t = flash_table_build(nullptr, &v.dc.ctx, 1);
    ASSERT_NE(t, nullptr);
    FlashImage* e = flash_image_find(t, 7);
    EXPECT_EQ(e->index, -1);
    EXPECT_EQ(e->state, kFlashPixel);
    EXPECT_EQ(draw_flash_at(nullptr, 7, 50, 50, &v.dc.ctx, t), 0);
    EXPECT_EQ(v.cv.count_not_white(), 0);
    flash_table_free(t);
}

namespace {

Item* dshape_poly(std::initializer_list<std::pair<int, int>> pts, int subtype = 0)
{
    auto* it = new Item{};
    it->kind = kItemPoly;
    it->width = 0;
    it->aperture = -1;
    it->u.poly.vertices = dshape_line(pts);
    it->u.poly.subtype = subtype;
    return it;
}

void dshape_poly_free(Item* p)
{
    if (p->u.poly.voids) {
        for (Item* v = static_cast<Item*>(p->u.poly.voids->first); v;) {
            Item* n = v->next;
            dshape_poly_free(v);
            v = n;
        }
        delete p->u.poly.voids;
    }
    vtx_list_free_scratch(p->u.poly.vertices, 1);
    delete p;
}

// a 180 x 180 square with a grid of 30 square voids of 10
Item* dshape_poly_30_voids()
{
    Item* p = dshape_poly({{10, 10}, {190, 10}, {190, 190}, {10, 190}, {10, 10}});
    p->u.poly.voids = new ListHead{};
    for (int i = 0; i < 30; ++i) {
        const int x = 20 + (i % 6) * 28, y = 20 + (i / 6) * 32;
        Item* v = dshape_poly({{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}});
        slist_append(p->u.poly.voids, v);
    }
    return p;
}

}  // namespace

TEST(DrawPolygon, ThirtyVoidsStayTransparentThroughTheMask)
{
    for (int mask = 0; mask < 2; ++mask) {
        DshapeView v(200, 200);
        // a blue screen under the polygon
        plat::RECT all{0, 0, 200, 200};
        plat::HBRUSH blue = plat::CreateSolidBrush(0xFF0000);
        plat::FillRect(v.cv.dc, &all, blue);
        plat::DeleteObject(blue);
        plat::HBRUSH red = plat::CreateSolidBrush(0x0000FF);
        plat::SelectObject(v.cv.dc, red);
        v.dc.ctx.mask_fill = mask;
        Item* p = dshape_poly_30_voids();
        draw_polygon_view(nullptr, p, &v.dc.ctx, nullptr);
        if (mask) {
            EXPECT_NE(v.dc.ctx.mask_bitmap, nullptr);
        }
        for (int i = 0; i < 30; ++i) {
            const int x = 25 + (i % 6) * 28, y = 25 + (i / 6) * 32;
            EXPECT_EQ(v.cv.at(x, 200 - y), 0xFF0000u) << i;
        }
        EXPECT_EQ(v.cv.at(15, 185), 0x0000FFu);
        EXPECT_EQ(v.cv.at(100, 12), 0x0000FFu);
        EXPECT_EQ(v.cv.at(5, 5), 0xFF0000u);
        plat::SelectObject(v.cv.dc, plat::GetStockObject(plat::BLACK_BRUSH));
        plat::DeleteObject(red);
        dshape_poly_free(p);
    }
}

TEST(DrawPolygon, TinyRingAndOutlineModes)
{
    // a boundary that lands on one pixel is not drawn
    DshapeView v(100, 100);
    Item* tiny = dshape_poly({{50, 50}, {50, 50}, {50, 50}, {50, 50}});
    draw_polygon_view(nullptr, tiny, &v.dc.ctx, nullptr);
    gdi_batch_flush(&v.dc.cache, v.cv.dc);
    EXPECT_EQ(v.cv.count_not_white(), 0);
    dshape_poly_free(tiny);
    // fill mode 0: the outline only
    DshapeView o(100, 100, 0);
    Item* sq = dshape_poly({{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}});
    draw_polygon_view(nullptr, sq, &o.dc.ctx, nullptr);
    gdi_batch_flush(&o.dc.cache, o.cv.dc);
    EXPECT_TRUE(o.dark(20, 50));
    EXPECT_FALSE(o.dark(50, 50));
    dshape_poly_free(sq);
}

TEST(DrawPolygon, FillTypeOneShowsItsFillLinesOnly)
{
    DshapeView v(100, 100);
    Item* p = dshape_poly({{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}}, 1);
    p->u.poly.fill_lines = new ListHead{};
    auto* line = new Item{};
    line->kind = kItemLine;
    line->aperture = -1;
    line->width = 0;
    line->u.line.vertices = dshape_line({{25, 50}, {75, 50}});
    slist_append(p->u.poly.fill_lines, line);
    draw_polygon_view(nullptr, p, &v.dc.ctx, nullptr);
    gdi_batch_flush(&v.dc.cache, v.cv.dc);
    EXPECT_TRUE(v.dark(50, 50));
    EXPECT_FALSE(v.dark(20, 30));
    EXPECT_FALSE(v.dark(50, 30));
    vtx_list_free_scratch(line->u.line.vertices, 1);
    delete line;
    delete p->u.poly.fill_lines;
    dshape_poly_free(p);
}

TEST(DrawItems, RectangularToolAtFortyFiveDegreesSweepsAHexagon)
{
    // a 10 x 2 tool (scaled: 40 x 8 pixels) along 45 degrees covers the
    // corners of its swept band, which a round stroke of 40 would not
    DshapeView v(200, 200);
    ListHead* l = dshape_line({{60, 60}, {140, 140}});
    draw_rect_tool_line(nullptr, l, 40, 8, &v.dc.ctx);
    // flat below the start where a round end would bulge down to y = 40
    EXPECT_FALSE(v.dark(60, 45));
    EXPECT_TRUE(v.dark(60, 58));
    // beside the middle: inside the hexagon, and just outside it where a
    // round stroke of 40 would still reach
    EXPECT_TRUE(v.dark(108, 92));
    EXPECT_FALSE(v.dark(113, 87));
    vtx_list_free_scratch(l, 1);
}

TEST(DrawFlash, FlashOutsideTheGrownViewIsSkippedUndecided)
{
    DshapeView v(100, 100);
    Aperture* a = apt_test::round(10);
    FlashImage e{};
    e.aperture = a;
    flash_image_size(a, &e, &v.dc.xform, &v.dc.ctx);
    // the cull box reaches half the flash (5) beyond the view
    draw_flash_culled(nullptr, 106, 50, &e, &v.dc.ctx);
    draw_flash_culled(nullptr, 50, -6, &e, &v.dc.ctx);
    EXPECT_EQ(e.state, kFlashUndecided);
    EXPECT_EQ(v.cv.count_not_white(), 0);
    draw_flash_culled(nullptr, 104, 50, &e, &v.dc.ctx);
    EXPECT_NE(e.state, kFlashUndecided);
    EXPECT_GT(v.cv.count_not_white(), 0);
    apt_delete(a);
}

TEST(DrawShapes, ZeroSizesEmptyListsAndFarPointsDrawSafely)
{
    // every primitive with empty input, zero sizes and the largest
    // coordinates the model accepts, under the sanitizers
    const std::int32_t far = 715000000;
    for (int wide = 0; wide < 2; ++wide) {
        DshapeView v(100, 100);
        dev_limits_set(wide);
        v.dc.ctx.wide_coords = wide;
        ListHead empty{};
        const DrawAttr thin{nullptr, -1, 0x80, 0};
        const DrawAttr thick{nullptr, -1, 0x80, far};
        draw_line_attr(nullptr, &thin, &empty, &v.dc.ctx, nullptr, 0);
        ListHead* l = dshape_line({{-far, -far}, {far, far}, {far, -far}});
        for (int fill = 0; fill < 3; ++fill) {
            v.dc.ctx.fill_mode = fill;
            draw_line_attr(nullptr, &thin, l, &v.dc.ctx, nullptr, 1);
            draw_line_attr(nullptr, &thick, l, &v.dc.ctx, nullptr, 0);
            draw_arc_item(far, 0, 0, far, far, 0, -far, 0, &v.dc.ctx);
            draw_arc_item(0, 50, 50, 0, 50, 50, 50, 50, &v.dc.ctx);
            draw_disc(-far, far, far, &v.dc.ctx);
            draw_disc(50, 50, 0, &v.dc.ctx);
            draw_pin_marker_culled(far, far, &v.dc.ctx);
            draw_box_world(-far, -far, far, far, &v.dc.ctx);
        }
        Aperture* zero = apt_test::round(0);
        FlashImage e{};
        e.aperture = zero;
        flash_image_size(zero, &e, &v.dc.xform, &v.dc.ctx);
        draw_flash_image(nullptr, 50, 50, &e, &v.dc.ctx);
        draw_flash_image(nullptr, far, -far, &e, &v.dc.ctx);
        apt_delete(zero);
        Item* p = dshape_poly({{-far, -far}, {far, -far}, {far, far}, {-far, far}, {-far, -far}});
        v.dc.ctx.fill_mode = 1;
        draw_polygon_view(nullptr, p, &v.dc.ctx, nullptr);
        dshape_poly_free(p);
        gdi_batch_flush(&v.dc.cache, v.cv.dc);
        vtx_list_free_scratch(l, 1);
        EXPECT_GT(v.cv.count_not_white(), 0) << wide;
    }
}

namespace {

// The polygon drawn into a fresh canvas of 1,000 units per pixel, with the
// view box given (culling on) or with no clipping at all (box null).
std::vector<bool> dshape_fill_pixels(Item* p, const std::int32_t* box, int w, int h)
{
    DshapeView v(w, h);
    v.dc.xform.scale_x = v.dc.xform.scale_y = 0.001;
    if (box) {
        for (int i = 0; i < 4; ++i)
            v.dc.ctx.view_box[i] = box[i] * 1000;
    } else {
        v.dc.ctx.cull = 0;
    }
    draw_polygon_view(nullptr, p, &v.dc.ctx, nullptr);
    gdi_batch_flush(&v.dc.cache, v.cv.dc);
    std::vector<bool> dark(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dark[std::size_t(y) * std::size_t(w) + std::size_t(x)] = v.cv.at(x, y) != 0xFFFFFF;
    return dark;
}

// the ring in thousands of units, counter-clockwise as given or reversed
Item* dshape_poly_k(std::vector<std::pair<int, int>> pts, bool clockwise = false)
{
    if (clockwise)
        std::reverse(pts.begin(), pts.end());
    auto* it = new Item{};
    it->kind = kItemPoly;
    it->aperture = -1;
    it->u.poly.vertices = vtx_list_new_scratch();
    for (auto& pt : pts)
        vtx_append_scratch(it->u.poly.vertices, pt.first * 1000, pt.second * 1000, 1);
    return it;
}

}  // namespace

// A polygon with voids that the view cuts on every side fills the pixels
// that the same polygon drawn whole fills within the view. Where the view
// cuts an edge, the cut point lands on a whole pixel, which may move the
// edge's pixels by one: a differing pixel must lie next to an edge of the
// whole picture, never inside an area.
TEST(DrawPolygon, ClippedByTheViewFillsWhatTheWholePolygonFillsThere)
{
    const int w = 300, h = 300;
    for (const bool cw : {false, true}) {
    // an outline round the view with corners cut across it and a notch
    // reaching in from the top, voids inside, across an edge and a corner
    Item* notched = dshape_poly_k({{20, 60}, {60, 20}, {240, 20}, {280, 60}, {280, 240}, {240, 280}, {160, 280},
                                   {150, 200}, {140, 280}, {60, 280}, {20, 240}, {20, 60}}, cw);
    notched->u.poly.voids = new ListHead{};
    for (auto v : std::vector<std::vector<std::pair<int, int>>>{
             {{120, 120}, {160, 110}, {170, 150}, {130, 160}, {120, 120}},
             {{40, 130}, {90, 130}, {90, 170}, {40, 170}, {40, 130}},
             {{215, 215}, {260, 215}, {260, 260}, {215, 260}, {215, 215}}})
        slist_append(notched->u.poly.voids, dshape_poly_k(v, !cw));
    // a plane with rounded corners (many short edges round each corner) and
    // a void with rounded corners
    // (the plane's ring left open: the fill closes it)
    auto rounded = [](int x0, int y0, int x1, int y1, int r, bool closed) {
        std::vector<std::pair<int, int>> pts;
        const double kPi = 3.14159265358979;
        const int cx[4] = {x1 - r, x0 + r, x0 + r, x1 - r}, cy[4] = {y1 - r, y1 - r, y0 + r, y0 + r};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k <= 12; ++k) {
                const double a = (c * 90 + k * 7.5) * kPi / 180;
                pts.push_back({int(std::lround(cx[c] + r * std::cos(a))), int(std::lround(cy[c] + r * std::sin(a)))});
            }
        if (closed)
            pts.push_back(pts.front());
        return pts;
    };
    Item* plane = dshape_poly_k(rounded(15, 15, 285, 285, 60, false), cw);
    plane->u.poly.voids = new ListHead{};
    slist_append(plane->u.poly.voids, dshape_poly_k(rounded(100, 60, 200, 140, 25, true), !cw));
    auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(w) + std::size_t(x); };
    struct View {
        std::int32_t box[4];  // min x, max y, max x, min y
    };
    // cut on every side, round corners, wholly inside the outline, in a void's corner
    const View views[] = {{{70, 230, 230, 70}}, {{30, 270, 270, 30}}, {{50, 250, 100, 150}}, {{200, 290, 290, 200}},
                          {{10, 120, 140, 10}}, {{120, 240, 250, 100}}, {{95, 195, 200, 175}}, {{5, 295, 60, 240}},
                          {{22, 60, 80, 2}}, {{180, 120, 220, 50}}, {{40, 260, 260, 40}}};
    for (Item* p : {notched, plane}) {
        const std::vector<bool> whole = dshape_fill_pixels(p, nullptr, w, h);
        auto near_edge = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (whole[at(x + dx, y + dy)] != whole[at(x, y)])
                        return true;
            return false;
        };
        for (const View& view : views) {
            const std::vector<bool> clipped = dshape_fill_pixels(p, view.box, w, h);
            long far = 0;
            // the view's pixels: world x in [min, max), world y in (min, max]
            for (int y = h - view.box[1]; y < h - view.box[3]; ++y)
                for (int x = view.box[0]; x < view.box[2]; ++x)
                    far += whole[at(x, y)] != clipped[at(x, y)] && !near_edge(x, y);
            EXPECT_EQ(far, 0) << (cw ? "clockwise " : "") << (p == plane ? "plane " : "notched ") << view.box[0] << "," << view.box[1] << ","
                              << view.box[2] << "," << view.box[3];
        }
        dshape_poly_free(p);
    }
    }
}

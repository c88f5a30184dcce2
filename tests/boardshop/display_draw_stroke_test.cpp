// The view transform's far points and pixel lengths, the pen cache and
// polyline batch, the contrast colour and the thick device segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "display_draw_util.h"
#include "edit/edit.h"
#include "model/model.h"
#include "model/records.h"
#include "frame/frame.h"

namespace {

// World (0, 0) lands on device (400, 300) and world y grows upward. Members not set here stay
// zero, so a test switches on only the mirror, rotation or placement it looks at.
ViewXform dstroke_xform(double scale)
{
    ViewXform t{};
    t.scale_x = t.scale_y = scale;
    t.device_cx = 400;
    t.device_cy = 300;
    t.flip_y = 1;
    return t;
}

}  // namespace

TEST(DrawXform, FarPointLandsOnLimitSquareTowardIt)
{
    // ex and ey follow from scaling the whole device point until its larger coordinate meets the
    // limit, cutting fractions toward zero. In the first case the offset (700000, -350000) from
    // the centre gives (700400, -349700), and 349700 * 32767 / 700400 is 16360. In the fourth the
    // x offset is clamped to 2147483647, adding 400 passes the limit, and pulling the point back
    // turns y 300 into 299.99, cut to 299.
    struct Case {
        int wide;
        double scale;
        std::int32_t x, y;
        std::int32_t ex, ey;
    };
    // 16-bit limits: the point is pulled along the line to the device
    // origin; wide limits: the 64-bit sum of centre and clamped offset must
    // not wrap to the other side.
    const Case cases[] = {
        {0, 0.001, 700000000, 350000000, 32767, -16360},
        {0, 0.001, -700000000, 0, -32767, 14},
        {0, 0.001, 0, -700000000, 18, 32767},
        {1, 10.0, 700000000, 0, 2147483647, 299},
        {1, 10.0, -700000000, -700000000, -2147482947, 2147483647},
        {1, 10.0, 715000000, -715000000, 2147483647, 2147483547},
    };
    for (const Case& c : cases) {
        dev_limits_set(c.wide);
        ViewXform t = dstroke_xform(c.scale);
        std::int32_t x = 0, y = 0;
        draw_xform_point(c.x, c.y, &x, &y, &t);
        EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
        EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
    }
    // The limits belong to the process and not to the transform, so the 16-bit ones are put back
    // for whatever runs next. EXPECT does not leave the function, so this line is reached after a
    // mismatch too.
    dev_limits_set(0);
}

TEST(DrawXform, MirrorAndRotationMoveTheRightWay)
{
    dev_limits_set(1);
    ViewXform t = dstroke_xform(1.0);
    // At scale 1 the mirror takes world x 10 to 400 - 10. It is cleared before the turn so that
    // each is judged alone: a counter-clockwise quarter takes (0, 10) to (-10, 0), device (390,
    // 300), where a clockwise one would give 410.
    std::int32_t x = 0, y = 0;
    t.mirror_x = 1;
    draw_xform_point(10, 0, &x, &y, &t);
    EXPECT_EQ(x, 390);
    t.mirror_x = 0;
    t.rotation = 90;
    draw_xform_point(0, 10, &x, &y, &t);
    EXPECT_EQ(x, 390);
    EXPECT_EQ(y, 300);
    dev_limits_set(0);
}

// A rotation outside [0, 360) turns as the same rotation within it does.
TEST(DrawXform, RotationsBeyondOneTurnTurnAsTheirRemainder)
{
    dev_limits_set(1);
    struct Case {
        int rotation, same_as;
    };
    // The C++ remainder keeps the sign, -270 % 360 being -270, so negative angles need a further
    // step to reach 90.
    const Case cases[] = {{360, 0}, {-360, 0}, {720, 0}, {450, 90}, {-270, 90},
                          {540, 180}, {-180, 180}, {-90, 270}, {630, 270}};
    for (const Case& c : cases) {
        ViewXform turned = dstroke_xform(1.0), plain = dstroke_xform(1.0);
        turned.rotation = c.rotation;
        plain.rotation = c.same_as;
        std::int32_t x = 0, y = 0, ex = 0, ey = 0;
        // The four quarter turns of (37, 11) are four different points, so a wrong quarter cannot
        // match by chance. Both sides come from the same function: this shows agreement only,
        // while the direction of the turn is checked by the test before.
        draw_xform_point(37, 11, &x, &y, &turned);
        draw_xform_point(37, 11, &ex, &ey, &plain);
        EXPECT_EQ(x, ex) << c.rotation;
        EXPECT_EQ(y, ey) << c.rotation;
    }
    dev_limits_set(0);
}

TEST(DrawXform, PixelLengths)
{
    dev_limits_set(0);
    struct Case {
        std::int32_t value;
        double scale;
        std::int32_t width, radius;
    };
    // Both lengths round to the nearest pixel, halves upward in size, but a width of 2.0 or 2.2
    // pixels becomes 3 where the radius stays 2. A width of 1.6 still gives 2. Negative lengths
    // mirror the positive ones, and 700000000 stops at the 16-bit limit.
    const Case cases[] = {
        {22, 0.1, 3, 2}, {26, 0.1, 3, 3}, {16, 0.1, 2, 2}, {20, 0.1, 3, 2},
        {25, 0.1, 3, 3}, {14, 0.1, 1, 1}, {-26, 0.1, -3, -3}, {700000000, 1.0, 32767, 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xform_scale_width(c.value, c.scale), c.width) << c.value;
        EXPECT_EQ(xform_scale_clamp(c.value, c.scale), c.radius) << c.value;
    }
    // The sum saturates at the same distance on both sides, -32767 and not -32768. With wide
    // limits 2147483000 + 1000 no longer fits 32 bits, so the clamp has to act before a 32-bit sum
    // could wrap.
    EXPECT_EQ(dev_add_clamp(32000, 1000), 32767);
    EXPECT_EQ(dev_add_clamp(-32000, -1000), -32767);
    dev_limits_set(1);
    EXPECT_EQ(dev_add_clamp(2147483000, 1000), 2147483647);
    dev_limits_set(0);
}

TEST(DrawXform, ViewBoxSquaredWhenTurned)
{
    // The order is min x, max y, max x, min y. Angle 0 leaves the box alone, so the second call
    // starts from the same 400 x 100. Turned, the shorter side grows to the longer about its
    // middle: y 50 - 200 is -150 and 50 + 200 is 250.
    std::int32_t box[4] = {0, 100, 400, 0};
    view_box_square(box, 0);
    EXPECT_EQ(box[2], 400);
    view_box_square(box, 90);
    EXPECT_EQ(box[0], 0);
    EXPECT_EQ(box[2], 400);
    EXPECT_EQ(box[3], -150);
    EXPECT_EQ(box[1], 250);
}

TEST(DrawStroke, PixelSplit)
{
    // Indexed by the width, so entry 0 is only a filler. The two parts and the centre pixel add up
    // to the width, as 2 + 1 + 1 for 4, except that width 2 splits into 1 and 1 and so covers
    // three pixels.
    const int expect[][2] = {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 1}, {2, 2}, {3, 2}};
    for (int w = 1; w <= 6; ++w) {
        // Starting from -1, which no split yields, shows that both results are written.
        int h = -1, o = -1;
        draw_px_split(w, &h, &o);
        EXPECT_EQ(h, expect[w][0]) << w;
        EXPECT_EQ(o, expect[w][1]) << w;
    }
}

TEST(DrawStroke, ThickDeviceSegmentCoversTheSplitRows)
{
    // An even width cannot be centred, and the larger part changes side with the direction: 4
    // pixels cover rows 20 - 1 to 20 + 2 along a horizontal segment, but columns 20 - 2 to 20 + 1
    // along a vertical one.
    struct Case {
        int w;
        bool vertical;
        int lo, hi;  // covered rows (columns) about 20
    };
    const Case cases[] = {{2, false, 19, 21}, {4, false, 19, 22}, {4, true, 18, 21}, {5, false, 18, 22}};
    for (const Case& c : cases) {
        draw_test::Canvas cv(40, 40);
        draw_test::Ctx dc(cv);
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_PEN));
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_BRUSH));
        plat::POINT a = c.vertical ? plat::POINT{20, 5} : plat::POINT{5, 20};
        plat::POINT b = c.vertical ? plat::POINT{20, 30} : plat::POINT{30, 20};
        draw_seg_px(&a, &b, c.w, 1, &dc.ctx);
        // The scan crosses the stroke at 15, well between its ends at 5 and 30, so the shape of
        // the ends has no say.
        for (int i = 10; i <= 30; ++i) {
            bool want = i >= c.lo && i <= c.hi;
            plat::COLORREF px = c.vertical ? cv.at(i, 15) : cv.at(15, i);
            EXPECT_EQ(px == 0, want) << "w " << c.w << " at " << i;
        }
        EXPECT_EQ(dc.ctx.drawn, 1);
    }
}

TEST(DrawStroke, TwentyFirstPolylineFlushesTheBatch)
{
    draw_test::Canvas cv(60, 60);
    draw_test::Ctx dc(cv);
    plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_PEN));
    for (int i = 0; i < 20; ++i) {
        // The array dies with each pass while the line is drawn only at a later flush, so the
        // batch has to keep its own copy of the points. The rows are 2, 4 and so on to 40.
        plat::POINT line[2] = {{2, 2 + 2 * i}, {50, 2 + 2 * i}};
        gdi_batch_add(&dc.cache, cv.dc, line, 2);
    }
    EXPECT_EQ(dc.cache.batch_n_lines, 20);
    EXPECT_EQ(cv.count_not_white(), 0);
    plat::POINT last[2] = {{2, 55}, {50, 55}};
    gdi_batch_add(&dc.cache, cv.dc, last, 2);
    // The full batch is drawn first and the new line then stored alone, which is why rows 2 and 40
    // are black while row 55 stays white until the explicit flush.
    EXPECT_EQ(dc.cache.batch_n_lines, 1);
    EXPECT_EQ(cv.at(20, 2), 0u);
    EXPECT_EQ(cv.at(20, 40), 0u);
    EXPECT_EQ(cv.at(20, 55), 0xFFFFFFu);
    gdi_batch_flush(&dc.cache, cv.dc);
    EXPECT_EQ(cv.at(20, 55), 0u);
}

TEST(DrawStroke, ThinStrokesGoToTheBatchInEveryFillMode)
{
    for (int mode : {0, 1, 2}) {
        draw_test::Canvas cv(40, 40);
        draw_test::Ctx dc(cv, mode);
        plat::POINT pts[3] = {{5, 5}, {30, 5}, {30, 30}};
        // The result 1 means that the stroke went to the batch and still needs a flush; a stroke
        // painted at once returns 0, as the 4-pixel one in SegmentBandsMatchReferenceImage does.
        EXPECT_EQ(draw_stroke_px(pts, 3, 2, 1, 0, &dc.ctx), 1);
        EXPECT_EQ(dc.cache.batch_n_lines, 1) << mode;
    }
}

TEST(DrawColour, ContrastColours)
{
    draw_test::Canvas cv(4, 4);
    draw_test::Ctx dc(cv);
    struct Case {
        plat::COLORREF in, out;
    };
    // Four of the inputs give their weakest channel at full strength, as blue for (220, 150, 120).
    // (50, 200, 90), with green alone strong, gives red and blue together.
    const Case cases[] = {
        {plat::RGB(200, 150, 220), plat::RGB(0, 255, 0)},
        {plat::RGB(50, 200, 90), plat::RGB(255, 0, 255)},
        {plat::RGB(200, 220, 150), plat::RGB(0, 0, 255)},
        {plat::RGB(150, 200, 200), plat::RGB(255, 0, 0)},
        {plat::RGB(220, 150, 120), plat::RGB(0, 0, 255)},
        {plat::RGB(0, 0, 0), plat::RGB(0, 0, 0)},  // the background itself
    };
    auto app = std::make_unique<AppState>();
    WindowState win{};
    app->window = &win;
    for (const Case& c : cases) {
        dc.ctx.draw_pen_colour = c.in;
        EXPECT_EQ(draw_contrast_colour(app.get(), &dc.ctx), c.out) << std::hex << c.in;
    }
}

TEST(DrawColour, WidePenCacheKeepsFive)
{
    draw_test::Canvas cv(4, 4);
    draw_test::Ctx dc(cv);
    plat::HPEN first = gdi_wide_pen(&dc.cache, 3, 0xFF);
    EXPECT_EQ(gdi_wide_pen(&dc.cache, 3, 0xFF), first);
    // With width 3 already held, these five make six pens for five places.
    for (int w = 4; w <= 8; ++w)
        gdi_wide_pen(&dc.cache, w, 0xFF);
    EXPECT_EQ(dc.cache.wide_pen_count, 5);
    EXPECT_EQ(dc.cache.wide_pens->width, 8);
    // The head 8 is followed by 6, so the pen given up was 7, the latest before it, and not the
    // oldest.
    EXPECT_EQ(dc.cache.wide_pens->next->width, 6);
}

TEST(DrawColour, PaletteStackAndPens)
{
    // The palette is shared by the whole process, so the test sets a known start. It has 16
    // entries and reading wraps round: 16 gives entry 0 again.
    clr_palette_reset_default();
    EXPECT_EQ(clr_palette_color(0), 0x0000FFu);
    EXPECT_EQ(clr_palette_color(15), 0xC08080u);
    EXPECT_EQ(clr_palette_color(16), 0x0000FFu);
    // The changes below go to the pushed level and the pop brings the old entries back. Without a
    // successful push they would overwrite the defaults, hence ASSERT.
    ASSERT_EQ(clr_palette_push(), 1);
    clr_palette_set(3, 0x123456);
    clr_palette_set(16, 0x654321);
    EXPECT_EQ(clr_palette_color(3), 0x123456u);
    draw_test::Canvas cv(4, 4);
    draw_test::Ctx dc(cv);
    plat::LOGPEN lp{};
    plat::GetObject(gdi_palette_pen(&dc.cache, 3), int(sizeof lp), &lp);
    EXPECT_EQ(lp.lopnColor, 0x123456u);
    EXPECT_EQ(clr_palette_pop(), 1);
    EXPECT_EQ(clr_palette_color(3), 0x007F00u);
    // Nothing is left to pop, which is reported by 0.
    EXPECT_EQ(clr_palette_pop(), 0);
}

TEST(DrawStroke, SegmentBandsMatchReferenceImage)
{
    if (std::system("command -v compare >/dev/null 2>&1") != 0 || std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick missing";
    draw_test::Canvas cv(64, 48);
    draw_test::Ctx dc(cv, 2);
    plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_PEN));
    plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_BRUSH));
    // An L of 4-pixel segments drawn segment by segment (outline fill mode).
    plat::POINT pts[3] = {{8, 10}, {50, 10}, {50, 40}};
    // The result 0 says that the segments are already painted, so the canvas can be saved without
    // a flush.
    EXPECT_EQ(draw_stroke_px(pts, 3, 4, 3, 0, &dc.ctx), 0);
    char dir[] = "/tmp/dstrokeXXXXXX";
    // mkdtemp writes the final name over the X characters, so dir must be a writable array and not
    // a pointer to a literal.
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string got = std::string(dir) + "/got.png", ref = std::string(dir) + "/ref.png";
    ASSERT_TRUE(plat::SaveBitmapPNG(cv.bm, got.c_str()));
    // rows 9..12 along x 8..50; columns 48..51 along y 10..40
    std::string make = std::string(KORVEL_MAGICK) + " -size 64x48 xc:white +antialias -fill black -stroke none" +
                       " -draw 'rectangle 8,9 50,12' -draw 'rectangle 48,10 51,40' '" + ref + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The AE metric counts differing pixels, and compare prints it on its error stream, hence the
    // redirection. The reference is drawn without antialiasing, since a single grey edge pixel
    // would count as a difference.
    std::string ae = draw_test::run_capture("compare -metric AE '" + got + "' '" + ref + "' null: 2>&1");
    EXPECT_EQ(std::atof(ae.c_str()), 0.0) << ae;
    std::filesystem::remove_all(dir);
}

TEST(DrawStroke, EllipseBoxMadeSquare)
{
    struct Case {
        int l, t, r, b;
        int el, et, er, eb;
    };
    // The longer side gives way by pairs of pixels, one at each end. An odd difference is settled
    // by direction: 10 x 7 becomes 8 x 8 by growing one row at the top, while 6 x 9 becomes 6 x 6
    // by losing one more row at the bottom.
    const Case cases[] = {
        {0, 0, 10, 7, 1, -1, 9, 7},
        {0, 0, 10, 8, 1, 0, 9, 8},
        {0, 0, 6, 9, 0, 1, 6, 7},
        {0, 0, 5, 5, 0, 0, 5, 5},
    };
    for (const Case& c : cases) {
        int l = c.l, t = c.t, r = c.r, b = c.b;
        draw_square_fix(&l, &t, &r, &b);
        EXPECT_EQ(r - l, b - t) << c.r << "x" << c.b;
        EXPECT_EQ(l, c.el);
        EXPECT_EQ(t, c.et);
        EXPECT_EQ(r, c.er);
        EXPECT_EQ(b, c.eb);
    }
}

TEST(DrawStroke, ArcStep)
{
    // The step is in degrees, 2 * acos(1 - tolerance / radius): acos(0.99) is 8.1096, doubled
    // 16.2192. It falls to 0.01 when the tolerance is as large as the radius, and never below that
    // for huge radii, which bounds a full circle to 36000 steps.
    EXPECT_NEAR(draw_arc_step(100, 1), 16.2192, 1e-3);
    EXPECT_EQ(draw_arc_step(1, 1), 0.01);
    EXPECT_EQ(draw_arc_step(1e9, 1e-6), 0.01);
}

TEST(DrawStroke, DiagonalSquareApertureIsRootTwoWider)
{
    long lit[2] = {0, 0};
    for (int kind : {1, 2}) {
        draw_test::Canvas cv(140, 140);
        draw_test::Ctx dc(cv);
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_PEN));
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_BRUSH));
        DbPoint a{30, 30}, b{110, 110};
        draw_segment_world(&a, &b, 20, kind, &dc.ctx);
        lit[kind - 1] = cv.count_not_white();
    }
    ASSERT_GT(lit[0], 0);
    // At 45 degrees a square of side 20 sweeps a band 28.3 wide, against 20 for the round stroke.
    // The bodies alone give 1.414; with whole ends, about 3600 to 2577 pixels, it is 1.40. The
    // bounds leave room for both and for edge pixels.
    const double ratio = double(lit[1]) / double(lit[0]);
    EXPECT_GT(ratio, 1.35);
    EXPECT_LT(ratio, 1.48);
}

TEST(DrawStroke, PlacementTurnsAndMovesWorldPoints)
{
    ViewXform t{};
    t.placement_on = 1;
    t.place_ox = 100;
    t.place_oy = 100;
    t.place_dx = 5;
    t.place_dy = -5;
    t.place_angle = 90;
    // The turn about (100, 100) comes first and the shift after it: the offset (10, 0) becomes (0,
    // 10), giving (100, 110), then (105, 105). Shifting first would give another point.
    std::int32_t x = 110, y = 100;
    draw_place_point(&t, &x, &y);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 105);
    t.place_angle = 0;
    // Mirror 2 negates the x offset about the placement origin, 110 to 90, and leaves the shift
    // unmirrored: 90 + 5 is 95.
    t.place_mirror = 2;
    x = 110;
    y = 100;
    draw_place_point(&t, &x, &y);
    EXPECT_EQ(x, 95);
    EXPECT_EQ(y, 95);
    t.placement_on = 0;
    x = 1;
    draw_place_point(&t, &x, &y);
    EXPECT_EQ(x, 1);
}

TEST(DrawStroke, DeviceRectangleDegeneratesToLines)
{
    // Corners may come in any order. A side of 1 makes the shape a line, which leaves out its end
    // pixel: y 5 to 15 lights 10 pixels and x 20 to 5 lights 15.
    struct Case {
        int x1, y1, x2, y2;
        long lit;
    };
    // one column, one row, and a filled 5 x 4 rectangle with both corners in
    const Case cases[] = {{10, 5, 11, 15, 10}, {20, 8, 5, 9, 15}, {14, 12, 10, 9, 20}};
    for (const Case& c : cases) {
        draw_test::Canvas cv(30, 30);
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_PEN));
        plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_BRUSH));
        draw_dev_rect(c.x1, c.y1, c.x2, c.y2, cv.dc);
        EXPECT_EQ(cv.count_not_white(), c.lit) << c.x1 << "," << c.y1;
    }
}

TEST(DrawColour, LayerColoursSelectPaletteEntries)
{
    clr_palette_reset_default();
    draw_test::Canvas cv(10, 10);
    draw_test::Ctx dc(cv);
    LayerRec layer{};
    layer.flash_color = 4;
    layer.draw_color = 2;
    draw_use_flash_colour(nullptr, &layer, &dc.ctx);
    EXPECT_EQ(dc.ctx.flash_pen_colour, clr_palette_color(4));
    EXPECT_EQ(dc.ctx.flash_brush_colour, clr_palette_color(4));
    // The pen must be the cached handle itself, not another pen of the same colour.
    EXPECT_EQ(dc.cache.current_pen, dc.cache.palette_pens[4]);
    draw_use_draw_colour(nullptr, &layer, &dc.ctx);
    EXPECT_EQ(dc.ctx.draw_pen_colour, clr_palette_color(2));
    EXPECT_EQ(dc.cache.current_pen, dc.cache.palette_pens[2]);
    // the Cap editor takes the design's first layer's colours
    auto app = std::make_unique<AppState>();
    LayerRec first{};
    first.draw_color = 9;
    ListHead list{&first, &first, 1};
    app->current_list = &list;
    dc.ctx.cap_editor = 1;
    draw_use_draw_colour(app.get(), &layer, &dc.ctx);
    EXPECT_EQ(dc.ctx.draw_pen_colour, clr_palette_color(9));
    // With fixed colours both calls leave the context as it was. The flash colour is the telling
    // one: the first layer's flash_color is 0, so entry 4 survives only if nothing was selected,
    // while draw entry 9 would come out either way.
    dc.ctx.fixed_colours = 1;
    draw_use_draw_colour(app.get(), &layer, &dc.ctx);
    draw_use_flash_colour(app.get(), &layer, &dc.ctx);
    EXPECT_EQ(dc.ctx.draw_pen_colour, clr_palette_color(9));
    EXPECT_EQ(dc.ctx.flash_pen_colour, clr_palette_color(4));
}

TEST(DrawStroke, ArrowsFromSixPixelsAndStrokeCountsAShape)
{
    draw_test::Canvas cv(60, 60);
    draw_test::Ctx dc(cv);
    plat::POINT pts[3] = {{5, 5}, {45, 5}, {45, 45}};
    draw_arrows(pts, 3, 5, &dc.ctx);
    EXPECT_EQ(dc.cache.batch_n_lines, 0);
    draw_arrows(pts, 3, 6, &dc.ctx);
    // Each of the two segments adds one closed triangle of four points, back to its tip. The
    // points are read straight from the batch below, so a wrong count has to stop the test here.
    ASSERT_EQ(dc.cache.batch_n_lines, 2);
    // first arrow: tip (45, 5), back 3 pixels at x 42, one pixel to either side
    const plat::POINT* tri = dc.cache.batch_points;
    EXPECT_EQ(tri[0].x, 45);
    EXPECT_EQ(tri[1].x, 42);
    EXPECT_EQ(std::abs(tri[1].y - tri[2].y), 2);
    EXPECT_EQ(tri[3].x, 45);
    const int before = dc.ctx.poll_count;
    draw_stroke(nullptr, pts, 3, 1, 2, 0, &dc.ctx);
    // The count goes up once for the whole stroke, not once for each of its two segments.
    EXPECT_EQ(dc.ctx.poll_count, before + 1);
}

TEST(DrawStroke, EllipseCoversTheDiameterBox)
{
    draw_test::Canvas cv(40, 40);
    draw_test::Ctx dc(cv);
    plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_PEN));
    plat::SelectObject(cv.dc, plat::GetStockObject(plat::BLACK_BRUSH));
    draw_ellipse_box(20, 20, 11, &dc.ctx);
    // These starting values lie outside the canvas, so a row without black pixels fails both
    // checks.
    int lo = 40, hi = -1;
    for (int x = 0; x < 40; ++x)
        if (cv.at(x, 20) == 0) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    // A diameter of 11 about 20 reaches 5 pixels to either side with both end columns lit, 15 to
    // 25.
    EXPECT_EQ(lo, 15);
    EXPECT_EQ(hi, 25);
    EXPECT_EQ(cv.at(20, 15), 0u);
    EXPECT_EQ(cv.at(20, 14), 0xFFFFFFu);
    EXPECT_EQ(dc.ctx.drawn, 1);
}

// Single items, pads and references drawn into a bitmap: lines swept by
// round, square and rectangular apertures (upright and turned) in every
// direction class
// against the exact swept shape (the pixels well inside all set, those well
// outside all clear, the dark area within a pixel's rim of the exact one);
// one-vertex lines, polygons by subtype, aperture geometry polarity,
// reference lists, drill hits and pre-scanned polygons of a placed image.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/testdriver.h"
#include "poly/panel_records.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

#include "design_fixture.h"
#include "poly_test_util.h"

namespace {

constexpr std::int32_t kRdMil = 12700;
constexpr int kRdSquare = 20, kRdRect = 21, kRdRound = 23, kRdSquare30 = 24, kRdRect30 = 25, kRdRect105 = 26,
              kRdRect60 = 27;

// An aperture's footprint as the oracle sees it: a disc of radius r, or a
// convex polygon given by its half-planes n.x <= d (n unit length).
struct RdShape {
    bool round = false;
    double r = 0;
    std::vector<std::array<double, 3>> planes;  // nx, ny, d
};

RdShape rd_box(double hw, double hh, double degrees)
{
    RdShape s;
    const double a = degrees * M_PI / 180;
    const double c = std::cos(a), sn = std::sin(a);
    s.planes = {{c, sn, hw}, {-c, -sn, hw}, {-sn, c, hh}, {sn, -c, hh}};
    return s;
}

// true when q lies in the shape (grown by g, shrunk for negative g) swept
// from a to b
bool rd_in_sweep(const RdShape& s, double g, double ax, double ay, double bx, double by, double qx, double qy)
{
    const double vx = bx - ax, vy = by - ay;
    if (s.round) {
        const double l2 = vx * vx + vy * vy;
        const double t = l2 > 0 ? std::clamp(((qx - ax) * vx + (qy - ay) * vy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(qx - ax - t * vx, qy - ay - t * vy) <= s.r + g;
    }
    double lo = 0, hi = 1;
    for (const auto& p : s.planes) {
        // n.(q - a - t v) <= d + g
        const double k = p[0] * vx + p[1] * vy, rest = p[0] * (qx - ax) + p[1] * (qy - ay) - (p[2] + g);
        if (std::fabs(k) < 1e-12) {
            if (rest > 0)
                return false;
        } else if (k > 0) {
            lo = std::max(lo, rest / k);
        } else {
            hi = std::min(hi, rest / k);
        }
    }
    return lo <= hi;
}

double rd_sweep_rim(const RdShape& s, double vx, double vy)
{
    const double len = std::hypot(vx, vy);
    return s.round ? 2 * len + 2 * M_PI * s.r : 2 * len + 4 * (s.planes[0][2] + s.planes[2][2]);
}

class RasterDraw : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    ListHead* items = nullptr;
    RasterBitmap* b = nullptr;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        undo_set_recording(0);
        top = lyr_find(state->current_list, 0);
        state->settings->unit_system = 0;
        items = lst_new_counted();
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRdSquare, 2, 10 * kRdMil, 0, 0.0, nullptr, nullptr),
                  kRdSquare);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRdRect, 3, 16 * kRdMil, 6 * kRdMil, 0.0, nullptr,
                                            nullptr),
                  kRdRect);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRdRound, 1, 8 * kRdMil, 0, 0.0, nullptr, nullptr),
                  kRdRound);
        // turned squares and rectangles (degrees anticlockwise)
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRdSquare30, 2, 10 * kRdMil, 0, 30.0, nullptr, nullptr),
                  kRdSquare30);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRdRect30, 3, 16 * kRdMil, 6 * kRdMil, 30.0, nullptr,
                                            nullptr),
                  kRdRect30);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRdRect105, 3, 16 * kRdMil, 6 * kRdMil, 105.0, nullptr,
                                            nullptr),
                  kRdRect105);
        ASSERT_EQ(apt_table_set_from_params(state->apertures, kRdRect60, 3, 24 * kRdMil, 4 * kRdMil, 60.0, nullptr,
                                            nullptr),
                  kRdRect60);
    }
    void TearDown() override
    {
        rst_free_bitmap(&b);
        itm_list_free(items);
        EXPECT_EQ(plat::unexpected_report(), "");
        apt_table_reset(state->apertures);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    // a cleared bitmap of 1-mil pixels centred on the origin
    void bitmap(std::int32_t mils)
    {
        rst_free_bitmap(&b);
        ASSERT_EQ(rst_bitmap_create(&b, kRdMil, mils * kRdMil, mils * kRdMil), 0);
        rst_bitmap_centre(b, 0, 0);
    }
    // a line through the points; one point gives a line left with a single
    // vertex (the model makes lines of two at least)
    Item* line(std::vector<DbPoint> pts, std::int32_t width, int dcode)
    {
        ListHead* v = vtx_list_new();
        for (DbPoint p : pts)
            vtx_append(v, p.x, p.y, 0);
        if (pts.size() == 1)
            vtx_append(v, pts[0].x + kRdMil, pts[0].y, 0);
        DrawAttr attr{top, dcode, 0x80, width};
        Item* it = itm_add_line(state, items, v, &attr, nullptr, 0);
        if (it && pts.size() == 1)
            vtx_remove(it->u.line.vertices, vtx_last(it->u.line.vertices), 0);
        return it;
    }
    Item* polygon(std::vector<DbPoint> pts, int subtype)
    {
        ListHead* v = vtx_list_new();
        for (DbPoint p : pts)
            vtx_append(v, p.x, p.y, 0);
        vtx_append(v, pts[0].x, pts[0].y, 0);
        DrawAttr attr{top, -1, 0, 0};
        return itm_add_poly(state, items, v, &attr, 1, subtype, nullptr, 0);
    }
    // pixel of a point in units
    int px(std::int32_t x) const { return int(rst_rdiv(kRdMil, std::int64_t(x) - b->minx)); }
    int py(std::int32_t y) const { return int(rst_rdiv(kRdMil, std::int64_t(y) - b->miny)); }
    double cx(int x) const { return double(b->minx) + double(x) * kRdMil; }
    double cy(int y) const { return double(b->miny) + double(y) * kRdMil; }
};

struct SweepCase {
    const char* what;
    std::int32_t width;  // > 0: a round pen of this width; else the D-code
    int dcode;
    RdShape shape;       // in mils
};

TEST_F(RasterDraw, LinesSweptInEveryDirectionCoverTheExactBandAndNoMore)
{
    auto round = [](double d) {
        RdShape s;
        s.round = true;
        s.r = d / 2;
        return s;
    };
    const std::vector<SweepCase> cases = {
        {"round 5", 5 * kRdMil, -1, round(5)},
        {"round 12", 12 * kRdMil, -1, round(12)},
        {"round 25", 25 * kRdMil, -1, round(25)},
        {"round aperture 8", -1, kRdRound, round(8)},
        {"square 10", -1, kRdSquare, rd_box(5, 5, 0)},
        {"rectangle 16 x 6", -1, kRdRect, rd_box(8, 3, 0)},
        {"square 10 turned 30", -1, kRdSquare30, rd_box(5, 5, 30)},
        {"rectangle 16 x 6 turned 30", -1, kRdRect30, rd_box(8, 3, 30)},
        {"rectangle 16 x 6 turned 105", -1, kRdRect105, rd_box(8, 3, 105)},
        {"rectangle 24 x 4 turned 60", -1, kRdRect60, rd_box(12, 2, 60)},
    };
    // every direction class: the axes, the diagonals, steep and shallow both ways
    const double angles[] = {0, 90, 180, 270, 45, 135, 225, 315, 20, 70, 110, 160, 200, 250, 290, 340, 33, 237};
    const double len = 60;  // mils
    for (const SweepCase& c : cases) {
        for (double deg : angles) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(deg)));
            bitmap(101);
            const double a = deg * M_PI / 180;
            const std::int32_t x1 = std::int32_t(std::lround(-len / 2 * std::cos(a) * kRdMil));
            const std::int32_t y1 = std::int32_t(std::lround(-len / 2 * std::sin(a) * kRdMil));
            const std::int32_t x2 = -x1, y2 = -y1;
            Item* it = line({{x1, y1}, {x2, y2}}, c.width, c.dcode);
            ASSERT_NE(it, nullptr);
            RasterStamp* cache = nullptr;
            ASSERT_EQ(rst_draw_item(state, it, b, 0, 0, &cache, 1), 1);
            rst_free_stamps(&cache);
            const double ax = double(x1) / kRdMil, ay = double(y1) / kRdMil, bx = double(x2) / kRdMil,
                         by = double(y2) / kRdMil;
            int missing = 0, stray = 0, exact = 0;
            for (int y = 0; y < b->height; ++y)
                for (int x = 0; x < b->width; ++x) {
                    const double qx = cx(x) / kRdMil, qy = cy(y) / kRdMil;
                    const int set = rst_pixel_test(b, x, y);
                    if (!set && rd_in_sweep(c.shape, -2, ax, ay, bx, by, qx, qy))
                        ++missing;
                    if (set && !rd_in_sweep(c.shape, 2, ax, ay, bx, by, qx, qy))
                        ++stray;
                    // the exact areas, sampled 2 x 2 a pixel
                    for (double i : {-0.25, 0.25})
                        for (double j : {-0.25, 0.25}) {
                            exact += rd_in_sweep(c.shape, 0, ax, ay, bx, by, qx + i, qy + j);
                        }
                }
            EXPECT_EQ(missing, 0);
            EXPECT_EQ(stray, 0);
            // within a pixel's rim of the exact areas
            EXPECT_NEAR(double(rst_count(b)), exact / 4.0, rd_sweep_rim(c.shape, bx - ax, by - ay));
        }
    }
}

TEST_F(RasterDraw, TurnedBoxesSweepTheAreaOfShapelysHullOfBothPlacements)
{
    struct Turned {
        int dcode;
        double hw, hh, deg;  // mils, degrees anticlockwise
    };
    const Turned boxes[] = {{kRdSquare30, 5, 5, 30}, {kRdRect30, 8, 3, 30}, {kRdRect105, 8, 3, 105},
                            {kRdRect60, 12, 2, 60}};
    const double angles[] = {0, 90, 45, 135, 20, 70, 110, 160, 200, 250, 290, 340, 33, 237};
    const double len = 60;
    std::ostringstream input;
    std::vector<long> dark;
    for (const Turned& t : boxes)
        for (double deg : angles) {
            bitmap(101);
            const double a = deg * M_PI / 180;
            const std::int32_t x1 = std::int32_t(std::lround(-len / 2 * std::cos(a) * kRdMil));
            const std::int32_t y1 = std::int32_t(std::lround(-len / 2 * std::sin(a) * kRdMil));
            Item* it = line({{x1, y1}, {-x1, -y1}}, -1, t.dcode);
            ASSERT_NE(it, nullptr);
            RasterStamp* cache = nullptr;
            ASSERT_EQ(rst_draw_item(state, it, b, 0, 0, &cache, 1), 1);
            rst_free_stamps(&cache);
            dark.push_back(rst_count(b));
            input << t.hw << ' ' << t.hh << ' ' << t.deg << ' ' << double(x1) / kRdMil << ' ' << double(y1) / kRdMil
                  << ' ' << -double(x1) / kRdMil << ' ' << -double(y1) / kRdMil << '\n';
        }
    // the exact swept shape: the hull of the box placed at both ends
    const std::vector<double> exact = poly_test::oracle(R"(import sys
from shapely.geometry import MultiPolygon, box
from shapely import affinity
for line in open(sys.argv[1]):
    hw, hh, deg, ax, ay, bx, by = map(float, line.split())
    r = affinity.rotate(box(-hw, -hh, hw, hh), deg, origin=(0, 0))
    u = MultiPolygon([affinity.translate(r, ax, ay), affinity.translate(r, bx, by)]).convex_hull
    print(u.area, u.length)
)",
                                                        input.str());
    if (exact.size() != 2 * dark.size())
        GTEST_SKIP() << "python3 with shapely is needed for the hull oracle";
    for (std::size_t i = 0; i < dark.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i / std::size(angles)) + " at " +
                     std::to_string(int(angles[i % std::size(angles)])));
        // within half a pixel of the exact boundary, all the way round
        EXPECT_NEAR(double(dark[i]), exact[2 * i], exact[2 * i + 1] / 2 + 4);
    }
}

TEST_F(RasterDraw, SingleItemsByKind)
{
    bitmap(101);
    RasterStamp* cache = nullptr;
    // a one-vertex line is one flash of its pen: a 9-mil disc
    ASSERT_EQ(rst_draw_item(state, line({{0, 0}}, 9 * kRdMil, -1), b, 0, 0, &cache, 1), 1);
    EXPECT_NEAR(double(rst_count(b)), M_PI * 4.5 * 4.5, 8);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(0)), 1);
    EXPECT_EQ(rst_pixel_test(b, px(6 * kRdMil), py(0)), 0);
    rst_clear_bitmap(b);
    // drawn with an offset
    ASSERT_EQ(rst_draw_item(state, line({{0, 0}}, 9 * kRdMil, -1), b, 20 * kRdMil, -10 * kRdMil, &cache, 1), 1);
    EXPECT_EQ(rst_pixel_test(b, px(20 * kRdMil), py(-10 * kRdMil)), 1);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(0)), 0);
    rst_clear_bitmap(b);
    // a line without a pen is not drawn
    EXPECT_EQ(rst_draw_item(state, line({{0, 0}, {10 * kRdMil, 0}}, 0, -1), b, 0, 0, &cache, 1), 0);
    EXPECT_EQ(rst_count(b), 0);
    // a polygon with a void: the void clear, the ring around it dark
    Item* p = polygon({{-30 * kRdMil, -30 * kRdMil}, {30 * kRdMil, -30 * kRdMil}, {30 * kRdMil, 30 * kRdMil},
                       {-30 * kRdMil, 30 * kRdMil}},
                      0);
    ASSERT_NE(p, nullptr);
    ListHead* hv = vtx_list_new();
    for (DbPoint q : {DbPoint{-10 * kRdMil, -10 * kRdMil}, DbPoint{10 * kRdMil, -10 * kRdMil},
                      DbPoint{10 * kRdMil, 10 * kRdMil}, DbPoint{-10 * kRdMil, 10 * kRdMil},
                      DbPoint{-10 * kRdMil, -10 * kRdMil}})
        vtx_append(hv, q.x, q.y, 0);
    DrawAttr attr{top, -1, 0, 0};
    ASSERT_NE(poly_add_from_vertices(state, itm_poly_void_list(p), hv, &attr, -1, 0), nullptr);
    ASSERT_EQ(rst_draw_item(state, p, b, 0, 0, &cache, 1), 1);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(0)), 0);
    EXPECT_EQ(rst_pixel_test(b, px(20 * kRdMil), py(0)), 1);
    EXPECT_NEAR(double(rst_count(b)), 60.0 * 60 - 20.0 * 20, (240 + 80) / 2);
    // drawn clear again, nothing is left
    ASSERT_EQ(rst_draw_item(state, p, b, 0, 0, &cache, -1), 1);
    EXPECT_EQ(rst_count(b), 0);
    // a plane area draws nothing
    Item* plane = polygon({{-30 * kRdMil, -30 * kRdMil}, {30 * kRdMil, -30 * kRdMil}, {0, 30 * kRdMil}}, 2);
    ASSERT_EQ(rst_draw_item(state, plane, b, 0, 0, &cache, 1), 1);
    EXPECT_EQ(rst_count(b), 0);
    // a pattern-filled polygon draws its fill line and fill pad only
    Item* filled = polygon({{-30 * kRdMil, -30 * kRdMil}, {30 * kRdMil, -30 * kRdMil}, {0, 30 * kRdMil}}, 1);
    ASSERT_NE(filled, nullptr);
    if (!filled->u.poly.fill_lines)
        filled->u.poly.fill_lines = lst_new_counted();
    if (!filled->u.poly.fill_pads)
        filled->u.poly.fill_pads = lst_new_counted();
    ListHead* fv = vtx_list_new();
    vtx_append(fv, -20 * kRdMil, -20 * kRdMil, 0);
    vtx_append(fv, 20 * kRdMil, -20 * kRdMil, 0);
    DrawAttr stroke{top, -1, 0x80, 4 * kRdMil};
    ASSERT_NE(itm_add_line(state, itm_poly_fill_lines(filled), fv, &stroke, nullptr, 0), nullptr);
    ASSERT_NE(pad_create_plain(state, itm_poly_fill_pads(filled), 0, 10 * kRdMil, top, kRdSquare), nullptr);
    ASSERT_EQ(rst_draw_item(state, filled, b, 0, 0, &cache, 1), 1);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(-20 * kRdMil)), 1);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(10 * kRdMil)), 1);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(0)), 0) << "inside, between the fill strokes";
    EXPECT_NEAR(double(rst_count(b)), 40.0 * 4 + M_PI * 4 + 11.0 * 11, 30);
    rst_free_stamps(&cache);
}

TEST_F(RasterDraw, ANegativeItemOfApertureGeometryClearsPixels)
{
    bitmap(41);
    ListHead* geo = lst_new_counted();
    DrawAttr dark{top, -1, 0, 0}, clear{top, -1, 0x02, 0};
    ASSERT_NE(itm_add_rect_line(state, geo, -10 * kRdMil, -10 * kRdMil, 10 * kRdMil, 10 * kRdMil, &dark, nullptr, 0),
              nullptr);
    ASSERT_NE(itm_add_rect_line(state, geo, -3 * kRdMil, -3 * kRdMil, 3 * kRdMil, 3 * kRdMil, &clear, nullptr, 0),
              nullptr);
    RasterStamp* cache = nullptr;
    ASSERT_EQ(rst_draw_geometry(state, b, &cache, 0, 0, geo, 1), 0);
    rst_free_stamps(&cache);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(0)), 0);
    EXPECT_EQ(rst_pixel_test(b, px(7 * kRdMil), py(0)), 1);
    EXPECT_EQ(rst_count(b), 21 * 21 - 7 * 7);
    itm_list_free(geo);
}

TEST_F(RasterDraw, ADrawnCircleIsARingOfItsPenAndACircleOfApertureGeometryADisc)
{
    bitmap(61);
    // a design circle of radius 20 mil, 4 mil wide: a ring, its centre clear
    DrawAttr pen{top, -1, 0x80, 4 * kRdMil};
    Item* ring = itm_add_circle(state, items, 0, 0, 20 * kRdMil, &pen, nullptr, 0);
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(rst_work_draw_item(state, b, ring), 1);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(0)), 0);
    EXPECT_EQ(rst_pixel_test(b, px(10 * kRdMil), py(0)), 0);
    for (DbPoint on : {DbPoint{20 * kRdMil, 0}, DbPoint{0, 20 * kRdMil}, DbPoint{-20 * kRdMil, 0},
                       DbPoint{0, -20 * kRdMil}})
        EXPECT_EQ(rst_pixel_test(b, px(on.x), py(on.y)), 1);
    EXPECT_NEAR(double(rst_count(b)), 2 * M_PI * 20 * 4, 2 * 2 * M_PI * 20);
    rst_clear_bitmap(b);
    // with its D-code's aperture (negative width): a ring of that aperture's width
    DrawAttr dcode{top, kRdRound, 0x80, -1};
    Item* ring8 = itm_add_circle(state, items, 0, 0, 20 * kRdMil, &dcode, nullptr, 0);
    ASSERT_NE(ring8, nullptr);
    ASSERT_EQ(rst_work_draw_item(state, b, ring8), 1);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(0)), 0);
    EXPECT_EQ(rst_pixel_test(b, px(23 * kRdMil), py(0)), 1);
    EXPECT_NEAR(double(rst_count(b)), 2 * M_PI * 20 * 8, 2 * 2 * M_PI * 20);
    rst_clear_bitmap(b);
    // the same circle in an aperture's outline geometry is a filled disc
    ListHead* geo = lst_new_counted();
    DrawAttr solid{top, -1, 0, 0};
    ASSERT_NE(itm_add_circle(state, geo, 0, 0, 20 * kRdMil, &solid, nullptr, 0), nullptr);
    RasterStamp* cache = nullptr;
    ASSERT_EQ(rst_draw_geometry(state, b, &cache, 0, 0, geo, 1), 0);
    rst_free_stamps(&cache);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(0)), 1);
    EXPECT_NEAR(double(rst_count(b)), M_PI * 20 * 20, 2 * M_PI * 20);
    itm_list_free(geo);
}

TEST_F(RasterDraw, ReferenceListsStopAtTheFirstReferenceNotDrawn)
{
    bitmap(101);
    PadNode* pad = pad_create_plain(state, dsn_pad_list(state), -20 * kRdMil, 0, top, kRdSquare);
    ASSERT_NE(pad, nullptr);
    Item* dot = line({{20 * kRdMil, 0}}, 6 * kRdMil, -1);
    Item* bare = line({{0, 30 * kRdMil}, {10 * kRdMil, 30 * kRdMil}}, 0, -1);
    Item* last = line({{0, -30 * kRdMil}}, 6 * kRdMil, -1);
    ListHead refs{};
    ref_append_new(&refs, ref_make_pad(pad));
    ref_append_new(&refs, ref_make_item(items, dot));
    ref_append_new(&refs, ref_make_item(items, bare));
    ref_append_new(&refs, ref_make_item(items, last));
    EXPECT_EQ(rst_draw_ref_list(state, &refs, b, 1), 0);
    EXPECT_EQ(rst_pixel_test(b, px(-20 * kRdMil), py(0)), 1) << "the pad";
    EXPECT_EQ(rst_pixel_test(b, px(20 * kRdMil), py(0)), 1) << "the item";
    EXPECT_EQ(rst_pixel_test(b, px(0), py(-30 * kRdMil)), 0) << "after the reference not drawn";
    ref_release_list(&refs);
    rst_clear_bitmap(b);
    // drawn references answer 1, a text reference 0
    ListHead two{};
    ref_append_new(&two, ref_make_pad(pad));
    ref_append_new(&two, ref_make_item(items, last));
    EXPECT_EQ(rst_draw_ref_list(state, &two, b, 1), 1);
    EXPECT_EQ(rst_pixel_test(b, px(0), py(-30 * kRdMil)), 1);
    ref_release_list(&two);
    ListHead none{};
    EXPECT_EQ(rst_draw_ref_list(state, &none, b, 1), 0);
}

TEST_F(RasterDraw, DrillHitsAreRoundFlashesOfTheirToolGrownByTheShrinkAmount)
{
    LayerRec* nc = lyr_find(state->current_list, 2);
    ASSERT_NE(nc, nullptr);
    const int was_type = nc->type;
    nc->type = 21;
    ListHead tables{};
    NcToolTable* table = nc_tbl_add(state, &tables, 1, 1, "T");
    ASSERT_NE(table, nullptr);
    nc_list_unlink(&tables, table);
    lyr_put_tool_table(nc, table);
    NcTool* tool = nc_tool_find_or_add_ref(table, 1);
    nc_tool_set_size(tool, 25 * kRdMil);
    NcPath* plated = nc_path_new(state, 2, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(nc), plated);
    nc_drill_add_hit(state, plated, -20 * kRdMil, 0);
    nc_drill_add_hit(state, plated, 20 * kRdMil, 10 * kRdMil);
    struct Case {
        std::int32_t tool, shrink;
        double dark;  // pixels
    };
    const Case cases[] = {
        {25 * kRdMil, 0, 2 * M_PI * 12.5 * 12.5},
        // grown by 4 mil, the stamp shrunk by 4 mil: the hole keeps its size
        {25 * kRdMil, 4 * kRdMil, 2 * M_PI * 12.5 * 12.5},
        {1, 0, 0},  // below 2 units: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool + c.shrink);
        bitmap(101);
        nc_tool_set_size(tool, c.tool);
        if (c.shrink)
            rst_shrink_on(c.shrink);
        RasterStamp* cache = nullptr;
        EXPECT_EQ(rst_draw_drills(state, b, &cache, 1), 0);
        rst_shrink_off();
        rst_free_stamps(&cache);
        EXPECT_NEAR(double(rst_count(b)), c.dark, 0.06 * c.dark + 1);
        EXPECT_EQ(rst_pixel_test(b, px(-20 * kRdMil), py(0)), c.dark > 0 ? 1 : 0);
        EXPECT_EQ(rst_pixel_test(b, px(20 * kRdMil), py(10 * kRdMil)), c.dark > 0 ? 1 : 0);
        // the panel's drill paths: none here
        rst_clear_bitmap(b);
        EXPECT_EQ(rst_draw_panel_drills(state, b, &cache, 1), 0);
        EXPECT_EQ(rst_count(b), 0);
        rst_free_stamps(&cache);
    }
    nc_path_list_release(state, nc, lyr_nc_paths(nc));
    lyr_put_tool_table(nc, nullptr);
    nc_tbl_free(&table);
    nc->type = was_type;
}

TEST_F(RasterDraw, PrescannedPolygonsOfAComponentArePlacedByIt)
{
    FootprintDef footprint{};
    std::strcpy(footprint.name, "RDFP");
    ListHead* graphics = lst_new_counted();
    ListHead* v = vtx_list_new();
    for (DbPoint q : {DbPoint{0, 0}, DbPoint{20 * kRdMil, 0}, DbPoint{20 * kRdMil, 10 * kRdMil},
                      DbPoint{0, 10 * kRdMil}, DbPoint{0, 0}})
        vtx_append(v, q.x, q.y, 0);
    DrawAttr attr{top, -1, 0, 0};
    Item* shape = itm_add_poly(state, graphics, v, &attr, 1, 0, nullptr, 0);
    ASSERT_NE(shape, nullptr);
    ListHead* hv = vtx_list_new();
    for (DbPoint q : {DbPoint{14 * kRdMil, 3 * kRdMil}, DbPoint{18 * kRdMil, 3 * kRdMil},
                      DbPoint{18 * kRdMil, 7 * kRdMil}, DbPoint{14 * kRdMil, 7 * kRdMil},
                      DbPoint{14 * kRdMil, 3 * kRdMil}})
        vtx_append(hv, q.x, q.y, 0);
    ASSERT_NE(poly_add_from_vertices(state, itm_poly_void_list(shape), hv, &attr, -1, 0), nullptr);
    ListHead pins{};
    // turned a quarter anticlockwise and placed at (30, -20) mil
    Component* c = cmp_create(state, dsn_component_list(state), &footprint, 30 * kRdMil, -20 * kRdMil, 90.0, 0,
                              &pins, graphics);
    ASSERT_NE(c, nullptr);
    RasterPoly* scanned = nullptr;
    long count = 0;
    ASSERT_EQ(rst_poly_prescan(state, top, kRdMil, &scanned, &count), 0);
    EXPECT_EQ(count, 1);
    bitmap(101);
    rst_polys_draw(b, scanned, 1);
    rst_prescan_free(&scanned);
    // (x, y) -> (30 - y, x - 20): the outline covers x 20..30, y -20..0
    EXPECT_EQ(rst_pixel_test(b, px(22 * kRdMil), py(-18 * kRdMil)), 1);
    EXPECT_EQ(rst_pixel_test(b, px(25 * kRdMil), py(-4 * kRdMil)), 0) << "the void, placed";
    EXPECT_EQ(rst_pixel_test(b, px(10 * kRdMil), py(5 * kRdMil)), 0) << "where the unplaced shape lies";
    EXPECT_NEAR(double(rst_count(b)), 20.0 * 10 - 4.0 * 4, (60 + 16) / 2);
    cmp_delete(state, dsn_component_list(state), c, 1);
    itm_list_free(graphics);
}

}  // namespace

// Clipping to a box: the documented segment and polygon cases, and random
// outlines whose clipped area Boost.Geometry's intersection confirms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model_geo_test_util.h"

using geo_test::list_of;
using geo_test::random_star;
using geo_test::points_of;
using geo_test::TypedPoint;

namespace {

const Box kBox{0, 100, 100, 0};

TEST(GeoClip, Segments)
{
    DbPoint a, b;
    // Inside to far outside through the upper-right corner region.
    ASSERT_EQ(geo_clip_segment(50, 50, 1000, 900, &kBox, &a, &b), 1);
    EXPECT_EQ(a.x, 50);
    EXPECT_EQ(geo_point_on_box_edge(b.x, b.y, &kBox), 1);
    ASSERT_EQ(geo_clip_segment(1000, 900, 50, 50, &kBox, &a, &b), 1);
    EXPECT_EQ(geo_point_on_box_edge(a.x, a.y, &kBox), 1);
    EXPECT_EQ(b.x, 50);
    // Along the left edge, both ends outside: not visible.
    EXPECT_EQ(geo_clip_segment(0, -50, 0, 150, &kBox, &a, &b), 0);
    ASSERT_EQ(geo_clip_segment(30, 150, 30, -50, &kBox, &a, &b), 1);
    EXPECT_EQ(a.y, 100);
    EXPECT_EQ(b.y, 0);
    ASSERT_EQ(geo_clip_segment(-50, 40, 150, 40, &kBox, &a, &b), 1);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 100);
    // Touching the box at one corner.
    ASSERT_EQ(geo_clip_segment(-50, 50, 50, -50, &kBox, &a, &b), 1);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 0);
    // Through the box diagonally, kept in the segment's direction.
    ASSERT_EQ(geo_clip_segment(150, 130, -50, -70, &kBox, &a, &b), 1);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(a.y, 80);
    EXPECT_EQ(b.x, 20);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(geo_clip_segment(200, 0, 300, 50, &kBox, &a, &b), 0);
}

double clipped_area(const ListHead* list)
{
    return list ? std::fabs(oracle::RingArea(geo_test::ring_of(list))) : 0.0;
}

TEST(GeoClip, PolygonCases)
{
    // Wholly inside: unchanged but for the types.
    ListHead* in = list_of({{10, 10}, {10, 90}, {90, 90}, {90, 10}, {10, 10}});
    ListHead* out = geo_clip_polygon(in, &kBox);
    std::vector<TypedPoint> want = {{10, 10, 1}, {10, 90, 1}, {90, 90, 1}, {90, 10, 1}, {10, 10, 1}};
    EXPECT_EQ(points_of(out), want);
    vtx_list_free(in, 1);
    vtx_list_free(out, 1);
    // Larger than the box on every side: the box's outline.
    in = list_of({{-50, -50}, {-50, 150}, {150, 150}, {150, -50}, {-50, -50}});
    out = geo_clip_polygon(in, &kBox);
    want = {{0, 0, 3}, {0, 100, 3}, {100, 100, 3}, {100, 0, 3}, {0, 0, 3}};
    EXPECT_EQ(points_of(out), want);
    vtx_list_free(in, 1);
    vtx_list_free(out, 1);
    // Apex out through the top edge: two crossings in place of the apex.
    in = list_of({{20, 20}, {50, 150}, {80, 20}, {20, 20}});
    out = geo_clip_polygon(in, &kBox);
    auto got = points_of(out);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1].y, 100);
    EXPECT_EQ(got[1].type, 3);
    EXPECT_EQ(got[2].y, 100);
    EXPECT_EQ(got[2].type, 3);
    vtx_list_free(in, 1);
    vtx_list_free(out, 1);
    // Out through the top, round the upper-right corner, back through the
    // right edge: the corner joins the outline.
    in = list_of({{50, 50}, {80, 150}, {150, 150}, {150, 80}, {50, 50}});
    out = geo_clip_polygon(in, &kBox);
    got = points_of(out);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1].y, 100);
    EXPECT_EQ((TypedPoint{100, 100, 3}), got[2]);
    EXPECT_EQ(got[3].x, 100);
    vtx_list_free(in, 1);
    vtx_list_free(out, 1);
    // The same with a vertex of the run lying exactly on the corner's ray:
    // the run still walks past the corner once.
    in = list_of({{50, 50}, {60, 150}, {120, 120}, {150, 60}, {50, 50}});
    out = geo_clip_polygon(in, &kBox);
    got = points_of(out);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ((TypedPoint{100, 100, 3}), got[2]);
    vtx_list_free(in, 1);
    vtx_list_free(out, 1);
    // From a point on the left edge across the box and out through the
    // right edge: the crossings where it leaves and comes back are kept.
    in = list_of({{0, 50}, {200, 80}, {200, 20}, {0, 50}});
    out = geo_clip_polygon(in, &kBox);
    want = {{0, 50, 3}, {100, 65, 3}, {100, 35, 3}, {0, 50, 3}};
    EXPECT_EQ(points_of(out), want);
    vtx_list_free(in, 1);
    vtx_list_free(out, 1);
    // Nowhere near the box.
    in = list_of({{200, 200}, {200, 300}, {300, 300}, {200, 200}});
    EXPECT_EQ(geo_clip_polygon(in, &kBox), nullptr);
    EXPECT_EQ(geo_clip_polygon(nullptr, &kBox), nullptr);
    vtx_list_free(in, 1);
}

TEST(GeoClip, ClippedAreasMatchBoostIntersections)
{
    // Tolerance: every crossing is truncated by under a unit along an edge,
    // so the area may differ by at most one unit times the length of the
    // box's boundary and the outline's crossings; stated as the box's
    // perimeter plus 4 units per outline vertex.
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(67);
    std::uniform_int_distribution<int> pos(-3000, 3000), size(200, 4000), count(3, 40);
    int partial = 0, whole = 0, empty = 0;
    for (int i = 0; i < 600; ++i) {
        int bx = pos(rng), by = pos(rng);
        Box box{bx, by + size(rng), bx + size(rng), by};
        std::vector<DbPoint> star = random_star(rng, pos(rng), pos(rng), 100, 6000, count(rng));
        oracle::Polygon poly;
        poly.outer = geo_test::ring_of(star);
        oracle::Correct(poly);
        if (!oracle::IsValid(poly))
            continue;
        double want = std::fabs(oracle::OverlayArea(poly, geo_test::box_polygon(box), oracle::Intersection));
        ListHead* in = list_of(star);
        ListHead* out = geo_clip_polygon(in, &box);
        double got = clipped_area(out);
        double tolerance = 2.0 * ((box.maxx - box.minx) + (box.maxy - box.miny)) + 4.0 * star.size();
        EXPECT_NEAR(got, want, tolerance) << i;
        double box_area = double(box.maxx - box.minx) * (box.maxy - box.miny);
        if (want <= tolerance)
            ++empty;
        else if (std::fabs(want - box_area) <= tolerance)
            ++whole;
        else
            ++partial;
        if (out) {
            auto pts = points_of(out);
            EXPECT_TRUE(pts.front().x == pts.back().x && pts.front().y == pts.back().y) << i;
            for (const auto& p : pts) {
                EXPECT_TRUE(geo_point_in_box(p.x, p.y, &box)) << i;
                EXPECT_NE(p.type, 2) << i;
            }
        }
        vtx_list_free(in, 1);
        if (out)
            vtx_list_free(out, 1);
    }
    EXPECT_GT(partial, 150);
    EXPECT_GT(whole, 10);
    EXPECT_GT(empty, 10);
}

}  // namespace

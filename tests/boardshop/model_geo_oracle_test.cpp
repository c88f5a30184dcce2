// Random segments, points, boxes and outlines measured by the integer
// geometry and by Boost.Geometry: crossing codes and points, point-segment
// and point-box distances, box crossings and point-in-outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model_geo_test_util.h"
#include "poly/poly.h"

using geo_test::random_star;
using geo_test::ring_of;
using geo_test::segment_ring;

namespace {

struct Seg {
    std::int32_t x0, y0, x1, y1;
};

// The values in a brace list are drawn from left to right, so a given seed yields the same x0, y0,
// x1, y1 order whatever the compiler.
Seg random_seg(std::mt19937& rng, int range)
{
    std::uniform_int_distribution<int> d(-range, range);
    return {d(rng), d(rng), d(rng), d(rng)};
}

oracle::Ring ring(const Seg& s)
{
    return segment_ring(s.x0, s.y0, s.x1, s.y1);
}

// The distance comes from the oracle and not from the geometry under test, so the filters built on
// it do not depend on the code they help to check.
double point_to_seg(double x, double y, const Seg& s)
{
    return oracle::DistanceToLine({x, y}, ring(s));
}

// A crossing is clear-cut when no end lies within a few units of the other
// segment: then every variant must agree with the oracle.
bool clear_cut(const Seg& a, const Seg& b)
{
    // Overlapping segments on one line are dropped as well, since an end of one then lies on the
    // other at distance 0. What remains either misses or crosses in exactly one point.
    const double margin = 3.0;
    return point_to_seg(a.x0, a.y0, b) > margin && point_to_seg(a.x1, a.y1, b) > margin &&
           point_to_seg(b.x0, b.y0, a) > margin && point_to_seg(b.x1, b.y1, a) > margin;
}

// Three functions must agree on the same pairs: the tolerant and the strict intersection, which
// also give the point, and the plain yes-or-no crossing test.
TEST(GeoOracle, RandomSegmentCrossingsMatchBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(17);
    int crossings = 0, misses = 0;
    for (int i = 0; i < 4000; ++i) {
        Seg a = random_seg(rng, 100000), b = random_seg(rng, 100000);
        if (!clear_cut(a, b))
            continue;
        std::vector<oracle::DPoint> at = oracle::LineIntersections(ring(a), ring(b));
        std::int32_t x, y;
        int tolerant = geo_segment_intersect_f(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, 1, &x, &y);
        std::int32_t sx, sy;
        int strict = geo_segment_intersect_strict_f(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, 0, &sx, &sy);
        int crossed = geo_segments_cross(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1);
        // On a miss only the return codes are compared. The output coordinates are not read, as
        // they need not have been written.
        if (at.empty()) {
            ++misses;
            EXPECT_EQ(tolerant, 0) << i;
            EXPECT_EQ(strict, 0) << i;
            EXPECT_EQ(crossed, 0) << i;
            continue;
        }
        ++crossings;
        // Guards the reads of at[0] below and confirms that the margin has left no overlapping
        // pairs.
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(tolerant, 1) << i;
        EXPECT_EQ(strict, 1) << i;
        EXPECT_EQ(crossed, 1) << i;
        EXPECT_LE(std::fabs(x - at[0].x), 1.0) << i;
        EXPECT_LE(std::fabs(y - at[0].y), 1.0) << i;
        EXPECT_LE(std::fabs(sx - at[0].x), 1.0) << i;
        EXPECT_LE(std::fabs(sy - at[0].y), 1.0) << i;
    }
    // Both outcomes must occur often enough; a filter that dropped nearly everything would
    // otherwise pass unnoticed.
    EXPECT_GT(crossings, 300);
    EXPECT_GT(misses, 300);
}

// Code 2 marks a meeting at an end, as opposed to 1 for a crossing within both segments. The point
// must equal a's end exactly, with no rounding, so the expected value is known without the oracle.
TEST(GeoOracle, SharedEndsReportTheEndOfA)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 500; ++i) {
        Seg a = random_seg(rng, 100000), b = random_seg(rng, 100000);
        b.x1 = a.x1;
        b.y1 = a.y1;
        std::int32_t x, y;
        // ASSERT, because x and y are meaningful only once a contact has been reported.
        ASSERT_EQ(geo_segment_intersect_f(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, 1, &x, &y), 2);
        EXPECT_EQ(x, a.x1);
        EXPECT_EQ(y, a.y1);
    }
}

TEST(GeoOracle, PointSegmentDistancesMatchBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> d(-1000000, 1000000);
    for (int i = 0; i < 3000; ++i) {
        Seg s = random_seg(rng, 1000000);
        // A tenth of the segments are made vertical and another tenth horizontal, as random ends
        // would almost never line up.
        if (i % 10 == 0)
            s.x1 = s.x0;  // vertical
        if (i % 10 == 1)
            s.y1 = s.y0;  // horizontal
        std::int32_t x = d(rng), y = d(rng);
        double want = point_to_seg(x, y, s);
        double fx, fy;
        double got = geo_point_segment_distance_f(x, y, s.x0, s.y0, s.x1, s.y1, 1, &fx, &fy);
        // The tolerance grows with the distance: 1e-6 up to a distance of 1, but 1 unit at
        // 1000000, in keeping with double arithmetic on large coordinates.
        EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, want)) << i;
        // Checks the returned foot by its own distance from the point, so a correct distance
        // paired with a wrong foot would fail.
        EXPECT_NEAR(std::hypot(fx - x, fy - y), want, 1e-6 * std::max(1.0, want)) << i;
        DbPoint foot;
        // The integer version rounds to the nearest unit, so it may differ by half a unit.
        EXPECT_NEAR(geo_point_segment_distance(x, y, s.x0, s.y0, s.x1, s.y1, 1, &foot), want, 0.5 + 1e-6) << i;
        // Without clamp: the distance to the whole line, never more.
        double line = geo_point_segment_distance_f(x, y, s.x0, s.y0, s.x1, s.y1, 0, nullptr, nullptr);
        EXPECT_LE(line, want + 1e-6 * std::max(1.0, want)) << i;
    }
}

TEST(GeoOracle, PointBoxDistanceAndBoxCrossingsMatchBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(29);
    std::uniform_int_distribution<int> d(-10000, 10000);
    for (int i = 0; i < 2000; ++i) {
        Box box;
        geo_box_from_corners(&box, d(rng), d(rng), d(rng), d(rng));
        if (box.maxx - box.minx < 10 || box.maxy - box.miny < 10)
            continue;
        oracle::Polygon bp = geo_test::box_polygon(box);
        std::int32_t x = d(rng), y = d(rng);
        // Distance to the box: 0 inside, else the least of its four edges.
        DbPoint o[5];
        // The outline has five points, the corners in order and the first again, so o[k] to o[k +
        // 1] covers the four edges for k = 0 to 3.
        geo_box_outline(&box, o);
        double least = 1e300;
        for (int k = 0; k < 4; ++k)
            least = std::min(least, geo_point_segment_distance_f(x, y, o[k].x, o[k].y, o[k + 1].x, o[k + 1].y, 1,
                                                                 nullptr, nullptr));
        double want = oracle::Distance({double(x), double(y)}, bp);
        EXPECT_NEAR(geo_point_in_box(x, y, &box) ? 0.0 : least, want, 1e-6 * std::max(1.0, want)) << i;
        // A segment meets the box exactly when the oracle says so, away
        // from grazing contacts (an end or a corner within 2 units).
        Seg s = random_seg(rng, 10000);
        // The bare outline is used instead of the polygon: a segment lying wholly inside has to
        // count as no crossing here.
        oracle::Ring edges(bp.outer.begin(), bp.outer.end());
        bool hits = !oracle::LineIntersections(ring(s), edges).empty();
        bool grazing = oracle::DistanceToLine({double(s.x0), double(s.y0)}, edges) <= 2.0 ||
                       oracle::DistanceToLine({double(s.x1), double(s.y1)}, edges) <= 2.0;
        // A segment passing close to a corner may clip it or miss it after rounding, even with
        // both ends far away, so corners are tested along with the ends.
        for (int k = 0; k < 4; ++k)
            grazing = grazing || point_to_seg(o[k].x, o[k].y, s) <= 2.0;
        if (grazing)
            continue;
        EXPECT_EQ(geo_segment_crosses_box_edge(s.x0, s.y0, s.x1, s.y1, &box), hits ? 1 : 0) << i;
        DbPoint p, q;
        int n = geo_segment_box_crossings(s.x0, s.y0, s.x1, s.y1, &box, &p, &q);
        EXPECT_EQ(n > 0, hits) << i;
        // Only the first n of p and q are read. Each point must lie near both the box's edge and
        // the segment, since being close to one alone would not make it a crossing.
        for (int k = 0; k < n; ++k) {
            const DbPoint& at = k == 0 ? p : q;
            EXPECT_LE(oracle::DistanceToLine({double(at.x), double(at.y)}, edges), 1.0) << i;
            EXPECT_LE(point_to_seg(at.x, at.y, s), 1.5) << i;
        }
        // Crossing and meeting differ for a segment wholly inside: it crosses no edge, yet it
        // meets the box.
        bool inside = geo_segment_in_box(s.x0, s.y0, s.x1, s.y1, &box);
        EXPECT_EQ(geo_segment_meets_box(s.x0, s.y0, s.x1, s.y1, &box), hits || inside ? 1 : 0) << i;
    }
}

TEST(GeoOracle, PointInOutlineMatchesBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> d(-12000, 12000);
    int inside = 0;
    for (int i = 0; i < 60; ++i) {
        // The outlines have 5 + i % 20 vertices, from 5 to 24, so the 60 rounds go through each
        // count three times.
        std::vector<DbPoint> star = random_star(rng, 0, 0, 2000, 10000, 5 + i % 20);
        oracle::Polygon poly;
        poly.outer = ring_of(star);
        oracle::Correct(poly);
        if (!oracle::IsValid(poly))
            continue;
        // The list is built from the star as generated, not from the corrected polygon, so the
        // classification has to work with the order of vertices it is given.
        ListHead* list = geo_test::list_of(star);
        for (int k = 0; k < 100; ++k) {
            std::int32_t x = d(rng), y = d(rng);
            if (k % 10 == 0) {  // on a horizontal run of the ray's line
                // A point 5 units left of a vertex and level with it: a horizontal ray to the
                // right runs exactly through that vertex, where a careless count takes two edges
                // or none.
                x = star[0].x - 5;
                y = star[0].y;
            }
            oracle::Ring outline(poly.outer.begin(), poly.outer.end());
            double gap = oracle::DistanceToLine({double(x), double(y)}, outline);
            int c = poly_point_classify(x, y, list);
            // This close to the outline the answer may be -1, on the edge, which the oracle's yes
            // or no cannot express.
            if (gap < 1.0)
                continue;
            bool in = oracle::Within({double(x), double(y)}, poly);
            inside += in;
            EXPECT_EQ(c, in ? 1 : 0) << i << " " << x << "," << y;
        }
        // The third answer, tested directly: a vertex belongs to the outline and is neither inside
        // nor outside.
        EXPECT_EQ(poly_point_classify(star[1].x, star[1].y, list), -1);
        vtx_list_free(list, 1);
    }
    // Ensures that the agreement does not rest on outside points alone, which a function always
    // returning 0 would also satisfy.
    EXPECT_GT(inside, 200);
}

}  // namespace

// Arcs, circles, angles and rotations: the documented edge cases, arc boxes
// against dense sampling, and crossings against Boost.Geometry's crossings
// of finely divided circles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model_geo_test_util.h"

using geo_test::points_of;
using geo_test::segment_ring;

namespace {

// The out-parameters b, c, radius, p and q are reused from call to call, so each group of
// expectations reads what the call just above it wrote. Keep a call and its checks together when
// adding cases.
TEST(GeoArcs, EdgeCases)
{
    const std::int32_t r = 1000;
    Box b;
    // Arcs run counter-clockwise from start to end. From (r, 0) to (0, r) is a single quarter, so
    // the box is 0..r on both axes.
    geo_arc_extents(&b, 0, 0, r, r, 0, 0, r);
    EXPECT_EQ(b.minx, 0);
    EXPECT_EQ(b.maxy, r);
    EXPECT_EQ(b.maxx, r);
    EXPECT_EQ(b.miny, 0);
    // Swapping the ends gives the other three quarters, over the left and the bottom of the
    // circle, so both minima fall to -r.
    geo_arc_extents(&b, 0, 0, r, 0, r, r, 0);
    EXPECT_EQ(b.minx, -r);
    EXPECT_EQ(b.miny, -r);
    // Point on arc: 2 units off the radius passes, 3 do not.
    EXPECT_EQ(geo_point_on_arc(0, 1002, 0, 0, 1000, 0, -1000, 0), 1);
    EXPECT_EQ(geo_point_on_arc(0, 1003, 0, 0, 1000, 0, -1000, 0), 0);
    EXPECT_EQ(geo_point_on_arc(0, -1000, 0, 0, 1000, 0, -1000, 0), 0);  // the other half
    DbPoint c;
    std::int32_t radius;
    // Collinear points return 0 but still fill the outputs. The values match the midpoint of the
    // first two points, (5, 5), and half their distance, 14.14 / 2 = 7.07, stored as 7.
    EXPECT_EQ(geo_circle_3_points(0, 0, 10, 10, 20, 20, &c, &radius), 0);
    EXPECT_EQ(c.x, 5);
    EXPECT_EQ(radius, 7);
    EXPECT_EQ(geo_circle_3_points(10, 0, 0, 10, -10, 0, &c, &radius), 1);
    EXPECT_EQ(c.x, 0);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(radius, 10);
    DbPoint p, q;
    // The centres are 20 apart and the radii add up to 20, so the circles touch at one point. At
    // 21 they are apart and give 0; identical circles have no finite set of crossings and give -1
    // instead of a count.
    EXPECT_EQ(geo_circle_circle_intersect(0, 0, 10, 20, 0, 10, &p, &q), 1);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(geo_circle_circle_intersect(0, 0, 10, 21, 0, 10, &p, &q), 0);
    EXPECT_EQ(geo_circle_circle_intersect(0, 0, 10, 0, 0, 10, &p, &q), -1);
    EXPECT_EQ(geo_sweep_cw_deg(10, 0, 0, 0, 20, 0), 0.0);
    // A direction between two equal points has no true angle; the expected answer is a fixed -90.
    // The next case shows that angles are signed, -135 and not 225.
    EXPECT_EQ(geo_angle_deg(5, 5, 5, 5), -90.0);
    EXPECT_EQ(geo_angle_deg(0, 0, -1, -1), -135.0);
    // The slopes are 0.0005 and -0.0005. Their difference of 0.001 is ten times the tolerance, so
    // two nearly flat lines must still be told apart.
    EXPECT_EQ(geo_parallel(0, 0, 1000000, 500, 0, 0, -1000000, 500, 0.0001), 0);
    EXPECT_EQ(geo_parallel(0, 0, 1000, 0, 5, 5, 1005, 5, 0.0001), 1);
    // Running the other way is still parallel, also for horizontal lines.
    EXPECT_EQ(geo_parallel(0, 0, 1000, 0, 5, 5, -995, 5, 0.0001), 1);
    EXPECT_EQ(geo_parallel(0, 0, 1000, 1000, 5, 5, -995, -995, 0.0001), 1);
    // Three points make the two legs, with the corner in the middle: (0, 0) to (100, 0) is
    // horizontal and (100, 0) to (100, 100) vertical.
    EXPECT_EQ(geo_perpendicular(0, 0, 100, 0, 100, 100, 0.0001), 1);
    // The line is given as a, b, c of ax + by + c = 0, so 0, 1, -6 is y = 6. With radius 10 the
    // crossings are at x = ±sqrt(100 - 36) = ±8, and the checks fix the order: p gets +8, q gets
    // -8.
    EXPECT_EQ(geo_line_circle_intersect(0, 1, -6, 0, 0, 10, &p, &q), 2);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(q.x, -8);
    EXPECT_EQ(q.y, 6);
    EXPECT_EQ(geo_line_circle_intersect(0, 1, -10, 0, 0, 10, &p, &q), 1);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(geo_line_circle_intersect(0, 1, 0, 0, 0, 10, &p, &q), 2);
    // For a line through the centre only the pair of points is checked, through min and max, not
    // which of them lands in p.
    EXPECT_EQ(std::min(p.x, q.x), -10);
    EXPECT_EQ(std::max(p.x, q.x), 10);
    EXPECT_EQ(p.y, 0);
    // A slanted segment ending within 1 unit of its crossing reports that end.
    EXPECT_EQ(geo_segment_circle_intersect(0, 0, 707, 708, 0, 0, 1000, &p, &q), 1);
    // The end is sqrt(707^2 + 708^2) = 1000.56 from the centre, just outside the circle. The exact
    // crossing is near (706.6, 707.6), and the segment's own end is returned in its place.
    EXPECT_EQ(p.x, 707);
    EXPECT_EQ(p.y, 708);
    // A vertical segment stopping 1 unit short reports the point on the circle.
    EXPECT_EQ(geo_segment_circle_intersect(0, 0, 0, 999, 0, 0, 1000, &p, &q), 1);
    EXPECT_EQ(p.y, 1000);
    // The result is 1 when the point lies inside the circle, where no tangent exists, and 0 when
    // the points were found. This is the reverse of the crossing functions, whose 0 means no
    // points.
    EXPECT_EQ(geo_tangent_points(0, 5, 0, 0, 10, &p, &q), 1);
    EXPECT_EQ(geo_tangent_points(20, 0, 0, 0, 10, &p, &q), 0);
    // The tangent points lie at x = r^2 / d = 100 / 20 = 5 and y = ±sqrt(100 - 25). The sign of
    // p.y is left open.
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(std::abs(p.y), 9);  // 8.66 rounded
}

TEST(GeoArcs, RotationsAndLengths)
{
    DbPoint p = geo_rotate_deg(10, 0, 90.0);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 10);
    // The centre comes first and the point second: (110, 100) turned half round about (100, 100)
    // gives (90, 100).
    p = geo_rotate_about(100, 100, 110, 100, 180.0);
    EXPECT_EQ(p.x, 90);
    EXPECT_EQ(p.y, 100);
    // The last argument set to 1 turns clockwise, so (10, 0) goes to y = -10 and not to +10.
    p = geo_rotate_about_dir(0, 0, 10, 0, 90.0, 1);
    EXPECT_EQ(p.y, -10);
    // Rotations near the database limit are clamped, not wrapped.
    p = geo_rotate_deg(700000000, 700000000, 45.0);
    // The exact y is 700000000 * sqrt(2), about 989949494. That still fits in 32 bits, so the
    // limit checked here is the 715000000 of the database and not that of the integer type.
    EXPECT_EQ(p.y, 715000000);
    // A quarter of radius 1000 is 1570.8, rounded to 1571. With the ends swapped it is three
    // quarters, 4712.4.
    EXPECT_EQ(geo_arc_length(0, 0, 1000, 0, 0, 1000), 1571);
    EXPECT_EQ(geo_arc_length(0, 0, 0, 1000, 1000, 0), 4712);
    // Equal start and end mean a full circle, 2 * pi * 1000 = 6283, and not an arc of length zero.
    EXPECT_EQ(geo_arc_length(0, 0, 1000, 0, 1000, 0), 6283);
    EXPECT_EQ(geo_arc_length_dir(0, 0, 1000, 0, 0, 1000, 1), 4712);
    DbPoint m;
    geo_arc_midpoint(0, 0, 1000, 0, -1000, 0, &m);
    EXPECT_EQ(m.x, 0);
    EXPECT_EQ(m.y, 1000);
    // A negative length walks the arc backwards: a quarter turn clockwise from (1000, 0) ends at
    // (0, -1000).
    geo_point_along_arc(0, 0, 1000, 0, 0, -1570.796, &m);
    EXPECT_EQ(m.y, -1000);
    EXPECT_NEAR(geo_angle_wrap(-90.0, 360.0), 270.0, 1e-9);
    EXPECT_NEAR(geo_angle_wrap(725.0, 360.0), 5.0, 1e-9);
    DbPoint p1, p2, p3, p4;
    // The first two arguments are diameters and the third is the full gap width. The points sit
    // half the gap, 100, off the axis: p1 on the circle of radius 500, p4 on that of radius 1000,
    // where sqrt(1000^2 - 100^2) = 994.99 gives 995.
    geo_thermal_gap_points(1000, 2000, 200, &p1, &p2, &p3, &p4);
    EXPECT_EQ(p1.x, 490);  // sqrt(500^2 - 100^2)
    EXPECT_EQ(p1.y, -100);
    EXPECT_EQ(p4.x, 995);
    geo_thermal_gap_points_45(1000, 2000, 200, &p1, &p2, &p3, &p4);
    // The 45-degree variant is checked by symmetry alone: p1 and p3 mirror each other across the
    // line y = x.
    EXPECT_EQ(p1.x, p3.y);
    EXPECT_EQ(p1.y, p3.x);
}

// A clamped result still returns 1. A caller that needs the true point or radius has to compare it
// with 715000000 itself, as the random three-point test below does.
TEST(GeoArcs, FarResultsAreClampedToTheDatabaseLimit)
{
    // Nearly collinear points: a circle far beyond the database.
    DbPoint c;
    std::int32_t r;
    // The middle point is 1 unit off a chord of 2000000, so the true radius is about 1000000^2 / 2
    // = 5e11 and the centre lies that far below.
    ASSERT_EQ(geo_circle_3_points(0, 0, 1000000, 1, 2000000, 0, &c, &r), 1);
    EXPECT_EQ(r, 715000000);
    EXPECT_EQ(c.y, -715000000);
    // Nearly parallel lines meet far away.
    DbPoint p;
    // The lines are y = 0 and 1e-9 x + y = 1, which meet at x = 1e9. Only x passes the limit, and
    // y must stay 0: the coordinates are clamped one by one.
    ASSERT_EQ(geo_line_intersection(0, 1, 0, 1e-9, 1, -1, &p), 1);
    EXPECT_EQ(p.x, 715000000);
    EXPECT_EQ(p.y, 0);
}

// The plain functions take an arc as counter-clockwise. The _dir variants take a flag after each
// arc, and 1 makes the same two ends describe the complementary, clockwise arc.
TEST(GeoArcs, CrossingsKeepOnlyPointsOnTheArc)
{
    ArcGeom upper{0, 0, 1000, 0, -1000, 0};  // counter-clockwise over the top
    DbPoint p, q;
    EXPECT_EQ(geo_segment_arc_intersect(0, -2000, 0, 2000, &upper, &p, &q), 1);
    EXPECT_EQ(p.y, 1000);
    EXPECT_EQ(geo_segment_arc_intersect_dir(0, -2000, 0, 2000, &upper, 1, &p, &q), 1);
    EXPECT_EQ(p.y, -1000);  // clockwise: the lower half
    // Equal ends again stand for the whole circle, so both crossings of the vertical segment
    // survive.
    ArcGeom full{0, 0, 1000, 0, 1000, 0};
    EXPECT_EQ(geo_segment_arc_intersect(0, -2000, 0, 2000, &full, &p, &q), 2);
    EXPECT_EQ(geo_line_arc_intersect(1, 0, 0, &upper, &p, &q), 1);  // the line x = 0
    EXPECT_EQ(p.y, 1000);
    EXPECT_EQ(geo_line_arc_intersect_dir(0, 1, 0, &upper, 0, &p, &q), 2);  // y = 0 meets both ends
    ArcGeom right{1000, 0, 1000, -1000, 1000, 1000};  // about (1000, 0), the right half
    // The two circles cross at (500, ±866), but the right half has no point with x below 1000, so
    // neither crossing counts. A point must lie on both arcs.
    EXPECT_EQ(geo_arc_arc_intersect(&upper, &right, &p, &q), 0);
    ArcGeom left{1000, 0, 1000, 1000, 1000, -1000};  // the left half
    EXPECT_EQ(geo_arc_arc_intersect(&upper, &left, &p, &q), 1);
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 866);
    EXPECT_EQ(geo_arc_arc_intersect_dir(&upper, 1, &left, 0, &p, &q), 1);
    EXPECT_EQ(p.y, -866);
    // Unlike geo_circle_circle_intersect, which answers -1 for identical circles, the arc version
    // answers 0, so a caller cannot tell this case from a plain miss.
    EXPECT_EQ(geo_arc_arc_intersect(&upper, &upper, &p, &q), 0);  // one circle: no points
    EXPECT_EQ(geo_circle_arc_intersect(1000, 0, 1000, &upper, &p, &q), 1);
    EXPECT_EQ(p.y, 866);
}

// A circle divided finely enough that its chords stay within 0.01 units.
oracle::Ring circle_ring(double cx, double cy, double r)
{
    // A chord spanning 2 pi / n strays r (1 - cos(pi / n)) from its circle; solving for 0.01 gives
    // n. Radius 1000 needs about 702 chords. Taking r as at least 1 keeps the argument of acos in
    // range.
    int n = std::max(64, static_cast<int>(M_PI / std::acos(1.0 - 0.01 / std::max(r, 1.0))));
    oracle::Ring ring;
    // Running to k = n inclusive repeats the starting point, which closes the ring; otherwise the
    // last chord, and any crossing on it, would be absent.
    for (int k = 0; k <= n; ++k)
        ring.push_back({cx + r * std::cos(2 * M_PI * k / n), cy + r * std::sin(2 * M_PI * k / n)});
    return ring;
}

TEST(GeoArcs, ArcBoxesContainTheSampledArc)
{
    // A fixed seed repeats the same cases on every run with the same standard library, so the
    // index printed on failure is enough to find a case again.
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI);
    std::uniform_int_distribution<int> rad(10, 1000000), pos(-1000000, 1000000);
    for (int i = 0; i < 2000; ++i) {
        std::int32_t cx = pos(rng), cy = pos(rng), r = rad(rng);
        double a0 = ang(rng), a1 = ang(rng);
        // Rounding to whole units moves the ends slightly off the circle and off the angles a0 and
        // a1. The 2 units in the slack below allow for it.
        std::int32_t sx = std::lround(cx + r * std::cos(a0)), sy = std::lround(cy + r * std::sin(a0));
        std::int32_t ex = std::lround(cx + r * std::cos(a1)), ey = std::lround(cy + r * std::sin(a1));
        Box box;
        geo_arc_extents(&box, cx, cy, r, sx, sy, ex, ey);
        // A counter-clockwise sweep must be positive: from a0 = 5 to a1 = 1 the difference is -4,
        // which becomes 2.28 after adding a full turn.
        double sweep = a1 - a0;
        if (sweep <= 0)
            sweep += 2 * M_PI;
        double lo_x = 1e300, hi_x = -1e300, lo_y = 1e300, hi_y = -1e300;
        for (int k = 0; k <= 4096; ++k) {
            double t = a0 + sweep * k / 4096;
            lo_x = std::min(lo_x, cx + r * std::cos(t));
            hi_x = std::max(hi_x, cx + r * std::cos(t));
            lo_y = std::min(lo_y, cy + r * std::sin(t));
            hi_y = std::max(hi_y, cy + r * std::sin(t));
        }
        // Sampling misses at most r (1 - cos(pi / 4096)) of an extreme.
        double slack = 2.0 + r * (1 - std::cos(M_PI / 4096));
        // The check is two-sided, so a box that is too large fails as well as one that cuts the
        // arc. At radius 1000000 sampling adds about 0.29 to the slack.
        EXPECT_NEAR(box.minx, lo_x, slack) << i;
        EXPECT_NEAR(box.maxx, hi_x, slack) << i;
        EXPECT_NEAR(box.miny, lo_y, slack) << i;
        EXPECT_NEAR(box.maxy, hi_y, slack) << i;
    }
}

// An arc whose end lies far off its circle (a damaged font's arc stroke):
// the end's quadrant is taken from its true offset from the centre, which a
// 32-bit difference would overflow (start at -2147483647, centre at
// 1,000,000: the start lies left of the centre, in quadrant 2, not 1).
TEST(GeoArcs, ExtentsOfAnEndBeyondThe32BitOffset)
{
    Box b;
    geo_arc_extents(&b, 1000000, 0, 1000000, -2147483647, 0, 2000000, 0);
    // The left side is the circle's own extreme, 1000000 - 1000000 = 0, not the x of the distant
    // start. The arc runs from the left through the bottom to the right.
    EXPECT_EQ(b.minx, 0);
    EXPECT_EQ(b.maxy, 0);
    EXPECT_EQ(b.maxx, 2000000);
    EXPECT_EQ(b.miny, -1000000);
    // The mirror case overflows the other way: 2147483647 + 1000000 exceeds the 32-bit maximum.
    // The start lies to the right, so the arc goes over the top, and maxx is the start's own x.
    geo_arc_extents(&b, -1000000, 0, 1000000, 2147483647, 0, -2000000, 0);
    EXPECT_EQ(b.minx, -2000000);
    EXPECT_EQ(b.maxy, 1000000);
    EXPECT_EQ(b.maxx, 2147483647);
    EXPECT_EQ(b.miny, 0);
}

TEST(GeoArcs, CircleThroughThreePointsPassesThroughThem)
{
    std::mt19937 rng(43);
    std::uniform_int_distribution<int> pos(-1000000, 1000000);
    for (int i = 0; i < 2000; ++i) {
        std::int32_t x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = pos(rng);
            y[k] = pos(rng);
        }
        DbPoint c;
        std::int32_t r;
        if (!geo_circle_3_points(x[0], y[0], x[1], y[1], x[2], y[2], &c, &r))
            continue;
        if (r >= 715000000)
            continue;  // clamped: beyond the database
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(std::hypot(double(x[k]) - c.x, double(y[k]) - c.y), r, 3.0) << i;
    }
}

TEST(GeoArcs, SegmentCircleCrossingsMatchBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(47);
    std::uniform_int_distribution<int> pos(-20000, 20000), rad(100, 15000);
    int two = 0, one = 0, none = 0;
    for (int i = 0; i < 800; ++i) {
        std::int32_t cx = pos(rng), cy = pos(rng), r = rad(rng);
        std::int32_t x0 = pos(rng), y0 = pos(rng), x1 = pos(rng), y1 = pos(rng);
        // Every seventh segment is made vertical, a case without a finite slope that random ends
        // would hardly ever produce.
        if (i % 7 == 0)
            x1 = x0;
        oracle::Ring circle = circle_ring(cx, cy, r);
        oracle::Ring seg = segment_ring(x0, y0, x1, y1);
        // Away from tangents and from ends lying near the circle.
        double gap = oracle::DistanceToLine({double(cx), double(cy)}, seg);
        double line_gap = std::fabs(geo_point_segment_distance_f(cx, cy, x0, y0, x1, y1, 0, nullptr, nullptr));
        // gap measures to the segment, line_gap to the endless line through it. Close to the
        // radius, rounding to whole units could change the number of crossings, so such cases are
        // dropped.
        if (std::fabs(gap - r) < 3.0 || std::fabs(line_gap - r) < 3.0 ||
            std::fabs(std::hypot(double(x0) - cx, double(y0) - cy) - r) < 3.0 ||
            std::fabs(std::hypot(double(x1) - cx, double(y1) - cy) - r) < 3.0)
            continue;
        std::vector<oracle::DPoint> want = oracle::LineIntersections(seg, circle);
        DbPoint p[2];
        int n = geo_segment_circle_intersect(x0, y0, x1, y1, cx, cy, r, &p[0], &p[1]);
        // ASSERT ends the test here, because matching points against a list of another length
        // would tell nothing.
        ASSERT_EQ(n, static_cast<int>(want.size())) << i;
        (n == 2 ? two : n == 1 ? one : none)++;
        for (int k = 0; k < n; ++k) {
            // The order of the crossings may differ from the oracle's, so each point is compared
            // with its nearest counterpart.
            double best = 1e300;
            for (const oracle::DPoint& w : want)
                best = std::min(best, std::hypot(w.x - p[k].x, w.y - p[k].y));
            EXPECT_LE(best, 1.5) << i;
        }
        // This function treats the circle as filled: a segment wholly inside has n = 0 but still
        // meets it. Testing one end is enough, since without a crossing both ends are on the same
        // side.
        EXPECT_EQ(geo_segment_meets_circle(x0, y0, x1, y1, cx, cy, r),
                  n > 0 || std::hypot(double(x0) - cx, double(y0) - cy) < r ? 1 : 0)
            << i;
    }
    // These minimums keep the test from passing on skipped or one-sided cases if the ranges or
    // filters change.
    EXPECT_GT(two, 30);
    EXPECT_GT(one, 30);
    EXPECT_GT(none, 30);
}

TEST(GeoArcs, CircleCircleAndArcCrossingsMatchBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(53);
    std::uniform_int_distribution<int> pos(-5000, 5000), rad(100, 5000);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI);
    int crossing = 0;
    for (int i = 0; i < 400; ++i) {
        std::int32_t ax = pos(rng), ay = pos(rng), ar = rad(rng), bx = pos(rng), by = pos(rng), br = rad(rng);
        if (i % 9 == 0)
            bx = ax;
        if (i % 9 == 1)
            by = ay;
        double d = std::hypot(double(ax) - bx, double(ay) - by);
        // Circles touch from outside at d = ar + br and from inside at d = |ar - br|. For radii
        // 300 and 100, distances near 400 and near 200 are skipped. Identical circles fall out
        // here too, since both d and the difference of radii are 0.
        if (std::fabs(d - (ar + br)) < 5 || std::fabs(d - std::abs(ar - br)) < 5)
            continue;  // near tangent
        std::vector<oracle::DPoint> want = oracle::LineIntersections(circle_ring(ax, ay, ar), circle_ring(bx, by, br));
        DbPoint p[2];
        int n = geo_circle_circle_intersect(ax, ay, ar, bx, by, br, &p[0], &p[1]);
        ASSERT_EQ(n, static_cast<int>(want.size())) << i;
        crossing += n == 2;
        // The points lie on the first circle within the truncation; along it
        // they may be several units off, since the cosine law takes the
        // centres' distance truncated to whole units.
        for (int k = 0; k < n; ++k) {
            double best = 1e300;
            for (const oracle::DPoint& w : want)
                best = std::min(best, std::hypot(w.x - p[k].x, w.y - p[k].y));
            EXPECT_LE(best, 10.0) << i;
            EXPECT_NEAR(std::hypot(double(p[k].x) - ax, double(p[k].y) - ay), ar, 1.5) << i;
        }
        // The same crossings kept on an arc of the second circle.
        double a0 = ang(rng), a1 = ang(rng);
        // The fields are centre, start, end. lround returns long, and a brace initialiser accepts
        // no narrowing conversion, hence the casts.
        ArcGeom arc{bx, by, static_cast<std::int32_t>(std::lround(bx + br * std::cos(a0))),
                    static_cast<std::int32_t>(std::lround(by + br * std::sin(a0))),
                    static_cast<std::int32_t>(std::lround(bx + br * std::cos(a1))),
                    static_cast<std::int32_t>(std::lround(by + br * std::sin(a1)))};
        DbPoint q[2];
        int m = geo_circle_arc_intersect(ax, ay, ar, &arc, &q[0], &q[1]);
        // The expected count comes from the points already found, filtered by geo_point_on_arc,
        // and not from the oracle. It checks that the arc version agrees with those two functions.
        int expected = 0;
        for (int k = 0; k < n; ++k)
            expected += geo_point_on_arc(p[k].x, p[k].y, arc.cx, arc.cy, arc.sx, arc.sy, arc.ex, arc.ey);
        EXPECT_EQ(m, expected) << i;
    }
    EXPECT_GT(crossing, 50);
}

TEST(GeoArcs, BoxCrossingsLieOnTheCircleAndTheEdges)
{
    // Box is filled in the order minx, maxy, maxx, miny, so this is a square of side 200 about the
    // origin.
    Box box{-100, 100, 100, -100};
    ListHead* list = geo_box_circle_crossings(&box, 0, 0, 120);
    auto pts = points_of(list);
    // The radius 120 lies between the half side, 100, and the corner distance, 141.4, so each of
    // the four edges is crossed twice, at ±sqrt(120^2 - 100^2) = ±66.3.
    EXPECT_EQ(pts.size(), 8u);
    for (const auto& p : pts) {
        EXPECT_EQ(geo_point_on_box_edge(p.x, p.y, &box), 1);
        EXPECT_NEAR(std::hypot(p.x, p.y), 120.0, 1.0);
    }
    // The caller releases the returned list. The points are read out first, and the same pointer
    // is then reused for the next result.
    vtx_list_free(list, 1);
    ArcGeom upper{0, 0, 120, 0, -120, 0};
    list = geo_box_arc_crossings(&box, &upper);
    for (const auto& p : points_of(list))
        EXPECT_GT(p.y, 0);
    // The upper half keeps the two crossings on the top edge and the upper one on each side edge,
    // four of the eight.
    EXPECT_EQ(points_of(list).size(), 4u);
    vtx_list_free(list, 1);
    EXPECT_EQ(geo_box_meets_arc(&box, &upper), 1);
    ArcGeom far{1000, 1000, 1010, 1000, 990, 1000};
    EXPECT_EQ(geo_box_meets_arc(&box, &far), 0);
    EXPECT_EQ(geo_box_meets_circle(&box, 0, 0, 50), 1);   // its box inside the box
    EXPECT_EQ(geo_box_meets_circle(&box, 0, 0, 500), 0);  // round the box, no edge met
    EXPECT_EQ(geo_box_meets_disc(&box, 0, 0, 50), 1);
    // The nearest corner is (100, 100), 70.7 from this centre and so out of reach of 60, although
    // the disc's bounding box overlaps the square. From (140, 140) the distance is 56.6, and they
    // meet.
    EXPECT_EQ(geo_box_meets_disc(&box, 150, 150, 60), 0);
    EXPECT_EQ(geo_box_meets_disc(&box, 140, 140, 60), 1);
}

}  // namespace

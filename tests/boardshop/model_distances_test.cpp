// Shape distances: worked cases, and random point, segment, box, circle and
// arc pairs and strokes measured against Boost.Geometry (arcs and circles as
// dense polylines) within a stated tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model_geo_test_util.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Two points with no closing one, so the oracle measures to an open line even though it is held in
// the ring type.
oracle::Ring seg_ring(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    return {{double(x0), double(y0)}, {double(x1), double(y1)}};
}

// Clockwise closed ring of a box.
oracle::Polygon box_poly(const Box& b)
{
    oracle::Polygon p;
    p.outer = {{double(b.minx), double(b.miny)}, {double(b.minx), double(b.maxy)}, {double(b.maxx), double(b.maxy)},
               {double(b.maxx), double(b.miny)}, {double(b.minx), double(b.miny)}};
    return p;
}

// The outline without its inside: a point within the box measures to the nearest edge and not 0,
// so callers add the sign for "inside" themselves.
oracle::Ring box_ring(const Box& b) { return box_poly(b).outer; }

// Counter-clockwise from start to end, sampled every 0.1 degree.
oracle::Ring arc_ring(std::int32_t cx, std::int32_t cy, double r, double a0, double sweep)
{
    oracle::Ring ring;
    // The sweep is in radians, so dividing by 0.1 and converting to degrees gives ten steps a
    // degree: a quarter turn takes about 900. The floor of 2 keeps a tiny sweep from dividing by
    // zero below.
    int n = std::max(2, int(sweep / 0.1 * 180.0 / kPi));
    for (int i = 0; i <= n; ++i) {
        double a = a0 + sweep * i / n;
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

// One arc held twice: g is the integer form the model reads, while r, a0 and sweep are the same
// arc in doubles for arc_ring. The doubles must be derived from the rounded points, or the two
// would differ by more than truncation.
struct RandomArc {
    ArcGeom g;
    double r;
    double a0, sweep;
};

// An arc whose ends are integer points; the radius is the start's distance.
RandomArc random_arc(std::mt19937& rng)
{
    std::uniform_int_distribution<int> c(-50000, 50000), rad(2000, 30000);
    // Sweeps of 0.3 to 5.5 radians stay clear of an empty arc and of a full circle. With radii
    // from 2000 up, rounding the ends cannot make them meet or change places.
    std::uniform_real_distribution<double> ang(0, 2 * kPi), sw(0.3, 5.5);
    RandomArc a;
    a.g.cx = c(rng);
    a.g.cy = c(rng);
    double r = rad(rng);
    double a0 = ang(rng), a1 = a0 + sw(rng);
    a.g.sx = a.g.cx + std::int32_t(std::lround(r * std::cos(a0)));
    a.g.sy = a.g.cy + std::int32_t(std::lround(r * std::sin(a0)));
    // The start was rounded, so its true distance from the centre replaces the drawn radius, and
    // the end is then placed at that distance. Both ends lie on one circle to within rounding.
    a.r = geo_distance_f(a.g.cx, a.g.cy, a.g.sx, a.g.sy);
    a.g.ex = a.g.cx + std::int32_t(std::lround(a.r * std::cos(a1)));
    a.g.ey = a.g.cy + std::int32_t(std::lround(a.r * std::sin(a1)));
    a.a0 = std::atan2(double(a.g.sy - a.g.cy), double(a.g.sx - a.g.cx));
    double e = std::atan2(double(a.g.ey - a.g.cy), double(a.g.ex - a.g.cx));
    // Both angles come from atan2, so their difference can be negative; adding 4 pi first makes
    // fmod give a counter-clockwise sweep. A start at 3 and an end at -3 give -6 + 12.566 = 6.566,
    // which leaves 0.283.
    a.sweep = std::fmod(e - a.a0 + 4 * kPi, 2 * kPi);
    return a;
}

// A clear gap must match; shapes that (nearly) meet give at most the tolerance.
void expect_gap(std::int32_t got, double want, double tol)
{
    // Below the tolerance there is just an upper limit, so a negative result for shapes that
    // overlap passes too.
    if (want > tol) {
        EXPECT_NEAR(got, want, tol);
    } else {
        EXPECT_LE(got, tol);
    }
}

Box random_box(std::mt19937& rng)
{
    std::uniform_int_distribution<int> c(-60000, 60000), s(1, 20000);
    std::int32_t x = c(rng), y = c(rng);
    // The members run minx, maxy, maxx, miny, so the top comes second. Sides are at least 1, which
    // keeps the box from being empty.
    return Box{x, y + s(rng), x + s(rng), y};
}

TEST(ModelDistances, WorkedCases)
{
    DbPoint a, b;
    // Centres 20 apart less radii 5 and 3 leave 12, and the nearest points lie on the line of
    // centres at x = 5 and 17.
    EXPECT_EQ(geo_circle_circle_distance(0, 0, 5, 20, 0, 3, &a, &b), 12);
    EXPECT_EQ(a.x, 5);
    EXPECT_EQ(b.x, 17);
    // The small circle lies inside the large one with 5 - 3 - 1 = 1 to spare, reported as a
    // negative gap. With the centres 2 apart the circles touch from inside and give 0.
    EXPECT_EQ(geo_circle_circle_distance(0, 0, 5, 1, 0, 3, &a, &b), -1);
    EXPECT_EQ(geo_circle_circle_distance(0, 0, 5, 2, 0, 3, &a, &b), 0);
    Box box{0, 1000, 1000, 0};
    EXPECT_EQ(geo_point_box_distance(3, 500, &box, &a), -3);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(geo_point_box_distance(0, 500, &box, &a), 0);
    EXPECT_EQ(geo_segment_segment_distance(0, 0, 100, 0, 50, 10, 150, 10, &a, &b), 10);
    EXPECT_EQ(geo_segment_segment_distance(0, 0, 100, 100, 0, 100, 100, 0, &a, &b), 0);
    // The point is 100 above the centre line, and half of the size 40 comes off: 80, met at y =
    // 20.
    EXPECT_EQ(feat_point_stroke_distance(50, 100, 0, 0, 100, 0, 0, 40, 40, &a), 80);
    EXPECT_EQ(a.x, 50);
    EXPECT_EQ(a.y, 20);
    // With sizes 40 and 60 the second counts across this horizontal stroke: 100 - 30 = 70. A point
    // 10 away is under the stroke and gives 0, not a negative depth.
    EXPECT_EQ(feat_point_stroke_distance(50, 100, 0, 0, 100, 0, 1, 40, 60, &a), 70);
    EXPECT_EQ(feat_point_stroke_distance(50, 10, 0, 0, 100, 0, 1, 40, 60, &a), 0);
    // Along x the first size counts: 30 from the tool's centre less 20 leaves 10.
    EXPECT_EQ(feat_point_tool_end_distance(130, 0, 1, 40, 60, 100, 0, &a), 10);
    Box inner{100, 200, 200, 100};
    // A box inside another gives minus its smallest margin, here 100 to the left and bottom edges.
    EXPECT_EQ(geo_box_box_distance(&inner, &box, &a, &b), -100);
    Box right{1100, 500, 1200, 400};
    EXPECT_EQ(geo_box_box_distance(&box, &right, &a, &b), 100);
    EXPECT_EQ(geo_segment_box_distance(10, 10, 20, 20, &box, &a, &b), -10);
    ArcGeom quarter{0, 0, 100, 0, 0, 100};
    // The point's direction, 45 degrees, falls within the quarter, so the gap is its distance to
    // the centre less the radius.
    EXPECT_EQ(geo_point_arc_distance(300, 300, &quarter, &a), geo_distance(300, 300, 0, 0) - 100);
    // off the arc: the nearer end
    EXPECT_EQ(geo_point_arc_distance(-300, -10, &quarter, &a), geo_distance(-300, -10, 0, 100));
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 100);
}

TEST(ModelDistances, RandomPairsAgreeWithBoost)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    std::mt19937 rng(29);
    std::uniform_int_distribution<int> c(-60000, 60000);
    // Truncation costs at most 2 units; arcs are sampled every 0.1 degree,
    // whose chords stray below r * (1 - cos 0.05 degree) < 0.02 units.
    const double tol = 2.5;
    // Every draw in the body is made whatever the checks decide, so the shapes of a round do not
    // depend on earlier results. Adding or moving a draw changes all shapes after it.
    for (int i = 0; i < 400; ++i) {
        std::int32_t px = c(rng), py = c(rng);
        std::int32_t x0 = c(rng), y0 = c(rng), x1 = c(rng), y1 = c(rng);
        std::int32_t u0 = c(rng), v0 = c(rng), u1 = c(rng), v1 = c(rng);
        DbPoint a, b;
        SCOPED_TRACE(i);

        double want = oracle::LineDistance(seg_ring(x0, y0, x1, y1), seg_ring(u0, v0, u1, v1));
        std::int32_t got = geo_segment_segment_distance(x0, y0, x1, y1, u0, v0, u1, v1, &a, &b);
        expect_gap(got, want, tol);

        Box box = random_box(rng), other = random_box(rng);
        double inside = oracle::DistanceToLine({double(px), double(py)}, box_ring(box));
        bool in = geo_point_in_box(px, py, &box);
        EXPECT_NEAR(geo_point_box_distance(px, py, &box, &a), in ? -inside : inside, tol);

        // A segment wholly inside is left out because the model then returns a negative depth, as
        // in the worked case, while the oracle's distance to the outline is positive.
        if (!geo_point_in_box(x0, y0, &box) || !geo_point_in_box(x1, y1, &box)) {
            want = oracle::LineDistance(seg_ring(x0, y0, x1, y1), box_ring(box));
            got = geo_segment_box_distance(x0, y0, x1, y1, &box, &a, &b);
            bool ends_in = geo_point_in_box(x0, y0, &box) || geo_point_in_box(x1, y1, &box);
            if (!ends_in && want > tol) {
                EXPECT_NEAR(got, want, tol);
            }
        }

        // For overlapping boxes the outline distance says nothing about depth, so just separate
        // pairs are compared.
        if (!geo_boxes_overlap(&box, &other)) {
            want = oracle::LineDistance(box_ring(box), box_ring(other));
            EXPECT_NEAR(geo_box_box_distance(&box, &other, &a, &b), want, tol);
        }

        RandomArc arc = random_arc(rng);
        oracle::Ring arc_line = arc_ring(arc.g.cx, arc.g.cy, arc.r, arc.a0, arc.sweep);
        want = oracle::DistanceToLine({double(px), double(py)}, arc_line);
        // The oracle's distance has no sign, so the model's is compared by size.
        EXPECT_NEAR(std::abs(geo_point_arc_distance(px, py, &arc.g, &a)), want, tol);

        want = oracle::LineDistance(seg_ring(x0, y0, x1, y1), arc_line);
        got = geo_segment_arc_distance(x0, y0, x1, y1, &arc.g, &a, &b);
        expect_gap(got, want, tol);

        RandomArc arc2 = random_arc(rng);
        oracle::Ring arc2_line = arc_ring(arc2.g.cx, arc2.g.cy, arc2.r, arc2.a0, arc2.sweep);
        want = oracle::LineDistance(arc_line, arc2_line);
        got = geo_arc_arc_distance(&arc.g, &arc2.g, &a, &b);
        expect_gap(got, want, tol);

        std::int32_t r = std::uniform_int_distribution<int>(100, 20000)(rng);
        // A sweep of 2 pi brings the polyline back to its first point, which makes the arc sampler
        // serve for whole circles.
        oracle::Ring circle = arc_ring(px, py, r, 0, 2 * kPi);
        want = oracle::LineDistance(circle, arc_line);
        got = geo_circle_arc_distance(px, py, r, &arc.g, &a, &b);
        expect_gap(got, want, tol);

        want = oracle::LineDistance(seg_ring(x0, y0, x1, y1), circle);
        got = geo_segment_circle_distance(x0, y0, x1, y1, px, py, r, &a, &b);
        EXPECT_NEAR(std::abs(got), want, tol);

        // a round stroke of width w: the centre-line distance minus w/2
        std::int32_t w = 2 * std::uniform_int_distribution<int>(1, 5000)(rng);
        std::int32_t qx = c(rng), qy = c(rng);
        // w is drawn as an even number, so the integer division w / 2 loses nothing.
        want = oracle::DistanceToLine({double(qx), double(qy)}, seg_ring(x0, y0, x1, y1)) - w / 2;
        EXPECT_NEAR(feat_point_stroke_distance(qx, qy, x0, y0, x1, y1, 0, w, w, &a), want, tol);
    }
}

TEST(ModelDistances, PolylineNearestPoint)
{
    ListHead* line = geo_test::list_of({{0, 0}, {100, 0}, {100, 100}});
    DbPoint p;
    // The nearest place is in the middle of the second leg, not at a vertex: (150, 50) drops onto
    // x = 100 at y = 50.
    EXPECT_EQ(geo_point_polyline_distance(150, 50, line, &p), 50);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    vtx_list_free(line, 1);
    ListHead* one = geo_test::list_of({{0, 0}});
    // A single vertex makes no leg, so the answer is the fixed value 715000000 and not the
    // distance to that vertex.
    EXPECT_EQ(geo_point_polyline_distance(1, 1, one, &p), 715000000);
    vtx_list_free(one, 1);
}

}  // namespace

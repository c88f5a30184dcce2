// Polygon measures: monotonic arc splitting (worked cases and random
// outlines sampled densely), y at x against exact evaluation, the on-segment
// test, extents against Boost.Geometry's box of the densified outline,
// distances, moves and transforms, arc approximation, arc validity,
// comparison, the dump, and the exchange format read back equal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "oracles.h"
#include "polyiter_fixture.h"
#include "sgu.h"
#include "systrans.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

// Runs MakeMonoArcs on point 0 of the record.
int pm_mono(DB_Poly* g)
{
    ODB_PolyGeomIter it(g->GetNode());
    return it.MakeMonoArcs();
}

// The result is the number of points inserted where the arc passes a vertical tangent of its
// circle. Counter-clockwise from (60,-80) to (-60,-80) around the origin with radius 100, the arc
// passes (100,0) and then (-100,0), so 2 points go in. A piece that spans very little in x, here
// 97 to 99, loses its arc instead, and that change is not counted in the result.
TEST(PolyMeasure, MonotonicSplitWorkedCases)
{
    pit::Scope s;
    const struct {
        const char* name;
        std::vector<Pt> in;
        int result;
        std::vector<Pt> out;
    } cases[] = {
        {"below, left to right, ccw", {A(-60, -80, 0, 0, 100), P(60, -80)}, 0, {A(-60, -80, 0, 0, 100), P(60, -80)}},
        {"below, right to left, ccw",
         {A(60, -80, 0, 0, 100), P(-60, -80)},
         2,
         {A(60, -80, 0, 0, 100), A(100, 0, 0, 0, 100), A(-100, 0, 0, 0, 100), P(-60, -80)}},
        {"below, left to right, cw",
         {A(-60, -80, 0, 0, -100), P(60, -80)},
         2,
         {A(-60, -80, 0, 0, -100), A(-100, 0, 0, 0, -100), A(100, 0, 0, 0, -100), P(60, -80)}},
        {"below, right to left, cw", {A(60, -80, 0, 0, -100), P(-60, -80)}, 0, {A(60, -80, 0, 0, -100), P(-60, -80)}},
        {"half circle on the centre line", {A(-100, 0, 0, 0, 100), P(100, 0)}, 0, {A(-100, 0, 0, 0, 100), P(100, 0)}},
        {"quarter and a half", {A(-100, 0, 0, 0, 100), P(0, 100)}, 1, {A(-100, 0, 0, 0, 100), A(100, 0, 0, 0, 100), P(0, 100)}},
        {"narrow in x", {A(97, -24, 0, 0, 100), P(99, -14)}, 0, {P(97, -24), P(99, -14)}},
        {"zero radius", {A(5, 5, 0, 0, 0), P(9, 9)}, 0, {P(5, 5), P(9, 9)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt> in = c.in;
        DB_Poly* g = pit::Make(in);
        if (c.in[0].r == 0) {
            // A zero radius can only be written into an existing arc.
            g->InsertArc(0, SYS_Point(0, 0), 0);
        }
        EXPECT_EQ(pm_mono(g), c.result);
        // With radius zero the split reports 0 and leaves the arc record attached, so this case is
        // checked through GetArc instead of by comparing points.
        if (c.in[0].r == 0) {
            EXPECT_NE(g->GetArc(0), nullptr);
        } else {
            EXPECT_EQ(pit::Read(g), c.out);
        }
    }
}

// The split of point 1 inserts points 2 and 3, and the iterator ends on 3, at the start of the
// last piece. The full pass then returns to where it began, point 0. It finds the three pieces
// already monotonic, so the count stays at 4 + 2 = 6.
TEST(PolyMeasure, MonotonicSplitLeavesCurrentOnTheLastInsertedPoint)
{
    pit::Scope s;
    DB_Poly* g = pit::Make({P(-200, -80), A(60, -80, 0, 0, 100), P(-60, -80), P(-60, -200)});
    ODB_PolyGeomIter it(g->GetNode());
    it.GoTo(1, 0);
    EXPECT_EQ(it.MakeMonoArcs(), 2);
    EXPECT_EQ(it.GetCurentId(), 3);
    it.GoTo(0, 0);
    it.MakeAllMonoArcs();
    EXPECT_EQ(it.GetCurentId(), 0);
    EXPECT_EQ(g->GetPointCount(), 6);
}

// x along the arc piece from p to q sampled densely: monotone in one
// direction (within a rounding unit).
bool pm_x_monotone(const Pt& p, const Pt& q)
{
    // The sign of the sweep gives the direction of travel, so one loop serves both clockwise and
    // counter-clockwise arcs.
    const double R = std::fabs(double(p.r)), w = pit::Sweep(p, q);
    const double s = std::atan2(double(p.y - p.cy), double(p.x - p.cx));
    int dir = 0;
    double last = p.x;
    for (int k = 1; k <= 400; ++k) {
        const double x = p.cx + R * std::cos(s + w * k / 400);
        // The reference x moves on only when a sample differs from it by more than one unit. Slow
        // drift beside a vertical tangent therefore still adds up to a direction in the end, while
        // wobble of a unit or less is not taken for a reversal.
        const int d = x > last + 1 ? 1 : x < last - 1 ? -1 : 0;
        if (d && dir && d != dir)
            return false;
        if (d) {
            dir = d;
            last = x;
        }
    }
    return true;
}

// Largest distance from sampled points of one ring to the line of the other. The step keeps the
// work to at most 100 points: a ring of 250 gives step 3 and 84 samples. The measure is one-sided:
// a detour that exists only in the second ring does not show, so callers that need both rings to
// agree must call it both ways.
double pm_far(const oracle::Ring& from, const oracle::Ring& to)
{
    double worst = 0;
    const size_t step = from.size() / 100 + 1;
    for (size_t i = 0; i < from.size(); i += step)
        worst = std::max(worst, oracle::DistanceToLine(from[i], to));
    return worst;
}

TEST(PolyMeasure, AllArcsBecomeMonotonicAndTheOutlineStays)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    pit::Scope s;
    std::mt19937 rng(140);
    int split = 0;
    for (int t = 0; t < 10; ++t) {
        const std::vector<Pt> before = pit::RandomArcs(rng, t % 2);
        DB_Poly* g = pit::Make(before);
        ODB_PolyGeomIter it(g->GetNode());
        it.MakeAllMonoArcs();
        const std::vector<Pt> after = pit::Read(g);
        split += static_cast<int>(after.size() - before.size());
        // The loop stops one short because each piece needs the next point as its end; the last
        // point starts no segment.
        for (size_t i = 0; i + 1 < after.size(); ++i) {
            if (after[i].r) {
                EXPECT_TRUE(pm_x_monotone(after[i], after[i + 1])) << "piece " << i;
            }
        }
        // Pieces made straight span under 4 units in x next to a vertical
        // tangent, so they stay within a few units of the arc (sampled to
        // within a unit).
        const oracle::Ring a = pit::Densify(before, 1.0), b = pit::Densify(after, 1.0);
        EXPECT_LT(pm_far(a, b), 5.5);
        EXPECT_LT(pm_far(b, a), 5.5);
    }
    // Without a minimum number of splits the test could pass on outlines whose arcs were monotonic
    // from the start.
    EXPECT_GT(split, 8);
}

TEST(PolyMeasure, ExtentsAreTheBoxOfTheDensifiedOutline)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    pit::Scope s;
    std::mt19937 rng(1410);
    for (int t = 0; t < 24; ++t) {
        const std::vector<Pt> pts = pit::RandomArcs(rng, t % 2);
        DB_Poly* g = pit::Make(pts, 2 * (t % 3));
        ODB_PolyGeomIter it(g->GetNode());
        SYS_Box box = SYS_Box::Void();
        it.GetExtents(&box, 0);
        // The walk over the outline leaves the iterator on the last segment, whose index is two
        // below the point count.
        EXPECT_EQ(it.GetCurentId(), g->GetPointCount() - 2);
        const auto env = oracle::Envelope(pit::Densify(pts));
        EXPECT_NEAR(box.lowerLeft.x, env.first.x, 1.01);
        EXPECT_NEAR(box.lowerLeft.y, env.first.y, 1.01);
        EXPECT_NEAR(box.upperRight.x, env.second.x, 1.01);
        EXPECT_NEAR(box.upperRight.y, env.second.y, 1.01);
        // The second call starts from the last segment and must still cover the whole outline.
        // With its last argument set to 1 the box grows by half the line width on each side:
        // widths 0, 2 and 4 give 0, 1 and 2 units.
        SYS_Box wide = SYS_Box::Void();
        it.GetExtents(&wide, 1);
        EXPECT_EQ(wide.lowerLeft.x, box.lowerLeft.x - t % 3);
        EXPECT_EQ(wide.upperRight.y, box.upperRight.y + t % 3);
    }
}

// A segment box covers the piece that starts at the current point; a corner box also covers the
// piece that ends there. At point 1 the quarter arc gives (10,0)-(20,10), and the line before it
// stretches the corner box to x = 0. On the last point no segment starts, so the segment call
// leaves the caller's box untouched, while the corner call replaces it with the box of the
// preceding piece instead of adding to it.
TEST(PolyMeasure, SegmentAndCornerExtents)
{
    pit::Scope s;
    DB_Poly* g = pit::Make({P(0, 0), A(10, 0, 10, 10, 10), P(20, 10), P(30, 40)});
    ODB_PolyGeomIter it(g->GetNode());
    it.GoTo(1, 0);
    SYS_Box b = SYS_Box::Void();
    it.GetSegExtents(&b, 0);
    EXPECT_EQ(b, SYS_Box(10, 0, 20, 10));
    it.GetCrnExtents(&b, 0);
    EXPECT_EQ(b, SYS_Box(0, 0, 20, 10));
    it.GetLast();
    const SYS_Box keep = b;
    it.GetSegExtents(&b, 0);
    EXPECT_EQ(b, keep);
    it.GetCrnExtents(&b, 0);
    EXPECT_EQ(b, SYS_Box(20, 10, 30, 40));
    // A negative circle radius counts by its magnitude, so centre 5 and radius -3 give 2 to 8 on
    // both axes.
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(5, 5), -3, 0);
    ODB_PolyGeomIter ci(c->GetNode());
    ci.GetExtents(&b, 0);
    EXPECT_EQ(b, SYS_Box(2, 2, 8, 8));
}

// The return value says how to read the two outputs. 0 means x lies outside the segment, and the
// outputs are then not checked; 1 means a single y, stored in both; 2 means a vertical segment,
// with its lower and upper ends. On the line to (10,5), x = 4 gives 2.
TEST(PolyMeasure, YAtXWorkedCases)
{
    pit::Scope s;
    const struct {
        std::vector<Pt> seg;
        long x;
        int n;
        long ymin, ymax;
    } cases[] = {
        {{P(0, 0), P(10, 5)}, 4, 1, 2, 2},
        {{P(0, 0), P(10, 5)}, 0, 1, 0, 0},
        {{P(0, 0), P(10, 5)}, 11, 0, 0, 0},
        {{P(3, 0), P(3, 7)}, 3, 2, 0, 7},
        {{A(-60, -80, 0, 0, 100), P(60, -80)}, 0, 1, -100, -100},
        {{A(-60, 80, 0, 0, -100), P(60, 80)}, 0, 1, 100, 100},
        {{A(-60, -80, 0, 0, 100), P(60, -80)}, 300, 0, 0, 0},
    };
    for (const auto& c : cases) {
        DB_Poly* g = pit::Make(c.seg);
        ODB_PolyGeomIter it(g->GetNode());
        long lo = 0, hi = 0;
        EXPECT_EQ(it.GetYMinMax_for_x(c.x, &lo, &hi), c.n) << c.x;
        if (c.n) {
            EXPECT_EQ(lo, c.ymin);
            EXPECT_EQ(hi, c.ymax);
        }
    }
}

TEST(PolyMeasure, YAtXAgreesWithExactEvaluation)
{
    pit::Scope s;
    std::mt19937 rng(1411);
    std::uniform_real_distribution<double> u(0.02, 0.98);
    int compared = 0;
    for (int t = 0; t < 12; ++t) {
        DB_Poly* g = pit::Make(pit::RandomArcs(rng, t % 2));
        ODB_PolyGeomIter it(g->GetNode());
        // Splitting comes first because an unsplit arc can pass the same x twice; afterwards a
        // piece has one y at an inner x, which is what the assertion of 1 below relies on.
        it.MakeAllMonoArcs();
        const std::vector<Pt> pts = pit::Read(g);
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Pt &p = pts[i], &q = pts[i + 1];
            if (std::labs(p.x - q.x) < 10)
                continue;
            it.GoTo(static_cast<long>(i), 0);
            for (int k = 0; k < 5; ++k) {
                const long x = std::lround(std::min(p.x, q.x) + u(rng) * std::labs(p.x - q.x));
                // Rounding can put x on an end of the piece, and the comparison is meant for inner
                // points.
                if (x == p.x || x == q.x)
                    continue;
                double exact;
                if (p.r) {
                    // The one of the circle's two points at x that lies on the piece.
                    const double R = std::fabs(double(p.r)), h = std::sqrt(std::max(0.0, R * R - double(x - p.cx) * (x - p.cx)));
                    const double ys[2] = {p.cy - h, p.cy + h};
                    const double s0 = std::atan2(double(p.y - p.cy), double(p.x - p.cx)), w = pit::Sweep(p, q);
                    exact = ys[0];
                    // The candidate's angle is taken from the start of the piece and wrapped into
                    // one turn in the direction of the sweep; it lies on the piece if it does not
                    // exceed the sweep. For the upper half circle from (100,0) to (-100,0) at x =
                    // 0, y = -100 lies three quarter turns along and is rejected, while y = 100
                    // lies one quarter turn along and is taken. The added 4 pi keeps the argument
                    // of fmod positive.
                    for (double y : ys) {
                        double a = std::atan2(y - p.cy, double(x - p.cx)) - s0;
                        if (w >= 0)
                            a = std::fmod(a + 4 * M_PI, 2 * M_PI);
                        else
                            a = -std::fmod(-a + 4 * M_PI, 2 * M_PI);
                        if (std::fabs(a) <= std::fabs(w))
                            exact = y;
                    }
                } else {
                    exact = p.y + double(q.y - p.y) * (x - p.x) / double(q.x - p.x);
                }
                long lo = 0, hi = 0;
                ASSERT_EQ(it.GetYMinMax_for_x(x, &lo, &hi), 1);
                EXPECT_NEAR(double(lo), exact, 1.0) << "piece " << i << " x " << x;
                EXPECT_EQ(lo, hi);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 100);
}

// The result is 1 near the start, 3 near the end, 2 on the inner part and 0 elsewhere. The
// tolerance of 4 serves the ends and is applied per axis: (98,-4) is about 4.47 from the end
// (100,0) but still counts. It does not widen the inner part, so (50,1) gives 0.
TEST(PolyMeasure, PointOnSegment)
{
    pit::Scope s;
    DB_Poly* g = pit::Make({P(0, 0), P(100, 0)});
    ODB_PolyGeomIter it(g->GetNode());
    const struct {
        long x, y;
        int r;
    } line[] = {{2, 3, 1}, {98, -4, 3}, {50, 0, 2}, {50, 1, 0}, {-10, 0, 0}};
    for (const auto& c : line)
        EXPECT_EQ(it.IsPointInSeg(SYS_Point(c.x, c.y), 4), c.r) << c.x << "," << c.y;
    DB_Poly* a = pit::Make({A(100, 0, 0, 0, 100), P(-100, 0)});
    ODB_PolyGeomIter ai(a->GetNode());
    const struct {
        long x, y;
        int r;
    } arc[] = {{0, 100, 2}, {0, -100, 0}, {101, 2, 1}, {-99, 0, 3}, {0, 90, 0}, {60, 80, 2}, {71, 71, 0}, {300, 0, 0}};
    // Lying on the circle is not enough: (0,-100) is on the half that the arc does not cover. On
    // the inner part (60,80) fits exactly, while (71,71), about 100.4 from the centre, is already
    // rejected.
    for (const auto& c : arc)
        EXPECT_EQ(ai.IsPointInSeg(SYS_Point(c.x, c.y), 4), c.r) << c.x << "," << c.y;
}

TEST(PolyMeasure, DistancesToSegmentsAndArcs)
{
    pit::Scope s;
    DB_Poly* g = pit::Make({P(0, 0), A(100, 0, 100, 50, 50), P(150, 50)});
    ODB_PolyGeomIter it(g->GetNode());
    double d = 0;
    SYS_Point n;
    it.GetDistSegToPoint(SYS_Point(50, 30), &d, &n);
    EXPECT_DOUBLE_EQ(d, 30);
    EXPECT_EQ(n, SYS_Point(50, 0));
    // The SQ variants work in squared units: from (-30,40) the nearest point is the start, and 900
    // + 1600 = 2500.
    it.SQGetDistSegToPoint(SYS_Point(-30, 40), &d, &n);
    EXPECT_DOUBLE_EQ(d, 2500);
    EXPECT_EQ(n, SYS_Point(0, 0));
    // The check variants read the distance argument as a limit and overwrite it only when the
    // segment is closer. A caller can thus carry one variable through many segments to find the
    // nearest. At distance 30 a limit of 20 stays as it is, and 31 becomes 30.
    double lim = 20;
    EXPECT_EQ(it.CheckDistSegToPoint(SYS_Point(50, 30), &lim, &n), 0);
    EXPECT_EQ(lim, 20);
    lim = 31;
    EXPECT_EQ(it.CheckDistSegToPoint(SYS_Point(50, 30), &lim, &n), 1);
    EXPECT_DOUBLE_EQ(lim, 30);
    it.GetNext();
    // The arc runs counter-clockwise from the bottom of its circle to its right.
    it.GetDistSegToPoint(SYS_Point(100, 50), &d, &n);
    EXPECT_DOUBLE_EQ(d, 50);
    // The ray from the centre meets the arc near (135.36, 14.64), which rounds to (135,15). The
    // distance is then the hypotenuse of 65 and 65, about 91.92, and not the exact 91.42.
    it.GetDistSegToPoint(SYS_Point(200, -50), &d, &n);
    // Measured to the nearest point rounded onto the grid.
    EXPECT_NEAR(d, std::hypot(65, 65), 1e-9);
    EXPECT_EQ(n, SYS_Point(135, 15));
    // Beyond the arc's range the nearer end is the nearest point.
    it.GetDistSegToPoint(SYS_Point(0, 100), &d, &n);
    EXPECT_EQ(n, SYS_Point(100, 0));
    double sq = 100;
    EXPECT_EQ(it.SQCheckDistSegToPoint(SYS_Point(0, 100), &sq, &n), 0);
}

// Arc data must follow the points. A move shifts the centre, and a mirror also flips the sign of
// the radius because the direction of travel reverses. The segment forms change just the two ends
// of the current segment and the arc that starts there, so the third point stays put in MoveSeg.
// Whole-outline calls may leave the iterator at the end, hence the repositioning before each
// segment call.
TEST(PolyMeasure, MovesAndTransforms)
{
    pit::Scope s;
    DB_Poly* g = pit::Make({A(0, 0, 10, 0, 10), P(20, 0), P(20, 20)});
    ODB_PolyGeomIter it(g->GetNode());
    it.Move(SYS_Point(5, -5));
    EXPECT_TRUE(it.IsLast());
    EXPECT_EQ(pit::Read(g), (std::vector<Pt>{A(5, -5, 15, -5, 10), P(25, -5), P(25, 15)}));
    it.GetFirst();
    it.MoveSeg(SYS_Point(-5, 5));
    EXPECT_EQ(pit::Read(g), (std::vector<Pt>{A(0, 0, 10, 0, 10), P(20, 0), P(25, 15)}));
    SYS_Transform mirror;
    mirror.SetMirror(SYS_Point(0, 0), 0L);  // about the x axis
    it.LinConvGeom(mirror);
    EXPECT_EQ(pit::Read(g), (std::vector<Pt>{A(0, 0, 10, 0, -10), P(20, 0), P(25, -15)}));
    SYS_Transform move;
    move.SetMove(1L, 2L);
    it.GoTo(1, 0);
    it.LinConvSeg(move);
    EXPECT_EQ(pit::Read(g), (std::vector<Pt>{A(0, 0, 10, 0, -10), P(21, 2), P(26, -13)}));
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(1, 1), 4, 0);
    ODB_PolyGeomIter ci(c->GetNode());
    SYS_Transform scale;
    scale.SetScale(SYS_Point(0, 0), 2.0);
    ci.LinConvGeom(scale);
    EXPECT_EQ(c->GetCenter(), SYS_Point(2, 2));
    EXPECT_EQ(c->GetRadius(), 8);
}

// The step count the approximation must give, worked out here.
int pm_expected_count(double sweep, double R, int mode, double tol)
{
    // The step is the angle of a chord whose height is d on a circle of radius W. Mode -1 keeps
    // its vertices on the arc itself. The other modes put them on the circle enlarged by the
    // tolerance, where mode 1 may cut down to the arc, a depth of one tolerance, and mode 0 down
    // to one tolerance inside it, a depth of two.
    const double W = mode >= 0 ? std::trunc(R + tol) : R, d = mode == 0 ? 2 * tol : tol;
    // The step is limited to a quarter turn. With tolerance 381 and radii from 2000, as used
    // below, just mode 0 reaches this limit, for radii up to 2220.
    const bool capped = W * (1 - std::sqrt(0.5)) <= d;
    const double step = capped ? M_PI / 2 : 2 * std::acos(1 - d / W);
    double reduced = std::fabs(sweep);
    // Balanced mode leaves the end pieces' angle out of the count.
    if (mode == 0 && !capped)
        reduced = std::max(0.0, reduced - 2 * std::acos(1 - tol / R));
    // Rounding down and adding one keeps the step within its limit. For a half circle of radius
    // 100000 and tolerance 381, mode -1 has a step of about 0.17464, so 17.99 becomes 18; mode 1
    // has about 0.17431, so 18.02 becomes 19.
    return static_cast<int>(reduced / step) + 1;
}

TEST(PolyMeasure, ApproximationPointsLieWithinTheToleranceInTheGivenCount)
{
    pit::Scope s;
    std::mt19937 rng(1412);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI), span(0.1, 6.0);
    std::uniform_int_distribution<long> rad(2000, 3000000);
    for (int t = 0; t < 60; ++t) {
        const long R = rad(rng);
        const double a0 = ang(rng), w = span(rng) * (t % 2 ? 1 : -1);
        const SYS_Point c(1000, -2000);
        const SYS_Point p(std::lround(c.x + R * std::cos(a0)), std::lround(c.y + R * std::sin(a0)));
        const SYS_Point q(std::lround(c.x + R * std::cos(a0 + w)), std::lround(c.y + R * std::sin(a0 + w)));
        const long r = w > 0 ? R : -R;
        const Pt pp = A(p.x, p.y, c.x, c.y, r), qq = P(q.x, q.y);
        // The sweep is taken from the rounded end points, since those are what the approximation
        // receives; the unrounded angle could give another count close to a step boundary.
        const double sweep = pit::Sweep(pp, qq);
        for (int mode : {-1, 0, 1}) {
            SCOPED_TRACE(testing::Message() << "t " << t << " mode " << mode);
            const double tol = 381.0;
            LCC_Vector<SYS_Point> out;
            const int n = SGU::ApproximateArc(p, q, c, r, mode, &out, tol);
            EXPECT_EQ(n, pm_expected_count(sweep, R, mode, tol));
            // The output leaves out both ends of the arc. On the arc, n chords have n - 1 points
            // between them; the outer polygons have n vertices, except that a single step is the
            // plain chord with none.
            EXPECT_EQ(out.GetCount(), mode >= 0 && n != 1 ? n : n - 1);
            std::vector<SYS_Point> chain{p};
            for (int i = 0; i < out.GetCount(); ++i)
                chain.push_back(out[i]);
            chain.push_back(q);
            // Every point lies within the tolerance of the arc: on it (mode
            // -1), outside it by at most the tolerance (modes 0 and 1).
            for (size_t i = 1; i + 1 < chain.size(); ++i) {
                const double d = std::hypot(double(chain[i].x - c.x), double(chain[i].y - c.y));
                // The vertices turn the start point, itself on the grid.
                if (mode < 0 || n == 1) {
                    EXPECT_NEAR(d, R, 1.5);
                } else {
                    EXPECT_LE(d - R, tol + 1);
                }
                EXPECT_GE(d, R - 1.5);
            }
            // The chords stay within the tolerance too: inside the arc for
            // mode -1, across it for mode 0, outside for mode 1. A balanced
            // arc shorter than its two end angles and one step is its chord.
            for (size_t i = 0; (mode != 0 || n > 1) && i + 1 < chain.size(); ++i) {
                // The midpoint stands for the chord: with both ends on the arc it is the place
                // where the chord is deepest inside.
                const double mx = (chain[i].x + chain[i + 1].x) / 2.0, my = (chain[i].y + chain[i + 1].y) / 2.0;
                EXPECT_LE(std::fabs(std::hypot(mx - c.x, my - c.y) - R), tol + 1) << "chord " << i;
            }
        }
    }
}

// One overload replaces the arcs in the record and returns the sum of the step counts, which is 0
// without arcs. The other leaves the record alone, appends the whole outline, plain corners
// included, to a vector and returns the number of points appended. The vector form has to run
// first here, while the arcs still exist, so that both results can be compared point by point.
TEST(PolyMeasure, ApproximatingAllArcsOfARecord)
{
    pit::Scope s;
    DB_Poly* plain = pit::Make(pit::Corners({{0, 0}, {10, 0}, {10, 10}}));
    ODB_PolyGeomIter pi(plain->GetNode());
    EXPECT_EQ(pi.ApproximateAllArcs(1, 381.0), 0);
    EXPECT_EQ(plain->GetPointCount(), 3);
    LCC_Vector<SYS_Point> v;
    EXPECT_EQ(pi.ApproximateAllArcs(1, &v, 381.0), 3);
    EXPECT_EQ(v[2], SYS_Point(10, 10));

    // A counter-clockwise half circle over the axis, then a clockwise one
    // under it: mode 1 gives the first its tangent polygon outside, and
    // turned for the second, points on the arc.
    const long R = 100000;
    DB_Poly* g = pit::Make({A(R, 0, 0, 0, R), A(-R, 0, -2 * R, 0, -R), P(-3 * R, 0)});
    ODB_PolyGeomIter it(g->GetNode());
    LCC_Vector<SYS_Point> w;
    const int appended = it.ApproximateAllArcs(1, &w, 381.0);
    EXPECT_EQ(g->GetPointCount(), 3);
    const int inserted = it.ApproximateAllArcs(1, 381.0);
    EXPECT_TRUE(it.IsLast());
    EXPECT_EQ(g->GetArcCount(), 0);
    EXPECT_EQ(g->GetPointCount(), appended);
    const int n1 = pm_expected_count(M_PI, R, 1, 381.0), n2 = pm_expected_count(M_PI, R, -1, 381.0);
    EXPECT_EQ(inserted, n1 + n2);
    // The step counts are 19 and 18, so the call returns 37, but the clockwise arc adds one point
    // fewer than its steps. That makes 3 + 19 + 17 = 39 points, with the former middle point at
    // index 20.
    ASSERT_EQ(g->GetPointCount(), 3 + n1 + n2 - 1);
    for (long i = 1; i <= n1; ++i) {
        const SYS_Point q = g->GetPoint(i)->Get();
        const double d = std::hypot(double(q.x), double(q.y));
        EXPECT_GE(d, R - 1) << i;
        EXPECT_LE(d, R + 382) << i;
        EXPECT_GT(q.y, 0) << i;
    }
    EXPECT_EQ(g->GetPoint(n1 + 1)->Get(), SYS_Point(-R, 0));
    for (long i = n1 + 2; i < g->GetPointCount() - 1; ++i) {
        const SYS_Point q = g->GetPoint(i)->Get();
        EXPECT_NEAR(std::hypot(double(q.x + 2 * R), double(q.y)), R, 1.0) << i;
        EXPECT_LT(q.y, 0) << i;
    }
    for (long i = 0; i < g->GetPointCount(); ++i)
        EXPECT_EQ(g->GetPoint(i)->Get(), w[static_cast<int>(i)]) << i;
}

// An end may miss the circle by one unit, which leaves room for grid rounding: a start at distance
// 101 from the centre passes with radius 100, and 102 fails. Both ends are tested, in either
// direction of travel.
TEST(PolyMeasure, ArcValidity)
{
    pit::Scope s;
    const struct {
        std::vector<Pt> arc;
        int valid;
    } cases[] = {
        {{A(100, 0, 0, 0, 100), P(0, 100)}, 1},
        {{A(100, 0, 0, 0, -100), P(0, 110)}, 0},
        {{A(100, 0, 0, 0, 100), P(0, 110)}, 0},
        {{A(101, 0, 0, 0, 100), P(0, 100)}, 1},
        {{A(102, 0, 0, 0, 100), P(0, 100)}, 0},
    };
    for (const auto& c : cases) {
        DB_Poly* g = pit::Make(c.arc);
        ODB_PolyGeomIter it(g->GetNode());
        EXPECT_EQ(it.IsArcValid(), c.valid) << c.arc[0].x << " " << c.arc[1].y;
    }
}

TEST(PolyMeasure, Comparison)
{
    pit::Scope s;
    auto cmp = [](DBD_GeomHdr* a, DBD_GeomHdr* b, long tol) {
        ODB_PolyGeomIter i(a->GetNode()), j(b->GetNode());
        return i.CompareGeometry(j, tol);
    };
    const auto line = pit::Corners({{0, 0}, {10, 0}, {10, 10}});
    DB_Poly* a = pit::Make(line);
    DB_Poly* b = pit::Make(line);
    EXPECT_EQ(cmp(a, b, 0), 1);
    DB_Poly* moved = pit::Make(pit::Corners({{0, 0}, {10, 3}, {10, 10}}));
    // The tolerance is inclusive: a y that differs by 3 fails at 2 and passes at 3.
    EXPECT_EQ(cmp(a, moved, 2), 0);
    EXPECT_EQ(cmp(a, moved, 3), 1);
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), 5, 0);
    EXPECT_EQ(cmp(a, c, 100), 0);
    EXPECT_EQ(cmp(c, c, 0), 1);
    // Differing point counts or kinds of geometry are unequal however large the tolerance is.
    EXPECT_EQ(cmp(a, pit::Make(pit::Corners({{0, 0}, {10, 0}})), 100), 0);
    // Closed contours with other start points, arcs following their points.
    DB_Poly* ring = pit::Make({P(0, 0), A(10, 0, 10, 5, 5), P(10, 10), P(0, 10), P(0, 0)});
    DB_Poly* turned = pit::Make({A(10, 0, 10, 5, 5), P(10, 10), P(0, 10), P(0, 0), P(10, 0)});
    EXPECT_EQ(cmp(ring, turned, 0), 1);
    DB_Poly* turned2 = pit::Make({P(0, 10), P(0, 0), A(10, 0, 10, 5, 5), P(10, 10), P(0, 10)});
    EXPECT_EQ(cmp(ring, turned2, 0), 1);
    DB_Poly* straight = pit::Make(pit::Corners({{0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(cmp(ring, straight, 0), 0);
    ODB_PolyGeomIter none;
    ODB_PolyGeomIter ai(a->GetNode());
    EXPECT_EQ(ai.CompareGeometry(none, 0), 0);
}

// The arc of the first segment counts as every other segment's does.
TEST(PolyMeasure, ComparisonOfTheFirstSegmentsArc)
{
    pit::Scope s;
    const std::vector<Pt> half = {A(-100, 0, 0, 0, 100), P(100, 0)};
    const struct {
        const char* name;
        std::vector<Pt> a, b;
        long tolerance;
        int equal;
    } cases[] = {
        {"a half circle and itself", half, half, 0, 1},
        {"a half circle and its chord", half, {P(-100, 0), P(100, 0)}, 0, 0},
        {"the chord and a half circle", {P(-100, 0), P(100, 0)}, half, 0, 0},
        {"the other half", half, {A(-100, 0, 0, 0, -100), P(100, 0)}, 0, 0},
        {"a centre moved within the tolerance", half, {A(-100, 0, 0, 2, 100), P(100, 0)}, 2, 1},
        {"a centre moved beyond it", half, {A(-100, 0, 0, 3, 100), P(100, 0)}, 2, 0},
        {"an arc first, then a line", {A(-100, 0, 0, 0, 100), P(100, 0), P(100, 50)},
         {P(-100, 0), P(100, 0), P(100, 50)}, 0, 0},
    };
    // Both orders of arc and chord are tried, because a check that looks at the arcs of one side
    // alone would miss the other order. The two half circles share their ends, centre and size, so
    // the sign of the radius alone tells them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DB_Poly* a = pit::Make(c.a);
        DB_Poly* b = pit::Make(c.b);
        ODB_PolyGeomIter i(a->GetNode()), j(b->GetNode());
        EXPECT_EQ(i.CompareGeometry(j, c.tolerance), c.equal);
    }
}

std::string pm_dump(const ODB_PolyGeomIter& it)
{
    std::FILE* f = std::tmpfile();
    it.DumpObject(f);
    // The stream must be repositioned between writing and reading. At most 511 characters are
    // read, so the expected dumps have to stay shorter than that.
    std::rewind(f);
    char text[512] = {};
    text[std::fread(text, 1, sizeof text - 1, f)] = 0;
    std::fclose(f);
    return text;
}

TEST(PolyMeasure, DumpOfSegments)
{
    pit::Scope s;
    EXPECT_EQ(pm_dump(ODB_PolyGeomIter(pit::Make(pit::Corners({{0, 0}, {10, 0}}))->GetNode())), "SEG 0\t(0,0 10,0) \n");
    EXPECT_EQ(pm_dump(ODB_PolyGeomIter(pit::Make({P(3, 3)})->GetNode())), "Invalid or Empty segment\n");
    // The dump starts at segment 0 although the iterator stands on the last point, and it must
    // leave the iterator there.
    ODB_PolyGeomIter it(pit::Make({A(0, 0, 5, 0, -5), P(10, 0), P(10, 7)})->GetNode());
    it.GetLast();
    EXPECT_EQ(pm_dump(it), "SEG 0\t(0,0 10,0) ARC(C:5,0 R:-5)\nSEG 1\t(10,0 10,7) \n");
    EXPECT_TRUE(it.IsLast());
}

TEST(PolyMeasure, ExchangeFormatReadsBackEqual)
{
    pit::Scope s;
    std::mt19937 rng(1413);
    for (int t = 0; t < 10; ++t) {
        DB_Poly* g = pit::Make(pit::RandomArcs(rng, t % 2));
        std::FILE* f = std::tmpfile();
        g->OutPoly(f);
        std::rewind(f);
        DB_Poly* back = DB_Poly::Create(f);
        std::fclose(f);
        ASSERT_NE(back, nullptr);
        ODB_PolyGeomIter i(g->GetNode()), j(back->GetNode());
        EXPECT_EQ(i.CompareGeometry(j, 0), 1);
        // The points are compared as well, because CompareGeometry accepts a closed outline with
        // another start point, while the format has to keep the order.
        EXPECT_EQ(pit::Read(back), pit::Read(g));
    }
}

}  // namespace

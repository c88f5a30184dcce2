// The offset engine: joins, caps, circles and points, overlap removal, the
// crossing of two pieces, and whole offsets against Clipper's offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "oracles.h"
#include "polyiter_fixture.h"
#include "sgu.h"
#include "sgu_expand_fixture.h"

using pit::A;
using pit::P;
using pit::Pt;

namespace {

// Only the coordinates count, so a point that starts an arc is found as readily as a straight
// corner. Tests that care about the arc compare the whole Pt instead.
bool ExpHas(const std::vector<Pt>& v, long x, long y)
{
    return std::any_of(v.begin(), v.end(), [&](const Pt& p) { return p.x == x && p.y == y; });
}

// Index of the point (x, y), or -1.
long ExpIndex(const std::vector<Pt>& v, long x, long y)
{
    // The first match wins, so on a closed outline the start is returned and not its repeat at the
    // end. Callers assert that the result is not -1 before they index with it.
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].x == x && v[i].y == y)
            return static_cast<long>(i);
    return -1;
}

// Arcs become short chords and the points are rounded, because Clipper works on integer
// coordinates. The repeated last point of a closed outline is kept, so a caller that wants it
// offset as a closed polygon pops it first.
oracle::Path ExpPath(const std::vector<Pt>& v)
{
    oracle::Path path;
    for (const oracle::DPoint& q : pit::Densify(v, 0.25))
        path.push_back({std::llround(q.x), std::llround(q.y)});
    return path;
}

// Shoelace sum over all rings, halved. The sign is dropped only at the very end, so a hole that
// runs the other way round is subtracted from its outer ring: a 10 x 10 square sums to 200 and
// gives 100, and a 2 x 2 hole in it brings that down to 96.
double ExpArea(const oracle::Paths& ps)
{
    double a = 0;
    for (const oracle::Path& p : ps)
        for (size_t i = 0; i < p.size(); ++i) {
            const oracle::IntPoint& u = p[i];
            const oracle::IntPoint& w = p[(i + 1) % p.size()];
            a += double(u.X) * double(w.Y) - double(w.X) * double(u.Y);
        }
    return std::fabs(a / 2);
}

// The index wraps round, so the closing edge is counted even though the ring does not repeat its
// first point. If a ring does repeat it, the extra edge has length 0 and changes nothing.
double ExpPerimeter(const oracle::Path& p)
{
    double l = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const oracle::IntPoint& u = p[i];
        const oracle::IntPoint& w = p[(i + 1) % p.size()];
        l += std::hypot(double(u.X - w.X), double(u.Y - w.Y));
    }
    return l;
}

}  // namespace

// ---------------------------------------------------------------------------
// Joins and caps.

TEST(Expand, RightAngleOuterCornerByJoinShape)
{
    pit::Scope scope;
    // The path runs along +x to the origin and turns to -y; d = 100 puts
    // the offset on the left, outside the turn.
    const std::vector<Pt> path = {P(-1000, 0), P(0, 0), P(0, -1000)};
    // The octagon join cuts the corner with one 45 degree chamfer. Its ends lie 100 * tan(22.5
    // degrees) = 41.4 past the ends of the two offset runs, hence (41, 100) and (100, 41).
    const ExpRun oct = ExpandPts(path, 100, ExpOctagon);
    const long i = ExpIndex(oct.side[0], 0, 100);
    ASSERT_GE(i, 0);
    // The checks below read up to index i + 3. ASSERT leaves the test here, where EXPECT would
    // carry on and index past the end.
    ASSERT_LT(i + 3, long(oct.side[0].size()));
    EXPECT_EQ(oct.side[0][i + 1], P(41, 100));
    EXPECT_EQ(oct.side[0][i + 2], P(100, 41));
    // P2 = (100, 0) starts the vertical run, which absorbs it.
    EXPECT_EQ(oct.side[0][i + 3].x, 100);
    EXPECT_LE(oct.side[0][i + 3].y, 0);

    // The sharp mitre extends both offset lines, y = 100 and x = 100, to their crossing at (100,
    // 100), so a single point stands where the octagon has two.
    const ExpRun sharp = ExpandPts(path, 100, ExpSharpMitre);
    const long j = ExpIndex(sharp.side[0], 0, 100);
    ASSERT_GE(j, 0);
    EXPECT_EQ(sharp.side[0][j + 1], P(100, 100));
    EXPECT_EQ(sharp.side[0][j + 2].x, 100);
    EXPECT_LE(sharp.side[0][j + 2].y, 0);

    const ExpRun round = ExpandPts(path, 100, 0);
    const long k = ExpIndex(round.side[0], 0, 100);
    ASSERT_GE(k, 0);
    // The arc is stored on its starting point as centre and signed radius. The path turns right,
    // so the join runs clockwise from (0, 100) to (100, 0), and clockwise arcs carry a negative
    // radius.
    EXPECT_EQ(round.side[0][k], A(0, 100, 0, 0, -100));
    EXPECT_EQ(round.side[0][k + 1].x, 100);
    EXPECT_EQ(round.side[0][k + 1].y, 0);
}

TEST(Expand, OpenPathCapsBothEnds)
{
    pit::Scope scope;
    const ExpRun r = ExpandPts({P(0, 0), P(1000, 0)}, 50, 0);
    const std::vector<Pt>& v = r.side[0];
    ASSERT_GE(v.size(), 4u);
    // A side starts and ends on the path's own axis, 50 beyond its ends. Each round cap is
    // therefore a quarter circle per side: here clockwise from (-50, 0) to (0, 50), and at the far
    // end from (1000, 50) to (1050, 0).
    EXPECT_EQ(v.front(), A(-50, 0, 0, 0, -50));
    EXPECT_EQ(v[1].x, 0);
    EXPECT_EQ(v[1].y, 50);
    const long e = ExpIndex(v, 1000, 50);
    ASSERT_GE(e, 0);
    EXPECT_EQ(v[e], A(1000, 50, 1000, 0, -50));
    EXPECT_EQ(v.back().x, 1050);
    EXPECT_EQ(v.back().y, 0);

    // Both sides: the right half mirrors the left one.
    const ExpRun two = ExpandPts({P(0, 0), P(1000, 0)}, 50, ExpTwoSides);
    // Both sides share the axis points (-50, 0) and (1050, 0), which is what lets the two halves
    // be joined into one closed band.
    ASSERT_FALSE(two.side[1].empty());
    EXPECT_EQ(two.side[1].front().x, -50);
    EXPECT_TRUE(ExpHas(two.side[1], 0, -50));
    EXPECT_TRUE(ExpHas(two.side[1], 1000, -50));
    EXPECT_EQ(two.side[1].back().x, 1050);
    EXPECT_EQ(two.side[1].back().y, 0);

    // The octagon caps: a chamfer at 45 degrees.
    const ExpRun oct = ExpandPts({P(0, 0), P(1000, 0)}, 50, ExpOctagon);
    // The chamfer reaches 50 * tan(22.5 degrees) = 20.7 past the end. The expected 20 means that
    // the fraction is cut off, not rounded to 21.
    EXPECT_TRUE(ExpHas(oct.side[0], 1020, 50));
    EXPECT_TRUE(ExpHas(oct.side[0], 1050, 20));
    EXPECT_TRUE(ExpHas(oct.side[0], -50, 20));
}

TEST(Expand, CirclesAndSinglePoints)
{
    pit::Scope scope;
    // Side 0 works with d and side 1 with -d. A circle's radius becomes r plus that distance, so
    // 100 with d = 20 gives 120 and 80, and -100 leaves nothing. A single point has no radius to
    // add to: the side whose distance is negative gets a circle of that size and the other stays
    // empty, so d = 50 fills side 1 only.
    struct Case {
        bool circle;
        long r, d;
        int mode;
        long r0, r1;  // radius of the side's result circle, 0 none
    } cases[] = {
        {true, 100, 20, ExpTwoSides, 120, 80},
        {true, 100, -100, 0, 0, 0},
        {true, 100, -20, 0, 80, 0},
        {false, 0, -50, 0, 50, 0},
        {false, 0, 50, ExpTwoSides, 0, 50},
    };
    const SYS_Point c(5000, 7000);
    for (const Case& k : cases) {
        // A lone point is passed as a poly with one corner, so both kinds of input take the same
        // route through ExpandOf.
        DBD_GeomHdr* g = k.circle ? static_cast<DBD_GeomHdr*>(DB_Circle::CreateTemp(c, k.r))
                                  : static_cast<DBD_GeomHdr*>(pit::Make({P(c.x, c.y)}));
        const ExpRun res = ExpandOf(g, k.d, k.mode);
        g->Delete();
        const long want[2] = {k.r0, k.r1};
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(testing::Message() << "circle " << k.circle << " d " << k.d << " side " << s);
            const std::vector<Pt>& v = res.side[s];
            // A wanted radius of 0 stands for no result at all, so the side has to be empty rather
            // than hold a ring shrunk to a point.
            if (!want[s]) {
                EXPECT_TRUE(v.empty());
                continue;
            }
            ASSERT_GE(v.size(), 3u);
            // The ring starts and closes at its leftmost point: for radius 120 round x = 5000 that
            // is x = 4880.
            EXPECT_EQ(v.back().y, v.front().y);
            EXPECT_EQ(v.front().x, c.x - want[s]);
            EXPECT_EQ(v.front().y, c.y);
            EXPECT_EQ(v.back().x, c.x - want[s]);
            // The last point only closes the ring and starts no arc, so it is left out. The radius
            // is compared without its sign, which leaves the direction of the ring open.
            for (size_t i = 0; i + 1 < v.size(); ++i) {
                EXPECT_NEAR(std::hypot(double(v[i].x - c.x), double(v[i].y - c.y)), double(want[s]), 1.0);
                EXPECT_EQ(std::labs(v[i].r), want[s]);
            }
            ExpectMonoArcs(v);
        }
    }
}

TEST(Expand, FirstArcTowardItsCentreVanishes)
{
    pit::Scope scope;
    // An arc of radius 30 turning left, offset 40 to the left.
    ExpProbe e;
    // The calls follow the path: Initiate sets the distance, then the arc's centre and radius are
    // given between the corners at its two ends.
    e.Initiate(40, ExpMode(0), 0, nullptr, nullptr);
    e.AddCorner(SYS_Point(0, 0));
    e.AddArc(SYS_Point(30, 0), 30);
    e.AddCorner(SYS_Point(60, 0));
    // The centre lies on the offset side, so the radius would become 30 - 40 = -10 and no arc can
    // remain. The state is read before Finish.
    EXPECT_EQ(e.State(0), -1);
    e.Finish();
    // Away from the centre the arc survives with radius 70... on side 1.
    ExpProbe f;
    f.Initiate(-40, ExpMode(0), 0, nullptr, nullptr);
    f.AddCorner(SYS_Point(0, 0));
    f.AddArc(SYS_Point(30, 0), 30);
    f.AddCorner(SYS_Point(60, 0));
    // With the distance negated the radius grows to 30 + 40 = 70 and the piece is kept.
    EXPECT_EQ(f.State(0), 0);
}

TEST(Expand, NearCoincidentCornersAreOne)
{
    pit::Scope scope;
    const ExpRun a = ExpandPts({P(0, 0), P(1, 1), P(1000, 0)}, 50, 0);
    const ExpRun b = ExpandPts({P(0, 0), P(1000, 0)}, 50, 0);
    // The whole point lists are compared, arc data included, so the corner at (1, 1) must leave no
    // trace, not even in the start cap.
    EXPECT_EQ(a.side[0], b.side[0]);
    // Within 3 units later on: the corners merge at their midpoint, no
    // short piece is left.
    const ExpRun c = ExpandPts({P(0, 0), P(1000, 0), P(1002, 2), P(2000, 0)}, 50, 0);
    // The gap is measured as |dx| + |dy|. Neighbours have to be more than 3 apart, the same
    // distance within which the corners were merged.
    for (size_t i = 0; i + 1 < c.side[0].size(); ++i) {
        const Pt &p = c.side[0][i], &q = c.side[0][i + 1];
        EXPECT_GT(std::labs(p.x - q.x) + std::labs(p.y - q.y), 3) << i;
    }
}

// ---------------------------------------------------------------------------
// Crossing of two pieces.

TEST(Expand, CrossingOfStraightPieces)
{
    pit::Scope scope;
    SGU_Expand e;
    // The distance given here, 10, equals the widest gap between boxes that the table still
    // accepts.
    e.Initiate(10, ExpMode(0), 0, nullptr, nullptr);
    // A radius of 0 makes the piece straight, and the centre is then just a filler. The cases
    // below shift the second piece against this one, which runs from (0, 0) to (100, 0).
    const SYS_Arc a(SYS_Point(0, 0), SYS_Point(100, 0), SYS_Point(0, 0), 0);
    struct Case {
        SYS_Point s, t;
        int found;
        SYS_Point x;
    } cases[] = {
        {{110, -50}, {110, 50}, 1, {110, 0}},  // boxes 10 apart: the ray crossing
        {{111, -50}, {111, 50}, 0, {0, 0}},    // 11 apart: never
        {{50, 1}, {150, 1}, 1, {100, 1}},      // an end 1 unit off
        {{50, 2}, {150, 2}, 0, {0, 0}},        // 2 units off
        {{105, 5}, {70, 10}, 1, {140, 0}},     // ray crossing 40 outside A's box
        {{105, 5}, {50, 10}, 0, {0, 0}},       // 60 outside
    };
    // In the fifth case the second piece falls by 5 over 35 units, so extended back from (105, 5)
    // it meets y = 0 at x = 140, which is 40 past the end of the first. The sixth falls by 5 over
    // 55 and meets it at 160, which is 60 past the end and too far.
    for (const Case& k : cases) {
        SYS_Point x(0, 0);
        const SYS_Arc b(k.s, k.t, SYS_Point(0, 0), 0);
        EXPECT_EQ(e.GetCross(a, b, &x), k.found) << k.s.x << "," << k.s.y;
        // The point is compared only after a hit, since a miss makes no promise about it.
        if (k.found) {
            EXPECT_EQ(x.x, k.x.x);
            EXPECT_EQ(x.y, k.x.y);
        }
    }
}

TEST(Expand, JointTurn)
{
    pit::Scope scope;
    DB_Poly* a = pit::Make({P(0, 0), P(100, 0)});
    DB_Poly* left = pit::Make({P(100, 0), P(100, 100)});
    DB_Poly* on = pit::Make({P(100, 0), P(200, 1)});
    DB_Poly* back = pit::Make({P(100, 0), P(0, 1)});
    ODB_PolyGeomIter ia(&a->GetNode()), il(&left->GetNode()), io(&on->GetNode()), ib(&back->GetNode());
    // Each iterator has to stand on its first piece before two of them can be compared. The polys
    // are deleted only after the last call, because the iterators were built on their nodes.
    ia.GetFirst();
    il.GetFirst();
    io.GetFirst();
    ib.GetFirst();
    EXPECT_EQ(SGU_Expand::GetJointTurn(&ia, &il, 1), 1);
    // The third argument picks the side, so the same left turn changes sign with it.
    EXPECT_EQ(SGU_Expand::GetJointTurn(&ia, &il, -1), -1);
    // A rise of 1 over 100 units still counts as going straight on.
    EXPECT_EQ(SGU_Expand::GetJointTurn(&ia, &io, 1), 0);
    // A near reversal is a case of its own. The cross product of (100, 0) and (-100, 1) is +100,
    // which alone would make it a left turn like the first pair, yet -1 is expected.
    EXPECT_EQ(SGU_Expand::GetJointTurn(&ia, &ib, 1), -1);
    for (DB_Poly* g : {a, left, on, back})
        g->Delete();
}

// ---------------------------------------------------------------------------
// Overlap removal.

TEST(Expand, InnerRightAngleIsCutAtTheCrossing)
{
    pit::Scope scope;
    // Turning left with the offset on the left: the inside of the turn.
    const ExpRun r = ExpandPts({P(0, 0), P(1000, 0), P(1000, 1000)}, 100, 0);
    const std::vector<Pt>& v = r.side[0];
    // The offset runs are y = 100 and x = 900. Both must be cut back to their crossing at (900,
    // 100), after which the outline goes straight on to (900, 1000).
    const long i = ExpIndex(v, 900, 100);
    ASSERT_GE(i, 0) << testing::PrintToString(v);
    EXPECT_EQ(v[i + 1].x, 900);
    EXPECT_EQ(v[i + 1].y, 1000);
    // An uncut first run would reach on to (1000, 100) and be caught here. The strict bounds leave
    // out the end cap, whose points start at y = 1000.
    for (const Pt& p : v)
        EXPECT_FALSE(p.x > 900 && p.y > 0 && p.y < 1000) << p.x << "," << p.y;
}

TEST(Expand, ZigzagArcsAreMonotone)
{
    pit::Scope scope;
    std::vector<Pt> zig;
    for (int i = 0; i < 12; ++i)
        zig.push_back(P(i * 300, (i % 2) * 400));
    // The edges are 500 long (300 across, 400 up), and the offset of 120 meets an inner corner on
    // one side and an outer corner on the other at each turn.
    for (int mode : {0, int(ExpTwoSides)}) {
        const ExpRun r = ExpandPts(zig, 120, mode);
        ASSERT_FALSE(r.side[0].empty());
        ExpectMonoArcs(r.side[0]);
        ExpectMonoArcs(r.side[1]);
    }
}

TEST(Expand, StaircaseNeverGoesBackInX)
{
    pit::Scope scope;
    std::vector<Pt> stair;
    for (int i = 0; i < 10; ++i) {
        stair.push_back(P(i * 100, i * 100));
        stair.push_back(P(i * 100 + 100, i * 100));
    }
    // One sign puts the offset above the stairs and the other below, so inner and outer corners
    // swap roles between the two runs.
    for (long d : {10L, -10L}) {
        const ExpRun r = ExpandPts(stair, d, 0);
        const std::vector<Pt>& v = r.side[0];
        ASSERT_GT(v.size(), 4u);
        // Between the caps the outline runs with the path.
        const long lo = ExpIndex(v, 0, d), hi = long(v.size()) - 2;
        ASSERT_GE(lo, 0) << testing::PrintToString(v);
        for (long i = lo; i < hi; ++i)
            EXPECT_LE(v[i].x, v[i + 1].x) << "d " << d << " at " << i << testing::PrintToString(v);
    }
}

TEST(Expand, ClosedCircleOfArcs)
{
    pit::Scope scope;
    // A counter-clockwise circle of radius 1000 as two arcs, closed.
    const std::vector<Pt> circle = {A(-1000, 0, 0, 0, 1000), A(1000, 0, 0, 0, 1000), P(-1000, 0)};
    // The left side of a counter-clockwise circle is its inside, so d = 100 gives radius 900 and d
    // = -100 gives 1100.
    for (long d : {100L, -100L}) {
        const ExpRun r = ExpandPts(circle, d, ExpClosed);
        const std::vector<Pt>& v = r.side[0];
        ASSERT_GE(v.size(), 3u);
        EXPECT_EQ(v.front().x, v.back().x);
        EXPECT_EQ(v.front().y, v.back().y);
        for (const Pt& p : v)
            EXPECT_NEAR(std::hypot(double(p.x), double(p.y)), 1000.0 - d, 1.5) << p.x << "," << p.y;
        ExpectMonoArcs(v);
    }
}

// ---------------------------------------------------------------------------
// Against Clipper's offset.

namespace {

// A random star-shaped integer polygon round the origin, closed,
// counter-clockwise.
std::vector<Pt> ExpRandomPolygon(std::mt19937& rng)
{
    std::uniform_int_distribution<int> count(3, 14), dist(2000, 20000);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Pt> v;
    const int k = count(rng);
    for (int i = 0; i < k; ++i) {
        // Each vertex keeps to the first 0.7 of its own sector, so neighbours are at least 0.3 / k
        // of a turn apart: with 14 vertices about 7.7 degrees. The directions therefore rise
        // strictly and no two vertices share one.
        const double a = 2 * M_PI * (i + 0.7 * u(rng)) / k;
        const double d = dist(rng);
        v.push_back(P(std::lround(d * std::cos(a)), std::lround(d * std::sin(a))));
    }
    v.push_back(v.front());
    return v;
}

// The filled region (nonzero) of the engine's result against Clipper's
// offset of the same contour by delta (positive grows).
void ExpCompareWithClipper(const std::vector<Pt>& poly, long delta, int mode, oracle::Join join)
{
    // The polygon runs counter-clockwise: a negative distance grows it.
    const ExpRun r = ExpandPts(poly, -delta, mode | ExpClosed);
    const oracle::Path ours = ExpPath(r.side[0]);
    oracle::Path input;
    for (const oracle::DPoint& q : pit::Densify(poly, 0.25))
        input.push_back({std::llround(q.x), std::llround(q.y)});
    // The closed-polygon end type closes the ring by itself, so the repeated first point is taken
    // off.
    input.pop_back();
    // The huge mitre limit keeps Clipper from squaring off sharp corners when the join is a mitre.
    // It has no bearing on round joins.
    const oracle::Paths want = oracle::Offset({input}, double(delta), join, oracle::EndClosedPolygon, 1e9, 0.25);
    // The engine's outline may overlap itself, and the union turns it into plain filled regions.
    // The Xor then keeps what only one of the two results covers.
    const oracle::Paths filled = oracle::Clip({ours}, {}, oracle::Union);
    const oracle::Paths diff = oracle::Clip(filled, want, oracle::Xor);
    double per = 0;
    for (const oracle::Path& p : want)
        per += ExpPerimeter(p);
    // Only the case where Clipper has a result and the engine has none stops here. If both are
    // empty the comparison passes.
    ASSERT_FALSE(r.side[0].empty() && !want.empty());
    if (!r.side[0].empty()) {
        EXPECT_EQ(r.side[0].front().x, r.side[0].back().x);
        EXPECT_EQ(r.side[0].front().y, r.side[0].back().y);
    }
    // The allowed difference is a strip 4.5 wide along the wanted outline plus 100: for a
    // perimeter of 10,000 that is 45,100. If Clipper leaves nothing the perimeter is 0, so a
    // result that should have vanished may cover no more than 100.
    EXPECT_LE(ExpArea(diff), per * 4.5 + 100) << "delta " << delta << " want " << ExpArea(want) << " ours "
                                              << ExpArea(filled) << testing::PrintToString(poly) << " result "
                                              << testing::PrintToString(r.side[0]);
    ExpectMonoArcs(r.side[0]);
}

}  // namespace

TEST(Expand, RoundOffsetsOfRandomPolygonsMatchClipper)
{
    KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
    pit::Scope scope;
    // The fixed seed repeats the same polygons on each run with a given standard library, so the
    // case number in the trace is enough to find a failure again.
    std::mt19937 rng(1234);
    for (int t = 0; t < 60; ++t) {
        const std::vector<Pt> poly = ExpRandomPolygon(rng);
        for (long delta : {300L, 1500L, -200L, -800L}) {
            SCOPED_TRACE(testing::Message() << "case " << t << " delta " << delta);
            ExpCompareWithClipper(poly, delta, 0, oracle::JoinRound);
        }
    }
}

TEST(Expand, SharpOffsetsOfRandomPolygonsMatchClipperMitres)
{
    KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
    pit::Scope scope;
    std::mt19937 rng(99);
    for (int t = 0; t < 40; ++t) {
        const std::vector<Pt> poly = ExpRandomPolygon(rng);
        for (long delta : {200L, -150L}) {
            SCOPED_TRACE(testing::Message() << "case " << t << " delta " << delta);
            ExpCompareWithClipper(poly, delta, ExpSharpMitre, oracle::JoinMiter);
        }
    }
}

namespace {

// Largest distance from a vertex of a to the boundary of b, and back.
double ExpHausdorff(const oracle::Paths& a, const oracle::Paths& b)
{
    // The first point is repeated at the end so that the closing edge is part of the line that
    // distances are measured to.
    auto rings = [](const oracle::Paths& ps) {
        std::vector<oracle::Ring> v;
        for (const oracle::Path& p : ps) {
            oracle::Ring r;
            for (const oracle::IntPoint& q : p)
                r.push_back({double(q.X), double(q.Y)});
            if (!r.empty())
                r.push_back(r.front());
            v.push_back(r);
        }
        return v;
    };
    const std::vector<oracle::Ring> ra = rings(a), rb = rings(b);
    // At most 40 vertices of a ring are sampled, which bounds the cost on long outlines: 400
    // points give a step of 11 and 37 samples. If there is no ring to measure to, best stays at
    // 1e300 and the caller's limit fails.
    auto oneWay = [](const std::vector<oracle::Ring>& from, const std::vector<oracle::Ring>& to) {
        double worst = 0;
        for (const oracle::Ring& r : from)
            for (size_t i = 0; i < r.size(); i += 1 + r.size() / 40) {
                double best = 1e300;
                for (const oracle::Ring& t : to)
                    best = std::min(best, oracle::DistanceToLine(r[i], t));
                worst = std::max(worst, best);
            }
        return worst;
    };
    // Both directions are needed. A region that only one result has goes unnoticed from the other,
    // and an empty first argument yields 0 by itself.
    return std::max(oneWay(ra, rb), oneWay(rb, ra));
}

// Both sides of an open path joined into one outline, as Clipper's path.
oracle::Path ExpBand(const ExpRun& r)
{
    return ExpPath(ExpBandOutline(r));
}

}  // namespace

TEST(Expand, ArcPolygonsAndBandsMatchClipper)
{
    KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    pit::Scope scope;
    std::mt19937 rng(4321);
    int simple = 0;
    for (int t = 0; t < 60; ++t) {
        // Closed polygons with arcs, grown and shrunk.
        const std::vector<Pt> poly = pit::RandomArcs(rng, 0);
        // Inward bulges may cross each other: only simple outlines.
        oracle::Polygon shape{pit::Densify(poly, 0.25), {}};
        // Boost's validity check also rejects a wrong orientation or an unclosed ring. Correcting
        // those first leaves crossings as the reason to skip a shape.
        oracle::Correct(shape);
        if (!oracle::IsValid(shape))
            continue;
        ++simple;
        for (long delta : {20000L, -15000L}) {
            SCOPED_TRACE(testing::Message() << "polygon " << t << " delta " << delta);
            const ExpRun r = ExpandPts(poly, -delta, ExpClosed);
            oracle::Path input = ExpPath(poly);
            input.pop_back();
            const oracle::Paths want =
                oracle::Offset({input}, double(delta), oracle::JoinRound, oracle::EndClosedPolygon, 2, 0.25);
            const oracle::Paths ours = oracle::Clip({ExpPath(r.side[0])}, {}, oracle::Union);
            double per = 0;
            for (const oracle::Path& p : want)
                per += ExpPerimeter(p);
            EXPECT_LE(ExpArea(oracle::Clip(ours, want, oracle::Xor)), per * 4.5 + 100);
            // The area bound alone would let a thin spike through: one 1 wide and 1,000 long adds
            // only 1,000. The distance bound catches it.
            EXPECT_LE(ExpHausdorff(ours, want), 6.0)
                << testing::PrintToString(poly) << " result " << testing::PrintToString(r.side[0]);
            ExpectMonoArcs(r.side[0]);
        }
        // The same outline as an open path: both sides make the band.
        std::vector<Pt> path(poly.begin(), poly.end() - 1);
        // With the closing point gone, the last point starts no piece any more, so an arc radius
        // left on it would describe an arc without an end.
        path.back().r = 0;
        const long d = 3000;
        SCOPED_TRACE(testing::Message() << "path " << t);
        const ExpRun two = ExpandPts(path, d, ExpTwoSides);
        oracle::Path line = ExpPath(path);
        const oracle::Paths want = oracle::Offset({line}, double(d), oracle::JoinRound, oracle::EndOpenRound, 2, 0.25);
        const oracle::Paths ours = oracle::Clip({ExpBand(two)}, {}, oracle::Union);
        double per = 0;
        for (const oracle::Path& p : want)
            per += ExpPerimeter(p);
        EXPECT_LE(ExpArea(oracle::Clip(ours, want, oracle::Xor)), per * 4.5 + 100);
        EXPECT_LE(ExpHausdorff(ours, want), 6.0)
            << testing::PrintToString(path) << " result " << testing::PrintToString(two.side[0])
            << testing::PrintToString(two.side[1]);
    }
    // Skipped shapes do not count, so the test cannot pass because the validity filter threw
    // nearly everything away.
    EXPECT_GE(simple, 20);
}

TEST(Expand, ShrinkingASawtoothMatchesClipper)
{
    KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
    pit::Scope scope;
    // Shrinks near the teeth's size, and beyond half the outline's height
    // (nothing left).
    const struct {
        long teeth, delta;
    } cases[] = {{3, -12}, {3, -25}, {3, 30}, {60, -12}, {60, -40}, {60, 30}, {60, 400}, {60, -1600}, {3, -3000}};
    // The outline is 20 units wide per tooth. Three teeth make 60, so a shrink of 25 leaves a
    // strip 10 wide, while 60 teeth make 1,200 and a shrink of 1,600 leaves nothing.
    for (const auto& [teeth, delta] : cases) {
        {
            SCOPED_TRACE(testing::Message() << "teeth " << teeth << " delta " << delta);
            std::vector<Pt> v;
            const long pitch = 20;
            for (long i = 0; i < teeth; ++i) {
                v.push_back(P(i * pitch, 0));
                v.push_back(P(i * pitch + pitch / 2, -15));
            }
            const long w = teeth * pitch;
            v.push_back(P(w, 0));
            v.push_back(P(w, 3000));
            v.push_back(P(0, 3000));
            v.push_back(P(0, 0));
            ExpCompareWithClipper(v, delta, 0, oracle::JoinRound);
        }
    }
}

TEST(Expand, ShrinkingALongSawtoothTrimsInALoop)
{
    pit::Scope scope;
    // A counter-clockwise plane outline whose bottom edge is a sawtooth of
    // 200,000 points (tips at y = 0 every 20 units, valleys at -15),
    // shrunk by 40, more than the teeth are deep: nearly every piece of
    // that edge is trimmed again. The true offset's bottom is the upper
    // envelope of the circles of radius 40 round the tips.
    std::vector<Pt> v;
    const long teeth = 100000, pitch = 20, d = 40, h = 3000;
    for (long i = 0; i < teeth; ++i) {
        v.push_back(P(i * pitch, 0));
        v.push_back(P(i * pitch + pitch / 2, -15));
    }
    const long w = teeth * pitch;
    v.push_back(P(w, 0));
    v.push_back(P(w, h));
    v.push_back(P(0, h));
    v.push_back(P(0, 0));
    const ExpRun r = ExpandPts(v, d, ExpClosed);
    const std::vector<Pt>& out = r.side[0];
    // Each tip should leave about one arc along the bottom. Asking for half as many points already
    // rules out an edge that was flattened or lost.
    ASSERT_GT(out.size(), size_t(teeth / 2));
    EXPECT_EQ(out.front().x, out.back().x);
    EXPECT_EQ(out.front().y, out.back().y);
    // Circles round neighbouring tips cross midway, 10 units from each, at sqrt(1600 - 100) =
    // 38.7. The bottom therefore stays between 38.7 and 40, while a circle round a valley reaches
    // only 25 and never shows.
    const double lowest = std::sqrt(double(d * d - (pitch / 2) * (pitch / 2)));  // between two tips
    long bottom = 0;
    for (const Pt& p : out) {
        EXPECT_GE(p.x, d - 1);
        EXPECT_LE(p.x, w - d + 1);
        EXPECT_LE(p.y, h - d + 1);
        // Half the height separates the bottom edge from the top, so only points of the trimmed
        // edge are held to the narrow band.
        if (p.y < h / 2) {
            ++bottom;
            EXPECT_GE(p.y, lowest - 1.5) << p.x;
            EXPECT_LE(p.y, d + 1.5) << p.x;
        }
    }
    EXPECT_GT(bottom, teeth / 2);
    // The area: the envelope's mean height over one pitch.
    double mean = 0;
    // A midpoint sum over one pitch, with u running from -10 to 10 round a tip. It comes to about
    // 39.6.
    const int steps = 2000;
    for (int k = 0; k < steps; ++k) {
        const double u = -pitch / 2.0 + pitch * (k + 0.5) / steps;
        mean += std::sqrt(double(d * d) - u * u) / steps;
    }
    const double want = double(w - 2 * d) * (h - d - mean);
    // The tolerance of 2 * w amounts to an error of 2 units in height along the full width.
    EXPECT_NEAR(std::fabs(oracle::RingArea(pit::Densify(out))), want, 2.0 * w);
    ExpectMonoArcs(out);
}

TEST(Expand, ContoursShrunkToNothingAreEmptied)
{
    pit::Scope scope;
    std::vector<Pt> sawtooth;
    for (long i = 0; i < 50; ++i) {
        sawtooth.push_back(P(i * 20, 0));
        sawtooth.push_back(P(i * 20 + 10, -15));
    }
    for (const Pt& p : {P(1000, 0), P(1000, 3000), P(0, 3000), P(0, 0)})
        sawtooth.push_back(p);
    std::vector<Pt> round;  // a 400-gon of radius 100,000
    for (int i = 0; i < 400; ++i)
        round.push_back(P(std::lround(1e5 * std::cos(2 * M_PI * i / 400)), std::lround(1e5 * std::sin(2 * M_PI * i / 400))));
    round.push_back(round.front());
    const std::vector<Pt> square = pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
    const std::vector<Pt> triangle = pit::Corners({{0, 0}, {1000, 0}, {500, 800}, {0, 0}});  // inradius 277
    // Reversing the points puts the outside on the left, so the same square now shrinks with a
    // negative distance and grows with a positive one.
    std::vector<Pt> clockwise(square.rbegin(), square.rend());
    const struct {
        const char* name;
        std::vector<Pt> poly;
        long d;  // positive: left of travel
        int mode;
        bool side0, side1;  // a result is left
    } cases[] = {
        {"square, 450", square, 450, 0, true, false},
        {"square, 550", square, 550, 0, false, false},
        {"square, exactly half", square, 500, 0, false, false},
        {"square grown", square, -550, 0, true, false},
        {"clockwise square, -550", clockwise, -550, 0, false, false},
        {"clockwise square grown", clockwise, 550, 0, true, false},
        {"triangle, 275", triangle, 275, 0, true, false},
        {"triangle, 290", triangle, 290, 0, false, false},
        {"triangle, 400", triangle, 400, 0, false, false},
        {"polygon circle, 90,000", round, 90000, 0, true, false},
        {"polygon circle, 110,000", round, 110000, 0, false, false},
        {"polygon circle, 600,000", round, 600000, 0, false, false},
        {"sawtooth, 520", sawtooth, 520, 0, false, false},
        // Two sides: side 1 runs on the negated distance.
        {"square, two sides, 550", square, 550, ExpTwoSides, false, true},
        {"square, two sides, -550", square, -550, ExpTwoSides, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExpRun r = ExpandPts(c.poly, c.d, c.mode | ExpClosed);
        EXPECT_EQ(!r.side[0].empty(), c.side0);
        // Side 1 is checked only when two sides were asked for. The flag in the other rows says
        // nothing about it.
        if (c.mode & ExpTwoSides) {
            EXPECT_EQ(!r.side[1].empty(), c.side1);
        }
        for (int k = 0; k < 2; ++k) {
            if (r.side[k].empty())
                continue;
            // What is left runs the input's way round when it shrinks.
            const double in = oracle::RingArea(pit::Densify(c.poly));
            const double out = oracle::RingArea(pit::Densify(r.side[k]));
            const long dk = k ? -c.d : c.d;
            // True when this side shrinks. A counter-clockwise ring is taken to have a negative
            // area and its inside on the left, so the square with d = 450 gives true on both sides
            // of the comparison. Grown results are not held to a direction here.
            if ((in < 0) == (dk > 0)) {
                EXPECT_EQ(in < 0, out < 0);
            }
        }
    }
    // The sawtooth shrunk by 450 still holds a 100 x 2100 strip (discs of
    // radius 450 fit): the emptying must keep it.
    const std::vector<Pt> strip = ExpandPts(sawtooth, 450, ExpClosed).side[0];
    ASSERT_FALSE(strip.empty());
    for (const Pt& p : strip) {
        // The strip is what lies 450 inside the walls: x from 450 to 550 and y from 450 to 2550,
        // with 1 unit of slack for rounding.
        EXPECT_TRUE(p.x >= 449 && p.x <= 551 && p.y >= 449 && p.y <= 2551) << p.x << "," << p.y;
    }
}

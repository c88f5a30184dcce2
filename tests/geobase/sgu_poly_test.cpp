// Polygon utilities: the cross product and the on-arc projection test, the
// point-in-polygon test against Boost.Geometry on densified outlines,
// distances from a geometry node, and the slice order arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "oracles.h"
#include "polyiter_fixture.h"
#include "sgu.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

// The radius sign picks the way round from s to e, positive counter-clockwise and negative
// clockwise. The test asks only whether the direction from the centre to the point falls in that
// sweep.
TEST(PolyUtil, VectorProductAndProjectionOntoArcs)
{
    // Both vectors start at the origin here, so the product is 3*4 - 0*0 = 12, and swapping them
    // flips the sign.
    EXPECT_EQ(SGU::VectorProduct(SYS_Point(3, 0), SYS_Point(0, 0), SYS_Point(0, 4), SYS_Point(0, 0)), 12.0);
    EXPECT_EQ(SGU::VectorProduct(SYS_Point(0, 4), SYS_Point(0, 0), SYS_Point(3, 0), SYS_Point(0, 0)), -12.0);
    const SYS_Point c(0, 0), s(100, 0), e(0, 100);
    // The distance from the centre plays no part: (200, 1) counts although it is far outside the
    // circle. The start point counts as well, while the centre, which has no direction, and a zero
    // radius give 0. With radius -100 the sweep is the other three quarters, so (50, 50) drops out
    // and (-50, -50) comes in.
    const struct {
        long x, y, r;
        int in;
    } cases[] = {
        {50, 50, 100, 1},  {200, 1, 100, 1}, {-5, 50, 100, 0}, {50, -5, 100, 0}, {0, 0, 100, 0},
        {100, 0, 100, 1},  {50, 50, -100, 0}, {-50, -50, -100, 1}, {50, 50, 0, 0},
    };
    for (const auto& k : cases)
        EXPECT_EQ(SGU::IsPointProectToArc(SYS_Point(k.x, k.y), s, e, c, k.r), k.in) << k.x << "," << k.y << " r" << k.r;
    // Clockwise from (0, 100) to (100, 0): the same quarter.
    EXPECT_EQ(SGU::IsPointProectToArc(SYS_Point(50, 50), e, s, c, -100), 1);
}

TEST(PolyUtil, PointInCircle)
{
    pit::Scope s;
    // The negative radius makes the circle clockwise, which must not turn inside into outside.
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), -100, 0);
    // Results are 0 outside, 1 inside and 2 on the boundary. The boundary band reaches inwards
    // only where the point leaves the circle's box: (97, 0) is 3 from the rim and gives 2, but
    // (103, 0), just as near, gives 0, and even a tolerance of 100 does not bring in (150, 0). At
    // (71, 71) the point is 100.4 from the centre yet within the box, so it gives 2.
    const struct {
        long x, y, tol;
        int r;
    } cases[] = {
        {0, 0, 4, 1}, {95, 0, 4, 1}, {97, 0, 4, 2}, {103, 0, 4, 0}, {99, 0, 1, 2}, {101, 0, -10, 0},
        {0, -98, 10, 2}, {71, 71, 4, 2}, {60, 60, 4, 1}, {150, 0, 100, 0},
    };
    for (const auto& k : cases) {
        const SYS_Point p(k.x, k.y);
        EXPECT_EQ(SGU::PtInPoly(&p, c, k.tol), k.r) << k.x << "," << k.y << " tol " << k.tol;
    }
}

TEST(PolyUtil, PointInPolygonAgreesWithBoostOnDensifiedOutlines)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    pit::Scope s;
    std::mt19937 rng(190);
    std::uniform_int_distribution<long> coord(-2500000, 2500000);
    int inside = 0, outside = 0, boundary = 0;
    for (int t = 0; t < 12; ++t) {
        // Bulges of up to a third of the edge keep these outlines simple.
        std::vector<Pt> pts;
        // A point's radius is weighed against its distance from the origin, and a radius below 0.8
        // of that is cleared, leaving a straight edge. Draws with fewer than four points are
        // repeated.
        do {
            pts = pit::RandomArcs(rng, t % 2);
            for (Pt& p : pts)
                if (p.r && std::fabs(double(p.r)) < 0.8 * std::hypot(double(p.x), double(p.y)))
                    p.r = 0;
        } while (pts.size() < 4);
        DB_Poly* g = pit::Make(pts);
        oracle::Polygon poly;
        poly.outer = pit::Densify(pts);
        oracle::Correct(poly);
        if (!oracle::IsValid(poly))
            continue;
        // Points nearer to the outline than the tolerance are skipped, since they would give 2
        // where Boost knows only in or out. The one unit on top covers the gap between the arcs
        // and their chords.
        const long tol = 20;
        for (int k = 0; k < 150; ++k) {
            const SYS_Point p(coord(rng), coord(rng));
            const oracle::DPoint q{double(p.x), double(p.y)};
            if (oracle::DistanceToLine(q, poly.outer) <= tol + 1)
                continue;
            const int want = oracle::Within(q, poly) ? 1 : 0;
            EXPECT_EQ(SGU::PtInPoly(&p, g, tol), want) << p.x << "," << p.y << " polygon " << t;
            (want ? inside : outside)++;
        }
        // Corners and points of the densified outline lie on the boundary.
        for (size_t i = 0; i < poly.outer.size(); i += poly.outer.size() / 20 + 1) {
            const SYS_Point p(std::lround(poly.outer[i].x), std::lround(poly.outer[i].y));
            // A negative tolerance falls back to 4 units. Rounding to the grid shifts a point by
            // at most about 0.71, so it stays within that band.
            EXPECT_EQ(SGU::PtInPoly(&p, g, -3), 2) << p.x << "," << p.y;
            ++boundary;
        }
    }
    // These floors keep the test from passing on nothing, as invalid outlines and points near the
    // boundary are skipped above.
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
    EXPECT_GT(boundary, 100);
}

TEST(PolyUtil, PointInPolygonWithCornersAndArcEndsOnTheRay)
{
    pit::Scope s;
    // The points at y = 50 are level with the diamond's left and right corners, where counting a
    // corner twice or not at all would flip the answer. (50, 25) lies exactly on the edge from (0,
    // 0) to (100, 50).
    const struct {
        const char* name;
        std::vector<Pt> pts;
        long x, y;
        int r;
    } cases[] = {
        {"diamond, corner right of p", pit::Corners({{0, 0}, {100, 50}, {0, 100}, {-100, 50}, {0, 0}}), -50, 50, 1},
        {"diamond, centre", pit::Corners({{0, 0}, {100, 50}, {0, 100}, {-100, 50}, {0, 0}}), 0, 50, 1},
        {"diamond, both corners right", pit::Corners({{0, 0}, {100, 50}, {0, 100}, {-100, 50}, {0, 0}}), -150, 50, 0},
        {"diamond, right of it", pit::Corners({{0, 0}, {100, 50}, {0, 100}, {-100, 50}, {0, 0}}), 150, 50, 0},
        {"diamond, on an edge", pit::Corners({{0, 0}, {100, 50}, {0, 100}, {-100, 50}, {0, 0}}), 50, 25, 2},
    };
    for (const auto& k : cases) {
        DB_Poly* g = pit::Make(k.pts);
        const SYS_Point p(k.x, k.y);
        EXPECT_EQ(SGU::PtInPoly(&p, g, 4), k.r) << k.name;
    }
    // A stadium end: a counter-clockwise half circle about (200, 50) whose
    // ends lie level with the bottom and the top edge.
    DB_Poly* g = pit::Make({P(0, 0), A(200, 0, 200, 50, 50), P(200, 100), P(0, 100), P(0, 0)});
    // (225, 100) is level with the top edge but 55.9 from the arc's centre, 5.9 beyond the radius
    // and so outside. (210, 0) is 51.0 from it, within the 4 units, and gives 2.
    const struct {
        long x, y;
        int r;
    } st[] = {{100, 50, 1}, {240, 50, 1}, {260, 50, 0}, {225, 100, 0}, {-10, 100, 0},
              {-10, 0, 0},  {210, 0, 2},  {250, 50, 2}, {150, 98, 2}, {-10, 50, 0}};
    for (const auto& k : st) {
        const SYS_Point p(k.x, k.y);
        EXPECT_EQ(SGU::PtInPoly(&p, g, 4), k.r) << k.x << "," << k.y;
    }
    const SYS_Point q(1, 1);
    // No geometry counts as outside, which is 0 here but 1 in the results of PtInArea.
    EXPECT_EQ(SGU::PtInPoly(&q, nullptr, 4), 0);
}

TEST(PolyUtil, DistanceFromANode)
{
    KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
    pit::Scope s;
    std::mt19937 rng(191);
    std::uniform_int_distribution<long> coord(-3000000, 3000000);
    for (int t = 0; t < 6; ++t) {
        const std::vector<Pt> pts = pit::RandomArcs(rng, t % 2);
        DB_Poly* g = pit::Make(pts);
        const oracle::Ring ring = pit::Densify(pts);
        for (int k = 0; k < 40; ++k) {
            const SYS_Point p(coord(rng), coord(rng));
            const double want = oracle::DistanceToLine({double(p.x), double(p.y)}, ring);
            // The distance argument works both ways: it brings in the limit to beat and takes back
            // the distance found. This start value is larger than any distance these coordinates
            // can give.
            double d = 1e12;
            SYS_Point near;
            ASSERT_EQ(SGU::CheckDistFromNodeToPoint(g->GetNode(), p, &d, &near), 1);
            EXPECT_NEAR(d, want, 1.5);
            EXPECT_NEAR(std::hypot(double(near.x - p.x), double(near.y - p.y)), want, 2.0);
            // A limit 10 short of the true distance is well beyond the rounding error, so the call
            // must miss and leave the limit as it was.
            double farther = want - 10;
            EXPECT_EQ(SGU::CheckDistFromNodeToPoint(g->GetNode(), p, &farther, &near), 0);
            EXPECT_EQ(farther, want - 10);
        }
    }
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(10, 10), 5, 0);
    double d = 100;
    SYS_Point near;
    // The point is 20 from the centre, less the radius 5, so the distance is 15 and the foot is
    // (10, 15).
    EXPECT_EQ(SGU::CheckDistFromNodeToPoint(c->GetNode(), SYS_Point(10, 30), &d, &near), 1);
    EXPECT_DOUBLE_EQ(d, 15);
    EXPECT_EQ(near, SYS_Point(10, 15));
}

TEST(PolyUtil, CheckedDistancesKeepTheLimitOnAMiss)
{
    // Limits and results here are squared. The point is 10 above the segment, 100 squared, so a
    // limit of 25 misses and leaves both outputs untouched, while 101 lets it through.
    double lim = 25;
    SYS_Point n(7, 7);
    EXPECT_EQ(SGU::SQCheckDistP_L(SYS_Point(0, 10), SYS_Point(-5, 0), SYS_Point(5, 0), &lim, &n), 0);
    EXPECT_EQ(lim, 25);
    EXPECT_EQ(n, SYS_Point(7, 7));
    lim = 101;
    EXPECT_EQ(SGU::SQCheckDistP_L(SYS_Point(0, 10), SYS_Point(-5, 0), SYS_Point(5, 0), &lim, &n), 1);
    EXPECT_EQ(lim, 100);
    EXPECT_EQ(n, SYS_Point(0, 0));
    lim = 1e6;
    // The point is 30 from the centre of an arc of radius 10, so 20 squared gives 400.
    EXPECT_EQ(SGU::SQCheckDistP_A(SYS_Point(0, 30), SYS_Point(10, 0), SYS_Point(-10, 0), SYS_Point(0, 0), 10, &lim, &n), 1);
    EXPECT_EQ(lim, 400);
    EXPECT_EQ(n, SYS_Point(0, 10));
    double sq = 0;
    SGU::SQGetDistP_P(SYS_Point(1, 1), SYS_Point(4, 5), &sq);
    EXPECT_EQ(sq, 25);
}

TEST(PolyUtil, SliceOrderArrays)
{
    ScanOrds o;
    // Slots run from 0 to 191, so 192 is refused.
    EXPECT_EQ(o.GetOrdPtr(4, 192), nullptr);
    int32_t* a = o.GetOrdPtr(10, 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(o.slots[3].capacity, 10);
    a[9] = 7;
    // A request below the capacity hands back the same array, contents included.
    EXPECT_EQ(o.GetOrdPtr(5, 3), a);
    int32_t* fresh = o.GetOrdPtr(10, 3);  // at capacity: a new array
    EXPECT_EQ(o.slots[3].ord, fresh);
    EXPECT_EQ(o.slots[3].capacity, 10);
    EXPECT_EQ(o.GetOrdPtr(12, 3), o.slots[3].ord);
    EXPECT_EQ(o.slots[3].capacity, 12);
    o.slots[3].count = 4;
    // A size of 0 empties the slot: array, capacity and count are all reset.
    EXPECT_EQ(o.GetOrdPtr(0, 3), nullptr);
    EXPECT_EQ(o.slots[3].capacity, 0);
    EXPECT_EQ(o.slots[3].count, 0);
    EXPECT_EQ(o.slots[3].ord, nullptr);
    int32_t* b = o.GetOrdPtr(20, 191);
    EXPECT_NE(b, nullptr);
    o.GetOrdPtr(0, 191);
    EXPECT_EQ(sas_loc_ord.GetOrdPtr(1, 200), nullptr);
}

TEST(PolyUtil, TransformOfAnEmptyRecordChangesNothing)
{
    pit::Scope s;
    // The record has no points, so the move finds none to shift and the iterator has nothing to
    // stand on.
    DB_Poly* g = DB_Poly::Create(0L, 1L, 2L, 0L);
    ODB_PolyGeomIter it(g->GetNode());
    SYS_Transform t;
    t.SetMove(5L, 5L);
    SGU::LinConvPoly(&it, t);
    EXPECT_EQ(g->GetPointCount(), 0);
    EXPECT_FALSE(it.IsValid());
}

TEST(PolyUtil, AreaHandlesShareTheirDataUntilTheLastGoes)
{
    pit::Scope s;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 0}, {10, 10}}));
    SAS_Area a;
    EXPECT_EQ(a.CalculateAreas(), 0);  // no data yet: nothing to run
    EXPECT_EQ(a.CreateTree(), nullptr);
    // The first geometry makes the data; each queues one more input.
    EXPECT_EQ(a.AddGeomCent(g, 0), 1);
    EXPECT_EQ(a.AddGeomCent(g, 0), 2);
    ASSERT_NE(a.GetData(), nullptr);
    // Queuing a geometry also marks the geometry itself.
    EXPECT_NE(g->GetData()->GetFlags() & SGU_CENTRE_MARK, 0u);
    {
        SAS_Area b = a;
        SAS_Area c;
        c = b;
        // The handles a, b and c each hold one share; b and c give theirs up at the end of the
        // block.
        EXPECT_EQ(a.GetData()->refCount, 3);
        SAS_Area& same = c;
        c = same;  // assignment to itself keeps the share
        EXPECT_EQ(a.GetData()->refCount, 3);
    }
    EXPECT_EQ(a.GetData()->refCount, 1);
    BarHdrs bars;
    a.SetBars(&bars, 2);
    a.SetStaticSl(5);
    // The data keeps the address of bars, not a copy.
    EXPECT_EQ(a.GetData()->bars, &bars);
    EXPECT_EQ(a.GetData()->barMask, 2u);
    EXPECT_EQ(a.GetData()->staticSl, 5);
    // A centre geometry is the engine's own: it goes with the data.
    a.GetData()->tempList = nullptr;
    // The list head is already cleared, and this cuts the link held in g too, so neither leads to
    // the other.
    SAS_SetListNext(g, nullptr);
}

}  // namespace

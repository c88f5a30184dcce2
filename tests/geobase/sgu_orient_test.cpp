// Orientation, signed area and point containment of polygons, circles and
// groups with voids: worked cases, and random polygons with arcs against
// shapely on their densified outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sdb_group.h"
#include "sgu.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

constexpr long kOtMil = 38100;  // units per mil

DBD_GGroupData OtEntry(DBD_GeomHdr* geom, DB_GeomGroup* voids)
{
    return {geom ? DBM_Ref(&geom->GetNode()) : 0u, voids ? DBM_Ref(voids) : 0u, 0u};
}

// The same outline walked the other way: every arc starts at its former
// end point with its radius negated.
std::vector<Pt> OtReversed(const std::vector<Pt>& pts)
{
    std::vector<Pt> out;
    for (size_t i = pts.size(); i-- > 0;) {
        Pt p = P(pts[i].x, pts[i].y);
        if (i > 0 && pts[i - 1].r)
            p = A(p.x, p.y, pts[i - 1].cx, pts[i - 1].cy, -pts[i - 1].r);
        out.push_back(p);
    }
    return out;
}

// A half disc of radius R round the origin drawn as two quarter arcs that
// meet at its lowest point (0, -R) with the same radius and slope.
std::vector<Pt> OtHalfDisc(long R)
{
    return {A(-R, 0, 0, 0, R), A(0, -R, 0, 0, R), P(R, 0), P(-R, 0)};
}

TEST(SguOrient, OrientationAndAreaOfWorkedContours)
{
    pit::Scope s;
    const long m = kOtMil;
    const struct {
        const char* name;
        std::vector<Pt> pts;
        int order;
        double area;  // square mils
        double areaTol;
    } cases[] = {
        {"one-mil square", pit::Corners({{0, 0}, {m, 0}, {m, m}, {0, m}, {0, 0}}), 2, 1.0, 1e-12},
        {"one point", {P(5, 5)}, 0, 0.0, 0},
        {"segments under 4 units", pit::Corners({{0, 0}, {3, 2}, {1, 3}, {0, 0}}), 0, 0.0, 1e-8},
        // Both arc ends lie higher than every other point: the bottom of the
        // arc is the lowest point (a half disc less a triangle).
        {"lens dipping below its ends", {A(-m, 5 * m, 0, 5 * m, m), P(m, 5 * m), P(0, 4 * m + m / 2), P(-m, 5 * m)}, 2,
         M_PI / 2 - 0.5, 1e-9},
        // Two arcs touch alike at the lowest point: the area decides, and a
        // half disc of 1 mil radius is under 4 square mils.
        {"half disc, 10 mil", OtHalfDisc(10 * m), 2, M_PI * 50, 1e-6},
        {"half disc, 1 mil", OtHalfDisc(m), 0, M_PI / 2, 1e-9},
        // Two straight pieces at the lowest height with the same direction
        // are a tie as well.
        {"split bottom, 10 mil", pit::Corners({{-10 * m, 0}, {0, 0}, {10 * m, 0}, {0, 10 * m}, {-10 * m, 0}}), 2, 100.0,
         1e-9},
        {"split bottom, 1 mil", pit::Corners({{-m, 0}, {0, 0}, {m, 0}, {0, m}, {-m, 0}}), 0, 1.0, 1e-12},
    };
    for (const auto& k : cases) {
        for (int reversed = 0; reversed < 2; ++reversed) {
            SCOPED_TRACE(testing::Message() << k.name << (reversed ? ", reversed" : ""));
            DB_Poly* g = pit::Make(reversed ? OtReversed(k.pts) : k.pts);
            const int sign = reversed ? -1 : 1;
            EXPECT_EQ(SGU::VerticesOrder(g), sign * k.order);
            EXPECT_EQ(g->VerticesOrder(), sign * k.order);
            EXPECT_NEAR(SGU::PolyArea(g), sign * k.area, k.areaTol);
            EXPECT_EQ(g->PolyArea(), SGU::PolyArea(g));
        }
    }
    // Anything but a polygon orients counter-clockwise unread.
    DB_Circle* cw = DB_Circle::Create(1, SYS_Point(0, 0), -m, 0);
    DB_GeomGroup* group = DB_GeomGroup::Create(0, 1, 0);
    EXPECT_EQ(SGU::VerticesOrder(cw), 2);
    EXPECT_EQ(SGU::VerticesOrder(group), 2);
    EXPECT_NEAR(SGU::PolyArea(cw), M_PI, 1e-12);
    EXPECT_EQ(SGU::PolyArea(group), 0.0);
}

TEST(SguOrient, PointInPolygonTolerancesAndOwnership)
{
    pit::Scope s;
    DB_Poly* square = pit::Make(pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
    const struct {
        const char* name;
        long x, y, tol;
        int want;
        long eps;  // the tolerance left set
    } cases[] = {
        {"3 inside an edge, tolerance 0 is 4", 3, 500, 0, 2, 4},
        {"3 outside an edge", -3, 500, 0, 2, 4},
        {"5 inside an edge", 5, 500, 0, 1, 4},
        {"5 outside an edge", -5, 500, 0, 0, 4},
        {"level with the top edge", 500, 1003, 0, 2, 4},
        {"below the bottom edge within the tolerance", 500, -3, -2, 2, 4},
        {"at a corner", 1002, 1002, 0, 2, 4},
        {"wider tolerance", 990, 500, 20, 2, 20},
        {"centre", 500, 500, 0, 1, 4},
        {"left, level with a corner", -50, 1000, 0, 0, 4},
    };
    for (const auto& k : cases) {
        const SYS_Point p(k.x, k.y);
        EXPECT_EQ(SGU::PtInPoly(&p, square, k.tol), k.want) << k.name;
        EXPECT_EQ(SGU::GetEps(), k.eps) << k.name;
    }
    // A ray straight down through a corner counts the corner once.
    DB_Poly* diamond = pit::Make(pit::Corners({{0, 0}, {100, 50}, {0, 100}, {-100, 50}, {0, 0}}));
    const SYS_Point above(0, 80), below(0, -20);
    EXPECT_EQ(SGU::PtInPoly(&above, diamond, 4), 1);
    EXPECT_EQ(SGU::PtInPoly(&below, diamond, 4), 0);
    // The element test on its own uses the tolerance set before.
    SGU::SetEps(10);
    SYS_Point a(0, 0), b(100, 100), q(50, 58);
    EXPECT_EQ(SGU::PntInElm(&q, &a, &b, nullptr, 0), 2);
    SGU::SetEps(4);
    EXPECT_EQ(SGU::PntInElm(&q, &a, &b, nullptr, 0), 1);
    const SYS_Point r(50, 40);
    EXPECT_EQ(SGU::PntInElm(&r, &a, &b, nullptr, 0), 0);
}

TEST(SguOrient, PointInCircleOfEitherOrientation)
{
    pit::Scope s;
    for (long r : {100L, -100L}) {
        DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), r, 0);
        const struct {
            long x, y, tol;
            int want;
        } cases[] = {
            {0, 0, 4, 1},   {95, 0, 4, 1}, {97, 0, 4, 2}, {-99, 0, 0, 2},
            {0, -98, 10, 2}, {71, 71, 4, 2}, {60, 60, 4, 1},
            // Outside the circle's box but within the tolerance: the box
            // test has no tolerance.
            {102, 0, 4, 0}, {0, -103, 10, 0},
        };
        for (const auto& k : cases) {
            const SYS_Point p(k.x, k.y);
            EXPECT_EQ(SGU::PtInPoly(&p, c, k.tol), k.want) << k.x << "," << k.y << " r " << r;
        }
    }
}

TEST(SguOrient, PointInAreaWithVoids)
{
    pit::Scope s;
    DB_Poly* outline = pit::Make(pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
    DB_Poly* hole = pit::Make(pit::Corners({{400, 400}, {400, 600}, {600, 600}, {600, 400}, {400, 400}}));
    DB_Poly* island = pit::Make(pit::Corners({{2000, 0}, {2100, 0}, {2100, 100}, {2000, 0}}));
    DB_GeomGroup* voids = DB_GeomGroup::Create(0, 1, 0);
    voids->AddItm(OtEntry(hole, nullptr));
    DB_GeomGroup* area = DB_GeomGroup::Create(0, 1, 0);
    area->AddItm(OtEntry(nullptr, nullptr));  // an item without a geometry is passed over
    area->AddItm(OtEntry(outline, voids));
    area->AddItm(OtEntry(island, nullptr));
    const struct {
        long x, y;
        unsigned long want;
    } cases[] = {
        {100, 100, 4}, {500, 500, 16}, {400, 500, 8}, {0, 500, 2},
        {3000, 0, 1},  {2090, 40, 4},  {2100, 50, 2}, {-10, -10, 1},
    };
    for (const auto& k : cases) {
        const SYS_Point p(k.x, k.y);
        EXPECT_EQ(SGU::PtInArea(&p, area, 4), k.want) << k.x << "," << k.y;
    }
    const SYS_Point p(500, 500), edge(1000, 3), out(-50, 0);
    EXPECT_EQ(SGU::PtInArea(&p, outline, 4), 4u);
    EXPECT_EQ(SGU::PtInArea(&edge, outline, 4), 2u);
    EXPECT_EQ(SGU::PtInArea(&out, outline, 4), 1u);
    EXPECT_EQ(SGU::PtInArea(&p, nullptr, 4), 1u);
}

TEST(SguOrient, CopyAndMirrorKeepArcs)
{
    pit::Scope s;
    const std::vector<Pt> pts = {A(0, 0, 50, 0, 50), P(100, 0), P(100, 100), P(0, 0)};
    DB_Poly* src = pit::Make(pts);
    DB_Poly* dst = pit::Make(pit::Corners({{7, 7}, {8, 8}}));
    SGU::PolyCopy(*src, dst);
    EXPECT_EQ(pit::Read(dst), pts);
    SYS_Transform mirror;
    mirror.SetMirror(SYS_Point(0, 0), 0L);
    ODB_PolyGeomIter it(dst->GetNode());
    SGU::LinConvPoly(&it, mirror);
    EXPECT_TRUE(it.IsFirst());
    const std::vector<Pt> got = pit::Read(dst);
    ASSERT_EQ(got.size(), 4u);
    // Mirrored in x or in y, the arc keeps its shape: its radius changes sign.
    EXPECT_EQ(got[0].r, -50);
    EXPECT_EQ(std::abs(got[0].cx) + std::abs(got[0].cy), 50);
    EXPECT_EQ(SGU::VerticesOrder(dst), -SGU::VerticesOrder(src));
    EXPECT_NEAR(SGU::PolyArea(dst), -SGU::PolyArea(src), 1e-12);
    SGU::PolyDel(dst);
}

// Random integer polygons with arcs, each with a void, against shapely on
// their densified outlines: containment outside a band of 4 units round
// the boundary, the area within the densification error, the orientation
// with the sign of the area, and the distance to the outline.
TEST(SguOrient, RandomPolygonsWithArcsAgreeWithShapely)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    std::mt19937 rng(1940);
    std::uniform_int_distribution<long> coord(-2500000, 2500000);
    struct OtCase {
        DB_Poly* outer;
        DB_GeomGroup* area;
        std::vector<SYS_Point> pts;
        double perimeter;
    };
    std::vector<OtCase> cases;
    std::ostringstream text;
    text.precision(17);
    for (int t = 0; t < 16; ++t) {
        // Bulges of up to a third of the edge keep most outlines simple.
        std::vector<Pt> outer;
        do {
            outer = pit::RandomArcs(rng, t % 2);
            for (Pt& p : outer)
                if (p.r && std::fabs(double(p.r)) < 0.8 * std::hypot(double(p.x), double(p.y)))
                    p.r = 0;
        } while (outer.size() < 4);
        // The void: a small circle-like outline of two half arcs.
        const long hr = 40000 + long(rng() % 60000);
        const std::vector<Pt> hole = {A(-hr, 0, 0, 0, -hr), A(hr, 0, 0, 0, -hr), P(-hr, 0)};
        OtCase c{pit::Make(outer), DB_GeomGroup::Create(0, 1, 0), {}, 0};
        DB_GeomGroup* voids = DB_GeomGroup::Create(0, 1, 0);
        voids->AddItm(OtEntry(pit::Make(hole), nullptr));
        c.area->AddItm(OtEntry(c.outer, voids));
        const oracle::Ring ring = pit::Densify(outer), hring = pit::Densify(hole);
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            c.perimeter += std::hypot(ring[i + 1].x - ring[i].x, ring[i + 1].y - ring[i].y);
        text << "O";
        for (const auto& q : ring)
            text << " " << q.x << " " << q.y;
        text << "\nH";
        for (const auto& q : hring)
            text << " " << q.x << " " << q.y;
        text << "\nP";
        for (int k = 0; k < 120; ++k) {
            // Half the points near the void, where containment changes.
            const SYS_Point p = k % 2 ? SYS_Point(coord(rng), coord(rng))
                                      : SYS_Point(coord(rng) / 20, coord(rng) / 20);
            c.pts.push_back(p);
            text << " " << p.x << " " << p.y;
        }
        text << "\n";
        cases.push_back(c);
    }
    const std::string out = oracle::RunPython(R"PY(
import sys
from shapely.geometry import LinearRing, Point, Polygon
lines = open(sys.argv[1]).read().split('\n')
for i in range(0, len(lines) - 1, 3):
    o = [float(a) for a in lines[i].split()[1:]]
    h = [float(a) for a in lines[i + 1].split()[1:]]
    p = [float(a) for a in lines[i + 2].split()[1:]]
    ring = LinearRing(list(zip(o[0::2], o[1::2])))
    hole = LinearRing(list(zip(h[0::2], h[1::2])))
    outer, inner = Polygon(ring), Polygon(hole)
    print(outer.area * (1 if ring.is_ccw else -1), int(outer.is_valid), int(outer.is_valid and outer.contains(inner)))
    row = []
    for k in range(0, len(p), 2):
        q = Point(p[k], p[k + 1])
        row.append('%d %d %.6f %.6f' % (outer.contains(q), inner.contains(q), ring.distance(q), hole.distance(q)))
    print(' '.join(row))
)PY",
                                              text.str());
    ASSERT_EQ(out.rfind("python failed", 0), std::string::npos) << out;
    std::istringstream in(out);
    int checked = 0, inVoid = 0, inside = 0;
    for (const OtCase& c : cases) {
        double area = 0;
        int simple = 0, valid = 0;
        ASSERT_TRUE(in >> area >> simple >> valid);
        const double mil2 = double(kOtMil) * kOtMil;
        // Chords within 0.25 units of the arcs: at most that much area per
        // unit of perimeter.
        EXPECT_NEAR(SGU::PolyArea(c.outer), area / mil2, c.perimeter * 0.25 / mil2 + 1e-9);
        if (simple) {
            EXPECT_EQ(SGU::VerticesOrder(c.outer), area > 0 ? 2 : -2);
        }
        for (const SYS_Point& p : c.pts) {
            int inOuter = 0, inHole = 0;
            double dOuter = 0, dHole = 0;
            ASSERT_TRUE(in >> inOuter >> inHole >> dOuter >> dHole);
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            double got = 0;
            SYS_Point near;
            SGU::GetDistFromNodeToPoint(c.outer->GetNode(), p, &got, &near);
            // Measured to a foot rounded onto the grid.
            EXPECT_NEAR(got, dOuter, 1.0);
            EXPECT_NEAR(std::hypot(double(near.x - p.x), double(near.y - p.y)), got, 1e-6);
            if (dOuter <= 4.5)
                continue;
            EXPECT_EQ(SGU::PtInPoly(&p, c.outer, 4), inOuter);
            if (!valid || dHole <= 4.5)
                continue;
            const unsigned long want = !inOuter ? 1 : inHole ? 16 : 4;
            EXPECT_EQ(SGU::PtInArea(&p, c.area, 4), want);
            ++checked;
            inVoid += want == 16;
            inside += want == 4;
        }
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GT(inVoid, 50);
    EXPECT_GT(inside, 200);
}

}  // namespace

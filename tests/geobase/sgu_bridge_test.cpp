// Tangents and intersections of the polygon utilities: tangents touching
// arcs, point positions with their 4-unit tolerance, line with line, and
// line or circle with circle, the last two also against numpy's roots of
// the same quadratics.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sgu.h"

namespace {

using SP = SYS_Point;

TEST(PolyBridge, TangentsTouchTheArcs)
{
    pit::Scope scope;
    using pit::A;
    using pit::P;
    // A quarter circle of radius 100 round the origin, counter-clockwise
    // from (100,0) to (0,100).
    ODB_PolyGeomIter quarter(&pit::Make({A(100, 0, 0, 0, 100), P(0, 100)})->GetNode());
    quarter.GetFirst();
    SP t(0, 0);
    // From (200,0) the tangents touch at 60 degrees either side of the x
    // axis; only the upper one lies on the arc.
    ASSERT_EQ(SGU_Bridge::PointArcTangent(quarter, SP(200, 0), &t), 1);
    EXPECT_NEAR(t.x, 50, 1);
    EXPECT_NEAR(t.y, 86.6, 1);
    EXPECT_EQ(SGU_Bridge::PointArcTangent(quarter, SP(-200, 0), &t), 0);

    // Equal circles 500 apart: only the upper outer tangent touches both.
    ODB_PolyGeomIter upper(&pit::Make({A(500, 100, 500, 0, 100), P(400, 0)})->GetNode());
    upper.GetFirst();
    SP t1(0, 0), t2(0, 0);
    ASSERT_EQ(SGU_Bridge::ArcArcTangent(quarter, upper, &t1, &t2), 1);
    EXPECT_EQ(t1, SP(0, 100));
    EXPECT_EQ(t2, SP(500, 100));
    // Unequal circles: the tangent touches the upper half of the small one
    // beyond its top (about (-20,98)), so the quarter misses it; on the
    // half the touching points lie on both circles and the tangent is
    // perpendicular to both radii.
    ODB_PolyGeomIter big(&pit::Make({A(500, 200, 500, 0, 200), P(300, 0)})->GetNode());
    big.GetFirst();
    EXPECT_EQ(SGU_Bridge::ArcArcTangent(quarter, big, &t1, &t2), 0);
    ODB_PolyGeomIter half(&pit::Make({A(100, 0, 0, 0, 100), P(-100, 0)})->GetNode());
    half.GetFirst();
    ASSERT_EQ(SGU_Bridge::ArcArcTangent(half, big, &t1, &t2), 1);
    EXPECT_NEAR(t1.x, -20, 1.5);
    EXPECT_NEAR(std::hypot(t1.x, t1.y), 100, 1.5);
    EXPECT_NEAR(std::hypot(t2.x - 500.0, t2.y), 200, 1.5);
    const double tx = t2.x - t1.x, ty = t2.y - t1.y, len = std::hypot(tx, ty);
    EXPECT_NEAR((tx * t1.x + ty * t1.y) / len, 0, 1.5);
    EXPECT_NEAR((tx * (t2.x - 500.0) + ty * t2.y) / len, 0, 1.5);
    // No tangent touches the lower quarter of the second circle as well.
    ODB_PolyGeomIter lower(&pit::Make({A(600, 0, 500, 0, -100), P(500, -100)})->GetNode());
    lower.GetFirst();
    EXPECT_EQ(SGU_Bridge::ArcArcTangent(quarter, lower, &t1, &t2), 0);
    EXPECT_EQ(t1, SP(0, 100));
    EXPECT_EQ(t2, SP(600, 0));
    // A straight piece has no tangent.
    ODB_PolyGeomIter line(&pit::Make(pit::Corners({{0, 0}, {10, 0}}))->GetNode());
    line.GetFirst();
    EXPECT_EQ(SGU_Bridge::PointArcTangent(line, SP(200, 0), &t), 0);
}

TEST(PolyBridge, PositionsOnSegmentsAndArcs)
{
    const struct {
        const char* name;
        SP p;
        int seg;  // on the segment (0,0) - (100,0)
        int arc;  // on the upper half circle from (100,0) to (-100,0), r 100
    } cases[] = {
        {"at the start, below the chord", {3, -4}, 1, 0},
        {"at the end", {104, 2}, 3, 1},
        {"inside", {50, 4}, 2, 2},
        {"beyond the grown box", {50, 5}, 0, 2},
        {"past the end", {105, 0}, 0, 0},
        {"on the arc's top", {0, 100}, 0, 2},
        {"below the chord", {0, -50}, 0, 0},
        {"at the arc's end", {-97, 3}, 0, 3},
        {"outside the circle's box", {0, 105}, 0, 0},
    };
    const SP a(0, 0), b(100, 0), c(0, 0), as(100, 0), ae(-100, 0);
    for (const auto& k : cases) {
        EXPECT_EQ(SGU_Bridge::PntSegPosition(k.p, a, b), k.seg) << k.name;
        EXPECT_EQ(SGU_Bridge::PntArcPosition(k.p, as, ae, c, 100), k.arc) << k.name;
    }
    // A clockwise arc over the lower half: the side test follows the sign.
    EXPECT_EQ(SGU_Bridge::PntArcPosition(SP(0, -50), as, ae, c, -100), 2);
    EXPECT_EQ(SGU_Bridge::PntArcPosition(SP(0, 50), as, ae, c, -100), 0);
}

TEST(PolyBridge, LineWithLine)
{
    const struct {
        const char* name;
        SP a1, a2, b1, b2;
        int n;
        SP x;
    } cases[] = {
        {"two horizontals at one y", {0, 5}, {9, 5}, {20, 5}, {30, 5}, 3, {0, 0}},
        {"two horizontals apart", {0, 5}, {9, 5}, {20, 6}, {30, 6}, 0, {0, 0}},
        {"two verticals at one x", {5, 0}, {5, 9}, {5, 20}, {5, 30}, 3, {0, 0}},
        {"two verticals apart", {5, 0}, {5, 9}, {6, 20}, {6, 30}, 0, {0, 0}},
        {"horizontal and vertical", {0, 7}, {9, 7}, {3, 20}, {3, 30}, 1, {3, 7}},
        {"vertical and horizontal", {3, 20}, {3, 30}, {0, 7}, {9, 7}, 1, {3, 7}},
        {"diagonals", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}},
        {"truncated toward zero", {0, 0}, {3, 1}, {0, 1}, {1, 0}, 1, {0, 0}},
        {"negative, truncated toward zero", {0, 0}, {-3, -1}, {0, -1}, {-1, 0}, 1, {0, 0}},
        {"collinear slanted", {0, 0}, {2, 1}, {4, 2}, {8, 4}, 3, {0, 0}},
        {"parallel slanted", {0, 0}, {2, 1}, {4, 3}, {8, 5}, 0, {0, 0}},
        {"crossing beyond the range", {0, 0}, {1000000, 1}, {0, 1}, {999999, 2}, 0, {0, 0}},
        {"far but in range", {0, 0}, {1000, 1}, {0, 2}, {1000, 2}, 1, {2000, 2}},
    };
    for (const auto& c : cases) {
        SP x(-1, -1);
        EXPECT_EQ(SGU_Bridge::IntLineLine(c.a1, c.a2, c.b1, c.b2, &x), c.n) << c.name;
        if (c.n == 1) {
            EXPECT_EQ(x, c.x) << c.name;
        }
    }
}

TEST(PolyBridge, LineAndCircleWorkedCases)
{
    const struct {
        const char* name;
        bool circles;  // a, b: line points or (centre, radius in a2.x)
        SP a1, a2, c;
        long r;
        int n;
        SP x1, x2;
    } cases[] = {
        {"horizontal through the centre", false, {-500, 0}, {500, 0}, {0, 0}, 100, 2, {-100, 0}, {100, 0}},
        {"horizontal, clockwise radius", false, {-500, 10}, {500, 10}, {1000, 0}, -26, 2, {976, 10}, {1024, 10}},
        {"vertical", false, {30, -500}, {30, 500}, {0, 0}, 50, 2, {30, -40}, {30, 40}},
        {"horizontal touching within 4", false, {-500, 98}, {500, 98}, {0, 0}, 100, 1, {0, 98}, {0, 98}},
        {"horizontal missing", false, {-500, 105}, {500, 105}, {0, 0}, 100, 0, {0, 0}, {0, 0}},
        {"slanted through the centre", false, {0, 0}, {300, 400}, {0, 0}, 500, 2, {-300, -400}, {300, 400}},
        {"slanted tangent", false, {0, 500}, {500, 0}, {0, 0}, 354, 1, {250, 250}, {250, 250}},
        {"slanted missing", false, {0, 500}, {500, 0}, {0, 0}, 340, 0, {0, 0}, {0, 0}},
        {"degenerate line", false, {7, 7}, {9, 9}, {0, 0}, 10, 0, {0, 0}, {0, 0}},
        {"circles side by side", true, {0, 0}, {0, 0}, {60, 0}, 50, 2, {30, -40}, {30, 40}},
        {"circles one above the other", true, {0, 0}, {0, 0}, {0, 60}, 50, 2, {-40, 30}, {40, 30}},
        {"circles touching", true, {0, 0}, {0, 0}, {100, 0}, 50, 1, {50, 0}, {50, 0}},
        {"circles apart", true, {0, 0}, {0, 0}, {120, 0}, 50, 0, {0, 0}, {0, 0}},
        {"one circle in the other", true, {0, 0}, {0, 0}, {10, 0}, 20, 0, {0, 0}, {0, 0}},
        {"the same circle", true, {0, 0}, {0, 0}, {3, -4}, -48, 3, {0, 0}, {0, 0}},
        {"concentric, other radius", true, {0, 0}, {0, 0}, {2, 2}, 30, 0, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SP x1(-1, -1), x2(-1, -1);
        const int n = c.circles ? SGU_Bridge::IntCircleCircle(c.a1, 50, c.c, c.r, &x1, &x2)
                                : SGU_Bridge::IntLineCircle(c.a1, c.a2, c.c, c.r, &x1, &x2);
        EXPECT_EQ(n, c.n) << c.name;
        if (n >= 1 && n <= 2) {
            EXPECT_EQ(x1, c.x1) << c.name;
        }
        if (n == 2) {
            EXPECT_EQ(x2, c.x2) << c.name;
        }
    }
}

// numpy's roots of the quadratic in the line's parameter t, and of the
// circle-circle equation in u = tan(theta / 2) round the first centre.
const char* const kBridgeOracle = R"PY(
import sys, math
import numpy as np
for line in open(sys.argv[1]):
    f = line.split()
    if not f:
        continue
    v = [float(x) for x in f[1:]]
    pts = []
    if f[0] == 'L':
        x1, y1, x2, y2, cx, cy, r = v
        dx, dy, ex, ey = x2 - x1, y2 - y1, x1 - cx, y1 - cy
        for t in np.roots([dx*dx + dy*dy, 2*(dx*ex + dy*ey), ex*ex + ey*ey - r*r]):
            if abs(t.imag) < 1e-9:
                pts.append((x1 + t.real*dx, y1 + t.real*dy))
    else:
        ax, ay, r1, bx, by, r2 = v
        dx, dy = bx - ax, by - ay
        # r1 (cos, sin) - d on circle 2: A cos + B sin = C
        A, B, C = 2*r1*dx, 2*r1*dy, r1*r1 + dx*dx + dy*dy - r2*r2
        for u in np.roots([C + A, -2*B, C - A]):
            if abs(u.imag) < 1e-9:
                th = 2*math.atan(u.real)
                pts.append((ax + r1*math.cos(th), ay + r1*math.sin(th)))
    pts.sort()
    print(len(pts), ' '.join('%.6f %.6f' % p for p in pts))
)PY";

TEST(PolyBridge, LineAndCircleCrossingsAgreeWithNumpyRoots)
{
    if (!oracle::HavePython() || oracle::RunPython("import numpy\nprint('ok')\n", "").rfind("ok", 0) != 0)
        GTEST_SKIP() << "no python3 with numpy";
    std::mt19937 rng(19);
    std::uniform_int_distribution<long> coord(-1000000, 1000000), rad(20, 300000);
    struct Case {
        bool circles;
        SP a, b, c;
        long r1, r2;
    };
    std::vector<Case> cases;
    std::ostringstream text;
    while (cases.size() < 400) {
        Case k{cases.size() % 2 == 1, SP(coord(rng), coord(rng)), SP(coord(rng), coord(rng)),
               SP(coord(rng), coord(rng)), rad(rng), rad(rng)};
        if (rng() % 2)
            k.r1 = -k.r1;
        if (!k.circles) {
            // Put the line near the circle so that both outcomes occur.
            k.c = SP((long{k.a.x} + k.b.x) / 2 + static_cast<long>(rng() % 2000) - 1000,
                     (long{k.a.y} + k.b.y) / 2 + static_cast<long>(rng() % 2000) - 1000);
            k.r1 = k.r1 * 3 + 1000;
            const double dx = double(k.b.x) - k.a.x, dy = double(k.b.y) - k.a.y;
            const double dist = std::fabs(dx * (k.c.y - k.a.y) - dy * (k.c.x - k.a.x)) / std::hypot(dx, dy);
            if (std::fabs(dist - std::labs(k.r1)) < 10)
                continue;  // within the tangency tolerance
            text << "L " << k.a.x << " " << k.a.y << " " << k.b.x << " " << k.b.y << " " << k.c.x << " " << k.c.y
                 << " " << std::labs(k.r1) << "\n";
        } else {
            k.b = SP(k.a.x + static_cast<long>(rng() % 400000) - 200000,
                     k.a.y + static_cast<long>(rng() % 400000) - 200000);
            const double d = std::hypot(double(k.b.x) - k.a.x, double(k.b.y) - k.a.y);
            const double R1 = std::labs(k.r1), R2 = std::labs(k.r2);
            if (std::fabs(d - (R1 + R2)) < 10 || std::fabs(d - std::fabs(R1 - R2)) < 10 || d < 10)
                continue;
            text << "C " << k.a.x << " " << k.a.y << " " << R1 << " " << k.b.x << " " << k.b.y << " " << R2 << "\n";
        }
        cases.push_back(k);
    }
    std::istringstream answers(oracle::RunPython(kBridgeOracle, text.str()));
    int crossings = 0;
    for (const Case& k : cases) {
        std::string line;
        ASSERT_TRUE(std::getline(answers, line)) << "oracle ended early";
        std::istringstream in(line);
        int n = -1;
        in >> n;
        std::vector<double> exact;
        for (double v; in >> v;)
            exact.push_back(v);
        SP x[2] = {SP(0, 0), SP(0, 0)};
        const int got = k.circles ? SGU_Bridge::IntCircleCircle(k.a, k.r1, k.b, k.r2, &x[0], &x[1])
                                  : SGU_Bridge::IntLineCircle(k.a, k.b, k.c, k.r1, &x[0], &x[1]);
        ASSERT_EQ(got, n) << line;
        crossings += n;
        // Ordered by x then y on both sides; truncation moves each
        // coordinate by less than one unit.
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i].x, exact[2 * i], 1.01) << line;
            EXPECT_NEAR(x[i].y, exact[2 * i + 1], 1.01) << line;
        }
    }
    EXPECT_GT(crossings, 200);
}

}  // namespace

namespace {

// The turn of each inner joint of the polygon for the sign of d, and of
// the start joint when the contour is closed.
std::vector<int> sbt_turns(DB_Poly* g, long d)
{
    std::vector<int> turns;
    const long n = g->GetPointCount();
    for (long j = 1; j + 1 < n; ++j) {
        ODB_PolyGeomIter a(&g->GetNode()), b(&g->GetNode());
        SGU_Bridge::ReseatIter(&a, j - 1);
        SGU_Bridge::ReseatIter(&b, j);
        turns.push_back(SGU_Expand::GetJointTurn(&a, &b, d > 0 ? 1 : -1));
    }
    return turns;
}

}  // namespace

TEST(PolyBridge, JointsTurningAgainstTheDistance)
{
    pit::Scope scope;
    using pit::A;
    using pit::P;
    // Each case bridges the joint at index 1; touch is where the joint
    // should end up (on the tangent), or the whole expected polygon.
    const struct {
        const char* name;
        std::vector<pit::Pt> in;
        long d;
        int changed;
        std::vector<pit::Pt> out;  // exact result, or empty to check the tangent
        SP from;                   // the tangent's far point
        SP centre;
        long r;
    } cases[] = {
        // Straight, then the upper half circle r 100 from (100,0): the
        // joint turns right, so the segment runs on the tangent from its
        // start.
        {"straight into arc", {P(300, -50), A(100, 0, 0, 0, 100), P(-100, 0)}, 100, 1, {}, SP(300, -50),
         SP(0, 0), 100},
        {"arc into straight", {A(100, 0, 0, 0, 100), P(-100, 0), P(-300, -50)}, 100, 1, {}, SP(-300, -50),
         SP(0, 0), 100},
        // The same joint with the other sign turns the right way.
        {"straight into arc, d < 0", {P(300, -50), A(100, 0, 0, 0, 100), P(-100, 0)}, -100, 0,
         {P(300, -50), A(100, 0, 0, 0, 100), P(-100, 0)}, SP(0, 0), SP(0, 0), 0},
        // Straight on into the arc.
        {"tangent joint", {P(100, -200), A(100, 0, 0, 0, 100), P(-100, 0)}, 100, 0,
         {P(100, -200), A(100, 0, 0, 0, 100), P(-100, 0)}, SP(0, 0), SP(0, 0), 0},
        // Neither tangent from (300,300) touches the 53-degree arc: it goes.
        {"arc out of reach", {P(300, 300), A(100, 0, 0, 0, 100), P(60, 80)}, 100, 1, {P(300, 300), P(60, 80)},
         SP(0, 0), SP(0, 0), 0},
        // Two straight pieces are never bridged.
        {"two straight pieces", {P(0, 0), P(100, 0), P(100, -100)}, 100, 0, {P(0, 0), P(100, 0), P(100, -100)},
         SP(0, 0), SP(0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DB_Poly* g = pit::Make(c.in);
        ODB_PolyGeomIter a(&g->GetNode()), b(&g->GetNode());
        SGU_Bridge::ReseatIter(&a, 0);
        SGU_Bridge::ReseatIter(&b, 1);
        ASSERT_EQ(SGU_Bridge::BridgeJoint(c.d, &a, &b), c.changed);
        const std::vector<pit::Pt> got = pit::Read(g);
        if (!c.out.empty()) {
            EXPECT_EQ(got, c.out);
            continue;
        }
        ASSERT_EQ(got.size(), 3u);
        // The joint lies on the circle, its radius perpendicular to the
        // tangent from the far point, on the upper half.
        const double tx = got[1].x - double(c.centre.x), ty = got[1].y - double(c.centre.y);
        EXPECT_NEAR(std::hypot(tx, ty), c.r, 1.5);
        const double lx = got[1].x - double(c.from.x), ly = got[1].y - double(c.from.y);
        EXPECT_NEAR((lx * tx + ly * ty) / std::hypot(lx, ly), 0, 1.5);
        EXPECT_GT(got[1].y, 0);
        // The iterators stay on their pieces.
        EXPECT_EQ(a.GetCurentId(), 0);
        EXPECT_EQ(b.GetCurentId(), 1);
        EXPECT_EQ(b.GetPoint(), SP(got[1].x, got[1].y));
        EXPECT_EQ(sbt_turns(g, c.d), std::vector<int>{0});
    }
}

TEST(PolyBridge, TwoArcsMeetOnTheirCommonTangent)
{
    pit::Scope scope;
    using pit::A;
    using pit::P;
    // Circles r 250 round (0,0) and (400,0) cross at (200,150); the joint
    // of their outer arcs there turns right, the upper common tangent y =
    // 250 replaces it.
    DB_Poly* g = pit::Make({A(650, 0, 400, 0, 250), A(200, 150, 0, 0, 250), P(-250, 0)});
    ODB_PolyGeomIter a(&g->GetNode()), b(&g->GetNode());
    SGU_Bridge::ReseatIter(&a, 0);
    SGU_Bridge::ReseatIter(&b, 1);
    ASSERT_EQ(SGU_Bridge::BridgeJoint(250, &a, &b), 1);
    const std::vector<pit::Pt> got = pit::Read(g);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].r, 250);
    EXPECT_EQ(got[1].r, 0);
    EXPECT_EQ(got[2].r, 250);
    EXPECT_EQ(SP(got[2].cx, got[2].cy), SP(0, 0));
    EXPECT_NEAR(got[1].x, 400, 1.5);
    EXPECT_NEAR(got[1].y, 250, 1.5);
    EXPECT_NEAR(got[2].x, 0, 1.5);
    EXPECT_NEAR(got[2].y, 250, 1.5);
    EXPECT_EQ(sbt_turns(g, 250), (std::vector<int>{0, 0}));

    // A short straight piece between arcs of radius 200 round (380,0) and
    // (0,0) is replaced by their common tangent y = 200.
    DB_Poly* gap = pit::Make({A(580, 0, 380, 0, 200), P(260, 160), A(120, 160, 0, 0, 200), P(-200, 0)});
    ODB_PolyGeomIter x(&gap->GetNode()), s(&gap->GetNode()), y(&gap->GetNode());
    SGU_Bridge::ReseatIter(&x, 0);
    SGU_Bridge::ReseatIter(&s, 1);
    SGU_Bridge::ReseatIter(&y, 2);
    EXPECT_EQ(SGU_Bridge::BridgeArcGap(100, &x, &s, &y), 0);  // 140 is not short against 100
    ASSERT_EQ(SGU_Bridge::BridgeArcGap(200, &x, &s, &y), 1);
    const std::vector<pit::Pt> bridged = pit::Read(gap);
    ASSERT_EQ(bridged.size(), 4u);
    EXPECT_NEAR(bridged[1].x, 380, 1.5);
    EXPECT_NEAR(bridged[1].y, 200, 1.5);
    EXPECT_NEAR(bridged[2].x, 0, 1.5);
    EXPECT_NEAR(bridged[2].y, 200, 1.5);
    EXPECT_EQ(bridged[2].r, 200);
    EXPECT_EQ(SGU_Bridge::BridgeArcGap(200, &x, &s, &y), 0);  // done
}

TEST(PolyBridge, TangentBridgeMakesTheHullOfTwoCircles)
{
    pit::Scope scope;
    using pit::A;
    using pit::P;
    // The outline of two crossing circles r 250 round (0,0) and (400,0),
    // counter-clockwise from their lower crossing (200,-150), its arcs
    // split at their x extremes. Bridged for d > 0 both crossings take the
    // common tangents: the stadium of area pi 250^2 + 400 * 500.
    DB_Poly* peanut = pit::Make({A(200, -150, 400, 0, 250), A(650, 0, 400, 0, 250), A(200, 150, 0, 0, 250),
                                 A(-250, 0, 0, 0, 250), P(200, -150)});
    const double stadium = M_PI * 250 * 250 + 400.0 * 500;
    ODB_PolyGeomIter src(&peanut->GetNode());
    src.GetFirst();
    DB_Poly* out = pit::Make({P(1, 1)});
    SGU_Bridge::TangentBridge(&src, 250, out);
    const std::vector<pit::Pt> got = pit::Read(out);
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(SP(got.front().x, got.front().y), SP(got.back().x, got.back().y));
    EXPECT_NEAR(std::fabs(oracle::RingArea(pit::Densify(got))), stadium, 0.002 * stadium);
    for (const int t : sbt_turns(out, 250))
        EXPECT_NE(t, -1);
    // Two straight tangents, each touching both circles' tops or bottoms.
    int tangents = 0;
    for (size_t i = 0; i + 1 < got.size(); ++i)
        if (!got[i].r && std::labs(got[i].y) > 240) {
            ++tangents;
            EXPECT_NEAR(std::fabs(double(got[i].x - got[i + 1].x)), 400, 3);
        }
    EXPECT_EQ(tangents, 2);

    // For d < 0 the arcs turn against d: they become straight, and the
    // straight joints stay as they are.
    SGU_Bridge::TangentBridge(&src, -250, out);
    const std::vector<pit::Pt> chords = pit::Read(out);
    ASSERT_EQ(chords.size(), 5u);
    for (size_t i = 0; i < chords.size(); ++i) {
        EXPECT_EQ(chords[i].r, 0);
        EXPECT_EQ(SP(chords[i].x, chords[i].y), SP(pit::Read(peanut)[i].x, pit::Read(peanut)[i].y));
    }
}

TEST(PolyBridge, ReseatKeepsTheIndexAfterThePointsMove)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 0}, {20, 0}}));
    ODB_PolyGeomIter keep(&g->GetNode()), edit(&g->GetNode());
    SGU_Bridge::ReseatIter(&keep, 2);
    SGU_Bridge::ReseatIter(&edit, 0);
    for (int k = 0; k < 200; ++k)  // grows the block, which moves it
        edit.InsBefore(SP(-k - 1, 0));
    SGU_Bridge::ReseatIter(&keep, 2);
    ASSERT_TRUE(keep.IsValid());
    EXPECT_EQ(keep.GetPoint(), SP(-3, 0));  // each went in just before (0,0)
    SGU_Bridge::ReseatIter(&keep, 500);
    EXPECT_FALSE(keep.IsValid());
}

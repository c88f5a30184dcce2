// The area engine: union, intersection and difference of polygon sets with
// holes and arcs, worked degenerate cases, and random sets against shapely
// (area of the symmetric difference, validity, orientation, nesting).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_area.h"
#include "sas_order.h"
#include "sdb_group.h"
#include "sgu.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

enum AreaOp { kAreaUnion, kAreaCross, kAreaSubtract };

// The tie table of the area checks for one test.
struct AreaTieScope {
    explicit AreaTieScope(const int (*t)[5]) : keep(curTieTable) { curTieTable = t; }
    ~AreaTieScope() { curTieTable = keep; }
    AreaTieScope(const AreaTieScope&) = delete;
    AreaTieScope& operator=(const AreaTieScope&) = delete;
    const int (*keep)[5];
};

struct AreaInput {
    std::vector<Pt> pts;
    int side;  // +1 area, -1 hole
};

struct AreaResult {
    std::vector<std::vector<Pt>> rings;
    std::vector<int> clockwise;
    std::vector<int> orders;  // VerticesOrder of each
};

std::vector<Pt> AreaBox(long x0, long y0, long x1, long y1)
{
    return pit::Corners({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

double AreaSigned(const std::vector<Pt>& pts)
{
    const oracle::Ring ring = pit::Densify(pts);
    double s = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        s += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    return s / 2;
}

// Runs one operation: input 0 is a, input 1 is b.
AreaResult AreaRun(AreaOp op, const std::vector<AreaInput>& a, const std::vector<AreaInput>& b, long dist = 0)
{
    AreaData d;
    std::vector<DB_Poly*> made;
    d.SetInput(1, op == kAreaUnion ? 1 : 0, 1);
    d.SetInput(0, 0, 1);
    for (const AreaInput& in : a) {
        made.push_back(pit::Make(in.pts));
        d.AddPolygon(made.back(), dist, static_cast<short>(in.side), 0);
    }
    d.SetInput(1, op == kAreaUnion ? 1 : 0, 1);
    for (const AreaInput& in : b) {
        made.push_back(pit::Make(in.pts));
        d.AddPolygon(made.back(), dist, static_cast<short>(in.side), 0);
    }
    if (op == kAreaSubtract)
        d.SubtrArea();
    else
        d.CrossArea();
    AreaResult r;
    DBD_GeomHdr* list = d.resultList;
    d.resultList = nullptr;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
        r.rings.push_back(pit::Read(g));
        r.clockwise.push_back(g->IsClockwise() ? 1 : 0);
        r.orders.push_back(AreaSigned(pit::Read(g)) > 0 ? 1 : -1);
        EXPECT_TRUE(g->IsFilled());
    }
    SAS_DeleteList(list);
    for (DB_Poly* p : made)
        p->Delete();
    return r;
}

double AreaTotal(const AreaResult& r)
{
    double s = 0;
    for (const auto& ring : r.rings)
        s += AreaSigned(ring);
    return s;
}

std::string AreaDescribe(const AreaResult& r)
{
    std::ostringstream o;
    for (size_t i = 0; i < r.rings.size(); ++i) {
        o << (r.clockwise[i] ? "void" : "outline");
        for (const Pt& p : r.rings[i]) {
            o << " (" << p.x << "," << p.y;
            if (p.r)
                o << " r" << p.r;
            o << ")";
        }
        o << "\n";
    }
    return o.str();
}

// ---------------------------------------------------------------------------
// Worked cases.

struct AreaCase {
    const char* name;
    AreaOp op;
    std::vector<AreaInput> a, b;
    size_t outlines, voids;
    double area;
};

TEST(AreaEngine, WorkedCasesGiveTheirOutlinesVoidsAndArea)
{
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    const std::vector<AreaCase> cases = {
        {"two overlapping squares", kAreaUnion, {{AreaBox(0, 0, 100, 100), 1}, {AreaBox(50, 50, 150, 150), 1}}, {},
         1, 0, 17500},
        {"square inside a square", kAreaUnion, {{AreaBox(0, 0, 100, 100), 1}, {AreaBox(20, 20, 80, 80), 1}}, {}, 1, 0,
         10000},
        {"square with a hole", kAreaUnion, {{AreaBox(0, 0, 100, 100), 1}, {AreaBox(20, 20, 80, 80), -1}}, {}, 1, 1,
         6400},
        {"island in a hole",
         kAreaUnion,
         {{AreaBox(0, 0, 100, 100), 1}, {AreaBox(20, 20, 80, 80), -1}, {AreaBox(40, 40, 60, 60), 1}},
         {},
         2,
         1,
         6800},
        {"shared edge", kAreaUnion, {{AreaBox(0, 0, 100, 100), 1}, {AreaBox(100, 0, 200, 100), 1}}, {}, 1, 0, 20000},
        {"shared horizontal edge", kAreaUnion, {{AreaBox(0, 0, 100, 100), 1}, {AreaBox(0, 100, 100, 200), 1}}, {}, 1,
         0, 20000},
        {"collinear overlap", kAreaUnion, {{AreaBox(0, 0, 100, 100), 1}, {AreaBox(50, 100, 150, 200), 1}}, {}, 1, 0,
         20000},
        {"touching corners", kAreaUnion, {{AreaBox(0, 0, 100, 100), 1}, {AreaBox(100, 100, 200, 200), 1}}, {}, 2, 0,
         20000},
        {"cup open upward",
         kAreaUnion,
         {{pit::Corners({{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}, {0, 0}}),
           1}},
         {},
         1,
         0,
         70000},
        {"intersection of squares", kAreaCross, {{AreaBox(0, 0, 100, 100), 1}}, {{AreaBox(50, 50, 150, 150), 1}}, 1, 0,
         2500},
        {"difference of squares", kAreaSubtract, {{AreaBox(0, 0, 100, 100), 1}}, {{AreaBox(50, 50, 150, 150), 1}}, 1,
         0, 7500},
        {"difference making a hole", kAreaSubtract, {{AreaBox(0, 0, 100, 100), 1}}, {{AreaBox(25, 25, 75, 75), 1}}, 1,
         1, 7500},
        {"input 1 alone", kAreaUnion, {}, {{AreaBox(0, 0, 100, 100), 1}}, 0, 0, 0},
        {"disjoint intersection", kAreaCross, {{AreaBox(0, 0, 100, 100), 1}}, {{AreaBox(200, 0, 300, 100), 1}}, 0, 0,
         0},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AreaResult r = AreaRun(c.op, c.a, c.b);
        size_t outlines = 0, voids = 0;
        for (size_t i = 0; i < r.rings.size(); ++i) {
            if (r.clockwise[i]) {
                ++voids;
                EXPECT_LT(r.orders[i], 0);
                EXPECT_GT(i, 0u) << AreaDescribe(r);
            } else {
                ++outlines;
                EXPECT_GT(r.orders[i], 0) << AreaDescribe(r);
            }
            const Pt& f = r.rings[i].front();
            const Pt& l = r.rings[i].back();
            EXPECT_TRUE(f.x == l.x && f.y == l.y);
        }
        EXPECT_EQ(outlines, c.outlines);
        EXPECT_EQ(voids, c.voids);
        EXPECT_NEAR(AreaTotal(r), c.area, 1e-6) << AreaDescribe(r);
    }
}

TEST(AreaEngine, CirclesGrowAndRingsOfUnfilledCircles)
{
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    struct Row {
        const char* name;
        int filled;
        long r, dist;
        double area;  // of the circles, pi r^2 units
    };
    const Row rows[] = {
        {"filled, grown by 5", 1, 10000, 5000, M_PI * 15000.0 * 15000.0},
        {"ring of radii 15 and 5", 0, 10000, 5000, M_PI * (15000.0 * 15000.0 - 5000.0 * 5000.0)},
        {"ring whose inner radius is 3", 0, 10000, 9997, M_PI * 19997.0 * 19997.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DB_Circle* c = DB_Circle::CreateTemp(SYS_Point(1000, 2000), row.r);
        c->SetFilledFlag(row.filled);
        AreaData d;
        d.SetInput(1, 1, 1);
        d.SetInput(0, 0, 1);
        d.AddPolygon(c, row.dist, 1, 0);
        d.UniteArea();
        DBD_GeomHdr* list = d.resultList;
        d.resultList = nullptr;
        double area = 0;
        AreaResult r;
        for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
            area += AreaSigned(pit::Read(g));
            r.rings.push_back(pit::Read(g));
            r.clockwise.push_back(g->IsClockwise());
        }
        SAS_DeleteList(list);
        c->Delete();
        EXPECT_NEAR(area, row.area, row.area * 1e-4) << AreaDescribe(r);
    }
}

// ---------------------------------------------------------------------------
// Random sets against shapely.

std::string AreaRingText(const char* tag, const std::vector<Pt>& pts)
{
    std::ostringstream o;
    o.precision(17);
    o << tag;
    for (const auto& q : pit::Densify(pts))
        o << " " << q.x << " " << q.y;
    o << "\n";
    return o.str();
}

std::vector<Pt> AreaRandomPoly(std::mt19937& rng, int arcs, long scale)
{
    std::vector<Pt> v = pit::RandomArcs(rng, 0);
    std::uniform_int_distribution<long> shift(-scale, scale);
    const long dx = shift(rng), dy = shift(rng);
    for (Pt& p : v) {
        p.x += dx;
        p.y += dy;
        p.cx += dx;
        p.cy += dy;
        if (!arcs)
            p.r = 0;
    }
    // Keep only gentle bulges, which keep the outline simple.
    for (size_t i = 0; i + 1 < v.size(); ++i)
        if (v[i].r && std::fabs(double(v[i].r)) < 0.8 * std::hypot(double(v[i].x - dx), double(v[i].y - dy)))
            v[i].r = 0;
    return v;
}

TEST(AreaEngine, RandomSetsAgreeWithShapely)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    std::mt19937 rng(5410);
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 30; ++t) {
        const AreaOp op = static_cast<AreaOp>(t % 3);
        const int arcs = (t / 3) % 2;
        std::vector<AreaInput> a, b;
        const int na = 2 + t % 3, nb = 1 + t % 2;
        for (int i = 0; i < na; ++i)
            a.push_back({AreaRandomPoly(rng, arcs, 1500000), 1});
        for (int i = 0; i < nb; ++i)
            b.push_back({AreaRandomPoly(rng, arcs, 1500000), 1});
        const AreaResult r = AreaRun(op, a, b);
        text << "C " << static_cast<int>(op) << "\n";
        for (const AreaInput& in : a)
            text << AreaRingText("A", in.pts);
        for (const AreaInput& in : b)
            text << AreaRingText("B", in.pts);
        for (size_t i = 0; i < r.rings.size(); ++i)
            text << AreaRingText(r.clockwise[i] ? "H" : "O", r.rings[i]);
        ++cases;
    }
    text << "C -1\n";
    const std::string out = oracle::RunPython(R"PY(
import sys
from shapely.geometry import Polygon, MultiPolygon
from shapely.ops import unary_union
lines = open(sys.argv[1]).read().split('\n')
def ring(l):
    v = [float(a) for a in l.split()[1:]]
    return list(zip(v[0::2], v[1::2]))
def signed(r):
    return sum(r[i][0] * r[i + 1][1] - r[i + 1][0] * r[i][1] for i in range(len(r) - 1)) / 2
case = None
def finish(c):
    if c is None:
        return
    op, A, B, polys = c
    if not all(Polygon(r).is_valid for r in A + B):
        print('%d 0 0 skip' % op)
        return
    ua = unary_union([Polygon(r) for r in A])
    ub = unary_union([Polygon(r) for r in B]) if B else Polygon()
    want = ua if op == 0 and not B else (unary_union([ua, ub]) if op == 0 else (ua.intersection(ub) if op == 1 else ua.difference(ub)))
    if op == 0 and B:
        want = ua
    parts = []
    bad = []
    for o, holes in polys:
        if signed(o) <= 0:
            bad.append('outline not ccw')
        for h in holes:
            if signed(h) >= 0:
                bad.append('void not cw')
        p = Polygon(o, holes)
        if not p.is_valid:
            bad.append('invalid')
        parts.append(p)
    got = MultiPolygon(parts) if parts else Polygon()
    if parts and not got.is_valid:
        bad.append('overlapping parts')
    per = want.length + sum(p.length for p in parts)
    diff = got.symmetric_difference(want).area if got.is_valid else abs(got.area - want.area)
    print('%d %.3f %.3f %s' % (op, diff, per * 4 + 1e-6 * want.area, ','.join(bad) or 'ok'))
for l in lines:
    if not l:
        continue
    k = l[0]
    if k == 'C':
        finish(case)
        case = [int(l.split()[1]), [], [], []]
    elif k == 'A':
        case[1].append(ring(l))
    elif k == 'B':
        case[2].append(ring(l))
    elif k == 'O':
        case[3].append((ring(l), []))
    elif k == 'H':
        if not case[3]:
            case[3].append(([(0, 0), (1, 0), (0, 1), (0, 0)], []))
        case[3][-1][1].append(ring(l))
)PY",
                                              text.str());
    std::istringstream in(out);
    int seen = 0, checked = 0, op = 0;
    double diff = 0, limit = 0;
    std::string verdict;
    while (in >> op >> diff >> limit >> verdict) {
        SCOPED_TRACE("case " + std::to_string(seen) + " op " + std::to_string(op));
        ++seen;
        if (verdict == "skip")
            continue;
        ++checked;
        EXPECT_LE(diff, limit);
        EXPECT_EQ(verdict, "ok");
    }
    EXPECT_EQ(seen, cases) << out;
    EXPECT_GE(checked, cases / 2);
}

}  // namespace

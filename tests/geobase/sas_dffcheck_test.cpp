// The fabrication check frame: its defaults and parameter file, the angle
// and perimeter limits, the corner rectangle, the area bits, and the list
// operations against shapely (union, difference, intersection, growth and
// opening).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_dffcheck.h"
#include "sas_order.h"
#include "sas_polylist.h"
#include "tie_restore.h"
#include "sdb_group.h"

namespace {

using pit::Pt;

// A temporary filled polygon of corners; clockwise flag from its order.
DBD_GeomHdr* DfPoly(const std::vector<std::pair<long, long>>& xy, long width = 0)
{
    DB_Poly* p = DB_Poly::CreateTemp(static_cast<long>(xy.size()), 0);
    double s = 0;
    for (size_t i = 0; i < xy.size(); ++i) {
        p->GetPoint(static_cast<long>(i))->x = static_cast<int32_t>(xy[i].first);
        p->GetPoint(static_cast<long>(i))->y = static_cast<int32_t>(xy[i].second);
        if (i + 1 < xy.size())
            s += double(xy[i].first) * xy[i + 1].second - double(xy[i + 1].first) * xy[i].second;
    }
    p->SetClockwiseFlag(s < 0);
    p->SetFilledFlag(1);
    p->GetData()->width = static_cast<int32_t>(width);
    return p;
}

DBD_GeomHdr* DfBox(long x0, long y0, long x1, long y1, int clockwise = 0)
{
    if (clockwise)
        return DfPoly({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
    return DfPoly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

DBD_GeomHdr* DfLink(const std::vector<DBD_GeomHdr*>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        SAS_SetListNext(v[i], i + 1 < v.size() ? v[i + 1] : nullptr);
    return v.empty() ? nullptr : v.front();
}

long DfCount(DBD_GeomHdr* list)
{
    long n = 0;
    for (; list; list = SAS_ListNext(list))
        ++n;
    return n;
}

// A list as oracle lines: "<tag> o|h x y x y ...", arcs sampled.
std::string DfText(char tag, DBD_GeomHdr* list)
{
    std::ostringstream o;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
        o << tag << ' ' << (g->IsClockwise() ? 'h' : 'o');
        if (g->GetNodeType() == SGN_CIRCLE) {
            // A circle sampled counter-clockwise at 1024 points.
            const auto* cir = static_cast<const DB_Circle*>(g);
            const double r = std::abs(double(cir->GetRadius()));
            for (int k = 0; k <= 1024; ++k)
                o << ' ' << cir->GetCenter().x + r * std::cos(k * M_PI / 512) << ' '
                  << cir->GetCenter().y + r * std::sin(k * M_PI / 512);
        } else {
            for (const oracle::DPoint& p : pit::Densify(pit::Read(g)))
                o << ' ' << p.x << ' ' << p.y;
        }
        o << '\n';
    }
    return o.str();
}

// Each case: "C op param", the operands A and B, the result R. Prints the
// symmetric difference with shapely's answer, the allowed error (4 units
// along every boundary, plus the sampling of shapely's round joins) and
// what is wrong with the result's form.
const char* const kDfOracle = R"PY(
import sys
from shapely.geometry import Polygon, MultiPolygon
from shapely.ops import unary_union
def signed(r):
    return sum(r[i][0] * r[i + 1][1] - r[i + 1][0] * r[i][1] for i in range(len(r) - 1)) / 2
def polys(items):
    out = []
    for kind, r in items:
        if kind == 'o' or not out:
            out.append([r, []])
        else:
            out[-1][1].append(r)
    return out
def region(items):
    return unary_union([Polygon(o, h) for o, h in polys(items)]) if items else Polygon()
case = None
def finish(c):
    if c is None:
        return
    op, k, A, B, R = c
    a, b = region(A), region(B)
    if op == 0:
        want = unary_union([a, b])
    elif op == 1:
        want = a.difference(b)
    elif op == 2:
        want = a.intersection(b)
    elif op == 3:
        want = a.buffer(-k, resolution=64).buffer(k, resolution=64)
    else:
        want = a.buffer(k, resolution=64)
    bad = []
    parts = []
    for o, holes in polys(R):
        if signed(o) <= 0:
            bad.append('outline-not-ccw')
        for h in holes:
            if signed(h) >= 0:
                bad.append('void-not-cw')
        p = Polygon(o, holes)
        if not p.is_valid:
            bad.append('invalid')
        parts.append(p)
    got = MultiPolygon(parts) if parts else Polygon()
    if parts and not got.is_valid:
        bad.append('overlapping-parts')
    per = want.length + sum(p.length for p in parts)
    diff = got.symmetric_difference(want).area if got.is_valid else abs(got.area - want.area)
    print('%d %.3f %.3f %s' % (op, diff, per * 4 + 1e-6 * want.area, ','.join(bad) or 'ok'))
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    f = l.split()
    if f[0] == 'C':
        finish(case)
        case = [int(f[1]), float(f[2]), [], [], []]
        continue
    v = [float(x) for x in f[2:]]
    ring = list(zip(v[0::2], v[1::2]))
    case['ABR'.index(f[0]) + 2].append((f[1], ring))
)PY";

// Every case within its allowed error and of sound form.
void DfExpectOracle(const std::string& cases, int count)
{
    const std::string out = oracle::RunPython(kDfOracle, cases + "C -1 0\n");
    std::istringstream in(out);
    int seen = 0, op = 0;
    double diff = 0, limit = 0;
    std::string verdict;
    while (in >> op >> diff >> limit >> verdict) {
        SCOPED_TRACE("case " + std::to_string(seen) + " op " + std::to_string(op));
        ++seen;
        EXPECT_LE(diff, limit);
        EXPECT_EQ(verdict, "ok");
    }
    EXPECT_EQ(seen, count) << out;
}

TEST(DffCheck, DefaultsAndDerivedLimits)
{
    pit::Scope s;
    TieTableRestore tie;
    curTieTable = stemTieTable;
    DFF_Check c;
    EXPECT_EQ(curTieTable, areaTieTable);
    EXPECT_EQ(c.grow1, 95246);
    EXPECT_EQ(c.grow2, 95246);
    EXPECT_EQ(c.reach1, 95266);
    EXPECT_EQ(c.reach2, 95266);
    EXPECT_EQ(c.margin, 20);
    EXPECT_DOUBLE_EQ(c.angle1, M_PI / 4);
    EXPECT_DOUBLE_EQ(c.lenRatio, 0.9);
    EXPECT_DOUBLE_EQ(c.sizeMils1, 5.0);
    EXPECT_EQ(c.paramT, 1);
    EXPECT_DOUBLE_EQ(c.lenLimit1, DFF_Check::TrapLength(95246, M_PI / 4, 95266) + 16);
    EXPECT_DOUBLE_EQ(c.lenLimit2, c.lenLimit1);
    ASSERT_NE(c.resultHead, nullptr);
    // The trap perimeter, worked by hand for r 100, R 120 and a right angle:
    // h = sqrt(4400), a = atan(h / 100); 120 (pi/2 - 2a) + 2 (100 - h).
    const double h = std::sqrt(4400.0);
    EXPECT_NEAR(DFF_Check::TrapLength(100, M_PI / 2, 120), 120 * (M_PI / 2 - 2 * std::atan(h / 100)) + 2 * (100 - h), 1e-9);
    for (double theta : {0.0, -0.5, M_PI, 4.0})
        EXPECT_EQ(DFF_Check::TrapLength(100, theta, 120), 0.0) << theta;
    // The base hooks find nothing.
    EXPECT_EQ(c.SetRegion(1, nullptr), 0);
    EXPECT_EQ(c.WriteErrors(), 0);
    int count = 7;
    EXPECT_EQ(c.GetIters(nullptr, nullptr, count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(DffCheck, AnglesAreFoldedAndScaled)
{
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    const struct {
        long in, kept;
    } rows[] = {{100, 100}, {101, 1}, {-150, -50}, {-100, -100}, {0, 0}, {90000000, 89999900}};
    for (const auto& r : rows) {
        c.SetAngle(r.in);
        EXPECT_DOUBLE_EQ(c.angle1, r.kept * M_PI / 324000000.0) << r.in;
        EXPECT_EQ(c.angle2, c.angle1);
    }
}

TEST(DffCheck, ParameterFileSetsTheKeysItNames)
{
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    EXPECT_EQ(c.GetDffParam("/nonexistent/dff.par"), 0);
    const std::string path = oracle::TempFile("F45\nD 7\nL0.5\nM3\nN1\nT9\nS2\nX4\nQ77\n" + std::string(300, 'B') +
                                              "\nV8\n");
    ASSERT_EQ(c.GetDffParam(path.c_str()), 1);
    std::remove(path.c_str());
    EXPECT_DOUBLE_EQ(c.angle1, M_PI / 4);
    EXPECT_DOUBLE_EQ(c.angle2, M_PI / 4);
    EXPECT_DOUBLE_EQ(c.sizeMils1, 7.0);
    EXPECT_DOUBLE_EQ(c.sizeMils2, 7.0);
    EXPECT_EQ(c.grow1, 95246);  // each check derives its own amounts
    EXPECT_DOUBLE_EQ(c.lenRatio, 0.5);
    EXPECT_EQ(c.thermalMode, 3);
    EXPECT_EQ(c.negativeLayer, 1);
    EXPECT_EQ(c.paramT, 9);
    EXPECT_EQ(c.paramS, 2);
    EXPECT_EQ(c.paramX, 4);
    EXPECT_EQ(c.paramB, 0);  // the over-long line's rest is no number
    EXPECT_EQ(c.paramV, 8);
}

TEST(DffCheck, RectanglesAlongADirectionAndAreaBits)
{
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    SYS_Point p(1000, 2000);
    DBD_GeomHdr* r = c.CreateReg(&p, 0.0, 100.0, 300.0, 40.0);
    EXPECT_EQ(pit::Read(r), pit::Corners({{1100, 2020}, {1100, 1980}, {1400, 1980}, {1400, 2020}, {1100, 2020}}));
    DBD_GeomHdr* up = c.CreateReg(&p, M_PI / 2, 300.0, 40.0);
    const std::vector<Pt> pts = pit::Read(up);
    ASSERT_EQ(pts.size(), 5u);
    EXPECT_EQ(pts[0], pit::P(980, 2000));
    EXPECT_EQ(pts[2], pit::P(1020, 2300));
    DBD_GeomHdr* list = DfLink({r, up});
    DFF_Check::MakeAreaList(list, 1, up);
    DFF_Check::MakeWinList(up, -1, nullptr);
    EXPECT_EQ(r->GetData()->GetFlags() & 0x0F600000u, 0x400000u);
    EXPECT_EQ(up->GetData()->GetFlags() & 0x0F600000u, 0x4000000u);
    DFF_Check::InverseArea(list);
    DFF_Check::InverseWindow(list);
    EXPECT_EQ(r->GetData()->GetFlags() & 0x0F600000u, 0x200000u);
    EXPECT_EQ(up->GetData()->GetFlags() & 0x0F600000u, 0x8000000u);
    c.DeletePolyList(list);
}

TEST(DffCheck, ListOperationsAgreeWithShapely)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no Python";
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    std::mt19937 rng(54);
    std::uniform_int_distribution<long> coord(0, 20000), size(500, 8000);
    const auto randomList = [&](int n, int withVoid) {
        std::vector<DBD_GeomHdr*> v;
        for (int i = 0; i < n; ++i) {
            const long x = coord(rng), y = coord(rng);
            if (!withVoid || i) {
                v.push_back(DfBox(x, y, x + size(rng), y + size(rng)));
                continue;
            }
            // An outline with a void, as an area result lists them.
            v.push_back(DfBox(x, y, x + 9000, y + 9000));
            v.push_back(DfBox(x + 2800, y + 2800, x + 6200, y + 6200, 1));
        }
        return DfLink(v);
    };
    std::string cases;
    int count = 0;
    for (int round = 0; round < 30; ++round) {
        const int op = round % 5;
        DBD_GeomHdr* a = randomList(4, round % 2);
        if (op >= 3) {
            // Growth and opening act on each polygon of the list: given an
            // area result (disjoint outlines with their voids) they act on
            // the region.
            DBD_GeomHdr* merged = c.Merge(a, nullptr);
            c.DeletePolyList(a);
            a = merged;
        }
        DBD_GeomHdr* b = op < 3 ? randomList(3, round % 3 == 0) : nullptr;
        const long k = op == 3 ? 1500 : 700;
        DBD_GeomHdr* r = nullptr;
        switch (op) {
        case 0: r = c.Merge(a, b); break;
        case 1: r = c.Subtract(a, b); break;
        case 2: r = c.Cross(a, b); break;
        case 3: r = c.Expand(a, 0, k, 0); break;
        default: r = c.Expand(a, k, 0, 0); break;
        }
        cases += "C " + std::to_string(op) + " " + std::to_string(k) + "\n" + DfText('A', a) + DfText('B', b) + DfText('R', r);
        ++count;
        EXPECT_EQ(SAS_ListNext(c.resultHead), r);
        EXPECT_EQ(c.area.tempList, nullptr);
        c.DeletePolyList(a);
        c.DeletePolyList(b);
        c.DeletePolyList(r);
    }
    DfExpectOracle(cases, count);
}

TEST(DffCheck, GrowthByWidthAndTheConsumingForms)
{
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    // Two boxes 100 apart, each of width 120: grown by half their width
    // they meet, as the same boxes of no width grown by 60.
    const auto total = [](DBD_GeomHdr* list) {
        double sum = 0;
        for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g))
            sum += std::fabs(oracle::RingArea(pit::Densify(pit::Read(g))));
        return sum;
    };
    DBD_GeomHdr* a = DfLink({DfPoly({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 120),
                             DfPoly({{1100, 0}, {2100, 0}, {2100, 1000}, {1100, 1000}, {1100, 0}}, 120)});
    DBD_GeomHdr* thin = DfLink({DfBox(0, 0, 1000, 1000), DfBox(1100, 0, 2100, 1000)});
    DBD_GeomHdr* r = c.Expand(a, 0, 0, 1);
    DBD_GeomHdr* r60 = c.Expand(thin, 60, 0, 0);
    ASSERT_EQ(DfCount(r), 1);
    EXPECT_NEAR(total(r), total(r60), 1.0);
    EXPECT_GT(total(r), 2120.0 * 1120);
    c.DeletePolyList(r60);
    c.DeletePolyList(thin);
    c.DeletePolyList(r);
    EXPECT_EQ(c.Expand(static_cast<DBD_GeomHdr*>(nullptr), 10, 0, 0), nullptr);

    // Cross(&a, &none) leaves a whole and hands it back.
    DBD_GeomHdr* none = nullptr;
    DBD_GeomHdr* kept = a;
    EXPECT_EQ(c.Cross(&a, &none), kept);
    EXPECT_EQ(a, kept);
    EXPECT_EQ(pit::Read(a).size(), 5u);
    EXPECT_EQ(c.Cross(static_cast<DBD_GeomHdr*>(a), nullptr), a);
    // A consuming difference takes both operands; a group operand is
    // flattened first.
    DBD_GeomHdr* cut = DfBox(500, -100, 600, 1100);
    DBD_GeomHdr* group = ListToGroup(a);
    ASSERT_EQ(group->GetNodeType(), SGN_GROUP);
    DBD_GeomHdr* res = c.Subtract(&group, &cut);
    EXPECT_EQ(group, res);
    EXPECT_EQ(cut, nullptr);
    EXPECT_EQ(DfCount(res), 2);  // grown by half their width the boxes meet; cut in two
    // The union of the pieces as a tree of outlines.
    DB_GeomGroup* tree = c.MergeToGroup(&res);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(static_cast<DBD_GeomHdr*>(tree), res);
    EXPECT_EQ(tree->GetItmCount(), 2);
    tree->Delete();
    // A composite layer's list replaced by its union.
    ComLayer layer;
    layer.AddList(DfLink({DfBox(0, 0, 100, 100), DfBox(50, 0, 150, 100)}));
    ASSERT_EQ(DfCount(c.Merge(layer)), 1);
    EXPECT_EQ(total(layer.geomList), 15000.0);
    // Boxes queued on the engine directly.
    SYS_Box box(0, 0, 100, 100), empty(5, 5, 5, 50);
    EXPECT_EQ(c.AddBox(box, 0, 1), 1);
    EXPECT_EQ(c.AddBox(empty, 0, 1), 0);
    DBD_GeomHdr* boxes = c.CreateList();
    ASSERT_EQ(DfCount(boxes), 1);
    EXPECT_EQ(total(boxes), 10000.0);
    c.DeletePolyList(boxes);
}

}  // namespace

namespace {

// Discs in a row, each overlapping the next: the union is one outline.
TEST(DffCheck, MergeOfDiscsInARowAgreesWithShapely)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no Python";
    pit::Scope s;
    TieTableRestore tie;
    DFF_Check c;
    struct Row {
        long r, dx, dy, y0;
        int n, asPolygons;
    };
    // Along x, along y and along a 3-4-5 diagonal; circles or two-arc
    // polygons.
    const Row rows[] = {{635000, 1000000, 0, 0, 3, 0},      {635000, 1000000, 0, 0, 3, 1},      {635000, 1000000, 0, 0, 2, 0},
                        {635000, 1000000, 0, 0, 4, 0},      {635000, 0, 1000000, 0, 3, 0},      {635000, 0, 1000000, 0, 3, 1},
                        {635000, 600000, 800000, 0, 3, 0},  {635000, 600000, 800000, 0, 3, 1},  {635000, -600000, 800000, 0, 3, 0},
                        {635000, 1000000, 0, 500000, 3, 0}, {635000, 1000000, 0, 500000, 3, 1}, {635000, 1000000, 0, -500000, 3, 0}};
    std::string cases;
    int count = 0;
    for (const Row& row : rows) {
        std::vector<DBD_GeomHdr*> v;
        for (int i = 0; i < row.n; ++i) {
            const SYS_Point ctr(i * row.dx, row.y0 + i * row.dy);
            if (!row.asPolygons) {
                v.push_back(DB_Circle::CreateTemp(ctr, row.r));
                continue;
            }
            // Two half-circle arcs.
            DB_Poly* p = DB_Poly::CreateTemp(3, 0);
            const SYS_Point pts[3] = {{ctr.x - row.r, ctr.y}, {ctr.x + row.r, ctr.y}, {ctr.x - row.r, ctr.y}};
            for (int k = 0; k < 3; ++k) {
                p->GetPoint(k)->x = pts[k].x;
                p->GetPoint(k)->y = pts[k].y;
            }
            p->InsertArc(0, ctr, row.r);
            p->InsertArc(1, ctr, row.r);
            p->SetFilledFlag(1);
            v.push_back(p);
        }
        DBD_GeomHdr* a = DfLink(v);
        DBD_GeomHdr* r = c.Merge(a, nullptr);
        EXPECT_EQ(DfCount(r), 1) << count;
        cases += "C 0 0\n" + DfText('A', a) + DfText('R', r);
        ++count;
        c.DeletePolyList(a);
        c.DeletePolyList(r);
    }
    DfExpectOracle(cases, count);
}

}  // namespace

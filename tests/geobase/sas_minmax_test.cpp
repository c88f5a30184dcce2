// Min-max polygons against a brute-force envelope of random x-monotone
// runs, the polygon container's order and cursor, and the polyline file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_lowcross.h"
#include "sas_minmax.h"
#include "sdb_poly.h"
#include "test_tools.h"

namespace {

using MmRun = std::vector<std::pair<long, long>>;

// y of a run of straight pieces at x, or NaN outside it.
double MmRunY(const MmRun& r, double x)
{
    for (size_t i = 0; i + 1 < r.size(); ++i) {
        const double x0 = r[i].first, x1 = r[i + 1].first;
        if (x >= x0 && x <= x1 && x1 > x0)
            return r[i].second + (r[i + 1].second - r[i].second) * (x - x0) / (x1 - x0);
    }
    return NAN;
}

MmRun MmPolyPoints(const ODB_PolyGeomIter& it)
{
    MmRun out;
    const DBD_GeomHdr* g = it.GetParent();
    for (long i = 0; g && i < g->GetPointCount(); ++i)
        out.emplace_back(g->GetPoint(i)->x, g->GetPoint(i)->y);
    return out;
}

std::string MmTempPath(const char* name)
{
    return std::string(::testing::TempDir()) + name;
}

TEST(SasMinMax, LSqrt)
{
    EXPECT_EQ(l_sqrt(0.0), 0.0);
    EXPECT_EQ(l_sqrt(4.0), 2.0);
    EXPECT_NEAR(l_sqrt(2.0), 1.4142135623730951, 1e-15);
    // A rounding error below zero gives no NaN.
    EXPECT_EQ(l_sqrt(-1e-9), 0.0);
}

TEST(SasMinMax, NoEntryGivesTheLimitLine)
{
    pit::Scope scope;
    for (int dir : {1, -1}) {
        MinMaxPoly m;
        m.SetMinMaxY(-500, 700);
        m.Initiate(100, 0, dir);
        EXPECT_EQ(m.xmin, 0);
        EXPECT_EQ(m.xmax, 100);
        EXPECT_EQ(m.direction, dir);
        ODB_PolyGeomIter out;
        ASSERT_EQ(m.GetRezult(out), 1);
        const long y = dir > 0 ? 700 : -500;
        EXPECT_EQ(MmPolyPoints(out), (MmRun{{0, y}, {100, y}}));
        EXPECT_EQ(m.result, nullptr);  // the caller's now
    }
}

TEST(SasMinMax, AddRefusesRunsBeyondTheLimitLine)
{
    pit::Scope scope;
    MinMaxPoly m;
    m.SetMinMaxY(0, 1000);
    m.Initiate(0, 100, 1);
    DB_Poly* above = pit::Make(pit::Corners({{0, 1000}, {100, 1200}}));
    DB_Poly* below = pit::Make(pit::Corners({{0, 999}, {100, 1200}}));
    EXPECT_EQ(m.Add(&above->GetNode()), 0);
    EXPECT_EQ(m.Add(&below->GetNode()), 1);

    MinMaxPoly u;
    u.SetMinMaxY(0, 1000);
    u.Initiate(0, 100, -1);
    DB_Poly* under = pit::Make(pit::Corners({{0, -300}, {100, 0}}));
    EXPECT_EQ(u.Add(&under->GetNode()), 0);
    EXPECT_EQ(u.Add(&below->GetNode()), 1);
}

TEST(SasMinMax, ContainerOrderAndCursor)
{
    pit::Scope scope;
    DB_Poly* a = pit::Make(pit::Corners({{0, 10}, {10, 10}}));
    DB_Poly* b = pit::Make(pit::Corners({{0, 20}, {10, 20}}));
    DB_Poly* c = pit::Make(pit::Corners({{0, 30}, {10, 30}}));
    ODB_PolyGeomIter ia(&a->GetNode()), ib(&b->GetNode()), ic(&c->GetNode());
    PolyContainer k;
    k.Init();
    k.Add(&ia, 10, 10);
    k.Add(&ic, 30, 30);
    k.Add(&ib, 10, 40);  // same low extent as a: goes before it
    std::vector<DBD_GeomHdr*> order;
    ASSERT_EQ(k.SetStart(), 1);
    ODB_PolyGeomIter* it = nullptr;
    while (k.GetNext(&it))
        order.push_back(it->GetParent());
    EXPECT_EQ(order, (std::vector<DBD_GeomHdr*>{c, b, a}));
    EXPECT_EQ(k.GetNext(&it), 0);
    EXPECT_EQ(k.first->lowExt, 30 - 1143000);
    EXPECT_EQ(k.first->highExt, 30 + 1143000);
    EXPECT_EQ(k.first->step, 381000);
    EXPECT_EQ(k.widthClass, 1143000);
    EXPECT_EQ(k.mixed, 0);
    EXPECT_EQ(k.OutPlines(MmTempPath("mm_never_written.txt").c_str()), 3);
    EXPECT_FALSE(std::ifstream(MmTempPath("mm_never_written.txt")).good());

    // Removing the entry under the cursor moves the cursor back.
    k.SetStart();
    ContItem* e = nullptr;
    ASSERT_EQ(k.GetNextItem(&e), 1);
    ASSERT_EQ(k.GetNextItem(&e), 1);
    k.DelNext(k.first);
    EXPECT_EQ(k.cursor, k.first);
    ASSERT_EQ(k.GetNextItem(&e), 1);
    EXPECT_EQ(e->poly.GetParent(), a);

    // The rising order of high extent, and a second width class.
    k.DeleteAll();
    EXPECT_EQ(k.first, nullptr);
    EXPECT_EQ(k.widthClass, -1);
    k.SetFun(ContCompareHigh);
    k.Add(&ia, 10, 10);
    k.Add(&ic, 30, 30);
    k.Add(&ib, 20, 20, 100, 5);
    EXPECT_EQ(k.first->poly.GetParent(), b);
    EXPECT_EQ(k.first->offset, 105);
    EXPECT_EQ(k.first->highExt, 20 + 105);
    EXPECT_EQ(k.first->next->poly.GetParent(), a);
    EXPECT_EQ(k.first->next->next->poly.GetParent(), c);
    EXPECT_EQ(k.mixed, 1);
    k.DeleteChain(k.first->next);
    EXPECT_EQ(k.first->next, nullptr);
    EXPECT_EQ(k.OutPlines(nullptr), 1);
}

// The envelope of random runs against the lowest (highest) run at sample x.
void MmRandomRound(unsigned seed, int dir)
{
    pit::Scope scope;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> yd(0, 10000), xs(-2000, 12000), len(500, 6000), step(50, 1500);
    const long xmin = 0, xmax = 10000, ymin = -1000, ymax = 11000;
    MinMaxPoly m;
    m.SetMinMaxY(ymin, ymax);
    m.Initiate(xmin, xmax, dir);
    std::vector<MmRun> runs;
    for (int i = 0; i < 12; ++i) {
        MmRun r;
        long x = xs(rng);
        const long end = x + len(rng);
        r.emplace_back(x, yd(rng));
        while (x < end) {
            x += step(rng);
            // Now and then a vertical step, upwards as a run in (x, then y)
            // order goes.
            if (rng() % 7 == 0)
                r.emplace_back(r.back().first, r.back().second + 1 + yd(rng) / 4);
            r.emplace_back(x, yd(rng));
        }
        DB_Poly* g = pit::Make(pit::Corners(r));
        if (m.Add(&g->GetNode()))
            runs.push_back(r);
    }
    ODB_PolyGeomIter out;
    ASSERT_EQ(m.GetRezult(out), 1);
    const MmRun env = MmPolyPoints(out);
    ASSERT_GE(env.size(), 2u);
    EXPECT_EQ(env.front().first, xmin);
    EXPECT_EQ(env.back().first, xmax);
    for (size_t i = 0; i + 1 < env.size(); ++i)
        ASSERT_LE(env[i].first, env[i + 1].first) << "seed " << seed;
    for (double x = xmin + 0.5; x < xmax; x += 37.0) {
        double want = dir > 0 ? ymax : ymin;
        for (const MmRun& r : runs) {
            const double y = MmRunY(r, x);
            if (!std::isnan(y))
                want = dir > 0 ? std::min(want, y) : std::max(want, y);
        }
        EXPECT_NEAR(MmRunY(env, x), want, 1.5) << "seed " << seed << " dir " << dir << " x " << x;
    }
}

TEST(SasMinMax, EnvelopeOfRandomRunsMatchesBruteForce)
{
    for (unsigned seed = 1; seed <= 8; ++seed)
        MmRandomRound(seed, seed % 2 ? 1 : -1);
}

// y of the result polygon at x, read from its points and arc records (a
// positive radius is the lower part of the circle going right).
double MmResultY(const ODB_PolyGeomIter& out, long x)
{
    const DBD_GeomHdr* g = out.GetParent();
    for (long i = 0; g && i + 1 < g->GetPointCount(); ++i) {
        const SYS_Point p = g->GetPoint(i)->Get(), q = g->GetPoint(i + 1)->Get();
        if (p.x == q.x || x < p.x || x > q.x)
            continue;
        if (const DBD_GeomArc* a = g->GetArc(i)) {
            const double dx = x - static_cast<double>(a->x);
            const double h = std::sqrt(std::max(0.0, static_cast<double>(a->radius) * a->radius - dx * dx));
            return a->radius > 0 ? a->y - h : a->y + h;
        }
        return p.y + (q.y - p.y) * static_cast<double>(x - p.x) / static_cast<double>(q.x - p.x);
    }
    return NAN;
}

// A lower half circle under a flat line: the envelope follows the arc
// between their crossings, as an arc record of the result.
TEST(SasMinMax, ArcRunsKeepTheirArcs)
{
    pit::Scope scope;
    for (int dir : {1, -1}) {
        MinMaxPoly m;
        m.SetMinMaxY(-3000, 3000);
        m.Initiate(0, 2000, dir);
        const long r = 1000 * dir;  // lower half going right for +1
        DB_Poly* arc = pit::Make({pit::A(0, 1000, 1000, 1000, r), pit::P(2000, 1000)});
        DB_Poly* flat = pit::Make(pit::Corners({{0, 1000 - 400 * dir}, {2000, 1000 - 400 * dir}}));
        ASSERT_EQ(m.Add(&arc->GetNode()), 1);
        ASSERT_EQ(m.Add(&flat->GetNode()), 1);
        ODB_PolyGeomIter out;
        ASSERT_EQ(m.GetRezult(out), 1);
        ASSERT_GT(out.GetParent()->GetArcCount(), 0) << "dir " << dir;
        for (long x = 50; x < 2000; x += 50) {
            const double dx = x - 1000.0;
            const double onArc = 1000 - dir * std::sqrt(1000.0 * 1000.0 - dx * dx);
            const double want = dir > 0 ? std::min(onArc, 1000.0 - 400) : std::max(onArc, 1000.0 + 400);
            EXPECT_NEAR(MmResultY(out, x), want, 2.0) << "dir " << dir << " x " << x;
        }
    }
}

// The expand mode widens the envelope by 1,143,000 units away from the
// runs (downward for the lower envelope, direction +1): the result is the
// lower edge of the band of that half-width round the runs, as shapely's
// buffer of them gives it, away from the ends.
TEST(SasMinMax, ExpandModeWidensTheEnvelopeLikeABuffer)
{
    KORVEL_NEED_PYTHON_MODULE("shapely", "python3-shapely");
    pit::Scope scope;
    const long D = 1143000, xmin = 0, xmax = 20000000, ymin = -5000000, ymax = 15000000;
    std::mt19937 rng(31);
    std::uniform_int_distribution<long> yd(0, 10000000), step(1000000, 4000000);
    std::ostringstream text;
    std::vector<std::vector<double>> got;
    for (int round = 0; round < 16; ++round) {
        const int dir = round % 2 ? -1 : 1;
        // Any non-zero mode widens; its closed and no-walk-back bits reach
        // the offset (the walk back is what trims the envelope's notches).
        const int mode = round % 4 < 2 ? 1 : 4;
        MinMaxPoly m;
        m.SetMinMaxY(ymin, ymax);
        m.Initiate(xmin, xmax, dir);
        m.SetExpMode(mode);
        text << "E " << dir << " " << (dir > 0 ? ymax : ymin) << "\n";
        // Runs across the whole range: the envelope has kinks, and in the
        // later rounds vertical steps lower than twice the widening
        // (upward, as a run in x-then-y order goes).
        for (int i = 0; i < 3; ++i) {
            MmRun r;
            long x = -2000000;
            r.emplace_back(x, yd(rng));
            while (x < xmax + 2000000) {
                if (round >= 8 && rng() % 2)
                    r.emplace_back(x, r.back().second + yd(rng) / 5);
                x += step(rng);
                r.emplace_back(x, yd(rng));
            }
            DB_Poly* g = pit::Make(pit::Corners(r));
            ASSERT_EQ(m.Add(&g->GetNode()), 1);
            text << "R";
            for (const auto& [px, py] : r)
                text << " " << px << " " << py;
            text << "\n";
        }
        ODB_PolyGeomIter out;
        ASSERT_EQ(m.GetRezult(out), 1);
        std::vector<double> row;
        for (long x = xmin + 2 * D; x <= xmax - 2 * D; x += 250000)
            row.push_back(MmResultY(out, x));
        got.push_back(row);
        text << "G";
        for (double y : row)
            text << " " << std::fixed << std::setprecision(3) << (std::isnan(y) ? 0.0 : y) << std::defaultfloat;
        text << "\n";
    }
    const std::string answer = oracle::RunPython(R"PY(
import sys
from shapely.geometry import LineString, Point, box
from shapely.ops import unary_union
D, xmin, xmax = 1143000.0, 0.0, 20000000.0
rounds = []
for line in open(sys.argv[1]):
    t = line.split()
    if t[0] == 'E':
        rounds.append((int(t[1]), float(t[2]), [], []))
    elif t[0] == 'G':
        rounds[-1][3].extend(float(a) for a in t[1:])
    else:
        v = [float(a) for a in t[1:]]
        rounds[-1][2].append(LineString(list(zip(v[0::2], v[1::2]))))
for d, limit, runs, ours in rounds:
    keep = box(xmin, -1e12, xmax, 1e12)
    lines = [r.intersection(keep) for r in runs] + [LineString([(xmin, limit), (xmax, limit)])]
    band = unary_union(lines).buffer(D, 256)
    row = []
    x = xmin + 2 * D
    while x <= xmax - 2 * D:
        cut = band.intersection(LineString([(x, -1e12), (x, 1e12)]))
        want = cut.bounds[1] if d > 0 else cut.bounds[3]
        # Distance of our sample from the band's edge: where the edge is
        # steep a small offset along it is a large one in y.
        edge = Point(x, ours[len(row)]).distance(band.boundary)
        row.append('%.3f %.3f' % (want, edge))
        x += 250000
    print(' '.join(row))
)PY",
                                                 text.str());
    ASSERT_EQ(answer.find("python failed"), std::string::npos) << answer;
    std::istringstream in(answer);
    for (size_t k = 0; k < got.size(); ++k)
        for (size_t i = 0; i < got[k].size(); ++i) {
            double want = 0, edge = 0;
            ASSERT_TRUE(in >> want >> edge) << answer;
            SCOPED_TRACE(testing::Message() << "round " << k << " sample " << i);
            ASSERT_FALSE(std::isnan(got[k][i]));
            // The buffer's quarter circles in 256 chords lie up to 5.4 units
            // inside the circle, our points lie on the grid: within 6.5
            // units of the band's edge (a distance, not a difference in y,
            // which grows where the edge is steep), and in y near the
            // edge's lowest (highest) point at that x.
            EXPECT_LE(edge, 6.5) << got[k][i] << " against " << want;
            EXPECT_NEAR(got[k][i], want, 200.0);
        }
}

TEST(SasMinMax, PolylineFile)
{
    pit::Scope scope;
    const std::string path = MmTempPath("mm_plines.txt");
    {
        std::ofstream f(path);
        f << "[\nP 0,100\nP 50,40\nP 100,100\n]\n";
        f << "# a remark\n[\nP 0,80\nP 100,80\n]\n";
        f << "[\nP 0," << std::string(200, '7') << "\n]\n[\nP 0,1\nP 9,1\n]\n";
    }
    PolyContainer k;
    k.Init();
    EXPECT_EQ(k.CetPlines(path.c_str()), 2);  // the third has a number out of range
    EXPECT_EQ(k.OutPlines(nullptr), 2);
    EXPECT_EQ(k.CetPlines(MmTempPath("mm_missing.txt").c_str()), 0);

    MinMaxPoly m;
    m.SetMinMaxY(0, 1000);
    m.Initiate(0, 100, 1);
    ASSERT_EQ(m.Add(&k), 1);
    ODB_PolyGeomIter out;
    ASSERT_EQ(m.GetRezult(out), 1);
    // The V dips below the flat line between its crossings at x 33 and 67.
    const MmRun env = MmPolyPoints(out);
    EXPECT_NEAR(MmRunY(env, 10.5), 80, 1);
    EXPECT_NEAR(MmRunY(env, 50.0), 40, 1);
    EXPECT_NEAR(MmRunY(env, 90.5), 80, 1);
    EXPECT_EQ(k.first, nullptr);  // the entries were given back
    std::remove(path.c_str());
}

}  // namespace

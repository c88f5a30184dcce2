// Hatching: the angle table, the turned origin, the crossings of straight
// and arc pieces, random polygons with arcs hatched at several angles
// against shapely's line intersections, and chain mode's stretches.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_area.h"
#include "sas_hatch.h"

namespace {

// A chain memory and chains built in it.
struct HatchChains {
    HatchChains() { mem.Init(static_cast<int>(sizeof(ChainPoint)), 1024); }
    ~HatchChains() { mem.DelAll(); }
    HatchChains(const HatchChains&) = delete;
    HatchChains& operator=(const HatchChains&) = delete;

    // pts: x, y, then the arc to the next point (radius 0 straight).
    struct In {
        long x, y, cx, cy, r;
    };
    ChainPoint* Make(const std::vector<In>& pts)
    {
        ChainPoint* first = nullptr;
        ChainPoint* last = nullptr;
        for (const In& p : pts) {
            ChainPoint* c = static_cast<ChainPoint*>(mem.NewItem(1));
            c->x = static_cast<int32_t>(p.x);
            c->y = static_cast<int32_t>(p.y);
            c->next = nullptr;
            c->arc = nullptr;
            if (p.r) {
                ChainArc* a = static_cast<ChainArc*>(mem.NewItem(1));
                a->x = static_cast<int32_t>(p.cx);
                a->y = static_cast<int32_t>(p.cy);
                a->radius = static_cast<int32_t>(p.r);
                a->refs = 1;
                c->arc = a;
            }
            (last ? last->next : first) = c;
            last = c;
        }
        return first;
    }
    LCC_PageMem mem;
};

using HIn = HatchChains::In;

std::vector<SYS_Point> HatchPoints(const Hatch& h)
{
    return std::vector<SYS_Point>(h.points, h.points + h.count);
}

// A random simple polygon: a star around (500000, 500000) with some
// gentle arcs, closed.
std::vector<HIn> HatchRandomPoly(std::mt19937& rng)
{
    std::uniform_real_distribution<double> rad(150000, 400000), jitter(-0.2, 0.2);
    const int n = 5 + static_cast<int>(rng() % 6);
    std::vector<HIn> v;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.5 + jitter(rng)) / n, r = rad(rng);
        v.push_back({500000 + std::lround(r * std::cos(a)), 500000 + std::lround(r * std::sin(a)), 0, 0, 0});
    }
    v.push_back(v.front());
    // Every third piece becomes an outward bulge: its centre on the far
    // side, radius well above half the chord so that the arc stays flat.
    for (size_t i = 0; i + 1 < v.size(); i += 3) {
        const double mx = (v[i].x + v[i + 1].x) / 2.0, my = (v[i].y + v[i + 1].y) / 2.0;
        const double dx = double(v[i + 1].x - v[i].x), dy = double(v[i + 1].y - v[i].y);
        const double chord = std::hypot(dx, dy);
        if (chord < 1000)
            continue;
        const double R = chord;  // 30 degrees of arc each side
        const double off = std::sqrt(R * R - chord * chord / 4);
        // Counter-clockwise polygon: outward is the right of the piece.
        const double nx = -dy / chord, ny = dx / chord;
        const long cx = std::lround(mx + nx * off), cy = std::lround(my + ny * off);
        // Refit the radius to the start point so that both ends sit on it.
        const long r = std::lround(std::hypot(double(v[i].x - cx), double(v[i].y - cy)));
        const double re = std::hypot(double(v[i + 1].x - cx), double(v[i + 1].y - cy));
        if (std::fabs(re - r) > 1)
            continue;
        v[i].cx = cx;
        v[i].cy = cy;
        v[i].r = r;
    }
    return v;
}

// The outline sampled along its arcs (for shapely).
std::string HatchRingText(const std::vector<HIn>& v)
{
    std::ostringstream o;
    o.precision(12);
    o << "R";
    for (size_t i = 0; i < v.size(); ++i) {
        o << " " << v[i].x << " " << v[i].y;
        if (v[i].r && i + 1 < v.size()) {
            const double a0 = std::atan2(double(v[i].y - v[i].cy), double(v[i].x - v[i].cx));
            double a1 = std::atan2(double(v[i + 1].y - v[i].cy), double(v[i + 1].x - v[i].cx));
            if (v[i].r > 0 && a1 < a0)
                a1 += 2 * M_PI;
            if (v[i].r < 0 && a1 > a0)
                a1 -= 2 * M_PI;
            const double R = std::fabs(double(v[i].r));
            for (int k = 1; k < 400; ++k) {
                const double a = a0 + (a1 - a0) * k / 400;
                o << " " << v[i].cx + R * std::cos(a) << " " << v[i].cy + R * std::sin(a);
            }
        }
    }
    o << "\n";
    return o.str();
}

// For each case: the farthest hatch point from the outline, the farthest
// crossing of shapely's lines from the nearest hatch point of its own line,
// the number of lines whose point counts differ and the crossings found.
const char* const kHatchOracle = R"PY(
import sys, math
from collections import defaultdict
from shapely.geometry import Polygon, LineString, Point
def pts(l):
    v = [float(a) for a in l.split()[1:]]
    return list(zip(v[0::2], v[1::2]))
cases = open(sys.argv[1]).read().split('C\n')[1:]
for c in cases:
    lines = [l for l in c.split('\n') if l]
    ring = pts(lines[0])
    s, co, ox, step = [float(a) for a in lines[1].split()[1:]]
    got = pts(lines[2]) if len(lines) > 2 else []
    rot = lambda x, y: (x * co - y * s, y * co + x * s)
    back = lambda x, y: (x * co + y * s, y * co - x * s)
    turned = Polygon([rot(x, y) for x, y in ring])
    x0, y0, x1, y1 = turned.bounds
    want = defaultdict(list)
    for k in range(math.ceil((x0 - ox) / step), math.floor((x1 - ox) / step) + 1):
        x = ox + k * step
        inter = turned.exterior.intersection(LineString([(x, y0 - 10), (x, y1 + 10)]))
        for g in getattr(inter, 'geoms', [inter]):
            if not g.is_empty:
                for q in g.coords:
                    want[k].append(back(*q))
    have = defaultdict(list)
    for p in got:
        tx, ty = rot(*p)
        have[round((tx - ox) / step)].append(p)
    outline = Polygon(ring).exterior
    far1 = max([outline.distance(Point(p)) for p in got] or [0])
    far2 = 0.0
    for k, w in want.items():
        for q in w:
            far2 = max(far2, min([math.hypot(q[0] - p[0], q[1] - p[1]) for p in have[k]] or [1e9]))
    bad = sum(1 for k in set(want) | set(have) if len(want[k]) != len(have[k]))
    print('%.3f %.3f %d %d' % (far1, far2, bad, sum(len(w) for w in want.values())))
)PY";

}  // namespace

TEST(Hatching, AnglesSnapAndTurnTheOrigin)
{
    struct Row {
        double angle;
        double s, c;
    };
    const double t177 = (90.0 - 177.0) * M_PI / 180.0;
    const Row rows[] = {{0, 1, 0}, {2.9, 1, 0}, {180, 1, 0}, {88, 0, 1}, {92, 0, 1},
                        {177, std::sin(t177), std::cos(t177)}, {-3, std::sin(t177), std::cos(t177)}};
    for (const Row& r : rows) {
        Hatch h(0);
        SYS_Point o(3, 5);
        h.SetHatch(&o, 100, r.angle, 0);
        EXPECT_NEAR(h.sin, r.s, 1e-12) << r.angle;
        EXPECT_NEAR(h.cos, r.c, 1e-12) << r.angle;
        EXPECT_EQ(h.step, 100);
    }
    Hatch h(0);
    SYS_Point o(3, 5);
    h.SetHatch(&o, 100, 0.0, 0);
    EXPECT_EQ(h.origin.x, -5);
    EXPECT_EQ(h.origin.y, 3);
    // Without origin nothing is set.
    Hatch none(0);
    none.SetHatch(nullptr, 7, 45.0, 0);
    EXPECT_EQ(none.step, 1905000);
}

TEST(Hatching, APairOfAnyLengthTurnsLikeItsUnitPair)
{
    HatchChains m;
    ChainPoint* a = m.Make({{0, 0, 0, 0, 0}, {1000, 0, 0, 0, 0}, {1000, 1000, 0, 0, 0}, {0, 0, 0, 0, 0}});
    Hatch h(0);
    h.SetChainMem(&m.mem);
    SYS_Point o(0, 0);
    // (0.6, 0.8) at half length: without normalising, the chain came back
    // at a quarter of its size.
    h.SetHatch(&o, 50, 0.3, 0.4, 0);
    EXPECT_NEAR(h.sin, 0.6, 1e-12);
    EXPECT_NEAR(h.sin * h.sin + h.cos * h.cos, 1.0, 1e-12);
    h.AddChain(a, 7);
    h.CreateHatch();
    EXPECT_NEAR(a->next->x, 1000, 2);
    EXPECT_NEAR(a->next->next->y, 1000, 2);
    EXPECT_GT(h.GetCount(), 0);
}

TEST(Hatching, StraightAndArcPiecesCrossTheLines)
{
    HatchChains m;
    SYS_Point o(0, 0);
    {
        // A vertical piece gives nothing; a right-going one the lines in
        // [P.x, Q.x).
        Hatch h(0);
        h.StartVertHatch();
        h.CreateVertHatch(m.Make({{0, 0, 0, 0, 0}, {0, 500, 0, 0, 0}, {300, 800, 0, 0, 0}}), &o, 100);
        const std::vector<SYS_Point> want = {{0, 500}, {100, 600}, {200, 700}};
        EXPECT_EQ(HatchPoints(h), want);
    }
    {
        // A half turn from the leftmost to the rightmost point, counter-
        // clockwise: one point per line on the lower half.
        Hatch h(0);
        h.StartVertHatch();
        h.CreateVertHatch(m.Make({{-300, 0, 0, 0, 300}, {300, 0, 0, 0, 0}}), &o, 100);
        h.EndVertHatch();
        const std::vector<SYS_Point> want = {{-300, 0}, {-200, -224}, {-100, -283}, {0, -300}, {100, -283}, {200, -224}};
        EXPECT_EQ(HatchPoints(h), want);
    }
    {
        // An arc within one line spacing gives none.
        Hatch h(0);
        h.StartVertHatch();
        h.CreateVertHatch(m.Make({{110, 0, 150, 0, 40}, {190, 0, 0, 0, 0}}), &o, 100);
        EXPECT_EQ(h.GetCount(), 0);
    }
    {
        // Through a vertex turning from left-going to right-going: twice;
        // from right-going to left-going: once.
        Hatch h(0);
        h.StartVertHatch();
        h.CreateVertHatch(m.Make({{300, 0, 0, 0, 0}, {100, 50, 0, 0, 0}, {300, 100, 0, 0, 0}}), &o, 100);
        h.EndVertHatch();
        int at100 = 0;
        for (const SYS_Point& p : HatchPoints(h))
            at100 += p.x == 100;
        EXPECT_EQ(at100, 2);
        Hatch g(0);
        g.StartVertHatch();
        g.CreateVertHatch(m.Make({{0, 0, 0, 0, 0}, {200, 50, 0, 0, 0}, {0, 100, 0, 0, 0}}), &o, 100);
        int at200 = 0;
        for (const SYS_Point& p : HatchPoints(g))
            at200 += p.x == 200;
        EXPECT_EQ(at200, 1);
    }
    {
        // An arc end off its circle: the line at the extreme gets height 0
        // rather than no number.
        Hatch h(0);
        h.StartVertHatch();
        h.CreateVertHatch(m.Make({{-301, 0, 0, 0, 300}, {300, 0, 0, 0, 0}}), &o, 1);
        for (const SYS_Point& p : HatchPoints(h))
            EXPECT_LE(std::labs(p.y), 300);
    }
}

TEST(Hatching, RandomPolygonsAgreeWithShapelyLineCrossings)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    std::mt19937 rng(1120);
    std::ostringstream text;
    text.precision(17);
    int cases = 0;
    const double angles[] = {0, 30, 90, 177};
    for (int t = 0; t < 16; ++t) {
        HatchChains m;
        const std::vector<HIn> poly = HatchRandomPoly(rng);
        Hatch h(0);
        h.SetChainMem(&m.mem);
        SYS_Point o(static_cast<long>(rng() % 5000), static_cast<long>(rng() % 5000));
        h.SetHatch(&o, 9973, angles[t % 4], 0);
        h.AddChain(m.Make(poly), 1);
        h.CreateHatch();
        // Points are sorted along the lines in the turned frame.
        long lastLine = 0, lastAlong = 0;
        for (int i = 0; i < h.count; ++i) {
            const double x = h.points[i].x * h.cos - h.points[i].y * h.sin;
            const double y = h.points[i].y * h.cos + h.points[i].x * h.sin;
            const long line = std::lround((x - h.origin.x) / h.step);
            if (i > 0) {
                EXPECT_GE(line, lastLine);
                if (line == lastLine)
                    EXPECT_GE(y, lastAlong - 3.0);
            }
            lastLine = line;
            lastAlong = std::lround(y);
        }
        text << "C\n" << HatchRingText(poly);
        text << "P " << h.sin << " " << h.cos << " " << h.origin.x << " " << h.step << "\n";
        text << "G";
        for (int i = 0; i < h.count; ++i)
            text << " " << h.points[i].x << " " << h.points[i].y;
        text << "\n";
        ++cases;
    }
    const std::string out = oracle::RunPython(kHatchOracle, text.str());
    std::istringstream in(out);
    double far1 = 0, far2 = 0;
    int badLines = 0, want = 0, seen = 0;
    while (in >> far1 >> far2 >> badLines >> want) {
        SCOPED_TRACE("case " + std::to_string(seen) + " angle " + std::to_string(angles[seen % 4]));
        ++seen;
        EXPECT_LE(far1, 2.0);
        // Along the line a crossing moves with the rounding of the turned
        // chain's ends, by 1 / sin of the angle it meets the piece at.
        EXPECT_LE(far2, angles[(seen - 1) % 4] == 0 || angles[(seen - 1) % 4] == 90 ? 2.0 : 40.0);
        EXPECT_EQ(badLines, 0);
        EXPECT_GT(want, 10);
    }
    EXPECT_EQ(seen, cases) << out;
}

TEST(Hatching, ChainModeCutsEveryChainIntoTaggedStretches)
{
    // A square and a circle of two arcs, tags 5 and 9.
    for (double angle : {0.0, 90.0, 30.0}) {
        SCOPED_TRACE(angle);
        HatchChains mm;
        ChainPoint* a = mm.Make({{0, 0, 0, 0, 0}, {1000, 0, 0, 0, 0}, {1000, 1000, 0, 0, 0}, {0, 1000, 0, 0, 0}, {0, 0, 0, 0, 0}});
        ChainPoint* b = mm.Make({{2000, 500, 2500, 500, 500}, {3000, 500, 2500, 500, 500}, {2000, 500, 0, 0, 0}});
        Hatch h(0);
        h.SetChainMem(&mm.mem);
        SYS_Point o(50, 50);
        h.SetHatch(&o, 100, angle, 0);
        h.chainMode = 1;
        h.AddChain(a, 5);
        h.AddChain(b, 9);
        h.CreateHatch();
        ASSERT_GT(h.GetCount(), 20);
        std::multiset<std::pair<long, long>> ends, starts;
        int stretches[2] = {0, 0};
        for (ChnPntHdr* c = h.chains; c; c = c->next) {
            ASSERT_TRUE(c->tag == 5 || c->tag == 9);
            ++stretches[c->tag == 9];
            ChainPoint* p = c->first;
            ASSERT_TRUE(p);
            starts.insert({p->x, p->y});
            int n = 1;
            for (; p->next; p = p->next)
                ++n;
            EXPECT_GE(n, 2);
            EXPECT_EQ(ChainLink(p), nullptr) << "no link survives";
            ends.insert({p->x, p->y});
        }
        // Every hatch point ends one stretch and starts the next (the
        // turned chains are within a unit of the points).
        for (int i = 0; i < h.count; ++i) {
            const SYS_Point q = h.points[i];
            auto near = [&](const std::multiset<std::pair<long, long>>& s) {
                for (const auto& e : s)
                    if (std::labs(e.first - q.x) <= 2 && std::labs(e.second - q.y) <= 2)
                        return true;
                return false;
            };
            EXPECT_TRUE(near(ends)) << q.x << "," << q.y;
            EXPECT_TRUE(near(starts)) << q.x << "," << q.y;
        }
        EXPECT_GT(stretches[0], 5);
        EXPECT_GT(stretches[1], 5);
    }
}

TEST(Hatching, TreeTestHatchesTheLastRunsChainsAndGivesThemBack)
{
    std::vector<std::pair<int32_t, int32_t>> before, after;
    pit::Scope s;
    {
        AreaData d;
        DB_Poly* sq = pit::Make(pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
        sq->SetFilledFlag(1);
        d.AddPolygon(sq, 0, 1, 0);
        ASSERT_EQ(d.UpdateAlg(), 1);
        EXPECT_EQ(AreaChainMem(), &d.pointMem);
        ASSERT_TRUE(d.treeRoots);
        for (ChainPoint* p = d.treeRoots->first; p; p = p->next)
            before.push_back({p->x, p->y});
        SYS_Point o(7, 11);
        HatchTreeTest(d.treeRoots, &o, 100);
        for (ChainPoint* p = d.treeRoots->first; p; p = p->next)
            after.push_back({p->x, p->y});
        sq->Delete();
    }
    // The chains are back in place (the two turns round to whole units).
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GE(before.size(), 4u);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].first, before[i].first, 1);
        EXPECT_NEAR(after[i].second, before[i].second, 1);
    }
    EXPECT_EQ(AreaChainMem(), nullptr);
    HatchTreeTest(nullptr, nullptr, 100);
}

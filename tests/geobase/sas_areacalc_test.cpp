// The area calculation into a scanner: side bits, chain clean-up and
// splitting, the writer's closing and downward cases, bar snapping and
// filtering, and random polygon and circle sets inside an input-1 window
// against shapely: the polylines bound exactly the free region (window minus
// input 0), each is x-monotone, its side bits name what lies on each side,
// and the faces they enclose on their free sides unite to that region, found
// both by position and by the side bits alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_area.h"
#include "sas_brt.h"
#include "sas_scan.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

struct AcLine {
    std::vector<Pt> pts;
    uint32_t flags;
};

struct AcInput {
    std::vector<Pt> pts;
    int input;  // 0, 1 for a window (counted against its turn), 2 input 0's second list
};

std::vector<Pt> AcBox(long x0, long y0, long x1, long y1)
{
    return pit::Corners({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

std::vector<Pt> AcCircle(long x, long y, long r)
{
    return {A(x - r, y, x, y, r), A(x + r, y, x, y, r), P(x - r, y)};
}

// Runs the calculation over the inputs (and plain geometries); the result
// polylines and, when asked, the returned event count.
std::vector<AcLine> AcRun(const std::vector<AcInput>& in, int* events = nullptr,
                          const std::vector<std::vector<Pt>>& plain = {}, BarHdrs* bars = nullptr,
                          unsigned mask = 0, int16_t levelBase = 0)
{
    AreaData d;
    SAS_Scan result(0);
    for (const AcInput& m : in) {
        DB_Poly* g = pit::Make(m.pts);
        g->SetFilledFlag(1);
        d.AddGeom(g, static_cast<short>(m.input == 1 ? 0 : 1), static_cast<short>(m.input == 1 ? -1 : 0),
                  static_cast<short>(m.input == 2));
    }
    for (const std::vector<Pt>& p : plain)
        d.AddGeom(pit::Make(p), 0, 0, 0);
    if (bars)
        d.SetBars(bars, mask);
    d.levelBase = levelBase;
    d.resultScan = &result;
    const int n = d.CalculateAreas();
    if (events)
        *events = n;
    EXPECT_EQ(d.input0List, nullptr);
    EXPECT_EQ(d.input1List, nullptr);
    EXPECT_EQ(d.levelBase, 0);
    std::vector<AcLine> out;
    for (DBD_GeomHdr* g = result.listHead; g; g = SAS_ListNext(g))
        out.push_back({pit::Read(g), g->GetData()->GetFlags()});
    result.Clear();
    SAS_DeleteList(result.listHead);
    result.listHead = nullptr;
    d.resultScan = nullptr;
    if (!bars)
        d.SetBars(nullptr, 0);
    return out;
}

// Every polyline runs left to right, verticals upward.
void AcExpectMonotone(const std::vector<AcLine>& lines)
{
    for (const AcLine& l : lines)
        for (size_t i = 0; i + 1 < l.pts.size(); ++i) {
            const Pt &a = l.pts[i], &b = l.pts[i + 1];
            EXPECT_TRUE(a.x < b.x || (a.x == b.x && a.y < b.y))
                << "(" << a.x << "," << a.y << ") -> (" << b.x << "," << b.y << ")";
        }
}

std::string AcCaseText(const std::vector<AcInput>& in, const std::vector<AcLine>& lines)
{
    std::ostringstream o;
    o << "C\n";
    for (const AcInput& m : in) {
        o << (m.input == 1 ? "W" : "Z");
        for (const auto& q : pit::Densify(m.pts))
            o << " " << q.x << " " << q.y;
        o << "\n";
    }
    for (const AcLine& l : lines) {
        o << "L " << l.flags;
        for (const auto& q : pit::Densify(l.pts))
            o << " " << q.x << " " << q.y;
        o << "\n";
    }
    return o.str();
}

// Per case: length of the polylines and of the free region's boundary, the
// Hausdorff distance between them, the side-bit faults, and the area of the
// symmetric difference between the free region and the faces found on the
// polylines' free sides, with the region's area; then, with the faces typed
// by the side bits of the polylines around them, the symmetric difference of
// the free faces and the free region, the area of input-0 faces outside the
// union and of input-1 faces inside the windows, and the faces whose
// polylines disagree on their type.
const char* const kAcOracle = R"PY(
import sys, math
from shapely.geometry import Polygon, Point, LineString, MultiLineString
from shapely.ops import unary_union, polygonize
def pts(l):
    v = [float(a) for a in l.split()[1:]]
    return list(zip(v[0::2], v[1::2]))
def kind(u0, win, x, y):
    p = Point(x, y)
    if not win.contains(p):
        return 'one'
    return 'zero' if u0.contains(p) else 'free'
ABOVE = {'zero': 0x400000, 'free': 0x2000000, 'one': 0x8000000}
BELOW = {'zero': 0x200000, 'free': 0x1000000, 'one': 0x4000000}
def finish(c):
    if c is None:
        return
    zero, win, lines = c
    u0 = unary_union([Polygon(r) for r in zero]) if zero else Polygon()
    w = unary_union([Polygon(r) for r in win]) if win else Polygon()
    free = w.difference(u0)
    bound = free.boundary
    ml = MultiLineString([p for p, f in lines]) if lines else MultiLineString()
    faults = 0
    seeds = []
    for p, f in lines:
        if not f & 2:
            faults += 1
        for i in range(len(p) - 1):
            (x0, y0), (x1, y1) = p[i], p[i + 1]
            l = math.hypot(x1 - x0, y1 - y0)
            if l < 12:
                continue
            mx, my = (x0 + x1) / 2, (y0 + y1) / 2
            nx, ny = -(y1 - y0) / l * 3, (x1 - x0) / l * 3
            ka, kb = kind(u0, w, mx + nx, my + ny), kind(u0, w, mx - nx, my - ny)
            # Beside a sliver thinner than the rounding and the end snap (the
            # sides differ near and far, or another polyline passes within
            # the snap) the sides are not judged.
            sure = all(kind(u0, w, mx + nx * t, my + ny * t) == ka and
                       kind(u0, w, mx - nx * t, my - ny * t) == kb for t in (0.3, 2))
            sure = sure and all(o is p or LineString(o).distance(Point(mx, my)) > 4 for o, g in lines)
            if sure and f & 0xF600000 != ABOVE[ka] | BELOW[kb]:
                faults += 1
            if ka == 'free':
                seeds.append(Point(mx + nx, my + ny))
            if kb == 'free':
                seeds.append(Point(mx - nx, my - ny))
    faces = list(polygonize(unary_union(ml))) if lines else []
    got = unary_union([fc for fc in faces if any(fc.contains(s) for s in seeds)]) if faces else Polygon()
    h = ml.hausdorff_distance(bound) if lines else (0 if bound.is_empty else 1e9)
    # Faces typed by the side bits of the polylines around them: a face on
    # the upper (left) side of a piece takes that side's bits.
    typed = {'zero': [], 'free': [], 'one': []}
    mixed = 0
    for fc in faces:
        votes = set()
        ring = fc.exterior
        for p, f in lines:
            for i in range(len(p) - 1):
                (x0, y0), (x1, y1) = p[i], p[i + 1]
                l = math.hypot(x1 - x0, y1 - y0)
                if l < 12:
                    continue
                mx, my = (x0 + x1) / 2, (y0 + y1) / 2
                if ring.distance(Point(mx, my)) > 0.5:
                    continue
                nx, ny = -(y1 - y0) / l, (x1 - x0) / l
                for side, bits in ((1, ABOVE), (-1, BELOW)):
                    if fc.contains(Point(mx + side * nx, my + side * ny)):
                        votes |= {k for k, b in bits.items() if f & b}
        if len(votes) == 1:
            typed[votes.pop()].append(fc)
        else:
            mixed += 1
    tf = unary_union(typed['free']) if typed['free'] else Polygon()
    tz = unary_union(typed['zero']) if typed['zero'] else Polygon()
    to = unary_union(typed['one']) if typed['one'] else Polygon()
    print('%.2f %.2f %.2f %d %.2f %.2f %.2f %.2f %d' % (ml.length, bound.length, h, faults,
          got.symmetric_difference(free).area, free.area, tf.symmetric_difference(free).area,
          tz.difference(u0).area + to.intersection(w).area, mixed))
case = None
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    k = l.split()[0]
    if k == 'C':
        finish(case)
        case = [[], [], []]
    elif k == 'Z':
        case[0].append(pts(l))
    elif k == 'W':
        case[1].append(pts(l))
    elif k == 'L':
        case[2].append((pts('L ' + ' '.join(l.split()[2:])), int(l.split()[1])))
finish(case)
)PY";

void AcCheckWithShapely(const std::string& text, int count)
{
    const std::string out = oracle::RunPython(kAcOracle, text);
    std::istringstream in(out);
    double got = 0, want = 0, hausdorff = 0, diff = 0, area = 0, typedDiff = 0, misplaced = 0;
    int faults = 0, seen = 0, mixed = 0;
    while (in >> got >> want >> hausdorff >> faults >> diff >> area >> typedDiff >> misplaced >> mixed) {
        SCOPED_TRACE("case " + std::to_string(seen));
        ++seen;
        // Crossings are rounded to whole units: a unit or so per crossing.
        EXPECT_NEAR(got, want, std::max(4.0, 2e-4 * want));
        EXPECT_LE(hausdorff, 2.0);
        EXPECT_EQ(faults, 0);
        EXPECT_LE(diff, 0.002 * area + 200.0);
        // Typed by the side bits alone, the free faces unite to the window
        // difference and the input-0 faces lie inside the union.
        EXPECT_LE(typedDiff, 0.002 * area + 200.0);
        EXPECT_LE(misplaced, 0.002 * area + 200.0);
        EXPECT_EQ(mixed, 0);
    }
    EXPECT_EQ(seen, count) << out;
}

TEST(AreaCalculation, EdgeFlagsByCountsAndAttributes)
{
    struct Row {
        int delta0, delta1, count0, attr;
        uint32_t flags, reversed;
    };
    const Row rows[] = {
        {0, 1, 1, 0, 0x8200002u, 0x4400002u},   {0, 1, 0, 0, 0x9000002u, 0x6000002u},
        {0, -1, 2, 0, 0x4400002u, 0x8200002u},  {0, -1, 0, 0, 0x6000002u, 0x9000002u},
        {1, 0, 1, 0, 0x1400002u, 0x2200002u},   {-1, 0, 0, 0, 0x2200002u, 0x1400002u},
        {0, 0, 3, 0, 0x600002u, 0x600002u},     {0, 0, 0, 0, 0x3000002u, 0x3000002u},
        {1, 0, 1, 7, 0x11D00002u, 0x12B00002u}, {0, 0, 0, 2, 0x3100002u, 0x3100002u},
        {0, 0, 0, 5, 0x13800002u, 0x13800002u},
    };
    for (const Row& r : rows) {
        SAS_Seg s;
        s.delta0 = r.delta0;
        s.delta1 = r.delta1;
        s.count0 = r.count0;
        s.attr = r.attr;
        EXPECT_EQ(EdgeFlags(&s), r.flags) << r.delta0 << " " << r.delta1 << " " << r.count0 << " " << r.attr;
        EXPECT_EQ(EdgeFlagsReversed(&s), r.reversed) << r.delta0 << " " << r.delta1 << " " << r.count0;
    }
}

// Chains for the clean-up tests, built in a page pool.
struct AcChain {
    AcChain() { mem.Init(static_cast<int>(sizeof(ChainPoint)), 64); }
    ~AcChain() { mem.DelAll(); }
    ChainPoint* Make(const std::vector<Pt>& pts)
    {
        ChainPoint* first = nullptr;
        ChainPoint* prev = nullptr;
        for (const Pt& q : pts) {
            ChainPoint* c = static_cast<ChainPoint*>(mem.NewItem());
            *c = ChainPoint{static_cast<int32_t>(q.x), static_cast<int32_t>(q.y), nullptr, nullptr};
            if (q.r) {
                c->arc = static_cast<ChainArc*>(mem.NewItem());
                *c->arc = ChainArc{static_cast<int32_t>(q.cx), static_cast<int32_t>(q.cy), static_cast<int32_t>(q.r), 1};
            }
            (prev ? prev->next : first) = c;
            prev = c;
        }
        return first;
    }
    static std::vector<Pt> Read(const ChainPoint* c)
    {
        std::vector<Pt> v;
        for (; c; c = c->next)
            v.push_back(c->arc && c->next ? A(c->x, c->y, c->arc->x, c->arc->y, c->arc->radius) : P(c->x, c->y));
        return v;
    }
    LCC_PageMem mem;
};

TEST(AreaCalculation, SimplifyChainDropsCollinearAndSameArcPoints)
{
    pit::Scope s;
    AcChain m;
    struct Row {
        std::vector<Pt> in, out;
    };
    const std::vector<Row> rows = {
        {{P(0, 0), P(10, 5), P(20, 10), P(30, 10), P(40, 10), P(50, 0)}, {P(0, 0), P(20, 10), P(40, 10), P(50, 0)}},
        // Nearly collinear stays.
        {{P(0, 0), P(10, 5), P(20, 11)}, {P(0, 0), P(10, 5), P(20, 11)}},
        // Two pieces of one arc become one; an arc of another radius stays.
        {{A(0, 0, 10, 0, 10), A(10, -10, 10, 0, 10), A(20, 0, 20, 5, 5), P(25, 5)},
         {A(0, 0, 10, 0, 10), A(20, 0, 20, 5, 5), P(25, 5)}},
        // An arc next to a straight piece keeps its point.
        {{A(0, 0, 10, 0, 10), P(10, -10), P(20, -10)}, {A(0, 0, 10, 0, 10), P(10, -10), P(20, -10)}},
        // A chain closing on its first point yields nothing.
        {{P(0, 0), P(10, 10), P(20, 0), P(0, 0)}, {P(0, 0)}},
    };
    for (const Row& r : rows) {
        ChainPoint* c = m.Make(r.in);
        SimplifyChain(c);
        EXPECT_EQ(AcChain::Read(c), r.out);
    }
}

TEST(AreaCalculation, ChainToPolysCutsEveryDropIntoAnUpwardPiece)
{
    pit::Scope s;
    AcChain m;
    ChainPoint* c = m.Make({P(0, 0), P(10, 10), P(10, 2), P(20, 5), P(30, 5), P(30, -4), P(40, 0)});
    std::vector<std::vector<Pt>> got;
    std::vector<DBD_GeomHdr*> made;
    for (DBD_GeomHdr* g = ChainToPolys(c); g; g = SAS_ListNext(g)) {
        got.push_back(pit::Read(g));
        made.push_back(g);
    }
    const std::vector<std::vector<Pt>> want = {
        {P(0, 0), P(10, 10)},         {P(10, 2), P(10, 10)}, {P(10, 2), P(20, 5), P(30, 5)},
        {P(30, -4), P(30, 5)},        {P(30, -4), P(40, 0)},
    };
    EXPECT_EQ(got, want);
    for (DBD_GeomHdr* g : made)
        g->Delete();
    EXPECT_EQ(ChainToPolys(m.Make({P(3, 3)})), nullptr);
}

// Every node of the tree, at every depth, gets its own filled polygon;
// voids (orientation below 1) are marked clockwise, nothing is linked.
TEST(AreaCalculation, TreeToPolysMakesAPolygonPerNode)
{
    pit::Scope s;
    AcChain m;
    const std::vector<Pt> outline = {P(0, 0), P(100, 0), P(100, 100), P(0, 100), P(0, 0)};
    const std::vector<Pt> hole = {P(10, 10), P(10, 20), P(20, 20), P(20, 10), P(10, 10)};
    const std::vector<Pt> island = {P(200, 0), A(300, 0, 250, 0, 50), P(200, 0)};
    AreaTreeNode root{}, child{}, sibling{};
    root.first = m.Make(outline);
    root.orient = 1;
    root.child = &child;
    root.next = &sibling;
    child.first = m.Make(hole);
    child.orient = -1;
    sibling.first = m.Make(island);
    sibling.orient = 1;
    AreaData d;
    d.TreeToPolys(&root);
    const struct {
        AreaTreeNode* node;
        const std::vector<Pt>* points;
        bool clockwise;
    } want[] = {{&root, &outline, false}, {&child, &hole, true}, {&sibling, &island, false}};
    for (const auto& w : want) {
        ASSERT_NE(w.node->poly, nullptr);
        EXPECT_EQ(pit::Read(w.node->poly), *w.points);
        EXPECT_TRUE(w.node->poly->IsFilled());
        EXPECT_EQ(w.node->poly->IsClockwise() != 0, w.clockwise);
        EXPECT_EQ(DBM_Addr<DBD_GeomHdr>(w.node->poly->GetScanNextRef()), nullptr);
    }
    for (const auto& w : want)
        w.node->poly->Delete();
}

// The writer on its own: anchors set up as a run does.
struct AcWriter {
    AcWriter()
    {
        d.chainAnchor = d.chainHead = d.chainTail =
            static_cast<ChainRec*>(d.nodeMem.NewItem());
        *d.chainAnchor = ChainRec{nullptr, nullptr, nullptr, 0};
        OpenEnd* a = static_cast<OpenEnd*>(d.pointMem.NewItem());
        *a = OpenEnd{nullptr, nullptr, nullptr};
        d.openUp = d.openDown = a;
    }
    // The output chains (records whose point has a successor).
    std::vector<std::pair<std::vector<Pt>, uint32_t>> Chains() const
    {
        std::vector<std::pair<std::vector<Pt>, uint32_t>> v;
        for (ChainRec* r = d.chainHead->next; r; r = r->next)
            if (r->point && r->point->next)
                v.push_back({AcChain::Read(r->point), r->flags});
        return v;
    }
    int OpenEnds() const
    {
        int n = 0;
        for (OpenEnd* e = d.openDown->next; e; e = e->next)
            ++n;
        return n;
    }
    AreaData d;
};

SAS_Seg AcSeg(int delta0, int count0)
{
    SAS_Seg s;
    s.kind = GeomSeg::KindStraight;
    s.delta0 = delta0;
    s.count0 = count0;
    return s;
}

TEST(AreaCalculation, WriterSplitsAChainThatWouldGoStraightDown)
{
    pit::Scope s;
    AcWriter v;
    SAS_Seg a = AcSeg(-1, 0);
    ASSERT_EQ(v.d.WriteSeg3(&a, 0, SYS_Point(10, 30)), 1);
    // A segment that took the chain at (10, 30) and arrives at (10, 8).
    ASSERT_EQ(v.d.WriteSeg3(&a, 1, SYS_Point(10, 8)), 1);
    const auto out = v.Chains();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, (std::vector<Pt>{P(10, 8), P(10, 30)}));
    EXPECT_EQ(out[0].second, EdgeFlagsReversed(&a));
    EXPECT_EQ(EdgeFlagsReversed(&a), 0x1400002u);
    // The new chain at (10, 8) waits as an open end with the piece's flags.
    ASSERT_EQ(v.OpenEnds(), 1);
    EXPECT_EQ(v.d.openDown->next->chain->point->x, 10);
    EXPECT_EQ(v.d.openDown->next->chain->point->y, 8);
    EXPECT_EQ(v.d.openDown->next->chain->flags, EdgeFlags(&a));
}

TEST(AreaCalculation, WriterClosesTwoArrivalsAndJoinsEqualFlags)
{
    pit::Scope s;
    AcWriter w;
    SAS_Seg a = AcSeg(1, 1), b = AcSeg(-1, 0);
    ASSERT_EQ(w.d.WriteSeg3(&a, 0, SYS_Point(0, 0)), 1);
    ASSERT_EQ(w.d.WriteSeg3(&b, 0, SYS_Point(0, 100)), 1);
    ASSERT_EQ(w.d.WriteSeg3(&a, 1, SYS_Point(100, 48)), 1);
    EXPECT_EQ(w.OpenEnds(), 1);
    // Within 4 units of the first: both close, nothing stays open.
    ASSERT_EQ(w.d.WriteSeg3(&b, 1, SYS_Point(100, 51)), 1);
    EXPECT_EQ(w.OpenEnds(), 0);
    SAS_Seg c = AcSeg(1, 1);
    ASSERT_EQ(w.d.WriteSeg3(&c, 0, SYS_Point(101, 50)), 1);
    ASSERT_NE(c.chain, nullptr);
    EXPECT_EQ(c.chain->point->x, 101);

    // One arrival, one departure with the same flags: one chain.
    AcWriter v;
    SAS_Seg d = AcSeg(1, 1), e = AcSeg(1, 1);
    ASSERT_EQ(v.d.WriteSeg3(&d, 0, SYS_Point(0, 0)), 1);
    ASSERT_EQ(v.d.WriteSeg3(&d, 1, SYS_Point(50, -10)), 1);
    ASSERT_EQ(v.d.WriteSeg3(&e, 0, SYS_Point(50, -10)), 1);
    ASSERT_EQ(v.d.WriteSeg3(&e, 1, SYS_Point(100, 0)), 1);
    const auto chains = v.Chains();
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].first, (std::vector<Pt>{P(0, 0), P(50, -10), P(100, 0)}));
    // A departure with a chain already pending is refused.
    SAS_Seg f = AcSeg(1, 1);
    ASSERT_EQ(v.d.WriteSeg3(&f, 0, SYS_Point(200, 0)), 1);
    EXPECT_EQ(v.d.WriteSeg3(&f, 0, SYS_Point(200, 0)), 0);
    EXPECT_EQ(v.d.WriteSeg3(nullptr, 0, SYS_Point(0, 0)), 0);
}

TEST(AreaCalculation, WindowTriangleGivesTwoChainsClosingAtItsTip)
{
    pit::Scope s;
    const std::vector<AcLine> lines = AcRun({{pit::Corners({{0, 0}, {100, 50}, {0, 100}, {0, 0}}), 1}});
    // The left side and the top edge have input 1 on their upper (left)
    // side and join; the bottom edge has it below. Both close at the tip.
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::pair<std::vector<Pt>, uint32_t>> got;
    for (const AcLine& l : lines)
        got.push_back({l.pts, l.flags & 0xFF00000Fu});
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    EXPECT_EQ(got[0].first, (std::vector<Pt>{P(0, 0), P(0, 100), P(100, 50)}));
    EXPECT_EQ(got[0].second, 0x9000002u);
    EXPECT_EQ(got[1].first, (std::vector<Pt>{P(0, 0), P(100, 50)}));
    EXPECT_EQ(got[1].second, 0x6000002u);
}

TEST(AreaCalculation, BentEdgeWithEqualSidesIsOneChain)
{
    pit::Scope s;
    const std::vector<AcLine> lines =
        AcRun({{pit::Corners({{0, 0}, {50, -10}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), 1}});
    ASSERT_EQ(lines.size(), 2u);
    int bent = 0;
    for (const AcLine& l : lines)
        bent += l.pts == std::vector<Pt>{P(0, 0), P(50, -10), P(100, 0), P(100, 100)};
    EXPECT_EQ(bent, 1);
}

TEST(AreaCalculation, InputZeroOutsideEveryWindowGivesNothing)
{
    pit::Scope s;
    int events = -1;
    EXPECT_TRUE(AcRun({{AcBox(0, 0, 100, 100), 0}, {AcBox(50, 50, 300, 300), 0}}, &events).empty());
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(AcRun({{AcBox(0, 0, 100, 100), 0}, {AcBox(500, 500, 600, 600), 1}}).size() == 2u);
    // With a negative level the outside counts -level windows: one window
    // opens nothing where two are needed.
    EXPECT_TRUE(AcRun({{AcBox(500, 500, 600, 600), 1}}, nullptr, {}, nullptr, 0, -2).empty());
    // Second-list geometry (attribute 2) is boundary wherever input 1 is
    // absent on one side, even inside other input 0, and nowhere else.
    EXPECT_TRUE(AcRun({{AcBox(0, 0, 100, 100), 2}, {AcBox(500, 500, 600, 600), 1}}).size() == 2u);
    const std::vector<AcLine> inner = AcRun({{AcBox(0, 0, 300, 300), 0}, {AcBox(100, 100, 200, 200), 2},
                                             {AcBox(-100, -100, 400, 400), 1}});
    int second = 0;
    for (const AcLine& l : inner)
        second += (l.flags & 0x100000u) != 0;
    EXPECT_EQ(second, 2);
    AreaData d;
    EXPECT_EQ(d.CalculateArea3(), 0);
    d.SetDecMode(2);
    EXPECT_EQ(d.CalculateAreas(), 0);
    EXPECT_EQ(d.decMode, 0);
}

TEST(AreaCalculation, HorizontalBarsCatchPointsFiveUnitsAway)
{
    pit::Scope s;
    // Plain geometries outside the window give the frame: bar lines at
    // y = 100 k.
    const std::vector<std::vector<Pt>> plain = {pit::Corners({{-5000, 0}, {-4000, 0}}),
                                                pit::Corners({{-5000, 100}, {-4990, 100}})};
    const std::vector<AcLine> lines = AcRun({{AcBox(0, 105, 500, 294), 1}}, nullptr, plain);
    ASSERT_EQ(lines.size(), 2u);
    for (const AcLine& l : lines)
        for (const Pt& q : l.pts)
            EXPECT_TRUE(q.y == 100 || q.y == 294) << q.y;
    const std::vector<AcLine> low = AcRun({{AcBox(0, -95, 500, 6), 1}}, nullptr, plain);
    ASSERT_EQ(low.size(), 2u);
    for (const AcLine& l : low)
        for (const Pt& q : l.pts)
            EXPECT_TRUE(q.y == -100 || q.y == 6) << q.y;
    const std::vector<AcLine> mid = AcRun({{AcBox(0, 106, 500, 195), 1}}, nullptr, plain);
    ASSERT_EQ(mid.size(), 2u);
    for (const AcLine& l : mid)
        for (const Pt& q : l.pts)
            EXPECT_TRUE(q.y == 106 || q.y == 200) << q.y;
}

TEST(AreaCalculation, PolylinesOutsideTheFlaggedBarsAreDropped)
{
    pit::Scope s;
    BarHdrs bars;
    bars.SetBar(1, 0, 100, SYS_Point(0, 0), 2);
    bars.SetBarFlag(0, 1);
    const std::vector<AcLine> lines =
        AcRun({{AcBox(10, 10, 90, 90), 1}, {AcBox(10, 110, 90, 190), 1}}, nullptr, {}, &bars, 1);
    ASSERT_EQ(lines.size(), 2u);
    for (const AcLine& l : lines)
        for (const Pt& q : l.pts)
            EXPECT_LE(q.y, 90);
}

TEST(AreaCalculation, RandomSetsInAWindowBoundTheFreeRegion)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    std::mt19937 rng(9120);
    std::uniform_int_distribution<long> pos(0, 900), size(60, 500);
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 30; ++t) {
        std::vector<AcInput> in;
        const int n = 1 + t % 5;
        for (int i = 0; i < n; ++i) {
            const long x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
            if (i % 3 == 2)
                in.push_back({pit::Corners({{x, y}, {x + w, y + h / 3}, {x + w / 4, y + h}, {x, y}}), 0});
            else
                in.push_back({AcBox(x, y, x + w, y + h), 0});
        }
        const long x = pos(rng) / 2, y = pos(rng) / 2;
        if (t % 3 == 1)
            in.push_back({pit::Corners({{x, y}, {x + 700, y + 100}, {x + 500, y + 600}, {x - 50, y + 400}, {x, y}}), 1});
        else
            in.push_back({AcBox(x, y, x + 300 + size(rng), y + 300 + size(rng)), 1});
        const std::vector<AcLine> lines = AcRun(in);
        AcExpectMonotone(lines);
        text << AcCaseText(in, lines);
        ++cases;
    }
    AcCheckWithShapely(text.str(), cases);
}

TEST(AreaCalculation, RandomCirclesAndBoxesInAWindowKeepTheirArcs)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    std::mt19937 rng(1120);
    std::uniform_int_distribution<long> pos(2000, 9000), size(400, 3000);
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 12; ++t) {
        std::vector<AcInput> in;
        for (int i = 0; i < 2 + t % 3; ++i) {
            const long x = pos(rng), y = pos(rng), r = size(rng);
            if (i % 2 == 0)
                in.push_back({AcCircle(x, y, r), 0});
            else
                in.push_back({AcBox(x, y, x + r, y + size(rng)), 0});
        }
        in.push_back({AcBox(1000, 1000, 9000 + pos(rng) / 3, 8000 + pos(rng) / 3), 1});
        const std::vector<AcLine> lines = AcRun(in);
        int arcs = 0;
        for (const AcLine& l : lines)
            for (const Pt& q : l.pts)
                arcs += q.r != 0;
        EXPECT_GT(arcs, 0);
        AcExpectMonotone(lines);
        text << AcCaseText(in, lines);
        ++cases;
    }
    AcCheckWithShapely(text.str(), cases);
}

// The older calculation: input-1 windows become the free region; its
// boundary comes out as x-monotone polylines that carry only the free bit of
// their free side, and, with a frame of two plain geometries, is cut at the
// bar lines, the inside of each bar line coming out as a hatch line.
struct A2Line {
    std::vector<Pt> pts;
    uint32_t flags;
};

std::vector<A2Line> A2Run(const std::vector<std::vector<Pt>>& windows, const std::vector<std::vector<Pt>>& plain,
                          int* events)
{
    AreaData d;
    SAS_Scan result(0);
    d.SetInput(1, 1, 1);
    for (const std::vector<Pt>& w : windows) {
        DB_Poly* g = pit::Make(w);
        g->SetFilledFlag(1);
        d.AddPolygon(g, 0, 1, 0);
        g->Delete();
    }
    d.SetInput(0, 0, 1);
    for (const std::vector<Pt>& p : plain)
        d.AddGeom(pit::Make(p), 0, 0, 0);
    d.resultScan = &result;
    *events = d.CalculateArea2();
    EXPECT_EQ(d.tempList, nullptr);
    std::vector<A2Line> out;
    for (DBD_GeomHdr* g = result.listHead; g; g = SAS_ListNext(g))
        out.push_back({pit::Read(g), g->GetData()->GetFlags()});
    EXPECT_EQ(*events, 2 * static_cast<int>(out.size()));
    result.Clear();
    SAS_DeleteList(result.listHead);
    result.listHead = nullptr;
    d.resultScan = nullptr;
    return out;
}

// Per case: the free faces found by the free bits (a face beside a piece on
// the piece's free side), their symmetric difference with the windows'
// union and that union's area; the faces no piece names free or not free
// both ways (or not at all).
const char* const kA2Oracle = R"PY(
import sys, math
from shapely.geometry import Polygon, Point, LineString
from shapely.ops import unary_union, polygonize
def pts(v):
    return list(zip(v[0::2], v[1::2]))
def finish(c):
    if c is None:
        return
    wins, lines = c
    u = unary_union([Polygon(w) for w in wins])
    faces = list(polygonize(unary_union([LineString(p) for p, f in lines])))
    free, mixed = [], 0
    for fc in faces:
        votes = set()
        for p, f in lines:
            if not f & 0x3000000:
                continue
            for i in range(len(p) - 1):
                (x0, y0), (x1, y1) = p[i], p[i + 1]
                l = math.hypot(x1 - x0, y1 - y0)
                if l < 4 or fc.exterior.distance(Point((x0 + x1) / 2, (y0 + y1) / 2)) > 0.5:
                    continue
                nx, ny = -(y1 - y0) / l, (x1 - x0) / l
                mx, my = (x0 + x1) / 2, (y0 + y1) / 2
                if fc.contains(Point(mx + nx, my + ny)):
                    votes.add(bool(f & 0x2000000))
                if fc.contains(Point(mx - nx, my - ny)):
                    votes.add(bool(f & 0x1000000))
        # A face of a few units at a rounded bar crossing has no piece long
        # enough to judge: it counts as free when inside the windows.
        if not votes and fc.area < 20:
            votes.add(u.contains(fc.representative_point()))
        if len(votes) != 1:
            mixed += 1
        elif votes.pop():
            free.append(fc)
    got = unary_union(free) if free else Polygon()
    print('%.2f %.2f %d' % (got.symmetric_difference(u).area, u.area, mixed))
case = None
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    v = l.split()
    if v[0] == 'C':
        finish(case)
        case = [[], []]
    elif v[0] == 'W':
        case[0].append(pts([float(a) for a in v[1:]]))
    elif v[0] == 'L':
        case[1].append((pts([float(a) for a in v[2:]]), int(v[1])))
finish(case)
)PY";

TEST(AreaCalculation2, WindowsGiveTheirBoundaryWithFreeSidesAndCutAtBarLines)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    std::mt19937 rng(2120);
    std::uniform_int_distribution<long> pos(0, 900), size(60, 500);
    // Plain geometries outside everything give horizontal bar lines at
    // y = 100 k.
    const std::vector<std::vector<Pt>> frame = {pit::Corners({{-5000, 0}, {-4000, 0}}),
                                                pit::Corners({{-5000, 100}, {-4990, 100}})};
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 16; ++t) {
        std::vector<std::vector<Pt>> wins;
        for (int i = 0; i < 1 + t % 4; ++i) {
            const long x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
            wins.push_back(i % 2 ? pit::Corners({{x, y}, {x + w, y + h / 3}, {x + w / 4, y + h}, {x, y}})
                                 : AcBox(x, y, x + w, y + h));
        }
        const bool hatched = t % 2 == 1;
        int events = 0;
        const std::vector<A2Line> lines = A2Run(wins, hatched ? frame : std::vector<std::vector<Pt>>{}, &events);
        ASSERT_FALSE(lines.empty());
        int hatchLines = 0;
        for (const A2Line& l : lines) {
            for (size_t i = 0; i + 1 < l.pts.size(); ++i) {
                const Pt &a = l.pts[i], &b = l.pts[i + 1];
                EXPECT_TRUE(a.x < b.x || (a.x == b.x && a.y < b.y));
            }
            const uint32_t side = l.flags & 0xF600000u;
            if (hatched) {
                // Every piece lies within one bar; hatch lines on a bar line.
                long lo = l.pts[0].y, hi = lo;
                for (const Pt& q : l.pts)
                    lo = std::min(lo, q.y), hi = std::max(hi, q.y);
                EXPECT_LE(hi - (lo - ((lo % 100) + 100) % 100), 100) << lo << " " << hi;
                if (side == 0) {
                    ++hatchLines;
                    EXPECT_EQ(lo, hi);
                    EXPECT_EQ(((lo % 100) + 100) % 100, 0);
                }
            } else {
                EXPECT_TRUE(side == 0x2000000u || side == 0x1000000u) << side;
            }
        }
        if (hatched)
            EXPECT_GT(hatchLines, 0);
        text << "C\n";
        for (const auto& w : wins) {
            text << "W";
            for (const Pt& q : w)
                text << " " << q.x << " " << q.y;
            text << "\n";
        }
        for (const A2Line& l : lines) {
            text << "L " << (l.flags & 0xF600000u);
            for (const Pt& q : l.pts)
                text << " " << q.x << " " << q.y;
            text << "\n";
        }
        ++cases;
    }
    std::istringstream in(oracle::RunPython(kA2Oracle, text.str()));
    double diff = 0, area = 0;
    int mixed = 0, seen = 0;
    while (in >> diff >> area >> mixed) {
        SCOPED_TRACE("case " + std::to_string(seen));
        EXPECT_LE(diff, 0.002 * area + 50.0);
        EXPECT_EQ(mixed, 0);
        ++seen;
    }
    EXPECT_EQ(seen, cases);
    // Without both scanners nothing happens.
    AreaData d;
    EXPECT_EQ(d.CalculateArea2(), 0);
}

}  // namespace

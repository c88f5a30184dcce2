// The multi-area sweep: the visibility rule, piece cutting along a run, and
// the written boundary pieces of random polygon sets (with an input-1
// window) against shapely: their union is the region's boundary and their
// side bits name the side input 0 lies on.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_area.h"
#include "sas_multiarea.h"
#include "sas_scan.h"
#include "sas_slider.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

// Value-initialises the item first, so fields other than the two counts and two deltas are zero
// and the tests can set up a sweep state by hand without running a sweep.
SAS_YItem MasItem(int c0, int c1, int d0, int d1)
{
    SAS_YItem it{};
    it.count0 = c0;
    it.count1 = c1;
    it.delta0 = d0;
    it.delta1 = d1;
    return it;
}

// A copy of one written boundary piece. It owns its points and flags, so it stays valid after
// MasRun has deleted the result list.
struct MasPiece {
    std::vector<Pt> pts;
    uint32_t flags;
};

struct MasInput {
    std::vector<Pt> pts;
    int input;  // 0, or 1 for a window (added against its turn)
};

// Runs the sweep over the inputs; the written pieces.
std::vector<MasPiece> MasRun(const std::vector<MasInput>& in, int setCheck = 0, int* returned = nullptr)
{
    // d is declared before result and is therefore destroyed after it, which is why the pointer to
    // result is taken out of d again before returning.
    AreaData d;
    SAS_Scan result(0);
    std::vector<DB_Poly*> made;
    // The polygons are kept in made because they have to outlive the sweep and be deleted by hand
    // afterwards.
    for (const MasInput& m : in) {
        made.push_back(pit::Make(m.pts));
        made.back()->SetFilledFlag(1);
        d.SetInput(m.input, m.input, 1);
        // A window goes in with direction -1 and an input-0 polygon with 1; the input number
        // itself was passed to SetInput just before.
        d.AddPolygon(made.back(), 0, static_cast<short>(m.input ? -1 : 1), 0);
    }
    d.resultScan = &result;
    if (setCheck)
        d.SetChkFunc(&AreaData::SetVisible);
    // EXPECT rather than ASSERT, because the fatal gtest macros can only be used in functions
    // returning void and this one returns the pieces.
    EXPECT_GT(d.Init(), 0);
    const int r = d.CalculateMultiArea();
    if (returned)
        *returned = r;
    // Points and flags are copied out while the list is still alive; nothing in out refers to the
    // engine's geometry.
    std::vector<MasPiece> out;
    for (DBD_GeomHdr* g = result.listHead; g; g = SAS_ListNext(g))
        out.push_back({pit::Read(g), g->GetData()->GetFlags()});
    EXPECT_EQ(static_cast<size_t>(d.resultCount), out.size());
    SAS_DeleteList(result.listHead);
    // The pieces are freed by now, so the head is cleared to keep result from reaching them when
    // it is destroyed.
    result.listHead = nullptr;
    d.resultScan = nullptr;
    for (DB_Poly* p : made)
        p->Delete();
    return out;
}

// Corners run counter-clockwise when x0 < x1 and y0 < y1, and the first one is repeated to close
// the ring.
std::vector<Pt> MasBox(long x0, long y0, long x1, long y1)
{
    return pit::Corners({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// One text line for the oracle: the tag, then x y pairs. That format has no place for a radius, so
// the points pass through Densify first.
std::string MasRing(const char* tag, const std::vector<Pt>& pts)
{
    std::ostringstream o;
    o << tag;
    for (const auto& q : pit::Densify(pts))
        o << " " << q.x << " " << q.y;
    o << "\n";
    return o.str();
}

// Per case: the length of the pieces and of the region's boundary, the
// Hausdorff distance between them and the number of side-bit faults.
const char* const kMasOracle = R"PY(
import sys, math
from shapely.geometry import Polygon, LineString, Point, MultiLineString
from shapely.ops import unary_union
def pts(l):
    v = [float(a) for a in l.split()[2:]]
    return list(zip(v[0::2], v[1::2]))
def finish(c):
    if c is None:
        return
    zero, win, pieces = c
    u0 = unary_union([Polygon(r) for r in zero])
    region = unary_union([u0] + [Polygon(r) for r in win])
    bound = region.boundary
    lines = MultiLineString([p for p, f in pieces]) if pieces else MultiLineString()
    faults = 0
    for p, f in pieces:
        best = None
        for i in range(len(p) - 1):
            (x0, y0), (x1, y1) = p[i], p[i + 1]
            l = math.hypot(x1 - x0, y1 - y0)
            if best is None or l > best[0]:
                best = (l, x0, y0, x1, y1)
        l, x0, y0, x1, y1 = best
        if l < 12:
            continue
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        nx, ny = -(y1 - y0) / l * 3, (x1 - x0) / l * 3
        above = u0.contains(Point(mx + nx, my + ny))
        below = u0.contains(Point(mx - nx, my - ny))
        if above != bool(f & 0x400000) or below != bool(f & 0x200000):
            faults += 1
    h = lines.hausdorff_distance(bound) if pieces else (0 if bound.is_empty else 1e9)
    print('%.2f %.2f %.2f %d' % (lines.length, bound.length, h, faults))
case = None
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    k = l.split()[0]
    if k == 'C':
        finish(case)
        case = [[], [], []]
    elif k == 'Z':
        case[0].append(pts('Z 0 ' + l[2:]))
    elif k == 'W':
        case[1].append(pts('W 0 ' + l[2:]))
    elif k == 'L':
        case[2].append((pts(l), int(l.split()[1])))
finish(case)
)PY";

// Builds one case for the oracle: a "C" line, a "Z" or "W" line per input ring, and an "L" line
// per piece with its flags ahead of the points. The script closes a case at the next "C" or at the
// end of the text, so the results of several calls can simply be joined. Flags are written in
// decimal because the script parses them with int().
std::string MasCaseText(const std::vector<MasInput>& in, const std::vector<MasPiece>& pieces)
{
    std::ostringstream o;
    o << "C\n";
    for (const MasInput& m : in)
        o << MasRing(m.input ? "W" : "Z", m.pts);
    for (const MasPiece& p : pieces) {
        o << "L " << p.flags;
        for (const auto& q : pit::Densify(p.pts))
            o << " " << q.x << " " << q.y;
        o << "\n";
    }
    return o.str();
}

// Runs the oracle once for the joined text and reads four numbers per case, in the order the cases
// were written.
void MasCheckWithShapely(const std::string& text, int count)
{
    const std::string out = oracle::RunPython(kMasOracle, text);
    std::istringstream in(out);
    double got = 0, want = 0, hausdorff = 0;
    int faults = 0, seen = 0;
    while (in >> got >> want >> hausdorff >> faults) {
        SCOPED_TRACE("case " + std::to_string(seen));
        ++seen;
        // Crossings are rounded to whole units: a unit or so per crossing.
        EXPECT_NEAR(got, want, 3.0);
        // Equal lengths alone would not show a piece lying in the wrong place; the distance does.
        // The script prints 1e9 here when there are no pieces but the region has a boundary.
        EXPECT_LE(hausdorff, 2.0);
        // The script probes 3 units to either side of the middle of a piece's longest stretch and
        // compares with bits 0x400000 (above) and 0x200000 (below). Pieces whose longest stretch
        // is under 12 units are not probed.
        EXPECT_EQ(faults, 0);
    }
    // The loop ends at the first thing it can't parse, so a script error shows up as too few
    // cases; the raw output is printed with it.
    EXPECT_EQ(seen, count) << out;
}

}  // namespace

TEST(MultiAreaSweep, VisibilityFollowsTheCountsBelow)
{
    struct Row {
        const char* name;
        SAS_YItem below;
        int d0, d1;
        int visible;
    };
    // Take the first two rows: over (0, 1) a delta of 1 lifts count0 from 0 to 1 and the edge
    // shows, while over (1, 1) the same delta goes from 1 to 2, still inside input 0, and the edge
    // is hidden.
    const Row rows[] = {
        {"input-0 edge over empty window", MasItem(0, 1, 0, 0), 1, 0, 1},
        {"second input-0 edge stacked", MasItem(1, 1, 1, 0), 1, 0, 0},
        {"input-0 edge leaving to empty", MasItem(1, 1, 1, 0), -1, 0, 1},
        {"input-0 edge outside the window", MasItem(0, 0, 0, 0), 1, 0, 0},
        {"input-1 edge over nothing", MasItem(0, 0, 0, 0), 0, 1, 1},
        {"input-1 edge over input 0", MasItem(1, 0, 1, 0), 0, 1, 0},
        {"input-1 edge closing the window", MasItem(0, 1, 0, 0), 0, -1, 1},
        {"plain edge in the window", MasItem(0, 1, 0, 0), 0, 0, 1},
        {"plain edge inside input 0", MasItem(1, 1, 1, 0), 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // SetVisible takes a plain pointer and the rows are const, so it gets a copy.
        SAS_YItem below = r.below;
        SAS_YItem it = MasItem(0, 0, r.d0, r.d1);
        EXPECT_EQ(AreaData::SetVisible(&below, &it), r.visible);
        // The call also has to fill in the item's own counts, which start at 0 here: the count
        // below plus the item's delta. The stacked row gives 1 + 1 = 2 for input 0 and 1 + 0 = 1
        // for input 1.
        EXPECT_EQ(it.count0, below.count0 + r.d0);
        EXPECT_EQ(it.count1, below.count1 + r.d1);
    }
}

TEST(MultiAreaSweep, SideFlagsFollowTheTable)
{
    // The counts are those of the item itself, with its delta already included, so count minus
    // delta is the state below. In {1, 1, 1, 0} input 0 goes from 0 below to 1 above, and of the
    // two side bits only 0x400000 is expected.
    struct Row {
        int c0, c1, d0, d1;
        uint32_t bits;
    };
    const Row rows[] = {
        {1, 0, 0, -1, 0x4400000u}, {1, 0, 0, 1, 0x8200000u}, {1, 1, 1, 0, 0x1400000u}, {2, 1, 0, 0, 0x600000u},
        {0, 1, -1, 0, 0x8200000u}, {0, 1, 0, 0, 0x9000000u}, {0, 0, -1, 0, 0x2200000u}, {0, 0, 0, 1, 0x6000000u},
        {0, 0, 0, 0, 0x3000000u},
    };
    pit::Scope s;
    DB_Poly* g = pit::Make({P(0, 0), P(10, 0)});
    for (const Row& r : rows) {
        SAS_YItem it = MasItem(r.c0, r.c1, r.d0, r.d1);
        // Every bit under the mask is set beforehand, so a row passes only if SetSideFlags clears
        // the bits that don't belong as well as setting those that do.
        g->GetData()->dataFlags |= 0x0F600000u;
        SetSideFlags(g, &it);
        EXPECT_EQ(g->GetData()->GetFlags() & 0x0F600000u, r.bits) << r.c0 << " " << r.c1 << " " << r.d0 << " " << r.d1;
    }
    g->Delete();
}

TEST(MultiAreaSweep, PiecesAreCutAlongTheRunWithTheirArcs)
{
    pit::Scope s;
    // A run right along y = 0 with an arc bulge between x 100 and 300.
    DB_Poly* g = pit::Make({P(0, 0), A(100, 0, 200, 0, 100), P(300, 0), P(400, 0)});
    XItem e(&g->GetNode(), 0, 0);
    e.SetDir(1);
    int from = -1, to = -1;
    ASSERT_EQ(FindPieceRange(&e, SYS_Point(50, 0), SYS_Point(350, 0), from, to), 1);
    // The range takes in the points around the cut ends: x = 50 lies after point 0 (x 0) and x =
    // 350 before point 3 (x 400).
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    DBD_GeomHdr* piece = CopyPiece(g, SYS_Point(50, 0), SYS_Point(350, 0), from, to, 1);
    ASSERT_TRUE(piece);
    // The cut ends replace the outer points, while the points at 100 and 300 stay, with the arc's
    // centre and radius unchanged.
    const std::vector<Pt> want = {P(50, 0), A(100, 0, 200, 0, 100), P(300, 0), P(350, 0)};
    EXPECT_EQ(pit::Read(piece), want);
    piece->Delete();
    // Equal cut ends leave nothing to copy: the result is null and there is no piece to delete.
    EXPECT_EQ(CopyPiece(g, SYS_Point(50, 0), SYS_Point(50, 0), 0, 1, 1), nullptr);
    g->Delete();
    // The same run stored right to left is walked backward from its last
    // point; its arc turns the other way when read left to right.
    DB_Poly* r = pit::Make({P(400, 0), A(300, 0, 200, 0, -100), P(100, 0), P(0, 0)});
    XItem b(&r->GetNode(), 0, 3);
    b.SetDir(-1);
    ASSERT_EQ(FindPieceRange(&b, SYS_Point(50, 0), SYS_Point(350, 0), from, to), 1);
    // from and to still hold 0 and 3 from the first run, so the swapped values expected here can't
    // be leftovers.
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 0);
    piece = CopyPiece(r, SYS_Point(50, 0), SYS_Point(350, 0), from, to, -1);
    ASSERT_TRUE(piece);
    // The same points are expected as for the forward run. The arc is stored on its starting
    // point, so it has to move from the point at 300 to the one at 100, and its radius of -100
    // becomes 100.
    EXPECT_EQ(pit::Read(piece), want);
    piece->Delete();
    r->Delete();
}

TEST(MultiAreaSweep, TwoOverlappingSquaresGiveTheirUnionBoundary)
{
    pit::Scope s;
    const std::vector<MasInput> in = {{MasBox(0, 0, 1000, 1000), 0}, {MasBox(500, 500, 1500, 1500), 0}};
    // No rule set: the default rule is used.
    int returned = -1;
    const std::vector<MasPiece> pieces = MasRun(in, 0, &returned);
    EXPECT_EQ(returned, 0);
    double length = 0;
    for (const MasPiece& p : pieces) {
        // Written as i + 1 < size() because size() - 1 would wrap around for an empty piece.
        for (size_t i = 0; i + 1 < p.pts.size(); ++i) {
            EXPECT_LE(p.pts[i].x, p.pts[i + 1].x) << "pieces run left to right";
            length += std::hypot(double(p.pts[i + 1].x - p.pts[i].x), double(p.pts[i + 1].y - p.pts[i].y));
        }
        // Input 0 above and outside below, or the other way round.
        const uint32_t side = p.flags & 0x0F600000u;
        EXPECT_TRUE(side == 0x1400000u || side == 0x8200000u) << std::hex << side;
    }
    // The two perimeters add up to 8000, and each square loses 1000 inside the other, leaving
    // 6000. The crossings fall on whole units, so no rounding allowance is needed.
    EXPECT_NEAR(length, 6000.0, 1e-9);
}

TEST(MultiAreaSweep, ShortPiecesAreWrittenStraight)
{
    pit::Scope s;
    // A circle of radius 3: every visible stretch is under 5 units.
    DB_Poly* c = pit::Make({A(-3, 0, 0, 0, 3), A(3, 0, 0, 0, 3), P(-3, 0)});
    // MasRun makes its own polygon from these points, so the circle can be deleted before the
    // sweep runs.
    std::vector<MasInput> in = {{pit::Read(c), 0}};
    c->Delete();
    for (const MasPiece& p : MasRun(in, 1)) {
        // ASSERT, since the next check indexes the points. A radius of 0 on the first point means
        // the stretch was written as a line although its source is an arc.
        ASSERT_EQ(p.pts.size(), 2u);
        EXPECT_EQ(p.pts[0].r, 0);
    }
}

TEST(MultiAreaSweep, RandomSetsWithAWindowGiveTheRegionBoundary)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    // A fixed seed makes a failing case number repeatable with the same standard library; the
    // distributions may produce other values on another one.
    std::mt19937 rng(9114);
    // Sizes start at 60, so no box or triangle collapses to a line.
    std::uniform_int_distribution<long> pos(0, 900), size(60, 500);
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 24; ++t) {
        std::vector<MasInput> in;
        // n runs through 2, 3, 4 and 5. Only i = 2 meets the triangle condition below, so sets of
        // two hold boxes alone.
        const int n = 2 + t % 4;
        for (int i = 0; i < n; ++i) {
            const long x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
            if (i % 3 == 2) {
                // A triangle for sloped edges.
                in.push_back({pit::Corners({{x, y}, {x + w, y + h / 3}, {x + w / 4, y + h}, {x, y}}), 0});
            } else {
                in.push_back({MasBox(x, y, x + w, y + h), 0});
            }
        }
        // Odd cases get a window. The oracle counts it as part of the region, but its side-bit
        // check looks at input 0 only.
        if (t % 2) {
            const long x = pos(rng), y = pos(rng);
            in.push_back({MasBox(x, y, x + size(rng), y + size(rng)), 1});
        }
        // Every third case installs SetVisible; the others leave the rule unset.
        const std::vector<MasPiece> pieces = MasRun(in, t % 3 == 0);
        // The cases are collected so that Python starts once for the whole test.
        text << MasCaseText(in, pieces);
        ++cases;
    }
    MasCheckWithShapely(text.str(), cases);
}

TEST(MultiAreaSweep, BarFrameFromTwoGeometries)
{
    pit::Scope s;
    // a gives the origin and direction, b the point whose distance across that direction is the
    // pitch. In the last row the direction is (300, 400) / 500 = (0.6, 0.8), and for (400, -300)
    // the distance is |0.6 * -300 - 0.8 * 400| = 500.
    struct Row {
        std::vector<std::pair<long, long>> a;
        std::pair<long, long> b;
        double ux, uy;
        long pitch;
    };
    const Row rows[] = {
        {{{10, 20}, {500, 20}}, {-7, 60}, 1, 0, 40},
        {{{10, 20}, {10, 900}}, {35, -3}, 0, 1, 25},
        {{{0, 0}, {300, 400}}, {400, -300}, 0.6, 0.8, 500},
    };
    for (const Row& r : rows) {
        DB_Poly* a = pit::Make(pit::Corners(r.a));
        // b's second point is one unit to the right whatever a's direction, so the expected pitch
        // rests on b's first point.
        DB_Poly* b = pit::Make(pit::Corners({r.b, {r.b.first + 1, r.b.second}}));
        SYS_Point o(0, 0);
        double ux = 0, uy = 0;
        // -1 is no row's pitch, so an output left unwritten is noticed.
        long pitch = -1;
        EXPECT_EQ(GetBarFrame(a, b, &o, &ux, &uy, &pitch), r.pitch);
        EXPECT_EQ(pitch, r.pitch);
        EXPECT_EQ(o.x, r.a[0].first);
        EXPECT_NEAR(ux, r.ux, 1e-12);
        EXPECT_NEAR(uy, r.uy, 1e-12);
        // Without a second geometry there is no distance to measure, and the call returns 0.
        EXPECT_EQ(GetBarFrame(a, nullptr, &o, &ux, &uy, &pitch), 0);
        a->Delete();
        b->Delete();
    }
}

TEST(MultiAreaSweep, RandomCirclesAndBoxesGiveTheirUnionBoundaryWithArcs)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    std::mt19937 rng(1141);
    std::uniform_int_distribution<long> pos(2000, 9000), size(400, 3000);
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 12; ++t) {
        std::vector<MasInput> in;
        for (int i = 0; i < 3 + t % 3; ++i) {
            const long x = pos(rng), y = pos(rng), r = size(rng);
            // A circle is two half turns of the same radius, from its left point to its right
            // point and back. Even i gives at least two circles in every set.
            if (i % 2 == 0)
                in.push_back({{A(x - r, y, x, y, r), A(x + r, y, x, y, r), P(x - r, y)}, 0});
            else
                in.push_back({MasBox(x, y, x + r, y + size(rng)), 0});
        }
        if (t % 2) {
            const long x = pos(rng), y = pos(rng);
            in.push_back({MasBox(x, y, x + size(rng), y + size(rng)), 1});
        }
        const std::vector<MasPiece> pieces = MasRun(in, 0);
        // Densify turns the pieces into plain points before the oracle sees them, so arcs written
        // as chords could pass there. Counting points with a radius checks that arcs survive the
        // sweep.
        int arcs = 0;
        for (const MasPiece& p : pieces)
            for (const Pt& q : p.pts)
                arcs += q.r != 0;
        EXPECT_GT(arcs, 0);
        text << MasCaseText(in, pieces);
        ++cases;
    }
    MasCheckWithShapely(text.str(), cases);
}

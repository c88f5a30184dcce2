// The area engine: union, intersection and difference of polygon sets with
// holes and arcs, worked degenerate cases, and random sets against shapely
// (area of the symmetric difference, validity, orientation, nesting);
// regions reaching outward listed by their holes.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_area.h"
#include "sas_order.h"
#include "sas_scan.h"
#include "sdb_group.h"
#include "sgu.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

// The numeric values matter: tests cast t % 3 to this type and write the number on each case's "C"
// line, where the Python scripts read 0 as union, 1 as intersection and 2 as difference.
// Reordering the names would set the engine's result against another operation.
enum AreaOp { kAreaUnion, kAreaCross, kAreaSubtract };

// The tie table of the area checks for one test.
struct AreaTieScope {
    // The member initialiser runs before the body, so keep holds the table found on entry and not
    // t. The tie table is global, so one scope object per test keeps the choice from leaking into
    // later tests.
    explicit AreaTieScope(const int (*t)[5]) : keep(curTieTable) { curTieTable = t; }
    ~AreaTieScope() { curTieTable = keep; }
    // Copying is barred because a copy would put the old table back at its own end, while the
    // first scope still counts on the new one.
    AreaTieScope(const AreaTieScope&) = delete;
    AreaTieScope& operator=(const AreaTieScope&) = delete;
    // Only the pointer is held, so the table it names must outlive the scope.
    const int (*keep)[5];
};

// One ring of an operation with the side it is added on. The points must be closed, the last equal
// to the first, because the area and text helpers walk from point to point without wrapping.
struct AreaInput {
    std::vector<Pt> pts;
    int side;  // +1 area, -1 hole
};

// The vectors run in parallel: index i in each speaks of the same ring, in the order the engine
// listed it. That order carries meaning, since a void belongs to the nearest outline before it.
// Tests that gather results by hand may leave orders empty, but AreaDescribe needs clockwise to be
// as long as rings.
struct AreaResult {
    std::vector<std::vector<Pt>> rings;
    std::vector<int> clockwise;
    // Taken from the sign of the measured area, +1 or -1, and not from the engine's own flag, so
    // that the two can be checked against each other. An area of exactly zero would give -1.
    std::vector<int> orders;  // VerticesOrder of each
};

// Five points, counter-clockwise and closed when x0 < x1 and y0 < y1, so AreaSigned of a box is
// positive. Holes are given the same way round; the side alone makes them holes.
std::vector<Pt> AreaBox(long x0, long y0, long x1, long y1)
{
    return pit::Corners({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// Shoelace sum over the ring with its arcs broken into chords: positive for counter-clockwise,
// negative for clockwise. For the box 0,0 to 100,100 the four terms are 0, 10000, 10000 and 0, and
// half their sum is 10000.
double AreaSigned(const std::vector<Pt>& pts)
{
    // The densified ring must still end on its first point, since the loop below adds no closing
    // edge. An empty ring gives 0.
    const oracle::Ring ring = pit::Densify(pts);
    double s = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        s += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    return s / 2;
}

// Runs one operation: input 0 is a, input 1 is b (filled unless pen).
// level0: the count of input 0 outside all geometry.
AreaResult AreaRun(AreaOp op, const std::vector<AreaInput>& a, const std::vector<AreaInput>& b, long dist = 0,
                   int pen = 0, int level0 = 0)
{
    AreaData d;
    std::vector<DB_Poly*> made;
    // For a union input 1 counts 1 everywhere outside its geometry, so its condition already holds
    // over the whole plane and CrossArea yields the area of input 0 alone. That is why a union
    // with polygons only in b comes out empty.
    d.SetInput(1, op == kAreaUnion ? 1 : 0, 1);
    // Set last because the polygons added next go to the input named by the latest SetInput call.
    d.SetInput(0, level0, 1);
    for (const AreaInput& in : a) {
        made.push_back(pit::Make(in.pts));
        // With pen set the polygon stays unfilled, and the engine then makes a ring along its
        // outline in place of the grown area.
        made.back()->SetFilledFlag(!pen);
        d.AddPolygon(made.back(), dist, static_cast<short>(in.side), 0);
    }
    // The same values as before; the call is repeated to direct the polygons of b to input 1.
    d.SetInput(1, op == kAreaUnion ? 1 : 0, 1);
    for (const AreaInput& in : b) {
        made.push_back(pit::Make(in.pts));
        made.back()->SetFilledFlag(!pen);
        d.AddPolygon(made.back(), dist, static_cast<short>(in.side), 0);
    }
    // In a difference input 1 counts 0 outside its geometry, so only the places its polygons cover
    // are taken from input 0.
    if (op == kAreaSubtract)
        d.SubtrArea();
    else
        d.CrossArea();
    AreaResult r;
    // The list is taken over from d and freed below. Clearing the member first means d holds no
    // pointer to it when d is destroyed at the return.
    DBD_GeomHdr* list = d.resultList;
    d.resultList = nullptr;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g)) {
        r.rings.push_back(pit::Read(g));
        // Brought to exactly 0 or 1, since a test compares this value for equality with one worked
        // out from the measured area.
        r.clockwise.push_back(g->IsClockwise() ? 1 : 0);
        r.orders.push_back(AreaSigned(pit::Read(g)) > 0 ? 1 : -1);
        EXPECT_TRUE(g->IsFilled());
    }
    // Freed only after each ring has been copied into r; the inputs go last, once the run and the
    // reading are both done.
    SAS_DeleteList(list);
    for (DB_Poly* p : made)
        p->Delete();
    return r;
}

// Voids are clockwise and so count negative, which makes the plain sum the net area: a 100 by 100
// square with a 60 by 60 void gives 10000 - 3600 = 6400. A region reaching outward lists its holes
// clockwise too, so its total can be negative.
double AreaTotal(const AreaResult& r)
{
    double s = 0;
    for (const auto& ring : r.rings)
        s += AreaSigned(ring);
    return s;
}

// Text for failure messages, one line per ring in listed order, so that a void can be read
// together with the outline it follows.
std::string AreaDescribe(const AreaResult& r)
{
    std::ostringstream o;
    for (size_t i = 0; i < r.rings.size(); ++i) {
        o << (r.clockwise[i] ? "void" : "outline");
        for (const Pt& p : r.rings[i]) {
            o << " (" << p.x << "," << p.y;
            // A nonzero radius marks an arc that begins at this point; straight pieces show the
            // coordinates alone.
            if (p.r)
                o << " c" << p.cx << "," << p.cy << " r" << p.r;
            o << ")";
        }
        o << "\n";
    }
    return o.str();
}

// ---------------------------------------------------------------------------
// Worked cases.

struct AreaCase {
    // The expected counts and the net area of one operation. The area alone would not tell two
    // touching outlines from one merged outline, so the counts are checked beside it.
    const char* name;
    AreaOp op;
    std::vector<AreaInput> a, b;
    size_t outlines, voids;
    double area;
};

// Each case is run through AreaRun and judged by the number of outlines, the number of voids and
// the signed total. Inputs are small whole-number shapes, so the expected values can be worked out
// by hand.
TEST(AreaEngine, WorkedCasesGiveTheirOutlinesVoidsAndArea)
{
    pit::Scope s;
    // The table decides whether coincident edges merge. With this one, two squares sharing an edge
    // must come out as a single outline of area 20000.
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
        // A void touching its outline at two points parts the area: two
        // outlines (an outline with such a void is no valid polygon).
        {"void touching its outline twice",
         kAreaUnion,
         {{pit::Corners({{0, 0}, {50, 0}, {20, 50}, {50, 100}, {0, 100}, {0, 0}}), 1},
          {pit::Corners({{50, 0}, {100, 0}, {100, 100}, {50, 100}, {80, 50}, {50, 0}}), 1}},
         {},
         2,
         0,
         7000},
        {"void touching its outline three times",
         kAreaUnion,
         {{pit::Corners({{0, 0}, {50, 0}, {0, 60}, {0, 0}}), 1},
          {pit::Corners({{50, 0}, {100, 0}, {100, 60}, {50, 0}}), 1},
          {pit::Corners({{0, 60}, {100, 60}, {100, 100}, {0, 100}, {0, 60}}), 1}},
         {},
         3,
         0,
         7000},
        // A void whose corners touch the outline twice: the area is two
        // parts (the triangle on the left meets the rest at two points).
        {"void touching its outline twice",
         kAreaUnion,
         {{pit::Corners({{400, 100}, {600, 100}, {600, 300}, {400, 100}}), 1},
          {pit::Corners({{100, 100}, {400, 100}, {400, 200}, {100, 100}}), 1},
          {pit::Corners({{400, 200}, {600, 200}, {600, 500}, {400, 200}}), 1}},
         {},
         2,
         0,
         60000},
        {"void touching its outline three times",
         kAreaUnion,
         {{pit::Corners({{0, 0}, {50, 0}, {0, 60}, {0, 0}}), 1},
          {pit::Corners({{50, 0}, {100, 0}, {100, 60}, {50, 0}}), 1},
          {pit::Corners({{0, 60}, {100, 60}, {100, 100}, {0, 100}, {0, 60}}), 1},
          {pit::Corners({{30, 70}, {30, 90}, {70, 90}, {70, 70}, {30, 70}}), -1}},
         {},
         3,
         1,
         6200},
        {"input 1 alone", kAreaUnion, {}, {{AreaBox(0, 0, 100, 100), 1}}, 0, 0, 0},
        {"disjoint intersection", kAreaCross, {{AreaBox(0, 0, 100, 100), 1}}, {{AreaBox(200, 0, 300, 100), 1}}, 0, 0,
         0},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AreaResult r = AreaRun(c.op, c.a, c.b);
        size_t outlines = 0, voids = 0;
        for (size_t i = 0; i < r.rings.size(); ++i) {
            // The engine's flag picks the kind of ring, and the measured orientation must then
            // agree with it.
            if (r.clockwise[i]) {
                ++voids;
                EXPECT_LT(r.orders[i], 0);
                // With nothing counted outside the inputs, a void must follow the outline it lies
                // in, so it can never be the first ring.
                EXPECT_GT(i, 0u) << AreaDescribe(r);
            } else {
                ++outlines;
                EXPECT_GT(r.orders[i], 0) << AreaDescribe(r);
            }
            // Rings are returned closed, with the first point repeated at the end; AreaSigned
            // relies on this.
            const Pt& f = r.rings[i].front();
            const Pt& l = r.rings[i].back();
            EXPECT_TRUE(f.x == l.x && f.y == l.y);
        }
        EXPECT_EQ(outlines, c.outlines);
        EXPECT_EQ(voids, c.voids);
        // The tolerance is relative, 0.0175 for an area of 17500, and becomes exactly zero for the
        // cases that must give nothing.
        EXPECT_NEAR(AreaTotal(r), c.area, c.area * 1e-6) << AreaDescribe(r);
    }
}

// The distance is applied as a polygon is added, before the sweep, so these rows check the entry
// step through the area it leaves in the result.
TEST(AreaEngine, OffsetOnEntryGrowsAreasAndRingsPenOutlines)
{
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    struct Row {
        const char* name;
        int side, pen;
        long dist;
        size_t rings;
        double area;
    };
    // Growing a 1000 square by 100 adds a strip of 4 x 1000 x 100 = 400000 and four quarter
    // circles making pi x 100 squared, hence 1.4e6 + pi x 1e4. Shrinking leaves a square of side
    // 800. The pen ring is the grown shape less that inner square, so it needs two rings, an
    // outline and a void.
    const Row rows[] = {
        {"filled, grown", 1, 0, 100, 1, 1.4e6 + M_PI * 1e4},
        {"filled, shrunk", 1, 0, -100, 1, 800.0 * 800.0},
        {"hole side alone: nothing", -1, 0, 100, 0, 0},
        {"pen outline: a ring", 1, 1, 100, 2, 1.4e6 + M_PI * 1e4 - 800.0 * 800.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A polygon with side -1 lowers the count below the outside's 0, so nothing reaches the
        // level that makes area, even after growing.
        const AreaResult res = AreaRun(kAreaUnion, {{AreaBox(0, 0, 1000, 1000), r.side}}, {}, r.dist, r.pen);
        EXPECT_EQ(res.rings.size(), r.rings) << AreaDescribe(res);
        // The arcs of the grown corners are measured on their chords.
        EXPECT_NEAR(AreaTotal(res), r.area, r.area * 1e-3) << AreaDescribe(res);
    }
}

// The same track is given in both directions because an open line has no inside: the engine must
// build one counter-clockwise outline either way. A result that came out reversed would show as a
// negative area.
TEST(AreaEngine, OpenTracksBecomeTheirOutlineWhicheverWayTheyRun)
{
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    struct Row {
        const char* name;
        std::vector<Pt> track;
        long dist;
        double area;
    };
    // A straight track of length L and half width d: 2 d L plus the two
    // round caps, pi d^2.
    const Row rows[] = {
        {"left to right", pit::Corners({{0, 0}, {10000, 0}}), 1000, 2e7 + M_PI * 1e6},
        {"right to left", pit::Corners({{10000, 0}, {0, 0}}), 1000, 2e7 + M_PI * 1e6},
        {"upward", pit::Corners({{0, 0}, {0, 10000}}), 1000, 2e7 + M_PI * 1e6},
        {"width 0: half width 100", pit::Corners({{0, 0}, {10000, 0}}), 0, 2e6 + M_PI * 1e4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DB_Poly* g = pit::Make(r.track);
        AreaData d;
        // Added to a fresh AreaData with no SetInput call, so the run uses its initial input
        // settings. A distance of 0 still gives the track a half width of 100, hence 2 x 100 x
        // 10000 = 2e6 plus the caps in the last row.
        d.AddPolygon(g, r.dist, 1, 0);
        d.UniteArea();
        AreaResult res;
        for (DBD_GeomHdr* h = d.resultList; h; h = SAS_ListNext(h)) {
            res.rings.push_back(pit::Read(h));
            // Recorded only because AreaDescribe reads it for the failure text.
            res.clockwise.push_back(h->IsClockwise());
        }
        SAS_DeleteList(d.resultList);
        d.resultList = nullptr;
        g->Delete();
        EXPECT_EQ(res.rings.size(), 1u) << AreaDescribe(res);
        // The tolerance of 0.2 percent leaves room for the round caps, which are measured on their
        // chords.
        EXPECT_NEAR(AreaTotal(res), r.area, r.area * 2e-3) << AreaDescribe(res);
    }
}

// Circles enter the engine as their own geometry type, not as polygons. A filled one is grown into
// a larger disc; an unfilled one becomes the band between radius minus distance and radius plus
// distance.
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
    // In the third row the inner radius is 10000 - 9997 = 3. The 28 square units inside it are
    // left out of the expected area, as they lie far within the tolerance of about 125000, so the
    // row checks the outer disc.
    const Row rows[] = {
        {"filled, grown by 5", 1, 10000, 5000, M_PI * 15000.0 * 15000.0},
        {"ring of radii 15 and 5", 0, 10000, 5000, M_PI * (15000.0 * 15000.0 - 5000.0 * 5000.0)},
        {"ring whose inner radius is 3", 0, 10000, 9997, M_PI * 19997.0 * 19997.0},
        // Small circles keep their halves as arcs (not their chords).
        {"filled, radius 10", 1, 10, 0, M_PI * 100.0},
        {"filled, radius 15", 1, 15, 0, M_PI * 225.0},
        {"filled, radius 19", 1, 19, 0, M_PI * 361.0},
        {"filled, radius 30", 1, 30, 0, M_PI * 900.0},
        {"filled, radius 12 grown by 4", 1, 12, 4, M_PI * 256.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The centre lies off the origin, so an arc whose centre was lost or misplaced would
        // change the area.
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
            // Voids are clockwise, so the inner circle of a band is subtracted here.
            area += AreaSigned(pit::Read(g));
            r.rings.push_back(pit::Read(g));
            r.clockwise.push_back(g->IsClockwise());
        }
        SAS_DeleteList(list);
        c->Delete();
        // Large circles within their arcs' rounding; small ones within
        // half a unit of their outline.
        const double circumference = 2 * M_PI * std::sqrt(row.area / M_PI);
        // The larger of two bounds is used. At radius 15000 the relative bound is about 70700
        // square units against 47100 for half a unit along the circumference. At radius 10 the
        // relative bound would be only 0.03, less than whole-number coordinates can meet, so the
        // circumference gives 31.
        EXPECT_NEAR(area, row.area, std::max(row.area * 1e-4, circumference * 0.5)) << AreaDescribe(r);
    }
}

// ---------------------------------------------------------------------------
// Random sets against shapely.

std::string AreaRingText(const char* tag, const std::vector<Pt>& pts)
{
    // One line: the tag, then x and y of every point, arcs broken into chords. The scripts split
    // it on blanks and pair the numbers up, so nothing else may stand on the line.
    std::ostringstream o;
    // Seventeen significant digits bring every double back unchanged, so the oracle sees the same
    // coordinates that the area helpers measure.
    o.precision(17);
    o << tag;
    for (const auto& q : pit::Densify(pts))
        o << " " << q.x << " " << q.y;
    o << "\n";
    return o.str();
}

// A random closed outline moved by up to scale in each axis, so that several of them overlap in
// varied ways. Arcs are kept only where the radius is at least 0.8 of the point's distance from
// the shape's own origin; the shift is taken off again for that test. For a point 1000000 away, a
// radius of 700000 becomes a chord and 900000 stays.
std::vector<Pt> AreaRandomPoly(std::mt19937& rng, int arcs, long scale)
{
    std::vector<Pt> v = pit::RandomArcs(rng, 0);
    std::uniform_int_distribution<long> shift(-scale, scale);
    // The two draws are separate declarators and so happen in this order, which keeps the shape
    // repeatable for a given seed.
    const long dx = shift(rng), dy = shift(rng);
    for (Pt& p : v) {
        // The arc's centre moves together with its point; shifting only the points would leave
        // centres that no longer fit the ends.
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

// The oracle of the set operations: for each case ("C op", inputs "A" and
// "B", result outlines "O" each followed by its voids "H") one line with the
// operation, the area of the symmetric difference with shapely's result,
// the allowed error (4 units along every boundary) and the faults found.
const char* const kAreaOracle = R"PY(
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
)PY";

// Runs the set oracle over all cases at once and checks one answer line per case. For a union the
// script ignores B, matching AreaRun, where input 1 does not bound a union. minChecked is the
// least number of cases that must really be compared.
void AreaCheckWithShapely(const std::string& cases, int count, int minChecked)
{
    // The script judges a case when the next "C" line arrives, so a closing "C" is needed to flush
    // the last one. The closing case itself is never judged and prints nothing.
    const std::string out = oracle::RunPython(kAreaOracle, cases + "C -1\n");
    std::istringstream in(out);
    int seen = 0, checked = 0, op = 0;
    double diff = 0, limit = 0;
    std::string verdict;
    // The faults are joined with commas and hold no blanks, so the verdict reads as one word and
    // the four fields stay in step.
    while (in >> op >> diff >> limit >> verdict) {
        SCOPED_TRACE("case " + std::to_string(seen) + " op " + std::to_string(op));
        ++seen;
        // Shapely found an input ring invalid, such as a random outline crossing itself, so there
        // is no reference area to compare with.
        if (verdict == "skip")
            continue;
        ++checked;
        EXPECT_LE(diff, limit);
        EXPECT_EQ(verdict, "ok");
    }
    // Fewer lines than cases means that the script stopped early or its output could not be read;
    // without this check the loop would simply end and the test pass.
    EXPECT_EQ(seen, count) << out;
    // Guards against a run in which nearly everything was skipped and little was tested.
    EXPECT_GE(checked, minChecked);
}

// The random outlines go to the engine and to Shapely as the same text-ready points. The area of
// the symmetric difference catches a result of the right size in the wrong place, which comparing
// totals would not.
TEST(AreaEngine, RandomSetsAgreeWithShapely)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    // A fixed seed, so a failing case number names the same shapes on a second run with the same
    // standard library.
    std::mt19937 rng(5410);
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 30; ++t) {
        const AreaOp op = static_cast<AreaOp>(t % 3);
        // Changes every three cases while the operation changes every case, so each operation is
        // met both with straight outlines and with arcs.
        const int arcs = (t / 3) % 2;
        std::vector<AreaInput> a, b;
        const int na = 2 + t % 3, nb = 1 + t % 2;
        for (int i = 0; i < na; ++i)
            a.push_back({AreaRandomPoly(rng, arcs, 1500000), 1});
        // Also filled for unions, where it must make no difference: input 1 already counts 1
        // outside and only rises inside these polygons.
        for (int i = 0; i < nb; ++i)
            b.push_back({AreaRandomPoly(rng, arcs, 1500000), 1});
        const AreaResult r = AreaRun(op, a, b);
        text << "C " << static_cast<int>(op) << "\n";
        for (const AreaInput& in : a)
            text << AreaRingText("A", in.pts);
        for (const AreaInput& in : b)
            text << AreaRingText("B", in.pts);
        // The engine's order must be kept, because the script hangs each "H" ring on the last "O"
        // ring before it.
        for (size_t i = 0; i < r.rings.size(); ++i)
            text << AreaRingText(r.clockwise[i] ? "H" : "O", r.rings[i]);
        ++cases;
    }
    // Random outlines may be skipped as invalid, so only half of the 30 cases are required to be
    // compared.
    AreaCheckWithShapely(text.str(), cases, cases / 2);
}

// Boxes and triangles on a coarse grid: shared edges, collinear overlaps,
// touching corners and coincident pieces of both inputs.
TEST(AreaEngine, GridSetsWithSharedEdgesAgreeWithShapely)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    std::mt19937 rng(4433);
    // Shapes start on cells 0 to 6 and span 1 to 3 of them, so every corner lies on a multiple of
    // 100 between 0 and 900. So few places make coincident edges and corners common.
    std::uniform_int_distribution<long> cell(0, 6), span(1, 3), kind(0, 2);
    const auto shape = [&]() {
        const long x = 100 * cell(rng), y = 100 * cell(rng), w = 100 * span(rng), h = 100 * span(rng);
        // Two right triangles, with the right angle at the lower left or the lower right, and a
        // box. All are counter-clockwise, and no span is 0, so none can collapse.
        switch (kind(rng)) {
        case 0:
            return pit::Corners({{x, y}, {x + w, y}, {x, y + h}, {x, y}});
        case 1:
            return pit::Corners({{x, y}, {x + w, y}, {x + w, y + h}, {x, y}});
        default:
            return AreaBox(x, y, x + w, y + h);
        }
    };
    std::ostringstream text;
    int cases = 0;
    for (int t = 0; t < 60; ++t) {
        const AreaOp op = static_cast<AreaOp>(t % 3);
        std::vector<AreaInput> a, b;
        for (int i = 0; i < 2 + t % 4; ++i)
            a.push_back({shape(), 1});
        for (int i = 0; i < 1 + t % 3; ++i)
            b.push_back({shape(), 1});
        // Emptied after the shapes are drawn, not skipped before, so the random sequence does not
        // depend on the operation.
        if (op == kAreaUnion)
            b.clear();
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
    // Every shape here is a valid polygon, so no case may be skipped and all 60 must be compared.
    AreaCheckWithShapely(text.str(), cases, cases);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Pieces of the sweep and the chain writer.

// A straight piece from a to b of a geometry counted in the given input.
SAS_Seg AreaPiece(SYS_Point a, SYS_Point b, int delta0, int delta1)
{
    // Builds by hand a piece such as the sweep holds, running left to right. The caller must give
    // a.x < b.x: an upright piece would divide by zero in the slope.
    SAS_Seg s;
    s.kind = GeomSeg::KindStraight;
    s.dir = 1;
    s.start = a;
    s.end = b;
    // A straight piece is kept as y = d0 x + d1. From 0,0 to 100,50 this gives a slope of 0.5 and
    // an intercept of 0.
    s.d0 = double(b.y - a.y) / double(b.x - a.x);
    s.d1 = b.y - s.d0 * b.x;
    // The lower bound of the height range is set 4 units below the lower end, while the upper
    // bound is exact.
    s.yLow = std::min(a.y, b.y) - 4;
    s.yHigh = std::max(a.y, b.y);
    // The change of each input's count on passing upward through the piece: +1 enters area, -1
    // leaves it.
    s.delta0 = delta0;
    s.delta1 = delta1;
    return s;
}

// Two pieces on the same line give no crossing by geometry, so only the table can order them. The
// test places such a pair in the sweep and looks at whether TestPair queues an exchange.
TEST(AreaEngine, CoincidentPiecesExchangeByTheTieTable)
{
    AreaTieScope tie(areaTieTable);
    // The engine is one shared object reached through UPD_Data, not a local one, so whatever a
    // test leaves in it is seen by the next user. That is why each round begins and ends with
    // Init.
    AreaSweep* e = static_cast<AreaSweep*>(UPD_Data::Get());
    ASSERT_NE(e, nullptr);
    struct Row {
        const char* name;
        int lowD0, lowD1, highD0, highD1;
        int exchanged;
    };
    // The bracketed numbers are the kinds of the lower and the upper piece: 1 is input 0 rising, 2
    // input 0 falling, 4 input 1 falling. Each pair is exchanged in one order and left alone in
    // the other, so an exchange cannot undo itself. With rising below falling the count goes 1, 2,
    // 1 across a shared edge and never drops to 0, so the two areas merge there.
    const Row rows[] = {
        {"[4][1]: input 1 falling under input 0 rising", 0, -1, 1, 0, 1},
        {"[1][4]: input 0 rising under input 1 falling", 1, 0, 0, -1, 0},
        {"[2][1]: same input, falling under rising", -1, 0, 1, 0, 1},
        {"[1][2]: same input, rising under falling", 1, 0, -1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        e->Init(nullptr);
        e->cur = SYS_Point(0, 0);
        SAS_Seg lo = AreaPiece(SYS_Point(0, 0), SYS_Point(100, 50), r.lowD0, r.lowD1);
        SAS_Seg hi = AreaPiece(SYS_Point(0, 0), SYS_Point(100, 50), r.highD0, r.highD1);
        // The list holds the addresses of these two locals, so the engine must be reset before
        // they go out of scope at the end of the round.
        e->active.push_back(&lo);
        e->active.push_back(&hi);
        // The places in the list are numbered by hand, from the bottom up, because the pieces were
        // pushed in directly.
        lo.ord = 1;
        hi.ord = 2;
        e->TestPair(1);
        // A crossing at the head of the queue is the sign that an exchange was ordered; no
        // crossing means the pair stays as it lies.
        AreaCross* c = e->HeadCross();
        EXPECT_EQ(c != nullptr, r.exchanged != 0);
        if (c) {
            EXPECT_EQ(c->low, &lo);
            EXPECT_EQ(c->high, &hi);
            // The exchange is due at the current point, where the pieces start, not somewhere
            // along their shared length.
            EXPECT_EQ(c->x, 0);
        }
        e->Init(nullptr);
    }
    // A crossing already passed is performed at the current point; with the
    // crossing tests off nothing is recorded.
    for (int test = 1; test >= 0; --test) {
        e->Init(nullptr);
        e->testCrossings = test;
        // The lines y = x and y = 5 meet at 5,5, which is left of the current x of 10. There the
        // piece listed as lower is already at 10, above the other at 5, so the order is wrong now
        // and must be put right at once.
        e->cur = SYS_Point(10, 3);
        SAS_Seg lo = AreaPiece(SYS_Point(0, 0), SYS_Point(100, 100), 1, 0);
        SAS_Seg hi = AreaPiece(SYS_Point(0, 5), SYS_Point(100, 5), -1, 0);
        // Both pieces are cut to begin at the current point while their line equations stay as
        // they were, so their true meeting lies before their start.
        lo.start = hi.start = e->cur;
        e->active.push_back(&lo);
        e->active.push_back(&hi);
        lo.ord = 1;
        hi.ord = 2;
        e->TestPair(1);
        AreaCross* c = e->HeadCross();
        ASSERT_EQ(c != nullptr, test != 0);
        if (c) {
            // The recorded place is the current point 10,3 and not the computed 5,5: an event put
            // behind the sweep would come too late.
            EXPECT_EQ(c->x, 10);
            EXPECT_EQ(c->y, 3);
        }
        e->Init(nullptr);
    }
}

// WriteSegment is called twice by hand, once to open a chain at the left end and once to close it
// at the right. The chain's first point then shows whether the piece was written as an arc. The
// height is 40 in every row, so only the width decides.
TEST(AreaEngine, ArcPiecesNarrowerThanFourUnitsAreWrittenStraight)
{
    AreaSweep* e = static_cast<AreaSweep*>(UPD_Data::Get());
    ASSERT_NE(e, nullptr);
    struct Row {
        const char* name;
        long width;
        int change;
        int arc;    // the chain keeps an arc
        long radius;  // as written into the chain
    };
    const Row rows[] = {
        {"3 units, rising", 3, 1, 0, 0},
        {"4 units, rising", 4, 1, 1, 1000},
        {"4 units, falling: prepended with the radius negated", 4, -1, 1, -1000},
        {"3 units, falling", 3, -1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        e->Init(nullptr);
        AreaData d;
        // The chain writer reaches the sweep through this member, which is set here because no run
        // is started that would do it.
        d.engine = e;
        SAS_Seg s = AreaPiece(SYS_Point(0, 0), SYS_Point(r.width, 40), r.change, 0);
        s.kind = GeomSeg::KindArc;
        // For an arc the three numbers are the centre's x and y and the radius. The fractions show
        // that they are cut toward zero: 1000.7 becomes 1000, where rounding gives 1001, and -5.2
        // becomes -5, where rounding down gives -6.
        s.d0 = 1000.7;
        s.d1 = -5.2;
        s.d2 = 1000.9;
        e->active.push_back(&s);
        s.ord = 1;
        d.WriteSegment(&s, 0, SYS_Point(0, 0));
        // Kept before the second call, since closing the piece clears s.branch and the chain could
        // not be reached through it any more.
        AreaTreeNode* n = s.branch;
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->orient, r.change);
        d.WriteSegment(&s, 1, SYS_Point(r.width, 40));
        EXPECT_EQ(s.branch, nullptr);
        ASSERT_NE(n->first->next, nullptr);
        const ChainPoint* from = n->first;  // the chain reads right to left when falling
        // An arc hangs on the point it starts from in reading order. A falling piece is read from
        // right to left, so it runs the other way round its centre and its radius changes sign.
        EXPECT_EQ(from->arc != nullptr, r.arc != 0);
        if (from->arc) {
            EXPECT_EQ(from->arc->x, 1000);
            EXPECT_EQ(from->arc->y, -5);
            EXPECT_EQ(from->arc->radius, r.radius);
        }
        e->Init(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Whole runs.

TEST(AreaEngine, NestedIslandsGiveOutlinesWithTheirVoidsAsShapelyNestsThem)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    // Squares nested five deep, alternately area and hole, beside two
    // touching rings.
    std::vector<AreaInput> in;
    // The boxes are 0 to 1000, 100 to 900, 200 to 800, 300 to 700 and 400 to 600, with the odd
    // ones as holes. The count alternates between 1 and 0, giving three outlines and two voids
    // with an area of 1000000 - 640000 + 360000 - 160000 + 40000 = 600000.
    for (int k = 0; k < 5; ++k)
        in.push_back({AreaBox(100 * k, 100 * k, 1000 - 100 * k, 1000 - 100 * k), k % 2 ? -1 : 1});
    in.push_back({AreaBox(2000, 0, 3000, 1000), 1});
    in.push_back({AreaBox(2200, 200, 2800, 800), -1});
    // Meets the ring before it along part of the edge x = 3000. Under this tie table they merge,
    // so the ring and this box are one outline with one void: 640000 + 300000 = 940000.
    in.push_back({AreaBox(3000, 200, 3500, 800), 1});
    const AreaResult r = AreaRun(kAreaUnion, in, {});
    std::ostringstream text;
    for (size_t i = 0; i < r.rings.size(); ++i)
        text << AreaRingText(r.clockwise[i] ? "H" : "O", r.rings[i]);
    const std::string out = oracle::RunPython(R"PY(
import sys
from shapely.geometry import Polygon
outs = []
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    v = [float(a) for a in l.split()[1:]]
    ring = Polygon(list(zip(v[0::2], v[1::2])))
    if l[0] == 'O':
        outs.append([ring, []])
    else:
        outs[-1][1].append(ring)
# every void inside its outline, no outline inside another's filled part
ok = all(o.contains(h) for o, hs in outs for h in hs)
filled = [Polygon(o.exterior.coords, [h.exterior.coords for h in hs]) for o, hs in outs]
ok = ok and all(a.is_valid for a in filled)
ok = ok and all(filled[i].intersection(filled[j]).area == 0 for i in range(len(filled)) for j in range(i + 1, len(filled)))
print(len(outs), sum(len(hs) for o, hs in outs), 'ok' if ok else 'bad', sum(p.area for p in filled))
)PY",
                                              text.str());
    // The text is compared exactly, which works because all corners are whole numbers and no edge
    // is slanted. Four outlines and three voids, 600000 + 940000 = 1540000.
    EXPECT_EQ(out, "4 3 ok 1540000.0\n") << AreaDescribe(r);
}

// Input 0 counted 1 outside all geometry, its members removing area (a
// negative layer's drawn data): the region reaches to infinity. It is
// listed as its holes first, clockwise, then the islands inside them as
// outlines, each followed by its voids; within a frame holding everything it
// agrees with shapely's frame less the inputs.
TEST(AreaEngine, RegionsReachingOutwardListTheirHolesFirst)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    // The arc starts at 0,0 about 500,0 and ends at 1000,0; the straight way back along the
    // diameter closes the ring.
    const std::vector<Pt> half = {pit::A(0, 0, 500, 0, 500), pit::P(1000, 0), pit::P(0, 0)};
    struct Case {
        const char* name;
        AreaOp op;
        std::vector<AreaInput> a, b;  // a's sides: -1 removes area from the outside's 1
        // Holes are the clockwise rings listed before any outline and voids those listed after
        // one; the split rests on listing order alone.
        size_t holes, outlines, voids;
    } cases[] = {
        {"one square", kAreaUnion, {{AreaBox(0, 0, 1000, 1000), -1}}, {}, 1, 0, 0},
        {"overlapping squares", kAreaUnion, {{AreaBox(0, 0, 1000, 1000), -1}, {AreaBox(500, 500, 1500, 1500), -1}},
         {}, 1, 0, 0},
        {"squares apart", kAreaUnion, {{AreaBox(0, 0, 1000, 1000), -1}, {AreaBox(3000, 0, 4000, 1000), -1}}, {}, 2,
         0, 0},
        {"squares touching at a corner", kAreaUnion,
         {{AreaBox(0, 0, 1000, 1000), -1}, {AreaBox(1000, 1000, 2000, 2000), -1}}, {}, 2, 0, 0},
        {"a ring: its void an island", kAreaUnion,
         {{AreaBox(0, 0, 3000, 3000), -1}, {AreaBox(1000, 1000, 2000, 2000), 1}}, {}, 1, 1, 0},
        {"a ring with an island in its void", kAreaUnion,
         {{AreaBox(0, 0, 5000, 5000), -1}, {AreaBox(1000, 1000, 4000, 4000), 1}, {AreaBox(2000, 2000, 3000, 3000), -1}},
         {}, 1, 1, 1},
        {"islands in two holes", kAreaUnion,
         {{AreaBox(0, 0, 3000, 3000), -1}, {AreaBox(1000, 1000, 2000, 2000), 1}, {AreaBox(5000, 0, 8000, 3000), -1},
          {AreaBox(6000, 1000, 7000, 2000), 1}},
         {}, 2, 2, 0},
        {"a half disc", kAreaUnion, {{half, -1}}, {}, 1, 0, 0},
        {"less input 1", kAreaSubtract, {{AreaBox(0, 0, 1000, 1000), -1}}, {{AreaBox(3000, 0, 4000, 1000), 1}}, 2, 0,
         0},
        // bounded again: input 1 is counted 0 outside
        {"meeting input 1", kAreaCross, {{AreaBox(0, 0, 1000, 1000), -1}}, {{AreaBox(-500, -500, 500, 500), 1}}, 0, 1,
         0},
    };
    std::ostringstream text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument sets input 0's count to 1 outside everything, so a polygon with side
        // -1 brings it to 0 inside, and one with side 1 lying within that brings it back to 1.
        const AreaResult r = AreaRun(c.op, c.a, c.b, 0, 0, 1);
        size_t holes = 0, outlines = 0, voids = 0;
        for (size_t i = 0; i < r.rings.size(); ++i) {
            EXPECT_EQ(r.clockwise[i], r.orders[i] < 0 ? 1 : 0) << i;
            // Both a hole of the outside and a void are clockwise, so what tells them apart is
            // whether an outline has been seen yet. A hole listed late would be counted as a void
            // and fail the counts.
            if (r.orders[i] > 0)
                ++outlines;
            else if (outlines)
                ++voids;
            else
                ++holes;
        }
        EXPECT_EQ(holes, c.holes) << AreaDescribe(r);
        EXPECT_EQ(outlines, c.outlines) << AreaDescribe(r);
        EXPECT_EQ(voids, c.voids) << AreaDescribe(r);
        text << "C " << int(c.op) << "\n";
        // Written in input order, since the script adds and removes the rings one after another:
        // for the ring with an island, the middle box must be given back before the innermost one
        // is taken away.
        for (const AreaInput& in : c.a)
            text << AreaRingText(in.side > 0 ? "P" : "N", in.pts);
        for (const AreaInput& in : c.b)
            text << AreaRingText("B", in.pts);
        size_t k = 0;
        // The leading clockwise rings are tagged "U" and taken from the frame; when there are none
        // the script treats the region as bounded and starts from nothing.
        for (; k < r.rings.size() && r.orders[k] < 0; ++k)
            text << AreaRingText("U", r.rings[k]);
        for (; k < r.rings.size(); ++k)
            text << AreaRingText(r.orders[k] > 0 ? "O" : "H", r.rings[k]);
    }
    // Flushes the last case, which the script judges only on meeting another "C".
    text << "C -1\n";
    // Input 0 counts 1 outside, -1 inside an N ring, +1 inside a P ring; the
    // region holds count 1 (and, by the operation, input 1's rule).
    const std::string out = oracle::RunPython(R"PY(
import sys
from shapely.geometry import Polygon, box
from shapely.ops import unary_union
frame = box(-20000, -20000, 30000, 30000)
def ring(l):
    v = [float(a) for a in l.split()[1:]]
    return list(zip(v[0::2], v[1::2]))
def finish(c):
    op, ins, B, U, outs = c
    region = frame
    for sign, r in ins:
        region = region.union(Polygon(r)) if sign > 0 else region.difference(Polygon(r))
    ub = unary_union([Polygon(r) for r in B]) if B else Polygon()
    want = region if op == 0 else (region.intersection(ub) if op == 1 else region.difference(ub))
    got = frame.difference(unary_union([Polygon(r) for r in U]))
    if not U:
        got = Polygon()
    got = unary_union([got] + [Polygon(o, hs) for o, hs in outs])
    per = want.length + got.length
    print('%.3f %.3f' % (got.symmetric_difference(want).area, per * 4))
case = None
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    k = l[0]
    if k == 'C':
        if case:
            finish(case)
        case = [int(l.split()[1]), [], [], [], []]
    elif k in 'PN':
        case[1].append((1 if k == 'P' else -1, ring(l)))
    elif k == 'B':
        case[2].append(ring(l))
    elif k == 'U':
        case[3].append(ring(l))
    elif k == 'O':
        case[4].append((ring(l), []))
    else:
        case[4][-1][1].append(ring(l))
)PY",
                                              text.str());
    std::istringstream in(out);
    double diff = 0, limit = 0;
    size_t seen = 0;
    while (in >> diff >> limit) {
        SCOPED_TRACE(cases[seen].name);
        EXPECT_LE(diff, limit);
        ++seen;
    }
    // One answer per case; a script that stopped midway would otherwise leave the later cases
    // unchecked without any sign.
    EXPECT_EQ(seen, std::size(cases)) << out;
}

// CreateTree is called without a separate CrossArea or UniteArea, so it does the run itself and
// hands the result over as a group. The first square has two holes and the second has none, which
// covers outlines with and without a child group.
TEST(AreaEngine, TreeGroupHoldsOutlinesWithVoidGroups)
{
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    std::vector<DB_Poly*> made = {pit::Make(AreaBox(0, 0, 100, 100)), pit::Make(AreaBox(20, 20, 40, 40)),
                                  pit::Make(AreaBox(60, 60, 80, 80)), pit::Make(AreaBox(200, 0, 300, 100))};
    const int side[] = {1, -1, -1, 1};
    AreaData d;
    for (size_t i = 0; i < made.size(); ++i)
        d.AddPolygon(made[i], 0, static_cast<short>(side[i]), 0);
    DB_GeomGroup* g = d.CreateTree();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetItmCount(), 2);
    long voids = 0, outlines = 0;
    for (long i = 0; i < g->GetItmCount(); ++i) {
        const DBD_GGroupData& it = g->GetItmDataPtr()[i];
        ASSERT_NE(it.GetGeom(), nullptr);
        ++outlines;
        // An outline without voids has no child group, so a null here is an ordinary result and
        // not an error.
        if (DB_GeomGroup* sub = it.GetChild())
            voids += sub->GetItmCount();
    }
    EXPECT_EQ(outlines, 2);
    EXPECT_EQ(voids, 2);
    // The result's geometry has moved into the group, so the caller frees the group alone and
    // there is no list left to delete.
    EXPECT_EQ(d.resultList, nullptr);
    g->Delete();
    for (DB_Poly* p : made)
        p->Delete();
}

TEST(AreaEngine, GeometriesLoadedAtOnceJoinTheNextRun)
{
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    // Measures the result and then frees it and clears the member, leaving the same AreaData ready
    // for another run.
    const auto total = [](AreaData& d) {
        AreaResult r;
        for (DBD_GeomHdr* h = d.resultList; h; h = SAS_ListNext(h))
            r.rings.push_back(pit::Read(h));
        SAS_DeleteList(d.resultList);
        d.resultList = nullptr;
        return AreaTotal(r);
    };
    std::vector<DB_Poly*> made = {pit::Make(AreaBox(0, 0, 100, 100)), pit::Make(AreaBox(50, 50, 150, 150)),
                                  pit::Make(AreaBox(20, 20, 40, 40)), pit::Make(AreaBox(500, 0, 510, 10)),
                                  DB_Poly::CreateTemp(1, 0)};
    {
        AreaData d;
        // Geometry that cannot bound anything is refused with 0 and must not raise the input
        // count.
        EXPECT_EQ(d.AddGeom(nullptr, 1, 0), 0);
        EXPECT_EQ(d.AddGeom(made[4], 1, 0), 0);  // a single point
        EXPECT_EQ(d.inputCount, 0);
        EXPECT_EQ(d.AddGeom(made[0], 1, 0), 2);  // one run below, one above
        EXPECT_EQ(d.AddGeom(made[1], 1, 0), 2);
        EXPECT_EQ(d.AddGeom(made[2], -1, 0), 2);  // against its order: a hole
        EXPECT_EQ(d.inputCount, 3);
        // The mask covers the side bits of both inputs; exactly one may remain, here the one for a
        // member that removes area from input 0.
        EXPECT_EQ(made[2]->GetData()->GetFlags() & 0x0F600000u, 0x200000u);
        d.UniteArea();
        // The two squares unite to 17500. The 20 by 20 hole lies where only the first square is,
        // so the count falls from 1 to 0 there and 400 is lost; under both squares it would have
        // fallen only to 1 and taken nothing.
        EXPECT_EQ(total(d), 17500.0 - 400.0);
        // The queued events were used up by the run.
        d.AddPolygon(made[3], 0, 1, 0);
        d.UniteArea();
        // Just the small box. Had the earlier events stayed queued, the total would also hold the
        // 17100 of the first run.
        EXPECT_EQ(total(d), 100.0);
        // Clearing drops events queued for a run that never came.
        d.AddGeom(made[0], 1, 0);
        d.Clear();
        d.AddPolygon(made[3], 0, 1, 0);
        d.UniteArea();
        EXPECT_EQ(total(d), 100.0);
    }
    // The side bits of the loaders.
    struct Row {
        short side0, side1;
        uint32_t bits;
    };
    // These rows fix the rule of precedence: any nonzero side0 puts the geometry in input 0 and
    // side1 is then ignored, as in the last row. With side0 at 0 it goes to input 1, where only a
    // positive side1 adds area, so 0,0 counts as removing.
    const Row rows[] = {{1, 0, 0x400000u}, {-1, 0, 0x200000u}, {0, 1, 0x8000000u}, {0, -1, 0x4000000u},
                        {0, 0, 0x4000000u}, {2, -1, 0x400000u}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.side0) + "," + std::to_string(r.side1));
        // All the bits are set beforehand, so the comparison shows that the loader clears the
        // others and does not merely add its own.
        made[3]->GetData()->dataFlags |= 0x0F600000u;
        // The event list belongs to the shared engine; emptying it first lets the count below
        // speak of this call alone.
        UPD_Data::Get()->inList.Clear();
        EXPECT_EQ(AddGeomEvents(nullptr, made[3], r.side0, r.side1), 2);
        EXPECT_EQ(UPD_Data::Get()->inList.used, 2);
        EXPECT_EQ(made[3]->GetData()->GetFlags() & 0x0F600000u, r.bits);
        made[3]->GetData()->dataFlags |= 0x0F600000u;
        SAS_Scan scan(0);
        UPD_Data::Get()->inList.Clear();
        EXPECT_EQ(LoadGeomSides(&scan, made[3], r.side0, r.side1), 2);
        EXPECT_EQ(made[3]->GetData()->GetFlags() & 0x0F600000u, r.bits);
        // The queued events refer to a polygon deleted at the end of the test, so none may stay
        // behind for the next user of the engine.
        UPD_Data::Get()->inList.Clear();
    }
    // This loader refuses a null scan and returns 0, whereas AddGeomEvents above takes null as its
    // first argument and still loads.
    EXPECT_EQ(LoadGeomSides(nullptr, made[3], 1, 0), 0);
    for (DB_Poly* p : made)
        p->Delete();
}

TEST(AreaEngine, APlaneOfTwoHundredThousandPointsSurvivesAUnion)
{
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    // A regular polygon of 200,000 corners and a square over its middle.
    const long n = 200000;
    // The corners lie about 15700 units apart, so after rounding to whole units neighbours stay
    // distinct and the outline keeps its corners.
    const double R = 500000000.0;
    std::vector<Pt> plane;
    for (long i = 0; i < n; ++i) {
        const double a = 2 * M_PI * double(i) / double(n);
        plane.push_back(P(std::lround(R * std::cos(a)), std::lround(R * std::sin(a))));
    }
    plane.push_back(plane.front());
    // Measured on the rounded corners themselves, not taken as pi R squared, so neither the
    // rounding nor the polygon's shortfall from a circle enters the comparison.
    const double want = AreaSigned(plane);
    const AreaResult r = AreaRun(kAreaUnion, {{plane, 1}, {AreaBox(-1000, -1000, 1000, 1000), 1}}, {});
    // The area check could not show whether the square was absorbed: its 4000000 square units are
    // well below the tolerance of about 785000000. A single ring shows it, and the access to the
    // first ring below depends on it.
    ASSERT_EQ(r.rings.size(), 1u);
    // Up to about ten corners may be lost to merging of nearly straight pieces; losing more would
    // mean that the sweep had thinned or cut the outline.
    EXPECT_GE(r.rings[0].size(), size_t(n - 10));
    EXPECT_NEAR(AreaTotal(r), want, want * 1e-9);
}

// Offsets on entry: the union of the inputs grown by d against shapely's
// buffer with round joins.
TEST(AreaEngine, GrowthOnEntryAgreesWithShapelyBuffer)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    AreaTieScope tie(areaTieTable);
    std::mt19937 rng(1110);
    std::ostringstream text;
    // Two growths and one shrink, taken in turn, so each distance meets three different sets.
    const long dists[] = {20000, -20000, 150000};
    int cases = 0;
    for (int t = 0; t < 9; ++t) {
        const long dist = dists[t % 3];
        std::vector<AreaInput> a;
        for (int i = 0; i < 3; ++i)
            a.push_back({AreaRandomPoly(rng, 0, 1500000), 1});
        // Each input is offset on its own and the results are then united, and the script does the
        // same. For shrinking the order matters: boxes from 0 to 100 and 90 to 190 shrunk by 10
        // end at 90 and start at 100, so they part, while shrinking their union would leave one
        // piece.
        const AreaResult r = AreaRun(kAreaUnion, a, {}, dist);
        // The "C" line carries the distance here, not an operation, because this script buffers
        // the inputs itself.
        text << "C " << dist << "\n";
        for (const AreaInput& in : a)
            text << AreaRingText("A", in.pts);
        for (size_t i = 0; i < r.rings.size(); ++i)
            text << AreaRingText(r.clockwise[i] ? "H" : "O", r.rings[i]);
        ++cases;
    }
    text << "C 0\n";
    const std::string out = oracle::RunPython(R"PY(
import sys
from shapely.geometry import Polygon, MultiPolygon
from shapely.ops import unary_union
case = None
def finish(c):
    if c is None:
        return
    d, A, polys = c
    if not all(Polygon(r).is_valid for r in A):
        print('skip 0 0')
        return
    want = unary_union([Polygon(r).buffer(d, 256) for r in A])
    parts = [Polygon(o, hs) for o, hs in polys]
    got = MultiPolygon(parts) if parts else Polygon()
    ok = got.is_valid
    diff = got.symmetric_difference(want).area if ok else abs(got.area - want.area)
    print('%s %.3f %.3f' % ('ok' if ok else 'bad', diff, 4 * (want.length + got.length) + 1e-4 * want.area))
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    v = l.split()
    if v[0] == 'C':
        finish(case)
        case = [float(v[1]), [], []]
        continue
    f = [float(a) for a in v[1:]]
    ring = list(zip(f[0::2], f[1::2]))
    if v[0] == 'A':
        case[1].append(ring)
    elif v[0] == 'O':
        case[2].append((ring, []))
    else:
        case[2][-1][1].append(ring)
)PY",
                                              text.str());
    std::istringstream in(out);
    std::string verdict;
    double diff = 0, limit = 0;
    int seen = 0;
    // The verdict comes first in this script's lines, unlike those of the set operations, so the
    // two readers cannot be exchanged.
    while (in >> verdict >> diff >> limit) {
        SCOPED_TRACE("case " + std::to_string(seen));
        ++seen;
        if (verdict == "skip")
            continue;
        EXPECT_EQ(verdict, "ok");
        EXPECT_LE(diff, limit);
    }
    EXPECT_EQ(seen, cases) << out;
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Self-overlapping outlines, cut down from grown board planes that once lost
// chains or overlapped: each against the area where the winding of the
// swept input (the grown copy, as the engine queued it) is at least 1.

const char* const kAreaWindingOracle = R"PY(
import sys
from shapely.geometry import Polygon, MultiPolygon, LineString
from shapely.ops import unary_union, polygonize
def wn(p, ring):
    x, y = p
    w = 0
    for i in range(len(ring) - 1):
        x0, y0 = ring[i]
        x1, y1 = ring[i + 1]
        c = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)
        if y0 <= y < y1 and c > 0:
            w += 1
        elif y1 <= y < y0 and c < 0:
            w -= 1
    return w
def parts(g):
    gs = [g] if g.geom_type == 'Polygon' else list(g.geoms)
    gs = [p for p in gs if p.area > 0.5]
    return len(gs), sum(1 for p in gs for h in p.interiors if Polygon(h).area > 0.5)
def finish(c):
    if c is None:
        return
    ins, outs = c
    faces = polygonize(unary_union([LineString(r) for r, s in ins]))
    faces = faces.geoms if hasattr(faces, 'geoms') else faces
    keep = [f for f in faces if sum(s * wn(f.representative_point().coords[0], r) for r, s in ins) >= 1]
    want = unary_union(keep)
    got = MultiPolygon([Polygon(o, h) for o, h in outs]) if outs else Polygon()
    ok = got.is_valid and (want.is_empty or parts(want) == parts(got))
    diff = got.symmetric_difference(want).area if got.is_valid else abs(got.area - want.area)
    print('%s %.1f %.1f' % ('ok' if ok else 'bad', diff, 4 * (want.length + got.length)))
case = None
for l in open(sys.argv[1]).read().split('\n'):
    if not l:
        continue
    v = l.split()
    if v[0] == 'C':
        finish(case)
        case = [[], []]
        continue
    f = [float(a) for a in v[1:]]
    if v[0] in 'PN':
        case[0].append((list(zip(f[0::2], f[1::2])), 1 if v[0] == 'P' else -1))
    elif v[0] == 'O':
        case[1].append((list(zip(f[0::2], f[1::2])), []))
    else:
        case[1][-1][1].append(list(zip(f[0::2], f[1::2])))
)PY";

// Each outline overlaps itself, or does so once grown, so Shapely's polygon operations cannot take
// it as it stands. The script cuts the plane along all swept rings and keeps the faces where the
// signed winding is at least 1, which is the count the engine should reach. No tie table is set
// here, so the one in force applies.
TEST(AreaEngine, SelfOverlappingOutlinesKeepEveryChainAndAgreeWithTheirWinding)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python3 with shapely";
    pit::Scope s;
    struct Row {
        const char* name;
        std::vector<Pt> outline;
        long dist;
    };
    const Row rows[] = {
        // Two arcs of one grown corner whose fitted halves meet just beyond
        // the end of one of them.
        {"grown zigzag: a meeting just past an arc's end",
         pit::Corners({{-3506, 979}, {-3472, 1229}, {-3482, 3790}, {-3305, 4013}, {-35, 36230}, {-197, 36485},
                       {-285, 36737}, {-250, 36988}, {-284, 37239}, {-3506, 979}}),
         1500},
        // A crossing rounded onto the end x of a piece that goes on
        // downwards from there.
        {"grown zigzag far out: a crossing on a steep piece's end x",
         pit::Corners({{13478436, -7651570}, {13478800, -7651177}, {13479396, -7648976}, {13479381, -7648697},
                       {13479482, -7648467}, {13479547, -7648222}, {13479724, -7648024}, {13479908, -7647828},
                       {13478436, -7651570}}),
         1500},
        // An arc crossing a line two units right of where both are: the
        // stretch up to the meeting is judged in its middle.
        {"an arc crossing a line just right of the current point",
         {P(14798486, -2844223), A(14798553, -2841699, 14797068, -2841911, 1500), P(14798449, -2841325),
          P(14798452, -2841174), P(14798486, -2844223)},
         0},
        // Two arcs starting near their vertical tangents meet five units
        // below the current point: the exchange happens once, at the point.
        {"arcs meeting below the current point",
         {A(-22754880, 9210843, -22753592, 9210074, 1500), P(-22755092, 9210085),
          A(-22754771, 9210071, -22755043, 9210071, 272), P(-22754991, 9210339),
          A(-22755083, 9210104, -22753686, 9209557, 1500), P(-22755169, 9209783), P(-22754880, 9210843)},
         0},
        // A rounded crossing one unit off a large arc at the sharp tip of a
        // sliver: the nearly flat arc is written straight, so that it cannot
        // cross the piece it meets.
        {"a flat arc at a sliver's tip",
         {P(-5348747, 19998117), A(-5383279, 19997607, -5382746, 19996205, 1500), P(-5383402, 19997554),
          A(-5383651, 19997433, -5383281, 19997508, 377), P(-5382904, 19997508), P(-5396023, 19997417),
          P(-5348747, 19998117)},
         0},
        // Joins of radius 1500 split at their circles' vertical tangents:
        // the two halves of one circle, each fitted through its rounded
        // ends, must keep the vertical tangent at their common point
        // (shrunk from the 10^6-vertex benchmark's plane ring).
        {"grown spike: arc halves at a vertical tangent",
         pit::Corners({{-24532550, 4298055}, {-24533421, 4295931}, {-24533354, 4295658}, {-24533390, 4295409},
                       {-24532550, 4298055}}),
         1500},
        {"grown wiggle: arc halves at a vertical tangent",
         pit::Corners({{-22565402, 9563736}, {-22565390, 9563444}, {-22565464, 9563198}, {-22565438, 9562898},
                       {-22565536, 9562665}, {-22565575, 9562400}, {-22571174, 9553429}, {-22588034, 9521116},
                       {-22565402, 9563736}}),
         1500},
        {"grown wiggle far left: arc halves at a vertical tangent",
         pit::Corners({{-24903915, -1955440}, {-24894081, -2053214}, {-24894125, -2053472}, {-24894079, -2053720},
                       {-24894155, -2053980}, {-24766755, -3043723}, {-24766825, -3043988}, {-24903915, -1955440}}),
         1500},
        // Two steep arcs leaving a notch between two joins, each fitted
        // through its rounded ends, meet a few units off the notch just
        // right of it: their start, not a crossing.
        {"grown notch between joins: steep arcs meeting beside their start",
         pit::Corners({{-3131661, 714316}, {-3132111, 715490}, {-3147310, 752721}, {-3147255, 753015},
                       {-3147330, 753256}, {-3147262, 753555}, {-3149733, 759333}, {-3131661, 714316}}),
         1500},
    };
    std::ostringstream text;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DB_Poly* g = pit::Make(r.outline);
        g->SetFilledFlag(1);
        AreaData d;
        d.SetInput(1, 1, 1);
        d.SetInput(0, 0, 1);
        d.AddPolygon(g, r.dist, 1, 0);
        text << "C\n";
        // Written before the run, from the engine's own copies. The oracle therefore judges the
        // sweep on exactly the rings it was given, and a difference cannot come from how the
        // growth was done.
        for (DBD_GeomHdr* h = d.tempList; h; h = SAS_ListNext(h))
            text << AreaRingText((h->GetData()->GetFlags() & 0x400000u) ? "P" : "N", pit::Read(h));
        d.UniteArea();
        // A chain that never closed would leave part of an outline out of the result; the counter
        // reports it even where the lost piece is too small to move the area beyond its limit.
        EXPECT_EQ(d.lostChains, 0);
        for (DBD_GeomHdr* h = d.resultList; h; h = SAS_ListNext(h))
            text << AreaRingText(h->IsClockwise() ? "H" : "O", pit::Read(h));
        SAS_DeleteList(d.resultList);
        d.resultList = nullptr;
        g->Delete();
    }
    text << "C\n";
    const std::string out = oracle::RunPython(kAreaWindingOracle, text.str());
    std::istringstream in(out);
    std::string verdict;
    double diff = 0, limit = 0;
    size_t seen = 0;
    while (in >> verdict >> diff >> limit) {
        // Answers come back in the order of the rows, so the running count names the row that
        // failed.
        SCOPED_TRACE(rows[seen].name);
        ++seen;
        EXPECT_EQ(verdict, "ok");
        EXPECT_LE(diff, limit);
    }
    EXPECT_EQ(seen, std::size(rows)) << out;
}

}  // namespace

namespace {

// Shoelace area of a Clipper loop (positive counter-clockwise) and its length.
double AreaClipperLoopArea(const oracle::Path& p, double* length)
{
    // Clipper's loops do not repeat their first point, hence the index that wraps round, unlike
    // AreaSigned, which needs closed rings. The length is added to what the caller passes in, so
    // it must start at 0 and then sums over several loops.
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const oracle::IntPoint& a = p[i];
        const oracle::IntPoint& b = p[(i + 1) % p.size()];
        s += double(a.X) * double(b.Y) - double(b.X) * double(a.Y);
        *length += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    }
    return s / 2;
}

}  // namespace

// Jagged outlines grown by half a width and united: every chain comes back,
// with Clipper's round offset's outlines, holes and area (within 4 units
// along the outline). The inputs are shrunk from the plane ring of the
// area benchmark, where each lost a chain.
TEST(AreaEngine, GrownJaggedOutlinesMatchClipperOffsets)
{
    KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
    pit::Scope s;
    struct Row {
        const char* name;
        std::vector<SYS_Point> pts;  // closed
    };
    const Row rows[] = {
        // Two steep arcs leave a notch between two joins; fitted through
        // their rounded ends, they meet a few units off the notch just
        // right of it.
        {"notch between joins",
         {{-3131661, 714316}, {-3132111, 715490}, {-3147310, 752721}, {-3147255, 753015}, {-3147330, 753256},
          {-3147262, 753555}, {-3149733, 759333}, {-3131661, 714316}}},
        {"spike",
         {{-24532550, 4298055}, {-24533421, 4295931}, {-24533354, 4295658}, {-24533390, 4295409},
          {-24532550, 4298055}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The point count includes the repeated closing point, as the rows are given closed.
        DB_Poly* g = DB_Poly::Create(static_cast<long>(r.pts.size()), 1, r.pts.data(), 0, 0);
        g->SetFilledFlag(1);
        AreaData d;
        d.SetInput(1, 1, 1);
        d.SetInput(0, 0, 1);
        // The same 1500 is passed to Clipper's offset below; the two must change together.
        d.AddPolygon(g, 1500, 1, 0);
        d.CrossArea();
        EXPECT_EQ(d.lostChains, 0);
        double area = 0;
        long outlines = 0, voids = 0;
        for (DBD_GeomHdr* h = d.resultList; h; h = SAS_ListNext(h)) {
            // The factor of 38100 squared brings PolyArea's value to square coordinate units, the
            // measure in which Clipper's area is summed.
            area += SGU::PolyArea(h) * 38100.0 * 38100.0;
            ++(h->IsClockwise() ? voids : outlines);
        }
        SAS_DeleteList(d.resultList);
        d.resultList = nullptr;
        g->Delete();

        oracle::Path in;
        // The closing point is left off, since Clipper closes a path by itself.
        for (size_t i = 0; i + 1 < r.pts.size(); ++i)
            in.push_back({r.pts[i].x, r.pts[i].y});
        const oracle::Paths want =
            oracle::Offset({in}, 1500.0, oracle::JoinRound, oracle::EndClosedPolygon, 2, 0.25);
        double wantArea = 0, length = 0;
        long wantOutlines = 0, wantHoles = 0;
        for (const oracle::Path& p : want) {
            // Clipper gives outlines a positive area and holes a negative one, so the sign both
            // sorts the loops for the counts and makes the sum a net area.
            const double a = AreaClipperLoopArea(p, &length);
            wantArea += a;
            ++(a > 0 ? wantOutlines : wantHoles);
        }
        EXPECT_EQ(outlines, wantOutlines);
        EXPECT_EQ(voids, wantHoles);
        // The length takes in the hole loops as well as the outlines, so the allowance covers
        // every boundary where rounding can shift the result.
        EXPECT_NEAR(area, wantArea, 4 * length);
    }
}

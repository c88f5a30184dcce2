// Sweep segments and X events: insert events of outlines, chain walking,
// piece numbers and the position tests, as worked tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_scan.h"
#include "sas_seg.h"
#include "sdb_poly.h"

namespace {

// Builds small outlines, arcs and circles with answers worked out by hand and follows them through
// the sweep's first stages. Insert events name where each left-to-right chain begins, as a corner
// offset and a walking direction. A GeomSeg is loaded from such a start and steps right piece by
// piece, and the position tests then place points against its current piece. The helpers flatten
// events and chains into comparable values. Each test opens a pit::Scope before it makes geometry,
// and event arrays filled directly by a test are freed by hand.
struct SegEv {
    int offset;
    int dir;
    bool operator==(const SegEv&) const = default;
};

// Collects the insert events of one geometry as offset and direction pairs. On the way it checks
// that each event is still a plain insert (type 0) with no order number yet, and that the returned
// count agrees with the array. The values are copied out before the array is freed.
std::vector<SegEv> SegEvents(DBD_GeomData* d)
{
    XItemArr arr;
    const int n = SAS_AddInsertEvents(d, arr);
    std::vector<SegEv> v;
    for (int i = 0; i < arr.GetCount(); ++i) {
        EXPECT_EQ(arr.items[i].GetType(), 0);
        EXPECT_EQ(arr.items[i].GetOrd(), 0);
        v.push_back({arr.items[i].GetOffSet(), arr.items[i].GetDir()});
    }
    EXPECT_EQ(n, static_cast<int>(v.size()));
    arr.arr.Free();
    return v;
}

// One walked piece, with its left end first whichever way the outline is stored. In these tests
// kind 1 is a vertical piece, 2 a straight one and 4 an arc.
struct SegPiece {
    long sx, sy, ex, ey;
    int kind;
    bool operator==(const SegPiece&) const = default;
};

// Loads the chain that starts at corner idx and steps right until GetNextRight returns 0. If
// SetItem refuses the start, the result is empty.
std::vector<SegPiece> SegChain(DBD_GeomData* d, int idx, short dir)
{
    GeomSeg s;
    std::vector<SegPiece> v;
    for (int ok = s.SetItem(d, idx, dir); ok; ok = s.GetNextRight(nullptr))
        v.push_back({s.start.x, s.start.y, s.end.x, s.end.y, s.kind});
    return v;
}

TEST(SasSeg, InsertEventsOfOutlines)
{
    pit::Scope scope;
    struct Case {
        std::vector<std::pair<long, long>> pts;
        std::vector<SegEv> events;
    } cases[] = {
        // triangle: forward chain at corner 0, backward chain at the last corner
        {{{0, 0}, {10, 10}, {20, 0}, {0, 0}}, {{0, 1}, {3, -1}}},
        // a local minimum inside the outline gives two chains there; the
        // array's end cuts the rising run back to the first corner
        {{{10, 10}, {0, 0}, {20, 5}, {10, 10}}, {{1, 1}, {1, -1}, {3, -1}}},
        // first two corners coincide: the zero step is passed over
        {{{0, 0}, {0, 0}, {10, 5}, {20, 0}, {0, 0}}, {{1, 1}, {4, -1}}},
        // a zero step inside a chain does not start a new one
        {{{0, 0}, {5, 5}, {5, 5}, {10, 10}}, {{0, 1}}},
        // first edge goes left: the first corner starts nothing
        {{{10, 0}, {0, 0}, {5, 5}}, {{1, 1}, {1, -1}}},
        // a single point
        {{{3, 4}}, {{0, 1}}},
        // vertical edges: upward is a right step
        {{{5, 8}, {5, 0}, {9, 0}}, {{1, 1}, {1, -1}}},
    };
    for (const Case& c : cases) {
        DB_Poly* g = pit::Make(pit::Corners(c.pts));
        // creation spreads coincident corners apart; put them back as given
        for (size_t i = 0; i < c.pts.size(); ++i) {
            // The zero-length steps in the table are the point of those cases, so the stored
            // corners are overwritten before the events are taken.
            g->GetPoint(static_cast<long>(i))->x = static_cast<int32_t>(c.pts[i].first);
            g->GetPoint(static_cast<long>(i))->y = static_cast<int32_t>(c.pts[i].second);
        }
        EXPECT_EQ(SegEvents(g->GetData()), c.events) << c.pts.size();
    }
}

TEST(SasSeg, TrianglePieces)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 10}, {20, 0}, {0, 0}}));
    // The forward walk stops at corner 2, because the closing edge from (20,0) to (0,0) runs left.
    // That edge belongs to the chain started at corner 3 with direction -1.
    EXPECT_EQ(SegChain(g->GetData(), 0, 1),
              (std::vector<SegPiece>{{0, 0, 10, 10, 2}, {10, 10, 20, 0, 2}}));
    EXPECT_EQ(SegChain(g->GetData(), 3, -1), (std::vector<SegPiece>{{0, 0, 20, 0, 2}}));

    GeomSeg s;
    ASSERT_EQ(s.SetItem(g->GetData(), 0, 1), 1);
    // For a straight piece d0 is the slope and d1 the y at x 0. The first edge is y = x; the
    // second, checked below, is y = 20 - x.
    EXPECT_EQ(s.d0, 1.0);
    EXPECT_EQ(s.d1, 0.0);
    EXPECT_EQ(s.d2, 1066800000.0);
    // The low bound lies 4 under the lowest y of the piece, while the high bound is the exact top.
    EXPECT_EQ(s.yLow, -4);
    EXPECT_EQ(s.yHigh, 10);
    // After loading, cur stands on the right end of the piece, not on the corner the chain began
    // with.
    EXPECT_EQ(s.GetIndex(s.cur), 1);
    ASSERT_EQ(s.GetNextRight(nullptr), 1);
    EXPECT_EQ(s.d0, -1.0);
    EXPECT_EQ(s.d1, 20.0);
    // Running off the chain reports 0 and leaves the direction as it was.
    EXPECT_EQ(s.GetNextRight(nullptr), 0);
    EXPECT_EQ(s.dir, 1);
    // an event made from the walked segment names the piece's start corner
    SAS_Seg t;
    t.SetItem(g->GetData(), 0, 1);
    XItem xi;
    xi.Set(t, 0);
    EXPECT_EQ(xi.GetOffSet(), 0);
    EXPECT_EQ(xi.GetDir(), 1);
    // As a delete (type 1) the event names the right end of the piece instead, here corner 1.
    xi.Set(t, 1);
    EXPECT_EQ(xi.GetOffSet(), 1);
    EXPECT_EQ(xi.GetType(), 1);
    // the event point and the walk from the event
    XItemArr arr;
    SAS_AddInsertEvents(g->GetData(), arr);
    EXPECT_EQ(arr.items[1].GetX(), 0);
    EXPECT_EQ(arr.items[1].GetY(), 0);
    GeomSeg u;
    // The event carries both corner 3 and direction -1, so the walk needs no other start data and
    // reaches (20,0) backward.
    ASSERT_EQ(u.SetItem(&arr.items[1], nullptr), 1);
    EXPECT_EQ(u.end.x, 20);
    EXPECT_EQ(u.dir, -1);
    arr.arr.Free();
}

TEST(SasSeg, VerticalPieceAndEndMarker)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make(pit::Corners({{5, 0}, {5, 8}, {9, 8}}));
    GeomSeg s;
    ASSERT_EQ(s.SetItem(g->GetData(), 0, 1), 1);
    EXPECT_EQ(s.kind, 1);
    // A vertical piece has no slope, so d2 holds its x.
    EXPECT_EQ(s.d2, 5.0);
    EXPECT_EQ(s.yLow, -4);
    EXPECT_EQ(s.yHigh, 8);
    long y = 99;
    // At the piece's own x the answer is its lower end, y 0; at any other x, such as 6, the call
    // returns 0.
    EXPECT_EQ(s.Y_Value(5, &y), 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(s.Y_Value(6, &y), 0);

    DB_Poly* one = pit::Make(pit::Corners({{7, 3}}));
    GeomSeg m;
    ASSERT_EQ(m.SetItem(one->GetData(), -1, 1), 1);
    EXPECT_EQ(m.kind, 2);
    EXPECT_EQ(m.start.x, 7);
    EXPECT_EQ(m.end.x, 8);
    EXPECT_EQ(m.end.y, 3);
    EXPECT_EQ(m.yLow, -1);
    EXPECT_EQ(m.yHigh, 3);
    EXPECT_EQ(m.SetItem(one->GetData(), 5, 1), 0);
}

TEST(SasSeg, ArcPieces)
{
    pit::Scope scope;
    // a flat arc (chord 30, sagitta 4) becomes a straight piece
    DB_Poly* flat = pit::Make({pit::A(0, 0, 15, 26, 30), pit::P(30, 0)});
    GeomSeg s;
    ASSERT_EQ(s.SetItem(flat->GetData(), 0, 1), 1);
    EXPECT_EQ(s.kind, 2);
    // The straight replacement follows the chord at y 0, yet its low bound still reaches the arc's
    // bottom at 26 - 30 = -4.
    EXPECT_EQ(s.yLow, -4);
    // a lower half circle: y at the centre's x is c.y - r
    DB_Poly* low = pit::Make({pit::A(0, 100, 100, 100, 100), pit::P(200, 100)});
    ASSERT_EQ(s.SetItem(low->GetData(), 0, 1), 1);
    EXPECT_EQ(s.kind, 4);
    EXPECT_EQ(s.d2, 100.0);
    EXPECT_EQ(s.yLow, -4);
    EXPECT_EQ(s.yHigh, 100);
    long y = 0;
    EXPECT_EQ(s.Y_Value(100, &y), 1);
    EXPECT_EQ(y, 0);
    // 60 left of the centre the half circle lies sqrt(100*100 - 60*60) = 80 below it, so y is 100
    // - 80 = 20.
    EXPECT_EQ(s.Y_Value(40, &y), 1);
    EXPECT_EQ(y, 20);
    // The order is 1 above the piece and -1 below it. One unit off the arc still counts as on it
    // and gives 0.
    EXPECT_EQ(PntSegOrder(SYS_Point(100, 50), s), 1);
    EXPECT_EQ(PntSegOrder(SYS_Point(100, -50), s), -1);
    EXPECT_EQ(PntSegOrder(SYS_Point(100, 1), s), 0);
    // the same arc walked backward is an upper part (negated radius)
    DB_Poly* up = pit::Make({pit::A(200, 100, 100, 100, 100), pit::P(0, 100)});
    ASSERT_EQ(s.SetItem(up->GetData(), 1, -1), 1);
    EXPECT_EQ(s.kind, 4);
    EXPECT_EQ(s.d2, -100.0);
    EXPECT_EQ(s.start.x, 0);
    EXPECT_EQ(s.end.x, 200);
    // The sign of the radius picks the branch: y is 100 - (-100) = 200 at the top.
    EXPECT_EQ(s.Y_Value(100, &y), 1);
    EXPECT_EQ(y, 200);
    // a centre slightly off the bisector is moved onto it
    DB_Poly* off = pit::Make({pit::A(0, 100, 103, 100, 103), pit::P(200, 100)});
    // The chord runs from x 0 to 200, so the centre moves from x 103 to 100, and the radius
    // becomes the distance to the ends, 100 instead of 103.
    ASSERT_EQ(s.SetItem(off->GetData(), 0, 1), 1);
    EXPECT_EQ(s.d0, 100.0);
    EXPECT_EQ(s.d1, 100.0);
    EXPECT_EQ(s.d2, 100.0);
}

TEST(SasSeg, CircleHalves)
{
    pit::Scope scope;
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(50, 50), 10, 0);
    XItemArr arr;
    // A circle has no corners, so it is split into a lower and an upper half, both starting at its
    // leftmost x, 50 - 10 = 40. The offset tells the halves apart.
    ASSERT_EQ(SAS_AddInsertEvents(c->GetData(), arr), 2);
    EXPECT_EQ(arr.items[0].GetX(), 40);
    EXPECT_EQ(arr.items[1].GetOffSet(), 1);
    GeomSeg s;
    ASSERT_EQ(s.SetItem(&arr.items[0], nullptr), 1);
    EXPECT_EQ(s.isPoly, 0);
    // Unlike the polygon pieces above, a circle half gets no extra 4 below: the bound is exactly
    // 50 - 10.
    EXPECT_EQ(s.yLow, 40);
    EXPECT_EQ(s.yHigh, 50);
    // Each half is a complete chain, so there is no next piece.
    EXPECT_EQ(s.GetNextRight(nullptr), 0);
    ASSERT_EQ(s.SetItem(&arr.items[1], nullptr), 1);
    EXPECT_EQ(s.d2, -10.0);
    EXPECT_EQ(s.yHigh, 60);
    XItem del = arr.items[0];
    // The event's position follows from its type: the same half, read as a delete, lies at the
    // right end, 50 + 10.
    del.SetType(1);
    EXPECT_EQ(del.GetX(), 60);
    arr.arr.Free();
}

TEST(SasSeg, PointOnPiece)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {100, 0}}));
    GeomSeg s;
    ASSERT_EQ(s.SetItem(g->GetData(), 0, 1), 1);
    // Results are 0 off the piece, 1 at its start, 2 along it and 3 at its end. Ends catch points
    // up to 2 units away in x and y, and the low bound lets (50,-4) through but not (50,-5).
    struct {
        long x, y;
        int want;
    } cases[] = {
        {-2, 2, 1}, {-3, 0, 0}, {50, 0, 2}, {102, -2, 3}, {50, 3, 0}, {50, -4, 2}, {50, -5, 0},
    };
    for (const auto& c : cases) {
        SYS_Point p(c.x, c.y);
        EXPECT_EQ(s.PntOnSeg(&p), c.want) << c.x << "," << c.y;
    }
    // a point 3 above the start is on the piece when the box reaches it
    DB_Poly* steep = pit::Make(pit::Corners({{0, 0}, {10, 100}}));
    ASSERT_EQ(s.SetItem(steep->GetData(), 0, 1), 1);
    SYS_Point p(2, 3);
    // At x 2 the line is already at y 20, but it crosses y 3 at x 0.3, so the point is less than 2
    // units from it sideways. It is too high for the start, hence 2.
    EXPECT_EQ(s.PntOnSeg(&p), 2);
}

TEST(SasSeg, GoToXAndEndOrder)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 5}, {20, 0}, {30, 10}, {40, 0}}));
    GeomSeg s;
    ASSERT_EQ(s.SetItem(g->GetData(), 0, 1), 1);
    ASSERT_EQ(s.GoToX(25), 1);
    EXPECT_EQ(s.start.x, 20);
    EXPECT_EQ(s.end.x, 30);
    // GoToX also walks back. At a shared corner it settles on the piece that starts there, not the
    // one that ends there.
    ASSERT_EQ(s.GoToX(10), 1);
    EXPECT_EQ(s.start.x, 10);
    ASSERT_EQ(s.GoToX(5), 1);
    EXPECT_EQ(s.start.x, 0);
    // No piece starts at the last corner, so the piece ending there is kept and the call still
    // succeeds.
    EXPECT_EQ(s.GoToX(40), 1);
    EXPECT_EQ(s.end.x, 40);
    EXPECT_EQ(PntChainOrder(SYS_Point(15, 10), s), -1);  // left of the piece
    // PntChainOrder moves the segment to the right but not back, so the walk is rewound before the
    // same point is asked again.
    ASSERT_EQ(s.GoToX(5), 1);
    EXPECT_EQ(PntChainOrder(SYS_Point(15, 10), s), 1);  // walks on to the piece below
    EXPECT_EQ(s.start.x, 10);
    EXPECT_EQ(PntChainOrder(SYS_Point(20, 0), s), 0);
    // The segment has moved on to (20,0)-(30,10), which is at y 5 above x 25, so the point lies
    // below.
    EXPECT_EQ(PntChainOrder(SYS_Point(25, 0), s), -1);

    GeomSeg a, b;
    a.SetItem(g->GetData(), 0, 1);
    DB_Poly* h = pit::Make(pit::Corners({{0, 9}, {20, 9}}));
    b.SetItem(h->GetData(), 0, 1);
    // 1 means the first segment ends first, at x 10 against 20. Advancing moves that one on, after
    // which both end at x 20 and the order is 3.
    EXPECT_EQ(SegEndOrder(a, b), 1);
    EXPECT_EQ(AdvanceSegPair(a, b), 1);
    EXPECT_EQ(SegEndOrder(a, b), 3);
    // The second chain has no piece beyond x 20, so the pair cannot advance together, although the
    // first chain goes on to x 40.
    EXPECT_EQ(AdvanceSegPair(a, b), 0);
}

TEST(SasSeg, SimpleEventOrder)
{
    pit::Scope scope;
    DB_Poly* g1 = pit::Make(pit::Corners({{0, 0}, {10, 0}}));
    DB_Poly* g2 = pit::Make(pit::Corners({{10, 0}, {20, 0}}));
    XItem ins, del;
    ins.Set(g2);
    del.Set(g1);
    del.SetOffSet(1);
    del.SetType(1);
    // Both events lie at (10,0). The delete sorts first, so an interval ending there is closed
    // before the next one opens.
    EXPECT_EQ(SimXItemOrder(&del, &ins), -1);
    EXPECT_EQ(SimXItemOrder(&ins, &del), 1);
    XItem ins1;
    ins1.Set(g1);
    EXPECT_EQ(SimXItemOrder(&ins1, &ins), -1);
    XItem same = del;
    same.SetType(0);
    // Two events on the same corner of the same geometry compare equal even when their types
    // differ.
    EXPECT_EQ(SimXItemOrder(&same, &del), 0);
    SYS_Point a(1, 2), b(1, 3);
    EXPECT_EQ(PointOrder(&a, &b), -1);
    EXPECT_EQ(PointOrder(&b, &a), 1);
    EXPECT_EQ(PointOrder(&a, &a), 0);
}

}  // namespace

namespace {

TEST(SasSeg, StoresAndEventCursor)
{
    pit::Scope scope;
    BigIndArr b;
    BigInd* i0 = b.Add();
    BigInd* i1 = b.Add();
    ASSERT_NE(i0, nullptr);
    ASSERT_NE(i1, nullptr);
    EXPECT_EQ(b.arr.GetCount(), 2);
    // Deleted entries form a chain through the low 16 bits of their value, with 0xffff as its end.
    // Entry 1, deleted next, links to entry 0, so the entries come back in the order 1, 0 before
    // the array grows to entry 2.
    EXPECT_EQ(b.Del(0), 1);
    EXPECT_EQ(b.items[0].v & 0xffff, 0xffffu);
    b.Del(1);
    EXPECT_EQ(b.items[1].v & 0xffff, 0u);
    EXPECT_EQ(b.Add(), b.items + 1);
    EXPECT_EQ(b.Add(), b.items + 0);
    EXPECT_EQ(b.freeHead, -1);
    EXPECT_EQ(b.Add(), b.items + 2);
    b.arr.Free();

    SAS_IntArr pts;
    SAS_IntPnt* p = pts.NewPnt();
    ASSERT_NE(p, nullptr);
    SYS_Point q(4, 5);
    p->Link(&q);
    EXPECT_EQ(p->GetIntPnt()->y, 5);
    pts.DelPnt(p);
    // Deleting null is ignored and does not disturb the free list, so the next request gets p
    // again.
    pts.DelPnt(nullptr);
    EXPECT_EQ(pts.NewPnt(), p);
    SAS_SegArr segs;
    SAS_Seg* s = segs.NewSeg();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, 0);
    EXPECT_EQ(s->updFlag, 0);

    SAS_Scan scan;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 10}, {20, 0}, {0, 0}}));
    SAS_AddInsertEvents(g->GetData(), scan.events);
    // The events were added straight to the scan's array, which does not set the count the cursor
    // relies on.
    scan.eventCount = 2;
    EventIter it;
    EXPECT_EQ(it.Set(static_cast<SAS_Scan*>(nullptr)), 0);
    ASSERT_EQ(it.Set(&scan), 1);
    EXPECT_EQ(it.GetIdx(), 0);
    // A step past either end returns 0 and leaves the cursor where it was.
    EXPECT_EQ(it.GetPrev(), 0);
    EXPECT_EQ(it.GetNext(), 1);
    EXPECT_EQ(it.GetOffSet(), 3);
    EXPECT_EQ(it.GetNext(), 0);
    EXPECT_EQ(it.GetIdx(), 1);
    EXPECT_EQ(it.GoToIdx(2), 0);
    EXPECT_EQ(it.GoToIdx(0), 1);
    SYS_Point buf;
    // For a polygon the result points at the stored corner itself, not at the caller's buffer.
    EXPECT_EQ(it.GetPoint(&buf), reinterpret_cast<const SYS_Point*>(g->GetPoint(0)));
}

TEST(SasSeg, PlainWalkToleranceTestsAndRanges)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 10}, {20, 0}, {15, 5}}));
    GeomSeg s;
    s.SetItem(g->GetData(), 0, 1);
    ASSERT_EQ(s.GetNRight(nullptr), 1);  // (10,10)-(20,0)
    EXPECT_EQ(s.start.x, 10);
    EXPECT_EQ(s.GetNRight(nullptr), 0);  // the next step goes left
    // tolerance tests on the piece (10,10)-(20,0)
    EXPECT_EQ(s.PntOnSeg(15.0, 5.0, 0.0), 2);
    EXPECT_EQ(s.PntOnSeg(20.0, 0.0, 0.0), 3);
    EXPECT_EQ(s.PntOnSeg(10.0, 10.0, 0.0), 1);
    EXPECT_EQ(s.PntOnSeg(25.0, 0.0, 0.0), 0);
    // The line is at y 5 here. A point 0.5 above it is within the tolerance of 1, while one 3
    // above is about 2.1 away at right angles.
    EXPECT_EQ(s.PntPosition(15.0, 5.5, 1.0), 2);
    EXPECT_EQ(s.PntPosition(15.0, 8.0, 1.0), 0);
    EXPECT_EQ(s.PntOnSeg(20.5, 0.5, 1.0), 3);

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    s.PrintSeg(f);
    // The stream must be repositioned between writing and reading.
    std::rewind(f);
    char text[128] = {};
    const size_t n = std::fread(text, 1, sizeof(text) - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(text, n), "P 10,10\nP 20,0\n");

    DB_Poly* arc = pit::Make({pit::A(0, 100, 100, 100, 100), pit::P(200, 100), pit::P(100, 150)});
    long lo = 0, hi = 0;
    GeomYRange(ODB_PolyGeomIter(&arc->GetNode()), lo, hi);
    // The lowest corner is at y 100; the 0 comes from the arc's bottom, so the range must take in
    // more than corners.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 150);
    GeomSeg fromIter{ODB_PolyGeomIter(&arc->GetNode())};
    EXPECT_EQ(fromIter.kind, 4);
    EXPECT_EQ(fromIter.end.x, 200);
}

}  // namespace

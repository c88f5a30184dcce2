// Event order, piece orders at common points and piece crossings, as the
// worked tables of the engine.
#include <gtest/gtest.h>

#include <vector>

#include "polyiter_fixture.h"
#include "sas_order.h"
#include "sdb_poly.h"

namespace {

// A segment on the first chain piece of a two-point (or longer) outline.
struct OrdSeg {
    DB_Poly* g;
    GeomSeg s;
    OrdSeg(const std::vector<pit::Pt>& pts, int idx = 0, short dir = 1) : g(pit::Make(pts))
    {
        EXPECT_EQ(s.SetItem(g->GetData(), idx, dir), 1);
    }
};

XItem OrdEvent(DB_Poly* g, int offset, int dir)
{
    XItem x;
    x.Set(g);
    x.SetOffSet(offset);
    x.SetDir(dir);
    return x;
}

TEST(SasOrder, EventsAtOnePoint)
{
    pit::Scope scope;
    // triangle: the backward chain (to (20,0)) sorts before the steeper forward one
    DB_Poly* tri = pit::Make(pit::Corners({{0, 0}, {10, 10}, {20, 0}, {0, 0}}));
    XItemArr arr;
    ASSERT_EQ(SAS_AddInsertEvents(tri->GetData(), arr), 2);
    EXPECT_EQ(XItemOrder(&arr.items[1], &arr.items[0]), -1);
    EXPECT_EQ(XItemOrder(&arr.items[0], &arr.items[1]), 1);
    arr.Clear();
    // a circle's two events: direction +1 first
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), 10, 0);
    ASSERT_EQ(SAS_AddInsertEvents(c->GetData(), arr), 2);
    EXPECT_EQ(XItemOrder(&arr.items[0], &arr.items[1]), -1);
    EXPECT_EQ(XItemOrder(&arr.items[1], &arr.items[0]), 1);
    arr.arr.Free();
    // points first: x, then y
    DB_Poly* left = pit::Make(pit::Corners({{-5, 3}, {9, 3}}));
    XItem l = OrdEvent(left, 0, 1), t = OrdEvent(tri, 0, 1);
    EXPECT_EQ(XItemOrder(&l, &t), -1);
    // coinciding first pieces: the area classes decide under the table in
    // force (the stem table from load, the area table when selected)
    EXPECT_EQ(curTieTable, stemTieTable);
    curTieTable = areaTieTable;
    DB_Poly* g3 = pit::Make(pit::Corners({{0, 0}, {10, 5}}));
    DB_Poly* g0 = pit::Make(pit::Corners({{0, 0}, {10, 5}}));
    g3->GetData()->dataFlags |= 0x8000000u;  // class 3 walked forward
    XItem e3 = OrdEvent(g3, 0, 1), e0 = OrdEvent(g0, 0, 1);
    EXPECT_EQ(SAS_AreaClass(g3->GetData()->GetFlags(), 1), 3);
    EXPECT_EQ(XItemOrder(&e3, &e0), -1);
    EXPECT_EQ(XItemOrder(&e0, &e3), 1);
    curTieTable = stemTieTable;
    EXPECT_EQ(XItemOrder(&e3, &e0), 1);
}

TEST(SasOrder, AreaClasses)
{
    struct {
        uint32_t flags;
        int fwd, back;
    } cases[] = {
        {0x8000000, 3, 4}, {0x4000000, 4, 3}, {0xC000000, 3, 4}, {0x200000, 2, 1},
        {0x400000, 1, 2},  {0x600000, 0, 0},  {0x2000000, 0, 0}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SAS_AreaClass(c.flags, 1), c.fwd) << std::hex << c.flags;
        EXPECT_EQ(SAS_AreaClass(c.flags, -1), c.back) << std::hex << c.flags;
    }
    // the area table is antisymmetric
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(areaTieTable[i][j], -areaTieTable[j][i]);
            EXPECT_EQ(stemTieTable[i][j], -stemTieTable[j][i]);
        }
}

TEST(SasOrder, PiecesAtCommonPoint)
{
    pit::Scope scope;
    const SYS_Point o(0, 0);
    // slopes 1.0 and 1.0005 tie by slope; a's end against b's line decides
    OrdSeg a(pit::Corners({{0, 0}, {2000, 2000}})), b(pit::Corners({{0, 0}, {2000, 2001}}));
    EXPECT_EQ(SegOrderAtPoint(a.s, b.s, o), -1);
    EXPECT_EQ(SegOrderAtPoint(b.s, a.s, o), 1);
    // vertical against sloped: the vertical lies above, unless both end together
    OrdSeg v(pit::Corners({{0, 0}, {0, 10}})), k(pit::Corners({{0, 0}, {10, 10}}));
    EXPECT_EQ(SegOrderAtPoint(v.s, k.s, o), 1);
    EXPECT_EQ(SegOrderAtPoint(k.s, v.s, o), -1);
    EXPECT_EQ(SegOrderAtPoint(v.s, v.s, o), 0);
    // clearly different slopes
    OrdSeg flat(pit::Corners({{0, 0}, {10, 0}}));
    EXPECT_EQ(SegOrderAtPoint(k.s, flat.s, o), 1);
    // chains that share a first piece part at their second
    OrdSeg up(pit::Corners({{0, 0}, {10, 0}, {20, 5}})), down(pit::Corners({{0, 0}, {10, 0}, {20, -5}}));
    EXPECT_EQ(SegChainOrder(up.s, down.s), 1);
    EXPECT_EQ(SegChainOrder(down.s, up.s), -1);
    EXPECT_EQ(SegPairOrder(down.s, up.s), -1);
    // a chain starting later above another
    OrdSeg later(pit::Corners({{5, 3}, {20, 3}}));
    EXPECT_EQ(SegChainOrder(flat.s, later.s), -1);
    EXPECT_EQ(SegChainOrder(later.s, flat.s), 1);
}

TEST(SasOrder, PieceOrdersByEnds)
{
    const SYS_Point z(0, 0);
    struct {
        SYS_Point p;
        int want;
    } cases[] = {{{5, 1}, 1}, {{5, 0}, 0}, {{5, -1}, -1}, {{5, 9}, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PntPieceOrder(c.p, SYS_Point(0, 0), SYS_Point(10, 0), z, 0), c.want) << c.p.y;
    // reversed piece: same answers
    EXPECT_EQ(PntPieceOrder(SYS_Point(5, 1), SYS_Point(10, 0), SYS_Point(0, 0), z, 0), 1);
    // inside a lower half circle is above it
    EXPECT_EQ(PntPieceOrder(SYS_Point(100, 90), SYS_Point(0, 100), SYS_Point(200, 100), SYS_Point(100, 100), 100), 1);
    EXPECT_EQ(PntPieceOrder(SYS_Point(100, -20), SYS_Point(0, 100), SYS_Point(200, 100), SYS_Point(100, 100), 100),
              -1);
    // two pieces from one point: the steeper is above
    EXPECT_EQ(PieceOrder(SYS_Point(0, 0), SYS_Point(10, 10), z, 0, SYS_Point(10, 0), SYS_Point(0, 0), z, 0), 1);
    EXPECT_EQ(TangentOrder(SYS_Point(0, 0), SYS_Point(10, 0), z, 0, SYS_Point(0, 0), SYS_Point(10, 10), z, 0, z), -1);
    // a piece starting above another
    EXPECT_EQ(PieceOrder(SYS_Point(0, 0), SYS_Point(10, 0), z, 0, SYS_Point(3, 5), SYS_Point(9, 5), z, 0), -1);
}

TEST(SasOrder, PieceCrossings)
{
    pit::Scope scope;
    SYS_Point pts[2] = {SYS_Point(0, 0), SYS_Point(0, 0)};
    int n = 0;
    OrdSeg a(pit::Corners({{0, 0}, {10, 10}})), b(pit::Corners({{0, 10}, {10, 0}}));
    EXPECT_EQ(PieceCrossing(a.s, b.s, pts, n, 2), 1);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(pts[0].x, 5);
    EXPECT_EQ(pts[0].y, 5);
    // no room: nothing
    EXPECT_EQ(PieceCrossing(a.s, b.s, pts, n, 1), 0);
    // b stays above: no crossing
    n = 0;
    OrdSeg high(pit::Corners({{0, 20}, {10, 12}}));
    EXPECT_EQ(PieceCrossing(a.s, high.s, pts, n, 2), 0);
    EXPECT_EQ(n, 0);
    // collinear straight pieces overlap: R written, count unchanged
    OrdSeg c1(pit::Corners({{0, 0}, {10, 10}})), c2(pit::Corners({{4, 4}, {20, 20}}));
    n = 0;
    EXPECT_EQ(PieceCrossing(c1.s, c2.s, pts, n, 2), 3);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(pts[0].x, 4);
    EXPECT_EQ(pts[0].y, 4);
    // two vertical pieces 10 apart over the same span: 3, nothing written
    OrdSeg v1(pit::Corners({{0, 0}, {0, 10}})), v2(pit::Corners({{10, 0}, {10, 10}}));
    pts[0] = SYS_Point(-7, -7);
    EXPECT_EQ(PieceCrossing(v1.s, v2.s, pts, n, 2), 3);
    EXPECT_EQ(pts[0].x, -7);
    // a sloped piece over a vertical one that ends below it
    OrdSeg slope(pit::Corners({{0, 0}, {10, 10}})), vert(pit::Corners({{5, -10}, {5, 2}}));
    n = 0;
    EXPECT_EQ(PieceCrossing(vert.s, slope.s, pts, n, 2), 0);
    // two arc parts of one circle half: 3 with R
    OrdSeg h1({pit::A(0, 100, 100, 100, 100), pit::P(200, 100)});
    OrdSeg h2({pit::A(0, 100, 100, 100, 100), pit::P(200, 100)});
    n = 0;
    EXPECT_EQ(PieceCrossing(h1.s, h2.s, pts, n, 2), 3);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_EQ(pts[0].y, 100);
    // a lower half circle dipping through a line below it at the left: two
    // crossings, left to right; with room for one only the first
    OrdSeg arc({pit::A(0, 100, 100, 100, 100), pit::P(200, 100)});
    OrdSeg line(pit::Corners({{0, 50}, {200, 50}}));
    n = 0;
    EXPECT_EQ(PieceCrossing(line.s, arc.s, pts, n, 2), 2);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(pts[0].x, 13);
    EXPECT_EQ(pts[0].y, 50);
    EXPECT_EQ(pts[1].x, 187);
    EXPECT_EQ(pts[1].y, 50);
    n = 0;
    EXPECT_EQ(PieceCrossing(line.s, arc.s, pts, n, 1), 1);
    EXPECT_EQ(pts[0].x, 13);
    // a line above the arc's ends crosses nothing
    OrdSeg over(pit::Corners({{0, 150}, {200, 150}}));
    n = 0;
    EXPECT_EQ(PieceCrossing(arc.s, over.s, pts, n, 2), 0);
}

TEST(SasOrder, VerticalRuns)
{
    pit::Scope scope;
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {10, 0}, {10, 20}, {30, 20}}));
    XItem e = OrdEvent(g, 0, 1);
    struct {
        long x, y;
        int want;
    } cases[] = {{10, 5, 1}, {10, 0, 1}, {10, 20, 1}, {10, 25, 0}, {10, -5, 0}, {5, 0, 0}, {30, 20, 0}};
    for (const auto& c : cases) {
        SYS_Point p(c.x, c.y);
        EXPECT_EQ(PntOnVerticalRun(&e, &p), c.want) << c.x << "," << c.y;
    }
    EXPECT_EQ(PntOnVerticalRun(nullptr, nullptr), 0);
}

}  // namespace

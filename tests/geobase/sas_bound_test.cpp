// Region boundaries: pieces, the recycling store, chains from geometries
// and boxes, joining, moving, measuring and printing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_bound.h"
#include "sdb_poly.h"

namespace {

// Walks the next links and collects each piece's two ends in chain order, so a whole chain
// compares against a literal list; a null chain gives an empty vector.
std::vector<std::pair<SYS_Point, SYS_Point>> BsEnds(Bnd_Seg* chain)
{
    std::vector<std::pair<SYS_Point, SYS_Point>> v;
    for (Bnd_Seg* s = chain; s; s = s->next)
        v.push_back({s->start, s->end});
    return v;
}

std::string BsPrint(Bnd_Seg* chain, const char* name)
{
    FILE* f = std::tmpfile();
    Bnd_SegArr::PrintBnd(chain, name, f);
    // A stream needs a repositioning call between writing and reading; the rewind is that call and
    // puts the reading at the first byte.
    std::rewind(f);
    std::string t;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f))
        t += buf;
    std::fclose(f);
    return t;
}

using BsP = SYS_Point;

TEST(SasBound, PiecesFromCoordinates)
{
    Bnd_Seg v;
    v.Set(0, 0, 0, 10);
    EXPECT_EQ(v.kind, GeomSeg::KindVertical);
    // The low bound lies 4 below the smaller y, while the high bound is the larger y itself: ends
    // 0 and 10 give -4 and 10.
    EXPECT_EQ(v.yLow, -4);
    EXPECT_EQ(v.yHigh, 10);
    EXPECT_EQ(v.d2, 0.0);
    Bnd_Seg s;
    s.Set(0, 0, 10, 5);
    EXPECT_EQ(s.kind, GeomSeg::KindStraight);
    // A straight piece is y = d0 * x + d1, so (0,0) to (10,5) has slope 5 / 10 = 0.5 and intercept
    // 0.
    EXPECT_DOUBLE_EQ(s.d0, 0.5);
    EXPECT_DOUBLE_EQ(s.d1, 0.0);
    EXPECT_EQ(s.d2, 1066800000.0);
    // Arc parts: a lower quarter keeps its ends' range, a lower half reaches
    // the circle's bottom, an upper half its top.
    Bnd_Seg a;
    SetArcPiece(&a, -5, 0, 0, -5, 0, 0, 5);
    EXPECT_EQ(a.kind, GeomSeg::KindArc);
    EXPECT_EQ(a.yLow, -9);
    EXPECT_EQ(a.yHigh, 0);
    SetArcPiece(&a, -5, 0, 5, 0, 0, 0, 5);
    EXPECT_EQ(a.yLow, -9);
    // Same ends and centre, but the negated radius picks the upper half: the top is 0 + 5 = 5 and
    // the low bound comes from the ends, 0 - 4 = -4.
    SetArcPiece(&a, -5, 0, 5, 0, 0, 0, -5);
    EXPECT_EQ(a.yLow, -4);
    EXPECT_EQ(a.yHigh, 5);
}

TEST(SasBound, StoreRecyclesPieces)
{
    Bnd_SegArr st;
    Bnd_Seg* a = st.NewSeg();
    Bnd_Seg* b = st.NewSeg();
    EXPECT_EQ(st.lastTaken, b);
    st.DelSeg(a);
    st.DelSeg(nullptr);
    EXPECT_EQ(st.NewSeg(), a);
    a->next = b;
    st.DelChn(a);
    // A deleted chain is handed out again from its head on, with the old link cleared; a stale
    // next would pull b into whatever chain a joins later.
    EXPECT_EQ(st.NewSeg(), a);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(st.NewSeg(), b);
    Bnd_Seg* c = st.NewSeg();
    // Reused pieces do not add to the count: only a, b and c were ever made.
    EXPECT_EQ(st.bag.GetCount(), 3);
    st.DelAll();
    EXPECT_EQ(st.NewSeg(), a);
    EXPECT_EQ(st.NewSeg(), b);
    EXPECT_EQ(st.NewSeg(), c);
    // Past one block of 1,024.
    for (int i = 0; i < 1500; ++i)
        ASSERT_NE(st.NewSeg(), nullptr);
    EXPECT_EQ(st.bag.GetCount(), 1503);
}

TEST(SasBound, JoiningChains)
{
    Bnd_SegArr st;
    Bnd_Seg* a = st.NewSeg();
    a->Set(0, 0, 10, 0);
    Bnd_Seg* b = st.NewSeg();
    b->Set(0, 10, 10, 5);
    EXPECT_EQ(st.LinkLL(a, a), nullptr);
    EXPECT_EQ(st.LinkLL(a, nullptr), nullptr);
    // The new vertical runs from the second chain's left end to the first's and goes in front of
    // the first; the second chain is left as it was.
    Bnd_Seg* l = st.LinkLL(b, a);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, GeomSeg::KindVertical);
    EXPECT_EQ(l->start, BsP(0, 0));
    EXPECT_EQ(l->end, BsP(0, 10));
    EXPECT_EQ(l->next, b);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(st.LinkRR(a, a), nullptr);
    // On the right the new piece is appended to the second chain instead, running from its end
    // (10,0) to the first's end (10,5).
    Bnd_Seg* r = st.LinkRR(b, a);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->start, BsP(10, 0));
    EXPECT_EQ(r->end, BsP(10, 5));
    EXPECT_EQ(a->next, r);
    EXPECT_EQ(b->next, nullptr);
    long lo = 0, hi = 0;
    Bnd_SegArr::YMinMax(a, lo, hi);
    EXPECT_EQ(lo, -4);
    EXPECT_EQ(hi, 5);
    Bnd_SegArr::YMinMax(nullptr, lo, hi);
    // A null chain gives an inverted range, low above high, which a caller can tell from a real
    // one.
    EXPECT_EQ(lo, 1066800000L);
    EXPECT_EQ(hi, -1066800000L);
    SYS_Point mn, mx;
    Bnd_SegArr::MinMaxBox(a, mn, mx);
    EXPECT_EQ(mn, BsP(0, -4));
    EXPECT_EQ(mx, BsP(10, 5));
    Bnd_SegArr::Move(a, 100, 50);
    EXPECT_EQ(BsEnds(a), (std::vector<std::pair<SYS_Point, SYS_Point>>{{BsP(100, 50), BsP(110, 50)},
                                                                       {BsP(110, 50), BsP(110, 55)}}));
    EXPECT_DOUBLE_EQ(a->d1, 50.0);
    EXPECT_EQ(a->next->d2, 110.0);
    // Moving shifts the stored bounds as well as the ends: -4 + 50 = 46.
    EXPECT_EQ(a->next->yLow, 46);
}

TEST(SasBound, BoxChains)
{
    Bnd_SegArr st;
    Bnd_Seg* lo = nullptr;
    Bnd_Seg* up = nullptr;
    BoxToChains(BsP(0, 0), BsP(10, 5), 0, st, lo, up);
    EXPECT_EQ(BsEnds(lo), (std::vector<std::pair<SYS_Point, SYS_Point>>{{BsP(0, 0), BsP(10, 0)},
                                                                        {BsP(10, 0), BsP(10, 5)}}));
    EXPECT_EQ(BsEnds(up), (std::vector<std::pair<SYS_Point, SYS_Point>>{{BsP(0, 0), BsP(0, 5)},
                                                                        {BsP(0, 5), BsP(10, 5)}}));
    BoxToChains(BsP(0, 0), BsP(10, 5), 2, st, lo, up);
    // Grown by 2, the lower chain rounds both bottom corners and the upper one both top corners;
    // they share the ends (-2,0) and (12,5). Lower arcs print a positive radius, upper arcs a
    // negative one.
    EXPECT_EQ(BsPrint(lo, "low"), "Llow\n[\nP -2,0\nC 0,0,2\nP 0,-2\nP 10,-2\nC 10,0,2\nP 12,0\nP 12,5\n]\n");
    EXPECT_EQ(BsPrint(up, nullptr), "LBOUND\n[\nP -2,0\nP -2,5\nC 0,5,-2\nP 0,7\nP 10,7\nC 10,5,-2\nP 12,5\n]\n");
    EXPECT_EQ(BsPrint(nullptr, nullptr), "LBOUND\n[\n]\n");
    Bnd_SegArr::PrintBnd(lo, "x", nullptr);
}

TEST(SasBound, ChainsFromGeometries)
{
    pit::Scope scope;
    Bnd_SegArr st;
    // A circle gives its lower half.
    DB_Circle* k = DB_Circle::Create(1, SYS_Point(0, 0), 10, 0);
    Bnd_Seg* c = st.PolyToBound(*k);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->next, nullptr);
    EXPECT_EQ(c->kind, GeomSeg::KindArc);
    EXPECT_EQ(c->start, BsP(-10, 0));
    EXPECT_EQ(c->end, BsP(10, 0));
    EXPECT_GT(c->d2, 0);
    // A polyline that goes left first: the chain is its x-monotone run
    // from the left end.
    DB_Poly* p = pit::Make(pit::Corners({{50, 0}, {0, 10}, {100, 20}, {60, 30}}));
    Bnd_Seg* r = st.PolyToBound(*p);
    EXPECT_EQ(BsEnds(r), (std::vector<std::pair<SYS_Point, SYS_Point>>{{BsP(0, 10), BsP(50, 0)}}))
        << BsPrint(r, "r");
    DB_Poly* q = pit::Make(pit::Corners({{0, 0}, {10, 5}, {20, 0}, {30, 5}}));
    Bnd_Seg* m = st.PolyToBound(*q);
    // Every edge runs to the right, so the zigzag stays one chain of three pieces although y rises
    // and falls.
    EXPECT_EQ(BsEnds(m).size(), 3u) << BsPrint(m, "m");
    EXPECT_EQ(BsEnds(m).back().second, BsP(30, 5));
}

}  // namespace

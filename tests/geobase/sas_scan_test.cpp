// Scanner core: full load into the update engine's input list and its sort,
// the event search, clearing, and the preparation of polygons.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_order.h"
#include "sas_scan.h"
#include "sdb_geomiter.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"

namespace {

struct ScanInputReset {
    ScanInputReset() { UPD_Data::Get()->inList.Clear(); }
    ~ScanInputReset() { UPD_Data::Get()->inList.Clear(); }
};

TEST(SasScan, XindOverEvents)
{
    pit::Scope scope;
    SAS_Scan s;
    std::vector<DB_Poly*> polys;
    for (long x : {1, 3, 3, 3, 7})
        polys.push_back(pit::Make(pit::Corners({{x, 0}})));
    s.LoadArr(polys.data(), 5);
    EXPECT_EQ(s.GetEventCount(), 0);
    struct {
        long x;
        int side, want;
    } cases[] = {
        {3, 0, 1}, {3, 1, 3}, {4, 0, 4}, {4, 1, 3}, {8, 0, 5}, {8, 1, 4}, {0, 0, 0}, {0, 1, -1}, {1, 1, 0}, {7, 0, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.Xind(c.x, 0, 4, c.side), c.want) << c.x << " side " << c.side;
    // a sub-range and an empty range
    EXPECT_EQ(s.Xind(3, 2, 4, 0), 2);
    EXPECT_EQ(s.Xind(3, 0, 2, 1), 2);
    EXPECT_EQ(s.Xind(3, 3, 2, 0), 3);
}

TEST(SasScan, StraightenAxisRuns)
{
    pit::Scope scope;
    struct Case {
        std::vector<std::pair<long, long>> in, out;
    } cases[] = {
        {{{0, 0}, {0, 5}, {0, 8}, {10, 8}, {10, 0}, {0, 0}}, {{0, 0}, {0, 8}, {10, 8}, {10, 0}, {0, 0}}},
        // horizontal runs, two middle points
        {{{0, 0}, {3, 0}, {6, 0}, {9, 0}, {9, 9}, {0, 0}}, {{0, 0}, {9, 0}, {9, 9}, {0, 0}}},
        // nothing to do
        {{{0, 0}, {5, 5}, {10, 0}, {0, 0}}, {{0, 0}, {5, 5}, {10, 0}, {0, 0}}},
        // fewer than 4 points are left alone
        {{{0, 0}, {0, 5}, {0, 8}}, {{0, 0}, {0, 5}, {0, 8}}},
    };
    for (const Case& c : cases) {
        DB_Poly* g = pit::Make(pit::Corners(c.in));
        const long removed = StraightenAxisRuns(g);
        EXPECT_EQ(pit::Read(g), pit::Corners(c.out));
        EXPECT_EQ(removed, static_cast<long>(c.in.size() - c.out.size()));
    }
    // a repeated point on a run goes too
    DB_Poly* g = pit::Make(pit::Corners({{0, 0}, {0, 4}, {0, 6}, {7, 6}, {7, 0}}));
    g->GetPoint(1)->y = 0;
    EXPECT_EQ(StraightenAxisRuns(g), 1);
    EXPECT_EQ(pit::Read(g), pit::Corners({{0, 0}, {0, 6}, {7, 6}, {7, 0}}));
    // an arc on the point before ends the run
    DB_Poly* a = pit::Make({pit::P(0, 0), pit::A(0, 5, 0, 7, 2), pit::P(0, 9), pit::P(0, 12), pit::P(5, 12)});
    EXPECT_EQ(StraightenAxisRuns(a), 0);
}

TEST(SasScan, FullLoadSplitsArcs)
{
    pit::Scope scope;
    ScanInputReset reset;
    SAS_Scan s;
    // a right half circle closed by its diameter: the arc is split at its
    // rightmost point, and both chains start at the lowest point
    DB_Poly* g = pit::Make({pit::A(0, -100, 0, 0, 100), pit::P(0, 100), pit::P(0, -100)});
    EXPECT_EQ(s.LoadNode(&g->GetNode()), 2);
    ASSERT_EQ(g->GetPointCount(), 4);
    EXPECT_EQ(g->GetPoint(1)->x, 100);
    EXPECT_EQ(g->GetPoint(1)->y, 0);
    s.SortX();
    const XItem* ev = UPD_Data::Get()->inList.items;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ev[i].GetX(), 0);
        EXPECT_EQ(ev[i].GetY(), -100);
    }
    // the backward chain (up the diameter) is above the arc there
    EXPECT_EQ(ev[0].GetDir(), 1);
    GeomSeg seg;
    ASSERT_EQ(seg.SetItem(&ev[0], nullptr), 1);
    EXPECT_EQ(seg.kind, 4);
    EXPECT_EQ(seg.end.x, 100);
}

TEST(SasScan, FullLoadAndSort)
{
    pit::Scope scope;
    ScanInputReset reset;
    SAS_Scan s;
    DB_Poly* tri = pit::Make(pit::Corners({{0, 0}, {10, 10}, {20, 0}, {0, 0}}));
    DB_Poly* box = pit::Make(pit::Corners({{-5, 3}, {-5, 6}, {-5, 9}, {2, 9}, {2, 3}, {-5, 3}}));
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(30, 0), 5, 0);
    EXPECT_EQ(s.LoadNode(&tri->GetNode()), 2);
    EXPECT_EQ(s.LoadNode(&box->GetNode()), 2);  // loses its middle point first
    EXPECT_EQ(box->GetPointCount(), 5);
    EXPECT_EQ(s.LoadNode(&c->GetNode()), 2);
    EXPECT_EQ(s.LoadNode(nullptr), 0);
    s.SortX();
    ASSERT_EQ(s.GetEventCount(), 6);
    const XItem* ev = UPD_Data::Get()->inList.items;
    struct {
        long x, y;
        int dir;
    } want[] = {{-5, 3, -1}, {-5, 3, 1}, {0, 0, -1}, {0, 0, 1}, {25, 0, 1}, {25, 0, -1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ev[i].GetX(), want[i].x) << i;
        EXPECT_EQ(ev[i].GetY(), want[i].y) << i;
        EXPECT_EQ(ev[i].GetDir(), want[i].dir) << i;
    }
}

// The edit operations of the plain scanner accept their argument and leave
// the loaded events as they are.
TEST(SasScan, PlainScannerEditsChangeNothing)
{
    pit::Scope scope;
    ScanInputReset reset;
    SAS_Scan s, other;
    DB_Poly* polys[] = {pit::Make(pit::Corners({{0, 0}, {10, 10}, {20, 0}, {0, 0}}))};
    s.LoadPolyArr(polys, 1);
    const long events = s.GetEventCount();
    ASSERT_GT(events, 0);
    ODB_GeomIter it;
    EXPECT_EQ(s.CheckCrossInsert(it), 1);
    EXPECT_EQ(s.CheckCrossInsert(other), 1);
    EXPECT_EQ(s.CheckDistInsert(it, 5), 1);
    EXPECT_EQ(s.CheckDistInsert(other, 5), 1);
    EXPECT_EQ(s.CheckInsert(it), 1);
    EXPECT_EQ(s.CheckInsert(other), 1);
    EXPECT_EQ(s.Insert(it), 1);
    EXPECT_EQ(s.Insert(static_cast<DBD_GeomHdr*>(polys[0])), 0);
    EXPECT_EQ(s.GetEventCount(), events);
}

// Random outlines: after the sort the events stand in point order, and
// events at one point whose first pieces part clearly are in slope order.
TEST(SasScan, SortRandomOutlines)
{
    pit::Scope scope;
    ScanInputReset reset;
    SAS_Scan s;
    std::mt19937 rng(7);
    std::uniform_int_distribution<long> coord(0, 40);
    for (int k = 0; k < 60; ++k) {
        std::vector<std::pair<long, long>> pts;
        const int n = 3 + static_cast<int>(rng() % 6);
        for (int i = 0; i < n; ++i)
            pts.push_back({coord(rng) * 25, coord(rng) * 25});
        pts.push_back(pts.front());
        DB_Poly* g = pit::Make(pit::Corners(pts));
        s.LoadNode(&g->GetNode());
    }
    s.SortX();
    const XItem* ev = UPD_Data::Get()->inList.items;
    const int n = static_cast<int>(s.GetEventCount());
    ASSERT_GT(n, 60);
    for (int i = 1; i < n; ++i) {
        const SYS_Point a = ev[i - 1].GetPnt(), b = ev[i].GetPnt();
        ASSERT_LE(PointOrder(&a, &b), 0) << i;
        if (PointOrder(&a, &b) != 0)
            continue;
        GeomSeg sa, sb;
        sa.SetItem(&ev[i - 1], nullptr);
        sb.SetItem(&ev[i], nullptr);
        double ka, kb, key;
        sa.GetTngDir(a, ka, key);
        sb.GetTngDir(a, kb, key);
        EXPECT_LE(ka, kb + 0.001) << i;
    }
}

TEST(SasScan, ClearGivesBlocksBack)
{
    pit::Scope scope;
    SAS_Scan s;
    DB_Poly* keep = pit::Make(pit::Corners({{0, 0}, {10, 0}}));
    DB_Poly* polys[] = {keep};
    s.LoadArr(polys, 1);
    keep->GetData()->SetSDBDeleteFlag(0);
    s.Clear();
    EXPECT_TRUE(keep->GetData()->IsSDBDeleteFlag());
    EXPECT_EQ(s.events.GetCount(), 0);
    EXPECT_EQ(s.xmin, 1066800000L);
    EXPECT_EQ(s.ymax, -1066800000L);
    EXPECT_EQ(s.maxDepth, 0);
}

}  // namespace

namespace {

TEST(SasScan, BoxAndExtremeCorners)
{
    pit::Scope scope;
    SAS_Scan s;
    struct Case {
        std::vector<pit::Pt> pts;
        long result, left, right;
        SYS_Box box;
    } cases[] = {
        {pit::Corners({{5, 0}, {0, 3}, {9, 7}, {0, 9}}), 3, 1, 2, SYS_Box(0, 0, 9, 9)},
        // a vertical line: its lowest and highest corners
        {pit::Corners({{0, 10}, {0, 0}}), 1, 1, 0, SYS_Box(0, 0, 0, 10)},
        // one point: nothing
        {pit::Corners({{4, 4}}), 0, 0, 0, SYS_Box(4, 4, 4, 4)},
        // a lower half arc reaches c.y - r
        {{pit::A(0, 100, 100, 100, 100), pit::P(200, 100)}, 1, 0, 1, SYS_Box(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        DB_Poly* g = pit::Make(c.pts);
        ODB_PolyGeomIter it(&g->GetNode());
        SYS_Box box;
        long l = -1, r = -1;
        EXPECT_EQ(s.GetBoxAndIdx(&it, box, l, r), c.result) << c.pts.size();
        EXPECT_EQ(l, c.left);
        EXPECT_EQ(r, c.right);
        EXPECT_EQ(box.lowerLeft.x, c.box.lowerLeft.x);
        EXPECT_EQ(box.lowerLeft.y, c.box.lowerLeft.y);
        EXPECT_EQ(box.upperRight.x, c.box.upperRight.x);
        EXPECT_EQ(box.upperRight.y, c.box.upperRight.y);
    }
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(10, 20), 5, 0);
    ODB_PolyGeomIter it(&circle->GetNode());
    SYS_Box box;
    long l = -1, r = -1;
    EXPECT_EQ(s.GetBoxAndIdx(&it, box, l, r), 1);
    EXPECT_EQ(box.lowerLeft.x, 5);
    EXPECT_EQ(box.upperRight.y, 25);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(s.GetBoxAndIdx(nullptr, box, l, r), 0);
}

TEST(SasScan, OwnSliderFollowsTheScanner)
{
    pit::Scope scope;
    SAS_Scan s;
    EXPECT_EQ(s.sliderRefs, 0);  // the own slider is not counted
    EXPECT_EQ(s.slider.scan, &s);
    s.Clear();
    EXPECT_EQ(s.slider.scan, &s);
    EXPECT_EQ(s.SetNumSl(0), 0);
    EXPECT_EQ(s.SetDxSl(0), 0);
}

}  // namespace

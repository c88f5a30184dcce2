// Polygon lists: the box polygon, straightening, groups of outlines and
// voids and back, composite layers and the walk of a result list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sdb_group.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

DB_Poly* PlTemp(const std::vector<Pt>& pts, int clockwise)
{
    DB_Poly* p = DB_Poly::CreateTemp(static_cast<long>(pts.size()), 0);
    for (size_t i = 0; i < pts.size(); ++i) {
        p->GetPoint(static_cast<long>(i))->x = pts[i].x;
        p->GetPoint(static_cast<long>(i))->y = pts[i].y;
    }
    for (size_t i = 0; i < pts.size(); ++i)
        if (pts[i].r)
            p->InsertArc(static_cast<long>(i), SYS_Point(pts[i].cx, pts[i].cy), pts[i].r);
    p->SetClockwiseFlag(clockwise);
    p->SetFilledFlag(1);
    return p;
}

DBD_GeomHdr* PlList(const std::vector<DBD_GeomHdr*>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        SAS_SetListNext(v[i], i + 1 < v.size() ? v[i + 1] : nullptr);
    return v.empty() ? nullptr : v.front();
}

TEST(PolyList, BoxPolygonsAreClampedToTheCoordinateRange)
{
    pit::Scope s;
    struct Row {
        const char* name;
        SYS_Box in, clamped;
        int made;
    };
    const Row rows[] = {
        {"plain", {0, 0, 100, 50}, {0, 0, 100, 50}, 1},
        {"beyond both sides in x", {-1500000000, 0, 1500000000, 50}, {-1066799996, 0, 1066799996, 50}, 1},
        {"just inside the limit", {-1066799998, 0, 100, 50}, {-1066799998, 0, 100, 50}, 1},
        {"no width", {7, 0, 7, 50}, {7, 0, 7, 50}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SYS_Box b = r.in;
        DBD_GeomHdr* g = BoxToPoly(b);
        EXPECT_EQ(b.lowerLeft.x, r.clamped.lowerLeft.x);
        EXPECT_EQ(b.upperRight.x, r.clamped.upperRight.x);
        ASSERT_EQ(g != nullptr, r.made != 0);
        if (!g)
            continue;
        EXPECT_EQ(pit::Read(g), pit::Corners({{b.lowerLeft.x, b.lowerLeft.y}, {b.upperRight.x, b.lowerLeft.y}, {b.upperRight.x, b.upperRight.y}, {b.lowerLeft.x, b.upperRight.y},
                                              {b.lowerLeft.x, b.lowerLeft.y}}));
        EXPECT_TRUE(g->IsFilled());
        EXPECT_FALSE(g->IsClockwise());
        g->Delete();
    }
}

TEST(PolyList, StraighteningKeepsWhatLiesBeyondTheTolerance)
{
    pit::Scope s;
    struct Row {
        const char* name;
        std::vector<Pt> in, out;
        int changes;
    };
    const std::vector<Row> rows = {
        {"corner 5 off the line goes", pit::Corners({{0, 0}, {500, 5}, {1000, 0}, {1000, 800}}),
         pit::Corners({{0, 0}, {1000, 0}, {1000, 800}}), 1},
        {"corner 6 off stays", pit::Corners({{0, 0}, {500, 6}, {1000, 0}, {1000, 800}}),
         pit::Corners({{0, 0}, {500, 6}, {1000, 0}, {1000, 800}}), 0},
        {"a spike stays however close", pit::Corners({{0, 0}, {1000, 0}, {500, 1}, {500, 800}}),
         pit::Corners({{0, 0}, {1000, 0}, {500, 1}, {500, 800}}), 0},
        {"a flat arc becomes straight",
         {A(0, 0, 500, -100000, 100001), P(1000, 0), P(1000, 800)},
         pit::Corners({{0, 0}, {1000, 0}, {1000, 800}}),
         1},
        {"a bulging arc stays",
         {A(0, 0, 500, 0, 500), P(1000, 0), P(1000, 800)},
         {A(0, 0, 500, 0, 500), P(1000, 0), P(1000, 800)},
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DB_Poly* g = PlTemp(r.in, 0);
        EXPECT_EQ(StraightenPoly(g, 5.0), r.changes);
        EXPECT_EQ(pit::Read(g), r.out);
        g->Delete();
    }
}

TEST(PolyList, OutlinesWithVoidsBecomeGroupsAndListsAgain)
{
    pit::Scope s;
    std::vector<DBD_GeomHdr*> v = {PlTemp(pit::Corners({{0, 0}, {9, 0}, {0, 9}, {0, 0}}), 0),
                                   PlTemp(pit::Corners({{1, 1}, {1, 2}, {2, 1}, {1, 1}}), 1),
                                   PlTemp(pit::Corners({{3, 1}, {3, 2}, {4, 1}, {3, 1}}), 1),
                                   PlTemp(pit::Corners({{20, 0}, {29, 0}, {20, 9}, {20, 0}}), 0)};
    DBD_GeomHdr* list = PlList(v);
    // A list that starts with a void is left as it is.
    EXPECT_EQ(GroupVoids(v[1]), v[1]);
    DB_GeomGroup* g = DB_GeomGroup::Of(GroupVoids(list));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetItmCount(), 1);
    EXPECT_EQ(g->GetItmDataPtr()[0].GetGeom(), &v[0]->GetNode());
    ASSERT_NE(g->GetItmDataPtr()[0].GetChild(), nullptr);
    EXPECT_EQ(g->GetItmDataPtr()[0].GetChild()->GetItmCount(), 2);
    EXPECT_EQ(SAS_ListNext(v[0]), v[1]);  // list links kept
    // Taking the geometries out again leaves the group with empty slots.
    EXPECT_EQ(CreateGeomList(g), v[0]);
    EXPECT_EQ(SAS_ListNext(v[0]), v[1]);
    EXPECT_EQ(SAS_ListNext(v[2]), nullptr);
    EXPECT_EQ(g->GetItmDataPtr()[0].geom, 0u);
    g->Delete();
    list = PlList(v);
    DB_GeomGroup* top = DB_GeomGroup::Of(ListToGroup(list));
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->GetItmCount(), 2);
    ASSERT_NE(top->GetItmDataPtr()[0].GetChild(), nullptr);
    EXPECT_EQ(top->GetItmDataPtr()[0].GetChild()->GetItmCount(), 2);
    EXPECT_EQ(top->GetItmDataPtr()[1].GetChild(), nullptr);
    EXPECT_EQ(top->GetItmDataPtr()[1].GetGeom(), &v[3]->GetNode());
    DBD_GeomHdr* flat = CreateGeomList(top);
    std::vector<DBD_GeomHdr*> order;
    for (DBD_GeomHdr* q = flat; q; q = SAS_ListNext(q))
        order.push_back(q);
    EXPECT_EQ(order, v);
    top->Delete();
    EXPECT_EQ(ListToGroup(v[3]), v[3]);  // a single polygon
    SAS_DeleteList(PlList(v));
}

TEST(PolyList, AResultListIsWalkedInOrder)
{
    pit::Scope s;
    AreaData d;
    std::vector<DB_Poly*> in = {pit::Make(pit::Corners({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}})),
                                pit::Make(pit::Corners({{20, 20}, {40, 20}, {40, 40}, {20, 40}, {20, 20}})),
                                pit::Make(pit::Corners({{200, 0}, {300, 0}, {300, 100}, {200, 100}, {200, 0}}))};
    const short side[] = {1, -1, 1};
    for (size_t i = 0; i < in.size(); ++i) {
        in[i]->SetFilledFlag(1);
        d.AddPolygon(in[i], 0, side[i], 0);
    }
    d.UniteArea();
    DBD_GeomHdr* list = d.resultList;
    d.resultList = nullptr;
    std::vector<DBD_GeomHdr*> want;
    for (DBD_GeomHdr* q = list; q; q = SAS_ListNext(q))
        want.push_back(q);
    ASSERT_EQ(want.size(), 3u);
    PolyListIter it(list);
    std::vector<DBD_GeomHdr*> got;
    for (DBD_GeomHdr* q = it.GetFirstPoly(); q; q = it.GetNextPoly())
        got.push_back(q);
    EXPECT_EQ(got, want);
    SYS_Box box = SYS_Box::Void();
    it.GetFirstPoly();
    it.GetGeomExtents(box, nullptr);
    long right = -1;
    for (const Pt& p : pit::Read(want[0]))
        right = std::max(right, p.x);
    EXPECT_EQ(box.upperRight.x, right);
    SAS_DeleteList(list);
    for (DB_Poly* p : in)
        p->Delete();
}

TEST(PolyList, CompositeLayersOwnWhatTheyAreGiven)
{
    pit::Scope s;
    ComLayer a, b;
    DBD_GeomHdr* p1 = PlTemp(pit::Corners({{0, 0}, {9, 0}, {0, 9}, {0, 0}}), 0);
    DBD_GeomHdr* p2 = PlTemp(pit::Corners({{20, 0}, {29, 0}, {20, 9}, {20, 0}}), 0);
    EXPECT_EQ(a.AddList(p1), p1);
    EXPECT_EQ(a.AddList(p2), p2);  // in front
    EXPECT_EQ(SAS_ListNext(p2), p1);
    EXPECT_EQ(a.AddList(static_cast<DBD_GeomHdr*>(nullptr)), p2);
    DBD_GeomHdr* copies = b.CopyList(&a);
    ASSERT_NE(copies, nullptr);
    EXPECT_NE(copies, p2);
    EXPECT_EQ(pit::Read(copies), pit::Read(p2));
    EXPECT_EQ(pit::Read(SAS_ListNext(copies)), pit::Read(p1));
    EXPECT_EQ(a.geomList, p2);  // the source keeps its own
    b.AddList(&a);
    EXPECT_EQ(a.geomList, nullptr);
    EXPECT_EQ(b.geomList, p2);
    long n = 0;
    for (DBD_GeomHdr* q = b.geomList; q; q = SAS_ListNext(q))
        ++n;
    EXPECT_EQ(n, 4);
    b.errList = PlTemp(pit::Corners({{0, 0}, {1, 0}, {0, 1}, {0, 0}}), 0);
    b.ClearComErrors();
    EXPECT_EQ(b.errList, nullptr);
    b.ClearComLayer();
    EXPECT_EQ(b.geomList, nullptr);
}

}  // namespace

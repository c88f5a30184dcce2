// Polygon lists: the box polygon, straightening, groups of outlines and
// voids and back, composite layers and the walk of a result list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sas_scan.h"
#include "sdb_group.h"
#include "sdb_world.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

// Makes a temporary, filled polygon that the caller must delete. All corners are written before
// the first arc goes in, so both end corners of an arc are in place when it is inserted; a point
// with radius 0 stays the start of a straight piece. The clockwise flag is stored as given, not
// worked out from the corners, so a void needs both clockwise corners and a 1 here.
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

// Relinks every element to its successor and ends the last one with null, so links left by an
// earlier call under test are overwritten. The tests use it again on the same vector to restore a
// list that grouping has cut. An empty vector gives null.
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
    // The third row pins the edge of the clamping: -1066799998 lies 2 beyond the value -1066799996
    // that the second row is clamped to, yet it is kept. The bound that triggers clamping is
    // therefore not the value that is written.
    const Row rows[] = {
        {"plain", {0, 0, 100, 50}, {0, 0, 100, 50}, 1},
        {"beyond both sides in x", {-1500000000, 0, 1500000000, 50}, {-1066799996, 0, 1066799996, 50}, 1},
        {"just inside the limit", {-1066799998, 0, 100, 50}, {-1066799998, 0, 100, 50}, 1},
        {"no width", {7, 0, 7, 50}, {7, 0, 7, 50}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // BoxToPoly writes the clamped box back into its argument, so each row works on a copy and
        // the checks below read the result from it.
        SYS_Box b = r.in;
        DBD_GeomHdr* g = BoxToPoly(b);
        EXPECT_EQ(b.lowerLeft.x, r.clamped.lowerLeft.x);
        EXPECT_EQ(b.upperRight.x, r.clamped.upperRight.x);
        ASSERT_EQ(g != nullptr, r.made != 0);
        if (!g)
            continue;
        // The expected corners come from the box after clamping. They run counter-clockwise from
        // the lower left and repeat the first corner, which makes five points for a closed
        // outline.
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
    // The first two rows show that the tolerance of 5.0 is inclusive: the corner 5 away from the
    // line y = 0 is dropped, the one 6 away is kept. In the spike row the corner (1000,0) is only
    // about 2 away from the line through (0,0) and (500,1), but the path turns back there, and
    // dropping it would lose 500 units of reach in x.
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
        // The polygon is changed in place and the number of changes returned, so a row with 0 must
        // also read back with its corners untouched.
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
    // GroupVoids takes only the leading outline with the voids that follow it: one item with two
    // children. The second outline v[3] is not in the group, unlike with ListToGroup below, which
    // takes the whole list.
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
    // The rebuilt list holds only what was in the group, so v[2] now ends it and v[3] is cut off.
    // That is why PlList has to link all four again before the next part.
    EXPECT_EQ(SAS_ListNext(v[2]), nullptr);
    // The slot is emptied when its geometry is handed back, as the polygons are still in use after
    // the group is deleted.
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
    // Flattening puts each outline directly before its own voids, then goes on to the next
    // outline, which is the order the list had at first.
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
    // The second square lies inside the first and is added with side -1, so it cuts a void. The
    // union then has three polygons: outline, void and the separate square.
    const short side[] = {1, -1, 1};
    for (size_t i = 0; i < in.size(); ++i) {
        in[i]->SetFilledFlag(1);
        d.AddPolygon(in[i], 0, side[i], 0);
    }
    d.UniteArea();
    DBD_GeomHdr* list = d.resultList;
    // The list is detached from the area data because the test deletes it itself at the end.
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
    // The walk above ran off the end, so the iterator is set back to the first polygon before its
    // extents are asked for.
    it.GetFirstPoly();
    it.GetGeomExtents(box, nullptr);
    // All corners have x of 0 or more, so -1 is below any of them. The limit is taken from the
    // first result itself, so the check does not depend on which polygon the engine lists first.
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
    // The cast selects the overload for geometries, as AddList also takes a layer. Adding null
    // changes nothing and returns the present head.
    EXPECT_EQ(a.AddList(static_cast<DBD_GeomHdr*>(nullptr)), p2);
    DBD_GeomHdr* copies = b.CopyList(&a);
    ASSERT_NE(copies, nullptr);
    EXPECT_NE(copies, p2);
    EXPECT_EQ(pit::Read(copies), pit::Read(p2));
    EXPECT_EQ(pit::Read(SAS_ListNext(copies)), pit::Read(p1));
    EXPECT_EQ(a.geomList, p2);  // the source keeps its own
    // Adding a layer moves its list instead of copying it: the source is left empty and its two
    // polygons go in front of the two copies, which gives the four counted below.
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

// An outline (0..1000 square) with two voids one above the other, and a
// separate square to the right; as the area engine lists them.
std::vector<DBD_GeomHdr*> PlNested()
{
    return {PlTemp(pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}), 0),
            PlTemp(pit::Corners({{200, 200}, {200, 400}, {800, 400}, {800, 200}, {200, 200}}), 1),
            PlTemp(pit::Corners({{300, 600}, {300, 800}, {700, 800}, {700, 600}, {300, 600}}), 1),
            PlTemp(pit::Corners({{2000, 0}, {2500, 0}, {2500, 500}, {2000, 500}, {2000, 0}}), 0)};
}

TEST(PolyList, ScannersAreLoadedPlainlyOrForPointQueries)
{
    pit::Scope s;
    std::vector<DBD_GeomHdr*> v = PlNested();
    v[1]->GetData()->width = 40;
    v[2]->GetData()->width = 30;
    // If the head counted, the margin checked below would be 500 / 2 = 250 instead of 40 / 2 = 20.
    v[0]->GetData()->width = 500;  // the head's width does not count
    DBD_GeomHdr* list = PlList(v);
    SAS_Scan scan(0);
    EXPECT_EQ(InitScan(nullptr, list, 0), 0);
    EXPECT_EQ(InitScan(&scan, nullptr, 0), 0);
    // Plain load: one interval per geometry.
    ASSERT_EQ(InitScan(&scan, list, 0), 1);
    EXPECT_EQ(scan.mode, 1);
    // Four geometries with a start and an end event each.
    EXPECT_EQ(scan.eventCount, 8);
    // Point-query load: runs swept, the list in the order of the runs'
    // starts, the y extent widened by half the widest following geometry.
    ASSERT_EQ(InitScan(&scan, scan.listHead, 54), 1);  // 59 without bit 8
    EXPECT_EQ(scan.mode, 2);
    EXPECT_EQ(scan.eventCount, 16);  // two runs each, start and end events
    EXPECT_EQ(scan.winQuery.margin, 0);
    // The extent of the load with margin 0 is kept as the base against which the widened one is
    // compared.
    const long ymin = scan.ymin, ymax = scan.ymax;
    ASSERT_EQ(InitScan(&scan, scan.listHead, 59), 1);
    EXPECT_EQ(scan.eventCount, 16);
    EXPECT_EQ(scan.winQuery.margin, 20);
    EXPECT_EQ(scan.ymin, ymin - 20);
    EXPECT_EQ(scan.ymax, ymax + 20);
    std::vector<DBD_GeomHdr*> order;
    DBD_GeomHdr* prev = nullptr;
    for (DBD_GeomHdr* q = scan.listHead; q; q = SAS_ListNext(q)) {
        // The load also keeps back references, so the list must be consistent in both directions
        // after it has been put in order.
        EXPECT_EQ(q->GetScanPrevRef(), prev ? DBM_Ref(prev) : 0u);
        EXPECT_FALSE(q->GetData()->IsSASMarkFlag());
        order.push_back(q);
        prev = q;
    }
    EXPECT_EQ(order, (std::vector<DBD_GeomHdr*>{v[0], v[1], v[2], v[3]}));
    // Each geometry's slices cover its y range widened by half its width.
    EXPECT_EQ(v[1]->GetData()->spare, scan.winQuery.bands.DefMask(180, 420));
    // This square has no width set, so its range stays 0 to 500, while the void above, 200 to 400
    // with width 40, is widened to 180 to 420.
    EXPECT_EQ(v[3]->GetData()->spare, scan.winQuery.bands.DefMask(0, 500));
    EXPECT_NE(v[1]->GetData()->spare, v[3]->GetData()->spare);
    scan.Clear();
    SAS_DeleteList(order.front());
}

TEST(PolyList, TheBoundaryBelowAPointStepsOutOfVoids)
{
    pit::Scope s;
    std::vector<DBD_GeomHdr*> v = PlNested();
    DBD_GeomHdr* list = PlList(v);
    SAS_Scan scan(0);
    struct Row {
        const char* name;
        long x, y;
        int plain, out;  // index into v, -1 none
    };
    // The plain answer is the geometry owning the nearest boundary below the point; the other one
    // goes from a void to the outline around it. At (500,500) the edge below is the top of the
    // lower void at y = 400, so plain gives v[1] and stepping out gives v[0]. At (500,300) the
    // point is in the void itself and stepping out gives none. Above the outline's top edge both
    // give none, although that edge lies below the point.
    const Row rows[] = {
        {"copper below the lower void", 500, 100, 0, 0},
        {"inside the lower void", 500, 300, 1, -1},
        {"copper between the voids", 500, 500, 1, 0},
        {"inside the upper void", 500, 700, 2, -1},
        {"copper above the upper void", 500, 900, 2, 0},
        {"beside the voids", 100, 500, 0, 0},
        {"above everything", 500, 1500, -1, -1},
        {"below everything", 500, -10, -1, -1},
        {"left of every event", -50, 500, -1, -1},
        {"in the square to the right", 2200, 250, 3, 3},
    };
    // The first query prepares the scanner from the list.
    EXPECT_EQ(scan.eventCount, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SYS_Point p(r.x, r.y);
        EXPECT_EQ(GetBoundAtPoint(p, &scan, list, 0), r.plain < 0 ? nullptr : v[static_cast<size_t>(r.plain)]);
        EXPECT_EQ(GetBoundAtPoint(p, &scan, list, 1), r.out < 0 ? nullptr : v[static_cast<size_t>(r.out)]);
    }
    EXPECT_EQ(scan.mode, 2);
    SYS_Point p(500, 500);
    // Without a scanner the query answers null, even for a point that has a boundary below it.
    EXPECT_EQ(GetBoundAtPoint(p, nullptr, list, 1), nullptr);
    // A plainly loaded scanner is prepared again.
    InitScan(&scan, scan.listHead, 0);
    EXPECT_EQ(GetBoundAtPoint(p, &scan, scan.listHead, 1), v[0]);
    // The head is read before Clear, while the scanner still holds the list, because loading may
    // have put another geometry in front.
    DBD_GeomHdr* head = scan.listHead;
    scan.Clear();
    SAS_DeleteList(head);
}

TEST(PolyList, IslandsAreTheMembersOfAGeometrysGroup)
{
    GgWorld w;
    // A group stored under an owner: its members' ring links lead through
    // the owner to the group's node.
    DB_GeomGroup* temp = DB_GeomGroup::CreateTemp(0, 2);
    for (long x : {0L, 20L}) {
        DBD_GeomHdr* m = PlTemp(pit::Corners({{x, 0}, {x + 9, 0}, {x, 9}, {x, 0}}), 0);
        temp->AddItm(DBD_GGroupData{DBM_Ref(&m->GetNode()), 0u, 0u});
    }
    DBD_GeomParent* o = w.NewOwner();
    o->SetGeometry(temp, 1, 0);
    // The group is fetched again from its owner, and the members below from that group, so the
    // checks use what was stored and not the temporary objects.
    DB_GeomGroup* g = DB_GeomGroup::Of(o->GetGeom());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetItmCount(), 2);
    DBD_GeomHdr* a = DBD_GeomHdr::FromNode(g->GetItmDataPtr()[0].GetGeom());
    DBD_GeomHdr* b = DBD_GeomHdr::FromNode(g->GetItmDataPtr()[1].GetGeom());
    // Starting from either member must give both, beginning with the first: the start only
    // identifies the group, not the place in it.
    for (DBD_GeomHdr* start : {a, b}) {
        IslandIter it;
        ASSERT_EQ(it.SetStart(start), 1);
        EXPECT_EQ(it.group, static_cast<DBD_GeomHdr*>(g));
        std::vector<DBD_GeomHdr*> got;
        DBD_GeomHdr* out = nullptr;
        while (it.NextIsland(&out))
            got.push_back(out);
        EXPECT_EQ(got, (std::vector<DBD_GeomHdr*>{a, b}));
        // After the last island the iterator stays on that member's node.
        EXPECT_EQ(it.node, &b->GetNode());
    }
    // A copy resumes where the original stands.
    IslandIter first;
    first.SetStart(a);
    DBD_GeomHdr* out = nullptr;
    first.NextIsland(&out);
    IslandIter copy;
    // The original has already given out the first member, so the copy has only the second left
    // and then ends.
    copy = first;
    ASSERT_EQ(copy.NextIsland(&out), 1);
    EXPECT_EQ(out, b);
    EXPECT_EQ(copy.NextIsland(&out), 0);
    // A geometry of no group.
    DBD_GeomHdr* lone = PlTemp(pit::Corners({{40, 0}, {49, 0}, {40, 9}, {40, 0}}), 0);
    IslandIter none;
    // A failed start leaves the iterator usable: asking it for an island simply gives 0.
    EXPECT_EQ(none.SetStart(lone), 0);
    EXPECT_EQ(none.NextIsland(&out), 0);
    lone->Delete();
}

}  // namespace

// Database queries over the layers: the selection filter, the nearest
// polygon with its tie and early-end rules, the first-hit segment query,
// window queries and the clip flags, and the container by name.
#include <gtest/gtest.h>

#include <vector>

#include "polyiter_fixture.h"
#include "sas_winquery.h"
#include "sdb_database.h"
#include "sdb_geomiter.h"
#include "sdb_owner.h"
#include "sdb_world.h"

namespace {

// Counts the scanners it is asked about; accepts all.
struct QyCounter : SYS_Filter {
    // Returning 1 for whatever it is asked leaves geometry alone to decide a hit, so calls tells
    // how far a query walked before it stopped.
    int IsTrue(intptr_t) const override
    {
        ++calls;
        return 1;
    }
    // Mutable because IsTrue is const. Nothing resets the count, so each counted query needs a
    // fresh counter or the sum must be allowed for.
    mutable int calls = 0;
};

// Scan type and control are set before any polygon is added. Each test calls InitializeScanner
// itself, after its last Add; the destructor terminates the scanners while the database in w still
// exists.
struct QyWorld {
    QyWorld()
    {
        w.app->scanType = static_cast<SDB_ScanType>(2);
        SDB::RegisterCtl(w.app, 1);
    }
    ~QyWorld() { w.db->TerminateScanner(0); }
    // Every polygon gets an owner of its own. The returned header is read back from that owner,
    // and the tests compare it with what an iterator reports.
    DBD_GeomHdr* Add(long layer, std::vector<std::pair<long, long>> pts)
    {
        DBD_GeomParent* o = w.NewOwner();
        std::vector<SYS_Point> raw;
        for (const auto& [x, y] : pts)
            raw.push_back(SYS_Point(x, y));
        DB_Poly* p = DB_Poly::Create(static_cast<long>(raw.size()), layer, raw.data(), 0, 0);
        o->SetGeometry(p, layer, 0);
        return o->GetGeom();
    }
    GgWorld w;
};

TEST(SdbQuery, SelectionFilter)
{
    long layer = 2, type = 3;
    long* pL = &layer;
    long* pT = &type;
    struct {
        long layer, type;
        bool want;
    } cases[] = {{-1, -1, true}, {2, -1, true}, {1, -1, false}, {-1, 3, true}, {-1, 4, false}, {2, 3, true}, {2, 4, false}};
    for (const auto& c : cases) {
        DBS_SelFilter f(c.layer, &pL, c.type, &pT);
        EXPECT_EQ(f.IsTrue(0), c.want ? 1 : 0) << c.layer << " " << c.type;
    }
    // Both any: the slots are never read.
    DBS_SelFilter any;
    EXPECT_EQ(any.IsTrue(0), 1);
}

TEST(SdbQuery, NearestPolygon)
{
    QyWorld q;
    DBD_GeomHdr* low = q.Add(1, {{0, 100000}, {100000, 100000}});
    DBD_GeomHdr* high = q.Add(2, {{0, -100000}, {100000, -100000}});
    (void)high;
    q.w.db->InitializeScanner(0);
    long* pL = nullptr;
    long* pT = nullptr;
    // The filter takes the address of pL, not its value, which is still null here. The same
    // addresses go to the query, which must point them at the current layer and type before it
    // asks the filter.
    DBS_SelFilter all(-1, &pL, -1, &pT);
    ODB_PolyCrossIter it;
    long layer = -5, type = -5, dist = -5;
    SYS_Point pt;
    // Equal distances: the lower layer.
    ASSERT_EQ(q.w.db->GetNearPoly(all, &pL, &pT, SYS_Point(50000, 0), 200000, &it, &layer, &type, &pt, &dist), 1);
    EXPECT_EQ(it.GetParent(), low);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(dist, 100000);
    EXPECT_EQ(pt, SYS_Point(50000, 100000));
    // A radius short of both: nothing, outputs untouched.
    layer = -5;
    EXPECT_EQ(q.w.db->GetNearPoly(all, &pL, &pT, SYS_Point(50000, 0), 50000, &it, &layer, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(layer, -5);
    // The filter picks layer 2.
    DBS_SelFilter two(2, &pL, -1, &pT);
    ASSERT_EQ(q.w.db->GetNearPoly(two, &pL, &pT, SYS_Point(50000, 0), 200000, &it, &layer, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(layer, 2);
    // A hit within one mil ends the walk: no later scanner is asked.
    QyCounter counter;
    ASSERT_EQ(q.w.db->GetNearPoly(counter, &pL, &pT, SYS_Point(50000, 100010), 200000, &it, &layer, nullptr, nullptr,
                                  nullptr),
              1);
    // The polygon lies under type 1, so layer 1 adds two calls, types 0 and 1.
    const int typesPerStack = static_cast<int>(q.w.db->GetCtlCount());
    EXPECT_EQ(counter.calls, 1 * typesPerStack + 2) << "layer 0's types, then layer 1 up to the hit";
}

TEST(SdbQuery, SegmentWindowAndFlags)
{
    QyWorld q;
    DBD_GeomHdr* a = q.Add(0, {{0, 0}, {100, 0}});
    DBD_GeomHdr* b = q.Add(3, {{0, 0}, {100, 10}});
    q.w.db->InitializeScanner(0);
    long* pL = nullptr;
    long* pT = nullptr;
    QyCounter counter;
    ODB_PolyCrossIter it;
    // Both segments enter this box, since b has y 4 at x 40. The walk goes up the layers and ends
    // at a.
    ASSERT_EQ(q.w.db->ClipSegment(counter, &pL, &pT, SYS_Box(40, -5, 60, 5), &it), 1);
    EXPECT_EQ(it.GetParent(), a);
    EXPECT_EQ(counter.calls, 2) << "layer 0, types 0 and 1";
    // Only b's end point (100, 10) lies in this box; a's end (100, 0) is below its lower edge of
    // 5.
    ASSERT_EQ(q.w.db->ClipCorner(counter, &pL, &pT, SYS_Box(95, 5, 105, 15), &it), 1);
    EXPECT_EQ(it.GetParent(), b);
    DBS_SelFilter all;
    LCC_Array out;
    EXPECT_EQ(q.w.db->ClipAreaWindow(all, &pL, &pT, SYS_Box(40, -5, 60, 15), &out), 2);
    // The flag lives outside the database. A query called with 2 must leave the caller's 8 in
    // place, and the test puts back 0 so that later tests do not inherit it.
    SetClipFlag(8);
    EXPECT_EQ(q.w.db->ClipAreaCross(all, &pL, &pT, SYS_Box(40, -5, 60, 15), &out, 2), 2);
    EXPECT_EQ(GetClipFlag(), 8u);
    SetClipFlag(0);
    DBS_SelFilter three(3, &pL, 1, &pT);
    EXPECT_EQ(q.w.db->ClipAreaCross(three, &pL, &pT, SYS_Box(40, -5, 60, 15), &out, 0), 1);
    EXPECT_EQ(static_cast<const SAS_ClipResult*>(out.GetSecPtr(0))->geom, b);
    ODB_Container c;
    EXPECT_EQ(q.w.db->GetContainerByName(SYS_String("no such title"), SYS_String("x"), &c), 0);
    EXPECT_FALSE(c.IsValid());
}

}  // namespace

// The join of two result scanners over bars: each bar keeps the events of
// the source its flags select, and the joined scanner holds the same events
// with the same order numbers as a fresh sweep of the kept geometries.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sas_scan.h"

namespace {

DBD_GeomHdr* BjBox(long x0, long y0, long x1, long y1)
{
    DB_Poly* p = pit::Make(pit::Corners({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}));
    p->SetFilledFlag(1);
    return p;
}

DBD_GeomHdr* BjLink(const std::vector<DBD_GeomHdr*>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        SAS_SetListNext(v[i], i + 1 < v.size() ? v[i + 1] : nullptr);
    return v.empty() ? nullptr : v.front();
}

// Every event: point, kind, geometry and order number.
using BjEvent = std::tuple<long, long, int, const void*, int>;

std::vector<BjEvent> BjEvents(const SAS_Scan& s)
{
    std::vector<BjEvent> v;
    for (long i = 0; i < s.eventCount; ++i) {
        const XItem& e = s.events.items[i];
        const SYS_Point p = e.GetPnt();
        v.emplace_back(p.x, p.y, e.GetType(), e.data, e.ord);
    }
    return v;
}

std::vector<DBD_GeomHdr*> BjListed(const SAS_Scan& s)
{
    std::vector<DBD_GeomHdr*> v;
    for (DBD_GeomHdr* g = s.listHead; g; g = SAS_ListNext(g))
        v.push_back(g);
    return v;
}

// The joined scanner against a fresh sweep of the geometries it lists.
void BjExpectFresh(SAS_Scan& joined, const std::vector<DBD_GeomHdr*>& kept)
{
    const std::vector<BjEvent> got = BjEvents(joined);
    std::vector<DBD_GeomHdr*> listed = BjListed(joined);
    std::vector<DBD_GeomHdr*> a = listed, b = kept;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    SAS_Scan fresh(0);
    ASSERT_EQ(InitScan(&fresh, BjLink(listed), 59), 1);
    EXPECT_EQ(got, BjEvents(fresh));
    EXPECT_EQ(joined.maxDepth, fresh.maxDepth);
    EXPECT_EQ(BjListed(fresh), listed);  // already in event order
    fresh.Clear();
    BjLink(listed);
}

TEST(BarJoin, HorizontalBarsKeepTheirSourceAndAgreeWithAFreshSweep)
{
    pit::Scope s;
    // Four bars of 1000 from y 0: bar 0 keeps the main's, bar 1 the local's,
    // bar 2 both, bar 3 neither. Within-bar order numbers come from one
    // source each, so a bar keeping both holds them apart in x.
    const std::vector<DBD_GeomHdr*> mainGeoms = {
        BjBox(0, 100, 300, 400),     BjBox(210, 500, 610, 800),  // bar 0, overlapping in x
        BjBox(105, 1100, 505, 1400),                             // bar 1
        BjBox(55, 2100, 355, 2400),                              // bar 2
        BjBox(5, 3100, 205, 3300)};                              // bar 3
    const std::vector<DBD_GeomHdr*> localGeoms = {
        BjBox(700, 200, 900, 300),     // bar 0
        BjBox(155, 1500, 455, 1800),   // bar 1
        BjBox(525, 2500, 825, 2800),   // bar 2, apart from the main's in x
        BjBox(15, 3500, 95, 3600)};    // bar 3
    SAS_Scan m(0), l(0);
    ASSERT_EQ(InitScan(&m, BjLink(mainGeoms), 59), 1);
    ASSERT_EQ(InitScan(&l, BjLink(localGeoms), 59), 1);
    BarHdrs bars;
    ASSERT_EQ(bars.SetBar(1.0, 0.0, 1000, SYS_Point(0, 0), 4), 1);
    bars.SetBarFlag(0, 1);
    bars.SetBarFlag(1, 2);
    bars.SetBarFlag(2, 3);
    bars.SetMainScan(&m);
    bars.SetLocalScan(&l);
    ASSERT_EQ(bars.BarsJoint(), 1);
    EXPECT_EQ(l.eventCount, 0);
    EXPECT_EQ(l.listHead, nullptr);
    EXPECT_NE(m.ordSlot, 0);
    EXPECT_EQ(sas_loc_ord.slots[m.ordSlot].count, m.eventCount);
    const std::vector<DBD_GeomHdr*> kept = {mainGeoms[0], mainGeoms[1], localGeoms[1], mainGeoms[3], localGeoms[2]};
    BjExpectFresh(m, kept);
    // Dropped geometries stay with the caller, unmarked and unlinked.
    for (DBD_GeomHdr* g : {mainGeoms[2], mainGeoms[4], localGeoms[0], localGeoms[3]}) {
        EXPECT_EQ(g->GetData()->GetFlags() & 0x10000u, 0u);
        EXPECT_EQ(SAS_ListNext(g), nullptr);
        EXPECT_EQ(pit::Read(g).size(), 5u);
    }
    // The joined scanner answers point queries.
    SYS_Point p(300, 1600);
    EXPECT_EQ(GetBoundAtPoint(p, &m, nullptr, 1), localGeoms[1]);

    // A second join restores the main's order numbers from its slot.
    const std::vector<DBD_GeomHdr*> more = {BjBox(165, 3200, 465, 3400), BjBox(185, 2000 + 900, 235, 2950)};
    SAS_Scan l2(0);
    ASSERT_EQ(InitScan(&l2, BjLink(more), 59), 1);
    bars.SetBarFlags(0, 4, 1);
    bars.SetBarFlag(3, 2);
    bars.deleteDropped = 1;
    const long slot = m.ordSlot;
    bars.SetLocalScan(&l2);
    ASSERT_EQ(bars.BarsJoint(), 1);
    EXPECT_EQ(m.ordSlot, slot);
    std::vector<DBD_GeomHdr*> kept2 = kept;
    kept2.push_back(more[0]);
    BjExpectFresh(m, kept2);  // more[1] lay in a main bar: dropped and deleted
    for (DBD_GeomHdr* g : {mainGeoms[2], mainGeoms[4], localGeoms[0], localGeoms[3]})
        g->Delete();
    for (DBD_GeomHdr* g : BjListed(m))
        g->Delete();
    m.listHead = nullptr;
}

TEST(BarJoin, AtOnePointTheMainEndComesBeforeTheLocalStart)
{
    pit::Scope s;
    // The main's box ends at (1300, 1000), where the local's box in the bar
    // above starts.
    DBD_GeomHdr* a = BjBox(1000, 600, 1300, 1000);
    DBD_GeomHdr* b = BjBox(1300, 1000, 1600, 1200);
    SAS_Scan m(0), l(0);
    ASSERT_EQ(InitScan(&m, BjLink({a}), 59), 1);
    ASSERT_EQ(InitScan(&l, BjLink({b}), 59), 1);
    BarHdrs bars;
    bars.SetBar(1.0, 0.0, 1000, SYS_Point(0, 0), 2);
    bars.SetBarFlags(0, 2, 3);
    bars.SetMainScan(&m);
    bars.SetLocalScan(&l);
    ASSERT_EQ(bars.BarsJoint(), 1);
    std::vector<std::pair<int, const void*>> at;
    for (const BjEvent& e : BjEvents(m))
        if (std::get<0>(e) == 1300 && std::get<1>(e) == 1000)
            at.emplace_back(std::get<2>(e), std::get<3>(e));
    const std::vector<std::pair<int, const void*>> want = {
        {1, a->GetData()}, {1, a->GetData()}, {0, b->GetData()}, {0, b->GetData()}};
    EXPECT_EQ(at, want);
    EXPECT_EQ(m.maxDepth, 3);  // never more than two open
    a->Delete();
    b->Delete();
    m.listHead = nullptr;
}

TEST(BarJoin, VerticalBarsTakeGroupsOfEqualFlagsAndMergeAtBoundaries)
{
    pit::Scope s;
    // Three bars of 1000 from x 0 with flags 1, 1, 2: the main's events up
    // to x 2000, the local's from there to 3000.
    const std::vector<DBD_GeomHdr*> mainGeoms = {
        BjBox(100, 0, 400, 300), BjBox(1200, 0, 1500, 300),
        BjBox(1600, 0, 2000, 100),     // ends on the boundary
        BjBox(2100, 0, 2400, 300),
        BjBox(1000, 400, 1100, 450),   // starts on the line between bars 0 and 1
        BjBox(2000, -500, 2200, -400)  // dropped, below the one ending there
    };
    const std::vector<DBD_GeomHdr*> localGeoms = {BjBox(300, 500, 600, 700),
                                                  BjBox(2000, 500, 2300, 600),  // starts on it
                                                  BjBox(2500, 0, 2900, 300), BjBox(3100, 0, 3300, 300)};
    SAS_Scan m(0), l(0);
    ASSERT_EQ(InitScan(&m, BjLink(mainGeoms), 59), 1);
    ASSERT_EQ(InitScan(&l, BjLink(localGeoms), 59), 1);
    BarHdrs bars;
    ASSERT_EQ(bars.SetBar(0.0, 1.0, 1000, SYS_Point(0, 0), 3), 1);
    bars.SetBarFlags(0, 2, 1);
    bars.SetBarFlag(2, 2);
    bars.SetMainScan(&m);
    bars.SetLocalScan(&l);
    ASSERT_EQ(bars.BarsJoint(), 1);
    EXPECT_EQ(m.ordSlot, 0);  // vertical bars keep no order numbers
    BjExpectFresh(m, {mainGeoms[0], mainGeoms[1], mainGeoms[2], mainGeoms[4], localGeoms[1], localGeoms[2]});
    for (DBD_GeomHdr* g : {mainGeoms[3], mainGeoms[5], localGeoms[0], localGeoms[3]})
        g->Delete();
    for (DBD_GeomHdr* g : BjListed(m))
        g->Delete();
    m.listHead = nullptr;
}

TEST(BarJoin, JoinsThatCannotBeMadeLeaveBothScanners)
{
    pit::Scope s;
    DBD_GeomHdr* a = BjBox(0, 0, 100, 100);
    DBD_GeomHdr* b = BjBox(200, 0, 300, 100);
    SAS_Scan m(0), l(0);
    InitScan(&m, BjLink({a}), 59);
    InitScan(&l, BjLink({b}), 59);
    struct Row {
        const char* name;
        double first, second;
        long width;
        int n;
        int withMain, withLocal;
    };
    const Row rows[] = {
        {"no bars", 1.0, 0.0, 100, 0, 1, 1},   {"width 0", 1.0, 0.0, 0, 4, 1, 1},
        {"direction (0, 0)", 0.0, 0.0, 100, 4, 1, 1}, {"no main scanner", 1.0, 0.0, 100, 4, 0, 1},
        {"no local scanner", 1.0, 0.0, 100, 4, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BarHdrs bars;
        bars.SetBar(r.first, r.second, r.width, SYS_Point(0, 0), r.n);
        bars.SetBarFlags(0, r.n, 3);
        if (r.withMain)
            bars.SetMainScan(&m);
        if (r.withLocal)
            bars.SetLocalScan(&l);
        EXPECT_EQ(bars.BarsJoint(), 0);
        EXPECT_EQ(m.eventCount, 4);
        EXPECT_EQ(l.eventCount, 4);
        EXPECT_EQ(m.ordSlot, 0);
        EXPECT_EQ(a->GetData()->GetFlags() & 0x10000u, 0u);
    }
    m.Clear();
    l.Clear();
    a->Delete();
    b->Delete();
}

}  // namespace

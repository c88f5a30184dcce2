// The solder-bridge and starved-thermal checks of the check section on
// database layers: bridges written on the copper layer, boxes that miss or
// hold the layers, starved thermals joined to their thermals, both on
// negative copies too, the thermal scanner that lost its list, and the
// polygon at a point about a void.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rc_section_world.h"
#include "sas_polylist.h"
#include "sas_scan.h"
#include "sdb_group.h"
#include "sdb_layer.h"
#include "sdb_poly.h"
#include "sdb_scanner.h"

namespace {

using CkWorld = RcSectionWorld;

constexpr long kCkQuarter = SYS_HALF_TURN / 2;

// A temporary box polygon; clockwise: a void.
DBD_GeomHdr* CkBox(long x0, long y0, long x1, long y1, int cw = 0)
{
    SYS_Box b(x0, y0, x1, y1);
    DBD_GeomHdr* p = BoxToPoly(b);
    if (cw) {
        static_cast<DB_Poly*>(p)->InvertCW();
        p->SetClockwiseFlag(1);
    }
    return p;
}

DBD_GeomHdr* CkList(const std::vector<DBD_GeomHdr*>& v)
{
    for (size_t i = 0; i < v.size(); ++i)
        SAS_SetListNext(v[i], i + 1 < v.size() ? v[i + 1] : nullptr);
    return v.empty() ? nullptr : v.front();
}

// The extents of a record's geometry.
SYS_Box CkExtents(DB_DFF_Record* r)
{
    ODB_GeomGroupIter it;
    r->GetGeomParent().GetGeomGroupIter(it);
    SYS_Box b(SYS_Point(1L << 30, 1L << 30), SYS_Point(-(1L << 30), -(1L << 30)));
    auto take = [&](DBD_GeomHdr* g) {
        for (long i = 0; i < g->GetPointCount(); ++i) {
            const DBD_GeomPoint* p = g->GetPoint(i);
            b.lowerLeft.x = std::min<long>(b.lowerLeft.x, p->x);
            b.lowerLeft.y = std::min<long>(b.lowerLeft.y, p->y);
            b.upperRight.x = std::max<long>(b.upperRight.x, p->x);
            b.upperRight.y = std::max<long>(b.upperRight.y, p->y);
        }
    };
    DBD_GeomHdr* head = it.IsValid() ? it.GetParent() : nullptr;
    if (head && DB_GeomGroup::Of(head)) {
        for (int more = it.GetGlobalFirstGroup(); more; more = it.GetGlobalNextGroup())
            if (SYS_GeomNode* n = it.GetCurentGeom())
                take(DBD_GeomHdr::FromNode(n));
    } else if (head) {
        take(head);
    }
    return b;
}

template <class R>
std::vector<R*> CkRecords(CkWorld& w, long type)
{
    std::vector<R*> v;
    for (auto* r = static_cast<R*>(w.Ctl(type)->OnGetFirstHeader()); r; r = DBM_Addr<R>(r->GetNextRef()))
        v.push_back(r);
    return v;
}

// Pads of 1000 on layer 1 at x = 0, 1300 (gap 300) and 5000; one mask
// opening over the first two on layer 2, one over the third.
void CkBridgeFixture(CkWorld& w)
{
    w.db->WriteObjects(1, 1, CkList({CkBox(0, 0, 1000, 1000), CkBox(1300, 0, 2300, 1000), CkBox(5000, 0, 6000, 1000)}),
                       0);
    w.db->WriteObjects(2, 2, CkList({CkBox(-500, -500, 2800, 1500), CkBox(4500, -500, 6500, 1500)}), 0);
}

TEST(DffSectionChecks, SolderBridgesOnTheCopperLayer)
{
    CkWorld w;
    CkBridgeFixture(w);
    const SYS_Box all(-100000, -100000, 100000, 100000);
    EXPECT_EQ(w.db->FindSolderBridges(1, 2, all, 1000), 1);
    ASSERT_EQ(w.Count(7), 1);
    auto* bridge = CkRecords<DB_DFF_SolderBridge>(w, 7).front();
    EXPECT_EQ(bridge->GetGeomParent().GetLayerNumber(), 1);
    EXPECT_EQ(w.db->GetCurrentLayer(), 1);
    // The bridge lies in the gap, widened by the 20-unit overlap.
    const SYS_Box e = CkExtents(bridge);
    EXPECT_GE(e.lowerLeft.x, 1000 - 25);
    EXPECT_LE(e.upperRight.x, 1300 + 25);
    EXPECT_GT(e.upperRight.x - e.lowerLeft.x, 300);
    // The regions are released.
    EXPECT_EQ(w.db->regionList, nullptr);
    EXPECT_EQ(w.db->maskRegionList, nullptr);

    struct Row {
        const char* name;
        SYS_Box box;
        long size, bridges;
    };
    const Row rows[] = {
        {"box holding both layers", SYS_Box(-600, -600, 7000, 1600), 1000, 1},
        {"box missing them", SYS_Box(20000, 20000, 30000, 30000), 1000, 0},
        {"size below the gap", all, 250, 0},
        {"box over the far pad only", SYS_Box(4800, -100, 6200, 1100), 1000, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w.db->DeleteLayType(1, 7);
        EXPECT_EQ(w.db->FindSolderBridges(1, 2, r.box, r.size), r.bridges);
        EXPECT_EQ(w.Count(7), r.bridges);
        EXPECT_EQ(w.db->regionList, nullptr);
        EXPECT_EQ(w.db->maskRegionList, nullptr);
    }
}

TEST(DffSectionChecks, SolderBridgesWithoutCopperOrMask)
{
    CkWorld w;
    const SYS_Box all(-100000, -100000, 100000, 100000);
    // Mask without copper: the mask is not taken for copper.
    w.db->WriteObjects(2, 2, CkBox(-500, -500, 2800, 1500), 0);
    EXPECT_EQ(w.db->FindSolderBridges(1, 2, all, 1000), 0);
    EXPECT_EQ(w.db->regionList, nullptr);
    EXPECT_EQ(w.db->maskRegionList, nullptr);
    // Copper without mask.
    w.db->WriteObjects(3, 1, CkList({CkBox(0, 0, 1000, 1000), CkBox(1300, 0, 2300, 1000)}), 0);
    EXPECT_EQ(w.db->FindSolderBridges(3, 4, all, 1000), 0);
    EXPECT_EQ(w.db->regionList, nullptr);
    EXPECT_EQ(w.Count(7), 0);
}

// A template of four 200-wide, 400-long regions from 300 out of its centre
// (east, north, west, south), one thermal of it at each centre on layer 1.
std::vector<DB_DFF_Thermal*> CkThermals(const std::vector<SYS_Point>& centres)
{
    ODB_DFF_ThermalTemplate t;
    if (!t.Create())
        return {};
    t.SetId(7);
    const SYS_Point at[4] = {SYS_Point(300, 0), SYS_Point(0, 300), SYS_Point(-300, 0), SYS_Point(0, -300)};
    for (int k = 0; k < 4; ++k)
        t.AddCheckRegion(206, 400, k * kCkQuarter, at[k]);
    std::vector<DB_DFF_Thermal*> v;
    for (const SYS_Point& c : centres) {
        SYS_Location l;
        l.origin = c;
        l.orientation = 0;
        ODB_DFF_Thermal th;
        if (th.Create(t, l, 1))
            v.push_back(th.GetRecord());
    }
    return v;
}

TEST(DffSectionChecks, StarvedThermalsJoinTheirThermals)
{
    // A plane with voids: one holding the north region of the thermal at
    // (10000, 10000) wholly, one cut by its east region; the thermal at
    // (5000, 5000) wholly covered.
    struct Row {
        const char* name;
        long minTies;
        SYS_Box box;
        long starved;
    };
    const SYS_Box all(-100000, -100000, 100000, 100000);
    const Row rows[] = {
        {"every uncovered region", 0, all, 2},
        {"fewer than three covered", 3, all, 2},
        {"fewer than two covered", 2, all, 0},
        {"a box over the covered thermal only", 0, SYS_Box(4000, 4000, 6000, 6000), 0},
        {"a box over the starved thermal", 0, SYS_Box(9000, 9000, 11000, 11000), 2},
        {"a box missing the thermals", 0, SYS_Box(-9000, -9000, -8000, -8000), 0},
    };
    // Each row also on a negative copy of the layer: the plane's two voids
    // drawn, the copper everywhere else.
    for (const Row& r : rows) {
        for (int negative : {0, 1}) {
            SCOPED_TRACE(std::string(r.name) + (negative ? ", negative copy" : ""));
            CkWorld w;
            if (negative) {
                w.db->WriteObjects(1, 1, CkList({CkBox(9800, 10200, 10200, 10800), CkBox(10500, 9800, 11000, 10200)}),
                                   0);
                w.db->SetNegativeLayer(1, 1);
            } else {
                w.db->WriteObjects(1, 1,
                                   CkList({CkBox(0, 0, 20000, 20000), CkBox(9800, 10200, 10200, 10800, 1),
                                           CkBox(10500, 9800, 11000, 10200, 1)}),
                                   0);
            }
            const std::vector<DB_DFF_Thermal*> th = CkThermals({SYS_Point(10000, 10000), SYS_Point(5000, 5000)});
            ASSERT_EQ(th.size(), 2u);
            EXPECT_EQ(w.db->FindStarvedThermals(1, r.box, r.minTies), r.starved);
            ASSERT_EQ(w.Count(8), r.starved);
            for (DB_DFF_StarvedThermal* s : CkRecords<DB_DFF_StarvedThermal>(w, 8)) {
                EXPECT_EQ(s->GetThermal(), th[0]);
                EXPECT_EQ(s->GetGeomParent().GetLayerNumber(), 1);
                const SYS_Box e = CkExtents(s);
                EXPECT_TRUE((e.lowerLeft.y >= 10290 && e.lowerLeft.x >= 9890) ||
                            (e.lowerLeft.x >= 10290 && e.lowerLeft.y >= 9890));
            }
            ODB_DFF_Thermal h;
            ASSERT_TRUE(h.Rebind(th[0]));
            EXPECT_EQ(h.GetDFF_StarvedThermalCount(), r.starved);
            // The counters are back at four regions for the next run, and the
            // layer's thermals are still the layer's.
            for (DB_DFF_Thermal* t : th)
                EXPECT_EQ(DB_GeomGroup::Of(t->GetGeomParent().GetGeom())->GetNode().GetIndex(), 4);
            EXPECT_EQ(w.db->thermalList, nullptr);
            EXPECT_NE(w.db->GetFirstGeom(1, 4), nullptr);
        }
    }
}

// Solder bridges on a negative copy of the pads (drawn: a frame whose voids
// are the pads) are the plain layer's.
TEST(DffSectionChecks, SolderBridgesOnANegativeCopy)
{
    const SYS_Box all(-100000, -100000, 100000, 100000);
    struct Row {
        const char* name;
        long second;  // x of the second pad
        long bridges;
    } rows[] = {{"gap 300", 1300, 1}, {"gap 1300", 2300, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CkWorld w;
        w.db->WriteObjects(1, 1,
                           CkList({CkBox(-5000, -5000, 10000, 5000), CkBox(0, 0, 1000, 1000, 1),
                                   CkBox(r.second, 0, r.second + 1000, 1000, 1)}),
                           0);
        w.db->SetNegativeLayer(1, 1);
        w.db->WriteObjects(2, 2, CkList({CkBox(-500, -500, 3800, 1500)}), 0);
        EXPECT_EQ(w.db->FindSolderBridges(1, 2, all, 1000), r.bridges);
        ASSERT_EQ(w.Count(7), r.bridges);
        for (auto* bridge : CkRecords<DB_DFF_SolderBridge>(w, 7)) {
            const SYS_Box e = CkExtents(bridge);
            EXPECT_GE(e.lowerLeft.x, 1000 - 25);
            EXPECT_LE(e.upperRight.x, 1300 + 25);
        }
        EXPECT_EQ(w.db->regionList, nullptr);
    }
}

TEST(DffSectionChecks, ThermalScannerThatLostItsListIsEmptied)
{
    CkWorld w;
    ASSERT_EQ(CkThermals({SYS_Point(0, 0), SYS_Point(5000, 0)}).size(), 2u);
    SYS_Box cut(-1000, -1000, 1000, 1000);
    EXPECT_EQ(w.db->SetThermalRegions(1, &cut), 1);
    EXPECT_GT(w.db->thermalSlot.count, 0);
    SDB_Scanner* entry = w.db->GetDB()->GetLayer(1)->GetScanner(4);
    SAS_Scan* s = entry->GetScan();
    ASSERT_NE(s, nullptr);
    ASSERT_GT(s->GetEventCount(), 0);
    // Its list taken away: nothing is found through the stale entries.
    DBD_GeomHdr* first = entry->GetFirstGeom();
    DBD_GeomHdr* last = entry->GetLastGeom();
    entry->SetFirstGeom(nullptr);
    EXPECT_EQ(w.db->SetThermalRegions(1, &cut), 1);
    EXPECT_EQ(w.db->thermalSlot.count, 0);
    EXPECT_EQ(w.db->thermalList, nullptr);
    EXPECT_EQ(s->GetEventCount(), 0);
    // Given back, it is loaded again.
    entry->SetFirstGeom(first);
    entry->SetLastGeom(last);
    EXPECT_EQ(w.db->SetThermalRegions(1, &cut), 1);
    EXPECT_GT(w.db->thermalSlot.count, 0);
}

TEST(DffSectionChecks, PolygonAtAPointAboutAVoid)
{
    CkWorld w;
    // A ring (outline 0..4000 with a void 1000..3000) and an island in the
    // void.
    w.db->WriteObjects(1, 1, CkList({CkBox(0, 0, 4000, 4000), CkBox(1000, 1000, 3000, 3000, 1)}), 0);
    w.db->WriteObjects(1, 1, CkBox(1800, 1800, 2200, 2200), 0);
    struct Row {
        const char* name;
        SYS_Point p;
        long minX;  // of the polygon found; -1: none
    };
    const Row rows[] = {
        {"in the ring's copper", SYS_Point(500, 2000), 0},
        {"in the ring's copper above the void", SYS_Point(2000, 3500), 0},
        {"in the void, beside the island", SYS_Point(1500, 2000), -1},
        {"on the island", SYS_Point(2000, 2000), 1800},
        {"outside", SYS_Point(5000, 2000), -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SYS_Point p = r.p;
        const long id = w.db->GetIdAtPoint(p, 1, 1);
        if (r.minX < 0) {
            EXPECT_EQ(id, 0);
            continue;
        }
        ASSERT_NE(id, 0);
        auto* g = DBM_Addr<DBD_GeomHdr>(static_cast<SYS_Ref>(id));
        long minX = 1L << 40;
        for (long i = 0; i < g->GetPointCount(); ++i)
            minX = std::min<long>(minX, g->GetPoint(i)->x);
        EXPECT_EQ(minX, r.minX);
        EXPECT_FALSE(g->IsClockwise());
    }
}

}  // namespace

// The shared context of the area machinery, the table of saved order
// numbers, and bar sets with the measures of a geometry across them.
#include <gtest/gtest.h>

#include "polyiter_fixture.h"
#include "sas_area.h"
#include "sas_order.h"

namespace {

// Covers the state the area code shares: the global context and its reset, the table that lends
// out order number arrays, and bar sets that sort geometries into parallel strips. The context
// outlives a test, so a pointer to a local bar set must be cleared before the test returns, which
// the reset does here.
TEST(AreaShared, ResetRestoresTheStemTableAndTheThresholds)
{
    BarHdrs bars;
    sas_shared.bars = &bars;
    curTieTable = areaTieTable;
    sas_shared.sliceThreshold = 7;
    sas_shared.largeThreshold = 8;
    sas_shared.clipFlag = 5;
    ResetAreaWorkState();
    EXPECT_EQ(sas_shared.bars, nullptr);
    EXPECT_EQ(curTieTable, stemTieTable);
    EXPECT_EQ(sas_shared.tieTable, stemTieTable);
    EXPECT_EQ(sas_shared.sliceThreshold, 500);
    EXPECT_EQ(sas_shared.largeThreshold, 300);
    EXPECT_EQ(sas_shared.clipFlag, 5u);  // kept
    sas_shared.clipFlag = 1;
    ASSERT_NE(sas_shared.engine, nullptr);
    EXPECT_EQ(UPD_Data::Get(), sas_shared.engine);
    EXPECT_NE(sas_shared.area, nullptr);
}

TEST(AreaShared, OrderSlotsAreHandedOutAndReleased)
{
    ScanOrds o;
    int slot = -1;
    int32_t* a = o.NewOrdPtr(5, &slot);
    ASSERT_NE(a, nullptr);
    // Numbering starts at 1; slot 0 is not handed out, which is why a full table holds kSlots - 1
    // arrays.
    EXPECT_EQ(slot, 1);
    a[4] = 70000;  // beyond 16 bits
    EXPECT_EQ(o.slots[1].ord[4], 70000);
    int32_t* b = o.NewOrdPtr(3, &slot);
    EXPECT_EQ(slot, 2);
    EXPECT_NE(b, nullptr);
    o.GetOrdPtr(0, 1);  // released: the next request takes it again
    o.NewOrdPtr(2, &slot);
    EXPECT_EQ(slot, 1);
    for (int i = 0; i < 200; ++i)
        o.NewOrdPtr(1, &slot);
    EXPECT_EQ(o.used, ScanOrds::kSlots - 1);
    int last = -7;
    // When the table is full the caller gets null, and its slot variable keeps the old value.
    EXPECT_EQ(o.NewOrdPtr(1, &last), nullptr);
    EXPECT_EQ(last, -7);
    o.FreeArr();
    EXPECT_EQ(o.slots[3].ord, nullptr);
}

TEST(AreaShared, BarMembershipAndRanges)
{
    pit::Scope s;
    DB_Poly* small = pit::Make(pit::Corners({{0, 10}, {50, 10}, {50, 40}, {0, 40}, {0, 10}}));
    DB_Poly* straddle = pit::Make(pit::Corners({{0, 90}, {50, 90}, {50, 110}, {0, 110}, {0, 90}}));
    DB_Poly* onLine = pit::Make(pit::Corners({{0, 100}, {50, 100}, {50, 200}, {0, 200}, {0, 100}}));
    DB_Poly* point = pit::Make(pit::Corners({{0, 10}}));
    BarHdrs b;
    EXPECT_EQ(b.GeomInBar(small, 1), 0);  // width 0
    ASSERT_EQ(b.SetBar(1.0, 0.0, 100, SYS_Point(0, 0), 0), 1);
    EXPECT_EQ(b.GeomInBar(small, 1), 1);  // a width but no bars
    EXPECT_EQ(b.GeomInBar(point, 1), 0);
    ASSERT_EQ(b.SetBar(1.0, 0.0, 100, SYS_Point(0, 0), 8), 1);
    EXPECT_EQ(b.end, 800);
    // The range is clipped to the existing bars 0 to 7, and the entry after them stays 0.
    b.SetBarFlags(-5, 100, 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b.bars[i].flags, 3u);
    EXPECT_EQ(b.bars[8].flags, 0u);
    // Setting a flag replaces the old value 3 rather than adding to it, so bar 0 no longer answers
    // to flag 1.
    b.SetBarFlag(0, 2);
    b.SetBarFlag(9, 2);  // no such bar
    EXPECT_EQ(b.GeomInBar(small, 2), 1);
    EXPECT_EQ(b.GeomInBar(small, 1), 0);
    // From y 90 to 110 it crosses the line at 100, so no single bar holds it.
    EXPECT_EQ(b.GeomInBar(straddle, 3), 0);
    // The result is the bar's index plus one, leaving 0 for none: bar 1 gives 2.
    EXPECT_EQ(b.GeomInBar(onLine, 1), 2);
    int first = -1, last = -1;
    ASSERT_EQ(GetBarsRange(onLine, b.rotation, b.start, b.width, first, last), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);  // ends on the line of bar 2: that bar is not touched
    EXPECT_EQ(GetRangeID(straddle, b.rotation, b.start, b.width), 0);
    EXPECT_EQ(GetRangeID(onLine, b.rotation, b.start, b.width), 1);
    EXPECT_EQ(GetBarsRange(onLine, b.rotation, b.start, 0, first, last), 0);
    // Vertical bars measure x.
    ASSERT_EQ(b.SetBar(0.0, 1.0, 100, SYS_Point(0, 0), 4), 1);
    b.SetBarFlags(0, 4, 1);
    EXPECT_EQ(b.GeomInBar(small, 1), 1);
    long lo = 0, hi = 0;
    ASSERT_EQ(GetRangeInDir(small, b.rotation, lo, hi), 1);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 50);
}

}  // namespace

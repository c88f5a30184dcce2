// The composite-layer table: numbering by composite id, lookup by layer
// number, growth past the small keys, and freeing everything it holds.
#include <gtest/gtest.h>

#include "dff_comdb.h"
#include "rc_world.h"
#include "sas_polylist.h"
#include "sas_scan.h"

namespace {

struct CdScope {
    CdScope() : db(new RcDB) { SDB::SetDefaultDB(db); }
    ~CdScope()
    {
        SDB::SetDefaultDB(nullptr);
        delete db;
    }
    CdScope(const CdScope&) = delete;
    CdScope& operator=(const CdScope&) = delete;
    // Temporary geometry headers alive now.
    long TempGeoms() const { return static_cast<DBC_TempGeomCtl*>(db)->GetObjectCount(); }
    RcDB* db;
};

DBD_GeomHdr* CdBox(long x)
{
    SYS_Box b(x, 0, x + 100, 100);
    return BoxToPoly(b);
}

TEST(DffComDB, SmallIdsLiveAtTheirKey)
{
    CdScope s;
    ComDB t;
    EXPECT_EQ(t.GetCount(), 256);
    struct Row {
        const char* name;
        long id, layer;
    };
    const Row rows[] = {
        {"five", 5, -6}, {"minus five", -5, -6}, {"zero", 0, -1}, {"254", 254, -255}, {"minus 254", -254, -255},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(t.LayById(r.id), r.layer);
        ASSERT_NE(t.GetByLay(r.layer), nullptr);
        EXPECT_EQ(t.GetByLay(r.layer), t.GetByLay(-r.layer));
        EXPECT_EQ(t.GetByLay(r.layer)->id, -r.layer);
    }
    EXPECT_EQ(t.GetCount(), 256);
    // Entry 0 is never reserved by an id; unused entries are there, free.
    EXPECT_EQ(t.GetByLay(0)->id, 0);
    EXPECT_EQ(t.GetByLay(-100)->id, 0);
}

TEST(DffComDB, ReservingAgainKeepsTheLists)
{
    CdScope s;
    ComDB t;
    const long lay = t.LayById(7);
    DBD_GeomHdr* g = CdBox(0);
    t.GetByLay(lay)->AddList(g);
    EXPECT_EQ(t.LayById(-7), lay);
    EXPECT_EQ(t.GetByLay(lay)->geomList, g);
}

TEST(DffComDB, LargeIdsGrowByOneAndReuseFreeEntries)
{
    CdScope s;
    ComDB t;
    EXPECT_EQ(t.LayById(255), -256);
    EXPECT_EQ(t.GetCount(), 257);
    EXPECT_EQ(t.LayById(1000), -257);
    EXPECT_EQ(t.LayById(-255), -256);  // found, not grown
    EXPECT_EQ(t.GetCount(), 258);
    EXPECT_EQ(t.GetByLay(-257)->id, 1001);
    // A free entry among the large ones is taken before the table grows.
    t.GetByLay(-256)->id = 0;
    EXPECT_EQ(t.LayById(4000), -256);
    EXPECT_EQ(t.GetCount(), 258);
    EXPECT_EQ(t.LayById(4001), -258);
    EXPECT_EQ(t.GetCount(), 259);
    // At or beyond the count there is no entry.
    EXPECT_EQ(t.GetByLay(-259), nullptr);
    EXPECT_EQ(t.GetByLay(259), nullptr);
    EXPECT_NE(t.GetByLay(-258), nullptr);
}

TEST(DffComDB, ClearFreesListsAndScanners)
{
    CdScope s;
    const long before = s.TempGeoms();
    {
        ComDB t;
        for (long id : {3L, 300L}) {
            ComLyr* e = t.GetByLay(t.LayById(id));
            e->AddList(CdBox(0));
            e->AddList(CdBox(500));
            e->errList = CdBox(1000);
            e->scanner = new SAS_Scan(0);
        }
        EXPECT_EQ(s.TempGeoms(), before + 6);
        t.ClearComDB();
        EXPECT_EQ(s.TempGeoms(), before);
        EXPECT_EQ(t.GetCount(), 256);
        for (int k = 0; k < 256; ++k) {
            const ComLyr* e = t.GetByLay(k);
            EXPECT_EQ(e->id, 0);
            EXPECT_EQ(e->geomList, nullptr);
            EXPECT_EQ(e->errList, nullptr);
            EXPECT_EQ(e->scanner, nullptr);
        }
        EXPECT_EQ(t.LayById(300), -256);
        // What is left at the end goes with the table.
        t.GetByLay(-256)->AddList(CdBox(0));
        t.GetByLay(-256)->scanner = new SAS_Scan(0);
    }
    EXPECT_EQ(s.TempGeoms(), before);
}

}  // namespace

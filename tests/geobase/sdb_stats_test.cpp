// Memory reports of a database: the statistics and fragmentation reports of
// a small database against golden files, the truncation of kilobytes, the
// total sizes and the memory estimate of a scan index.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "sdb_poly.h"
#include "sdb_string.h"
#include "sdb_world.h"
#include "sfmfile.h"

namespace {

// A registered control of fixed sizes: 1,535 allocated and 1,023 used
// bytes, three objects.
struct StatsCtl final : DBC_Ctl {
    void AddToPageMap(DBT_PageMap&) const override {}
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    long GetAllocatedSize() override { return 1535; }
    DBS_Database* GetDB() override { return SDB::GetDefaultDB(); }
    long GetObjectCount() const override { return 3; }
    long GetType() override { return 1; }
    SYS_String GetTypeTitle() override { return SYS_String("Parts"); }
    long GetUsedSize() override { return 1023; }
    void TestIntegrity(DBT_IntegrityTest&) override {}
};

std::string StatsRead(const char* path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text a report writes to a file.
template <class F>
std::string StatsReport(F write)
{
    char name[] = "/tmp/geobase_stats_XXXXXX";
    close(mkstemp(name));
    {
        SFM_File file(name);
        EXPECT_TRUE(file.Open("w"));
        write(&file);
        file.Close();
    }
    std::string text = StatsRead(name);
    std::remove(name);
    return text;
}

struct StatsWorld {
    StatsWorld() : db(new GgDB(2, 2))
    {
        SDB::SetDefaultDB(db);
        *db->GetCtlSlot(1) = &ctl;
        const SYS_Point square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
        DB_Poly::Create(5, 0, square, 0, 0);
        DB_Poly::Create(5, 1, square, 0, 0);
        DB_Poly* p = DB_Poly::Create(5, 1, square, 0, 0);
        p->SetMiscArcData(0, 1);
        DBD_StringHdr* s = db->CreateString(5);
        s->SetString(SYS_String("hello"));
        // A temporary geometry given back: a block on an exact-size free list.
        DBD_GeomHdr* t = db->CreateTempGeom(48, SGN_POLYGON);
        db->DBC_TempGeomCtl::DeleteObject(t);
    }
    ~StatsWorld()
    {
        *db->GetCtlSlot(1) = nullptr;
        delete db;
    }
    GgDB* db;
    StatsCtl ctl;
};

}  // namespace

TEST(DatabaseStatistics, ReportsOfASmallDatabase)
{
    StatsWorld w;
    const std::string stats = StatsReport([&w](SFM_File* f) { w.db->PrintDBStatistics(f); });
    EXPECT_EQ(stats, StatsRead(KORVEL_TEST_GOLDEN "/geobase/db_statistics.txt"));
    const std::string frag = StatsReport([&w](SFM_File* f) { w.db->PrintDBFragmentation(f); });
    EXPECT_EQ(frag, StatsRead(KORVEL_TEST_GOLDEN "/geobase/db_fragmentation.txt"));
    // The control's line: 1,535 bytes are 1 KB, 1,023 bytes 0 KB.
    EXPECT_NE(stats.find(" 1 Parts               \t\tObject Count:     3\tAllocated:     1 KB\tUsed     0 KB\n"),
              std::string::npos);
    // Rules of 81 equals signs and 81 hyphens.
    EXPECT_EQ(stats.substr(0, 83), "\n" + std::string(81, '=') + "\n");
    EXPECT_NE(stats.find("\n  " + std::string(81, '-') + "\n"), std::string::npos);
    // Nothing for a null file.
    w.db->PrintDBStatistics(nullptr);
    w.db->PrintDBFragmentation(nullptr);
}

TEST(DatabaseStatistics, TotalSizes)
{
    StatsWorld w;
    DBS_Database* db = w.db;
    EXPECT_EQ(db->GetTotalGeomCount(), 3);
    EXPECT_EQ(db->GetTotalGeomAllocatedSize(),
              db->GetMultiLayer(0)->GetAllocatedSize() + db->GetMultiLayer(1)->GetAllocatedSize());
    EXPECT_EQ(db->GetTotalGeomUsedSize(), db->GetMultiLayer(0)->GetUsedSize() + db->GetMultiLayer(1)->GetUsedSize());
    EXPECT_EQ(db->GetTotalAllocatedSize(),
              1535 + db->GetTotalGeomAllocatedSize() + db->DBC_MiscGeomCtl::GetAllocatedSize() +
                  db->GetUndoAllocatedSize() + db->DBC_TempGeomCtl::GetAllocatedSize() +
                  db->DBC_StringCtl::GetAllocatedSize());
    // The undo log is not part of the used size.
    EXPECT_EQ(db->GetTotalUsedSize(), 1023 + db->GetTotalGeomUsedSize() + db->DBC_MiscGeomCtl::GetUsedSize() +
                                          db->DBC_TempGeomCtl::GetUsedSize() + db->DBC_StringCtl::GetUsedSize());
}

TEST(DatabaseStatistics, ScanMemoryEstimate)
{
    // 1,000 for the scan, 18 per slider slot, 16 per event, 8 per crossing
    // point, 88 per segment; 84 per further slider snapshot.
    EXPECT_EQ(SDB_ScanMemorySize(0, 0, 0, 0, 0), 1000);
    EXPECT_EQ(SDB_ScanMemorySize(10, 0, 3, 5, 2), 1000 + 180 + 48 + 40 + 176);
    EXPECT_EQ(SDB_ScanMemorySize(10, 1, 0, 0, 0), 1000 + (180 + 84) * 2 - 84);
}

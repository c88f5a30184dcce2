// The developer drivers of the area algebra: each run twice leaves a result
// in the output scanner and frees the previous one (ASan sees any leak);
// the hatch-line counts; dumps only into a set debug folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_drivers.h"
#include "sas_region.h"
#include "sas_scan.h"
#include "sdb_poly.h"

namespace {

int Pieces(SAS_Scan* s)
{
    int n = 0;
    for (DBD_GeomHdr* g = s ? s->listHead : nullptr; g; g = SAS_ListNext(g))
        ++n;
    return n;
}

// A region listing a polyline and a circle (its list entries are the
// test's own).
struct DriverTest : ::testing::Test {
    pit::Scope scope;
    SAS_Reg reg;
    std::vector<NodeList> entries;
    std::vector<DBD_GeomHdr*> geoms;
    void SetUp() override
    {
        unsetenv("KORVEL_GEOBASE_DEBUG_DIR");
        const SYS_Point pts[3] = {SYS_Point(1000, 1000), SYS_Point(4000, 1500), SYS_Point(6000, 4000)};
        DB_Poly* line = DB_Poly::Create(3, 1, pts, 0, 0);
        geoms.push_back(line);
        DB_Circle* c = DB_Circle::Create(1, SYS_Point(3000, 5000), 800, 0);
        if (c)
            geoms.push_back(c);
        entries.resize(geoms.size());
        for (size_t i = 0; i < geoms.size(); ++i) {
            entries[i].node = geoms[i];
            entries[i].next = i + 1 < geoms.size() ? &entries[i + 1] : nullptr;
        }
        reg.outHead = &entries[0];
    }
    void TearDown() override
    {
        reg.outHead = nullptr;
        ClearAlgData();
        for (DBD_GeomHdr* g : geoms)
            g->Delete();
        unsetenv("KORVEL_GEOBASE_DEBUG_DIR");
    }
};

TEST_F(DriverTest, MultiAlgTstTwiceGivesResultsAndCountsHatchLines)
{
    ClearAlgData();
    EXPECT_EQ(GetOutScanner(), nullptr);
    ClearAlgData();  // nothing to clear: only the tree engine
    SYS_Point p1(0, 0), p2(8000, 8000), p3(8000, 0);
    struct Case {
        double angle;
        int counter;
    };
    // Width 400: lines 200 apart; vertical at 90 and 180, x from 0 below
    // 8000; at 0 the left y rises from 0 by 200 while below 8000.
    for (const Case& c : {Case{90, 41}, Case{180, 41}, Case{0, 41}, Case{0, 41}}) {
        MultiAlgTst(&reg, 400, &p1, &p2, &p3, c.angle);
        EXPECT_EQ(AlgHatchCounter(), c.counter) << c.angle;
        ASSERT_NE(GetOutScanner(), nullptr) << c.angle;
        EXPECT_GT(Pieces(GetOutScanner()), 0) << c.angle;
        // The region's geometries are still the caller's.
        EXPECT_EQ(geoms[0]->GetPointCount(), 3);
    }
    // At 30 degrees the spacing along y is 200 / cos 30.
    MultiAlgTst(&reg, 400, &p1, &p2, &p3, 30);
    EXPECT_GT(AlgHatchCounter(), 1);
    EXPECT_GT(Pieces(GetOutScanner()), 0);
    // A width under 2 gives no spacing: no hatch lines, no endless loop.
    MultiAlgTst(&reg, 1, &p1, &p2, &p3, 90);
    EXPECT_EQ(AlgHatchCounter(), 1);
    MultiAlgTst(&reg, 1, &p1, &p2, &p3, 0);
    EXPECT_EQ(AlgHatchCounter(), 1);
    ClearAlgData();
    EXPECT_EQ(GetOutScanner(), nullptr);
}

TEST_F(DriverTest, DumpGoesToTheDebugFolderOnlyWhenSet)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "korvel_drivers_dump";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SYS_Point p1(0, 0), p2(8000, 8000), p3(8000, 0);
    MultiAlgTst(&reg, 400, &p1, &p2, &p3, 90);
    EXPECT_FALSE(std::filesystem::exists(dir / "out_algb."));
    setenv("KORVEL_GEOBASE_DEBUG_DIR", dir.c_str(), 1);
    MultiAlgTst(&reg, 400, &p1, &p2, &p3, 90);
    EXPECT_TRUE(std::filesystem::exists(dir / "out_algb."));
    EXPECT_GT(std::filesystem::file_size(dir / "out_algb."), 0u);
    std::filesystem::remove_all(dir);
}

TEST_F(DriverTest, TreeTestBarJoinAndUniteTwice)
{
    SYS_Point p1(0, 0), p2(8000, 8000);
    for (int run = 0; run < 2; ++run) {
        AlgTreeTst(&reg, 300, &p1, nullptr, nullptr, 0);
        BarJoinTest(&reg, 400, &p1, &p2, 2, 0);
        ASSERT_NE(GetOutScanner(), nullptr);
        EXPECT_GT(Pieces(GetOutScanner()), 0);
        BarJoinTest(&reg, 400, &p1, &p2, 2, 90);
        ASSERT_NE(GetOutScanner(), nullptr);
    }
    // Two scanners of one box each, united twice: the first result is
    // freed by the second run.
    UPD_Data::Get()->inList.Clear();
    const SYS_Point a[5] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const SYS_Point b[5] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 50}};
    DB_Poly* ga = DB_Poly::Create(5, 1, a, 0, 0);
    DB_Poly* gb = DB_Poly::Create(5, 1, b, 0, 0);
    {
        SAS_Scan sa, sb;
        sa.LoadNode(&ga->GetNode());
        sa.SortX();
        ASSERT_EQ(sa.Update(), 1);
        sb.LoadNode(&gb->GetNode());
        sb.SortX();
        ASSERT_EQ(sb.Update(), 1);
        SAS_YSlider* sliders[2] = {&sa.slider, &sb.slider};
        SAS_Scan* first = UniteTest(sliders, 2);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(GetOutScanner(), first);
        EXPECT_GT(first->eventCount, 0);
        SAS_Scan* second = UniteTest(sliders, 2);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(GetOutScanner(), second);
        EXPECT_GT(second->eventCount, 0);
        ClearAlgData();
    }
    UPD_Data::Get()->inList.Clear();
    ga->Delete();
    gb->Delete();
}

TEST(AlgDrivers, NearGridLine)
{
    struct Case {
        long v, step, origin;
        int hit;
        long out;
    } cases[] = {
        {105, 100, 0, 1, 5}, {95, 100, 0, 1, -5}, {106, 100, 0, 0, 0}, {-103, 100, 0, 1, -3},
        {1003, 100, 7, 1, 3}, {1050, 100, 7, 0, 0}, {1012, 100, 7, 1, 12},
    };
    for (const Case& c : cases) {
        long out = 0;
        EXPECT_EQ(NearGridLine(c.v, c.step, c.origin, &out), c.hit) << c.v;
        if (c.hit)
            EXPECT_EQ(out, c.out) << c.v;
    }
}

}  // namespace

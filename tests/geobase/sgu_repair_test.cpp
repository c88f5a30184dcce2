// Checking and repairing the arcs of a polygon, and the offset engine's file
// driver in the debug folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_dump.h"
#include "sdb_debugdraw.h"
#include "sgu.h"

using pit::A;
using pit::P;
using pit::Pt;

namespace {

// The polygon of pts; a point equal to the one before it is written after
// the polygon is made (making one nudges such a point).
DB_Poly* SrMake(const std::vector<Pt>& pts)
{
    std::vector<Pt> apart = pts;
    for (size_t i = 1; i < apart.size(); ++i)
        if (apart[i].x == pts[i - 1].x && apart[i].y == pts[i - 1].y)
            apart[i].x += 7;
    DB_Poly* g = pit::Make(apart);
    ODB_PolyGeomIter it(&g->GetNode());
    it.GetFirst();
    for (size_t i = 0; i < pts.size(); ++i, it.GetNext())
        if (apart[i].x != pts[i].x)
            it.SetPoint(SYS_Point(pts[i].x, pts[i].y));
    return g;
}

}  // namespace

TEST(SguRepair, CountsTheFaultsOfAPolygon)
{
    pit::Scope scope;
    const struct {
        const char* name;
        std::vector<Pt> pts;
        int problems;
    } cases[] = {
        {"sound, with a quarter circle", {A(1000, 0, 0, 0, 1000), P(0, 1000), P(1000, 0)}, 0},
        {"arc ends 4 off their circle", {A(1004, 0, 0, 0, 1000), P(0, 1000), P(1004, 0)}, 0},
        {"arc ends 5 off their circle", {A(1005, 0, 0, 0, 1000), P(0, 1000), P(1005, 0)}, 1},
        {"equal neighbours", pit::Corners({{0, 0}, {10, 0}, {10, 0}, {0, 10}}), 1},
        {"point out of range", pit::Corners({{0, 0}, {1066800001, 0}, {0, 10}}), 1},
        {"arc ends within 4 units", {A(0, 0, 0, 500, 500), P(3, 0), P(0, 100)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountPolyProblems(SrMake(c.pts)), c.problems);
    }
    EXPECT_EQ(CountPolyProblems(nullptr), 0);
}

TEST(SguRepair, MovesArcCentresOntoTheBisector)
{
    pit::Scope scope;
    // A quarter circle of radius 1000 round the origin from (1000,0) to
    // (0,1000), its centre moved along x, and a repeated point that makes
    // the polygon faulty (the repair only runs on a faulty polygon).
    const struct {
        const char* name;
        std::vector<Pt> in;
        int changes;
        std::vector<Pt> out;
    } cases[] = {
        {"centre 3 off: moved back",
         {A(1000, 0, 3, 0, 1000), P(0, 1000), P(0, 1000), P(1000, 0)},
         2,
         {A(1000, 0, 0, 0, 1000), P(0, 1000), P(1000, 0)}},
        {"centre 2 off: left",
         {A(1000, 0, 2, 0, 1000), P(0, 1000), P(0, 1000), P(1000, 0)},
         1,
         {A(1000, 0, 2, 0, 1000), P(0, 1000), P(1000, 0)}},
        {"clockwise, centre 3 off",
         {A(0, 1000, -3, 0, -1000), P(1000, 0), P(1000, 0), P(0, 1000)},
         2,
         {A(0, 1000, 0, 0, -1000), P(1000, 0), P(0, 1000)}},
        {"centre 40,001 off: straight",
         {A(1000, 0, 40001, 0, 1000), P(0, 1000), P(1000, 0)},
         1,
         {P(1000, 0), P(0, 1000), P(1000, 0)}},
        // A chord of 3 units in x with an end on the centre's height
        // cannot fix the circle.
        {"narrow chord: straight", {A(0, 0, 500, 0, 500), P(2, 100), P(0, 200)}, 1, {P(0, 0), P(2, 100), P(0, 200)}},
        // A half circle whose centre sits 3 units above its ends: the
        // centre comes down to their height.
        {"centre above the ends", {A(-1000, 0, 0, 3, -1000), P(1000, 0), P(1000, 0), P(0, -3000)}, 2,
         {A(-1000, 0, 0, 0, -1000), P(1000, 0), P(0, -3000)}},
        {"sound: nothing", {A(1000, 0, 0, 0, 1000), P(0, 1000), P(1000, 0)}, 0,
         {A(1000, 0, 0, 0, 1000), P(0, 1000), P(1000, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DB_Poly* g = SrMake(c.in);
        EXPECT_EQ(RepairArcs(g), c.changes);
        EXPECT_EQ(pit::Read(g), c.out);
        EXPECT_EQ(CountPolyProblems(g), 0);
    }
    EXPECT_EQ(RepairArcs(nullptr), 0);
}

namespace {

// A temporary debug folder named by the environment for one test.
struct SrDebugDir {
    SrDebugDir()
    {
        char name[] = "/tmp/korvel_sgu_repair_XXXXXX";
        dir = mkdtemp(name);
        setenv("KORVEL_GEOBASE_DEBUG_DIR", dir.c_str(), 1);
    }
    ~SrDebugDir()
    {
        unsetenv("KORVEL_GEOBASE_DEBUG_DIR");
        std::filesystem::remove_all(dir);
    }
    SrDebugDir(const SrDebugDir&) = delete;
    SrDebugDir& operator=(const SrDebugDir&) = delete;
    std::string Path(const char* name) const { return dir + "/" + name; }
    std::string dir;
};

std::string SrText(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The "x,y,r" lines of a polygon as the driver writes them.
std::string SrLines(DBD_GeomHdr* g)
{
    char* buf = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buf, &size);
    static_cast<DB_Poly*>(g)->OutPoly(f);
    std::fclose(f);
    std::string s(buf, size);
    std::free(buf);
    return s;
}

}  // namespace

TEST(SguRepair, ExpandFileOffsetsThePolygonOfTheDebugFolder)
{
    pit::Scope scope;
    SrDebugDir folder;
    EXPECT_EQ(GeobaseDebugPath("exp.txt"), folder.Path("exp.txt"));
    // A counter-clockwise square of side 10,000 with one edge bulging into
    // a half circle, width 1,000: side 0 (to the left) shrinks it, side 1
    // grows it.
    const std::vector<Pt> shape = {P(0, 0), P(10000, 0), A(10000, 10000, 5000, 10000, 5000), P(0, 10000), P(0, 0)};
    DB_Poly* input = pit::Make(shape, 1000);
    ASSERT_EQ(F_Poly(input, folder.Path("exp.txt").c_str(), "L"), 0);  // no polygon after it
    SGU_Expand driver;
    driver.ExpandFile();
    const std::string out1 = SrText(folder.Path("out1.txt")), out2 = SrText(folder.Path("out2.txt"));

    // The same offset made directly.
    ODB_PolyGeomIter in(&input->GetNode());
    in.MakeAllMonoArcs();
    SGU_Expand direct;
    direct.ExpandPolyGeom(&in, 1000, static_cast<SGU_ExpandMode>(ExpTwoSides | ExpClosed | ExpNoWalkBack), nullptr,
                          nullptr);
    ODB_PolyGeomIter side0, side1;
    direct.GetPolyGeomIter(&side0, 0);
    direct.GetPolyGeomIter(&side1, 1);
    ASSERT_NE(side0.GetParent(), nullptr);
    ASSERT_NE(side1.GetParent(), nullptr);
    EXPECT_EQ(out2, SrLines(side0.GetParent()));
    EXPECT_EQ(out1, SrLines(side1.GetParent()));
    // Hand-checked corners: the shrunk square's lower left (1000,1000), the
    // grown one's bottom edge at y = -1000 and its half circle of radius
    // 6,000 round (5000,10000).
    EXPECT_NE(out2.find("1000,1000,0\n"), std::string::npos) << out2;
    EXPECT_NE(out1.find("0,-1000,0\n"), std::string::npos) << out1;
    EXPECT_NE(out1.find("5000,10000,6000\n"), std::string::npos) << out1;
    EXPECT_NE(out2.find("5000,10000,4000\n"), std::string::npos) << out2;

    // Without the input file, or without the folder, nothing is written.
    std::filesystem::remove(folder.Path("out1.txt"));
    std::filesystem::remove(folder.Path("out2.txt"));
    std::filesystem::remove(folder.Path("exp.txt"));
    driver.ExpandFile();
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out1.txt")));
    ASSERT_EQ(F_Poly(input, folder.Path("exp.txt").c_str(), "L"), 0);  // no polygon after it
    unsetenv("KORVEL_GEOBASE_DEBUG_DIR");
    EXPECT_EQ(GeobaseDebugPath("exp.txt"), "");
    driver.ExpandFile();
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out1.txt")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out2.txt")));
}

// Text dump of result pieces of the polygon-algebra map.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "polyiter_fixture.h"
#include "sas_algb.h"
#include "sas_scan.h"
#include "sdb_poly.h"

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AlgbDump, PutPolylineWritesOneGeometryOrTheList)
{
    pit::Scope scope;
    const std::string path = (std::filesystem::temp_directory_path() / "korvel_putpolyline.txt").string();
    DB_Poly* a = pit::Make({pit::P(0, 0), pit::A(1000, 0, 500, 0, 500), pit::P(2000, 1000)});
    DB_Circle* c = DB_Circle::CreateTemp(SYS_Point(3000, 0), 250);
    SAS_SetListNext(a, c);
    EXPECT_EQ(AlgbMap::PutPolyline(nullptr, path.c_str(), "L"), 0);
    EXPECT_EQ(AlgbMap::PutPolyline(a, path.c_str(), "L"), 2);
    const std::string list = Slurp(path);
    EXPECT_EQ(AlgbMap::PutPolyline(a, path.c_str(), "w"), 0);
    const std::string one = Slurp(path);
    // Lengths in the database's unit (38,100 units a mil, two decimals); an
    // arc's centre and radius follow the point where it starts.
    const std::string head = "------------------\n  * Layer 1\n";
    const std::string poly = "(0,0)\n(0.03,0)Arc (0.01,0)  Radius 0.01\n(0.05,0.03)\n\n";
    EXPECT_EQ(list, head + poly + "Circle:  Center (0.08,0)  Radius 0.01\n\n");
    EXPECT_EQ(one, head + poly);
    // The mode is passed to the open: "a" appends.
    EXPECT_EQ(AlgbMap::PutPolyline(a, path.c_str(), "a"), 0);
    EXPECT_EQ(Slurp(path), head + poly + head + poly);
    SAS_SetListNext(a, nullptr);
    a->Delete();
    c->Delete();
    std::remove(path.c_str());
}

}  // namespace

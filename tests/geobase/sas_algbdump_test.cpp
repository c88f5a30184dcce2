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
#include "sdb_database.h"
#include "uidraw.h"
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

// A database whose drawing surface records what is drawn.
struct DrawLog final : UI_DrawArea {
    void StartXORDraw() override {}
    void EndXORDraw() override {}
    void XORPenColor(const long& c) override { log += "c" + std::to_string(c) + " "; }
    void XORMoveTo(const SYS_Point&) override { log += "m "; }
    void XORLineTo(const SYS_Point&) override { log += "l "; }
    void GetVP(SYS_Box& b) override { b = SYS_Box(-1, -1, 1, 1); }
    void EraseRect(SYS_Box) override { log += "erase "; }
    void FitRectToWindow(SYS_Box& b) override
    {
        log += "fit " + std::to_string(b.lowerLeft.x) + "," + std::to_string(b.lowerLeft.y) + "," +
               std::to_string(b.upperRight.x) + "," + std::to_string(b.upperRight.y) + " ";
    }
    std::string log;
};

struct DrawDb final : DBS_Database {
    DrawDb() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
    UI_DrawArea* GetDrawArea() override { return &area; }
    DrawLog area;
};

TEST(AlgbDump, LevelAndZoomedFaceDrawing)
{
    DrawDb* db = new DrawDb;
    SDB::SetDefaultDB(db);
    {
        AlgbMap map;
        map.SetApplVertexSize(static_cast<int>(sizeof(AreaVertex)));
        map.SetLayerNumber(1);
        auto box = [](long x0, long y0, long x1, long y1) {
            const SYS_Point p[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
            DB_Poly* g = DB_Poly::CreateTemp(0, 5);
            g->SetTemp(5, p);
            return g;
        };
        map.AddGeom(box(-500, -500, 500, 500), 0, -1, 0);
        map.AddGeom(box(5, 5, 95, 95), 1, 0, 0);
        ASSERT_GT(map.UpdateLayer(0), 0);
        SYS_Point in(50, 50);
        AreaVertex* f = map.GetVertex(&in, 0);
        ASSERT_NE(f, nullptr);
        db->area.log.clear();
        f->D_VtxZ();
        const std::string zoom = db->area.log;
        db->area.log.clear();
        map.D_Level(0);
        const std::string level = db->area.log;
        // The view is cleared and fitted to the box widened by twice its
        // width; the face's two pieces in the colour of input 0.
        EXPECT_EQ(zoom, "erase fit -175,-175,275,275 c9 m l l m l l c15 ");
        // Every piece once: the free face's outline and the upper box piece
        // (its island, from its left side), then the lower box piece.
        EXPECT_EQ(level, "c10 m l l m l l m l l c9 m l l c15 ");
    }
    SDB::SetDefaultDB(nullptr);
    delete db;
}

}  // namespace

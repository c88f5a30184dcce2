// Scan-unit checks: geometry defects, backward steps, the event order test
// and the polygon clip against a box.
#include <gtest/gtest.h>

#include <vector>

#include "polyiter_fixture.h"
#include "sas_checks.h"
#include "sas_scan.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sdb_scanner.h"

namespace {

TEST(SasChecks, GeomCheckDefects)
{
    pit::Scope scope;
    // The limit is exclusive: a corner lying exactly on it already counts. In the off-circle arc
    // both ends stand 105 from the centre against a radius of 100, one defect for each end, hence
    // 2. The 'm' arc starts at y = -50 and ends at y = 112 about a centre at y = 0, so it has
    // points on both sides.
    struct {
        const char* name;
        std::vector<pit::Pt> pts;
        const char* mode;
        int want;
    } cases[] = {
        {"fit", pit::Corners({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), "", 0},
        {"corner at the limit", pit::Corners({{0, 0}, {1066800000, 0}, {0, 10}}), "", 1},
        // a quarter arc from (100, 0) to (0, 100) about the origin
        {"good arc", {pit::A(100, 0, 0, 0, 100), pit::P(0, 100)}, "", 0},
        {"ends off the circle", {pit::A(105, 0, 0, 0, 100), pit::P(0, 105)}, "", 2},
        // with 'm' the arc must stay on one side of its centre's height
        {"arc passing the centre height", {pit::A(100, -50, 0, 0, 112), pit::P(0, 112)}, "m", 1},
        {"alone in its list", pit::Corners({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), "A", 1},
    };
    for (const auto& c : cases) {
        DB_Poly* g = pit::Make(c.pts);
        EXPECT_EQ(GeomCheck(g, c.mode), c.want) << c.name;
    }
    // a repeated corner (set after creation: the record is made from
    // distinct corners)
    DB_Poly* rep = pit::Make(pit::Corners({{0, 0}, {10, 0}, {10, 5}, {0, 10}}));
    // Lowers the third corner from (10, 5) to (10, 0), onto the second, which leaves a step of no
    // length.
    rep->GetPoint(2)->y = 0;
    EXPECT_EQ(GeomCheck(rep, ""), 1);
    DB_Circle* circle = DB_Circle::Create(1, SYS_Point(0, 0), 50, 0);
    EXPECT_EQ(GeomCheck(circle, ""), 0);
    // A full circle lies on both sides of its centre's height, so 'm' counts it.
    EXPECT_EQ(GeomCheck(circle, "m"), 1);
    // centre + radius beyond the limit, computed without overflow
    DB_Circle* huge = DB_Circle::Create(1, SYS_Point(1066700000, 0), 2000000000, 0);
    // The sum is 3066700000, more than a 32-bit signed integer can hold.
    EXPECT_EQ(GeomCheck(huge, ""), 1);
    // two geometries of one list: one step each
    DB_Poly* a = pit::Make(pit::Corners({{0, 0}, {10, 0}}));
    DB_Poly* b = pit::Make(pit::Corners({{0, 5}, {10, 5}, {20, 5}}));
    // Moves the last corner onto the second, (10, 5).
    b->GetPoint(2)->x = 10;
    SDB_Scanner list;
    list.AddHeadGeom(b);
    // Added at the head after b, so a comes first and a walk starting from it reaches b.
    list.AddHeadGeom(a);
    EXPECT_EQ(GeomCheck(a, "A"), 3);
}

TEST(SasChecks, BackStepsAndEventOrder)
{
    pit::Scope scope;
    DB_Poly* square = pit::Make(pit::Corners({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    // Points are compared by x, then y: (10, 10) to (0, 10) goes back in x, and (0, 10) to (0, 0)
    // goes back in y at equal x.
    EXPECT_EQ(CountBackSteps(square), 2);
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), 5, 0);
    EXPECT_EQ(CountBackSteps(c), 0);

    EXPECT_EQ(CountOrdErrors(nullptr, 0), 0);
    EXPECT_EQ(TestScanOrd(nullptr), 0);
    SAS_Scan s;
    DB_Poly* p = pit::Make(pit::Corners({{5, 5}}));
    DB_Poly* polys[] = {p, p, p};
    s.LoadArr(polys, 3);
    s.eventCount = 3;
    s.events.items[0].SetOrd(3);
    s.events.items[1].SetOrd(2);
    s.events.items[2].SetOrd(4);
    // Of the orders 3, 2, 4 only the step from 3 to 2 falls.
    EXPECT_EQ(CountOrdErrors(&s, 0), 1);
    EXPECT_EQ(TestScanOrd(&s), 1);
    s.events.items[1].SetOrd(3);
    // With 3, 3, 4 nothing falls; equal neighbours are allowed.
    EXPECT_EQ(CountOrdErrors(&s, 0), 0);
    s.eventCount = 0;
}

TEST(SasChecks, ClipPolyToBoxRuns)
{
    pit::Scope scope;
    LCC_Array out;
    // The element size must be that of the entry type, as the results are read back by casting.
    out.Init(static_cast<int>(sizeof(SAS_PolyClipEntry)), 8);
    const SYS_Box box(0, 0, 100, 100);
    DB_Poly* u = pit::Make(pit::Corners({{-50, 20}, {150, 20}, {150, 80}, {-50, 80}}));
    ODB_PolyGeomIter it(&u->GetNode());
    // The sides at y = 20 and y = 80 cross the box, while the one joining them at x = 150 stays
    // outside, so points 0 to 1 and 2 to 3 form separate runs.
    EXPECT_EQ(ClipPolyToBox(it, box, out), 2);
    ASSERT_EQ(out.GetCount(), 2);
    const auto* e = static_cast<const SAS_PolyClipEntry*>(out.GetSecPtr(0));
    EXPECT_EQ(e->geom, u);
    EXPECT_EQ(e->first, 0);
    EXPECT_EQ(e->last, 1);
    EXPECT_EQ(e->kind, 2);
    e = static_cast<const SAS_PolyClipEntry*>(out.GetSecPtr(1));
    EXPECT_EQ(e->first, 2);
    EXPECT_EQ(e->last, 3);
    DB_Poly* away = pit::Make(pit::Corners({{200, 0}, {300, 50}}));
    ODB_PolyGeomIter it2(&away->GetNode());
    EXPECT_EQ(ClipPolyToBox(it2, box, out), 0);
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(50, 50), 5, 0);
    ODB_PolyGeomIter it3(&c->GetNode());
    // Even a circle wholly inside the box gives no run.
    EXPECT_EQ(ClipPolyToBox(it3, box, out), 0);
}

}  // namespace

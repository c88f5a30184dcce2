// Debug drawing: the calls a recording surface receives, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_scan.h"
#include "sas_seg.h"
#include "sdb_debugdraw.h"
#include "sdb_geom.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "systrans.h"
#include "uidraw.h"

namespace {

std::string DdP(const SYS_Point& p)
{
    std::string s = "(";
    s += std::to_string(p.x);
    s += ",";
    s += std::to_string(p.y);
    s += ")";
    return s;
}

// Logs each drawing call as one string, in call order. "[" and "]" stand for the start and end of
// an XOR drawing, so a test sees which calls share one bracket pair.
struct DdRecorder final : UI_DrawArea {
    void StartXORDraw() override { log.push_back("["); }
    void EndXORDraw() override { log.push_back("]"); }
    void XORPenColor(const long& c) override { log.push_back("color " + std::to_string(c)); }
    void XORCross(const SYS_Point& p) override { log.push_back("cross " + DdP(p)); }
    void XORMoveTo(const SYS_Point& p) override { log.push_back("move " + DdP(p)); }
    void XORLineTo(const SYS_Point& p) override { log.push_back("line " + DdP(p)); }
    void XORFrameArc(const SYS_Box& b, const SYS_Point& f, const SYS_Point& t) override
    {
        std::string s = "arc ";
        s += DdP(b.lowerLeft);
        s += DdP(b.upperRight);
        s += " ";
        s += DdP(f);
        s += DdP(t);
        log.push_back(s);
    }
    void XORFrameOval(const SYS_Point& c, const long& r) override
    {
        log.push_back("oval " + DdP(c) + " " + std::to_string(r));
    }
    // Reports a fixed view and logs nothing; the same box turns up as "erase (-1,-1)(1,1)" in the
    // D_ZoomPoly check.
    void GetVP(SYS_Box& b) override { b = SYS_Box(-1, -1, 1, 1); }
    void EraseRect(SYS_Box b) override { log.push_back("erase " + DdP(b.lowerLeft) + DdP(b.upperRight)); }
    void FitRectToWindow(SYS_Box& b) override { log.push_back("fit " + DdP(b.lowerLeft) + DdP(b.upperRight)); }
    // Swapping with an empty vector clears the log, so each expectation sees just the calls made
    // since the previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> v;
        v.swap(log);
        return v;
    }
    std::vector<std::string> log;
};

// Hands out its own recorder as the draw area, which is how the D_ functions, given no surface,
// reach the log.
struct DdDb final : DBS_Database {
    DdDb() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
    UI_DrawArea* GetDrawArea() override { return &rec; }
    DdRecorder rec;
};

// The recorder lives inside the database, so a reference to it is valid only as long as the scope
// that owns the database.
struct DdScope {
    DdScope() : db(new DdDb) { SDB::SetDefaultDB(db); }
    ~DdScope() { delete db; }
    DdDb* db;
};

using DdLog = std::vector<std::string>;

TEST(SdbDebugDraw, BaseAndDerivedForms)
{
    DdScope s;
    DdRecorder& r = s.db->rec;
    D_Point(2.5, -2.5);
    D_Point(-0.4, 0.4);
    // Coordinates round to the nearest integer with halves away from zero: 2.5 gives 3, -2.5 gives
    // -3, and both -0.4 and 0.4 give 0.
    EXPECT_EQ(r.Take(), (DdLog{"[", "cross (3,-3)", "]", "[", "cross (0,0)", "]"}));
    D_Arc(10, 0, 0, 10, 0, 0, 10);
    D_Arc(10, 0, 0, 10, 0, 0, -10);
    // The box is the centre (0,0) plus and minus 10. A negative radius leaves the box alone but
    // swaps the ends, so the second arc runs from (0,10) to (10,0).
    EXPECT_EQ(r.Take(), (DdLog{"[", "arc (-10,-10)(10,10) (10,0)(0,10)", "]", "[",
                               "arc (-10,-10)(10,10) (0,10)(10,0)", "]"}));
    D_Box(0, 0, 10, 5);
    EXPECT_EQ(r.Take(), (DdLog{"[", "move (0,0)", "line (10,0)", "]", "[", "move (10,0)", "line (10,5)", "]", "[",
                               "move (10,5)", "line (0,5)", "]", "[", "move (0,5)", "line (0,0)", "]"}));
    D_X(7);
    EXPECT_EQ(r.Take(), (DdLog{"[", "move (7,-1066800000)", "line (7,1066800000)", "]"}));
    D_Color(4);
    D_Cir(SYS_Point(1, 2), -5);
    D_Box(SYS_Point(5, 5), 1);
    // The circle's negative radius reaches the surface unchanged. The box form takes a centre and
    // a half side: 5 - 1 = 4 and 5 + 1 = 6.
    EXPECT_EQ(r.Take(), (DdLog{"[", "color 4", "]", "[", "oval (1,2) -5", "]", "[", "move (4,4)", "line (6,4)", "]",
                               "[", "move (6,4)", "line (6,6)", "]", "[", "move (6,6)", "line (4,6)", "]", "[",
                               "move (4,6)", "line (4,4)", "]"}));
    // A transform of scale 2 about (10, 10), so that it also moves: points
    // as lengths, segments through the whole transform.
    SYS_Transform t;
    t.SetScale(SYS_Point(10, 10), 2.0);
    D_Point(SYS_Point(3, 4), t);
    // Only the scale applies, 3 * 2 = 6 and 4 * 2 = 8; the whole transform would give (-4,-2).
    EXPECT_EQ(r.Take(), (DdLog{"[", "cross (6,8)", "]"}));
    D_Seg(SYS_Point(3, 4), SYS_Point(5, 4), t);
    // Each coordinate goes through 10 + (v - 10) * 2, so 3 becomes -4, 4 becomes -2 and 5 becomes
    // 0.
    EXPECT_EQ(r.Take(), (DdLog{"[", "move (-4,-2)", "line (0,-2)", "]"}));
    // Null pointers draw nothing.
    D_Point(static_cast<const SYS_Point*>(nullptr));
    D_Poly(static_cast<const DBD_GeomHdr*>(nullptr));
    EXPECT_TRUE(r.Take().empty());
}

TEST(SdbDebugDraw, Geometries)
{
    DdScope s;
    DdRecorder& r = s.db->rec;
    DB_Poly* g = pit::Make({pit::P(0, 0), pit::A(10, 0, 10, 10, 10), pit::P(20, 10), pit::P(20, 20), pit::P(30, 20)});
    for (int n : {4, 9, -1})
        D_Point(g, n);
    // Index 4 is the last of the five points; 9 and -1 lie outside the range and fall back to that
    // same point.
    EXPECT_EQ(r.Take(), (DdLog{"[", "cross (30,20)", "]", "[", "cross (30,20)", "]", "[", "cross (30,20)", "]"}));
    D_Poly(g);
    // One bracket pair holds the whole outline. The arc about (10,10) is a call of its own, so a
    // move to its end (20,10) comes before the next line.
    EXPECT_EQ(r.Take(), (DdLog{"[", "move (0,0)", "line (10,0)", "arc (0,0)(20,20) (10,0)(20,10)", "move (20,10)",
                               "line (20,20)", "line (30,20)", "]"}));
    ODB_PolyGeomIter it(&g->GetNode());
    it.GetNext();
    it.GetNext();
    D_Poly(it);
    // Two steps put the iterator on the third point, and drawing starts there instead of at the
    // first.
    EXPECT_EQ(r.Take(), (DdLog{"[", "move (20,10)", "line (20,20)", "line (30,20)", "]"}));
    it.GetLast();
    D_Poly(it);
    // No segment follows the last point, so only the move is left.
    EXPECT_EQ(r.Take(), (DdLog{"[", "move (30,20)", "]"}));
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(5, 5), -7, 0);
    D_Poly(c);
    EXPECT_EQ(r.Take(), (DdLog{"[", "oval (5,5) -7", "]"}));
    SAS_Scan scan;
    // A null scan returns before the colour is set, while the empty scan below still sets it; both
    // return 0.
    EXPECT_EQ(D_Poly(static_cast<SAS_Scan*>(nullptr), 3), 0);
    EXPECT_TRUE(r.Take().empty());
    EXPECT_EQ(D_Poly(&scan, 3), 0);
    EXPECT_EQ(r.Take(), (DdLog{"[", "color 3", "]"}));
    DB_Poly* w = pit::Make(pit::Corners({{0, 0}, {25, 0}}));
    D_ZoomPoly(w);
    const DdLog z = r.Take();
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(z[0], "erase (-1,-1)(1,1)");
    // The polygon spans (0,0) to (25,0), and the fitted box is 25 larger on every side.
    EXPECT_EQ(z[1], "fit (-25,-25)(50,25)");
}

}  // namespace

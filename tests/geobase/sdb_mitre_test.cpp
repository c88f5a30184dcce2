// Corner mitres: the square corner in both modes and both turns, the
// failure codes, a closed square cut at every corner and restored, the
// corner between arcs, and finding mitre-shaped segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "polyiter_fixture.h"

namespace {

using pit::A;
using pit::P;
using pit::Pt;

// Points carrying the segment mitre mark.
int mi_mitres(const DBD_GeomHdr* g)
{
    int n = 0;
    for (long i = 0; i < g->GetPointCount(); ++i)
        n += (pit::Marks(g, i) & DBD_MARK_MITRE) != 0;
    return n;
}

// A corner record, the iterator on point `at`.
struct MiCorner {
    DB_Poly* g;
    ODB_PolyGeomIter it;
    MiCorner(const std::vector<Pt>& pts, long width, long at) : g(pit::Make(pts, width)), it(g->GetNode())
    {
        it.GoTo(at, 0);
    }
};

TEST(Mitre, SquareCornerBothModesBothTurns)
{
    pit::Scope s;
    const struct {
        const char* name;
        long cy;     // y of C: +1000 a left turn, -1000 a right turn
        int mode;
        std::vector<Pt> out;
    } cases[] = {
        {"left, chamfer", 1000, 0, pit::Corners({{0, 0}, {900, 0}, {1000, 100}, {1000, 1000}})},
        {"left, round", 1000, 1, {P(0, 0), A(900, 0, 900, 100, 100), P(1000, 100), P(1000, 1000)}},
        {"right, chamfer", -1000, 0, pit::Corners({{0, 0}, {900, 0}, {1000, -100}, {1000, -1000}})},
        {"right, round", -1000, 1, {P(0, 0), A(900, 0, 900, -100, -100), P(1000, -100), P(1000, -1000)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MiCorner k(pit::Corners({{0, 0}, {1000, 0}, {1000, c.cy}}), 100, 1);
        EXPECT_EQ(k.it.AddCrnMitre(1.0, c.mode), 0);
        EXPECT_EQ(pit::Read(k.g), c.out);
        EXPECT_EQ(pit::Marks(k.g, 1), DBD_MARK_MITRE);
        EXPECT_EQ(k.it.GetCurentId(), 2);
        EXPECT_TRUE(k.it.IsPrevSegMitre());
        // Removing it restores the corner and its mark.
        k.it.GoTo(1, 0);
        k.it.DelCrnMitre();
        EXPECT_EQ(pit::Read(k.g), pit::Corners({{0, 0}, {1000, 0}, {1000, c.cy}}));
        EXPECT_EQ(mi_mitres(k.g), 0);
        EXPECT_EQ(k.it.GetPoint(), SYS_Point(1000, 0));
    }
}

TEST(Mitre, FailureCodesLeaveTheRecordAlone)
{
    pit::Scope s;
    const auto corner = pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}});
    const struct {
        const char* name;
        std::vector<Pt> pts;
        long width;
        long at;
        double factor;
        int code;
    } cases[] = {
        {"first point", corner, 100, 0, 1, 1},
        {"open end", corner, 100, 2, 1, 1},
        {"width 0", corner, 0, 1, 1, 4},
        {"A equal to C", pit::Corners({{0, 0}, {1000, 0}, {1, 1}}), 100, 1, 1, 2},
        {"B on A", pit::Corners({{0, 0}, {1, 1}, {1000, 1000}}), 100, 1, 1, 2},
        {"too large for A-B", corner, 100, 1, 12, 16},
        {"too large for B-C", pit::Corners({{-5000, 0}, {1000, 0}, {1000, 500}}), 100, 1, 7, 32},
        {"straight on", pit::Corners({{0, 0}, {1000, 0}, {2000, 0}}), 100, 1, 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MiCorner k(c.pts, c.width, c.at);
        const std::vector<Pt> before = pit::Read(k.g);
        EXPECT_EQ(k.it.AddCrnMitre(c.factor, 0), c.code);
        EXPECT_EQ(pit::Read(k.g), before);
    }
    // A corner next to a mitre is not cut again.
    MiCorner k(pit::Corners({{0, 0}, {900, 0}, {1000, 100}, {1000, 1000}}), 100, 1);
    k.it.SetSegMitre(1);
    k.it.GoTo(2, 0);
    EXPECT_EQ(k.it.AddCrnMitre(1, 0), 1);
    k.it.GoTo(1, 0);
    EXPECT_EQ(k.it.AddCrnMitre(1, 0), 1);
    DB_Circle* c = DB_Circle::Create(1, SYS_Point(0, 0), 50, 0);
    ODB_PolyGeomIter ci(c->GetNode());
    EXPECT_EQ(ci.AddCrnMitre(1, 0), 1);
    EXPECT_EQ(ci.AddMitres(1, 0), 0);
}

TEST(Mitre, ClosedSquareIsCutAtEveryCornerAndRestored)
{
    pit::Scope s;
    for (int mode : {0, 1}) {
        for (int clockwise : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " clockwise " << clockwise);
            std::vector<Pt> sq = pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
            if (clockwise)
                std::reverse(sq.begin(), sq.end());
            DB_Poly* g = pit::Make(sq, 100);
            ODB_PolyGeomIter it(g->GetNode());
            EXPECT_EQ(it.AddMitres(1.0, mode), 1);
            const std::vector<Pt> cut = pit::Read(g);
            ASSERT_EQ(cut.size(), 9u);
            EXPECT_EQ(cut.front().x, cut.back().x);
            EXPECT_EQ(cut.front().y, cut.back().y);
            EXPECT_EQ(mi_mitres(g), 4);
            EXPECT_EQ(g->GetArcCount(), mode == 1 ? 4 : 0);
            // Each cut is 100 from its corner along both sides.
            for (const Pt& p : cut)
                EXPECT_TRUE(p.x % 1000 == 0 ? (p.y % 1000 == 100 || p.y % 1000 == 900)
                                             : (p.y % 1000 == 0 && (p.x == 100 || p.x == 900)))
                    << p.x << "," << p.y;
            // A second pass finds nothing left to cut.
            EXPECT_EQ(it.AddMitres(1.0, mode), 0);
            EXPECT_EQ(pit::Read(g), cut);
            it.DelMitres();
            EXPECT_EQ(pit::Read(g), sq);
            EXPECT_EQ(mi_mitres(g), 0);
        }
    }
}

TEST(Mitre, CornerBetweenALineAndAnArc)
{
    pit::Scope s;
    // A line along +x into a clockwise arc about (2000, 0) that leaves B
    // upward: a left turn. The inscribed circle's centre lies on y = 100 and
    // on the arc's circle grown to 1100, at x = 2000 - sqrt(1100^2 - 100^2).
    MiCorner k({P(0, 0), A(1000, 0, 2000, 0, -1000), P(2000, 1000)}, 100, 1);
    EXPECT_EQ(k.it.AddCrnMitre(1.0, 0), 0);
    const std::vector<Pt> out = pit::Read(k.g);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1], P(905, 0));
    // T2: where the line from the arc's centre through the inscribed
    // circle's centre meets the arc; the arc goes on from there.
    const double ox = 2000 - std::sqrt(1100.0 * 1100 - 100 * 100), len = std::hypot(2000 - 905.0, 100.0);
    EXPECT_NEAR(out[2].x, 2000 - 1000 * (2000 - 905) / len, 1.0);
    EXPECT_NEAR(out[2].y, 1000 * 100 / len, 1.0);
    EXPECT_EQ(out[2].cx, 2000);
    EXPECT_EQ(out[2].r, -1000);
    EXPECT_NEAR(ox, 905, 0.5);
    k.it.GoTo(1, 0);
    k.it.DelCrnMitre();
    EXPECT_EQ(pit::Read(k.g), (std::vector<Pt>{P(0, 0), A(1000, 0, 2000, 0, -1000), P(2000, 1000)}));

    // The same corner travelled backwards: an arc into a line, a right turn;
    // rounded, the mitre arc runs clockwise about the inscribed centre.
    MiCorner b({A(2000, 1000, 2000, 0, 1000), P(1000, 0), P(0, 0)}, 100, 1);
    EXPECT_EQ(b.it.AddCrnMitre(1.0, 1), 0);
    const std::vector<Pt> back = pit::Read(b.g);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].r, 1000);
    EXPECT_EQ(back[1], A(out[2].x, out[2].y, 905, 100, -100));
    EXPECT_EQ(back[2], P(905, 0));
}

TEST(Mitre, FindMitresMarksMitreShapedSegments)
{
    pit::Scope s;
    const auto cut = pit::Corners({{0, 0}, {900, 0}, {1000, 100}, {1000, 1000}});
    DB_Poly* g = pit::Make(cut, 100);
    ODB_PolyGeomIter it(g->GetNode());
    it.FindMitres(1.0);
    EXPECT_EQ(pit::Marks(g, 1), DBD_MARK_MITRE);
    EXPECT_EQ(mi_mitres(g), 1);
    DB_Poly* thin = pit::Make(cut, 40);
    ODB_PolyGeomIter ti(thin->GetNode());
    ti.FindMitres(1.0);
    EXPECT_EQ(mi_mitres(thin), 0);
    DB_Poly* none = pit::Make(cut, 0);
    ODB_PolyGeomIter ni(none->GetNode());
    ni.FindMitres(1.0);
    EXPECT_EQ(mi_mitres(none), 0);
    // The marks found let the corners be restored.
    it.GoTo(1, 0);
    it.DelCrnMitre();
    EXPECT_EQ(pit::Read(g), pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}}));
    // On a closed square cut at every corner all four are found, the one
    // across the closing point included.
    DB_Poly* sq = pit::Make(pit::Corners({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}), 100);
    ODB_PolyGeomIter si(sq->GetNode());
    si.AddMitres(1.0, 0);
    for (long i = 0; i < sq->GetPointCount(); ++i)
        sq->SetMiscGraData(static_cast<int>(i), DBD_MARK_MITRE, 0);
    si.FindMitres(1.0);
    EXPECT_EQ(mi_mitres(sq), 4);
}

TEST(Mitre, UnmarkedPointIsLeftAlone)
{
    pit::Scope s;
    MiCorner k(pit::Corners({{0, 0}, {900, 0}, {1000, 100}, {1000, 1000}}), 100, 1);
    k.it.DelCrnMitre();
    EXPECT_EQ(pit::Read(k.g), pit::Corners({{0, 0}, {900, 0}, {1000, 100}, {1000, 1000}}));
    EXPECT_EQ(k.it.GetCurentId(), 1);
}

}  // namespace

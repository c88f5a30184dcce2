// Hatch grids over faces of the polygon-algebra map: the intervals of one
// face on every grid line (vertices, verticals and arcs on the lines,
// islands), common pieces of several faces, grid points on them, the
// range of a stem's faces, and what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "sas_algb.h"
#include "sas_hatchgrid.h"
#include "sdb_poly.h"

namespace {

DB_Poly* Poly(std::vector<SYS_Point> pts)
{
    DB_Poly* g = DB_Poly::CreateTemp(0, static_cast<long>(pts.size()));
    g->SetTemp(static_cast<long>(pts.size()), pts.data());
    g->SetFilledFlag(1);
    return g;
}

DB_Poly* Box(long x0, long y0, long x1, long y1)
{
    return Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

DB_Poly* Clockwise(long x0, long y0, long x1, long y1)
{
    return Poly({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
}

std::string Walk(SAS_HatchCrossVtx& c)
{
    std::string s;
    long x = 0, a = 0, b = 0;
    for (int ok = c.GetFirstVert(&x); ok; ok = c.GetNextVert(&x)) {
        std::string line;
        while (c.GetNextPiece(&a, &b))
            line += "[" + std::to_string(a) + "," + std::to_string(b) + "]";
        if (!line.empty())
            s += std::to_string(x) + ":" + line + " ";
    }
    return s;
}

std::string Points(const LCC_Array& a)
{
    std::string s;
    for (int i = 0; i < a.GetCount(); ++i) {
        const auto* p = static_cast<const SYS_Point*>(a.GetSecPtr(i));
        s += "(" + std::to_string(p->x) + "," + std::to_string(p->y) + ")";
    }
    return s;
}

struct HatchGridTest : ::testing::Test {
    pit::Scope scope;
    AlgbMap map;
    void SetUp() override
    {
        map.SetApplVertexSize(static_cast<int>(sizeof(AreaVertex)));
        map.SetLayerNumber(2);
    }
    // Input 0 outlines inside one big window of input 1, computed into the
    // layer; the faces of type 2 (covered by input 0) in list order.
    std::vector<AreaVertex*> Layer(int layer, std::vector<DBD_GeomHdr*> in)
    {
        map.AddGeom(Box(-1000, -1000, 1000, 1000), 0, -1, 0);
        for (DBD_GeomHdr* g : in)
            map.AddGeom(g, 1, 0, 0);
        EXPECT_GT(map.UpdateLayer(layer), 0);
        std::vector<AreaVertex*> out;
        for (AreaVertex* v = map.GetFirstVertex(layer); v; v = map.GetNextVertex())
            if (v->GetVertexType() == kFaceInput0)
                out.push_back(v);
        return out;
    }
    std::string One(AreaVertex* f, long x0, long step)
    {
        SAS_HatchCrossVtx c;
        c.SetCrossVtx(&f, 1, x0, step);
        return Walk(c);
    }
};

TEST_F(HatchGridTest, OneFaceGivesItsIntervalsOnEveryLine)
{
    struct Case {
        const char* what;
        std::vector<DBD_GeomHdr*> (*in)();
        long x0, step;
        const char* walk;
    };
    const Case cases[] = {
        {"island splits the lines crossing it",
         [] { return std::vector<DBD_GeomHdr*>{Box(5, 5, 95, 95), Clockwise(45, 45, 65, 55)}; }, 0, 10,
         "10:[5,95] 20:[5,95] 30:[5,95] 40:[5,95] 50:[5,45][55,95] 60:[5,45][55,95] 70:[5,95] 80:[5,95] 90:[5,95] "},
        // Lines through a vertex inside a piece get one crossing; through
        // the left and the right tip a zero-length interval.
        {"diamond with tips on lines",
         [] { return std::vector<DBD_GeomHdr*>{Poly({{0, 50}, {50, 0}, {100, 50}, {50, 100}, {0, 50}})}; }, 0, 25,
         "0:[50,50] 25:[25,75] 50:[0,100] 75:[25,75] 100:[50,50] "},
        // A vertical edge on a line is one interval from end to end.
        {"verticals on lines", [] { return std::vector<DBD_GeomHdr*>{Box(10, 5, 30, 95)}; }, 0, 10,
         "10:[5,95] 20:[5,95] 30:[5,95] "},
        // The island's left edge starts its pieces (crossings), its right
        // edge only ends them: a closed interval either way.
        {"island edges on lines",
         [] { return std::vector<DBD_GeomHdr*>{Box(5, 5, 95, 95), Clockwise(40, 40, 60, 60)}; }, 0, 20,
         "20:[5,95] 40:[5,40][40,60][60,95] 60:[5,95] 80:[5,95] "},
    };
    for (const Case& c : cases) {
        const std::vector<AreaVertex*> faces = Layer(0, c.in());
        ASSERT_EQ(faces.size(), 1u) << c.what;
        EXPECT_EQ(One(faces[0], c.x0, c.step), c.walk) << c.what;
    }
}

TEST_F(HatchGridTest, ArcsCrossAtTheirCircleHeight)
{
    // A disc of radius 50 from two arcs: the lower one left to right
    // counter-clockwise, the upper one clockwise.
    DB_Poly* g = Poly({{-50, 0}, {50, 0}, {-50, 0}});
    g->InsertArc(0, SYS_Point(0, 0), 50);
    g->InsertArc(1, SYS_Point(0, 0), 50);
    const std::vector<AreaVertex*> faces = Layer(0, {g});
    ASSERT_EQ(faces.size(), 1u);
    SAS_HatchCrossVtx c;
    c.SetCrossVtx(&faces[0], 1, -50, 7);
    long x = 0, a = 0, b = 0, lines = 0;
    for (int ok = c.GetFirstVert(&x); ok; ok = c.GetNextVert(&x)) {
        const long h = static_cast<long>(std::trunc(std::sqrt(2500.0 - double(x) * x)));
        ASSERT_EQ(c.GetNextPiece(&a, &b), 1) << x;
        EXPECT_EQ(a, -h) << x;
        EXPECT_EQ(b, h) << x;
        EXPECT_EQ(c.GetNextPiece(&a, &b), 0) << x;
        ++lines;
    }
    EXPECT_EQ(lines, 15);  // -50, -43, ..., 48
}

TEST_F(HatchGridTest, CommonPiecesAndGridPoints)
{
    std::vector<AreaVertex*> faces = Layer(0, {Box(5, 3, 35, 60)});
    const std::vector<AreaVertex*> second = Layer(1, {Box(-20, -20, 95, 27)});
    faces.insert(faces.end(), second.begin(), second.end());
    ASSERT_EQ(faces.size(), 2u);
    SAS_HatchCrossVtx c;
    c.SetCrossVtx(faces.data(), 2, 0, 10);
    EXPECT_EQ(c.GetCount(), 2);
    EXPECT_EQ(Walk(c), "10:[3,27] 20:[3,27] 30:[3,27] ");

    LCC_Array pts;
    pts.Init(static_cast<int>(sizeof(SYS_Point)), 8);
    EXPECT_EQ(c.GetGridPoints(0, 10, &pts), 6);
    EXPECT_EQ(Points(pts), "(10,10)(10,20)(20,10)(20,20)(30,10)(30,20)");
    SYS_Point p;
    ASSERT_NE(c.GetFirstGridPoint(0, 10, &p), nullptr);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    // Nearest: the line nearest in x, then the height nearest in y.
    ASSERT_NE(c.GetNearestGridPoint(0, 10, SYS_Point(24, 26), &p), nullptr);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 20);
    ASSERT_NE(c.GetNearestGridPoint(0, 10, SYS_Point(100, -40), &p), nullptr);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 10);
    // A grid whose heights miss the pieces gives none.
    EXPECT_EQ(c.GetFirstGridPoint(1, 40, &p), nullptr);
}

// A grid whose origin lies above the pieces: heights are found by rounding
// towards the origin, so the nearest height below a target above a piece
// must still lie inside the piece.
TEST_F(HatchGridTest, NearestGridPointOfAPieceBelowTheGridOriginLiesInThePiece)
{
    std::vector<AreaVertex*> faces = Layer(0, {Box(5, 3, 35, 27)});
    ASSERT_EQ(faces.size(), 1u);
    SAS_HatchCrossVtx c;
    c.SetCrossVtx(faces.data(), 1, 0, 10);
    EXPECT_EQ(Walk(c), "10:[3,27] 20:[3,27] 30:[3,27] ");
    const struct {
        const char* name;
        long y0;
        SYS_Point target;
        SYS_Point want;
    } cases[] = {
        {"target above, origin above", 100, SYS_Point(24, 60), SYS_Point(20, 20)},
        {"target inside, origin above", 100, SYS_Point(24, 12), SYS_Point(20, 10)},
        {"target below, origin above", 100, SYS_Point(24, -40), SYS_Point(20, 10)},
        {"target above, origin below", -100, SYS_Point(24, 60), SYS_Point(20, 20)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SYS_Point p;
        ASSERT_NE(c.GetNearestGridPoint(k.y0, 10, k.target, &p), nullptr);
        EXPECT_EQ(p.x, k.want.x);
        EXPECT_EQ(p.y, k.want.y);
        // the first grid point agrees about which heights the piece holds
        ASSERT_NE(c.GetFirstGridPoint(k.y0, 10, &p), nullptr);
        EXPECT_EQ(p.y, 20);
    }
}

TEST_F(HatchGridTest, TouchingFacesShareAZeroLengthPiece)
{
    std::vector<AreaVertex*> faces = Layer(0, {Box(5, 3, 35, 27)});
    const std::vector<AreaVertex*> second = Layer(1, {Box(5, 27, 35, 50)});
    faces.insert(faces.end(), second.begin(), second.end());
    ASSERT_EQ(faces.size(), 2u);
    SAS_HatchCrossVtx c;
    c.SetCrossVtx(faces.data(), 2, 0, 10);
    EXPECT_EQ(Walk(c), "10:[27,27] 20:[27,27] 30:[27,27] ");
}

TEST_F(HatchGridTest, StemSlotsNarrowTheRangeOntoTheGrid)
{
    std::vector<AreaVertex*> a = Layer(0, {Box(-88, 0, 40, 50)});
    const std::vector<AreaVertex*> b = Layer(1, {Box(12, 20, 60, 90)});
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // A slot without a face is skipped.
    VertexList slots[3] = {{a[0], nullptr}, {nullptr, nullptr}, {nullptr, nullptr}};
    SAS_HatchCrossVtx c;
    c.SetCrossVtx(slots, 2, 3, 10);
    EXPECT_EQ(c.GetCount(), 1);
    // The first grid line at or right of -88 on the grid through 3 is -87.
    EXPECT_EQ(c.GetXMin(), -87);
    EXPECT_EQ(c.GetXMax(), 33);
    long x = 0;
    ASSERT_EQ(c.GetFirstVert(&x), 1);
    EXPECT_EQ(x, -87);

    slots[1].face = b[0];
    c.SetCrossVtx(slots, 2, 3, 10);
    EXPECT_EQ(c.GetXMin(), 13);
    EXPECT_EQ(c.GetXMax(), 33);
    EXPECT_EQ(Walk(c), "13:[20,50] 23:[20,50] 33:[20,50] ");
    // On a given range reaching left of a face, the lines left of it hold
    // nothing: pieces only where both faces are.
    c.SetCrossVtx(slots, 2, 0, 10, -87, 60);
    EXPECT_EQ(c.GetCount(), 2);
    EXPECT_EQ(Walk(c), "13:[20,50] 23:[20,50] 33:[20,50] ");
}

TEST_F(HatchGridTest, TooManySetsAZeroStepOrAZeroDyAreRefused)
{
    const std::vector<AreaVertex*> one = Layer(0, {Box(5, 3, 35, 27)});
    ASSERT_EQ(one.size(), 1u);
    std::vector<AreaVertex*> faces(257, one[0]);
    SAS_HatchCrossVtx c;
    c.SetCrossVtx(faces.data(), 256, 0, 10);
    EXPECT_EQ(c.GetCount(), 256);
    EXPECT_EQ(Walk(c), "10:[3,27] 20:[3,27] 30:[3,27] ");
    c.SetCrossVtx(faces.data(), 257, 0, 10);
    EXPECT_EQ(c.GetCount(), 0);
    long x = 0;
    EXPECT_EQ(c.GetFirstVert(&x), 0);
    std::vector<VertexList> slots(257, VertexList{one[0], nullptr});
    c.SetCrossVtx(slots.data(), 257, 0, 10);
    EXPECT_EQ(c.GetCount(), 0);
    c.SetCrossVtx(slots.data(), 257, 0, 10, 0, 100);
    EXPECT_EQ(c.GetCount(), 0);

    c.SetCrossVtx(faces.data(), 1, 0, 0);
    EXPECT_EQ(c.GetCount(), 0);
    EXPECT_EQ(c.GetFirstVert(&x), 0);
    c.SetCrossVtx(faces.data(), 1, 0, 10);
    LCC_Array pts;
    pts.Init(static_cast<int>(sizeof(SYS_Point)), 8);
    SYS_Point p;
    EXPECT_EQ(c.GetGridPoints(0, 0, &pts), 0);
    EXPECT_EQ(c.GetFirstGridPoint(0, 0, &p), nullptr);
    EXPECT_EQ(c.GetNearestGridPoint(0, 0, SYS_Point(0, 0), &p), nullptr);
    EXPECT_EQ(c.GetGridPoints(0, 10, &pts), 6);
}

}  // namespace

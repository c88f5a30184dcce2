// Stems of the polygon-algebra map and the via test: grid stems inside the
// stem layer's faces, duplicates rejected, no stem in a face of input 1
// alone, the via marks against shapely, stems at given points, the slot
// accessors and the stem store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_algb.h"
#include "sas_update.h"
#include "sdb_poly.h"

namespace {

struct Shape {
    std::vector<SYS_Point> pts;  // closed, counter-clockwise
};

DB_Poly* Make(const std::vector<SYS_Point>& pts)
{
    DB_Poly* g = DB_Poly::CreateTemp(0, static_cast<long>(pts.size()));
    g->SetTemp(static_cast<long>(pts.size()), pts.data());
    g->SetFilledFlag(1);
    return g;
}

Shape Box(long x0, long y0, long x1, long y1)
{
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}};
}

Shape Reversed(Shape s)
{
    std::reverse(s.pts.begin(), s.pts.end());
    return s;
}

// The faces of the stem layer, every stem on their stem lists (slot 0).
std::vector<VertexList*> Stems(AlgbMap& map)
{
    std::vector<VertexList*> out;
    for (AreaVertex* f = map.GetFirstVertex(-2); f; f = map.GetNextVertex())
        for (auto* s = static_cast<VertexList*>(f->GetStemList()); s; s = s->next)
            out.push_back(s);
    return out;
}

struct StemTest : ::testing::Test {
    pit::Scope scope;
    AlgbMap map;
    void SetUp() override
    {
        map.SetApplVertexSize(static_cast<int>(sizeof(AreaVertex)));
        map.SetApplStemSize(8);
        map.SetLayerNumber(2);
        map.NewFlag(0, 1);
        map.NewFlag(1, 1);
        map.SetVGrid(10, 10);
        ASSERT_EQ(map.UpdStemSize(), 2);
    }
    // A layer: the window (input 1 is everywhere else) and input-0 shapes.
    void Layer(int layer, const std::vector<Shape>& window, const std::vector<Shape>& shapes)
    {
        for (const Shape& w : window)
            map.AddGeom(Make(w.pts), 0, -1, 0);
        for (const Shape& s : shapes)
            map.AddGeom(Make(s.pts), 1, 0, 0);
        map.UpdateLayer(layer);
    }
};

TEST_F(StemTest, StemLayersAndTheStore)
{
    EXPECT_EQ(map.GetStemId(0), 1);
    EXPECT_EQ(map.GetStemId(1), 2);
    EXPECT_EQ(map.GetStemId(-1), -1);
    EXPECT_EQ(map.stemUnionIndex, 3);  // layer -1
    EXPECT_EQ(map.stemDataOffset, 3 * static_cast<int>(sizeof(VertexList)));
    VertexList* s = map.NewStem();
    ASSERT_NE(s, nullptr);
    map.SetStemPosition(s, SYS_Point(7, -9));
    EXPECT_EQ(map.GetStemPosition(s).x, 7);
    EXPECT_EQ(map.GetStemPosition(s).y, -9);
    AreaVertex face;
    EXPECT_EQ(map.SetStemVertex(s, &face, 1), 1);
    EXPECT_EQ(map.GetStemVertex(s, 1), &face);
    EXPECT_EQ(face.GetStemList(), &s[2]);
    EXPECT_EQ(map.GetTopStem(&s[2], 1), s);
    EXPECT_EQ(map.SetStemVertex(s, &face, -1), 0);  // no stem id
    EXPECT_EQ(map.GetStemVertex(s, -1), nullptr);
    EXPECT_EQ(map.GetTopStem(&s[2], -1), nullptr);
    EXPECT_EQ(face.GetStemByPoint(SYS_Point(7, -9), 2, 2), &s[1]);
    EXPECT_EQ(face.GetStemByPoint(SYS_Point(7, -8), 2, 2), nullptr);
    int records = 0;
    for (VertexList* r = map.GetFirstStem(); r; r = map.GetNextStem())
        ++records;
    EXPECT_GE(records, 5120);  // one page, free records included
    map.DeleteStem(s);
    map.DeleteAllStem();
    EXPECT_EQ(map.GetFirstStem(), nullptr);

    // Without stem layers layer 0 keeps its faces.
    AlgbMap plain;
    plain.SetApplVertexSize(static_cast<int>(sizeof(AreaVertex)));
    plain.SetLayerNumber(1);
    EXPECT_EQ(plain.UpdStemSize(), 0);
    EXPECT_EQ(plain.stemUnionIndex, -1);
}

TEST_F(StemTest, OneStemPerAgreeingRunAndNoneInAFaceOfInputOneAlone)
{
    // Both layers: one box. The stem layer: a window with a hole (input 1
    // alone there) under the box's middle, and a small window in the hole,
    // an island that keeps the hole's face.
    Layer(0, {Box(-500, -500, 500, 500)}, {Box(5, 5, 95, 95)});
    // Layer 1's box has a hole over the stem layer's, with a box of its own
    // lying in the stem layer's hole only: no stem may name that one.
    Layer(1, {Box(-500, -500, 500, 500)}, {Box(5, 5, 95, 95), Reversed(Box(33, 33, 67, 67)), Box(37, 37, 43, 63)});
    Layer(-2, {Box(-500, -500, 500, 500), Reversed(Box(35, 35, 65, 65)), Box(45, 45, 55, 55)}, {});
    SYS_Point inHoleBox(40, 50);
    const AreaVertex* holeBox = map.GetVertex(&inHoleBox, 1);
    ASSERT_NE(holeBox, nullptr);
    int holes = 0;
    for (AreaVertex* f = map.GetFirstVertex(-2); f; f = map.GetNextVertex())
        holes += f->GetVertexType() == kFaceInput1;
    EXPECT_EQ(holes, 1);
    std::vector<VertexList*> stems = Stems(map);
    // Grid points inside the window (free face) outside the box see the
    // free faces of both layers; inside the box the boxes' faces, in the
    // island layer 1's hole. The hole (type 4) gets no stem.
    std::set<std::pair<AreaVertex*, AreaVertex*>> combos;
    for (VertexList* s : stems) {
        ASSERT_NE(s[0].face, nullptr);
        EXPECT_NE(s[0].face->GetVertexType(), kFaceInput1);
        const SYS_Point p = map.GetStemPosition(s);
        const bool inHole = p.x > 35 && p.x < 65 && p.y > 35 && p.y < 65;
        const bool inIsland = p.x > 45 && p.x < 55 && p.y > 45 && p.y < 55;
        EXPECT_FALSE(inHole && !inIsland) << p.x << "," << p.y;
        EXPECT_EQ(p.x % 10, 0);
        EXPECT_EQ(p.y % 10, 0);
        EXPECT_NE(s[2].face, holeBox);
        combos.insert({s[1].face, s[2].face});
    }
    EXPECT_EQ(combos.size(), 3u);
    // Runs of grid points on agreeing faces give one stem each, not one per
    // point: the box holds 81 grid points, 16 of them over the hole.
    int inBox = 0;
    for (VertexList* s : stems)
        if (s[1].face && s[1].face->GetVertexType() == kFaceInput0)
            ++inBox;
    EXPECT_GE(inBox, 1);
    EXPECT_LT(inBox, 10);
}

// Grid points inside the union of the shapes of both layers, one per line:
// "x y"; then, for every point, the indices (in the input) of the shapes of
// each layer holding it.
const char* const kViaOracle = R"PY(
import sys
from shapely.geometry import Polygon, Point
from shapely.ops import unary_union
layers = {0: [], 1: []}
pts = []
for l in open(sys.argv[1]).read().split('\n'):
    v = l.split()
    if not v:
        continue
    if v[0] == 'S':
        c = list(map(float, v[2:]))
        layers[int(v[1])].append(Polygon(list(zip(c[0::2], c[1::2]))))
    elif v[0] == 'P':
        pts.append(Point(float(v[1]), float(v[2])))
u0, u1 = unary_union(layers[0]), unary_union(layers[1])
edges = u0.boundary.union(u1.boundary)
for p in pts:
    if edges.distance(p) < 1.0:
        print('skip')
    elif u0.contains(p) and u1.contains(p):
        print('in')
    else:
        print('out')
)PY";

TEST_F(StemTest, ViasMarkExactlyTheGridPointsInsideBothFaces)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python";
    for (unsigned seed : {5u, 17u, 23u, 31u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<long> pos(0, 20), size(2, 9), kind(0, 2);
        std::vector<Shape> shapes[2];
        std::ostringstream in;
        for (int layer = 0; layer < 2; ++layer)
            for (int i = 0; i < 5; ++i) {
                // Corners at 5 mod 10: off the grid lines.
                const long x = 10 * pos(rng) + 5, y = 10 * pos(rng) + 5, w = 10 * size(rng), h = 10 * size(rng);
                Shape s = kind(rng) == 0 ? Shape{{{x, y}, {x + w, y}, {x, y + h}, {x, y}}} : Box(x, y, x + w, y + h);
                in << "S " << layer;
                for (size_t k = 0; k + 1 < s.pts.size(); ++k)
                    in << " " << s.pts[k].x << " " << s.pts[k].y;
                in << "\n";
                shapes[layer].push_back(s);
            }
        const Shape window = Box(-1000, -1000, 1000, 1000);
        Layer(0, {window}, shapes[0]);
        Layer(1, {window}, shapes[1]);
        std::vector<Shape> both = shapes[0];
        both.insert(both.end(), shapes[1].begin(), shapes[1].end());
        Layer(-2, {window}, both);
        ASSERT_FALSE(Stems(map).empty());

        std::vector<SYS_Point> pts;
        for (long x = 0; x <= 300; x += 10)
            for (long y = 0; y <= 300; y += 10) {
                pts.push_back(SYS_Point(x, y));
                in << "P " << x << " " << y << "\n";
            }
        std::istringstream out(oracle::RunPython(kViaOracle, in.str()));
        std::vector<std::string> want(pts.size());
        for (std::string& w : want)
            out >> w;
        ASSERT_EQ(want.back().empty(), false) << out.str();

        std::vector<AreaVertex*> faces[2];
        for (int layer = 0; layer < 2; ++layer)
            for (AreaVertex* f = map.GetFirstVertex(layer); f; f = map.GetNextVertex())
                if (f->GetVertexType() == kFaceInput0)
                    faces[layer].push_back(f);
        std::vector<int> hits(pts.size(), 0), marks(pts.size(), 0);
        for (AreaVertex* a : faces[0])
            for (AreaVertex* b : faces[1]) {
                const int n = map.ViasCanBePlaced(a, b, pts.data(), marks.data(), static_cast<int>(pts.size()));
                int counted = 0;
                for (size_t i = 0; i < pts.size(); ++i)
                    if (marks[i]) {
                        ++counted;
                        ++hits[i];
                        if (want[i] == "in") {
                            SYS_Point p = pts[i];
                            EXPECT_EQ(map.GetVertex(&p, 0), a) << p.x << "," << p.y;
                            EXPECT_EQ(map.GetVertex(&p, 1), b) << p.x << "," << p.y;
                        }
                    }
                EXPECT_EQ(n, counted);
            }
        int inside = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            if (want[i] == "skip")
                continue;
            inside += want[i] == "in";
            EXPECT_EQ(hits[i], want[i] == "in" ? 1 : 0) << pts[i].x << "," << pts[i].y;
        }
        EXPECT_GT(inside, 0);
        for (int layer : {0, 1, -2})
            map.Clear(layer);
    }
}

TEST_F(StemTest, StemsAtPointsNameFacesOnTwoLayers)
{
    Layer(0, {Box(-500, -500, 500, 500)}, {Box(5, 5, 95, 95)});
    Layer(1, {Box(-500, -500, 500, 500)}, {Box(45, 5, 195, 95)});
    AreaVertex* given = map.GetFirstVertex(0);
    // Inside both boxes, inside only the first, outside both windows.
    StemHead heads[3] = {{150, 50, nullptr}, {60, 50, given}, {900, 900, nullptr}};
    EXPECT_EQ(map.CreateStemsByPoints(heads, 3), nullptr);
    EXPECT_EQ(map.CreateStemsByPoints(nullptr, 3), nullptr);
    SYS_Point p(60, 50), q(150, 50), r(900, 900);
    AreaVertex* a = map.GetVertex(&p, 0);
    AreaVertex* b = map.GetVertex(&p, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    VertexList* s = a->GetStemByPoint(p, 1, 2);
    ASSERT_NE(s, nullptr);
    VertexList* stem = s - 1;
    EXPECT_EQ(stem[1].face, a);
    EXPECT_EQ(stem[2].face, b);
    EXPECT_EQ(stem[0].face, &map.mixedFace);  // faces of type 2 are mixed
    EXPECT_EQ(reinterpret_cast<AreaVertex*>(stem[0].next), given);
    EXPECT_EQ(map.mixedFace.GetVertexType(), kFaceInput0);
    // (150, 50): the first layer's free face and the second box.
    AreaVertex* free0 = map.GetVertex(&q, 0);
    ASSERT_NE(free0, nullptr);
    EXPECT_EQ(free0->GetVertexType(), kFaceFree);
    EXPECT_NE(free0->GetStemByPoint(q, 1, 2), nullptr);
    // Outside both windows no face at all: no stem kept.
    EXPECT_EQ(map.GetVertex(&r, 0), nullptr);
}

TEST_F(StemTest, SweepStemsLinkToTheFaceAboveThePieceBelow)
{
    Layer(0, {Box(-500, -500, 500, 500)}, {Box(5, 5, 95, 95)});
    SYS_Point in(50, 50), out(200, 50);
    AreaVertex* box = map.GetVertex(&in, 0);
    AreaVertex* free0 = map.GetVertex(&out, 0);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(free0, nullptr);
    ASSERT_NE(box, free0);
    struct Case {
        SYS_Point p;
        long dx, dy;
        AreaVertex* want;
    } cases[] = {
        {{50, 50}, 1, 0, box},
        {{50, 5}, 1, 0, box},     // on the bottom edge, as steep: the edge is below
        {{50, 5}, 1, -1, free0},  // less steep: the edge is above
        {{50, 95}, 1, 1, free0},  // on the top edge, steeper: above the box
        {{5, 50}, 0, 1, box},     // on the west edge: the vertical counts as above
        {{200, 50}, 0, -1, free0},
    };
    std::vector<VertexList*> chain;
    for (const Case& c : cases) {
        VertexList* s = map.NewStem();
        ASSERT_NE(s, nullptr);
        map.SetStemPosition(s, c.p);
        AlgbMap::SetStemDirection(&s[2], c.dx, c.dy);
        if (!chain.empty())
            chain.back()[0].next = s;
        chain.push_back(s);
    }
    map.stemChain = chain[0];
    map.LinkStems1(map.GetLayer(0));
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i][1].face, cases[i].want) << i;
        if (cases[i].want)
            EXPECT_NE(cases[i].want->GetStemByPoint(cases[i].p, 1, 2), nullptr) << i;
    }
    // A layer without events empties the slots.
    map.LinkStems1(map.GetLayer(1));
    for (VertexList* s : chain)
        EXPECT_EQ(s[2].face, nullptr);
    map.stemChain = nullptr;
}

TEST_F(StemTest, FaceStemsLinkAtTheFirstPointOfTheFace)
{
    Layer(0, {Box(-500, -500, 500, 500)}, {Box(5, 5, 95, 95)});
    Layer(-2, {Box(-500, -500, 500, 500)}, {Box(5, 5, 95, 95)});
    // Layer 1 is computed after the stems: a wider window and a box over
    // the first corner of layer 0's box.
    Layer(1, {Box(-600, -600, 600, 600)}, {Box(0, 0, 50, 50)});
    SYS_Point corner(-500, -500), inBox(5, 5);
    AreaVertex* free1 = map.GetVertex(&corner, 1);
    AreaVertex* box1 = map.GetVertex(&inBox, 1);
    ASSERT_NE(free1, nullptr);
    ASSERT_NE(box1, nullptr);
    ASSERT_NE(free1, box1);
    map.LinkStems0(map.GetLayer(1));
    int linked = 0;
    for (AreaVertex* f = map.GetFirstVertex(-2); f; f = map.GetNextVertex()) {
        auto* stem = static_cast<VertexList*>(f->GetStemList());
        ASSERT_NE(stem, nullptr);
        AreaVertex* want = f->GetVertexType() == kFaceInput0 ? box1 : free1;
        EXPECT_EQ(stem[2].face, want);
        EXPECT_EQ(want->GetStemList(), &stem[2]);
        ++linked;
    }
    EXPECT_EQ(linked, 2);
}

// Stems of the overlay sweep against shapely: for every stem the region
// where each source has the type of the face the stem names exists next to
// its position ("ok"), and every connected place where exactly one source
// is free holds a stem ("cover"). Sources: 0 the stem layer, then the
// layers; every source has the window W, input-0 shapes S, the rest input 1.
const char* const kOverlayOracle = R"PY(
import sys
from shapely.geometry import Polygon, Point, box
from shapely.ops import unary_union
shapes = {0: [], 1: [], 2: []}
stems = []
win = None
for l in open(sys.argv[1]).read().split('\n'):
    v = l.split()
    if not v:
        continue
    if v[0] == 'W':
        win = box(*map(float, v[1:5]))
    elif v[0] == 'S':
        c = list(map(float, v[2:]))
        shapes[int(v[1])].append(Polygon(list(zip(c[0::2], c[1::2]))))
    elif v[0] == 'T':
        stems.append((float(v[1]), float(v[2]), [int(t) for t in v[3:]]))
far = box(-1e6, -1e6, 1e6, 1e6)
region = {}
for s in shapes:
    u = unary_union(shapes[s]).intersection(win)
    region[s] = {1: win.difference(u), 2: u, 4: far.difference(win)}
for x, y, types in stems:
    r = far
    for s, t in enumerate(types):
        r = r.intersection(region[s][t])
    print('ok' if r.intersection(Point(x, y).buffer(3)).area > 0.5 else 'bad')
free = [region[s][1] for s in shapes]
one = unary_union([free[s].difference(unary_union([free[t] for t in shapes if t != s])) for s in shapes])
parts = list(getattr(one, 'geoms', [one]))
for p in parts:
    if p.area < 1:
        continue
    near = any(p.distance(Point(x, y)) < 1.0 for x, y, _ in stems)
    print('cover' if near else 'miss')
print('end')
)PY";

TEST_F(StemTest, SweepStemsStandWhereExactlyOneSourceIsFree)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python";
    for (unsigned seed : {3u, 11u, 29u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<long> pos(0, 20), size(2, 9), kind(0, 2);
        std::vector<Shape> shapes[3];
        std::ostringstream in;
        const Shape window = Box(-1000, -1000, 1000, 1000);
        in << "W -1000 -1000 1000 1000\n";
        for (int src = 0; src < 3; ++src)
            for (int i = 0; i < 4; ++i) {
                const long x = 10 * pos(rng) + 5, y = 10 * pos(rng) + 5, w = 10 * size(rng), h = 10 * size(rng);
                Shape s = kind(rng) == 0 ? Shape{{{x, y}, {x + w, y}, {x, y + h}, {x, y}}} : Box(x, y, x + w, y + h);
                in << "S " << src;
                for (size_t k = 0; k + 1 < s.pts.size(); ++k)
                    in << " " << s.pts[k].x << " " << s.pts[k].y;
                in << "\n";
                shapes[src].push_back(s);
            }
        Layer(0, {window}, shapes[1]);
        Layer(1, {window}, shapes[2]);
        // The stem layer's inputs stay queued for the sweep.
        map.AddGeom(Make(window.pts), 0, -1, 0);
        for (const Shape& s : shapes[0])
            map.AddGeom(Make(s.pts), 1, 0, 0);
        // The sweep leaves the layers' point location as it was.
        std::vector<AreaVertex*> before;
        for (long i = 0; i < 60; ++i) {
            SYS_Point q(7 * i + 1, 13 * (i % 23) + 2);
            before.push_back(map.GetVertex(&q, static_cast<int>(i % 2)));
        }
        EXPECT_EQ(map.CreateStem0(), 0);
        for (long i = 0; i < 60; ++i) {
            SYS_Point q(7 * i + 1, 13 * (i % 23) + 2);
            EXPECT_EQ(map.GetVertex(&q, static_cast<int>(i % 2)), before[static_cast<size_t>(i)]) << i;
        }
        std::vector<VertexList*> stems = Stems(map);
        ASSERT_FALSE(stems.empty());
        for (VertexList* s : stems) {
            const SYS_Point p = map.GetStemPosition(s);
            in << "T " << p.x << " " << p.y;
            int free = 0;
            for (int slot = 0; slot < 3; ++slot) {
                AreaVertex* f = s[slot].face;
                ASSERT_NE(f, nullptr) << p.x << "," << p.y << " slot " << slot;
                in << " " << f->GetVertexType();
                free += f->GetVertexType() == kFaceFree;
                // The face holds the position (on its boundary at most) and
                // lists the stem.
                if (f->GetPoly()) {
                    AreaVertexIter it;
                    it.SetVertex(f, -1);
                    SYS_Point q = p;
                    EXPECT_NE(it.PointIsInArea(q, 1), 0) << p.x << "," << p.y << " slot " << slot;
                }
                int listed = 0;
                for (auto* l = static_cast<VertexList*>(f->GetStemList()); l; l = l->next)
                    listed += l == &s[slot];
                EXPECT_EQ(listed, 1) << p.x << "," << p.y << " slot " << slot;
            }
            EXPECT_EQ(free, 1) << p.x << "," << p.y;
            in << "\n";
        }
        std::istringstream out(oracle::RunPython(kOverlayOracle, in.str()));
        std::string w;
        for (VertexList* s : stems) {
            out >> w;
            const SYS_Point p = map.GetStemPosition(s);
            EXPECT_EQ(w, "ok") << p.x << "," << p.y;
        }
        int covered = 0;
        while (out >> w && w != "end") {
            EXPECT_EQ(w, "cover");
            ++covered;
        }
        EXPECT_EQ(w, "end") << out.str();
        EXPECT_GT(covered, 0);
        for (int layer : {0, 1, -2})
            map.Clear(layer);
    }
}

TEST_F(StemTest, SweepNeedsEveryStemLayersScanner)
{
    Layer(0, {Box(-500, -500, 500, 500)}, {Box(5, 5, 95, 95)});
    Layer(1, {Box(-500, -500, 500, 500)}, {Box(45, 5, 195, 95)});
    map.AddGeom(Make(Box(-500, -500, 500, 500).pts), 0, -1, 0);
    map.AddGeom(Make(Box(25, 25, 75, 75).pts), 1, 0, 0);
    EXPECT_EQ(map.CreateStem0(), 0);
    EXPECT_FALSE(Stems(map).empty());
    // The sweep reset the side input count: with nothing queued on an
    // input-0 side the stem layers take no part, the sweep holds one
    // scanner of three and makes nothing.
    map.AddGeom(Make(Box(-500, -500, 500, 500).pts), 0, -1, 0);
    EXPECT_EQ(map.CreateStem0(), 0);
    EXPECT_TRUE(Stems(map).empty());
    EXPECT_EQ(UPD_Data::Get()->IntScaners(&map), nullptr);
    EXPECT_EQ(UPD_Data::Get()->IntScaners(nullptr), nullptr);
}

TEST_F(StemTest, FaceWalkReadsTheFacesStems)
{
    Layer(0, {Box(-500, -500, 500, 500)}, {Box(5, 5, 95, 95)});
    Layer(1, {Box(-500, -500, 500, 500)}, {Box(45, 5, 195, 95)});
    StemHead heads[3] = {{60, 50, nullptr}, {70, 60, nullptr}, {150, 50, nullptr}};
    map.CreateStemsByPoints(heads, 3);
    SYS_Point p(60, 50);
    AreaVertex* a = map.GetVertex(&p, 0);
    AreaVertex* b = map.GetVertex(&p, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Layer 1's second box face holds the stems at (60, 50), (70, 60) and
    // (150, 50); layer 0's box the first two.
    struct Case {
        AreaVertex* face;
        int layer;
        size_t stems;
    } cases[] = {{a, 0, 2}, {b, 1, 3}};
    for (const Case& c : cases) {
        AreaVertexIter it;
        it.SetVertex(c.face, -1);
        EXPECT_EQ(it.GetFirstLayList(), nullptr);  // no range record yet
        it.SetStemRange(map.GetStemRange(c.layer));
        int first = 0, last = 0;
        ASSERT_EQ(it.GetLayerRange(&first, &last), 1);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 2);
        std::vector<VertexList*> walked;
        for (VertexList* s = it.GetFirstLayList(); s; s = it.GetNextLayList()) {
            walked.push_back(s);
            EXPECT_EQ(it.GetCommonArea(), c.face);
            EXPECT_EQ(it.GetLayerVtx(c.layer + 1), c.face);
            EXPECT_EQ(it.GetLayerVtx(1), s[1].face);
            EXPECT_EQ(it.GetLayerVtx(2), s[2].face);
            EXPECT_EQ(it.GetLayerVtx(3), nullptr);
            EXPECT_EQ(it.GetLayerVtx(-1), nullptr);
        }
        EXPECT_EQ(it.GetLayerVtx(1), nullptr);  // past the end
        std::vector<VertexList*> want;
        for (auto* l = static_cast<VertexList*>(c.face->GetStemList()); l; l = l->next)
            want.push_back(map.GetTopStem(l, c.layer));
        EXPECT_EQ(walked, want);
        EXPECT_EQ(walked.size(), c.stems);
        std::set<std::pair<long, long>> at;
        for (VertexList* s : walked) {
            SYS_Point q = map.GetStemPosition(s);
            at.insert({q.x, q.y});
            EXPECT_EQ(s[1].face, map.GetVertex(&q, 0));
            EXPECT_EQ(s[2].face, map.GetVertex(&q, 1));
        }
        EXPECT_EQ(at.size(), c.stems);
    }
    // A layer without stem slot reads none.
    AreaVertexIter it;
    it.SetVertex(a, -1);
    it.SetStemRange(map.GetStemRange(-1));
    EXPECT_EQ(it.GetFirstLayList(), nullptr);
    EXPECT_EQ(it.GetCommonArea(), nullptr);
}

}  // namespace

// The face graph of the polygon-algebra map: face cycles and face
// assignment over boundary pieces laid out as an area calculation leaves
// them (x-monotone pieces with side flags in a swept scanner), checked
// against shapely's polygonize of the same pieces; point location, face
// walks and point-in-face tests; the integrity test; queueing of inputs
// with growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "polyiter_fixture.h"
#include "python_oracle.h"
#include "sas_algb.h"
#include "sas_scan.h"
#include "sdb_poly.h"
#include "sgu.h"

namespace {

struct Rect {
    long x0, y0, x1, y1;
    int input;  // 0 input 0, 1 a window of input 1
};

// The class of a point as the area calculation sees it: input 1 covers
// everything but its windows, input 0 lies on top. 2 input 0, 1 free (in
// a window), 4 input 1 alone.
int RectClass(const std::vector<Rect>& rs, double x, double y)
{
    int c = 4;
    for (const Rect& r : rs)
        if (x > r.x0 && x < r.x1 && y > r.y0 && y < r.y1) {
            if (r.input == 0)
                return 2;
            c = 1;
        }
    return c;
}

uint32_t LeftBits(int c)
{
    return c == 2 ? kAlgbLeftInput0 : c == 4 ? kAlgbLeftInput1 : kAlgbLeftFree;
}

uint32_t RightBits(int c)
{
    return c == 2 ? kAlgbRightInput0 : c == 4 ? kAlgbRightInput1 : kAlgbRightFree;
}

struct Piece {
    SYS_Point a, b;  // a left of b, or below it for a vertical piece
    uint32_t flags;
};

// The boundary pieces of a set of rectangles: every edge of the grid of
// their coordinates that parts two classes, one two-point piece each, with
// the side flags an area calculation gives (left side = above for a piece
// running to the right, = west for one running up).
std::vector<Piece> GridPieces(const std::vector<Rect>& rs)
{
    std::set<long> xsSet, ysSet;
    for (const Rect& r : rs) {
        xsSet.insert(r.x0), xsSet.insert(r.x1);
        ysSet.insert(r.y0), ysSet.insert(r.y1);
    }
    const std::vector<long> xs(xsSet.begin(), xsSet.end()), ys(ysSet.begin(), ysSet.end());
    std::vector<Piece> out;
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j < ys.size(); ++j) {
            const double mx = 0.5 * (xs[i] + xs[i + 1]);
            const int up = RectClass(rs, mx, ys[j] + 0.5), dn = RectClass(rs, mx, ys[j] - 0.5);
            if (up != dn)
                out.push_back({SYS_Point(xs[i], ys[j]), SYS_Point(xs[i + 1], ys[j]), 2u | LeftBits(up) | RightBits(dn)});
        }
    for (size_t i = 0; i < xs.size(); ++i)
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const double my = 0.5 * (ys[j] + ys[j + 1]);
            const int west = RectClass(rs, xs[i] - 0.5, my), east = RectClass(rs, xs[i] + 0.5, my);
            if (west != east)
                out.push_back(
                    {SYS_Point(xs[i], ys[j]), SYS_Point(xs[i], ys[j + 1]), 2u | LeftBits(west) | RightBits(east)});
        }
    return out;
}

// Loads pieces into a layer's scanner as the area calculation leaves its
// result: temporary polylines listed in the scanner, swept without crossing
// tests, slider bound.
void LoadLayer(LayerData* l, const std::vector<Piece>& pieces)
{
    if (!l->scan)
        l->scan = new SAS_Scan(0);
    std::vector<DBD_GeomHdr*> geoms;
    UPD_Data::Get()->inList.Clear();
    for (const Piece& p : pieces) {
        const SYS_Point pts[2] = {p.a, p.b};
        DB_Poly* g = DB_Poly::CreateTemp(0, 2);
        g->SetTemp(2, pts);
        g->GetData()->dataFlags |= p.flags;
        geoms.push_back(g);
        l->scan->LoadNode(&g->GetNode());
    }
    l->scan->SortX();
    l->scan->editLevel = 1;
    l->scan->Update();
    l->scan->editLevel = 0;
    l->scan->slider.Init(l->scan);
    l->scan->slider.MakeListData();
    l->scan->slider.GetFirstL();
    l->scan->mode = 2;
    l->scan->listHead = SAS_LinkInOrder(geoms);
}

void BuildFaces(LayerData* l)
{
    ASSERT_EQ(LinkSectors(l->scan), 1);
    l->AssignFaces();
}

// Signed area of one face cycle walked with the face on the left.
double CycleArea(AreaVertexIter& it)
{
    double a = 0;
    do {
        SYS_Point prev;
        bool have = false;
        for (DBD_GeomPoint* p = it.GetFirst(); p; p = it.GetNext()) {
            if (have)
                a += double(prev.x) * p->y - double(p->x) * prev.y;
            prev = p->Get();
            have = true;
        }
    } while (it.GetNextPiece());
    return a / 2;
}

struct FaceInfo {
    int type;
    double area;  // outline minus islands
    int islands;
};

FaceInfo Describe(AreaVertex* v)
{
    AreaVertexIter it;
    it.SetVertex(v, -1);
    FaceInfo f{v->GetVertexType(), 0, 0};
    if (it.GetFirstOutlinePiece())
        f.area = CycleArea(it);
    for (it.GetFirstIsland(); it.curIsland; it.GetNextIsland()) {
        ++f.islands;
        if (it.GetFirstIslandPiece())
            f.area += CycleArea(it);
    }
    return f;
}

// Faces of shapely's polygonize of the pieces: type, area and number of
// holes of every polygon, sorted; then the area of the polygon holding
// each query point (-1 outside all of them).
const char* const kFaceOracle = R"PY(
import sys
from shapely.geometry import LineString, Point, box
from shapely.ops import polygonize, unary_union
rects, segs, qs = [], [], []
for l in open(sys.argv[1]).read().split('\n'):
    v = l.split()
    if not v:
        continue
    if v[0] == 'R':
        rects.append((int(v[1]), box(*map(float, v[2:6]))))
    elif v[0] == 'S':
        x0, y0, x1, y1 = map(float, v[1:5])
        segs.append(LineString([(x0, y0), (x1, y1)]))
    elif v[0] == 'Q':
        qs.append(Point(float(v[1]), float(v[2])))
def cls(p):
    c = 4
    for k, r in rects:
        if r.contains(p):
            if k == 0:
                return 2
            c = 1
    return c
polys = list(polygonize(unary_union(segs)))
rows = sorted((cls(p.representative_point()), round(p.area, 3), len(p.interiors)) for p in polys)
for t, a, h in rows:
    print('F %d %.3f %d' % (t, a, h))
for q in qs:
    hit = [p for p in polys if p.contains(q)]
    print('Q %.3f' % (hit[0].area if hit else -1))
)PY";

struct AlgbMapTest : ::testing::Test {
    pit::Scope scope;
    AlgbMap map;
    LayerData* layer = nullptr;

    void SetUp() override
    {
        map.SetApplVertexSize(static_cast<int>(sizeof(AreaVertex)));
        map.SetLayerNumber(2);
        layer = map.GetLayer(0);
    }
};

std::vector<Rect> RandomRects(std::mt19937& rng, int n)
{
    // Corners on a grid of 20: no two pieces come within the crossing
    // tolerance of each other except where they meet.
    std::uniform_int_distribution<long> pos(0, 50), size(1, 20);
    std::uniform_int_distribution<int> input(0, 2);
    std::vector<Rect> rs;
    for (int i = 0; i < n; ++i) {
        const long x = 20 * pos(rng), y = 20 * pos(rng);
        rs.push_back({x, y, x + 20 * size(rng), y + 20 * size(rng), input(rng) == 0 ? 1 : 0});
    }
    return rs;
}

TEST_F(AlgbMapTest, RandomLayersGiveShapelysFacesAndPointAnswers)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python";
    for (unsigned seed : {3u, 11u, 29u, 57u, 90u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const std::vector<Rect> rs = RandomRects(rng, 9);
        const std::vector<Piece> pieces = GridPieces(rs);
        map.Clear(0);
        LoadLayer(layer, pieces);
        BuildFaces(layer);
        EXPECT_EQ(map.IntegrityTest(0), 1);

        std::ostringstream in;
        for (const Rect& r : rs)
            in << "R " << r.input << " " << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1 << "\n";
        for (const Piece& p : pieces)
            in << "S " << p.a.x << " " << p.a.y << " " << p.b.x << " " << p.b.y << "\n";
        // Query points halfway between grid lines lie 10 from every piece.
        std::uniform_int_distribution<long> q(0, 70);
        std::vector<SYS_Point> queries;
        for (int k = 0; k < 60; ++k)
            queries.push_back(SYS_Point(20 * q(rng) + 10, 20 * q(rng) + 10));
        for (const SYS_Point& p : queries)
            in << "Q " << p.x << " " << p.y << "\n";
        std::istringstream out(oracle::RunPython(kFaceOracle, in.str()));

        // Faces: every polygon of polygonize except those of input 1 alone
        // that hold no island.
        std::vector<std::string> want, got;
        std::string tag;
        std::vector<double> queryAreas;
        while (out >> tag) {
            if (tag == "F") {
                int t = 0, h = 0;
                double a = 0;
                out >> t >> a >> h;
                if (t != 4 || h > 0) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%d %.0f %d", t, a, h);
                    want.push_back(buf);
                }
            } else if (tag == "Q") {
                double a = 0;
                out >> a;
                queryAreas.push_back(a);
            }
        }
        int faces = 0, mostIslands = 0;
        AreaVertex* richest = nullptr;
        for (AreaVertex* v = map.GetFirstVertex(0); v; v = map.GetNextVertex()) {
            ++faces;
            const FaceInfo f = Describe(v);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%d %.0f %d", f.type, f.area, f.islands);
            got.push_back(buf);
            EXPECT_EQ(v->CheckCorrectFlags(), 1);
            // The crossing check recurses into the faces inside islands:
            // leaf faces here, the face with most islands below.
            if (!v->GetIsland())
                EXPECT_EQ(v->SameCrossContour(), 1);
            if (f.islands > mostIslands)
                mostIslands = f.islands, richest = v;
            EXPECT_EQ(v->CheckIslandsIn(), 1);
        }
        if (richest)
            EXPECT_EQ(richest->SameCrossContour(), 1);
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want);
        EXPECT_GT(faces, 1);

        ASSERT_EQ(queryAreas.size(), queries.size());
        for (size_t k = 0; k < queries.size(); ++k) {
            SYS_Point p = queries[k];
            SCOPED_TRACE("query " + std::to_string(p.x) + "," + std::to_string(p.y));
            const int c = RectClass(rs, double(p.x), double(p.y));
            AreaVertex* v = map.GetVertex(&p, 0);
            if (queryAreas[k] < 0 || (c == 4 && !v)) {
                // Outside every face, or in a dropped face of input 1.
                EXPECT_EQ(v, nullptr);
                continue;
            }
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->GetVertexType(), c);
            EXPECT_NEAR(Describe(v).area, queryAreas[k], 0.5);
            AreaVertexIter it;
            it.SetVertex(v, -1);
            EXPECT_EQ(it.PointIsInArea(p, 0), 1);
        }
    }
}

// Two layers computed by the map itself from queued inputs: per layer one
// window of input 1 with rectangles of input 0 inside it (on a grid, so
// that input 0 never meets input 1 alone). The faces of each layer against
// shapely's polygonize of the grid edges that part two classes.
TEST_F(AlgbMapTest, UpdateLayerOnRandomTwoLayerInputsGivesShapelysFaces)
{
    if (!oracle::HavePython())
        GTEST_SKIP() << "no python";
    auto queue = [&](const Rect& r) {
        const SYS_Point pts[5] = {SYS_Point(r.x0, r.y0), SYS_Point(r.x1, r.y0), SYS_Point(r.x1, r.y1),
                                  SYS_Point(r.x0, r.y1), SYS_Point(r.x0, r.y0)};
        DB_Poly* g = DB_Poly::CreateTemp(0, 5);
        g->SetTemp(5, pts);
        g->SetFilledFlag(1);
        // Input 0 counted with its turn; a window against it opens input 1.
        EXPECT_GT(map.AddGeom(g, static_cast<short>(r.input == 0), static_cast<short>(r.input == 1 ? -1 : 0), 0), 0);
    };
    std::mt19937 rng(4130);
    std::uniform_int_distribution<long> pos(0, 40), size(1, 12), win(30, 50);
    int checked = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<Rect> sets[2];
        for (int layer = 0; layer < 2; ++layer) {
            const long wx = 20 * pos(rng), wy = 20 * pos(rng), ww = 20 * win(rng), wh = 20 * win(rng);
            std::vector<Rect>& rs = sets[layer];
            rs.push_back({wx, wy, wx + ww, wy + wh, 1});
            // No two edges on one line: coincident edges of input 0 are
            // left out (the calculation gives a zero-width free sliver
            // between them).
            std::set<long> xs = {wx, wx + ww}, ys = {wy, wy + wh};
            const int n = 3 + static_cast<int>(rng() % 6);
            for (int i = 0; i < n;) {
                const long w = 20 * size(rng), h = 20 * size(rng);
                const long x = wx + 20 + 20 * static_cast<long>(rng() % static_cast<unsigned>((ww - w - 40) / 20 + 1));
                const long y = wy + 20 + 20 * static_cast<long>(rng() % static_cast<unsigned>((wh - h - 40) / 20 + 1));
                if (xs.count(x) || xs.count(x + w) || ys.count(y) || ys.count(y + h))
                    continue;
                xs.insert({x, x + w});
                ys.insert({y, y + h});
                rs.push_back({x, y, x + w, y + h, 0});
                ++i;
            }
            for (const Rect& r : rs)
                queue(r);
            EXPECT_GT(map.UpdateLayer(layer), 0);
            EXPECT_EQ(map.engine.input0List, nullptr);
        }
        for (int layer = 0; layer < 2; ++layer) {
            SCOPED_TRACE("round " + std::to_string(round) + " layer " + std::to_string(layer));
            const std::vector<Rect>& rs = sets[layer];
            EXPECT_EQ(map.IntegrityTest(layer), 1);
            std::ostringstream in;
            for (const Rect& r : rs)
                in << "R " << r.input << " " << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1 << "\n";
            for (const Piece& p : GridPieces(rs))
                in << "S " << p.a.x << " " << p.a.y << " " << p.b.x << " " << p.b.y << "\n";
            std::istringstream out(oracle::RunPython(kFaceOracle, in.str()));
            std::vector<std::string> want, got;
            std::string tag;
            while (out >> tag) {
                int t = 0, h = 0;
                double a = 0;
                out >> t >> a >> h;
                // Input 1 alone is a face only around an island.
                if (t != 4 || h > 0) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%d %.0f %d", t, a, h);
                    want.push_back(buf);
                }
            }
            for (AreaVertex* v = map.GetFirstVertex(layer); v; v = map.GetNextVertex()) {
                const FaceInfo f = Describe(v);
                char buf[64];
                std::snprintf(buf, sizeof buf, "%d %.0f %d", f.type, f.area, f.islands);
                got.push_back(buf);
            }
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want);
            EXPECT_GT(got.size(), 1u);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 8);
}

// Two nested rectangles of input 0 and a free hole: an outline of four
// pieces around a hole of four pieces.
std::vector<Rect> FrameRects()
{
    return {{0, 0, 100, 100, 0}};
}

TEST_F(AlgbMapTest, OneOutlineGivesOneFaceAndAnIslandOfTheOutside)
{
    LoadLayer(layer, GridPieces(FrameRects()));
    BuildFaces(layer);
    AreaVertex* v = map.GetFirstVertex(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(map.GetNextVertex(), nullptr);
    EXPECT_EQ(v->GetVertexType(), kFaceInput0);
    EXPECT_EQ(v->GetLayerNumber(), 0);
    EXPECT_EQ(v->GetIsland(), nullptr);
    // The outline was filed as an island of the outside, whose side then
    // lost its face.
    ASSERT_NE(layer->outer.island, nullptr);
    AlgbPoly* outlinePiece = layer->outer.island->poly;
    EXPECT_EQ(outlinePiece->GetRightVertex(), nullptr);
    AreaVertexIter it;
    it.SetVertex(v, -1);
    EXPECT_EQ(it.GetNumPoly(), 4);
    EXPECT_DOUBLE_EQ(Describe(v).area, 10000.0);
    SYS_Box box;
    it.GetBox(&box);
    EXPECT_EQ(box.lowerLeft, SYS_Point(0, 0));
    EXPECT_EQ(box.upperRight, SYS_Point(100, 100));
    EXPECT_EQ(map.IntegrityTest(0), 1);
}

TEST_F(AlgbMapTest, PointTestsOnOutlineAndIslandEdges)
{
    // Input 0 frame around a window of input 1: a free hole.
    const std::vector<Rect> rs = {{0, 0, 40, 120, 0},  {80, 0, 120, 120, 0}, {40, 0, 80, 40, 0},
                                  {40, 80, 80, 120, 0}, {40, 40, 80, 80, 1}};
    LoadLayer(layer, GridPieces(rs));
    BuildFaces(layer);
    SYS_Point inFrame(20, 60);
    AreaVertex* frame = map.GetVertex(&inFrame, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetVertexType(), kFaceInput0);
    SYS_Point inHole(60, 60);
    AreaVertex* hole = map.GetVertex(&inHole, 0);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->GetVertexType(), kFaceFree);
    EXPECT_NE(hole, frame);

    AreaVertexIter it;
    it.SetVertex(frame, -1);
    EXPECT_EQ(it.GetNumPoly(), 16);  // 12 outline pieces, 4 island pieces
    struct Case {
        const char* name;
        SYS_Point p;
        int outline, area;
    } cases[] = {
        {"inside", {20, 60}, 1, 1},          {"in the island", {60, 60}, 1, 0},
        {"on the island edge", {60, 40}, 1, 2}, {"on the outline", {0, 60}, 2, 2},
        {"outside", {130, 60}, 0, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(it.PointIsInOutline(c.p, 0), c.outline);
        EXPECT_EQ(it.PointIsInArea(c.p, 0), c.area);
    }
    // A tolerance below 4 works as 4 and stays so.
    SYS_Point near(-3, 60);
    EXPECT_EQ(it.PointIsInOutline(near, 1), 2);
    EXPECT_EQ(SGU::GetEps(), 4);
    EXPECT_EQ(map.IntegrityTest(0), 1);
    EXPECT_EQ(frame->CheckIslandsIn(), 1);
}

TEST_F(AlgbMapTest, WalksFollowTheCycleWithTheFaceOnTheLeft)
{
    LoadLayer(layer, GridPieces(FrameRects()));
    BuildFaces(layer);
    AreaVertex* v = map.GetFirstVertex(0);
    ASSERT_NE(v, nullptr);
    AreaVertexIter it;
    it.SetVertex(v, -1);
    ASSERT_EQ(it.GetFirstOutlinePiece(), 1);
    // Pieces whose right side bounds the face are walked backward, and
    // every piece starts where the previous one ended.
    std::vector<SYS_Point> corners;
    do {
        EXPECT_EQ(it.GetDir(), it.side->IsRight() ? -1 : 1);
        SYS_Point a = it.GetFirst()->Get();
        if (!corners.empty())
            EXPECT_EQ(a, corners.back());
        corners.push_back(it.GetLast()->Get());
        AlgbPolyIter pit;
        it.piece->InitIter(v, pit);
        EXPECT_EQ(pit.GetDir(), it.GetDir());
        EXPECT_EQ(pit.GetFirst()->Get(), a);
    } while (it.GetNextPiece());
    ASSERT_EQ(corners.size(), 4u);
    // Counter-clockwise around the square.
    double a = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const SYS_Point& p = corners[i];
        const SYS_Point& q = corners[(i + 1) % corners.size()];
        a += double(p.x) * q.y - double(q.x) * p.y;
    }
    EXPECT_GT(a, 0);
    // The neighbour across a piece is the outside (no face).
    it.GetFirstPoly();
    EXPECT_EQ(it.GetFrontVtx(), nullptr);
    EXPECT_EQ(it.piece->GetFrontVtx(v), nullptr);
}

TEST_F(AlgbMapTest, InputOneFaceWithoutIslandIsDropped)
{
    // A frame of windows around a piece of plain input 1: that face holds
    // no island and is returned to the pool; its cycle carries no face.
    const std::vector<Rect> frame = {{0, 0, 300, 100, 1}, {0, 200, 300, 300, 1}, {0, 100, 100, 200, 1},
                                     {200, 100, 300, 200, 1}};
    LoadLayer(layer, GridPieces(frame));
    BuildFaces(layer);
    SYS_Point inCentre(120, 120), inWindow(50, 50);
    EXPECT_EQ(map.GetVertex(&inCentre, 0), nullptr);
    AreaVertex* window = map.GetVertex(&inWindow, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetVertexType(), kFaceFree);
    int faces = 0;
    for (AreaVertex* v = map.GetFirstVertex(0); v; v = map.GetNextVertex())
        ++faces;
    EXPECT_EQ(faces, 1);
    EXPECT_EQ(map.IntegrityTest(0), 1);

    // Holding an island of input 0, the same face is kept.
    map.Clear(0);
    std::vector<Rect> held = frame;
    held.push_back({140, 140, 160, 160, 0});
    LoadLayer(layer, GridPieces(held));
    BuildFaces(layer);
    AreaVertex* centre = map.GetVertex(&inCentre, 0);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->GetVertexType(), kFaceInput1);
    EXPECT_NE(centre->GetIsland(), nullptr);
    EXPECT_EQ(map.IntegrityTest(0), 1);
}

TEST_F(AlgbMapTest, PointOnAPieceTakesTheSideTheFlagsName)
{
    // Input 0 below a window below input 0: on either piece the free side
    // answers (left bits free, or right bits free).
    const std::vector<Rect> rs = {{0, 0, 100, 100, 0}, {0, 100, 100, 200, 1}, {0, 200, 100, 300, 0}};
    LoadLayer(layer, GridPieces(rs));
    BuildFaces(layer);
    SYS_Point inWindow(50, 150), onLow(50, 100), onHigh(50, 200), below(50, 50);
    AreaVertex* window = map.GetVertex(&inWindow, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(map.GetVertex(&onLow, 0), window);
    EXPECT_EQ(map.GetVertex(&onHigh, 0), window);
    // The top of input 0 under plain input 1 (left bits exactly input 1)
    // answers the face below.
    SYS_Point onTop(50, 300), top(50, 250);
    AreaVertex* upper = map.GetVertex(&top, 0);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(map.GetVertex(&onTop, 0), upper);
    EXPECT_NE(map.GetVertex(&below, 0), upper);
}

TEST_F(AlgbMapTest, IntegrityTestFailsOnACutLinkWithoutWritingAFile)
{
    LoadLayer(layer, GridPieces(FrameRects()));
    BuildFaces(layer);
    EXPECT_EQ(map.IntegrityTest(), 1);
    AlgbPoly* p = AlgbPoly::Of(layer->scan->listHead);
    p->GetSector(0)->next = 0;
    EXPECT_EQ(map.IntegrityTest(0), 0);
    EXPECT_EQ(map.IntegrityTest(), 0);
    // Layers without scanner are valid.
    EXPECT_EQ(map.IntegrityTest(1), 1);
}

TEST_F(AlgbMapTest, IntegrityTestFailsOnAWrongFaceType)
{
    LoadLayer(layer, GridPieces(FrameRects()));
    BuildFaces(layer);
    AreaVertex* v = map.GetFirstVertex(0);
    ASSERT_NE(v, nullptr);
    v->NewFlag(kFaceFree);
    EXPECT_EQ(map.IntegrityTest(0), 0);
    EXPECT_EQ(v->CheckCorrectFlags(), 0);
}

TEST_F(AlgbMapTest, LayersAndSettings)
{
    EXPECT_EQ(map.GetLayerNumber(), 2);
    EXPECT_EQ(map.layerCount, 5);
    // Negative layers count from the spare layer on.
    map.SetCurrentLayer(-1);
    EXPECT_EQ(map.GetCurrentLayer(), 3);
    map.SetCurrentLayer(-2);
    EXPECT_EQ(map.GetCurrentLayer(), 4);
    EXPECT_EQ(map.GetCurrentLayPtr(), map.GetLayer(4));
    EXPECT_EQ(map.UpdateLayer(-2), 0);
    // Direction: addressed, not current.
    map.SetCurrentLayer(0);
    map.SetDirection(0.5, 0.25, 1);
    EXPECT_EQ(map.GetCurrentLayer(), 0);
    EXPECT_EQ(map.addressed, map.GetLayer(1));
    double f = 0, s = 0;
    long w = 0;
    map.SetBarWidth(33);
    map.GetBars(1, &f, &s, &w);
    EXPECT_EQ(f, 0.5);
    EXPECT_EQ(s, 0.25);
    EXPECT_EQ(w, 33);
    // Flags do not change the current layer.
    map.NewFlag(1, 5);
    map.SetFlag(1, 16);
    map.DelFlag(1, 1);
    EXPECT_EQ(map.GetFlag(1), 20u);
    EXPECT_EQ(map.GetCurrentLayer(), 0);
    // A layer without scanner has an empty box.
    SYS_Box box(1, 2, 3, 4);
    map.GetLayerBox(1, &box);
    EXPECT_EQ(box.lowerLeft, SYS_Point(SYS_COORD_LIMIT, SYS_COORD_LIMIT));
    map.GetLayerBox(1, nullptr);
    // A smaller layer number keeps the arrays.
    LayerData* before = map.layers;
    map.SetLayerNumber(1);
    EXPECT_EQ(map.layers, before);
    EXPECT_EQ(map.layerCount, 4);
    map.SetLayerNumber(6);
    EXPECT_EQ(map.layerCount, 9);
    EXPECT_EQ(map.GetLayer(8)->index, 8);
}

// Growth of queued inputs.

std::vector<DBD_GeomHdr*> Listed(DBD_GeomHdr* list)
{
    std::vector<DBD_GeomHdr*> v;
    for (DBD_GeomHdr* g = list; g; g = SAS_ListNext(g))
        v.push_back(g);
    return v;
}

SYS_Box Extent(DBD_GeomHdr* g)
{
    SYS_Box b = SYS_Box::Void();
    for (long i = 0; i < g->GetPointCount(); ++i) {
        const SYS_Point p = g->GetPoint(i)->Get();
        b.Combine(SYS_Box(p, p));
    }
    return b;
}

TEST_F(AlgbMapTest, AddGeomGrowsOpenLinesByAtLeastAHundred)
{
    DB_Poly* line = DB_Poly::CreateTemp(0, 2);
    const SYS_Point pts[2] = {SYS_Point(0, 0), SYS_Point(1000, 0)};
    line->SetTemp(2, pts);
    EXPECT_EQ(map.AddGeom(line, 1, 0, 0, 40), 1);
    // Two sides: one counted with input 0 forward, the other against it.
    const std::vector<DBD_GeomHdr*> queued = Listed(map.engine.input0List);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(map.sideInputCount, 2);
    SYS_Box all = SYS_Box::Void();
    int forward = 0, against = 0;
    for (DBD_GeomHdr* g : queued) {
        all.Combine(Extent(g));
        forward += (g->GetData()->GetFlags() & 0x400000u) != 0;
        against += (g->GetData()->GetFlags() & 0x200000u) != 0;
    }
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(against, 1);
    EXPECT_NEAR(all.upperRight.y, 100, 1);
    EXPECT_NEAR(all.lowerLeft.y, -100, 1);
    line->Delete();
}

TEST_F(AlgbMapTest, AddGeomGrowsClosedOutlinesOutwardAndClosesThem)
{
    struct Case {
        const char* name;
        bool clockwise;
        uint32_t side;
    } cases[] = {{"counter-clockwise", false, 0x400000u}, {"clockwise", true, 0x200000u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<pit::Pt> sq = {pit::P(0, 0), pit::P(1000, 0), pit::P(1000, 1000), pit::P(0, 1000), pit::P(0, 0)};
        if (c.clockwise)
            std::reverse(sq.begin(), sq.end());
        DB_Poly* g = pit::Make(sq);
        EXPECT_EQ(map.AddGeom(g, 1, 0, 0, 50), 1);
        const std::vector<DBD_GeomHdr*> queued = Listed(map.engine.input0List);
        ASSERT_EQ(queued.size(), 1u);
        DBD_GeomHdr* out = queued[0];
        EXPECT_EQ(out->GetData()->GetFlags() & 0x600000u, c.side);
        EXPECT_EQ(out->GetFirstPoint()->Get(), out->GetLastPoint()->Get());
        EXPECT_FALSE(out->HasArcs());
        const SYS_Box b = Extent(out);
        EXPECT_NEAR(b.lowerLeft.x, -50, 2);
        EXPECT_NEAR(b.upperRight.y, 1050, 2);
        g->Delete();
        map.engine.Clear();  // deletes what is still queued
    }
}

TEST_F(AlgbMapTest, AddGeomWithoutGrowthSplitsCirclesAndFlattensArcs)
{
    DB_Circle* c = DB_Circle::CreateTemp(SYS_Point(0, 0), 500);
    EXPECT_GT(map.AddGeom(c, 1, 0, 0, 0), 0);
    const std::vector<DBD_GeomHdr*> halves = Listed(map.engine.input0List);
    ASSERT_EQ(halves.size(), 2u);
    int forward = 0;
    for (DBD_GeomHdr* g : halves) {
        forward += (g->GetData()->GetFlags() & 0x400000u) != 0;
        EXPECT_FALSE(g->HasArcs());
    }
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(map.sideInputCount, 0);
    EXPECT_EQ(c->GetRadius(), 500);
    EXPECT_EQ(c->GetCenter(), SYS_Point(0, 0));
    c->Delete();
    map.engine.Clear();

    // A polygon with an arc loses it in place and is queued itself.
    DB_Poly* g = pit::Make({pit::P(0, 0), pit::A(2000, 0, 1000, 0, 1000), pit::P(0, 0)});
    ASSERT_TRUE(g->HasArcs());
    EXPECT_GT(map.AddGeom(g, 1, 0, 0, 0), 0);
    EXPECT_FALSE(g->HasArcs());
    EXPECT_GT(g->GetPointCount(), 3);
    ASSERT_EQ(Listed(map.engine.input0List).size(), 1u);
    EXPECT_EQ(Listed(map.engine.input0List)[0], g);
}

}  // namespace

// The area engine's result lists of whole generated layers (nested frames,
// a mesh plane with pads along its border, rectangles on a coarse lattice
// touching at corners), both as drawn and reaching outward as a negative
// layer's region is made: every result polygon, written as text in the
// order listed, must equal the recorded one point for point. The file holds
// one line per layer with the result's polygon and point counts and a hash
// of its text. Layers on a lattice are also checked against Clipper's union,
// cell by cell, with either tie table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "oracles.h"
#include "polyiter_fixture.h"
#include "sas_area.h"
#include "sas_order.h"

using pit::Pt;

namespace {

using AlRect = std::array<long, 4>;  // x0, y0, x1, y1

struct AlLayer {
    const char* name;
    std::vector<AlRect> rects;
};

// Deterministic pseudo-random integers (a 64-bit LCG), the same on every
// platform.
struct AlRand {
    uint64_t s;
    long Pick(long lo, long hi)
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + long((s >> 33) % uint64_t(hi - lo + 1));
    }
};

// A frame of four bars of width w round the box.
void AlFrame(std::vector<AlRect>& out, long x0, long y0, long x1, long y1, long w)
{
    out.push_back({x0, y0, x1, y0 + w});
    out.push_back({x0, y1 - w, x1, y1});
    out.push_back({x0, y0, x0 + w, y1});
    out.push_back({x1 - w, y0, x1, y1});
}

std::vector<AlLayer> AlLayers()
{
    std::vector<AlLayer> layers;
    {
        // Frames in frames: an island inside a frame holds the next frame.
        AlLayer l{"frames", {}};
        AlRand r{7};
        for (long i = 0; i < 600; ++i) {
            const long x = (i % 25) * 40000, y = (i / 25) * 40000;
            const int depth = int(r.Pick(1, 3));
            long m = 0;
            for (int k = 0; k < depth; ++k, m += 7000)
                AlFrame(l.rects, x + m, y + m, x + 34000 - m, y + 34000 - m, r.Pick(800, 2500));
        }
        layers.push_back(l);
    }
    {
        // Mesh bars with a pad every pitch along the border.
        AlLayer l{"mesh", {}};
        const long k = 40, pitch = 10000, len = k * pitch;
        for (long i = 0; i <= k; ++i) {
            l.rects.push_back({0, i * pitch, len + 1000, i * pitch + 1000});
            l.rects.push_back({i * pitch, 0, i * pitch + 1000, len + 1000});
        }
        for (long i = 0; i < k; ++i) {
            const long t = i * pitch + 3000;
            l.rects.push_back({t, -2000, t + 2000, 500});
            l.rects.push_back({t, len + 500, t + 2000, len + 3000});
            l.rects.push_back({-2000, t, 500, t + 2000});
            l.rects.push_back({len + 500, t, len + 3000, t + 2000});
        }
        layers.push_back(l);
    }
    for (uint64_t seed : {11u, 12u}) {
        // Rectangles on a coarse lattice: many meet at corners, so voids
        // touch their outlines at two points and part them.
        AlLayer l{seed == 11 ? "lattice" : "lattice dense", {}};
        AlRand r{seed};
        const long cells = seed == 11 ? 200 : 110, n = seed == 11 ? 3000 : 1500;
        for (long i = 0; i < n; ++i) {
            const long x = r.Pick(0, cells) * 1000, y = r.Pick(0, cells) * 1000;
            l.rects.push_back({x, y, x + r.Pick(1, 4) * 1000, y + r.Pick(1, 4) * 1000});
        }
        layers.push_back(l);
    }
    // Small cases: two squares meeting at a corner; a ring of four squares
    // meeting at corners round a void; a frame with an island touching it.
    layers.push_back({"corner", {{0, 0, 1000, 1000}, {1000, 1000, 2000, 2000}}});
    layers.push_back({"corner ring",
                      {{1000, 0, 2000, 1000}, {0, 1000, 1000, 2000}, {2000, 1000, 3000, 2000}, {1000, 2000, 2000, 3000}}});
    layers.push_back({"frame island", {{0, 0, 5000, 1000}, {0, 4000, 5000, 5000}, {0, 0, 1000, 5000},
                                       {4000, 0, 5000, 5000}, {2000, 2000, 3000, 3000}, {1000, 1000, 2000, 2000}}});
    return layers;
}

void AlWrite(std::ostream& os, const std::vector<Pt>& v)
{
    for (const Pt& p : v) {
        os << p.x << ',' << p.y;
        if (p.r)
            os << '@' << p.cx << ',' << p.cy << ',' << p.r;
        os << ';';
    }
    os << '\n';
}

uint64_t AlHash(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// The engine's result of the layer's rectangles, written as text; with
// `outward` the region reaches outward (level 1 outside, the rectangles'
// area bits of the two inputs swapped).
std::string AlRun(const AlLayer& layer, int outward, long* polygons, long* points,
                  std::vector<std::pair<std::vector<Pt>, int>>* rings = nullptr)
{
    std::vector<DB_Poly*> polys;
    for (const AlRect& r : layer.rects) {
        DB_Poly* g = pit::Make(pit::Corners({{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}, {r[0], r[1]}}));
        g->SetFilledFlag(1);
        polys.push_back(g);
    }
    AreaData d;
    d.SetInput(1, 1, 1);
    d.SetInput(0, 0, 1);
    for (DB_Poly* g : polys)
        d.AddPolygon(g, 0, 0, 0);
    if (outward) {
        for (DBD_GeomHdr* g = d.tempList; g; g = SAS_ListNext(g)) {
            DBD_GeomData* gd = g->GetData();
            const uint32_t f = gd->dataFlags, a = 0x200000u, b = 0x400000u;
            if (f & (a | b))
                gd->dataFlags = (f & ~(a | b)) | ((f & a) ? b : 0u) | ((f & b) ? a : 0u);
        }
        d.level0 = 1;
    }
    d.CrossArea();
    std::ostringstream text;
    *polygons = *points = 0;
    for (DBD_GeomHdr* g = d.resultList; g; g = SAS_ListNext(g)) {
        const std::vector<Pt> v = pit::Read(g);
        ++*polygons;
        *points += long(v.size());
        if (rings)
            rings->push_back({v, g->IsClockwise()});
        text << (g->IsClockwise() ? "v " : "o ");
        AlWrite(text, v);
    }
    SAS_DeleteList(d.resultList);
    d.resultList = nullptr;
    SAS_DeleteList(d.tempList);
    d.tempList = nullptr;
    d.Clear();
    for (DB_Poly* g : polys)
        g->Delete();
    return text.str();
}

}  // namespace

TEST(AreaLayers, ResultListsEqualTheRecordedOnes)
{
    pit::Scope scope;
    std::ostringstream got;
    for (const AlLayer& layer : AlLayers())
        for (int outward = 0; outward < 2; ++outward) {
            long polygons = 0, points = 0;
            const std::string text = AlRun(layer, outward, &polygons, &points);
            got << layer.name << (outward ? " outward" : " drawn") << " polygons " << polygons << " points " << points
                << " hash " << std::hex << AlHash(text) << std::dec << '\n';
        }
    std::ifstream f(KORVEL_TEST_GOLDEN "/geobase/area_layers.txt");
    std::stringstream want;
    want << f.rdbuf();
    if (got.str() != want.str()) {
        // The results as now computed, for comparing by hand.
        const std::string path = testing::TempDir() + "area_layers.txt";
        std::ofstream(path) << got.str();
        ADD_FAILURE() << "the results differ from the recorded ones; now: " << path;
    }
}

namespace {

oracle::Path AlPath(const std::vector<Pt>& v)
{
    oracle::Path p;
    for (size_t i = 0; i + 1 < v.size(); ++i)
        p.push_back({v[i].x, v[i].y});
    return p;
}

double AlPathArea(const oracle::Path& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const oracle::IntPoint &q = p[i], &w = p[(i + 1) % p.size()];
        a += double(q.X) * double(w.Y) - double(w.X) * double(q.Y);
    }
    return a / 2;
}

// Whether every point of the ring lies inside or on the outline.
bool AlWithin(const oracle::Path& ring, const oracle::Path& outline)
{
    for (const oracle::IntPoint& q : ring)
        if (oracle::PointInPolygon(q, outline) == 0)
            return false;
    return true;
}

// Rectangles on a lattice of 1000 units, so that every lattice cell lies
// wholly inside or outside the union.
std::vector<AlRect> AlLattice(uint64_t seed, long cells, long n)
{
    AlRand r{seed};
    std::vector<AlRect> v;
    for (long i = 0; i < n; ++i) {
        const long x = r.Pick(0, cells) * 1000, y = r.Pick(0, cells) * 1000;
        v.push_back({x, y, x + r.Pick(1, 4) * 1000, y + r.Pick(1, 4) * 1000});
    }
    return v;
}

// Restores the tie table in force at load.
struct AlTieTable {
    explicit AlTieTable(const int (*t)[5]) { curTieTable = t; }
    ~AlTieTable() { curTieTable = stemTieTable; }
};

}  // namespace

// Against Clipper's union of the rectangles, with either tie table: the
// result as drawn covers every lattice cell of the union once and no other;
// reaching outward, the result counts -1 on the union's cells and 0 off them
// (the outside counting 1). Every void lies in the outline it follows, and a
// hole of the outside (listed before any outline) lies in no outline.
TEST(AreaLayers, LatticeResultsCoverClippersUnion)
{
    KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
    pit::Scope scope;
    // Frames in frames round a square: islands in voids, voids in islands.
    AlLayer nested{"nested", {{5000, 5000, 7000, 7000}}};
    AlFrame(nested.rects, 0, 0, 12000, 12000, 1000);
    AlFrame(nested.rects, 3000, 3000, 9000, 9000, 1000);
    std::vector<std::pair<AlLayer, long>> layers{{nested, 12L}, {AlLayers().back(), 5L}};
    layers.push_back({{"lattice", AlLattice(11, 40, 160)}, 44L});
    layers.push_back({{"lattice dense", AlLattice(12, 24, 140)}, 28L});
    for (const auto& [layer, cells] : layers) {
        oracle::Paths rects;
        for (const AlRect& r : layer.rects)
            rects.push_back({{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}});
        const oracle::Paths u = oracle::Clip(rects, {}, oracle::Union);
        for (const int (*table)[5] : {stemTieTable, areaTieTable})
            for (int outward = 0; outward < 2; ++outward) {
                SCOPED_TRACE(testing::Message() << layer.name << (table == areaTieTable ? " table 2" : " table 1")
                                                << (outward ? " outward" : " drawn"));
                const AlTieTable tie(table);
                std::vector<std::pair<std::vector<Pt>, int>> rings;
                long polygons = 0, points = 0;
                AlRun(layer, outward, &polygons, &points, &rings);
                ASSERT_GT(polygons, 0);
                std::vector<oracle::Path> paths;
                long outline = -1;
                for (const auto& [v, cw] : rings) {
                    paths.push_back(AlPath(v));
                    if (!cw) {
                        outline = long(paths.size()) - 1;
                        continue;
                    }
                    if (outline >= 0) {
                        EXPECT_TRUE(AlWithin(paths.back(), paths[size_t(outline)])) << "a void outside its outline";
                        continue;
                    }
                    EXPECT_TRUE(outward) << "a void before every outline";
                    for (size_t k = 0; k < rings.size(); ++k)
                        if (!rings[k].second)
                            EXPECT_FALSE(AlWithin(paths.back(), AlPath(rings[k].first))) << "a hole inside an outline";
                }
                // Lattice cells counted wrongly: the winding of the result
                // rings (outlines +1, voids -1) against Clipper's cover.
                long wrong = 0;
                for (long i = -2; i < cells + 2; ++i)
                    for (long j = -2; j < cells + 2; ++j) {
                        const oracle::IntPoint q{i * 1000 + 500, j * 1000 + 500};
                        int in = 0;
                        for (const oracle::Path& p : u)
                            if (oracle::PointInPolygon(q, p) == 1)
                                in += AlPathArea(p) > 0 ? 1 : -1;
                        int w = 0;
                        for (size_t k = 0; k < paths.size(); ++k)
                            if (oracle::PointInPolygon(q, paths[k]) == 1)
                                w += rings[k].second ? -1 : 1;
                        wrong += w != (outward ? -in : in);
                    }
                EXPECT_EQ(wrong, 0);
            }
    }
}

// Two rectangles sharing part of an edge. The tie table orders the two
// coincident pieces (the lower one's top, the upper one's bottom): table 1
// puts the piece with the area above it higher, so the shared piece bounds
// the union as drawn twice (the result is two outlines meeting along it),
// and reaching outward it bounds nothing (one hole of the outside); table 2
// orders them the other way round, and the two results trade places. The
// area is the same in all four.
TEST(AreaLayers, RectanglesSharingAnEdgeFollowTheTieTable)
{
    pit::Scope scope;
    const AlLayer layer{"shared edge", {{0, 0, 3000, 1000}, {2000, 1000, 6000, 3000}}};
    struct Case {
        const int (*table)[5];
        int outward;
        long polygons;
    };
    for (const Case& c : {Case{stemTieTable, 0, 2}, Case{stemTieTable, 1, 1}, Case{areaTieTable, 0, 1},
                          Case{areaTieTable, 1, 2}}) {
        SCOPED_TRACE(testing::Message() << (c.table == areaTieTable ? "table 2" : "table 1")
                                        << (c.outward ? " outward" : " drawn"));
        const AlTieTable tie(c.table);
        std::vector<std::pair<std::vector<Pt>, int>> rings;
        long polygons = 0, points = 0;
        AlRun(layer, c.outward, &polygons, &points, &rings);
        EXPECT_EQ(polygons, c.polygons);
        double area = 0;
        for (const auto& [v, cw] : rings) {
            EXPECT_EQ(cw, c.outward);
            area += AlPathArea(AlPath(v));
        }
        EXPECT_EQ(area, c.outward ? -11e6 : 11e6);
    }
}

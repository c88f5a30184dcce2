// Growth by half a width and union of a board-sized layer (overlapping pads,
// tracks between them, a plane outline) by the area engine (AddPolygon and
// CrossArea), side by side with Clipper (one offset of all paths, which
// unites them) and GEOS (buffer of each, then a unary union). Sizes: 10^4,
// 10^5 and 10^6 input vertices.
//
// The engine's result list of two layers of many polygons: a negative
// plane's clearance rings (a hole with an island in each, reaching
// outward) and a mesh plane (one long outline holding a void in every
// cell). Figures (release, taskset -c 12, median of 5, load 5-7), before
// and after the result list's candidate searches (voids waiting for their
// outline, a void's touching points on its outline):
//   NegativeRings 1,000 11.7 -> 9.63 ms, 10,000 247 -> 127 ms
//   MeshPlane 30 (900 voids) 10.4 -> 1.70 ms, 100 (9,801 voids) 516 -> 19.3 ms
// What is left of NegativeRings is the sweep (Y_Delete's renumbering of
// the active list).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "sas_area.h"
#include "sdb_database.h"
#include "sdb_poly.h"

#ifdef KORVEL_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif
#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

struct AreaBenchDb final : DBS_Database {
    AreaBenchDb() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

struct AreaBenchPath {
    std::vector<SYS_Point> pts;
    bool closed;
};

constexpr long kAreaBenchHalfWidth = 1500;
constexpr double kAreaBenchArcTol = 25;

// Pads on a grid, each overlapping its right neighbour's track; a track of
// five bends from every pad; a wavy plane ring of half the vertices.
std::vector<AreaBenchPath> AreaBenchLayer(long n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<AreaBenchPath> out;
    const long pads = n / 4 / 5, side = static_cast<long>(std::sqrt(double(pads))) + 1;
    for (long i = 0; i < pads; ++i) {
        const long x = (i % side) * 12000, y = (i / side) * 12000;
        const long w = 3000 + static_cast<long>(3000 * u(rng)), h = 3000 + static_cast<long>(3000 * u(rng));
        out.push_back({{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}, true});
    }
    const long tracks = n / 4 / 6;
    for (long i = 0; i < tracks; ++i) {
        long x = (i % side) * 12000 + 2000, y = (i / side) * 12000 + 2000;
        AreaBenchPath t{{{x, y}}, false};
        for (int k = 0; k < 5; ++k) {
            x += 2500;
            y += (k % 2 ? -1 : 1) * 2000;
            t.pts.emplace_back(x, y);
        }
        out.push_back(t);
    }
    const long ring = n / 2;
    AreaBenchPath plane{{}, true};
    const double R = 40.0 * double(ring);
    for (long k = 0; k < ring; ++k) {
        const double a = 2 * M_PI * double(k) / double(ring);
        const double rr = R + 300.0 * std::sin(double(k) * 0.37) + 100 * u(rng);
        plane.pts.emplace_back(std::lround(rr * std::cos(a)) - 5000000, std::lround(rr * std::sin(a)));
    }
    plane.pts.push_back(plane.pts.front());
    out.push_back(plane);
    return out;
}

long AreaBenchVertices(const std::vector<AreaBenchPath>& layer)
{
    long v = 0;
    for (const AreaBenchPath& c : layer)
        v += static_cast<long>(c.pts.size());
    return v;
}

void BM_AreaEngineGrowUnite(benchmark::State& state)
{
    AreaBenchDb* db = new AreaBenchDb;
    SDB::SetDefaultDB(db);
    const std::vector<AreaBenchPath> layer = AreaBenchLayer(state.range(0), 11);
    std::vector<DB_Poly*> polys;
    for (const AreaBenchPath& c : layer) {
        DB_Poly* g = DB_Poly::Create(static_cast<long>(c.pts.size()), 1, c.pts.data(), 0, 0);
        g->SetFilledFlag(c.closed);
        polys.push_back(g);
    }
    long outPolys = 0;
    AreaData d;
    for (auto _ : state) {
        d.Clear();
        d.SetInput(1, 1, 1);
        d.SetInput(0, 0, 1);
        for (DB_Poly* g : polys)
            d.AddPolygon(g, kAreaBenchHalfWidth, 1, 0);
        d.CrossArea();
        outPolys = 0;
        for (DBD_GeomHdr* g = d.resultList; g; g = SAS_ListNext(g))
            ++outPolys;
        SAS_DeleteList(d.resultList);
        d.resultList = nullptr;
        benchmark::DoNotOptimize(outPolys);
    }
    d.Clear();
    state.counters["vertices"] = double(AreaBenchVertices(layer));
    state.counters["polygons"] = double(outPolys);
    for (DB_Poly* g : polys)
        g->Delete();
    delete db;
}

// The area engine's result of boxes drawn as rectangles: with `outward`
// the region reaches outward (level 1 outside, the drawn rectangles'
// area bits swapped, as a negative layer's region is made). Rectangles are
// given as x0, y0, x1, y1.
long AreaBenchRects(AreaData& d, const std::vector<std::array<long, 4>>& rects, int outward)
{
    std::vector<DB_Poly*> polys;
    for (const std::array<long, 4>& r : rects) {
        const SYS_Point pts[5] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}, {r[0], r[1]}};
        DB_Poly* g = DB_Poly::Create(5, 1, pts, 0, 0);
        g->SetFilledFlag(1);
        polys.push_back(g);
    }
    d.Clear();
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
    d.level0 = 0;
    long out = 0;
    for (DBD_GeomHdr* g = d.resultList; g; g = SAS_ListNext(g))
        ++out;
    SAS_DeleteList(d.resultList);
    d.resultList = nullptr;
    SAS_DeleteList(d.tempList);
    d.tempList = nullptr;
    for (DB_Poly* g : polys)
        g->Delete();
    return out;
}

// A negative plane layer's clearance rings (a frame of four bars each):
// its region is the outside with a hole at every ring and an island in it.
void BM_AreaEngineNegativeRings(benchmark::State& state)
{
    AreaBenchDb* db = new AreaBenchDb;
    SDB::SetDefaultDB(db);
    std::vector<std::array<long, 4>> rects;
    const long side = static_cast<long>(std::sqrt(double(state.range(0)))) + 1;
    for (long i = 0; i < state.range(0); ++i) {
        const long x = (i % side) * 10000, y = (i / side) * 10000;
        rects.push_back({x, y, x + 6000, y + 1000});
        rects.push_back({x, y + 5000, x + 6000, y + 6000});
        rects.push_back({x, y, x + 1000, y + 6000});
        rects.push_back({x + 5000, y, x + 6000, y + 6000});
    }
    long out = 0;
    AreaData d;
    for (auto _ : state)
        benchmark::DoNotOptimize(out = AreaBenchRects(d, rects, 1));
    d.Clear();
    state.counters["polygons"] = double(out);
    delete db;
}
BENCHMARK(BM_AreaEngineNegativeRings)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A mesh of bars whose united outline carries a pad every bar's width
// along its border: one long outline holding a void in every mesh cell.
void BM_AreaEngineMeshPlane(benchmark::State& state)
{
    AreaBenchDb* db = new AreaBenchDb;
    SDB::SetDefaultDB(db);
    std::vector<std::array<long, 4>> rects;
    const long k = state.range(0), pitch = 10000, len = k * pitch;
    for (long i = 0; i <= k; ++i) {
        rects.push_back({0, i * pitch, len + 1000, i * pitch + 1000});
        rects.push_back({i * pitch, 0, i * pitch + 1000, len + 1000});
    }
    for (long i = 0; i < 4 * k; ++i) {
        const long t = (i % k) * pitch + 3000;
        switch (i / k) {
        case 0: rects.push_back({t, -2000, t + 2000, 500}); break;
        case 1: rects.push_back({t, len + 500, t + 2000, len + 3000}); break;
        case 2: rects.push_back({-2000, t, 500, t + 2000}); break;
        default: rects.push_back({len + 500, t, len + 3000, t + 2000}); break;
        }
    }
    long out = 0;
    AreaData d;
    for (auto _ : state)
        benchmark::DoNotOptimize(out = AreaBenchRects(d, rects, 0));
    d.Clear();
    state.counters["polygons"] = double(out);
    delete db;
}
BENCHMARK(BM_AreaEngineMeshPlane)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

#ifdef KORVEL_HAVE_CLIPPER
void BM_AreaClipperOffsetUnion(benchmark::State& state)
{
    const std::vector<AreaBenchPath> layer = AreaBenchLayer(state.range(0), 11);
    size_t outPaths = 0;
    for (auto _ : state) {
        ClipperLib::ClipperOffset co(2, kAreaBenchArcTol);
        for (const AreaBenchPath& c : layer) {
            ClipperLib::Path p;
            for (const SYS_Point& q : c.pts)
                p.emplace_back(q.x, q.y);
            if (c.closed) {
                p.pop_back();
                co.AddPath(p, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            } else {
                co.AddPath(p, ClipperLib::jtRound, ClipperLib::etOpenRound);
            }
        }
        ClipperLib::Paths out;
        co.Execute(out, double(kAreaBenchHalfWidth));
        outPaths = out.size();
        benchmark::DoNotOptimize(outPaths);
    }
    state.counters["vertices"] = double(AreaBenchVertices(layer));
    state.counters["polygons"] = double(outPaths);
}
BENCHMARK(BM_AreaClipperOffsetUnion)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

#ifdef KORVEL_HAVE_GEOS
void BM_AreaGeosBufferUnion(benchmark::State& state)
{
    GEOSContextHandle_t h = GEOS_init_r();
    const std::vector<AreaBenchPath> layer = AreaBenchLayer(state.range(0), 11);
    const int quad =
        static_cast<int>(std::ceil(M_PI / 2 / (2 * std::acos(1 - kAreaBenchArcTol / kAreaBenchHalfWidth))));
    for (auto _ : state) {
        std::vector<GEOSGeometry*> grown;
        for (const AreaBenchPath& c : layer) {
            GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(c.pts.size()), 2);
            for (size_t i = 0; i < c.pts.size(); ++i)
                GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), double(c.pts[i].x), double(c.pts[i].y));
            GEOSGeometry* g = c.closed ? GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0)
                                       : GEOSGeom_createLineString_r(h, seq);
            grown.push_back(GEOSBuffer_r(h, g, double(kAreaBenchHalfWidth), quad));
            GEOSGeom_destroy_r(h, g);
        }
        GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, grown.data(),
                                                        static_cast<unsigned>(grown.size()));
        GEOSGeometry* u = GEOSUnaryUnion_r(h, all);
        benchmark::DoNotOptimize(u);
        GEOSGeom_destroy_r(h, u);
        GEOSGeom_destroy_r(h, all);
    }
    state.counters["vertices"] = double(AreaBenchVertices(layer));
    GEOS_finish_r(h);
}
BENCHMARK(BM_AreaGeosBufferUnion)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK(BM_AreaEngineGrowUnite)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Full load and sweep of a scanner (load, event sort, sweep update) on
// random segments and on a board-like set of short, rarely crossing
// outlines, side by side with GEOS noding of the same linework.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "sas_scan.h"
#include "sdb_database.h"
#include "sdb_poly.h"

#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

using BenchLine = std::vector<SYS_Point>;

// Times two ways of finding where segments meet, on identical input. Input generates linework from
// a fixed seed and caches it, so both benchmarks see the same lines for a given kind and count.
// The scan benchmark makes the polygons once, with BenchDb installed as the default database
// before the first is created, then loads, sorts and updates a new scanner in every pass. The GEOS
// benchmark builds one multilinestring and repeats the noding.
struct BenchDb final : DBS_Database {
    BenchDb() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

// n random segments in a square that keeps about ten crossings per segment.
std::vector<BenchLine> RandomSegments(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    const long side = 1000000;
    std::uniform_int_distribution<long> c(0, side);
    // The reach shrinks with the square root of n, which keeps the crossings per segment about
    // level: 10,000 segments give 1000000 / 100 * 2 = 20000 either way, 100,000 give 1000000 / 316
    // * 2 = 6328. End points may fall outside the square.
    std::uniform_int_distribution<long> d(-side / static_cast<long>(std::sqrt(double(n))) * 2,
                                          side / static_cast<long>(std::sqrt(double(n))) * 2);
    std::vector<BenchLine> out;
    for (int i = 0; i < n; ++i) {
        const long x = c(rng), y = c(rng);
        out.push_back({SYS_Point(x, y), SYS_Point(x + d(rng), y + d(rng))});
    }
    return out;
}

// Pads and short tracks of a board: closed outlines of 5 to 9 points on a
// grid, each touching few others.
std::vector<BenchLine> BoardOutlines(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const int cols = static_cast<int>(std::sqrt(double(n)));
    std::vector<BenchLine> out;
    for (int i = 0; i < n; ++i) {
        const double cx = (i % cols) * 5000.0 + u(rng) * 3000, cy = (i / cols) * 5000.0 + u(rng) * 3000;
        const double r = 800 + 1800 * u(rng);
        // u lies below 1, so k is 4 to 8; repeating the first point makes that 5 to 9.
        const int k = 4 + static_cast<int>(u(rng) * 5);
        BenchLine l;
        for (int j = 0; j < k; ++j) {
            // The jitter stays below half a step, so the angles rise with j and the outline runs
            // once round its centre without crossing itself.
            const double a = 6.283185307179586 * (j + 0.5 * u(rng)) / k;
            l.emplace_back(std::lround(cx + r * std::cos(a)), std::lround(cy + r * std::sin(a)));
        }
        l.push_back(l.front());
        out.push_back(l);
    }
    return out;
}

const std::vector<BenchLine>& Input(int kind, int n)
{
    static std::vector<BenchLine> cache[2];
    static int cachedN[2] = {0, 0};
    // One size is kept per kind: another n regenerates the lines and changes what an earlier
    // returned reference shows.
    if (cachedN[kind] != n) {
        cache[kind] = kind == 0 ? RandomSegments(n, 7) : BoardOutlines(n, 7);
        cachedN[kind] = n;
    }
    return cache[kind];
}

void BM_ScanSweep(benchmark::State& state)
{
    const auto& lines = Input(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    BenchDb* db = new BenchDb;
    SDB::SetDefaultDB(db);
    std::vector<DB_Poly*> polys;
    for (const BenchLine& l : lines)
        polys.push_back(DB_Poly::Create(static_cast<long>(l.size()), 1, l.data(), 0, 0));
    long events = 0;
    for (auto _ : state) {
        SAS_Scan scan;
        for (DB_Poly* p : polys)
            scan.LoadNode(&p->GetNode());
        scan.SortX();
        scan.Update();
        events = scan.eventCount;
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = static_cast<double>(events);
    delete db;
}

#ifdef KORVEL_HAVE_GEOS
void BM_GeosNode(benchmark::State& state)
{
    const auto& lines = Input(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> parts;
    for (const BenchLine& l : lines) {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(l.size()), 2);
        for (size_t i = 0; i < l.size(); ++i)
            GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), l[i].x, l[i].y);
        // The line string takes over the sequence and the collection below takes over the line
        // strings, so destroying the collection frees them all.
        parts.push_back(GEOSGeom_createLineString_r(h, s));
    }
    GEOSGeometry* all =
        GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), static_cast<unsigned>(parts.size()));
    long pieces = 0;
    for (auto _ : state) {
        GEOSGeometry* noded = GEOSNode_r(h, all);
        pieces = GEOSGetNumGeometries_r(h, noded);
        // The noded result belongs to the caller; freeing it in the loop keeps memory level and
        // counts in the time.
        GEOSGeom_destroy_r(h, noded);
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    GEOSGeom_destroy_r(h, all);
    GEOS_finish_r(h);
}
#endif

// Kind 0 random segments, kind 1 board outlines; the count of lines.
void BenchSizes(benchmark::internal::Benchmark* b)
{
    b->Args({0, 10000})->Args({0, 100000})->Args({1, 100000})->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_ScanSweep)->Apply(BenchSizes);
#ifdef KORVEL_HAVE_GEOS
BENCHMARK(BM_GeosNode)->Apply(BenchSizes);
#endif

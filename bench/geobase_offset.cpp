// Offset of a board-sized layer (pads, tracks with arcs, a plane outline)
// by the offset engine, side by side with Clipper's offset (round joins at
// the same arc tolerance, arcs given as chords) and the GEOS buffer of the
// same outlines. Sizes: 10^4, 10^5 and 10^6 vertices. Also a long sawtooth
// outline shrunk, where the overlap removal trims.
//
// Measured (release, pinned to one core with taskset, median of 5 wall
// times, 8-core machine under a load average of 16 to 21 from other
// builds), engine / ClipperOffset / GEOS buffer in ms:
//   vertices   before the walk index       with it
//   11,869     53.2 / 27.4 / 26.4          16.8 / 30.0 / 28.4
//   118,744    3,957 / 311 / 443           203 / 326 / 520
//   1,187,490  193,000 (one run, earlier)  1,658 / 10,053 / 5,915
// The engine grew as n^1.87 from 10^4 to 10^5 before; with the walk
// index it grows as n^1.08 from 10^4 to 10^5 and n^1.00 from 10^4 to
// 10^6. Before, every trimmed piece of the plane outline walked back over
// thousands of result segments; the index passes over those that cannot
// stop the walk.
// Measured again (same build and pinning, core 11, median of 5, load
// average 11 to 14), engine / ClipperOffset / GEOS buffer in ms:
//   11,869     28.2 / 53.6 / 81.4
//   118,744    340 / 687 / 1,069
//   1,187,490  3,171 / 51,004 / 11,568
// the engine growing as n^1.08 from 10^4 to 10^5 and n^1.03 from 10^4 to
// 10^6. Real copper (demo_copper.h: the sample board's two copper layers,
// each stepped n x n times; 5 mils out, the peers' arcs within 0.1 mil):
//   4 x 4, 9,824 vertices     7.55 / 47.3 / 53.2
//   12 x 12, 88,416 vertices  67.5 / 433 / 516
// The engine's result is compared with Clipper's, untimed (see
// BM_OffsetEngine): the differences of the contours' areas use 5 % of
// their bound on the synthetic layer (total areas within 1.7e-5 at 10^4
// vertices, 3.3e-7 at 10^6) and 1.3 % on the copper (within 7.4e-8).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "demo_copper.h"
#include "sdb_database.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "sgu.h"

#ifdef KORVEL_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif
#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

struct OffsetDb final : DBS_Database {
    OffsetDb() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

// A contour point; the arc (radius non-zero) runs from it to the next one.
struct OffsetPt {
    long x, y;
    long cx = 0, cy = 0, r = 0;
};
struct OffsetContour {
    std::vector<OffsetPt> pts;
    bool closed;
};

// the distance and the peers' arc tolerance: 2,000 and 25 units on the
// synthetic layer; 5 mils and 0.1 mil on the copper (12,700 units a mil)
long OffsetDist(int kind) { return kind == 1 ? 5 * 12700 : 2000; }
double OffsetArcTol(int kind) { return kind == 1 ? 1270 : 25; }

// Pads (closed rectangles), tracks (open paths with a quarter arc at every
// bend) and one plane outline (a closed wavy ring) of about n vertices in
// all: a quarter each for pads and tracks, half for the plane.
std::vector<OffsetContour> OffsetLayer(long n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<OffsetContour> out;
    const long pads = n / 20, side = static_cast<long>(std::sqrt(double(pads))) + 1;
    for (long i = 0; i < pads; ++i) {
        const long x = (i % side) * 20000, y = (i / side) * 20000;
        const long w = 2000 + static_cast<long>(3000 * u(rng)), h = 2000 + static_cast<long>(3000 * u(rng));
        out.push_back({{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}, true});
    }
    const long tracks = n / 4 / 12;
    for (long i = 0; i < tracks; ++i) {
        long x = (i % side) * 20000 + 10000, y = (i / side) * 20000 + 10000;
        OffsetContour t{{}, false};
        t.pts.push_back({x, y});
        for (int k = 0; k < 5; ++k) {
            x += 6000;
            t.pts.push_back({x, y, x, y + 3000, 3000});  // quarter arc turning left
            x += 3000;
            y += 3000;
            t.pts.push_back({x, y});
            y += 4000;
            t.pts.push_back({x, y, x + 3000, y, -3000});  // and back right
            x += 3000;
            y += 3000;
            t.pts.push_back({x, y});
        }
        out.push_back(t);
    }
    const long ring = n / 2;
    OffsetContour plane{{}, true};
    const double R = 40.0 * double(ring);
    for (long k = 0; k < ring; ++k) {
        const double a = 2 * M_PI * double(k) / double(ring);
        const double rr = R + 300.0 * std::sin(double(k) * 0.37) + 100 * u(rng);
        plane.pts.push_back({std::lround(rr * std::cos(a)) - 5000000, std::lround(rr * std::sin(a))});
    }
    plane.pts.push_back(plane.pts.front());
    out.push_back(plane);
    return out;
}

// Real copper: the sample board's two copper layers stepped n x n times
// into a panel, each pad's and stroked trace's outline a closed
// counter-clockwise contour with its arcs.
std::vector<OffsetContour> OffsetCopper(long n)
{
    std::vector<OffsetContour> out;
    for (const DemoContour& c : demo_copper_panel(int(n), int(n), true)) {
        OffsetContour o{{}, true};
        for (const DemoPt& p : c)
            o.pts.push_back({p.x, p.y, p.cx, p.cy, p.r});
        out.push_back(o);
    }
    return out;
}

// kind 0: the synthetic layer of about n vertices; 1: the copper of an n x n panel
std::vector<OffsetContour> OffsetInput(long n, int kind)
{
    return kind == 1 ? OffsetCopper(n) : OffsetLayer(n, 7);
}

long OffsetVertices(const std::vector<OffsetContour>& layer)
{
    long v = 0;
    for (const OffsetContour& c : layer)
        v += static_cast<long>(c.pts.size());
    return v;
}

// The contour with its arcs as chords within the arc tolerance.
std::vector<OffsetPt> OffsetChords(const OffsetContour& c, double tol)
{
    std::vector<OffsetPt> out;
    for (size_t i = 0; i < c.pts.size(); ++i) {
        const OffsetPt& p = c.pts[i];
        out.push_back({p.x, p.y});
        if (!p.r || i + 1 == c.pts.size())
            continue;
        const OffsetPt& q = c.pts[i + 1];
        const double R = std::fabs(double(p.r));
        const double s = std::atan2(double(p.y - p.cy), double(p.x - p.cx));
        const double e = std::atan2(double(q.y - p.cy), double(q.x - p.cx));
        double w = e - s;
        if (p.r > 0 && w < 0)
            w += 2 * M_PI;
        if (p.r < 0 && w > 0)
            w -= 2 * M_PI;
        const int k = static_cast<int>(std::fabs(w) / (2 * std::acos(1 - tol / R))) + 1;
        for (int j = 1; j < k; ++j)
            out.push_back({std::lround(p.cx + R * std::cos(s + w * j / k)), std::lround(p.cy + R * std::sin(s + w * j / k))});
    }
    return out;
}

// The area of a closed contour (absolute), with its arcs as chords within tol.
double OffsetArea(const OffsetContour& c, double tol)
{
    const std::vector<OffsetPt> pts = OffsetChords(c, tol);
    double a = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        a += double(pts[i].x) * double(pts[i + 1].y) - double(pts[i + 1].x) * double(pts[i].y);
    return std::fabs(a) / 2;
}

double OffsetPerimeter(const OffsetContour& c)
{
    double p = 0;
    for (size_t i = 0; i + 1 < c.pts.size(); ++i)
        p += std::hypot(double(c.pts[i + 1].x - c.pts[i].x), double(c.pts[i + 1].y - c.pts[i].y));
    return p;
}

#ifdef KORVEL_HAVE_CLIPPER
// Clipper's offset of one contour at arc tolerance tol (its input arcs as
// chords within tol too): the area of its result (holes taken off).
double OffsetPeerArea(const OffsetContour& c, long dist, double tol)
{
    ClipperLib::Path p;
    for (const OffsetPt& q : OffsetChords(c, tol))
        p.emplace_back(q.x, q.y);
    if (c.closed)
        p.pop_back();
    ClipperLib::ClipperOffset co(2, tol);
    co.AddPath(p, ClipperLib::jtRound, c.closed ? ClipperLib::etClosedPolygon : ClipperLib::etOpenRound);
    ClipperLib::Paths out;
    co.Execute(out, double(dist));
    double a = 0;
    for (const ClipperLib::Path& r : out)
        a += ClipperLib::Area(r);
    return std::fabs(a);
}
#endif

void BM_OffsetEngine(benchmark::State& state, int kind)
{
    const std::vector<OffsetContour> layer = OffsetInput(state.range(0), kind);
    const long dist = OffsetDist(kind);
    OffsetDb* db = new OffsetDb;
    SDB::SetDefaultDB(db);
    std::vector<DB_Poly*> polys;
    for (const OffsetContour& c : layer) {
        std::vector<SYS_Point> raw;
        for (const OffsetPt& p : c.pts)
            raw.emplace_back(p.x, p.y);
        DB_Poly* g = DB_Poly::Create(static_cast<long>(raw.size()), 1, raw.data(), 0, 0);
        for (size_t i = 0; i < c.pts.size(); ++i)
            if (c.pts[i].r)
                g->InsertArc(static_cast<long>(i), SYS_Point(c.pts[i].cx, c.pts[i].cy), c.pts[i].r);
        polys.push_back(g);
    }
    long outPoints = 0;
    for (auto _ : state) {
        SGU_Expand e;
        outPoints = 0;
        for (size_t i = 0; i < polys.size(); ++i) {
            ODB_PolyGeomIter in(&polys[i]->GetNode());
            const int mode = layer[i].closed ? ExpClosed : ExpTwoSides;
            // The closed contours run counter-clockwise: a negative distance grows them.
            e.ExpandPolyGeom(&in, layer[i].closed ? -dist : dist, static_cast<SGU_ExpandMode>(mode),
                             nullptr, nullptr);
            ODB_PolyGeomIter out;
            e.GetPolyGeomIter(&out, 0);
            outPoints += out.GetPointCount();
        }
        benchmark::DoNotOptimize(outPoints);
    }
    state.counters["vertices"] = double(OffsetVertices(layer));
    state.counters["out"] = double(outPoints);
#ifdef KORVEL_HAVE_CLIPPER
    // The peer's result beside ours, untimed: each contour's offset area
    // against Clipper's at its finest arc tolerance (0.25 units), ours with
    // its arcs as chords within 0.01. Chords inside arcs take at most their
    // tolerance times the length from an area, and each side's rounding to
    // whole units half a unit times the length, so the two areas may differ
    // by up to (0.25 + 0.25 + 0.01 + 1) times our result's perimeter; the
    // total of the differences is reported against the total of those bounds
    // ("area_bound_used": must be at most 1) and against the area.
    {
        SGU_Expand e;
        double ours = 0, theirs = 0, diff = 0, bound = 0;
        for (size_t i = 0; i < polys.size(); ++i) {
            ODB_PolyGeomIter in(&polys[i]->GetNode());
            const int mode = layer[i].closed ? ExpClosed : ExpTwoSides;
            e.ExpandPolyGeom(&in, layer[i].closed ? -dist : dist, static_cast<SGU_ExpandMode>(mode), nullptr, nullptr);
            // an open contour's two sides joined into one outline
            ODB_PolyGeomIter out;
            if (layer[i].closed)
                e.GetPolyGeomIter(&out, 0);
            else
                e.GetJoinPolyGeomIter(&out, 0);
            OffsetContour result{{}, true};
            for (int ok = out.GetParent() ? out.GetFirst() : 0; ok; ok = out.GetNext()) {
                const SYS_Point& p = out.GetPoint();
                OffsetPt q{p.x, p.y};
                SYS_Point c;
                long r = 0;
                if (out.IsArc() && out.GetArc(&c, &r)) {
                    q.cx = c.x;
                    q.cy = c.y;
                    q.r = r;
                }
                result.pts.push_back(q);
            }
            if (result.pts.size() > 1 && (result.pts.front().x != result.pts.back().x ||
                                          result.pts.front().y != result.pts.back().y))
                result.pts.push_back(result.pts.front());
            const double a = OffsetArea(result, 0.01), b = OffsetPeerArea(layer[i], dist, 0.25);
            ours += a;
            theirs += b;
            diff += std::fabs(a - b);
            bound += (0.25 + 0.25 + 0.01 + 1.0) * OffsetPerimeter(result);
        }
        state.counters["area_rel_diff"] = theirs > 0 ? std::fabs(ours - theirs) / theirs : 0;
        state.counters["area_bound_used"] = bound > 0 ? diff / bound : 0;
        state.counters["mismatch"] = diff > bound ? 1 : 0;
    }
#endif
    for (DB_Poly* g : polys)
        g->Delete();
    delete db;
}

#ifdef KORVEL_HAVE_CLIPPER
void BM_OffsetClipper(benchmark::State& state, int kind)
{
    const std::vector<OffsetContour> layer = OffsetInput(state.range(0), kind);
    ClipperLib::Paths closed, open;
    for (const OffsetContour& c : layer) {
        ClipperLib::Path p;
        for (const OffsetPt& q : OffsetChords(c, OffsetArcTol(kind)))
            p.emplace_back(q.x, q.y);
        if (c.closed) {
            p.pop_back();
            closed.push_back(p);
        } else {
            open.push_back(p);
        }
    }
    size_t outPaths = 0;
    for (auto _ : state) {
        outPaths = 0;
        // One offset per contour, as the engine runs.
        for (const ClipperLib::Path& p : closed) {
            ClipperLib::ClipperOffset co(2, OffsetArcTol(kind));
            co.AddPath(p, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths out;
            co.Execute(out, double(OffsetDist(kind)));
            outPaths += out.size();
        }
        for (const ClipperLib::Path& p : open) {
            ClipperLib::ClipperOffset co(2, OffsetArcTol(kind));
            co.AddPath(p, ClipperLib::jtRound, ClipperLib::etOpenRound);
            ClipperLib::Paths out;
            co.Execute(out, double(OffsetDist(kind)));
            outPaths += out.size();
        }
        benchmark::DoNotOptimize(outPaths);
    }
    state.counters["vertices"] = double(OffsetVertices(layer));
}
BENCHMARK_CAPTURE(BM_OffsetClipper, layer, 0)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetClipper, copper, 1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);
#endif

#ifdef KORVEL_HAVE_GEOS
void BM_OffsetGeos(benchmark::State& state, int kind)
{
    const std::vector<OffsetContour> layer = OffsetInput(state.range(0), kind);
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> geoms;
    for (const OffsetContour& c : layer) {
        const std::vector<OffsetPt> pts = OffsetChords(c, OffsetArcTol(kind));
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(pts.size()), 2);
        for (size_t i = 0; i < pts.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), double(pts[i].x), double(pts[i].y));
        geoms.push_back(c.closed ? GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0)
                                 : GEOSGeom_createLineString_r(h, seq));
    }
    // Quarter circles in as many segments as the arc tolerance needs at
    // the offset distance.
    const int quad = static_cast<int>(std::ceil(M_PI / 2 / (2 * std::acos(1 - OffsetArcTol(kind) / double(OffsetDist(kind))))));
    for (auto _ : state) {
        for (GEOSGeometry* g : geoms) {
            GEOSGeometry* b = GEOSBuffer_r(h, g, double(OffsetDist(kind)), quad);
            GEOSGeom_destroy_r(h, b);
        }
    }
    state.counters["vertices"] = double(OffsetVertices(layer));
    for (GEOSGeometry* g : geoms)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}
BENCHMARK_CAPTURE(BM_OffsetGeos, layer, 0)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetGeos, copper, 1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);
#endif

// A plane outline whose bottom edge is a sawtooth of n points (teeth 20
// units apart, 15 deep), shrunk by 40 (nearly every piece of the edge is
// trimmed again) and by 1,000 (the trimming walks back over many teeth).
void BM_ShrinkSawtooth(benchmark::State& state)
{
    OffsetDb* db = new OffsetDb;
    SDB::SetDefaultDB(db);
    const long teeth = state.range(0) / 2, pitch = 20;
    std::vector<SYS_Point> pts;
    for (long i = 0; i < teeth; ++i) {
        pts.emplace_back(i * pitch, 0);
        pts.emplace_back(i * pitch + pitch / 2, -15);
    }
    const long w = teeth * pitch;
    for (const SYS_Point& p : {SYS_Point(w, 0), SYS_Point(w, 3000), SYS_Point(0, 3000), SYS_Point(0, 0)})
        pts.push_back(p);
    DB_Poly* g = DB_Poly::Create(static_cast<long>(pts.size()), 1, pts.data(), 0, 0);
    long outPoints = 0;
    {
        SGU_Expand engine;  // its results go before the database
        for (auto _ : state) {
            ODB_PolyGeomIter in(&g->GetNode());
            engine.ExpandPolyGeom(&in, state.range(1), static_cast<SGU_ExpandMode>(ExpClosed), nullptr, nullptr);
            ODB_PolyGeomIter out;
            engine.GetPolyGeomIter(&out, 0);
            outPoints = out.GetParent() ? out.GetPointCount() : 0;
            benchmark::DoNotOptimize(outPoints);
        }
    }
    state.counters["vertices"] = double(pts.size());
    state.counters["out"] = double(outPoints);
    g->Delete();
    delete db;
}

}  // namespace

BENCHMARK(BM_ShrinkSawtooth)
    ->Args({20000, 40})
    ->Args({200000, 40})
    ->Args({2000000, 40})
    ->Args({20000, 1000})
    ->Args({200000, 1000})
    ->Args({2000000, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetEngine, layer, 0)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffsetEngine, copper, 1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

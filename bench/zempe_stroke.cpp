// Stroke of a board-like layer: traces of 3 to 5 segments drawn with a round
// pen, every stroke made and all of them united into the layer's copper. The
// polygon engine beside Clipper's offset of the open paths (round joins and
// ends, which unites its result too) and GEOS's buffer of each trace with
// one union of the buffers. Then the offset of that copper by a clearance
// with round corners, as a clearance cut needs it: each library grows the
// copper it made itself (the engine's holds true arcs, the others' chords),
// untimed. Three sizes at the same density, so the growth shows; the area
// of each result is reported for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "GmPoint.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"

#ifdef KORVEL_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif
#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>
#endif

namespace {

using StrokeTrace = std::vector<GmPoint>;

constexpr int32_t kStrokeMil = 12700;
constexpr long kStrokeWidth = 8 * kStrokeMil;
// Clearance the copper is grown by in the offset benchmarks.
constexpr long kOffsetClear = 10 * kStrokeMil;
// Chord error of the oracles' round ends and joins, database units.
constexpr double kStrokeArcTol = 100.0;

// n traces in a square field of 5,000 traces per 4 x 4 inches: each starts
// at a random point and runs 3 to 5 segments of 20 to 300 mil, turning by
// multiples of 45 degrees, as routed copper does.
std::vector<StrokeTrace> StrokeTraces(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  const double side = 4000.0 * kStrokeMil * std::sqrt(n / 5000.0);
  std::vector<StrokeTrace> out;
  for (int i = 0; i < n; ++i) {
    GmPoint p(int32_t(u(rng) * side), int32_t(u(rng) * side));
    int dir = int(u(rng) * 8);
    const int segs = 3 + int(u(rng) * 3);
    StrokeTrace t{p};
    for (int k = 0; k < segs; ++k) {
      const double len = (20 + 280 * u(rng)) * kStrokeMil;
      const double a = dir * 0.7853981633974483;
      p = p + GmPoint(int32_t(std::lround(len * std::cos(a))), int32_t(std::lround(len * std::sin(a))));
      t.push_back(p);
      dir = (dir + (u(rng) < 0.5 ? 1 : 7)) % 8;
    }
    out.push_back(t);
  }
  return out;
}

void StrokeSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
}

// The offsets at a quarter, a half and the whole of the board-like layer:
// Clipper's offset of the united copper grows much faster than n log n, and
// at four times the layer it runs for minutes.
void OffsetSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
}

double StrokeSqIn(double area) { return area / (double(kStrokeMil) * kStrokeMil * 1e6); }

void BM_EngineStroke(benchmark::State& st) {
  const auto traces = StrokeTraces(int(st.range(0)), 7);
  std::vector<PELine*> lines;
  PolyGraf::Start();
  for (const StrokeTrace& t : traces) lines.push_back(new PELine(t.data(), int(t.size())));
  auto stroke = [&lines](PEList& out) {
    PEList* strokes = new PEList();
    for (const PELine* l : lines) l->MakePoly(kStrokeWidth, PEGeom::CornerRound, PEGeom::EndCapRound, *strokes);
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(strokes, nullptr, true, out);
  };
  {
    // One untimed run fills the object pools, as a running program's are.
    PEList out;
    stroke(out);
  }
  double area = 0;
  for (auto _ : st) {
    PEList out;
    stroke(out);
    st.PauseTiming();
    area = 0;
    for (const PEGeom* g = out.GetFirst(); g; g = g->GetNext()) area += std::fabs(g->GetArea());
    out.Clear();
    st.ResumeTiming();
  }
  for (PELine* l : lines) delete l;
  PolyGraf::Close();
  st.counters["sq_in"] = StrokeSqIn(area);
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_EngineStroke)->Apply(StrokeSizes);

// The engine's offset of each polygon of the copper (with its voids), as
// the flat interface's over/under sizing does it.
void BM_EngineOffset(benchmark::State& st) {
  const auto traces = StrokeTraces(int(st.range(0)), 7);
  PolyGraf::Start();
  PEList copper;
  {
    PEList* strokes = new PEList();
    for (const StrokeTrace& t : traces) {
      PELine l(t.data(), int(t.size()));
      l.MakePoly(kStrokeWidth, PEGeom::CornerRound, PEGeom::EndCapRound, *strokes);
    }
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(strokes, nullptr, true, copper);
  }
  {
    // One untimed run fills the object pools, as a running program's are.
    PEList out;
    copper.Offset(double(kOffsetClear), PEGeom::CornerRound, out);
  }
  double area = 0;
  for (auto _ : st) {
    PEList out;
    copper.Offset(double(kOffsetClear), PEGeom::CornerRound, out);
    st.PauseTiming();
    area = 0;
    for (const PEGeom* g = out.GetFirst(); g; g = g->GetNext()) area += std::fabs(g->GetArea());
    out.Clear();
    st.ResumeTiming();
  }
  copper.Clear();
  PolyGraf::Close();
  st.counters["sq_in"] = StrokeSqIn(area);
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_EngineOffset)->Apply(OffsetSizes);

#ifdef KORVEL_HAVE_CLIPPER
ClipperLib::Paths ClipperTracePaths(const std::vector<StrokeTrace>& traces) {
  ClipperLib::Paths paths;
  for (const StrokeTrace& t : traces) {
    ClipperLib::Path path;
    for (const GmPoint& q : t) path.push_back({q.x, q.y});
    paths.push_back(path);
  }
  return paths;
}

// Clipper's offset of the paths by delta with round joins, timed; the
// result's area reported.
void ClipperOffsetRun(benchmark::State& st, const ClipperLib::Paths& paths, ClipperLib::EndType ends, double delta) {
  double area = 0;
  for (auto _ : st) {
    ClipperLib::ClipperOffset co(2, kStrokeArcTol);
    co.AddPaths(paths, ClipperLib::jtRound, ends);
    ClipperLib::Paths out;
    co.Execute(out, delta);
    st.PauseTiming();
    area = 0;
    for (const ClipperLib::Path& p : out) area += ClipperLib::Area(p);
    st.ResumeTiming();
  }
  st.counters["sq_in"] = StrokeSqIn(area);
  st.SetComplexityN(st.range(0));
}

void BM_ClipperStroke(benchmark::State& st) {
  const auto traces = StrokeTraces(int(st.range(0)), 7);
  ClipperOffsetRun(st, ClipperTracePaths(traces), ClipperLib::etOpenRound, kStrokeWidth / 2.0);
}
BENCHMARK(BM_ClipperStroke)->Apply(StrokeSizes);

void BM_ClipperOffset(benchmark::State& st) {
  const auto traces = StrokeTraces(int(st.range(0)), 7);
  ClipperLib::Paths copper;
  ClipperLib::ClipperOffset co(2, kStrokeArcTol);
  co.AddPaths(ClipperTracePaths(traces), ClipperLib::jtRound, ClipperLib::etOpenRound);
  co.Execute(copper, kStrokeWidth / 2.0);
  ClipperOffsetRun(st, copper, ClipperLib::etClosedPolygon, double(kOffsetClear));
}
BENCHMARK(BM_ClipperOffset)->Apply(OffsetSizes);
#endif

#ifdef KORVEL_HAVE_GEOS
// Segments per quarter circle of radius r that keep the chord error near
// the others'.
int GeosQuadSegs(double r) {
  return std::max(2, int(std::ceil(1.5707963267948966 / (2 * std::acos(1 - kStrokeArcTol / r)))));
}

// The traces' copper in GEOS: each trace buffered by half the pen, then one
// union of the buffers.
GEOSGeometry* GeosCopper(GEOSContextHandle_t h, const std::vector<StrokeTrace>& traces, int quad) {
  std::vector<GEOSGeometry*> grown;
  for (const StrokeTrace& t : traces) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(t.size()), 2);
    for (std::size_t i = 0; i < t.size(); ++i) GEOSCoordSeq_setXY_r(h, seq, unsigned(i), t[i].x, t[i].y);
    GEOSGeometry* line = GEOSGeom_createLineString_r(h, seq);
    grown.push_back(GEOSBuffer_r(h, line, kStrokeWidth / 2.0, quad));
    GEOSGeom_destroy_r(h, line);
  }
  GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, grown.data(), unsigned(grown.size()));
  GEOSGeometry* united = GEOSUnaryUnion_r(h, all);
  GEOSGeom_destroy_r(h, all);
  return united;
}

void BM_GeosStroke(benchmark::State& st) {
  const auto traces = StrokeTraces(int(st.range(0)), 7);
  GEOSContextHandle_t h = GEOS_init_r();
  const int quad = GeosQuadSegs(kStrokeWidth / 2.0);
  double area = 0;
  for (auto _ : st) {
    GEOSGeometry* united = GeosCopper(h, traces, quad);
    st.PauseTiming();
    area = 0;
    if (united) GEOSArea_r(h, united, &area);
    GEOSGeom_destroy_r(h, united);
    st.ResumeTiming();
  }
  GEOS_finish_r(h);
  st.counters["sq_in"] = StrokeSqIn(area);
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_GeosStroke)->Apply(StrokeSizes);

void BM_GeosOffset(benchmark::State& st) {
  const auto traces = StrokeTraces(int(st.range(0)), 7);
  GEOSContextHandle_t h = GEOS_init_r();
  const int quad = GeosQuadSegs(kStrokeWidth / 2.0);
  GEOSGeometry* copper = GeosCopper(h, traces, quad);
  double area = 0;
  for (auto _ : st) {
    GEOSGeometry* out = GEOSBuffer_r(h, copper, double(kOffsetClear), GeosQuadSegs(double(kOffsetClear)));
    st.PauseTiming();
    area = 0;
    if (out) GEOSArea_r(h, out, &area);
    GEOSGeom_destroy_r(h, out);
    st.ResumeTiming();
  }
  GEOSGeom_destroy_r(h, copper);
  GEOS_finish_r(h);
  st.counters["sq_in"] = StrokeSqIn(area);
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_GeosOffset)->Apply(OffsetSizes);
#endif

}  // namespace

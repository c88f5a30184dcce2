// Union of many random overlapping polygons and a large merge, by the
// polygon engine and by Clipper on the same inputs, side by side.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "GmPoint.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"

#ifdef KORVEL_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

using Loop = std::vector<GmPoint>;

// n star-shaped clockwise polygons of 8 to 16 vertices, spread so that each
// overlaps a few neighbours. In a square field (side growing with sqrt(n))
// a scanline meets O(sqrt(n)) edges; in a strip of fixed width growing in y
// it meets a constant number, which shows the growth of everything but the
// sweep line's length.
std::vector<Loop> RandomPolygons(int n, unsigned seed, bool strip) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  const double side = 20000.0 * std::sqrt(double(n));
  const double width = strip ? 20000.0 * std::sqrt(1000.0) : side;
  const double height = strip ? width * n / 1000.0 : side;
  std::vector<Loop> out;
  for (int i = 0; i < n; ++i) {
    double cx = u(rng) * width, cy = u(rng) * height, r = 10000 + 20000 * u(rng);
    int k = 8 + int(u(rng) * 9);
    double phase = u(rng) * 6.283185307179586;
    Loop l;
    for (int j = 0; j < k; ++j) {
      double a = phase - 6.283185307179586 * (j + 0.8 * u(rng)) / k;
      double rr = r * (0.6 + 0.4 * u(rng));
      l.emplace_back(int32_t(std::lround(cx + rr * std::cos(a))), int32_t(std::lround(cy + rr * std::sin(a))));
    }
    out.push_back(l);
  }
  return out;
}

// 1,000 and 10,000 polygons, and a large merge of 30,000.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();
}

PEList* ToEngine(const std::vector<Loop>& polys) {
  PEList* l = new PEList();
  for (const Loop& p : polys) {
    Loop c = p;
    c.push_back(c.front());
    l->Add(new PEPoly(c.data(), int(c.size())));
  }
  return l;
}

void BM_EngineUnion(benchmark::State& st, bool strip) {
  auto polys = RandomPolygons(int(st.range(0)), 42, strip);
  PolyGraf::Start();
  {
    // One untimed run fills the object pools, as a running program's are.
    PEList out;
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(ToEngine(polys), nullptr, true, out);
  }
  for (auto _ : st) {
    st.PauseTiming();
    PEList* in = ToEngine(polys);
    st.ResumeTiming();
    PEList out;
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(in, nullptr, true, out);
    benchmark::DoNotOptimize(out.Count());
    st.PauseTiming();
    out.Clear();
    st.ResumeTiming();
  }
  PolyGraf::Close();
  st.SetComplexityN(st.range(0));
}

#ifdef KORVEL_HAVE_CLIPPER
// Clipper's union of the same polygons, into plain paths or into a tree that
// attaches holes to their outlines, as the engine's result has them. Building
// Clipper's edge lists is timed, as the engine's graph building is.
template <class Result>
void BM_Clipper(benchmark::State& st, bool strip) {
  auto polys = RandomPolygons(int(st.range(0)), 42, strip);
  ClipperLib::Paths paths;
  for (const Loop& p : polys) {
    ClipperLib::Path path;
    for (const GmPoint& q : p) path.push_back({q.x, q.y});
    paths.push_back(path);
  }
  for (auto _ : st) {
    ClipperLib::Clipper c;
    c.AddPaths(paths, ClipperLib::ptSubject, true);
    Result r;
    c.Execute(ClipperLib::ctUnion, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    benchmark::DoNotOptimize(&r);
  }
  st.SetComplexityN(st.range(0));
}
void BM_ClipperUnion(benchmark::State& st, bool strip) { BM_Clipper<ClipperLib::Paths>(st, strip); }
void BM_ClipperUnionTree(benchmark::State& st, bool strip) { BM_Clipper<ClipperLib::PolyTree>(st, strip); }
BENCHMARK_CAPTURE(BM_ClipperUnionTree, square, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ClipperUnionTree, strip, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ClipperUnion, square, false)->Apply(Sizes);
#endif
BENCHMARK_CAPTURE(BM_EngineUnion, square, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_EngineUnion, strip, true)->Apply(Sizes);

}  // namespace

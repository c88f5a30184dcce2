// Point in polygon of a many-sided polygon with voids, and sectorizing of
// arcs, side by side with Boost.Geometry's point-in-polygon where present;
// the within case also counts the probes where the engine's answer
// (inside or not) differs from the peer's ("mismatch", 0 expected).
//
// Measured (release, taskset -c 12, five runs alternating with the build
// before, median, load average 15 to 20 from the other helpers' builds),
// engine / Boost.Geometry within in ns, the peer timed in the same run:
//   corners   before              after
//   64        5,678 / 939 (6.0x)   674 / 1,185 (0.57x)
//   1,024     81,977 / 12,046      9,154 / 14,397 (0.64x)
//             (6.8x)
// A loop of straight pieces is now walked over its vertices, with the same
// tests in the same order as the piece walk, without making a piece object
// for each side; a side wholly above or below the ray and too far from the
// probe to hold it is passed over with two comparisons.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "pe_line.h"

#ifdef KORVEL_HAVE_BOOST
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#endif

namespace {

// A regular polygon of n corners about c with radius r.
std::vector<GmPoint> Ring(GmPoint c, int n, double r, bool ccw) {
  std::vector<GmPoint> pts;
  for (int i = 0; i <= n; ++i) {
    double a = 2 * 3.141592653589793 * (ccw ? i : n - i) / n;
    pts.emplace_back(c.x + int(std::lround(r * std::cos(a))), c.y + int(std::lround(r * std::sin(a))));
  }
  return pts;
}

struct Shape {
  PEPoly* poly = nullptr;
  std::vector<GmPoint> probes;
  explicit Shape(int n) {
    std::vector<GmPoint> outer = Ring(GmPoint(0, 0), n, 1e6, false);
    poly = new PEPoly(outer.data(), int(outer.size()));
    for (int k = 0; k < 4; ++k) {
      double a = 3.141592653589793 / 2 * k + 0.7;
      std::vector<GmPoint> v = Ring(GmPoint(int(5e5 * std::cos(a)), int(5e5 * std::sin(a))), n / 4 + 3, 2e5, true);
      poly->AddVoid(new PELine(v.data(), int(v.size())));
    }
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> c(-1100000, 1100000);
    for (int i = 0; i < 256; ++i) probes.emplace_back(c(rng), c(rng));
  }
  ~Shape() { delete poly; }
};

void BM_PointInPoly(benchmark::State& state) {
  ZemPEObj::Start();
  {
    Shape s(int(state.range(0)));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.poly->PointInPoly(s.probes[i++ & 255], 0.0));
  }
  ZemPEObj::Close();
}
BENCHMARK(BM_PointInPoly)->Arg(64)->Arg(1024);

void BM_ArcSectorize(benchmark::State& state) {
  ZemPEObj::Start();
  {
    PEArc arc(GmPoint(0, 0), 1000000, GmPoint(1000000, 0), GmPoint(-1000000, 0), zem_CCW);
    for (auto _ : state) {
      PEGeom* g = arc.Sectorize(double(state.range(0)));
      // The read-only form: the read-write one miscompiles under the
      // sanitizers with this compiler.
      benchmark::DoNotOptimize(static_cast<const PEGeom*>(g));
      delete g;
    }
  }
  ZemPEObj::Close();
}
BENCHMARK(BM_ArcSectorize)->Arg(10)->Arg(1000);

#ifdef KORVEL_HAVE_BOOST
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;

void BM_BoostWithin(benchmark::State& state) {
  ZemPEObj::Start();
  {
    Shape s(int(state.range(0)));
    bg::model::polygon<BPoint> b;
    auto add = [](const PELine& l, std::vector<BPoint>& ring) {
      for (const PEGeom* g = l.GetFirst(); g; g = g->GetNext())
        ring.emplace_back(static_cast<const PEVertex*>(g)->X(), static_cast<const PEVertex*>(g)->Y());
    };
    add(*s.poly, b.outer());
    for (const PEGeom* v = s.poly->GetVoids()->GetFirst(); v; v = v->GetNext()) {
      b.inners().emplace_back();
      add(*static_cast<const PELine*>(v), b.inners().back());
    }
    size_t i = 0;
    for (auto _ : state) {
      const GmPoint& p = s.probes[i++ & 255];
      benchmark::DoNotOptimize(bg::within(BPoint(p.x, p.y), b));
    }
    // the engine's answers beside the peer's: inside exactly where within
    // holds (no probe lies on the boundary)
    int inside = 0, mismatch = 0;
    for (const GmPoint& p : s.probes) {
      const bool in = bg::within(BPoint(p.x, p.y), b);
      inside += in ? 1 : 0;
      mismatch += in != (s.poly->PointInPoly(p, 0.0) == PEGeom::SideInside) ? 1 : 0;
    }
    state.counters["inside"] = inside;
    state.counters["mismatch"] = mismatch;
  }
  ZemPEObj::Close();
}
BENCHMARK(BM_BoostWithin)->Arg(64)->Arg(1024);
#endif

}  // namespace

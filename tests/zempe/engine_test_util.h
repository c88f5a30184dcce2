// Helpers of the boolean engine tests: polygons from point lists, areas of
// results, and conversion to the oracle library's paths for comparing by the
// area of the symmetric difference.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "GmPoint.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_obj.h"
#include "pe_polygraf.h"
#include "pe_seg.h"

#include "oracles.h"

namespace engtest {

using Pts = std::vector<GmPoint>;

// The seeds of a random test: its own seed, as CI runs it. Extended runs by
// hand (not in CI) set KORVEL_SEED=<n> to start from seed n instead and
// KORVEL_SEED_COUNT=<k> to run k seeds from there, for example
//   KORVEL_SEED=1 KORVEL_SEED_COUNT=1000 zempe_tests --gtest_filter='EngineRandom.*:EngineArcOracle.Random*'
// Each failure names its seed (SeedTrace), so that it can be run again alone
// with KORVEL_SEED.
inline std::vector<unsigned> TestSeeds(unsigned own) {
  unsigned first = own;
  unsigned long count = 1;
  if (const char* s = std::getenv("KORVEL_SEED")) first = unsigned(std::strtoul(s, nullptr, 10));
  if (const char* s = std::getenv("KORVEL_SEED_COUNT")) count = std::max(1UL, std::strtoul(s, nullptr, 10));
  std::vector<unsigned> seeds;
  for (unsigned long i = 0; i < count; ++i) seeds.push_back(first + unsigned(i));
  return seeds;
}

#define SeedTrace(seed) SCOPED_TRACE("seed " + std::to_string(seed) + " (run again with KORVEL_SEED=" + std::to_string(seed) + ")")

// Failures recorded so far in the running test.
inline int FailureCount() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Runs trial(gen, t) for t = 0 .. trials - 1 with a generator G made from each
// seed of TestSeeds(own); a seed stops at its first failing trial and the run
// goes on with the next seed.
template <class G, class Trial>
void RunSeeds(unsigned own, int trials, Trial trial) {
  for (unsigned seed : TestSeeds(own)) {
    SeedTrace(seed);
    G gen(seed);
    const int failed = FailureCount();
    for (int t = 0; t < trials && FailureCount() == failed; ++t) trial(gen, t);
  }
}

// Starts the engine for one test and checks that every pool object came back.
struct EngineScope {
  EngineScope() { PolyGraf::Start(); }
  ~EngineScope() { PolyGraf::Close(); }
};

inline PEPoly* MakePoly(const Pts& outline, const std::vector<Pts>& voids = {}) {
  Pts closed = outline;
  if (closed.front() != closed.back()) closed.push_back(closed.front());
  PEPoly* p = new PEPoly(closed.data(), int(closed.size()));
  for (const Pts& v : voids) {
    Pts vc = v;
    if (vc.front() != vc.back()) vc.push_back(vc.front());
    p->AddVoid(new PELine(vc.data(), int(vc.size())));
  }
  return p;
}

inline PEPoly* Rect(int l, int b, int r, int t) { return MakePoly({{l, b}, {l, t}, {r, t}, {r, b}}); }

// Net area of a list of clockwise polygons with counter-clockwise voids.
inline double NetArea(const PEList& l) {
  double a = 0;
  for (PEGeom* g = l.GetFirst(); g; g = g->GetNext()) a -= g->GetArea();
  return a;
}

inline int VoidCount(const PEList& l) {
  int n = 0;
  for (PEGeom* g = l.GetFirst(); g; g = g->GetNext())
    if (g->GetGeomType() == PE_POLY) n += static_cast<PEPoly*>(g)->GetVoidCount();
  return n;
}

// The oracle's operation for an engine operation.
inline oracle::Op OracleOpOf(PolyGraf_Op op) {
  switch (op) {
    case PolyGraf_Union: return oracle::Union;
    case PolyGraf_Subtract: return oracle::Difference;
    case PolyGraf_Overlap: return oracle::Intersection;
    default: return oracle::Xor;
  }
}

// The loops of a geometry after sectorizing (tolerance in units).
inline void AddLoops(const PEGeom* g, oracle::Paths& out, double tol) {
  PEGeom* s = g->Sectorize(tol);
  if (!s) return;
  PEList edges;
  s->MakeEdges(edges);
  oracle::Path cur;
  GmPoint lastEnd(715000000, 715000000);
  for (PEGeom* e = edges.GetFirst(); e; e = e->GetNext()) {
    const PESeg* seg = static_cast<const PESeg*>(e);
    GmPoint a = seg->GetEndLoc(PESeg::Start), b = seg->GetEndLoc(PESeg::End);
    if (a != lastEnd) {
      if (cur.size() > 2) out.push_back(cur);
      cur.clear();
      cur.push_back({a.x, a.y});
    }
    cur.push_back({b.x, b.y});
    lastEnd = b;
  }
  if (cur.size() > 2) out.push_back(cur);
  delete s;
}

inline oracle::Paths ToPaths(const PEList& l, double tol = 2.0) {
  oracle::Paths p;
  for (PEGeom* g = l.GetFirst(); g; g = g->GetNext()) AddLoops(g, p, tol);
  return p;
}

// Signed area of the loops (counter-clockwise positive), by the shoelace
// formula.
inline double PathsArea(const oracle::Paths& p) {
  double a = 0;
  for (const auto& path : p) {
    if (path.size() < 3) continue;
    for (size_t i = 0; i < path.size(); ++i) {
      const auto& q = path[i];
      const auto& r = path[(i + 1) % path.size()];
      a += (double(q.X) + double(r.X)) * (double(q.Y) - double(r.Y));
    }
  }
  return -a / 2;
}

// Total length of the loops' sides.
inline double PathsPerimeter(const oracle::Paths& p) {
  double s = 0;
  for (const auto& path : p)
    for (size_t i = 0; i < path.size(); ++i) {
      const auto& a = path[i];
      const auto& b = path[(i + 1) % path.size()];
      s += std::hypot(double(a.X - b.X), double(a.Y - b.Y));
    }
  return s;
}

// The oracle's union of a set of loops (non-zero fill).
inline oracle::Paths UnionOfPaths(const oracle::Paths& loops) { return oracle::Clip(loops, {}, oracle::Union); }

// Area of the symmetric difference of two sets of loops (non-zero fill),
// as the areas of the two differences: the oracle's own xor keeps the edges
// of both sides, and where a region of one set is bounded a little
// differently in the other, it may hand back both boundaries as overlapping
// outlines, so that their signed areas add up instead of cancelling.
inline double XorArea(const oracle::Paths& a, const oracle::Paths& b) {
  return std::abs(PathsArea(oracle::Clip(a, b, oracle::Difference))) +
         std::abs(PathsArea(oracle::Clip(b, a, oracle::Difference)));
}

}  // namespace engtest

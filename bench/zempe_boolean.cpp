// Union of many random overlapping polygons and a large merge, by the
// polygon engine and by Clipper on the same inputs, side by side; and the
// union of real copper: the sample board's two copper layers stepped 4 x 4
// and 8 x 8 times into a panel (demo_copper.h), arcs as chords within
// 0.1 mil. Each side's timed loop includes freeing its input edges and its
// result.
//
// Measured (release, pinned to core 11 with taskset, median of 5, load
// average 10 to 14), engine / Clipper into a tree / Clipper into paths, ms:
//   square 1,000    32.0 / 36.3 / 38.8
//   square 10,000   387 / 1,421 / 1,466
//   square 30,000   1,315 / 7,272 / 7,340
//   strip 1,000     31.7 / 36.2
//   strip 10,000    332 / 451
//   strip 30,000    1,066 / 2,049
//   copper 4 x 4    71.0 / 33.8 / 39.1   (1,552 outlines)
//   copper 8 x 8    335 / 155 / 190      (6,208 outlines)
// The same area on both sides everywhere. Union merges now pass members that
// meet nothing straight to the result (2,624 of copper 8 x 8's 6,208
// outlines). Core 13, median of 5 in alternating rounds, load 6 to 13, ms,
// engine before -> after / Clipper into a tree:
//   square 1,000    20.6 -> 21.2 / 25.1     strip 1,000    21.7 -> 21.8 / 29.3
//   square 10,000   256 -> 256 / 1,386      strip 10,000   240 -> 250 / 414
//   square 30,000   832 -> 842 / 7,152      strip 30,000   748 -> 745 / 1,398
//   copper 4 x 4    47.8 -> 27.7 / 27.1     copper 8 x 8   192 -> 133 / 138
// Engine and Clipper alternating on the copper alone (load 10 to 12): 24.5 /
// 19.2 and 129 / 106, 1.2 to 1.3 times Clipper's time.
// Again later (core 13, 17 rounds alternating with Clipper, load 1.4 to 6.4;
// single rounds vary by a third under the machine's load): copper 4 x 4
// 31.2 / 30.7 and 8 x 8 155 / 139 ms, the median of each round's ratio 1.10
// and 1.09. A profile of copper 8 x 8 (shares of all samples): AddGeom 24%
// (with its element walk), the walk of the output loops 11% (waiting on
// each next edge's line), the classification sweep 11%, the intersection
// sweep 11%, setting members aside 7%, extraction's outlines 5%. Keeping
// each piece's nodes, edge and flags with it in AddGeom (one line a piece
// instead of four) measured the same as before within the noise (each
// round's ratio 1.03 and 0.99).
// The groups of members that meet only each other (a pad and its trace)
// now run through the sweeps a few groups at a time, each batch a graph of
// about 1,000 vertices that stays in the cache (copper 8 x 8: 448 groups in
// 97 batches, none run twice, the largest group of 1,240 vertices left to
// the last run; 4 x 4: 112 groups in 25 batches). Core 13, median of 5
// rounds alternating before, after and Clipper, load 5.1 to 5.8, ms, engine
// before -> after / Clipper into a tree / into paths:
//   copper 4 x 4    27.8 -> 20.3 / 19.9 / 22.2   (each round's ratio to the
//   copper 8 x 8    142 -> 85.9 / 113 / 116       tree 1.01 and 0.78, to
//                                                 the paths 0.93 and 0.74)
// With batches of 4,000 vertices (load 5.7 to 9): 25.2 -> 22.0 / 27.7 /
// 23.4 and 149 -> 108 / 138 / 129, ratios to the tree 0.87 and 0.78.
// Square and strip inputs form one group or a few (no batch, or one small
// one) and are unchanged: 30,000 in six rounds alternating before and after
// (load 6.3 to 7.4) square 1,191 -> 1,172 and strip 1,043 -> 1,025, each
// round's ratio 0.99 and 0.98. Profile of copper 4 x 4 after: the
// classification sweep 16%, AddGeom 17%, setting members aside 6%, the
// intersection sweep 12%, the walk of the output loops 2%.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "demo_copper.h"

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
// Panels of 16 and 64 boards.
void Panels(benchmark::internal::Benchmark* b) { b->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond); }

// The copper of a panel of n x n sample boards as clockwise loops, as the
// stars are; made once a size.
const std::vector<Loop>& CopperPolygons(int n) {
  static std::vector<std::vector<Loop>> made(9);
  std::vector<Loop>& out = made[size_t(n)];
  if (out.empty())
    for (const DemoContour& c : demo_copper_panel(n, n, false)) {
      Loop l;
      for (const DemoPt& p : demo_chords(c, 1270)) l.emplace_back(int32_t(p.x), int32_t(p.y));
      l.pop_back();  // the stars do not repeat their first point
      out.push_back(l);
    }
  return out;
}

// The input of a benchmark: 0 square, 1 strip, 2 copper
std::vector<Loop> Input(benchmark::State& st, int kind) {
  if (kind == 2) return CopperPolygons(int(st.range(0)));
  return RandomPolygons(int(st.range(0)), 42, kind == 1);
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

// What the peer's result is compared on. Not the loop count, which differs
// on the random inputs (1,601 / 1,603 loops at 10,000 stars, 4,827 / 4,833
// at 30,000) for want of exact arithmetic, not by a fault of either side:
// - the engine joins nodes closer than 5 units (Manhattan), so a sliver
//   hole between three nearly concurrent edges closes up, which Clipper
//   keeps (areas 1 to 147 square units; the exact union has these holes,
//   of 0.05 to 121);
// - a vertex within half a unit of another loop's edge is on that edge for
//   the engine, which gives two holes meeting at the point, and off it for
//   Clipper, which gives one hole through a gap under a unit wide;
// - Clipper leaves two holes meeting at a point as one loop through the
//   point twice, the engine as two loops;
// - a crossing of nearly parallel edges rounded to the grid moves a sharp
//   corner by tens of units (9 from the exact crossing on one side, 16 on
//   the other), so a small thin loop is above a size or below it on either
//   side.
// Compared instead, as neither representation changes them: the connected
// pieces (an outline less its holes), as many on both sides, each piece's
// area within a millionth of the result's area of the peer's (sorted by
// area, the pieces pair up). The loops are reported both as each side
// gives them and split where a loop passes a vertex twice, counting only
// loops of kMinLoopArea or more.
struct LoopTally {
  size_t loops = 0;             // after the splits, of kMinLoopArea or more
  std::vector<double> pieces;   // areas of the connected pieces, sorted
};
constexpr double kMinLoopArea = 10000.0;  // 100 x 100 units
void TallyLoop(const std::vector<GmPoint>& pts, LoopTally* t) {
  // split at repeated vertices: a stack of the walk, a loop closed off
  // each time a vertex on it comes round again
  std::vector<GmPoint> stack;
  std::vector<std::vector<GmPoint>> loops;
  for (const GmPoint& p : pts) {
    size_t at = stack.size();
    for (size_t i = 0; i < stack.size(); ++i)
      if (stack[i] == p) at = i;
    if (at < stack.size()) {
      loops.emplace_back(stack.begin() + long(at), stack.end());
      stack.resize(at);
    }
    stack.push_back(p);
  }
  loops.push_back(stack);
  for (const auto& l : loops) {
    double a = 0;
    for (size_t i = 0; i < l.size(); ++i) {
      const GmPoint& q = l[i];
      const GmPoint& r = l[(i + 1) % l.size()];
      a += double(q.x) * r.y - double(r.x) * q.y;
    }
    if (std::fabs(a) / 2 >= kMinLoopArea) ++t->loops;
  }
}
std::vector<GmPoint> LoopPoints(const PELine* l) {
  std::vector<GmPoint> out;
  for (PEVertex* v = l->GetFirstVtx(); v; v = static_cast<PEVertex*>(v->GetNext())) out.push_back(v->GetLoc());
  if (out.size() > 1 && out.front() == out.back()) out.pop_back();
  return out;
}
LoopTally EngineTally(const PEList& out) {
  LoopTally t;
  for (PEGeom* p = out.GetFirst(); p; p = p->GetNext()) {
    TallyLoop(LoopPoints(static_cast<PELine*>(p)), &t);
    double a = std::fabs(p->GetArea());
    const PEList* voids = p->GetGeomType() == PE_POLY ? static_cast<PEPoly*>(p)->GetVoids() : nullptr;
    for (PEGeom* v = voids ? voids->GetFirst() : nullptr; v; v = v->GetNext()) {
      TallyLoop(LoopPoints(static_cast<PELine*>(v)), &t);
      a -= std::fabs(v->GetArea());
    }
    t.pieces.push_back(a);
  }
  std::sort(t.pieces.begin(), t.pieces.end());
  return t;
}
// the pieces equal in number, each one's area within 1e-6 of the total
// (sorted by area, the pieces pair up); the largest difference so measured
bool TalliesAgree(const LoopTally& a, const LoopTally& b, double* worst) {
  *worst = 0;
  if (a.pieces.size() != b.pieces.size()) return false;
  double total = 0;
  for (double p : b.pieces) total += p;
  for (size_t i = 0; i < a.pieces.size(); ++i)
    *worst = std::max(*worst, std::fabs(a.pieces[i] - b.pieces[i]) / std::max(total, 1.0));
  return *worst <= 1e-6;
}

#ifdef KORVEL_HAVE_CLIPPER
std::vector<GmPoint> LoopPoints(const ClipperLib::Path& p) {
  std::vector<GmPoint> out;
  for (const ClipperLib::IntPoint& q : p) out.emplace_back(int32_t(q.X), int32_t(q.Y));
  return out;
}
// Clipper's union of the same polygons into a tree: its loops (outlines and
// holes), its area and its tally, the engine's result's peer.
void PeerUnion(const std::vector<Loop>& polys, size_t* loops, double* area, LoopTally* tally) {
  ClipperLib::Paths paths;
  for (const Loop& p : polys) {
    ClipperLib::Path path;
    for (const GmPoint& q : p) path.push_back({q.x, q.y});
    paths.push_back(path);
  }
  ClipperLib::Clipper c;
  c.AddPaths(paths, ClipperLib::ptSubject, true);
  ClipperLib::PolyTree r;
  c.Execute(ClipperLib::ctUnion, r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  *loops = size_t(r.Total());
  ClipperLib::Paths out;
  ClipperLib::PolyTreeToPaths(r, out);
  double a = 0;
  for (const ClipperLib::Path& p : out) a += ClipperLib::Area(p);
  *area = std::fabs(a);
  *tally = LoopTally();
  for (ClipperLib::PolyNode* n = r.GetFirst(); n; n = n->GetNext()) {
    TallyLoop(LoopPoints(n->Contour), tally);
    if (n->IsHole()) continue;
    double piece = std::fabs(ClipperLib::Area(n->Contour));
    for (ClipperLib::PolyNode* h : n->Childs) piece -= std::fabs(ClipperLib::Area(h->Contour));
    tally->pieces.push_back(piece);
  }
  std::sort(tally->pieces.begin(), tally->pieces.end());
}
#endif

void BM_EngineUnion(benchmark::State& st, int kind) {
  auto polys = Input(st, kind);
  PolyGraf::Start();
  {
    // One untimed run fills the object pools, as a running program's are.
    PEList out;
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(ToEngine(polys), nullptr, true, out);
  }
  unsigned shapes = 0, loops = 0;
  LoopTally tally;
  bool failed = false;
  double area = 0;
  for (auto _ : st) {
    st.PauseTiming();
    PEList* in = ToEngine(polys);
    st.ResumeTiming();
    // the input is consumed; the result is freed with `out`, as Clipper's
    // edges and result are with its objects
    PEList out;
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(in, nullptr, true, out);
    shapes = out.Count();
    failed = failed || g.GetStatus() != PolyGraf::StatusOk;
    benchmark::DoNotOptimize(shapes);
    st.PauseTiming();
    area = 0;
    loops = 0;
    for (PEGeom* p = out.GetFirst(); p; p = p->GetNext()) {
      area += std::fabs(p->GetArea());
      const PEList* voids = p->GetGeomType() == PE_POLY ? static_cast<PEPoly*>(p)->GetVoids() : nullptr;
      loops += 1 + (voids ? unsigned(voids->Count()) : 0);
    }
    tally = EngineTally(out);
    st.ResumeTiming();
  }
  PolyGraf::Close();
  if (failed) st.SkipWithError("the engine failed");
  st.counters["polygons"] = double(polys.size());
  st.counters["shapes"] = double(shapes);
  st.counters["area_sq_in"] = area / (12700.0 * 12700.0 * 1e6);
#ifdef KORVEL_HAVE_CLIPPER
  // the peer's result beside the engine's: the areas agree within a
  // millionth, and so do the pieces (above); "loops" and "peer_loops" are
  // the loops as each side gives them, "big_loops" and "peer_big_loops" as
  // split and counted above
  size_t peer_loops = 0;
  double peer_area = 0;
  LoopTally peer;
  PeerUnion(polys, &peer_loops, &peer_area, &peer);
  const double rel = peer_area > 0 ? std::fabs(area - peer_area) / peer_area : std::fabs(area);
  double piece_rel = 0;
  const bool agree = TalliesAgree(tally, peer, &piece_rel);
  st.counters["loops"] = double(loops);
  st.counters["peer_loops"] = double(peer_loops);
  st.counters["area_rel_diff"] = rel;
  st.counters["pieces"] = double(tally.pieces.size());
  st.counters["peer_pieces"] = double(peer.pieces.size());
  st.counters["piece_rel_diff"] = piece_rel;
  st.counters["big_loops"] = double(tally.loops);
  st.counters["peer_big_loops"] = double(peer.loops);
  st.counters["mismatch"] = (!agree || rel > 1e-6) ? 1 : 0;
#endif
  st.SetComplexityN(st.range(0));
}

#ifdef KORVEL_HAVE_CLIPPER
// Clipper's union of the same polygons, into plain paths or into a tree that
// attaches holes to their outlines, as the engine's result has them. Building
// Clipper's edge lists is timed, as the engine's graph building is.
size_t ResultCount(const ClipperLib::Paths& r) { return r.size(); }
size_t ResultCount(ClipperLib::PolyTree& r) { return size_t(r.Total()); }
double ResultArea(const ClipperLib::Paths& r) {
  double a = 0;
  for (const ClipperLib::Path& p : r) a += ClipperLib::Area(p);
  return std::fabs(a);
}
double ResultArea(ClipperLib::PolyTree& r) {
  ClipperLib::Paths p;
  ClipperLib::PolyTreeToPaths(r, p);
  return ResultArea(p);
}

template <class Result>
void BM_Clipper(benchmark::State& st, int kind) {
  auto polys = Input(st, kind);
  size_t shapes = 0;
  double area = 0;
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
    shapes = ResultCount(r);
    st.PauseTiming();
    area = ResultArea(r);
    st.ResumeTiming();
  }
  st.counters["polygons"] = double(polys.size());
  st.counters["shapes"] = double(shapes);
  st.counters["area_sq_in"] = area / (12700.0 * 12700.0 * 1e6);
  st.SetComplexityN(st.range(0));
}
void BM_ClipperUnion(benchmark::State& st, int kind) { BM_Clipper<ClipperLib::Paths>(st, kind); }
void BM_ClipperUnionTree(benchmark::State& st, int kind) { BM_Clipper<ClipperLib::PolyTree>(st, kind); }
BENCHMARK_CAPTURE(BM_ClipperUnionTree, square, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ClipperUnionTree, strip, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ClipperUnion, square, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ClipperUnionTree, copper, 2)->Apply(Panels);
BENCHMARK_CAPTURE(BM_ClipperUnion, copper, 2)->Apply(Panels);
#endif
BENCHMARK_CAPTURE(BM_EngineUnion, square, 0)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_EngineUnion, strip, 1)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_EngineUnion, copper, 2)->Apply(Panels);

}  // namespace

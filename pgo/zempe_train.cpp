// The workload the optimised build records the polygon engine's profile
// from: the operations a board's layers ask of it (unions of many small
// polygons in a square and in a strip, subtraction and overlap, round pads,
// stroked traces and their offset, the fill of a plane with voids). Its
// inputs are its own, not the benchmarks', so that the profile describes the
// engine's work rather than one measured case.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "GmPoint.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_seg.h"

namespace {

using Loop = std::vector<GmPoint>;
constexpr int32_t kMil = 12700;
constexpr double kTwoPi = 6.283185307179586;

// n clockwise star polygons of 6 to 18 vertices, overlapping a few
// neighbours, in a square field or in a strip growing in y.
std::vector<Loop> Stars(int n, unsigned seed, bool strip) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  const double side = 25000.0 * std::sqrt(double(n));
  const double width = strip ? 25000.0 * std::sqrt(800.0) : side;
  const double height = strip ? width * n / 800.0 : side;
  std::vector<Loop> out;
  for (int i = 0; i < n; ++i) {
    const double cx = u(rng) * width, cy = u(rng) * height, r = 8000 + 25000 * u(rng);
    const int k = 6 + int(u(rng) * 13);
    const double phase = u(rng) * kTwoPi;
    Loop l;
    for (int j = 0; j < k; ++j) {
      const double a = phase - kTwoPi * (j + 0.8 * u(rng)) / k;
      const double rr = r * (0.5 + 0.5 * u(rng));
      l.emplace_back(int32_t(std::lround(cx + rr * std::cos(a))), int32_t(std::lround(cy + rr * std::sin(a))));
    }
    l.push_back(l.front());
    out.push_back(l);
  }
  return out;
}

PEList* ToList(const std::vector<Loop>& loops, size_t from, size_t to) {
  PEList* l = new PEList();
  for (size_t i = from; i < to && i < loops.size(); ++i) l->Add(new PEPoly(loops[i].data(), int(loops[i].size())));
  return l;
}

int Union(const std::vector<Loop>& loops) {
  PEList out;
  PolyGraf g(nullptr);
  g.MergeEdgesIntoPoly(ToList(loops, 0, loops.size()), nullptr, true, out);
  return out.Count();
}

// Each operation but union of the first half of the stars against the
// second half.
int Combinations(const std::vector<Loop>& loops) {
  const size_t half = loops.size() / 2;
  PEList* a = ToList(loops, 0, half);
  PEList* b = ToList(loops, half, loops.size());
  int shapes = 0;
  for (PolyGraf_Op op : {PolyGraf_Subtract, PolyGraf_Overlap, PolyGraf_Xor}) {
    PEList out;
    PolyGraf g(nullptr);
    g.Combine(a, b, op, out);
    shapes += out.Count();
  }
  delete a;
  delete b;
  return shapes;
}

// Round pads on a grid with random jitter, united with a few of the stars
// so that arcs cross straight edges.
int Pads(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  PEList* in = new PEList();
  const int per = int(std::sqrt(double(n)));
  for (int i = 0; i < per; ++i)
    for (int j = 0; j < per; ++j) {
      const GmPoint c(int32_t((i * 50 + 20 * u(rng)) * kMil), int32_t((j * 50 + 20 * u(rng)) * kMil));
      in->Add(new PECircle(c, long((12 + 20 * u(rng)) * kMil), zem_CKW));
    }
  for (const Loop& l : Stars(n / 10, seed + 1, false)) {
    Loop big;
    for (const GmPoint& p : l) big.emplace_back(p.x * 40, p.y * 40);
    in->Add(new PEPoly(big.data(), int(big.size())));
  }
  PEList out;
  PolyGraf g(nullptr);
  g.MergeEdgesIntoPoly(in, nullptr, true, out);
  return out.Count();
}

// Traces of 2 to 6 segments at multiples of 45 degrees, stroked with round
// ends and united, then the copper grown by a clearance.
int Traces(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  const double side = 3500.0 * kMil * std::sqrt(n / 4000.0);
  PEList* strokes = new PEList();
  for (int i = 0; i < n; ++i) {
    GmPoint p(int32_t(u(rng) * side), int32_t(u(rng) * side));
    int dir = int(u(rng) * 8);
    Loop t{p};
    const int segs = 2 + int(u(rng) * 5);
    for (int k = 0; k < segs; ++k) {
      const double len = (15 + 250 * u(rng)) * kMil, a = dir * kTwoPi / 8;
      p = p + GmPoint(int32_t(std::lround(len * std::cos(a))), int32_t(std::lround(len * std::sin(a))));
      t.push_back(p);
      dir = (dir + (u(rng) < 0.5 ? 1 : 7)) % 8;
    }
    PELine line(t.data(), int(t.size()));
    line.MakePoly(long((6 + 6 * u(rng)) * kMil), PEGeom::CornerRound, PEGeom::EndCapRound, *strokes);
  }
  PEList copper;
  {
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(strokes, nullptr, true, copper);
  }
  PEList grown;
  copper.Offset(double(8 * kMil), PEGeom::CornerRound, grown);
  return copper.Count() + grown.Count();
}

// The vector fill of a square plane with one round void per cell.
int PlaneFill(int per, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  const int32_t cell = 90 * kMil, side = per * cell;
  const GmPoint corners[] = {GmPoint(0, 0), GmPoint(0, side), GmPoint(side, side), GmPoint(side, 0), GmPoint(0, 0)};
  PEPoly plane(corners, 5);
  for (int i = 0; i < per; ++i)
    for (int j = 0; j < per; ++j) {
      const int32_t r = int32_t((8 + 25 * u(rng)) * kMil), room = cell - 2 * r - 2 * kMil;
      plane.AddVoid(new PECircle(GmPoint(i * cell + kMil + r + int32_t(u(rng) * room),
                                         j * cell + kMil + r + int32_t(u(rng) * room)),
                                 r, zem_CCW));
    }
  PEList out;
  plane.GenVecFills(GmPoint(0, 0), 0.0, 8 * kMil, false, out);
  return out.Count();
}

}  // namespace

int main() {
  PolyGraf::Start();
  int shapes = Union(Stars(2000, 11, false));
  const std::vector<Loop> strip = Stars(3000, 12, true);
  shapes += Union(strip);
  shapes += Combinations(strip);
  shapes += Pads(1500, 13);
  shapes += Traces(2500, 14);
  shapes += PlaneFill(20, 15);
  PolyGraf::Close();
  std::printf("%d shapes\n", shapes);
  // No result at all means the engine failed; the profile would be useless.
  return shapes > 0 ? 0 : 1;
}

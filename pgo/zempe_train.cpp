// The workload the optimised build records the polygon engine's profile
// from: the operations a board's layers ask of it, on generated boards
// (round and square pads, traces of 45-degree segments stroked with round
// ends): the union of a layer, subtraction, overlap and exclusive or of its
// traces against its pads, the copper grown by a clearance, the fill of a
// plane with voids. Its inputs are of another kind than the benchmarks'
// (random star polygons, the sample board's copper), so that the profile
// describes the engine's work rather than one measured case.
#include <algorithm>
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

// A generated board's copper in two lists: round and square pads on a
// jittered grid, and traces of 2 to 6 segments at multiples of 45 degrees
// stroked with round ends.
struct Board {
  PEList* pads = new PEList();
  PEList* traces = new PEList();
};

Board MakeBoard(int pads, int traces, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  Board b;
  const int per = int(std::sqrt(double(pads)));
  for (int i = 0; i < per; ++i)
    for (int j = 0; j < per; ++j) {
      const GmPoint c(int32_t((i * 50 + 20 * u(rng)) * kMil), int32_t((j * 50 + 20 * u(rng)) * kMil));
      const int32_t r = int32_t((6 + 10 * u(rng)) * kMil);
      if (u(rng) < 0.7) {
        b.pads->Add(new PECircle(c, long(r), zem_CKW));
      } else {
        const GmPoint sq[] = {c + GmPoint(-r, -r), c + GmPoint(-r, r), c + GmPoint(r, r), c + GmPoint(r, -r),
                              c + GmPoint(-r, -r)};
        b.pads->Add(new PEPoly(sq, 5));
      }
    }
  // traces at the density of a routed board, pads or not
  const double side = std::max(per * 50.0, 3500.0 * std::sqrt(traces / 4000.0)) * kMil;
  for (int i = 0; i < traces; ++i) {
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
    line.MakePoly(long((6 + 6 * u(rng)) * kMil), PEGeom::CornerRound, PEGeom::EndCapRound, *b.traces);
  }
  return b;
}

// The union of a whole layer: pads and traces together.
int Layer(int pads, int traces, unsigned seed) {
  Board b = MakeBoard(pads, traces, seed);
  PEList out;
  PolyGraf g(nullptr);
  g.MergeEdgesIntoPoly(b.pads, b.traces, true, out);
  return out.Count();
}

// Each operation but union of the traces against the pads.
int Combinations(int pads, int traces, unsigned seed) {
  Board b = MakeBoard(pads, traces, seed);
  int shapes = 0;
  for (PolyGraf_Op op : {PolyGraf_Subtract, PolyGraf_Overlap, PolyGraf_Xor}) {
    PEList out;
    PolyGraf g(nullptr);
    g.Combine(b.traces, b.pads, op, out);
    shapes += out.Count();
  }
  delete b.pads;
  delete b.traces;
  return shapes;
}

// The traces united, then the copper grown by a clearance.
int Grown(int traces, unsigned seed) {
  Board b = MakeBoard(0, traces, seed);
  delete b.pads;
  PEList copper;
  {
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(b.traces, nullptr, true, copper);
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
  int shapes = Layer(3000, 1500, 11);
  shapes += Layer(900, 1500, 12);
  shapes += Combinations(1000, 1000, 13);
  shapes += Grown(2500, 14);
  shapes += PlaneFill(20, 15);
  PolyGraf::Close();
  std::printf("%d shapes\n", shapes);
  // No result at all means the engine failed; the profile would be useless.
  return shapes > 0 ? 0 : 1;
}

// Merges whose members partly meet nothing else: the engine sets such
// members aside when no progress is reported and gives them back as the
// sweeps would have. The result, written as text (every outline and void,
// vertex by vertex, in list order), must be the same as the result of the
// same merge with a progress callback, which runs every member through the
// sweeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "engine_test_util.h"

using namespace engtest;

namespace engine_apart {

int KeepGoingMeter(int) { return 1; }

std::string AsText(const PEList& out) {
  std::ostringstream os;
  auto line = [&](const char* tag, const PEGeom* g) {
    os << tag;
    if (g->GetGeomType() != PE_POLY && g->GetGeomType() != PE_LINE) {
      // a void kept as a rectangle or circle: its box
      const GmBbox b = g->Bounds();
      os << " type " << int(g->GetGeomType()) << ' ' << b.Left() << ',' << b.Bottom() << ' ' << b.Right() << ',' << b.Top()
         << '\n';
      return;
    }
    for (const PEGeom* v = static_cast<const PEList*>(g)->GetFirst(); v; v = v->GetNext()) {
      const GmPoint p = static_cast<const PEVertex*>(v)->GetLoc();
      os << ' ' << p.x << ',' << p.y;
    }
    os << '\n';
  };
  for (const PEGeom* g = out.GetFirst(); g; g = g->GetNext()) {
    if (g->GetGeomType() != PE_POLY) {
      os << "type " << int(g->GetGeomType()) << '\n';
      continue;
    }
    line("P", g);
    if (const PEList* voids = static_cast<const PEPoly*>(g)->GetVoids())
      for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) line(" V", v);
  }
  return os.str();
}

// The union of the polygons, consumed, with or without a progress callback.
std::string UnionText(const std::vector<Pts>& polys, bool meter) {
  PEList* in = new PEList();
  for (const Pts& p : polys) in->Add(MakePoly(p));
  PEList out;
  PolyGraf g(meter ? KeepGoingMeter : nullptr);
  g.MergeEdgesIntoPoly(in, nullptr, true, out);
  PolyGraf::SetMeterCallback(nullptr);
  EXPECT_EQ(g.GetStatus(), PolyGraf::StatusOk);
  return AsText(out);
}

// A regular n-gon about c, clockwise, turned by `turn`.
Pts RegularGon(GmPoint c, double r, int n, double turn) {
  Pts p;
  for (int i = 0; i < n; ++i) {
    const double a = turn - 2 * M_PI * i / n;
    p.emplace_back(int(std::lround(c.x + r * std::cos(a))), int(std::lround(c.y + r * std::sin(a))));
  }
  return p;
}

Pts Box(int l, int b, int r, int t) { return {{l, b}, {l, t}, {r, t}, {r, b}}; }

Pts BackwardsOf(Pts p) {
  std::reverse(p.begin(), p.end());
  return p;
}

// Scattered pads (n-gons of 3 to 40 sides, some far from the rest, some
// overlapping or close to a neighbour), L-shaped traces, counter-clockwise,
// collinear and tiny members, and a frame round some of them.
std::vector<Pts> ScatterPads(unsigned seed, int count, double scale) {
  std::mt19937 rng(seed);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  std::vector<Pts> out;
  const double side = 40000.0 * scale * std::sqrt(double(count));
  for (int i = 0; i < count; ++i) {
    const GmPoint c(int(u(0, side)), int(u(0, side)));
    const double r = scale * u(2000, 15000);
    const int kind = int(u(0, 10));
    if (kind < 5) {
      out.push_back(RegularGon(c, r, 3 + int(u(0, 38)), u(0, 7)));
    } else if (kind == 5) {
      const int w = int(r), h = int(r / 3);
      out.push_back({{c.x, c.y}, {c.x, c.y + 3 * w}, {c.x + h, c.y + 3 * w}, {c.x + h, c.y + h}, {c.x + 3 * w, c.y + h},
                     {c.x + 3 * w, c.y}});
    } else if (kind == 6) {
      out.push_back(BackwardsOf(RegularGon(c, r, 6, u(0, 7))));
    } else if (kind == 7) {
      const int w = int(r);
      out.push_back({{c.x, c.y}, {c.x, c.y + w}, {c.x, c.y + 2 * w}, {c.x + w, c.y + 2 * w}, {c.x + w, c.y}});
    } else if (kind == 8) {
      out.push_back(RegularGon(c, 300 * scale, 5, u(0, 7)));
    } else {
      // a pair of pads just apart, or just touching
      out.push_back(RegularGon(c, r, 8, 0));
      out.push_back(RegularGon(GmPoint(c.x + int(2 * r) + int(u(-50, 2000)), c.y), r, 8, 0));
    }
  }
  // A frame round the middle of the field: everything in its box goes
  // through the sweeps.
  const int a = int(side / 3), b = int(2 * side / 3), w = int(3000 * scale);
  out.push_back({{a, a}, {a, b}, {b, b}, {b, a}, {a + w, a}, {a + w, a + w}, {b - w, a + w}, {b - w, b - w}, {a + w, b - w},
                 {a + w, a}});
  return out;
}

TEST(EngineApart, SameResultAsThroughTheSweeps) {
  EngineScope scope;
  struct Case {
    const char* name;
    std::vector<Pts> polys;
  };
  std::vector<Case> cases = {
      {"lone square", {Box(0, 0, 50000, 50000)}},
      {"all apart", {Box(0, 0, 50000, 50000), RegularGon({200000, 30000}, 20000, 12, 0.3), RegularGon({0, 300000}, 30000, 40, 1)}},
      {"a pair and one apart", {Box(0, 0, 50000, 50000), Box(40000, 10000, 90000, 60000), RegularGon({300000, 0}, 20000, 7, 2)}},
      {"within the margin", {Box(0, 0, 50000, 50000), Box(50500, 0, 90000, 50000)}},
      {"flat bottoms", {Box(0, 0, 50000, 50000), RegularGon({300000, 0}, 20000, 4, M_PI / 4), RegularGon({600000, 0}, 20000, 8, M_PI / 8)}},
      {"small coordinates, scaled", {Box(0, 0, 50, 50), RegularGon({300, 0}, 40, 9, 0.5), Box(20, 20, 80, 70)}},
      {"mostly diagonal, turned",
       {{{0, 0}, {-30000, 30000}, {0, 60000}, {30000, 30000}}, {{100000, 0}, {70000, 30000}, {100000, 60000}, {130000, 30000}},
        {{0, 100000}, {-30000, 130000}, {0, 160000}, {30000, 130000}}}},
      {"bow ties and a pad",
       {{{0, 0}, {0, 50000}, {50000, 0}, {50000, 50000}}, {{0, 200000}, {0, 300000}, {100000, 200000}, {100000, 240000}},
        Box(200000, 0, 250000, 50000)}},
      {"a corner on an edge, a narrow slot, a spike",
       {{{0, 0}, {0, 60000}, {30000, 60000}, {30000, 30000}, {60000, 60000}, {60000, 30000}, {30000, 30000}, {30000, 0}},
        {{200000, 0}, {200000, 60000}, {230000, 60000}, {230000, 10000}, {230500, 10000}, {230500, 60000}, {260000, 60000},
         {260000, 0}},
        {{400000, 0}, {400000, 60000}, {430000, 60000}, {430000, 90000}, {430000, 60000}, {460000, 60000}, {460000, 0}}}},
      {"a notch whose tip nearly touches the far side",
       {{{0, 0}, {0, 60000}, {20000, 60000}, {30000, 1}, {40000, 60000}, {60000, 60000}, {60000, 0}},
        {{200000, 0}, {200000, 60000}, {220000, 60000}, {230000, 3}, {240000, 60000}, {260000, 60000}, {260000, 0}},
        {{400000, 0}, {400000, 60000}, {420000, 60000}, {430000, 40}, {440000, 60000}, {460000, 60000}, {460000, 0}},
        {{600000, 0}, {600000, 60000}, {620000, 60000}, {629999, 1}, {640000, 60000}, {660000, 60000}, {660000, 0}}}},
      {"a star and a comb",
       {{{0, 0}, {-20000, 40000}, {0, 30000}, {20000, 60000}, {25000, 25000}, {60000, 10000}},
        {{200000, 0}, {200000, 50000}, {210000, 50000}, {210000, 10000}, {220000, 10000}, {220000, 50000}, {230000, 50000},
         {230000, 10000}, {240000, 10000}, {240000, 50000}, {250000, 50000}, {250000, 0}}}},
      // Two nodes of one member within the merging distance, in node order
      // with a node of a member apart between them (on the first one's row,
      // far to its right): in the sweeps that node keeps them from merging.
      {"a member apart between two near nodes",
       {{{0, 0}, {0, 100000}, {2, 100001}, {0, 200000}, {100000, 200000}, {100000, 0}},
        Box(1000000, 100000, 1050000, 150000)}},
      {"far from the origin", {Box(400000000, 400000000, 400050000, 400050000), RegularGon({400300000, 400000000}, 20000, 11, 0.1)}},
  };
  for (unsigned seed = 1; seed <= 6; ++seed)
    cases.push_back({"scatter", ScatterPads(seed, 60 * int(seed), seed % 2 ? 1.0 : 0.01)});
  // Fields too large to be scaled up on the way in.
  for (unsigned seed = 7; seed <= 8; ++seed) cases.push_back({"wide scatter", ScatterPads(seed, 150, 5.0)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string swept = UnionText(c.polys, true);
    EXPECT_FALSE(swept.empty());
    EXPECT_EQ(UnionText(c.polys, false), swept);
  }
}

// The union of a list the case builds, consumed, with or without a progress
// callback (AsText of the result).
std::string UnionOfList(PEList* in, bool meter) {
  PEList out;
  PolyGraf g(meter ? KeepGoingMeter : nullptr);
  g.MergeEdgesIntoPoly(in, nullptr, true, out);
  PolyGraf::SetMeterCallback(nullptr);
  EXPECT_EQ(g.GetStatus(), PolyGraf::StatusOk);
  return AsText(out);
}

// Groups of members that meet each other (two or three overlapping pads, a
// pad on a trace) in a field, in shuffled list order, some of them holed:
// far more vertices than one batch of groups holds, so that the batches
// hold groups from all over the field.
std::vector<Pts> PadClusters(unsigned seed, int count, std::vector<std::vector<Pts>>* holes = nullptr) {
  std::mt19937 rng(seed);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  std::vector<Pts> out;
  const int side = int(std::sqrt(double(count))) + 1;
  for (int i = 0; i < count; ++i) {
    const GmPoint c(int(i % side) * 200000 + int(u(0, 50000)), int(i / side) * 200000 + int(u(0, 50000)));
    const double r = u(10000, 30000);
    out.push_back(RegularGon(c, r, 12 + int(u(0, 20)), u(0, 7)));
    if (holes) holes->push_back(i % 3 == 0 ? std::vector<Pts>{BackwardsOf(RegularGon(c, r / 3, 8, 0))} : std::vector<Pts>{});
    const int kind = int(u(0, 4));
    if (kind == 0) {
      out.push_back(RegularGon(GmPoint(c.x + int(r), c.y), r, 16, 0));
    } else if (kind == 1) {
      out.push_back(Box(c.x - 2000, c.y - 2000, c.x + 90000, c.y + 2000));
      out.push_back(RegularGon(GmPoint(c.x + 90000, c.y), 15000, 20, 0.1));
    } else if (kind == 2) {
      out.push_back(Box(c.x, c.y - int(r), c.x + int(2 * r), c.y + int(r)));
    }
    if (holes) holes->resize(out.size());
  }
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<Pts> shuffled;
  std::vector<std::vector<Pts>> holesShuffled;
  for (size_t i : order) {
    shuffled.push_back(out[i]);
    if (holes) holesShuffled.push_back((*holes)[i]);
  }
  if (holes) *holes = holesShuffled;
  return shuffled;
}

TEST(EngineApart, GroupsRunInBatchesGiveTheSameResultAsOneGraph) {
  EngineScope scope;
  struct Case {
    const char* name;
    std::vector<Pts> polys;
    std::vector<std::vector<Pts>> holes;  // each member's voids (or none)
    std::vector<Pts> open;                // members whose outline does not end where it starts
    bool circle = false;                  // one member is a circle
  };
  std::vector<Case> cases;
  cases.push_back({"pad clusters", PadClusters(1, 400), {}, {}});
  {
    Case c{"pad clusters with holes", {}, {}, {}};
    c.polys = PadClusters(2, 400, &c.holes);
    cases.push_back(c);
  }
  for (unsigned seed = 3; seed <= 5; ++seed) cases.push_back({"scatter", ScatterPads(seed, 500, seed % 2 ? 1.0 : 0.01), {}, {}});
  // Two nodes of the first group within the merging distance on two rows,
  // and many groups after it: a vertex of the last group (in another batch)
  // on the first node's row, far to its right, lies between them in queue
  // order and keeps them from merging; without it they merge. The same with
  // the first group the largest, which is left to the run of the rest.
  for (int variant = 0; variant < 3; ++variant) {
    const bool between = variant != 1;
    Case c{variant == 0   ? "near nodes across rows, another batch's node between"
           : variant == 1 ? "near nodes across rows, nothing between"
                          : "near nodes across rows in the largest group, another batch's node between",
           {{{0, 0}, {0, 100000}, {2, 100001}, {0, 200000}, {100000, 200000}, {100000, 0}}, Box(50000, 50000, 150000, 150000)},
           {},
           {}};
    if (variant == 2) c.polys.push_back(RegularGon({150000, 150000}, 60000, 400, 0.2));
    const std::vector<Pts> rest = PadClusters(6, 300);
    for (const Pts& p : rest) {
      Pts q = p;
      for (GmPoint& v : q) v.y += 1000000;
      c.polys.push_back(q);
    }
    if (between) {
      c.polys.push_back({{5000000, 90000}, {5000000, 100000}, {5050000, 110000}, {5080000, 60000}});
      c.polys.push_back(Box(5040000, 50000, 5200000, 90000));
    }
    cases.push_back(c);
  }
  cases.push_back({"an open member among them", PadClusters(7, 300), {}, {{{-500000, 0}, {-500000, 50000}, {-450000, 50000}}}});
  cases.push_back({"a circle among them", PadClusters(8, 300), {}, {}, true});
  auto build = [](const Case& c) {
    PEList* in = new PEList();
    for (size_t i = 0; i < c.polys.size(); ++i) in->Add(MakePoly(c.polys[i], i < c.holes.size() ? c.holes[i] : std::vector<Pts>{}));
    for (const Pts& p : c.open) in->Add(new PEPoly(p.data(), int(p.size())));
    if (c.circle) in->Add(new PECircle(GmPoint(-300000, -300000), 20000, zem_CKW));
    return in;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string swept = UnionOfList(build(c), true);
    EXPECT_FALSE(swept.empty());
    EXPECT_EQ(UnionOfList(build(c), false), swept);
  }
}

}  // namespace engine_apart

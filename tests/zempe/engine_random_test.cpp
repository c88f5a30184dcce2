// Randomised booleans against the oracle library: union, subtract, overlap,
// xor and merges of many polygons with voids, straight and with arcs, with
// degenerate cases in the mix (grid-snapped shared edges, touching corners,
// collinear overlaps, identical operands, slivers). Results are compared by
// the area of the symmetric difference, never by vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine_test_util.h"

using namespace engtest;

namespace {

// Tolerance per unit of boundary length: crossings round to whole units and
// ends snap within 5 units, so each unit of boundary may move by a few units
// of area.
constexpr double kRandomAreaPerLength = 6.0;
// Arcs are flattened to this chord error for the oracle.
constexpr double kArcTol = 2.0;

struct RandomGen {
  std::mt19937 rng;
  explicit RandomGen(unsigned seed) : rng(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  // A point on a grid of `step` within 20 steps of the origin. y is drawn
  // before x, as the recorded cases were: one draw per call's arguments,
  // whose order of evaluation differs between compilers.
  GmPoint Point(int step) {
    const int y = Int(-20, 20) * step;
    return GmPoint(Int(-20, 20) * step, y);
  }

  // A star-shaped loop about c, clockwise, vertices snapped to grid g.
  Pts Star(GmPoint c, double rmin, double rmax, int n, int g) {
    // Angles spread round the whole turn, so the centre stays inside.
    std::vector<double> ang;
    double phase = Real(0, 2 * M_PI);
    for (int i = 0; i < n; ++i) ang.push_back(phase + 2 * M_PI * (i + Real(0, 0.8)) / n);
    std::sort(ang.begin(), ang.end(), std::greater<double>());
    Pts p;
    for (double a : ang) {
      double r = Real(rmin, rmax);
      int x = int(std::lround((c.x + r * std::cos(a)) / g) * g);
      int y = int(std::lround((c.y + r * std::sin(a)) / g) * g);
      GmPoint q(x, y);
      if (p.empty() || p.back() != q) p.push_back(q);
    }
    if (p.size() > 1 && p.front() == p.back()) p.pop_back();
    return p;
  }

  PEPoly* Polygon(bool voids, int grid) {
    int kind = Int(0, 3);
    GmPoint c = Point(1000);
    if (kind == 0) {  // grid rectangle, maybe with a rectangular void: shared and collinear edges
      int w = Int(4, 30) * 1000, h = Int(4, 30) * 1000;
      c = Point(2000);
      Pts o = {{c.x, c.y}, {c.x, c.y + h}, {c.x + w, c.y + h}, {c.x + w, c.y}};
      std::vector<Pts> v;
      if (voids && w > 8000 && h > 8000)
        v.push_back({{c.x + 2000, c.y + 2000}, {c.x + w - 2000, c.y + 2000}, {c.x + w - 2000, c.y + h - 2000},
                     {c.x + 2000, c.y + h - 2000}});
      return MakePoly(o, v);
    }
    double rmax = Real(8000, 30000);
    Pts o = Star(c, rmax * 0.7, rmax, Int(voids ? 4 : 3, 14), grid);
    if (o.size() < 3) return Polygon(voids, grid);
    std::vector<Pts> v;
    if (voids && Int(0, 1)) {
      Pts h = Star(c, rmax * 0.1, rmax * 0.25, Int(3, 8), grid);
      std::reverse(h.begin(), h.end());
      if (h.size() >= 3 && Inside(h, o)) v.push_back(h);
    }
    return MakePoly(o, v);
  }

  // The void lies strictly inside the outline (an invalid input is not what
  // these tests are about).
  static bool Inside(const Pts& hole, const Pts& outline) {
    oracle::Path h, o;
    for (auto p : hole) h.push_back({p.x, p.y});
    for (auto p : outline) o.push_back({p.x, p.y});
    oracle::Paths r = oracle::Clip({h}, {o}, oracle::Difference);
    for (const auto& q : h)
      if (oracle::PointInPolygon(q, o) != 1) return false;
    return r.empty();
  }

  // A polygon whose outline has circular arcs (a rounded rectangle or a
  // circle void).
  PEPoly* ArcPolygon() {
    GmPoint c = Point(1000);
    int w = Int(10, 30) * 1000, h = Int(10, 30) * 1000, r = Int(1, 4) * 1000;
    return RoundedRect(c.x, c.y, w, h, r, Int(0, 1));
  }

  // A w by h rectangle from (l, b) with corners rounded to radius r,
  // clockwise, with a round void of a quarter of its smaller side about its
  // centre when asked.
  static PEPoly* RoundedRect(int l, int b, int w, int h, int r, bool roundVoid) {
    int rt = l + w, t = b + h;
    PELine line;
    line.AddVertex(l, b + r, GmVertex::VtxPlain);
    line.AddVertex(l, t - r, GmVertex::VtxPlain);
    line.AddSeg(PEArc(GmPoint(l + r, t - r), r, GmPoint(l, t - r), GmPoint(l + r, t), zem_CKW));
    line.AddVertex(rt - r, t, GmVertex::VtxPlain);
    line.AddSeg(PEArc(GmPoint(rt - r, t - r), r, GmPoint(rt - r, t), GmPoint(rt, t - r), zem_CKW));
    line.AddVertex(rt, b + r, GmVertex::VtxPlain);
    line.AddSeg(PEArc(GmPoint(rt - r, b + r), r, GmPoint(rt, b + r), GmPoint(rt - r, b), zem_CKW));
    line.AddVertex(l + r, b, GmVertex::VtxPlain);
    line.AddSeg(PEArc(GmPoint(l + r, b + r), r, GmPoint(l + r, b), GmPoint(l, b + r), zem_CKW));
    PEPoly* p = new PEPoly(line);
    if (roundVoid) p->AddVoid(new PECircle(GmPoint(l + w / 2, b + h / 2), std::min(w, h) / 4, zem_CCW));
    return p;
  }
};

oracle::Paths OracleOp(const oracle::Paths& a, const oracle::Paths& b, PolyGraf_Op op) {
  return oracle::Clip(a, b, OracleOpOf(op));
}

void CheckPair(PEGeom* a, PEGeom* b, PolyGraf_Op op, const char* what, int trial) {
  PEList la, lb;
  oracle::Paths pa, pb;
  AddLoops(a, pa, kArcTol);
  AddLoops(b, pb, kArcTol);
  oracle::Paths expect = OracleOp(pa, pb, op);
  PEList out;
  PolyGraf g(nullptr);
  g.Combine(a, b, op, out);
  ASSERT_EQ(g.GetStatus(), PolyGraf::StatusOk);
  oracle::Paths got = ToPaths(out, kArcTol);
  double tol = kRandomAreaPerLength * (PathsPerimeter(pa) + PathsPerimeter(pb)) + 1.0;
  double diff = XorArea(got, expect);
  EXPECT_LT(diff, tol) << what << " trial " << trial << " op " << op << " expected area "
                       << std::abs(PathsArea(expect)) << " got " << NetArea(out);
}

TEST(EngineRandom, StraightPolygonsWithVoidsAgreeWithOracle) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  RunSeeds<RandomGen>(12345, 400, [](RandomGen& gen, int trial) {
    int grid = trial % 3 == 0 ? 1000 : (trial % 3 == 1 ? 100 : 1);
    PEPoly* a = gen.Polygon(true, grid);
    PEPoly* b = trial % 17 == 0 ? static_cast<PEPoly*>(a->Copy()) : gen.Polygon(true, grid);
    for (PolyGraf_Op op : {PolyGraf_Union, PolyGraf_Subtract, PolyGraf_Overlap, PolyGraf_Xor})
      CheckPair(a, b, op, "straight", trial);
    delete a;
    delete b;
  });
}

TEST(EngineRandom, ArcPolygonsAgreeWithOracle) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  RunSeeds<RandomGen>(777, 150, [](RandomGen& gen, int trial) {
    PEPoly* a = gen.ArcPolygon();
    PEPoly* b = trial % 3 == 0 ? gen.Polygon(true, 1000) : gen.ArcPolygon();
    for (PolyGraf_Op op : {PolyGraf_Union, PolyGraf_Subtract, PolyGraf_Overlap, PolyGraf_Xor})
      CheckPair(a, b, op, "arc", trial);
    delete a;
    delete b;
  });
}

// Inputs that runs over many seeds found failing, kept as they were found.
TEST(EngineRandom, InputsFoundByExtendedSeedRuns) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  // Arc polygons, seed 102, trial 130: two rounded rectangles, each with a
  // round void crossed by the other's outline. The pieces of the xor meet at
  // points; the oracle's own xor of the result and the expected loops handed
  // back a region that both hold, bounded by two slightly different chains of
  // chords, as two overlapping outlines (18 million units instead of 19
  // thousand).
  PEPoly* a = RandomGen::RoundedRect(-15000, -12000, 19000, 11000, 3000, true);
  PEPoly* b = RandomGen::RoundedRect(-5000, -19000, 23000, 23000, 1000, true);
  for (PolyGraf_Op op : {PolyGraf_Union, PolyGraf_Subtract, PolyGraf_Overlap, PolyGraf_Xor})
    CheckPair(a, b, op, "rounded rectangles with round voids", 130);
  delete a;
  delete b;
}

TEST(EngineRandom, MergeOfManyAgreesWithOracle) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  RunSeeds<RandomGen>(4242, 40, [](RandomGen& gen, int trial) {
    PEList* in = new PEList();
    oracle::Paths all;
    int n = gen.Int(2, 40);
    for (int i = 0; i < n; ++i) {
      PEPoly* p = (i % 5 == 4) ? gen.ArcPolygon() : gen.Polygon(i % 2 == 0, trial % 2 ? 1000 : 1);
      AddLoops(p, all, kArcTol);
      in->Add(p);
    }
    oracle::Paths expect = UnionOfPaths(all);
    PEList out;
    PolyGraf g(nullptr);
    g.MergeEdgesIntoPoly(in, nullptr, true, out);
    ASSERT_EQ(g.GetStatus(), PolyGraf::StatusOk);
    double diff = XorArea(ToPaths(out, kArcTol), expect);
    EXPECT_LT(diff, kRandomAreaPerLength * PathsPerimeter(all) + 1.0)
        << "trial " << trial << " expected " << std::abs(PathsArea(expect)) << " got " << NetArea(out);
  });
}

oracle::Polygon ToBoost(const PEPoly* p) {
  oracle::Paths loops;
  AddLoops(p, loops, 1.0);
  oracle::Polygon b;
  for (size_t i = 0; i < loops.size(); ++i) {
    auto& ring = i == 0 ? b.outer : (b.inners.emplace_back(), b.inners.back());
    for (const auto& q : loops[i]) ring.push_back({double(q.X), double(q.Y)});
    ring.push_back({double(loops[i][0].X), double(loops[i][0].Y)});
  }
  oracle::Correct(b);
  return b;
}

// The second oracle: areas of union, difference and intersection of random
// straight polygons with voids (no grid snapping, so its overlay accepts
// every input).
TEST(EngineRandom, StraightPolygonsAgreeWithBoostGeometryByArea) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
  EngineScope scope;
  RunSeeds<RandomGen>(2024, 100, [](RandomGen& gen, int trial) {
    PEPoly* a = gen.Polygon(true, 1);
    PEPoly* b = gen.Polygon(true, 1);
    oracle::Polygon ba = ToBoost(a), bb = ToBoost(b);
    oracle::Paths pa, pb;
    AddLoops(a, pa, 1.0);
    AddLoops(b, pb, 1.0);
    double tol = kRandomAreaPerLength * (PathsPerimeter(pa) + PathsPerimeter(pb)) + 1.0;
    for (PolyGraf_Op op : {PolyGraf_Union, PolyGraf_Subtract, PolyGraf_Overlap}) {
      const double expect = oracle::OverlayArea(ba, bb, OracleOpOf(op));
      PEList out;
      PolyGraf g(nullptr);
      g.Combine(a, b, op, out);
      EXPECT_NEAR(NetArea(out), expect, tol) << "trial " << trial << " op " << op;
    }
    delete a;
    delete b;
  });
}

}  // namespace

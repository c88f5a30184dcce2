// Booleans on polygons whose boundaries hold true circular arcs, against the
// exact circle-segment booleans of the oracle library: union, subtract,
// overlap and xor of random operands (arc hulls, sectors, rounded and notched
// rectangles, slots, full circles, circles as two arcs, annuli, polygons with
// arc voids) in random and degenerate relations (shared arcs on one circle,
// concentric and tangent circles, arcs tangent to lines, identical and nearly
// identical operands). Every arc of an operand has its ends exactly on its
// circle (lattice points), so the oracle sees the very same operands. Each
// result is compared by its net area and by the area of the symmetric
// difference of the two results, both measured with arcs as arcs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine_test_util.h"
#include "oracles.h"
#include "pe_line.h"
#include "pe_seg.h"

using namespace engtest;

namespace {

// Pieces, loops and their measures are shared with the oracle's unit.
using oracle::Arc;
using oracle::kTwoPi;
using oracle::Loop;
using oracle::LoopArea;
using oracle::Piece;
using oracle::PieceArea;
using oracle::Reversed;
using oracle::Seg;
using oracle::Sweep;

// Tolerance per unit of boundary length: crossings round to whole units and
// ends snap within 5 units, so each unit of boundary may move by a few units
// of area.
constexpr double kAreaPerLength = 6.0;

// ---------------------------------------------------------------------------
// Measures of pieces and loops, arcs as arcs.

double LoopLength(const Loop& l) {
  double s = 0;
  for (const Piece& p : l)
    s += p.arc ? p.r * Sweep(p.c.x, p.c.y, p.a.x, p.a.y, p.b.x, p.b.y, p.ccw)
               : std::hypot(double(p.b.x) - p.a.x, double(p.b.y) - p.a.y);
  return s;
}

// ---------------------------------------------------------------------------
// Loops of engine geometries.

bool PieceFromEdge(const PEGeom* e, Piece& p) {
  if (e->GetGeomType() == PE_SEG) {
    auto* s = static_cast<const PESeg*>(e);
    p = Seg(s->GetEndLoc(PESeg::Start), s->GetEndLoc(PESeg::End));
    return true;
  }
  if (e->GetGeomType() == PE_ARC) {
    auto* s = static_cast<const PEArc*>(e);
    p = Arc(s->GetCenter(), s->GetRadius(), s->GetEndLoc(PESeg::Start), s->GetEndLoc(PESeg::End),
            s->GetDir() == zem_CCW);
    return true;
  }
  return false;
}

// A loop passing twice through one point is cut there into simpler loops;
// the region (even-odd) is unchanged.
void SplitAtRepeats(Loop l, std::vector<Loop>& out) {
  for (size_t i = 0; i < l.size(); ++i)
    for (size_t j = i + 1; j < l.size(); ++j)
      if (l[j].b == l[i].a && !(i == 0 && j == l.size() - 1)) {
        Loop inner(l.begin() + long(i), l.begin() + long(j) + 1);
        l.erase(l.begin() + long(i), l.begin() + long(j) + 1);
        SplitAtRepeats(inner, out);
        SplitAtRepeats(l, out);
        return;
      }
  if (!l.empty()) out.push_back(l);
}

// The closed loops of one engine geometry (outline and voids of a polygon).
bool AddGeomLoops(const PEGeom* g, std::vector<Loop>& out, std::string& why) {
  PEList edges;
  if (g->GetGeomType() == PE_POLY) {
    auto* poly = static_cast<const PEPoly*>(g);
    poly->PELine::MakeEdges(edges);
    if (PEList* v = poly->GetVoids())
      for (const PEGeom* h = v->GetFirst(); h; h = h->GetNext())
        if (!AddGeomLoops(h, out, why)) return false;
  } else {
    g->MakeEdges(edges);
  }
  Loop l;
  for (const PEGeom* e = edges.GetFirst(); e; e = e->GetNext()) {
    Piece p;
    if (!PieceFromEdge(e, p)) {
      why = "piece of type " + std::to_string(int(e->GetGeomType()));
      return false;
    }
    if (p.a == p.b && !p.arc) continue;
    l.push_back(p);
  }
  if (l.empty()) return true;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].b != l[(i + 1) % l.size()].a) {
      why = "open loop";
      return false;
    }
  SplitAtRepeats(l, out);
  return true;
}

struct Shape {
  std::vector<Loop> loops;
  double area = 0;    // net area: outlines clockwise, voids counter-clockwise
  double length = 0;  // boundary length
};

bool ShapeOf(const PEList& list, Shape& s, std::string& why) {
  for (const PEGeom* g = list.GetFirst(); g; g = g->GetNext())
    if (!AddGeomLoops(g, s.loops, why)) return false;
  for (const Loop& l : s.loops) {
    s.area -= LoopArea(l);
    s.length += LoopLength(l);
  }
  return true;
}

bool ShapeOf(const PEGeom* g, Shape& s, std::string& why) {
  PEList one;
  one.Add(g->Copy());
  return ShapeOf(one, s, why);
}

// ---------------------------------------------------------------------------
// Operands with arcs whose ends are lattice points of their circle.

// Radii with many lattice points on their circle (products of primes 4k+1).
constexpr int kBaseRadii[] = {5, 25, 65, 85, 125, 325, 425, 1105, 5525};

struct Lattice {
  int base;
  std::vector<GmPoint> pts;  // offsets from the centre, by angle
};

const std::vector<Lattice>& Lattices() {
  static std::vector<Lattice> all = [] {
    std::vector<Lattice> v;
    for (int r : kBaseRadii) {
      Lattice l{r, {}};
      for (int x = -r; x <= r; ++x) {
        int64_t y2 = int64_t(r) * r - int64_t(x) * x;
        auto y = int64_t(std::llround(std::sqrt(double(y2))));
        if (y * y != y2) continue;
        l.pts.push_back(GmPoint(x, int32_t(y)));
        if (y) l.pts.push_back(GmPoint(x, int32_t(-y)));
      }
      std::sort(l.pts.begin(), l.pts.end(),
                [](GmPoint a, GmPoint b) { return std::atan2(a.y, a.x) < std::atan2(b.y, b.x); });
      v.push_back(l);
    }
    return v;
  }();
  return all;
}

struct Circ {
  GmPoint c;
  long r = 0;
  const Lattice* lat = nullptr;
  int k = 1;  // scale of the lattice
  GmPoint At(size_t i) const {
    GmPoint o = lat->pts[i % lat->pts.size()];
    return GmPoint(c.x + o.x * k, c.y + o.y * k);
  }
  size_t Count() const { return lat->pts.size(); }
};

PELine LineOf(const Loop& l) {
  PELine line;
  for (const Piece& p : l) {
    if (p.arc) {
      line.AddSeg(PEArc(p.c, p.r, p.a, p.b, p.ccw ? zem_CCW : zem_CKW));
    } else {
      line.AddVertex(p.a, GmVertex::VtxPlain);
      line.AddVertex(p.b, GmVertex::VtxPlain);
    }
  }
  return line;
}

PEPoly* PolyOf(const Loop& outline, const std::vector<Loop>& voids = {}) {
  PEPoly* p = new PEPoly(LineOf(outline));
  for (const Loop& v : voids) p->AddVoid(new PELine(LineOf(v)));
  return p;
}

struct Gen {
  std::mt19937 rng;
  explicit Gen(unsigned seed) : rng(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

  // A circle of radius about rmin..rmax with many lattice points.
  Circ Circle(GmPoint c, long rmin, long rmax) {
    const auto& all = Lattices();
    for (;;) {
      const Lattice& l = all[size_t(Int(0, int(std::size(kBaseRadii)) - 1))];
      long kmin = std::max(1L, (rmin + l.base - 1) / l.base), kmax = rmax / l.base;
      if (kmin > kmax || l.pts.size() < 8) continue;
      int k = Int(int(kmin), int(std::min(kmax, kmin + 40)));
      return {c, long(l.base) * k, &l, k};
    }
  }

  // Chosen lattice points of the circle joined by clockwise arcs or chords;
  // at least one arc. Two points joined by two arcs make a whole circle.
  Loop Hull(const Circ& ci, int m) {
    m = std::min<int>(m, int(ci.Count()));
    std::vector<size_t> idx;
    for (size_t i = 0; i < ci.Count(); ++i) idx.push_back(i);
    std::shuffle(idx.begin(), idx.end(), rng);
    idx.resize(size_t(m));
    std::sort(idx.begin(), idx.end(), std::greater<size_t>());
    Loop l;
    bool anyArc = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      GmPoint a = ci.At(idx[i]), b = ci.At(idx[(i + 1) % idx.size()]);
      bool arc = (i + 1 == idx.size() && !anyArc) || Chance(0.6);
      if (idx.size() == 2 && i == 1 && !l[0].arc) arc = true;
      anyArc |= arc;
      l.push_back(arc ? Arc(ci.c, ci.r, a, b, false) : Seg(a, b));
    }
    return l;
  }

  // The centre, two lattice points and the clockwise arc between them: a
  // sector, or a pie with a bite when the arc passes half a turn.
  Loop Sector(const Circ& ci) {
    size_t i = size_t(Int(0, int(ci.Count()) - 1)), j = i;
    while (j == i) j = size_t(Int(0, int(ci.Count()) - 1));
    GmPoint a = ci.At(i), b = ci.At(j);
    return {Seg(ci.c, a), Arc(ci.c, ci.r, a, b, false), Seg(b, ci.c)};
  }

  // A rectangle with rounded corners (arcs tangent to the sides) or with
  // quarter-circle notches (concave arcs).
  Loop CornerRect(GmPoint c, int w, int h, int r, bool notch) {
    int l = c.x - w / 2, b = c.y - h / 2, rt = l + w, t = b + h;
    auto corner = [&](GmPoint round, GmPoint sharp, GmPoint a, GmPoint z) {
      return notch ? Arc(sharp, r, a, z, true) : Arc(round, r, a, z, false);
    };
    return {Seg({l, b + r}, {l, t - r}),   corner({l + r, t - r}, {l, t}, {l, t - r}, {l + r, t}),
            Seg({l + r, t}, {rt - r, t}),  corner({rt - r, t - r}, {rt, t}, {rt - r, t}, {rt, t - r}),
            Seg({rt, t - r}, {rt, b + r}), corner({rt - r, b + r}, {rt, b}, {rt, b + r}, {rt - r, b}),
            Seg({rt - r, b}, {l + r, b}),  corner({l + r, b + r}, {l, b}, {l + r, b}, {l, b + r})};
  }

  // A slot: two half circles joined by straight sides.
  Loop Slot(GmPoint c, int len, int r, bool vertical) {
    if (vertical) {
      GmPoint p(c.x, c.y - len / 2), q(c.x, c.y + len / 2);
      return {Seg({p.x - r, p.y}, {q.x - r, q.y}), Arc(q, r, {q.x - r, q.y}, {q.x + r, q.y}, false),
              Seg({q.x + r, q.y}, {p.x + r, p.y}), Arc(p, r, {p.x + r, p.y}, {p.x - r, p.y}, false)};
    }
    GmPoint p(c.x - len / 2, c.y), q(c.x + len / 2, c.y);
    return {Seg({p.x, p.y + r}, {q.x, q.y + r}), Arc(q, r, {q.x, q.y + r}, {q.x, q.y - r}, false),
            Seg({q.x, q.y - r}, {p.x, p.y - r}), Arc(p, r, {p.x, p.y - r}, {p.x, p.y + r}, false)};
  }

  static Loop Rect(int l, int b, int r, int t) {
    return {Seg({l, b}, {l, t}), Seg({l, t}, {r, t}), Seg({r, t}, {r, b}), Seg({r, b}, {l, b})};
  }

  // A straight star polygon about c, clockwise.
  Loop Star(GmPoint c, long rmin, long rmax, int n) {
    std::vector<GmPoint> p;
    double phase = std::uniform_real_distribution<double>(0, kTwoPi)(rng);
    for (int i = 0; i < n; ++i) {
      double a = phase - kTwoPi * (i + std::uniform_real_distribution<double>(0, 0.8)(rng)) / n;
      double r = std::uniform_real_distribution<double>(double(rmin), double(rmax))(rng);
      GmPoint q(c.x + int32_t(std::lround(r * std::cos(a))), c.y + int32_t(std::lround(r * std::sin(a))));
      if (p.empty() || p.back() != q) p.push_back(q);
    }
    Loop l;
    for (size_t i = 0; i < p.size(); ++i) l.push_back(Seg(p[i], p[(i + 1) % p.size()]));
    return l;
  }
};

// The kinds of operand, each built about a lattice circle.
enum Kind : int {
  KHull,
  KSector,
  KCircle,
  KTwoArcs,
  KAnnulus,
  KRounded,
  KNotched,
  KSlot,
  KStarWithArcVoid,
  KRectWithArcVoid,
  KKinds
};
const char* const kKindNames[] = {"hull",    "sector",  "circle", "two arcs",       "annulus",
                                  "rounded", "notched", "slot",   "star, arc void", "rect, arc void"};

// A smaller lattice circle about the same centre.
Circ Inner(Gen& g, const Circ& ci) { return g.Circle(ci.c, std::max(5L, ci.r / 5), std::max(5L, ci.r * 3 / 5)); }

PEGeom* MakeOperand(Gen& g, Kind kind, const Circ& ci) {
  const GmPoint c = ci.c;
  const int r = int(ci.r);
  switch (kind) {
    case KHull:
      return PolyOf(g.Hull(ci, g.Int(2, 8)));
    case KSector:
      return PolyOf(g.Sector(ci));
    case KCircle:
      if (g.Chance(0.5)) return new PECircle(c, r, zem_CKW);
      return new PEPoly(PECircle(c, r, zem_CKW));
    case KTwoArcs: {
      // Antipodal lattice points: the set is symmetric about the centre.
      size_t i = size_t(g.Int(0, int(ci.Count()) - 1)), j = i + ci.Count() / 2;
      GmPoint a = ci.At(i), b = ci.At(j);
      return PolyOf({Arc(c, r, a, b, false), Arc(c, r, b, a, false)});
    }
    case KAnnulus: {
      Circ in = Inner(g, ci);
      auto* p = new PEPoly(PECircle(c, r, zem_CKW));
      if (g.Chance(0.5))
        p->AddVoid(new PECircle(c, in.r, zem_CCW));
      else
        p->AddVoid(new PELine(LineOf(Reversed(g.Hull(in, g.Int(2, 6))))));
      return p;
    }
    case KRounded:
    case KNotched: {
      int w = g.Int(r, 3 * r), h = g.Int(r, 3 * r);
      int rr = g.Int(1, std::min(w, h) / 2 - 1);
      return PolyOf(g.CornerRect(c, w, h, rr, kind == KNotched));
    }
    case KSlot:
    {
      // Last argument first, as the recorded cases were drawn: one draw per
      // call's arguments, whose order of evaluation differs between compilers.
      const bool vertical = g.Chance(0.5);
      const int radius = g.Int(r / 4, r);
      return PolyOf(g.Slot(c, g.Int(1, 3 * r), radius, vertical));
    }
    case KStarWithArcVoid: {
      // The star's sides stay beyond 0.4 r of the centre, the void within r/3.
      Circ in = g.Circle(c, std::max(5L, ci.r / 6), std::max(5L, ci.r / 3));
      PEPoly* p = PolyOf(g.Star(c, ci.r * 7 / 10, ci.r, g.Int(6, 12)));
      if (g.Chance(0.5))
        p->AddVoid(new PECircle(c, in.r, zem_CCW));
      else
        p->AddVoid(new PELine(LineOf(Reversed(g.Hull(in, g.Int(2, 8))))));
      return p;
    }
    case KRectWithArcVoid: {
      Circ in = Inner(g, ci);
      return PolyOf(Gen::Rect(c.x - r, c.y - r, c.x + r, c.y + r), {Reversed(g.Hull(in, g.Int(2, 8)))});
    }
    default:
      return nullptr;
  }
}

// How the second operand relates to the first.
enum Relation : int {
  RRandom,
  RSameCircle,
  RConcentric,
  RTangentCircle,
  RTangentLine,
  RIdentical,
  RNudged,
  RRelations
};
const char* const kRelationNames[] = {"random",       "same circle", "concentric", "tangent circle",
                                      "tangent line", "identical",   "nudged"};

// The second operand; a is the first and ca its circle.
PEGeom* MakeSecond(Gen& g, Relation rel, const PEGeom* a, const Circ& ca) {
  const GmPoint c = ca.c;
  const int r = int(ca.r);
  switch (rel) {
    case RRandom: {
      // Last argument first, as above.
      const int dy = g.Int(-r, r);
      GmPoint cb(c.x + g.Int(-r, r), c.y + dy);
      const Circ cc = g.Circle(cb, ca.r / 3 + 5, 2 * ca.r);
      return MakeOperand(g, Kind(g.Int(0, KKinds - 1)), cc);
    }
    case RSameCircle: {
      Kind k = Kind(g.Int(0, 3));
      return MakeOperand(g, k, ca);
    }
    case RConcentric: {
      Circ cb = g.Chance(0.5) ? Inner(g, ca) : g.Circle(c, ca.r * 6 / 5, ca.r * 2);
      Kind kinds[] = {KHull, KCircle, KTwoArcs, KAnnulus};
      return MakeOperand(g, kinds[g.Int(0, 3)], cb);
    }
    case RTangentCircle: {
      // Touching at an axis point of both circles, from outside or inside.
      bool inside = g.Chance(0.5);
      Circ cb = inside ? Inner(g, ca) : g.Circle(c, ca.r / 3 + 5, ca.r * 2);
      long d = inside ? ca.r - cb.r : ca.r + cb.r;
      int axis = g.Int(0, 3);
      cb.c = GmPoint(c.x + int32_t(axis == 0   ? d
                                   : axis == 1 ? -d
                                               : 0),
                     c.y + int32_t(axis == 2   ? d
                                   : axis == 3 ? -d
                                               : 0));
      Kind kinds[] = {KCircle, KTwoArcs, KHull};
      return MakeOperand(g, kinds[g.Int(0, 2)], cb);
    }
    case RTangentLine: {
      // A rectangle with one side on a tangent of the circle, outside it or
      // holding it.
      int far = g.Int(r / 2, 3 * r);
      switch (g.Int(0, 3)) {
        case 0:
          return PolyOf(Gen::Rect(c.x + r, c.y - far, c.x + r + far, c.y + far));
        case 1:
          return PolyOf(Gen::Rect(c.x - far, c.y + r, c.x + far, c.y + r + far));
        case 2:
          return PolyOf(Gen::Rect(c.x - r, c.y - far, c.x + far, c.y + far));
        default:
          return PolyOf(Gen::Rect(c.x - far, c.y - far, c.x + far, c.y + r));
      }
    }
    case RIdentical:
      return a->Copy();
    case RNudged: {
      PEGeom* b = a->Copy();
      int s = g.Chance(0.5) ? 20 : r / 4;
      const int dy = g.Int(-s, s);  // before x, as above
      b->Move(GmPoint(g.Int(-s, s), dy));
      return b;
    }
    default:
      return nullptr;
  }
}

const char* const kOpNames[] = {"union", "subtract", "overlap", "xor"};

std::string Describe(const PEGeom* g) {
  std::ostringstream os;
  g->Dump(os, 1);
  return os.str();
}

std::string DescribeList(const PEList& l) {
  std::ostringstream os;
  for (const PEGeom* g = l.GetFirst(); g; g = g->GetNext()) g->Dump(os, 1);
  return os.str();
}

// Runs the four operations on a and b through the engine and the oracle and
// compares net areas and the area of the symmetric difference.
void CheckPair(const PEGeom* a, const PEGeom* b, const std::string& what) {
  Shape sa, sb;
  std::string why;
  ASSERT_TRUE(ShapeOf(a, sa, why)) << what << ": " << why;
  ASSERT_TRUE(ShapeOf(b, sb, why)) << what << ": " << why;
  const oracle::ArcRegion ra = oracle::ArcRegion::Of(sa.loops), rb = oracle::ArcRegion::Of(sb.loops);
  // The operands are exact: the oracle must see them with the areas the
  // engine's own pieces give.
  ASSERT_NEAR(ra.Area(), sa.area, 1e-6 * std::abs(sa.area) + 1) << what << "\n" << Describe(a);
  ASSERT_NEAR(rb.Area(), sb.area, 1e-6 * std::abs(sb.area) + 1) << what << "\n" << Describe(b);
  const double tol = kAreaPerLength * (sa.length + sb.length) + 1.0;
  const bool failedBefore = ::testing::Test::HasFailure();
  for (PolyGraf_Op op : {PolyGraf_Union, PolyGraf_Subtract, PolyGraf_Overlap, PolyGraf_Xor}) {
    oracle::ArcRegion expect = ra;
    expect.Apply(rb, OracleOpOf(op));
    PEList out;
    PolyGraf graf(nullptr);
    graf.Combine(a, b, op, out);
    ASSERT_EQ(graf.GetStatus(), PolyGraf::StatusOk) << what << " " << kOpNames[op];
    Shape got;
    ASSERT_TRUE(ShapeOf(out, got, why)) << what << " " << kOpNames[op] << ": " << why;
    const double want = expect.Area();
    double xorArea = 0;
    try {
      oracle::ArcRegion diff = oracle::ArcRegion::Of(got.loops);
      diff.Apply(expect, oracle::Xor);
      xorArea = diff.Area();
    } catch (const oracle::Failure& e) {
      ADD_FAILURE() << what << " " << kOpNames[op] << ": the result is no valid region: " << e.what()
                    << "\nA:" << Describe(a) << "\nB:" << Describe(b) << "\nresult:" << DescribeList(out);
      return;
    }
    EXPECT_NEAR(got.area, want, tol) << what << " " << kOpNames[op] << "\nA:" << Describe(a) << "\nB:" << Describe(b)
                                     << "\nresult:" << DescribeList(out);
    EXPECT_LT(xorArea, tol) << what << " " << kOpNames[op] << " expected area " << want << " got " << got.area
                            << "\nA:" << Describe(a) << "\nB:" << Describe(b);
    if (!failedBefore && ::testing::Test::HasFailure()) return;
  }
}

TEST(EngineArcOracle, RandomArcPolygonsAgreeWithExactCircleSegmentBooleans) {
  KORVEL_NEED_ORACLE(Cgal, "libcgal-dev");
  EngineScope scope;
  oracle::QuietArcOracle quiet;
  RunSeeds<Gen>(20261214, 70, [](Gen& g, int trial) {
    const Relation rel = Relation(trial % RRelations);
    // Tangencies are built at the axis points of a whole circle.
    const bool round = rel == RTangentCircle || rel == RTangentLine;
    const Kind ka = round ? (trial % 2 ? KCircle : KTwoArcs) : Kind(g.Int(0, KKinds - 1));
    const int cy = g.Int(-400000, 400000);  // before x, as in the operands' generators
    const GmPoint c(g.Int(-400000, 400000), cy);
    const Circ ca = g.Circle(c, 2000, trial % 4 == 0 ? 200000 : 30000);
    PEGeom* a = MakeOperand(g, ka, ca);
    PEGeom* b = MakeSecond(g, rel, a, ca);
    CheckPair(a, b, "trial " + std::to_string(trial) + " (" + kKindNames[ka] + ", " + kRelationNames[rel] + ")");
    delete a;
    delete b;
  });
}

// Operands of the named cases, about the origin. 5525 has lattice points
// such as (3315, 4420) and (4420, 3315) on its circle.
constexpr int kR = 5525;
PEGeom* Circle(GmPoint c, int r) { return new PECircle(c, r, zem_CKW); }
PEGeom* TwoArcCircle(GmPoint c, int r) {
  GmPoint w(c.x - r, c.y), e(c.x + r, c.y);
  return PolyOf({Arc(c, r, w, e, false), Arc(c, r, e, w, false)});
}
PEGeom* Box(int l, int b, int r, int t) { return PolyOf(Gen::Rect(l, b, r, t)); }
PEGeom* SectorOf(GmPoint a, GmPoint b) {
  return PolyOf({Seg({0, 0}, a), Arc({0, 0}, kR, a, b, false), Seg(b, {0, 0})});
}
PEGeom* BoxWithRoundHole(int half, int r) {
  auto* p = static_cast<PEPoly*>(Box(-half, -half, half, half));
  p->AddVoid(new PECircle({0, 0}, r, zem_CCW));
  return p;
}

// A circle of two arcs with a hull inside touching it at its lowest point:
// subtracting the hull leaves one loop through that point twice.
PEGeom* CircleOfTwoArcsAround() {
  return PolyOf({Arc({0, 0}, 12675, {11700, -4875}, {-11700, 4875}, false),
                 Arc({0, 0}, 12675, {-11700, 4875}, {11700, -4875}, false)});
}
PEGeom* HullTouchingInside() {
  const GmPoint c(0, -9100);
  const int r = 3575;
  auto at = [&](int x, int y) { return GmPoint(c.x + x, c.y + y); };
  return PolyOf({Arc(c, r, at(-3432, 1001), at(3432, -1001), false), Arc(c, r, at(3432, -1001), at(2244, -2783), false),
                 Seg(at(2244, -2783), at(1375, -3300)), Arc(c, r, at(1375, -3300), at(-3300, -1375), false),
                 Arc(c, r, at(-3300, -1375), at(-3432, -1001), false),
                 Arc(c, r, at(-3432, -1001), at(-3432, 1001), false)});
}

// A polygon with a round hole whose lower edge passes within the snap
// distance below a circle: a result loop arrives at its lowest point along
// an arc, whose chord points away from the arc's tangent there.
PEGeom* PolygonGrazingCircle() {
  const std::vector<GmPoint> pts = {{101, 1127},   {1033, 1473},  {2192, 994},   {2851, 437},    {3011, -960},
                                    {2555, -2050}, {1148, -2943}, {-277, -2567}, {-1251, -1317}, {-808, -674}};
  Loop l;
  for (size_t i = 0; i < pts.size(); ++i) l.push_back(Seg(pts[i], pts[(i + 1) % pts.size()]));
  PEPoly* p = PolyOf(l);
  p->AddVoid(new PECircle({1113, -696}, 575, zem_CCW));
  return p;
}
PEGeom* CircleOfTwoArcsAt(GmPoint c, int r, GmPoint from) {
  GmPoint to(2 * c.x - from.x, 2 * c.y - from.y);
  return PolyOf({Arc(c, r, from, to, false), Arc(c, r, to, from, false)});
}

PEGeom* RingOfTwoArcs(GmPoint c, int r, int hole) {
  auto* p = static_cast<PEPoly*>(TwoArcCircle(c, r));
  p->AddVoid(new PECircle(c, hole, zem_CCW));
  return p;
}

struct NamedCase {
  const char* name;
  PEGeom* a;
  PEGeom* b;
};

// The operands are made when the engine runs.
std::vector<NamedCase> NamedCases() {
  Gen g(0);
  return {
      {"concentric circles", Circle({0, 0}, kR), Circle({0, 0}, 3315)},
      {"identical circles, one of two arcs", Circle({0, 0}, kR), TwoArcCircle({0, 0}, kR)},
      {"circle touching a box side from outside", Circle({0, 0}, kR), Box(kR, -3000, kR + 4000, 3000)},
      {"circle inscribed in a box", Circle({0, 0}, kR), Box(-kR, -kR, kR, kR)},
      {"circles touching outside", Circle({0, 0}, kR), TwoArcCircle({kR + 1105, 0}, 1105)},
      {"circles touching inside", TwoArcCircle({0, 0}, kR), Circle({0, kR - 1105}, 1105)},
      {"sectors sharing an arc", SectorOf({3315, 4420}, {kR, 0}), SectorOf({0, kR}, {4420, 3315})},
      {"half discs sharing a quarter arc", PolyOf({Arc({0, 0}, kR, {-kR, 0}, {kR, 0}, false), Seg({kR, 0}, {-kR, 0})}),
       PolyOf({Arc({0, 0}, kR, {0, kR}, {0, -kR}, false), Seg({0, -kR}, {0, kR})})},
      {"round hole filled by its circle", BoxWithRoundHole(8000, 3315), Circle({0, 0}, 3315)},
      {"round hole and a circle through it", BoxWithRoundHole(8000, 3315), Circle({3315, 0}, 1105)},
      {"rounded and notched corners on one circle", PolyOf(g.CornerRect({0, 0}, 8000, 6000, 1000, false)),
       PolyOf(g.CornerRect({0, 0}, 8000, 6000, 1000, true))},
      // Their bottoms snap together: arcs of one radius leave one node the
      // same way and must keep their order.
      {"circles of two arcs six units apart", TwoArcCircle({0, 0}, 2200), TwoArcCircle({6, 0}, 2200)},
      {"rings four units apart", RingOfTwoArcs({0, 0}, 2190, 650), RingOfTwoArcs({0, -4}, 2190, 650)},
      // The holes cross four and a half units from their sides' ends: the
      // crossing snaps to an end of one arc and lies beyond the other's.
      {"rings nine units apart", RingOfTwoArcs({0, 0}, 6375, 3230), RingOfTwoArcs({0, 9}, 6375, 3230)},
      {"subtract a circle touching inside", CircleOfTwoArcsAround(), HullTouchingInside()},
      {"edge grazing a circle", PolygonGrazingCircle(), CircleOfTwoArcsAt({0, 0}, 2635, {2325, -1240})},
      // Trial 4 of the random test's own seed. A corner of the xor runs from
      // the tangent point up the box side, along the top and back down the
      // circle by an arc whose other end was rounded: the oracle's arc
      // through that end crosses the side just above the tangent point, so
      // the loop is not simple and must go in as its fan.
      {"circle of two arcs touching a box side, rounded crossings",
       CircleOfTwoArcsAt({224824, 158318}, 2750, {222184, 157548}), Box(222074, 155679, 227463, 160957)},
  };
}

TEST(EngineArcOracle, DegenerateArcCasesAgreeWithExactCircleSegmentBooleans) {
  KORVEL_NEED_ORACLE(Cgal, "libcgal-dev");
  EngineScope scope;
  oracle::QuietArcOracle quiet;
  for (const NamedCase& nc : NamedCases()) {
    CheckPair(nc.a, nc.b, nc.name);
    CheckPair(nc.b, nc.a, std::string(nc.name) + ", swapped");
    delete nc.a;
    delete nc.b;
  }
}

struct Disc {
  int x, y, r;
};

// Unites the circles in one merge and compares the result with the exact
// union by net area and by the area of the symmetric difference.
void ExpectUnionOfCirclesExact(const std::vector<Disc>& discs, const std::string& what) {
  auto* in = new PEList();
  oracle::ArcRegion expect;
  double length = 0;
  for (size_t k = 0; k < discs.size(); ++k) {
    PECircle c(GmPoint(discs[k].x, discs[k].y), discs[k].r, zem_CKW);
    Shape sc;
    std::string why;
    ASSERT_TRUE(ShapeOf(&c, sc, why)) << why;
    const oracle::ArcRegion rc = oracle::ArcRegion::Of(sc.loops);
    if (k == 0) expect = rc;
    else expect.Apply(rc, oracle::Union);
    length += sc.length;
    in->Add(c.Copy());
  }
  PEList out;
  PolyGraf graf(nullptr);
  graf.MergeEdgesIntoPoly(in, nullptr, true, out);
  ASSERT_EQ(graf.GetStatus(), PolyGraf::StatusOk) << what;
  Shape got;
  std::string why;
  ASSERT_TRUE(ShapeOf(out, got, why)) << what << ": " << why;
  const double tol = kAreaPerLength * length + 1.0;
  EXPECT_NEAR(got.area, expect.Area(), tol) << what;
  oracle::ArcRegion diff = oracle::ArcRegion::Of(got.loops);
  diff.Apply(expect, oracle::Xor);
  EXPECT_LT(diff.Area(), tol) << what;
}

// Many circles of a hexagonal packing, each a few units off tangent to its
// neighbours, united in one merge: on the classification sweep line arc
// pieces of neighbouring circles stay side by side for long runs of
// scanlines, nearly touching where the circles almost meet, so the order
// kept between them is tested on every kind of neighbour pair. Where two
// circles overlap by a unit or two, the ends of their arc pieces at the
// circles' extremes are within the end snap of each other while the arcs
// cross a thousand units away: the crossings must be made, not lost to a
// merge of the ends (that left the gap between the circles filled). The
// first case is the smallest such set found: two circles overlapping by two
// units and a third whose scanlines fall between the ends and the crossings.
// In the second, the extremes of neighbouring circles merge into one node:
// the arcs leaving it only touch in x there but still cross some 700 units
// above it. The seeds after 8 are packings where that happens; in seed 36
// two result loops touch at a point. One test per seed, as each takes
// seconds: the test program's shards share them.
TEST(EngineArcOracle, UnionOfNearlyTangentCirclesAgreesWithTheExactUnion) {
  KORVEL_NEED_ORACLE(Cgal, "libcgal-dev");
  EngineScope scope;
  oracle::QuietArcOracle quiet;
  ExpectUnionOfCirclesExact({{0, 0, 499998}, {999997, -2, 500001}, {2000006, 2, 500000}}, "two overlapping, one apart");
  ExpectUnionOfCirclesExact({{1000003, 1, 500000}, {2000002, -1, 500000}, {3000000, -3, 499999}},
                            "three in a row, ends merged");
}

class EngineArcTangentPacking : public ::testing::TestWithParam<unsigned> {};

TEST_P(EngineArcTangentPacking, UnionOfNearlyTangentCirclesAgreesWithTheExactUnion) {
  KORVEL_NEED_ORACLE(Cgal, "libcgal-dev");
  EngineScope scope;
  oracle::QuietArcOracle quiet;
  const unsigned seed = GetParam();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> off(-3, 3), skip(0, 3);
  constexpr int kR = 500000, kN = 5;
  std::vector<Disc> discs;
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j) {
      if (skip(rng) == 0) continue;
      const int x = i * (2 * kR + off(rng)) + (j % 2) * kR, y = j * 866025 + off(rng), r = kR + off(rng);
      discs.push_back({x, y, r});
    }
  ExpectUnionOfCirclesExact(discs, "seed " + std::to_string(seed));
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineArcTangentPacking,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 16u, 29u, 31u, 36u, 37u, 52u, 58u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "seed_" + std::to_string(info.param);
                         });

}  // namespace

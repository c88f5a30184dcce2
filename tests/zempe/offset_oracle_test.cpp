// Offsets and milling offsets with round corners against independent
// oracles: open polylines offset and milled to either side against GEOS's
// one-sided buffer; closed outlines offset, milled, and polygons offset
// against Clipper's round-joined offset of the polygon; polygons with a void
// also with square corners against Clipper's unlimited mitre.
//
// Line offsets and milling offsets get clean inputs: polylines do not cross
// themselves, pieces that are not neighbours stay more than three offset
// distances apart, and every inside turn leaves its two offset pieces room
// to cross (the offset distance is drawn below a limit computed from the
// shape). On such shapes the exact offset curve is unique and both oracles
// draw it. Polygon offsets merge everything and take any distance.
//
// Measures, all in database units:
// - true arcs: every arc piece of an offset has radius |d| about a vertex of
//   the source;
// - every vertex of the result, and the middle of every chord after
//   flattening to a chord error of kChord, lies at |d| from the source
//   within kDistTol (rounding of piece ends and crossings to whole units,
//   plus the chord error);
// - the area of the symmetric difference of the enclosed regions is below
//   kOffsetAreaPerLength times the oracle region's boundary length: both sides
//   flatten arcs to within 0.25 and round their points to whole units (up to
//   0.71 off), and a corner that moves by a unit turns both long edges
//   through it, so two correct results of a long thin triangle differ by up
//   to about 0.7 per unit of boundary (0.61 seen in 3,000 shapes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine_test_util.h"

using namespace engtest;

namespace {

constexpr double kChord = 0.25;
constexpr double kDistTol = 2.0;
constexpr double kOffsetAreaPerLength = 1.0;

// Every arc piece of the line is a true arc of radius |d| about one of the
// source's vertices.
std::string CheckArcs(const PELine& line, double d, const Pts& source) {
  PELineSegScan scan(&line);
  while (PESeg* s = ++scan) {
    if (s->GetGeomType() != PE_ARC) continue;
    const PEArc* a = static_cast<const PEArc*>(s);
    bool atVertex = std::find(source.begin(), source.end(), a->GetCenter()) != source.end();
    if (a->GetRadius() != long(std::fabs(d)) || !atVertex) {
      std::ostringstream os;
      os << "arc about (" << a->GetCenter().x << ", " << a->GetCenter().y << ") radius " << a->GetRadius();
      return os.str();
    }
  }
  return {};
}

// ---- plain geometry of the generators and the distance checks -----------

struct V2 {
  double x, y;
};
V2 D(const GmPoint& p) { return {double(p.x), double(p.y)}; }
V2 Sub(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
double Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
double Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
double Norm(V2 a) { return std::hypot(a.x, a.y); }

double PtSegDist(V2 p, V2 a, V2 b) {
  V2 ab = Sub(b, a), ap = Sub(p, a);
  double l2 = Dot(ab, ab);
  double t = l2 > 0 ? std::clamp(Dot(ap, ab) / l2, 0.0, 1.0) : 0.0;
  return Norm(Sub(p, {a.x + t * ab.x, a.y + t * ab.y}));
}

bool SegsCross(V2 a, V2 b, V2 c, V2 d) {
  double d1 = Cross(Sub(b, a), Sub(c, a)), d2 = Cross(Sub(b, a), Sub(d, a));
  double d3 = Cross(Sub(d, c), Sub(a, c)), d4 = Cross(Sub(d, c), Sub(b, c));
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

double SegSegDist(V2 a, V2 b, V2 c, V2 d) {
  if (SegsCross(a, b, c, d)) return 0;
  return std::min({PtSegDist(a, c, d), PtSegDist(b, c, d), PtSegDist(c, a, b), PtSegDist(d, a, b)});
}

// Which turns are inside turns for the offset: +1 the left side, -1 the
// right side, 0 both (an open line offset to both sides).
// tan of half the turn at b when it is an inside turn, else 0; inside turns
// sharper than 150 degrees are refused (infinity).
// The turn at b from the direction a->b to b->c, 0 to 180 degrees.
double TurnDeg(const GmPoint& a, const GmPoint& b, const GmPoint& c) {
  V2 u = Sub(D(b), D(a)), w = Sub(D(c), D(b));
  return std::atan2(std::fabs(Cross(u, w)), Dot(u, w)) * 180 / M_PI;
}

// Outside turns up to 22.5 degrees are mitred, not rounded; the random
// shapes turn more than this at every vertex, so that all their outside
// corners are round as the oracles draw them.
constexpr double kMinTurn = 25.0;

double InsideHalfTurnTan(const GmPoint& a, const GmPoint& b, const GmPoint& c, int side) {
  V2 u = Sub(D(b), D(a)), w = Sub(D(c), D(b));
  double cr = Cross(u, w);
  bool inside = side == 0 || (side > 0 ? cr > 0 : cr < 0);
  if (!inside) return 0;
  double turn = std::atan2(std::fabs(cr), Dot(u, w));
  if (turn > 150.0 * M_PI / 180.0) return std::numeric_limits<double>::infinity();
  return std::tan(turn / 2);
}

// The largest offset distance for which the shape stays clean (see the top
// of the file): each piece is at least 1.5 times as long as the cut-backs of
// its inside turns need, and pieces that are not neighbours are more than
// three distances apart. For a closed outline the first piece is also
// split in its middle (where a milling offset starts), so each half must hold
// the cut-back of its own end.
double CleanLimit(const Pts& p, bool closed, int side) {
  const int n = int(p.size());
  const int segs = closed ? n : n - 1;
  auto at = [&](int i) { return p[((i % n) + n) % n]; };
  double lim = 5000;
  for (int i = 0; i < segs; ++i) {
    double len = Norm(Sub(D(at(i + 1)), D(at(i))));
    double ts = (closed || i > 0) ? InsideHalfTurnTan(at(i - 1), at(i), at(i + 1), side) : 0;
    double te = (closed || i + 2 < n) ? InsideHalfTurnTan(at(i), at(i + 1), at(i + 2), side) : 0;
    if (ts + te > 0) lim = std::min(lim, len / (1.5 * (ts + te)));
    if (closed && i == 0 && std::max(ts, te) > 0) lim = std::min(lim, len / 2 / (1.5 * std::max(ts, te)));
  }
  for (int i = 0; i < segs; ++i)
    for (int j = i + 2; j < segs; ++j) {
      if (closed && i == 0 && j == segs - 1) continue;
      lim = std::min(lim, SegSegDist(D(at(i)), D(at(i + 1)), D(at(j)), D(at(j + 1))) / 3);
    }
  return lim;
}

// Random polyline of n vertices within +-50,000 that does not cross itself.
Pts RandomPolyline(std::mt19937& rng, int n) {
  std::uniform_int_distribution<int> c(-50000, 50000);
  for (;;) {
    Pts p;
    for (int i = 0; i < n; ++i) {
      // y before x: one draw per call's arguments, whose order of evaluation
      // differs between compilers.
      const int y = c(rng);
      p.push_back(GmPoint(c(rng), y));
    }
    bool ok = true;
    for (int i = 1; i + 1 < n && ok; ++i) ok = TurnDeg(p[i - 1], p[i], p[i + 1]) >= kMinTurn;
    for (int i = 0; i + 1 < n && ok; ++i)
      for (int j = i + 2; j + 1 < n && ok; ++j)
        if (SegSegDist(D(p[i]), D(p[i + 1]), D(p[j]), D(p[j + 1])) == 0) ok = false;
    if (ok) return p;
  }
}

// A clockwise polygon: vertices at sorted random angles about a random
// centre, on an ellipse (convex) or at random radii (star-shaped). The first
// edge gets even coordinate differences, so that its middle is a whole point.
Pts RandomOutline(std::mt19937& rng, int n, bool convex) {
  std::uniform_real_distribution<double> u(0, 1);
  for (;;) {
    double cx = -20000 + 40000 * u(rng), cy = -20000 + 40000 * u(rng);
    double rx = 5000 + 25000 * u(rng), ry = 5000 + 25000 * u(rng), rot = 2 * M_PI * u(rng);
    std::vector<double> ang;
    for (int i = 0; i < n; ++i) ang.push_back(2 * M_PI * u(rng));
    std::sort(ang.begin(), ang.end(), std::greater<double>());  // clockwise
    Pts p;
    for (double a : ang) {
      double r = convex ? 1.0 : 0.35 + 0.65 * u(rng);
      double x = r * rx * std::cos(a), y = r * ry * std::sin(a);
      p.push_back(GmPoint(int(std::lround(cx + x * std::cos(rot) - y * std::sin(rot))),
                          int(std::lround(cy + x * std::sin(rot) + y * std::cos(rot)))));
    }
    p[1].x += (p[1].x - p[0].x) & 1;
    p[1].y += (p[1].y - p[0].y) & 1;
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
      const GmPoint &a = p[i], &b = p[(i + 1) % n], &c = p[(i + 2) % n];
      double cr = Cross(Sub(D(b), D(a)), Sub(D(c), D(b)));
      if (TurnDeg(a, b, c) < kMinTurn || (convex && cr >= 0)) ok = false;
    }
    // A gap of more than half a turn between two angles lets the edge across
    // it cross others, or leaves the centre outside and the turn reversed.
    double area2 = 0;
    for (int i = 0; i < n; ++i) area2 += Cross(D(p[i]), D(p[(i + 1) % n]));
    if (area2 >= 0) ok = false;
    for (int i = 0; i < n && ok; ++i)
      for (int j = i + 2; j < n && ok; ++j)
        if ((i > 0 || j < n - 1) && SegSegDist(D(p[i]), D(p[i + 1]), D(p[j]), D(p[(j + 1) % n])) == 0) ok = false;
    if (ok) return p;
  }
}

double Perimeter(const oracle::Paths& ps) {
  double l = 0;
  for (const auto& p : ps)
    for (size_t i = 0; i < p.size(); ++i) {
      const auto &a = p[i], &b = p[(i + 1) % p.size()];
      l += std::hypot(double(b.X - a.X), double(b.Y - a.Y));
    }
  return l;
}

// Distance of a point to a closed outline.
double OutlineDist(V2 q, const Pts& outline) {
  double m = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < outline.size(); ++i)
    m = std::min(m, PtSegDist(q, D(outline[i]), D(outline[(i + 1) % outline.size()])));
  return m;
}

// The vertices of a line after flattening its arcs, repeated points dropped.
Pts Flattened(const PEGeom* g) {
  Pts out;
  PEGeom* s = g->Sectorize(kChord);
  if (!s) return out;
  const PELine* l = static_cast<const PELine*>(s);
  for (PEVertex* v = l->GetFirstVtx(); v; v = static_cast<PEVertex*>(v->GetNext()))
    if (out.empty() || out.back() != v->GetLoc()) out.push_back(v->GetLoc());
  delete s;
  return out;
}

// Vertices and chord middles of a flattened path, with the distance each
// should have from the source; returns a message for the first that is off.
std::string CheckDistances(const Pts& path, double d, const std::function<double(V2)>& dist) {
  for (size_t i = 0; i < path.size(); ++i) {
    V2 a = D(path[i]);
    std::vector<V2> probes = {a};
    if (i + 1 < path.size()) {
      V2 b = D(path[i + 1]);
      probes.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    }
    for (V2 q : probes) {
      double e = dist(q);
      if (std::fabs(e - std::fabs(d)) > kDistTol) {
        std::ostringstream os;
        os << "point (" << q.x << ", " << q.y << ") at " << e << " from the source, not " << std::fabs(d);
        return os.str();
      }
    }
  }
  return {};
}

std::string Describe(const Pts& p, double d) {
  std::ostringstream os;
  os << "d " << d << " pts";
  for (const GmPoint& q : p) os << " (" << q.x << ", " << q.y << ")";
  return os.str();
}

// The random shapes keep out of the mitre range; here it is checked on its
// own: an outside turn of up to 22.5 degrees ends in the mitre point at
// d / cos(turn / 2) from the joint, a sharper one in an arc of radius d.
TEST(OffsetOracle, SmallOutsideTurnsAreMitredNotRounded) {
  EngineScope scope;
  const double d = 100;
  for (double turn : {10.0, 20.0, 22.0, 23.0, 25.0, 60.0}) {
    const double a = -turn * M_PI / 180;  // a right turn: the left side is outside
    Pts pts = {{0, 0}, {1000, 0}, {int(std::lround(1000 + 1000 * std::cos(a))), int(std::lround(1000 * std::sin(a)))}};
    PELine line(pts.data(), 3);
    PEList out;
    ASSERT_EQ(line.Offset(d, PEGeom::CornerRound, out), 1) << turn;
    const PELine* o = static_cast<const PELine*>(out.GetFirst());
    int arcs = 0;
    PELineSegScan scan(o);
    while (PESeg* s = ++scan) arcs += s->GetGeomType() == PE_ARC;
    if (turn <= 22.5) {
      EXPECT_EQ(arcs, 0) << turn;
      // The mitre point: on the first offset line, at the crossing with the
      // second. Offset points are whole units, so at a small turn the
      // crossing of the lines through them may slide along them by up to
      // 0.71 / sin(turn) units; rounding may also leave a vertex where the
      // mitre meets a straight piece.
      const GmDPoint expect(1000 + d * std::tan(-a / 2), d);
      const double slide = 1 + 0.71 / std::sin(-a);
      bool found = false;
      std::string vs;
      for (PEVertex* v = o->GetFirstVtx(); v; v = static_cast<PEVertex*>(v->GetNext())) {
        GmPoint q = v->GetLoc();
        found = found || (std::fabs(q.y - d) <= 1 && std::fabs(q.x - expect.x) <= slide);
        vs += " (" + std::to_string(q.x) + ", " + std::to_string(q.y) + ")";
      }
      EXPECT_TRUE(found) << turn << ": no vertex at the mitre point (" << expect.x << ", " << expect.y << "):" << vs;
    } else {
      EXPECT_EQ(arcs, 1) << turn;
      EXPECT_TRUE(CheckArcs(*o, d, pts).empty()) << turn;
    }
  }
}

// Trimming two milled pieces at their crossing cuts each at a point it
// rounds for itself; both must end at the one crossing, or the path steps a
// unit back across itself there.
TEST(OffsetOracle, MilledPiecesMeetAtOnePointWhereTrimmed) {
  EngineScope scope;
  Pts pts = {{26816, -33026}, {-37099, -44051}, {7798, 1309}};
  PELine line(pts.data(), 3);
  PEList out;
  ASSERT_EQ(line.MillOffset(-2018, PEGeom::CornerRound, out), 1);
  const PELine* m = static_cast<const PELine*>(out.GetFirst());
  ASSERT_EQ(m->GetVtxCount(), 3);
  GmPoint corner = static_cast<PEVertex*>(m->GetFirstVtx()->GetNext())->GetLoc();
  EXPECT_TRUE(corner.SameAs(GmPoint(-31231, -40991), 1)) << corner.x << ", " << corner.y;
}

oracle::Path ToPath(const Pts& p) {
  oracle::Path r;
  for (const GmPoint& q : p) r.push_back({q.x, q.y});
  if (r.size() > 1 && r.front() == r.back()) r.pop_back();
  return r;
}

// Clipper's offset of a polygon (outline and voids in any orientation) with
// round joins, arcs flattened to within kChord; or with mitred joins drawn
// without a limit, as square corners are.
oracle::Paths OracleOffset(const std::vector<Pts>& loops, double d, oracle::Join join = oracle::JoinRound) {
  oracle::Paths paths;
  for (const Pts& l : loops) paths.push_back(ToPath(l));
  return oracle::Offset(paths, d, join, oracle::EndClosedPolygon, 1e4, kChord);
}

struct ClosedCase {
  Pts outline;  // clockwise, not repeated at the end
  double d;
};

// Random clean outlines and distances: convex or star-shaped, offset to the
// given side (+1 outward, -1 inward) by up to 90 % of the clean limit.
std::vector<ClosedCase> ClosedCases(unsigned seed, int count, bool convex, int side) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0.1, 0.9);
  std::vector<ClosedCase> cases;
  while (int(cases.size()) < count) {
    int n = convex ? 3 + int(cases.size()) % 8 : 5 + int(cases.size()) % 8;
    Pts p = RandomOutline(rng, n, convex);
    double lim = CleanLimit(p, true, side);
    if (lim < 100) continue;
    cases.push_back({p, side * std::round(std::max(50.0, u(rng) * lim))});
  }
  return cases;
}

// One closed result path against the oracle's offset of the outline.
void ExpectMatchesOracle(const Pts& path, const ClosedCase& c, const std::string& what) {
  const std::string info = what + ": " + Describe(c.outline, c.d);
  std::string err = CheckDistances(path, c.d, [&](V2 q) { return OutlineDist(q, c.outline); });
  EXPECT_TRUE(err.empty()) << err << "\n" << info;
  oracle::Paths got{ToPath(path)};
  oracle::Paths expect = OracleOffset({c.outline}, c.d);
  double tol = kOffsetAreaPerLength * Perimeter(expect);
  EXPECT_LT(XorArea(got, expect), tol) << info;
}

// A closed line for the outline; with a start in the middle of the first
// edge (a milling offset gets no corner where a closed line starts).
std::unique_ptr<PELine> ClosedLine(const Pts& outline, bool startMidEdge) {
  Pts l;
  if (startMidEdge) {
    GmPoint m((outline[0].x + outline[1].x) / 2, (outline[0].y + outline[1].y) / 2);
    l.push_back(m);
    l.insert(l.end(), outline.begin() + 1, outline.end());
    l.push_back(outline[0]);
    l.push_back(m);
  } else {
    l = outline;
    l.push_back(outline[0]);
  }
  return std::make_unique<PELine>(l.data(), int(l.size()));
}

void CheckMillOffset(const ClosedCase& c, const std::string& what) {
  std::unique_ptr<PELine> line = ClosedLine(c.outline, true);
  PEList out;
  EXPECT_EQ(line->MillOffset(c.d, PEGeom::CornerRound, out), 1);
  ASSERT_EQ(out.Count(), 1u) << what;
  const PELine* m = static_cast<const PELine*>(out.GetFirst());
  std::string err = CheckArcs(*m, c.d, c.outline);
  EXPECT_TRUE(err.empty()) << err << "\n" << what << ": " << Describe(c.outline, c.d);
  Pts path = Flattened(m);
  ASSERT_GT(path.size(), 2u) << what;
  EXPECT_TRUE(path.front().SameAs(path.back(), 2)) << "the milling path does not close\n" << Describe(c.outline, c.d);
  ExpectMatchesOracle(path, c, what);
}

void CheckClosedLineOffset(const ClosedCase& c, const std::string& what) {
  std::unique_ptr<PELine> line = ClosedLine(c.outline, false);
  PEList out;
  EXPECT_EQ(line->Offset(c.d, PEGeom::CornerRound, out), 1) << what << ": " << Describe(c.outline, c.d);
  if (out.Count() == 1) {
    const PELine* o = static_cast<const PELine*>(out.GetFirst());
    EXPECT_TRUE(o->IsClosed()) << what;
    std::string err = CheckArcs(*o, c.d, c.outline);
    EXPECT_TRUE(err.empty()) << err << "\n" << what << ": " << Describe(c.outline, c.d);
    ExpectMatchesOracle(Flattened(o), c, what);
  }
}

void CheckPolyOffset(const ClosedCase& c, const std::string& what) {
  PEPoly* poly = MakePoly(c.outline);
  PEList out;
  EXPECT_EQ(poly->Offset(c.d, PEGeom::CornerRound, out), 1) << what << ": " << Describe(c.outline, c.d);
  if (out.Count() == 1) {
    EXPECT_EQ(out.GetFirst()->GetGeomType(), PE_POLY) << what;
    oracle::Paths got = ToPaths(out, kChord);
    oracle::Paths expect = OracleOffset({c.outline}, c.d);
    EXPECT_LT(XorArea(got, expect), kOffsetAreaPerLength * Perimeter(expect))
        << what << ": " << Describe(c.outline, c.d);
  }
  delete poly;
}

struct ClosedFamily {
  const char* name;
  bool convex;
  int side;
};

const ClosedFamily kFamilies[] = {
    {"convex outward", true, +1},
    {"star outward", false, +1},
    {"convex inward", true, -1},
    {"star inward", false, -1},
};

// A milling offset trims only consecutive pieces, so it agrees with the
// oracle only on clean shapes (see the top of the file): where an offset
// piece vanishes or pieces that are not neighbours meet, it keeps loops that
// the oracle removes. The distances are drawn below the clean limit of the
// side milled, which lets star-shaped outlines be milled inward too.
TEST(OffsetOracle, MillOffsetsOfClosedOutlinesAgreeWithClipper) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  unsigned seed = 601;
  for (const auto& f : kFamilies) {
    std::vector<ClosedCase> cases = ClosedCases(seed++, 30, f.convex, f.side);
    for (size_t i = 0; i < cases.size(); ++i)
      CheckMillOffset(cases[i], std::string(f.name) + " #" + std::to_string(i));
  }
}

// An arc that runs a few units past its lowest point counts as monotone;
// the engine scales small inputs up before its sweep, and the scaled arc
// must be tested again, or it enters the sweep still marked monotone with
// its end heading downward, and the outside corner it forms is lost.
TEST(OffsetOracle, ScaledArcIsTestedForMonotonyAgain) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  PEArc a(GmPoint(-12539, 4361), 333, GmPoint(-12343, 4092), GmPoint(-12543, 4028), zem_CKW);
  EXPECT_TRUE(a.IsMonotone());
  a.Scale(1000.0);
  EXPECT_FALSE(a.IsMonotone());
  PEList pieces;
  EXPECT_EQ(a.MakeMonotoneEdges(pieces), 2);
  const ClosedCase cases[] = {
      {{{-10317, 5982}, {-12539, 4361}, {-19541, 4443}}, 333},
      {{{-27499, 12552}, {-22591, 23790}, {-6836, 25912}, {-9043, 14294}, {814, 4608}, {-10317, 5982},
        {-12539, 4361}, {-19541, 4443}},
       333},
  };
  for (const auto& c : cases) {
    CheckClosedLineOffset(c, "line");
    CheckPolyOffset(c, "polygon");
  }
}

// An arc passing an axis point counts as monotone only when the point lies
// less than 5 units from an end: the sweep straightens an end tangent that
// leans the wrong way only while it leans by less than 5 units, and an
// arc's tangent leans by exactly that distance. At 5 units the arc is
// split, or a closed line's offset, which the engine merges unscaled, loses
// the corner.
TEST(OffsetOracle, ArcPassingAnAxisPointByFiveUnitsIsSplit) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  for (int past : {4, 5}) {
    PEArc a(GmPoint(0, 0), 50, GmPoint(49, -12), GmPoint(-past, -50), zem_CKW);
    EXPECT_EQ(a.IsMonotone(), past < 5) << past;
  }
  const ClosedCase c = {{{36956, 5256}, {36682, 4193}, {5704, 7340}}, 50};
  CheckClosedLineOffset(c, "line");
  CheckPolyOffset(c, "polygon");
}

// The engine merges polygon offsets scaled up and scales the result back;
// an arc piece a few units long (cut where two offset arcs cross near an
// end) then has both ends rounded to one point, and must not come back as a
// full circle.
TEST(OffsetOracle, ShortArcScaledDownStaysShort) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  PELine line;
  line.AddSeg(PESeg(0, 0, 100000, 0));
  line.AddSeg(PEArc(GmPoint(0, 0), 100000, GmPoint(100000, 0), GmPoint(100000, 40), zem_CCW));
  line.Scale(0.01);
  PEGeom* flat = line.Sectorize(kChord);
  ASSERT_NE(flat, nullptr);
  EXPECT_NEAR(flat->GetLength(), 1000, 1);
  delete flat;
  PELineSegScan scan(&line);
  while (PESeg* s = ++scan) EXPECT_FALSE(s->GetGeomType() == PE_ARC && s->IsClosed());
  const Pts outline = {{-1425, 342}, {2806, 582}, {8099, 13464}, {20668, -17964}};
  const Pts hole = {{9648, 2771}, {4301, 374}, {4964, -392}};
  PEPoly* poly = MakePoly(outline, {hole});
  PEList out;
  EXPECT_EQ(poly->Offset(-1145, PEGeom::CornerRound, out), 1);
  oracle::Paths expect = OracleOffset({outline, hole}, -1145);
  EXPECT_LT(XorArea(ToPaths(out, kChord), expect), kOffsetAreaPerLength * Perimeter(expect));
  delete poly;
}

// This pentagon shrunk by 2,317 keeps the lobe between the corner arc about
// (-12829, -16443) and the offset of the edge (-16189, -19799)-(-19182,
// -12099), which passes within 0.1 unit of the arc's lower end. The engine
// scales this input up 100 times before its sweep, which puts the arc's end
// 16 units off its circle; unless the arc is fitted through its ends again,
// the crossing found on the circle falls beyond the arc's end, is dropped,
// and the lobe is counted as outside (about 380,000 square units short).
TEST(OffsetOracle, ShrunkPentagonKeepsTheLobeUnderItsCornerArc) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  const ClosedCase c = {{{-9946, -12433}, {-12829, -16443}, {-13091, -18415}, {-16189, -19799}, {-19182, -12099}},
                        -2317};
  CheckPolyOffset(c, "polygon");
}

TEST(OffsetOracle, OffsetsOfClosedLinesAndPolygonsAgreeWithClipper) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  unsigned seed = 611;
  for (const auto& f : kFamilies) {
    std::vector<ClosedCase> cases = ClosedCases(seed++, 20, f.convex, f.side);
    for (size_t i = 0; i < cases.size(); ++i) {
      CheckClosedLineOffset(cases[i], std::string("line ") + f.name + " #" + std::to_string(i));
      CheckPolyOffset(cases[i], std::string("polygon ") + f.name + " #" + std::to_string(i));
    }
  }
}
// Polygon offsets merge the whole edge soup, so they need no clean shapes:
// star-shaped outlines with a void, offset outward and inward by up to
// 4,000 units, where loops merge, voids close and parts vanish; with round
// corners, and with square ones (the offset lines extended to their
// crossing: the oracle's mitre without a limit).
const std::pair<PEGeom::CornerStyle_T, oracle::Join> kCornerJoins[] = {
    {PEGeom::CornerRound, oracle::JoinRound},
    {PEGeom::CornerSquare, oracle::JoinMiter},
};

TEST(OffsetOracle, PolygonsWithVoidsOffsetLikeClipperAtAnyDistance) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  std::mt19937 rng(621);
  std::uniform_int_distribution<int> dist(50, 4000);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 40; ++i) {
    Pts outline = RandomOutline(rng, 5 + i % 8, false);
    // The void: the outline shrunk about its vertex mean, reversed.
    double mx = 0, my = 0;
    for (const GmPoint& q : outline) mx += q.x, my += q.y;
    mx /= double(outline.size());
    my /= double(outline.size());
    const double k = 0.1 + 0.2 * u(rng);
    Pts hole;
    for (auto it = outline.rbegin(); it != outline.rend(); ++it)
      hole.push_back(GmPoint(int(std::lround(mx + k * (it->x - mx))), int(std::lround(my + k * (it->y - my)))));
    const oracle::Paths inside = oracle::Clip({ToPath(hole)}, {ToPath(outline)}, oracle::Difference);
    if (!inside.empty()) continue;  // the void must lie inside the outline
    const double d = (i % 2 ? -1 : 1) * double(dist(rng));
    const std::string info = "case " + std::to_string(i) + " void " + Describe(hole, 0) + " outline " +
                             Describe(outline, d);
    PEPoly* poly = MakePoly(outline, {hole});
    for (auto [corner, join] : kCornerJoins) {
      PEList out;
      int n = poly->Offset(d, corner, out);
      EXPECT_EQ(n, int(out.Count())) << info;
      oracle::Paths expect = OracleOffset({outline, hole}, d, join);
      oracle::Paths got = ToPaths(out, kChord);
      EXPECT_LT(XorArea(got, expect), kOffsetAreaPerLength * (Perimeter(expect) + Perimeter(got)) + 1)
          << "corner " << corner << " " << info;
    }
    delete poly;
  }
}

using oracle::Geos;

// The point at distance d to the left of a direction at p.
GmPoint LeftOf(const GmPoint& p, V2 dir, double d) {
  double l = Norm(dir);
  return GmPoint(int(std::lround(p.x - d * dir.y / l)), int(std::lround(p.y + d * dir.x / l)));
}

// One offset of an open polyline: it starts and ends at the offsets of the
// polyline's ends, runs at |d| from it with true arcs at the outside turns,
// and together with the polyline encloses the oracle's one-sided buffer.
void CheckOpenOffset(const Geos& geos, const oracle::GeosGeometry* src, const Pts& pts, const PELine& o, double d,
                     PEGeom::CornerStyle_T corner, const std::string& info) {
  const bool round = corner == PEGeom::CornerRound;
  std::string err = CheckArcs(o, d, pts);
  EXPECT_TRUE(err.empty()) << err << "\n" << info;
  Pts path = Flattened(&o);
  ASSERT_GE(path.size(), 2u) << info;
  GmPoint s = LeftOf(pts.front(), Sub(D(pts[1]), D(pts[0])), d);
  GmPoint e = LeftOf(pts.back(), Sub(D(pts.back()), D(pts[pts.size() - 2])), d);
  EXPECT_TRUE(path.front().SameAs(s, 2) && path.back().SameAs(e, 2))
      << "runs (" << path.front().x << ", " << path.front().y << ")-(" << path.back().x << ", " << path.back().y
      << ")\n" << info;
  if (round) {  // mitre points lie farther out
    err = CheckDistances(path, d, [&](V2 q) { return geos.Dist(src, q.x, q.y); });
    EXPECT_TRUE(err.empty()) << err << "\n" << info;
  }
  // The region between the offset and the polyline, closed by the polyline
  // itself.
  Pts region = path;
  region.insert(region.end(), pts.rbegin(), pts.rend());
  Geos::Ptr got = geos.Polygon(region);
  Geos::Ptr expect = geos.OneSidedBuffer(src, d, round, kChord);
  ASSERT_TRUE(got && expect) << info;
  EXPECT_TRUE(geos.Valid(got.get())) << "the offset crosses the polyline\n" << info;
  Geos::Ptr x = geos.SymDifference(got.get(), expect.get());
  ASSERT_TRUE(x) << info;
  double tol = kOffsetAreaPerLength * geos.Length(expect.get());
  EXPECT_LT(geos.Area(x.get()), tol) << "oracle area " << geos.Area(expect.get()) << "\n" << info;
}

// Open polylines offset and milled by +d and -d, with round and with square
// corners; on these clean shapes the milling offset, which only trims
// consecutive pieces, draws the same line.
TEST(OffsetOracle, OffsetsOfOpenPolylinesAgreeWithGeosOneSidedBuffer) {
  KORVEL_NEED_ORACLE(Geos, "libgeos-dev");
  EngineScope scope;
  Geos geos;
  std::mt19937 rng(607);
  std::uniform_real_distribution<double> u(0.1, 0.9);
  int done = 0;
  while (done < 60) {
    Pts pts = RandomPolyline(rng, 2 + done % 7);
    double lim = CleanLimit(pts, false, 0);
    if (lim < 100) continue;
    const double d0 = std::round(std::max(50.0, u(rng) * lim));
    ++done;
    PELine line(pts.data(), int(pts.size()));
    Geos::Ptr src = geos.Line(pts);
    // Square corners reach up to 3.9 distances out at the sharpest turns
    // kept (150 degrees), so they get half the distance to stay clean.
    const std::pair<PEGeom::CornerStyle_T, double> runs[] = {{PEGeom::CornerRound, d0},
                                                             {PEGeom::CornerSquare, std::round(d0 / 2)},
                                                             {PEGeom::CornerRound, -d0},
                                                             {PEGeom::CornerSquare, -std::round(d0 / 2)}};
    for (auto [corner, d] : runs) {
      const std::string info =
          "case " + std::to_string(done) + " corner " + std::to_string(corner) + ": " + Describe(pts, d);
      PEList out;
      EXPECT_EQ(line.Offset(d, corner, out), 1) << info;
      if (out.Count() == 1)
        CheckOpenOffset(geos, src.get(), pts, *static_cast<const PELine*>(out.GetFirst()), d, corner, info);
      PEList mill;
      EXPECT_EQ(line.MillOffset(d, corner, mill), 1) << info;
      ASSERT_EQ(mill.Count(), 1u) << info;
      CheckOpenOffset(geos, src.get(), pts, *static_cast<const PELine*>(mill.GetFirst()), d, corner, "milled " + info);
    }
  }
}

}  // namespace

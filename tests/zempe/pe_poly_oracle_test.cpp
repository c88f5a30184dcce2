// Random polygons with voids, straight and with sectorized arcs, against
// Boost.Geometry: point in polygon, orientation, area and length.
#include <algorithm>
#include <cmath>
#include <random>

#include "oracles.h"
#include "pe_test_util.h"

using BPoint = oracle::DPoint;
using BPoly = oracle::Polygon;  // clockwise outer ring, counter-clockwise inners, closed

namespace {

// Areas and lengths of a straight-edged polygon are sums over its integer
// vertices in both libraries, so they agree to rounding.
constexpr double kRelTol = 1e-9;
// Points nearer than this to an edge are left out of the point tests: both
// sides treat a point within a unit of an edge as on it, differently.
constexpr double kNearEdge = 2.0;

class PolyOracleTest : public PETest {
 protected:
  std::mt19937 rng{20261214};
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // A star-shaped ring about c with n corners between radii r0 and r1;
  // with arcs, every second side is a shallow arc bulging outward.
  PELine* Ring(GmPoint c, int n, int r0, int r1, bool arcs) {
    std::vector<GmPoint> pts;
    double a0 = Uniform(0, 359);
    for (int i = 0; i < n; ++i) {
      double a = (a0 + 360.0 * i / n) * 3.141592653589793 / 180.0;
      int r = Uniform(r0, r1);
      pts.push_back(c + GmPoint(int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))));
    }
    PELine* line = new PELine;
    line->AddVertex(pts[0], GmVertex::VtxPlain);
    for (int i = 0; i < n; ++i) {
      GmPoint p = pts[i], q = pts[(i + 1) % n];
      if (arcs && (i % 2 == 0)) {
        // Centre on the chord's bisector, far inside: a shallow
        // counter-clockwise arc bulging outward.
        GmDPoint m((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
        GmDPoint dir(double(q.y) - p.y, double(p.x) - q.x);  // outward normal of p -> q
        dir.Normalize();
        double chord = GmDPoint(p).Distance(GmDPoint(q));
        GmPoint centre(int(std::lround(m.x - dir.x * chord * 1.5)), int(std::lround(m.y - dir.y * chord * 1.5)));
        long rad = std::lround(GmDPoint(centre).Distance(GmDPoint(p)));
        line->AddSeg(PEArc(centre, rad, p, q, zem_CCW));
      } else {
        line->AddVertex(q, GmVertex::VtxPlain);
      }
    }
    return line;
  }

  // A polygon with up to four voids placed clear of each other and of the outline.
  PEPoly* RandomPoly(bool arcs) {
    PELine* outline = Ring(GmPoint(0, 0), Uniform(5, 14), 60000, 100000, arcs);
    PEPoly* poly = new PEPoly(*outline);
    delete outline;
    int nv = Uniform(0, 4);
    for (int k = 0; k < nv; ++k) {
      double a = (90.0 * k + 45 + Uniform(-5, 5)) * 3.141592653589793 / 180.0;
      GmPoint c(int(30000 * std::cos(a)), int(30000 * std::sin(a)));
      poly->AddVoid(Ring(c, Uniform(3, 9), 5000, 15000, arcs));
    }
    return poly;
  }

  static void AddRing(const PELine& line, std::vector<BPoint>& ring) {
    for (const GmVertex& v : Vertices(line)) ring.push_back({double(v.x), double(v.y)});
  }

  static BPoly ToBoost(const PEPoly& poly) {
    BPoly b;
    AddRing(poly, b.outer);
    if (poly.GetVoids())
      for (const PEGeom* v = poly.GetVoids()->GetFirst(); v; v = v->GetNext()) {
        b.inners.emplace_back();
        AddRing(*static_cast<const PELine*>(v), b.inners.back());
      }
    return b;
  }

  void CheckAgainstBoost(const PEPoly& straight, const char* what) {
    BPoly b = ToBoost(straight);
    std::string why;
    ASSERT_TRUE(oracle::IsValid(b, &why)) << what << ": " << why;
    double area = oracle::Area(b);  // positive for a clockwise outline
    EXPECT_NEAR(-straight.GetArea(), area, std::fabs(area) * kRelTol) << what;
    double len = oracle::Perimeter(b);
    EXPECT_NEAR(straight.GetLength(), len, len * kRelTol) << what;
    EXPECT_EQ(straight.ComputeDirection(), zem_CKW) << what;
    // The outline reversed reads counter-clockwise in both libraries.
    PELine rev(static_cast<const PELine&>(straight));
    rev.Reverse();
    PEPoly asGiven;  // built vertex by vertex, so it is not reoriented
    for (const GmVertex& v : Vertices(rev)) asGiven.AddVertex(v.GetLoc(), GmVertex::VtxPlain);
    std::vector<BPoint> ring;
    AddRing(rev, ring);
    EXPECT_EQ(asGiven.ComputeDirection(), oracle::RingArea(ring) < 0 ? zem_CCW : zem_CKW)
        << what;
    GmBbox box = straight.Bounds();
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
      // y before x, as the recorded cases were drawn: one draw per call's
      // arguments, whose order of evaluation differs between compilers.
      const int y = Uniform(box.Bottom() - 500, box.Top() + 500);
      GmPoint p(Uniform(box.Left() - 500, box.Right() + 500), y);
      BPoint bp{double(p.x), double(p.y)};
      if (oracle::Distance(bp, b) < kNearEdge) continue;
      double d = 0;
      // distance to the boundary (Boost gives 0 inside)
      d = oracle::DistanceToLine(bp, b.outer);
      for (auto& in : b.inners) d = std::min(d, oracle::DistanceToLine(bp, in));
      if (d < kNearEdge) continue;
      bool inside = oracle::Within(bp, b);
      EXPECT_EQ(straight.PointInPoly(p, 0.0), inside ? PEGeom::SideInside : PEGeom::SideOutside)
          << what << " at (" << p.x << ", " << p.y << ")";
      ++checked;
    }
    EXPECT_GT(checked, 50);
  }
};

TEST_F(PolyOracleTest, StraightPolygonsWithVoidsAgreeWithBoost) {
  KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
  for (int i = 0; i < 40; ++i) {
    PEPoly* poly = RandomPoly(false);
    CheckAgainstBoost(*poly, "straight");
    delete poly;
  }
}

TEST_F(PolyOracleTest, SectorizedArcPolygonsAgreeWithBoost) {
  KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
  for (int i = 0; i < 40; ++i) {
    PEPoly* poly = RandomPoly(true);
    ASSERT_TRUE(poly->HasCurve());
    PEGeom* sect = poly->Sectorize(20.0);
    ASSERT_NE(sect, nullptr);
    ASSERT_EQ(sect->GetGeomType(), PE_POLY);
    CheckAgainstBoost(*static_cast<PEPoly*>(sect), "sectorized");
    delete sect;
    delete poly;
  }
}

// The polygon with its arcs answers like its finely sectorized copy away
// from the boundary; area and length match within the chord error.
TEST_F(PolyOracleTest, ArcPolygonsMatchTheirSectorizedForm) {
  KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
  for (int i = 0; i < 20; ++i) {
    PEPoly* poly = RandomPoly(true);
    PEGeom* fine = poly->Sectorize(1.0);
    BPoly b = ToBoost(*static_cast<PEPoly*>(fine));
    // Sagitta 100 (the measuring tolerance) on a length L loses at most
    // about 2/3 * 100 * L of area; the bound below is generous.
    double area = oracle::Area(b), len = oracle::Perimeter(b);
    EXPECT_NEAR(-poly->GetArea(), area, 100.0 * len) << "area";
    EXPECT_NEAR(poly->GetLength(), len, len * 0.01) << "length";
    GmBbox box = poly->Bounds();
    for (int k = 0; k < 300; ++k) {
      const int y = Uniform(box.Bottom(), box.Top());  // before x, as above
      GmPoint p(Uniform(box.Left(), box.Right()), y);
      BPoint bp{double(p.x), double(p.y)};
      double d = oracle::DistanceToLine(bp, b.outer);
      for (auto& in : b.inners) d = std::min(d, oracle::DistanceToLine(bp, in));
      if (d < 10.0) continue;
      EXPECT_EQ(poly->PointInPoly(p, 0.0), oracle::Within(bp, b) ? PEGeom::SideInside : PEGeom::SideOutside)
          << "at (" << p.x << ", " << p.y << ")";
    }
    delete fine;
    delete poly;
  }
}

}  // namespace

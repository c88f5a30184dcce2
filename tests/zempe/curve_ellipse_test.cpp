// Ellipses: the listed cases of bounds, evaluation, side tests, distances,
// offsets, strokes, sectorizing and scaling; distances against dense
// sampling and crossings with segments, circles and ellipses against
// brute-force flattening; the saved text form.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

#include "curve_test_util.h"
#include "pe_test_util.h"

namespace {

using CurveEllipseTest = PETest;

TEST_F(CurveEllipseTest, BoundsEvaluateAndSides) {
  struct {
    double angle;
    GmBbox box;
  } boxes[] = {{0, GmBbox(-100, -50, 100, 50)}, {90, GmBbox(-50, -100, 50, 100)}};
  // A quarter turn swaps the half extents, from 100 by 50 to 50 by 100, and the boxes must match
  // exactly.
  for (auto& c : boxes) EXPECT_EQ(PEEllipse(O, 100, 50, c.angle, zem_CKW).Bounds(), c.box) << c.angle;
  GmBbox b45 = PEEllipse(O, 100, 50, 45, zem_CKW).Bounds();
  EXPECT_EQ(b45.Left(), -b45.Right());
  EXPECT_EQ(b45.Bottom(), -b45.Top());
  // At 45 degrees each half extent is sqrt((100 * 100 + 50 * 50) / 2) = 79.06.
  EXPECT_NEAR(b45.Right(), 79, 1);
  EXPECT_NEAR(b45.Top(), 79, 1);
  PEEllipse e(O, 100, 50, 0, zem_CKW);
  EXPECT_EQ(e.Evaluate(90), GmPoint(0, 50));
  EXPECT_DOUBLE_EQ(e.PointInvert(GmPoint(0, 50)), 90.0);
  // The parameter includes the tilt: 30 on an ellipse tilted by 30 is the end of the major axis,
  // 100 * (cos 30, sin 30) = (86.6, 50). Measured from the major axis instead, the point would be
  // about (62, 65).
  EXPECT_EQ(PEEllipse(O, 100, 50, 30, zem_CKW).Evaluate(30), GmPoint(87, 50));
  EXPECT_EQ(e.PointInEllipse(GmPoint(10, 0), 1), PEGeom::SideInside);
  EXPECT_EQ(e.PointInEllipse(GmPoint(100, 0), 1), PEGeom::SideOn);
  // Two units beyond the outline is more than the tolerance of 1, so the point no longer counts as
  // on it.
  EXPECT_EQ(e.PointInEllipse(GmPoint(102, 0), 1), PEGeom::SideOutside);
  EXPECT_EQ(e.PointInEllipse(O, 1), PEGeom::SideInside);  // the centre counts as inside
  GmPoint near;
  EXPECT_NEAR(e.DistToPoint(GmPoint(200, 0), true, &near), 100.0, 1e-9);
  EXPECT_EQ(near, GmPoint(100, 0));
  // The distance is signed, negative inside the ellipse, and the nearest point may be left out by
  // passing null.
  EXPECT_LT(e.DistToPoint(O, false, nullptr), 0.0);
  EXPECT_TRUE(e.Contains(GmPoint(0, 49), 0.0));
  EXPECT_NEAR(e.GetArea(), 3.141592653589793 * 5000, 1e-6);
}

TEST_F(CurveEllipseTest, OffsetsAndStrokes) {
  struct {
    zem_CLOCKDIR dir;
    double d;
    int n;
    long major, minor;
  } cases[] = {{zem_CKW, 10, 1, 110, 60}, {zem_CCW, 10, 1, 90, 40}, {zem_CKW, -60, 0, 0, 0}};
  // A positive distance goes left of travel: outward for clockwise, giving 110 by 60, and inward
  // for counter-clockwise, giving 90 by 40. Going inward by 60 exceeds the minor radius of 50, so
  // nothing is left and the count is 0.
  for (auto& c : cases) {
    PEList out;
    ASSERT_EQ(PEEllipse(O, 100, 50, 0, c.dir).Offset(c.d, PEGeom::CornerRound, out), c.n);
    // With no result the list has no first entry to read.
    if (!c.n) continue;
    auto* r = static_cast<PEEllipse*>(out.GetFirst());
    EXPECT_EQ(r->GetMajorRadius(), c.major);
    EXPECT_EQ(r->GetMinorRadius(), c.minor);
  }
  PEList ring;
  ASSERT_EQ(PEEllipse(O, 100, 50, 0, zem_CKW).MakePoly(9, PEGeom::CornerRound, PEGeom::EndCapRound, ring), 1);
  auto* poly = static_cast<PEPoly*>(ring.GetFirst());
  // Half of the width 9 is 4.5, and the boxes show it taken as 5 on both sides: 105 by 55 outside
  // and 95 by 45 for the hole.
  EXPECT_EQ(poly->Bounds(), GmBbox(-105, -55, 105, 55));
  ASSERT_EQ(poly->GetVoidCount(), 1);
  EXPECT_EQ(poly->GetVoids()->GetFirst()->Bounds(), GmBbox(-95, -45, 95, 45));
  PEList solid;
  ASSERT_EQ(PEEllipse(O, 100, 50, 0, zem_CKW).MakePoly(120, PEGeom::CornerRound, PEGeom::EndCapRound, solid), 1);
  // Half the width is 60, more than the minor radius of 50, so the inner outline vanishes and the
  // stroke is a solid shape.
  EXPECT_EQ(static_cast<PEPoly*>(solid.GetFirst())->GetVoidCount(), 0);
}

TEST_F(CurveEllipseTest, SectorizeScaleAndTransform) {
  for (zem_CLOCKDIR d : {zem_CKW, zem_CCW}) {
    std::unique_ptr<PEGeom> g(PEEllipse(O, 100, 50, 0, d).Sectorize(1.0));
    auto* p = static_cast<PEPoly*>(g.get());
    std::vector<GmVertex> v = Vertices(*p);
    EXPECT_EQ(v.size(), 24u);  // 23 distinct and the closing one
    EXPECT_EQ(v.front().GetLoc(), v.back().GetLoc());
    // The qualified call picks PELine's GetDir whatever PEPoly declares, so the line part of the
    // polygon is asked for its direction.
    EXPECT_EQ(p->PELine::GetDir(), d);
  }
  PEEllipse e(GmPoint(1000, 0), 100, 50, 90, zem_CKW);
  // Scaling is about the origin, so the centre moves from 1000 to 2000 while the radii double and
  // the angle stays.
  e.Scale(2.0);
  EXPECT_EQ(e.GetCenter(), GmPoint(2000, 0));
  EXPECT_EQ(e.GetMajorRadius(), 200);
  EXPECT_EQ(e.GetMinorRadius(), 100);
  EXPECT_NEAR(e.GetMajorAngle(), 90.0, 1e-9);
  // At 90 degrees the radius 50 lies along y and 100 along x. Doubling y makes both 100, so the
  // result changes type to a circle. It is clockwise although the ellipse was counter-clockwise.
  // This overload returns a new object, while the one above changes the ellipse in place.
  std::unique_ptr<PEGeom> c(PEEllipse(O, 50, 100, 90, zem_CCW).Scale(1, 2));
  ASSERT_EQ(c->GetGeomType(), PE_CIRCLE);
  EXPECT_EQ(static_cast<PECircle*>(c.get())->GetRadius(), 100);
  EXPECT_EQ(c->GetDir(), zem_CKW);
  // A turn keeps the shape; the major angle follows.
  GmMatrix m;
  m.PostRotate(30);
  m.PostTranslate(500, -200);
  std::unique_ptr<PEGeom> t(PEEllipse(O, 100, 50, 0, zem_CKW).Transform(m));
  ASSERT_EQ(t->GetGeomType(), PE_ELLIPSE);
  auto* te = static_cast<PEEllipse*>(t.get());
  // The turn comes first and leaves a centre at the origin where it is, so the shift alone sets
  // the new centre.
  EXPECT_EQ(te->GetCenter(), GmPoint(500, -200));
  // Decomposed angles keep four decimals, truncated.
  EXPECT_NEAR(te->GetMajorAngle(), 30.0, 1e-4);
  PEEllipse mir(O, 100, 50, 30, zem_CKW);
  mir.Mirror(O, zem_XAXIS);
  // Reflection in the horizontal axis turns 30 into -30, which is reported as 330.
  EXPECT_NEAR(mir.GetMajorAngle(), 330.0, 1e-9);
}

// More tolerance never gives more chords: at twice the larger radius and
// beyond the coarsest division (four chords), as for the circle; a
// tolerance that is 0, negative or not a number takes the finest division,
// still no more chords than the perimeter is worth.
TEST_F(CurveEllipseTest, SectorizeIsMonotoneInTheTolerance) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const PEEllipse& e : {PEEllipse(O, 10, 5, 0, zem_CKW), PEEllipse(GmPoint(300, -20), 1000, 400, 30, zem_CCW)}) {
    size_t last = SIZE_MAX;
    // The values must stay in ascending order, since each count is compared with the previous one.
    // They lie close together around 20 and 2000, twice the larger radius of the two ellipses,
    // where the division becomes coarsest.
    for (double tol : {0.1, 0.5, 1.0, 2.0, 5.0, 10.0, 19.0, 20.0, 21.0, 50.0, 100.0, 1000.0, 1999.0, 2000.0,
                       2001.0, 1e9, inf}) {
      std::unique_ptr<PEGeom> g(e.Sectorize(tol));
      const size_t n = Vertices(*static_cast<PELine*>(g.get())).size();
      EXPECT_LE(n, last) << e.GetMajorRadius() << " at " << tol;
      last = n;
    }
    EXPECT_EQ(last, 5u);  // four chords and the closing vertex
    for (double tol : {0.0, -1.0, -inf, std::nan("")}) {
      std::unique_ptr<PEGeom> g(e.Sectorize(tol));
      const size_t n = Vertices(*static_cast<PELine*>(g.get())).size();
      EXPECT_GE(n, 5u) << tol;
      // The circle with the major radius is at least as long as the ellipse, so its circumference,
      // with 3.15 as a rounded-up pi, bounds the chords at about one per unit. The 2 covers the
      // closing vertex and rounding up.
      EXPECT_LE(double(n), 2.0 * 3.15 * e.GetMajorRadius() + 2) << tol;
    }
  }
  // The case that showed the fault: 4 edges at 20, 60 at 100.
  PEEllipse small(O, 10, 5, 0, zem_CKW);
  for (double tol : {20.0, 100.0}) {
    std::unique_ptr<PEGeom> g(small.Sectorize(tol));
    EXPECT_EQ(static_cast<PELine*>(g.get())->GetSegCount(), 4) << tol;
  }
}

TEST_F(CurveEllipseTest, MonotoneEdgesRunWithTheDirection) {
  for (zem_CLOCKDIR d : {zem_CKW, zem_CCW}) {
    PEEllipse e(GmPoint(10, 20), 300000, 100000, 25, d);
    PEList edges;
    // The cuts are the leftmost, top, rightmost and bottom points, which gives four pieces.
    ASSERT_EQ(e.MakeMonotoneEdges(edges), 4);
    GmPoint at = static_cast<PESeg*>(edges.GetFirst())->GetEndLoc(PESeg::Start);
    GmPoint left, top, right, bottom;
    e.Extremes(left, top, right, bottom);
    EXPECT_EQ(at, left);
    // Both directions start at the leftmost point; clockwise travel goes over the top first,
    // counter-clockwise through the bottom.
    EXPECT_EQ(static_cast<PESeg*>(edges.GetFirst())->GetEndLoc(PESeg::End), d == zem_CKW ? top : bottom);
    for (const PEGeom* g = edges.GetFirst(); g; g = g->GetNext()) {
      auto* s = static_cast<const PEEllarc*>(g);
      // The joins are compared exactly, without a tolerance: a gap of even one unit would leave
      // the outline open.
      EXPECT_EQ(s->GetEndLoc(PESeg::Start), at);
      EXPECT_TRUE(s->IsMonotone());
      at = s->GetEndLoc(PESeg::End);
    }
    EXPECT_EQ(at, left);
    PEPoly poly(e);
    // The polygon's area is taken without its sign, so one check serves both directions. The 1
    // percent allows for a polygon that only approximates the ellipse.
    EXPECT_NEAR(std::fabs(poly.GetArea()), e.GetArea(), e.GetArea() * 0.01);
  }
}

TEST_F(CurveEllipseTest, DistancesAgreeWithDenseSampling) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> c(-20000, 20000), r(300, 15000), ang(0, 359);
  for (int it = 0; it < 150; ++it) {
    GmPoint ctr{c(rng), c(rng)};
    int a = r(rng), b = r(rng);
    double tilt = ang(rng);
    PEEllipse e(ctr, a, b, tilt, zem_CKW);
    GmPoint p{c(rng), c(rng)};
    // Every third point is drawn within 2000 units of the centre, so that the inside of the
    // ellipse is tested as well. With a radius as small as 300 some of these still fall outside.
    if (it % 3 == 0) p = ctr + GmPoint{c(rng) / 10, c(rng) / 10};  // some inside
    GmPoint near;
    double d = e.DistToPoint(p, true, &near);
    auto ring = FlattenEllipseSweep(ctr, a, b, tilt, 0, 2 * 3.14159265358979323846L, 8000);
    long double ref = DistToPolyline(ring, {(long double)p.x, (long double)p.y});
    // The sampled reference has no sign, while the returned distance is negative inside.
    EXPECT_NEAR(std::fabs(d), double(ref), 3.0) << it;
    // The returned distance must belong to the returned point: it is measured to that rounded
    // point, not to the exact foot on the curve, hence the tight 1e-9. The next check makes sure
    // that the point lies on the outline.
    EXPECT_NEAR(GmDPoint(near).Distance(GmDPoint(p)), std::fabs(d), 1e-9) << it;
    EXPECT_LT(double(DistToPolyline(ring, {(long double)near.x, (long double)near.y})), 2.0) << it;
    // The box holds the sampled outline.
    GmBbox box = e.Bounds();
    for (size_t i = 0; i < ring.size(); i += 50) {
      EXPECT_GE(double(ring[i].x), box.Left() - 1.5);
      EXPECT_LE(double(ring[i].x), box.Right() + 1.5);
      EXPECT_GE(double(ring[i].y), box.Bottom() - 1.5);
      EXPECT_LE(double(ring[i].y), box.Top() + 1.5);
    }
  }
}

// Each brute-force crossing of the flattened outlines has a reported point
// within tol; cases with near-tangent or close crossings are skipped.
int MatchCrossings(const std::vector<LPoint>& a, const std::vector<LPoint>& b, const GmPoint* got, int n, double tol,
                   int it) {
  // Returns 0 for a skipped case and 1 for a compared one, which the caller adds up. An empty
  // reference is compared too and then requires n to be 0.
  std::vector<BruteCrossing> ref = BruteCrossings(a, b);
  for (const BruteCrossing& c : ref) {
    if (c.sine < 0.15) return 0;
    for (const BruteCrossing& d : ref)
      if (&c != &d && Dist(c.p, d.p) < 60) return 0;
  }
  // The number must agree as well as the positions, since a surplus point would go unnoticed by
  // the search for the nearest one below.
  EXPECT_EQ(n, int(ref.size())) << it;
  for (const BruteCrossing& c : ref) {
    long double best = 1e300L;
    for (int i = 0; i < n; ++i) best = std::min(best, Dist(c.p, {(long double)got[i].x, (long double)got[i].y}));
    EXPECT_LT(double(best), tol) << it << " at (" << double(c.p.x) << ", " << double(c.p.y) << ")";
  }
  return 1;
}

TEST_F(CurveEllipseTest, CrossingsAgreeWithBruteForceFlattening) {
  std::mt19937 rng(12);
  std::uniform_int_distribution<int> c(-10000, 10000), r(1000, 12000), ang(0, 359);
  const long double turn = 2 * 3.14159265358979323846L;
  int compared[3] = {0, 0, 0};
  for (int it = 0; it < 150; ++it) {
    GmPoint ctr{c(rng), c(rng)};
    int a = r(rng), b = r(rng);
    double tilt = ang(rng);
    PEEllipse e(ctr, a, b, tilt, zem_CKW);
    auto ring = FlattenEllipseSweep(ctr, a, b, tilt, 0, turn, 2000);
    // The intersection calls get no array size, so the buffers have to hold kMaxFeet entries. All
    // three calls share them, and each result is used before the next call.
    GmPoint pts[PEEllipse::kMaxFeet];
    double p1[PEEllipse::kMaxFeet], p2[PEEllipse::kMaxFeet];
    PESeg s{c(rng) * 2, c(rng) * 2, c(rng) * 2, c(rng) * 2};
    int n = e.IntersectSeg(s, pts, p1, p2);
    std::vector<LPoint> seg = {{(long double)s.GetEndLoc(PESeg::Start).x, (long double)s.GetEndLoc(PESeg::Start).y},
                               {(long double)s.GetEndLoc(PESeg::End).x, (long double)s.GetEndLoc(PESeg::End).y}};
    compared[0] += MatchCrossings(ring, seg, pts, n, 2.0, it);
    // Evaluation truncates in the local frame and rounds the turn back.
    for (int i = 0; i < n; ++i) EXPECT_LT(e.Evaluate(p1[i]).Distance(pts[i]), 4.5) << it;
    GmPoint cc{c(rng), c(rng)};
    int cr = r(rng);
    n = e.IntersectCircle(PECircle(cc, cr, zem_CKW), pts, p1, p2);
    compared[1] += MatchCrossings(ring, FlattenEllipseSweep(cc, cr, cr, 0, 0, turn, 2000), pts, n, 4.0, it);
    GmPoint oc{c(rng), c(rng)};
    int oa = r(rng), ob = r(rng);
    double ot = ang(rng);
    n = e.IntersectEllipse(PEEllipse(oc, oa, ob, ot, zem_CCW), pts, p1, p2);
    compared[2] += MatchCrossings(ring, FlattenEllipseSweep(oc, oa, ob, ot, 0, turn, 2000), pts, n, 4.0, it);
  }
  // Guards against a test that passes by skipping: more than 60 of the 150 cases must have been
  // compared for segments, circles and ellipses alike.
  for (int k = 0; k < 3; ++k) EXPECT_GT(compared[k], 60) << k;
}

TEST_F(CurveEllipseTest, CrossedTwinsMeetFourTimes) {
  PEEllipse a(GmPoint(500, 500), 1000, 400, 0, zem_CKW), b(GmPoint(500, 500), 1000, 400, 90, zem_CKW);
  GmPoint pts[PEEllipse::kMaxFeet];
  double p1[PEEllipse::kMaxFeet], p2[PEEllipse::kMaxFeet];
  // The ellipses share a centre and differ by a quarter turn, so they cross on the two diagonals
  // through it, at 1000 * 400 / sqrt(1000 * 1000 + 400 * 400) = 371 units from the centre along
  // each half.
  EXPECT_EQ(a.IntersectEllipse(b, pts, p1, p2), 4);
}

TEST_F(CurveEllipseTest, SavedTextReadsBackEqual) {
  PEEllipse e(GmPoint(-300, 77), 1000, 400, 12.5, zem_CCW);
  std::string text = SaveText(e);
  std::unique_ptr<PEGeom> g(ReadText(text));
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetGeomType(), PE_ELLIPSE);
  auto* r = static_cast<PEEllipse*>(g.get());
  EXPECT_EQ(r->GetCenter(), e.GetCenter());
  EXPECT_EQ(r->GetMajorRadius(), 1000);
  EXPECT_EQ(r->GetMinorRadius(), 400);
  EXPECT_DOUBLE_EQ(r->GetMajorAngle(), 12.5);
  EXPECT_EQ(r->GetDir(), zem_CKW);  // the direction is not saved
  EXPECT_EQ(SaveText(*r), text);
  // Dropping the last 12 characters leaves the record incomplete, and the reader must return null.
  std::unique_ptr<PEGeom> bad(ReadText(text.substr(0, text.size() - 12)));
  EXPECT_EQ(bad, nullptr);
}

TEST_F(CurveEllipseTest, SnapPoints) {
  PEEllipse e(O, 10000, 5000, 0, zem_CKW);
  GmPoint out, second;
  ASSERT_TRUE(e.GetNearestPoint(GmPoint(20000, 10), GmPoint(20000, 10), out, &second));
  EXPECT_LE(out.Distance(GmPoint(10000, 0)), 150.0);
  ASSERT_TRUE(e.GetCenterPoint(GmPoint(100, 0), O, out, &second));
  EXPECT_EQ(out, O);
  // The second point is (100, 0) turned a quarter clockwise.
  EXPECT_EQ(second, GmPoint(0, -100));
  // From outside there is a tangent point; from inside none.
  EXPECT_TRUE(e.GetTangentPoint(GmPoint(0, 20000), GmPoint(9000, 3000), out, &second));
  // Puts the point into the ellipse equation with the squared radii 1e8 and 2.5e7; the result may
  // miss 1 by up to 0.05 because snap points are approximate.
  EXPECT_LT(std::fabs(double(out.x) * out.x / 1e8 + double(out.y) * out.y / 2.5e7 - 1.0), 0.05);
  // Tangents from (0, 20000) touch at about (9682, 1250) and (-9682, 1250). The second argument,
  // (9000, 3000), lies near the right one, which must be chosen.
  EXPECT_GT(out.x, 0);
  EXPECT_FALSE(e.GetTangentPoint(GmPoint(10, 10), GmPoint(10, 10), out, &second));
}

}  // namespace

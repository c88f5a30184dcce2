// Elliptical arcs: agreement with the circular arc on a circle, closed arcs,
// ranges, offsets, side tests, coincident arcs, mirroring and the saved text
// form; bounds and projection against sampling and crossings with segments,
// circular arcs and elliptical arcs against brute-force flattening.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>

#include "curve_test_util.h"
#include "pe_test_util.h"

namespace {

using CurveEllarcTest = PETest;

// Narrows to double first, then rounds each coordinate on its own, so a rounded point lies at most
// about 0.71 units from the exact one. The tolerances below have to absorb that.
GmPoint Round(const LPoint& p) { return GmPoint(GmRoundToInt(double(p.x)), GmRoundToInt(double(p.y))); }

// The arc over eccentric anomalies u0 .. u0 + sweep (degrees), travelled
// counter-clockwise, or clockwise from the far end back.
PEEllarc MakeArc(GmPoint c, int a, int b, double tilt, double u0, double sweep, bool cw) {
  // Both ends are rounded to integers, so they lie close to the ellipse rather than on it. The
  // sweep is added before the conversion to radians; a sum above 360 is harmless because the angle
  // is periodic.
  GmPoint s = Round(EllipseAt(c, a, b, tilt, u0 * kDeg)), e = Round(EllipseAt(c, a, b, tilt, (u0 + sweep) * kDeg));
  // Swapping the ends along with the direction keeps the covered points the same. With u0 = 10 and
  // sweep = 60, the counter-clockwise arc runs from 10 to 70 and the clockwise one from 70 to 10,
  // so one sampled reference serves both.
  return cw ? PEEllarc(c, a, b, e, s, tilt, zem_CKW) : PEEllarc(c, a, b, s, e, tilt, zem_CCW);
}

TEST_F(CurveEllarcTest, OnACircleItIsTheCircularArc) {
  PEEllarc e(O, 1000, 1000, GmPoint(1000, 0), GmPoint(0, 1000), 0.0, zem_CCW);
  PEArc a(O, 1000, GmPoint(1000, 0), GmPoint(0, 1000), zem_CCW);
  // With equal radii and no tilt the eccentric anomaly is the polar angle, so both classes must
  // give the same integer point for the same parameter in degrees, ends included.
  for (double t : {0.0, 10.0, 45.0, 77.0, 90.0}) EXPECT_EQ(e.Evaluate(t), a.Evaluate(t)) << t;
  // Sectorize hands over a new object, so the caller has to own it.
  std::unique_ptr<PEGeom> se(e.Sectorize(10)), sa(a.Sectorize(10));
  std::vector<GmVertex> ve = Vertices(*static_cast<PELine*>(se.get())), va = Vertices(*static_cast<PELine*>(sa.get()));
  ASSERT_EQ(ve.size(), va.size());
  // One unit of rounding difference on each axis makes a distance of 1.41, which 1.5 still admits.
  for (size_t i = 0; i < ve.size(); ++i) EXPECT_LE(ve[i].GetLoc().Distance(va[i].GetLoc()), 1.5) << i;
  EXPECT_TRUE(e.DoIsIdentical(&a));
  EXPECT_TRUE(e.IsMonotone());
  // A quarter of the circumference is 1570.8; the slack of 2 leaves room for a length that is not
  // computed in closed form.
  EXPECT_NEAR(e.GetLength(), 1000 * 3.141592653589793 / 2, 2.0);
}

TEST_F(CurveEllarcTest, ClosedArcsAndRanges) {
  // Equal start and end points mean a full turn, not an empty arc. The sectorized line must
  // therefore begin and end at (0, 500) with many vertices between.
  PEEllarc closed(O, 1000, 500, GmPoint(0, 500), GmPoint(0, 500), 0.0, zem_CCW);
  EXPECT_FALSE(closed.IsMonotone());
  PEList edges;
  EXPECT_EQ(closed.MakeEdges(edges), 2);
  std::unique_ptr<PEGeom> s(closed.Sectorize(5.0));
  std::vector<GmVertex> v = Vertices(*static_cast<PELine*>(s.get()));
  EXPECT_EQ(v.front().GetLoc(), GmPoint(0, 500));
  EXPECT_EQ(v.back().GetLoc(), GmPoint(0, 500));
  EXPECT_GT(v.size(), 20u);
  PEEllarc q = MakeArc(O, 1000, 500, 0, 10, 60, false);
  EXPECT_TRUE(q.ParInRange(40));
  // Parameters count modulo a full turn: 400 and -320 both stand for 40, which lies within 10 to
  // 70.
  EXPECT_TRUE(q.ParInRange(400));
  EXPECT_TRUE(q.ParInRange(-320));
  EXPECT_FALSE(q.ParInRange(100));
  EXPECT_TRUE(q.ParPrecedes(20, 30));
  PEEllarc cw = MakeArc(O, 1000, 500, 0, 10, 60, true);
  // Precedence follows travel, not the size of the number: the clockwise arc runs from 70 down to
  // 10 and so meets 30 before 20.
  EXPECT_TRUE(cw.ParPrecedes(30, 20));
  double r0, r1;
  cw.ParameterRange(r0, r1);
  // The range comes back in travel order, so for a clockwise arc the first value is the larger.
  // The 0.2 degrees cover the rounded ends: 0.71 units at radius 500 is about 0.08 degrees.
  EXPECT_NEAR(r0, 70, 0.2);
  EXPECT_NEAR(r1, 10, 0.2);
}

TEST_F(CurveEllarcTest, SidesOfPoints) {
  for (bool cw : {false, true}) {
    PEEllarc a = MakeArc(O, 1000, 500, 0, 0, 90, cw);
    EXPECT_EQ(a.PointOnSeg(a.GetEndLoc(PESeg::Start), 1.0), 0);
    EXPECT_EQ(a.PointOnSeg(a.GetEndLoc(PESeg::End), 1.0), 0);
    GmPoint mid = a.Evaluate(45);
    // The result is 1 for left of travel, -1 for right and 0 for on the arc. Halving the
    // coordinates moves the point towards the centre at the origin, which is left of a
    // counter-clockwise arc and right of a clockwise one.
    EXPECT_EQ(a.PointOnSeg(GmPoint(mid.x / 2, mid.y / 2), 1.0), cw ? -1 : 1);
    EXPECT_EQ(a.PointOnSeg(mid, 2.0), 0);
    // Lying on the full ellipse is not enough to count as on the arc. Here the expected value is 1
    // for both directions, unlike the point inside.
    EXPECT_EQ(a.PointOnSeg(GmPoint(0, -500), 1.0), 1);  // on the ellipse, outside the range
  }
}

TEST_F(CurveEllarcTest, OffsetOfAWideArcSplitsIntoJoinedPieces) {
  PEEllarc a = MakeArc(GmPoint(5000, 5000), 20000, 10000, 20, 0, 200, false);
  // This samples the arc itself, not its offset. Each point of an offset piece is then measured
  // against it and must be 500 away, whichever side it is on.
  auto ring = FlattenEllipseSweep(GmPoint(5000, 5000), 20000, 10000, 20, 0, 200 * kDeg, 8000);
  for (double d : {500.0, -500.0}) {
    PEList out;
    int n = a.OffsetEdges(d, PEGeom::CornerRound, out, nullptr);
    ASSERT_GE(n, 3) << d;
    // Seeded with the first piece's own start, so the first comparison holds trivially; from then
    // on it carries the previous piece's end and checks that the pieces join in list order.
    GmPoint at = static_cast<PESeg*>(out.GetFirst())->GetEndLoc(PESeg::Start);
    for (const PEGeom* g = out.GetFirst(); g; g = g->GetNext()) {
      auto* s = static_cast<const PESeg*>(g);
      EXPECT_EQ(g->GetGeomType(), PE_BEZIER);
      EXPECT_LE(s->GetEndLoc(PESeg::Start).Distance(at), 2.0) << d;
      at = s->GetEndLoc(PESeg::End);
      // Ten additions of 0.1 give slightly less than 1, so the loop still takes the sample at the
      // end of the piece.
      for (double t = 0; t <= 1.0; t += 0.1) {
        GmPoint p = s->Evaluate(t);
        // Cubic fits of the offset ellipse stay within 5% of the distance.
        EXPECT_NEAR(double(DistToPolyline(ring, {(long double)p.x, (long double)p.y})), 500.0, 25.0) << d;
      }
    }
    // A positive offset goes left of travel: inward for a counter-clockwise arc.
    GmPoint first = static_cast<PESeg*>(out.GetFirst())->GetEndLoc(PESeg::Start);
    bool inside = a.AssocEllipse().PointInEllipse(first, 1.0) == PEGeom::SideInside;
    EXPECT_EQ(inside, d > 0);
  }
}

TEST_F(CurveEllarcTest, ArcsOnOneEllipseOverlap) {
  // The arcs cover 0 to 120 and 60 to 180 degrees of one tilted ellipse. They share 60 to 120, so
  // the two reported points must be the ends of that stretch: the start of b and the end of a.
  PEEllarc a = MakeArc(O, 1000, 500, 30, 0, 120, false), b = MakeArc(O, 1000, 500, 30, 60, 120, false);
  GmPoint pts[SegXs::kMax];
  double p[SegXs::kMax], q[SegXs::kMax];
  bool co = false;
  // Stops the test on any other count, since the next lines read two entries of pts.
  ASSERT_EQ(a.IntersectEllarc(b, pts, p, q, co), 2);
  EXPECT_TRUE(co);
  std::vector<GmPoint> got(pts, pts + 2);
  // Counting instead of indexing leaves the order of the two points open.
  EXPECT_TRUE(std::count(got.begin(), got.end(), a.GetEndLoc(PESeg::End)) == 1);
  EXPECT_TRUE(std::count(got.begin(), got.end(), b.GetEndLoc(PESeg::Start)) == 1);
  // Two equal closed arcs share the whole outline, which has no end points to report. The count is
  // then 0 and the flag is true, so a caller must read the flag before taking 0 to mean that the
  // arcs do not meet.
  PEEllarc c1(O, 1000, 500, GmPoint(1000, 0), GmPoint(1000, 0), 0, zem_CCW), c2 = c1;
  EXPECT_EQ(c1.IntersectEllarc(c2, pts, p, q, co), 0);
  EXPECT_TRUE(co);
}

TEST_F(CurveEllarcTest, MirrorCoversTheMirroredPoints) {
  PEEllarc a = MakeArc(GmPoint(300, 200), 1000, 400, 35, 20, 100, false);
  PEEllarc m = a;
  m.Mirror(O, zem_YAXIS);
  // A reflection reverses the sense of rotation, so the direction must flip along with the
  // geometry.
  EXPECT_EQ(m.GetDir(), zem_CKW);
  // Runs from 25 to 115, inside the arc's 20 to 120, so that the rounded ends do not decide the
  // result.
  for (double u = 25; u < 120; u += 10) {
    LPoint p = EllipseAt(GmPoint(300, 200), 1000, 400, 35, u * kDeg);
    // The mirror image across the vertical axis through the origin is worked out by hand as (-x,
    // y), independently of Mirror.
    GmPoint mp(-GmRoundToInt(double(p.x)), GmRoundToInt(double(p.y)));
    EXPECT_EQ(m.PointOnSeg(mp, 3.0), 0) << u;
  }
}

// A uniform matrix moves the whole arc: the points of the arc, mapped by
// the matrix, lie on the transformed arc.
TEST_F(CurveEllarcTest, UniformTransformsMoveTheWholeArc) {
  // A centre away from the origin, so that a turn, mirror or scaling has to move the centre as
  // well as the shape.
  const GmPoint c(300, 200);
  for (bool cw : {false, true}) {
    PEEllarc a = MakeArc(c, 1000, 400, 35, 20, 100, cw);
    struct Case {
      const char* name;
      GmMatrix m;
    } cases[5];
    cases[0].name = "translation";
    cases[0].m.PreTranslate(1000, -500);
    cases[1].name = "quarter turn";
    cases[1].m.PreRotate(90);
    cases[2].name = "turn and translation";
    cases[2].m.PreTranslate(-7000, 2500);
    cases[2].m.PreRotate(30);
    cases[3].name = "mirror";
    cases[3].m.PreMirror(true);
    cases[4].name = "double size";
    cases[4].m.PreScale(2, 2);
    for (const Case& k : cases) {
      // Confirms the premise of the test: each of the five matrices, the mirror included, counts
      // as uniform.
      ASSERT_TRUE(k.m.IsUniform()) << k.name;
      std::unique_ptr<PEGeom> g(a.Transform(k.m));
      ASSERT_NE(g, nullptr) << k.name;
      // The type is checked before the static_cast below, which would not notice a different
      // class.
      ASSERT_EQ(g->GetGeomType(), PE_ELLARC) << k.name;
      auto* t = static_cast<PEEllarc*>(g.get());
      // The centre is mapped in floating point and compared with the stored integer centre, hence
      // the slack of 1.5.
      GmDPoint centre = k.m.Transform(GmDPoint(c));
      EXPECT_LE(GmDPoint(t->GetCenter()).Distance(centre), 1.5) << k.name;
      // Includes 20 and 120, the ends of the arc. A result on the right ellipse but with the wrong
      // range or direction would leave some of these points off the arc.
      for (double u = 20; u <= 120; u += 10) {
        LPoint p = EllipseAt(c, 1000, 400, 35, u * kDeg);
        GmDPoint q = k.m.Transform(GmDPoint(double(p.x), double(p.y)));
        // The expected point comes from applying the matrix to the exact ellipse point, so the
        // test does not depend on the order in which the matrix combines its steps. The wider
        // tolerance allows for rounded ends, which doubling the size moves twice as far.
        EXPECT_EQ(t->PointOnSeg(Round({(long double)q.x, (long double)q.y}), 4.0), 0) << k.name << " at " << u << (cw ? " cw" : " ccw");
      }
    }
  }
  // The case that showed the fault: an arc about the origin moved by 1000.
  PEEllarc q(O, 200, 100, GmPoint(200, 0), GmPoint(0, 100), 0.0, zem_CCW);
  GmMatrix shift;
  shift.PreTranslate(1000, 0);
  std::unique_ptr<PEGeom> moved(q.Transform(shift));
  ASSERT_EQ(moved->GetGeomType(), PE_ELLARC);
  auto* m = static_cast<PEEllarc*>(moved.get());
  // A shift by whole units needs no rounding, so everything here is compared exactly: the start
  // (200, 0) goes to (1200, 0) and the end (0, 100) to (1000, 100), while radii, angle and
  // direction stay.
  EXPECT_EQ(m->GetCenter(), GmPoint(1000, 0));
  EXPECT_EQ(m->GetEndLoc(PESeg::Start), GmPoint(1200, 0));
  EXPECT_EQ(m->GetEndLoc(PESeg::End), GmPoint(1000, 100));
  EXPECT_EQ(m->GetMajorRadius(), 200);
  EXPECT_EQ(m->GetMinorRadius(), 100);
  EXPECT_EQ(m->GetMajorAngle(), 0.0);
  EXPECT_EQ(m->GetDir(), zem_CCW);
}

// The chord count never comes from a step that is not a number: without
// positive radii the arc is its chord, ends on one ray from the centre take
// one chord, and any tolerance (0, negative, infinite, not a number) gives a
// bounded polyline from end to end, with fewer vertices as it grows.
TEST_F(CurveEllarcTest, SectorizeOfAnyToleranceIsBounded) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const double tolerances[] = {100.0, 1.0, 0.0, -1.0, nan, inf, -inf};
  PEEllarc negative(O, -5, -7, GmPoint(10, 0), GmPoint(20, 0), 0.0, zem_CCW);
  PEEllarc zero(O, 1000, 0, GmPoint(1000, 0), GmPoint(-1000, 0), 0.0, zem_CCW);
  // The radii are valid here, but both ends lie off the ellipse in the same direction from the
  // centre, so they share one parameter although they are different points.
  PEEllarc oneRay(O, 3, 2, GmPoint(10, 0), GmPoint(20, 0), 0.0, zem_CCW);
  for (const PEEllarc* a : {&negative, &zero, &oneRay})
    for (double tol : tolerances) {
      std::unique_ptr<PEGeom> s(a->Sectorize(tol));
      std::vector<GmVertex> v = Vertices(*static_cast<PELine*>(s.get()));
      // Two vertices are one chord, and the checks that follow fix them as the arc's own ends.
      ASSERT_EQ(v.size(), 2u) << a->GetMajorRadius() << " at " << tol;
      EXPECT_EQ(v.front().GetLoc(), a->GetEndLoc(PESeg::Start));
      EXPECT_EQ(v.back().GetLoc(), a->GetEndLoc(PESeg::End));
    }
  PEEllarc q = MakeArc(GmPoint(50, 50), 1000, 500, 20, 10, 200, false);
  // The largest value lets the first count pass. The tolerances must stay in ascending order,
  // because each count is compared with the one before it.
  size_t last = SIZE_MAX;
  for (double tol : {0.5, 1.0, 10.0, 100.0, 999.0, 1000.0, 1999.0, 2000.0, 5000.0, inf}) {
    std::unique_ptr<PEGeom> s(q.Sectorize(tol));
    const size_t n = Vertices(*static_cast<PELine*>(s.get())).size();
    EXPECT_LE(n, last) << tol;
    last = n;
  }
  for (double tol : {0.0, -1.0, nan}) {
    std::unique_ptr<PEGeom> s(q.Sectorize(tol));
    std::vector<GmVertex> v = Vertices(*static_cast<PELine*>(s.get()));
    // The bound allows about one chord per unit of arc length, a sensible limit where points have
    // integer coordinates.
    EXPECT_LE(double(v.size()), q.ArcLength() + 2) << tol;
    EXPECT_EQ(v.front().GetLoc(), q.GetEndLoc(PESeg::Start));
    EXPECT_EQ(v.back().GetLoc(), q.GetEndLoc(PESeg::End));
  }
}

// Thin ellipses (radii 6 and 901,111,135) at any tilt. Ends off the ellipse
// made the monotone split run round it thousands of times, each piece
// sectorized for the direction of a line (millions of chords, seconds per
// call). The pieces now cover the arc once, the direction comes from exact
// areas, and the chords over all pieces stay few.
TEST_F(CurveEllarcTest, ThinEllipticalArcsTakeBoundedWork) {
  struct Case {
    GmPoint c;
    long a, b;
    double tilt;
    GmPoint s, e;
    zem_CLOCKDIR dir;
  } cases[] = {
      {{-210, -263}, 6, 901111135, 108, {99, -952}, {555009740, 767126569}, zem_CKW},
      {{88, 156}, 6, 901111135, 165.6, {728, 615}, {786, -530}, zem_CCW},
      {{-237, -775}, 901111135, 6, 188.5, {-177, -298}, {851239244, 235516781}, zem_CCW},
      {{0, 0}, 6, 901111135, 30, Round(EllipseAt(O, 6, 901111135, 30, 10 * kDeg)),
       Round(EllipseAt(O, 6, 901111135, 30, 300 * kDeg)), zem_CCW},
  };
  for (const Case& k : cases) {
    PEEllarc arc(k.c, k.a, k.b, k.s, k.e, k.tilt, k.dir);
    PEList pieces;
    const int n = arc.MakeMonotoneEdges(pieces);
    EXPECT_LE(n, 8) << k.tilt;
    size_t chords = 0;
    for (const PEGeom* g = pieces.GetFirst(); g; g = g->GetNext()) {
      std::unique_ptr<PEGeom> s(g->Sectorize(1.0));
      // A polyline has one chord fewer than it has vertices, so the vertex joining two pieces is
      // not counted twice.
      chords += Vertices(*static_cast<PELine*>(s.get())).size() - 1;
    }
    EXPECT_LE(chords, 20000u) << k.tilt;
    PELine line;
    // Builds the outline centre, arc start, arc, centre, so that the direction and distance
    // queries run over a line that contains the thin arc.
    line.AddVertex(k.c, GmVertex::VtxPlain);
    line.AddVertex(k.s, GmVertex::VtxPlain);
    line.AddSeg(arc);
    line.AddVertex(k.c, GmVertex::VtxPlain);
    const zem_CLOCKDIR dir = line.GetDir();
    GmPoint near;
    // No result is checked; the call makes the distance query run over the thin arc too.
    line.DistToPoint(GmPoint(1000, 1000), true, &near);
    // Ends on the ellipse: the line round the centre runs with the arc.
    if (k.c == O) {
      // Reached just for the last case, whose ends were computed on the ellipse, from 10 to 300
      // degrees counter-clockwise.
      EXPECT_EQ(dir, zem_CCW);
    }
  }
}

TEST_F(CurveEllarcTest, SavedTextReadsBackEqual) {
  PEEllarc a = MakeArc(GmPoint(-300, 77), 1000, 400, 12.5, 10, 200, true);
  std::string text = SaveText(a);
  std::unique_ptr<PEGeom> g(ReadText(text));
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetGeomType(), PE_ELLARC);
  EXPECT_TRUE(static_cast<PEEllarc*>(g.get())->DoIsIdentical(&a));
  // Saving the object just read must give the same text, so repeated saving and loading does not
  // drift.
  EXPECT_EQ(SaveText(*g), text);
  GmVertex v[5];
  ASSERT_EQ(a.GetDefVtxs(v), 5);
  // The five defining points alone must be enough to rebuild the arc, tilt of 12.5 degrees
  // included.
  PEEllarc rebuilt(v[0].GetLoc(), v[1].GetLoc(), v[2].GetLoc(), v[3].GetLoc(), v[4].GetLoc());
  EXPECT_TRUE(rebuilt.DoIsIdentical(&a));
  // With its last 20 characters cut off the text is incomplete, and reading must give null instead
  // of a partly filled arc.
  std::unique_ptr<PEGeom> bad(ReadText(text.substr(0, text.size() - 20)));
  EXPECT_EQ(bad, nullptr);
}

TEST_F(CurveEllarcTest, BoundsAndProjectionAgreeWithSampling) {
  std::mt19937 rng(21);
  std::uniform_int_distribution<int> c(-20000, 20000), r(500, 15000), ang(0, 359), sw(10, 350);
  for (int it = 0; it < 150; ++it) {
    // Braces fix the order of the two draws from left to right. In a parenthesised call the order
    // is unspecified, and the same seed could give different cases with another compiler.
    GmPoint ctr{c(rng), c(rng)};
    int a = r(rng), b = r(rng);
    double tilt = ang(rng), u0 = ang(rng), sweep = sw(rng);
    PEEllarc arc = MakeArc(ctr, a, b, tilt, u0, sweep, it % 2);
    auto pts = FlattenEllipseSweep(ctr, a, b, tilt, u0 * kDeg, sweep * kDeg, 4000);
    GmBbox box = arc.Bounds();
    long double l = 1e300L, rr = -1e300L, bo = 1e300L, t = -1e300L;
    for (const LPoint& p : pts) {
      l = std::min(l, p.x);
      rr = std::max(rr, p.x);
      bo = std::min(bo, p.y);
      t = std::max(t, p.y);
    }
    EXPECT_NEAR(box.Left(), double(l), 6.0) << it;
    EXPECT_NEAR(box.Right(), double(rr), 6.0) << it;
    EXPECT_NEAR(box.Bottom(), double(bo), 6.0) << it;
    EXPECT_NEAR(box.Top(), double(t), 6.0) << it;
    GmPoint p{c(rng), c(rng)};
    GmPoint near;
    double d = arc.DistToPoint(p, true, &near);
    // An open arc has no inside, so its distance is compared without taking the absolute value.
    EXPECT_NEAR(d, double(DistToPolyline(pts, {(long double)p.x, (long double)p.y})), 3.0) << it;
  }
}

// Returns 1 if the case was compared and 0 if it was skipped as ambiguous, so callers can add up
// the comparisons. Outlines that do not cross are compared as well: the reference is empty and n
// must be 0.
int Match(const std::vector<LPoint>& a, const std::vector<LPoint>& b, const GmPoint* got, int n, double tol, int it) {
  std::vector<BruteCrossing> ref = BruteCrossings(a, b);
  for (const BruteCrossing& c : ref) {
    // A sine of 0.15 is an angle of about 8.6 degrees. At flatter crossings a rounding error of
    // one unit moves the point by several units along the curves.
    if (c.sine < 0.15) return 0;
    // Near an end, rounding that end can gain or lose a crossing, so the counts need not agree.
    for (const LPoint& e : {a.front(), a.back(), b.front(), b.back()})
      if (Dist(c.p, e) < 30) return 0;
    // Two crossings this close could both be matched by one reported point.
    for (const BruteCrossing& d : ref)
      if (&c != &d && Dist(c.p, d.p) < 60) return 0;
  }
  EXPECT_EQ(n, int(ref.size())) << it;
  for (const BruteCrossing& c : ref) {
    long double best = 1e300L;
    for (int i = 0; i < n; ++i) best = std::min(best, Dist(c.p, {(long double)got[i].x, (long double)got[i].y}));
    EXPECT_LT(double(best), tol) << it << " at (" << double(c.p.x) << ", " << double(c.p.y) << ")";
  }
  return 1;
}

TEST_F(CurveEllarcTest, CrossingsAgreeWithBruteForceFlattening) {
  std::mt19937 rng(22);
  std::uniform_int_distribution<int> c(-10000, 10000), r(1000, 12000), ang(0, 359), sw(20, 340);
  int compared[3] = {0, 0, 0};
  for (int it = 0; it < 150; ++it) {
    GmPoint ctr{c(rng), c(rng)};
    int a = r(rng), b = r(rng);
    double tilt = ang(rng), u0 = ang(rng), sweep = sw(rng);
    PEEllarc arc = MakeArc(ctr, a, b, tilt, u0, sweep, it % 2);
    auto fa = FlattenEllipseSweep(ctr, a, b, tilt, u0 * kDeg, sweep * kDeg, 2000);
    SegXs xs;
    PESeg s{c(rng) * 2, c(rng) * 2, c(rng) * 2, c(rng) * 2};
    std::vector<LPoint> fs = {{(long double)s.GetEndLoc(PESeg::Start).x, (long double)s.GetEndLoc(PESeg::Start).y},
                              {(long double)s.GetEndLoc(PESeg::End).x, (long double)s.GetEndLoc(PESeg::End).y}};
    // xs is used again for the next pair, so its points have to be compared before the next call.
    int n = xs.SegXSeg(&arc, &s);
    compared[0] += Match(fa, fs, xs.pts, n, 2.0, it);
    GmPoint cc{c(rng), c(rng)};
    int cr = r(rng), c0 = ang(rng), csw = sw(rng);
    PEArc circ(cc, cr, Round(EllipseAt(cc, cr, cr, 0, c0 * kDeg)), Round(EllipseAt(cc, cr, cr, 0, (c0 + csw) * kDeg)),
               zem_CCW);
    n = xs.SegXSeg(&arc, &circ);
    compared[1] += Match(fa, FlattenEllipseSweep(cc, cr, cr, 0, c0 * kDeg, csw * kDeg, 2000), xs.pts, n, 4.0, it);
    GmPoint oc{c(rng), c(rng)};
    int oa = r(rng), ob = r(rng);
    double ot = ang(rng), ou = ang(rng), osw = sw(rng);
    PEEllarc other = MakeArc(oc, oa, ob, ot, ou, osw, it % 3 == 0);
    n = xs.SegXSeg(&arc, &other);
    compared[2] += Match(fa, FlattenEllipseSweep(oc, oa, ob, ot, ou * kDeg, osw * kDeg, 2000), xs.pts, n, 4.0, it);
  }
  // Skipped cases add nothing, so this makes sure that more than 60 of the 150 cases for each kind
  // of partner were really compared.
  for (int k = 0; k < 3; ++k) EXPECT_GT(compared[k], 60) << k;
}

}  // namespace

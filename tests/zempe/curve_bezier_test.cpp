// Cubic Bezier pieces: evaluation against the Bernstein form, inflection and
// loop analysis, bounds against sampling, monotone pieces, sectorizing,
// projection against dense sampling, joining, text round trips, crossings
// with every kind of piece against brute-force flattening, bi-arcs, offsets
// and the distance to a segment.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "curve_test_util.h"
#include "pe_test_util.h"

namespace {

using CurveBezierTest = PETest;

int32_t Rnd(double v) { return GmRoundToInt(v); }

PEBezier Bez(GmPoint a, GmPoint b, GmPoint c, GmPoint d) { return PEBezier(a, b, c, d); }

// Draws each coordinate from -range to range. Braced initialization evaluates its parts from left
// to right, so a given seed and library yield the same curves; with parentheses the order of the
// draws would be open.
PEBezier RandomBezier(std::mt19937& rng, int range) {
  std::uniform_int_distribution<int> c(-range, range);
  return PEBezier{GmPoint{c(rng), c(rng)}, GmPoint{c(rng), c(rng)}, GmPoint{c(rng), c(rng)}, GmPoint{c(rng), c(rng)}};
}

TEST_F(CurveBezierTest, EvaluationAndDerivativesFollowTheBernsteinForm) {
  std::mt19937 rng(1);
  for (int it = 0; it < 200; ++it) {
    PEBezier b = RandomBezier(rng, 100000);
    for (double t : {0.0, 0.1, 0.37, 0.5, 0.81, 1.0}) {
      LPoint ref = BezierAt(b, t);
      GmPoint p = b.Evaluate(t);
      // Evaluate returns integer points, so one unit of difference from the long double reference
      // is allowed.
      EXPECT_NEAR(p.x, double(ref.x), 1.0);
      EXPECT_NEAR(p.y, double(ref.y), 1.0);
      // First derivative against a central difference of the exact form.
      const long double h = 1e-6L;
      // At t = 0 and t = 1 one of the two samples lies just outside the curve's range. The cubic
      // polynomial is defined there too, so the ends need no one-sided difference.
      LPoint lo = BezierAt(b, t - h), hi = BezierAt(b, t + h);
      GmDPoint d = b.Differentiate(1, t);
      // The tolerance is relative, 1% of the derivative plus a small constant, because derivatives
      // here can reach hundreds of thousands.
      EXPECT_NEAR(d.x, double((hi.x - lo.x) / (2 * h)), 1e-2 * (1 + std::fabs(d.x)));
      EXPECT_NEAR(d.y, double((hi.y - lo.y) / (2 * h)), 1e-2 * (1 + std::fabs(d.y)));
    }
  }
  PEBezier b = Bez({0, 0}, {100, 300}, {200, 300}, {300, 0});
  // Third derivative is 6 * the third forward difference.
  EXPECT_DOUBLE_EQ(b.Differentiate(3, 0.3).x, 0.0);
  EXPECT_DOUBLE_EQ(b.Differentiate(3, 0.3).y, 6.0 * (0 - 3 * 300 + 3 * 300 - 0));
}

TEST_F(CurveBezierTest, AnalyzeTellsInflectionsCuspsAndLoops) {
  // features is the code Analyze returns: in these rows 0 for no feature, 1 for an inflection, 3
  // for a cusp and 4 for a loop. Valid rejects the last two but accepts an inflection.
  struct Case {
    const char* name;
    PEBezier b;
    int features;
    bool valid;
  } cases[] = {
      {"straight, inner points on the chord", Bez({0, 0}, {100, 0}, {200, 0}, {300, 0}), 0, true},
      {"arch", Bez({0, 0}, {100, 200}, {200, 200}, {300, 0}), 0, true},
      {"S shape", Bez({0, 0}, {100, 100}, {200, -100}, {300, 0}), 1, true},
      {"cusp", Bez({0, 0}, {300, 200}, {0, 200}, {300, 0}), 3, false},
      {"loop", Bez({0, 0}, {400, 300}, {-100, 300}, {300, 0}), 4, false},
  };
  for (auto& c : cases) {
    double t = -1;
    EXPECT_EQ(c.b.Analyze(t, 0.0), c.features) << c.name;
    EXPECT_EQ(c.b.Valid(), c.valid) << c.name;
  }
  double t = -1;
  cases[2].b.Analyze(t, 0.0);
  EXPECT_NEAR(t, 0.5, 1e-9);  // the S is symmetric about its middle
  PEBezier& straight = cases[0].b;
  EXPECT_TRUE(straight.IsFlat(0.001));
  std::unique_ptr<PEGeom> s(straight.Sectorize(1.0));
  // A curve lying on its chord needs no inner vertices, so the two ends are enough.
  EXPECT_EQ(static_cast<PELine*>(s.get())->GetVtxCount(), 2);
  // The S splits at its inflection.
  PEBezier sh = cases[2].b;
  double at = 0;
  // IntSplit shortens the curve it is called on to the first piece and returns the rest, which the
  // caller owns; hence the copy of the table's curve. At t = 0.5 the S is at x = (0 + 3 * 100 + 3
  // * 200 + 300) / 8 = 150 and y = (3 * 100 - 3 * 100) / 8 = 0.
  std::unique_ptr<PESeg> rest(sh.IntSplit(at));
  EXPECT_NEAR(at, 0.5, 1e-9);
  EXPECT_EQ(sh.GetEndLoc(PESeg::End), GmPoint(150, 0));
  EXPECT_EQ(rest->GetEndLoc(PESeg::Start), GmPoint(150, 0));
}

TEST_F(CurveBezierTest, BoundsAgreeWithSampling) {
  std::mt19937 rng(2);
  for (int it = 0; it < 300; ++it) {
    PEBezier b = RandomBezier(rng, 50000);
    GmBbox box = b.Bounds();
    long double l = 1e300L, r = -1e300L, bo = 1e300L, t = -1e300L;
    for (const LPoint& p : FlattenBezier(b, 4000)) {
      l = std::min(l, p.x);
      r = std::max(r, p.x);
      bo = std::min(bo, p.y);
      t = std::max(t, p.y);
    }
    // Extremes within the end snap (5) of an end count as the end; points
    // are truncated.
    EXPECT_NEAR(box.Left(), double(l), 6.0) << it;
    EXPECT_NEAR(box.Right(), double(r), 6.0) << it;
    EXPECT_NEAR(box.Bottom(), double(bo), 6.0) << it;
    EXPECT_NEAR(box.Top(), double(t), 6.0) << it;
    GmBbox approx = b.ApproxBounds();
    // The quick bounds must enclose the exact ones, except for a monotone curve, where this is not
    // demanded.
    EXPECT_TRUE(approx.Contains(box) || b.IsMonotone()) << it;
  }
}

TEST_F(CurveBezierTest, MonotonePiecesChainAndMeetLevel) {
  PEBezier arch = Bez({0, 0}, {100, 200}, {200, 200}, {300, 0});
  EXPECT_FALSE(arch.IsMonotone());
  PEList pieces;
  // The arch turns once in y, at t = 0.5, and not at all in x, which gives two pieces meeting at
  // (150, 150).
  ASSERT_EQ(arch.MakeMonotoneEdges(pieces), 2);
  auto* a = static_cast<PEBezier*>(pieces.GetFirst());
  auto* b = static_cast<PEBezier*>(a->GetNext());
  GmPoint m = a->GetEndLoc(PESeg::End);
  EXPECT_EQ(m, b->GetEndLoc(PESeg::Start));
  // With the neighbouring control points at the height of the joint, neither piece can overshoot
  // it, so both stay monotone in y.
  EXPECT_EQ(a->GetCntrlPt(2).y, m.y);  // horizontal tangent on both sides
  EXPECT_EQ(b->GetCntrlPt(1).y, m.y);
  std::mt19937 rng(3);
  for (int it = 0; it < 200; ++it) {
    PEBezier c = RandomBezier(rng, 30000);
    PEList list;
    int n = c.MakeMonotoneEdges(list);
    ASSERT_GE(n, 1);
    // Each coordinate has a quadratic derivative with at most two roots, so turning points alone
    // make at most 2 + 2 cuts and five pieces. The limit of 6 leaves one to spare.
    ASSERT_LE(n, 6);
    GmPoint at = c.GetEndLoc(PESeg::Start);
    for (const PEGeom* g = list.GetFirst(); g; g = g->GetNext()) {
      auto* p = static_cast<const PEBezier*>(g);
      // The chain is compared exactly: each piece must start on the very integer point where the
      // previous one ended, with no gap even of one unit.
      EXPECT_EQ(p->GetEndLoc(PESeg::Start), at) << it;
      EXPECT_TRUE(p->IsMonotone()) << it;
      at = p->GetEndLoc(PESeg::End);
    }
    EXPECT_EQ(at, c.GetEndLoc(PESeg::End)) << it;
  }
}

TEST_F(CurveBezierTest, SectorizeStaysWithinTheTolerance) {
  std::mt19937 rng(4);
  for (int it = 0; it < 60; ++it) {
    PEBezier b = RandomBezier(rng, 20000);
    const double tol = 20.0;
    std::unique_ptr<PEGeom> g(b.Sectorize(tol));
    std::vector<GmVertex> v = Vertices(*static_cast<PELine*>(g.get()));
    ASSERT_GE(v.size(), 2u);
    EXPECT_EQ(v.front().GetLoc(), b.GetEndLoc(PESeg::Start));
    EXPECT_EQ(v.back().GetLoc(), b.GetEndLoc(PESeg::End));
    // Closeness is checked both ways. Vertices near the curve alone would also pass a polyline
    // that cuts off a bulge, so points of the curve are measured against the polyline as well.
    std::vector<LPoint> curve = FlattenBezier(b, 4000);
    std::vector<LPoint> poly;
    for (const GmVertex& x : v) {
      EXPECT_EQ(x.GetType(), GmVertex::VtxPlain);
      poly.push_back({(long double)x.x, (long double)x.y});
      // Vertices lie on the curve up to the rounding of each integer halving.
      EXPECT_LT(double(DistToPolyline(curve, poly.back())), 8.0) << it;
    }
    // Every point of the curve lies near the polyline.
    for (size_t i = 0; i < curve.size(); i += 37) EXPECT_LT(double(DistToPolyline(poly, curve[i])), tol + 8) << it;
  }
}

// A tolerance below one unit never ended where a halving rounded its middle
// point onto an end (the half was the whole piece again); a tolerance of 0
// or less, or not a number, halved a curve across the coordinate range into
// a billion chords. Both end now, with chords bounded by the curve's size.
TEST_F(CurveBezierTest, SectorizeOfAnyToleranceIsBounded) {
  const double nan = std::nan("");
  // The three sizes stress different limits. In the 3-unit curve halving soon rounds onto an end;
  // the largest spans 1400000000 on each axis, which fits 32 bits while twice that does not.
  PEBezier small(GmPoint(0, 0), GmPoint(0, 3), GmPoint(3, 3), GmPoint(3, 0));
  PEBezier mid(GmPoint(0, 0), GmPoint(10000, 30000), GmPoint(30000, 30000), GmPoint(40000, 0));
  PEBezier huge(GmPoint(-700000000, -700000000), GmPoint(-700000000, 700000000), GmPoint(700000000, 700000000),
                GmPoint(700000000, -700000000));
  for (const PEBezier* b : {&small, &mid, &huge})
    for (double tol : {0.5, 0.0, -5.0, nan}) {
      // Comparisons with a tolerance that is not a number are false, so a plain "close enough"
      // test could not end the halving; the bound has to come from the curve's size.
      std::unique_ptr<PEGeom> g(b->Sectorize(tol));
      std::vector<GmVertex> v = Vertices(*static_cast<PELine*>(g.get()));
      ASSERT_LE(v.size(), 2000u) << tol;
      // This must stay an ASSERT: front() and back() below are undefined on an empty vector.
      ASSERT_GE(v.size(), 2u) << tol;
      EXPECT_EQ(v.front().GetLoc(), b->GetEndLoc(PESeg::Start));
      EXPECT_EQ(v.back().GetLoc(), b->GetEndLoc(PESeg::End));
    }
}

TEST_F(CurveBezierTest, ProjectionAgreesWithDenseSampling) {
  std::mt19937 rng(6);
  std::uniform_int_distribution<int> c(-60000, 60000);
  for (int it = 0; it < 200; ++it) {
    PEBezier b = RandomBezier(rng, 50000);
    GmPoint p{c(rng), c(rng)};
    double t = b.PointProject(p);
    ASSERT_GE(t, 0.0);
    ASSERT_LE(t, 1.0);
    long double ref = DistToPolyline(FlattenBezier(b, 4000), {(long double)p.x, (long double)p.y});
    double got = GmDPoint(b.Evaluate(t)).Distance(GmDPoint(p));
    // Distances are compared and not parameters, because two separate places on a curve can be
    // equally near to the point. The slack covers the integer rounding in Evaluate and the chords
    // of the reference.
    EXPECT_NEAR(got, double(ref), 2.5) << it;
  }
  PEBezier b = Bez({0, 0}, {100, 300}, {400, 300}, {500, 0});
  // The curve's own end points must map to exactly 0 and 1, without the tolerance used for other
  // points.
  EXPECT_EQ(b.PointInvert(GmPoint(0, 0)), 0.0);
  EXPECT_EQ(b.PointInvert(GmPoint(500, 0)), 1.0);
  EXPECT_EQ(b.PointProject(GmPoint(0, 0)), 0.0);
}

TEST_F(CurveBezierTest, TangentsSplitsAndJoin) {
  PEBezier b = Bez({0, 0}, {100, 300}, {400, 300}, {500, 0});
  EXPECT_EQ(b.GetTangent(0), b.EndTangent(PESeg::Start));
  EXPECT_EQ(b.GetTangent(1), b.EndTangent(PESeg::End));
  GmDPoint t = b.GetTangent(0.5), d = b.Differentiate(1, 0.5);
  // A cross product near zero shows the two vectors are parallel, but it would accept opposite
  // ones too; the positive dot product that follows settles the direction.
  EXPECT_NEAR(t.x * d.y - t.y * d.x, 0.0, 1e-6 * t.Norm() * d.Norm() + 1.0);
  EXPECT_GT(t.DotProduct(d), 0.0);
  EXPECT_LT(b.EndCurvature(PESeg::Start), 0.0);  // turns right
  EXPECT_EQ(b.EndCurvatureSign(PESeg::Start), -1);
  PEBezier c = b;
  // ParSplit leaves the first half in c and returns the second, which the caller owns. Join reads
  // that half without taking it over, since the unique_ptr still deletes it.
  std::unique_ptr<PESeg> second(c.ParSplit(0.5, false));
  EXPECT_EQ(c.GetEndLoc(PESeg::End), b.Evaluate(0.5));
  ASSERT_TRUE(c.Join(second.get()));
  for (int i = 0; i < 4; ++i) {
    // Halving rounds to integers, and recovering a control point from a half doubles that error,
    // so a rejoined curve may differ by 2.
    EXPECT_NEAR(c.GetCntrlPt(i).x, b.GetCntrlPt(i).x, 2) << i;
    EXPECT_NEAR(c.GetCntrlPt(i).y, b.GetCntrlPt(i).y, 2) << i;
  }
  // Unused hooks leave the curve alone.
  PEBezier e = b;
  e.SetEndSlope(PESeg::Start, 3.0);
  EXPECT_TRUE(e.DoIsIdentical(&b));
  EXPECT_EQ(e.GetEndSlope(PESeg::End), 1.0);
  PEBezier r = b;
  r.Reverse();
  EXPECT_EQ(r.GetCntrlPt(1), b.GetCntrlPt(2));
  EXPECT_EQ(r.GetEndLoc(PESeg::Start), b.GetEndLoc(PESeg::End));
}

TEST_F(CurveBezierTest, SavedTextReadsBackEqual) {
  PEBezier b = Bez({-5, 7}, {100, 300}, {400, -300}, {500, 12});
  std::string text = SaveText(b);
  std::unique_ptr<PEGeom> g(ReadText(text));
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetGeomType(), PE_BEZIER);
  auto* r = static_cast<PEBezier*>(g.get());
  EXPECT_TRUE(r->DoIsIdentical(&b));
  // The array has one slot more than the four vertices expected.
  GmVertex v[5];
  ASSERT_EQ(r->GetDefVtxs(v), 4);
  // The type tells control points from curve ends: the inner point is tagged as Bezier, the last
  // one as plain.
  EXPECT_EQ(v[1].GetType(), GmVertex::VtxBezier);
  EXPECT_EQ(v[3].GetType(), GmVertex::VtxPlain);
  EXPECT_EQ(SaveText(*r), text);
  std::string cut = text.substr(0, text.size() / 2);
  // Text that breaks off must give no object at all, not a partly filled curve.
  std::unique_ptr<PEGeom> bad(ReadText(cut));
  EXPECT_EQ(bad, nullptr);
}

// Crossings reported against brute-force crossings of the flattened curves;
// cases with a near-tangent crossing, two crossings close together or a
// crossing near an end are skipped (the engine snaps there).
template <class Reported>
int CompareCrossings(const std::vector<LPoint>& a, const std::vector<LPoint>& b, const Reported& got, int n,
                     double tol, const char* what, int it) {
  // Returns 1 when the case was compared and 0 when it was skipped, so that the caller can count
  // how many cases really took part.
  std::vector<BruteCrossing> ref = BruteCrossings(a, b);
  for (const BruteCrossing& c : ref) {
    // A sine of 0.15 is a crossing angle of about 8.6 degrees; below that a small shift of either
    // curve moves the crossing a long way.
    if (c.sine < 0.15) return 0;
    for (const LPoint& e : {a.front(), a.back(), b.front(), b.back()})
      if (Dist(c.p, e) < 30) return 0;
    // The addresses tell a crossing from itself, so both loops must run over references into ref
    // and not over copies.
    for (const BruteCrossing& d : ref)
      if (&c != &d && Dist(c.p, d.p) < 60) return 0;
  }
  // The loop below looks for a reported point near each expected one and would miss surplus
  // points, so the counts must match as well. Expected crossings lie at least 60 apart and tol is
  // at most 6, so one reported point cannot serve two of them.
  EXPECT_EQ(n, int(ref.size())) << what << " " << it;
  for (const BruteCrossing& c : ref) {
    long double nearest = 1e300L;
    for (int i = 0; i < n; ++i) nearest = std::min(nearest, Dist(c.p, {(long double)got[i].x, (long double)got[i].y}));
    EXPECT_LT(double(nearest), tol) << what << " " << it << " at (" << double(c.p.x) << ", " << double(c.p.y) << ")";
  }
  return 1;
}

TEST_F(CurveBezierTest, CrossingsAgreeWithBruteForceFlattening) {
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> c(-20000, 20000), r(500, 20000), ang(-180, 179);
  int compared[4] = {0, 0, 0, 0};
  for (int it = 0; it < 150; ++it) {
    PEBezier b = RandomBezier(rng, 20000);
    std::vector<LPoint> fb = FlattenBezier(b, 1000);
    // One result object serves all four kinds. Each SegXSeg call returns a count that belongs to
    // the points then in xs.pts, so the comparison must run before the next call.
    SegXs xs;
    // Straight segment.
    PESeg s{c(rng), c(rng), c(rng), c(rng)};
    std::vector<LPoint> fs = {{(long double)s.GetEndLoc(PESeg::Start).x, (long double)s.GetEndLoc(PESeg::Start).y},
                              {(long double)s.GetEndLoc(PESeg::End).x, (long double)s.GetEndLoc(PESeg::End).y}};
    int n = xs.SegXSeg(&b, &s);
    compared[0] += CompareCrossings(fb, fs, xs.pts, n, 3.0, "segment", it);
    // Another Bezier.
    PEBezier o = RandomBezier(rng, 20000);
    n = xs.SegXSeg(&b, &o);
    compared[1] += CompareCrossings(fb, FlattenBezier(o, 1000), xs.pts, n, 4.0, "bezier", it);
    // Circular arc, counter-clockwise or clockwise.
    GmPoint ctr{c(rng), c(rng)};
    // The sweep ranges from 30 to 329 degrees and so never closes the circle. For it = 9 it is 30
    // + 333 % 300 = 63.
    int rad = r(rng), a0 = ang(rng), sweep = 30 + (it * 37) % 300;
    bool cw = it % 2;
    // The arc's ends are rounded to integers and so lie slightly off the exact circle that the
    // reference follows; the tolerance has to absorb this.
    GmPoint ps = ctr + GmPoint(Rnd(rad * std::cos(a0 * GmDegToRad)), Rnd(rad * std::sin(a0 * GmDegToRad)));
    double a1 = a0 + (cw ? -sweep : sweep);
    GmPoint pe = ctr + GmPoint(Rnd(rad * std::cos(a1 * GmDegToRad)), Rnd(rad * std::sin(a1 * GmDegToRad)));
    PEArc arc(ctr, rad, ps, pe, cw ? zem_CKW : zem_CCW);
    n = xs.SegXSeg(&b, &arc);
    // The signed difference a1 - a0 carries the direction: with a0 = 170 and a clockwise sweep of
    // 63, a1 is 107 and the reference runs over -63 degrees.
    compared[2] += CompareCrossings(fb, FlattenEllipseSweep(ctr, rad, rad, 0, a0 * GmDegToRad, (a1 - a0) * GmDegToRad, 1000),
                                    xs.pts, n, 4.0, "arc", it);
    // Elliptical arc on an axis-aligned or turned ellipse, travelled
    // counter-clockwise over eccentric anomalies u0 .. u0 + sweep.
    int ma = r(rng), mi = std::max(300, ma / 3);
    // The tilt cycles through 0, 25 and 50 degrees, so a third of the cases are axis-aligned.
    double tilt = (it % 3) * 25.0, u0 = a0 * GmDegToRad, du = sweep * GmDegToRad;
    LPoint e0 = EllipseAt(ctr, ma, mi, tilt, u0), e1 = EllipseAt(ctr, ma, mi, tilt, u0 + du);
    PEEllarc ell(ctr, ma, mi, GmPoint(Rnd(double(e0.x)), Rnd(double(e0.y))),
                 GmPoint(Rnd(double(e1.x)), Rnd(double(e1.y))), tilt, zem_CCW);
    n = xs.SegXSeg(&b, &ell);
    // Through the circle frame of the ellipse, whose stretch the rounding of
    // the mapped control points follows.
    compared[3] += CompareCrossings(fb, FlattenEllipseSweep(ctr, ma, mi, tilt, u0, du, 1000), xs.pts, n, 6.0,
                                    "elliptical arc", it);
  }
  // Skipped cases count as 0, so without this check the test could pass while comparing nothing.
  // More than 40 of the 150 rounds must be usable for each kind.
  for (int k = 0; k < 4; ++k) EXPECT_GT(compared[k], 40) << "kind " << k;
}

TEST_F(CurveBezierTest, OverlappingCurvesReportTheOuterEnds) {
  PEBezier a = Bez({0, 0}, {1000, 3000}, {4000, 3000}, {5000, 0});
  bool overlap = false;
  GmPoint pts[SegXs::kMax];
  double p[SegXs::kMax], q[SegXs::kMax];
  // A curve meets itself at infinitely many points. The result is then the overlap flag with the
  // two ends of the shared stretch, not a list of crossings.
  int n = a.IntersectBezier(a, pts, p, q, overlap);
  EXPECT_TRUE(overlap);
  ASSERT_EQ(n, 2);
  std::vector<GmPoint> got(pts, pts + n);
  // Sorting keeps the test independent of the order in which the two ends are reported.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got[0], GmPoint(0, 0));
  EXPECT_EQ(got[1], GmPoint(5000, 0));
}

TEST_F(CurveBezierTest, BiArcsChainAndKeepTheEndTangents) {
  // A quarter circle of radius 10000 as a cubic becomes that circle's arc.
  PEBezier quarter = Bez({10000, 0}, {10000, 5523}, {5523, 10000}, {0, 10000});
  PEList one;
  ASSERT_EQ(quarter.BiArcs(one), 1);
  ASSERT_EQ(one.GetFirst()->GetGeomType(), PE_ARC);
  auto* arc = static_cast<PEArc*>(one.GetFirst());
  EXPECT_LE(arc->GetCenter().Distance(GmPoint(0, 0)), 2.0);
  EXPECT_NEAR(arc->GetRadius(), 10000, 2);
  EXPECT_EQ(arc->GetDir(), zem_CCW);
  // An S curve is split at its inflection first; the pieces chain from end
  // to end and leave along the curve's own end tangents.
  PEBezier s = Bez({0, 0}, {3000, 4000}, {2000, -4000}, {6000, 0});
  PEList arcs;
  int n = s.BiArcs(arcs);
  // One arc bends to one side throughout, so a curve with an inflection needs at least two.
  ASSERT_GE(n, 2);
  EXPECT_EQ(int(arcs.Count()), n);
  GmPoint at = s.GetEndLoc(PESeg::Start);
  for (const PEGeom* g = arcs.GetFirst(); g; g = g->GetNext()) {
    auto* p = static_cast<const PESeg*>(g);
    EXPECT_EQ(p->GetEndLoc(PESeg::Start), at);
    at = p->GetEndLoc(PESeg::End);
  }
  EXPECT_EQ(at, s.GetEndLoc(PESeg::End));
  // Measured in degrees. The wrap at 180 does no harm here: the curve leaves along (3000, 4000),
  // about 53 degrees, and arrives along (4000, 4000), 45 degrees.
  auto angle = [](GmDPoint v) { return std::atan2(v.y, v.x) * GmRadToDeg; };
  EXPECT_NEAR(angle(static_cast<const PESeg*>(arcs.GetFirst())->EndTangent(PESeg::Start)),
              angle(s.EndTangent(PESeg::Start)), 1.0);
  EXPECT_NEAR(angle(static_cast<const PESeg*>(arcs.GetLast())->EndTangent(PESeg::End)), angle(s.EndTangent(PESeg::End)),
              1.0);
}

TEST_F(CurveBezierTest, OffsetPiecesKeepTheDistance) {
  PEBezier b = Bez({0, 0}, {1000, 3000}, {4000, 3000}, {5000, 0});
  std::vector<LPoint> curve = FlattenBezier(b, 20000);
  for (double d : {200.0, -200.0}) {
    PEList out;
    PEList connectors;
    int n = b.OffsetEdges(d, PEGeom::CornerRound, out, &connectors);
    ASSERT_GE(n, 3);
    ASSERT_GE(out.Count(), 1u);
    GmPoint at(0, 0);
    // The first piece has no predecessor, and it starts about 200 units away from the curve's
    // origin, so at holds nothing comparable until one piece is done.
    bool firstPiece = true;
    for (const PEGeom* g = out.GetFirst(); g; g = g->GetNext()) {
      auto* s = static_cast<const PESeg*>(g);
      if (!firstPiece) {
        // Neighbouring pieces may miss each other by up to 2 units, unlike the exact chains
        // required of monotone pieces and bi-arcs.
        EXPECT_LE(s->GetEndLoc(PESeg::Start).Distance(at), 2.0);
      }
      firstPiece = false;
      at = s->GetEndLoc(PESeg::End);
      for (double t = 0; t <= 1.0; t += 0.05) {
        GmPoint p = s->Evaluate(t);
        // The distance carries no sign, so this passes for an offset on either side; the check
        // after the loop tells the sides apart.
        EXPECT_NEAR(double(DistToPolyline(curve, {(long double)p.x, (long double)p.y})), std::fabs(d), 6.0) << d;
      }
    }
    // A positive offset lies to the left of travel: above this arch.
    GmPoint mid = static_cast<const PESeg*>(out.GetFirst())->GetEndLoc(PESeg::End);
    // The arch peaks at y = (3 * 3000 + 3 * 3000) / 8 = 2250, so the threshold is 2050. The inner
    // offset peaks at about that height, which is why the comparison is strict.
    EXPECT_EQ(mid.y > b.Evaluate(0.5).y - 200, d > 0);
  }
}

TEST_F(CurveBezierTest, DistanceToASegmentAgreesWithSampling) {
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> c(-30000, 30000);
  for (int it = 0; it < 100; ++it) {
    PEBezier b = RandomBezier(rng, 20000);
    PESeg s{c(rng), c(rng), c(rng), c(rng)};
    SegXs xs;
    // Crossing pairs are left out: their distance is 0 and the nearest points need not be unique.
    if (xs.SegXSeg(&b, &s) > 0) continue;
    GmPoint mine, theirs;
    double d = b.DistToSeg(&s, mine, theirs);
    std::vector<LPoint> seg = {{(long double)s.GetEndLoc(PESeg::Start).x, (long double)s.GetEndLoc(PESeg::Start).y},
                               {(long double)s.GetEndLoc(PESeg::End).x, (long double)s.GetEndLoc(PESeg::End).y}};
    long double ref = 1e300L;
    // Measuring from curve samples to the exact segment is enough, since the smallest distance is
    // the same from either side.
    for (const LPoint& p : FlattenBezier(b, 20000)) ref = std::min(ref, DistToPolyline(seg, p));
    EXPECT_NEAR(d, double(ref), 3.0) << it;
    // The two returned points must themselves lie the reported distance apart, which catches a
    // correct distance paired with the wrong points.
    EXPECT_NEAR(GmDPoint(mine).Distance(GmDPoint(theirs)), d, 2.0) << it;
  }
}

}  // namespace

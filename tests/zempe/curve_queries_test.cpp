// Position queries of the curved pieces: horizontal intercepts, point sides,
// snap points and distances between curved pieces, each checked against the
// curves' defining formulas or dense sampling.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "curve_test_util.h"
#include "pe_test_util.h"

namespace {

using CurveQueryTest = PETest;

TEST_F(CurveQueryTest, BezierInterceptsAndSides) {
  PEBezier b(GmPoint(0, 0), GmPoint(1000, 3000), GmPoint(4000, 3000), GmPoint(5000, 0));
  double x = 0;
  EXPECT_FALSE(b.GetYIntercept(-1, x));
  EXPECT_FALSE(b.GetYIntercept(2300, x));  // above the top (2250)
  ASSERT_TRUE(b.GetYIntercept(0, x));
  EXPECT_EQ(x, 0.0);
  // Heights between the two ends only (the pieces asked are monotone).
  EXPECT_FALSE(b.GetYIntercept(1000, x));
  PEBezier rising(GmPoint(0, 0), GmPoint(1000, 3000), GmPoint(4000, 5000), GmPoint(5000, 6000));
  ASSERT_TRUE(rising.GetYIntercept(3000, x));
  double t = rising.PointProject(GmPoint(GmRoundToInt(x), 3000));
  EXPECT_NEAR(double(BezierAt(rising, t).y), 3000, 2);
  EXPECT_NEAR(double(BezierAt(rising, t).x), x, 2);
  EXPECT_EQ(b.PointOnSeg(GmPoint(0, 0), 2.0), 0);
  EXPECT_EQ(b.PointOnSeg(b.Evaluate(0.3), 3.0), 0);
  // Travel runs left to right over the arch: below it is to the right.
  EXPECT_EQ(b.PointOnSeg(GmPoint(2500, 1000), 2.0), -1);
  EXPECT_EQ(b.PointOnSeg(GmPoint(2500, 3000), 2.0), 1);
}

TEST_F(CurveQueryTest, BezierSidesAgreeWithTheNearestSample) {
  std::mt19937 rng(32);
  std::uniform_int_distribution<int> c(-20000, 20000);
  int checked = 0;
  for (int it = 0; it < 300; ++it) {
    PEBezier b{GmPoint{c(rng), c(rng)}, GmPoint{c(rng), c(rng)}, GmPoint{c(rng), c(rng)}, GmPoint{c(rng), c(rng)}};
    double t0 = 0;
    if (b.Analyze(t0, 0.0) >= 3) continue;  // cusps and loops have no clear sides
    GmPoint p{c(rng), c(rng)};
    auto pts = FlattenBezier(b, 8000);
    size_t k = 0;
    long double best = 1e300L;
    for (size_t i = 0; i < pts.size(); ++i) {
      long double d = Dist(pts[i], {(long double)p.x, (long double)p.y});
      if (d < best) best = d, k = i;
    }
    if (best < 50 || k == 0 || k + 1 == pts.size()) continue;  // near the curve or nearest to an end
    LPoint tan{pts[k + 1].x - pts[k - 1].x, pts[k + 1].y - pts[k - 1].y};
    long double cross = tan.x * (p.y - pts[k].y) - tan.y * (p.x - pts[k].x);
    EXPECT_EQ(b.PointOnSeg(p, 2.0), cross > 0 ? 1 : -1) << it;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST_F(CurveQueryTest, EllarcInterceptsAndDistances) {
  PEEllarc a(O, 1000, 500, GmPoint(1000, 0), GmPoint(-1000, 0), 0.0, zem_CCW);  // the upper half
  PEEllarc quarter(O, 1000, 500, GmPoint(1000, 0), GmPoint(0, 500), 0.0, zem_CCW);
  double x = 0;
  ASSERT_TRUE(quarter.GetYIntercept(250, x));
  EXPECT_NEAR(x, 1000 * std::sqrt(0.75), 1.0);
  EXPECT_FALSE(quarter.GetYIntercept(600, x));
  PEEllarc half(O, 1000, 500, GmPoint(0, -500), GmPoint(0, 500), 0.0, zem_CCW);  // the right half
  ASSERT_TRUE(half.GetYIntercept(-250, x));
  EXPECT_NEAR(x, 1000 * std::sqrt(0.75), 1.0);
  std::mt19937 rng(31);
  std::uniform_int_distribution<int> c(-3000, 3000);
  auto arcPts = FlattenEllipseSweep(O, 1000, 500, 0, 0, 180 * kDeg, 1000);
  for (int it = 0; it < 60; ++it) {
    PESeg s{c(rng), c(rng) + 3000, c(rng), c(rng) + 3000};
    SegXs xs;
    if (xs.SegXSeg(&a, &s) > 0) continue;
    GmPoint mine, theirs;
    double d = a.DistToSeg(&s, mine, theirs);
    std::vector<LPoint> seg = {{(long double)s.GetEndLoc(PESeg::Start).x, (long double)s.GetEndLoc(PESeg::Start).y},
                               {(long double)s.GetEndLoc(PESeg::End).x, (long double)s.GetEndLoc(PESeg::End).y}};
    long double ref = 1e300L;
    for (const LPoint& p : arcPts) ref = std::min(ref, DistToPolyline(seg, p));
    EXPECT_NEAR(d, double(ref), 3.0) << it;
    // Against a circular arc below the ellipse.
    int r = 200 + std::abs(c(rng)) / 10;
    GmPoint cc(c(rng) / 3, -1500 - r);
    PEArc arc(cc, r, cc + GmPoint(r, 0), cc - GmPoint(r, 0), zem_CCW);
    d = a.DistToArc(&arc, mine, theirs);
    auto circ = FlattenEllipseSweep(cc, r, r, 0, 0, 180 * kDeg, 400);
    ref = 1e300L;
    for (const LPoint& p : arcPts) ref = std::min(ref, DistToPolyline(circ, p));
    EXPECT_NEAR(d, double(ref), 3.0) << it;
  }
}

TEST_F(CurveQueryTest, DistancesBetweenCurvedPiecesThroughTheDispatcher) {
  PEBezier b(GmPoint(0, 0), GmPoint(1000, 3000), GmPoint(4000, 3000), GmPoint(5000, 0));
  PEEllarc e(GmPoint(2500, 4000), 1000, 500, GmPoint(3500, 4000), GmPoint(1500, 4000), 0.0, zem_CCW);
  GeomDist dist;
  GmPoint p, q;
  double d = dist.Distance(&b, &e, p, q);
  // Top of the arch 2250, the ellipse reaches down to 3500 only below its
  // centre, but this arc is the upper half: its ends at height 4000 are
  // nearest.
  auto bp = FlattenBezier(b, 4000);
  auto ep = FlattenEllipseSweep(GmPoint(2500, 4000), 1000, 500, 0, 0, 180 * kDeg, 4000);
  long double ref = 1e300L;
  for (const LPoint& x : ep) ref = std::min(ref, DistToPolyline(bp, x));
  EXPECT_NEAR(d, double(ref), 5.0);
  PEEllipse full(GmPoint(2500, 4000), 1000, 500, 0.0, zem_CKW);
  PECircle circle(GmPoint(2500, 1000), 300, zem_CKW);
  GmPoint onE, onC;
  EXPECT_NEAR(full.DistToCircle(circle, onE, onC), 4000 - 500 - 1000 - 300, 2.0);
  EXPECT_EQ(onE, GmPoint(2500, 3500));
}

TEST_F(CurveQueryTest, SnapPointsOfCurvedPieces) {
  PEBezier b(GmPoint(0, 0), GmPoint(10000, 30000), GmPoint(40000, 30000), GmPoint(50000, 0));
  GmPoint out, second;
  ASSERT_TRUE(b.GetSegMidPoint(O, O, out, &second));
  EXPECT_LE(out.Distance(b.Evaluate(0.5)), 150.0);  // symmetric: the middle of the length is the middle
  ASSERT_TRUE(b.GetNearestPoint(GmPoint(25000, 40000), GmPoint(25000, 40000), out, &second));
  EXPECT_LE(out.Distance(b.Evaluate(0.5)), 150.0);
  // A point beyond the start snaps to the start.
  ASSERT_TRUE(b.GetNearestPoint(GmPoint(-5000, -5000), GmPoint(-5000, -5000), out, &second));
  EXPECT_EQ(out, GmPoint(0, 0));
  PEEllarc a(O, 10000, 5000, GmPoint(10000, 0), GmPoint(-10000, 0), 0.0, zem_CCW);
  ASSERT_TRUE(a.GetPerpendicularPoint(GmPoint(0, 9000), GmPoint(0, 9000), out, &second));
  EXPECT_LE(out.Distance(GmPoint(0, 5000)), 150.0);
  ASSERT_TRUE(a.GetCenterPoint(GmPoint(100, 0), O, out, &second));
  EXPECT_EQ(out, O);
  EXPECT_EQ(second, GmPoint(0, -100));
}

}  // namespace

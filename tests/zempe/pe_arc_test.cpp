// Circular arcs: monotone splitting, sectorizing, offsets, parameters and
// transforms; random segment-arc crossings against a long-double brute force.
#include <cmath>
#include <memory>
#include <random>

#include "GmMatrix.h"
#include "pe_test_util.h"

namespace {

using ArcTest = PETest;

TEST_F(ArcTest, MonotoneTests) {
  PEArc quarter(O, 100, GmPoint(100, 0), GmPoint(0, 100), zem_CCW);
  EXPECT_TRUE(quarter.IsMonotone());
  PEArc half(O, 100, GmPoint(100, 0), GmPoint(-100, 0), zem_CCW);
  EXPECT_FALSE(half.IsMonotone());
  std::unique_ptr<PESeg> second(half.MonotoneSplit(false));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(half.GetEndLoc(PESeg::End), GmPoint(0, 100));
  EXPECT_EQ(second->GetEndLoc(PESeg::Start), GmPoint(0, 100));
  EXPECT_EQ(second->GetEndLoc(PESeg::End), GmPoint(-100, 0));
  PEArc nearAxis(O, 100, GmPoint(100, 0), GmPoint(-3, 100), zem_CCW);  // 90 degrees lies 3 units from the end
  EXPECT_TRUE(nearAxis.IsMonotone());
  PEArc closed(O, 100, GmPoint(0, 100), GmPoint(0, 100), zem_CCW);
  EXPECT_FALSE(closed.IsMonotone());
  std::unique_ptr<PESeg> other(closed.MonotoneSplit(false));
  EXPECT_EQ(closed.GetEndLoc(PESeg::End), GmPoint(0, -100));  // split at 90 + 180
  PEList edges;
  EXPECT_EQ(PEArc(O, 100, GmPoint(100, 0), GmPoint(100, -1), zem_CCW).MakeMonotoneEdges(edges), 4);
}

TEST_F(ArcTest, SectorizeAQuarterArc) {
  PEArc a(O, 1000, GmPoint(1000, 0), GmPoint(0, 1000), zem_CCW);
  std::unique_ptr<PEGeom> s(a.Sectorize(10));
  auto* line = static_cast<PELine*>(s.get());
  ASSERT_EQ(line->GetVtxCount(), 7);  // 6 chords of 15 degrees
  std::vector<GmVertex> v = Vertices(*line);
  EXPECT_EQ(v[1].GetLoc(), GmPoint(966, 259));
  PEArc cw(O, 1000, GmPoint(0, 1000), GmPoint(1000, 0), zem_CKW);
  std::unique_ptr<PEGeom> sc(cw.Sectorize(10));
  EXPECT_EQ(Vertices(*static_cast<PELine*>(sc.get()))[0].GetLoc(), GmPoint(0, 1000));
}

TEST_F(ArcTest, OffsetsEvaluateAndSplits) {
  PEArc a(O, 100, GmPoint(100, 0), GmPoint(0, 100), zem_CCW);
  GmDPoint o0, o1;
  EXPECT_FALSE(a.OffsetEnds(100, o0, o1));
  EXPECT_EQ(o0, GmDPoint(0, 0));
  EXPECT_TRUE(a.OffsetEnds(-10, o0, o1));  // to the right of a left turn: outward
  EXPECT_EQ(o0, GmDPoint(110, 0));
  EXPECT_EQ(a.Evaluate(225), GmPoint(-70, -70));
  PEArc cw(O, 100, GmPoint(0, 100), GmPoint(100, 0), zem_CKW);
  double t = 0;
  std::unique_ptr<PESeg> rest(cw.IntSplit(t));
  EXPECT_DOUBLE_EQ(t, 45.0);
  EXPECT_EQ(cw.GetEndLoc(PESeg::End), GmPoint(70, 70));
  EXPECT_DOUBLE_EQ(a.EndCurvature(PESeg::Start), -0.01);
  EXPECT_DOUBLE_EQ(cw.GetLength(), 45.0 * 100 * 0.017453292519943295);
  // Straight down from the centre is -90 as a parameter, 270 as a direction.
  EXPECT_DOUBLE_EQ(a.PointInvert(GmPoint(0, -50)), -90.0);
}

TEST_F(ArcTest, FlatArcsAndThreePointArcs) {
  PEArc flat(GmPoint(0, -1000000), 1000000, GmPoint(-1000, 0), GmPoint(1000, 0), zem_CKW);
  EXPECT_TRUE(flat.IsFlat(10.0));
  PEArc half(O, 100, GmPoint(100, 0), GmPoint(-100, 0), zem_CCW);
  EXPECT_FALSE(half.IsFlat(10.0));
  PEArc three(GmPoint(100, 0), GmPoint(0, 100), GmPoint(-100, 0));
  EXPECT_EQ(three.GetCenter(), O);
  EXPECT_EQ(three.GetRadius(), 100);
  EXPECT_EQ(three.GetDir(), zem_CCW);
  EXPECT_EQ(PEArc::CreateArc3Pt(GmPoint(0, 0), GmPoint(1, 1), GmPoint(2, 2)), nullptr);
  // Off the origin the centre keeps its sign: (2,1), (1,2), (0,1) lie on the
  // unit circle round (1,1); (1300,200), (1000,500), (700,200) on radius 300
  // round (1000,200), turning counter-clockwise.
  PEArc unit(GmPoint(2, 1), GmPoint(1, 2), GmPoint(0, 1));
  EXPECT_EQ(unit.GetCenter(), GmPoint(1, 1));
  EXPECT_EQ(unit.GetRadius(), 1);
  std::unique_ptr<PEArc> made(PEArc::CreateArc3Pt(GmPoint(1300, 200), GmPoint(1000, 500), GmPoint(700, 200)));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetCenter(), GmPoint(1000, 200));
  EXPECT_EQ(made->GetRadius(), 300);
  EXPECT_EQ(made->GetDir(), zem_CCW);
}

TEST_F(ArcTest, TransformsKeepTheArcOrMakeAnEllipticalArc) {
  PEArc a(O, 100, GmPoint(100, 0), GmPoint(0, 100), zem_CCW);
  GmMatrix shift;
  shift.PreTranslate(10, 20);
  std::unique_ptr<PEGeom> t(a.Transform(shift));
  ASSERT_EQ(t->GetGeomType(), PE_ARC);
  EXPECT_EQ(static_cast<PEArc*>(t.get())->GetCenter(), GmPoint(10, 20));
  EXPECT_EQ(t->GetDir(), zem_CCW);
  GmMatrix stretch;
  stretch.PreScale(2, 1);
  std::unique_ptr<PEGeom> e(a.Transform(stretch));
  ASSERT_EQ(e->GetGeomType(), PE_ELLARC);
  EXPECT_EQ(e->GetDir(), zem_CCW);
}

TEST_F(ArcTest, ArcAgainstASegmentCrossingTheCircleTwice) {
  PEArc a(O, 100, GmPoint(100, 0), GmPoint(0, 100), zem_CCW);
  PESeg s(-200, 50, 200, 50);
  GmPoint pts[4];
  double par[4], segPar[4];
  ASSERT_EQ(a.IntersectSeg(s, pts, par, segPar), 1);
  EXPECT_EQ(pts[0], GmPoint(87, 50));
  SegXs xs;
  ASSERT_EQ(xs.SegXSeg(&s, &a), 1);  // segment first: its parameter in par
  GmPoint p;
  double t;
  xs.GetXPt(SegXs::First, 0, p, t);
  EXPECT_NEAR(t, (87.0 + 200) / 400, 1e-12);
  xs.GetXPt(SegXs::Second, 0, p, t);
  EXPECT_NEAR(t, std::atan2(50.0, 87.0) * 57.29577951308232, 1e-9);
}

TEST_F(ArcTest, ArcsOnOneCircle) {
  PEArc a(O, 100, GmPoint(100, 0), GmPoint(-100, 0), zem_CCW);
  PEArc b(O, 100, GmPoint(0, 100), GmPoint(0, -100), zem_CCW);
  GmPoint pts[4];
  double par[4], other[4];
  bool co = false;
  int n = a.IntersectArc(b, pts, par, other, co);
  EXPECT_TRUE(co);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(pts[0], GmPoint(-100, 0));
  EXPECT_EQ(pts[1], GmPoint(0, 100));
}

// Random arcs and segments in general position: every crossing of the
// segment with the arc, found in long double, is found within a unit.
TEST_F(ArcTest, RandomSegmentArcCrossingsAgreeWithLongDouble) {
  using LD = long double;
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> c(-100000, 100000);
  std::uniform_int_distribution<int> rad(1000, 100000);
  std::uniform_real_distribution<double> ang(0, 360);
  const LD deg = 3.14159265358979323846L / 180;
  int total = 0;
  for (int i = 0; i < 5000; ++i) {
    // Coordinates last to first, as the recorded cases were drawn: one draw
    // per call's arguments, whose order of evaluation differs between
    // compilers.
    const int cy = c(rng);
    GmPoint ctr(c(rng), cy);
    int r = rad(rng);
    double a0 = ang(rng), sweep = ang(rng);
    GmPoint s(ctr.x + int(std::lround(r * std::cos(a0 * double(deg)))), ctr.y + int(std::lround(r * std::sin(a0 * double(deg)))));
    GmPoint e(ctr.x + int(std::lround(r * std::cos((a0 + sweep) * double(deg)))),
              ctr.y + int(std::lround(r * std::sin((a0 + sweep) * double(deg)))));
    zem_CLOCKDIR dir = (i & 1) ? zem_CCW : zem_CKW;
    PEArc arc(ctr, r, s, e, dir);
    const int y1 = c(rng), x1 = c(rng), y0 = c(rng);
    PESeg seg(c(rng), y0, x1, y1);
    // Brute force: the line through the segment against the circle.
    GmPoint p0 = seg.GetEndLoc(PESeg::Start), p1 = seg.GetEndLoc(PESeg::End);
    LD dx = LD(p1.x) - p0.x, dy = LD(p1.y) - p0.y, fx = LD(p0.x) - ctr.x, fy = LD(p0.y) - ctr.y;
    LD A = dx * dx + dy * dy, B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - LD(r) * r;
    LD disc = B * B - 4 * A * C;
    LD len = std::sqrt(A);
    if (disc <= 0 || std::sqrt(disc) / A * len < 4) continue;  // tangent or missing
    // The arc's counter-clockwise sweep from its first end.
    LD sa = std::atan2(LD(s.y) - ctr.y, LD(s.x) - ctr.x), ea = std::atan2(LD(e.y) - ctr.y, LD(e.x) - ctr.x);
    LD from = dir == zem_CCW ? sa : ea, to = dir == zem_CCW ? ea : sa;
    LD span = std::fmod(to - from + 8 * 3.14159265358979323846L, 2 * 3.14159265358979323846L);
    std::vector<std::pair<LD, LD>> want;
    bool ambiguous = false;
    for (int k = 0; k < 2; ++k) {
      LD t = (-B + (k ? 1 : -1) * std::sqrt(disc)) / (2 * A);
      LD x = p0.x + t * dx, y = p0.y + t * dy;
      LD a = std::atan2(y - ctr.y, x - ctr.x);
      LD off = std::fmod(a - from + 8 * 3.14159265358979323846L, 2 * 3.14159265358979323846L);
      LD fromEnd = std::min(off, std::fabs(span - off)) * r, alongSeg = std::min(t, 1 - t) * len;
      if (std::fabs(fromEnd) < 4 || std::fabs(alongSeg) < 4 || std::fabs(span - off) * r < 4 ||
          (2 * 3.14159265358979323846L - off) * r < 4)
        ambiguous = true;
      if (t > 0 && t < 1 && off < span) want.emplace_back(x, y);
    }
    if (ambiguous) continue;
    GmPoint pts[4];
    double par[4], segPar[4];
    int n = arc.IntersectSeg(seg, pts, par, segPar);
    ASSERT_EQ(n, int(want.size())) << i;
    for (int k = 0; k < n; ++k) {
      bool found = false;
      for (auto& w : want) found |= std::fabs(double(w.first - pts[k].x)) <= 1.0 && std::fabs(double(w.second - pts[k].y)) <= 1.0;
      EXPECT_TRUE(found) << i << " point " << pts[k].x << ", " << pts[k].y;
    }
    total += n;
  }
  EXPECT_GT(total, 500);
}

// Random pairs of arcs in general position: the number of crossings agrees
// with the two circles intersected in long double, and pairs without a
// crossing measure a gap whose two points lie on their arcs.
TEST_F(ArcTest, RandomArcArcCrossingsAndGapsAgreeWithLongDouble) {
  using LD = long double;
  const LD pi = 3.14159265358979323846L;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> c(-500, 500), rad(50, 600), start(0, 359), sweep(10, 350);
  auto make = [&]() {
    const int cy = c(rng);  // before x, as above
    GmPoint ctr(c(rng), cy);
    int r = rad(rng);
    LD a0 = start(rng) * pi / 180, a1 = a0 + sweep(rng) * pi / 180;
    GmPoint s(ctr.x + int(std::lround(double(r * std::cos(a0)))), ctr.y + int(std::lround(double(r * std::sin(a0)))));
    GmPoint e(ctr.x + int(std::lround(double(r * std::cos(a1)))), ctr.y + int(std::lround(double(r * std::sin(a1)))));
    return (rng() & 1) ? PEArc(ctr, r, e, s, zem_CKW) : PEArc(ctr, r, s, e, zem_CCW);
  };
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    PEArc a = make(), b = make();
    LD x1 = a.GetCenter().x, y1 = a.GetCenter().y, r1 = a.GetRadius();
    LD x2 = b.GetCenter().x, y2 = b.GetCenter().y, r2 = b.GetRadius();
    LD d = std::hypot(x2 - x1, y2 - y1);
    // Near-tangent circles and crossings near an end are left out.
    if (d < 3 || std::fabs(d - r1 - r2) < 3 || std::fabs(d - std::fabs(r1 - r2)) < 3) continue;
    int want = 0;
    bool nearEnd = false;
    if (d < r1 + r2 && d > std::fabs(r1 - r2)) {
      LD m = (r1 * r1 + d * d - r2 * r2) / (2 * d), h = std::sqrt(r1 * r1 - m * m);
      if (h < 3) continue;
      for (int k : {1, -1}) {
        LD px = x1 + (x2 - x1) * m / d + k * h * (y2 - y1) / d, py = y1 + (y2 - y1) * m / d - k * h * (x2 - x1) / d;
        for (const PEArc* arc : {&a, &b})
          for (int e = 0; e < 2; ++e) {
            GmPoint q = arc->GetEndLoc(PESeg::EndLoc(e));
            nearEnd |= std::hypot(double(px - q.x), double(py - q.y)) < 8;
          }
        auto inRange = [&](const PEArc& arc) {
          return arc.ParInRange(double(std::atan2(py - arc.GetCenter().y, px - arc.GetCenter().x) * 180 / pi));
        };
        if (inRange(a) && inRange(b)) ++want;
      }
    }
    if (nearEnd) continue;
    ++checked;
    SegXs xs;
    ASSERT_EQ(xs.SegXSeg(&a, &b), want) << i;
    GeomDist gd;
    GmPoint p, q;
    double gap = gd.Distance(&a, &b, p, q);
    if (want > 0) {
      EXPECT_EQ(gap, 0.0) << i;
    } else {
      EXPECT_GT(gap, 0.0) << i;
      EXPECT_NEAR(p.Distance(q), gap, 2.0) << i;
      EXPECT_LT(std::fabs(a.DistToPoint(p, false, nullptr)), 2.0) << i;
      EXPECT_LT(std::fabs(b.DistToPoint(q, false, nullptr)), 2.0) << i;
    }
  }
  EXPECT_GT(checked, 2000);
}

}  // namespace

namespace {

TEST_F(ArcTest, ParametersRangeAndOrder) {
  PEArc ccw(O, 100, GmPoint(0, 100), GmPoint(0, -100), zem_CCW);  // 90 -> 270 through 180
  EXPECT_TRUE(ccw.ParInRange(180));
  EXPECT_FALSE(ccw.ParInRange(0));
  EXPECT_TRUE(ccw.ParInRange(-90));  // the end straight down
  EXPECT_TRUE(ccw.ParPrecedes(120, 200));
  double s, e;
  ccw.ParameterRange(s, e);
  EXPECT_DOUBLE_EQ(s, 90);
  EXPECT_DOUBLE_EQ(e, 270);
  PEArc cw(O, 100, GmPoint(0, 100), GmPoint(0, -100), zem_CKW);  // 90 -> -90 through 0
  EXPECT_TRUE(cw.ParInRange(0));
  EXPECT_FALSE(cw.ParInRange(180));
  EXPECT_TRUE(cw.ParPrecedes(45, 350));
  EXPECT_TRUE(cw.ParsEqual(-90, 270));
  GmPoint a, b;
  cw.GetEndsSorted(a, b, zem_CCW);
  EXPECT_EQ(a, GmPoint(0, -100));
  EXPECT_EQ(b, GmPoint(0, 100));
  double x = 0;
  ASSERT_TRUE(cw.GetYIntercept(0, x));
  EXPECT_DOUBLE_EQ(x, 100);
  ASSERT_TRUE(ccw.GetYIntercept(0, x));
  EXPECT_DOUBLE_EQ(x, -100);
  EXPECT_FALSE(ccw.GetYIntercept(150, x));
  EXPECT_EQ(ccw.PointOnSeg(GmPoint(-100, 0), 1.0), 0);
  EXPECT_EQ(ccw.PointOnSeg(GmPoint(-50, 0), 1.0), 1);   // inside a left turn: left of travel
  EXPECT_EQ(ccw.PointOnSeg(GmPoint(100, 0), 1.0), 1);   // on the circle, outside the arc
  EXPECT_EQ(ccw.PointOnSeg(GmPoint(-150, 0), 1.0), -1);
}

TEST_F(ArcTest, SegXsOrdersCrossingsAlongEachPiece) {
  PEArc arc(O, 100, GmPoint(100, 0), GmPoint(-100, 0), zem_CCW);
  PESeg seg(200, 50, -200, 50);  // runs right to left
  SegXs xs;
  ASSERT_EQ(xs.SegXSeg(&seg, &arc), 2);
  GmPoint p;
  double t;
  xs.GetXPt(SegXs::First, 0, p, t);
  EXPECT_GT(p.x, 0);  // along the segment: right first
  xs.GetXPt(SegXs::Second, 0, p, t);
  EXPECT_GT(p.x, 0);  // along the arc (counter-clockwise from +x): right first too
  PESeg back(-200, 50, 200, 50);
  ASSERT_EQ(xs.SegXSeg(&back, &arc), 2);
  xs.GetXPt(SegXs::First, 0, p, t);
  EXPECT_LT(p.x, 0);
  xs.GetXPt(SegXs::Second, 0, p, t);
  EXPECT_GT(p.x, 0);
  EXPECT_TRUE(xs.GetPar(SegXs::Second, p, t));
  EXPECT_FALSE(xs.GetXPt(SegXs::First, 2, p, t));
  PESeg a(0, 0, 100, 0), b(50, 0, 150, 0);
  ASSERT_EQ(xs.SegXSeg(&a, &b), 2);
  EXPECT_TRUE(xs.Coincident());
}

}  // namespace

namespace {

// Where an arc crosses a horizontal line, decided from the angles of the
// circle's two crossings alone (left one first), as the reference for the
// faster decision the arc takes from cross products.
bool ArcInterceptByAngles(const PEArc& arc, double y, double& x) {
  const GmPoint s = arc.GetEndLoc(PESeg::Start), e = arc.GetEndLoc(PESeg::End), c = arc.GetCenter();
  if ((y < s.y && y < e.y) || (y > s.y && y > e.y)) return false;
  if (y == s.y || y == e.y) {
    x = y == s.y ? s.x : e.x;
    return true;
  }
  const double dy = y - c.y, sq = double(arc.GetRadius()) * arc.GetRadius() - dy * dy;
  double h = sq > 0 ? std::sqrt(sq) : 0.0;
  if (h < 2.220446049250313e-16) h = 0.0;
  const double a = GmDPoint(-h, dy).AngleDegrees();
  double ra = 180.0 - a;
  if (ra < 0) ra += 360.0;
  if (arc.ParInRange(a) || arc.ParInRange(ra)) {
    x = arc.ParInRange(a) ? c.x - h : c.x + h;
    return true;
  }
  if (ra == 90.0 || ra == 270.0) {
    x = (s.y > e.y) == (ra == 90.0) ? s.x : e.x;
    return true;
  }
  if (std::fabs(y - s.y) < 5 || std::fabs(y - e.y) < 5) {
    x = std::fabs(y - s.y) < 5 ? s.x : e.x;
    return true;
  }
  return false;
}

// Random arcs of every sweep (hair-thin, near a half turn, near a full turn)
// and radius, cut at lines through their ends, their centres, their extremes
// and at random: the intercept is the one the angles give, to the bit.
TEST_F(ArcTest, YInterceptsAgreeWithTheAnglesOfTheCrossings) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> u(0, 1);
  const double sweeps[] = {1e-6, 0.3, 45, 89.999, 179.9999, 180, 180.0001, 270, 359.999};
  int checked = 0, hits = 0;
  for (int i = 0; i < 4000; ++i) {
    const double r = std::pow(10.0, 1 + 7 * u(rng));
    const GmPoint c(int32_t(std::lround((u(rng) - 0.5) * 1e8)), int32_t(std::lround((u(rng) - 0.5) * 1e8)));
    const double a0 = 360 * u(rng), sweep = i % 3 ? sweeps[i % 9] : 360 * u(rng);
    auto onCircle = [&](double deg) {
      const double t = deg * 3.141592653589793 / 180;
      return c + GmPoint(int32_t(std::lround(r * std::cos(t))), int32_t(std::lround(r * std::sin(t))));
    };
    const GmPoint s = onCircle(a0), e = onCircle(a0 + sweep);
    if (s == e) continue;
    const PEArc arc(c, long(std::lround(r)), s, e, i % 2 ? zem_CCW : zem_CKW);
    std::vector<double> ys = {double(s.y), double(e.y), s.y + 0.5, e.y - 0.5, double(c.y), c.y + r, c.y - r,
                              c.y + r - 1, c.y - r + 1};
    for (int k = 0; k < 12; ++k) ys.push_back(std::round(c.y + (2 * u(rng) - 1) * r));
    for (double y : ys) {
      double want = -1, got = -1;
      const bool w = ArcInterceptByAngles(arc, y, want), g = arc.GetYIntercept(y, got);
      ASSERT_EQ(w, g) << "arc " << i << " at y " << y;
      if (w) {
        ASSERT_EQ(want, got) << "arc " << i << " at y " << y;
        ++hits;
      }
      ++checked;
    }
  }
  EXPECT_GT(hits, checked / 4);
}

}  // namespace

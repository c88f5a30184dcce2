// Circles and rectangles: point tests, sectorizing, strokes, offsets,
// crossings and gaps of circles, and the rectangle's own frame.
#include <cmath>
#include <memory>

#include "GmMatrix.h"
#include "pe_test_util.h"

namespace {

using CircleTest = PETest;
using RectTest = PETest;

// The probes lie 5 or 15 units off a radius of 100, with 10.0 passed in: 105 misses by 5 and
// counts as on the outline, 115 and 85 miss by 15 and fall to the two sides.
TEST_F(CircleTest, PointInCircleTable) {
  PECircle c(O, 100, zem_CKW);
  struct Case {
    GmPoint p;
    PEGeom::Side want;
  } cases[] = {{{105, 0}, PEGeom::SideOn}, {{115, 0}, PEGeom::SideOutside}, {{85, 0}, PEGeom::SideInside}};
  for (const Case& k : cases) EXPECT_EQ(c.PointInCircle(k.p, 10.0), k.want) << k.p.x;
}

TEST_F(CircleTest, SectorizeGivesTwentyThreeCorners) {
  PECircle c(O, 1000, zem_CKW);
  std::unique_ptr<PEGeom> s(c.Sectorize(10));
  auto* p = static_cast<PEPoly*>(s.get());
  EXPECT_EQ(p->GetVtxCount(), 24);  // 23 and the closing copy
  EXPECT_EQ(p->ComputeDirection(), zem_CKW);
  EXPECT_EQ(Vertices(*p)[0].GetLoc(), GmPoint(1000, 0));
}

TEST_F(CircleTest, StrokesAndOffsets) {
  PECircle c(O, 100, zem_CKW);
  PEList ring;
  // The stroke width of 3 is taken up to the even 4, so half of it, 2, goes each way: the outer
  // edge at 102 and a void circle of radius 98.
  ASSERT_EQ(c.MakePoly(3, PEGeom::CornerRound, PEGeom::EndCapRound, ring), 1);
  auto* r = static_cast<PEPoly*>(ring.GetFirst());
  EXPECT_EQ(r->Bounds(), GmBbox(-102, -102, 102, 102));
  ASSERT_EQ(r->GetVoidCount(), 1);
  EXPECT_EQ(static_cast<PECircle*>(r->GetVoids()->GetFirst())->GetRadius(), 98);
  PEList disc;
  // Half of 150 puts the edge at 100 + 75 = 175. At this width the result is one solid outline
  // with no void.
  c.MakePoly(150, PEGeom::CornerRound, PEGeom::EndCapRound, disc);
  EXPECT_EQ(disc.GetFirst()->Bounds(), GmBbox(-175, -175, 175, 175));
  EXPECT_EQ(static_cast<PEPoly*>(disc.GetFirst())->GetVoidCount(), 0);
  PEList off;
  // A shift of -150 would need a radius of -50, so nothing is added and off stays empty for the
  // next call. A radius of exactly 0 still yields a circle.
  EXPECT_EQ(c.Offset(-150, PEGeom::CornerRound, off), 0);
  EXPECT_EQ(c.Offset(-100, PEGeom::CornerRound, off), 1);
  EXPECT_EQ(static_cast<PECircle*>(off.GetFirst())->GetRadius(), 0);
}

TEST_F(CircleTest, CrossingsOfTwoCircles) {
  PECircle a(O, 100, zem_CKW);
  GmPoint pts[2];
  double aa[2], ba[2];
  bool co = false;
  // Equal radii 150 apart cross halfway, at x = 75 with y near 66 and -66. The order of the two
  // points is left open: only opposite y values are checked.
  ASSERT_EQ(a.IntersectCircle(PECircle(GmPoint(150, 0), 100, zem_CKW), pts, aa, ba, co), 2);
  EXPECT_EQ(pts[0].x, 75);
  EXPECT_EQ(pts[1].x, 75);
  EXPECT_EQ(pts[0].y, -pts[1].y);
  ASSERT_EQ(a.IntersectCircle(PECircle(GmPoint(200, 0), 100, zem_CKW), pts, aa, ba, co), 1);
  EXPECT_EQ(pts[0], GmPoint(100, 0));
  // Coincident outlines also return 0, and co is what tells them from circles that do not meet.
  // The opposite direction of the second circle makes no difference.
  EXPECT_EQ(a.IntersectCircle(PECircle(O, 100, zem_CCW), pts, aa, ba, co), 0);
  EXPECT_TRUE(co);
}

TEST_F(CircleTest, GapsBetweenNestedCircles) {
  PECircle small(GmPoint(20, 0), 10, zem_CKW), big(O, 100, zem_CKW);
  GmPoint p, q;
  // p is the near point on the circle called and q the one on the argument: 20 + 10 = 30 and 100
  // leave a gap of 70. With the roles swapped the value turns negative, because the argument then
  // lies inside the circle called.
  EXPECT_DOUBLE_EQ(small.DistToCircle(big, p, q), 70.0);
  EXPECT_EQ(p, GmPoint(30, 0));
  EXPECT_EQ(q, GmPoint(100, 0));
  EXPECT_DOUBLE_EQ(big.DistToCircle(small, p, q), -70.0);
  GmPoint pa, pb;
  PEVertex far(150, 0, GmVertex::VtxPlain), near(50, 0, GmVertex::VtxPlain);
  EXPECT_DOUBLE_EQ(big.Distance(&far, pa, pb), 50.0);
  EXPECT_DOUBLE_EQ(near.Distance(&big, pa, pb), 50.0);
  EXPECT_DOUBLE_EQ(big.Distance(&near, pa, pb), -50.0);
}

TEST_F(CircleTest, TranslationKeepsRadiusAndDirection) {
  PECircle c(GmPoint(5, 5), 40, zem_CCW);
  GmMatrix m;
  m.PreTranslate(100, -50);
  std::unique_ptr<PEGeom> t(c.Transform(m));
  ASSERT_EQ(t->GetGeomType(), PE_CIRCLE);
  auto* tc = static_cast<PECircle*>(t.get());
  EXPECT_EQ(tc->GetCenter(), GmPoint(105, -45));
  EXPECT_EQ(tc->GetRadius(), 40);
  EXPECT_EQ(tc->GetDir(), zem_CCW);
  GmMatrix stretch;
  // Unequal scale factors cannot keep a circle round, so the result changes class and its type has
  // to be checked before any cast to PECircle.
  stretch.PreScale(2, 1);
  std::unique_ptr<PEGeom> e(c.Transform(stretch));
  EXPECT_EQ(e->GetGeomType(), PE_ELLIPSE);
}

TEST_F(RectTest, FromABox) {
  PERect r(GmBbox(0, 0, 100, 50));
  EXPECT_EQ(r.GetCenter(), GmPoint(50, 25));
  // The corners are offsets from the centre: (50, 25) stands for (100, 50) and (50, -25) for (100,
  // 0). Going from the first down to the second is clockwise.
  EXPECT_EQ(r.GetFirstCorner(), GmPoint(50, 25));
  EXPECT_EQ(r.GetSecondCorner(), GmPoint(50, -25));
  EXPECT_EQ(r.GetDir(), zem_CKW);
  EXPECT_EQ(r.RectWidth(), 100);
  EXPECT_EQ(r.RectHeight(), 50);
  EXPECT_DOUBLE_EQ(r.GetAngle(), 0.0);
  EXPECT_DOUBLE_EQ(r.GetArea(), 5000.0);
  // A quarter turn leaves the sides parallel to the axes, with the width read along x, so 100 by
  // 50 becomes 50 by 100.
  r.Rotate(90);
  EXPECT_EQ(r.AxisAligned(), 1);
  EXPECT_EQ(r.RectWidth(), 50);
  EXPECT_EQ(r.RectHeight(), 100);
}

TEST_F(RectTest, PointInRectTable) {
  PERect r(GmBbox(0, 0, 100, 50));
  EXPECT_EQ(r.PointInRect(GmPoint(50, 0), 1), PEGeom::SideOn);
  EXPECT_EQ(r.PointInRect(GmPoint(50, 25), 1), PEGeom::SideInside);
  EXPECT_EQ(r.PointInRect(GmPoint(102, 25), 1), PEGeom::SideOutside);
}

TEST_F(RectTest, OffsetsWithCornerStyles) {
  PERect r(GmBbox(0, 0, 100, 50));
  PEList sq, rnd, shrink, chamf;
  ASSERT_EQ(r.Offset(10, PEGeom::CornerSquare, sq), 1);
  EXPECT_EQ(sq.GetFirst()->Bounds(), GmBbox(-10, -10, 110, 60));
  ASSERT_EQ(r.Offset(10, PEGeom::CornerRound, rnd), 1);
  auto* p = static_cast<PEPoly*>(rnd.GetFirst());
  EXPECT_EQ(p->GetGeomType(), PE_POLY);
  EXPECT_EQ(p->Bounds(), GmBbox(-10, -10, 110, 60));
  int arcs = 0;
  PELineSegScan scan(static_cast<const PELine*>(p));
  while (PESeg* s = ++scan)
    if (s->GetGeomType() == PE_ARC) {
      ++arcs;
      EXPECT_EQ(static_cast<PEArc*>(s)->GetRadius(), 10);
    }
  EXPECT_EQ(arcs, 4);
  ASSERT_EQ(r.Offset(-10, PEGeom::CornerRound, shrink), 1);
  EXPECT_EQ(shrink.GetFirst()->GetGeomType(), PE_RECT);
  EXPECT_EQ(shrink.GetFirst()->Bounds(), GmBbox(10, 10, 90, 40));
  ASSERT_EQ(r.Offset(10, PEGeom::CornerChamfer, chamf), 1);
  // Two vertices for each cut corner plus the closing copy: 4 * 2 + 1 = 9.
  EXPECT_EQ(static_cast<PEPoly*>(chamf.GetFirst())->GetVtxCount(), 9);
  EXPECT_EQ(chamf.GetFirst()->Bounds(), GmBbox(-10, -10, 110, 60));
  PEList none;
  // Moving each side in by 60 exceeds half the width (50) and half the height (25), so no
  // rectangle is left.
  EXPECT_EQ(r.Offset(-60, PEGeom::CornerSquare, none), 0);
  // A positive distance moves a counter-clockwise outline inward.
  PERect ccw(r);
  ccw.Reverse();
  ASSERT_EQ(ccw.GetDir(), zem_CCW);
  PEList in;
  ASSERT_EQ(ccw.Offset(10, PEGeom::CornerRound, in), 1);
  EXPECT_EQ(in.GetFirst()->Bounds(), GmBbox(10, 10, 90, 40));
}

// Growing a counter-clockwise rectangle (a negative distance) gives the
// same rounded or chamfered shape as growing the clockwise one.
TEST_F(RectTest, CounterClockwiseRectanglesGrowLikeClockwiseOnes) {
  struct Row {
    bool ccw;
    PEGeom::CornerStyle_T corner;
  } rows[] = {{false, PEGeom::CornerRound},
              {true, PEGeom::CornerRound},
              {false, PEGeom::CornerChamfer},
              {true, PEGeom::CornerChamfer}};
  for (const Row& row : rows) {
    PERect r(GmBbox(0, 0, 100, 50));
    if (row.ccw) r.Reverse();
    PEList out;
    // The sign follows the direction, so both rows push the sides outward: 10 for clockwise, -10
    // for counter-clockwise.
    ASSERT_EQ(r.Offset(row.ccw ? -10 : 10, row.corner, out), 1);
    auto* p = static_cast<PEPoly*>(out.GetFirst());
    EXPECT_EQ(p->Bounds(), GmBbox(-10, -10, 110, 60)) << row.ccw;
    EXPECT_EQ(p->GetDir(), row.ccw ? zem_CCW : zem_CKW);
    double arcLength = 0;
    PELineSegScan scan(static_cast<const PELine*>(p));
    while (PESeg* s = ++scan)
      if (s->GetGeomType() == PE_ARC) {
        EXPECT_EQ(static_cast<PEArc*>(s)->GetRadius(), 10) << row.ccw;
        EXPECT_EQ(s->GetDir(), p->GetDir());
        arcLength += s->GetLength();
      }
    if (row.corner == PEGeom::CornerRound) {
      EXPECT_NEAR(arcLength, 2 * 3.14159265 * 10, 0.01) << row.ccw;
      // Measured on the sectorized outline: each small corner arc is a chord.
      EXPECT_NEAR(p->GetLength(), 2 * (100 + 50) + 4 * 10 * std::sqrt(2.0), 0.5) << row.ccw;
    } else {
      // Each corner loses a right triangle whose legs are (20 - 10 sqrt 2) units.
      double leg = 20 - 10 * std::sqrt(2.0);
      // The bevel stays 10 from the original corner, which makes leg about 5.86. Four triangles of
      // leg * leg / 2 take about 69 from 8400, and fabs lets one expectation serve both
      // directions.
      EXPECT_NEAR(std::fabs(p->GetArea()), 120 * 70 - 2 * leg * leg, 12) << row.ccw;
    }
  }
}

TEST_F(RectTest, StrokeMakesARing) {
  PERect r(GmBbox(0, 0, 100, 50));
  PEList out;
  ASSERT_EQ(r.MakePoly(3, PEGeom::CornerSquare, PEGeom::EndCapFlat, out), 1);
  auto* p = static_cast<PEPoly*>(out.GetFirst());
  EXPECT_EQ(p->Bounds(), GmBbox(-2, -2, 102, 52));
  ASSERT_EQ(p->GetVoidCount(), 1);
  EXPECT_EQ(p->GetVoids()->GetFirst()->Bounds(), GmBbox(2, 2, 98, 48));
  EXPECT_EQ(p->GetVoids()->GetFirst()->GetDir(), zem_CCW);
}

TEST_F(RectTest, RotatedRectangleDistances) {
  for (GmPoint at : {GmPoint(0, 0), GmPoint(123456, -654321)}) {
    PERect r(GmBbox(at.x, at.y, at.x + 1000, at.y + 400));
    long w = r.RectWidth();
    r.Rotate(30);
    // Bringing the centre back to the origin lets the same probe points serve both starting
    // positions; the far one puts large coordinates through the rotation first.
    r.Move(GmPoint(-r.GetCenter().x, -r.GetCenter().y));
    EXPECT_NEAR(r.RectWidth(), w, 2);
    GmPoint probe(800, 900), nearest;
    // The corners lie about 539 from the centre and the probe about 1204, so it is outside at any
    // angle and the distance must be positive.
    double d = r.DistToPoint(probe, true, &nearest);
    EXPECT_GT(d, 0);
    EXPECT_EQ(r.PointInRect(nearest, 2.0), PEGeom::SideOn);
    EXPECT_NEAR(probe.Distance(nearest), d, 2.0);
    GmPoint inner;
    EXPECT_LT(r.DistToPoint(GmPoint(0, 0), true, &inner), 0);
    EXPECT_EQ(r.PointInRect(inner, 2.0), PEGeom::SideOn);
  }
}

}  // namespace

// Strokes, offsets and milling offsets of lines: the worked cases of width
// 20, and random polylines against the oracle's offset by area.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine_test_util.h"

using namespace engtest;

namespace {

// The caller owns the new line, so each test ends by deleting it.
PELine* Line(const Pts& p) { return new PELine(p.data(), int(p.size())); }

// The sign is flipped because the stroke outlines report a negative area: the right-turn case
// below expects +4000 from here. A null geometry counts as area 0.
double PolyArea(const PEGeom* g) { return g ? -g->GetArea() : 0.0; }

// One end cap with the area and box it must give the line from (0, 0) to (100, 0) at width 20.
struct TraceCase {
  const char* name;
  PEGeom::EndCapStyle_T cap;
  double area;
  GmBbox box;
};

// The flat stroke is 100 * 20 = 2000. Square caps add 10 at each end, 120 * 20 = 2400, and round
// caps add two half discs of radius 10, together pi * 100.
TEST(Stroke, StraightLineWidth20ByEndCap) {
  EngineScope scope;
  const TraceCase cases[] = {
      {"flat 0", PEGeom::EndCapFlat0, 2000, GmBbox(0, -10, 100, 10)},
      {"flat 2", PEGeom::EndCapFlat, 2000, GmBbox(0, -10, 100, 10)},
      {"square", PEGeom::EndCapSquare, 2400, GmBbox(-10, -10, 110, 10)},
      {"round", PEGeom::EndCapRound, 2000 + M_PI * 100, GmBbox(-10, -10, 110, 10)},
  };
  PELine* l = Line({{0, 0}, {100, 0}});
  for (const auto& c : cases) {
    PEPoly* p = l->TraceToPolygon(20, PEGeom::CornerRound, c.cap, PELine::ClosedBothSides);
    ASSERT_NE(p, nullptr) << c.name;
    // Round caps are measured after flattening to a chord error of 0.5.
    PEList one;
    // The list gets a copy because p itself is still needed for its bounds and is deleted below.
    one.Add(p->Copy());
    double area = std::abs(PathsArea(ToPaths(one, 0.5)));
    // Chords cut slivers off the round caps, hence the slack of 20; the other outlines have only
    // straight sides and must match closely.
    EXPECT_NEAR(area, c.area, c.cap == PEGeom::EndCapRound ? 20 : 1e-6) << c.name;
    EXPECT_EQ(p->Bounds(), c.box) << c.name;
    delete p;
  }
  delete l;
}

// The mitre point is (110, 10). The arm along x covers 110 * 20 and the arm going down adds the 90
// * 20 below y -10, so the overlap at the corner counts once.
TEST(Stroke, RightTurnSquareCornerReachesTheMitrePoint) {
  EngineScope scope;
  PELine* l = Line({{0, 0}, {100, 0}, {100, -100}});
  PEPoly* p = l->TraceToPolygon(20, PEGeom::CornerSquare, PEGeom::EndCapFlat, PELine::ClosedBothSides);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Bounds(), GmBbox(0, -100, 110, 10));
  EXPECT_NEAR(PolyArea(p), 110 * 20 + 90 * 20, 1e-6);
  // This point is about 12.7 from the corner at (100, 0), beyond the half width of 10, so a round
  // join would leave it outside.
  EXPECT_EQ(p->PointInPoly(GmPoint(109, 9), 0), PEGeom::SideInside);
  delete p;
  delete l;
}

// Both joins reach x = 110 at the turning point, so the box can't tell them apart. The probes can:
// (108, 8) is about 11.3 from (100, 0), outside a radius of 10, and (105, 5) is about 7.1 away,
// inside.
TEST(Stroke, DoublingBackEndsSquareOrRound) {
  EngineScope scope;
  PELine* l = Line({{0, 0}, {100, 0}, {0, 0}});
  PEPoly* sq = l->TraceToPolygon(20, PEGeom::CornerSquare, PEGeom::EndCapFlat, PELine::ClosedBothSides);
  ASSERT_NE(sq, nullptr);
  EXPECT_EQ(sq->Bounds().Right(), 110);
  EXPECT_EQ(sq->Bounds().Top(), 10);
  PEPoly* rd = l->TraceToPolygon(20, PEGeom::CornerRound, PEGeom::EndCapFlat, PELine::ClosedBothSides);
  ASSERT_NE(rd, nullptr);
  EXPECT_EQ(rd->Bounds().Right(), 110);
  EXPECT_EQ(rd->PointInPoly(GmPoint(108, 8), 0), PEGeom::SideOutside);
  EXPECT_EQ(rd->PointInPoly(GmPoint(105, 5), 0), PEGeom::SideInside);
  delete sq;
  delete rd;
  delete l;
}

TEST(Stroke, MakePolyRaisesOddWidthsToEven) {
  EngineScope scope;
  PELine* l = Line({{0, 0}, {100, 0}});
  // 15 goes up to 16, while -16 is even already and only loses its sign; both reach 8 to each
  // side.
  for (long w : {15L, -16L}) {
    PEList out;
    ASSERT_EQ(l->MakePoly(w, PEGeom::CornerSquare, PEGeom::EndCapFlat, out), 1);
    EXPECT_EQ(out.GetFirst()->Bounds(), GmBbox(0, -8, 100, 8)) << w;
  }
  delete l;
}

// A positive distance moves the line to the left of its direction, here to y = 10. The result is a
// line without caps, so its box has no height and keeps x 0 to 100.
TEST(Stroke, OffsetOfAStraightLineBySign) {
  EngineScope scope;
  PELine* l = Line({{0, 0}, {100, 0}});
  for (int d : {10, -10}) {
    PEList out;
    ASSERT_EQ(l->Offset(d, PEGeom::CornerRound, out), 1) << d;
    GmBbox b = out.GetFirst()->Bounds();
    EXPECT_EQ(b.Bottom(), d);
    EXPECT_EQ(b.Top(), d);
    EXPECT_EQ(b.Left(), 0);
    EXPECT_EQ(b.Right(), 100);
  }
  delete l;
}

// The left turn puts the offset on the inner side. The shifted pieces, y = 10 and x = 90, cross at
// (90, 10), and both are cut there, leaving three vertices.
TEST(Stroke, MillOffsetTrimsTheInsideOfATurn) {
  EngineScope scope;
  PELine* l = Line({{0, 0}, {100, 0}, {100, 100}});
  PEList out;
  EXPECT_EQ(l->MillOffset(10, PEGeom::CornerRound, out), 1);
  ASSERT_EQ(out.Count(), 1u);
  PELine* m = static_cast<PELine*>(out.GetFirst());
  ASSERT_EQ(m->GetVtxCount(), 3);
  EXPECT_EQ(m->GetFirstVtx()->GetLoc(), GmPoint(0, 10));
  EXPECT_EQ(static_cast<PEVertex*>(m->GetFirstVtx()->GetNext())->GetLoc(), GmPoint(90, 10));
  EXPECT_EQ(m->GetLastVtx()->GetLoc(), GmPoint(90, 100));
  PELine* one = Line({{5, 5}});
  PEList out2;
  // A single point has no direction to offset along, yet the call still answers 1 and adds a line
  // without vertices.
  EXPECT_EQ(one->MillOffset(10, PEGeom::CornerRound, out2), 1);
  ASSERT_EQ(out2.Count(), 1u);
  EXPECT_EQ(static_cast<PELine*>(out2.GetFirst())->GetVtxCount(), 0);
  delete one;
  delete l;
}

// Random polylines stroked with round joins and caps agree with the
// oracle's offset of the open path (round join, round end) by area.
TEST(Stroke, RandomPolylinesAgreeWithOracleOffset) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> c(-50000, 50000);
  for (int trial = 0; trial < 60; ++trial) {
    Pts pts;
    // Two to seven points, each count used in ten of the 60 trials.
    int n = 2 + trial % 6;
    for (int i = 0; i < n; ++i) {
      // y before x: one draw per call's arguments, whose order of evaluation
      // differs between compilers.
      const int y = c(rng);
      pts.push_back(GmPoint(c(rng), y));
    }
    PELine* l = Line(pts);
    const long width = 4000;
    PEList out;
    // A random polyline may cross itself; its stroke must still come out as one result.
    ASSERT_EQ(l->MakePoly(width, PEGeom::CornerRound, PEGeom::EndCapRound, out), 1);
    oracle::Path path;
    for (auto& p : pts) path.push_back({p.x, p.y});
    // The oracle takes the distance to each side, so width 4000 becomes 2000.
    oracle::Paths expect = oracle::Offset({path}, width / 2.0, oracle::JoinRound, oracle::EndOpenRound, 2.0, 2.0);
    oracle::Paths got = ToPaths(out, 2.0);
    double len = 0;
    // The outline runs along both sides, 2 * len, and around two half-circle caps, pi * width. For
    // len 100000 the tolerance is about 1.7 million against a stroke area near 413 million.
    for (int i = 1; i < n; ++i) len += pts[i].Distance(pts[i - 1]);
    // Flattening both ways (chord error 2) over the stroke's outline.
    double tol = 8.0 * (2 * len + M_PI * width) + 1;
    EXPECT_LT(XorArea(got, expect), tol) << "trial " << trial << " area " << std::abs(PathsArea(expect));
    delete l;
  }
}

}  // namespace

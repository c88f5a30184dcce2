// Polygons with voids: construction orientation, point in polygon, area,
// relations and crossings.
#include <cmath>
#include <memory>

#include "pe_test_util.h"

namespace {

using PolyTest = PETest;

TEST_F(PolyTest, CounterClockwisePointsAreStoredClockwise) {
  GmPoint p[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  PEPoly poly(p, 5);
  EXPECT_EQ(poly.ComputeDirection(), zem_CKW);
  EXPECT_EQ(poly.GetDir(), zem_CKW);
  // Area is signed by direction, so a clockwise square of side 10 gives -100; callers wanting a
  // plain size must drop the sign.
  EXPECT_DOUBLE_EQ(poly.GetArea(), -100.0);
}

TEST_F(PolyTest, VoidsAreKeptCounterClockwise) {
  PEPoly* poly = MakeBoxPoly(0, 0, 100, 100);
  GmPoint ccw[5] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
  PELine* v1 = new PELine(ccw, 5);
  ASSERT_EQ(v1->GetDir(), zem_CCW);
  // The polygon takes over an accepted void, so v1 and v2 are not deleted here, though both stay
  // readable while poly lives.
  EXPECT_EQ(poly->AddVoid(v1), 1);
  // Vertex 1 tells the two orders apart: as given it is (20, 10), while a reversed ring would have
  // (10, 20) there.
  EXPECT_EQ(Vertices(*v1)[1].x, 20);  // kept as given
  PELine* v2 = MakeBoxLine(50, 50, 60, 60);
  ASSERT_EQ(v2->GetDir(), zem_CKW);
  EXPECT_EQ(poly->AddVoid(v2), 1);
  EXPECT_EQ(v2->GetDir(), zem_CCW);  // reversed
  GmPoint open[2] = {{1, 1}, {2, 2}};
  PELine notClosed(open, 2);
  // A refused line stays with the caller, which is why one on the stack will do here; the count
  // must remain 2.
  EXPECT_EQ(poly->AddVoid(&notClosed), 0);
  EXPECT_EQ(poly->GetVoidCount(), 2);
  delete poly;
}

TEST_F(PolyTest, PointInPolyWithAVoid) {
  PEPoly* poly = MakeBoxPoly(0, 0, 100, 100);
  poly->AddVoid(MakeBoxLine(40, 40, 60, 60));
  struct Case {
    const char* name;
    GmPoint p;
    PEGeom::Side want;
  } cases[] = {
      {"in the void", {50, 50}, PEGeom::SideOutside},     {"in the material", {20, 20}, PEGeom::SideInside},
      {"on the void edge", {40, 50}, PEGeom::SideOn},     {"left of the bounds", {-5, 50}, PEGeom::SideOutside},
      {"on the outline", {0, 30}, PEGeom::SideOn},        {"outline corner", {100, 100}, PEGeom::SideOn},
      {"level with void corners", {20, 60}, PEGeom::SideInside}, {"level with void bottom", {80, 40}, PEGeom::SideInside},
  };
  // A horizontal ray to the right from (20, 60) runs along the void's top side, and one to the
  // left from (80, 40) along its bottom side. Neither may flip the answer.
  for (const Case& c : cases) EXPECT_EQ(poly->PointInPoly(c.p, 0.0), c.want) << c.name;
  // Contains counts the boundary as part of the polygon: this point is SideOn above.
  EXPECT_TRUE(poly->Contains(GmPoint(0, 30), 0.0));
  delete poly;
}

TEST_F(PolyTest, RayThroughAVertex) {
  // A vertex at (50, 50) where the outline goes on upwards, and a spike at
  // (50, 20) where it turns back down.
  GmPoint p[] = {{0, 0}, {0, 100}, {100, 100}, {50, 50}, {100, 0}, {70, 0}, {50, 20}, {30, 0}, {0, 0}};
  PEPoly poly(p, 9);
  // To the right the ray meets the outline only at the vertex (50, 50). The two edges there must
  // count as one crossing; counted as none or two, the point would read as outside.
  EXPECT_EQ(poly.PointInPoly(GmPoint(10, 50), 0.0), PEGeom::SideInside);
  // The spike's two edges both lie below the ray, so together they must leave the parity alone;
  // the crossing at (80, 20) then makes it odd.
  EXPECT_EQ(poly.PointInPoly(GmPoint(10, 20), 0.0), PEGeom::SideInside);
  EXPECT_EQ(poly.PointInPoly(GmPoint(70, 20), 0.0), PEGeom::SideInside);
  // Within the bounding box but in the notch, so the bounds alone can't settle it.
  EXPECT_EQ(poly.PointInPoly(GmPoint(90, 50), 0.0), PEGeom::SideOutside);
}

// A repeated vertex (a piece of no length, as saved text may hold) is a
// point of the boundary, not the whole polygon.
TEST_F(PolyTest, RepeatedVertexIsOnlyAPointOfTheBoundary) {
  std::unique_ptr<PEGeom> g(
      ReadText("(POLY (LINE (VTX 0 0) (VTX 0 100) (VTX 0 100) (VTX 100 100) (VTX 100 0) (VTX 0 0)))"));
  ASSERT_NE(g, nullptr);
  auto* poly = static_cast<PEPoly*>(g.get());
  EXPECT_EQ(poly->PointInPoly(GmPoint(50, 50), 0.0), PEGeom::SideInside);
  EXPECT_EQ(poly->PointInPoly(GmPoint(0, 100), 0.0), PEGeom::SideOn);
  EXPECT_EQ(poly->PointInPoly(GmPoint(50, 100), 0.0), PEGeom::SideOn);
  // For a segment of no length only the distance to its one point counts. A result of 0 means on
  // it, and the tolerance is inclusive: (9, 7) is exactly 2 away.
  PESeg dot(7, 7, 7, 7);
  EXPECT_EQ(dot.PointOnSeg(GmPoint(7, 7), 0.0), 0);
  EXPECT_EQ(dot.PointOnSeg(GmPoint(9, 7), 2.0), 0);
  EXPECT_NE(dot.PointOnSeg(GmPoint(50, 50), 1.0), 0);
}

}  // namespace

namespace {

using RelationTest = PETest;

TEST_F(RelationTest, RelationTable) {
  std::unique_ptr<PEPoly> big(MakeBoxPoly(0, 0, 1000, 1000));
  big->AddVoid(MakeBoxLine(100, 100, 400, 400));
  std::unique_ptr<PEPoly> touching(MakeBoxPoly(1000, 0, 2000, 1000));
  std::unique_ptr<PEPoly> inVoid(MakeBoxPoly(200, 200, 300, 300));
  std::unique_ptr<PEPoly> inMaterial(MakeBoxPoly(600, 600, 800, 800));
  std::unique_ptr<PEPoly> crossing(MakeBoxPoly(900, 900, 1100, 1100));
  // A shared side without common area is still apart, and so is a box lying wholly in the void.
  EXPECT_EQ(big->Relation(touching.get()), PEGeom::REL_APART);
  EXPECT_EQ(big->Relation(inVoid.get()), PEGeom::REL_APART);
  EXPECT_EQ(big->Relation(inMaterial.get()), PEGeom::REL_CONTAINS);
  EXPECT_EQ(inMaterial->Relation(big.get()), PEGeom::REL_CONTAINED);
  EXPECT_EQ(big->Relation(crossing.get()), PEGeom::REL_CROSSING);
  EXPECT_TRUE(big->Contains(inMaterial.get()));
  EXPECT_FALSE(big->Contains(crossing.get()));
  EXPECT_TRUE(big->Overlaps(crossing.get()));
}

TEST_F(RelationTest, SharedCornerIsOneCrossing) {
  std::unique_ptr<PEPoly> a(MakeBoxPoly(0, 0, 10, 10)), b(MakeBoxPoly(10, 10, 20, 20));
  PEList out;
  // Two sides of each square end at (10, 10), yet the point is reported once.
  EXPECT_EQ(a->Crossings(b.get(), out), 1);
  ASSERT_EQ(out.Count(), 1u);
  EXPECT_EQ(static_cast<PEVertex*>(out.GetFirst())->GetLoc(), GmPoint(10, 10));
  GmPoint p, q;
  EXPECT_DOUBLE_EQ(a->Distance(b.get(), p, q), 0.0);
  EXPECT_TRUE(a->Touch(b.get()));
}

TEST_F(RelationTest, DistancesOfPolygonsAndSegments) {
  std::unique_ptr<PEPoly> sq(MakeBoxPoly(0, 0, 100, 100));
  PESeg inside(20, 50, 80, 50), across(-50, 50, 150, 50), outside(200, 0, 200, 100);
  GmPoint p, q;
  // The sign tells which side holds the other: negative when the argument lies inside the object,
  // positive when asked the other way round.
  EXPECT_LT(sq->Distance(&inside, p, q), 0);
  EXPECT_GT(inside.Distance(sq.get(), p, q), 0);
  EXPECT_DOUBLE_EQ(sq->Distance(&across, p, q), 0.0);
  EXPECT_DOUBLE_EQ(sq->Distance(&outside, p, q), 100.0);
  EXPECT_EQ(q.x, 200);
  // A null argument also yields 0, so 0 alone doesn't prove contact.
  EXPECT_DOUBLE_EQ(sq->Distance(nullptr, p, q), 0.0);
  // A point in a void is measured to the void's edge.
  sq->AddVoid(MakeBoxLine(40, 40, 60, 60));
  EXPECT_DOUBLE_EQ(sq->DistToPoint(GmPoint(50, 45), false, nullptr), 5.0);
}

}  // namespace

namespace {

using LinePolyTestCase = PETest;

TEST_F(LinePolyTestCase, LinePolyTestBits) {
  std::unique_ptr<PEPoly> sq(MakeBoxPoly(0, 0, 100, 100));
  GmPoint in[2] = {{10, 10}, {90, 90}}, across[2] = {{50, 50}, {150, 50}}, touching[2] = {{0, 50}, {50, 50}};
  EXPECT_EQ(sq->LinePolyTest(PELine(in, 2), 7, 0.0), PEPoly::RelInside);
  // One bit is gathered for each kind of place met: (50, 50) inside, (100, 50) on the boundary,
  // (150, 50) outside.
  EXPECT_EQ(sq->LinePolyTest(PELine(across, 2), 7, 0.0), PEPoly::RelInside | PEPoly::RelOutside | PEPoly::RelOnBoundary);
  EXPECT_EQ(sq->LinePolyTest(PELine(touching, 2), 7, 0.0), PEPoly::RelOnBoundary | PEPoly::RelInside);
  // The walk stops at the first bit outside the mask.
  GmPoint three[3] = {{150, 50}, {50, 50}, {0, 50}};
  // The first vertex is already outside, so the later inside and boundary points add no bits.
  EXPECT_EQ(sq->LinePolyTest(PELine(three, 3), PEPoly::RelInside, 0.0), PEPoly::RelOutside);
}

}  // namespace

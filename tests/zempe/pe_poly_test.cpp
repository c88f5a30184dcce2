// Polygons with voids: construction orientation, point in polygon, area,
// relations and crossings.
#include <cmath>

#include "pe_test_util.h"

namespace {

using PolyTest = PETest;

TEST_F(PolyTest, CounterClockwisePointsAreStoredClockwise) {
  GmPoint p[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  PEPoly poly(p, 5);
  EXPECT_EQ(poly.ComputeDirection(), zem_CKW);
  EXPECT_EQ(poly.GetDir(), zem_CKW);
  EXPECT_DOUBLE_EQ(poly.GetArea(), -100.0);
}

TEST_F(PolyTest, VoidsAreKeptCounterClockwise) {
  PEPoly* poly = MakeBoxPoly(0, 0, 100, 100);
  GmPoint ccw[5] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}};
  PELine* v1 = new PELine(ccw, 5);
  ASSERT_EQ(v1->GetDir(), zem_CCW);
  EXPECT_EQ(poly->AddVoid(v1), 1);
  EXPECT_EQ(Vertices(*v1)[1].x, 20);  // kept as given
  PELine* v2 = MakeBoxLine(50, 50, 60, 60);
  ASSERT_EQ(v2->GetDir(), zem_CKW);
  EXPECT_EQ(poly->AddVoid(v2), 1);
  EXPECT_EQ(v2->GetDir(), zem_CCW);  // reversed
  GmPoint open[2] = {{1, 1}, {2, 2}};
  PELine notClosed(open, 2);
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
  for (const Case& c : cases) EXPECT_EQ(poly->PointInPoly(c.p, 0.0), c.want) << c.name;
  EXPECT_TRUE(poly->Contains(GmPoint(0, 30), 0.0));
  delete poly;
}

TEST_F(PolyTest, RayThroughAVertex) {
  // A vertex at (50, 50) where the outline goes on upwards, and a spike at
  // (50, 20) where it turns back down.
  GmPoint p[] = {{0, 0}, {0, 100}, {100, 100}, {50, 50}, {100, 0}, {70, 0}, {50, 20}, {30, 0}, {0, 0}};
  PEPoly poly(p, 9);
  EXPECT_EQ(poly.PointInPoly(GmPoint(10, 50), 0.0), PEGeom::SideInside);
  EXPECT_EQ(poly.PointInPoly(GmPoint(10, 20), 0.0), PEGeom::SideInside);
  EXPECT_EQ(poly.PointInPoly(GmPoint(70, 20), 0.0), PEGeom::SideInside);
  EXPECT_EQ(poly.PointInPoly(GmPoint(90, 50), 0.0), PEGeom::SideOutside);
}

}  // namespace

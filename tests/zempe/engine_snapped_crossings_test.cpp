// Small overlapping circles whose crossings fall within the end snap of
// other edges' ends: a crossing snapped to a nearby end can lie past the end
// of what is left of an arc, where a split would wrap the piece round its
// circle and the sweep would keep splitting. The union must finish and agree
// with the oracle library by area.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_util.h"

using namespace engtest;

namespace {

// A whole circle drawn as a polygon of two clockwise half arcs from the
// leftmost point.
PEPoly* TwoHalfArcCircle(GmPoint c, int r) {
  GmPoint left(c.x - r, c.y), right(c.x + r, c.y);
  PELine line;
  line.AddVertex(left, GmVertex::VtxPlain);
  line.AddSeg(PEArc(c, r, left, right, zem_CKW));
  line.AddSeg(PEArc(c, r, right, left, zem_CKW));
  return new PEPoly(line);
}

TEST(EngineSnappedCrossings, UnionOfCrowdedSmallCirclesFinishesAndAgreesWithOracle) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  PEList* in = new PEList();
  in->Add(TwoHalfArcCircle(GmPoint(87, 55), 31));
  in->Add(new PECircle(GmPoint(102, 47), 24, zem_CKW));
  in->Add(new PECircle(GmPoint(64, 100), 29, zem_CKW));
  in->Add(new PECircle(GmPoint(88, 87), 9, zem_CKW));
  in->Add(TwoHalfArcCircle(GmPoint(41, 68), 24));
  in->Add(new PECircle(GmPoint(72, 58), 26, zem_CKW));
  in->Add(new PECircle(GmPoint(97, 33), 12, zem_CKW));
  in->Add(new PECircle(GmPoint(91, 27), 21, zem_CKW));
  in->Add(new PECircle(GmPoint(89, 52), 30, zem_CKW));
  PEList* none = new PEList();

  oracle::Paths all;
  for (PEGeom* g = in->GetFirst(); g; g = g->GetNext()) AddLoops(g, all, 1.0);
  const oracle::Paths expect = UnionOfPaths(all);

  PEList out;
  PolyGraf g(nullptr);
  g.Combine(in, none, PolyGraf_Union, out);
  ASSERT_EQ(g.GetStatus(), PolyGraf::StatusOk);
  EXPECT_EQ(int(out.Count()), 1);
  // Crossings round to whole units and ends snap within 5 units: allow a
  // unit of area per unit of the result's boundary. The signed area of the
  // loops must agree too: a loop wound twice round part of the union (an
  // arc piece wrapped round its circle) fills the same area but not once.
  const oracle::Paths got = ToPaths(out, 1.0);
  const double tol = PathsPerimeter(expect) + 1.0;
  EXPECT_LT(XorArea(got, expect), tol);
  EXPECT_NEAR(std::abs(PathsArea(got)), std::abs(PathsArea(expect)), tol);
  out.Clear();
  delete in;
  delete none;
}

}  // namespace

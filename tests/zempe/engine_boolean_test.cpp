// The boolean engine on small hand-made cases: areas and loop counts of
// union, subtract, overlap and xor, including shared edges, touching corners
// and identical operands.
#include <gtest/gtest.h>

#include "engine_test_util.h"

using namespace engtest;

namespace {

struct BoolCase {
  const char* name;
  Pts a;
  Pts b;
  PolyGraf_Op op;
  double area;
  int polys;
};

class EngineBoolean : public ::testing::TestWithParam<BoolCase> {};

TEST_P(EngineBoolean, AreaAndPolygonCount) {
  EngineScope scope;
  const BoolCase& c = GetParam();
  PEPoly* a = MakePoly(c.a);
  PEPoly* b = MakePoly(c.b);
  PEList out;
  PolyGraf g(nullptr);
  g.Combine(a, b, c.op, out);
  EXPECT_EQ(g.GetStatus(), PolyGraf::StatusOk);
  EXPECT_NEAR(NetArea(out), c.area, 1e-6) << c.name;
  EXPECT_EQ(int(out.Count()), c.polys) << c.name;
  out.Clear();
  delete a;
  delete b;
}

const Pts kSq0 = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
const Pts kSqShift = {{500, 500}, {500, 1500}, {1500, 1500}, {1500, 500}};
const Pts kSqRight = {{1000, 0}, {1000, 1000}, {2000, 1000}, {2000, 0}};
const Pts kSqCorner = {{1000, 1000}, {1000, 2000}, {2000, 2000}, {2000, 1000}};
const Pts kSqHalf = {{1000, 500}, {1000, 1500}, {2000, 1500}, {2000, 500}};
const Pts kSmall = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
const Pts kSmallShift = {{50, 50}, {50, 150}, {150, 150}, {150, 50}};

INSTANTIATE_TEST_SUITE_P(
    Cases, EngineBoolean,
    ::testing::Values(
        BoolCase{"overlapping union", kSq0, kSqShift, PolyGraf_Union, 1750000, 1},
        BoolCase{"overlapping subtract", kSq0, kSqShift, PolyGraf_Subtract, 750000, 1},
        BoolCase{"overlapping overlap", kSq0, kSqShift, PolyGraf_Overlap, 250000, 1},
        BoolCase{"overlapping xor", kSq0, kSqShift, PolyGraf_Xor, 1500000, 2},
        BoolCase{"shared side union", kSq0, kSqRight, PolyGraf_Union, 2000000, 1},
        BoolCase{"shared side overlap", kSq0, kSqRight, PolyGraf_Overlap, 0, 0},
        BoolCase{"shared side subtract", kSq0, kSqRight, PolyGraf_Subtract, 1000000, 1},
        BoolCase{"half shared side union", kSq0, kSqHalf, PolyGraf_Union, 2000000, 1},
        BoolCase{"touching corner union", kSq0, kSqCorner, PolyGraf_Union, 2000000, 2},
        BoolCase{"identical union", kSq0, kSq0, PolyGraf_Union, 1000000, 1},
        BoolCase{"identical subtract", kSq0, kSq0, PolyGraf_Subtract, 0, 0},
        BoolCase{"identical overlap", kSq0, kSq0, PolyGraf_Overlap, 1000000, 1},
        BoolCase{"identical xor", kSq0, kSq0, PolyGraf_Xor, 0, 0},
        // Edges 50 units apart are opposing within the engine's tolerance:
        // after the xor's edges are turned, an accepted edge and a rejected
        // one side by side must not cancel each other.
        BoolCase{"small overlapping xor", kSmall, kSmallShift, PolyGraf_Xor, 15000, 2}),
    [](const ::testing::TestParamInfo<BoolCase>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(EngineBoolean, UnionOfTwoSquaresSharingASideHasFourCorners) {
  EngineScope scope;
  PEPoly* a = MakePoly(kSq0);
  PEPoly* b = MakePoly(kSqRight);
  PEList out;
  PolyGraf g(nullptr);
  g.Combine(a, b, PolyGraf_Union, out);
  ASSERT_EQ(out.Count(), 1u);
  EXPECT_EQ(static_cast<PEPoly*>(out.GetFirst())->GetVtxCount(), 5);
  out.Clear();
  delete a;
  delete b;
}

TEST(EngineBoolean, SubtractInsideMakesAVoid) {
  EngineScope scope;
  PEPoly* a = Rect(0, 0, 1000, 1000);
  PEPoly* b = Rect(200, 200, 400, 600);
  PEList out;
  PolyGraf g(nullptr);
  g.Combine(a, b, PolyGraf_Subtract, out);
  ASSERT_EQ(out.Count(), 1u);
  EXPECT_EQ(VoidCount(out), 1);
  EXPECT_NEAR(NetArea(out), 1000000 - 80000, 1e-6);
  out.Clear();
  delete a;
  delete b;
}

// An operand may be a list whose members cross each other: the crossings
// within it are nodes of the graph as well as those between the operands.
// Two diamonds 300 apart lie inside the box, so their overlap with it is
// their union, 2 x 500,000 less the shared diamond of diagonals 700 (245,000).
// Without those nodes the sweep counts across uncut edges and gives 900,000.
TEST(EngineBoolean, CrossingsWithinAnOperandAreNodes) {
  EngineScope scope;
  PEList a;
  a.Add(MakePoly({{0, 500}, {500, 1000}, {1000, 500}, {500, 0}}));
  a.Add(MakePoly({{300, 500}, {800, 1000}, {1300, 500}, {800, 0}}));
  PEPoly* b = Rect(-100, -100, 1500, 1100);
  PEList out;
  PolyGraf g(nullptr);
  g.Combine(&a, b, PolyGraf_Overlap, out);
  EXPECT_NEAR(NetArea(out), 755000, 1e-6);
  EXPECT_EQ(out.Count(), 1u);
  out.Clear();
  delete b;
}

// A circle of two clockwise half arcs from its leftmost point: the lower
// arc enters the graph as two monotone pieces, and the outline's loop
// starts at the lowest node, between them. Pieces of one input element at
// the loop's end and start are joined across the start, so the outline
// comes back as the two arcs it went in as.
TEST(EngineBoolean, PiecesOfOneArcJoinAcrossTheLoopStart) {
  EngineScope scope;
  const GmPoint c(0, 0), left(-1000, 0), right(1000, 0);
  PELine line;
  line.AddVertex(left, GmVertex::VtxPlain);
  line.AddSeg(PEArc(c, 1000, left, right, zem_CKW));
  line.AddSeg(PEArc(c, 1000, right, left, zem_CKW));
  PEPoly* a = new PEPoly(line);
  PEList out;
  PolyGraf g(nullptr);
  g.Combine(a, nullptr, PolyGraf_Union, out);
  ASSERT_EQ(out.Count(), 1u);
  int arcVertices = 0;
  for (const PEGeom* v = static_cast<PEPoly*>(out.GetFirst())->GetFirst(); v; v = v->GetNext())
    if (static_cast<const PEVertex*>(v)->GetType() == GmVertex::VtxArc) ++arcVertices;
  EXPECT_EQ(arcVertices, 4);  // two per arc: the centre and the radius
  out.Clear();
  delete a;
}

}  // namespace

namespace {

// An operand's edge passing a node of the other operand where its
// acceptance changes is split there by the classification; the piece above
// the scanline, which carries the new acceptance, must be the one a void to
// its right hangs from. Here the graph is classified without the crossing
// pass, so the left side of the big square passes the node (100, 300) of the
// small one whole and turns accepted at y = 300, where the square's void is
// already active: the void must find its outline.
TEST(EngineBoolean, VoidHangsFromThePieceAboveASplit) {
  EngineScope scope;
  PEPoly* a = MakePoly({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}},
                       {{{400, 200}, {600, 200}, {600, 800}, {400, 800}}});
  PEPoly* b = MakePoly({{-100, 280}, {-90, 300}, {100, 300}, {110, 280}});
  PEList out;
  PolyGraf g(nullptr);
  g.ClearGraph();
  g.AddGeom(a, PolyGraf_Union, PolyGraf::FirstSet);
  g.AddGeom(b, PolyGraf_Union, PolyGraf::SecondSet);
  g.LinkAllEdges();
  ASSERT_TRUE(g.ScanEdges(PolyGraf_Union));
  ASSERT_TRUE(g.ExtractPolygons(out));
  EXPECT_EQ(VoidCount(out), 1);
  out.Clear();
  g.ClearGraph();
  delete a;
  delete b;
}

}  // namespace

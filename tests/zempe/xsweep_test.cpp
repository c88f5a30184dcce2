// The intersection sweep with a compared edge far to the left on the sweep
// line: a long band rising to the left, whose active piece reaches from the
// last crossing back to x = 0, meets the squares of a staircase that each
// start just after that piece became active, with tall posts in between on
// the sweep line that cross nothing. Each crossing is only found from the
// band's piece, by then a compared edge, against a square's new edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine_test_util.h"

using namespace engtest;

namespace {

constexpr int kSquares = 100;
constexpr int kPosts = 25;

// Bottom edge from (200000, 0) up to (0, 4000): y = (200000 - x) / 50.
PEPoly* Band() { return MakePoly({{0, 4000}, {0, 4040}, {200000, 40}, {200000, 0}}); }

// Square k spans x 199400-1000k to 199900-1000k, where the band lies at
// y 20k+12 down to 20k+2, and y 20k-4 to 20k+300: it starts after the band's
// piece over it (from y 20k-8, where the band leaves square k-1) became
// active. The posts stand at x below 50000 and end at y 2500, below the band.
PEList* Obstacles() {
  PEList* l = new PEList();
  for (int k = 0; k < kSquares; ++k) l->Add(Rect(199400 - 1000 * k, 20 * k - 4, 199900 - 1000 * k, 20 * k + 300));
  for (int i = 0; i < kPosts; ++i) l->Add(Rect(2000 * i + 100, -100, 2000 * i + 200, 2500));
  return l;
}

oracle::Paths Loops(const PEGeom* g) {
  oracle::Paths p;
  if (g->GetGeomType() == PE_LIST) {
    for (PEGeom* e = static_cast<const PEList*>(g)->GetFirst(); e; e = e->GetNext()) AddLoops(e, p, 1.0);
  } else {
    AddLoops(g, p, 1.0);
  }
  return p;
}

oracle::Paths Oracle(const oracle::Paths& a, const oracle::Paths& b, oracle::Op t) { return oracle::Clip(a, b, t); }

struct OpCase {
  PolyGraf_Op op;
  oracle::Op clip;
  int polys;  // expected output polygon count
};

TEST(XSweep, ComparedEdgeFarLeftMeetsNewEdges) {
  KORVEL_NEED_ORACLE(Clipper, "libpolyclipping-dev");
  EngineScope scope;
  PEPoly* band = Band();
  PEList* obstacles = Obstacles();
  oracle::Paths pa = Loops(band), pb = Loops(obstacles);
  // Union: the band with every square, and the posts; overlap: the band's
  // piece in each square; subtract: the band's pieces between the squares.
  for (const OpCase& c : {OpCase{PolyGraf_Union, oracle::Union, 1 + kPosts},
                          OpCase{PolyGraf_Overlap, oracle::Intersection, kSquares},
                          OpCase{PolyGraf_Subtract, oracle::Difference, kSquares + 1}}) {
    PEList out;
    PolyGraf g(nullptr);
    g.Combine(band, obstacles, c.op, out);
    ASSERT_EQ(g.GetStatus(), PolyGraf::StatusOk);
    EXPECT_EQ(int(out.Count()), c.polys) << "op " << c.op;
    // Every crossing falls on a whole unit here, so the result is exact.
    EXPECT_LT(XorArea(ToPaths(out, 1.0), Oracle(pa, pb, c.clip)), 1.0) << "op " << c.op;
  }
  // The same as one merge, where every pair is tested.
  PEList* all = Obstacles();
  all->Add(Band());
  PEList out;
  PolyGraf g(nullptr);
  g.MergeEdgesIntoPoly(all, nullptr, true, out);
  ASSERT_EQ(g.GetStatus(), PolyGraf::StatusOk);
  EXPECT_EQ(int(out.Count()), 1 + kPosts);
  EXPECT_LT(XorArea(ToPaths(out, 1.0), Oracle(pa, pb, oracle::Union)), 1.0);
  delete band;
  delete obstacles;
}

// Random overlapping polygons (count, centres within width by height) swept
// step by step: after every step the sweep line is sound (keys rising along
// the leaf chain, linked both ways, counted, its anchors listed in order)
// and its leaves match their edges, however the splits hand leaves from piece
// to piece. Answers the most anchors the line listed.
size_t SweepStepByStep(int count, double width, double height, unsigned seed, int minChecks, int minNewNodes) {
  EngineScope scope;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  PEList* polys = new PEList();
  for (int i = 0; i < count; ++i) {
    const double cx = u(rng) * width, cy = u(rng) * height, r = 10000 + 20000 * u(rng);
    const int k = 5 + int(u(rng) * 8);
    Pts pts;
    for (int j = 0; j < k; ++j) {
      const double a = -6.283185307179586 * (j + 0.8 * u(rng)) / k, rr = r * (0.6 + 0.4 * u(rng));
      pts.push_back({int32_t(std::lround(cx + rr * std::cos(a))), int32_t(std::lround(cy + rr * std::sin(a)))});
    }
    polys->Add(MakePoly(pts));
  }
  PolyGraf g(nullptr, true);
  g.AddGeom(polys, PolyGraf_Union, PolyGraf::FirstSet);
  g.LinkAllEdges();
  const int nodesBefore = g.NodeCount();
  PolyXScanline line;
  line.SetPolyGraf(&g);
  line.Initialize(g.MinNode());
  int checks = 0;
  size_t anchors = 0;
  auto check = [&](const char* step) {
    const PolyXEdge* first = line.MinXEdge();
    if (!first) return;
    ASSERT_EQ(line.Validate(), nullptr) << step << " at y " << line.GetYPos();
    anchors = std::max(anchors, line.AnchorCount());
    for (const PolyXEdge* x = first; x; x = x->NextXEdge()) {
      const PolyEdge* e = x->GetEdge();
      const int32_t px = e->GetNode(PolyEdge::ParentEnd)->GetX(), cx = e->GetNode(PolyEdge::ChildEnd)->GetX();
      ASSERT_EQ(e->GetXEdge(), x) << step;
      ASSERT_TRUE(e->IsOnScanline()) << step;
      ASSERT_EQ(x->GetXLo(), std::min(px, cx)) << step;
      ASSERT_EQ(x->GetXHi(), std::max(px, cx)) << step;
      ASSERT_EQ(x->GetKey(), GmPoint(e->GetId(), x->GetXLo())) << step;
      ASSERT_EQ(x->GetId(), e->GetId()) << step;
      // What the pair filter reads from the leaf instead of the edge.
      ASSERT_EQ(x->GetYLo(), e->LowEndYPos()) << step;
      ASSERT_EQ(x->GetYHi(), e->HighEndYPos()) << step;
      ASSERT_EQ(x->GetSetId(), e->GetSetId()) << step;
      ASSERT_EQ(x->IsUsed(), e->IsUsed()) << step;
    }
    ++checks;
  };
  while (!line.IsDone()) {
    line.AddStartingEdges();
    check("enter");
    line.IntersectEdges(true, true, true);
    check("intersect");
    line.RemoveEndingEdges();
    check("leave");
    // The edges ending at the scanline have left it: no leaf, not on it.
    for (PolyNode* n = g.MinNode(); n && n->GetY() <= line.GetYPos(); n = n->GetNext()) {
      if (n->GetY() != line.GetYPos()) continue;
      for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
        if (!e->IsAboveYPos(line.GetYPos())) {
          EXPECT_EQ(e->GetXEdge(), nullptr) << "at y " << line.GetYPos();
          EXPECT_FALSE(e->IsOnScanline()) << "at y " << line.GetYPos();
        }
    }
    line.Advance();
    if (line.GetYPos() == 715000000) break;
    if (::testing::Test::HasFailure()) break;
  }
  line.Clear();
  EXPECT_GT(checks, minChecks);
  EXPECT_GT(g.NodeCount(), nodesBefore + minNewNodes);  // crossings became nodes
  g.ClearGraph();
  delete polys;
  return anchors;
}

TEST(XSweep, SweepLineStaysSoundThroughSplits) { SweepStepByStep(120, 200000, 600000, 5, 1000, 200); }

// A wide band holds some hundred edges on the line at once, so leaves
// entering with no near leaf are placed from the anchors, which follow the
// line as it turns over.
TEST(XSweep, WideSweepLineStaysSoundWithAnchors) {
  EXPECT_GT(SweepStepByStep(500, 2000000, 300000, 11, 3000, 1000), 4u);
}

}  // namespace

// A compared edge whose x range ends where new edges start: the vertical
// right side of a wide rectangle, with a right triangle standing on it
// from y 500 to 800 (its vertical leg along the side). At y 500 the sweep
// line starts far to the left, with the rectangle's left side, so the step
// of the right side is only reached past a jump toward the new edges; the
// side must still be compared with them, or it is not split where the leg
// lies along it and the union's outline comes out wrong.
TEST(XSweep, ComparedEdgeEndingWhereNewEdgesStartIsTestedAfterAJump) {
  EngineScope scope;
  constexpr int32_t kX = 100000;
  const double want = 1000.0 * kX + 300.0 * 300.0 / 2;
  for (bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merge" : "union");
    PEPoly* rect = Rect(0, 0, kX, 1000);
    PEPoly* tri = MakePoly({{kX, 500}, {kX, 800}, {kX + 300, 800}});
    PEList out;
    PolyGraf g(nullptr);
    if (merge) {
      PEList* all = new PEList();
      all->Add(rect);
      all->Add(tri);
      g.MergeEdgesIntoPoly(all, nullptr, true, out);
    } else {
      g.Combine(rect, tri, PolyGraf_Union, out);
      delete rect;
      delete tri;
    }
    ASSERT_EQ(g.GetStatus(), PolyGraf::StatusOk);
    ASSERT_EQ(int(out.Count()), 1);
    EXPECT_EQ(VoidCount(out), 0);
    EXPECT_DOUBLE_EQ(std::fabs(NetArea(out)), want);
    // The outline turns at both ends of the leg: seven corners, the path
    // closed on its first.
    const oracle::Paths p = ToPaths(out, 1.0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].size(), 8u);
  }
}

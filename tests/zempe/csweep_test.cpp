// The classification sweep line driven step by step: between scanlines it
// holds exactly the edges that rise above the current y, also at a scanline
// where an edge passing it is split and its lower piece ends there.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "engine_test_util.h"

using namespace engtest;

namespace {

// Without the crossing pass the left side of the big square passes the node
// (100, 300) of the small one whole and turns accepted at y = 300, where it
// is split: the piece below ends at the scanline and must leave the line
// with the small square's edges that end there.
TEST(ClassificationSweep, LineHoldsOnlyRisingEdgesAcrossASplit) {
  EngineScope scope;
  PEPoly* a = MakePoly({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}},
                       {{{400, 200}, {600, 200}, {600, 800}, {400, 800}}});
  PEPoly* b = MakePoly({{-100, 280}, {-90, 300}, {100, 300}, {110, 280}});
  PolyGraf g(nullptr);
  g.ClearGraph();
  g.AddGeom(a, PolyGraf_Union, PolyGraf::FirstSet);
  g.AddGeom(b, PolyGraf_Union, PolyGraf::SecondSet);
  g.LinkAllEdges();
  PolyScanline line;
  line.SetPolyGraf(&g);
  line.Initialize(g.MinNode());
  line.SetIncremental(true);
  int scanlines = 0;
  bool split = false;
  while (!line.IsDone() && scanlines < 100) {
    const int32_t y = line.GetYPos();
    line.AddStartingEdges();
    line.Process(PolyGraf_Union);
    line.RemoveEndingEdges();
    for (PolyEdge* e = line.GetFirst(); e; e = e->GetNextInList()) {
      EXPECT_TRUE(e->IsAboveYPos(y)) << "y " << y << " edge " << e->GetId();
      if (y == 300 && e->IsStraight() && e->GetSegEndLoc(PESeg::Start).x == 0 &&
          e->LowEndYPos() == 300)
        split = true;
    }
    line.Advance();
    ++scanlines;
  }
  EXPECT_TRUE(line.IsDone());
  EXPECT_TRUE(split) << "the left side was not split at y = 300";
  line.Clear();
  g.ClearGraph();
  delete a;
  delete b;
}

// The accepted pieces of the graph after one classification sweep, by their
// end locations, in a fixed order.
using AcceptedPiece = std::tuple<int32_t, int32_t, int32_t, int32_t, bool, bool>;
std::vector<AcceptedPiece> ClassifyOnce(const std::vector<PEPoly*>& polys, bool incremental) {
  PolyGraf g(nullptr);
  g.ClearGraph();
  for (PEPoly* p : polys) g.AddGeom(p, PolyGraf_Union, PolyGraf::FirstSet);
  g.LinkAllEdges();
  PolyScanline line;
  line.SetPolyGraf(&g);
  line.Initialize(g.MinNode());
  if (incremental) line.SetIncremental(true);
  int scanlines = 0;
  while (!line.IsDone() && ++scanlines < 10000) {
    line.AddStartingEdges();
    line.Process(PolyGraf_Union);
    line.RemoveEndingEdges();
    line.Advance();
  }
  EXPECT_TRUE(line.IsDone());
  line.Clear();
  std::vector<AcceptedPiece> out;
  for (PolyNode* n = g.MinNode(); n; n = n->GetNext())
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (e->GetNode(PolyEdge::ParentEnd) != n) continue;
      const GmPoint a = e->GetSegEndLoc(PESeg::Start), b = e->GetSegEndLoc(PESeg::End);
      out.emplace_back(a.x, a.y, b.x, b.y, e->IsAccepted(), e->IsXorEdge());
    }
  std::sort(out.begin(), out.end());
  g.ClearGraph();
  return out;
}

// Two edges leave one node, or reach one, in directions so close that their
// y-intercepts, rounded, come out equal or swapped at the scanlines of other
// polygons on the way: the pair may not be taken to stay in order, and the
// sweep that follows the line's changes must classify exactly as the
// whole-line one.
TEST(ClassificationSweep, NearlyParallelEdgesAtOneNodeClassifyAsTheWholeLine) {
  EngineScope scope;
  const Pts slivers[] = {
      {{0, 0}, {1000000000, 999999999}, {999999999, 999999998}},  // parting upward
      {{0, 1000000000}, {1000000000, 1}, {999999999, 2}},         // meeting upward
  };
  for (const Pts& sliver : slivers) {
    std::vector<PEPoly*> polys;
    polys.push_back(MakePoly(sliver));
    for (int k = 1; k < 50; ++k) {
      const int y = k * 19999999;
      polys.push_back(Rect(-1000000, y, -999990, y + 10));
    }
    const std::vector<AcceptedPiece> whole = ClassifyOnce(polys, false);
    const std::vector<AcceptedPiece> incremental = ClassifyOnce(polys, true);
    EXPECT_EQ(whole, incremental) << "sliver from (" << sliver[0].x << ", " << sliver[0].y << ")";
    for (PEPoly* p : polys) delete p;
  }
}

}  // namespace

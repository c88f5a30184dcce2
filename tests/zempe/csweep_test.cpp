// The classification sweep line driven step by step: between scanlines it
// holds exactly the edges that rise above the current y, also at a scanline
// where an edge passing it is split and its lower piece ends there.
#include <gtest/gtest.h>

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

}  // namespace

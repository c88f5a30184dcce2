// Vector and flash fills: the minimum spacing, the fill frame's angle and
// origin, and flash positions strictly inside each fill row.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine_test_util.h"

using namespace engtest;

namespace {

// Fills plain rectangles with known sides, so that the position of each stroke or flash can be
// worked out by hand and read back from the members of the output list. Every test declares its
// engine scope first; locals are destroyed in reverse order, so the engine closes after the output
// list is gone. The rectangle is a raw pointer that each test deletes itself.
TEST(Fill, VectorFillSpacingFloor) {
  EngineScope scope;
  PEPoly* p = Rect(0, 0, 100000, 100000);
  PEList out;
  p->GenVecFills(GmPoint(0, 0), 0, 1000, true, out);
  EXPECT_EQ(out.Count(), 0u);
  p->GenVecFills(GmPoint(0, 0), 0, 1270, true, out);
  EXPECT_GT(out.Count(), 0u);
  for (PEGeom* g = out.GetFirst(); g; g = g->GetNext()) {
    GmBbox b = g->Bounds();
    EXPECT_EQ(b.Bottom(), b.Top());
    EXPECT_EQ(b.Bottom() % 1270, 0);
    EXPECT_EQ(b.Left(), 0);
    EXPECT_EQ(b.Right(), 100000);
  }
  // Emptied first, or the strokes of the last call would hide whether the next one adds nothing.
  out.Clear();
  p->GenVecFills(GmPoint(0, 0), 90, 5000, true, out);  // |cos 90| * s is below the floor
  EXPECT_EQ(out.Count(), 0u);
  p->GenVecFills(GmPoint(0, 0), 90, 5000, false, out);  // vertical strokes 5000 apart
  ASSERT_GT(out.Count(), 0u);
  for (PEGeom* g = out.GetFirst(); g; g = g->GetNext()) {
    GmBbox b = g->Bounds();
    EXPECT_NEAR(b.Left(), b.Right(), 1);
    // Turning back from the fill frame rounds to whole units.
    double k = b.Left() / 5000.0;
    // A stroke at x = 10001 gives k = 2.0002, off by 0.0002 and within the 0.0004 that two units
    // make.
    EXPECT_NEAR(k, std::round(k), 2.0 / 5000);
  }
  delete p;
}

TEST(Fill, VectorFillFollowsTheOrigin) {
  EngineScope scope;
  PEPoly* p = Rect(0, 0, 10000, 10000);
  PEList out;
  p->GenVecFills(GmPoint(0, 300), 0, 2000, true, out);
  ASSERT_GT(out.Count(), 0u);
  // The rows fall at 300, 2300 and so on up to 8300, not at multiples of 2000.
  for (PEGeom* g = out.GetFirst(); g; g = g->GetNext()) EXPECT_EQ((g->Bounds().Bottom() - 300) % 2000, 0);
  delete p;
}

TEST(Fill, FillRowsStartAboveTheBottom) {
  EngineScope scope;
  PEPoly* p = Rect(0, -25, 100, 50);
  PEList out;
  PolyGraf g(nullptr, true);
  g.GenFills(p, 10, out);
  ASSERT_GT(out.Count(), 0u);
  // With a step of 10 the first multiple above -25 is -20.
  EXPECT_EQ(out.GetFirst()->Bounds().Bottom(), -20);
  delete p;
}

TEST(Fill, FlashesLieStrictlyInsideEachRow) {
  EngineScope scope;
  struct Case {
    int left, right;
    // Positions on a side are left out: 0 and 1000 in the first case, while -200 and 200 in the
    // second are inside.
    std::set<int> xs;
  } cases[] = {{0, 1000, {100, 200, 300, 400, 500, 600, 700, 800, 900}}, {-250, 250, {-200, -100, 0, 100, 200}}};
  for (const auto& c : cases) {
    PEPoly* p = Rect(c.left, 0, c.right, 300);
    PEList out;
    p->GenDcodeFills(GmPoint(0, 0), GmPoint(100, 200), out);
    std::set<int> xs;
    for (PEGeom* g = out.GetFirst(); g; g = g->GetNext()) {
      xs.insert(static_cast<PEVertex*>(g)->GetLoc().x);
      EXPECT_EQ(static_cast<PEVertex*>(g)->GetLoc().y, 200);
    }
    EXPECT_EQ(xs, c.xs) << c.left;
    delete p;
  }
}

TEST(Fill, FlashFillMovesEarlierMembersByTheOrigin) {
  EngineScope scope;
  PEPoly* p = Rect(0, 0, 1000, 300);
  PEList out;
  out.Add(new PEVertex(5, 5, GmVertex::VtxPlain));
  p->GenDcodeFills(GmPoint(10, 20), GmPoint(100, 200), out);
  // The old vertex stays first in the list, and (5, 5) plus the origin (10, 20) gives (15, 25).
  EXPECT_EQ(static_cast<PEVertex*>(out.GetFirst())->GetLoc(), GmPoint(15, 25));
  delete p;
}

}  // namespace

// Direction of closed lines and void-free polygons of plain vertices: the
// sign of the exact (integer) enclosed area, whichever way the vertices run
// and with repeated vertices; a polygon keeps its direction once it has voids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine_test_util.h"
#include "pe_line.h"
#include "pe_list.h"

namespace {

using engtest::EngineScope;

int64_t TwiceArea(const engtest::Pts& closed) {
  int64_t a = 0;
  for (size_t i = 0; i + 1 < closed.size(); ++i)
    a += int64_t(closed[i].x) * closed[i + 1].y - int64_t(closed[i + 1].x) * closed[i].y;
  return a;
}

TEST(LineDirection, PlainClosedLinesGoByTheirExactArea) {
  EngineScope engine;
  std::mt19937 rng(3);
  std::uniform_int_distribution<int32_t> coord(-1000000, 1000000);
  std::uniform_int_distribution<int> count(3, 12), coin(0, 4);
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    engtest::Pts pts;
    const int n = count(rng);
    for (int k = 0; k < n; ++k) {
      pts.push_back(GmPoint(coord(rng), coord(rng)));
      if (coin(rng) == 0) pts.push_back(pts.back());  // a repeated vertex
    }
    pts.push_back(pts.front());
    const int64_t a2 = TwiceArea(pts);
    if (a2 == 0) continue;
    const zem_CLOCKDIR want = a2 > 0 ? zem_CCW : zem_CKW;
    PELine line(pts.data(), int(pts.size()));
    EXPECT_EQ(line.GetDir(), want) << i;
    ++checked;
  }
  EXPECT_GT(checked, 2900);
  // A polygon without voids, and the same after a void is added (its edges
  // then count too, so it goes the long way).
  for (bool ccw : {true, false}) {
    engtest::Pts sq{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
    if (!ccw) std::reverse(sq.begin(), sq.end());
    PELine plain(sq.data(), int(sq.size()));
    EXPECT_EQ(plain.GetDir(), ccw ? zem_CCW : zem_CKW);
    PEPoly poly(sq.data(), int(sq.size()));
    engtest::Pts own;
    for (const PEGeom* v = poly.GetFirst(); v; v = v->GetNext()) own.push_back(static_cast<const PEVertex*>(v)->GetLoc());
    const zem_CLOCKDIR outline = TwiceArea(own) > 0 ? zem_CCW : zem_CKW;
    EXPECT_EQ(poly.GetDir(), outline);
    engtest::Pts hole{{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}};
    PELine* v = new PELine(hole.data(), int(hole.size()));
    if (!poly.AddVoid(v)) {
      delete v;
      ADD_FAILURE() << "void refused";
      continue;
    }
    EXPECT_EQ(poly.GetDir(), outline);
  }
}

}  // namespace

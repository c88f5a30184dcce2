// The flat booleans on inputs that once broke the engine: an exclusive or
// whose cancelled edges other edges still named as their partners, and
// operands with coordinates beyond the engine's range, which are refused
// instead of overflowing the sweeps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ZemPE.h"
#include "oracles.h"
#include "pe_list.h"
#include "pe_obj.h"
#include "pe_test_util.h"

namespace {

struct FxrEngine {
  FxrEngine() { ZemPE_StartZemPE(); }
  ~FxrEngine() { ZemPE_CloseZemPE(); }
};

struct FxrPt {
  long x, y;
};
using FxrRing = std::vector<FxrPt>;

PEGeom* FxrPoly(const FxrRing& ring, bool backwards) {
  PEGeom* p = ZemPE_NewPEPoly();
  for (size_t i = 0; i < ring.size(); ++i) {
    const FxrPt& q = ring[backwards ? ring.size() - 1 - i : i];
    ZemPE_AddVtx(p, q.x, q.y);
  }
  ZemPE_ClosePoly(p);
  return p;
}

// The area a ring encloses, as the main program's polygon fill makes it: the
// merges of the ring walked both ways, united.
PEGeom* FxrArea(const FxrRing& ring) {
  PEGeom* both = ZemPE_NewPEList();
  for (bool backwards : {false, true}) {
    PEGeom* one = ZemPE_NewPEList();
    ZemPE_AddGeom(one, FxrPoly(ring, backwards));
    if (PEGeom* merged = ZemPE_Merge(one, 1)) ZemPE_AddGeom(both, merged);
  }
  return ZemPE_Merge(both, 1);
}

double FxrAreaOf(PEGeom* list) {
  double a = 0;
  for (PEGeom* g = ZemPE_FirstGeom(list); g; g = ZemPE_NextGeom(g)) a += std::fabs(g->GetArea());
  return a;
}

oracle::Path FxrPath(const FxrRing& ring) {
  oracle::Path p;
  for (const FxrPt& q : ring) p.push_back({q.x, q.y});
  return p;
}

double FxrPathsArea(const oracle::Paths& paths) {
  double a = 0;
  for (const oracle::Path& p : paths) {
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const oracle::IntPoint& u = p[i];
      const oracle::IntPoint& v = p[(i + 1) % p.size()];
      s += double(u.X) * double(v.Y) - double(v.X) * double(u.Y);
    }
    a += s / 2;
  }
  return std::fabs(a);
}

// Two triangles, one of them a sliver one unit high: their exclusive or
// cancels edges after the classification named them as partners, and the
// walk that follows the accepted edges into loops read them afterwards.
TEST(FlatXorRange, XorNeverReadsAnEdgeItCancelled) {
  FxrEngine engine;
  const int live0 = LiveObjects();
  const FxrRing sliver{{16, 0}, {-226, -1}, {14, 0}};
  const FxrRing triangle{{-1, 1322}, {32, 0}, {-256, -256}};
  PEGeom* a = FxrArea(sliver);
  PEGeom* b = FxrArea(triangle);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  PEList* x = ZemPE_Xor(a, b);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(ZemPE_GetLastStatus(), ZemPE_StatusOk);
  if (oracle::HaveClipper()) {
    const double want = FxrPathsArea(oracle::Clip({FxrPath(sliver)}, {FxrPath(triangle)}, oracle::Xor));
    // the sliver's ends lie within the engine's snapping distance
    EXPECT_NEAR(FxrAreaOf(x), want, 0.001 * want);
  }
  ZemPE_DeleteGeom(x);
  ZemPE_DeleteGeom(a);
  ZemPE_DeleteGeom(b);
  EXPECT_EQ(LiveObjects(), live0);
}

// Points at or beyond +-715,000,000 are outside the engine's range (that
// value is the sweeps' mark of no coordinate): the booleans refuse such
// operands (null, status failed) and leave them as they were; operands
// within it are combined.
TEST(FlatXorRange, BooleansRefuseOperandsBeyondTheRange) {
  FxrEngine engine;
  const int live0 = LiveObjects();
  const long kLimit = 715000000;
  struct Case {
    long lo, hi;
    bool refused;
  } cases[] = {
      {-kLimit + 1, kLimit - 1, false},
      {-kLimit, 0, true},
      {0, kLimit, true},
      {-kLimit - 1, 0, true},
      {0, kLimit + 1, true},
      {-2147483647 - 1, 0, true},
      {-1000, 2147483647, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + " .. " + std::to_string(c.hi));
    const FxrRing big{{c.lo, c.lo}, {c.hi, c.lo}, {c.hi, c.hi}, {c.lo, c.hi}};
    const FxrRing small{{-500, -500}, {500, -500}, {500, 500}, {-500, 500}};
    // walked clockwise: outlines
    PEGeom* a = FxrPoly(big, true);
    PEGeom* b = FxrPoly(small, true);
    PEList* results[4];
    results[0] = ZemPE_Xor(a, b);
    results[1] = ZemPE_Subtract(a, b);
    results[2] = ZemPE_Overlap(b, a);
    PEGeom* list = ZemPE_NewPEList();
    ZemPE_AddGeom(list, ZemPE_Copy(a));
    ZemPE_AddGeom(list, ZemPE_Copy(b));
    results[3] = ZemPE_Merge(list, 0);
    const ZemPE_Status last = ZemPE_GetLastStatus();
    for (PEList* r : results) {
      if (c.refused) EXPECT_EQ(r, nullptr);
      else EXPECT_NE(r, nullptr);
      ZemPE_DeleteGeom(r);
    }
    EXPECT_EQ(last, c.refused ? ZemPE_StatusFailed : ZemPE_StatusOk);
    cs_POINTREC ll, ur;
    ZemPE_GetBounds(a, &ll, &ur);
    EXPECT_EQ(ll.x, c.lo);
    EXPECT_EQ(ur.y, c.hi);
    EXPECT_EQ(ZemPE_GetListSize(list), 2);
    ZemPE_DeleteGeom(list);
    ZemPE_DeleteGeom(a);
    ZemPE_DeleteGeom(b);
  }
  EXPECT_EQ(LiveObjects(), live0);
}

}  // namespace

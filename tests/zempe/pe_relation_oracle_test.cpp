// Relations, containment, crossings and distances of random polygon pairs
// against Boost.Geometry.
#include <cmath>
#include <memory>
#include <random>

#include "oracles.h"
#include "pe_test_util.h"

using BPoly = oracle::Polygon;

namespace {

class RelationOracleTest : public PETest {
 protected:
  std::mt19937 rng{424242};
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // A star-shaped polygon about c, radii between r0 and r1.
  PEPoly* Star(GmPoint c, int n, int r0, int r1, BPoly& b) {
    std::vector<GmPoint> pts;
    for (int i = 0; i < n; ++i) {
      double a = 2 * 3.141592653589793 * (i + 0.1 * Uniform(0, 9)) / n;
      int r = Uniform(r0, r1);
      pts.push_back(c + GmPoint(int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))));
    }
    pts.push_back(pts[0]);
    PEPoly* p = new PEPoly(pts.data(), int(pts.size()));
    b.outer.clear();
    for (const GmVertex& v : Vertices(*p)) b.outer.push_back({double(v.x), double(v.y)});
    return p;
  }
};

TEST_F(RelationOracleTest, RandomPairs) {
  KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
  int seen[4] = {0, 0, 0, 0};
  for (int i = 0; i < 600; ++i) {
    BPoly ba, bb;
    std::unique_ptr<PEPoly> a(Star(GmPoint(0, 0), Uniform(3, 10), 2000, 10000, ba));
    int big = Uniform(0, 1);
    int spread = big ? 15000 : 4000;
    std::unique_ptr<PEPoly> b(Star(GmPoint(Uniform(-spread, spread), Uniform(-spread, spread)), Uniform(3, 10),
                                   big ? 2000 : 200, big ? 10000 : 1500, bb));
    if (Uniform(0, 1)) {
      std::swap(a, b);
      std::swap(ba, bb);
    }
    ASSERT_TRUE(oracle::IsValid(ba) && oracle::IsValid(bb));
    // Pairs closer than the engine's snapping distances are left out.
    double gap = oracle::LineDistance(ba.outer, bb.outer);
    if (gap < 10.0 && !oracle::LinesIntersect(ba.outer, bb.outer))
      continue;
    PEGeom::RELATION_T want;
    if (!oracle::Intersects(ba, bb))
      want = PEGeom::REL_APART;
    else if (oracle::Within(bb, ba))
      want = PEGeom::REL_CONTAINS;
    else if (oracle::Within(ba, bb))
      want = PEGeom::REL_CONTAINED;
    else
      want = PEGeom::REL_CROSSING;
    // Outlines that only touch along a stretch are left out too.
    if (want == PEGeom::REL_CROSSING) {
      if (oracle::OverlayArea(ba, bb, oracle::Intersection) < 1.0) continue;
    }
    ++seen[want];
    EXPECT_EQ(a->Relation(b.get()), want) << i;
    EXPECT_EQ(a->Contains(b.get()), want == PEGeom::REL_CONTAINS) << i;
    EXPECT_EQ(a->Overlaps(b.get()), want != PEGeom::REL_APART) << i;
    GmPoint pa, pb;
    double d = a->Distance(b.get(), pa, pb);
    if (want == PEGeom::REL_APART) {
      EXPECT_NEAR(d, gap, 1.5) << i;
    } else if (want == PEGeom::REL_CROSSING) {
      EXPECT_DOUBLE_EQ(d, 0.0) << i;
      PEList xs;
      EXPECT_GT(a->Crossings(b.get(), xs), 0) << i;
    } else if (want == PEGeom::REL_CONTAINS) {
      EXPECT_NEAR(d, -gap, 1.5) << i;
    }
  }
  for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 5) << "relation " << k;
}

}  // namespace

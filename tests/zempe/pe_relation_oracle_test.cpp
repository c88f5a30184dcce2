// Relations, containment, crossings and distances of random polygon pairs
// against Boost.Geometry.
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "engine_test_util.h"
#include "oracles.h"
#include "pe_test_util.h"

using BPoly = oracle::Polygon;

namespace {

// An end of one edge closer than this to another edge's line counts as on it
// when the relation looks for proper crossings.
constexpr double kOnEdge = 5.0;

BPoly OracleOf(const PEPoly& p) {
  BPoly b;
  for (const GmVertex& v : Vertices(p)) b.outer.push_back({double(v.x), double(v.y)});
  return b;
}

// The pair's outlines, for failure messages (fixtures are made from them).
std::string Pair(int trial, const BPoly& a, const BPoly& b) {
  std::string s = "trial " + std::to_string(trial);
  for (const BPoly* p : {&a, &b}) {
    s += p == &a ? "\n a:" : "\n b:";
    for (const oracle::DPoint& v : p->outer) {
      s += " {";
      s += std::to_string(long(v.x));
      s += ", ";
      s += std::to_string(long(v.y));
      s += "}";
    }
  }
  return s;
}

// Every vertex of `inner` lies inside `outer` or within the on-edge tolerance
// of its outline: the relation counts `inner` as inside, also where a corner
// pokes out by less than the tolerance.
bool InsideWithinTolerance(const BPoly& inner, const BPoly& outer) {
  for (const oracle::DPoint& v : inner.outer)
    if (oracle::Distance(v, outer) > kOnEdge) return false;
  return true;
}

// No vertex of `a` lies inside `b` deeper than the on-edge tolerance, nor one
// of `b` inside `a`: where such outlines overlap, they dip into each other by
// less than the tolerance, which the relation may take for touching.
bool OverlapWithinTolerance(const BPoly& a, const BPoly& b) {
  for (const auto& [p, q] : {std::pair{&a, &b}, std::pair{&b, &a}})
    for (const oracle::DPoint& v : p->outer)
      if (oracle::Within(v, *q) && oracle::DistanceToLine(v, q->outer) > kOnEdge) return false;
  return true;
}

class RelationOracleTest : public PETest {
 protected:
  std::mt19937 rng;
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
    b = OracleOf(*p);
    return p;
  }

  void RandomPairs();
};

// 600 random pairs of stars from the generator's current seed.
void RelationOracleTest::RandomPairs() {
  int seen[4] = {0, 0, 0, 0};
  for (int i = 0; i < 600; ++i) {
    BPoly ba, bb;
    std::unique_ptr<PEPoly> a(Star(GmPoint(0, 0), Uniform(3, 10), 2000, 10000, ba));
    int big = Uniform(0, 1);
    int spread = big ? 15000 : 4000;
    // One draw per call's arguments, whose order of evaluation differs
    // between compilers: the corners, then y, then x, as the recorded pairs
    // were drawn.
    const int corners = Uniform(3, 10);
    const int y = Uniform(-spread, spread);
    std::unique_ptr<PEPoly> b(
        Star(GmPoint(Uniform(-spread, spread), y), corners, big ? 2000 : 200, big ? 10000 : 1500, bb));
    if (Uniform(0, 1)) {
      std::swap(a, b);
      std::swap(ba, bb);
    }
    ASSERT_TRUE(oracle::IsValid(ba) && oracle::IsValid(bb)) << i;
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
    // Outlines that only touch along a stretch are left out too, and so are
    // crossing pairs that are within the on-edge tolerance of not crossing:
    // one pokes out of the other, or into it, by less than the tolerance
    // (RelationWithinTheOnEdgeTolerance shows such pairs).
    if (want == PEGeom::REL_CROSSING) {
      if (oracle::OverlayArea(ba, bb, oracle::Intersection) < 1.0) continue;
      if (InsideWithinTolerance(ba, bb) || InsideWithinTolerance(bb, ba) || OverlapWithinTolerance(ba, bb)) continue;
    }
    ++seen[want];
    SCOPED_TRACE(Pair(i, ba, bb));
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

// CI runs the test's own seed; KORVEL_SEED and KORVEL_SEED_COUNT run others
// (engine_test_util.h).
TEST_F(RelationOracleTest, RandomPairs) {
  KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
  for (unsigned seed : engtest::TestSeeds(424242)) {
    SeedTrace(seed);
    rng.seed(seed);
    RandomPairs();
  }
}

// A corner of a small quadrilateral pokes out across a side of a star, near
// the star's corner. Poking out by 3.25 units, less than the on-edge
// tolerance, the relation counts the quadrilateral as inside (no proper
// crossing), though the outlines do cross; 8.8 units out it is crossing. (The
// first pair came from the random pairs as a build whose compiler evaluates
// call arguments left to right drew them.)
TEST_F(RelationOracleTest, RelationWithinTheOnEdgeTolerance) {
  KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
  const std::vector<GmPoint> star = {{7034, 2017},  {4246, -1546}, {1583, -6350}, {-3534, -7245}, {-5041, -7473},
                                     {-8124, -2329}, {-5213, 3788},  {-343, 9817},  {3811, 7813},   {7034, 2017}};
  struct Row {
    const char* name;
    GmPoint corner;
    PEGeom::RELATION_T want;
  };
  const Row rows[] = {
      {"3.25 units out", {4222, -1596}, PEGeom::REL_CONTAINED},
      {"8.8 units out", {4225, -1602}, PEGeom::REL_CROSSING},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<GmPoint> quad = {{3727, -1183}, row.corner, {2577, -1958}, {2858, -1272}, {3727, -1183}};
    PEPoly a(quad.data(), int(quad.size())), b(star.data(), int(star.size()));
    const BPoly ba = OracleOf(a), bb = OracleOf(b);
    // The outlines cross either way.
    ASSERT_FALSE(oracle::Within(ba, bb));
    ASSERT_GT(oracle::OverlayArea(ba, bb, oracle::Difference), 0.0);
    PEList xs;
    EXPECT_EQ(a.Crossings(&b, xs), 2);
    GmPoint pa, pb;
    EXPECT_DOUBLE_EQ(a.Distance(&b, pa, pb), 0.0);
    EXPECT_EQ(InsideWithinTolerance(ba, bb), row.want == PEGeom::REL_CONTAINED);
    EXPECT_EQ(a.Relation(&b), row.want);
    EXPECT_EQ(b.Relation(&a), row.want == PEGeom::REL_CONTAINED ? PEGeom::REL_CONTAINS : row.want);
    EXPECT_TRUE(a.Overlaps(&b));
  }
}

// Outlines whose vertices dip into each other by less than the on-edge
// tolerance have no proper crossing. Neither may pass for containment: a
// small star dipping 4.28 units into a large one is not held by it (it only
// touches within the tolerance), and a small star cut by a side of a triangle
// exactly at two of its vertices (0.48 inside, 3.68 outside) crosses it. Both
// pairs came from extended seed runs of the random pairs.
TEST_F(RelationOracleTest, OutlinesMeetingWithinTheToleranceAreNotContainment) {
  KORVEL_NEED_ORACLE(BoostGeometry, "libboost-dev");
  struct Row {
    const char* name;
    std::vector<GmPoint> a, b;
    PEGeom::RELATION_T want;
  };
  const Row rows[] = {
      {"dips in, touching",
       {{6695, 846}, {2167, -1191}, {3600, -6549}, {519, -8253}, {-1923, -3498}, {-3875, -2130}, {-6120, 1571},
        {-1654, 2606}, {749, 2306}, {2142, 5410}, {6695, 846}},
       {{-353, 4269}, {-152, 2585}, {-1128, 2793}, {-2032, 2514}, {-1967, 3273}, {-1645, 3588}, {-2048, 4228},
        {-1397, 3616}, {-353, 4269}},
       PEGeom::REL_APART},
      {"cut at two vertices",
       {{4651, -1514}, {4578, -2038}, {4258, -2114}, {3962, -2047}, {3830, -1921}, {3757, -1677}, {3255, -790},
        {4025, -1241}, {4651, -1514}},
       {{-2645, 8140}, {7382, -3287}, {-6006, 2674}, {-2645, 8140}},
       PEGeom::REL_CROSSING},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PEPoly a(row.a.data(), int(row.a.size())), b(row.b.data(), int(row.b.size()));
    const BPoly ba = OracleOf(a), bb = OracleOf(b);
    ASSERT_TRUE(oracle::Intersects(ba, bb));
    ASSERT_FALSE(oracle::Within(ba, bb) || oracle::Within(bb, ba));
    // Only the touching pair is within the tolerance of not overlapping.
    EXPECT_EQ(OverlapWithinTolerance(ba, bb), row.want == PEGeom::REL_APART);
    EXPECT_EQ(a.Relation(&b), row.want);
    EXPECT_EQ(b.Relation(&a), row.want);
    EXPECT_FALSE(a.Contains(&b));
    EXPECT_FALSE(b.Contains(&a));
  }
}

}  // namespace

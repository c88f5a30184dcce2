// Graph rings: the direction angle an edge keeps for ring order must be the
// direction's AngleDegrees in tenths, rounded half away from zero (a full
// turn as 0), for every direction, including those a hair either side of a
// rounding boundary and on the axes and diagonals; and the graph must tear
// down cleanly after rings were built and split, taking back its own objects
// and no other.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine_test_util.h"
#include "pe_test_util.h"
#include "pe_graf.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"

#ifdef ZEMPE_POOL_ASAN
extern "C" int __asan_address_is_poisoned(void const volatile* addr);
#endif

namespace {

using engtest::EngineScope;

int ExpectedTenths(double x, double y) {
  int a = GmRoundToInt(GmDPoint(x, y).AngleDegrees() * 10.0);
  return a == 3600 ? 0 : a;
}

// Checks the angle at both ends of a straight edge from the origin to d.
void CheckDirection(const GmPoint& d) {
  PolyNode a(GmPoint(0, 0));
  PolyNode b(d);
  PolyEdge* e = new PolyEdge(&a, &b, new PESeg(0, 0, d.x, d.y));
  EXPECT_EQ(e->AngleTenthsFromNode(&a), ExpectedTenths(d.x, d.y)) << d.x << "," << d.y;
  EXPECT_EQ(e->AngleTenthsFromNode(&b), ExpectedTenths(-double(d.x), -double(d.y))) << d.x << "," << d.y;
  delete e;
}

TEST(GraphRing, AngleTenthsMatchRoundedAngleEverywhere) {
  EngineScope engine;
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> coord(-2000000000, 2000000000);
  std::uniform_int_distribution<int32_t> small(-50, 50);
  for (int i = 0; i < 20000; ++i) CheckDirection(GmPoint(coord(rng), coord(rng)));
  for (int i = 0; i < 5000; ++i) {
    GmPoint d(small(rng), small(rng));
    if (d != GmPoint(0, 0)) CheckDirection(d);
  }
  // Integer directions nearest to every rounding boundary (odd multiples of
  // a twentieth of a degree) at several lengths, and their neighbours.
  for (int k = 0; k < 3600; ++k) {
    const double deg = (k + 0.5) / 10.0;
    for (double r : {1e3, 1e5, 1e7, 1e9}) {
      const double x = r * std::cos(deg / GmRadToDeg), y = r * std::sin(deg / GmRadToDeg);
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          CheckDirection(GmPoint(int32_t(std::lround(x)) + dx, int32_t(std::lround(y)) + dy));
    }
  }
  for (const GmPoint& d : {GmPoint(1, 0), GmPoint(0, 1), GmPoint(-1, 0), GmPoint(0, -1), GmPoint(7, 7),
                           GmPoint(-7, 7), GmPoint(-7, -7), GmPoint(7, -7), GmPoint(1000000, -1),
                           GmPoint(1000000, 1), GmPoint(-1000000, -1), GmPoint(-1000000, 1)})
    CheckDirection(d);
}

TEST(GraphRing, RingsRunClockwiseAndTearDownWithoutLeaks) {
  EngineScope engine;
  int live0 = 0;
  for (int i = 0; i < ZemPEObj::ObjTypeCount; ++i) live0 += ZemPEObj::m_AllocTable[i].liveCount;
  {
    PolyGraf g(nullptr, true);
    PolyNode* c = g.GetNode(GmPoint(0, 0));
    // Spokes at many angles, added in a scrambled order.
    std::vector<GmPoint> tips;
    for (int k = 0; k < 36; ++k) {
      const double a = (k * 7 % 36) * 10.0 + 3.3;
      tips.emplace_back(int32_t(std::lround(1000 * std::cos(a / GmRadToDeg))),
                        int32_t(std::lround(1000 * std::sin(a / GmRadToDeg))));
    }
    for (size_t i = 0; i < tips.size(); ++i) {
      const GmPoint t = tips[i];
      PESeg* s = i % 2 ? new PESeg(t.x, t.y, 0, 0) : new PESeg(0, 0, t.x, t.y);
      PolyNode* far = g.GetNode(t);
      PolyEdge* e = i % 2 ? g.AddEdge(far, c, s, PolyGraf::FirstSet) : g.AddEdge(c, far, s, PolyGraf::FirstSet);
      ASSERT_NE(e, nullptr);
    }
    g.LinkAllEdges();
    ASSERT_EQ(c->EdgeCount(), 36);
    int last = 3600;
    for (PolyEdge* e = c->GetFirstEdge(); e; e = e->GetNextOfNode(c)) {
      const int a = e->AngleTenthsFromNode(c);
      EXPECT_LT(a, last);
      last = a;
    }
    // Split one spoke; both pieces stay in the graph and go with it.
    PolyEdge* spoke = c->GetFirstEdge();
    const GmPoint far = spoke->GetNode(spoke->GetWhichEnd(c) == PolyEdge::ParentEnd ? PolyEdge::ChildEnd
                                                                                      : PolyEdge::ParentEnd)
                            ->GetLoc();
    spoke->Unlink();
    PolyEdge* piece = g.SplitEdge(spoke, GmPoint(far.x / 2, far.y / 2), 0.5);
    ASSERT_NE(piece, nullptr);
    spoke->Linkup();
    piece->Linkup();
    EXPECT_EQ(c->EdgeCount(), 36);
    g.ClearGraph();
  }
  int live = 0;
  for (int i = 0; i < ZemPEObj::ObjTypeCount; ++i) live += ZemPEObj::m_AllocTable[i].liveCount;
  EXPECT_EQ(live, live0);
}

// What is left alive beside the graph when it is torn down.
enum class Bystander { None, Node, Edge, Piece, Arc, QueueElements };

struct TeardownCase {
  const char* name;
  bool withArc;  // one edge of the graph is a quarter circle
  Bystander alive;
};

TEST(GraphRing, TeardownTakesBackTheGraphAndLeavesEverythingElse) {
  EngineScope engine;
  const TeardownCase cases[] = {
      {"graph alone", false, Bystander::None},
      {"graph with an arc", true, Bystander::None},
      {"a node outside", false, Bystander::Node},
      {"an edge outside", false, Bystander::Edge},
      {"a piece outside", false, Bystander::Piece},
      {"an arc outside", true, Bystander::Arc},
      {"another queue", true, Bystander::QueueElements},
  };
  for (const TeardownCase& c : cases) {
    const int live0 = LiveObjects();
    // The bystander, made before the graph so that its objects lie among
    // the graph's in the pools.
    PolyNode* node = c.alive == Bystander::Node ? new PolyNode(GmPoint(-5, -5)) : nullptr;
    PolyEdge* edge = c.alive == Bystander::Edge ? new PolyEdge(nullptr, nullptr, new PESeg(1, 2, 3, 4)) : nullptr;
    PESeg* piece = c.alive == Bystander::Piece ? new PESeg(5, 6, 7, 8)
                   : c.alive == Bystander::Arc ? new PEArc(GmPoint(0, 0), 9, GmPoint(9, 0), GmPoint(0, 9), zem_CCW)
                                               : nullptr;
    PolyPque* queue = c.alive == Bystander::QueueElements ? new PolyPque() : nullptr;
    if (queue)
      for (int i = 0; i < 200; ++i) ASSERT_NE(queue->GetLeaf(GmPoint(i, -i)), nullptr);
    const int bystanders = LiveObjects() - live0;
    {
      PolyGraf g(nullptr, true);
      // A zigzag over 300 nodes (a queue of several levels), its ends joined.
      std::vector<PolyNode*> n;
      for (int i = 0; i < 300; ++i) n.push_back(g.GetNode(GmPoint(i * 100, (i % 2) * 1000 + i)));
      for (int i = 0; i + 1 < 300; ++i) {
        const GmPoint a = n[i]->GetLoc(), b = n[i + 1]->GetLoc();
        ASSERT_NE(g.AddEdge(n[i], n[i + 1], new PESeg(a.x, a.y, b.x, b.y), PolyGraf::FirstSet), nullptr);
      }
      const GmPoint a = n[0]->GetLoc(), b = n[299]->GetLoc();
      if (c.withArc) {
        // The quarter circle about (a.x, b.y) from a up to (b.y - a.y) right of it.
        PolyNode* top = g.GetNode(GmPoint(a.x + (b.y - a.y), b.y));
        ASSERT_NE(g.AddEdge(n[0], top,
                            new PEArc(GmPoint(a.x, b.y), b.y - a.y, a, top->GetLoc(), zem_CCW), PolyGraf::FirstSet),
                  nullptr);
        ASSERT_NE(g.AddEdge(top, n[299], new PESeg(top->GetX(), top->GetY(), b.x, b.y), PolyGraf::FirstSet),
                  nullptr);
      } else {
        ASSERT_NE(g.AddEdge(n[0], n[299], new PESeg(a.x, a.y, b.x, b.y), PolyGraf::FirstSet), nullptr);
      }
      g.LinkAllEdges();
      ASSERT_EQ(n[0]->EdgeCount(), 2) << c.name;
      const char* gone[] = {reinterpret_cast<const char*>(n[150]),
                            reinterpret_cast<const char*>(n[150]->GetFirstEdge()),
                            reinterpret_cast<const char*>(n[150]->GetFirstEdge()->GetSeg())};
      g.ClearGraph();
      EXPECT_EQ(LiveObjects() - live0, bystanders) << c.name;
#ifdef ZEMPE_POOL_ASAN
      // Taken back at once or one by one, the graph's objects are poisoned.
      for (const char* p : gone) EXPECT_TRUE(__asan_address_is_poisoned(p + 16)) << c.name;
#else
      (void)gone;
#endif
      // Whatever the graph took comes back from its pools, never the
      // bystander's memory.
      std::vector<void*> again;
      for (int i = 0; i < 400; ++i) {
        again.push_back(new PolyNode(GmPoint(i, i)));
        again.push_back(new PolyEdge(nullptr, nullptr, new PESeg(0, 0, i, 1)));
      }
      for (void* o : again)
        EXPECT_TRUE(o != node && o != edge && o != piece) << c.name;
      for (size_t i = 0; i < again.size(); i += 2) {
        delete static_cast<PolyNode*>(again[i]);
        delete static_cast<PolyEdge*>(again[i + 1]);
      }
    }
    if (node) {
      EXPECT_EQ(node->GetLoc(), GmPoint(-5, -5)) << c.name;
      delete node;
    }
    if (edge) {
      EXPECT_EQ(edge->GetSeg()->GetEndLoc(PESeg::End), GmPoint(3, 4)) << c.name;
      delete edge;
    }
    if (piece) {
      EXPECT_EQ(piece->GetEndLoc(PESeg::Start), c.alive == Bystander::Arc ? GmPoint(9, 0) : GmPoint(5, 6)) << c.name;
      delete piece;
    }
    if (queue) {
      EXPECT_EQ(queue->Validate(), nullptr) << c.name;
      EXPECT_EQ(queue->LeafCount(), 200) << c.name;
      for (PolyPqueLeaf* l = queue->MinLeaf(); l;) {
        PolyPqueLeaf* next = l->NextPqueLeaf();
        delete queue->RemoveLeaf(l);
        l = next;
      }
      delete queue;
    }
    EXPECT_EQ(LiveObjects(), live0) << c.name;
  }
}

// Polygons whose outlines turn through the given directions (degrees, one
// step of `len` each), so the segment classes are known.
PEPoly* Walk(GmPoint at, const std::vector<int>& dirs, int len) {
  engtest::Pts pts{at};
  for (int d : dirs) {
    const double r = d / GmRadToDeg;
    at = GmPoint(at.x + int32_t(std::lround(len * std::cos(r))), at.y + int32_t(std::lround(len * std::sin(r))));
    pts.push_back(at);
  }
  return engtest::MakePoly(pts);
}

TEST(GraphRing, PredominantAngleCountsEverySegmentOnce) {
  EngineScope engine;
  // Diamonds: rising and falling diagonals tie, the lower class wins: 45.
  PEList diamonds;
  for (int i = 0; i < 6; ++i) diamonds.Add(Walk(GmPoint(i * 1000, 0), {45, 135, 225}, 100));
  EXPECT_EQ(PolyGraf::PredominantSegAngle(&diamonds), 45);
  // A void and an arc member go through the segment scanner and count the same.
  static_cast<PEPoly*>(diamonds.GetFirst())
      ->AddVoid(new PELine(engtest::Pts{{20, 0}, {40, 20}, {20, 40}, {0, 20}, {20, 0}}.data(), 5));
  diamonds.Add(new PEArc(GmPoint(0, 0), 50, GmPoint(50, 0), GmPoint(0, 50), zem_CCW));
  EXPECT_EQ(PolyGraf::PredominantSegAngle(&diamonds), 45);
  // Mostly vertical outlines: 90; with too many odd directions: 0.
  PEList tall;
  for (int i = 0; i < 5; ++i) tall.Add(Walk(GmPoint(i * 500, 0), {90, 90, 90, 0, 270, 270, 270}, 100));
  EXPECT_EQ(PolyGraf::PredominantSegAngle(&tall), 90);
  for (int i = 0; i < 20; ++i) tall.Add(Walk(GmPoint(i * 500, 5000), {10, 100, 190, 200, 250}, 100));
  EXPECT_EQ(PolyGraf::PredominantSegAngle(&tall), 0);
}

// Pre-processing takes the first operand's tally as it takes its bounds:
// lists large enough not to be scaled and centred near the origin, so
// that the tally of the untouched polygons picks the turn.
TEST(GraphRing, PreProcessPicksTheTurnFromTheBoundsWalk) {
  EngineScope engine;
  PEList diamonds;
  for (int i = 0; i < 6; ++i) diamonds.Add(Walk(GmPoint(i * 1000000 - 3000000, 0), {45, 135, 225}, 1000000));
  PolyGraf g(nullptr);
  ASSERT_TRUE(g.PreProcess(&diamonds, nullptr));
  EXPECT_EQ(g.GetFactor(), 1);
  EXPECT_EQ(g.GetOffset(), GmPoint(0, 0));
  EXPECT_EQ(g.GetAngle(), 45);
  PEList tall;
  for (int i = 0; i < 5; ++i) tall.Add(Walk(GmPoint(i * 500000 - 1000000, 0), {90, 90, 90, 0, 270, 270, 270}, 1000000));
  ASSERT_TRUE(g.PreProcess(&tall, nullptr));
  EXPECT_EQ(g.GetFactor(), 1);
  EXPECT_EQ(g.GetAngle(), 90);
}

}  // namespace

namespace {

// An edge between two nodes over a piece whose ends need not be the nodes'
// locations (as a piece snapped within tolerance has them).
struct ReverseCase {
  const char* name;
  bool reversedNodes;  // the second edge runs from b back to a
  GmPoint start, end;  // the second edge's straight piece
  double tol;
  bool expected;
};

}  // namespace

TEST(GraphRing, StraightReverseTwinsWithinTolerance) {
  EngineScope engine;
  PolyNode a(GmPoint(0, 0));
  PolyNode b(GmPoint(1000, 0));
  const ReverseCase cases[] = {
      {"exact reverse", true, GmPoint(1000, 0), GmPoint(0, 0), 127.0, true},
      {"ends off by the tolerance", true, GmPoint(1127, 0), GmPoint(0, -127), 127.0, true},
      {"start one beyond", true, GmPoint(1128, 0), GmPoint(0, 0), 127.0, false},
      {"end one beyond", true, GmPoint(1000, 0), GmPoint(0, 128), 127.0, false},
      {"tolerance truncated", true, GmPoint(1128, 0), GmPoint(0, 0), 127.9, false},
      {"same direction", false, GmPoint(0, 0), GmPoint(1000, 0), 127.0, false},
  };
  for (const ReverseCase& c : cases) {
    PolyEdge* e = new PolyEdge(&a, &b, new PESeg(0, 0, 1000, 0));
    PolyEdge* f = c.reversedNodes ? new PolyEdge(&b, &a, new PESeg(c.start.x, c.start.y, c.end.x, c.end.y))
                                  : new PolyEdge(&a, &b, new PESeg(c.start.x, c.start.y, c.end.x, c.end.y));
    EXPECT_EQ(e->IsReverseOf(f, c.tol), c.expected) << c.name;
    EXPECT_EQ(f->IsReverseOf(e, c.tol), c.expected) << c.name << " (swapped)";
    delete e;
    delete f;
  }
}

TEST(GraphRing, CurvedReverseTwinsComparedAsPieces) {
  EngineScope engine;
  PolyNode a(GmPoint(0, 0));
  PolyNode b(GmPoint(1000, 1000));
  // A quarter circle about (0, 1000) from a to b and back, and the straight
  // chord (a level arc would be made straight by the edge).
  PolyEdge* up = new PolyEdge(&a, &b, new PEArc(GmPoint(0, 1000), 1000, GmPoint(0, 0), GmPoint(1000, 1000), zem_CCW));
  PolyEdge* back = new PolyEdge(&b, &a, new PEArc(GmPoint(0, 1000), 1000, GmPoint(1000, 1000), GmPoint(0, 0), zem_CKW));
  PolyEdge* chord = new PolyEdge(&b, &a, new PESeg(1000, 1000, 0, 0));
  ASSERT_EQ(up->GetSeg()->GetSegRank(), PESeg::RankArc);
  EXPECT_TRUE(up->IsReverseOf(back, 127.0));
  EXPECT_TRUE(back->IsReverseOf(up, 127.0));
  EXPECT_FALSE(up->IsReverseOf(chord, 127.0));
  EXPECT_FALSE(chord->IsReverseOf(up, 127.0));
  delete up;
  delete back;
  delete chord;
}

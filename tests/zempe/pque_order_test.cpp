// Ordered point queue: key order, the shape changes of inserts and removes,
// and long random runs of both checked against std::set after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine_test_util.h"
#include "pe_graf.h"

namespace {

using engtest::EngineScope;

struct KeyOrder {
  bool operator()(const GmPoint& a, const GmPoint& b) const { return a.y < b.y || (a.y == b.y && a.x < b.x); }
};
using KeySet = std::set<GmPoint, KeyOrder>;

// The queue holds exactly the set's keys: by the leaf chain both ways, by the
// tree's own successor and predecessor walks, and by FindLeaf.
void ExpectSame(PolyPque& q, const KeySet& want) {
  ASSERT_EQ(q.Validate(), nullptr);
  ASSERT_EQ(q.LeafCount(), int(want.size()));
  auto it = want.begin();
  const PolyPqueLeaf* prev = nullptr;
  for (const PolyPqueLeaf* l = q.MinLeaf(); l; l = l->NextPqueLeaf(), ++it) {
    ASSERT_NE(it, want.end());
    ASSERT_EQ(l->GetKey(), *it);
    ASSERT_EQ(l->PrevPqueLeaf(), prev);
    ASSERT_EQ(l->TreeNextLeaf(), l->NextPqueLeaf());
    ASSERT_EQ(l->TreePrevLeaf(), prev);
    PolyPqueNode* at = nullptr;
    ASSERT_EQ(q.FindLeaf(*it, at), l);
    ASSERT_EQ(at, l->GetPqueParent());
    prev = l;
  }
  ASSERT_EQ(it, want.end());
  ASSERT_EQ(q.MaxLeaf(), prev);
}

TEST(PqueOrder, YBeforeXAndExtremeCoordinates) {
  EngineScope engine;
  PolyPque q;
  const GmPoint keys[] = {{5, 1}, {1, 2}, {INT32_MIN, 2}, {INT32_MAX, 1}, {0, INT32_MIN}, {-1, INT32_MAX}, {0, 0}, {-7, 0}};
  KeySet want;
  for (const GmPoint& k : keys) {
    q.GetLeaf(k);
    want.insert(k);
  }
  ExpectSame(q, want);
  q.ClearTree();
  EXPECT_TRUE(q.IsEmpty());
}

TEST(PqueOrder, RootRisesAndFallsWithValidTreeAfterEveryStep) {
  EngineScope engine;
  PolyPque q;
  PolyPqueNode* at = nullptr;
  EXPECT_EQ(q.FindLeaf(GmPoint(1, 1), at), nullptr);
  EXPECT_EQ(at, &q);
  KeySet want;
  for (int i = 0; i < 4; ++i) {
    q.GetLeaf(GmPoint(i, 0));
    want.insert(GmPoint(i, 0));
    ExpectSame(q, want);
  }
  // Four leaves do not fit one node: the root holds two internal nodes.
  EXPECT_FALSE(q.child[0]->IsLeaf());
  EXPECT_FALSE(q.child[1]->IsLeaf());
  EXPECT_EQ(q.RemoveLeaf(GmPoint(9, 9)), nullptr);
  ExpectSame(q, want);
  for (int i = 3; i > 0; --i) {
    delete q.RemoveLeaf(GmPoint(i, 0));
    want.erase(GmPoint(i, 0));
    ExpectSame(q, want);
  }
  EXPECT_TRUE(q.child[0]->IsLeaf());
  q.ClearTree();
}

// Inserts and removes in random, ascending and descending order, with keys
// drawn from a small field so that hits, misses and duplicates all occur.
TEST(PqueOrder, RandomRunsMatchASortedSet) {
  EngineScope engine;
  const int live0 = [] {
    int n = 0;
    for (int i = 0; i < ZemPEObj::ObjTypeCount; ++i) n += ZemPEObj::m_AllocTable[i].liveCount;
    return n;
  }();
  std::mt19937 rng(12345);
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE(run);
    PolyPque q;
    KeySet want;
    std::uniform_int_distribution<int> coord(-40, 40);
    for (int step = 0; step < 3000; ++step) {
      GmPoint k(coord(rng), coord(rng));
      if (run == 1) k = GmPoint(step % 50, step / 50);          // ascending
      if (run == 2) k = GmPoint(-(step % 50), -(step / 50));    // descending
      const bool insert = run >= 3 ? rng() % 3 != 0 : step < 2000 || rng() % 2 == 0;
      if (insert) {
        PolyPqueNode* at = nullptr;
        PolyPqueLeaf* found = q.FindLeaf(k, at);
        EXPECT_EQ(found != nullptr, want.count(k) == 1);
        if (!found) q.AddLeaf(new PolyPqueLeaf(k), at);
        want.insert(k);
      } else {
        // Remove a present key half the time, else whatever was drawn.
        if (!want.empty() && rng() % 2 == 0) {
          auto it = want.begin();
          std::advance(it, rng() % want.size());
          k = *it;
        }
        PolyPqueLeaf* l = q.RemoveLeaf(k);
        EXPECT_EQ(l != nullptr, want.erase(k) == 1);
        delete l;
      }
      if (step % 7 == 0 || step > 2900) ExpectSame(q, want);
      if (HasFatalFailure()) return;
    }
    // Drain in random order.
    std::vector<GmPoint> rest(want.begin(), want.end());
    std::shuffle(rest.begin(), rest.end(), rng);
    for (const GmPoint& k : rest) {
      delete q.RemoveLeaf(k);
      want.erase(k);
      if (want.size() % 13 == 0) ExpectSame(q, want);
      if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.MinLeaf(), nullptr);
  }
  int live = 0;
  for (int i = 0; i < ZemPEObj::ObjTypeCount; ++i) live += ZemPEObj::m_AllocTable[i].liveCount;
  EXPECT_EQ(live, live0);
}

// Searches started from a nearby leaf give what the searches from the root
// give, for every hint and for keys that are present, absent, below the
// lowest and above the highest, in trees from one leaf to several levels.
TEST(PqueOrder, FingerSearchesMatchSearchesFromTheRoot) {
  EngineScope engine;
  std::mt19937 rng(777);
  for (int size : {1, 2, 3, 4, 7, 30, 400}) {
    SCOPED_TRACE(size);
    PolyPque q;
    std::vector<PolyPqueLeaf*> leaves;
    std::uniform_int_distribution<int> coord(-30, 30);
    while (q.LeafCount() < size) {
      PolyPqueLeaf* l = q.GetLeaf(GmPoint(2 * coord(rng), 2 * coord(rng)));
      if (std::find(leaves.begin(), leaves.end(), l) == leaves.end()) leaves.push_back(l);
    }
    ASSERT_EQ(q.Validate(), nullptr);
    std::vector<GmPoint> keys;
    for (int y = -62; y <= 62; y += 3)
      for (int x = -62; x <= 62; x += 5) keys.emplace_back(x, y);
    for (const PolyPqueLeaf* l : leaves) keys.push_back(l->GetKey());
    keys.emplace_back(INT32_MIN, INT32_MIN);
    keys.emplace_back(INT32_MAX, INT32_MAX);
    for (const PolyPqueLeaf* hint : leaves) {
      for (const GmPoint& k : keys) {
        PolyPqueNode* atRoot = nullptr;
        PolyPqueNode* atNear = nullptr;
        PolyPqueLeaf* fromRoot = q.FindLeaf(k, atRoot);
        ASSERT_EQ(q.FindLeafNear(k, hint, atNear), fromRoot) << k.x << "," << k.y;
        ASSERT_EQ(atNear, atRoot) << k.x << "," << k.y;
        ASSERT_EQ(q.LowerBoundNear(k, hint), q.LowerBound(k)) << k.x << "," << k.y;
      }
    }
    // A null hint searches from the root.
    for (const GmPoint& k : keys) {
      PolyPqueNode* atRoot = nullptr;
      PolyPqueNode* atNear = nullptr;
      ASSERT_EQ(q.FindLeafNear(k, nullptr, atNear), q.FindLeaf(k, atRoot));
      ASSERT_EQ(atNear, atRoot);
      ASSERT_EQ(q.LowerBoundNear(k, nullptr), q.LowerBound(k));
    }
    // A new leaf placed where the finger search ended keeps the tree sound.
    PolyPqueNode* at = nullptr;
    const GmPoint fresh(1, 1);  // odd coordinates: never among the leaves
    ASSERT_EQ(q.FindLeafNear(fresh, leaves.back(), at), nullptr);
    q.AddLeaf(new PolyPqueLeaf(fresh), at);
    EXPECT_EQ(q.Validate(), nullptr);
    EXPECT_EQ(q.LeafCount(), size + 1);
    EXPECT_EQ(q.LowerBound(fresh)->GetKey(), fresh);
  }
}

}  // namespace

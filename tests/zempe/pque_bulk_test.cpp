// Ordered point queue in bulk: appending a rising run of keys must leave the
// very tree a run of single inserts leaves (same shape, separators and leaf
// chain), and emptying a tree whose leaves were deleted by their owner must
// free every internal element without reading a leaf.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine_test_util.h"
#include "pe_graf.h"

namespace {

using engtest::EngineScope;

std::string Saved(const PolyPque& q) {
  std::ostringstream os;
  q.Save(os);
  return os.str();
}

GmPoint KeyAt(int i) { return GmPoint(i % 3 * 10 - 5, i / 3); }  // rising in (y, x)

// Checks the leaf chain both ways against the tree's own walks.
void ExpectChain(const PolyPque& q) {
  const PolyPqueLeaf* prev = nullptr;
  int n = 0;
  for (const PolyPqueLeaf* l = q.MinLeaf(); l; l = l->NextPqueLeaf(), ++n) {
    ASSERT_EQ(l->PrevPqueLeaf(), prev);
    ASSERT_EQ(l->TreeNextLeaf(), l->NextPqueLeaf());
    ASSERT_EQ(l->TreePrevLeaf(), prev);
    prev = l;
  }
  ASSERT_EQ(q.MaxLeaf(), prev);
  ASSERT_EQ(n, q.LeafCount());
}

TEST(PqueBulk, AppendRunLeavesTheTreeOfSingleInserts) {
  EngineScope engine;
  std::vector<int> sizes;
  for (int n = 0; n <= 90; ++n) sizes.push_back(n);
  for (int n : {242, 243, 244, 728, 729, 730, 2187, 5000}) sizes.push_back(n);
  for (int n : sizes) {
    // A prefix put in one by one, then the rest appended: the empty start,
    // a short prefix and a prefix of about half.
    for (int prefix : {0, 1, n / 2}) {
      if (prefix > n) continue;
      SCOPED_TRACE(testing::Message() << "n=" << n << " prefix=" << prefix);
      PolyPque single, bulk;
      for (int i = 0; i < n; ++i) ASSERT_NE(single.GetLeaf(KeyAt(i)), nullptr);
      for (int i = 0; i < prefix; ++i) ASSERT_NE(bulk.GetLeaf(KeyAt(i)), nullptr);
      for (int i = prefix; i < n; ++i) {
        PolyPqueLeaf* l = new PolyPqueLeaf(KeyAt(i));
        ASSERT_TRUE(bulk.AppendLeaf(l));
        ASSERT_EQ(bulk.MaxLeaf(), l);
        ASSERT_EQ(bulk.LeafCount(), i + 1);
      }
      bulk.FinishAppend();
      ASSERT_EQ(bulk.Validate(), nullptr);
      ASSERT_EQ(Saved(bulk), Saved(single));
      ExpectChain(bulk);
      // The tree goes on working as usual afterwards.
      const GmPoint mid(123456, n / 6);
      PolyPqueLeaf* a = bulk.GetLeaf(mid);
      PolyPqueLeaf* b = single.GetLeaf(mid);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      ASSERT_EQ(Saved(bulk), Saved(single));
      ExpectChain(bulk);
    }
  }
}

TEST(PqueBulk, DropInternalNodesAfterTheOwnerDeletedTheLeaves) {
  EngineScope engine;
  ZemPEObjMemEntry& internal = ZemPEObj::m_AllocTable[ZemPEObj::ObjPolyPqueNode];
  ZemPEObjMemEntry& leaves = ZemPEObj::m_AllocTable[ZemPEObj::ObjPolyPqueLeaf];
  for (int n : {0, 1, 2, 3, 4, 9, 10, 27, 28, 100, 1000}) {
    SCOPED_TRACE(n);
    const int internalBefore = internal.liveCount, leavesBefore = leaves.liveCount;
    PolyPque q;
    // Keys from both ends inwards, so the tree is not one built by appends.
    for (int i = 0; i < n; ++i) ASSERT_NE(q.GetLeaf(GmPoint(i % 2 ? i : -i, 0)), nullptr);
    ASSERT_EQ(q.LeafCount(), n);
    const int levels = q.InternalLevels();
    EXPECT_EQ(levels == 0, n == 0);
    for (PolyPqueLeaf* l = q.MinLeaf(); l;) {
      PolyPqueLeaf* next = l->NextPqueLeaf();
      delete l;  // poisoned in the pool: a read of it afterwards is caught
      l = next;
    }
    q.DropInternalNodes(levels);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.MinLeaf(), nullptr);
    EXPECT_EQ(q.Validate(), nullptr);
    EXPECT_EQ(internal.liveCount, internalBefore);
    EXPECT_EQ(leaves.liveCount, leavesBefore);
    // Usable again.
    ASSERT_NE(q.GetLeaf(GmPoint(1, 1)), nullptr);
    EXPECT_EQ(q.LeafCount(), 1);
  }
}

}  // namespace

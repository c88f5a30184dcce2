// Ordered point queue diagnostics: save and read back, deep copies, and
// refusal of malformed saved text, for plain leaves and for the engine's
// graph nodes and sweep-line entries.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_test_util.h"
#include "pe_graf.h"
#include "pe_test_util.h"

namespace {

using engtest::EngineScope;

std::string SaveText(const PolyPque& q) {
  std::ostringstream os;
  q.Save(os);
  return os.str();
}

// Keys along the leaf chain; the backward chain, the tree's own successor
// walk and the count must all agree with it.
std::vector<GmPoint> ChainKeys(const PolyPque& q) {
  std::vector<GmPoint> keys;
  const PolyPqueLeaf* last = nullptr;
  for (const PolyPqueLeaf* l = q.FirstLeaf(); l; l = l->NextPqueLeaf()) {
    EXPECT_EQ(l->PrevPqueLeaf(), last);
    EXPECT_EQ(l->TreeNextLeaf(), l->NextPqueLeaf());
    keys.push_back(l->GetKey());
    last = l;
  }
  EXPECT_EQ(q.MaxLeaf(), last);
  EXPECT_EQ(int(keys.size()), q.LeafCount());
  return keys;
}

// Reads text into a fresh queue; null when it is refused.
PolyPque* ReadText(const std::string& text) {
  PolyPque* q = new PolyPque();
  std::istringstream is(text);
  if (!q->Read(is)) {
    EXPECT_TRUE(q->IsEmpty());
    delete q;
    return nullptr;
  }
  return q;
}

PolyPque* Filled(const std::vector<GmPoint>& keys) {
  PolyPque* q = new PolyPque();
  for (const GmPoint& k : keys) q->GetLeaf(k);
  return q;
}

// Four leaves on one row: two internal nodes of two leaves under the root.
const char* const kFour =
    "4\n"
    "1 0 3 0 2 1\n"
    "  0 0 1 0 2 0\n"
    "     (0, 0)\n"
    "     (1, 0)\n"
    "  2 0 3 0 2 0\n"
    "     (2, 0)\n"
    "     (3, 0)\n";

TEST(PqueDiag, SmallTreesSaveAsWrittenByHand) {
  EngineScope engine;
  PolyPque* q = Filled({{2, 0}, {0, 0}, {3, 0}, {1, 0}});
  EXPECT_EQ(SaveText(*q), kFour);
  delete q;

  PolyPque empty;
  EXPECT_EQ(SaveText(empty), "0\n");
  PolyPque one;
  one.GetLeaf(GmPoint(-7, 5));
  EXPECT_EQ(SaveText(one), "1\n-7 5 0 0 1 0\n   (-7, 5)\n");
}

TEST(PqueDiag, SaveReadRoundTripsTreesOfSeveralSizes) {
  EngineScope engine;
  const int live0 = LiveObjects();
  std::mt19937 rng(61);
  std::uniform_int_distribution<int> coord(-300, 300);
  std::vector<std::vector<GmPoint>> inputs = {{}, {{4, -4}}, {{5, 1}, {1, 2}, {0, 0}, {9, 1}}};
  std::vector<GmPoint> big;
  for (int i = 0; i < 1000; ++i) big.push_back(GmPoint(coord(rng), coord(rng) / 10));
  inputs.push_back(big);

  for (const auto& keys : inputs) {
    SCOPED_TRACE(keys.size());
    PolyPque* src = Filled(keys);
    if (keys.size() == 1000) {  // removals exercise the borrowing and merging paths
      for (int i = 0; i < 600; i += 2) delete src->RemoveLeaf(keys[i]);
    }
    ASSERT_EQ(src->Validate(), nullptr);
    const std::string text = SaveText(*src);
    PolyPque* back = ReadText(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Validate(), nullptr);
    EXPECT_EQ(SaveText(*back), text);
    EXPECT_EQ(ChainKeys(*back), ChainKeys(*src));
    // The read tree takes inserts and removals like any other.
    back->GetLeaf(GmPoint(1000, 1000));
    for (const GmPoint& k : ChainKeys(*src)) delete back->RemoveLeaf(k);
    EXPECT_EQ(back->Validate(), nullptr);
    EXPECT_EQ(ChainKeys(*back), std::vector<GmPoint>({{1000, 1000}}));
    delete back;
    delete src;
  }
  EXPECT_EQ(LiveObjects(), live0);
}

TEST(PqueDiag, ReadReplacesContentsAndDumpsListLeavesInOrder) {
  EngineScope engine;
  PolyPque q;
  q.GetLeaf(GmPoint(50, 50));
  std::istringstream is(kFour);
  ASSERT_TRUE(q.Read(is));
  EXPECT_EQ(ChainKeys(q), std::vector<GmPoint>({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  std::ostringstream leaves;
  q.PolyPqueNode::DumpLeaves(leaves, 1);
  EXPECT_EQ(leaves.str(), "   (0, 0)\n   (1, 0)\n   (2, 0)\n   (3, 0)\n");
  // A count of 0 empties the queue.
  std::istringstream zero("0\n");
  ASSERT_TRUE(q.Read(zero));
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_EQ(q.FirstLeaf(), nullptr);
  EXPECT_EQ(q.Validate(), nullptr);
}

TEST(PqueDiag, CopyTreeIsEqualAndIndependent) {
  EngineScope engine;
  const int live0 = LiveObjects();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-50, 50);
  PolyPque* src = new PolyPque();
  for (int i = 0; i < 400; ++i) src->GetLeaf(GmPoint(coord(rng), coord(rng)));
  for (int i = 0; i < 100; ++i) delete src->RemoveLeaf(GmPoint(coord(rng), coord(rng)));
  const std::string text = SaveText(*src);
  const std::vector<GmPoint> keys = ChainKeys(*src);

  PolyPque* copy = src->CopyTree();
  PolyPque* copy2 = src->Copy();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy2, nullptr);
  EXPECT_EQ(SaveText(*copy2), text);
  delete copy2;
  delete src;
  EXPECT_EQ(copy->Validate(), nullptr);
  EXPECT_EQ(SaveText(*copy), text);
  EXPECT_EQ(ChainKeys(*copy), keys);
  for (const GmPoint& k : keys) delete copy->RemoveLeaf(k);
  EXPECT_TRUE(copy->IsEmpty());
  delete copy;
  EXPECT_EQ(LiveObjects(), live0);
}

TEST(PqueDiag, FailedCopyTreeGivesNullAndKeepsNothing) {
  EngineScope engine;
  PolyPque* src = Filled({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}});
  const int live0 = LiveObjects();
  // The leaf pool refuses every request (a stride too small for a leaf), so
  // the copy fails after its internal nodes were made.
  ZemPEObjMemEntry& leafPool = ZemPEObj::m_AllocTable[ZemPEObj::ObjPolyPqueLeaf];
  const std::size_t stride = leafPool.objSize;
  leafPool.objSize = 1;
  PolyPque* copy = src->CopyTree();
  PolyPqueNode* nodeCopy = src->PolyPqueNode::CopyTree();
  leafPool.objSize = stride;
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(nodeCopy, nullptr);
  EXPECT_EQ(LiveObjects(), live0);
  EXPECT_EQ(src->Validate(), nullptr);
  delete src;
}

// An insert that would split nodes up to the root fails whole when the node
// pool gives nothing: the tree, its text and its leaf chain stay as they were.
TEST(PqueDiag, InsertWithNoNodeForItsSplitsChangesNothing) {
  EngineScope engine;
  for (int n : {3, 9}) {
    SCOPED_TRACE(n);
    std::vector<GmPoint> keys;
    for (int i = 0; i < n; ++i) keys.emplace_back(i, 0);
    PolyPque* q = Filled(keys);
    const std::string text = SaveText(*q);
    const int live0 = LiveObjects();
    ZemPEObjMemEntry& nodePool = ZemPEObj::m_AllocTable[ZemPEObj::ObjPolyPqueNode];
    const std::size_t stride = nodePool.objSize;
    nodePool.objSize = 1;
    PolyPqueLeaf* leaf = new PolyPqueLeaf(GmPoint(n, 0));  // beyond the last, into a full node
    PolyPqueNode* at = nullptr;
    EXPECT_EQ(q->FindLeaf(leaf->GetKey(), at), nullptr);
    ASSERT_TRUE(at->IsFull());
    q->AddLeaf(leaf, at);
    nodePool.objSize = stride;
    EXPECT_EQ(leaf->GetPqueParent(), nullptr);
    EXPECT_EQ(q->LeafCount(), n);
    EXPECT_EQ(q->Validate(), nullptr);
    EXPECT_EQ(SaveText(*q), text);
    EXPECT_EQ(ChainKeys(*q), keys);
    delete leaf;
    EXPECT_EQ(LiveObjects(), live0);
    delete q;
  }
}

TEST(PqueDiag, MalformedTextIsRefused) {
  EngineScope engine;
  const int live0 = LiveObjects();
  const std::string full = kFour;
  // Every truncation of a good text.
  for (std::size_t n = 0; n + 1 < full.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ReadText(full.substr(0, n)), nullptr);
  }
  const std::string rest = full.substr(1);  // the good text after its count
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"negative count", "-1\n"},
      {"count above the leaves", "5" + rest},
      {"count below the leaves", "3" + rest},
      {"four children", "4\n3 0 2 0 4 0\n (0, 0)\n (1, 0)\n (2, 0)\n (3, 0)\n"},
      {"root without children", "1\n0 0 0 0 0 0\n"},
      {"inner node of one child", "3\n0 0 2 0 2 1\n 0 0 0 0 1 0\n (0, 0)\n 1 0 2 0 2 0\n (1, 0)\n (2, 0)"},
      {"uneven depth", "4\n1 0 3 0 2 1\n 0 0 1 0 2 0\n (0, 0)\n (1, 0)\n 2 0 3 0 2 1\n (2, 0)\n (3, 0)"},
      {"too deep", "4\n1 0 3 0 2 1000\n 0 0 1 0 2 0\n (0, 0)\n (1, 0)\n 2 0 3 0 2 0\n (2, 0)\n (3, 0)"},
      {"negative depth", "1\n0 0 0 0 1 -1\n (0, 0)\n"},
      {"letter for a number", "1\n0 0 0 0 1 0\n (x, 0)\n"},
      {"fraction", "1\n0 0 0 0 1 0\n (1.5, 0)\n"},
      {"number beyond 32 bits", "1\n99999999999 0 0 0 1 0\n (99999999999, 0)\n"},
      {"unclosed key", "1\n0 0 0 0 1 0\n (0, 0\n"},
      {"left key not the subtree's", "2\n0 0 2 0 2 0\n (1, 0)\n (2, 0)\n"},
      {"leaves out of order", "2\n1 0 0 0 2 0\n (1, 0)\n (0, 0)\n"},
      {"duplicate leaves", "2\n1 0 1 0 2 0\n (1, 0)\n (1, 0)\n"},
      {"root over one inner node", "2\n1 0 3 0 1 1\n 0 0 1 0 2 0\n (0, 0)\n (1, 0)\n"},
      {"subtrees overlap", "4\n5 0 6 0 2 1\n 0 0 5 0 2 0\n (0, 0)\n (5, 0)\n 2 0 6 0 2 0\n (2, 0)\n (6, 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadText(c.text), nullptr);
  }
  // A refused text leaves a queue as it was.
  PolyPque q;
  q.GetLeaf(GmPoint(3, 3));
  q.GetLeaf(GmPoint(1, 1));
  std::istringstream bad(cases[1].text);
  EXPECT_FALSE(q.Read(bad));
  EXPECT_EQ(q.Validate(), nullptr);
  EXPECT_EQ(ChainKeys(q), std::vector<GmPoint>({{1, 1}, {3, 3}}));
  q.ClearTree();
  EXPECT_EQ(LiveObjects(), live0);
}

// A root over one inner node held two leaves that read and validated; their
// removal then borrowed from a sibling that was not there.
TEST(PqueDiag, RootOverOneInnerNodeIsRefused) {
  EngineScope engine;
  std::ifstream in(std::string(KORVEL_TEST_DATA) + "/pque_text/root_single_inner_subtree.txt", std::ios::binary);
  ASSERT_TRUE(in);
  PolyPque q;
  q.GetLeaf(GmPoint(5, 5));
  EXPECT_FALSE(q.Read(in));
  EXPECT_EQ(ChainKeys(q), std::vector<GmPoint>({{5, 5}}));
  // The same two leaves in a sound tree empty leaf by leaf.
  PolyPque* two = ReadText("2\n0 0 1 0 2 0\n (0, 0)\n (1, 0)\n");
  ASSERT_NE(two, nullptr);
  while (PolyPqueLeaf* l = two->MinLeaf()) {
    delete two->RemoveLeaf(l);
    EXPECT_EQ(two->Validate(), nullptr);
  }
  delete two;
  q.ClearTree();
}

TEST(PqueDiag, GraphNodesAndSweepEntriesCopyAsTheirOwnKind) {
  EngineScope engine;
  const int live0 = LiveObjects();
  PolyPque* nodes = new PolyPque();
  PolyNode* a = new PolyNode(GmPoint(0, 0));
  PolyNode* b = new PolyNode(GmPoint(10, 20));
  PolyNode* c = new PolyNode(GmPoint(-5, 30));
  for (PolyNode* n : {a, b, c}) {
    PolyPqueNode* at = nullptr;
    ASSERT_EQ(nodes->FindLeaf(n->GetLoc(), at), nullptr);
    nodes->AddLeaf(n, at);
  }
  PolyEdge* ab = new PolyEdge(a, b, new PESeg(0, 0, 10, 20));
  PolyEdge* bc = new PolyEdge(b, c, new PESeg(10, 20, -5, 30));
  ab->Linkup();
  bc->Linkup();
  ab->SetId(10001);
  bc->SetId(10002);

  PolyPque* nodeCopy = nodes->CopyTree();
  ASSERT_NE(nodeCopy, nullptr);
  for (PolyPqueLeaf* l = nodeCopy->FirstLeaf(); l; l = l->NextPqueLeaf()) {
    PolyNode* n = dynamic_cast<PolyNode*>(l);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->EdgeCount(), 0);
    EXPECT_EQ(n->GetFirstEdge(), nullptr);
  }
  EXPECT_EQ(ChainKeys(*nodeCopy), ChainKeys(*nodes));

  PolyPque* sweep = new PolyPque();
  PolyXEdge* xab = new PolyXEdge(*ab);
  PolyXEdge* xbc = new PolyXEdge(*bc);
  xbc->SetXStamp(4);
  for (PolyXEdge* x : {xab, xbc}) {
    PolyPqueNode* at = nullptr;
    sweep->FindLeaf(x->GetKey(), at);
    sweep->AddLeaf(x, at);
  }
  PolyPque* sweepCopy = sweep->CopyTree();
  ASSERT_NE(sweepCopy, nullptr);
  EXPECT_EQ(SaveText(*sweepCopy), SaveText(*sweep));
  PolyPqueLeaf* s = sweep->FirstLeaf();
  for (PolyPqueLeaf* l = sweepCopy->FirstLeaf(); l; l = l->NextPqueLeaf(), s = s->NextPqueLeaf()) {
    PolyXEdge* x = dynamic_cast<PolyXEdge*>(l);
    PolyXEdge* orig = static_cast<PolyXEdge*>(s);
    ASSERT_NE(x, nullptr);
    EXPECT_NE(x->GetEdge(), orig->GetEdge());
    EXPECT_EQ(x->GetEdge()->GetXEdge(), x);
    EXPECT_EQ(orig->GetEdge()->GetXEdge(), orig);
    EXPECT_EQ(x->GetId(), orig->GetId());
    EXPECT_EQ(x->GetXLo(), orig->GetXLo());
    EXPECT_EQ(x->GetXHi(), orig->GetXHi());
    EXPECT_EQ(x->GetXStamp(), orig->GetXStamp());
    EXPECT_FALSE(x->GetEdge()->IsLinked());
  }
  // The sweep copy goes first, taking its edge copies; the source sweep
  // entries then leave the graph's edges, and the graph goes last.
  delete sweepCopy;
  EXPECT_EQ(ab->GetXEdge(), xab);
  delete sweep;
  EXPECT_EQ(ab->GetXEdge(), nullptr);
  delete nodes;
  EXPECT_EQ(nodeCopy->Validate(), nullptr);
  EXPECT_EQ(nodeCopy->LeafCount(), 3);
  delete nodeCopy;
  EXPECT_EQ(LiveObjects(), live0);
}

}  // namespace

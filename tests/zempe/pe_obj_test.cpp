// Object pools: block carving, reuse order, live counts and the start count
// that frees every block on the last close.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "pe_line.h"
#include "pe_obj.h"

namespace {

int Chain(void* p) {
  int n = 0;
  for (; p; p = *static_cast<void**>(p)) ++n;
  return n;
}

TEST(PoolTest, ZeroObjectsPerBlockMeansOne) {
  ZemPEObjMemEntry e;
  e.Init(0);
  void* a = e.Allocate(40);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Chain(e.blockList), 1);
  EXPECT_EQ(e.freeList, nullptr);
  // The object follows the block's link header directly.
  EXPECT_EQ(static_cast<char*>(a) - static_cast<char*>(e.blockList), long(ZemPEObjMemEntry::kBlockHeader));
  void* b = e.Allocate(40);
  EXPECT_EQ(Chain(e.blockList), 2);
  e.Deallocate(a);
  e.Deallocate(b);
  EXPECT_EQ(e.liveCount, 0);
}

TEST(PoolTest, BlocksOfThirtyTwo) {
  ZemPEObjMemEntry e;
  e.Init(32);
  std::vector<void*> got;
  got.push_back(e.Allocate(24));
  EXPECT_EQ(Chain(e.blockList), 1);
  // The other 31 are fresh: handed out from the block without a free list.
  EXPECT_EQ(e.freeList, nullptr);
  EXPECT_EQ(e.freshTop - e.freshBase, 31 * long(ZemPEObjMemEntry::Stride(24)));
  // The highest object of the block is handed out first.
  char* base = static_cast<char*>(e.blockList) + ZemPEObjMemEntry::kBlockHeader;
  EXPECT_EQ(got[0], base + 31 * ZemPEObjMemEntry::Stride(24));
  for (int i = 1; i < 32; ++i) got.push_back(e.Allocate(24));
  EXPECT_EQ(Chain(e.blockList), 1);
  got.push_back(e.Allocate(24));
  EXPECT_EQ(Chain(e.blockList), 2);
  EXPECT_EQ(e.liveCount, 33);
  std::set<void*> distinct(got.begin(), got.end());
  EXPECT_EQ(distinct.size(), got.size());
  for (void* p : got) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
  for (void* p : got) e.Deallocate(p);
  EXPECT_EQ(e.liveCount, 0);
}

TEST(PoolTest, ReleasedObjectComesBackFirst) {
  ZemPEObjMemEntry e;
  e.Init(8);
  void* a = e.Allocate(16);
  e.Deallocate(a);
  EXPECT_EQ(e.Allocate(16), a);
  e.Deallocate(a);
  // A larger object than the pool's would overrun its neighbour.
  EXPECT_EQ(e.Allocate(1000), nullptr);
}

// Once every object is back, after at least a pool's worth of releases in
// any order, the pool hands its objects out again in the order fresh blocks
// give them; until then the last released comes back first.
TEST(PoolTest, WhollyFreedPoolHandsOutInBlockOrderAgain) {
  ZemPEObjMemEntry e;
  e.Init(8);
  std::vector<void*> first;
  for (int i = 0; i < 16; ++i) first.push_back(e.Allocate(24));
  EXPECT_EQ(Chain(e.blockList), 2);
  for (void* b = e.blockList; b; b = *static_cast<void**>(b))
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);  // blocks start on a cache line
  std::vector<void*> scrambled = first;
  std::mt19937 rng(7);
  std::shuffle(scrambled.begin(), scrambled.end(), rng);
  for (int i = 0; i < 15; ++i) e.Deallocate(scrambled[i]);
  EXPECT_EQ(e.Allocate(24), scrambled[14]);
  e.Deallocate(scrambled[14]);
  e.Deallocate(scrambled[15]);
  EXPECT_EQ(e.liveCount, 0);
  // The free list is dropped: the blocks are handed out fresh again.
  EXPECT_EQ(e.freeList, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(e.Allocate(24), first[i]) << i;
  for (void* p : first) e.Deallocate(p);
  e.DeallocateAllBlocks();
}

// An owner of every live object gives them all back at once: the pool then
// hands them out as a wholly freed one does, whatever was on its free list.
TEST(PoolTest, ReleaseAllTakesEveryObjectBack) {
  ZemPEObjMemEntry e;
  e.Init(8);
  std::vector<void*> first;
  for (int i = 0; i < 20; ++i) first.push_back(e.Allocate(24));
  e.Deallocate(first[3]);
  e.Deallocate(first[17]);
  e.ReleaseAll();
  EXPECT_EQ(e.liveCount, 0);
  EXPECT_EQ(e.freeList, nullptr);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(e.Allocate(24), first[i]) << i;
  EXPECT_EQ(Chain(e.blockList), 3);
  e.ReleaseAll();
  e.DeallocateAllBlocks();
}

// The walk over live objects passes over the fresh objects of the block in
// hand and those given back, and follows memory within each block.
TEST(PoolTest, ForEachLiveVisitsExactlyTheLiveObjects) {
  ZemPEObjMemEntry e;
  e.Init(8);
  std::vector<void*> got;
  for (int i = 0; i < 21; ++i) got.push_back(e.Allocate(24));  // the third block in hand
  std::set<const void*> live(got.begin(), got.end());
  for (int i : {0, 9, 20}) {
    e.Deallocate(got[i]);
    live.erase(got[i]);
  }
  std::vector<const void*> seen;
  ASSERT_TRUE(e.ForEachLive([&seen](const void* o) { seen.push_back(o); }));
  EXPECT_EQ(std::set<const void*>(seen.begin(), seen.end()), live);
  EXPECT_EQ(seen.size(), live.size());
  // The blocks came from one slab, oldest first: the walk rises through memory.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](const void* a, const void* b) {
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
  }));
  // Too many given back to look up: nothing is visited.
  std::vector<void*> more;
  for (int i = 0; i < ZemPEObjMemEntry::kMaxFreeLooked + 1; ++i) more.push_back(e.Allocate(24));
  for (void* p : more) e.Deallocate(p);
  int visits = 0;
  EXPECT_FALSE(e.ForEachLive([&visits](const void*) { ++visits; }));
  EXPECT_EQ(visits, 0);
  e.DeallocateAllBlocks();
}

TEST(PoolTest, FreeingAllBlocksForgetsTheFreeList) {
  ZemPEObjMemEntry e;
  e.Init(4);
  e.Deallocate(e.Allocate(16));
  e.DeallocateAllBlocks();
  EXPECT_EQ(e.blockList, nullptr);
  EXPECT_EQ(e.freeList, nullptr);
  EXPECT_EQ(e.liveCount, 0);
  EXPECT_NE(e.Allocate(16), nullptr);  // a fresh block, not freed memory
  e.DeallocateAllBlocks();
}

TEST(PoolTest, StartCountAndLastClose) {
  ASSERT_EQ(ZemPEObj::m_Starts, 0);
  ZemPEObj::Close();  // nothing started: nothing happens
  EXPECT_EQ(ZemPEObj::m_Starts, 0);
  ZemPEObj::Start();
  ZemPEObj::Start();
  EXPECT_EQ(ZemPEObj::m_AllocTable[ZemPEObj::ObjPESeg].objsPerBlock, 64);
  EXPECT_EQ(ZemPEObj::m_AllocTable[ZemPEObj::ObjPEArc].objsPerBlock, 32);
  EXPECT_EQ(ZemPEObj::m_AllocTable[ZemPEObj::ObjPolyLoopList].objsPerBlock, 16);
  PESeg* s = new PESeg(0, 0, 1, 1);
  delete s;
  EXPECT_NE(ZemPEObj::m_AllocTable[ZemPEObj::ObjPESeg].blockList, nullptr);
  ZemPEObj::Close();  // one start left: nothing freed
  EXPECT_NE(ZemPEObj::m_AllocTable[ZemPEObj::ObjPESeg].blockList, nullptr);
  ZemPEObj::Close();
  EXPECT_EQ(ZemPEObj::m_AllocTable[ZemPEObj::ObjPESeg].blockList, nullptr);
  ZemPEObj::Start();  // everything works again after the last close
  PEArc* a = new PEArc(GmPoint(0, 0), 5, GmPoint(5, 0), GmPoint(0, 5), zem_CCW);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(ZemPEObj::m_AllocTable[ZemPEObj::ObjPEArc].liveCount, 1);
  delete a;
  EXPECT_EQ(ZemPEObj::m_AllocTable[ZemPEObj::ObjPEArc].liveCount, 0);
  ZemPEObj::Close();
}

TEST(PoolTest, EachClassUsesItsOwnPool) {
  ZemPEObj::Start();
  PEGeom* g[] = {new PESeg, new PEArc, new PECircle, new PERect, new PEVertex, new PEList, new PELine, new PEPoly};
  ZemPEObj::ObjType pools[] = {ZemPEObj::ObjPESeg,   ZemPEObj::ObjPEArc,  ZemPEObj::ObjPECircle, ZemPEObj::ObjPERect,
                               ZemPEObj::ObjPEVertex, ZemPEObj::ObjPEList, ZemPEObj::ObjPELine,   ZemPEObj::ObjPEPoly};
  for (ZemPEObj::ObjType t : pools) EXPECT_EQ(ZemPEObj::m_AllocTable[t].liveCount, 1) << t;
  for (PEGeom* x : g) delete x;
  for (ZemPEObj::ObjType t : pools) EXPECT_EQ(ZemPEObj::m_AllocTable[t].liveCount, 0) << t;
  ZemPEObj::Close();
}

}  // namespace

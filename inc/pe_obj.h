// Object pools of the polygon engine: every engine class takes its objects
// from one of 37 fixed-size pools and gives them back there, never to the
// general heap. Blocks stay until the last close of the engine frees them all.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ZEMPE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMPE_POOL_ASAN 1
#endif
#endif

// One pool: a chain of blocks carved into equal objects, a free list of
// objects given back, and the fresh objects of one block. The first word of a
// block links the next older block, the second the next newer one; the first
// word of a free object links the next free object. Objects given back are
// handed out again first, last in first out; then the fresh ones, each
// block's from its highest address down, as a free list of them would give
// them, but without writing a link into each.
struct ZemPEObjMemEntry {
  void* blockList = nullptr;  // newest block first
  void* freeList = nullptr;   // next object given back to hand out
  // Fresh objects of the block in hand, not handed out since it was taken:
  // [freshBase, freshTop), handed out from the top.
  char* freshBase = nullptr;
  char* freshTop = nullptr;
  // Once every object is free the blocks are handed out again from the
  // oldest: this block and every newer one hold no object handed out since
  // (null when every block has been taken).
  void* carveNext = nullptr;
  void* oldestBlock = nullptr;
  int32_t objsPerBlock = 0;   // objects carved from each new block; 0 means 1
  int32_t liveCount = 0;      // handed out and not yet given back

  ZemPEObjMemEntry() = default;
  ~ZemPEObjMemEntry();
  ZemPEObjMemEntry& operator=(const ZemPEObjMemEntry&) = default;

  void Init(int objectsPerBlock);
  inline void* Allocate(unsigned size);
  inline void Deallocate(void* obj);
  // Takes back every live object at once, as if each had been deallocated,
  // without touching them: only for a caller that owns every live object of
  // the pool and has no destructor left to run.
  void ReleaseAll();
  // Calls visit(obj) for every live object, in address order within a block,
  // oldest block first, so that the walk follows memory; false, visiting
  // none, when more than kMaxFreeLooked objects are on the free list (each
  // must be looked up to be passed over).
  template <class Visit>
  bool ForEachLive(Visit visit) const;
  static constexpr int kMaxFreeLooked = 64;
  void DeallocateAllBlocks();

  // Bytes between objects of a block and the size of a block's link header,
  // for the 64-bit build: links are pointer-sized and objects keep the
  // alignment of any type. Blocks start on a cache line and the header fills
  // one, so objects of a line's size each sit on a line of their own.
  static constexpr std::size_t Stride(unsigned size) {
    constexpr std::size_t a = alignof(std::max_align_t);
    return ((size < sizeof(void*) ? sizeof(void*) : size) + a - 1) / a * a;
  }
  static constexpr std::size_t kBlockHeader = 64;
  // How many requests ahead Allocate starts fetching a fresh object.
  static constexpr std::size_t kFreshAhead = 4;

  // Blocks are carved from larger slabs of the general heap, so that a pool
  // growing by many blocks asks the heap rarely; slabs are linked through
  // their first word and freed with the blocks.
  void* slabList = nullptr;
  char* slabCursor = nullptr;  // next unused byte of the newest slab
  char* slabEnd = nullptr;
  static constexpr std::size_t kSlabBytes = std::size_t(1) << 18;  // at most this, or one block
  static constexpr std::size_t kSlabBlocks = 16;                     // and at most this many blocks

  std::size_t objSize = 0;     // stride fixed by the first block of this pool
  std::size_t capacity = 0;    // objects carved from all blocks
  std::size_t releases = 0;    // objects given back since the free list was last put in address order

 private:
  // Takes the next block to hand out fresh objects from: the next one left
  // since every object was last free, or a new one. False when the pool
  // cannot grow.
  bool AllocateBlock(unsigned size);
  // Every object is free: the blocks are handed out again from the oldest.
  void RecarveAll() {
    freeList = nullptr;
    freshBase = freshTop = nullptr;
    carveNext = oldestBlock;
    releases = 0;
  }
  // Bytes of a block of n objects, rounded to whole cache lines.
  static std::size_t BlockBytes(std::size_t n, std::size_t stride);
  // Bytes of a slab of blocks of that size.
  static std::size_t SlabBytes(std::size_t blockBytes);
  static void Poison(void* p, std::size_t n);
  static void Unpoison(void* p, std::size_t n);
};

#ifdef ZEMPE_POOL_ASAN
extern "C" void __asan_poison_memory_region(void const volatile* addr, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* addr, std::size_t size);
// A free object keeps only its link word readable, so a use after release is
// caught although the memory stays in the pool.
inline void ZemPEObjMemEntry::Poison(void* p, std::size_t n) { __asan_poison_memory_region(p, n); }
inline void ZemPEObjMemEntry::Unpoison(void* p, std::size_t n) { __asan_unpoison_memory_region(p, n); }
#else
inline void ZemPEObjMemEntry::Poison(void*, std::size_t) {}
inline void ZemPEObjMemEntry::Unpoison(void*, std::size_t) {}
#endif

inline void* ZemPEObjMemEntry::Allocate(unsigned size) {
  // All objects of a pool are of one class; a larger request than the pool's
  // stride would overrun its neighbour, so it is refused.
  if (objSize != 0 && Stride(size) > objSize) return nullptr;
  void* obj = freeList;
  if (obj) {
    freeList = *static_cast<void**>(obj);
    // Freed objects may lie anywhere in the pool: fetch the next one's link
    // now rather than stall on it at the next request.
    if (freeList) __builtin_prefetch(freeList, 1);
  } else {
    if (freshTop == freshBase && !AllocateBlock(size)) return nullptr;
    freshTop -= objSize;
    obj = freshTop;
    // Fresh objects go out downward and are written at once: the first and
    // last lines of the one a few requests on start coming in for writing,
    // so that its writes do not wait for them (past the block's objects the
    // fetch is only wasted).
    const std::uintptr_t soon = reinterpret_cast<std::uintptr_t>(freshTop) - kFreshAhead * objSize;
    __builtin_prefetch(reinterpret_cast<const void*>(soon), 1);
    __builtin_prefetch(reinterpret_cast<const void*>(soon + objSize - 1), 1);
  }
  Unpoison(obj, objSize);
  ++liveCount;
  return obj;
}

inline void ZemPEObjMemEntry::Deallocate(void* obj) {
  if (!obj) return;
  *static_cast<void**>(obj) = freeList;
  freeList = obj;
  Poison(static_cast<char*>(obj) + sizeof(void*), objSize - sizeof(void*));
  // Once everything is back after releases of at least half the pool, the
  // objects are handed out in address order again, as fresh blocks give them,
  // so the next burst of allocations walks memory in order instead of in the
  // scattered order of release. The free list is dropped, not rebuilt: the
  // blocks are handed out fresh again, without a write to any object.
  ++releases;
  if (--liveCount == 0 && 2 * releases >= capacity && objsPerBlock > 1) RecarveAll();
}

template <class Visit>
bool ZemPEObjMemEntry::ForEachLive(Visit visit) const {
  // The objects given back, in address order.
  const char* given[kMaxFreeLooked];
  int count = 0;
  for (void* f = freeList; f; f = *static_cast<void**>(f)) {
    if (count == kMaxFreeLooked) return false;
    const auto at = reinterpret_cast<std::uintptr_t>(f);
    int i = count++;
    for (; i > 0 && reinterpret_cast<std::uintptr_t>(given[i - 1]) > at; --i) given[i] = given[i - 1];
    given[i] = static_cast<const char*>(f);
  }
  // Live objects lie in the blocks taken since the pool was last wholly
  // free, but the fresh ones of the block in hand (its lowest) and those
  // given back.
  const std::size_t n = objsPerBlock > 0 ? static_cast<std::size_t>(objsPerBlock) : 1;
  for (void* block = oldestBlock; block && block != carveNext; block = static_cast<void**>(block)[1]) {
    const char* first = static_cast<const char*>(block) + kBlockHeader;
    const char* const end = first + n * objSize;
    if (first == freshBase) first = freshTop;
    int g = 0;
    while (g < count && reinterpret_cast<std::uintptr_t>(given[g]) < reinterpret_cast<std::uintptr_t>(first)) ++g;
    for (const char* o = first; o != end; o += objSize) {
      __builtin_prefetch(o + 8 * objSize);
      if (g < count && given[g] == o) {
        ++g;
        continue;
      }
      visit(static_cast<const void*>(o));
    }
  }
  return true;
}

class ZemPEObj {
 public:
  enum ObjType : int {
    ObjNone0 = 0,
    ObjGeomDist = 1,
    ObjPEArc = 2,
    ObjPEBezier = 3,
    ObjNone4 = 4,
    ObjPECircle = 5,
    ObjNone6 = 6,
    ObjPEEllarc = 7,
    ObjPEEllipse = 8,
    ObjPEGeom = 9,
    ObjPELine = 10,
    ObjPELineScan = 11,
    ObjPELineSegScan = 12,
    ObjPELineVtxScan = 13,
    ObjPEList = 14,
    ObjPEListScan = 15,
    ObjPEPoly = 16,
    ObjPERect = 17,
    ObjPESeg = 18,
    ObjPEVertex = 19,
    ObjPEVoidScan = 20,
    ObjPolyEdge = 21,
    ObjPolyEdgeList = 22,
    ObjPolyEdgeXPts = 23,
    ObjPolyGraf = 24,
    ObjPolyHScanline = 25,
    ObjPolyLoop = 26,
    ObjPolyLoopList = 27,
    ObjPolyNode = 28,
    ObjPolyPque = 29,
    ObjPolyPqueLeaf = 30,
    ObjPolyPqueNode = 31,
    ObjPolyPqueObj = 32,
    ObjPolyScanline = 33,
    ObjPolyXEdge = 34,
    ObjPolyXScanline = 35,
    ObjSegXs = 36,
    ObjTypeCount = 37
  };

  static void Start();
  static void Close();
  static void* Allocate(unsigned size, ObjType type) { return m_AllocTable[type].Allocate(size); }
  static void Deallocate(void* obj, ObjType type) { m_AllocTable[type].Deallocate(obj); }

  static ZemPEObjMemEntry m_AllocTable[ObjTypeCount];
  static int32_t m_Starts;
  // Times memory ran out in the engine: a pool could not get a new block, or
  // an operation met std::bad_alloc. An operation that sees it change while
  // it runs fails as a whole.
  static uint32_t m_OutOfMemory;

 private:
  static void InitAllocTable();
};

// Class-level allocation of an engine class from its pool. The allocation
// operator answers null when the pool cannot grow, so a new-expression of a
// pooled class yields null instead of throwing.
#define ZEMPE_POOLED(Index)                                                   \
  static void* operator new(std::size_t size) noexcept {                      \
    return ZemPEObj::Allocate(static_cast<unsigned>(size), ZemPEObj::Index);  \
  }                                                                           \
  static void operator delete(void* obj) noexcept {                           \
    if (obj) ZemPEObj::Deallocate(obj, ZemPEObj::Index);                      \
  }

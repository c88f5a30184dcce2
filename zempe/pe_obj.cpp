// Object pools of the polygon engine (ZemPEObjMemEntry, ZemPEObj): fixed-size
// objects carved from general-heap blocks, reused last-in first-out, freed all
// at once by the last close.
#include "pe_obj.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ZEMPE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEMPE_ASAN 1
#endif
#endif
#ifdef ZEMPE_ASAN
#include <sanitizer/asan_interface.h>
// A free object keeps only its link word readable, so a use after release is
// caught although the memory stays in the pool.
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// Objects per block of each pool, by pool index.
constexpr int kObjsPerBlock[ZemPEObj::ObjTypeCount] = {
    1,  1,  32, 16, 1,  32, 1,  32, 32, 1, 64, 1,  1,  1, 32, 1, 64, 32, 64,
    64, 1,  64, 1,  1,  1,  1,  32, 16, 64, 1, 64, 64, 1, 1,  64, 1, 1};

void*& Link(void* p) { return *static_cast<void**>(p); }

// Runs the tear-down of all pools once when the library unloads.
struct PoolTearDown {
  bool done = false;
  ~PoolTearDown() {
    if (done) return;
    done = true;
    for (int i = ZemPEObj::ObjTypeCount - 1; i >= 0; --i) ZemPEObj::m_AllocTable[i].DeallocateAllBlocks();
  }
};

}  // namespace

ZemPEObjMemEntry ZemPEObj::m_AllocTable[ZemPEObj::ObjTypeCount];
int32_t ZemPEObj::m_Starts = 0;
static PoolTearDown g_tearDown;

std::size_t ZemPEObjMemEntry::Stride(unsigned size) {
  std::size_t s = size < sizeof(void*) ? sizeof(void*) : size;
  constexpr std::size_t a = alignof(std::max_align_t);
  return (s + a - 1) / a * a;
}

ZemPEObjMemEntry::~ZemPEObjMemEntry() { DeallocateAllBlocks(); }

void ZemPEObjMemEntry::Init(int objectsPerBlock) {
  blockList = nullptr;
  freeList = nullptr;
  objsPerBlock = objectsPerBlock;
  liveCount = 0;
  objSize = 0;
}

void* ZemPEObjMemEntry::AllocateBlock(unsigned size) {
  std::size_t n = objsPerBlock > 0 ? static_cast<std::size_t>(objsPerBlock) : 1;
  std::size_t stride = Stride(size);
  void* block = std::malloc(kBlockHeader + n * stride);
  if (!block) return nullptr;
  objSize = stride;
  Link(block) = blockList;
  blockList = block;
  // Objects go on the free list in increasing address order, so the object
  // at the highest address is handed out first.
  char* first = static_cast<char*>(block) + kBlockHeader;
  for (std::size_t i = 0; i < n; ++i) {
    char* obj = first + i * stride;
    Link(obj) = freeList;
    freeList = obj;
    POOL_POISON(obj + sizeof(void*), stride - sizeof(void*));
  }
  return block;
}

void* ZemPEObjMemEntry::Allocate(unsigned size) {
  // All objects of a pool are of one class; a larger request than the pool's
  // stride would overrun its neighbour, so it is refused.
  if (objSize != 0 && Stride(size) > objSize) return nullptr;
  if (!freeList) AllocateBlock(size);
  if (!freeList) return nullptr;
  void* obj = freeList;
  freeList = Link(obj);
  // Freed objects lie anywhere in the pool: fetch the next one's link now
  // rather than stall on it at the next request.
  if (freeList) __builtin_prefetch(freeList, 1);
  POOL_UNPOISON(obj, objSize);
  ++liveCount;
  return obj;
}

void ZemPEObjMemEntry::Deallocate(void* obj) {
  if (!obj) return;
  Link(obj) = freeList;
  freeList = obj;
  POOL_POISON(static_cast<char*>(obj) + sizeof(void*), objSize - sizeof(void*));
  --liveCount;
}

void ZemPEObjMemEntry::DeallocateAllBlocks() {
  while (blockList) {
    void* block = blockList;
    blockList = Link(block);
    std::size_t n = objsPerBlock > 0 ? static_cast<std::size_t>(objsPerBlock) : 1;
    POOL_UNPOISON(block, kBlockHeader + n * objSize);
    std::free(block);
  }
  // The free list pointed into the blocks just freed; it must not survive
  // them. The live count stays as the record of what was never given back.
  freeList = nullptr;
  objSize = 0;
}

void ZemPEObj::InitAllocTable() {
  // Blocks left by allocations made outside a start would leak otherwise.
  for (int i = 0; i < ObjTypeCount; ++i) {
    m_AllocTable[i].DeallocateAllBlocks();
    m_AllocTable[i].Init(kObjsPerBlock[i]);
  }
}

void ZemPEObj::Start() {
  if (m_Starts == 0) InitAllocTable();
  ++m_Starts;
}

void ZemPEObj::Close() {
  if (m_Starts == 0) return;
  if (--m_Starts == 0)
    for (int i = 0; i < ObjTypeCount; ++i) m_AllocTable[i].DeallocateAllBlocks();
}

void* ZemPEObj::Allocate(unsigned size, ObjType type) { return m_AllocTable[type].Allocate(size); }

void ZemPEObj::Deallocate(void* obj, ObjType type) { m_AllocTable[type].Deallocate(obj); }

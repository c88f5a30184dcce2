// Object pools of the polygon engine (ZemPEObjMemEntry, ZemPEObj): fixed-size
// objects carved from cache-line aligned general-heap blocks, reused last-in
// first-out (in address order again, block by block, once a pool is wholly
// free), freed all at once by the last close.
#include "pe_obj.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Objects per block of each pool, by pool index.
constexpr int kObjsPerBlock[ZemPEObj::ObjTypeCount] = {
    1,  1,  32, 16, 1,  32, 1,  32, 32, 1, 64, 1,  1,  1, 32, 1, 64, 32, 64,
    64, 1,  64, 1,  1,  1,  1,  32, 16, 64, 1, 64, 64, 1, 1,  64, 1, 1};

void*& Link(void* p) { return *static_cast<void**>(p); }
// A block's second header word: the next newer block.
void*& Newer(void* block) { return static_cast<void**>(block)[1]; }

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
uint32_t ZemPEObj::m_OutOfMemory = 0;
static PoolTearDown g_tearDown;

ZemPEObjMemEntry::~ZemPEObjMemEntry() { DeallocateAllBlocks(); }

void ZemPEObjMemEntry::Init(int objectsPerBlock) {
  blockList = nullptr;
  freeList = nullptr;
  freshBase = freshTop = nullptr;
  carveNext = oldestBlock = nullptr;
  objsPerBlock = objectsPerBlock;
  liveCount = 0;
  objSize = 0;
  capacity = 0;
  releases = 0;
}

std::size_t ZemPEObjMemEntry::BlockBytes(std::size_t n, std::size_t stride) {
  return (kBlockHeader + n * stride + kBlockHeader - 1) / kBlockHeader * kBlockHeader;
}

std::size_t ZemPEObjMemEntry::SlabBytes(std::size_t blockBytes) {
  const std::size_t blocks = std::clamp<std::size_t>((kSlabBytes - kBlockHeader) / blockBytes, 1, kSlabBlocks);
  return kBlockHeader + blocks * blockBytes;
}

bool ZemPEObjMemEntry::AllocateBlock(unsigned size) {
  std::size_t n = objsPerBlock > 0 ? static_cast<std::size_t>(objsPerBlock) : 1;
  void* block = carveNext;
  if (block) {
    carveNext = Newer(block);
  } else {
    std::size_t stride = Stride(size);
    const std::size_t bytes = BlockBytes(n, stride);
    if (!slabCursor || std::size_t(slabEnd - slabCursor) < bytes) {
      // A new slab of whole blocks after its own header line (its link and
      // its size); the rest of the old one stays unused.
      const std::size_t slabBytes = SlabBytes(bytes);
      void* slab = std::aligned_alloc(kBlockHeader, slabBytes);
      if (!slab) {
        ++ZemPEObj::m_OutOfMemory;
        return false;
      }
      Link(slab) = slabList;
      static_cast<std::size_t*>(slab)[1] = slabBytes;
      slabList = slab;
      slabCursor = static_cast<char*>(slab) + kBlockHeader;
      slabEnd = static_cast<char*>(slab) + slabBytes;
      Poison(slabCursor, slabBytes - kBlockHeader);
    }
    block = slabCursor;
    slabCursor += bytes;
    // Only the header is written; the objects stay poisoned until handed out.
    Unpoison(block, kBlockHeader);
    objSize = stride;
    capacity += n;
    Link(block) = blockList;
    Newer(block) = nullptr;
    if (blockList) Newer(blockList) = block;
    else oldestBlock = block;
    blockList = block;
  }
  freshBase = static_cast<char*>(block) + kBlockHeader;
  freshTop = freshBase + n * objSize;
  return true;
}

void ZemPEObjMemEntry::ReleaseAll() {
#ifdef ZEMPE_POOL_ASAN
  // Nothing is on the free list any more: every object is poisoned whole
  // until it is handed out fresh again.
  const std::size_t n = objsPerBlock > 0 ? static_cast<std::size_t>(objsPerBlock) : 1;
  for (void* block = blockList; block; block = Link(block)) Poison(static_cast<char*>(block) + kBlockHeader, n * objSize);
#endif
  liveCount = 0;
  RecarveAll();
}

void ZemPEObjMemEntry::DeallocateAllBlocks() {
  blockList = nullptr;
  while (slabList) {
    void* slab = slabList;
    slabList = Link(slab);
    Unpoison(slab, static_cast<std::size_t*>(slab)[1]);
    std::free(slab);
  }
  slabCursor = slabEnd = nullptr;
  // The free list pointed into the blocks just freed; it must not survive
  // them. The live count stays as the record of what was never given back.
  freeList = nullptr;
  freshBase = freshTop = nullptr;
  carveNext = oldestBlock = nullptr;
  objSize = 0;
  capacity = 0;
  releases = 0;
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

// Object pools of the polygon engine: every engine class takes its objects
// from one of 37 fixed-size pools and gives them back there, never to the
// general heap. Blocks stay until the last close of the engine frees them all.
#pragma once

#include <cstddef>
#include <cstdint>

// One pool: a chain of blocks carved into equal objects and a free list of
// objects not handed out. The first word of a block links the next block; the
// first word of a free object links the next free object.
struct ZemPEObjMemEntry {
  void* blockList = nullptr;  // newest block first
  void* freeList = nullptr;   // next object to hand out
  int32_t objsPerBlock = 0;   // objects carved from each new block; 0 means 1
  int32_t liveCount = 0;      // handed out and not yet given back

  ZemPEObjMemEntry() = default;
  ~ZemPEObjMemEntry();
  ZemPEObjMemEntry& operator=(const ZemPEObjMemEntry&) = default;

  void Init(int objectsPerBlock);
  void* Allocate(unsigned size);
  void Deallocate(void* obj);
  void DeallocateAllBlocks();

  // Bytes between objects of a block and the size of a block's link header,
  // for the 64-bit build: links are pointer-sized and objects keep the
  // alignment of any type.
  static std::size_t Stride(unsigned size);
  static constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

  std::size_t objSize = 0;  // stride fixed by the first block of this pool

 private:
  void* AllocateBlock(unsigned size);
};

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
  static void* Allocate(unsigned size, ObjType type);
  static void Deallocate(void* obj, ObjType type);

  static ZemPEObjMemEntry m_AllocTable[ObjTypeCount];
  static int32_t m_Starts;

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

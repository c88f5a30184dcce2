// Region queries of a loaded scanner: which geometries reach into the area
// between a lower and an upper boundary chain (a circle, a box with optional
// rounded corners, a band around a polyline, or the area between two
// geometries). The same object answers the visibility query (the nearest
// geometries directly above and below the region along its x stretch) and
// keeps a sorted array of crossing-point records for callers that sweep.
#pragma once

#include "lcc_array.h"
#include "lcc_coll.h"
#include "sas_bound.h"
#include "sas_seg.h"
#include "sas_slider.h"
#include "sas_winquery.h"
#include "sgu.h"
#include "sysgeom.h"

#include <cstdint>
#include <cstdio>

class DBD_GeomData;
class DBD_GeomHdr;
class ODB_PolyGeomIter;
class SAS_Scan;
class SYS_GeomNode;

// Work marks of the region queries in a geometry's data flag word.
enum : uint32_t {
    SAS_REG_PROCS = 0x10000, // already in an output list
    SAS_REG_CROSS = 0x20000, // reported as reaching into the region
    SAS_REG_BELOW = 0x40000, // seen and found below the region
    SAS_REG_ABOVE = 0x80000, // seen and found above it
    SAS_REG_MARKS = 0xF0000,
};

// One output entry; entries come from the region's node bag.
struct NodeList {
    DBD_GeomHdr* node; // cleared when the entry is given back
    NodeList* next;
    SYS_Point point; // where the geometry was found (output list only)
};

// One crossing-point record of the visibility object.
struct SAS_RegCrossPnt {
    long x, y;
    DBD_GeomData* data;
    long spare; // always 0
    long state; // 0 before the crossing, 1 after it
    long side;  // the item's clip slot (0 or 1) that produced it
};

class SAS_Reg {
  public:
    SAS_Reg();
    virtual ~SAS_Reg();
    // The region owns its pieces, entries and arrays: a word copy would free
    // them twice, so regions are not copied.
    SAS_Reg(const SAS_Reg&) = delete;
    SAS_Reg& operator=(const SAS_Reg&) = delete;

    // A derived region may declare geometries transparent to the visibility
    // query.
    virtual int IsTransparent(DBD_GeomData*) { return 0; }

    void Clear();
    void SetSld(SAS_YSlider* s);
    void SetVisYMin(long y);
    void SetVisYMax(long y);
    void SetVisYMinMax(long lo, long hi);

    // Boundaries.
    void SetDn(const DBD_GeomHdr* g);
    void SetDn(const XItem* xi);
    void SetUp(const DBD_GeomHdr* g);
    void SetUp(const XItem* xi);
    void SetCir(const SYS_Point& c, long r);
    void Initiate(const SYS_Point& c, long r);
    void Initiate(ODB_PolyGeomIter& g, long d, int mode);
    void UpdBound();
    void UpdBound(Bnd_Seg* upChain, Bnd_Seg* dnChain);
    void UpdInfo(Bnd_Seg* upChain, Bnd_Seg* dnChain, SYS_Point* min, SYS_Point* max);
    void UpdInfo(Bnd_Seg* a, Bnd_Seg* b, int side, const DBD_GeomHdr* g1, const DBD_GeomHdr* g2);

    // Queries.
    void Cross();
    void CrossOneBound();
    void NeaCross();
    void GetVisible();

    // 0 when s and the chain do not meet, 1 a crossing, 3 an overlap; the
    // meeting point is left in the cross point.
    int CrossBsgSeg(Bnd_Seg* chain, SAS_Seg& s, SYS_Point& p, int side);
    int CrossPieces(const GeomSeg& a, const GeomSeg& b);
    int CrossCircleChain(const GeomSeg& s, Bnd_Seg* chain);

    // Output.
    void WriteNode(DBD_GeomHdr* g);
    void WriteNode(SYS_GeomNode* n);
    void WriteNea(DBD_GeomHdr* g);
    void WriteNea(SYS_GeomNode* n);
    void WriteUpNea(DBD_GeomHdr* g);
    void WriteUpNea(SYS_GeomNode* n);
    void WriteDnNea(DBD_GeomHdr* g);
    void WriteDnNea(SYS_GeomNode* n);
    void WriteUpNode(DBD_GeomHdr* g);
    void WriteUpNode(SYS_GeomNode* n);
    void WriteDnNode(DBD_GeomHdr* g);
    void WriteDnNode(SYS_GeomNode* n);
    NodeList* NewListItem();
    // a new entry for the geometry at the end of the near list below or above
    NodeList* AppendNea(DBD_GeomHdr* g, int below);
    void DelListItem(NodeList* e);
    void DelChn(NodeList* list);
    int IsTransp(DBD_GeomData* d) const;
    void CloseOut();
    void PrintOut(FILE* f);
    void DrawOut();
    void DrawBnd();

    // Crossing-point events.
    void SetCrossPoint(const SYS_Point* p, int state, int side, int spare, DBD_GeomData* data);
    void P_Delete();
    int EvComp();
    int CheckInt();
    void CheckBnd(Bnd_Seg* chain, SYS_Point& p, int pos, int side);
    void CrossBndSeg(Bnd_Seg* chain, SAS_Seg& s, SYS_Point& p, int side, int state);
    int GetCrossCount() const { return crossCount; }
    const SAS_RegCrossPnt* GetCrossPnt(int i) const
    {
        return i >= 0 && i < crossCount ? static_cast<const SAS_RegCrossPnt*>(crossPts.GetSecPtr(i))
                                        : nullptr;
    }

    uint32_t bandMask;  // slices the region box's y range covers
    uint32_t visMask;   // slices of the visible y range
    uint32_t queryMask; // band mask as the current query began
    BitRange bands;     // the bound scanner's y range in 32 slices
    Bnd_SegArr pieces;  // every boundary piece of the region
    Bnd_Seg* dn;        // lower chain
    Bnd_Seg* up;        // upper chain
    Bnd_Seg* leftLink;  // vertical piece closing the region at its left end
    Bnd_Seg* rightLink; // the same at its right end
    long xmin, ymin, xmax, ymax;
    SAS_YSlider* slider;
    SAS_YItem* itemCur;
    SAS_YItem* upItem;
    SAS_YItem* dnItem;
    SAS_Seg seg; // work segment bound to the piece under test
    long eventX;
    long visYMin, visYMax;
    long topIndex;      // also the visibility query's up index
    long belowCount;    // also the visibility query's down index
    LCC_Array crossPts; // crossing-point records, sorted
    long crossCount;
    SAS_RegCrossPnt* firstCross;
    SYS_Point crossPoint[2];
    LCC_Bag* nodeBag; // null in a plain region: it makes no output
    NodeList* outHead;
    NodeList* outTail;
    NodeList* freeNodes;
    long nodeCount;
    NodeList* visAboveHead;
    NodeList* visBelowHead;
    NodeList* aboveTail;
    NodeList* belowTail;
    NodeList* neaAboveHead;
    NodeList* neaBelowHead;
    long sweepStart, sweepEnd;
    long savedTop, savedBelow;
    DBD_GeomHdr* pendUp;
    DBD_GeomHdr* pendDn;
    SGU_ExpandMode expMode;
    SGU_Expand expander;

  protected:
    // The three queries share one body; kind 0 Cross, 1 CrossOneBound,
    // 2 NeaCross.
    void RunQuery(int kind);
    int PassesFilter(const DBD_GeomData* d) const;
    void Found(int kind, DBD_GeomHdr* g);
    void FreeAllLists();
    void ReplaceDn(Bnd_Seg* c);
    void ReplaceUp(Bnd_Seg* c);
    void SetMasks();
    int VisFilter(DBD_GeomHdr* g, long& lo, long& hi) const;
};

// A query over several scanners; owns the memory of its output entries.
class MultiRegion : public SAS_Reg {
  public:
    struct SliderItem {
        SAS_YSlider* slider;
        long spare;
    };

    MultiRegion();
    ~MultiRegion() override;

    int AddScan(SAS_Scan* s);
    int AddSlider(SAS_YSlider* s);
    int SetBoxRegion(SYS_Point* ll, SYS_Point* ur, long r);
    int SetCircleRegion(SYS_Point* c, long r);
    int SetMonoRegion(ODB_PolyGeomIter* g, long d, int mode);
    int SetMonoRegion(DBD_GeomHdr* g, long d, int mode);
    void DelRegion();
    int SetDn(const DBD_GeomHdr* g);
    int SetDn(const XItem* xi);
    int SetUp(const DBD_GeomHdr* g);
    int SetUp(const XItem* xi);
    int Cross();

    DBD_GeomHdr* GetFirst();
    DBD_GeomHdr* GetNext();
    NodeList* GetFirstItem();
    NodeList* GetNextItem();
    SYS_Point* GetIntPoint();
    void DelOut();

    LCC_Array sliders; // SliderItem, in the order added
    LCC_Bag bag;       // NodeList entries
    NodeList* cursor;
    long sliderCount;

  private:
    void DropChains();
};

// The region's chains replaced by the two chains of a box (corners rounded
// with radius r when r is not 0).
void BoxToReg(SYS_Point* ll, SYS_Point* ur, long r, SAS_Reg* reg);

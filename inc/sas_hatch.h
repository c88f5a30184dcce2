// Hatching: closed chains covered with parallel hatch lines. The chains are
// turned so that the lines become vertical, every piece writes where the
// lines cross it, the points are sorted along the lines and turned back. In
// chain mode the chains are also cut at every hatch point, so that the
// boundary between neighbouring lines comes out as separate stretches.
#pragma once

#include "lcc_array.h"
#include "lcc_coll.h"
#include "sas_area.h"
#include "sysgeom.h"

// A chain of the hatch's list; stretches cut off a chain keep its tag.
struct ChnPntHdr {
    ChainPoint* first;
    ChnPntHdr* next;
    unsigned long tag;
};

class Hatch {
public:
    explicit Hatch(int n = 0);
    ~Hatch() = default;
    Hatch(const Hatch&) = delete;
    Hatch& operator=(const Hatch&) = delete;

    void SetChainMem(LCC_PageMem* m) { chainMem = m; }
    // Lines at angle degrees (0: horizontal), step apart, through origin.
    void SetHatch(SYS_Point* origin, long step, double angle, int);
    // Lines given by the turn (s, c) that makes them vertical.
    void SetHatch(SYS_Point* origin, long step, double s, double c, int);
    void SetHatch(SYS_Point*, long, SYS_Point*, int) {}

    void AddChain(ChnPntHdr* h);
    void AddChain(ChainPoint* first, unsigned long tag);
    ChainPoint* CutChain(ChainPoint* at, long x, long y, unsigned long tag);
    ChainPoint* CutChain(ChainPoint* at, SYS_Point* pt, unsigned long tag);

    void CreateHatch();
    void StartVertHatch();
    void WriteHatchPnt(long x, long y);
    void EndVertHatch();
    void CreateVertHatch(ChainPoint* first, SYS_Point* origin, long step);
    void ArcHatch(const SYS_Point* p, const SYS_Point* q, const SYS_Point* centre, long r);
    void SeparateChain(ChnPntHdr* h);

    int GetCount() const { return count; }
    void Clear() { count = 0; }
    SYS_Point* Expand(int n);
    SYS_Point* InsItem(int pos, int n);

    LCC_Array arr;
    SYS_Point* points = nullptr;
    SYS_Point origin{0, 0};
    long curX = 0;
    long step = 1905000;
    int chainMode = 0;
    double sin = 1.0;
    double cos = 0.0;
    int count = 0;
    LCC_PageMem* chainMem = nullptr;
    ChnPntHdr* chains = nullptr;
    ChainPoint* cursor = nullptr;

private:
    // Writes one hatch point; in chain mode also cuts it into the chain
    // after at. The new stretch's first point (none when nothing follows).
    ChainPoint* Put(ChainPoint* at, long x, long y);
};

// Turns a chain in place by (c, s); arcs met with a positive count are
// turned once and marked (count negated).
void RotateChain(ChainPoint* first, double c, double s);
// Makes the marked arcs' counts positive again.
void UnmarkArcs(ChainPoint* first);
// Cuts the chain after p at (x, y): the first stretch ends with a point
// there, the second begins with one; link makes the first stretch's end
// name the second's start. The second's first point, none when nothing
// follows the cut or without memory.
ChainPoint* SplitChainAt(ChainPoint* p, long x, long y, LCC_PageMem* mem, int link);
// The point that a stretch end links to, none when it holds no link.
ChainPoint* ChainLink(const ChainPoint* end);

// Hatches the outline tree's top chains at 30 degrees with the chain
// memory of the last area run; the points are discarded.
void HatchTreeTest(AreaTreeNode* first, SYS_Point* origin, long step);

// Region boundaries: chains of x-monotone boundary pieces running left to
// right, kept in a recycling store, built from geometries and boxes, joined
// at their ends, moved, measured and printed.
#pragma once

#include <cstdio>

#include "lcc_coll.h"
#include "sas_seg.h"
#include "sysgeom.h"

class DBD_GeomHdr;
class ODB_PolyGeomIter;
class SYS_Transform;
class XItem;

// One boundary piece: a sweep segment and the next piece to the right.
class Bnd_Seg : public SAS_Seg {
public:
    Bnd_Seg() = default;
    explicit Bnd_Seg(const ODB_PolyGeomIter& it) : SAS_Seg(it) {}
    explicit Bnd_Seg(Bnd_Seg* n) : next(n) {}
    Bnd_Seg(const Bnd_Seg& o) : SAS_Seg(o), next(o.next) {}
    Bnd_Seg& operator=(const Bnd_Seg& o)
    {
        SAS_Seg::operator=(o);
        next = o.next;
        return *this;
    }
    // Every field of the sweep segment; next becomes null.
    Bnd_Seg operator=(SAS_Seg& s);

    // A straight piece from p1 to p2 (vertical when the x are equal).
    void Set(long x1, long y1, long x2, long y2);
    void Set(SYS_Point& p1, SYS_Point& p2) { Set(p1.x, p1.y, p2.x, p2.y); }
    int IsValid() const { return 1; }
    void LinkSeg(Bnd_Seg* n) { next = n; }

    Bnd_Seg* next = nullptr;
};

// An arc part from p1 to p2 about c with signed radius r (positive: a lower
// part of the circle).
void SetArcPiece(Bnd_Seg* s, long x1, long y1, long x2, long y2, long cx, long cy, long r);
void SetArcPiece(Bnd_Seg* s, const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& c, long r);

// Moves the segment's cursor to the left end of its x-monotone run and
// gives the run's rightward direction (requested 0: found from the corner
// under the cursor).
int FindMonoRunStart(GeomSeg& s, int requested);

// The store of pieces. Chains are never freed one by one: they return to
// the free chain and are taken again.
class Bnd_SegArr {
public:
    Bnd_SegArr();
    Bnd_SegArr(const Bnd_SegArr&) = default;
    Bnd_SegArr& operator=(const Bnd_SegArr&) = default;

    Bnd_Seg* NewSeg();
    void DelSeg(Bnd_Seg* s);
    void DelChn(Bnd_Seg* chain);
    void DelAll();

    Bnd_Seg* PolyToBound(SAS_Seg& s);
    Bnd_Seg* PolyToBound(ODB_PolyGeomIter& it);
    Bnd_Seg* PolyToBound(const DBD_GeomHdr& g);
    Bnd_Seg* PolyToBound(const XItem* xi);

    static void Move(Bnd_Seg* chain, long dx, long dy);
    Bnd_Seg* LinkLL(Bnd_Seg* a, Bnd_Seg* b);
    Bnd_Seg* LinkRR(Bnd_Seg* a, Bnd_Seg* b);
    static void YMinMax(Bnd_Seg* chain, long& ymin, long& ymax);
    static void ExpandBox(Bnd_Seg* chain, SYS_Point& min, SYS_Point& max);
    static void MinMaxBox(Bnd_Seg* chain, SYS_Point& min, SYS_Point& max);
    static void DrawBnd(Bnd_Seg* chain, SYS_Transform& t);
    static void PrintBnd(Bnd_Seg* chain, const char* name, FILE* f);

    LCC_Bag bag;                 // every piece ever made
    Bnd_Seg* lastTaken = nullptr;  // the piece NewSeg took last
    Bnd_Seg* freeChain = nullptr;  // pieces given back, through next

private:
    Bnd_Seg* ChainFrom(SAS_Seg& s);
};

// The two chains of a box region, corners rounded with radius r (r outside
// the box) when r is not 0; both chains run from the same point to the
// same point.
void BoxToChains(const SYS_Point& ll, const SYS_Point& ur, long r, Bnd_SegArr& store, Bnd_Seg*& lower,
                 Bnd_Seg*& upper);

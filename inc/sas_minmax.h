// Min-max polygons: inside an x window, a horizontal limit line lowered (or
// raised) onto a set of x-monotone polygon runs, giving their lower (or
// upper) envelope as one chain of boundary pieces, handed back as a
// polygon. The runs are kept in a polygon container sorted so that the
// entries nearest the limit line come first.
#pragma once

#include "lcc_coll.h"
#include "sas_bound.h"
#include "sdb_polyiter.h"

class DBD_GeomHdr;
class ODB_GeomCrossIter;
class SYS_GeomNode;
class SYS_Transform;
class SYS_Box;

// One container entry: a polygon run and its y extent widened by its width
// class.
class ContItem {
public:
    ContItem();
    ContItem(const ContItem& o);
    ContItem& operator=(const ContItem& o);

    ODB_PolyGeomIter poly;  // the polygon and the corner where its run starts
    ContItem* next;         // next entry in container order
    long lowExt;            // lowest y of the polygon minus the offset
    long highExt;           // highest y of the polygon plus the offset
    long step;              // width step, copied only
    long offset;            // the entry's width class
};

using ContCompare = int (*)(const ContItem*, const ContItem*);
// -1 when a's low extent is smaller (falling order of low extent).
int ContCompareLow(const ContItem* a, const ContItem* b);
// -1 when a's high extent is greater (rising order of high extent).
int ContCompareHigh(const ContItem* a, const ContItem* b);

class PolyContainer {
public:
    PolyContainer();
    ~PolyContainer();
    // The bag owns its blocks: a copy would free them twice.
    PolyContainer(const PolyContainer&) = delete;
    PolyContainer& operator=(const PolyContainer&) = delete;

    int Init();
    void SetFun(ContCompare f) { compare = f; }
    void SetExpMode(int m) { expMode = m; }
    int GetExpMode() const { return expMode; }
    void Add(const ODB_PolyGeomIter* it, long lo, long hi);
    void Add(const ODB_PolyGeomIter* it);
    void Add(const ODB_PolyGeomIter* it, long lo, long hi, long w, long d);
    void AddItm(ContItem* e);
    int SetStart();
    int GetNext(ODB_PolyGeomIter** out);
    int GetNextItem(ContItem** out);
    void DelNext(ContItem* after);
    void DeleteChain(ContItem* chain);
    void DeleteAll();
    // Reads polylines from a text file and adds each; how many were read, 0
    // when the file cannot be opened. A number outside the coordinate range
    // ends the read.
    int CetPlines(const char* path);
    // The number of entries; nothing is written.
    int OutPlines(const char* path);

    ContCompare compare;
    int expMode;
    int mixed;
    long widthClass;
    ContItem* first;
    ContItem* cursor;
    ContItem* freeList;
    LCC_Bag bag;

private:
    friend class MinMaxPoly;
    int Clear();
    ContItem* CreateItem();
    void DeleteItem(ContItem* e);
    void AddEntry(const ODB_PolyGeomIter* it, long lo, long hi, long w, long off);
};

class MinMaxPoly {
public:
    MinMaxPoly();
    ~MinMaxPoly();
    // The pieces' bag and the temporary polygons are owned: no copies.
    MinMaxPoly(const MinMaxPoly&) = delete;
    MinMaxPoly& operator=(const MinMaxPoly&) = delete;

    void Initiate(long x1, long x2, int dir);
    void Initiate(int dir, int expMode);
    void SetMinMaxX(long lo, long hi)
    {
        xmin = lo;
        xmax = hi;
    }
    void SetMinMaxY(long lo, long hi);
    void SetExpMode(int m);
    int GetExpMode() const;
    void InitDa(SYS_Transform& t) { transform = &t; }

    int Add(const ODB_PolyGeomIter& it, long lo, long hi);
    int Add(SYS_GeomNode* node);
    int Add(SYS_GeomNode& node) { return Add(&node); }
    int Add(const ODB_PolyGeomIter* it);
    int Add(const ODB_PolyGeomIter& it) { return Add(&it); }
    int Add(PolyContainer* c);
    // The envelope as a polygon that belongs to the caller; 0 without one.
    int GetRezult(ODB_PolyGeomIter& out);
    void DrawBnd(SYS_Transform& t);
    void Test(SYS_Transform&, SYS_Box&, ODB_GeomCrossIter*, int, int) {}

    // The number of packed words a chain takes: 2, plus 2 per straight
    // piece and 5 per arc part.
    static long PieceCount(const Bnd_Seg* chain);

    DBD_GeomHdr* result;
    DBD_GeomHdr* spare1;
    DBD_GeomHdr* spare2;
    long xmin, xmax;
    long ymin, ymax;
    int direction;
    long envLow, envHigh;
    long pointCount;
    long pieceCount;
    Bnd_Seg* envelope;
    long savedLow, savedHigh, savedPoints, savedPieces;
    Bnd_Seg* savedEnvelope;
    int ownsContainer;
    PolyContainer* container;
    LCC_Bag bag;
    Bnd_Seg* freePieces;
    Bnd_Seg* pending;
    Bnd_Seg* tail;
    Bnd_Seg* oldEnvelope;
    SYS_Transform* transform;

private:
    void Clear();
    void IniBound();
    int GetBound(SAS_Seg& s);
    int BoundCat();
    void AddBound(Bnd_Seg* p, int upd);
    void AddBound(SAS_Seg& s);
    void AddBound(SAS_Seg& s, SYS_Point& end);
    void CutSeg(Bnd_Seg* p, SYS_Point& q, Bnd_Seg** rest);
    void CutSeg(Bnd_Seg* p, long x, Bnd_Seg** rest);
    Bnd_Seg* ExpandBound(Bnd_Seg* chain, long, int);
    Bnd_Seg* PolyToBound(ODB_PolyGeomIter it);
    int BoundToPoly(ODB_PolyGeomIter& out, int, Bnd_Seg* chain);
    void DeleteBound();
    Bnd_Seg* CreateSeg();
    void DeleteSeg(Bnd_Seg* s);
    void DeleteChain(Bnd_Seg* chain);
    // The envelope of two chains, nearer one kept at each x of [xmin, xmax].
    void MergeInto(Bnd_Seg* old, Bnd_Seg* run);
    Bnd_Seg* ClipPiece(const Bnd_Seg* p, long x0, long x1);
    static void DeleteTemp(DBD_GeomHdr*& g);
};

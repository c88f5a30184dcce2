// Sweep segments and X events of the scan-line engine. A geometry's outline
// is cut into chains, runs that go steadily right in (x, then y) order; a
// segment follows one chain piece by piece, and an event is one step of the
// sweep (a chain starts, ends, or two neighbouring chains swap). Engine
// records are never saved, so they hold full pointers.
#pragma once

#include <cstdint>
#include <cstdio>

#include "lcc_array.h"
#include "lcc_coll.h"
#include "sdb_geom.h"
#include "sysgeom.h"

struct AreaCross;
class DB_Poly;
class ODB_PolyGeomIter;
struct AreaTreeNode;
class SAS_Scan;
class SAS_Seg;
struct ChainRec;
class SAS_YSlider;
class SYS_GeomNode;
class SYS_Transform;

// One sweep event. Type 0 insert, 1 delete, 2 crossing (data names the
// crossing point), 3 crossing at a corner of the event's own geometry. Item
// slots are 32 bits so that any number of active chains fits.
class XItem {
public:
    XItem() {}
    XItem(SYS_GeomNode* node, int type, int offset);

    DBD_GeomData* GetNode() const { return static_cast<DBD_GeomData*>(data); }
    int GetOrd() const { return ord; }
    int GetOffSet() const { return static_cast<int>(info & 0x1FFFFFFF); }
    int GetType() const { return static_cast<int>((info >> 29) & 3); }
    int GetDir() const { return (info & 0x80000000u) ? 1 : -1; }
    int32_t GetYInd() const { return yInd; }
    int32_t GetYDwn() const { return yDwn; }

    void SetNode(SYS_GeomNode* node);
    void SetData(void* d) { data = d; }
    void SetOrd(int o) { ord = o; }
    void SetOffSet(int off) { info = (info & ~0x1FFFFFFFu) | (static_cast<uint32_t>(off) & 0x1FFFFFFFu); }
    void SetType(int t) { info = (info & ~0x60000000u) | ((static_cast<uint32_t>(t) & 3u) << 29); }
    void SetDir(int d) { info = d >= 1 ? info | 0x80000000u : info & ~0x80000000u; }
    void SetYInd(int32_t v) { yInd = v; }
    void SetYDwn(int32_t v) { yDwn = v; }

    // The point of the event (crossing point, corner, or a circle's extreme).
    SYS_Point GetPnt() const;
    long GetX() const { return GetPnt().x; }
    long GetY() const { return GetPnt().y; }

    void Set(DB_Poly* poly);
    int Set(SAS_Seg& s, int type);

    void* data;     // data block, or the crossing point of a crossing event
    uint32_t info;  // offset (bits 0-28), type (29-30), direction (31)
    int32_t ord;    // position in the Y order (from 1; 0 is the floor)
    int32_t yInd;   // item slot of the event's chain in the linked Y order
    int32_t yDwn;   // item slot of the chain just below (0: the floor)
};

// The events of a scanner: one contiguous array, `used` of them in use.
class XItemArr {
public:
    explicit XItemArr(int n = 0);
    XItemArr(const XItemArr&) = default;
    XItemArr& operator=(const XItemArr& o) = default;  // shares storage

    XItem* Expand(int n);
    XItem* InsItem(int pos, int n);
    void Clear() { used = 0; }
    int GetCount() const { return used; }

    LCC_SortArray arr;
    XItem* items = nullptr;
    int used = 0;
};

// A cursor over a scanner's events.
class EventIter {
public:
    EventIter() = default;
    EventIter(const EventIter&) = default;
    EventIter& operator=(const EventIter&) = default;
    ~EventIter() { first = end = current = nullptr, spare = 0, arr = nullptr; }

    int Set(SAS_Scan* s);
    int Set(SAS_YSlider* s);
    int GoToIdx(int i);
    int GoToXi(const XItem* e);
    int GetNext();
    int GetPrev();
    int GetNextA() { return GetNext(); }
    int GetPrevA() { return GetPrev(); }
    int GetIdx() const { return static_cast<int>(current - first); }

    DBD_GeomData* GetNode() const { return current->GetNode(); }
    int GetOrd() const { return current->GetOrd(); }
    int GetOffSet() const { return current->GetOffSet(); }
    int GetType() const { return current->GetType(); }
    int GetDir() const { return current->GetDir(); }
    int32_t GetYInd() const { return current->GetYInd(); }
    int32_t GetYDwn() const { return current->GetYDwn(); }
    SYS_Point GetPnt() const { return current->GetPnt(); }
    long GetX() const { return current->GetX(); }
    long GetY() const { return current->GetY(); }
    // The stored point of a crossing or polygon event; a circle event's point
    // is written to buf.
    const SYS_Point* GetPoint(SYS_Point* buf) const;

    XItem* first = nullptr;
    XItem* end = nullptr;
    XItem* current = nullptr;
    long spare = 0;
    XItemArr* arr = nullptr;
};

// A crossing point record.
class SAS_IntPnt {
public:
    SAS_IntPnt() = default;
    SAS_IntPnt(const SAS_IntPnt&) = default;
    SAS_IntPnt& operator=(const SAS_IntPnt&) = default;
    SYS_Point* GetIntPnt() { return &pnt; }
    void Link(const SYS_Point* p) { pnt = *p; }

    SYS_Point pnt;
};

// Page stores of crossing points and of segments, 1,024 items per page.
// Page memories are registered once each, so the stores are not copied.
class SAS_IntArr {
public:
    SAS_IntArr() { mem.Init(sizeof(SAS_IntPnt), 1024); }
    SAS_IntPnt* NewPnt() { return static_cast<SAS_IntPnt*>(mem.NewItem()); }
    void DelPnt(SAS_IntPnt* p)
    {
        if (p)
            mem.DelItem(p);
    }
    void DelAll() { mem.ClearItems(); }

    LCC_PageMem mem;
};

class SAS_SegArr {
public:
    SAS_SegArr();
    SAS_Seg* NewSeg();
    void DelSeg(SAS_Seg* s);
    void DelAll() { mem.ClearItems(); }

    LCC_PageMem mem;
};

// Indices with a free list threaded through the first 16 bits of free items.
struct BigInd {
    uint32_t v;
};

class BigIndArr {
public:
    explicit BigIndArr(int n = 0);
    BigIndArr(const BigIndArr&) = default;
    BigIndArr& operator=(const BigIndArr&) = default;  // shares storage
    ~BigIndArr() = default;

    BigInd* Expand(int n);
    BigInd* InsItem(int pos, int n);
    BigInd* Add();
    int Del(int i);

    LCC_Array arr;
    BigInd* items = nullptr;
    int freeHead = -1;
};

// A sweep segment: a cursor on a geometry's points and the current piece
// of one chain.
class GeomSeg {
public:
    enum { KindNone = 0, KindVertical = 1, KindStraight = 2, KindArc = 4 };

    GeomSeg();
    explicit GeomSeg(const ODB_PolyGeomIter& it);
    GeomSeg(const GeomSeg&) = default;
    GeomSeg& operator=(const GeomSeg& o);

    // Binding; each returns the result of the first step.
    int Set(const ODB_PolyGeomIter& it);
    int SetItem(SYS_GeomNode* node, int idx, short dir);
    int SetItem(DBD_GeomData* data, int idx, short dir);
    int SetItem(const XItem* xi, const SYS_Point* p);
    int SetSegByXi(const XItem* xi);

    // Walking.
    int GetNextRight(const SYS_Point* p);
    int GetNRight(const SYS_Point* p);
    int GoToX(long x);
    int GoToPnt(const SYS_Point& p) { return GoToX(p.x); }
    int IsRight();

    // Queries on the piece.
    int Y_Value(long x, long* y) const;
    void YProj(SYS_Point& p) const;
    int GetTngDir(double x, double y, double& slope, double& key) const;
    int GetTngDir(const SYS_Point& p, double& slope, double& key) const;
    int PntOnSeg(const SYS_Point* p) const;
    int PntPosition(const SYS_Point* p) const;
    int PntOnSeg(double x, double y, double tol) const;
    int PntPosition(double x, double y, double tol) const;
    void PrintSeg(FILE* f);
    void DrawSeg(SYS_Transform&) {}
    void UpdMinMax();
    void ChangeRange();

    long GetOrd() const { return ord; }
    int GetType() const { return kind; }
    int GetDir() const { return dir; }
    const SYS_Point& GetStartPoint() const { return start; }
    const SYS_Point& GetEndPoint() const { return end; }
    int IsArc() const { return kind == KindArc; }
    SYS_Point GetCenter() const;
    long GetRadius() const;
    // The data block the segment is bound to (null when unbound).
    DBD_GeomData* GetData() const;
    int GetIndex(const DBD_GeomPoint* p) const { return p && first ? static_cast<int>(p - first) : -1; }

    DBD_GeomHdr* geom;
    DBD_GeomPoint* first;
    DBD_GeomPoint* last;
    DBD_GeomPoint* cur;
    double d0, d1, d2;
    SYS_Point start;
    SYS_Point end;
    long yLow;
    long yHigh;
    long ord;
    short kind;
    short dir;
    short isPoly;
    short spare16;
    long mark;

protected:
    int EndMarker(const SYS_Point& p);
    int FitArcPiece();
    void Bind(DBD_GeomData* data, short d);
    int CirclePiece(const SYS_Point* p);
};

// A segment with the update engine's four words.
class SAS_Seg : public GeomSeg {
public:
    SAS_Seg() = default;
    explicit SAS_Seg(const ODB_PolyGeomIter& it) : GeomSeg(it) {}
    SAS_Seg(const SAS_Seg&) = default;
    SAS_Seg& operator=(const SAS_Seg& o)
    {
        GeomSeg::operator=(o);
        updFlag = o.updFlag;
        areaClass = o.areaClass;
        updWord3 = o.updWord3;
        updWord4 = o.updWord4;
        return *this;
    }
    SAS_Seg& operator=(const GeomSeg& o)
    {
        GeomSeg::operator=(o);
        return *this;
    }

    short updFlag = 0;
    short areaClass = 0;
    short updWord3 = 0;
    short updWord4 = 0;
    // The area sweep's words: counts of input 0 and 1 just above the piece,
    // the piece's own change of each when crossed upward, its attribute
    // code, the chain it extends and its pending crossings.
    int32_t count0 = 0;
    int32_t delta0 = 0;
    int32_t count1 = 0;
    int32_t delta1 = 0;
    int attr = 0;
    AreaTreeNode* branch = nullptr;
    AreaCross* crossList = nullptr;
    // The boundary chain pending on the piece in the area calculation.
    ChainRec* chain = nullptr;
};

// Direction of the step from p to q in (x, then y) order: +1, -1 or 0.
int SAS_StepDir(const SYS_Point& p, const SYS_Point& q);

// Appends the insert events of a geometry (its arcs already monotonic);
// the number added.
int SAS_AddInsertEvents(DBD_GeomData* data, XItemArr& out);

int PntSegOrder(const SYS_Point& p, const GeomSeg& s);
int PntChainOrder(const SYS_Point& p, GeomSeg& s);
int SegEndOrder(const GeomSeg& a, const GeomSeg& b);
int AdvanceSegPair(GeomSeg& a, GeomSeg& b);
void SegYRange(const SYS_Point& p1, const SYS_Point& p2, long& low, long& high, long m);
void ArcYRange(const SYS_Point& p1, const SYS_Point& p2, const SYS_Point& c, long r, long& low, long& high, long m);
void GeomYRange(const ODB_PolyGeomIter& it, long& low, long& high);
int SimXItemOrder(const XItem* a, const XItem* b);
int PointOrder(const SYS_Point* a, const SYS_Point* b);

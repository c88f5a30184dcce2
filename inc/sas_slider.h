// The Y slider: the sweep line over a scanner's X events. It stands between
// two events and holds the active chains in Y order, in an order array
// (position -> slot) and a linked ring of slots through the floor (slot 0).
// Slots, counts and positions are 32 bits, so any number of active chains
// fits.
#pragma once

#include <cstdint>

#include "sas_seg.h"

class SAS_Scan;

// Method of the nearest-geometry query: 2 the active chains and the chains
// ending or starting within reach, 1 a window of positions replayed over
// the reach, any other value the nearest event point.
extern int GetNearNodeMode;

class SAS_YItem {
public:
    int GetSeg(SAS_Seg& s, const SYS_Point* p) const;

    SYS_Point* point;  // attached by a query; null when cleared
    XItem* event;      // an event of the chain; for a free slot the next free slot
    int16_t clipLow;
    int16_t clipHigh;
    int32_t next;  // slot of the item above (0: the floor)
    int32_t prev;  // slot of the item below (doubly linked form)
    // Counts of the multi-area sweep: the second-list bit of the item's
    // geometry, the input counts just above the item and the item's own
    // changes of them when crossed upward.
    uint32_t word;
    int32_t count0, count1, delta0, delta1;
};

class V_Line {
public:
    V_Line() = default;
    V_Line(const V_Line&) = default;
    V_Line& operator=(const V_Line&) = default;  // shares the block
    ~V_Line();

    int Init(int n);
    void Free();
    void DeleteAll();
    SAS_YItem* GetItem(int pos);
    SAS_YItem* CreateItem(int pos);
    int Delete(int pos, SAS_Scan* = nullptr);
    int Swap(int pos);
    SAS_YItem* GetPrev(const SAS_YItem* it) const;
    SAS_YItem* GetNext(const SAS_YItem* it) const;
    SAS_YItem* YItem(int slot) const { return items + slot; }
    int SlotOf(const SAS_YItem* it) const { return static_cast<int>(it - items); }
    void MakeVector();
    void MakePrevList();
    int CheckLP() const;

    // One step of the linked form (slot i put above / taken from above slot d).
    void LinkInsert(int i, int d, XItem* e, int keepPrev);
    void LinkDelete(int i, int d, int keepPrev);
    void LinkSwap(int d, int keepPrev);

    void* block = nullptr;
    SAS_YItem* items = nullptr;
    SAS_YItem* cursor = nullptr;
    int32_t* order = nullptr;
    int32_t work = 0;
    int32_t freeHead = 0;
    int32_t orderValid = 1;
    int32_t count = 0;
    int32_t capacity = 0;

private:
    int Grow();
    int TakeSlot();
};

class SAS_YSlider {
public:
    SAS_YSlider();
    explicit SAS_YSlider(SAS_Scan* s);
    explicit SAS_YSlider(const SAS_YSlider* other);
    SAS_YSlider(const SAS_YSlider&) = default;
    SAS_YSlider& operator=(const SAS_YSlider&) = default;
    ~SAS_YSlider();

    void Clear();
    void Init(SAS_Scan* s);
    int SetSld(const SAS_YSlider* other);

    // Order form.
    int GetFirst();
    int GetLast();
    int GetNext();
    int GetPrev();
    int operator++() { return GetNext(); }
    int operator--() { return GetPrev(); }
    void GoId(int id);
    long GoX(long x);
    int GoY(long) { return 1; }
    int GoAfterX(long) { return 0; }
    int SetChannel(int, int) { return 1; }
    int Status(int) { return 1; }
    SAS_Seg* Seg(int) { return nullptr; }
    SAS_Seg* GetSeg(int, const SYS_Point*) { return nullptr; }
    int Insert(XItem* e, const SYS_Point* = nullptr);
    int Delete(int pos);
    int Swap(int pos, const SYS_Point* = nullptr);
    int Replace(XItem* e, const SYS_Point* = nullptr);

    // Linked form.
    long GetFirstL();
    int GetLastL();
    int GetNextL();
    int GetPrevL();
    int GetNextLP();
    int GetPrevLP();
    void InsertL(XItem* e) { line.LinkInsert(e->yInd, e->yDwn, e, 0); }
    void DeleteL(XItem* e) { line.LinkDelete(e->yInd, e->yDwn, 0); }
    void SwapL(XItem* e) { line.LinkSwap(e->yDwn, 0); }
    void ReplaceL(XItem* e) { line.YItem(e->yInd)->event = e; }
    void InsertLP(XItem* e) { line.LinkInsert(e->yInd, e->yDwn, e, 1); }
    void DeleteLP(XItem* e) { line.LinkDelete(e->yInd, e->yDwn, 1); }
    void SwapLP(XItem* e) { line.LinkSwap(e->yDwn, 1); }
    int GoIdL(int id);
    long GoXL(long x);
    void MakeListData();
    void MakeVector() { line.MakeVector(); }
    void MakePrevList() { line.MakePrevList(); }
    SAS_YItem* GetNext(SAS_YItem* it);
    SAS_YItem* GetPrev(SAS_YItem* it);

    // Reading.
    int GetCount() const { return line.count; }
    SAS_YItem* YItem(int slot) const { return line.YItem(slot); }
    SAS_YItem* GetYItem(int pos) { return line.GetItem(pos); }
    void SetPoint(SYS_Point* p, int pos) { line.GetItem(pos)->point = p; }
    SYS_Point* GetPoint(int pos) { return line.GetItem(pos)->point; }
    int GetSeg(SAS_Seg& s, int pos, const SYS_Point* p);
    void ClearClipData();

    // Queries.
    int GetPntOrd(const SYS_Point& p, int& cmp);
    int GetSegOrd(const GeomSeg& s, int& cmp);
    int GoL(const SYS_Point& p);
    int Go(const SYS_Point& p);
    int GoDnUp(const SYS_Point& p, XItem*& dn, XItem*& up);
    // The chains active at x, linked in slot order (not in Y order).
    int CollectGeom(long x);
    // y of the chains directly below (dn) and above (up) p at x = p.x;
    // the position found, 0 on a scanner that is not fully loaded.
    int GetVSGL(const SYS_Point& p, SYS_Point& dn, SYS_Point& up);
    int GetVSG(const SYS_Point& p, SYS_Point& dn, SYS_Point& up);
    // A window [lo, hi] of positions around a point, kept while the slider
    // replays forwards (Next) or backwards (Prev): called after the event
    // (type, at position pos) was applied or undone. The position of an
    // item that enters the window (also in `item`), else 0.
    int NextInReg(int type, int pos, int& lo, int& hi);
    int PrevInReg(int type, int pos, int& lo, int& hi);
    // The geometry nearest to p nearer than dist: near its nearest point,
    // ev the event it was found by, dist the distance; 1 when found.
    int GetNearNode(const SYS_Point& p, SYS_Point& near, long& dist, XItem*& ev);
    int Xind(long x, int lo, int hi, int side) const;

    SYS_Point workPt;
    XItem* cur;
    long idx;
    long evCount;
    long above;
    long work2;
    long spare1;
    long lastType;
    V_Line line;
    long lastOrd;
    long clearFlag;
    long spare2;
    SAS_YItem* item;
    SAS_Scan* scan;

private:
    XItem* Event(long i) const;
    void Apply(XItem* e, int back);
    void ApplyL(XItem* e, int back, int keepPrev);
    int StepL(int keepPrev);
    int StepBackL(int keepPrev);
    void EmptyLinked();
};

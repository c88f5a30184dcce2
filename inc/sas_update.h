// The update engine: the sweep that completes a full load. A vertical line
// moves from left to right over the chains of a scanner's insert events,
// keeps the pieces under it in Y order, files the crossings of neighbouring
// pieces and writes every event (insert, delete, crossing) back into the
// scanner in sweep order. One engine serves the whole process.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sas_seg.h"
#include "sdb_polyiter.h"

class AlgbMap;
class SAS_Scan;
class SAS_YItem;
struct VertexList;
class SAS_YSlider;

// A filed crossing of two pieces, lower one below at the sweep line.
struct UPD_Cross {
    SYS_Point p;   // where they cross
    SAS_Seg* low;  // piece below the crossing, left of it
    SAS_Seg* high; // piece above
};

class UPD_Data {
public:
    // Event kinds of the sweep.
    enum { EvInsert = 0, EvDelete = 1, EvCross = 2, EvReplace = 3, EvSwap = 4 };

    UPD_Data();
    explicit UPD_Data(SAS_Scan* scan);
    ~UPD_Data();
    // The engine's arrays own their storage; copies would share it.
    UPD_Data(const UPD_Data&) = delete;
    UPD_Data& operator=(const UPD_Data&) = delete;

    // The process-wide engine: the shared area sweep (made when missing).
    static UPD_Data* Get();

    void Init(SAS_Scan* scan);
    int Update();

    int NextEvent(int check);
    int X_Insert();
    void X_Insert0(SAS_Seg* s);
    int Y_Insert(const SYS_Point& p);
    int X_Delete();
    int Y_Delete(SAS_Seg* s);
    int P_Insert(SAS_Seg* low, SAS_Seg* high, SYS_Point* p);
    int P_Delete();
    int ReplaceSeg();
    int GetSegments();
    SAS_Seg* GetElement();
    int elsys(int i, int j, SYS_Point& p, SYS_Point* out, int flag);
    int WriteXItem(SAS_Seg* s, SAS_Seg* t);

    // Union of complete scanners and the area lists' input (sas_unite.cpp).
    int AddScan(SAS_Scan* scan);
    int AddSl(SAS_YSlider* sl);
    int InitLink();
    int GetStart();
    int UniteScan(SAS_Scan* target);
    int GetSegmentsM();
    SAS_Seg* GetElementM();
    SAS_Seg* PushInsert(SAS_YSlider* sl, int i);
    int CompSlSegs(SAS_YSlider* a, SAS_YSlider* b, int ia, int ib);
    SAS_Seg* SetSlSeg(SAS_YSlider* sl, int i);
    SAS_Seg* GetSlSeg(SAS_YSlider* sl, int item);
    int GetSegmentsA();
    // Forgets every source scanner (nothing of theirs is changed).
    void ClearSources();
    // Sweeps the sources together (the map's stem layer first, then its stem
    // layers) and makes a stem above every boundary piece where exactly one
    // source is free; the first stem of the chain, or null.
    VertexList* IntScaners(AlgbMap* map);
    // Binds area list k (0 to the source count - 1) to the geometry list
    // starting at first (its scan order), at that geometry's first point.
    int SetAreaList(int k, DBD_GeomHdr* first);
    // The point of an exhausted union source; the area next point when no
    // area list has one.
    static const SYS_Point kUniteEnd;
    static constexpr int kMaxSources = 63;

    // Queue heads: the point of the end queue's head, of the insert group and
    // of the head crossing record; the far point when a queue is empty.
    SYS_Point NextEnd() const;
    SYS_Point NextInsert() const;
    SYS_Point NextCross() const;

    // The floor piece and the far point, shared by every run.
    static SAS_Seg* Floor();
    static const SYS_Point kFar;

    SAS_Scan* scan;                // scanner being updated, null between runs
    SAS_Seg* evPiece;              // piece of the chosen event, null when none is left
    SAS_Seg* bandLow;              // lowest piece of the band changed since the sweep left a point
    SAS_Seg* bandHigh;             // highest piece of that band
    SAS_Seg* lookAhead;            // next input piece, made but not yet in a group
    std::vector<SAS_Seg*> active;  // the Y order, position 0 the floor
    std::vector<SAS_Seg*> ends;    // handed-out, finished records, then the end queue
    std::vector<UPD_Cross> cross;  // the crossing queue, consumed records first
    std::vector<SAS_Seg*> group;   // the insert group
    // Every piece record the engine made, in blocks of 1,024 kept until the
    // engine goes (not a registered page memory: the engine lives for the
    // process).
    std::vector<std::unique_ptr<SAS_Seg[]>> segBlocks;
    int segUsedInBlock;            // records handed out of the last block
    XItemArr inList;               // insert events of the full load in progress
    XItemArr outList;              // the written events
    int inIdx;                     // next input event
    XItem* inEvents;               // first input event of the run
    SYS_Point sweep;               // point of the event being handled
    SYS_Point crossPt;             // crossing found by elsys
    SYS_Point next;                // point of the event NextEvent chose
    int endIdx;                    // first unfinished entry of `ends`
    int reuseIdx;                  // first finished record not yet handed out again
    int evPos;                     // Y position at which the event acts
    int crossIdx;                  // first unconsumed crossing record
    int evKind;                    // kind of the chosen event
    int inCount;                   // input events of the run
    int outPos;                    // next output event

    // Union and area input.
    std::unique_ptr<SAS_YSlider*[]> slTable;  // source sliders, room for 64 once made
    SAS_Scan* uniTarget;                      // scanner the union writes into
    int srcCount;                             // sources; negative while they must be brought level
    SAS_YItem* curItem;                       // list-form item last looked at
    std::vector<ODB_PolyGeomIter> areaLists;  // one polygon iterator per operand
    SYS_Point areaNext;                       // smallest start point among the area lists
    SYS_Point insHead;                        // next-insert head of the group being built
    int insHeadSet;                           // 1 once the head is set

private:
    SAS_Seg* NewRecord();
    void CompactEnds();
    int EndEvent(int select);
    void DropCross();
    int ActiveCount() const { return static_cast<int>(active.size()); }
    int EndCount() const { return static_cast<int>(ends.size()); }
    int CrossCount() const { return static_cast<int>(cross.size()); }
    void WidenLow(int k);
    // Binds a fresh record to an insert event (a one-unit piece at the last
    // corner when the event gives no piece); null when none can be made.
    SAS_Seg* InputPiece(const XItem* e);
    void UniteSeekCrossings();
    void UniteReplayDeletes(SAS_YSlider* sl);
    int UniteAreaMoveOn(int k);
};

// The scanner: the spatial index of one geometry list, holding its X events
// sorted along x. This file holds the scanner record, clearing, the full
// load (insert events through the process-wide update engine's input list),
// the sort and the binary search over the events, and the preparation of
// polygons before loading.
#pragma once

#include "sas_seg.h"
#include "sas_slider.h"
#include "sas_update.h"
#include "sas_winquery.h"
#include "sysgeom.h"

#include <vector>

class DB_Poly;
class DBD_GeomHdr;
class ODB_GeomIter;
class ODB_PolyGeomIter;
class SDB_Scanner;
class SYS_GeomNode;
class SYS_Segment;

// The geometries a caller of SAS_Scan::Load hands over.
class SAS_LoadFilter {
public:
    virtual ~SAS_LoadFilter() = default;
    virtual SYS_GeomNode* NextNode(SYS_GeomNode* prev, long& index) = 0;
};

class SAS_Scan {
public:
    explicit SAS_Scan(int n = 0);
    virtual ~SAS_Scan();
    SAS_Scan(const SAS_Scan&) = delete;
    SAS_Scan& operator=(const SAS_Scan&) = delete;

    void Clear();

    // Full load.
    long LoadNode(SYS_GeomNode* node);
    long Load(SAS_LoadFilter* f);
    int LoadArr(DB_Poly** polys, int n);
    // Clear, full load of the polygons, sort and sweep; 1.
    int LoadPolyArr(DB_Poly** polys, int n);
    void SortX();

    // The sweep over the loaded insert events (the process-wide update
    // engine): every event written back, extent and depth widened.
    int Update();
    // Extent grown to a piece's x span and y range, depth to at least depth.
    void UpdRange(SAS_Seg* s, int depth);
    void UpdRange(int depth)
    {
        if (maxDepth <= depth)
            maxDepth = depth + 1;
    }

    // Simple load: one interval per geometry, from its leftmost to its
    // rightmost point, no chains or crossings; the list is relinked in the
    // order of the intervals' starts. The number of events, 0 when nothing
    // was loaded.
    long LoadSimNode(DBD_GeomHdr* list);
    // One geometry's insert and delete events of the simple load; 0 when it
    // gives no interval.
    long AddSimNode(ODB_PolyGeomIter* it, SYS_Box& box, int = 0);

    // Box and extreme corners of a geometry: the number of points minus one
    // (1 for a circle), 0 when it gives no interval.
    long GetBoxAndIdx(ODB_PolyGeomIter* it, SYS_Box& box, long& left, long& right, int = 0);

    // Slices: the scanner keeps no slider snapshots.
    int SetDiSl(int n);
    int SetNumSl(int n);
    int SetDxSl(long dx);
    void FreeStatSl() {}

    // Binary search of the event range [lo, hi] by event x: side < 1 the
    // first index with x >= x, else the last with x <= x.
    int Xind(long x, int lo, int hi, int side) const;

    int Crn(int, int) { return 0; }
    int Insert(ODB_GeomIter&) { return 1; }
    int Insert(SAS_Scan&) { return 1; }
    int Insert(DBD_GeomHdr*) { return 0; }
    int CheckCrossInsert(ODB_GeomIter&) { return 1; }
    int CheckCrossInsert(SAS_Scan&) { return 1; }
    int CheckDistInsert(ODB_GeomIter&, long) { return 1; }
    int CheckDistInsert(SAS_Scan&, long) { return 1; }
    int CheckInsert(ODB_GeomIter&) { return 1; }
    int CheckInsert(SAS_Scan&) { return 1; }
    // Upkeep under edits: pending update, nested scanner, edit copies,
    // removal of geometries, garbage collection (sas_edit.cpp).
    void SetUpdFlag();
    int UpdScan();
    int Delete(DBD_GeomHdr* g);
    DBD_GeomHdr* StartEdit(DBD_GeomHdr* g);
    int EndEdit();
    int Undo(int level);
    void RemoveGeom(unsigned long mask, long* = nullptr, long* = nullptr);
    void CorrectPtr();
    // Debug output into the directory dir (the current one when null):
    // mode 0 poly.txt, 1 scan.txt, 3 appends to scan.dat.
    int OutPlines(int mode, const char* dir = nullptr);
    static int CorrectGeomMask(SAS_Scan* s);
    static void DisconnectNodes(SAS_Scan* s);
    static void RemoveGeomFromList(DBD_GeomHdr** head, unsigned long mask);
    static int RelinkGeomList(SDB_Scanner* o);
    // The innermost scanner of the chain starting here.
    SAS_Scan* Innermost()
    {
        SAS_Scan* t = this;
        while (t->nested)
            t = t->nested;
        return t;
    }

    int Delete(SYS_Segment&) { return 1; }
    int Delete(ODB_GeomIter&) { return 1; }
    int Delete(SAS_Scan&) { return 1; }
    int GetStatus(int, int) { return 1; }
    int GetYord(int) { return 1; }
    int Upd_Geom(DBD_GeomHdr*) { return 1; }

    // Window query on this scanner and its nested ones; results appended to
    // out, or to each scanner's own results when out is null.
    void CrossLoc(const SYS_Box* box, LCC_Array* out);
    // x of event i; the extent's x min before the first, x max after the last.
    long X(int i) const;
    int IsEmpty() const { return maxDepth == 0; }

    long GetEventCount() const { return eventCount; }
    XItem* GetEvents() const { return events.items; }

    long xmin, ymin, xmax, ymax;  // extent of everything loaded
    long maxDepth;                // most chains active at once plus one
    XItemArr events;              // the X events
    long ordSlot;                 // slot in the process-wide order-array table
    long eventCount;              // events the slider and queries see
    SAS_IntArr crossPoints;       // point records of crossing events
    SAS_WinQuery winQuery;        // window query state, bands over the y extent
    SAS_YSlider slider;           // the scanner's own slider
    long sliderRefs;              // sliders bound to this scanner
    SAS_SegArr segStore;          // sweep segments for the engine's users
    long editLevel;               // update or edit run in progress
    long pending;                 // an update is pending
    SAS_Scan* nested;             // nested scanner of recent additions
    SAS_Scan* parent;             // the scanner this one is nested in
    DBD_GeomHdr* listHead;        // first geometry of the list
    DBD_GeomHdr* listEnd;         // where this scanner's part of the list ends
    SDB_Scanner* owner;           // owning layer scanner, or null
    long mode;                    // 0 nothing loaded, 1 simple, 2 full

protected:
    void ReleaseGeometries();
    void SetEmptyExtent();

private:
    // y range (grown by half the width) of each geometry the simple load
    // has added, until its band mask is set.
    struct SimRange {
        DBD_GeomData* data;
        long ylo, yhi;
    };
    std::vector<SimRange> simRanges;
};

// 1 when the block is still its header's current block: a block deleted
// from an index (an edit's original) whose header lives is freed by the
// header, never by the index that lets go of it.
int SAS_BlockOwnedByHeader(const DBD_GeomData* d);

// Runs a scanner's pending update before a query reads it; 0 when there
// was none.
int RunPendingUpdate(SAS_Scan* s);

// The y-band mask of one loaded geometry: its y range (arc extremes
// included) grown by half its width on each side.
void SAS_SetGeomMask(SAS_Scan* s, DBD_GeomHdr* g);

// Removes the middle points of axis-parallel runs of a polygon (and repeated
// points on them); the number of points removed.
long StraightenAxisRuns(DBD_GeomHdr* g, int = 0);

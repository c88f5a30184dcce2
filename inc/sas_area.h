// The area engine: a sweep over two inputs of polygons and circles that
// keeps, for every piece under the sweep line, how many polygons of each
// input lie just above it, picks the pieces that bound the result of a
// union, intersection or difference, and traces them into chains arranged
// as a tree of outlines and voids. Also the process-wide context of the
// area machinery (the one sweep engine, the tie table in force, the
// scanner thresholds), the order-number table of joined scanners and the
// bar sets that cut a plane into parallel bands.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lcc_coll.h"
#include "sas_lowcross.h"
#include "sas_seg.h"
#include "sas_update.h"
#include "systrans.h"

class AreaData;
class DB_GeomGroup;
class DB_Poly;
class DBD_GeomData;
class DBD_GeomHdr;
class SAS_Scan;
class SAS_YItem;
class SAS_YSlider;

// ---------------------------------------------------------------------------
// Chains and the outline tree.

// An arc of a chain, attached to the point where it starts; the radius sign
// gives the turn when the chain is read from its first point to its last.
struct ChainArc {
    int32_t x, y;    // centre
    int32_t radius;  // signed radius
    int32_t refs;    // references (1 when made)
};

// A point of a chain; arc (or none) describes the piece to the next point.
struct ChainPoint {
    int32_t x, y;
    ChainPoint* next;
    ChainArc* arc;
};

// A chain of boundary pieces and its place in the tree: children are the
// chains nested directly inside it (voids of an outline, islands of a void).
struct AreaTreeNode {
    AreaTreeNode* next;    // next sibling
    AreaTreeNode* prev;    // previous sibling, none for the first: a merged
                           // chain's node leaves its list in O(1)
    AreaTreeNode* parent;  // enclosing chain, none at the top
    AreaTreeNode* child;   // first nested chain
    ChainPoint* first;     // first point: the end that negative pieces extend
    ChainPoint* last;      // last point: the end that positive pieces extend
    SAS_Seg* lowSeg;       // piece extending the first end, none while it waits
    SAS_Seg* highSeg;      // piece extending the last end, none while it waits
    DBD_GeomHdr* poly;     // result polygon once written
    int16_t level;
    int16_t orient;        // +1 outline (counter-clockwise), -1 void
};

// A chain end waiting at the sweep's current point for a piece to extend it.
struct OpenEnd {
    OpenEnd* next;
    AreaTreeNode* node;
    ChainRec* chain;  // the area calculation's chain record instead of a node
};

// ---------------------------------------------------------------------------
// The sweep engine.

// A crossing of two neighbouring pieces found ahead of the sweep line. It
// sits in both pieces' lists, each in the piece's travel order.
struct AreaCross {
    double x, y;
    SAS_Seg* low;         // piece below the crossing, left of it
    SAS_Seg* high;        // piece above
    AreaCross* nextLow;   // next record in low's list
    AreaCross* nextHigh;  // next record in high's list
    AreaCross** linkLow;  // the link in low's list that points here
    AreaCross** linkHigh; // the link in high's list that points here
    AreaCross* nextPair;  // next record of the same low and high pair
    AreaCross* prevPair;  // previous one, none for the first
    int live;             // 1 while pending
};

// The first crossing record of each pair of pieces (low, high): a hash
// table with open addressing, so that a look-up reads one place mostly.
class AreaPairIndex {
public:
    AreaPairIndex() = default;
    AreaPairIndex(const AreaPairIndex&) = delete;
    AreaPairIndex& operator=(const AreaPairIndex&) = delete;

    // The pair's first record, none when it has none.
    AreaCross* Find(const SAS_Seg* low, const SAS_Seg* high) const;
    // The place of the pair's first record, made (empty) when missing.
    AreaCross*& Slot(const SAS_Seg* low, const SAS_Seg* high);
    // Forgets the pair.
    void Erase(const SAS_Seg* low, const SAS_Seg* high);
    void Clear();
    int Size() const { return used; }

private:
    struct Entry {
        const SAS_Seg* low;  // none: the place is free
        const SAS_Seg* high;
        AreaCross* first;
    };
    size_t Home(const SAS_Seg* low, const SAS_Seg* high) const;
    void Grow();

    std::vector<Entry> table;  // a power of two places, at most half used
    int used = 0;
};

// An entry of the event queue: the end of a piece, or a crossing. The
// point is the piece's end or the crossing's point, copied so that the
// queue's searches need not read the records; neither changes while the
// entry is queued.
struct AreaQueueEntry {
    SAS_Seg* seg;
    AreaCross* cross;
    double x, y;
};

// The event queue: a sequence of entries reached, inserted and removed by
// position, each in O(log n). The sweep keeps it ordered itself (a binary
// search by position finds where an entry goes), so the sequence behaves
// exactly as an array would. Entries sit in blocks of at most kBlockMax,
// found through a Fenwick tree of the block sizes.
class AreaQueue {
public:
    AreaQueue() = default;
    ~AreaQueue();
    AreaQueue(const AreaQueue&) = delete;
    AreaQueue& operator=(const AreaQueue&) = delete;

    int Size() const { return total; }
    // The entry at position i (0 <= i < Size()); one in the block last
    // reached without a search.
    AreaQueueEntry& operator[](int i)
    {
        if (cacheBlock >= 0 && i >= cacheStart) {
            Block* b = blocks[static_cast<size_t>(cacheBlock)];
            if (i < cacheStart + (b->end - b->begin))
                return b->item[b->begin + (i - cacheStart)];
        }
        return At(i);
    }
    // Inserts e before position i (0 <= i <= Size()).
    void Insert(int i, const AreaQueueEntry& e);
    // Removes the entry at position i.
    void Erase(int i);
    void Clear();

    // Entries per block; a full block is split in halves.
    static constexpr int kBlockMax = 256;

private:
    struct Block {
        int begin, end;  // the entries in use: item[begin, end)
        AreaQueueEntry item[kBlockMax];
    };
    Block* NewBlock();
    void FreeBlock(Block* b);
    AreaQueueEntry& At(int i);
    // The block holding position i and i's place in it.
    int Locate(int i, int* offset);
    // Recomputes the Fenwick tree after blocks came or went.
    void Rebuild();
    void AddCount(int block, int delta);
    void SplitBlock(int block);
    void RemoveBlock(int block);

    std::vector<Block*> blocks;  // in sequence order
    std::vector<Block*> spare;   // emptied blocks kept for reuse
    std::vector<int> tree;       // Fenwick tree of the block sizes, 1-based
    int total = 0;               // entries in all blocks
    int topBit = 0;              // highest power of two not above blocks.size()
    // The block last located and its first position (-1: none): scans
    // that step through the queue find their block without the tree.
    int cacheBlock = -1;
    int cacheStart = 0;
};

class AreaSweep : public UPD_Data {
public:
    // Kinds that NextEvent reports.
    enum { EvStart = 0, EvEnd = 1, EvCrossing = 2, EvContinue = 3 };

    AreaSweep();
    ~AreaSweep();

    // Prepares a run over the scanner's staged events; with none, resets
    // the engine after a run.
    void Init(SAS_Scan* scan);
    // The kind of the next event (the start group, an end, a crossing or a
    // continuation); its point in `next`, its position in `evPos`; -1 when
    // the sweep is over.
    int NextEvent();
    // The next start group into `group`; its size.
    int GetSegments();
    // Inserts the start group at p; the lowest new position.
    int X_Insert(const SYS_Point& p);
    // Ends the piece at pos (the queue head).
    void X_Delete(int pos);
    // Performs the head crossing, exchanging the pair, or consumes it.
    void P_Delete();
    void P_Skip();
    // Moves the head end's piece on to its next monotonic piece.
    void ReplaceSeg();
    // Tests the neighbours at positions lo and lo + 1 for a crossing ahead;
    // exchanged: the pair was exchanged at the current point just now.
    void TestPair(int lo, int exchanged = 0);
    // Records a crossing of low under high at (x, y).
    void P_Insert(double x, double y, SAS_Seg* low, SAS_Seg* high, int live);
    void QueueEnd(SAS_Seg* s);
    void QueueCross(AreaCross* c);
    // The head crossing of the queue (the one of the current crossing
    // event).
    AreaCross* HeadCross() { return queue.Size() ? queue[0].cross : nullptr; }
    // Moves a piece's start to the current point and recomputes its y range.
    void MoveStart(SAS_Seg* s);
    // Widens the range of positions whose counts the next pass recomputes.
    void Touch(int lo, int hi);
    void ResetTouched();

    AreaData* target;          // output of the current run
    SAS_Low_Cross cross;       // arc crossings
    LCC_PageMem crossPool;     // AreaCross records
    LCC_PageMem segPool;       // pieces
    AreaQueue queue;           // ends and crossings ahead, in sweep order
    int testCrossings;         // 0: no crossing is looked for in this run
    SAS_Seg bottom;            // sentinel at position 0, below everything
    SAS_Seg* pending;          // first piece of the following start group
    SYS_Point nextStart;       // its start point, the far point when none
    SYS_Point cur;             // the current event point
    int touchLow, touchHigh;   // positions whose counts must be recomputed
    int evIndex;               // next unread staged event
    // Pairs exchanged at the current point: none is exchanged there twice,
    // so that pieces through one point settle their order.
    std::vector<std::pair<const SAS_Seg*, const SAS_Seg*>> exchangedHere;
    // The crossing records in their low piece's list, by (low, high): the
    // first of each pair's chain.
    AreaPairIndex pairIndex;

private:
    SAS_Seg* NewPiece(const XItem* e);
    void FreePiece(SAS_Seg* s);
    int Ready(const AreaQueueEntry& q) const;
    SYS_Point EntryPoint(const AreaQueueEntry& q) const;
    void DropCross(int idx);
    void UnlinkCross(AreaCross* c);
    void LinkCross(AreaCross* c);
    void UnindexCross(AreaCross* c);
    int Continues(const SAS_Seg* s) const;
    int OrderAtStart(SAS_Seg* a, SAS_Seg* b, const SYS_Point& p) const;
    int QueueBefore(const AreaQueueEntry& a, const AreaQueueEntry& b) const;
    void InsertEntry(const AreaQueueEntry& e);
};

// Counts and attributes of a new piece from its geometry's area bits.
void InitCounts(SAS_Seg* s);
// y of a piece at x.
double SegYAt(const SAS_Seg* s, double x);
// Position of p against a piece: -1 below, 0 on, 1 above.
int CmpPntSeg(const SAS_Seg* s, const SYS_Point& p);
// Tie-table code of a piece: 0 none, 1/2 input 0 +1/-1, 3/4 input 1 +1/-1.
int TieCode(const SAS_Seg* s);
// Two pieces on one line or circle.
int SameCurve(const SAS_Seg* a, const SAS_Seg* b);

// ---------------------------------------------------------------------------
// Order numbers of joined scanners.

class ScanOrds {
public:
    static constexpr int kSlots = 192;
    struct Slot {
        int count;     // entries in use, kept by the callers
        int capacity;  // entries allocated
        int32_t* ord;  // the array, or none
    };

    ScanOrds();
    ~ScanOrds();
    ScanOrds(const ScanOrds&) = delete;
    ScanOrds& operator=(const ScanOrds&) = delete;

    void FreeArr();
    // The slot's array for n entries (a fresh one when n reaches the
    // capacity); n = 0 releases the slot.
    int32_t* GetOrdPtr(int n, int slot);
    // A free slot's array; the slot in *slot.
    int32_t* NewOrdPtr(int n, int* slot);

    int used = 1;  // slots handed out so far (slot 0 never is)
    Slot slots[kSlots] = {};
};
extern ScanOrds sas_loc_ord;

// ---------------------------------------------------------------------------
// Bars: parallel bands of equal width.

class BarHdrs {
public:
    struct Bar {
        unsigned flags;  // 1 keeps the main scanner's geometries, 2 the local's
        int count;       // running count of a join: open items in bars 0 to this one
    };
    // An event waiting at a boundary of vertical bars.
    struct JoinEntry {
        long x, y;
        XItem event;
    };

    BarHdrs();
    ~BarHdrs();
    BarHdrs(const BarHdrs&) = delete;
    BarHdrs& operator=(const BarHdrs&) = delete;

    int SetBar(double first, double second, long width, const SYS_Point& origin, int n);
    void SetBarFlag(int i, unsigned flags);
    void SetBarFlags(int from, int to, unsigned flags);
    // Bar index + 1 when g lies inside one bar whose flags meet mask; 1
    // without bars; 0 otherwise.
    int GeomInBar(DBD_GeomHdr* g, unsigned mask) const;

    // The join of two result scanners: the local scanner's events merge into
    // the main one, each bar keeping the events of the source its flags
    // select, with order numbers valid for the joined scanner. The local
    // scanner is left empty. 1, or 0 when nothing was joined.
    int SetMainScan(SAS_Scan* s);
    int SetLocalScan(SAS_Scan* s);
    int Init();
    int BarsJoint();
    // Order numbers of s made relative to the bar of each event (restored
    // from its order slot when it has one); 0 for none.
    int SetLocalOrds(SAS_Scan* s);
    // Steps a source one event on; none past its end.
    XItem* GetNext1(XItem** cursor, XItem* end, int& bar, SYS_Point& point);
    // The next event of the merge: 1 main, -1 local, 0 both exhausted.
    int GetNext2(XItem** event, int& bar, unsigned& selector);
    void WriteXi(const XItem* e);
    void WriteVericalBars();
    void WriteToBuff(const XItem* e, const SYS_Point& point, int side);
    void WriteBuf();
    // The first bar a geometry's range touches (kept per geometry while the
    // bar set lives); for an event without geometry, the bar of its point.
    int EventBar(const XItem* e);

    int n = 0;                 // bars
    int resultDepth = 0;       // greatest count of open items after a join
    int deleteDropped = 0;     // the join deletes the geometries it drops
    int depth = 0;             // open items written so far
    int maxDepth = 0;          // greatest depth while writing
    Bar* bars = nullptr;       // n + 1 entries, entry n closing
    std::vector<JoinEntry> left, right;  // join buffer halves (vertical bars)
    double second = 0;         // direction (first, second)
    double first = 1.0;
    long width = 0;
    long start = 0;            // bar coordinate where bar 0 begins
    long end = 0;
    SAS_Scan* mainScan = nullptr;
    SAS_Scan* localScan = nullptr;
    XItem* mainCur = nullptr;     // current event of each source, none when exhausted
    XItem* localCur = nullptr;
    XItem* outPos = nullptr;      // where the next joined event is written
    XItem* mainEnd = nullptr;     // one past each source's events
    XItem* localEnd = nullptr;
    SYS_Point mainPt, localPt;    // points of the current events
    int mainBar = -1, localBar = -1;
    unsigned mainSel = 1, localSel = 2;
    long written = 0;             // events written by the join
    SYS_Transform rotation;
    std::unordered_map<const DBD_GeomData*, int> firstBar;

private:
    void AddToCounts(int bar, int delta);
    int GeomFirstBar(DBD_GeomHdr* g);
    void WriteSide(int side, long boundary);
};

int GetRangeInDir(DBD_GeomHdr* g, const SYS_Transform& t, long& min, long& max, int xOnly = 0);
int GetBarsRange(DBD_GeomHdr* g, const SYS_Transform& t, long start, long width, int& first, int& last);
int GetRangeID(DBD_GeomHdr* g, const SYS_Transform& t, long start, long width);

// ---------------------------------------------------------------------------
// The area engine.

class AreaData {
public:
    AreaData();
    ~AreaData();
    AreaData(const AreaData&) = delete;
    AreaData& operator=(const AreaData&) = delete;

    // Deletes the geometries still queued on the input lists and the
    // engine-owned ones, and empties every list and result.
    void Clear();
    void DeleteQueuedInputs();
    int SetInput(int which, int level, int sign);
    int AddPolygon(DBD_GeomHdr* geom, long dist, short side, short orient);
    void AddGeomInt(DBD_GeomHdr* geom, short side);
    int AddGeom(DBD_GeomHdr* g, short side0, short side1, short second);
    // Loads the geometry's X events for the next run at once (the caller
    // keeps it), its area bits set from the sides; the number of events of
    // a polygon, 0 for a circle or a refused geometry.
    int AddGeom(DBD_GeomHdr* g, short side0, short side1);
    int AddGeomCent(DBD_GeomHdr* g, short second);
    int UniteArea();
    int CrossArea();
    int SubtrArea();
    DB_GeomGroup* CreateTree();
    int UpdateAlg();
    void CreateHdrList() {}

    void SetChkFunc(int (*f)(SAS_YItem*, SAS_YItem*)) { chkFunc = f; }
    void SetStaticSl(int s) { staticSl = s; }
    void SetBars(BarHdrs* b, unsigned mask)
    {
        bars = b;
        barMask = mask;
    }
    // The area calculation and the multi-area sweep (built elsewhere).
    void SetDecMode(int m);
    int CalculateAreas();
    int MultiAreas();
    int CalculateArea2();
    int CalculateArea3();
    int CalculateMultiArea();

    // The area calculation: the boundary of the inputs as x-monotone
    // polylines written into resultScan, each with the side bits of what
    // lies above and below it; the writer strings the sweep's boundary
    // pieces into chains kept in chainHead's list.
    int UpdateAlg3();
    int WriteSeg3(SAS_Seg* seg, int mode, const SYS_Point& p);
    ChainRec* chainTail = nullptr;
    ChainRec* chainHead = nullptr;
    ChainRec* chainAnchor = nullptr;

    // The multi-area sweep: the input scanner's own events replayed, every
    // piece that chkFunc finds visible written into resultScan as an open
    // polyline with side bits.
    int Init();
    static int IsVisible(SAS_YItem* item);
    static int SetVisible(SAS_YItem* below, SAS_YItem* item);
    DBD_GeomHdr* WriteVisLine(int pos, SYS_Point* pt);
    void LinkToScanner(DBD_GeomHdr* g);
    int WriteXi(DBD_GeomHdr* g, short end, short pos);

    // Chains and tree.
    int WriteSegment(SAS_Seg* seg, int hasBranch, const SYS_Point& pt);
    int InsertBranch(SAS_Seg* seg, const SYS_Point& pt);
    int DeleteBranch(SAS_Seg* seg, const SYS_Point& pt);
    void LinkTreeNodes(AreaTreeNode* a, AreaTreeNode* b, int dir);
    void DelTreeNode(AreaTreeNode* n);
    ChainPoint* DelChain(ChainPoint* p);
    AreaTreeNode* DelTree(AreaTreeNode* n);
    // The result polygons of the tree: each outline followed by its voids,
    // linked from resultHead (resultGroups keeps them for TreeToGroup). A
    // region reaching outward (input 0 counted inside the result outside
    // all geometry) lists the holes of the outside first, clockwise.
    void MakeResultList(AreaTreeNode* roots);
    // A polygon for every node at every depth, stored in the node, filled,
    // clockwise for a void; the polygons are not linked and the caller owns
    // them.
    void TreeToPolys(AreaTreeNode* roots);
    // The outside belongs to the result: level0 and level1 pass the
    // operation's rule.
    int ReachesOutward() const;
    // Flattens the tree of the last sweep for MakeResultList.
    void ArrangeTree();
    void SplitChain(AreaTreeNode* node, std::vector<std::vector<ChainPoint*>>* loops);
    DB_GeomGroup* TreeToGroup(AreaTreeNode* roots);

    // Per slider item of the multi-area sweep: the point up to which its
    // boundary is written, its start event in the result scanner (-1 none),
    // whether it is visible, its order position and the point index of its
    // geometry reached so far.
    struct VisInfo {
        int32_t x, y;
        int32_t startEvent;
        int32_t visible;
        int32_t order;
        int32_t index;
    };

    int (*chkFunc)(SAS_YItem*, SAS_YItem*) = nullptr;
    SAS_YSlider* slider = nullptr;
    SAS_Scan* scan = nullptr;        // input scanner, owned
    SAS_Scan* resultScan = nullptr;  // a caller's result scanner
    std::vector<VisInfo> visInfo;    // during CalculateMultiArea only
    DBD_GeomHdr* movedList = nullptr;  // tempList as Init gave it to scan
    int ownBars = 0;                   // bars was made here and is deleted here
    int refCount = 0;                // SAS_Area handles sharing this engine
    int inputCount = 0;
    int resultCount = 0;
    int staticSl = 2000;
    BarHdrs* bars = nullptr;
    unsigned barMask = 0;
    int decMode = 0;
    int16_t levelBase = 0;
    DBD_GeomHdr* input0List = nullptr;
    DBD_GeomHdr* input0SecondList = nullptr;
    DBD_GeomHdr* input1List = nullptr;
    DBD_GeomHdr* input1SecondList = nullptr;
    DBD_GeomHdr* plainList = nullptr;
    DBD_GeomHdr* tempList = nullptr;
    DBD_GeomHdr* resultList = nullptr;
    LCC_PageMem pointMem;            // chain points, arcs, open ends
    LCC_PageMem nodeMem;             // tree nodes
    AreaTreeNode* treeRoots = nullptr;
    OpenEnd* openUp = nullptr;       // last ends waiting
    OpenEnd* openDown = nullptr;     // first ends waiting
    AreaSweep* engine = nullptr;
    int level1 = 1;
    int level0 = 0;
    int sign1 = 1;
    int sign0 = 1;
    int curInput = 0;
    int subtract = 0;
    long lostChains = 0;             // chains of the last run that gave no polygon
    long directEvents = 0;           // events AddGeom(g, side0, side1) queued for the next run
    std::vector<char> flushThrough;  // per touched piece: it passes through the point
    DBD_GeomHdr* resultHead = nullptr;         // first polygon of the last MakeResultList
    std::vector<DBD_GeomHdr*> resultGroups;    // outline, 0, its voids, 0, ...

private:
    int RunOperation(int sub);
    int IsBoundary(const SAS_Seg* s) const;
    void SetSegCounts(SAS_Seg* s);
    void Flush();
    int Change(const SAS_Seg* s) const;
    AreaTreeNode* NewNode();
    ChainPoint* NewPoint(const SYS_Point& p);
    void Park(OpenEnd** list, AreaTreeNode* n);
    void AddListEvents(DBD_GeomHdr* list);
};

// The X events of one geometry for the area sweep: a circle gives two, a
// polygon one per x-monotone run (a run walked right to left is entered at
// its leftmost point, its last). Redundant points are removed and arcs
// split into x-monotone arcs first. The number of events added; -1 when the
// array could not grow.
long AreaGeomEvents(DBD_GeomHdr* g, XItemArr& arr);
// One geometry's X events for the area sweep, its area bits set from the
// sides (input 0 by side0 when it is given, else input 1 by side1): into
// the shared engine's array, into arr only when there is no engine. The
// number of events added.
long AddGeomEvents(XItemArr* arr, DBD_GeomHdr* g, short side0, short side1);
// The same bits, then the geometry loaded into the scanner (LoadNode).
long LoadGeomSides(SAS_Scan* scan, DBD_GeomHdr* g, short side0, short side1);

// The chain memory of the last area run (none before the first, or once
// its engine is gone), lent to test hatching.
LCC_PageMem* AreaChainMem();
void ForgetAreaChainMem();

// Flattens one level of the tree under roots: afterwards outlines carry only
// voids as children.
void FlattenTree(AreaTreeNode* roots, int depth);
// A temporary polygon of the chain; none for fewer than 2 points. A last
// point within the end snap of the first becomes the first when snapClose.
DB_Poly* ChainToPoly(ChainPoint* p, int snapClose = 1);

// Removes repeated points and the inner points of runs of equal x, then of
// equal y, keeping points next to arcs; the number removed.
int RemoveRedundantPoints(DBD_GeomHdr* g);

// ---------------------------------------------------------------------------
// The process-wide context of the area machinery.

struct SAS_Shared {
    BarHdrs* bars;                // bar set of the calculation in progress
    AreaSweep* engine;            // the shared sweep engine
    AreaData* area;               // a shared engine nothing else reads
    int extension;                // always 0
    int sliceThreshold;           // 500
    int largeThreshold;           // 300
    const int (*tieTable)[5];     // the tie table in force
    unsigned clipFlag;            // 1 at load
};
extern SAS_Shared sas_shared;

// Resets the context: no bar set, table 1, thresholds, engine and shared
// area data reset.
void ResetAreaWorkState();

// The geometry list link.
DBD_GeomHdr* SAS_ListNext(const DBD_GeomHdr* g);
void SAS_SetListNext(DBD_GeomHdr* g, DBD_GeomHdr* next);
// Links the geometries into a list in the given order, each also naming the
// one before it; the head.
DBD_GeomHdr* SAS_LinkInOrder(const std::vector<DBD_GeomHdr*>& order);
// Deletes every geometry of a list.
void SAS_DeleteList(DBD_GeomHdr* list);

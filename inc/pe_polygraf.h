// PolyGraf: the boolean engine of the polygon library (union, subtract,
// overlap, xor, merges of edge lists, fill sweeps). Each operation builds a
// planar graph from the operands' boundaries, makes it planar (intersection
// sweep), marks the edges that bound the result (classification sweep) and
// follows them into loops that become polygons or lines.
#pragma once

#include <utility>
#include <vector>

#include "GmBbox.h"
#include "pe_graf.h"
#include "pe_obj.h"

class PEGeom;
class PEList;
class PEPoly;
class PELine;

// The nodes the last few edge splits made or found, by location, so that
// the split of the second edge of a crossing finds the node the first one
// made without a search of the node queue. It answers only while on
// (Start to Stop): its owner turns it on only while no node can be
// deleted, and Start forgets the nodes noted before.
class PolySplitNodes {
 public:
  static constexpr unsigned kSize = 4;  // a power of two
  void Start() {
    Forget();
    on = true;
  }
  void Stop() { on = false; }
  // The node noted at p, or null (always while off). The newest are
  // looked at first; an empty slot is older than every noted one, so it
  // never hides one.
  PolyNode* Find(const GmPoint& p) const {
    if (!on) return nullptr;
    const uint64_t k = KeyOf(p);
    for (unsigned i = 1; i <= kSize; ++i) {
      const unsigned at = (next - i) & (kSize - 1);
      if (key[at] == k) return node[at];
    }
    return nullptr;
  }
  // Notes node n at its location, in place of the oldest noted (while on).
  void Note(PolyNode* n) {
    if (!on || !n) return;
    key[next] = KeyOf(n->GetLoc());
    node[next] = n;
    next = (next + 1) & (kSize - 1);
  }

 private:
  static uint64_t KeyOf(const GmPoint& p) { return (uint64_t(uint32_t(p.y)) << 32) | uint32_t(p.x); }
  void Forget() {
    for (unsigned i = 0; i < kSize; ++i) {
      key[i] = 0;
      node[i] = nullptr;
    }
    next = 0;
  }
  uint64_t key[kSize] = {};
  PolyNode* node[kSize] = {};
  unsigned next = 0;  // the slot of the next note
  bool on = false;
};

enum PolyGraf_Op : int { PolyGraf_Union = 0, PolyGraf_Subtract = 1, PolyGraf_Overlap = 2, PolyGraf_Xor = 3 };

class PolyGraf {
 public:
  ZEMPE_POOLED(ObjPolyGraf)

  enum WhichSet : int { FirstSet = 0, SecondSet = 1 };
  // How the last operation ended. A cancelled or failed operation adds
  // nothing to its out list, so an empty list with StatusOk is a true empty
  // result.
  enum Status : int { StatusOk = 0, StatusCancelled = 1, StatusFailed = 2 };
  using MeterFunc = int (*)(int);

  // A non-null meter replaces the static progress callback. A quiet engine
  // (strokes, offsets of lines, fills) reports no progress and cannot be
  // cancelled.
  explicit PolyGraf(MeterFunc meter, bool quiet = false);
  PolyGraf(const PolyGraf&) = delete;
  PolyGraf& operator=(const PolyGraf&) = delete;
  virtual ~PolyGraf();
  virtual void Dump(std::ostream& os, int indent) const;

  static void Start();
  static void Close();
  static void SetMeterCallback(MeterFunc meter);
  static MeterFunc GetMeterCallback() { return m_pMtrFunc; }
  // The status of the last operation of any engine object (the flat
  // interface reports it to its callers).
  static Status LastStatus() { return s_lastStatus; }
  static void SetLastStatus(Status s) { s_lastStatus = s; }

  void Combine(const PEGeom* a, const PEGeom* b, PolyGraf_Op op, PEList& out);
  void MergeEdgesIntoPoly(PEList* first, PEList* second, bool consume, PEList& out);
  void MergeEdgesIntoLine(PEList* first, PEList* second, bool consume, PEList& out);
  void GenFills(const PEGeom* g, double spacing, PEList& out);
  Status GetStatus() const { return status; }

  // Steps of the operations.
  void ClearGraph();
  void AddGeom(const PEGeom* g, PolyGraf_Op op, WhichSet set);
  // The same for a list the engine owns, whose members are deleted (and
  // leave it) each as soon as its boundary has been read.
  void AddGeomConsuming(PEList* g, PolyGraf_Op op, WhichSet set) { AddGeom(g, op, set, g); }
  PolyEdge* AddEdge(PolyNode* from, PolyNode* to, PESeg* seg, WhichSet set);
  PolyNode* GetNode(const GmPoint& p);
  // The same, searching from `near`, a node of this graph expected to lie
  // close to p in the node order (null: from the root).
  PolyNode* GetNode(const GmPoint& p, const PolyNode* near);
  PolyNode* MinNode() const { return static_cast<PolyNode*>(nodes.MinLeaf()); }
  PolyNode* FirstNode() const { return MinNode(); }
  PolyNode* LastNode() const { return static_cast<PolyNode*>(nodes.MaxLeaf()); }
  int32_t NodeCount() const { return nodes.LeafCount(); }
  PolyPqueLeaf* FirstNodeAtY(int32_t y) const { return nodes.LowerBound(GmPoint(-2147483647 - 1, y)); }
  // The same found by walking back from `near`, a node at y or the first
  // node after it (null: after the last node); sweeps keep such a node.
  PolyPqueLeaf* FirstNodeAtY(int32_t y, PolyPqueLeaf* near) const {
    PolyPqueLeaf* l = near ? near : nodes.MaxLeaf();
    if (l && l->GetKeyY() > y) l = l->PrevPqueLeaf();
    if (!l || l->GetKeyY() > y) return FirstNodeAtY(y);
    if (l->GetKeyY() < y) return l->NextPqueLeaf();
    while (PolyPqueLeaf* p = l->PrevPqueLeaf()) {
      if (p->GetKeyY() != y) break;
      l = p;
    }
    return l;
  }
  void LinkAllEdges();
  bool PerformIntersections(bool f1, bool f2, bool f3);
  void RemoveOpposingDups();
  bool ScanEdges(PolyGraf_Op op);
  bool ExtractPolygons(PEList& out);
  bool ExtractLines(PEList& out);
  int CountGrafEdges(bool clearUsed);
  bool UpdateMeter();
  void CloseMeter();
  int CountScanlines();
  void MergeNearbyNodes();
  int32_t NextEdgeId() { return ++lastEdgeId; }
  // A pool ran dry somewhere in the operation.
  void NoteFailure() { failed = true; }
  // An operation met std::bad_alloc: it fails as a whole.
  void NoteOutOfMemory() {
    failed = true;
    ++ZemPEObj::m_OutOfMemory;
  }

  // Splitting, for both sweeps.
  PolyEdge* SplitEdge(PolyEdge* edge, const GmPoint& p, double par);
  void SplitEdge(PolyEdgeList* list, PolyEdge* edge, PolyEdgeXPts* pts);
  void SplitEdge(PolyEdgeList* list, PolyEdge* edge, const SegXs& xs, SegXs::SegId which);

  const GmBbox& GetOriginalBounds() const { return inputBounds; }
  const GmBbox& GetPreppedBounds() const { return preppedBounds; }
  PolyGraf_Op GetOp() const { return op; }

  // Pre-processing of merges (exposed for tests).
  void CheckForOffsetAndScale();
  static int PredominantSegAngle(const PEList* list);
  bool PreProcess(PEList* first, PEList* second);
  bool NeedsPreProcess(const PEList* first, const PEList* second);
  bool CopyOperands(PEList*& first, PEList*& second);
  void PostProcess(PEList* first, PEList* second, PEList* result);
  int32_t GetAngle() const { return angle; }
  const GmPoint& GetOffset() const { return offset; }
  int32_t GetFactor() const { return factor; }

 private:
  int GenPolyLoops(PolyLoopList& loops);
  // Walks the loop from start into loop, its edges given output id `id`;
  // answers whether the walk ran out before closing.
  bool TakeLoop(PolyEdge* start, bool isVoid, PolyLoop* loop, int32_t id, int32_t mark);
  // SplitEdge(list, edge, points) for a straight edge, the n points given
  // by at(i, point, parameter) in the order of travel along it.
  template <class At>
  void SplitStraightEdge(PolyEdgeList* list, PolyEdge* edge, int n, At at);
  void LocateLeftmostEdges(PolyNode* node, PolyEdge*& up, PolyEdge*& down) const;
  PolyEdge* LocatePolyStartEdge(bool& isVoid) const;
  // The loop start at n (isVoid tells which kind), or null.
  PolyEdge* StartEdgeAt(PolyNode* n, bool& isVoid) const;
  // CountGrafEdges(true) that also lists the nodes with accepted edges.
  int PrepareExtraction();
  void EndExtraction();
  // The loop's edges are left unlinked with this output id.
  void BuildEdgeList(PolyEdge* start, bool isVoid, PolyLoop* loop, bool& isOpen, int32_t outputId = 0);
  int BuildPolyLoops(PolyLoopList& loops);
  PEGeom* BuildClosedGeom(PolyLoop* loop, bool isVoid);
  // From segs on, as BuildClosedGeom(loop, isVoid) once the loop's edges
  // are pieces in segs.
  static PEGeom* BuildClosedGeom(const PEList& segs, bool isVoid);
  void JoinSubEdges(PolyEdgeList& list);
  // JoinSubEdges and EdgeListToSegList in one pass over the loop's edges,
  // the m edges a of its list in order, fetched a few ahead; the edges go
  // and the loop is left empty.
  static void LoopToSegList(PolyLoop& loop, PolyEdge* const* a, size_t m, PEList& segs);
  static void EdgeListToSegList(PolyEdgeList& edges, PEList& segs);
  static PEGeom* BuildRect(const PEList& segs);
  static PEGeom* BuildCircle(const PEList& segs);
  static PEGeom* BuildEllipse(const PEList& segs);
  // Fills `line` from the pieces, closed (its last point moved onto its
  // first when they are that near) when asked, without collinear vertices;
  // false when too few vertices are left for a line or outline.
  static bool ShapeLine(PELine& line, const PEList& segs, bool closed);
  static PELine* BuildLine(const PEList& segs, bool closed);
  static PEPoly* BuildPoly(const PEList& segs);
  void ReverseXorEdges();
  static PESeg* FitArcToEnds(class PEArc* a);
  // AddGeom, deleting the members of `consumed` (g itself, or null) as
  // they are read.
  void AddGeom(const PEGeom* g, PolyGraf_Op op, WhichSet set, PEList* consumed);
  // The rest of AddEdge once the edge is made (or failed to be).
  PolyEdge* AdoptEdge(PolyEdge* e, PESeg* seg, WhichSet set);
  static bool TallyPlainOutline(const PEPoly* p, int (&count)[5], int& total, GmBbox* box = nullptr);
  // PredominantSegAngle's tally of one member of a list, and the angle
  // from a whole list's tally.
  static void TallyMember(const PEGeom* g, int (&count)[5], int& total);
  static int AngleOfTally(const int (&count)[5], int total);
  // PEList::ApproxBounds of a list (of type PE_LIST), with its tally for
  // PredominantSegAngle taken in the same walk: a polygon without voids
  // whose vertices are all plain is walked once for both; inRange is
  // cleared when a member lies beyond the engine's range. With boxes, each
  // member's box is added to it.
  static GmBbox SurveyList(const PEList* list, int (&count)[5], int& total, bool& inRange,
                           std::vector<GmBbox>* boxes = nullptr);
  static void MergeLines(PEList& lines, PEList& out);
  // Moves out of `list` every member that the sweeps would pass through
  // untouched and the extraction give back as it is: a plain simple
  // clockwise polygon without voids whose box, grown by a margin, meets no
  // other member's, its vertices and edges kept that far apart. Each leaves
  // as the outline the extraction would make of it, with the key of its
  // start node, in start order; the keys of their vertices go into `nodes`.
  // `boxes` holds each member's box as SurveyList takes it, or is empty.
  // With groups, the members left in the list are also grouped: members
  // whose grown boxes meet, directly or through others, are one group, and
  // groups[i] numbers the i-th member left's group (in the order the groups
  // are first met). Nothing is set aside or grouped when some member is
  // open: its winding reaches the members beside it.
  static void SetAsideApart(PEList* list, std::vector<std::pair<uint64_t, PEGeom*>>& apart,
                            std::vector<uint64_t>& nodes, const std::vector<GmBbox>& boxes,
                            std::vector<uint32_t>* groups = nullptr);
  // Runs the groups of `list` (as SetAsideApart numbered them) but the
  // largest a few at a time through the sweeps, each batch a graph small
  // enough to stay in the cache, and puts each outline made, with the key
  // of its start node, into `apart`. A batch with two near nodes on
  // different rows goes back into the list: whether they merge depends on
  // the nodes of the other batches between them in queue order. The keys
  // of the batches' nodes go into `keys` for the run of what is left (the
  // largest group and the batches put back). False when a batch failed.
  bool RunGroups(PEList* list, const std::vector<uint32_t>& groups, std::vector<std::pair<uint64_t, PEGeom*>>& apart,
                 std::vector<uint64_t>& keys);
  // The outlines set aside go into result among those the extraction made,
  // all in the order of their start nodes.
  void JoinApart(std::vector<std::pair<uint64_t, PEGeom*>>& apart, const std::vector<uint64_t>& starts,
                 PEList& result);
  void Finish(bool ok, PEList& result, PEList& out);
  bool BeginOperation(const PEGeom* first);
  bool RunPhases(PolyGraf_Op o, bool lines, PEList& result);
  void MergeEdges(PEList* first, PEList* second, bool consume, bool lines, PEList& out);
  // LinkAllEdges. With counts asked, and when every input edge came from
  // AddGeom, the same walk also does what CountScanlines then would (nodes
  // without edges are removed): the node count before that and the number
  // of scanlines are written and the answer is true.
  bool LinkInput(int* nodesBefore, int* scanlines);
  // Links set s from its plan, node by node.
  void LinkByPlan(int s);
  // Puts the edges of set s that AddGeom left unlisted into its input list.
  void ListPlanned(int s);
  // listed: the edge was once in its input list, whose links it still holds.
  static void LinkEnd(PolyNode* n, PolyEdge* e, bool listed);
  // Starts fetching, for writing, what LinkEnd touches in the edge: its
  // first cache line (ring links, nodes, flags).
  static void PrefetchForLinkEnd(const PolyEdge* e);
  // How many plan entries ahead of the one being linked are fetched.
  static constexpr ptrdiff_t kPlanAhead = 16;
  // One step of CountScanlines: n is deleted when it has no edges, else
  // counted (1) when its y lies above lastY, which it becomes.
  int DropOrCount(PolyNode* n, int32_t& lastY);
  bool PlanFits(int s) const;
  // PerformIntersections and ScanEdges with the counts already known.
  bool Intersections(bool f1, bool f2, bool f3, int nodesBefore, int scanlines);
  // With listNodes, a sweep that runs to its end leaves the nodes with
  // accepted edges listed for the extraction that follows at once (the
  // graph must have been built afresh for this operation).
  bool Classify(PolyGraf_Op o, int scanlines, bool listNodes = false);
  // RemoveOpposingDups, then MergeNearbyNodes and CountScanlines, all in
  // one walk of the nodes where nothing close is to be merged: answers the
  // scanline count.
  int RemoveOpposingDupsCounting();
  // Removes the opposing duplicates at node n; with a list, notes every
  // node before n left without edges by a deletion here; with cancelled,
  // notes every deleted edge with its partner.
  void RemoveOpposingDupsAt(PolyNode* n, std::vector<PolyNode*>* emptiedBehind,
                            std::vector<std::pair<PolyEdge*, PolyEdge*>>* cancelled = nullptr);
  // Gives every edge whose partner was cancelled (edge, partner) the
  // nearest partner that was not.
  void PassOnPartners(std::vector<std::pair<PolyEdge*, PolyEdge*>>& cancelled);
  // Whether a vertex of a member set aside lies between a and b in queue
  // order (through the sweeps a node there would keep them from merging).
  bool ApartNodeBetween(const PolyNode* a, const PolyNode* b);
  // Moves every edge of node a to node b (deleting those it leaves with
  // both ends at b): one merge of MergeNearbyNodes.
  void MergeNodeInto(PolyNode* a, PolyNode* b);

  PolyPque nodes;             // the graph's nodes in (y, x) order: the event order of both sweeps
  PolyXScanline xscan;        // intersection sweep line
  PolyScanline cscan;         // classification and fill sweep line
  PolyEdgeList input[2];      // new edges of each operand until LinkAllEdges
  PolyEdgeXPts splitPts;      // crossing buffer of one split, kept between splits
  PolySplitNodes splitNodes;  // on during the intersection sweep, which deletes no node
  int32_t lastInputEdgeId = 0;  // +1 per boundary element taken from an operand
  int32_t lastEdgeId = 10000;   // edge ids are handed out above this
  PolyGraf_Op op = PolyGraf_Union;  // current operation
  GmBbox inputBounds;         // operands' bounds before pre-processing
  GmBbox preppedBounds;       // the same after pre-processing
  int32_t angle = 0;          // pre-rotation, degrees: 0, 45, 90 or 135
  GmPoint offset;             // pre-move, (0, 0) when none
  int32_t factor = 1;         // pre-scale, a power of ten
  double meterPct = 0.0;      // progress so far
  double meterStep = 0.0;     // progress per step of the current phase
  int32_t meterThreshold = 0;  // next whole percentage that may be reported
  Status status = StatusOk;   // how the last operation ended
  bool failed = false;        // an allocation failed during the operation
  bool cancelled = false;     // the meter answered 0
  bool quiet = false;         // no progress reports
  // Extraction: nodes before this one have no loop start left (edges only
  // ever leave the rings during extraction).
  mutable PolyNode* extractCursor = nullptr;
  // The nodes with accepted edges when extraction began, in queue order;
  // loop starts are looked for among them only, from extractIndex on.
  std::vector<PolyNode*> extractNodes;
  mutable size_t extractIndex = 0;
  bool extractListed = false;
  // extractNodes holds the classification's list of nodes with accepted
  // edges and extractPrecount their accepted edges, ready for the
  // extraction (see Classify): PrepareExtraction takes them instead of
  // walking every node.
  bool extractPrelisted = false;
  int extractPrecount = 0;
  // TakeLoop: edges of the loop whose partner was still in the rings.
  std::vector<PolyEdge*> loopPartners;
  // GenPolyLoops: the edges of every loop in the order of its list, and
  // where each loop's run of them begins and ends, in the order the loops
  // were made: ExtractPolygons reads a loop's edges from here, a few ahead
  // of the one in hand, instead of along the list's links.
  struct LoopSpan {
    const PolyLoop* loop;
    size_t begin, end;
  };
  std::vector<PolyEdge*> loopEdges;
  std::vector<LoopSpan> loopSpans;
  // ExtractPolygons notes here, when asked, the key of each outline's start
  // node as the outline goes into its out list.
  std::vector<uint64_t>* outlineStarts = nullptr;
  // PreProcess's survey adds each member's box here when asked, and
  // empties it when it moves, scales or turns the lists.
  std::vector<GmBbox>* surveyBoxes = nullptr;
  // The vertices of the members set aside, as node keys (in order once
  // apartNodesSorted): in the sweeps each would be a node between its
  // neighbours in queue order, which keeps those from merging.
  std::vector<uint64_t>* apartNodes = nullptr;
  bool apartNodesSorted = false;
  // How to link what AddGeom put into each (empty) input list: its edges by
  // node in queue order, and at each node in list order, each with the end
  // at that node in its low bit. It fits while the list holds just those
  // edges (AddEdge and ClearGraph drop it).
  // While unlisted, the edges are in no list: order holds them in input
  // order (null where a piece made none) and ListPlanned lists them.
  struct LinkPlan {
    std::vector<uintptr_t> ends;
    std::vector<PolyEdge*> order;
    PolyEdge* first = nullptr;
    PolyEdge* last = nullptr;
    uint32_t count = 0;
    bool valid = false;
    bool unlisted = false;
  };
  LinkPlan plan[2];
  // RemoveOpposingDupsCounting's lists: nodes without edges, nodes left
  // without edges behind the walk, nodes close to the next.
  struct {
    std::vector<PolyNode*> empty, behind, close;
  } sparse;

  static MeterFunc m_pMtrFunc;
  static int32_t s_starts;
  static Status s_lastStatus;
};

// The classification sweep of the boolean engine: at each node y it counts,
// left to right, how many operand boundaries enclose the gap left of each
// edge and accepts the edges across which the count changes as the operation
// asks. Horizontal edges never enter the sweep line; the nodes on each
// scanline are balanced afterwards by accepting (or making) horizontals.
// The same sweep, stopped at regular y values as well, gives fill segments.
//
// The classification keeps its work per scanline to what the scanline's
// nodes change. The line is cut into blocks of consecutive edges that know
// their winding sum and how many of their edges are accepted and run upward,
// so the count left of a place and the nearest upward accepted edge left of
// it are found without walking the line. Edges passing the scanline are
// visited only where the edges starting and ending there change their
// count. Their y-intercepts are brought to the current y only where they are
// compared, and each adjacent pair of the line carries a certificate of the
// scanline up to which rounding cannot put it out of order; a scanline where
// a pair may be out of order, or where anything else needs the whole line
// (an edge to split, a curved edge without an intercept), runs the
// whole-line steps instead, so the outcome is always that of those steps.
// A partner, which the whole-line walk sets at every scanline an edge
// passes, is set once from the line as the edge's last scanline left it.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_util.h"

using namespace pe;

namespace {
constexpr int32_t kNoCoord = 715000000;
constexpr int kBlockMax = 16;  // a block splits in two above this many edges
constexpr int kBlockMin = 3;   // and joins a neighbour below this many
constexpr int kBlockFill = 8;  // edges per block when the blocks are rebuilt
constexpr double kUnit = 0x1p-53;  // unit roundoff of a double

// The winding-count transitions each operation accepts. Across an edge the
// count changes by one, so the sum of the two counts names the transition:
// 1 for 0-1 and 3 for 1-2.
inline bool Accepts(int op, int before, int after) {
  const int sum = before + after;
  switch (op) {
    case PolyGraf_Union:
    case PolyGraf_Subtract: return sum == 1;
    case PolyGraf_Overlap: return sum == 3;
    case PolyGraf_Xor: return sum == 1 || sum == 3;
    default: return false;
  }
}
}  // namespace

// ---- the sweep line as a list -------------------------------------------------------------

void PolyScanline::Dump(std::ostream& os, int indent) const {
  PolyPqueObj::Indent(os, indent);
  os << "PolyScanline: YPos=" << ypos << " NextNode=" << (cursor ? cursor->GetId() : 0) << "\n";
  PolyEdgeList::Dump(os, indent + 1);
}

PolyScanline::~PolyScanline() {
  PolyScanline::Clear();
  for (PolyScanBlock* b : spareBlocks) delete b;
}

void PolyScanline::Clear() {
  orderValid = false;
  endingKnown = false;
  loadNext = scout = nullptr;
  loadedAhead = 0;
  ringFetches.clear();
  DropStructure();
  while (PolyEdge* e = PolyEdgeList::Yank()) e->SetOnScanline(false);
}

void PolyScanline::Append(PolyEdge* e) {
  orderValid = false;
  const uint32_t before = Count();
  PolyEdgeList::Append(e);
  if (e) e->SetOnScanline(true);
  if (tracking && Count() != before) Track(e);
}

void PolyScanline::InsertAfter(PolyEdge* e, PolyEdge* after) {
  orderValid = false;
  if (!e) return;
  if (after) EnterAfter(e, after);
  else Append(e);
}

void PolyScanline::InsertBefore(PolyEdge* e, PolyEdge* before) {
  orderValid = false;
  const uint32_t n = Count();
  PolyEdgeList::InsertBefore(e, before);
  if (e) e->SetOnScanline(true);
  if (tracking && Count() != n) Track(e);
}

PolyEdge* PolyScanline::Remove(PolyEdge* e) {
  if (!e) return nullptr;
  Leave(e);
  return e;
}

// Remove for an edge of the line, inline where the sweep drops the edges
// ending at a scanline.
[[gnu::always_inline]] inline void PolyScanline::Leave(PolyEdge* e) {
  orderValid = false;
  PolyEdge* const prev = e->prevInList;
  PolyEdge* const next = e->nextInList;
  const bool tracked = tracking && e->csBlock;
  if (tracked) {
    BlockRemove(e);
    e->csPairSeq = NextSeq();
    if (!e->straight && !e->arc) {
      auto it = std::find(curved.begin(), curved.end(), e);
      if (it != curved.end()) curved.erase(it);
    }
  }
  if (prev) prev->nextInList = next;
  else first = next;
  if (next) next->prevInList = prev;
  else last = prev;
  e->prevInList = e->nextInList = nullptr;
  --count;
  e->onScanline = false;
  if (tracked && prev) Unsettle(prev);
}

// InsertAfter for an edge entering next to an edge of the line, inline.
[[gnu::always_inline]] inline void PolyScanline::EnterAfter(PolyEdge* e, PolyEdge* after) {
  orderValid = false;
  e->onScanline = true;  // as InsertAfter marks it, even when it is not linked
  if (!e->IsValid()) return;
  PolyEdge* const next = after->nextInList;
  e->prevInList = after;
  e->nextInList = next;
  if (next) next->prevInList = e;
  else last = e;
  after->nextInList = e;
  ++count;
  if (tracking) Track(e);
}

// ---- fetching ahead ---------------------------------------------------------------------------

// The edges starting at a node were last read by the intersection sweep, so
// the first visit of each node's ring would miss the cache, one edge after
// the other. Instead the rings of the nodes a little ahead of the cursor are
// fetched a run of nodes at a time, one edge of each ring per step, so that
// each step reads only edges an earlier step fetched.
namespace {
constexpr int kLoadRun = 8;            // nodes whose rings are started together
constexpr int kLoadLead = 3 * kLoadRun;  // a new run starts below this many nodes ahead
constexpr int kScout = 6 * kLoadRun;     // how far ahead of the cursor nodes are fetched
}  // namespace

void PolyScanline::LoadAhead() {
  size_t kept = 0;
  for (RingFetch f : ringFetches) {
    f.edge = f.edge->GetNextOfNode(f.node);
    if (!f.edge) continue;
    f.edge->PrefetchLines();
    if (--f.left > 0) ringFetches[kept++] = f;
  }
  ringFetches.resize(kept);
  for (int k = 0; loadNext && k < kLoadRun; ++k, loadNext = loadNext->GetNext()) {
    ++loadedAhead;
    if (const PolyEdge* e = loadNext->GetFirstEdge()) {
      e->PrefetchLines();
      if (loadNext->EdgeCount() > 1) ringFetches.push_back({loadNext, e, loadNext->EdgeCount() - 1});
    }
  }
}

// Starts fetching a node (both cache lines it may span).
static inline void FetchNode(const PolyNode* n) {
  __builtin_prefetch(n);
  __builtin_prefetch(reinterpret_cast<const char*>(n) + sizeof(PolyNode) - 1);
}

// The scout keeps kScout nodes ahead of the cursor, so the nodes the next
// loads walk over are already on their way.
void PolyScanline::StartScout() {
  scout = cursor;
  for (int i = 0; i < kScout && scout; ++i) scout = scout->GetNext();
  if (scout) FetchNode(scout);
}

inline void PolyScanline::StepCursor() {
  cursor = cursor->GetNext();
  if (scout && (scout = scout->GetNext())) FetchNode(scout);
  if (--loadedAhead < kLoadLead) LoadAhead();
}

// The first node of the queue at the current y (or the node after them),
// found once per scanline: only a split on the scanline adds nodes there.
PolyPqueLeaf* PolyScanline::NodesAtY() {
  if (!atYKnown) {
    atY = graf->FirstNodeAtY(ypos, cursor);
    atYKnown = true;
  }
  return atY;
}

// ---- classification -------------------------------------------------------------------------

void PolyScanline::Initialize(PolyNode* first) {
  incremental = tracking = full = needFull = false;
  partnersDone = true;
  Clear();
  cursor = loadNext = first;
  loadedAhead = 0;
  StartScout();
  while (loadNext && loadedAhead < kLoadLead) LoadAhead();
  ypos = first ? first->GetY() : 0;
  atYKnown = false;
  processed = false;
  stepYs.clear();
  acceptedCount = 0;
  acceptedEdges = 0;
}

void PolyScanline::SetIncremental(bool on) {
  incremental = on;
  full = needFull = false;
  partnersDone = true;
  if (!on) DropStructure();
  else if (!Rebuild()) full = true;
}

[[gnu::always_inline]] inline void PolyScanline::InsertFirstOfNode(PolyEdge* e, PolyEdge* hint) {
  const double x = e->GetYIntercept();
  PolyEdge* at = hint;
  if (XAt(at) > x) {
    while (at->GetPrevInList() && XAt(at->GetPrevInList()) > x) at = at->GetPrevInList();
    InsertBefore(e, at);
    return;
  }
  InsertNextOfNode(e, at);
}

[[gnu::always_inline]] inline void PolyScanline::InsertNextOfNode(PolyEdge* e, PolyEdge* previous) {
  const double x = e->GetYIntercept();
  PolyEdge* at = previous;
  while (at->GetNextInList() && XAt(at->GetNextInList()) < x) at = at->GetNextInList();
  while (PolyEdge* nx = at->GetNextInList()) {
    if (std::fabs(XAt(nx) - x) >= kEps) break;
    if (nx->CrossesYPos(ypos) && StartingPrecedesPassingEdge(e, nx)) break;
    at = nx;
  }
  EnterAfter(e, at);
}

bool PolyScanline::StartingPrecedesPassingEdge(PolyEdge* start, PolyEdge* passing) const {
  PolyNode* n = start->GetNode(start->IsParentAtYPos(ypos) ? PolyEdge::ParentEnd : PolyEdge::ChildEnd);
  PolyEdge* copy = passing->Copy();
  if (!copy || !copy->GetSeg()) {
    delete copy;
    return false;
  }
  PESeg* s = copy->GetSeg();
  PESeg* tail = s->ParSplit(s->PointInvert(n->GetLoc()), false);
  // The piece above the node: the tail when the passing edge runs upward.
  PESeg* above = nullptr;
  if (tail) {
    bool upward = s->GetEndLoc(PESeg::Start).y < tail->GetEndLoc(PESeg::End).y;
    above = upward ? tail : s;
  } else {
    above = s;
  }
  PESeg* piece = static_cast<PESeg*>(above->Copy());
  delete tail;
  delete copy;
  if (!piece) return false;
  GmPoint a = piece->GetEndLoc(PESeg::Start), b = piece->GetEndLoc(PESeg::End);
  // Orient the piece so it leaves the node.
  if (b.SqrDistance(n->GetLoc()) < a.SqrDistance(n->GetLoc())) piece->Reverse();
  piece->SetEndVtx(PESeg::Start, GmVertex(n->GetLoc(), GmVertex::VtxPlain));
  PolyNode* far = passing->GetNode(passing->HighEndIsChild() ? PolyEdge::ChildEnd : PolyEdge::ParentEnd);
  PolyEdge tmp(n, far, piece);
  return n->Precedes(start, &tmp);
}

// The hint for the first edge to enter at a scanline: the first edge of the
// sweep line, or, when the line is known to be in x order, the last edge
// left of x, which is where a walk from the first edge would arrive.
PolyEdge* PolyScanline::FirstHint(double x) const {
  if (!orderValid || order.empty()) return GetFirst();
  auto it = std::lower_bound(order.begin(), order.end(), x,
                             [](const PolyEdge* a, double v) { return a->GetYIntercept() < v; });
  return it == order.begin() ? GetFirst() : *(it - 1);
}

// Enters the edges rising above the scanline from its nodes, node by node
// in queue order. The incremental classification finds where the first of
// a node goes from the blocks (the same place the walk from the hint
// reaches) and notes a starting edge that lands out of order.
[[gnu::always_inline]] inline void PolyScanline::EnterStartingEdges(bool fast) {
  PolyEdge* lastEntered = nullptr;  // last edge entered at an earlier node of this scanline
  while (cursor && cursor->GetY() == ypos) {
    PolyNode* n = cursor;
    StepCursor();
    PolyEdge* previous = nullptr;
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (!e->IsAboveYPos(ypos) || e->IsOnScanline()) continue;
      const double x = n->GetX();
      e->SetYIntercept(x);
      e->csY = ypos;
      e->SetIsAccepted(false);
      e->SetIsUsed(false);
      if (IsEmpty()) Append(e);
      else if (!previous) InsertFirstOfNode(e, fast ? HintFor(n) : lastEntered ? lastEntered : FirstHint(x));
      else InsertNextOfNode(e, previous);
      previous = e;
      // Placed next to an edge within 2^-52 on its wrong side.
      if (fast && ((e->GetPrevInList() && XAt(e->GetPrevInList()) > x) ||
                   (e->GetNextInList() && XAt(e->GetNextInList()) < x)))
        needFull = true;
    }
    if (previous) lastEntered = previous;
  }
}

void PolyScanline::ScanlineToEdgeList(PolyEdgeList& list, PolyEdge* e) {
  Remove(e);
  e->Unlink();
  list.Append(e);
}

void PolyScanline::EdgeListToScanline(PolyEdgeList& list, PolyEdge* before) {
  while (PolyEdge* e = list.Yank()) {
    if (!e->FlattenIfLevel()) graf->NoteFailure();
    e->SetYIntercept(715000000.0);
    e->Linkup();
    if (!e->IsHorizontal() && e->IsOnScanline(ypos)) {
      e->UpdateYIntercept(ypos);
      e->csY = ypos;
      if (before) InsertBefore(e, before);
      else Append(e);
    }
  }
}

// Splits an edge passing through the scanline whose acceptance changes here;
// `upper` is the piece above the scanline, which carries the new acceptance.
bool PolyScanline::SplitForHorizontal(PolyEdge* e, bool oldAcc, bool newAcc, PolyEdge*& upper) {
  GmPoint p(Trn(e->arc ? XAt(e) : e->GetYIntercept()), ypos);
  PolyEdge* follow = e->GetNextInList();
  ringFetches.clear();  // the rings change
  atYKnown = false;     // and a node may join the scanline
  PolyEdgeList work;
  ScanlineToEdgeList(work, e);
  PolyEdge* piece = graf->SplitEdge(e, p, e->GetSeg()->PointInvert(p));
  bool ok = piece != nullptr;
  if (piece) {
    work.Append(piece);
    upper = e->IsAboveYPos(ypos) ? e : piece;
    PolyEdge* lower = upper == e ? piece : e;
    upper->SetIsAccepted(newAcc);
    lower->SetIsAccepted(oldAcc);
  } else {
    // The edge cannot be split: cut it at the scanline. The part below keeps
    // the acceptance it had below; the part beyond the cut leaves the graph.
    graf->NoteFailure();
    upper = e;
    if (PolyNode* n = graf->GetNode(p)) {
      bool lowIsParent = e->HighEndIsChild();
      if (newAcc) {
        e->AdjustEnd(lowIsParent ? PolyEdge::ParentEnd : PolyEdge::ChildEnd, n);
        e->SetIsAccepted(true);
      } else {
        e->AdjustEnd(lowIsParent ? PolyEdge::ChildEnd : PolyEdge::ParentEnd, n);
        e->SetIsAccepted(oldAcc);
      }
    }
  }
  EdgeListToScanline(work, follow);
  return ok;
}

void PolyScanline::ProcessFull(int op) {
  endingKnown = false;  // splits may end more edges here
  classOp = op;
  processed = true;
  int c = 0;
  PolyEdge* lastUp = nullptr;  // last effectively upward accepted edge
  for (PolyEdge* e = GetFirst(); e;) {
    PolyEdge* next = e->GetNextInList();
    if (!e->IsAboveYPos(ypos)) {
      e = next;
      continue;
    }
    const int after = c + (e->RunsUp() ? 1 : -1);
    const bool a = Accepts(op, c, after);
    // Xor: a 1-2 boundary runs the other way in the result, so a change of
    // that along an edge splits it like a change of acceptance.
    const bool xr = a && op == PolyGraf_Xor && ((c == 1 && after == 2) || (c == 2 && after == 1));
    PolyEdge* eff = e;
    if (e->CrossesYPos(ypos) && (a != e->IsAccepted() || (a && xr != e->IsXorEdge()))) {
      PolyEdge* upper = nullptr;
      bool ok = SplitForHorizontal(e, e->IsAccepted(), a, upper);
      if (!ok && !a) {
        e = next;
        continue;
      }
      if (upper) eff = upper;
      eff->SetIsXorEdge(xr);
    } else if (e->LowEndYPos() == ypos) {
      e->SetIsAccepted(a);
      e->SetIsXorEdge(xr);
    }
    if (a) {
      bool up = eff->RunsUp() != eff->IsXorEdge();
      if (up) lastUp = eff;
      else eff->SetPartner(lastUp);
    }
    c = after;
    e = next;
  }
  partnersDone = true;
  ProcessHorizontals();
}

// The nodes on the scanline that the sweep line reaches (those with an edge
// that is not horizontal), left to right: they are exactly the nodes of the
// queue at this y that have such an edge.
static bool ReachedBySweep(const PolyNode* n) {
  for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
    if (!e->IsHorizontal()) return true;
  return false;
}

static PolyNode* NextReached(PolyPqueLeaf* l, int32_t y) {
  for (; l && l->GetKeyY() == y; l = l->NextPqueLeaf())
    if (ReachedBySweep(static_cast<PolyNode*>(l))) return static_cast<PolyNode*>(l);
  return nullptr;
}

static bool HasAcceptedEdge(const PolyNode* n) {
  for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
    if (e->IsAccepted()) return true;
  return false;
}

// Balances the nodes of the scanline, and lists those left with accepted
// edges for the extraction: the nodes the sweep reaches as their rings are
// counted here, and the others, which only a horizontal accepted here can
// give an accepted edge, between the two reached nodes it joins. Then, with
// their rings still in the cache, their accepted edges are counted and made
// ready for the extraction.
[[gnu::always_inline]] inline void PolyScanline::ProcessHorizontals() {
  const size_t listedBefore = acceptedCount;
  PolyNode* n = NextReached(NodesAtY(), ypos);
  while (n) {
    int leaving = 0, arriving = 0;
    // Xor edges count in the direction they will run after their reversal.
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (!e->IsAccepted()) continue;
      if ((e->GetNode(PolyEdge::ParentEnd) == n) != e->IsXorEdge()) ++leaving;
      else ++arriving;
    }
    NoteAccepted(n, leaving + arriving > 0);
    PolyNode* n2 = NextReached(n->NextPqueLeaf(), ypos);
    if (arriving != leaving && n2) {
      if (arriving > leaving) MarkHorizontals(n, n2, arriving - leaving);
      else MarkHorizontals(n2, n, leaving - arriving);
      for (PolyPqueLeaf* l = n->NextPqueLeaf(); l && l != n2; l = l->NextPqueLeaf())
        NoteAccepted(static_cast<PolyNode*>(l), HasAcceptedEdge(static_cast<PolyNode*>(l)));
    }
    n = n2;
  }
  for (size_t i = listedBefore; i < acceptedCount; ++i) {
    const PolyNode* a = acceptedNodes[i];
    for (PolyEdge* e = a->GetFirstEdge(); e; e = e->GetNextOfNode(a)) {
      if (!e->IsAccepted() || e->GetNode(PolyEdge::ParentEnd) != a) continue;
      e->SetIsUsed(false);
      ++acceptedEdges;
    }
  }
}

void PolyScanline::MarkHorizontals(PolyNode* from, PolyNode* target, int k) {
  for (int pass = 0; pass < k; ++pass) {
    PolyNode* n = from;
    int guard = 0;
    while (n != target && ++guard < 100000) {
      PolyEdge* h = n->GetHorizontalTowards(target);
      if (!h) {
        GmPoint a = n->GetLoc(), b = target->GetLoc();
        PESeg* s = new PESeg(a.x, a.y, b.x, b.y);
        PolyEdge* e = s ? new PolyEdge(n, target, s) : nullptr;
        if (!e) {
          delete s;
          graf->NoteFailure();
          break;
        }
        e->SetId(graf->NextEdgeId());
        e->SetInputEdgeId(-e->GetId());
        e->SetHorizontal(true);
        e->SetIsAccepted(true);
        e->SetIsUsed(false);
        e->Linkup();
        break;
      }
      h->SetIsAccepted(true);
      n = h->GetNode(PolyEdge::ChildEnd);
    }
  }
}

[[gnu::always_inline]] inline void PolyScanline::EndingStep() {
  if (endingKnown) {
    for (PolyEdge* e : endingHere)
      if (e->IsOnScanline()) Leave(e);
    endingKnown = false;
    return;
  }
  // An edge on the sweep line that does not rise above the scanline ends at
  // a node on it.
  for (PolyPqueLeaf* l = NodesAtY(); l && l->GetKeyY() == ypos; l = l->NextPqueLeaf()) {
    PolyNode* n = static_cast<PolyNode*>(l);
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
      if (e->IsOnScanline() && !e->IsAboveYPos(ypos)) Remove(e);
  }
}

void PolyScanline::RemoveEndingEdges() { EndingStep(); }

// The next event y: the lowest high end above the scanline of the edges on
// it, or the next node to be reached. Every high end is a node above the
// scanline and the cursor is the first such node, so with a cursor its y is
// the answer.
int32_t PolyScanline::NextEventY() const {
  if (cursor && cursor->GetY() > ypos) return cursor->GetY();
  int32_t y = kNoCoord;
  for (PolyEdge* e = GetFirst(); e; e = e->GetNextInList()) {
    int32_t h = e->HighEndYPos();
    if (h > ypos && h < y) y = h;
  }
  if (cursor && cursor->GetY() < y) y = cursor->GetY();
  return y;
}

// Moves the sweep line to y and restores its x order with a stable
// insertion sort by y-intercept.
void PolyScanline::MoveTo(int32_t y) {
  ypos = y;
  atYKnown = false;
  processed = false;
  // One pass: each edge is brought to y and then sorted among the edges on
  // its left, which are already at y, so it is the same as updating all
  // and then sorting. The order vector follows the list.
  order.clear();
  bool ordered = true;
  for (PolyEdge* e = GetFirst(); e;) {
    PolyEdge* nx = e->GetNextInList();
    if (e->arc && e->csY != y) CatchUpArc(e, y);
    else e->UpdateYIntercept(y);
    e->csY = y;
    const double x = e->GetYIntercept();
    if (std::isnan(x)) ordered = false;
    PolyEdge* at = e;
    size_t pos = order.size();
    while (at->GetPrevInList() && at->GetPrevInList()->GetYIntercept() > x) {
      at = at->GetPrevInList();
      --pos;
    }
    if (at != e) {
      PolyEdgeList::Remove(e);
      PolyEdgeList::InsertBefore(e, at);
    }
    order.insert(order.begin() + std::ptrdiff_t(pos), e);
    e = nx;
  }
  orderValid = ordered;
}


// ---- incremental classification ------------------------------------------------------

// Room for the block is made in the line's list first, and for every block
// made in the spare list, so that keeping a block in either list never
// needs memory: running out leaves no block behind, and releasing the
// blocks (when the line is cleared) cannot run out.
PolyScanBlock* PolyScanline::NewBlock() {
  auto room = [](std::vector<PolyScanBlock*>& v, size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
  };
  room(blocks, blocks.size() + 1);
  PolyScanBlock* b;
  if (!spareBlocks.empty()) {
    b = spareBlocks.back();
    spareBlocks.pop_back();
    *b = PolyScanBlock();
  } else {
    room(spareBlocks, blocks.size() + 1);
    b = new PolyScanBlock();
  }
  return b;
}

void PolyScanline::ReleaseBlocks() {
  spareBlocks.insert(spareBlocks.end(), blocks.begin(), blocks.end());
  blocks.clear();
}

void PolyScanline::Reindex(size_t from) {
  for (size_t i = from; i < blocks.size(); ++i) blocks[i]->index = int(i);
}

// Puts an edge just linked into the line into the block of its left
// neighbour (of its right one at the front of the line).
[[gnu::always_inline]] inline void PolyScanline::BlockInsert(PolyEdge* e) {
  PolyScanBlock* b;
  if (PolyEdge* p = e->GetPrevInList()) {
    b = p->csBlock;
    if (b->last == p) b->last = e;
  } else if (PolyEdge* n = e->GetNextInList()) {
    b = n->csBlock;
    b->first = e;
  } else {
    b = NewBlock();
    b->first = b->last = e;
    b->index = int(blocks.size());
    blocks.push_back(b);
  }
  e->csBlock = b;
  ++b->count;
  b->steps += e->csStep;
  b->ups += e->csUp;
  if (b->count > kBlockMax) SplitBlock(b);
}

void PolyScanline::SplitBlock(PolyScanBlock* b) {
  const int keep = b->count / 2;
  PolyEdge* m = b->first;
  for (int i = 1; i < keep; ++i) m = m->GetNextInList();
  PolyScanBlock* nb = NewBlock();
  nb->first = m->GetNextInList();
  nb->last = b->last;
  nb->count = b->count - keep;
  for (PolyEdge* x = nb->first;; x = x->GetNextInList()) {
    x->csBlock = nb;
    nb->steps += x->csStep;
    nb->ups += x->csUp;
    if (x == nb->last) break;
  }
  b->last = m;
  b->count = keep;
  b->steps -= nb->steps;
  b->ups -= nb->ups;
  blocks.insert(blocks.begin() + b->index + 1, nb);
  Reindex(size_t(b->index) + 1);
}

// Takes an edge out of its block while it is still linked into the line.
[[gnu::always_inline]] inline void PolyScanline::BlockRemove(PolyEdge* e) {
  PolyScanBlock* b = e->csBlock;
  --b->count;
  b->steps -= e->csStep;
  b->ups -= e->csUp;
  if (b->first == e) b->first = b->count ? e->GetNextInList() : nullptr;
  if (b->last == e) b->last = b->count ? e->GetPrevInList() : nullptr;
  e->csBlock = nullptr;
  e->csStep = 0;
  e->csUp = false;
  if (b->count == 0) {
    const int i = b->index;
    blocks.erase(blocks.begin() + i);
    spareBlocks.push_back(b);
    Reindex(size_t(i));
  } else if (b->count < kBlockMin) {
    MergeBlock(b);
  }
}

// Joins a small block to a neighbour that has room for it.
void PolyScanline::MergeBlock(PolyScanBlock* b) {
  const int i = b->index;
  PolyScanBlock* prev = i > 0 ? blocks[size_t(i) - 1] : nullptr;
  PolyScanBlock* next = size_t(i) + 1 < blocks.size() ? blocks[size_t(i) + 1] : nullptr;
  PolyScanBlock* into = nullptr;
  if (prev && prev->count + b->count <= kBlockMax) into = prev;
  else if (next && next->count + b->count <= kBlockMax) into = next;
  if (!into) return;
  for (PolyEdge* x = b->first;; x = x->GetNextInList()) {
    x->csBlock = into;
    if (x == b->last) break;
  }
  if (into == prev) into->last = b->last;
  else into->first = b->first;
  into->count += b->count;
  into->steps += b->steps;
  into->ups += b->ups;
  blocks.erase(blocks.begin() + i);
  spareBlocks.push_back(b);
  Reindex(size_t(i));
}

inline void PolyScanline::SetContribution(PolyEdge* e, int step, bool up) {
  PolyScanBlock* b = e->csBlock;
  b->steps += step - e->csStep;
  b->ups += int(up) - int(e->csUp);
  e->csStep = int8_t(step);
  e->csUp = up;
}

// Bookkeeping for an edge just linked into the line: it counts with its step
// and, not accepted yet, is no upward accepted edge.
[[gnu::always_inline]] inline void PolyScanline::Track(PolyEdge* e) {
  e->csStep = int8_t(e->RunsUp() ? 1 : -1);
  e->csUp = false;
  BlockInsert(e);
  if (!e->straight && !e->arc) curved.push_back(e);
  if (PolyEdge* p = e->GetPrevInList()) Unsettle(p);
  Unsettle(e);
}

// The last edge of a block that is accepted and runs upward in the result;
// the block has one.
inline PolyEdge* PolyScanline::LastUpOf(const PolyScanBlock* b) {
  PolyEdge* x = b->last;
  while (!x->csUp) x = x->GetPrevInList();
  return x;
}

// The winding count of the gap just left of an edge of the line.
inline int PolyScanline::PrefixSteps(const PolyEdge* e) const {
  const PolyScanBlock* b = e->csBlock;
  int c = 0;
  for (int i = 0; i < b->index; ++i) c += blocks[size_t(i)]->steps;
  for (const PolyEdge* x = b->first; x != e; x = x->GetNextInList()) c += x->csStep;
  return c;
}

// The nearest accepted edge left of an edge that runs upward in the result.
inline PolyEdge* PolyScanline::NearestUp(const PolyEdge* e) const {
  const PolyScanBlock* b = e->csBlock;
  for (PolyEdge* x = e->GetPrevInList(); x && x->csBlock == b; x = x->GetPrevInList())
    if (x->csUp) return x;
  for (int i = b->index - 1; i >= 0; --i)
    if (blocks[size_t(i)]->ups) return LastUpOf(blocks[size_t(i)]);
  return nullptr;
}

// Where a walk from the first edge of the line, in order at the current y,
// stops for a new edge at x: the last edge whose y-intercept is below x, or
// the first edge when there is none.
PolyEdge* PolyScanline::LastBefore(double x) const {
  size_t lo = 0, hi = blocks.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (XAt(blocks[mid]->first) < x) lo = mid + 1;
    else hi = mid;
  }
  if (lo == 0) return GetFirst();
  PolyEdge* at = blocks[lo - 1]->first;
  while (at->GetNextInList() && XAt(at->GetNextInList()) < x) at = at->GetNextInList();
  return at;
}

// The same for the first edge entering at a node: next to an edge ending at
// the node, whose y-intercept is the node's x, when there is one.
[[gnu::always_inline]] inline PolyEdge* PolyScanline::HintFor(const PolyNode* n) const {
  const double x = n->GetX();
  for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
    if (!e->IsOnScanline() || e->IsAboveYPos(ypos)) continue;
    PolyEdge* h = e;
    while (h->GetPrevInList() && XAt(h->GetPrevInList()) == x) h = h->GetPrevInList();
    return h->GetPrevInList() ? h->GetPrevInList() : GetFirst();
  }
  return LastBefore(x);
}

// A bound, with a wide margin, on the rounding error of the y-intercept of a
// straight edge anywhere between its ends: x0 + (y - y0) * (x1 - x0) / (y1 - y0)
// takes three roundings, together below 2^-53 (|x0| + 3.01 |x1 - x0|).
inline double PolyScanline::InterceptError(const PolyEdge* e) {
  return (std::fabs(double(e->px)) + 4.0 * std::fabs(double(e->cx) - e->px) + 1.0) * 0x1p-50;
}


// The y-intercept a straight edge gets at y, as UpdateYIntercept computes it.
static inline double StraightInterceptAt(int32_t px, int32_t py, int32_t cx, int32_t cy, int32_t y) {
  if (py == y) return px;
  if (cy == y) return cx;
  return PolyEdge::StraightXAt(px, py, cx, cy, y);
}

// An arc's y-intercept at scanline y as UpdateYIntercept gives it, without
// keeping it; false where it cannot be computed there (UpdateYIntercept
// then keeps the old value).
bool PolyScanline::ArcInterceptAt(const PolyEdge* e, int32_t y, double& x) {
  if (e->py == y) {
    x = e->horizontal ? std::min(e->px, e->cx) : e->px;
    return true;
  }
  if (e->cy == y) {
    x = e->cx;
    return true;
  }
  return e->seg->GetYIntercept(y, x);
}

void PolyScanline::BringToYPos(PolyEdge* e) const {
  if (e->arc) CatchUpArc(e, ypos);
  else e->UpdateYIntercept(ypos);
  e->csY = ypos;
}

// Brings an arc's y-intercept to scanline y as bringing it to every
// scanline since its last (csY) would have: the value at y, or where it
// cannot be computed there, the value at the last scanline in between
// where it could, or else the value it has.
void PolyScanline::CatchUpArc(PolyEdge* e, int32_t y) const {
  auto at = [e](int32_t v, double& x) { return ArcInterceptAt(e, v, x); };
  double x = e->GetYIntercept();
  if (at(y, x)) {
    e->SetYIntercept(x);
    return;
  }
  const auto from = std::upper_bound(stepYs.begin(), stepYs.end(), e->csY);
  for (auto it = std::lower_bound(from, stepYs.end(), y); it != from;) {
    --it;
    if (at(*it, x)) {
      e->SetYIntercept(x);
      return;
    }
  }
}

// A range, with a margin, that holds every y-intercept the edge can be
// given from now on while it stays on the line; false when none is known
// (curves other than arcs). A straight edge's lies between its ends' x
// within far less than 1/2 (the bound above). An arc's is an end's x, or
// the centre's x moved by at most the radius (a square root of at most
// r^2, rounded), or, where it cannot be computed, the value it had: so the
// range also takes in the present value, which is current at the scanline.
bool PolyScanline::InterceptRange(PolyEdge* e, double& lo, double& hi) const {
  double l = std::min(e->px, e->cx), h = std::max(e->px, e->cx);
  if (e->arc) {
    const PEArc* a = static_cast<const PEArc*>(e->GetSeg());
    const GmPoint s = a->GetEndLoc(PESeg::Start), t = a->GetEndLoc(PESeg::End), c = a->GetCenter();
    const double r = std::fabs(double(a->GetRadius()));
    l = std::min({l, double(s.x), double(t.x), c.x - r});
    h = std::max({h, double(s.x), double(t.x), c.x + r});
    const double margin = 1.0 + (std::fabs(double(c.x)) + r) * 0x1p-40;
    l -= margin;
    h += margin;
    const double x = XAt(e);
    if (!(x >= l && x <= h)) return false;
    lo = l;
    hi = h;
    return true;
  }
  if (!e->straight) return false;
  lo = l - 1.0;
  hi = h + 1.0;
  return true;
}

// True when two edges lie in x ranges apart, a's left of b's, so that
// whatever scanline both are on, a's y-intercept cannot exceed b's. Two
// straight edges need whole units between them: a y-intercept stays within
// far less than 1/2 of the true one (the bound above is below 2^-15 for
// 32-bit coordinates).
inline bool PolyScanline::Apart(PolyEdge* a, PolyEdge* b) const {
  if (a->straight && b->straight) return std::max(a->px, a->cx) < std::min(b->px, b->cx);
  if (!a->arc && !b->arc) return false;
  double alo, ahi, blo, bhi;
  return InterceptRange(a, alo, ahi) && InterceptRange(b, blo, bhi) && ahi < blo;
}

// The last scanline up to which the y-intercept of a cannot exceed that of
// b, its right neighbour, computed as the sweep computes them. At the
// current y and at the lower of their high ends, where one of them leaves
// the line, the computed values themselves are compared; their true gap,
// which changes linearly with y, has lower bounds at those two scanlines
// (an intercept at an edge's own end is exact), and in between it must
// stay at least the sum of the two rounding bounds. The current y when
// nothing is certain (curved edges).
[[gnu::always_inline]] inline int64_t PolyScanline::SafeUntil(PolyEdge* a, PolyEdge* b) const {
  const int64_t y0 = ypos;
  if (!a->straight || !b->straight) return (a->straight || a->arc) && (b->straight || b->arc) ? ArcSafeUntil(a, b) : y0;
  const int32_t yEnd = std::min(a->HighEndYPos(), b->HighEndYPos());
  if (yEnd <= y0) return yEnd;
  const double d0 = XAt(b) - XAt(a);
  const double d1 = StraightInterceptAt(b->px, b->py, b->cx, b->cy, yEnd) -
                    StraightInterceptAt(a->px, a->py, a->cx, a->cy, yEnd);
  // Most pairs lie well apart at both scanlines, or meet at a node at one of
  // them and lie at least 2^-11 a scanline apart at the other: with 32-bit
  // coordinates each rounding bound is below 2^-15, so the tests below would
  // pass with room to spare.
  if (d0 >= 0x1p-12 && d1 >= 0x1p-12) return yEnd;
  if (d0 == 0.0 && a->LowEndYPos() == y0 && b->LowEndYPos() == y0 && d1 >= double(yEnd - y0) * 0x1p-11)
    return yEnd;
  if (d1 == 0.0 && a->HighEndYPos() == yEnd && b->HighEndYPos() == yEnd && d0 >= double(yEnd - y0) * 0x1p-11)
    return yEnd;
  const double ta = InterceptError(a), tb = InterceptError(b);
  const double t = ta + tb;
  const double e0 = (a->LowEndYPos() == y0 ? 0.0 : ta) + (b->LowEndYPos() == y0 ? 0.0 : tb);
  const double g0 = d0 - 2.0 * kUnit * std::fabs(d0) - e0;
  const double e1 = (a->HighEndYPos() == yEnd ? 0.0 : ta) + (b->HighEndYPos() == yEnd ? 0.0 : tb);
  const double g1 = d1 - 2.0 * kUnit * std::fabs(d1) - e1;
  const int64_t span = int64_t(yEnd) - y0;
  if (g0 >= t && g1 >= t) return yEnd;
  if (d1 >= 0.0) {
    if (span == 1) return yEnd;
    // The bound at the first and at the last scanline strictly between.
    const double s = (g1 - g0) / double(span);
    const double slack = (std::fabs(g0) + std::fabs(g1)) * 0x1p-50;
    if (g0 + s - slack >= t && g1 - s - slack >= t) return yEnd;
  }
  if (!(g0 >= t)) return y0;
  const double h = (g0 - t) / (g0 - g1) * double(span) * (1.0 - 0x1p-40);
  if (!(h >= 0.0)) return y0;
  return y0 + int64_t(h);
}

// The same for a pair with an arc. Every piece of the line is monotone in
// y, and an arc piece in x as well (it is split at the points of its
// circle furthest left, right, up and down, but for one within the snap
// distance of an end), so from this scanline to a later one t its
// y-intercepts lie between those at the two, widened by what rounding and
// snapping can add: for an arc the snap bulge, node merges (5 each) and the
// square root's error (below r 2^-25 where r^2 - dy^2 is near 0); for a
// straight piece far less than 1. A value kept where it could not be
// computed is one of these or the present one. The pair is certified up to
// the lower of their high ends when their ranges stay apart up to it, else
// up to a nearer scanline where they do, or not at all.
int64_t PolyScanline::ArcSafeUntil(PolyEdge* a, PolyEdge* b) const {
  const int64_t y0 = ypos;
  const int32_t yEnd = std::min(a->HighEndYPos(), b->HighEndYPos());
  if (yEnd <= y0) return yEnd;
  auto slack = [](const PolyEdge* e) {
    if (!e->arc) return 1.0;
    const PEArc* c = static_cast<const PEArc*>(e->GetSeg());
    const double r = std::fabs(double(c->GetRadius()));
    return 16.0 + r * 0x1p-24 + (std::fabs(double(c->GetCenter().x)) + r) * 0x1p-48;
  };
  auto value = [](const PolyEdge* e, int32_t y, double& x) {
    if (e->arc) return ArcInterceptAt(e, y, x);
    x = StraightInterceptAt(e->px, e->py, e->cx, e->cy, y);
    return true;
  };
  double a0, b0;
  if (!value(a, int32_t(y0), a0) || !value(b, int32_t(y0), b0)) return y0;
  const double aHi = std::max(a0, XAt(a)) + slack(a), bLo = std::min(b0, XAt(b)) - slack(b);
  int64_t t = yEnd;
  for (int i = 0; i < 4 && t > y0; ++i) {
    double at, bt;
    if (!value(a, int32_t(t), at) || !value(b, int32_t(t), bt)) return y0;
    if (std::max(aHi, at + slack(a)) < std::min(bLo, bt - slack(b))) return t;
    t = y0 + (t - y0) / 4;
  }
  return y0;
}

// A new certificate for the pair of an edge and its right neighbour; none is
// kept when it holds until one of them leaves the line.
inline void PolyScanline::Certify(PolyEdge* left) {
  PolyEdge* right = left->GetNextInList();
  if (!right || Apart(left, right)) {
    left->csPairSeq = NextSeq();
    return;
  }
  CertifyClose(left, right);
}

// The same for a pair already known not to lie apart.
[[gnu::always_inline]] inline void PolyScanline::CertifyClose(PolyEdge* left, PolyEdge* right) {
  left->csPairSeq = NextSeq();
  const int64_t y = SafeUntil(left, right);
  if (y >= std::min(left->HighEndYPos(), right->HighEndYPos())) return;
  if (y <= ypos) {
    recheck.push_back({y, left, left->csPairSeq});
    return;
  }
  certs.push_back({y, left, left->csPairSeq});
  std::push_heap(certs.begin(), certs.end(), [](const OrderCert& a, const OrderCert& b) { return a.y > b.y; });
}

// The pair of an edge and its right neighbour changed: its certificate is
// void, and the pair is compared and certified at the next scanline. An odd
// version marks an edge whose pair is to be compared; any other change of
// the edge (a certificate, leaving the line) makes it even again, so the
// edges queued with an even version are passed over.
inline void PolyScanline::Unsettle(PolyEdge* left) {
  if (left->csPairSeq & 1) return;
  left->csPairSeq = NextSeq() | 1;
  unsettled.push_back(left);
}

// An unsettled pair of an edge and its right neighbour compared at this y:
// certified (or let go when they lie apart) unless out of order; false then.
[[gnu::always_inline]] inline bool PolyScanline::SettleIfInOrder(PolyEdge* left) {
  PolyEdge* right = left->GetNextInList();
  if (!right || Apart(left, right)) {
    left->csPairSeq = NextSeq();
    return true;
  }
  if (XAt(left) > XAt(right)) return false;
  CertifyClose(left, right);
  return true;
}

// At the end of a scanline: the pairs that changed at it are certified from
// it, where the y-intercepts they compare are mostly at hand already. A
// pair found out of order stays to be compared at the next scanline.
[[gnu::always_inline]] inline void PolyScanline::CertifyChanged() {
  size_t kept = 0;
  for (PolyEdge* left : unsettled)
    if ((left->csPairSeq & 1) && !SettleIfInOrder(left)) unsettled[kept++] = left;
  unsettled.resize(kept);
}

// At a new scanline: every pair that changed at the last one and was not
// certified there, and every pair whose certificate ran out, is compared at
// this y and certified again; false when one is out of order.
[[gnu::always_inline]] inline bool PolyScanline::CheckOrder() {
  // Those made at the last scanline; the ones made here wait for the next.
  recheckNow.swap(recheck);
  recheck.clear();
  for (PolyEdge* left : unsettled)
    if ((left->csPairSeq & 1) && !SettleIfInOrder(left)) return false;
  unsettled.clear();
  for (const OrderCert& c : recheckNow) {
    if (c.left->csPairSeq != c.seq) continue;
    if (XAt(c.left) > XAt(c.left->GetNextInList())) return false;
    Certify(c.left);
  }
  recheckNow.clear();
  while (!certs.empty() && certs.front().y < ypos) {
    const OrderCert c = certs.front();
    std::pop_heap(certs.begin(), certs.end(), [](const OrderCert& a, const OrderCert& b) { return a.y > b.y; });
    certs.pop_back();
    if (c.left->csPairSeq != c.seq) continue;
    PolyEdge* right = c.left->GetNextInList();
    if (XAt(c.left) > XAt(right)) return false;
    Certify(c.left);
  }
  return true;
}

// Blocks and certificates for the line as the whole-line steps left it;
// false (and no tracking) when the line is not what the incremental steps
// take for granted: every edge rises above the scanline and is accepted
// exactly as its winding count asks.
bool PolyScanline::Rebuild() {
  DropStructure();
  const int op = classOp;
  int c = 0;
  for (PolyEdge* e = GetFirst(); e; e = e->GetNextInList()) {
    if (!e->IsAboveYPos(ypos)) return false;
    const int after = c + (e->RunsUp() ? 1 : -1);
    const bool a = Accepts(op, c, after);
    const bool xr = a && op == PolyGraf_Xor && ((c == 1 && after == 2) || (c == 2 && after == 1));
    if (a != e->IsAccepted() || (a && xr != e->IsXorEdge())) return false;
    c = after;
  }
  PolyScanBlock* b = nullptr;
  for (PolyEdge* e = GetFirst(); e; e = e->GetNextInList()) {
    if (!b || b->count >= kBlockFill) {
      b = NewBlock();
      b->index = int(blocks.size());
      b->first = e;
      blocks.push_back(b);
    }
    b->last = e;
    ++b->count;
    e->csBlock = b;
    e->csStep = int8_t(e->RunsUp() ? 1 : -1);
    e->csUp = e->IsAccepted() && e->RunsUp() != e->IsXorEdge();
    b->steps += e->csStep;
    b->ups += e->csUp;
    if (!e->straight && !e->arc) curved.push_back(e);
  }
  tracking = true;
  for (PolyEdge* e = GetFirst(); e; e = e->GetNextInList()) Certify(e);
  return true;
}

void PolyScanline::DropStructure() {
  for (PolyEdge* e = GetFirst(); e; e = e->GetNextInList()) {
    e->csBlock = nullptr;
    e->csPairSeq = 0;
  }
  ReleaseBlocks();
  certs.clear();
  recheck.clear();
  recheckNow.clear();
  unsettled.clear();
  curved.clear();
  tracking = false;
}

// Sets the partners the last classification walk would have set and the
// incremental one left for later: those of the accepted edges that run
// downward in the result, each to the nearest upward one on its left.
// Edges that entered at the current scanline were not on the line then.
void PolyScanline::CatchUpPartners(bool skipStarting) {
  if (partnersDone) return;
  PolyEdge* lastUp = nullptr;
  for (PolyEdge* e = GetFirst(); e; e = e->GetNextInList()) {
    if (skipStarting && e->LowEndYPos() == ypos) continue;
    if (!e->IsAccepted()) continue;
    if (e->RunsUp() != e->IsXorEdge()) lastUp = e;
    else e->SetPartner(lastUp);
  }
  partnersDone = true;
}

// The scanline at y runs the whole-line steps.
void PolyScanline::GoFull(int32_t y) {
  CatchUpPartners(false);
  DropStructure();
  MoveTo(y);
  full = true;
}

[[gnu::always_inline]] inline void PolyScanline::StartingStep() {
  endingKnown = false;
  while (cursor && cursor->GetY() < ypos) StepCursor();
  if (!incremental || full) {
    EnterStartingEdges(false);
    return;
  }
  // The edges ending here were last classified at the previous scanline:
  // their partners come from the line as that left it. Then they stop
  // counting; they leave the line after the classification.
  endingHere.clear();
  for (PolyPqueLeaf* l = NodesAtY(); l && l->GetKeyY() == ypos; l = l->NextPqueLeaf()) {
    PolyNode* n = static_cast<PolyNode*>(l);
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (!e->IsOnScanline() || e->IsAboveYPos(ypos)) continue;
      endingHere.push_back(e);
      if (!partnersDone && e->IsAccepted() && e->RunsUp() == e->IsXorEdge()) e->SetPartner(NearestUp(e));
    }
  }
  for (PolyEdge* e : endingHere) SetContribution(e, 0, false);
  endingKnown = true;
  needFull = false;
  EnterStartingEdges(true);
}

void PolyScanline::AddStartingEdges() { StartingStep(); }

// One walk of the classification from an edge of the line, left to right,
// with the count and the last upward accepted edge found from the blocks,
// doing what the whole-line walk does at each edge. It goes on while the
// count differs from the one at the previous scanline (the edges starting
// here add their steps to that difference, those ending here take theirs
// back) or the next edge starts or ends here, and answers the edge after
// the last one visited. ok turns false when a passing edge would have to be
// split: then nothing is decided here.
[[gnu::always_inline]] inline PolyEdge* PolyScanline::Walk(PolyEdge* from, int op, bool& ok) {
  int c = PrefixSteps(from);
  // The last upward accepted edge is looked for left of `from` only when a
  // starting edge needs it as its partner before the walk meets one.
  PolyEdge* lastUp = nullptr;
  bool upKnown = false;
  int delta = 0;
  for (PolyEdge* e = from; e;) {
    e->csStamp = scanSeq;
    const int step = e->RunsUp() ? 1 : -1;
    if (!e->IsAboveYPos(ypos)) {
      delta -= step;
    } else {
      const int after = c + step;
      const bool a = Accepts(op, c, after);
      const bool xr = a && op == PolyGraf_Xor && ((c == 1 && after == 2) || (c == 2 && after == 1));
      const bool starting = e->LowEndYPos() == ypos;
      if (starting) {
        e->SetIsAccepted(a);
        e->SetIsXorEdge(xr);
        delta += step;
      } else if (a != e->IsAccepted() || (a && xr != e->IsXorEdge())) {
        ok = false;
        return nullptr;
      }
      if (a) {
        const bool up = e->RunsUp() != e->IsXorEdge();
        if (up) {
          lastUp = e;
          upKnown = true;
        } else if (starting) {
          if (!upKnown) {
            lastUp = NearestUp(from);
            upKnown = true;
          }
          oldPartners.emplace_back(e, e->GetPartner());
          e->SetPartner(lastUp);
        }
        if (starting && up) SetContribution(e, step, true);
      }
      c = after;
    }
    PolyEdge* next = e->GetNextInList();
    if (delta == 0 && (!next || !IsEvent(next))) return next;
    e = next;
  }
  return nullptr;
}

[[gnu::always_inline]] inline void PolyScanline::ProcessStep(int op) {
  if (!incremental || full) {
    ProcessFull(op);
    return;
  }
  classOp = op;
  bool ok = !needFull;
  if (ok) {
    processed = true;
    ++scanSeq;
    oldPartners.clear();
    // Each node's edges on the line share its x: they lie in the run of
    // edges with that y-intercept. Walks start at its first event edge not
    // visited yet.
    for (PolyPqueLeaf* l = NodesAtY(); ok && l && l->GetKeyY() == ypos; l = l->NextPqueLeaf()) {
      PolyNode* n = static_cast<PolyNode*>(l);
      PolyEdge* ev = nullptr;
      for (PolyEdge* e = n->GetFirstEdge(); e && !ev; e = e->GetNextOfNode(n))
        if (e->IsOnScanline()) ev = e;
      if (!ev) continue;
      const double x = n->GetX();
      PolyEdge* e = ev;
      while (e->GetPrevInList() && XAt(e->GetPrevInList()) == x) e = e->GetPrevInList();
      while (ok && e && XAt(e) == x) {
        if (e->csStamp != scanSeq && IsEvent(e)) e = Walk(e, op, ok);
        else e = e->GetNextInList();
      }
    }
    if (!ok)
      for (auto it = oldPartners.rbegin(); it != oldPartners.rend(); ++it) it->first->SetPartner(it->second);
  }
  if (!ok) {
    // The whole-line walk, with every partner as it would have found them.
    CatchUpPartners(true);
    DropStructure();
    full = true;
    ProcessFull(op);
    return;
  }
  partnersDone = false;
  ProcessHorizontals();
}

void PolyScanline::Process(int op) { ProcessStep(op); }

[[gnu::always_inline]] inline void PolyScanline::AdvanceStep() {
  if (!incremental) {
    MoveTo(NextEventY());
    return;
  }
  if (full) {
    full = false;
    if (!Rebuild()) {
      full = true;
      MoveTo(NextEventY());
      return;
    }
  }
  CertifyChanged();
  const int32_t y = NextEventY();
  if (y == kNoCoord) {
    GoFull(y);
    return;
  }
  ypos = y;
  atYKnown = false;
  processed = false;
  stepYs.push_back(y);
  bool ok = true;
  for (PolyEdge* e : curved) {
    e->UpdateYIntercept(y);
    e->csY = y;
    if (std::isnan(e->GetYIntercept())) ok = false;
  }
  if (!ok || !CheckOrder()) GoFull(y);
}

void PolyScanline::Advance() { AdvanceStep(); }

void PolyScanline::Step(int op) {
  StartingStep();
  ProcessStep(op);
  EndingStep();
  AdvanceStep();
}

// ---- fill sweep -------------------------------------------------------------------------------

void PolyScanline::AdvanceForFill(long fillY, bool& atFill, bool& atEvent) {
  const int32_t ev = NextEventY();
  const int32_t y = fillY < ev ? static_cast<int32_t>(fillY) : ev;
  atEvent = y == ev;
  atFill = y == fillY;
  MoveTo(y);
}

void PolyScanline::ProcessForFill(PEList& out) {
  processed = true;
  int c = 0;
  double open = 0.0;
  for (PolyEdge* e = GetFirst(); e; e = e->GetNextInList()) {
    if (!e->IsAboveYPos(ypos)) continue;
    int after = c + (e->RunsUp() ? 1 : -1);
    if (c == 0 && after == 1) open = e->GetYIntercept();
    else if (c == 1 && after == 0) {
      PESeg* s = new PESeg(Trn(open), ypos, Trn(e->GetYIntercept()), ypos);
      if (s) out.Add(s);
      else graf->NoteFailure();
    }
    c = after;
  }
}

// The classification sweep of the boolean engine: at each node y it counts,
// left to right, how many operand boundaries enclose the gap left of each
// edge and accepts the edges across which the count changes as the operation
// asks. Horizontal edges never enter the sweep line; the nodes on each
// scanline are balanced afterwards by accepting (or making) horizontals.
// The same sweep, stopped at regular y values as well, gives fill segments.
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

// The winding-count transitions each operation accepts.
bool Accepts(int op, int before, int after) {
  bool outer = (before == 0 && after == 1) || (before == 1 && after == 0);
  bool overlap = (before == 1 && after == 2) || (before == 2 && after == 1);
  switch (op) {
    case PolyGraf_Union:
    case PolyGraf_Subtract: return outer;
    case PolyGraf_Overlap: return overlap;
    case PolyGraf_Xor: return outer || overlap;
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

void PolyScanline::Clear() {
  orderValid = false;
  while (PolyEdge* e = PolyEdgeList::Yank()) e->SetOnScanline(false);
}

void PolyScanline::Append(PolyEdge* e) {
  orderValid = false;
  PolyEdgeList::Append(e);
  if (e) e->SetOnScanline(true);
}

void PolyScanline::InsertAfter(PolyEdge* e, PolyEdge* after) {
  orderValid = false;
  PolyEdgeList::InsertAfter(e, after);
  if (e) e->SetOnScanline(true);
}

void PolyScanline::InsertBefore(PolyEdge* e, PolyEdge* before) {
  orderValid = false;
  PolyEdgeList::InsertBefore(e, before);
  if (e) e->SetOnScanline(true);
}

PolyEdge* PolyScanline::Remove(PolyEdge* e) {
  orderValid = false;
  PolyEdge* r = PolyEdgeList::Remove(e);
  if (r) r->SetOnScanline(false);
  return r;
}

// ---- classification -------------------------------------------------------------------------

void PolyScanline::Initialize(PolyNode* first) {
  Clear();
  cursor = first;
  ypos = first ? first->GetY() : 0;
  processed = false;
}

void PolyScanline::InsertFirstOfNode(PolyEdge* e, PolyEdge* hint) {
  const double x = e->GetYIntercept();
  PolyEdge* at = hint;
  if (at->GetYIntercept() > x) {
    while (at->GetPrevInList() && at->GetPrevInList()->GetYIntercept() > x) at = at->GetPrevInList();
    InsertBefore(e, at);
    return;
  }
  InsertNextOfNode(e, at);
}

void PolyScanline::InsertNextOfNode(PolyEdge* e, PolyEdge* previous) {
  const double x = e->GetYIntercept();
  PolyEdge* at = previous;
  while (at->GetNextInList() && at->GetNextInList()->GetYIntercept() < x) at = at->GetNextInList();
  while (PolyEdge* nx = at->GetNextInList()) {
    if (std::fabs(nx->GetYIntercept() - x) >= kEps) break;
    if (nx->CrossesYPos(ypos) && StartingPrecedesPassingEdge(e, nx)) break;
    at = nx;
  }
  InsertAfter(e, at);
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

void PolyScanline::AddStartingEdges() {
  PolyEdge* lastEntered = nullptr;  // last edge entered at an earlier node of this scanline
  while (cursor && cursor->GetY() < ypos) cursor = cursor->GetNext();
  while (cursor && cursor->GetY() == ypos) {
    PolyNode* n = cursor;
    cursor = cursor->GetNext();
    PolyEdge* previous = nullptr;
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (!e->IsAboveYPos(ypos) || e->IsOnScanline()) continue;
      e->SetYIntercept(n->GetX());
      e->SetIsAccepted(false);
      e->SetIsUsed(false);
      if (IsEmpty()) Append(e);
      else if (!previous) InsertFirstOfNode(e, lastEntered ? lastEntered : FirstHint(e->GetYIntercept()));
      else InsertNextOfNode(e, previous);
      previous = e;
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
      if (before) InsertBefore(e, before);
      else Append(e);
    }
  }
}

// Splits an edge passing through the scanline whose acceptance changes here;
// `upper` is the piece above the scanline, which carries the new acceptance.
bool PolyScanline::SplitForHorizontal(PolyEdge* e, bool oldAcc, bool newAcc, PolyEdge*& upper) {
  GmPoint p(Trn(e->GetYIntercept()), ypos);
  PolyEdge* follow = e->GetNextInList();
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

void PolyScanline::Process(int op) {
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

void PolyScanline::ProcessHorizontals() {
  PolyNode* n = NextReached(graf->FirstNodeAtY(ypos, cursor), ypos);
  while (n) {
    int leaving = 0, arriving = 0;
    // Xor edges count in the direction they will run after their reversal.
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (!e->IsAccepted()) continue;
      if ((e->GetNode(PolyEdge::ParentEnd) == n) != e->IsXorEdge()) ++leaving;
      else ++arriving;
    }
    PolyNode* n2 = NextReached(n->NextPqueLeaf(), ypos);
    if (arriving != leaving && n2) {
      if (arriving > leaving) MarkHorizontals(n, n2, arriving - leaving);
      else MarkHorizontals(n2, n, leaving - arriving);
    }
    n = n2;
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

void PolyScanline::RemoveEndingEdges() {
  // An edge on the sweep line that does not rise above the scanline ends at
  // a node on it.
  for (PolyPqueLeaf* l = graf->FirstNodeAtY(ypos, cursor); l && l->GetKeyY() == ypos; l = l->NextPqueLeaf()) {
    PolyNode* n = static_cast<PolyNode*>(l);
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
      if (e->IsOnScanline() && !e->IsAboveYPos(ypos)) Remove(e);
  }
}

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
  processed = false;
  // One pass: each edge is brought to y and then sorted among the edges on
  // its left, which are already at y, so it is the same as updating all
  // and then sorting. The order vector follows the list.
  order.clear();
  bool ordered = true;
  for (PolyEdge* e = GetFirst(); e;) {
    PolyEdge* nx = e->GetNextInList();
    e->UpdateYIntercept(y);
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

void PolyScanline::Advance() { MoveTo(NextEventY()); }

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

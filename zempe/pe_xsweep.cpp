// The intersection sweep of the boolean engine: a scanline climbs from node y
// to node y and makes the graph planar. Crossing edges are split at their
// crossings, and an end within 5 units of another edge's end is snapped onto
// it together with every edge of its node. The sweep line holds the active
// edges ordered by their lowest x.
#include <algorithm>
#include <bit>
#include <climits>
#include <ostream>
#include <vector>

#include "pe_polygraf.h"
#include "pe_util.h"

using namespace pe;

namespace {
// No x or y in the graph reaches this; it marks "none" in minimum searches.
constexpr int32_t kPeXsweepNoCoord = 715000000;
// Crossings buffered per active edge at one scanline.
constexpr int kXPtsPerEdge = 9;
// An edge ending at the scanline is still tested when it is at most this tall.
constexpr int32_t kShortEdge = kSnap;
// A search from a hint walks the chain this many steps before it turns to
// the anchors; anchors are every this many leaves of the line when listed,
// and a walk from an anchor longer than kLongWalk lists them afresh.
constexpr int kHintSteps = 8;
constexpr int kAnchorGap = 8;
constexpr int kLongWalk = 4 * kAnchorGap;

// A crossing within the end snap of an end of either edge becomes that end:
// the edge with the end is not split there, so the other one must pass
// through the end's node, or the two boundaries would cross with no node.
// The ends are the node locations the edges keep: no piece is read.
void SnapCrossingsToEnds(SegXs& xs, const PolyEdge* e, const PolyEdge* f) {
  const GmPoint ends[4] = {e->GetEndLoc(PolyEdge::ParentEnd), e->GetEndLoc(PolyEdge::ChildEnd),
                           f->GetEndLoc(PolyEdge::ParentEnd), f->GetEndLoc(PolyEdge::ChildEnd)};
  for (int i = 0; i < xs.Count(); ++i) {
    const GmPoint p = xs.GetXPt(i);
    for (const GmPoint& q : ends)
      if (q != p && q.SameAs(p, kSnap)) {
        xs.SetXPt(i, q);
        break;
      }
  }
}

// Whether e and f, whose node x ranges only touch at x (e's highest, f's
// lowest), may still cross. Two pieces monotone in x meet on that line
// alone, at their ends there. But a curve keeps its shape when its end is
// moved onto a node a few units off it (an end hit merges the nodes), so a
// curve whose end lies within the end snap of the other's end there may run
// past x and cross it further on: nearly tangent circles' pieces leaving
// one merged node at their extremes cross hundreds of units above it.
bool TouchingPiecesMayCross(const PolyEdge* e, const PolyEdge* f, int32_t x) {
  if (e->IsStraight() && f->IsStraight()) return false;
  for (PolyEdge::WhichEnd a : {PolyEdge::ParentEnd, PolyEdge::ChildEnd}) {
    const GmPoint p = e->GetNode(a)->GetLoc();
    if (p.x != x) continue;
    for (PolyEdge::WhichEnd b : {PolyEdge::ParentEnd, PolyEdge::ChildEnd}) {
      const GmPoint q = f->GetNode(b)->GetLoc();
      if (q.x == x && p.SameAs(q, kSnap)) return true;
    }
  }
  return false;
}
}  // namespace

// Expanded in the sweep's pair step, its one caller: most pairs are settled
// by the straight pieces' first test, without a call.
[[gnu::always_inline]] inline int PolyEdge::Intersect(const PolyEdge* o, SegXs& xs, bool& endHit, int& thisEnd, int& otherEnd) const {
  endHit = false;
  // The cached node locations are the pieces' ends.
  const GmPoint mine[2] = {GmPoint(px, py), GmPoint(cx, cy)}, theirs[2] = {GmPoint(o->px, o->py), GmPoint(o->cx, o->cy)};
  int n = straight && o->straight ? xs.StraightShortcut(mine[0], mine[1], theirs[0], theirs[1]) : -1;
  if (n < 0) n = xs.SegXSeg(seg, o->seg);
  if (n == 1) {
    // An end hit: the first pair of ends within the snap distance
    // (PESeg::CommonEndPt). Straight pieces with ends that near cross only
    // there. A curve keeps its shape when its end moves onto another node,
    // so a curve's crossing away from every end (nearly tangent arcs at
    // their extremes cross a long way from their near ends) is still there
    // after a merge: it is split like any other.
    const GmPoint x = xs.GetXPt(0);
    bool nearEnd = straight && o->straight;
    for (const GmPoint& q : {mine[0], mine[1], theirs[0], theirs[1]}) nearEnd = nearEnd || x.SameAs(q, kSnap);
    for (int i = 0; i < 2 && nearEnd; ++i)
      for (int j = 0; j < 2; ++j)
        if (std::abs(int64_t(mine[i].x) - theirs[j].x) <= kSnap && std::abs(int64_t(mine[i].y) - theirs[j].y) <= kSnap) {
          xs.SetXPt(0, mine[i]);
          thisEnd = i;
          otherEnd = j;
          endHit = true;
          return n;
        }
  } else if (n >= 2) {
    GmPoint p0, p1;
    int m[2], t[2];
    if (seg->BothEndsCommon(*o->seg, p0, p1, m, t, 0)) return 0;
  }
  return n;
}

// ---- PolyXEdge ---------------------------------------------------------------------

// The x range comes from the node locations the edge keeps: the far node
// is not read.
PolyXEdge::PolyXEdge(PolyEdge& e)
    : PolyPqueLeaf(GmPoint(e.GetId(), e.LowEndXPos())),
      xhi(e.HighEndXPos()),
      yhi(e.HighEndYPos()),
      setId(e.GetSetId()),
      edge(&e),
      ylo(e.LowEndYPos()) {
  e.SetXEdge(this);
}

PolyXEdge::~PolyXEdge() {
  if (edge && edge->GetXEdge() == this) edge->SetXEdge(nullptr);
  if (ownsEdge) delete edge;
}

PolyXEdge* PolyXEdge::Copy() const {
  PolyEdge* e = edge->Copy();
  if (!e) return nullptr;
  if (!e->GetSeg()) {  // the segment could not be copied
    delete e;
    return nullptr;
  }
  e->SetId(edge->GetId());  // the key is (edge id, lowest x)
  PolyXEdge* x = new PolyXEdge(*e);
  if (!x) {
    delete e;
    return nullptr;
  }
  x->ownsEdge = true;
  x->stamp = stamp;
  x->used = used;
  return x;
}

void PolyXEdge::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "XEDGE XLo=" << GetXLo() << " XHi=" << xhi << " ";
  edge->Dump(os, 0);
}

// ---- PolyXScanline -----------------------------------------------------------------------

PolyXScanline::~PolyXScanline() { Clear(); }

void PolyXScanline::Clear() {
  for (PolyXEdge* x = head; x;) {
    PolyXEdge* n = x->NextXEdge();
    x->GetEdge()->SetOnScanline(false);
    x->nextLeaf = x->prevLeaf = nullptr;
    delete x;
    x = n;
  }
  head = tail = finger = nullptr;
  count = 0;
  anchors.clear();
  std::fill(std::begin(widthCount), std::end(widthCount), 0);
  widthMask = 0;
  curves = false;
  unusedXLo.clear();
  fresh.clear();
  irregular = false;
}

void PolyXScanline::Dump(std::ostream& os, int indent) const {
  PolyPqueObj::Indent(os, indent);
  os << "PolyXScanline: YPos=" << ypos << " NextNode=" << (cursor ? cursor->GetId() : 0)
     << " Total Edges=" << count << "\n";
  PolyPqueObj::Indent(os, indent + 1);
  if (count == 0) {
    os << "--:--\n";
    return;
  }
  os << count << " Entries\n";
  for (const PolyXEdge* x = head; x; x = x->NextXEdge()) x->Dump(os, indent + 2);
}

const char* PolyXScanline::Validate() const {
  int32_t n = 0;
  size_t flagged = 0;
  const PolyXEdge* prev = nullptr;
  for (const PolyXEdge* x = head; x; prev = x, x = x->NextXEdge()) {
    if (x->PrevXEdge() != prev) return "Broken chain";
    if (prev && KeyOf(prev) >= KeyOf(x)) return "Keys out of order";
    if (++n > count) return "More leaves than counted";
    flagged += x->anchorAt >= 0;
  }
  if (prev != tail) return "Bad tail";
  if (n != count) return "Fewer leaves than counted";
  if (flagged != anchors.size()) return "Anchor flags differ from the anchors";
  for (size_t i = 0; i < anchors.size(); ++i) {
    if (anchors[i]->anchorAt != int32_t(i)) return "Anchor's index differs from its place";
    if (!OnLine(anchors[i])) return "Anchor not on the line";
    if (i > 0 && KeyOf(anchors[i - 1]) >= KeyOf(anchors[i])) return "Anchors out of order";
  }
  return nullptr;
}

void PolyXScanline::Initialize(PolyNode* first) {
  cursor = first;
  ypos = first ? first->GetY() : 0;
  stampCounter = 0;
  curves = false;
  if (!xpts.Init(999) && graf) graf->NoteFailure();
}

bool PolyXScanline::IsDone() const {
  return count == 0 && (!cursor || cursor == graf->LastNode());
}

void PolyXScanline::InsertXEdge(PolyXEdge* x) { InsertXEdge(x, nullptr); }

// The search for the leaf's place starts from hint, a leaf of the line
// expected near it (null: from the anchors).
void PolyXScanline::InsertXEdge(PolyXEdge* x, const PolyXEdge* hint) {
  bool found = false;
  PolyXEdge* at = PlaceFor(KeyOf(x), hint, found);
  if (found) return;
  LinkAfter(x, at);
  x->GetEdge()->SetOnScanline(true);
  curves |= !x->GetEdge()->IsStraight();
  x->SetIsUsed(x->GetEdge()->IsUsed());
  CountWidth(x, 1);
}

PolyXEdge* PolyXScanline::PlaceFor(int64_t kk, const PolyXEdge* hint, bool& found) {
  found = false;
  // A key beyond the highest goes last, with no search.
  if (!tail || KeyOf(tail) < kk) return tail;
  PolyXEdge* below = nullptr;  // a leaf known to lie below kk
  if (hint && OnLine(hint)) {
    PolyXEdge* l = const_cast<PolyXEdge*>(hint);
    if (KeyOf(l) < kk) {
      // The tail's key is not below kk, so the walk meets a next leaf.
      for (int s = 0; s < kHintSteps; ++s) {
        PolyXEdge* n = l->NextXEdge();
        const int64_t nk = KeyOf(n);
        if (nk >= kk) {
          found = nk == kk;
          return l;
        }
        l = n;
      }
      below = l;
    } else {
      for (int s = 0; s < kHintSteps; ++s) {
        PolyXEdge* p = l->PrevXEdge();
        if (!p || KeyOf(p) < kk) {
          found = KeyOf(l) == kk;
          return p;
        }
        l = p;
      }
    }
  }
  return PlaceFromAnchors(kk, below, found);
}

// PlaceFor's search from the last anchor below kk, or from below when that
// lies further on: the line's tail is not below kk.
PolyXEdge* PolyXScanline::PlaceFromAnchors(int64_t kk, PolyXEdge* below, bool& found) {
  auto it = std::partition_point(anchors.begin(), anchors.end(), [kk](const PolyXEdge* a) { return KeyOf(a) < kk; });
  PolyXEdge* l = it == anchors.begin() ? nullptr : *(it - 1);
  if (below && (!l || KeyOf(l) < KeyOf(below))) l = below;
  int steps = 0;
  PolyXEdge* n = l ? l->NextXEdge() : head;
  for (; KeyOf(n) < kk; ++steps) {
    l = n;
    n = n->NextXEdge();
  }
  found = KeyOf(n) == kk;
  if (steps > kLongWalk) RebuildAnchors();
  return l;
}

void PolyXScanline::LinkAfter(PolyXEdge* x, PolyXEdge* prev) {
  PolyXEdge* n = prev ? prev->NextXEdge() : head;
  x->prevLeaf = prev;
  x->nextLeaf = n;
  if (prev) prev->nextLeaf = x;
  else head = x;
  if (n) n->prevLeaf = x;
  else tail = x;
  ++count;
}

void PolyXScanline::Unlink(PolyXEdge* x) {
  if (x->anchorAt >= 0) DropAnchor(x);
  if (x == finger) finger = nullptr;
  PolyXEdge* p = x->PrevXEdge();
  PolyXEdge* n = x->NextXEdge();
  if (p) p->nextLeaf = n;
  else head = n;
  if (n) n->prevLeaf = p;
  else tail = p;
  x->nextLeaf = x->prevLeaf = nullptr;
  --count;
}

// A neighbour that is no anchor takes x's place in the list, which stays in
// key order and as dense as it was; with none, x's entry goes.
void PolyXScanline::DropAnchor(PolyXEdge* x) {
  const int32_t i = x->anchorAt;
  x->anchorAt = -1;
  PolyXEdge* n = x->NextXEdge();
  PolyXEdge* p = x->PrevXEdge();
  PolyXEdge* r = n && n->anchorAt < 0 ? n : (p && p->anchorAt < 0 ? p : nullptr);
  if (r) {
    r->anchorAt = i;
    anchors[i] = r;
    return;
  }
  anchors.erase(anchors.begin() + i);
  for (size_t j = i; j < anchors.size(); ++j) anchors[j]->anchorAt = int32_t(j);
}

// Lists every kAnchorGap-th leaf of the line.
void PolyXScanline::RebuildAnchors() {
  for (PolyXEdge* a : anchors) a->anchorAt = -1;
  anchors.clear();
  int i = 0;
  for (PolyXEdge* x = head; x; x = x->NextXEdge())
    if (++i == kAnchorGap) {
      i = 0;
      x->anchorAt = int32_t(anchors.size());
      anchors.push_back(x);
    }
}

// No active edge is wider than this.
int64_t PolyXScanline::WidthBound() const {
  return widthMask ? (int64_t(1) << (std::bit_width(widthMask) - 1)) - 1 : 0;
}

PolyXEdge* PolyXScanline::RemoveXEdge(PolyXEdge* x) {
  x->GetEdge()->SetOnScanline(false);
  if (!OnLine(x)) return x;
  Unlink(x);
  CountWidth(x, -1);
  if (!x->GetEdge()->IsUsed()) ForgetUnused(x->GetXLo());
  return x;
}

void PolyXScanline::DeleteXEdge(PolyXEdge* x) { delete RemoveXEdge(x); }

// Few edges join the sweep line at one scanline, so the sorted list of
// their lowest x is kept by stepping from its end rather than by searching
// and shifting.
[[gnu::always_inline]] inline void PolyXScanline::NoteUnused(const PolyXEdge* leaf) {
  const int32_t x = leaf->GetXLo();
  unusedXLo.push_back(x);
  auto i = unusedXLo.end() - 1;
  for (; i != unusedXLo.begin() && *(i - 1) > x; --i) *i = *(i - 1);
  *i = x;
  // The first of them is where the sweep's skip over idle steps ends.
  if (i == unusedXLo.begin()) finger = const_cast<PolyXEdge*>(leaf);
}

[[gnu::always_inline]] inline void PolyXScanline::ForgetUnused(int32_t x) {
  auto i = unusedXLo.end();
  while (i != unusedXLo.begin() && *(i - 1) > x) --i;
  if (i == unusedXLo.begin() || *(i - 1) != x) return;
  for (; i != unusedXLo.end(); ++i) *(i - 1) = *i;
  unusedXLo.pop_back();
}

PolyXEdge* PolyXScanline::NewXEdge(PolyEdge* e, const PolyXEdge* hint) {
  PolyXEdge* x = new PolyXEdge(*e);
  if (!x) {
    graf->NoteFailure();
    return nullptr;
  }
  InsertXEdge(x, hint);
  if (!OnLine(x)) {  // its key is taken: drop it
    delete x;
    graf->NoteFailure();
    return nullptr;
  }
  if (!e->IsUsed()) {
    NoteUnused(x);
    fresh.push_back(e);
  }
  return x;
}

PolyXEdge* PolyXScanline::Reassign(PolyXEdge* x, PolyEdge* e) {
  PolyEdge* from = x->GetEdge();
  from->SetOnScanline(false);
  from->SetXEdge(nullptr);
  CountWidth(x, -1);
  if (!from->IsUsed()) ForgetUnused(x->GetXLo());
  const GmPoint k(e->GetId(), e->LowEndXPos());
  const int64_t kk = PolyPqueNode::KeyOrder(k);
  PolyXEdge* prev = x->PrevXEdge();
  PolyXEdge* next = x->NextXEdge();
  if ((!prev || KeyOf(prev) < kk) && (!next || kk < KeyOf(next))) {
    x->RekeyInPlace(k);
  } else {
    Unlink(x);
    x->RekeyInPlace(k);
    bool found = false;
    LinkAfter(x, PlaceFor(kk, next ? next : prev, found));  // ids are unique: never found
  }
  x->edge = e;
  x->xhi = e->HighEndXPos();
  x->TakeYRange();
  x->setId = e->GetSetId();
  e->SetXEdge(x);
  e->SetOnScanline(true);
  curves |= !e->IsStraight();
  x->SetIsUsed(e->IsUsed());
  CountWidth(x, 1);
  if (!e->IsUsed()) {
    NoteUnused(x);
    fresh.push_back(e);
  }
  return x;
}

void PolyXScanline::AddStartingEdges() {
  while (cursor && cursor->GetY() < ypos) cursor = cursor->GetNext();
  PolyNode* lastAtY = nullptr;
  // The leaf of an edge at the node, or the last one placed: near where an
  // entering edge's leaf goes, so the search for its place starts there.
  const PolyXEdge* near = nullptr;
  for (PolyNode* n = cursor; n && n->GetY() == ypos; n = n->GetNext()) {
    lastAtY = n;
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (const PolyXEdge* x = e->GetXEdge()) {
        near = x;
        continue;
      }
      bool enters = e->IsAboveYPos(ypos) || (e->IsHorizontal() && e->GetYIntercept() > n->GetX());
      if (!enters) continue;
      e->SetYIntercept(n->GetX());
      e->SetIsAccepted(false);
      e->SetIsUsed(false);
      if (const PolyXEdge* x = NewXEdge(e, near)) near = x;
    }
  }
  if (lastAtY) {
    cursor = lastAtY;
    // The next scanlines walk the rings of the nodes after these, whose
    // edges are most often cold. They are fetched a scanline at a time, each
    // from what the last fetch brought in: the second edge of the next node
    // (its first came with the last scanline), the first edge of the node
    // after it (that node too), and the node after that.
    if (const PolyNode* n1 = lastAtY->GetNext()) {  // in: the walk above read it
      if (const PolyEdge* e = n1->GetFirstEdge())
        if (const PolyEdge* second = e->GetNextOfNode(n1)) second->PrefetchLines();
      if (const PolyNode* n2 = n1->GetNext()) {
        if (const PolyEdge* first = n2->GetFirstEdge()) first->PrefetchLines();
        __builtin_prefetch(n2->GetNext());
      }
    }
  }
}

bool PolyXScanline::OkToAttemptIntersect(const PolyEdge* e, const PolyEdge* f, bool f1, bool f2, bool f3) const {
  if (e->IsUsed() && f->IsUsed()) return false;
  if (!(f1 && f2 && f3)) {
    if (e->GetSetId() != f->GetSetId()) {
      if (!f3) return false;
    } else if (e->GetSetId() == 0) {
      if (!(f1 && f2)) return false;
    } else if (!f2) {
      return false;
    }
  }
  const PolyXEdge* xe = e->GetXEdge();
  const PolyXEdge* xf = f->GetXEdge();
  if (xe && xf && (xe->GetXHi() < xf->GetXLo() || xf->GetXHi() < xe->GetXLo())) return false;
  for (const PolyEdge* g : {e, f}) {
    if (g->HighEndYPos() == ypos && ypos - g->LowEndYPos() > kShortEdge) return false;
  }
  return true;
}

void PolyXScanline::ScanlineToEdgeList(PolyEdgeList& list, PolyXEdge* x) {
  PolyEdge* e = x->GetEdge();
  DeleteXEdge(x);
  e->Unlink();
  list.Append(e);
}

// Like ScanlineToEdgeList, but the edge's leaf stays on the line until
// EdgeListToScanline sees what is left of the edge: when the piece keeping
// the edge (and its id) still spans the scanline with the same lowest x, its
// key is unchanged and the leaf is kept rather than removed and made anew.
void PolyXScanline::TakeForSplit(PolyEdgeList& list, PolyXEdge* x) {
  PolyEdge* e = x->GetEdge();
  e->Unlink();
  list.Append(e);
}

void PolyXScanline::EdgeListToScanline(PolyEdgeList& list) {
  // The split edge's leaf, left on the line by TakeForSplit; once the edge
  // no longer keeps it, it is handed to a piece that joins the sweep line.
  PolyXEdge* spare = nullptr;
  const PolyXEdge* near = nullptr;  // the last leaf placed: where a new one is sought from
  while (PolyEdge* e = list.Yank()) {
    if (!e->FlattenIfLevel()) graf->NoteFailure();
    e->SetYIntercept(715000000.0);
    e->Linkup();
    PolyXEdge* kept = e->GetXEdge();
    if (e->IsOnScanline(ypos)) {
      e->UpdateYIntercept(ypos);
      if (kept) {
        if (e->LowEndXPos() == kept->GetXLo()) {  // same key: the leaf stays
          const int32_t xhi = e->HighEndXPos();
          if (xhi != kept->GetXHi()) {
            CountWidth(kept, -1);
            kept->SetXHi(xhi);
            CountWidth(kept, 1);
          }
          kept->TakeYRange();
        } else {
          kept = Reassign(kept, e);
        }
        kept->SetXStamp(stampCounter);
        near = kept;
      } else if (spare) {
        PolyXEdge* x = Reassign(spare, e);
        x->SetXStamp(stampCounter);
        near = x;
        spare = nullptr;
      } else if (PolyXEdge* x = NewXEdge(e, near)) {
        x->SetXStamp(stampCounter);
        near = x;
      }
    } else if (kept) {
      if (spare) DeleteXEdge(spare);  // one split leaves one leaf; never more
      spare = kept;
      near = kept;
    }
  }
  if (spare) DeleteXEdge(spare);
}

void PolyXScanline::MergeNodes(PolyNode* target, PolyNode* source, PolyXEdge* cur, PolyXEdge* cand, bool& restart,
                               bool& split) {
  if (!target || !source || target == source) return;
  irregular = true;
  std::vector<PolyEdge*> ring;
  for (PolyEdge* e = source->GetFirstEdge(); e; e = e->GetNextOfNode(source)) ring.push_back(e);
  for (PolyEdge* e : ring) {
    if (PolyXEdge* x = e->GetXEdge()) {
      if (x == cur) restart = true;
      if (x == cand) split = true;
      DeleteXEdge(x);
    }
    bool wasLinked = e->IsLinked();
    e->Unlink();
    e->AdjustEnd(e->GetNode(PolyEdge::ParentEnd) == source ? PolyEdge::ParentEnd : PolyEdge::ChildEnd, target);
    if (e->GetNode(PolyEdge::ParentEnd) == e->GetNode(PolyEdge::ChildEnd)) {
      for (auto& f : fresh)
        if (f == e) f = nullptr;
      delete e;
      continue;
    }
    if (wasLinked) e->Linkup();
    if (e->IsOnScanline(ypos)) {
      e->UpdateYIntercept(ypos);
      NewXEdge(e);
    }
  }
}

inline bool PolyXScanline::EndsTallHere(const PolyXEdge* x) const {
  return x->GetYHi() == ypos && ypos - x->GetYLo() > kShortEdge;
}

void PolyXScanline::IntersectEdges(bool f1, bool f2, bool f3) {
  if (!xpts.Init(kXPtsPerEdge * (count + 1))) {
    graf->NoteFailure();
    return;
  }
  PolyEdgeList work;
  for (PolyXEdge* cur = SkipIdleSteps(MinXEdge()); cur;) {
    cur->SetXStamp(++stampCounter);
    PolyEdge* e = cur->GetEdge();
    const int32_t xlo = cur->GetXLo(), xhi = cur->GetXHi(), eid = cur->GetId();
    const bool curVertical = xlo == xhi, curUsed = cur->IsUsed();
    // Which candidates' operands pair with e's under the flags.
    const uint8_t eSet = cur->GetSetId();
    const bool sameSetOk = (f1 && f2 && f3) || (eSet == 0 ? f1 && f2 : f2), otherSetOk = f3;
    xpts.Reset();
    bool restart = false;
    // An edge ending here that is taller than a short edge is tested with
    // none, so its step has no candidate to walk.
    PolyXEdge* cand = EndsTallHere(cur) ? nullptr : cur->NextXEdge();
    while (cand && !restart) {
      // Touching x ranges are tested when one piece is vertical, or when
      // they meet there with a curve (then later candidates may touch as
      // well). Without a curve on the sweep line the walk ends at the first
      // touching candidate that is not vertical.
      bool touching = false;
      if (cand->GetXLo() >= xhi) {
        if (cand->GetXLo() > xhi) break;
        touching = !curVertical && cand->GetXLo() != cand->GetXHi();
        if (touching && !curves) break;
      }
      PolyXEdge* after = cand->NextXEdge();
      cand->SetXStamp(stampCounter);
      // The pair filter (OkToAttemptIntersect) from what the leaves hold, so
      // that the edge is read only for a pair that is tested: two compared
      // edges, operands the flags keep apart, or a tall edge ending here are
      // not tested. The x ranges overlap: cand lies after cur and starts at
      // or before cur's highest x.
      if ((curUsed && cand->IsUsed()) || !(cand->GetSetId() == eSet ? sameSetOk : otherSetOk) ||
          EndsTallHere(cand)) {
        cand = after;
        continue;
      }
      // A touching candidate passed over keeps its stamp, so the walk after
      // a split does not take it again.
      if (touching && !TouchingPiecesMayCross(e, cand->GetEdge(), xhi)) {
        cand = after;
        continue;
      }
      const int32_t afterX = after ? after->GetXLo() : kPeXsweepNoCoord;
      PolyEdge* f = cand->GetEdge();
      const int32_t fid = cand->GetId();
      bool split = false;
      bool moved = false;  // sweep-line entries were deleted: `after` may be gone
      {
        bool endHit = false;
        int eEnd = 0, fEnd = 0;
        int n = e->Intersect(f, xs, endHit, eEnd, fEnd);
        if (n > 0 && endHit) {
          GmPoint p = xs.GetXPt(0);
          PolyNode* fn = f->GetNode(fEnd ? PolyEdge::ChildEnd : PolyEdge::ParentEnd);
          if (p != fn->GetLoc()) {
            MergeNodes(graf->GetNode(p), fn, cur, cand, restart, split);
            moved = true;
          }
        } else if (n > 0) {
          // Both edges are split: f at once, e when its step ends. Their
          // pieces and nodes (unlinking reads the nodes' rings) are fetched
          // together rather than one miss after another.
          f->PrefetchForLinkup();
          e->PrefetchForLinkup();
          SnapCrossingsToEnds(xs, e, f);
          xpts.AddXPts(e, xs, SegXs::First);
          TakeForSplit(work, cand);
          split = true;
          graf->SplitEdge(&work, f, xs, SegXs::Second);
          // Leaves may have been handed to other edges: the step goes on
          // from the leaf that holds e.
          EdgeListToScanline(work);
          cur = e->GetXEdge();
        }
      }
      if (restart) break;
      if (!split && !moved) {
        cand = after;
        continue;
      }
      PolyXEdge* w = cur->NextXEdge();
      while (w && (w->GetXLo() < afterX || (w->GetXLo() == afterX && w->GetXStamp() == stampCounter) ||
                   w->GetId() == fid))
        w = w->NextXEdge();
      cand = w;
    }
    PolyXEdge* next;
    if (restart) {
      next = nullptr;
      for (PolyXEdge* w = MinXEdge(); w; w = w->NextXEdge())
        if (w->GetXLo() > xlo || (w->GetXLo() == xlo && w->GetId() > eid)) {
          next = w;
          break;
        }
    } else {
      next = cur->NextXEdge();
      if (xpts.Count() > 0) {
        TakeForSplit(work, cur);
        graf->SplitEdge(&work, e, &xpts);
        // Leaves may have been handed to other edges: the sweep goes on
        // from the leaf that holds next's edge.
        PolyEdge* nextEdge = next ? next->GetEdge() : nullptr;
        EdgeListToScanline(work);
        next = nextEdge ? nextEdge->GetXEdge() : nullptr;
      }
    }
    cur = SkipIdleSteps(next);
  }
}

// SkipIdleSteps for x a compared edge that does not reach *u, the first
// lowest x of an edge not yet compared from x on: the first edge from x on whose
// IntersectEdges step can test a pair, one not yet compared or a compared
// one with such an edge starting in its x range (a compared edge only meets
// edges not yet compared). The step of any edge passed over tests nothing.
// Null when no such edge is left: past the last lowest x of an edge not yet
// compared, every edge is a compared one with none in reach. No edge is
// wider than the width bound, so a run of edges whose lowest x lies more
// than that below the next lowest x of an edge not yet compared is passed
// over at once.
PolyXEdge* PolyXScanline::SkipUsedSteps(PolyXEdge* x, std::vector<int32_t>::const_iterator u) {
  const int64_t reach = WidthBound();
  int32_t next = *u;  // the lowest x of an edge not yet compared that x may reach
  int64_t from = next - reach;
  while (x) {
    if (!x->IsUsed()) return x;
    const int32_t xlo = x->GetXLo();
    if (xlo > next) {
      while (u != unusedXLo.end() && *u < xlo) ++u;
      if (u == unusedXLo.end()) return nullptr;
      next = *u;
      from = next - reach;
    }
    if (next <= x->GetXHi()) return x;
    if (xlo < from) {
      if (const PolyXEdge* f = FreshAt(next)) return FirstReaching(f, next, from);
      x = LowerBound(PolyPqueNode::KeyOrder(GmPoint(INT32_MIN, int32_t(from))), x);
    } else {
      x = x->NextXEdge();
    }
  }
  return nullptr;
}

// The line's finger when it is still an edge not yet compared with lowest
// x equal to x, else null. NoteUnused sets it to such an edge whenever one
// joins below the lowest x of the others; a leaf leaving the line lets it go.
const PolyXEdge* PolyXScanline::FreshAt(int32_t x) const {
  const PolyXEdge* f = finger;
  return f && !f->IsUsed() && f->GetXLo() == x ? f : nullptr;
}

// The first edge from lowest x `from` on that is not yet compared or reaches
// x = next, found walking back from f, an edge not yet compared whose lowest
// x is next: every edge between those with lowest x from and f is looked at,
// so the answer is that of a walk forward from the first of them.
PolyXEdge* PolyXScanline::FirstReaching(const PolyXEdge* f, int32_t next, int64_t from) {
  const PolyXEdge* first = f;
  for (const PolyXEdge* w = static_cast<const PolyXEdge*>(f->PrevPqueLeaf()); w && w->GetXLo() >= from;
       w = static_cast<const PolyXEdge*>(w->PrevPqueLeaf())) {
    // Which edges qualify follows no pattern: a select, not a branch.
    const bool takes = (int(!w->IsUsed()) | int(w->GetXHi() >= next)) != 0;
    first = takes ? w : first;
  }
  return const_cast<PolyXEdge*>(first);
}

void PolyXScanline::RemoveEndingEdges() {
  if (irregular) {
    for (PolyXEdge* x = MinXEdge(); x;) {
      PolyXEdge* nx = x->NextXEdge();
      PolyEdge* e = x->GetEdge();
      if (e->IsAboveYPos(ypos)) {
        e->SetIsUsed(true);
        x->SetIsUsed(true);
      } else {
        DeleteXEdge(x);
      }
      x = nx;
    }
  } else {
    // An active edge that does not rise above the scanline ends here, at a
    // node on it; every other active edge is now compared (used).
    // Leaving the sweep line changes no ring. A horizontal edge sits in two
    // rings on the scanline: its leaf is gone when the second one meets it.
    for (PolyPqueLeaf* l = graf->FirstNodeAtY(ypos, cursor); l && l->GetKeyY() == ypos; l = l->NextPqueLeaf()) {
      PolyNode* n = static_cast<PolyNode*>(l);
      for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
        if (PolyXEdge* x = e->GetXEdge(); x && !e->IsAboveYPos(ypos)) {
          // DeleteXEdge with the edge at hand; the lowest x of the edges not
          // yet compared are all forgotten below.
          e->SetOnScanline(false);
          e->SetXEdge(nullptr);
          if (OnLine(x)) {
            Unlink(x);
            CountWidth(x, -1);
          }
          delete x;
        }
    }
    for (PolyEdge* e : fresh)
      if (PolyXEdge* x = e ? e->GetXEdge() : nullptr) {
        e->SetIsUsed(true);
        x->SetIsUsed(true);
      }
  }
  unusedXLo.clear();
  fresh.clear();
  irregular = false;
}

void PolyXScanline::Advance() {
  // Every active edge ends at a node above the scanline, so the next node
  // in queue order is the next event.
  PolyNode* n = cursor;
  while (n && n->GetY() <= ypos) {
    cursor = n;
    n = n->GetNext();
  }
  ypos = n ? n->GetY() : kPeXsweepNoCoord;
}

bool PolyXScanline::CanUpdateMeter(int nodeCount) const {
  for (PolyNode* n = cursor ? cursor->GetNext() : nullptr; n && n->GetY() == ypos; n = n->GetNext()) {
    if (n->GetId() > nodeCount) continue;
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
      if (e->IsOnScanline()) return true;
  }
  return false;
}

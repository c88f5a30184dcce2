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
      edge(&e),
      xlo(key.y),
      xhi(e.HighEndXPos()),
      ylo(e.LowEndYPos()),
      yhi(e.HighEndYPos()),
      setId(e.GetSetId()) {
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

void PolyXEdge::RekeyInPlace(const GmPoint& k) {
  const PolyPqueObj* o = this;
  // Each node keeps the high keys of its left and centre subtrees; the climb
  // goes on while the subtree left is its parent's last one.
  for (PolyPqueNode* p = parent; p; o = p, p = p->parent) {
    if (o == p->child[0]) {
      p->leftKey = k;
      if (p->child[1]) break;
    } else if (o == p->child[1]) {
      p->centreKey = k;
      if (p->child[2]) break;
    }
  }
  key = k;
  xlo = k.y;
}

void PolyXEdge::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "XEDGE XLo=" << xlo << " XHi=" << xhi << " ";
  edge->Dump(os, 0);
}

// ---- PolyXScanline -----------------------------------------------------------------------

PolyXScanline::~PolyXScanline() { Clear(); }

void PolyXScanline::Clear() {
  for (PolyXEdge* x = MinXEdge(); x; x = x->NextXEdge()) x->GetEdge()->SetOnScanline(false);
  queue.ClearTree();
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
     << " Total Edges=" << queue.LeafCount() << "\n";
  queue.DumpLeaves(os, indent + 1);
}

void PolyXScanline::Initialize(PolyNode* first) {
  cursor = first;
  ypos = first ? first->GetY() : 0;
  stampCounter = 0;
  curves = false;
  if (!xpts.Init(999) && graf) graf->NoteFailure();
}

bool PolyXScanline::IsDone() const {
  return queue.IsEmpty() && (!cursor || cursor == graf->LastNode());
}

void PolyXScanline::InsertXEdge(PolyXEdge* x) { InsertXEdge(x, nullptr); }

// The search for the leaf's place starts from hint, a leaf of the queue
// expected near it (null: from the root).
void PolyXScanline::InsertXEdge(PolyXEdge* x, const PolyPqueLeaf* hint) {
  PolyPqueNode* at = nullptr;
  if (queue.FindLeafNear(x->GetKey(), hint, at)) return;
  queue.AddLeaf(x, at);
  x->GetEdge()->SetOnScanline(true);
  curves |= !x->GetEdge()->IsStraight();
  x->SetIsUsed(x->GetEdge()->IsUsed());
  if (x->GetPqueParent()) CountWidth(x, 1);
}

// No active edge is wider than this.
int64_t PolyXScanline::WidthBound() const {
  return widthMask ? (int64_t(1) << (std::bit_width(widthMask) - 1)) - 1 : 0;
}

PolyXEdge* PolyXScanline::RemoveXEdge(PolyXEdge* x) {
  x->GetEdge()->SetOnScanline(false);
  if (!queue.RemoveLeaf(static_cast<PolyPqueLeaf*>(x))) return x;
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
  if (i == unusedXLo.begin()) queue.SetFinger(const_cast<PolyXEdge*>(leaf));
}

[[gnu::always_inline]] inline void PolyXScanline::ForgetUnused(int32_t x) {
  auto i = unusedXLo.end();
  while (i != unusedXLo.begin() && *(i - 1) > x) --i;
  if (i == unusedXLo.begin() || *(i - 1) != x) return;
  for (; i != unusedXLo.end(); ++i) *(i - 1) = *i;
  unusedXLo.pop_back();
}

PolyXEdge* PolyXScanline::NewXEdge(PolyEdge* e, const PolyPqueLeaf* hint) {
  PolyXEdge* x = new PolyXEdge(*e);
  if (!x) {
    graf->NoteFailure();
    return nullptr;
  }
  InsertXEdge(x, hint);
  if (!x->GetPqueParent()) {  // not in the queue (no room): drop it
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

// Moves the contents of leaf src into dst, a leaf beside it whose contents
// are gone or moved on.
void PolyXScanline::MoveLeafContents(PolyXEdge* dst, PolyXEdge* src) {
  dst->RekeyInPlace(src->GetKey());
  dst->edge = src->edge;
  dst->xhi = src->xhi;
  dst->ylo = src->ylo;
  dst->yhi = src->yhi;
  dst->setId = src->setId;
  dst->stamp = src->stamp;
  dst->used = src->used;
  dst->ownsEdge = src->ownsEdge;
  dst->edge->SetXEdge(dst);
}

// Answers the leaf left free for key k after the contents of the leaves
// between x and k's place moved one place toward x, or null (nothing moved)
// when k lies too far or a pinned leaf lies between.
PolyXEdge* PolyXScanline::ShiftToward(PolyXEdge* x, const GmPoint& k, const PolyXEdge* pinned) {
  constexpr int kMaxShift = 6;
  const int64_t kk = PolyPqueNode::KeyOrder(k);
  PolyXEdge* free = x;
  int d = 0;
  PolyXEdge* w = x->NextXEdge();
  if (w && PolyPqueNode::KeyOrder(w->GetKey()) < kk) {
    for (PolyXEdge* v = w; v && PolyPqueNode::KeyOrder(v->GetKey()) < kk; v = v->NextXEdge())
      if (v == pinned || ++d > kMaxShift) return nullptr;
    for (; d > 0; --d, w = w->NextXEdge()) {
      MoveLeafContents(free, w);
      free = w;
    }
  } else {
    w = static_cast<PolyXEdge*>(x->PrevPqueLeaf());
    for (PolyXEdge* v = w; v && PolyPqueNode::KeyOrder(v->GetKey()) > kk;
         v = static_cast<PolyXEdge*>(v->PrevPqueLeaf()))
      if (v == pinned || ++d > kMaxShift) return nullptr;
    for (; d > 0; --d, w = static_cast<PolyXEdge*>(w->PrevPqueLeaf())) {
      MoveLeafContents(free, w);
      free = w;
    }
  }
  free->RekeyInPlace(k);
  return free;
}

PolyXEdge* PolyXScanline::Reassign(PolyXEdge* x, PolyEdge* e, bool shift, const PolyXEdge* pinned) {
  PolyEdge* from = x->GetEdge();
  from->SetOnScanline(false);
  from->SetXEdge(nullptr);
  CountWidth(x, -1);
  if (!from->IsUsed()) ForgetUnused(x->GetXLo());
  const GmPoint k(e->GetId(), e->LowEndXPos());
  const PolyPqueLeaf* prev = x->PrevPqueLeaf();
  const PolyPqueLeaf* next = x->NextPqueLeaf();
  PolyXEdge* shifted = nullptr;
  if ((!prev || PolyPqueNode::KeyLess(prev->GetKey(), k)) && (!next || PolyPqueNode::KeyLess(k, next->GetKey()))) {
    x->RekeyInPlace(k);
  } else if (shift && (shifted = ShiftToward(x, k, pinned))) {
    x = shifted;
  } else {
    queue.RemoveLeaf(static_cast<PolyPqueLeaf*>(x));
    x->key = k;
    x->xlo = k.y;
    PolyPqueNode* at = nullptr;
    queue.FindLeafNear(k, next ? next : prev, at);  // ids are unique: never found
    queue.AddLeaf(x, at);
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
  const PolyPqueLeaf* near = nullptr;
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
    // The next scanline's node was read to end the walk: its first edge
    // (both lines: the ring links and the leaf) and the node after it are
    // fetched while this scanline's steps run.
    if (const PolyNode* n1 = lastAtY->GetNext()) {
      if (const PolyEdge* f = n1->GetFirstEdge()) {
        __builtin_prefetch(f);
        __builtin_prefetch(reinterpret_cast<const char*>(f) + 64);
      }
      __builtin_prefetch(n1->GetNext());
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

// Like ScanlineToEdgeList, but the edge's leaf stays in the queue until
// EdgeListToScanline sees what is left of the edge: when the piece keeping
// the edge (and its id) still spans the scanline with the same lowest x, its
// key is unchanged and the leaf is kept rather than removed and made anew.
void PolyXScanline::TakeForSplit(PolyEdgeList& list, PolyXEdge* x) {
  PolyEdge* e = x->GetEdge();
  e->Unlink();
  list.Append(e);
}

void PolyXScanline::EdgeListToScanline(PolyEdgeList& list) { EdgeListToScanline(list, false, nullptr); }

void PolyXScanline::EdgeListToScanline(PolyEdgeList& list, bool shift, const PolyXEdge* pinned) {
  // The split edge's leaf, left in the queue by TakeForSplit; once the edge
  // no longer keeps it, it is handed to a piece that joins the sweep line.
  PolyXEdge* spare = nullptr;
  const PolyPqueLeaf* near = nullptr;  // the last leaf placed: where a new one is sought from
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
          kept = Reassign(kept, e, shift, pinned);
        }
        kept->SetXStamp(stampCounter);
        near = kept;
      } else if (spare) {
        PolyXEdge* x = Reassign(spare, e, shift, pinned);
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
  if (!xpts.Init(kXPtsPerEdge * (queue.LeafCount() + 1))) {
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
          // Leaves may have passed their contents on: the step goes on from
          // the leaf that now holds e.
          EdgeListToScanline(work, true, nullptr);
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
        // Leaves may have passed their contents on: the sweep goes on from
        // the leaf that now holds next's edge.
        PolyEdge* nextEdge = next ? next->GetEdge() : nullptr;
        EdgeListToScanline(work, true, nullptr);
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
PolyXEdge* PolyXScanline::SkipUsedSteps(PolyXEdge* x, std::vector<int32_t>::const_iterator u) const {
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
      x = static_cast<PolyXEdge*>(queue.LowerBound(GmPoint(INT32_MIN, int32_t(from))));
    } else {
      x = x->NextXEdge();
    }
  }
  return nullptr;
}

// The queue's finger when it is still an edge not yet compared with lowest
// x equal to x, else null. NoteUnused sets it to such an edge whenever one
// joins below the lowest x of the others; a leaf leaving the queue lets it go.
const PolyXEdge* PolyXScanline::FreshAt(int32_t x) const {
  const PolyXEdge* f = static_cast<const PolyXEdge*>(queue.Finger());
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
          if (queue.RemoveLeaf(static_cast<PolyPqueLeaf*>(x))) CountWidth(x, -1);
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

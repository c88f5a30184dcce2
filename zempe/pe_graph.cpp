// The planar graph of the boolean engine: directed edges over y-monotone
// pieces, nodes with their angularly ordered edge rings, edge lists, output
// loops and the sorted crossing buffer of one edge.
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "pe_graf.h"
#include "pe_util.h"

using namespace pe;

// ---- PolyEdge ----------------------------------------------------------------------

PolyEdge::PolyEdge(PolyNode* p, PolyNode* c, PESeg* s) : parent(p), child(c), seg(s) {
  SetSeg(s);
  CacheEnds();
  if (seg) {
    seg->SetPrev(nullptr);
    seg->SetNext(nullptr);
    FlattenIfLevel();
  }
}

PolyEdge::PolyEdge(const PolyEdge& o)
    : parent(o.parent),
      child(o.child),
      seg(o.seg ? static_cast<PESeg*>(o.seg->Copy()) : nullptr),
      setId(o.setId),
      horizontal(o.horizontal),
      accepted(o.accepted),
      xorEdge(o.xorEdge),
      yIntercept(o.yIntercept),
      inputEdgeId(o.inputEdgeId) {
  SetSeg(seg);
  CacheEnds();
  if (seg) {
    seg->SetPrev(nullptr);
    seg->SetNext(nullptr);
  }
}

PolyEdge::PolyEdge(const PolyEdge& whole, PolyNode* from, PESeg* tail)
    : parent(from),
      child(whole.child),
      seg(tail),
      px(from->GetX()),
      py(from->GetY()),
      cx(whole.cx),
      cy(whole.cy),
      setId(whole.setId),
      horizontal(from->GetY() == whole.cy),
      accepted(whole.accepted),
      xorEdge(whole.xorEdge),
      straight(true),
      yIntercept(whole.yIntercept),
      inputEdgeId(whole.inputEdgeId) {
  tail->SetPrev(nullptr);
  tail->SetNext(nullptr);
}

PolyEdge::PolyEdge(PolyNode* p, const GmPoint& pLoc, PolyNode* c, const GmPoint& cLoc, PESeg* s)
    : parent(p), child(c), seg(s), px(pLoc.x), py(pLoc.y), cx(cLoc.x), cy(cLoc.y) {
  SetSeg(s);
  if (seg) {
    seg->SetPrev(nullptr);
    seg->SetNext(nullptr);
    FlattenIfLevel();
  }
}

PolyEdge::~PolyEdge() {
  Unlink();
  DeleteSeg();
}

void PolyEdge::DeleteSeg() {
  if (straight && seg) {
    // Only the plain segment class has the straight rank: its destructor
    // is known, and the segment need not be read for it.
    seg->PESeg::~PESeg();
    PESeg::operator delete(seg);
  } else {
    delete seg;
  }
  seg = nullptr;
}

bool PolyEdge::FlattenLevelSeg() {
  GmPoint a = seg->GetEndLoc(PESeg::Start), b = seg->GetEndLoc(PESeg::End);
  if (a.y != b.y) return true;
  horizontal = true;
  if (seg->GetSegRank() == PESeg::RankSeg) return true;
  PESeg* st = new PESeg(a.x, a.y, b.x, b.y);
  if (!st) return false;
  delete seg;
  SetSeg(st);
  return true;
}

PolyEdge* PolyEdge::Copy() const { return new PolyEdge(*this); }

void PolyEdge::Dump(std::ostream& os, int indent) const {
  PolyPqueObj::Indent(os, indent);
  os << "EDGE " << edgeId << " In=" << inputEdgeId << " Set=" << int(setId) << " Acc=" << accepted
     << " H=" << horizontal << " (" << (parent ? parent->GetX() : 0) << "," << (parent ? parent->GetY() : 0)
     << ")->(" << (child ? child->GetX() : 0) << "," << (child ? child->GetY() : 0) << ")\n";
}

PolyEdge* PolyEdge::NextOfNodeCircular(const PolyNode* n) const {
  PolyEdge* e = GetNextOfNode(n);
  return e ? e : n->GetFirstEdge();
}

void PolyEdge::Linkup() {
  if (!parent || !child || linked) return;
  parent->AddEdge(this);
  child->AddEdge(this);
  linked = true;
}

void PolyEdge::Unlink() {
  if (!linked) return;
  parent->RemoveEdge(this);
  child->RemoveEdge(this);
  nextOfParent = nextOfChild = nullptr;
  outIdSet = outLoopSet = false;
  linked = false;
}

GmBbox PolyEdge::GetBounds() const { return GmBbox(seg->GetEndLoc(PESeg::Start), seg->GetEndLoc(PESeg::End)); }

int32_t PolyEdge::GetIntYIntercept() const { return Rnd(yIntercept); }

bool PolyEdge::IsIdentical(const PolyEdge* o, double tol) const {
  if (!seg || !o->seg) return false;
  if (seg->GetSegRank() == PESeg::RankSeg && o->seg->GetSegRank() == PESeg::RankSeg) {
    return seg->GetEndLoc(PESeg::Start).SameAs(o->seg->GetEndLoc(PESeg::Start), Trn(tol)) &&
           seg->GetEndLoc(PESeg::End).SameAs(o->seg->GetEndLoc(PESeg::End), Trn(tol));
  }
  return seg->IsIdentical(o->seg);
}

double PolyEdge::CurvatureFromNode(const PolyNode* n) const {
  return n == parent ? EndCurvature(PESeg::Start) : -EndCurvature(PESeg::End);
}

GmDPoint PolyEdge::TangentFromNode(const PolyNode* n) const {
  GmDPoint t;
  if (straight) {
    return StraightTangentFrom(n);
  } else if (n == parent) {
    t = seg->EndTangent(PESeg::Start);
  } else {
    GmDPoint e = seg->EndTangent(PESeg::End);
    t = GmDPoint(-e.x, -e.y);
  }
  // A piece is monotone in y, so a tangent pointing right but to the other
  // side of the node's y than the piece lies is a wobble of its snapped or
  // rounded end (an arc whose end moved along its flat bottom), not a real
  // slope: it is drawn flat, or it would wrap past 360 degrees in the ring.
  // The wobble grows with the tangent's length (an arc's is its radius), so
  // no fixed bound tells it apart.
  return Unwobbled(t, n);
}

namespace {
// tan of the odd multiples of a twentieth of a degree below 45: the
// directions of the first octant where the angle in tenths of a degree
// rounds up to the next tenth.
struct TenthBounds {
  double at[450];
  TenthBounds() {
    for (int k = 0; k < 450; ++k) at[k] = std::tan((k + 0.5) / 10.0 / GmRadToDeg);
  }
};
const TenthBounds kTenthBounds;

// The direction angle of (x, y) in tenths of a degree, 0 to 3599 (a full
// turn is 0), as GmDPoint::AngleDegrees times ten rounded half away from
// zero gives it; found from the octant and the tangent of the angle within
// it, without the arc tangent. -1 when (x, y) is zero or not finite, or
// lies so near a rounding boundary that only the angle itself can tell.
int TenthsOfDirection(double x, double y) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  const double lo = ax < ay ? ax : ay, hi = ax < ay ? ay : ax;
  if (!(hi > 0 && hi < 1e300)) return -1;
  const double z = lo / hi;  // tan of the angle within the octant, 0 to 1
  const double* b = kTenthBounds.at;
  // A first guess within a tenth or so (atan z ~ z (pi/4 + (1 - z)(0.2447 +
  // 0.0663 z))), then the boundaries either side of z.
  int n = int(z * (0.7853981633974483 + (1 - z) * (0.2447 + 0.0663 * z)) * (10.0 * GmRadToDeg) + 0.5);
  if (n > 450) n = 450;
  while (n < 450 && z > b[n]) ++n;
  while (n > 0 && z < b[n - 1]) --n;
  // b[n - 1] <= z <= b[n]; a z within a hair of either is left undecided.
  constexpr double kHair = 1e-9;
  if ((n < 450 && z >= b[n] * (1 - kHair)) || (n > 0 && z <= b[n - 1] * (1 + kHair))) return -1;
  const int g = ay > ax ? 900 - n : n;  // tenths within the quadrant
  if (x >= 0) {
    if (y >= 0) return g;
    return g == 0 ? 0 : 3600 - g;
  }
  return y > 0 ? 1800 - g : 1800 + g;
}
}  // namespace

int PolyEdge::AngleTenthsFromNode(const PolyNode* n) const {
  int16_t& kept = angleAt[n == parent ? 0 : 1];
  if (kept == kAngleUnknown) {
    const GmDPoint t = TangentFromNode(n);
    int a = TenthsOfDirection(t.x, t.y);
    if (a < 0) {
      a = Rnd(t.AngleDegrees() * 10.0);
      if (a == 3600) a = 0;
    }
    kept = int16_t(a);
  }
  return kept;
}

void PolyEdge::Reverse() {
  seg->Reverse();
  std::swap(parent, child);
  std::swap(nextOfParent, nextOfChild);
  CacheEnds();
}

bool PolyEdge::IsReverseOf(const PolyEdge* o, double tol) const {
  if (parent != o->child || child != o->parent) return false;
  if (!seg || !o->seg) return false;
  if (straight && o->straight) {
    // Two straight pieces: the reversed copy's start is this piece's end,
    // so the ends are compared crosswise without making the copy.
    const int32_t t = Trn(tol);
    return seg->GetEndLoc(PESeg::End).SameAs(o->seg->GetEndLoc(PESeg::Start), t) &&
           seg->GetEndLoc(PESeg::Start).SameAs(o->seg->GetEndLoc(PESeg::End), t);
  }
  PESeg* r = static_cast<PESeg*>(seg->Copy());
  if (!r) return false;
  r->Reverse();
  PolyEdge tmp(nullptr, nullptr, r);
  bool same = tmp.IsIdentical(o, tol);
  return same;
}

PolyEdge* PolyEdge::Split(PolyNode* node, double par) {
  if (straight) {
    // A straight piece splits exactly at the node: no parameter needed. Its
    // ends are the kept node locations.
    GmPoint loc = node->GetLoc();
    if (GmPoint(px, py) == loc || GmPoint(cx, cy) == loc) return nullptr;
    GmVertex v(loc, GmVertex::VtxPlain);
    PESeg* tail = new PESeg(v, seg->GetEndVtx(PESeg::End));
    if (!tail) return nullptr;
    PolyEdge* piece = new PolyEdge(*this, node, tail);
    if (!piece) {
      delete tail;
      return nullptr;
    }
    seg->SetEndVtx(PESeg::End, v);
    child = node;
    // The parent stays; the child's location is the node's.
    cx = loc.x;
    cy = loc.y;
    ForgetDirections();
    horizontal = py == loc.y;
    return piece;
  }
  PESeg* head = static_cast<PESeg*>(seg->Copy());
  if (!head) return nullptr;
  PESeg* tail = head->ParSplit(par, false);
  GmPoint loc = node->GetLoc();
  if (!tail || head->GetEndLoc(PESeg::Start) == head->GetEndLoc(PESeg::End) ||
      tail->GetEndLoc(PESeg::Start) == tail->GetEndLoc(PESeg::End) || seg->GetEndLoc(PESeg::Start) == loc ||
      seg->GetEndLoc(PESeg::End) == loc) {
    delete head;
    delete tail;
    return nullptr;
  }
  PolyEdge* piece = Copy();
  if (!piece || !piece->seg) {
    delete piece;
    delete head;
    delete tail;
    return nullptr;
  }
  delete piece->seg;
  GmVertex v(loc, GmVertex::VtxPlain);
  head->SetEndVtx(PESeg::End, v);
  tail->SetEndVtx(PESeg::Start, v);
  head->SetPrev(nullptr);
  head->SetNext(nullptr);
  tail->SetPrev(nullptr);
  tail->SetNext(nullptr);
  delete seg;
  SetSeg(head);
  piece->SetSeg(tail);
  piece->parent = node;
  piece->child = child;
  piece->CacheEnds();
  child = node;
  CacheEnds();
  horizontal = seg->GetEndLoc(PESeg::Start).y == seg->GetEndLoc(PESeg::End).y && !seg->HasCurve();
  piece->horizontal = tail->GetEndLoc(PESeg::Start).y == tail->GetEndLoc(PESeg::End).y && !tail->HasCurve();
  return piece;
}

PolyEdge* PolyEdge::DegenSplit(PolyNode* node) {
  GmPoint loc = node->GetLoc();
  GmPoint s = seg->GetEndLoc(PESeg::Start), e = seg->GetEndLoc(PESeg::End);
  if (loc == s || loc == e) return nullptr;
  double d0 = loc.Distance(s), d1 = loc.Distance(e);
  PolyEdge* piece;
  if (d1 > d0) {
    PESeg* st = new PESeg(s.x, s.y, loc.x, loc.y);
    if (!st) return nullptr;
    piece = new PolyEdge(parent, node, st);
    if (!piece) {
      delete st;
      return nullptr;
    }
    AdjustEnd(ParentEnd, node);
  } else {
    PESeg* st = new PESeg(loc.x, loc.y, e.x, e.y);
    if (!st) return nullptr;
    piece = new PolyEdge(node, child, st);
    if (!piece) {
      delete st;
      return nullptr;
    }
    AdjustEnd(ChildEnd, node);
  }
  piece->inputEdgeId = inputEdgeId;
  piece->accepted = accepted;
  piece->setId = setId;
  return piece;
}

void PolyEdge::AdjustEnd(WhichEnd e, PolyNode* node) {
  seg->SetEndVtx(e == ParentEnd ? PESeg::Start : PESeg::End, GmVertex(node->GetLoc(), GmVertex::VtxPlain));
  SetNode(e, node);
  bool flat = seg->GetEndLoc(PESeg::Start).y == seg->GetEndLoc(PESeg::End).y;
  if (!seg->HasCurve() && flat) horizontal = true;
  else if (horizontal && !flat) horizontal = false;
}

void PolyEdge::CurvedYIntercept(int32_t y) {
  double x = yIntercept;
  if (seg->GetYIntercept(y, x)) yIntercept = x;
}

PolyEdge* PolyEdge::NextAccepted(const PolyNode* node) const {
  for (PolyEdge* e = NextOfNodeCircular(node); e && e != this; e = e->NextOfNodeCircular(node)) {
    if (e->accepted && !e->used && e->parent == node) return e;
  }
  return nullptr;
}

PolyEdge* PolyEdge::PrevAccepted(const PolyNode* node) const {
  PolyEdge* found = nullptr;
  for (PolyEdge* e = NextOfNodeCircular(node); e && e != this; e = e->NextOfNodeCircular(node)) {
    if (e->accepted && !e->used && e->parent == node) found = e;
  }
  return found;
}

// ---- PolyNode ---------------------------------------------------------------------------

PolyNode::~PolyNode() { ClearEdges(); }

void PolyNode::ClearEdges() {
  while (edgeCount > 0 && firstEdge) delete firstEdge;
}

// One walk over the queue: an edge sits in the rings of both its nodes, so
// the first visit only marks it (clears its linked flag) and the second
// deletes it, after its ring link has been read. Each ring is dropped as it
// is left.
inline void PolyNode::DropRing() {
  PrefetchAhead();
  for (PolyEdge* e = firstEdge; e;) {
    PolyEdge* nx = e->GetNextOfNode(this);
    if (e->linked) {
      e->linked = false;
    } else {
      // Every edge is a plain PolyEdge: no virtual call.
      e->PolyEdge::~PolyEdge();
      PolyEdge::operator delete(e);
    }
    e = nx;
  }
  firstEdge = nullptr;
  edgeCount = 0;
}

void PolyNode::DeleteAllEdges(PolyPque& nodes) {
  for (PolyPqueLeaf* l = nodes.MinLeaf(); l; l = l->NextPqueLeaf()) static_cast<PolyNode*>(l)->DropRing();
}

void PolyNode::DeleteGraph(PolyPque& nodes) {
  const int levels = nodes.InternalLevels();
  if (ReleaseGraph(nodes, levels)) return;
  // As DeleteAllEdges, and each node goes as soon as its ring is left: an
  // edge met a second time reads only its own fields, never its first node.
  for (PolyPqueLeaf* l = nodes.MinLeaf(); l;) {
    PolyNode* n = static_cast<PolyNode*>(l);
    n->DropRing();
    l = l->NextPqueLeaf();
    // Every node is a plain PolyNode: no virtual call.
    n->PolyNode::~PolyNode();
    PolyNode::operator delete(n);
  }
  nodes.DropInternalNodes(levels);
}

bool PolyNode::ReleaseGraph(PolyPque& nodes, int levels) {
  ZemPEObjMemEntry* pools = ZemPEObj::m_AllocTable;
  auto live = [pools](ZemPEObj::ObjType t) { return int64_t(pools[t].liveCount); };
  // The queue's nodes are live objects of their pool: as many as its live
  // count means there is no other node.
  if (nodes.LeafCount() == 0 || live(ZemPEObj::ObjPolyNode) != nodes.LeafCount()) return false;
  // The nodes' ring counts, read in memory order: a ring count of more than
  // 32,767 reads as less, never more, than the edges there.
  int64_t ends = 0, lowestLevel = -1;
  const bool walked = pools[ZemPEObj::ObjPolyNode].ForEachLive(
      [&ends](const void* o) { ends += static_cast<const PolyNode*>(o)->edgeCount; });
  if (!walked) {
    // Too many nodes were deleted for the memory order: the queue's order,
    // which also gives the queue's elements just above the nodes (a
    // parent's leaves are neighbours in the queue).
    lowestLevel = 0;
    const PolyPqueNode* last = &nodes;  // the root is not taken from the pool
    for (PolyPqueLeaf* l = nodes.MinLeaf(); l; l = l->NextPqueLeaf()) {
      const PolyNode* n = static_cast<const PolyNode*>(l);
      n->PrefetchNodesAhead();
      ends += n->edgeCount;
      lowestLevel += n->parent != last;  // no branch: a parent has two or three nodes
      last = n->parent;
    }
  }
  // Each edge is in two rings and owns one piece, of one of the four piece
  // classes (every edge entering the graph has its piece): live counts of
  // their pools that add up to the edges found mean that no other edge or
  // piece is alive.
  const int64_t edges = ends / 2;
  const int64_t curved = live(ZemPEObj::ObjPEArc) + live(ZemPEObj::ObjPEEllarc) + live(ZemPEObj::ObjPEBezier);
  if ((ends & 1) || live(ZemPEObj::ObjPolyEdge) != edges || live(ZemPEObj::ObjPESeg) + curved != edges) return false;
  if (curved > 0) {
    // The curved pieces are deleted one by one, each from its edge's parent.
    for (PolyPqueLeaf* l = nodes.MinLeaf(); l; l = l->NextPqueLeaf()) {
      PolyNode* n = static_cast<PolyNode*>(l);
      n->PrefetchAhead();
      for (PolyEdge* e = n->firstEdge; e; e = e->GetNextOfNode(n))
        if (e->parent == n && !e->straight) delete e->seg;
    }
  }
  // What is left are plain objects whose destructors would only unlink them
  // from one another: the pools take them back at once, unread.
  pools[ZemPEObj::ObjPolyEdge].ReleaseAll();
  pools[ZemPEObj::ObjPESeg].ReleaseAll();
  pools[ZemPEObj::ObjPolyNode].ReleaseAll();
  nodes.DropInternalNodes(levels, lowestLevel);
  return true;
}

PolyNode* PolyNode::Copy() const { return new PolyNode(key); }

void PolyNode::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << "NODE " << id << " (" << key.x << "," << key.y << ") Edges=" << edgeCount << "\n";
  for (PolyEdge* e = firstEdge; e; e = e->GetNextOfNode(this)) e->Dump(os, indent + 1);
}

int PolyNode::CompareAngles(const GmDPoint& ref, const GmDPoint& a, const GmDPoint& b) {
  GmDPoint ca = a, cb = b;
  if (std::fabs(ref.y) >= kEps) {
    double r = ref.AngleDegrees();
    ca.Rotate(-r);
    cb.Rotate(-r);
  }
  long ia = Rnd(ca.AngleDegrees() * 10.0), ib = Rnd(cb.AngleDegrees() * 10.0);
  if (ia == 3600) ia = 0;
  if (ib == 3600) ib = 0;
  return ia == ib ? 0 : (ia > ib ? 1 : -1);
}


bool PolyNode::PrecedesByTenths(const PolyEdge* e1, const PolyEdge* e2) const {
  // Angles measured from +x, to a tenth of a degree (CompareAngles with the
  // reference (1, 0)), each edge's kept from its last use.
  const int a1 = e1->AngleTenthsFromNode(this), a2 = e2->AngleTenthsFromNode(this);
  if (a1 != a2) return a1 > a2;
  const GmDPoint t1 = e1->TangentFromNode(this), t2 = e2->TangentFromNode(this);
  const GmDPoint ref(1.0, 0.0);
  if (e1->GetSeg()->GetSegRank() == PESeg::RankSeg && e2->GetSeg()->GetSegRank() == PESeg::RankSeg)
    return t2.y * t1.x < t2.x * t1.y;
  // Same direction: the edge that turns further clockwise (larger curvature,
  // clockwise counting positive) has the smaller direction angle just after
  // the node, so it comes later in the falling ring. Pointing right, the
  // clockwise turners wrap to just below 360 degrees and come first.
  double k1 = e1->CurvatureFromNode(this), k2 = e2->CurvatureFromNode(this);
  const bool pointsRight = GmDPoint(0, 0).Collinear(ref, t1) && t1.x > 0;
  if (pointsRight && (k1 > 0) != (k2 > 0)) return k1 > 0;
  if (k1 == k2) {
    // Arcs of one radius leaving the node the same way: one of them had an
    // end snapped onto the node, so they part at once. Where they lie a
    // little way off decides.
    int c = PrecedesNearby(e1, e2);
    if (c) return c > 0;
  }
  return k1 < k2;
}

int PolyNode::PrecedesNearby(const PolyEdge* e1, const PolyEdge* e2) const {
  auto height = [this](const PolyEdge* e) {
    const bool leaves = e->GetNode(PolyEdge::ParentEnd) == this;
    const PolyNode* far = e->GetNode(leaves ? PolyEdge::ChildEnd : PolyEdge::ParentEnd);
    return double(far->GetY()) - GetY();
  };
  const double h1 = height(e1), h2 = height(e2);
  if (h1 == 0 || h2 == 0 || (h1 > 0) != (h2 > 0)) return 0;
  // Half the lesser height: both pieces reach it, and in a planar graph they
  // do not cross on the way.
  const double y = GetY() + (std::fabs(h1) < std::fabs(h2) ? h1 : h2) / 2;
  double x1 = 0, x2 = 0;
  if (!e1->GetSeg()->GetYIntercept(y, x1) || !e2->GetSeg()->GetYIntercept(y, x2) || x1 == x2) return 0;
  // Above the node the falling ring runs left to right, below it right to left.
  return (x1 < x2) == (h1 > 0) ? 1 : -1;
}

void PolyNode::RemoveEdge(PolyEdge* e) {
  PolyEdge* prev = nullptr;
  for (PolyEdge* c = firstEdge; c; prev = c, c = c->GetNextOfNode(this)) {
    if (c != e) continue;
    PolyEdge* nx = c->GetNextOfNode(this);
    // An edge unlinked here is most often relinked at once (a split), and
    // the ring walk of that first compares it with its old successor: the
    // successor's first line (ring links, flags and direction keys) is
    // fetched from here.
    if (nx) __builtin_prefetch(nx);
    if (prev) prev->SetNextOfNode(this, nx);
    else firstEdge = nx;
    --edgeCount;
    return;
  }
}

PolyEdge* PolyNode::GetHorizontalTowards(const PolyNode* n2) const {
  int32_t lo = std::min(GetX(), n2->GetX()), hi = std::max(GetX(), n2->GetX());
  for (PolyEdge* e = firstEdge; e; e = e->GetNextOfNode(this)) {
    if (!e->IsHorizontal() || e->IsAccepted() || e->GetNode(PolyEdge::ParentEnd) != this) continue;
    PolyNode* c = e->GetNode(PolyEdge::ChildEnd);
    if (c == n2 || (c->GetX() > lo && c->GetX() < hi)) return e;
  }
  return nullptr;
}

// ---- PolyEdgeList --------------------------------------------------------------------------

PolyEdgeList::PolyEdgeList(const PolyEdgeList& o) {
  for (PolyEdge* e = o.first; e; e = e->GetNextInList()) Append(e->Copy());
}

PolyEdgeList::~PolyEdgeList() { PolyEdgeList::Clear(); }

void PolyEdgeList::Dump(std::ostream& os, int indent) const {
  PolyPqueObj::Indent(os, indent);
  os << "PolyEdgeList: N=" << count << "\n";
  uint32_t n = 0;
  for (PolyEdge* e = first; e; e = e->GetNextInList()) {
    if (++n > count + 10) {
      os << "*** Edge list is corrupted *** dump terminated ***\n";
      return;
    }
    e->Dump(os, indent + 1);
  }
}

void PolyEdgeList::Clear() {
  while (PolyEdge* e = PolyEdgeList::Yank()) delete e;
}

void PolyEdgeList::Append(PolyEdge* e) {
  if (!e || !e->IsValid()) return;
  e->SetPrevInList(last);
  e->SetNextInList(nullptr);
  if (last) last->SetNextInList(e);
  else first = e;
  last = e;
  ++count;
}

void PolyEdgeList::InsertAfter(PolyEdge* e, PolyEdge* after) {
  if (!e || !e->IsValid()) return;
  if (!after) {
    PolyEdgeList::Append(e);
    return;
  }
  e->SetPrevInList(after);
  e->SetNextInList(after->GetNextInList());
  if (after->GetNextInList()) after->GetNextInList()->SetPrevInList(e);
  else last = e;
  after->SetNextInList(e);
  ++count;
}

void PolyEdgeList::InsertBefore(PolyEdge* e, PolyEdge* before) {
  if (!e || !e->IsValid()) return;
  if (!before) before = first;
  if (!before) {
    PolyEdgeList::Append(e);
    return;
  }
  e->SetNextInList(before);
  e->SetPrevInList(before->GetPrevInList());
  if (before->GetPrevInList()) before->GetPrevInList()->SetNextInList(e);
  else first = e;
  before->SetPrevInList(e);
  ++count;
}

PolyEdge* PolyEdgeList::Remove(PolyEdge* e) {
  if (!e) return nullptr;
  if (e->GetPrevInList()) e->GetPrevInList()->SetNextInList(e->GetNextInList());
  else first = e->GetNextInList();
  if (e->GetNextInList()) e->GetNextInList()->SetPrevInList(e->GetPrevInList());
  else last = e->GetPrevInList();
  e->SetPrevInList(nullptr);
  e->SetNextInList(nullptr);
  --count;
  return e;
}

PolyEdge* PolyEdgeList::Yank() { return first ? PolyEdgeList::Remove(first) : nullptr; }

void PolyEdgeList::RemoveDegenerates() {
  for (PolyEdge* e = first; e;) {
    PolyEdge* nx = e->GetNextInList();
    if (e->GetSegEndLoc(PESeg::Start) == e->GetSegEndLoc(PESeg::End)) delete Remove(e);
    e = nx;
  }
}

void PolyEdgeList::Reverse() {
  PolyEdge* e = first;
  std::swap(first, last);
  while (e) {
    PolyEdge* nx = e->GetNextInList();
    e->SetNextInList(e->GetPrevInList());
    e->SetPrevInList(nx);
    e->Reverse();
    e = nx;
  }
}

void PolyEdgeList::ShiftRight() {
  if (count < 2) return;
  PolyEdge* e = Remove(last);
  InsertBefore(e, first);
}

// ---- PolyLoop / PolyLoopList ----------------------------------------------------------------------

void PolyLoop::Dump(std::ostream& os, int indent) const {
  PolyPqueObj::Indent(os, indent);
  os << "PolyLoop: PolyId=" << polyId << " IsVoid=" << (isVoid ? '1' : '0') << " IsOpen=" << (isOpen ? '1' : '0')
     << "\n";
  PolyEdgeList::Dump(os, indent + 1);
}

PolyLoopList::~PolyLoopList() { PolyLoopList::Clear(); }

void PolyLoopList::Dump(std::ostream& os, int indent) const {
  PolyPqueObj::Indent(os, indent);
  os << "PolyLoopList: N=" << count << "\n";
  for (PolyLoop* l = first; l; l = l->GetNextLoop()) l->Dump(os, indent + 1);
}

void PolyLoopList::Clear() {
  while (PolyLoop* l = Yank()) delete l;
}

void PolyLoopList::Append(PolyLoop* l) {
  if (!l) return;
  l->SetPrevLoop(last);
  l->SetNextLoop(nullptr);
  if (last) last->SetNextLoop(l);
  else first = l;
  last = l;
  ++count;
}

PolyLoop* PolyLoopList::Remove(PolyLoop* l) {
  if (!l) return nullptr;
  if (l->GetPrevLoop()) l->GetPrevLoop()->SetNextLoop(l->GetNextLoop());
  else first = l->GetNextLoop();
  if (l->GetNextLoop()) l->GetNextLoop()->SetPrevLoop(l->GetPrevLoop());
  else last = l->GetPrevLoop();
  l->SetPrevLoop(nullptr);
  l->SetNextLoop(nullptr);
  --count;
  return l;
}

PolyLoop* PolyLoopList::Yank() { return first ? Remove(first) : nullptr; }

// Walks the loop of the edge from the edge on; an edge of an outline names
// the owner, otherwise the search follows partners into neighbouring loops.
// The stamp keeps the walk from visiting a loop twice.
PolyLoop* PolyLoopList::LocateVoidOwner(PolyEdge* edge, int32_t stamp) {
  // The edge's loop is walked from the edge to its end, then from its head
  // round to the edge; the head is looked for only when the walk gets there.
  for (PolyEdge* e = edge; e; e = e->GetNextInList()) {
    if (e->GetOutputStamp() == stamp && e != edge) continue;
    if (PolyLoop* owner = VisitForOwner(e, stamp)) return owner;
  }
  PolyEdge* head = edge;
  while (head->GetPrevInList()) head = head->GetPrevInList();
  for (PolyEdge* e = head; e && e != edge; e = e->GetNextInList()) {
    if (e->GetOutputStamp() == stamp) continue;
    if (PolyLoop* owner = VisitForOwner(e, stamp)) return owner;
  }
  return nullptr;
}

PolyLoop* PolyLoopList::VisitForOwner(PolyEdge* e, int32_t stamp) {
  e->SetOutputStamp(stamp);
  if (PolyLoop* owner = e->GetOutputPolyLoop()) return owner;
  PolyEdge* p = e->GetPartner();
  if (p && p->GetOutputStamp() != stamp) return LocateVoidOwner(p, stamp);
  return nullptr;
}

// ---- PolyEdgeXPts -------------------------------------------------------------------------------------

bool PolyEdgeXPts::Init(int n) {
  if (capacity < n) {
    Clear();
    points = static_cast<GmPoint*>(std::malloc(sizeof(GmPoint) * size_t(n)));
    pars = static_cast<double*>(std::malloc(sizeof(double) * size_t(n)));
    if (!points || !pars) {
      Clear();
      return false;
    }
    capacity = n;
  }
  Reset();
  return true;
}

void PolyEdgeXPts::Clear() {
  std::free(points);
  std::free(pars);
  points = nullptr;
  pars = nullptr;
  capacity = 0;
  count = 0;
}

bool PolyEdgeXPts::AppendXPt(const GmPoint& p, double par) {
  if (count >= capacity) return false;
  points[count] = p;
  pars[count] = par;
  ++count;
  return true;
}

void PolyEdgeXPts::SetPar(int i, double v) {
  if (i < 0 || i >= capacity) return;
  pars[i] = v;
  if (count < i + 1) count = i + 1;
}

void PolyEdgeXPts::AddXPts(const PolyEdge* edge, const SegXs& xs, SegXs::SegId which) {
  bool wasEmpty = count == 0;
  auto add = [&](double lo, double hi, auto parsEqual, auto parPrecedes) {
    for (int i = 0; i < xs.Count(); ++i) {
      GmPoint p;
      double t = 0;
      if (!xs.GetXPt(which, i, p, t)) continue;
      if (wasEmpty) {
        AppendXPt(p, t);
        continue;
      }
      if (parsEqual(t, lo) || parsEqual(t, hi)) continue;
      bool dup = false;
      int at = count;
      for (int j = 0; j < count; ++j) {
        if (parsEqual(t, pars[j])) {
          dup = true;
          break;
        }
        if (at == count && parPrecedes(t, pars[j])) at = j;
      }
      if (dup || count >= capacity) continue;
      for (int j = count; j > at; --j) {
        points[j] = points[j - 1];
        pars[j] = pars[j - 1];
      }
      points[at] = p;
      pars[at] = t;
      ++count;
    }
  };
  if (edge->IsStraight()) {
    // Only the plain segment class is straight: its parameters run from 0
    // to 1 and compare as PESeg's do, so the piece is not read.
    add(0.0, 1.0, [](double a, double b) { return std::fabs(a - b) < kEps; }, [](double a, double b) { return a < b; });
    return;
  }
  const PESeg* s = edge->GetSeg();
  double lo = 0, hi = 1;
  s->ParameterRange(lo, hi);
  add(lo, hi, [s](double a, double b) { return s->ParsEqual(a, b); },
      [s](double a, double b) { return s->ParPrecedes(a, b); });
}

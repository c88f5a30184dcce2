// The boolean engine driver: builds the planar graph from the operands'
// boundaries, runs the intersection and classification sweeps, and follows
// the accepted edges into loops that become polygons (or open lines for line
// merges). Progress goes to one static callback: 0-50 intersections, 50-80
// classification, 80-100 extraction; an answer of 0 cancels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <numeric>
#include <ostream>
#include <vector>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_util.h"

using namespace pe;

namespace {
constexpr int32_t kPePolygrafNoCoord = 715000000;
// A curved monotone piece shorter than this (Manhattan) and flat within
// kFlatPieceTol enters the graph as a straight segment.
constexpr int64_t kShortCurve = 100;
constexpr double kFlatPieceTol = 1.0;
// Opposing duplicate edges within this distance cancel out.
constexpr double kOpposingDupTol = 127.0;
// An arc piece is fitted through its ends only when that moves its centre at
// most this many times the distance by which its ends miss its circle.
constexpr double kFitMove = 4.0;
// Nodes closer than this (Manhattan) are one node.
constexpr int64_t kNodeMerge = 5;
// Pre-processing: coordinates are scaled up until the largest reaches this,
// and data centred further than this from the origin is moved first.
constexpr int32_t kScaleTarget = 1000000;
constexpr int32_t kFarCentre = 71500000;
// The sweeps take differences of coordinates in 32 bits, and they mark an
// unset coordinate with pe::kMaxCoord itself: operands must lie strictly
// inside +-kMaxCoord, else they are refused.
bool WithinEngineRange(const GmBbox& b) {
  auto in = [](int32_t v) { return v > -kMaxCoord && v < kMaxCoord; };
  return in(b.Left()) && in(b.Right()) && in(b.Bottom()) && in(b.Top());
}
// A node's place in the node queue's (y, x) order.
uint64_t NodeKey(const GmPoint& p) {
  return (uint64_t(uint32_t(p.y) ^ 0x80000000u) << 32) | uint64_t(uint32_t(p.x) ^ 0x80000000u);
}
// An operand's ApproxBounds, taken member by member for a list so that a
// member beyond the range is seen (a box beyond it is not Valid, and
// GmBbox::Adjust passes over it); inRange is cleared for such an operand.
GmBbox RangedBounds(const PEGeom* g, bool& inRange) {
  if (g->GetGeomType() != PE_LIST) {
    const GmBbox b = g->ApproxBounds();
    inRange = inRange && WithinEngineRange(b);
    return b;
  }
  const PEGeom* m = static_cast<const PEList*>(g)->GetFirst();
  if (!m) return GmBbox();
  GmBbox b = RangedBounds(m, inRange);
  for (m = m->GetNext(); m; m = m->GetNext()) b.Adjust(RangedBounds(m, inRange));
  return b;
}
// A closed line whose last vertex misses its first by less than this is
// snapped shut instead of closed with a new segment.
constexpr int32_t kCloseGap = 3;

// A line whose vertices are all plain: its boundary elements are the
// straight segments from vertex to vertex.
bool AllPlain(const PELine* l) {
  for (const PEGeom* v = l->GetFirst(); v; v = v->GetNext())
    if (static_cast<const PEVertex*>(v)->GetType() != GmVertex::VtxPlain) return false;
  return true;
}

// A piece of the boundary in AddGeom: a straight segment between two plain
// vertices of a line or polygon (made only once its nodes are known, from
// the vertices' locations kept here, as the vertices lie scattered in that
// order), or a piece already made.
struct AddGeomPiece {
  GmPoint from;
  GmPoint to;
  PESeg* seg;
  int32_t inputId;
  int32_t edgeId;  // the id its edge takes (0: no edge between two nodes)
};
// A piece end awaiting its node: the (y, x) key as one unsigned number, and
// the end's slot (piece index * 2 + end).
struct AddGeomEnd {
  uint64_t key;
  uint32_t slot;
};
// AddGeom's working arrays, kept with their capacity from one operation to
// the next (fresh large arrays cost a page fault per page); given back when
// the engine closes.
struct AddGeomScratch {
  std::vector<AddGeomPiece> all;
  std::vector<AddGeomEnd> ends;
  std::vector<AddGeomEnd> sortedEnds;  // the sort's second buffer
  std::vector<uint8_t> endShared;  // the piece's end is the next piece's start
  std::vector<PolyNode*> nodeOf;   // node of each end slot
  std::vector<PolyEdge*> edgeOf;   // edge of each piece
  std::vector<uint8_t> made;       // the piece's edge has been made (or failed)
  bool busy = false;
};
thread_local AddGeomScratch t_addGeomScratch;

// Sorts the ends by key, keeping equal keys in the order they came: a radix
// sort byte by byte from the lowest, passing over bytes that all keys share.
void SortEnds(std::vector<AddGeomEnd>& v, std::vector<AddGeomEnd>& spare) {
  const size_t n = v.size();
  if (n < 256) {
    std::stable_sort(v.begin(), v.end(), [](const AddGeomEnd& a, const AddGeomEnd& b) { return a.key < b.key; });
    return;
  }
  static_assert(sizeof(uint32_t) * 8 * 256 <= 8192);
  uint32_t count[8][256] = {};
  for (const AddGeomEnd& e : v)
    for (int b = 0; b < 8; ++b) ++count[b][(e.key >> (8 * b)) & 255];
  spare.resize(n);
  AddGeomEnd* src = v.data();
  AddGeomEnd* dst = spare.data();
  for (int b = 0; b < 8; ++b) {
    uint32_t* c = count[b];
    if (c[(src[0].key >> (8 * b)) & 255] == n) continue;
    uint32_t sum = 0;
    for (int i = 0; i < 256; ++i) {
      const uint32_t k = c[i];
      c[i] = sum;
      sum += k;
    }
    for (size_t i = 0; i < n; ++i) dst[c[(src[i].key >> (8 * b)) & 255]++] = src[i];
    std::swap(src, dst);
  }
  if (src != v.data()) std::copy(src, src + n, v.data());
}
}  // namespace

PolyGraf::MeterFunc PolyGraf::m_pMtrFunc = nullptr;
int32_t PolyGraf::s_starts = 0;
PolyGraf::Status PolyGraf::s_lastStatus = PolyGraf::StatusOk;

PolyGraf::PolyGraf(MeterFunc meter, bool beQuiet) : quiet(beQuiet) {
  if (meter) m_pMtrFunc = meter;
  xscan.SetPolyGraf(this);
  cscan.SetPolyGraf(this);
}

PolyGraf::~PolyGraf() { ClearGraph(); }

void PolyGraf::Start() {
  if (s_starts == 0) ZemPEObj::Start();
  ++s_starts;
}

void PolyGraf::Close() {
  if (s_starts <= 0) return;
  if (--s_starts == 0) {
    ZemPEObj::Close();
    if (!t_addGeomScratch.busy) t_addGeomScratch = AddGeomScratch();
  }
}

void PolyGraf::SetMeterCallback(MeterFunc meter) { m_pMtrFunc = meter; }

void PolyGraf::Dump(std::ostream& os, int indent) const {
  PolyPqueObj::Indent(os, indent);
  os << "POLYGRAF: Total Nodes=" << nodes.LeafCount() << " LastEdgeId=" << lastEdgeId
     << " LastInputEdgeId=" << lastInputEdgeId << " Angle=" << angle << " Factor=" << factor << " Offset=("
     << offset.x << ", " << offset.y << ")\n";
  os << "Node List:\n";
  int edges = 0;
  for (PolyNode* n = MinNode(); n; n = n->GetNext()) {
    n->Dump(os, indent + 1);
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
      if (e->GetNode(PolyEdge::ParentEnd) == n) ++edges;
  }
  os << "Edge List; Count=" << edges << ":\n";
  for (PolyNode* n = MinNode(); n; n = n->GetNext())
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
      if (e->GetNode(PolyEdge::ParentEnd) == n) e->Dump(os, indent + 1);
}

// ---- graph building ---------------------------------------------------------------

void PolyGraf::ClearGraph() {
  ListPlanned(0);
  ListPlanned(1);
  input[0].Clear();
  input[1].Clear();
  xscan.Clear();
  cscan.Clear();
  EndExtraction();
  PolyNode::DeleteGraph(nodes);
  lastEdgeId = 10000;
  for (LinkPlan& p : plan) {
    p.valid = false;
    p.ends.clear();
  }
}

PolyNode* PolyGraf::GetNode(const GmPoint& p) { return GetNode(p, nullptr); }

PolyNode* PolyGraf::GetNode(const GmPoint& p, const PolyNode* near) {
  PolyPqueNode* at = nullptr;
  if (PolyPqueLeaf* l = nodes.FindLeafNear(p, near, at)) return static_cast<PolyNode*>(l);
  PolyNode* n = new PolyNode(p);
  if (!n) {
    NoteFailure();
    return nullptr;
  }
  nodes.AddLeaf(n, at);
  if (!n->GetPqueParent()) {
    delete n;
    NoteFailure();
    return nullptr;
  }
  n->SetId(nodes.LeafCount());
  return n;
}

PolyEdge* PolyGraf::AddEdge(PolyNode* from, PolyNode* to, PESeg* seg, WhichSet set) {
  ListPlanned(set);
  plan[set].valid = false;
  if (!from || !to) {
    delete seg;
    return nullptr;
  }
  return AdoptEdge(new PolyEdge(from, to, seg), seg, set);
}

PolyEdge* PolyGraf::AdoptEdge(PolyEdge* e, PESeg* seg, WhichSet set) {
  if (!e) {
    delete seg;
    NoteFailure();
    return nullptr;
  }
  if (!e->IsValid()) {
    delete e;
    return nullptr;
  }
  e->SetSetId(static_cast<uint8_t>(set));
  e->SetId(NextEdgeId());
  e->SetInputEdgeId(lastInputEdgeId);
  input[set].Append(e);
  return e;
}

// An arc's centre and radius are whole units, so its ends lie up to about a
// unit off its circle, and the scaling before a merge magnifies that: at 100
// times an end can lie 50 units off, ten times the distance at which ends
// are snapped, and the sweep then meets the curve away from the node that
// ends it. An arc piece whose ends lie more than a unit off its circle is
// fitted through them: the centre moves along the ends' bisector to the
// point nearest the old centre, and the radius is the mean distance to the
// ends. The caller's geometry is untouched: the pieces are the graph's own.
PESeg* PolyGraf::FitArcToEnds(PEArc* a) {
  const GmPoint s = a->GetEndLoc(PESeg::Start), e = a->GetEndLoc(PESeg::End), c = a->GetCenter();
  const double r = double(a->GetRadius());
  const double off = std::max(std::fabs(s.Distance(c) - r), std::fabs(e.Distance(c) - r));
  if (s == e || off <= 1.0) return a;
  const double mx = (double(s.x) + e.x) / 2, my = (double(s.y) + e.y) / 2;
  const double nx = -(double(e.y) - s.y), ny = double(e.x) - s.x;
  const double t = ((c.x - mx) * nx + (c.y - my) * ny) / (nx * nx + ny * ny);
  const GmPoint fc(Rnd(mx + t * nx), Rnd(my + t * ny));
  const long fr = std::lround((s.Distance(fc) + e.Distance(fc)) / 2);
  // A piece short beside its ends' error (the end of a half circle split
  // where it turns) has no circle through both ends near its own: the
  // fitted centre would move far and the curve with it, so it stays.
  if (fr <= 0 || fc.Distance(c) > kFitMove * off) return a;
  PEArc* f = new PEArc(fc, fr, s, e, a->GetDir());
  if (!f) return a;
  delete a;
  return f;
}


void PolyGraf::AddGeom(const PEGeom* g, PolyGraf_Op o, WhichSet set) { AddGeom(g, o, set, nullptr); }

void PolyGraf::AddGeom(const PEGeom* g, PolyGraf_Op o, WhichSet set, PEList* consumed) {
  if (!g) return;
  AddGeomScratch spare;
  AddGeomScratch& sc = t_addGeomScratch.busy ? spare : t_addGeomScratch;
  struct Release {
    AddGeomScratch& s;
    ~Release() {
      s.busy = false;
      s.all.clear();
      s.ends.clear();
      s.sortedEnds.clear();
      s.endShared.clear();
      s.nodeOf.clear();
      s.edgeOf.clear();
      s.made.clear();
    }
  } release{sc};
  sc.busy = true;
  // Only what AddGeom adds to an empty list gets a plan for its linking.
  ListPlanned(set);
  const bool planned = input[set].IsEmpty();
  plan[set].valid = false;
  auto keyOf = [](const GmPoint& p) {
    return (uint64_t(uint32_t(p.y) ^ 0x80000000u) << 32) | uint64_t(uint32_t(p.x) ^ 0x80000000u);
  };
  std::vector<AddGeomPiece>& all = sc.all;
  std::vector<AddGeomEnd>& ends = sc.ends;
  std::vector<uint8_t>& endShared = sc.endShared;
  const bool reversed = o == PolyGraf_Subtract && set == SecondSet;
  auto addEnds = [&](const GmPoint& p0, const GmPoint& p1) {
    const uint32_t i = uint32_t(all.size());
    if (i > 0 && ends.back().key == keyOf(p0)) {
      // The previous piece ends where this one starts: one entry for both.
      ends.back().slot = 2 * i;
      endShared.back() = 1;
    } else {
      ends.push_back({keyOf(p0), 2 * i});
    }
    ends.push_back({keyOf(p1), 2 * i + 1});
    endShared.push_back(0);
  };
  auto take = [&](PESeg* piece) {
    GmPoint p0 = piece->GetEndLoc(PESeg::Start), p1 = piece->GetEndLoc(PESeg::End);
    if (piece->GetSegRank() != PESeg::RankSeg && p0.ManhattanDistance(p1) < kShortCurve &&
        piece->IsFlat(kFlatPieceTol)) {
      PESeg* st = new PESeg(p0.x, p0.y, p1.x, p1.y);
      if (st) {
        delete piece;
        piece = st;
      }
    }
    if (piece->GetGeomType() == PE_ARC) piece = FitArcToEnds(static_cast<PEArc*>(piece));
    try {
      addEnds(p0, p1);
      all.push_back({GmPoint(), GmPoint(), piece, lastInputEdgeId, 0});
    } catch (const std::bad_alloc&) {
      delete piece;
      throw;
    }
  };
  // The boundary elements in the order MakeEdges gives them: each plain
  // line's segments straight from its vertices, anything else through
  // MakeEdges and MakeMonotoneEdges.
  auto addElements = [&](const PEGeom* x, auto& self) -> void {
    const PETypeId t = x->GetGeomType();
    if (t == PE_LIST) {
      if (x == consumed) {
        // Each member goes while what it is made of is still in the cache:
        // nothing read from it is kept.
        while (const PEGeom* m = consumed->GetFirst()) {
          self(m, self);
          delete consumed->Yank();
        }
        return;
      }
      for (const PEGeom* m = static_cast<const PEList*>(x)->GetFirst(); m; m = m->GetNext()) self(m, self);
      return;
    }
    if ((t == PE_LINE || t == PE_POLY) && AllPlain(static_cast<const PELine*>(x))) {
      for (const PEGeom* v = static_cast<const PEList*>(x)->GetFirst(); v && v->GetNext(); v = v->GetNext()) {
        const PEVertex* a = static_cast<const PEVertex*>(v);
        const PEVertex* b = static_cast<const PEVertex*>(v->GetNext());
        if (reversed) std::swap(a, b);
        ++lastInputEdgeId;
        const GmPoint pa = a->GetLoc(), pb = b->GetLoc();
        addEnds(pa, pb);
        all.push_back({pa, pb, nullptr, lastInputEdgeId, 0});
      }
      if (t == PE_POLY)
        if (const PEList* voids = static_cast<const PEPoly*>(x)->GetVoids()) self(voids, self);
      return;
    }
    PEList elements;
    x->MakeEdges(elements);
    while (PEGeom* el = elements.Yank()) {
      ++lastInputEdgeId;
      if (reversed) el->Reverse();
      if (el->GetGeomType() == PE_SEG) {
        // A straight segment is its own single monotone piece.
        take(static_cast<PESeg*>(el));
        continue;
      }
      PEList pieces;
      try {
        el->MakeMonotoneEdges(pieces);
      } catch (const std::bad_alloc&) {
        delete el;
        throw;
      }
      delete el;
      while (PEGeom* pg = pieces.Yank()) take(static_cast<PESeg*>(pg));
    }
  };
  // Until their edges are made the pieces' segments belong to `all`.
  std::vector<PolyNode*>& nodeOf = sc.nodeOf;
  std::vector<PolyEdge*>& edgeOf = sc.edgeOf;
  std::vector<uint8_t>& made = sc.made;
  try {
    addElements(g, addElements);
    // The nodes go into the queue in key order, which keeps every insertion
    // near the previous one.
    // Within a node the ends stay in list order (the order of their slots),
    // which is the order the edges are linked there.
    SortEnds(ends, sc.sortedEnds);
    nodeOf.assign(2 * all.size(), nullptr);
    edgeOf.assign(all.size(), nullptr);
    made.assign(all.size(), 0);
    // Room for the plan, which the edges enter as they are made: two ends
    // an edge.
    if (planned) plan[set].ends.reserve(2 * all.size());
  } catch (const std::bad_alloc&) {
    for (AddGeomPiece& pc : all) delete pc.seg;
    throw;
  }
  // A key beyond every node's (all of them when the queue starts empty) is
  // appended in bulk: no search, and the separators above the lowest level
  // are set once at the end. Node ids and the tree are as GetNode leaves them.
  // Only appending moves the queue's highest key, and the keys come in
  // rising order: a key beyond the highest one the queue had at the start
  // is appended (the new highest leaf, just made, is not read back).
  const bool wasEmpty = nodes.IsEmpty();
  const uint64_t highKey = wasEmpty ? 0 : keyOf(nodes.MaxLeaf()->GetKey());
  bool appending = false;
  for (size_t i = 0; i < ends.size();) {
    const uint64_t k = ends[i].key;
    const GmPoint p(int32_t(uint32_t(k) ^ 0x80000000u), int32_t(uint32_t(k >> 32) ^ 0x80000000u));
    PolyNode* n;
    if (wasEmpty || k > highKey) {
      appending = true;
      n = new PolyNode(p);
      if (n && !nodes.AppendLeaf(n)) {
        delete n;
        n = nullptr;
      }
      if (n) n->SetId(nodes.LeafCount());
      else NoteFailure();
    } else {
      if (appending) nodes.FinishAppend();
      appending = false;
      n = GetNode(p);
    }
    for (; i < ends.size() && ends[i].key == k; ++i) {
      // The slots lie scattered: the one some ends ahead starts coming in.
      if (i + 16 < ends.size()) __builtin_prefetch(&nodeOf[ends[i + 16].slot], 1);
      nodeOf[ends[i].slot] = n;
    }
  }
  if (appending) nodes.FinishAppend();
  // Each piece between two nodes gets its edge's id, in input order.
  int32_t nextId = lastEdgeId;
  for (size_t i = 0; i < all.size(); ++i) {
    if (endShared[i]) nodeOf[2 * i + 1] = nodeOf[2 * i + 2];
    const PolyNode* from = nodeOf[2 * i];
    const PolyNode* to = nodeOf[2 * i + 1];
    all[i].edgeId = from && to && from != to ? ++nextId : 0;
  }
  // The segments and edges are made in the order the sweeps meet them (by
  // their lower end), so that every later walk of the graph in node order
  // finds them close together in memory. A planned set's edges take their
  // data and their place in the plan as they are made, and are not put in
  // the input list, which would visit them again in input order, scattered
  // through memory: the plan keeps them in input order for when the list is
  // wanted after all (ListPlanned).
  LinkPlan& p = plan[set];
  if (planned) p.ends.clear();
  auto make = [&](size_t i) {
    if (made[i]) return;
    made[i] = 1;
    AddGeomPiece& pc = all[i];
    if (!pc.seg) {
      // The vertices are plain: a vertex is its location.
      pc.seg = new PESeg(GmVertex(pc.from), GmVertex(pc.to));
      if (!pc.seg) return;
    }
    PolyNode* from = nodeOf[2 * i];
    PolyNode* to = nodeOf[2 * i + 1];
    // The nodes were made at the piece's ends, so their locations are the
    // segment's.
    if (!from || !to) return;
    PolyEdge* e = new PolyEdge(from, pc.seg->GetEndLoc(PESeg::Start), to, pc.seg->GetEndLoc(PESeg::End), pc.seg);
    edgeOf[i] = e;
    if (planned && e && pc.edgeId) {
      e->SetSetId(static_cast<uint8_t>(set));
      e->SetId(pc.edgeId);
      e->SetInputEdgeId(pc.inputId);
    }
  };
  // An edge of the plan: made, and not dropped (both ends at one node).
  auto planEdge = [&](size_t i) { return all[i].edgeId ? edgeOf[i] : nullptr; };
  // The ends come in node order and the pieces they name lie scattered:
  // what the making reads and writes of the piece some ends ahead starts
  // coming in now.
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < ends.size(); ++k) {
    if (k + kAhead < ends.size()) {
      const size_t j = ends[k + kAhead].slot / 2;
      __builtin_prefetch(&all[j], 1);
      __builtin_prefetch(&nodeOf[2 * j]);
      __builtin_prefetch(&edgeOf[j], 1);
      __builtin_prefetch(&made[j], 1);
    }
    const AddGeomEnd& en = ends[k];
    const size_t i = en.slot / 2;
    const bool sharedStart = !(en.slot & 1) && i > 0 && endShared[i - 1];
    if (sharedStart) make(i - 1);
    make(i);
    if (!planned) continue;
    if (sharedStart)
      if (PolyEdge* e = planEdge(i - 1)) p.ends.push_back(reinterpret_cast<uintptr_t>(e) | PolyEdge::ChildEnd);
    if (PolyEdge* e = planEdge(i)) p.ends.push_back(reinterpret_cast<uintptr_t>(e) | (en.slot & 1));
  }
  const int32_t lastId = lastInputEdgeId;
  uint32_t count = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const AddGeomPiece& pc = all[i];
    if (!pc.seg) {
      NoteFailure();
      continue;
    }
    lastInputEdgeId = pc.inputId;
    if (!nodeOf[2 * i] || !nodeOf[2 * i + 1]) {
      delete pc.seg;
      continue;
    }
    if (!planned) {
      edgeOf[i] = AdoptEdge(edgeOf[i], pc.seg, set);
      continue;
    }
    // AdoptEdge's checks; the rest was done as the edge was made.
    if (!edgeOf[i]) {
      delete pc.seg;
      NoteFailure();
    } else if (!pc.edgeId) {
      delete edgeOf[i];
      edgeOf[i] = nullptr;
    } else {
      ++count;
    }
  }
  if (planned) {
    lastEdgeId = nextId;
    p.order.swap(edgeOf);
    p.first = p.last = nullptr;
    p.count = count;
    p.unlisted = true;
    p.valid = true;
  }
  lastInputEdgeId = lastId;
}

// The edges of a set AddGeom planned go into its input list in input order,
// the plan still fitting.
void PolyGraf::ListPlanned(int s) {
  LinkPlan& p = plan[s];
  if (!p.unlisted) return;
  p.unlisted = false;
  for (PolyEdge* e : p.order)
    if (e) input[s].Append(e);
  p.order.clear();
  p.first = input[s].GetFirst();
  p.last = input[s].GetLast();
  p.count = input[s].Count();
}

void PolyGraf::LinkAllEdges() { LinkInput(nullptr, nullptr); }

bool PolyGraf::PlanFits(int s) const {
  const LinkPlan& p = plan[s];
  if (p.unlisted) return p.valid;
  return p.valid && p.count == input[s].Count() && p.first == input[s].GetFirst() && p.last == input[s].GetLast();
}

void PolyGraf::PrefetchForLinkEnd(const PolyEdge* e) {
  __builtin_prefetch(e, 1);
  __builtin_prefetch(&e->nextOfChild, 1);
}

// One end of a planned edge: the edge leaves its (forgotten) input list and
// counts as linked once in either ring (the other end follows in the same
// walk). An edge never listed has null list links from its making, and
// its second cache line, where they lie, is not touched.
void PolyGraf::LinkEnd(PolyNode* n, PolyEdge* e, bool listed) {
  n->AddEdge(e);
  if (listed) e->prevInList = e->nextInList = nullptr;
  e->linked = true;
}

void PolyGraf::LinkByPlan(int s) {
  const std::vector<uintptr_t>& ends = plan[s].ends;
  const bool listed = !plan[s].unlisted;
  for (size_t i = 0; i < ends.size(); ++i) {
    if (i + kPlanAhead < ends.size()) PrefetchForLinkEnd(reinterpret_cast<PolyEdge*>(ends[i + kPlanAhead] & ~uintptr_t(1)));
    const uintptr_t en = ends[i];
    PolyEdge* e = reinterpret_cast<PolyEdge*>(en & ~uintptr_t(1));
    LinkEnd(en & 1 ? e->child : e->parent, e, listed);
  }
  input[s].Forget();
  plan[s].valid = plan[s].unlisted = false;
  plan[s].order.clear();
}

// A ring gets its edges in the order that linking edge after edge in list
// order would give it, so linking node by node makes the same rings.
bool PolyGraf::LinkInput(int* nodesBefore, int* scanlines) {
  const bool fits[2] = {PlanFits(0) || input[0].IsEmpty(), PlanFits(1) || input[1].IsEmpty()};
  if (!nodesBefore || !fits[0] || !fits[1]) {
    for (int s = 0; s < 2; ++s) {
      if (fits[s]) {
        if (plan[s].unlisted || !input[s].IsEmpty()) LinkByPlan(s);
        continue;
      }
      PolyEdgeList& l = input[s];
      while (PolyEdge* e = l.Yank()) {
        if (PolyEdge* nx = l.GetFirst()) nx->PrefetchForLinkup();
        e->Linkup();
      }
      plan[s].valid = false;
    }
    return false;
  }
  *nodesBefore = NodeCount();
  const uintptr_t* at[2] = {plan[0].ends.data(), plan[1].ends.data()};
  const uintptr_t* end[2] = {at[0] + plan[0].ends.size(), at[1] + plan[1].ends.size()};
  const bool listed[2] = {!plan[0].unlisted, !plan[1].unlisted};
  int count = 0;
  int32_t lastY = -kPePolygrafNoCoord;
  for (PolyNode* n = MinNode(); n;) {
    PolyNode* nx = n->GetNext();
    n->PrefetchNodesAhead();
    for (int s = 0; s < 2; ++s) {
      for (; at[s] != end[s]; ++at[s]) {
        // The plan names the edges to come: the one a few ends ahead starts
        // coming in now (its list links and its ring links), as the plan
        // meets an edge's high end far from where it was made.
        if (end[s] - at[s] > kPlanAhead) PrefetchForLinkEnd(reinterpret_cast<PolyEdge*>(at[s][kPlanAhead] & ~uintptr_t(1)));
        PolyEdge* e = reinterpret_cast<PolyEdge*>(*at[s] & ~uintptr_t(1));
        PolyNode* m = *at[s] & 1 ? e->child : e->parent;
        if (m != n) break;
        LinkEnd(n, e, listed[s]);
      }
    }
    count += DropOrCount(n, lastY);
    n = nx;
  }
  for (int s = 0; s < 2; ++s) {
    input[s].Forget();
    plan[s].valid = plan[s].unlisted = false;
    plan[s].order.clear();
  }
  *scanlines = count;
  return true;
}

// ---- meter --------------------------------------------------------------------------

bool PolyGraf::UpdateMeter() {
  meterPct += meterStep;
  if (meterPct > meterThreshold) {
    int32_t v = Trn(meterPct);
    meterThreshold = v + 1;
    if (m_pMtrFunc && !quiet && m_pMtrFunc(v) == 0) {
      cancelled = true;
      return false;
    }
  }
  return true;
}

void PolyGraf::CloseMeter() {
  meterPct = 100.0;
  if (m_pMtrFunc && !quiet) m_pMtrFunc(100);
}

// ---- intersection sweep ----------------------------------------------------------------

int PolyGraf::CountScanlines() {
  int count = 0;
  int32_t lastY = -kPePolygrafNoCoord;
  for (PolyNode* n = MinNode(); n;) {
    PolyNode* nx = n->GetNext();
    n->PrefetchNodesAhead();
    count += DropOrCount(n, lastY);
    n = nx;
  }
  return count;
}

int PolyGraf::DropOrCount(PolyNode* n, int32_t& lastY) {
  if (n->EdgeCount() == 0) {
    nodes.RemoveLeaf(n->GetLoc());
    delete n;
    return 0;
  }
  if (n->GetY() <= lastY) return 0;
  lastY = n->GetY();
  return 1;
}

bool PolyGraf::PerformIntersections(bool f1, bool f2, bool f3) {
  const int n = NodeCount();
  return Intersections(f1, f2, f3, n, CountScanlines());
}

bool PolyGraf::Intersections(bool f1, bool f2, bool f3, int n, int scanlines) {
  meterStep = 50.0 / (scanlines + 1);
  meterPct = -meterStep;
  bool ok = UpdateMeter();
  // The sweep only adds nodes, so the nodes of its splits stay noted until
  // it ends.
  struct SplitNodesOn {
    PolySplitNodes& s;
    ~SplitNodesOn() { s.Stop(); }
  } splitNodesOn{splitNodes};
  splitNodes.Start();
  xscan.Initialize(MinNode());
  while (ok && !xscan.IsDone()) {
    xscan.AddStartingEdges();
    xscan.IntersectEdges(f1, f2, f3);
    xscan.RemoveEndingEdges();
    xscan.Advance();
    if (xscan.GetYPos() == kPePolygrafNoCoord) {
      xscan.Clear();
      break;
    }
    if (xscan.CanUpdateMeter(n)) ok = UpdateMeter();
  }
  xscan.Clear();
  return ok;
}

PolyEdge* PolyGraf::SplitEdge(PolyEdge* edge, const GmPoint& p, double par) {
  // The node is looked up from the node of the previous split: splits come
  // in sweep order, so few nodes lie between and the path between them is
  // still in cache, where the whole queue lies under the root. (The edge's
  // own ends make colder starts: their paths are seldom in cache.)
  // The second edge of a crossing is split where the first one was, often
  // at the node that split made.
  PolyNode* node = splitNodes.Find(p);
  if (!node) {
    node = GetNode(p, static_cast<const PolyNode*>(nodes.Finger()));
    splitNodes.Note(node);
  }
  nodes.SetFinger(node);
  if (!node || edge->HasNode(node)) return nullptr;
  PolyEdge* piece = edge->Split(node, par);
  if (!piece) piece = edge->DegenSplit(node);
  if (!piece) return nullptr;
  if (!piece->IsValid()) {
    delete piece;
    return nullptr;
  }
  piece->SetSetId(edge->GetSetId());
  piece->SetInputEdgeId(edge->GetInputEdgeId());
  piece->SetId(NextEdgeId());
  return piece;
}

// A straight piece splits at the node itself (PolyEdge::Split), so the
// parameters of the points still to come need not be re-expressed on the
// shortened edge, and the points to leave out (a parameter at either end of
// 0 to 1, a point within the snap distance of either end, or no parameter)
// are found as each is reached, last first.
template <class At>
void PolyGraf::SplitStraightEdge(PolyEdgeList* list, PolyEdge* edge, int n, At at) {
  const GmPoint start = edge->GetEndLoc(PolyEdge::ParentEnd), end = edge->GetEndLoc(PolyEdge::ChildEnd);
  for (int i = n - 1; i >= 0; --i) {
    GmPoint p;
    double t = 0;
    at(i, p, t);
    if (std::isnan(t) || std::fabs(t) < kEps || std::fabs(t - 1.0) < kEps || p.SameAs(start, kSnap) || p.SameAs(end, kSnap)) continue;
    if (PolyEdge* piece = SplitEdge(edge, p, t)) list->InsertAfter(piece, edge);
  }
}

void PolyGraf::SplitEdge(PolyEdgeList* list, PolyEdge* edge, PolyEdgeXPts* pts) {
  const PESeg* s = edge->GetSeg();
  int n = pts->Count();
  if (n == 0) return;
  if (edge->IsStraight()) {
    SplitStraightEdge(list, edge, n, [pts](int i, GmPoint& p, double& t) {
      p = pts->GetXPt(i);
      t = pts->GetPar(i);
    });
    return;
  }
  double lo = 0, hi = 1;
  s->ParameterRange(lo, hi);
  GmPoint start = s->GetEndLoc(PESeg::Start), end = s->GetEndLoc(PESeg::End);
  const bool absolute = edge->ParsAbsolute();
  // A point at (or within the snap of) either end is that end, wherever it
  // sorted, and a point beyond an arc's ends is not on it (a crossing of two
  // arcs of one radius meeting at a shallow angle, snapped to a node past
  // the end). Such a parameter sorts anywhere, and splitting there would
  // wrap the piece round the whole circle, so the point is dropped (marked
  // NaN) before the first split replaces the piece.
  for (int i = 0; i < n; ++i) {
    double t = pts->GetPar(i);
    GmPoint p = pts->GetXPt(i);
    if (s->ParsEqual(t, lo) || s->ParsEqual(t, hi) || p.SameAs(start, kSnap) || p.SameAs(end, kSnap) ||
        (absolute && !s->ParInRange(t)))
      pts->SetPar(i, std::numeric_limits<double>::quiet_NaN());
  }
  for (int i = n - 1; i >= 0; --i) {
    double t = pts->GetPar(i);
    if (std::isnan(t)) continue;
    // A crossing snapped to another edge's end sorts by the parameter of
    // where it was found, not of where it now lies, so it can lie past the
    // end of what the later points' splits left of an arc. Splitting there
    // would wrap the piece round the circle, and the wrapped piece crosses
    // its neighbours again, snaps again and is split again without end.
    if (absolute && !edge->GetSeg()->ParInRange(edge->GetSeg()->PointInvert(pts->GetXPt(i)))) continue;
    PolyEdge* piece = SplitEdge(edge, pts->GetXPt(i), t);
    if (piece) list->InsertAfter(piece, edge);
    if (!absolute && t > 0)
      for (int j = 0; j < i; ++j) pts->SetPar(j, pts->GetPar(j) / t);
  }
}

void PolyGraf::SplitEdge(PolyEdgeList* list, PolyEdge* edge, const SegXs& xs, SegXs::SegId which) {
  if (xs.Count() == 0) return;
  if (edge->IsStraight()) {
    // The crossings as the buffer would take them: all, in travel order.
    SplitStraightEdge(list, edge, xs.Count(), [&xs, which](int i, GmPoint& p, double& t) { xs.GetXPt(which, i, p, t); });
    return;
  }
  if (!splitPts.Init(SegXs::kMax)) {
    NoteFailure();
    return;
  }
  splitPts.AddXPts(edge, xs, which);
  SplitEdge(list, edge, &splitPts);
}

// After a classification (the exclusive or's reversal) the edges cancelled
// here may be other edges' partners, which the extraction follows: those
// pass on to the partners of the cancelled edges.
void PolyGraf::RemoveOpposingDups() {
  std::vector<std::pair<PolyEdge*, PolyEdge*>> cancelled;
  for (PolyNode* n = MinNode(); n; n = n->GetNext()) {
    n->PrefetchAhead();
    RemoveOpposingDupsAt(n, nullptr, &cancelled);
  }
  if (!cancelled.empty()) PassOnPartners(cancelled);
}

void PolyGraf::PassOnPartners(std::vector<std::pair<PolyEdge*, PolyEdge*>>& cancelled) {
  std::sort(cancelled.begin(), cancelled.end());
  auto partnerOf = [&](PolyEdge* gone) -> PolyEdge** {
    auto it = std::lower_bound(cancelled.begin(), cancelled.end(), std::make_pair(gone, static_cast<PolyEdge*>(nullptr)));
    return it != cancelled.end() && it->first == gone ? &it->second : nullptr;
  };
  for (PolyNode* n = MinNode(); n; n = n->GetNext())
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (e->GetNode(PolyEdge::ParentEnd) != n) continue;
      PolyEdge* p = e->GetPartner();
      // a chain of cancelled partners is at most as long as the list
      for (size_t steps = 0; p && steps <= cancelled.size(); ++steps) {
        PolyEdge** next = partnerOf(p);
        if (!next) break;
        p = *next;
      }
      if (p && partnerOf(p)) p = nullptr;
      e->SetPartner(p);
    }
}

[[gnu::always_inline]] inline void PolyGraf::RemoveOpposingDupsAt(
    PolyNode* n, std::vector<PolyNode*>* emptiedBehind, std::vector<std::pair<PolyEdge*, PolyEdge*>>* cancelled) {
  // Notes the other end of a deleted edge when it is a node the walk has
  // passed and the edge was its last.
  auto gone = [&](PolyEdge* d) {
    if (cancelled) cancelled->emplace_back(d, d->GetPartner());
    if (!emptiedBehind) {
      delete d;
      return;
    }
    PolyNode* o = d->GetNode(d->GetNode(PolyEdge::ParentEnd) == n ? PolyEdge::ChildEnd : PolyEdge::ParentEnd);
    delete d;
    if (o && o->EdgeCount() == 0 && PolyPqueNode::KeyLess(o->GetLoc(), n->GetLoc())) emptiedBehind->push_back(o);
  };
  PolyEdge* prev = nullptr;
  PolyEdge* e = n->GetFirstEdge();
  while (e) {
    PolyEdge* nx = e->GetNextOfNode(n);
    // Reverses join the same two nodes the other way round (IsReverseOf's
    // first test, made here without the call for the many that do not).
    if (nx && e->GetNode(PolyEdge::ParentEnd) == nx->GetNode(PolyEdge::ChildEnd) &&
        e->GetNode(PolyEdge::ChildEnd) == nx->GetNode(PolyEdge::ParentEnd) && e->IsReverseOf(nx, kOpposingDupTol)) {
      // A pair that bounds the result on both sides (or on neither)
      // cancels; an accepted edge only loses a rejected twin.
      if (e->IsAccepted() != nx->IsAccepted()) {
        gone(e->IsAccepted() ? nx : e);
      } else {
        gone(nx);
        gone(e);
      }
      e = prev ? prev : n->GetFirstEdge();
      prev = nullptr;
      continue;
    }
    prev = e;
    e = nx;
  }
}

namespace {
// Whether any node of the run of nodes at n's y has edges.
bool RowHasEdges(PolyNode* n) {
  const int32_t y = n->GetY();
  PolyNode* f = n;
  while (f->GetPrev() && f->GetPrev()->GetY() == y) f = f->GetPrev();
  for (; f && f->GetY() == y; f = f->GetNext())
    if (f->EdgeCount() > 0) return true;
  return false;
}
}  // namespace

// The walk counts the rows (distinct y) with edges as it leaves them and
// notes the nodes that change later: those left without edges by a deletion
// further on, and those close enough to merge. Merging (as MergeNearbyNodes
// does, in queue order) changes only such a node and the next, so only
// their rows are counted again.
int PolyGraf::RemoveOpposingDupsCounting() {
  std::vector<PolyNode*>& empty = sparse.empty;
  std::vector<PolyNode*>& behind = sparse.behind;
  std::vector<PolyNode*>& close = sparse.close;
  empty.clear();
  behind.clear();
  close.clear();
  int count = 0;
  int32_t lastY = -kPePolygrafNoCoord;
  // The walk deletes edges but no node, and reads the ring links of every
  // edge of every ring, which stall it when they are not in cache. Ahead of
  // it, stage by stage, each reading what the one before fetched: kAhead[0]
  // nodes ahead the node after is fetched and the ring links of the node's
  // first edge; kAhead[1] nodes ahead, those of its second edge, and so on
  // to the fourth (a crossing's node has four).
  constexpr int kStages = 4;
  constexpr int kAhead[kStages] = {24, 16, 8, 4};
  PolyNode* at[kStages];
  for (int s = 0; s < kStages; ++s) {
    at[s] = MinNode();
    for (int k = 0; k < kAhead[s] && at[s]; ++k) at[s] = at[s]->GetNext();
  }
  for (PolyNode* n = MinNode(); n; n = n->GetNext()) {
    for (int s = 0; s < kStages; ++s) {
      PolyNode* a = at[s];
      if (!a) continue;
      PolyNode* after = a->GetNext();
      if (s == 0) __builtin_prefetch(after);
      const PolyEdge* e = a->GetFirstEdge();
      for (int k = 0; k < s && e; ++k) e = e->GetNextOfNode(a);
      if (e) __builtin_prefetch(e);
      at[s] = after;
    }
    RemoveOpposingDupsAt(n, &behind);
    if (PolyNode* nx = n->GetNext())
      if (n->GetLoc().ManhattanDistance(nx->GetLoc()) < kNodeMerge && !ApartNodeBetween(n, nx)) close.push_back(n);
    if (n->EdgeCount() == 0) {
      empty.push_back(n);
    } else if (n->GetY() > lastY) {
      lastY = n->GetY();
      ++count;
    }
  }
  if (!behind.empty() || !close.empty()) {
    // The rows as the walk counted them: a row with a node emptied behind
    // the walk was counted; any other row then had edges as it has now.
    struct Row {
      int32_t y;
      PolyNode* n;
      bool was;
    };
    std::vector<Row> rows;
    for (PolyNode* o : behind) rows.push_back({o->GetY(), o, true});
    for (PolyNode* a : close)
      for (PolyNode* m : {a, a->GetNext()}) rows.push_back({m->GetY(), m, false});
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y < b.y || (a.y == b.y && a.was > b.was); });
    rows.erase(std::unique(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y == b.y; }), rows.end());
    for (Row& r : rows)
      if (!r.was) r.was = RowHasEdges(r.n);
    for (PolyNode* a : close)
      if (a->EdgeCount() > 0) MergeNodeInto(a, a->GetNext());
    for (const Row& r : rows) count += int(RowHasEdges(r.n)) - int(r.was);
    // Every node that may be without edges now, in queue order.
    for (PolyNode* o : behind) empty.push_back(o);
    for (PolyNode* a : close) {
      empty.push_back(a);
      empty.push_back(a->GetNext());
    }
    std::sort(empty.begin(), empty.end(),
              [](const PolyNode* a, const PolyNode* b) { return PolyPqueNode::KeyLess(a->GetLoc(), b->GetLoc()); });
    empty.erase(std::unique(empty.begin(), empty.end()), empty.end());
  }
  for (PolyNode* n : empty) {
    if (n->EdgeCount() != 0) continue;
    nodes.RemoveLeaf(n->GetLoc());
    delete n;
  }
  empty.clear();
  return count;
}

// ---- classification -------------------------------------------------------------------

void PolyGraf::MergeNearbyNodes() {
  if (NodeCount() < 2) return;
  for (PolyNode* a = MinNode(); a;) {
    PolyNode* b = a->GetNext();
    if (!b) break;
    a->PrefetchNodesAhead();
    if (a->EdgeCount() > 0 && a->GetLoc().ManhattanDistance(b->GetLoc()) < kNodeMerge && !ApartNodeBetween(a, b)) {
      MergeNodeInto(a, b);
    }
    a = b;
  }
}

bool PolyGraf::ApartNodeBetween(const PolyNode* a, const PolyNode* b) {
  if (!apartNodes || apartNodes->empty()) return false;
  // Near nodes are rare: the keys are put in order when first wanted.
  if (!apartNodesSorted) {
    std::sort(apartNodes->begin(), apartNodes->end());
    apartNodesSorted = true;
  }
  const auto at = std::upper_bound(apartNodes->begin(), apartNodes->end(), NodeKey(a->GetLoc()));
  return at != apartNodes->end() && *at < NodeKey(b->GetLoc());
}

void PolyGraf::MergeNodeInto(PolyNode* a, PolyNode* b) {
  std::vector<PolyEdge*> ring;
  for (PolyEdge* e = a->GetFirstEdge(); e; e = e->GetNextOfNode(a)) ring.push_back(e);
  for (PolyEdge* e : ring) {
    e->Unlink();
    e->AdjustEnd(e->GetNode(PolyEdge::ParentEnd) == a ? PolyEdge::ParentEnd : PolyEdge::ChildEnd, b);
    if (e->GetNode(PolyEdge::ParentEnd) == e->GetNode(PolyEdge::ChildEnd)) delete e;
    else e->Linkup();
  }
}

bool PolyGraf::ScanEdges(PolyGraf_Op o) {
  MergeNearbyNodes();
  return Classify(o, CountScanlines());
}

bool PolyGraf::Classify(PolyGraf_Op o, int scanlines, bool listNodes) {
  extractPrelisted = false;
  meterStep = 30.0 / (scanlines + 1);
  meterPct = 50.0 - meterStep;
  bool ok = UpdateMeter();
  op = o;
  cscan.Initialize(MinNode());
  cscan.SetIncremental(true);
  while (ok && !cscan.IsDone()) {
    cscan.Step(o);
    if (cscan.GetYPos() == kPePolygrafNoCoord && !cscan.IsEmpty()) break;
    ok = UpdateMeter();
  }
  if (listNodes && ok && cscan.IsDone()) {
    extractPrecount = cscan.TakeAcceptedNodes(extractNodes);
    extractPrelisted = true;
  }
  cscan.Clear();
  return ok;
}

// ---- extraction ---------------------------------------------------------------------------

int PolyGraf::CountGrafEdges(bool clearUsed) {
  int count = 0;
  for (PolyNode* n = MinNode(); n; n = n->GetNext())
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (e->GetNode(PolyEdge::ParentEnd) != n) continue;
      if (clearUsed) e->SetIsUsed(false);
      if (e->IsAccepted()) ++count;
    }
  return count;
}

void PolyGraf::LocateLeftmostEdges(PolyNode* node, PolyEdge*& up, PolyEdge*& down) const {
  up = down = nullptr;
  PolyEdge* firstAcc = nullptr;
  PolyEdge* lastAcc = nullptr;
  PolyEdge* beforeLast = nullptr;
  const int32_t y = node->GetY();
  for (PolyEdge* e = node->GetFirstEdge(); e; e = e->GetNextOfNode(node)) {
    if (!e->IsAccepted() || e->IsUsed()) continue;
    if (!firstAcc) firstAcc = e;
    beforeLast = lastAcc;
    lastAcc = e;
    if (!up && e->IsAboveYPos(y)) up = e;
    if (e->IsBelowYPos(y)) down = e;
  }
  if (!up && down) up = firstAcc;
  else if (up && !down) down = lastAcc == up ? beforeLast : lastAcc;
  if (up == down) up = down = nullptr;
}

int PolyGraf::PrepareExtraction() {
  if (extractPrelisted) {
    // The sweep did the walk below for the nodes with accepted edges, the
    // only ones it changes. The edges that are not accepted keep their used
    // flags, which nothing reads from here on.
    extractPrelisted = false;
    extractListed = true;
    extractIndex = 0;
    return extractPrecount;
  }
  int count = 0;
  extractNodes.clear();
  for (PolyNode* n = MinNode(); n; n = n->GetNext()) {
    n->PrefetchAhead();
    bool any = false;
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (e->IsAccepted()) any = true;
      if (e->GetNode(PolyEdge::ParentEnd) != n) continue;
      e->SetIsUsed(false);
      if (e->IsAccepted()) ++count;
    }
    if (any) extractNodes.push_back(n);
  }
  extractListed = true;
  extractIndex = 0;
  return count;
}

void PolyGraf::EndExtraction() {
  extractListed = false;
  extractPrelisted = false;
  extractNodes.clear();
  extractIndex = 0;
}

PolyEdge* PolyGraf::StartEdgeAt(PolyNode* n, bool& isVoid) const {
  PolyEdge* up = nullptr;
  PolyEdge* down = nullptr;
  LocateLeftmostEdges(n, up, down);
  if (!up || !down) return nullptr;
  isVoid = up->GetNode(PolyEdge::ParentEnd) != n;
  return isVoid ? down : up;
}

PolyEdge* PolyGraf::LocatePolyStartEdge(bool& isVoid) const {
  if (extractListed) {
    // Only nodes that had accepted edges when extraction began can start a
    // loop, and edges only leave the rings from then on.
    for (size_t i = extractIndex; i < extractNodes.size(); ++i) {
      if (PolyEdge* start = StartEdgeAt(extractNodes[i], isVoid)) {
        extractIndex = i;
        return start;
      }
    }
    extractIndex = 0;
    return nullptr;
  }
  for (PolyNode* n = extractCursor ? extractCursor : MinNode(); n; n = n->GetNext()) {
    if (PolyEdge* start = StartEdgeAt(n, isVoid)) {
      extractCursor = n;
      return start;
    }
  }
  extractCursor = nullptr;
  return nullptr;
}

void PolyGraf::BuildEdgeList(PolyEdge* start, bool isVoid, PolyLoop* loop, bool& isOpen, int32_t outputId) {
  isOpen = false;
  PolyEdge* e = start;
  for (;;) {
    loop->Append(e);
    if (e != start) e->SetIsUsed(true);
    PolyNode* c = e->GetNode(PolyEdge::ChildEnd);
    PolyEdge* nx = isVoid ? e->NextAccepted(c) : e->PrevAccepted(c);
    if (!nx) {
      isOpen = true;
      break;
    }
    if (nx == start) break;
    e = nx;
  }
  start->SetIsUsed(true);
  for (PolyEdge* w = loop->GetFirst(); w; w = w->GetNextInList()) {
    w->Unlink();
    w->SetOutputPolyId(outputId);
  }
}

// BuildEdgeList for GenPolyLoops in one walk: each edge leaves its rings as
// soon as the walk has found the next (the start last, as the walk must
// find it again), while the rings it is in are still in the cache, and
// takes its output id and loop (an outline's) and the loop's mark in its
// output stamp. A partner within the loop is dropped: one the walk has
// passed bears the mark already, the others are looked at once it is done.
bool PolyGraf::TakeLoop(PolyEdge* start, bool isVoid, PolyLoop* loop, int32_t id, int32_t mark) {
  loopPartners.clear();
  auto take = [&](PolyEdge* e) {
    e->Unlink();
    e->SetOutputPolyId(id);
    if (!isVoid) e->SetOutputPolyLoop(loop);
    e->SetOutputStamp(mark);
    if (PolyEdge* p = e->GetPartner()) {
      if (p->GetOutputStamp() == mark) e->SetPartner(nullptr);
      else if (p->IsLinked()) loopPartners.push_back(e);
    }
  };
  bool isOpen = false;
  PolyEdge* e = start;
  const size_t begin = loopEdges.size();
  loopEdges.push_back(e);
  loop->Append(e);
  for (;;) {
    PolyNode* c = e->GetNode(PolyEdge::ChildEnd);
    PolyEdge* nx = isVoid ? e->NextAccepted(c) : e->PrevAccepted(c);
    // The next step walks the ring at nx's child from nx on, wrapping round
    // through the node: the node and the edge after nx there start coming
    // in while e is taken.
    if (nx) {
      __builtin_prefetch(nx->child);
      __builtin_prefetch(nx->nextOfChild);
    }
    if (e != start) take(e);
    if (!nx) {
      isOpen = true;
      break;
    }
    if (nx == start) break;
    e = nx;
    // Noted before it joins the loop, so a failure to note it leaves it
    // in the graph.
    loopEdges.push_back(e);
    loop->Append(e);
    e->SetIsUsed(true);
  }
  loopSpans.push_back({loop, begin, loopEdges.size()});
  start->SetIsUsed(true);
  take(start);
  for (PolyEdge* w : loopPartners)
    if (w->GetPartner()->GetOutputStamp() == mark) w->SetPartner(nullptr);
  return isOpen;
}

int PolyGraf::GenPolyLoops(PolyLoopList& loops) {
  if (op == PolyGraf_Xor) ReverseXorEdges();
  int polyCount = 0;
  // Each loop marks its edges with a stamp of its own below 0, which the
  // owner search's stamps (from 1 on) never equal.
  int32_t mark = 0;
  extractCursor = nullptr;
  extractIndex = 0;
  loopEdges.clear();
  loopSpans.clear();
  bool isVoid = false;
  while (PolyEdge* start = LocatePolyStartEdge(isVoid)) {
    PolyLoop* loop = new PolyLoop();
    if (!loop) {
      NoteFailure();
      break;
    }
    // Listed first: the walk's edges are the loop's from the start, and a
    // walk cut short by std::bad_alloc leaves them to the list to delete.
    loops.Append(loop);
    const bool isOpen = TakeLoop(start, isVoid, loop, isVoid ? 0 : polyCount + 1, --mark);
    loop->SetIsVoid(isVoid);
    loop->SetIsOpen(isOpen);
    if (!isVoid) {
      ++polyCount;
      loop->SetPolyId(polyCount);
    }
  }
  loops.SetPolyCount(polyCount);
  return polyCount;
}

int PolyGraf::BuildPolyLoops(PolyLoopList& loops) {
  if (GenPolyLoops(loops) == 0) return 0;
  int32_t stamp = 0;
  // The loops are listed in the order they were made, as loopSpans notes
  // them: a void's edges are read from loopEdges, both lines of the edge a
  // few ahead fetched, instead of along the list's links.
  constexpr size_t kAhead = 8;
  size_t span = 0;
  for (PolyLoop* l = loops.GetFirst(); l; l = l->GetNextLoop(), ++span) {
    if (!l->IsVoid() || l->IsOpen()) continue;
    PolyLoop* owner = loops.LocateVoidOwner(l->GetFirst(), ++stamp);
    if (!owner) continue;
    l->SetNextVoid(owner->GetNextVoid());
    owner->SetNextVoid(l);
    l->SetPolyId(owner->GetPolyId());
    auto mark = [&](PolyEdge* e) {
      e->SetOutputPolyId(owner->GetPolyId());
      e->SetOutputPolyLoop(owner);
    };
    if (span < loopSpans.size() && loopSpans[span].loop == l &&
        loopSpans[span].end - loopSpans[span].begin == l->Count()) {
      PolyEdge* const* a = loopEdges.data() + loopSpans[span].begin;
      const size_t m = l->Count();
      for (size_t i = 0; i < m; ++i) {
        if (i + kAhead < m) {
          __builtin_prefetch(a[i + kAhead], 1);
          __builtin_prefetch(reinterpret_cast<const char*>(a[i + kAhead]) + 64, 1);
        }
        mark(a[i]);
      }
      continue;
    }
    for (PolyEdge* e = l->GetFirst(); e; e = e->GetNextInList()) mark(e);
  }
  for (PolyLoop* l = loops.GetFirst(); l;) {
    PolyLoop* nx = l->GetNextLoop();
    if (l->IsOpen() || l->GetPolyId() == 0) delete loops.Remove(l);
    l = nx;
  }
  return loops.GetPolyCount();
}

void PolyGraf::JoinSubEdges(PolyEdgeList& list) {
  auto same = [](const PolyEdge* a, const PolyEdge* b) {
    return a->GetInputEdgeId() == b->GetInputEdgeId() &&
           a->GetSeg()->GetGeomType() == b->GetSeg()->GetGeomType();
  };
  for (PolyEdge* e = list.GetFirst(); e;) {
    PolyEdge* nx = e->GetNextInList();
    while (nx && same(e, nx)) {
      PolyEdge* after = nx->GetNextInList();
      e->Absorb(nx);
      delete list.Remove(nx);
      nx = after;
    }
    e = nx;
  }
  if (list.Count() >= 2 && same(list.GetLast(), list.GetFirst())) {
    PolyEdge* f = list.GetFirst();
    list.GetLast()->Absorb(f);
    delete list.Remove(f);
  }
}

void PolyGraf::EdgeListToSegList(PolyEdgeList& edges, PEList& segs) {
  while (PolyEdge* e = edges.Yank()) {
    PESeg* s = e->GetSeg();
    e->SetSeg(nullptr);
    if (s) {
      s->SetPrev(nullptr);
      s->SetNext(nullptr);
      segs.Add(s);
    }
    delete e;
  }
}

PEGeom* PolyGraf::BuildRect(const PEList& segs) {
  if (segs.Count() != 4) return nullptr;
  const PESeg* s[4];
  int i = 0;
  for (PEGeom* g = segs.GetFirst(); g; g = g->GetNext()) {
    if (g->GetGeomType() != PE_SEG) return nullptr;
    s[i++] = static_cast<const PESeg*>(g);
  }
  if (!s[0]->IsParallelTo(*s[2]) || !s[1]->IsParallelTo(*s[3]) || !s[0]->IsPerpendicularTo(*s[1]))
    return nullptr;
  GmPoint m0, m1;
  long d02 = Trn(s[0]->DistToSeg(s[2], m0, m1));
  long d13 = Trn(s[1]->DistToSeg(s[3], m0, m1));
  if ((d02 & 1) || (d13 & 1)) return nullptr;
  GmPoint a = s[0]->GetEndLoc(PESeg::Start), b = s[1]->GetEndLoc(PESeg::Start), c = s[2]->GetEndLoc(PESeg::Start);
  GmPoint centre(static_cast<int32_t>((int64_t(a.x) + c.x) / 2), static_cast<int32_t>((int64_t(a.y) + c.y) / 2));
  return new PERect(centre, a - centre, b - centre);
}

PEGeom* PolyGraf::BuildCircle(const PEList& segs) {
  const PEArc* first = nullptr;
  for (PEGeom* g = segs.GetFirst(); g; g = g->GetNext()) {
    if (g->GetGeomType() != PE_ARC) return nullptr;
    const PEArc* a = static_cast<const PEArc*>(g);
    if (!first) first = a;
    else if (a->GetCenter() != first->GetCenter() || a->GetRadius() != first->GetRadius()) return nullptr;
  }
  if (!first) return nullptr;
  return new PECircle(first->GetCenter(), first->GetRadius(), zem_CKW);
}

PEGeom* PolyGraf::BuildEllipse(const PEList& segs) {
  const PEEllarc* first = nullptr;
  for (PEGeom* g = segs.GetFirst(); g; g = g->GetNext()) {
    if (g->GetGeomType() != PE_ELLARC) return nullptr;
    const PEEllarc* a = static_cast<const PEEllarc*>(g);
    if (!first) first = a;
    else if (a->GetCenter() != first->GetCenter() || a->GetMajorRadius() != first->GetMajorRadius() ||
             a->GetMinorRadius() != first->GetMinorRadius() ||
             std::fabs(a->GetMajorAngle() - first->GetMajorAngle()) >= kEps)
      return nullptr;
  }
  if (!first) return nullptr;
  return new PEEllipse(first->GetCenter(), first->GetMajorRadius(), first->GetMinorRadius(), first->GetMajorAngle(),
                       zem_CKW);
}

bool PolyGraf::ShapeLine(PELine& line, const PEList& segs, bool closed) {
  line.InitFromSegList(segs);
  if (closed && !line.IsClosed() && line.GetVtxCount() > 0) {
    GmPoint f = line.GetFirstVtx()->GetLoc(), l = line.GetLastVtx()->GetLoc();
    if (std::abs(int64_t(f.x) - l.x) >= kCloseGap || std::abs(int64_t(f.y) - l.y) >= kCloseGap) line.Close();
    else line.GetLastVtx()->SetLoc(f);
  }
  line.RemoveCollinearVtxs();
  return !(line.GetVtxCount() < 2 || (closed && line.GetVtxCount() < 4));
}

PELine* PolyGraf::BuildLine(const PEList& segs, bool closed) {
  PELine* line = new PELine();
  if (!line) return nullptr;
  if (!ShapeLine(*line, segs, closed)) {
    delete line;
    return nullptr;
  }
  return line;
}

// The polygon is shaped in place, as the closed line would be, and runs
// clockwise as a polygon made from that line does.
PEPoly* PolyGraf::BuildPoly(const PEList& segs) {
  PEPoly* p = new PEPoly();
  if (!p) return nullptr;
  if (!ShapeLine(*p, segs, true)) {
    delete p;
    return nullptr;
  }
  if (p->PELine::GetDir() == zem_CCW) p->PELine::Reverse();
  return p;
}

void PolyGraf::LoopToSegList(PolyLoop& loop, PolyEdge* const* a, size_t m, PEList& segs) {
  // JoinSubEdges' test, from the edges' flags where they tell the pieces'
  // types apart (only the plain segment class is straight).
  auto same = [](const PolyEdge* x, const PolyEdge* y) {
    if (x->GetInputEdgeId() != y->GetInputEdgeId() || x->IsStraight() != y->IsStraight()) return false;
    return x->IsStraight() || x->GetSeg()->GetGeomType() == y->GetSeg()->GetGeomType();
  };
  // Both cache lines of the edge some steps ahead start coming in, and the
  // piece of one half as far ahead, whose edge is in by then.
  constexpr size_t kAhead = 8, kSegAhead = 4;
  auto ahead = [&](size_t j) {
    if (j + kAhead < m) {
      __builtin_prefetch(a[j + kAhead], 1);
      __builtin_prefetch(reinterpret_cast<const char*>(a[j + kAhead]) + 64);
    }
    if (j + kSegAhead < m) __builtin_prefetch(a[j + kSegAhead]->GetSeg(), 1);
  };
  auto emit = [&](PolyEdge* e) {
    PESeg* s = e->GetSeg();
    e->SetSeg(nullptr);
    if (s) {
      s->SetPrev(nullptr);
      s->SetNext(nullptr);
      segs.Add(s);
    }
    delete e;
  };
  loop.Forget();
  if (m == 0) return;
  for (size_t j = 0; j < kAhead && j < m; ++j) {
    __builtin_prefetch(a[j], 1);
    __builtin_prefetch(reinterpret_cast<const char*>(a[j]) + 64);
  }
  __builtin_prefetch(reinterpret_cast<const char*>(a[m - 1]) + 64);
  // Each run of edges from one input element becomes its first edge; when
  // the last run and the first come from one element, the last one takes
  // the first one's piece at its end, and the first one's piece is not
  // given on its own.
  PolyEdge* held = nullptr;
  bool firstRun = true;
  for (size_t i = 0; i < m;) {
    ahead(i);
    PolyEdge* h = a[i++];
    while (i < m && same(h, a[i])) {
      ahead(i);
      PolyEdge* o = a[i++];
      h->Absorb(o);
      delete o;
    }
    if (firstRun) {
      firstRun = false;
      if (i < m && same(a[m - 1], h)) {
        held = h;
        continue;
      }
    }
    if (i == m && held) {
      h->Absorb(held);
      delete held;
    }
    emit(h);
  }
}

PEGeom* PolyGraf::BuildClosedGeom(PolyLoop* loop, bool isVoid) {
  JoinSubEdges(*loop);
  PEList segs;
  EdgeListToSegList(*loop, segs);
  return BuildClosedGeom(segs, isVoid);
}

PEGeom* PolyGraf::BuildClosedGeom(const PEList& segs, bool isVoid) {
  if (!isVoid) return BuildPoly(segs);
  if (PEGeom* g = BuildRect(segs)) return g;
  if (PEGeom* g = BuildCircle(segs)) return g;
  if (PEGeom* g = BuildEllipse(segs)) return g;
  return BuildLine(segs, true);
}

void PolyGraf::ReverseXorEdges() {
  std::vector<PolyEdge*> flagged;
  for (PolyNode* n = MinNode(); n; n = n->GetNext())
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n))
      if (e->GetNode(PolyEdge::ParentEnd) == n && e->IsXorEdge()) flagged.push_back(e);
  if (flagged.empty()) return;
  for (PolyEdge* e : flagged) {
    e->Reverse();
    e->SetIsXorEdge(false);
  }
  PolyEdge* candidate = nullptr;
  for (PolyNode* n = MinNode(); n; n = n->GetNext()) {
    int leaving = 0, arriving = 0;
    for (PolyEdge* e = n->GetFirstEdge(); e; e = e->GetNextOfNode(n)) {
      if (!e->IsAccepted()) continue;
      if (e->GetNode(PolyEdge::ParentEnd) == n) ++leaving;
      else ++arriving;
      if (e->IsHorizontal()) {
        PolyNode* other = e->GetNode(PolyEdge::ParentEnd) == n ? e->GetNode(PolyEdge::ChildEnd)
                                                               : e->GetNode(PolyEdge::ParentEnd);
        if (other->GetX() > n->GetX()) candidate = e;
      }
    }
    if (leaving != arriving && candidate) candidate->Reverse();
  }
  RemoveOpposingDups();
}

bool PolyGraf::ExtractPolygons(PEList& out) {
  const double base = 20.0 / (PrepareExtraction() + 1);
  meterStep = base;
  meterPct = 80.0 - base;
  bool ok = UpdateMeter();
  PolyLoopList loops;
  int outlines = BuildPolyLoops(loops);
  std::vector<PEPoly*> polys(size_t(outlines) + 1, nullptr);
  if (outlines > 0) ok = true;
  // The loops come in the order they were made, some of them dropped: each
  // one's run of edges is found from the previous one's on.
  size_t span = 0;
  auto build = [&](PolyLoop* l, bool isVoid) -> PEGeom* {
    while (span < loopSpans.size() && loopSpans[span].loop != l) ++span;
    if (span == loopSpans.size() || loopSpans[span].end - loopSpans[span].begin != l->Count()) {
      span = 0;
      return BuildClosedGeom(l, isVoid);
    }
    PEList segs;
    LoopToSegList(*l, loopEdges.data() + loopSpans[span].begin, l->Count(), segs);
    return BuildClosedGeom(segs, isVoid);
  };
  while (ok && !loops.IsEmpty() && outlines > 0) {
    PolyLoop* l = loops.Yank();
    meterStep = l->Count() * base;
    if (l->IsVoid()) {
      int id = l->GetPolyId();
      if (id > 0 && id <= outlines && polys[size_t(id)]) {
        if (PEGeom* v = build(l, true)) {
          if (!polys[size_t(id)]->AddVoid(v)) delete v;
        }
      }
    } else if (const GmPoint start = l->GetFirst() ? l->GetFirst()->GetEndLoc(PolyEdge::ParentEnd) : GmPoint();
               PEGeom* g = build(l, false)) {
      out.Add(g);
      if (outlineStarts) outlineStarts->push_back(NodeKey(start));
      int id = l->GetPolyId();
      if (id > 0 && id <= outlines) polys[size_t(id)] = static_cast<PEPoly*>(g);
    }
    delete l;
    ok = UpdateMeter();
  }
  loopEdges.clear();
  loopSpans.clear();
  EndExtraction();
  if (ok) CloseMeter();
  return ok;
}

void PolyGraf::MergeLines(PEList& lines, PEList& out) {
  PEGeom* l = lines.GetFirst();
  while (l && l->GetNext()) {
    PELine* L = static_cast<PELine*>(l);
    PELine* found = nullptr;
    bool tail = false;
    for (PEGeom* c = l->GetNext(); c; c = c->GetNext()) {
      PELine* C = static_cast<PELine*>(c);
      if (C->GetVtxCount() == 0 || L->GetVtxCount() == 0) continue;
      if (C->GetFirstVtx()->GetLoc().SameAs(L->GetLastVtx()->GetLoc(), kSnap)) {
        found = C;
        tail = true;
        break;
      }
      if (C->GetLastVtx()->GetLoc().SameAs(L->GetFirstVtx()->GetLoc(), kSnap)) {
        found = C;
        tail = false;
        break;
      }
    }
    if (!found) {
      l = l->GetNext();
      continue;
    }
    lines.Remove(L);
    lines.Remove(found);
    if (tail) {
      L->Join(found, true);
      lines.Add(L);
    } else {
      found->Join(L, true);
      lines.Add(found);
    }
    l = lines.GetFirst();
  }
  out.Join(&lines, false);
}

bool PolyGraf::ExtractLines(PEList& out) {
  const double base = 20.0 / (PrepareExtraction() + 1);
  meterStep = base;
  meterPct = 80.0 - base;
  bool ok = UpdateMeter();
  PEList collected;
  extractCursor = nullptr;
  extractIndex = 0;
  while (ok) {
    bool isVoid = false;
    PolyEdge* start = LocatePolyStartEdge(isVoid);
    if (!start) {
      EndExtraction();
      MergeLines(collected, out);
      CloseMeter();
      return true;
    }
    PolyLoop loop;
    bool isOpen = false;
    BuildEdgeList(start, isVoid, &loop, isOpen);
    meterStep = loop.Count() * base;
    JoinSubEdges(loop);
    bool anySet1 = false;
    for (PolyEdge* e = loop.GetFirst(); e; e = e->GetNextInList())
      if (e->GetSetId() == 1) anySet1 = true;
    if (anySet1)
      while (loop.GetLast()->GetSetId() != 1) loop.ShiftRight();
    while (!loop.IsEmpty()) {
      while (loop.GetFirst() && loop.GetFirst()->GetSetId() == 1) delete loop.Yank();
      PolyEdgeList run;
      while (loop.GetFirst() && loop.GetFirst()->GetSetId() == 0) run.Append(loop.Yank());
      if (run.IsEmpty()) continue;
      PEList segs;
      EdgeListToSegList(run, segs);
      if (PELine* line = BuildLine(segs, false)) collected.Add(line);
    }
    ok = UpdateMeter();
  }
  EndExtraction();
  collected.Clear();
  return false;
}

// ---- pre- and post-processing of merges -------------------------------------------------------

void PolyGraf::CheckForOffsetAndScale() {
  const int64_t L = inputBounds.Left(), R = inputBounds.Right(), B = inputBounds.Bottom(), T = inputBounds.Top();
  GmPoint c(static_cast<int32_t>((L + R) / 2), static_cast<int32_t>((B + T) / 2));
  const int64_t w = R - L, h = T - B;
  const int64_t cx = std::llabs(c.x), cy = std::llabs(c.y);
  offset = (cx > 2 * w || cy > 2 * h || cx > kFarCentre || cy > kFarCentre) ? c : GmPoint(0, 0);
  factor = 1;
  int64_t m = std::max(std::max(std::llabs(L - offset.x), std::llabs(R - offset.x)),
                       std::max(std::llabs(B - offset.y), std::llabs(T - offset.y)));
  if (m == 0) m = 1;
  while (m < kScaleTarget) {
    factor *= 10;
    m *= 10;
  }
}

// A polygon without voids whose vertices are all plain gives exactly its
// straight segments from vertex to vertex, so they are tallied from the
// vertices without building the segments; false (nothing tallied) for any
// other polygon. With box, the same walk takes the vertices' bounds (left
// as they were for a polygon with voids or no vertices), whether or not the
// vertices are plain; the tally is kept apart until the walk has seen them all.
bool PolyGraf::TallyPlainOutline(const PEPoly* p, int (&count)[5], int& total, GmBbox* box) {
  if (p->GetVoids() && !p->GetVoids()->IsEmpty()) return false;
  const PEVertex* v = static_cast<const PEVertex*>(p->GetFirst());
  if (!v) return true;
  if (box) *box = PointBox(v->GetLoc());
  bool plain = v->GetType() == GmVertex::VtxPlain;
  if (!plain && !box) return false;
  int own[5] = {0, 0, 0, 0, 0};
  int ownTotal = 0;
  for (const PEVertex* w = static_cast<const PEVertex*>(v->GetNext()); w;
       v = w, w = static_cast<const PEVertex*>(w->GetNext())) {
    if (box) box->Adjust(w->GetLoc());
    if (w->GetType() != GmVertex::VtxPlain) {
      plain = false;
      if (!box) return false;
    }
    if (!plain) continue;
    const PESeg s(v->GetGmVtx(), w->GetGmVtx());
    ++ownTotal;
    ++own[s.GetAlignment()];
  }
  if (!plain) return false;
  for (int i = 0; i < 5; ++i) count[i] += own[i];
  total += ownTotal;
  return true;
}

void PolyGraf::TallyMember(const PEGeom* g, int (&count)[5], int& total) {
  auto tally = [&](const PESeg* s) {
    ++total;
    if (s->GetGeomType() == PE_SEG) ++count[s->GetAlignment()];
  };
  if (g->GetGeomType() == PE_SEG || g->GetGeomType() == PE_ARC || g->GetGeomType() == PE_BEZIER ||
      g->GetGeomType() == PE_ELLARC) {
    tally(static_cast<const PESeg*>(g));
    return;
  }
  if (g->GetGeomType() == PE_POLY && TallyPlainOutline(static_cast<const PEPoly*>(g), count, total)) return;
  PELineSegScan scan(g);
  while (PESeg* s = ++scan) tally(s);
}

int PolyGraf::AngleOfTally(const int (&count)[5], int total) {
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (count[i] > count[best]) best = i;
  int aligned = count[0] + count[1] + count[2] + count[3] + count[4];
  if (5 * aligned < total || 5 * count[best] < aligned) return 0;
  return best * 45;
}

int PolyGraf::PredominantSegAngle(const PEList* list) {
  if (!list) return 0;
  int count[5] = {0, 0, 0, 0, 0};
  int total = 0;
  for (PEGeom* g = list->GetFirst(); g; g = g->GetNext()) TallyMember(g, count, total);
  return AngleOfTally(count, total);
}

GmBbox PolyGraf::SurveyList(const PEList* list, int (&count)[5], int& total, bool& inRange, std::vector<GmBbox>* boxes) {
  GmBbox b;
  bool have = false;
  for (const PEGeom* g = list->GetFirst(); g; g = g->GetNext()) {
    GmBbox gb;
    const PEPoly* p = g->GetGeomType() == PE_POLY ? static_cast<const PEPoly*>(g) : nullptr;
    if (p && p->GetCurvePointCount() == 0 && !(p->GetVoids() && !p->GetVoids()->IsEmpty())) {
      // Without curve points the polygon's bounds are its vertices' (as
      // ApproxBounds takes them), taken in the walk of the tally.
      if (!TallyPlainOutline(p, count, total, &gb)) TallyMember(g, count, total);
    } else {
      gb = RangedBounds(g, inRange);
      TallyMember(g, count, total);
    }
    inRange = inRange && WithinEngineRange(gb);
    if (boxes) boxes->push_back(gb);
    if (!have) b = gb;
    else b.Adjust(gb);
    have = true;
  }
  return b;
}

bool PolyGraf::PreProcess(PEList* first, PEList* second) {
  if (!first) return false;
  // The first list's tally for its angle is taken as its bounds are, and
  // serves when nothing moves or scales it before the angle is wanted.
  int count[5] = {0, 0, 0, 0, 0};
  int total = 0;
  const bool surveyed = first->GetGeomType() == PE_LIST;
  bool inRange = true;
  inputBounds = surveyed ? SurveyList(first, count, total, inRange, surveyBoxes) : RangedBounds(first, inRange);
  if (second && !second->IsEmpty()) inputBounds.Adjust(RangedBounds(second, inRange));
  if (!inRange) return false;
  CheckForOffsetAndScale();
  if (offset != GmPoint(0, 0)) {
    GmPoint back(-offset.x, -offset.y);
    first->Move(back);
    if (second) second->Move(back);
  }
  if (factor > 1) {
    first->Scale(double(factor));
    if (second) second->Scale(double(factor));
  }
  angle = surveyed && offset == GmPoint(0, 0) && factor <= 1 ? AngleOfTally(count, total) : PredominantSegAngle(first);
  if (angle != 0) {
    first->Rotate(360.0 - angle);
    if (second) second->Rotate(360.0 - angle);
  }
  // Lists left as they were keep the bounds just taken.
  if (offset == GmPoint(0, 0) && factor <= 1 && angle == 0) {
    preppedBounds = inputBounds;
    return true;
  }
  if (surveyBoxes) surveyBoxes->clear();
  preppedBounds = first->ApproxBounds();
  if (second && !second->IsEmpty()) preppedBounds.Adjust(second->ApproxBounds());
  return true;
}

// Whether PreProcess would move, scale or turn these lists.
bool PolyGraf::NeedsPreProcess(const PEList* first, const PEList* second) {
  if (!first) return false;
  inputBounds = first->ApproxBounds();
  if (second && !second->IsEmpty()) inputBounds.Adjust(second->ApproxBounds());
  CheckForOffsetAndScale();
  return offset != GmPoint(0, 0) || factor > 1 || PredominantSegAngle(first) != 0;
}

// Copies of a merge's operands for the pre-processing to transform, so that
// the caller's lists are never touched (a curved line is rebuilt piece by
// piece, and a pool that cannot grow there would lose pieces). False, with
// nothing left over, when memory ran out on the way.
bool PolyGraf::CopyOperands(PEList*& first, PEList*& second) {
  const uint32_t before = ZemPEObj::m_OutOfMemory;
  PEList* a = nullptr;
  PEList* b = nullptr;
  try {
    a = static_cast<PEList*>(first->Copy());
    if (second) b = static_cast<PEList*>(second->Copy());
  } catch (const std::bad_alloc&) {
    ++ZemPEObj::m_OutOfMemory;
  }
  if (!a || (second && !b) || ZemPEObj::m_OutOfMemory != before) {
    delete a;
    delete b;
    return false;
  }
  first = a;
  second = b;
  return true;
}

void PolyGraf::PostProcess(PEList* first, PEList* second, PEList* result) {
  for (PEList* l : {first, second, result}) {
    if (!l || (l == result && l->IsEmpty())) continue;
    if (angle != 0) l->Rotate(double(angle));
    if (factor > 1) l->Scale(1.0 / factor);
    if (offset != GmPoint(0, 0)) l->Move(offset);
  }
}

// ---- members that meet nothing ----------------------------------------------------------

namespace {
// How far a member set aside keeps from every other member's box, and its
// vertices from its edges: far beyond every tolerance of the sweeps.
constexpr int64_t kApartGap = 1024;
// Polygons with more vertices than this go through the sweeps (the check
// of their vertices against their edges grows with the square).
constexpr size_t kApartMaxVtxs = 64;
// The vertices (without the closing repeat) of a simple clockwise polygon of
// plain vertices without voids, every edge kApartGap long or more and every
// vertex kApartGap or more from the edges it is not an end of (so that no
// two vertices are near each other): such a polygon has no crossings, no
// nodes to merge and no opposing edges of its own. False for any other.
// `order` is work space.
bool ApartOutline(const PEPoly* p, std::vector<GmPoint>& v, std::vector<uint32_t>& order) {
  v.clear();
  if (p->GetVoidCount() > 0) return false;
  for (const PEGeom* g = p->GetFirst(); g; g = g->GetNext()) {
    const PEVertex* x = static_cast<const PEVertex*>(g);
    if (x->GetType() != GmVertex::VtxPlain || v.size() > kApartMaxVtxs) return false;
    v.push_back(x->GetLoc());
  }
  if (v.size() < 4 || v.front() != v.back()) return false;
  v.pop_back();
  const size_t n = v.size();
  double area2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const GmPoint& a = v[i];
    const GmPoint& b = v[i + 1 < n ? i + 1 : 0];
    if (std::abs(int64_t(b.x) - a.x) + std::abs(int64_t(b.y) - a.y) < kApartGap) return false;
    area2 += double(a.x) * double(b.y) - double(b.x) * double(a.y);
  }
  if (!(area2 < 0)) return false;
  // The vertices in x order: each edge is tried against those within
  // kApartGap of its box in x only.
  order.resize(n);
  for (uint32_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return v[a].x < v[b].x; });
  auto firstAtOrRightOf = [&](int64_t x) {
    return std::partition_point(order.begin(), order.end(), [&](uint32_t i) { return v[i].x < x; });
  };
  const double gap2 = double(kApartGap) * double(kApartGap);
  for (size_t j = 0; j < n; ++j) {
    const size_t j1 = j + 1 < n ? j + 1 : 0;
    const GmPoint& a = v[j];
    const GmPoint& b = v[j1];
    const int64_t l = std::min(a.x, b.x) - kApartGap, r = std::max(a.x, b.x) + kApartGap;
    const int64_t lo = std::min(a.y, b.y) - kApartGap, hi = std::max(a.y, b.y) + kApartGap;
    const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
    const double len2 = ex * ex + ey * ey;
    for (auto at = firstAtOrRightOf(l); at != order.end() && v[*at].x <= r; ++at) {
      const size_t i = *at;
      const GmPoint& q = v[i];
      if (q.y < lo || q.y > hi || i == j || i == j1) continue;
      const double px = double(q.x) - a.x, py = double(q.y) - a.y;
      const double t = std::clamp((px * ex + py * ey) / len2, 0.0, 1.0);
      const double dx = px - t * ex, dy = py - t * ey;
      if (dx * dx + dy * dy < gap2) return false;
    }
  }
  // Two edges that cross have their ends on either side of each other. The
  // edges in the order of their left ends, each tried against those that
  // start before it ends in x.
  auto side = [](const GmPoint& a, const GmPoint& b, const GmPoint& c) {
    const int64_t d = (int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) - (int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    return (d > 0) - (d < 0);
  };
  auto left = [&](uint32_t j) { return std::min(v[j].x, v[j + 1 < n ? j + 1 : 0].x); };
  for (uint32_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return left(a) < left(b); });
  for (size_t k = 0; k < n; ++k) {
    const uint32_t j = order[k];
    const GmPoint& a = v[j];
    const GmPoint& b = v[j + 1 < n ? j + 1 : 0];
    const int32_t right = std::max(a.x, b.x);
    for (size_t m = k + 1; m < n && left(order[m]) <= right; ++m) {
      const uint32_t i = order[m];
      const uint32_t lo = std::min(i, j), hi = std::max(i, j);
      if (hi == lo + 1 || (lo == 0 && hi + 1 == n)) continue;  // edges next to each other share a vertex
      const GmPoint& c = v[i];
      const GmPoint& d = v[i + 1 < n ? i + 1 : 0];
      if (std::max(c.y, d.y) < std::min(a.y, b.y) || std::max(a.y, b.y) < std::min(c.y, d.y)) continue;
      if (side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0) return false;
    }
  }
  return true;
}

// A member whose boundary runs round closed loops only (a polygon or line
// whose outline and voids all end where they start, a rectangle, circle or
// ellipse), so that it adds nothing to the winding beyond its box. An open
// one changes the winding of everything beside it on its rows.
bool ClosedMember(const PEGeom* g) {
  auto closed = [](const PELine* l) {
    const PEVertex* f = l->GetFirstVtx();
    const PEVertex* e = l->GetLastVtx();
    return f && e && f != e && f->GetLoc() == e->GetLoc();
  };
  switch (g->GetGeomType()) {
    case PE_RECT:
    case PE_CIRCLE:
    case PE_ELLIPSE:
      return true;
    case PE_LINE:
      return closed(static_cast<const PELine*>(g));
    case PE_POLY:
      if (!closed(static_cast<const PELine*>(g))) return false;
      if (const PEList* voids = static_cast<const PEPoly*>(g)->GetVoids())
        for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext())
          if (v->GetGeomType() == PE_LIST || !ClosedMember(v)) return false;
      return true;
    default:
      return false;
  }
}
}  // namespace

void PolyGraf::SetAsideApart(PEList* list, std::vector<std::pair<uint64_t, PEGeom*>>& apart,
                             std::vector<uint64_t>& nodes, const std::vector<GmBbox>& boxes,
                             std::vector<uint32_t>* groups) {
  struct Member {
    int64_t l, b, r, t;
    PEGeom* g;
    bool candidate;
    bool meets;
    bool gone;  // set aside or dropped
  };
  if (groups) groups->clear();
  const bool grouping = groups != nullptr;
  std::vector<Member> m;
  m.reserve(list->Count());
  std::vector<GmPoint> v;
  std::vector<uint32_t> order;
  // The survey of the list took each member's box, a polygon's from its
  // vertices, when the list was left as it was.
  const bool surveyed = boxes.size() == list->Count();
  size_t k = 0;
  for (PEGeom* g = list->GetFirst(); g; g = g->GetNext(), ++k) {
    // A polygon of plain vertices without voids is boxed by its vertices
    // (and may be set aside once its box is seen to meet no other).
    const PEPoly* poly = g->GetGeomType() == PE_POLY ? static_cast<const PEPoly*>(g) : nullptr;
    bool candidate = poly && poly->GetVoidCount() == 0 && poly->GetCurvePointCount() == 0;
    // Beside an open member nothing is apart.
    if (!ClosedMember(g)) return;
    Member e{0, 0, 0, 0, g, false, false, false};
    if (candidate && surveyed) {
      if (!poly->GetFirst() || !boxes[k].Valid()) return;
      e.l = boxes[k].Left();
      e.r = boxes[k].Right();
      e.b = boxes[k].Bottom();
      e.t = boxes[k].Top();
    } else if (candidate) {
      const PEGeom* f = poly->GetFirst();
      if (!f) return;
      const GmPoint p0 = static_cast<const PEVertex*>(f)->GetLoc();
      e.l = e.r = p0.x;
      e.b = e.t = p0.y;
      for (const PEGeom* x = f; x; x = x->GetNext()) {
        const PEVertex* q = static_cast<const PEVertex*>(x);
        if (q->GetType() != GmVertex::VtxPlain) candidate = false;
        const GmPoint l = q->GetLoc();
        e.l = std::min<int64_t>(e.l, l.x);
        e.r = std::max<int64_t>(e.r, l.x);
        e.b = std::min<int64_t>(e.b, l.y);
        e.t = std::max<int64_t>(e.t, l.y);
      }
    }
    e.candidate = candidate;
    if (!candidate) {
      const GmBbox box = g->Bounds();
      // A member without a box is not placed: nothing is set aside.
      if (!box.Valid()) return;
      e.l = box.Left();
      e.r = box.Right();
      e.b = box.Bottom();
      e.t = box.Top();
    }
    m.push_back(e);
  }
  // The boxes, grown by the margin, go into a grid of about one cell a
  // member (the members of each cell side by side, cell after cell); the
  // members of each cell are tried against each other.
  if (m.empty()) return;
  int64_t L = m[0].l, B = m[0].b, R = m[0].r, T = m[0].t;
  double sumW = 0, sumH = 0;
  for (const Member& e : m) {
    L = std::min(L, e.l);
    B = std::min(B, e.b);
    R = std::max(R, e.r);
    T = std::max(T, e.t);
    sumW += double(e.r - e.l);
    sumH += double(e.t - e.b);
  }
  const double count = double(m.size());
  const int64_t cw = std::max<int64_t>(int64_t(std::max(sumW / count, double(R - L) / std::sqrt(4 * count))), 1) + 2 * kApartGap;
  const int64_t ch = std::max<int64_t>(int64_t(std::max(sumH / count, double(T - B) / std::sqrt(4 * count))), 1) + 2 * kApartGap;
  const int64_t nx = (R - L + 2 * kApartGap) / cw + 1, ny = (T - B + 2 * kApartGap) / ch + 1;
  auto cellsOf = [&](const Member& a, auto&& each) {
    const int64_t x0 = (a.l - L) / cw, x1 = (a.r - L + 2 * kApartGap) / cw;
    const int64_t y0 = (a.b - B) / ch, y1 = (a.t - B + 2 * kApartGap) / ch;
    for (int64_t y = y0; y <= y1; ++y)
      for (int64_t x = x0; x <= x1; ++x) each(size_t(y * nx + x));
  };
  std::vector<uint32_t> start(size_t(nx * ny) + 1, 0);
  for (const Member& a : m) cellsOf(a, [&](size_t c) { ++start[c + 1]; });
  for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  std::vector<uint32_t> fill(start.begin(), start.end() - 1);
  std::vector<uint32_t> inCell(start.back());
  for (uint32_t i = 0; i < m.size(); ++i) cellsOf(m[i], [&](size_t c) { inCell[fill[c]++] = i; });
  // Groups: a forest of members, each pointing towards its group's root.
  std::vector<uint32_t> up;
  if (grouping) {
    up.resize(m.size());
    for (uint32_t i = 0; i < m.size(); ++i) up[i] = i;
  }
  auto root = [&](uint32_t i) {
    while (up[i] != i) i = up[i] = up[up[i]];
    return i;
  };
  for (size_t c = 0; c + 1 < start.size(); ++c)
    for (uint32_t p = start[c]; p < start[c + 1]; ++p) {
      Member& a = m[inCell[p]];
      for (uint32_t q = p + 1; q < start[c + 1]; ++q) {
        Member& o = m[inCell[q]];
        if (a.meets && o.meets && (!grouping || root(inCell[p]) == root(inCell[q]))) continue;
        if (o.l <= a.r + kApartGap && a.l <= o.r + kApartGap && o.b <= a.t + kApartGap && a.b <= o.t + kApartGap) {
          a.meets = o.meets = true;
          if (grouping) {
            const uint32_t ra = root(inCell[p]), ro = root(inCell[q]);
            up[std::max(ra, ro)] = std::min(ra, ro);
          }
        }
      }
    }
  for (Member& e : m) {
    if (!e.candidate || e.meets) continue;
    PEPoly* p = static_cast<PEPoly*>(e.g);
    if (!ApartOutline(p, v, order)) continue;
    // Its vertices are nodes between others in queue order through the
    // sweeps, whether or not the outline is kept.
    for (const GmPoint& q : v) nodes.push_back(NodeKey(q));
    // The polygon itself becomes the outline the extraction would make of
    // it: from the lowest vertex (the leftmost of the lowest) on, the way
    // it runs, closed, without collinear vertices.
    size_t s = 0;
    for (size_t i = 1; i < v.size(); ++i)
      if (v[i].y < v[s].y || (v[i].y == v[s].y && v[i].x < v[s].x)) s = i;
    list->Remove(p);
    e.gone = true;
    PEVertex* closing = p->GetLastVtx();
    p->RemoveVertex(closing);
    for (size_t k = 0; k < s; ++k) {
      PEVertex* f = p->GetFirstVtx();
      p->RemoveVertex(f);
      p->AddVertex(f);
    }
    closing->SetLoc(v[s]);
    p->AddVertex(closing);
    p->RemoveCollinearVtxs();
    if (p->GetVtxCount() < 4) {
      delete p;  // the extraction drops it too
      continue;
    }
    try {
      apart.emplace_back(NodeKey(v[s]), p);
    } catch (const std::bad_alloc&) {
      delete p;
      throw;
    }
  }
  std::sort(apart.begin(), apart.end(),
            [](const std::pair<uint64_t, PEGeom*>& a, const std::pair<uint64_t, PEGeom*>& b) { return a.first < b.first; });
  if (!grouping) return;
  // A group's number is its root's (the first of its members in the list)
  // rank among the roots.
  std::vector<uint32_t> number(m.size(), 0);
  uint32_t groupCount = 0;
  for (uint32_t i = 0; i < m.size(); ++i)
    if (root(i) == i && !m[i].gone) number[i] = groupCount++;
  for (uint32_t i = 0; i < m.size(); ++i)
    if (!m[i].gone) groups->push_back(number[root(i)]);
}

bool PolyGraf::RunGroups(PEList* list, const std::vector<uint32_t>& groups,
                         std::vector<std::pair<uint64_t, PEGeom*>>& apart, std::vector<uint64_t>& keys) {
  if (groups.size() != list->Count() || groups.empty()) return true;
  // Whole groups, in the order of their numbers, make up each batch until
  // it holds this many vertices.
  constexpr size_t kBatchVertices = 1024;
  const uint32_t groupCount = *std::max_element(groups.begin(), groups.end()) + 1;
  std::vector<size_t> size(groupCount, 0);
  {
    size_t i = 0;
    // A rectangle, circle or ellipse counts as a few vertices.
    auto vertices = [](const PEGeom* g) {
      const PETypeId t = g->GetGeomType();
      return t == PE_POLY || t == PE_LINE ? size_t(static_cast<const PELine*>(g)->GetVtxCount()) : size_t(8);
    };
    for (const PEGeom* g = list->GetFirst(); g; g = g->GetNext(), ++i) {
      size_t n = vertices(g);
      if (g->GetGeomType() == PE_POLY)
        if (const PEList* voids = static_cast<const PEPoly*>(g)->GetVoids())
          for (const PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) n += vertices(v);
      size[groups[i]] += n;
    }
  }
  // The largest group stays in the list for the run of what is left (with
  // the batches put back), which knows every other batch's nodes and so
  // never has to be run again; the others make up the batches.
  const uint32_t largest = uint32_t(std::max_element(size.begin(), size.end()) - size.begin());
  constexpr uint32_t kLeft = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> batchOf(groupCount, kLeft);
  uint32_t batches = 0;
  size_t filled = 0;
  bool any = false;
  for (uint32_t g = 0; g < groupCount; ++g) {
    if (g == largest) continue;
    any = true;
    if (filled >= kBatchVertices) {
      ++batches;
      filled = 0;
    }
    batchOf[g] = batches;
    filled += size[g];
  }
  // One group, or few vertices: the list as a whole.
  if (!any || std::accumulate(size.begin(), size.end(), size_t(0)) <= kBatchVertices) return true;
  ++batches;
  // The members of each batch in list order.
  std::vector<uint32_t> start(batches + 1, 0);
  for (uint32_t g : groups)
    if (batchOf[g] != kLeft) ++start[batchOf[g] + 1];
  for (uint32_t b = 1; b <= batches; ++b) start[b] += start[b - 1];
  std::vector<PEGeom*> member(start.back());
  {
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    size_t i = 0;
    for (PEGeom* g = list->GetFirst(); g; g = g->GetNext(), ++i)
      if (batchOf[groups[i]] != kLeft) member[fill[batchOf[groups[i]]]++] = g;
  }
  PEList deferred;
  for (uint32_t b = 0; b < batches; ++b) {
    ClearGraph();
    PEList in;
    for (uint32_t k = start[b]; k < start[b + 1]; ++k) in.Add(list->Remove(member[k]));
    AddGeom(&in, PolyGraf_Union, FirstSet);
    int nodesBefore = 0, scanlines = 0;
    if (!LinkInput(&nodesBefore, &scanlines)) {
      nodesBefore = NodeCount();
      scanlines = CountScanlines();
    }
    if (!Intersections(true, true, true, nodesBefore, scanlines)) return false;
    // The walk that merges near nodes pairs each node with the next in
    // queue order: on one row a node between two near ones is near both
    // (and of this batch), across rows it may be another batch's.
    bool acrossRows = false;
    const size_t keysBefore = keys.size();
    for (PolyNode* n = MinNode(); n; n = n->GetNext()) {
      keys.push_back(NodeKey(n->GetLoc()));
      if (PolyNode* nx = n->GetNext())
        if (nx->GetY() != n->GetY() && n->GetLoc().ManhattanDistance(nx->GetLoc()) < kNodeMerge) acrossRows = true;
    }
    if (acrossRows) {
      ClearGraph();
      deferred.Join(&in, false);
      // Its nodes are made again in the run of what is left.
      keys.resize(keysBefore);
      continue;
    }
    in.Clear();
    PEList out;
    std::vector<uint64_t> starts;
    outlineStarts = &starts;
    const bool ok = Classify(PolyGraf_Union, RemoveOpposingDupsCounting(), true) && ExtractPolygons(out);
    outlineStarts = nullptr;
    if (!ok) return false;
    for (uint64_t k : starts) apart.emplace_back(k, out.Yank());
  }
  ClearGraph();
  list->Join(&deferred, false);
  return true;
}

void PolyGraf::JoinApart(std::vector<std::pair<uint64_t, PEGeom*>>& apart, const std::vector<uint64_t>& starts,
                         PEList& result) {
  if (apart.empty()) return;
  PEList merged;
  size_t k = 0;
  for (uint64_t start : starts) {
    PEGeom* g = result.Yank();
    if (!g) break;
    while (k < apart.size() && apart[k].first < start) merged.Add(apart[k++].second);
    merged.Add(g);
  }
  merged.Join(&result, false);
  while (k < apart.size()) merged.Add(apart[k++].second);
  apart.clear();
  result.Join(&merged, false);
}

// ---- operations ---------------------------------------------------------------------------------

// Hands the result over only when the operation ran to its end; a cancelled
// or failed operation adds nothing, so callers can tell it from an empty one.
void PolyGraf::Finish(bool ok, PEList& result, PEList& out) {
  if (cancelled) status = StatusCancelled;
  else if (failed || !ok) status = StatusFailed;
  else status = StatusOk;
  s_lastStatus = status;
  if (status == StatusOk) out.Join(&result, false);
  else result.Clear();
}

// The phases of every boolean once its operands are added: link the edges,
// make the graph planar, cancel opposing duplicates, classify, and follow
// the accepted edges into polygons (or open lines).
bool PolyGraf::RunPhases(PolyGraf_Op o, bool lines, PEList& result) {
  // Crossings within one operand are found too, so operands that are lists
  // of touching or overlapping members still give a planar graph.
  int nodesBefore = 0, scanlines = 0;
  if (!LinkInput(&nodesBefore, &scanlines)) {
    nodesBefore = NodeCount();
    scanlines = CountScanlines();
  }
  if (!Intersections(true, true, true, nodesBefore, scanlines)) return false;
  if (!Classify(o, RemoveOpposingDupsCounting(), true)) return false;
  return lines ? ExtractLines(result) : ExtractPolygons(result);
}

bool PolyGraf::BeginOperation(const PEGeom* first) {
  status = StatusOk;
  s_lastStatus = status;
  if (!first || (first->GetGeomType() == PE_LIST && static_cast<const PEList*>(first)->IsEmpty())) return false;
  failed = cancelled = false;
  ClearGraph();
  return true;
}

// Running out of memory (std::bad_alloc from a work array) ends an operation
// where it stands: the graph is cleared, the partial result dropped, and the
// operation fails like one whose pool ran dry.
void PolyGraf::Combine(const PEGeom* a, const PEGeom* b, PolyGraf_Op o, PEList& out) {
  if (!BeginOperation(a)) return;
  bool inRange = true;
  inputBounds = preppedBounds = RangedBounds(a, inRange);
  if (b) {
    inputBounds.Adjust(RangedBounds(b, inRange));
    preppedBounds = inputBounds;
  }
  if (!inRange) {
    PEList none;
    Finish(false, none, out);
    return;
  }
  op = o;
  PEList result;
  bool ok = false;
  try {
    AddGeom(a, o, FirstSet);
    AddGeom(b, o, SecondSet);
    ok = RunPhases(o, false, result);
  } catch (const std::bad_alloc&) {
    NoteOutOfMemory();
  }
  ClearGraph();
  Finish(ok, result, out);
}

void PolyGraf::MergeEdges(PEList* first, PEList* second, bool consume, bool lines, PEList& out) {
  if (!BeginOperation(first)) return;
  // Operands beyond the engine's range are refused; consumed ones are the
  // engine's all the same.
  auto refuse = [&] {
    if (consume) {
      delete first;
      delete second;
    }
    PEList none;
    Finish(false, none, out);
  };
  std::vector<GmBbox> boxes;
  if (lines) {
    bool inRange = true;
    inputBounds = RangedBounds(first, inRange);
    if (second && !second->IsEmpty()) inputBounds.Adjust(RangedBounds(second, inRange));
    if (!inRange) return refuse();
  } else {
    if (!consume && NeedsPreProcess(first, second)) {
      if (!CopyOperands(first, second)) {
        NoteFailure();
        PEList none;
        Finish(false, none, out);
        return;
      }
      // The copies are the engine's own: consumed like a caller's consumed lists.
      consume = true;
    }
    // A lone operand the engine owns is tried for members that meet
    // nothing, with the boxes its survey takes (room made for all of them
    // first: without it, they are taken again when wanted).
    if (consume && (!second || second->IsEmpty()) && (quiet || !m_pMtrFunc) && first->GetGeomType() == PE_LIST) {
      try {
        boxes.reserve(first->Count());
        surveyBoxes = &boxes;
      } catch (const std::bad_alloc&) {
      }
    }
    const bool prepped = PreProcess(first, second);
    surveyBoxes = nullptr;
    if (!prepped) return refuse();
  }
  op = PolyGraf_Union;
  PEList result;
  bool ok = false;
  // Members of a lone operand the engine owns that meet nothing skip the
  // sweeps, unless progress is reported (it counts what the sweeps meet).
  std::vector<std::pair<uint64_t, PEGeom*>> apart;
  std::vector<uint64_t> starts, nodesApart;
  auto dropApart = [&] {
    for (auto& a : apart) delete a.second;
    apart.clear();
    outlineStarts = nullptr;
    apartNodes = nullptr;
  };
  try {
    bool groupsOk = true;
    if (!lines && consume && (!second || second->IsEmpty()) && (quiet || !m_pMtrFunc)) {
      std::vector<uint32_t> groups;
      SetAsideApart(first, apart, nodesApart, boxes, &groups);
      // The outlines of the groups run apart join those set aside, all in
      // the order of their start nodes (equal ones only within a batch,
      // in the order it made them).
      const size_t setAside = apart.size();
      groupsOk = RunGroups(first, groups, apart, nodesApart);
      if (apart.size() > setAside)
        std::stable_sort(apart.begin(), apart.end(),
                         [](const std::pair<uint64_t, PEGeom*>& a, const std::pair<uint64_t, PEGeom*>& b) {
                           return a.first < b.first;
                         });
      if (!apart.empty() || !nodesApart.empty()) {
        outlineStarts = &starts;
        apartNodes = &nodesApart;
        apartNodesSorted = false;
      }
    }
    if (consume) {
      AddGeomConsuming(first, PolyGraf_Union, FirstSet);
      AddGeomConsuming(second, PolyGraf_Union, SecondSet);
    } else {
      AddGeom(first, PolyGraf_Union, FirstSet);
      AddGeom(second, PolyGraf_Union, SecondSet);
    }
    if (consume) {
      delete first;
      delete second;
      first = second = nullptr;
    }
    ok = groupsOk && RunPhases(PolyGraf_Union, lines, result);
    outlineStarts = nullptr;
    apartNodes = nullptr;
    if (ok) JoinApart(apart, starts, result);
    dropApart();
  } catch (const std::bad_alloc&) {
    dropApart();
    NoteOutOfMemory();
    // Consumed lists are the engine's whether it succeeds or not.
    if (consume) {
      delete first;
      delete second;
      first = second = nullptr;
    }
  }
  if (!lines) PostProcess(first, second, &result);
  ClearGraph();
  Finish(ok, result, out);
}

void PolyGraf::MergeEdgesIntoPoly(PEList* first, PEList* second, bool consume, PEList& out) {
  MergeEdges(first, second, consume, false, out);
}

void PolyGraf::MergeEdgesIntoLine(PEList* first, PEList* second, bool consume, PEList& out) {
  MergeEdges(first, second, consume, true, out);
}

void PolyGraf::GenFills(const PEGeom* g, double spacing, PEList& out) {
  status = StatusOk;
  if (!g || spacing <= 0) return;
  failed = cancelled = false;
  bool inRange = true;
  RangedBounds(g, inRange);
  if (!inRange) {
    PEList none;
    Finish(false, none, out);
    return;
  }
  ClearGraph();
  PEList result;
  try {
    AddGeom(g, PolyGraf_Union, FirstSet);
    LinkAllEdges();
    const int32_t B = g->Bounds().Bottom();
    double f = std::trunc(B / spacing) * spacing;
    while (f > B) f -= spacing;
    while (!(f > B)) f += spacing;
    op = PolyGraf_Union;
    cscan.Initialize(MinNode());
    bool atEvent = true;
    bool atFill = cscan.GetYPos() == Trn(f);
    while (!cscan.IsDone()) {
      if (atEvent) cscan.AddStartingEdges();
      if (atFill) {
        cscan.ProcessForFill(result);
        f += spacing;
      }
      if (atEvent) cscan.RemoveEndingEdges();
      if (cscan.IsDone()) break;
      cscan.AdvanceForFill(Trn(f), atFill, atEvent);
    }
  } catch (const std::bad_alloc&) {
    NoteOutOfMemory();
  }
  cscan.Clear();
  ClearGraph();
  Finish(true, result, out);
}

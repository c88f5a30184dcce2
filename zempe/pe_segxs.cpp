// SegXs and GeomDist: a pair of pieces or geometries of any kinds turned into
// one call of the routine for that pair, through tables indexed by the
// unordered pair of piece ranks (lo + hi (hi + 1) / 2).
#include "pe_seg.h"

#include <cmath>
#include <utility>

#include "pe_curves.h"
#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

// Runs a crossing or distance query on two shapes by picking the routine for their kinds from a
// triangular table. For crossings, the routine fills parallel arrays of points and parameters,
// which are swapped back if the pair had to be turned round, and index arrays then give the
// sequence along each piece. Distance queries first deal with vertices, lists and circle pairs,
// and break lines, closed shapes and other non-pieces into edges that come back through the same
// entry. Two pieces that reach the end are tested for a crossing before the distance table is
// used.
SegXs::Routine SegXs::s_table[10];

SegXs::SegXs() {
  for (int i = 0; i < kMax; ++i) {
    pts[i] = GmPoint(0, 0);
    par[i] = otherPar[i] = 0.0;
    order[i] = otherOrder[i] = static_cast<short>(i);
  }
  LoadFctTbl();
}

// The table is static, so every constructor call writes the same ten entries again. Each entry's
// position must match GetFctPos, with the higher-ranked kind as the routine's first argument,
// because the routines downcast without checking.
void SegXs::LoadFctTbl() {
  s_table[0] = DoSegXSeg;
  s_table[1] = DoArcXSeg;
  s_table[2] = DoArcXArc;
  s_table[3] = DoEllXSeg;
  s_table[4] = DoEllXArc;
  s_table[5] = DoEllXEll;
  s_table[6] = DoBezXSeg;
  s_table[7] = DoBezXArc;
  s_table[8] = DoBezXEll;
  s_table[9] = DoBezXBez;
}

// Ranks run from 0 for a segment through arc and elliptical arc to 3 for a Bezier. An elliptical
// arc (2) against a segment (0) gives 0 + 2 * 3 / 2 = 3, and two Beziers give 3 + 6 = 9, the last
// slot. Equal ranks leave swap false.
int SegXs::GetFctPos(const PESeg* a, const PESeg* b, bool& swap) {
  int ra = a->GetSegRank(), rb = b->GetSegRank();
  swap = ra < rb;
  int hi = swap ? rb : ra, lo = swap ? ra : rb;
  return lo + hi * (hi + 1) / 2;
}

// The points belong to both pieces and stay put; only the data kept per piece changes sides.
void SegXs::SwapResults() {
  for (int i = 0; i < count; ++i) {
    std::swap(par[i], otherPar[i]);
    std::swap(order[i], otherOrder[i]);
  }
}

int SegXs::SegXSeg(const PESeg* first, const PESeg* second) {
  count = 0;
  // Only the routines for two pieces of the same kind set this flag, so mixed pairs rely on the
  // reset here.
  coincident = false;
  if (!first || !second) return 0;
  bool swap = false;
  int pos = GetFctPos(first, second, swap);
  // For a segment against an arc, the slot is 1 and DoArcXSeg gets the arc first, so par holds the
  // arc's parameters until SwapResults hands them to second.
  if (swap) {
    s_table[pos](*this, second, first);
    SwapResults();
  } else {
    s_table[pos](*this, first, second);
  }
  if (count >= 2) {
    // Points and parameters keep the order in which the routine found them, and each piece has its
    // own index array, since the same crossings may come in a different sequence along the other
    // piece.
    first->SortParameters(par, order, count);
    second->SortParameters(otherPar, otherOrder, count);
  } else if (count == 1) {
    // Sorting is skipped for a single crossing, so the index is set by hand; a reused object could
    // still hold one from an earlier, longer result.
    order[0] = otherOrder[0] = 0;
  }
  return count;
}

// Here i counts in the order found, not along either piece. An index out of range yields (0, 0),
// which can also be a real crossing, so check the count first.
GmPoint SegXs::GetXPt(int i) const { return (i >= 0 && i < count) ? pts[i] : GmPoint(0, 0); }

// Moves the stored point only; its parameters stay as computed, and GetPar will then match the new
// point.
void SegXs::SetXPt(int i, const GmPoint& p) {
  if (i >= 0 && i < count) pts[i] = p;
}

// Here i counts along the chosen piece: if order is {1, 0}, i = 0 returns pts[1] with par[1].
bool SegXs::GetXPt(SegId which, int i, GmPoint& pt, double& t) const {
  if (i < 0 || i >= count) return false;
  int k = which == First ? order[i] : otherOrder[i];
  pt = pts[k];
  t = which == First ? par[k] : otherPar[k];
  return true;
}

// The point must equal a stored one, so pass back what GetXPt returned. If several crossings share
// a point, the first along the chosen piece wins; on failure t is left unchanged.
bool SegXs::GetPar(SegId which, const GmPoint& pt, double& t) const {
  for (int i = 0; i < count; ++i) {
    int k = which == First ? order[i] : otherOrder[i];
    if (pts[k] == pt) {
      t = which == First ? par[k] : otherPar[k];
      return true;
    }
  }
  return false;
}

void SegXs::DoSegXSeg(SegXs& xs, const PESeg* a, const PESeg* b) {
  bool co = false;
  // Rank 0 on both sides: both are plain segments.
  xs.count = static_cast<short>(a->IntersectChords(*b, xs.pts, xs.par, xs.otherPar, co, true));
  xs.coincident = co;
}

void SegXs::DoArcXSeg(SegXs& xs, const PESeg* a, const PESeg* b) {
  xs.count = static_cast<short>(static_cast<const PEArc*>(a)->IntersectSeg(*b, xs.pts, xs.par, xs.otherPar));
}

void SegXs::DoArcXArc(SegXs& xs, const PESeg* a, const PESeg* b) {
  bool co = false;
  xs.count = static_cast<short>(
      static_cast<const PEArc*>(a)->IntersectArc(*static_cast<const PEArc*>(b), xs.pts, xs.par, xs.otherPar, co));
  xs.coincident = co;
}

void SegXs::DoEllXSeg(SegXs& xs, const PESeg* a, const PESeg* b) {
  xs.count = static_cast<short>(static_cast<const PEEllarc*>(a)->IntersectSeg(*b, xs.pts, xs.par, xs.otherPar));
}

void SegXs::DoEllXArc(SegXs& xs, const PESeg* a, const PESeg* b) {
  xs.count = static_cast<short>(
      static_cast<const PEEllarc*>(a)->IntersectArc(*static_cast<const PEArc*>(b), xs.pts, xs.par, xs.otherPar));
}

void SegXs::DoEllXEll(SegXs& xs, const PESeg* a, const PESeg* b) {
  bool co = false;
  xs.count = static_cast<short>(static_cast<const PEEllarc*>(a)->IntersectEllarc(*static_cast<const PEEllarc*>(b),
                                                                                  xs.pts, xs.par, xs.otherPar, co));
  xs.coincident = co;
}

void SegXs::DoBezXSeg(SegXs& xs, const PESeg* a, const PESeg* b) {
  xs.count = static_cast<short>(static_cast<const PEBezier*>(a)->IntersectSeg(*b, xs.pts, xs.par, xs.otherPar));
}

void SegXs::DoBezXArc(SegXs& xs, const PESeg* a, const PESeg* b) {
  xs.count = static_cast<short>(
      static_cast<const PEBezier*>(a)->IntersectArc(*static_cast<const PEArc*>(b), xs.pts, xs.par, xs.otherPar));
}

void SegXs::DoBezXEll(SegXs& xs, const PESeg* a, const PESeg* b) {
  xs.count = static_cast<short>(
      static_cast<const PEBezier*>(a)->IntersectEllarc(*static_cast<const PEEllarc*>(b), xs.pts, xs.par, xs.otherPar));
}

void SegXs::DoBezXBez(SegXs& xs, const PESeg* a, const PESeg* b) {
  bool co = false;
  xs.count = static_cast<short>(static_cast<const PEBezier*>(a)->IntersectBezier(*static_cast<const PEBezier*>(b),
                                                                                  xs.pts, xs.par, xs.otherPar, co));
  xs.coincident = co;
}

// ---- distance -------------------------------------------------------------------

namespace {

using DistRoutine = double (*)(const PESeg* a, const PESeg* b, GmPoint& onA, GmPoint& onB);

double DoSegDSeg(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) { return a->DistToSeg(b, p, q); }
double DoArcDSeg(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) { return a->DistToSeg(b, p, q); }
double DoArcDArc(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) {
  return static_cast<const PEArc*>(a)->DistToArc(static_cast<const PEArc*>(b), p, q);
}
double DoEllarcDSeg(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) { return a->DistToSeg(b, p, q); }
double DoEllarcDArc(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) {
  return static_cast<const PEEllarc*>(a)->DistToArc(static_cast<const PEArc*>(b), p, q);
}
double DoEllarcDEllarc(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) {
  return static_cast<const PEEllarc*>(a)->DistToEllarc(static_cast<const PEEllarc*>(b), p, q);
}
double DoBezierDSeg(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) { return a->DistToSeg(b, p, q); }
double DoBezierDArc(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) {
  return static_cast<const PEBezier*>(a)->DistToArc(static_cast<const PEArc*>(b), p, q);
}
double DoBezierDEllarc(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) {
  return static_cast<const PEBezier*>(a)->DistToEllarc(static_cast<const PEEllarc*>(b), p, q);
}
double DoBezierDBezier(const PESeg* a, const PESeg* b, GmPoint& p, GmPoint& q) {
  return static_cast<const PEBezier*>(a)->DistToBezier(static_cast<const PEBezier*>(b), p, q);
}

// Uses the same slot order as s_table, so both must change together if a kind is added.
const DistRoutine kDistTable[10] = {DoSegDSeg,    DoArcDSeg,    DoArcDArc,       DoEllarcDSeg,    DoEllarcDArc,
                                    DoEllarcDEllarc, DoBezierDSeg, DoBezierDArc, DoBezierDEllarc, DoBezierDBezier};

// Guards the casts to PESeg in Distance: any other type is sent to DoAnyDAny before reaching them.
bool IsPiece(PETypeId t) { return t == PE_SEG || t == PE_ARC || t == PE_BEZIER || t == PE_ELLARC; }

}  // namespace

double GeomDist::Distance(const PEGeom* a, const PEGeom* b, GmPoint& onA, GmPoint& onB) const {
  // A null argument gives 0.0, the same value as touching shapes, and leaves both points unset.
  if (!a || !b) return 0.0;
  PETypeId ta = a->GetGeomType(), tb = b->GetGeomType();
  if (ta == PE_VTX) {
    onA = static_cast<const PEVertex*>(a)->GetLoc();
    return std::fabs(b->DistToPoint(onA, true, &onB));
  }
  // The sign from DistToPoint is kept here but dropped when the vertex comes first, so argument
  // order matters.
  if (tb == PE_VTX) {
    onB = static_cast<const PEVertex*>(b)->GetLoc();
    return a->DistToPoint(onB, true, &onA);
  }
  if (ta == PE_LIST) return static_cast<const PEList*>(a)->DistToAny(b, onA, onB);
  if (tb == PE_LIST) return std::fabs(static_cast<const PEList*>(b)->DistToAny(a, onB, onA));
  if (ta == PE_CIRCLE && tb == PE_CIRCLE)
    return static_cast<const PECircle*>(a)->DistToCircle(*static_cast<const PECircle*>(b), onA, onB);
  // A closed piece whose edges are itself (a closed curve) would come back
  // here without end; the nesting is bounded.
  static int s_depth = 0;
  bool anyAny = ta == PE_LINE || tb == PE_LINE || a->IsClosed() || b->IsClosed() || !IsPiece(ta) || !IsPiece(tb);
  // Closed pieces stop being split at depth 3 and fall through to the direct routines; non-pieces
  // are split at any depth, as they have no table slot.
  if (anyAny && (s_depth < 3 || !IsPiece(ta) || !IsPiece(tb))) {
    ++s_depth;
    double d = DoAnyDAny(a, b, onA, onB);
    --s_depth;
    return d;
  }
  auto* sa = static_cast<const PESeg*>(a);
  auto* sb = static_cast<const PESeg*>(b);
  SegXs xs;
  if (xs.SegXSeg(sa, sb) > 0) {
    onA = onB = xs.GetXPt(0);
    return 0.0;
  }
  int ra = sa->GetSegRank(), rb = sb->GetSegRank();
  int hi = ra > rb ? ra : rb, lo = ra > rb ? rb : ra;
  int pos = lo + hi * (hi + 1) / 2;
  // Output points are crossed along with the pieces, so onA still lies on a.
  if (ra < rb) return kDistTable[pos](sb, sa, onB, onA);
  return kDistTable[pos](sa, sb, onA, onB);
}

double GeomDist::DoAnyDAny(const PEGeom* a, const PEGeom* b, GmPoint& onA, GmPoint& onB) const {
  PEList ea, eb;
  a->MakeEdges(ea);
  b->MakeEdges(eb);
  bool have = false;
  double best = 0.0;
  for (const PEGeom* x = ea.GetFirst(); x; x = x->GetNext())
    for (const PEGeom* y = eb.GetFirst(); y; y = y->GetNext()) {
      GmPoint p, q;
      double d = Distance(x, y, p, q);
      // Nested results can be negative, so magnitudes are compared while best keeps its sign. On a
      // tie the earlier pair stays. If either shape yields no edges, the result is 0.0 and the
      // points are not written.
      if (!have || std::fabs(d) < std::fabs(best)) {
        best = d;
        onA = p;
        onB = q;
        have = true;
      }
    }
  // A nearest point on b inside closed a makes the distance negative: 10 becomes -10. Testing best
  // > 0 keeps an already negative result from being flipped back.
  if (have && a->IsClosed() && best > 0 && a->Contains(onB, 0.0)) best = -best;
  return best;
}

// The flat interface, second half: booleans, offsets and tool paths, strokes
// into polygons, sectorizing, point and distance queries, relations,
// crossing points and transforms. A function that returns a list returns a
// new list the caller owns, or null instead of an empty list.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "ZemPE.h"
#include "pe_flat_guard.h"
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_seg.h"
#include "pe_util.h"

using namespace pe;

namespace {

// Duplicate crossing points closer than this in x and y are one.
constexpr int32_t kSamePoint = 5;
// Straight horizontal pieces shorter than this are dropped when a curve is
// sectorized, and their neighbours meet at their crossing.
constexpr int32_t kShortHorizontal = 100;
// Arcs this flat (chord tolerance of the arc's own test) are chords.
constexpr double kFlatArc = 10.0;
// Start value for the search for the nearest void; a distance counts only when it is below this.
constexpr double kNoDistance = 715000000.0;

bool PeFlatOpsIs(const PEGeom* g, PETypeId t) { return g && g->GetGeomType() == t; }
// Longs are cut to 32 bits, so sums such as a corner plus half a pen width must still fit int32_t.
GmPoint PeFlatOpsPt(long x, long y) { return GmPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)); }
void PeFlatOpsPut(cs_POINTREC* out, const GmPoint& p) {
  if (!out) return;
  out->x = p.x;
  out->y = p.y;
}

// The empty result becomes null.
PEList* OrNull(PEList* l) {
  // Takes over the list: an empty one is deleted here, so the caller must go on with the returned
  // pointer only. Null passes through.
  if (l && l->IsEmpty()) {
    delete l;
    return nullptr;
  }
  return l;
}

// Codes other than 1 and 16, zero and negative ones included, mean round corners, so no code is
// refused.
PEGeom::CornerStyle_T CornerStyleFromApi(int c) {
  if (c == 1) return PEGeom::CornerSquare;
  if (c == 16) return PEGeom::CornerChamfer;
  return PEGeom::CornerRound;
}

PEList* Boolean(PEGeom* a, PEGeom* b, PolyGraf_Op op) {
  // A missing operand answers null with status ok, just as an empty result does; only the status
  // separates these from a failed operation.
  if (!a || !b) return nullptr;
  PEList* out = new PEList();
  if (!out) return nullptr;
  PolyGraf g(nullptr);
  g.Combine(a, b, op, *out);
  return OrNull(out);
}

int OffsetOutlineKeepVoids(const PEPoly* p, double d, PEGeom::CornerStyle_T corner, PEList& out) {
  // Building from the PELine part leaves the voids behind, so only the outer outline is offset.
  PEPoly outline(static_cast<const PELine&>(*p));
  PEList tmp;
  // An outline that yields nothing, for example because it shrank away, ends here with out
  // unchanged.
  if (outline.Offset(d, corner, tmp) == 0 || tmp.IsEmpty()) return 0;
  return tmp.Union(p->GetVoids(), out);
}

// Drops short straight horizontal pieces between two other pieces, joining
// the neighbours at their crossing.
void CleanupShortHorizontals(PEList& segs, bool closed) {
  // The last piece kept before the current one; null until the walk has passed a first piece.
  PESeg* prev = nullptr;
  for (PEGeom* g = segs.GetFirst(); g;) {
    PESeg* s = static_cast<PESeg*>(g);
    // Read now, because the current piece may be deleted before the walk goes on.
    PEGeom* after = g->GetNext();
    GmPoint a = s->GetEndLoc(PESeg::Start), b = s->GetEndLoc(PESeg::End);
    // Only level straight pieces qualify: (0, 0) to (99, 0) is short, (0, 0) to (100, 0) is not,
    // and neither an arc nor (0, 0) to (50, 1) is. The difference is taken in 64 bits because that
    // of two int32_t values can overflow.
    bool isShort = s->GetGeomType() == PE_SEG && a.y == b.y && std::llabs(int64_t(a.x) - b.x) < kShortHorizontal;
    if (!isShort) {
      prev = s;
      g = after;
      continue;
    }
    PESeg* p = prev;
    PESeg* n = static_cast<PESeg*>(after);
    if (!p || !n) {
      // The first or last piece of an open line has a neighbour on one side only and stays. On a
      // closed line the missing neighbour is the piece at the other end of the list.
      if (!closed || segs.Count() < 2) {
        prev = s;
        g = after;
        continue;
      }
      if (!p) p = static_cast<PESeg*>(segs.GetLast());
      if (!n) n = static_cast<PESeg*>(segs.GetFirst());
      if (p == s || n == s) {
        prev = s;
        g = after;
        continue;
      }
    }
    SegXs xs;
    xs.SegXSeg(p, n);
    bool found = false;
    GmPoint X;
    for (int i = 0; i < xs.Count() && !found; ++i) {
      GmPoint q = xs.GetXPt(i);
      GmPoint ps = p->GetEndLoc(PESeg::Start), pe = p->GetEndLoc(PESeg::End);
      GmPoint ns = n->GetEndLoc(PESeg::Start), ne = n->GetEndLoc(PESeg::End);
      // Two pieces can cross more than once or far from the gap. The crossing must lie nearer to
      // the end of p and to the start of n. With p from (0, 0) to (60, 900) and n from (40, 900)
      // to (100, 0), the crossing (50, 750) is 22600 squared from the gap side of each and 565000
      // from the far side, so it is taken.
      if (q.SqrDistance(pe) < q.SqrDistance(ps) && q.SqrDistance(ns) < q.SqrDistance(ne)) {
        X = q;
        found = true;
      }
    }
    // Without a usable crossing the short piece stays, since dropping it would open the outline.
    if (!found) {
      prev = s;
      g = after;
      continue;
    }
    // The split works on positions along each piece, so the crossing is first turned into a
    // parameter on p and one on n.
    double tp = 0, tn = 0;
    xs.GetPar(SegXs::First, X, tp);
    xs.GetPar(SegXs::Second, X, tn);
    // The part of each neighbour beyond the crossing is split off and deleted: p keeps its
    // beginning and n its end.
    delete p->ParSplit(tp, false);
    delete n->ParSplit(tn, true);
    delete segs.Remove(s);
    // Both ends are set to the very same point, so rounding in the split cannot leave a gap
    // between p and n.
    p->SetEndVtx(PESeg::End, GmVertex(X, GmVertex::VtxPlain));
    n->SetEndVtx(PESeg::Start, GmVertex(X, GmVertex::VtxPlain));
    // The shortened p stays the previous piece, so if n is short as well it is handled next with p
    // as its neighbour.
    prev = p;
    g = after;
  }
}

PEGeom* RebuildSectorized(const PEGeom* r) {
  const PELine* line = static_cast<const PELine*>(r);
  // Copies are edited, not the pieces the scan gives out, so r stays as it was and Sectorize can
  // delete it afterwards.
  PEList segs;
  PELineSegScan scan(line);
  while (PESeg* s = ++scan)
    if (PEGeom* c = s->Copy()) segs.Add(c);
  CleanupShortHorizontals(segs, line->IsClosed());
  PELine* rebuilt = new PELine(segs);
  if (!rebuilt) return nullptr;
  // A plain line is finished here; a polygon still needs its voids, which the pieces of the
  // outline do not carry.
  if (!PeFlatOpsIs(r, PE_POLY)) return rebuilt;
  PEPoly* p = new PEPoly(*rebuilt);
  delete rebuilt;
  if (!p) return nullptr;
  if (PEList* voids = static_cast<const PEPoly*>(r)->GetVoids()) {
    for (PEGeom* v = voids->GetFirst(); v; v = v->GetNext()) {
      // Voids that are lines or polygons get the same cleaning through recursion, down to voids of
      // voids. Other kinds are copied as they are.
      PEGeom* nv = (PeFlatOpsIs(v, PE_LINE) || PeFlatOpsIs(v, PE_POLY)) ? RebuildSectorized(v) : v->Copy();
      // A void the polygon does not accept is still owned here, so it is deleted.
      if (nv && !p->AddVoid(nv)) delete nv;
    }
  }
  return p;
}

void StrokeSeg(PEList& out, const GmPoint& a, const GmPoint& b, long width, PEGeom::CornerStyle_T corner,
               PEGeom::EndCapStyle_T cap) {
  PESeg s(a.x, a.y, b.x, b.y);
  s.MakePoly(width, corner, cap, out);
}

void AppendRect(PEList& out, long l, long b, long r, long t) {
  if (PERect* rc = new PERect(GmBbox(PeFlatOpsPt(l, b), PeFlatOpsPt(r, t)))) out.Add(rc);
}

// The two opposite corners of a rectangular pen that sweep the outline of
// its move from p to q.
void RectPenCorners(const GmPoint& p, const GmPoint& q, long a, long b, GmPoint& D, GmPoint& O) {
  const GmPoint ul = PeFlatOpsPt(-a, b), ur = PeFlatOpsPt(a, b), ll = PeFlatOpsPt(-a, -b), lr = PeFlatOpsPt(a, -b);
  // For a move along an axis the band joins the leading edges of the pen: from (0, 0) to (100, 0)
  // with a = 5 and b = 3 it spans x from 5 to 105, and the pen shapes at the vertices cover the
  // rest. Two equal points also come this way and give a band without area.
  if (p.x == q.x) {
    if (p.y < q.y) D = ul, O = ur;
    else D = lr, O = ll;
    return;
  }
  if (p.y == q.y) {
    if (p.x < q.x) D = ur, O = lr;
    else D = ll, O = ul;
    return;
  }
  // Taken in 64 bits because the difference of two int32_t coordinates can overflow. Neither is
  // zero here, as the moves along an axis have returned.
  int64_t dx = int64_t(q.x) - p.x, dy = int64_t(q.y) - p.y;
  if (dx <= 0 && dy <= 0) D = lr, O = ul;
  else if (dx <= 0) D = ll, O = ur;
  else if (dy <= 0) D = ur, O = ll;
  else D = ul, O = lr;
}

// The ring is not closed here, so callers repeat the first corner as the last point.
PEPoly* PolyOf(std::initializer_list<GmPoint> pts) { return new PEPoly(pts.begin(), int(pts.size())); }

}  // namespace

// ---- booleans -----------------------------------------------------------------------

static PEList* Merge(PEGeom* list, int consume) {
  if (!list) return nullptr;
  PEList* out = new PEList();
  if (!out) return nullptr;
  // Anything other than a list merges nothing, so the still empty output turns into null.
  PEList* in = PeFlatOpsIs(list, PE_LIST) ? static_cast<PEList*>(list) : nullptr;
  if (in) {
    PolyGraf g(nullptr);
    // The engine is told to consume the input only when the caller asked for it and there is
    // something in the list.
    g.MergeEdgesIntoPoly(in, nullptr, consume != 0 && !in->IsEmpty(), *out);
  }
  return OrNull(out);
}

PEList* ZemPE_Merge(PEGeom* list, int consume) {
  // The pattern of the functions below: the static function does the work, and FlatNew around it
  // deletes the result, answers null and sets the failed status when memory ran out.
  return FlatNew<PEList>([&] { return Merge(list, consume); });
}

PEList* ZemPE_Subtract(PEGeom* a, PEGeom* b) {
  return FlatNew<PEList>([&] { return Boolean(a, b, PolyGraf_Subtract); });
}
PEList* ZemPE_Overlap(PEGeom* a, PEGeom* b) {
  return FlatNew<PEList>([&] { return Boolean(a, b, PolyGraf_Overlap); });
}
PEList* ZemPE_Xor(PEGeom* a, PEGeom* b) {
  return FlatNew<PEList>([&] { return Boolean(a, b, PolyGraf_Xor); });
}

// ---- offsets and tool paths ----------------------------------------------------------------

static PEList* OverUnderPoly(PEGeom* geom, long d, int c, int offsetVoids) {
  if (!geom) return nullptr;
  PEList* out = new PEList();
  if (!out) return nullptr;
  const PEGeom::CornerStyle_T corner = CornerStyleFromApi(c);
  PEList one;
  const PEList* members = nullptr;
  if (PeFlatOpsIs(geom, PE_LIST)) {
    members = static_cast<PEList*>(geom);
  } else {
    // A single geometry is wrapped as a list of one so that the loop serves both cases; the copy
    // keeps the caller's object out of that temporary list.
    one.Add(geom->Copy());
    members = &one;
  }
  for (PEGeom* m = members->GetFirst(); m; m = m->GetNext()) {
    // Only a polygon with voids, and only when offsetVoids is 0, takes the outline path; other
    // members offset themselves as a whole.
    if (PeFlatOpsIs(m, PE_POLY) && static_cast<PEPoly*>(m)->GetVoids() && !offsetVoids)
      OffsetOutlineKeepVoids(static_cast<PEPoly*>(m), double(d), corner, *out);
    else
      m->Offset(double(d), corner, *out);
  }
  return OrNull(out);
}

PEList* ZemPE_OverUnderPoly(PEGeom* geom, long d, int c, int offsetVoids) {
  return FlatNew<PEList>([&] { return OverUnderPoly(geom, d, c, offsetVoids); });
}

static PEList* OffsetLine(PEGeom* geom, long d, int c) {
  if (!geom) return nullptr;
  PEList* out = new PEList();
  if (!out) return nullptr;
  geom->Offset(double(d), CornerStyleFromApi(c), *out);
  return OrNull(out);
}

PEList* ZemPE_OffsetLine(PEGeom* geom, long d, int c) {
  return FlatNew<PEList>([&] { return OffsetLine(geom, d, c); });
}

static PEGeom* OffsetLineToLine(PEGeom* line, long d, int c) {
  if (!PeFlatOpsIs(line, PE_LINE)) return nullptr;
  zem_CLOCKDIR dir = line->GetDir();
  PEList tmp;
  static_cast<PELine*>(line)->Offset(double(d), CornerStyleFromApi(c), tmp);
  // An offset can split a line or make it vanish. Only a single result counts as the line's
  // offset; otherwise the answer is null.
  if (tmp.Count() != 1) return nullptr;
  PEGeom* r = tmp.Yank();
  // The offset may come out running the other way, so it is turned back to the direction read
  // before.
  if (r->GetDir() != dir) r->Reverse();
  return r;
}

PEGeom* ZemPE_OffsetLineToLine(PEGeom* line, long d, int c) {
  return FlatNew<PEGeom>([&] { return OffsetLineToLine(line, d, c); });
}

static PEList* MillOffsetLine(PEGeom* geom, long d, int c) {
  if (!geom) return nullptr;
  PEList* out = new PEList();
  if (!out) return nullptr;
  const PEGeom::CornerStyle_T corner = CornerStyleFromApi(c);
  auto mill = [&](PEGeom* g) {
    // Polygons, other kinds and lines of fewer than two vertices are skipped without an error, so
    // a mixed list gives paths for its usable lines only.
    if (PeFlatOpsIs(g, PE_LINE) && static_cast<PELine*>(g)->GetVtxCount() > 1)
      static_cast<PELine*>(g)->MillOffset(double(d), corner, *out);
  };
  if (PeFlatOpsIs(geom, PE_LIST)) {
    for (PEGeom* m = static_cast<PEList*>(geom)->GetFirst(); m; m = m->GetNext()) mill(m);
  } else {
    mill(geom);
  }
  return OrNull(out);
}

PEList* ZemPE_MillOffsetLine(PEGeom* geom, long d, int c) {
  return FlatNew<PEList>([&] { return MillOffsetLine(geom, d, c); });
}

// ---- strokes into polygons -------------------------------------------------------------------

static void LineToPoly(PEGeom* list, PEGeom* line, long width, int c) {
  if (!PeFlatOpsIs(list, PE_LIST) || !PeFlatOpsIs(line, PE_LINE)) return;
  PELine* l = static_cast<PELine*>(line);
  if (l->GetVtxCount() < 2) return;
  PEList& out = *static_cast<PEList*>(list);
  const PEGeom::CornerStyle_T corner = CornerStyleFromApi(c);
  // The ends follow the corners: round corners get round caps, while square and chamfered ones
  // both get square caps.
  const PEGeom::EndCapStyle_T cap = corner != PEGeom::CornerRound ? PEGeom::EndCapSquare : PEGeom::EndCapRound;
  if (l->GetVtxCount() == 2) StrokeSeg(out, l->GetFirstVtx()->GetLoc(), l->GetLastVtx()->GetLoc(), width, corner, cap);
  else l->MakePoly(width, corner, cap, out);
}

void ZemPE_LineToPoly(PEGeom* list, PEGeom* line, long width, int c) {
  // Tested before the guard, because FlatAppend needs a real list to remember its last member. A
  // wrong handle therefore leaves the status as it was.
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  // The results go straight into the caller's list. If memory runs out, the members added after
  // the remembered last one are deleted, so the caller sees all of the stroke or nothing.
  FlatAppend(*static_cast<PEList*>(list), [&] { LineToPoly(list, line, width, c); });
}

static void AddLineAsPanels(PEGeom* list, PEGeom* line, long width) {
  if (!PeFlatOpsIs(list, PE_LIST) || !PeFlatOpsIs(line, PE_LINE)) return;
  PELine* l = static_cast<PELine*>(line);
  if (l->GetVtxCount() < 2) return;
  PEList& out = *static_cast<PEList*>(list);
  // Each pair of neighbouring vertices gives its own stroke with flat ends, so four vertices make
  // three panels, which are neither extended nor merged at the corners.
  for (PEGeom* v = l->GetFirstVtx(); v && v->GetNext(); v = v->GetNext())
    StrokeSeg(out, static_cast<PEVertex*>(v)->GetLoc(), static_cast<PEVertex*>(v->GetNext())->GetLoc(), width,
              PEGeom::CornerSquare, PEGeom::EndCapFlat);
}

void ZemPE_AddLineAsPanels(PEGeom* list, PEGeom* line, long width) {
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  FlatAppend(*static_cast<PEList*>(list), [&] { AddLineAsPanels(list, line, width); });
}

static void AddLineWithRect(PEGeom* list, PEGeom* line, long width, long height) {
  if (!PeFlatOpsIs(list, PE_LIST) || !PeFlatOpsIs(line, PE_LINE)) return;
  PELine* l = static_cast<PELine*>(line);
  if (l->GetVtxCount() < 2) return;
  // Half sizes are rounded up: width 5 gives 3 and so a pen 6 wide, width 4 gives 2. An odd size
  // never makes the pen too narrow.
  const long a = (width + 1) / 2, b = (height + 1) / 2;
  PEList* sweeps = new PEList();
  PEList* pens = new PEList();
  if (!sweeps || !pens) {
    delete sweeps;
    delete pens;
    return;
  }
  // The pen is put down at every vertex and a band is laid from each vertex to the next, so three
  // vertices give three pens and two bands. The first vertex has no predecessor and thus no band.
  for (PEGeom* v = l->GetFirstVtx(); v; v = v->GetNext()) {
    GmPoint q = static_cast<PEVertex*>(v)->GetLoc();
    if (PEGeom* pv = v->GetPrev()) {
      GmPoint p = static_cast<PEVertex*>(pv)->GetLoc(), D, O;
      RectPenCorners(p, q, a, b, D, O);
      // From p = (0, 0) to q = (100, 50) with a = 5 and b = 3, D is (-5, 3) and O is (5, -3), so
      // the band runs (-5, 3), (95, 53), (105, 47), (5, -3) and back.
      if (PEPoly* s = PolyOf({p + D, q + D, q + O, p + O, p + D})) sweeps->Add(s);
    }
    if (PEPoly* pen = PolyOf({q + PeFlatOpsPt(-a, -b), q + PeFlatOpsPt(-a, b), q + PeFlatOpsPt(a, b), q + PeFlatOpsPt(a, -b), q + PeFlatOpsPt(-a, -b)}))
      pens->Add(pen);
  }
  {
    PolyGraf g(nullptr, true);
    // Bands and pens become one merged shape in the caller's list. Nothing is consumed, so both
    // helper lists are deleted below.
    g.MergeEdgesIntoPoly(sweeps, pens, false, *static_cast<PEList*>(list));
  }
  delete sweeps;
  delete pens;
}

void ZemPE_AddLineWithRect(PEGeom* list, PEGeom* line, long width, long height) {
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  FlatAppend(*static_cast<PEList*>(list), [&] { AddLineWithRect(list, line, width, height); });
}

static void AddRect(PEGeom* list, long x1, long y1, long x2, long y2, long width, long height, int rectPen,
                    int filled) {
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  PEList& out = *static_cast<PEList*>(list);
  GmBbox B(PeFlatOpsPt(x1, y1), PeFlatOpsPt(x2, y2));
  // Halves are cut down here, not rounded up as for the swept pen: width 5 gives 2.
  const long w = width / 2, h = height / 2;
  const long L = B.Left(), Bo = B.Bottom(), R = B.Right(), T = B.Top();
  if (rectPen && filled) {
    // A pen 10 by 6 on the rectangle (0, 0) to (100, 50) fills (-5, -3) to (105, 53).
    AppendRect(out, L - w, Bo - h, R + w, T + h);
  } else if (rectPen) {
    // The four bars overlap at the corners and go in as separate rectangles, without a merge.
    AppendRect(out, L - w, Bo - h, L + w, T + h);  // left side
    AppendRect(out, L - w, T - h, R + w, T + h);   // top
    AppendRect(out, R - w, Bo - h, R + w, T + h);  // right side
    AppendRect(out, L - w, Bo - h, R + w, Bo + h); // bottom
  } else if (filled) {
    // A round pen leaves rounded corners, so the filled area is the rectangle grown by half the
    // width with round corners; height plays no part.
    PERect r(B);
    r.Offset(double(w), PEGeom::CornerRound, out);
  } else {
    const GmPoint ll = PeFlatOpsPt(L, Bo), ul = PeFlatOpsPt(L, T), ur = PeFlatOpsPt(R, T), lr = PeFlatOpsPt(R, Bo);
    // The round caps of strokes that meet at a corner overlap, which closes the outside of that
    // corner.
    StrokeSeg(out, ll, ul, width, PEGeom::CornerRound, PEGeom::EndCapRound);
    StrokeSeg(out, ul, ur, width, PEGeom::CornerRound, PEGeom::EndCapRound);
    StrokeSeg(out, lr, ur, width, PEGeom::CornerRound, PEGeom::EndCapRound);
    StrokeSeg(out, ll, lr, width, PEGeom::CornerRound, PEGeom::EndCapRound);
  }
}

void ZemPE_AddRect(PEGeom* list, long x1, long y1, long x2, long y2, long width, long height, int rectPen,
                   int filled) {
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  FlatAppend(*static_cast<PEList*>(list), [&] { AddRect(list, x1, y1, x2, y2, width, height, rectPen, filled); });
}

static void AddCircle(PEGeom* list, long cx, long cy, long radius, long width, int filled) {
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  PEList& out = *static_cast<PEList*>(list);
  if (filled) {
    // The pen adds half its width outside the circle: radius 50 and width 10 fill a disc of radius
    // 55.
    if (PECircle* c = new PECircle(PeFlatOpsPt(cx, cy), radius + width / 2, zem_CKW)) out.Add(c);
    return;
  }
  PECircle c(PeFlatOpsPt(cx, cy), radius, zem_CKW);
  c.MakePoly(width, PEGeom::CornerRound, PEGeom::EndCapRound, out);
}

void ZemPE_AddCircle(PEGeom* list, long cx, long cy, long radius, long width, int filled) {
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  FlatAppend(*static_cast<PEList*>(list), [&] { AddCircle(list, cx, cy, radius, width, filled); });
}

static void AddArc(PEGeom* list, long cx, long cy, long radius, long sx, long sy, long ex, long ey, long width) {
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  PEList& out = *static_cast<PEList*>(list);
  // The arc is taken counterclockwise from s to e, so swapping the ends gives the other part of
  // the circle.
  PEArc arc(PeFlatOpsPt(cx, cy), radius, PeFlatOpsPt(sx, sy), PeFlatOpsPt(ex, ey), zem_CCW);
  PESeg chord(static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(ex), static_cast<int32_t>(ey));
  // Both choices are bound by reference, so the arc is not cut down to a plain PESeg copy and
  // keeps its curve below.
  const PESeg& piece = arc.IsFlat(kFlatArc) ? chord : static_cast<const PESeg&>(arc);
  // Without a width there is no area to outline, so the bare arc or chord is added instead of a
  // polygon.
  if (width <= 0) {
    if (PEGeom* c = piece.Copy()) out.Add(c);
    return;
  }
  piece.MakePoly(width, PEGeom::CornerRound, PEGeom::EndCapRound, out);
}

void ZemPE_AddArc(PEGeom* list, long cx, long cy, long radius, long sx, long sy, long ex, long ey, long width) {
  if (!PeFlatOpsIs(list, PE_LIST)) return;
  FlatAppend(*static_cast<PEList*>(list), [&] { AddArc(list, cx, cy, radius, sx, sy, ex, ey, width); });
}

// ---- sectorize -------------------------------------------------------------------------------------

static PEGeom* Sectorize(PEGeom* geom, double tolerance) {
  if (!geom) return nullptr;
  PEGeom* r = geom->Sectorize(tolerance);
  if (!r) return nullptr;
  // Only lines and polygons have neighbouring pieces to clean up; other results are handed over as
  // they came.
  if (!PeFlatOpsIs(r, PE_LINE) && !PeFlatOpsIs(r, PE_POLY)) return r;
  PEGeom* rebuilt = RebuildSectorized(r);
  delete r;
  return rebuilt;
}

PEGeom* ZemPE_Sectorize(PEGeom* geom, double tolerance) {
  return FlatNew<PEGeom>([&] { return Sectorize(geom, tolerance); });
}

// ---- queries -----------------------------------------------------------------------------------------

static int PtInPolys(PEGeom* geom, cs_POINTREC p) {
  return geom && geom->Contains(PeFlatOpsPt(p.x, p.y), 0.0) ? 1 : 0;
}

int ZemPE_PtInPolys(PEGeom* geom, cs_POINTREC p) {
  return FlatValue(0, [&] { return PtInPolys(geom, p); });
}

static int DistToPoint(PEGeom* geom, long x, long y, cs_POINTREC* nearest, long* dist) {
  if (!geom) return 0;
  GmPoint n;
  double d = geom->DistToPoint(PeFlatOpsPt(x, y), true, &n);
  PeFlatOpsPut(nearest, n);
  // Sign and size are split: the answer is the sign of the whole number t, dist its absolute
  // value, so t = -12 gives -1 and 12. A distance that Trn turns into 0 answers 0, the same as
  // null geometry.
  long t = Trn(d);
  if (dist) *dist = t < 0 ? -t : t;
  return t > 0 ? 1 : (t == 0 ? 0 : -1);
}

int ZemPE_DistToPoint(PEGeom* geom, long x, long y, cs_POINTREC* nearest, long* dist) {
  return FlatValue(0, [&] { return DistToPoint(geom, x, y, nearest, dist); });
}

static long Distance(PEGeom* a, PEGeom* b, cs_POINTREC* onA, cs_POINTREC* onB) {
  if (!a || !b) return 0;
  GmPoint pa, pb;
  double d = a->Distance(b, pa, pb);
  PeFlatOpsPut(onA, pa);
  PeFlatOpsPut(onB, pb);
  // Unlike ZemPE_DistToPoint this keeps the sign. A 0 can also come from a null operand or a
  // failed operation.
  return Trn(d);
}

long ZemPE_Distance(PEGeom* a, PEGeom* b, cs_POINTREC* onA, cs_POINTREC* onB) {
  return FlatValue(0L, [&] { return Distance(a, b, onA, onB); });
}

static PEGeom::RELATION_T Relation(PEGeom* a, PEGeom* b) {
  // Null operands read as apart, the same answer the guard gives when memory runs out.
  if (!a || !b) return PEGeom::REL_APART;
  return a->Relation(b);
}

PEGeom::RELATION_T ZemPE_Relation(PEGeom* a, PEGeom* b) {
  return FlatValue(PEGeom::REL_APART, [&] { return Relation(a, b); });
}

static PEList* GetIntersectPt(PEGeom* a, PEGeom* b) {
  PEList* out = new PEList();
  if (!out) return nullptr;
  if (!a || !b) return out;
  a->Crossings(b, *out);
  if (out->Count() > 1) {
    // Each point is compared with those before it, starting at the second, and its successor is
    // read first so the walk does not depend on the list staying unchanged.
    for (PEGeom* g = out->GetFirst()->GetNext(); g;) {
      PEGeom* nx = g->GetNext();
      GmPoint p = static_cast<PEVertex*>(g)->GetLoc();
      for (PEGeom* e = out->GetFirst(); e != g; e = e->GetNext()) {
        if (static_cast<PEVertex*>(e)->GetLoc().SameAs(p, kSamePoint)) {
          // The earlier point goes and the later one stays, so close points chain: at x = 0, 4 and
          // 8 on one level, 4 removes 0, then 8 removes 4, and only 8 is left.
          delete out->Remove(e);
          break;
        }
      }
      g = nx;
    }
  }
  return OrNull(out);
}

PEList* ZemPE_GetIntersectPt(PEGeom* a, PEGeom* b) {
  return FlatNew<PEList>([&] { return GetIntersectPt(a, b); });
}

static cs_POINTREC ExtremePt(PEGeom* geom) {
  GmPoint l, t, r, b;
  geom->Extremes(l, t, r, b);
  cs_POINTREC p{l.x, l.y};
  return p;
}

cs_POINTREC ZemPE_ExtremePt(PEGeom* geom) {
  return FlatValue(cs_POINTREC{0, 0}, [&] { return ExtremePt(geom); });
}

static long ClosestVoidToPolyEdge(PEGeom* poly) {
  if (!PeFlatOpsIs(poly, PE_POLY)) return 0;
  const PEPoly* p = static_cast<const PEPoly*>(poly);
  // No voids answers 0, which looks the same as a void touching the edge; ZemPE_HasVoids tells
  // them apart.
  if (p->GetVoidCount() == 0) return 0;
  // The distance must be measured to the outer edge alone, so a copy of the outline without voids
  // is used.
  PEPoly outline(static_cast<const PELine&>(*p));
  double best = kNoDistance;
  for (PEGeom* v = p->GetVoids()->GetFirst(); v; v = v->GetNext()) {
    GmPoint a, b;
    // The sign is dropped, since otherwise a negative distance would win over a nearer one.
    double d = std::fabs(outline.Distance(v, a, b));
    if (d < best) best = d;
  }
  return Trn(best);
}

long ZemPE_ClosestVoidToPolyEdge(PEGeom* poly) {
  return FlatValue(0L, [&] { return ClosestVoidToPolyEdge(poly); });
}

// ---- transforms and voids --------------------------------------------------------------------------------

void ZemPE_Rotate(PEGeom* geom, double angle) {
  if (geom) geom->Rotate(angle);
}

void ZemPE_Move(PEGeom* geom, cs_POINTREC offset) {
  // Like rotate and mirror, this changes the caller's geometry in place and runs outside FlatOp,
  // so the status is not reset first.
  if (geom) geom->Move(PeFlatOpsPt(offset.x, offset.y));
}

void ZemPE_Mirror(PEGeom* geom, cs_POINTREC p, int flag) {
  if (geom) geom->Mirror(PeFlatOpsPt(p.x, p.y), flag ? zem_XAXIS : zem_YAXIS);
}

static PEGeom* DeleteVoids(PEGeom* geom) {
  // Building from the PELine part copies the outline without its voids; the original keeps them.
  if (PeFlatOpsIs(geom, PE_POLY)) return new PEPoly(static_cast<const PELine&>(*static_cast<PEPoly*>(geom)));
  // A lone geometry that is neither polygon nor list answers null, although the same kind inside a
  // list is copied into the result.
  if (!PeFlatOpsIs(geom, PE_LIST)) return nullptr;
  PEList* out = new PEList();
  if (!out) return nullptr;
  for (PEGeom* m = static_cast<PEList*>(geom)->GetFirst(); m; m = m->GetNext()) {
    PEGeom* c = PeFlatOpsIs(m, PE_POLY) ? new PEPoly(static_cast<const PELine&>(*static_cast<PEPoly*>(m))) : m->Copy();
    if (c) out->Add(c);
  }
  return out;
}

PEGeom* ZemPE_DeleteVoids(PEGeom* geom) {
  return FlatNew<PEGeom>([&] { return DeleteVoids(geom); });
}

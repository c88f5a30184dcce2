// Stroking and offsetting of lines: every piece is offset by its own class,
// the joints and the ends get corner and cap pieces here, and the boolean
// engine merges the resulting edge soup into polygons or lines. Works on
// PELine; the line itself is never changed.
#include "pe_line.h"
#include "pe_list.h"
#include "pe_polygraf.h"
#include "pe_seg.h"
#include "pe_util.h"

using namespace pe;

namespace {

// A turn this close to a full reversal is a line doubling back on itself.
constexpr double kReverseTurn = 2.220446e-16;
// Outside turns up to these angles (degrees, on the offset side) are mitred:
// 22.5 degrees of turn for round and square corners, 90 for chamfers.
constexpr double kMitreLimit = 202.5;
constexpr double kChamferMitreLimit = 270.0;
// Offset lines closer than this to the line being offset are its own edges.
constexpr double kOwnEdgeDist = 5.0;

// The four points of a joint and their offsets: A back along the incoming
// piece, C the joint (end of the incoming piece), D the start of the
// outgoing piece, B ahead along it; primes are the offset points.
struct Joint {
  GmPoint A, C, D, B;
  GmDPoint A1, C1, D1, B1;
};

int AddSeg(PEList& l, const GmPoint& a, const GmPoint& b) {
  PESeg* s = new PESeg(a.x, a.y, b.x, b.y);
  if (!s) return 0;
  l.Add(s);
  return 1;
}

int CalcTraceCornerRound(const Joint& j, double d, PEList& edges) {
  PEArc* a = new PEArc(j.C, Trn(std::fabs(d)), RndPt(j.C1), RndPt(j.D1), d > 0 ? zem_CKW : zem_CCW);
  if (!a) return 0;
  edges.Add(a);
  return 1;
}

// The crossing of the two offset tangent lines, when it lies beyond the end
// of the incoming offset and before the start of the outgoing one.
bool MitrePoint(const Joint& j, GmDPoint& P, GmLCoord& L1, GmLCoord& L2) {
  L1 = GmLCoord(j.A1, j.C1);
  L2 = GmLCoord(j.D1, j.B1);
  if (!L1.Intersect(L2, P)) return false;
  GmPoint a1 = RndPt(j.A1), c1 = RndPt(j.C1), d1 = RndPt(j.D1), b1 = RndPt(j.B1), p = RndPt(P);
  double t1 = PESeg(a1.x, a1.y, c1.x, c1.y).PointInvert(p);
  double t2 = PESeg(d1.x, d1.y, b1.x, b1.y).PointInvert(p);
  return t1 >= 1 && t2 <= 0;
}

int CalcTraceCornerSquare(const Joint& j, PEList& edges) {
  GmDPoint P;
  GmLCoord L1, L2;
  if (MitrePoint(j, P, L1, L2))
    return AddSeg(edges, RndPt(j.C1), RndPt(P)) + AddSeg(edges, RndPt(P), RndPt(j.D1));
  return AddSeg(edges, RndPt(j.C1), RndPt(j.D1));
}

int CalcTraceCornerChamfer(const Joint& j, double d, PEList& edges) {
  GmDPoint P;
  GmLCoord L1, L2;
  if (MitrePoint(j, P, L1, L2)) {
    // The chamfer touches the circle of radius |d| about the joint where the
    // corner's bisector crosses it.
    GmPoint p = RndPt(P);
    GmDPoint Q = PESeg(p.x, p.y, j.C.x, j.C.y).ExtendedSegPt(-std::fabs(d));
    GmLCoord K = GmLCoord(GmDPoint(j.C), P).NormalThrough(Q);
    GmDPoint s0, s1;
    if (K.Intersect(L1, s0) && K.Intersect(L2, s1))
      return AddSeg(edges, RndPt(j.C1), RndPt(s0)) + AddSeg(edges, RndPt(s0), RndPt(s1)) +
             AddSeg(edges, RndPt(s1), RndPt(j.D1));
  }
  return AddSeg(edges, RndPt(j.C1), RndPt(j.D1));
}

int Connectors(const Joint& j, PEList* connectors) {
  if (!connectors) return 0;
  return AddSeg(*connectors, RndPt(j.D1), j.D) + AddSeg(*connectors, j.C, RndPt(j.C1));
}

// A line that turns back on itself: a square end half the width beyond the
// turning point, or a half circle for round corners.
int CalcTraceStub(const Joint& j, double d, PEGeom::CornerStyle_T corner, PEList& edges, PEList* connectors) {
  int n = 0;
  if (corner != PEGeom::CornerRound) {
    double e = std::fabs(d);
    GmPoint a1 = RndPt(j.A1), c1 = RndPt(j.C1), b1 = RndPt(j.B1), d1 = RndPt(j.D1);
    GmPoint r = RndPt(PESeg(a1.x, a1.y, c1.x, c1.y).ExtendedSegPt(e));
    GmPoint s = RndPt(PESeg(b1.x, b1.y, d1.x, d1.y).ExtendedSegPt(e));
    n += AddSeg(edges, c1, r) + AddSeg(edges, r, s) + AddSeg(edges, s, d1);
  } else {
    n += CalcTraceCornerRound(j, d, edges);
  }
  return n + Connectors(j, connectors);
}

int CalcTraceCorner(const PESeg& a, const PESeg& b, double d, PEGeom::CornerStyle_T corner, PEList& edges,
                PEList* connectors) {
  Joint j;
  j.C = a.GetEndLoc(PESeg::End);
  j.D = b.GetEndLoc(PESeg::Start);
  GmDPoint ta = a.EndTangent(PESeg::End), tb = b.EndTangent(PESeg::Start);
  j.A = RndPt(GmDPoint(j.C) - ta);
  j.B = RndPt(GmDPoint(j.C) + tb);
  PESeg(j.A.x, j.A.y, j.C.x, j.C.y).OffsetEnds(d, j.A1, j.C1);
  PESeg(j.D.x, j.D.y, j.B.x, j.B.y).OffsetEnds(d, j.D1, j.B1);
  GmDPoint C(j.C);
  double alpha = d > 0 ? C.InternalAngleDegrees(GmDPoint(j.B), GmDPoint(j.A))
                       : C.InternalAngleDegrees(GmDPoint(j.A), GmDPoint(j.B));
  if (std::fabs(alpha) < kReverseTurn) return CalcTraceStub(j, d, corner, edges, connectors);
  if (alpha <= 180.0) return 0;  // inside of the turn: the merge removes the overlap
  if (corner == PEGeom::CornerChamfer ? alpha <= kChamferMitreLimit : alpha <= kMitreLimit)
    corner = PEGeom::CornerSquare;
  int n = 0;
  switch (corner) {
    case PEGeom::CornerRound: n = CalcTraceCornerRound(j, d, edges); break;
    case PEGeom::CornerSquare: n = CalcTraceCornerSquare(j, edges); break;
    case PEGeom::CornerChamfer: n = CalcTraceCornerChamfer(j, d, edges); break;
    default: break;
  }
  return n + Connectors(j, connectors);
}

// The cap at the start of the first piece; the end of the line gets its cap
// when the reversed line is traced.
int CalcTraceStart(const PESeg& f, double d, PEGeom::EndCapStyle_T cap, PEList& edges, PEList* connectors) {
  GmPoint S = f.GetEndLoc(PESeg::Start);
  GmPoint T = RndPt(f.EndTangent(PESeg::Start));
  GmPoint back0 = S + T;
  PESeg back(back0.x, back0.y, S.x, S.y);
  GmDPoint r0, R, l0, L;
  back.OffsetEnds(d, r0, R);
  back.OffsetEnds(-d, l0, L);
  int n = 0;
  if (cap == PEGeom::EndCapSquare) {
    GmPoint rr0 = RndPt(r0), rr = RndPt(R), ll0 = RndPt(l0), ll = RndPt(L);
    GmPoint v = RndPt(PESeg(rr0.x, rr0.y, rr.x, rr.y).ExtendedSegPt(d));
    GmPoint w = RndPt(PESeg(ll0.x, ll0.y, ll.x, ll.y).ExtendedSegPt(d));
    n += AddSeg(edges, rr, v) + AddSeg(edges, v, w) + AddSeg(edges, w, ll);
  } else if (cap == PEGeom::EndCapRound) {
    if (PEArc* a = new PEArc(S, Trn(d), RndPt(R), RndPt(L), zem_CKW)) {
      edges.Add(a);
      ++n;
    }
  } else {
    return 0;
  }
  if (connectors) n += AddSeg(*connectors, RndPt(L), S) + AddSeg(*connectors, S, RndPt(R));
  return n;
}

// One side of a line: its pieces offset by d, the corners between them, and
// the joint from the end back to the start (closed line, close set) or the
// start cap.
int CalcTraceSide(const PELine& line, double d, PEGeom::CornerStyle_T corner, PEGeom::EndCapStyle_T cap, PEList& edges,
              PEList* connectors, bool close) {
  PELineSegScan scan(&line);
  PESeg* s = ++scan;
  if (!s) return 0;
  PESeg* first = static_cast<PESeg*>(s->Copy());
  PESeg* cur = static_cast<PESeg*>(s->Copy());
  if (!first || !cur) {
    delete first;
    delete cur;
    return 0;
  }
  int n = 0;
  while (PESeg* nx = ++scan) {
    n += cur->OffsetEdges(d, corner, edges, connectors);
    n += CalcTraceCorner(*cur, *nx, d, corner, edges, connectors);
    delete cur;
    cur = static_cast<PESeg*>(nx->Copy());
    if (!cur) {
      delete first;
      return n;
    }
  }
  n += cur->OffsetEdges(d, corner, edges, connectors);
  if (line.IsClosed() && close) n += CalcTraceCorner(*cur, *first, d, corner, edges, connectors);
  else n += CalcTraceStart(*first, d, cap, edges, connectors);
  delete cur;
  delete first;
  return n;
}

PELine* ReversedCopy(const PELine& l) {
  PELine* r = static_cast<PELine*>(l.Copy());
  if (r) r->Reverse();
  return r;
}

}  // namespace

int PELine::TraceToPolygonEdges(double width, CornerStyle_T corner, EndCapStyle_T cap, ClosedStyle_T closed,
                                PEList& edges, PEList* connectors) const {
  const double h = std::fabs(width) * 0.5;
  int n = CalcTraceSide(*this, h, corner, cap, edges, connectors, true);
  if (!IsClosed() || closed == ClosedBothSides) {
    if (PELine* r = ReversedCopy(*this)) {
      n += CalcTraceSide(*r, h, corner, cap, edges, connectors, true);
      delete r;
    }
  }
  return n;
}

PEPoly* PELine::TraceToPolygon(double width, CornerStyle_T corner, EndCapStyle_T cap, ClosedStyle_T closed) const {
  PEList edges, connectors;
  TraceToPolygonEdges(width, corner, cap, closed, edges, &connectors);
  if (edges.IsEmpty()) return nullptr;
  PEList result;
  PolyGraf::Start();
  {
    PolyGraf g(nullptr, true);
    g.MergeEdgesIntoPoly(&edges, &connectors, false, result);
  }
  PolyGraf::Close();
  PEGeom* p = result.Yank();
  return static_cast<PEPoly*>(p);
}

int PELine::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const {
  const long w = EvenWidth(width);
  PEPoly* p = nullptr;
  if (IsClosed() && GetDir() == zem_CCW) {
    PELine* r = ReversedCopy(*this);
    if (!r) return 0;
    p = r->TraceToPolygon(double(w), corner, cap, ClosedBothSides);
    delete r;
  } else {
    p = TraceToPolygon(double(w), corner, cap, ClosedBothSides);
  }
  if (!p) return 0;
  out.Add(p);
  return 1;
}

int PELine::OffsetEdges(double d, CornerStyle_T corner, PEList& edges, PEList* connectors) const {
  return CalcTraceSide(*this, d, corner, EndCapFlat0, edges, connectors, true);
}

int PELine::Offset(double x, CornerStyle_T corner, PEList& out) const {
  PELine* r = ReversedCopy(*this);
  if (!r) return 0;
  PEList edges, connectors;
  if (x > 0) {
    CalcTraceSide(*this, x, corner, EndCapFlat0, edges, &connectors, true);
    r->MakeEdges(connectors);
  } else {
    CalcTraceSide(*r, -x, corner, EndCapFlat0, edges, &connectors, true);
    MakeEdges(connectors);
  }
  delete r;
  if (edges.IsEmpty()) return 0;
  PEList result;
  PolyGraf::Start();
  {
    PolyGraf g(nullptr, true);
    g.MergeEdgesIntoLine(&edges, &connectors, false, result);
  }
  PolyGraf::Close();
  if (x < 0) result.Reverse();
  if (result.Count() > 1) {
    for (PEGeom* g = result.GetFirst(); g;) {
      PEGeom* nx = g->GetNext();
      GmPoint a, b;
      if (std::fabs(g->Distance(this, a, b)) < kOwnEdgeDist) delete result.Remove(g);
      g = nx;
    }
  }
  int n = static_cast<int>(result.Count());
  out.Join(&result, false);
  return n;
}

int PELine::MillOffset(double x, CornerStyle_T corner, PEList& out) const {
  PEList pieces;
  if (x > 0) {
    CalcTraceSide(*this, x, corner, EndCapFlat0, pieces, nullptr, false);
  } else if (PELine* r = ReversedCopy(*this)) {
    CalcTraceSide(*r, -x, corner, EndCapFlat0, pieces, nullptr, false);
    delete r;
    pieces.Reverse();
  }
  if (pieces.Count() > 1) {
    for (PEGeom* g = pieces.GetFirst(); g && g->GetNext(); g = g->GetNext()) {
      PESeg* p = static_cast<PESeg*>(g);
      PESeg* n = static_cast<PESeg*>(g->GetNext());
      if (p->GetEndLoc(PESeg::End).SameAs(n->GetEndLoc(PESeg::Start), kSnap)) continue;
      SegXs xs;
      if (xs.SegXSeg(p, n) != 1) continue;
      GmPoint pt = xs.GetXPt(0);
      double tp = 0, tn = 0;
      if (!xs.GetPar(SegXs::First, pt, tp) || !xs.GetPar(SegXs::Second, pt, tn)) continue;
      delete p->ParSplit(tp, false);  // p keeps its part before the crossing
      delete n->ParSplit(tn, true);   // n keeps its part after it
      // Each piece rounds its own split point; both end at the crossing, so
      // the path takes no unit step back across itself there.
      const GmVertex at(pt, GmVertex::VtxPlain);
      p->SetEndVtx(PESeg::End, at);
      n->SetEndVtx(PESeg::Start, at);
    }
  }
  PELine* line = new PELine(pieces);
  if (line) out.Add(line);
  return 1;
}

// PEBezier operations that build other geometry from the curve or measure it
// against other pieces: offsets and strokes, the approximation by circular
// arcs (bi-arcs), crossings with every kind of piece by recursive halving,
// and the distance to a straight segment.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "pe_curve_util.h"
#include "pe_curves.h"
#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

namespace {

bool PeBezierOpsNegligible(double x) { return -kEps < x && x < kEps; }
double PeBezierOpsCross(const GmDPoint& a, const GmDPoint& b) { return a.x * b.y - a.y * b.x; }

// Offsets split a piece at most this many times over.
constexpr int kMaxOffsetDepth = 8;
// A piece is split before offsetting when an inner leg leaves the chord at
// more than this angle (degrees).
constexpr double kOffsetSplitAngle = 60.0;
// Bi-arcs: pieces flatter than this become segments; pieces whose end legs
// leave the chord at more than the angle are halved first.
constexpr double kBiArcFlat = 100.0;
constexpr double kBiArcSplitAngle = 75.0;
// Pieces a bi-arc conversion handles at most; more halvings end it.
constexpr int kMaxBiArcPieces = 4096;
// Room for crossings while the recursion runs; the overlap junctions stored
// twice are removed before the result is handed on.
constexpr int kWorkCrossings = 256;

// Unsigned angle (0 to 180 degrees) at e between the directions to a and b.
double AngleBetween(const GmDPoint& e, const GmDPoint& a, const GmDPoint& b) {
  GmDPoint u = a - e, v = b - e;
  return std::atan2(std::fabs(PeBezierOpsCross(u, v)), u.DotProduct(v)) * GmRadToDeg;
}

// Start of the first inner leg's offset (or the end of the last one's).
GmDPoint LegOffset(const PEBezier& c, double d, bool atStart) {
  GmPoint a = c.GetCntrlPt(atStart ? 0 : 3), b = a;
  for (int i = 1; i < 4 && b == a; ++i) b = c.GetCntrlPt(atStart ? i : 3 - i);
  GmDPoint o0, o1;
  if (atStart) {
    PESeg(a.x, a.y, b.x, b.y).OffsetEnds(d, o0, o1);
    return o0;
  }
  PESeg(b.x, b.y, a.x, a.y).OffsetEnds(d, o0, o1);
  return o1;
}

}  // namespace

// ---- offsets --------------------------------------------------------------------

bool PEBezier::OffsetEnds(double d, GmDPoint& s, GmDPoint& e) const {
  s = LegOffset(*this, d, true);
  e = LegOffset(*this, d, false);
  double k0 = EndCurvature(Start), k1 = EndCurvature(End);
  double r0 = k0 == 0.0 ? INFINITY : 1.0 / std::fabs(k0), r1 = k1 == 0.0 ? INFINITY : 1.0 / std::fabs(k1);
  double d0 = k0 >= 0 ? d : -d, d1 = k1 >= 0 ? d : -d;
  return r0 > d0 || r1 > d1;
}

bool PEBezier::GetOffsetMidpoint(double d, GmDPoint& m) const {
  PEBezier c(*this);
  delete c.ParSplit(0.5, false);
  GmDPoint s;
  return c.OffsetEnds(d, s, m);
}

PEBezier* PEBezier::FitPEBezier(const GmDPoint& p0in, const GmDPoint& p3in, const GmDPoint& t0, const GmDPoint& t3,
                                const GmDPoint& m) {
  GmDPoint p0(Rnd(p0in.x), Rnd(p0in.y)), p3(Rnd(p3in.x), Rnd(p3in.y));
  double w = 3.0 * PeBezierOpsCross(t0, t3);
  zem_Assert(!PeBezierOpsNegligible(w), "");
  double u, v;
  if (PeBezierOpsNegligible(w)) {
    // Parallel tangents give no curve through m; the inner points go a
    // third of the chord along the tangents.
    u = v = p0.Distance(p3) / 3.0;
    v = -v;
  } else {
    GmDPoint V(p0.x + p3.x - 2 * m.x, p0.y + p3.y - 2 * m.y);
    u = 4.0 * (V.y * t3.x - V.x * t3.y) / w;
    v = 4.0 * (V.x * t0.y - V.y * t0.x) / w;
  }
  GmPoint q[4] = {RndPt(p0), RndPt(GmDPoint(p0.x + u * t0.x, p0.y + u * t0.y)),
                  RndPt(GmDPoint(p3.x + v * t3.x, p3.y + v * t3.y)), RndPt(p3)};
  return new PEBezier(q);
}

double PEBezier::InnerEndAngle(EndLoc e) const {
  GmDPoint end0(GetCntrlPt(e == Start ? 0 : 3)), other(GetCntrlPt(e == Start ? 3 : 0));
  GmDPoint inner0(GetCntrlPt(e == Start ? 1 : 2));
  return AngleBetween(end0, other, inner0);
}

int PEBezier::OffsetEdges(double d, CornerStyle_T, PEList& out, PEList* connectors) const {
  GmDPoint s, e;
  OffsetEnds(d, s, e);
  return DoOffsetEdges(Trn(d), s, e, out, connectors, 0);
}

int PEBezier::DoOffsetEdges(long d, const GmDPoint& s, const GmDPoint& e, PEList& out, PEList* connectors,
                            int depth) const {
  double t = 0.5;
  int f = Analyze(t, 10.0);
  bool split = f == OneInflection || f == TwoInflections;
  if (!split && (InnerEndAngle(Start) > kOffsetSplitAngle || InnerEndAngle(End) > kOffsetSplitAngle)) {
    split = true;
    t = 0.5;
  }
  if (split && depth != kMaxOffsetDepth) {
    PEBezier first(*this);
    PESeg* second = first.ParSplit(t, false);
    if (!second) return 0;
    GmDPoint ms, me;
    first.OffsetEnds(double(d), ms, me);
    int n = first.DoOffsetEdges(d, s, me, out, connectors, depth + 1);
    n += static_cast<PEBezier*>(second)->DoOffsetEdges(d, me, e, out, connectors, depth + 1);
    delete second;
    return n;
  }
  GmDPoint t0 = EndTangent(Start), t1 = EndTangent(End);
  PESeg* piece = nullptr;
  if (!PeBezierOpsNegligible(PeBezierOpsCross(t0, t1))) {
    t0.Normalize();
    t1.Normalize();
    GmDPoint m;
    if (GetOffsetMidpoint(double(d), m)) piece = FitPEBezier(s, e, t0, t1, m);
  } else {
    GmPoint a = RndPt(s), b = RndPt(e);
    piece = new PESeg(a.x, a.y, b.x, b.y);
  }
  int n = 0;
  if (piece) {
    out.Add(piece);
    n = 1;
  }
  if (connectors) {
    GmPoint p0 = GetCntrlPt(0), p3 = GetCntrlPt(3), a = RndPt(s), b = RndPt(e);
    if (PESeg* c0 = new PESeg(p0.x, p0.y, a.x, a.y)) {
      connectors->Add(c0);
      ++n;
    }
    if (PESeg* c1 = new PESeg(b.x, b.y, p3.x, p3.y)) {
      connectors->Add(c1);
      ++n;
    }
  }
  return n;
}

int PEBezier::Offset(double d, CornerStyle_T corner, PEList& out) const {
  PEList pieces;
  int n = OffsetEdges(d, corner, pieces, nullptr);
  bool joined = true;
  for (const PEGeom* g = pieces.GetFirst(); g && g->GetNext(); g = g->GetNext())
    if (static_cast<const PESeg*>(g)->GetEndLoc(End) != static_cast<const PESeg*>(g->GetNext())->GetEndLoc(Start))
      joined = false;
  if (n <= 1 || joined) {
    while (PEGeom* g = pieces.Yank()) out.Add(g);
    return n;
  }
  // Pieces that do not meet: the offset of the curve as a line instead.
  // Only what this call made is dropped; the caller's list keeps the rest.
  pieces.Clear();
  PELine line(*this);
  return line.Offset(d, corner, out);
}

int PEBezier::MakePoly(long width, CornerStyle_T corner, EndCapStyle_T cap, PEList& out) const {
  long w = EvenWidth(width);
  PELine line(*this);
  PEPoly* p = line.TraceToPolygon(double(w), corner, cap, PELine::ClosedBothSides);
  if (!p) return 0;
  out.Add(p);
  return 1;
}

// ---- bi-arcs ----------------------------------------------------------------------------

double PEBezier::BiArcEndAngle(EndLoc e) const {
  GmDPoint E(GetCntrlPt(e == Start ? 0 : 3)), O(GetCntrlPt(e == Start ? 3 : 0)), C(GetCntrlPt(e == Start ? 1 : 2));
  if (CalcDir(O, E, C) == zem_CKW) return E.InternalAngleDegrees(O, C);
  return -E.InternalAngleDegrees(C, O);
}

bool PEBezier::BiArcSolo(double a, PEList& out) const {
  GmPoint p0 = GetCntrlPt(0), p3 = GetCntrlPt(3);
  double th = a * 0.017453292519943295, len = GmDPoint(p0).Distance(GmDPoint(p3));
  double twoSin = 2.0 * std::sin(th);
  if (!PeBezierOpsNegligible(twoSin)) {
    double r = len / twoSin;
    if (std::fabs(r) <= 715000000.0) {
      GmDPoint c(r * std::sin(th), -r * std::cos(th));
      c.Rotate(p0.SegmentAngleDegrees(p3));
      GmPoint centre = RndPt(c) + p0;
      long radius = Trn(-r);
      zem_CLOCKDIR dir = zem_CCW;
      if (radius < 0) {
        dir = zem_CKW;
        radius = -radius;
      }
      PEArc* arc = new PEArc(centre, radius, p0, p3, dir);
      if (!arc) return false;
      out.Add(arc);
      return true;
    }
  }
  PESeg* s = new PESeg(p0.x, p0.y, p3.x, p3.y);
  if (!s) return false;
  out.Add(s);
  return true;
}

bool PEBezier::BiArcDuet(double a0, double a1, PEList& out) const {
  GmPoint p0 = GetCntrlPt(0), p3 = GetCntrlPt(3);
  const double k = 0.017453292519943295;
  double t0 = a0 * k, t1 = a1 * k, len = GmDPoint(p0).Distance(GmDPoint(p3));
  double S = std::sin((t0 - t1) / 2), A = std::sin(t0 / 2), B = std::sin(t1 / 2);
  if (PeBezierOpsNegligible(A * S) || PeBezierOpsNegligible(B * S)) return BiArcSolo(a0, out);
  double r0 = len * B / (2 * A * S), r1 = len * A / (2 * B * S);
  double x = -r0 * std::sin(t0);
  GmDPoint c0(x, r0 * std::cos(t0)), c1(x, r1 * std::cos(t1)), j(x, r0 * std::cos(t0) - r0);
  double ang = p0.SegmentAngleDegrees(p3);
  for (GmDPoint* p : {&c0, &c1, &j}) p->Rotate(ang);
  GmPoint C0 = RndPt(c0) + p0, C1 = RndPt(c1) + p0, J = RndPt(j) + p0;
  auto arcOf = [](const GmPoint& c, double r, const GmPoint& s, const GmPoint& e) -> PEArc* {
    long radius = Trn(r);
    zem_CLOCKDIR dir = zem_CCW;
    if (radius < 1) {
      dir = zem_CKW;
      radius = -radius;
    }
    return new PEArc(c, radius, s, e, dir);
  };
  PEArc* first = arcOf(C0, r0, p0, J);
  PEArc* second = arcOf(C1, r1, J, p3);
  if (!first || !second) {
    delete first;
    delete second;
    return false;
  }
  out.Add(first);
  out.Add(second);
  return true;
}

int PEBezier::BiArcs(PEList& out) const {
  PEList work;
  PEBezier* start = new PEBezier(*this);
  if (!start) return 0;
  work.Add(start);
  int n = 0, handled = 0;
  bool ok = true;
  while (!work.IsEmpty() && ok && handled++ < kMaxBiArcPieces) {
    auto* piece = static_cast<PEBezier*>(work.GetFirst());
    if (piece->IsFlat(kBiArcFlat)) {
      GmPoint a = piece->GetCntrlPt(0), b = piece->GetCntrlPt(3);
      if (PESeg* s = new PESeg(a.x, a.y, b.x, b.y)) {
        out.Add(s);
        ++n;
      } else {
        ok = false;
      }
    } else {
      double t = 0.5;
      int f = piece->Analyze(t, 10.0);
      bool split = f == OneInflection || f == TwoInflections;
      if (!split && (std::fabs(piece->BiArcEndAngle(Start)) > kBiArcSplitAngle ||
                     std::fabs(piece->BiArcEndAngle(End)) > kBiArcSplitAngle)) {
        split = true;
        t = 0.5;
      }
      if (split) {
        PESeg* first = piece->ParSplit(t, true);
        if (!first) break;
        work.Insert(first, piece);
        continue;
      }
      double a0 = piece->BiArcEndAngle(Start), a1 = piece->BiArcEndAngle(End);
      int before = static_cast<int>(out.Count());
      if (std::fabs(std::fabs(a0) - std::fabs(a1)) < kEps && a0 * a1 < 0)
        ok = piece->BiArcSolo(a0, out);
      else
        ok = piece->BiArcDuet(a0, a1, out);
      n += static_cast<int>(out.Count()) - before;
    }
    delete work.Remove(piece);
  }
  return n;
}

// ---- intersections ------------------------------------------------------------------------

namespace {

// One side of the recursive intersection: a piece, its parameter range on
// the original piece and its split depth.
struct RecSide {
  const PESeg* piece;
  double r0, r1;
  int depth;
};

struct XingBuf {
  GmPoint pts[kWorkCrossings];
  double par[kWorkCrossings];
  double otherPar[kWorkCrossings];
  int count = 0;
  // Stretches of this curve's parameter where flat pieces lay on each other.
  std::vector<std::pair<double, double>> overlaps;
};

double MapPar(double s, double r0, double r1) {
  if (s == 0.0) return r0;
  if (s == 1.0) return r1;
  return r0 + s * (r1 - r0);
}

int IntersectFlats(const RecSide& a, const RecSide& b, XingBuf& xs, bool& overlap) {
  GmPoint pts[2];
  double pa[2], pb[2];
  bool coincident = false;
  PESeg ca(a.piece->GetEndVtx(PESeg::Start), a.piece->GetEndVtx(PESeg::End));
  PESeg cb(b.piece->GetEndVtx(PESeg::Start), b.piece->GetEndVtx(PESeg::End));
  int m = ca.IntersectSeg(cb, pts, pa, pb, coincident);
  int added = 0;
  // A piece flat by its depth limit may still bow away from its chord: the
  // parameter of a chord crossing is taken where it projects onto the piece.
  auto onPiece = [&pts](const RecSide& side, double chordPar, int i) {
    if (chordPar == 0.0 || chordPar == 1.0) return MapPar(chordPar, side.r0, side.r1);
    return MapPar(side.piece->PointProject(pts[i]), side.r0, side.r1);
  };
  for (int i = 0; i < m; ++i) {
    double t = coincident ? MapPar(pa[i], a.r0, a.r1) : onPiece(a, pa[i], i);
    double u = b.piece->ParsAbsolute() ? b.piece->PointInvert(pts[i])
               : coincident             ? MapPar(pb[i], b.r0, b.r1)
                                        : onPiece(b, pb[i], i);
    if (coincident) {
      // Ends of overlapping stretches are kept even when repeated: a junction
      // of two stretches shows up twice and is removed as such later.
      if (xs.count < kWorkCrossings) {
        xs.pts[xs.count] = pts[i];
        xs.par[xs.count] = t;
        xs.otherPar[xs.count] = u;
        ++xs.count;
        ++added;
      }
    } else if (PESeg::NewIntersection(pts[i], t, u, xs.pts, xs.count, xs.par, xs.otherPar, kWorkCrossings)) {
      ++added;
    }
  }
  overlap = coincident && added > 1;
  if (overlap) {
    double t0 = MapPar(pa[0], a.r0, a.r1), t1 = MapPar(pa[1], a.r0, a.r1);
    xs.overlaps.emplace_back(std::min(t0, t1), std::max(t0, t1));
  }
  return added;
}

// Halves a piece (when wanted) into owned copies with their ranges.
int SplitAndAdjustRanges(const RecSide& s, bool split, RecSide out[2], PESeg* owned[2]) {
  owned[0] = owned[1] = nullptr;
  if (!split) {
    out[0] = s;
    return 1;
  }
  auto* copy = static_cast<PESeg*>(s.piece->Copy());
  if (!copy) return 0;
  double t = 0.5;
  PESeg* second = copy->IntSplit(t);
  if (!second) {
    delete copy;
    return 0;
  }
  double b;
  if (copy->ParsAbsolute()) {
    b = t;
    if (s.r0 > s.r1) {
      while (b > s.r0) b -= 360.0;
      while (b < s.r1) b += 360.0;
    } else {
      while (b < s.r0) b += 360.0;
      while (b > s.r1) b -= 360.0;
    }
  } else {
    b = s.r0 + t * (s.r1 - s.r0);
  }
  owned[0] = copy;
  owned[1] = second;
  out[0] = RecSide{copy, s.r0, b, s.depth + 1};
  out[1] = RecSide{second, b, s.r1, s.depth + 1};
  return 2;
}

int RecIntersect(const RecSide& a, const RecSide& b, const int limits[2], XingBuf& xs, bool& overlap) {
  overlap = false;
  bool flatA = a.depth >= limits[0] || a.piece->IsFlat(1.0);
  bool flatB = b.depth >= limits[1] || b.piece->IsFlat(1.0);
  if (flatA && flatB) return IntersectFlats(a, b, xs, overlap);
  bool splitA = !flatA, splitB = !flatB;
  if (splitA && splitB) {
    GmBbox ba = a.piece->Bounds(), bb = b.piece->Bounds();
    int64_t sa = std::max<int64_t>(int64_t(ba.Right()) - ba.Left(), int64_t(ba.Top()) - ba.Bottom());
    int64_t sb = std::max<int64_t>(int64_t(bb.Right()) - bb.Left(), int64_t(bb.Top()) - bb.Bottom());
    if (sa > sb)
      splitB = false;
    else
      splitA = false;
  }
  RecSide pa[2], pb[2];
  PESeg *ownA[2], *ownB[2];
  int na = SplitAndAdjustRanges(a, splitA, pa, ownA);
  int nb = SplitAndAdjustRanges(b, splitB, pb, ownB);
  int first = xs.count, sum = 0, overlaps = 0;
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) {
      if (!pa[i].piece->Bounds().Overlaps(pb[j].piece->Bounds())) continue;
      bool ov = false;
      sum += RecIntersect(pa[i], pb[j], limits, xs, ov);
      overlaps += ov;
    }
  overlap = overlaps > 0;
  if (overlaps > 1) {
    // Junctions of adjacent overlapping stretches show up more than once at
    // one parameter on this curve; every copy goes, so the overlap stays
    // reported by its outer ends.
    int w = first;
    for (int r = first; r < xs.count; ++r) {
      bool repeated = false;
      for (int k = first; k < xs.count && !repeated; ++k) repeated = k != r && std::fabs(xs.par[k] - xs.par[r]) < kEps;
      if (repeated) continue;
      xs.pts[w] = xs.pts[r];
      xs.par[w] = xs.par[r];
      xs.otherPar[w] = xs.otherPar[r];
      ++w;
    }
    xs.count = w;
  }
  for (PESeg* s : {ownA[0], ownA[1], ownB[0], ownB[1]}) delete s;
  return sum;
}

// Crossings strictly inside a stretch where the curves lie on each other are
// junctions of the halving, not crossings: only the stretches' outer ends
// stay.
void DropInsideOverlaps(XingBuf& xs) {
  std::sort(xs.overlaps.begin(), xs.overlaps.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& o : xs.overlaps) {
    if (!merged.empty() && o.first <= merged.back().second + kEps)
      merged.back().second = std::max(merged.back().second, o.second);
    else
      merged.push_back(o);
  }
  int w = 0;
  for (int r = 0; r < xs.count; ++r) {
    bool inside = false;
    for (const auto& m : merged) inside = inside || (xs.par[r] > m.first + kEps && xs.par[r] < m.second - kEps);
    if (inside) continue;
    xs.pts[w] = xs.pts[r];
    xs.par[w] = xs.par[r];
    xs.otherPar[w] = xs.otherPar[r];
    ++w;
  }
  xs.count = w;
}

// Exact point and derivative of a Bezier (relative parameter) or a circular
// arc (angle in degrees) in doubles.
void ExactAt(const PESeg& s, double t, GmDPoint& p, GmDPoint& d) {
  if (s.GetGeomType() == PE_BEZIER) {
    auto& b = static_cast<const PEBezier&>(s);
    p = GmDPoint(b.EvaluateC(PEBezier::CoordX, t), b.EvaluateC(PEBezier::CoordY, t));
    d = b.Differentiate(1, t);
    return;
  }
  auto& a = static_cast<const PEArc&>(s);
  double r = a.GetRadius(), th = t * GmDegToRad;
  p = GmDPoint(a.GetCenter().x + r * std::cos(th), a.GetCenter().y + r * std::sin(th));
  d = GmDPoint(-r * std::sin(th) * GmDegToRad, r * std::cos(th) * GmDegToRad);
}

// Newton steps on the exact curves from a crossing of two flat chords: the
// chords of the halving stand up to a few units off the curves. A step that
// leaves either piece or wanders off keeps the crossing as found.
void Polish(const PESeg& a, const PESeg& b, GmPoint& pt, double& t, double& u) {
  constexpr int kSteps = 12;
  double tt = t, uu = u;
  GmDPoint pa, da, pb, db;
  ExactAt(a, tt, pa, da);
  ExactAt(b, uu, pb, db);
  // The search may move about as far as the two pieces stand apart at the
  // start, and never less than this.
  GmDPoint start = pa;
  double reach = std::max(100.0, 2.0 * pa.Distance(pb));
  for (int i = 0; i < kSteps; ++i) {
    GmDPoint f = pa - pb;
    if (f.Norm() < 1e-6) break;
    double det = -da.x * db.y + da.y * db.x;
    if (det == 0.0) return;
    tt += (f.x * db.y - f.y * db.x) / det;
    uu += (da.y * f.x - da.x * f.y) / det;
    ExactAt(a, tt, pa, da);
    ExactAt(b, uu, pb, db);
  }
  if (!std::isfinite(tt) || !std::isfinite(uu) || pa.Distance(pb) > 0.5) return;
  if (!a.ParInRange(tt) || !b.ParInRange(uu) || pa.Distance(start) > reach) return;
  t = tt;
  u = uu;
  pt = RndPt(pa);
}

// Crossings that the polishing brought within the end snap of one another
// are one crossing.
void DropRepeats(XingBuf& xs) {
  int w = 0;
  for (int r = 0; r < xs.count; ++r) {
    bool seen = false;
    for (int k = 0; k < w && !seen; ++k) seen = xs.pts[k].SameAs(xs.pts[r], kSnap) || std::fabs(xs.par[k] - xs.par[r]) < 1e-9;
    if (seen) continue;
    xs.pts[w] = xs.pts[r];
    xs.par[w] = xs.par[r];
    xs.otherPar[w] = xs.otherPar[r];
    ++w;
  }
  xs.count = w;
}

// Copies the crossings into the caller's arrays of SegXs::kMax entries.
int Deliver(const XingBuf& xs, GmPoint pts[], double par[], double otherPar[]) {
  int n = std::min(xs.count, int(SegXs::kMax));
  for (int i = 0; i < n; ++i) {
    pts[i] = xs.pts[i];
    par[i] = xs.par[i];
    otherPar[i] = xs.otherPar[i];
  }
  return n;
}

}  // namespace

int PEBezier::ComputeMaxDepth(double x) const {
  GmDPoint p[4];
  for (int i = 0; i < 4; ++i) p[i] = GmDPoint(GetCntrlPt(i));
  GmDPoint a(p[2].x - 2 * p[1].x + p[0].x, p[2].y - 2 * p[1].y + p[0].y);
  GmDPoint b(p[3].x - 2 * p[2].x + p[1].x, p[3].y - 2 * p[2].y + p[1].y);
  double l = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  const double k = 1.06066017177975;
  if (k * l + 1.0 == 1.0) return 0;
  double d = std::ceil(0.5 * std::log2(k * l * x));
  return d > 0 ? int(d) : 0;
}

int PEBezier::DoRecIntersect(const PESeg& other, GmPoint pts[], double par[], double otherPar[],
                             const double range[2], const double otherRange[2], const int limits[2],
                             bool& overlap) const {
  overlap = false;
  if (!Bounds().Overlaps(other.Bounds())) return 0;
  // The crossings gathered so far by the caller stay in front.
  XingBuf xs;
  RecSide a{this, range[0], range[1], 0}, b{&other, otherRange[0], otherRange[1], 0};
  RecIntersect(a, b, limits, xs, overlap);
  if (overlap) DropInsideOverlaps(xs);
  if (!overlap) {
    for (int i = 0; i < xs.count; ++i) Polish(*this, other, xs.pts[i], xs.par[i], xs.otherPar[i]);
    DropRepeats(xs);
  }
  return Deliver(xs, pts, par, otherPar);
}

int PEBezier::IntersectBezier(const PEBezier& other, GmPoint pts[], double par[], double otherPar[],
                              bool& overlap) const {
  overlap = false;
  if (!ApproxBounds().Overlaps(other.ApproxBounds())) return 0;
  const double range[2] = {0.0, 1.0};
  const int limits[2] = {ComputeMaxDepth(1.0), other.ComputeMaxDepth(1.0)};
  int n = DoRecIntersect(other, pts, par, otherPar, range, range, limits, overlap);
  CheckMatchingEnds(other, pts, n, par, otherPar, SegXs::kMax);
  return n;
}

int PEBezier::IntersectArc(const PEArc& arc, GmPoint pts[], double par[], double otherPar[]) const {
  if (!ApproxBounds().Overlaps(arc.ApproxBounds())) return 0;
  const double range[2] = {0.0, 1.0};
  // The arc's own range: rising for a counter-clockwise arc, falling for a
  // clockwise one.
  double arcRange[2];
  arc.ParameterRange(arcRange[0], arcRange[1]);
  double r = std::max<long>(arc.GetRadius(), 1);
  int arcDepth = int(std::trunc(std::log2(kPi / std::acos(1.0 - 1.0 / r))));
  const int limits[2] = {ComputeMaxDepth(1.0), std::max(arcDepth, 0)};
  bool overlap = false;
  int n = DoRecIntersect(arc, pts, par, otherPar, range, arcRange, limits, overlap);
  CheckMatchingEnds(arc, pts, n, par, otherPar, SegXs::kMax);
  return n;
}

int PEBezier::IntersectEllarc(const PEEllarc& ell, GmPoint pts[], double par[], double otherPar[]) const {
  if (!ApproxBounds().Overlaps(ell.ApproxBounds())) return 0;
  PEEllipse el = ell.AssocEllipse();
  if (!el.Valid()) return 0;
  GmMatrix m = el.EllToCirXform();
  auto map = [&m](const GmPoint& p) { return RndPt(m.Transform(GmDPoint(p))); };
  PEBezier mapped(map(GetCntrlPt(0)), map(GetCntrlPt(1)), map(GetCntrlPt(2)), map(GetCntrlPt(3)));
  PEArc circle(GmPoint(0, 0), el.GetMajorRadius(), map(ell.GetEndLoc(Start)), map(ell.GetEndLoc(End)), ell.GetDir());
  double arcPar[SegXs::kMax];
  int found = mapped.IntersectArc(circle, pts, par, arcPar);
  // Back on this curve, crossings within the end snap of one another (the
  // map stretches distances) are one.
  int n = 0;
  for (int i = 0; i < found; ++i) {
    GmPoint p = Evaluate(par[i]);
    bool seen = false;
    for (int k = 0; k < n && !seen; ++k) seen = pts[k].SameAs(p, kSnap);
    if (seen) continue;
    pts[n] = p;
    par[n] = par[i];
    otherPar[n] = el.PointInvert(p);
    ++n;
  }
  return n;
}

int PEBezier::IntersectSeg(const PESeg& seg, GmPoint pts[], double par[], double otherPar[]) const {
  if (!ApproxBounds().Overlaps(seg.ApproxBounds())) return 0;
  double alpha = -seg.AngleDegrees();
  GmPoint e = seg.GetEndLoc(End);
  e.Rotate(alpha);
  PEBezier turned(*this);
  turned.PESeg::Rotate(alpha);
  turned.inner[0].Rotate(alpha);
  turned.inner[1].Rotate(alpha);
  double a[4], r[3];
  turned.StandardMonomialC(CoordY, a);
  a[0] -= e.y;
  int m = SolveCubic(a, r);
  if (m == 0) return 0;
  int n = 0;
  for (int i = 0; i < m; ++i) {
    if (!ParInRange(r[i])) continue;
    GmPoint p = Evaluate(r[i]);
    double u = seg.PointInvert(p);
    if (u < 0.0 || u > 1.0) continue;
    NewIntersection(p, r[i], u, pts, n, par, otherPar, SegXs::kMax);
  }
  CheckMatchingEnds(seg, pts, n, par, otherPar, SegXs::kMax);
  return n;
}

// ---- distances ---------------------------------------------------------------------------

int PEBezier::SegParallelPars(const PESeg& seg, double pars[2]) const {
  GmDPoint p[4];
  for (int i = 0; i < 4; ++i) p[i] = GmDPoint(GetCntrlPt(i));
  GmDPoint d1 = p[1] - p[0], d2 = p[2] - p[1], d3 = p[3] - p[2];
  GmDPoint dir = GmDPoint(seg.GetEndLoc(End)) - GmDPoint(seg.GetEndLoc(Start));
  GmDPoint c1(2 * (d2.x - d1.x), 2 * (d2.y - d1.y)), c2(d3.x - 2 * d2.x + d1.x, d3.y - 2 * d2.y + d1.y);
  double q[3] = {PeBezierOpsCross(d1, dir), PeBezierOpsCross(c1, dir), PeBezierOpsCross(c2, dir)};
  return SolveQuadratic(q, pars);
}

double PEBezier::DistToSeg(const PESeg* other, GmPoint& mine, GmPoint& theirs) const {
  double best = DoDistToSeg(other, mine, theirs);
  GmPoint a = other->GetEndLoc(Start), b = other->GetEndLoc(End);
  if (a == b) return best;
  GmLCoord line{GmDPoint(a), GmDPoint(b)};
  double pars[2];
  int n = SegParallelPars(*other, pars);
  for (int i = 0; i < n; ++i) {
    if (!ParInRange(pars[i])) continue;
    GmPoint p = Evaluate(pars[i]);
    double d = line.Distance(GmDPoint(p));
    if (d >= best) continue;
    GmPoint f = RndPt(line.Project(GmDPoint(p)));
    double u = other->PointInvert(f);
    if (u < 0.0 || u > 1.0) continue;
    best = d;
    mine = p;
    theirs = f;
  }
  return best;
}

double PEBezier::DistToArc(const PEArc* other, GmPoint& mine, GmPoint& theirs) const {
  return DoDistToCurvedSeg(other, mine, theirs);
}

double PEBezier::DistToBezier(const PEBezier* other, GmPoint& mine, GmPoint& theirs) const {
  return DoDistToCurvedSeg(other, mine, theirs);
}

double PEBezier::DistToEllarc(const PEEllarc* other, GmPoint& mine, GmPoint& theirs) const {
  return DoDistToCurvedSeg(other, mine, theirs);
}

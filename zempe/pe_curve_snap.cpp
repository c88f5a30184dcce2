// Snap points of the curved pieces and the ellipse: walks over the curve
// sectorized with a coarse tolerance, where the circle through three
// consecutive vertices stands in for the curve near each change of side of
// the reference point; and the nearest point of an ellipse by direct search.
#include <cmath>
#include <initializer_list>

#include "pe_curve_util.h"
#include "pe_curves.h"
#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

namespace {

// Tolerance of the sectorized curve the snap walks go over.
constexpr double kSnapTol = 100.0;

// The circle through a, b, c as an arc from a to c, or the segment a c when
// the three points are collinear. The caller deletes it.
PESeg* LocalPiece(const GmPoint& a, const GmPoint& b, const GmPoint& c) {
  // Worked relative to a, which keeps the products small.
  GmDPoint u = GmDPoint(b) - GmDPoint(a), v = GmDPoint(c) - GmDPoint(a);
  double det = 2.0 * (u.x * v.y - u.y * v.x);
  if (a != c && std::fabs(det) > 1e-5) {
    double uu = u.SqrNorm(), vv = v.SqrNorm();
    GmDPoint m((v.y * uu - u.y * vv) / det, (u.x * vv - v.x * uu) / det);
    double r = m.Norm();
    m = m + GmDPoint(a);
    if (std::fabs(m.x) < kMaxCoord && std::fabs(m.y) < kMaxCoord)
      return new PEArc(RndPt(m), Trn(r), a, c, CalcDir(a, b, c));
  }
  return new PESeg(a.x, a.y, c.x, c.y);
}

GmDPoint Mid(const PESeg& s) {
  GmDPoint a(s.GetEndLoc(PESeg::Start)), b(s.GetEndLoc(PESeg::End));
  return GmDPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

GmDPoint Dir(const PESeg& s) { return GmDPoint(s.GetEndLoc(PESeg::End)) - GmDPoint(s.GetEndLoc(PESeg::Start)); }

// Keeps the candidate nearest to the cursor; a later one wins a tie.
struct Best {
  bool have = false;
  GmPoint pt, second;
  double dist = 0.0;
  void Offer(const GmPoint& p, const GmPoint& s, const GmPoint& pick) {
    double d = GmDPoint(p).Distance(GmDPoint(pick));
    if (!have || d <= dist) {
      have = true;
      pt = p;
      second = s;
      dist = d;
    }
  }
  bool Answer(GmPoint& out, GmPoint* sec) const {
    if (!have) return false;
    out = pt;
    if (sec) *sec = second;
    return true;
  }
};

enum class Walk { Tangent, Perpendicular };

int SideOf(const PESeg& s, const GmPoint& from, Walk w) {
  GmDPoint d = Dir(s), v = GmDPoint(from) - Mid(s);
  double k = w == Walk::Tangent ? d.x * v.y - d.y * v.x : d.DotProduct(v);
  return k < 0 ? -1 : 1;
}

bool Ask(const PESeg& s, Walk w, const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint& sec) {
  return w == Walk::Tangent ? s.GetTangentPoint(from, pick, out, &sec) : s.GetPerpendicularPoint(from, pick, out, &sec);
}

// The foot of from falls on the piece.
bool FootOnPiece(const PESeg& s, const GmPoint& from) {
  GmDPoint d = Dir(s);
  double p0 = d.DotProduct(GmDPoint(from) - GmDPoint(s.GetEndLoc(PESeg::Start)));
  double p1 = d.DotProduct(GmDPoint(from) - GmDPoint(s.GetEndLoc(PESeg::End)));
  return (p0 < 0) != (p1 < 0);
}

bool DoWalk(const PEList& pieces, Walk w, const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) {
  const PEGeom* firstG = pieces.GetFirst();
  if (!firstG) return false;
  const PESeg* first = static_cast<const PESeg*>(firstG);
  if (w == Walk::Tangent && !first->GetNext()) return first->GetTangentPoint(from, pick, out, second);
  Best best;
  GmPoint p, s;
  if (w == Walk::Perpendicular && FootOnPiece(*first, from) && Ask(*first, w, from, pick, p, s)) best.Offer(p, s, pick);
  const PESeg* prev = first;
  int prevSide = SideOf(*first, from, w);
  for (const PEGeom* g = first->GetNext(); g; g = g->GetNext()) {
    const PESeg* cur = static_cast<const PESeg*>(g);
    int side = SideOf(*cur, from, w);
    if (side != prevSide) {
      PESeg* local = LocalPiece(prev->GetEndLoc(PESeg::Start), cur->GetEndLoc(PESeg::Start), cur->GetEndLoc(PESeg::End));
      if (local && Ask(*local, w, from, pick, p, s)) best.Offer(p, s, pick);
      delete local;
    }
    prev = cur;
    prevSide = side;
  }
  const PESeg* last = static_cast<const PESeg*>(pieces.GetLast());
  // A closed outline also changes side across its seam.
  if (last != first && last->GetEndLoc(PESeg::End) == first->GetEndLoc(PESeg::Start) &&
      SideOf(*first, from, w) != prevSide) {
    PESeg* local = LocalPiece(last->GetEndLoc(PESeg::Start), first->GetEndLoc(PESeg::Start), first->GetEndLoc(PESeg::End));
    if (local && Ask(*local, w, from, pick, p, s)) best.Offer(p, s, pick);
    delete local;
  }
  if (w == Walk::Perpendicular && last != first && FootOnPiece(*last, from) && Ask(*last, w, from, pick, p, s))
    best.Offer(p, s, pick);
  return best.Answer(out, second);
}

// The curve's sectorized pieces; false when none could be made.
bool Pieces(const PESeg& curve, PEList& out) {
  PEGeom* s = curve.Sectorize(kSnapTol);
  if (!s) return false;
  s->MakeEdges(out);
  delete s;
  return !out.IsEmpty();
}

}  // namespace

namespace pe {

GmDPoint NearestOnLocalEllipse(double a, double b, const GmDPoint& p) {
  auto sq = [&](double u) {
    double dx = a * std::cos(u) - p.x, dy = b * std::sin(u) - p.y;
    return dx * dx + dy * dy;
  };
  const double step = GmDegToRad;
  double bestU = 0.0, best = sq(0.0);
  for (int k = 1; k < 360; ++k) {
    double d = sq(k * step);
    if (d < best) {
      best = d;
      bestU = k * step;
    }
  }
  // Golden-section search inside the bracket of the best sample.
  double lo = bestU - step, hi = bestU + step;
  const double g = 0.6180339887498949;
  for (int i = 0; i < 80; ++i) {
    double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    if (sq(m1) < sq(m2))
      hi = m2;
    else
      lo = m1;
  }
  double u = (lo + hi) / 2;
  return GmDPoint(a * std::cos(u), b * std::sin(u));
}

bool SnapWalkTangent(const PEList& pieces, const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) {
  return DoWalk(pieces, Walk::Tangent, from, pick, out, second);
}

bool SnapWalkPerpendicular(const PEList& pieces, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                           GmPoint* second) {
  return DoWalk(pieces, Walk::Perpendicular, from, pick, out, second);
}

bool CurveSegMidPoint(const PESeg& curve, GmPoint& out, GmPoint* second) {
  PEList pieces;
  if (!Pieces(curve, pieces)) return false;
  double total = 0.0;
  for (const PEGeom* g = pieces.GetFirst(); g; g = g->GetNext()) total += g->GetLength();
  const PESeg* at = static_cast<const PESeg*>(pieces.GetFirst());
  double run = 0.0, remainder = 0.0;
  if (total > 0.0) {
    for (const PEGeom* g = pieces.GetFirst(); g; g = g->GetNext()) {
      at = static_cast<const PESeg*>(g);
      run += g->GetLength();
      if (run >= total / 2 || !g->GetNext()) {
        remainder = run - total / 2;
        break;
      }
    }
  }
  GmPoint onPiece = RndPt(at->ExtendedSegPt(-remainder));
  out = curve.Evaluate(curve.PointProject(onPiece));
  if (second) *second = at->GetEndLoc(PESeg::End);
  return true;
}

bool CurveTangentPoint(const PESeg& curve, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                       GmPoint* second) {
  PEList pieces;
  return Pieces(curve, pieces) && SnapWalkTangent(pieces, from, pick, out, second);
}

bool CurvePerpendicularPoint(const PESeg& curve, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                             GmPoint* second) {
  PEList pieces;
  return Pieces(curve, pieces) && SnapWalkPerpendicular(pieces, from, pick, out, second);
}

bool CurveNearestPoint(const PESeg& curve, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                       GmPoint* second) {
  GmPoint s = curve.GetEndLoc(PESeg::Start), e = curve.GetEndLoc(PESeg::End);
  double ds = GmDPoint(from).Distance(GmDPoint(s)), de = GmDPoint(from).Distance(GmDPoint(e));
  GmPoint p, ps;
  if (CurvePerpendicularPoint(curve, from, from, p, &ps)) {
    double dp = GmDPoint(from).Distance(GmDPoint(p));
    if (dp < ds && dp < de) {
      out = p;
      if (second) *second = ps;
      return true;
    }
  }
  if (ds < de)
    out = s;
  else if (de < ds)
    out = e;
  else
    out = GmDPoint(pick).Distance(GmDPoint(e)) > GmDPoint(pick).Distance(GmDPoint(s)) ? s : e;
  GmPoint other = out == s ? e : s;
  GmPoint v = other - out;
  if (second) *second = out + GmPoint(v.y, -v.x);
  return true;
}

}  // namespace pe

// PEBezier: the cubic Bezier piece. Evaluation and derivatives by de
// Casteljau's scheme, inflection and loop analysis, monotone splitting,
// bounds, flatness and sectorizing, point projection, joining and the saved
// text form. Offsets, arc fitting and intersections are in pe_bezier_ops.cpp.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <istream>
#include <ostream>

#include "pe_curve_util.h"
#include "pe_curves.h"
#include "pe_line.h"
#include "pe_util.h"

using namespace pe;

namespace {

// Both comparisons fail for NaN, so a NaN is never taken for negligible.
bool Negligible(double x) { return -kEps < x && x < kEps; }

// Ends of a monotone test within this many units of an extreme point make
// the extreme part of the end (the engine's end snap).
constexpr int32_t kExtremeSnap = kSnap;
// Monotone splitting and point searches never go deeper than this.
constexpr int kPeBezierMaxSplitDepth = 32;
constexpr int kMaxPointSearch = 64;
// Newton steps of the point projection and its restarts near the seed.
constexpr int kMaxProjectionEvals = 16;
// Tried in this order around the seed and then clamped: from a seed of 0.95 the first restart asks
// for 1.05 and starts at 1.
constexpr double kRestartOffsets[3] = {0.1, -0.1, 0.2};
// Distances (units) below which the projection stops improving.
constexpr double kProjectionSettle = 0.25;

double Cross(const GmDPoint& a, const GmDPoint& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

PEBezier::PEBezier(const GmPoint& p0, const GmPoint& p1, const GmPoint& p2, const GmPoint& p3) {
  end[0] = GmVertex(p0, GmVertex::VtxPlain);
  inner[0] = GmVertex(p1, GmVertex::VtxBezier);
  inner[1] = GmVertex(p2, GmVertex::VtxBezier);
  end[1] = GmVertex(p3, GmVertex::VtxPlain);
}

// There is no range check: an index other than 0, 1 or 2 gives the end point.
GmPoint PEBezier::GetCntrlPt(int i) const {
  if (i == 0) return end[0].GetLoc();
  if (i == 1) return inner[0].GetLoc();
  if (i == 2) return inner[1].GetLoc();
  return end[1].GetLoc();
}

// The array has room for five vertices but only the first four are written; the return value tells
// the caller how many count.
int PEBezier::GetDefVtxs(GmVertex out[5]) const {
  out[0] = end[0];
  out[1] = inner[0];
  out[2] = inner[1];
  out[3] = end[1];
  return 4;
}

// Rounds to the grid and leaves the monotone flag alone, so a caller that changes the shape has to
// set the flag itself, as ParSplit() and PointOnSeg() do.
void PEBezier::SetPoints(const GmDPoint pts[4]) {
  end[0].SetLoc(RndPt(pts[0]));
  inner[0].SetLoc(RndPt(pts[1]));
  inner[1].SetLoc(RndPt(pts[2]));
  end[1].SetLoc(RndPt(pts[3]));
}

// ---- one-dimensional routines ---------------------------------------------------

void PEBezier::AlternateCoordsC(Coords c, double w[7]) const {
  // The control values go to positions 0, 2, 4 and 6; the odd gaps are where DifferentiateC()
  // writes its first level.
  for (int i = 0; i < 7; ++i) w[i] = 0.0;
  for (int i = 0; i < 4; ++i) {
    GmPoint p = GetCntrlPt(i);
    w[2 * i] = c == CoordX ? p.x : p.y;
  }
}

double PEBezier::EvaluateC(Coords c, double t) const { return DifferentiateC(c, 0, t); }

double PEBezier::DifferentiateC(Coords c, int k, double t) const {
  // The factors are 3!/(3 - k)!, the constants that k differentiations of a cubic bring out. For
  // values 0, 10, 20, 30 and k = 1, the first level gives the differences 10, 10, 10, the blends
  // keep 10, and the result is 3 * 10 = 30.
  static const double kFactor[4] = {1.0, 3.0, 6.0, 6.0};
  if (k < 0 || k > 3) return 0.0;
  double w[7];
  AlternateCoordsC(c, w);
  // Level L fills the odd or even positions between the entries of level
  // L - 1; the first k levels take differences instead of blends.
  for (int level = 1; level <= 3; ++level)
    for (int pos = level; pos <= 6 - level; pos += 2)
      w[pos] = level <= k ? w[pos + 1] - w[pos - 1] : (1 - t) * w[pos - 1] + t * w[pos + 1];
  // Level 3 writes only the middle position, so the final value of the scheme stands at w[3].
  return w[3] * kFactor[k];
}

// Coefficients without their binomial factors: the coordinate is a[0] + 3 a[1] t + 3 a[2] t^2 +
// a[3] t^3. The other two forms are scaled from this one.
void PEBezier::FactoredMonomialC(Coords c, double a[4]) const {
  double p[4];
  for (int i = 0; i < 4; ++i) p[i] = c == CoordX ? GetCntrlPt(i).x : GetCntrlPt(i).y;
  a[0] = p[0];
  a[1] = p[1] - p[0];
  a[2] = p[2] - 2 * p[1] + p[0];
  a[3] = p[3] - 3 * p[2] + 3 * p[1] - p[0];
}

void PEBezier::StandardMonomialC(Coords c, double a[4]) const {
  FactoredMonomialC(c, a);
  a[1] *= 3;
  a[2] *= 3;
}

// Yields the value and the first, second and third derivatives at t = 0, which is the form
// Analyze() builds its determinants from.
void PEBezier::QuotientMonomialC(Coords c, double a[4]) const {
  FactoredMonomialC(c, a);
  a[1] *= 3;
  a[2] *= 6;
  a[3] *= 6;
}

GmDPoint PEBezier::Differentiate(int k, double t) const {
  return GmDPoint(DifferentiateC(CoordX, k, t), DifferentiateC(CoordY, k, t));
}

// The result is in whole units; code that needs the fraction calls EvaluateC() for each
// coordinate, as PointOnSeg() does for its foot point.
GmPoint PEBezier::Evaluate(double t) const { return GmPoint(Trn(EvaluateC(CoordX, t)), Trn(EvaluateC(CoordY, t))); }

// ---- analysis ---------------------------------------------------------------------

bool PEBezier::HasConvexControlPoly() const {
  GmPoint p0 = GetCntrlPt(0), p1 = GetCntrlPt(1), p2 = GetCntrlPt(2), p3 = GetCntrlPt(3);
  // Compares the turn at p1 with the one at p3, and the turn at p2 with the one at p0. In an
  // S-shaped polygon such as (0,0), (10,10), (20,-10), (30,0) the turns at p1 and p3 are opposite,
  // so it fails.
  return CalcDir(p0, p1, p2) == CalcDir(p2, p3, p0) && CalcDir(p1, p2, p3) == CalcDir(p3, p0, p1);
}

// Classifies the curve by the zeros of the cross product of its first and second derivatives. t is
// written only when an inflection inside the curve is found; Cusp and Loop are returned without
// setting it.
int PEBezier::Analyze(double& t, double tol) const {
  if (HasConvexControlPoly()) return NoInflection;
  double qx[4], qy[4];
  QuotientMonomialC(CoordX, qx);
  QuotientMonomialC(CoordY, qy);
  // The cross product works out to (D/2) u^2 - E u + F. For (0,0), (10,10), (20,-10), (30,0) this
  // gives D = 0, E = -10800 and F = -5400, so the single root is F / E = 0.5.
  double D = qy[3] * qx[2] - qy[2] * qx[3];
  double E = qy[1] * qx[3] - qx[1] * qy[3];
  double F = qx[1] * qy[2] - qy[1] * qx[2];
  // The tolerance is a distance in units, not a parameter range: a root whose point falls within
  // it of either end does not count as an inflection.
  int32_t itol = Trn(tol);
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  auto inside = [&](double u) {
    if (!(u > 0.0 && u < 1.0)) return false;
    GmPoint p = Evaluate(u);
    return !p.SameAs(s, itol) && !p.SameAs(e, itol);
  };
  // Without a square term the equation is linear, and dividing by D below would be impossible.
  if (Negligible(D)) {
    if (Negligible(E)) return NoInflection;
    double u = F / E;
    if (!inside(u)) return NoInflection;
    t = u;
    return OneInflection;
  }
  // The roots are h plus and minus the square root of delta. A double root means a cusp, and no
  // real root means a loop.
  double h = E / D, delta = h * h - 2 * F / D;
  if (Negligible(delta)) return Cusp;
  if (delta < 0) return Loop;
  int n = 0;
  for (double u : {h + std::sqrt(delta), h - std::sqrt(delta)})
    if (inside(u)) {
      // With both roots inside, the second pass overwrites the first, so t ends as the smaller
      // root.
      t = u;
      ++n;
    }
  // The count itself is the classification, so the enumerators for no, one and two inflections
  // must keep the values 0, 1 and 2.
  return n;
}

// ---- extremes, monotonicity, bounds --------------------------------------------------

int PEBezier::ExtremePars(double pars[4], bool valid[4]) const {
  // Slots 0 and 1 belong to x and slots 2 and 3 to y; -1 marks a slot without a root and is
  // dropped by the range test below.
  for (int i = 0; i < 4; ++i) {
    pars[i] = -1.0;
    valid[i] = false;
  }
  for (int c = 0; c < 2; ++c) {
    double a[4];
    FactoredMonomialC(Coords(c), a);
    // This is the derivative divided by 3, constant term first. For y values 0, 10, 10, 0 it is 10
    // - 20 t, which puts the extreme at t = 0.5.
    double q[3] = {a[1], 2 * a[2], a[3]}, r[2];
    int n = SolveQuadratic(q, r);
    for (int i = 0; i < n; ++i) pars[2 * c + i] = r[i];
  }
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    if (pars[i] < 0.0 || pars[i] > 1.0) continue;
    GmPoint p = Evaluate(pars[i]);
    // An extreme that lands exactly on an end point adds nothing to the bounds and is not counted.
    valid[i] = p != s && p != e;
    n += valid[i];
  }
  return n;
}

// splitAt is written only when the answer is false. It gets the first usable extreme in slot
// order, x before y, which need not be the one with the smallest parameter.
bool PEBezier::CheckIfMonotone(double& splitAt) const {
  double pars[4];
  bool valid[4];
  ExtremePars(pars, valid);
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  for (int i = 0; i < 4; ++i) {
    // A parameter at 0 or 1 is skipped because a split there would leave one part without length.
    if (!valid[i] || Negligible(pars[i]) || Negligible(pars[i] - 1.0)) continue;
    GmPoint p = Evaluate(pars[i]);
    if (!p.SameAs(s, kExtremeSnap) && !p.SameAs(e, kExtremeSnap)) {
      splitAt = pars[i];
      return false;
    }
  }
  return true;
}

GmBbox PEBezier::ApproxBounds() const {
  GmBbox b(GetEndLoc(Start), GetEndLoc(End));
  // Within the end snap, a monotone piece stays inside the box of its ends. Otherwise the control
  // points are added, since the curve never leaves their hull; the box may then be larger than
  // Bounds().
  if (!IsMonotone()) {
    b.Adjust(inner[0].GetLoc());
    b.Adjust(inner[1].GetLoc());
  }
  return b;
}

GmBbox PEBezier::Bounds() const {
  GmPoint l, t, r, b;
  return Extremes(l, t, r, b);
}

GmBbox PEBezier::Extremes(GmPoint& left, GmPoint& top, GmPoint& right, GmPoint& bottom) const {
  GmBbox box = PESeg::Extremes(left, top, right, bottom);
  if (IsMonotone()) return box;
  double pars[4];
  bool valid[4];
  ExtremePars(pars, valid);
  GmPoint pts[4];
  for (int i = 0; i < 4; ++i)
    if (valid[i]) box.Adjust(pts[i] = Evaluate(pars[i]));
  // This needs its own pass: the box can grow until the last extreme is added, and only the final
  // edges tell which point touches them.
  for (int i = 0; i < 4; ++i) {
    if (!valid[i]) continue;
    const GmPoint& p = pts[i];
    if (p.x == box.Left()) left = p;
    if (p.y == box.Bottom()) bottom = p;
    if (p.x == box.Right()) right = p;
    if (p.y == box.Top()) top = p;
  }
  return box;
}

// ---- transforms ----------------------------------------------------------------------

PEGeom* PEBezier::Transform(const GmMatrix& m) const {
  // The caller owns the new piece. It is built from points alone, so its vertices get the
  // constructor's types and nothing else from this one.
  return new PEBezier(m.Transform(GetCntrlPt(0)), m.Transform(GetCntrlPt(1)), m.Transform(GetCntrlPt(2)),
                      m.Transform(GetCntrlPt(3)));
}

void PEBezier::UniformTransform(const GmMatrix& m) {
  end[0] = m.Transform(end[0]);
  inner[0] = m.Transform(inner[0]);
  inner[1] = m.Transform(inner[1]);
  end[1] = m.Transform(end[1]);
}

void PEBezier::Move(const GmPoint& offset) {
  PESeg::Move(offset);
  inner[0].Move(offset);
  inner[1].Move(offset);
}

void PEBezier::Rotate(double deg) {
  PESeg::Rotate(deg);
  inner[0].Rotate(deg);
  inner[1].Rotate(deg);
  // Turning the curve changes which points are extreme in x and y, so an earlier monotone answer
  // no longer holds. Move() can keep it, because shifting changes no direction.
  monotone = 2;
}

void PEBezier::Mirror(const GmPoint& p, zem_AXIS axis) {
  PESeg::Mirror(p, axis);
  inner[0].Mirror(p, axis);
  inner[1].Mirror(p, axis);
}

void PEBezier::Scale(double factor) {
  PESeg::Scale(factor);
  inner[0].Scale(factor, factor);
  inner[1].Scale(factor, factor);
}

// Leaves this piece as it is and returns a new one for the caller to own, whereas Scale(double)
// works in place.
PEGeom* PEBezier::Scale(double sx, double sy) const {
  GmPoint p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = GetCntrlPt(i);
    p[i].Scale(sx, sy);
  }
  return new PEBezier(p);
}

void PEBezier::Reverse() {
  PESeg::Reverse();
  // Exchanging the inner points along with the ends keeps the same curve traced backwards: the
  // point at t moves to 1 - t.
  std::swap(inner[0], inner[1]);
}

// Accepts at most one inflection; a cusp, a loop or two inflections make the piece invalid.
bool PEBezier::Valid() const {
  double t = 0.0;
  int f = Analyze(t, 0.0);
  return f == NoInflection || f == OneInflection;
}

void PEBezier::Cleanup() {}

// ---- splitting and joining -------------------------------------------------------------

PESeg* PEBezier::ParSplit(double t, bool firstPartWanted) {
  // Halving y values 0, 8, 8, 0 gives 0, 4, 6, 6 and 6, 6, 4, 0. All blends are done in floating
  // point and rounded only once, in SetPoints(), and both parts get the same rounded junction.
  // This piece keeps one part and the caller owns the other.
  GmDPoint p[4];
  for (int i = 0; i < 4; ++i) p[i] = GmDPoint(GetCntrlPt(i));
  auto lerp = [t](const GmDPoint& a, const GmDPoint& b) {
    return GmDPoint((1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y);
  };
  GmDPoint l1 = lerp(p[0], p[1]), m1 = lerp(p[1], p[2]), r2 = lerp(p[2], p[3]);
  GmDPoint l2 = lerp(l1, m1), r1 = lerp(m1, r2);
  GmDPoint m = lerp(l2, r1);
  // Any part of a monotone piece is monotone, so only a flag of 1 survives. It is set before the
  // copy so that both parts carry it.
  if (monotone != 1) monotone = 2;
  PEBezier* c = new PEBezier(*this);
  if (!c) return nullptr;
  GmDPoint left[4] = {p[0], l1, l2, m}, right[4] = {m, r1, r2, p[3]};
  if (firstPartWanted) {
    c->SetPoints(left);
    SetPoints(right);
  } else {
    SetPoints(left);
    c->SetPoints(right);
  }
  return c;
}

PESeg* PEBezier::IntSplit(double& t) {
  double u = 0.0;
  // Inflections within 10 units of an end are ignored here, so the split does not cut off a tiny
  // piece for them.
  int f = Analyze(u, 10.0);
  if (f == OneInflection || f == TwoInflections) {
    t = u;
    return ParSplit(u, false);
  }
  // The order matters: splitPar is read only after IsMonotone() has said no. This piece keeps the
  // part before t, and the caller owns the returned part.
  if (IsMonotone()) {
    t = 0.5;
    return ParSplit(0.5, false);
  }
  t = splitPar;
  return MonotoneSplit(false);
}

bool PEBezier::IsDegenerate() const {
  GmPoint p0 = GetCntrlPt(0);
  return p0 == GetCntrlPt(1) && p0 == GetCntrlPt(2) && p0 == GetCntrlPt(3);
}

// Halves the curve on paper and tells whether either half collapses to one grid point. With (0,0)
// three times and (1,0) last, the middle is at x = 0.125, so the first half is all (0,0) and
// further splitting would be pointless.
bool PEBezier::IsIrreducible() const {
  GmDPoint p[4];
  for (int i = 0; i < 4; ++i) p[i] = GmDPoint(GetCntrlPt(i));
  auto mid = [](const GmDPoint& a, const GmDPoint& b) { return GmDPoint((a.x + b.x) / 2, (a.y + b.y) / 2); };
  GmDPoint l1 = mid(p[0], p[1]), m1 = mid(p[1], p[2]), r2 = mid(p[2], p[3]);
  GmDPoint l2 = mid(l1, m1), r1 = mid(m1, r2), m = mid(l2, r1);
  GmPoint left[4] = {TrnPt(p[0]), TrnPt(l1), TrnPt(l2), TrnPt(m)};
  GmPoint right[4] = {TrnPt(m), TrnPt(r1), TrnPt(r2), TrnPt(p[3])};
  auto allEqual = [](const GmPoint* q) { return q[0] == q[1] && q[0] == q[2] && q[0] == q[3]; };
  return allEqual(left) || allEqual(right);
}

int PEBezier::MakeEdges(PEList& out) const {
  PEGeom* c = Copy();
  if (!c) return 0;
  out.Add(c);
  return 1;
}

int PEBezier::MakeMonotoneEdges(PEList& out) const { return MakeMonotoneEdgesTo(out, 0); }

// Works on a copy, so this piece is unchanged. The return value is the number of pieces added to
// the list, 0 for a degenerate curve.
int PEBezier::MakeMonotoneEdgesTo(PEList& out, int depth) const {
  if (IsDegenerate()) return 0;
  PEBezier* first = new PEBezier(*this);
  if (!first) return 0;
  // At the depth limit the piece is added even if it is not monotone, which bounds the recursion.
  if (first->IsMonotone() || depth >= kPeBezierMaxSplitDepth) {
    out.Add(first);
    return 1;
  }
  auto* second = static_cast<PEBezier*>(first->MonotoneSplit(false));
  if (!second || second->IsDegenerate() || second->IsIrreducible()) {
    delete second;
    // The collapsed half is dropped and the remaining one is marked monotone by decree, since
    // another split could not make progress.
    first->monotone = 1;
    out.Add(first);
    return 1;
  }
  if (first->IsDegenerate() || first->IsIrreducible()) {
    delete first;
    second->monotone = 1;
    out.Add(second);
    return 1;
  }
  // The two halves meet with a horizontal tangent when one side of the
  // split point already has one.
  GmPoint m = first->end[1].GetLoc();
  bool firstLevel = first->inner[1].y == m.y, secondLevel = second->inner[0].y == m.y;
  // Rounding can leave the two neighbours of the split point at different heights, for example 6
  // and 5 around 6. Levelling the other one keeps a small extra extreme from appearing next to the
  // junction.
  if (firstLevel && !secondLevel) second->inner[0].y = m.y;
  if (secondLevel && !firstLevel) first->inner[1].y = m.y;
  // The recursion adds its own copies to the list, so both halves are still owned here and deleted
  // afterwards.
  int n = first->MakeMonotoneEdgesTo(out, depth + 1);
  n += second->MakeMonotoneEdgesTo(out, depth + 1);
  delete first;
  delete second;
  return n;
}

// Undoes ParSplit(): recovers the two inner points of the single curve from two adjoining parts.
// The start of the other piece is not read; it is assumed to be this piece's end.
bool PEBezier::Join(const PESeg* other) {
  if (!other || other->GetGeomType() != PE_BEZIER) return false;
  auto* o = static_cast<const PEBezier*>(other);
  GmDPoint x[7];
  for (int i = 0; i < 4; ++i) x[i] = GmDPoint(GetCntrlPt(i));
  for (int i = 1; i < 4; ++i) x[3 + i] = GmDPoint(o->GetCntrlPt(i));
  double sum = 0.0;
  int n = 0;
  // After a split, the junction divides the line between its two neighbours in the ratio t to 1 -
  // t. A coordinate in which the neighbours agree says nothing about t and would divide by zero,
  // so it is left out of the average.
  if (x[4].x != x[2].x) {
    sum += (x[3].x - x[2].x) / (x[4].x - x[2].x);
    ++n;
  }
  if (x[4].y != x[2].y) {
    sum += (x[3].y - x[2].y) / (x[4].y - x[2].y);
    ++n;
  }
  if (n == 0) return false;
  double t = sum / n, u = 1.0 - t;
  // A junction at either end leaves nothing to rebuild the curve from.
  if (!(t > 0.0 && t < 1.0)) return false;
  GmDPoint p1, p2;
  // The longer part is extended, so the divisor is never below one half and rounding errors are
  // not blown up. For x values 0, 4, 8, 12, 16, 20, 24, t is 0.5, h is 12, and the inner points
  // come back as 16 and 8.
  if (t > 0.5) {
    p1 = GmDPoint((x[1].x - u * x[0].x) / t, (x[1].y - u * x[0].y) / t);
    GmDPoint h((x[2].x - u * x[1].x) / t, (x[2].y - u * x[1].y) / t);
    p2 = GmDPoint((h.x - u * p1.x) / t, (h.y - u * p1.y) / t);
  } else {
    GmDPoint h((x[4].x - t * x[5].x) / u, (x[4].y - t * x[5].y) / u);
    p2 = GmDPoint((x[5].x - t * x[6].x) / u, (x[5].y - t * x[6].y) / u);
    p1 = GmDPoint((h.x - t * p2.x) / u, (h.y - t * p2.y) / u);
  }
  inner[0].SetLoc(RndPt(p1));
  inner[1].SetLoc(RndPt(p2));
  return PESeg::Join(other);
}

// ---- flatness and sectorizing --------------------------------------------------------------

namespace {

// Squared distance of p from the chord a b: perpendicular inside the chord,
// to the nearer end beyond it, so a control point that folds back past an
// end is not taken for flat.
double SqrChordDeviation(const GmDPoint& a, const GmDPoint& b, const GmDPoint& p) {
  double dx = b.x - a.x, dy = b.y - a.y, den = dx * dx + dy * dy;
  if (den == 0.0) return a.SqrDistance(p);
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / den;
  if (t < 0.0) return a.SqrDistance(p);
  if (t > 1.0) return b.SqrDistance(p);
  // This is the cross product, chord length times height, so its square over den is the squared
  // height. For the chord (0,0) to (10,0) and the point (5,3), 30 * 30 / 100 = 9.
  double c = dx * (p.y - a.y) - dy * (p.x - a.x);
  return c * c / den;
}

}  // namespace

// Looks only at the vertices strictly between first and last, so neighbours give 0. The result is
// squared and has to be compared with a squared tolerance.
double PEBezier::MaxSqrDeviation(const PEVertex* first, const PEVertex* last) {
  GmDPoint a(first->GetLoc()), b(last->GetLoc());
  double best = 0.0;
  for (const PEGeom* g = first->GetNext(); g && g != last; g = g->GetNext())
    best = std::max(best, SqrChordDeviation(a, b, GmDPoint(static_cast<const PEVertex*>(g)->GetLoc())));
  return best;
}

bool PEBezier::IsFlat(double tol) const {
  GmDPoint a(GetCntrlPt(0)), b(GetCntrlPt(3));
  double best = std::max(SqrChordDeviation(a, b, GmDPoint(GetCntrlPt(1))), SqrChordDeviation(a, b, GmDPoint(GetCntrlPt(2))));
  // The comparison is strict, so a tolerance of 0 never counts as flat, even for a straight curve.
  // Testing the control points is enough because the curve deviates no further than they do.
  return tol * tol > best;
}

// Halves one piece of the line in place. The piece must be exactly p, two control vertices and q.
// Returns the new middle vertex.
PEVertex* PEBezier::Split(PELine& line, PEVertex* p, PEVertex* q) {
  auto* a = static_cast<PEVertex*>(p->GetNext());
  auto* b = static_cast<PEVertex*>(a->GetNext());
  GmPoint l1 = Average(p->GetLoc(), a->GetLoc(), 0.5), m1 = Average(a->GetLoc(), b->GetLoc(), 0.5);
  GmPoint r2 = Average(b->GetLoc(), q->GetLoc(), 0.5);
  GmPoint l2 = Average(l1, m1, 0.5), r1 = Average(m1, r2, 0.5);
  GmPoint m = Average(l2, r1, 0.5);
  // On the grid the middle point can round onto an end: one half would be
  // the whole piece again, and halving it would never end.
  if (m == p->GetLoc() || m == q->GetLoc()) return nullptr;
  // Nothing is changed before the check above, so a null result leaves the line intact. The old
  // control vertices become l1 and l2, and the three new ones go before q in turn, giving p, l1,
  // l2, m, r1, r2, q.
  a->SetLoc(l1);
  b->SetLoc(l2);
  line.InsertVertex(m, GmVertex::VtxPlain, q);
  line.InsertVertex(r1, GmVertex::VtxBezier, q);
  line.InsertVertex(r2, GmVertex::VtxBezier, q);
  return static_cast<PEVertex*>(b->GetNext());
}

// Works from start to end on the piece p to q. A piece that is not flat is halved and its first
// half taken next; a finished one loses its control vertices and becomes a chord. The caller owns
// the returned line.
PEGeom* PEBezier::Sectorize(double tol) const {
  PELine* line = new PELine;
  if (!line) return nullptr;
  for (int i = 0; i < 4; ++i) {
    PEVertex* v = new PEVertex(i == 0 ? end[0] : i == 3 ? end[1] : inner[i - 1]);
    if (!v) {
      delete line;
      return nullptr;
    }
    if (i == 0 || i == 3) v->SetType(GmVertex::VtxPlain);
    line->AddVertex(v);
  }
  auto* p = static_cast<PEVertex*>(line->GetFirst());
  auto* q = static_cast<PEVertex*>(line->GetLast());
  // No piece is halved for a deviation below the control polygon's length
  // (longer than the curve) over kMaxChords: a tolerance of 0 or less, or
  // not a number, still ends after a number of chords set by the curve's
  // size.
  double polygon = 0.0;
  for (int i = 0; i < 3; ++i) polygon += GmDPoint(GetCntrlPt(i)).Distance(GmDPoint(GetCntrlPt(i + 1)));
  // Written as a negated comparison so that a NaN tolerance is replaced too.
  if (!(tol > polygon / kMaxChords)) tol = polygon / kMaxChords;
  double tol2 = tol * tol;
  while (p && q) {
    // A piece spanning two units or less cannot be halved any further, nor
    // one whose middle point rounds onto an end; and the line never holds
    // more than kMaxChords pieces.
    GmBbox span(p->GetLoc(), q->GetLoc());
    for (const PEGeom* g = p->GetNext(); g != q; g = g->GetNext()) span.Adjust(static_cast<const PEVertex*>(g)->GetLoc());
    // The differences are taken in 64 bits because two 32-bit coordinates far apart can overflow
    // their own type.
    bool tiny = int64_t(span.Right()) - span.Left() <= 2 && int64_t(span.Top()) - span.Bottom() <= 2;
    if (!tiny && line->GetVtxCount() < 3 * kMaxChords && MaxSqrDeviation(p, q) > tol2) {
      if (PEVertex* m = Split(*line, p, q)) {
        q = m;
        continue;
      }
    }
    while (p->GetNext() != q) line->DeleteVertex(static_cast<PEVertex*>(p->GetNext()));
    // The next piece ends three vertices further on. After the last one, q runs off the list and
    // becomes null, which ends the outer loop.
    p = q;
    q = p;
    for (int k = 0; k < 3 && q; ++k) q = static_cast<PEVertex*>(q->GetNext());
  }
  return line;
}

// Sums the chords of a temporary line, so the tolerance controls how closely the result approaches
// the true length.
double PEBezier::GetLength(double tol) const {
  PEGeom* s = Sectorize(tol);
  if (!s) return 0.0;
  double len = s->GetLength();
  delete s;
  return len;
}

double PEBezier::GetLength() const { return GetLength(1.0); }

// ---- projection and position ----------------------------------------------------------------

double PEBezier::PointProject(const GmPoint& p) const {
  GmDPoint v[4];
  for (int i = 0; i < 4; ++i) v[i] = GmDPoint(GetCntrlPt(i));
  // The solver gives the starting parameter, and the Newton steps then refine it on the curve.
  double t0 = NearestPointOnBezier(GmDPoint(p), v);
  return ImprovePointProjection(p, t0);
}

// Returns the best parameter seen rather than the last one, so a diverging step cannot make the
// result worse than the seed. Distances are measured to points from Evaluate(), which are whole
// units.
double PEBezier::ImprovePointProjection(const GmPoint& p, double t0) const {
  GmDPoint target(p);
  double bestT = t0;
  double bestD = GmDPoint(Evaluate(t0)).Distance(target);
  double t = t0, prevD = 0.0;
  int restarts = 0;
  for (int evals = 1; evals <= kMaxProjectionEvals; ++evals) {
    GmDPoint v = GmDPoint(Evaluate(t)) - target;
    double d = v.Norm();
    if (d < bestD) {
      bestD = d;
      bestT = t;
    }
    // The first pass has no earlier distance to compare with.
    if (evals >= 2 && std::fabs(d - prevD) < kProjectionSettle) break;
    prevD = d;
    GmDPoint c1 = Differentiate(1, t), c2 = Differentiate(2, t);
    double n1 = c1.Norm();
    // The foot is found when the line to the target is perpendicular to the tangent. The zero test
    // comes first because it guards the division, and it also covers a target lying on the curve.
    if (n1 * d == 0.0 || std::fabs(c1.DotProduct(v)) / (n1 * d) < kEps) break;
    // Derivative of the tangent dotted with the offset from the target, the function whose zero
    // the Newton step seeks.
    double den = c1.SqrNorm() + v.DotProduct(c2);
    if (den == 0.0) break;
    double nt = t - c1.DotProduct(v) / den;
    // A step out of range is replaced by a restart only if the current point is worse than the
    // best; otherwise it is clamped to the end.
    if ((nt < 0.0 || nt > 1.0) && d > bestD) {
      if (restarts == 3) break;
      nt = t0 + kRestartOffsets[restarts++];
    }
    nt = std::clamp(nt, 0.0, 1.0);
    if (Differentiate(1, nt).Norm() * std::fabs(nt - t) < kProjectionSettle) {
      // The last step is below a quarter unit along the curve.
      GmDPoint w = GmDPoint(Evaluate(nt)) - target;
      if (w.Norm() < bestD) bestT = nt;
      break;
    }
    t = nt;
  }
  return bestT;
}

double PEBezier::PointInvert(const GmPoint& p) const { return PointProject(p); }

// Returns 0 on the curve within tol, otherwise 1 or -1 for the side. A copy is narrowed down to
// the part whose bounds hold p until that part is flat enough to be treated as a segment.
int PEBezier::PointOnSeg(const GmPoint& p, double tol) const {
  PEBezier work(*this);
  double flatTol = tol <= 2.0 ? 1.0 : tol / 2;
  for (int i = 0; i < kMaxPointSearch && !work.IsFlat(flatTol) && work.Bounds().Contains(p); ++i) {
    double t;
    PESeg* second = work.IntSplit(t);
    if (!second) break;
    // If the bounds of both parts hold p, the first part is followed and the second is dropped.
    if (work.Bounds().Contains(p)) {
      delete second;
      continue;
    }
    if (second->Bounds().Contains(p)) {
      GmDPoint q[4];
      for (int k = 0; k < 4; ++k) q[k] = GmDPoint(static_cast<PEBezier*>(second)->GetCntrlPt(k));
      work.SetPoints(q);
      // SetPoints() does not touch the flag, which still describes the part just replaced.
      work.monotone = 2;
      delete second;
      continue;
    }
    delete second;
    break;
  }
  if (work.IsFlat(flatTol)) {
    GmPoint a = work.GetCntrlPt(0), b = work.GetCntrlPt(3);
    return PESeg(a.x, a.y, b.x, b.y).PointOnSeg(p, tol);
  }
  // The search ended beside the curve without reaching a flat piece: the
  // side is taken at the nearest point of the curve, not from a leg of the
  // control polygon (which may lie far from the curve).
  double t = PointProject(p);
  GmDPoint foot(EvaluateC(CoordX, t), EvaluateC(CoordY, t));
  GmDPoint v = GmDPoint(p) - foot;
  if (v.Norm() <= tol) return 0;
  GmDPoint tan = Differentiate(1, t);
  // The derivative can vanish where control points coincide; the tangent of the nearer end then
  // decides the side.
  if (tan.Norm() == 0.0) tan = t < 0.5 ? EndTangent(Start) : EndTangent(End);
  if ((t <= 0.0 && tan.DotProduct(v) < 0) || (t >= 1.0 && tan.DotProduct(v) > 0)) return 1;  // beyond an end
  // The cross product is positive when p lies to the left of the direction of travel, with y
  // pointing up.
  return tan.x * v.y - tan.y * v.x > 0 ? 1 : -1;
}

bool PEBezier::GetYIntercept(double y, double& x) const {
  GmPoint s = GetEndLoc(Start), e = GetEndLoc(End);
  // Only the range between the two ends is searched; for a monotone piece that is the whole range
  // of the curve.
  if ((y < s.y && y < e.y) || (y > s.y && y > e.y)) return false;
  if (y == s.y) {
    x = s.x;
    return true;
  }
  if (y == e.y) {
    x = e.x;
    return true;
  }
  double a[4], r[3];
  StandardMonomialC(CoordY, a);
  // Moves the curve down by y, so that its zeros are the crossings. For y values 0, 10, 20, 30 and
  // y = 15 this leaves 30 t - 15 = 0, so t = 0.5. The first root in range is taken.
  a[0] -= y;
  int n = SolveCubic(a, r);
  for (int i = 0; i < n; ++i)
    if (ParInRange(r[i])) {
      x = Evaluate(r[i]).x;
      return true;
    }
  return false;
}

// ---- tangents and curvature -------------------------------------------------------------------

GmDPoint PEBezier::EndTangent(EndLoc e) const {
  // A zero-length end leg takes its direction from the next control point.
  if (e == Start) {
    // At both ends the vector points in the direction of travel. It is not normalised, and it is
    // zero only if all four points coincide.
    for (int i = 1; i < 4; ++i)
      if (GetCntrlPt(i) != GetCntrlPt(0)) return GmDPoint(GetCntrlPt(i)) - GmDPoint(GetCntrlPt(0));
  } else {
    for (int i = 2; i >= 0; --i)
      if (GetCntrlPt(i) != GetCntrlPt(3)) return GmDPoint(GetCntrlPt(3)) - GmDPoint(GetCntrlPt(i));
  }
  return GmDPoint(0, 0);
}

GmDPoint PEBezier::GetTangent(double t) const {
  if (Negligible(t)) return EndTangent(Start);
  if (Negligible(t - 1.0)) return EndTangent(End);
  // Splitting a copy at t makes the wanted point an end, so EndTangent() can also answer where the
  // derivative is zero.
  PEBezier c(*this);
  PESeg* rest = c.ParSplit(t, false);
  delete rest;
  return c.EndTangent(End);
}

GmDPoint PEBezier::EndNormal(EndLoc e) const {
  GmDPoint t = EndTangent(e);
  return GmDPoint(-t.y, t.x);
}

// Signed curvature, positive for a left turn with y up. For (0,0), (10,0), (20,10) at the start
// the cross product is 100, giving 200 / 3000, about 0.067, or a radius of 15 units.
double PEBezier::EndCurvature(EndLoc e) const {
  GmDPoint a, b, c;
  if (e == Start) {
    a = GmDPoint(GetCntrlPt(0));
    b = GmDPoint(GetCntrlPt(1));
    c = GmDPoint(GetCntrlPt(2));
  } else {
    a = GmDPoint(GetCntrlPt(2));
    // At the end a and b keep the direction of travel and c is the point before them, which gives
    // the sign the same meaning as at the start.
    b = GmDPoint(GetCntrlPt(3));
    c = GmDPoint(GetCntrlPt(1));
  }
  double len = (b - a).Norm();
  // A zero-length end leg has no curvature of its own.
  if (len == 0.0) return 0.0;
  return 2.0 * Cross(b - a, c - a) / (3.0 * len * len * len);
}

// Zero curvature, including that of a zero-length end leg, gives -1.
int PEBezier::EndCurvatureSign(EndLoc e) const { return EndCurvature(e) > 0 ? 1 : -1; }

// ---- identity, text ------------------------------------------------------------------------------

bool PEBezier::IsIdentical(const PESeg* other) const { return other && other->DoIsIdentical(this); }

// The points are compared in order, so the same curve running the other way is not identical.
bool PEBezier::DoIsIdentical(const PEBezier* o) const {
  for (int i = 0; i < 4; ++i)
    if (GetCntrlPt(i) != o->GetCntrlPt(i)) return false;
  return true;
}

bool PEBezier::DoIsIdentical(const PEEllarc*) const { return false; }
bool PEBezier::DoIsIdentical(const PEArc*) const { return false; }

bool PEBezier::DoIsIdentical(const PESeg* o) const {
  // A curve can equal a straight segment only if it stays within one unit of its chord; then the
  // chord is compared.
  if (!IsFlat(1.0)) return false;
  return PESeg(end[0], end[1]).PESeg::DoIsIdentical(o);
}

GmBbox PEBezier::BoundsIfTapered(long w0, long w1) const {
  GmBbox b = Bounds();
  b.Adjust(PESeg::BoundsIfTapered(w0, w1));
  return b;
}

void PEBezier::Dump(std::ostream& os, int indent) const {
  Indent(os, indent);
  os << " (";
  for (int i = 0; i < 4; ++i) {
    if (i) os << ", ";
    (i == 0 ? end[0] : i == 3 ? end[1] : inner[i - 1]).Dump(os, 0);
  }
  os << ")\n";
}

// Both inner points are saved under the same name, so only their order tells them apart.
// ReadContents() must read names and points in exactly this sequence.
void PEBezier::SaveContents(std::ostream& os, int indent) const {
  SavePoint(os, "START", GetCntrlPt(0), indent);
  SavePoint(os, "VTX", GetCntrlPt(1), indent);
  SavePoint(os, "VTX", GetCntrlPt(2), indent);
  SavePoint(os, "ENDPT", GetCntrlPt(3), indent);
}

bool PEBezier::ReadContents(std::istream& is) {
  GmPoint p[4];
  if (!ReadNamedPoint(is, "START", p[0]) || !ReadNamedPoint(is, "VTX", p[1]) || !ReadNamedPoint(is, "VTX", p[2]) ||
      !ReadNamedPoint(is, "ENDPT", p[3]))
    return false;
  // All four points are read into locals first, so a failed read leaves the piece as it was.
  end[0] = GmVertex(p[0], GmVertex::VtxPlain);
  inner[0] = GmVertex(p[1], GmVertex::VtxBezier);
  inner[1] = GmVertex(p[2], GmVertex::VtxBezier);
  end[1] = GmVertex(p[3], GmVertex::VtxPlain);
  // The monotone state known for the old points does not apply to the new ones.
  monotone = 2;
  return true;
}

// ---- declared without a use -------------------------------------------------------------------------

void PEBezier::SetEndSlope(EndLoc, double) { zem_Undefined("PEBezier::SetEndSlope()"); }
double PEBezier::GetEndSlope(EndLoc) const { return zem_Undefined("PEBezier::GetEndSlope()") ? 1.0 : 0.0; }
void PEBezier::DisplaceIntCntrlPts(GmPoint) { zem_Undefined("PEBezier::DisplaceIntCntrlPts()"); }
void PEBezier::DisplaceIntCntrlPts(EndLoc, GmPoint) { zem_Undefined("PEBezier::DisplaceIntCntrlPts()"); }

// ---- snap points ---------------------------------------------------------------------------------------

bool PEBezier::GetSegMidPoint(const GmPoint&, const GmPoint&, GmPoint& out, GmPoint* second) const {
  // The two point arguments are unused: the result depends on the curve alone.
  return CurveSegMidPoint(*this, out, second);
}
bool PEBezier::GetTangentPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  return CurveTangentPoint(*this, from, pick, out, second);
}
bool PEBezier::GetPerpendicularPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  return CurvePerpendicularPoint(*this, from, pick, out, second);
}
bool PEBezier::GetNearestPoint(const GmPoint& from, const GmPoint& pick, GmPoint& out, GmPoint* second) const {
  return CurveNearestPoint(*this, from, pick, out, second);
}

// Private helpers of the polygon engine: the geometry library's headers, the
// engine's tolerances and the two rounding rules.
#pragma once

#include <cmath>

#include "GmBbox.h"
#include "GmMatrix.h"
#include "GmPoint.h"
#include "GmVertex.h"
#include "ZemAssert.h"

class PEGeom;
class PEList;

namespace pe {

// Parameters and lengths closer than this are equal (2^-52).
constexpr double kEps = 2.220446049250313e-16;
// Ends within this many units of another point are that point (crossings,
// matching ends, closing joints).
constexpr int kSnap = 5;
// The coordinate range of valid points.
constexpr int32_t kMaxCoord = 715000000;
constexpr double kPi = 3.141592653589793;

// Rounded: half away from zero.
inline int32_t Rnd(double v) { return GmRoundToInt(v); }
// Truncated: toward zero.
inline int32_t Trn(double v) { return GmTruncToInt(v); }
inline GmPoint RndPt(const GmDPoint& p) { return GmPoint(Rnd(p.x), Rnd(p.y)); }
inline GmPoint TrnPt(const GmDPoint& p) { return GmPoint(Trn(p.x), Trn(p.y)); }
// Raises an odd width to the next even number after taking its magnitude.
inline long EvenWidth(long w) {
  w = w < 0 ? -w : w;
  return (w & 1) ? w + 1 : w;
}
inline GmBbox PointBox(const GmPoint& p) { return GmBbox(p.x, p.y, p.x, p.y); }
// Boxes that overlap in more than a shared side line.
inline bool OverlapsNotTouching(const GmBbox& a, const GmBbox& b) { return a.Overlaps(b) && !a.Touch(b); }

// Keeps, among several answers of a snap query, the one nearest the pick
// (the first on a tie).
struct SnapPick {
  bool have = false;
  GmPoint best, bestSecond;
  void Offer(const GmPoint& pick, const GmPoint& r, const GmPoint& second) {
    if (!have || r.Distance(pick) < best.Distance(pick)) {
      best = r;
      bestSecond = second;
      have = true;
    }
  }
  bool Write(GmPoint& out, GmPoint* second) const {
    if (have) {
      out = best;
      if (second) *second = bestSecond;
    }
    return have;
  }
};

// A point on the tangent of a circle about c at p: the offset from the
// centre turned a quarter turn counter-clockwise.
inline GmPoint TangentSecond(const GmPoint& p, const GmPoint& c) {
  GmPoint v = p - c;
  return p + GmPoint(-v.y, v.x);
}

// The two points where the tangents from a reference at distance D > 0 (v
// from the centre) touch a circle of radius r, offsets truncated.
void TangentCandidates(const GmPoint& centre, double r, const GmDPoint& v, GmPoint cand[2]);

// The two points where the line from the centre along v meets the circle.
void RadialCandidates(const GmPoint& centre, double r, const GmDPoint& v, GmPoint cand[2]);

// Runs one boolean operation of the engine on a and b into out, started and
// closed around it, without progress; the number of polygons appended.
int RunBoolean(const PEGeom* a, const PEGeom* b, int op, PEList& out);

// The transform of a shape that keeps its kind only under uniform matrices:
// the uniform case in place on a copy, otherwise the scales through the
// shape's two-factor Scale and the rest as moves, turns and mirrors.
template <class T>
PEGeom* TransformByParts(const T& g, const GmMatrix& m) {
  GmXform x(m);
  GmPoint t(Trn(x.GetXTranslation()), Trn(x.GetYTranslation()));
  if (x.IsUniform()) {
    T* c = new T(g);
    if (c) c->UniformTransform(m);
    return c;
  }
  if (x.IsBackwards()) {
    PEGeom* r = g.Scale(x.GetXScale(), x.GetYScale());
    if (!r) return nullptr;
    if (x.IsMirroredInX()) r->Mirror(GmPoint(0, 0), zem_YAXIS);
    r->Rotate(x.GetAngle());
    r->Move(t);
    return r;
  }
  T c(g);
  c.Move(t);
  c.Rotate(x.GetAngle());
  if (x.IsMirroredInX()) c.Mirror(GmPoint(0, 0), zem_YAXIS);
  return c.Scale(x.GetXScale(), x.GetYScale());
}

}  // namespace pe

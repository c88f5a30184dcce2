// Private helpers of the polygon engine: the geometry library's headers, the
// engine's tolerances and the two rounding rules.
#pragma once

#include <cmath>

#include "GmBbox.h"
#include "GmMatrix.h"
#include "GmPoint.h"
#include "GmVertex.h"
#include "ZemAssert.h"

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

}  // namespace pe

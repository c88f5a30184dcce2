// Private helpers shared by the curve classes: the snap-point walks over a
// sectorized curve and a direct nearest-point search on an ellipse.
#pragma once

#include <cmath>

#include "GmPoint.h"
#include "pe_roots.h"

class PEList;
class PESeg;

namespace pe {

// Chords of one sectorized curve are at most this many.
constexpr double kMaxChords = 100000.0;

// The angle (degrees) of a chord whose sagitta on a circle of radius r is
// tol: 360, the coarsest, when tol is twice r or more; 0 when tol is 0 or
// less or not a number, where the caller takes the finest division it
// allows.
inline double SagittaStepDegrees(double tol, double r) {
  if (!(r > 0.0) || !(tol > 0.0)) return 0.0;
  if (tol >= 2.0 * r) return 360.0;
  return 2.0 * std::acos(1.0 - tol / r) * GmRadToDeg;
}

// The most chords worth making of a curve of the given length: chords
// shorter than the tolerance, or than one database unit, only cost time.
// Never more than kMaxChords, also for a length that is not a number.
inline double ChordsForLength(double length, double tol) {
  const double unit = tol > 1.0 ? tol : 1.0;
  const double n = std::ceil(length / unit) + 1.0;
  return n < kMaxChords ? n : kMaxChords;
}

// Nearest point of the ellipse x^2/a^2 + y^2/b^2 = 1 to p, in its own frame.
GmDPoint NearestOnLocalEllipse(double a, double b, const GmDPoint& p);

// The walks over the pieces of a sectorized curve: at each change of side
// of the reference point the circle through three consecutive vertices
// answers; the candidate nearest to the cursor wins.
bool SnapWalkTangent(const PEList& pieces, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                     GmPoint* second);
bool SnapWalkPerpendicular(const PEList& pieces, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                           GmPoint* second);

// The snap queries of a curved piece through its sectorized form (tolerance
// 100), its projection and its evaluation.
bool CurveSegMidPoint(const PESeg& curve, GmPoint& out, GmPoint* second);
bool CurveTangentPoint(const PESeg& curve, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                       GmPoint* second);
bool CurvePerpendicularPoint(const PESeg& curve, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                             GmPoint* second);
bool CurveNearestPoint(const PESeg& curve, const GmPoint& from, const GmPoint& pick, GmPoint& out,
                       GmPoint* second);

}  // namespace pe

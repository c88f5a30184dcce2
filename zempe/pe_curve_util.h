// Private helpers shared by the curve classes: the snap-point walks over a
// sectorized curve and a direct nearest-point search on an ellipse.
#pragma once

#include "GmPoint.h"
#include "pe_roots.h"

class PEList;
class PESeg;

namespace pe {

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

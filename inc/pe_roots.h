// Real roots of polynomials of degree one to three and the nearest point of a
// cubic Bezier curve, shared by the curve classes of the polygon engine.
// Coefficients run from the constant term up; roots are written to the first
// entries of the caller's array and their count is returned.
#pragma once

#include "GmPoint.h"

int SolveLinear(const double c[2], double r[1]);
int SolveQuadratic(const double c[3], double r[2]);
int SolveCubic(const double c[4], double r[3]);
// Parameter in [0, 1] of the point of the curve v[0..3] nearest to p.
double NearestPointOnBezier(GmDPoint p, const GmDPoint v[4]);

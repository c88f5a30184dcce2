// PEConic: a general conic A x^2 + 2B xy + C y^2 + 2D x + 2E y + F = 0 by its
// six coefficients; used to intersect ellipses with other conics through the
// pencil of two conics and to split its degenerate members into lines.
#pragma once

#include "GmPoint.h"

class PEEllipse;

class PEConic {
 public:
  // Coefficients closer to zero than this are zero.
  static constexpr double kTol = 1e-9;

  double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;

  void Set(double a, double b, double c, double d, double e, double f);
  void ZeroSmall();
  void FromEllipse(const PEEllipse& el);
  // Moves the curve by (hx, hy).
  void Translate(double hx, double hy);
  // Turns the curve by angle degrees about the origin.
  void Rotate(double angle);
  // This conic plus lambda times the other, coefficient by coefficient.
  PEConic Combine(const PEConic& other, double lambda) const;
  GmDPoint Center() const;
  double AxisAngleDegrees() const;
  // A degenerate conic as at most two lines, line k through p[k] and q[k];
  // length sets how far apart the two points of a line are.
  int SplitDegenerate(GmDPoint p[2], GmDPoint q[2], double length) const;
  // The lambdas for which first + lambda * second is degenerate.
  static int PencilRoots(const PEConic& first, const PEConic& second, double roots[3]);
};

// PEConic: general conics by coefficients, their moves and turns, the pencil
// of two conics and the lines of a degenerate one.
#include "pe_conic.h"

#include <cmath>
#include <initializer_list>

#include "pe_curves.h"
#include "pe_roots.h"

namespace {

// Both limits are exclusive, and NaN is not small.
bool Small(double v) { return -PEConic::kTol < v && v < PEConic::kTol; }

double Det3(const double m[3][3]) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The symmetric matrix of Ax² + 2Bxy + Cy² + 2Dx + 2Ey + F = 0: B, D and E hold half of their
// terms' coefficients.
void Matrix(const PEConic& c, double m[3][3]) {
  m[0][0] = c.A;
  m[0][1] = m[1][0] = c.B;
  m[1][1] = c.C;
  m[0][2] = m[2][0] = c.D;
  m[1][2] = m[2][1] = c.E;
  m[2][2] = c.F;
}

}  // namespace

void PEConic::Set(double a, double b, double c, double d, double e, double f) {
  A = a;
  B = b;
  C = c;
  D = d;
  E = e;
  F = f;
}

void PEConic::ZeroSmall() {
  for (double* v : {&A, &B, &C, &D, &E, &F})
    if (Small(*v)) *v = 0.0;
}

// Starts from the ellipse at the origin, its equation multiplied by a * b: radii 4 and 2 give
// 0.5x² + 2y² - 8 = 0. Both radii must be nonzero. The turn comes before the move because Rotate
// works about the origin.
void PEConic::FromEllipse(const PEEllipse& el) {
  double a = el.GetMajorRadius(), b = el.GetMinorRadius();
  Set(b / a, 0.0, a / b, 0.0, 0.0, -a * b);
  if (std::fabs(el.GetMajorAngle()) >= 2.220446049250313e-16) Rotate(el.GetMajorAngle());
  GmPoint c = el.GetCenter();
  if (c.x != 0 || c.y != 0) Translate(c.x, c.y);
}

void PEConic::Translate(double hx, double hy) {
  double d = D - hx * A - hy * B;
  double e = E - hx * B - hy * C;
  // F needs the old D and E, so their new values wait in locals. Moving x² + y² - 1 by hx = 3
  // gives D = -3 and F = 8.
  F = F + hx * hx * A + 2 * hx * hy * B + hy * hy * C - 2 * hx * D - 2 * hy * E;
  D = d;
  E = e;
}

// Turns the curve counter-clockwise about the origin by degrees; F does not change.
void PEConic::Rotate(double angle) {
  double th = angle * (3.141592653589793 * 0.005555555555555556);
  double c = std::cos(th), s = std::sin(th);
  double a = A * c * c - 2 * B * c * s + C * s * s;
  double b = (A - C) * c * s + (c * c - s * s) * B;
  double cc = A * s * s + 2 * B * c * s + C * c * c;
  double d = c * D - s * E;
  double e = s * D + c * E;
  Set(a, b, cc, d, e, F);
}

// Points lying on both conics also lie on the combination, whatever lambda is.
PEConic PEConic::Combine(const PEConic& o, double lambda) const {
  PEConic r;
  r.Set(A + lambda * o.A, B + lambda * o.B, C + lambda * o.C, D + lambda * o.D, E + lambda * o.E,
        F + lambda * o.F);
  return r;
}

// Solves Ax + By + D = 0 and Bx + Cy + E = 0. A zero den gives no finite centre, which is why
// SplitDegenerate tests it first.
GmDPoint PEConic::Center() const {
  double den = A * C - B * B;
  return GmDPoint((B * E - C * D) / den, (B * D - A * E) / den);
}

double PEConic::AxisAngleDegrees() const {
  const double toDeg = 57.29577951308232;
  // Both forms give the same axis direction; the larger of the two terms is used as the reference.
  if (std::fabs(A - C) > std::fabs(2 * B)) return std::atan2(2 * B, A - C) / 2 * toDeg;
  return (1.5707963267948966 - std::atan2(A - C, 2 * B)) / 2 * toDeg;
}

// Moves the centre to the origin, aligns the axes, reads off the lines and carries them back. Each
// line is returned as a pair p[i], q[i], with length setting its reach; 0 means no real line was
// found.
int PEConic::SplitDegenerate(GmDPoint p[2], GmDPoint q[2], double length) const {
  PEConic k = *this;
  // The centre is finite only for crossing lines; it is used whenever it is
  // away from the origin in either coordinate, so lines through any point
  // come out right.
  GmDPoint centre(0, 0);
  bool moved = false;
  if (!Small(B * B - A * C)) {
    centre = Center();
    if (std::isfinite(centre.x) && std::isfinite(centre.y) && (!Small(centre.x) || !Small(centre.y))) {
      k.Translate(-centre.x, -centre.y);
      moved = true;
    }
  }
  double angle = k.AxisAngleDegrees();
  bool turned = !Small(angle) && std::fabs(angle - 360.0) > kTol;
  if (turned) k.Rotate(-angle);
  k.ZeroSmall();
  // Zero means parallel lines or a single one, positive means crossing lines, and negative leaves
  // n at 0.
  double h = k.B * k.B - k.A * k.C;
  int n = 0;
  if (Small(h)) {
    double r[2];
    if (!Small(k.C)) {
      // Only y is left, so the roots are heights of level lines: y² - 9 gives y = 3 and y = -3.
      double c[3] = {k.F, 2 * k.E, k.C};
      int m = SolveQuadratic(c, r);
      for (int i = 0; i < m; ++i) {
        p[n] = GmDPoint(-length, r[i]);
        q[n] = GmDPoint(length, r[i]);
        ++n;
      }
    } else if (!Small(k.A)) {
      double c[3] = {k.F, 2 * k.D, k.A};
      int m = SolveQuadratic(c, r);
      for (int i = 0; i < m; ++i) {
        p[n] = GmDPoint(r[i], -length);
        q[n] = GmDPoint(r[i], length);
        ++n;
      }
    } else if (k.D != 0.0 || k.E != 0.0) {
      // 2D x + 2E y + F = 0
      if (std::fabs(k.D) <= std::fabs(k.E)) {
        p[0] = GmDPoint(-length, -(k.F + 2 * k.D * -length) / (2 * k.E));
        q[0] = GmDPoint(length, -(k.F + 2 * k.D * length) / (2 * k.E));
      } else {
        p[0] = GmDPoint(-(k.F + 2 * k.E * -length) / (2 * k.D), -length);
        q[0] = GmDPoint(-(k.F + 2 * k.E * length) / (2 * k.D), length);
      }
      n = 1;
    }
  } else if (h > 0) {
    // Aligned with its axes, B is zero and A and C have opposite signs.
    if (k.A == 0.0 || k.C == 0.0) return 0;
    // These make |A|t² and |C|v² both equal length², so the opposite signs cancel. A = 1, C = -4
    // and length 10 give the point (10, 5).
    double t = std::sqrt(std::fabs(length * length / k.A));
    double v = std::sqrt(std::fabs(length * length / k.C));
    p[0] = GmDPoint(t, v);
    q[0] = GmDPoint(-t, -v);
    p[1] = GmDPoint(t, -v);
    q[1] = GmDPoint(-t, v);
    n = 2;
  }
  for (int i = 0; i < n; ++i) {
    for (GmDPoint* pt : {&p[i], &q[i]}) {
      // Undone in reverse order: the turn was about the moved origin, so it must precede the
      // shift.
      if (turned) pt->Rotate(angle);
      if (moved) *pt = *pt + centre;
    }
  }
  return n;
}

// Finds the values l for which first.Combine(second, l) is degenerate and can go to
// SplitDegenerate.
int PEConic::PencilRoots(const PEConic& first, const PEConic& second, double roots[3]) {
  double m1[3][3], m2[3][3];
  Matrix(first, m1);
  Matrix(second, m2);
  // det(M1 + l M2) = c0 + c1 l + c2 l^2 + c3 l^3: each coefficient sums the
  // determinants with that many columns taken from M2.
  double c[4] = {0, 0, 0, 0};
  // Mask 5, for example, takes columns 0 and 2 from the second matrix and adds its determinant to
  // c[2].
  for (int mask = 0; mask < 8; ++mask) {
    double m[3][3];
    int k = 0;
    for (int col = 0; col < 3; ++col) {
      bool fromSecond = (mask >> col) & 1;
      k += fromSecond;
      for (int row = 0; row < 3; ++row) m[row][col] = fromSecond ? m2[row][col] : m1[row][col];
    }
    c[k] += Det3(m);
  }
  return SolveCubic(c, roots);
}

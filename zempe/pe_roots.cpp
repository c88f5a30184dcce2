// Real roots of linear, quadratic and cubic polynomials (Cardano's method with
// the trigonometric form for three real roots) and the nearest point of a
// cubic Bezier curve: the condition (B(t) - p) . B'(t) = 0 is a degree-five
// Bezier polynomial whose roots are isolated by halving.
#include "pe_roots.h"

#include <cmath>

namespace {

// One constant decides every degenerate case of the solvers (2^-52).
constexpr double kPeRootsEps = 2.220446049250313e-16;
bool PeRootsNegligible(double x) { return -kPeRootsEps < x && x < kPeRootsEps; }

double CubeRoot(double x) {
  if (x > 0) return std::pow(x, 1.0 / 3.0);
  if (x < 0) return -std::pow(-x, 1.0 / 3.0);
  return 0.0;
}

// Degree of the polynomial whose roots the nearest point search isolates.
constexpr int kDegree = 5;
// Halvings of one span before its middle is taken as the root.
constexpr int kMaxDepth = 64;
// A control polygon flatter than this (2^-65) gives its chord's x-intercept.
const double kFlat = std::ldexp(1.0, -kMaxDepth - 1);

int CrossingCount(const GmDPoint* w) {
  int n = 0;
  int oldSign = w[0].y < 0 ? -1 : 1;
  for (int i = 1; i <= kDegree; ++i) {
    int sign = w[i].y < 0 ? -1 : 1;
    if (sign != oldSign) ++n;
    oldSign = sign;
  }
  return n;
}

bool ControlPolygonFlatEnough(const GmDPoint* w) {
  double a = w[0].y - w[kDegree].y;
  double b = w[kDegree].x - w[0].x;
  double c = w[0].x * w[kDegree].y - w[kDegree].x * w[0].y;
  double above = 0.0, below = 0.0;
  for (int i = 1; i < kDegree; ++i) {
    double v = a * w[i].x + b * w[i].y + c;
    if (v > above)
      above = v;
    else if (v < below)
      below = v;
  }
  // x-intercepts of the lines parallel to the chord through the farthest
  // points above and below it.
  if (a == 0.0) return true;
  double i1 = (c - above) / -a;
  double i2 = (c - below) / -a;
  return 0.5 * std::fabs(i1 - i2) < kFlat;
}

double ComputeXIntercept(const GmDPoint* w) {
  double dx = w[kDegree].x - w[0].x, dy = w[kDegree].y - w[0].y;
  if (dy == 0.0) return (w[0].x + w[kDegree].x) / 2.0;
  return w[0].x - w[0].y * dx / dy;
}

void Halve(const GmDPoint* w, GmDPoint* left, GmDPoint* right) {
  GmDPoint tmp[kDegree + 1][kDegree + 1];
  for (int j = 0; j <= kDegree; ++j) tmp[0][j] = w[j];
  for (int i = 1; i <= kDegree; ++i)
    for (int j = 0; j <= kDegree - i; ++j)
      tmp[i][j] = GmDPoint(0.5 * tmp[i - 1][j].x + 0.5 * tmp[i - 1][j + 1].x,
                           0.5 * tmp[i - 1][j].y + 0.5 * tmp[i - 1][j + 1].y);
  for (int j = 0; j <= kDegree; ++j) {
    left[j] = tmp[j][0];
    right[j] = tmp[kDegree - j][j];
  }
}

// Roots found in the span, at most kDegree, written to t.
int FindRoots(const GmDPoint* w, double* t, int depth) {
  int crossings = CrossingCount(w);
  if (crossings == 0) return 0;
  // Spans with several crossings stop at the depth limit as well, so two
  // roots closer than the limit cannot recurse without end.
  if (depth >= kMaxDepth) {
    t[0] = (w[0].x + w[kDegree].x) / 2.0;
    return 1;
  }
  if (crossings == 1 && ControlPolygonFlatEnough(w)) {
    t[0] = ComputeXIntercept(w);
    return 1;
  }
  GmDPoint left[kDegree + 1], right[kDegree + 1];
  Halve(w, left, right);
  double lt[kDegree], rt[kDegree];
  int nl = FindRoots(left, lt, depth + 1);
  int nr = FindRoots(right, rt, depth + 1);
  int n = 0;
  for (int i = 0; i < nl && n < kDegree; ++i) t[n++] = lt[i];
  for (int i = 0; i < nr && n < kDegree; ++i) t[n++] = rt[i];
  return n;
}

GmDPoint BezierPoint(const GmDPoint v[4], double t) {
  GmDPoint p[4] = {v[0], v[1], v[2], v[3]};
  for (int i = 1; i < 4; ++i)
    for (int j = 0; j < 4 - i; ++j)
      p[j] = GmDPoint((1 - t) * p[j].x + t * p[j + 1].x, (1 - t) * p[j].y + t * p[j + 1].y);
  return p[0];
}

}  // namespace

int SolveLinear(const double c[2], double r[1]) {
  // A negligible slope has no single root; none is reported.
  if (PeRootsNegligible(c[1])) return 0;
  r[0] = -c[0] / c[1];
  return 1;
}

int SolveQuadratic(const double c[3], double r[2]) {
  if (PeRootsNegligible(c[2])) return SolveLinear(c, r);
  double b = c[1] / (2.0 * c[2]);
  double d = b * b - c[0] / c[2];
  if (PeRootsNegligible(d)) {
    r[0] = -b;
    return 1;
  }
  if (d < 0) return 0;
  double s = std::sqrt(d);
  r[0] = s - b;
  r[1] = -s - b;
  return 2;
}

int SolveCubic(const double c[4], double r[3]) {
  if (PeRootsNegligible(c[3])) return SolveQuadratic(c, r);
  const double a = c[2] / c[3], b = c[1] / c[3], cc = c[0] / c[3];
  const double third = 0.3333333333333333;
  double p = third * (b - third * a * a);
  double q = 0.5 * (0.07407407407407407 * a * a * a - third * a * b + cc);
  double d = p * p * p + q * q;
  int n;
  if (PeRootsNegligible(d)) {
    if (PeRootsNegligible(q)) {
      r[0] = 0.0;
      n = 1;
    } else {
      double u = CubeRoot(-q);
      r[0] = 2.0 * u;
      r[1] = -u;
      n = 2;
    }
  } else if (d < 0) {
    double phi = third * std::acos(-q / std::sqrt(-p * p * p));
    double m = 2.0 * std::sqrt(-p);
    const double piThird = 1.0471975511965976;
    r[0] = m * std::cos(phi);
    r[1] = -m * std::cos(phi + piThird);
    r[2] = -m * std::cos(phi - piThird);
    n = 3;
  } else {
    double s = std::sqrt(d);
    r[0] = CubeRoot(s - q) - CubeRoot(s + q);
    n = 1;
  }
  for (int i = 0; i < n; ++i) r[i] -= third * a;
  return n;
}

double NearestPointOnBezier(GmDPoint p, const GmDPoint v[4]) {
  static const double z[3][4] = {{1.0, 0.6, 0.3, 0.1}, {0.4, 0.6, 0.6, 0.4}, {0.1, 0.3, 0.6, 1.0}};
  GmDPoint c[4], d[3];
  for (int i = 0; i < 4; ++i) c[i] = v[i] - p;
  for (int i = 0; i < 3; ++i) d[i] = GmDPoint(3.0 * (v[i + 1].x - v[i].x), 3.0 * (v[i + 1].y - v[i].y));
  double cd[3][4];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) cd[row][col] = d[row].DotProduct(c[col]);
  GmDPoint* w = new GmDPoint[kDegree + 1];
  for (int i = 0; i <= kDegree; ++i) w[i] = GmDPoint(double(i) / kDegree, 0.0);
  for (int k = 0; k <= kDegree; ++k) {
    int lb = k - 2 > 0 ? k - 2 : 0, ub = k < 3 ? k : 3;
    for (int i = lb; i <= ub; ++i) {
      int j = k - i;
      w[i + j].y += cd[j][i] * z[j][i];
    }
  }
  double roots[kDegree];
  int n = FindRoots(w, roots, 0);
  delete[] w;
  double bestT = 0.0;
  double best = p.SqrDistance(v[0]);
  for (int i = 0; i < n; ++i) {
    double d2 = p.SqrDistance(BezierPoint(v, roots[i]));
    if (d2 < best) {
      best = d2;
      bestT = roots[i];
    }
  }
  if (p.SqrDistance(v[3]) < best) bestT = 1.0;
  return bestT;
}

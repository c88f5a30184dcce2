// Polynomial roots and the nearest point of a Bezier curve: the listed cases,
// random cubics against a long-double reference that brackets each real root
// between the critical points and bisects, and nearest points against dense
// sampling of the curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "pe_conic.h"
#include "pe_curves.h"
#include "pe_roots.h"

namespace {

struct RootCase {
  const char* name;
  std::vector<double> coeffs;  // constant term first
  std::vector<double> roots;   // in the order reported
};

TEST(CurveRoots, ListedCases) {
  const RootCase cases[] = {
      {"double root", {1, -2, 1}, {1}},
      {"no real root", {1, 0, 1}, {}},
      {"larger root first", {-1, 0, 1}, {1, -1}},
      {"linear through the quadratic", {-2, 1, 0}, {2}},
      {"three real roots", {-6, 11, -6, 1}, {3, 2, 1}},
      {"one real root", {1, 0, 0, 1}, {-1}},
      {"triple root", {-1, 3, -3, 1}, {1}},
      {"triple root at zero", {0, 0, 0, 2}, {0}},
      {"constant without a root", {5, 0}, {}},
  };
  for (const RootCase& c : cases) {
    double r[3] = {99, 99, 99};
    int n = c.coeffs.size() == 2 ? SolveLinear(c.coeffs.data(), r)
            : c.coeffs.size() == 3 ? SolveQuadratic(c.coeffs.data(), r)
                                   : SolveCubic(c.coeffs.data(), r);
    ASSERT_EQ(n, int(c.roots.size())) << c.name;
    for (int i = 0; i < n; ++i) EXPECT_NEAR(r[i], c.roots[i], 1e-9) << c.name << " root " << i;
    for (int i = n; i < 3; ++i) EXPECT_EQ(r[i], 99) << c.name << ": entries past the count stay";
  }
}

// Real roots of c0 + c1 t + c2 t^2 + c3 t^3 in long double: the critical
// points split the line into monotone pieces, each holding at most one root.
std::vector<long double> ReferenceRoots(const double c[4]) {
  auto f = [&](long double t) { return ((c[3] * t + c[2]) * t + c[1]) * t + c[0]; };
  long double a = 3.0L * c[3], b = 2.0L * c[2], cc = c[1];
  std::vector<long double> cuts;
  long double disc = b * b - 4 * a * cc;
  if (disc > 0) {
    long double s = std::sqrt(disc);
    cuts.push_back((-b - s) / (2 * a));
    cuts.push_back((-b + s) / (2 * a));
    std::sort(cuts.begin(), cuts.end());
  }
  long double bound = 1;
  for (int i = 0; i < 3; ++i) bound = std::max(bound, 1 + std::fabs((long double)c[i] / c[3]));
  std::vector<long double> edges = {-bound};
  edges.insert(edges.end(), cuts.begin(), cuts.end());
  edges.push_back(bound);
  std::vector<long double> roots;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    long double lo = edges[i], hi = edges[i + 1];
    long double flo = f(lo), fhi = f(hi);
    if ((flo > 0) == (fhi > 0)) continue;
    for (int k = 0; k < 200; ++k) {
      long double m = (lo + hi) / 2;
      if ((f(m) > 0) == (flo > 0))
        lo = m;
      else
        hi = m;
    }
    roots.push_back((lo + hi) / 2);
  }
  return roots;
}

TEST(CurveRoots, RandomCubicsAgreeWithLongDoubleBracketing) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> root(-10, 10), lead(0.2, 5);
  int checked = 0;
  for (int it = 0; it < 2000; ++it) {
    // Half the cubics have three real roots, half one real root.
    double c[4];
    if (it % 2 == 0) {
      double r1 = root(rng), r2 = root(rng), r3 = root(rng), k = lead(rng);
      if (std::fabs(r1 - r2) < 0.05 || std::fabs(r2 - r3) < 0.05 || std::fabs(r1 - r3) < 0.05) continue;
      c[3] = k;
      c[2] = -k * (r1 + r2 + r3);
      c[1] = k * (r1 * r2 + r1 * r3 + r2 * r3);
      c[0] = -k * r1 * r2 * r3;
    } else {
      double r1 = root(rng), re = root(rng), im = 0.1 + std::fabs(root(rng)), k = lead(rng);
      c[3] = k;
      c[2] = -k * (r1 + 2 * re);
      c[1] = k * (re * re + im * im + 2 * r1 * re);
      c[0] = -k * r1 * (re * re + im * im);
    }
    std::vector<long double> ref = ReferenceRoots(c);
    double r[3];
    int n = SolveCubic(c, r);
    ASSERT_EQ(n, int(ref.size())) << "cubic " << it;
    std::vector<double> got(r, r + n);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], double(ref[i]), 1e-6 * (1 + std::fabs(double(ref[i])))) << it;
    ++checked;
  }
  EXPECT_GT(checked, 1900);
}

// The parameter of the point nearest to p found by sampling the curve in
// long double, and the distance there.
long double SampledDistance(const GmDPoint v[4], const GmDPoint& p, int samples) {
  long double best = 1e300L;
  for (int i = 0; i <= samples; ++i) {
    long double t = (long double)i / samples, u = 1 - t;
    long double x = u * u * u * v[0].x + 3 * u * u * t * v[1].x + 3 * u * t * t * v[2].x + t * t * t * v[3].x;
    long double y = u * u * u * v[0].y + 3 * u * u * t * v[1].y + 3 * u * t * t * v[2].y + t * t * t * v[3].y;
    best = std::min(best, std::hypot(x - p.x, y - p.y));
  }
  return best;
}

GmDPoint Point(const GmDPoint v[4], double t) {
  double u = 1 - t;
  return GmDPoint(u * u * u * v[0].x + 3 * u * u * t * v[1].x + 3 * u * t * t * v[2].x + t * t * t * v[3].x,
                  u * u * u * v[0].y + 3 * u * u * t * v[1].y + 3 * u * t * t * v[2].y + t * t * t * v[3].y);
}

TEST(CurveRoots, NearestPointOnBezierAgreesWithDenseSampling) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> c(-10000, 10000);
  for (int it = 0; it < 300; ++it) {
    GmDPoint v[4] = {{c(rng), c(rng)}, {c(rng), c(rng)}, {c(rng), c(rng)}, {c(rng), c(rng)}};
    GmDPoint p{c(rng), c(rng)};
    double t = NearestPointOnBezier(p, v);
    ASSERT_GE(t, 0.0);
    ASSERT_LE(t, 1.0);
    double d = Point(v, t).Distance(p);
    long double ref = SampledDistance(v, p, 20000);
    // Sampling every 1/20000 overestimates by a few hundredths of a unit.
    EXPECT_LE(d, double(ref) + 1e-6) << it;
    EXPECT_GE(d, double(ref) - 0.5) << it;
  }
}

TEST(CurveRoots, NearestPointEndsAndDegenerateNet) {
  GmDPoint v[4] = {{0, 0}, {100, 200}, {300, 200}, {400, 0}};
  EXPECT_EQ(NearestPointOnBezier(v[0], v), 0.0);
  EXPECT_EQ(NearestPointOnBezier(v[3], v), 1.0);
  GmDPoint same[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  EXPECT_EQ(NearestPointOnBezier(GmDPoint(100, 0), same), 0.0);
  // Straight below the middle of a tall arch both ends are nearest and tie:
  // the start wins.
  GmDPoint arch[4] = {{-100, 0}, {-100, 1000}, {100, 1000}, {100, 0}};
  EXPECT_EQ(NearestPointOnBezier(GmDPoint(0, -10), arch), 0.0);
}

TEST(CurveConic, EllipseCoefficientsAndPencil) {
  PEEllipse el(GmPoint(300, -200), 100, 50, 30.0, zem_CKW);
  PEConic c;
  c.FromEllipse(el);
  for (double u : {0.0, 45.0, 123.0, 271.0}) {
    GmDPoint p(100 * std::cos(u * GmDegToRad), 50 * std::sin(u * GmDegToRad));
    p.Rotate(30.0);
    p = p + GmDPoint(300, -200);
    double v = c.A * p.x * p.x + 2 * c.B * p.x * p.y + c.C * p.y * p.y + 2 * c.D * p.x + 2 * c.E * p.y + c.F;
    EXPECT_LT(std::fabs(v), 1e-6) << u;
  }
  GmDPoint centre = c.Center();
  EXPECT_NEAR(centre.x, 300, 1e-6);
  EXPECT_NEAR(centre.y, -200, 1e-6);
  // One of the two axes: 30 degrees or the one across it.
  double axis = std::fmod(c.AxisAngleDegrees() - 30.0 + 360.0, 90.0);
  EXPECT_TRUE(axis < 1e-9 || axis > 90 - 1e-9) << c.AxisAngleDegrees();
  // Two crossing lines y = 2x + 1 and y = -x + 4 (crossing at (1, 3)).
  PEConic lines;
  // (y - 2x - 1)(y + x - 4) = -2x^2 - xy + y^2 + 7x - 5y + 4
  lines.Set(-2, -0.5, 1, 3.5, -2.5, 4);
  GmDPoint p[2], q[2];
  ASSERT_EQ(lines.SplitDegenerate(p, q, 10.0), 2);
  for (int k = 0; k < 2; ++k) {
    GmDPoint mid((p[k].x + q[k].x) / 2, (p[k].y + q[k].y) / 2);
    EXPECT_NEAR(mid.x, 1, 1e-6);
    EXPECT_NEAR(mid.y, 3, 1e-6);
    double slope = (q[k].y - p[k].y) / (q[k].x - p[k].x);
    EXPECT_TRUE(std::fabs(slope - 2) < 1e-6 || std::fabs(slope + 1) < 1e-6) << slope;
  }
  // The pencil of two circles x^2 + y^2 = 1 and (x - 1)^2 + y^2 = 1 holds
  // the degenerate member of lambda = -1 (the line x = 1/2, twice).
  PEConic a, b;
  a.Set(1, 0, 1, 0, 0, -1);
  b.Set(1, 0, 1, -1, 0, 0);
  double roots[3];
  int n = PEConic::PencilRoots(a, b, roots);
  bool minusOne = false;
  for (int i = 0; i < n; ++i) minusOne = minusOne || std::fabs(roots[i] + 1) < 1e-6;
  EXPECT_TRUE(minusOne);
  ASSERT_EQ(a.Combine(b, -1).SplitDegenerate(p, q, 5.0), 1);
  EXPECT_NEAR(p[0].x, 0.5, 1e-9);
  EXPECT_NEAR(q[0].x, 0.5, 1e-9);
}

}  // namespace

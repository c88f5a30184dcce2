// Independent references for the curve tests: curves evaluated from their
// defining formulas in long double, dense flattening, and crossings of two
// flattened curves found by brute force.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "pe_curves.h"

// One degree in radians.
inline constexpr long double kDeg = 3.14159265358979323846L / 180;

struct LPoint {
  long double x, y;
};

inline LPoint BezierAt(const PEBezier& b, long double t) {
  long double u = 1 - t, w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
  LPoint p{0, 0};
  for (int i = 0; i < 4; ++i) {
    p.x += w[i] * b.GetCntrlPt(i).x;
    p.y += w[i] * b.GetCntrlPt(i).y;
  }
  return p;
}

// Point of an ellipse (centre, radii, major angle in degrees) at eccentric
// anomaly u (radians).
inline LPoint EllipseAt(const GmPoint& c, long double a, long double b, long double angleDeg, long double u) {
  long double th = angleDeg * 3.14159265358979323846L / 180, x = a * std::cos(u), y = b * std::sin(u);
  return {c.x + x * std::cos(th) - y * std::sin(th), c.y + x * std::sin(th) + y * std::cos(th)};
}

inline std::vector<LPoint> FlattenBezier(const PEBezier& b, int n) {
  std::vector<LPoint> v;
  for (int i = 0; i <= n; ++i) v.push_back(BezierAt(b, (long double)i / n));
  return v;
}

// The arc from polar angle a0 sweeping by sweep (degrees, signed) on the
// ellipse; the ends are the ellipse points in those directions.
inline std::vector<LPoint> FlattenEllipseSweep(const GmPoint& c, long double a, long double b, long double angleDeg,
                                               long double u0, long double du, int n) {
  std::vector<LPoint> v;
  for (int i = 0; i <= n; ++i) v.push_back(EllipseAt(c, a, b, angleDeg, u0 + du * i / n));
  return v;
}

inline long double Dist(const LPoint& a, const LPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

inline long double DistToPolyline(const std::vector<LPoint>& line, const LPoint& p) {
  long double best = 1e300L;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    LPoint a = line[i], b = line[i + 1];
    long double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    long double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    best = std::min(best, Dist(p, {a.x + t * dx, a.y + t * dy}));
  }
  return best;
}

// Crossings of two polylines with the sine of the crossing angle of each.
struct BruteCrossing {
  LPoint p;
  long double sine;
};

struct LBox {
  long double l, b, r, t;
  bool Overlaps(const LBox& o) const { return !(r < o.l || o.r < l || t < o.b || o.t < b); }
};

inline LBox BoxOf(const std::vector<LPoint>& v, size_t from, size_t to) {
  LBox box{v[from].x, v[from].y, v[from].x, v[from].y};
  for (size_t i = from + 1; i <= to; ++i) {
    box.l = std::min(box.l, v[i].x);
    box.r = std::max(box.r, v[i].x);
    box.b = std::min(box.b, v[i].y);
    box.t = std::max(box.t, v[i].y);
  }
  return box;
}

// Every pair of polyline steps is tested; runs of steps whose boxes miss
// each other are passed over together.
inline std::vector<BruteCrossing> BruteCrossings(const std::vector<LPoint>& a, const std::vector<LPoint>& b) {
  constexpr size_t kRun = 25;
  std::vector<BruteCrossing> out;
  for (size_t i0 = 0; i0 + 1 < a.size(); i0 += kRun) {
    size_t i1 = std::min(i0 + kRun, a.size() - 1);
    LBox ba = BoxOf(a, i0, i1);
    for (size_t j0 = 0; j0 + 1 < b.size(); j0 += kRun) {
      size_t j1 = std::min(j0 + kRun, b.size() - 1);
      if (!ba.Overlaps(BoxOf(b, j0, j1))) continue;
      for (size_t i = i0; i < i1; ++i)
        for (size_t j = j0; j < j1; ++j) {
          LPoint p = a[i], r{a[i + 1].x - p.x, a[i + 1].y - p.y};
          LPoint q = b[j], s{b[j + 1].x - q.x, b[j + 1].y - q.y};
          long double den = r.x * s.y - r.y * s.x;
          if (den == 0) continue;
          long double t = ((q.x - p.x) * s.y - (q.y - p.y) * s.x) / den;
          long double u = ((q.x - p.x) * r.y - (q.y - p.y) * r.x) / den;
          if (t < 0 || t >= 1 || u < 0 || u >= 1) continue;
          LPoint x{p.x + t * r.x, p.y + t * r.y};
          // A crossing exactly on a shared vertex of two steps is found once.
          bool seen = false;
          for (const BruteCrossing& c : out) seen = seen || Dist(c.p, x) < 1e-6;
          if (seen) continue;
          long double sine = std::fabs(den) / (std::hypot(r.x, r.y) * std::hypot(s.x, s.y));
          out.push_back({x, sine});
        }
    }
  }
  return out;
}

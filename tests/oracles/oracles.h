// Independent geometry libraries that tests and benchmarks compare against:
// Clipper (integer polygon booleans and offsets), Boost.Geometry (areas,
// distances, point tests, overlays), GEOS (one-sided buffers) and CGAL
// (exact booleans of regions bounded by segments and circular arcs). Each is
// compiled in one unit of this folder behind the plain functions below, so
// that the files using them include only this light header.
//
// An oracle whose package was not found when the build was configured (or
// with KORVEL_ORACLES=OFF) is not available: its Have...() answers false and
// the tests that need it skip themselves (KORVEL_NEED_ORACLE); its other
// functions must not be called then and throw oracle::Failure.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GmPoint.h"

namespace oracle {

bool HaveClipper();
bool HaveBoostGeometry();
bool HaveGeos();
bool HaveCgal();

// Thrown for an input an oracle rejects, and by an oracle that is not built.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws Failure for a call of an oracle that is not available.
[[noreturn]] inline void Unavailable(const char* oracle) { throw Failure(std::string(oracle) + " is not available"); }

// Boolean operations, in the order of the engine's operation codes.
enum Op : int { Union = 0, Difference = 1, Intersection = 2, Xor = 3 };

// ---------------------------------------------------------------------------
// Clipper. Paths are integer loops; booleans use the non-zero fill rule.

struct IntPoint {
  int64_t X = 0, Y = 0;
  bool operator==(const IntPoint&) const = default;
};
using Path = std::vector<IntPoint>;
using Paths = std::vector<Path>;

enum Join : int { JoinRound, JoinMiter, JoinSquare };
enum End : int { EndClosedPolygon, EndOpenRound };

Paths Clip(const Paths& subject, const Paths& clip, Op op);
// 1 inside, 0 outside, -1 on the boundary.
int PointInPolygon(const IntPoint& q, const Path& p);
// The offset of paths by delta (ClipperOffset with the given miter limit and
// arc tolerance).
Paths Offset(const Paths& paths, double delta, Join join, End end, double miterLimit, double arcTolerance);

// ---------------------------------------------------------------------------
// Boost.Geometry on double coordinates. A polygon's outer ring runs
// clockwise and its holes counter-clockwise, rings closed (first point
// repeated at the end); a ring is also read as a linestring where named so.

struct DPoint {
  double x = 0, y = 0;
};
using Ring = std::vector<DPoint>;
struct Polygon {
  Ring outer;
  std::vector<Ring> inners;
};

bool IsValid(const Polygon& p, std::string* why = nullptr);
void Correct(Polygon& p);
double Area(const Polygon& p);  // positive for a clockwise outline
double RingArea(const Ring& r);
double Perimeter(const Polygon& p);
double Distance(const DPoint& q, const Polygon& p);  // 0 inside
double DistanceToLine(const DPoint& q, const Ring& line);
// The bounding box of a line (a ring read as a linestring): {xmin, ymin},
// {xmax, ymax}.
std::pair<DPoint, DPoint> Envelope(const Ring& line);
double LineDistance(const Ring& a, const Ring& b);
bool LinesIntersect(const Ring& a, const Ring& b);
// The points where two lines (rings read as linestrings) meet; an overlap
// gives its end points.
std::vector<DPoint> LineIntersections(const Ring& a, const Ring& b);
bool Within(const DPoint& q, const Polygon& p);
bool Within(const Polygon& inner, const Polygon& outer);
bool Intersects(const Polygon& a, const Polygon& b);
// Area of the overlay of a and b: union, difference or intersection.
double OverlayArea(const Polygon& a, const Polygon& b, Op op);

// ---------------------------------------------------------------------------
// GEOS through its reentrant interface, with owned geometries.

struct GeosGeometry;  // opaque
class Geos {
 public:
  struct Free {
    const Geos* g;
    void operator()(GeosGeometry* x) const;
  };
  using Ptr = std::unique_ptr<GeosGeometry, Free>;

  Geos();
  ~Geos();
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  Ptr Line(const std::vector<GmPoint>& p) const;
  Ptr Polygon(const std::vector<GmPoint>& p) const;  // null if the ring is rejected
  // The one-sided buffer of a line: left of the direction of travel for
  // d > 0, right for d < 0; flat ends; round joins with arcs within chord,
  // or mitred joins without a limit.
  Ptr OneSidedBuffer(const GeosGeometry* line, double d, bool round, double chord) const;
  double Dist(const GeosGeometry* g, double x, double y) const;
  double Area(const GeosGeometry* g) const;
  double Length(const GeosGeometry* g) const;
  bool Valid(const GeosGeometry* g) const;
  Ptr SymDifference(const GeosGeometry* a, const GeosGeometry* b) const;

 private:
  void* h_;
};

// ---------------------------------------------------------------------------
// CGAL: exact regions bounded by segments and circular arcs.

// One piece of a loop: a straight segment, or an arc about c of radius r
// travelled counter-clockwise (ccw) or clockwise from a to b (a == b: the
// whole circle).
struct Piece {
  GmPoint a, b;
  bool arc = false;
  GmPoint c;
  long r = 0;
  bool ccw = false;
};
using Loop = std::vector<Piece>;

inline Piece Seg(GmPoint a, GmPoint b) { return {a, b, false, {}, 0, false}; }
inline Piece Arc(GmPoint c, long r, GmPoint a, GmPoint b, bool ccw) { return {a, b, true, c, r, ccw}; }

constexpr double kTwoPi = 2 * M_PI;

// Angle swept from a to b about c in the direction of travel, in [0, 2 pi);
// the whole turn when the ends are one point.
inline double Sweep(double cx, double cy, double ax, double ay, double bx, double by, bool ccw) {
  if (ax == bx && ay == by) return kTwoPi;
  double t0 = std::atan2(ay - cy, ax - cx), t1 = std::atan2(by - cy, bx - cx);
  double s = ccw ? t1 - t0 : t0 - t1;
  while (s < 0) s += kTwoPi;
  while (s >= kTwoPi) s -= kTwoPi;
  return s;
}

// Signed area (counter-clockwise positive) that a piece adds to its loop: the
// shoelace term of its chord plus the circular segment between chord and arc,
// which lies outside the chord's left side for a counter-clockwise arc.
inline double PieceArea(double ax, double ay, double bx, double by, bool arc, double cx, double cy, double r2,
                        bool ccw) {
  double a = (ax * by - bx * ay) / 2;
  if (arc) {
    double th = Sweep(cx, cy, ax, ay, bx, by, ccw);
    double seg = r2 / 2 * (th - std::sin(th));
    a += ccw ? seg : -seg;
  }
  return a;
}

inline double LoopArea(const Loop& l) {
  double s = 0;
  for (const Piece& p : l) s += PieceArea(p.a.x, p.a.y, p.b.x, p.b.y, p.arc, p.c.x, p.c.y, double(p.r) * p.r, p.ccw);
  return s;
}

inline Loop Reversed(const Loop& l) {
  Loop r;
  for (auto it = l.rbegin(); it != l.rend(); ++it) r.push_back({it->b, it->a, it->arc, it->c, it->r, !it->ccw});
  return r;
}

// An exact region. Operations that the oracle rejects throw Failure.
class ArcRegion {
 public:
  ArcRegion();
  ~ArcRegion();
  ArcRegion(const ArcRegion& o);
  ArcRegion& operator=(const ArcRegion& o);

  // The region of a set of nested or disjoint loops: each loop toggles what
  // it encloses. A loop that is not simple (slivers of snapped ends may fold
  // back on themselves) goes in as its fan (see the unit).
  static ArcRegion Of(const std::vector<Loop>& loops);
  // Net area: outer boundaries counter-clockwise, holes clockwise.
  double Area() const;
  // this = this op b.
  void Apply(const ArcRegion& b, Op op);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The Minkowski sum of two simple polygons with straight edges (either
// orientation; corners as given, no closing repeat), exactly: its area, and
// when rings is given its outer boundary (counter-clockwise) and then its
// holes, each closed.
double MinkowskiSum(const std::vector<GmPoint>& a, const std::vector<GmPoint>& b, std::vector<Ring>* rings);

// While alive, the oracle's warnings are not printed: its validation warns
// of each loop that is not simple, and those loops are handled.
class QuietArcOracle {
 public:
  QuietArcOracle();
  ~QuietArcOracle();
  QuietArcOracle(const QuietArcOracle&) = delete;
  QuietArcOracle& operator=(const QuietArcOracle&) = delete;

 private:
  using Handler = void (*)(const char*, const char*, const char*, int, const char*);
  Handler old_;
};

}  // namespace oracle

// First statement of a test that needs an oracle: skips the test, with the
// reason, where the oracle is not available.
#define KORVEL_NEED_ORACLE(name, package)                                                        \
  do {                                                                                           \
    if (!oracle::Have##name()) GTEST_SKIP() << #name " (" package ") is not available: skipped"; \
  } while (0)

// The Clipper oracle behind plain functions (see oracles.h).
#include "oracles.h"

#ifdef KORVEL_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>

namespace oracle {
namespace {

// Copies paths into Clipper's own types, runs the library on the copies and copies the results
// back, so no Clipper type reaches a caller. Coordinates stay integers both ways.
ClipperLib::Path ToClipper(const Path& p) {
  ClipperLib::Path r;
  r.reserve(p.size());
  for (const IntPoint& q : p) r.emplace_back(q.X, q.Y);
  return r;
}

ClipperLib::Paths ToClipper(const Paths& ps) {
  ClipperLib::Paths r;
  r.reserve(ps.size());
  for (const Path& p : ps) r.push_back(ToClipper(p));
  return r;
}

Paths FromClipper(const ClipperLib::Paths& ps) {
  Paths r;
  r.reserve(ps.size());
  for (const ClipperLib::Path& p : ps) {
    // The reference stays good while the path is filled, since r grows only at the start of the
    // next round.
    Path& o = r.emplace_back();
    o.reserve(p.size());
    for (const ClipperLib::IntPoint& q : p) o.push_back({q.X, q.Y});
  }
  return r;
}

// Any operation other than the three named becomes exclusive or.
ClipperLib::ClipType ClipType(Op op) {
  switch (op) {
    case Union: return ClipperLib::ctUnion;
    case Difference: return ClipperLib::ctDifference;
    case Intersection: return ClipperLib::ctIntersection;
    default: return ClipperLib::ctXor;
  }
}

}  // namespace

bool HaveClipper() { return true; }

Paths Clip(const Paths& subject, const Paths& clip, Op op) {
  ClipperLib::Clipper c;
  // The last argument marks the paths as closed, for subject and clip alike.
  c.AddPaths(ToClipper(subject), ClipperLib::ptSubject, true);
  c.AddPaths(ToClipper(clip), ClipperLib::ptClip, true);
  ClipperLib::Paths r;
  // With non-zero filling, overlapping paths of the same direction merge, while a hole must run
  // against its outer path: windings 1 and 1 add to 2, inside; 1 and -1 add to 0, outside.
  c.Execute(ClipType(op), r, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  return FromClipper(r);
}

// Returns 1 inside, 0 outside and -1 on the boundary, so the result must not be used as a plain
// truth value.
int PointInPolygon(const IntPoint& q, const Path& p) {
  return ClipperLib::PointInPolygon(ClipperLib::IntPoint(q.X, q.Y), ToClipper(p));
}

Paths Offset(const Paths& paths, double delta, Join join, End end, double miterLimit, double arcTolerance) {
  // Any join but round and miter is taken as square, and below any end but the open round one as a
  // closed polygon.
  const ClipperLib::JoinType jt = join == JoinRound   ? ClipperLib::jtRound
                                  : join == JoinMiter ? ClipperLib::jtMiter
                                                      : ClipperLib::jtSquare;
  const ClipperLib::EndType et = end == EndOpenRound ? ClipperLib::etOpenRound : ClipperLib::etClosedPolygon;
  // The miter limit is a multiple of delta, and the arc tolerance is a distance in path units;
  // each matters only for its own kind of join or end.
  ClipperLib::ClipperOffset co(miterLimit, arcTolerance);
  co.AddPaths(ToClipper(paths), jt, et);
  ClipperLib::Paths r;
  // For closed polygons a positive delta grows the area and a negative one shrinks it.
  co.Execute(r, delta);
  return FromClipper(r);
}

}  // namespace oracle

#else

namespace oracle {

bool HaveClipper() { return false; }
Paths Clip(const Paths&, const Paths&, Op) { Unavailable("Clipper"); }
int PointInPolygon(const IntPoint&, const Path&) { Unavailable("Clipper"); }
Paths Offset(const Paths&, double, Join, End, double, double) { Unavailable("Clipper"); }

}  // namespace oracle

#endif

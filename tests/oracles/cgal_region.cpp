// The arc oracle's regions from loops of segments and arcs (see cgal.cpp).
#include <cstdint>
#include <iterator>

#include "cgal_types.h"

namespace oracle::cgo {
namespace {

CgPoint OneRoot(const GmPoint& p) { return CgPoint(CgCoord(NT(p.x)), CgCoord(NT(p.y))); }

// An arc whose ends lie exactly on its circle is given as it is; one whose
// ends were rounded (a result of the engine) becomes the arc through its two
// ends and the point of the circle half-way round, or its chord when it
// bulges less than half a unit (the rounding of its ends may then put that
// point on the wrong side of the chord; the chord loses less area than the
// tolerance allows per unit of length).
CgCurve ToCurve(const Piece& p) {
  RatPoint a(p.a.x, p.a.y), b(p.b.x, p.b.y);
  if (!p.arc) return CgCurve(a, b);
  CGAL::Orientation o = p.ccw ? CGAL::COUNTERCLOCKWISE : CGAL::CLOCKWISE;
  RatPoint c(p.c.x, p.c.y);
  auto onCircle = [&](const GmPoint& q) {
    int64_t dx = int64_t(q.x) - p.c.x, dy = int64_t(q.y) - p.c.y;
    return dx * dx + dy * dy == int64_t(p.r) * p.r;
  };
  if (p.a == p.b) return CgCurve(c, NT(p.r), o);
  if (onCircle(p.a) && onCircle(p.b)) return CgCurve(c, NT(p.r), o, OneRoot(p.a), OneRoot(p.b));
  double th = Sweep(p.c.x, p.c.y, p.a.x, p.a.y, p.b.x, p.b.y, p.ccw);
  double t0 = std::atan2(double(p.a.y) - p.c.y, double(p.a.x) - p.c.x);
  double tm = p.ccw ? t0 + th / 2 : t0 - th / 2;
  const double mx = p.c.x + p.r * std::cos(tm), my = p.c.y + p.r * std::sin(tm);
  // Distance of the mid point from the chord, positive on the chord's left.
  const double cx = double(p.b.x) - p.a.x, cy = double(p.b.y) - p.a.y;
  const double side = (cx * (my - p.a.y) - cy * (mx - p.a.x)) / std::hypot(cx, cy);
  // A counter-clockwise arc bulges to the right of its chord.
  if ((p.ccw ? -side : side) < 0.5) return CgCurve(a, b);
  return CgCurve(a, RatPoint(mx, my), b);
}

CgPolygon ToPolygon(const Loop& loop) {
  Loop l = LoopArea(loop) < 0 ? Reversed(loop) : loop;
  Traits tr;
  auto mono = tr.make_x_monotone_2_object();
  std::vector<CgXCurve> xs;
  for (const Piece& p : l) {
    std::vector<boost::variant<CgPoint, CgXCurve>> parts;
    mono(ToCurve(p), std::back_inserter(parts));
    for (const auto& v : parts)
      if (const CgXCurve* x = boost::get<CgXCurve>(&v)) xs.push_back(*x);
  }
  return CgPolygon(xs.begin(), xs.end());
}

// The region a loop encloses (even-odd) as pieces that are simple loops
// whatever the loop is: the triangles from a fixed point to each piece's
// chord and the circular segments between each arc and its chord. Their
// windings add up to the loop's, so their symmetric difference is its
// region.
void AddFan(GpsSet& set, const Loop& l) {
  const GmPoint o = l.front().a;
  auto cross = [](GmPoint p, GmPoint q, GmPoint r) {
    return (int64_t(q.x) - p.x) * (int64_t(r.y) - p.y) - (int64_t(q.y) - p.y) * (int64_t(r.x) - p.x);
  };
  for (const Piece& p : l) {
    if (cross(o, p.a, p.b) != 0) set.symmetric_difference(ToPolygon({Seg(o, p.a), Seg(p.a, p.b), Seg(p.b, o)}));
    if (!p.arc) continue;
    if (p.a == p.b) {
      set.symmetric_difference(ToPolygon({p}));
      continue;
    }
    CgCurve arc = ToCurve(p);
    if (!arc.is_linear()) set.symmetric_difference(ToPolygon({p, Seg(p.b, p.a)}));
  }
}

}  // namespace

GpsSet Region(const std::vector<Loop>& loops) {
  GpsSet set;
  for (const Loop& l : loops) {
    try {
      set.symmetric_difference(ToPolygon(l));
    } catch (const CGAL::Precondition_exception&) {
      AddFan(set, l);
    }
  }
  return set;
}

}  // namespace oracle::cgo

// The Boost.Geometry oracle's measures and point tests behind plain
// functions (see oracles.h); its overlays are in boost_geometry_overlay.cpp.
#include "oracles.h"

#ifdef KORVEL_HAVE_BOOST
#include "boost_geometry_types.h"

namespace oracle {

using namespace bgo;

// Each measure copies its arguments into Boost types through ToBoost, ToLine or CopyRing, runs one
// library algorithm on the copy and hands back plain values. Correct is the one function that
// writes a polygon back. Without KORVEL_HAVE_BOOST the same names still link, but each except
// HaveBoostGeometry calls Unavailable, so a caller asks HaveBoostGeometry first.
bool HaveBoostGeometry() { return true; }

// why may be null. When given, it is overwritten for a valid polygon too, so its text alone does
// not signal a failure.
bool IsValid(const Polygon& p, std::string* why) {
  std::string reason;
  const bool ok = bg::is_valid(ToBoost(p), reason);
  if (why) *why = reason;
  return ok;
}

// Closes open rings and reverses those that run the wrong way for BPoly; it does not repair
// self-intersections. b holds its own copy, so p can be cleared and refilled from it.
void Correct(Polygon& p) {
  BPoly b = ToBoost(p);
  bg::correct(b);
  p.outer = FromBoost(b.outer());
  p.inners.clear();
  for (const auto& in : b.inners()) p.inners.push_back(FromBoost(in));
}

// The area is signed by direction: a clockwise outer ring counts positive and counter-clockwise
// holes subtract.
double Area(const Polygon& p) { return bg::area(ToBoost(p)); }

// The ring must repeat its first point at the end, since CopyRing adds none. A clockwise unit
// square gives 1, the same square reversed gives -1.
double RingArea(const Ring& r) {
  bg::model::ring<BPoint> b;
  CopyRing(r, b);
  return bg::area(b);
}

double Perimeter(const Polygon& p) { return bg::perimeter(ToBoost(p)); }

// Zero for a point inside the polygon; a point in a hole gets its distance to the polygon's edge.
double Distance(const DPoint& q, const Polygon& p) { return bg::distance(BPoint(q.x, q.y), ToBoost(p)); }

double DistanceToLine(const DPoint& q, const Ring& line) { return bg::distance(BPoint(q.x, q.y), ToLine(line)); }

// The lower left corner comes first, the upper right second.
std::pair<DPoint, DPoint> Envelope(const Ring& line) {
  bg::model::box<BPoint> b;
  bg::envelope(ToLine(line), b);
  return {DPoint{b.min_corner().x(), b.min_corner().y()}, DPoint{b.max_corner().x(), b.max_corner().y()}};
}

double LineDistance(const Ring& a, const Ring& b) { return bg::distance(ToLine(a), ToLine(b)); }

// A point on the boundary does not count as within.
bool Within(const DPoint& q, const Polygon& p) { return bg::within(BPoint(q.x, q.y), ToBoost(p)); }

}  // namespace oracle

#else

namespace oracle {

bool HaveBoostGeometry() { return false; }
bool IsValid(const Polygon&, std::string*) { Unavailable("Boost.Geometry"); }
void Correct(Polygon&) { Unavailable("Boost.Geometry"); }
double Area(const Polygon&) { Unavailable("Boost.Geometry"); }
double RingArea(const Ring&) { Unavailable("Boost.Geometry"); }
double Perimeter(const Polygon&) { Unavailable("Boost.Geometry"); }
double Distance(const DPoint&, const Polygon&) { Unavailable("Boost.Geometry"); }
double DistanceToLine(const DPoint&, const Ring&) { Unavailable("Boost.Geometry"); }
std::pair<DPoint, DPoint> Envelope(const Ring&) { Unavailable("Boost.Geometry"); }
double LineDistance(const Ring&, const Ring&) { Unavailable("Boost.Geometry"); }
bool Within(const DPoint&, const Polygon&) { Unavailable("Boost.Geometry"); }

}  // namespace oracle

#endif

// The Boost.Geometry oracle's relations of lines and areas behind plain
// functions (see oracles.h).
#include "oracles.h"

#ifdef KORVEL_HAVE_BOOST
#include "boost_geometry_types.h"

namespace oracle {

using namespace bgo;

// Answers yes-or-no relations and finds crossing points by converting both operands and asking the
// library once. A touch at a single point is enough for two lines to intersect.
bool LinesIntersect(const Ring& a, const Ring& b) { return bg::intersects(ToLine(a), ToLine(b)); }

// The output type holds points only, so a stretch shared by both lines never comes back as a line.
std::vector<DPoint> LineIntersections(const Ring& a, const Ring& b) {
  bg::model::multi_point<BPoint> points;
  bg::intersection(ToLine(a), ToLine(b), points);
  std::vector<DPoint> out;
  for (const BPoint& q : points) out.push_back({q.x(), q.y()});
  return out;
}

// The inner area may touch the outer one's boundary from inside; a polygon is within itself.
bool Within(const Polygon& inner, const Polygon& outer) { return bg::within(ToBoost(inner), ToBoost(outer)); }

// Sharing only a boundary point already counts.
bool Intersects(const Polygon& a, const Polygon& b) { return bg::intersects(ToBoost(a), ToBoost(b)); }

}  // namespace oracle

#else

namespace oracle {

bool LinesIntersect(const Ring&, const Ring&) { Unavailable("Boost.Geometry"); }
std::vector<DPoint> LineIntersections(const Ring&, const Ring&) { Unavailable("Boost.Geometry"); }
bool Within(const Polygon&, const Polygon&) { Unavailable("Boost.Geometry"); }
bool Intersects(const Polygon&, const Polygon&) { Unavailable("Boost.Geometry"); }

}  // namespace oracle

#endif

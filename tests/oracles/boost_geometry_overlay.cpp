// The Boost.Geometry oracle's overlays behind plain functions (see
// oracles.h).
#include "oracles.h"

#ifdef KORVEL_HAVE_BOOST
#include "boost_geometry_types.h"

namespace oracle {

using namespace bgo;

// Gathers the overlay in a multi-polygon, as it may fall into several parts, and returns their
// total area less the holes. Both inputs must already be closed and wound as BPoly expects.
double OverlayArea(const Polygon& a, const Polygon& b, Op op) {
  const BPoly ba = ToBoost(a), bb = ToBoost(b);
  BMulti r;
  if (op == Union) bg::union_(ba, bb, r);
  else if (op == Difference) bg::difference(ba, bb, r);
  else if (op == Intersection) bg::intersection(ba, bb, r);
  else throw Failure("the Boost.Geometry oracle offers union, difference and intersection");
  // An empty result has area 0. For two 2 by 2 squares sharing a unit square, union gives 7,
  // difference 3 and intersection 1.
  return bg::area(r);
}

}  // namespace oracle

#else

namespace oracle {

double OverlayArea(const Polygon&, const Polygon&, Op) { Unavailable("Boost.Geometry"); }

}  // namespace oracle

#endif

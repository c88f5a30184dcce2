// The arc oracle's intersection and symmetric difference (see cgal.cpp).
#include "cgal_types.h"

namespace oracle::cgo {

void IntersectionOrXor(GpsSet& r, const GpsSet& b, Op op) {
  if (op == Intersection)
    r.intersection(b);
  else
    r.symmetric_difference(b);
}

}  // namespace oracle::cgo

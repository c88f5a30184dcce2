// The arc oracle's union and difference (see cgal.cpp).
#include "cgal_types.h"

namespace oracle::cgo {

void JoinOrDifference(GpsSet& r, const GpsSet& b, Op op) {
  if (op == Union)
    r.join(b);
  else
    r.difference(b);
}

}  // namespace oracle::cgo

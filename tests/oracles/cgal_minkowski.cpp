// The CGAL oracle's Minkowski sum of two polygons with straight edges,
// exact, in its own unit (see cmake/Oracles.cmake).
#include "oracles.h"

#ifdef KORVEL_HAVE_CGAL
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/minkowski_sum_2.h>

namespace oracle {
namespace {

using MinKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using MinPolygon = CGAL::Polygon_2<MinKernel>;

// Builds exact polygons from integer points, sums them with CGAL and rounds to doubles only when
// areas and rings are read out. The sum needs counter-clockwise operands, so clockwise input is
// reversed here; fewer than three points have no orientation to ask for.
MinPolygon MinOf(const std::vector<GmPoint>& v) {
  MinPolygon p;
  for (const GmPoint& q : v) p.push_back(MinKernel::Point_2(q.x, q.y));
  if (p.size() >= 3 && p.is_clockwise_oriented()) p.reverse_orientation();
  return p;
}

std::vector<DPoint> MinRing(const MinPolygon& p) {
  std::vector<DPoint> r;
  for (auto it = p.vertices_begin(); it != p.vertices_end(); ++it)
    r.push_back({CGAL::to_double(it->x()), CGAL::to_double(it->y())});
  // CGAL does not repeat the first vertex, so it is added here to close the ring.
  if (!r.empty()) r.push_back(r.front());
  return r;
}

}  // namespace

// rings may be null; otherwise the outer ring is appended first, then the holes, after whatever it
// already holds. Squares of side 2 and 3 sum to one of side 5, area 25.
double MinkowskiSum(const std::vector<GmPoint>& a, const std::vector<GmPoint>& b, std::vector<Ring>* rings) {
  try {
    const auto sum = CGAL::minkowski_sum_2(MinOf(a), MinOf(b));
    double area = CGAL::to_double(sum.outer_boundary().area());
    if (rings) rings->push_back(MinRing(sum.outer_boundary()));
    for (auto h = sum.holes_begin(); h != sum.holes_end(); ++h) {
      // A clockwise hole has a negative signed area; the absolute value makes this a subtraction
      // for either direction.
      area -= std::abs(CGAL::to_double(h->area()));
      if (rings) rings->push_back(MinRing(*h));
    }
    return area;
  } catch (const CGAL::Failure_exception& e) {
    throw Failure(e.what());
  }
}

}  // namespace oracle

#else

namespace oracle {

double MinkowskiSum(const std::vector<GmPoint>&, const std::vector<GmPoint>&, std::vector<Ring>*) {
  Unavailable("CGAL");
}

}  // namespace oracle

#endif

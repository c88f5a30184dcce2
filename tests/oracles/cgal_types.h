// CGAL types shared by the units of the arc oracle, which is split in
// several units so that none becomes a slow compile. Included only by them.
#pragma once

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/General_polygon_set_2.h>
#include <CGAL/Gps_circle_segment_traits_2.h>

#include "oracles.h"

namespace oracle::cgo {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Traits = CGAL::Gps_circle_segment_traits_2<Kernel>;
using GpsSet = CGAL::General_polygon_set_2<Traits>;
using CgPolygon = Traits::Polygon_2;
using CgPolygonWithHoles = Traits::Polygon_with_holes_2;
using CgCurve = Traits::Curve_2;
using CgXCurve = Traits::X_monotone_curve_2;
using CgPoint = Traits::Point_2;
using CgCoord = Traits::CoordNT;
using RatPoint = Kernel::Point_2;
using NT = Kernel::FT;


// The region of a set of loops (cgal_region.cpp).
GpsSet Region(const std::vector<Loop>& loops);
// r = r op b (cgal_join.cpp: union and difference; cgal_meet.cpp:
// intersection and symmetric difference).
void JoinOrDifference(GpsSet& r, const GpsSet& b, Op op);
void IntersectionOrXor(GpsSet& r, const GpsSet& b, Op op);

}  // namespace oracle::cgo

struct oracle::ArcRegion::Impl {
  cgo::GpsSet set;
};

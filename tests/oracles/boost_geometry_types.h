// Boost.Geometry types and conversions shared by the Boost.Geometry oracle's
// units (measures, relations, overlays), which are split so that none
// becomes a slow compile. Included only by those units.
#pragma once

#include "oracles.h"

// The overlay without its rescaling policy: the inputs are whole units. Both
// units use it, so the policy is the same for every use.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace oracle::bgo {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPoly = bg::model::polygon<BPoint>;  // clockwise outer ring, counter-clockwise holes, closed
using BMulti = bg::model::multi_polygon<BPoly>;
using BLine = bg::model::linestring<BPoint>;

template <class R>
void CopyRing(const Ring& from, R& to) {
  for (const DPoint& q : from) to.emplace_back(q.x, q.y);
}

inline BPoly ToBoost(const Polygon& p) {
  BPoly b;
  CopyRing(p.outer, b.outer());
  for (const Ring& in : p.inners) CopyRing(in, b.inners().emplace_back());
  return b;
}

inline Ring FromBoost(const BPoly::ring_type& r) {
  Ring o;
  for (const BPoint& q : r) o.push_back({q.x(), q.y()});
  return o;
}

inline BLine ToLine(const Ring& r) {
  BLine l;
  CopyRing(r, l);
  return l;
}

}  // namespace oracle::bgo

// The Boost.Geometry oracle behind plain functions (see oracles.h).
#include "oracles.h"

#ifdef KORVEL_HAVE_BOOST
// The overlay without its rescaling policy: the inputs are whole units. One
// unit holds every use, so the policy is the same for all of them.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

namespace oracle {
namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPoly = bg::model::polygon<BPoint>;  // clockwise outer ring, counter-clockwise holes, closed
using BMulti = bg::model::multi_polygon<BPoly>;
using BLine = bg::model::linestring<BPoint>;

template <class R>
void CopyRing(const Ring& from, R& to) {
  for (const DPoint& q : from) to.emplace_back(q.x, q.y);
}

BPoly ToBoost(const Polygon& p) {
  BPoly b;
  CopyRing(p.outer, b.outer());
  for (const Ring& in : p.inners) CopyRing(in, b.inners().emplace_back());
  return b;
}

Ring FromBoost(const BPoly::ring_type& r) {
  Ring o;
  for (const BPoint& q : r) o.push_back({q.x(), q.y()});
  return o;
}

BLine ToLine(const Ring& r) {
  BLine l;
  CopyRing(r, l);
  return l;
}

}  // namespace

bool HaveBoostGeometry() { return true; }

bool IsValid(const Polygon& p, std::string* why) {
  std::string reason;
  const bool ok = bg::is_valid(ToBoost(p), reason);
  if (why) *why = reason;
  return ok;
}

void Correct(Polygon& p) {
  BPoly b = ToBoost(p);
  bg::correct(b);
  p.outer = FromBoost(b.outer());
  p.inners.clear();
  for (const auto& in : b.inners()) p.inners.push_back(FromBoost(in));
}

double Area(const Polygon& p) { return bg::area(ToBoost(p)); }

double RingArea(const Ring& r) {
  bg::model::ring<BPoint> b;
  CopyRing(r, b);
  return bg::area(b);
}

double Perimeter(const Polygon& p) { return bg::perimeter(ToBoost(p)); }

double Distance(const DPoint& q, const Polygon& p) { return bg::distance(BPoint(q.x, q.y), ToBoost(p)); }

double DistanceToLine(const DPoint& q, const Ring& line) { return bg::distance(BPoint(q.x, q.y), ToLine(line)); }

double LineDistance(const Ring& a, const Ring& b) { return bg::distance(ToLine(a), ToLine(b)); }

bool LinesIntersect(const Ring& a, const Ring& b) { return bg::intersects(ToLine(a), ToLine(b)); }

bool Within(const DPoint& q, const Polygon& p) { return bg::within(BPoint(q.x, q.y), ToBoost(p)); }

bool Within(const Polygon& inner, const Polygon& outer) { return bg::within(ToBoost(inner), ToBoost(outer)); }

bool Intersects(const Polygon& a, const Polygon& b) { return bg::intersects(ToBoost(a), ToBoost(b)); }

double OverlayArea(const Polygon& a, const Polygon& b, Op op) {
  const BPoly ba = ToBoost(a), bb = ToBoost(b);
  BMulti r;
  if (op == Union) bg::union_(ba, bb, r);
  else if (op == Difference) bg::difference(ba, bb, r);
  else if (op == Intersection) bg::intersection(ba, bb, r);
  else bg::sym_difference(ba, bb, r);
  return bg::area(r);
}

}  // namespace oracle

#else

namespace oracle {

namespace {
[[noreturn]] void Missing() { throw Failure("Boost.Geometry is not available"); }
}  // namespace

bool HaveBoostGeometry() { return false; }
bool IsValid(const Polygon&, std::string*) { Missing(); }
void Correct(Polygon&) { Missing(); }
double Area(const Polygon&) { Missing(); }
double RingArea(const Ring&) { Missing(); }
double Perimeter(const Polygon&) { Missing(); }
double Distance(const DPoint&, const Polygon&) { Missing(); }
double DistanceToLine(const DPoint&, const Ring&) { Missing(); }
double LineDistance(const Ring&, const Ring&) { Missing(); }
bool LinesIntersect(const Ring&, const Ring&) { Missing(); }
bool Within(const DPoint&, const Polygon&) { Missing(); }
bool Within(const Polygon&, const Polygon&) { Missing(); }
bool Intersects(const Polygon&, const Polygon&) { Missing(); }
double OverlayArea(const Polygon&, const Polygon&, Op) { Missing(); }

}  // namespace oracle

#endif

// The CGAL oracle behind plain functions (see oracles.h): exact booleans of
// regions bounded by segments and circular arcs.
#include "oracles.h"

#ifdef KORVEL_HAVE_CGAL
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/General_polygon_set_2.h>
#include <CGAL/Gps_circle_segment_traits_2.h>

#include <cstdint>
#include <iterator>

namespace oracle {
namespace {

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

// The booleans take only simple loops, and their own check of that is left
// out of builds with NDEBUG: each loop is checked here, in every build, and
// one that is not simple (slivers of snapped ends may fold back on
// themselves; an arc through a rounded end may cross a side it touched) goes
// in as its fan.
GpsSet Region(const std::vector<Loop>& loops) {
  GpsSet set;
  for (const Loop& l : loops) {
    CgPolygon p = ToPolygon(l);
    if (CGAL::is_valid_polygon(p, Traits()))
      set.symmetric_difference(p);
    else
      AddFan(set, l);
  }
  return set;
}

// An x-monotone arc spans at most half a turn. One a tiny fraction of a unit
// long (the boolean cuts a curve where two boundaries touch at a point) may
// have ends that are equal in doubles, or whose angles round past each
// other: Sweep would read either as (almost) a whole turn and add a whole
// disc. Such an arc is measured as its chord, which differs from it by far
// less than a unit of area.
double CurveArea(const CgXCurve& x) {
  double ax = CGAL::to_double(x.source().x()), ay = CGAL::to_double(x.source().y());
  double bx = CGAL::to_double(x.target().x()), by = CGAL::to_double(x.target().y());
  if (x.is_linear()) return PieceArea(ax, ay, bx, by, false, 0, 0, 0, false);
  Kernel::Circle_2 c = x.supporting_circle();
  const double cx = CGAL::to_double(c.center().x()), cy = CGAL::to_double(c.center().y());
  const bool ccw = x.orientation() == CGAL::COUNTERCLOCKWISE;
  if (Sweep(cx, cy, ax, ay, bx, by, ccw) > 0.75 * kTwoPi) return PieceArea(ax, ay, bx, by, false, 0, 0, 0, false);
  return PieceArea(ax, ay, bx, by, true, cx, cy, CGAL::to_double(c.squared_radius()), ccw);
}

double PolygonArea(const CgPolygon& p) {
  double a = 0;
  for (auto it = p.curves_begin(); it != p.curves_end(); ++it) a += CurveArea(*it);
  return a;
}

// Outer boundaries run counter-clockwise and holes clockwise, so the signed
// sum is the net area.
double SetArea(const GpsSet& s) {
  std::vector<CgPolygonWithHoles> pwh;
  s.polygons_with_holes(std::back_inserter(pwh));
  double a = 0;
  for (const auto& p : pwh) {
    a += PolygonArea(p.outer_boundary());
    for (auto h = p.holes_begin(); h != p.holes_end(); ++h) a += PolygonArea(*h);
  }
  return a;
}

void ApplyOracle(GpsSet& r, const GpsSet& b, Op op) {
  switch (op) {
    case Union:
      r.join(b);
      break;
    case Difference:
      r.difference(b);
      break;
    case Intersection:
      r.intersection(b);
      break;
    default:
      r.symmetric_difference(b);
      break;
  }
}

}  // namespace

struct ArcRegion::Impl {
  GpsSet set;
};

bool HaveCgal() { return true; }

ArcRegion::ArcRegion() : impl_(std::make_unique<Impl>()) {}
ArcRegion::~ArcRegion() = default;
ArcRegion::ArcRegion(const ArcRegion& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
ArcRegion& ArcRegion::operator=(const ArcRegion& o) {
  if (this != &o) *impl_ = *o.impl_;
  return *this;
}

ArcRegion ArcRegion::Of(const std::vector<Loop>& loops) {
  ArcRegion r;
  try {
    r.impl_->set = Region(loops);
  } catch (const CGAL::Failure_exception& e) {
    throw Failure(e.what());
  }
  return r;
}

double ArcRegion::Area() const {
  try {
    return SetArea(impl_->set);
  } catch (const CGAL::Failure_exception& e) {
    throw Failure(e.what());
  }
}

void ArcRegion::Apply(const ArcRegion& b, Op op) {
  try {
    ApplyOracle(impl_->set, b.impl_->set, op);
  } catch (const CGAL::Failure_exception& e) {
    throw Failure(e.what());
  }
}

QuietArcOracle::QuietArcOracle()
    : old_(CGAL::set_warning_handler([](const char*, const char*, const char*, int, const char*) {})) {}
QuietArcOracle::~QuietArcOracle() { CGAL::set_warning_handler(old_); }

}  // namespace oracle

#else

namespace oracle {

struct ArcRegion::Impl {};

bool HaveCgal() { return false; }
ArcRegion::ArcRegion() = default;
ArcRegion::~ArcRegion() = default;
ArcRegion::ArcRegion(const ArcRegion&) {}
ArcRegion& ArcRegion::operator=(const ArcRegion&) { return *this; }
ArcRegion ArcRegion::Of(const std::vector<Loop>&) { Unavailable("CGAL"); }
double ArcRegion::Area() const { Unavailable("CGAL"); }
void ArcRegion::Apply(const ArcRegion&, Op) { Unavailable("CGAL"); }
QuietArcOracle::QuietArcOracle() : old_(nullptr) {}
QuietArcOracle::~QuietArcOracle() = default;

}  // namespace oracle

#endif

// The CGAL oracle behind plain functions (see oracles.h): exact booleans of
// regions bounded by segments and circular arcs. Regions are built in
// cgal_region.cpp, the booleans run in cgal_join.cpp and cgal_meet.cpp.
#include "oracles.h"

#ifdef KORVEL_HAVE_CGAL
#include <iterator>

#include "cgal_types.h"

namespace oracle {
namespace {

using namespace cgo;

double CurveArea(const CgXCurve& x) {
  double ax = CGAL::to_double(x.source().x()), ay = CGAL::to_double(x.source().y());
  double bx = CGAL::to_double(x.target().x()), by = CGAL::to_double(x.target().y());
  if (x.is_linear()) return PieceArea(ax, ay, bx, by, false, 0, 0, 0, false);
  Kernel::Circle_2 c = x.supporting_circle();
  return PieceArea(ax, ay, bx, by, true, CGAL::to_double(c.center().x()), CGAL::to_double(c.center().y()),
                   CGAL::to_double(c.squared_radius()), x.orientation() == CGAL::COUNTERCLOCKWISE);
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

}  // namespace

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
    r.impl_->set = cgo::Region(loops);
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
    if (op == Union || op == Difference)
      cgo::JoinOrDifference(impl_->set, b.impl_->set, op);
    else
      cgo::IntersectionOrXor(impl_->set, b.impl_->set, op);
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

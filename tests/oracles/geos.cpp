// The GEOS oracle behind plain functions (see oracles.h).
#include "oracles.h"

#ifdef KORVEL_HAVE_GEOS
#include <geos_c.h>

namespace oracle {
namespace {

// Geometries pass through the plain interface as opaque GeosGeometry pointers; In and Out cast
// them to and from the library's type at each call. Each Geos object owns one context handle, used
// by all its calls, and the results that are geometries come back in a Ptr that frees them through
// that same handle.
GEOSGeometry* In(const GeosGeometry* g) { return reinterpret_cast<GEOSGeometry*>(const_cast<GeosGeometry*>(g)); }
GeosGeometry* Out(GEOSGeometry* g) { return reinterpret_cast<GeosGeometry*>(g); }
GEOSContextHandle_t Ctx(void* h) { return static_cast<GEOSContextHandle_t>(h); }

// With close set, the first point is repeated unless the input already ends with it: a triangle of
// 3 points gives 4 coordinates. p must not be empty then, as front and back are read.
GEOSCoordSequence* Seq(GEOSContextHandle_t h, const std::vector<GmPoint>& p, bool close) {
  const bool addFirst = close && p.front() != p.back();
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, unsigned(p.size() + addFirst), 2);
  for (size_t i = 0; i < p.size(); ++i) GEOSCoordSeq_setXY_r(h, s, unsigned(i), p[i].x, p[i].y);
  if (addFirst) GEOSCoordSeq_setXY_r(h, s, unsigned(p.size()), p[0].x, p[0].y);
  return s;
}

}  // namespace

bool HaveGeos() { return true; }

// The deleter reads the handle from the Geos that made the geometry, so that object must outlive
// every Ptr it returned.
void Geos::Free::operator()(GeosGeometry* x) const { GEOSGeom_destroy_r(Ctx(g->h_), In(x)); }

Geos::Geos() : h_(GEOS_init_r()) {}
Geos::~Geos() { GEOS_finish_r(Ctx(h_)); }

// The line string takes over the coordinate sequence, so it is not freed here.
Geos::Ptr Geos::Line(const std::vector<GmPoint>& p) const {
  return Ptr(Out(GEOSGeom_createLineString_r(Ctx(h_), Seq(Ctx(h_), p, false))), Free{this});
}

Geos::Ptr Geos::Polygon(const std::vector<GmPoint>& p) const {
  GEOSGeometry* ring = GEOSGeom_createLinearRing_r(Ctx(h_), Seq(Ctx(h_), p, true));
  // The polygon takes over the ring. If no ring could be made, the Ptr holds null.
  return Ptr(Out(ring ? GEOSGeom_createPolygon_r(Ctx(h_), ring, nullptr, 0) : nullptr), Free{this});
}

// The sign of d chooses the side of the line: positive is the left, negative the right.
Geos::Ptr Geos::OneSidedBuffer(const GeosGeometry* line, double d, bool round, double chord) const {
  GEOSContextHandle_t h = Ctx(h_);
  GEOSBufferParams* bp = GEOSBufferParams_create_r(h);
  GEOSBufferParams_setJoinStyle_r(h, bp, round ? GEOSBUF_JOIN_ROUND : GEOSBUF_JOIN_MITRE);
  // A limit this high keeps all but extremely sharp mitred corners from being cut off.
  GEOSBufferParams_setMitreLimit_r(h, bp, 1e4);
  GEOSBufferParams_setEndCapStyle_r(h, bp, GEOSBUF_CAP_FLAT);
  // Quadrant segments for a chord error of at most chord at radius |d|.
  int q = int(std::ceil(M_PI / 2 / (2 * std::acos(1 - chord / std::fabs(d)))));
  // For chord 0.1 and d 10, a segment may span 2 * acos(0.99), about 0.283 radians; a quarter turn
  // needs 5.55 of them, rounded up to 6.
  GEOSBufferParams_setQuadrantSegments_r(h, bp, q);
  GEOSBufferParams_setSingleSided_r(h, bp, 1);
  Ptr r(Out(GEOSBufferWithParams_r(h, In(line), bp, d)), Free{this});
  // The parameters are separate from the buffer, so they can go once it is built.
  GEOSBufferParams_destroy_r(h, bp);
  return r;
}

double Geos::Dist(const GeosGeometry* g, double x, double y) const {
  Ptr p(Out(GEOSGeom_createPointFromXY_r(Ctx(h_), x, y)), Free{this});
  // No distance is negative, so -1 stands out if the call writes nothing; Area and Length start
  // the same way.
  double d = -1;
  GEOSDistance_r(Ctx(h_), In(g), In(p.get()), &d);
  return d;
}

double Geos::Area(const GeosGeometry* g) const {
  double a = -1;
  GEOSArea_r(Ctx(h_), In(g), &a);
  return a;
}

double Geos::Length(const GeosGeometry* g) const {
  double l = -1;
  GEOSLength_r(Ctx(h_), In(g), &l);
  return l;
}

// The library answers 1 for valid, 0 for invalid and 2 for an error; comparing with 1 turns an
// error into false.
bool Geos::Valid(const GeosGeometry* g) const { return GEOSisValid_r(Ctx(h_), In(g)) == 1; }

Geos::Ptr Geos::SymDifference(const GeosGeometry* a, const GeosGeometry* b) const {
  return Ptr(Out(GEOSSymDifference_r(Ctx(h_), In(a), In(b))), Free{this});
}

}  // namespace oracle

#else

namespace oracle {

bool HaveGeos() { return false; }
// Nothing to free, as every function here that would make a geometry calls Unavailable.
void Geos::Free::operator()(GeosGeometry*) const {}
// Constructing a Geos works without the library; only using it calls Unavailable.
Geos::Geos() : h_(nullptr) {}
Geos::~Geos() = default;
Geos::Ptr Geos::Line(const std::vector<GmPoint>&) const { Unavailable("GEOS"); }
Geos::Ptr Geos::Polygon(const std::vector<GmPoint>&) const { Unavailable("GEOS"); }
Geos::Ptr Geos::OneSidedBuffer(const GeosGeometry*, double, bool, double) const { Unavailable("GEOS"); }
double Geos::Dist(const GeosGeometry*, double, double) const { Unavailable("GEOS"); }
double Geos::Area(const GeosGeometry*) const { Unavailable("GEOS"); }
double Geos::Length(const GeosGeometry*) const { Unavailable("GEOS"); }
bool Geos::Valid(const GeosGeometry*) const { Unavailable("GEOS"); }
Geos::Ptr Geos::SymDifference(const GeosGeometry*, const GeosGeometry*) const { Unavailable("GEOS"); }

}  // namespace oracle

#endif

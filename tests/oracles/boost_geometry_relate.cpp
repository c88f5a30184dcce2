// The Boost.Geometry oracle's relations of lines and areas behind plain
// functions (see oracles.h).
#include "oracles.h"

#ifdef KORVEL_HAVE_BOOST
#include "boost_geometry_types.h"

namespace oracle {

using namespace bgo;

bool LinesIntersect(const Ring& a, const Ring& b) { return bg::intersects(ToLine(a), ToLine(b)); }

bool Within(const Polygon& inner, const Polygon& outer) { return bg::within(ToBoost(inner), ToBoost(outer)); }

bool Intersects(const Polygon& a, const Polygon& b) { return bg::intersects(ToBoost(a), ToBoost(b)); }

}  // namespace oracle

#else

namespace oracle {

bool LinesIntersect(const Ring&, const Ring&) { Unavailable("Boost.Geometry"); }
bool Within(const Polygon&, const Polygon&) { Unavailable("Boost.Geometry"); }
bool Intersects(const Polygon&, const Polygon&) { Unavailable("Boost.Geometry"); }

}  // namespace oracle

#endif

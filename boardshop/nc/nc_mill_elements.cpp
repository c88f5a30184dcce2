// Elements of a route: the line or arc that runs from a point, plunge or arc
// location to the next real location. Their lengths, the crossing of their
// carriers, moving an end along them and refitting an arc through three
// points, as compensation and its clean-ups use them.
#include <cmath>

#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"

namespace {

constexpr std::int32_t kNceCentreSnap = 10;    // arcs whose centres are this close share a circle
constexpr std::int32_t kNceRadiusSnap = 1270;  // ... when their radii differ by less than 0.1 mil
constexpr double kNceTinyRadius = 1e-6;

DbPoint nce_pos(const NcLoc* l)
{
    DbPoint p{0, 0};
    nc_loc_pos(l, &p);
    return p;
}

bool nce_is_element(NcLoc* l)
{
    return l && (l->kind == 0 || l->kind == 2 || l->kind == 5 || l->kind == 6) && nc_loc_next_real(l);
}

// a line's carrier as a x + b y + c = 0
void nce_line(NcLoc* l, double* a, double* b, double* c)
{
    const DbPoint s = nce_pos(l), e = nce_pos(nc_loc_next_real(l));
    geo_line_equation(s.x, s.y, e.x, e.y, a, b, c);
}

// degrees that an arc of length t subtends at the radius
double nce_degrees(double t, double radius)
{
    return radius <= kNceTinyRadius ? 0.0 : t * 180.0 / (radius * M_PI);
}

}  // namespace

std::int32_t nc_element_length(NcLoc* loc)
{
    NcLoc* next = nc_loc_next_real(loc);
    if (!loc || !next)
        return 0;
    const DbPoint a = nce_pos(loc), b = nce_pos(next);
    if (loc->kind == 0 || loc->kind == 5)
        return geo_distance(a.x, a.y, b.x, b.y);
    if (NcArcData* d = nc_arc_data(loc))
        return geo_arc_length_dir(d->cx, d->cy, a.x, a.y, b.x, b.y, d->direction);
    return 0;
}

int nc_element_intersect(NcLoc* a, NcLoc* b, DbPoint* out)
{
    if (!out || !nce_is_element(a) || !nce_is_element(b))
        return 0;
    NcArcData* ca = nc_arc_data(a);
    NcArcData* cb = nc_arc_data(b);
    double la = 0, lb = 0, lc = 0, ma = 0, mb = 0, mc = 0;
    if (!ca)
        nce_line(a, &la, &lb, &lc);
    if (!cb)
        nce_line(b, &ma, &mb, &mc);
    if (!ca && !cb)
        return geo_line_intersection(la, lb, lc, ma, mb, mc, out) ? 1 : 0;
    DbPoint x[2]{};
    int n = 0;
    if (ca && cb) {
        n = geo_circle_circle_intersect(ca->cx, ca->cy, ca->radius, cb->cx, cb->cy, cb->radius, &x[0], &x[1]);
        if (n <= 0 && std::abs(ca->cx - cb->cx) <= kNceCentreSnap && std::abs(ca->cy - cb->cy) <= kNceCentreSnap &&
            std::abs(ca->radius - cb->radius) < kNceRadiusSnap) {
            *out = DbPoint{a->x, a->y};  // one circle
            return 1;
        }
    } else if (ca) {
        n = geo_line_circle_intersect(ma, mb, mc, ca->cx, ca->cy, ca->radius, &x[0], &x[1]);
    } else {
        n = geo_line_circle_intersect(la, lb, lc, cb->cx, cb->cy, cb->radius, &x[0], &x[1]);
    }
    if (n <= 0)
        return 0;
    int pick = 0;
    if (n == 2) {
        // the crossing nearer the first element's start and the second's end
        const DbPoint s = nce_pos(a), e = nce_pos(nc_loc_next_real(b));
        auto cost = [&](const DbPoint& p) {
            return geo_distance_f(p.x, p.y, s.x, s.y) + geo_distance_f(p.x, p.y, e.x, e.y);
        };
        pick = cost(x[1]) <= cost(x[0]) ? 1 : 0;
    }
    *out = x[pick];
    return 1;
}

namespace {

// moves one end of an element by t along it: the start against the
// direction of travel, the end with it, so that a positive t lengthens it
int nce_extend(NcLoc* loc, std::int32_t t, bool at_end)
{
    NcLoc* next = nc_loc_next_real(loc);
    if (!loc || !next)
        return 0;
    const DbPoint s{loc->x, loc->y}, e = nce_pos(next);
    const DbPoint from = at_end ? s : e, moving = at_end ? e : s;
    DbPoint moved{};
    if (NcArcData* d = nc_arc_data(loc)) {
        const double deg = nce_degrees(t, d->radius);
        const bool clockwise = (d->direction == 1) == at_end;
        moved = geo_rotate_about(d->cx, d->cy, moving.x, moving.y, clockwise ? -deg : deg);
    } else {
        if (s.x == e.x && s.y == e.y)
            return 0;
        geo_extend_segment(from.x, from.y, moving.x, moving.y, t, &moved);
    }
    return nc_loc_set_xy(at_end ? next : loc, moved.x, moved.y);
}

}  // namespace

int nc_element_extend_start(NcLoc* loc, std::int32_t t)
{
    return nce_extend(loc, t, false);
}

int nc_element_extend_end(NcLoc* loc, std::int32_t t)
{
    return nce_extend(loc, t, true);
}

int nc_arc_middle(NcLoc* arc, DbPoint* out)
{
    NcArcData* d = nc_arc_data(arc);
    NcLoc* next = d ? nc_loc_next_real(arc) : nullptr;
    if (!next || !out)
        return 0;
    const DbPoint s{arc->x, arc->y}, e = nce_pos(next);
    const double sweep = s.x == e.x && s.y == e.y
                             ? 360.0
                             : geo_sweep_deg(s.x, s.y, d->cx, d->cy, e.x, e.y, d->direction == 1 ? 1 : 0);
    *out = geo_rotate_about_dir(d->cx, d->cy, s.x, s.y, sweep / 2.0, d->direction);
    return 1;
}

namespace {

// sign of (p1 - p0) x (p2 - p1), 0 within 1e-6
int nce_turn(DbPoint p0, DbPoint p1, DbPoint p2)
{
    const double c = (double(p1.x) - p0.x) * (double(p2.y) - p1.y) - (double(p1.y) - p0.y) * (double(p2.x) - p1.x);
    return std::fabs(c) <= 1e-6 ? 0 : c > 0 ? 1 : -1;
}

}  // namespace

int nc_arc_refit(NcLoc* arc, DbPoint start, DbPoint middle, DbPoint end, DbPoint old_start, DbPoint old_end)
{
    NcArcData* d = nc_arc_data(arc);
    if (!d)
        return 0;
    DbPoint centre{};
    std::int32_t radius = 0;
    geo_circle_3_points(start.x, start.y, middle.x, middle.y, end.x, end.y, &centre, &radius);
    d->cx = centre.x;
    d->cy = centre.y;
    d->radius = radius;
    if (nce_turn(old_start, middle, old_end) != nce_turn(start, middle, end))
        d->direction = d->direction == 1 ? 0 : 1;
    return 1;
}

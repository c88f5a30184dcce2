// PADS import: trace ends pulled back from annular pads. A segment end or
// an arc end is moved toward the other end by a given length (design units,
// angles in radians) before the route reader adds the item.
#include <cmath>
#include <cstdlib>

#include "pads/pads_trim.h"

namespace {

std::int32_t padstr_round(double v) { return static_cast<std::int32_t>(std::trunc(v + 0.5)); }

bool padstr_same(PadsTrimPoint a, PadsTrimPoint b) { return a.x == b.x && a.y == b.y; }

// the angle of a chord of length t on the arc; false when it does not fit
bool padstr_chord_angle(double t, std::int32_t radius, double* theta)
{
    // Half the chord lies opposite half the angle, so a chord as long as the radius gives x = 0.5
    // and an angle of pi/3.
    const double x = t * 0.5 / radius;
    // Written as a negated test so that a NaN is refused too; a chord as long as the diameter does
    // not fit either.
    if (!(x < 1.0))
        return false;
    *theta = 2.0 * std::asin(x);
    return true;
}

}  // namespace

PadsTrimPoint pads_foot_point(PadsTrimPoint a, PadsTrimPoint b, PadsTrimPoint p, std::int32_t* distance)
{
    // Upright and level lines are solved in whole numbers, which also keeps the two slopes below
    // from dividing by zero. Equal points a and b are taken as an upright line.
    if (a.x == b.x) {
        *distance = static_cast<std::int32_t>(std::llabs(std::int64_t(p.x) - a.x));
        return PadsTrimPoint{a.x, p.y};
    }
    if (a.y == b.y) {
        *distance = static_cast<std::int32_t>(std::llabs(std::int64_t(p.y) - a.y));
        return PadsTrimPoint{p.x, a.y};
    }
    if (padstr_same(a, p) || padstr_same(b, p)) {
        *distance = 0;
        return p;
    }
    // The foot is where y = m x + k meets the perpendicular through p, whose slope n is -1 / m.
    // For a (0,0), b (10,10), p (10,0) that is (5,5), and the distance 7.07 becomes 7.
    const double m = (double(b.y) - a.y) / (double(b.x) - a.x);
    const double n = -(double(b.x) - a.x) / (double(b.y) - a.y);
    const double k = a.y - a.x * m;
    const double x = (p.y - p.x * n - k) / (m - n);
    const double y = x * m + k;
    *distance = padstr_round(std::hypot(x - p.x, y - p.y));
    return PadsTrimPoint{padstr_round(x), padstr_round(y)};
}

PadsTrimPoint pads_trim_point(std::int32_t r, PadsTrimPoint a, PadsTrimPoint b, PadsTrimPoint anchor)
{
    std::int32_t d = 0;
    const PadsTrimPoint f = pads_foot_point(a, b, anchor, &d);
    if (d >= r)
        return f;
    // The way along the line from the foot to the circle about the anchor: r = 5 and d = 3 give 4.
    const double h = d == 0 ? double(r) : std::sqrt(double(r) * r - double(d) * d);
    if (a.x == b.x) {
        const std::int32_t hh = d == 0 ? r : static_cast<std::int32_t>(std::trunc(h + 0.5));
        return PadsTrimPoint{a.x, a.y >= b.y ? f.y + hh : f.y - hh};
    }
    if (a.y == b.y) {
        const std::int32_t hh = d == 0 ? r : static_cast<std::int32_t>(std::trunc(h + 0.5));
        return PadsTrimPoint{a.x >= b.x ? f.x + hh : f.x - hh, a.y};
    }
    const double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    // Stepping against the direction a to b leads toward a: with a (0,0), b and anchor (30,40) and
    // r = 5 the result is (27,36).
    return PadsTrimPoint{f.x - padstr_round(h * (double(b.x) - a.x) / len),
                         f.y - padstr_round(h * (double(b.y) - a.y) / len)};
}

void pads_trim_line_end(PadsTrimPoint* p0, PadsTrimPoint* p1, PadsTrimPoint anchor, std::int32_t r)
{
    auto longer = [&] {
        return static_cast<std::int64_t>(std::hypot(double(p1->x) - p0->x, double(p1->y) - p0->y)) > r;
    };
    // The end that stays is passed as a, since the new point is sought on a's side.
    if (padstr_same(*p0, anchor) && longer())
        *p0 = pads_trim_point(r, *p1, *p0, anchor);
    if (padstr_same(*p1, anchor) && longer())
        *p1 = pads_trim_point(r, *p0, *p1, anchor);
}

int pads_trim_arc_ends(PadsTrimArc* arc, double t_start, double t_end)
{
    // Returns before the restating below, so an arc with nothing to trim keeps its negative sweep.
    if (!(t_start > 0) && !(t_end > 0))
        return 1;
    double start = arc->start, sweep = arc->sweep;
    // Start 2.0 with sweep -1.5 becomes start 0.5 with sweep 1.5.
    if (sweep <= 0) {
        // restated counter-clockwise: the ends exchange roles
        start += sweep;
        sweep = -sweep;
        const double t = t_start;
        t_start = t_end;
        t_end = t;
    }
    double theta = 0;
    if (t_start != 0) {
        if (!padstr_chord_angle(t_start, arc->radius, &theta))
            return 0;
        if (theta > 0) {
            if (sweep <= theta)
                return 0;
            start += theta;
            sweep -= theta;
        }
    }
    if (t_end != 0) {
        if (!padstr_chord_angle(t_end, arc->radius, &theta))
            return 0;
        if (sweep <= theta)
            return 0;
        sweep -= theta;
    }
    // Written only when both ends fitted; a return of 0 leaves the caller's arc as it was.
    arc->start = start;
    arc->sweep = sweep;
    return 1;
}

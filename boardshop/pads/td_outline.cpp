// Outline teardrops: a five-point dart from the pad centre along the trace
// (or toward where an arc trace is one pad size away), for round and
// annular pads and for oval fingers the trace runs along. Rounding here adds
// 0.5 and truncates toward zero for negative values too.
#include <algorithm>
#include <cmath>

#include "pads/td_teardrop.h"

namespace {

// Widens the arc interval at both ends, so a crossing that whole-unit rounding pushed slightly off
// the end of an arc still counts as on it.
constexpr double kTdRangeSlack = 0.003490658503988659;   // 0.2 degree
constexpr double kTdAxisSlack = 0.017453292519943295;    // 1 degree

bool td_up(double v, std::int32_t* out)
{
    // The test must precede the cast: converting a NaN or an out-of-range double to int32 is
    // undefined. On failure *out keeps its old value.
    if (!std::isfinite(v) || std::fabs(v) > kTdCoordLimit)
        return false;
    *out = static_cast<std::int32_t>(v + 0.5);
    return true;
}

// magnitude rounded with .5 going down, sign restored
bool td_round_half_down(double v, std::int32_t* out)
{
    if (!std::isfinite(v) || std::fabs(v) > kTdCoordLimit)
        return false;
    double a = std::fabs(v);
    double t = std::trunc(a);
    if (a - t > 0.5)
        t += 1;
    *out = static_cast<std::int32_t>(v < 0 ? -t : t);
    return true;
}

bool td_trunc(double v, std::int32_t* out)
{
    if (!std::isfinite(v) || std::fabs(v) > kTdCoordLimit)
        return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

// 1 when direction t, in [0, 2pi), lies between lo and hi. An interval crossing angle zero becomes
// two pieces, one at each end of the turn: lo = -0.5, hi = 0.5 turns lo into 5.78, and t passes
// from 5.78 up or from 0.5 down, give or take the slack.
int td_angle_in_range(double t, double lo, double hi)
{
    bool wrapped = false;
    if (lo < 0) {
        lo += kTdTwoPi;
        wrapped = true;
    }
    if (hi >= kTdTwoPi) {
        hi -= kTdTwoPi;
        wrapped = true;
    }
    if (wrapped)
        return t >= std::max(lo, hi) - kTdRangeSlack || t <= std::min(lo, hi) + kTdRangeSlack ? 1 : 0;
    return lo - kTdRangeSlack <= t && t <= hi + kTdRangeSlack ? 1 : 0;
}

double td_direction_of(TdPoint p, TdPoint q)
{
    // Widening to double before subtracting keeps the difference of two far-apart int32
    // coordinates from overflowing.
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    if (dx == 0 && dy == 0)
        return 0;
    if (dx == 0)
        return dy > 0 ? kTdPi / 2 : 3 * kTdPi / 2;
    double a = std::atan2(dy, dx);
    if (a < 0)
        a += kTdTwoPi;
    return a;
}

// Takes dx first, unlike td_direction. The angle is found in the first quadrant and then mirrored:
// (-1, -1) gives pi/4, then 3pi/4, then 5pi/4.
double td_direction_signed(double dx, double dy)
{
    double a = td_direction(std::fabs(dy), std::fabs(dx));
    if (dx < 0)
        a = kTdPi - a;
    if (dy < 0)
        a = kTdTwoPi - a;
    return a;
}

// Crossings of circles (p, r1) and (q, r2): 0 for two points, 1 for touching with only out1 set,
// -1 for none. m is the foot of the common chord on the line p-q and h scales the perpendicular
// step. For p = (0, 0), q = (8, 0) and both radii 5, disc is 2304, m is (4, 0), h is 0.375, and
// the points are (4, 3) and (4, -3).
int td_circle_meet(TdPoint p, double r1, TdPoint q, double r2, TdPoint* out1, TdPoint* out2, int allow)
{
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    const double d2 = dx * dx + dy * dy;
    if (d2 <= 0)
        return -1;
    const double e = r2 * r2 - r1 * r1;
    const double disc = 2 * (r2 * r2 + r1 * r1) * d2 - d2 * d2 - e * e;
    if (disc < -0.001 && !allow)
        return -1;
    const double k = 0.5 - (0.5 / d2) * e;
    TdPoint m;
    if (!td_round_half_down(p.x + k * dx, &m.x) || !td_round_half_down(p.y + k * dy, &m.y))
        return -1;
    // disc may be slightly negative from floating-point error, or clearly negative when allow is
    // set; the absolute value keeps the root real in both cases.
    const double h = (0.5 / d2) * std::sqrt(std::fabs(disc));
    if (std::fabs(h) < 0.001) {
        *out1 = m;
        return 1;
    }
    std::int32_t hx, hy;
    // out2 truncates the finished sum while out1 truncates the offset first, so with a fractional
    // offset the two need not be exact mirror images about m.
    if (!td_trunc(m.x + h * dy, &out2->x) || !td_trunc(m.y - h * dx, &out2->y) || !td_trunc(h * dy, &hy) ||
        !td_trunc(h * dx, &hx))
        return -1;
    if (!td_trunc(double(m.x) - hy, &out1->x) || !td_trunc(double(m.y) + hx, &out1->y))
        return -1;
    return 0;
}

// Finds the point of the arc at straight distance r from its end b and cuts the arc back to it.
// Returns 1 with out set, or 0 with path unchanged.
int td_arc_reach(TdPathElement* path, double r, int arc_index, int point_index, TdPoint* out)
{
    TdPathElement* arc = &path[arc_index];
    const TdPoint b = path[point_index].point, c = arc->point;
    const double rho = td_distance(c, b);
    // Caps the chord at about 1.57 radii, roughly 104 degrees of arc, well before the two circles
    // stop meeting at 2 radii.
    if (r > rho * kTdPi / 2)
        return 0;
    TdPoint m1, m2, x;
    const int met = td_circle_meet(b, r, c, rho, &m1, &m2, 1);
    if (met < 0)
        return 0;
    if (met == 0) {
        const double lo = std::min(arc->start, arc->start + arc->sweep);
        const double hi = std::max(arc->start, arc->start + arc->sweep);
        x = td_angle_in_range(td_direction_of(c, m1), lo, hi) ? m1 : m2;
    } else {
        x = m1;
    }
    // the arc ends at the found point on b's side
    const double beta = td_direction_of(c, x);
    const bool follows = point_index > arc_index;
    const double end = follows ? arc->start + arc->sweep : arc->start;
    double travelled = std::fabs(end - beta);
    // Takes the shorter way round: an end at 6.2 and beta at 0.1 differ by 6.1 but are only 0.18
    // apart.
    if (travelled > kTdPi)
        travelled = kTdTwoPi - travelled;
    // m2 was taken above without a range test, so this is what rejects an arc too short to hold
    // the point. It also keeps the sweep from reaching zero or changing sign.
    if (!(travelled < std::fabs(arc->sweep)))
        return 0;
    if (!follows)
        arc->start = beta;
    arc->sweep -= (arc->sweep < 0 ? -1 : 1) * travelled;
    *out = x;
    return 1;
}

// Returns 1 when the pad can take a dart. Only an oval finger moves p0, from the finger's middle
// to the centre of the rounded end facing the trace.
int td_outline_centre(int shape, std::int32_t size, std::int32_t w, std::int32_t length, std::int32_t offset,
                      double orientation, double angle, int mirrored, TdPoint p1, TdPoint* p0)
{
    switch (shape) {
    case kTdRound:
        return 0.67 * size > w ? 1 : 0;
    case kTdAnnular:
        // td_round_values narrows its strokes to this same limit; here a wider trace is refused.
        return 0.67 * size > w && w <= (size - length) / 2 ? 1 : 0;
    case kTdOvalFinger: {
        if (!(0.67 * size > w))
            return 0;
        const double phi = td_norm_angle(orientation + angle);
        const double axis = mirrored ? td_norm_angle(3 * kTdPi - phi) : phi;
        const double opposite = td_norm_angle(axis + kTdPi);
        const double alpha = td_direction_of(*p0, p1);
        // Length 100, size 40 and offset 5 give half = 30, so the shift along phi is 35 for a
        // trace leaving along the axis and -25 for one leaving the opposite way.
        const std::int32_t half = (length - size) / 2;
        double shift;
        if (axis >= alpha - kTdAxisSlack && axis <= alpha + kTdAxisSlack)
            shift = half + offset;
        else if (opposite >= alpha - kTdAxisSlack && opposite <= alpha + kTdAxisSlack)
            shift = offset - half;
        else
            return 0;
        std::int32_t dx, dy;
        if (!td_trunc(shift * std::cos(phi), &dx) || !td_trunc(shift * std::sin(phi), &dy))
            return 0;
        // Matches the reflection in axis: 3pi - phi is phi mirrored left to right, which negates
        // the x step alone.
        if (mirrored)
            dx = -dx;
        if (!td_trunc(double(p0->x) + dx, &p0->x) || !td_trunc(double(p0->y) + dy, &p0->y))
            return 0;
        return 1;
    }
    default:
        return 0;
    }
}

int td_outline_points(TdPoint p1, TdPoint p0, std::int32_t size, std::int32_t w, TdPoint outline[5],
                      std::int32_t extra, std::int32_t* length, int is_arc)
{
    // Half a trace width inside and outside the pad edge: size 60 and w 10 give 25 and 35.
    const std::int32_t k1 = (size - w) / 2, k2 = (size + w) / 2;
    std::int32_t dd;
    if (!td_round(td_distance(p1, p0) - 1.5 * w + extra, &dd))
        return 0;
    std::int32_t len = size;
    double a = kTdPi / 4;
    // A short straight trace pulls the tip in and narrows the dart. With size 60 and w 10, a
    // distance of 55 gives dd = 40 and a = 15 + 15 = 30 degrees. Below k2 the tip would fall
    // behind the inner point, so no dart is made. An arc skips this because td_arc_reach already
    // put p1 one size away.
    if (dd <= size && !is_arc) {
        len = dd;
        if (dd < k2)
            return 0;
        a = std::min(((2.0 * dd - size) / size) * kTdPi / 4 + 0.2617993877991494, kTdPi / 4);
    }
    double theta;
    TdPoint tip, inner;
    if (p0.x == p1.x) {
        const int up = p1.y > p0.y ? 1 : -1;
        theta = up > 0 ? kTdPi / 2 : 3 * kTdPi / 2;
        tip = TdPoint{p0.x, p0.y + up * len};
        inner = TdPoint{p0.x, p0.y + up * k2};
    } else if (p0.y == p1.y) {
        const int right = p1.x > p0.x ? 1 : -1;
        theta = right > 0 ? 0 : kTdPi;
        tip = TdPoint{p0.x + right * len, p0.y};
        inner = TdPoint{p0.x + right * k2, p0.y};
    } else {
        theta = td_direction_signed(double(p1.x) - p0.x, double(p1.y) - p0.y);
        std::int32_t ix, iy;
        if (!td_up(p0.x + len * std::cos(theta), &tip.x) || !td_up(p0.y + len * std::sin(theta), &tip.y) ||
            !td_up(k2 * std::cos(theta), &ix) || !td_up(k2 * std::sin(theta), &iy))
            return 0;
        inner = TdPoint{p0.x + ix, p0.y + iy};
    }
    TdPoint side1, side3;
    if (!td_up(p0.x + k1 * std::cos(theta + a), &side1.x) || !td_up(p0.y + k1 * std::sin(theta + a), &side1.y) ||
        !td_up(p0.x + k1 * std::cos(theta - a), &side3.x) || !td_up(p0.y + k1 * std::sin(theta - a), &side3.y))
        return 0;
    // For a nearly horizontal trace the side points share one x, and for a nearly vertical one
    // they share one y. Copying it removes a one-unit rounding difference that would skew the
    // dart.
    if (static_cast<std::int32_t>(k1 * std::sin(theta) + 0.5) == 0)
        side3.x = side1.x;
    if (static_cast<std::int32_t>(k1 * std::cos(theta) + 0.5) == 0)
        side3.y = side1.y;
    outline[0] = tip;
    outline[1] = side1;
    outline[2] = inner;
    outline[3] = side3;
    outline[4] = tip;
    *length = len;
    return 5;
}

// Returns 5 on success; 0 and -1 both mean no dart, and outline is then untouched.
int td_outline(const TeardropContext* td, TdPoint outline[5])
{
    const std::int32_t size = td->size, w = td->trace_width;
    if (w > (2 * size) / 3)
        return -1;
    TdPoint p1 = td->p1;
    if (td->is_arc) {
        // A scratch path with a non-negative sweep: start 1, sweep -0.5 becomes start 0.5, sweep
        // 0.5. The pad end p0 then sits at index 2 instead of 0. Trimming changes only this copy,
        // never the context.
        TdPathElement path[3];
        const bool reversed = td->sweep <= 0;
        if (!reversed) {
            path[0] = TdPathElement{0, td->p0, 0, 0};
            path[1] = TdPathElement{1, td->centre, td->start, td->sweep};
            path[2] = TdPathElement{0, td->p1, 0, 0};
        } else {
            path[0] = TdPathElement{0, td->p1, 0, 0};
            path[1] = TdPathElement{1, td->centre, td->start + td->sweep, -td->sweep};
            path[2] = TdPathElement{0, td->p0, 0, 0};
        }
        TdPoint x;
        if (td_arc_reach(path, size, 1, reversed ? 2 : 0, &x) != 1)
            return reversed ? 0 : -1;
        p1 = x;
    }
    // A local copy, since td_outline_centre may shift it.
    TdPoint p0 = td->p0;
    if (td_outline_centre(td->shape, size, w, td->length, td->offset, td->orientation, td->angle, td->mirrored, p1,
                          &p0) != 1)
        return -1;
    std::int32_t len;
    return td_outline_points(p1, p0, size, w, outline, 0, &len, td->is_arc);
}

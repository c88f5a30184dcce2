// Teardrop geometry: plain functions of points in design units. Doubles are
// used where a formula needs them; results are rounded half away from zero
// and refused when they are no usable coordinate.
#include "pads/td_kernel.h"

#include <cmath>
#include <initializer_list>
#include <cstdlib>

#include "pads/pads_internal.h"
#include "model/angle_norm.h"

namespace {

// collinearity below this sine squared: the tangent arc is a straight stroke
constexpr double kTdStraight = 1e-8;
// segment membership slack, design units
constexpr double kTdSegmentSlack = 100;
// discriminants (squared design units) this close to 0 count as touching
constexpr double kTdDiscSlack = 100;
// a line passing this close outside a circle touches it: a stroke aimed at a
// tangent point rounded to whole units would otherwise miss its circle
constexpr double kTdTouchSlack = 2;

// On false, x may already have been written, so the point must not be used.
bool td_round_point(double x, double y, TdPoint* out)
{
    return td_round(x, &out->x) && td_round(y, &out->y);
}

// the point at distance s from p toward q, linearly interpolated
int td_along(TdPoint p, TdPoint q, double s, TdPoint* out)
{
    // Weighted mean of the two ends: 250 along from (0, 0) to (1000, 0) gives (250, 0). An s above
    // the distance carries on past q, and equal points give no direction and are refused.
    double d = td_distance(p, q);
    if (d <= 0)
        return -1;
    return td_round_point((p.x * (d - s) + q.x * s) / d, (p.y * (d - s) + q.y * s) / d, out) ? 0 : -1;
}

// crossings of the line p0-p1 with the circle; the x of a sloped line is
// rounded first and y follows from it. -1 misses, 1 touching, 2 two points.
int td_line_circle_points(TdPoint centre, double r, TdPoint p0, TdPoint p1, TdPoint* p, TdPoint* q)
{
    double cx = centre.x, cy = centre.y;
    // A vertical line has no slope and is solved on its own.
    if (p0.x == p1.x) {
        double dx = p0.x - cx;
        double disc = r * r - dx * dx;
        // A line just outside still counts as touching if it clears the circle by less than 2
        // units; the root is then 0 and p and q are the same point.
        if (disc < 0 && std::fabs(dx) - r >= kTdTouchSlack)
            return -1;
        const int touching = disc <= 0;
        double root = touching ? 0 : std::sqrt(disc);
        if (!td_round_point(p0.x, cy + root, p) || !td_round_point(p0.x, cy - root, q))
            return -1;
        return touching ? 1 : 2;
    }
    double s = double(p1.y - p0.y) / (double(p1.x) - p0.x);
    double k = p0.y - s * p0.x;
    // d is the line's height above the centre at the centre's x. Putting y = s * x + k into the
    // circle gives a quadratic with this discriminant: s = 0, d = 300 and r = 500 leave 160000, a
    // root of 400 and crossings 400 either side.
    double d = s * cx + k - cy;
    double disc = (1 + s * s) * r * r - d * d;
    // the line's distance from the centre beyond the radius
    const double outside = std::fabs(d) / std::sqrt(1 + s * s) - r;
    // A miss needs both tests: a clearly negative discriminant and a gap of at least 2 units.
    if (disc < -kTdDiscSlack && outside >= kTdTouchSlack)
        return -1;
    int touching = disc < kTdDiscSlack;
    if (touching)
        disc = 0;
    double root = std::sqrt(disc);
    std::int32_t x1, x2;
    if (!td_round((root - d * s) / (1 + s * s) + cx, &x1) || !td_round((-root - d * s) / (1 + s * s) + cx, &x2))
        return -1;
    if (!td_round(s * x1 + k, &p->y) || !td_round(s * x2 + k, &q->y))
        return -1;
    p->x = x1, q->x = x2;
    return touching ? 1 : 2;
}

}  // namespace

bool td_round(double v, std::int32_t* out)
{
    // The range test must come before the cast, since converting an out-of-range double to an
    // integer is undefined. The cast truncates, so adding half first takes 2.5 to 3 and -2.5 to
    // -3.
    if (!std::isfinite(v) || std::fabs(v) > kTdCoordLimit)
        return false;
    *out = static_cast<std::int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
    return true;
}

double td_norm_angle(double a)
{
    // NaN or infinity becomes 0 before the turn arithmetic can see it.
    if (!std::isfinite(a))
        return 0;
    a = angle_raise(a, kTdTwoPi, -1e-6);
    a = angle_lower_from(a, kTdTwoPi, -1e-6);
    return a;
}

// Takes dy before dx and measures from 0 round to a full turn, never negative: dy = -1 with dx = 1
// gives 7 * pi / 4. Equal points give 0. td_on_arc relies on this range for its single wrap.
double td_direction(double dy, double dx)
{
    if (dy == 0)
        return dx >= 0 ? 0 : kTdPi;
    if (dx == 0)
        return dy > 0 ? kTdPi / 2 : 3 * kTdPi / 2;
    double ax = std::fabs(dx), ay = std::fabs(dy);
    double a = ax == ay ? kTdPi / 4 : std::atan(ay / ax);
    if (dx > 0)
        return dy > 0 ? a : kTdTwoPi - a;
    return dy > 0 ? kTdPi - a : kTdPi + a;
}

int td_points_apart(TdPoint p, TdPoint q)
{
    // Four units in either coordinate is enough to be apart. The subtraction is widened to 64 bits
    // because the difference of two 32-bit values may not fit in 32.
    return std::llabs(std::int64_t(p.x) - q.x) >= 4 || std::llabs(std::int64_t(p.y) - q.y) >= 4 ? 1 : 0;
}

int td_points_apart_half_mil(std::int32_t px, std::int32_t py, std::int32_t qx, std::int32_t qy)
{
    // half a mil is 6,350 design units
    return std::llabs(std::int64_t(px) - qx) / 12700.0 >= 0.5 || std::llabs(std::int64_t(py) - qy) / 12700.0 >= 0.5
               ? 1
               : 0;
}

int td_polar_point(TdPoint centre, double radius, double a, double b, TdPoint* out)
{
    // The angle comes in two parts so a caller can give an arc's start and the travel from it, as
    // the short-trace neck does.
    return td_round_point(centre.x + radius * std::cos(a + b), centre.y + radius * std::sin(a + b), out) ? 0 : -1;
}

double td_distance(TdPoint p, TdPoint q)
{
    return std::hypot(double(p.x) - q.x, double(p.y) - q.y);
}

double td_square(double v)
{
    return v * v;
}

int td_stroke_count(double width, double stroke_width)
{
    // Truncating after adding 1.95 rounds the number of gaps up, with a little tolerance, and adds
    // the closing stroke: a ratio of 4 gives 5.95 and so 5 strokes, while 4.06 gives 6. The result
    // stays within 2 to 98, and a zero stroke width ends at 98.
    double v = width / stroke_width + 1.95;
    if (!std::isfinite(v) || v >= 98)
        return 98;
    int n = static_cast<int>(v);
    return n < 3 ? 2 : n;
}

// Returns 0 on the arc, -1 off it. Only the direction of p is compared, so p must already be known
// to lie on the circle.
int td_on_arc(TdPoint centre, double start, double sweep, TdPoint p)
{
    double dir = td_direction(double(p.y) - centre.y, double(p.x) - centre.x);
    if (sweep > 0) {
        double d = dir - start;
        if (d < 0)
            d += kTdTwoPi;
        return d > sweep ? -1 : 0;
    }
    if (sweep < 0) {
        // A negative sweep is measured upward from its far end. With start pi / 2 and sweep -pi,
        // that end is 3 * pi / 2: direction 0 lies pi / 2 above it and is on, direction pi lies 3
        // * pi / 2 above it and is off.
        double e = start + sweep;
        if (e < 0)
            e += kTdTwoPi;
        double d = dir - e;
        if (d < 0)
            d += kTdTwoPi;
        return d > -sweep ? -1 : 0;
    }
    // A zero sweep accepts every direction.
    return 0;
}

// The tested point is the middle argument and should already be on the line through a and b, since
// only distances are compared. On a segment of 1000, a point 50 past the end passes through the
// slack and one 150 past it does not.
int td_on_segment(TdPoint a, TdPoint x, TdPoint b)
{
    double d = td_distance(a, b), da = td_distance(a, x), db = td_distance(x, b);
    if (std::fabs(da - d) < kTdSegmentSlack && db < kTdSegmentSlack)
        return 0;
    if (std::fabs(db - d) < kTdSegmentSlack && da < kTdSegmentSlack)
        return 0;
    if (da > d || db > d)
        return -1;
    return 0;
}

int td_in_box(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, std::int32_t x,
              std::int32_t y)
{
    // The edges belong to the box; 0 means inside, as in the other membership tests.
    return xmin <= x && x <= xmax && ymin <= y && y <= ymax ? 0 : -1;
}

int td_solve_lines(double a1, double b1, double c1, double a2, double b2, double c2, double* x, double* y)
{
    // Lines are a * x + b * y + c = 0. Two level lines, two vertical ones, or a line whose two
    // points coincide have no single crossing. Sloped parallels are left for td_slope_cross to
    // refuse.
    if ((a1 == 0 && a2 == 0) || (b1 == 0 && b2 == 0) || (a1 == 0 && b1 == 0) || (a2 == 0 && b2 == 0))
        return -1;
    // b = 0 is a vertical line: its x is fixed and y follows from the other line, whose b cannot
    // be 0 after the test above.
    if (b1 == 0) {
        *x = -c1 / a1;
        *y = -(a2 * *x + c2) / b2;
        return 0;
    }
    if (b2 == 0) {
        *x = -c2 / a2;
        *y = -(a1 * *x + c1) / b1;
        return 0;
    }
    return td_slope_cross(-a1 / b1, -a2 / b2, -c1 / b1, -c2 / b2, x, y);
}

int td_line_cross(TdPoint p0, TdPoint p1, TdPoint p2, TdPoint p3, int check, TdPoint* out)
{
    // Coefficients from two points: (0, 0) and (4, 2) give a = -2, b = 4, c = 0. Doubles keep the
    // products of coordinates from overflowing.
    double a1 = double(p0.y) - p1.y, b1 = double(p1.x) - p0.x, c1 = double(p1.y) * p0.x - double(p0.y) * p1.x;
    double a2 = double(p2.y) - p3.y, b2 = double(p3.x) - p2.x, c2 = double(p3.y) * p2.x - double(p2.y) * p3.x;
    double x, y;
    TdPoint r;
    if (td_solve_lines(a1, b1, c1, a2, b2, c2, &x, &y) != 0 || !td_round_point(x, y, &r))
        return -1;
    // With check set, the crossing must lie on both segments, within td_on_segment's slack;
    // otherwise the lines run on without end. The output is written only on success.
    if (check && (td_on_segment(p0, r, p1) != 0 || td_on_segment(p2, r, p3) != 0))
        return -1;
    *out = r;
    return 0;
}

int td_slope_cross(double s1, double s2, double k1, double k2, double* x, double* y)
{
    if (s1 == s2)
        return -1;
    *x = (k2 - k1) / (s1 - s2);
    *y = (k2 - k1) * s1 / (s1 - s2) + k1;
    return 0;
}

// Lays a span of length w on the chord t1-t2 so that it takes in m1 and m2, shifting it when an
// end is near.
int td_span_on_chord(TdPoint t1, TdPoint t2, TdPoint m1, TdPoint m2, double w, TdPoint* a, TdPoint* b)
{
    TdPoint mid = {(t1.x + t2.x) / 2, (t1.y + t2.y) / 2};
    // A point off the chord is replaced by the chord's middle, so callers may pass an unbounded
    // crossing.
    if (td_on_segment(t1, m1, t2) != 0)
        m1 = mid;
    if (td_on_segment(t1, m2, t2) != 0)
        m2 = mid;
    double c = td_distance(t1, t2), g = td_distance(m1, m2);
    double d1 = td_distance(t1, m1), d2 = td_distance(m2, t2);
    if (c <= 0 || g > w)
        return -1;
    // Close points: the span is centred unless that would overrun an end. On a chord of 1000 with
    // w = 500, both points at 300 give 50 to 550, while both at 200 give 0 to 500.
    if (g <= w / 2) {
        if (d1 <= w / 2) {
            *a = t1;
            return td_along(t1, t2, w, b);
        }
        if (d2 <= w / 2) {
            *b = t2;
            return td_along(t2, t1, w, a);
        }
        if (d2 <= 0)
            return -1;
        if (td_along(m1, t1, w / 2, a) != 0)
            return -1;
        return td_along(m2, t2, w / 2, b);
    }
    // Points further apart than half the span: it ends at m2 and reaches back, unless that would
    // pass t1. With w = 400 and points at 300 and 600 it covers 200 to 600; with 50 and 350 it
    // starts at t1 and covers 0 to 400.
    if (w - g < td_distance(t1, m1)) {
        if (m2.x == t1.x && m2.y == t1.y)
            return -1;
        *b = m2;
        return td_along(m2, t1, w, a);
    }
    *a = t1;
    return td_along(t1, t2, w, b);
}

int td_circle_cross(TdPoint c1, TdPoint c2, double r1, double r2, TdPoint* p, TdPoint* q)
{
    if (r2 < 1e-8 || r1 < 1e-7)
        return -1;
    // Worked relative to c2. Circles that touch still return 0, with p and q equal; concentric
    // ones are refused.
    double dx = double(c1.x) - c2.x, dy = double(c1.y) - c2.y;
    if (std::fabs(dx) < 1e-7)
        dx = 0;
    if (std::fabs(dy) < 1e-7)
        dy = 0;
    double px, py, qx, qy;
    if (dx == 0 && dy == 0)
        return -1;
    // Subtracting the circle equations leaves a straight line. When the centres share an x or a y,
    // that line fixes one coordinate: with dx = 600 and both radii 500, x is 300 and y is 400 or
    // -400.
    if (dx == 0) {
        std::int32_t yr;
        if (!td_round((r2 * r2 - r1 * r1 + dy * dy) / (2 * dy), &yr))
            return -1;
        double x2 = r2 * r2 - double(yr) * yr;
        if (std::fabs(x2) < 1)
            x2 = 0;
        if (x2 <= -1)
            return -1;
        double x = std::sqrt(x2);
        px = x, py = yr, qx = -x, qy = yr;
    } else if (dy == 0) {
        std::int32_t xr;
        if (!td_round((r2 * r2 - r1 * r1 + dx * dx) / (2 * dx), &xr))
            return -1;
        double y2 = r2 * r2 - double(xr) * xr;
        if (std::fabs(y2) < 1)
            y2 = 0;
        if (y2 <= -1)
            return -1;
        double y = std::sqrt(y2);
        px = xr, py = y, qx = xr, qy = -y;
    } else {
        // Slanted case: the common line is written as x = m * y + t, which avoids dividing by dy,
        // and y comes from the quadratic. A discriminant within 200 of 0 is treated as contact so
        // that rounding does not lose it.
        double m = -dy / dx;
        double t = (dx * dx + dy * dy + r2 * r2 - r1 * r1) / (2 * dx);
        double disc = (m * m + 1) * r2 * r2 - t * t;
        if (std::fabs(disc) < 200)
            disc = 0;
        if (disc <= -200)
            return -1;
        double root = std::sqrt(disc);
        py = (root - t * m) / (m * m + 1);
        qy = (-root - t * m) / (m * m + 1);
        px = py * m + t;
        qx = qy * m + t;
    }
    if (!td_round_point(px + c2.x, py + c2.y, p) || !td_round_point(qx + c2.x, qy + c2.y, q))
        return -1;
    return 0;
}

// Unbounded line against full circle, without the touch slack of td_line_circle_points: any
// negative discriminant is a miss, and 1 is returned only when it is exactly 0. Here y is taken
// from the unrounded x.
int td_line_circle(TdPoint centre, double r, TdPoint p0, TdPoint p1, TdPoint* p, TdPoint* q)
{
    if (r <= 0)
        return -1;
    double cx = centre.x, cy = centre.y;
    if (p0.x == p1.x) {
        double dx = p0.x - cx;
        double disc = r * r - dx * dx;
        if (disc < 0)
            return -1;
        double root = std::sqrt(disc);
        if (!td_round_point(p0.x, cy + root, p) || !td_round_point(p0.x, cy - root, q))
            return -1;
        return disc == 0 ? 1 : 2;
    }
    double s = double(p1.y - p0.y) / (double(p1.x) - p0.x);
    double k = p0.y - s * p0.x;
    double d = s * cx + k - cy;
    double disc = (1 + s * s) * r * r - d * d;
    if (disc < 0)
        return -1;
    double root = std::sqrt(disc);
    double x1 = (root - d * s) / (1 + s * s), x2 = (-root - d * s) / (1 + s * s);
    if (!td_round_point(x1 + cx, s * x1 + d + cy, p) || !td_round_point(x2 + cx, s * x2 + d + cy, q))
        return -1;
    return disc == 0 ? 1 : 2;
}

// Returns -1 for no crossing, 1 for one and 0 for two; q is to be read only after 0. Without
// check, the arc's limits and the segment's ends are ignored.
int td_line_arc_cross(TdPoint centre, double start, double sweep, double r, TdPoint p0, TdPoint p1, int check,
                      TdPoint* p, TdPoint* q)
{
    if (r <= 0)
        return -1;
    TdPoint x1, x2;
    int found = td_line_circle_points(centre, r, p0, p1, &x1, &x2);
    if (found < 0)
        return -1;
    if (!check) {
        *p = x1, *q = x2;
        return found == 1 ? 1 : 0;
    }
    bool ok1 = td_on_arc(centre, start, sweep, x1) == 0 && td_on_segment(p0, x1, p1) == 0;
    bool ok2 = td_on_arc(centre, start, sweep, x2) == 0 && td_on_segment(p0, x2, p1) == 0;
    if (!ok1 && !ok2)
        return -1;
    if (ok1 != ok2) {
        *p = ok1 ? x1 : x2;
        return 1;
    }
    *p = x1, *q = x2;
    // Two accepted points that round to the same place count as one.
    return x1.x == x2.x && x1.y == x2.y ? 1 : 0;
}

int td_segment_arc_cross(TdPoint centre, double start, double sweep, double r, TdPoint p0, TdPoint p1, TdPoint* p,
                         TdPoint* q)
{
    return td_line_arc_cross(centre, start, sweep, r, p0, p1, 1, p, q);
}

int td_slope_circle(TdPoint centre, double r, double s, double k, double* px, double* py, double* qx, double* qy)
{
    // The line comes as slope and intercept, so a vertical one cannot be given, and the results
    // stay unrounded.
    double d = s * centre.x + k - centre.y;
    double disc = r * r * (s * s + 1) - d * d;
    if (disc < 0)
        return -1;
    double root = std::sqrt(disc);
    double x1 = (root - d * s) / (s * s + 1), x2 = (-root - d * s) / (s * s + 1);
    *px = x1 + centre.x, *py = s * x1 + d + centre.y;
    *qx = x2 + centre.x, *qy = s * x2 + d + centre.y;
    return 0;
}

// Arc from a to b that leaves a along the line p-a. Returns 0 with the arc filled in, 3 when the
// three points are nearly in line and the stroke is straight (arc untouched), or -1.
int td_tangent_arc(TdPoint p, TdPoint a, TdPoint b, TdArc* arc)
{
    double ap = td_distance(a, p), ab = td_distance(a, b), pb = td_distance(p, b);
    if (ap == 0 || ab == 0)
        return -1;
    // The cosine rule gives the angle at a, and the chord over twice its sine gives the radius: a
    // chord of 200 at a right angle gives 100.
    double cosa = (ap * ap + ab * ab - pb * pb) / (2 * ap * ab);
    double s2 = 1 - cosa * cosa;
    if (std::fabs(s2) < kTdStraight)
        return 3;
    if (s2 < 0)
        return -1;
    double r = (ab / 2) / std::sqrt(s2);
    double theta = td_direction(double(a.y) - p.y, double(a.x) - p.x);
    TdPoint c1, c2;
    if (!td_round_point(a.x + r * std::cos(theta - kTdPi / 2), a.y + r * std::sin(theta - kTdPi / 2), &c1) ||
        !td_round_point(a.x - r * std::cos(theta - kTdPi / 2), a.y - r * std::sin(theta - kTdPi / 2), &c2))
        return -1;
    // Both candidate centres lie square to the line at a, one on either side; the right one is
    // also a radius away from b.
    TdPoint c = std::fabs(td_distance(c1, b) - r) < kTdSegmentSlack ? c1 : c2;
    double start = td_direction(double(a.y) - c.y, double(a.x) - c.x);
    double sweep = td_direction(double(b.y) - c.y, double(b.x) - c.x) - start;
    // Folds the sweep to at most half a turn either way: from 0.2 to 6.0 the difference of 5.8
    // becomes about -0.48.
    if (sweep > kTdPi)
        sweep -= kTdTwoPi;
    if (sweep < -kTdPi)
        sweep += kTdTwoPi;
    arc->radius = r;
    arc->centre = c;
    arc->start = start;
    arc->sweep = sweep;
    return 0;
}

// Circles that touch line a-b at b and also touch the circle about c, one on each side of the
// line.
int td_tangent_circles(TdPoint a, TdPoint b, TdPoint c, double r, TdPoint* centre1, TdPoint* centre2, double* r1,
                       double* r2)
{
    if (r <= 0 || (a.x == b.x && a.y == b.y))
        return -1;
    double cb2 = td_square(double(c.x) - b.x) + td_square(double(c.y) - b.y);
    if (b.y == a.y) {
        // The level case measures only along x, so c must be on the same level as a and b. A
        // distance of 500 and r = 300 give 160000 / 600 = 266.67.
        double rr = (td_square(double(b.x) - c.x) - r * r) / (2 * r);
        if (!td_round_point(b.x, b.y + rr, centre1) || !td_round_point(b.x, b.y - rr, centre2))
            return -1;
        *r1 = *r2 = std::fabs(rr);
        return std::isfinite(rr) ? 0 : -1;
    }
    double len = td_distance(a, b);
    double nx = -(double(b.y) - a.y) / len, ny = (double(b.x) - a.x) / len;  // left normal of a->b
    // e is the signed distance of c from the line. Setting the centre distance equal to the sum of
    // the radii gives rho = (cb2 - r * r) / (2 * (r + e)) on the normal's side, and r - e on the
    // other.
    double e = (double(c.x) - a.x) * nx + (double(c.y) - a.y) * ny;
    double rho1, rho2;
    // When the line itself touches the circle, one divisor is 0. The missing value is taken as the
    // negative of the other, so both centres come out as the same point.
    if (e + r == 0) {
        rho2 = (cb2 - r * r) / (2 * (r - e));
        rho1 = -rho2;
    } else if (r - e == 0) {
        rho1 = (cb2 - r * r) / (2 * (r + e));
        rho2 = -rho1;
    } else {
        rho1 = (cb2 - r * r) / (2 * (r + e));
        rho2 = (cb2 - r * r) / (2 * (r - e));
    }
    // the first centre lies rho1 along the normal, the second rho2 against it
    if (!td_round_point(b.x + rho1 * nx, b.y + rho1 * ny, centre1) ||
        !td_round_point(b.x - rho2 * nx, b.y - rho2 * ny, centre2))
        return -1;
    *r1 = std::fabs(rho1);
    *r2 = std::fabs(rho2);
    return 0;
}

int td_homothety(TdPoint p, double r1, TdPoint q, double r2, TdPoint* out)
{
    if (r1 <= 0 || r2 <= 0)
        return -1;
    double d = td_distance(p, q);
    // Circles lying apart: the point dividing p-q in the ratio of the radii. Radii 300 and 200
    // with centres 500 apart give 300 from p, where the two touch.
    if (d > r1 && d > r2)
        return td_round_point(p.x + (double(q.x) - p.x) * r1 / (r1 + r2), p.y + (double(q.y) - p.y) * r1 / (r1 + r2),
                              out)
                   ? 0
                   : -1;
    if (r1 == r2)
        return -1;
    // Otherwise the outer centre of similarity is used, which for one circle touching another from
    // inside is their contact: radii 500 and 200 with centres 300 apart give 500 from p. Equal
    // radii have no such point.
    return td_round_point((r1 * q.x - r2 * p.x) / (r1 - r2), (r1 * q.y - r2 * p.y) / (r1 - r2), out) ? 0 : -1;
}

int td_rect_arc_exit(TdPoint p, TdPoint centre, double start, double sweep, std::int32_t xmin, std::int32_t ymin,
                     std::int32_t xmax, std::int32_t ymax, TdPoint* out)
{
    // p may be any point of the arc; it serves only to give the radius.
    double r = td_distance(p, centre);
    double cx = centre.x, cy = centre.y;
    // bottom, top (horizontal edges), then left, right (vertical edges)
    const struct {
        bool horizontal;
        double at;
    } edges[] = {{true, double(ymin)}, {true, double(ymax)}, {false, double(xmin)}, {false, double(xmax)}};
    // The first crossing inside an edge's limits wins, not the nearest along the trace, so the
    // order of edges and signs decides when there are several.
    for (const auto& edge : edges) {
        double off = edge.horizontal ? edge.at - cy : edge.at - cx;
        double disc = r * r - off * off;
        if (disc < 0)
            continue;
        // Half the chord cut by the edge's line: a radius of 500 and an edge 300 from the centre
        // give crossings 400 either side.
        double root = std::sqrt(disc);
        for (double sign : {1.0, -1.0}) {
            TdPoint x;
            bool ok = edge.horizontal ? td_round_point(cx + sign * root, edge.at, &x)
                                      : td_round_point(edge.at, cy + sign * root, &x);
            if (!ok || td_on_arc(centre, start, sweep, x) != 0)
                continue;
            if (edge.horizontal ? (x.x >= xmin && x.x <= xmax) : (x.y >= ymin && x.y <= ymax)) {
                *out = x;
                return 0;
            }
        }
    }
    return -1;
}

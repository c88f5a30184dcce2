// Probe axis geometry: pins as straight 3-D segments from the tip (height 0)
// to the top (the plate stack's thickness), for the holes a pin makes in the
// plates and for how close two pins come.
#include <cmath>

#include "model/model.h"
#include "testfix/testfix.h"

namespace {

bool ax_zero(double v) { return std::fabs(v) <= kTfAxisTolerance; }

// heights closer than this count as one crossing
constexpr double kAxCrossHeight = 1.0;

// Cuts toward zero, so -2.7 becomes -2 and not -3; the value must fit 32 bits.
std::int32_t ax_trunc(double v) { return std::int32_t(std::trunc(v)); }

}  // namespace

void tf_axis_point_set(AxisPoint* point, std::int32_t x, std::int32_t y, std::int32_t z)
{
    if (point)
        *point = AxisPoint{x, y, z};
}

AxisPair tf_axis_xz(std::int32_t x, std::int32_t, std::int32_t z) { return AxisPair{x, z}; }

AxisPair tf_axis_pair(std::int32_t a, std::int32_t b) { return AxisPair{a, b}; }

AxisLine tf_axis_line_make(AxisPoint p, AxisPoint q)
{
    // The direction is p minus q, so p + t * d is p at t = 0 and q at t = -1. Widening to double
    // before subtracting keeps far apart coordinates from overflowing.
    return AxisLine{double(p.x) - q.x, double(p.y) - q.y, double(p.z) - q.z, p, q};
}

void tf_axis_point_at_x(AxisPoint* out, AxisLine line, AxisPair xz)
{
    // t comes from x when the line moves in x, else from z. For p = (0,0,0) and q = (10,20,0), x =
    // 5 gives t = 5 / -10 = -0.5 and y = -20 * -0.5 = 10.
    double t = 0.0;
    if (!ax_zero(line.dx))
        t = (double(xz.a) - line.p.x) / line.dx;
    else if (!ax_zero(line.dz))
        t = (double(xz.b) - line.p.z) / line.dz;
    // a line running along y has no defined point: its first point's y is kept
    *out = AxisPoint{xz.a, ax_trunc(line.p.y + line.dy * t), xz.b};
}

int tf_axis_lines_cross(AxisLine a, AxisLine b, AxisPoint* out)
{
    const double d = b.dx * a.dy - b.dy * a.dx;
    // d is zero when the lines are parallel seen from above, and s divides by b.dx, so both must
    // be nonzero.
    if (ax_zero(d) || ax_zero(b.dx))
        return 0;
    const double t = (double(b.p.y) * b.dx + b.dy * a.p.x - double(b.p.x) * b.dy - b.dx * a.p.y) / d;
    const double x = a.p.x + t * a.dx;
    const double s = (x - b.p.x) / b.dx;
    const double za = a.p.z + t * a.dz, zb = b.p.z + s * b.dz;
    // t and s are not limited to the segments, so this is where the infinite lines meet; the
    // caller checks the height range.
    if (std::fabs(za - zb) >= kAxCrossHeight)
        return 0;
    if (out)
        *out = AxisPoint{ax_trunc(x), ax_trunc(a.p.y + t * a.dy), ax_trunc(za)};
    return 1;
}

int tf_axis_both_zero(double a, double b) { return ax_zero(a) && ax_zero(b) ? 1 : 0; }

int tf_axis_parallel(AxisLine a, double bx, double by, double bz)
{
    const double ax = a.dx, ay = a.dy, az = a.dz;
    if (tf_axis_both_zero(ax, ay))
        return tf_axis_both_zero(bx, by);
    if (tf_axis_both_zero(ax, az))
        return tf_axis_both_zero(bx, bz);
    if (tf_axis_both_zero(ay, az))
        return tf_axis_both_zero(by, bz);
    // one zero component of B: A's must be zero too, and the other two ratios agree
    const double av[3] = {ax, ay, az}, bv[3] = {bx, by, bz};
    for (int k = 0; k < 3; ++k) {
        if (!ax_zero(bv[k]))
            continue;
        if (!ax_zero(av[k]))
            return 0;
        // Past the tests above A has at most one zero component, and it is k, so neither division
        // is by zero. A = (2,4,0) and B = (1,2,0) compare 0.5 with 0.5 and give 1.
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        return std::fabs(bv[i] / av[i] - bv[j] / av[j]) <= kTfAxisTolerance ? 1 : 0;
    }
    return std::fabs(ax / bx - ay / by) <= kTfAxisTolerance && std::fabs(ax / bx - az / bz) <= kTfAxisTolerance ? 1
                                                                                                               : 0;
}

int tf_axis_in_range(AxisPoint point, AxisLine line)
{
    // The segment may run up or down in z; both ends count as inside, and x and y are not looked
    // at.
    const std::int32_t lo = line.p.z < line.q.z ? line.p.z : line.q.z;
    const std::int32_t hi = line.p.z < line.q.z ? line.q.z : line.p.z;
    return point.z >= lo && point.z <= hi ? 1 : 0;
}

double tf_axis_min_end_distance(AxisLine a, AxisLine b)
{
    const double d1 = geo_distance_f(a.p.x, a.p.y, b.p.x, b.p.y);
    const double d2 = geo_distance_f(a.q.x, a.q.y, b.q.x, b.q.y);
    // Nearly equal distances give d1; the margin grows with d2.
    return d1 <= d2 + (std::fabs(d2) + 1.0) * kTfAxisTolerance ? d1 : d2;
}

double tf_axis_distance(AxisLine a, AxisLine b)
{
    if (tf_axis_parallel(a, b.dx, b.dy, b.dz))
        return tf_axis_min_end_distance(a, b);
    AxisPoint cross{};
    // A crossing within a's heights means contact, hence 0.0; beyond them only the ends are
    // compared.
    if (tf_axis_lines_cross(a, b, &cross))
        return tf_axis_in_range(cross, a) ? 0.0 : tf_axis_min_end_distance(a, b);
    // skew lines: the closest points of the two infinite lines
    const double wx = double(a.p.x) - b.p.x, wy = double(a.p.y) - b.p.y, wz = double(a.p.z) - b.p.z;
    const double uu = a.dx * a.dx + a.dy * a.dy + a.dz * a.dz;
    const double uv = a.dx * b.dx + a.dy * b.dy + a.dz * b.dz;
    const double vv = b.dx * b.dx + b.dy * b.dy + b.dz * b.dz;
    const double uw = a.dx * wx + a.dy * wy + a.dz * wz;
    const double vw = b.dx * wx + b.dy * wy + b.dz * wz;
    const double den = uu * vv - uv * uv;
    if (ax_zero(den) || ax_zero(uv))
        return 0.0;
    // t and s make the connecting segment perpendicular to both lines.
    const double t = (uv * vw - vv * uw) / den, s = (uu * vw - uv * uw) / den;
    const AxisPoint p{ax_trunc(a.p.x + t * a.dx), ax_trunc(a.p.y + t * a.dy), ax_trunc(a.p.z + t * a.dz)};
    const AxisPoint q{ax_trunc(b.p.x + s * b.dx), ax_trunc(b.p.y + s * b.dy), ax_trunc(b.p.z + s * b.dz)};
    // Both closest points must lie within their own pin's heights; the distance is then taken in x
    // and y alone.
    if (tf_axis_in_range(p, a) && tf_axis_in_range(q, b))
        return geo_distance_f(p.x, p.y, q.x, q.y);
    return tf_axis_min_end_distance(a, b);
}

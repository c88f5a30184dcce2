// Integer geometry of arcs, circles and angles in database units: arc boxes
// and lengths, circles through points, point-on-arc, rotations, crossings of
// segments, lines, boxes, circles and arcs, tangent points and the corner
// points of thermal spoke gaps. Angles are degrees unless named radians.
#include <algorithm>
#include <cmath>

#include "model/geo_internal.h"
#include "model/model.h"
#include "model/records.h"
#include "model/angle_norm.h"

using geo::kEps;
using geo::round32;
using geo::trunc32;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kPi = 3.14159265358979323846;

DbPoint pt(std::int32_t x, std::int32_t y)
{
    return DbPoint{x, y};
}

void store(DbPoint* out, DbPoint p)
{
    if (out)
        *out = p;
}

// 0 <= a < 360, values within 1e-6 of 360 counting as 0.
double angle_0_360(double a)
{
    a = angle_raise(a, 360.0, -kEps);
    a = angle_lower_from(a, 360.0, -kEps);
    return a;
}

std::int32_t geo_arcs_arc_radius(const ArcGeom* a)
{
    return geo_distance(a->cx, a->cy, a->sx, a->sy);
}

bool full_circle(const ArcGeom* a)
{
    return a->sx == a->ex && a->sy == a->ey;
}

Box arc_box(const ArcGeom* a)
{
    Box b;
    geo_arc_extents(&b, a->cx, a->cy, geo_arcs_arc_radius(a), a->sx, a->sy, a->ex, a->ey);
    return b;
}

ArcGeom swapped_if(const ArcGeom* a, int dir)
{
    ArcGeom r = *a;
    if (dir == 1) {
        std::swap(r.sx, r.ex);
        std::swap(r.sy, r.ey);
    }
    return r;
}

bool geo_arcs_on_arc(DbPoint p, const ArcGeom* a)
{
    return geo_point_on_arc(p.x, p.y, a->cx, a->cy, a->sx, a->sy, a->ex, a->ey);
}

}  // namespace

// ---------------------------------------------------------------------------
// Arcs and circles

int geo_quadrant(std::int32_t dx, std::int32_t dy)
{
    if (dx >= 0)
        return dy >= 0 ? 1 : 4;
    return dy >= 0 ? 2 : 3;
}

void geo_arc_extents(Box* out, std::int32_t cx, std::int32_t cy,
                     std::int32_t r, std::int32_t sx, std::int32_t sy,
                     std::int32_t ex, std::int32_t ey)
{
    Box full;
    geo_circle_box(&full, cx, cy, r);
    if (sx == ex && sy == ey) {
        *out = full;
        return;
    }
    // the quadrants from the ends' offsets taken in 64 bits: an end far off
    // its circle can lie more than the 32-bit range from the centre
    auto side = [](std::int32_t v, std::int32_t c) { return std::int64_t(v) - c >= 0 ? 1 : -1; };
    int qs = geo_quadrant(side(sx, cx), side(sy, cy)), qe = geo_quadrant(side(ex, cx), side(ey, cy));
    Box ends;
    geo_box_from_corners(&ends, sx, sy, ex, ey);
    if (qs == qe) {
        bool is_short = (qs <= 2) ? sx > ex : ex > sx;
        *out = is_short ? ends : full;
        return;
    }
    // Walk counter-clockwise from qs to qe; leaving quadrant 1 crosses the
    // top, 2 the left, 3 the bottom, 4 the right.
    for (int q = qs; q != qe; q = q % 4 + 1) {
        switch (q) {
        case 1:
            ends.maxy = full.maxy;
            break;
        case 2:
            ends.minx = full.minx;
            break;
        case 3:
            ends.miny = full.miny;
            break;
        default:
            ends.maxx = full.maxx;
            break;
        }
    }
    *out = ends;
}

std::int32_t geo_circle_on_diameter(std::int32_t x0, std::int32_t y0,
                                    std::int32_t x1, std::int32_t y1,
                                    DbPoint* centre, std::int32_t* radius)
{
    geo_midpoint(x0, y0, x1, y1, centre);
    std::int32_t r = trunc32(geo_distance(x0, y0, x1, y1) * 0.5);
    if (radius)
        *radius = r;
    return r;
}

int geo_circle_3_points(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                        std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        DbPoint* centre, std::int32_t* radius)
{
    double a1 = double(x1) - x0, b1 = double(y1) - y0;
    double a2 = double(x2) - x0, b2 = double(y2) - y0;
    double cross = b2 * a1 - a2 * b1;
    if (std::fabs(cross) <= kEps) {
        geo_circle_on_diameter(x0, y0, x1, y1, centre, radius);
        return 0;
    }
    double s1 = a1 * a1 + b1 * b1, s2 = a2 * a2 + b2 * b2;
    double k = 1.0 / (2.0 * cross);
    double ux = (s1 * b2 - s2 * b1) * k, uy = (s2 * a1 - s1 * a2) * k;
    if (radius)
        *radius = trunc32(std::sqrt(ux * ux + uy * uy));
    store(centre, pt(trunc32(x0 + double(trunc32(ux))), trunc32(y0 + double(trunc32(uy)))));
    return 1;
}

int geo_circle_tangent_axis(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                            std::int32_t y1, DbPoint* centre,
                            std::int32_t* radius, int horizontal)
{
    if (horizontal)
        geo_circle_3_points(x0, y0, x1, y1, x1, trunc32(2.0 * y0 - y1), centre, radius);
    else
        geo_circle_3_points(x0, y0, x1, y1, trunc32(2.0 * x0 - x1), y1, centre, radius);
    return 1;
}

int geo_point_on_arc(std::int32_t x, std::int32_t y, std::int32_t cx,
                     std::int32_t cy, std::int32_t sx, std::int32_t sy,
                     std::int32_t ex, std::int32_t ey)
{
    if (std::llabs(static_cast<long long>(geo_distance(cx, cy, x, y)) - geo_distance(cx, cy, sx, sy)) > 2)
        return 0;
    if ((sx == ex && sy == ey) || (x == sx && y == sy) || (x == ex && y == ey))
        return 1;
    double as = angle_0_360(geo_angle_deg(cx, cy, sx, sy));
    double ae = angle_0_360(geo_angle_deg(cx, cy, ex, ey));
    double ap = angle_0_360(geo_angle_deg(cx, cy, x, y));
    double sweep = ae - as, offset = ap - as;
    if (sweep < 0.0)
        sweep += 360.0;
    if (offset < 0.0)
        offset += 360.0;
    return offset <= sweep;
}

double geo_arc_length_f(std::int32_t cx, std::int32_t cy, std::int32_t x1,
                        std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (x1 == x2 && y1 == y2)
        return 2.0 * kPi * geo_distance_f(cx, cy, x1, y1);
    DbPoint v = geo_rotate_by_direction(trunc32(double(x1) - cx), trunc32(double(y1) - cy),
                                        trunc32(double(x2) - cx), trunc32(double(cy) - y2));
    double r = std::hypot(double(v.x), double(v.y));
    if (r <= kEps)
        return 0.0;
    double t = std::acos(std::clamp(v.x / r, -1.0, 1.0));
    return v.y < 1 ? t * r : (2.0 * kPi - t) * r;
}

std::int32_t geo_arc_length(std::int32_t cx, std::int32_t cy,
                            std::int32_t x1, std::int32_t y1,
                            std::int32_t x2, std::int32_t y2)
{
    return round32(geo_arc_length_f(cx, cy, x1, y1, x2, y2));
}

std::int32_t geo_arc_length_dir(std::int32_t cx, std::int32_t cy,
                                std::int32_t sx, std::int32_t sy,
                                std::int32_t ex, std::int32_t ey, int dir)
{
    DbPoint s = pt(sx, sy), e = pt(ex, ey);
    geo_swap_points_if(&s, &e, dir);
    return geo_arc_length(cx, cy, s.x, s.y, e.x, e.y);
}

void geo_arc_midpoint(std::int32_t cx, std::int32_t cy, std::int32_t sx,
                      std::int32_t sy, std::int32_t ex, std::int32_t ey,
                      DbPoint* out)
{
    if (sx == ex && sy == ey) {
        store(out, pt(sx, sy));
        return;
    }
    double half = geo_sweep_ccw_deg(sx, sy, cx, cy, ex, ey) / 2.0;
    store(out, geo_rotate_about(cx, cy, sx, sy, half));
}

void geo_arc_midpoint_dir(std::int32_t cx, std::int32_t cy, std::int32_t sx,
                          std::int32_t sy, std::int32_t ex, std::int32_t ey,
                          int dir, DbPoint* out)
{
    DbPoint s = pt(sx, sy), e = pt(ex, ey);
    geo_swap_points_if(&s, &e, dir);
    geo_arc_midpoint(cx, cy, s.x, s.y, e.x, e.y, out);
}

double geo_arc_degrees(double length, double radius)
{
    if (std::fabs(radius) <= kEps)
        return 0.0;
    return length * 180.0 / (radius * kPi);
}

double geo_arc_degrees_at(std::int32_t cx, std::int32_t cy, std::int32_t x,
                          std::int32_t y, double length)
{
    return geo_arc_degrees(length, geo_distance(cx, cy, x, y));
}

void geo_point_along_arc(std::int32_t cx, std::int32_t cy, std::int32_t x,
                         std::int32_t y, int dir, double length, DbPoint* out)
{
    if (length < 0.0)
        dir = geo_flip_direction(dir);
    double degrees = geo_arc_degrees_at(cx, cy, x, y, std::fabs(length));
    store(out, geo_rotate_about_dir(cx, cy, x, y, degrees, dir));
}

int geo_flip_direction(int dir)
{
    return dir == 1 ? 0 : 1;
}

int geo_point_in_circle_boxed(std::int32_t x, std::int32_t y, std::int32_t cx,
                              std::int32_t cy, std::int32_t r)
{
    Box b;
    geo_circle_box(&b, cx, cy, r);
    return geo_point_in_box(x, y, &b) && geo_distance(x, y, cx, cy) <= r;
}

// ---------------------------------------------------------------------------
// Angles and rotations

double geo_angle_deg(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1)
{
    if (x0 == x1)
        return y1 > y0 ? 90.0 : -90.0;
    if (y0 == y1)
        return x1 <= x0 ? 180.0 : 0.0;
    double a = std::atan((double(y1) - y0) / (double(x1) - x0)) * kRadToDeg;
    if (x1 >= x0)
        return a;
    return a >= 0.0 ? a - 180.0 : a + 180.0;
}

double geo_sweep_deg_p(std::int32_t x0, std::int32_t y0, std::int32_t vx,
                       std::int32_t vy, std::int32_t x2, std::int32_t y2)
{
    double s = geo_angle_deg(vx, vy, x2, y2) - geo_angle_deg(vx, vy, x0, y0);
    s = angle_raise(s, 360.0, 0.0);
    s = angle_lower(s, 360.0, 360.0);
    return s;
}

double geo_sweep_ccw_deg(std::int32_t x0, std::int32_t y0, std::int32_t cx,
                         std::int32_t cy, std::int32_t x2, std::int32_t y2)
{
    return geo_sweep_deg_p(x0, y0, cx, cy, x2, y2);
}

double geo_sweep_cw_deg(std::int32_t x0, std::int32_t y0, std::int32_t cx,
                        std::int32_t cy, std::int32_t x2, std::int32_t y2)
{
    double s = geo_sweep_ccw_deg(x0, y0, cx, cy, x2, y2);
    return s == 0.0 ? 0.0 : 360.0 - s;
}

double geo_sweep_deg(std::int32_t x0, std::int32_t y0, std::int32_t cx,
                     std::int32_t cy, std::int32_t x2, std::int32_t y2,
                     int clockwise)
{
    return clockwise ? geo_sweep_cw_deg(x0, y0, cx, cy, x2, y2) : geo_sweep_ccw_deg(x0, y0, cx, cy, x2, y2);
}

double geo_atan2_axis(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1)
{
    double dx = double(x1) - x0, dy = double(y1) - y0;
    if (dx != 0.0 && dy != 0.0)
        return std::atan2(dy, dx);
    if (dy == 0.0)
        return dx < 0.0 ? kPi : 0.0;
    return dy < 0.0 ? -kPi / 2.0 : kPi / 2.0;
}

double geo_angle_wrap(double value, double period)
{
    if (!std::isfinite(value))
        return 0.0;
    if (!(period > 0.001))
        return value;
    value = angle_raise(value, period, -0.001);
    return angle_lower_to(value, period, period + 0.001);
}

int geo_parallel(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                 std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 std::int32_t x3, std::int32_t y3, double tolerance)
{
    // Directions into [0, pi): a line running left (pi) is the same line as
    // one running right (0).
    auto fold = [](double a) { return a < 0.0 ? a + kPi : a >= kPi ? a - kPi : a; };
    double a = fold(geo_atan2_axis(x0, y0, x1, y1)), b = fold(geo_atan2_axis(x2, y2, x3, y3));
    return std::fabs(a - b) <= tolerance;
}

int geo_perpendicular(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                      std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      double tolerance)
{
    DbPoint q = geo_rotate_about(x1, y1, x2, y2, 90.0);
    return geo_parallel(x0, y0, x1, y1, x1, y1, q.x, q.y, tolerance);
}

DbPoint geo_rotate_cs(std::int32_t x, std::int32_t y, double cos_a,
                      double sin_a)
{
    return pt(round32(x * cos_a - y * sin_a), round32(y * cos_a + x * sin_a));
}

DbPoint geo_rotate_deg(std::int32_t x, std::int32_t y, double degrees)
{
    double r = degrees * kDegToRad;
    return geo_rotate_cs(x, y, std::cos(r), std::sin(r));
}

DbPoint geo_rotate_about(std::int32_t cx, std::int32_t cy, std::int32_t x,
                         std::int32_t y, double degrees)
{
    DbPoint d = geo_rotate_deg(trunc32(double(x) - cx), trunc32(double(y) - cy), degrees);
    return pt(trunc32(double(cx) + d.x), trunc32(double(cy) + d.y));
}

DbPoint geo_rotate_about_dir(std::int32_t cx, std::int32_t cy, std::int32_t x,
                             std::int32_t y, double degrees, int dir)
{
    return geo_rotate_about(cx, cy, x, y, dir == 1 ? -degrees : degrees);
}

DbPoint geo_rotate_by_direction(std::int32_t x, std::int32_t y,
                                std::int32_t dx, std::int32_t dy)
{
    double l = std::hypot(double(dx), double(dy));
    if (l <= kEps)
        return pt(x, y);
    return geo_rotate_cs(x, y, dx / l, dy / l);
}

DbPoint geo_offset_by_direction(std::int32_t px, std::int32_t py,
                                std::int32_t x, std::int32_t y,
                                std::int32_t dx, std::int32_t dy)
{
    DbPoint d = geo_rotate_by_direction(x, y, dx, dy);
    return pt(trunc32(double(px) + d.x), trunc32(double(py) + d.y));
}

void geo_rotate_cs_f(double* x, double* y, double cos_a, double sin_a)
{
    double px = *x, py = *y;
    *x = px * cos_a - py * sin_a;
    *y = py * cos_a + px * sin_a;
}

void geo_rotate_by_direction_f(double* x, double* y, double dx, double dy)
{
    double l = std::hypot(dx, dy);
    if (l > kEps)
        geo_rotate_cs_f(x, y, dx / l, dy / l);
}

void geo_offset_by_direction_f(double px, double py, double* x, double* y,
                               double dx, double dy)
{
    geo_rotate_by_direction_f(x, y, dx, dy);
    *x += px;
    *y += py;
}

void geo_swap_points_if(DbPoint* p, DbPoint* q, int flag)
{
    if (flag == 1)
        std::swap(*p, *q);
}

// ---------------------------------------------------------------------------
// Crossings

namespace {

// Moves a point onto an end of the segment that lies within 1 unit in x and y.
DbPoint snap_to_ends(DbPoint p, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    if (geo_points_near(p.x, p.y, x0, y0, 1))
        return pt(x0, y0);
    if (geo_points_near(p.x, p.y, x1, y1, 1))
        return pt(x1, y1);
    return p;
}

}  // namespace

int geo_segment_circle_intersect(std::int32_t x0, std::int32_t y0,
                                 std::int32_t x1, std::int32_t y1,
                                 std::int32_t cx, std::int32_t cy,
                                 std::int32_t r, DbPoint* first,
                                 DbPoint* second)
{
    Box cb;
    geo_circle_box(&cb, cx, cy, r);
    if (!geo_segment_in_box(x0, y0, x1, y1, &cb) && !geo_segment_crosses_box_edge(x0, y0, x1, y1, &cb))
        return 0;
    double rr = double(r) * r;
    DbPoint a, b;
    if (x0 == x1 || y0 == y1) {
        bool vertical = x0 == x1;
        double off = vertical ? double(x0) - cx : double(y0) - cy;
        double h2 = rr - off * off;
        if (h2 < 0.0)
            return 0;
        std::int32_t h = round32(std::sqrt(h2));
        if (vertical) {
            a = pt(x0, trunc32(double(cy) + h));
            b = pt(x0, trunc32(double(cy) - h));
        } else {
            a = pt(trunc32(double(cx) + h), y0);
            b = pt(trunc32(double(cx) - h), y0);
        }
    } else {
        double fx, fy;
        double d = geo_point_segment_distance_f(cx, cy, x0, y0, x1, y1, 0, &fx, &fy);
        if (d > r)
            return 0;
        double h = std::sqrt(std::max(0.0, rr - d * d));
        double ux = double(x1) - x0, uy = double(y1) - y0;
        double l = std::hypot(ux, uy);
        ux /= l;
        uy /= l;
        a = snap_to_ends(pt(round32(fx + h * ux), round32(fy + h * uy)), x0, y0, x1, y1);
        b = snap_to_ends(pt(round32(fx - h * ux), round32(fy - h * uy)), x0, y0, x1, y1);
    }
    bool in_a = geo_point_in_segment_range(a.x, a.y, x0, y0, x1, y1);
    bool in_b = geo_point_in_segment_range(b.x, b.y, x0, y0, x1, y1);
    if (in_a) {
        store(first, a);
        if (in_b && (b.x != a.x || b.y != a.y)) {
            store(second, b);
            return 2;
        }
        return 1;
    }
    if (in_b) {
        store(first, b);
        return 1;
    }
    return 0;
}

int geo_segment_meets_circle(std::int32_t x0, std::int32_t y0,
                             std::int32_t x1, std::int32_t y1,
                             std::int32_t cx, std::int32_t cy,
                             std::int32_t r)
{
    Box cb;
    geo_circle_box(&cb, cx, cy, r);
    if (!geo_segment_meets_box(x0, y0, x1, y1, &cb))
        return 0;
    if (geo_point_in_circle_boxed(x0, y0, cx, cy, r))
        return 1;
    if (x0 == x1 || y0 == y1) {
        bool vertical = x0 == x1;
        // Ends ordered along the segment's axis.
        DbPoint lo = pt(x0, y0), hi = pt(x1, y1);
        std::int32_t c = vertical ? cy : cx;
        if ((vertical ? lo.y > hi.y : lo.x > hi.x))
            std::swap(lo, hi);
        if ((vertical ? lo.y : lo.x) > c)
            return geo_point_in_circle_boxed(lo.x, lo.y, cx, cy, r);
        if ((vertical ? hi.y : hi.x) >= c)
            return 1;
        return geo_point_in_circle_boxed(hi.x, hi.y, cx, cy, r);
    }
    return geo_point_segment_distance(cx, cy, x0, y0, x1, y1, 1, nullptr) < r;
}

int geo_segment_arc_intersect(std::int32_t x0, std::int32_t y0,
                              std::int32_t x1, std::int32_t y1,
                              const ArcGeom* arc, DbPoint* first,
                              DbPoint* second)
{
    Box ab = arc_box(arc);
    if (!geo_segment_in_box(x0, y0, x1, y1, &ab) && !geo_segment_crosses_box_edge(x0, y0, x1, y1, &ab))
        return 0;
    DbPoint p[2];
    int n = geo_segment_circle_intersect(x0, y0, x1, y1, arc->cx, arc->cy, geo_arcs_arc_radius(arc), &p[0], &p[1]);
    if (full_circle(arc)) {
        for (int k = 0; k < n; ++k)
            store(k == 0 ? first : second, p[k]);
        return n;
    }
    int kept = 0;
    for (int k = 0; k < n; ++k)
        if (geo_arcs_on_arc(p[k], arc))
            store(kept++ == 0 ? first : second, p[k]);
    return kept;
}

int geo_segment_arc_intersect_dir(std::int32_t x0, std::int32_t y0,
                                  std::int32_t x1, std::int32_t y1,
                                  const ArcGeom* arc, int dir,
                                  DbPoint* first, DbPoint* second)
{
    ArcGeom a = swapped_if(arc, dir);
    return geo_segment_arc_intersect(x0, y0, x1, y1, &a, first, second);
}

double geo_cos_law(double a, double b, double c)
{
    double d = 2.0 * c * a;
    if (std::fabs(d) <= kEps)
        return 1.0;
    return (c * c + a * a - b * b) / d;
}

int geo_circle_circle_intersect(std::int32_t cx1, std::int32_t cy1,
                                std::int32_t r1, std::int32_t cx2,
                                std::int32_t cy2, std::int32_t r2,
                                DbPoint* first, DbPoint* second)
{
    long long d = geo_distance(cx1, cy1, cx2, cy2);
    long long sum = static_cast<long long>(r1) + r2;
    if (d > sum)
        return 0;
    if (d == sum) {
        double t = std::atan2(double(cy2) - cy1, double(cx2) - cx1);
        DbPoint p = pt(trunc32(r1 * std::cos(t) + cx1), trunc32(r1 * std::sin(t) + cy1));
        store(first, p);
        store(second, p);
        return 1;
    }
    if (cx1 == cx2 && cy1 == cy2)
        return r1 == r2 ? -1 : 0;
    long long big = std::max(r1, r2), small = std::min(r1, r2);
    if (big - d - small > 0)
        return 0;
    DbPoint a, b;
    if (cx1 == cx2) {
        bool first_low = cy1 < cy2;
        std::int32_t lx = cx1, ly = first_low ? cy1 : cy2;
        double rl = first_low ? r1 : r2, ru = first_low ? r2 : r1;
        double c = geo_cos_law(rl, ru, double(d));
        std::int32_t y = trunc32(rl * c + ly);
        double h = std::sqrt(std::max(0.0, 1.0 - c * c)) * rl;
        a = pt(trunc32(lx + h), y);
        b = pt(trunc32(lx - h), y);
    } else if (cy1 == cy2) {
        bool first_left = cx1 < cx2;
        std::int32_t lx = first_left ? cx1 : cx2, ly = cy1;
        double rl = first_left ? r1 : r2, ru = first_left ? r2 : r1;
        double c = geo_cos_law(rl, ru, double(d));
        std::int32_t x = trunc32(rl * c + lx);
        std::int32_t h = trunc32(std::sqrt(std::max(0.0, 1.0 - c * c)) * rl);
        a = pt(x, trunc32(double(ly) + h));
        b = pt(x, trunc32(double(ly) - h));
    } else {
        double t = std::atan2(double(cy2) - cy1, double(cx2) - cx1);
        double g = std::acos(std::clamp(geo_cos_law(r1, r2, double(d)), -1.0, 1.0));
        a = pt(trunc32(double(cx1) + trunc32(r1 * std::cos(t + g))), trunc32(double(cy1) + trunc32(r1 * std::sin(t + g))));
        b = pt(trunc32(double(cx1) + trunc32(r1 * std::cos(t - g))), trunc32(double(cy1) + trunc32(r1 * std::sin(t - g))));
    }
    store(first, a);
    store(second, b);
    return 2;
}

namespace {

// The points of two circles that lie on the arc(s) given, the second moved
// to the first output when only it qualifies.
int keep_on_arcs(int n, const DbPoint p[2], const ArcGeom* a, const ArcGeom* b, DbPoint* first, DbPoint* second)
{
    int kept = 0;
    for (int k = 0; k < n && k < 2; ++k)
        if (geo_arcs_on_arc(p[k], a) && (!b || geo_arcs_on_arc(p[k], b)))
            store(kept++ == 0 ? first : second, p[k]);
    return kept;
}

}  // namespace

int geo_circle_arc_intersect(std::int32_t cx, std::int32_t cy,
                             std::int32_t r, const ArcGeom* arc,
                             DbPoint* first, DbPoint* second)
{
    std::int32_t ra = geo_arcs_arc_radius(arc);
    if (geo_distance(cx, cy, arc->cx, arc->cy) > static_cast<long long>(r) + ra)
        return 0;
    Box cb, ab = arc_box(arc);
    geo_circle_box(&cb, cx, cy, r);
    if (!geo_boxes_overlap(&cb, &ab))
        return 0;
    DbPoint p[2];
    int n = geo_circle_circle_intersect(cx, cy, r, arc->cx, arc->cy, ra, &p[0], &p[1]);
    if (n <= 0)
        return 0;  // the same circle: no crossing points
    if (full_circle(arc)) {
        store(first, p[0]);
        if (n == 2)
            store(second, p[1]);
        return n;
    }
    return keep_on_arcs(n, p, arc, nullptr, first, second);
}

int geo_arc_arc_intersect(const ArcGeom* a, const ArcGeom* b, DbPoint* first,
                          DbPoint* second)
{
    std::int32_t ra = geo_arcs_arc_radius(a), rb = geo_arcs_arc_radius(b);
    if (geo_distance(a->cx, a->cy, b->cx, b->cy) > static_cast<long long>(ra) + rb)
        return 0;
    Box ba = arc_box(a), bb = arc_box(b);
    if (!geo_boxes_overlap(&ba, &bb))
        return 0;
    DbPoint p[2];
    int n = geo_circle_circle_intersect(a->cx, a->cy, ra, b->cx, b->cy, rb, &p[0], &p[1]);
    if (n <= 0)
        return 0;  // the same circle: no crossing points
    return keep_on_arcs(n, p, a, b, first, second);
}

int geo_arc_arc_intersect_dir(const ArcGeom* a, int dir_a, const ArcGeom* b,
                              int dir_b, DbPoint* first, DbPoint* second)
{
    ArcGeom sa = swapped_if(a, dir_a), sb = swapped_if(b, dir_b);
    return geo_arc_arc_intersect(&sa, &sb, first, second);
}

int geo_line_circle_intersect(double a, double b, double c, std::int32_t cx,
                              std::int32_t cy, std::int32_t r, DbPoint* first,
                              DbPoint* second)
{
    DbPoint f;
    if (!geo_line_intersection(a, b, c, b, -a, a * cy - b * cx, &f))
        return 0;
    std::int32_t d = geo_distance(cx, cy, f.x, f.y);
    if (std::llabs(static_cast<long long>(d) - r) <= 1) {
        store(first, f);
        return 1;
    }
    if (d >= r)
        return 0;
    std::int32_t h = round32(std::sqrt(double(r) * r - double(d) * d));
    if (f.x == cx && f.y == cy) {
        // Through the centre: r along the line's direction (b, -a), each way.
        double l = std::hypot(a, b);
        double ux = b / l, uy = -a / l;
        store(first, pt(round32(cx + r * ux), round32(cy + r * uy)));
        store(second, pt(round32(cx - r * ux), round32(cy - r * uy)));
        return 2;
    }
    std::int32_t dx = f.x - cx, dy = f.y - cy;
    store(first, geo_offset_by_direction(cx, cy, d, -h, dx, dy));
    store(second, geo_offset_by_direction(cx, cy, d, h, dx, dy));
    return 2;
}

int geo_line_arc_intersect(double a, double b, double c, const ArcGeom* arc,
                           DbPoint* first, DbPoint* second)
{
    DbPoint p[2];
    int n = geo_line_circle_intersect(a, b, c, arc->cx, arc->cy, geo_arcs_arc_radius(arc), &p[0], &p[1]);
    return keep_on_arcs(n, p, arc, nullptr, first, second);
}

int geo_line_arc_intersect_dir(double a, double b, double c,
                               const ArcGeom* arc, int dir, DbPoint* first,
                               DbPoint* second)
{
    ArcGeom s = swapped_if(arc, dir);
    return geo_line_arc_intersect(a, b, c, &s, first, second);
}

int geo_box_meets_disc(const Box* box, std::int32_t cx, std::int32_t cy,
                       std::int32_t r)
{
    Box cb;
    geo_circle_box(&cb, cx, cy, r);
    if (!geo_boxes_overlap(&cb, box))
        return 0;
    if ((box->minx <= cx && cx <= box->maxx) || (box->miny <= cy && cy <= box->maxy))
        return 1;
    std::int32_t nx = cx < box->minx ? box->minx : box->maxx;
    std::int32_t ny = cy < box->miny ? box->miny : box->maxy;
    return geo_point_in_circle_boxed(nx, ny, cx, cy, r);
}

namespace {

// The edges left, top, right, bottom as the box crossings list them.
void edges_ltrb(const Box* b, DbPoint e[4][2])
{
    e[0][0] = pt(b->minx, b->miny);
    e[0][1] = pt(b->minx, b->maxy);
    e[1][0] = pt(b->minx, b->maxy);
    e[1][1] = pt(b->maxx, b->maxy);
    e[2][0] = pt(b->maxx, b->maxy);
    e[2][1] = pt(b->maxx, b->miny);
    e[3][0] = pt(b->minx, b->miny);
    e[3][1] = pt(b->maxx, b->miny);
}

}  // namespace

int geo_box_meets_circle(const Box* box, std::int32_t cx, std::int32_t cy,
                         std::int32_t r)
{
    Box cb;
    geo_circle_box(&cb, cx, cy, r);
    if (geo_box_containment(&cb, box) == 1)
        return 1;
    if (!geo_boxes_overlap(&cb, box))
        return 0;
    DbPoint e[4][2];
    edges_ltrb(box, e);
    for (auto& edge : e)
        if (geo_segment_circle_intersect(edge[0].x, edge[0].y, edge[1].x, edge[1].y, cx, cy, r, nullptr, nullptr))
            return 1;
    return 0;
}

int geo_box_meets_arc(const Box* box, const ArcGeom* arc)
{
    if (full_circle(arc))
        return geo_box_meets_disc(box, arc->cx, arc->cy, geo_arcs_arc_radius(arc));
    Box ab = arc_box(arc);
    if (geo_box_containment(&ab, box) == 1)
        return 1;
    if (!geo_boxes_overlap(&ab, box))
        return 0;
    DbPoint e[4][2];
    edges_ltrb(box, e);
    for (auto& edge : e)
        if (geo_segment_arc_intersect(edge[0].x, edge[0].y, edge[1].x, edge[1].y, arc, nullptr, nullptr))
            return 1;
    return 0;
}

ListHead* geo_box_circle_crossings(const Box* box, std::int32_t cx,
                                   std::int32_t cy, std::int32_t r)
{
    ListHead* list = vtx_list_new();
    Box cb;
    geo_circle_box(&cb, cx, cy, r);
    if (!geo_boxes_overlap(&cb, box))
        return list;
    DbPoint e[4][2];
    edges_ltrb(box, e);
    for (auto& edge : e) {
        DbPoint p[2];
        int n = geo_segment_circle_intersect(edge[0].x, edge[0].y, edge[1].x, edge[1].y, cx, cy, r, &p[0], &p[1]);
        for (int k = 0; k < n; ++k)
            vtx_append(list, p[k].x, p[k].y, 0);
    }
    return list;
}

ListHead* geo_box_arc_crossings(const Box* box, const ArcGeom* arc)
{
    Box ab = arc_box(arc);
    if (!geo_boxes_overlap(&ab, box))
        return vtx_list_new();
    ListHead* all = geo_box_circle_crossings(box, arc->cx, arc->cy, geo_arcs_arc_radius(arc));
    if (full_circle(arc))
        return all;
    ListHead* kept = vtx_list_new();
    for (auto* v = static_cast<VertexNode*>(all->first); v; v = vtx_next(v))
        if (geo_arcs_on_arc(pt(v->x, v->y), arc))
            vtx_append(kept, v->x, v->y, 0);
    vtx_list_free(all, 1);
    return kept;
}

int geo_tangent_points(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                       std::int32_t y1, std::int32_t r, DbPoint* first,
                       DbPoint* second)
{
    double l;
    if (x0 == x1)
        l = std::fabs(double(y1) - y0);
    else if (y0 == y1)
        l = std::fabs(double(x1) - x0);
    else
        l = geo_distance(x0, y0, x1, y1);
    if (l <= r)
        return 1;
    double c = r / l;
    double s = c >= 1.0 ? 0.0 : std::sqrt(1.0 - c * c);
    double along = r * c, across = r * s;
    if (x0 == x1) {
        double y = y0 >= y1 ? y1 + along : y1 - along;
        store(first, pt(round32(x1 + across), round32(y)));
        store(second, pt(round32(x1 - across), round32(y)));
    } else if (y0 == y1) {
        double x = x0 >= x1 ? x1 + along : x1 - along;
        store(first, pt(round32(x), round32(y1 + across)));
        store(second, pt(round32(x), round32(y1 - across)));
    } else {
        double dx = double(x0) - x1, dy = double(y0) - y1;
        double fx = along, fy = across, sx = along, sy = -across;
        geo_offset_by_direction_f(x1, y1, &fx, &fy, dx, dy);
        geo_offset_by_direction_f(x1, y1, &sx, &sy, dx, dy);
        store(first, pt(round32(fx), round32(fy)));
        store(second, pt(round32(sx), round32(sy)));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Thermal spoke gaps

namespace {

constexpr double kHalfRoot2 = 0.7071067811865;

}  // namespace

void geo_thermal_gap_base(std::int32_t a, std::int32_t b, std::int32_t g,
                          double* y, double* xa, double* xb)
{
    double gy = g / 2.0, ha = a / 2, hb = b / 2;
    *y = gy;
    *xa = std::sqrt(std::max(0.0, ha * ha - gy * gy));
    *xb = std::sqrt(std::max(0.0, hb * hb - gy * gy));
}

void geo_thermal_gap_points(std::int32_t a, std::int32_t b, std::int32_t g,
                            DbPoint* p1, DbPoint* p2, DbPoint* p3,
                            DbPoint* p4)
{
    std::int32_t ha = a / 2, hb = b / 2;
    if (a < 1) {
        *p1 = pt(1, -1);
        *p2 = pt(hb, -1);
        *p3 = pt(1, 1);
        *p4 = pt(hb, 1);
        return;
    }
    if (a <= g * kHalfRoot2) {
        std::int32_t u = round32(ha * kHalfRoot2);
        *p1 = pt(ha, -u);
        *p2 = pt(hb, -u);
        *p3 = pt(ha, u);
        *p4 = pt(hb, u);
        return;
    }
    double y, xa, xb;
    geo_thermal_gap_base(a, b, g, &y, &xa, &xb);
    *p1 = pt(round32(xa), round32(-y));
    *p2 = pt(round32(xb), round32(-y));
    *p3 = pt(round32(xa), round32(y));
    *p4 = pt(round32(xb), round32(y));
}

void geo_thermal_gap_points_45(std::int32_t a, std::int32_t b, std::int32_t g,
                               DbPoint* p1, DbPoint* p2, DbPoint* p3,
                               DbPoint* p4)
{
    std::int32_t ha = a / 2, hb = b / 2;
    if (a < 1) {
        // No inner circle: the gap starts at the centre.
        *p1 = pt(2, 1);
        *p2 = pt(b, 1);
        *p3 = pt(1, 2);
        *p4 = pt(b, b);
        return;
    }
    if (ha <= g * kHalfRoot2) {
        std::int32_t u = round32(ha * kHalfRoot2);
        std::int32_t v = round32((hb - ha * kHalfRoot2) * kHalfRoot2);
        *p1 = pt(u, 1);
        *p3 = pt(1, u);
        *p2 = pt(p1->x + v, p1->y + v);
        *p4 = pt(p3->x + v, p3->y + v);
        return;
    }
    double y, xa, xb;
    geo_thermal_gap_base(a, b, g, &y, &xa, &xb);
    const double k = kHalfRoot2;
    *p1 = pt(round32((xa + y) * k), round32((xa - y) * k));
    *p2 = pt(round32((xb + y) * k), round32((xb - y) * k));
    *p3 = pt(round32((xa - y) * k), round32((xa + y) * k));
    *p4 = pt(round32((xb - y) * k), round32((xb + y) * k));
}

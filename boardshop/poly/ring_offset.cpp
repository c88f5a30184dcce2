// Moving every edge of a closed vertex ring sideways by a fixed distance
// (positive: to the left along the ring) and joining the moved edges again:
// inner corners at the meeting point of the moved edges, outer corners by an
// arc of points stepped by the design's sectorize angle. Works on vertex
// lists directly; the result is straight vertices, closed, truncated to units.
#include <cmath>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "poly/poly.h"
#include "model/angle_norm.h"

namespace {

constexpr double kRoPi = 3.141592653589793;
// below this the three points of a corner are one line, or two moved edges parallel
constexpr double kRoFlat = 0.0001;

struct RoPt {
    double x, y;
};

void ro_append(ListHead* out, double x, double y)
{
    vtx_append(out, std::int32_t(std::trunc(x)), std::int32_t(std::trunc(y)), 0);
}

// the edge a->b moved to its left by d as a line l0 x + l1 y + l2 = 0
void ro_moved_line(const DbPoint& a, const DbPoint& b, double d, double* l)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len = std::hypot(dx, dy);
    l[0] = -dy;
    l[1] = dx;
    l[2] = double(a.x) * dy - double(a.y) * dx - len * d;
}

RoPt ro_left_normal(const DbPoint& a, const DbPoint& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len = std::hypot(dx, dy);
    return len > 0 ? RoPt{-dy / len, dx / len} : RoPt{0, 0};
}

double ro_degrees(double rad)
{
    double deg = rad * 180.0 / kRoPi;
    deg = angle_raise(deg, 360.0, 0);
    deg = angle_lower(deg, 360.0, 360.0);
    return deg;
}

void ro_corner(ListHead* out, const DbPoint& a, const DbPoint& b, const DbPoint& c, double d, double sect_angle)
{
    const double turn = (double(b.y) - a.y) * (double(c.x) - b.x) - (double(c.y) - b.y) * (double(b.x) - a.x);
    if (std::fabs(turn) < kRoFlat)
        return;
    const double to_a = std::atan2(double(a.y) - b.y, double(a.x) - b.x);
    const double to_c = std::atan2(double(c.y) - b.y, double(c.x) - b.x);
    const double phi = ro_degrees(to_c - to_a);
    if (phi < 180.0) {
        const RoPt n1 = ro_left_normal(a, b), n2 = ro_left_normal(b, c);
        const RoPt p1{std::trunc(b.x + d * n1.x), std::trunc(b.y + d * n1.y)};
        const RoPt p2{std::trunc(b.x + d * n2.x), std::trunc(b.y + d * n2.y)};
        const double t1 = std::atan2(p1.y - b.y, p1.x - b.x);
        const double t2 = std::atan2(p2.y - b.y, p2.x - b.x);
        const double sweep = ro_degrees(t1 - t2);  // clockwise from p1 to p2
        const long s = long(std::trunc(sect_angle * 100.0));
        const long n = s == 0 ? 1 : (s + long(std::trunc(sweep * 100.0)) - 1) / s;
        ro_append(out, p1.x, p1.y);
        for (long k = 1; k < n; ++k) {
            const double th = t1 - double(k) * double(s) * kRoPi / 18000.0;
            ro_append(out, b.x + d * std::cos(th), b.y + d * std::sin(th));
        }
        ro_append(out, p2.x, p2.y);
        return;
    }
    double l1[3], l2[3];
    ro_moved_line(a, b, d, l1);
    ro_moved_line(b, c, d, l2);
    const double det = l1[0] * l2[1] - l2[0] * l1[1];
    if (std::fabs(det) < kRoFlat)
        return;
    const double x = (l1[1] * l2[2] - l2[1] * l1[2]) / det;
    const double y = (l2[0] * l1[2] - l1[0] * l2[2]) / det;
    ro_append(out, x, y);
}

}  // namespace

int ring_offset(AppState* app, const RingOffsetArgs* args)
{
    if (!args || !args->ring || !args->out)
        return 0;
    ListHead* ring = args->ring;
    const int count = vtx_count(ring);
    if (count < 2)
        return 0;
    const DbPoint first = vtx_location(vtx_first(ring)), last = vtx_location(vtx_last(ring));
    if (count < 4 || first.x != last.x || first.y != last.y)
        vtx_append(ring, first.x, first.y, 0);
    std::vector<DbPoint> p;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        p.push_back(vtx_location(v));
    p.pop_back();  // the closing repeat
    const double sect = app && app->settings ? app->settings->output.sect_angle : 0.0;
    ListHead* out = vtx_list_new();
    const std::size_t m = p.size();
    for (std::size_t i = 0; i < m; ++i)
        ro_corner(out, p[(i + m - 1) % m], p[i], p[(i + 1) % m], args->d, sect);
    if (VertexNode* f = vtx_first(out)) {
        const DbPoint q = vtx_location(f);
        vtx_append(out, q.x, q.y, 0);
    }
    *args->out = out;
    return 1;
}

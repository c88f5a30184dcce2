// Drawn items in an ACCEL ASCII export: the anchor point of texts written
// upper-left justified, arcs and circles with their start and sweep angles,
// lines and rectangles as segments, and polygons as point lists.
#include <cmath>

#include "cadx/accel_export.h"
#include "cadx/accel_internal.h"
#include "cadx/cadx.h"
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/cad_outline.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr double kAccelxiCorner = 0.001;  // degrees: within this of a quarter turn, a corner is taken

bool accelxi_near(double a, double b) { return std::fabs(a - b) < kAccelxiCorner; }

// rounded half away from zero
std::int32_t accelxi_round(double v) { return std::int32_t(std::lround(v)); }

}  // namespace

DbPoint accel_text_anchor(const Box& box, int mirrored, double angle)
{
    const std::int32_t L = box.minx, T = box.maxy, R = box.maxx, B = box.miny;
    const double W = double(R) - L, H = double(T) - B;
    const double r = geo_deg_to_rad(angle);
    const double s = std::sin(r), c = std::cos(r);
    if (accelxi_near(angle, 0.0) || accelxi_near(angle, 360.0))
        return mirrored ? DbPoint{R, T} : DbPoint{L, T};
    if (accelxi_near(angle, 90.0))
        return mirrored ? DbPoint{R, B} : DbPoint{L, B};
    if (accelxi_near(angle, 180.0))
        return mirrored ? DbPoint{L, B} : DbPoint{R, B};
    if (accelxi_near(angle, 270.0))
        return mirrored ? DbPoint{L, T} : DbPoint{R, T};
    if (angle < 90.0)
        return mirrored ? DbPoint{R, T - accelxi_round(s * W)} : DbPoint{L, T - accelxi_round(s * H)};
    if (angle < 180.0)
        return mirrored ? DbPoint{R + accelxi_round(c * H), B} : DbPoint{L - accelxi_round(c * W), B};
    if (angle < 270.0)
        return mirrored ? DbPoint{L, B - accelxi_round(s * W)} : DbPoint{R, B - accelxi_round(s * H)};
    return mirrored ? DbPoint{L + accelxi_round(c * H), T} : DbPoint{R - accelxi_round(c * W), T};
}

void accel_arc_angles(std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                      std::int32_t ey, double* start, double* sweep)
{
    double a = accel_rad_to_deg(std::atan2(double(sy) - cy, double(sx) - cx));
    const double b = accel_rad_to_deg(std::atan2(double(ey) - cy, double(ex) - cx));
    double s = b - a;
    // both directions lie within one turn: each loop runs at most twice
    while (s <= 0.000001)
        s += 360.0;
    while (a <= 0.000001)
        a += 360.0;
    *start = a;
    *sweep = s;
}

int accel_write_net_text(std::FILE* out, NetRec* net)
{
    if (!net)
        return accel_write_raw(out, " ");
    return accel_write_string_prop(out, kAoNetnameref, net_get_name(net));
}

int accel_write_arc(std::FILE* out, const AccelArc& arc, std::int32_t width, NetRec* net, int indent)
{
    double start = 0, sweep = 0;
    accel_arc_angles(arc.cx, arc.cy, arc.sx, arc.sy, arc.ex, arc.ey, &start, &sweep);
    if (accel_write_open(out, kAoArc, indent) || accel_write_point(out, arc.cx - g_accelx.ox, arc.cy - g_accelx.oy) ||
        accel_write_coord_prop(out, kAoRadius, arc.r) || accel_write_angle_prop(out, kAoStartangle, start) ||
        accel_write_angle_prop(out, kAoSweepangle, sweep) || accel_write_coord_prop(out, kAoWidth, width) ||
        accel_write_net_text(out, net))
        return 1;
    return accel_write_close(out);
}

namespace {

int accelxi_line(std::FILE* out, DbPoint a, DbPoint b, std::int32_t width, NetRec* net, int indent)
{
    if (accel_write_open(out, kAoLine, indent) || accel_write_point(out, a.x - g_accelx.ox, a.y - g_accelx.oy) ||
        accel_write_point(out, b.x - g_accelx.ox, b.y - g_accelx.oy) || accel_write_coord_prop(out, kAoWidth, width) ||
        accel_write_net_text(out, net))
        return 1;
    return accel_write_close(out);
}

}  // namespace

int accel_write_segments(std::FILE* out, ListHead* vertices, std::int32_t width, NetRec* net, int indent)
{
    ListHead* simple = cad_outline_simplify(vertices, accel_outline_tolerance());
    if (!simple)
        return 0;
    int status = 0;
    for (VertexNode* v = vtx_first(simple); v && vtx_next(v) && !status; v = vtx_next(v)) {
        VertexNode* w = vtx_next(v);
        status = accelxi_line(out, DbPoint{v->x, v->y}, DbPoint{w->x, w->y}, width, net, indent);
    }
    vtx_list_free(simple, 1);
    return status;
}

int accel_write_rect(std::FILE* out, const Box& box, std::int32_t width, NetRec* net, int indent)
{
    const DbPoint ll{box.minx, box.miny}, ul{box.minx, box.maxy}, ur{box.maxx, box.maxy}, lr{box.maxx, box.miny};
    const DbPoint sides[4][2] = {{ll, ul}, {ul, ur}, {ll, lr}, {lr, ur}};
    for (const auto& side : sides)
        if (accelxi_line(out, side[0], side[1], width, net, indent))
            return 1;
    return 0;
}

int accel_write_poly(std::FILE* out, ListHead* vertices, int object, int indent, NetRec* net, int with_net)
{
    ListHead* simple = cad_outline_simplify(vertices, accel_outline_tolerance());
    if (!simple)
        return 0;
    int status = accel_write_open_line(out, object, indent) ||
                 accel_write_point_lines(out, simple, g_accelx.ox, g_accelx.oy, indent + 2) ||
                 (with_net && accel_write_net_text(out, net)) || accel_write_close_at(out, indent);
    vtx_list_free(simple, 1);
    return status;
}

// DXF import: the converters of point lists (LINE, SOLID, TRACE, POINT),
// ARC, CIRCLE and ELLIPSE into lines, arcs, circles, polygons and flashes,
// with the dash walker that breaks lines of dashed line types.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "cadx/dxf_internal.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kDxfsSquareEnd = 0x80;
// The custom aperture that draws leader arrows.
constexpr const char* kDxfsArrowName = "ARROW";

bool dxfs_equal_scales(const DxfTransform& t) { return std::fabs(t.sx - t.sy) <= kDxfEps; }


void dxfs_dot(const DxfContext& c, std::int32_t x, std::int32_t y, std::int32_t width, int flags)
{
    DxfPointList dot{{x, y}, {x + 1, y}};
    dxf_points_emit(c, dot, 0, width, flags);
}

// ---- arcs ----

double dxfs_angle_of(DxfPoint c, DxfPoint p) { return std::atan2(p.y - c.y, p.x - c.x) * 180.0 / M_PI; }

// Counter-clockwise sweep from a to b, degrees in 0..360.
double dxfs_sweep(double a, double b)
{
    double s = std::fmod(b - a, 360.0);
    if (s < 0)
        s += 360.0;
    return s;
}

// The arc from s to e around c (DXF coordinates of the entity), one item per
// design layer: stepped when the scales differ, a line when short, else an
// arc item.
void dxfs_arc_emit(const DxfContext& c, DxfPoint centre, double radius, DxfPoint s, DxfPoint e, std::int32_t width,
                   int flags)
{
    const DxfModel* m = c.model;
    std::int32_t cx, cy, sx, sy, ex, ey;
    dxf_point_to_db(m, c.matrix, centre.x, centre.y, &cx, &cy);
    dxf_point_to_db(m, c.matrix, s.x, s.y, &sx, &sy);
    dxf_point_to_db(m, c.matrix, e.x, e.y, &ex, &ey);
    if (sx == ex && sy == ey)
        return;
    const double step = dxf_step_angle(m, radius);
    if (!dxfs_equal_scales(c.transform)) {
        long a0 = std::lround(dxfs_angle_of(centre, s) * 100.0) % 36000;
        if (a0 < 0)
            a0 += 36000;
        long sweep = std::lround(dxfs_sweep(dxfs_angle_of(centre, s), dxfs_angle_of(centre, e)) * 100.0);
        long t = static_cast<long>(std::trunc(step * 100.0));
        long n = 1;
        if (t > 0) {
            n = (sweep + t - 1) / t;
            if (n < 1)
                n = 1;
            t = sweep / n;
        } else {
            t = 0;
        }
        DxfPointList points;
        for (long k = 0; k < n; ++k) {
            const double a = (a0 + k * t) * 0.01 * M_PI / 180.0;
            std::int32_t px, py;
            dxf_point_to_db(m, c.matrix, centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), &px, &py);
            dxf_points_add(&points, px, py);
        }
        dxf_points_add(&points, ex, ey);
        dxf_points_emit(c, points, 0, width, flags);
        return;
    }
    if (dxf_short_arc(sx, sy, ex, ey, cx, cy, step)) {
        DxfPointList line{{sx, sy}, {ex, ey}};
        dxf_points_emit(c, line, 0, width, flags);
        return;
    }
    const std::int32_t r = static_cast<std::int32_t>(std::lround(std::hypot(double(sx) - cx, double(sy) - cy)));
    LayerRec* layers[64];
    const int n = dxf_design_layers(c, layers, 64);
    for (int k = 0; k < n; ++k) {
        DrawAttr attr = dxf_attr(c, width, flags);
        attr.layer = layers[k];
        itm_add_arc(m->app, c.target, cx, cy, r, sx, sy, ex, ey, &attr, nullptr, 0);
    }
}

void dxfs_arc(const DxfContext& c, DxfPoint centre, double radius, DxfPoint s, DxfPoint e)
{
    if (dxf_mat_det(c.matrix) < 0) {
        const DxfPoint t = s;
        s = e;
        e = t;
    }
    const std::int32_t width = dxf_entity_width(c);
    DxfLineType* lt = dxf_entity_line_type(c);
    if (!lt) {
        dxfs_arc_emit(c, centre, radius, s, e, width, kDxfsSquareEnd);
        return;
    }
    dxf_dash_start(lt);
    const double a0 = dxfs_angle_of(centre, s);
    const double sweep = dxfs_sweep(a0, dxfs_angle_of(centre, e));
    auto at = [&](double dist) {
        const double a = (a0 + (radius > 0 ? dist / radius * 180.0 / M_PI : 0)) * M_PI / 180.0;
        return DxfPoint{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    };
    double piece = 0;  // where the open piece began
    dxf_dash_walk(lt, radius * sweep * M_PI / 180.0, [&](double dist, double element) {
        if (element > 0) {
            dxfs_arc_emit(c, centre, radius, at(piece), at(dist), width, kDxfsSquareEnd);
        } else if (element == 0) {
            std::int32_t x, y;
            const DxfPoint p = at(dist);
            dxf_point_to_db(c.model, c.matrix, p.x, p.y, &x, &y);
            dxfs_dot(c, x, y, width, kDxfsSquareEnd);
        }
        piece = dist;
    });
    if (dxf_dash_element(lt) > 0)
        dxfs_arc_emit(c, centre, radius, at(piece), e, width, kDxfsSquareEnd);
}

}  // namespace

// ---- point lists ----

void dxf_convert_points(const DxfContext& c)
{
    const DxfEntity* e = c.entity;
    const int n = e->u.pts.count;
    if (n < 1 || !e->u.pts.points)
        return;
    const std::int32_t width = dxf_entity_width(c);
    DxfLineType* lt = (e->u.pts.flags & 2) ? nullptr : dxf_entity_line_type(c);
    dxf_dash_start(lt);
    DxfPointList points;
    bool broken = false;
    std::int32_t x, y;
    const DxfPoint* p = e->u.pts.points;
    dxf_point_to_db(c.model, c.matrix, p[0].x, p[0].y, &x, &y);
    dxf_points_add(&points, x, y);
    for (int k = 1; k < n; ++k) {
        const DxfPoint a = p[k - 1], b = p[k];
        if (lt) {
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            dxf_dash_walk(lt, len, [&](double dist, double element) {
                const double f = len > kDxfEps ? dist / len : 0;
                std::int32_t px, py;
                dxf_point_to_db(c.model, c.matrix, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, &px, &py);
                if (element > 0) {
                    dxf_points_add(&points, px, py);
                    dxf_points_emit(c, points, 0, width, 0);
                } else if (element == 0) {
                    dxfs_dot(c, px, py, width, 0);
                }
                points.clear();
                points.push_back(DxfDbPoint{px, py});
                broken = true;
            });
        }
        dxf_point_to_db(c.model, c.matrix, b.x, b.y, &x, &y);
        dxf_points_add(&points, x, y);
    }
    if (lt && dxf_dash_element(lt) <= 0)
        return;
    dxf_points_emit(c, points, e->u.pts.flags != 0 && !broken, width, 0);
}

void dxf_convert_arc(const DxfContext& c)
{
    const auto& a = c.entity->u.arc;
    dxfs_arc(c, a.centre, a.radius, a.start, a.end);
}

void dxf_convert_circle(const DxfContext& c)
{
    const DxfModel* m = c.model;
    const DxfPoint centre = c.entity->u.circle.centre;
    const double r = c.entity->u.circle.radius;
    std::int32_t cx, cy, rx, ry;
    dxf_point_to_db(m, c.matrix, centre.x, centre.y, &cx, &cy);
    dxf_point_to_db(m, c.matrix, centre.x + r, centre.y, &rx, &ry);
    const double rdb = std::hypot(double(rx) - cx, double(ry) - cy);
    const bool flash_block = m->context_mode == kDxfModeFlash;
    const std::int32_t diameter = static_cast<std::int32_t>(std::lround(2 * rdb));
    if (!flash_block && diameter <= m->circle_threshold && dxfs_equal_scales(c.transform)) {
        dxf_flash(c, 1, diameter, diameter, 0.0, nullptr, cx, cy);
        return;
    }
    DxfLineType* lt = dxf_entity_line_type(c);
    if (!lt && !flash_block && dxfs_equal_scales(c.transform)) {
        if (rdb < 1)
            return;
        LayerRec* layers[64];
        const int n = dxf_design_layers(c, layers, 64);
        for (int k = 0; k < n; ++k) {
            DrawAttr attr = dxf_attr(c, dxf_entity_width(c), kDxfsSquareEnd);
            attr.layer = layers[k];
            itm_add_circle(m->app, c.target, cx, cy, static_cast<std::int32_t>(std::lround(rdb)), &attr, nullptr, 0);
        }
        return;
    }
    const DxfPoint right{centre.x + r, centre.y}, left{centre.x - r, centre.y};
    if (lt) {
        dxf_dash_start(lt);
        lt->carry_on = 1;  // the pattern runs on across the two halves
    }
    dxfs_arc(c, centre, r, right, left);
    dxfs_arc(c, centre, r, left, right);
    if (lt)
        lt->carry_on = 0;
}

void dxf_convert_ellipse(const DxfContext& c)
{
    const auto& el = c.entity->u.ellipse;
    const double major = std::hypot(el.major.x, el.major.y);
    if (!(major > kDxfEps) || !(el.minor > kDxfEps))
        return;  // a degenerate ellipse makes no item
    DxfMatrix local = dxf_identity();
    dxf_mat_translate(&local, el.centre.x, el.centre.y);
    dxf_mat_rotate(&local, std::atan2(el.major.y, el.major.x));
    dxf_mat_scale(&local, major / el.minor, 1.0);
    DxfContext e = c;
    e.matrix = dxf_mat_multiply(local, c.matrix);
    e.transform = dxf_mat_decompose(e.matrix);
    const double r = el.minor;
    if (std::trunc(std::fabs(el.end - el.start) * 10000.0 + 0.5) == 62832.0) {
        DxfEntity circle = *c.entity;
        circle.type = kDxfCircle;
        circle.u.circle.centre = DxfPoint{0, 0};
        circle.u.circle.radius = r;
        e.entity = &circle;
        dxf_convert_circle(e);
        return;
    }
    dxfs_arc(e, DxfPoint{0, 0}, r, DxfPoint{r * std::cos(el.start), r * std::sin(el.start)},
             DxfPoint{r * std::cos(el.end), r * std::sin(el.end)});
}

void dxf_convert_leader(const DxfContext& c)
{
    const DxfEntity* e = c.entity;
    const int n = e->u.leader.count;
    if (n < 1 || !e->u.leader.vertices)
        return;
    DxfEntity line = *e;
    line.type = kDxfPoints;
    line.u.pts.points = e->u.leader.vertices;
    line.u.pts.count = n;
    line.u.pts.flags = 0;
    DxfContext lc = c;
    lc.entity = &line;
    dxf_convert_points(lc);
    if (!e->u.leader.arrow || n < 2)
        return;
    DxfModel* m = c.model;
    AppState* app = m->app;
    std::int32_t x0, y0, x1, y1;
    dxf_point_to_db(m, c.matrix, e->u.leader.vertices[0].x, e->u.leader.vertices[0].y, &x0, &y0);
    dxf_point_to_db(m, c.matrix, e->u.leader.vertices[1].x, e->u.leader.vertices[1].y, &x1, &y1);
    const double angle = std::atan2(double(y1) - y0, double(x1) - x0) * 180.0 / M_PI;
    LibList* caps = cap_library(app, 0);
    if (!cap_find(caps, kDxfsArrowName)) {
        CapRec* arrow = cap_add(caps, kDxfsArrowName);
        ListHead* outline = arrow ? vtx_list_new() : nullptr;
        if (!outline)
            return;
        // a triangle pointing at the origin, 30 mils long
        const std::int32_t tip[4][2] = {{0, 0}, {762000, 190500}, {762000, -190500}, {0, 0}};
        for (const auto& p : tip)
            vtx_append(outline, p[0], p[1], 0);
        DrawAttr attr{};
        attr.layer = lyr_first(app->current_list);
        attr.dcode = -1;
        if (!itm_poly_append(arrow->geometry, outline, &attr, 1, 0))
            vtx_list_free(outline, 1);
    }
    // on the layers of the leader's own DXF layer
    DxfContext own = c;
    own.insert = nullptr;
    dxf_flash(own, 6, 0, 0, angle, kDxfsArrowName, x0, y0);
}

void dxf_convert_mline(const DxfContext& c)
{
    const auto& ml = c.entity->u.mline;
    const DxfMlineStyle* style = dxf_mline_style_find(c.model, ml.style);
    const int n = ml.count;
    if (!style || !style->elements || n < 1 || !ml.vertices)
        return;
    // the axis: top puts the first element on the vertices, bottom the last
    double shift = 0;
    if (ml.justification == 0)
        shift = style->elements->offset;
    else if (ml.justification == 2)
        for (const DxfMlineElement* el = style->elements; el; el = el->next)
            shift = el->offset;
    const bool closed = ml.flags == 3;
    const DxfPoint* v = ml.vertices;
    const int segments = closed ? n : n - 1;
    auto seg_dir = [&](int i) {
        const DxfPoint a = v[(i + n) % n], b = v[(i + 1) % n];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return len < kDxfEps ? DxfPoint{1, 0} : DxfPoint{(b.x - a.x) / len, (b.y - a.y) / len};
    };
    std::vector<DxfPoint> points(static_cast<std::size_t>(n));
    for (const DxfMlineElement* el = style->elements; el; el = el->next) {
        const double d = (el->offset - shift) * ml.scale;
        for (int k = 0; k < n; ++k) {
            const bool has_prev = k > 0 || closed;
            const bool has_next = k < segments;
            const DxfPoint din = seg_dir(k - 1), dout = seg_dir(k);
            if (k == 0 && !closed) {
                // along the mitre so that the distance from the first segment is d
                DxfPoint m = ml.mitres[0];
                double cross = dout.x * m.y - dout.y * m.x;
                if (std::fabs(cross) < kDxfEps)
                    m = DxfPoint{-dout.y, dout.x}, cross = 1;
                points[0] = DxfPoint{v[0].x + m.x * d / cross, v[0].y + m.y * d / cross};
                continue;
            }
            const DxfPoint nin{-din.y, din.x}, nout{-dout.y, dout.x};
            if (has_prev && has_next) {
                // the offset lines of the two segments meet here
                const DxfPoint p1{v[k].x + nin.x * d, v[k].y + nin.y * d};
                const DxfPoint p2{v[k].x + nout.x * d, v[k].y + nout.y * d};
                const double det = din.x * dout.y - din.y * dout.x;
                if (std::fabs(det) < 1e-12) {
                    points[k] = p2;
                } else {
                    const double t = ((p2.x - p1.x) * dout.y - (p2.y - p1.y) * dout.x) / det;
                    points[k] = DxfPoint{p1.x + t * din.x, p1.y + t * din.y};
                }
            } else {
                const DxfPoint nn = has_prev ? nin : nout;
                points[k] = DxfPoint{v[k].x + nn.x * d, v[k].y + nn.y * d};
            }
        }
        DxfEntity line = *c.entity;
        line.type = kDxfPoints;
        std::vector<DxfPoint> ring = points;
        if (closed)
            ring.push_back(points[0]);
        line.u.pts.points = ring.data();
        line.u.pts.count = static_cast<int>(ring.size());
        line.u.pts.flags = closed ? 1 : 0;
        DxfContext lc = c;
        lc.entity = &line;
        dxf_convert_points(lc);
    }
}

// DXF import: POLYLINE (and LWPOLYLINE) conversion. Closed two-vertex
// round and donut polylines become flashes; thin segments become lines;
// wide segments become outlines (mitred, split at sharp turns, closed
// square); closed outlines are filled, split where they cross themselves.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cadx/dxf_internal.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "model/angle_norm.h"

namespace {

constexpr int kDxfpSquareEnd = 0x80;
// A wide outline turning back more sharply than this (degrees) is split at
// the vertex instead of mitred: the mitre would reach far out.
constexpr double kDxfpSplitAngle = 28.955;
// Offset lines closer to parallel than this are not intersected.
constexpr double kDxfpParallel = 1e-8;

struct DxfpVertex {
    double x, y, sw, ew, bulge;
};

// What a polyline makes, in database units, before it goes to its layers.
struct DxfpPiece {
    DxfPointList outer;
    DxfPointList inner;
    int filled;  // a polygon (with the inner side as a void when there is one)
    std::int32_t width = -1;  // a line's own width (a dot on a wide segment); -1: the entity's
};

struct DxfpBuild {
    const DxfContext* c;
    std::vector<DxfpPiece> pieces;
    DxfPointList thin;          // the open thin outline
    DxfPointList left, right;   // the open wide outline's sides
    bool wide_open = false;
    std::int32_t width;
};

DxfDbPoint dxfp_map(const DxfContext& c, double x, double y)
{
    DxfDbPoint p;
    dxf_point_to_db(c.model, c.matrix, x, y, &p.x, &p.y);
    return p;
}

void dxfp_finish_thin(DxfpBuild& b)
{
    if (b.thin.size() >= 2)
        b.pieces.push_back(DxfpPiece{b.thin, {}, 0});
    b.thin.clear();
}

// The wide outline so far: its sides joined into one closed polygon.
void dxfp_finish_wide(DxfpBuild& b)
{
    if (b.wide_open && b.left.size() >= 2) {
        DxfpPiece p{b.left, {}, 0};
        for (auto it = b.right.rbegin(); it != b.right.rend(); ++it)
            dxf_points_add(&p.outer, it->x, it->y);
        if (!p.outer.empty())
            p.outer.push_back(p.outer.front());
        p.filled = 2;  // joined: a polygon without a void
        b.pieces.push_back(p);
    }
    b.left.clear();
    b.right.clear();
    b.wide_open = false;
}

void dxfp_add_pair(DxfpBuild& b, double lx, double ly, double rx, double ry)
{
    const DxfDbPoint l = dxfp_map(*b.c, lx, ly), r = dxfp_map(*b.c, rx, ry);
    dxf_points_add(&b.left, l.x, l.y);
    dxf_points_add(&b.right, r.x, r.y);
    b.wide_open = true;
}

// The unit normal (to the left) of a -> b; 0 for a degenerate segment.
DxfPoint dxfp_normal(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    return len < kDxfEps ? DxfPoint{0, 0} : DxfPoint{-dy / len, dx / len};
}

// The meeting point of two offset lines (point p + t*d each); false when
// they run parallel.
bool dxfp_meet(DxfPoint p1, DxfPoint d1, DxfPoint p2, DxfPoint d2, DxfPoint* out)
{
    const double det = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(det) < kDxfpParallel)
        return false;
    const double t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / det;
    *out = DxfPoint{p1.x + t * d1.x, p1.y + t * d1.y};
    return true;
}

// Interior angle at b between a and c (degrees, absolute, -180..180 first).
double dxfp_turn(const DxfpVertex& a, const DxfpVertex& b, const DxfpVertex& c)
{
    double ang = (std::atan2(a.y - b.y, a.x - b.x) - std::atan2(c.y - b.y, c.x - b.x)) * 180.0 / M_PI;
    ang = angle_lower_to(ang, 360.0, 180);
    ang = angle_raise(ang, 360.0, -180);
    return std::fabs(ang);
}

// Centre, radius and the start angle and signed sweep (radians) of a bulged
// segment a -> b.
void dxfp_bulge_arc(const DxfpVertex& a, const DxfpVertex& b, DxfPoint* centre, double* radius, double* a0,
                    double* sweep)
{
    const double included = 4.0 * std::atan(std::fabs(a.bulge));
    const double ccw = a.bulge >= -kDxfEps ? 1.0 : -1.0;
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double half = std::hypot(b.x - a.x, b.y - a.y) / 2;
    const double dist = half / std::tan(included / 2);  // signed: negative beyond a half circle
    const DxfPoint n = dxfp_normal(a.x, a.y, b.x, b.y);
    *centre = DxfPoint{mx + ccw * n.x * dist, my + ccw * n.y * dist};
    *radius = std::hypot(a.x - centre->x, a.y - centre->y);
    *a0 = std::atan2(a.y - centre->y, a.x - centre->x);
    *sweep = ccw * included;
}

// The steps of an arc of the radius and sweep (the last exactly at the end).
long dxfp_steps(const DxfModel* m, double radius, double sweep)
{
    const long t = static_cast<long>(std::trunc(dxf_step_angle(m, radius) * 100.0));
    const long s = static_cast<long>(std::fabs(sweep) * 180.0 / M_PI * 100.0);
    return t > 0 && s > 0 ? (s + t - 1) / t : 1;
}

void dxfp_thin_arc(DxfpBuild& b, const DxfpVertex& a, const DxfpVertex& v, DxfLineType* lt, bool* broken)
{
    DxfPoint c;
    double r, a0, sweep;
    dxfp_bulge_arc(a, v, &c, &r, &a0, &sweep);
    const long n = dxfp_steps(b.c->model, r, sweep);
    auto at = [&](double f) {
        const double t = a0 + sweep * f;
        return dxfp_map(*b.c, c.x + r * std::cos(t), c.y + r * std::sin(t));
    };
    const DxfDbPoint first = dxfp_map(*b.c, a.x, a.y);
    const DxfDbPoint last = dxfp_map(*b.c, v.x, v.y);
    if (b.thin.empty())
        b.thin.push_back(first);
    else
        dxf_points_add(&b.thin, first.x, first.y);
    long k = 1;  // the next step point
    auto steps_before = [&](double f) {
        for (; k < n && static_cast<double>(k) / n < f; ++k) {
            const DxfDbPoint p = at(static_cast<double>(k) / n);
            dxf_points_add(&b.thin, p.x, p.y);
        }
    };
    if (lt) {
        // the pattern runs along the arc by arc length
        const double len = r * std::fabs(sweep);
        dxf_dash_walk(lt, len, [&](double dist, double element) {
            const double f = len > kDxfEps ? dist / len : 0;
            steps_before(f);
            const DxfDbPoint p = f >= 1 ? last : at(f);
            if (element > 0) {
                dxf_points_add(&b.thin, p.x, p.y);
                dxfp_finish_thin(b);
            } else if (element == 0) {
                b.pieces.push_back(DxfpPiece{{p, DxfDbPoint{p.x + 1, p.y}}, {}, 0});
            }
            b.thin.clear();
            b.thin.push_back(p);
            *broken = true;
        });
    }
    steps_before(1.0);
    if (!b.thin.empty() && b.thin.back().x == last.x && b.thin.back().y == last.y)
        return;
    if (b.thin.size() >= 2 && std::llabs(std::int64_t(b.thin.back().x) - last.x) <= 10 &&
        std::llabs(std::int64_t(b.thin.back().y) - last.y) <= 10)
        b.thin.back() = last;  // the last point is the vertex itself
    else
        b.thin.push_back(last);
}

// A dot of the pattern on a wide segment: a spot as wide as the segment
// there (a line of one unit that the finishing turns into a round aperture).
void dxfp_wide_dot(DxfpBuild& b, double x, double y, double w)
{
    const DxfDbPoint p = dxfp_map(*b.c, x, y);
    const DxfModel* m = b.c->model;
    DxfpPiece dot{{p, DxfDbPoint{p.x + 1, p.y}}, {}, 0};
    dot.width = unit_to_db(std::fabs(b.c->matrix.m[0][0]) * w * m->scale, m->unit);
    b.pieces.push_back(dot);
}

void dxfp_wide_arc(DxfpBuild& b, const DxfpVertex& a, const DxfpVertex& v, DxfLineType* lt, bool* broken)
{
    DxfPoint c;
    double r, a0, sweep;
    dxfp_bulge_arc(a, v, &c, &r, &a0, &sweep);
    const long n = dxfp_steps(b.c->model, r, sweep);
    const double dir = sweep >= 0 ? 1.0 : -1.0;  // the left side lies inward on a left turn
    auto pair_at = [&](double f) {
        const double t = a0 + sweep * f;
        const double half = (a.sw + (a.ew - a.sw) * f) / 2;
        const double ct = std::cos(t), st = std::sin(t);
        const double rl = r - dir * half, rr = r + dir * half;
        dxfp_add_pair(b, c.x + rl * ct, c.y + rl * st, c.x + rr * ct, c.y + rr * st);
    };
    if (!lt) {
        for (long k = 0; k <= n; ++k)
            pair_at(static_cast<double>(k) / n);
        return;
    }
    // every dash of a wide arc is an outline of its own
    dxfp_finish_wide(b);
    auto dash = [&](double f0, double f1) {
        pair_at(f0);
        for (long k = 1; k < n; ++k) {
            const double f = static_cast<double>(k) / n;
            if (f > f0 && f < f1)
                pair_at(f);
        }
        pair_at(f1);
        dxfp_finish_wide(b);
    };
    const double len = r * std::fabs(sweep);
    double piece = 0;
    dxf_dash_walk(lt, len, [&](double dist, double element) {
        const double f = len > kDxfEps ? dist / len : 0;
        if (element > 0) {
            dash(piece, f);
        } else if (element == 0) {
            const double t = a0 + sweep * f;
            dxfp_wide_dot(b, c.x + r * std::cos(t), c.y + r * std::sin(t), a.sw + (a.ew - a.sw) * f);
        }
        piece = f;
        *broken = true;
    });
    if (dxf_dash_element(lt) > 0)
        dash(piece, 1.0);
}

bool dxfp_is_thin(const DxfpVertex& v, bool thin_all)
{
    return thin_all || (std::fabs(v.sw) < kDxfEps && std::fabs(v.ew) < kDxfEps);
}

// Closed two-vertex round and donut polylines under the circle threshold:
// true when flashed.
bool dxfp_flash(const DxfContext& c, const std::vector<DxfpVertex>& v, bool closed)
{
    if (!closed || v.size() != 2)
        return false;
    const double w = v[0].sw;
    for (const DxfpVertex& p : v)
        if (std::fabs(p.sw - w) > kDxfEps || std::fabs(p.ew - w) > kDxfEps)
            return false;
    const bool halves = (v[0].bulge == 1.0 && v[1].bulge == 1.0) || (v[0].bulge == -1.0 && v[1].bulge == -1.0);
    if (!halves || std::fabs(c.transform.sx - c.transform.sy) > kDxfEps)
        return false;
    const DxfModel* m = c.model;
    const DxfDbPoint a = dxfp_map(c, v[0].x, v[0].y), b = dxfp_map(c, v[1].x, v[1].y);
    const std::int32_t d = static_cast<std::int32_t>(std::lround(std::hypot(double(a.x) - b.x, double(a.y) - b.y)));
    const std::int32_t wdb = dxf_len_to_db(m, w);
    const double dxf_d = std::hypot(v[0].x - v[1].x, v[0].y - v[1].y);
    if (std::int64_t(wdb) + d > m->circle_threshold)
        return false;
    const std::int32_t x = static_cast<std::int32_t>((std::int64_t(a.x) + b.x) / 2);
    const std::int32_t y = static_cast<std::int32_t>((std::int64_t(a.y) + b.y) / 2);
    if (w >= dxf_d - kDxfEps)
        dxf_flash(c, 1, wdb + d, wdb + d, 0.0, nullptr, x, y);
    else
        dxf_flash(c, 7, wdb + d, d - wdb, 0.0, nullptr, x, y);
    return true;
}

ListHead* dxfp_vertices(const DxfPointList& points, bool reverse)
{
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const DxfDbPoint& p = points[reverse ? n - 1 - i : i];
        vtx_append(list, p.x, p.y, 0);
    }
    return list;
}

// A closed ring made counter-clockwise (sense 1) or clockwise (-1).
void dxfp_orient(ListHead* ring, int ccw)
{
    const double area = poly_signed_area(ring);
    if ((ccw > 0 && area < 0) || (ccw < 0 && area > 0))
        vtx_list_reverse(ring);
}

// A closed outline as polygons of the layer: simple, or split by the
// polygon engine where it crosses itself (the pieces that stay crossing are
// dropped with the message).
void dxfp_not_converted(AppState* app, std::int32_t x, std::int32_t y)
{
    if (app->command && app->command->macro_running)
        return;
    char where[96];
    str_format(where, sizeof where, "%s:%s", unit_format_db_cur(app, x), unit_format_db_cur(app, y));
    char text[256];
    str_format(text, sizeof text, "Polyline at %s(%s) not converted to polygon; input may be self-intersecting",
               where, unit_name_cur(app));
    ui_message_box(app, text, "DXF Import Error");
}

void dxfp_fill(const DxfContext& c, const DxfpPiece& piece, const DrawAttr& attr)
{
    AppState* app = c.model->app;
    ListHead* ring = dxfp_vertices(piece.outer, false);
    if (!ring)
        return;
    if (piece.outer.front().x != piece.outer.back().x || piece.outer.front().y != piece.outer.back().y)
        vtx_append(ring, piece.outer.front().x, piece.outer.front().y, 0);
    // a crossing outline is first cleaned of spikes and collinear points
    if (!poly_is_simple(ring))
        poly_cleanup(ring);
    if (poly_is_simple(ring)) {
        if (std::fabs(poly_signed_area(ring)) < 1.0) {
            vtx_list_free(ring, 1);
            return;
        }
        dxfp_orient(ring, 1);
        Item* item = itm_add_poly(app, c.target, ring, &attr, 1, 0, nullptr, 0);
        if (!item) {
            vtx_list_free(ring, 1);
            return;
        }
        if (piece.inner.size() >= 3) {
            ListHead* hole = dxfp_vertices(piece.inner, false);
            if (hole) {
                vtx_append(hole, piece.inner.front().x, piece.inner.front().y, 0);
                dxfp_orient(hole, -1);
                if (!itm_add_poly(app, itm_poly_void_list(item), hole, &attr, -1, 0, nullptr, 0))
                    vtx_list_free(hole, 1);
            }
        }
        return;
    }
    // split by the polygon engine: the regions of either sense of winding
    ListHead made{};
    for (int pass = 0; pass < 2; ++pass) {
        PEGeom* geom = pe_from_vertices(ring, 1);
        PEGeom* group = geom ? pe_new_list() : nullptr;
        if (!group) {
            pe_delete_geom(geom);
            break;
        }
        if (pass == 1)
            pe_reverse(geom);
        pe_add_geom(group, geom);
        if (PEGeom* merged = pe_merge(group, 1)) {
            pe_geom_to_items(merged, &attr, 0, &made);
            pe_delete_geom(merged);
        }
    }
    const DxfDbPoint at = piece.outer.front();
    vtx_list_free(ring, 1);
    int kept = 0;
    while (Item* item = itm_first(&made)) {
        if (!poly_is_simple(item->u.poly.vertices)) {
            // a piece the engine could not make simple is dropped
            itm_unlink_free(&made, item);
            dxfp_not_converted(app, at.x, at.y);
            continue;
        }
        dxfp_orient(item->u.poly.vertices, 1);
        itm_move_to_list(item, &made, c.target);
        itm_set_attr(&attr, item);
        ++kept;
    }
    if (!kept)
        dxfp_not_converted(app, at.x, at.y);
}

void dxfp_emit_piece(const DxfContext& c, const DxfpPiece& piece, bool closed, bool fill, LayerRec* layer,
                     std::int32_t width)
{
    AppState* app = c.model->app;
    const bool flash_block = c.model->context_mode == kDxfModeFlash;
    DrawAttr attr = dxf_attr(c, piece.width >= 0 ? piece.width : width, kDxfpSquareEnd);
    attr.layer = layer;
    if (piece.outer.size() < 2)
        return;
    if (piece.filled == 2) {  // a joined wide outline
        attr.dcode = -1, attr.width = 0;
        ListHead* ring = dxfp_vertices(piece.outer, false);
        if (!ring)
            return;
        if (std::fabs(poly_signed_area(ring)) < 1.0) {
            vtx_list_free(ring, 1);
            return;
        }
        dxfp_orient(ring, 1);
        if (!itm_add_poly(app, c.target, ring, &attr, 1, 0, nullptr, 0))
            vtx_list_free(ring, 1);
        return;
    }
    if (piece.inner.empty() && !(closed && fill && !flash_block) && !(closed && piece.filled)) {
        DxfPointList line = piece.outer;
        if (closed && (line.front().x != line.back().x || line.front().y != line.back().y))
            line.push_back(line.front());
        ListHead* vertices = dxfp_vertices(line, false);
        if (vertices && !itm_add_line(app, c.target, vertices, &attr, nullptr, 0))
            vtx_list_free(vertices, 1);
        return;
    }
    attr.dcode = -1, attr.width = 0;
    if (closed && !flash_block) {
        dxfp_fill(c, piece, attr);
        return;
    }
    DxfPointList joined = piece.outer;
    for (auto it = piece.inner.rbegin(); it != piece.inner.rend(); ++it)
        joined.push_back(*it);
    DxfpPiece one{joined, {}, 2};
    dxfp_emit_piece(c, one, true, false, layer, width);
}

}  // namespace

void dxf_convert_polyline(const DxfContext& c)
{
    const DxfEntity* e = c.entity;
    DxfModel* m = c.model;
    std::vector<DxfpVertex> v;
    for (const DxfVertex* p = e->u.poly.vertices; p; p = p->next)
        v.push_back(DxfpVertex{p->x, p->y, p->start_width, p->end_width, p->has_bulge ? p->bulge : 0.0});
    bool closed = (e->u.poly.flags & 1) != 0;
    if (v.empty())
        return;
    if (m->context_mode != kDxfModeFlash && dxfp_flash(c, v, closed))
        return;
    if (closed && v.size() > 1 && std::fabs(v.back().x - v.front().x) <= kDxfEps &&
        std::fabs(v.back().y - v.front().y) <= kDxfEps)
        v.pop_back();
    const bool fill = m->fill_closed && e->u.poly.constant_width && std::fabs(v[0].sw) < kDxfEps;
    const bool outline_mode = m->square_to_poly || (fill && closed);
    const bool thin_all = e->u.poly.constant_width && !outline_mode;
    const std::int32_t width = dxf_entity_width(c);
    DxfpBuild b;
    b.c = &c;
    b.width = width;
    DxfLineType* lt = dxf_entity_line_type(c);
    dxf_dash_start(lt);
    bool broken = false;  // a dash broke the outline: its pieces are open lines
    const std::size_t n = v.size();
    const std::size_t segments = closed ? n : n - 1;
    const bool all_wide_closed = [&] {
        if (!closed || n < 2)
            return false;
        for (const DxfpVertex& p : v)
            if (dxfp_is_thin(p, thin_all))
                return false;
        return true;
    }();
    if (n == 1) {
        const DxfDbPoint p = dxfp_map(c, v[0].x, v[0].y);
        b.thin.push_back(p);
    }
    for (std::size_t i = 0; i < segments; ++i) {
        const DxfpVertex& a = v[i];
        const DxfpVertex& z = v[(i + 1) % n];
        const bool thin = dxfp_is_thin(a, thin_all);
        const bool arc = std::fabs(a.bulge) > kDxfEps;
        if (thin) {
            dxfp_finish_wide(b);
            if (arc) {
                dxfp_thin_arc(b, a, z, lt, &broken);
            } else {
                const DxfDbPoint p = dxfp_map(c, a.x, a.y), q = dxfp_map(c, z.x, z.y);
                if (b.thin.empty())
                    b.thin.push_back(p);
                if (lt) {
                    const double len = std::hypot(z.x - a.x, z.y - a.y);
                    dxf_dash_walk(lt, len, [&](double dist, double element) {
                        const double f = len > kDxfEps ? dist / len : 0;
                        const DxfDbPoint at = dxfp_map(c, a.x + (z.x - a.x) * f, a.y + (z.y - a.y) * f);
                        if (element > 0) {
                            dxf_points_add(&b.thin, at.x, at.y);
                            dxfp_finish_thin(b);
                        } else if (element == 0) {
                            b.pieces.push_back(DxfpPiece{{at, DxfDbPoint{at.x + 1, at.y}}, {}, 0});
                        }
                        b.thin.clear();
                        b.thin.push_back(at);
                        broken = true;
                    });
                }
                dxf_points_add(&b.thin, q.x, q.y);
            }
            continue;
        }
        dxfp_finish_thin(b);
        if (arc) {
            if (b.wide_open && std::fabs(v[(i + n - 1) % n].ew - a.sw) > kDxfEps)
                dxfp_finish_wide(b);
            dxfp_wide_arc(b, a, z, lt, &broken);
            continue;
        }
        const DxfPoint nrm = dxfp_normal(a.x, a.y, z.x, z.y);
        const DxfPoint dir{nrm.y, -nrm.x};
        if (lt) {
            // every dash of a wide segment is an outline of its own
            dxfp_finish_wide(b);
            const double len = std::hypot(z.x - a.x, z.y - a.y);
            auto dash = [&](double s0, double s1) {
                for (double s : {s0, s1}) {
                    const double f = len > kDxfEps ? s / len : 0;
                    const double h = (a.sw + (a.ew - a.sw) * f) / 2;
                    const double x = a.x + (z.x - a.x) * f, y = a.y + (z.y - a.y) * f;
                    dxfp_add_pair(b, x + nrm.x * h, y + nrm.y * h, x - nrm.x * h, y - nrm.y * h);
                }
                dxfp_finish_wide(b);
            };
            double piece = 0;
            dxf_dash_walk(lt, len, [&](double dist, double element) {
                if (element > 0) {
                    dash(piece, dist);
                } else if (element == 0) {
                    const double f = len > kDxfEps ? dist / len : 0;
                    dxfp_wide_dot(b, a.x + (z.x - a.x) * f, a.y + (z.y - a.y) * f, a.sw + (a.ew - a.sw) * f);
                }
                piece = dist;
                broken = true;
            });
            if (dxf_dash_element(lt) > 0)
                dash(piece, len);
            continue;
        }
        // the start of the segment: a mitre with the previous wide straight
        // segment, else a square start
        const bool has_prev = i > 0 || all_wide_closed;
        const DxfpVertex& prev = v[(i + n - 1) % n];
        const bool prev_wide_straight =
            has_prev && !dxfp_is_thin(prev, thin_all) && std::fabs(prev.bulge) <= kDxfEps && (b.wide_open || i == 0);
        bool square = !prev_wide_straight;
        if (!square) {
            const double turn = dxfp_turn(prev, a, z);
            const DxfPoint pn = dxfp_normal(prev.x, prev.y, a.x, a.y);
            const bool collinear = std::fabs(pn.x * nrm.y - pn.y * nrm.x) < kDxfpParallel;
            if ((b.wide_open && turn < kDxfpSplitAngle) || (collinear && std::fabs(prev.ew - a.sw) > kDxfEps))
                square = true;
            else {
                const DxfPoint pd{pn.y, -pn.x};
                const double h0 = prev.ew / 2, h1 = a.sw / 2;
                DxfPoint l, r;
                if (!dxfp_meet(DxfPoint{a.x + pn.x * h0, a.y + pn.y * h0}, pd,
                               DxfPoint{a.x + nrm.x * h1, a.y + nrm.y * h1}, dir, &l))
                    l = DxfPoint{a.x + nrm.x * h1, a.y + nrm.y * h1};
                if (!dxfp_meet(DxfPoint{a.x - pn.x * h0, a.y - pn.y * h0}, pd,
                               DxfPoint{a.x - nrm.x * h1, a.y - nrm.y * h1}, dir, &r))
                    r = DxfPoint{a.x - nrm.x * h1, a.y - nrm.y * h1};
                dxfp_add_pair(b, l.x, l.y, r.x, r.y);
            }
        }
        if (square) {
            if (b.wide_open) {
                // the previous outline ends square at this vertex
                const DxfPoint pn = dxfp_normal(prev.x, prev.y, a.x, a.y);
                const double h = prev.ew / 2;
                dxfp_add_pair(b, a.x + pn.x * h, a.y + pn.y * h, a.x - pn.x * h, a.y - pn.y * h);
                dxfp_finish_wide(b);
            }
            const double h = a.sw / 2;
            dxfp_add_pair(b, a.x + nrm.x * h, a.y + nrm.y * h, a.x - nrm.x * h, a.y - nrm.y * h);
        }
        // the end of the segment, unless the next one mitres it
        const bool last = i + 1 == segments;
        if (last && !all_wide_closed) {
            const double h = a.ew / 2;
            dxfp_add_pair(b, z.x + nrm.x * h, z.y + nrm.y * h, z.x - nrm.x * h, z.y - nrm.y * h);
        }
    }
    DxfpPiece ring;
    bool ring_made = false;
    const bool left_ring = b.left.size() >= 3, right_ring = b.right.size() >= 3;
    if (all_wide_closed && b.pieces.empty() && (left_ring || right_ring)) {
        // a closed wide ring: the side lying inside the other is the void
        for (DxfPointList* side : {&b.left, &b.right})
            if (side->size() > 1 && side->back().x == side->front().x && side->back().y == side->front().y)
                side->pop_back();
        ListHead* l = left_ring && right_ring ? dxfp_vertices(b.left, false) : nullptr;
        if (!left_ring || !right_ring) {
            // one side closed up on the centre (a ring as wide as its
            // diameter, a filled disc): the other side is the outline
            ring.outer = left_ring ? b.left : b.right;
            ring.filled = 1;
            ring_made = true;
        } else if (l) {
            vtx_append(l, b.left.front().x, b.left.front().y, 0);
            const bool left_inner = poly_point_inside(b.right.front().x, b.right.front().y, l) == 0;
            vtx_list_free(l, 1);
            ring.outer = left_inner ? b.right : b.left;
            ring.inner = left_inner ? b.left : b.right;
            ring.filled = 1;
            ring_made = true;
        }
        b.left.clear(), b.right.clear(), b.wide_open = false;
    }
    dxfp_finish_wide(b);
    if (lt && dxf_dash_element(lt) <= 0)
        b.thin.clear();  // the polyline ends in a gap
    dxfp_finish_thin(b);
    LayerRec* layers[64];
    const int count = dxf_design_layers(c, layers, 64);
    for (int k = 0; k < count; ++k) {
        if (ring_made)
            dxfp_emit_piece(c, ring, true, false, layers[k], width);
        for (const DxfpPiece& piece : b.pieces)
            dxfp_emit_piece(c, piece, closed && !broken && b.pieces.size() == 1 && piece.filled != 2, fill,
                            layers[k], width);
    }
}

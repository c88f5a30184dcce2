// Mill path compensation: the drawn contour offset through the polygon
// engine into the route of the tool's centre (the expanded list), cleaned of
// the small pieces an offset leaves about arcs and joined at its ends when the
// contour nearly closes; and the compensated list, the cut contour snapped to
// the mill output grid.
#include <cmath>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"
#include "nc/nc_writer.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "model/angle_norm.h"

namespace {

constexpr int kNcmPeLine = 6;              // the engine's type of an open line
constexpr std::int32_t kNcmFullCircle = 10; // an arc whose ends are this near is a full turn
constexpr double kNcmTangent = 0.01;       // radians between a connector and an arc's tangent

DbPoint ncm_pos(const NcLoc* l)
{
    DbPoint p{0, 0};
    nc_loc_pos(l, &p);
    return p;
}

bool ncm_straight(const NcLoc* l)
{
    return l && (l->kind == 0 || l->kind == 5);
}

// angle of a direction modulo 180 degrees, radians in [0, pi)
double ncm_axis(double dx, double dy)
{
    double a = std::atan2(dy, dx);
    a = angle_raise(a, M_PI, 0);
    a = angle_lower(a, M_PI, M_PI);
    return a;
}

// 1 when the line from p to q is tangent at q to the circle about c
bool ncm_tangent(DbPoint p, DbPoint q, DbPoint c)
{
    const double line = ncm_axis(double(q.x) - p.x, double(q.y) - p.y);
    const double tangent = ncm_axis(-(double(q.y) - c.y), double(q.x) - c.x);
    double diff = std::fabs(line - tangent);
    diff = std::min(diff, M_PI - diff);
    return diff <= kNcmTangent;
}

// the crossing of the segment a-b with the circle nearest to p
bool ncm_cross_circle(DbPoint a, DbPoint b, NcArcData* arc, DbPoint p, DbPoint* out)
{
    DbPoint x1{}, x2{};
    const int n = geo_segment_circle_intersect(a.x, a.y, b.x, b.y, arc->cx, arc->cy, arc->radius, &x1, &x2);
    if (n <= 0)
        return false;
    *out = n == 2 && geo_distance_sq(x2.x, x2.y, p.x, p.y) < geo_distance_sq(x1.x, x1.y, p.x, p.y) ? x2 : x1;
    return true;
}

void ncm_delete(AppState* app, ListHead* list, NcLoc* l)
{
    nc_loc_delete(app, nullptr, list, &l);
}

// A and the arc B after a few short straight pieces meet at the middle of
// the gap between them; the pieces go.
bool ncm_merge_arcs(AppState* app, ListHead* list, NcLoc* a, std::int32_t limit)
{
    NcLoc* q = nc_loc_next_real(a);
    std::int64_t total = 0;
    int pieces = 0;
    while (ncm_straight(q)) {
        const std::int64_t len = nc_element_length(q);
        if (len >= limit || total + len >= 2 * std::int64_t(limit))
            return false;
        total += len;
        ++pieces;
        q = nc_loc_next_real(q);
    }
    NcLoc* b = q;
    if (!pieces || !nc_loc_is_arc(b) || !nc_loc_next_real(b))
        return false;
    DbPoint mid_a{}, mid_b{};
    nc_arc_middle(a, &mid_a);
    nc_arc_middle(b, &mid_b);
    const DbPoint a_start{a->x, a->y}, a_end = ncm_pos(nc_loc_next_real(a));
    const DbPoint b_start{b->x, b->y}, b_end = ncm_pos(nc_loc_next_real(b));
    DbPoint m{};
    geo_midpoint(a_end.x, a_end.y, b_start.x, b_start.y, &m);
    while (a->next && a->next != b)
        ncm_delete(app, list, a->next);
    nc_loc_set_xy(b, m.x, m.y);
    nc_arc_refit(a, a_start, mid_a, m, a_start, a_end);
    nc_arc_refit(b, m, mid_b, b_end, b_start, b_end);
    return true;
}

// A short connector Q1-Q2 tangent to the arc at its end goes; the line from
// Q2 on meets the arc instead.
void ncm_drop_connector_after(AppState* app, ListHead* list, NcLoc* a, std::int32_t limit)
{
    NcArcData* arc = nc_arc_data(a);
    NcLoc* q1 = nc_loc_next_real(a);
    NcLoc* q2 = q1 ? nc_loc_next_real(q1) : nullptr;
    NcLoc* after = q2 ? nc_loc_next_real(q2) : nullptr;
    if (!arc || !ncm_straight(q1) || !ncm_straight(q2) || !after || nc_element_length(q1) > limit)
        return;
    const DbPoint p1 = ncm_pos(q1), p2 = ncm_pos(q2), pa = ncm_pos(after);
    if (!ncm_tangent(p2, p1, DbPoint{arc->cx, arc->cy}))
        return;
    DbPoint t{}, x{};
    geo_extend_segment(pa.x, pa.y, p2.x, p2.y, limit, &t);
    if (!ncm_cross_circle(t, pa, arc, p2, &x))
        return;
    nc_loc_set_xy(q2, x.x, x.y);
    ncm_delete(app, list, q1);
}

// The same before the arc: a short connector p2-p1 leading tangentially into
// the arc's start goes and the arc starts where the line meets it.
void ncm_drop_connector_before(AppState* app, ListHead* list, NcLoc* a, std::int32_t limit)
{
    NcArcData* arc = nc_arc_data(a);
    NcLoc* p1 = nc_loc_prev_real(a);
    NcLoc* p2 = p1 ? nc_loc_prev_real(p1) : nullptr;
    if (!arc || !ncm_straight(p1) || !ncm_straight(p2) || nc_element_length(p1) > limit)
        return;
    const DbPoint q1 = ncm_pos(p1), q2 = ncm_pos(p2), pa{a->x, a->y};
    if (!ncm_tangent(q1, pa, DbPoint{arc->cx, arc->cy}))
        return;
    DbPoint t{}, x{};
    geo_extend_segment(q2.x, q2.y, q1.x, q1.y, limit, &t);
    if (!ncm_cross_circle(q2, t, arc, q1, &x))
        return;
    nc_loc_set_xy(a, x.x, x.y);
    ncm_delete(app, list, p1);
}

// Elements shorter than m go: a short first element hands the start to the
// next location, a later one is dropped with the arc before it refitted.
void ncm_drop_tiny(AppState* app, ListHead* list, std::int32_t m)
{
    auto first = [&] { return static_cast<NcLoc*>(list->first); };
    while (first() && first()->next && first()->next != list->last && nc_element_length(first()) < m) {
        NcLoc* f = first();
        NcLoc* n = f->next;
        if (nc_loc_is_arc(n)) {
            DbPoint mid{};
            nc_arc_middle(n, &mid);
            const DbPoint old_start{n->x, n->y}, end = ncm_pos(nc_loc_next_real(n));
            nc_loc_set_xy(n, f->x, f->y);
            nc_arc_refit(n, DbPoint{f->x, f->y}, mid, end, old_start, end);
            n->kind = 6;
        } else {
            nc_loc_set_xy(n, f->x, f->y);
            n->kind = 5;
        }
        ncm_delete(app, list, f);
    }
    NcLoc* v = first() ? first()->next : nullptr;
    while (v) {
        NcLoc* next = v->next;
        NcLoc* end = nc_loc_next_real(v);
        if (v->kind != 4 && end && nc_element_length(v) < m && v->kind != 3 && v->kind != 8) {
            NcLoc* before = nc_loc_prev_real(v);
            if (nc_loc_is_arc(before)) {
                DbPoint mid{};
                nc_arc_middle(before, &mid);
                const DbPoint s{before->x, before->y}, e = ncm_pos(end), old_end{v->x, v->y};
                nc_arc_refit(before, s, mid, e, s, old_end);
            }
            ncm_delete(app, list, v);
        }
        v = next;
    }
}

// the route's end class joins: meet at the crossing, else extend by o
void ncm_join_ends(ListHead* list, int end_class, std::int32_t o)
{
    auto* f = static_cast<NcLoc*>(list->first);
    auto* l = static_cast<NcLoc*>(list->last);
    NcLoc* l2 = l ? nc_loc_prev_real(l) : nullptr;
    if (!end_class || !f || !l2 || l2 == f)
        return;
    DbPoint x{};
    const bool cross = nc_element_intersect(f, l2, &x) != 0;
    if (end_class == 1) {
        if (geo_points_near(f->x, f->y, l->x, l->y, 1))
            return;
        if (cross) {
            nc_loc_set_xy(f, x.x, x.y);
            nc_loc_set_xy(l, x.x, x.y);
        } else {
            nc_element_extend_start(f, o);
            nc_element_extend_end(l2, o);
        }
    } else if (end_class == 2) {
        if (cross)
            nc_loc_set_xy(f, x.x, x.y);
        else
            nc_element_extend_start(f, o);
    } else if (end_class == 3) {
        if (cross)
            nc_loc_set_xy(l, x.x, x.y);
        else
            nc_element_extend_end(l2, o);
    }
}

}  // namespace

PEGeom* nc_mill_offset_line(PEGeom* line, std::int32_t o, int mode)
{
    PEGeom* result = pe_mill_offset_line(line, o, mode);
    if (!result || !pe_is_list(result))
        return result;
    PEGeom* one = pe_list_size(result) == 1 ? pe_first_geom(result) : nullptr;
    if (one)
        pe_remove(result, one);
    pe_delete_geom(result);
    return one;
}

int nc_engine_line_to_locs(AppState* app, ListHead* list, PEGeom* line, std::int32_t a)
{
    if (!list || !line)
        return 0;
    ListHead fresh{nullptr, nullptr, 0};
    PELineSegScan* scan = pe_start_seg_scan(line);
    DbPoint s{}, e{}, c{};
    std::int32_t r = 0;
    int dir = 0, kind = 0, count = 0, ok = 1;
    DbPoint end{};
    while (ok && (kind = pe_next_segment(scan, &s, &e, &c, &r, &dir)) != 0) {
        const int d = dir == 1 ? 1 : 0;
        NcLoc* made = nullptr;
        if (kind == 2)
            made = nc_loc_insert_arc(app, &fresh, static_cast<NcLoc*>(fresh.last), count ? 2 : 6, s.x, s.y, c.x, c.y,
                                     r, d, 0);
        else
            made = nc_loc_insert_data(app, &fresh, static_cast<NcLoc*>(fresh.last), count ? 0 : 5, s.x, s.y, nullptr,
                                      0);
        ok = made != nullptr;
        end = e;
        ++count;
    }
    pe_close_seg_scan(scan);
    if (ok && count)
        ok = nc_loc_append_extract(app, &fresh, end.x, end.y) != nullptr;
    if (ok && count)
        nc_arc_cleanup(app, &fresh, a);
    nc_loc_list_concat(list, &fresh);
    return ok && count ? 1 : 0;
}

int nc_engine_to_locs(AppState* app, ListHead* list, PEGeom* geom, std::int32_t a)
{
    if (pe_is_list(geom)) {
        PEGeom* one = pe_list_size(geom) == 1 ? pe_first_geom(geom) : nullptr;
        return one && pe_geom_type(one) == kNcmPeLine ? nc_engine_line_to_locs(app, list, one, a) : 0;
    }
    return pe_geom_type(geom) == kNcmPeLine ? nc_engine_line_to_locs(app, list, geom, a) : 0;
}

int nc_arc_cleanup(AppState* app, ListHead* list, std::int32_t a)
{
    if (!list)
        return 0;
    nced_loc_drop_collinear(app, nullptr, list);
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next) {
        if (!nc_loc_is_arc(l))
            continue;
        if (!ncm_merge_arcs(app, list, l, a))
            ncm_drop_connector_after(app, list, l, a);
        ncm_drop_connector_before(app, list, l, a);
    }
    ncm_drop_tiny(app, list, a / 20);
    return 1;
}

namespace {

// The run from first to last as one engine line, offset by o and appended
// to the expanded list; 0 when any step fails.
int nc_mill_offset_run(AppState* app, NcLoc* first, NcLoc* last, ListHead* expanded, std::int32_t o, std::int32_t a)
{
    PEGeom* line = pe_from_nc_locs(first, last);
    PEGeom* offset = line ? nc_mill_offset_line(line, o, 1) : nullptr;
    const int ok = offset ? nc_engine_to_locs(app, expanded, offset, a) : 0;
    pe_delete_geom(offset);
    pe_delete_geom(line);
    return ok;
}

// The offset route; with corners the clean-up removes segments the offset
// turned inside out, without it only loops are cut (the raw tool centre the
// mill check examines).
int ncm_compensate(AppState* app, NcPath* path, ListHead* expanded, std::int32_t o, bool corners)
{
    ListHead* drawn = nc_mill_drawn_locs(path);
    if (!drawn || !drawn->first || !expanded || o == 0)
        return 0;
    const std::int32_t a = o < 0 ? -o : o;
    undo_push_recording(0);
    const int end_class = nc_mill_closure(path, a);
    int ok = nc_mill_offset_run(app, static_cast<NcLoc*>(drawn->first), static_cast<NcLoc*>(drawn->last), expanded,
                                o, a);
    if (ok)
        ncm_join_ends(expanded, end_class, o);
    if (ok) {
        nc_mill_transfer_tabs(app, drawn, expanded, o);
        nc_offset_cleanup(app, nullptr, a, expanded, corners ? (path->comp_side == 1 ? 1 : 2) : 0, end_class);
    }
    undo_pop_recording();
    return ok;
}

}  // namespace

int nc_mill_compensate(AppState* app, NcPath* path, ListHead* expanded, std::int32_t o)
{
    return ncm_compensate(app, path, expanded, o, true);
}

int nc_path_offset_locs(AppState* app, NcPath* path, ListHead* out, std::int32_t o)
{
    if (o == 0)
        return nc_loc_list_copy_into(app, out, nc_mill_drawn_locs(path));
    return ncm_compensate(app, path, out, o, false);
}

// ---- the compensated list ---------------------------------------------------------

std::int32_t nc_mill_snap(AppState* app, std::int32_t value)
{
    if (!app || !app->settings)
        return value;
    const OutputFormats& f = app->settings->formats;
    NcOutputScale scale{};
    nc_out_scale_init(&scale, f.unit[2] == 1, f.decimal_digits[2]);
    return nc_out_snap(&scale, value);
}

namespace {

DbPoint ncm_snap(AppState* app, DbPoint p)
{
    return DbPoint{nc_mill_snap(app, p.x), nc_mill_snap(app, p.y)};
}

// one location of a run snapped into the target list; derived holes are not
// copied
bool ncm_snap_copy(AppState* app, ListHead* target, NcLoc* l)
{
    const DbPoint p = ncm_snap(app, DbPoint{l->x, l->y});
    auto* last = static_cast<NcLoc*>(target->last);
    if (l->kind == 7 || l->kind == 9 || l->kind == 11)
        return true;
    NcArcData* arc = nc_arc_data(l);
    if (!arc)
        return nc_loc_insert_data(app, target, last, l->kind, p.x, p.y, l->data, 0) != nullptr;
    NcLoc* next = nc_loc_next_real(l);
    const DbPoint end = next ? ncm_pos(next) : DbPoint{l->x, l->y};
    DbPoint centre{arc->cx, arc->cy};
    if (!geo_points_near(l->x, l->y, end.x, end.y, kNcmFullCircle)) {
        DbPoint mid{};
        nc_arc_middle(l, &mid);
        std::int32_t r = 0;
        const DbPoint e = ncm_snap(app, end);
        geo_circle_3_points(p.x, p.y, mid.x, mid.y, e.x, e.y, &centre, &r);
    }
    centre = ncm_snap(app, centre);
    const std::int32_t radius = nc_mill_snap(app, geo_distance(p.x, p.y, centre.x, centre.y));
    return nc_loc_insert_arc(app, target, last, l->kind, p.x, p.y, centre.x, centre.y, radius, arc->direction, 0) !=
           nullptr;
}

bool ncm_snap_run(AppState* app, ListHead* target, NcLoc* from, NcLoc* to)
{
    for (NcLoc* l = from; l; l = l->next) {
        if (!ncm_snap_copy(app, target, l))
            return false;
        if (l == to)
            break;
    }
    return true;
}

// one plunge-to-extraction run offset back by -o onto the cut contour
void ncm_comp_run(AppState* app, ListHead* target, NcLoc* plunge, NcLoc* extraction, std::int32_t o)
{
    const std::int32_t a = o < 0 ? -o : o;
    ListHead snapped{nullptr, nullptr, 0}, back{nullptr, nullptr, 0};
    if (ncm_snap_run(app, &snapped, plunge, extraction) && snapped.first) {
        PEGeom* line = pe_from_nc_locs(static_cast<NcLoc*>(snapped.first), static_cast<NcLoc*>(snapped.last));
        PEGeom* cut = line ? nc_mill_offset_line(line, -o, 1) : nullptr;
        if (cut && nc_engine_line_to_locs(app, &back, cut, a))
            ncm_snap_run(app, target, static_cast<NcLoc*>(back.first), nullptr);
        pe_delete_geom(cut);
        pe_delete_geom(line);
    }
    nc_loc_delete_list(app, nullptr, &snapped);
    nc_loc_delete_list(app, nullptr, &back);
}

}  // namespace

int nc_mill_compensated_build(AppState* app, NcPath* path, std::int32_t o)
{
    ListHead* expanded = nc_mill_expanded(path);
    ListHead* comp = nc_mill_compensated(path);
    if (!expanded || !comp)
        return 0;
    undo_push_recording(0);
    int ok = 1;
    if (o == 0) {
        ok = ncm_snap_run(app, comp, static_cast<NcLoc*>(expanded->first), nullptr) ? 1 : 0;
    } else {
        NcLoc* plunge = nullptr;
        NcLoc* extraction = nullptr;
        for (auto* l = static_cast<NcLoc*>(expanded->first); l; l = l->next) {
            if (nc_loc_is_plunge(l))
                plunge = l;
            else if (l->kind == 4)
                extraction = l;
            if (plunge && extraction) {
                ncm_comp_run(app, comp, plunge, extraction, o);
                plunge = extraction = nullptr;
            }
        }
        // the drawn tabs, each after the next extraction of the cut contour
        NcLoc* from = static_cast<NcLoc*>(comp->first);
        ListHead* drawn = nc_mill_drawn_locs(path);
        for (auto* t = static_cast<NcLoc*>(drawn->first); t && from; t = t->next) {
            if (t->kind != 3)
                continue;
            while (from && from->kind != 4)
                from = from->next;
            if (!from)
                break;
            NcLoc* tab = nc_loc_insert_data(app, comp, from, 3, t->x, t->y, t->data, 0);
            from = tab ? tab->next : nullptr;
        }
    }
    undo_pop_recording();
    return ok;
}

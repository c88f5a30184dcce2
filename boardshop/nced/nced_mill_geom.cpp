// The segment geometry of drawn mill paths: how the cursor becomes the next
// segment of a path under construction (straight under the angle lock,
// tangent after an arc, quarter arcs under the lock, tangent arcs, arcs by a
// third point, and the arc that leads tangentially into a joined path). The
// rubber band and the click share these computations.
#include "nced/nced.h"

#include <cmath>
#include <cstdlib>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kLock90 = 0, kLock45 = 1;

bool mg_is_arc(const NcLoc* loc) { return loc && (loc->kind == 2 || loc->kind == 6); }

NcLoc* mg_last(ListHead* list) { return list ? static_cast<NcLoc*>(list->last) : nullptr; }

// The point behind L on the tangent of the segment that arrives at L.
bool mg_incoming(NcLoc* l, DbPoint* q)
{
    NcLoc* p = nc_loc_prev_real(l);
    if (!p)
        return false;
    if (mg_is_arc(p)) {
        NcArcData* a = nc_arc_data(p);
        *q = geo_rotate_about(l->x, l->y, a->cx, a->cy, a->direction == 0 ? 90.0 : -90.0);
    } else {
        *q = DbPoint{p->x, p->y};
    }
    return true;
}

// The normal at L as a line equation; false when it is undefined.
bool mg_normal(NcLoc* l, double* a, double* b, double* c, DbPoint* q)
{
    if (!mg_incoming(l, q) || (q->x == l->x && q->y == l->y))
        return false;
    const DbPoint n1 = geo_rotate_about(l->x, l->y, q->x, q->y, 90.0);
    const DbPoint n2 = geo_rotate_about(l->x, l->y, q->x, q->y, -90.0);
    geo_line_equation(n1.x, n1.y, n2.x, n2.y, a, b, c);
    return true;
}

// 1 (clockwise) when (L - Q) x (X - L) is negative
int mg_turn(const NcLoc* l, DbPoint q, std::int32_t x, std::int32_t y)
{
    const double cross = double(l->x - double(q.x)) * (double(y) - l->y) - (double(l->y) - q.y) * (double(x) - l->x);
    return cross < 0 ? 1 : 0;
}

// The perpendicular bisector of two points.
void mg_bisector(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, double* a, double* b, double* c)
{
    DbPoint m{};
    geo_midpoint(x0, y0, x1, y1, &m);
    const DbPoint p0 = geo_rotate_about(m.x, m.y, x0, y0, 90.0);
    const DbPoint p1 = geo_rotate_about(m.x, m.y, x1, y1, 90.0);
    geo_line_equation(p0.x, p0.y, p1.x, p1.y, a, b, c);
}

void mg_set_arc(NcLoc* l, std::int32_t cx, std::int32_t cy, std::int32_t r, int dir)
{
    if (NcArcData* a = nc_arc_data(l)) {
        a->cx = cx;
        a->cy = cy;
        a->radius = r;
        a->direction = dir;
    }
}

double mg_dist_sq(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    return geo_distance_sq(x0, y0, x1, y1);
}

// The tangent line after an arc P ending at L.
DbPoint mg_tangent_line(NcLoc* l, NcLoc* p, std::int32_t x, std::int32_t y)
{
    NcArcData* a = nc_arc_data(p);
    const DbPoint t = geo_rotate_about(l->x, l->y, a->cx, a->cy, a->direction == 0 ? -90.0 : 90.0);
    DbPoint f{};
    geo_point_segment_distance(x, y, l->x, l->y, t.x, t.y, 0, &f);
    double la = 0, lb = 0, lc = 0;
    geo_line_equation(a->cx, a->cy, l->x, l->y, &la, &lb, &lc);
    const double st = la * t.x + lb * t.y + lc, sf = la * f.x + lb * f.y + lc;
    if ((st > 0 && sf < 0) || (st < 0 && sf > 0))
        return DbPoint{l->x, l->y};
    return f;
}

// The tangent arc from L toward the cursor; the arc data stored on L.
DbPoint mg_tangent_arc(AppState* app, NcLoc* l, std::int32_t x, std::int32_t y)
{
    double na = 0, nb = 0, nc_ = 0;
    DbPoint q{};
    if (!mg_normal(l, &na, &nb, &nc_, &q))
        return DbPoint{l->x, l->y};
    if (x == l->x && y == l->y)
        return DbPoint{x, y};
    double ba = 0, bb = 0, bc = 0;
    mg_bisector(l->x, l->y, x, y, &ba, &bb, &bc);
    DbPoint centre{};
    if (!geo_line_intersection(na, nb, nc_, ba, bb, bc, &centre))
        return DbPoint{x, y};
    const std::int32_t r = geo_distance(centre.x, centre.y, x, y);
    mg_set_arc(l, centre.x, centre.y, r, mg_turn(l, q, x, y));
    const int lock = app->session->ortho_mode;
    if (lock != kLock90 && lock != kLock45)
        return DbPoint{x, y};
    const DbPoint axis[4] = {{centre.x - r, centre.y}, {centre.x + r, centre.y}, {centre.x, centre.y - r},
                             {centre.x, centre.y + r}};
    DbPoint best = axis[0];
    double best_d = mg_dist_sq(best.x, best.y, x, y);
    auto consider = [&](DbPoint p) {
        const double d = mg_dist_sq(p.x, p.y, x, y);
        if (d < best_d) {
            best = p;
            best_d = d;
        }
    };
    for (int i = 1; i < 4; ++i)
        consider(axis[i]);
    if (lock == kLock45) {
        const std::int32_t d = std::int32_t(r * std::sqrt(0.5));
        for (DbPoint p : {DbPoint{centre.x + d, centre.y + d}, DbPoint{centre.x + d, centre.y - d},
                          DbPoint{centre.x - d, centre.y + d}, DbPoint{centre.x - d, centre.y - d}})
            consider(p);
    }
    return best;
}

// The quarter (or, with L0, the pending half) arc from L toward the cursor.
DbPoint mg_ortho_arc(AppState* app, NcLoc* l, std::int32_t x, std::int32_t y, int* pending)
{
    const int lock = app->session->ortho_mode;
    if (lock != kLock90 && lock != kLock45) {
        DbPoint m{};
        geo_midpoint(l->x, l->y, x, y, &m);
        mg_set_arc(l, m.x, m.y, geo_distance(l->x, l->y, m.x, m.y), 0);
        *pending = 1;
        return DbPoint{x, y};
    }
    const std::int64_t dx = std::int64_t(x) - l->x, dy = std::int64_t(y) - l->y;
    const std::int32_t r = std::int32_t(std::max(std::llabs(dx), std::llabs(dy)));
    const std::int32_t lx = l->x, ly = l->y;
    DbPoint centre{}, end{};
    int dir = 0;
    if (dx > 0 && dy <= 0) {
        end = {lx + r, ly - r};
        if (dx <= -dy) {
            centre = {lx + r, ly};
            dir = 0;
        } else {
            centre = {lx, ly - r};
            dir = 1;
        }
    } else if (dx > 0) {
        end = {lx + r, ly + r};
        if (dx <= dy) {
            centre = {lx + r, ly};
            dir = 1;
        } else {
            centre = {lx, ly + r};
            dir = 0;
        }
    } else if (dy <= 0) {
        end = {lx - r, ly - r};
        if (-dx <= -dy) {
            centre = {lx - r, ly};
            dir = 1;
        } else {
            centre = {lx, ly - r};
            dir = 0;
        }
    } else {
        end = {lx - r, ly + r};
        if (-dx <= dy) {
            centre = {lx - r, ly};
            dir = 0;
        } else {
            centre = {lx, ly + r};
            dir = 1;
        }
    }
    mg_set_arc(l, centre.x, centre.y, r, dir);
    if (lock == kLock45 && r > 0) {
        // the arc's midpoint: r from the centre toward the chord's middle
        const double mx = (double(lx) + end.x) / 2 - centre.x, my = (double(ly) + end.y) / 2 - centre.y;
        const double len = std::hypot(mx, my);
        const DbPoint mid{std::int32_t(std::lround(centre.x + mx * r / len)),
                          std::int32_t(std::lround(centre.y + my * r / len))};
        if (mg_dist_sq(mid.x, mid.y, x, y) <= mg_dist_sq(end.x, end.y, x, y))
            return mid;
    }
    return end;
}

}  // namespace

DbPoint nced_mill_segment_end(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, int* pending)
{
    *pending = 0;
    NcLoc* l = mg_last(list);
    if (!l)
        return DbPoint{x, y};
    NcEditorState* nc = nc_add_settings(app);
    const bool tangent = nc && nc->tangent_arc;
    NcLoc* p = nc_loc_prev_real(l);
    if (!mg_is_arc(l)) {
        if (p && mg_is_arc(p) && tangent)
            return mg_tangent_line(l, p, x, y);
        return angle_lock_point(app, l->x, l->y, x, y);
    }
    if (tangent && p && (p->x != l->x || p->y != l->y))
        return mg_tangent_arc(app, l, x, y);
    return mg_ortho_arc(app, l, x, y, pending);
}

NcLoc* nced_mill_append_vertex(AppState* app, ListHead* list, std::int32_t x, std::int32_t y)
{
    NcEditorState* nc = nc_add_settings(app);
    const bool arc = nc && nc->segment_type == 1;
    const bool empty = !list->first;
    if (arc)
        return empty ? nc_loc_append_plunge_arc(app, list, x, y, x, y, 0, 0)
                     : nc_loc_append_arc(app, list, x, y, x, y, 0, 0);
    return empty ? nc_loc_append_plunge(app, list, x, y) : nc_loc_append_point(app, list, x, y);
}

int nced_mill_add_vertex(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, DbPoint* a, DbPoint* b)
{
    int pending = 0;
    const DbPoint e = nced_mill_segment_end(app, list, x, y, &pending);
    if (pending) {
        NcLoc* l = mg_last(list);
        *a = DbPoint{l->x, l->y};
        *b = e;
        return 2;
    }
    return nced_mill_append_vertex(app, list, e.x, e.y) ? 1 : 0;
}

int nced_mill_define_arc(AppState* app, ListHead* list, DbPoint a, DbPoint b, std::int32_t x, std::int32_t y)
{
    NcLoc* arc = nullptr;
    NcLoc* last = mg_last(list);
    if (last && last->x == a.x && last->y == a.y) {
        if (!nced_mill_append_vertex(app, list, b.x, b.y))
            return 0;
        arc = last;
    } else {
        for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
            if (l->x == a.x && l->y == a.y) {
                arc = l;
                break;
            }
        if (!arc)
            return 0;
        if (!mg_is_arc(arc)) {
            const int kind = arc->prev ? 2 : 6;
            NcLoc* before = arc->prev;
            NcLoc* made = nc_loc_insert_arc(app, list, before, kind, a.x, a.y, a.x, a.y, 0, 0, 0);
            if (!made)
                return 0;
            nc_loc_delete(app, nullptr, list, &arc);
            arc = made;
        }
    }
    DbPoint centre{};
    std::int32_t r = 0;
    geo_circle_3_points(a.x, a.y, x, y, b.x, b.y, &centre, &r);
    const double cross = (double(x) - a.x) * (double(b.y) - y) - (double(y) - a.y) * (double(b.x) - x);
    mg_set_arc(arc, centre.x, centre.y, r, cross >= 0 ? 0 : 1);
    return 1;
}

int nced_mill_tangent_arc_to(AppState* app, NcLoc* l, NcLoc* s)
{
    (void)app;
    if (!l || !s || !mg_is_arc(l))
        return 0;
    double na = 0, nb = 0, nc_ = 0;
    DbPoint q{};
    const bool normal = mg_normal(l, &na, &nb, &nc_, &q);
    // the outgoing point of S and the normal at S
    auto outgoing = [](NcLoc* from, DbPoint* o) {
        if (mg_is_arc(from)) {
            NcArcData* a = nc_arc_data(from);
            *o = geo_rotate_about(from->x, from->y, a->cx, a->cy, a->direction == 0 ? -90.0 : 90.0);
            return true;
        }
        NcLoc* n = nc_loc_next_real(from);
        if (!n)
            return false;
        *o = DbPoint{n->x, n->y};
        return true;
    };
    auto normal_at = [](NcLoc* at, DbPoint o, double* a, double* b, double* c) {
        if (o.x == at->x && o.y == at->y)
            return false;
        const DbPoint n1 = geo_rotate_about(at->x, at->y, o.x, o.y, 90.0);
        const DbPoint n2 = geo_rotate_about(at->x, at->y, o.x, o.y, -90.0);
        geo_line_equation(n1.x, n1.y, n2.x, n2.y, a, b, c);
        return true;
    };
    double ba = 0, bb = 0, bc = 0;
    mg_bisector(l->x, l->y, s->x, s->y, &ba, &bb, &bc);
    DbPoint centre{};
    if (normal) {
        const int dir = mg_turn(l, q, s->x, s->y);
        DbPoint o{};
        double sa = 0, sb = 0, sc = 0;
        if (outgoing(s, &o) && normal_at(s, o, &sa, &sb, &sc) &&
            geo_line_intersection(na, nb, nc_, sa, sb, sc, &centre) &&
            geo_distance(centre.x, centre.y, l->x, l->y) == geo_distance(centre.x, centre.y, s->x, s->y)) {
            mg_set_arc(l, centre.x, centre.y, geo_distance(l->x, l->y, centre.x, centre.y), dir);
            return 1;
        }
        if (!geo_line_intersection(na, nb, nc_, ba, bb, bc, &centre))
            return 0;
        mg_set_arc(l, centre.x, centre.y, geo_distance(l->x, l->y, centre.x, centre.y), dir);
        return 1;
    }
    NcLoc* s2 = s;
    if (NcLoc* n = s->next; n && n->x == s->x && n->y == s->y)
        s2 = n;
    DbPoint o{};
    double sa = 0, sb = 0, sc = 0;
    if (!outgoing(s2, &o) || !normal_at(s2, o, &sa, &sb, &sc) ||
        !geo_line_intersection(sa, sb, sc, ba, bb, bc, &centre))
        return 0;
    const double cross = (double(s2->x) - o.x) * (double(l->y) - s2->y) - (double(s2->y) - o.y) * (double(l->x) - s2->x);
    mg_set_arc(l, centre.x, centre.y, geo_distance(l->x, l->y, centre.x, centre.y), cross >= 0 ? 1 : 0);
    return 1;
}

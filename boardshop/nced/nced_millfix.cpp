// Clean-up of mill-path location lists: collinear points dropped and arcs of
// one circle merged, small loops cut at their crossing. Each operation works
// on a copy of the list with undo recording off and then replaces the list's
// contents, so that the list changes as one block of journal records.
#include "nced/nced.h"

#include <cmath>
#include <cstdlib>

#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"
#include "poly/poly.h"
#include "model/angle_norm.h"

namespace {

// B is on the way from A to C when it lies within this of the line A-C
constexpr std::int32_t kMillfixCollinearTol = 1270;
constexpr double kMillfixCollinearFactor = 1.0001;
// arcs whose centres are this close share a circle
constexpr std::int32_t kMillfixCentreSnap = 10;
// two arcs are merged only while their sweeps stay below this (degrees)
constexpr double kMillfixMergeSweep = 355.0;
// the clean-up of every mill path of a design read from file (1 mil)
constexpr std::int32_t kMillfixLoadTol = 12700;

bool millfix_is_plunge(const NcLoc* l) { return l->kind == 5 || l->kind == 6; }

double millfix_dist(DbPoint a, DbPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

DbPoint millfix_pos(NcLoc* l)
{
    DbPoint p{};
    nc_loc_pos(l, &p);
    return p;
}

// The sweep of the arc that starts at the location, degrees (0, 360].
double millfix_sweep(NcLoc* arc)
{
    DbPoint s{}, e{}, c{};
    if (!nc_arc_points(arc, &s, &e, &c))
        return 0.0;
    const double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    const double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
    double sweep = (a1 - a0) * 180.0 / M_PI;
    sweep = angle_raise_past(sweep, 360.0, 0.0);
    return sweep;
}

bool millfix_same_circle(NcLoc* a, NcLoc* b)
{
    NcArcData* x = nc_arc_data(a);
    NcArcData* y = nc_arc_data(b);
    return x && y && std::abs(x->cx - y->cx) <= kMillfixCentreSnap && std::abs(x->cy - y->cy) <= kMillfixCentreSnap &&
           (x->direction != 0) == (y->direction != 0);
}

// B, straight between straight A and C, adds nothing to the path.
bool millfix_b_on_the_way(NcLoc* a, NcLoc* b, NcLoc* c)
{
    const DbPoint pa = millfix_pos(a), pb = millfix_pos(b), pc = millfix_pos(c);
    if (!geo_points_in_line(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y, kMillfixCollinearTol, kMillfixCollinearFactor))
        return false;
    // B's foot on A-C lies between them
    const double ux = double(pc.x) - pa.x, uy = double(pc.y) - pa.y;
    const double along = (double(pb.x) - pa.x) * ux + (double(pb.y) - pa.y) * uy;
    return along >= 0.0 && along <= ux * ux + uy * uy && millfix_dist(pa, pb) < millfix_dist(pa, pc);
}

void millfix_drop_collinear(AppState* app, ListHead* list)
{
    auto* a = static_cast<NcLoc*>(list->first);
    if (a && (a->kind == 3 || a->kind == 8))
        a = nc_loc_next_real(a);
    while (a) {
        NcLoc* b = nc_loc_next_real(a);
        NcLoc* c = b ? nc_loc_next_real(b) : nullptr;
        if (!b || !c)
            return;
        if (b->kind == 4) {
            a = b->next;
            while (a && !millfix_is_plunge(a))
                a = a->next;
            continue;
        }
        const bool a_arc = nc_loc_is_arc(a), b_arc = nc_loc_is_arc(b);
        if (!a_arc && !b_arc && millfix_b_on_the_way(a, b, c)) {
            nc_loc_delete(app, nullptr, list, &b);
            continue;
        }
        if (a_arc && b_arc && millfix_same_circle(a, b) &&
            millfix_sweep(a) + millfix_sweep(b) < kMillfixMergeSweep) {
            NcLoc* after = b->next;
            const DbPoint pb = millfix_pos(b);
            const bool tab_at_b = after && after->kind == 3 && after->x == pb.x && after->y == pb.y;
            if (!tab_at_b) {
                nc_loc_delete(app, nullptr, list, &b);
                continue;
            }
        }
        a = b;
    }
}

// The longest segment from L's up to and with M's.
double millfix_longest(NcLoc* l, NcLoc* m)
{
    double longest = 0.0;
    for (NcLoc* s = l; s; s = nc_loc_next_real(s)) {
        const double len = nced_seg_length(s);
        longest = len > longest ? len : longest;
        if (s == m)
            break;
    }
    return longest;
}

void millfix_cut_loops(AppState* app, ListHead* list, std::int32_t tolerance)
{
    for (auto* l = static_cast<NcLoc*>(list->first); l;) {
        if (l->kind == 3 || l->kind == 8) {
            l = l->next;
            continue;
        }
        NcLoc* m = nullptr;
        DbPoint x{};
        if (!nced_path_first_crossing(list, l, &m, &x) || millfix_longest(l, m) >= tolerance) {
            l = nc_loc_next_real(l);
            continue;
        }
        const DbPoint at = millfix_pos(m);
        if (l->next == m && at.x == x.x && at.y == x.y) {
            l = nc_loc_next_real(l);  // nothing left to cut
            continue;
        }
        while (l->next && l->next != m) {
            NcLoc* gone = l->next;
            nc_loc_delete(app, nullptr, list, &gone);
        }
        nc_loc_set_xy(m, x.x, x.y);
    }
}


// ---- corners: segments whose compensated copy would turn inside out ----------

// One element of the list: the line or arc from a location to the next real one.
struct MillfixElem {
    bool arc = false;
    DbPoint s{}, e{};
    double cx = 0, cy = 0, r = 0;
    int sense = 1;  // +1 counter-clockwise, -1 clockwise
};

MillfixElem millfix_elem(NcLoc* loc)
{
    MillfixElem el;
    el.s = millfix_pos(loc);
    NcLoc* end = nc_loc_next_real(loc);
    el.e = end ? millfix_pos(end) : el.s;
    if (NcArcData* a = nc_loc_is_arc(loc) ? nc_arc_data(loc) : nullptr) {
        el.arc = true;
        el.cx = a->cx;
        el.cy = a->cy;
        el.r = std::hypot(el.s.x - el.cx, el.s.y - el.cy);
        el.sense = a->direction ? -1 : 1;
    }
    return el;
}

double millfix_norm(double a)
{
    a = angle_raise(a, 2.0 * M_PI, 0.0);
    a = angle_lower(a, 2.0 * M_PI, 2.0 * M_PI);
    return a;
}

bool millfix_segments_cross(const double a[2], const double b[2], const double c[2], const double d[2], double* t_out,
                            double* u_out)
{
    const double rx = b[0] - a[0], ry = b[1] - a[1], sx = d[0] - c[0], sy = d[1] - c[1];
    const double den = rx * sy - ry * sx;
    if (den == 0.0)
        return false;
    const double qx = c[0] - a[0], qy = c[1] - a[1];
    const double t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
    if (t_out)
        *t_out = t;
    if (u_out)
        *u_out = u;
    return t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0;
}

// The direction of travel of the neighbouring element where it meets the
// segment (an arc's tangent there).
void millfix_travel_at(NcLoc* start, DbPoint at, double out[2])
{
    const MillfixElem el = millfix_elem(start);
    if (el.arc) {
        out[0] = -el.sense * (at.y - el.cy);
        out[1] = el.sense * (at.x - el.cx);
        return;
    }
    out[0] = double(el.e.x) - el.s.x;
    out[1] = double(el.e.y) - el.s.y;
}

// How far the compensated copy of a corner moves along the segment: at a
// corner turning toward the compensated side (left for side 1, right for
// side 2) by d tan(turn / 2), at any other corner not at all. A turn back on
// itself moves it without limit.
double millfix_corner_shift(const double in[2], const double out[2], double d, int side)
{
    const double cross = in[0] * out[1] - in[1] * out[0], dot = in[0] * out[0] + in[1] * out[1];
    if (cross == 0.0 && dot >= 0.0)
        return 0.0;
    if (cross != 0.0 && (side == 2) != (cross < 0.0))
        return 0.0;
    const double half = std::atan2(std::fabs(cross), dot) / 2.0;
    if (half >= M_PI / 2.0 - 1e-9)
        return HUGE_VAL;
    return d * std::tan(half);
}

// Segment P-Q turns inside out under compensation d on the side when the
// compensated corners at its two ends move along it by more than its
// length. Only segments shorter than 2 d are corrected: a longer one is
// drawn geometry, not an artefact of the corners around it. prev/next: the starts of the neighbouring segments (null where
// there is none).
bool millfix_collapses(NcLoc* p, NcLoc* prev, NcLoc* next, double d, int side)
{
    if (p->kind == 4)
        return false;  // a move between two cuts
    if (nc_loc_is_arc(p))
        return nced_arc_implodes(p, side, std::int32_t(std::lround(d))) != 0;
    const MillfixElem el = millfix_elem(p);
    const double len = millfix_dist(el.s, el.e);
    if (len == 0.0)
        return true;
    const double u[2] = {double(el.e.x) - el.s.x, double(el.e.y) - el.s.y};
    const double dist = std::fabs(d);
    double shift = 0.0;
    if (prev) {
        double in[2];
        millfix_travel_at(prev, el.s, in);
        shift += millfix_corner_shift(in, u, dist, side);
    }
    if (next) {
        double out[2];
        millfix_travel_at(next, el.e, out);
        shift += millfix_corner_shift(u, out, dist, side);
    }
    return len < 2.0 * dist && shift > len;
}

// 1 when the point lies on the element lengthened by ext at its end
// (at_end) or at its start.
bool millfix_on_extended(const MillfixElem& el, double x, double y, double ext, bool at_end)
{
    if (!el.arc) {
        const double dx = double(el.e.x) - el.s.x, dy = double(el.e.y) - el.s.y;
        const double len2 = dx * dx + dy * dy;
        if (len2 == 0.0)
            return false;
        const double t = ((x - el.s.x) * dx + (y - el.s.y) * dy) / len2, e = ext / std::sqrt(len2);
        return at_end ? t >= 0.0 && t <= 1.0 + e : t >= -e && t <= 1.0;
    }
    if (el.r <= 0.0)
        return false;
    const double a0 = std::atan2(el.s.y - el.cy, el.s.x - el.cx);
    const double sweep = millfix_norm(el.sense * (std::atan2(el.e.y - el.cy, el.e.x - el.cx) - a0));
    const double e = ext / el.r;
    double at = millfix_norm(el.sense * (std::atan2(y - el.cy, x - el.cx) - a0));
    if (at_end)
        return at <= sweep + e;
    if (at > 2.0 * M_PI - e)
        at -= 2.0 * M_PI;
    return at >= -e && at <= sweep;
}

// The crossings of the two elements' carriers (lines, circles).
int millfix_carrier_crossings(const MillfixElem& a, const MillfixElem& b, double out[2][2])
{
    if (!a.arc && !b.arc) {
        const double A[2] = {double(a.s.x), double(a.s.y)}, B[2] = {double(a.e.x), double(a.e.y)};
        const double C[2] = {double(b.s.x), double(b.s.y)}, D[2] = {double(b.e.x), double(b.e.y)};
        double t = 0;
        if (!millfix_segments_cross(A, B, C, D, &t, nullptr) && (A[0] - B[0]) * (C[1] - D[1]) == (A[1] - B[1]) * (C[0] - D[0]))
            return 0;
        out[0][0] = A[0] + t * (B[0] - A[0]);
        out[0][1] = A[1] + t * (B[1] - A[1]);
        return 1;
    }
    if (a.arc && b.arc) {
        const double dx = b.cx - a.cx, dy = b.cy - a.cy, dd = std::hypot(dx, dy);
        if (dd == 0.0 || dd > a.r + b.r || dd < std::fabs(a.r - b.r))
            return 0;
        const double k = (a.r * a.r - b.r * b.r + dd * dd) / (2.0 * dd);
        const double h = std::sqrt(std::max(0.0, a.r * a.r - k * k));
        const double mx = a.cx + k * dx / dd, my = a.cy + k * dy / dd;
        out[0][0] = mx + h * dy / dd;
        out[0][1] = my - h * dx / dd;
        out[1][0] = mx - h * dy / dd;
        out[1][1] = my + h * dx / dd;
        return 2;
    }
    const MillfixElem& line = a.arc ? b : a;
    const MillfixElem& circle = a.arc ? a : b;
    const double dx = double(line.e.x) - line.s.x, dy = double(line.e.y) - line.s.y;
    const double fx = line.s.x - circle.cx, fy = line.s.y - circle.cy;
    const double qa = dx * dx + dy * dy, qb = 2.0 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - circle.r * circle.r;
    const double disc = qb * qb - 4.0 * qa * qc;
    if (qa == 0.0 || disc < 0.0)
        return 0;
    const double root = std::sqrt(disc);
    for (int i = 0; i < 2; ++i) {
        const double t = (-qb + (i ? root : -root)) / (2.0 * qa);
        out[i][0] = line.s.x + t * dx;
        out[i][1] = line.s.y + t * dy;
    }
    return 2;
}

// Where the neighbours of P-Q meet, each lengthened by 2d toward it; the
// midpoint of P and Q when they do not.
DbPoint millfix_corner(NcLoc* prev, NcLoc* p, NcLoc* q, double d)
{
    const DbPoint pp = millfix_pos(p), pq = millfix_pos(q);
    const DbPoint mid{std::int32_t((std::int64_t(pp.x) + pq.x) / 2), std::int32_t((std::int64_t(pp.y) + pq.y) / 2)};
    if (!prev || !nc_loc_next_real(q))
        return mid;
    const MillfixElem a = millfix_elem(prev), b = millfix_elem(q);
    double found[2][2];
    const int n = millfix_carrier_crossings(a, b, found);
    double best = -1.0;
    DbPoint corner = mid;
    for (int i = 0; i < n; ++i) {
        if (!millfix_on_extended(a, found[i][0], found[i][1], 2.0 * d, true) ||
            !millfix_on_extended(b, found[i][0], found[i][1], 2.0 * d, false))
            continue;
        const double dist = std::hypot(found[i][0] - pp.x, found[i][1] - pp.y);
        if (best < 0.0 || dist < best) {
            best = dist;
            corner = DbPoint{std::int32_t(std::lround(found[i][0])), std::int32_t(std::lround(found[i][1]))};
        }
    }
    return corner;
}

void millfix_make_plunge(NcLoc* first)
{
    if (!first)
        return;
    first->kind = nc_loc_is_arc(first) ? 6 : 5;
    if (first->kind == 6)
        nc_arc_refresh(first);
}

struct MillfixCorners {
    std::int32_t distance;
    int closure;
    int side;
};

// The neighbour segments of the segment starting at p: the start of the one
// before and of the one after (wrapping round a closed list), null for none.
void millfix_neighbours(ListHead* list, NcLoc* p, bool closed, NcLoc** prev, NcLoc** next)
{
    auto* first = static_cast<NcLoc*>(list->first);
    auto* last = static_cast<NcLoc*>(list->last);
    NcLoc* q = nc_loc_next_real(p);
    *prev = p == first ? (closed ? nc_loc_prev_real(last) : nullptr) : nc_loc_prev_real(p);
    if (*prev && (*prev)->kind == 4)
        *prev = nullptr;
    *next = q && q != last ? q : (closed && q == last ? nc_loc_next_real(first) : nullptr);
    if (*next && (*next)->kind == 4)
        *next = nullptr;
}

// Removes the collapsing segment P-Q; answers the location to test next.
NcLoc* millfix_remove(AppState* app, ListHead* list, NcLoc* p, NcLoc* prev, bool closed, double d)
{
    auto* first = static_cast<NcLoc*>(list->first);
    auto* last = static_cast<NcLoc*>(list->last);
    NcLoc* q = nc_loc_next_real(p);
    const bool p_first = p == first;
    if (p_first && !closed) {
        const DbPoint at = millfix_pos(p);
        nc_loc_set_xy(q, at.x, at.y);
        nc_loc_delete(app, nullptr, list, &p);
        millfix_make_plunge(static_cast<NcLoc*>(list->first));
        return static_cast<NcLoc*>(list->first);
    }
    if (q == last && !closed) {
        nc_loc_delete(app, nullptr, list, &p);
        return nullptr;
    }
    const DbPoint x = millfix_corner(prev, p, q, d);
    nc_loc_set_xy(q, x.x, x.y);
    if (p_first && last != q)
        nc_loc_set_xy(last, x.x, x.y);
    if (closed && q == last && first != p)
        nc_loc_set_xy(first, x.x, x.y);
    nc_loc_delete(app, nullptr, list, &p);
    if (p_first)
        millfix_make_plunge(static_cast<NcLoc*>(list->first));
    return prev && prev != q ? prev : q;
}

void millfix_fix_corners(AppState* app, ListHead* list, const MillfixCorners& c)
{
    millfix_drop_collinear(app, list);
    int reals = 0;
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
        reals += l->kind == 3 || l->kind == 8 ? 0 : 1;
    if (reals < 3)
        return;
    const double d = std::abs(double(c.distance));
    const bool closed = c.closure == 1;
    if (closed) {
        // the corner where the list closes: its last segment, then its first
        for (int pass = 0; pass < 2 && list->count >= 4; ++pass) {
            NcLoc* p = pass == 0 ? nc_loc_prev_real(static_cast<NcLoc*>(list->last)) : static_cast<NcLoc*>(list->first);
            NcLoc *prev = nullptr, *next = nullptr;
            millfix_neighbours(list, p, true, &prev, &next);
            if (p && millfix_collapses(p, prev, next, d, c.side))
                millfix_remove(app, list, p, prev, true, d);
        }
    }
    // each removal shortens the list, so the walk ends
    for (auto* p = static_cast<NcLoc*>(list->first); p && nc_loc_next_real(p);) {
        if (p->kind == 3 || p->kind == 8) {
            p = p->next;
            continue;
        }
        NcLoc *prev = nullptr, *next = nullptr;
        millfix_neighbours(list, p, closed, &prev, &next);
        if (list->count >= 3 && millfix_collapses(p, prev, next, d, c.side))
            p = millfix_remove(app, list, p, prev, closed, d);
        else
            p = nc_loc_next_real(p);
    }
}

}  // namespace

int nced_locs_rebuild(AppState* app, LayerRec* layer, ListHead* list,
                      void (*work)(AppState* app, ListHead* copy, void* context), void* context)
{
    if (!list)
        return 0;
    ListHead copy{};
    undo_push_recording(0);
    const int copied = nc_loc_list_copy_into(app, &copy, list);
    if (copied)
        work(app, &copy, context);
    undo_pop_recording();
    if (!copied) {
        undo_push_recording(0);
        nc_loc_delete_list(app, nullptr, &copy);
        undo_pop_recording();
        return 0;
    }
    ListHead* paths = layer ? lyr_nc_paths(layer) : nullptr;
    nc_loc_delete_list(app, paths, list);
    const int ok = nc_loc_list_copy_into(app, list, &copy);
    undo_push_recording(0);
    nc_loc_delete_list(app, nullptr, &copy);
    undo_pop_recording();
    if (NcPath* owner = paths ? nc_loc_owner_path(paths, list) : nullptr)
        nc_path_set_changed(owner);
    return ok;
}

void nced_loc_drop_collinear(AppState* app, LayerRec* layer, ListHead* list)
{
    nced_locs_rebuild(app, layer, list, [](AppState* a, ListHead* copy, void*) { millfix_drop_collinear(a, copy); },
                      nullptr);
}

void nced_loc_cut_loops(AppState* app, LayerRec* layer, ListHead* list, std::int32_t tolerance)
{
    nced_locs_rebuild(
        app, layer, list,
        [](AppState* a, ListHead* copy, void* tol) { millfix_cut_loops(a, copy, *static_cast<std::int32_t*>(tol)); },
        &tolerance);
}

void nced_loc_cleanup(AppState* app, LayerRec* layer, ListHead* list, std::int32_t tolerance)
{
    nced_loc_drop_collinear(app, layer, list);
    nced_loc_cut_loops(app, layer, list, tolerance);
}

void nced_loc_fix_corners(AppState* app, LayerRec* layer, ListHead* list, std::int32_t distance, int closure,
                          int side)
{
    MillfixCorners c{distance, closure, side};
    nced_locs_rebuild(
        app, layer, list,
        [](AppState* a, ListHead* copy, void* ctx) { millfix_fix_corners(a, copy, *static_cast<MillfixCorners*>(ctx)); },
        &c);
}

int nced_comp_fix_expanded(AppState* app, LayerRec* layer, std::int32_t distance, ListHead* list, int compensation,
                           int closure)
{
    if (!list || !list->first)
        return 0;
    const std::int32_t d = distance < 0 ? -distance : distance;
    undo_push_recording(0);
    nced_loc_cut_loops(app, layer, list, d);
    nced_loc_fix_corners(app, layer, list, d, closure, compensation == 1 ? 2 : 1);
    undo_pop_recording();
    return 1;
}

namespace {

struct MillfixCorrect {
    PEGeom* line;  // the drawn route offset out and back
    std::int32_t distance;
    int closure;
    int side;
    int ok;
};

// The copy refilled from the engine's line, its tabs put back at their
// places, then rounded to the output grid and cleaned.
void millfix_correct(AppState* app, ListHead* copy, MillfixCorrect& c)
{
    ListHead fresh{nullptr, nullptr, 0};
    if (!nc_engine_to_locs(app, &fresh, c.line, c.distance)) {
        nc_loc_delete_list(app, nullptr, &fresh);
        return;
    }
    for (auto* t = static_cast<NcLoc*>(copy->first); t; t = t->next)
        if (t->kind == 3)
            nc_tab_place(app, &fresh, t->x, t->y, nc_loc_tab_ref(t));
    nc_loc_delete_list(app, nullptr, copy);
    nc_loc_list_concat(copy, &fresh);
    nc_locs_round_to_output(app, copy);
    millfix_cut_loops(app, copy, c.distance);
    millfix_fix_corners(app, copy, MillfixCorners{c.distance, c.closure, c.side});
    nc_locs_round_to_output(app, copy);
    c.ok = 1;
}

}  // namespace

int nced_comp_correct_path(AppState* app, LayerRec* layer, NcPath* path)
{
    ListHead* drawn = path && path->kind == 1 ? nc_mill_drawn_locs(path) : nullptr;
    if (!drawn || !drawn->first)
        return 0;
    const std::int32_t d = nc_path_comp_offset(app, layer ? lyr_tool_table(layer) : nullptr, path);
    const std::int32_t a = d < 0 ? -d : d;
    MillfixCorrect c{nullptr, a, nc_mill_closure(path, a) == 1 ? 1 : 0, path->comp_side, 0};
    PEGeom* line = pe_from_nc_locs(static_cast<NcLoc*>(drawn->first), nullptr);
    PEGeom* out = d != 0 && line ? nc_mill_offset_line(line, d, 1) : nullptr;
    c.line = d == 0 ? line : out ? nc_mill_offset_line(out, -d, 1) : nullptr;
    if (c.line)
        nced_locs_rebuild(
            app, layer, drawn,
            [](AppState* s, ListHead* copy, void* ctx) { millfix_correct(s, copy, *static_cast<MillfixCorrect*>(ctx)); },
            &c);
    if (c.line != line)
        pe_delete_geom(c.line);
    pe_delete_geom(out);
    pe_delete_geom(line);
    return c.ok;
}

int nced_load_cleanup_all(AppState* app)
{
    int paths = 0;
    for (LayerRec* l = lyr_first(app->lists[0]); l; l = lyr_next(l))
        for (NcPath* p = nc_layer_first_path(l); p; p = p->next)
            if (p->kind == 1) {
                nced_loc_cleanup(app, l, nc_mill_drawn_locs(p), kMillfixLoadTol);
                ++paths;
            }
    return paths;
}

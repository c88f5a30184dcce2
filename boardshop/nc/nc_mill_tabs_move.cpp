// The drawn route's mill tabs carried over to its offset route: each tab is
// projected across the offset path (along the corner's bisector, a radius of
// an arc, or the perpendicular of a line) and placed on the nearest element.
#include <cmath>

#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

namespace {

// Carries each tab record (kind 3) of a drawn route over to its offset route. For each tab,
// nc_mill_transfer_tabs gets a probe across the path from nc_tab_project, nct_find picks where
// that probe meets the offset line, and nc_tab_place inserts the tab into the expanded list there.
// The offset line's geometry is built once, before the first insertion, so tabs added along the
// way do not change what later probes hit. A tab that cannot be carried over is skipped and turns
// the result to 0, while the rest still go through.
constexpr std::int32_t kNctFar = 715000000;  // the search for the nearest element starts here

DbPoint nct_pos(const NcLoc* l)
{
    DbPoint p{0, 0};
    nc_loc_pos(l, &p);
    return p;
}

// the point at distance t from a towards b (a itself for a = b)
DbPoint nct_toward(DbPoint a, DbPoint b, double t)
{
    // The differences are taken in double, so far-apart coordinates cannot overflow 32 bits. A
    // negative t goes the other way from a: with a (0,0) and b (30,40), t = 25 gives (15,20) and t
    // = -25 gives (-15,-20).
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return a;
    return DbPoint{std::int32_t(std::lround(a.x + dx * t / len)), std::int32_t(std::lround(a.y + dy * t / len))};
}

// the element that ends at a location: the real location before it
NcLoc* nct_incoming(ListHead* list, NcLoc* at)
{
    NcLoc* p = nc_loc_prev_real(at);
    if (p)
        return p;
    // the first location: round a closed route, the element before the last
    auto* last = static_cast<NcLoc*>(list->last);
    return last && last != at && last->x == at->x && last->y == at->y ? nc_loc_prev_real(last) : nullptr;
}

// The probe across the offset path for a drawn tab at p: 2a each side of p.
bool nc_tab_project(ListHead* drawn, NcLoc* tab, DbPoint p, std::int32_t a, DbPoint* u, DbPoint* v)
{
    // A tab sits in the list behind the start of its element, so the real location before it tells
    // which element it lies on.
    NcLoc* b = nc_loc_prev_real(tab);
    if (!b)
        return false;
    const double reach = 2.0 * a;
    DbPoint dir_point{};
    // A tab exactly on a corner belongs to two elements, so neither one's perpendicular will do
    // and the bisector is used.
    if (b->x == p.x && b->y == p.y) {
        DbPoint b1{}, b2{};
        if (!nc_vertex_bisector(nct_incoming(drawn, b), b, p, &b1, &b2))
            return false;
        dir_point = b1;
    } else if (NcArcData* arc = nc_arc_data(b)) {
        dir_point = DbPoint{arc->cx, arc->cy};
    } else {
        NcLoc* e = nc_loc_next_real(b);
        if (!e)
            return false;
        const DbPoint s = nct_pos(b), t = nct_pos(e);
        // The line's direction turned a quarter turn and set at p. For a line (0,0) to (100,0), p
        // (40,0) and a = 10, this gives (40,100), and the probe runs from (40,20) to (40,-20).
        dir_point = DbPoint{p.x - (t.y - s.y), p.y + (t.x - s.x)};
    }
    // Without a direction, as on a zero-length line, both probe ends would fall on p.
    if (dir_point.x == p.x && dir_point.y == p.y)
        return false;
    *u = nct_toward(p, dir_point, reach);
    *v = nct_toward(p, dir_point, -reach);
    return true;
}

// where the probe meets the offset line, nearest to p
bool nct_find(PEGeom* line, DbPoint u, DbPoint v, DbPoint p, std::int32_t a, DbPoint* out)
{
    PEGeom* probe = pe_new_line();
    if (!probe)
        return false;
    pe_add_vtx(probe, u.x, u.y);
    pe_add_vtx(probe, v.x, v.y);
    bool found = false;
    double best = 0;
    // The probe reaches to both sides and may cross the offset path more than once; the crossing
    // nearest the drawn tab wins.
    if (PEGeom* hits = pe_get_intersect_pt(line, probe)) {
        for (PEGeom* g = pe_first_geom(hits); g; g = pe_next_geom(g)) {
            DbPoint q{};
            pe_get_vtx_loc(g, &q);
            const double d = geo_distance_sq(q.x, q.y, p.x, p.y);
            if (!found || d < best) {
                best = d;
                *out = q;
                found = true;
            }
        }
        pe_delete_geom(hits);
    }
    // With no crossing, the closest approach of line and probe serves, if it is less than 2a from
    // p. The point taken may lie on the probe, off the path; nc_tab_place brings it back onto an
    // element.
    if (!found) {
        DbPoint on_line{}, on_probe{};
        pe_distance(line, probe, &on_line, &on_probe);
        const double d1 = geo_distance_f(on_line.x, on_line.y, p.x, p.y);
        const double d2 = geo_distance_f(on_probe.x, on_probe.y, p.x, p.y);
        const DbPoint q = d2 < d1 ? on_probe : on_line;
        if (std::min(d1, d2) < 2.0 * a) {
            *out = q;
            found = true;
        }
    }
    pe_delete_geom(probe);
    return found;
}

// distance from a point to the element that starts at a location, its foot
// and (arcs) the sweep from the element's start to the foot
double nct_element_distance(NcLoc* l, DbPoint p, DbPoint* foot, double* sweep)
{
    // The caller must have checked that a real location follows l.
    NcLoc* e = nc_loc_next_real(l);
    const DbPoint s = nct_pos(l), t = nct_pos(e);
    *sweep = 0;
    if (NcArcData* arc = nc_arc_data(l)) {
        DbPoint as{}, ae{}, c{};
        nc_arc_points(l, &as, &ae, &c);
        const ArcGeom g{c.x, c.y, as.x, as.y, ae.x, ae.y};
        const double d = std::abs(geo_point_arc_distance(p.x, p.y, &g, foot));
        *sweep = geo_sweep_deg(s.x, s.y, arc->cx, arc->cy, foot->x, foot->y, arc->direction == 1 ? 1 : 0);
        return d;
    }
    double fx = 0, fy = 0;
    const double d = geo_point_segment_distance_f(p.x, p.y, s.x, s.y, t.x, t.y, 1, &fx, &fy);
    *foot = DbPoint{std::int32_t(std::lround(fx)), std::int32_t(std::lround(fy))};
    return d;
}

}  // namespace

int nc_vertex_bisector(NcLoc* incoming, NcLoc* outgoing, DbPoint v, DbPoint* b1, DbPoint* b2)
{
    if (!incoming || !outgoing || !b1 || !b2)
        return 0;
    DbPoint d1 = nct_pos(incoming), d2{};
    // For an arc, the centre turned a quarter turn about v gives a point on the tangent. The
    // incoming leg looks back and the outgoing one ahead, hence the opposite signs.
    if (NcArcData* arc = nc_arc_data(incoming))
        d1 = geo_rotate_about(v.x, v.y, arc->cx, arc->cy, arc->direction == 1 ? -90.0 : 90.0);
    if (NcArcData* arc = nc_arc_data(outgoing)) {
        d2 = geo_rotate_about(v.x, v.y, arc->cx, arc->cy, arc->direction == 1 ? 90.0 : -90.0);
    } else {
        NcLoc* e = nc_loc_next_real(outgoing);
        if (!e)
            return 0;
        d2 = nct_pos(e);
    }
    // Both legs are cut to one length so that their midpoint lies on the bisector. With v (0,0)
    // and legs to (100,0) and (0,60), h is 30, b1 is (15,15) and b2 is (-15,-15).
    const std::int32_t h = std::min(geo_distance(v.x, v.y, d1.x, d1.y), geo_distance(v.x, v.y, d2.x, d2.y)) / 2;
    const DbPoint u1 = nct_toward(v, d1, h), u2 = nct_toward(v, d2, h);
    // On a straight run the midpoint would fall on v and give no direction, so each leg is turned
    // by 90 degrees instead.
    if (geo_points_in_line(u1.x, u1.y, v.x, v.y, u2.x, u2.y, h / 100, 1.1)) {
        *b1 = geo_rotate_about(v.x, v.y, u1.x, u1.y, 90.0);
        *b2 = geo_rotate_about(v.x, v.y, u2.x, u2.y, 90.0);
    } else {
        geo_midpoint(u1.x, u1.y, u2.x, u2.y, b1);
        *b2 = DbPoint{2 * v.x - b1->x, 2 * v.y - b1->y};
    }
    return 1;
}

int nc_tab_place(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, MillTab* tab)
{
    if (!list || !tab)
        return 0;
    const DbPoint p{x, y};
    NcLoc* best = nullptr;
    DbPoint foot{};
    double best_d = kNctFar, best_sweep = 0;
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next) {
        if ((l->kind != 0 && l->kind != 2 && l->kind != 5 && l->kind != 6) || !nc_loc_next_real(l))
            continue;
        DbPoint f{};
        double sweep = 0;
        const double d = nct_element_distance(l, p, &f, &sweep);
        // On equal distances the later element wins, so a point on a shared corner goes to the
        // element that starts there.
        if (d <= best_d) {
            best_d = d;
            best = l;
            foot = f;
            best_sweep = sweep;
        }
    }
    if (!best)
        return 0;
    // among the tabs after the element's start, the last not beyond the foot
    NcLoc* at = best;
    const DbPoint s = nct_pos(best);
    NcArcData* arc = nc_arc_data(best);
    // Degrees of sweep on an arc, length on a line; the loop below measures the existing tabs the
    // same way.
    const double foot_along = arc ? best_sweep : geo_distance_f(s.x, s.y, foot.x, foot.y);
    for (NcLoc* n = best->next; n && (n->kind == 3 || n->kind == 8); n = n->next) {
        const double along = arc ? geo_sweep_deg(s.x, s.y, arc->cx, arc->cy, n->x, n->y, arc->direction == 1 ? 1 : 0)
                                 : geo_distance_f(s.x, s.y, n->x, n->y);
        if (along <= foot_along)
            at = n;
    }
    const std::int32_t half = tab->width / 2;
    const DbPoint ap = nct_pos(at);
    NcLoc* next = nc_loc_next_real(best);
    // A foot within half a tab width of the preceding location or tab, or else of the element's
    // end, moves onto it: a width of 200 pulls in a foot 60 away.
    if (geo_points_near(ap.x, ap.y, foot.x, foot.y, half)) {
        foot = ap;
    } else if (next) {
        const DbPoint np = nct_pos(next);
        if (geo_points_near(np.x, np.y, foot.x, foot.y, half)) {
            at = next;
            foot = np;
        }
    }
    NcLoc* after = at;
    // Behind another tab on an arc, a kind 2 location with the same arc data goes in at the foot
    // first, and the new tab follows it.
    if (at->kind == 3) {
        if (NcArcData* before = nc_arc_data(nc_loc_prev_real(at)))
            after = nc_loc_insert_arc(app, list, at, 2, foot.x, foot.y, before->cx, before->cy, before->radius,
                                      before->direction, 0);
        if (!after)
            return 0;
    }
    return nc_loc_insert_data(app, list, after, 3, foot.x, foot.y, tab, 0) ? 1 : 0;
}

int nc_mill_transfer_tabs(AppState* app, ListHead* drawn, ListHead* expanded, std::int32_t o)
{
    if (!drawn || !expanded || !expanded->first)
        return 0;
    // The probe extends to both sides, so the offset's sign does not matter.
    const std::int32_t a = o < 0 ? -o : o;
    PEGeom* line = pe_from_nc_locs(static_cast<NcLoc*>(expanded->first), static_cast<NcLoc*>(expanded->last));
    if (!line)
        return 0;
    auto* first = static_cast<NcLoc*>(drawn->first);
    int ok = 1;
    for (auto* t = first; t; t = t->next) {
        if (t->kind != 3)
            continue;
        const DbPoint p{t->x, t->y};
        DbPoint found{}, u{}, v{};
        // A tab on the route's first point goes straight to the offset route's first point,
        // without a probe.
        if (p.x == first->x && p.y == first->y) {
            auto* e = static_cast<NcLoc*>(expanded->first);
            found = DbPoint{e->x, e->y};
        } else if (!nc_tab_project(drawn, t, p, a, &u, &v) || !nct_find(line, u, v, p, a, &found)) {
            ok = 0;
            continue;
        }
        if (!nc_tab_place(app, expanded, found.x, found.y, nc_loc_tab_ref(t)))
            ok = 0;
    }
    pe_delete_geom(line);
    return ok;
}

// Mill tab breaks on a route of the tool's centre: every tab location leaves
// a gap (an extraction before it, a plunge after it), exit/entry tabs bend
// the gap's ends into angled leads, perforated tabs add a row of holes beside
// the route (perforation locations on the route, tab perforation holes in an
// unplated drill path).
#include <cmath>
#include <utility>
#include <vector>

#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"

namespace {

constexpr std::int32_t kNcbArcSnap = 10;  // two offset arcs this close are joined at their middle

// One side of a tab: the line or arc the route runs along. Directions: 1
// clockwise.
struct NcbElement {
    bool arc;
    int dir;
    DbPoint s, e, c;
};

DbPoint ncb_pos(const NcLoc* l)
{
    DbPoint p{0, 0};
    nc_loc_pos(l, &p);
    return p;
}

NcbElement ncb_reversed(NcbElement el)
{
    std::swap(el.s, el.e);
    if (el.arc)
        el.dir = el.dir == 1 ? 0 : 1;
    return el;
}

NcbElement ncb_of(NcLoc* at, DbPoint s, DbPoint e)
{
    NcbElement el{false, 0, s, e, {0, 0}};
    if (NcArcData* a = nc_arc_data(at)) {
        el.arc = true;
        el.dir = a->direction == 1 ? 1 : 0;
        el.c = DbPoint{a->cx, a->cy};
    }
    return el;
}

double ncb_radius(const NcbElement& el)
{
    return geo_distance_f(el.c.x, el.c.y, el.s.x, el.s.y);
}

double ncb_length(const NcbElement& el)
{
    if (!el.arc)
        return geo_distance_f(el.s.x, el.s.y, el.e.x, el.e.y);
    return geo_arc_length_dir(el.c.x, el.c.y, el.s.x, el.s.y, el.e.x, el.e.y, el.dir);
}

DbPoint ncb_round(double x, double y)
{
    return DbPoint{std::int32_t(std::lround(x)), std::int32_t(std::lround(y))};
}

// The point at distance h from p along the element's carrier: forward (in
// the direction of travel) or back.
DbPoint ncb_along(const NcbElement& el, DbPoint p, double h, bool forward)
{
    if (!el.arc) {
        const double dx = double(el.e.x) - el.s.x, dy = double(el.e.y) - el.s.y;
        const double len = std::hypot(dx, dy);
        if (len == 0)
            return p;
        const double k = forward ? h / len : -h / len;
        return ncb_round(p.x + dx * k, p.y + dy * k);
    }
    const double r = geo_distance_f(el.c.x, el.c.y, p.x, p.y);
    if (r <= 0)
        return p;
    double deg = h / r * 180.0 / M_PI;
    const bool clockwise = (el.dir == 1) == forward;
    return geo_rotate_about(el.c.x, el.c.y, p.x, p.y, clockwise ? -deg : deg);
}

// the unit direction of travel at a point of the element
void ncb_heading(const NcbElement& el, DbPoint p, double* ux, double* uy)
{
    double dx = double(el.e.x) - el.s.x, dy = double(el.e.y) - el.s.y;
    if (el.arc) {
        const double rx = double(p.x) - el.c.x, ry = double(p.y) - el.c.y;
        dx = el.dir == 1 ? ry : -ry;
        dy = el.dir == 1 ? -rx : rx;
    }
    const double len = std::hypot(dx, dy);
    *ux = len ? dx / len : 0;
    *uy = len ? dy / len : 0;
}

// The half gap along an element; -1 when the lead geometry has no answer.
double nc_tab_half_gap(const NcbElement& el, MillTab* tab, std::int32_t d)
{
    const std::int32_t g = nc_tab_gap(tab, d);
    if (!el.arc || !nc_tab_is_exit_entry(tab) || tab->lead_angle >= 0)
        return double(g / 2);
    const double ra = -tab->lead_angle * M_PI / 180.0;
    const double lead = tab->lead_length;
    const double h = (g - 2.0 * lead * std::cos(ra)) / 2.0;
    const double beta = (el.dir == 0) == (tab->side == 0) ? -ra : ra;
    const double gamma = beta + M_PI / 2.0;
    const double r = ncb_radius(el);
    const double d2 = lead * lead + r * r - 2.0 * r * lead * std::cos(gamma);
    if (d2 <= 0 || d2 < h * h)
        return -1;
    const double dd = std::sqrt(d2);
    const double c1 = std::sqrt(d2 - h * h) / dd, c2 = (r * r + d2 - lead * lead) / (2.0 * dd * r);
    if (c1 < -1 || c1 > 1 || c2 < -1 || c2 > 1)
        return -1;
    const double phi = M_PI / 2.0 - (std::acos(c1) + std::acos(c2));
    const std::int32_t x = std::int32_t(std::trunc(r * std::cos(phi))), y = std::int32_t(std::trunc(r * std::sin(phi)));
    return geo_arc_length(0, 0, x, y, 0, std::int32_t(std::trunc(r)));
}

// An element moved sideways by q to the tab's side (side 0 on the left of
// travel); false when it cannot be moved.
bool nc_element_offset(NcbElement* el, double q, int side)
{
    if (el->s.x == el->e.x && el->s.y == el->e.y)
        return false;
    if (!el->arc) {
        double ux = 0, uy = 0;
        ncb_heading(*el, el->s, &ux, &uy);
        const double k = side == 0 ? q : -q;
        el->s = ncb_round(el->s.x - uy * k, el->s.y + ux * k);
        el->e = ncb_round(el->e.x - uy * k, el->e.y + ux * k);
        return true;
    }
    const bool grow = (el->dir == 1 && side == 0) || (el->dir == 0 && side != 0);
    const double r = ncb_radius(*el);
    if (!grow && r <= q)
        return false;
    const double nr = grow ? r + q : r - q;
    auto onto = [&](DbPoint p) {
        const double dx = double(p.x) - el->c.x, dy = double(p.y) - el->c.y, len = std::hypot(dx, dy);
        return len ? ncb_round(el->c.x + dx * nr / len, el->c.y + dy * nr / len) : p;
    };
    el->s = onto(el->s);
    el->e = onto(el->e);
    return true;
}

// Joins two moved elements at their crossing; false when they do not meet.
bool nc_elements_join(NcbElement* a, NcbElement* b, DbPoint* joint)
{
    if (a->e.x == b->s.x && a->e.y == b->s.y) {
        *joint = a->e;
        return true;
    }
    DbPoint x[2]{};
    int n = 0;
    if (!a->arc && !b->arc) {
        double a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
        geo_line_equation(a->s.x, a->s.y, a->e.x, a->e.y, &a1, &b1, &c1);
        geo_line_equation(b->s.x, b->s.y, b->e.x, b->e.y, &a2, &b2, &c2);
        if (!geo_line_intersection(a1, b1, c1, a2, b2, c2, joint))
            return false;
    } else if (a->arc != b->arc) {
        const NcbElement& line = a->arc ? *b : *a;
        const NcbElement& arc = a->arc ? *a : *b;
        double la = 0, lb = 0, lc = 0;
        geo_line_equation(line.s.x, line.s.y, line.e.x, line.e.y, &la, &lb, &lc);
        n = geo_line_circle_intersect(la, lb, lc, arc.c.x, arc.c.y, std::int32_t(std::lround(ncb_radius(arc))), &x[0],
                                      &x[1]);
        if (n <= 0)
            return false;
        const DbPoint far = a->arc ? a->s : b->e;  // the arc element's far end
        *joint = n == 2 && geo_distance_sq(x[1].x, x[1].y, far.x, far.y) < geo_distance_sq(x[0].x, x[0].y, far.x, far.y)
                     ? x[1]
                     : x[0];
    } else {
        const std::int32_t ra = std::int32_t(std::lround(ncb_radius(*a))), rb = std::int32_t(std::lround(ncb_radius(*b)));
        n = geo_circle_circle_intersect(a->c.x, a->c.y, ra, b->c.x, b->c.y, rb, &x[0], &x[1]);
        DbPoint near{};
        geo_midpoint(a->e.x, a->e.y, b->s.x, b->s.y, &near);
        if (n > 0) {
            *joint = n == 2 && geo_distance_sq(x[1].x, x[1].y, near.x, near.y) <
                                   geo_distance_sq(x[0].x, x[0].y, near.x, near.y)
                         ? x[1]
                         : x[0];
        } else if (geo_distance(a->e.x, a->e.y, b->s.x, b->s.y) < kNcbArcSnap) {
            *joint = near;
        } else {
            return false;
        }
    }
    a->e = *joint;
    b->s = *joint;
    return true;
}

// The working record of one tab.
struct NcbTab {
    AppState* app;
    NcToolTable* table;
    ListHead* paths;
    ListHead* list;
    std::int32_t d;
    int perforate, panel;
    NcLoc* loc;
    MillTab* tab;
    DbPoint p;
    bool corner;
    NcLoc* b;  // the real location before the tab
    NcbElement before, after;
};

// the elements on either side of the tab; false when none can be found
bool nc_tab_elements(NcbTab* t)
{
    NcLoc* b = nc_loc_prev_real(t->loc);
    NcLoc* n = nc_loc_next_real(t->loc);
    if (!b || !n)
        return false;
    t->b = b;
    const DbPoint bp = ncb_pos(b);
    t->corner = b == t->loc->prev && bp.x == t->p.x && bp.y == t->p.y;
    if (!t->corner) {
        t->before = ncb_of(b, bp, t->p);
        t->after = ncb_of(b, t->p, ncb_pos(n));
        return true;
    }
    NcLoc* a = nc_loc_prev_real(b);
    DbPoint end = bp;
    if (!a) {
        auto* last = static_cast<NcLoc*>(t->list->last);
        a = nc_loc_prev_real(last);
        end = last ? ncb_pos(last) : bp;
    }
    if (!a || end.x != t->p.x || end.y != t->p.y)
        return false;
    t->before = ncb_of(a, ncb_pos(a), t->p);
    t->after = ncb_of(b, t->p, ncb_pos(n));
    return true;
}

// the lead's far point: l along the travel at q, turned by the lead angle
DbPoint ncb_lead(const NcbElement& el, DbPoint q, double l, double angle, bool counter_clockwise)
{
    double ux = 0, uy = 0;
    ncb_heading(el, q, &ux, &uy);
    const DbPoint out = ncb_round(q.x + ux * l, q.y + uy * l);
    return geo_rotate_about(q.x, q.y, out.x, out.y, counter_clockwise ? angle : -angle);
}

// the perforation line beside the route and the drill path of its holes;
// false when the moved elements cannot be joined or no path can be made
bool nc_tab_perf_setup(NcbTab* t, NcbElement* pb, NcbElement* pa, DbPoint* joint, NcPath** drill)
{
    MillTab* tab = t->tab;
    const double q = nc_tab_perf_offset(tab, t->d);
    if (!nc_element_offset(pb, q, tab->side) || !nc_element_offset(pa, q, tab->side) ||
        !nc_elements_join(pb, pa, joint))
        return false;
    NcTool* tool = nc_tab_perf_tool(t->table, tab);
    *drill = nc_path_find_or_add(t->app, t->paths, 3, tool ? tool->reference : 0, t->panel);
    return *drill != nullptr;
}

// the break: the route stops at S half a gap before the tab and starts
// again at E half a gap after it; false when the gap does not fit
bool nc_tab_break(NcbTab* t, DbPoint* s, DbPoint* e, NcLoc** extraction, NcLoc** plunge)
{
    MillTab* tab = t->tab;
    const double h1 = nc_tab_half_gap(t->before, tab, t->d);
    const double h2 = t->corner ? nc_tab_half_gap(t->after, tab, t->d) : h1;
    if (h1 < 0 || h2 < 0 || ncb_length(t->before) <= h1 || ncb_length(t->after) <= h2)
        return false;
    *s = ncb_along(t->before, t->p, h1, false);
    *e = ncb_along(t->after, t->p, h2, true);
    if (t->corner && nc_loc_is_plunge(t->b)) {
        // the tab sits on the start of a closed route: it now starts at E and ends at S
        *extraction = static_cast<NcLoc*>(t->list->last);
        *plunge = t->b;
        nc_loc_set_xy(*extraction, s->x, s->y);
        nc_loc_set_xy(*plunge, e->x, e->y);
        return true;
    }
    if (t->corner) {
        NcLoc* gone = t->b;
        nc_loc_delete(t->app, nullptr, t->list, &gone);
    }
    *extraction = nc_loc_insert_data(t->app, t->list, t->loc->prev, 4, s->x, s->y, nullptr, 0);
    if (!*extraction)
        return false;
    if (t->after.arc)
        *plunge = nc_loc_insert_arc(t->app, t->list, *extraction, 6, e->x, e->y, t->after.c.x, t->after.c.y,
                                    geo_distance(t->after.c.x, t->after.c.y, t->p.x, t->p.y), t->after.dir, 0);
    else
        *plunge = nc_loc_insert_data(t->app, t->list, *extraction, 5, e->x, e->y, nullptr, 0);
    return *plunge != nullptr;
}

// angled exit and entry: the route leaves S and comes back to E along
// leads turned by the lead angle to the tab's side
void nc_tab_exit_entry(NcbTab* t, DbPoint s, DbPoint e, NcLoc* extraction, NcLoc* plunge)
{
    MillTab* tab = t->tab;
    const double lead = tab->lead_length, angle = tab->lead_angle;
    const DbPoint x = ncb_lead(t->before, s, lead, angle, tab->side != 0);
    const NcbElement back = ncb_reversed(t->after);
    const DbPoint n = ncb_lead(back, e, lead, angle, tab->side == 0);
    nc_loc_insert_data(t->app, t->list, extraction->prev, 0, s.x, s.y, nullptr, 0);
    nc_loc_set_xy(extraction, x.x, x.y);
    nc_loc_insert_data(t->app, t->list, plunge->prev, 5, n.x, n.y, nullptr, 0);
    plunge->kind = plunge->kind == 6 ? 2 : 0;
}

// the perforation holes along the moved elements, symmetric about the
// joint, each a location of the route and a hit of the drill path
int nc_tab_perforations(NcbTab* t, const NcbElement& pb, const NcbElement& pa, DbPoint joint, NcPath* drill)
{
    MillTab* tab = t->tab;
    const int count = tab->hole_count;
    const double pitch = double(tab->web) + tab->hole_size;
    std::vector<DbPoint> at(std::size_t(count), joint);
    for (int i = 0; i < count; ++i) {
        const int mid = count / 2;
        double dist = 0;
        bool forward = true;
        if (count % 2) {
            forward = i > mid;
            dist = std::abs(i - mid) * pitch;
        } else {
            forward = i >= mid;
            dist = pitch / 2 + (forward ? i - mid : mid - 1 - i) * pitch;
        }
        if (dist > 0)
            at[std::size_t(i)] = forward ? ncb_along(pa, joint, dist, true) : ncb_along(pb, joint, dist, false);
    }
    NcLoc* after = t->loc;
    for (const DbPoint& q : at) {
        NcLoc* perf = nc_loc_insert_data(t->app, t->list, after, 8, q.x, q.y, tab, 0);
        if (!perf || !nc_loc_append_tab_perf(t->app, nc_path_locs(drill), perf))
            return 0;
        after = perf;
    }
    return 1;
}

int ncb_cut(NcbTab* t)
{
    if (!nc_tab_elements(t))
        return 0;
    MillTab* tab = t->tab;
    // the perforation line first: without it the tab is neither broken nor perforated
    const bool holes = t->perforate && nc_tab_is_perforated(tab) && tab->hole_count > 0;
    NcbElement pb = t->before, pa = t->after;
    DbPoint joint{};
    NcPath* drill = nullptr;
    if (holes && !nc_tab_perf_setup(t, &pb, &pa, &joint, &drill))
        return 0;
    DbPoint s{}, e{};
    NcLoc* extraction = nullptr;
    NcLoc* plunge = nullptr;
    if (!nc_tab_break(t, &s, &e, &extraction, &plunge))
        return 0;
    if (nc_tab_is_exit_entry(tab))
        nc_tab_exit_entry(t, s, e, extraction, plunge);
    return holes ? nc_tab_perforations(t, pb, pa, joint, drill) : 1;
}

}  // namespace

std::int32_t nc_tab_gap(MillTab* tab, std::int32_t d)
{
    if (!tab)
        return 0;
    if (nc_tab_is_perforated(tab) && tab->cutter_size != d)
        return nc_tab_width_for(tab, d) + d;
    return tab->width + d;
}

double nc_tab_perf_offset(MillTab* tab, std::int32_t d)
{
    if (!tab)
        return 0;
    double q = d / 2 - tab->hole_size / 2 - tab->hole_offset;
    if (nc_tab_is_exit_entry(tab) && tab->lead_angle < 0)
        q += std::trunc(std::sin(-tab->lead_angle * M_PI / 180.0) * tab->lead_length);
    return q;
}

int nc_tabs_snap(ListHead* list)
{
    if (!list)
        return 0;
    int any = 0;
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next) {
        if (l->kind != 3)
            continue;
        any = 1;
        MillTab* tab = nc_loc_tab_ref(l);
        const std::int32_t half = tab ? tab->width / 2 : 0;
        if (l->prev && geo_points_near(l->prev->x, l->prev->y, l->x, l->y, half)) {
            const DbPoint p = ncb_pos(l->prev);
            nc_loc_set_xy(l, p.x, p.y);
        }
    }
    return any;
}

int nc_mill_make_tabs(AppState* app, NcToolTable* table, ListHead* paths, ListHead* list, int tool, int perforate,
                      int panel)
{
    if (!list || !nc_tabs_snap(list))
        return 1;
    NcTool* t = nc_tool_find(table, tool);
    const std::int32_t d = t ? nc_tool_size(t) : 0;
    int ok = 1;
    for (auto* l = static_cast<NcLoc*>(list->first); l;) {
        NcLoc* next = l->next;
        if (l->kind == 3) {
            NcbTab work{app, table, paths, list, d, perforate, panel, l, nc_loc_tab_ref(l), DbPoint{l->x, l->y},
                        false, nullptr, {}, {}};
            if (!work.tab || !ncb_cut(&work))
                ok = 0;
        }
        l = next;
    }
    return ok;
}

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
#include "nc/nc_records.h"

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
    while (sweep <= 0.0)
        sweep += 360.0;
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

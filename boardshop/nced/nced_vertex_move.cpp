// NC Move Vertex (1253) and NC Add Vertex (1254): a vertex of a mill path,
// or an end of a slot, dragged to a new place and kept on the cursor for
// further moves; a new vertex inserted into a segment first. Tabs of the two
// segments meeting at a moved vertex keep their proportion along them and
// go when they no longer fit. Only the changes enter the journal, one step
// each.
#include "nced/nced.h"

#include <cmath>
#include <vector>

#include "display/draw/mode_draw.h"
#include "plat/msgbox.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "model/angle_norm.h"

namespace {

constexpr int kVmDrawNormal = 0, kVmDrawErase = 6;
constexpr int kVmRefPath = 45, kVmRefVertex = 46;

bool vm_is_arc(const NcLoc* l) { return l && (l->kind == 2 || l->kind == 6); }
bool vm_is_real(const NcLoc* l) { return l && l->kind != 3 && l->kind != 8; }
bool vm_is_slot(const NcPath* p) { return p && (p->kind == 5 || p->kind == 6); }

double vm_dist(DbPoint a, DbPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// ccw angle of p about c from the x axis, in [0, 2 pi)
double vm_angle(DbPoint c, DbPoint p)
{
    double a = std::atan2(double(p.y) - c.y, double(p.x) - c.x);
    return a < 0 ? a + 2 * M_PI : a;
}
double vm_ccw(double from, double to)
{
    double d = to - from;
    d = angle_raise(d, 2 * M_PI, 0);
    return d;
}

}  // namespace

// ---- tab re-placement and the move itself ----------------------------------------------

namespace {

// Tabs between the locations from and to (the segment's real ends) re-placed
// for the segment's change; the number deleted.
int vm_replace_tabs(AppState* app, LayerRec* layer, ListHead* list, NcLoc* from, NcLoc* to, DbPoint s0, DbPoint e0,
                    DbPoint s1, DbPoint e1)
{
    std::vector<NcLoc*> tabs;
    for (NcLoc* l = from->next; l && l != to; l = l->next)
        if (l->kind == 3)
            tabs.push_back(l);
    if (tabs.empty())
        return 0;
    double m = 0;
    if (NcLoc* after = to->next; after && after->kind == 3 && after->x == e0.x && after->y == e0.y)
        m = nc_tab_width(nc_loc_tab_ref(after)) / 2.0;
    const bool arc = vm_is_arc(from);
    DbPoint c{};
    int dir = 0;
    if (arc) {
        nc_arc_center(from, &c);
        dir = nc_arc_dir(from);
    }
    double lnew = vm_dist(s1, e1);
    if (arc) {
        const double sweep = dir ? vm_ccw(vm_angle(c, e1), vm_angle(c, s1)) : vm_ccw(vm_angle(c, s1), vm_angle(c, e1));
        lnew = sweep * vm_dist(c, s1);
    }
    int deleted = 0;
    bool have_prev = false;
    DbPoint prev_pos{};
    double prev_z = 0;
    for (NcLoc* t : tabs) {
        MillTab* tab = nc_loc_tab_ref(t);
        const double z = tab ? nc_tab_width(tab) : 0;
        const DbPoint q{t->x, t->y};
        DbPoint np{};
        bool keep = true;
        if (lnew < z / 2) {
            keep = false;
        } else if (q.x == s0.x && q.y == s0.y) {
            np = s1;
        } else if (lnew - m < z) {
            keep = false;
        } else if (!arc) {
            const double old_len = vm_dist(s0, e0);
            double d = old_len > 0 ? std::trunc(vm_dist(q, e0) / old_len * lnew) : z / 2;
            if (d < z / 2)
                d = z / 2;
            if (d > lnew - z / 2)
                d = lnew - z / 2;
            geo_point_between(s1.x, s1.y, e1.x, e1.y, std::int32_t(std::lround(lnew)), std::int32_t(d), &np);
        } else {
            // the same share of the sweep from the arc's counter-clockwise first end
            const DbPoint o0 = dir ? e0 : s0, o1 = dir ? s0 : e0;
            const DbPoint n0 = dir ? e1 : s1, n1 = dir ? s1 : e1;
            const double old_sweep = vm_ccw(vm_angle(c, o0), vm_angle(c, o1));
            const double share = old_sweep > 0 ? vm_ccw(vm_angle(c, o0), vm_angle(c, q)) / old_sweep : 0.5;
            const double a = vm_angle(c, n0) + share * vm_ccw(vm_angle(c, n0), vm_angle(c, n1));
            const double r = vm_dist(c, n0);
            np = DbPoint{std::int32_t(std::lround(c.x + r * std::cos(a))), std::int32_t(std::lround(c.y + r * std::sin(a)))};
            if (vm_dist(np, s1) < z / 2 || vm_dist(np, e1) < z / 2)
                keep = false;
        }
        if (keep && have_prev && vm_dist(np, prev_pos) < z / 2 + prev_z / 2)
            keep = false;
        NcLoc* before = t->prev;
        nc_loc_delete(app, layer, list, &t);
        if (!keep) {
            ++deleted;
            continue;
        }
        nc_loc_insert_data(app, list, before, 3, np.x, np.y, tab, 0);
        have_prev = true;
        prev_pos = np;
        prev_z = z;
    }
    return deleted;
}

}  // namespace

DbPoint nced_vertex_target(AppState* app, NcLoc* v, std::int32_t x, std::int32_t y)
{
    auto on_circle = [&](NcLoc* arc) {
        DbPoint c{};
        nc_arc_center(arc, &c);
        const double r = nc_arc_radius(arc);
        const double d = std::hypot(double(x) - c.x, double(y) - c.y);
        if (d <= 0)
            return DbPoint{v->x, v->y};
        return DbPoint{std::int32_t(std::lround(c.x + (x - c.x) * r / d)), std::int32_t(std::lround(c.y + (y - c.y) * r / d))};
    };
    NcLoc* p = nc_loc_prev_real(v);
    if (vm_is_arc(p))
        return on_circle(p);
    if (vm_is_arc(v))
        return on_circle(v);
    return angle_lock_point(app, v->x, v->y, x, y);
}

int nced_move_vertex(AppState* app, LayerRec* layer, NcPath* path, NcLoc* v, std::int32_t x, std::int32_t y)
{
    if (!layer || !path || !v)
        return 0;
    undo_push_recording(1);
    draw_nc_path(app, layer, path, kVmDrawErase);
    if (vm_is_slot(path)) {
        DbPoint s{}, e{};
        nc_path_slot(path, &s, &e);
        ListHead* locs = nc_path_locs(path);
        const bool first = locs && v == locs->first;
        NcPath* n = nc_path_new(app, path->kind, path->tool, path->feed_rate, path->comp_side, path->comp_index,
                                path->sequence, path->panel);
        if (!n) {
            draw_nc_path(app, layer, path, kVmDrawNormal);
            undo_pop_recording();
            return 0;
        }
        if (first)
            nc_path_set_slot(n, x, y, e.x, e.y);
        else
            nc_path_set_slot(n, s.x, s.y, x, y);
        undo_begin_step(app);
        ListHead* paths = lyr_nc_paths(layer);
        nc_path_delete(app, layer, paths, &path);
        nc_path_insert_sorted(app, paths, n);
        nc_path_expand(app, layer, n);
        draw_nc_path(app, layer, n, kVmDrawNormal);
        app_mark_modified(app);
        undo_pop_recording();
        return 1;
    }
    ListHead* list = nc_mill_drawn_locs(path);
    undo_begin_step(app);
    const DbPoint o{v->x, v->y};
    NcLoc* a = v->prev;
    const int kind = v->kind;
    NcLoc* w = nullptr;
    if (vm_is_arc(v)) {
        NcArcData* d = nc_arc_data(v);
        w = nc_loc_insert_arc(app, list, a, kind, x, y, d->cx, d->cy, d->radius, d->direction, 0);
    } else if (kind == 3) {
        w = nc_loc_insert_data(app, list, a, 3, x, y, nc_loc_tab_ref(v), 0);
    } else {
        w = nc_loc_insert_after(app, list, a, kind, x, y);
    }
    if (!w) {
        draw_nc_path(app, layer, path, kVmDrawNormal);
        undo_pop_recording();
        return 0;
    }
    nc_loc_delete(app, layer, list, &v);
    int deleted = 0;
    const DbPoint t{x, y};
    if (NcLoc* r = nc_loc_prev_real(w)) {
        const DbPoint rp{r->x, r->y};
        deleted += vm_replace_tabs(app, layer, list, r, w, rp, o, rp, t);
    }
    if (NcLoc* n = nc_loc_next_real(w)) {
        const DbPoint np{n->x, n->y};
        deleted += vm_replace_tabs(app, layer, list, w, n, o, np, t, np);
    }
    if (deleted && !app->command->macro_running)
        ui_message_box(app, "Mill Tabs on the segment(s) moved were deleted because of lack of space!",
                       "NC Move Vertex");
    nc_path_expand(app, layer, path);
    draw_nc_path(app, layer, path, kVmDrawNormal);
    app_mark_modified(app);
    undo_pop_recording();
    return 1;
}

int nced_vertex_movable(AppState*, ItemRef* ref, void*)
{
    auto* path = static_cast<NcPath*>(ref->w2);
    auto* loc = static_cast<NcLoc*>(ref->w3);
    if (ref->kind != kVmRefVertex || !path || !loc)
        return 0;
    if (path->kind == 1) {
        switch (loc->kind) {
        case 0: case 3: case 4: case 5: case 6:
            return 1;
        case 2: {
            NcLoc* p = nc_loc_prev_real(loc);
            DbPoint c1{}, c2{};
            return vm_is_arc(p) && nc_arc_dir(p) == nc_arc_dir(loc) && nc_arc_center(p, &c1) &&
                   nc_arc_center(loc, &c2) && c1.x == c2.x && c1.y == c2.y;
        }
        default:
            return 0;
        }
    }
    if (vm_is_slot(path)) {
        ListHead* locs = nc_path_locs(path);
        return locs && (loc == locs->first || loc == locs->last);
    }
    return 0;
}

namespace {

// A picked tab stands for the nearest real location, another kind for the
// nearest location of its kind.
NcLoc* vm_stand_in(NcPath* path, NcLoc* picked)
{
    if (path->kind != 1)
        return picked;
    const bool tab = picked->kind == 3;
    NcLoc* best = nullptr;
    double best_d = 0;
    for (auto* l = static_cast<NcLoc*>(nc_mill_drawn_locs(path)->first); l; l = l->next) {
        if (tab ? !vm_is_real(l) : l->kind != picked->kind)
            continue;
        const double d = vm_dist(DbPoint{l->x, l->y}, DbPoint{picked->x, picked->y});
        if (!best || d < best_d) {
            best = l;
            best_d = d;
        }
    }
    return best ? best : picked;
}

int nced_pick_movable_vertex(AppState* app, NcedEditFrame* frame, std::int32_t x, std::int32_t y, VmPickRecord* pick,
                             const char* title)
{
    ItemRef* ref = nced_edit_frame_pick(app, frame, x, y);
    if (!ref) {
        nced_edit_frame_miss(app, frame,
                             "Cannot find moveable vertex within the snap box!\n\nOnly vertices of mill path line "
                             "segments and the end vertices of milled or\ndrilled slots can be moved.  Vertices between "
                             "two arcs are movable only if\nthey are on the same circle.  Vertices created by mill tabs "
                             "are not moveable.\n\nCheck filter and ensure layer is on and object snap is set.",
                             title);
        return 0;
    }
    frame->misses = 0;
    pick->layer = static_cast<LayerRec*>(ref->w1);
    pick->path = static_cast<NcPath*>(ref->w2);
    pick->vertex = vm_stand_in(pick->path, static_cast<NcLoc*>(ref->w3));
    pick->first = pick->vertex;
    ref_release(ref);
    return 1;
}

}  // namespace

int nced_repick_vertex(AppState* app, NcedEditFrame* frame, std::int32_t x, std::int32_t y, VmPickRecord* record)
{
    NcPath* path = record->path;
    edit_filter_range_reset(frame->filter);
    ItemRef* first = nullptr;
    for (int guard = 0; guard < 1000; ++guard) {
        ItemRef* ref = pick_item_near(app, x, y, app_snap_distance(app), frame->filter);
        if (!ref)
            break;
        auto* loc = static_cast<NcLoc*>(ref->w3);
        const bool same = ref->w2 == path;
        const bool again = first && first->w3 == ref->w3 && first->w2 == ref->w2;
        if (same) {
            record->vertex = vm_stand_in(path, loc);
            record->layer = static_cast<LayerRec*>(ref->w1);
            ref_release(ref);
            if (first)
                ref_release(first);
            return 1;
        }
        if (again) {
            ref_release(ref);
            break;
        }
        if (!first)
            first = ref;
        else
            ref_release(ref);
    }
    if (first)
        ref_release(first);
    *record = VmPickRecord{};
    return 0;
}

// ---- the two commands ---------------------------------------------------------------------

namespace {

struct VmCommand {
    NcedEditFrame frame;        // the movable-vertex filter
    NcedEditFrame paths;        // Add Vertex: the path filter
    VmPickRecord pick;
    int attached = 0;
    int add = 0;                // 1 for NC Add Vertex
};
VmCommand g_vm;

const char* vm_title() { return g_vm.add ? "NC Add Vertex" : "NC Move Vertex"; }

void nced_move_vertex_feedback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    NcLoc* v = g_vm.pick.vertex;
    NcPath* p = g_vm.pick.path;
    if (!g_vm.attached || !v || !p)
        return;
    if (vm_is_slot(p)) {
        ListHead* locs = nc_path_locs(p);
        DbPoint s{}, e{};
        nc_path_slot(p, &s, &e);
        const DbPoint other = locs && v == locs->first ? e : s;
        ui_draw_line_xor(app, other.x, other.y, x, y);
        return;
    }
    const DbPoint t = nced_vertex_target(app, v, x, y);
    auto segment = [&](NcLoc* from, DbPoint a, DbPoint b) {
        if (vm_is_arc(from)) {
            DbPoint c{};
            nc_arc_center(from, &c);
            if (nc_arc_dir(from))
                ui_draw_arc_xor(app, c.x, c.y, b.x, b.y, a.x, a.y, 0);
            else
                ui_draw_arc_xor(app, c.x, c.y, a.x, a.y, b.x, b.y, 0);
        } else {
            ui_draw_line_xor(app, a.x, a.y, b.x, b.y);
        }
    };
    if (NcLoc* r = nc_loc_prev_real(v))
        segment(r, DbPoint{r->x, r->y}, t);
    if (NcLoc* n = nc_loc_next_real(v))
        segment(v, t, DbPoint{n->x, n->y});
}

void vm_end(AppState* app)
{
    ui_feedback_set(app, 0, nullptr, nullptr);
    nced_tool_filter_begin(app, nc_add_settings(app), 1);
    if (g_vm.paths.filter)
        edit_filter_free(app, g_vm.paths.filter);
    g_vm.paths.filter = nullptr;
    nced_edit_frame_end(app, &g_vm.frame);
    undo_pop_recording();
    g_vm = VmCommand{};
}

void vm_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1185);
    ui_toolbar_add(app, 1104);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1106);
    ui_toolbar_add_tab(app, 2, 0.5833);
    ui_toolbar_add(app, 1128);
    ui_toolbar_arrange(app);
    ui_ortho_set(app, app->session->ortho_mode);
}

bool vm_start(AppState* app, int add)
{
    g_vm = VmCommand{};
    g_vm.add = add;
    undo_push_recording(0);
    if (!nced_edit_frame_begin(app, &g_vm.frame, nced_vertex_movable, 2)) {
        vm_end(app);
        return false;
    }
    if (add) {
        g_vm.paths.filter = edit_filter_new(app);
        if (!g_vm.paths.filter) {
            vm_end(app);
            return false;
        }
        edit_filter_set_all_kinds(app, g_vm.paths.filter, 0);
        edit_filter_set_nc_paths(app, g_vm.paths.filter, 1);
        edit_filter_nc_layers_only(app, g_vm.paths.filter);
    }
    vm_toolbar(app);
    ui_feedback_set_callback(app, nced_move_vertex_feedback, nullptr);
    return true;
}

// the attached vertex moved to the target of the point, then picked again
void vm_move(AppState* app, std::int32_t x, std::int32_t y)
{
    const DbPoint t = nced_vertex_target(app, g_vm.pick.vertex, x, y);
    if (!nced_move_vertex(app, g_vm.pick.layer, g_vm.pick.path, g_vm.pick.vertex, t.x, t.y))
        return;
    edit_filter_range_reset(g_vm.frame.filter);
    if (g_vm.paths.filter)
        edit_filter_range_reset(g_vm.paths.filter);
    edit_filter_range_reset(edit_filter_current(app));
    g_vm.pick.at = t;
    if (vm_is_slot(g_vm.pick.path)) {
        // the slot was replaced: find the new one's end at the target
        g_vm.pick.path = nullptr;
        edit_filter_range_reset(g_vm.frame.filter);
        ItemRef* ref = pick_item_near(app, t.x, t.y, app_snap_distance(app), g_vm.frame.filter);
        if (ref) {
            g_vm.pick.layer = static_cast<LayerRec*>(ref->w1);
            g_vm.pick.path = static_cast<NcPath*>(ref->w2);
            g_vm.pick.vertex = static_cast<NcLoc*>(ref->w3);
            ref_release(ref);
        }
        g_vm.attached = g_vm.pick.path != nullptr;
        return;
    }
    g_vm.attached = nced_repick_vertex(app, &g_vm.frame, t.x, t.y, &g_vm.pick);
}

void vm_point(AppState* app, std::int32_t x, std::int32_t y)
{
    if (g_vm.attached) {
        vm_move(app, x, y);
        return;
    }
    if (g_vm.add) {
        LayerRec* layer = nullptr;
        NcPath* path = nullptr;
        NcLoc* s = nullptr;
        DbPoint f{};
        if (!nced_find_insert_point(app, g_vm.paths.filter, x, y, &layer, &path, &s, &f))
            return;
        NcLoc* v = nced_insert_vertex(app, layer, path, s, f.x, f.y);
        if (!v)
            return;
        g_vm.pick = VmPickRecord{layer, path, v, v, f};
        g_vm.attached = 1;
        edit_filter_range_reset(edit_filter_current(app));
        return;
    }
    DbPoint at{x, y};
    snap_object_point(app, x, y, &at);
    VmPickRecord p;
    if (nced_pick_movable_vertex(app, &g_vm.frame, at.x, at.y, &p, vm_title())) {
        p.at = at;
        g_vm.pick = p;
        g_vm.attached = 1;
    }
}

int vm_command(AppState* app, int x, int y, int event, int add)
{
    if (event == 0) {
        if (!vm_start(app, add))
            return 1;
    } else if (!g_vm.frame.active) {
        return 1;
    }
    switch (event) {
    case 1:
        vm_point(app, x, y);
        break;
    case 3:
        vm_end(app);
        return 1;
    case 4:
        if (!g_vm.attached) {
            vm_end(app);
            return 1;
        }
        g_vm.attached = 0;
        g_vm.pick = VmPickRecord{};
        break;
    case 5:
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 6:
        edit_filter_nc_layers_only(app, g_vm.frame.filter);
        if (g_vm.paths.filter)
            edit_filter_nc_layers_only(app, g_vm.paths.filter);
        ui_feedback_set_callback(app, nced_move_vertex_feedback, nullptr);
        break;
    default:
        break;
    }
    if (add)
        ui_status_message(app, g_vm.attached ? "NC Add Vertex - Select new location..."
                                              : "NC Add Vertex - Select a point on a mill path...");
    else
        ui_status_message(app, g_vm.attached ? "NC Move Vertex - Select new location..."
                                              : "NC Move Vertex - Select vertex to move...");
    return 1;
}

}  // namespace

// ---- inserting vertices --------------------------------------------------------------------

NcLoc* nced_insert_position(NcLoc* s, NcLoc* e, std::int32_t x, std::int32_t y)
{
    if (!s)
        return nullptr;
    NcLoc* after = s;
    if (vm_is_arc(s)) {
        DbPoint c{};
        nc_arc_center(s, &c);
        const int dir = nc_arc_dir(s);
        const double a0 = vm_angle(c, DbPoint{s->x, s->y});
        auto along = [&](DbPoint p) {
            return dir ? vm_ccw(vm_angle(c, p), a0) : vm_ccw(a0, vm_angle(c, p));
        };
        const double target = along(DbPoint{x, y});
        for (NcLoc* l = s; l && l != e; l = l->next)
            if (along(DbPoint{l->x, l->y}) < target)
                after = l;
        return after;
    }
    const double target = vm_dist(DbPoint{s->x, s->y}, DbPoint{x, y});
    for (NcLoc* l = s; l && l != e; l = l->next)
        if (vm_dist(DbPoint{s->x, s->y}, DbPoint{l->x, l->y}) < target)
            after = l;
    return after;
}

NcLoc* nced_insert_vertex(AppState* app, LayerRec* layer, NcPath* path, NcLoc* s, std::int32_t x, std::int32_t y)
{
    ListHead* list = nc_mill_drawn_locs(path);
    NcLoc* a = list ? nced_insert_position(s, nc_loc_next_real(s), x, y) : nullptr;
    if (!a)
        return nullptr;
    undo_push_recording(1);
    undo_begin_step(app);
    draw_nc_path(app, layer, path, kVmDrawErase);
    NcLoc* made = nullptr;
    if (vm_is_arc(s)) {
        DbPoint c{};
        nc_arc_center(s, &c);
        made = nc_loc_insert_arc(app, list, a, 2, x, y, c.x, c.y, nc_arc_radius(s), nc_arc_dir(s), 0);
    } else {
        made = nc_loc_insert_after(app, list, a, 0, x, y);
    }
    nc_path_expand(app, layer, path);
    draw_nc_path(app, layer, path, kVmDrawNormal);
    if (made)
        app_mark_modified(app);
    undo_pop_recording();
    return made;
}

int nced_find_insert_point(AppState* app, SelectionFilter* filter, std::int32_t x, std::int32_t y, LayerRec** layer,
                           NcPath** path, NcLoc** s, DbPoint* point)
{
    const std::int32_t r = app_snap_distance(app);
    ListHead* found = pick_items_in_area(app, x - r, y + r, x + r, y - r, 1, filter);
    if (!found)
        return 0;
    int best_class = -1;
    double best_d = 0;
    bool any = false;
    for (auto* ref = static_cast<ItemRef*>(found->first); ref; ref = ref->next) {
        auto* p = static_cast<NcPath*>(ref->w2);
        if (ref->kind != kVmRefPath || !p || p->kind != 1)
            continue;
        NcLoc* seg = nullptr;
        DbPoint f{};
        const std::int32_t d = nced_nearest_segment(app, x, y, p, &seg, &f);
        if (!seg)
            continue;
        NcLoc* e = nc_loc_next_real(seg);
        int cls = 2;
        if ((f.x == seg->x && f.y == seg->y) || (e && f.x == e->x && f.y == e->y)) {
            cls = 0;
        } else {
            for (NcLoc* l = seg->next; l && l != e; l = l->next)
                if (l->kind == 3 && vm_dist(DbPoint{l->x, l->y}, f) <= nc_tab_width(nc_loc_tab_ref(l)) / 2.0)
                    cls = 1;
        }
        const bool take = !any || (cls == 2 && best_class != 2) || (cls == 2 && best_class == 2 && d < best_d) ||
                          (cls != 2 && best_class != 2 && d < best_d);
        if (take) {
            any = true;
            best_class = cls;
            best_d = d;
            *layer = static_cast<LayerRec*>(ref->w1);
            *path = p;
            *s = seg;
            *point = f;
        }
    }
    ref_release_list(found);
    lst_free_head(found);
    if (!any)
        return 0;
    if (best_class != 2) {
        ui_message_box_style(app, best_class == 0 ? "Cannot add a vertex at an existing vertex!"
                                                  : "Cannot add a vertex in a Mill Tab!",
                             "NC Add Vertex", plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

int nced_move_vertex_cmd(AppState* app, int x, int y, int event) { return vm_command(app, x, y, event, 0); }
int nced_add_vertex_cmd(AppState* app, int x, int y, int event) { return vm_command(app, x, y, event, 1); }
int cmd_nc_edit_move_millvtx(AppState* app, int x, int y, int event) { return nced_move_vertex_cmd(app, x, y, event); }
int cmd_nc_edit_add_millvtx(AppState* app, int x, int y, int event) { return nced_add_vertex_cmd(app, x, y, event); }

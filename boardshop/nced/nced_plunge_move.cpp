// NC Move Plunge/Extract (1275): a closed mill path, or one whose ends
// overlap, rebuilt to plunge at a picked point, run once around and extract
// there (or after the old overlap). Open paths keep their ends. The rebuild
// is one undo step; the working copy never enters the journal.
#include "nced/nced.h"

#include <cmath>
#include <cstdlib>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/msgbox.h"

namespace {

// Moves the start of a mill path by rebuilding its location list in a new order. A command event
// first picks a path and a point on it; the pick classifies how the path's ends meet, and that
// class decides how the rebuild joins the old end to the old start. The rebuild works from a copy
// of the list, since the original is emptied before being refilled in place. The classification
// must come from the same list that is rebuilt, and it is worthless once the path has changed. The
// command frame is the one state kept between events.
constexpr const char* kPmTitle = "NC Move Plunge/Extract";
constexpr int kPmRefPath = 45;
constexpr int kPmDrawNormal = 0, kPmDrawErase = 6;

bool pm_is_arc(const NcLoc* l) { return l && (l->kind == 2 || l->kind == 6); }
// Kinds 3 and 8 sit in the list between path vertices without being vertices, so segment geometry
// must step over them.
bool pm_is_real(const NcLoc* l) { return l && l->kind != 3 && l->kind != 8; }

NcLoc* pm_first_real(ListHead* list)
{
    // A null or empty list gives null. The first entry may itself be a kind that is no vertex,
    // hence the step forward.
    auto* l = static_cast<NcLoc*>(list ? list->first : nullptr);
    return l && !pm_is_real(l) ? nc_loc_next_real(l) : l;
}

// The distance from the point to the segment starting at a, and its nearest point.
double pm_seg_distance(NcLoc* a, std::int32_t x, std::int32_t y, DbPoint* nearest)
{
    NcLoc* b = nc_loc_next_real(a);
    // The last vertex starts no segment, so the distance to the vertex itself is the answer.
    if (!b) {
        *nearest = DbPoint{a->x, a->y};
        return std::hypot(double(x) - a->x, double(y) - a->y);
    }
    ArcGeom arc{};
    if (pm_is_arc(a) && nc_step_arc(a, b, &arc)) {
        std::int32_t d = geo_point_arc_distance(x, y, &arc, nearest);
        // The arc distance may come back negative, and callers compare magnitudes.
        return std::abs(double(d));
    }
    double fx = 0, fy = 0;
    // The distance stays unrounded for comparing candidates, while the nearest point is rounded
    // because locations hold whole database units.
    const double d = geo_point_segment_distance_f(x, y, a->x, a->y, b->x, b->y, 1, &fx, &fy);
    *nearest = DbPoint{std::int32_t(std::lround(fx)), std::int32_t(std::lround(fy))};
    return d;
}

// Counts a point as lying on a segment within one database unit, which absorbs the rounding of
// coordinates. A vertex without a successor starts no segment and never matches.
bool pm_on_segment(NcLoc* a, DbPoint p)
{
    DbPoint n{};
    return a && nc_loc_next_real(a) && pm_seg_distance(a, p.x, p.y, &n) <= 1.0;
}

// the kind class of the appending rule: extraction and plunge count as a
// point, a plunge/arc as an arc start
int pm_class(int kind)
{
    if (kind == 4 || kind == 5)
        return 0;
    if (kind == 6)
        return 2;
    return kind;
}

}  // namespace

// Tells how the ends meet: 0 open, 1 same point, 2 the end lies on the first segment, 3 the start
// lies on the last segment, 4 both. The coincidence test comes first, because ends that coincide
// would also pass the segment tests.
int nced_path_loop_class(ListHead* list)
{
    NcLoc* f = pm_first_real(list);
    auto* l = static_cast<NcLoc*>(list ? list->last : nullptr);
    if (!f || !l || f == l)
        return 0;
    if (f->x == l->x && f->y == l->y)
        return 1;
    // A lone straight segment contains both of its own ends. From (0,0) to (100,0) it would pass
    // both tests below and count as class 4, so it is ruled out here.
    if (nced_segment_count(list) == 1 && !pm_is_arc(f))
        return 0;
    NcLoc* last_start = nc_loc_prev_real(l);
    const bool end_on_first = pm_on_segment(f, DbPoint{l->x, l->y});
    const bool start_on_last = pm_on_segment(last_start, DbPoint{f->x, f->y});
    if (end_on_first && start_on_last)
        return 4;
    if (end_on_first)
        return 2;
    if (start_on_last)
        return 3;
    return 0;
}

// Finds the location whose segment takes the new plunge and puts the exact point in out. An exact
// hit on a location wins at once, then a hit inside a tab's extents, else the nearest segment. It
// sets no distance limit, so the caller must already know the path is near. Null means that no
// segment was found, as with a list of one location.
NcLoc* nced_plunge_candidate(AppState* app, LayerRec* layer, NcPath* path, ListHead* list, std::int32_t x,
                             std::int32_t y, DbPoint* out)
{
    (void)app;
    const std::int32_t tool = nc_layer_tool_size(layer, path->tool);
    NcLoc* best = nullptr;
    double best_d = 0;
    // The last location is left out because no segment starts there.
    for (auto* l = static_cast<NcLoc*>(list->first); l && l != list->last; l = l->next) {
        if (l->x == x && l->y == y) {
            *out = DbPoint{x, y};
            return l->kind == 3 ? nc_loc_prev_real(l) : l;
        }
        // A tab starts no segment, so the vertex before it stands for the segment, and the point
        // snaps to the tab's own location.
        if (l->kind == 3) {
            Box box{};
            if (nc_tab_extents(app, nc_loc_tab_ref(l), l->x, l->y, tool, &box) && geo_point_in_box(x, y, &box)) {
                *out = DbPoint{l->x, l->y};
                return nc_loc_prev_real(l);
            }
            continue;
        }
        if (!pm_is_real(l))
            continue;
        DbPoint n{};
        const double d = pm_seg_distance(l, x, y, &n);
        // On a tie the later segment wins. A point equally far from two segments that share a
        // corner is therefore given to the one leaving the corner.
        if (!best || d <= best_d) {
            best = l;
            best_d = d;
            *out = n;
        }
    }
    return best;
}

// Appends a copy of x with its kind suited to its new place: the first entry becomes a plunge, and
// a later one loses its plunge or extraction role. A location is dropped when it has the same
// point and class as the current last one. For a closed path, a repeated start of kind 5 after a
// kind 0 at the same point has class 0 twice and is skipped.
void nced_append_adjusted(AppState* app, ListHead* list, NcLoc* x)
{
    auto* z = static_cast<NcLoc*>(list->last);
    if (z && pm_class(z->kind) == pm_class(x->kind) && z->x == x->x && z->y == x->y)
        return;
    int kind = x->kind;
    // Only an empty list turns a vertex into a plunge, so the order of the calls decides where the
    // path starts.
    if (!z) {
        if (kind == 0 || kind == 4)
            kind = 5;
        else if (kind == 2)
            kind = 6;
    } else {
        if (kind == 4 || kind == 5)
            kind = 0;
        else if (kind == 6)
            kind = 2;
    }
    // The kind tested here is the adjusted one. Arc kinds stay arc kinds through the adjustment,
    // so x still supplies the arc data.
    if (kind == 2 || kind == 6) {
        NcArcData* a = nc_arc_data(x);
        nc_loc_insert_arc(app, list, z, kind, x->x, x->y, a->cx, a->cy, a->radius, a->direction, 0);
    } else if (kind == 3 || kind == 8) {
        nc_loc_insert_data(app, list, z, kind, x->x, x->y, nc_loc_tab_ref(x), 0);
    } else {
        nc_loc_insert_after(app, list, z, kind, x->x, x->y);
    }
}

namespace {

// a vertex of the first segment's kind at the point (arc data of c's first)
void pm_append_vertex(AppState* app, ListHead* list, NcLoc* first, DbPoint at)
{
    if (pm_is_arc(first)) {
        NcArcData* a = nc_arc_data(first);
        nc_loc_append_arc(app, list, at.x, at.y, a->cx, a->cy, a->radius, a->direction);
    } else {
        nc_loc_append_point(app, list, at.x, at.y);
    }
}

// the point o beyond `to` on the segment arriving from `from` (along its arc)
DbPoint pm_beyond(NcLoc* from, DbPoint to, double o)
{
    if (pm_is_arc(from)) {
        DbPoint c{};
        nc_arc_center(from, &c);
        DbPoint out{};
        geo_point_along_arc(c.x, c.y, to.x, to.y, nc_arc_dir(from), o, &out);
        return out;
    }
    DbPoint out{};
    geo_extend_segment(from->x, from->y, to.x, to.y, std::int32_t(std::lround(o)), &out);
    return out;
}

// the point o from `at` along the segment starting at `from` toward its end
DbPoint pm_along(NcLoc* from, double o)
{
    if (pm_is_arc(from)) {
        DbPoint c{};
        nc_arc_center(from, &c);
        DbPoint out{};
        geo_point_along_arc(c.x, c.y, from->x, from->y, nc_arc_dir(from), o, &out);
        return out;
    }
    NcLoc* b = nc_loc_next_real(from);
    // Without a following vertex there is no direction, and the start point is returned unchanged.
    DbPoint out{from->x, from->y};
    if (b)
        geo_point_toward(b->x, b->y, from->x, from->y, std::int32_t(std::lround(o)), &out);
    return out;
}

// True when a closed path's old start no longer marks a corner, so that it can go once the plunge
// has moved. For lines, the start must lie within one unit of the line through its neighbours:
// (50,0) between (0,0) and (100,0) is redundant. For arcs, both sides must share centre and
// direction. It relies on the first and last locations being the same point.
bool pm_redundant_first(ListHead* c)
{
    auto* f = static_cast<NcLoc*>(c->first);
    auto* l = static_cast<NcLoc*>(c->last);
    NcLoc* before = nc_loc_prev_real(l);
    NcLoc* after = nc_loc_next_real(f);
    if (!before || !after)
        return false;
    if (!pm_is_arc(f))
        return !pm_is_arc(before) &&
               geo_point_segment_distance_f(f->x, f->y, before->x, before->y, after->x, after->y, 0, nullptr,
                                            nullptr) < 1.0;
    DbPoint c1{}, c2{};
    return pm_is_arc(before) && nc_arc_center(f, &c1) && nc_arc_center(before, &c2) && c1.x == c2.x &&
           c1.y == c2.y && nc_arc_dir(f) == nc_arc_dir(before);
}

}  // namespace

// Rebuilds the path to start at (x, y), a point on the segment starting at s. Here s must belong
// to the path's drawn list and cls must be its non-zero loop class. The new list is the copy from
// the new point to its end, then from its start up to the new point, then an extraction. Returns 1
// when rebuilt and 0 otherwise.
int nced_move_plunge(AppState* app, LayerRec* layer, NcPath* path, NcLoc* s, std::int32_t x, std::int32_t y, int cls)
{
    ListHead* list = nc_mill_drawn_locs(path);
    if (!list || !s)
        return 0;
    // The path already plunges there, so no undo step is opened for nothing.
    if (s == list->first && s->x == x && s->y == y)
        return 0;
    undo_push_recording(0);
    ListHead* c = nc_loc_list_dup(app, list);
    undo_pop_recording();
    if (!c)
        return 0;
    NcLoc* s2 = nullptr;
    // The segment pointer belongs to the list about to be deleted, so its twin in the copy is
    // found by coordinates. When several locations share the point, the first one is taken.
    for (auto* l = static_cast<NcLoc*>(c->first); l; l = l->next)
        if (l->x == s->x && l->y == s->y) {
            s2 = l->kind == 3 ? nc_loc_prev_real(l) : l;
            break;
        }
    if (!s2) {
        undo_push_recording(0);
        nc_loc_list_free(app, nullptr, &c);
        undo_pop_recording();
        return 0;
    }
    // The step opens only after the copy and its segment are known, so the returns above leave no
    // empty step behind. Deleting the old locations is recorded, and the same list head is then
    // refilled.
    undo_begin_step(app);
    nc_loc_delete_list(app, lyr_nc_paths(layer), list);
    auto* cf = static_cast<NcLoc*>(c->first);
    auto* cl = static_cast<NcLoc*>(c->last);
    // The old ends are kept by value, because the joining below needs them whichever locations get
    // copied.
    const DbPoint f0{cf->x, cf->y}, l0{cl->x, cl->y};
    undo_push_recording(0);
    // Tabs may lie between the two vertices, so the place for the new vertex is looked up rather
    // than taken as directly behind s2.
    NcLoc* at = nced_insert_position(s2, nc_loc_next_real(s2), x, y);
    NcLoc* n = nullptr;
    // Splitting an arc gives the new vertex the same centre, radius and direction, so both halves
    // stay on the old curve.
    if (pm_is_arc(s2)) {
        NcArcData* a = nc_arc_data(s2);
        n = nc_loc_insert_arc(app, c, at, 6, x, y, a->cx, a->cy, a->radius, a->direction, 0);
    } else {
        n = nc_loc_insert_after(app, c, at, 5, x, y);
    }
    undo_pop_recording();
    if (!n) {
        undo_push_recording(0);
        nc_loc_list_free(app, nullptr, &c);
        undo_pop_recording();
        return 0;
    }
    // The old last location is left out, since its point is supplied by the joining below where it
    // is needed.
    for (NcLoc* l = n; l && l != cl; l = l->next)
        nced_append_adjusted(app, list, l);
    NcLoc* from = cf;
    if (cls == 1) {
        if (pm_redundant_first(c))
            from = cf->next;
    } else if (cls == 2) {
        // The old end becomes a corner on the first segment and the piece before it is dropped.
        // Take (0,0), (100,0), (100,50), (10,50), (10,0) with the new plunge at (100,20). The
        // result is (100,20), (100,50), (10,50), (10,0), (100,0), and extraction at (100,20).
        pm_append_vertex(app, list, cf, l0);
        from = cf->next;
    } else if (cls == 3) {
        from = cf->next;
    } else if (cls == 4) {
        // the start lies on the last segment and the end on the first: the
        // old overlap is run again by the end, so the way on starts at the
        // first segment's end
        from = cf->next;
    }
    // When the new vertex directly follows the start and the start is skipped, from equals n and
    // nothing is added.
    for (NcLoc* l = from; l && l != n; l = l->next)
        nced_append_adjusted(app, list, l);
    const DbPoint q{x, y};
    if (cls == 4) {
        auto* nf = static_cast<NcLoc*>(list->first);
        NcLoc* nf_end = nf ? nc_loc_next_real(nf) : nullptr;
        double first_len = nf && nf_end ? nced_seg_length(nf) : 0;
        // The overlap is measured straight between the old ends, and is capped so that the
        // extraction stays within the new first segment.
        double o = std::hypot(double(f0.x) - l0.x, double(f0.y) - l0.y);
        if (first_len < o)
            o = first_len;
        if (o > 0) {
            auto* last = static_cast<NcLoc*>(list->last);
            // If the new point coincides with an old vertex, that vertex was just appended, and
            // the arriving segment starts one vertex earlier.
            NcLoc* last_start = last && !(last->x == q.x && last->y == q.y) ? last : nc_loc_prev_real(last);
            const DbPoint e1 = last_start ? pm_beyond(last_start, q, o) : q;
            const DbPoint e2 = pm_along(nf, o);
            // A vertex is needed at the new point only if the path turns there. With an overlap of
            // 20 and a plunge at (50,0) on a straight run along x, both points are (70,0) and the
            // last segment simply runs on. At a corner (100,0) turning up, they are (120,0) and
            // (100,20), so the corner is added first.
            if (e1.x != e2.x || e1.y != e2.y)
                pm_append_vertex(app, list, nf, q);
            nc_loc_append_extract(app, list, e2.x, e2.y);
        } else {
            nc_loc_append_extract(app, list, q.x, q.y);
        }
    } else {
        nc_loc_append_extract(app, list, q.x, q.y);
    }
    NcToolTable* table = lyr_tool_table(layer);
    // Cleanup gets half the tool size, or half the compensation amount when the table uses
    // compensation and the path has an index.
    std::int32_t radius = nc_layer_tool_size(layer, path->tool) / 2;
    if (table && table->use_comp && path->comp_index > 0)
        radius = std::abs(nc_comp_offset(table, path->tool, path->comp_index)) / 2;
    nced_loc_cleanup(app, layer, list, radius);
    undo_push_recording(0);
    nc_loc_list_free(app, nullptr, &c);
    undo_pop_recording();
    return 1;
}

namespace {

// Lives from event 0 to event 3 or 4; its active flag guards the events between.
NcedEditFrame g_pm;

int pm_accept(AppState*, ItemRef* ref, void*)
{
    auto* path = static_cast<NcPath*>(ref->w2);
    return (ref->kind == kPmRefPath || ref->kind == 46) && path && path->kind == 1;
}

}  // namespace

// Returns the loop class 1 to 4 with the four outputs set, or 0 for open paths only, 5 for a
// refused spot, 6 for nothing found and 7 for no NC layers. The outputs are written only on
// success.
int nced_pick_plunge_path(AppState* app, std::int32_t x, std::int32_t y, SelectionFilter* filter, LayerRec** layer,
                          NcPath** path, NcLoc** s, DbPoint* point)
{
    if (!edit_filter_nc_layers_only(app, filter))
        return 7;
    std::int32_t r = app_snap_distance(app);
    if (r <= 2)
        r = 2;
    ListHead* found = pick_items_in_area(app, x - r, y + r, x + r, y - r, 1, filter);
    if (!found || !found->first) {
        if (found) {
            ref_release_list(found);
            lst_free_head(found);
        }
        return 6;
    }
    int result = 0;
    bool open_seen = false, refused = false;
    // Open or refused paths do not end the search, so a usable path lying under the same point is
    // still found.
    for (auto* ref = static_cast<ItemRef*>(found->first); ref && !result; ref = ref->next) {
        auto* p = static_cast<NcPath*>(ref->w2);
        auto* ly = static_cast<LayerRec*>(ref->w1);
        if (ref->kind != kPmRefPath || !p || p->kind != 1)
            continue;
        ListHead* list = nc_mill_drawn_locs(p);
        const int cls = nced_path_loop_class(list);
        if (cls == 0) {
            open_seen = true;
            continue;
        }
        DbPoint q{};
        NcLoc* seg = nced_plunge_candidate(app, ly, p, list, x, y, &q);
        if (!seg)
            continue;
        // These segments carry the loose end beyond the crossing. In class 2 that is the piece
        // before the old end on the first segment, in class 3 the piece after the old start on the
        // last one.
        if ((cls == 2 && (seg->kind == 5 || seg->kind == 6)) || (cls == 3 && seg->next && seg->next->kind == 4)) {
            refused = true;
            continue;
        }
        result = cls;
        *layer = ly;
        *path = p;
        *s = seg;
        *point = q;
    }
    ref_release_list(found);
    lst_free_head(found);
    if (result)
        return result;
    // A refusal says more to the user than an open path, and an open path more than an empty pick.
    return refused ? 5 : open_seen ? 0 : 6;
}

int nced_move_plunge_cmd(AppState* app, int x, int y, int event)
{
    if (event == 0) {
        for (auto& text : app->session->filter_texts)
            text[0] = '\0';
        if (!nced_edit_frame_begin(app, &g_pm, pm_accept, 1)) {
            nced_edit_frame_end(app, &g_pm);
            return 1;
        }
        nced_edit_frame_toolbar(app);
    } else if (!g_pm.active) {
        // Events arriving while the frame is not active are swallowed.
        return 1;
    }
    switch (event) {
    case 1: {
        LayerRec* layer = nullptr;
        NcPath* path = nullptr;
        NcLoc* s = nullptr;
        DbPoint q{};
        const int result = nced_pick_plunge_path(app, x, y, g_pm.filter, &layer, &path, &s, &q);
        const unsigned style = plat::MB_OK | plat::MB_ICONEXCLAMATION;
        // Any pick that reached a path or a definite answer ends the run of misses.
        if (result != 6)
            g_pm.misses = 0;
        if (result == 0) {
            ui_message_box_style(app,
                                 "The selected mill path is not a closed mill path, the plunge/extract\npoints must "
                                 "remain at the ends of the path!\nUse Edit | Change | Path Direction to switch the "
                                 "plunge/extract points.",
                                 kPmTitle, style);
        } else if (result == 5) {
            ui_message_box_style(app, "The plunge/extract point can not be moved to the selected location.", kPmTitle,
                                 style);
        } else if (result == 6) {
            nced_edit_frame_miss(app, &g_pm,
                                 "No mill path found at selected location.  Check filter and ensure layer is on and "
                                 "object snap is set.",
                                 kPmTitle);
        } else if (result == 7) {
            ui_message_box_style(app, "No NC layers are on!", kPmTitle, style);
        } else {
            // Erasing must come before the rebuild, while the path still has the shape on the
            // screen. The redraw below runs even when nothing moved, or the path would stay
            // erased.
            draw_nc_path(app, layer, path, kPmDrawErase);
            if (nced_move_plunge(app, layer, path, s, q.x, q.y, result)) {
                app_mark_modified(app);
                edit_filter_range_reset(edit_filter_current(app));
                nc_path_expand(app, layer, path);
            }
            draw_nc_path(app, layer, path, kPmDrawNormal);
        }
        break;
    }
    case 3:
    case 4:
        nced_edit_frame_end(app, &g_pm);
        return 1;
    default:
        break;
    }
    ui_status_message(app, "NC Move Plunge/Extract - Select new plunge point on mill path...");
    return 1;
}

int cmd_nc_edit_move_plunge_extract(AppState* app, int x, int y, int event)
{
    return nced_move_plunge_cmd(app, x, y, event);
}

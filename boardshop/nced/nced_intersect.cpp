// NC Add Vertex at Intersection (1276): vertices inserted wherever selected
// mill paths cross or touch themselves or the other mill paths of their
// layer, so later edits can cut them there. Points within one unit of a
// segment's end are not inserted again, so a second run adds nothing.
#include "nced/nced.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_select_engine.h"

namespace {

constexpr const char* kIvTitle = "NC Add Intersection Vertex";
constexpr int kIvRefPath = 45;
constexpr int kIvLayerNc = 21;
constexpr int kIvDrawNormal = 0;

bool iv_is_arc(const NcLoc* l) { return l && (l->kind == 2 || l->kind == 6); }

// One segment: its start location and the real location ending it.
struct IvSeg {
    NcLoc* s;
    NcLoc* e;
};

bool iv_near(DbPoint p, const NcLoc* l) { return geo_points_near(p.x, p.y, l->x, l->y, 1) != 0; }
bool iv_near_end(DbPoint p, const IvSeg& g) { return iv_near(p, g.s) || iv_near(p, g.e); }

std::vector<IvSeg> iv_segments(NcPath* path)
{
    std::vector<IvSeg> out;
    ListHead* list = nc_mill_drawn_locs(path);
    auto* a = static_cast<NcLoc*>(list ? list->first : nullptr);
    if (a && (a->kind == 3 || a->kind == 8))
        a = nc_loc_next_real(a);
    for (; a; a = nc_loc_next_real(a))
        if (NcLoc* b = nc_loc_next_real(a))
            out.push_back({a, b});
    return out;
}

// the segment's arc, counter-clockwise (vertices inserted into it since do
// not change its circle or its ends)
bool iv_arc(const IvSeg& g, ArcGeom* arc)
{
    if (!iv_is_arc(g.s))
        return false;
    DbPoint c{};
    nc_arc_center(g.s, &c);
    if (nc_arc_dir(g.s))
        *arc = ArcGeom{c.x, c.y, g.e->x, g.e->y, g.s->x, g.s->y};
    else
        *arc = ArcGeom{c.x, c.y, g.s->x, g.s->y, g.e->x, g.e->y};
    return true;
}

// a vertex at the point in the segment (an arc start on an arc); the
// segment's end stays the same location, so the caller's list goes on
int iv_insert(AppState* app, NcPath* path, IvSeg& g, DbPoint p)
{
    ListHead* list = nc_mill_drawn_locs(path);
    NcLoc* after = nced_insert_position(g.s, g.e, p.x, p.y);
    if (!after)
        return 0;
    NcLoc* made = nullptr;
    if (iv_is_arc(g.s)) {
        DbPoint c{};
        nc_arc_center(g.s, &c);
        made = nc_loc_insert_arc(app, list, after, 2, p.x, p.y, c.x, c.y, nc_arc_radius(g.s), nc_arc_dir(g.s), 0);
    } else {
        made = nc_loc_insert_after(app, list, after, 0, p.x, p.y);
    }
    if (!made)
        return 0;
    nc_path_set_changed(path);
    app_mark_modified(app);
    return 1;
}

// 1 when the end point lies on the straight segment g
bool iv_on_line(DbPoint p, const IvSeg& g)
{
    if (iv_near_end(p, g))
        return true;
    double fx = 0, fy = 0;
    const double d = geo_point_segment_distance_f(p.x, p.y, g.s->x, g.s->y, g.e->x, g.e->y, 0, &fx, &fy);
    return d < 1.0 && geo_point_in_segment_range(p.x, p.y, g.s->x, g.s->y, g.e->x, g.e->y);
}

// The points of segments a (of path pa) and b (of pb) inserted into each
// other; the vertices added.
int nced_intersect_segments(AppState* app, NcPath* pa, IvSeg a, NcPath* pb, IvSeg b)
{
    ArcGeom arc_a{}, arc_b{};
    const bool ra = iv_arc(a, &arc_a), rb = iv_arc(b, &arc_b);
    DbPoint pts[2]{};
    int n = 0;
    if (ra || rb) {
        if (ra && rb) {
            n = geo_arc_arc_intersect(&arc_a, &arc_b, &pts[0], &pts[1]);
        } else {
            const IvSeg& line = ra ? b : a;
            const ArcGeom& arc = ra ? arc_a : arc_b;
            n = geo_segment_arc_intersect(line.s->x, line.s->y, line.e->x, line.e->y, &arc, &pts[0], &pts[1]);
        }
        if (n < 0)
            n = 0;
        // an inserted point splits a segment: the second point goes into
        // whichever half holds it, found again from the same start
        int added = 0;
        for (int i = 0; i < n && i < 2; ++i) {
            const DbPoint p = pts[i];
            if (!iv_near_end(p, a))
                added += iv_insert(app, pa, a, p);
            if (!iv_near_end(p, b))
                added += iv_insert(app, pb, b, p);
        }
        return added;
    }
    int added = 0;
    bool touching = false;
    for (NcLoc* end : {a.s, a.e}) {
        const DbPoint p{end->x, end->y};
        if (iv_on_line(p, b)) {
            touching = true;
            if (!iv_near_end(p, b))
                added += iv_insert(app, pb, b, p);
        }
    }
    for (NcLoc* end : {b.s, b.e}) {
        const DbPoint p{end->x, end->y};
        if (iv_on_line(p, a)) {
            touching = true;
            if (!iv_near_end(p, a))
                added += iv_insert(app, pa, a, p);
        }
    }
    if (!touching) {
        DbPoint x{};
        if (geo_segment_intersect(a.s->x, a.s->y, a.e->x, a.e->y, b.s->x, b.s->y, b.e->x, b.e->y, 0, &x) == 1) {
            if (!iv_near_end(x, a))
                added += iv_insert(app, pa, a, x);
            if (!iv_near_end(x, b))
                added += iv_insert(app, pb, b, x);
        }
    }
    return added;
}

}  // namespace

int nced_self_intersections(AppState* app, NcPath* path)
{
    const std::vector<IvSeg> segs = iv_segments(path);
    int added = 0;
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (std::size_t j = i + 1; j < segs.size(); ++j)
            added += nced_intersect_segments(app, path, segs[i], path, segs[j]);
    if (added)
        nc_path_set_changed(path);
    return added;
}

int nced_path_intersections(AppState* app, LayerRec* layer, NcPath* path)
{
    int added = 0;
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* q = static_cast<NcPath*>(paths ? paths->first : nullptr); q; q = q->next) {
        if (q == path || q->kind != 1)
            continue;
        const std::vector<IvSeg> mine = iv_segments(path);
        const std::vector<IvSeg> theirs = iv_segments(q);
        for (const IvSeg& a : mine)
            for (const IvSeg& b : theirs)
                added += nced_intersect_segments(app, path, a, q, b);
    }
    return added;
}

int nced_add_intersections(AppState* app, ListHead* selection)
{
    undo_push_recording(1);
    undo_begin_step(app);
    for (auto* r = static_cast<ItemRef*>(selection ? selection->first : nullptr); r; r = r->next)
        edit_sel_unhighlight(r);
    int added = 0;
    for (auto* r = static_cast<ItemRef*>(selection ? selection->first : nullptr); r; r = r->next) {
        if (r->kind != kIvRefPath)
            continue;
        auto* layer = static_cast<LayerRec*>(r->w1);
        auto* path = static_cast<NcPath*>(r->w2);
        if (path && path->kind == 1) {
            added += nced_self_intersections(app, path);
            added += nced_path_intersections(app, layer, path);
        }
        draw_nc_path(app, layer, path, kIvDrawNormal);
    }
    edit_sel_clear(app, 0);
    undo_pop_recording();
    return added ? 1 : 0;
}

namespace {

struct IvCommand {
    NcedEditFrame frame;
    LayerRec* suspended_on = nullptr;
};
IvCommand g_iv;

void iv_end(AppState* app)
{
    nced_edit_frame_end(app, &g_iv.frame);
    ui_toolbar_build(app);
    undo_pop_recording();
    g_iv = IvCommand{};
}

}  // namespace

int nced_add_intersections_cmd(AppState* app, int x, int y, int event)
{
    if (event == 0) {
        g_iv = IvCommand{};
        undo_push_recording(0);
        if (!nced_edit_frame_begin(app, &g_iv.frame, nullptr, 1)) {
            iv_end(app);
            return 1;
        }
        edit_filter_set_kind(app, g_iv.frame.filter, kIvRefPath, 1);
        ui_toolbar_clear(app);
        ui_toolbar_add_tab(app, 2, 0.5833);
        ui_toolbar_add(app, 1128);
        ui_toolbar_add(app, 1153);
        ui_toolbar_arrange(app);
    } else if (!g_iv.frame.active) {
        return 1;
    }
    if (event == 5)
        g_iv.suspended_on = nced_current_layer(app);
    if (event == 6 && nced_current_layer(app) != g_iv.suspended_on) {
        nced_selection_drop(app);
        edit_filter_nc_layers_only(app, g_iv.frame.filter);
        edit_filter_range_reset(g_iv.frame.filter);
    }
    LayerRec* current = nced_current_layer(app);
    if (event != 0 && event != 5 && event != 6 && event != 3 && (!current || lyr_type(current) != kIvLayerNc)) {
        char label[64] = "";
        if (current)
            lyr_label_with_type(current, label);
        char text[256];
        std::snprintf(text, sizeof text,
                      "Intersecting vertices can only be added to mill paths on the active layer,\nthe active layer, "
                      "%s, is not an NC Data layer!",
                      label);
        ui_message_box(app, text, kIvTitle);
        return 1;
    }
    if (nced_select_engine(app, x, y, event, g_iv.frame.filter, "Int Vtx") && app->selection &&
        app->selection->count > 0) {
        if (nced_add_intersections(app, app->selection)) {
            edit_filter_range_reset(g_iv.frame.filter);
            edit_filter_range_reset(edit_filter_current(app));
            nc_expand_dirty(app);
        }
    }
    if (event == 3 || app->command->done)
        iv_end(app);
    return 1;
}

int cmd_nc_edit_addvtxatintersection(AppState* app, int x, int y, int event)
{
    return nced_add_intersections_cmd(app, x, y, event);
}

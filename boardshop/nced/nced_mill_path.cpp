// NC Add Mill Path (command 1210): a mill path drawn vertex by vertex on the
// current NC data layer, continuing an existing path at its first click and
// joining others into it later. The path under construction stays outside
// the layer and outside the undo journal (Edit > Undo takes back vertices)
// until it is finished; then it replaces the joined paths in one undo step.
#include "nced/nced.h"

#include <vector>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr const char* kMpTitle = "NC Add Mill Path";
constexpr int kMpToolAny = 1, kMpToolMill = 2;
constexpr int kMpDrawNormal = 0, kMpDrawHighlight = 4, kMpDrawErase = 6;
constexpr int kMpLayerNc = 21;

struct MpJoined {
    NcPath* path;
    NcLoc* first;  // first location of its copied part in the construction
};

// The one running instance of the command.
struct MpCommand {
    int active = 0;
    int state = 0;              // 0 no path, 1 under construction, 2 arc pending
    NcPath* path = nullptr;     // under construction, in no layer
    LayerRec* layer = nullptr;
    std::vector<MpJoined> joined;
    DbPoint a{}, b{};           // pending arc
    int tool = 0;
    int seg_type = 0;           // at the last suspend
    std::int32_t saved_snap = 0;
    int recording_off = 0;      // the start switched journal recording off
};
MpCommand g_mp;

ListHead* mp_list(NcPath* p) { return nc_mill_drawn_locs(p); }
NcLoc* mp_last(NcPath* p) { return static_cast<NcLoc*>(mp_list(p)->last); }
bool mp_is_arc(const NcLoc* l) { return l && (l->kind == 2 || l->kind == 6); }
int mp_seg_type(AppState* app)
{
    NcEditorState* nc = nc_add_settings(app);
    return nc ? int(nc->segment_type) : 0;
}
bool mp_macro(AppState* app) { return app->command->macro_running != 0; }

// Replaces a location by one of another kind at its place (arc data for the
// arc kinds: kept from the old one, else on itself with radius 0); the
// joined entries follow.
NcLoc* mp_replace(AppState* app, ListHead* list, NcLoc* old, int kind)
{
    NcLoc* made = nullptr;
    if (kind == 2 || kind == 6) {
        NcArcData* a = nc_arc_data(old);
        made = a ? nc_loc_insert_arc(app, list, old->prev, kind, old->x, old->y, a->cx, a->cy, a->radius, a->direction,
                                     0)
                 : nc_loc_insert_arc(app, list, old->prev, kind, old->x, old->y, old->x, old->y, 0, 0, 0);
    } else {
        made = nc_loc_insert_after(app, list, old->prev, kind, old->x, old->y);
    }
    if (!made)
        return old;
    for (MpJoined& j : g_mp.joined)
        if (j.first == old)
            j.first = made;
    nc_loc_delete(app, nullptr, list, &old);
    return made;
}

// The last location made to fit the segment type: a point or an arc start
// with radius 0 (a plunge of the fitting kind when it is the only one).
void mp_fit_end(AppState* app, NcPath* p)
{
    ListHead* list = mp_list(p);
    NcLoc* l = mp_last(p);
    if (!l)
        return;
    const bool arc = mp_seg_type(app) == 1;
    const bool only = !l->prev;
    const int want = arc ? (only ? 6 : 2) : (only ? 5 : 0);
    if (l->kind == want) {
        if (arc && l->kind == 2 && !nc_arc_data(l))
            mp_replace(app, list, l, want);
        return;
    }
    NcLoc* made = mp_replace(app, list, l, want);
    if (arc && made != l) {
        if (NcArcData* a = nc_arc_data(made)) {
            a->cx = made->x;
            a->cy = made->y;
            a->radius = 0;
            a->direction = 0;
        }
    }
}

// Expanded and drawn with its last location shown as the extraction.
void mp_draw(AppState* app, int mode)
{
    NcPath* p = g_mp.path;
    if (!p || !g_mp.layer)
        return;
    NcLoc* l = mp_last(p);
    const int kind = l ? l->kind : 0;
    if (l && l->prev)
        l->kind = 4;
    nc_path_expand_in(app, lyr_tool_table(g_mp.layer), nullptr, p);
    if (l)
        l->kind = kind;
    draw_nc_path(app, g_mp.layer, p, mode);
}

void mp_joined_release(AppState* app)
{
    for (MpJoined& j : g_mp.joined)
        draw_nc_path(app, g_mp.layer, j.path, kMpDrawNormal);
    g_mp.joined.clear();
}

void mp_recording_restore(AppState* app)
{
    cmd_step_undo_off(app);
    if (g_mp.recording_off) {
        undo_pop_recording();
        g_mp.recording_off = 0;
    }
}

// The construction dropped: path freed, joined paths shown again.
void mp_discard(AppState* app)
{
    if (g_mp.path)
        nc_path_free(app, nullptr, &g_mp.path);
    mp_joined_release(app);
    mp_recording_restore(app);
    g_mp.state = 0;
}

bool mp_valid(NcPath* p)
{
    ListHead* list = mp_list(p);
    if (!list || list->count < 2)
        return false;
    if (list->count > 2)
        return true;
    auto* f = static_cast<NcLoc*>(list->first);
    auto* l = static_cast<NcLoc*>(list->last);
    return mp_is_arc(f) || f->x != l->x || f->y != l->y;
}

// Puts a valid path on its layer in one undo step with the joined paths'
// deletion; an invalid one is dropped.
void mp_finish(AppState* app)
{
    NcPath* p = g_mp.path;
    if (!p)
        return;
    if (!mp_valid(p)) {
        mp_discard(app);
        return;
    }
    mp_draw(app, kMpDrawErase);
    ListHead* list = mp_list(p);
    mp_replace(app, list, mp_last(p), 4);
    if (g_mp.recording_off) {
        undo_pop_recording();
        g_mp.recording_off = 0;
    }
    undo_begin_step(app);
    ListHead* paths = lyr_nc_paths(g_mp.layer);
    for (MpJoined& j : g_mp.joined)
        nc_path_delete(app, g_mp.layer, paths, &j.path);
    g_mp.joined.clear();
    nc_path_insert_sorted(app, paths, p);
    g_mp.path = nullptr;
    nc_path_expand(app, g_mp.layer, p);
    draw_nc_path(app, g_mp.layer, p, kMpDrawNormal);
    app_mark_modified(app);
    cmd_step_undo_off(app);
    g_mp.state = 0;
}

NcPath* mp_new_path(AppState* app, int tool)
{
    return nc_path_new(app, 1, tool, 0, 0, 0, 0, nced_panel_mode(app));
}

NcPath* mp_copy_of(AppState* app, NcPath* e)
{
    NcPath* n = nc_path_new(app, 1, e->tool, e->feed_rate, e->comp_side, e->comp_index, 0, e->panel);
    if (n && !nc_loc_list_copy_into(app, mp_list(n), mp_list(e)))
        nc_path_free(app, nullptr, &n);
    return n;
}

bool mp_is_joined(NcPath* p)
{
    for (const MpJoined& j : g_mp.joined)
        if (j.path == p)
            return true;
    return false;
}

bool mp_in_box(std::int32_t x, std::int32_t y, const Box& box) { return geo_point_in_box(x, y, &box) != 0; }

// The copy reversed and cleaned with the path's compensation as tolerance.
void mp_reverse_copy(AppState* app, LayerRec* layer, NcPath* copy, NcPath* e)
{
    nced_loc_reverse(app, mp_list(copy));
    std::int32_t tol = nc_path_comp_offset(app, lyr_tool_table(layer), e);
    if (tol < 0)
        tol = -tol;
    nced_loc_cleanup(app, layer, mp_list(copy), tol);
}

// the copy's location with the kind and position of loc
NcLoc* mp_find_same(NcPath* copy, const NcLoc* loc)
{
    for (auto* l = static_cast<NcLoc*>(mp_list(copy)->first); l; l = l->next)
        if (l->kind == loc->kind && l->x == loc->x && l->y == loc->y)
            return l;
    return nullptr;
}

// a vertex at the point after the copy's location matching a (an arc
// location on a's circle when a starts an arc)
NcLoc* mp_insert_at(AppState* app, NcPath* copy, const NcLoc* a, DbPoint x)
{
    NcLoc* at = mp_find_same(copy, a);
    if (!at)
        return nullptr;
    ListHead* list = mp_list(copy);
    if (mp_is_arc(a)) {
        NcArcData* d = nc_arc_data(const_cast<NcLoc*>(a));
        return nc_loc_insert_arc(app, list, at, 2, x.x, x.y, d->cx, d->cy, d->radius, d->direction, 0);
    }
    return nc_loc_insert_after(app, list, at, 0, x.x, x.y);
}

// Path Tool / Cur Tool / Cancel when a taken-over path's tool is not the
// current one; 1 to go on.
int nced_mill_tool_question(AppState* app, LayerRec* layer, NcPath* n)
{
    NcEditorState* nc = nc_add_settings(app);
    const int current = nc ? int(nc->tool_ref) : 0;
    if (n->tool == current)
        return 1;
    if (mp_macro(app))
        return 0;
    const int answer = ui_ask_three_buttons(app, kMpTitle,
                                            "The tool assigned to the selected path is not the same\nas the current "
                                            "tool, which tool should be used?",
                                            "Path Tool", "Cur Tool", "Cancel", 7, 0);
    if (answer == 1) {
        nced_set_current_tool(app, nc, n->tool);
        g_mp.tool = n->tool;
        return 1;
    }
    if (answer == 2) {
        draw_nc_path(app, layer, n, kMpDrawErase);
        n->tool = current;
        return 1;
    }
    return 0;
}

// The construction end prepared after a continued path was copied.
void mp_prepare_end(AppState* app)
{
    mp_fit_end(app, g_mp.path);
    mp_draw(app, kMpDrawHighlight);
}

// The first click on an existing path: its copy becomes the construction.
bool mp_continue(AppState* app, LayerRec* layer, int found, NcPath* e, NcLoc* v, DbPoint at)
{
    draw_nc_path(app, layer, e, kMpDrawHighlight);
    const bool loop = nced_mill_is_loop(e);
    const char* question = nullptr;
    int how = 0;  // 1 extraction, 2 plunge, 3 loop at a vertex, 4 loop at a segment
    if (found == 1 && v->kind == 4) {
        question = "Start adding mill path to the end of the selected path?";
        how = 1;
    } else if (found == 1 && (v->kind == 5 || v->kind == 6)) {
        question = "Start adding mill path to the end of the selected path?\n\nWhen adding a mill path to an "
                   "existing path the additions\nmust be at the end of the selected path, therefore the path\nwill be "
                   "reveresed if it is to be added to!";
        how = 2;
    } else if (found == 1 && loop) {
        question = "Start adding mill path to the end of the selected path?\n\nThe selected path is a closed loop, "
                   "should the plunge/extraction\npoint be moved so that it can be added to?";
        how = 3;
    } else if (found == 2 && loop) {
        question = "Start adding mill path to the end of the selected path?\n\nThe selected path is a closed loop, "
                   "should the plunge/extraction\npoint be moved to the selected point so that it can be added to?";
        how = 4;
    }
    if (!how) {
        draw_nc_path(app, layer, e, kMpDrawNormal);
        ui_message_box(app, "You can only start adding to an existing path at the extraction point,\nor its plunge "
                            "point if the path is reversed",
                       kMpTitle);
        return false;
    }
    if (ui_ask_yes_no(app, question, kMpTitle) != kAnswerYes) {
        draw_nc_path(app, layer, e, kMpDrawNormal);
        return false;
    }
    NcPath* n = mp_copy_of(app, e);
    bool ok = n != nullptr;
    if (ok && how == 2)
        mp_reverse_copy(app, layer, n, e);
    if (ok && how == 3) {
        NcLoc* r = mp_find_same(n, v);
        ok = r && nced_mill_rotate_loop(app, mp_list(n), r);
    }
    if (ok && how == 4) {
        NcLoc* r = mp_insert_at(app, n, v, at);
        ok = r && nced_mill_rotate_loop(app, mp_list(n), r);
    }
    if (ok) {
        g_mp.path = n;
        g_mp.joined.push_back({e, static_cast<NcLoc*>(mp_list(n)->first)});
        ok = nced_mill_tool_question(app, layer, n) == 1;
    }
    if (!ok) {
        if (n)
            nc_path_free(app, nullptr, &n);
        g_mp.path = nullptr;
        g_mp.joined.clear();
        draw_nc_path(app, layer, e, kMpDrawNormal);
        return false;
    }
    draw_nc_path(app, layer, e, kMpDrawErase);
    mp_prepare_end(app);
    return true;
}

// Appends a joined copy to the construction; 2 when an arc is now pending.
int mp_append_copy(AppState* app, NcPath* copy)
{
    NcPath* p = g_mp.path;
    ListHead* list = mp_list(p);
    ListHead* from = mp_list(copy);
    NcLoc* l = mp_last(p);
    auto* s = static_cast<NcLoc*>(from->first);
    int answer = 1;
    if (mp_is_arc(l)) {
        NcEditorState* nc = nc_add_settings(app);
        if (nc && nc->tangent_arc) {
            nced_mill_tangent_arc_to(app, l, s);
        } else {
            g_mp.a = DbPoint{l->x, l->y};
            g_mp.b = DbPoint{s->x, s->y};
            mp_replace(app, list, l, 4);
            answer = 2;
        }
    }
    s = mp_replace(app, from, s, s->kind == 6 ? 2 : 0);
    NcLoc* first = s;
    nc_loc_list_concat(list, from);
    g_mp.joined.back().first = first;
    mp_fit_end(app, p);
    return answer;
}

}  // namespace

int nced_mill_is_loop(NcPath* path)
{
    ListHead* list = path && path->kind == 1 ? nc_mill_drawn_locs(path) : nullptr;
    if (!list || list->count < 2)
        return 0;
    auto* f = static_cast<NcLoc*>(list->first);
    auto* l = static_cast<NcLoc*>(list->last);
    return f->x == l->x && f->y == l->y;
}

int nced_mill_rotate_loop(AppState* app, ListHead* list, NcLoc* r)
{
    (void)app;
    auto* p0 = static_cast<NcLoc*>(list->first);
    auto* pn = static_cast<NcLoc*>(list->last);
    if (!r || r == p0)
        return r != nullptr;
    if (r == pn)
        return 0;
    std::vector<NcLoc*> order;
    for (NcLoc* l = r; l != pn; l = l->next)
        order.push_back(l);
    for (NcLoc* l = p0; l != r; l = l->next)
        order.push_back(l);
    order.push_back(pn);
    NcLoc* prev = nullptr;
    for (NcLoc* l : order) {
        l->prev = prev;
        if (prev)
            prev->next = l;
        prev = l;
    }
    prev->next = nullptr;
    list->first = order.front();
    list->last = order.back();
    r->kind = mp_is_arc(r) ? 6 : 5;
    p0->kind = mp_is_arc(p0) ? 2 : 0;
    pn->x = r->x;
    pn->y = r->y;
    return 1;
}

int nced_mill_find_near(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, NcPath** path, NcLoc** loc,
                        DbPoint* point)
{
    if (!layer || lyr_type(layer) != kMpLayerNc)
        return 0;
    const std::int32_t r = app_snap_distance(app);
    Box box{};
    geo_box_around_point(&box, x, y, r);
    const int panel = nced_panel_mode(app);
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* p = static_cast<NcPath*>(paths ? paths->first : nullptr); p; p = p->next) {
        if (p->kind != 1 || (p->panel != 0) != (panel != 0) || mp_is_joined(p))
            continue;
        NcLoc* a = static_cast<NcLoc*>(mp_list(p)->first);
        if (a && (a->kind == 3 || a->kind == 8))
            a = nc_loc_next_real(a);
        for (; a; a = nc_loc_next_real(a)) {
            NcLoc* b = nc_loc_next_real(a);
            auto hit = [&](int what, NcLoc* at, DbPoint pt) {
                *path = p;
                *loc = at;
                *point = pt;
                return what;
            };
            if (mp_in_box(a->x, a->y, box))
                return hit(1, a, DbPoint{a->x, a->y});
            if (!b)
                break;
            if (mp_in_box(b->x, b->y, box))
                return hit(1, b, DbPoint{b->x, b->y});
            ArcGeom arc{};
            if (mp_is_arc(a)) {
                if (nc_step_arc(a, b, &arc) && geo_box_meets_arc(&box, &arc)) {
                    DbPoint near{};
                    geo_point_arc_distance(x, y, &arc, &near);
                    return hit(2, a, near);
                }
            } else if (geo_segment_meets_box(a->x, a->y, b->x, b->y, &box)) {
                DbPoint foot{};
                geo_point_segment_distance(x, y, a->x, a->y, b->x, b->y, 1, &foot);
                return hit(2, a, foot);
            }
        }
    }
    return 0;
}

int nced_mill_start(AppState* app, LayerRec* layer, NcPath** slot, std::int32_t x, std::int32_t y, int joining)
{
    NcEditorState* nc = nc_add_settings(app);
    LayerRec* checked = nced_check_mill_add(app, nc ? int(nc->tool_ref) : 0);
    if (!checked)
        return 0;
    layer = checked;
    g_mp.layer = layer;
    cmd_step_undo_on(app);
    if (!g_mp.recording_off) {
        undo_push_recording(0);
        g_mp.recording_off = 1;
    }
    if (joining) {
        NcPath* e = nullptr;
        NcLoc* v = nullptr;
        DbPoint at{};
        const int found = nced_mill_find_near(app, layer, x, y, &e, &v, &at);
        if (found && mp_continue(app, layer, found, e, v, at)) {
            *slot = g_mp.path;
            return 1;
        }
    }
    NcPath* p = mp_new_path(app, nc ? int(nc->tool_ref) : 0);
    if (p && nced_mill_append_vertex(app, mp_list(p), x, y)) {
        *slot = p;
        return 1;
    }
    if (p)
        nc_path_free(app, nullptr, &p);
    mp_recording_restore(app);
    return 0;
}

int nced_mill_point(AppState* app, LayerRec* layer, NcPath* path, std::int32_t x, std::int32_t y)
{
    mp_draw(app, kMpDrawErase);
    mp_fit_end(app, path);
    NcPath* e = nullptr;
    NcLoc* v = nullptr;
    DbPoint at{};
    const int found = nced_mill_find_near(app, layer, x, y, &e, &v, &at);
    NcPath* copy = nullptr;
    if (found) {
        draw_nc_path(app, layer, e, kMpDrawHighlight);
        const bool loop = nced_mill_is_loop(e);
        const char* question = nullptr;
        int how = 0;
        if (found == 1 && (v->kind == 5 || v->kind == 6)) {
            question = "Join this path to the path under construction?";
            how = 1;
        } else if (found == 1 && v->kind == 4) {
            question = "Join this path to the path under construction?\n\nWhen joining a mill path to an path under "
                       "construction the join\nmust be at the start of the selected path, therefore the path\nwill be "
                       "reveresed if it is to be added to the path under construction!";
            how = 2;
        } else if (found == 1 && loop) {
            question = "Join this path to the path under construction?\n\nThe selected path is a closed loop, should "
                       "the plunge/extraction\npoint be moved so that it can be joined to the path under construction?";
            how = 3;
        } else if (found == 2 && loop) {
            question = "Join this path to the path under construction?\n\nThe selected path is a closed loop, should "
                       "the plunge/extraction point be moved\nto the selected point so that it can be joined to the "
                       "path under construction?";
            how = 4;
        }
        if (!how) {
            ui_message_box(app, "An existing path can only be incorporated at its plunge point,\nor its extraction "
                                "point if the path is reversed!",
                           kMpTitle);
        } else if (ui_ask_yes_no(app, question, kMpTitle) == kAnswerYes) {
            copy = mp_copy_of(app, e);
            if (copy && how == 2)
                mp_reverse_copy(app, layer, copy, e);
            if (copy && how == 3) {
                NcLoc* r = mp_find_same(copy, v);
                if (!r || !nced_mill_rotate_loop(app, mp_list(copy), r))
                    nc_path_free(app, nullptr, &copy);
            }
            if (copy && how == 4) {
                NcLoc* r = mp_insert_at(app, copy, v, at);
                if (!r || !nced_mill_rotate_loop(app, mp_list(copy), r))
                    nc_path_free(app, nullptr, &copy);
            }
            if (copy && !nced_mill_tool_question(app, layer, copy))
                nc_path_free(app, nullptr, &copy);
        }
        draw_nc_path(app, layer, e, copy ? kMpDrawErase : kMpDrawNormal);
    }
    int answer = 1;
    if (copy) {
        if (path->comp_side == 0 && copy->comp_side != 0) {
            path->comp_side = copy->comp_side;
            path->comp_index = copy->comp_index;
        }
        if (copy->tool != path->tool)
            path->tool = copy->tool;
        g_mp.joined.push_back({e, nullptr});
        answer = mp_append_copy(app, copy);
        nc_path_free(app, nullptr, &copy);
    } else {
        answer = nced_mill_add_vertex(app, mp_list(path), x, y, &g_mp.a, &g_mp.b);
        if (!answer)
            answer = 1;
    }
    mp_draw(app, kMpDrawHighlight);
    return answer;
}

namespace {

// The rubber band: the segment the cursor would add, and the tool's circle.
void mp_feedback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    LayerRec* layer = nced_current_layer(app);
    NcEditorState* nc = nc_add_settings(app);
    NcPath* p = g_mp.path;
    if (p && g_mp.state == 1 && mp_last(p)) {
        NcLoc* l = mp_last(p);
        int pending = 0;
        const DbPoint e = nced_mill_segment_end(app, mp_list(p), x, y, &pending);
        NcArcData* a = nc_arc_data(l);
        if (mp_is_arc(l) && a) {
            if (a->direction)
                ui_draw_arc_xor(app, a->cx, a->cy, e.x, e.y, l->x, l->y, 0);
            else
                ui_draw_arc_xor(app, a->cx, a->cy, l->x, l->y, e.x, e.y, 0);
        } else {
            ui_draw_line_xor(app, l->x, l->y, e.x, e.y);
        }
    }
    const std::int32_t size = layer && nc ? nc_layer_tool_size(layer, int(nc->tool_ref)) : 0;
    ui_draw_arc_xor(app, x, y, x + size / 2, y, x + size / 2, y, 0);
}

// The pending arc through the cursor.
void mp_arc_feedback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    DbPoint c{};
    std::int32_t r = 0;
    const DbPoint a = g_mp.a, b = g_mp.b;
    geo_circle_3_points(a.x, a.y, x, y, b.x, b.y, &c, &r);
    const double cross = (double(b.x) - a.x) * (double(y) - b.y) - (double(b.y) - a.y) * (double(x) - b.x);
    if (cross >= 0)
        ui_draw_arc_xor(app, c.x, c.y, b.x, b.y, a.x, a.y, 0);
    else
        ui_draw_arc_xor(app, c.x, c.y, a.x, a.y, b.x, b.y, 0);
}

void mp_feedback_on(AppState* app)
{
    ui_feedback_set_callback(app, g_mp.state == 2 ? mp_arc_feedback : mp_feedback, nullptr);
}

void mp_toolbar(AppState* app)
{
    NcEditorState* nc = nc_add_settings(app);
    ui_toolbar_clear(app);
    ui_toolbar_add(app, 1185);
    ui_toolbar_add(app, 1104);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1106);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1197);
    ui_toolbar_add(app, 1198);
    ui_toolbar_add(app, 1199);
    ui_toolbar_arrange(app);
    ui_ortho_set(app, app->session->ortho_mode);
    if (nc) {
        ui_toolbar_set_radio(app, 1197, 1198, nc->segment_type == 0);
        ui_toolbar_check_tangential(app, int(nc->tangent_arc));
    }
}

void mp_start(AppState* app)
{
    g_mp = MpCommand{};
    g_mp.active = 1;
    app->command->done = 0;
    nc_comp_suppress(app, nullptr);
    g_mp.saved_snap = app_snap_object_value(app);
    app_snap_object_set(app, 1);
    g_mp.layer = nced_current_layer(app);
    mp_toolbar(app);
    g_mp.tool = nced_tool_filter_begin(app, nc_add_settings(app), kMpToolMill);
    g_mp.seg_type = mp_seg_type(app);
    mp_feedback_on(app);
}

void mp_end(AppState* app)
{
    app->command->done = 1;
    cmd_step_undo_off(app);
    app_snap_object_set(app, g_mp.saved_snap);
    nc_comp_restore(app);
    ui_feedback_set(app, 0, nullptr, nullptr);
    mp_discard(app);
    nced_tool_filter_begin(app, nc_add_settings(app), kMpToolAny);
    ui_toolbar_build(app);
    g_mp = MpCommand{};
}

void mp_take_back(AppState* app)
{
    if (g_mp.state == 2) {
        g_mp.b = g_mp.a;
        g_mp.state = 1;
        mp_feedback_on(app);
        return;
    }
    if (g_mp.state != 1 || !g_mp.path)
        return;
    NcPath* p = g_mp.path;
    mp_draw(app, kMpDrawErase);
    ListHead* list = mp_list(p);
    NcLoc* l = mp_last(p);
    if (!g_mp.joined.empty() && g_mp.joined.back().first == l) {
        draw_nc_path(app, g_mp.layer, g_mp.joined.back().path, kMpDrawNormal);
        g_mp.joined.pop_back();
    }
    NcLoc* stop = nc_loc_prev_real(l);
    while (list->last && list->last != stop) {
        auto* gone = static_cast<NcLoc*>(list->last);
        nc_loc_delete(app, nullptr, list, &gone);
    }
    if (!list->first) {
        mp_discard(app);
        return;
    }
    mp_fit_end(app, p);
    mp_draw(app, kMpDrawHighlight);
}

// A resume: the layer, the tool and the segment type may have changed.
void mp_resume(AppState* app)
{
    LayerRec* current = nced_current_layer(app);
    NcEditorState* nc = nc_add_settings(app);
    if (current != g_mp.layer) {
        NcLoc* l = g_mp.path ? mp_last(g_mp.path) : nullptr;
        const DbPoint at = l ? DbPoint{l->x, l->y} : DbPoint{};
        if (g_mp.state == 2)
            g_mp.state = 1;
        mp_finish(app);
        mp_discard(app);
        g_mp.layer = current;
        if (l)
            g_mp.state = nced_mill_start(app, current, &g_mp.path, at.x, at.y, 1);
    } else {
        for (MpJoined& j : g_mp.joined)
            draw_nc_path(app, g_mp.layer, j.path, kMpDrawErase);
    }
    const int tool = nc ? int(nc->tool_ref) : 0;
    if (tool != g_mp.tool) {
        g_mp.tool = tool;
        NcPath* p = g_mp.path;
        if (p && p->tool != tool) {
            if (!mp_valid(p)) {
                p->tool = tool;
            } else {
                const int answer = ui_ask_three_buttons(
                    app, kMpTitle,
                    "A path is under construction, should the tool used for\nthat path be changed or should a new "
                    "path be started?",
                    "Change Tool", "New Path", "Cancel", 7, 0);
                if (answer == 1) {
                    mp_draw(app, kMpDrawErase);
                    p->tool = tool;
                } else if (answer == 2) {
                    NcLoc* l = mp_last(p);
                    const DbPoint at{l->x, l->y};
                    if (g_mp.state == 2)
                        g_mp.state = 1;
                    mp_finish(app);
                    g_mp.state = nced_mill_start(app, g_mp.layer, &g_mp.path, at.x, at.y, 0);
                } else {
                    nced_set_current_tool(app, nc, p->tool);
                    g_mp.tool = p->tool;
                }
            }
        }
    }
    if (mp_seg_type(app) != g_mp.seg_type && g_mp.path) {
        mp_fit_end(app, g_mp.path);
        if (g_mp.state == 2) {
            nced_mill_append_vertex(app, mp_list(g_mp.path), g_mp.b.x, g_mp.b.y);
            g_mp.state = 1;
        }
    }
    mp_feedback_on(app);
    mp_draw(app, kMpDrawHighlight);
}

void mp_point(AppState* app, std::int32_t x, std::int32_t y)
{
    switch (g_mp.state) {
    case 0:
        g_mp.path = nullptr;
        g_mp.state = nced_mill_start(app, nced_current_layer(app), &g_mp.path, x, y, 1);
        if (g_mp.state)
            mp_draw(app, kMpDrawHighlight);
        break;
    case 1:
        g_mp.state = nced_mill_point(app, g_mp.layer, g_mp.path, x, y);
        mp_feedback_on(app);
        break;
    case 2:
        mp_draw(app, kMpDrawErase);
        nced_mill_define_arc(app, mp_list(g_mp.path), g_mp.a, g_mp.b, x, y);
        g_mp.state = 1;
        mp_fit_end(app, g_mp.path);
        mp_draw(app, kMpDrawHighlight);
        mp_feedback_on(app);
        break;
    default:
        break;
    }
}

}  // namespace

int cmd_nc_add_mill_path(AppState* app, int x, int y, int event)
{
    if (event != 0 && !g_mp.active)
        return 1;
    switch (event) {
    case 0:
        mp_start(app);
        break;
    case 1:
        mp_point(app, x, y);
        break;
    case 3:
        mp_end(app);
        return 1;
    case 4:
        if (g_mp.state == 0) {
            mp_end(app);
            return 1;
        }
        if (g_mp.state == 2) {
            ui_message_box(app, "The arc under construction must be defined before the path can be added!", kMpTitle);
            break;
        }
        mp_finish(app);
        break;
    case 5:
        g_mp.seg_type = mp_seg_type(app);
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 6:
        mp_resume(app);
        break;
    case 7:
        mp_take_back(app);
        break;
    default:
        break;
    }
    static const char* const prompts[3] = {"NC Add Mill Path - Enter point or select starting path...",
                                           "NC Add Mill Path - Enter point or select path to join...",
                                           "NC Add Mill Path - Enter point to define arc..."};
    ui_status_message(app, prompts[g_mp.state >= 0 && g_mp.state <= 2 ? g_mp.state : 0]);
    return 1;
}

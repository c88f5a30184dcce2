// Mill tabs on mill paths: the placement test that decides where a tab may
// go (on the nearest segment, clear of other tabs, moved onto a corner its
// box reaches), NC Add Mill Tab (command 1213), NC Delete Tab (1201), NC Move
// Tab (1251) and "nc_change_mill_tab@". A placed tab is a location of kind 3
// in the path's drawn list, after the location that starts its segment.
#include "nced/nced.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"
#include "model/angle_norm.h"

namespace {

constexpr double kTabFar = 715000000.0;
constexpr int kTabObjPath = 45, kTabObjVertex = 46;
constexpr int kTabErase = 6, kTabHighlight = 4;
constexpr int kTabToolAny = 1;
constexpr int kTabDeleteOp = 4;
constexpr int kTabMissesForMessage = 3;

// The tab location being moved: the placement test does not count it.
NcLoc* g_tab_edit_marked = nullptr;

bool tab_playing(AppState* app) { return app->command && app->command->macro_running; }

DbPoint tab_pos(NcLoc* l) { return DbPoint{l->x, l->y}; }

double tab_dist(DbPoint a, DbPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

bool tab_in_box(const Box& b, DbPoint p) { return p.x >= b.minx && p.x <= b.maxx && p.y >= b.miny && p.y <= b.maxy; }

bool tab_boxes_meet(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

// Distance from p to the straight segment a-b, the foot clamped to it.
double tab_line_dist(DbPoint a, DbPoint b, DbPoint p, DbPoint* foot)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0.0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    *foot = DbPoint{std::int32_t(std::lround(a.x + t * dx)), std::int32_t(std::lround(a.y + t * dy))};
    return tab_dist(*foot, p);
}

// The arc's start angle and signed sweep (positive counter-clockwise).
void tab_arc_sweep(NcLoc* arc, NcLoc* end, double* a0, double* sweep)
{
    const NcArcData* a = nc_arc_data(arc);
    *a0 = std::atan2(double(arc->y) - a->cy, double(arc->x) - a->cx);
    double s = std::atan2(double(end->y) - a->cy, double(end->x) - a->cx) - *a0;
    if (a->direction == 0) {
        s = angle_raise_past(s, 2 * M_PI, 0);
    } else {
        s = angle_lower(s, 2 * M_PI, 0);
    }
    *sweep = s;
}

// How far along the arc (in its direction) the angle of p lies, 0..2π.
double tab_arc_travel(NcLoc* arc, NcLoc* end, DbPoint p)
{
    const NcArcData* a = nc_arc_data(arc);
    double a0 = 0, sweep = 0;
    tab_arc_sweep(arc, end, &a0, &sweep);
    double t = std::atan2(double(p.y) - a->cy, double(p.x) - a->cx) - a0;
    if (sweep < 0)
        t = -t;
    t = angle_raise(t, 2 * M_PI, 0);
    t = angle_lower(t, 2 * M_PI, 2 * M_PI);
    return t;
}

double tab_arc_dist(NcLoc* arc, NcLoc* end, DbPoint p, DbPoint* nearest)
{
    const NcArcData* a = nc_arc_data(arc);
    double a0 = 0, sweep = 0;
    tab_arc_sweep(arc, end, &a0, &sweep);
    if (tab_arc_travel(arc, end, p) <= std::fabs(sweep)) {
        const double r = tab_dist(DbPoint{a->cx, a->cy}, p);
        const double ang = std::atan2(double(p.y) - a->cy, double(p.x) - a->cx);
        *nearest = DbPoint{std::int32_t(std::lround(a->cx + a->radius * std::cos(ang))),
                           std::int32_t(std::lround(a->cy + a->radius * std::sin(ang)))};
        return std::fabs(r - a->radius);
    }
    const double ds = tab_dist(tab_pos(arc), p), de = tab_dist(tab_pos(end), p);
    *nearest = ds <= de ? tab_pos(arc) : tab_pos(end);
    return ds <= de ? ds : de;
}

// How far along the segment starting at a (in the direction of travel) p lies.
double tab_travel(NcLoc* a, NcLoc* end, DbPoint p)
{
    if (nc_loc_is_arc(a) && end)
        return tab_arc_travel(a, end, p) * nc_arc_data(a)->radius;
    return tab_dist(tab_pos(a), p);
}

bool tab_vertex_kind(const NcLoc* l) { return l->kind == 0 || l->kind == 2 || l->kind == 5 || l->kind == 6; }

// The last real location before the list's final location.
NcLoc* tab_before_final(ListHead* list)
{
    auto* last = static_cast<NcLoc*>(list->last);
    return last ? nc_loc_prev_real(last) : nullptr;
}

void tab_box_xor(AppState* app, const Box& b)
{
    ui_draw_line_xor(app, b.minx, b.miny, b.maxx, b.miny);
    ui_draw_line_xor(app, b.maxx, b.miny, b.maxx, b.maxy);
    ui_draw_line_xor(app, b.maxx, b.maxy, b.minx, b.maxy);
    ui_draw_line_xor(app, b.minx, b.maxy, b.minx, b.miny);
}

MillTab* tab_current(AppState* app)
{
    NcEditorState* nc = nc_add_settings(app);
    ListHead* tabs = nc_tab_list(app);
    MillTab* tab = nc ? nc_tab_find(tabs, int(nc->tab_id)) : nullptr;
    return tab ? tab : tabs ? static_cast<MillTab*>(tabs->first) : nullptr;
}

std::int32_t tab_clamp32(std::int64_t v)
{
    return std::int32_t(v < -2147483647 ? -2147483647 : v > 2147483647 ? 2147483647 : v);
}

// The path's area of the view painted anew: what the path covered (the
// route before and after its tab, the tool's marks at its ends) and what
// lies beneath it, as a redraw draws it. Erasing the path drew the
// background over the data beneath it, which drawing the path alone again
// would leave out.
void tab_repaint_area(AppState* app, const Box& b, std::int32_t grow)
{
    plat::HWND main = app->window ? app->window->main : nullptr;
    if (!main || b.minx > b.maxx || b.miny > b.maxy)
        return;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    view_world_to_screen(app, tab_clamp32(std::int64_t(b.minx) - grow), tab_clamp32(std::int64_t(b.miny) - grow), &x1,
                         &y1);
    view_world_to_screen(app, tab_clamp32(std::int64_t(b.maxx) + grow), tab_clamp32(std::int64_t(b.maxy) + grow), &x2,
                         &y2);
    constexpr int kMargin = 4;  // pixels: the marks' pens and rounding
    const plat::RECT r{std::min(x1, x2) - kMargin, std::min(y1, y2) - kMargin, std::max(x1, x2) + kMargin + 1,
                       std::max(y1, y2) + kMargin + 1};
    plat::InvalidateRect(main, &r, plat::TRUE);
    plat::UpdateWindow(main);
}

void tab_redraw_path(AppState* app, LayerRec* layer, NcPath* path)
{
    Box area{};
    nc_path_extents(&area, app, layer, path, 0);
    draw_nc_path(app, layer, path, kTabErase);
    nc_path_set_changed(path);
    nc_path_expand(app, layer, path);
    Box after{};
    nc_path_extents(&after, app, layer, path, 0);
    area = Box{std::min(area.minx, after.minx), std::max(area.maxy, after.maxy), std::max(area.maxx, after.maxx),
               std::min(area.miny, after.miny)};
    tab_repaint_area(app, area, nc_path_tool_size(layer, path));
}

}  // namespace

int nced_tab_place(AppState* app, LayerRec* layer, NcPath* path, MillTab* tab, std::int32_t x, std::int32_t y,
                   NcLoc** out_loc, DbPoint* out_point)
{
    if (!path || path->kind != 1)
        return 1;
    ListHead* drawn = nc_mill_drawn_locs(path);
    const std::int32_t size = nc_path_tool_size(layer, path);
    const DbPoint p{x, y};
    // the nearest segment: its start A and the nearest point Q
    NcLoc* a = nullptr;
    DbPoint q{};
    double best = kTabFar;
    for (auto* l = static_cast<NcLoc*>(drawn->first); l; l = l->next) {
        NcLoc* next = nc_loc_next_real(l);
        DbPoint near{};
        double d = kTabFar;
        if ((l->kind == 0 || l->kind == 5) && next)
            d = tab_line_dist(tab_pos(l), tab_pos(next), p, &near);
        else if ((l->kind == 2 || l->kind == 6) && next && nc_arc_data(l))
            d = tab_arc_dist(l, next, p, &near);
        else if (l->kind == 0 || l->kind == 4 || l->kind == 5 || l->kind == 2 || l->kind == 6)
            d = tab_dist(tab_pos(l), p), near = tab_pos(l);
        if (d <= best && d < kTabFar) {
            best = d;
            a = l;
            q = near;
        }
    }
    if (!a)
        return 4;
    Box b{};
    nc_tab_extents(app, tab, q.x, q.y, size, &b);
    // other tabs on A's segment, kept in their order along it
    NcLoc* seg_end = nc_loc_next_real(a);
    const double at = tab_travel(a, seg_end, q);
    NcLoc* insert_after = a;
    bool placed = false;
    for (NcLoc* t = a->next; t && t != seg_end; t = t->next) {
        if (t->kind != 3 || t == g_tab_edit_marked)
            continue;
        Box other{};
        nc_tab_extents(app, nc_loc_tab_ref(t), t->x, t->y, size, &other);
        if (tab_boxes_meet(b, other))
            return 5;
        if (!placed && tab_travel(a, seg_end, tab_pos(t)) > at) {
            insert_after = t->prev;
            placed = true;
        } else if (!placed) {
            insert_after = t;
        }
    }
    // a corner inside the box takes the tab
    NcLoc* v = nullptr;
    double vd = kTabFar;
    for (auto* l = static_cast<NcLoc*>(drawn->first); l; l = l->next)
        if (tab_vertex_kind(l) && tab_in_box(b, tab_pos(l)) && tab_dist(tab_pos(l), q) <= vd) {
            vd = tab_dist(tab_pos(l), q);
            v = l;
        }
    int code = 0;
    if (v) {
        q = tab_pos(v);
        nc_tab_extents(app, tab, q.x, q.y, size, &b);
        insert_after = v;
        NcLoc* before = nullptr;
        auto* first = static_cast<NcLoc*>(drawn->first);
        auto* last = static_cast<NcLoc*>(drawn->last);
        if (nc_loc_is_plunge(v)) {
            const bool open = first->x != last->x || first->y != last->y;
            before = open ? nullptr : tab_before_final(drawn);
        } else {
            before = nc_loc_prev_real(v);
        }
        NcLoc* after = nc_loc_next_real(v);
        if (!before)
            code = 3;
        else if (tab_in_box(b, tab_pos(before)))
            code = 2;
        else if (!after)
            code = 4;
        else if (tab_in_box(b, tab_pos(after)))
            code = 2;
    }
    if (out_loc)
        *out_loc = insert_after;
    if (out_point)
        *out_point = q;
    return code;
}

NcLoc* nced_tab_insert(AppState* app, LayerRec*, NcPath* path, MillTab* tab, NcLoc* loc, DbPoint point)
{
    if (!loc || !path)
        return nullptr;
    undo_begin_step(app);
    NcLoc* made = nc_loc_insert_data(app, nc_mill_drawn_locs(path), loc, 3, point.x, point.y, tab, 0);
    app_mark_modified(app);
    return made;
}

void nced_tab_place_message(AppState* app, int code, const char* kind_name, const char* title)
{
    if (tab_playing(app) || code < 1 || code > 5)
        return;
    char text[200];
    switch (code) {
    case 1: std::snprintf(text, sizeof text, "Tabs cannot be added to a %s path!", kind_name ? kind_name : ""); break;
    case 2: std::snprintf(text, sizeof text, "Vertices are too close together to add a tab!"); break;
    case 3: std::snprintf(text, sizeof text, "Cannot add a tab this close to a plunge point!"); break;
    case 4: std::snprintf(text, sizeof text, "Cannot add a tab this close to an extraction point!"); break;
    default: std::snprintf(text, sizeof text, "Cannot add a tab this close to another tab!"); break;
    }
    ui_message_box_style(app, text, title, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

NcLoc* nced_tab_nearest(ListHead* list, std::int32_t x, std::int32_t y)
{
    NcLoc* best = nullptr;
    double bd = 0;
    for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next) {
        if (l->kind != 3)
            continue;
        const double d = tab_dist(tab_pos(l), DbPoint{x, y});
        if (!best || d < bd) {
            best = l;
            bd = d;
        }
    }
    return best;
}

int nced_tab_delete_at(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc)
{
    ListHead* drawn = path && loc ? nc_mill_drawn_locs(path) : nullptr;
    NcLoc* t = drawn ? nced_tab_nearest(drawn, loc->x, loc->y) : nullptr;
    if (!t)
        return 0;
    nc_loc_delete(app, layer, drawn, &t);
    nc_path_set_changed(path);
    return 1;
}

NcLoc* nced_tab_move(AppState* app, LayerRec* layer, NcPath* old_path, NcLoc* old_loc, NcPath* new_path,
                     std::int32_t x, std::int32_t y)
{
    NcLoc* t = old_path && old_loc ? nced_tab_nearest(nc_mill_drawn_locs(old_path), old_loc->x, old_loc->y) : nullptr;
    if (!t || !new_path)
        return nullptr;
    const DbPoint was = tab_pos(t);
    MillTab* tab = nc_loc_tab_ref(t);
    g_tab_edit_marked = t;
    NcLoc* after = nullptr;
    DbPoint q{};
    const int code = nced_tab_place(app, layer, new_path, tab, x, y, &after, &q);
    NcLoc* made = nullptr;
    if (code)
        nced_tab_place_message(app, code, nc_path_kind_name(layer, new_path), "NC Move Mill Tab");
    else
        made = nced_tab_insert(app, layer, new_path, tab, after, q);
    g_tab_edit_marked = nullptr;
    if (!made)
        return nullptr;
    NcLoc probe{};
    probe.x = was.x;
    probe.y = was.y;
    // the old tab goes; when the new one stands nearer to its old place on the
    // same path, the old one is still the one found first in list order
    ListHead* old_drawn = nc_mill_drawn_locs(old_path);
    NcLoc* gone = nced_tab_nearest(old_drawn, was.x, was.y);
    if (gone == made && old_path == new_path) {
        gone = t;
        nc_loc_delete(app, layer, old_drawn, &gone);
        nc_path_set_changed(old_path);
    } else {
        nced_tab_delete_at(app, layer, old_path, &probe);
    }
    tab_redraw_path(app, layer, old_path);
    if (new_path != old_path)
        tab_redraw_path(app, layer, new_path);
    return made;
}

int nced_change_tab_cmd(AppState* app, int a1)
{
    MillTab* tab = app ? nc_tab_find(nc_tab_list(app), a1) : nullptr;
    ListHead* sel = app ? app->selection : nullptr;
    if (!tab || !sel)
        return 0;
    undo_begin_step(app);
    int changed = 0;
    for (auto* r = static_cast<ItemRef*>(sel->first); r; r = r->next) {
        auto* path = static_cast<NcPath*>(r->w2);
        auto* loc = static_cast<NcLoc*>(r->w3);
        if (r->kind != kTabObjVertex || !path || !loc || loc->kind != 3)
            continue;
        NcLoc* t = nced_tab_nearest(nc_mill_drawn_locs(path), loc->x, loc->y);
        if (!t || nc_loc_tab_ref(t) == tab)
            continue;
        undo_record_tab(app, path, t);
        nc_loc_set_tab_ref(t, tab);
        nc_path_set_changed(path);
        app_mark_modified(app);
        ++changed;
    }
    draw_ref_list(app, sel, kTabHighlight);
    edit_sel_clear(app, 1);
    nc_expand_dirty(app);
    return changed;
}

int mc_nc_change_mill_tab(AppState* app, int a1) { return nced_change_tab_cmd(app, a1); }

// ---- NC Add Mill Tab -------------------------------------------------------------------

namespace {

struct TabAddCommand {
    SelectionFilter* filter = nullptr;
    std::int32_t saved_snap = 0;
};
TabAddCommand g_tabadd;

void tabadd_feedback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    LayerRec* layer = nced_current_layer(app);
    MillTab* tab = tab_current(app);
    if (!layer || lyr_type(layer) != 21 || !tab)
        return;
    Box b{};
    if (nc_tab_extents(app, tab, x, y, tab->cutter_size, &b))
        tab_box_xor(app, b);
}

// 0 when the tab needs a perforation tool the table lacks and none was made.
bool tabadd_perforation_tool(AppState* app, LayerRec* layer, MillTab* tab)
{
    NcToolTable* table = lyr_tool_table(layer);
    if (!nc_tab_is_perforated(tab) || nc_tab_perf_tool_of_layer(layer, tab))
        return true;
    char label[48] = "", size[64] = "", text[400];
    nc_tab_label(tab, label);
    std::snprintf(size, sizeof size, "%s", unit_format_db_cur_trimmed(app, tab->hole_size));
    const bool mill_table = table && table->kind == 2;
    if (mill_table)
        std::snprintf(text, sizeof text,
                      "No perforation tool is available for tab %s!\n\nShould a %s %s MILL tool be created?\n\n"
                      "NOTE: Tool Table is Mill Tools only, change to either\nif perforation holes are to be drilled.",
                      label, size, unit_name_cur(app));
    else
        std::snprintf(text, sizeof text, "No perforation tool is available for tab %s!\n\nShould a %s %s DRILL tool be created?",
                      label, size, unit_name_cur(app));
    const bool yes = ui_ask_yes_no(app, text, "NC Add Mill Tab") == kAnswerYes;
    if (yes && table && nc_tool_find_or_add(table, tab->hole_size, mill_table ? 2 : 3))
        return true;
    if (!tab_playing(app))
        ui_message_box(app, "No perforation tool exists for the current tab, it cannot be added!", "NC Add Mill Tab");
    return false;
}

void tabadd_point(AppState* app, std::int32_t x, std::int32_t y)
{
    LayerRec* layer = nced_check_nc_layer(app);
    MillTab* tab = tab_current(app);
    if (!layer || !tab || !tabadd_perforation_tool(app, layer, tab))
        return;
    edit_filter_reset_layers(app, g_tabadd.filter, 0);
    edit_filter_set_draw_layer(app, g_tabadd.filter, layer, 1);
    edit_filter_set_flash_layer(app, g_tabadd.filter, layer, 1);
    const std::int32_t r = app_snap_distance(app);
    ListHead* found = pick_items_in_area(app, x - r, y + r, x + r, y - r, 1, g_tabadd.filter);
    int worst = 0;
    NcPath* taken = nullptr;
    LayerRec* taken_layer = nullptr;
    NcLoc* after = nullptr;
    DbPoint q{};
    const char* kind_name = nullptr;
    for (auto* ref = found ? static_cast<ItemRef*>(found->first) : nullptr; ref && !taken; ref = ref->next) {
        if (ref->kind != kTabObjPath && ref->kind != kTabObjVertex)
            continue;
        auto* path = static_cast<NcPath*>(ref->w2);
        auto* on = static_cast<LayerRec*>(ref->w1);
        const int code = nced_tab_place(app, on, path, tab, x, y, &after, &q);
        if (code == 0) {
            taken = path;
            taken_layer = on;
        } else if (code > worst) {
            worst = code;
            kind_name = nc_path_kind_name(on, path);
        }
    }
    if (found) {
        for (auto* ref = static_cast<ItemRef*>(found->first); ref; ref = ref->next)
            edit_sel_unhighlight(ref);
        ref_release_list(found);
        lst_free_head(found);
    }
    if (!taken) {
        nced_tab_place_message(app, worst, kind_name, "NC Add Mill Tab");
        return;
    }
    nced_tab_insert(app, taken_layer, taken, tab, after, q);
    tab_redraw_path(app, taken_layer, taken);
    edit_filter_range_reset(g_tabadd.filter);
    edit_filter_range_reset(edit_filter_current(app));
}

void tabadd_end(AppState* app)
{
    app->command->done = 1;
    edit_filter_free(app, g_tabadd.filter);
    ui_feedback_set(app, 0, nullptr, nullptr);
    app_snap_object_set(app, g_tabadd.saved_snap);
    nced_tool_filter_begin(app, nc_add_settings(app), kTabToolAny);
    ui_toolbar_build(app);
    g_tabadd = TabAddCommand{};
}

}  // namespace

int nced_add_mill_tab(AppState* app, int x, int y, int event)
{
    switch (event) {
    case 0: {
        app->command->done = 0;
        MillTab* tab = tab_current(app);
        if (!tab) {
            ui_message_box_style(app, "No tabs have been defined!\nUse Tables->Define Tabs to create tabs.",
                                 "NC Add Mill Tab", plat::MB_OK | plat::MB_ICONEXCLAMATION);
            app->command->done = 1;
            return 1;
        }
        ui_toolbar_layout_nc_tabs(app);
        mc_set_current_tabid(app, nc_add_settings(app), tab->id);
        g_tabadd.filter = edit_filter_new(app);
        if (!g_tabadd.filter) {
            app->command->done = 1;
            return 1;
        }
        edit_filter_set_all_kinds(app, g_tabadd.filter, 0);
        edit_filter_set_nc_paths(app, g_tabadd.filter, 1);
        g_tabadd.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        ui_feedback_set_callback(app, tabadd_feedback, nullptr);
        break;
    }
    case 1:
        if (g_tabadd.filter)
            tabadd_point(app, x, y);
        break;
    case 3:
    case 4:
        tabadd_end(app);
        return 1;
    case 5:
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 6:
        ui_feedback_set_callback(app, tabadd_feedback, nullptr);
        break;
    default:
        break;
    }
    ui_status_message(app, "NC Add Mill Tab - Enter Tab Location...");
    return 1;
}

int cmd_nc_add_mill_tab(AppState* app, int x, int y, int event) { return nced_add_mill_tab(app, x, y, event); }

// ---- NC Delete Tab and NC Move Tab ------------------------------------------------------

namespace {

struct TabEditCommand {
    SelectionFilter* window = nullptr;
    SelectionFilter* pick = nullptr;
    std::int32_t saved_snap = 0;
    int attached = 0;
    LayerRec* layer = nullptr;
    NcPath* path = nullptr;
    NcLoc* loc = nullptr;
    int misses = 0;
};
TabEditCommand g_tabedit;

void tabedit_limit(AppState* app)
{
    for (SelectionFilter* f : {g_tabedit.window, g_tabedit.pick})
        edit_filter_nc_layers_only(app, f);
}

bool tabedit_filters(AppState* app)
{
    g_tabedit.window = edit_filter_new(app);
    g_tabedit.pick = edit_filter_new(app);
    if (!g_tabedit.window || !g_tabedit.pick)
        return false;
    for (SelectionFilter* f : {g_tabedit.window, g_tabedit.pick}) {
        edit_filter_set_all_kinds(app, f, 0);
        edit_filter_set_all_tabs(app, f, 1);
        edit_filter_parse_tabs(app, f, app->session->filter_texts[2]);
        edit_filter_parse_tools(app, f, app->session->filter_texts[1]);
    }
    edit_filter_set_mill_tabs(app, g_tabedit.window, 1);
    edit_filter_set_mill_tabs(app, g_tabedit.pick, 1);
    edit_filter_set_kind(app, g_tabedit.pick, kTabObjPath, 1);
    tabedit_limit(app);
    return true;
}

void tabedit_end(AppState* app)
{
    app->command->done = 1;
    edit_filter_free(app, g_tabedit.window);
    edit_filter_free(app, g_tabedit.pick);
    app_snap_object_set(app, g_tabedit.saved_snap);
    ui_feedback_set(app, 0, nullptr, nullptr);
    g_tabedit = TabEditCommand{};
}

void tabmove_feedback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    MillTab* tab = g_tabedit.loc ? nc_loc_tab_ref(g_tabedit.loc) : nullptr;
    if (!tab)
        return;
    Box b{};
    nc_tab_extents(app, tab, x, y, tab->cutter_size, &b);
    tab_box_xor(app, b);
    nc_tab_extents(app, tab, g_tabedit.loc->x, g_tabedit.loc->y, tab->cutter_size, &b);
    tab_box_xor(app, b);
}

void tabmove_miss(AppState* app, const char* text)
{
    if (++g_tabedit.misses < kTabMissesForMessage)
        return;
    g_tabedit.misses = 0;
    ui_message_box_style(app, text, "NC Move Mill Tab", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void tabmove_point(AppState* app, std::int32_t x, std::int32_t y)
{
    const std::int32_t r = app_snap_distance(app);
    if (!g_tabedit.attached) {
        edit_filter_range_reset(g_tabedit.pick);
        ItemRef* ref = pick_item_near(app, x, y, r, g_tabedit.pick);
        auto* loc = ref && ref->kind == kTabObjVertex ? static_cast<NcLoc*>(ref->w3) : nullptr;
        if (loc && loc->kind == 3 && nc_loc_tab_ref(loc)) {
            g_tabedit.misses = 0;
            g_tabedit.layer = static_cast<LayerRec*>(ref->w1);
            g_tabedit.path = static_cast<NcPath*>(ref->w2);
            g_tabedit.loc = loc;
            g_tabedit.attached = 1;
            mc_set_current_tabid(app, nc_add_settings(app), nc_loc_tab_ref(loc)->id);
            ui_feedback_set_callback(app, tabmove_feedback, nullptr);
        } else {
            tabmove_miss(app, "No mill tab found at selected location.  Check filter and ensure layer is on and "
                              "object snap is set.");
        }
        if (ref)
            ref_release(ref);
        return;
    }
    edit_filter_reset_layers(app, g_tabedit.pick, 0);
    edit_filter_set_draw_layer(app, g_tabedit.pick, g_tabedit.layer, 1);
    edit_filter_set_flash_layer(app, g_tabedit.pick, g_tabedit.layer, 1);
    edit_filter_range_reset(g_tabedit.pick);
    ItemRef* ref = pick_item_near(app, x, y, r, g_tabedit.pick);
    // a vertex picked (a tab or a corner within the pick box) stands for its path
    auto* target = ref && (ref->kind == kTabObjPath || ref->kind == kTabObjVertex) ? static_cast<NcPath*>(ref->w2)
                                                                                     : nullptr;
    if (ref)
        ref_release(ref);
    if (!target) {
        tabmove_miss(app, "No mill path found at selected location.  Check filter and ensure layer is on and object "
                          "snap is set.");
        return;
    }
    g_tabedit.misses = 0;
    if (NcLoc* made = nced_tab_move(app, g_tabedit.layer, g_tabedit.path, g_tabedit.loc, target, x, y)) {
        g_tabedit.loc = made;
        g_tabedit.path = target;
        edit_filter_range_reset(g_tabedit.pick);
        edit_filter_range_reset(edit_filter_current(app));
    }
}

}  // namespace

int nced_delete_tab_cmd(AppState* app, int x, int y, int event)
{
    if (event == 0) {
        app->command->done = 0;
        g_tabedit = TabEditCommand{};
        g_tabedit.saved_snap = app_snap_object_on(app);
        app->session->filter_texts[2][0] = '\0';
        if (!tabedit_filters(app)) {
            tabedit_end(app);
            return 1;
        }
        ui_toolbar_clear(app);
        ui_toolbar_add_tab(app, 2, 0.5833);
        for (int id : {1127, 1128, 1153})
            ui_toolbar_add(app, id);
        ui_toolbar_arrange(app);
    } else if (!g_tabedit.window) {
        return 1;
    }
    if (event == 6)
        tabedit_limit(app);
    edit_modify(app, x, y, event, kTabDeleteOp, g_tabedit.window, g_tabedit.pick);
    const std::uint8_t mode = app->session->select_mode;
    edit_select_engine(app, kTabDeleteOp, (mode & 0x80) != 0, (mode & 0x40) != 0, "DELETE TAB");
    if (app->command->done) {
        tabedit_end(app);
        nc_expand_dirty(app);
    }
    return 1;
}

int nced_move_tab_cmd(AppState* app, int x, int y, int event)
{
    switch (event) {
    case 0:
        app->command->done = 0;
        g_tabedit = TabEditCommand{};
        g_tabedit.saved_snap = app_snap_object_on(app);
        if (!tabedit_filters(app)) {
            tabedit_end(app);
            return 1;
        }
        app_snap_object_set(app, 1);
        ui_toolbar_clear(app);
        ui_toolbar_add_tab(app, 2, 0.5833);
        ui_toolbar_add(app, 1128);
        ui_toolbar_arrange(app);
        break;
    case 1:
        if (g_tabedit.pick)
            tabmove_point(app, x, y);
        break;
    case 3:
        tabedit_end(app);
        return 1;
    case 4:
        if (!g_tabedit.attached) {
            tabedit_end(app);
            return 1;
        }
        g_tabedit.attached = 0;
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 5:
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 6:
        if (g_tabedit.pick)
            tabedit_limit(app);
        if (g_tabedit.attached)
            ui_feedback_set_callback(app, tabmove_feedback, nullptr);
        break;
    default:
        break;
    }
    ui_status_message(app, g_tabedit.attached ? "NC Move Tab - Select new location of tab..."
                                              : "NC Move Tab - Select tab to move...");
    return 1;
}

int cmd_nc_edit_delete_mill_tab(AppState* app, int x, int y, int event) { return nced_delete_tab_cmd(app, x, y, event); }
int cmd_nc_edit_move_milltab(AppState* app, int x, int y, int event) { return nced_move_tab_cmd(app, x, y, event); }

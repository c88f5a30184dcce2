// NC path expansion: the dispatcher over a path's kind, the moments it runs
// (a layer, the design, the paths whose changed flag is set), and the kind
// steps for circles, slots, pilot holes and the frame of a mill path. What
// the user drew is only read; the derived lists are rebuilt from scratch.
#include <cmath>

#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"

namespace {

constexpr std::int32_t kNcxDefaultTool = 1270000;  // 100 mil, for a reference without a tool
constexpr std::int32_t kNcxCusp = 6350;            // 0.5 mil left standing between hits
constexpr std::int32_t kNcxMinPitch = 25400;       // 2 mil, when the cusp formula has no room
constexpr std::int32_t kNcxExcLeadIn = 127000;     // 10 mil: Excellon inside circles start this far in
constexpr double kNcxTwoPi = 6.283185307179586;

// Runs a kind step with the journal suspended.
struct NcxQuiet {
    NcxQuiet() { undo_push_recording(0); }
    ~NcxQuiet() { undo_pop_recording(); }
    NcxQuiet(const NcxQuiet&) = delete;
    NcxQuiet& operator=(const NcxQuiet&) = delete;
};

void ncx_empty(AppState* app, ListHead* paths, ListHead* list)
{
    nc_loc_delete_list(app, paths, list);
}

std::int32_t ncx_tool_size(NcToolTable* table, int reference)
{
    NcTool* t = nc_tool_find(table, reference);
    return t ? nc_tool_size(t) : kNcxDefaultTool;
}

int ncx_mill_format(AppState* app)
{
    return app && app->settings ? app->settings->formats.type[2] : 0;
}

bool ncx_is_tab(const NcLoc* l)
{
    return l && l->kind == 3;
}

}  // namespace

std::int32_t nc_hit_pitch(std::int32_t d)
{
    const double h = d / 2.0;
    const double v = h * h - (h - kNcxCusp) * (h - kNcxCusp);
    if (v <= 1.0)
        return kNcxMinPitch;
    return std::int32_t(std::trunc(2.0 * std::sqrt(v)));
}

// ---- circles -------------------------------------------------------------------

int nc_expand_drilled_circle(AppState* app, ListHead* paths, NcPath* path, std::int32_t d)
{
    auto* c = path && path->kind == 8 ? static_cast<NcCircleExt*>(path->ext) : nullptr;
    if (!c)
        return 0;
    ncx_empty(app, paths, &c->locs);
    if (c->radius == 0)
        return nc_loc_append_point_plain(app, &c->locs, c->cx, c->cy) ? 1 : 0;
    const std::int64_t r = std::int64_t(c->radius) - d / 2;
    const std::int64_t p = nc_hit_pitch(d);
    const std::int64_t circumference = std::int64_t(std::trunc(double(r) * kNcxTwoPi));
    const std::int64_t n = circumference / p + 1;
    if (n < 1)
        return 1;  // the tool is wider than the circle by more than a pitch: no hit
    // Two or three hits round a small circle put the chord past the diameter;
    // they are then spread evenly.
    const double ratio = r != 0 ? double(circumference / n) / (2.0 * double(r)) : 2.0;
    const double step = std::fabs(ratio) <= 1.0 ? 2.0 * std::asin(ratio) * 180.0 / M_PI : 360.0 / double(n);
    const std::int32_t top_y = std::int32_t(c->cy + r);
    double angle = 0.0;
    for (std::int64_t i = 0; i < n; ++i) {
        const DbPoint q = geo_rotate_about(c->cx, c->cy, c->cx, top_y, angle);
        if (!nc_loc_append_point_plain(app, &c->locs, q.x, q.y))
            return 0;
        angle += step;
    }
    return 1;
}

namespace {

// the Sieb & Meyer inside circle: lead-in and lead-out on a circle of half
// the radius touching the cut at its top
int ncx_inside_sm(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r, int dir)
{
    const DbPoint top{cx, cy + r};
    const DbPoint small{cx, cy + r / 2};
    const std::int32_t half = r / 2;
    const DbPoint p1 = geo_rotate_about(small.x, small.y, top.x, top.y, dir == 1 ? 45.0 : 315.0);
    const DbPoint p2 = geo_rotate_about(small.x, small.y, top.x, top.y, dir == 1 ? 315.0 : 45.0);
    return nc_loc_append_plunge(app, list, p1.x, p1.y) &&
                   nc_loc_append_arc(app, list, p1.x, p1.y, small.x, small.y, half, dir) &&
                   nc_loc_append_arc(app, list, top.x, top.y, cx, cy, r, dir) &&
                   nc_loc_append_arc(app, list, top.x, top.y, small.x, small.y, half, dir) &&
                   nc_loc_append_extract(app, list, p2.x, p2.y)
               ? 1
               : 0;
}

// the Excellon inside circle: enters 10 mil inside the cut on its horizontal
// diameter and leaves on the other side
int ncx_inside_exc(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r, int dir)
{
    const std::int32_t a = r - kNcxExcLeadIn;
    const DbPoint s{dir == 1 ? cx - a : cx + a, cy};
    const DbPoint e{dir == 1 ? cx + a : cx - a, cy};
    const DbPoint top{cx, cy + r};
    DbPoint in_c{}, out_c{};
    std::int32_t in_r = 0, out_r = 0;
    geo_circle_tangent_axis(s.x, s.y, top.x, top.y, &in_c, &in_r, 1);
    geo_circle_tangent_axis(top.x, top.y, e.x, e.y, &out_c, &out_r, 0);
    nc_loc_append_plunge(app, list, s.x, s.y);
    nc_loc_append_arc(app, list, s.x, s.y, in_c.x, in_c.y, in_r, dir);
    nc_loc_append_arc(app, list, top.x, top.y, cx, cy, r, dir);
    nc_loc_append_arc(app, list, top.x, top.y, out_c.x, out_c.y, out_r, dir);
    nc_loc_append_extract(app, list, e.x, e.y);
    return 1;
}

}  // namespace

int nc_expand_milled_circle(AppState* app, ListHead* paths, NcPath* path, std::int32_t d)
{
    auto* c = path && path->kind == 7 ? static_cast<NcCircleExt*>(path->ext) : nullptr;
    if (!c)
        return 0;
    ListHead* list = &c->locs;
    ncx_empty(app, paths, list);
    const int dir = c->direction;
    int ok = 1;
    if (c->outside) {
        // enters beside the circle and cuts one full turn from its leftmost point
        const std::int32_t r = c->radius + d / 2;
        const std::int32_t x = c->cx - r;
        ok = nc_loc_append_plunge(app, list, x, dir == 1 ? c->cy - d / 2 : c->cy + d / 2) &&
             nc_loc_append_arc(app, list, x, c->cy, c->cx, c->cy, r, dir) &&
             nc_loc_append_extract(app, list, x, c->cy);
    } else {
        const std::int32_t r = c->radius - d / 2;
        if (r < 1)
            ok = nc_loc_append_point(app, list, c->cx, c->cy) != nullptr;
        else if (ncx_mill_format(app) == 5)
            ok = ncx_inside_exc(app, list, c->cx, c->cy, r, dir);
        else
            ok = ncx_inside_sm(app, list, c->cx, c->cy, r, dir);
    }
    if (ok && path->pilot_holes)
        nc_add_pilot_holes(app, paths, list, path->pilot_tool, path->sequence, path->panel);
    return ok ? 1 : 0;
}

int nc_expand_circle(AppState* app, ListHead* paths, NcPath* path, std::int32_t d)
{
    if (!path)
        return 0;
    NcxQuiet quiet;
    const int ok = path->kind == 7 ? nc_expand_milled_circle(app, paths, path, d)
                                   : nc_expand_drilled_circle(app, paths, path, d);
    path->changed = 0;
    return ok;
}

// ---- slots ------------------------------------------------------------------------

int nc_expand_drilled_slot(AppState* app, ListHead* paths, NcPath* path, std::int32_t d)
{
    auto* s = path && path->kind == 6 ? static_cast<NcSlotExt*>(path->ext) : nullptr;
    if (!s)
        return 0;
    ncx_empty(app, paths, &s->locs);
    if (s->sx == s->ex && s->sy == s->ey)
        return nc_loc_append_point_plain(app, &s->locs, s->sx, s->sy) ? 1 : 0;
    const std::int32_t length = geo_distance(s->sx, s->sy, s->ex, s->ey);
    const std::int32_t n = length / nc_hit_pitch(d) + 1;
    const std::int32_t spacing = length / n;
    for (std::int32_t i = 0; i < n; ++i) {
        DbPoint q{};
        geo_extend_segment(s->sx, s->sy, s->ex, s->ey, i * spacing - length, &q);
        if (!nc_loc_append_point_plain(app, &s->locs, q.x, q.y))
            return 0;
    }
    return nc_loc_append_point_plain(app, &s->locs, s->ex, s->ey) ? 1 : 0;
}

int nc_expand_milled_slot(AppState* app, ListHead* paths, NcPath* path)
{
    auto* s = path && path->kind == 5 ? static_cast<NcSlotExt*>(path->ext) : nullptr;
    if (!s)
        return 0;
    ncx_empty(app, paths, &s->locs);
    nc_loc_append_plunge(app, &s->locs, s->sx, s->sy);
    nc_loc_append_extract(app, &s->locs, s->ex, s->ey);
    if (path->pilot_holes)
        nc_add_pilot_holes(app, paths, &s->locs, path->pilot_tool, path->sequence, path->panel);
    return 1;
}

int nc_expand_slot(AppState* app, ListHead* paths, NcPath* path, std::int32_t d)
{
    if (!path)
        return 0;
    NcxQuiet quiet;
    const int ok = path->kind == 5 ? nc_expand_milled_slot(app, paths, path)
                                   : nc_expand_drilled_slot(app, paths, path, d);
    path->changed = 0;
    return ok;
}

// ---- pilot holes --------------------------------------------------------------------

int nc_add_pilot_holes(AppState* app, ListHead* paths, ListHead* list, int tool, int sequence, int panel)
{
    if (!paths || !list)
        return 0;
    NcPath* drill = nc_path_find_or_add_full(app, paths, 3, tool, 0, 0, 0, sequence, panel);
    ListHead* hits = nc_path_locs(drill);
    if (!hits)
        return 0;
    int ok = 1;
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
        if (nc_loc_is_plunge(l) && !nc_loc_append_pilot(app, hits, l))
            ok = 0;
    return ok;
}

// ---- mill paths -----------------------------------------------------------------------

int nc_mill_copy_drawn(AppState* app, NcPath* path, ListHead* expanded)
{
    ListHead* drawn = nc_mill_drawn_locs(path);
    if (!drawn || !expanded)
        return 0;
    for (auto* l = static_cast<NcLoc*>(drawn->first); l; l = l->next)
        if (!nc_loc_append_copy_of(app, expanded, l))
            return 0;
    auto* first = static_cast<NcLoc*>(expanded->first);
    if (!first)
        return 0;
    if (first->kind == 2)
        first->kind = 6;
    else if (first->kind == 3)
        nc_loc_insert_after(app, expanded, nullptr, 5, first->x, first->y);
    else if (first->kind != 5 && first->kind != 6)
        first->kind = 5;
    auto* last = static_cast<NcLoc*>(expanded->last);
    if (last->kind == 2 || last->kind == 3) {
        const std::int32_t x = last->x, y = last->y;
        nc_loc_delete(app, nullptr, expanded, &last);
        nc_loc_append_extract(app, expanded, x, y);
    } else {
        // a path of one arc location: its arc goes with the arc kind
        if (last->kind == 6 && last->data) {
            mem_free(last->data, sizeof(NcArcData));
            last->data = nullptr;
        }
        last->kind = 4;
    }
    // each tab of a pair on an arc keeps an arc element of its own
    for (auto* t = static_cast<NcLoc*>(expanded->first); t; t = t->next) {
        NcLoc* second = t->next;
        if (!ncx_is_tab(t) || !ncx_is_tab(second))
            continue;
        NcArcData* arc = nc_arc_data(nc_loc_prev_real(t));
        if (arc)
            nc_loc_insert_arc(app, expanded, t, 2, second->x, second->y, arc->cx, arc->cy, arc->radius,
                              arc->direction, 0);
    }
    return 1;
}

int nc_expand_mill_path(AppState* app, NcToolTable* table, ListHead* paths, NcPath* path)
{
    ListHead* drawn = nc_mill_drawn_locs(path);
    if (!drawn)
        return 0;
    NcxQuiet quiet;
    ListHead* expanded = nc_mill_expanded(path);
    ncx_empty(app, paths, expanded);
    ncx_empty(app, paths, nc_mill_compensated(path));
    int ok = 0;
    const std::int32_t o = drawn->first ? nc_path_comp_offset(app, table, path) : 0;
    if (drawn->first) {
        ok = o != 0 ? nc_mill_compensate(app, path, expanded, o) : nc_mill_copy_drawn(app, path, expanded);
        if (ok) {
            nc_mill_make_tabs(app, table, paths, expanded, path->tool, 1, path->panel);
            if (path->pilot_holes)
                nc_add_pilot_holes(app, paths, expanded, path->pilot_tool, path->sequence, path->panel);
        }
        nc_mill_compensated_build(app, path, o);
        nc_offset_cleanup(app, nullptr, o < 0 ? -o : o, nc_mill_compensated(path), path->comp_side, 0);
    }
    path->changed = 0;
    return ok;
}

// ---- the dispatcher and its callers ------------------------------------------------------

int nc_path_expand_in(AppState* app, NcToolTable* table, ListHead* paths, NcPath* path)
{
    if (!app || !paths || !path)
        return 0;
    const std::int32_t d = ncx_tool_size(table, path->tool);
    switch (path->kind) {
    case 1: return nc_expand_mill_path(app, table, paths, path);
    case 4: {
        auto* t = static_cast<NcTextExt*>(path->ext);
        const int ok = t ? nc_text_make_hits(app, paths, path, t->x, t->y, d) : 0;
        path->changed = 0;
        return ok;
    }
    case 5:
    case 6: return nc_expand_slot(app, paths, path, d);
    case 7:
    case 8: return nc_expand_circle(app, paths, path, d);
    default: path->changed = 0; return 1;
    }
}

int nc_path_expand(AppState* app, LayerRec* layer, NcPath* path)
{
    return nc_path_expand_in(app, lyr_tool_table(layer), lyr_nc_paths(layer), path);
}

int nc_expand_list(AppState* app, NcToolTable* table, ListHead* paths)
{
    if (!app || !paths)
        return 0;
    int ok = 1;
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
        if (!nc_path_expand_in(app, table, paths, p))
            ok = 0;
    return ok;
}

int nc_expand_layer(AppState* app, LayerRec* layer)
{
    return layer ? nc_expand_list(app, lyr_tool_table(layer), lyr_nc_paths(layer)) : 0;
}

int nc_expand_all(AppState* app)
{
    if (!app || !app->current_list)
        return 0;
    int ok = 1;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (lyr_nc_paths(l) && !nc_expand_layer(app, l))
            ok = 0;
    return ok;
}

int nc_expand_layer_dirty(AppState* app, LayerRec* layer)
{
    ListHead* paths = lyr_nc_paths(layer);
    if (!app || !paths)
        return 0;
    const int status = lyr_status(layer);
    const bool shown = status == 0 || status == 2;
    NcToolTable* table = lyr_tool_table(layer);
    int ok = 1;
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next) {
        if (!p->changed)
            continue;
        if (shown)
            draw_nc_path(app, layer, p, 6);
        if (!nc_path_expand_in(app, table, paths, p))
            ok = 0;
        if (shown)
            draw_nc_path(app, layer, p, 0);
    }
    return ok;
}

int nc_expand_dirty(AppState* app)
{
    if (!app || !app->current_list)
        return 0;
    int ok = 1;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (lyr_nc_paths(l) && !nc_expand_layer_dirty(app, l))
            ok = 0;
    return ok;
}

// Reversing the cutting direction of mill paths, milled slots and milled
// circles: a mill path's drawn list is rebuilt back to front (arcs keep their
// centre and turn the other way, plunge and extraction trade places), a slot
// swaps its ends, a circle toggles its direction. The interactive command
// selects paths through the NC selection engine and posts
// "nc_reverse_path_direction@" for each completed selection.
#include "nced/nced.h"
#include "nced/nced_select_engine.h"

#include <cstdlib>
#include <vector>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kNcrevMacroReverse = 10766;
constexpr int kNcrevErase = 6, kNcrevNormal = 0;
// a tab this close (x and y) to the plunge before it stays at the start
constexpr std::int32_t kNcrevTabAtPlunge = 12700;
constexpr int kNcrevObjMillPath = 46, kNcrevObjMilledSlot = 47, kNcrevObjMilledCircle = 48;
constexpr int kNcrevObjNcPath = 45;
constexpr int kNcrevClassesForCommand = 1536, kNcrevClassesDefault = 511;
constexpr int kNcrevPathKindsAll = 1023;
constexpr const char* kNcrevTitle = "NC Reverse Mill Path";
constexpr const char* kNcrevNoLayer =
    "No mill path found at selected location.  Check filter and ensure layer is on and object snap is set.";

bool ncrev_is_arc(const NcLoc* l) { return l && (l->kind == 2 || l->kind == 6); }
bool ncrev_is_plunge(const NcLoc* l) { return l && (l->kind == 5 || l->kind == 6); }

// The reversed location for old location l, appended to (or, for a tab at
// the plunge before it, inserted after the first location of) the fresh list.
void ncrev_append(AppState* app, ListHead* fresh, NcLoc* l)
{
    NcLoc* before = nc_loc_prev_real(l);
    NcLoc* last = static_cast<NcLoc*>(fresh->last);
    if ((l->kind == 0 || l->kind == 2 || l->kind == 4) && ncrev_is_arc(before)) {
        const NcArcData* a = nc_arc_data(before);
        const int kind = l->kind == 4 ? 6 : 2;
        nc_loc_insert_arc(app, fresh, last, kind, l->x, l->y, a->cx, a->cy, a->radius, a->direction ? 0 : 1, 0);
        return;
    }
    switch (l->kind) {
    case 0:
    case 2:
        nc_loc_insert_data(app, fresh, last, 0, l->x, l->y, nullptr, 0);
        break;
    case 1:
        nc_loc_insert_data(app, fresh, last, 1, l->x, l->y, nullptr, 0);
        break;
    case 3: {
        const bool at_plunge = ncrev_is_plunge(before) && std::llabs(std::int64_t(l->x) - before->x) <= kNcrevTabAtPlunge
                               && std::llabs(std::int64_t(l->y) - before->y) <= kNcrevTabAtPlunge;
        NcLoc* after = at_plunge && fresh->first ? static_cast<NcLoc*>(fresh->first) : last;
        nc_loc_insert_data(app, fresh, after, 3, l->x, l->y, l->data, 0);
        break;
    }
    case 4:
        nc_loc_insert_data(app, fresh, last, 5, l->x, l->y, nullptr, 0);
        break;
    case 5:
    case 6:
        nc_loc_insert_data(app, fresh, last, 4, l->x, l->y, nullptr, 0);
        break;
    default:  // derived holes and symbol drills: the expansion makes them again
        break;
    }
}

// Command state of the interactive reverse.
struct NcrevCommand {
    SelectionFilter* filter;
    std::int32_t saved_snap;
};
NcrevCommand g_ncrev{};

// The pick filter over the NC data layers that are on: mill paths, milled
// slots and milled circles as the session's path filter allows, the
// session's tool range. 0 when no NC data layer is on.
int ncrev_filter_build(AppState* app)
{
    SelectionFilter* f = g_ncrev.filter;
    edit_filter_set_all_kinds(app, f, 0);
    const int any = edit_filter_nc_layers_only(app, f);
    edit_filter_set_kind(app, f, kNcrevObjNcPath, 1);
    const int mask = app->session->kind_masks[1];
    edit_filter_set_kind(app, f, kNcrevObjMillPath, (mask & kNcPathMill) ? 1 : 0);
    edit_filter_set_kind(app, f, kNcrevObjMilledSlot, (mask & kNcPathMilledSlot) ? 1 : 0);
    edit_filter_set_kind(app, f, kNcrevObjMilledCircle, (mask & kNcPathMilledCircle) ? 1 : 0);
    for (int k = 49; k <= 55; ++k)
        edit_filter_set_kind(app, f, k, 0);
    edit_filter_set_all_tools(app, f, 1);
    edit_filter_parse_tools(app, f, app->session->filter_texts[1]);
    if (!any)
        ui_message_box(app, kNcrevNoLayer, kNcrevTitle);
    return any;
}

void ncrev_session_masks(AppState* app, int classes)
{
    app->session->kind_masks[0] = classes;
    app->session->kind_masks[1] = kNcrevPathKindsAll;
    for (auto& text : app->session->filter_texts)
        text[0] = '\0';
}

void ncrev_end(AppState* app)
{
    edit_filter_free(app, g_ncrev.filter);
    g_ncrev.filter = nullptr;
    ncrev_session_masks(app, kNcrevClassesDefault);
    ui_toolbar_build(app);
    app_snap_object_set(app, g_ncrev.saved_snap);
}

}  // namespace

int nced_loc_reverse(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    std::vector<NcLoc*> old;
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
        old.push_back(l);
    ListHead fresh{};
    undo_push_recording(0);
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        ncrev_append(app, &fresh, *it);
    undo_pop_recording();
    // the old locations go through the journal, the new ones join as created
    nc_loc_delete_list(app, nc_loc_list_paths(app, list), list);
    while (auto* l = static_cast<NcLoc*>(fresh.first)) {
        nc_loc_unlink(&fresh, l);
        nc_loc_link_after(app, list, static_cast<NcLoc*>(list->last), l);
    }
    return 1;
}

int nced_reverse_one_path(AppState* app, LayerRec* layer, NcPath* path)
{
    if (!layer || !path)
        return 0;
    draw_nc_path(app, layer, path, kNcrevErase);
    if (path->kind == 1) {
        ListHead* drawn = nc_mill_drawn_locs(path);
        nced_loc_reverse(app, drawn);
        const std::int32_t d = nc_path_comp_offset(app, lyr_tool_table(layer), path);
        nced_loc_cleanup(app, layer, drawn, d < 0 ? -d : d);
    } else if (path->kind == 5) {
        DbPoint s{}, e{};
        nc_path_slot(path, &s, &e);
        nc_path_set_slot(path, e.x, e.y, s.x, s.y);
    } else if (path->kind == 7) {
        DbPoint c{};
        std::int32_t r = 0;
        int outside = 0, direction = 0;
        nc_path_circle(path, &c, &r);
        nc_path_circle_flags(path, &outside, &direction);
        nc_path_set_circle(path, c.x, c.y, r, outside, direction == 1 ? 0 : 1);
    }
    nc_path_set_changed(path);
    nc_path_expand(app, layer, path);
    draw_nc_path(app, layer, path, kNcrevNormal);
    return 1;
}

int mc_nc_reverse_path_direction(AppState* app)
{
    ListHead* sel = app ? app->selection : nullptr;
    if (!sel || !sel->first)
        return 0;
    for (auto* r = static_cast<ItemRef*>(sel->first); r; r = r->next)
        edit_sel_unhighlight(r);
    int done = 0;
    for (auto* r = static_cast<ItemRef*>(sel->first); r; r = r->next)
        if (r->kind == kNcrevObjNcPath)
            done += nced_reverse_one_path(app, static_cast<LayerRec*>(r->w1), static_cast<NcPath*>(r->w2));
    edit_sel_clear(app, 0);
    if (done)
        app_mark_modified(app);
    return done;
}

int nced_reverse_path(AppState* app, int x, int y, int event)
{
    switch (event) {
    case 0:
        g_ncrev.filter = edit_filter_new(app);
        if (!g_ncrev.filter) {
            app->command->done = 1;
            return 0;
        }
        ncrev_filter_build(app);
        ncrev_session_masks(app, kNcrevClassesForCommand);
        ui_toolbar_clear(app);
        ui_toolbar_add_tab(app, 2, 0.5833);
        ui_toolbar_add(app, 1128);
        ui_toolbar_add(app, 1153);
        ui_toolbar_arrange(app);
        g_ncrev.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        break;
    case 6:
        if (g_ncrev.filter)
            ncrev_filter_build(app);
        break;
    default:
        break;
    }
    if (!g_ncrev.filter)
        return 0;
    if (nced_select_engine(app, x, y, event, g_ncrev.filter, "Rev Path")) {
        cmd_macro_post(app, kNcrevMacroReverse, 0, 0, 0, 0, 0, nullptr);
        edit_filter_range_reset(g_ncrev.filter);
    }
    if (event == 3 || app->command->done)
        ncrev_end(app);
    return 1;
}

int cmd_nc_edit_change_path_dir(AppState* app, int x, int y, int event) { return nced_reverse_path(app, x, y, event); }

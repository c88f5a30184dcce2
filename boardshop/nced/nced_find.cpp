// Find Tool and Find Tab: the selection filled with everything that the
// current tool drills or mills (its paths, the plunges it pilots and the
// perforation holes it drills) or with every placed tab of the current tab
// definition, brought into view and highlighted. The selection is the
// application's list of item references.
#include "nced/nced.h"

#include <algorithm>
#include <string>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kNcfindMillPath = 1, kNcfindMilledSlot = 5, kNcfindMilledCircle = 7;
constexpr int kNcfindTabLoc = 3, kNcfindPerforation = 8;
constexpr int kNcfindToolAny = 1;
constexpr int kNcfindHighlight = 4, kNcfindNormal = 0;

// What the running Find command saw before a toolbar change (events 5, 6).
struct NcfindRemembered {
    std::uint32_t table_number, tool_ref, tab_id;
};
NcfindRemembered g_ncfind_seen{};

bool ncfind_layer_on(LayerRec* layer) { return lyr_status(layer) == 0; }

void ncfind_select(AppState* app, ItemRef* ref)
{
    if (!ref)
        return;
    ref_highlight(ref);
    edit_sel_add(app, ref);
}

// Clears the selection's highlight on the screen and empties it.
void ncfind_clear(AppState* app)
{
    ListHead* sel = app->selection;
    if (!sel || !sel->first)
        return;
    for (auto* r = static_cast<ItemRef*>(sel->first); r; r = r->next)
        edit_sel_unhighlight(r);
    draw_ref_list(app, sel, kNcfindNormal);
    edit_sel_clear(app, 0);
}

// Pans to the selection and zooms out when it does not fit; 1 when the view
// changed (it is then redrawn, with the marked selection highlighted).
int ncfind_show_selection(AppState* app)
{
    Box b{};
    if (!ref_list_extents(app, app->selection, &b))
        return 0;
    EditorView& v = app->session->views[app->current_editor];
    double w = double(b.maxx) - b.minx, h = double(b.maxy) - b.miny;
    const int rotation = app->settings->view_rotation;
    if (rotation == 90 || rotation == 270)
        std::swap(w, h);
    const double half_w = v.width / 2.0, half_h = v.height / 2.0;
    const double cx = b.minx + 0.5 * (double(b.maxx) - b.minx);
    const double cy = b.miny + 0.5 * (double(b.maxy) - b.miny);
    const bool fits = w <= v.width && h <= v.height;
    const bool inside = rotation % 180 == 0 ? b.minx >= v.cx - half_w && b.maxx <= v.cx + half_w &&
                                                  b.miny >= v.cy - half_h && b.maxy <= v.cy + half_h
                                            : std::abs(cx - v.cx) + w / 2 <= half_w &&
                                                  std::abs(cy - v.cy) + h / 2 <= half_h;
    if (fits && inside)
        return 0;
    view_history_push(app);
    view_set_center(app, std::int32_t(cx), std::int32_t(cy));
    if (!fits)
        view_set_size(app, std::max(double(v.width), 1.05 * w), std::max(double(v.height), 1.05 * h),
                      app->current_editor);
    ui_redraw_view(app);
    return 1;
}

// The plunges of a milled path that the tool pilots and the perforation
// holes it drills, as vertex references.
void ncfind_tool_locations(AppState* app, LayerRec* layer, NcPath* path, int tool_ref)
{
    const bool pilots = path->pilot_holes && path->pilot_tool == tool_ref;
    ListHead* routes[2] = {path->kind == kNcfindMillPath ? nc_mill_drawn_locs(path) : nullptr, nc_path_locs(path)};
    for (int i = 0; i < 2; ++i) {
        for (auto* loc = routes[i] ? static_cast<NcLoc*>(routes[i]->first) : nullptr; loc; loc = loc->next) {
            // a mill path's plunges are taken from its drawn route only
            const bool plunge_here = path->kind != kNcfindMillPath || i == 0;
            if (pilots && plunge_here && nc_loc_is_plunge(loc)) {
                ncfind_select(app, ref_make_nc_vertex(layer, path, loc));
            } else if (loc->kind == kNcfindPerforation && i == 1) {
                NcTool* perf = nc_tab_perf_tool_of_layer(layer, nc_loc_tab_ref(loc));
                if (perf && perf->reference == tool_ref)
                    ncfind_select(app, ref_make_nc_vertex(layer, path, loc));
            }
        }
    }
}

void ncfind_tell(AppState* app, const char* format, const char* label, const char* caption)
{
    std::string text(format);
    text.replace(text.find("%s"), 2, label);
    ui_message_box(app, text.c_str(), caption);
}

void ncfind_end(AppState* app)
{
    ncfind_clear(app);
    app->command->done = 1;
}

}  // namespace

int nced_find_tool(AppState* app, int tool_ref)
{
    if (!app)
        return 0;
    ncfind_clear(app);
    LayerRec* current = nced_current_layer(app);
    NcToolTable* table = current ? lyr_tool_table(current) : nullptr;
    if (!table) {
        char label[300] = {};
        if (current)
            lyr_label(current, label);
        ncfind_tell(app,
                    "Only tools from the active layer NC Tool Table can be found!\n"
                    "The active layer, %s, does not have an NC Tool Table assigned.",
                    label, "NC Find Tool");
        return 0;
    }
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next) {
        if (!ncfind_layer_on(l) || lyr_tool_table(l) != table || !l->nc_paths)
            continue;
        for (auto* p = static_cast<NcPath*>(l->nc_paths->first); p; p = p->next) {
            if (p->tool == tool_ref)
                ncfind_select(app, ref_make_nc_path(l, p));
            if (p->kind == kNcfindMillPath || p->kind == kNcfindMilledSlot || p->kind == kNcfindMilledCircle)
                ncfind_tool_locations(app, l, p, tool_ref);
        }
    }
    if (app->selection && app->selection->first) {
        ncfind_show_selection(app);
        draw_ref_list(app, app->selection, kNcfindHighlight);
        return 1;
    }
    char label[80] = {};
    if (table->tools.first) {
        nc_tool_label(app, table, tool_ref, label);
        ncfind_tell(app, "Tool %s is not used!", label, "NC Find Tool");
    } else {
        nc_tbl_label(table, label, sizeof label);
        ncfind_tell(app, "No tools are defined in tool table %s!", label, "NC Find Tool");
    }
    return 0;
}

int nced_find_tab(AppState* app, int tab_id)
{
    if (!app)
        return 0;
    ncfind_clear(app);
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next) {
        if (!ncfind_layer_on(l) || !l->nc_paths)
            continue;
        for (auto* p = static_cast<NcPath*>(l->nc_paths->first); p; p = p->next) {
            ListHead* drawn = p->kind == kNcfindMillPath ? nc_mill_drawn_locs(p) : nullptr;
            for (auto* loc = drawn ? static_cast<NcLoc*>(drawn->first) : nullptr; loc; loc = loc->next) {
                MillTab* tab = loc->kind == kNcfindTabLoc ? nc_loc_tab_ref(loc) : nullptr;
                if (tab && tab->id == tab_id)
                    ncfind_select(app, ref_make_nc_vertex(l, p, loc));
            }
        }
    }
    if (!app->selection || !app->selection->first) {
        ui_message_box(app, "Tab not used!", "NC Find Tab");
        return 0;
    }
    if (!ncfind_show_selection(app))
        draw_ref_list(app, app->selection, kNcfindHighlight);
    return 1;
}

int nced_find_tool_cmd(AppState* app, int, int, int event)
{
    NcEditorState* state = nc_add_settings(app);
    const std::uint32_t table = state ? state->table_number : 0, tool = state ? state->tool_ref : 0;
    switch (event) {
    case 0:
        app->command->done = 0;
        nced_find_tool(app, int(tool));
        break;
    case 3:
    case 4:
        ncfind_end(app);
        return 1;
    case 5:
        g_ncfind_seen.table_number = table;
        g_ncfind_seen.tool_ref = tool;
        break;
    case 6:
        if (table != g_ncfind_seen.table_number || tool != g_ncfind_seen.tool_ref)
            nced_find_tool(app, int(tool));
        break;
    default:
        break;
    }
    ui_status_message(app, "NC Find Tool, Select Tool...");
    return 1;
}

int nced_find_tab_cmd(AppState* app, int, int, int event)
{
    NcEditorState* state = nc_add_settings(app);
    const std::uint32_t tab = state ? state->tab_id : 0;
    switch (event) {
    case 0:
        app->command->done = 0;
        ui_toolbar_layout_nc_tabs(app);
        nced_find_tab(app, int(tab));
        break;
    case 3:
    case 4:
        ncfind_end(app);
        nced_tool_filter_begin(app, state, kNcfindToolAny);
        ui_toolbar_build(app);
        return 1;
    case 5:
        g_ncfind_seen.tab_id = tab;
        break;
    case 6:
        if (tab != g_ncfind_seen.tab_id)
            nced_find_tab(app, int(tab));
        break;
    default:
        break;
    }
    ui_status_message(app, "NC Find Tab, Select Tab...");
    return 1;
}

int cmd_nced_info_find_tool(AppState* app, int x, int y, int event) { return nced_find_tool_cmd(app, x, y, event); }
int cmd_nced_info_find_tabs(AppState* app, int x, int y, int event) { return nced_find_tab_cmd(app, x, y, event); }

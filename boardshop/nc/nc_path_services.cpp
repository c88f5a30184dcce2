// Small services on NC tools and paths (NcTool, NcPath): whether a path's
// tool suits its kind, tools found by size, the output-format tests, path
// lengths and the snapping of routes to the mill output grid.
#include <cmath>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"

namespace {

// the first tool of exactly that size whose type passes the test
template <class Test>
NcTool* ncsv_tool_by_size(NcToolTable* table, std::int32_t size, Test test)
{
    // A null table counts as an empty one. The size must match exactly, with no tolerance, and the
    // first match in table order wins.
    for (auto* t = table ? static_cast<NcTool*>(table->tools.first) : nullptr; t; t = t->next)
        if (t->size == size && test(t->type))
            return t;
    return nullptr;
}

// Route, slot and circle cut by milling; nc_path_tool_fits treats the other kinds it judges as
// drilled.
bool ncsv_milled(int kind) { return kind == 1 || kind == 5 || kind == 7; }

std::int64_t ncsv_distance(NcLoc* a, NcLoc* b)
{
    DbPoint p{}, q{};
    nc_loc_pos(a, &p);
    nc_loc_pos(b, &q);
    return geo_distance(p.x, p.y, q.x, q.y);
}

// the element lengths of a location list
std::int64_t ncsv_elements_length(ListHead* list)
{
    std::int64_t sum = 0;
    for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next)
        sum += nc_element_length(l);
    return sum;
}

}  // namespace

NcTool* nc_tool_by_size_not_mill(NcToolTable* table, std::int32_t size)
{
    return ncsv_tool_by_size(table, size, [](int type) { return type != 2; });
}

NcTool* nc_tool_by_size_not_drill(NcToolTable* table, std::int32_t size)
{
    return ncsv_tool_by_size(table, size, [](int type) { return type != 3; });
}

NcTool* nc_tool_by_size_either(NcToolTable* table, std::int32_t size)
{
    return ncsv_tool_by_size(table, size, [](int type) { return type == 1; });
}

// Tool type 1 serves both drilling and milling, type 2 mills and type 3 drills. A drilled path
// therefore accepts 1 or 3 and a milled one 1 or 2, and the milled one must still pass the pilot
// and tab checks below.
int nc_path_tool_fits(NcToolTable* table, NcPath* path)
{
    if (!path)
        return 0;
    NcTool* tool = nc_tool_find(table, path->tool);
    // A tool number missing from the table is not judged here and passes, as do the marks of kinds
    // 9 and 10.
    if (!tool || path->kind < 1 || path->kind > 8)
        return 1;
    if (!ncsv_milled(path->kind))
        return tool->type == 1 || tool->type == 3 ? 1 : 0;
    if (tool->type != 1 && tool->type != 2)
        return 0;
    if (path->pilot_holes && !nc_tool_find(table, path->pilot_tool))
        return 0;
    // the perforation holes of the route's tabs need a drilling tool of their size
    ListHead* drawn = nc_mill_drawn_locs(path);
    // Milled slots and circles have no drawn list, so the loop runs for routes alone. Tabs with
    // hole size 0 need no drill.
    for (auto* l = drawn ? static_cast<NcLoc*>(drawn->first) : nullptr; l; l = l->next) {
        MillTab* tab = nc_loc_tab_ref(l);
        if (tab && tab->hole_size != 0 && !nc_tool_by_size_not_mill(table, tab->hole_size))
            return 0;
    }
    return 1;
}

// Stops at the first path that fails. A null layer or one without paths passes.
int nc_layer_tools_fit(NcToolTable* table, LayerRec* layer)
{
    ListHead* paths = layer ? lyr_nc_paths(layer) : nullptr;
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        if (!nc_path_tool_fits(table, p))
            return 0;
    return 1;
}

int nc_mill_format_excellon(AppState* app)
{
    return app && app->settings && app->settings->formats.type[2] == 5 ? 1 : 0;
}

int nc_mill_format_sieb_meyer(AppState* app)
{
    if (!app || !app->settings)
        return 0;
    const int f = app->settings->formats.type[2];
    return f == 6 || f == 7 ? 1 : 0;
}

// A route is measured on its expanded list, so it counts as 0 while that list is empty, even if
// something is drawn.
std::int64_t nc_path_length(AppState* app, LayerRec* layer, NcPath* path)
{
    if (!path)
        return 0;
    switch (path->kind) {
    case 1:
        return ncsv_elements_length(nc_mill_expanded(path));
    case 2:
    case 3: {
        std::int64_t sum = 0;
        ListHead* hits = nc_path_locs(path);
        // Sums the moves between successive hits in list order; a single hit gives 0.
        for (auto* l = hits ? static_cast<NcLoc*>(hits->first) : nullptr; l && l->next; l = l->next)
            sum += ncsv_distance(l, l->next);
        return sum;
    }
    case 4: {
        const char* text = nc_path_text(path);
        const double s = nc_path_tool_size(layer, path);
        const int c = nc_drill_format_excellon(app) ? 5 : 6;
        // A character advances 5 or 6 tool sizes times 1.2: with tool size 100 in Excellon format
        // that is 600, so four characters give 2400. The advance is truncated before multiplying,
        // as in nc_path_extents, which keeps the two in step.
        return text ? std::int64_t(std::strlen(text)) * std::int64_t(c * s * 1.2) : 0;
    }
    case 5:
    case 6: {
        DbPoint a{}, b{};
        nc_path_slot(path, &a, &b);
        return geo_distance(a.x, a.y, b.x, b.y);
    }
    case 7:
        return ncsv_elements_length(nc_path_locs(path));
    case 8: {
        DbPoint c{};
        std::int32_t r = 0;
        nc_path_circle(path, &c, &r);
        // The circumference is cut to whole units: radius 100 gives 628.
        return std::int64_t(r * 6.283185307179586);
    }
    default:
        return 0;
    }
}

int nc_locs_round_to_output(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next) {
        nc_loc_set_xy(l, nc_mill_snap(app, l->x), nc_mill_snap(app, l->y));
    }
    // A second pass, so that every point of the list is on the grid before the first arc is
    // refreshed.
    for (auto* l = static_cast<NcLoc*>(list->first); l; l = l->next)
        if (nc_loc_is_arc(l))
            nc_arc_refresh(l);
    return 1;
}

// Snaps the drawn routes of mill paths; other kinds and the expanded and compensated lists keep
// their points.
int nc_paths_round_drawn(AppState* app, ListHead* paths)
{
    if (!paths)
        return 0;
    for (auto* p = static_cast<NcPath*>(paths->first); p; p = p->next)
        if (p->kind == 1)
            nc_locs_round_to_output(app, nc_mill_drawn_locs(p));
    return 1;
}

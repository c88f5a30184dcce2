// The mill-path checks of compensated mill paths and the mill analysis of a
// layer: imploded arcs of the drawn list, crossings of the tool-centre path
// and mill tabs too close to their segment's ends or to each other. Findings
// go to the current error list (the analysis makes it the mill-error list)
// and may be marked on the screen.
#include "nced/nced.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "display/display.h"
#include "fabrules/fabrules.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_expand.h"
#include "nc/nc_records.h"
#include "model/angle_norm.h"

namespace {

constexpr int kMillanErrorList = 6;
// a finding's box is grown by this (5 mil) when it is inverted on the screen
constexpr std::int32_t kMillanMarkGrow = 63500;
// tab lengths are whole mils
constexpr double kMillanMil = 12700.0;
constexpr int kMillanKindArc = 0, kMillanKindPath = 1, kMillanKindTab = 2;

MillRunSettings g_millan_run{1, 1, 1, 1, 0};

// One finding at p of a check kind: recorded and marked as the check says;
// false when the error list merged it into an earlier entry.
bool millan_finding(AppState* app, LayerRec* layer, MillCheck* check, int kind, DbPoint p, int* count)
{
    const std::int32_t h = check->tool_size;
    const Box box{p.x - h, p.y + h, p.x + h, p.y - h};
    if (check->report && err_add_simple(app, layer, kind, 1, check->group, &box, 0) != 1)
        return false;
    ++*count;
    if (check->mark) {
        char text[64];
        std::snprintf(text, sizeof text, "Found %d Errors...", *count);
        ui_progress_text(text);
        if (lyr_status(layer) == 0)
            draw_inverted_rect(app, box.minx - kMillanMarkGrow, box.maxy + kMillanMarkGrow,
                               box.maxx + kMillanMarkGrow, box.miny - kMillanMarkGrow);
    }
    check->kinds |= 1 << kind;
    return true;
}

// The arc's start turned about its centre by half its sweep.
DbPoint millan_arc_middle(NcLoc* arc)
{
    DbPoint s{}, e{}, c{};
    nc_arc_points(arc, &s, &e, &c);
    const double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    double sweep = std::atan2(double(e.y) - c.y, double(e.x) - c.x) - a0;
    sweep = angle_raise_past(sweep, 2.0 * M_PI, 0.0);
    const double r = std::hypot(double(s.x) - c.x, double(s.y) - c.y);
    const double a = a0 + sweep / 2.0;
    return DbPoint{std::int32_t(std::lround(c.x + r * std::cos(a))), std::int32_t(std::lround(c.y + r * std::sin(a)))};
}

int millan_arcs(AppState* app, LayerRec* layer, NcPath* path, MillCheck* check)
{
    int count = 0;
    ListHead* drawn = nc_mill_drawn_locs(path);
    for (auto* l = drawn ? static_cast<NcLoc*>(drawn->first) : nullptr; l; l = l->next)
        if (nc_loc_is_arc(l) && nc_loc_next_real(l) && nced_arc_implodes(l, check->side, check->offset))
            millan_finding(app, layer, check, kMillanKindArc, millan_arc_middle(l), &count);
    return count;
}

// The tool-centre path of the drawn list for the check's signed offset, into
// an empty list; 0 when it cannot be made.
int millan_centre(AppState* app, NcPath* path, const MillCheck* check, ListHead* centre)
{
    const std::int32_t o = check->side == 2 ? -std::abs(check->offset) : std::abs(check->offset);
    return nc_path_offset_locs(app, path, centre, o);
}

int millan_crossings(AppState* app, LayerRec* layer, MillCheck* check, ListHead* centre)
{
    ListHead points{};
    nced_path_self_crossings(centre, &points);
    int count = 0;
    auto* v = static_cast<VertexNode*>(points.first);
    for (int i = 0; v && i < points.count; ++i, v = v->next)
        millan_finding(app, layer, check, kMillanKindPath, DbPoint{v->x, v->y}, &count);
    vtx_list_free(&points, 0);
    return count;
}

int millan_tabs(AppState* app, LayerRec* layer, NcPath* path, MillCheck* check, ListHead* centre)
{
    int count = 0;
    const double diameter = 2.0 * std::abs(double(check->offset));
    ListHead* drawn = nc_mill_drawn_locs(path);
    for (auto* l = drawn ? static_cast<NcLoc*>(drawn->first) : nullptr; l; l = l->next) {
        if (l->kind != 3)
            continue;
        const double width = nc_tab_width_for(nc_loc_tab_ref(l), check->tool_size);
        const double length = std::ceil(width / kMillanMil) * kMillanMil;
        DbPoint p{};
        if (nced_tab_too_close(l, centre, length, diameter, &p))
            millan_finding(app, layer, check, kMillanKindTab, p, &count);
    }
    return count;
}

}  // namespace

int nced_mill_check_run(AppState* app, LayerRec* layer, NcPath* path, MillCheck* check)
{
    if (!app || !layer || !path || path->kind != 1 || !check)
        return 0;
    check->kinds = 0;
    check->group = check->report ? err_max_detail(layer) + 1 : 0;
    int found = 0;
    if (check->check_arcs)
        found += millan_arcs(app, layer, path, check);
    if (!check->check_path && !check->check_tabs)
        return found;
    undo_push_recording(0);
    ListHead centre{};
    if (millan_centre(app, path, check, &centre)) {
        if (check->check_path)
            found += millan_crossings(app, layer, check, &centre);
        if (check->check_tabs)
            found += millan_tabs(app, layer, path, check, &centre);
    }
    nc_loc_delete_list(app, nullptr, &centre);
    undo_pop_recording();
    return found;
}

int nced_mill_check(AppState* app, LayerRec* layer, NcPath* path, std::int32_t tool_size, int side,
                    std::int32_t offset, int arcs, int crossings, int tabs, int mark, int report, int* kinds)
{
    MillCheck check{tool_size, offset, side, arcs, crossings, tabs, mark, report, 0, 0};
    const int found = nced_mill_check_run(app, layer, path, &check);
    if (kinds)
        *kinds = check.kinds;
    return found;
}

int nced_mill_check_quiet(AppState* app, LayerRec* layer, NcPath* path, std::int32_t tool_size, int side,
                          std::int32_t offset)
{
    int kinds = 0;
    nced_mill_check(app, layer, path, tool_size, side, offset, 1, 1, 1, 0, 0, &kinds);
    return kinds;
}

int nced_mill_check_report(AppState* app, LayerRec* layer, NcPath* path, int arcs, int crossings, int tabs,
                           int* kinds)
{
    if (!app || !layer || !path)
        return 0;
    const std::int32_t offset = nc_path_comp_offset(app, lyr_tool_table(layer), path);
    return nced_mill_check(app, layer, path, nc_path_tool_size(layer, path), path->comp_side, offset, arcs,
                           crossings, tabs, 0, 1, kinds);
}

MillRunSettings* nced_mill_run_settings() { return &g_millan_run; }

int nced_mill_analysis(AppState* app, int layer_number, int arcs, int crossings, int tabs)
{
    if (!app)
        return 0;
    ui_error_browsers_close(app);
    err_set_list(kMillanErrorList);
    LayerRec* layer = lyr_find_existing(app->current_list, layer_number);
    ListHead* paths = layer ? lyr_nc_paths(layer) : nullptr;
    int mills = 0;
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        mills += p->kind == 1 ? 1 : 0;
    if (!mills)
        return 0;
    char label[300] = "";
    lyr_label(layer, label);
    char title[360];
    std::snprintf(title, sizeof title, "Searching for Mill Errors on Layer %s", label);
    undo_push_recording(0);
    ui_progress(title, 0);
    ui_progress_text("Found 0 Errors...");
    NcToolTable* table = lyr_tool_table(layer);
    int found = 0, done = 0;
    bool going = true;
    for (auto* p = static_cast<NcPath*>(paths->first); p && going; p = p->next) {
        if (p->kind != 1)
            continue;
        ++done;
        going = ui_progress(nullptr, 100 * done / mills) != 0;
        if (!p->comp_side)
            continue;
        int kinds = 0;
        found += nced_mill_check(app, layer, p, nc_path_tool_size(layer, p), p->comp_side,
                                 nc_path_comp_offset(app, table, p), arcs, crossings, tabs, 1, 1, &kinds);
    }
    ui_progress(nullptr, -1);
    undo_pop_recording();
    g_millan_run.found += found;
    return found;
}

int mc_nc_analysis_mill_errors(AppState* app, int a1, int a2, int a3, int a4)
{
    return nced_mill_analysis(app, a1, a2, a3, a4);
}

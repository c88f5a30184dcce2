// Segments to arcs in the NC editor: runs of short straight segments of the
// selected mill paths' drawn lists are handed to the drawing editor's arc
// finder; each arc it marks becomes one arc location (the inner vertices
// deleted) ending at the run's marked last vertex. Command 1278 selects mill
// paths on the current NC data layer through the NC selection engine.
#include "nced/nced.h"
#include "nced/nced_change.h"
#include "nced/nced_select_engine.h"

#include <cstdio>
#include <vector>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "edit/lines/arc_finder.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kNcsaErase = 6, kNcsaHighlight = 4;
constexpr int kNcsaMinVertices = 5;  // the arc finder needs four segments
constexpr int kNcsaToolDivisor = 40; // tolerance = tool size / 40
constexpr int kNcsaObjNcPath = 45, kNcsaObjMillPath = 46;
constexpr int kNcsaNcLayerType = 21;
constexpr const char* kNcsaTitle = "Segment->Arcs";
constexpr const char* kNcsaCaption = "Seg->Arc";

// Locations that make up a straight run: points, plunges and tabs (the
// tabs are passed over, not vertices).
bool ncsa_in_run(const NcLoc* l) { return l->kind == 0 || l->kind == 5 || l->kind == 3; }
// Derived holes stand at their source's place, not on the route.
bool ncsa_derived(const NcLoc* l) { return l->kind == 7 || l->kind == 9 || l->kind == 11; }

// 1 when the route s..e (vertices) turns counter-clockwise about its chord:
// the sign of the closed polygon's area, which for an arc is the side its
// points lie on, and also holds when both ends coincide (a whole circle).
bool ncsa_counter_clockwise(const std::vector<S2aPoint>& v, int s, int e)
{
    double twice_area = 0.0;
    for (int k = s; k <= e; ++k) {
        const S2aPoint& a = v[std::size_t(k)];
        const S2aPoint& b = v[std::size_t(k == e ? s : k + 1)];
        twice_area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twice_area > 0.0;
}

// One marked run s..e turned into an arc location: the inner locations are
// deleted and the location of s replaced. 1 when made.
int ncsa_make_arc(AppState* app, LayerRec* layer, ListHead* list, std::vector<S2aPoint>& v,
                  std::vector<NcLoc*>& locs, int s, int e, int type)
{
    ArcGeom fit{};
    if (!s2a_fit_arc(v.data(), s, e, type, &fit))
        return 0;
    for (int k = s + 1; k < e; ++k)
        nc_loc_delete(app, layer, list, &locs[std::size_t(k)]);
    NcLoc* start = locs[std::size_t(s)];
    const std::int32_t radius = geo_distance(fit.cx, fit.cy, start->x, start->y);
    const int direction = ncsa_counter_clockwise(v, s, e) ? 0 : 1;
    const int kind = start->kind == 5 ? 6 : 2;
    NcLoc* arc = nc_loc_insert_arc(app, list, start->prev, kind, start->x, start->y, fit.cx, fit.cy, radius,
                                   direction, 0);
    if (!arc)
        return 0;
    nc_loc_delete(app, layer, list, &locs[std::size_t(s)]);
    locs[std::size_t(s)] = arc;
    return 1;
}

// The arcs of one straight run (its vertices and their locations).
int ncsa_convert_run(AppState* app, LayerRec* layer, ListHead* list, std::vector<S2aPoint>& v,
                     std::vector<NcLoc*>& locs, int type, std::int32_t tolerance)
{
    const int n = int(v.size());
    if (n < kNcsaMinVertices || !s2a_find_arcs(v.data(), n, type, tolerance))
        return 0;
    int arcs = 0;
    for (int s = 0; s < n - 1; ++s) {
        if (v[std::size_t(s)].mark != kS2aStart)
            continue;
        int e = s + 1;
        while (e < n - 1 && v[std::size_t(e)].mark == kS2aInside)
            ++e;
        arcs += ncsa_make_arc(app, layer, list, v, locs, s, e, type);
        s = e - 1;  // a shared end starts the next arc
    }
    return arcs;
}

}  // namespace

int nced_segs_to_arcs_path(AppState* app, LayerRec* layer, NcPath* path, int type)
{
    if (!app || !layer || !path || path->kind != 1)
        return 0;
    ListHead* list = nc_mill_drawn_locs(path);
    const std::int32_t tolerance = nc_layer_tool_size(layer, path->tool) / kNcsaToolDivisor;
    int arcs = 0;
    auto* l = static_cast<NcLoc*>(list->first);
    while (l) {
        if (!ncsa_in_run(l)) {
            l = l->next;
            continue;
        }
        std::vector<S2aPoint> v;
        std::vector<NcLoc*> locs;
        for (; l && (ncsa_in_run(l) || ncsa_derived(l)); l = l->next)
            if (l->kind == 0 || l->kind == 5) {
                v.push_back(S2aPoint{l->x, l->y, kS2aPlain});
                locs.push_back(l);
            }
        NcLoc* after = l;
        if (after) {
            // the location that ends the run is its last vertex
            v.push_back(S2aPoint{after->x, after->y, kS2aPlain});
            locs.push_back(after);
            l = after->next;
        }
        arcs += ncsa_convert_run(app, layer, list, v, locs, type, tolerance);
    }
    return arcs;
}

int nced_segs_to_arcs_selection(AppState* app, int type)
{
    if (!app || !app->selection || !app->selection->first)
        return 0;
    std::vector<ItemRef*> refs;
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next)
        if (r->kind == kNcsaObjNcPath)
            refs.push_back(r);
    undo_begin_step(app);
    ui_progress(kNcsaTitle, 0);
    int arcs = 0, processed = 0;
    const int total = int(refs.size());
    for (ItemRef* r : refs) {
        auto* layer = static_cast<LayerRec*>(r->w1);
        NcPath* path = ref_nc_path(r);
        const int made = nced_segs_to_arcs_path(app, layer, path, type);
        ++processed;
        if (made > 0) {
            app_mark_modified(app);
            draw_nc_path(app, layer, path, kNcsaErase);
            nc_path_set_changed(path);
            nc_path_expand(app, layer, path);
            draw_nc_path(app, layer, path, kNcsaHighlight);
            arcs += made;
            char text[120];
            std::snprintf(text, sizeof text, "Found %d Arcs, Processed %d of %d lines ...", arcs, processed, total);
            ui_progress_text(text);
        }
        if (!ui_progress(nullptr, 100 * processed / (total > 0 ? total : 1)))
            break;
    }
    ui_progress(nullptr, -1);
    return arcs;
}

namespace {

// The running command's filter, the layer it was suspended on and the
// object snap to give back.
struct NcsaCommand {
    SelectionFilter* filter = nullptr;
    LayerRec* suspended_layer = nullptr;
    std::int32_t saved_snap = 0;
};
NcsaCommand g_ncsa{};

// NC paths of kind mill path only (whatever the session's class switches),
// the session's tool range, the current layer
void ncsa_filter(AppState* app)
{
    SelectionFilter* f = g_ncsa.filter;
    edit_filter_set_all_kinds(app, f, 0);
    f->kinds[kNcsaObjNcPath] = 1;
    edit_filter_set_kind(app, f, kNcsaObjMillPath, 1);
    edit_filter_set_all_tools(app, f, 1);
    if (edit_filter_parse_tools(app, f, app->session->filter_texts[1]) != 0)
        app->session->filter_texts[1][0] = 0;
    nced_filter_current_layer(app, f);
}

void ncsa_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1183);
    ui_toolbar_add(app, 1184);
    ui_toolbar_add_tab(app, 2, 0.5833);
    ui_toolbar_add(app, 1128);
    ui_toolbar_add(app, 1153);
    ui_toolbar_arrange(app);
    ui_toolbar_show_arc_type(app, s2a_arc_type());
}

void ncsa_end(AppState* app)
{
    edit_filter_free(app, g_ncsa.filter);
    g_ncsa.filter = nullptr;
    app_snap_object_set(app, g_ncsa.saved_snap);
    nc_comp_restore(app);
    ui_toolbar_build(app);
}

bool ncsa_on_nc_layer(AppState* app)
{
    LayerRec* layer = nced_current_layer(app);
    return layer && lyr_type(layer) == kNcsaNcLayerType;
}

}  // namespace

int cmd_nc_edit_segments_to_arcs(AppState* app, int x, int y, int event)
{
    switch (event) {
    case kEventStart:
        edit_filter_free(app, g_ncsa.filter);
        g_ncsa.filter = edit_filter_new(app);
        if (!g_ncsa.filter) {
            app->command->done = 1;
            return 1;
        }
        ncsa_filter(app);
        nc_comp_suppress(app, nullptr);
        g_ncsa.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        ncsa_toolbar(app);
        nced_select_engine(app, x, y, event, g_ncsa.filter, kNcsaCaption);
        return 1;
    case kEventSuspend:
        g_ncsa.suspended_layer = nced_current_layer(app);
        break;
    case kEventResume:
        if (g_ncsa.filter)
            ncsa_filter(app);
        if (nced_current_layer(app) != g_ncsa.suspended_layer)
            nced_selection_drop(app);
        break;
    default:
        break;
    }
    if (!g_ncsa.filter)
        return 1;
    if (event != kEventSuspend && event != kEventResume && !ncsa_on_nc_layer(app)) {
        if (event == kEventBack || event == kEventEnd) {
            app->command->done = 1;
            ncsa_end(app);
            return 1;
        }
        char label[64] = {};
        lyr_label_with_type(nced_current_layer(app), label);
        char text[400];
        std::snprintf(text, sizeof text,
                      "Changes can only be made on the active layer,\nthe active layer, %s, is not an NC Data layer!",
                      label);
        ui_message_box(app, text, kNcsaTitle);
        return 1;
    }
    const int complete = nced_select_engine(app, x, y, event, g_ncsa.filter, kNcsaCaption);
    if (complete && app->selection && app->selection->first) {
        const int type = s2a_arc_type();
        ref_list_unhighlight(app->selection);
        if (nced_segs_to_arcs_selection(app, type) > 0)
            edit_filter_range_reset(g_ncsa.filter);
        nced_selection_drop(app);
    }
    if (event == kEventEnd || app->command->done)
        ncsa_end(app);
    return 1;
}

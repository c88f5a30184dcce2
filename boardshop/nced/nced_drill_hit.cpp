// Adding drill hits of the current tool on the current NC data layer: each
// hit joins the first path of its kind (plated or unplated), tool and panel
// flag, which is made when the layer has none. Two clicks at one point make
// two hits. The interactive command shows the tool's circle at the cursor.
#include "nced/nced.h"

#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kNcedPlatedDrill = 2;
constexpr int kNcedUnplatedDrill = 3;
constexpr int kNcedToolDrill = 3;
constexpr int kNcedToolAny = 1;
constexpr std::int32_t kNcedMarkerRadius = 635000;  // 100 mil circle without a tool size

// The object-snap setting the running command gives back at its end.
std::int32_t g_ncdh_saved_snap = 0;

void ncdh_marker_callback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    draw_nc_feedback(app, kNcFeedbackDrillMarker, x, y, 0, 0);
}

void ncdh_marker_on(AppState* app)
{
    ui_feedback_set_callback(app, ncdh_marker_callback, nullptr);
}

void ncdh_end(AppState* app)
{
    app->command->done = 1;
    app_snap_object_set(app, g_ncdh_saved_snap);
    ui_feedback_set(app, 0, nullptr, nullptr);
    nced_tool_filter_begin(app, nc_add_settings(app), kNcedToolAny);
    ui_toolbar_build(app);
}

}  // namespace

std::int32_t nced_drill_marker_radius(AppState* app)
{
    NcEditorState* state = nc_add_settings(app);
    LayerRec* layer = nced_current_layer(app);
    const std::int32_t size = state && layer ? nc_layer_tool_size(layer, int(state->tool_ref)) : 0;
    return size > 0 ? size / 2 : kNcedMarkerRadius;
}

int nced_add_drill_hit_cmd(AppState* app, int x, int y, int event)
{
    NcEditorState* state = nc_add_settings(app);
    switch (event) {
    case 0:
        app->command->done = 0;
        ui_toolbar_layout_nc_drill_hit(app, int(nced_plated_add(state)));
        nced_tool_filter_begin(app, state, kNcedToolDrill);
        ncdh_marker_on(app);
        g_ncdh_saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        break;
    case 1:
        nced_add_drill_hit(app, x, y, state ? int(state->tool_ref) : 0, nced_panel_mode(app));
        break;
    case 3:
    case 4:
        ncdh_end(app);
        return 1;
    case 5:
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 6:
        ncdh_marker_on(app);
        break;
    default:
        break;
    }
    ui_status_message(app, "NC Add Drill - Enter Drill Location...");
    return 1;
}

int nced_add_drill_hit(AppState* app, std::int32_t x, std::int32_t y, int tool_ref, int panel)
{
    LayerRec* layer = nced_check_nc_layer(app);
    if (!layer)
        return 0;
    NcToolTable* table = lyr_tool_table(layer);
    if (!table) {
        ui_message_box(app, "No NC tool table is assigned to the active layer!", "NC Add Drill");
        return 0;
    }
    if (!tool_ref) {
        char table_label[80] = {};
        nc_tbl_label(table, table_label, sizeof table_label);
        char layer_label[300] = {};
        lyr_label(layer, layer_label);
        char text[512];
        str_format(text, sizeof text, "No drill tools exist in the tool table, %s, assigned to layer %s!",
                   table_label, layer_label);
        ui_message_box(app, text, "NC Add Drill");
        return 0;
    }
    undo_begin_step(app);
    const int kind = nced_plated_add(nc_add_settings(app)) ? kNcedPlatedDrill : kNcedUnplatedDrill;
    NcPath* path = nc_path_find_or_add(app, lyr_nc_paths(layer), kind, tool_ref, panel);
    if (!path || !nc_drill_add_hit(app, path, x, y))
        return 0;
    draw_nc_path(app, layer, path, 0);
    app_mark_modified(app);
    return 1;
}

int cmd_nc_add_drill_hit(AppState* app, int x, int y, int event) { return nced_add_drill_hit_cmd(app, x, y, event); }

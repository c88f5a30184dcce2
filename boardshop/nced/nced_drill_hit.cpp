// Adding one drill hit of the current tool on the current NC data layer: the
// hit joins the first path of its kind (plated or unplated), tool and panel
// flag, which is made when the layer has none. Two clicks at one point make
// two hits.
#include "nced/nced.h"

#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

constexpr int kNcedPlatedDrill = 2;
constexpr int kNcedUnplatedDrill = 3;

}  // namespace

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

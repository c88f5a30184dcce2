// NC Add Circle and NC Add Slot (commands 1207, 1211, 1208, 1212): two clicks
// each on the current NC data layer, a circle by its centre and a point of
// its edge, a slot by its start and end under the angle lock. A path under
// construction outside the layer carries the tool and settings the feedback
// draws; every finished circle or slot is a new path, one undo step each.
#include "nced/nced.h"

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// The width stands in when ncs_rebuild finds no size for the tool, so a path still gets geometry
// that can be drawn.
constexpr std::int32_t kNcsDefaultSize = 1270000;  // geometry width without a tool size
constexpr int kNcsToolAny = 1, kNcsToolMill = 2, kNcsToolDrill = 3;
constexpr int kNcsMilledSlot = 5, kNcsDrilledSlot = 6, kNcsMilledCircle = 7, kNcsDrilledCircle = 8;
constexpr int kNcsDrawNormal = 0, kNcsDrawXor = 8;

// The running circle or slot command.
struct NcsCommand {
    int kind = 0;               // the path kind it adds
    int step = 0;               // 0 waiting for the first point, 1 for the second
    LayerRec* layer = nullptr;  // where the first point was accepted
    // The first point, meaningful while step is 1. The second point is not kept, because ncs_add
    // gets it straight from the click.
    std::int32_t fx = 0, fy = 0;
    // The current layer when event 5 came in. ncs_resume compares it with the layer then current,
    // since the same tool number may have another size in another layer's table.
    LayerRec* suspended_on = nullptr;
    std::int32_t saved_snap = 0;
    NcPath* shape = nullptr;    // under construction, outside any layer
};
// One state serves all four commands. The feedback callbacks are registered with a null argument
// and read it from here, so it must stay valid while feedback is on.
NcsCommand g_ncs;

bool ncs_is_circle(int kind) { return kind == kNcsMilledCircle || kind == kNcsDrilledCircle; }
bool ncs_is_milled(int kind) { return kind == kNcsMilledCircle || kind == kNcsMilledSlot; }

std::int32_t ncs_tool_size(LayerRec* layer, NcPath* path)
{
    // No layer, no path and a size that is not positive all give 0. ncs_rebuild replaces that with
    // the default width, while the circle feedback uses the 0 as it is.
    const std::int32_t s = layer && path ? nc_layer_tool_size(layer, path->tool) : 0;
    return s > 0 ? s : 0;
}

// the geometry for the tool's size in the layer's table; paths: the list
// holding the path, null for the one under construction
void ncs_rebuild(AppState* app, NcPath* path, LayerRec* layer, ListHead* paths = nullptr)
{
    const std::int32_t s = ncs_tool_size(layer, path);
    const std::int32_t d = s > 0 ? s : kNcsDefaultSize;
    if (ncs_is_circle(path->kind))
        nc_expand_circle(app, paths, path, d);
    else
        nc_expand_slot(app, paths, path, d);
}

void ncs_circle_xor(AppState* app, std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    // The inner feedback circle has radius r - s, which goes negative while the cursor is closer
    // to the centre than one tool size: r 100000 and s 300000 give -200000, drawn as 0.
    if (r < 0)
        r = 0;
    // Start and end are the same point, to the right of the centre, so the arc closes to a full
    // circle.
    ui_draw_arc_xor(app, cx, cy, cx + r, cy, cx + r, cy, 0);
}

void ncs_circle_feedback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    LayerRec* layer = nced_current_layer(app);
    const std::int32_t s = ncs_tool_size(layer, g_ncs.shape);
    if (g_ncs.step == 0) {
        // Before the centre is chosen, a circle of the tool's own size follows the cursor, so half
        // the size is the radius.
        ncs_circle_xor(app, x, y, s / 2);
        return;
    }
    const std::int32_t r = geo_distance(g_ncs.fx, g_ncs.fy, x, y);
    int outside = 0, direction = 0;
    nc_path_circle_flags(g_ncs.shape, &outside, &direction);
    ncs_circle_xor(app, g_ncs.fx, g_ncs.fy, r);
    // The second circle lies one tool size beyond or within the picked edge. With r 500000 and s
    // 300000 it is drawn at 800000 when outside is set, else at 200000.
    ncs_circle_xor(app, g_ncs.fx, g_ncs.fy, outside ? r + s : r - s);
    ui_draw_line_xor(app, g_ncs.fx, g_ncs.fy, x, y);
}

void ncs_slot_feedback(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    // The construction path itself is drawn here, in XOR mode. Its ends are derived anew from the
    // point passed in, so a second call with the same point, tool and layer draws the same figure
    // and removes it.
    LayerRec* layer = nced_current_layer(app);
    DbPoint s{}, e{};
    nc_path_slot(g_ncs.shape, &s, &e);
    if (g_ncs.step == 0) {
        // Both ends sit on the cursor until the start is accepted, which gives a slot of no
        // length.
        nc_path_set_slot(g_ncs.shape, x, y, x, y);
        ncs_rebuild(app, g_ncs.shape, layer);
    } else {
        const DbPoint end = angle_lock_point(app, g_ncs.fx, g_ncs.fy, x, y);
        // Rebuilding is skipped while the locked end stays put. The start is compared too, because
        // step 0 left it at the last cursor position and not at the accepted point.
        if (end.x != e.x || end.y != e.y || s.x != g_ncs.fx || s.y != g_ncs.fy) {
            nc_path_set_slot(g_ncs.shape, g_ncs.fx, g_ncs.fy, end.x, end.y);
            ncs_rebuild(app, g_ncs.shape, layer);
        }
    }
    if (layer)
        draw_nc_path(app, layer, g_ncs.shape, kNcsDrawXor);
}

void ncs_feedback_on(AppState* app)
{
    ui_feedback_set_callback(app, ncs_is_circle(g_ncs.kind) ? ncs_circle_feedback : ncs_slot_feedback, nullptr);
}

void ncs_end(AppState* app)
{
    // Feedback is switched off before the path is freed, since both callbacks read it. The state
    // is cleared last, because the saved snap setting is still needed above that.
    app->command->done = 1;
    ui_feedback_set(app, 0, nullptr, nullptr);
    if (g_ncs.shape)
        nc_path_free(app, nullptr, &g_ncs.shape);
    nced_tool_filter_begin(app, nc_add_settings(app), kNcsToolAny);
    ui_toolbar_build(app);
    app_snap_object_set(app, g_ncs.saved_snap);
    g_ncs = NcsCommand{};
}

LayerRec* ncs_check(AppState* app)
{
    // A null result refuses the first point, and ncs_command then stays at step 0. The tool
    // checked is the construction path's, the one ncs_add will use.
    const int tool = g_ncs.shape ? g_ncs.shape->tool : 0;
    return ncs_is_milled(g_ncs.kind) ? nced_check_mill_add(app, tool) : nced_check_drill_add(app, tool);
}

// The finished circle or slot as a new path of the layer, one undo step.
void ncs_add(AppState* app, std::int32_t x, std::int32_t y)
{
    // The layer accepted with the first click is used, not looked up again. ncs_resume keeps this
    // sound by dropping the first point when the current layer has changed.
    LayerRec* layer = g_ncs.layer;
    NcPath* shape = g_ncs.shape;
    // The path is made before the undo step is opened, so a failure here returns without leaving
    // an empty step. The construction path is left as it is and serves the next circle or slot.
    NcPath* p = nc_path_new(app, g_ncs.kind, shape->tool, 0, 0, 0, 0, nced_panel_mode(app));
    if (!p)
        return;
    if (ncs_is_circle(g_ncs.kind)) {
        int outside = 0, direction = 0;
        nc_path_circle_flags(shape, &outside, &direction);
        nc_path_set_circle(p, g_ncs.fx, g_ncs.fy, geo_distance(g_ncs.fx, g_ncs.fy, x, y), outside, direction);
    } else {
        // The click comes in unlocked, so the angle lock is applied again with the same start as
        // in the feedback. Without it the stored end could differ from the one drawn.
        const DbPoint end = angle_lock_point(app, g_ncs.fx, g_ncs.fy, x, y);
        nc_path_set_slot(p, g_ncs.fx, g_ncs.fy, end.x, end.y);
    }
    undo_begin_step(app);
    nc_path_insert_sorted(app, lyr_nc_paths(layer), p);
    // The path now belongs to the layer's list, so that list goes along with the rebuild, unlike
    // for the construction path.
    ncs_rebuild(app, p, layer, lyr_nc_paths(layer));
    draw_nc_path(app, layer, p, kNcsDrawNormal);
    app_mark_modified(app);
}

// The construction path takes the editor's current tool (and, for a milled
// circle, its circle settings); 1 when anything changed.
bool ncs_take_settings(AppState* app)
{
    NcEditorState* nc = nc_add_settings(app);
    NcPath* p = g_ncs.shape;
    bool changed = false;
    const int tool = nc ? int(nc->tool_ref) : 0;
    if (p->tool != tool) {
        p->tool = tool;
        changed = true;
    }
    // A drilled circle keeps the zero flags that ncs_start gave it; the editor's circle settings
    // apply to the milled kind alone.
    if (g_ncs.kind == kNcsMilledCircle && nc) {
        DbPoint c{};
        std::int32_t r = 0;
        int outside = 0, direction = 0;
        // Centre and radius are read back first because nc_path_set_circle takes them together
        // with the flags, and they must survive the change.
        nc_path_circle(p, &c, &r);
        nc_path_circle_flags(p, &outside, &direction);
        if (outside != int(nc->circle_outside) || direction != int(nc->circle_direction)) {
            nc_path_set_circle(p, c.x, c.y, r, int(nc->circle_outside), int(nc->circle_direction));
            changed = true;
        }
    }
    return changed;
}

void ncs_start(AppState* app, int kind)
{
    g_ncs = NcsCommand{};
    g_ncs.kind = kind;
    app->command->done = 0;
    NcEditorState* nc = nc_add_settings(app);
    const bool circle = ncs_is_circle(kind);
    if (kind == kNcsMilledCircle)
        ui_toolbar_layout_nc_circle(app, nc ? int(nc->circle_outside) : 0, nc && nc->circle_direction == 1);
    if (!circle) {
        ui_toolbar_clear(app);
        ui_toolbar_add(app, 1185);
        ui_toolbar_add(app, 1104);
        ui_toolbar_add_gap(app, 10);
        ui_toolbar_add(app, 1106);
        ui_toolbar_arrange(app);
        ui_ortho_set(app, app->session->ortho_mode);
    }
    // The tool list is narrowed to the kind being added, and the tool this returns goes into the
    // construction path. ncs_end opens the list to any tool again.
    const int tool = nced_tool_filter_begin(app, nc, ncs_is_milled(kind) ? kNcsToolMill : kNcsToolDrill);
    g_ncs.shape = nc_path_new(app, kind, tool, 0, 0, 0, 0, nced_panel_mode(app));
    if (!g_ncs.shape) {
        ncs_end(app);
        return;
    }
    if (circle) {
        const int outside = kind == kNcsMilledCircle && nc ? int(nc->circle_outside) : 0;
        const int direction = kind == kNcsMilledCircle && nc ? int(nc->circle_direction) : 0;
        // Centre and radius are placeholders. The circle feedback takes the tool and flags from
        // this path, but the centre from the accepted point and the radius from the cursor.
        nc_path_set_circle(g_ncs.shape, 0, 0, 0, outside, direction);
        ncs_rebuild(app, g_ncs.shape, nced_current_layer(app));
    } else {
        nc_path_set_slot(g_ncs.shape, 0, 0, 0, 0);
    }
    ncs_feedback_on(app);
    // The previous snap setting must be saved before it is overwritten, since ncs_end puts it
    // back.
    g_ncs.saved_snap = app_snap_object_on(app);
    app_snap_object_set(app, 1);
}

void ncs_resume(AppState* app)
{
    LayerRec* current = nced_current_layer(app);
    if (ncs_is_circle(g_ncs.kind)) {
        // ncs_take_settings has to come first: behind the layer test, a changed layer would
        // short-circuit it and leave the old tool and flags in the path.
        if (ncs_take_settings(app) || current != g_ncs.suspended_on)
            ncs_rebuild(app, g_ncs.shape, current);
    } else {
        NcEditorState* nc = nc_add_settings(app);
        if (nc && g_ncs.shape->tool != int(nc->tool_ref)) {
            g_ncs.shape->tool = int(nc->tool_ref);
            ncs_rebuild(app, g_ncs.shape, current);
        }
    }
    // The first point was accepted for another layer, so it is dropped; otherwise the next click
    // would add the path to a layer that is no longer current.
    if (g_ncs.step == 1 && current != g_ncs.layer)
        g_ncs.step = 0;
    ncs_feedback_on(app);
}

int ncs_command(AppState* app, int x, int y, int event, int kind)
{
    switch (event) {
    case 0:
        ncs_start(app, kind);
        break;
    case 1:
        // Without a construction path there is no tool to add with, so the click is ignored.
        if (!g_ncs.shape)
            break;
        if (g_ncs.step == 0) {
            if (LayerRec* layer = ncs_check(app)) {
                g_ncs.layer = layer;
                g_ncs.fx = x;
                g_ncs.fy = y;
                g_ncs.step = 1;
            }
        } else {
            ncs_add(app, x, y);
            // The command keeps running after each addition, and the next click is a new first
            // point.
            g_ncs.step = 0;
        }
        break;
    case 3:
        ncs_end(app);
        return 1;
    case 4:
        // The first such event takes back the accepted point, and one at step 0 ends the command.
        if (g_ncs.step == 1) {
            g_ncs.step = 0;
            break;
        }
        ncs_end(app);
        return 1;
    case 5:
        g_ncs.suspended_on = nced_current_layer(app);
        // Step, first point and construction path are kept while suspended, so event 6 can go on
        // from there.
        ui_feedback_set(app, 0, nullptr, nullptr);
        break;
    case 6:
        if (g_ncs.shape)
            ncs_resume(app);
        break;
    default:
        break;
    }
    // The prompt follows the step left by the event just handled. Events that end the command
    // return earlier and write no prompt.
    if (ncs_is_circle(kind))
        ui_status_message(app, g_ncs.step ? "NC Add Circle - Enter Edge Point..." : "NC Add Circle - Enter Center Point...");
    else
        ui_status_message(app, g_ncs.step ? "NC Add Slot - Enter End Point..." : "NC Add Slot - Enter Start Point...");
    return 1;
}

}  // namespace

int cmd_nc_add_drilled_circle(AppState* app, int x, int y, int event)
{
    return ncs_command(app, x, y, event, kNcsDrilledCircle);
}
int cmd_nc_add_milled_circle(AppState* app, int x, int y, int event)
{
    return ncs_command(app, x, y, event, kNcsMilledCircle);
}
int cmd_nc_add_drilled_slot(AppState* app, int x, int y, int event)
{
    return ncs_command(app, x, y, event, kNcsDrilledSlot);
}
int cmd_nc_add_milled_slot(AppState* app, int x, int y, int event) { return ncs_command(app, x, y, event, kNcsMilledSlot); }

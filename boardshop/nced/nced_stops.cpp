// NC Add Optional Stop and NC Add Operator Message (commands 1214, 1215): the
// user picks an NC feature of the current layer, then the place of the mark;
// the stop (path kind 9) or message (kind 10) joins the layer's path list
// next to the feature, so the output stops or shows the text at that point
// of the machining order.
#include "nced/nced.h"

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "plat/plat.h"

namespace {

constexpr int kStopKind = 9, kMessageKind = 10;
constexpr int kStopDrawNormal = 0, kStopDrawHighlight = 4, kStopDrawXor = 8;
constexpr int kStopObjNcPath = 45;
// Counts misses in a row; a successful pick sets the count back to 0.
constexpr int kStopMissesForMessage = 3;
constexpr int kStopToolAny = 1;

// The running stop or message command.
struct StopCommand {
    int kind = 0;
    // Also tells whether a command is running: stop_command ignores events other than the start
    // while this is null.
    SelectionFilter* filter = nullptr;
    // The snap setting from before the command, which stop_end puts back.
    std::int32_t saved_snap = 0;
    // Set and cleared together with feature. Both point at objects of the design that the command
    // does not own, unlike mark, which stop_end frees.
    LayerRec* layer = nullptr;     // the layer the feature was picked on
    NcPath* feature = nullptr;     // step 2 while set
    int misses = 0;
    // The current layer at event 5, compared at event 6 to see whether the picked feature can
    // still be used.
    LayerRec* suspended_on = nullptr;
    NcPath* mark = nullptr;        // the rubber band's mark, outside any layer
};
StopCommand g_stop;

// During macro playback the message boxes are suppressed, so a failed step does not hold up the
// macro.
bool stop_playing(AppState* app) { return app->command && app->command->macro_running; }
const char* stop_title() { return g_stop.kind == kStopKind ? "NC Add Optional Stop" : "NC Add Operator Message"; }

// Clears the layers in the filter before adding the current one, for drawn and flashed items
// alike, so a pick cannot reach a layer that was current earlier.
void stop_filter_layer(AppState* app)
{
    edit_filter_reset_layers(app, g_stop.filter, 0);
    if (LayerRec* layer = nced_current_layer(app)) {
        edit_filter_set_draw_layer(app, g_stop.filter, layer, 1);
        edit_filter_set_flash_layer(app, g_stop.filter, layer, 1);
    }
}

// Moves the mark to the cursor and draws it in XOR mode, where a second drawing at the same place
// removes the first. The message text is read from the editor state at each call, so the band
// follows a text changed during placement.
void stop_band(AppState* app, void*, std::int32_t x, std::int32_t y)
{
    LayerRec* layer = g_stop.layer ? g_stop.layer : nced_current_layer(app);
    if (!g_stop.mark || !layer)
        return;
    nc_path_set_xy(g_stop.mark, x, y);
    if (g_stop.kind == kMessageKind) {
        NcEditorState* nc = nc_add_settings(app);
        nc_path_set_text(g_stop.mark, nc && nc->opmsg_text ? nc->opmsg_text : "");
    }
    draw_nc_path(app, layer, g_stop.mark, kStopDrawXor);
}

void stop_band_on(AppState* app) { ui_feedback_set_callback(app, stop_band, nullptr); }
void stop_band_off(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

// The feature is redrawn normally while its pointers are still set; clearing them first would
// leave it highlighted. This also takes the command from placing back to picking.
void stop_drop_feature(AppState* app)
{
    if (g_stop.feature && g_stop.layer)
        draw_nc_path(app, g_stop.layer, g_stop.feature, kStopDrawNormal);
    g_stop.feature = nullptr;
    g_stop.layer = nullptr;
    stop_band_off(app);
}

void stop_end(AppState* app)
{
    app->command->done = 1;
    if (g_stop.kind == kMessageKind) {
        nced_tool_filter_begin(app, nc_add_settings(app), kStopToolAny);
        ui_toolbar_build(app);
    }
    // Must come before g_stop is overwritten, since it needs the feature and layer to remove the
    // highlight. The filter, saved snap and mark are likewise used up before the final assignment.
    stop_drop_feature(app);
    edit_filter_free(app, g_stop.filter);
    app_snap_object_set(app, g_stop.saved_snap);
    if (g_stop.mark)
        nc_path_free(app, nullptr, &g_stop.mark);
    g_stop = StopCommand{};
}

void stop_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    stop_filter_layer(app);
    ItemRef* ref = pick_item_near(app, x, y, app_snap_distance(app), g_stop.filter);
    edit_filter_range_reset(g_stop.filter);
    // Path and layer are copied out of the pick result before it is released. Items of other kinds
    // count as a miss, just like an empty spot.
    NcPath* path = ref && ref->kind == kStopObjNcPath ? static_cast<NcPath*>(ref->w2) : nullptr;
    auto* layer = ref ? static_cast<LayerRec*>(ref->w1) : nullptr;
    if (ref)
        ref_release(ref);
    if (!path) {
        // The first two misses pass silently; the third shows the message and starts the count
        // again, so the next message comes after three more. In playback the count restarts too,
        // but without a message.
        if (++g_stop.misses >= kStopMissesForMessage) {
            g_stop.misses = 0;
            if (!stop_playing(app))
                ui_message_box_style(app, "You must select a mill path or group of drills on the\nactive layer!",
                                     stop_title(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
        }
        return;
    }
    g_stop.misses = 0;
    // From here on a click places the mark instead of picking, as stop_command decides by this
    // pointer.
    g_stop.feature = path;
    g_stop.layer = layer;
    draw_nc_path(app, layer, path, kStopDrawHighlight);
    stop_band_on(app);
}

// The stop or message at (x, y) next to the feature; false when a message
// has no text yet.
bool stop_place(AppState* app, std::int32_t x, std::int32_t y)
{
    NcEditorState* nc = nc_add_settings(app);
    const char* text = nc ? nc->opmsg_text : nullptr;
    // Checked before anything is created, so a refusal leaves the layer untouched. The feature
    // stays selected, and the user can enter the text and click again.
    if (g_stop.kind == kMessageKind && (!text || !*text)) {
        if (!stop_playing(app))
            ui_message_box(app, "Message text must be specified on tool bar before the operator message can be added!",
                           stop_title());
        return false;
    }
    // A new path, separate from the rubber band's mark, because this one goes into the layer's
    // list. It takes over the feature's sequence number.
    NcPath* p = nc_path_new(app, g_stop.kind, 0, 0, 0, 0, g_stop.feature->sequence, nced_panel_mode(app));
    if (!p)
        return false;
    nc_path_set_xy(p, x, y);
    if (g_stop.kind == kMessageKind)
        nc_path_set_text(p, text);
    // Opened once the new path exists and before the list changes, so a refused or failed
    // placement starts no undo step.
    undo_begin_step(app);
    // With paths A, B and B picked, the mark normally goes in after B: A, B, mark. For a message
    // set to come before, the insertion point is B's predecessor, giving A, message, B. The kind
    // test keeps that toolbar choice from affecting stops.
    NcPath* after = g_stop.kind == kMessageKind && nc && nc->opmsg_before ? g_stop.feature->prev : g_stop.feature;
    nc_path_insert_after(app, lyr_nc_paths(g_stop.layer), after, p);
    draw_nc_path(app, g_stop.layer, p, kStopDrawNormal);
    app_mark_modified(app);
    return true;
}

void stop_start(AppState* app, int kind)
{
    g_stop = StopCommand{};
    g_stop.kind = kind;
    app->command->done = 0;
    g_stop.saved_snap = app_snap_object_on(app);
    app_snap_object_set(app, 1);
    g_stop.filter = edit_filter_new(app);
    // Without a filter nothing can be picked, so the command is wound up at once. The filter is
    // then still null, which makes stop_command return without a prompt.
    if (!g_stop.filter) {
        stop_end(app);
        return;
    }
    edit_filter_set_all_kinds(app, g_stop.filter, 0);
    edit_filter_set_nc_paths(app, g_stop.filter, 1);
    stop_filter_layer(app);
    // A private path for the rubber band, in no layer and with sequence 0; stop_band fills in its
    // position and text.
    g_stop.mark = nc_path_new(app, kind, 0, 0, 0, 0, 0, 0);
    if (kind == kMessageKind) {
        NcEditorState* nc = nc_add_settings(app);
        ui_toolbar_layout_nc_operator_msg(app, nc ? int(nc->opmsg_before) : 0, nc ? nc->opmsg_text : nullptr);
    }
}

// Runs after each event that leaves the command active, so the status line matches the step: it
// asks for a feature while none is set, otherwise for the location.
void stop_prompt(AppState* app)
{
    if (g_stop.kind == kStopKind) {
        ui_status_message(app, g_stop.feature ? "NC Add Optional Stop - Select location of stop..."
                                              : "NC Add Optional Stop - Select mill path or drills stop will follow...");
        return;
    }
    NcEditorState* nc = nc_add_settings(app);
    if (g_stop.feature)
        ui_status_message(app, "NC Add Operator Message - Select location of message...");
    else if (nc && nc->opmsg_before)
        ui_status_message(app, "NC Add Operator Message - Select mill path or drills message will preceed...");
    else
        ui_status_message(app, "NC Add Operator Message - Select mill path or drills message will follow...");
}

// Event 0 starts the command, 1 is a click, 3 ends it, 4 steps back, and 5 and 6 suspend and
// resume it. The start event passes through the switch to the prompt.
int stop_command(AppState* app, int x, int y, int event, int kind)
{
    if (event == 0) {
        stop_start(app, kind);
        if (!g_stop.filter)
            return 1;
    } else if (!g_stop.filter) {
        return 1;
    }
    switch (event) {
    case 1:
        if (!g_stop.feature) {
            stop_pick(app, x, y);
        } else if (stop_place(app, x, y)) {
            // A placed mark ends only this round: the command goes back to picking, so several
            // marks can be added in one run.
            stop_drop_feature(app);
        }
        break;
    case 3:
        stop_end(app);
        return 1;
    case 4:
        // Event 4 undoes one step at a time: with a feature picked it returns to picking, and
        // without one it ends the command.
        if (!g_stop.feature) {
            stop_end(app);
            return 1;
        }
        stop_drop_feature(app);
        break;
    case 5:
        g_stop.suspended_on = nced_current_layer(app);
        break;
    case 6:
        // If another layer became current meanwhile, the picked feature is dropped and the filter
        // set to the new layer. On the same layer the pick is kept and the rubber band callback is
        // installed again.
        if (nced_current_layer(app) != g_stop.suspended_on) {
            stop_drop_feature(app);
            stop_filter_layer(app);
        } else if (g_stop.feature) {
            stop_band_on(app);
        }
        break;
    default:
        break;
    }
    stop_prompt(app);
    return 1;
}

}  // namespace

int cmd_nc_add_optional_stop(AppState* app, int x, int y, int event) { return stop_command(app, x, y, event, kStopKind); }
int cmd_nc_add_operator_msg(AppState* app, int x, int y, int event)
{
    return stop_command(app, x, y, event, kMessageKind);
}

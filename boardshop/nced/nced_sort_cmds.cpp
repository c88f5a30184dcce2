// The NC order and sort commands: changing the machining order by picking
// objects (order before/after, first/last) while the machine moves of the
// current tool show; Sort Mill Paths; the drill sort ("drill_sort@") with
// its picked first and last hits; the completion message.
#include "nced/nced.h"

#include <cstdio>
#include <cstring>

#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced_change.h"
#include "photoplot/photoplot.h"
#include "plat/plat.h"

namespace {

// The order commands run through order_command on g_order: nced_order_pick supplies highlighted
// references, and the nced_order_ functions do the reordering between hiding and showing the
// machine moves. The drill sort gathers its two hits in nced_sort_drill_pick on g_dp, then posts a
// macro command with their positions, while nced_sort_drill does the sorting. The mill sort needs
// no picks and runs in one event. Event 0 sets up g_order or g_dp, and a non-null filter there
// marks a command that is accepting picks.
constexpr int kSoNcLayerType = 21;
constexpr int kSoMill = 2, kSoDrill = 3;
constexpr int kSoMacDrillSort = 10092;
constexpr int kSoCmdShowMill = 1256, kSoCmdShowDrill = 1257;
constexpr int kSoDrawNormal = 0, kSoDrawHighlight = 4;
// the first-hit search stops at a hit this close to the point
constexpr std::int32_t kSoCloseEnough = 1271;
constexpr const char* kSoTitle = "NC Sort Data";
constexpr const char* kSoNotNc = "Active Layer must be of type NC Data";
constexpr const char* kSoMerged =
    "NC Data in Merged PCBs not included in sort\nUse Explode | Merged PCB NC Data to sort merged data";
constexpr const char* kSoSameTool = "2nd pick must use the same Tool as 1st feature\nShould have been %d, was %d ";

// Slots (5 and 6) and circles (7 and 8) come in pairs, the odd kind milled and the even one
// drilled. Marks (9 and 10) count for neither machine.
bool so_drill_kind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 8; }
bool so_mill_kind(int kind) { return kind == 1 || kind == 5 || kind == 7; }

LayerRec* so_nc_layer(AppState* app)
{
    LayerRec* layer = nced_current_layer(app);
    return layer && lyr_type(layer) == kSoNcLayerType ? layer : nullptr;
}

bool so_layer_has(LayerRec* layer, int machine)
{
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next)
        if (machine == kSoDrill ? so_drill_kind(p->kind) : so_mill_kind(p->kind))
            return true;
    return false;
}

bool so_macro(AppState* app) { return app->command && app->command->macro_running; }

void so_merged_warning(AppState* app, int machine, const char* title)
{
    // A playing macro gets no message box, which would hold it up until someone answered.
    if (so_macro(app))
        return;
    if (machine == kSoDrill ? nc_merged_drill_data(app) : nc_merged_mill_data(app))
        ui_message_box(app, kSoMerged, title);
}

// On the layer only: mill paths, slots and circles for the mill machine;
// drill hits and the drill features (text, slots, circles) for the drill
// machine, whose plated and unplated paths are picked by their hits.
void so_filter(AppState* app, SelectionFilter* f, LayerRec* layer, int machine)
{
    static constexpr int kMillKinds[] = {46, 47, 48};
    static constexpr int kDrillKinds[] = {51, 52, 53};
    // Everything is switched off first because order_resume and the drill sort reuse a filter for
    // another layer; nothing of the earlier setup may remain.
    edit_filter_set_all_kinds(app, f, 0);
    f->kinds[45] = 1;
    if (machine == kSoMill)
        for (int k : kMillKinds)
            edit_filter_set_kind(app, f, k, 1);
    else {
        for (int k : kDrillKinds)
            edit_filter_set_kind(app, f, k, 1);
        edit_filter_set_drill_hits(app, f, 1);
    }
    edit_filter_set_all_tools(app, f, 1);
    edit_filter_reset_layers(app, f, 0);
    if (layer)
        edit_filter_set_layer(app, f, layer, 1);
}

int so_ref_tool(ItemRef* r)
{
    // A missing reference or path gives 0, the same value that nced_order_pick takes as no tool
    // required.
    auto* path = r ? static_cast<NcPath*>(r->w2) : nullptr;
    return path ? path->tool : 0;
}

bool so_same_object(ItemRef* a, ItemRef* b)
{
    // Hits of one path share layer and path, so for kind 46 the hit itself must match too. For
    // other kinds the path settles it.
    return a && b && a->kind == b->kind && a->w1 == b->w1 && a->w2 == b->w2 && (a->kind != 46 || a->w3 == b->w3);
}

// Ends the highlight, redraws the object and releases the reference, in that order because the
// first two still need it. The caller's pointer is cleared, so a second call does nothing.
void so_drop_ref(AppState* app, ItemRef** r)
{
    if (!*r)
        return;
    ref_unhighlight(*r);
    draw_ref(app, *r, kSoDrawNormal);
    ref_release(*r);
    *r = nullptr;
}

}  // namespace

// Hands back a highlighted reference that the caller must unhighlight and release, or null when
// nothing suitable was picked. A required_tool of 0 accepts any tool; with 3 required, an object
// of tool 5 brings the message "Should have been 3, was 5" and null.
ItemRef* nced_order_pick(AppState* app, SelectionFilter* filter, std::int32_t x, std::int32_t y, int required_tool)
{
    if (!app || !filter)
        return nullptr;
    // With the object snap off the search radius is 0.
    const std::int32_t radius = app_snap_object_on(app) ? app_snap_distance(app) : 0;
    // Reset once per click and not before the second search below, which has to go on from the
    // first to reach a different object.
    edit_filter_range_reset(filter);
    ItemRef* r = pick_item_near(app, x, y, radius, filter);
    if (r && ref_is_highlighted(r)) {
        // the chosen object is skipped; coming back to it picks nothing
        ItemRef* again = pick_item_near(app, x, y, radius, filter);
        const bool same = !again || so_same_object(again, r) || ref_is_highlighted(again);
        // The first reference is released only now because the comparison above still reads it.
        ref_release(r);
        r = nullptr;
        if (same) {
            if (again)
                ref_release(again);
            return nullptr;
        }
        r = again;
    }
    if (!r)
        return nullptr;
    // Checked before highlighting, so a refused object leaves no highlight to take back.
    if (required_tool && so_ref_tool(r) != required_tool) {
        char text[160];
        std::snprintf(text, sizeof text, kSoSameTool, required_tool, so_ref_tool(r));
        ui_message_box(app, text, kSoTitle);
        ref_release(r);
        return nullptr;
    }
    ref_highlight(r);
    draw_ref(app, r, kSoDrawHighlight);
    return r;
}

// ---- the order commands (1233, 1234, 1264, 1280) ---------------------------------

namespace {

// What an order command keeps between events. In step 0 it waits for the object to move, in step 1
// for its neighbour; chosen is owned here and set just in step 1. The first/last commands stay in
// step 0, since one click does their work. A null filter means that no command is running.
struct OrderCommand {
    int machine = 0;
    bool first_last = false;
    LayerRec* layer = nullptr;
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
    int step = 0;
    ItemRef* chosen = nullptr;
};
OrderCommand g_order;

void order_toolbar(AppState* app)
{
    NcEditorState* nc = nc_add_settings(app);
    ui_toolbar_clear(app);
    ui_toolbar_add(app, 1185);
    ui_toolbar_add(app, 1104);
    ui_toolbar_add_gap(app, 10);
    if (g_order.first_last) {
        ui_toolbar_add(app, 1206);
        ui_toolbar_add(app, 1207);
    } else {
        ui_toolbar_add(app, 1200);
        ui_toolbar_add(app, 1201);
    }
    ui_toolbar_arrange(app);
    // The button shown as set comes from the same settings fields that order_point reads when it
    // acts. Without a settings record the choice falls to last, or to after.
    if (g_order.first_last)
        ui_toolbar_set_radio(app, 1206, 1207, nc && nc->first_last == 1);
    else
        ui_toolbar_set_radio(app, 1200, 1201, nc && nc->opmsg_before == 1);
}

void order_status(AppState* app)
{
    NcEditorState* nc = nc_add_settings(app);
    const bool mill = g_order.machine == kSoMill;
    const char* text;
    if (g_order.first_last) {
        const bool first = nc && nc->first_last == 1;
        text = mill ? (first ? "NC First/Last Mill - Select First Mill Path..." : "NC First/Last Mill - Select Last Mill Path...")
                    : (first ? "NC First/Last Drill - Select First Drill Hit..." : "NC First/Last Drill - Select Last Drill Hit...");
    } else if (g_order.step == 0) {
        text = mill ? "NC Sort Data - Select mill path to change order..."
                    : "NC Sort Data - Select drill hit or drill feature to change order...";
    } else if (!nc || nc->opmsg_before == 0) {
        text = mill ? "NC Sort Data - Select preceeding mill path..."
                    : "NC Sort Data - Select preceeding drill hit or drill feature...";
    } else {
        text = mill ? "NC Sort Data - Select succeeding mill path..."
                    : "NC Sort Data - Select succeeding drill hit or drill feature...";
    }
    ui_status_message(app, text);
}

// Also cleans up after a start that failed, so each part allows for something not yet made.
// Clearing g_order at the end makes later events return at once until the next event 0.
void order_end(AppState* app)
{
    nced_moves_hide(app);
    so_drop_ref(app, &g_order.chosen);
    if (g_order.filter)
        edit_filter_free(app, g_order.filter);
    // saved_snap holds a real value only once the start has set the layer. After an earlier
    // failure this test keeps the initial 0 from being applied as the snap setting.
    if (g_order.layer || g_order.filter)
        app_snap_object_set(app, g_order.saved_snap);
    ui_toolbar_set_tool_filter(app, 1);
    ui_toolbar_build(app);
    g_order = OrderCommand{};
    app->command->done = 1;
}

// A false result may leave g_order partly filled; order_command then calls order_end, so the
// failing branches here release nothing themselves.
bool order_start(AppState* app, int machine, bool first_last)
{
    g_order = OrderCommand{};
    g_order.machine = machine;
    g_order.first_last = first_last;
    const char* title = !first_last ? kSoTitle : machine == kSoDrill ? "NC Drill First/Last" : "NC Mill First/Last";
    LayerRec* layer = so_nc_layer(app);
    if (!layer) {
        ui_message_box(app, kSoNotNc, title);
        return false;
    }
    // Just the first/last commands insist on matching data; the before/after commands also start
    // on an NC layer that has none.
    if (first_last && !so_layer_has(layer, machine)) {
        ui_message_box(app,
                       machine == kSoDrill ? "Active Layer must be of type NC Data with Drills"
                                           : "Active Layer must be of type NC Data with Mill paths",
                       title);
        return false;
    }
    so_merged_warning(app, machine, title);
    g_order.filter = edit_filter_new(app);
    if (!g_order.filter)
        return false;
    g_order.layer = layer;
    so_filter(app, g_order.filter, layer, machine);
    // The setting must be read before the next line forces the snap on.
    g_order.saved_snap = app_snap_object_on(app);
    app_snap_object_set(app, 1);
    // The tool filter is set up before the moves are shown, because the moves are those of the
    // current tool.
    nced_tool_filter_begin(app, nc_add_settings(app), machine);
    order_toolbar(app);
    nced_moves_show(app, machine);
    return true;
}

void order_point(AppState* app, std::int32_t x, std::int32_t y)
{
    NcEditorState* nc = nc_add_settings(app);
    if (g_order.first_last) {
        // The object must use the current tool; without a settings record any tool will do. One
        // click completes the change, and the command then waits for another.
        ItemRef* r = nced_order_pick(app, g_order.filter, x, y, nc ? int(nc->tool_ref) : 0);
        if (!r)
            return;
        // The moves are hidden while the order is still the old one and shown again after the
        // change, so that the display follows the new order.
        nced_moves_hide(app);
        const bool first = nc && nc->first_last == 1;
        if (g_order.machine == kSoDrill)
            first ? nced_order_drill_first(app, r) : nced_order_drill_last(app, r);
        else
            first ? nced_order_mill_first(app, r) : nced_order_mill_last(app, r);
        so_drop_ref(app, &r);
        nced_moves_show(app, g_order.machine);
        return;
    }
    if (g_order.step == 0) {
        ItemRef* r = nced_order_pick(app, g_order.filter, x, y, 0);
        if (!r)
            return;
        // Picking an object of another tool makes that tool current: with tool 2 current, a pick
        // of tool 5 hides the moves, switches to 5 and shows the moves of 5.
        if (nc && so_ref_tool(r) != int(nc->tool_ref)) {
            nced_moves_hide(app);
            nced_set_current_tool(app, nc, so_ref_tool(r));
            nced_moves_show(app, g_order.machine);
        }
        // Ownership of the reference passes to g_order, so it is not released here; order_end or
        // the second pick does that.
        g_order.chosen = r;
        g_order.step = 1;
        return;
    }
    // The neighbour must use the chosen object's tool. The chosen object is highlighted, so
    // nced_order_pick passes over it. A failed pick leaves step 1 as it is and the user can click
    // again.
    ItemRef* r = nced_order_pick(app, g_order.filter, x, y, so_ref_tool(g_order.chosen));
    if (!r)
        return;
    nced_moves_hide(app);
    ref_unhighlight(g_order.chosen);
    ref_unhighlight(r);
    // From the order A, B, C with C chosen and A picked second, before gives C, A, B and after
    // gives A, C, B.
    if (nc && nc->opmsg_before == 1)
        nced_order_move_before(app, g_order.chosen, r);
    else
        nced_order_move_after(app, g_order.chosen, r);
    // Both references are finished with once the move is made; clearing chosen keeps order_end
    // from releasing it again.
    ref_release(g_order.chosen);
    ref_release(r);
    g_order.chosen = nullptr;
    ui_redraw_view(app);
    nced_moves_show(app, g_order.machine);
    edit_filter_range_reset(g_order.filter);
    g_order.step = 0;
}

// The active layer may have changed while another command ran. A chosen object belongs to the old
// layer, so it is dropped and picking restarts at step 0. Another NC layer is taken over with a
// rebuilt filter; for anything else the command's own layer is made current again.
void order_resume(AppState* app)
{
    LayerRec* now = nced_current_layer(app);
    if (now != g_order.layer) {
        so_drop_ref(app, &g_order.chosen);
        g_order.step = 0;
        if (now && lyr_type(now) == kSoNcLayerType) {
            g_order.layer = now;
            so_filter(app, g_order.filter, now, g_order.machine);
        } else {
            ui_message_box(app, kSoNotNc, kSoTitle);
            lyr_make_current(app, g_order.layer->number);
        }
    }
    // Event 5 hid the moves, so they come back here whether or not the layer changed.
    nced_moves_show(app, g_order.machine);
    if (g_order.chosen)
        draw_ref(app, g_order.chosen, kSoDrawHighlight);
}

int order_command(AppState* app, int x, int y, int event, int machine, bool first_last)
{
    if (!app || !app->command)
        return 0;
    if (event == 0) {
        if (!order_start(app, machine, first_last)) {
            // A failed start may already have made some state, which order_end frees; it also sets
            // the done flag.
            order_end(app);
            return 0;
        }
        app->command->done = 0;
        order_status(app);
        return 1;
    }
    // No filter means the start failed or the command has ended, so the event is ignored.
    if (!g_order.filter)
        return 0;
    switch (event) {
    case 1:
        order_point(app, x, y);
        break;
    case 4:
        // The right button first takes back a chosen object and stays in the command; with nothing
        // chosen it ends it. The first/last commands have nothing to take back and end at once.
        if (!g_order.first_last && g_order.step == 1) {
            so_drop_ref(app, &g_order.chosen);
            g_order.step = 0;
            break;
        }
        order_end(app);
        return 1;
    case 3:
        order_end(app);
        return 1;
    case 5:
        // Returns without order_status, so the interrupting command's status text is left alone.
        nced_moves_hide(app);
        return 1;
    case 6:
        order_resume(app);
        break;
    default:
        break;
    }
    order_status(app);
    return 1;
}

}  // namespace

int cmd_nc_change_drill_order(AppState* app, int x, int y, int event, int machine)
{
    // The caller passes 2 for the mill or 3 for the drill as the machine; the two commands below
    // fix it themselves.
    return order_command(app, x, y, event, machine, false);
}
int cmd_nc_change_drill_first_last(AppState* app, int x, int y, int event)
{
    return order_command(app, x, y, event, kSoDrill, true);
}
int cmd_nc_change_mill_first_last(AppState* app, int x, int y, int event)
{
    return order_command(app, x, y, event, kSoMill, true);
}

// ---- the sort commands --------------------------------------------------------------

namespace {

// The completion message, unless a macro plays or the user switched it off.
void so_completed(AppState* app, const char* text)
{
    if (so_macro(app))
        return;
    char value[16] = "";
    // A missing entry counts as YES. The comparison is exact, so any other stored text, even
    // "yes", keeps the message away.
    ini_read("Show Messages", "NC_Sort_Completed_Message", "YES", value, int(sizeof value));
    if (std::strcmp(value, "YES") != 0)
        return;
    // A zero answer is stored as NO, and later sorts of either kind then finish without the
    // message.
    if (!ui_message_box_show_again(app, text, kSoTitle))
        ini_write("Show Messages", "NC_Sort_Completed_Message", "NO");
}

void so_show_moves_after(AppState* app, int command)
{
    // Posting queues the command instead of running it here, so the sort returns before the moves
    // are shown.
    if (!so_macro(app) && app->window && app->window->main)
        plat::PostMessage(app->window->main, plat::WM_COMMAND, plat::WPARAM(command), 0);
}

// The tool of the plated or unplated hit nearest the point: only hits nearer
// than the table's largest tool size plus one count; a hit closer than
// kSoCloseEnough ends the search.
int so_hit_tool_near(LayerRec* layer, std::int32_t x, std::int32_t y)
{
    // With a largest tool size of 2000 the limit is 2001, so a hit at distance 2000 still counts
    // and one at 2001 does not. The sum is made in 64 bits, so adding one cannot overflow.
    const std::int64_t limit = std::int64_t(nc_tool_max_size(lyr_tool_table(layer))) + 1;
    std::int64_t best = limit;
    int tool = 0;
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        // Drilled texts, slots and circles are passed over, even though they are drill data too.
        if (p->kind != 2 && p->kind != 3)
            continue;
        for (auto* h = static_cast<NcLoc*>(nc_path_locs(p)->first); h; h = h->next) {
            DbPoint q{};
            nc_loc_pos(h, &q);
            const std::int64_t d = geo_distance(x, y, q.x, q.y);
            if (d < best) {
                best = d;
                tool = p->tool;
                // The first hit this close wins in list order, without looking for a nearer one
                // further on.
                if (d < kSoCloseEnough)
                    return tool;
            }
        }
    }
    // Stays 0 when no hit lies within the limit, and nced_sort_drill then gives up.
    return tool;
}

}  // namespace

int nced_sort_mill(AppState* app)
{
    if (!app)
        return 0;
    LayerRec* layer = so_nc_layer(app);
    if (!layer) {
        ui_message_box(app, kSoNotNc, kSoTitle);
        return 0;
    }
    so_merged_warning(app, kSoMill, kSoTitle);
    // Mill sorting starts from entry 2 of the current park set, drill sorting from entry 0.
    const ParkPoint* set = nced_park_current_set(app);
    nced_sort_mill_nearest(app, layer, set[2].x, set[2].y);
    ui_redraw_view(app);
    so_completed(app, "NC Sort Mill Done.\nTo View Sort Order, Use Info | Show | Mill Machine Moves");
    app_mark_modified(app);
    so_show_moves_after(app, kSoCmdShowMill);
    return 1;
}

int cmd_nc_sort_mill_paths(AppState* app, int, int, int event)
{
    if (!app || !app->command)
        return 0;
    if (event == 0)
        nced_sort_mill(app);
    // Set for any event, so the command is over after its first one, whether or not the sort found
    // a layer to work on.
    app->command->done = 1;
    return 1;
}

// Returns 1 after a sort, and 0 without drill data or, for a first/last sort, without a tool. The
// two points matter only when the first_last setting is on; otherwise the sort starts from the
// park position.
int nced_sort_drill(AppState* app, std::int32_t fx, std::int32_t fy, std::int32_t lx, std::int32_t ly)
{
    LayerRec* layer = app ? nced_current_layer(app) : nullptr;
    if (!layer || !nc_layer_has_drill_data(layer))
        return 0;
    NcDrillSortSettings* s = nced_drill_sort_settings_mut();
    // The stored scheme and the sort's mode are numbered differently: scheme 0 becomes mode 1,
    // scheme 1 becomes mode 2 and any other scheme mode 0.
    const int mode = s->scheme == 0 ? 1 : s->scheme == 1 ? 2 : 0;
    if (!s->first_last) {
        const ParkPoint* set = nced_park_current_set(app);
        nced_sort_drill_nearest(app, layer, set[0].x, set[0].y, mode, s->scan_width);
    } else {
        // A tool left by dp_pick takes precedence; when there is none, for instance because the
        // points did not come from picks, it is looked up from the hit nearest the first point.
        const int tool = s->first_tool ? s->first_tool : so_hit_tool_near(layer, fx, fy);
        if (!tool)
            return 0;
        char message[256] = "";
        nced_sort_drill_between(app, layer, tool, fx, fy, lx, ly, mode, s->scan_width, message, int(sizeof message));
        nced_set_current_tool(app, nc_add_settings(app), tool);
        // Used up by this sort; left in place, it would override the tool lookup for the points of
        // a later one.
        s->first_tool = 0;
    }
    ui_redraw_view(app);
    so_completed(app, "NC Sort Drill Done.\nTo View Sort Order, Use Info | Show | Drill Machine Moves");
    app_mark_modified(app);
    so_show_moves_after(app, kSoCmdShowDrill);
    return 1;
}

// The arguments are the first hit's x and y, then the last hit's x and y, the order in which
// dp_pick posts them.
int mc_drill_sort(AppState* app, int a1, int a2, int a3, int a4) { return nced_sort_drill(app, a1, a2, a3, a4); }

// ---- Sort Drill Hits (1231) ------------------------------------------------------------

namespace {

// The state of the two picks. A non-null filter means that picking is under way, and first is
// owned here while step is 1.
struct DrillPickCommand {
    SelectionFilter* filter = nullptr;
    LayerRec* layer = nullptr;
    int saved_snap = 0;
    int step = 0;
    ItemRef* first = nullptr;
};
DrillPickCommand g_dp;

void dp_end(AppState* app)
{
    so_drop_ref(app, &g_dp.first);
    // The snap is saved after the filter is made, so without a filter there is no setting to give
    // back.
    if (g_dp.filter) {
        edit_filter_free(app, g_dp.filter);
        app_snap_object_set(app, g_dp.saved_snap);
    }
    ui_toolbar_build(app);
    g_dp = DrillPickCommand{};
    app->command->done = 1;
}

void dp_status(AppState* app)
{
    ui_status_message(app, g_dp.step == 0 ? "NC Sort Drill - Select First Drill Hit..."
                                          : "NC Sort Drill - Select Last Drill Hit...");
}

void dp_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    if (g_dp.step == 0) {
        g_dp.first = nced_order_pick(app, g_dp.filter, x, y, 0);
        // A click that finds nothing leaves step at 0 and the status line still asks for the first
        // hit.
        if (g_dp.first)
            g_dp.step = 1;
        return;
    }
    // Both ends must use the same tool, as the sort works on one tool. The first hit is
    // highlighted and so cannot serve as the last one as well.
    ItemRef* last = nced_order_pick(app, g_dp.filter, x, y, so_ref_tool(g_dp.first));
    if (!last)
        return;
    // The positions are copied out before the references are released. The casts rely on
    // dp_accept, which lets through nothing but hits.
    DbPoint a{}, b{};
    nc_loc_pos(static_cast<NcLoc*>(g_dp.first->w3), &a);
    nc_loc_pos(static_cast<NcLoc*>(last->w3), &b);
    // Stored before the macro command is posted, because nced_sort_drill reads it from the
    // settings and it is not among the arguments.
    nced_drill_sort_settings_mut()->first_tool = so_ref_tool(g_dp.first);
    ref_unhighlight(g_dp.first);
    ref_unhighlight(last);
    ref_release(last);
    ref_release(g_dp.first);
    g_dp.first = nullptr;
    cmd_macro_post(app, kSoMacDrillSort, a.x, a.y, b.x, b.y, 0, nullptr);
    ui_redraw_view(app);
    edit_filter_range_reset(g_dp.filter);
    // The command stays active, so another pair of hits can be picked straight away.
    g_dp.step = 0;
}

// only hits (kind 46 references) carry a position to sort from
int dp_accept(AppState*, ItemRef* ref, void*)
{
    // A missing path or hit is refused here because dp_pick later reads the hit's position without
    // a check.
    auto* path = static_cast<NcPath*>(ref->w2);
    return ref->kind == 46 && path && (path->kind == 2 || path->kind == 3) && ref->w3;
}

}  // namespace

int nced_sort_drill_pick(AppState* app, int x, int y, int event)
{
    if (!app || !app->command)
        return 0;
    switch (event) {
    case 0: {
        g_dp = DrillPickCommand{};
        // A playing macro sees neither the warning nor the dialog and works with the settings as
        // they stand; a cancelled dialog ends the command without sorting.
        if (!so_macro(app)) {
            so_merged_warning(app, kSoDrill, kSoTitle);
            if (!nc_drill_sort_dialog(app)) {
                app->command->done = 1;
                return 1;
            }
        }
        if (!nced_drill_sort_settings()->first_last) {
            // The zeros are placeholders: without first_last the sort does not look at the points,
            // so no picks are needed.
            cmd_macro_post(app, kSoMacDrillSort, 0, 0, 0, 0, 0, nullptr);
            app->command->done = 1;
            return 1;
        }
        g_dp.layer = nced_current_layer(app);
        if (!g_dp.layer || !nc_layer_has_drill_data(g_dp.layer)) {  // the settings ended the command
            app->command->done = 1;
            return 1;
        }
        g_dp.filter = edit_filter_new(app);
        if (!g_dp.filter) {
            app->command->done = 1;
            return 0;
        }
        so_filter(app, g_dp.filter, g_dp.layer, kSoDrill);
        // so_filter also admits drilled text, slots and circles for the order commands; this
        // callback narrows the picks to hits.
        edit_filter_set_accept(g_dp.filter, dp_accept, nullptr, 1);
        g_dp.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        app->command->done = 0;
        break;
    }
    case 1:
        if (g_dp.filter)
            dp_pick(app, x, y);
        break;
    case 4:
        // The right button takes back the first hit if there is one, otherwise it ends the
        // command.
        if (g_dp.step == 1) {
            so_drop_ref(app, &g_dp.first);
            g_dp.step = 0;
            break;
        }
        dp_end(app);
        return 1;
    case 3:
        dp_end(app);
        return 1;
    case 6:
        // If the active layer changed meanwhile, the first hit no longer applies. A layer with
        // drill data takes over; otherwise the earlier layer is made current again and picking
        // restarts there.
        if (g_dp.filter && nced_current_layer(app) != g_dp.layer) {
            LayerRec* now = nced_current_layer(app);
            so_drop_ref(app, &g_dp.first);
            g_dp.step = 0;
            if (now && lyr_type(now) == kSoNcLayerType && nc_layer_has_drill_data(now)) {
                g_dp.layer = now;
                so_filter(app, g_dp.filter, now, kSoDrill);
            } else {
                ui_message_box(app, "Active Layer must be of type NC Data with Drills", kSoTitle);
                if (g_dp.layer)
                    lyr_make_current(app, g_dp.layer->number);
            }
        }
        if (g_dp.first)
            draw_ref(app, g_dp.first, kSoDrawHighlight);
        break;
    default:
        break;
    }
    // Without a filter no picks are expected, so no prompt is shown.
    if (g_dp.filter)
        dp_status(app);
    return 1;
}

int cmd_nced_utilities_sort_drill_hits(AppState* app, int x, int y, int event)
{
    return nced_sort_drill_pick(app, x, y, event);
}

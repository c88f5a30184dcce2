// Add Wire: electrical wires drawn point by point on the active layer as
// line items of a net. Each new segment is connected at once (see
// add_wire_connect.cpp); a change of the active layer ends the line and
// places a via. The command keeps journal recording off from start to end:
// wires are taken back point by point (event 7), never by Undo. Also the
// net-name buffer that Add Wire and the pour commands share ("setnetname@").
#include "edit/add/add_wire.h"

#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/display.h"
#include "edit/add/add_common.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"

namespace {

constexpr int kWireCommand = 200;
constexpr int kWireTbOrtho = 1106, kWireTbNetName = 1122, kWireTbPadstacks = 1134;
constexpr int kWireKindLine = 1;  // the aperture check's kind: lines
// pick kinds: drawn items, free pads, free vias, component pins, net pads,
// net vias, net items
constexpr int kWirePickKinds[] = {11, 12, 13, 23, 32, 33, 35};
constexpr int kWireSnapNone = 1;  // pick_snap_cursor_to_ref: nothing to snap to
constexpr int kWireDrawNormal = 0, kWireDrawHighlight = 4, kWireDrawErase = 6;  // draw modes

WireState g_wire;
// The net-name buffer is the toolbar's kept net name, shared with the pour
// commands.
const char* wire_buffer() { return ui_toolbar_kept_net_name(); }

bool wire_buffer_is(const char* reserved)
{
    return std::strcmp(wire_buffer(), reserved) == 0;
}

void wire_buffer_set(const char* text) { ui_toolbar_keep_net_name(text); }

bool wire_question(AppState* app, const char* name)
{
    if (add_macro_playing(app))
        return true;
    char text[64];
    std::snprintf(text, sizeof text, "Net %s exists, merge to it?", name);
    return ui_ask_yes_no(app, text, "Change Net Name") == kAnswerYes;
}

void wire_show_name(AppState* app, const char* name)
{
    ui_toolbar_set_net_name(app, name);
}

NetRec* wire_new_net(AppState* app, const char* name)
{
    char copy[kNetNameBytes];
    str_copy_n(copy, name, sizeof copy);
    return net_create(app, net_list(app), copy);
}

void wire_rubber_band(AppState* app)
{
    add_feedback(app, kFeedbackLine, g_wire.last_x, g_wire.last_y);
}

void wire_take_back_on(AppState* app)
{
    g_wire.take_back = 1;
    cmd_step_undo_on(app);
}

void wire_take_back_off(AppState* app)
{
    g_wire.take_back = 0;
    cmd_step_undo_off(app);
}

void wire_check_aperture(AppState* app)
{
    add_check_regular_aperture(app, app->attr, kWireKindLine, 0, 1);
}

// The net-name box: "[New]" and every net of the design.
void wire_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add(app, kWireTbOrtho);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, kWireTbNetName);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, kWireTbPadstacks);
    ui_toolbar_arrange(app);
    ui_toolbar_fill_padstacks(app);
    ui_toolbar_fill_net_names(app, 0);
    if (plat::HWND tb = app->window ? app->window->toolbar : nullptr)
        plat::SendDlgItemMessage(tb, kWireTbNetName, plat::CB_INSERTSTRING, 0,
                                 reinterpret_cast<plat::LPARAM>(kNetNameNew));
    wire_show_name(app, wire_buffer());
}

// The point snapped to the nearest wire object when object snap is on, and
// the object found there (with snap off, only one under the exact point);
// the caller releases the reference.
ItemRef* wire_pick(AppState* app, DbPoint* p)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    edit_filter_set_all_kinds(app, f, 0);
    for (int kind : kWirePickKinds)
        edit_filter_set_kind(app, f, kind, 1);
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_draw_layer(app, f, app->attr->layer, 1);
    edit_filter_set_flash_layer(app, f, app->attr->layer, 1);
    const bool snap = app_snap_object_on(app) != 0;
    const std::int32_t radius = snap ? app_snap_distance(app) : 0;
    ItemRef* ref = pick_item_near(app, p->x, p->y, radius, f);
    if (ref && snap && pick_snap_cursor_to_ref(app, p->x, p->y, radius, ref) != kWireSnapNone)
        *p = DbPoint{app->session->cursor_x, app->session->cursor_y};
    edit_filter_free(app, f);
    return ref;
}

// The net of a picked object. A component pin without one gets a new net.
NetRec* wire_net_of_ref(AppState* app, ItemRef* ref)
{
    switch (ref->kind) {
    case 1:
    case 9:
    case 10: {
        auto* list = static_cast<ListHead*>(ref->w1);
        for (NetRec* n = net_first(app); n; n = net_next(n))
            if (n->items == list)
                return n;
        return nullptr;
    }
    case 6: return static_cast<PadNode*>(ref->w1)->net;
    case 7: return static_cast<Via*>(ref->w2)->net;
    case 3: {
        auto* component = static_cast<Component*>(ref->w1);
        auto* pin = static_cast<CompPin*>(ref->w2);
        if (NetRec* net = pin_net(pin))
            return net;
        NetRec* net = wire_new_net(app, net_next_generated_name(app));
        if (!net)
            return nullptr;
        ref_list_add_node(app, net->pin_refs, component, pin);
        pin_set_net(pin, net);
        return net;
    }
    default: return nullptr;
    }
}

// ---- lines -------------------------------------------------------------------------------

// The net a new line goes into: the wire's, else the one the net-name
// buffer names (after the question for an existing one), else a new one.
NetRec* wire_line_net(AppState* app)
{
    if (g_wire.net)
        return g_wire.net;
    if (wire_buffer_is(kNetNameNew) || wire_buffer_is(kNetNameNone) || !wire_buffer()[0])
        return wire_new_net(app, net_next_generated_name(app));
    if (NetRec* existing = net_find(app, wire_buffer())) {
        if (wire_question(app, existing->name))
            return existing;
        NetRec* net = wire_new_net(app, net_next_generated_name(app));
        if (net)
            wire_buffer_set(net->name);
        return net;
    }
    return wire_new_net(app, wire_buffer());
}

// The first segment of a line: a new line item in the wire's net.
bool wire_create_line(AppState* app, DbPoint p)
{
    NetRec* net = wire_line_net(app);
    if (!net)
        return false;
    g_wire.net = net;
    wire_show_name(app, net->name);
    wire_buffer_set(kNetNameNew);
    ListHead* vertices = vtx_list_new();
    if (!vertices)
        return false;
    vtx_append(vertices, g_wire.last_x, g_wire.last_y, 0);
    vtx_append(vertices, p.x, p.y, 0);
    DrawAttr attr{};
    add_attr_copy(app, app->attr, &attr);
    g_wire.line = itm_add_line(app, net->items, vertices, &attr, net, 1);
    if (!g_wire.line) {
        vtx_list_free(vertices, 1);
        return false;
    }
    g_wire.change_count = 0;
    return true;
}

void wire_finish_line(AppState* app)
{
    edit_sel_clear(app, 1);
    add_feedback_none(app);
    if (!g_wire.line)
        return;
    if (vtx_count(itm_vertices(g_wire.line)) >= 2) {
        app_mark_modified(app);
    } else if (g_wire.net) {
        itm_delete(app, g_wire.net->items, g_wire.line, 1);
    }
    g_wire.line = nullptr;
}

void wire_finish(AppState* app)
{
    wire_finish_line(app);
    if (g_wire.net) {
        wire_highlight(app, g_wire.net, 0);
        net_remove_if_empty(app, g_wire.net);
    }
    g_wire.net = nullptr;
}

// A via with the active padstack at the last point, in the wire's net.
void wire_layer_via(AppState* app)
{
    if (!g_wire.net)
        return;
    Via* via = via_create(app, g_wire.net->vias, g_wire.last_x, g_wire.last_y, app->session->current_padstack,
                          g_wire.net);
    if (via && !app->settings->graphics_off)
        draw_via(app, via, kWireDrawNormal);
}

// ---- events -------------------------------------------------------------------------------

bool wire_start(AppState* app)
{
    CommandState* c = app->command;
    c->sub_state = 0;
    c->done = 0;
    if (!wire_layer_electrical(app->attr->layer)) {
        wire_warn(app, "Active layer must be electrical!");
        add_end_command(app);
        return false;
    }
    wire_check_aperture(app);
    undo_suspend_and_clear(app);
    g_wire = WireState{};
    g_wire.journal_off = 1;
    wire_buffer_set(kNetNameNew);
    wire_toolbar(app);
    edit_sel_clear(app, 1);
    app->session->flash_preview = 1;
    add_feedback_none(app);
    return true;
}

bool wire_point_allowed(AppState* app)
{
    if (!add_point_allowed(app))
        return false;
    if (wire_layer_electrical(app->attr->layer))
        return true;
    wire_warn(app, "Active layer is not electrical, you must\nchange the active layer to proceed.");
    return false;
}

void wire_first_point(AppState* app, DbPoint p)
{
    ItemRef* ref = wire_pick(app, &p);
    if (ref) {
        g_wire.net = wire_net_of_ref(app, ref);
        ref_release(ref);
    }
    if (g_wire.net) {
        wire_highlight(app, g_wire.net, 1);
        wire_show_name(app, g_wire.net->name);
        wire_buffer_set(kNetNameNew);
    }
    g_wire.last_x = p.x;
    g_wire.last_y = p.y;
    app->command->sub_state = 1;
}

// A layer or D-code change ends the line; a layer change leaves a via.
void wire_line_breaks(AppState* app)
{
    LayerRec* layer = app->attr->layer;
    const int dcode = app->attr->dcode;
    if (g_wire.line && layer != g_wire.layer) {
        const bool kept = vtx_count(itm_vertices(g_wire.line)) >= 2;
        wire_finish_line(app);
        if (kept)
            wire_layer_via(app);
    } else if (g_wire.line && dcode != g_wire.dcode) {
        wire_finish_line(app);
    }
    if (!g_wire.line) {
        g_wire.layer = layer;
        g_wire.dcode = dcode;
    }
}

void wire_next_point(AppState* app, DbPoint p)
{
    if (ItemRef* ref = wire_pick(app, &p))
        ref_release(ref);
    if (p.x == g_wire.last_x && p.y == g_wire.last_y)
        return;
    wire_line_breaks(app);
    // how to put the line back when the segment is refused
    VertexNode* moved = nullptr;
    DbPoint moved_from{};
    VertexNode* appended = nullptr;
    if (!g_wire.line) {
        if (!wire_create_line(app, p))
            return;
    } else {
        ListHead* list = itm_vertices(g_wire.line);
        VertexNode* last = vtx_last(list);
        moved_from = vtx_location(last);
        const int r = vtx_append_merge_collinear(list, p.x, p.y, 0);
        if (r < 0)
            return;
        if (r == 0)
            moved = last;
        else
            appended = vtx_last(list);
        wire_refresh_box(g_wire.line);
    }
    const int result = wire_connect_segment(app, app->attr->layer);
    if (result == kWireRejected) {
        ListHead* list = itm_vertices(g_wire.line);
        if (moved)
            vtx_set(moved, moved_from.x, moved_from.y, vtx_type(moved));
        else if (appended)
            vtx_remove(list, appended, 0);
        else
            vtx_remove(list, vtx_last(list), 0);
        wire_refresh_box(g_wire.line);
        return;
    }
    const std::int32_t from_x = g_wire.last_x, from_y = g_wire.last_y;
    g_wire.last_x = p.x;
    g_wire.last_y = p.y;
    wire_highlight(app, g_wire.net, 1);
    if (result == kWireChanged) {
        wire_take_back_off(app);
        g_wire.change_count = vtx_count(itm_vertices(g_wire.line));
        wire_show_name(app, g_wire.net->name);
    } else {
        DrawAttr attr{};
        itm_get_attr(g_wire.line, &attr);
        if (!app->settings->graphics_off)
            add_draw_segment(app, &attr, from_x, from_y, p.x, p.y, kWireDrawNormal);
        wire_take_back_on(app);
    }
}

void wire_point(AppState* app, std::int32_t x, std::int32_t y)
{
    CommandState* c = app->command;
    if (!wire_point_allowed(app)) {
        if (c->sub_state == 1)
            wire_rubber_band(app);
        return;
    }
    const int was = c->sub_state;
    c->sub_state = 2;
    if (was == 0)
        wire_first_point(app, DbPoint{x, y});
    else {
        wire_next_point(app, DbPoint{x, y});
        c->sub_state = 1;
    }
    wire_rubber_band(app);
}

void wire_take_back(AppState* app)
{
    if (!g_wire.take_back || !g_wire.line)
        return;
    wire_highlight(app, g_wire.net, 0);
    edit_sel_clear(app, 1);
    ListHead* list = itm_vertices(g_wire.line);
    VertexNode* last = vtx_last(list);
    VertexNode* prev = last ? vtx_prev(last) : nullptr;
    if (!prev)
        return;
    DrawAttr attr{};
    itm_get_attr(g_wire.line, &attr);
    if (!app->settings->graphics_off)
        add_draw_segment(app, &attr, prev->x, prev->y, last->x, last->y, kWireDrawErase);
    vtx_remove(list, last, 0);
    wire_refresh_box(g_wire.line);
    wire_highlight(app, g_wire.net, 1);
    const DbPoint back = vtx_location(vtx_last(list));
    g_wire.last_x = back.x;
    g_wire.last_y = back.y;
    wire_rubber_band(app);
    const int count = vtx_count(list);
    if (count < 2 || count <= g_wire.change_count)
        wire_take_back_off(app);
}

void wire_right_button(AppState* app)
{
    wire_finish(app);
    wire_take_back_off(app);
    app->command->sub_state = 0;
    wire_buffer_set(kNetNameNew);
    wire_show_name(app, wire_buffer());
}

void wire_end(AppState* app)
{
    wire_finish(app);
    wire_take_back_off(app);
    if (g_wire.journal_off) {
        undo_pop_recording();
        g_wire.journal_off = 0;
    }
    add_end_command(app);
}

void wire_suspend(AppState* app)
{
    // the allowed flag is kept for the resumption
    cmd_step_undo_off(app);
    edit_sel_clear(app, 1);
    add_feedback_none(app);
    app->session->flash_preview = 0;
}

// A name set through the toolbar while the command was suspended renames
// the wire's net or, after the question, merges it into the named net.
void wire_rename(AppState* app)
{
    if (!g_wire.net || wire_buffer_is(kNetNameNew))
        return;
    NetRec* named = net_find(app, wire_buffer());
    if (!named) {
        str_copy_n(g_wire.net->name, wire_buffer(), kNetNameBytes);
        net_index_forget();
        app_mark_modified(app);
    } else if (named != g_wire.net) {
        if (wire_question(app, named->name)) {
            wire_highlight(app, g_wire.net, 0);
            g_wire.net = net_merge(app, g_wire.net, named);
            app_mark_modified(app);
        }
    }
    wire_show_name(app, g_wire.net->name);
}

void wire_resume(AppState* app)
{
    wire_check_aperture(app);
    if (g_wire.take_back)
        cmd_step_undo_on(app);
    if (app->command->sub_state >= 1)
        wire_rubber_band(app);
    app->session->flash_preview = 1;
    // Without a wire net a chosen name stays for the wire's first line.
    if (g_wire.net) {
        wire_rename(app);
        wire_buffer_set(kNetNameNew);
        wire_highlight(app, g_wire.net, 1);
        VertexNode* last = g_wire.line ? vtx_last(itm_vertices(g_wire.line)) : nullptr;
        VertexNode* prev = last ? vtx_prev(last) : nullptr;
        if (prev && !app->settings->graphics_off) {
            DrawAttr attr{};
            itm_get_attr(g_wire.line, &attr);
            add_draw_segment(app, &attr, prev->x, prev->y, last->x, last->y, kWireDrawNormal);
        }
    }
}

}  // namespace

// ---- shared with the connection ---------------------------------------------------------

WireState& wire_state()
{
    return g_wire;
}

int wire_layer_electrical(LayerRec* layer)
{
    if (!layer)
        return 0;
    switch (lyr_type(layer)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 14: return 1;
    default: return 0;
    }
}

void wire_warn(AppState* app, const char* text)
{
    if (!add_macro_playing(app))
        ui_message_box_style(app, text, "Add Wire", plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void wire_highlight(AppState* app, NetRec* net, int on)
{
    if (!net)
        return;
    if (on)
        net_highlight(net);
    else
        net_unmark(net);
    if (!app->settings->graphics_off)
        draw_net(app, net, on ? kWireDrawHighlight : kWireDrawNormal);
}

void wire_insert_on_segment(AppState*, DbPoint p)
{
    ListHead* list = g_wire.line ? itm_vertices(g_wire.line) : nullptr;
    VertexNode* first = g_wire.seg_first;
    VertexNode* last = vtx_last(list);
    if (!first || !last || first == last)
        return;
    auto along = [&](DbPoint q) {
        const double dx = double(q.x) - first->x, dy = double(q.y) - first->y;
        return dx * dx + dy * dy;
    };
    VertexNode* at = vtx_next(first);
    while (at && at != last && along(vtx_location(at)) < along(p))
        at = vtx_next(at);
    vtx_insert_before(list, at ? at : last, p.x, p.y, 0);
}

void wire_refresh_box(Item* line)
{
    Box box{};
    if (line && geo_vertex_list_extents(itm_vertices(line), &box))
        itm_set_box(line, &box);
}

int cmd_add_wire(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart: wire_start(app); break;
            case kEventPoint: wire_point(app, x, y); break;
            case kEventUndoStep: wire_take_back(app); break;
            case kEventBack:
                if (c->sub_state == 0)
                    wire_end(app);
                else
                    wire_right_button(app);
                break;
            case kEventEnd: wire_end(app); break;
            case kEventSuspend: wire_suspend(app); break;
            case kEventResume: wire_resume(app); break;
            default: break;
            }
        },
        [&](int sub_state) {
            ui_status_message(app, sub_state == 0 ? "WIRE: Enter first point..." : "WIRE: Enter next point...");
        });
}

const char* add_net_name_buffer()
{
    return wire_buffer();
}

int mc_setnetname(const char* text)
{
    wire_buffer_set(text);
    // From the toolbar the running command is suspended around this call and
    // its resumption applies the name; a macro that plays calls it with the
    // wire still running, and the name is applied the same way here.
    AppState* app = app_state_current();
    CommandState* c = app ? app->command : nullptr;
    if (c && c->id == kWireCommand && !c->done && g_wire.journal_off && g_wire.net) {
        wire_rename(app);
        wire_buffer_set(kNetNameNew);
        wire_highlight(app, g_wire.net, 1);
    }
    return 1;
}

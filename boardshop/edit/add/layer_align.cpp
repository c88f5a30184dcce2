// CAM > Edit > Layers > Align (command 324, "layer_align@"): whole layers
// moved so that a chosen point of each lands on a base point. Phase 0 takes
// the base point (snapped to a picked pad, via, pin or vertex); phase 1
// picks one object per layer; "layer_alignok@" moves each picked object's
// layer by the offset, outside the undo journal, "layer_aligncancel@" ends
// without moving.
#include "edit/add/add_common.h"

#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc_records.h"
#include "plat/dialog.h"
#include "plat/msgbox.h"
#include "tools/tools.h"

namespace {

constexpr int kLaCmdLayerAlign = 324;
constexpr int kLaMcAlignOk = 10083, kLaMcAlignCancel = 10284;
constexpr int kLaModeNormal = 0, kLaModeHighlight = 4;
constexpr int kLaOpMove = 2;
// Filter kinds: free and net pads, loose and net vias, line, outline and
// void vertices, component pins (the base point); pads and line vertices
// (the objects to align).
constexpr int kLaBaseKinds[] = {12, 13, 15, 18, 19, 23, 32, 33};
constexpr int kLaAlignKinds[] = {12, 15, 32};

struct LayerAlignState {
    bool running = false;
    int phase = 0;
    DbPoint base{};
    bool base_set = false;
    bool aligned = false;
    ItemRef* candidate = nullptr;     // picked last in phase 1, not yet committed
    DbPoint candidate_point{};
    std::vector<DbPoint> committed;   // alignment points of the committed objects
    bool marks_shown = false;         // the markers are on the screen
    int snap_saved = 0;
    SelectionFilter* filter = nullptr;
};
LayerAlignState g_la;

// The point of an object that is brought onto the base point; other kinds
// keep the given point.
DbPoint la_align_point(ItemRef* ref, DbPoint point)
{
    if (!ref)
        return point;
    switch (ref->kind) {
    case 3:
    case 19:
    case 6:
    case 13:
    case 7:
    case 14:
    case 35: return ref_location(ref);
    case 9:
    case 30:
    case 32:
        if (VertexNode* v = ref_vertex(ref))
            return DbPoint{v->x, v->y};
        return point;
    case 46:
        if (NcLoc* l = ref_nc_vertex(ref))
            return DbPoint{l->x, l->y};
        return point;
    default: return point;
    }
}

void la_marker(AppState* app, DbPoint p)
{
    ui_draw_target_marker(app, p.x, p.y);
}

// Every marker drawn (or, drawn again, erased: the markers are exclusive-or).
void la_toggle_marks(AppState* app)
{
    if (g_la.base_set)
        la_marker(app, g_la.base);
    for (const DbPoint& p : g_la.committed)
        la_marker(app, p);
    if (g_la.candidate)
        la_marker(app, g_la.candidate_point);
    g_la.marks_shown = !g_la.marks_shown;
}

// One new marker, when the markers are shown.
void la_add_marker(AppState* app, DbPoint p)
{
    if (g_la.marks_shown)
        la_marker(app, p);
}

void la_filter(AppState* app, const int* kinds, int count, bool skip_selected_layers)
{
    edit_filter_free(app, g_la.filter);
    g_la.filter = edit_filter_new(app);
    if (!g_la.filter)
        return;
    edit_filter_layers_from_display(app, g_la.filter);
    if (skip_selected_layers)
        for (auto* r = static_cast<ItemRef*>(app->selection ? app->selection->first : nullptr); r; r = r->next)
            if (LayerRec* l = ref_object_layer(r))
                edit_filter_set_layer(app, g_la.filter, l, 0);
    edit_filter_set_all_kinds(app, g_la.filter, 0);
    for (int k = 0; k < count; ++k)
        edit_filter_set_kind(app, g_la.filter, kinds[k], 1);
}

// The object nearest the point through the filter, the cursor snapped to
// it; null when none.
ItemRef* la_pick(AppState* app, std::int32_t x, std::int32_t y)
{
    if (!g_la.filter)
        return nullptr;
    // each click picks afresh rather than stepping on from the last pick
    for (std::intptr_t& word : g_la.filter->cursor)
        word = 0;
    g_la.filter->cursor_kind = 0;
    const std::int32_t radius = app_snap_distance(app);
    ItemRef* ref = pick_item_near(app, x, y, radius, g_la.filter);
    if (ref)
        pick_snap_cursor_to_ref(app, x, y, radius, ref);
    return ref;
}

// The object's layer made current; with `dcode`, a drawn item's or pad's
// aperture made the active one.
void la_take_layer(AppState* app, ItemRef* ref, bool dcode)
{
    if (LayerRec* l = ref_object_layer(ref))
        lyr_make_current(app, lyr_number(l));
    if (!dcode)
        return;
    int index = -1;
    if (PadNode* pad = (ref->kind == 6 || ref->kind == 35) ? ref_pad(ref) : nullptr)
        index = pad->dcode;
    else if (Item* item = ref_item(ref))
        index = item->aperture;
    if (index >= 0)
        apt_set_current(app, index);
}

void la_start(AppState* app)
{
    CommandState* c = app->command;
    g_la = LayerAlignState{};
    g_la.running = true;
    g_la.snap_saved = app_snap_object_on(app);
    app_snap_object_apply(app, 1);
    draw_ref_list(app, app->selection, kLaModeNormal);
    edit_sel_clear(app, 1);
    la_filter(app, kLaBaseKinds, int(std::size(kLaBaseKinds)), false);
    g_la.marks_shown = true;
    c->done = 0;
    c->sub_state = 0;
}

void la_base_point(AppState* app, std::int32_t x, std::int32_t y)
{
    if (g_la.base_set && g_la.marks_shown)
        la_marker(app, g_la.base);
    g_la.base = DbPoint{x, y};
    if (ItemRef* ref = la_pick(app, x, y)) {
        g_la.base = la_align_point(ref, DbPoint{x, y});
        la_take_layer(app, ref, true);
        ref_release(ref);
    }
    g_la.base_set = true;
    la_add_marker(app, g_la.base);
}

// A candidate not committed leaves the selection.
void la_drop_candidate(AppState* app)
{
    ItemRef* ref = g_la.candidate;
    if (!ref)
        return;
    if (g_la.marks_shown)
        la_marker(app, g_la.candidate_point);
    g_la.candidate = nullptr;
    draw_ref(app, ref, kLaModeNormal);
    edit_sel_unhighlight(ref);
    ref_list_remove(app->selection, ref);
    ref_release(ref);
}

void la_object_point(AppState* app, std::int32_t x, std::int32_t y)
{
    la_drop_candidate(app);
    ItemRef* ref = la_pick(app, x, y);
    if (!ref)
        return;
    la_take_layer(app, ref, false);
    edit_sel_add(app, ref);
    draw_ref(app, ref, kLaModeHighlight);
    g_la.candidate = ref;
    g_la.candidate_point = la_align_point(ref, DbPoint{x, y});
    la_add_marker(app, g_la.candidate_point);
}

// "NOT UNDO-able! Align layer: 2 5 To base pt: x:y"
std::string la_question(AppState* app)
{
    std::string text = "NOT UNDO-able! Align layer:";
    bool any = false;
    for (auto* r = static_cast<ItemRef*>(app->selection ? app->selection->first : nullptr); r; r = r->next) {
        LayerRec* l = ref_object_layer(r);
        text += ' ';
        text += std::to_string(long(l ? lyr_number(l) : -1) + 1);
        any = true;
    }
    if (!any)
        text += " none";
    text += " To base pt: ";
    text += unit_format_xy_cur(app, g_la.base.x, g_la.base.y);
    return text;
}

void la_end(AppState* app);

void la_right_button(AppState* app)
{
    if (g_la.phase == 0) {
        if (!g_la.base_set) {
            la_end(app);
            return;
        }
        g_la.phase = 1;
        la_filter(app, kLaAlignKinds, int(std::size(kLaAlignKinds)), true);
        return;
    }
    if (g_la.candidate) {
        g_la.committed.push_back(g_la.candidate_point);
        g_la.candidate = nullptr;
        la_filter(app, kLaAlignKinds, int(std::size(kLaAlignKinds)), true);
        return;
    }
    // while a macro plays its next statement answers
    if (add_macro_playing(app))
        return;
    const int answer = ui_message_box_style(app, la_question(app).c_str(), "Layers Align",
                                            plat::MB_OKCANCEL | plat::MB_TASKMODAL);
    cmd_macro_post(app, answer == plat::IDOK ? kLaMcAlignOk : kLaMcAlignCancel, 0, 0, 0, 0, 0, nullptr);
}

void la_end(AppState* app)
{
    if (!g_la.aligned && g_la.marks_shown)
        la_toggle_marks(app);
    draw_ref_list(app, app->selection, kLaModeNormal);
    edit_sel_clear(app, 1);
    edit_filter_free(app, g_la.filter);
    if (g_la.running)
        app_snap_object_apply(app, g_la.snap_saved);
    g_la = LayerAlignState{};
    add_end_command(app);
}

// Moves the layer of every selected object by its offset to the base point.
void la_move_layers(AppState* app)
{
    EditTransform& t = app->session->edit_transform;
    undo_push_recording(0);
    for (auto* r = static_cast<ItemRef*>(app->selection ? app->selection->first : nullptr); r; r = r->next) {
        LayerRec* layer = ref_object_layer(r);
        const DbPoint p = la_align_point(r, g_la.base);
        const std::int32_t dx = g_la.base.x - p.x, dy = g_la.base.y - p.y;
        if (!layer || (dx == 0 && dy == 0))
            continue;
        t = EditTransform{};
        t.dx = dx;
        t.dy = dy;
        sel_apply_layer(app, layer, kLaOpMove);
    }
    undo_pop_recording();
    t = EditTransform{};
}

}  // namespace

int cmd_layer_align(AppState* app, int x, int y, int event)
{
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart: la_start(app); break;
            case kEventPoint:
                if (!g_la.running)
                    break;
                if (g_la.phase == 0)
                    la_base_point(app, x, y);
                else
                    la_object_point(app, x, y);
                break;
            case kEventBack:
                if (g_la.running)
                    la_right_button(app);
                else
                    la_end(app);
                break;
            case kEventEnd: la_end(app); break;
            case kEventSuspend:
                if (g_la.marks_shown)
                    la_toggle_marks(app);
                if (g_la.phase == 1)
                    draw_ref_list(app, app->selection, kLaModeNormal);
                break;
            case kEventResume:
                if (!g_la.marks_shown)
                    la_toggle_marks(app);
                draw_ref_list(app, app->selection, kLaModeHighlight);
                break;
            default: break;
            }
        },
        [&](int) {
            ui_status_message(app, g_la.phase == 0
                                       ? "[ALIGN LAYERS]:Select alignment point, Rt.Btn to commit"
                                       : "[ALIGN LAYERS]:Select Object to Align..Rt.Btn to commit, Twice to Align");
        });
}

int mc_layer_align_end(AppState* app, int ok)
{
    if (!app || !g_la.running || app->command->id != kLaCmdLayerAlign)
        return 0;
    if (ok) {
        la_move_layers(app);
        edit_sel_clear(app, 1);
        app_mark_modified(app);
        ui_redraw_view(app);
        g_la.aligned = true;
    }
    cmd_route(app, 0, 0, kEventEnd);
    return 1;
}

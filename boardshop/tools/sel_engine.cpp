// The selection edit engine: applies an operation (move, copy, delete,
// rotate, mirror, vertex and segment edits, move and copy to layer) to every
// object a reference list names, through one handler per reference kind;
// opens the undo step and journals the transform, shows a progress meter for
// long runs, warns about drilled text, and deletes large pad selections in
// bulk. Also the repeated copy, the offset of all data, the layer operation
// and the design-check markers' drawing.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <strings.h>

#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "plat/msgbox.h"
#include "plat/timer.h"
#include "testfix/testfix.h"
#include "tools/tools.h"

namespace {

// The one progress record of the engine.
struct SelProgress {
    std::uint32_t start_ms;  // clock at the start
    double count;            // references of the list
    double done;
    int counter;             // steps since the meter was last set
    int shown;               // the meter is open
    const char* text;
};
SelProgress g_sel_progress;

// the meter opens once a run has lasted this long, then follows every tenth step
constexpr std::uint32_t kSelMeterDelayMs = 5000;
constexpr int kSelMeterEvery = 10;
// pad deletions above this count, or this many pads in pad lists longer than
// it, are flagged and purged in one pass instead of unlinked one by one
constexpr int kSelBulkPads = 500;
constexpr int kSelBulkLongListPads = 21;

const char* sel_progress_text(int command)
{
    switch (command) {
    case 220: return "Moving Vertices...";
    case 221: return "Adding Vertices...";
    case 222: return "Deleting Vertices...";
    case 226: return "Deleting Segments...";
    case 302: return "Moving...";
    case 303: return "Copying...";
    case 306: return "Deleting...";
    case 307: return "Rotating...";
    case 308:
    case 309: return "Mirroring...";
    default: return "Editing...";
    }
}

// the pad list a pad lies in: its net's, or the current editor's
ListHead* sel_pad_owner_list(AppState* app, PadNode* pad)
{
    return pad && pad->net ? net_pads(pad->net) : pad_list_of_editor(app, nullptr);
}

ListHead* sel_footprint_pins(FootprintDef* footprint)
{
    return footprint ? lib_fp_pins(footprint) : nullptr;
}

// Moves the pad references out of the list (in order); when there are many,
// or enough of them lie in long pad lists, they are flagged removed, their
// references marked dropped, and one purge unlinks them all. The references
// go back at the end of the list.
void sel_bulk_pad_delete(AppState* app, ListHead* list)
{
    ListHead pads{};
    const int n = ref_list_move_kind(list, &pads, 6);
    if (n == 0)
        return;
    int in_long = 0;
    for (auto* r = static_cast<ItemRef*>(pads.first); r; r = r->next) {
        ListHead* owner = sel_pad_owner_list(app, ref_pad(r));
        if (owner && owner->count > kSelBulkPads)
            ++in_long;
    }
    if (n > kSelBulkPads || in_long >= kSelBulkLongListPads) {
        for (auto* r = static_cast<ItemRef*>(pads.first); r; r = r->next) {
            if (PadNode* pad = ref_pad(r)) {
                pad_set_removed(pad, 1);
                ref_mark_drop(r);
            }
        }
        pad_purge_all(app);
    }
    ref_list_append_list(&pads, list);
}

// 1 when the list names an NC path of drilled text
bool sel_list_has_drilled_text(ListHead* list)
{
    for (auto* r = static_cast<ItemRef*>(list->first); r; r = r->next) {
        if (r->kind != 45)
            continue;
        const NcPath* path = ref_nc_path(r);
        if (path && path->kind == 4)
            return true;
    }
    return false;
}

bool sel_angle_near(double angle, double target)
{
    return std::fabs(angle - target) <= 0.001;
}

// The drilled-text warning before a rotation or mirror (not while a macro
// runs); the key of "Show Messages" keeps whether it is shown again.
void sel_drilled_text_warning(AppState* app, ListHead* list, int op)
{
    if (app->command->macro_running)
        return;
    const char* key;
    const char* caption;
    const char* text;
    if (op == 5) {
        key = "NC_Edit_Rotate_Drilled_Text_Warning";
        caption = "Rotate";
        const double a = app->session->edit_transform.angle;
        text = sel_angle_near(a, 90) || sel_angle_near(a, -270) || sel_angle_near(a, 270) || sel_angle_near(a, -90)
                   ? "Drilled text is always right reading, rotating drilled text will change\nlocation and "
                     "orientation!"
                   : "Drilled text is always right reading, rotating drilled text will change\nlocation but NOT "
                     "orientation!";
    } else if (op == 6 || op == 7) {
        key = "NC_Edit_Mirror_Drilled_Text_Warning";
        caption = "Mirror";
        text = "Drilled text is always right reading, mirroring will change location but not orientation!";
    } else {
        return;
    }
    char value[16] = "";
    ini_read("Show Messages", key, "YES", value, int(sizeof value));
    ini_write("Show Messages", key, value);
    if (std::strcmp(value, "YES") != 0 || !sel_list_has_drilled_text(list))
        return;
    int again = 1;
    ui_message_box_checked(app->window ? app->window->main : nullptr, text, caption, plat::MB_OK, &again);
    if (!again)
        ini_write("Show Messages", key, "NO");
}

// The loop of the engine: every reference not dropped goes to its handler;
// a cancel at the meter ends it.
void sel_apply_loop(AppState* app, ListHead* list, int op, bool with_progress)
{
    for (auto* r = static_cast<ItemRef*>(list->first); r;) {
        ItemRef* next = r->next;
        if (r->drop) {
            ref_unmark_drop(r);
        } else {
            sel_apply_ref(app, r, op);
            if (with_progress && !sel_progress(app, list, 1))
                break;
        }
        r = next;
    }
}

int sel_apply_list_impl(AppState* app, ListHead* list, int m, int op, bool plain)
{
    if (!app || !app->session || lst_is_empty(list))
        return 0;
    if ((op == 4 && m == 6) || op == 12) {
        draw_ref_list(app, app->selection, 6);
        m = 15;
    } else if (op == 11) {
        draw_ref_list(app, app->selection, 6);
        m = 0;
    }
    if (op != 0 && op != 1 && op != 8) {
        if (!plain) {
            undo_begin_step(app);
            undo_record_transform_params(app);
        }
        if (op == 13 || op == 14) {
            m = sel_layer_engine(app, list, op, m);
        } else {
            if (!plain)
                sel_progress(app, list, 0);
            if (op == 4)
                sel_bulk_pad_delete(app, list);
            if (!plain)
                sel_drilled_text_warning(app, list, op);
            sel_apply_loop(app, list, op, !plain);
            if (op == 4)
                nc_expand_dirty(app);
        }
        if (!plain) {
            sel_progress(app, list, 2);
            undo_record_transform_params(app);
        }
    }
    if (m != 15)
        draw_ref_list(app, list, m);
    return 0;
}

// The reference to a copy made from the reference's object: the same kind
// and owner words with the new object in the object's slot.
void sel_copy_ref_append(ListHead* out, ItemRef* source, void* made)
{
    if (!made)
        return;
    ItemRef* r = ref_new(source->kind, source->w1, source->w2, source->w3, source->w4);
    switch (source->kind) {
    case 4:
    case 6:
        r->w1 = made;
        break;
    case 46:
        r->w3 = made;
        break;
    default:
        r->w2 = made;
        break;
    }
    ref_list_append(out, r);
}

// every board (not panel) NC path of the layer through the NC editor's edit
void sel_board_paths_apply(AppState* app, LayerRec* layer, int op)
{
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* path = paths ? static_cast<NcPath*>(paths->first) : nullptr; path;) {
        NcPath* next = path->next;
        if (!path->panel)
            nced_path_edit(app, layer, path, op);
        path = next;
    }
}

}  // namespace

int sel_journal_ref(AppState* app, int op, int kind, void* a, void* b, void* c, void* d)
{
    if (op != 2 && op != 5 && op != 6 && op != 7)
        return 0;
    return undo_record(app, op + 10, kind, a, b, c, d);
}

int sel_progress(AppState* app, ListHead* list, int mode)
{
    SelProgress& p = g_sel_progress;
    switch (mode) {
    case 0:
        p.start_ms = plat::GetTickCount();
        p.count = ref_list_count(list);
        p.done = 0;
        p.counter = 0;
        p.shown = 0;
        p.text = sel_progress_text(app && app->command ? app->command->id : 0);
        return 1;
    case 1:
        p.done += 1;
        p.counter += 1;
        if (!p.shown) {
            if (plat::GetTickCount() - p.start_ms <= kSelMeterDelayMs)
                return 1;
            ui_progress(p.text, 0);
            p.shown = 1;
            p.counter = kSelMeterEvery;
        }
        if (p.counter == kSelMeterEvery) {
            p.counter = 0;
            const int percent = p.count > 0 ? int(p.done / p.count * 100 + 0.5) : 100;
            return ui_progress(p.text, percent);
        }
        return 1;
    default:
        if (p.shown)
            ui_progress_close();
        p.shown = 0;
        return 1;
    }
}

int sel_apply_list(AppState* app, ListHead* list, int mode, int op)
{
    return sel_apply_list_impl(app, list, mode, op, false);
}

int sel_apply_current(AppState* app, int mode, int op)
{
    return app ? sel_apply_list(app, app->selection, mode, op) : 0;
}

int sel_apply_list_plain(AppState* app, ListHead* list, int mode, int op)
{
    return sel_apply_list_impl(app, list, mode, op, true);
}

int sel_apply_current_plain(AppState* app, int mode, int op)
{
    return app ? sel_apply_list_plain(app, app->selection, mode, op) : 0;
}

int sel_apply_ref(AppState* app, ItemRef* r, int op)
{
    if (!app || !r)
        return 0;
    const bool vertex_move = app->command && app->command->id == 220;
    auto* list = static_cast<ListHead*>(r->w1);
    // the vertex (or segment ends) a reference names carries the selected
    // mark the vertex edits work on
    if ((r->kind >= 9 && r->kind <= 10) || (r->kind >= 30 && r->kind <= 33))
        ref_set_highlight(r, 1);
    switch (r->kind) {
    case 1:
        sel_journal_ref(app, op, 1, r->w1, r->w2, nullptr, nullptr);
        sel_item_apply(app, list, static_cast<Item*>(r->w2), op);
        break;
    case 2: {
        sel_journal_ref(app, op, 2, r->w1, r->w2, nullptr, nullptr);
        sel_pin_apply(app, sel_footprint_pins(ref_footprint(r)), ref_pin(r), op);
        break;
    }
    case 4:
        sel_journal_ref(app, op, 4, nullptr, r->w1, nullptr, nullptr);
        sel_component_apply(app, nullptr, ref_component(r), op);
        break;
    case 5:
        sel_journal_ref(app, op, 5, nullptr, r->w1, nullptr, nullptr);
        sel_net_apply(app, nullptr, ref_net(r), op);
        break;
    case 6: {
        PadNode* pad = ref_pad(r);
        ListHead* owner = sel_pad_owner_list(app, pad);
        sel_journal_ref(app, op, 6, owner, pad, nullptr, nullptr);
        sel_pad_apply(app, owner, pad, op);
        break;
    }
    case 7:
    case 22:
        sel_journal_ref(app, op, 7, r->w1, r->w2, nullptr, nullptr);
        sel_via_apply(app, list, static_cast<Via*>(r->w2), static_cast<LayerRec*>(r->w3), op);
        break;
    case 9:
        sel_line_vertex_apply(app, list, static_cast<Item*>(r->w2), op);
        break;
    case 10:
        if (vertex_move)
            sel_line_vertex_apply(app, list, static_cast<Item*>(r->w2), op);
        else
            sel_line_segment_delete(app, list, static_cast<Item*>(r->w2), op);
        break;
    case 15:
    case 16: {
        sel_journal_ref(app, op, r->kind, r->w1, r->w2, nullptr, nullptr);
        Component* c = ref_component(r);
        if (c)
            sel_component_texts_apply(app, c, r->kind == 15 ? c->refdes_items : c->device_items,
                                      static_cast<Item*>(r->w2), op);
        break;
    }
    case 30:
        sel_poly_vertex_apply(app, list, static_cast<Item*>(r->w2), op);
        break;
    case 31:
        if (vertex_move)
            sel_poly_vertex_apply(app, list, static_cast<Item*>(r->w2), op);
        else
            sel_poly_segment_delete(app, list, static_cast<Item*>(r->w2), op);
        break;
    case 32:
        sel_void_vertex_apply(app, list, static_cast<Item*>(r->w2), static_cast<Item*>(r->w3), op);
        break;
    case 33:
        if (vertex_move)
            sel_void_vertex_apply(app, list, static_cast<Item*>(r->w2), static_cast<Item*>(r->w3), op);
        else
            sel_void_segment_delete(app, list, static_cast<Item*>(r->w2), static_cast<Item*>(r->w3), op);
        break;
    case 34:
        sel_void_apply(app, list, static_cast<Item*>(r->w2), static_cast<Item*>(r->w3), op);
        break;
    case 36:  // a move journals the point it leaves, a delete the pin
        sel_tooling_apply(app, tf_align_pin_list(app), ref_align_pin(r), op);
        break;
    case 37: {
        auto* tp = static_cast<TestPoint*>(ref_test_point(r));
        sel_test_point_apply(app, net_test_points(static_cast<NetRec*>(r->w2)), tp, op);
        break;
    }
    case 39:
    case 41: {
        Fixture* fixture = ref_fixture(r);
        auto* pin = static_cast<ProbePin*>(r->w1);
        ListHead* pins = fixture ? (r->kind == 39 ? &fixture->probes : &fixture->stiffeners) : nullptr;
        // a probe's move journals the point it leaves, a delete the pin:
        // nothing for a replay to do
        if (r->kind == 39)
            sel_fixture_pin_apply(app, pins, pin, op);
        else
            sel_fixture_tool_pin_apply(app, pins, pin, op);
        break;
    }
    case 45:
        sel_journal_ref(app, op, 45, r->w1, r->w2, nullptr, nullptr);
        nced_path_edit(app, static_cast<LayerRec*>(r->w1), ref_nc_path(r), op);
        break;
    case 46:  // a hit or a mill tab: journalled with its path
        sel_journal_ref(app, op, 46, r->w2, r->w3, nullptr, nullptr);
        nced_loc_edit(app, static_cast<LayerRec*>(r->w1), ref_nc_path(r), ref_nc_vertex(r), op);
        break;
    case 50:
        sel_journal_ref(app, op, 50, r->w1, r->w2, r->w3, r->w4);
        sel_symbol_inst_apply(app, list, ref_symbol_instance(r), op);
        break;
    case 51:
        sel_journal_ref(app, op, 51, r->w1, r->w2, nullptr, nullptr);
        sel_drill_seq_apply(app, list, ref_drill_sequence(r), op);
        break;
    case 52:
        sel_journal_ref(app, op, 52, r->w1, r->w2, nullptr, nullptr);
        sel_drill_hit_apply(app, list, ref_drill_hit(r), op);
        break;
    case 58:
        sel_journal_ref(app, op, 58, r->w1, r->w2, nullptr, nullptr);
        sel_step_image_apply(app, static_cast<ListHead*>(r->w1), ref_step_image(r), op);
        break;
    default:
        break;
    }
    return 0;
}

int sel_copy_repeat(AppState* app, ListHead* out, std::int32_t dx, std::int32_t dy, int count)
{
    if (!app || !app->session || !out || lst_is_empty(app->selection))
        return 0;
    ListHead* list = app->selection;
    EditTransform& t = app->session->edit_transform;
    undo_begin_step(app);
    undo_record_transform_params(app);
    sel_progress(app, list, 0);
    for (auto* r = static_cast<ItemRef*>(list->first); r; r = r->next) {
        auto* owner = static_cast<ListHead*>(r->w1);
        for (int i = 1; i <= count; ++i) {
            t.dx = std::int32_t(std::int64_t(i) * dx);
            t.dy = std::int32_t(std::int64_t(i) * dy);
            switch (r->kind) {
            case 1:
                sel_copy_ref_append(out, r, sel_item_apply(app, owner, static_cast<Item*>(r->w2), 3));
                break;
            case 2:
                sel_copy_ref_append(out, r, sel_pin_apply(app, sel_footprint_pins(ref_footprint(r)), ref_pin(r), 3));
                break;
            case 4:
                sel_copy_ref_append(out, r, sel_component_apply(app, nullptr, ref_component(r), 3));
                break;
            case 6: {
                PadNode* pad = ref_pad(r);
                sel_copy_ref_append(out, r, sel_pad_apply(app, sel_pad_owner_list(app, pad), pad, 3));
                break;
            }
            case 7:
            case 22:
                sel_copy_ref_append(out, r, sel_via_apply(app, owner, static_cast<Via*>(r->w2), nullptr, 3));
                break;
            case 34:
                sel_void_apply(app, owner, static_cast<Item*>(r->w2), static_cast<Item*>(r->w3), 3);
                break;
            case 45:
                sel_copy_ref_append(out, r, nced_path_edit(app, static_cast<LayerRec*>(r->w1), ref_nc_path(r), 3));
                break;
            case 46:
                sel_copy_ref_append(out, r,
                                    nced_loc_edit(app, static_cast<LayerRec*>(r->w1), ref_nc_path(r), ref_nc_vertex(r), 3));
                break;
            case 50:
                sel_copy_ref_append(out, r, sel_symbol_inst_apply(app, owner, ref_symbol_instance(r), 3));
                break;
            case 51:
                sel_copy_ref_append(out, r, sel_drill_seq_apply(app, owner, ref_drill_sequence(r), 3));
                break;
            case 52:
                sel_copy_ref_append(out, r, sel_drill_hit_apply(app, owner, ref_drill_hit(r), 3));
                break;
            case 58:
                sel_copy_ref_append(out, r, sel_step_image_apply(app, owner, ref_step_image(r), 3));
                break;
            default:
                break;
            }
        }
        sel_progress(app, list, 1);
    }
    sel_progress(app, list, 2);
    undo_record_transform_params(app);
    return 1;
}

int sel_offset_all(AppState* app, std::int32_t dx, std::int32_t dy)
{
    if (!app || !app->session)
        return 0;
    const int editor = app->current_editor;
    if (editor != kEditorCam && editor != kEditorNc)
        return 0;
    EditTransform& t = app->session->edit_transform;
    const EditTransform saved = t;
    t = EditTransform{dx, dy, 0, 0, 0.0, 0};
    undo_push_recording(0);
    sel_item_list_apply(app, dsn_item_list(app), 2);
    sel_pad_list_apply(app, design_pads(app), 2);
    sel_via_list_apply(app, dsn_via_list(app), 2);
    sel_component_all_apply(app, 2);
    sel_net_all_apply(app, 2);
    sel_tooling_list_offset(tf_align_pin_list(app), dx, dy);
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer))
        sel_board_paths_apply(app, layer, 2);
    // the one-up border follows the data
    if (ListHead* border = dsn_border_outline(app)) {
        VertexNode* v = vtx_first(border);
        for (int i = 0, n = vtx_count(border); v && i < n; ++i, v = v->next) {
            DbPoint p{v->x, v->y};
            sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &p);
            v->x = p.x;
            v->y = p.y;
        }
    }
    undo_pop_recording();
    t = saved;
    t.dx = t.dy = 0;
    return 1;
}

int sel_apply_layer(AppState* app, LayerRec* layer, int op)
{
    if (!app || !layer || app->current_editor != kEditorCam)
        return 0;
    for (RefNode* node = pad_ref_first(lyr_pad_refs(layer)); node;) {
        RefNode* next = pad_ref_next(node);
        auto* pad = static_cast<PadNode*>(ref_node_rec(node));
        sel_pad_apply(app, sel_pad_owner_list(app, pad), pad, op);
        node = next;
    }
    ListHead* items = dsn_item_list(app);
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node;) {
        LayerIndexNode* next = itm_index_next(node);
        auto* net = static_cast<NetRec*>(itm_index_node_owner(node));
        sel_item_apply(app, net ? net_items(net) : items, itm_index_item(node), op);
        node = next;
    }
    sel_board_paths_apply(app, layer, op);
    return 0;
}

int sel_draw_check_marker(AppState* app, DrcViolation* marker, int mode)
{
    if (!app || !marker || app->current_editor != kEditorCam)
        return 0;
    return draw_violation(app, marker, mode);
}

int sel_draw_check_markers(AppState* app, int mode)
{
    if (!app || app->current_editor != kEditorCam)
        return 0;
    draw_violations(app, 0, app->drc_violations, mode);
    if (app->drc_current)
        draw_violation(app, app->drc_current, 4);
    return 1;
}

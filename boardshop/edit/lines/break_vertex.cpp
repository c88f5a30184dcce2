// Edit > Line Change > Break at Vtx (command 342, "break_vertex@"): a
// multi-segment line is cut at a picked vertex into two lines with the
// drawing attributes, net and indexing of the line they replace.
#include "display/draw/mode_draw.h"
#include "edit/change/chg_common.h"
#include "edit/edit.h"
#include "edit/lines/lines_filter.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"

namespace {

constexpr int kBvVertexRef = 9;  // a line vertex reference
// The pick filter accepts kind 15 alone, while the reference a pick returns is tested against
// kBvVertexRef; the two numbers belong to different numberings and cannot be swapped.
constexpr int kBvLineVertexKind = 15;

// Kept between events of the running command: bv_finish needs both fields, and a null filter makes
// point and resume events skip their filter work.
struct BreakVertexState {
    SelectionFilter* filter = nullptr;
    int saved_snap = 0;
};
BreakVertexState g_bv;

// The displayed layers without NC data, line vertices only, the D-codes of
// the range field.
void bv_filter_setup(AppState* app, SelectionFilter* f)
{
    edit_filter_range_reset(f);
    lines_filter_shown_layers(app, f);
    // Clears the kinds first, so that the one set next is the only kind left on.
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_kind(app, f, kBvLineVertexKind, 1);
    edit_filter_parse_dcodes(app, f, app->session->filter_texts[0]);
}

void bv_toolbar(AppState* app)
{
    ui_toolbar_clear(app);
    ui_toolbar_add_gap(app, 10);
    ui_toolbar_add(app, 1128);
    ui_toolbar_arrange(app);
}

// The vertices from `from` up to and including `to` (null: to the end) as a
// new list.
ListHead* bv_copy_run(ListHead* vertices, const VertexNode* from, const VertexNode* to)
{
    ListHead* out = vtx_list_new();
    bool in = false;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        in = in || v == from;
        // The test for the end comes after the append, so the cut vertex lands in both pieces: A B
        // C D cut at C gives A B C and C D. Only the low six bits of the vertex type are carried
        // over.
        if (in)
            vtx_append(out, v->x, v->y, v->type & 0x3f);
        if (in && v == to)
            break;
    }
    return out;
}

// Splits the line of the picked vertex; a message when the vertex is an end.
void bv_split(AppState* app, ItemRef* picked)
{
    Item* line = ref_item(picked);
    ListHead* list = ref_owner_list(picked);
    const VertexNode* at = ref_vertex(picked);
    if (!line || !list || !at || itm_kind(line) != kItemLine)
        return;
    ItemRef* shown = ref_make_item(list, line);
    draw_ref(app, shown, 4);
    ui_wait_ms(500);
    ListHead* vertices = itm_vertices(line);
    // The vertex is matched by coordinates and the first match wins. In a line whose last vertex
    // repeats its first, picking the closing point therefore finds the first vertex and counts as
    // an end.
    VertexNode* cut = nullptr;
    for (VertexNode* v = vtx_first(vertices); v && !cut; v = vtx_next(v))
        if (v->x == at->x && v->y == at->y)
            cut = v;
    if (!cut) {
        draw_ref(app, shown, 0);
        ref_release(shown);
        return;
    }
    // A cut at the first or last vertex would leave a piece with a single vertex.
    if (cut == vtx_first(vertices) || !vtx_next(cut)) {
        ui_message_box_style(app, "Line cannot be split at that vertex", "No Action Taken", plat::MB_OK);
        draw_ref(app, shown, 0);
        ref_release(shown);
        return;
    }
    // Both copies, the attributes and the net are taken while the line still exists; after
    // itm_delete nothing may be read from it.
    ListHead* head = bv_copy_run(vertices, vtx_first(vertices), cut);
    ListHead* tail = bv_copy_run(vertices, cut, nullptr);
    DrawAttr attr{};
    itm_get_attr(line, &attr);
    NetRec* net = ref_item_net(picked);
    const int indexed = line->index_prev != nullptr;
    ref_release(shown);
    // One undo step covers the deletion and both new lines, so a single undo brings the line back.
    undo_begin_step(app);
    itm_delete(app, list, line, indexed);
    for (ListHead* part : {tail, head}) {
        Item* made = itm_add_line(app, list, part, &attr, net, indexed);
        if (!made) {
            // Without an item to own them, the copied vertices are still ours to free.
            vtx_list_free(part, 1);
            continue;
        }
        ItemRef* r = ref_make_item(list, made);
        draw_ref(app, r, 0);
        ref_release(r);
    }
    app_mark_modified(app);
}

void bv_finish(AppState* app)
{
    app->session->filter_texts[0][0] = '\0';
    edit_filter_free(app, g_bv.filter);
    // Cleared because the next start hands this pointer to edit_filter_free again.
    g_bv.filter = nullptr;
    app_snap_object_set(app, g_bv.saved_snap);
    ui_toolbar_build(app);
    app->command->done = 1;
}

}  // namespace

int cmd_break_vertex(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case kEventStart:
        c->done = 0;
        app->session->filter_texts[0][0] = '\0';
        edit_filter_free(app, g_bv.filter);
        g_bv.filter = edit_filter_new(app);
        // Fails before snap and toolbar are touched, so there is nothing to restore.
        if (!g_bv.filter) {
            c->done = 1;
            return 1;
        }
        bv_filter_setup(app, g_bv.filter);
        // Read before snapping is forced on, otherwise bv_finish would restore the forced value.
        g_bv.saved_snap = app_snap_object_on(app);
        app_snap_object_set(app, 1);
        bv_toolbar(app);
        break;
    case kEventPoint: {
        if (!g_bv.filter)
            break;
        edit_filter_range_reset(g_bv.filter);
        ItemRef* picked = pick_item_near(app, x, y, app_snap_distance(app), g_bv.filter);
        if (!picked || picked->kind != kBvVertexRef) {
            ui_message_box_style(app, "No line vertex found at that location", "No Action Taken", plat::MB_OK);
        } else {
            bv_split(app, picked);
        }
        // Released on both paths, since a pick of another kind also returns a reference.
        if (picked)
            ref_release(picked);
        break;
    }
    // Layers and D-codes are read afresh, but saved_snap is left alone: it must keep the value
    // from the start.
    case kEventResume:
        if (g_bv.filter)
            bv_filter_setup(app, g_bv.filter);
        app_snap_object_set(app, 1);
        break;
    case kEventEnd:
    case kEventBack:
        bv_finish(app);
        break;
    default:
        break;
    }
    if (!c->done && event != kEventSuspend && event != kEventEnd)
        ui_status_message(app, "Pick a Vertex at which to split line");
    return 1;
}

// The selection list the editing commands work on (AppState::selection): how
// references enter and leave it with their objects' highlight marks, the
// per-editor previous selection, the following of line ends that end on
// moved components, pads and vias, the clean-up before a transform, and the
// transform parameter words handed to the edit engine (ItemRef lists).
#include <cstring>
#include <initializer_list>

#include "checks/checks.h"
#include "design/footprint.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"

namespace {

bool sl_kind_in(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

// Sets the mark that says "selected" on the referenced object; kinds without
// such a mark are left alone.
void sl_mark(ItemRef* ref)
{
    if (sl_kind_in(ref->kind, {1, 9, 15, 16, 17})) {
        if (Item* item = static_cast<Item*>(ref->w2))
            itm_highlight(item);
    } else if (sl_kind_in(ref->kind, {2, 3, 4, 5, 6, 35, 7, 51, 52})) {
        ref_highlight(ref);
    }
}

// Unlinks a reference and returns it to the pool without touching its mark.
ItemRef* sl_drop(ListHead* list, ItemRef* ref)
{
    ItemRef* next = ref->next;
    ref_list_remove(list, ref);
    ref_release(ref);
    return next;
}

ItemRef* sl_first(ListHead* list) { return list ? static_cast<ItemRef*>(list->first) : nullptr; }

}  // namespace

int edit_sel_add(AppState* app, ItemRef* ref)
{
    if (!ref)
        return 0;
    sl_mark(ref);
    ref->next = nullptr;
    ref_list_append(app->selection, ref);
    return 1;
}

void edit_sel_unhighlight(ItemRef* ref)
{
    if (!ref)
        return;
    if (ref->kind == 9) {
        // a followed line end: its vertex alone, the line's other ends keep theirs
        vtx_mark(static_cast<VertexNode*>(ref->w3), 0);
        if (Item* item = static_cast<Item*>(ref->w2))
            itm_unhighlight(item);
        return;
    }
    ref_unhighlight(ref);
}

int edit_sel_clear(AppState* app, int unhighlight)
{
    ListHead* sel = app->selection;
    if (lst_is_empty(sel))
        return 0;
    if (unhighlight == 1)
        for (ItemRef* r = sl_first(sel); r; r = r->next)
            edit_sel_unhighlight(r);
    ref_release_list(sel);
    return 1;
}

ItemRef* edit_sel_remove(ListHead* list, ItemRef* ref)
{
    if (!list || !ref)
        return nullptr;
    ItemRef* next = ref->next;
    if (!ref_list_remove(list, ref))
        return nullptr;
    edit_sel_unhighlight(ref);
    ref_release(ref);
    return next;
}

int edit_sel_purge_dropped(AppState* app)
{
    ListHead* sel = app->selection;
    for (ItemRef* r = sl_first(sel); r;) {
        if (!r->drop) {
            r = r->next;
            continue;
        }
        draw_ref(app, r, 0);
        r = edit_sel_remove(sel, r);
    }
    app->session->pending_item = nullptr;
    return 1;
}

int edit_sel_save_previous(int operation, ListHead* selection, ListHead* previous)
{
    if (!previous || !selection)
        return 0;
    ref_release_list(previous);
    if (operation >= 9 && operation <= 12)
        return 1;
    for (ItemRef* r = sl_first(selection); r; r = r->next)
        ref_append_new(previous, ref_copy(r));
    return 1;
}

int edit_sel_drop_vertex_refs(ListHead* list)
{
    for (ItemRef* r = sl_first(list); r;)
        r = sl_kind_in(r->kind, {9, 10, 30, 31}) ? sl_drop(list, r) : r->next;
    return 1;
}

int edit_sel_add_previous(AppState* app, int follow)
{
    SessionState* ss = app->session;
    if (!(ss->select_mode & 0x02))
        return 0;
    ss->select_mode = std::uint8_t(ss->select_mode & ~0x02);
    ListHead* prev = ss->selections[app->current_editor];
    if (!prev)
        return 0;
    if (follow == 0)
        edit_sel_drop_vertex_refs(prev);
    // objects already selected stay as they are
    for (ItemRef* r = sl_first(prev); r;)
        r = ref_is_highlighted(r) ? sl_drop(prev, r) : r->next;
    ItemRef* added = sl_first(prev);
    ref_list_highlight(prev);
    ref_list_append_list(prev, app->selection);
    int command = app->command->id;
    if (follow == 1 && (command == 302 || (command >= 307 && command <= 309)))
        for (ItemRef* r = added; r; r = r->next)
            edit_sel_follow_ends(app, app->selection, r, 1);
    draw_ref_list(app, app->selection, 4);
    return 1;
}

int edit_sel_has_merged_design(AppState* app)
{
    if (!undo_recording())
        return 0;
    for (ItemRef* r = sl_first(app->selection); r; r = r->next) {
        if (r->kind != 4)
            continue;
        FootprintDef* fp = cmp_footprint(static_cast<Component*>(r->w1));
        if (fp && fp->shared == 1)
            return 1;
    }
    return 0;
}

int edit_sel_follow_ends_at(ListHead* list, NetRec* net, std::int32_t x, std::int32_t y, LayerRec* layer, int add)
{
    if (!list || !net)
        return 0;
    ListHead* items = net_items(net);
    for (Item* item = items ? static_cast<Item*>(items->first) : nullptr; item; item = item->next) {
        if (itm_is_highlighted(item) || itm_kind(item) != kItemLine || (layer && item->layer != layer))
            continue;
        for (VertexNode* v = vtx_first(item->u.line.vertices); v; v = vtx_next(v)) {
            if (v->x != x || v->y != y)
                continue;
            ItemRef* ref = ref_make_vertex(items, item, v);
            if (!ref)
                return 0;
            ItemRef* same = ref_list_find(list, ref);
            if (add && !vtx_is_marked(v)) {
                vtx_mark(v, 1);
                ref_list_append(list, ref);
            } else if (add && same) {
                ref_list_append(list, ref);  // one entry per selected owner
            } else {
                if (!add && same) {
                    ref_mark_drop(same);
                    vtx_mark(v, 0);
                }
                ref_release(ref);
            }
        }
    }
    return 1;
}

int edit_sel_follow_ends(AppState* app, ListHead* list, ItemRef* ref, int add)
{
    if (!list || !ref)
        return 0;
    switch (ref->kind) {
    case 4: {
        auto* c = static_cast<Component*>(ref->w1);
        ListHead* pins = c ? cmp_pins(c) : nullptr;
        for (CompPin* pin = pins ? static_cast<CompPin*>(pins->first) : nullptr; pin; pin = pin->next) {
            if (!pin->net)
                continue;
            DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
            LayerRec* layer = pin->kind == 1 ? pin_smt_layer(app, c, pin) : nullptr;
            edit_sel_follow_ends_at(list, pin->net, at.x, at.y, layer, add);
        }
        return 1;
    }
    case 6:
        if (PadNode* pad = ref_pad(ref); pad && pad->net)
            edit_sel_follow_ends_at(list, pad->net, pad->x, pad->y, pad->layer, add);
        return 1;
    case 7:
        if (Via* via = ref_via(ref); via && via->net)
            edit_sel_follow_ends_at(list, via->net, via->x, via->y, nullptr, add);
        return 1;
    default:
        return 0;
    }
}

int edit_sel_normalize(ListHead* selection)
{
    if (!selection)
        return 0;
    // parts of a selected component move with it
    for (ItemRef* c = sl_first(selection); c; c = c->next) {
        if (c->kind != 4)
            continue;
        for (ItemRef* r = sl_first(selection); r;) {
            bool part = r != c && sl_kind_in(r->kind, {3, 15, 16, 17, 35}) && ref_component(r) == c->w1;
            r = part ? sl_drop(selection, r) : r->next;
        }
    }
    // one reference per edited outline; the engine moves all its marked vertices
    for (ItemRef* r = sl_first(selection); r; r = r->next) {
        bool is_void = r->kind == 32 || r->kind == 33;
        if (r->kind == 31) {
            r->kind = 30;
            r->w4 = nullptr;
        } else if (r->kind == 33) {
            r->kind = 32;
        } else if (r->kind == 10) {
            r->kind = 9;
            r->w4 = nullptr;
        } else if (r->kind != 9 && r->kind != 30 && r->kind != 32) {
            continue;
        }
        int other = r->kind + 1;  // the segment form of the same outline
        for (ItemRef* later = r->next; later;) {
            bool same = (later->kind == r->kind || later->kind == other) && later->w2 == r->w2 &&
                        (!is_void || later->w3 == r->w3);
            later = same ? sl_drop(selection, later) : later->next;
        }
    }
    return 1;
}

int edit_sel_ref_aperture(AppState* app, ItemRef* ref)
{
    if (!ref)
        return 0;
    if (sl_kind_in(ref->kind, {1, 9, 10}))
        return ref->w2 ? static_cast<Item*>(ref->w2)->aperture : 0;
    if (ref->kind == 6)
        return pad_dcode(app, ref_pad(ref));
    return 0;
}

Padstack* edit_sel_ref_padstack(AppState*, ItemRef* ref)
{
    if (!ref)
        return nullptr;
    if (ref->kind == 2 || ref->kind == 3) {
        auto* pin = static_cast<CompPin*>(ref->w2);
        return pin ? pin->padstack : nullptr;
    }
    if (ref->kind == 7) {
        Via* via = ref_via(ref);
        return via ? via->padstack : nullptr;
    }
    return nullptr;
}

int edit_sel_flash_on_layer(AppState* app, ItemRef* ref, LayerRec* layer, int* dcode, DbPoint* location)
{
    *dcode = -1;
    *location = DbPoint{0, 0};
    if (!app || !ref || !layer)
        return 1;
    switch (ref->kind) {
    case 3: {
        auto* c = static_cast<Component*>(ref->w1);
        auto* pin = static_cast<CompPin*>(ref->w2);
        if (!c || !pin)
            return 1;
        *dcode = pin_dcode_on_layer_placed(app, c, pin, layer);
        if (*dcode == -1)
            return 1;
        *location = cmp_place_point(c, DbPoint{pin->x, pin->y});
        return 0;
    }
    case 6: {
        PadNode* pad = ref_pad(ref);
        if (!pad || pad->layer != layer)
            return 1;
        *dcode = pad_dcode(app, pad);
        *location = DbPoint{pad->x, pad->y};
        return 0;
    }
    case 7: {
        Via* via = ref_via(ref);
        if (!via)
            return 1;
        *dcode = pst_dcode_of_layer(via->padstack, layer);
        if (*dcode == -1)
            return 1;
        *location = DbPoint{via->x, via->y};
        return 0;
    }
    default:
        return 1;
    }
}

int edit_sel_ref_in_list(ListHead* list, ItemRef* ref)
{
    for (ItemRef* r = sl_first(list); r; r = r->next)
        if (r->kind == ref->kind && r->w1 == ref->w1 && r->w2 == ref->w2)
            return 1;
    return 0;
}

int edit_sel_redraw_voids(AppState* app, ListHead* list, int mode)
{
    ListHead polygons{};
    for (ItemRef* r = sl_first(list); r; r = r->next)
        if (r->kind == 34 && !edit_sel_ref_in_list(&polygons, r))
            ref_append_new(&polygons, ref_copy(r));
    if (!polygons.first)
        return 0;
    draw_ref_list(app, &polygons, mode);
    ref_release_list(&polygons);
    return 1;
}

int edit_sel_unmark_vias_of(ListHead* vias)
{
    for (Via* v = vias ? static_cast<Via*>(vias->first) : nullptr; v; v = v->next)
        via_unhighlight(v);
    return 1;
}

int edit_sel_unmark_vias(AppState* app)
{
    edit_sel_unmark_vias_of(dsn_via_list(app));
    for (NetRec* net = net_first(app); net; net = net_next(net))
        edit_sel_unmark_vias_of(net_vias(net));
    return 1;
}

// ---- transform parameters -----------------------------------------------------------------

int edit_xform_params_set(AppState* app, double angle, int mirror, std::int32_t dx, std::int32_t dy,
                          std::int32_t base_x, std::int32_t base_y, std::int32_t b_x, std::int32_t b_y,
                          std::int32_t a_x, std::int32_t a_y)
{
    SessionState* ss = app->session;
    EditTransform& t = ss->edit_transform;
    t.angle = angle;
    t.mirror = mirror;
    t.dx = dx;
    t.dy = dy;
    t.cx = base_x;
    t.cy = base_y;
    ss->xform_b[0] = b_x;
    ss->xform_b[1] = b_y;
    ss->xform_a[0] = a_x;
    ss->xform_a[1] = a_y;
    return 1;
}

// words in field order: angle (two words), mirror, offset, point A, point B, base point
int edit_xform_params_save(AppState* app, std::int32_t* words)
{
    const SessionState* ss = app->session;
    const EditTransform& t = ss->edit_transform;
    std::memcpy(words, &t.angle, sizeof t.angle);
    const std::int32_t rest[9] = {t.mirror,       t.dx,           t.dy,           ss->xform_a[0], ss->xform_a[1],
                                  ss->xform_b[0], ss->xform_b[1], t.cx,           t.cy};
    std::memcpy(words + 2, rest, sizeof rest);
    return 1;
}

int edit_xform_params_load(AppState* app, const std::int32_t* words)
{
    double angle;
    std::memcpy(&angle, words, sizeof angle);
    const std::int32_t* w = words + 2;
    return edit_xform_params_set(app, angle, w[0], w[1], w[2], w[7], w[8], w[5], w[6], w[3], w[4]);
}

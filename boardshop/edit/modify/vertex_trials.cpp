// Vertex edit trials: before a polygon vertex is deleted or inserted, the
// change is tried on a scratch copy of the polygon and the polygon checks
// run on the copy, with undo recording suspended so that nothing of the
// trial reaches the journal (ItemRef kinds 1, 9, 10 and 30-34).
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

bool vt_void_kind(int kind) { return kind >= 32 && kind <= 34; }

// A vertex reference taken apart (edit_vertex_ref_decode).
struct VtParts {
    int kind = 0;
    ListHead* list = nullptr;  // the owner list (word 1)
    Item* item = nullptr;
    Item* hole = nullptr;      // void kinds
    ListHead* ring = nullptr;  // the vertex's ring
    VertexNode* vertex = nullptr;
};

VtParts vt_parts(ItemRef* ref)
{
    VtParts p;
    edit_vertex_ref_decode(ref, &p.kind, &p.list, &p.item, &p.hole, &p.ring, &p.vertex);
    return p;
}

void vt_store_box(Item* item, ListHead* ring)
{
    Box box{};
    if (geo_vertex_list_extents(ring, &box))
        itm_set_box(item, &box);
}

VertexNode* vt_vertex_at(ListHead* ring, const VertexNode* like)
{
    if (!like)
        return nullptr;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        if (v->x == like->x && v->y == like->y)
            return v;
    return nullptr;
}

// the copy takes the original's vertex type bytes, highlight marks included
void vt_copy_types(ListHead* from, ListHead* to)
{
    for (VertexNode *a = vtx_first(from), *b = vtx_first(to); a && b; a = vtx_next(a), b = vtx_next(b))
        b->type = a->type;
}

void vt_copy_marks(Item* from, Item* to)
{
    vt_copy_types(itm_vertices(from), itm_vertices(to));
    ListHead* a_voids = itm_poly_voids(from);
    ListHead* b_voids = itm_poly_voids(to);
    Item* a = a_voids ? static_cast<Item*>(a_voids->first) : nullptr;
    Item* b = b_voids ? static_cast<Item*>(b_voids->first) : nullptr;
    for (; a && b; a = a->next, b = b->next)
        vt_copy_types(itm_vertices(a), itm_vertices(b));
}

Item* vt_nth_void(Item* polygon, int index)
{
    ListHead* voids = itm_poly_voids(polygon);
    Item* v = voids ? static_cast<Item*>(voids->first) : nullptr;
    for (; v && index > 0; --index)
        v = v->next;
    return v;
}

int vt_void_index(Item* polygon, Item* hole)
{
    ListHead* voids = itm_poly_voids(polygon);
    int index = 0;
    for (Item* v = voids ? static_cast<Item*>(voids->first) : nullptr; v; v = v->next, ++index)
        if (v == hole)
            return index;
    return -1;
}

// the net whose item list holds the item, after a deletion
void vt_refresh_owner_net(AppState* app, ListHead* owner)
{
    for (NetRec* net = net_first(app); net; net = net_next(net))
        if (net_items(net) == owner) {
            net_remove_if_empty(app, net);
            return;
        }
}

// One trial: the first reference's polygon copied, changed by the step,
// checked; the scratch data freed. 1 when the checks found nothing.
template <class Step>
int vt_trial(AppState* app, Step step)
{
    ItemRef* first = static_cast<ItemRef*>(app->selection ? app->selection->first : nullptr);
    if (!edit_vertex_ref_is_polygon(first))
        return 1;
    undo_push_recording(0);
    ItemRef* scratch = first;
    int ok = 0;
    if (edit_vertex_trial_copy(app, &scratch) && scratch != first) {
        VtParts p = vt_parts(scratch);
        if (!p.ring)
            p.ring = itm_vertices(p.item);  // a whole polygon
        if (step(p.kind, p.list, p.item, p.hole, p.ring, p.vertex)) {
            int code = poly_check(app, p.item);
            ok = code <= 0 ? 1 : 0;
            if (!ok)
                poly_check_message(app, code);
        }
        itm_list_delete_and_free(app, p.list, 0);
        ref_release(scratch);
    }
    undo_pop_recording();
    return ok;
}

}  // namespace

int edit_vertex_ref_decode(ItemRef* ref, int* kind, ListHead** layer, Item** item, Item** hole, ListHead** ring,
                           VertexNode** vertex)
{
    *kind = 0;
    *layer = nullptr;
    *item = *hole = nullptr;
    *ring = nullptr;
    *vertex = nullptr;
    if (!ref)
        return 0;
    const int k = ref->kind;
    if (k != 1 && k != 9 && k != 10 && !(k >= 30 && k <= 34))
        return 0;
    *kind = k;
    *layer = static_cast<ListHead*>(ref->w1);
    *item = static_cast<Item*>(ref->w2);
    if (k == 9 || k == 10 || k == 30 || k == 31) {
        *vertex = static_cast<VertexNode*>(ref->w3);
        *ring = itm_vertices(*item);
    } else if (vt_void_kind(k)) {
        *hole = static_cast<Item*>(ref->w3);
        *vertex = static_cast<VertexNode*>(ref->w4);
        *ring = itm_vertices(*hole);
    }
    return 1;
}

int edit_vertex_ref_is_polygon(ItemRef* ref)
{
    if (!ref)
        return 0;
    if (ref->kind == 1)
        return ref->w2 && itm_kind(static_cast<Item*>(ref->w2)) == kItemPoly ? 1 : 0;
    return ref->kind >= 30 && ref->kind <= 34 ? 1 : 0;
}

int edit_vertex_trial_copy(AppState* app, ItemRef** ref)
{
    ItemRef* r = *ref;
    if (!edit_vertex_ref_is_polygon(r))
        return 1;
    const VtParts p = vt_parts(r);
    const int kind = p.kind;
    Item* item = p.item;
    ListHead* scratch = lst_new_counted();
    if (!scratch)
        return 0;
    // copied outside the journal, voids and vertex marks included
    Item* copy = itm_copy_offset(nullptr, item, scratch, nullptr, 0, 0, 0);
    Item* copied_hole = nullptr;
    if (copy)
        vt_copy_marks(item, copy);
    if (copy && vt_void_kind(kind))
        copied_hole = vt_nth_void(copy, vt_void_index(item, p.hole));
    if (!copy || (vt_void_kind(kind) && !copied_hole)) {
        itm_list_delete_and_free(app, scratch, 0);
        return 0;
    }
    ListHead* copied_ring = itm_vertices(vt_void_kind(kind) ? copied_hole : copy);
    VertexNode* at = vt_vertex_at(copied_ring, p.vertex);
    ItemRef* made = nullptr;
    if (vt_void_kind(kind))
        made = ref_new(kind, scratch, copy, copied_hole, at);
    else
        made = ref_new(kind, scratch, copy, kind == 1 ? nullptr : at, kind == 31 && at ? vtx_next(at) : nullptr);
    if (!made) {
        itm_list_delete_and_free(app, scratch, 0);
        return 0;
    }
    *ref = made;
    return 1;
}

int edit_vertex_delete_marked(AppState* app, ListHead* layer, Item* item, Item* hole, ListHead* ring)
{
    if (!item || !ring)
        return 0;
    const bool closed = itm_kind(item) == kItemPoly;
    VertexNode* first = vtx_first(ring);
    const bool first_goes = first && vtx_is_marked(first);
    Item* owner = hole ? hole : item;
    for (VertexNode* v = vtx_first(ring); v;) {
        // the closing vertex stands for the first one and follows it below
        if (closed && v == vtx_last(ring) && vtx_count(ring) > 1)
            break;
        v = vtx_is_marked(v) ? vtx_delete(app, layer, item, hole != nullptr, ring, v) : vtx_next(v);
    }
    // the closing vertex takes the new first one's place and type (the
    // journal closes the ring the same way when it puts vertices back)
    if (closed && first_goes && vtx_count(ring) > 1)
        vtx_ring_close(ring);
    if (closed && vtx_count(ring) > 1 && vtx_is_marked(vtx_last(ring)) && !vtx_is_marked(vtx_first(ring)))
        vtx_mark(vtx_last(ring), 0);  // the closing copy of a vertex that stays
    if (vtx_count(ring) >= 2) {
        vt_store_box(owner, ring);
        if (hole)
            vt_store_box(item, itm_vertices(item));
        return 1;
    }
    itm_delete(app, layer, item, 1);
    vt_refresh_owner_net(app, layer);
    return 1;
}

int edit_vertex_delete_check(AppState* app)
{
    edit_sel_normalize(app->selection);
    return vt_trial(app, [&](int, ListHead* list, Item* item, Item* hole, ListHead* ring, VertexNode*) {
        return edit_vertex_delete_marked(app, list, item, hole, ring);
    });
}

int edit_vertex_add_check(AppState* app)
{
    const CommandState* c = app->command;
    return vt_trial(app, [&](int kind, ListHead*, Item* item, Item* hole, ListHead* ring, VertexNode* vertex) {
        if ((kind != 31 && kind != 33) || !vertex)
            return 0;
        if (!vtx_insert_after(ring, vertex, c->p1x, c->p1y, vertex->type))
            return 0;
        vt_store_box(hole ? hole : item, ring);
        return 1;
    });
}

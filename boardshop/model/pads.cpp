// Pads (flashes) and the layers' pad reference lists. A pad list is a
// counted head whose count includes pads marked removed until a purge; a
// registered pad has one RefNode in its layer's reference list. Creation,
// deletion and the reference nodes are journalled (kinds 6 and 21).
#include <cstdint>
#include <cstring>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// Starts at the given node itself, so callers that want the following pad pass p->next. Null comes
// back when the rest of the chain is empty or holds only pads marked removed.
PadNode* live_from(PadNode* p)
{
    while (p && p->removed)
        p = p->next;
    return p;
}

PadNode* on_layer_from(PadNode* p, LayerRec* layer)
{
    // Both the start and each step go through live_from, so pad_on_layer is never asked about a
    // removed pad.
    for (p = live_from(p); p; p = live_from(p->next))
        if (pad_on_layer(p, layer))
            return p;
    return nullptr;
}

void pad_release(PadNode* pad)
{
    mem_free(pad, sizeof(PadNode));
}

void ref_release(RefNode* node)
{
    mem_free(node, sizeof(RefNode));
}

// The node before the given one in its reference list: from the node's back
// link while that still agrees with the list, else by walking the list.
RefNode* ref_prev_of(ListHead* list, RefNode* node)
{
    // The back link is only a hint. It counts when the node still names this list as its owner and
    // the neighbour agrees; a wrong predecessor would make the following unlink cut the chain in
    // the wrong place.
    if (node->owner == list) {
        RefNode* p = node->prev;
        // With a previous node, that node must belong to this list and point at ours; with a null
        // back link, ours must be the list's first node. Anything else falls through to the walk.
        if (p ? p->owner == list && p->next == node : list->first == node)
            return p;
    }
    return slist_prev_of(list, node);
}

// Casts the record to PadNode, so this and the iterators built on it suit only reference lists
// that hold pads. Nodes whose record is null are passed over like those of removed pads.
RefNode* ref_live_from(RefNode* n)
{
    while (n && (!n->rec || static_cast<PadNode*>(n->rec)->removed))
        n = n->next;
    return n;
}

}  // namespace

// ---- lists and iteration ------------------------------------------------------

ListHead* design_pads(AppState* app)
{
    return dsn_pad_list(app);
}

// Gives the pad list the current editor works on, null for an editor without one. *reg becomes 1
// for the first four editors and 0 otherwise; kEditorCap shares the design's list with them but
// still reports 0.
ListHead* pad_list_of_editor(AppState* app, int* reg)
{
    int flag = 0;
    ListHead* list = nullptr;
    switch (app->current_editor) {
    case kEditorCam:
    case kEditorProbe:
    case kEditorNails:
    case kEditorNc:
        list = dsn_pad_list(app);
        flag = 1;
        break;
    case kEditorCap:
        list = dsn_pad_list(app);
        break;
    case kEditorPart:
        list = fp_doc_pads(app);
        break;
    case kEditorPanel:
        list = pnl_pads(app->panel);
        break;
    case kEditorSymbol:
        list = sym_doc_pads(app);
        break;
    default:
        break;
    }
    if (reg)
        *reg = flag;
    return list;
}

PadNode* pad_first(ListHead* list)
{
    return list ? live_from(static_cast<PadNode*>(list->first)) : nullptr;
}

PadNode* pad_next(PadNode* pad)
{
    return pad ? live_from(pad->next) : nullptr;
}

// Tries the tail first and walks the list only when the tail pad is marked removed. For A, B, C
// with C removed, the walk ends with B.
PadNode* pad_last(ListHead* list)
{
    if (!list)
        return nullptr;
    auto* last = static_cast<PadNode*>(list->last);
    if (last && !last->removed)
        return last;
    PadNode* found = nullptr;
    for (PadNode* p = pad_first(list); p; p = pad_next(p))
        found = p;
    return found;
}

// A pad with scope 0 lies on exactly its own layer, compared by pointer. With a non-zero scope the
// layer filter decides from the scope, the pad's layer and its scope type, so one pad can match
// several layers.
int pad_on_layer(PadNode* pad, LayerRec* layer)
{
    if (!pad)
        return 0;
    if (pad->scope == 0)
        return pad->layer == layer ? 1 : 0;
    return lyr_filter_match(pad->scope, pad->layer, pad->scope_type, layer);
}

PadNode* pad_first_on_layer(ListHead* list, LayerRec* layer)
{
    return list ? on_layer_from(static_cast<PadNode*>(list->first), layer) : nullptr;
}

PadNode* pad_next_on_layer(PadNode* pad, LayerRec* layer)
{
    return pad ? on_layer_from(pad->next, layer) : nullptr;
}

// Id 0 is what a new pad carries before pad_assign_id, so it never matches. The walk is over the
// raw chain: a pad marked removed is found too, and the first match wins.
PadNode* pad_find_by_id(ListHead* list, std::int32_t id)
{
    if (id == 0 || !list)
        return nullptr;
    for (auto* p = static_cast<PadNode*>(list->first); p; p = p->next)
        if (p->pad_id == id)
            return p;
    return nullptr;
}

PadNode* pad_find_by_id_in_editor(AppState* app, std::int32_t id)
{
    return pad_find_by_id(pad_list_of_editor(app, nullptr), id);
}

// ---- creation -------------------------------------------------------------------

PadNode* pad_list_append(ListHead* list, PadNode* pad, PadNode** previous_last)
{
    PadNode* old = slist_append(list, pad);
    if (previous_last)
        *previous_last = old;
    return pad;
}

namespace {

PadNode* pad_alloc(std::int32_t x, std::int32_t y, LayerRec* layer, int dcode, NetRec* net)
{
    auto* p = static_cast<PadNode*>(mem_alloc_or_die(sizeof(PadNode)));
    // Zeroing leaves the pad unlinked, without an id, reference node, flags or scope. The scope
    // type is then set by hand because its "none" value is kNoLayerType.
    std::memset(static_cast<void*>(p), 0, sizeof(PadNode));
    p->x = x;
    p->y = y;
    p->layer = layer;
    p->dcode = dcode;
    p->net = net;
    p->scope_type = kNoLayerType;
    return p;
}

}  // namespace

// The reference node is made and journalled before the pad itself is, so a registered pad leaves
// two journal entries, node first. With reg 0 layer_ref stays null, and pad_delete then has no
// node to remove.
PadNode* pad_create(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, LayerRec* layer, int dcode,
                    NetRec* net, int reg)
{
    if (!list)
        return nullptr;
    PadNode* p = pad_alloc(x, y, layer, dcode, net);
    if (reg)
        p->layer_ref = pad_ref_add(app, p, layer);
    PadNode* prev = nullptr;
    pad_list_append(list, p, &prev);
    // The result is not needed here: the pad is owned by the list whether or not the journal took
    // the entry. In the delete paths the same result decides who frees the pad.
    undo_record(app, kUndoCreated, kUndoPad, list, p, prev, nullptr);
    return p;
}

PadNode* pad_create_plain(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, LayerRec* layer, int dcode)
{
    return pad_create(app, list, x, y, layer, dcode, nullptr, 0);
}

// For lists that are built outside the journal: no undo entry, no net and no reference node.
// pad_list_splice_registered or pad_list_splice_to_layer can add the nodes when such a list is
// merged.
PadNode* pad_new_unjournalled(ListHead* list, std::int32_t x, std::int32_t y, LayerRec* layer, int dcode)
{
    if (!list)
        return nullptr;
    PadNode* p = pad_alloc(x, y, layer, dcode, nullptr);
    pad_list_append(list, p, nullptr);
    return p;
}

// Pads marked removed are left out. The copies get new nodes when reg is set, but neither the id,
// the flags nor the work mark is carried over, so a copy has id 0 until pad_assign_id is called.
int pad_list_copy(AppState* app, ListHead* dst, ListHead* src, int reg)
{
    if (!dst || !src)
        return 0;
    for (PadNode* s = pad_first(src); s; s = pad_next(s)) {
        PadNode* p = pad_create(app, dst, s->x, s->y, s->layer, s->dcode, s->net, reg);
        p->scope = s->scope;
        p->scope_type = s->scope_type;
    }
    return 1;
}

// Draws a fresh number from the design's pad counter on each call, so calling it again replaces
// the pad's earlier id.
std::int32_t pad_assign_id(AppState* app, PadNode* pad)
{
    if (!pad)
        return 0;
    pad->pad_id = dsn_counter_next(app, kDsnPadCounter);
    return pad->pad_id;
}

int pad_id_raise(AppState* app, std::int32_t id)
{
    dsn_counter_raise(app, kDsnPadCounter, id);
    return 1;
}

int pad_id_reset(AppState* app)
{
    dsn_set_counter(app, kDsnPadCounter, 0);
    return 1;
}

// ---- fields ---------------------------------------------------------------------

DbPoint pad_location(PadNode* p) { return p ? DbPoint{p->x, p->y} : DbPoint{0, 0}; }

PadNode* pad_set_location(PadNode* p, std::int32_t x, std::int32_t y)
{
    if (p) {
        p->x = x;
        p->y = y;
    }
    return p;
}

int pad_dcode(AppState*, PadNode* p) { return p ? p->dcode : -1; }

PadNode* pad_set_dcode(PadNode* p, int dcode)
{
    if (p)
        p->dcode = dcode;
    return p;
}

Aperture* pad_aperture(AppState* app, PadNode* p)
{
    return p && app ? apt_table_get(app->apertures, p->dcode) : nullptr;
}

// Overwrites the layer pointer but leaves layer_ref alone, so the pad's node is not moved between
// reference lists. pad_delete finds that list through pad->layer, so the two have to stay in step.
PadNode* pad_set(PadNode* p, std::int32_t x, std::int32_t y, LayerRec* layer, int dcode, NetRec* net)
{
    if (p) {
        p->x = x;
        p->y = y;
        p->layer = layer;
        p->dcode = dcode;
        p->net = net;
    }
    return p;
}

// Each output may be null and is then skipped. For a null pad the outputs still get defined
// values: location 0,0, D-code -1, null layer and net, with 0 as the result.
int pad_get(AppState*, PadNode* p, DbPoint* at, LayerRec** layer, int* dcode, NetRec** net)
{
    if (at)
        *at = pad_location(p);
    if (layer)
        *layer = p ? p->layer : nullptr;
    if (dcode)
        *dcode = p ? p->dcode : -1;
    if (net)
        *net = p ? p->net : nullptr;
    return p ? 1 : 0;
}

LayerRec* pad_layer(PadNode* p) { return p ? p->layer : nullptr; }
NetRec* pad_net(PadNode* p) { return p ? p->net : nullptr; }
PadNode* pad_next_raw(PadNode* p) { return p ? p->next : nullptr; }
// A null pad gives -1, which differs from the 0 of a pad that has no id yet.
std::int32_t pad_id(PadNode* p) { return p ? p->pad_id : -1; }
RefNode* pad_layer_ref(PadNode* p) { return p ? p->layer_ref : nullptr; }
int pad_layer_scope(PadNode* p) { return p ? p->scope : 0; }
int pad_has_scope(PadNode* p) { return p && p->scope ? 1 : 0; }
int pad_scope_type(PadNode* p) { return p ? p->scope_type : kNoLayerType; }

PadNode* pad_set_scope(PadNode* p, int scope, int type)
{
    if (p) {
        // The scope is kept in eight bits, so only 0 to 255 survive: 256 would be stored as 0 and
        // read as "own layer only". The type is stored at full width.
        p->scope = std::uint8_t(scope);
        p->scope_type = type;
    }
    return p;
}

int pad_scope_get(PadNode* p, int* scope, LayerRec** layer, int* type)
{
    if (scope)
        *scope = p ? p->scope : 0;
    if (layer)
        *layer = p ? p->layer : nullptr;
    if (type)
        *type = p ? p->scope_type : kNoLayerType;
    return p ? 1 : 0;
}

int pad_work_mark(PadNode* p) { return p ? p->work_mark : 0; }

PadNode* pad_set_work_mark(PadNode* p, int mark)
{
    // Stored in eight bits, like the scope; a mark of 257 reads back as 1.
    if (p)
        p->work_mark = std::uint8_t(mark);
    return p;
}

int pad_is_highlighted(PadNode* p) { return p ? rec_flag_high(p->flags) : 0; }

PadNode* pad_highlight(PadNode* p)
{
    if (p)
        p->flags = rec_flag_set_high(p->flags);
    return p;
}

PadNode* pad_unhighlight(PadNode* p)
{
    if (p)
        p->flags = rec_flag_low7(p->flags);
    return p;
}

int pad_has_teardrop_mark(PadNode* p) { return p && (p->flags & 0x40) ? 1 : 0; }

PadNode* pad_set_teardrop_mark(PadNode* p, int on)
{
    // Bit 0x40 shares the flags byte with the highlight state, so it is set and cleared on its
    // own: flags 0xC1 become 0x81 when switched off.
    if (p)
        p->flags = std::uint8_t(on ? (p->flags | 0x40) : (p->flags & ~0x40));
    return p;
}

int pad_is_removed(PadNode* p) { return p ? p->removed : 0; }

// Only marks the pad. It stays in the chain and in the list's count until pad_list_purge unlinks
// it, while the live iterators skip it from now on.
PadNode* pad_set_removed(PadNode* p, int removed)
{
    if (p)
        p->removed = removed ? 1 : 0;
    return p;
}

// Reaches pads marked removed as well. Reference nodes are not touched, so pads that are
// registered keep their nodes in the list of the earlier layer.
int pad_list_set_layer(ListHead* list, LayerRec* layer)
{
    if (!list)
        return 0;
    for (auto* p = static_cast<PadNode*>(list->first); p; p = p->next)
        p->layer = layer;
    return 1;
}

// ---- deletion and moves -------------------------------------------------------------

int pad_list_unlink(ListHead* list, PadNode* pad, PadNode** prev, PadNode** next)
{
    if (!list || !pad)
        return 0;
    PadNode* p = slist_prev_of(list, pad);
    if (prev)
        *prev = p;
    if (next)
        *next = pad->next;
    slist_unlink_at(list, p, pad->next);
    return 1;
}

int pad_list_relink(ListHead* list, PadNode* pad, PadNode* prev, PadNode* next)
{
    if (!list || !pad)
        return 0;
    slist_relink(list, pad, prev, next);
    return 1;
}

// For callers that already know both neighbours, which saves the search for the previous node.
// They have to be the pad's actual neighbours, since the list is joined directly from prev to
// next.
int pad_list_unlink_between(ListHead* list, PadNode* pad, PadNode* prev, PadNode* next)
{
    if (!list || !pad)
        return 0;
    slist_unlink_at(list, prev, next);
    return 1;
}

int pad_list_unlink_node(ListHead* list, PadNode* prev, PadNode* pad)
{
    return pad ? pad_list_unlink_between(list, pad, prev, pad->next) : 0;
}

int pad_list_append_node(ListHead* list, PadNode* pad)
{
    if (!list || !pad)
        return 0;
    slist_append(list, pad);
    return 1;
}

// Unlinks the pad, drops its highlight, removes its reference node if asked and hands the pad to
// the journal. Returns the following node, so a caller can go on without reading the pad, which
// may already be freed.
PadNode* pad_delete(AppState* app, ListHead* list, PadNode* pad, int unregister)
{
    if (!list || !pad)
        return nullptr;
    PadNode* prev = nullptr;
    PadNode* next = nullptr;
    pad_list_unlink(list, pad, &prev, &next);
    pad_unhighlight(pad);
    // The pad keeps its node pointer: undo puts both back.
    if (unregister && pad->layer_ref)
        ref_node_remove(app, lyr_pad_refs(pad->layer), pad->layer_ref);
    // A non-zero result means the journal holds the pad for undo, so it must not be freed. When
    // nothing was recorded no one else has it, and it is released here.
    if (!undo_record(app, kUndoDeleted, kUndoPad, list, pad, prev, next))
        pad_release(pad);
    return next;
}

int pad_delete_on_layer(AppState* app, ListHead* list, LayerRec* layer)
{
    if (!list)
        return 0;
    // The next node is read before the deletion because pad_delete may free p. The test is on the
    // pad's own layer pointer, not on its scope, and pads marked removed are deleted too.
    for (auto* p = static_cast<PadNode*>(list->first); p;) {
        PadNode* next = p->next;
        if (p->layer == layer)
            pad_delete(app, list, p, 1);
        p = next;
    }
    return 1;
}

// Pads live in the design's list and in one list per net, so both have to be visited to clear a
// layer.
int pad_delete_on_layer_all(AppState* app, LayerRec* layer)
{
    pad_delete_on_layer(app, dsn_pad_list(app), layer);
    for (NetRec* net = net_first(app); net; net = net_next(net))
        pad_delete_on_layer(app, net_pads(net), layer);
    return 1;
}

// Unlinks the pads marked removed in one pass, tracking the previous node so that no search is
// needed. For A, B, C with B marked, B is journalled with neighbours A and C, and prev stays at A
// for the next step.
int pad_list_purge(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    auto* p = static_cast<PadNode*>(list->first);
    PadNode* prev = nullptr;
    while (p) {
        PadNode* next = p->next;
        if (p->removed) {
            slist_unlink_at(list, prev, next);
            pad_unhighlight(p);
            // The mark is cleared before the pad is journalled, so an undo brings it back as a
            // live pad instead of one that the next purge would take away again.
            p->removed = 0;
            if (!undo_record(app, kUndoDeleted, kUndoPad, list, p, prev, next))
                pad_release(p);
        } else {
            prev = p;
        }
        p = next;
    }
    return 1;
}

int pad_purge_all(AppState* app)
{
    // The reference nodes must go first: pad_ref_purge recognises them by the removed mark of
    // their pad, and pad_list_purge clears that mark and may free the pad.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        pad_ref_purge(app, lyr_pad_refs(l));
    pad_list_purge(app, pad_list_of_editor(app, nullptr));
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        pad_list_purge(app, net_pads(net));
        net_refresh(app, net);
    }
    return 1;
}

int pad_list_delete_all(AppState* app, ListHead* list, int unregister)
{
    if (!list)
        return 0;
    // Ends because each pad_delete takes the first node off the list; the loop never steps along
    // the chain itself.
    while (list->first)
        pad_delete(app, list, static_cast<PadNode*>(list->first), unregister);
    return 1;
}

int pad_list_free(AppState* app, ListHead* list, int unregister)
{
    if (!list)
        return 0;
    pad_list_delete_all(app, list, unregister);
    lst_free_head(list);
    return 1;
}

// Frees pads and head directly, without journal entries and without removing reference nodes. It
// therefore suits only lists whose pads are not registered and not held by the journal.
int pad_list_free_plain(ListHead* list)
{
    if (!list)
        return 0;
    for (auto* p = static_cast<PadNode*>(list->first); p;) {
        PadNode* next = p->next;
        pad_release(p);
        p = next;
    }
    lst_free_head(list);
    return 1;
}

void pad_free(PadNode* pad)
{
    if (pad)
        pad_release(pad);
}

// Neither the pad's net nor its reference node changes, and nothing is journalled; only the list
// membership moves.
int pad_move_to_list(PadNode* pad, ListHead* src, ListHead* dst)
{
    if (!pad || !src || !dst)
        return 0;
    pad_list_unlink(src, pad, nullptr, nullptr);
    slist_append(dst, pad);
    return 1;
}

// Joins the whole chain to the end of dst in one step and makes its pads belong to net. A count of
// 3 plus a source of 2 gives 5, including pads marked removed. The source head is left empty but
// not freed, and nothing is journalled here.
int pad_list_splice(ListHead* src, ListHead* dst, NetRec* net)
{
    if (!src || !dst)
        return 0;
    for (auto* p = static_cast<PadNode*>(src->first); p; p = p->next)
        p->net = net;
    if (src->first) {
        // An empty destination has no tail to hang the chain on, so its first pointer is set
        // instead.
        if (dst->last)
            static_cast<PadNode*>(dst->last)->next = static_cast<PadNode*>(src->first);
        else
            dst->first = src->first;
        dst->last = src->last;
        dst->count += src->count;
    }
    src->first = src->last = nullptr;
    src->count = 0;
    return 1;
}

int pad_list_splice_to_layer(AppState* app, ListHead* src, ListHead* dst, LayerRec* layer, NetRec* net)
{
    if (!src)
        return 0;
    for (auto* p = static_cast<PadNode*>(src->first); p; p = p->next) {
        // The layer is set before the node is made, so that pad->layer and the list holding
        // layer_ref agree, as pad_delete requires.
        p->layer = layer;
        p->layer_ref = pad_ref_add(app, p, layer);
    }
    return pad_list_splice(src, dst, net);
}

int pad_list_splice_registered(AppState* app, ListHead* src, ListHead* dst, NetRec* net)
{
    if (!src)
        return 0;
    for (auto* p = static_cast<PadNode*>(src->first); p; p = p->next)
        p->layer_ref = pad_ref_add(app, p, p->layer);
    return pad_list_splice(src, dst, net);
}

// ---- journal of changes ------------------------------------------------------------

int pad_record_change(AppState* app, PadNode* pad)
{
    if (!pad)
        return 0;
    // Only the D-code is saved, in a block of its own, so this has to be called before the new
    // D-code is set. Position, net and layer changes are not covered.
    auto* copy = static_cast<std::int32_t*>(mem_alloc(sizeof(std::int32_t)));
    if (!copy)
        return 0;
    *copy = pad->dcode;
    // The pointer to the saved value travels in the place where creation and deletion pass the
    // previous node. If the entry is refused, the block is still ours and is freed.
    if (!undo_record(app, kUndoChanged, kUndoPad, nullptr, pad, copy, nullptr)) {
        mem_free(copy, sizeof(std::int32_t));
        return 0;
    }
    return 1;
}

// ---- reference lists -------------------------------------------------------------------

ListHead* ref_node_list_new()
{
    return lst_new_or_die();
}

RefNode* pad_ref_first(ListHead* list)
{
    return list ? ref_live_from(static_cast<RefNode*>(list->first)) : nullptr;
}

RefNode* pad_ref_next(RefNode* node)
{
    return node ? ref_live_from(node->next) : nullptr;
}

RefNode* pad_ref_last(ListHead* list)
{
    RefNode* found = nullptr;
    for (RefNode* n = pad_ref_first(list); n; n = pad_ref_next(n))
        found = n;
    return found;
}

void* ref_node_rec(RefNode* node)
{
    return node ? node->rec : nullptr;
}

// Takes an untyped record, but the pad iterators and pad_ref_purge read it as a PadNode. The
// back-link hints are refreshed straight after the append, which lets ref_prev_of avoid a walk
// later.
RefNode* ref_node_append(AppState* app, ListHead* list, void* record)
{
    if (!list)
        return nullptr;
    auto* n = static_cast<RefNode*>(mem_alloc_or_die(sizeof(RefNode)));
    n->rec = record;
    RefNode* prev = slist_append(list, n);
    slist_hint_linked(list, n, prev, nullptr);
    undo_record(app, kUndoCreated, kUndoRefNode, list, n, prev, nullptr);
    return n;
}

RefNode* pad_ref_add(AppState* app, PadNode* pad, LayerRec* layer)
{
    ListHead* refs = lyr_pad_refs(layer);
    return refs ? ref_node_append(app, refs, pad) : nullptr;
}

// Unlinks the node, updates the hints of its surroundings and journals it with both old
// neighbours. The record it points to is untouched. As with pads, the node is freed only if the
// journal did not take it.
RefNode* ref_node_remove(AppState* app, ListHead* list, RefNode* node)
{
    if (!list || !node)
        return nullptr;
    RefNode* prev = ref_prev_of(list, node);
    RefNode* next = node->next;
    slist_unlink_at(list, prev, next);
    slist_hint_unlinked(node, prev, next);
    if (!undo_record(app, kUndoDeleted, kUndoRefNode, list, node, prev, next))
        ref_release(node);
    return next;
}

// Drops nodes without a record and nodes whose pad is marked removed. It reads the pads, so they
// must still exist when it runs.
int pad_ref_purge(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    for (auto* n = static_cast<RefNode*>(list->first); n;) {
        RefNode* next = n->next;
        if (!n->rec || static_cast<PadNode*>(n->rec)->removed)
            ref_node_remove(app, list, n);
        n = next;
    }
    return 1;
}

int ref_node_list_clear(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    while (list->first)
        ref_node_remove(app, list, static_cast<RefNode*>(list->first));
    return 1;
}

// The hints have to be renewed together with the links; otherwise a later ref_prev_of would reject
// them and fall back to walking the list.
int ref_node_relink(ListHead* list, RefNode* node, RefNode* prev, RefNode* next)
{
    if (!list || !node)
        return 0;
    slist_relink(list, node, prev, next);
    slist_hint_linked(list, node, prev, next);
    return 1;
}

int ref_node_unlink_between(ListHead* list, RefNode* node, RefNode* prev, RefNode* next)
{
    if (!list || !node)
        return 0;
    slist_unlink_at(list, prev, next);
    slist_hint_unlinked(node, prev, next);
    return 1;
}

// Frees the nodes without journalling and leaves the records they point to alone. The head itself
// stays allocated and is reset to empty, so it can be used again.
int poly_free_ref_chain(ListHead* head)
{
    if (!head)
        return 0;
    for (auto* n = static_cast<RefNode*>(head->first); n;) {
        RefNode* next = n->next;
        ref_release(n);
        n = next;
    }
    head->first = head->last = nullptr;
    head->count = 0;
    return 1;
}

void ref_node_free(RefNode* node)
{
    if (node)
        ref_release(node);
}

int pin_record_change(AppState* app, ListHead* list, CompPin* pin)
{
    if (!pin)
        return 0;
    void* copy = pin_change_copy_new(pin);
    if (!copy)
        return 0;
    // The pin's present padstack and a copy of its changeable data go in the two neighbour places
    // of the entry. On refusal the copy has not been handed over, so it is freed here.
    if (!undo_record(app, kUndoChanged, kUndoCompPin, list, pin, pin_padstack(pin), copy)) {
        pin_change_copy_free(copy);
        return 0;
    }
    return 1;
}

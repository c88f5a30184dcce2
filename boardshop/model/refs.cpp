// Item references: fixed-size records naming one object by kind, recycled
// through one process-wide free list; their lists, equality, per-kind slots,
// highlighting and reference groups (ItemRef, RefGroup).
#include "checks/checks.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"

#include <cstring>
#include <initializer_list>

namespace {

// Holds only released references. One that is in use belongs to the list or caller holding it and
// is not reachable from here.
ItemRef* free_refs = nullptr;  // released references, linked through next

}  // namespace

// Takes the head of the free list if there is one and asks mem_alloc only when the list is empty.
// Returns null when that allocation fails.
ItemRef* ref_alloc()
{
    ItemRef* r = free_refs;
    if (r)
        free_refs = r->next;
    else
        r = static_cast<ItemRef*>(mem_alloc(sizeof(ItemRef)));
    // A recycled record still carries its old slots, drop mark and free-list link, so it is wiped
    // before reuse. The null test in ref_clear covers a failed allocation.
    ref_clear(r);
    return r;
}

void ref_clear(ItemRef* ref)
{
    if (ref)
        std::memset(ref, 0, sizeof(ItemRef));
}

// Fills the kind and the four untyped slots; what each slot means depends on the kind alone. The
// accessors further down cast the slots back, so a constructor and its accessors have to agree on
// the slot.
ItemRef* ref_new(int kind, void* w1, void* w2, void* w3, void* w4)
{
    ItemRef* r = ref_alloc();
    if (!r)
        return nullptr;
    r->kind = kind;
    r->w1 = w1;
    r->w2 = w2;
    r->w3 = w3;
    r->w4 = w4;
    return r;
}

// Copies the kind and slots only. The copy starts with no next link and no drop mark, so it can go
// into another list at once; the objects named are shared, not duplicated.
ItemRef* ref_copy(ItemRef* ref)
{
    return ref ? ref_new(ref->kind, ref->w1, ref->w2, ref->w3, ref->w4) : nullptr;
}

// Overwrites next to link the record into the free list, so it must be out of its list first, or
// that list would run on into the pool. Releasing the same record twice would tie the free list
// into a loop.
int ref_release(ItemRef* ref)
{
    if (!ref)
        return 0;
    ref->next = free_refs;
    free_refs = ref;
    return 1;
}

// Hands the whole chain to the free list in one splice: the last record is linked to the old pool
// head and the first becomes the new head. This needs list->last to be right. The list head itself
// is emptied, not freed, and can be used again.
int ref_release_list(ListHead* list)
{
    if (!list)
        return 0;
    auto* first = static_cast<ItemRef*>(list->first);
    auto* last = static_cast<ItemRef*>(list->last);
    if (first && last) {
        last->next = free_refs;
        free_refs = first;
    }
    list->first = list->last = nullptr;
    list->count = 0;
    return 1;
}

// Gives the pooled records back to the allocator. References still held in lists are not touched,
// so lists have to be released before this for their records to be freed too.
void ref_pool_free()
{
    while (free_refs) {
        ItemRef* r = free_refs;
        // The link is read before the record is freed.
        free_refs = r->next;
        mem_free(r, sizeof(ItemRef));
    }
}

// Takes over the reference: it ends up either in the list or back in the pool, so a caller that
// gets null has nothing to clean up. A null ref, from a failed allocation in the constructor,
// passes straight through as null.
ItemRef* ref_append_new(ListHead* list, ItemRef* ref)
{
    if (!ref)
        return nullptr;
    if (!ref_list_append(list, ref)) {
        ref_release(ref);
        return nullptr;
    }
    return ref;
}

// Constructors: the slots each kind carries.
ItemRef* ref_make_item(ListHead* list, Item* item) { return ref_new(1, list, item, nullptr, nullptr); }
// Kind 1 keeps the layer in the fourth slot, while component pins and vias keep theirs in the
// third; ref_stored_layer follows that difference.
ItemRef* ref_make_item_on_layer(ListHead* list, Item* item, LayerRec* layer)
{
    return ref_new(1, list, item, nullptr, layer);
}
// Footprint pins and component pins differ in the owner in the first slot, but both keep the pin
// in the second, which lets ref_pin read them alike.
ItemRef* ref_make_footprint_pin(FootprintDef* fp, CompPin* pin) { return ref_new(2, fp, pin, nullptr, nullptr); }
ItemRef* ref_make_comp_pin(Component* c, CompPin* pin) { return ref_new(3, c, pin, nullptr, nullptr); }
ItemRef* ref_make_comp_pin_on_layer(Component* c, CompPin* pin, LayerRec* layer)
{
    return ref_new(3, c, pin, layer, nullptr);
}
ItemRef* ref_make_component(Component* c) { return ref_new(4, c, nullptr, nullptr, nullptr); }
ItemRef* ref_make_net(NetRec* net) { return ref_new(5, net, nullptr, nullptr, nullptr); }
ItemRef* ref_make_net_item(NetRec* net, Item* item) { return ref_new(5, net, item, nullptr, nullptr); }
// The third slot takes a pad or a via without recording which. Both ref_pad and ref_via return it
// for kind 5, so the caller must know what the member is.
ItemRef* ref_make_net_member(NetRec* net, void* member) { return ref_new(5, net, nullptr, member, nullptr); }
ItemRef* ref_make_pad(PadNode* pad) { return ref_new(6, pad, nullptr, nullptr, nullptr); }
ItemRef* ref_make_pad_on_layer(PadNode* pad, LayerRec* layer)
{
    return ref_new(6, pad, nullptr, layer, nullptr);
}
ItemRef* ref_make_via(ListHead* list, Via* via) { return ref_new(7, list, via, nullptr, nullptr); }
ItemRef* ref_make_via_on_layer(ListHead* list, Via* via, LayerRec* layer) { return ref_new(7, list, via, layer, nullptr); }
ItemRef* ref_make_marker() { return ref_new(8, nullptr, nullptr, nullptr, nullptr); }
ItemRef* ref_make_vertex(ListHead* list, Item* item, VertexNode* v) { return ref_new(9, list, item, v, nullptr); }
// Both ends are stored, the start in the third slot and the end in the fourth.
ItemRef* ref_make_segment(ListHead* list, Item* item, VertexNode* a, VertexNode* b) { return ref_new(10, list, item, a, b); }
ItemRef* ref_make_comp_refdes(Component* c, Item* item) { return ref_new(15, c, item, nullptr, nullptr); }
ItemRef* ref_make_comp_device(Component* c, Item* item) { return ref_new(16, c, item, nullptr, nullptr); }
ItemRef* ref_make_comp_graphic(Component* c, Item* item) { return ref_new(17, c, item, nullptr, nullptr); }
ItemRef* ref_make_poly_vertex(ListHead* list, Item* item, VertexNode* v) { return ref_new(30, list, item, v, nullptr); }
ItemRef* ref_make_poly_segment(ListHead* list, Item* item, VertexNode* a, VertexNode* b)
{
    return ref_new(31, list, item, a, b);
}
ItemRef* ref_make_void_vertex(ListHead* list, Item* item, Item* hole, VertexNode* v)
{
    return ref_new(32, list, item, hole, v);
}
// Same kind as the overload above but with no vertex, so ref_vertex gives null for it and the hole
// is still found through ref_void.
ItemRef* ref_make_void_vertex(ListHead* list, Item* item, Item* hole) { return ref_new(32, list, item, hole, nullptr); }
// The hole occupies the third slot, which leaves room for the start vertex only; ref_end_vertex
// derives the end from the start's next link.
ItemRef* ref_make_void_segment(ListHead* list, Item* item, Item* hole, VertexNode* v)
{
    return ref_new(33, list, item, hole, v);
}
ItemRef* ref_make_void_whole(ListHead* list, Item* item, Item* hole) { return ref_new(34, list, item, hole, nullptr); }
ItemRef* ref_make_comp_pad(Component* c, PadNode* pad) { return ref_new(35, c, pad, nullptr, nullptr); }
ItemRef* ref_make_align_pin(AlignPin* pin) { return ref_new(36, pin, nullptr, nullptr, nullptr); }
ItemRef* ref_make_test_point(void* point, NetRec* net) { return ref_new(37, point, net, nullptr, nullptr); }
ItemRef* ref_make_fixture_obj(void* obj, Fixture* fx) { return ref_new(39, obj, fx, nullptr, nullptr); }
ItemRef* ref_make_fixture_point(void* point, Fixture* fx) { return ref_new(40, point, fx, nullptr, nullptr); }
// Kind 41 has the same layout as kind 39. ref_fixture_obj accepts both, ref_fixture_obj2 only this
// one.
ItemRef* ref_make_fixture_obj2(void* obj, Fixture* fx) { return ref_new(41, obj, fx, nullptr, nullptr); }
// The first slot holds the layer here, not a list, so ref_owner_list and ref_object_list return
// null for tool paths.
ItemRef* ref_make_nc_path(LayerRec* layer, NcPath* path) { return ref_new(45, layer, path, nullptr, nullptr); }
ItemRef* ref_make_nc_vertex(LayerRec* layer, NcPath* path, NcLoc* loc) { return ref_new(46, layer, path, loc, nullptr); }
ItemRef* ref_make_symbol(ListHead* list, SymInst* inst) { return ref_new(50, list, inst, nullptr, nullptr); }
ItemRef* ref_make_drill_seq(ListHead* list, SymDrillSeq* seq) { return ref_new(51, list, seq, nullptr, nullptr); }
ItemRef* ref_make_drill_hit(ListHead* list, SymDrillHit* hit) { return ref_new(52, list, hit, nullptr, nullptr); }
ItemRef* ref_make_step_image(ListHead* list, StepImage* image) { return ref_new(58, list, image, nullptr, nullptr); }

// Appending twins.
ItemRef* ref_make_item_to(ListHead* to, ListHead* list, Item* item) { return ref_append_new(to, ref_make_item(list, item)); }
ItemRef* ref_make_item_on_layer_to(ListHead* to, ListHead* list, Item* item, LayerRec* layer)
{
    return ref_append_new(to, ref_make_item_on_layer(list, item, layer));
}
ItemRef* ref_make_comp_pin_to(ListHead* to, Component* c, CompPin* pin) { return ref_append_new(to, ref_make_comp_pin(c, pin)); }
ItemRef* ref_make_comp_pin_on_layer_to(ListHead* to, Component* c, CompPin* pin, LayerRec* layer)
{
    return ref_append_new(to, ref_make_comp_pin_on_layer(c, pin, layer));
}
ItemRef* ref_make_component_to(ListHead* to, Component* c) { return ref_append_new(to, ref_make_component(c)); }
ItemRef* ref_make_pad_to(ListHead* to, PadNode* pad) { return ref_append_new(to, ref_make_pad(pad)); }
ItemRef* ref_make_pad_on_layer_to(ListHead* to, PadNode* pad, LayerRec* layer)
{
    return ref_append_new(to, ref_make_pad_on_layer(pad, layer));
}
ItemRef* ref_make_via_to(ListHead* to, ListHead* list, Via* via) { return ref_append_new(to, ref_make_via(list, via)); }
ItemRef* ref_make_via_on_layer_to(ListHead* to, ListHead* list, Via* via, LayerRec* layer)
{
    return ref_append_new(to, ref_make_via_on_layer(list, via, layer));
}
ItemRef* ref_make_marker_to(ListHead* to) { return ref_append_new(to, ref_make_marker()); }
ItemRef* ref_make_comp_pad_to(ListHead* to, Component* c, PadNode* pad) { return ref_append_new(to, ref_make_comp_pad(c, pad)); }
ItemRef* ref_make_footprint_pin_to(ListHead* to, FootprintDef* footprint, CompPin* pin)
{
    return ref_append_new(to, ref_make_footprint_pin(footprint, pin));
}
ItemRef* ref_make_net_to(ListHead* to, NetRec* net)
{
    return ref_append_new(to, ref_make_net(net));
}
ItemRef* ref_make_net_item_to(ListHead* to, NetRec* net, Item* item)
{
    return ref_append_new(to, ref_make_net_item(net, item));
}
ItemRef* ref_make_net_member_to(ListHead* to, NetRec* net, void* member)
{
    return ref_append_new(to, ref_make_net_member(net, member));
}
ItemRef* ref_make_vertex_to(ListHead* to, ListHead* list, Item* item, VertexNode* vertex)
{
    return ref_append_new(to, ref_make_vertex(list, item, vertex));
}
ItemRef* ref_make_segment_to(ListHead* to, ListHead* list, Item* item, VertexNode* start, VertexNode* end)
{
    return ref_append_new(to, ref_make_segment(list, item, start, end));
}
ItemRef* ref_make_comp_refdes_to(ListHead* to, Component* component, Item* item)
{
    return ref_append_new(to, ref_make_comp_refdes(component, item));
}
ItemRef* ref_make_comp_device_to(ListHead* to, Component* component, Item* item)
{
    return ref_append_new(to, ref_make_comp_device(component, item));
}
ItemRef* ref_make_comp_graphic_to(ListHead* to, Component* component, Item* item)
{
    return ref_append_new(to, ref_make_comp_graphic(component, item));
}
ItemRef* ref_make_poly_vertex_to(ListHead* to, ListHead* list, Item* item, VertexNode* vertex)
{
    return ref_append_new(to, ref_make_poly_vertex(list, item, vertex));
}
ItemRef* ref_make_poly_segment_to(ListHead* to, ListHead* list, Item* item, VertexNode* start, VertexNode* end)
{
    return ref_append_new(to, ref_make_poly_segment(list, item, start, end));
}
ItemRef* ref_make_void_vertex_to(ListHead* to, ListHead* list, Item* item, Item* hole, VertexNode* vertex)
{
    return ref_append_new(to, ref_make_void_vertex(list, item, hole, vertex));
}
ItemRef* ref_make_void_segment_to(ListHead* to, ListHead* list, Item* item, Item* hole, VertexNode* start)
{
    return ref_append_new(to, ref_make_void_segment(list, item, hole, start));
}
ItemRef* ref_make_void_whole_to(ListHead* to, ListHead* list, Item* item, Item* hole)
{
    return ref_append_new(to, ref_make_void_whole(list, item, hole));
}
ItemRef* ref_make_align_pin_to(ListHead* to, AlignPin* pin)
{
    return ref_append_new(to, ref_make_align_pin(pin));
}
ItemRef* ref_make_test_point_to(ListHead* to, void* point, NetRec* net)
{
    return ref_append_new(to, ref_make_test_point(point, net));
}
ItemRef* ref_make_fixture_obj_to(ListHead* to, void* object, Fixture* fixture)
{
    return ref_append_new(to, ref_make_fixture_obj(object, fixture));
}
ItemRef* ref_make_fixture_point_to(ListHead* to, void* point, Fixture* fixture)
{
    return ref_append_new(to, ref_make_fixture_point(point, fixture));
}
ItemRef* ref_make_fixture_obj2_to(ListHead* to, void* object, Fixture* fixture)
{
    return ref_append_new(to, ref_make_fixture_obj2(object, fixture));
}
ItemRef* ref_make_nc_path_to(ListHead* to, LayerRec* layer, NcPath* path)
{
    return ref_append_new(to, ref_make_nc_path(layer, path));
}
ItemRef* ref_make_nc_vertex_to(ListHead* to, LayerRec* layer, NcPath* path, NcLoc* location)
{
    return ref_append_new(to, ref_make_nc_vertex(layer, path, location));
}
ItemRef* ref_make_symbol_to(ListHead* to, ListHead* list, SymInst* instance)
{
    return ref_append_new(to, ref_make_symbol(list, instance));
}
ItemRef* ref_make_drill_seq_to(ListHead* to, ListHead* list, SymDrillSeq* sequence)
{
    return ref_append_new(to, ref_make_drill_seq(list, sequence));
}
ItemRef* ref_make_drill_hit_to(ListHead* to, ListHead* list, SymDrillHit* hit)
{
    return ref_append_new(to, ref_make_drill_hit(list, hit));
}
ItemRef* ref_make_step_image_to(ListHead* to, ListHead* list, StepImage* image)
{
    return ref_append_new(to, ref_make_step_image(list, image));
}

// Lists.
ItemRef* ref_list_append(ListHead* list, ItemRef* ref)
{
    if (!list || !ref)
        return nullptr;
    slist_append(list, ref);
    return ref;
}

// Moves all of source to the end of destination without visiting the records, and leaves source
// empty but usable. Note the order, source first. The two must be different lists. An empty or
// null source counts as success, a null destination as failure.
int ref_list_append_list(ListHead* source, ListHead* destination)
{
    if (!destination)
        return 0;
    if (!source || !source->first)
        return 1;
    if (!destination->first)
        destination->first = source->first;
    else
        static_cast<ItemRef*>(destination->last)->next = static_cast<ItemRef*>(source->first);
    destination->last = source->last;
    destination->count += source->count;
    source->first = source->last = nullptr;
    source->count = 0;
    return 1;
}

// Finds the record by address, not by ref_equal, because the walk also has to supply the
// predecessor for unlinking. The record comes back with a cleared next link and belongs to the
// caller, who must append or release it; null means it was not in this list.
ItemRef* ref_list_remove(ListHead* list, ItemRef* ref)
{
    if (!list || !ref)
        return nullptr;
    ItemRef* prev = nullptr;
    for (auto* r = static_cast<ItemRef*>(list->first); r; prev = r, r = r->next) {
        if (r == ref) {
            slist_unlink_at(list, prev, r->next);
            r->next = nullptr;
            return r;
        }
    }
    return nullptr;
}

ItemRef* ref_list_pop(ListHead* list)
{
    // An empty list has a null first, which ref_list_remove turns into a null result.
    return list ? ref_list_remove(list, static_cast<ItemRef*>(list->first)) : nullptr;
}

// Moves the matching references in their order and returns how many. With kinds 1, 3, 1, 6 and
// kind 1 wanted, source keeps 3, 6, destination gains both 1s, and the result is 2. The lists must
// be different, since records appended to the one being walked would be met again.
int ref_list_move_kind(ListHead* source, ListHead* destination, int kind)
{
    if (!source || !destination)
        return 0;
    int moved = 0;
    ItemRef* prev = nullptr;
    auto* r = static_cast<ItemRef*>(source->first);
    while (r) {
        // The next link is saved first because appending to destination clears it.
        ItemRef* next = r->next;
        if (r->kind == kind) {
            slist_unlink_at(source, prev, next);
            ref_list_append(destination, r);
            ++moved;
        } else {
            // The predecessor advances only past records that stay; after a removal it is still
            // the right neighbour for the next one.
            prev = r;
        }
        r = next;
    }
    return moved;
}

// Counts by walking the links and does not consult the stored count.
int ref_list_count(ListHead* list)
{
    int n = 0;
    for (auto* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r; r = r->next)
        ++n;
    return n;
}

// A null list counts as empty.
int lst_is_empty(ListHead* list)
{
    return !list || !list->first ? 1 : 0;
}

// Compares the kind and all four slots by address and ignores the list link and drop mark. A
// reference with a layer thus differs from one to the same object without it, and null equals
// nothing, not even null.
int ref_equal(ItemRef* a, ItemRef* b)
{
    return a && b && a->kind == b->kind && a->w1 == b->w1 && a->w2 == b->w2 && a->w3 == b->w3 &&
                   a->w4 == b->w4
               ? 1
               : 0;
}

// Returns the list's own record that equals ref, which need not be in the list itself, so a
// temporary reference can serve as the search key.
ItemRef* ref_list_find(ListHead* list, ItemRef* ref)
{
    for (auto* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r; r = r->next)
        if (ref_equal(r, ref))
            return r;
    return nullptr;
}

// Only flags the record; it stays linked until ref_list_purge runs. Code that is walking a list
// can mark entries without disturbing the links it follows.
int ref_mark_drop(ItemRef* ref)
{
    if (!ref)
        return 0;
    ref->drop = 1;
    return 1;
}

int ref_unmark_drop(ItemRef* ref)
{
    if (!ref)
        return 0;
    ref->drop = 0;
    return 1;
}

// Takes out and recycles the records marked by ref_mark_drop. The result is a yes or no, not a
// count: three dropped records still give 1. Pointers to dropped records are invalid afterwards,
// as the pool may hand them out again.
int ref_list_purge(ListHead* list)
{
    if (!list)
        return 0;
    int removed = 0;
    ItemRef* prev = nullptr;
    auto* r = static_cast<ItemRef*>(list->first);
    while (r) {
        ItemRef* next = r->next;
        if (r->drop) {
            // The highlight has to go first, while the slots still name the object; once the
            // record is released nothing here would lead back to it.
            ref_unhighlight(r);
            slist_unlink_at(list, prev, next);
            ref_release(r);
            removed = 1;
        } else {
            prev = r;
        }
        r = next;
    }
    return removed;
}

// Accessors.
namespace {

bool kind_in(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

// The kinds whose second slot is an Item. Kind 5 is among them, but its slot is null when the
// reference names the net itself or a member.
bool is_item_kind(int k) { return kind_in(k, {1, 5, 9, 10, 15, 16, 17, 30, 31, 32, 33, 34}); }

}  // namespace

// For kinds 32 to 34 this is the polygon that contains the hole; the hole itself comes from
// ref_void.
Item* ref_item(ItemRef* ref)
{
    return ref && is_item_kind(ref->kind) ? static_cast<Item*>(ref->w2) : nullptr;
}

int ref_set_item(ItemRef* ref, Item* item)
{
    if (!ref || !is_item_kind(ref->kind))
        return 0;
    // Only the item changes. The list, vertices or hole in the other slots stay as they were and
    // must still fit the new item.
    ref->w2 = item;
    return 1;
}

ListHead* ref_owner_list(ItemRef* ref)
{
    return ref && kind_in(ref->kind, {1, 9, 10, 30, 31, 32, 33, 34}) ? static_cast<ListHead*>(ref->w1) : nullptr;
}

// For kinds 15 to 17 and 35 the component is the owner of the text, graphic or pad that the second
// slot names.
Component* ref_component(ItemRef* ref)
{
    return ref && kind_in(ref->kind, {3, 4, 15, 16, 17, 19, 35}) ? static_cast<Component*>(ref->w1) : nullptr;
}

FootprintDef* ref_footprint(ItemRef* ref)
{
    return ref && ref->kind == 2 ? static_cast<FootprintDef*>(ref->w1) : nullptr;
}

CompPin* ref_pin(ItemRef* ref)
{
    return ref && kind_in(ref->kind, {2, 3, 19}) ? static_cast<CompPin*>(ref->w2) : nullptr;
}

// Gives a net only where the reference itself stores one. For the net an item, pin, pad or via
// belongs to, use ref_item_net.
NetRec* ref_net(ItemRef* ref)
{
    if (!ref)
        return nullptr;
    if (ref->kind == 5)
        return static_cast<NetRec*>(ref->w1);
    return ref->kind == 37 ? static_cast<NetRec*>(ref->w2) : nullptr;
}

namespace {

// The one place that knows where each kind keeps its pad, shared by the getter and the setter. It
// returns the slot's address, so null means the kind has no pad, while a slot holding null is
// still a slot. A null ref is switched as 0 and falls to the default.
void** pad_slot(ItemRef* ref)
{
    switch (ref ? ref->kind : 0) {
    case 5: return &ref->w3;
    case 6: return &ref->w1;
    case 35: return &ref->w2;
    default: return nullptr;
    }
}

}  // namespace

PadNode* ref_pad(ItemRef* ref)
{
    void** slot = pad_slot(ref);
    return slot ? static_cast<PadNode*>(*slot) : nullptr;
}

int ref_set_pad(ItemRef* ref, PadNode* pad)
{
    void** slot = pad_slot(ref);
    if (!slot)
        return 0;
    *slot = pad;
    return 1;
}

Via* ref_via(ItemRef* ref)
{
    if (!ref)
        return nullptr;
    if (ref->kind == 5)
        return static_cast<Via*>(ref->w3);
    return ref->kind == 7 ? static_cast<Via*>(ref->w2) : nullptr;
}

ListHead* ref_via_list(ItemRef* ref)
{
    return ref && ref->kind == 7 ? static_cast<ListHead*>(ref->w1) : nullptr;
}

// For a segment this is its start. Hole kinds use the fourth slot because the hole itself takes
// the third.
VertexNode* ref_vertex(ItemRef* ref)
{
    if (!ref)
        return nullptr;
    if (kind_in(ref->kind, {9, 10, 30, 31}))
        return static_cast<VertexNode*>(ref->w3);
    return kind_in(ref->kind, {32, 33}) ? static_cast<VertexNode*>(ref->w4) : nullptr;
}

VertexNode* ref_end_vertex(ItemRef* ref)
{
    if (!ref)
        return nullptr;
    if (kind_in(ref->kind, {10, 31}))
        return static_cast<VertexNode*>(ref->w4);
    // The vertices form a ring, so a segment that starts at the last vertex ends at the first, and
    // next is enough without a special case.
    if (ref->kind == 33 && ref->w4)
        return static_cast<VertexNode*>(ref->w4)->next;
    return nullptr;
}

Item* ref_void(ItemRef* ref)
{
    return ref && kind_in(ref->kind, {32, 33, 34}) ? static_cast<Item*>(ref->w3) : nullptr;
}

LayerRec* ref_stored_layer(ItemRef* ref)
{
    if (!ref)
        return nullptr;
    if (kind_in(ref->kind, {1, 6}))
        return static_cast<LayerRec*>(ref->w4);
    if (kind_in(ref->kind, {3, 7, 19, 22}))
        return static_cast<LayerRec*>(ref->w3);
    return kind_in(ref->kind, {45, 46}) ? static_cast<LayerRec*>(ref->w1) : nullptr;
}

AlignPin* ref_align_pin(ItemRef* ref) { return ref && ref->kind == 36 ? static_cast<AlignPin*>(ref->w1) : nullptr; }
void* ref_test_point(ItemRef* ref) { return ref && ref->kind == 37 ? ref->w1 : nullptr; }
void* ref_fixture_obj(ItemRef* ref) { return ref && kind_in(ref->kind, {39, 41}) ? ref->w1 : nullptr; }
void* ref_fixture_obj2(ItemRef* ref) { return ref && ref->kind == 41 ? ref->w1 : nullptr; }
Fixture* ref_fixture(ItemRef* ref)
{
    return ref && kind_in(ref->kind, {39, 41}) ? static_cast<Fixture*>(ref->w2) : nullptr;
}
void* ref_fixture_point(ItemRef* ref) { return ref && ref->kind == 40 ? ref->w1 : nullptr; }
NcPath* ref_nc_path(ItemRef* ref) { return ref && kind_in(ref->kind, {45, 46}) ? static_cast<NcPath*>(ref->w2) : nullptr; }
NcLoc* ref_nc_vertex(ItemRef* ref) { return ref && ref->kind == 46 ? static_cast<NcLoc*>(ref->w3) : nullptr; }
SymInst* ref_symbol_instance(ItemRef* ref) { return ref && ref->kind == 50 ? static_cast<SymInst*>(ref->w2) : nullptr; }
SymDrillSeq* ref_drill_sequence(ItemRef* ref)
{
    return ref && ref->kind == 51 ? static_cast<SymDrillSeq*>(ref->w2) : nullptr;
}
SymDrillHit* ref_drill_hit(ItemRef* ref) { return ref && ref->kind == 52 ? static_cast<SymDrillHit*>(ref->w2) : nullptr; }
StepImage* ref_step_image(ItemRef* ref) { return ref && ref->kind == 58 ? static_cast<StepImage*>(ref->w2) : nullptr; }
ListHead* ref_object_list(ItemRef* ref)
{
    return ref && kind_in(ref->kind, {50, 51, 52, 58}) ? static_cast<ListHead*>(ref->w1) : nullptr;
}

// Answers where the object lies, which for items and pads is read from the object and not from the
// reference: an item reference made for a particular layer still reports item->layer. Component
// pins and vias have no single layer of their own, so only a layer stored in the reference is
// given, or null if none was.
LayerRec* ref_object_layer(ItemRef* ref)
{
    if (!ref)
        return nullptr;
    if (kind_in(ref->kind, {1, 9, 10, 15, 16, 17, 30, 31, 32, 33})) {
        auto* item = static_cast<Item*>(ref->w2);
        return item ? item->layer : nullptr;
    }
    if (kind_in(ref->kind, {3, 7, 19, 22, 45, 46}))
        return ref_stored_layer(ref);
    if (kind_in(ref->kind, {6, 35})) {
        PadNode* pad = ref_pad(ref);
        return pad ? pad->layer : nullptr;
    }
    return nullptr;
}

NetRec* ref_item_net(ItemRef* ref)
{
    if (!ref)
        return nullptr;
    switch (ref->kind) {
    case 1:
        // An item has no net field, so its net is looked up through itm_owner.
        return static_cast<NetRec*>(itm_owner(static_cast<Item*>(ref->w2)));
    case 3:
    case 19: {
        auto* pin = static_cast<CompPin*>(ref->w2);
        return pin ? pin->net : nullptr;
    }
    case 5:
        return static_cast<NetRec*>(ref->w1);
    case 6: {
        auto* pad = static_cast<PadNode*>(ref->w1);
        return pad ? pad->net : nullptr;
    }
    case 7: {
        auto* via = static_cast<Via*>(ref->w2);
        return via ? via->net : nullptr;
    }
    default:
        return nullptr;
    }
}

// Highlighting.
namespace {

constexpr std::uint8_t kHigh = 0x80;

// Touches bit 7 only, because the other bits of a flags byte carry unrelated marks: 0x40 becomes
// 0xC0 when set and 0x40 again when cleared.
void flag_set(std::uint8_t* flags, int on)
{
    *flags = on ? std::uint8_t(*flags | kHigh) : std::uint8_t(*flags & ~kHigh);
}

void ring_unmark(ListHead* ring)
{
    VertexNode* first = vtx_first(ring);
    // The walk relies on vtx_next giving null after the last vertex; following the raw next link
    // would circle the ring for ever.
    for (VertexNode* v = first; v; v = vtx_next(v))
        vtx_mark(v, 0);
}

// Marks a vertex; on a closed ring its last vertex stands on the first too.
void mark_ring_vertex(ListHead* ring, VertexNode* v, int closed, int on)
{
    if (!v)
        return;
    vtx_mark(v, on);
    if (closed && v == vtx_last(ring))
        vtx_mark(vtx_first(ring), on);
}

void item_flag(Item* item, int on)
{
    if (on)
        itm_highlight(item);
    else
        itm_unhighlight(item);
}

void item_clear_all(Item* item)
{
    itm_unhighlight(item);
    ring_unmark(itm_vertices(item));
}

}  // namespace

// Returns 1 when the kind has a highlight, even if the object pointer is null and nothing was
// changed, and 0 for a null ref or a kind without one. Highlights live in the objects, not in the
// references, so two references to one object share a single mark.
int ref_set_highlight(ItemRef* ref, int on)
{
    if (!ref)
        return 0;
    // Cast ahead for every kind but used only in the cases where the second slot is an Item;
    // elsewhere it may be a pin, a via or something else.
    auto* item = static_cast<Item*>(ref->w2);
    switch (ref->kind) {
    case 1:
        if (item) {
            item_flag(item, on);
            // Vertex marks may be left from vertex or segment references to the same item, so
            // switching the item off clears them as well.
            if (!on)
                ring_unmark(itm_vertices(item));
        }
        return 1;
    case 2:
    case 3:
    case 19:
        if (auto* pin = static_cast<CompPin*>(ref->w2))
            flag_set(&pin->flags, on);
        return 1;
    case 4:
        if (auto* c = static_cast<Component*>(ref->w1))
            flag_set(&c->flags, on);
        return 1;
    case 5:
        if (auto* net = static_cast<NetRec*>(ref->w1)) {
            if (on)
                net_mark(net);
            else
                net_unmark(net);
        }
        return 1;
    case 6:
    case 35:
        if (PadNode* pad = ref_pad(ref))
            flag_set(&pad->flags, on);
        return 1;
    case 7:
    case 22:
        if (auto* via = static_cast<Via*>(ref->w2))
            flag_set(&via->flags, on);
        return 1;
    // A marker has nothing to highlight but reports success, so it does not make a whole list
    // report failure.
    case 8:
        return 1;
    case 9:
    case 30:
        if (item) {
            // Lines are open, so their last vertex does not stand for the first; every other kind
            // of item is treated as closed.
            mark_ring_vertex(itm_vertices(item), static_cast<VertexNode*>(ref->w3), itm_kind(item) != kItemLine, on);
            item_flag(item, on);
            // Switching off clears the whole outline, including vertices marked through other
            // references to the same item.
            if (!on)
                ring_unmark(itm_vertices(item));
        }
        return 1;
    case 10:
    case 31:
        if (item) {
            ListHead* ring = itm_vertices(item);
            // A segment marks its two ends and leaves the item's own highlight alone when switched
            // on. Only the end can be the closing vertex, so only it passes the closed test; the
            // start is marked by itself.
            mark_ring_vertex(ring, static_cast<VertexNode*>(ref->w4), itm_kind(item) != kItemLine, on);
            mark_ring_vertex(ring, static_cast<VertexNode*>(ref->w3), 0, on);
            if (!on)
                item_clear_all(item);
        }
        return 1;
    case 15:
    case 16:
    case 17:
        if (item)
            item_flag(item, on);
        return 1;
    case 32:
        if (item) {
            auto* hole = static_cast<Item*>(ref->w3);
            ListHead* ring = itm_vertices(hole);
            mark_ring_vertex(ring, static_cast<VertexNode*>(ref->w4), 1, on);
            // The marked vertex lies on the hole's ring, but the highlight goes on the polygon
            // around it.
            item_flag(item, on);
            if (!on)
                ring_unmark(ring);
        }
        return 1;
    case 33:
        if (item) {
            auto* hole = static_cast<Item*>(ref->w3);
            ListHead* ring = itm_vertices(hole);
            auto* start = static_cast<VertexNode*>(ref->w4);
            if (start) {
                vtx_mark(start, on);
                // With vertices a, b, c, d where d closes the ring, a segment from c marks c and
                // d, and a too because d is the last.
                mark_ring_vertex(ring, start->next, 1, on);
            }
            if (!on) {
                // Switching off also takes the highlight from the surrounding polygon, though
                // switching a segment on does not set it.
                itm_unhighlight(item);
                ring_unmark(ring);
            }
        }
        return 1;
    case 45:
        if (ref->w2)
            nc_path_highlight(static_cast<NcPath*>(ref->w2), on);
        return 1;
    case 46:
        if (ref->w3)
            nc_loc_highlight(static_cast<NcLoc*>(ref->w3), on);
        return 1;
    case 50:
        if (auto* inst = static_cast<SymInst*>(ref->w2)) {
            if (on)
                sym_inst_highlight(inst);
            else
                sym_inst_unhighlight(inst);
        }
        return 1;
    case 51:
        if (auto* seq = static_cast<SymDrillSeq*>(ref->w2)) {
            if (on)
                sym_drill_seq_highlight(seq);
            else
                sym_drill_seq_unhighlight(seq);
        }
        return 1;
    case 52:
        if (auto* hit = static_cast<SymDrillHit*>(ref->w2)) {
            if (on)
                sym_hit_set_highlight(hit);
            else
                sym_hit_clear_highlight(hit);
        }
        return 1;
    case 58:
        if (ref->w2)
            pnl_image_highlight(static_cast<StepImage*>(ref->w2), on);
        return 1;
    default:
        return 0;
    }
}

int ref_highlight(ItemRef* ref) { return ref_set_highlight(ref, 1); }
int ref_unhighlight(ItemRef* ref) { return ref_set_highlight(ref, 0); }

// Returns 1 only if every reference took the change; an empty or null list also gives 1.
int ref_list_set_highlight(ListHead* list, int on)
{
    // a kind without a highlight (tooling points, test points, fixture pins)
    // is passed over: stopping there would leave the objects after it
    // unmarked, or marked for good when the list is unhighlighted
    int all = 1;
    for (auto* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r; r = r->next)
        if (!ref_set_highlight(r, on))
            all = 0;
    return all;
}

int ref_list_highlight(ListHead* list) { return ref_list_set_highlight(list, 1); }
int ref_list_unhighlight(ListHead* list) { return ref_list_set_highlight(list, 0); }

// Reads the mark back from the object, so the answer is also yes if another reference, or other
// code, set it.
int ref_is_highlighted(ItemRef* ref)
{
    if (!ref)
        return 0;
    switch (ref->kind) {
    case 1:
    case 15:
    case 16:
    case 17:
        return itm_is_highlighted(static_cast<Item*>(ref->w2));
    case 2:
    case 3:
    case 19: {
        auto* pin = static_cast<CompPin*>(ref->w2);
        return pin && (pin->flags & kHigh) ? 1 : 0;
    }
    case 4: {
        auto* c = static_cast<Component*>(ref->w1);
        return c && (c->flags & kHigh) ? 1 : 0;
    }
    case 5:
        return ref->w1 && net_is_marked(static_cast<NetRec*>(ref->w1)) ? 1 : 0;
    case 6:
    case 35:
        return pad_is_highlighted(ref_pad(ref));
    case 7:
    case 22: {
        auto* via = static_cast<Via*>(ref->w2);
        return via && (via->flags & kHigh) ? 1 : 0;
    }
    case 9:
    case 10:
    case 30:
    case 31:
        // For a segment the start vertex alone decides. A neighbouring segment that ends there
        // marks the same vertex, so it can make this one look highlighted.
        return vtx_is_marked(static_cast<VertexNode*>(ref->w3));
    case 32:
        return vtx_is_marked(static_cast<VertexNode*>(ref->w4));
    case 33:
        // Hole segments are judged by their end vertex, one of the two that ref_set_highlight
        // marks.
        return vtx_is_marked(ref_end_vertex(ref));
    case 45:
        return ref->w2 && nc_path_is_highlighted(static_cast<NcPath*>(ref->w2)) ? 1 : 0;
    case 46:
        return ref->w3 && nc_loc_is_highlighted(static_cast<NcLoc*>(ref->w3)) ? 1 : 0;
    case 51:
        return ref->w2 && sym_drill_seq_is_highlighted(static_cast<SymDrillSeq*>(ref->w2)) ? 1 : 0;
    case 52:
        return ref->w2 && sym_hit_highlighted(static_cast<SymDrillHit*>(ref->w2)) ? 1 : 0;
    default:
        return 0;
    }
}

// Reference groups.
struct RefGroup {
    ListHead* refs;
    std::int32_t tag;
    RefGroup* next;
};

// Appends an empty group and returns it. The group is linked only after its list exists, so on
// failure the groups are left unchanged and nothing stays allocated.
RefGroup* refgrp_add(ListHead* groups, int tag)
{
    if (!groups)
        return nullptr;
    auto* g = static_cast<RefGroup*>(mem_alloc(sizeof(RefGroup)));
    if (!g)
        return nullptr;
    g->refs = lst_new();
    if (!g->refs) {
        mem_free(g, sizeof(RefGroup));
        return nullptr;
    }
    g->tag = tag;
    slist_append(groups, g);
    return g;
}

ListHead* refgrp_refs(RefGroup* group) { return group ? group->refs : nullptr; }
int refgrp_tag(RefGroup* group) { return group ? group->tag : 0; }

// Returns the group that followed, so a loop can remove while it walks. The group must be in this
// list: for a stranger slist_prev_of would return the last record, and the unlinking would then
// damage the list.
RefGroup* refgrp_remove(ListHead* groups, RefGroup* group)
{
    if (!groups || !group)
        return nullptr;
    // Read before the group is freed, for both the unlinking and the result.
    RefGroup* next = group->next;
    slist_unlink_at(groups, slist_prev_of(groups, group), next);
    // The references go back to the pool; only the list head and the group are returned to the
    // allocator.
    ref_release_list(group->refs);
    mem_free(group->refs, sizeof(ListHead));
    mem_free(group, sizeof(RefGroup));
    return next;
}

// Removes from the front each time, so the search for a predecessor ends at once. The groups head
// is freed too, so it must be a separately allocated one and the caller's pointer is dead
// afterwards.
int refgrp_free_all(ListHead* groups)
{
    if (!groups)
        return 0;
    for (auto* g = static_cast<RefGroup*>(groups->first); g;)
        g = refgrp_remove(groups, g);
    mem_free(groups, sizeof(ListHead));
    return 1;
}

int refgrp_count_nonempty(ListHead* groups)
{
    int n = 0;
    for (auto* g = groups ? static_cast<RefGroup*>(groups->first) : nullptr; g; g = g->next)
        if (g->refs && g->refs->first)
            ++n;
    return n;
}

int refgrp_any_nonempty(ListHead* groups) { return refgrp_count_nonempty(groups) ? 1 : 0; }

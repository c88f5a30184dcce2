// Pick row of nets: a net is hit by its items (the union of their boxes
// first), then its pads, its vias and its pin references, in that order.
// The find-one handler names the net; the collector names the member that hit.
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/pick_internal.h"

namespace {

// What hit a net: nothing, the net as a whole, or one member.
struct NetHit {
    // Whole goes with a null member. With ItemMember the pointer is an Item, with Member it is a
    // PadNode, a Via or a pin reference node, so kind has to be checked before member is cast.
    enum Kind { None, Whole, ItemMember, Member } kind = None;
    void* member = nullptr;
};

// Returns false for a null or empty list and leaves *out as it was. The first box is copied, not
// joined, so the caller's zeroed box never pulls the union towards the origin.
bool union_of_items(ListHead* items, Box* out)
{
    bool any = false;
    for (auto* item = static_cast<Item*>(items ? items->first : nullptr); item; item = item->next) {
        if (!any)
            *out = item->box;
        else
            geo_box_union(out, &item->box);
        any = true;
    }
    return any;
}

// The item test of a net; the members' positions come after it.
NetHit items_hit(AppState* app, SelectionFilter* f, NetRec* net, const Box& area, int crossing, int mode)
{
    Box u{};
    if (!union_of_items(net_items(net), &u))
        return {};
    // The union settles the clear cases without walking the items again: wholly inside with mode
    // 0, or wholly apart with mode 1, takes the net as a whole.
    bool overlap = geo_boxes_overlap(&u, &area) != 0;
    bool inside = overlap && geo_box_containment(&u, &area) == 1;
    if ((inside && mode == 0) || (!overlap && mode == 1))
        return {NetHit::Whole, nullptr};
    // Single items are tried only when the union overlaps the area, and then for mode 1, or for a
    // crossing pick whose union is not wholly inside.
    if (!overlap || !(mode == 1 || (crossing && !inside)))
        return {};
    // No null test is needed on the list, because union_of_items has found at least one item in
    // it.
    for (auto* item = static_cast<Item*>(net_items(net)->first); item; item = item->next)
        if (edit_filter_has_draw_layer(f, item->layer) && pick_item_hit(app, item, &area, crossing, mode))
            return {NetHit::ItemMember, item};
    return {};
}

// Pads, vias and pins count by their position alone, not by their size. Only the pads are held
// against the filter's flash layers.
NetHit members_hit(SelectionFilter* f, NetRec* net, const Box& area)
{
    ListHead* pads = net_pads(net);
    for (auto* pad = static_cast<PadNode*>(pads ? pads->first : nullptr); pad; pad = pad->next)
        if (edit_filter_has_flash_layer(f, pad->layer) && geo_point_in_box(pad->x, pad->y, &area))
            return {NetHit::Member, pad};
    ListHead* vias = net_vias(net);
    for (auto* via = static_cast<Via*>(vias ? vias->first : nullptr); via; via = via->next)
        if (geo_point_in_box(via->x, via->y, &area))
            return {NetHit::Member, via};
    for (void* node = net_pin_ref_first(net); node; node = net_pin_ref_next(node)) {
        CompPin* pin = net_pin_ref_pin(node);
        Component* c = net_pin_ref_component(node);
        if (!pin)
            continue;
        // The point tested is the one cmp_place_point gives for the pin on its component, not the
        // pin's own x, y.
        DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
        if (geo_point_in_box(at.x, at.y, &area))
            return {NetHit::Member, node};
    }
    return {};
}

NetHit net_hit(AppState* app, SelectionFilter* f, NetRec* net, const Box& area, int crossing, int mode)
{
    // Members are looked at only when the items give no hit, which includes a net without items.
    NetHit hit = items_hit(app, f, net, area, crossing, mode);
    return hit.kind != NetHit::None ? hit : members_hit(f, net, area);
}

}  // namespace

ItemRef* pick_find_nets(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                        SelectionFilter* f)
{
    if (pick_cursor_foreign(f, 31))
        return nullptr;
    bool resume = pick_cursor_begin(f, 31);
    if (pick_context(app) != PickContext::Board) {
        pick_cursor_reset(f);
        return nullptr;
    }
    Box box{minx, maxy, maxx, miny};
    // The cursor keeps only the net, so a resumed pick goes on with the following net and a net
    // with several hit members is offered once.
    NetRec* net = resume ? net_next(pick_cursor_get<NetRec>(f, kPickCurOwner)) : net_first(app);
    for (; net; net = net_next(net)) {
        // Crossing 1 and mode 0 let a partly covered net count.
        if (net_hit(app, f, net, box, 1, 0).kind == NetHit::None)
            continue;
        f->cursor_kind = 31;
        pick_cursor_set(f, kPickCurOwner, net);
        // A net that yields no reference ends the walk, and the cursor is cleared so the next pick
        // starts afresh.
        if (ItemRef* ref = ref_make_net(net))
            return ref;
        break;
    }
    pick_cursor_reset(f);
    return nullptr;
}

int pick_collect_nets(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                      int crossing, int mode, SelectionFilter* f, ListHead* list)
{
    if (!f || pick_context(app) != PickContext::Board)
        return 0;
    Box area{minx, maxy, maxx, miny};
    int n = 0;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        NetHit hit = net_hit(app, f, net, area, crossing, mode);
        // Each net adds one reference at most, for the first thing that hit.
        switch (hit.kind) {
        case NetHit::Whole:
            n += pick_put(list, [&] { return ref_make_net(net); });
            break;
        case NetHit::ItemMember:
            n += pick_put(list, [&] { return ref_make_net_item(net, static_cast<Item*>(hit.member)); });
            break;
        case NetHit::Member:
            n += pick_put(list, [&] { return ref_make_net_member(net, hit.member); });
            break;
        default:
            break;
        }
    }
    return n;
}

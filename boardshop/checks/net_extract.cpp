// Netlist extraction's net building blocks: generated nets for loose vias,
// the assignment of negative-plane areas to the nets of the pads, vias and
// pins they hold, and the removal of plane areas no net claimed. Reads the
// design's layers, pads, vias and components; writes NetRec membership.
#include "checks/checks.h"

#include <cstdio>
#include <vector>

#include "checks/net_records.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

bool nx_is_area(Item* item) { return chk_is_plane_area(item) != 0; }

// a loose pad moved into the net
void nx_pad_into(AppState* app, PadNode* pad, NetRec* net)
{
    ListHead* loose = dsn_pad_list(app);
    // The list is singly linked, so the predecessor has to be searched for. The pad leaves the
    // loose list before it is appended, because its one next link cannot serve two lists.
    slist_unlink_at(loose, slist_prev_of(loose, pad), pad->next);
    slist_append(net_pads(net), pad);
    pad->net = net;
}

// The meter of the plane assignment: one step per pad, via and pin
// examined, redrawn each percent.
struct NxMeter {
    long total;
    long done = 0;
    int shown = 0;
};

bool nx_step(NxMeter* m)
{
    // The step is counted before the division: with a total of 400, steps 1 to 3 give 0 and draw
    // nothing, and step 4 gives 1 and does. The total must not be zero; net_plane_assign returns
    // early in that case.
    const int percent = int(++m->done * 100 / m->total);
    if (percent == m->shown)
        return true;
    m->shown = percent;
    return ui_progress(nullptr, percent) != 0;
}

struct NxAssign {
    AppState* app;
    LayerRec* layer;
    NxMeter meter;
    // Kept apart from the passes' results, which are the current net and leave no room for a
    // status.
    bool cancelled = false;
};

// pads of the layer that keep the plane and lie in the area join N
NetRec* nx_assign_pads(NxAssign& a, Item* area, NetRec* n)
{
    for (RefNode* r = a.layer->pad_refs ? static_cast<RefNode*>(a.layer->pad_refs->first) : nullptr; r;
         r = r->next) {
        auto* pad = static_cast<PadNode*>(r->rec);
        // Stepped before the filters, so skipped pads count too and the meter agrees with a total
        // taken from list lengths.
        if (!nx_step(&a.meter)) {
            a.cancelled = true;
            return n;
        }
        if (!pad || pad->removed || pad->net == n || chk_flash_isolates(a.app, pad->dcode, 0) ||
            !poly_point_in_item(pad->x, pad->y, area))
            continue;
        // The pad's net is passed first, so it merges into N and N stays current. The via and pin
        // passes give N first and go on with the result as the new N.
        if (!pad->net)
            nx_pad_into(a.app, pad, n);
        else
            net_merge(a.app, pad->net, n);
    }
    return n;
}

// vias of other nets that keep the plane, reach it and lie in the area:
// N merges into the via's net, which becomes N
NetRec* nx_assign_vias(NxAssign& a, Item* area, NetRec* n)
{
    for (NetRec* net = net_first(a.app); net; net = net_next(net)) {
        for (auto* v = static_cast<Via*>(net_vias(net)->first); v; v = v->next) {
            if (!nx_step(&a.meter)) {
                a.cancelled = true;
                return n;
            }
            Padstack* ps = v->padstack;
            if (v->net == n || !ps)
                continue;
            const std::int32_t drill = cad_padstack_drill_size(a.app, ps);
            if (chk_flash_isolates(a.app, pst_dcode_of_layer(ps, a.layer), drill) ||
                !pst_reaches_layer(a.app, ps, a.layer) || !poly_point_in_item(v->x, v->y, area))
                continue;
            // The net being walked is the one that survives the merge, so net_next can still go on
            // from it.
            n = net_merge(a.app, n, v->net);
        }
    }
    return n;
}

bool nx_pin_reaches(AppState* app, Component* c, CompPin* pin, LayerRec* layer)
{
    // Pins of kind 2 need a padstack and are tested against this layer; other kinds match just the
    // one layer pin_smt_layer returns.
    if (pin_kind(pin) == 2)
        return pin->padstack && pin_on_layer(app, c, pin, layer);
    return pin_smt_layer(app, c, pin) == layer;
}

// pins of every component likewise; a pin without a net gets N
NetRec* nx_assign_pins(NxAssign& a, Item* area, NetRec* n)
{
    for (auto* c = static_cast<Component*>(dsn_component_list(a.app)->first); c; c = c->next) {
        for (auto* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin; pin = pin->next) {
            if (!nx_step(&a.meter)) {
                a.cancelled = true;
                return n;
            }
            if (pin->net == n)
                continue;
            const std::int32_t drill =
                pin_kind(pin) == 2 && pin->padstack ? cad_padstack_drill_size(a.app, pin->padstack) : 0;
            // The pin's location goes through the component's placement first, since the area test
            // needs the point where the pin lies on the board.
            const DbPoint at = cmp_place_point(c, pin_location(pin));
            if (chk_flash_isolates(a.app, pin_dcode_on_layer_placed(a.app, c, pin, a.layer), drill) ||
                !nx_pin_reaches(a.app, c, pin, a.layer) || !poly_point_in_item(at.x, at.y, area))
                continue;
            if (pin->net) {
                n = net_merge(a.app, n, pin->net);
            } else {
                // The link is kept on both sides: the pin names its net, and the net's list names
                // the component and pin.
                pin_set_net(pin, n);
                ref_list_add_node(a.app, net_pin_refs(n), c, pin);
            }
        }
    }
    return n;
}

// Taken as a snapshot, because net_plane_assign needs the number of areas for its total and then
// moves free areas to other lists while it works through them.
std::vector<Item*> nx_areas(LayerRec* layer)
{
    std::vector<Item*> out;
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node; node = itm_index_next(node))
        if (nx_is_area(node->item))
            out.push_back(node->item);
    return out;
}

// Looked up when an area's turn comes and not earlier, since merges made for a previous area may
// have changed the owner. Null means the area is still free.
NetRec* nx_area_owner(LayerRec* layer, Item* area)
{
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node; node = itm_index_next(node))
        if (node->item == area)
            return static_cast<NetRec*>(node->owner);
    return nullptr;
}

}  // namespace

// A failure has already been shown to the user when this returns null, so callers just stop and
// pass on a code.
NetRec* net_new_generated(AppState* app)
{
    NetRec* net = net_create(app, net_list(app), net_next_generated_name(app));
    if (!net)
        ui_message_box(app, "Possible out of memory problem!", "Net Extract");
    return net;
}

int net_loose_vias_to_nets(AppState* app)
{
    ListHead* loose = dsn_via_list(app);
    // The head is taken until the list is empty, so the unlink needs no predecessor. On failure
    // the remaining vias stay loose and the ones already moved keep their nets.
    while (auto* via = static_cast<Via*>(loose->first)) {
        NetRec* net = net_new_generated(app);
        if (!net)
            return 1;
        slist_unlink_at(loose, static_cast<Via*>(nullptr), via->next);
        slist_append(net_vias(net), via);
        via->net = net;
    }
    return 0;
}

int net_plane_assign(AppState* app, LayerRec* layer, int via_count, int pin_count)
{
    const std::vector<Item*> areas = nx_areas(layer);
    const long pads = layer->pad_refs ? layer->pad_refs->count : 0;
    // Each area is tested against each object: 2 areas with 300 pads, 50 vias and 150 pins make
    // 1000 steps, or 10 to a percent. Zero means there is nothing to test, and it must not reach
    // the meter's division.
    const long total = long(areas.size()) * (pads + via_count + pin_count);
    if (total == 0)
        return kNetExtractDone;
    char title[48];
    std::snprintf(title, sizeof title, "Extract nets on layer %d", layer->number + 1);
    ui_progress(title, 0);
    NxAssign a{app, layer, NxMeter{total}};
    int code = kNetExtractDone;
    for (Item* area : areas) {
        NetRec* n = nx_area_owner(layer, area);
        if (!n) {
            n = net_new_generated(app);
            if (!n) {
                code = kNetExtractNoMemory;
                break;
            }
            chk_item_unlink(dsn_item_list(app), area);
            itm_list_append(net_items(n), area);
            itm_set_owner(area, n);
        }
        n = nx_assign_pads(a, area, n);
        if (!a.cancelled)
            n = nx_assign_vias(a, area, n);
        // The result is not needed: this is the area's last pass, and the next area looks up its
        // own owner.
        if (!a.cancelled)
            nx_assign_pins(a, area, n);
        if (a.cancelled) {
            code = kNetExtractCancelled;
            break;
        }
    }
    if (code != kNetExtractCancelled)
        ui_progress(nullptr, -1);
    return code;
}

void net_delete_free_plane_areas(AppState* app, LayerRec* layer)
{
    for (LayerIndexNode* node = itm_index_first(lyr_item_index(layer)); node;) {
        // The successor is read first, because deleting the item can take its index node away.
        LayerIndexNode* next = itm_index_next(node);
        if (!node->owner && nx_is_area(node->item))
            itm_delete(app, dsn_item_list(app), node->item, 1);
        node = next;
    }
}

void net_delete_free_plane_areas_all(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        net_delete_free_plane_areas(app, l);
}

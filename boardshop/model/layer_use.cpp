// Which layers hold data. A layer is in use when the design's flash walk or
// item walk would deliver something on it, when the panel's own pads or
// items, the Part editor's footprint or a footprint definition lie on it, or
// when it holds NC paths. Each layer answers first from what it holds itself
// (item index, pad references, NC paths); the records that no layer indexes
// (vias, component pins, pads and graphics, the panel, footprints) are then
// walked once for all the layers still asked about, not once per layer.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "poly/poly.h"

struct LayerUse {
    struct Target {
        LayerRec* layer;
        std::uint8_t used;
    };
    // A layer of the current list and the slot of its mirror partner (-1 when
    // the partner is not asked about): a mirrored component's data on this
    // layer counts for the partner, as the walks' partner lists say.
    struct Member {
        LayerRec* layer;
        int partner_slot;
    };

    AppState* app = nullptr;
    std::vector<Target> targets;  // the layers asked about, by address
    std::vector<Member> members;  // the current list's layers, by address
    int left = 0;                 // targets not yet found in use
    LayerRec* cached = nullptr;   // the last layer looked up and its slot
    int cached_slot = -1;
    // surface pins of one side, mirrored or not, all mark the same layers:
    // the first with an aperture does it for the rest
    std::uint8_t smt_done[2][2] = {};
};

namespace {

using LuTarget = LayerUse::Target;
using LuMember = LayerUse::Member;

constexpr int kLuPinPadstack = 2;

int lu_slot(LayerUse* u, LayerRec* layer)
{
    if (!layer)
        return -1;
    if (layer == u->cached)
        return u->cached_slot;
    auto it = std::lower_bound(u->targets.begin(), u->targets.end(), layer,
                               [](const LuTarget& t, LayerRec* l) { return std::less<LayerRec*>()(t.layer, l); });
    const int slot = it != u->targets.end() && it->layer == layer ? int(it - u->targets.begin()) : -1;
    u->cached = layer;
    u->cached_slot = slot;
    return slot;
}

// The slot that a mirrored component's data on the layer counts for.
int lu_partner_slot(LayerUse* u, LayerRec* layer)
{
    auto it = std::lower_bound(u->members.begin(), u->members.end(), layer,
                               [](const LuMember& m, LayerRec* l) { return std::less<LayerRec*>()(m.layer, l); });
    return it != u->members.end() && it->layer == layer ? it->partner_slot : -1;
}

bool lu_done(const LayerUse* u) { return u->left <= 0; }

void lu_mark_slot(LayerUse* u, int slot)
{
    if (slot >= 0 && !u->targets[std::size_t(slot)].used) {
        u->targets[std::size_t(slot)].used = 1;
        --u->left;
    }
}

// Visitor form for the footprint definitions; stops when all are found.
int lu_visit_layer(void* context, LayerRec* layer)
{
    auto* u = static_cast<LayerUse*>(context);
    lu_mark_slot(u, lu_slot(u, layer));
    return lu_done(u) ? 0 : 1;
}

void lu_init(LayerUse* u, AppState* app, LayerRec* const* layers, int count)
{
    u->app = app;
    ListHead* list = app ? app->current_list : nullptr;
    if (layers) {
        for (int i = 0; i < count; ++i)
            if (layers[i])
                u->targets.push_back(LuTarget{layers[i], 0});
    } else {
        for (LayerRec* l = lyr_first(list); l; l = lyr_next(l))
            u->targets.push_back(LuTarget{l, 0});
    }
    auto by_layer = [](const LuTarget& a, const LuTarget& b) { return std::less<LayerRec*>()(a.layer, b.layer); };
    std::sort(u->targets.begin(), u->targets.end(), by_layer);
    u->targets.erase(std::unique(u->targets.begin(), u->targets.end(),
                                 [](const LuTarget& a, const LuTarget& b) { return a.layer == b.layer; }),
                     u->targets.end());
    u->left = int(u->targets.size());
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l))
        u->members.push_back(LuMember{l, lu_slot(u, lyr_partner(l))});
    std::sort(u->members.begin(), u->members.end(),
              [](const LuMember& a, const LuMember& b) { return std::less<LayerRec*>()(a.layer, b.layer); });
}

// What a layer holds itself: an indexed Item, a registered pad that
// flashes, an NC path.
bool lu_layer_holds_data(AppState* app, LayerRec* l)
{
    if (l->nc_paths && l->nc_paths->first)
        return true;
    for (LayerIndexNode* n = itm_index_first(l->item_index); n; n = n->next)
        if (n->item)
            return true;
    for (RefNode* r = pad_ref_first(l->pad_refs); r; r = pad_ref_next(r))
        if (pad_dcode(app, static_cast<PadNode*>(ref_node_rec(r))) != -1)
            return true;
    return false;
}

// A via flashes on every layer its padstack has an entry for.
void lu_mark_vias(LayerUse* u, ListHead* vias)
{
    for (Via* v = vias ? static_cast<Via*>(vias->first) : nullptr; v && !lu_done(u); v = v->next)
        for (PadstackLayerEntry* e = v->padstack ? v->padstack->layers_first : nullptr; e; e = e->next)
            lu_mark_slot(u, lu_slot(u, e->layer));
}

// A pin flashes where it has an aperture; a mirrored component's pin counts
// for the partner of each layer it flashes on.
void lu_mark_pin(LayerUse* u, CompPin* pin, bool mirrored)
{
    if (pin->kind == kLuPinPadstack) {
        for (PadstackLayerEntry* e = pin->padstack ? pin->padstack->layers_first : nullptr; e; e = e->next) {
            const int slot = mirrored ? lu_partner_slot(u, e->layer) : lu_slot(u, e->layer);
            if (slot >= 0 && !u->targets[std::size_t(slot)].used && pin_dcode_on_layer(pin, e->layer) != -1)
                lu_mark_slot(u, slot);
        }
        return;
    }
    if (pin->smt_dcode == -1 || (pin->side != 0 && pin->side != 1))
        return;
    std::uint8_t& done = u->smt_done[mirrored ? 1 : 0][pin->side];
    if (done)
        return;
    done = 1;
    if (mirrored) {
        for (const LuMember& m : u->members)
            if (pin_dcode_on_layer(pin, m.layer) != -1)
                lu_mark_slot(u, m.partner_slot);
    } else {
        for (std::size_t i = 0; i < u->targets.size(); ++i)
            if (pin_dcode_on_layer(pin, u->targets[i].layer) != -1)
                lu_mark_slot(u, int(i));
    }
}

void lu_mark_component(LayerUse* u, Component* c)
{
    const bool mirrored = c->mirror != 0;
    for (CompPin* pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr; pin && !lu_done(u);
         pin = pin->next)
        lu_mark_pin(u, pin, mirrored);
    for (PadNode* p = c->pads ? static_cast<PadNode*>(c->pads->first) : nullptr; p && !lu_done(u); p = p->next) {
        if (pad_dcode(u->app, p) == -1)
            continue;
        lu_mark_slot(u, lu_slot(u, p->layer));
        if (mirrored)
            lu_mark_slot(u, lu_slot(u, lyr_partner(p->layer)));
    }
    for (ListHead* items : {c->refdes_items, c->device_items, c->graphics})
        for (Item* it = itm_first(items); it && !lu_done(u); it = it->next)
            lu_mark_slot(u, mirrored ? lu_partner_slot(u, it->layer) : lu_slot(u, it->layer));
}

// Items on a layer by their own layer or their layer scope.
void lu_mark_scoped_items(LayerUse* u, ListHead* items)
{
    for (Item* it = itm_first(items); it && !lu_done(u); it = it->next) {
        if (it->scope == 0) {
            lu_mark_slot(u, lu_slot(u, it->layer));
            continue;
        }
        for (std::size_t i = 0; i < u->targets.size(); ++i)
            if (!u->targets[i].used && itm_on_layer(it, u->targets[i].layer))
                lu_mark_slot(u, int(i));
    }
}

// Pads that are not removed, on a layer by their own layer or their scope.
void lu_mark_scoped_pads(LayerUse* u, ListHead* pads)
{
    for (PadNode* p = pad_first(pads); p && !lu_done(u); p = pad_next(p)) {
        if (p->scope == 0) {
            lu_mark_slot(u, lu_slot(u, p->layer));
            continue;
        }
        for (std::size_t i = 0; i < u->targets.size(); ++i)
            if (!u->targets[i].used && pad_on_layer(p, u->targets[i].layer))
                lu_mark_slot(u, int(i));
    }
}

void lu_run(LayerUse* u)
{
    AppState* app = u->app;
    for (LuTarget& t : u->targets)
        if (lu_layer_holds_data(app, t.layer)) {
            t.used = 1;
            --u->left;
        }
    if (lu_done(u) || !app)
        return;
    lu_mark_vias(u, dsn_via_list(app));
    for (NetRec* net = net_first(app); net && !lu_done(u); net = net_next(net))
        lu_mark_vias(u, net_vias(net));
    ListHead* comps = dsn_component_list(app);
    for (Component* c = comps ? static_cast<Component*>(comps->first) : nullptr; c && !lu_done(u); c = c->next)
        lu_mark_component(u, c);
    if (app->panel) {
        lu_mark_scoped_items(u, pnl_items(app->panel));
        lu_mark_scoped_pads(u, pnl_pads(app->panel));
    }
    lu_mark_scoped_items(u, fp_doc_items(app));
    lu_mark_scoped_pads(u, fp_doc_pads(app));
    if (!lu_done(u))
        fp_defs_visit_layers(app, lu_visit_layer, u);
}

}  // namespace

LayerUse* lyr_use_new(AppState* app, LayerRec* const* layers, int count, int in_editor)
{
    auto* u = new (std::nothrow) LayerUse;
    if (!u)
        return nullptr;
    lu_init(u, app, layers, count);
    if (in_editor && app && app->current_editor == kEditorSymbol) {
        // the Symbol editor's own test, on its small documents
        for (LuTarget& t : u->targets)
            t.used = lyr_is_unused_in_editor(app, t.layer) ? 0 : 1;
        return u;
    }
    lu_run(u);
    return u;
}

void lyr_use_free(LayerUse* use) { delete use; }

int lyr_use_state(LayerUse* use, LayerRec* layer)
{
    const int slot = use ? lu_slot(use, layer) : -1;
    return slot < 0 ? -1 : use->targets[std::size_t(slot)].used;
}

void lyr_use_mark_items(LayerUse* use, ListHead* items)
{
    if (!use)
        return;
    for (Item* it = itm_first(items); it && !lu_done(use); it = it->next)
        lu_mark_slot(use, lu_slot(use, it->layer));
}

int lyr_use_is_unused(AppState* app, LayerUse* use, LayerRec* layer, int in_editor)
{
    const int state = lyr_use_state(use, layer);
    if (state >= 0)
        return state ? 0 : 1;
    return in_editor ? lyr_is_unused_in_editor(app, layer) : lyr_is_unused(app, layer);
}

int lyr_is_unused(AppState* app, LayerRec* layer)
{
    if (!layer)
        return 1;
    LayerUse u;
    lu_init(&u, app, &layer, 1);
    lu_run(&u);
    return u.targets[0].used ? 0 : 1;
}

int lyr_is_unused_in_editor(AppState* app, LayerRec* layer)
{
    if (!layer)
        return 1;
    if (app->current_editor != kEditorSymbol)
        return lyr_is_unused(app, layer);
    return sym_docs_use_layer(app, layer) ? 0 : 1;
}

// A layer bound to an NC tool table is not blank even while it holds no data:
// the table is the layer's NC set-up.
int lyr_is_empty_in_editor(AppState* app, LayerRec* layer)
{
    if (!layer)
        return 1;
    return lyr_is_unused_in_editor(app, layer) && !lyr_tool_table(layer) ? 1 : 0;
}

// The flash walks: every aperture image that lands on a layer as {x, y,
// aperture index, tag}, in phases: the panel's pads (1), the pads of placed
// symbol instances (2), the layer's registered pads (0), loose vias (3), net
// vias (4), component pins (5) and component pads (6); 7 is finished. Also
// the combined walk (flashes, then the fill pads of polygons), the padstack
// walk and the NC hit walk.
#include <cstring>

#include "checks/checks.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/walk_records.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "poly/poly.h"

namespace {

constexpr int kFlRegistered = 0;
constexpr int kFlPanelPads = 1;
constexpr int kFlInstancePads = 2;
constexpr int kFlLooseVias = 3;
constexpr int kFlNetVias = 4;
constexpr int kFlPins = 5;
constexpr int kFlCompPads = 6;
constexpr int kFlDone = 7;

// The D-code entry of the padstack for the layer: 1 and its aperture index
// (-1 when it has none), 0 when the padstack has no entry for the layer.
int wf_padstack_entry(Padstack* ps, LayerRec* layer, int* dcode)
{
    for (PadstackLayerEntry* e = ps ? ps->layers_first : nullptr; e; e = e->next)
        if (e->layer == layer) {
            *dcode = e->dcode;
            return 1;
        }
    return 0;
}

Via* wf_first_via(ListHead* list) { return list ? static_cast<Via*>(list->first) : nullptr; }

Component* wf_first_component(AppState* app)
{
    ListHead* list = dsn_component_list(app);
    return list ? static_cast<Component*>(list->first) : nullptr;
}

void wf_enter(FlashWalk* w, int phase)
{
    w->phase = phase;
    w->record = nullptr;
    w->sub_record = nullptr;
    w->owner = nullptr;
    w->partner = nullptr;
}

// The via's flash on the layer; 0 when its padstack has no entry there.
int wf_via_flash(Via* v, LayerRec* layer, WalkFlash* out)
{
    int dcode = -1;
    if (!wf_padstack_entry(v->padstack, layer, &dcode))
        return 0;
    *out = WalkFlash{v->x, v->y, dcode, std::uint32_t(v->via_id)};
    return 1;
}

// Next via of a list after the current one with an entry for the layer.
Via* wf_next_via(Via* v, LayerRec* layer, WalkFlash* out)
{
    for (; v; v = v->next)
        if (wf_via_flash(v, layer, out))
            return v;
    return nullptr;
}

// Finds the next raw flash; 1 when one was stored, 0 at the end.
int wf_step(AppState* app, FlashWalk* w, WalkFlash* out)
{
    PanelModel* panel = app->panel;
    for (;;) {
        switch (w->phase) {
        case kFlPanelPads: {
            auto* pad = static_cast<PadNode*>(w->record);
            pad = pad ? pad_next_on_layer(pad, w->layer) : pad_first_on_layer(w->panel_pads, w->layer);
            for (; pad && pad_dcode(app, pad) == -1; pad = pad_next_on_layer(pad, w->layer)) {
            }
            w->record = pad;
            if (pad) {
                *out = WalkFlash{pad->x, pad->y, pad_dcode(app, pad), std::uint32_t(pad->pad_id)};
                return 1;
            }
            wf_enter(w, kFlInstancePads);
            w->record = pnl_first_symbol_inst(panel);
            w->owner = w->record;  // marks the phase as begun
            break;
        }
        case kFlInstancePads: {
            auto* inst = static_cast<SymInst*>(w->record);
            auto* pad = static_cast<PadNode*>(w->sub_record);
            if (inst && !pad) {
                ListHead* pads = sym_inst_pads(inst);
                pad = pads ? static_cast<PadNode*>(pads->first) : nullptr;
            } else if (pad) {
                pad = pad->next;
            }
            for (;;) {
                while (pad && !(lyr_filter_match(pad->scope, pad->layer, lyr_type(pad->layer), w->layer) &&
                                pad_dcode(app, pad) != -1))
                    pad = pad->next;
                if (pad || !inst)
                    break;
                inst = sym_inst_next(inst);
                ListHead* pads = inst ? sym_inst_pads(inst) : nullptr;
                pad = pads ? static_cast<PadNode*>(pads->first) : nullptr;
            }
            w->record = inst;
            w->sub_record = pad;
            if (pad) {
                DbPoint p{pad->x, pad->y};
                sym_inst_map_point(inst, &p);
                *out = WalkFlash{p.x, p.y, pad_dcode(app, pad), std::uint32_t(pad->pad_id)};
                return 1;
            }
            wf_enter(w, w->images ? kFlRegistered : kFlDone);
            break;
        }
        case kFlRegistered: {
            auto* ref = static_cast<RefNode*>(w->sub_record);
            ref = w->owner ? pad_ref_next(ref) : pad_ref_first(lyr_pad_refs(w->layer));
            w->owner = w->layer;  // begun
            for (; ref; ref = pad_ref_next(ref)) {
                auto* pad = static_cast<PadNode*>(ref_node_rec(ref));
                if (pad && !pad->removed && pad_dcode(app, pad) != -1)
                    break;
            }
            w->sub_record = ref;
            if (ref) {
                auto* pad = static_cast<PadNode*>(ref_node_rec(ref));
                w->record = pad;
                *out = WalkFlash{pad->x, pad->y, pad_dcode(app, pad), std::uint32_t(pad->pad_id)};
                return 1;
            }
            wf_enter(w, kFlLooseVias);
            break;
        }
        case kFlLooseVias: {
            auto* v = static_cast<Via*>(w->record);
            v = wf_next_via(w->owner ? (v ? v->next : nullptr) : wf_first_via(dsn_via_list(app)), w->layer, out);
            w->owner = w->layer;  // begun
            w->record = v;
            if (v)
                return 1;
            wf_enter(w, kFlNetVias);
            w->owner = net_first(app);
            w->sub_record = w->owner;  // begun
            break;
        }
        case kFlNetVias: {
            auto* net = static_cast<NetRec*>(w->owner);
            auto* v = static_cast<Via*>(w->record);
            v = wf_next_via(v ? v->next : (net ? wf_first_via(net_vias(net)) : nullptr), w->layer, out);
            while (!v && net) {
                net = net_next(net);
                v = net ? wf_next_via(wf_first_via(net_vias(net)), w->layer, out) : nullptr;
            }
            w->owner = net;
            w->record = v;
            if (v)
                return 1;
            wf_enter(w, kFlPins);
            w->owner = wf_first_component(app);
            w->record = w->owner;  // begun
            w->sub_record = nullptr;
            break;
        }
        case kFlPins: {
            auto* c = static_cast<Component*>(w->owner);
            auto* pin = static_cast<CompPin*>(w->sub_record);
            for (;;) {
                if (!c)
                    break;
                if (!pin) {
                    pin = c->pins ? static_cast<CompPin*>(c->pins->first) : nullptr;
                    w->partner = c->mirror ? w->partners : nullptr;
                } else if (c->mirror && w->partner && w->partner->next) {
                    w->partner = w->partner->next;  // the same pin on the next partner layer
                } else {
                    pin = pin->next;
                    w->partner = c->mirror ? w->partners : nullptr;
                }
                if (!pin) {
                    c = c->next;
                    continue;
                }
                if (c->mirror && !w->partner)
                    continue;  // no partner layers: the pin lands nowhere here
                LayerRec* on = c->mirror ? w->partner->layer : w->layer;
                int dcode = pin_dcode_on_layer(pin, on);
                if (dcode == -1)
                    continue;
                DbPoint p = cmp_place_point(c, DbPoint{pin->x, pin->y});
                *out = WalkFlash{p.x, p.y, dcode, std::uint32_t(pin->pin_id)};
                break;
            }
            w->owner = c;
            w->sub_record = pin;
            if (c && pin)
                return 1;
            wf_enter(w, kFlCompPads);
            w->owner = wf_first_component(app);
            break;
        }
        case kFlCompPads: {
            auto* c = static_cast<Component*>(w->owner);
            auto* pad = static_cast<PadNode*>(w->sub_record);
            for (;;) {
                if (!c)
                    break;
                pad = pad ? pad->next : (c->pads ? static_cast<PadNode*>(c->pads->first) : nullptr);
                if (!pad) {
                    c = c->next;
                    continue;
                }
                const bool here = pad->layer == w->layer || (c->mirror && lyr_partner(pad->layer) == w->layer);
                if (!here || pad_dcode(app, pad) == -1)
                    continue;
                DbPoint p = cmp_place_point(c, DbPoint{pad->x, pad->y});
                *out = WalkFlash{p.x, p.y, pad_dcode(app, pad), std::uint32_t(pad->pad_id)};
                break;
            }
            w->owner = c;
            w->sub_record = pad;
            if (c && pad)
                return 1;
            wf_enter(w, kFlDone);
            break;
        }
        default:
            return 0;
        }
    }
}

bool wf_in_window(const FlashWalk* w, const WalkFlash* f)
{
    if (!w->windowed)
        return true;
    return w->window.minx <= f->x && f->x <= w->window.maxx && w->window.miny <= f->y && f->y <= w->window.maxy;
}

WalkFlash wf_through_image(StepImage* image, WalkFlash f)
{
    DbPoint p{f.x, f.y};
    pnl_image_apply(image, &p);
    f.x = p.x;
    f.y = p.y;
    return f;
}

int wf_start(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out, int phase, int steps, int once,
             const Box* window)
{
    if (cursor)
        *cursor = nullptr;
    if (!layer || !app)
        return kWalkEnd;
    auto* w = static_cast<FlashWalk*>(mem_alloc(sizeof(FlashWalk)));
    if (!w)
        return kWalkNoMemory;
    std::memset(static_cast<void*>(w), 0, sizeof *w);
    int ok = 1;
    w->partners = walk_partners_build(app, layer, &ok);
    if (!ok) {
        mem_free(w, sizeof(FlashWalk));
        return kWalkNoMemory;
    }
    w->layer = layer;
    w->panel_pads = pnl_pads(app->panel);
    w->repeat_once = once;
    if (steps)
        w->images = pnl_image_list(app->panel);
    if (window) {
        w->windowed = 1;
        w->window = *window;
    }
    wf_enter(w, phase);
    if (cursor)
        *cursor = w;
    int status = walk_flash_next(app, w, out);
    if (status != kWalkDelivered && cursor)
        *cursor = nullptr;
    return status;
}

}  // namespace

int walk_flash_first(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out)
{
    return wf_start(app, layer, cursor, out, kFlRegistered, 0, 0, nullptr);
}

int walk_flash_first_after_pads(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out)
{
    return wf_start(app, layer, cursor, out, kFlLooseVias, 0, 0, nullptr);
}

int walk_flash_first_panel(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out)
{
    return wf_start(app, layer, cursor, out, kFlPanelPads, 0, 0, nullptr);
}

int walk_flash_first_steps(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out)
{
    return wf_start(app, layer, cursor, out, kFlPanelPads, 1, 0, nullptr);
}

int walk_flash_first_one_step(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out)
{
    return wf_start(app, layer, cursor, out, kFlRegistered, 1, 1, nullptr);
}

int walk_flash_first_in_box(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out, std::int32_t left,
                            std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    const Box window{left, top, right, bottom};
    return wf_start(app, layer, cursor, out, kFlRegistered, 0, 0, &window);
}

int walk_flash_next(AppState* app, FlashWalk* w, WalkFlash* out)
{
    if (!w)
        return kWalkEnd;
    WalkFlash f{};
    for (;;) {
        if (w->pending) {
            w->image = w->repeat_once ? nullptr : pnl_image_next(w->image);
            if (!w->image) {
                w->pending = 0;
                continue;
            }
            f = wf_through_image(w->image, w->saved);
        } else {
            if (!wf_step(app, w, &f)) {
                walk_flash_free(w);
                return kWalkEnd;
            }
            if (w->images && w->phase != kFlPanelPads && w->phase != kFlInstancePads) {
                w->saved = f;
                w->image = pnl_first_image(app->panel);
                if (!w->image)
                    continue;
                w->pending = 1;
                f = wf_through_image(w->image, f);
            }
        }
        if (!wf_in_window(w, &f))
            continue;
        if (out)
            *out = f;
        return kWalkDelivered;
    }
}

void walk_flash_free(FlashWalk* w)
{
    if (!w)
        return;
    walk_partners_free(w->partners);
    mem_free(w, sizeof(FlashWalk));
}

int walk_any_flash_first(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out)
{
    if (app && app->current_editor == kEditorPanel)
        return walk_flash_first_panel(app, layer, cursor, out);
    return walk_flash_first(app, layer, cursor, out);
}

int walk_any_flash_next(AppState* app, FlashWalk* cursor, WalkFlash* out) { return walk_flash_next(app, cursor, out); }

int walk_any_flash_first_steps(AppState* app, LayerRec* layer, FlashWalk** cursor, WalkFlash* out)
{
    if (app && app->current_editor == kEditorPanel)
        return walk_flash_first_steps(app, layer, cursor, out);
    return walk_flash_first(app, layer, cursor, out);
}

int walk_any_flash_next_steps(AppState* app, FlashWalk* cursor, WalkFlash* out)
{
    return walk_flash_next(app, cursor, out);
}

PadNode* walk_flash_pad(FlashWalk* w)
{
    return w && w->phase == kFlRegistered ? static_cast<PadNode*>(w->record) : nullptr;
}

CompPin* walk_flash_pin(FlashWalk* w)
{
    return w && w->phase == kFlPins ? static_cast<CompPin*>(w->sub_record) : nullptr;
}

Component* walk_flash_component(FlashWalk* w)
{
    return w && (w->phase == kFlPins || w->phase == kFlCompPads) ? static_cast<Component*>(w->owner) : nullptr;
}

Via* walk_flash_via(FlashWalk* w)
{
    return w && (w->phase == kFlLooseVias || w->phase == kFlNetVias) ? static_cast<Via*>(w->record) : nullptr;
}

NetRec* walk_flash_net(FlashWalk* w)
{
    if (!w)
        return nullptr;
    switch (w->phase) {
    case kFlRegistered:
        return w->record ? static_cast<PadNode*>(w->record)->net : nullptr;
    case kFlNetVias:
        return static_cast<NetRec*>(w->owner);
    case kFlPins:
        return w->sub_record ? static_cast<CompPin*>(w->sub_record)->net : nullptr;
    default:
        return nullptr;
    }
}

// ---- the combined walk -------------------------------------------------------

namespace {

constexpr int kFormDesign = 0;
constexpr int kFormPanel = 1;
constexpr int kFormSteps = 2;
constexpr int kFormOneStep = 3;

int wa_items_start(AppState* app, FlashAllWalk* w)
{
    switch (w->form) {
    case kFormPanel:
        return walk_items_first_panel(app, w->layer, &w->items, &w->desc);
    case kFormSteps:
        return walk_items_first_steps(app, w->layer, &w->items, &w->desc);
    case kFormOneStep:
        return walk_items_first_one_step(app, w->layer, &w->items, &w->desc);
    default:
        return walk_items_first(app, w->layer, &w->items, &w->desc);
    }
}

// The next fill pad of the item walk's polygons.
int wa_fill_pads(AppState* app, FlashAllWalk* w, int status, int first_of_item, WalkFlash* out)
{
    for (;;) {
        if (status != kWalkDelivered) {
            w->items = nullptr;
            return status;
        }
        if (first_of_item) {
            if (walk_desc_kind(&w->desc) == kItemPoly && walk_poly_fill_pad_first(app, w->items, out) == kWalkDelivered)
                return kWalkDelivered;
        } else if (walk_poly_fill_pad_next(app, w->items, out) == kWalkDelivered) {
            return kWalkDelivered;
        }
        first_of_item = 1;
        status = walk_items_next(app, w->items, &w->desc);
    }
}

int wa_start(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out, int form)
{
    if (cursor)
        *cursor = nullptr;
    if (!layer || !app)
        return kWalkEnd;
    auto* w = static_cast<FlashAllWalk*>(mem_alloc(sizeof(FlashAllWalk)));
    if (!w)
        return kWalkNoMemory;
    std::memset(static_cast<void*>(w), 0, sizeof *w);
    w->layer = layer;
    w->form = form;
    int status;
    switch (form) {
    case kFormPanel:
        status = walk_flash_first_panel(app, layer, &w->flash, out);
        break;
    case kFormSteps:
        status = walk_flash_first_steps(app, layer, &w->flash, out);
        break;
    case kFormOneStep:
        status = walk_flash_first_one_step(app, layer, &w->flash, out);
        break;
    default:
        status = walk_flash_first(app, layer, &w->flash, out);
        break;
    }
    if (status == kWalkNoMemory) {
        mem_free(w, sizeof(FlashAllWalk));
        return status;
    }
    if (cursor)
        *cursor = w;
    if (status == kWalkDelivered)
        return status;
    w->flash = nullptr;
    w->state = 1;
    status = wa_fill_pads(app, w, wa_items_start(app, w), 1, out);
    if (status != kWalkDelivered) {
        walk_flash_all_free(w);
        if (cursor)
            *cursor = nullptr;
    }
    return status;
}

}  // namespace

int walk_flash_all_first(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out)
{
    return wa_start(app, layer, cursor, out, kFormDesign);
}

int walk_flash_all_first_panel(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out)
{
    return wa_start(app, layer, cursor, out, kFormPanel);
}

int walk_flash_all_first_steps(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out)
{
    return wa_start(app, layer, cursor, out, kFormSteps);
}

int walk_flash_all_first_one_step(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out)
{
    return wa_start(app, layer, cursor, out, kFormOneStep);
}

int walk_flash_all_next(AppState* app, FlashAllWalk* w, WalkFlash* out)
{
    if (!w)
        return kWalkEnd;
    int status;
    if (w->state == 0) {
        status = walk_flash_next(app, w->flash, out);
        if (status == kWalkDelivered)
            return status;
        w->flash = nullptr;
        w->state = 1;
        status = wa_fill_pads(app, w, wa_items_start(app, w), 1, out);
    } else {
        status = wa_fill_pads(app, w, kWalkDelivered, 0, out);
    }
    if (status != kWalkDelivered)
        walk_flash_all_free(w);
    return status;
}

void walk_flash_all_free(FlashAllWalk* w)
{
    if (!w)
        return;
    walk_flash_free(w->flash);
    walk_items_free(w->items);
    mem_free(w, sizeof(FlashAllWalk));
}

void* walk_flash_all_panel_symbol(FlashAllWalk* w)
{
    return w && w->state == 1 ? walk_items_panel_symbol(w->items) : nullptr;
}

PanelVent* walk_flash_all_vent(FlashAllWalk* w)
{
    return w && w->state == 1 ? walk_items_vent(w->items) : nullptr;
}

int walk_any_flash_all_first(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out)
{
    if (app && app->current_editor == kEditorPanel)
        return walk_flash_all_first_panel(app, layer, cursor, out);
    return walk_flash_all_first(app, layer, cursor, out);
}

int walk_any_flash_all_next(AppState* app, FlashAllWalk* cursor, WalkFlash* out)
{
    return walk_flash_all_next(app, cursor, out);
}

int walk_any_flash_all_first_steps(AppState* app, LayerRec* layer, FlashAllWalk** cursor, WalkFlash* out)
{
    if (app && app->current_editor == kEditorPanel)
        return walk_flash_all_first_steps(app, layer, cursor, out);
    return walk_flash_all_first(app, layer, cursor, out);
}

int walk_any_flash_all_next_steps(AppState* app, FlashAllWalk* cursor, WalkFlash* out)
{
    return walk_flash_all_next(app, cursor, out);
}

// ---- the padstack walk -------------------------------------------------------

namespace {

Via* wp_next_via(Via* v)
{
    while (v && !v->padstack)
        v = v->next;
    return v;
}

// Finds the next via or padstack pin; 1 when one was stored.
int wp_step(AppState* app, PadstackWalk* w, WalkPadstack* out)
{
    for (;;) {
        switch (w->phase) {
        case 0:
            w->via = wp_next_via(w->via ? w->via->next : wf_first_via(dsn_via_list(app)));
            if (w->via) {
                *out = WalkPadstack{w->via->x, w->via->y, w->via->padstack};
                return 1;
            }
            w->phase = 1;
            w->net = net_first(app);
            w->via = nullptr;
            break;
        case 1:
            w->via = wp_next_via(w->via ? w->via->next : (w->net ? wf_first_via(net_vias(w->net)) : nullptr));
            while (!w->via && w->net) {
                w->net = net_next(w->net);
                w->via = w->net ? wp_next_via(wf_first_via(net_vias(w->net))) : nullptr;
            }
            if (w->via) {
                *out = WalkPadstack{w->via->x, w->via->y, w->via->padstack};
                return 1;
            }
            w->phase = 2;
            w->component = wf_first_component(app);
            w->pin = nullptr;
            break;
        case 2:
            for (;;) {
                if (!w->component)
                    break;
                w->pin = w->pin ? w->pin->next
                                : (w->component->pins ? static_cast<CompPin*>(w->component->pins->first) : nullptr);
                if (!w->pin) {
                    w->component = w->component->next;
                    continue;
                }
                if (w->pin->padstack)
                    break;
            }
            if (w->pin) {
                DbPoint p = cmp_place_point(w->component, DbPoint{w->pin->x, w->pin->y});
                *out = WalkPadstack{p.x, p.y, w->pin->padstack};
                return 1;
            }
            w->phase = 3;
            break;
        default:
            return 0;
        }
    }
}

int wp_start(AppState* app, PadstackWalk** cursor, WalkPadstack* out, int steps)
{
    if (cursor)
        *cursor = nullptr;
    if (!app)
        return kWalkEnd;
    auto* w = static_cast<PadstackWalk*>(mem_alloc(sizeof(PadstackWalk)));
    if (!w)
        return kWalkNoMemory;
    std::memset(static_cast<void*>(w), 0, sizeof *w);
    if (steps)
        w->images = pnl_image_list(app->panel);
    if (cursor)
        *cursor = w;
    int status = walk_padstacks_next(app, w, out);
    if (status != kWalkDelivered && cursor)
        *cursor = nullptr;
    return status;
}

}  // namespace

int walk_padstacks_first(AppState* app, PadstackWalk** cursor, WalkPadstack* out)
{
    return wp_start(app, cursor, out, 0);
}

int walk_padstacks_first_steps(AppState* app, PadstackWalk** cursor, WalkPadstack* out)
{
    return wp_start(app, cursor, out, 1);
}

int walk_padstacks_next(AppState* app, PadstackWalk* w, WalkPadstack* out)
{
    if (!w)
        return kWalkEnd;
    WalkPadstack p{};
    for (;;) {
        if (w->pending) {
            w->image = w->repeat_once ? nullptr : pnl_image_next(w->image);
            if (!w->image) {
                w->pending = 0;
                continue;
            }
            p = w->saved;
        } else {
            if (!wp_step(app, w, &p)) {
                walk_padstacks_free(w);
                return kWalkEnd;
            }
            if (w->images) {
                w->saved = p;
                w->image = pnl_first_image(app->panel);
                if (!w->image)
                    continue;
                w->pending = 1;
            }
        }
        if (w->image) {
            DbPoint at{p.x, p.y};
            pnl_image_apply(w->image, &at);
            p.x = at.x;
            p.y = at.y;
        }
        if (out)
            *out = p;
        return kWalkDelivered;
    }
}

void walk_padstacks_free(PadstackWalk* w)
{
    if (w)
        mem_free(w, sizeof(PadstackWalk));
}

NetRec* walk_padstack_net(PadstackWalk* w)
{
    if (!w)
        return nullptr;
    if (w->phase == 1)
        return w->net;
    if (w->phase == 2)
        return w->pin ? w->pin->net : nullptr;
    return nullptr;
}

Component* walk_padstack_component(PadstackWalk* w) { return w && w->phase == 2 ? w->component : nullptr; }

// ---- the NC hit walk ---------------------------------------------------------

namespace {

bool wn_drilling(NcPath* path)
{
    switch (nc_path_kind(path)) {
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
        return true;
    default:
        return false;
    }
}

void wn_drop_temp(AppState* app, NcHitWalk* w)
{
    if (!w->temp_path)
        return;
    undo_push_recording(0);
    nc_path_delete(app, w->layer, lyr_nc_paths(w->layer), &w->temp_path);
    undo_pop_recording();
    w->temp_path = nullptr;
}

// The next location of the current path, or of the next drilling path the
// source gives; 1 with the hit stored.
int wn_step(AppState* app, NcHitWalk* w, WalkNcHit* out)
{
    PanelModel* panel = app->panel;
    ListHead* paths = lyr_nc_paths(w->layer);
    for (;;) {
        NcPath* current = w->phase == 3 ? w->temp_path : w->path;
        if (w->loc)
            w->loc = nc_loc_next(w->loc);
        if (w->loc) {
            std::int64_t xy = nc_loc_xy(w->loc);
            const int tool = nc_path_tool(current);
            *out = WalkNcHit{xy_x(xy), xy_y(xy), nc_layer_tool_size(w->layer, tool), tool};
            return 1;
        }
        switch (w->phase) {
        case 0:
            w->phase = 1;
            w->path = nullptr;
            break;
        case 1:
            do
                w->path = nc_path_next_panel(paths, w->path);
            while (w->path && !wn_drilling(w->path));
            if (!w->path) {
                w->phase = 2;
                w->instance = pnl_first_symbol_inst(panel);
                w->entry = w->instance ? sym_inst_nc_entry(w->instance, w->layer) : nullptr;
                break;
            }
            w->loc = nc_path_first_loc(w->path);
            break;
        case 2:
            while (w->instance) {
                ListHead* list = sym_nc_entry_paths(w->entry);
                do
                    w->path = list ? nc_path_next(list, w->path) : nullptr;
                while (w->path && !wn_drilling(w->path));
                if (w->path)
                    break;
                w->instance = sym_inst_next(w->instance);
                w->entry = w->instance ? sym_inst_nc_entry(w->instance, w->layer) : nullptr;
            }
            if (!w->instance) {
                w->phase = 3;
                w->path = nullptr;
                w->image = pnl_first_image(panel);
                break;
            }
            w->loc = nc_path_first_loc(w->path);
            break;
        case 3: {
            wn_drop_temp(app, w);
            if (!w->image) {
                w->phase = 4;
                break;
            }
            do
                w->path = nc_path_next_pcb(paths, w->path);
            while (w->path && !(wn_drilling(w->path) && nc_path_first_loc(w->path)));
            if (!w->path) {
                w->image = pnl_image_next(w->image);
                break;
            }
            // a copy of the path placed by the image, about the design's origin
            const DbPoint origin = pnl_design_origin(panel);
            const DbPoint offset = pnl_image_offset(w->image);
            EditTransform& t = app->session->edit_transform;
            undo_push_recording(0);
            t = EditTransform{offset.x - origin.x, offset.y - origin.y, origin.x, origin.y,
                              pnl_image_angle(w->image), 0};
            w->temp_path = nced_path_edit(app, w->layer, w->path, 3);
            undo_pop_recording();
            w->loc = w->temp_path ? nc_path_first_loc(w->temp_path) : nullptr;
            if (w->loc) {
                std::int64_t xy = nc_loc_xy(w->loc);
                const int tool = nc_path_tool(w->temp_path);
                *out = WalkNcHit{xy_x(xy), xy_y(xy), nc_layer_tool_size(w->layer, tool), tool};
                return 1;
            }
            break;
        }
        default:
            return 0;
        }
        if (w->loc) {
            std::int64_t xy = nc_loc_xy(w->loc);
            const int tool = nc_path_tool(w->path);
            *out = WalkNcHit{xy_x(xy), xy_y(xy), nc_layer_tool_size(w->layer, tool), tool};
            return 1;
        }
    }
}

}  // namespace

int walk_nc_hits_first(AppState* app, LayerRec* layer, NcHitWalk** cursor, WalkNcHit* out)
{
    if (cursor)
        *cursor = nullptr;
    if (!layer || !app)
        return kWalkEnd;
    auto* w = static_cast<NcHitWalk*>(mem_alloc(sizeof(NcHitWalk)));
    if (!w)
        return kWalkNoMemory;
    std::memset(static_cast<void*>(w), 0, sizeof *w);
    w->layer = layer;
    if (cursor)
        *cursor = w;
    int status = walk_nc_hits_next(app, w, out);
    if (status != kWalkDelivered && cursor)
        *cursor = nullptr;
    return status;
}

int walk_nc_hits_next(AppState* app, NcHitWalk* w, WalkNcHit* out)
{
    if (!w)
        return kWalkEnd;
    // the edit transformation is the session's: put back as found
    const EditTransform saved = app->session->edit_transform;
    WalkNcHit hit{};
    const int found = wn_step(app, w, &hit);
    app->session->edit_transform = saved;
    if (!found) {
        walk_nc_hits_free(app, w);
        return kWalkEnd;
    }
    if (out)
        *out = hit;
    return kWalkDelivered;
}

void walk_nc_hits_free(AppState* app, NcHitWalk* w)
{
    if (!w)
        return;
    if (w->phase == 3)
        wn_drop_temp(app, w);
    mem_free(w, sizeof(NcHitWalk));
}

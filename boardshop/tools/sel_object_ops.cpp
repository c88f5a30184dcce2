// Placed-object operations: what the edit engine's operations do to objects
// placed at a point. Pads: relocated through the edit transform, their
// D-code turned or mirrored with them, copied without net, or deleted.
#include <cstdint>

#include "checks/checks.h"
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

PadNode* sel_pad_apply(AppState* app, ListHead* list, PadNode* pad, int op)
{
    if (!app || !app->session)
        return nullptr;
    const EditTransform& t = app->session->edit_transform;
    return sel_pad_transform(app, list, pad, op, t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror);
}

PadNode* sel_pad_transform(AppState* app, ListHead* list, PadNode* pad, int op, std::int32_t dx, std::int32_t dy,
                           std::int32_t ox, std::int32_t oy, double angle, int mirror)
{
    if (!app || !pad)
        return nullptr;
    DbPoint p{pad->x, pad->y};
    sel_transform_point(dx, dy, ox, oy, angle, mirror, &p);
    switch (op) {
    case 2:
        pad_set_location(pad, p.x, p.y);
        return nullptr;
    case 5:
    case 6:
    case 7: {
        const int dcode = op == 5 ? apt_transformed_index(app, pad->dcode, angle, mirror)
                                  : apt_mirrored_index(app, pad->dcode, op);
        // none (a full table): the pad keeps its D-code
        if (dcode >= 0)
            pad_set_dcode(pad, dcode);
        pad_set_location(pad, p.x, p.y);
        return nullptr;
    }
    case 3: {
        if (app->current_editor == kEditorCam)
            return pad_create(app, design_pads(app), p.x, p.y, pad->layer, pad->dcode, nullptr, 1);
        PadNode* made = pad_create(app, list, p.x, p.y, pad->layer, pad->dcode, nullptr, pad->layer_ref != nullptr);
        if (made) {
            made->scope = pad->scope;
            made->scope_type = pad->scope_type;
        }
        return made;
    }
    case 4: {
        NetRec* net = pad->net;
        pad_delete(app, list, pad, 1);
        if (net)
            net_remove_if_empty(app, net);
        return nullptr;
    }
    default:
        return nullptr;
    }
}

int sel_pad_list_apply(AppState* app, ListHead* list, int op)
{
    for (PadNode* pad = list ? pad_first(list) : nullptr; pad;) {
        PadNode* next = pad_next(pad);
        sel_pad_apply(app, list, pad, op);
        pad = next;
    }
    return 0;
}

// Vias: relocated, turned with their padstack, copied without net, or
// deleted; a delete on one layer only takes that layer's pad away.
Via* sel_via_apply(AppState* app, ListHead* list, Via* via, LayerRec* layer, int op)
{
    if (!app || !app->session || !via)
        return nullptr;
    const EditTransform& t = app->session->edit_transform;
    DbPoint p{via->x, via->y};
    sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &p);
    switch (op) {
    case 5: {
        // none (full tables): the via keeps its padstack
        if (Padstack* turned = pst_rotated(app, via->padstack, t.angle, 0))
            via->padstack = turned;
        via_set(via, p.x, p.y, via->padstack, via->net);
        return nullptr;
    }
    case 2:
    case 6:
    case 7:
        via_set(via, p.x, p.y, via->padstack, via->net);
        return nullptr;
    case 3: {
        if (app->current_editor == kEditorCam) {
            Via* made = via_create(app, dsn_via_list(app), p.x, p.y, via->padstack, nullptr);
            if (made)
                made->flags = via->flags;
            return made;
        }
        return via_create(app, list, p.x, p.y, via->padstack, nullptr);
    }
    case 4: {
        NetRec* net = via->net;
        Padstack* without = layer ? pst_find_or_add_without_layer(app, via->padstack, layer) : nullptr;
        if (without && !pst_is_undefined(without)) {
            Padstack* old = via->padstack;
            via->padstack = without;
            undo_record(app, kUndoChanged, kUndoVia, list, via, old, nullptr);
        } else {
            via_delete(app, list, via);
        }
        if (net)
            net_remove_if_empty(app, net);
        return nullptr;
    }
    default:
        return nullptr;
    }
}

int sel_via_list_apply(AppState* app, ListHead* list, int op)
{
    for (Via* via = list ? static_cast<Via*>(list->first) : nullptr; via;) {
        Via* next = via->next;
        sel_via_apply(app, list, via, nullptr, op);
        via = next;
    }
    return 0;
}

int sel_pin_list_apply(AppState* app, ListHead* list, int op)
{
    for (CompPin* pin = list ? static_cast<CompPin*>(list->first) : nullptr; pin;) {
        CompPin* next = pin->next;
        sel_pin_apply(app, list, pin, op);
        pin = next;
    }
    return 0;
}

// Footprint and component pins: relocated (a turn also turns the pin's pad:
// the surface pin's aperture or the padstack), copied, or deleted.
CompPin* sel_pin_apply(AppState* app, ListHead* list, CompPin* pin, int op)
{
    if (!app || !app->session || !pin)
        return nullptr;
    const EditTransform& t = app->session->edit_transform;
    DbPoint p{pin->x, pin->y};
    sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &p);
    switch (op) {
    case 5:
        // none (full tables): the pin keeps its pad
        if (pin->kind == 1) {
            const int dcode = apt_rotated_index(app, pin->smt_dcode, t.angle);
            if (dcode >= 0)
                pin_set_smt_dcode(pin, dcode);
        } else if (Padstack* turned = pst_rotated(app, pin->padstack, t.angle, 0)) {
            pin_set_padstack(pin, turned);
        }
        [[fallthrough]];
    case 2:
    case 6:
    case 7:
        pin->x = p.x;
        pin->y = p.y;
        return nullptr;
    case 3:
        return pin_create(app, list, pin->padstack, p.x, p.y, pin->kind, pin->smt_dcode, pin->side, nullptr);
    case 4:
        pin_delete(app, list, pin);
        return nullptr;
    default:
        return nullptr;
    }
}

namespace {

DbPoint soo_point(AppState* app, std::int32_t x, std::int32_t y)
{
    const EditTransform& t = app->session->edit_transform;
    DbPoint p{x, y};
    sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &p);
    return p;
}

}  // namespace

// Symbol drill hits: relocated by every moving op, copied, or deleted.
SymDrillHit* sel_drill_hit_apply(AppState* app, ListHead* list, SymDrillHit* hit, int op)
{
    if (!app || !app->session || !hit)
        return nullptr;
    const DbPoint p = soo_point(app, hit->x, hit->y);
    switch (op) {
    case 2:
    case 5:
    case 6:
    case 7:
        hit->x = p.x;
        hit->y = p.y;
        return nullptr;
    case 3:
        return sym_hit_add(app, list, p.x, p.y, &hit->spec, hit->plated);
    case 4:
        sym_hit_remove(app, list, hit);
        return nullptr;
    default:
        return nullptr;
    }
}

// Symbol drill sequences: both ends relocated, copied with their drills,
// plating and hit count, or deleted.
SymDrillSeq* sel_drill_seq_apply(AppState* app, ListHead* list, SymDrillSeq* seq, int op)
{
    if (!app || !app->session || !seq)
        return nullptr;
    const DbPoint a = soo_point(app, seq->x1, seq->y1);
    const DbPoint b = soo_point(app, seq->x2, seq->y2);
    switch (op) {
    case 2:
    case 5:
    case 6:
    case 7:
        seq->x1 = a.x;
        seq->y1 = a.y;
        seq->x2 = b.x;
        seq->y2 = b.y;
        return nullptr;
    case 3:
        return sym_drill_seq_add(app, list, a.x, a.y, b.x, b.y, &seq->first_spec, &seq->last_spec, seq->plated,
                                 seq->hits);
    case 4:
        sym_drill_seq_delete(app, list, seq);
        return nullptr;
    default:
        return nullptr;
    }
}

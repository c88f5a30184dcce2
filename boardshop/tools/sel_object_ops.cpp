// Placed-object operations: what the edit engine's operations do to objects
// placed at a point. Pads: relocated through the edit transform, their
// D-code turned or mirrored with them, copied without net, or deleted.
#include <cstdint>

#include "checks/checks.h"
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

// Add Via (and Add Padstack): a free-standing copy of the active padstack
// at each point. The nets whose copper the new via would touch are gathered
// as net references in the selection; the via joins the one found, and
// several are merged (after ADDVIA_DLG, or by the recorded "AddVia_Ok@").
// Placing a via clears the undo journal: it is not undoable.
#include "edit/add/add_common.h"

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/poly.h"

#include <functional>
#include <vector>

using namespace plat;

namespace {

constexpr int kViaMacroOk = 10355, kViaMacroCancel = 10354;
constexpr int kViaList = 1997, kViaName = 10169;
constexpr int kViaFeedbackPadstack = 14;  // the active padstack at the cursor
constexpr int kViaTbPadstacks = 1134;
constexpr int kViaLayerNegPlane = 2;
constexpr int kViaThermalType = 5, kViaCustomType = 6;  // plane-connecting flashes
constexpr int kViaNameChars = 15;
constexpr int kViaPlaneClass = 4;  // fill class of a plane area

Padstack* via_active(AppState* app)
{
    return app->session->current_padstack;
}

// 1 when the padstack flashes a defined aperture on some layer
bool via_padstack_defined(AppState* app, Padstack* padstack)
{
    for (PadstackLayerEntry* e = padstack ? padstack->layers_first : nullptr; e; e = e->next)
        if (e->dcode >= 0 && apt_table_entry_defined(app->apertures, e->dcode))
            return true;
    return false;
}

void via_check_padstack(AppState* app)
{
    if (!via_padstack_defined(app, via_active(app)) && !add_macro_playing(app))
        ui_message_box(app, "Warning: Active padstack is undefined", "Add Via/Padstack");
}

// the padstack's defined flash on the layer, -1 for none
int via_flash(AppState* app, Padstack* padstack, LayerRec* layer)
{
    const int index = padstack ? pst_dcode_of_layer(padstack, layer) : -1;
    return index >= 0 && apt_table_entry_defined(app->apertures, index) ? index : -1;
}

// a flash of the table entry at a point as a shape
bool via_flash_shape(AppState* app, int index, DbPoint at, ShapeRec* shape)
{
    chk_shape_clear(shape);
    shape->kind = kShapeFlash;
    shape->point = at;
    return chk_dcode_shape(app, shape, index) != 0;
}

bool via_touches(AppState* app, ShapeRec* a, ShapeRec* b)
{
    DbPoint on_a{}, on_b{};
    return chk_shape_distance(app, a, b, &on_a, &on_b) < 1;
}

bool via_net_found(AppState* app, NetRec* net)
{
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next)
        if (r->kind == 5 && ref_net(r) == net)
            return true;
    return false;
}

void via_net_add(AppState* app, NetRec* net)
{
    if (net && !via_net_found(app, net))
        edit_sel_add(app, ref_make_net(net));
}

// On a negative plane a via without a flash there, or flashing a thermal
// or custom aperture, joins the plane area under it.
void via_find_on_plane(AppState* app, LayerRec* layer, DbPoint p, Padstack* s)
{
    const int index = s ? pst_dcode_of_layer(s, layer) : -1;
    const bool connects = index < 0 || !apt_table_entry_defined(app->apertures, index) ||
                          apt_table_entry_is_type(app->apertures, index, kViaThermalType) ||
                          apt_table_entry_is_type(app->apertures, index, kViaCustomType);
    if (!connects)
        return;
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        if (via_net_found(app, net))
            continue;
        for (Item* item = itm_first(net->items); item; item = itm_next(item)) {
            int fill_class = -1;
            if (itm_kind(item) != kItemPoly || !itm_on_layer(item, layer) || poly_fill_class(item, &fill_class) ||
                fill_class != kViaPlaneClass || !poly_point_inside(p.x, p.y, itm_vertices(item)))
                continue;
            via_net_add(app, net);
            return;
        }
    }
}

// The pads and drawn items of the nets on a layer the flash touches.
void via_find_on_layer(AppState* app, LayerRec* layer, ShapeRec* flash)
{
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        if (via_net_found(app, net))
            continue;
        bool hit = false;
        for (PadNode* pad = static_cast<PadNode*>(net->pads ? net->pads->first : nullptr); pad && !hit;
             pad = pad_next(pad)) {
            ShapeRec shape{};
            hit = pad_on_layer(pad, layer) && via_flash_shape(app, pad_dcode(app, pad), pad_location(pad), &shape) &&
                  via_touches(app, flash, &shape);
        }
        for (Item* item = itm_first(net->items); item && !hit; item = itm_next(item)) {
            if (!itm_on_layer(item, layer))
                continue;
            ItemRef ref{1, net->items, item, nullptr, nullptr, nullptr, 0};
            ShapeRec shape{};
            hit = chk_item_to_shapes(app, &ref, &shape) && via_touches(app, flash, &shape);
        }
        if (hit)
            via_net_add(app, net);
    }
}

// 1 when the two padstacks at their points flash touching apertures on a
// layer they share
bool via_padstacks_meet(AppState* app, Padstack* a, DbPoint at_a, Padstack* b, DbPoint at_b,
                        const std::function<int(LayerRec*)>& flash_b)
{
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        const int ia = via_flash(app, a, layer);
        const int ib = flash_b ? flash_b(layer) : via_flash(app, b, layer);
        ShapeRec sa{}, sb{};
        if (ia >= 0 && ib >= 0 && via_flash_shape(app, ia, at_a, &sa) && via_flash_shape(app, ib, at_b, &sb) &&
            via_touches(app, &sa, &sb))
            return true;
    }
    return false;
}

// Fills the (emptied) selection with the nets the via at p would touch, in
// the order found.
void via_find_touched_nets(AppState* app, DbPoint p)
{
    edit_sel_clear(app, 1);
    Padstack* s = via_active(app);
    for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
        if (lyr_type(layer) == kViaLayerNegPlane) {
            via_find_on_plane(app, layer, p, s);
            continue;
        }
        const int index = via_flash(app, s, layer);
        ShapeRec flash{};
        if (index >= 0 && via_flash_shape(app, index, p, &flash))
            via_find_on_layer(app, layer, &flash);
    }
    for (NetRec* net = net_first(app); net; net = net_next(net)) {
        if (via_net_found(app, net))
            continue;
        bool hit = false;
        for (Via* v = static_cast<Via*>(net->vias ? net->vias->first : nullptr); v && !hit; v = v->next)
            hit = via_padstacks_meet(app, s, p, v->padstack, DbPoint{v->x, v->y}, nullptr);
        for (PinRefNode* n = static_cast<PinRefNode*>(net->pin_refs ? net->pin_refs->first : nullptr); n && !hit;
             n = n->next) {
            if (!n->pin || !n->component)
                continue;
            Component* component = n->component;
            CompPin* pin = n->pin;
            const DbPoint at = cmp_place_point(component, pin_location(pin));
            hit = via_padstacks_meet(app, s, p, nullptr, at, [&](LayerRec* layer) {
                const int index = pin_dcode_on_layer_placed(app, component, pin, layer);
                return index >= 0 && apt_table_entry_defined(app->apertures, index) ? index : -1;
            });
        }
        if (hit)
            via_net_add(app, net);
    }
}

// The via made at the point in the net's via list (the free vias without
// one), drawn, the design modified.
void via_make(AppState* app, DbPoint p, NetRec* net)
{
    ListHead* list = net ? net->vias : dsn_via_list(app);
    Via* via = list ? via_create(app, list, p.x, p.y, via_active(app), net) : nullptr;
    if (via && !app->settings->graphics_off)
        draw_via(app, via, 0);
    app_mark_modified(app);
}

// ---- ADDVIA_DLG -------------------------------------------------------------------------------

LRESULT via_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next)
            if (r->kind == 5 && ref_net(r))
                SendDlgItemMessage(dialog, kViaList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ref_net(r)->name));
        SendDlgItemMessage(dialog, kViaName, EM_LIMITTEXT, kViaNameChars, 0);
        SetDlgItemText(dialog, kViaName, net_next_generated_name(app));
        return 1;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            char name[kViaNameChars + 1] = "";
            GetDlgItemText(dialog, kViaName, name, sizeof name);
            NetRec* named = net_find(app, name);
            if (named && !via_net_found(app, named)) {
                MessageBox(dialog, "Invalid Net Name!", "Add Via", MB_OK | MB_ICONEXCLAMATION);
                SendDlgItemMessage(dialog, kViaName, EM_SETSEL, 0, -1);
                SetFocus(GetDlgItem(dialog, kViaName));
                return 1;
            }
            EndDialog(dialog, 1);
            return 1;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void via_point(AppState* app, DbPoint p)
{
    undo_suspend_and_clear(app);
    via_find_touched_nets(app, p);
    const int found = ref_list_count(app->selection);
    if (found >= 2) {
        if (!add_macro_playing(app)) {
            const bool ok = DialogBoxParam(app->window->instance, "ADDVIA_DLG", app->window->main, via_dialog_proc,
                                           0) == 1;
            undo_pop_recording();
            if (ok)
                cmd_macro_post(app, kViaMacroOk, p.x, p.y, 0, 0, 0, nullptr);
            else
                cmd_macro_post(app, kViaMacroCancel, 0, 0, 0, 0, 0, nullptr);
            return;
        }
        undo_pop_recording();
        return;
    }
    NetRec* net = found == 1 ? ref_net(static_cast<ItemRef*>(app->selection->first)) : nullptr;
    edit_sel_clear(app, 1);
    via_make(app, p, net);
    undo_pop_recording();
}

void via_end(AppState* app)
{
    add_feedback_none(app);
    app->command->done = 1;
    ui_toolbar_build(app);
}

}  // namespace

int cmd_add_via(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    return add_event(
        app, event,
        [&] {
            switch (event) {
            case kEventStart:
                c->sub_state = 0;
                c->done = 0;
                via_check_padstack(app);
                ui_toolbar_fill_padstacks(app);
                ui_toolbar_clear(app);
                ui_toolbar_add_gap(app, 10);
                ui_toolbar_add(app, kViaTbPadstacks);
                ui_toolbar_arrange(app);
                add_feedback(app, kViaFeedbackPadstack, x, y);
                break;
            case kEventPoint: via_point(app, DbPoint{x, y}); break;
            case kEventEnd:
            case kEventBack: via_end(app); break;
            case kEventSuspend: add_feedback_none(app); break;
            case kEventResume:
                via_check_padstack(app);
                add_feedback(app, kViaFeedbackPadstack, x, y);
                break;
            default: break;
            }
        },
        [&](int) { ui_status_message(app, "VIA: Enter location..."); });
}

int mc_AddVia_Ok(AppState* app, int x, int y)
{
    undo_suspend_and_clear(app);
    // only net references merge; the selection is emptied before the nets
    // it names go
    std::vector<NetRec*> nets;
    for (auto* r = static_cast<ItemRef*>(app->selection->first); r; r = r->next)
        if (r->kind == 5 && ref_net(r))
            nets.push_back(ref_net(r));
    edit_sel_clear(app, 1);
    // each merge moves the earlier result into the next net: the last found
    // survives with all members
    NetRec* survivor = nullptr;
    for (NetRec* net : nets)
        survivor = survivor ? net_merge(app, survivor, net) : net;
    via_make(app, DbPoint{x, y}, survivor);
    undo_pop_recording();
    return 1;
}

int mc_AddVia_Cancel(AppState* app)
{
    edit_sel_clear(app, 1);
    return 1;
}

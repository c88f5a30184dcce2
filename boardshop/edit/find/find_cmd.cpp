// The Find command: it stays active while a chooser (a modeless dialog, or
// the toolbar's D-code or step-image box) names the next target; and the
// search for everything drawn with the current D-code.
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "design/footprint.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "model/walk_records.h"
#include "plat/msgbox.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kFcDcode = 1, kFcPin = 2, kFcPadstack = 3, kFcPart = 4, kFcNet = 5, kFcSymbol = 50, kFcStep = 58;

// the running Find command's chooser and the target it last showed
plat::HWND g_fc_dialog = nullptr;
int g_fc_dcode = -1;
int g_fc_step = -1;

bool fc_on(LayerRec* layer) { return layer && layer->status != 1; }

// the selection's reference unless an equal one is there already
void fc_add(AppState* app, ItemRef* ref)
{
    if (!ref)
        return;
    if (edit_sel_ref_in_list(app->selection, ref)) {
        ref_release(ref);
        return;
    }
    edit_sel_add(app, ref);
}

void fc_items(AppState* app, ListHead* list, int dcode)
{
    for (auto* it = static_cast<Item*>(list ? list->first : nullptr); it; it = it->next)
        if (it->aperture == dcode)
            fc_add(app, ref_make_item(list, it));
}

// the pin's D-code on some layer that is not Off
bool fc_pin_uses(AppState* app, Component* c, CompPin* pin, int dcode)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (fc_on(l) && (c ? pin_dcode_on_layer_placed(app, c, pin, l) : pin_dcode_on_layer(pin, l)) == dcode)
            return true;
    return false;
}

bool fc_via_uses(AppState* app, Via* via, int dcode)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (fc_on(l) && via->padstack && pst_dcode_of_layer(via->padstack, l) == dcode)
            return true;
    return false;
}

void fc_vias(AppState* app, ListHead* list, int dcode)
{
    for (auto* v = static_cast<Via*>(list ? list->first : nullptr); v; v = v->next)
        if (fc_via_uses(app, v, dcode))
            fc_add(app, ref_make_via(list, v));
}

void fc_find_dcode_design(AppState* app, int dcode)
{
    ListHead* comps = dsn_component_list(app);
    for (auto* c = static_cast<Component*>(comps ? comps->first : nullptr); c; c = c->next) {
        auto each = [&](ListHead* list, ItemRef* (*make)(Component*, Item*)) {
            for (auto* it = static_cast<Item*>(list ? list->first : nullptr); it; it = it->next)
                if (it->aperture == dcode)
                    fc_add(app, make(c, it));
        };
        each(c->graphics, ref_make_comp_graphic);
        each(c->refdes_items, ref_make_comp_refdes);
        each(c->device_items, ref_make_comp_device);
        for (auto* p = static_cast<CompPin*>(cmp_pins(c) ? cmp_pins(c)->first : nullptr); p; p = p->next)
            if (fc_pin_uses(app, c, p, dcode))
                fc_add(app, ref_make_comp_pin(c, p));
    }
    for (NetRec* n = net_first(app); n; n = net_next(n)) {
        fc_vias(app, net_vias(n), dcode);
        fc_items(app, net_items(n), dcode);
    }
    fc_vias(app, dsn_via_list(app), dcode);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (!fc_on(l))
            continue;
        for (auto* r = static_cast<RefNode*>(l->pad_refs ? l->pad_refs->first : nullptr); r; r = r->next) {
            auto* pad = static_cast<PadNode*>(r->rec);
            if (pad && pad->dcode == dcode)
                fc_add(app, ref_make_pad(pad));
        }
        for (LayerIndexNode* node = itm_index_first(l->item_index); node; node = itm_index_next(node)) {
            Item* it = itm_index_item(node);
            if (!it || (it->aperture != dcode && it->aperture != -2))
                continue;
            auto* owner = static_cast<NetRec*>(itm_index_node_owner(node));
            fc_add(app, ref_make_item(owner ? net_items(owner) : dsn_item_list(app), it));
        }
    }
}

const char* fc_prompt(int kind)
{
    switch (kind) {
    case kFcDcode: return "FIND: Select Dcode...";
    case kFcPin: return "FIND: Select Pin...";
    case kFcPadstack: return "FIND: Select Padstack...";
    case kFcPart: return "FIND: Select Part...";
    case kFcNet: return "FIND: Select Net...";
    case kFcSymbol: return "FIND: Select Symbol...";
    case kFcStep: return "FIND: Select Step Image...";
    default: return "";
    }
}

void fc_start(AppState* app, int kind)
{
    CommandState* c = app->command;
    c->done = 0;
    const bool macro = c->macro_running != 0;
    g_fc_dialog = nullptr;
    switch (kind) {
    case kFcDcode:
        if (app->current_editor == kEditorProbe) {
            ui_toolbar_clear(app);
            ui_toolbar_add(app, 1105);
            ui_toolbar_arrange(app);
        }
        edit_find_dcode(app, 1);
        g_fc_dcode = apt_current_dcode(app);
        return;
    case kFcPin:
    case kFcPadstack:
    case kFcPart:
    case kFcNet:
        if (macro)
            return;
        g_fc_dialog = kind == kFcPin       ? edit_find_pin_dialog(app)
                      : kind == kFcPart    ? edit_find_part_dialog(app)
                      : kind == kFcNet     ? net_select_dialog(app, "Find Net")
                                           : pst_list_dialog(app, 512);
        if (!g_fc_dialog)
            c->done = 1;
        return;
    case kFcSymbol:
        if (!macro && !edit_find_symbol_dialog(app))
            c->done = 1;
        return;
    case kFcStep:
        ui_toolbar_clear(app);
        ui_toolbar_add_gap(app, 10);
        ui_toolbar_add(app, 1226);
        ui_toolbar_add_gap(app, 10);
        ui_toolbar_add(app, 1227);
        ui_toolbar_fill_step_images(app);
        ui_toolbar_arrange(app);
        g_fc_step = -1;
        return;
    default:
        return;
    }
}

void fc_end(AppState* app, int kind)
{
    CommandState* c = app->command;
    draw_ref_list(app, app->selection, 0);
    edit_sel_clear(app, 1);
    if (kind == kFcStep)
        ui_redraw_view(app);
    if (kind == kFcSymbol)
        edit_find_symbol_dialog_close(app);
    c->done = 1;
    if (!c->macro_running && g_fc_dialog && plat::IsWindow(g_fc_dialog))
        ui_modeless_close(app, g_fc_dialog);
    g_fc_dialog = nullptr;
    if (app->current_editor == kEditorProbe || kind == kFcStep)
        ui_toolbar_build(app);
    app->settings->highlight = 0;
    g_fc_step = -1;
}

void fc_resume(AppState* app, int kind)
{
    if (kind == kFcDcode && apt_current_dcode(app) != g_fc_dcode) {
        g_fc_dcode = apt_current_dcode(app);
        edit_find_dcode(app, 1);
    } else if (kind == kFcStep && app_change_step_image(app) != g_fc_step) {
        g_fc_step = app_change_step_image(app);
        app->settings->highlight = 1;
        ui_redraw_view(app);
    }
}

}  // namespace

int edit_find_dcode(AppState* app, int show)
{
    const int dcode = apt_current_dcode(app);
    sel_apply_current(app, 0, 0);
    edit_sel_clear(app, 1);
    if (app->current_editor == kEditorPart) {
        FootprintDef* fp = dsn_part_footprint(app);
        if (fp) {
            fc_items(app, fp->graphics, dcode);
            fc_items(app, fp->refdes_items, dcode);
            fc_items(app, fp->device_items, dcode);
            for (auto* p = static_cast<CompPin*>(fp->pins ? fp->pins->first : nullptr); p; p = p->next)
                if (fc_pin_uses(app, nullptr, p, dcode))
                    fc_add(app, ref_make_footprint_pin(fp, p));
        }
    } else if (app->current_editor == kEditorSymbol) {
        fc_items(app, sym_doc_items(app), dcode);
        ListHead* pads = sym_doc_pads(app);
        for (auto* pad = static_cast<PadNode*>(pads ? pads->first : nullptr); pad; pad = pad->next)
            if (pad->dcode == dcode)
                fc_add(app, ref_make_pad(pad));
    } else {
        fc_find_dcode_design(app, dcode);
    }
    if (!app->selection || !app->selection->first)
        ui_message_box_style(app, "Dcode not used!", "Find Dcode", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    else if (show)
        edit_find_show_selection(app);
    sel_apply_current(app, 4, 0);
    return 1;
}

int edit_find_command(AppState* app, int x, int y, int event, int kind)
{
    (void)x;
    (void)y;
    switch (event) {
    case kEventStart:
        fc_start(app, kind);
        break;
    case kEventEnd:
    case kEventBack:
        fc_end(app, kind);
        break;
    case kEventResume:
        fc_resume(app, kind);
        break;
    default:
        break;
    }
    ui_feedback_redraw(app);
    if (!app->command->done && event != kEventSuspend)
        ui_status_message(app, fc_prompt(kind));
    return 1;
}

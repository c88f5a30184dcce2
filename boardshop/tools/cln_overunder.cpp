// Over/Under Size: the data of a template layer inside a window is copied
// onto a target layer with every aperture enlarged or reduced by an amount
// or scaled by a percentage (solder-mask and paste layers from copper). Pads,
// vias and pins become pads on the target; drawn items are copied with
// resized apertures; plain polygons are offset; pattern-filled polygons get
// resized fill apertures. The template data stays as it was.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr const char* kOuCaption = "Over/Under Size";
constexpr const char* kOuDialogCaption = "Over/Undersize";
constexpr std::int32_t kOuOneMil = 12700;
constexpr int kOuMacroAmount = 10065;
constexpr int kOuMacroPercent1 = 11190;
constexpr int kOuDrawBit = 4, kOuFlashBit = 8;
constexpr int kOuRound = 1;

// dialog controls
constexpr int kOuTemplateButton = 1001, kOuTemplate = 1002, kOuTargetButton = 1003, kOuTarget = 1004;
constexpr int kOuAmount = 1005, kOuPercent = 1006, kOuEnlarge = 1007, kOuReduce = 1008;
constexpr int kOuValue = 1009, kOuUnit = 1010, kOuOk = 1011, kOuCancel = 1012, kOuNote = 1013;

struct OuState {
    OverUnderParams record{0, 1, 0, 0, 0, 100.0};
    SelectionFilter* filter = nullptr;
    int smt_only = 0;
    int warn = 1;  // the one-mil warning is still to be shown
    DbPoint corner1{0, 0};
    AppState* app = nullptr;
    // the dialog's value of each mode, kept while switching
    char amount_text[64] = "";
    char percent_text[64] = "";
};
OuState ou;

bool ou_macro_running(AppState* app) { return app->command && app->command->macro_running; }

// Shapes that become a Round aperture when a drawn item is resized.
bool ou_round_replaced(int type)
{
    switch (type) {
    case 4: case 5: case 6: case 7: case 13: case 14: case 15: case 21: case 24: case 25: case 26: case 27:
        return true;
    default:
        return false;
    }
}

void ou_warn_once(AppState* app)
{
    if (!ou.warn)
        return;
    ou.warn = 0;
    ui_message_box_style(app, "Undersizing results in dcode less than one mil, one mil used.", kOuCaption,
                         plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

int ou_resize(AppState* app, int index, const OverUnderParams* r, bool allow_round)
{
    ApertureTable* table = app->apertures;
    Aperture* old = apt_table_get(table, index);
    if (!old)
        return -1;
    if (r->percent_mode) {
        Aperture* scaled = apt_clone(old);
        if (!scaled)
            return -1;
        apt_scale(app, scaled, r->percentage);
        const int found = apt_table_find_or_add(table, scaled);
        apt_delete(scaled);
        return found;
    }
    const std::int32_t a = r->reduce ? -r->amount : r->amount;
    const std::int32_t sx = apt_size_x(old), sy = apt_size_y(old);
    const bool below = a < 0 && (sx + a < kOuOneMil || sy + a < kOuOneMil);
    if (allow_round && ou_round_replaced(apt_type(old))) {
        // below one mil the Round one is one mil, as the warning says
        const std::int32_t d = std::max<std::int32_t>(std::max(sx, sy) + a, kOuOneMil);
        const int found = apt_table_find_or_add_shape(table, kOuRound, d, d, 0.0, nullptr, nullptr);
        if (found < 0 || below)
            ou_warn_once(app);
        return found;
    }
    const int found = apt_table_find_or_add_grown(table, index, a);
    Aperture* made = found >= 0 ? apt_table_get(table, found) : nullptr;
    if (!made || apt_type(made) != apt_type(old) || below)
        ou_warn_once(app);
    return found;
}

int ou_resize_or_say(AppState* app, int index, const OverUnderParams* r, bool allow_round)
{
    const int found = ou_resize(app, index, r, allow_round);
    if (found < 0)
        ui_message_box_style(app, "Aperture table is full.", kOuCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return found;
}

void ou_pad(AppState* app, LayerRec* target, std::int32_t x, std::int32_t y, int index, const OverUnderParams* r)
{
    const int d = index >= 0 ? ou_resize_or_say(app, index, r, false) : -1;
    if (d >= 0)
        pad_create(app, dsn_pad_list(app), x, y, target, d, nullptr, 1);
}

// The plain polygon offset by half the amount (signed) onto the target.
void ou_plain_polygon(AppState* app, Item* item, Component* placement, LayerRec* target, const OverUnderParams* r)
{
    if (r->percent_mode)
        return;  // raster polygons are not re-sized (the dialog's note)
    const std::int32_t a = r->reduce ? -r->amount : r->amount;
    const int recording = undo_recording();
    undo_set_recording(0);
    ListHead* ring = placement ? geo_vertex_list_copy_placed(itm_vertices(item), placement, 0, 0)
                               : geo_vertex_list_copy(itm_vertices(item));
    ListHead* grown = ring ? dff_expand_poly(ring, a / 2, 0) : nullptr;
    undo_set_recording(recording);
    const DrawAttr attr{target, -1, 0, -1};
    for (Item* g = grown ? itm_first(grown) : nullptr; g; g = itm_next(g))
        itm_copy_offset(app, g, dsn_item_list(app), &attr, 0, 0, 1);
    undo_set_recording(0);
    itm_list_free(grown);
    if (ring)
        vtx_list_free(ring, 1);
    undo_set_recording(recording);
}

// The pattern-filled polygon copied with its own, its outline's and its fill
// apertures resized; fill strokes of class 1 made again.
void ou_filled_polygon(AppState* app, Item* item, Component* placement, LayerRec* target, const OverUnderParams* r)
{
    std::vector<std::pair<int, int>> pairs;  // old index, new index
    auto resized = [&](int old) {
        if (old < 0)
            return old;
        for (const auto& p : pairs)
            if (p.first == old)
                return p.second;
        const int made = ou_resize_or_say(app, old, r, true);
        pairs.emplace_back(old, made);
        return made;
    };
    // the fill words hold D-code numbers (0 none), the strokes and flashes
    // table indices
    auto resized_dcode = [&](int dcode) {
        const int index = dcode > 0 ? apt_index_of_dcode(dcode) : -1;
        const int made = index >= 0 ? resized(index) : -1;
        return made >= 0 ? apt_dcode_of_index(made) : dcode;
    };
    const int own = resized(itm_aperture(item));
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    attr.layer = target;
    attr.dcode = own;
    Item* copy = placement ? itm_copy_transform(app, item, placement, dsn_item_list(app), &attr, 0, 0, 1)
                           : itm_copy_offset(app, item, dsn_item_list(app), &attr, 0, 0, 1);
    if (!copy)
        return;
    for (int i = 0; i < 3; ++i)
        poly_fill_line_dcode_set(app, copy, i, resized_dcode(poly_fill_line_dcode_get(copy, i)));
    poly_fill_dcode_set(app, copy, resized_dcode(poly_fill_dcode_get(app, copy)));
    poly_fill_layer_set(copy, lyr_number(target));
    int fill_class = -1;
    poly_fill_class(copy, &fill_class);
    if (fill_class == 1) {
        poly_fill_from_settings(app, copy);
        return;
    }
    ListHead* strokes = nullptr;
    if (poly_fill_strokes(copy, &strokes) == 0)
        for (Item* s = itm_first(strokes); s; s = itm_next(s))
            s->aperture = resized(s->aperture);
    ListHead* flashes = nullptr;
    if (poly_fill_flashes(copy, &flashes) == 0)
        for (auto* p = static_cast<PadNode*>(flashes ? flashes->first : nullptr); p; p = p->next)
            p->dcode = resized(p->dcode);
}

void ou_item(AppState* app, Item* item, Component* placement, LayerRec* target, const OverUnderParams* r)
{
    if (!item)
        return;
    if (itm_kind(item) == kItemPoly) {
        const int subtype = itm_poly_subtype(item);
        if (subtype == 0)
            ou_plain_polygon(app, item, placement, target, r);
        else if (subtype == 1)
            ou_filled_polygon(app, item, placement, target, r);
        return;  // plane areas are not copied
    }
    const int index = itm_aperture(item);
    const int d = index >= 0 ? ou_resize_or_say(app, index, r, true) : -1;
    if (d < 0)
        return;
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    attr.layer = target;
    attr.dcode = d;
    if (placement)
        itm_copy_transform(app, item, placement, dsn_item_list(app), &attr, 0, 0, 1);
    else
        itm_copy_offset(app, item, dsn_item_list(app), &attr, 0, 0, 1);
}

void ou_pin(AppState* app, ItemRef* ref, LayerRec* tmpl, LayerRec* target, const OverUnderParams* r)
{
    Component* c = ref_component(ref);
    CompPin* pin = ref_pin(ref);
    if (!c || !pin)
        return;
    const DbPoint at = cmp_place_point(c, DbPoint{pin->x, pin->y});
    if (!c->mirror) {
        ou_pad(app, target, at.x, at.y, pin_dcode_on_layer_placed(app, c, pin, tmpl), r);
        return;
    }
    // a bottom-side part: its pin's own D-code on every layer whose partner
    // is the template (the footprint's Top is the board's Bottom)
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (lyr_partner(l) == tmpl)
            ou_pad(app, target, at.x, at.y, pin_dcode_on_layer(pin, l), r);
}

void ou_apply_ref(AppState* app, ItemRef* ref, LayerRec* tmpl, LayerRec* target, const OverUnderParams* r)
{
    switch (ref->kind) {
    case 1:
        ou_item(app, ref_item(ref), nullptr, target, r);
        break;
    case 15: case 16: case 17:
        ou_item(app, ref_item(ref), ref_component(ref), target, r);
        break;
    case 6:
        if (PadNode* p = ref_pad(ref))
            ou_pad(app, target, p->x, p->y, p->dcode, r);
        break;
    case 7:
        if (Via* v = ref_via(ref))
            ou_pad(app, target, v->x, v->y, pst_dcode_of_layer(v->padstack, tmpl), r);
        break;
    case 3:
        ou_pin(app, ref, tmpl, target, r);
        break;
    case 35: {
        PadNode* p = ref_pad(ref);
        Component* c = ref_component(ref);
        if (p && c && p->layer == tmpl) {
            const DbPoint at = cmp_place_point(c, DbPoint{p->x, p->y});
            ou_pad(app, target, at.x, at.y, p->dcode, r);
        }
        break;
    }
    default:
        break;
    }
}

// Accepts component pins only when they are surface-mount pins.
int ou_accept_smt(AppState*, ItemRef* ref, void*)
{
    if (ref->kind != 3)
        return 1;
    CompPin* pin = ref_pin(ref);
    return pin && pin->kind == 1 ? 1 : 0;
}

void ou_make_filter(AppState* app)
{
    if (ou.filter)
        edit_filter_free(app, ou.filter);
    SelectionFilter* f = ou.filter = edit_filter_new(app);
    if (!f)
        return;
    edit_filter_parse_dcodes(app, f, app->session->filter_texts[0]);
    edit_filter_reset_layers(app, f, 0);
    if (LayerRec* t = lyr_find_existing(app->current_list, ou.record.template_layer))
        edit_filter_set_layer(app, f, t, 1);
    edit_filter_set_all_kinds(app, f, 0);
    edit_filter_set_draws(app, f, 1);
    edit_filter_set_flashes(app, f, 1);
    for (int k : {5, 27, 28, 30})
        edit_filter_set_kind(app, f, k, 1);
    const std::int32_t bits = app->session->kind_masks[0];
    if (!(bits & kOuDrawBit))
        edit_filter_set_draws(app, f, 0);
    if (!(bits & kOuFlashBit))
        edit_filter_set_flashes(app, f, 0);
    if (ou.smt_only) {
        for (int k : {13, 14, 33, 34})
            edit_filter_set_kind(app, f, k, 0);
        for (int i = 0; i < int(sizeof f->dcodes); ++i)
            if (f->dcodes[i] && !apt_table_entry_is_smd(app->apertures, i))
                f->dcodes[i] = 0;
        edit_filter_set_accept(f, ou_accept_smt, nullptr, 1);
    }
}

void ou_toolbar(AppState* app)
{
    if (!app->window || !app->window->toolbar)
        return;
    ui_toolbar_clear(app);
    ui_toolbar_add_tab(app, 2, 0.5833);
    for (int id : {1125, 1129, 1126, 1128, 1153})
        ui_toolbar_add(app, id);
    ui_toolbar_arrange(app);
    ui_toolbar_check_smt_only(app, ou.smt_only);
}

void ou_feedback_box(AppState* app)
{
    const std::int32_t first[2] = {ou.corner1.x, ou.corner1.y};
    ui_feedback_set(app, 2, first, nullptr);
}

void ou_feedback_off(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

void ou_finish(AppState* app)
{
    CommandState* c = app->command;
    edit_mode_group_only_off(app);
    ou_feedback_off(app);
    c->sub_state = 0;
    c->done = 1;
    if (ou.filter)
        edit_filter_free(app, ou.filter);
    ou.filter = nullptr;
    if (app->window && app->window->toolbar)
        ui_toolbar_build(app);
}

void ou_start(AppState* app)
{
    CommandState* c = app->command;
    edit_mode_group_on(app);
    c->sub_state = 0;
    c->done = 0;
    app->session->filter_texts[0][0] = '\0';
    app->session->kind_masks[0] |= kOuDrawBit | kOuFlashBit;
    ou.smt_only = 0;
    if (!ou_macro_running(app) && !cln_over_under_dialog(app)) {
        ou_finish(app);
        return;
    }
    ou_make_filter(app);
    ou_toolbar(app);
    ou.warn = 1;
}

void ou_corner(AppState* app, int x, int y)
{
    CommandState* c = app->command;
    if (c->sub_state == 0) {
        ou.corner1 = DbPoint{x, y};
        ou_feedback_box(app);
        ou_make_filter(app);
        c->sub_state = 1;
        return;
    }
    ou_feedback_off(app);
    const std::int32_t minx = std::min(ou.corner1.x, x), maxx = std::max(ou.corner1.x, x);
    const std::int32_t miny = std::min(ou.corner1.y, y), maxy = std::max(ou.corner1.y, y);
    if (ou.filter && app->selection && pick_add_area(app, minx, maxy, maxx, miny, 1, ou.filter, app->selection) > 0 &&
        app->selection->first)
        cln_over_under_size(app, &ou.record);
    edit_sel_clear(app, 1);
    ou_finish(app);
}

// ---- dialog -------------------------------------------------------------------

bool ou_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

const char* ou_new_layer_text()
{
    const char* t = msg_status_text(6);
    return t ? t : "";
}

void ou_show_mode(plat::HWND dlg)
{
    AppState* app = ou.app;
    const bool percent = ou_checked(dlg, kOuPercent);
    plat::ShowWindow(plat::GetDlgItem(dlg, kOuEnlarge), percent ? plat::SW_HIDE : plat::SW_SHOW);
    plat::ShowWindow(plat::GetDlgItem(dlg, kOuReduce), percent ? plat::SW_HIDE : plat::SW_SHOW);
    plat::SetDlgItemText(dlg, kOuValue, percent ? ou.percent_text : ou.amount_text);
    plat::SetDlgItemText(dlg, kOuUnit, percent ? "Percent" : unit_name_cur(app));
    plat::SetDlgItemText(dlg, kOuNote, percent ? "NOTE: Raster polygons will not be re-sized." : "");
}

void ou_init(plat::HWND dlg)
{
    AppState* app = ou.app;
    ui_window_center(dlg);
    char label[128] = "";
    if (LayerRec* l = app->attr ? app->attr->layer : nullptr)
        lyr_label(l, label);
    plat::SetDlgItemText(dlg, kOuTemplate, label);
    plat::SetDlgItemText(dlg, kOuTarget, ou_new_layer_text());
    const OverUnderParams& r = ou.record;
    std::snprintf(ou.amount_text, sizeof ou.amount_text, "%.4lf", unit_from_db_cur(app, r.amount));
    std::snprintf(ou.percent_text, sizeof ou.percent_text, "%.2lf", r.percentage);
    plat::CheckRadioButton(dlg, kOuAmount, kOuPercent, r.percent_mode ? kOuPercent : kOuAmount);
    plat::CheckRadioButton(dlg, kOuEnlarge, kOuReduce, r.reduce ? kOuReduce : kOuEnlarge);
    ou_show_mode(dlg);
}

void ou_refuse(plat::HWND dlg, const char* text, int focus)
{
    ui_message_box_style(ou.app, text, kOuDialogCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    plat::SetFocus(plat::GetDlgItem(dlg, focus));
}

// the layer of a label "L%d:..." (number before ':' minus one), or null
LayerRec* ou_layer_of_label(AppState* app, const char* text)
{
    const char* s = text;
    if (*s == 'L' || *s == 'l')
        ++s;
    char* end = nullptr;
    const long n = std::strtol(s, &end, 10);
    if (end == s || n < 1)
        return nullptr;
    return lyr_find_existing(app->current_list, int(n - 1));
}

void ou_choose_layer(plat::HWND dlg, int field, bool with_new)
{
    AppState* app = ou.app;
    const int n = lyr_select_dialog(app, dlg, 0, with_new ? 1 : 0);
    if (n == 0 && with_new) {
        plat::SetDlgItemText(dlg, field, ou_new_layer_text());
        return;
    }
    LayerRec* l = n > 0 ? lyr_find_existing(app->current_list, n - 1) : nullptr;
    if (!l)
        return;
    char label[128];
    lyr_label(l, label);
    plat::SetDlgItemText(dlg, field, label);
}

void ou_ok(plat::HWND dlg)
{
    AppState* app = ou.app;
    char text[128] = "";
    plat::GetDlgItemText(dlg, kOuTemplate, text, sizeof text);
    LayerRec* tmpl = ou_layer_of_label(app, text);
    if (!tmpl) {
        ou_refuse(dlg, "Invalid source layer!", kOuTemplate);
        return;
    }
    plat::GetDlgItemText(dlg, kOuTarget, text, sizeof text);
    LayerRec* target = nullptr;
    if (strcasecmp(text, ou_new_layer_text()) == 0) {
        target = lyr_new_last(app->current_list);
        if (!target) {
            ou_refuse(dlg, "Unable to create new target layer!", kOuTarget);
            return;
        }
        lyr_changed_notify(app);
        char label[128];
        lyr_label(target, label);
        plat::SetDlgItemText(dlg, kOuTarget, label);
    } else if (!(target = ou_layer_of_label(app, text))) {
        ou_refuse(dlg, "Invalid target layer!", kOuTarget);
        return;
    }
    if (lyr_type(tmpl) == 21) {
        ou_refuse(dlg, "Template layer is an NC Data layer!", kOuTemplate);
        return;
    }
    if (tmpl == target &&
        ui_message_box_style(app,
                             "Target and template layer are the same, data on this layer\nwill be copied and "
                             "flattened before over/undersize is done.\nThe original data will remain unchanged on "
                             "the layer.",
                             kOuDialogCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    const bool percent = ou_checked(dlg, kOuPercent);
    plat::GetDlgItemText(dlg, kOuValue, text, sizeof text);
    if (!text[0]) {
        ou_refuse(dlg, percent ? "Percent value is invalid!" : "Size value is invalid!", kOuValue);
        return;
    }
    if (!percent) {
        std::int32_t amount = 0;
        const int read = ui_dlg_read_coord(dlg, kOuValue, app->settings ? app->settings->unit_system : 0, &amount);
        if (read == 13)
            return;
        if (read != 0) {
            ou_refuse(dlg, "Size value is invalid!", kOuValue);
            return;
        }
        if (amount <= 0) {
            ou_refuse(dlg, "Size must be greater than 0!", kOuValue);
            return;
        }
        cmd_macro_post(app, kOuMacroAmount, lyr_number(tmpl), lyr_number(target), amount,
                       ou_checked(dlg, kOuReduce) ? 1 : 0, 0, "");
    } else {
        double value = 0;
        if (std::sscanf(text, "%lf", &value) != 1) {
            ou_refuse(dlg, "Percent value is invalid!", kOuValue);
            return;
        }
        const int p = int(value * 100);
        if (p == 10000) {
            ou_refuse(dlg, "Percentage must be greater or less than 100!\n100 percent is the same size.", kOuValue);
            return;
        }
        if (p <= 0) {
            ou_refuse(dlg, "Percentage must be greater than 0!", kOuValue);
            return;
        }
        cmd_macro_post(app, kOuMacroPercent1, lyr_number(tmpl), lyr_number(target), p, 0, 0, "");
    }
    plat::EndDialog(dlg, 1);
}

void ou_command(plat::HWND dlg, int id)
{
    switch (id) {
    case kOuTemplateButton:
        ou_choose_layer(dlg, kOuTemplate, false);
        break;
    case kOuTargetButton:
        ou_choose_layer(dlg, kOuTarget, true);
        break;
    case kOuAmount:
    case kOuPercent: {
        // the value typed so far stays with the mode being left
        char* keep = ou_checked(dlg, kOuPercent) ? ou.percent_text : ou.amount_text;
        plat::GetDlgItemText(dlg, kOuValue, keep, sizeof ou.amount_text);
        plat::CheckRadioButton(dlg, kOuAmount, kOuPercent, id);
        ou_show_mode(dlg);
        break;
    }
    case kOuEnlarge:
    case kOuReduce:
        plat::CheckRadioButton(dlg, kOuEnlarge, kOuReduce, id);
        break;
    case plat::IDOK:
        if (plat::HWND next = plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0))
            plat::SetFocus(next);
        break;
    case kOuOk:
        ou_ok(dlg);
        break;
    case kOuCancel:
    case plat::IDCANCEL:
        plat::EndDialog(dlg, 0);
        break;
    default:
        break;
    }
}

plat::LRESULT ou_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        ou_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        ou_command(dlg, plat::LOWORD(wp));
        return 1;
    default:
        return 0;
    }
}

}  // namespace

OverUnderParams* cln_over_under_params() { return &ou.record; }

int cln_smt_only() { return ou.smt_only; }

int cln_over_under_dialog(AppState* app)
{
    ou.app = app;
    return int(plat::DialogBoxParam(nullptr, "OVER_UNDER_DLG", app && app->window ? app->window->main : nullptr,
                                    ou_proc, 0));
}

int cln_set_over_under(AppState*, int template_layer, int target_layer, std::int32_t amount, int reduce)
{
    if (amount <= 0)
        return 0;  // the dialog refuses it too
    OverUnderParams& r = ou.record;
    r.template_layer = template_layer;
    r.target_layer = target_layer;
    r.amount = amount;
    r.reduce = reduce ? 1 : 0;
    r.percent_mode = 0;
    return 1;
}

namespace {

int ou_set_percent(int template_layer, int target_layer, double percentage)
{
    if (percentage <= 0 || percentage == 100.0)
        return 0;  // the dialog refuses it too
    OverUnderParams& r = ou.record;
    r.template_layer = template_layer;
    r.target_layer = target_layer;
    r.percentage = percentage;
    r.percent_mode = 1;
    return 1;
}

}  // namespace

int cln_set_over_under_percent1(AppState*, int template_layer, int target_layer, int hundredths)
{
    return ou_set_percent(template_layer, target_layer, hundredths * 0.01);
}

int cln_set_over_under_percent(AppState*, int template_layer, int target_layer, int percent)
{
    return ou_set_percent(template_layer, target_layer, double(percent));
}

int cln_set_smt_only(AppState* app, int on)
{
    ou.smt_only = on ? 1 : 0;
    ui_toolbar_check_smt_only(app, ou.smt_only);
    if (ou.smt_only && app->session)
        app->session->kind_masks[0] &= ~kOuDrawBit;
    return 1;
}

int cln_over_under_dcode(AppState* app, int index, const OverUnderParams* record, int allow_round)
{
    return ou_resize(app, index, record, allow_round != 0);
}

void cln_over_under_warning_rearm() { ou.warn = 1; }

int cln_over_under_size(AppState* app, const OverUnderParams* record)
{
    LayerRec* tmpl = lyr_find_existing(app->current_list, record->template_layer);
    LayerRec* target = lyr_find_existing(app->current_list, record->target_layer);
    if (!tmpl || !target)
        return 0;
    ui_cursor_wait();
    ui_flash(app, "Over/Under Size...");
    ListHead* sel = app->selection;
    const int n = ref_list_count(sel);
    if (n > 0) {
        app_mark_modified(app);
        ui_progress("OverUnder", 0);
        undo_begin_step(app);
        if (target->status != 0) {
            lyr_change_status(target, 0);
            lyr_changed_notify(app);
        }
        int done = 0;
        for (auto* r = static_cast<ItemRef*>(sel->first); r; r = r->next) {
            ++done;
            if (!ui_progress("OverUnder", done * 100 / n))
                break;
            ou_apply_ref(app, r, tmpl, target, record);
        }
        ui_progress_close();
    }
    ui_toolbar_fill_dcodes(app);
    ui_flash_close(app);
    draw_layer(app, target);
    ui_cursor_arrow();
    return 1;
}

int cln_over_under_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case 0:
        ou_start(app);
        break;
    case 1:
        ou_corner(app, x, y);
        break;
    case 3:
        edit_sel_clear(app, 1);
        ou_finish(app);
        break;
    case 4:
        if (c->sub_state == 1) {
            c->sub_state = 0;
            ou_feedback_off(app);
        } else {
            ou_finish(app);
        }
        break;
    case 5:
        ou_feedback_off(app);
        break;
    case 6:
        ou_make_filter(app);
        ou_toolbar(app);
        if (c->sub_state == 1)
            ou_feedback_box(app);
        break;
    default:
        break;
    }
    if (!c->done && event != 5)
        ui_status_message(app, c->sub_state == 1 ? "OVER/UNDER SIZE: Enter second corner..."
                                                 : "OVER/UNDER SIZE: Enter first corner...");
    return 1;
}

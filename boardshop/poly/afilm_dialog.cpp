// The Autofilm command: the dialog AUTOFILM_DLG on an edit copy of the kept
// spreading record, the preview of the first film, and the macro commands
// that record and run the spreading once the user confirms it.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/afilm_records.h"
#include "poly/poly.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr int kAfdFilmSize = 1002, kAfdUnit1 = 1003, kAfdSpacing = 1004, kAfdUnit2 = 1005, kAfdBetween = 1006,
              kAfdOffsetRadio = 1007, kAfdBorder = 1014, kAfdUnit3 = 1015, kAfdTargetButton = 1018,
              kAfdTargetLabel = 1019, kAfdCentre = 1032, kAfdOk = 1998, kAfdCancel = 1999;
constexpr int kAfdPanelSpread = 10111, kAfdPanelDimension = 10113, kAfdPanelSpacing = 10114,
              kAfdPanelOutline = 10115, kAfdPanelization = 10116, kAfdSetFilmbox = 10090, kAfdCenterImg = 10543;
constexpr std::int32_t kAfdSizeLimit = 715000000;
constexpr char kAfdTitle[] = "Autofilm";

struct AfdDialog {
    AppState* app;
    int reopened;      // shown again after a declined preview
};
AfdDialog g_afd{};
PanelizeRec* g_edit = nullptr;

int afd_unit(AppState* app) { return app && app->settings ? app->settings->unit_system : 0; }

void afd_show_pair(HWND dlg, int id, std::int32_t x, std::int32_t y)
{
    char text[80];
    afilm_format_pair(x, y, afd_unit(g_afd.app), text, sizeof text);
    SetDlgItemText(dlg, id, text);
}

void afd_show_fields(HWND dlg)
{
    afd_show_pair(dlg, kAfdFilmSize, g_edit->film_w, g_edit->film_h);
    afd_show_pair(dlg, kAfdBorder, g_edit->border_x, g_edit->border_y);
    afd_show_pair(dlg, kAfdSpacing, g_edit->space_x, g_edit->space_y);
}

void afd_show_target(HWND dlg, LayerRec* layer)
{
    char label[64] = "";
    if (layer)
        lyr_label(layer, label);
    SetDlgItemText(dlg, kAfdTargetLabel, label);
}

void afd_enable(HWND dlg)
{
    const BOOL on = g_edit->centre ? FALSE : TRUE;
    EnableWindow(GetDlgItem(dlg, kAfdSpacing), on);
    EnableWindow(GetDlgItem(dlg, kAfdBetween), on);
    EnableWindow(GetDlgItem(dlg, kAfdOffsetRadio), on);
}

// One of the three fields read into the edit copy and shown again; a film
// size beyond the database is refused and the old one shown.
void afd_read_field(HWND dlg, int id)
{
    char text[80] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    std::int32_t x = 0, y = 0;
    if (afilm_parse_pair(text, afd_unit(g_afd.app), &x, &y)) {
        if (id == kAfdFilmSize) {
            if (x >= kAfdSizeLimit || y >= kAfdSizeLimit)
                ui_message_box(g_afd.app, "Panel Size Too Large", "Invalid Panel Size");
            else
                g_edit->film_w = x, g_edit->film_h = y;
        } else if (id == kAfdBorder) {
            g_edit->border_x = x, g_edit->border_y = y;
        } else {
            g_edit->space_x = x, g_edit->space_y = y;
        }
    }
    if (id == kAfdFilmSize)
        afd_show_pair(dlg, id, g_edit->film_w, g_edit->film_h);
    else if (id == kAfdBorder)
        afd_show_pair(dlg, id, g_edit->border_x, g_edit->border_y);
    else
        afd_show_pair(dlg, id, g_edit->space_x, g_edit->space_y);
}

// The kept record made ready for a fresh opening of the dialog.
void afd_reinit_kept(AppState* app)
{
    PanelizeRec* k = afilm_kept();
    Settings* s = app->settings;
    k->spread = 1;
    LayerRec* target = lyr_find_free_or_new(app, app->current_list, 2, nullptr);
    k->target = target ? target->number : 0;
    k->outline = 0;
    k->film_w = std::abs(s->film_box[2] - s->film_box[0]);
    k->film_h = std::abs(s->film_box[1] - s->film_box[3]);
    if (!afilm_defaults_taken()) {
        std::int32_t border[2], spacing[2];
        afilm_defaults(border, spacing);
        k->border_x = border[0], k->border_y = border[1];
        k->space_x = spacing[0], k->space_y = spacing[1];
        afilm_set_defaults_taken(1);
    }
    k->centre = 1;
    sel_box_empty(&k->data_box);
    sel_displayed_extents(app, &k->data_box);
    *g_edit = *k;
}

void afd_init(HWND dlg)
{
    AppState* app = g_afd.app;
    if (!g_afd.reopened)
        afd_reinit_kept(app);
    const char* unit = msg_status_text(afd_unit(app) == 0 ? 9 : 10);
    for (int id : {kAfdUnit1, kAfdUnit2, kAfdUnit3})
        SetDlgItemText(dlg, id, unit ? unit : "");
    afd_show_fields(dlg);
    EnableWindow(GetDlgItem(dlg, kAfdFilmSize), g_edit->film_fixed == 1 ? FALSE : TRUE);
    CheckRadioButton(dlg, kAfdBetween, kAfdOffsetRadio, g_edit->mode == kAfilmOffset ? kAfdOffsetRadio : kAfdBetween);
    CheckDlgButton(dlg, kAfdCentre, g_edit->centre ? BST_CHECKED : BST_UNCHECKED);
    afd_enable(dlg);
    afd_show_target(dlg, lyr_find_existing(app->current_list, g_edit->target));
    SetFocus(GetDlgItem(dlg, kAfdTargetLabel));
    SendDlgItemMessage(dlg, kAfdTargetLabel, EM_SETSEL, 0, -1);
}

void afd_choose_target(HWND dlg)
{
    AppState* app = g_afd.app;
    const int answer = lyr_select_dialog(app, dlg, 0, 1);
    if (answer == -2)
        return;
    LayerRec* layer = answer == 0 ? lyr_new_last(app->current_list)
                                  : lyr_find_existing(app->current_list, answer - 1);
    if (layer)
        afd_show_target(dlg, layer);
}

void afd_ok(HWND dlg)
{
    AppState* app = g_afd.app;
    if (afilm_fit_test(app, g_edit) == 3) {
        ui_message_box(app, "Film too small!", kAfdTitle);
        if (const PanelizeRec* k = afilm_kept())
            g_edit->film_w = k->film_w, g_edit->film_h = k->film_h;
        afd_show_pair(dlg, kAfdFilmSize, g_edit->film_w, g_edit->film_h);
        return;
    }
    char label[64] = "";
    GetDlgItemText(dlg, kAfdTargetLabel, label, sizeof label);
    int number = -1;
    comp_parse_label(label, &number);
    if (number > 0)
        g_edit->target = number;
    for (int id : {kAfdFilmSize, kAfdBorder, kAfdSpacing})
        afd_read_field(dlg, id);
    g_edit->centre = IsDlgButtonChecked(dlg, kAfdCentre) == BST_CHECKED ? 1 : 0;
    EndDialog(dlg, 1);
}

void afd_cancel(HWND dlg)
{
    AppState* app = g_afd.app;
    app->command->done = 1;
    if (const PanelizeRec* k = afilm_kept())
        if (LayerRec* target = lyr_find_existing(app->current_list, k->target))
            lyr_delete(app, app->current_list, target);
    EndDialog(dlg, 0);
    if (g_afd.reopened)
        ui_redraw_view(app);
}

LRESULT afd_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        afd_init(dlg);
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wp), code = HIWORD(wp);
    if ((id == kAfdFilmSize || id == kAfdBorder || id == kAfdSpacing) && code == EN_KILLFOCUS) {
        afd_read_field(dlg, id);
        return TRUE;
    }
    switch (id) {
    case kAfdBetween:
    case kAfdOffsetRadio:
        if (code == BN_CLICKED)
            g_edit->mode = id;
        return TRUE;
    case kAfdCentre:
        if (code == BN_CLICKED) {
            g_edit->centre = IsDlgButtonChecked(dlg, kAfdCentre) == BST_CHECKED ? 1 : 0;
            afd_enable(dlg);
        }
        return TRUE;
    case kAfdTargetButton:
        afd_choose_target(dlg);
        return TRUE;
    case IDOK:
        // Enter moves on to the next control
        ui_dlg_next_ctl(dlg);
        return TRUE;
    case kAfdOk:
        afd_ok(dlg);
        return TRUE;
    case kAfdCancel:
    case IDCANCEL:
        afd_cancel(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}

int afd_run_dialog(AppState* app)
{
    HWND owner = app->window ? app->window->main : nullptr;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(ui_dialog_modal(instance, "AUTOFILM_DLG", owner, afd_proc));
}

// The label of a layer across the middle of its cell, a tenth of the
// cell's height.
void afd_draw_label(AppState* app, LayerRec* layer, const DrawAttr& attr, std::int64_t x1, std::int64_t y1,
                   std::int64_t x2, std::int64_t y2)
{
    TextStyle style{};
    style.font = font_find_simple(app);
    style.height = std::int32_t((y2 - y1) / 10);
    style.x_scale = 1.0;
    style.just = kJustCentre;
    if (!style.font || style.height < 1 || !font_load_glyphs(app, style.font))
        return;
    char label[64] = "";
    lyr_label(layer, label);
    const std::int32_t cx = std::int32_t((x1 + x2) / 2), cy = std::int32_t((y1 + y2) / 2);
    DbPoint start{}, pen{};
    if (ListHead* strokes = txt_stroke(app, &attr, label, &style, cx, cy, cx, cy, &start, &pen, 1)) {
        draw_item_list(app, strokes, 0);
        txt_strokes_free(app, strokes);
    }
}

// 1 when the user went on: the macro commands are recorded and run
int afd_preview(AppState* app)
{
    PanelizeRec* e = g_edit;
    if (!e->outline)
        e->margin = 0;
    Settings* s = app->settings;
    const int editor = app->current_editor;
    ViewRecord view{};
    view_save(app, &view);
    const std::int32_t film_view = s->view_options[editor].film_box;

    const PanelizeRec saved = *afilm_working();
    *afilm_working() = *e;
    if (afilm_fit_test(app, e) == 2)
        ui_message_box(app, "Film too small, extra films will be used.", "Spread Layers");
    afilm_preview_draw(app, e);
    *afilm_working() = saved;

    const int answer = ui_message_box_style(app, "Autofilm cannot be undone.\nDo you want to Continue?", kAfdTitle,
                                            MB_OKCANCEL | MB_ICONQUESTION);
    if (answer != IDOK) {
        view_restore(app, &view);
        view_repaint_box_full(app);
        s->view_options[editor].film_box = film_view;
        return 0;
    }
    cmd_macro_post(app, kAfdPanelSpread, e->spread, e->target, 0, 0, 0, nullptr);
    cmd_macro_post(app, kAfdPanelSpacing, e->border_x, e->border_y, e->space_x, e->space_y, e->mode - kAfilmSpaceBetween,
                   nullptr);
    cmd_macro_post(app, kAfdPanelDimension, e->film_w, e->film_h, 0, 0, 0, nullptr);
    cmd_macro_post(app, kAfdPanelOutline, e->outline, e->outline_v2, e->outline_v3, e->margin, 0, nullptr);
    cmd_macro_post(app, kAfdCenterImg, e->centre, 0, 0, 0, 0, nullptr);
    cmd_macro_post(app, kAfdSetFilmbox, 0, e->film_h, e->film_w, 0, 0, nullptr);
    cmd_macro_post(app, kAfdPanelization, 0, 0, 0, 0, 0, nullptr);
    app->command->done = 1;
    return 1;
}

int afd_any_data(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (!lyr_is_unused(app, l))
            return 1;
    return 0;
}

}  // namespace

PanelizeRec* afilm_edit() { return g_edit; }

int afilm_parse_pair(const char* text, int unit, std::int32_t* x, std::int32_t* y)
{
    auto numeric = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; };
    auto read = [&](const char*& p, std::int32_t* out) {
        char number[64];
        int n = 0;
        while (*p && numeric(*p)) {
            if (n < int(sizeof number) - 1)
                number[n++] = *p;
            ++p;
        }
        number[n] = '\0';
        double v = std::atof(number);
        if (unit == 0)
            v *= 1000.0;
        *out = unit_to_db(v, unit);
    };
    const char* p = text ? text : "";
    while (*p && !numeric(*p))
        ++p;
    if (!*p)
        return 0;
    read(p, x);
    while (*p && !numeric(*p))
        ++p;
    if (!*p)
        *y = *x;
    else
        read(p, y);
    return 1;
}

void afilm_format_pair(std::int32_t x, std::int32_t y, int unit, char* out, int size)
{
    auto value = [unit](std::int32_t v) {
        if (unit == 0)
            return unit_from_db(v, 0) * 0.001;
        if (unit == 1 || unit == 2)
            return unit_from_db(v, unit);
        return double(v);
    };
    std::snprintf(out, std::size_t(size), "%.4lf:%.4lf", value(x), value(y));
}

void afilm_preview_draw(AppState* app, PanelizeRec* e)
{
    const Box& data = e->data_box;
    const std::int64_t w = std::int64_t(data.maxx) - data.minx, h = std::int64_t(data.maxy) - data.miny;
    const std::int32_t m = e->margin;
    int across = 0, down = 0;
    afilm_images_per_film(e, w, h, m, &across, &down);
    afilm_grid_for_count(afilm_layer_count(app), &across, &down);
    erase_view(app);
    const Box film{0, e->film_h, e->film_w, 0};
    const AfilmPlacement p = afilm_placement(e, data, film, across, down, e->centre ? 0 : m);
    view_set_center(app, e->film_w / 2, e->film_h / 2);
    view_set_size(app, double(e->film_w), double(e->film_h), app->current_editor);
    view_repaint_box_full(app);
    DrawAttr attr{nullptr, -1, 0, 0};
    if (app->attr) {
        attr = *app->attr;
        attr.dcode = -1;
        attr.width = 0;
    }
    draw_box(app, &attr, 0, 0, e->film_w, e->film_h, 0);
    if (across < 1 || down < 1)
        return;
    int k = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next) {
        if (!afilm_layer_takes_part(app, l))
            continue;
        const int c = k / down, r = k % down;
        if (c >= across)
            break;
        ++k;
        const std::int64_t x1 = data.minx + p.dx + c * p.pitch_x - m, y1 = data.miny + p.dy + r * p.pitch_y - m;
        const std::int64_t x2 = x1 + w + 2 * std::int64_t(m), y2 = y1 + h + 2 * std::int64_t(m);
        DrawAttr cell = attr;
        cell.layer = l;
        draw_box(app, &cell, std::int32_t(x1), std::int32_t(y1), std::int32_t(x2), std::int32_t(y2), 0);
        afd_draw_label(app, l, cell, x1, y1, x2, y2);
    }
}

int afilm_command(AppState* app)
{
    if (!app || !app->command)
        return 0;
    if (!afd_any_data(app)) {
        ui_message_box(app, "There is no data to autofilm", kAfdTitle);
        app->command->done = 1;
        return 0;
    }
    afilm_read_defaults();
    PanelizeRec* kept = afilm_kept_make();
    g_edit = static_cast<PanelizeRec*>(mem_alloc(sizeof(PanelizeRec)));
    if (!kept || !g_edit) {
        app->command->done = 1;
        return 0;
    }
    *g_edit = *kept;
    g_afd.app = app;
    g_afd.reopened = 0;
    int ran = 0;
    while (afd_run_dialog(app) == 1) {
        if (afd_preview(app)) {
            ran = 1;
            break;
        }
        g_afd.reopened = 1;
    }
    mem_free(g_edit, sizeof(PanelizeRec));
    g_edit = nullptr;
    g_afd = AfdDialog{};
    app->command->done = 1;
    return ran;
}

// The Area Fill Settings dialog ("AFSettingsDlg"): pour clearance, flood-fill
// resolution, target layer, islands and fill to border. Like every fill
// dialog it changes no setting itself but posts the fill macro commands for
// what changed, so that a recorded macro replays it; only the resolution,
// which has no macro command, is stored directly.
#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "plat/plat.h"
#include "poly/fill_dialogs.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

using namespace plat;

namespace {

constexpr int kAfClearLabel = 1005, kAfClear = 1006, kAfByView = 1007, kAfByClearance = 1008, kAfEntered = 1009,
              kAfResolution = 1010, kAfTarget = 1011, kAfLayer = 1012, kAfActive = 1013, kAfFlood = 1028,
              kAfPour = 1029, kAfToBorder = 1033, kAfOk = 1998, kAfCancel = 1999;
constexpr std::int32_t kAfMinResolution = 12700;  // 1 mil
constexpr int kAfMcClearance = 10098, kAfMcLayer = 10096, kAfMcToBorder = 10622, kAfMcIslands = 10721;

struct AfDialog {
    AppState* app;
    FillSettings work;  // the current settings when the dialog opened
};
AfDialog af_dlg{};

int af_unit(AppState* app) { return fill_dialog_unit(app); }

void af_show_length(HWND dlg, int id, std::int32_t value) { fill_dialog_show_length(af_dlg.app, dlg, id, value); }

std::int32_t af_read_length(HWND dlg, int id, std::int32_t fallback)
{
    std::int32_t v = fallback;
    return fill_dialog_read_length(af_dlg.app, dlg, id, &v) ? v : fallback;
}

int af_read_int(HWND dlg, int id) { return fill_dialog_read_int(dlg, id); }

void af_show_int(HWND dlg, int id, int value) { fill_dialog_show_int(dlg, id, value); }

void af_active_layer(HWND dlg, bool on)
{
    CheckDlgButton(dlg, kAfActive, on ? 1 : 0);
    EnableWindow(GetDlgItem(dlg, kAfTarget), on ? 0 : 1);
    EnableWindow(GetDlgItem(dlg, kAfLayer), on ? 0 : 1);
    if (on)
        SetDlgItemText(dlg, kAfLayer, "0");
}

void af_resolution_mode(HWND dlg, int id)
{
    CheckRadioButton(dlg, kAfByView, kAfEntered, id);
    EnableWindow(GetDlgItem(dlg, kAfResolution), id == kAfEntered ? 1 : 0);
    if (id != kAfEntered)
        SetDlgItemText(dlg, kAfResolution, "");
}

void af_init(HWND dlg)
{
    AppState* app = af_dlg.app;
    const PolyFillState& st = *poly_fill_state();
    af_dlg.work = st.current;
    if (st.active_layer)
        af_dlg.work.word[kFwLayer] = -1;
    ui_place_center(app, dlg);
    SetDlgItemText(dlg, kAfClearLabel,
                   af_unit(app) == 1 ? "Polygon Clearance (mm)" : "Polygon Clearance (mils)");
    af_show_length(dlg, kAfClear, af_dlg.work.word[kFwClearance]);
    af_show_int(dlg, kAfLayer, af_dlg.work.word[kFwLayer] + 1);
    af_active_layer(dlg, st.active_layer != 0);
    CheckDlgButton(dlg, kAfToBorder, st.fill_to_border ? 1 : 0);
    CheckRadioButton(dlg, kAfFlood, kAfPour, st.delete_islands ? kAfPour : kAfFlood);
    if (st.area_fill_resolution >= kAfMinResolution) {
        af_resolution_mode(dlg, kAfEntered);
        af_show_length(dlg, kAfResolution, st.area_fill_resolution);
    } else {
        af_resolution_mode(dlg, st.area_fill_resolution < 0 ? kAfByView : kAfByClearance);
    }
}

void af_ok(HWND dlg)
{
    AppState* app = af_dlg.app;
    PolyFillState& st = *poly_fill_state();
    std::int32_t clearance = af_read_length(dlg, kAfClear, af_dlg.work.word[kFwClearance]);
    if (clearance < 0)
        clearance = 0;
    if (clearance != af_dlg.work.word[kFwClearance])
        cmd_macro_post(app, kAfMcClearance, clearance, 0, 0, 0, 0, nullptr);
    std::int32_t resolution = 1;
    if (IsDlgButtonChecked(dlg, kAfByView))
        resolution = -1;
    else if (IsDlgButtonChecked(dlg, kAfEntered))
        resolution = std::max(kAfMinResolution, af_read_length(dlg, kAfResolution, kAfMinResolution));
    if (resolution != st.area_fill_resolution)
        st.area_fill_resolution = resolution;
    const bool active = IsDlgButtonChecked(dlg, kAfActive) != 0;
    st.active_layer = active ? 1 : 0;
    const int layer = active ? -1 : af_read_int(dlg, kAfLayer) - 1;
    if (layer != af_dlg.work.word[kFwLayer])
        cmd_macro_post(app, kAfMcLayer, layer, 0, 0, 0, 0, nullptr);
    const int to_border = IsDlgButtonChecked(dlg, kAfToBorder) ? 1 : 0;
    if (to_border != st.fill_to_border)
        cmd_macro_post(app, kAfMcToBorder, 0, 0, 0, 0, 0, to_border ? "Yes" : "No");
    const int islands = IsDlgButtonChecked(dlg, kAfPour) ? 1 : 0;
    if (islands != st.delete_islands)
        cmd_macro_post(app, kAfMcIslands, 0, 0, 0, 0, 0, islands ? "Yes" : "No");
}

void af_leave_field(HWND dlg, int id)
{
    if (id == kAfResolution && IsDlgButtonChecked(dlg, kAfEntered)) {
        af_show_length(dlg, kAfResolution,
                       std::max(kAfMinResolution, af_read_length(dlg, kAfResolution, kAfMinResolution)));
    } else if (id == kAfClear) {
        const std::int32_t v = af_read_length(dlg, kAfClear, af_dlg.work.word[kFwClearance]);
        af_show_length(dlg, kAfClear, v < 0 ? 0 : v);
    } else if (id == kAfLayer) {
        const int v = af_read_int(dlg, kAfLayer);
        af_show_int(dlg, kAfLayer, v > 0 ? v : 0);
    }
}

void af_target_layer(HWND dlg)
{
    const int shown = fill_dialog_target_layer(af_dlg.app, dlg);
    if (shown >= 0)
        af_show_int(dlg, kAfLayer, shown);
}

LRESULT af_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        af_init(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wp);
    const int code = HIWORD(wp);
    switch (id) {
    case kAfByView:
    case kAfByClearance:
    case kAfEntered:
        af_resolution_mode(dlg, id);
        return TRUE;
    case kAfResolution:
    case kAfClear:
    case kAfLayer:
        if (code == EN_KILLFOCUS)
            af_leave_field(dlg, id);
        return TRUE;
    case kAfActive:
        af_active_layer(dlg, !IsDlgButtonChecked(dlg, kAfActive));
        if (!IsDlgButtonChecked(dlg, kAfActive))
            af_show_int(dlg, kAfLayer, af_dlg.work.word[kFwLayer] + 1);
        return TRUE;
    case kAfToBorder:
        CheckDlgButton(dlg, kAfToBorder, IsDlgButtonChecked(dlg, kAfToBorder) ? 0 : 1);
        return TRUE;
    case kAfTarget:
        af_target_layer(dlg);
        return TRUE;
    case kAfOk:
    case IDOK:
        af_ok(dlg);
        EndDialog(dlg, 1);
        return TRUE;
    case kAfCancel:
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int fill_area_settings_dialog(AppState* app)
{
    if (!app)
        return 0;
    af_dlg.app = app;
    HWND owner = app->window ? app->window->main : nullptr;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    return int(DialogBoxParam(instance, "AFSettingsDlg", owner, af_proc, 0));
}

// ---- what the fill dialogs share ----

FillDialogWork& fill_dialog_work()
{
    static FillDialogWork work{};
    return work;
}

int fill_dialog_unit(AppState* app) { return app && app->settings ? app->settings->unit_system : 0; }

void fill_dialog_show_length(AppState* app, HWND dlg, int id, std::int32_t value)
{
    SetDlgItemText(dlg, id, unit_format_db_trimmed(value, fill_dialog_unit(app), 4));
}

int fill_dialog_read_length(AppState* app, HWND dlg, int id, std::int32_t* value)
{
    std::int32_t v = value ? *value : 0;
    if (ui_dlg_read_coord(dlg, id, fill_dialog_unit(app), &v) != 0)
        return 0;
    if (value)
        *value = v;
    return 1;
}

int fill_dialog_read_int(HWND dlg, int id)
{
    char text[32] = "";
    GetDlgItemText(dlg, id, text, int(sizeof text));
    return std::atoi(text);
}

void fill_dialog_show_int(HWND dlg, int id, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemText(dlg, id, text);
}

int fill_dialog_target_layer(AppState* app, HWND dlg)
{
    int answer = lyr_select_dialog(app, dlg, 0, 1);
    if (answer == -2)
        return -1;
    if (answer == 0 && app && app->current_list) {
        // a new layer one above the highest
        int highest = -1;
        for (LayerRec* l = static_cast<LayerRec*>(app->current_list->first); l; l = lyr_next(l))
            highest = std::max(highest, lyr_number(l));
        LayerRec* made = lyr_find(app->current_list, highest + 1);
        answer = made ? lyr_number(made) + 1 : 0;
    }
    return answer;
}

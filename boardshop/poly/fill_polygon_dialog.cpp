// The Polygon Settings dialog ("PolygonDlgBox"): add mode, fill method and
// type, the fill or outline D-code, the pattern, the target layer, the
// clearance and the islands choice. It works on a copy of the current fill
// settings and on OK posts the fill macro commands that set them, so that a
// recorded macro replays it.
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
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

constexpr int kPsDraw = 1000, kPsSelect = 1001, kPsArea = 1002, kPsClearLabel = 1005, kPsClear = 1006,
              kPsDcodeButton = 1008, kPsDcode = 1009, kPsTarget = 1011, kPsLayer = 1012, kPsActive = 1013,
              kPsRaster = 1015, kPsOutline = 1016, kPsVector = 1017, kPsSolid = 1020, kPsHatched = 1021,
              kPsDcodeFill = 1022, kPsOpen = 1025, kPsName = 1026, kPsEdit = 1027, kPsFlood = 1028, kPsPour = 1029,
              kPsToBorder = 1033, kPsOk = 1998, kPsCancel = 1999;
// macro commands
constexpr int kPsMcPattern = 10095, kPsMcLayer = 10096, kPsMcDcode = 10097, kPsMcClearance = 10098,
              kPsMcPatDcode = 10099, kPsMcPatAngle = 10100, kPsMcPatOffset = 10101, kPsMcPatStep = 10102,
              kPsMcMethod = 10103, kPsMcAddType = 10199, kPsMcToBorder = 10622, kPsMcIslands = 10721;

struct PsDialog {
    int saved_active;                    // the Active-Layer flag on opening
    char saved_name[kFillPatternNameSize];
    int type;                            // the type radio now checked (0-2)
};
PsDialog ps_dlg{};

FillDialogWork& ps_w() { return fill_dialog_work(); }

void ps_enable(HWND dlg, int id, bool on) { EnableWindow(GetDlgItem(dlg, id), on ? 1 : 0); }

void ps_enable_range(HWND dlg, int first, int last, bool on)
{
    for (int id = first; id <= last; ++id)
        ps_enable(dlg, id, on);
}

void ps_pattern_controls(HWND dlg, bool on) { ps_enable_range(dlg, kPsOpen, kPsEdit, on); }

int ps_method_checked(HWND dlg)
{
    if (IsDlgButtonChecked(dlg, kPsOutline))
        return kFillOutline;
    return IsDlgButtonChecked(dlg, kPsVector) ? kFillVector : kFillRaster;
}

int ps_type_checked(HWND dlg)
{
    if (IsDlgButtonChecked(dlg, kPsHatched))
        return kFillHatched;
    return IsDlgButtonChecked(dlg, kPsDcodeFill) ? kFillDcode : kFillSolid;
}

void ps_check_type(HWND dlg, int type)
{
    CheckRadioButton(dlg, kPsSolid, kPsDcodeFill, kPsSolid + type);
    ps_dlg.type = type;
}

void ps_show_name(HWND dlg)
{
    char shown[kPathSize];
    SetDlgItemText(dlg, kPsName, fill_dialog_short_name(ps_w().name, shown));
}

// the pattern unloaded and the working record's pattern words reset
void ps_unload(HWND dlg, int method)
{
    ps_w().loaded = 0;
    ps_w().name[0] = '\0';
    fill_settings_defaults(&ps_w().work, method, 0);
    ps_show_name(dlg);
}

void ps_active_layer(HWND dlg, bool on)
{
    CheckDlgButton(dlg, kPsActive, on ? 1 : 0);
    ps_enable(dlg, kPsTarget, !on);
    ps_enable(dlg, kPsLayer, !on);
    if (on)
        SetDlgItemText(dlg, kPsLayer, "0");
}

// every control from the working record and the run's flags
void ps_show(HWND dlg)
{
    FillDialogWork& w = ps_w();
    FillSettings& s = w.work;
    AppState* app = w.app;
    const PolyFillState& st = *poly_fill_state();
    SetDlgItemText(dlg, kPsDcodeButton, "Outline Dcode");
    if (s.word[kFwMethod] != kFillVector)
        s.word[kFwType] = kFillSolid;
    const int method = s.word[kFwMethod], type = s.word[kFwType];
    ps_enable(dlg, kPsSolid, method != kFillRaster);
    ps_enable(dlg, kPsHatched, method == kFillVector);
    ps_enable(dlg, kPsDcodeFill, method == kFillVector);
    ps_enable(dlg, kPsDcodeButton, method != kFillRaster);
    ps_enable(dlg, kPsDcode, method != kFillRaster);
    SetDlgItemText(dlg, kPsClearLabel,
                   fill_dialog_unit(app) ? "Polygon Clearance (mm)" : "Polygon Clearance (mils)");
    fill_dialog_show_length(app, dlg, kPsClear, s.word[kFwClearance]);
    fill_dialog_show_int(dlg, kPsLayer, s.word[kFwLayer] + 1);
    fill_dialog_show_int(dlg, kPsDcode, s.word[kFwDcode]);
    ps_active_layer(dlg, poly_fill_state()->active_layer != 0);
    CheckRadioButton(dlg, kPsDraw, kPsArea, kPsDraw + st.add_mode);
    ps_check_type(dlg, type);
    CheckRadioButton(dlg, kPsRaster, kPsVector,
                     method == kFillOutline ? kPsOutline : method == kFillVector ? kPsVector : kPsRaster);
    ps_show_name(dlg);
    ps_enable(dlg, kPsToBorder, st.add_mode != 0);
    CheckDlgButton(dlg, kPsToBorder, st.add_mode != 0 && st.fill_to_border ? 1 : 0);
    if (type == kFillHatched || type == kFillDcode) {
        ps_pattern_controls(dlg, true);
        if (method != kFillVector) {
            ps_enable(dlg, kPsDcodeButton, false);
            ps_enable(dlg, kPsDcode, false);
        }
    } else {
        ps_pattern_controls(dlg, false);
        if (method == kFillVector)
            SetDlgItemText(dlg, kPsDcodeButton, "Fill Dcode");
    }
    CheckRadioButton(dlg, kPsFlood, kPsPour, st.delete_islands ? kPsPour : kPsFlood);
}

void ps_init(HWND dlg)
{
    FillDialogWork& w = ps_w();
    w.loaded = 0;
    str_copy_n(ps_dlg.saved_name, w.name, int(sizeof ps_dlg.saved_name));
    fill_settings_get_current(&w.work);
    if (!poly_fill_state()->defaults_set) {
        poly_fill_state()->defaults_set = 1;
        fill_settings_defaults(&w.work, kFillRaster, 1);
        fill_settings_set_current(&w.work);
        w.work.word[kFwLayer] = 0;
    }
    ps_dlg.saved_active = poly_fill_state()->active_layer;
    if (poly_fill_state()->active_layer)
        w.work.word[kFwLayer] = -1;
    ps_show(dlg);
}

// the controls read into the working record
void ps_read(HWND dlg)
{
    FillDialogWork& w = ps_w();
    FillSettings& s = w.work;
    std::int32_t clearance = s.word[kFwClearance];
    if (fill_dialog_read_length(w.app, dlg, kPsClear, &clearance))
        s.word[kFwClearance] = clearance;
    poly_fill_state()->active_layer = IsDlgButtonChecked(dlg, kPsActive) ? 1 : 0;
    s.word[kFwLayer] = poly_fill_state()->active_layer ? -1 : fill_dialog_read_int(dlg, kPsLayer) - 1;
    s.word[kFwType] = ps_type_checked(dlg);
    s.word[kFwMethod] = ps_method_checked(dlg);
    s.word[kFwDcode] = fill_dialog_read_int(dlg, kPsDcode);
}

int ps_add_mode(HWND dlg)
{
    if (IsDlgButtonChecked(dlg, kPsSelect))
        return 1;
    return IsDlgButtonChecked(dlg, kPsArea) ? 2 : 0;
}

void ps_method(HWND dlg, int id)
{
    FillDialogWork& w = ps_w();
    CheckRadioButton(dlg, kPsRaster, kPsVector, id);
    if (id == kPsVector) {
        SetDlgItemText(dlg, kPsDcodeButton, IsDlgButtonChecked(dlg, kPsSolid) ? "Fill Dcode" : "Outline Dcode");
        ps_enable_range(dlg, kPsSolid, kPsDcodeFill, true);
        ps_enable(dlg, kPsDcodeButton, true);
        ps_enable(dlg, kPsDcode, true);
        return;
    }
    SetDlgItemText(dlg, kPsDcodeButton, "Outline Dcode");
    ps_check_type(dlg, kFillSolid);
    ps_unload(dlg, id == kPsOutline ? kFillOutline : kFillRaster);
    w.work.word[kFwType] = kFillSolid;
    ps_pattern_controls(dlg, false);
    ps_enable(dlg, kPsSolid, id == kPsOutline);
    ps_enable(dlg, kPsHatched, false);
    ps_enable(dlg, kPsDcodeFill, false);
    ps_enable(dlg, kPsDcodeButton, id == kPsOutline);
    ps_enable(dlg, kPsDcode, id == kPsOutline);
}

void ps_solid(HWND dlg)
{
    SetDlgItemText(dlg, kPsDcodeButton, "Fill Dcode");
    ps_check_type(dlg, kFillSolid);
    ps_unload(dlg, ps_method_checked(dlg));
    ps_pattern_controls(dlg, false);
    ps_enable(dlg, kPsDcodeButton, true);
    ps_enable(dlg, kPsDcode, true);
}

void ps_patterned(HWND dlg, int type)
{
    FillDialogWork& w = ps_w();
    const int from = ps_dlg.type;
    if (from == type)
        return;
    if (from != kFillSolid) {
        if (w.loaded) {
            const char* question = type == kFillHatched ? "Dcode pattern loaded...\nUnload?"
                                                        : "Hatch pattern loaded...\nUnload?";
            if (MessageBox(dlg, question, "Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) {
                ps_check_type(dlg, from);
                return;
            }
        }
        ps_unload(dlg, ps_method_checked(dlg));
        w.work.word[kFwType] = type;
    }
    SetDlgItemText(dlg, kPsDcodeButton, "Outline Dcode");
    ps_check_type(dlg, type);
    ps_pattern_controls(dlg, true);
    ps_enable(dlg, kPsDcodeButton, true);
    ps_enable(dlg, kPsDcode, true);
}

void ps_dcode_button(HWND dlg)
{
    FillDialogWork& w = ps_w();
    const bool solid = IsDlgButtonChecked(dlg, kPsSolid) != 0;
    const int dcode = dcode_dialog(w.app, dlg, solid ? 0 : 1);
    if (dcode < 0)
        return;
    if (dcode > 0)
        fill_dialog_round_warning(w.app, dlg, dcode, "Fill/Outline Dcode");
    fill_dialog_show_int(dlg, kPsDcode, dcode);
}

void ps_leave_field(HWND dlg, int id)
{
    FillDialogWork& w = ps_w();
    if (id == kPsDcode) {
        int dcode = fill_dialog_read_int(dlg, kPsDcode);
        if (dcode == 0 && !IsDlgButtonChecked(dlg, kPsSolid))
            return;
        if (!fill_dialog_dcode_accepted(w.app, dcode))
            dcode = w.work.word[kFwDcode];
        else
            fill_dialog_round_warning(w.app, dlg, dcode, "Fill/Outline Dcode");
        fill_dialog_show_int(dlg, kPsDcode, dcode);
    } else if (id == kPsClear) {
        std::int32_t v = w.work.word[kFwClearance];
        if (!fill_dialog_read_length(w.app, dlg, kPsClear, &v) || v < 0)
            v = w.work.word[kFwClearance];
        fill_dialog_show_length(w.app, dlg, kPsClear, v);
    } else if (id == kPsLayer) {
        const int v = fill_dialog_read_int(dlg, kPsLayer);
        fill_dialog_show_int(dlg, kPsLayer, v > 0 ? v : w.work.word[kFwLayer] + 1);
    }
}

void ps_open(HWND dlg)
{
    FillDialogWork& w = ps_w();
    char chosen[kFillPatternNameSize];
    if (!fill_dialog_choose_pattern(w.app, dlg, 0, chosen))
        return;
    ps_read(dlg);
    FillSettings copy{};
    if (fill_dialog_read_pattern(w.app, dlg, chosen, w.work, &copy)) {
        w.work = copy;
        w.loaded = 1;
        str_copy_n(w.name, chosen, int(sizeof w.name));
    }
    ps_show(dlg);
}

void ps_edit(HWND dlg)
{
    FillDialogWork& w = ps_w();
    ps_read(dlg);
    if (fill_pattern_editor(dlg))
        w.loaded = 1;
    ps_show(dlg);
}

void ps_post(AppState* app, int id, int a1, int a2, const char* text)
{
    cmd_macro_post(app, id, a1, a2, 0, 0, 0, text);
}

// OK: 1 when the dialog may close
int ps_ok(HWND dlg)
{
    FillDialogWork& w = ps_w();
    AppState* app = w.app;
    ps_read(dlg);
    FillSettings& s = w.work;
    const int type = s.word[kFwType], method = s.word[kFwMethod];
    if (type == kFillSolid && s.word[kFwDcode] == 0) {
        if (method == kFillOutline)
            MessageBox(dlg, "Error: Outline polygons must have an Outline Dcode assigned.", "Outline Dcode",
                       MB_OK | MB_ICONEXCLAMATION);
        else
            MessageBox(dlg, "Error: Solid filled vector polygons must have a Fill Dcode assigned", "Fill Dcode",
                       MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (type != kFillSolid && !w.name[0]) {
        MessageBox(dlg, "You must specify a fill pattern", "Polygon Error", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (type != kFillSolid && !w.loaded) {
        // the named pattern read now, keeping the choices made here
        FillSettings read = s;
        if (fill_pattern_read(app, w.name, &read)) {
            read.word[kFwType] = type;
            read.word[kFwMethod] = method;
            s = read;
        }
    }
    if (poly_fill_state()->active_layer)
        s.word[kFwLayer] = -1;
    ps_post(app, kPsMcLayer, s.word[kFwLayer], 0, nullptr);
    ps_post(app, kPsMcDcode, s.word[kFwDcode], 0, nullptr);
    ps_post(app, kPsMcClearance, s.word[kFwClearance], 0, nullptr);
    static const char* const kTypes[3] = {"SOLID", "HATCHED", "DCODE"};
    ps_post(app, kPsMcPattern, 0, 0, kTypes[type >= 0 && type <= 2 ? type : 0]);
    for (int i = 0; i < 3; ++i) {
        if (type == kFillHatched) {
            ps_post(app, kPsMcPatDcode, i, s.word[kFwLineDcode + i], nullptr);
            ps_post(app, kPsMcPatAngle, i, s.word[kFwLineAngle + i], nullptr);
            ps_post(app, kPsMcPatStep, i, s.word[kFwStep + i], nullptr);
        } else if (type == kFillDcode) {
            ps_post(app, kPsMcPatDcode, i, s.word[kFwLineDcode + i], nullptr);
            ps_post(app, kPsMcPatOffset, i, s.word[kFwRowOffset + i], nullptr);
            ps_post(app, kPsMcPatStep, i, s.word[kFwStep + i], nullptr);
        }
    }
    static const char* const kMethods[3] = {"OUTLINE", "RASTER", "VECTOR"};
    ps_post(app, kPsMcMethod, 0, 0, kMethods[method >= 0 && method <= 2 ? method : 1]);
    static const char* const kModes[3] = {"DRAWBORDER", "SELBORDER", "AREAFILL"};
    const int mode = ps_add_mode(dlg);
    ps_post(app, kPsMcAddType, 0, 0, kModes[mode]);
    if (mode != 0)
        ps_post(app, kPsMcToBorder, 0, 0, IsDlgButtonChecked(dlg, kPsToBorder) ? "Yes" : "No");
    ps_post(app, kPsMcIslands, 0, 0, IsDlgButtonChecked(dlg, kPsPour) ? "Yes" : "No");
    return 1;
}

void ps_cancel(HWND dlg)
{
    FillDialogWork& w = ps_w();
    str_copy_n(w.name, ps_dlg.saved_name, int(sizeof w.name));
    poly_fill_state()->active_layer = ps_dlg.saved_active;
    EndDialog(dlg, 0);
}

LRESULT ps_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        ps_init(dlg);
        return TRUE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    const int id = LOWORD(wp);
    const int code = HIWORD(wp);
    switch (id) {
    case IDOK:
        // Enter moves on to the next control
        SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
        return TRUE;
    case kPsDraw:
    case kPsSelect:
    case kPsArea:
        CheckRadioButton(dlg, kPsDraw, kPsArea, id);
        ps_enable(dlg, kPsToBorder, id != kPsDraw);
        return TRUE;
    case kPsRaster:
    case kPsOutline:
    case kPsVector:
        ps_method(dlg, id);
        return TRUE;
    case kPsSolid:
        ps_solid(dlg);
        return TRUE;
    case kPsHatched:
    case kPsDcodeFill:
        ps_patterned(dlg, id == kPsHatched ? kFillHatched : kFillDcode);
        return TRUE;
    case kPsFlood:
    case kPsPour:
        CheckRadioButton(dlg, kPsFlood, kPsPour, id);
        return TRUE;
    case kPsToBorder:
        CheckDlgButton(dlg, kPsToBorder, IsDlgButtonChecked(dlg, kPsToBorder) ? 0 : 1);
        return TRUE;
    case kPsDcodeButton:
        ps_dcode_button(dlg);
        return TRUE;
    case kPsDcode:
    case kPsClear:
    case kPsLayer:
        if (code == EN_KILLFOCUS)
            ps_leave_field(dlg, id);
        return TRUE;
    case kPsActive: {
        const bool on = !IsDlgButtonChecked(dlg, kPsActive);
        poly_fill_state()->active_layer = on ? 1 : 0;
        ps_active_layer(dlg, on);
        if (!on)
            fill_dialog_show_int(dlg, kPsLayer, ps_w().work.word[kFwLayer] < 0 ? 1 : ps_w().work.word[kFwLayer] + 1);
        return TRUE;
    }
    case kPsTarget: {
        const int shown = fill_dialog_target_layer(ps_w().app, dlg);
        if (shown >= 0)
            fill_dialog_show_int(dlg, kPsLayer, shown);
        return TRUE;
    }
    case kPsOpen:
        ps_open(dlg);
        return TRUE;
    case kPsEdit:
        ps_edit(dlg);
        return TRUE;
    case kPsOk:
        if (!ps_w().file_dialog && ps_ok(dlg))
            EndDialog(dlg, 1);
        return TRUE;
    case kPsCancel:
    case IDCANCEL:
        if (!ps_w().file_dialog)
            ps_cancel(dlg);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int fill_polygon_dialog(AppState* app)
{
    if (!app)
        return 0;
    FillDialogWork& w = fill_dialog_work();
    w.app = app;
    w.polygon_open = 1;
    HWND owner = app->window ? app->window->main : nullptr;
    HINSTANCE instance = app->window ? app->window->instance : nullptr;
    const int result = int(DialogBoxParam(instance, "PolygonDlgBox", owner, ps_proc, 0));
    w.polygon_open = 0;
    return result == 1 ? 1 : 0;
}

// ---- helpers the fill dialogs share ----

int fill_dialog_dcode_accepted(AppState* app, int dcode)
{
    if (!app || dcode < 10)
        return 0;
    const int index = apt_index_of_dcode(dcode);
    return apt_table_valid_index(app->apertures, index) && !apt_table_entry_undefined(app->apertures, index) ? 1 : 0;
}

void fill_dialog_round_warning(AppState* app, HWND dlg, int dcode, const char* title)
{
    if (!fill_dialog_dcode_accepted(app, dcode))
        return;
    if (apt_table_entry_type(app->apertures, apt_index_of_dcode(dcode)) != 1)
        MessageBox(dlg, "Warning: Selected dcode is not a round", title, MB_OK | MB_ICONEXCLAMATION);
}

int fill_dialog_choose_pattern(AppState* app, HWND dlg, int save, char* out)
{
    FillDialogWork& w = fill_dialog_work();
    w.file_dialog = 1;
    const char* chosen = ui_file_dialog_modal(app, dlg, 1015, save ? 1 : 0);
    w.file_dialog = 0;
    if (!chosen || !chosen[0])
        return 0;
    const std::size_t length = std::strlen(chosen);
    const bool add_ext = !path_has_ext(chosen);
    if (length + (add_ext ? 4 : 0) >= std::size_t(kFillPatternNameSize)) {
        MessageBox(dlg, "The pattern file name is longer than 260 characters.", "Illegal Pattern file name",
                   MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    str_copy_n(out, chosen, kFillPatternNameSize);
    if (add_ext)
        std::strcat(out, ".pat");
    return 1;
}

int fill_dialog_read_pattern(AppState* app, HWND dlg, const char* path, const FillSettings& work, FillSettings* out)
{
    FillSettings copy = work;
    if (!fill_pattern_read(app, path, &copy)) {
        // a file that opened but did not read was reported by the reader
        if (std::FILE* f = path ? std::fopen(path, "rb") : nullptr) {
            std::fclose(f);
            return 0;
        }
    }
    if (copy.word[kFwType] != work.word[kFwType]) {
        MessageBox(dlg,
                   work.word[kFwType] == kFillHatched ? "Cannot load a Dcode pattern for Hatch filling!"
                                                      : "Cannot load a Hatch pattern for Dcode filling!",
                   "Illegal Pattern file type", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    *out = copy;
    return 1;
}

const char* fill_dialog_short_name(const char* path, char* out)
{
    out[0] = '\0';
    if (path && path[0])
        path_name_ext(path, out);
    return out;
}

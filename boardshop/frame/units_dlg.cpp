// The unit dialog, the output format setters behind the set-up macro
// commands, the format names, and four small import and net settings.
#include <cstring>

#include "frame/file_cmds.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "edit/edit.h"
#include "nced/nced.h"
#include "plat/plat.h"

using namespace plat;

namespace {

bool units_kind_ok(int kind) { return kind >= 0 && kind <= 2; }

OutputFormats* units_formats(AppState* state)
{
    return state && state->settings ? &state->settings->formats : nullptr;
}

void units_mark_modified(AppState* state)
{
    const int editor = state->current_editor;
    if (editor >= 0 && editor < kEditorCount)
        state->settings->modified[editor] = 1;
}

const char* units_name(const char* const* table, int value)
{
    if (!table || value < 0)
        return "";
    for (int i = 0; table[i]; ++i)
        if (i == value)
            return table[i];
    return "";
}

constexpr int kUnitEnglish = 2201;
constexpr int kUnitMetric = 2202;
constexpr int kRes1 = 2203;
constexpr int kRes10000 = 2207;
constexpr int kUnitOk = 2208;
constexpr int kUnitCancel = 2209;

LRESULT unit_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    AppState* state = app_state_current();
    switch (msg) {
    case WM_INITDIALOG:
        ui_window_center(dialog);
        CheckRadioButton(dialog, kUnitEnglish, kUnitMetric, kUnitEnglish + (state->settings->unit_system == 1 ? 1 : 0));
        unit_set_resolution_radio(dialog, state->settings->resolution);
        return 1;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == kUnitEnglish || id == kUnitMetric) {
            CheckRadioButton(dialog, kUnitEnglish, kUnitMetric, id);
            unit_set_resolution_radio(dialog, id == kUnitMetric ? 100 : 10);
            return 1;
        }
        if (id >= kRes1 && id <= kRes10000) {
            CheckRadioButton(dialog, kRes1, kRes10000, id);
            return 1;
        }
        if (id == kUnitOk) {
            int changed = 0;
            const int unit = IsDlgButtonChecked(dialog, kUnitMetric) ? 1 : 0;
            if (unit != state->settings->unit_system) {
                cmd_macro_post(state, 10003, unit, 0, 0, 0, 0, nullptr);
                cmd_macro_post(state, 10061, 0, 0, 0, 0, 0, nullptr);
                cmd_macro_post(state, 10482, 0, 0, 0, 0, 0, nullptr);
                changed = 1;
            }
            int resolution = 1;
            if (IsDlgButtonChecked(dialog, 2207))
                resolution = 10000;
            else if (IsDlgButtonChecked(dialog, 2206))
                resolution = 1000;
            else if (IsDlgButtonChecked(dialog, 2205))
                resolution = 100;
            else if (IsDlgButtonChecked(dialog, 2204))
                resolution = 10;
            if (resolution != state->settings->resolution) {
                cmd_macro_post(state, 10004, resolution, 0, 0, 0, 0, nullptr);
                cmd_macro_post(state, 10061, 0, 0, 0, 0, 0, nullptr);
            }
            ui_status_cursor_xy(state);
            EndDialog(dialog, changed);
            return 1;
        }
        if (id == kUnitCancel || id == IDCANCEL) {  // Cancel, Escape
            EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

// ---- output format setters ----------------------------------------------------------

int fmt_set_unit(AppState* state, int kind, int unit)
{
    OutputFormats* f = units_formats(state);
    if (!f || !units_kind_ok(kind))
        return 0;
    const bool changed = f->unit[kind] != unit;
    f->unit[kind] = unit;
    if (kind == 2 && changed)
        nc_drill_report_refresh(state);
    return 1;
}

int fmt_set_zero(AppState* state, int kind, int value)
{
    OutputFormats* f = units_formats(state);
    if (!f || !units_kind_ok(kind))
        return 0;
    f->zero[kind] = value;
    return 1;
}

int fmt_set_mode(AppState* state, int kind, int value)
{
    OutputFormats* f = units_formats(state);
    if (!f || !units_kind_ok(kind))
        return 0;
    f->mode[kind] = value;
    return 1;
}

int fmt_set_type(AppState* state, int kind, int type)
{
    OutputFormats* f = units_formats(state);
    if (!f || !units_kind_ok(kind))
        return 0;
    if (f->type[kind] != type) {
        f->type[kind] = type;
        units_mark_modified(state);
        if (kind == 1 || kind == 2)
            nc_drill_report_refresh(state);
    }
    if (type == 0)
        f->ext_effective = 0;
    else if (type == 1 || type == 2)
        f->ext_effective = f->ext_requested;
    return 1;
}

int fmt_set_digits(AppState* state, int kind, int integer_digits, int decimal_digits)
{
    OutputFormats* f = units_formats(state);
    if (!f || !units_kind_ok(kind))
        return 0;
    const bool changed = f->decimal_digits[kind] != decimal_digits;
    f->integer_digits[kind] = integer_digits;
    f->decimal_digits[kind] = decimal_digits;
    if (kind == 2 && changed)
        nc_drill_report_refresh(state);
    return 1;
}

int set_net_extract(AppState* state, int value)
{
    if (OutputFormats* f = units_formats(state))
        f->net_extract = value;
    return 1;
}

int set_import_polarity(AppState* state, int value)
{
    OutputFormats* f = units_formats(state);
    if (f && (value == 1 || value == -1))
        f->import_polarity = value;
    return 1;
}

// The import texts hold 79 characters; a longer text is cut there.
int set_import_poly_exterior(AppState* state, const char* text)
{
    if (OutputFormats* f = units_formats(state))
        str_copy_n(f->poly_exterior, text ? text : "", sizeof f->poly_exterior);
    return 1;
}

int set_import_poly_interior(AppState* state, const char* text)
{
    if (OutputFormats* f = units_formats(state))
        str_copy_n(f->poly_interior, text ? text : "", sizeof f->poly_interior);
    return 1;
}

// ---- names --------------------------------------------------------------------------

const char* fmt_type_name(int type)
{
    switch (type) {
    case 0: return "RS274";
    case 1: return "RS274-X";
    case 2: return "Fire 9XXX";
    case 3: return "Barco";
    case 5: return "Excellon 2";
    case 6: return "Sieb & Meyer 1000";
    case 7: return "Sieb & Meyer 3000";
    case 8: return "HPGL";
    case 9: return "IPC350";
    case 10: return "HPGL/2";
    default: return "";
    }
}

const char* fmt_describe(AppState* state, int full)
{
    static char text[160];
    const OutputFormats* f = units_formats(state);
    if (!f)
        return "";
    const int type = f->type[0];
    if (!(type == 0 || type == 1 || type == 2) || ((type == 1 || type == 2) && !full)) {
        str_copy_n(text, fmt_type_name(type), sizeof text);
        return text;
    }
    const OptionTables& t = app_option_tables();
    str_format(text, sizeof text, "%s: %d.%d %s %s %s", fmt_type_name(type), f->integer_digits[0],
               f->decimal_digits[0], units_name(t.zero_suppression, f->zero[0]),
               units_name(t.coordinate_mode, f->mode[0]), units_name(t.units, f->unit[0]));
    return text;
}

// ---- unit dialog ----------------------------------------------------------------------

void unit_set_resolution_radio(HWND dialog, int resolution)
{
    int id = kRes1;
    switch (resolution) {
    case 10: id = 2204; break;
    case 100: id = 2205; break;
    case 1000: id = 2206; break;
    case 10000: id = 2207; break;
    default: id = kRes1; break;
    }
    CheckRadioButton(dialog, kRes1, kRes10000, id);
}

int ui_unit_dialog(AppState* state)
{
    return static_cast<int>(ui_dialog_modal(state->window->instance, "UNIT_DLG", state->window->main,
                                            unit_dialog_proc)) == 1
               ? 1
               : 0;
}

int cmd_unit_dialog(AppState* state)
{
    ui_feedback_erase(state);
    ui_status_message(state, "UNIT: Select...");
    if (ui_unit_dialog(state)) {
        ui_redraw_view(state);
        if (state->window->coord_entry)
            coord_window_refresh(state);
    }
    state->command->done = 1;
    ui_cursor_to_view_center(state);
    ui_feedback_redraw(state);
    return 1;
}

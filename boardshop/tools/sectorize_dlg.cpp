// The Arc/Circle Style dialog (SECTORIZE_DLG) and the macro commands that
// store what it sets: whether added arcs and circles are sectorized, their
// angle step, and the step of circular voids.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "tools/tools.h"

using namespace plat;

namespace {

constexpr int kSectDlgCheck = 1002;
constexpr int kSectDlgAngle = 1003;
constexpr int kSectDlgVoidAngle = 1004;
constexpr int kSectDlgAngleLabel = 1005;
constexpr int kSectDlgAngleUnit = 1006;
constexpr int kSectDlgVoidGroup = 1001;
constexpr int kSectDlgVoidLabel = 1007;
constexpr int kSectDlgVoidUnit = 1008;
constexpr int kSectDlgOk = 1998;
constexpr int kSectDlgCancel = 2;
// The Edit > Change > Sectorize command, during which the dialog only asks
// for the step.
constexpr int kSectChangeCommand = 320;
constexpr int kSectMacroSet = 10030;
constexpr int kSectMacroVoid = 10535;
constexpr int kSectMacroApply = 10080;
// Steps are given in hundredths of a degree: from 0.01 up to 179.99.
constexpr int kSectLeastHundredths = 1;
constexpr int kSectHundredthsLimit = 18000;
constexpr const char* kSectRangeText = "Sectorization angle must be greater than 0.01 and less than 180 degrees!";

bool sect_hundredths_ok(int h) { return h >= kSectLeastHundredths && h < kSectHundredthsLimit; }

int sect_hundredths(double degrees) { return int(degrees * 100.0); }

void sect_mark_changed(AppState* app)
{
    const int editor = app->current_editor;
    if (app->settings && editor >= 0 && editor < kEditorCount)
        app->settings->modified[editor] = 1;
}

bool sect_in_change_command(AppState* app) { return app->command && app->command->id == kSectChangeCommand; }

void sect_show_angle(HWND dialog, int id, double degrees)
{
    char text[40];
    std::snprintf(text, sizeof text, "%3.2lf", degrees);
    SetDlgItemText(dialog, id, text);
}

void sect_enable_angle(HWND dialog, bool on)
{
    for (int id : {kSectDlgAngle, kSectDlgAngleLabel, kSectDlgAngleUnit})
        EnableWindow(GetDlgItem(dialog, id), on ? 1 : 0);
}

// The field as hundredths of a degree; 0 when its text is not a number.
int sect_read_field(HWND dialog, int id, int* hundredths)
{
    char text[20];  // up to 19 characters
    GetDlgItemText(dialog, id, text, sizeof text);
    double v = 0.0;
    if (std::sscanf(text, "%lf", &v) != 1 || !std::isfinite(v))
        return 0;
    *hundredths = sect_hundredths(v);
    return 1;
}

void sect_dialog_init(HWND dialog, AppState* app)
{
    const OutputOptions& o = app->settings->output;
    if (sect_in_change_command(app)) {
        SetWindowText(dialog, "Sectorize");
        CheckDlgButton(dialog, kSectDlgCheck, 1);
        EnableWindow(GetDlgItem(dialog, kSectDlgCheck), 0);
        for (int id : {kSectDlgVoidGroup, kSectDlgVoidAngle, kSectDlgVoidLabel, kSectDlgVoidUnit})
            EnableWindow(GetDlgItem(dialog, id), 0);
        sect_show_angle(dialog, kSectDlgAngle, o.sect_angle);
        SetFocus(GetDlgItem(dialog, kSectDlgAngle));
        SendDlgItemMessage(dialog, kSectDlgAngle, EM_SETSEL, 0, -1);
        return;
    }
    CheckDlgButton(dialog, kSectDlgCheck, o.sectorize ? 1 : 0);
    sect_show_angle(dialog, kSectDlgAngle, o.sect_angle);
    sect_show_angle(dialog, kSectDlgVoidAngle, o.void_sect_angle);
    sect_enable_angle(dialog, o.sectorize != 0);
}

// OK: posts what changed; 0 when a step was refused (the dialog stays).
int sect_dialog_apply(HWND dialog, AppState* app, int* result)
{
    const OutputOptions& o = app->settings->output;
    const bool change = sect_in_change_command(app);
    bool refused = false;
    int h = 0;
    if (sect_read_field(dialog, kSectDlgAngle, &h)) {
        if (!sect_hundredths_ok(h)) {
            refused = true;
        } else {
            const int flag = change ? 1 : (IsDlgButtonChecked(dialog, kSectDlgCheck) ? 1 : 0);
            const bool same = h == sect_hundredths(o.sect_angle) && (change || flag == (o.sectorize ? 1 : 0));
            if (!same) {
                cmd_macro_post(app, kSectMacroSet, flag, h, 0, 0, 0, nullptr);
                *result = 1;
            }
        }
    }
    if (!change && sect_read_field(dialog, kSectDlgVoidAngle, &h)) {
        if (!sect_hundredths_ok(h))
            refused = true;
        else if (h != sect_hundredths(o.void_sect_angle))
            cmd_macro_post(app, kSectMacroVoid, h, 0, 0, 0, 0, nullptr);
    }
    if (refused) {
        MessageBox(dialog, kSectRangeText, "Sectorize", MB_OK);
        return 0;
    }
    return 1;
}

LRESULT sect_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    AppState* app = app_state_current();
    static int s_result;
    switch (msg) {
    case WM_INITDIALOG:
        s_result = 0;
        ui_window_center(dialog);
        sect_dialog_init(dialog, app);
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        if (id == kSectDlgCheck) {
            const bool on = !IsDlgButtonChecked(dialog, kSectDlgCheck);
            CheckDlgButton(dialog, kSectDlgCheck, on ? 1 : 0);
            if (on)
                sect_show_angle(dialog, kSectDlgAngle, app->settings->output.sect_angle);
            sect_enable_angle(dialog, on);
            return 1;
        }
        if (id == IDOK) {
            // Enter moves on to the next field; only the OK button applies
            SendMessage(dialog, WM_NEXTDLGCTL, 0, 0);
            return 1;
        }
        if (id == kSectDlgCancel) {
            EndDialog(dialog, 0);
            return 1;
        }
        if (id == kSectDlgOk) {
            if (!sect_dialog_apply(dialog, app, &s_result))
                return 1;
            cmd_macro_post(app, kSectMacroApply, 0, 0, 0, 0, 0, nullptr);
            ui_status_cursor_xy(app);
            EndDialog(dialog, s_result);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

int sel_sectorize_dialog(AppState* app)
{
    if (!app || !app->settings || !app->window)
        return 0;
    return int(ui_dialog_modal(app->window->instance, "SECTORIZE_DLG", app->window->main, sect_dialog_proc));
}

int sel_sectorize_settings_cmd(AppState* app)
{
    if (!app)
        return 0;
    ui_feedback_erase(app);
    ui_status_message(app, "SECTORIZE: Select...");
    const int result = sel_sectorize_dialog(app);
    if (app->command)
        app->command->done = 1;
    ui_feedback_redraw(app);
    return result;
}

int sel_set_sectorize(AppState* app, int flag, int hundredths)
{
    if (!app || !app->settings)
        return 0;
    OutputOptions& o = app->settings->output;
    o.sectorize = flag;
    // a step the dialog refuses is not stored either
    if (sect_hundredths_ok(hundredths))
        o.sect_angle = hundredths * 0.01;
    sect_mark_changed(app);
    return sect_hundredths_ok(hundredths) ? 1 : 0;
}

int sel_set_void_sectorize_angle(AppState* app, int hundredths)
{
    if (!app || !app->settings || !sect_hundredths_ok(hundredths))
        return 0;
    double a = std::fmod(hundredths * 0.01, 360.0);
    if (a < 0)
        a += 360.0;
    app->settings->output.void_sect_angle = a;
    sect_mark_changed(app);
    return 1;
}

int sect_method(AppState* app) { return app && app->settings ? app->settings->output.sectorize : 0; }

double sect_value(AppState* app) { return app && app->settings ? app->settings->output.sect_angle : 0.0; }

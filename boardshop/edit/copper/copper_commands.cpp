// Copper area commands: the menu commands open COPPER_DLG, whose OK posts
// "copper@" or "panelcopper@"; the macro commands check their values and
// run the computation, showing, saving or printing the report.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "edit/copper/copper.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"

using namespace plat;

namespace {

// Brings the menu's dialog and the macro commands together in one place, cu_run. The dialog edits
// values held in g_cu_settings, and accepting it only posts a macro command with them, so the
// computation starts after the dialog has closed. cu_run tests the values again, because a macro
// can carry numbers no dialog has seen, and then packs them into a request for the CAM or the
// panel computation. Lengths travel as whole database units, and a run that is refused by the
// checks or fails sets the last total to zero.
constexpr std::int32_t kCuUnset = -127;
constexpr int kCuMacroCam = 10159, kCuMacroPanel = 10377;
// The division is a whole-number one, so a quotient of 2000 still passes. At 12700 units to the
// mil a 1000 mil side is 12700000 units: resolution 6350 gives 2000 and is taken, 6346 gives 2001
// and is refused.
constexpr int kCuMaxRatio = 2001;  // side / resolution must stay below this

enum : int {
    kCuResolutionEdit = 1000,
    kCuResolutionUnit = 1001,
    kCuDrillCheck = 1002,
    kCuBoxCombo = 1003,
    kCuBoxUnit = 1004,
    kCuThicknessEdit = 1005,
    kCuThicknessUnit = 1006,
    kCuThicknessLabel = 1007,
    kCuOk = 1998,
    kCuCancel = 1999,
};

// The dialog's values, kept for the program run.
struct CopperSettings {
    // kCuUnset marks a value that has no default yet; copper_dlg_init fills it at the first
    // opening, and later openings show what was entered last.
    std::int32_t resolution = kCuUnset;
    std::int32_t thickness = kCuUnset;
    int box_index = 0;
    std::int32_t box_side = 0;
    int drill = 0;
};
CopperSettings g_cu_settings;

// The side is what the run works with; the two texts are the area it encloses, in square inches
// and square millimetres. 500 mils is half an inch, so 0.25, or 12.7 mm squared, about 161.
struct CuBoxRow {
    int mils;
    const char* english;
    const char* metric;
};
// A row's place is the combo box index kept in box_index. cu_accept limits that index to 0..2, so
// a change in the number of rows has to be matched there.
constexpr CuBoxRow kCuBoxes[] = {{1000, "1.00", "645"}, {500, "0.25", "161"}, {2000, "4.00", "2581"}};

const char* cu_caption(bool panel) { return panel ? "Panel Copper Area" : "CAM Copper Area"; }

// 1 when the run may go: the checks the dialog makes, and a composite to count
int cu_check(AppState* app, std::int32_t resolution, std::int32_t side, bool panel)
{
    char text[160];
    // Has to come first, since the next test divides by the resolution.
    if (resolution < 1) {
        ui_message_box(app, "Resolution must be greater than 0!", cu_caption(panel));
        return 0;
    }
    if (side < 1 || side / resolution >= kCuMaxRatio) {
        std::snprintf(text, sizeof text, "Resolution must be > %s for this Box Size",
                      unit_format_db_cur_trimmed(app, side > 0 ? side / (kCuMaxRatio - 1) : 0));
        ui_message_box(app, text, cu_caption(panel));
        return 0;
    }
    // Only the CAM run depends on the composite, and only while composite view is on; a panel run
    // skips this test.
    if (!panel && app->settings && app->settings->composite_view) {
        Composite* c = comp_get_or_create(comp_list(app), app->settings->composite_id);
        if (!c || !comp_has_layers(c)) {
            ui_message_box(app, "The composite holds no layer: there is no copper to measure.", cu_caption(panel));
            return 0;
        }
    }
    return 1;
}

// Returns 0 when the computation succeeded and 1 otherwise. The mode is 0 to show the report, 1 to
// save it under the given file name and 2 to print it, as the mc_ functions at the end pass it.
int cu_run(AppState* app, std::int32_t resolution, std::int32_t side, int drill, std::int32_t thickness, int mode,
           const char* file, bool panel)
{
    if (!app)
        return 1;
    if (!cu_check(app, resolution, side, panel)) {
        // Without this a reader of the last total would take an earlier run's figure for this
        // one's.
        copper_set_last_total(0);
        return 1;
    }
    CopperRequest req{};
    req.resolution = resolution;
    req.side = side;
    req.drill = drill ? 1 : 0;
    req.thickness = thickness;
    req.mode = mode;
    req.images = panel && app->panel ? pnl_image_list(app->panel)->count : 0;
    // A null name becomes an empty one, and a name is cut after 260 characters.
    std::snprintf(req.file, sizeof req.file, "%.260s", file ? file : "");
    const int r = panel ? panelcopper_compute(app, &req) : copper_compute(app, &req);
    if (r == 0)
        return 0;
    copper_set_last_total(0);
    // Results 2 and 9 are explained to the user here; other nonzero results also return 1, but
    // without a message from this function.
    if (r == 2)
        ui_message_box(app, "Not enough memory to compute the copper area.", cu_caption(panel));
    else if (r == 9)
        ui_message_box(app, "Copper area computation cancelled.", cu_caption(panel));
    return 1;
}

// Looks through the layers first and then through the padstacks of table 0, where one with a drill
// tool above 0 is enough. The answer decides whether the dialog's drill check can be used.
bool cu_drill_available(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (nc_layer_has_drills(app, l))
            return true;
    PadstackTable* table = app->padstack_tables[0];
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next)
        if (p->drill_tool > 0)
            return true;
    return false;
}

void cu_enable_thickness(HWND dlg)
{
    for (int id : {kCuThicknessEdit, kCuThicknessUnit, kCuThicknessLabel})
        EnableWindow(GetDlgItem(dlg, id), g_cu_settings.drill ? TRUE : FALSE);
}

// One run of COPPER_DLG: the macro command its OK posts and its caption.
struct CuDialog {
    // The record lives on the stack of cu_util_cmd. The dialog may keep a pointer to it because
    // DialogBoxParam is modal and returns only once the dialog has ended.
    AppState* app;
    int macro;
    const char* caption;
};

void cu_show_resolution(CuDialog* d, HWND dlg)
{
    const int unit = d->app->settings ? d->app->settings->unit_system : 0;
    SetDlgItemText(dlg, kCuResolutionEdit, unit_format_db_trimmed(g_cu_settings.resolution, unit, 10));
    ui_edit_select(dlg, kCuResolutionEdit, 0, -1);
    SetFocus(GetDlgItem(dlg, kCuResolutionEdit));
}

void copper_dlg_init(CuDialog* d, HWND dlg)
{
    AppState* app = d->app;
    ui_window_center(dlg);
    SetWindowText(dlg, d->caption);
    SetDlgItemText(dlg, kCuResolutionUnit, unit_name_cur(app));
    SetDlgItemText(dlg, kCuThicknessUnit, unit_name_cur(app));
    const bool metric = app->settings && app->settings->unit_system == 1;
    for (const CuBoxRow& row : kCuBoxes)
        SendDlgItemMessage(dlg, kCuBoxCombo, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(metric ? row.metric : row.english));
    SetDlgItemText(dlg, kCuBoxUnit, unit_name(metric ? 1 : 2));
    const bool drills = cu_drill_available(app);
    // A tick kept from an earlier opening must not reach the macro command when there is nothing
    // drilled to count.
    if (!drills)
        g_cu_settings.drill = 0;
    CheckDlgButton(dlg, kCuDrillCheck, g_cu_settings.drill ? 1 : 0);
    EnableWindow(GetDlgItem(dlg, kCuDrillCheck), drills ? TRUE : FALSE);
    SendDlgItemMessage(dlg, kCuBoxCombo, CB_SETCURSEL, WPARAM(g_cu_settings.box_index), 0);
    // The first opening offers 62 mils, 787400 / 12700, and further down a resolution of 5 mils.
    if (g_cu_settings.thickness == kCuUnset)
        g_cu_settings.thickness = 787400;
    SetDlgItemText(dlg, kCuThicknessEdit, unit_format_db_cur_trimmed(app, g_cu_settings.thickness));
    cu_enable_thickness(dlg);
    if (g_cu_settings.resolution == kCuUnset)
        g_cu_settings.resolution = unit_to_db(5.0, 0);
    cu_show_resolution(d, dlg);
}

// reads a number field: false (after the message) when it is no number
bool cu_read_number(CuDialog* d, HWND dlg, int id, const char* message, std::int32_t* value)
{
    char text[10] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    double v = 0;
    // An empty field fails here too. The caller's value is still the previous one at this point,
    // so it is written back into the field for the user to correct.
    if (std::sscanf(text, "%lf", &v) != 1) {
        ui_message_box(d->app, message, d->caption);
        const int unit = d->app->settings ? d->app->settings->unit_system : 0;
        SetDlgItemText(dlg, id, unit_format_db_trimmed(*value, unit, 10));
        ui_edit_select(dlg, id, 0, -1);
        SetFocus(GetDlgItem(dlg, id));
        return false;
    }
    *value = unit_parse_to_db_cur(d->app, text);
    return true;
}

void cu_accept(CuDialog* d, HWND dlg)
{
    // Each number is stored as soon as it is read, so a new resolution stays in the settings even
    // when the thickness is then refused.
    if (!cu_read_number(d, dlg, kCuResolutionEdit, "Resolution must be a real number!", &g_cu_settings.resolution))
        return;
    if (!cu_read_number(d, dlg, kCuThicknessEdit, "Thickness must be a real number!", &g_cu_settings.thickness))
        return;
    int index = int(SendDlgItemMessage(dlg, kCuBoxCombo, CB_GETCURSEL, 0, 0));
    if (index < 0 || index > 2)
        index = 0;
    g_cu_settings.box_index = index;
    g_cu_settings.box_side = unit_to_db(kCuBoxes[index].mils, 0);
    const std::int32_t r = g_cu_settings.resolution, side = g_cu_settings.box_side;
    // The same limits as in cu_check, with r >= 1 tested first because it guards the division. A
    // refusal leaves the dialog open with the resolution selected.
    if (r >= 1 && side / r < kCuMaxRatio) {
        EndDialog(dlg, 1);
        cmd_macro_post(d->app, d->macro, r, side, g_cu_settings.drill,
                       g_cu_settings.thickness, 0, nullptr);
        return;
    }
    char text[160];
    std::snprintf(text, sizeof text, "Resolution must be > %s for this Box Size",
                  unit_format_db_cur_trimmed(d->app, side / (kCuMaxRatio - 1)));
    ui_message_box(d->app, text, d->caption);
    cu_show_resolution(d, dlg);
}

// The body both procedures share; the run's record comes with WM_INITDIALOG
// and takes the macro command and caption of the procedure that shows it.
LRESULT copper_dlg_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, int macro, const char* caption)
{
    if (msg == WM_INITDIALOG) {
        auto* d = reinterpret_cast<CuDialog*>(lp);
        d->macro = macro;
        d->caption = caption;
        // Stored before copper_dlg_init runs, because filling the edit fields sends WM_COMMAND
        // back into this procedure, which fetches the pointer.
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        copper_dlg_init(d, dlg);
        // FALSE tells Windows to leave the focus where cu_show_resolution put it, on the
        // resolution field.
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return FALSE;
    auto* d = reinterpret_cast<CuDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    switch (LOWORD(wp)) {
    case kCuDrillCheck:
        // The setting follows each click at once, so leaving through Cancel keeps the new state of
        // the tick.
        g_cu_settings.drill = 1 - g_cu_settings.drill;
        CheckDlgButton(dlg, kCuDrillCheck, g_cu_settings.drill ? 1 : 0);
        cu_enable_thickness(dlg);
        return TRUE;
    case IDOK:  // Enter moves on to the next control
        SetFocus(GetNextDlgTabItem(dlg, GetFocus(), FALSE));
        return TRUE;
    case kCuResolutionEdit:
    case kCuThicknessEdit:
        return TRUE;
    case kCuOk:
        cu_accept(d, dlg);
        return TRUE;
    case kCuCancel:
    case IDCANCEL:
        EndDialog(dlg, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT copper_dlg_proc_cam(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return copper_dlg_proc(dlg, msg, wp, lp, kCuMacroCam, cu_caption(false));
}

LRESULT copper_dlg_proc_panel(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    return copper_dlg_proc(dlg, msg, wp, lp, kCuMacroPanel, cu_caption(true));
}

int cu_util_cmd(AppState* app, bool panel)
{
    CommandState* c = app->command;
    ui_feedback_erase(app);
    ui_status_message(app, panel ? "Report Panel Copper Area" : "Report CAM Copper Area");
    // While a macro runs no dialog may stop it; the command then only sets its status text and
    // ends.
    if (!c->macro_running) {
        CuDialog d{app, 0, nullptr};
        HINSTANCE instance = app->window ? app->window->instance : nullptr;
        DialogBoxParam(instance, "COPPER_DLG", app_main_window(), panel ? copper_dlg_proc_panel : copper_dlg_proc_cam,
                       reinterpret_cast<LPARAM>(&d));
    }
    c->done = 1;
    ui_feedback_redraw(app);
    return 1;
}

}  // namespace

int copper_run(AppState* app, std::int32_t resolution, std::int32_t side, int drill, std::int32_t thickness, int mode,
               const char* file)
{
    return cu_run(app, resolution, side, drill, thickness, mode, file, false);
}

int panelcopper_run(AppState* app, std::int32_t resolution, std::int32_t side, int drill, std::int32_t thickness,
                    int mode, const char* file)
{
    return cu_run(app, resolution, side, drill, thickness, mode, file, true);
}

int cmd_util_copper(AppState* app) { return cu_util_cmd(app, false); }
int cmd_util_panelcopper(AppState* app) { return cu_util_cmd(app, true); }

int mc_copper(AppState* app, int a1, int a2, int a3, int a4) { return copper_run(app, a1, a2, a3, a4, 0, nullptr); }
int mc_report_copper_save(AppState* app, int a1, int a2, int a3, int a4, const char* text)
{
    return copper_run(app, a1, a2, a3, a4, 1, text);
}
int mc_report_copper_print(AppState* app, int a1, int a2, int a3, int a4)
{
    return copper_run(app, a1, a2, a3, a4, 2, nullptr);
}
int mc_panelcopper(AppState* app, int a1, int a2, int a3, int a4)
{
    return panelcopper_run(app, a1, a2, a3, a4, 0, nullptr);
}
int mc_report_panelcopper_save(AppState* app, int a1, int a2, int a3, int a4, const char* text)
{
    return panelcopper_run(app, a1, a2, a3, a4, 1, text);
}
int mc_report_panelcopper_print(AppState* app, int a1, int a2, int a3, int a4)
{
    return panelcopper_run(app, a1, a2, a3, a4, 2, nullptr);
}

// Analysis > Find Pin Holes (command 1005) and its dialog PinHoleDLG: the
// dialog sets the minimum size and switches (posted as setpinholeparms@)
// and chooses whole layers (pinhole_layer@ posted) or windows dragged one
// after the other, each searched as soon as its second corner is given.
#include <cstdio>
#include <cstring>

#include "fabrules/fabrules.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "tools/tools.h"

namespace {

// The search selects this same list number for its results, so both must change together or the
// panel opened at the end would show a different list.
constexpr int kPhcList = 10;
constexpr int kPhcSize = 1001;
constexpr int kPhcUnit = 1002;
constexpr int kPhcElectrical = 1004;
constexpr int kPhcRemoveOld = 1005;
constexpr int kPhcFix = 1006;
// This id and the next are adjacent because CheckRadioButton clears the whole id range between
// them. They also serve as stored area and as dialog result, which phc_start switches on.
constexpr int kPhcEntireLayer = 1007;
constexpr int kPhcWindow = 1008;
constexpr int kPhcOk = 1009;
constexpr int kPhcCancel = 1010;
constexpr int kPhcPanel = 1011;
constexpr int kPhcMacroParams = 11064;
constexpr int kPhcMacroLayers = 11065;
constexpr std::uint8_t kPhcWindowPicking = 0x80;
constexpr const char* kPhcWarning = "Pin Hole Warning";

// The dialog procedure gets no pointer to its caller's data, so the state lives in one static
// object and the dialog functions reach the application through app. The settings outlast the
// dialog and fill it at the next opening; the corners are reset at each start of the command.
struct PhcState {
    AppState* app = nullptr;
    // the dialog as last shown
    std::int32_t size = 0;
    int electrical_only = 1;
    int remove_old = 1;
    int fix = 1;
    int area = kPhcEntireLayer;
    // the command
    DbPoint corner1{0, 0};
    DbPoint corner2{0, 0};
    std::uint8_t saved_select_mode = 0;
};
PhcState phc;

bool phc_macro_running(AppState* app) { return app->command && app->command->macro_running; }

bool phc_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

void phc_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

// a layer that is on matching: electrical (type codes of copper) or a
// negative plane
bool phc_layer_on(AppState* app, bool negative_plane)
{
    // Stops at the first match. Filter mode 2 is the one the layer run uses when electrical_only
    // is set, so phc_ok can refuse a run that would skip all layers.
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->status == 0 && (negative_plane ? lyr_type(l) == 2 : lyr_filter_match(2, nullptr, 0, l) == 1))
            return true;
    return false;
}

void phc_init(plat::HWND dlg)
{
    AppState* app = phc.app;
    ui_window_center(dlg);
    if (cln_pin_hole_dialog_first_use()) {
        phc.area = kPhcEntireLayer;
        phc.electrical_only = phc.remove_old = phc.fix = 1;
        // The default is parsed from text in the current unit but kept in database units: at 12700
        // units to the mil, "4" becomes 50800. A later opening formats the stored size in whatever
        // unit is then current.
        phc.size = unit_parse_to_db_cur(app, std::strcmp(unit_name_cur(app), "mils") == 0 ? "4" : "0.1");
        cln_pin_hole_dialog_set_used();
    }
    plat::SetDlgItemText(dlg, kPhcSize, unit_format_db_cur_trimmed(app, phc.size));
    plat::SetDlgItemText(dlg, kPhcUnit, unit_name_cur(app));
    const bool composite = comp_view_active(app) != 0;
    // A composite is searched as a whole and its run does not read this switch, so the box is
    // cleared and disabled. Being clear, it also bypasses the copper layer check in phc_ok.
    phc_check(dlg, kPhcElectrical, !composite && phc.electrical_only);
    plat::EnableWindow(plat::GetDlgItem(dlg, kPhcElectrical), composite ? 0 : 1);
    phc_check(dlg, kPhcRemoveOld, phc.remove_old);
    phc_check(dlg, kPhcFix, phc.fix);
    plat::CheckRadioButton(dlg, kPhcEntireLayer, kPhcWindow, phc.area);
    plat::EnableWindow(plat::GetDlgItem(dlg, kPhcPanel), err_count_current() > 0 ? 1 : 0);
}

void phc_refuse(plat::HWND dlg, const char* text, int focus)
{
    ui_message_box_style(phc.app, text, kPhcWarning, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    plat::SetFocus(plat::GetDlgItem(dlg, focus));
}

void phc_ok(plat::HWND dlg)
{
    AppState* app = phc.app;
    std::int32_t size = 0;
    const int read = ui_dlg_read_coord(dlg, kPhcSize, app->settings ? app->settings->unit_system : 0, &size);
    if (read == 13)
        return;  // the field reader told the user
    // Result 13 has already been reported to the user, so this message covers the other read
    // failures and sizes of zero or below.
    if (read != 0 || size <= 0) {
        phc_refuse(dlg, "Maximum size must be greater 0!", kPhcSize);
        return;
    }
    const bool electrical = phc_checked(dlg, kPhcElectrical);
    if (electrical && !phc_layer_on(app, false)) {
        phc_refuse(dlg, "No copper (electrical) layers are on, nothing to check!", kPhcElectrical);
        return;
    }
    const bool fix = phc_checked(dlg, kPhcFix);
    // The question appears just when fixing is requested and a negative plane is on. Going ahead
    // is harmless to the planes: the layer run sets no_fix for them and records their holes
    // without filling.
    if (fix && phc_layer_on(app, true) &&
        ui_message_box_style(app,
                             "Negative plane layer(s) are to be checked and fix requested,\ncan not fix pinholes on "
                             "negative planes!\n\nCheck for Pin Holes anyway?",
                             kPhcWarning, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
        plat::SetFocus(plat::GetDlgItem(dlg, kPhcFix));
        return;
    }
    // Nothing is stored before all checks have passed, so a refused or cancelled dialog leaves the
    // previous settings as they were.
    phc.size = size;
    phc.electrical_only = electrical ? 1 : 0;
    phc.remove_old = phc_checked(dlg, kPhcRemoveOld) ? 1 : 0;
    phc.fix = fix ? 1 : 0;
    phc.area = phc_checked(dlg, kPhcWindow) ? kPhcWindow : kPhcEntireLayer;
    // Posted before the dialog closes, hence ahead of the layer run that phc_start posts
    // afterwards. cln_pin_hole_find takes its values from cln_pin_hole_settings, not from phc.
    cmd_macro_post(app, kPhcMacroParams, size, phc.electrical_only, phc.remove_old, phc.fix, 0, "");
    plat::EndDialog(dlg, phc.area);
}

void phc_command(plat::HWND dlg, int id)
{
    switch (id) {
    case kPhcEntireLayer:
    case kPhcWindow:
        plat::CheckRadioButton(dlg, kPhcEntireLayer, kPhcWindow, id);
        break;
    case plat::IDOK:
        // Enter moves on instead of closing
        if (plat::HWND next = plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0))
            plat::SetFocus(next);
        break;
    case kPhcOk:
        phc_ok(dlg);
        break;
    case kPhcPanel:
    case kPhcCancel:
        plat::EndDialog(dlg, id);
        break;
    // Escape arrives with this system id; it is turned into the Cancel button's result, which
    // phc_start handles in its default case.
    case plat::IDCANCEL:
        plat::EndDialog(dlg, kPhcCancel);
        break;
    default:
        break;
    }
}

plat::LRESULT phc_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        phc_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        phc_command(dlg, plat::LOWORD(wp));
        return 1;
    default:
        return 0;
    }
}

void phc_feedback_box(AppState* app)
{
    const std::int32_t first[2] = {phc.corner1.x, phc.corner1.y};
    ui_feedback_set(app, 2, first, nullptr);
}

void phc_feedback_off(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

void phc_start(AppState* app)
{
    CommandState* c = app->command;
    phc.corner1 = phc.corner2 = DbPoint{0, 0};
    c->sub_state = 1;
    c->done = 0;
    // Cleared at the start so that a find from an earlier command cannot open the panel when this
    // one ends.
    cln_pin_hole_set_found_flag(0);
    // Must be read before the window case changes the mode, because each path that sets done
    // restores this value.
    phc.saved_select_mode = app->session->select_mode;
    // A macro gets no dialog; the command stays in sub_state 1, ready for corner points.
    if (phc_macro_running(app)) {
        err_set_list(kPhcList);
        return;
    }
    switch (cln_pin_hole_dialog(app)) {
    case kPhcEntireLayer:
        ui_error_browsers_close(app);
        err_set_list(kPhcList);
        cmd_macro_post(app, kPhcMacroLayers, 0, 0, 0, 0, 0, "");
        c->done = 1;
        break;
    case kPhcWindow:
        ui_error_browsers_close(app);
        err_set_list(kPhcList);
        app->session->select_mode = kPhcWindowPicking;
        break;
    case kPhcPanel:
        err_show_panel(app, kPhcList);
        c->done = 1;
        break;
    // Besides Cancel, this catches the 0 or -1 that DialogBoxParam returns when the dialog cannot
    // be created.
    default:
        c->done = 1;
        break;
    }
}

// sub_state 1 waits for the first corner, 2 for the second. After a search it returns to 1 without
// setting done, so another window can follow with the same settings.
void phc_corner(AppState* app, int x, int y)
{
    CommandState* c = app->command;
    if (c->sub_state == 1) {
        phc.corner1 = DbPoint{x, y};
        phc_feedback_box(app);
        c->sub_state = 2;
        return;
    }
    phc.corner2 = DbPoint{x, y};
    // The feedback goes off before the search, which may show a progress meter and a message box.
    phc_feedback_off(app);
    cln_pin_hole_run_window(app, phc.corner1.x, phc.corner1.y, phc.corner2.x, phc.corner2.y);
    c->sub_state = 1;
}

}  // namespace

int cln_pin_hole_dialog(AppState* app)
{
    // Must be set before the call below, since WM_INITDIALOG is handled inside it and phc_init
    // reads app.
    phc.app = app;
    return int(plat::DialogBoxParam(nullptr, "PinHoleDLG", app && app->window ? app->window->main : nullptr,
                                    phc_proc, 0));
}

int cln_pin_hole_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case 0:
        phc_start(app);
        break;
    case 1:
        phc_corner(app, x, y);
        break;
    case 3:
        phc_feedback_off(app);
        c->done = 1;
        break;
    case 4:
        // Backs out one step at a time: with a first corner set, this event drops that corner, and
        // a second such event ends the command.
        if (c->sub_state == 2) {
            c->sub_state = 1;
            phc_feedback_off(app);
        } else {
            c->done = 1;
        }
        break;
    case 5:
        // Hides the feedback but keeps sub_state and corner1, so event 6 can bring a half-drawn
        // window back.
        phc_feedback_off(app);
        break;
    case 6:
        app->session->select_mode = kPhcWindowPicking;
        if (c->sub_state == 2)
            phc_feedback_box(app);
        break;
    default:
        break;
    }
    if (c->done) {
        app->session->select_mode = phc.saved_select_mode;
        ui_cursor_refresh(app);
        // The flag is set by a search that found something and is not cleared by a later empty
        // one: after windows with 3 and then 0 holes the panel still opens, once, at the end.
        if (!phc_macro_running(app) && cln_pin_hole_found_flag())
            err_show_panel(app, kPhcList);
    } else if (event != 5 && !phc_macro_running(app)) {
        ui_status_message(app, c->sub_state == 2 ? "Select Second Corner of Search Area..."
                                                 : "Select Search Area (Right Button to Abort)...");
    }
    return 1;
}

int cmd_pinholedetect(AppState* app, int x, int y, int event) { return cln_pin_hole_command(app, x, y, event); }

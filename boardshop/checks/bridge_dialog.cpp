// The solder-bridge command (Analysis > Find Solder Bridges) and its dialog
// SOLDER_BRIDGE_INIT: the dialog chooses a top and a bottom pair of (mask,
// check-against) layers, the bridge distance and whether to fix; the command
// then runs the chosen pairs on the whole layers or on windows picked corner
// by corner, always through posted macro commands so that a recorded macro
// replays the runs.
#include "checks/checks.h"

#include <cstdlib>

#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/job_spans.h"
#include "model/records.h"
#include "plat/plat.h"

namespace {

// The four layer combos must keep consecutive numbers, in the order of kBdTypes: loops run from
// kBdTopMask to kBdBottomAgainst, and bd_type uses the distance from the first as an index. Some
// numbers also serve as the result of the dialog.
enum : int {
    kBdTopCheck = 5001, kBdBottomCheck = 5002,
    kBdTopMask = 5003, kBdBottomMask = 5004, kBdTopAgainst = 5005, kBdBottomAgainst = 5006,
    kBdDistance = 5007, kBdUnit = 5008, kBdFix = 5009, kBdBuildList = 5010, kBdFixNote = 5011,
    kBdEntireLayer = 5012, kBdWindow = 5013, kBdDelete = 5014, kBdPanel = 5015, kBdOk = 5016, kBdCancel = 5017,
};
constexpr int kBdList = 2;
constexpr int kBdTypes[4] = {11, 12, 0, 3};  // top mask, bottom mask, top against, bottom against
constexpr const char* kBdErrorTitle = "Solder Bridge Error";
constexpr std::uint8_t kBdWindowPicking = 0x80;

// Shared by the dialog and the command. app is set before the dialog opens, because the dialog
// procedure has no other way to it. saved_select_mode holds the user's mode while corners are
// being picked.
struct BdState {
    AppState* app = nullptr;
    bool set_up = false;              // the dialog was set up since start or the last job reset
    std::uint8_t saved_select_mode = 0;
};
BdState bd;

int* bd_remembered(int combo)
{
    ChkBridgeSettings* s = chk_bridge_settings();
    switch (combo) {
    case kBdTopMask: return &s->top_mask;
    case kBdBottomMask: return &s->bottom_mask;
    case kBdTopAgainst: return &s->top_against;
    default: return &s->bottom_against;
    }
}

int bd_type(int combo) { return kBdTypes[combo - kBdTopMask]; }

LayerRec* bd_last_of_type(ListHead* layers, int type)
{
    LayerRec* last = nullptr;
    for (auto* l = layers ? static_cast<LayerRec*>(layers->first) : nullptr; l; l = l->next)
        if (l->type == type)
            last = l;
    return last;
}

// the layer number a combo names (from its label "L<n>:"), -1 for "No Layer"
int bd_combo_layer(plat::HWND dlg, int combo)
{
    // Entry 0 is "No Layer" and a combo without a selection answers with a negative number, so
    // both give -1.
    const auto sel = plat::SendDlgItemMessage(dlg, combo, plat::CB_GETCURSEL, 0, 0);
    if (sel <= 0)
        return -1;
    char text[80] = {};
    plat::SendDlgItemMessage(dlg, combo, plat::CB_GETLBTEXT, plat::WPARAM(sel), plat::LPARAM(text));
    if (text[0] != 'L')
        return -1;
    // Labels count from 1 and layer numbers from 0: "L3:" is read up to the colon and gives 2.
    return int(std::strtol(text + 1, nullptr, 10)) - 1;
}

// "No Layer", then every layer by its label and type; the layer selected
void bd_fill_combo(plat::HWND dlg, int combo, int number)
{
    plat::SendDlgItemMessage(dlg, combo, plat::CB_RESETCONTENT, 0, 0);
    plat::SendDlgItemMessage(dlg, combo, plat::CB_ADDSTRING, 0, plat::LPARAM("No Layer"));
    // Layers start at index 1 because "No Layer" takes 0. The index is right only while the combo
    // keeps the order in which strings are added. A number that no layer has leaves "No Layer"
    // selected.
    int index = 1, selected = 0;
    for (auto* l = static_cast<LayerRec*>(bd.app->current_list->first); l; l = l->next, ++index) {
        char label[64];
        lyr_label_with_type(l, label);
        plat::SendDlgItemMessage(dlg, combo, plat::CB_ADDSTRING, 0, plat::LPARAM(label));
        if (l->number == number)
            selected = index;
    }
    plat::SendDlgItemMessage(dlg, combo, plat::CB_SETCURSEL, plat::WPARAM(selected), 0);
}

// True when both combos name a layer. It does not ask whether they differ; bd_ok does that for the
// pairs that are ticked.
bool bd_pair_named(plat::HWND dlg, int mask_combo, int against_combo)
{
    return bd_combo_layer(dlg, mask_combo) >= 0 && bd_combo_layer(dlg, against_combo) >= 0;
}

void bd_check(plat::HWND dlg, int id, bool on)
{
    plat::CheckDlgButton(dlg, id, on ? plat::BST_CHECKED : plat::BST_UNCHECKED);
}

bool bd_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

void bd_show_fix(plat::HWND dlg, bool fix)
{
    plat::CheckRadioButton(dlg, kBdFix, kBdBuildList, fix ? kBdFix : kBdBuildList);
    plat::ShowWindow(plat::GetDlgItem(dlg, kBdFixNote), fix ? plat::SW_SHOW : plat::SW_HIDE);
}

// The first opening sets the defaults and picks for each combo the last layer of its type. Later
// openings show what the last accepted dialog left in the settings.
void bd_init(plat::HWND dlg)
{
    ui_window_center(dlg);
    ChkBridgeSettings* s = chk_bridge_settings();
    ListHead* layers = bd.app->current_list;
    const bool first_time = !bd.set_up;
    if (first_time) {
        for (int combo = kBdTopMask; combo <= kBdBottomAgainst; ++combo) {
            LayerRec* l = bd_last_of_type(layers, bd_type(combo));
            *bd_remembered(combo) = l ? l->number : -1;
        }
        s->distance = 127000;  // 10 mil
        s->fix = 1;
        s->entire_layer = 1;
        s->delete_existing = 1;
        bd.set_up = true;
    } else {
        // Only empty choices are filled in here, with the first layer of the type. A number
        // already set is kept, even if its layer no longer exists.
        for (int combo = kBdTopMask; combo <= kBdBottomAgainst; ++combo)
            if (*bd_remembered(combo) < 0)
                if (LayerRec* l = lyr_first_of_type(layers, bd_type(combo)))
                    *bd_remembered(combo) = l->number;
    }
    for (int combo = kBdTopMask; combo <= kBdBottomAgainst; ++combo)
        bd_fill_combo(dlg, combo, *bd_remembered(combo));
    if (first_time) {
        // This has to follow the filling of the combos, since bd_pair_named reads the layers back
        // from them.
        s->top_check = bd_pair_named(dlg, kBdTopMask, kBdTopAgainst);
        s->bottom_check = bd_pair_named(dlg, kBdBottomMask, kBdBottomAgainst);
    }
    bd_check(dlg, kBdTopCheck, s->top_check);
    bd_check(dlg, kBdBottomCheck, s->bottom_check);
    plat::SetDlgItemText(dlg, kBdDistance, unit_format_db_cur_trimmed(bd.app, s->distance));
    plat::SetDlgItemText(dlg, kBdUnit, unit_name_cur(bd.app));
    bd_check(dlg, kBdDelete, s->delete_existing);
    bd_show_fix(dlg, s->fix);
    plat::CheckRadioButton(dlg, kBdEntireLayer, kBdWindow, s->entire_layer ? kBdEntireLayer : kBdWindow);
    // The panel button works only when list 2 already holds errors.
    plat::EnableWindow(plat::GetDlgItem(dlg, kBdPanel), err_count(kBdList) > 0);
}

// a refusal: the message, the focus on the control, the dialog stays
void bd_refuse(plat::HWND dlg, const char* text, int focus)
{
    ui_message_box_style(bd.app, text, kBdErrorTitle, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    plat::SetFocus(plat::GetDlgItem(dlg, focus));
}

// All input is tested before the first setting is written, so a refused dialog leaves the
// remembered choices as they were.
void bd_ok(plat::HWND dlg)
{
    ChkBridgeSettings* s = chk_bridge_settings();
    std::int32_t distance = 0;
    const int read = ui_dlg_read_coord(dlg, kBdDistance, bd.app->settings ? bd.app->settings->unit_system : 0,
                                       &distance);
    if (read == 13)
        return;  // the field reader told the user
    if (read != 0 || distance < 1) {
        bd_refuse(dlg, "Bridge distance must be greater than 0!", kBdDistance);
        return;
    }
    const int top_mask = bd_combo_layer(dlg, kBdTopMask), top_against = bd_combo_layer(dlg, kBdTopAgainst);
    const int bottom_mask = bd_combo_layer(dlg, kBdBottomMask);
    const int bottom_against = bd_combo_layer(dlg, kBdBottomAgainst);
    const bool top = bd_checked(dlg, kBdTopCheck), bottom = bd_checked(dlg, kBdBottomCheck);
    if (top_mask < 0 && top_against < 0 && bottom_mask < 0 && bottom_against < 0) {
        bd_refuse(dlg, "No layers are specified for comparison!", kBdTopMask);
        return;
    }
    if (!top && !bottom) {
        // The focus goes to the top check box if the top pair could run as it stands, else to the
        // bottom one.
        const bool top_differs = top_mask >= 0 && top_against >= 0 && top_mask != top_against;
        bd_refuse(dlg, "Neither pair of layers is set to run!", top_differs ? kBdTopCheck : kBdBottomCheck);
        return;
    }
    // Only a ticked pair is tested, and two combos on "No Layer" do not count as the same layer.
    if (top && top_mask >= 0 && top_mask == top_against) {
        bd_refuse(dlg, "Cannot compare a layer with itself!", kBdTopAgainst);
        return;
    }
    if (bottom && bottom_mask >= 0 && bottom_mask == bottom_against) {
        bd_refuse(dlg, "Cannot compare a layer with itself!", kBdBottomAgainst);
        return;
    }
    s->top_mask = top_mask;
    s->top_against = top_against;
    s->bottom_mask = bottom_mask;
    s->bottom_against = bottom_against;
    s->top_check = top;
    s->bottom_check = bottom;
    // The choices above are remembered even for a pair that is not ticked, while the run pair
    // becomes -1. With the top pair unticked on layers 0 and 1, the dialog shows 0 and 1 again
    // next time, but run_top is -1, -1.
    s->run_top[0] = top ? top_mask : -1;
    s->run_top[1] = top ? top_against : -1;
    s->run_bottom[0] = bottom ? bottom_mask : -1;
    s->run_bottom[1] = bottom ? bottom_against : -1;
    const int fix = bd_checked(dlg, kBdFix);
    const int delete_existing = bd_checked(dlg, kBdDelete);
    // Distance, fix and delete are not stored here but sent as a command, so that a macro records
    // them too. It is posted before the dialog closes and so ahead of the runs that use these
    // values.
    cmd_macro_post(bd.app, 10625, distance, fix, delete_existing, 0, 0, "");
    s->entire_layer = bd_checked(dlg, kBdEntireLayer);
    plat::EndDialog(dlg, s->entire_layer ? kBdEntireLayer : kBdWindow);
}

void bd_command(plat::HWND dlg, int id, int code)
{
    switch (id) {
    case kBdTopMask:
    case kBdTopAgainst:
        // Completing a pair ticks its box, and setting either combo to "No Layer" clears it.
        if (code == plat::CBN_SELCHANGE)
            bd_check(dlg, kBdTopCheck, bd_pair_named(dlg, kBdTopMask, kBdTopAgainst));
        break;
    case kBdBottomMask:
    case kBdBottomAgainst:
        if (code == plat::CBN_SELCHANGE)
            bd_check(dlg, kBdBottomCheck, bd_pair_named(dlg, kBdBottomMask, kBdBottomAgainst));
        break;
    // The box is switched by this code, not by itself, so a click on a pair that lacks a layer
    // changes nothing.
    case kBdTopCheck:
        if (bd_pair_named(dlg, kBdTopMask, kBdTopAgainst))
            bd_check(dlg, id, !bd_checked(dlg, id));
        break;
    case kBdBottomCheck:
        if (bd_pair_named(dlg, kBdBottomMask, kBdBottomAgainst))
            bd_check(dlg, id, !bd_checked(dlg, id));
        break;
    case kBdFix:
    case kBdBuildList:
        bd_show_fix(dlg, id == kBdFix);
        break;
    case plat::IDOK:
        // Enter moves on instead of closing
        if (plat::HWND next = plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0))
            plat::SetFocus(next);
        break;
    case kBdOk:
        bd_ok(dlg);
        break;
    // Both leave without storing anything; bd_start tells them apart by the number.
    case kBdPanel:
    case kBdCancel:
        plat::EndDialog(dlg, id);
        break;
    case plat::IDCANCEL:
        plat::EndDialog(dlg, kBdCancel);
        break;
    default:
        break;
    }
}

plat::LRESULT bd_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        bd_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        bd_command(dlg, plat::LOWORD(wp), plat::HIWORD(wp));
        return 1;
    default:
        return 0;
    }
}

bool bd_macro_running(AppState* app) { return app->command && app->command->macro_running; }

// each pair to run whose two layers are set, the top pair first
void bd_post_runs(AppState* app, int id)
{
    const ChkBridgeSettings* s = chk_bridge_settings();
    // A pair that was not ticked carries -1 and is left out here.
    for (const int* pair : {s->run_top, s->run_bottom})
        if (pair[0] >= 0 && pair[1] >= 0)
            cmd_macro_post(app, id, pair[0], pair[1], 0, 0, 0, "");
}

void bd_feedback_box(AppState* app)
{
    const ChkBridgeSettings* s = chk_bridge_settings();
    const std::int32_t first[2] = {s->corner1.x, s->corner1.y};
    ui_feedback_set(app, 2, first, nullptr);
}

void bd_feedback_off(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

void bd_wait_for_corners(AppState* app)
{
    ui_error_browsers_close(app);
    err_set_list(kBdList);
    app->session->select_mode = kBdWindowPicking;
}

// event 0: the dialog (unless a macro runs) decides what follows
void bd_start(AppState* app)
{
    CommandState* c = app->command;
    ChkBridgeSettings* s = chk_bridge_settings();
    // Taken before anything below changes the mode, since this is the value put back at the end.
    bd.saved_select_mode = app->session->select_mode;
    // Cleared so that the error panel opens at the end only for errors found during this command.
    s->found = 0;
    c->done = 0;
    c->sub_state = 1;
    s->corner1 = s->corner2 = DbPoint{0, 0};
    // In a macro the corners and the runs come from the recorded commands, so the dialog is left
    // out and the command only gets ready for the first corner.
    if (bd_macro_running(app)) {
        err_set_list(kBdList);
        app->session->select_mode = kBdWindowPicking;
        return;
    }
    switch (chk_bridge_dialog(app)) {
    case kBdEntireLayer:
        ui_error_browsers_close(app);
        err_set_list(kBdList);
        bd_post_runs(app, 10697);
        c->done = 1;
        break;
    case kBdWindow:
        bd_wait_for_corners(app);
        break;
    case kBdPanel:
        err_show_panel(app, kBdList);
        c->done = 1;
        break;
    // Covers Cancel and also a dialog that could not be opened.
    default:
        c->done = 1;
        break;
    }
}

// The first click stores a corner and starts the feedback, the second completes the window and
// posts the runs. sub_state then returns to 1, so window after window can be checked until the
// user ends the command.
void bd_corner(AppState* app, int x, int y)
{
    CommandState* c = app->command;
    ChkBridgeSettings* s = chk_bridge_settings();
    if (c->sub_state == 1) {
        s->corner1 = DbPoint{x, y};
        bd_feedback_box(app);
        c->sub_state = 2;
        return;
    }
    s->corner2 = DbPoint{x, y};
    bd_feedback_off(app);
    c->sub_state = 1;
    // A recorded macro already holds the runs; posting them again during a replay would do each
    // check twice.
    if (!bd_macro_running(app))
        bd_post_runs(app, 10696);
}

}  // namespace

int chk_bridge_dialog(AppState* app)
{
    // Must come before the call below, because bd_init runs inside it and reads bd.app.
    bd.app = app;
    return int(plat::DialogBoxParam(nullptr, "SOLDER_BRIDGE_INIT", app && app->window ? app->window->main : nullptr,
                                    bd_proc, 0));
}

// The next opening then chooses layers and defaults afresh. Until it does, the settings keep their
// old values.
void chk_bridge_dialog_reset() { bd.set_up = false; }

// Event 0 starts the command, 1 brings a point, 3 ends it, 4 goes back one step, 5 suspends and 6
// resumes. Between calls the state lives in sub_state (1 waits for the first corner, 2 for the
// second) and in the stored corners.
int chk_bridge_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case 0:
        bd_start(app);
        break;
    case 1:
        bd_corner(app, x, y);
        break;
    case 3:
        bd_feedback_off(app);
        c->done = 1;
        break;
    case 4:
        // With one corner picked only that corner is dropped; otherwise the command ends.
        if (c->sub_state == 2) {
            c->sub_state = 1;
            bd_feedback_off(app);
        } else {
            c->done = 1;
        }
        break;
    case 5:
        // suspended: the selection mode is the user's while another command runs
        bd_feedback_off(app);
        app->session->select_mode = bd.saved_select_mode;
        break;
    case 6:
        app->session->select_mode = kBdWindowPicking;
        // sub_state and corner1 outlast the suspension, so a half-picked window can be shown
        // again.
        if (c->sub_state == 2)
            bd_feedback_box(app);
        break;
    default:
        break;
    }
    // The ways of finishing meet here, so the user's selection mode is put back in one place. The
    // panel stays closed during a macro.
    if (c->done) {
        app->session->select_mode = bd.saved_select_mode;
        if (!bd_macro_running(app) && chk_bridge_settings()->found)
            err_show_panel(app, kBdList);
    } else if (event != 5) {
        ui_status_message(app, c->sub_state == 2 ? "Solder Bridging: Select Second Corner of Search Area..."
                                                 : "Solder Bridging: Select First Corner of Search Area...");
    }
    return 1;
}

// Only the set_up flag is registered for the job; app and the saved mode are not.
void bridge_dialog_job_spans(JobSpans* spans) { job_span(spans, bd.set_up, kJobCopied); }

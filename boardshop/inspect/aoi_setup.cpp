// The inspection job set-up: the long-running command of New Job and Old
// Job with its start and end, the routing of its events to the set-up
// dialogs or the running definition mode, the steps every mode shares, the
// toolbar's macro commands, and the view turning: a layer's rotation and
// mirror become the view commands Rotate 90/180/270 Degrees and Back Side,
// and leaving a definition mode clears them again.
#include "inspect/aoi_setup.h"

#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "inspect/aoi_jobfile.h"
#include "inspect/aoi_jobsetup.h"
#include "inspect/aoi_modes.h"
#include "inspect/aoi_network.h"
#include "inspect/aoi_newjob.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_sr.h"
#include "inspect/aoi_tables.h"
#include "inspect/inspect.h"

namespace {

constexpr int kViewRotate90 = 431, kViewRotate180 = 432, kViewRotate270 = 433, kViewBackSide = 418;

// [mirror][rotation]: the rotation first, then the back side (0 none)
// rows Normal, X Mirror, Y Mirror; columns "0 Rot", "-90 Rot", "90 Rot"
constexpr int kAoiViewTurns[3][3][2] = {
    {{0, 0}, {kViewRotate270, 0}, {kViewRotate90, 0}},
    {{kViewRotate180, kViewBackSide}, {kViewRotate90, kViewBackSide}, {kViewRotate270, kViewBackSide}},
    {{kViewBackSide, 0}, {kViewRotate270, kViewBackSide}, {kViewRotate90, kViewBackSide}},
};

// toolbar controls of the modes; kTbGap stands for a gap of 10 pixels
constexpr int kTbAdd = 1148, kTbAlign = 1149, kTbDelete = 1150, kTbUndo = 1151, kTbRedo = 1152, kTbMatrix = 1164,
              kTbSrEraseAll = 1165, kTbShowSr = 1166, kTbStepRepeat = 1167, kTbSrUndo = 1168, kTbMeshEz = 1169,
              kTbZoneEraseAll = 1170, kTbGap = -10;

// The job set-up, module state of the inspection link.
struct AoiSetupState {
    int idle = 1;                   // no job set-up runs
    int job_kind = 0;               // 0 New Job, 1 Old Job
    int state = kAoiStateDialogs;   // where events go
    int dialog_open = 0;            // the job set-up dialog opened, no mode chosen yet
    int dialog_mode = 0;            // 0 none, 1 first opening, 2 return from a mode
    int mode = kAoiModeNone;        // the definition mode
    int mode_pending = 0;           // the next routed event starts the mode
    int sub_mode = kAoiSubAdd;
    int action = kAoiActNone;
    int requested_sub_mode = kAoiSubAdd;  // what the toolbar asked for, applied on resume
    int requested_action = kAoiActNone;
    int show_sr = 0;                // draw the job's step-and-repeat master and images
    int replicate = 0;              // replicate zones into the step-and-repeat images
    int changed = 0;                // the running mode changed its working data
};
AoiSetupState g_aoi_job_setup;

void aoi_setup_message(const char* text, const char* caption)
{
    plat::MessageBox(nullptr, text, caption, plat::MB_OK | plat::MB_TASKMODAL);
}

// Loads the current job (emptied by the tables' load): a new one from the
// design, or the chosen job file with its design opened and its layers
// brought in line with that design.
int aoi_setup_load_job(AppState* app)
{
    if (g_aoi_job_setup.job_kind == 0) {
        if (aoi_job_new(app))
            return 1;
        aoi_setup_message("Failed to load default job", "Failure");
        return 0;
    }
    const char* failure = nullptr;
    AoiJob* job = aoi_job();
    if (!aoi_job_read(aoi_job_name()))
        failure = "failed to load the job file";
    else if (!path_exists(job->pcb_path))
        failure = "the pcb file doesn't exist";
    if (!failure) {
        file_open_design(app, job->pcb_path);
        const int ed = app->current_editor;
        if (ed < 0 || ed >= kEditorCount || str_icompare(app->file_names[ed], job->pcb_path) != 0)
            failure = "failed to load the desired pcb.";
        else if (!aoi_job_refresh_layers(app, job))
            failure = "cann't get job file sync with pcb file";
    }
    if (!failure)
        return 1;
    aoi_setup_message(failure, "Error");
    return 0;
}

// The start of a job set-up; a failure leaves the state 3 (leaving).
int aoi_setup_start(AppState* app)
{
    const int ed = app->current_editor;
    if (g_aoi_job_setup.job_kind == 0 && (ed < 0 || ed >= kEditorCount || !app->file_names[ed][0])) {
        aoi_setup_message("To define new job, a PCB file needs to be loaded", "Missing Pcb");
        aoi_set_state(kAoiStateLeaving);
        return 0;
    }
    plat::HWND main = app->window ? app->window->main : app_main_window();
    if (!aoi_job_file_choose(main, g_aoi_job_setup.job_kind) || !aoi_tables_load() || !aoi_setup_load_job(app)) {
        aoi_set_state(kAoiStateLeaving);
        return 0;
    }
    if (app->command)
        app->command->done = 0;
    g_aoi_job_setup.idle = 0;
    g_aoi_job_setup.dialog_mode = 1;
    aoi_set_state(kAoiStateDialogs);
    return 1;
}

void aoi_setup_open_dialog(AppState* app)
{
    g_aoi_job_setup.dialog_open = 1;
    ui_status_message(app, "Job setup...");
    plat::HWND main = app->window ? app->window->main : app_main_window();
    aoi_job_setup_dialog(main, g_aoi_job_setup.dialog_mode == 2);
}

void aoi_setup_end(AppState* app)
{
    aoi_tables_free();
    ui_toolbar_build(app);
    g_aoi_job_setup.idle = 1;
    g_aoi_job_setup.dialog_mode = 0;
    g_aoi_job_setup.dialog_open = 0;
    g_aoi_job_setup.mode = kAoiModeNone;
    g_aoi_job_setup.mode_pending = 1;
    g_aoi_job_setup.state = kAoiStateDialogs;
    if (app->command)
        app->command->done = 1;
}

// the handler of a definition mode: (state, event, x, y)
using AoiModeHandler = int (*)(AppState*, int, int, int);
AoiModeHandler aoi_mode_handler(int mode)
{
    switch (mode) {
    case kAoiModeScanArea:
        return aoi_mode_scan_area;
    case kAoiModeZone:
        return aoi_mode_zones;
    case kAoiModeRegPin:
        return aoi_mode_reg_pin;
    case kAoiModeSrMatrix:
    case kAoiModeSr:
        return aoi_sr_command;
    case kAoiModeRoi:
        return aoi_mode_roi;
    default:
        return nullptr;
    }
}

// An event while defining: a pending mode starts (the event itself is
// used up); otherwise the running mode gets it, and with no mode the user
// goes back to the dialogs.
void aoi_setup_route(AppState* app, int x, int y, int event)
{
    AoiSetupState& s = g_aoi_job_setup;
    if (s.mode_pending) {
        s.mode_pending = 0;
        aoi_toolbar_for_mode(app, s.mode);
        if (AoiModeHandler handler = aoi_mode_handler(s.mode))
            handler(app, kEventStart, x, y);
        return;
    }
    if (event == kEventStart)
        return;
    if (AoiModeHandler handler = aoi_mode_handler(s.mode))
        handler(app, event, x, y);
    else
        aoi_set_state(kAoiStateDialogs);
}

bool aoi_sub_value(int value) { return value >= kAoiSubAdd && value <= kAoiSubDelete; }
bool aoi_action_value(int value) { return value >= kAoiActUndo && value <= kAoiActNone; }

// the zone and ROI modes' toolbar commands run only while those modes run
bool aoi_zone_mode_running()
{
    return g_aoi_job_setup.state == kAoiStateDefining &&
           (g_aoi_job_setup.mode == kAoiModeZone || g_aoi_job_setup.mode == kAoiModeRoi);
}

bool aoi_defining(int mode)
{
    return g_aoi_job_setup.state == kAoiStateDefining && g_aoi_job_setup.mode == mode;
}

int g_aoi_sr_manual = 0;

}  // namespace

void aoi_sr_set_manual(int manual) { g_aoi_sr_manual = manual ? 1 : 0; }
int aoi_sr_manual() { return g_aoi_sr_manual; }

void aoi_set_state(int state)
{
    g_aoi_job_setup.state = state;
    if (state == kAoiStateDefining)
        g_aoi_job_setup.dialog_open = 0;
}

int aoi_state() { return g_aoi_job_setup.state; }
int aoi_mode() { return g_aoi_job_setup.mode; }
int aoi_mode_pending() { return g_aoi_job_setup.mode_pending; }

void aoi_request_mode(int mode)
{
    g_aoi_job_setup.mode = mode;
    g_aoi_job_setup.mode_pending = 1;
}

void aoi_set_dialog_mode(int value) { g_aoi_job_setup.dialog_mode = value; }
int aoi_dialog_mode() { return g_aoi_job_setup.dialog_mode; }

void aoi_set_sub_mode(int value)
{
    if (aoi_sub_value(value))
        g_aoi_job_setup.sub_mode = value;
    else if (aoi_action_value(value))
        g_aoi_job_setup.action = value;
}

void aoi_request_sub_mode(int value)
{
    if (aoi_sub_value(value))
        g_aoi_job_setup.requested_sub_mode = value;
    else if (aoi_action_value(value))
        g_aoi_job_setup.requested_action = value;
}

int aoi_sub_mode() { return g_aoi_job_setup.sub_mode; }
int aoi_action() { return g_aoi_job_setup.action; }
int aoi_requested_sub_mode() { return g_aoi_job_setup.requested_sub_mode; }
int aoi_requested_action() { return g_aoi_job_setup.requested_action; }
int aoi_show_sr() { return g_aoi_job_setup.show_sr; }
int aoi_replicate() { return g_aoi_job_setup.replicate; }
void aoi_set_show_sr(int value) { g_aoi_job_setup.show_sr = value ? 1 : 0; }
void aoi_set_replicate(int value) { g_aoi_job_setup.replicate = value ? 1 : 0; }

void aoi_toolbar_for_mode(AppState* app, int mode)
{
    if (!app || !app->settings)
        return;
    AoiJob* job = aoi_job();
    const bool sr = (job && aoi_sr_has_images(job->step_repeat)) || app_sr_count() > 0;
    std::vector<int> items;
    switch (mode) {
    case kAoiModeScanArea:
        items = {kTbAdd, kTbDelete, kTbUndo, kTbRedo, kTbAlign};
        break;
    case kAoiModeZone:
        if (sr)
            items = {kTbAdd, kTbDelete, kTbUndo, kTbRedo, kTbGap, kTbShowSr, kTbStepRepeat, kTbMeshEz};
        else
            items = {kTbAdd, kTbDelete, kTbUndo, kTbRedo};
        break;
    case kAoiModeRegPin:
        items = {kTbAdd};
        break;
    case kAoiModeSrMatrix:
        items = {kTbGap, kTbMatrix, kTbSrEraseAll, kTbSrUndo};
        break;
    case kAoiModeSr:
        items = {kTbGap, kTbSrEraseAll, kTbSrUndo};
        break;
    case kAoiModeRoi:
        items = {kTbShowSr, kTbStepRepeat, kTbMeshEz, kTbGap, kTbZoneEraseAll};
        break;
    default:
        break;
    }
    ui_toolbar_clear(app);
    for (int id : items) {
        if (id == kTbGap)
            ui_toolbar_add_gap(app, -kTbGap);
        else
            ui_toolbar_add(app, id);
    }
    ui_toolbar_arrange(app);
    plat::HWND tb = app->window ? app->window->toolbar : nullptr;
    if (!tb)
        return;
    plat::CheckRadioButton(tb, kTbAdd, kTbDelete, kTbAdd);
    if (mode == kAoiModeRoi || (mode == kAoiModeZone && sr)) {
        plat::CheckDlgButton(tb, kTbShowSr, plat::BST_CHECKED);
        plat::CheckDlgButton(tb, kTbStepRepeat, plat::BST_CHECKED);
    }
}

void aoi_setup_state_reset() { g_aoi_job_setup = AoiSetupState{}; }

int aoi_setup_idle() { return g_aoi_job_setup.idle; }

int aoi_cmd_job_setup(AppState* app, int x, int y, int event, int job_kind)
{
    if (!app)
        return 0;
    // checked at every event; a failure ends the handling of this one
    if (!aoi_check_installation())
        return 0;
    AoiSetupState& s = g_aoi_job_setup;
    if (s.idle && event == kEventStart) {
        s.job_kind = job_kind ? 1 : 0;
        if (aoi_setup_start(app))
            aoi_setup_open_dialog(app);
    }
    if (!s.idle && s.state == kAoiStateDefining)
        aoi_setup_route(app, x, y, event);
    // Another command ended this one: the mode has had its end, and the job
    // set-up ends with it, else a later New Job or Old Job would find it
    // still running with no dialog to return to.
    if (!s.idle && event == kEventEnd)
        aoi_set_state(kAoiStateLeaving);
    while (!s.idle && s.state == kAoiStateDialogs && !s.dialog_open) {
        aoi_setup_open_dialog(app);
        if (s.state == kAoiStateDefining)
            aoi_setup_route(app, x, y, kEventStart);
    }
    bool ended = false;
    if (s.state == kAoiStateLeaving) {
        aoi_setup_end(app);
        ended = true;
    }
    if (event != kEventSuspend) {
        if (ended)
            ui_status_message(app, msg_status_text(2));
        else if (s.state == kAoiStateDialogs)
            ui_status_message(app, "Job setup...");
    }
    return 1;
}

void aoi_mode_start_common(AppState* app)
{
    ui_menubar_lock(app);
    if (app->command)
        app->command->sub_state = 0;
    AoiSetupData* data = aoi_setup_data();
    aoi_view_for_layer(app, data ? data->layer : nullptr);
}

void aoi_mode_end_common(AppState* app)
{
    ui_menubar_unlock(app);
    aoi_view_reset(app);
    ui_toolbar_build(app);
    ui_feedback_set(app, 0, nullptr, nullptr);
}

void aoi_mode_exit_common(AppState* app)
{
    aoi_mode_end_common(app);
    aoi_set_state(kAoiStateDialogs);
    g_aoi_job_setup.dialog_mode = 2;
}

void aoi_mode_suspend_common(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

int aoi_mode_ask_save(AppState* app)
{
    return g_aoi_job_setup.changed && ui_ask_ok_cancel(app, "Ok to save, cancel to ignore", "Save change") == 0;
}

void aoi_set_changed(int value) { g_aoi_job_setup.changed = value ? 1 : 0; }
int aoi_changed() { return g_aoi_job_setup.changed; }

// "Add", "Align Frame", "Delete", "Undo", "Redo" of the scan-area and zone
// toolbars; the step-and-repeat modes have their own
int mc_10552(int value)
{
    if (g_aoi_job_setup.mode != kAoiModeSrMatrix && g_aoi_job_setup.mode != kAoiModeSr)
        aoi_request_sub_mode(value);
    return 1;
}

// "Show SR"
int mc_10553(AppState* app, int checked)
{
    if (!aoi_zone_mode_running())
        return 1;
    g_aoi_job_setup.show_sr = checked ? 1 : 0;
    AoiJob* job = aoi_job();
    aoi_sr_draw(app, job ? job->step_repeat : nullptr, g_aoi_job_setup.show_sr);
    return 1;
}

// "Step&Repeat"
int mc_10554(int checked)
{
    if (aoi_zone_mode_running())
        g_aoi_job_setup.replicate = checked ? 1 : 0;
    return 1;
}

// The T key: the binding passes the application state as an integer.
int insp_toolbar_command(std::intptr_t value)
{
    AppState* app = reinterpret_cast<AppState*>(value);
    if (app && aoi_defining(kAoiModeSr))
        aoi_sr_rotate_last(app);
    return 1;
}

// "Matrix"
int mc_10550(AppState* app, int)
{
    if (app && aoi_defining(kAoiModeSrMatrix))
        aoi_sr_matrix(app);
    return 1;
}

// "Erase All" of the step-and-repeat modes
int mc_10551(AppState* app)
{
    if (app && (aoi_defining(kAoiModeSrMatrix) || aoi_defining(kAoiModeSr)))
        aoi_sr_erase_all(app);
    return 1;
}

// the pattern automation choice of DEFINE_SR
int mc_10556(int manual)
{
    aoi_sr_set_manual(manual);
    return 1;
}

// "Undo" of the step-and-repeat modes; it acts only while their command runs
int mc_10557(AppState* app)
{
    if (app)
        aoi_sr_undo(app);
    return 1;
}

// "Mesh EZ"
int mc_10558(AppState* app)
{
    if (app)
        aoi_mesh_ez(app);
    return 1;
}

// "Erase All" of the ROI mode
int mc_10559(AppState* app)
{
    if (app && aoi_defining(kAoiModeRoi))
        aoi_erase_zones(app);
    return 1;
}

void aoi_view_for_layer(AppState* app, const AoiLayer* layer)
{
    if (!app || !layer || layer->mirror < 0 || layer->mirror > 2 || layer->rotation < 0 ||
        layer->rotation > 2)
        return;
    for (int id : kAoiViewTurns[layer->mirror][layer->rotation])
        if (id)
            cmd_start(app, id);
}

void aoi_view_reset(AppState* app)
{
    if (!app || !app->settings)
        return;
    app->settings->view_rotation = 0;
    app->settings->view_mirror = 0;
    ui_redraw_view(app);
}

// commands 670 and 680 as the command switch binds them
int cmd_util_camteknew(AppState* app, int x, int y, int event, int job_kind)
{
    return aoi_cmd_job_setup(app, x, y, event, job_kind);
}

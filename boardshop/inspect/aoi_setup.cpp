// The inspection job set-up's state and the toolbar's macro commands that
// change it, and its view turning: a layer's rotation and mirror become the
// view commands Rotate 90/180/270 Degrees and Back Side, and leaving a
// definition mode clears them again.
#include "inspect/aoi_setup.h"

#include <vector>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "inspect/aoi_records.h"
#include "inspect/aoi_sr.h"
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

bool aoi_sub_value(int value) { return value >= kAoiSubAdd && value <= kAoiSubDelete; }
bool aoi_action_value(int value) { return value >= kAoiActUndo && value <= kAoiActNone; }

// the zone and ROI modes' toolbar commands run only while those modes run
bool aoi_zone_mode_running()
{
    return g_aoi_job_setup.state == kAoiStateDefining &&
           (g_aoi_job_setup.mode == kAoiModeZone || g_aoi_job_setup.mode == kAoiModeRoi);
}

}  // namespace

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

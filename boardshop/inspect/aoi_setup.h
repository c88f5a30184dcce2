// The inspection job set-up: its state (where events go, the definition
// mode and its toolbar requests), the toolbar's macro commands, and how the
// view is turned to a layer's machine orientation while a definition mode
// runs, and turned back after it.
#pragma once

struct AppState;
struct AoiLayer;

// starts the view commands that show the layer as the machine sees it
void aoi_view_for_layer(AppState* app, const AoiLayer* layer);
// no rotation, front side, drawing redrawn
void aoi_view_reset(AppState* app);

// Job set-up states and definition modes.
enum : int {
    kAoiStateDefining = 1,
    kAoiStateDialogs = 2,
    kAoiStateLeaving = 3,
};
enum : int {
    kAoiModeNone = 0,
    kAoiModeScanArea = 1,
    kAoiModeZone = 2,
    kAoiModeRegPin = 3,
    kAoiModeSrMatrix = 4,
    kAoiModeSr = 5,
    kAoiModeRoi = 6,
};
// sub_mode 0 add, 1 align frame, 2 delete; action 3 undo, 4 redo, 5 none
enum : int {
    kAoiSubAdd = 0,
    kAoiSubAlign = 1,
    kAoiSubDelete = 2,
    kAoiActUndo = 3,
    kAoiActRedo = 4,
    kAoiActNone = 5,
};

// sets the state; state 1 also ends the dialog's opening
void aoi_set_state(int state);
int aoi_state();
int aoi_mode();
int aoi_mode_pending();
// sets mode and mode_pending
void aoi_request_mode(int mode);
void aoi_set_dialog_mode(int value);
int aoi_dialog_mode();
// 0-2 set the (requested) sub_mode, 3-5 the (requested) action; others
// are ignored
void aoi_set_sub_mode(int value);
void aoi_request_sub_mode(int value);
int aoi_sub_mode();
int aoi_action();
int aoi_requested_sub_mode();
int aoi_requested_action();
int aoi_show_sr();
int aoi_replicate();
void aoi_set_show_sr(int value);
void aoi_set_replicate(int value);
// the mode's toolbar: its buttons in order, "Add" checked, and "Show SR"
// and "Step&Repeat" checked where shown
void aoi_toolbar_for_mode(AppState* app, int mode);

// back to the state of no job set-up
void aoi_setup_state_reset();

// Commands 670 (job_kind 0, New Job) and 680 (1, Old Job): the job set-up,
// one long-running command whose events go to the set-up dialogs or the
// running definition mode.
int aoi_cmd_job_setup(AppState* app, int x, int y, int event, int job_kind);
// 1 while no job set-up runs
int aoi_setup_idle();

// Steps every definition mode shares; each mode's handler calls them.
// start: menus greyed but the fourth, sub-state cleared, view turned to the
// working layer's machine orientation
void aoi_mode_start_common(AppState* app);
// exit (right mouse): menus back, view reset, normal toolbar, state 2 and
// the dialog reopened in return mode, rubber band off; the mode asks
// "Save change" itself (aoi_mode_ask_save)
void aoi_mode_exit_common(AppState* app);
// end (another command ends the mode): as exit, state and dialog mode kept
void aoi_mode_end_common(AppState* app);
// suspend: rubber band off
void aoi_mode_suspend_common(AppState* app);
// 1 when the mode changed its working data and the user chose OK at
// "Save change"
int aoi_mode_ask_save(AppState* app);
void aoi_set_changed(int value);
int aoi_changed();

// What the job set-up reaches of its definition modes and of the dialogs
// its set-up dialog leads to: each mode's event handler, the toolbar
// actions of the step-and-repeat, zone and ROI modes, and the dialog entries.
#pragma once

#include "plat/types.h"

struct AoiJob;
struct AppState;

// Event handlers of the definition modes: (state, event, x, y) with the
// command events of the job set-up.
int aoi_mode_scan_area(AppState* app, int event, int x, int y);
int aoi_mode_zones(AppState* app, int event, int x, int y);
int aoi_mode_roi(AppState* app, int event, int x, int y);
int aoi_mode_reg_pin(AppState* app, int event, int x, int y);
// modes 4 (with pattern automation) and 5 (by hand)
int aoi_sr_command(AppState* app, int event, int x, int y);

// Toolbar actions of the step-and-repeat modes: "Matrix", "Erase All",
// "Undo", and the T key that turns the last image.
int aoi_sr_matrix(AppState* app);
int aoi_sr_erase_all(AppState* app);
int aoi_sr_undo(AppState* app);
int aoi_sr_rotate_last(AppState* app);
// 1 "Don't use pattern automation", 0 "Use pattern automation"
void aoi_sr_set_manual(int manual);
int aoi_sr_manual();
// "Mesh EZ" and the ROI mode's "Erase All"
int aoi_mesh_ez(AppState* app);
int aoi_erase_zones(AppState* app);

// DEFINE_SR; 1 on OK, the choice posted as macro command 10556
int aoi_define_sr_dialog(plat::HWND parent);
// LAYER_SETUP for the job's layer of that number
int aoi_layer_dialog(plat::HWND parent, int number);
// the next opening of LAYER_SETUP resumes the working copy a definition
// mode left
void aoi_layer_dialog_resume();
// the job report dialog
int aoi_report_open(plat::HWND window, AoiJob* job);
// JOB_SETUP's "Output": the layer choice, the run and the exit question
int aoi_job_setup_output(plat::HWND dialog);

// The job set-up dialog JOB_SETUP and what its steps share with the output
// run: the layer list lines, the end-of-job question and the saving of the
// design and the job file.
#pragma once

#include "plat/types.h"

struct AoiJob;
struct AoiLayer;
struct AppState;

// JOB_SETUP, opened whenever the job set-up waits at its dialogs; reopen
// opens the layer set-up of the last layer chosen at once
int aoi_job_setup_dialog(plat::HWND parent, int reopen);
// The label of the design layer a job layer inspects, or of the composite
// whose first member that layer is, into label (kCompositeLabelChars + 32
// bytes); 0 for a layer without a design layer or another member of a
// composite.
int aoi_layer_label(AppState* app, const AoiLayer* layer, char* label);
// One line "%d -> %s" per job layer: its number and the label of the design
// layer it inspects, or of the composite whose first member that layer is
// (other members are left out); the first line selected.
void aoi_layer_list_fill(AppState* app, plat::HWND dialog, int list, const AoiJob* job);
// CAMTEK_EXIT with the job status (1 "Job completed.", else "Error
// occured."): 1 save, 2 do not save, 3 restart
int aoi_exit_dialog(plat::HWND parent, int status);
// the design saved to the job's pcb_path and the job file written; 1 when
// both were
int aoi_job_save(AppState* app);

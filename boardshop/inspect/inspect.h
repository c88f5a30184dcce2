// Inspection machine link: job set-up, job and data files, and the job notice
// sent to the inspection machine over TCP.
#pragma once

#include <cstdint>

// Records of the frame.
struct AppState;

// Records of this subsystem that only its own code reads.
struct AoiJob;

// a new, empty inspection job record
AoiJob* aoi_job_alloc();
// the frame's name for it
inline AoiJob* aoi_job_new() { return aoi_job_alloc(); }
// fills the current job from the open design; 1 when it was made
int aoi_job_new(AppState* app);
// the number of job notices waiting in flag files to be sent again
int aoi_flag_count();
// the frame's name for it: the Resend entry is greyed while it is 0
inline int aoi_resend_pending() { return aoi_flag_count(); }
// the T key of the step-and-repeat mode (macro command 10549): the value is
// the application state
int insp_toolbar_command(std::intptr_t value);
// stores word 15, null-safe
void* rec_set_word15(void* rec, std::intptr_t value);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 682
int cmd_util_camtek_joblogedit(AppState* app);
// command 683
int cmd_util_camtek_jobresend(AppState* app);
// commands 670 (arg 0, New Job) and 680 (arg 1, Old Job): the job set-up
int cmd_util_camteknew(AppState* app, int x, int y, int event, int arg);
// command 681
int cmd_util_networkparam(AppState* app, int x, int y, int event);
// macro command 10550
int mc_10550(AppState* app, int a1);
// macro command 10551
int mc_10551(AppState* app);
// macro command 10552
int mc_10552(int a1);
// macro command 10553
int mc_10553(AppState* app, int a1);
// macro command 10554
int mc_10554(int a1);
// macro command 10556
int mc_10556(int a1);
// macro command 10557
int mc_10557(AppState* app);
// macro command 10558
int mc_10558(AppState* app);
// macro command 10559
int mc_10559(AppState* app);
// macro command 10481
int mc_camtek_batch(AppState* app, int a1, int a2, const char* text);

// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "inspect/aoi_layerdlg.h"
#include "inspect/aoi_modes.h"
#include "inspect/inspect.h"

#include "plat/standin.h"

// Each body ignores its unnamed parameters, runs STANDIN() and returns 0, or nullptr where a
// pointer is due, so no job, area or dialog state is touched. The signatures must stay equal to
// the header declarations, and a second definition of one of these names would clash at link time.
void* rec_set_word15(void*, std::intptr_t) { STANDIN(); return nullptr; }
int cmd_util_camtek_jobresend(AppState*) { STANDIN(); return 0; }
int aoi_sr_command(AppState*, int, int, int) { STANDIN(); return 0; }
int aoi_sr_matrix(AppState*) { STANDIN(); return 0; }
int aoi_sr_erase_all(AppState*) { STANDIN(); return 0; }
int aoi_sr_undo(AppState*) { STANDIN(); return 0; }
int aoi_sr_rotate_last(AppState*) { STANDIN(); return 0; }
int aoi_define_sr_dialog(plat::HWND) { STANDIN(); return 0; }
int aoi_learn_type_pick(plat::HWND) { STANDIN(); return 0; }
int aoi_learn_type_edit(plat::HWND) { STANDIN(); return 0; }
int aoi_change_default_dialog(plat::HWND) { STANDIN(); return 0; }
int aoi_report_open(plat::HWND, AoiJob*) { STANDIN(); return 0; }
int aoi_job_setup_output(plat::HWND) { STANDIN(); return 0; }

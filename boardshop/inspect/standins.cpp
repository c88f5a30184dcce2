// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "inspect/aoi_layerdlg.h"
#include "inspect/aoi_modes.h"
#include "inspect/inspect.h"

#include "plat/standin.h"

int aoi_mode_scan_area(AppState*, int, int, int) { STANDIN(); return 0; }
int aoi_mode_zones(AppState*, int, int, int) { STANDIN(); return 0; }
int aoi_mode_roi(AppState*, int, int, int) { STANDIN(); return 0; }
int aoi_mode_reg_pin(AppState*, int, int, int) { STANDIN(); return 0; }
int aoi_mesh_ez(AppState*) { STANDIN(); return 0; }
int aoi_erase_zones(AppState*) { STANDIN(); return 0; }

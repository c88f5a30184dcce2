// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "photoplot/photoplot.h"

#include "plat/standin.h"

int mc_load_aperfile(AppState*, const char*) { STANDIN(); return 0; }
int mc_merge_aperfile(AppState*, const char*, int) { STANDIN(); return 0; }
int mc_set_arlfile(const char*) { STANDIN(); return 0; }

int gbr_export_other_format(AppState*, LayerRec*, const char*, int) { STANDIN(); return 1; }

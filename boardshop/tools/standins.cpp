// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "tools/tools.h"

#include "plat/standin.h"

int cmd_nc_change_explode_sr(AppState*) { STANDIN(); return 0; }


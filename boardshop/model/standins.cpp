// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "model/model.h"

#include "plat/standin.h"

int lyr_isolate_current(AppState*, int) { STANDIN(); return 0; }

// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "cadx/cadx.h"

#include "plat/standin.h"

int accel_export_file(AppState*, const char*, int) { STANDIN(); return 0; }

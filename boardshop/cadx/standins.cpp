// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "cadx/cadx.h"

#include "plat/standin.h"

int tango_import_file(AppState*, int, const char*) { STANDIN(); return 0; }

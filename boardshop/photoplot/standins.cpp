// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "photoplot/photoplot.h"

#include "plat/standin.h"

int gbr_export_other_format(AppState*, LayerRec*, const char*, int) { STANDIN(); return 1; }

// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "model/model.h"

#include "plat/standin.h"

int mc_layer_display(AppState*, int) { STANDIN(); return 0; }

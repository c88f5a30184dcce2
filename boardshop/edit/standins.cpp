// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "edit/edit.h"

#include "plat/standin.h"
#include "display/display.h"

int comp_show_layers(AppState*) { STANDIN(); return 0; }

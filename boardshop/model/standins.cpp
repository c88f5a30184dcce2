// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "model/model.h"

#include "plat/standin.h"

int hilite_list_draw(AppState*) { STANDIN(); return 0; }
int lyr_isolate_current(AppState*, int) { STANDIN(); return 0; }
int search_marker_draw(AppState*) { STANDIN(); return 0; }
int mc_layer_display(AppState*, int) { STANDIN(); return 0; }


int hilite_list_active = 0;
















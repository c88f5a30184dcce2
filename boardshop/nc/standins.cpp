// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "nc/nc.h"
#include "model/model.h"

#include "plat/standin.h"
#include "design/design.h"

int nc_path_list_remove(ListHead*, void*) { STANDIN(); return 0; }

int nc_drill_layer_find(AppState*, int) { STANDIN(); return -1; }
ListHead* nc_panel_paths(AppState*, LayerRec*) { STANDIN(); return nullptr; }
int nc_highest_tool(AppState*, NcToolTable*, int, int) { STANDIN(); return 0; }

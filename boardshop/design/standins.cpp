// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "design/design.h"

#include "plat/standin.h"

int part_save_warning(AppState*, const char*) { STANDIN(); return 0; }
int cmd_library_item_save(AppState*) { STANDIN(); return 0; }
int cmd_library_item_save_as(AppState*) { STANDIN(); return 0; }
int cmd_part_file_new(AppState*) { STANDIN(); return 0; }
int cmd_part_file_open(AppState*) { STANDIN(); return 0; }

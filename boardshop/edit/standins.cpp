// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "edit/edit.h"

#include "plat/standin.h"
#include "display/display.h"

int comp_show_layers(AppState*) { STANDIN(); return 0; }
int edit_overlay_draw(AppState*) { STANDIN(); return 0; }
int stepimage_highlight_draw(AppState*) { STANDIN(); return 0; }
int cmd_add_step_image(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_add_symbol(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_add_symbol_border(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_add_symbol_drill(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_layer_align(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_add_symbinst_turn(AppState*) { STANDIN(); return 0; }
int mc_layer_align_end(AppState*, int) { STANDIN(); return 0; }

int sym_inst_transform(SymInst*, EditTransform*) { STANDIN(); return 0; }
int sym_inst_map_point(SymInst*, DbPoint*) { STANDIN(); return 0; }


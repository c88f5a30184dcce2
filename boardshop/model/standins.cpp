// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "model/model.h"

#include "plat/standin.h"

int dsn_list28_clear(AppState*) { STANDIN(); return 0; }
int hilite_list_draw(AppState*) { STANDIN(); return 0; }
int lyr_bar_close(AppState*) { STANDIN(); return 0; }
int lyr_bar_redraw(AppState*) { STANDIN(); return 0; }
int lyr_bar_refresh(AppState*) { STANDIN(); return 0; }
int search_marker_draw(AppState*) { STANDIN(); return 0; }
int cmd_edit_layers_add_layers(AppState*) { STANDIN(); return 0; }
int cmd_edit_layers_reorder(AppState*) { STANDIN(); return 0; }
int cmd_layer_sets_table(AppState*, int) { STANDIN(); return 0; }
int cmd_tables_layers_mapping(AppState*) { STANDIN(); return 0; }
int lyr_bar_toggle(AppState*, int) { STANDIN(); return 0; }
int mc_edit_lmap(AppState*, int, int) { STANDIN(); return 0; }
int mc_edit_lmapdefaults(AppState*) { STANDIN(); return 0; }
int mc_edit_lmapreset(AppState*) { STANDIN(); return 0; }
int mc_layer_alloff(AppState*, int) { STANDIN(); return 0; }
int mc_layer_display(AppState*, int) { STANDIN(); return 0; }


int hilite_list_active = 0;













int lyr_bar_request_repaint(AppState*)
{
    STANDIN();
    return 0;
}


int lyr_is_empty_in_editor(AppState*, LayerRec*) { STANDIN(); return 0; }
int lyr_border_layer(AppState*, int, int) { STANDIN(); return -1; }
int snap_object_point(AppState*, std::int32_t, std::int32_t, DbPoint*) { STANDIN(); return 0; }
long walk_aperture_uses(AppState*, LayerRec*, int, int) { STANDIN(); return 0; }
long walk_aperture_type_uses(AppState*, LayerRec*, int, int) { STANDIN(); return 0; }
ListHead* dsn_border_outline(AppState*) { STANDIN(); return nullptr; }

// Stand-ins for what the command machinery calls and the frame parts that
// own it have not built yet: the macro-command handlers of the frame's own
// settings and views, and record accessors of the design.
#include "frame/cmd.h"
#include "plat/standin.h"

NcEditorState* nc_add_settings(AppState*)
{
    STANDIN();
    return nullptr;
}

ListHead* dsn_p2p_rules(AppState*)
{
    STANDIN();
    return nullptr;
}

LibList* dsn_footprints(AppState*)
{
    STANDIN();
    return nullptr;
}

LayerSetList* dsn_layer_sets(AppState*)
{
    STANDIN();
    return nullptr;
}

ListHead* dsn_custom_apertures(AppState*)
{
    STANDIN();
    return nullptr;
}

int app_plot_sr_set(AppState*, int)
{
    STANDIN();
    return 0;
}

int file_new_panel(AppState*)
{
    STANDIN();
    return 0;
}












int mc_change_stepImageId(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_change_symbInstName(AppState*, const char*)
{
    STANDIN();
    return 0;
}



int mc_export_end_of_block(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_export_include_cr(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_export_include_hdr_comments(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_export_photo_expose(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_export_setnextequalequal(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_export_XYmodal(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_file_merge(AppState*, int, int, int, const char*)
{
    STANDIN();
    return 0;
}

int mc_FirstSymDrlSpecLargest(SymDrillSettings*, int, int, int)
{
    STANDIN();
    return 0;
}

int mc_FirstSymDrlSpecSmallest(SymDrillSettings*, int, int, int)
{
    STANDIN();
    return 0;
}

int mc_FirstSymDrlSpecToolNum(SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}

int mc_FirstSymDrlSpecToolSize(SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}

int mc_import_end_of_block(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_import_ignore_same_arc_end(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_import_photo_expose(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_import_quadrant_arc(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_import_XYmodal(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_LastSymDrlSpecLargest(SymDrillSettings*, int, int, int)
{
    STANDIN();
    return 0;
}

int mc_LastSymDrlSpecSmallest(SymDrillSettings*, int, int, int)
{
    STANDIN();
    return 0;
}

int mc_LastSymDrlSpecToolNum(SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}

int mc_LastSymDrlSpecToolSize(SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}












int mc_setsnap(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_setsnapdist(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_setsnapdistdb(AppState*, int)
{
    STANDIN();
    return 0;
}







int mc_SymDrlSpecLargest(SymDrillSettings*, int, int, int)
{
    STANDIN();
    return 0;
}

int mc_SymDrlSpecSmallest(SymDrillSettings*, int, int, int)
{
    STANDIN();
    return 0;
}

int mc_SymDrlSpecToolNum(SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}

int mc_SymDrlSpecToolSize(SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}

int mc_SymSetDrillType(SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}

int mc_SymSetLayerOfType(AppState*, SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}

int mc_SymSetLayerSpec(AppState*, SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}

int mc_SymSetNumHits(SymDrillSettings*, int)
{
    STANDIN();
    return 0;
}



























int cmd_about(AppState*)
{
    STANDIN();
    return 0;
}

int cmd_plot_display(AppState*)
{
    STANDIN();
    return 0;
}

int cmd_snap_style(AppState*)
{
    STANDIN();
    return 0;
}
























int ui_panoramic_toggle(AppState*, int)
{
    STANDIN();
    return 0;
}













int macro_debug_on(AppState*)
{
    STANDIN();
    return 0;
}

int nc_view_compensation_on()
{
    STANDIN();
    return 0;
}

int pnl_symbol_count(AppState*)
{
    STANDIN();
    return 0;
}

int app_sr_numbers_in_use()
{
    STANDIN();
    return 0;
}

int nc_entered_from_panel(AppState*)
{
    STANDIN();
    return 0;
}

ListHead* pnl_layer_list(PanelModel*)
{
    STANDIN();
    return nullptr;
}

ListHead* sym_layer_list(AppState*)
{
    STANDIN();
    return nullptr;
}


int view_layer_ref(AppState*)
{
    STANDIN();
    return 0;
}

void view_layer_ref_set(AppState*, int)
{
    STANDIN();
}


void snap_previous_editor_set(AppState*, int)
{
    STANDIN();
}





void ui_panoramic_refresh(AppState*)
{
    STANDIN();
}


int cap_entered_from_panel(AppState*)
{
    STANDIN();
    return 0;
}

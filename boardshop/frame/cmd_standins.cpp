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


int file_new_panel(AppState*)
{
    STANDIN();
    return 0;
}

int fmt_set_digits(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int fmt_set_mode(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int fmt_set_type(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int fmt_set_unit(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int fmt_set_zero(AppState*, int, int)
{
    STANDIN();
    return 0;
}



int mc_change_backoff(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_change_maxangle(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_change_minangle(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_change_radius(AppState*, int)
{
    STANDIN();
    return 0;
}



int mc_datalogging_off(AppState*)
{
    STANDIN();
    return 0;
}

int mc_datalogging_on(AppState*, const char*)
{
    STANDIN();
    return 0;
}







int mc_file_merge(AppState*, int, int, int, const char*)
{
    STANDIN();
    return 0;
}














int mc_quickpart_SetPinName(AppState*, const char*)
{
    STANDIN();
    return 0;
}

int mc_set_nc_drillhitnum(int)
{
    STANDIN();
    return 0;
}

int mc_set_nc_table(int)
{
    STANDIN();
    return 0;
}

int mc_set_nc_toolref(int)
{
    STANDIN();
    return 0;
}

int mc_set_pinseq(AppState*, const char*)
{
    STANDIN();
    return 0;
}




int mc_setnewfile(AppState*)
{
    STANDIN();
    return 0;
}

int mc_setopenfile(AppState*, const char*)
{
    STANDIN();
    return 0;
}

int mc_setortho(AppState*, int)
{
    STANDIN();
    return 0;
}







int mc_setvmfill(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_summarylogging_off(AppState*)
{
    STANDIN();
    return 0;
}

int mc_summarylogging_on(AppState*, const char*)
{
    STANDIN();
    return 0;
}









int mc_update_buttonbars(AppState*)
{
    STANDIN();
    return 0;
}

int mc_update_dcodebar(AppState*)
{
    STANDIN();
    return 0;
}

int mc_view_backside(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_view_minrepaint(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_nc_annotate_drill(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_view_nc_annotate_mill(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_view_panel(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_setbottestpt(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_setmrgedb(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_setpartcentroid(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_setpartoutline(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_view_setpartoutlinebottom(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_setpartoutlinetop(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_setpstkmarker(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_settestpt(AppState*, int)
{
    STANDIN();
    return 0;
}

int mc_view_setthrutestpt(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_view_settoptestpt(AppState*, int, int)
{
    STANDIN();
    return 0;
}

int mc_write_datalog(AppState*, const char*)
{
    STANDIN();
    return 0;
}

int mc_write_summarylog(AppState*, const char*)
{
    STANDIN();
    return 0;
}

int set_import_polarity(AppState*, int)
{
    STANDIN();
    return 0;
}

int set_import_poly_exterior(AppState*, const char*)
{
    STANDIN();
    return 0;
}

int set_import_poly_interior(AppState*, const char*)
{
    STANDIN();
    return 0;
}

int set_net_extract(AppState*, int)
{
    STANDIN();
    return 0;
}

int view_set_negate(AppState*, int)
{
    STANDIN();
    return 0;
}

int view_set_rotation(AppState*, int)
{
    STANDIN();
    return 0;
}

int view_set_transparency(AppState*, int)
{
    STANDIN();
    return 0;
}


int cmd_plot_display(AppState*)
{
    STANDIN();
    return 0;
}



int cmd_unit_dialog(AppState*)
{
    STANDIN();
    return 0;
}

int cmd_view_all(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_backside(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_close(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_composite(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_filmbox(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_mode_dialog(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_options_dialog(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_pan(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_previous(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_redraw(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_rotate(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_window(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_zoomin(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int cmd_view_zoomout(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}

int file_exit_command(AppState*)
{
    STANDIN();
    return 0;
}


int file_new_command(AppState*)
{
    STANDIN();
    return 0;
}

int file_new_panel_command(AppState*)
{
    STANDIN();
    return 0;
}

int file_open_command(AppState*)
{
    STANDIN();
    return 0;
}

int mru_open_command(AppState*, int)
{
    STANDIN();
    return 0;
}



int ui_toolbar_toggle(AppState*, int)
{
    STANDIN();
    return 0;
}








int view_negate_on(AppState*)
{
    STANDIN();
    return 0;
}

int view_backside_on(AppState*)
{
    STANDIN();
    return 0;
}

int view_rotation(AppState*)
{
    STANDIN();
    return 0;
}


int macro_debug_on(AppState*)
{
    STANDIN();
    return 0;
}


int pnl_symbol_count(AppState*)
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

void view_backside_set(AppState*, int)
{
    STANDIN();
}



void view_size_from_stored(AppState*, int)
{
    STANDIN();
}

void ui_toolbar_menu_refresh(AppState*)
{
    STANDIN();
}



void ui_indicators_refresh(AppState*)
{
    STANDIN();
}

// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "photoplot/photoplot.h"

#include "plat/standin.h"

int cmd_file_setup_drill_machine(AppState*) { STANDIN(); return 0; }
int cmd_file_setup_mill_machine(AppState*) { STANDIN(); return 0; }
int mc_10469(AppState*, int) { STANDIN(); return 0; }
int mc_10471(AppState*, int) { STANDIN(); return 0; }
int mc_10472(AppState*, int) { STANDIN(); return 0; }
int mc_10473(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_10474(AppState*, int) { STANDIN(); return 0; }
int mc_10477(AppState*, const char*) { STANDIN(); return 0; }
int mc_10478(AppState*) { STANDIN(); return 0; }
int mc_10479(AppState*, int) { STANDIN(); return 0; }
int mc_load_aperfile(AppState*, const char*) { STANDIN(); return 0; }
int mc_merge_aperfile(AppState*, const char*, int) { STANDIN(); return 0; }
int mc_mill_out(AppState*, int, const char*, int) { STANDIN(); return 0; }
int mc_nc_exp_drill_atc(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_drill_detect(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_drill_Exc_decimals(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_drill_Exc_toolingoffset(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_drilltool_infeed(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_drilltool_MaxHits(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_drilltool_retract(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_drilltool_RPMs(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_mill_atc(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_mill_detect(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_mill_Exc_decimals(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_mill_Exc_toolingoffset(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_mill_IncludeDrills(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_mill_SM_feedrate(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_milltool_infeed(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_milltool_retract(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_milltool_RPMs(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_nc_SR_order(AppState*, int) { STANDIN(); return 0; }
int mc_nc_exp_nc_use_SR(AppState*, int) { STANDIN(); return 0; }
int mc_nc_set_generate_header(AppState*, int, int) { STANDIN(); return 0; }
int mc_nc_set_generate_tools(AppState*, int, int) { STANDIN(); return 0; }
int mc_nc_set_header_file(AppState*, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_nc_set_t00(AppState*, int, int) { STANDIN(); return 0; }
int mc_nc_set_tool_file(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_nc_set_trailer_file(AppState*, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_nc_set_version(AppState*, int, int) { STANDIN(); return 0; }
int mc_set_arlfile(const char*) { STANDIN(); return 0; }
int nc_export(AppState*, int) { STANDIN(); return 0; }

int gbr_export_other_format(AppState*, LayerRec*, const char*, int) { STANDIN(); return 1; }

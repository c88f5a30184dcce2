// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "checks/checks.h"

#include "plat/standin.h"
#include "design/design.h"

int check_marks_shown(AppState*) { STANDIN(); return 0; }
int drc_browser_close(AppState*) { STANDIN(); return 0; }
void lcmp_list_free() { STANDIN(); }
void lcmp_reset_flag() { STANDIN(); }
void net_list_a_free() { STANDIN(); }
void net_list_b_free() { STANDIN(); }
void net_reset_flag() { STANDIN(); }
int tester_export_check(AppState*, int) { STANDIN(); return 0; }
int cmd_find_drc(AppState*) { STANDIN(); return 0; }
int cmd_layer_compare(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_util_net_check(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_utilities_assign_single_pt_nets(AppState*) { STANDIN(); return 0; }
int cmd_utilities_netlist_extract(AppState*) { STANDIN(); return 0; }
int cmd_view_drc(AppState*) { STANDIN(); return 0; }
int mc_drc_LoadPass(AppState*, const char*) { STANDIN(); return 0; }
int mc_drc_SavePass(AppState*, int, const char*) { STANDIN(); return 0; }
int mc_export_nl_setparms(int, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_export_nl_writout(AppState*, const char*) { STANDIN(); return 0; }
int mc_find_drcdelete(AppState*) { STANDIN(); return 0; }
int mc_find_drcdeleteall(AppState*) { STANDIN(); return 0; }
int mc_find_drcfirst(AppState*) { STANDIN(); return 0; }
int mc_find_drcmakelayer(AppState*, const char*) { STANDIN(); return 0; }
int mc_find_drcnext(AppState*) { STANDIN(); return 0; }
int mc_find_drcprev(AppState*) { STANDIN(); return 0; }
int mc_find_drctype(AppState*, int) { STANDIN(); return 0; }
int mc_find_drczoom(AppState*) { STANDIN(); return 0; }
int mc_layer_compare_layer(AppState*) { STANDIN(); return 0; }
int mc_layer_compare_window(AppState*) { STANDIN(); return 0; }
int mc_netextract(AppState*, int, int, int, int, int) { STANDIN(); return 0; }
int mc_set_layercompareparms(int, int, int, int, int) { STANDIN(); return 0; }
int mc_setnetcheckparms(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_setnetextrparm(int) { STANDIN(); return 0; }
int mc_singlenetextract(AppState*) { STANDIN(); return 0; }

int net_refresh(AppState*, NetRec*)
{
    STANDIN();
    return 0;
}

// ---- what the DRC run calls of the DRC and histogram dialogs and of netlist extraction ----
int drc_dialog_open(AppState*) { STANDIN(); return 0; }
int drc_histo_dialog_open(AppState*) { STANDIN(); return 0; }
int net_extract_layer_once(AppState*, LayerRec*) { STANDIN(); return kNetExtractFailed; }
int net_explode_all(AppState*) { STANDIN(); return 0; }
int lcmp_result_flag() { STANDIN(); return 0; }

int compare_pair_layer(std::int32_t) { STANDIN(); return -1; }

// Design-file sections not built yet: writers write nothing, readers skip
// their section to its end word.
int lyrcmp_errors_read(AppState*, std::FILE* stream, int)
{
    STANDIN();
    return dsn_skip_section(stream, DK_S_LYR_COMPARE_ERROR_END);
}
plat::HWND net_select_dialog(AppState*, const char*) { STANDIN(); return nullptr; }

// ---- net check, negative planes, extraction ----
// The rule-library bridge's plane conversion, until the bridge is built.
ListHead* dff_plane_to_areas(AppState*, LayerRec*, LayerRec*, LayerRec*, const char*)
{
    STANDIN();
    return nullptr;
}

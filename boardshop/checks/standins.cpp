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
int cmd_view_drc(AppState*) { STANDIN(); return 0; }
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
int mc_set_layercompareparms(int, int, int, int, int) { STANDIN(); return 0; }

int net_refresh(AppState*, NetRec*)
{
    STANDIN();
    return 0;
}

int lcmp_result_flag() { STANDIN(); return 0; }

int compare_pair_layer(std::int32_t) { STANDIN(); return -1; }

// Design-file sections not built yet: writers write nothing, readers skip
// their section to its end word.
int lyrcmp_errors_read(AppState*, std::FILE* stream, int)
{
    STANDIN();
    return dsn_skip_section(stream, DK_S_LYR_COMPARE_ERROR_END);
}

// ---- net check, negative planes, extraction ----
// The rule-library bridge's plane conversion, until the bridge is built.
ListHead* dff_plane_to_areas(AppState*, LayerRec*, LayerRec*, LayerRec*, const char*)
{
    STANDIN();
    return nullptr;
}
// The rule-library bridge's layer conversion and region table, and the
// editing tools' pad clean-ups, until they are built.
int dff_layer_convert(AppState*, LayerRec*, const char*, long*)
{
    STANDIN();
    return -1;
}
void dff_layer_add_drills(AppState*, int, LayerRec*) { STANDIN(); }
void dff_layer_finish(AppState*, int) { STANDIN(); }
DffRegionTable* dff_region_table(AppState*, int)
{
    STANDIN();
    return nullptr;
}
DffRegion* dff_region_at(AppState*, std::int32_t, std::int32_t, int, DffRegionTable*)
{
    STANDIN();
    return nullptr;
}
void dff_region_table_free(DffRegionTable*) { STANDIN(); }
int cln_pad_removal_redundant(AppState*, const char*)
{
    STANDIN();
    return 1;
}
int cln_pad_to_via(AppState*, int)
{
    STANDIN();
    return 1;
}
// The short test's extents (editing tools), until they are built.
ShortExtents* sel_short_prepare(AppState*, int* net_count)
{
    STANDIN();
    *net_count = 0;
    return nullptr;
}
void sel_short_free(ShortExtents*) { STANDIN(); }
// The coverage tests of the editing tools and the IPC writers of the test
// fixtures, until they are built.
int sel_flash_exposed(AppState*, ListHead*, LayerRec*, std::int32_t, std::int32_t, int)
{
    STANDIN();
    return 0;
}
int sel_padstack_exposed(AppState*, ListHead*, Padstack*, std::int32_t, std::int32_t)
{
    STANDIN();
    return 0;
}

// ---- DRC: the checks not built yet, and what the run calls of the dialog and the nets ----
int drc_dialog_open(AppState*) { STANDIN(); return 0; }
int drc_histo_dialog_open(AppState*) { STANDIN(); return 0; }

// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "checks/checks.h"

#include "plat/standin.h"
#include "design/design.h"

void lcmp_list_free() { STANDIN(); }
void lcmp_reset_flag() { STANDIN(); }
void net_list_a_free() { STANDIN(); }
void net_list_b_free() { STANDIN(); }
void net_reset_flag() { STANDIN(); }
int cmd_layer_compare(AppState*, int, int, int) { STANDIN(); return 0; }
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

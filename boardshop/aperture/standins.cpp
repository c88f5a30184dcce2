// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "aperture/aperture.h"

#include "plat/standin.h"

void anl_current_dcode_reset() { STANDIN(); }
void anl_refresh_flag_a() { STANDIN(); }
void anl_refresh_flag_b() { STANDIN(); }
int cmd_nced_tables_assign_tool_table_to_layer(AppState*)
{
    STANDIN();
    return 0;
}
int cmd_util_autodraw2flash(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_util_draw2flash(AppState*) { STANDIN(); return 0; }
int cmd_util_draw2flash1(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_D2fDlg_Cancel(AppState*) { STANDIN(); return 0; }
int mc_dcodescale(AppState*, ApertureTable*, int, double)
{
    STANDIN();
    return 0;
}
int mc_draw2flashautoentirelayer(AppState*) { STANDIN(); return 0; }
int mc_set_draw2flashautoparm1(int, int, int) { STANDIN(); return 0; }
int mc_set_draw2flashautoparm2(int, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_set_draw2flashautoparm3(int, int, int) { STANDIN(); return 0; }
int mc_setd2foptparm(AppState*, int, int, int, const char*)
{
    STANDIN();
    return 0;
}
int mc_setd2fparm(AppState*, int, int, int, int, int) { STANDIN(); return 0; }



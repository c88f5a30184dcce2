// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "nced/nced.h"

#include "plat/standin.h"
#include "display/display.h"
#include "design/design.h"

int nced_tool_highlight_draw(AppState*) { STANDIN(); return 0; }
int nc_drill_report_refresh(AppState*) { STANDIN(); return 0; }
int nc_report_settings_init(NcDrillReportSettings*) { STANDIN(); return 0; }
int nc_report_settings_reset(AppState*, NcDrillReportSettings*)
{
    STANDIN();
    return 0;
}
int cmd_nc_change_drill_first_last(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}
int cmd_nc_change_drill_order(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}
int cmd_nc_change_mill_first_last(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}
int cmd_nc_set_sr_image_order(AppState*) { STANDIN(); return 0; }
int cmd_nc_show_mill_moves(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}
int cmd_nc_sort_mill_paths(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_nced_utilities_segregate_drills(AppState*) { STANDIN(); return 0; }
int cmd_nced_utilities_sort_drill_hits(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_drill_sort(AppState*, int, int, int, int) { STANDIN(); return 0; }
int mc_nc_segregate_drills(AppState*, int, int, int, int, int)
{
    STANDIN();
    return 0;
}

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

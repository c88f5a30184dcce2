// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "poly/poly.h"
#include "model/model.h"

#include "plat/standin.h"
#include "frame/frame.h"
#include "design/design.h"

void autofilm_refresh() { STANDIN(); }
void autofilm_reset() { STANDIN(); }
int pnl_find_step_highlight_draw(AppState*) { STANDIN(); return 0; }
int filmbox_draw(AppState*, std::int32_t, std::int32_t, std::int32_t,
                 std::int32_t)
{
    STANDIN();
    return 0;
}
int afilm_command(AppState*) { STANDIN(); return 0; }
int mc_panel_centerimg(int) { STANDIN(); return 0; }
int mc_panel_copies(int, int) { STANDIN(); return 0; }
int mc_panel_dimension(int, int) { STANDIN(); return 0; }
int mc_panel_mode(int) { STANDIN(); return 0; }
int mc_panel_outline(int, int, int, int) { STANDIN(); return 0; }
int mc_panel_spacing(int, int, int, int, int) { STANDIN(); return 0; }
int mc_panel_spread(int, int) { STANDIN(); return 0; }
int mc_panelization(AppState*) { STANDIN(); return 0; }
int mc_setfilmbox(AppState*, int, int, int, int) { STANDIN(); return 0; }
int mc_setfilmboxorigin(AppState*, int) { STANDIN(); return 0; }


int pnl_refresh_model(AppState*) { STANDIN(); return 0; }

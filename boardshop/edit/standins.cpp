// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "edit/edit.h"

#include "plat/standin.h"
#include "display/display.h"

int current_probe_id() { STANDIN(); return 0; }
int edit_overlay_draw(AppState*) { STANDIN(); return 0; }
int cmd_add_poly_pouring(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_add_polygon(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_add_polygon_alt(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_add_pouring(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_add_testpt(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_add_wire(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_bn_add_fixture_item(AppState*, int, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_10581(int) { STANDIN(); return 0; }
int mc_setnetname(const char*) { STANDIN(); return 0; }

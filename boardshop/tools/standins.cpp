// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "tools/tools.h"

#include "plat/standin.h"

int cln_query_command(AppState*, int, int, int, int) { STANDIN(); return 0; }
int cmd_edit_explode(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_explode_custom(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_explode_flattenpanel(AppState*) { STANDIN(); return 0; }
int cmd_explode_net(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_explode_padstack(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_explode_part(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_explode_symbol(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_explode_text(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_explode_vector_polygon(AppState*, int, int, int)
{
    STANDIN();
    return 0;
}
int cmd_nc_change_explode_sr(AppState*) { STANDIN(); return 0; }

int cln_query_found(AppState*) { STANDIN(); return 0; }

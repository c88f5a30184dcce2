// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "checks/checks.h"

#include "plat/standin.h"
#include "design/design.h"

void net_list_a_free() { STANDIN(); }
void net_list_b_free() { STANDIN(); }
void net_reset_flag() { STANDIN(); }

int net_refresh(AppState*, NetRec*)
{
    STANDIN();
    return 0;
}


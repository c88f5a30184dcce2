// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "aperture/aperture.h"

#include "plat/standin.h"

int cmd_util_autodraw2flash(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_dcodescale(AppState*, ApertureTable*, int, double)
{
    STANDIN();
    return 0;
}
int mc_draw2flashautoentirelayer(AppState*) { STANDIN(); return 0; }



// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "poly/poly.h"
#include "model/model.h"

#include "plat/standin.h"
#include "frame/frame.h"
#include "design/design.h"

int pnl_find_step_highlight_draw(AppState*) { STANDIN(); return 0; }

int pnl_refresh_model(AppState*) { STANDIN(); return 0; }

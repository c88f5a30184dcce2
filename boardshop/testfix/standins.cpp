// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "testfix/testfix.h"
#include "model/model.h"

#include "plat/standin.h"

int tf_probe_circle_draw(AppState*, std::int32_t, std::int32_t) { STANDIN(); return 0; }

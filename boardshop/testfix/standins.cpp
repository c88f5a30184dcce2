// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "testfix/testfix.h"
#include "model/model.h"

#include "plat/standin.h"

int tf_probe_circle_draw(AppState*, std::int32_t, std::int32_t) { STANDIN(); return 0; }
int mc_bn_circuitline_init(AppState*) { STANDIN(); return 0; }
int mc_bn_export_circuitline(AppState*, const char*) { STANDIN(); return 0; }
int mc_bn_exportcl_customer(const char*) { STANDIN(); return 0; }
int mc_bn_exportcl_jobname(const char*) { STANDIN(); return 0; }
int mc_bn_exportcl_testedby(const char*) { STANDIN(); return 0; }
int cl_export_cmd(AppState*) { STANDIN(); return 0; }

// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "odb/odb.h"

#include "plat/standin.h"

int cmd_odb_export_1(AppState*) { STANDIN(); return 0; }
int cmd_odb_export_3(AppState*) { STANDIN(); return 0; }
int cmd_odb_import_1(AppState*) { STANDIN(); return 0; }
int cmd_odb_import_2(AppState*) { STANDIN(); return 0; }
int mc_export_odb(AppState*, const char*) { STANDIN(); return 0; }
int mc_export_odb_initinfo(AppState*, const char*) { STANDIN(); return 0; }
int mc_export_odb_rollback(AppState*) { STANDIN(); return 0; }
int mc_import_odb_convert2cam(AppState*, const char*) { STANDIN(); return 0; }
int mc_import_odb_rollback(AppState*) { STANDIN(); return 0; }
int odb_export_select(AppState*) { STANDIN(); return 0; }
int odb_import_load(AppState*, const char*) { STANDIN(); return 0; }

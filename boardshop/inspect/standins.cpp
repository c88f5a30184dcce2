// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "inspect/inspect.h"

#include "plat/standin.h"

int insp_toolbar_command(std::intptr_t) { STANDIN(); return 0; }
void* rec_set_word15(void*, std::intptr_t) { STANDIN(); return nullptr; }
int cmd_util_camtek_jobresend(AppState*) { STANDIN(); return 0; }
int cmd_util_camteknew(AppState*, int, int, int, int) { STANDIN(); return 0; }
int mc_10550(AppState*, int) { STANDIN(); return 0; }
int mc_10551(AppState*) { STANDIN(); return 0; }
int mc_10556(int) { STANDIN(); return 0; }
int mc_10557(AppState*) { STANDIN(); return 0; }
int mc_10558(AppState*) { STANDIN(); return 0; }
int mc_10559(AppState*) { STANDIN(); return 0; }

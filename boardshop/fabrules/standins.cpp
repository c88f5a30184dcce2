// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "fabrules/fabrules.h"

#include "plat/standin.h"
#include "design/design.h"
#include "model/model.h"

ListHead* dff_union_of_refs(AppState*, ItemRef*, std::int32_t, const char*) { STANDIN(); return nullptr; }
void err_list_a_free() { STANDIN(); }
void err_list_b_free() { STANDIN(); }
void err_list_c_free() { STANDIN(); }
void err_reset_flag_a() { STANDIN(); }
void err_reset_flag_b() { STANDIN(); }
void err_reset_flag_c() { STANDIN(); }
int cmd_acidtrapdetect(AppState*, int, int, int) { STANDIN(); return 0; }
int cmd_sliverdetect(AppState*, int, int, int, int) { STANDIN(); return 0; }
int cmd_starved_thermals(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_acid_trap_layer(AppState*) { STANDIN(); return 0; }
int mc_set_trap_sliver_fix(int) { STANDIN(); return 0; }
int mc_set_trap_sliver_parms(int, int, int, int) { STANDIN(); return 0; }
int mc_sliver_layer(AppState*) { STANDIN(); return 0; }
int mc_starved_thermals_layer(AppState*, int, int, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_starved_thermals_window(AppState*, int, int, int, int, int, int)
{
    STANDIN();
    return 0;
}


// Fix-record sections of the acid trap, sliver and starved thermal checks,
// not built yet: readers skip their section to its end word.
int acid_errors_read(AppState*, std::FILE* stream, int)
{
    STANDIN();
    return dsn_skip_section(stream, DK_S_ACID_TRAP_ERROR_END);
}
int sliver_errors_read(AppState*, std::FILE* stream, int)
{
    STANDIN();
    return dsn_skip_section(stream, DK_S_SLIVER_ERROR_END);
}
int starved_errors_read(AppState*, std::FILE* stream, int)
{
    STANDIN();
    return dsn_skip_section(stream, DK_S_STARVED_THERMAL_ERROR_END);
}

int stt_recognise_thermal(Aperture*, DbPoint*, std::int32_t*, std::int32_t*, double*, DbPoint*, int*)
{
    STANDIN();
    return 0;
}
int rul_thermal_template_add_region(int, RuleDb*, DbPoint, std::int32_t, DbPoint, std::int32_t, std::int32_t)
{
    STANDIN();
    return 0;
}


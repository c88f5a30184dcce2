// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "fabrules/fabrules.h"

#include "plat/standin.h"
#include "design/design.h"
#include "model/model.h"

int cmd_starved_thermals(AppState*, int, int, int) { STANDIN(); return 0; }
int mc_starved_thermals_layer(AppState*, int, int, int, int, int)
{
    STANDIN();
    return 0;
}
int mc_starved_thermals_window(AppState*, int, int, int, int, int)
{
    STANDIN();
    return 0;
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


// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "cadx/cadx.h"

#include "plat/standin.h"

int cmd_file_export_dxf(AppState*) { STANDIN(); return 0; }
int dxf_export(AppState*) { STANDIN(); return 0; }
int mc_export_dxf_initinfo(AppState*, const char*) { STANDIN(); return 0; }
int mc_export_dxf_layer(int) { STANDIN(); return 0; }
int mc_export_dxf_setlinemode(int) { STANDIN(); return 0; }
int mc_export_dxf_setroundasdonut(int) { STANDIN(); return 0; }

int dxf_write_round(DxfWriter*, std::int32_t) { STANDIN(); return 1; }
int dxf_write_rect(DxfWriter*, std::int32_t, std::int32_t, double) { STANDIN(); return 1; }
int dxf_write_items(DxfWriter*, ListHead*) { STANDIN(); return 1; }
int dxf_write_oblong(DxfWriter*, std::int32_t, std::int32_t, double) { STANDIN(); return 1; }
int dxf_write_donut(DxfWriter*, std::int32_t, std::int32_t) { STANDIN(); return 1; }
int dxf_write_solid(DxfWriter*, const DbPoint&, const DbPoint&, const DbPoint&, const DbPoint&) { STANDIN(); return 1; }
int dxf_write_target(DxfWriter*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, double)
{
    STANDIN();
    return 1;
}
int gencad_export_file(AppState*, const char*) { STANDIN(); return 0; }
int tango_import_file(AppState*, int, const char*) { STANDIN(); return 0; }
int accel_export_file(AppState*, const char*, int) { STANDIN(); return 0; }

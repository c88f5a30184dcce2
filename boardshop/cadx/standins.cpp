// Stand-ins until this subsystem is built: each reports itself once and
// returns what its callers treat as failure.
#include "cadx/cadx.h"

#include "plat/standin.h"

int cmd_file_export_dxf(AppState*) { STANDIN(); return 0; }
int dxf_export(AppState*) { STANDIN(); return 0; }
int mc_Add_Device(AppState*, const char*) { STANDIN(); return 0; }
int mc_Add_Device_Attr(AppState*, const char*) { STANDIN(); return 0; }
int mc_Add_Device_Pin(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Attr_Value(AppState*, const char*)
{
    STANDIN();
    return 0;
}
int mc_Change_Device_Desc(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_NTol(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Package(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_PartName(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Pin_Desc(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Pin_Func(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_PTol(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Style(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Tol(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Type(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Value(AppState*, const char*) { STANDIN(); return 0; }
int mc_Change_Device_Volts(AppState*, const char*) { STANDIN(); return 0; }
int mc_dcode_filter(ApertureTable*, const char*) { STANDIN(); return 0; }
int mc_Delete_Device(AppState*, const char*) { STANDIN(); return 0; }
int mc_Delete_Device_Attr(AppState*, const char*) { STANDIN(); return 0; }
int mc_Delete_Device_Pin(AppState*, const char*) { STANDIN(); return 0; }
int mc_Edit_Device(AppState*, const char*) { STANDIN(); return 0; }
int mc_Edit_Device_Attr(AppState*, const char*) { STANDIN(); return 0; }
int mc_Edit_Device_Pin(AppState*, const char*) { STANDIN(); return 0; }
int mc_export_dxf_initinfo(AppState*, const char*) { STANDIN(); return 0; }
int mc_export_dxf_layer(int) { STANDIN(); return 0; }
int mc_export_dxf_setlinemode(int) { STANDIN(); return 0; }
int mc_export_dxf_setroundasdonut(int) { STANDIN(); return 0; }

int gencad_pad_round(const char*, std::int32_t, std::FILE*) { STANDIN(); return 1; }
int gencad_pad_rect(const char*, std::int32_t, std::int32_t, std::FILE*) { STANDIN(); return 1; }
int gencad_pad_polygon(const char*, ListHead*, std::FILE*) { STANDIN(); return 1; }
int dxf_write_round(DxfWriter*, std::int32_t) { STANDIN(); return 1; }
int dxf_write_rect(DxfWriter*, std::int32_t, std::int32_t, double) { STANDIN(); return 1; }
int dxf_write_items(DxfWriter*, ListHead*) { STANDIN(); return 1; }
int gencad_pad_oblong(const char*, std::int32_t, std::int32_t, std::FILE*) { STANDIN(); return 1; }
int gencad_pad_octagon(const char*, ListHead*, std::FILE*) { STANDIN(); return 1; }
int gencad_pad_hexagon(const char*, ListHead*, std::FILE*) { STANDIN(); return 1; }
int dxf_write_oblong(DxfWriter*, std::int32_t, std::int32_t, double) { STANDIN(); return 1; }
int gencad_pad_annular(const char*, std::int32_t, std::FILE*) { STANDIN(); return 1; }
int dxf_write_donut(DxfWriter*, std::int32_t, std::int32_t) { STANDIN(); return 1; }
int dxf_write_solid(DxfWriter*, const DbPoint&, const DbPoint&, const DbPoint&, const DbPoint&) { STANDIN(); return 1; }
int dxf_write_target(DxfWriter*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, double)
{
    STANDIN();
    return 1;
}
DevPinWork* devpin_work_new(ListHead*) { STANDIN(); return nullptr; }
int devpin_add_click(plat::HWND) { STANDIN(); return 0; }
int devpin_delete_click(plat::HWND) { STANDIN(); return 0; }
int devpin_name_killfocus(plat::HWND, int) { STANDIN(); return 0; }
int devpin_list_select(plat::HWND, int, int) { STANDIN(); return 0; }
int gencad_import_file(AppState*, const char*) { STANDIN(); return 0; }
int gencad_export_file(AppState*, const char*) { STANDIN(); return 0; }
int tango_import_file(AppState*, int, const char*) { STANDIN(); return 0; }
int accel_export_file(AppState*, const char*, int) { STANDIN(); return 0; }

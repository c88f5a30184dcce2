// Other CAD exchange: DXF, GenCAD, HPGL and HP-GL/2, Board Station and
// Tango/ACCEL import, and DXF, GenCAD and ACCEL ASCII export.
#pragma once

#include <cstdint>
#include <cstdio>

#include "plat/types.h"

// Records of the frame.
struct AppState;

// Records of other subsystems.
struct ApertureTable;

// Entries of the CAD dispatchers (model): Board Station directories, GenCAD
// and Tango PRO / ACCEL ASCII files; the flag is the dispatcher's.
int mentor_import(AppState* app, int flag, const char* directory);
int gencad_import_file(AppState* app, const char* path);
int gencad_export_file(AppState* app, const char* path);
int tango_import_file(AppState* app, int flag, const char* path);
// accel: 0 Tango PRO header, 1 ACCEL ASCII header
int accel_export_file(AppState* app, const char* path, int accel);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 145
int cmd_file_export_dxf(AppState* app);
// command 129
int cmd_file_import_append_dxf(AppState* app);
// command 128
int cmd_file_import_dxf(AppState* app);
// macro command 10802
int dxf_export(AppState* app);
// macro command 10826
int mc_Add_Device(AppState* app, const char* text);
// macro command 10844
int mc_Add_Device_Attr(AppState* app, const char* text);
// macro command 10839
int mc_Add_Device_Pin(AppState* app, const char* text);
// macro command 10847
int mc_Change_Device_Attr_Value(AppState* app, const char* text);
// macro command 10838
int mc_Change_Device_Desc(AppState* app, const char* text);
// macro command 10835
int mc_Change_Device_NTol(AppState* app, const char* text);
// macro command 10832
int mc_Change_Device_Package(AppState* app, const char* text);
// macro command 10829
int mc_Change_Device_PartName(AppState* app, const char* text);
// macro command 10842
int mc_Change_Device_Pin_Desc(AppState* app, const char* text);
// macro command 10843
int mc_Change_Device_Pin_Func(AppState* app, const char* text);
// macro command 10836
int mc_Change_Device_PTol(AppState* app, const char* text);
// macro command 10831
int mc_Change_Device_Style(AppState* app, const char* text);
// macro command 10834
int mc_Change_Device_Tol(AppState* app, const char* text);
// macro command 10830
int mc_Change_Device_Type(AppState* app, const char* text);
// macro command 10833
int mc_Change_Device_Value(AppState* app, const char* text);
// macro command 10837
int mc_Change_Device_Volts(AppState* app, const char* text);
// macro command 10064: the D-code filter list takes the text's D-codes
int mc_dcode_filter(ApertureTable* table, const char* text);
// the filter list's length, its first (up to 64) D-codes newest first
int gencad_dcode_filter_count(std::int32_t* first);
void gencad_dcode_filter_clear();
// nothing current for the device commands, the D-code filter emptied: for
// whoever clears or replaces the design's device library
void gencad_devices_forget();
// macro command 10827
int mc_Delete_Device(AppState* app, const char* text);
// macro command 10845
int mc_Delete_Device_Attr(AppState* app, const char* text);
// macro command 10840
int mc_Delete_Device_Pin(AppState* app, const char* text);
// macro command 10828
int mc_Edit_Device(AppState* app, const char* text);
// macro command 10846
int mc_Edit_Device_Attr(AppState* app, const char* text);
// macro command 10841
int mc_Edit_Device_Pin(AppState* app, const char* text);
// macro command 10799
int mc_export_dxf_initinfo(AppState* app, const char* text);
// macro command 10899
int mc_export_dxf_layer(int a1);
// macro command 10800
int mc_export_dxf_setlinemode(int a1);
// macro command 10801
int mc_export_dxf_setroundasdonut(int a1);
// macro command 10817: read the file into the DXF model (first argument 1
// replacing, 0 appending)
int mc_import_dxf(AppState* app, int replace, const char* text);
// the templates DXF_IMPORT_DLG, DXF_BLOCKS_DLG and DXF_EXPORT_DLG (boardshop/res)
void res_register_cadx_templates();
// macro command 10810
int mc_import_dxf_circlethreshold(int a1);
// macro command 10809
int mc_import_dxf_compressblk(int a1);
// macro command 10818
int mc_import_dxf_convert2cam(AppState* app, const char* text);
// macro command 10811
int mc_import_dxf_deflinewidth(int a1);
// macro command 10812
int mc_import_dxf_deftextlinewidth(int a1);
// macro command 10807
int mc_import_dxf_explodelinetype(int a1);
// macro command 10805
int mc_import_dxf_fillclosedpoly(int a1);
// macro command 10813
int mc_import_dxf_flashthreshold(int a1);
// macro command 10804
int mc_import_dxf_importscale(int a1, int a2);
// macro command 10816
int mc_import_dxf_importunit(int a1);
// macro command 10819
int mc_import_dxf_rollback(AppState* app);
// macro command 10814
int mc_import_dxf_sectangle(int a1);
// macro command 10808
int mc_import_dxf_sectbyangle(int a1);
// macro command 10815
int mc_import_dxf_sectdist(int a1);
// macro command 10806
int mc_import_dxf_squarelinetopoly(int a1);

// ---- Pad records of the GenCAD and DXF writers ----
struct ListHead;
struct DxfWriter;
// GenCAD pads ("$PADS"): a PAD line and the shape's records in file units;
// 0, or 1 after a message when the file cannot be written
int gencad_pad_round(const char* pad_name, std::int32_t diameter, std::FILE* out);
int gencad_pad_rectangular(const char* pad_name, std::int32_t width, std::int32_t height, std::FILE* out);
int gencad_pad_polygon(const char* pad_name, ListHead* vertices, std::FILE* out);
int dxf_write_round(DxfWriter* writer, std::int32_t diameter);
int dxf_write_rect(DxfWriter* writer, std::int32_t width, std::int32_t height, double rotation);
int dxf_write_items(DxfWriter* writer, ListHead* items);
// an oblong as a "FINGER": its straight sides and the two end arcs
int gencad_pad_finger(const char* pad_name, std::int32_t width, std::int32_t height, std::FILE* out);
int gencad_pad_octagon(const char* pad_name, ListHead* vertices, std::FILE* out);
// a GenCAD pad of shape "HEXAGON" with the vertex list as its outline
int gencad_pad_hexagon(const char* pad_name, ListHead* vertices, std::FILE* out);
int dxf_write_oblong(DxfWriter* writer, std::int32_t width, std::int32_t height, double rotation);
int gencad_pad_annular(const char* pad_name, std::int32_t outer, std::FILE* out);
int dxf_write_donut(DxfWriter* writer, std::int32_t outer, std::int32_t inner);
// a DXF "SOLID" of four points, written as vertices p0, p1, p3, p2
struct DbPoint;
int dxf_write_solid(DxfWriter* writer, const DbPoint& p0, const DbPoint& p1, const DbPoint& p2, const DbPoint& p3);
// the target figure: size, bar width, ring outer and inner diameters
int dxf_write_target(DxfWriter* writer, std::int32_t size, std::int32_t bar, std::int32_t ring_outer,
                     std::int32_t ring_inner, double rotation);
// an aperture's outline items merged into polygons by the polygon engine and
// written as the item-list writer writes them (the list is left as it is)
int dxf_write_outline(DxfWriter* writer, ListHead* items);
// ---- the device pin dialog's working copy and handlers
struct ListHead;
struct DevPinWork;
// copies of the pins, the first current; null for a null list or no memory
DevPinWork* devpin_work_new(ListHead* pins);
// "Add", "Delete", the name field (EN_KILLFOCUS) and the list (LBN_SELCHANGE)
int devpin_add_click(plat::HWND dialog);
int devpin_delete_click(plat::HWND dialog);
int devpin_name_killfocus(plat::HWND dialog, int code);
int devpin_list_select(plat::HWND dialog, int control, int code);
// "AddDevPinDlg" over the pins dialog: 1 when a pin was added (and made
// current), 0 when cancelled
int devpin_add_dialog(plat::HWND parent, DevPinWork* work);
// the template AddDevPinDlg (boardshop/res)
void res_register_gencad_templates();

// ---- ACCEL ASCII exchange (Tango PRO and ACCEL EDA) ----
struct LibList;
// Pad and via shapes of an exported style: shapetype is the object word of
// the shape type (PADSHAPETYPE or VIASHAPETYPE); each writes behind the
// shape object its caller opened, closes it and ends the line; 0, or 1 after
// a failed write. Sizes in database units.
int accel_shape_target(int shapetype, std::int32_t size, std::FILE* out);
int accel_shape_round(int shapetype, std::int32_t size, std::FILE* out);
int accel_shape_ellipse(int shapetype, std::int32_t width, std::int32_t height, std::FILE* out);
int accel_shape_rect(int shapetype, std::int32_t width, std::int32_t height, std::FILE* out);
int accel_shape_oval(int shapetype, std::int32_t width, std::int32_t height, std::FILE* out);
int accel_shape_thrm4(int shapetype, std::int32_t outside, std::int32_t inside, std::int32_t spoke, std::FILE* out);
int accel_shape_thrm4_45(int shapetype, std::int32_t outside, std::int32_t inside, std::int32_t spoke,
                         std::FILE* out);
// the outline simplified, its points last to first; 1 when nothing is left of it
int accel_shape_polygon(int shapetype, ListHead* vertices, std::FILE* out);
// the text scanned as a double ("%lf"); 0.0 for a null or unreadable text
double accel_str_to_double(const char* text);
// n blanks, the character and the terminator into the buffer (n + 2 bytes)
char* accel_indent(char* buffer, char ch, int n);
double accel_rad_to_deg(double x);
// clears the net link of every pin of every part of the list
void tango_clear_pin_nets(LibList* parts);

// ---- Output-format coordinates and the plot-stream forwarding ----
// Format slots: the unit code (0 or 2 inches, 1 millimetres, 3 database
// units) and the decimal digits (0 to 6) of the settings' output formats.
constexpr int kFmtSlots = 3;
// answered by fmt_point_to_db and the forwarding when a value was clamped
constexpr int kFmtOutOfRange = 19;
// added, in format units, to every point of fmt_point_to_db while on
struct FmtOrigin {
    int on;
    double x, y;
};
FmtOrigin* fmt_origin();
// the slot's unit as unit_to_db counts it (1 mm, 2 inches, 3 database units)
int fmt_slot_unit(AppState* app, int slot);
// value format units of the slot in database units, clamped to the
// database limit (unit_out_of_range then says so)
std::int32_t fmt_to_db(AppState* app, double value, int slot);
// 0, or kFmtOutOfRange when either coordinate was clamped
int fmt_point_to_db(AppState* app, int slot, double x, double y, DbPoint* out);
// slot 0 points to the plot stream; each answers its (last) conversion
void fmt_flush(AppState* app, int attr);
int fmt_text(AppState* app, double x, double y, const char* text, int attr);
int fmt_move(AppState* app, double x, double y, int dcode, int attr);
int fmt_move_plain(AppState* app, double x, double y, int value, int attr, int extra);
int fmt_draw(AppState* app, double x, double y, int dcode, int attr);
int fmt_poly_vertex(AppState* app, double x, double y, int dcode, int attr);
int fmt_flash(AppState* app, double x, double y, int dcode, int attr);
int fmt_arc(AppState* app, double cx, double cy, double sx, double sy, double ex, double ey, int direction,
            int dcode, int attr);
// ---- HPGL and HP-GL/2 import ----
// commands 120 and 121
int cmd_file_import_hpgl(AppState* app);
// macro command hpgl_in@ (10016): sheet-size index, the scale factor as a
// length of that many inches (0 none), 0 and the path
int mc_hpgl_in(AppState* app, int sheet, std::int32_t scale, int unused, const char* path);

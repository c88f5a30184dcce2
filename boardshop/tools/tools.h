// Editing tools: the selection edit engine (mirror, rotate, move, copy),
// sectorize, trim, teardrops, panel explode and flatten, and the cleanup tools
// and queries.
#pragma once

#include <cstdint>
#include "plat/types.h"

// Records of the frame.
struct AppState;

// Records of other subsystems.
struct Box;

// marks of the last check; mode 4 when printing
int check_marks_draw(AppState* app, int mode);
// frees a program-wide list of the cleanup tools
void cln_list_a_free();
// sets a program-wide flag of the cleanup tools to 1
void cln_reset_flag();
// runs "QPART_RENAME_PATTERN_DLG"
int qpart_rename_pattern_dialog(AppState* app);
// a via's drill tools, plating, override and per-layer D-codes into a padstack
struct Via;
struct Padstack;
int cln_padstack_from_via(AppState* app, Via* via, Padstack* padstack);
// boxes of symbol drill sequences and hits; 0 when none
struct SymDrillSeq;
struct SymDrillHit;
int drill_seq_extents(Box* out, AppState* app, SymDrillSeq* seq);
int drill_hit_extents(Box* out, AppState* app, SymDrillHit* hit);
// extends the box by one layer's data in the current editor (copy: the box
// starts from that data); 1 when the layer holds data
struct LayerRec;
int sel_layer_extents(AppState* app, LayerRec* layer, Box* box, int copy);
// extents of all layers' data of the current editor; 0 when none
int sel_all_extents(AppState* app, Box* box);
// the edit engine over the current selection; mode 2 moved in exclusive-or, 4
// highlighted
int sel_apply_current(AppState* app, int mode, int operation);
// extents of the displayed layers' data; 1 when there is data
int sel_displayed_extents(AppState* app, Box* box);
// world extents of the current selection
int sel_extents(AppState* app, Box* box);
// the polygon's validity code: 0 valid, 1 not a polygon (or no void list),
// 2 and 3 too few outline or void vertices, 4 and 5 the outline or a void
// crosses itself, 6 a void outside the outline, -1 two voids overlap
struct Item;
int poly_check(AppState* app, Item* polygon);
// shows the message of a positive validity code
int poly_check_message(AppState* app, int code);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// macro command 10635
int cln_pad_snap(AppState* app, int a1, int a2, int a3);
// commands 497, 498, 499, 500, 501, 502, 503, 504, 505, 506, 507, 508, 509,
// 570, 571, 1219, 1220, 1221, 1222, 1223
int cln_query_command(AppState* app, int x, int y, int event, int arg);
// command 660
int cln_quickpart_command(AppState* app, int x, int y, int event);
// macro command 10445
int cln_quickpart_match(AppState* app, int a1, int a2, int a3, int a4,
                        const char* text);
// command 333
int cmd_edit_explode(AppState* app, int x, int y, int event);
// command 347
int cmd_edit_layers_snap_drill_to_pad(AppState* app);
// command 346
int cmd_edit_layers_snap_pad_to_drill(AppState* app);
// command 345
int cmd_edit_layers_snap_pad_to_pad(AppState* app);
// command 314
int cmd_edit_pin(AppState* app, int x, int y, int event);
// commands 360, 361, 362, 363, 364
int cmd_edit_trim(AppState* app, int x, int y, int event);
// command 334
int cmd_explode_custom(AppState* app, int x, int y, int event);
// command 388
int cmd_explode_flattenpanel(AppState* app);
// commands 338, 344
int cmd_explode_part(AppState* app, int x, int y, int event);
// command 335
int cmd_explode_net(AppState* app, int x, int y, int event);
// command 336
int cmd_explode_padstack(AppState* app, int x, int y, int event);
// command 337
int cmd_explode_panel(AppState* app);
// command 387
int cmd_explode_symbol(AppState* app, int x, int y, int event);
// command 340
int cmd_explode_text(AppState* app, int x, int y, int event);
// command 339
int cmd_explode_vector_polygon(AppState* app, int x, int y, int event);
// command 1266
int cmd_nc_change_explode_merge(AppState* app);
// command 1265
int cmd_nc_change_explode_sr(AppState* app);
// command 1005
int cmd_pinholedetect(AppState* app, int x, int y, int event);
// command 858
int cmd_settings_arc_circle(AppState* app);
// command 701
int cmd_tables_padstacks(AppState* app);
// command 618
int cmd_util_over_under(AppState* app, int x, int y, int event);
// command 643
int cmd_util_padremoval(AppState* app, int x, int y, int event);
// command 611
int cmd_util_pads2via(AppState* app);
// command 644
int cmd_util_removeredun(AppState* app, int x, int y, int event);
// command 641
int cmd_util_teardrop(AppState* app, int x, int y, int event);
// command 648
int cmd_util_teardrp1(AppState* app, int x, int y, int event);
// macro command 10079
int mc_explode(AppState* app, int a1);
// macro command 10416
int mc_padrem_redund(AppState* app, int a1, const char* text);
// macro command 10170
int mc_padremoval(AppState* app);
// macro command 11065
int mc_pinhole_layer(AppState* app);
// macro command 10444
int mc_quickpart_ChangePatternName(AppState* app, const char* text);
// macro command 10449
int mc_quickpart_Mirror(AppState* app);
// macro command 10442
int mc_quickpart_NewPattern(AppState* app, const char* text);
// macro command 10443
int mc_quickpart_SetPatternName(AppState* app, const char* text);
// macro command 10447
int mc_quickpart_SetPinInLine(AppState* app, int a1);
// macro command 10450
int mc_quickpart_SetRefDes(AppState* app, const char* text);
// macro command 10448
int mc_quickpart_Turn(AppState* app);
// macro command 10705
int mc_remove_covered_data_layer(AppState* app, int a1, int a2, int a3,
                                 int a4);
// macro command 10704
int mc_remove_covered_data_window(AppState* app, int a1, int a2, int a3,
                                  int a4);
// macro command 10065
int mc_set_over_under(int a1, int a2, int a3, int a4);
// macro command 11168
int mc_set_over_under_percent(int a1, int a2, int a3);
// macro command 11190
int mc_set_over_under_percent1(int a1, int a2, int a3);
// macro command 10535
int mc_set_polygon_sectorize_angle(AppState* app, int a1);
// macro command 10608
int mc_set_SMTOnly(AppState* app, int a1);
// macro command 11064
int mc_setpinholeparms(int a1, int a2, int a3, int a4);
// macro command 10030
int mc_setsectorize(AppState* app, int a1, int a2);
// macro command 10157
int mc_teardrop(AppState* app, int a1, int percent, int flag);
// macro command 10331
int mc_teardrop_set(int a1, int a2, int a3);
// macro command 10330
int mc_teardrops(AppState* app);

// The edit engine run again on one journalled record (undo and redo).
int edit_engine_replay(AppState* app, int operation, int kind, void* owner, void* record);

// an angle brought into 0..360 degrees
double sel_angle_normalize(double angle);
// Placed extents of a component (pins, pads, texts and outline in place).
struct Component;
Box* sel_component_extents(Box* out, AppState* app, Component* component);
// The sectorize method and value that setsectorize@ sets (the macro
// recorder's settings block reads them).
int sect_method(AppState* app);
double sect_value(AppState* app);
// Extents of the current editor's data over all layers and over the
// displayed layers; the box stays empty when there is no data.
int sel_data_extents(AppState* app, Box* box);
int sel_visible_extents(AppState* app, Box* box);
// 1 when the last Query found an item.
int cln_query_found(AppState* app);

// Trapezoids covering filled device rings (the boundary first, voids after,
// alternate filling); rings of fewer than 3 points are passed over. Each
// trapezoid holds 4 corners. null when none or no memory; free with
// geo_trapezoids_free.
struct GeoTrapezoids {
    plat::POINT* corners;  // 4 per trapezoid
    int count;
};
GeoTrapezoids* geo_trapezoids(const plat::POINT* points, const int* counts, int rings, int total);
void geo_trapezoids_free(GeoTrapezoids* list);

// A closed outline of an ellipse with the width and height as its axes, one
// point every |step| degrees starting at (width / 2, 0) and turning the way
// the sign of step says; coordinates truncated toward zero, repeated and
// collinear points merged. A new vertex list the caller frees; null when the
// width or height is 0.
struct ListHead;
ListHead* ellipse_vertices(std::int32_t width, std::int32_t height, double step);

// An arc sectorized into points a step apart, counter-clockwise from the
// start to the end about the centre for a positive step (degrees); the
// start left out with `skip_start`; appended to `list`, or to a new list when
// none is given; the list, or 0 when the start or end lies on the centre.
ListHead* sel_arc_to_points(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t cx,
                            std::int32_t cy, double step, int skip_start, ListHead* list, int circumscribe);

// NC data and output: tool tables, tools, NC paths and mill tabs, their
// design-file sections, the drill and mill program writers, drilled text and
// path expansion.
#pragma once

#include <cstdint>

// Records of the frame.
struct AppState;

// Records of this subsystem that only its own code reads.
struct MillTab;
struct NcTool;
struct NcToolTable;

// Records of other subsystems.
struct ListHead;

// re-expands every NC path of every layer
int nc_expand_all(AppState* app);
// removes one record from an NC list
int nc_path_list_remove(ListHead* list, void* record);
// "%02d:%s" (id, name)
int nc_tab_label(MillTab* tab, char* buffer);
// the id read with "%d:%s"
int nc_tab_label_parse(const char* text);
// appends a table of the kind (1 NC, 2 mill, 3 drill)
NcToolTable* nc_tbl_add_default(AppState* app, ListHead* tables, int kind);
// the table with that number, or null
NcToolTable* nc_tbl_find(ListHead* tables, int number);
// the table of that name, made when missing; null on failure
NcToolTable* nc_tbl_find_or_add(AppState* app, ListHead* tables,
                                const char* name);
// "%d: %s", or "0: No Table"
int nc_tbl_label(NcToolTable* table, char* buffer, int size);
// the design's NC tool tables, or null
ListHead* nc_tbl_list(AppState* app);
// the tool with that number; null for 0 or none
NcTool* nc_tool_find(NcToolTable* table, int number);
// the tool of that size and type, appended when missing
NcTool* nc_tool_find_or_add(NcToolTable* table, std::int32_t size, int type);
// "%d:T%d:%s"; 0 without a label
int nc_tool_label(AppState* app, NcToolTable* table, int number, char* buffer);
// the tool number of a "%d:T%d:%s" label, 0 unless all three read
int nc_tool_label_parse(const char* text);
// 1 when the kind is 1, the tool's type is 1, or they are equal
int nc_tool_matches(NcTool* tool, int kind);
// resets the design's NC tool tables
int nc_tool_tables_reset(AppState* app);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// macro command 10244
int mc_delete_tab(AppState* app, int a1);
// macro command 10182
int mc_drill_out(AppState* app, int a1, const char* text, int plated,
                 int panel);
// macro command 10737
int mc_nc_add_tool(AppState* app, int a1, int a2);
// macro command 11166
int mc_nc_combine_tool(AppState* app, int a1, int a2, int a3);
// macro command 10745
int mc_nc_delete_table(AppState* app, int a1);
// macro command 10738
int mc_nc_delete_tool(AppState* app, int a1, int a2);
// macro command 10753
int mc_nc_set_comp_val(AppState* app, int a1, int a2, int a3);
// macro command 10747
int mc_nc_set_table_name(AppState* app, int a1, const char* text);
// macro command 10746
int mc_nc_set_table_type(AppState* app, int a1, int a2);
// macro command 10734
int mc_nc_set_tool_cap(AppState* app, int a1, int a2, const char* text);
// macro command 10732
int mc_nc_set_tool_display_color(AppState* app, int a1, int a2, int a3);
// macro command 10733
int mc_nc_set_tool_display_size(AppState* app, int a1, int a2, int a3);
// macro command 10731
int mc_nc_set_tool_exportorder(AppState* app, int a1, int a2, int a3);
// macro command 10727
int mc_nc_set_tool_feedrate(AppState* app, int a1, int a2, int a3);
// macro command 10722
int mc_nc_set_tool_id(AppState* app, int a1, int a2, int a3);
// macro command 10725
int mc_nc_set_tool_infeed(AppState* app, int a1, int a2, int a3);
// macro command 10730
int mc_nc_set_tool_linktool(AppState* app, int a1, int a2, int a3);
// macro command 10729
int mc_nc_set_tool_maxhits(AppState* app, int a1, int a2, int a3);
// macro command 10726
int mc_nc_set_tool_outfeed(AppState* app, int a1, int a2, int a3);
// macro command 11109
int mc_nc_set_tool_plate(AppState* app, int a1, int a2, int a3);
// macro command 10728
int mc_nc_set_tool_rpms(AppState* app, int a1, int a2, int a3);
// macro command 10735
int mc_nc_set_tool_shape(AppState* app, int a1, int a2, int a3);
// macro command 10724
int mc_nc_set_tool_size(AppState* app, int a1, int a2, int a3);
// macro command 10723
int mc_nc_set_tool_type(AppState* app, int a1, int a2, int a3);
// macro command 10736
int mc_nc_set_tool_usesize(AppState* app, int a1, int a2, int a3);
// macro command 11110
int mc_nc_sort_table(NcToolTable* table, int a2, int a3);
// macro command 10754
int mc_nc_use_compensation_tbl(AppState* app, int a1, int a2);
// macro command 10240
int mc_set_tab(AppState* app, int a1, int a2, int a3, int a4,
               const char* text);
// macro command 10243
int mc_set_tab_angle(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10241
int mc_set_tab_perforation1(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10242
int mc_set_tab_perforation2(AppState* app, int a1, int a2, int a3, int a4);

struct LayerRec;
struct NcLoc;
struct NcPath;
// NC paths and locations as the data model and its journal reach them.
int nc_path_insert(LayerRec* layer, NcPath* path, ListHead* paths);
int nc_path_unlink(LayerRec* layer, NcPath* path, ListHead* paths);
int nc_path_drop_expansion(NcPath* path);
int nc_path_set_changed(NcPath* path);
void nc_path_free(NcPath* path);
NcPath* nc_path_copy(NcPath* path);
int nc_path_swap(NcPath* path, NcPath* copy);
// frees the paths of a layer, leaving its head empty
int nc_path_list_free(AppState* app, ListHead* paths);
int nc_loc_insert(NcPath* path, NcLoc* loc, ListHead* locs, NcLoc* prev);
int nc_loc_unlink(NcPath* path, NcLoc* loc, ListHead* locs, NcLoc* prev);
void nc_loc_free(NcLoc* loc);
MillTab* nc_loc_tab(NcLoc* loc);
int nc_loc_swap_tab(NcLoc* loc, MillTab** tab);
int nc_expand_dirty(AppState* app);
int nc_layer_has_drills(AppState* app, LayerRec* layer);
int nc_tbl_number(NcToolTable* table);

// NC paths and locations as the pick rows read them: the panel-level paths
// of a layer, a path's next, NC kind (1..10), extents, tool size, slot ends
// and circle; a location's next, kind, position, box and the arc of the
// step that ends at it; a mill tab's box.
struct ArcGeom;
struct Box;
struct DbPoint;
struct LayerRec;
ListHead* nc_panel_paths(AppState* app, LayerRec* layer);
NcPath* nc_path_next(NcPath* path);
int nc_path_kind(NcPath* path);
int nc_path_extents(NcPath* path, Box* out);
std::int32_t nc_path_tool_size(AppState* app, NcPath* path);
int nc_path_is_highlighted(NcPath* path);
int nc_path_slot(NcPath* path, DbPoint* start, DbPoint* end);
int nc_path_circle(NcPath* path, DbPoint* centre, std::int32_t* radius);
NcLoc* nc_loc_first(NcPath* path);
NcLoc* nc_loc_next(NcLoc* loc);
int nc_loc_kind(NcLoc* loc);
DbPoint nc_loc_xy(NcLoc* loc);
int nc_loc_extents(NcLoc* loc, Box* out);
int nc_loc_is_highlighted(NcLoc* loc);
int nc_step_arc(NcLoc* from, NcLoc* to, ArcGeom* out);
int nc_tab_box(MillTab* tab, Box* out);

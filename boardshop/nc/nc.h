// NC data and output: tool tables, tools, NC paths and mill tabs, their
// design-file sections, the drill and mill program writers, drilled text and
// path expansion.
#pragma once

#include <cstdio>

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
// the table at a 0-based position of the design's tool-table list, or null
NcToolTable* nc_tbl_nth(ListHead* tables, int index);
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
// clears the custom-aperture link of every tool of every tool table that
// names the CAP
struct CapRec;
int nc_tools_clear_cap(AppState* app, CapRec* cap);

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
// the use of a tool number by the layer's paths of a drill kind (1 any
// drill, 2 plated), summed over the paths; 0 when unused
int nc_tool_use(AppState* app, LayerRec* layer, int tool, int drill_kind);
// a copy of a path moved by (dx, dy), null when it cannot be made; the
// rebuilding of a path's machine locations (slots, circles, drilled text)
NcPath* nc_path_copy_at(NcPath* path, std::int32_t dx, std::int32_t dy);
int nc_path_expand(AppState* app, LayerRec* layer, NcPath* path);
// the number of the NC layer used for drill data, -1 when none
int nc_drill_layer_find(AppState* app, int value);
// What item references read of NC paths and locations. Points are one value
// each: x in the low half, y in the high half.
struct Box;
int nc_path_kind(NcPath* path);
NcLoc* nc_path_first_loc(NcPath* path);
NcLoc* nc_loc_next(NcLoc* loc);
int nc_loc_kind(NcLoc* loc);
std::int64_t nc_loc_xy(NcLoc* loc);
// the next location that is no tab or perforation hole, null when none
NcLoc* nc_loc_next_real(NcLoc* loc);
// start, end (swapped for a clockwise arc) and centre; 0 for no arc
int nc_arc_points(NcLoc* loc, std::int64_t* start, std::int64_t* end, std::int64_t* centre);
NcLoc* nc_drill_hits(NcPath* path);
NcLoc* nc_circle_locs(NcPath* path);
std::int64_t nc_slot_start(NcPath* path);
std::int64_t nc_slot_end(NcPath* path);
std::int64_t nc_mark_xy(NcPath* path);
std::int64_t nc_text_xy(NcPath* path);
NcPath* nc_layer_first_pcb_path(LayerRec* layer);
NcPath* nc_path_next_pcb(NcPath* path);
NcPath* nc_path_next_of_kind(NcPath* path, int kind);
std::int32_t nc_path_tool_size(LayerRec* layer, NcPath* path);
Box* nc_path_extents(Box* out, AppState* app, LayerRec* layer, NcPath* path, int flag);
Box* nc_loc_extents(Box* out, AppState* app, LayerRec* layer, NcLoc* loc, std::int32_t tool_size);
int nc_path_highlight(NcPath* path, int on);
int nc_path_is_highlighted(NcPath* path);
int nc_loc_highlight(NcLoc* loc, int on);
int nc_loc_is_highlighted(NcLoc* loc);
int nc_tbl_number(NcToolTable* table);

// NC paths and locations as the data model's walks read them.
struct DbPoint;
struct LayerRec;
struct NcLoc;
struct NcPath;
// the path after path (the first of the list for null) whose panel flag is
// set, or clear
NcPath* nc_path_next_panel(ListHead* list, NcPath* path);
NcPath* nc_path_next_pcb(ListHead* list, NcPath* path);
// 1 mill path, 2 plated drill, 3 unplated drill, 4 drilled text, 5 milled
// slot, 6 drilled slot, 7 milled circle, 8 drilled circle, 9 stop, 10 message
int nc_path_tool(NcPath* path);
// the path after path (the first for null), whatever its flag
NcPath* nc_path_next(ListHead* list, NcPath* path);
// the location's kind 0..11 (3 a tab, 8 a perforation hole)
// the next location that is not a tab or a perforation hole, null for none
// an arc location's start, end and centre; 0 when it is no arc
int nc_arc_points(NcLoc* loc, DbPoint* start, DbPoint* end, DbPoint* centre);
// the location's position as one point value (low half x, high half y)
// the size of the tool in the layer's tool table, 0 when none
std::int32_t nc_layer_tool_size(LayerRec* layer, int tool);
// unlinks a path and journals or frees it; clears the pointer
int nc_path_delete(AppState* app, LayerRec* layer, ListHead* paths, NcPath** path);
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
int nc_path_extents(NcPath* path, Box* out);
std::int32_t nc_path_tool_size(AppState* app, NcPath* path);
int nc_path_slot(NcPath* path, DbPoint* start, DbPoint* end);
int nc_path_circle(NcPath* path, DbPoint* centre, std::int32_t* radius);
NcLoc* nc_loc_first(NcPath* path);
DbPoint nc_loc_point(NcLoc* loc);
int nc_loc_extents(NcLoc* loc, Box* out);
int nc_step_arc(NcLoc* from, NcLoc* to, ArcGeom* out);
int nc_tab_box(MillTab* tab, Box* out);

// ---- read by the macro language's system variables ----------------------------
struct LayerRec;
// The fields of a tool; 0 and cleared fields (shape and use-size 1) for none.
struct NcToolFields {
    std::int32_t number, type, size;                 // size in database units
    std::int32_t in_feed, out_feed, feed_rate, rpm;
    std::int32_t link, export_order;
    std::int32_t shape, use_size, display_size;
    const char* cap_name;                            // display CAP, null none
};
int nc_tool_fields(NcTool* tool, NcToolFields* out);
// The drill legend symbol's aperture index, -1 when none.
int nc_tool_legend_symbol(AppState* app, NcTool* tool);
// The first layer with an NC path of that kind, -1 when none.
int nc_first_layer_with_kind(AppState* app, int kind);
// Drill-hit counts of a tool on one layer, or over every layer using the
// table for null: filter 0 every kind, 1 plated (2), 2 unplated (3, 4, 6, 8).
long nc_hit_count(AppState* app, int table, LayerRec* layer, int ref, int filter);
// The drill hits of a tool (drill path kinds) on a layer or on every layer
// using the table: their number, and the hit with a number counted from 1
// (0 gives the first).
struct NcHit {
    std::int32_t x, y;        // database units
    std::int32_t path_kind;   // 2, 3, 4, 6, 8
    std::int32_t loc_kind;
    LayerRec* layer;
};
long nc_hit_total(AppState* app, int table, LayerRec* layer, int ref);
int nc_hit_nth(AppState* app, int table, LayerRec* layer, int ref, int number, NcHit* out);
// The reference of the highest-numbered tool of a kind (1 any, 2 mill,
// 3 drill) that NC data uses (used 1) or the table defines (used 0); 0 none.
int nc_highest_tool(AppState* app, NcToolTable* table, int kind, int used);
// The highest tool reference of the table; 0 when empty.
int nc_highest_tool_ref(NcToolTable* table);
// A footprint's NC data: a {first, last} list of per-layer entries.
// deletes every path of the NC data list
int nc_data_clear(AppState* app, ListHead* data);
// copies the source's NC data into the destination
int nc_data_copy(AppState* app, ListHead* destination, ListHead* source);
// the path list of a footprint's NC data for a layer, made when missing
ListHead* nc_data_layer_entry(ListHead* data, LayerRec* layer);
// a new drill path (kind 2 plated, 3 unplated) with the tool and the
// step-and-repeat number appended to the path list
NcPath* nc_drill_path_new(AppState* app, ListHead* paths, int kind, int tool, int sr);
// appends a hit to a drill path
int nc_drill_add_hit(AppState* app, NcPath* path, std::int32_t x, std::int32_t y);
// the table of that name or null
NcToolTable* nc_tbl_find_by_name(ListHead* tables, const char* name);
// Design-file sections of this subsystem: readers are called after their
// head and read up to and including their end word; writers return 0 when
// written, 1 when a write failed.
// one "*NC_TOOL_TBLS" section into the tool tables; the link pass reads it
// again and links the tables to the NC layers
int nc_tables_read(AppState* app, std::FILE* stream, ListHead* tables, int table_keyword, int tool_keyword);
int nc_tables_link(AppState* app, std::FILE* stream, ListHead* tables, int table_keyword, int tool_keyword);
int nc_tables_need_link(AppState* app);
int nc_tables_write(AppState* app, std::FILE* stream, ListHead* tables, int head, int end, int table_keyword,
                    int table_end, int tool_keyword);
// "*MILL_TABS" records
int nc_tabs_read(AppState* app, ListHead* tabs, std::FILE* stream, int record_keyword);
int nc_tabs_write(ListHead* tabs, std::FILE* stream, int head, int record_keyword, int end);
// the design's mill tabs
ListHead* nc_tab_list(AppState* app);
// 0 when some NC path other than optional stops and operator messages has a
// tool number outside 1..99
int nc_paths_tools_defined(AppState* app);
// 0 when some table's tool export order was invalid (it is then reset)
int nc_tables_order_ok(AppState* app);
// A tool's display colour index (0..15) and type (2 mill); -1 for no tool.
int nc_tool_colour_index(NcTool* tool);
int nc_tool_type(NcTool* tool);
// A tool's number and size (database units); 0 for no tool.
int nc_tool_number(NcTool* tool);
std::int32_t nc_tool_size(NcTool* tool);
// a new tool table named so, numbered highest + 1 and appended; null on failure
NcToolTable* nc_tbl_add(AppState* app, ListHead* tables, const char* name);

// the aperture-table index of the tool's display aperture, -1 for none
int nc_tool_display_index(NcTool* tool);
// Every tool of every tool table gets a display aperture of its own in the
// design's D-code table (its index kept in the tool); the release gives the
// entries back and sets every tool's index to -1. Used as a pair around one
// drawing or one export.
void nc_tools_add_apertures(AppState* app);
void nc_tools_release_apertures(AppState* app);
// A placed symbol's NC data (a {first, last} list of per-layer entries): the
// entry of a layer (null when none), its path list, its layer, whether it
// names that layer (else it stands for every NC primary or secondary layer),
// and every hit of the data pointed at the instance.
struct SymbolInst;
void* nc_data_entry_find(ListHead* data, LayerRec* layer);
ListHead* nc_data_entry_paths(void* entry);
LayerRec* nc_data_entry_layer(void* entry);
int nc_data_entry_names_layer(void* entry);
int nc_data_link_instance(ListHead* data, SymbolInst* instance);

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

// ---- mill tabs (nc_tabs.cpp) ----------------------------------------------------
// Every function accepts missing records and answers 0 for them. Ids run
// 1..99; no tab is made past 99.
struct Box;
struct LayerRec;
struct NcPath;
// the design's mill tabs, or null
ListHead* nc_tab_list(AppState* app);
MillTab* nc_tab_new();
int nc_tab_is_perforated(MillTab* tab);
int nc_tab_is_exit_entry(MillTab* tab);
// "Break", "Perforated", "Exit/Entry", "Perforated Exit/Entry" or "Unknown"
const char* nc_tab_style_name(int style);
MillTab* nc_tab_find(ListHead* list, int id);
MillTab* nc_tab_find_by_name(ListHead* list, const char* name);
int nc_tab_max_id(ListHead* list);
int nc_tab_append(ListHead* list, MillTab* tab);
// unlinks and frees the tab
int nc_tab_remove(ListHead* list, MillTab* tab);
int nc_tab_delete_id(ListHead* list, int id);
// frees every tab, keeping the head
int nc_tab_list_clear(ListHead* list);
int nc_tab_list_free(ListHead** list);
// a blank tab numbered highest id + 1, appended
MillTab* nc_tab_add(AppState* app, ListHead* list);
// a perforated exit/entry tab laid out for the cutter
MillTab* nc_tab_create(AppState* app, ListHead* list, std::int32_t cutter, int side, const char* name);
// "TAB_%d" for a blank text, else at most 29 characters with white space as "_"
int nc_tab_set_name(MillTab* tab, const char* text);
MillTab* nc_tab_copy(MillTab* tab);
ListHead* nc_tab_list_copy(ListHead* list);
// "%02d:%s" (id, name) into a buffer of at least 48 bytes
int nc_tab_label(MillTab* tab, char* buffer);
// the id read with "%d:%s"
int nc_tab_label_parse(const char* text);
// the uncut width for a cutter; the tab's width when the holes leave no gap
std::int32_t nc_tab_width_for(MillTab* tab, std::int32_t cutter);
std::int32_t nc_tab_width(MillTab* tab);
// the tab's box along a route cut by a tool of that size, centred on the tab
int nc_tab_box(AppState* app, MillTab* tab, std::int32_t tool_size, Box* out);
// the square around (x, y) that holds the box in any direction
int nc_tab_extents(AppState* app, MillTab* tab, std::int32_t x, std::int32_t y, std::int32_t tool_size, Box* out);
// the same tab on the other side of the route, appended when missing
MillTab* nc_tab_opposite(AppState* app, MillTab* tab);
int nc_tab_same(MillTab* a, MillTab* b);
MillTab* nc_tab_find_or_add_same(AppState* app, MillTab* tab);
// the tool that drills a perforated tab's holes
NcTool* nc_tab_perf_tool(NcToolTable* table, MillTab* tab);
NcTool* nc_tab_perf_tool_of_layer(LayerRec* layer, MillTab* tab);
// 1 when a mill path places the tab
int nc_tab_in_use(AppState* app, MillTab* tab);
int nc_tab_in_use_layer(LayerRec* layer, MillTab* tab);
int nc_tab_in_use_path(NcPath* path, MillTab* tab);
// the record lines: 0 written (or nothing to write), 1 a write failed
int nc_tab_write(ListHead* list, std::FILE* stream, const char* section, const char* line, const char* end);
// after the section word: 1 read up to the end word, 0 a record did not parse
int nc_tab_read(AppState* app, ListHead* list, std::FILE* stream, const char* line);

// ---- tool tables (nc_tables.cpp) --------------------------------------------
// Every function accepts missing records and answers 0 for them.
struct CapRec;
// the design's NC tool tables, or null
ListHead* nc_tbl_list(AppState* app);
// the first table with that number, or null
NcToolTable* nc_tbl_find(ListHead* tables, int number);
// the first table of exactly that name (tables without a name skipped); null
// for an empty name
NcToolTable* nc_tbl_find_by_name(ListHead* tables, const char* name);
int nc_tbl_max_number(ListHead* tables);
// a table numbered and named so, appended; null when it cannot be made or
// the name is missing; a blank name leaves it without a name
NcToolTable* nc_tbl_add(AppState* app, ListHead* tables, int number, int kind, const char* name);
// kind 1, numbered highest + 1
NcToolTable* nc_tbl_add_named(AppState* app, ListHead* tables, const char* name);
// appends a table of the kind (1 NC, 2 mill, 3 drill) numbered highest + 1
// under its default name
NcToolTable* nc_tbl_add_default(AppState* app, ListHead* tables, int kind);
// "MillTable_%d", "DrillTable_%d" or "NCTable_%d" with the first number no
// table uses as a name; buffer holds at least 32 bytes
int nc_tbl_default_name(ListHead* tables, int kind, char* buffer);
// the table of that name, made (kind 1) when missing; null on failure
NcToolTable* nc_tbl_find_or_add(AppState* app, ListHead* tables, const char* name);
NcToolTable* nc_tbl_find_or_add_number(AppState* app, ListHead* tables, int number);
int nc_tbl_set_name(NcToolTable* table, const char* name);  // 1 when it changed
// "%d: %s", or "0: No Table"
int nc_tbl_label(NcToolTable* table, char* buffer, int size);
int nc_tbl_label_parse(const char* text);
std::int32_t nc_tbl_comp_value(NcToolTable* table, int index);
int nc_tbl_set_comp_value(NcToolTable* table, int index, std::int32_t value);  // 1 when it changed
// a deep copy, not linked; null (nothing left allocated) on failure
NcToolTable* nc_tbl_copy(NcToolTable* table);
// 1 when the tables differ in tool count, number, kind, name or any tool
int nc_tbl_differ(NcToolTable* a, NcToolTable* b);
// unlinks and frees a table; the layers and the padstack binding that used
// it are left without a table
int nc_tbl_delete(AppState* app, ListHead* tables, NcToolTable** table);
int nc_tbl_delete_all(AppState* app);
int nc_tbl_list_free(AppState* app, ListHead** tables);
int nc_tbl_free(NcToolTable** table);
int nc_tbl_accepts_type(NcToolTable* table, int type);
int nc_tbl_has_custom_shape(NcToolTable* table);
// the table at a 0-based position of the list, or null
NcToolTable* nc_tbl_nth(ListHead* tables, int index);
int nc_tbl_set_kind(NcToolTable* table, int kind);
int nc_tbl_set_use_comp(NcToolTable* table, int flag);
// resets the design's NC tool tables
inline int nc_tool_tables_reset(AppState* app) { return nc_tbl_delete_all(app); }
// empties the design's tool tables and mill tabs (File New, File Open)
inline void nc_design_reset(AppState* app)
{
    nc_tool_tables_reset(app);
    nc_tab_list_clear(nc_tab_list(app));
}
// sets a slot to a copy of the text without its outer white space; 1 when it
// changed; a blank text leaves the slot empty
int nc_str_assign(char** slot, const char* text);

// ---- the tool-table section of the design file (nc_sect_tables.cpp) -----------
// Writers: 0 written, 1 a write failed. Readers start after the section or
// record keyword and consume the word that ends their loop.
int nc_sect_write_tool_tables(AppState* app, std::FILE* f, ListHead* tables, const char* head, const char* end,
                              const char* table_keyword, const char* table_end, const char* tool_keyword);
int nc_sect_write_tool_table(std::FILE* f, NcToolTable* table, const char* table_keyword, const char* table_end,
                             const char* tool_keyword);
int nc_sect_write_comp_values(std::FILE* f, NcToolTable* table);
int nc_sect_write_tool(std::FILE* f, NcTool* tool, const char* tool_keyword);
int nc_sect_read_tool_tables(AppState* app, std::FILE* f, ListHead* tables, const char* table_keyword,
                             const char* tool_keyword);
// one table block after its keyword, appended (renumbered highest + 1 when
// its number is taken)
NcToolTable* nc_sect_read_table(AppState* app, std::FILE* f, ListHead* tables, const char* tool_keyword);
// three integers and the rest of the line as the name; 0 when either is missing
int nc_sect_read_table_header(std::FILE* f, int* number, int* kind, int* flag, char* name, int size);
int nc_sect_read_table_head(std::FILE* f, NcToolTable* table);
// the block of a table that uses compensation values; a word that is not its
// keyword is left in pending for the tool lines (1 returned)
int nc_sect_read_comp_values(std::FILE* f, NcToolTable* table, char* pending, int size);
int nc_sect_skip_comp_values(std::FILE* f, int flag);
// tool lines: a tool of the same reference replaced, kept, or the references
// moved by the offset (tools that then clash or leave 1..100 dropped)
int nc_sect_read_tools(AppState* app, std::FILE* f, NcToolTable* table, const char* tool_keyword);
int nc_sect_read_tools_keep(AppState* app, std::FILE* f, NcToolTable* table, const char* tool_keyword);
int nc_sect_read_tools_offset(AppState* app, std::FILE* f, NcToolTable* table, const char* tool_keyword, int offset);
// a tool from the fields of a line after its keyword; null when memory runs out
NcTool* nc_sect_read_tool_line(AppState* app, const char* line);
int nc_sect_reread_tool_tables(AppState* app, std::FILE* f, ListHead* tables, const char* table_keyword,
                               const char* tool_keyword);
int nc_sect_reread_table(AppState* app, std::FILE* f, ListHead* tables, const char* tool_keyword);

// ---- drilled-text glyphs (nc_glyphs.cpp) -------------------------------------------
// Set 0 is the Excellon glyph set (drill output format 5), set 1 the Sieb &
// Meyer set (every other format).
int nc_glyph_set_for_format(int drill_format);
// a glyph's points in placement order ("column,row ..."), null when the set
// has no glyph for the byte
const char* nc_glyph_points(int set, int vertical, int code);
// column and row pitch and the advance per character for a tool size
struct NcGlyphPitch {
    std::int32_t column, row, advance;
};
NcGlyphPitch nc_glyph_pitch(int set, std::int32_t size);
// Hands every hit of the text, in order, to emit: horizontal from (x, y)
// along +X, vertical along +Y with the baseline on X = x and the glyphs
// towards -X. A byte without a glyph only advances. 0 for a missing text or
// when emit refused a hit (the others are still placed), else 1.
int nc_glyph_layout(int set, int vertical, std::int32_t x, std::int32_t y, std::int32_t size, const char* text,
                    int (*emit)(void* context, std::int32_t x, std::int32_t y), void* context);

// ---- tools (nc_tools.cpp) -----------------------------------------------------
// the tool with that reference; null for 0 or none
NcTool* nc_tool_find(NcToolTable* table, int reference);
NcTool* nc_tool_lookup(ListHead* tables, int table_number, int reference);
// 1 when the wanted type is 1, the tool's type is 1, or they are equal
int nc_tool_type_fits(int wanted, int tool_type);
int nc_tool_fits(NcTool* tool, int type);
inline int nc_tool_matches(NcTool* tool, int kind) { return nc_tool_fits(tool, kind); }
NcTool* nc_tool_first_fitting(NcToolTable* table, int type);
NcTool* nc_tool_first_millable(NcToolTable* table);
NcTool* nc_tool_find_by_size(NcToolTable* table, std::int32_t size, int type);
NcTool* nc_tool_find_near_size(NcToolTable* table, std::int32_t size, std::int32_t tolerance, int type);
NcTool* nc_tool_find_by_number(NcToolTable* table, int type, int number);
// the tool of that size and type, appended when missing; null when the table
// takes no tool of the type or no reference is left
NcTool* nc_tool_find_or_add(NcToolTable* table, std::int32_t size, int type);
int nc_tool_find_or_add_reference(NcToolTable* table, std::int32_t size, int type);
NcTool* nc_tool_find_or_add_shaped(NcToolTable* table, std::int32_t size, int type, int shape, CapRec* cap);
int nc_tool_find_or_add_shaped_reference(NcToolTable* table, std::int32_t size, int type, int shape,
                                         CapRec* cap);
NcTool* nc_tool_find_or_add_ref(NcToolTable* table, int reference);
int nc_tool_find_or_add_ref(AppState* app, int table_number, int reference);
NcTool* nc_tool_add_next_ref(NcToolTable* table);
// a new tool with the default values, not linked; null when memory runs out
NcTool* nc_tool_new();
int nc_tool_append(NcToolTable* table, NcTool* tool);
int nc_tool_remove(NcToolTable* table, NcTool** tool);
int nc_tool_delete_by_ref(AppState* app, int table_number, int reference);
NcTool* nc_tool_copy(NcTool* tool);
int nc_tool_differ(NcTool* a, NcTool* b);
NcTool* nc_tool_find_same(NcToolTable* table, NcTool* tool);
NcTool* nc_tool_linked(NcToolTable* table, NcTool* tool);
int nc_tool_default_colour(NcTool* tool);
const char* nc_tool_cap_name(NcTool* tool);
int nc_tool_clear_cap(AppState* app, CapRec* cap);
inline int nc_tools_clear_cap(AppState* app, CapRec* cap) { return nc_tool_clear_cap(app, cap); }
// sets the plating and moves the tool's drill paths with hits between
// plated (2) and unplated (3) on the layers that use the table
int nc_tool_set_plating(AppState* app, int table_number, int reference, int plating);
// half the compensation diameter of a register (1..99) or of the tool's
// number, or half the tool's size without the compensation table
std::int32_t nc_comp_offset(NcToolTable* table, int reference, int index);
// side 1 left +offset, 2 right -offset, else 0
std::int32_t nc_comp_signed_offset(NcToolTable* table, int reference, int index, int side);
// key 0 tool number, 1 size, 2 export order; 1 when the order changed
int nc_tool_sort(NcToolTable* table, int key, int ascending);
int nc_tool_sort_by(NcToolTable* table, int (*before)(const NcTool* a, const NcTool* b));
int nc_tool_order_detect(NcToolTable* table, int* key, int* ascending);
inline int mc_nc_sort_table(NcToolTable* table, int key, int ascending) { return nc_tool_sort(table, key, ascending); }
int nc_tool_max_reference(NcToolTable* table);
int nc_tool_max_number(NcToolTable* table);
std::int32_t nc_tool_max_size(NcToolTable* table);
int nc_tool_max_export_order(NcToolTable* table);
// the highest tool reference of the table; 0 when empty
inline int nc_highest_tool_ref(NcToolTable* table) { return nc_tool_max_reference(table); }
// Field setters: 1 only when the stored value changed.
int nc_tool_set_reference(NcTool* tool, int value);  // refuses values outside 1..100
int nc_tool_set_number(NcTool* tool, int value);
int nc_tool_set_type(NcTool* tool, int value);
int nc_tool_put_plating(NcTool* tool, int value);
int nc_tool_set_size(NcTool* tool, std::int32_t value);
int nc_tool_set_infeed(NcTool* tool, std::int32_t value);
int nc_tool_set_outfeed(NcTool* tool, std::int32_t value);
int nc_tool_set_feed_rate(NcTool* tool, std::int32_t value);
int nc_tool_set_rpms(NcTool* tool, std::int32_t value);
int nc_tool_set_max_hits(NcTool* tool, std::int32_t value);
int nc_tool_set_link_tool(NcTool* tool, int value);
int nc_tool_set_export_order(NcTool* tool, int value);
int nc_tool_set_colour(NcTool* tool, int value);
int nc_tool_set_shape(NcTool* tool, int value);
int nc_tool_set_use_size(NcTool* tool, int value);
int nc_tool_set_display_size(NcTool* tool, std::int32_t value);
int nc_tool_set_cap(NcTool* tool, CapRec* cap);
// The defaults new tools take, for this program run.
struct NcToolDefaults {
    std::int32_t infeed, outfeed, feed_rate, rpms, max_hits;
};
NcToolDefaults nc_tool_defaults();
void nc_tool_set_defaults(const NcToolDefaults& values);
// "%d:T%d:%s"; 0 without a label
int nc_tool_label(AppState* app, NcToolTable* table, int number, char* buffer);
// the tool number of a "%d:T%d:%s" label, 0 unless all three read
int nc_tool_label_parse(const char* text);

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
// a placed tab's extents about the origin, for a route cut by the tab's cutter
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
// The D-code table index of an aperture that shows the tool (an equal one
// reused, else added); -1 for no tool.
int nc_tool_aperture(AppState* app, NcTool* tool);
inline int nc_tool_legend_symbol(AppState* app, NcTool* tool) { return nc_tool_aperture(app, tool); }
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
// Design-file sections of this subsystem: readers are called after their
// head and read up to and including their end word; writers return 0 when
// written, 1 when a write failed.
// one "*NC_TOOL_TBLS" section into the tool tables; the link pass, run when
// some tool shows a custom aperture, reads it again into the tables of the
// same numbers so that the custom apertures saved after it are found
int nc_tables_read(AppState* app, std::FILE* stream, ListHead* tables, int table_keyword, int tool_keyword);
int nc_tables_link(AppState* app, std::FILE* stream, ListHead* tables, int table_keyword, int tool_keyword);
int nc_tables_need_link(AppState* app);
int nc_tables_write(AppState* app, std::FILE* stream, ListHead* tables, int head, int end, int table_keyword,
                    int table_end, int tool_keyword);
// "*MILL_TABS" records
int nc_tabs_read(AppState* app, ListHead* tabs, std::FILE* stream, int record_keyword);
int nc_tabs_write(ListHead* tabs, std::FILE* stream, int head, int record_keyword, int end);
// 0 when some NC path other than optional stops and operator messages has a
// tool number outside 1..99
int nc_check_path_tools(AppState* app);
inline int nc_paths_tools_defined(AppState* app) { return nc_check_path_tools(app); }
// 0 when some table's tool export order was invalid (it is then reset)
int nc_tables_order_ok(AppState* app);
// A tool's display colour index (0..15) and type (2 mill); -1 for no tool.
int nc_tool_colour_index(NcTool* tool);
int nc_tool_type(NcTool* tool);
// A tool's number and size (database units); 0 for no tool.
int nc_tool_number(NcTool* tool);
std::int32_t nc_tool_size(NcTool* tool);

// a new tool table named so, numbered highest + 1 and appended; null on failure
inline NcToolTable* nc_tbl_add(AppState* app, ListHead* tables, const char* name)
{
    return nc_tbl_add_named(app, tables, name);
}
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

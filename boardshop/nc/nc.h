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
// "%d:T%d:%s" (reference, T number, size in the current unit, trimmed) into
// a buffer of at least 64 bytes; "No Tool" for reference 0 and "%d:Undefined"
// for a reference the table does not hold; 0 without a buffer
int nc_tool_label(AppState* app, NcToolTable* table, int number, char* buffer);
// the reference of a "%d:T%d:%s" label, 0 unless all three read
int nc_tool_label_parse(const char* text);

// ---- Create Drill (nc_drill_create.cpp) -------------------------------------------
// The Create Drill dialogs: the padstack tables' tool table chosen when they
// have none, then tools and plating assigned to padstacks and the drill
// layers chosen; OK records and runs "drill_assign@", "drill_assign_upl@",
// "drill_new_report@", "drill_create_plated@" and "drill_create_unplated@".
// 1 when the dialog ended with OK.
int nc_drill_create_dialog(AppState* app);
// the dialog templates of this subsystem
void res_register_nc_templates();

// ---- NC export (nc_export.cpp) -------------------------------------------------
// One NC data layer written as a drill (slot 1) or mill (slot 2) program in
// the slot's format, stepped over the panel's images when panel is set.
// 1 written; 0 when nothing or not all was written (the layer is no NC data
// layer, the file could not be opened or written: each reported); 12 when the
// user cancelled at a question.
int nc_export_run(AppState* app, int layer_number, const char* file, int slot, int panel, int origin_flag);
// the slot's "tooling offset as 0,0 point" setting decides the origin flag
int nc_export_layer(AppState* app, int layer_number, const char* file, int slot, int panel);
int nc_export_mill(AppState* app, int layer_number, const char* file, int panel);
// "M48" (5), "%%1000" (6), "%%3000" (7)
const char* nc_header_start_text(int format);
// the drill (0) or mill (1) header file name in a shared buffer
char* nc_header_file_name(AppState* app, int which);
// the slot's reference point: the tooling origin of the alignment points in
// force, else the stored reference point of the design or the panel
struct DbPoint;
int nc_panel_ref_point(AppState* app, int slot, DbPoint* out);
// the first word of a file kind's extension setting ("err" for 1007)
char* nc_file_kind_ext(int kind, char* out, int size);
// duplicate drill hits of the layer removed before a drill export; the count
int nc_delete_redundant_hits(AppState* app, int layer_number);

// ---- path services (nc_path_services.cpp) ------------------------------------
// 1 when the path's tool suits its kind: milled kinds (1, 5, 7) need a mill
// or either tool, the pilot tool when it has pilot holes, and a non-mill tool
// of each tab's hole size; drilled kinds (2, 3, 4, 6, 8) a drill or either
// tool. A path without a tool in the table, or of another kind, passes.
int nc_path_tool_fits(NcToolTable* table, NcPath* path);
// every path of the layer fits; 1 without paths
int nc_layer_tools_fit(NcToolTable* table, LayerRec* layer);
// the first tool in list order of exactly the size whose type is not 2
// (mill), is not 3 (drill), or is 1 (either); null when none
NcTool* nc_tool_by_size_not_mill(NcToolTable* table, std::int32_t size);
NcTool* nc_tool_by_size_not_drill(NcToolTable* table, std::int32_t size);
NcTool* nc_tool_by_size_either(NcToolTable* table, std::int32_t size);
// the mill output format is Excellon (5), Sieb & Meyer (6, 7)
int nc_mill_format_excellon(AppState* app);
int nc_mill_format_sieb_meyer(AppState* app);
// what the path's tool travels, database units: routes and circles by their
// elements, drill paths hit to hit, slots end to end, drilled text by its
// character pitch, drilled circles by their circumference
std::int64_t nc_path_length(AppState* app, LayerRec* layer, NcPath* path);
// every position snapped to the mill output grid, then the arcs refreshed
int nc_locs_round_to_output(AppState* app, ListHead* list);
// the drawn route of every mill path of the list so snapped
int nc_paths_round_drawn(AppState* app, ListHead* paths);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// macro command 10244
int mc_delete_tab(AppState* app, int a1);
// macro commands 10182 "drill_out@", 10600 "plate_drill_out@", 11077
// "drillPCB_out@": the layer exported through the output slot
int mc_drill_out(AppState* app, int a1, const char* text, int slot, int panel);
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
int nc_expand_dirty(AppState* app);
// ---- hole counts and presence tests ----
// A hole is a location of the list nc_path_locs gives. Modes of the usage
// counts: 1 plated drill paths (kind 2) only, 2 unplated drill kinds (3, 4,
// 6, 8) only, any other every kind; only paths of the tool reference count,
// each multiplied by the panel's step-and-repeat images when it has two or
// more.
// the location count of a drill-kind path (2, 3, 4, 6, 8), else 0
int nc_path_hole_count(NcPath* path);
long nc_path_usage(AppState* app, NcPath* path, int reference, int mode);
// the layer's paths and the placed symbols' paths for the layer (a symbol
// placed three times counts three times); _board leaves panel paths out
long nc_tool_usage(AppState* app, LayerRec* layer, int reference, int mode);
long nc_tool_usage_board(AppState* app, LayerRec* layer, int reference, int mode);
// nc_tool_usage over every layer whose tool table has the number
long nc_table_tool_usage(AppState* app, int table, int reference, int mode);
// The tool table's usage count of a tool: over the layers of the table and
// the placed symbols' NC data, a drill path's hits, a mill path's plunges
// (of its machine route), 1 for a milled slot or circle; board data times
// the panel's step images, panel-level paths once.
long nc_table_tool_usage_count(AppState* app, int table, int reference);
// Holes without images: the layer's paths of the tool in the NC editor's
// panel mode, then (off the panel) the placed symbols' paths of the tool.
long nc_tool_hole_total(AppState* app, LayerRec* layer, int reference);
// the n-th (from 1) of those holes with its path; a path with fewer holes
// takes its count off n; 0 (both cleared) when n exceeds them all
int nc_tool_nth_hole(AppState* app, LayerRec* layer, int reference, long* n, NcPath** path, NcLoc** loc);
// a path of a drill kind (no location needed), of a mill kind (1, 5, 7);
// NC data at all (a kind 1..8 path with a location, or a stop or message);
// a mill-kind path with a compensation side
int nc_paths_have_drill_kind(ListHead* paths);
int nc_paths_have_mill_kind(ListHead* paths);
int nc_paths_have_data(ListHead* paths);
int nc_paths_have_comp_mill(ListHead* paths);
int nc_layer_has_drills(AppState* app, LayerRec* layer);
// a plated or unplated drill path with a hit
int nc_layer_has_hits(AppState* app, LayerRec* layer);
// a drill-kind path with a location
int nc_layer_has_drill_data(LayerRec* layer);
// the first layer holding drill data, holding a mill-kind path; -1 none
int nc_first_drill_data_layer(AppState* app);
int nc_first_mill_layer(AppState* app);
// a plated drill path with hits; an unplated drill-kind path with a location
int nc_layer_has_plated_hits(LayerRec* layer);
int nc_layer_has_unplated(LayerRec* layer);
// of one tool: a plated drill path with hits; one holding a plain hit; an
// unplated drill path holding a plain hit or a kind 4, 6, 8 path with a
// location
int nc_tool_has_plated_hits(LayerRec* layer, int reference);
int nc_tool_has_plated_plain_hit(LayerRec* layer, int reference);
int nc_tool_has_unplated(LayerRec* layer, int reference);
// the first path of the kind and tool with a hit on a layer using the table
NcPath* nc_table_first_path_with_hits(AppState* app, int table, int kind, int reference);
// a symbol definition placed in the design holds a drill-kind path (mode 3)
// or a mill-kind path (mode 2)
int nc_symbols_have_nc(AppState* app, int mode);
// some path of some layer has a compensation side
int nc_comp_used(AppState* app);
// ---- path expansion (nc_expand.cpp) ----
// Rebuilds the derived geometry (routes of the tool's centre, compensated
// contours, pilot holes, the hits of drilled slots, circles and texts) and
// clears the changed flag. 1 on success; the list forms 1 only when every
// path succeeded (all are tried).
int nc_path_expand(AppState* app, LayerRec* layer, NcPath* path);
int nc_path_expand_in(AppState* app, NcToolTable* table, ListHead* paths, NcPath* path);
int nc_expand_list(AppState* app, NcToolTable* table, ListHead* paths);
int nc_expand_layer(AppState* app, LayerRec* layer);
// the paths whose changed flag is set, redrawn when the layer is shown
int nc_expand_layer_dirty(AppState* app, LayerRec* layer);
// the kind steps: mill paths; milled and drilled slots; milled and drilled
// circles (tool size d)
int nc_expand_mill_path(AppState* app, NcToolTable* table, ListHead* paths, NcPath* path);
int nc_expand_slot(AppState* app, ListHead* paths, NcPath* path, std::int32_t d);
int nc_expand_circle(AppState* app, ListHead* paths, NcPath* path, std::int32_t d);
// a pilot hole for every plunge of the list, in the unplated drill path of
// the pilot tool (found or made with the sequence and panel flag)
int nc_add_pilot_holes(AppState* app, ListHead* paths, ListHead* list, int tool, int sequence, int panel);
// the number of the NC layer used for drill data, -1 when none
int nc_drill_layer_find(AppState* app, int value);
// What item references read of NC paths and locations. Points are one value
// each: x in the low half, y in the high half.
struct Box;
int nc_path_kind(NcPath* path);
// the path's step-and-repeat number (1..255, 0 none); the setter stores 0
// for a number outside 0..255 and answers 0 for no path
int nc_path_sr(NcPath* path);
int nc_path_set_sr(NcPath* path, int number);
// a mill path's drawn route, the location list of the other kinds
NcLoc* nc_path_first_loc(NcPath* path);
NcLoc* nc_loc_next(NcLoc* loc);
int nc_loc_kind(NcLoc* loc);
// the position by the position rule
std::int64_t nc_loc_xy(NcLoc* loc);
// start, end (swapped for a nonzero direction) and centre; 0 for no arc
int nc_arc_points(NcLoc* loc, std::int64_t* start, std::int64_t* end, std::int64_t* centre);
NcLoc* nc_drill_hits(NcPath* path);
NcLoc* nc_circle_locs(NcPath* path);
std::int64_t nc_slot_start(NcPath* path);
std::int64_t nc_slot_end(NcPath* path);
std::int64_t nc_mark_xy(NcPath* path);
std::int64_t nc_text_xy(NcPath* path);
NcPath* nc_path_next_pcb(NcPath* path);
NcPath* nc_path_next_of_kind(NcPath* path, int kind);
int nc_path_highlight(NcPath* path, int on);
int nc_path_is_highlighted(NcPath* path);
int nc_loc_highlight(NcLoc* loc, int on);
int nc_loc_is_highlighted(NcLoc* loc);
int nc_tbl_number(NcToolTable* table);

int nc_path_tool(NcPath* path);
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
// centre-line extents without a tool; 0 when empty
int nc_path_extents(NcPath* path, Box* out);
// the tool size in the table of the layer that holds the path
std::int32_t nc_path_tool_size(AppState* app, NcPath* path);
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
// A symbol definition's NC data: a {first, last} list of per-layer entries,
// each owning its path list.
struct NcSymbolNcEntry;
// a new entry appended; null for a missing argument or no memory
NcSymbolNcEntry* nc_sym_entry_add(ListHead* head, LayerRec* layer, ListHead* paths);
// the entry of the layer, null when none; made with an empty path list
NcSymbolNcEntry* nc_symdef_layer_entry(ListHead* head, LayerRec* layer);
NcSymbolNcEntry* nc_sym_entry_find_or_add(ListHead* head, LayerRec* layer);
// the entry's paths deleted, the entry unlinked and freed; the pointer cleared
int nc_sym_entry_remove(AppState* app, ListHead* head, NcSymbolNcEntry** entry);
// every entry removed
int nc_sym_entries_free(AppState* app, ListHead* head);
// for every source entry, plain copies of its paths in tool order in the
// target's entry of the same layer
int nc_sym_nc_copy(AppState* app, ListHead* target, ListHead* source);
// the path list of the design layer with that number (its entry made when
// missing); null when the layer does not exist
ListHead* nc_sym_layer_paths(AppState* app, ListHead* head, int layer_number);
inline int nc_data_clear(AppState* app, ListHead* data) { return nc_sym_entries_free(app, data); }
inline int nc_data_copy(AppState* app, ListHead* destination, ListHead* source)
{
    return nc_sym_nc_copy(app, destination, source);
}
// the path list of the layer's entry, made when missing
ListHead* nc_data_layer_entry(ListHead* data, LayerRec* layer);
// the drill path (kind 2 plated, 3 unplated) of the tool in the path list,
// added when missing; a nonzero step-and-repeat number makes it a panel path
NcPath* nc_drill_path_new(AppState* app, ListHead* paths, int kind, int tool, int sr);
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
// "*NC_PATHS" record parts: the integers after a record keyword (version 1
// with the panel flag) giving the path, not linked, and its layer; and the
// mill path's repeated plain points removed.
NcPath* nc_sect_read_path_head(AppState* app, std::FILE* f, ListHead* layers, int kind, int version,
                               LayerRec** into);
int nc_path_drop_duplicate_points(AppState* app, NcPath* path);
inline int nc_check_export_orders(AppState* app) { return nc_tables_order_ok(app); }
// A zeroed table record, linked nowhere; null when out of memory.
NcToolTable* nc_tbl_new();
// Tools of the older tool lists. A drill tool: found or made by reference,
// tool number = reference, type drill, the size; a Round or Target aperture
// at the table index gives its display size, a Custom one its CAP. Then the
// export order for the ordered form.
NcTool* nc_tool_from_dcode(AppState* app, NcToolTable* table, int reference, std::int32_t size, int aperture_index);
NcTool* nc_tool_from_dcode_ordered(AppState* app, NcToolTable* table, int reference, std::int32_t size,
                                   int aperture_index, int export_order);
// A mill tool: found or made by reference; tool number, type mill and size;
// plunge and retract feeds both take the feed converted by the design's unit.
NcTool* nc_tool_mill_with_feed(AppState* app, NcToolTable* table, int reference, int number, std::int32_t size,
                               std::int32_t feed);
inline NcTool* nc_tool_mill_with_feed_same_t(AppState* app, NcToolTable* table, int reference, std::int32_t size,
                                             std::int32_t feed)
{
    return nc_tool_mill_with_feed(app, table, reference, reference, size, feed);
}
// the names the design file's old-section readers use
inline NcTool* nc_tool_add_drill(AppState* app, NcToolTable* table, int number, std::int32_t size,
                                 int aperture_index)
{
    return nc_tool_from_dcode(app, table, number, size, aperture_index);
}
inline NcTool* nc_tool_add_mill(AppState* app, NcToolTable* table, int number, int t_code, std::int32_t size,
                                std::int32_t feed)
{
    return nc_tool_mill_with_feed(app, table, number, t_code, size, feed);
}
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
inline void* nc_data_entry_find(ListHead* data, LayerRec* layer) { return nc_symdef_layer_entry(data, layer); }
ListHead* nc_data_entry_paths(void* entry);
LayerRec* nc_data_entry_layer(void* entry);
int nc_data_entry_names_layer(void* entry);
int nc_data_link_instance(ListHead* data, SymbolInst* instance);
// points the hits of one drill path (kinds 2, 3) at the instance; 0 for
// another kind
int nc_data_link_path(NcPath* path, SymbolInst* instance);

// ---- NC paths (nc_paths.cpp) ---------------------------------------------------
// Paths live in doubly linked lists (a layer's path list, a symbol's NC data);
// creation and deletion are journalled as record kind 45 (list, path,
// previous). Every function accepts missing records: 0, null or the empty
// box {715,000,000, -715,000,000, -715,000,000, 715,000,000}.
struct ArcGeom;
struct Box;
struct DbPoint;
struct NcArcData;
struct SymbolInst;
// a path of the kind (1..10) with an empty extension, not linked; a tool
// outside 1..99 is stored as 0
NcPath* nc_path_new(AppState* app, int kind, int tool, std::int32_t feed_rate, int side, int index, int sequence,
                    int panel);
// after "after", at the head for none; journalled as created
int nc_path_insert_after(AppState* app, ListHead* list, NcPath* after, NcPath* path);
int nc_path_append(AppState* app, ListHead* list, NcPath* path);
// behind the first run of paths of its tool, after those of a sequence at
// least its own; appended when the tool has no path yet
int nc_path_insert_sorted(AppState* app, ListHead* list, NcPath* path);
NcPath* nc_path_find_or_add(AppState* app, ListHead* list, int kind, int tool, int panel);
// equal in everything but the sequence, else a new one inserted sorted
NcPath* nc_path_find_or_add_full(AppState* app, ListHead* list, int kind, int tool, std::int32_t feed_rate,
                                 int side, int index, int sequence, int panel);
// (x - rx, y - ry) mirrored, swapped, then moved to the reference plus the offset
void nc_xform_point(DbPoint* p, std::int32_t rx, std::int32_t ry, std::int32_t ox, std::int32_t oy, int mirror_x,
                    int mirror_y, int swap);
// a transformed copy of the saved geometry, not linked; derived holes left out
NcPath* nc_path_copy(AppState* app, NcPath* path, std::int32_t rx, std::int32_t ry, std::int32_t ox,
                     std::int32_t oy, int mirror_x, int mirror_y, int swap);
NcPath* nc_path_copy_into(AppState* app, ListHead* list, NcPath* path, std::int32_t rx, std::int32_t ry,
                          std::int32_t ox, std::int32_t oy, int mirror_x, int mirror_y, int swap);
// coordinates and radii scaled (half away from zero) and moved
NcPath* nc_path_copy_scaled(AppState* app, NcPath* path, double scale_x, double scale_y, std::int32_t ox,
                            std::int32_t oy);
NcPath* nc_path_copy_scaled_into(AppState* app, ListHead* list, NcPath* path, double scale_x, double scale_y,
                                 std::int32_t ox, std::int32_t oy);
// a copy whose positions are mapped through a step-and-repeat image, not
// linked, with sequence 0, panel flag 0 and the changed flag set; plunge-and-
// arcs arrive as arcs; null on failure
struct StepImage;
NcPath* nc_path_copy_transformed(AppState* app, NcPath* path, StepImage* image);
// a copy moved by (dx, dy)
NcPath* nc_path_copy_at(NcPath* path, std::int32_t dx, std::int32_t dy);
// frees an unlinked path, its locations (and their derived holes in the
// layer's drill paths) and texts; clears the pointer
void nc_path_free(AppState* app, LayerRec* layer, NcPath** path);
int nc_path_unlink(ListHead* list, NcPath* path);
// unlinks, withdraws the derived geometry and journals the path (freed at
// once when recording is off); clears the pointer
int nc_path_delete(AppState* app, LayerRec* layer, ListHead* list, NcPath** path);
int nc_path_delete_all(AppState* app, LayerRec* layer, ListHead* list);
int nc_path_list_free(AppState* app, LayerRec* layer, ListHead** list);
// frees every path of a list without the journal, keeping the head (a layer
// being freed)
int nc_path_list_release(AppState* app, LayerRec* layer, ListHead* list);
int nc_delete_panel_paths(AppState* app);
// When the panel replaces the design: every path without the panel flag
// deleted (journalled); then every panel path's symbol-drill copies detached
// into plain hits and its panel flag cleared.
int nc_delete_board_paths(AppState* app);
int nc_flatten_panel_paths(AppState* app);
// Before those: on every layer each board path copied through every step
// image in image order, appended to the layer's paths as a panel path with
// its changed flag set; 0 when some copy could not be made.
int nc_panelize_paths(AppState* app);
// empties the derived route of mill paths, milled slots and milled circles,
// with the derived holes of its locations in the drill paths of the list
int nc_withdraw_derived(AppState* app, ListHead* paths, NcPath* path);
inline int nc_path_drop_expansion(NcPath* path) { return nc_withdraw_derived(nullptr, nullptr, path); }
// The journal's replays: a deleted path back after its recorded previous (at
// the head when that is gone), changed flag set; a created one taken out.
int nc_path_restore(ListHead* list, NcPath* previous, NcPath* path);
int nc_path_withdraw(AppState* app, ListHead* list, NcPath* path);
// exchanges contents with a changed-record copy; links and mark stay, and so
// do a drill path's hits (journalled on their own; the copy holds no derived
// holes)
int nc_path_swap(NcPath* path, NcPath* copy);
int nc_path_set_changed(NcPath* path);
// kind 1 the expanded list, 2 and 3 the hits, 4 the text hits, 5 to 8 the
// slot or circle list; null for 9 and 10
ListHead* nc_path_locs(NcPath* path);
ListHead* nc_mill_drawn_locs(NcPath* path);
ListHead* nc_mill_expanded(NcPath* path);
ListHead* nc_mill_compensated(NcPath* path);
// what the NC view shows: a mill path's drawn list while compensation is
// suppressed for editing, the compensated list with the view's compensation
// on, else the expanded list (the drawn one before the path is expanded)
ListHead* nc_mill_shown_locs(AppState* app, NcPath* path);
// 1 while editing suppresses compensation: the NC editor record's flag
int nc_comp_suppressed(AppState* app);
// Editing suppresses compensation: the flag is set (with a warning when some
// path is compensated, unless a macro runs or the user switched it off) and
// the routes redrawn as drawn; 1 while suppressed. Restoring clears it,
// re-expands the changed paths and redraws.
int nc_comp_suppress(AppState* app, void* window);
int nc_comp_restore(AppState* app);
// deletes the NC paths of every layer of the design, unjournalled
int nc_data_release(AppState* app);
// drilled text, stop and message: position, text; drilled text: direction
int nc_path_text_xy(NcPath* path, DbPoint* out);
int nc_path_set_xy(NcPath* path, std::int32_t x, std::int32_t y);
const char* nc_path_text(NcPath* path);
int nc_path_set_text(NcPath* path, const char* text);
int nc_path_vertical(NcPath* path);
int nc_path_set_vertical(NcPath* path, int vertical);
int nc_path_slot(NcPath* path, DbPoint* start, DbPoint* end);
int nc_path_set_slot(NcPath* path, std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey);
int nc_path_circle(NcPath* path, DbPoint* centre, std::int32_t* radius);
int nc_path_circle_flags(NcPath* path, int* outside, int* direction);
int nc_path_set_circle(NcPath* path, std::int32_t cx, std::int32_t cy, std::int32_t radius, int outside,
                       int direction);
// sets the pilot tool and the pilot-holes flag with it
int nc_path_set_pilot_tool(NcPath* path, int tool);
// a hit appended to a drill path (kinds 2, 3)
NcLoc* nc_drill_add_hit(AppState* app, NcPath* path, std::int32_t x, std::int32_t y);
const char* nc_path_kind_name(LayerRec* layer, NcPath* path);
// the layer whose path list holds the path
LayerRec* nc_path_owner_layer(AppState* app, NcPath* path);
// Walks: the next path after path (the list's first for null) that matches.
NcPath* nc_layer_first_path(LayerRec* layer);
NcPath* nc_path_next(ListHead* list, NcPath* path);
NcPath* nc_path_next_pcb(ListHead* list, NcPath* path);
NcPath* nc_path_next_panel(ListHead* list, NcPath* path);
NcPath* nc_path_next_of_kind(ListHead* list, NcPath* path, int kind);
NcPath* nc_path_next_pcb_of_kind(ListHead* list, NcPath* path, int kind);
NcPath* nc_layer_first_pcb_path(LayerRec* layer);
NcPath* nc_layer_first_panel_path(LayerRec* layer);
// the size of a tool of the layer's table, 0 when the table or tool is missing
std::int32_t nc_layer_tool_size(LayerRec* layer, int reference);
std::int32_t nc_path_tool_size(LayerRec* layer, NcPath* path);
// 1 when the drill output is Excellon (format 5)
int nc_drill_format_excellon(AppState* app);
// the cut's box, or the tool centre's with centre_only
Box* nc_path_extents(Box* out, AppState* app, LayerRec* layer, NcPath* path, int centre_only);
// every path of the layer; which 0 all, 1 board paths, 2 panel paths
Box* nc_layer_extents(Box* out, AppState* app, LayerRec* layer, int centre_only, int which);

// ---- NC locations (nc_locs.cpp) -------------------------------------------------
// Locations live in doubly linked lists of a path's extension; creation and
// deletion are journalled as record kind 46 (list, location, previous, next).
// The path list passed to deleting functions is where derived holes are
// looked for (null: none).
NcLoc* nc_loc_new(int kind, std::int32_t x, std::int32_t y);
// a new location after "after" (at the head for none), journalled
NcLoc* nc_loc_insert_after(AppState* app, ListHead* list, NcLoc* after, int kind, std::int32_t x, std::int32_t y);
// the same with the kind's data; refresh runs the arc rule on the real
// location before it
NcLoc* nc_loc_insert_data(AppState* app, ListHead* list, NcLoc* after, int kind, std::int32_t x, std::int32_t y,
                          void* data, int refresh);
// kind 2 or 6 with new arc data; nothing made when either allocation fails
NcLoc* nc_loc_insert_arc(AppState* app, ListHead* list, NcLoc* after, int kind, std::int32_t x, std::int32_t y,
                         std::int32_t cx, std::int32_t cy, std::int32_t radius, int direction, int refresh);
// a derived hole (7, 9, 11) at (0, 0) linked both ways with its source
NcLoc* nc_loc_insert_derived(AppState* app, ListHead* list, NcLoc* after, int kind, NcLoc* source);
NcLoc* nc_loc_append_point(AppState* app, ListHead* list, std::int32_t x, std::int32_t y);
NcLoc* nc_loc_append_point_plain(AppState* app, ListHead* list, std::int32_t x, std::int32_t y);
NcLoc* nc_loc_append_hit(AppState* app, ListHead* list, std::int32_t x, std::int32_t y);
NcLoc* nc_loc_append_arc(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, std::int32_t cx,
                         std::int32_t cy, std::int32_t radius, int direction);
NcLoc* nc_loc_append_tab(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, MillTab* tab);
NcLoc* nc_loc_append_extract(AppState* app, ListHead* list, std::int32_t x, std::int32_t y);
NcLoc* nc_loc_append_plunge(AppState* app, ListHead* list, std::int32_t x, std::int32_t y);
NcLoc* nc_loc_append_plunge_arc(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, std::int32_t cx,
                                std::int32_t cy, std::int32_t radius, int direction);
NcLoc* nc_loc_append_plunge_arc_plain(AppState* app, ListHead* list, std::int32_t x, std::int32_t y,
                                      std::int32_t cx, std::int32_t cy, std::int32_t radius, int direction);
NcLoc* nc_loc_append_pilot(AppState* app, ListHead* list, NcLoc* plunge);
NcLoc* nc_loc_append_perforation(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, MillTab* tab);
NcLoc* nc_loc_append_tab_perf(AppState* app, ListHead* list, NcLoc* perforation);
NcLoc* nc_loc_append_symbol_drill(AppState* app, ListHead* list, std::int32_t x, std::int32_t y,
                                  SymbolInst* instance);
NcLoc* nc_loc_append_copy(AppState* app, ListHead* list, NcLoc* symbol_drill);
// links an unlinked location, journalled as created
int nc_loc_link_after(AppState* app, ListHead* list, NcLoc* after, NcLoc* loc);
int nc_loc_move_to_end(AppState* app, ListHead* list, NcLoc* loc);
// moves a location from one list to another after "after" (at the head for
// none), journalled as one change record of kind 46 (the two lists, the
// location, the place it left) that owns nothing
int nc_loc_move_after(AppState* app, ListHead* from, ListHead* to, NcLoc* after, NcLoc* loc);
// the journal's replay of a move: the location leaves whichever of the two
// lists holds it for the other, after "after" (at the head for none, at the
// end when "after" is gone); the place it left goes to *left
int nc_loc_swap_lists(ListHead* a, ListHead* b, NcLoc* loc, NcLoc* after, void** left);
int nc_loc_unlink(ListHead* list, NcLoc* loc);
// unlinks and journals (freed at once, the owning path marked changed, when
// recording is off); clears the pointer
int nc_loc_delete(AppState* app, LayerRec* layer, ListHead* list, NcLoc** loc);
int nc_loc_delete_list(AppState* app, ListHead* paths, ListHead* list);
int nc_loc_list_free(AppState* app, ListHead* paths, ListHead** list);
// frees an unlinked location: its arc data, its derived hole (deleted from
// the drill paths of the path list), its source's link to it
void nc_loc_free(AppState* app, ListHead* paths, NcLoc** loc);
// the nearest following or preceding location that is no tab (3) or
// perforation hole (8)
NcLoc* nc_loc_next_real(NcLoc* loc);
NcLoc* nc_loc_prev_real(NcLoc* loc);
int nc_loc_next_real_xy(NcLoc* loc, DbPoint* out);
// the previous location, round a route whose last location repeats its first
NcLoc* nc_loc_prev_wrap(ListHead* list, NcLoc* loc);
// the next location round such a route; never the last one
NcLoc* nc_loc_next_wrap(ListHead* list, NcLoc* loc);
int nc_loc_is_arc(const NcLoc* loc);
int nc_loc_is_plunge(const NcLoc* loc);
int nc_loc_is_vertex(const NcLoc* loc);
// the position: pilot and tab perforation holes at their source's, symbol
// drill copies at their source's placed by the instance
int nc_loc_pos(const NcLoc* loc, DbPoint* out);
int nc_loc_set_xy(NcLoc* loc, std::int32_t x, std::int32_t y);
NcArcData* nc_arc_data(NcLoc* loc);
int nc_arc_center(NcLoc* loc, DbPoint* out);
std::int32_t nc_arc_radius(NcLoc* loc);
int nc_arc_dir(NcLoc* loc);
int nc_arc_set_center(NcLoc* loc, std::int32_t x, std::int32_t y);
int nc_arc_set_radius(NcLoc* loc, std::int32_t radius);
int nc_arc_set_dir(NcLoc* loc, int direction);
// start, end (swapped for a nonzero direction) and centre; 0 for no arc
int nc_arc_points(NcLoc* loc, DbPoint* start, DbPoint* end, DbPoint* centre);
MillTab* nc_loc_tab_ref(NcLoc* loc);
inline MillTab* nc_loc_tab(NcLoc* loc) { return nc_loc_tab_ref(loc); }
int nc_loc_set_tab_ref(NcLoc* loc, MillTab* tab);
int nc_loc_swap_tab(NcLoc* loc, MillTab** tab);
SymbolInst* nc_loc_symbol_ref(NcLoc* loc);
int nc_loc_set_symbol_ref(NcLoc* loc, SymbolInst* instance);
// the derived hole of a source or the source of a derived hole (kinds 5..11)
NcLoc* nc_loc_link_of(NcLoc* loc);
// a location of the same kind and data appended (kinds 0..6, 8, 10)
NcLoc* nc_loc_append_copy_of(AppState* app, ListHead* list, NcLoc* loc);
// stops with 0 at a derived hole; what was appended stays
int nc_loc_list_copy_into(AppState* app, ListHead* target, ListHead* source);
ListHead* nc_loc_list_dup(AppState* app, ListHead* source);
// moves the source's locations to the target's end
int nc_loc_list_concat(ListHead* target, ListHead* source);
// a symbol-drill copy becomes a plain hit where it stands
int nc_loc_detach_copy(NcLoc* loc);
Box* nc_loc_extents(Box* out, AppState* app, NcLoc* loc, std::int32_t size);
const char* nc_loc_kind_name(LayerRec* layer, NcLoc* loc, int path_kind);
// the path of the path list (any layer's) owning the location list
NcPath* nc_loc_owner_path(ListHead* paths, ListHead* list);
NcPath* nc_loc_list_owner(AppState* app, ListHead* list);
// the path list of the layer one of whose paths owns the location list
ListHead* nc_loc_list_paths(AppState* app, ListHead* list);
NcPath* nc_layer_loc_path(LayerRec* layer, NcLoc* loc);
// The journal's replays of record kind 46.
int nc_loc_restore(ListHead* list, NcLoc* previous, NcLoc* loc, NcLoc* next);
int nc_loc_withdraw(ListHead* list, NcLoc* previous, NcLoc* loc);
// keeps an arc consistent with its end: radius, centre or end points
int nc_arc_refresh(NcLoc* loc);
// a mill path's drawn list starts with a plunge and ends with an extraction
int nc_mill_mark_ends(AppState* app, NcPath* path);
// how a route closes: 1 end on start, 2 start on the last element, 3 end on
// the first element, 0 open
int nc_mill_closure(NcPath* path, std::int32_t tolerance);

// ---- the "*NC_PATHS" section of the design file (nc_sect_paths.cpp) --------------
// Writers: 0 written (or nothing to write), 1 a write failed.
// the keyword (kind + 528) and the nine integers, each followed by a blank
int nc_sect_write_path_head(std::FILE* f, int layer_number, NcPath* path);
// "NC_LOCS", the saved locations, "END_NC_LOCS"
int nc_sect_write_locs(std::FILE* f, ListHead* list);
// one record; a drill path without a saved hit is left out. A path with a
// step-and-repeat number ends with "STEP&REPEAT n" on a line of its own
// (none without one, so files of paths without numbers are unchanged).
int nc_sect_write_path(AppState* app, std::FILE* f, int layer_number, NcPath* path);
// the section over every layer of the list, when some layer has a path
int nc_paths_write(AppState* app, std::FILE* f, ListHead* layers);
// after "NC_LOCS": location lines up to and including the word that ends them
int nc_sect_read_locs(AppState* app, std::FILE* f, ListHead* list);
// one record after its keyword (version 1: nine integers, 0: eight, no panel
// flag); the path is added to its layer (through the load's layer and tool
// maps) in tool order; null when none was made
NcPath* nc_sect_read_path(AppState* app, std::FILE* f, ListHead* layers, int kind, int version);
// the kind of a record keyword (and its version), 0 for another word
int nc_sect_path_keyword(const char* word, int* version);
// after "STEP&REPEAT" following a record: its number, checked against
// the numbers in use (0 and a flagged load when unknown), set on the path
// (null: read and dropped); 1 set
int nc_sect_read_sr(std::FILE* f, NcPath* path);
// after the section word: records up to and including "*END_NC_PATHS",
// each with its optional step-and-repeat number; other words are skipped
// one at a time
int nc_paths_read(AppState* app, std::FILE* f, ListHead* layers);
// The same section inside a footprint or a placed symbol: its records go to
// the owner's NC data, appended in file order. With an instance only the
// plated and unplated drill records are read (their hits pointed at the
// instance); other records are skipped word by word.
int nc_paths_read_owner(AppState* app, std::FILE* f, ListHead* layers, ListHead* data, SymbolInst* instance);
// the owner's section, when some entry holds a path
int nc_paths_write_owner(AppState* app, std::FILE* f, ListHead* data);

// ---- drilled-text hits (nc_text_hits.cpp) ------------------------------------------
// Rebuilds a drilled text's hit list (recording off) with the glyph set of
// the drill output format: 1 rebuilt, 0 without a text or when a hit could
// not be made. The path list is where the old hits' path is marked changed.
int nc_text_make_hits(AppState* app, ListHead* paths, NcPath* text, std::int32_t x, std::int32_t y,
                      std::int32_t size);
// one set and orientation: the list emptied, then the text's glyphs appended
int nc_glyphs_exc_h(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y,
                    std::int32_t size, const char* text);
int nc_glyphs_exc_v(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y,
                    std::int32_t size, const char* text);
int nc_glyphs_sm_h(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y,
                   std::int32_t size, const char* text);
int nc_glyphs_sm_v(AppState* app, ListHead* paths, ListHead* hits, std::int32_t x, std::int32_t y,
                   std::int32_t size, const char* text);

// ---- combining tools (nc_tool_combine.cpp) -----------------------------------------
// Folds the removed tool into the kept one on every layer using the table
// and in the NC data of placed symbols; the kept tool's plating becomes 0
// when the two differed; the removed tool is deleted. Refused (0) for one
// tool into itself.
int nc_tool_combine(AppState* app, int table, int kept, int removed);
int nc_tool_combine_paths(AppState* app, int table, int kept, int removed);
// paths of the removed tool take the kept one; then its drill paths merge
int nc_paths_retool(AppState* app, ListHead* list, int kept, int removed);
// later plated (unplated) drill paths of the tool give their hits to the
// first one and are deleted (journalled)
int nc_paths_merge_drills(AppState* app, ListHead* list, int tool);
// the path's signed compensation offset in the table
std::int32_t nc_path_comp_offset(AppState* app, NcToolTable* table, NcPath* path);

// NC editing: the NC editor's state, add and edit commands, Gerber-to-NC
// conversion, offsets, vertex editing, analysis, sorting, tool-table dialogs
// and files, and the drill report settings.
#pragma once

#include <cstdio>

#include <cstdint>
#include "model/model.h"

// Records of the frame.
struct AppState;

// The NC editor's current choices for adding and editing NC data, one per
// program run, owned by the application state. The two texts are owned heap
// copies without leading or trailing white space, null for none.
struct NcEditorState {
    std::uint32_t table_number;      // current NC tool table, 0 for none
    std::uint32_t tool_ref;          // current tool of that table, 0 for none
    std::uint32_t tab_id;            // current mill-tab definition, 0 for none
    std::uint32_t segment_type;      // new mill segments: 0 line, 1 arc
    std::uint32_t tangent_arc;       // 1: new segments tangent to the previous one
    std::uint32_t circle_outside;    // new circles: 0 inside, 1 outside
    std::uint32_t circle_direction;  // new milled circles: 1 clockwise, else counter-clockwise
    std::uint32_t plated_add;        // 1: new drill hits are plated
    std::uint32_t text_vertical;     // new drilled text: 0 horizontal, 1 vertical
    char* drill_text;                // text of new drilled text
    std::uint32_t opmsg_before;      // 1: a new operator message goes before the selection
    char* opmsg_text;                // text of new operator messages
    std::uint32_t first_last;        // 1: the first/last commands set the first item
    std::uint32_t hide_compensation; // 1 while mill paths show without compensation
    std::uint32_t edit_suppresses_compensation;  // 1 while a path edit switched it off
    std::uint32_t panel_mode;        // 1 while the editor works on the panel's NC data
};

// The application state's editor record (null before start-up).
NcEditorState* nc_add_settings(AppState* app);
// the defaults: everything 0 or none, plated_add 1; nothing drawn
void nced_state_reset(NcEditorState* state);
// frees both texts, then the defaults; the park locations back to (0, 0)
void nced_state_clear(AppState* app, NcEditorState* state);
// makes the table current with its first tool; the toolbar's tool list is
// refilled and the current tool re-highlighted; equal numbers change nothing
void nced_set_current_table(AppState* app, NcEditorState* state, int number);
// makes the tool current; refresh: refill the toolbar's tool list
void nced_set_current_tool_ex(AppState* app, NcEditorState* state, int reference, int refresh);
int nced_set_current_tool(AppState* app, NcEditorState* state, int reference);
// without refilling the toolbar (the toolbar's own fill calls it)
void nced_set_current_tool_quiet(AppState* app, NcEditorState* state, int reference);
// the current tool's paths drawn in a mode (4 highlighted, 0 normal) while
// D-code highlighting is on
void nced_highlight_current_tool(AppState* app, NcEditorState* state, int mode);
// the tool filter of a command (1 any, 2 mill, 3 drill); answers the current
// tool, made the first fitting one when the current tool does not fit
int nced_tool_filter_begin(AppState* app, NcEditorState* state, int type);
// plating of new drill hits: 1 plated, also for no record
std::uint32_t nced_plated_add(NcEditorState* state);
// set by the editor switch: 1 when the NC editor is entered from the Panel editor
void nced_set_panel_mode(NcEditorState* state, int on);
// The checks with which the add commands begin: the current layer, or 0
// after one message box captioned "NC Add".
LayerRec* nced_current_layer(AppState* app);
LayerRec* nced_check_nc_layer(AppState* app);
LayerRec* nced_check_drill_add(AppState* app, int tool_ref);
LayerRec* nced_check_mill_add(AppState* app, int tool_ref);
// one drill hit of the tool at the point on the current layer, in a plated
// or unplated path as the editor's plating says, with the panel flag; one
// undo step; 0 after telling the user why not
int nced_add_drill_hit(AppState* app, std::int32_t x, std::int32_t y, int tool_ref, int panel);
// 1 when merged PCBs placed in the design hold drill data (drill kinds) or
// mill data (mill paths, milled slots and circles): the exports and the
// drill sort leave them out until they are exploded
int nc_merged_drill_data(AppState* app);
int nc_merged_mill_data(AppState* app);

// Records of other subsystems.
struct ListHead;

// Options of the NC drill report; the frame allocates it and the NC code
// initialises it.
struct NcDrillReportSettings {
    std::int32_t first_option;  // 1 after initialisation
};

// ---- feed rates (nced_rates.cpp) ------------------------------------------------
// Stored rates are database units per second. The rate unit: inches per
// minute when mm is 0; with mm, metres per minute for Sieb & Meyer mill
// output (formats 6, 7), else millimetres per second.
double nced_rate_factor(AppState* app, int mm);  // stored × factor = rate unit
double nced_rate_from_stored(AppState* app, int mm, double stored);
// An entry in the rate unit to stored units, truncated toward zero; 0 for a
// negative entry or a result of 2,147,483,647 or more.
int nced_rate_to_stored(AppState* app, int mm, double entry, std::int32_t* out);
// "%1.3f" of the stored value in the rate unit
const char* nced_rate_text(AppState* app, int mm, std::int32_t stored, char* buffer, int size);
// "Inch/Min"; in millimetres "MM/Sec" for Excellon mill output, else "M/Min"
const char* nced_rate_caption(AppState* app, int mm);
// 1 when the design's current units are millimetres
int nced_units_mm(AppState* app);

// ---- tool-table files (nced_nct.cpp) ---------------------------------------------
// The file's format by its first word: 1 "NC_TOOL_TBL", 2 "*DRILLTOOLS",
// 3 "*DRILLTOOLS1", 4 "#Tool"; 0 unrecognised or not opened.
int nced_nct_format(const char* path);
// The table in format 1; 1 written.
int nced_nct_write(AppState* app, NcToolTable* table, const char* path);
// Reads the file into the table by mode: 1 replace, 2 merge with the file's
// definitions winning, 3 merge keeping existing definitions, 4 append after
// the highest reference. The table changes only when the file was read to
// its end with every field whole: 1 done, 0 unrecognised, -1 not opened, -2
// cut short or damaged (shown as an error naming the file and the line).
int nced_nct_read_into(AppState* app, NcToolTable* table, const char* path, int mode);
// The file as a new design table (a format-1 table keeps its number and
// name; design tables that clash are renumbered or renamed, after a question
// unless a macro plays). status: 1 loaded, 0 unrecognised, -1 not opened, -2
// cut short or damaged (shown), -3 the clash question answered No.
NcToolTable* nced_nct_load_new_table(AppState* app, const char* path, int* status);
// A tool whose number (export order) repeats an earlier tool's takes one
// above the highest; 1 when any changed.
int nced_tool_renumber_duplicate_numbers(NcToolTable* table);
int nced_tool_renumber_duplicate_orders(NcToolTable* table);
// "nc_save_table@", "nc_load_table_new@" / "mill_loadlib@"
int nced_cmd_nc_save_table(AppState* app, int table_number, const char* path);
int nced_cmd_nc_load_table(AppState* app, const char* path);
// the four mode loads into the table of that number, made when missing;
// repeated tool numbers and export orders renumbered afterwards
int nced_cmd_nc_load_table_mode(AppState* app, int table_number, const char* path, int mode);

// ---- the tool-table editor's commit (nced_tool_table.cpp) -------------------------
struct NcTool;
// One opening of the tool-table editor: a working copy of one design table.
struct NcToolTableEditor {
    int owned;              // design table number; 0 while the copy stands for a table this opening made
    NcToolTable* copy;      // the working copy, owned by the editor
    int page;               // the rows shown: 0 General, 1 Extended
    int units;              // 0 mils, 1 millimetres
    int first_row;          // index in the copy's tool list of the top row
    int changed;            // a commit of this opening posted a command
    int sort_key;           // display order: 0 tool number, 1 size, 2 export order
    int sort_ascending;     // 1 ascending, 0 descending
};
// The order the table's tools stand in (an empty or one-tool table counts as
// ascending tool number); 0 when none holds.
int nced_tool_table_order_of(NcToolTable* table, int* key, int* ascending);
// The copy's faults: invalid fields (a tool number below 1, a negative size,
// rate, RPM, maximum hits or display size) and duplicate tool numbers refuse
// with a message; then the questions on custom display without CAP, invalid
// link tools, plating against usage and deleted used tools. A refusal
// scrolls the editor to the tool to show. quiet: no message or question, 0
// for any fault that would refuse or ask. 1 when the commit may go on.
int nced_tool_table_validate(AppState* app, NcToolTableEditor* editor, int quiet);
// the field commands of one tool against the design's; 1 when any was posted
int nced_tool_post_changes(AppState* app, NcToolTableEditor* editor, NcTool* design_tool, NcTool* tool);
// Validation, then the differences posted: table type, compensation flag,
// name; deleted tools; added and changed tools with their fields; the
// compensation values; the display order. 1 when committed.
int nced_tool_table_commit(AppState* app, NcToolTableEditor* editor);
// An empty copy on OK: committed when a layer uses the table, else "Table %s
// is empty, delete the table?" (Yes deletes it, No commits, Cancel stays: 0).
int nced_tool_table_empty_ok(AppState* app, NcToolTableEditor* editor);
// Path kinds as bits (1 << kind): drill kinds 2, 3, 4, 6, 8; mill kinds 1,
// 5, 7; drilled text, slots and circles 4, 6, 8.
constexpr unsigned kNcedDrillKinds = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6) | (1u << 8);
constexpr unsigned kNcedMillKinds = (1u << 1) | (1u << 5) | (1u << 7);
constexpr unsigned kNcedDrilledShapeKinds = (1u << 4) | (1u << 6) | (1u << 8);
// 1 when a path of one of the kinds with at least one location has the tool,
// on a layer that has the table assigned
int nced_tool_used_by_kinds(AppState* app, int table_number, int reference, unsigned kinds);
inline int nced_tool_drill_used(AppState* app, int table_number, int reference)
{
    return nced_tool_used_by_kinds(app, table_number, reference, kNcedDrillKinds);
}
inline int nced_tool_mill_used(AppState* app, int table_number, int reference)
{
    return nced_tool_used_by_kinds(app, table_number, reference, kNcedMillKinds);
}
// The tool's hits, plunges or milled shapes over the layers of the table and
// the placed symbols' NC data, step-and-repeat images counted.
long nced_tool_usage_count(AppState* app, int table_number, int reference);

// ---- the tool-table editor's dialog (nced_tool_table_dlg.cpp) ---------------------
// NC_TOOL_TBL_DLG on the design table of that number; 0 first asks for a
// new table (its Cancel ends at once). Afterwards the Tables menu is rebuilt
// and, when a commit posted changes, the NC paths re-expanded and the view
// redrawn. 5060 for OK, 5061 for Cancel, 0 when it did not open.
int nced_tool_table_dialog(AppState* app, int number);
int nced_tool_table_open(AppState* app, int number);
// NC_NEW_TOOL_TBL_DLG: the table made in the design (its number, 0 for
// Cancel); in update mode the copy's name and kind (1 for OK)
int nced_tool_table_new_dialog(AppState* app, plat::HWND owner);
int nced_tool_table_update_dialog(AppState* app, plat::HWND owner, NcToolTable* copy);
// NC_LOAD_TOOL_TBL_DLG: how the editor loads a tool-table file; 0 for Cancel
constexpr int kNctLoadNew = 3000, kNctLoadReplace = 3001, kNctLoadAppend = 3002, kNctLoadMergeNew = 3011,
              kNctLoadMergeKeep = 3012;
int nced_nct_load_action_dialog(AppState* app, plat::HWND owner);
// NC_TOOL_DELETE_DLG and NC_TBL_COMBINE_TOOLS on the editor's working copy
// (combining posts "nc_combine_tool@" for the design table of its number)
int nced_tool_delete_dialog(AppState* app, plat::HWND owner, NcToolTable* copy);
int nced_tool_combine_dialog(AppState* app, plat::HWND owner, NcToolTable* copy);

// ---- export orders (nced_export_order.cpp) -------------------------------------
// 1 when every tool of the table has an export order of 1..99 that no
// earlier tool has; otherwise the others are renumbered with the lowest free
// orders, in list order, and 0 is returned. A full table's hundredth tool
// receives 100, which counts as valid afterwards.
struct NcToolTable;
int nced_export_order_repair(NcToolTable* table);
inline int nc_tbl_check_export_order(NcToolTable* table) { return nced_export_order_repair(table); }
// One row of the export-order list: a tool whose order is the first of its
// value in list order (repeated or negative orders get no row).
struct ExportOrderRow {
    ExportOrderRow* next;
    std::int32_t reference;
    std::int32_t number;
    char number_text[12];       // "%d"
    std::int32_t size;          // database units
    char size_text[30];         // the size in the current units, trimmed
    char type_text[8];          // "Either", "Mill", "Drill", "None"
};
// the rows in export order 0, 1, 2 ...; the caller frees them
ExportOrderRow* nced_export_rows_build(AppState* app, NcToolTable* table);
void nced_export_rows_free(ExportOrderRow** rows);
// stable sorts by size or tool number, ascending; the reversed sequence
ExportOrderRow* nced_export_rows_sort_size(ExportOrderRow* rows);
ExportOrderRow* nced_export_rows_sort_number(ExportOrderRow* rows);
ExportOrderRow* nced_export_rows_reverse(ExportOrderRow* rows);
// the listed tools take the orders 1, 2, 3 ... in row order
void nced_export_rows_apply(NcToolTable* table, ExportOrderRow* rows);
// TOOL_EXPORT_ORDER on the table (the editor's working copy): rows dragged
// by mouse, sorted or reversed; OK gives the listed tools the orders 1, 2,
// 3 ... in row order. 1 for OK, 0 for Cancel.
int nced_export_order_dialog(AppState* app, plat::HWND owner, NcToolTable* table);
// A layer's paths in a stable selection order: drill kinds (2, 3, 4, 6, 8)
// before the others, then by their tools' export order (a tool missing from
// the table after the present ones); optional stops and operator messages
// travel with the path before them. Not journalled.
int nced_sort_paths(AppState* app, NcToolTable* table, ListHead* paths);
// nced_sort_paths on every layer using the table / every NC data layer
int nced_apply_export_order(AppState* app, NcToolTable* table);
int nced_sort_by_export_order(AppState* app);
inline int nced_reorder_layer_paths(AppState* app) { return nced_sort_by_export_order(app); }
// ---- machining order (nced_order.cpp) ----------------------------------------------
// The sort metric's modes: 0 plain distance, 1 a point below the current one
// (2 left of it) counts nearer by how far it lies outside half the band.
// Each tool of the layer's table in table order: mill features by nearest
// start from (x, y); drill hits and features by the metric. Objects no
// candidate reaches (715,000,000 or farther) follow in their old order. Not
// undoable: the journal is cleared.
int nced_sort_mill_nearest(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y);
int nced_sort_drill_nearest(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, int mode,
                            std::int32_t band);
// One tool's drill hits from the hit nearest the start to the hit nearest
// the end (which goes last); without either the message (module 781, 5 or 6)
// is shown, copied into the buffer, and 0 returned.
int nced_sort_drill_between(AppState* app, LayerRec* layer, int tool, std::int32_t sx, std::int32_t sy,
                            std::int32_t ex, std::int32_t ey, int mode, std::int32_t band, char* message,
                            int size);
// A path or hit reference (kinds 45, 46) moved right before or after
// another of the same layer, paths split where a hit lands between hits of
// another tool; an emptied drill path is deleted.
int nced_order_move_before(AppState* app, ItemRef* a, ItemRef* b);
int nced_order_move_after(AppState* app, ItemRef* a, ItemRef* b);
// the reference moved before the first (after the last) object of its tool
// among the layer's drill-kind or mill-kind paths
int nced_order_drill_first(AppState* app, ItemRef* r);
int nced_order_drill_last(AppState* app, ItemRef* r);
int nced_order_mill_first(AppState* app, ItemRef* r);
int nced_order_mill_last(AppState* app, ItemRef* r);
// nonzero when With Compensation may be used
int nc_compensation_data_flag();
// the NC data refreshed after the NC output formats changed (or the Panel
// editor was entered): every NC path of the current list expanded again,
// since compensation and snapping follow the formats
int nc_drill_report_refresh(AppState* app);
// clears the NC editor's remembered state
inline void nc_edit_state_reset(AppState* app) { nced_state_clear(app, nc_add_settings(app)); }
// 1 when the NC editor was entered from the Panel editor
int nc_entered_from_panel(AppState* app);
// The NC editor's Tables menu rebuilt (nced_table_menu.cpp): a separator
// (1249), the design's first six tables "%d: %s" (1242..1247) and, with more
// tables, "More Tables..." (1248); the menu bar redrawn.
int nced_tool_table_menu_rebuild(AppState* app);
inline int nc_menu_setup(AppState* app) { return nced_tool_table_menu_rebuild(app); }
inline int nced_tool_menu_rebuild(AppState* app) { return nced_tool_table_menu_rebuild(app); }
// the number of the table behind entry position (0..5) of the last rebuild, 0 none
int nced_tool_table_menu_number(int position);
// zeroes it and sets its first option to 1
int nc_report_settings_init(NcDrillReportSettings* settings);
// releases what it holds and initialises it again
int nc_report_settings_reset(AppState* app, NcDrillReportSettings* settings);
// 1 when the NC editor works on panel-level NC data
int nced_panel_mode(AppState* app);
// the NC editor's view flag: 1 while mill paths show their drawn list (the
// view without compensation, or a path edit's suppression)
int nced_view_flag(AppState* app);
// plating setting of the drill-hit command (1 plated)
inline int nced_plated_setting(NcEditorState* state) { return int(nced_plated_add(state)); }
// the current NC tool's data highlighted in the view while D-code
// highlighting is on; 0 when nothing could be drawn
int nced_tool_highlight_draw(AppState* app);
// NC context values the toolbar shows: drilled-text direction (1 vertical),
// circle inside/outside (1 outside) and direction (1 clockwise)
int nc_drill_text_vertical(AppState* app);
int nc_circle_outside(AppState* app);
int nc_circle_clockwise(AppState* app);
// command 1216: inverts the NC view's compensation flag
int nc_toggle_compensation_view(AppState* app);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 1237
int cmd_analysis_check_drill(AppState* app);
// command 1236
int cmd_analysis_check_mill(AppState* app);
// command 1206 (the frame's name for nced_add_drill_hit_cmd)
int nced_add_drill_hit_cmd(AppState* app, int x, int y, int event);
int cmd_nc_add_drill_hit(AppState* app, int x, int y, int event);
// command 1207
int cmd_nc_add_drilled_circle(AppState* app, int x, int y, int event);
// command 1208
int cmd_nc_add_drilled_slot(AppState* app, int x, int y, int event);
// command 1210
int cmd_nc_add_mill_path(AppState* app, int x, int y, int event);
// command 1213
int cmd_nc_add_mill_tab(AppState* app, int x, int y, int event);
// command 1211
int cmd_nc_add_milled_circle(AppState* app, int x, int y, int event);
// command 1212
int cmd_nc_add_milled_slot(AppState* app, int x, int y, int event);
// command 1215
int cmd_nc_add_operator_msg(AppState* app, int x, int y, int event);
// command 1214
int cmd_nc_add_optional_stop(AppState* app, int x, int y, int event);
// command 1264
int cmd_nc_change_drill_first_last(AppState* app, int x, int y, int event);
// commands 1233, 1234
int cmd_nc_change_drill_order(AppState* app, int x, int y, int event, int arg);
// command 1280
int cmd_nc_change_mill_first_last(AppState* app, int x, int y, int event);
// command 1202
int cmd_nc_change_path_properties(AppState* app, int x, int y, int event);
// command 1254
int cmd_nc_edit_add_millvtx(AppState* app, int x, int y, int event);
// command 1276
int cmd_nc_edit_addvtxatintersection(AppState* app, int x, int y, int event);
// command 1260
int cmd_nc_edit_change_compensation(AppState* app, int x, int y, int event);
// command 1204
int cmd_nc_edit_change_drill_hit(AppState* app, int x, int y, int event);
// command 1205
int cmd_nc_edit_change_mill_tab(AppState* app, int x, int y, int event);
// command 1203
int cmd_nc_edit_change_path_dir(AppState* app, int x, int y, int event);
// command 1261
int cmd_nc_edit_change_pilot_holes(AppState* app, int x, int y, int event);
// command 1262
int cmd_nc_edit_change_tool(AppState* app, int x, int y, int event);
// command 1201
int cmd_nc_edit_delete_mill_tab(AppState* app, int x, int y, int event);
// command 1255
int cmd_nc_edit_delete_millseg(AppState* app, int x, int y, int event);
// command 1252
int cmd_nc_edit_delete_millvtx(AppState* app, int x, int y, int event);
// command 1251
int cmd_nc_edit_move_milltab(AppState* app, int x, int y, int event);
// command 1253
int cmd_nc_edit_move_millvtx(AppState* app, int x, int y, int event);
// command 1275
int cmd_nc_edit_move_plunge_extract(AppState* app, int x, int y, int event);
// command 1278: selected mill paths of the current NC data layer converted
// with the toolbar's arc type as one undo step
int cmd_nc_edit_segments_to_arcs(AppState* app, int x, int y, int event);
// Runs of points and plunges (tabs passed over) of a mill path's drawn list,
// each ended by the next location of another kind, handed to the arc finder
// with a tolerance of the tool size / 40; every arc found replaces its inner
// locations and its first location by one arc location. The arcs made.
int nced_segs_to_arcs_path(AppState* app, LayerRec* layer, NcPath* path, int type);
// the selected NC paths converted in selection order under a progress
// meter, re-expanded and drawn highlighted; the arcs made
int nced_segs_to_arcs_selection(AppState* app, int type);
// command 1235
int cmd_nc_set_sr_image_order(AppState* app);
// commands 1256, 1257
int cmd_nc_show_mill_moves(AppState* app, int x, int y, int event, int arg);
// command 1232
int cmd_nc_sort_mill_paths(AppState* app, int x, int y, int event);
// command 1248
int cmd_nc_table_more(AppState* app);
// commands 1242, 1243, 1244, 1245, 1246, 1247
int cmd_nc_table_select(AppState* app, int arg);
// commands 1120, 1239
int cmd_nc_tool_table_dialog(AppState* app, const char* arg);
// command 1230
int cmd_nc_utils_offset_mill_path(AppState* app, int x, int y, int event);
// command 1217
int cmd_nc_view_path_direction(AppState* app);
// command 1209
int cmd_nced_add_drill_text(AppState* app, int x, int y, int event);
// commands 1224 and 1225 (the frame's names for the Find Tab and Find Tool
// handlers)
int nced_find_tab_cmd(AppState* app, int x, int y, int event);
int nced_find_tool_cmd(AppState* app, int x, int y, int event);
int cmd_nced_info_find_tabs(AppState* app, int x, int y, int event);
int cmd_nced_info_find_tool(AppState* app, int x, int y, int event);
// command 1258
int cmd_nced_info_show_set_park_locations(AppState* app);
// command 638
int cmd_nced_tables_define_mill_tabs(AppState* app);
// command 1240
int cmd_nced_tables_delete_nc_tool_table(AppState* app);
// NC_TBL_LIST_DLG: the number of the table chosen, 0 for none or Cancel
int nced_tool_table_choose(AppState* app);
// command 1227
int cmd_nced_utilities_gerber_to_drill(AppState* app);
// a new last layer of the NC type, its file named after it with the
// extension of the file kind (drill 1002, mill 1003)
LayerRec* nced_new_nc_layer(ListHead* layers, int file_kind);
// command 1228
int cmd_nced_utilities_gerber_to_mill(AppState* app);
// command 1229
int cmd_nced_utilities_nc_data_to_gerber(AppState* app);
// command 1279
int cmd_nced_utilities_segregate_drills(AppState* app);
// command 1231
int cmd_nced_utilities_sort_drill_hits(AppState* app, int x, int y, int event);
// command 1263
int cmd_tables_nc_tool_tables(AppState* app);
// command 622
int cmd_util_drill_create(AppState* app);
// macro command 10202
int mc_drill_create(AppState* app, int a1, const char* text);
// macro command 10492
int mc_drill_create_unplated(AppState* app, int a1, const char* text);
// macro command 10146: the pick-first-and-last flag of the drill sort
int mc_drill_firstlast(int a1);
// macro command 10202
int mc_drill_new_report(AppState* app);
// macro command 10092
int mc_drill_sort(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10093: scheme (0 ScanX, 1 ScanY, 2 Closest), scan width in
// database units, drill layer number
int mc_drill_sort_set(AppState* app, int a1, int a3, int a4);
// The drill sort's settings, kept for the program run (the reset gives the
// start values: ScanX, 50 mil, no layer, no picking).
struct NcDrillSortSettings {
    int scheme;
    int scan_width;
    int layer;
    int first_last;
    int first_tool;  // tool of the picked first hit, 0 none
};
const NcDrillSortSettings* nced_drill_sort_settings();
NcDrillSortSettings* nced_drill_sort_settings_mut();
void nced_drill_sort_settings_reset();
// ---- the order and sort commands (nced_sort_cmds.cpp) ----
// The nearest object of the filter within the object-snap distance (0 when
// object snap is off), skipping the highlighted one; with a required tool an
// object of another tool is refused with the same-tool message. The picked
// object is drawn highlighted; null for none.
ItemRef* nced_order_pick(AppState* app, SelectionFilter* filter, std::int32_t x, std::int32_t y, int required_tool);
// Sort Mill Paths on the current layer from the mill start park location
int nced_sort_mill(AppState* app);
// "drill_sort@": the current layer's drill data from the drill start park
// location, or one tool from the first to the last point when picking
int nced_sort_drill(AppState* app, std::int32_t fx, std::int32_t fy, std::int32_t lx, std::int32_t ly);
// command 1231
int nced_sort_drill_pick(AppState* app, int x, int y, int event);
// NC_SR_ORD_DLG: 1 for OK (the changed settings posted), 0 for Cancel
int nced_sr_order_dialog(AppState* app);
// NC_SEG_DRL_DLG; 1 when OK posted the segregation
int nced_segregate_dialog(AppState* app);
// macro command 10968
int mc_gerber2mill_set_fix_errors(int a1);
// macro command 10907
int mc_nc_add_drilled_text(AppState* app, int a1, int a2, int a3, int a4,
                           int a5, const char* text);
// macro command 10884
int mc_nc_analysis_drill_errors(AppState* app, int a1, int a2, int a3, int a4,
                                int a5);
// macro command 10902
int mc_nc_analysis_mill_errors(AppState* app, int a1, int a2, int a3, int a4);
// macro command 10885
int mc_nc_change_compensation(AppState* app, int a1, int a2);
// macro command 10773
int mc_nc_change_drill_hit(AppState* app, int a1, int a2);
// macro command 10774 (the executor's name for nced_change_tab_cmd)
int nced_change_tab_cmd(AppState* app, int a1);
int mc_nc_change_mill_tab(AppState* app, int a1);
// macro command 10886
int mc_nc_change_pilotholes(AppState* app, int a1);
// macro command 10887
int mc_nc_change_tool(AppState* app, int a1);
// macro command 10856
int mc_nc_exp_tool_order_by_toolnum(AppState* app, int a1);
// macro command 10857
int mc_nc_exp_tool_order_by_toolsize(AppState* app, int a1);
// macro command 10858
int mc_nc_exp_tool_reverse_order(AppState* app, int a1);
// macro command 10770
int mc_nc_gerber_to_drill(AppState* app, int a1, int a2, int a3, int a4,
                          int a5, const char* text);
// macro command 10771
int mc_nc_gerber_to_mill(AppState* app, int a1, int a2, int a3, int a4, int a5,
                         const char* text);
// macro command 10742
int mc_nc_load_table_append(AppState* app, int a1, const char* text);
// macro command 10741
int mc_nc_load_table_ignore(AppState* app, int a1, const char* text);
// macro command 10740
int mc_nc_load_table_overwrite(AppState* app, int a1, const char* text);
// macro command 10739
int mc_nc_load_table_replace(AppState* app, int a1, const char* text);
// macro command 10772
int mc_nc_ncdata_to_gerber(AppState* app, int a1, int a2);
// macro command 10859
int mc_nc_offset_all_mill_paths(AppState* app, int a1, int a2);
// macro command 10861
int mc_nc_offset_mill_path_data(AppState* app, int a1, int a2);
// macro command 10860
int mc_nc_offset_mill_path_parms(AppState* app, int a1, int a2, int a3);
// macro command 10766
int mc_nc_reverse_path_direction(AppState* app);
// macro command 11092
int mc_nc_segregate_drills(AppState* app, int a1, int a2, int a3, int a4,
                           int a5);
// macro command 10908
int mc_nc_set_circ_dir(AppState* app, NcEditorState* nc, int a1);
// macro command 10909
int mc_nc_set_circ_inout(AppState* app, NcEditorState* nc, int a1);
// macro command 10957
int mc_nc_set_drill_text_cmd(AppState* app, NcEditorState* nc, int a1);
// macro command 10956
int mc_nc_set_drill_text_text(AppState* app, NcEditorState* nc,
                              const char* text);
// macro command 10893
int mc_nc_set_FirstOrLast(AppState* app, NcEditorState* nc, int a1);
// macro command 10969
int mc_nc_set_fix_drill_errors(int a1, int a2);
// macro command 10795
int mc_nc_set_mill_path_seg_type(AppState* app, NcEditorState* nc, int a1);
// macro command 10796
int mc_nc_set_mill_path_tang_arc(AppState* app, NcEditorState* nc, int a1);
// macro command 10821
int mc_nc_set_operator_msg_pos(AppState* app, NcEditorState* nc, int a1);
// macro command 10820
int mc_nc_set_operator_msg_text(AppState* app, NcEditorState* nc,
                                const char* text);
// macro command 10762
int mc_nc_set_path_circle_radius(AppState* app, int a1);
// macro command 10763
int mc_nc_set_path_circle_side(AppState* app, int a1);
// macro command 10759
int mc_nc_set_path_compensation(AppState* app, int a1, int a2);
// macro command 10760
int mc_nc_set_path_feedrate(AppState* app, int a1);
// macro command 10825
int mc_nc_set_path_msg_text(AppState* app, const char* text);
// macro command 10758
int mc_nc_set_path_pilottoolref(AppState* app, int a1);
// macro command 10764
int mc_nc_set_path_text(AppState* app, const char* text);
// macro command 10765
int mc_nc_set_path_text_direction(AppState* app, int a1);
// macro command 10757
int mc_nc_set_path_toolref(AppState* app, int a1);
// macro command 10761
int mc_nc_set_path_type(AppState* app, int a1);
// macro command 10864
int mc_nc_set_start_end(AppState* app, int which, int a1, int a2);
// macro command 10889
int mc_set_current_tabid(AppState* app, NcEditorState* nc, int a1);
// macro command 10283, 10888
int mc_set_drill_tool(AppState* app, NcEditorState* nc, int a1);
// macro command 10823
int mc_set_nc_plated_add_drill(AppState* app, NcEditorState* nc, int a1);

// The NC editor as the data model asks about it.
inline int nc_editor_on_panel(AppState* app) { return nced_panel_mode(app); }
inline int nc_tool_select_table(AppState* app, void*, int number)
{
    nced_set_current_table(app, nc_add_settings(app), number);
    return 1;
}

// applies edit operation op to an NC path with the session's edit
// transformation: 2, 5, 6, 7 and 15 in place (the path returned, expanded
// again); 3 returns a transformed copy inserted in tool order; 4 deletes it
// (journalled; null returned); others nothing
NcPath* nced_path_edit(AppState* app, LayerRec* layer, NcPath* path, int op);

// ---- read by the macro language's system variables ----------------------------
// The NC editor's current tool table and tool reference.
int nced_current_table(AppState* app);
int nced_current_tool_ref(AppState* app);
// 1 when NC data of a layer uses the tool (nced_tool_is_used).
int nced_tool_is_used(AppState* app, int table_number, int reference);
inline int nc_tool_is_used(AppState* app, int table, int ref) { return nced_tool_is_used(app, table, ref); }
// An NC feed value (database units per second) in the rate unit of the
// user's current units (nced_rate_from_stored).
double nc_feed_for_unit(AppState* app, double value);
// ---- machine park locations (nced_park.cpp) --------------------------------------
// Points 0 drill start, 1 drill end, 2 mill start, 3 mill end, database units;
// one set for board NC data and one for the panel's (the editor's panel mode
// chooses). They live for the program run and are reset with the design.
constexpr int kParkPoints = 4;
struct ParkPoint {
    std::int32_t x, y;
};
struct ParkLocations {
    ParkPoint board[kParkPoints];
    ParkPoint panel[kParkPoints];
};
ParkLocations* nced_park_locations();
// the set of the NC editor's current mode
ParkPoint* nced_park_current_set(AppState* app);
void nced_park_reset();
// The "*PARK_POSITIONS" section of the board's (panel 0) or the panel's set:
// the writer writes head, four "PARK_POSITION x y" lines and end word (0
// written, 1 a write failed); the reader is called after the head and reads
// up to four points and the word that ends them (points not in the file keep
// their values).
int nced_park_write(std::FILE* stream, int panel);
int nced_park_read(std::FILE* stream, int panel);
// the design file's and the panel block's callers: selector null for the board
inline int park_positions_read(std::FILE* stream, void* selector) { return nced_park_read(stream, selector ? 1 : 0); }
inline int park_positions_write(std::FILE* stream, void* selector) { return nced_park_write(stream, selector ? 1 : 0); }
// after a mill (machine 2) or drill (3) origin was placed: asks whether both
// park points of that machine go to (x, y); 1 when they were set
int nced_park_ask_origin(AppState* app, std::int32_t x, std::int32_t y, int machine);
// The machine moves of the tool on the layer (machine 2 mill, 3 drill) as
// exclusive-or feedback from the start to the end park location of the
// current mode's set; a second drawing erases them. 1 when the tool has a
// feature on the layer.
int nced_moves_draw(AppState* app, LayerRec* layer, int machine, int tool);
// the moves of the current tool on the current layer drawn (anything shown
// before erased first) and remembered; hide erases what is shown
int nced_moves_show(AppState* app, int machine);
void nced_moves_hide(AppState* app);
// Around a paint of the view, which replaces the picture under the moves
// shown: before it, a paint of part of the view takes them off (else the
// rest would stay where the next hide no longer finds them); after it they
// are drawn again. _begin answers whether moves are shown.
int nced_moves_paint_begin(AppState* app, int partial);
void nced_moves_paint_end(AppState* app, int shown);
// commands 1256 (machine 2) and 1257 (3): the moves of the tool of a picked path
int nced_show_moves(AppState* app, int x, int y, int event, int machine);


// ---- drill hits, Find Tool and Find Tab, the NC feedback ------------------------
// What draw_nc_feedback (display.h) draws at the cursor (x, y) for its kind:
// the drill marker is a circle of the current tool's size.
constexpr int kNcFeedbackDrillMarker = 1;
// the hits of a drilled-text preview (the path in c, hits about the origin)
// moved to the cursor, each a circle of the tool's size
constexpr int kNcFeedbackDrillText = 2;
// half the current tool's size in the current layer's table, else 635,000
std::int32_t nced_drill_marker_radius(AppState* app);
// The selection filled with everything that uses the tool of the current
// layer's table on the layers that are on and share the table (paths of the
// tool, plunges it pilots, perforations it drills), or every placed tab of
// the id; shown and highlighted. 0 after telling the user why not.
int nced_find_tool(AppState* app, int tool_ref);
int nced_find_tab(AppState* app, int tab_id);

// ---- drilled text ----------------------------------------------------------------
// Folds a drilled text to upper case in place and checks it against the drill
// output format (with Excellon a comma becomes a blank): 0 every character
// drillable (also for no text), 1 an empty text or none drillable, 2 some
// not. Each rejected character is listed as "'c', " while it fits in size.
int nced_text_drillable(AppState* app, char* text, char* rejected, int rejected_size);

// ---- panel symbol drills -----------------------------------------------------------
// A placed panel symbol's drills, chosen from the tools in use on each NC
// layer, kept as the instance's own paths (symbol coordinates) and mirrored
// as linked copies into panel-level drill paths of the NC layers. Status:
// 1 a tool number does not exist on the layer, 2 a smallest/largest choice
// fell back to the end of its list, 4 a sequence does not fit; combined.
struct SymbolInst;
int nced_symbol_drills_build(AppState* app, LayerRec* layer, SymbolInst* instance);
int nced_add_symbol_drills(AppState* app, SymbolInst* instance);
int nced_remove_symbol_drill_copies(AppState* app, SymbolInst* instance);
inline int nced_remove_symbol_drills(AppState* app, SymbolInst* instance)
{
    return nced_remove_symbol_drill_copies(app, instance);
}
// deletes the instance's own drills (with their copies) and entries; their
// layers go into layers (up to capacity); the number of entries
int nced_strip_symbol_drills(AppState* app, SymbolInst* instance, LayerRec** layers, int capacity);
// stripped, built again on each layer it had (the last layer's status), copied
int nced_rebuild_symbol_drills(AppState* app, SymbolInst* instance);
int nced_rebuild_all_symbol_drills(AppState* app);
int nced_strip_all_symbol_drills(AppState* app);
int nced_add_all_symbol_drills(AppState* app);

// ---- Gerber to NC drill --------------------------------------------------------------
// The flashes of the source layer that pass the D-code range list become
// drill hits on the target NC layer (a new one for a number no layer has),
// in a tool table of its own, the numbered one or a new drill table; the
// number of hits made. Clears the undo journals.
int nced_gerber_to_drill(AppState* app, int source_number, int target_number, int table_number, int plated,
                         int remove_redundant, const char* dcodes);
// the templates of the Gerber to NC Drill and NC Data To Gerber dialogs
void res_register_nced_conversion_templates();

// ---- NC data to Gerber ---------------------------------------------------------------
// One path drawn onto the target layer (the panel's lists for a panel path)
// with its tool's aperture; what it makes is also listed in refs when given.
int nced_path_to_gerber(AppState* app, ListHead* refs, LayerRec* nc_layer, NcPath* path, LayerRec* target);
// a referenced NC path, or a referenced hit (or copied hit) as one flash; a
// target layer that is off is switched on
int nced_ref_to_gerber(AppState* app, ListHead* refs, ItemRef* ref, LayerRec* target);
// every path of the source layer onto the target (a new Graphic layer for a
// number no layer has), which is switched on
int nced_ncdata_to_gerber(AppState* app, int source_number, int target_number);
// Around the export of an NC data layer: its paths drawn onto itself, and
// exactly that removed again; neither is journalled. Other layers are left
// alone (0).
int nced_export_begin(AppState* app, LayerRec* layer, plat::HWND owner);
int nced_export_end(AppState* app, LayerRec* layer);

// ---- tool maps of imported NC data (nced_toolmap.cpp) -------------------------
struct NcTool;
// For one target table, which tool reference each incoming tool number (or
// reference) was given; entries are appended and looked up from the first.
struct NcToolMapEntry {
    int key;                 // incoming tool number or reference
    int reference;           // the tool's reference in the target table
    NcToolMapEntry* next;
};
struct NcToolMap {
    NcToolMapEntry* first;
    NcToolMapEntry* last;
    NcToolTable* table;      // the target table
    int reuse;               // 1: size matches are tried for numbers never seen
};
// The tool's map mark: set on tools a map made.
int nc_tool_map_mark(NcTool* tool);
int nc_tool_set_map_mark(NcTool* tool, int mark);  // 1 when it changed
void nc_tbl_clear_map_marks(NcToolTable* table);
// an empty map over the table; every tool's map mark cleared
void nced_tool_map_init(NcToolMap* map, NcToolTable* table, int reuse);
// entries freed; the map left empty without a table
void nced_tool_map_free(NcToolMap* map);
// the mapped reference, 0 when the key is not mapped
int nced_tool_map_lookup(const NcToolMap* map, int key);
// Each answers the reference of the tool the key was given (0 when no tool
// could be made), deciding and entering it on the key's first mention.
int nced_tool_map_by_number(NcToolMap* map, int number, int type);
int nced_tool_map_by_size(NcToolMap* map, int number, std::int32_t size, int type);
int nced_tool_map_by_ref(NcToolMap* map, int reference, std::int32_t size, int number, int type);
// the smallest tool number 1, 2, 3 ... that no tool of a matching type has
int nced_tool_free_number(NcToolTable* table, int type);

// ---- the NC word reader (nced_words.cpp) ----------------------------------------
// One word of an NC block as read.
struct NcWord {
    char letter;             // upper case
    int kind;                // 0 no number, 1 whole number, 2 decimal number
    long whole;              // kind 1
    double decimal;          // kind 2
    int has_value;           // 1 when a number was read, or an X or Y without digits
    int zero_hint;           // 1 leading zeros written, 0 trailing zeros written, 2 neither or unknown
};
// Reads the word at *position and advances past it: 0 at the end of the block
// ('*', or the text's end), else 1. A whole number of a letter in padded with
// fewer digits than digits gets its suppressed trailing zeros back. The
// number is taken up to 512 characters, its padding included. A number taken
// that does not read whole (a sign alone, two decimal points, a point without
// digits, a whole number beyond a long, a decimal beyond a double) gives -1
// with only the letter set (kind 0, has-value 0), past the text taken.
int nced_nc_word_read(const char* text, int* position, const char* padded, int digits, NcWord* out);
// A value read into database units: kind 2 from millimetres (unit 1) or
// inches, kind 1 as whole / divisor in the unit (1 mm, 2 inches, 3 database
// units, else mils); answers 3 for those, else the kind with nothing set.
int nced_nc_value_to_db(long whole, double decimal, int unit, long divisor, int kind, std::int32_t* out);
// 1 for the Excellon header versions 3, 4, 7 and 8
int nc_excellon_ver_flag(int version);

// ---- drill hits from padstacks and the drill report (nced_pst_drills.cpp) -------
// The layer (created when missing) named by the text as its file name,
// emptied, given the padstacks' tool table and a hit per assigned drill tool
// at every loose via, net via and component pin (shared footprints skipped)
// whose padstack's plating fits; drawn, then reported. 0 when a hit could
// not be made.
int nced_drill_create(AppState* app, int layer_number, const char* text, int plated);
// the same after making the layer an NC data layer, On, named by the text
int nced_drill_create_layer(AppState* app, int layer_number, const char* text, int plated);
// Appends the layer's holes per tool to the drill report file; 0 when the
// file cannot be opened. Tells the user unless a macro runs.
int nced_drill_report(AppState* app, LayerRec* layer);
// the report file: the current editor's design name ("drill" without one)
// with the drill reports' extension, in the working folder
char* nced_drill_report_name(AppState* app, char* out, int size);

// ---- the NC side of the selection edits (nced_select.cpp) -----------------------
struct NcLoc;
// A drill hit (kind 1) of the path edited with the session's edit transform:
// operations 2, 5, 6, 7 and 15 move it, 3 appends a moved copy to the path's
// hits (the copy returned), 4 deletes it (journalled). A mill tab (kind 3)
// deleted by operation 4 (nced_tab_delete_at). Other kinds and operations:
// nothing, null.
NcLoc* nced_loc_edit(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc, int op);

// ---- mill-path geometry checks (nced_millcheck.cpp) -----------------------------
// A segment starts at each real location (no tab or perforation hole) and
// ends at the next real one; vertex lists (optional) receive the crossings.
struct DbPoint;
// 1 for an arc (kinds 2, 6) on the cutter's inner side (direction 0 with
// side 1, 1 with side 2) whose radius is at most the offset's magnitude
int nced_arc_implodes(NcLoc* arc, int side, std::int32_t offset);
// the crossing points of the segments starting at a and b; the end that
// neighbouring segments share (also the closing and the first segment of a
// closed list) is not a crossing
int nced_segment_crossings(ListHead* list, NcLoc* a, NcLoc* b, ListHead* vertices);
// the crossings of every two segments of the list (none below 4 locations;
// the first and the closing segment are not paired)
int nced_path_self_crossings(ListHead* list, ListHead* vertices);
// 1 with the first later segment that crosses a's and the first crossing point
int nced_path_first_crossing(ListHead* list, NcLoc* a, NcLoc** segment, DbPoint* point);
// the length of the segment that starts at the location (along an arc)
double nced_seg_length(NcLoc* loc);

// ---- mill-path clean-up (nced_millfix.cpp) ----------------------------------------
// Each works on a copy with undo recording off and then replaces the list's
// contents (journalled as deletions and creations); the layer's path owning
// the list is flagged for re-expansion.
// the work done on the copy; 0 when the copy could not be made (list kept)
int nced_locs_rebuild(AppState* app, LayerRec* layer, ListHead* list,
                      void (*work)(AppState* app, ListHead* copy, void* context), void* context);
// straight points on the way between their neighbours dropped, arcs of one
// circle and direction merged (sweeps below 355 degrees); extractions to the
// next plunge skipped
void nced_loc_drop_collinear(AppState* app, LayerRec* layer, ListHead* list);
// loops whose segments are all shorter than the tolerance cut at their crossing
void nced_loc_cut_loops(AppState* app, LayerRec* layer, ListHead* list, std::int32_t tolerance);
void nced_loc_cleanup(AppState* app, LayerRec* layer, ListHead* list, std::int32_t tolerance);
// A mill path's drawn route offset by its compensation and back, refilled
// from that (tabs kept), rounded to the output grid, loops cut and corners
// that turn inside out removed. 0 for another kind of path, an empty route
// or a failed offset (nothing changed).
int nced_comp_correct_path(AppState* app, LayerRec* layer, NcPath* path);
// every mill path of the design's layers cleaned with a tolerance of 1 mil;
// answers the number of paths
int nced_load_cleanup_all(AppState* app);
// NC data of the selection (paths and drill hits) copied or moved onto an
// NC data layer, tools carried over by size and type when the layers' tables
// differ; paths skipped whose tool is missing. Refused with a message when
// nothing NC is selected or the layer has no tool table; the user is asked
// when other data is selected too. One undo step; the progress meter's
// Cancel stops. The copies' references go to made (null: none). Answers the
// number copied or moved.
int nced_copy_to_nc_layer(AppState* app, ListHead* selection, ListHead* made, LayerRec* target);
int nced_move_to_nc_layer(AppState* app, ListHead* selection, LayerRec* target);
// 1 for a tab error of the tab location, with its point: no tab of the
// tool-centre list within the diameter, a tab closer than half the tab
// length to its segment's ends or closer than the length to the tab before
// it, a tab at a vertex whose neighbouring segments are not both longer than
// half the length, or a tab at a vertex on one list only
int nced_tab_too_close(NcLoc* tab, ListHead* centre, double length, double diameter, DbPoint* point);

// ---- mill analysis (nced_millanalysis.cpp, nced_millanalysis_dlg.cpp) -------------
// One check of a compensated mill path. Kinds found: bit 1 imploded arc, 2
// crossing of the tool-centre path, 4 tab error.
struct MillCheck {
    std::int32_t tool_size;  // findings' boxes have this half-side
    std::int32_t offset;     // compensation offset (its magnitude is used)
    int side;                // compensation side: 1 left, 2 right
    int check_arcs, check_path, check_tabs;
    int mark;                // invert each finding on the screen, meter text
    int report;              // record each finding in the current error list
    int group;               // group number of the recorded findings
    int kinds;               // what was found
};
// The mill analysis dialog's choices, kept for the program run, and the
// findings of the analyses since its last OK.
struct MillRunSettings {
    int check_arcs, check_path, check_tabs, delete_existing;
    int found;
};
MillRunSettings* nced_mill_run_settings();
// the checks the record asks for, in the order arcs, path, tabs; the number
// of findings (a finding the error list merges into an earlier one does not
// count)
int nced_mill_check_run(AppState* app, LayerRec* layer, NcPath* path, MillCheck* check);
int nced_mill_check(AppState* app, LayerRec* layer, NcPath* path, std::int32_t tool_size, int side,
                    std::int32_t offset, int arcs, int crossings, int tabs, int mark, int report, int* kinds);
// all three checks, nothing marked or recorded: the kinds found
int nced_mill_check_quiet(AppState* app, LayerRec* layer, NcPath* path, std::int32_t tool_size, int side,
                          std::int32_t offset);
// recorded, not marked, with the path's own tool size, side and offset
int nced_mill_check_report(AppState* app, LayerRec* layer, NcPath* path, int arcs, int crossings, int tabs,
                           int* kinds);
// "nc_analysis_mill_errors@": every compensated mill path of the layer into
// the mill-error list under the progress meter; the findings (also added to
// the run settings' found total)
int nced_mill_analysis(AppState* app, int layer_number, int arcs, int crossings, int tabs);
// the template of the NC Mill Analysis dialog
void res_register_nced_mill_templates();
// the tool-table dialogs' templates
void res_register_nced_table_templates();

// ---- compensation index table (nced_comp_dlg.cpp) ------------------------------
// NC_COMP_TBL_DLG on the table's 100 compensation values in the dialog units
// (0 mils, 1 millimetres); OK writes them back. 1 when the table's values
// hold a nonzero entry at the end (edited after OK, unchanged after Cancel).
int nced_comp_table_dialog(AppState* app, plat::HWND owner, NcToolTable* table, int units);

// ---- corners of compensated lists (nced_millfix.cpp) ----------------------------
// Segments whose copy offset by the distance to the side (1 left, 2 right)
// would turn inside out are removed, their neighbours meeting at their
// lengthened crossing; closure 1: the list's last segment leads into its
// first. Works on a copy with collinear points dropped first.
void nced_loc_fix_corners(AppState* app, LayerRec* layer, ListHead* list, std::int32_t distance, int closure,
                          int side);
// A compensated list derived by path expansion: loops shorter than the
// distance cut, then corners fixed for the side opposite the compensation
// (Left: side 2). Journal recording off; 0 for an empty list.
int nced_comp_fix_expanded(AppState* app, LayerRec* layer, std::int32_t distance, ListHead* list, int compensation,
                           int closure);

// ---- reversing the cutting direction (nced_reverse.cpp) -------------------------
// The list rebuilt back to front: a location reached by an arc becomes an
// arc start with that arc's centre and radius turning the other way (a
// plunge-and-arc for an extraction), extractions become plunges and plunges
// extractions, tabs stay on their segment (a tab at the plunge before it
// stays at the start); derived holes and symbol drills are left to the
// expansion. Journalled as deletions and creations.
int nced_loc_reverse(AppState* app, ListHead* list);
// one path erased, reversed (mill path: its drawn list, then cleaned with
// its compensation distance; milled slot: ends swapped; milled circle:
// direction toggled; other kinds unchanged), expanded and drawn
int nced_reverse_one_path(AppState* app, LayerRec* layer, NcPath* path);
// command 1203: paths selected through the NC selection engine; every
// completed selection posts "nc_reverse_path_direction@"
int nced_reverse_path(AppState* app, int x, int y, int event);

// ---- offset mill paths (nced_offset.cpp) -----------------------------------------
// The mill path replaced at its place in the layer's list by a new one along
// its offset (positive: left), compensation None and index 0, with its tool,
// feed, sequence, panel flag and pilot holes; journalled, expanded, drawn. 0
// (nothing changed) for another kind, a zero distance or a failed offset.
int nced_offset_path(AppState* app, LayerRec* layer, NcPath* path, std::int32_t distance);
// The distance is the path's compensation distance (use_assigned) or half
// its tool size; the direction 1 left, 2 right, 0 the path's own
// compensation (None offsets to the right).
int nced_offset_by_params(AppState* app, LayerRec* layer, NcPath* path, int use_assigned, int direction);
// the templates of OFFSET_MILL_PATH and OFFSET_MILL_PATH_DATA
void res_register_nced_path_templates();

// ---- mill tabs placed, moved, deleted and changed (nced_tabs.cpp) -----------------
// Where the tab may go on the path for a pick at (x, y): 0 with the location
// to insert after and the tab's point; 1 not a mill path, 2 vertices too
// close, 3 too close to a plunge, 4 too close to an extraction, 5 too close
// to another tab. The tab being moved does not count as another tab.
int nced_tab_place(AppState* app, LayerRec* layer, NcPath* path, MillTab* tab, std::int32_t x, std::int32_t y,
                   NcLoc** out_loc, DbPoint* out_point);
// a tab location after loc at the point, one undo step; null without loc
NcLoc* nced_tab_insert(AppState* app, LayerRec* layer, NcPath* path, MillTab* tab, NcLoc* loc, DbPoint point);
// the message of a placement code 1..5 under the title; none while a macro plays
void nced_tab_place_message(AppState* app, int code, const char* kind_name, const char* title);
// the tab location of the list nearest to the point (strictly nearer wins)
NcLoc* nced_tab_nearest(ListHead* list, std::int32_t x, std::int32_t y);
// the path's tab location nearest to the location's position deleted
// (journalled), the path flagged for re-expansion; 0 when it has no tab
int nced_tab_delete_at(AppState* app, LayerRec* layer, NcPath* path, NcLoc* loc);
// the old path's tab nearest to old_loc placed anew on the target path at
// (x, y) (one undo step), then the old one deleted and both paths redrawn;
// the new tab location, or null after the placement message
NcLoc* nced_tab_move(AppState* app, LayerRec* layer, NcPath* old_path, NcLoc* old_loc, NcPath* new_path,
                     std::int32_t x, std::int32_t y);
// commands 1213, 1201 and 1251
int nced_add_mill_tab(AppState* app, int x, int y, int event);
int nced_delete_tab_cmd(AppState* app, int x, int y, int event);
int nced_move_tab_cmd(AppState* app, int x, int y, int event);

// ---- drill analysis (nced_drill_analysis.cpp, nced_drill_analysis_dlg.cpp) --------
// The checks, clearance and fixes of the drill analysis, kept for the program
// run, and the totals of the runs since the dialog's last OK.
struct DrillRunSettings {
    int check_overlapped, check_coincident, check_redundant, check_clearance;
    std::int32_t clearance;     // database units
    int delete_existing;        // drill errors of a layer deleted before its run
    int delete_redundant;       // fix: the second of two redundant hits deleted
    int delete_smaller;         // fix: the smaller of two coincident hits deleted
    int found, fixed;
};
DrillRunSettings* nced_drill_run_settings();
// "nc_set_fix_drill_errors@"
int nced_set_fix_drill_errors(int delete_redundant, int delete_smaller);
// "nc_analysis_drill_errors@": the layer's drill hits (panel-level in panel
// mode, else board-level) checked pairwise under the progress meter; the
// findings to error list 5, fixes as the settings say (one undo step). A
// clearance of 0 switches the clearance check off. The number fixed.
int nced_drill_analysis(AppState* app, int layer_number, int overlapped, int coincident, int redundant,
                        std::int32_t clearance);
inline int nc_drill_error_search(AppState* app, int layer_number, int overlapped, int coincident, int redundant,
                                 std::int32_t clearance)
{
    return nced_drill_analysis(app, layer_number, overlapped, coincident, redundant, clearance);
}
// the two fix switches of the search (delete redundant, delete smaller)
inline void nc_drill_search_options(int* delete_redundant, int* delete_smaller)
{
    *delete_redundant = nced_drill_run_settings()->delete_redundant;
    *delete_smaller = nced_drill_run_settings()->delete_smaller;
}
inline int nc_set_drill_search_options(int delete_redundant, int delete_smaller)
{
    return nced_set_fix_drill_errors(delete_redundant, delete_smaller);
}
// 1 when a hit of the tool number in a plated (error kind 6) or unplated
// (other kinds) drill path of the layer lies within 1 unit of the box's centre
int nced_drill_error_at(AppState* app, LayerRec* layer, int tool_number, int error_kind, const Box* box);
// NC_DRILL_ANALYSIS (command 1237); 1 when it ended with OK
int nced_drill_analysis_dialog(AppState* app);

// ---- drawing mill paths (nced_mill_geom.cpp, nced_mill_path.cpp) ------------------
// The end of the segment that starts at the list's last location for the
// cursor, by the editor's segment type and tangent flag and the angle lock;
// an arc start's centre, radius and direction are rewritten on it. pending:
// set for an L0 arc, whose third point is still to come.
DbPoint nced_mill_segment_end(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, int* pending);
// a vertex of the current segment type appended (a plunge of the fitting
// kind into an empty list)
NcLoc* nced_mill_append_vertex(AppState* app, ListHead* list, std::int32_t x, std::int32_t y);
// the vertex the cursor gives appended: 1; for a pending arc nothing is
// appended and its ends go to a and b: 2; 0 when it could not be made
int nced_mill_add_vertex(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, DbPoint* a, DbPoint* b);
// the pending arc from a to b through the point: b appended when the list
// ends at a, else the first location at a made an arc start; 1 done
int nced_mill_define_arc(AppState* app, ListHead* list, DbPoint a, DbPoint b, std::int32_t x, std::int32_t y);
// the arc starting at l made to lead into s, tangent at l (and at s when
// one circle allows both); 1 done
int nced_mill_tangent_arc_to(AppState* app, NcLoc* l, NcLoc* s);
// What a click at the point meets of the layer's mill paths (joined ones and
// the other panel mode's left out): 0 nothing, 1 a vertex (its location and
// position), 2 a segment (its start and the nearest point on it).
int nced_mill_find_near(AppState* app, LayerRec* layer, std::int32_t x, std::int32_t y, NcPath** path, NcLoc** loc,
                        DbPoint* point);
// a closed loop's list rotated to start and end at the location
int nced_mill_rotate_loop(AppState* app, ListHead* list, NcLoc* r);
// 1 for a mill path whose drawn list has two or more locations, the first
// and last at one position
int nced_mill_is_loop(NcPath* path);

// ---- view toggles and vertex edits (nced_vertex_edit.cpp) ------------------------
// "With Compensation" (1216) and the path-direction marks (1217)
int nced_view_compensation_toggle(AppState* app);
int nced_view_direction_toggle(AppState* app);
// real-to-real steps of a mill path's drawn list (0 for no list)
int nced_segment_count(ListHead* list);
// the path's segment nearest to the point: its start (null for none), the
// nearest point on it; the distance, 715,000,000 without a segment
std::int32_t nced_nearest_segment(AppState* app, std::int32_t x, std::int32_t y, NcPath* path, NcLoc** start,
                                  DbPoint* nearest);
// Journalled list edits: the first segment gone (its second vertex the
// plunge), the last one gone (an extraction at the vertex before it), a
// middle vertex gone (the new segment straight).
int nced_delete_first_segment(AppState* app, LayerRec* layer, ListHead* list);
int nced_delete_last_segment(AppState* app, LayerRec* layer, ListHead* list);
int nced_delete_middle_vertex(AppState* app, LayerRec* layer, ListHead* list, NcLoc* vertex);
// the segment starting at s deleted; one inside the path splits it in two
int nced_delete_segment(AppState* app, LayerRec* layer, NcPath* path, NcLoc* s);
// commands 1252 and 1255
int nced_delete_vertex_cmd(AppState* app, int x, int y, int event);
int nced_delete_segment_cmd(AppState* app, int x, int y, int event);
// What the path edit commands share: their pick filter (kinds 1 paths, 2
// locations; limited to the NC layers shown), the compensated view off and
// object snap on while they run, the miss count.
struct SelectionFilter;
struct NcedEditFrame {
    SelectionFilter* filter = nullptr;
    std::int32_t saved_snap = 0;
    int misses = 0;
    int active = 0;
};
int nced_edit_frame_begin(AppState* app, NcedEditFrame* frame, int (*accept)(AppState*, ItemRef*, void*), int kinds);
void nced_edit_frame_toolbar(AppState* app);
void nced_edit_frame_end(AppState* app, NcedEditFrame* frame);
// the command's message on every third miss in a row (none while a macro plays)
void nced_edit_frame_miss(AppState* app, NcedEditFrame* frame, const char* text, const char* title);
ItemRef* nced_edit_frame_pick(AppState* app, NcedEditFrame* frame, std::int32_t x, std::int32_t y);
// after a change: design modified, the filters' range states reset
void nced_edit_frame_changed(AppState* app, NcedEditFrame* frame);
// The vertex being moved: its layer, path, location (the attached vertex),
// the location first picked, and where it was put last.
struct VmPickRecord {
    LayerRec* layer = nullptr;
    NcPath* path = nullptr;
    NcLoc* vertex = nullptr;
    NcLoc* first = nullptr;
    DbPoint at{};
};
// the pick filter's test: points, tabs, ends and plunges of mill paths, an
// arc start between two arcs of one circle and direction, a slot's two ends
int nced_vertex_movable(AppState* app, ItemRef* ref, void* data);
// the position a vertex takes for the cursor: on the circle of the arc
// arriving at it or leaving it, else the cursor under the angle lock
DbPoint nced_vertex_target(AppState* app, NcLoc* vertex, std::int32_t x, std::int32_t y);
// One undo step: a mill path's vertex moved with its tabs re-placed (those
// that no longer fit deleted and reported once), or a slot replaced by one
// with that end moved. 1 when moved.
int nced_move_vertex(AppState* app, LayerRec* layer, NcPath* path, NcLoc* vertex, std::int32_t x, std::int32_t y);
// the moved vertex picked again at the point on the same path; 0 (record
// cleared) when it is not found there
int nced_repick_vertex(AppState* app, NcedEditFrame* frame, std::int32_t x, std::int32_t y, VmPickRecord* record);
// the location after which a new one at the point keeps the segment from s
// to e in order (by distance along a line, by angle along an arc)
NcLoc* nced_insert_position(NcLoc* s, NcLoc* e, std::int32_t x, std::int32_t y);
// a vertex at the point in the segment starting at s (an arc split into two
// arcs of its circle), one undo step; null when none was made
NcLoc* nced_insert_vertex(AppState* app, LayerRec* layer, NcPath* path, NcLoc* s, std::int32_t x, std::int32_t y);
// the usable point nearest to the click on the mill paths under it; an
// existing vertex or a point inside a tab is refused with a message
int nced_find_insert_point(AppState* app, SelectionFilter* filter, std::int32_t x, std::int32_t y, LayerRec** layer,
                           NcPath** path, NcLoc** s, DbPoint* point);
// commands 1253 and 1254
int nced_move_vertex_cmd(AppState* app, int x, int y, int event);
int nced_add_vertex_cmd(AppState* app, int x, int y, int event);
// ---- vertices at intersections (nced_intersect.cpp) ---------------------------
// crossings and touches of the path with itself / with the layer's other
// mill paths become vertices of both; the vertices added
int nced_self_intersections(AppState* app, NcPath* path);
int nced_path_intersections(AppState* app, LayerRec* layer, NcPath* path);
// the selected mill paths, one undo step; 1 when any vertex was added
int nced_add_intersections(AppState* app, ListHead* selection);
// command 1276
int nced_add_intersections_cmd(AppState* app, int x, int y, int event);
// ---- moving the plunge of a closed path (nced_plunge_move.cpp) -----------------
// 0 open, 1 closed, 2 the end lies on the first segment, 3 the start on the
// last one, 4 both
int nced_path_loop_class(ListHead* list);
// the segment start for a new plunge at the pick (a pick in a tab's box: the
// tab's position on its segment) and the point
NcLoc* nced_plunge_candidate(AppState* app, LayerRec* layer, NcPath* path, ListHead* list, std::int32_t x,
                             std::int32_t y, DbPoint* out);
// a copy of the location appended with its kind fitted to its new place
void nced_append_adjusted(AppState* app, ListHead* list, NcLoc* loc);
// the path rebuilt to plunge at the point on the segment starting at s, one
// undo step; 1 when rebuilt
int nced_move_plunge(AppState* app, LayerRec* layer, NcPath* path, NcLoc* s, std::int32_t x, std::int32_t y, int cls);
// 1..4 the class of the path picked (with layer, path, segment start and
// point); 0 only open paths, 5 not allowed there, 6 nothing, 7 no NC layer on
int nced_pick_plunge_path(AppState* app, std::int32_t x, std::int32_t y, SelectionFilter* filter, LayerRec** layer,
                          NcPath** path, NcLoc** s, DbPoint* point);
// command 1275
int nced_move_plunge_cmd(AppState* app, int x, int y, int event);
// ---- mill tab table files (nced_tab_file.cpp) ----------------------------------
// The writer: 1 when the whole file was written and closed in place; an
// unopenable path or a failed write leaves no file and answers 0.
int nced_tab_file_write(AppState* app, ListHead* list, const char* path);
// The reader: tabs matched by name updated, others appended with the next
// id (none past 99); lengths in the file's unit line, else the current
// unit. 0 when the file cannot be opened.
int nced_tab_file_read(AppState* app, ListHead* list, const char* path);
// "save_tab@" and "load_tab@": the tab dialog's working list while it is
// open and no macro plays, else the design's list. A failed save is
// reported (a batch run fails) and answers 0.
int nced_save_tab_cmd(AppState* app, const char* path);
int nced_load_tab_cmd(AppState* app, const char* path);
inline int mc_save_tab(AppState* app, const char* text) { return nced_save_tab_cmd(app, text); }
inline int mc_load_tab(AppState* app, const char* text) { return nced_load_tab_cmd(app, text); }
// the dialog's working list while it is open, null when it closes
void nced_tab_set_working_list(ListHead* list);
// ---- the mill tab dialog (nced_tab_dlg.cpp) --------------------------------------
// command 638: MILL_TAB_CREATE_DLG on a copy of the design's tabs; after OK
// that recorded a change, every NC path is expanded again. 1 for that OK.
int nced_define_tabs(AppState* app);
plat::LRESULT nced_tab_dlg_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
// OK: one macro command per changed group of each tab (and "delete_tab@"
// for tabs gone); 1 when anything was recorded.
int nced_tab_dlg_apply(AppState* app, ListHead* working);
// 0 when the user refused the perforation tools a newly perforated (or
// resized) tab needs on the layers that place it; the tools are added on OK
int nced_tab_perf_tool_check(AppState* app, MillTab* working, MillTab* design);
int nced_tab_dlg_draw_preview(AppState* app, plat::HWND dlg, ListHead* working);
// the preview of a tab (null: the area black) into area of dc
int nced_tab_preview_paint(AppState* app, plat::HDC dc, const plat::RECT* area, MillTab* tab);

// ---- Gerber to mill (nced_gerber_mill.cpp, nced_gerber_mill_dlg.cpp,
// nced_g2m_props.cpp) --------------------------------------------------------------
// "nc_gerber_to_mill@": the lines, arcs and circles of the source that pass
// the D-code filter made mill paths and milled circles of the target (-1 a
// new layer) with the table (0 a new one); the number of features added
int nced_gerber_to_mill(AppState* app, int source, int target, int table, int remove_redundant, int convert_arcs,
                        const char* dcodes);
// the conversion's correct-errors switch ("gerber2mill_set_fix_errors@")
int nced_g2m_fix_errors();
// Joins the mill paths of the list end to end (ends that meet, then ends a
// quarter of the tool size apart) under "Joining Paths"; 0 when cancelled.
int nced_g2m_join(AppState* app, LayerRec* layer, NcToolTable* table, ListHead* paths);
// a route whose ends lie within a quarter of its tool size closed; 1 closed
int nced_g2m_close_ends(AppState* app, NcToolTable* table, NcPath* path);
// the tool of the size (Either or Mill), else the table's first mill tool
NcTool* nced_g2m_tool_for(NcToolTable* table, std::int32_t size);
// The property dialogs: 1 accepted, 0 dropped; with "use for all" remembered
// the remembered settings are applied without a dialog.
void nced_g2m_props_reset();
int nced_g2m_circle_props(AppState* app, LayerRec* source, LayerRec* target, NcPath* circle);
int nced_g2m_mill_props(AppState* app, LayerRec* source, LayerRec* target, NcPath* path);
// a milled circle's radius: the drawn one on the centreline, else moved half
// a tool out of an inside circle, into an outside one
std::int32_t nced_g2m_circle_radius(int centerline, int outside, std::int32_t drawn, std::int32_t tool);

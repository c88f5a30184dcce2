// Photoplot output and data conversion: Gerber and IPC-D-350 output, drill
// creation from padstacks, output devices, aperture-list conversion and
// archives, as the frame's commands and macro commands reach them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "plat/types.h"

// Records of the frame.
struct AppState;

// writes the Gerber export; step_repeat 1 when the panel has a step image
int gbr_export_sr274x(AppState* app, int a1, int a2, const char* file_name,
                      int step_repeat);
// program name, version, build and date in a shared buffer
const char* out_version_line(AppState* app);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 170
int cmd_file_setup_drill_machine(AppState* app);
// command 169
int cmd_file_setup_mill_machine(AppState* app);
// The NC output set-up dialog of slot 1 (drill) or 2 (mill) with the type
// selected (5 to 7); the option page 0 header, 1 tools, 2 data of a slot,
// for a type (the Excellon-only controls show for type 5). Dialog results.
int nc_output_setup_dialog(AppState* app, plat::HWND owner, int slot, int type);
int nc_output_page(AppState* app, plat::HWND owner, int page, int slot, int type);
// DRILL_SORT_DLG of the NC editor's drill sort: 1 OK (the sort's commands
// recorded) or no drill layer (message shown), 0 Cancel
int nc_drill_sort_dialog(AppState* app);
// its kept choices back to their first values (a new program run)
void nc_drill_sort_dialog_reset();
// ---- aperture lists converted by a rule file ----
// the rule file of the run: the name itself, in the start-up folder, the
// rule files' folder or the program folder, the first that exists (1); 0
// with the last path tried kept
int arl_find_rule_file(const char* name);
const char* arl_rule_file_path();
// 1 when the rule was read and the list opened (the lines it could not
// convert are in its error file); 0 with the rule's errors or the missing
// list reported. empty_table: the aperture table is emptied first.
int arl_convert_ex(AppState* app, const char* list, const char* rule_path, int empty_table);
int arl_convert(AppState* app, const char* list, const char* rule_path);
int arl_merge_aperture_file(AppState* app, const char* file);
int arl_load_aperture_file(AppState* app, const char* file);
// ---- archives through the external programs unzip, gzip and tar ----
// Unpacks a zip, tar or gzip-compressed archive (by its extension) into a
// new directory of its own under the extraction root ("Archivers",
// "EXTRACT_DIR" of the settings file, else the temporary directory; a root
// beginning with "." is the archive's directory); out (kPathSize) gets the
// directory. 0 for another kind, a missing program or a program that fails.
int arc_extract(const char* archive, char* out);
// gzip-compressed archive into the directory, a contained tar unpacked too
int arc_gunzip(const char* archive, const char* directory);
// the source (a file or directory) as a tar beside the archive's name, then
// compressed to that name with the extension "tgz"; the tar is kept
int arc_pack(const char* archive, const char* source);
// makes the directory an archive is unpacked into: its name under the root,
// or a fresh unique name beside it when that exists; out (kPathSize)
int arc_extract_dir(const char* archive, char* out);
// the directory with every missing parent
int arc_make_dirs(const char* path);
// the program with the null-terminated arguments, in the directory (null:
// ours), its standard output into the file (null: ours); 1 when it ran and
// exited with status 0
int arc_run(const char* program, const char* const* args, const char* directory, const char* output);
// the extraction root and the programs are looked up again (tests)
void arc_forget();
// command 168
int cmd_file_setup_photoplotter(AppState* app);
// command 167
int cmd_panel_file_setup_film_box(AppState* app);
// A film size into the settings' history of five: a listed size takes the
// origin code; a new one is appended, or overwrites the entries in turn
// (0, 1 ... 4, 0) once five are listed.
void filmbox_history_add(AppState* app, std::int32_t width, std::int32_t height, int origin);
// the turn starts again at entry 0 (a new program run)
void filmbox_history_reset_turn();
// commands 130, 136
int gbr_export(AppState* app);
// macro command 10469
int mc_10469(AppState* app, int output);
// macro command 10471
int mc_10471(AppState* app, int a1);
// macro command 10472
int mc_10472(AppState* app, int a1);
// macro command 10473
int mc_10473(AppState* app, int output, int a1, int a2);
// macro command 10474
int mc_10474(AppState* app, int output);
// macro command 10477
int mc_10477(AppState* app, const char* text);
// macro command 10478
int mc_10478(AppState* app);
// macro command 10479
int mc_10479(AppState* app, int a1);
// macro command 10489
int mc_export_filmsize(AppState* app, int a1);
// macro command 10382
int mc_export_swapaxes(AppState* app, int a1);
// macro command 10361
int mc_load_aperfile(AppState* app, const char* text);
// macro command 10362
int mc_merge_aperfile(AppState* app, const char* text, int merge);
// macro command 10183
int nc_mill_out(AppState* app, int a1, const char* text, int panel);
// macro command 10781
int mc_nc_exp_drill_atc(AppState* app, int a1);
// macro command 10779
int mc_nc_exp_drill_detect(AppState* app, int a1);
// macro command 10789
int mc_nc_exp_drill_Exc_decimals(AppState* app, int a1);
// macro command 11187
int mc_nc_exp_drill_Exc_toolingoffset(AppState* app, int a1);
// macro command 10783
int mc_nc_exp_drilltool_infeed(AppState* app, int a1);
// macro command 10793
int mc_nc_exp_drilltool_MaxHits(AppState* app, int a1);
// macro command 10785
int mc_nc_exp_drilltool_retract(AppState* app, int a1);
// macro command 10787
int mc_nc_exp_drilltool_RPMs(AppState* app, int a1);
// macro command 10782
int mc_nc_exp_mill_atc(AppState* app, int a1);
// macro command 10780
int mc_nc_exp_mill_detect(AppState* app, int a1);
// macro command 10790
int mc_nc_exp_mill_Exc_decimals(AppState* app, int a1);
// macro command 11188
int mc_nc_exp_mill_Exc_toolingoffset(AppState* app, int a1);
// macro command 10792
int mc_nc_exp_mill_IncludeDrills(AppState* app, int a1);
// macro command 10791
int mc_nc_exp_mill_SM_feedrate(AppState* app, int a1);
// macro command 10784
int mc_nc_exp_milltool_infeed(AppState* app, int a1);
// macro command 10786
int mc_nc_exp_milltool_retract(AppState* app, int a1);
// macro command 10788
int mc_nc_exp_milltool_RPMs(AppState* app, int a1);
// macro command 10797
int mc_nc_exp_nc_SR_order(AppState* app, int a1);
// macro command 10798
int mc_nc_exp_nc_use_SR(AppState* app, int a1);
// macro command 10460
int mc_nc_set_generate_header(AppState* app, int output, int a1);
// macro command 10458
int mc_nc_set_generate_tools(AppState* app, int output, int a1);
// macro command 10210
int mc_nc_set_header_file(AppState* app, int output, const char* text);
// macro command 10916
int mc_nc_set_t00(AppState* app, int output, int a1);
// macro command 10456
int mc_nc_set_tool_file(AppState* app, int output, const char* text);
// macro command 10454
int mc_nc_set_trailer_file(AppState* app, int output, const char* text);
// macro command 10914
int mc_nc_set_version(AppState* app, int output, int a1);
// macro command 10054
int mc_save_gapfile(AppState* app, const char* text);
// macro command 10360
int mc_set_arlfile(const char* text);
// macro command 10307
int mc_set_plotsteprepeat(AppState* app, int a1);
// commands 137, 138 and 1111 (plate drills)
int nc_export(AppState* app, int command);

// ---- RS-274-X aperture definitions and aperture macros ----
struct ListHead;
// One entry of the aperture-macro name registry; newest first.
struct MacroNameRec {
    MacroNameRec* next;
    std::int32_t flag;    // 1 registered without a source name
    char source[33];      // the aperture's own name, at most 32 characters
    char macro[33];       // the name written after %AM
};
// The registry of the macros written to one RS-274-X file's aperture list,
// with the list's macro-length warning switch.
struct GbrMacroCtx {
    MacroNameRec* first;
    std::int32_t length_warning;  // 1 while the 4096-character warning shows
};
// A new empty registry with the warning on; null when memory runs out.
GbrMacroCtx* am_registry_new();
void am_registry_free(GbrMacroCtx* registry);
void am_register(const char* source, const char* macro, int flag, GbrMacroCtx* registry);
MacroNameRec* am_find_source(GbrMacroCtx* registry, const char* source);
MacroNameRec* am_find_macro(GbrMacroCtx* registry, const char* macro);
// out: 33 bytes
void am_macro_name(AppState* app, const char* source, char* out, GbrMacroCtx* registry);
// name: 33 bytes; changed in place until no entry has it
void am_make_unique(GbrMacroCtx* registry, char* name);
void am_ensure_unique(char* name, GbrMacroCtx* registry);
// the macro of an Item list; 0, or the length check's answer; a failed write
// stores its code in *error, and nothing is written while *error is set
int am_write_custom(AppState* app, std::FILE* stream, ListHead* items, const char* source,
                    const char* macro, GbrMacroCtx* registry, int* error);
// Macros of the special shapes, each written once per name (registered
// without a source name); 0. error: the list's shared error word.
int am_write_thermal(AppState* app, std::FILE* stream, std::int32_t outer, std::int32_t inner, std::int32_t gap,
                     double rotation, const char* macro, GbrMacroCtx* registry, int* error);
// out: 33 bytes, "TARGET" and the size in thousandths of the output unit
void am_target_name(AppState* app, std::int32_t size, char* out);
int am_write_target(AppState* app, std::FILE* stream, std::int32_t size, const char* macro, GbrMacroCtx* registry,
                    int* error);
int am_write_moire(AppState* app, std::FILE* stream, std::int32_t outer, std::int32_t ring_width,
                   std::int32_t ring_gap, int ring_count, std::int32_t hair_width, std::int32_t hair_length,
                   double rotation, const char* macro, GbrMacroCtx* registry, int* error);
// Standard aperture-definition texts in the output unit; each returns buffer.
char* ad_round_text(AppState* app, std::int32_t diameter, char* buffer);
char* ad_donut_text(AppState* app, std::int32_t outer, std::int32_t inner, char* buffer);
char* ad_rect_text(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer);
char* ad_oblong_text(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer);
char* ad_octagon_text(AppState* app, std::int32_t size, char* buffer);
// database units in the RS-274-X output unit (inches or millimetres)
double gbr_output_value(AppState* app, double value);
inline char* gbr_ad_circle(AppState* app, std::int32_t diameter, char* buffer)
{
    return ad_round_text(app, diameter, buffer);
}
inline char* gbr_ad_rect(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer)
{
    return ad_rect_text(app, x_size, y_size, buffer);
}
inline char* gbr_ad_donut(AppState* app, std::int32_t outer, std::int32_t inner, char* buffer)
{
    return ad_donut_text(app, outer, inner, buffer);
}
inline char* gbr_ad_obround(AppState* app, std::int32_t x_size, std::int32_t y_size, char* buffer)
{
    return ad_oblong_text(app, x_size, y_size, buffer);
}
inline char* gbr_ad_octagon(AppState* app, std::int32_t size, char* buffer)
{
    return ad_octagon_text(app, size, buffer);
}
inline void gbr_macro_name_register(char* name, GbrMacroCtx* registry)
{
    am_ensure_unique(name, registry);
}
inline int gbr_macro_write(AppState* app, std::FILE* stream, ListHead* items, int, const char* name,
                           GbrMacroCtx* registry, int* error)
{
    return am_write_custom(app, stream, items, nullptr, name, registry, error);
}

// ---- Gerber coordinate words and blocks ----
struct DbPoint;
struct Box;
struct LayerRec;
struct Item;
struct Composite;
struct WalkDesc;
struct ItemWalk;
// The database value in output units times 10 to the decimal digits.
double gbr_coord_scale(AppState* app, double value, int slot);
// The digits of a coordinate word, without its letter; shared buffer.
const char* gbr_coord_text(AppState* app, std::int32_t value, int slot);
// 1 when the value's word needs no more digits than the format has.
int gbr_coord_fits(AppState* app, std::int32_t value, int slot);
// The coordinate that a reader of the written text obtains (slot 0).
std::int32_t gbr_coord_readback(AppState* app, std::int32_t value);
DbPoint gbr_coord_pair(AppState* app, std::int32_t x, std::int32_t y);
// A new vertex list of the read-back vertices; null when memory runs out.
ListHead* gbr_snap_vertex_list(AppState* app, ListHead* vertices);
// the same, then the polygon clean-up of the new list
ListHead* gbr_snap_polygon(AppState* app, ListHead* vertices);

// Values shared by the block writers for the file being written.
struct GerberWriterState {
    int current_dcode;          // aperture-table index last selected, -1 none
    std::int32_t last_x, last_y;  // last written coordinate, read back
    int force_absolute;         // next coordinate absolute in incremental mode
    int force_both;             // next coordinate writes X and Y
    int g75_pending;            // G75 still due before the file's first arc
    int ignore_arc_merges;      // the arc-merge question is not asked again
    int polygon_warnings;       // bit 0 raster polygons, bit 1 vents in a vector format
    int fire_exterior_toggle;   // alternation of the two polygon D-codes
    int fire_interior_toggle;
    int format_stop;            // a coordinate did not fit the format: no more blocks
    int mirror_sr;              // the file's %SR X steps are negated
    int image_negative;         // the file's image is negative (%IPNEG)
};
extern GerberWriterState g_gbr_writer;
// the start of a layer body: no D-code, both words, the merge question back
void gbr_writer_layer_reset();
// the start of an export: everything back to its first state
void gbr_writer_export_reset();
// Every writer answers 0, or 1 after a write error (already reported).
int gbr_write_error(int code);
int gbr_write_eob(AppState* app, std::FILE* stream);
int gbr_write_d01(AppState* app, std::FILE* stream);
int gbr_write_d02(AppState* app, std::FILE* stream);
int gbr_write_d03(AppState* app, std::FILE* stream);
int gbr_write_g36(AppState* app, std::FILE* stream);
int gbr_write_g37(AppState* app, std::FILE* stream);
int gbr_write_m02(AppState* app, std::FILE* stream);
int gbr_write_g01(AppState* app, std::FILE* stream);
int gbr_write_g03(AppState* app, std::FILE* stream);
// the G04 comment lines: version, database, layer and, when given, composite
int gbr_write_header(AppState* app, std::FILE* stream, LayerRec* layer, const char* composite);
int gbr_write_dcode(AppState* app, std::FILE* stream, int index);
int gbr_write_xy(AppState* app, std::FILE* stream, std::int32_t x, std::int32_t y);
int gbr_write_polyline(std::FILE* stream, AppState* app, ListHead* vertices, int index);
int gbr_write_points(AppState* app, std::FILE* stream, const DbPoint* pts, int n, int index);
int gbr_write_flash(AppState* app, std::int32_t x, std::int32_t y, int index, std::FILE* stream);
int gbr_write_circle(AppState* app, std::FILE* stream, std::int32_t cx, std::int32_t cy, std::int32_t r, int index);
int gbr_write_arc(AppState* app, std::FILE* stream, std::int32_t cx, std::int32_t cy, std::int32_t sx,
                  std::int32_t sy, std::int32_t ex, std::int32_t ey, int index);
int gbr_write_polygon(AppState* app, std::FILE* stream, ListHead* vertices, int flag);
int gbr_write_void(AppState* app, std::FILE* stream, ListHead* vertices, int flag);
int gbr_write_polygon_points(AppState* app, std::FILE* stream, const DbPoint* pts, int n, int interior,
                             int flag);
// a filled box as G36/G37
int gbr_write_box(AppState* app, std::FILE* stream, const Box& box);
// The placed title-block symbol instance whose Item the walk delivered last,
// when the layer is a negative plane (its Items are knocked out of the
// plane); null otherwise.
struct SymbolInst;
SymbolInst* gbr_walk_title_block(ItemWalk* cursor, LayerRec* layer);
// one drawn item as a layer walk hands it out
int gbr_write_item(AppState* app, std::FILE* stream, WalkDesc* desc, ItemWalk* cursor, LayerRec* layer,
                   int rs274x);
// a text item's strokes or glyph outlines
int gbr_write_text(AppState* app, std::FILE* stream, WalkDesc* desc, ItemWalk* cursor, LayerRec* layer,
                   int rs274x);
// the walked plain polygon with its voids as a new Item list (the caller
// frees it with itm_list_free); null when memory runs out
ListHead* gbr_walk_polygon_list(AppState* app, ItemWalk* cursor);
// the walked text stroked as placed (lines, arcs, circles, glyph polygons);
// the caller frees it with txt_strokes_free; null for none
ListHead* gbr_stroke_walk_text(AppState* app, const WalkDesc* desc);
// header texts in out_version_line's buffer
const char* out_database_line(AppState* app);
const char* out_layer_line(LayerRec* layer);
const char* out_composite_line(const char* composite);
// ---- RS-274-X parameter blocks ----
struct SrGrid {
    int x_count, y_count;
    std::int32_t x_step, y_step;
};
// 1 when the images' offsets form a regular grid at no rotation; else
// counts 1 and steps 0
int rs274x_sr_grid_of(const DbPoint* offsets, const double* angles, int n, SrGrid* out);
int rs274x_sr_grid(AppState* app, SrGrid* out);
int rs274x_write_ln(AppState* app, std::FILE* stream, const char* name);
int rs274x_write_lpd(AppState* app, std::FILE* stream);
int rs274x_write_lpc(AppState* app, std::FILE* stream);
int rs274x_write_sr(AppState* app, std::FILE* stream, std::int32_t x_step, std::int32_t y_step, int x_count,
                    int y_count);
int rs274x_write_panel_sr(AppState* app, std::FILE* stream);
int rs274x_write_apertures(AppState* app, std::FILE* stream);
// the header blocks from resolved values; extents null when unknown
int rs274x_write_params(AppState* app, std::FILE* stream, int mirrored, const Box* extents, int negative,
                        double a_scale, double b_scale);
// composite -1 for a layer
int rs274x_write_header(AppState* app, std::FILE* stream, LayerRec* layer, int composite, double a_scale,
                        double b_scale);
// extents of a layer's data in the current editor; 0 when unknown
int gbr_layer_extents(AppState* app, LayerRec* layer, Box* out);
// union of the extents of a composite's layers; 0 when unknown
int gbr_composite_extents(AppState* app, int composite, Box* out);
// mirrored and negative output of a composite; 0 when it does not exist
int gbr_composite_flags(AppState* app, int composite, int* mirrored, int* negative);
// ---- Layer bodies ----
// image polarity of the export run: 0 unset, 1 dark, -1 clear
extern int g_gbr_polarity;
// RS-274-X only: %LPD% or %LPC% when the requested polarity differs
int gbr_set_polarity(AppState* app, std::FILE* stream, int* state, int request);
// mode 1 board, 2 panel with step and repeat, 3 panel flattened
int gbr_write_layer_274(AppState* app, std::FILE* stream, LayerRec* layer, int composite, const char* file_name,
                        int trapezoid, int mode, int rs274x);
// the layer by number in the current list, by the format type; 0 for no layer
int gbr_layer_entry(AppState* app, int layer_number, int composite, const char* file_name, std::FILE* stream,
                    int trapezoid, int mode);
// panel modes 2 and 3
int gbr_write_layer_panel(AppState* app, std::FILE* stream, LayerRec* layer, int composite, const char* file_name,
                          int trapezoid, int mode, int rs274x);
// RS-274-X polygons by nesting levels, in the polarity state
int gbr_polygon_pass(AppState* app, std::FILE* stream, LayerRec* layer, int composite, int trapezoid, int mode,
                     int* polarity, int base);
// The polygons of the selected data (1 design, 2 one step image, 3 the
// flattened panel, other values the panel's own data) by nesting levels;
// RS-274-X only. out: 1 once a level was written. 0, 1 cancelled or failed.
int gbr_write_sorted_polygons(AppState* app, std::FILE* stream, LayerRec* layer, int selection, int* polarity,
                              int base, int* out, int trapezoid);
// polarity of a layer's entry in a composite (1 dark, -1 clear)
int gbr_composite_layer_polarity(AppState* app, int composite, int layer_number);
// gives an NC-data layer Gerber items for its paths (on 1; on 2 without the
// aperture-creation warning), removes them (on 0)
int nc_layer_gerber_items(AppState* app, LayerRec* layer, int on);
// RS-274-X: 1 (after a message naming it) when an element of the layer's data
// written in the export mode (1 board, 2 panel with step and repeat, 3
// flattened panel) selects a D-code without an aperture definition, else 0
int gbr_dcode_guard(AppState* app, LayerRec* layer, int mode);
// the panel's own data (flattened: with every step image's design), flashes
// then items, vents left out
int gbr_write_panel_pass(AppState* app, std::FILE* stream, LayerRec* layer, int flattened);
int gbr_export_layer(AppState* app, LayerRec* layer, int composite, const char* file_name, std::FILE* stream,
                     int trapezoid, int mode);
// ---- Export driver ----
// "Cannot open file for write: " and the name
void gbr_open_error(AppState* app, const char* file_name);
// opened "w+"; null after the message
std::FILE* gbr_open_write(AppState* app, const char* file_name);
// closes a stream of gbr_open_write: it takes its name only when written
// without error; a failed close is reported; the error code to go on with
int gbr_close_write(std::FILE* stream, int error);
// 1 when undefined apertures are used and the user declines to go on
int gbr_check_undefined_apertures(AppState* app, const char* caption);
// Fire 9XXX polygon D-code: exterior or interior, first or second of the pair
int f9_polygon_dcode(AppState* app, int interior, int alternate);

// Fire 9XXX swap-axes and film-size settings
int gbr_swap_axes(AppState* app);
int gbr_film_size(AppState* app);
// the GAP aperture file; 1 written, 0 after the message
int gap_write(AppState* app, const char* path);

// ---- IPC-D-350 records ----
// Every record is built in one buffer (of any length) and written whole by
// ipc_flush_record: with the settings' IPC carriage-return flag a CR LF
// follows it, without it a record shorter than 80 characters is filled with
// blanks to column 80 and nothing follows (a run of card images).
// Once a record could not be written or a value overflowed its field, the
// writing of the file stops: nothing more is written until ipc_reset, and
// ipc_card_failed answers 1 (the fault was reported once).
void ipc_reset();
int ipc_card_failed();
// what the records being written belong to, named in an overflow message
void ipc_set_subject(const char* text);
// a new record beginning with the text
void ipc_record_begin(const char* text);
void ipc_put_text(const char* text);
const char* ipc_record_text();
// 0, or 1 after the failure (reported)
int ipc_flush_record(AppState* app, std::FILE* file);
// a whole record: the text, then written
int ipc_write_record(AppState* app, std::FILE* file, const char* text);
// the database value as a count of the current unit at the current
// resolution, rounded half away from zero
long long ipc_count(AppState* app, std::int32_t value);
// the prefix ("D", "       H") and the converted size as four digits,
// divided by 10 when scaled; a size that does not fit stops the file
void ipc_put_size(AppState* app, const char* prefix, std::int32_t size, int scaled);
// 1 when the converted size needs the scale records
int ipc_size_scaled(AppState* app, std::int32_t size);
int ipc_write_scale(AppState* app, std::FILE* file, int begin);
// one coordinate pair; pair 2 first writes the card and begins a
// continuation card "000" and 27 blanks; scaled: magnitudes divided by 10
void ipc_put_xy(AppState* app, std::FILE* file, std::int32_t x, std::int32_t y, int scaled, int pair);
// The layers being exported, each with the composite it is exported for.
struct IpcExportEntry {
    IpcExportEntry* next;
    std::int32_t layer;      // layer number
    std::int32_t composite;  // composite number
};
// "142" polygon record of every vertex of the ring, layer field number + 1
int ipc_write_polygon_record(AppState* app, ListHead* ring, int layer_number, std::FILE* file);
// the outlines of a group of polygon Items; 1 when one of them has voids
// (its outlines then go on a dark IPC layer of the composite), else 0
int ipc_write_polygons(AppState* app, std::FILE* file, LayerRec* layer, ListHead* polygons,
                       IpcExportEntry* entries);
// the voids of the group on a clear IPC layer, then the layer's image again
int ipc_write_voids(AppState* app, std::FILE* file, LayerRec* layer, ListHead* polygons, IpcExportEntry* entries);
// an entry for the new layer inserted before the layer's entry (at the end
// when it has none); the entries' slots renumbered 0, 1, 2 ...
void ipc_comp_insert_layer(AppState* app, Composite* composite, int layer_number, LayerRec* new_layer,
                           int polarity);
// "P  IMAGE COND/NCON POS/NEG" by the layer's first composite; nothing for
// NC data and temporary layers
int ipc_write_image(AppState* app, std::FILE* file, int layer_type, int layer_number);

// ---- IPC-D-350 aperture definitions and feature records ----
struct Aperture;
// Net aliases of one IPC-D-350 file: each net once, with the alias it got.
struct IpcNetAlias {
    IpcNetAlias* next;
    char net[16];
    char alias[8];
};
struct IpcNetAliasIndex;  // the aliases by net name, ipc_layer.cpp
struct IpcNetAliasTable {
    IpcNetAlias* first;
    std::int32_t count;
    IpcNetAliasIndex* index;  // made with the first alias
};
void ipc_alias_table_free(IpcNetAliasTable* table);
void ipc_alias_index_free(IpcNetAliasIndex* index);
// The state an aperture's IPC-D-350 definition is written with. The three
// words of the shapes' definition operation: w1 the D-code (outline form),
// w2 unused, w3 the D-code (dedicated forms).
struct Ipc350Writer {
    AppState* app;
    std::FILE* file;
    IpcNetAliasTable* aliases;
    Aperture* aperture;  // the aperture being defined, null when unknown
};
// header card, the aperture's image, end card; nothing for a Round
int ipc_define_aperture(Ipc350Writer* writer, Aperture* aperture, int dcode);
int ipc_write_line_record(AppState* app, std::FILE* file, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                          std::int32_t y2, std::int32_t width, int end_code);
int ipc_write_circle_record(AppState* app, std::FILE* file, std::int32_t x, std::int32_t y, std::int32_t diameter);
// an outline Item list as a definition (nothing for an empty list)
int ipc_define_outline(AppState* app, ListHead* items, int dcode, std::FILE* file, IpcNetAliasTable* aliases);
// one drawn Item's feature records as an aperture definition holds them;
// layer_number -1 writes no layer field
int ipc_write_layer(AppState* app, std::FILE* file, Item* item, int layer_number, IpcNetAliasTable* aliases);

// ---- IPC-D-350 layer bodies (photoplot format type 9) ----
// One IPC-D-350 file: its layers (a composite's, or the lone layer with the
// composite holding it, made when there is none), the net aliases, and the
// aperture definitions due before the first layer's items.
void ipc_export_begin(AppState* app, int composite, LayerRec* layer);
void ipc_export_end();
// the layer's records; 0, or 1 after a reported failure. Outside
// ipc_export_begin/_end the layer is a file of its own. Flattened: a
// panel's own data and every step image's design.
int ipc_write_layer_body(AppState* app, std::FILE* file, LayerRec* layer, int flattened);

// ---- Embedded aperture list entries and IPC-D-350 aperture records ----
int gbr_apr_entry_items(AppState* app, std::FILE* file, ListHead* items, int index);
// the entry of a custom aperture definition (CAP)
struct CapRec;
int gbr_apr_entry_cap(AppState* app, std::FILE* file, CapRec* cap, int index);
int fire_ap_round(AppState* app, std::FILE* file, std::int32_t diameter, int index);
int fire_ap_square(AppState* app, std::FILE* file, std::int32_t side, int index);
int fire_ap_rect(AppState* app, std::FILE* file, std::int32_t x_size, std::int32_t y_size, int index);
int apr_write_rect_rounded(AppState* app, std::FILE* file, std::int32_t width, std::int32_t height,
                           std::int32_t radius, int upper_left, int upper_right, int lower_left,
                           int lower_right, int index);
int ipc350_write_items(Ipc350Writer* writer, ListHead* items, int w1, int w2, int w3);
int ipc350_write_rect(Ipc350Writer* writer, int w2, int w3, std::int32_t x_size, std::int32_t y_size);
int fire_ap_oblong(AppState* app, std::FILE* file, std::int32_t x_size, std::int32_t y_size, int index);
int apr_write_octagon(AppState* app, std::FILE* file, std::int32_t width, int index);
int ipc350_write_oblong(Ipc350Writer* writer, int w2, int w3, std::int32_t width, std::int32_t height);
int ipc350_write_octagon(Ipc350Writer* writer, int w2, int w3, std::int32_t width);
int fire_ap_donut(AppState* app, std::FILE* file, std::int32_t outer, std::int32_t inner, int index);
int ipc350_write_donut(Ipc350Writer* writer, int w2, int w3, std::int32_t outer, std::int32_t inner);
// angle: the first gap's direction in degrees
int fire_ap_thermal(AppState* app, std::FILE* file, std::int32_t outer, std::int32_t inner, std::int32_t gap,
                    double angle, int index);
int ipc350_write_thermal(Ipc350Writer* writer, int w2, int w3, std::int32_t outer, std::int32_t inner);
int fire_ap_target(AppState* app, std::FILE* file, std::int32_t size, int index);
int ipc350_write_target(Ipc350Writer* writer, int w2, int w3, std::int32_t size);

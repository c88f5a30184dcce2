// Display, text and printing: drawing the design and the editors' overlays
// into the view, fonts and text styles, the Symbol editor's document, the
// drill specification of symbol drills, and printing and plotting the display.
// Drawing modes are the view's raster modes (0 normal, 8 exclusive-or ...).
#pragma once

#include <cstdio>

#include <cstdint>
#include "plat/types.h"

// Records of the frame.
struct AppState;
struct DrawAttr;
// The printer set-up record (display/print/prn.h) under its other names.
struct PrinterSetup;
using PrinterRecord = PrinterSetup;
using PrinterSettings = PrinterSetup;

// Records of this subsystem that only its own code reads.
struct FontRec;
struct SymbolDef;
using SymbolDoc = SymbolDef;
struct TextStyle;

// Records of other subsystems.
struct AlignPin;
struct CapRec;
struct Component;
struct DbPoint;
struct FootprintDef;
struct Item;
struct LayerRec;
struct LibList;
struct ListHead;
struct NcToolTable;
struct NetRec;
struct Padstack;

// Drill tool specification of a symbol drill hit or sequence.
struct DrillSpec {
    std::int32_t kind;       // 1 smallest tool, 2 largest, 3 size, 4 number
    std::int32_t size;       // kind 3: tool size, database units
    std::int32_t tool;       // kind 4: tool number 1..99
    std::int32_t rank;       // kinds 1, 2: 0 smallest (largest), n the n+1th
    std::int32_t threshold;  // kind 1: bigger than this (0 none); kind 2:
                             // smaller than this (715,000,000 none)
    std::int32_t extra;      // kept, copied and saved with the other fields
};

// ---- Symbols (display/symbols/): definitions, placed instances, single
// drills and drill sequences; records in display/symbols/symbols.h. Lists of
// definitions are the design's symbol lists (frame's SymbolListHead, the
// library-list layout); lists of instances, drills and sequences are
// ListHeads. Every function is null-safe and gives 0 for a null record.
struct Box;
struct DbPoint;
struct DrawCtx;
struct SymbolListHead;
struct SymbolInst;
using SymInst = SymbolInst;
struct SymDrillHit;
struct SymDrillSeq;
// definitions
SymbolDef* sym_alloc();
SymbolDef* sym_new(const char* name, std::int32_t x, std::int32_t y);
// a new definition appended to the list; 0 without memory
SymbolDef* sym_append_new(SymbolListHead* list, const char* name);
// the first definition whose name equals the text (case-sensitive)
SymbolDef* sym_find(SymbolListHead* list, const char* name);
int sym_set_name(SymbolDef* symbol, const char* name);
const char* sym_name(SymbolDef* symbol);
int sym_origin(SymbolDef* symbol, std::int32_t* x, std::int32_t* y);
int sym_box_set(SymbolDef* symbol, const Box* box);
// the stored box; 1 when it is set (not all four words equal and zero)
int sym_box(SymbolDef* symbol, Box* out);
// extents of the items and pads; zeros for none
int sym_items_box(SymbolDef* symbol, Box* out);
int sym_type(SymbolDef* symbol);
int sym_set_type(SymbolDef* symbol, int type);
// the border spacing (database units, 0 none) kept with the definition
std::int32_t sym_spacing(SymbolDef* symbol);
int sym_set_spacing(AppState* app, SymbolDef* symbol, std::int32_t spacing);
ListHead* sym_items(SymbolDef* symbol);
ListHead* sym_pads(SymbolDef* symbol);
ListHead* sym_drill_seqs(SymbolDef* symbol);
ListHead* sym_drills(SymbolDef* symbol);
SymbolDef* sym_next(SymbolDef* symbol);
// name, reference point, box, type, items (journalled), pads, drill
// sequences and drills of one definition into another
int sym_copy(AppState* app, SymbolDef* from, SymbolDef* to);
// empties a definition with the journal suspended (keeps name and point)
int sym_clear(AppState* app, SymbolDef* symbol);
// clears and frees; the pointer is cleared
int sym_delete(AppState* app, SymbolDef** symbol);
// unlinks the definition from the list and deletes it
int sym_remove(AppState* app, SymbolListHead* list, SymbolDef* symbol);
SymbolDef* sym_prev(SymbolListHead* list, SymbolDef* symbol);
int sym_list_clear(AppState* app, SymbolListHead* list);
int sym_list_free(AppState* app, SymbolListHead** list);
// the Symbol editor's working definition cleared and named "SymbEd"
int sym_editor_reset(AppState* app);
// the longest name's length plus 1 (1 for an empty list)
int sym_name_limit(SymbolListHead* list);
// "None" .. "Pinning Hole" (null for other types); "Not Defined" .. "Current
// Layer" (other scopes "Not Defined")
const char* sym_type_name(int type);
const char* sym_layer_scope_name(int scope);
// 1 when an item or pad of the layer `own` with the scope applies to `target`
int sym_scope_applies(int scope, LayerRec* own, LayerRec* target);
// instances
SymInst* sym_inst_new(SymbolDef* symbol, std::int32_t x, std::int32_t y, double angle, ListHead* nc_data);
// a new instance appended and journalled as created; takes over the NC data
SymInst* sym_inst_add(AppState* app, ListHead* list, SymbolDef* symbol, std::int32_t x, std::int32_t y,
                      double angle, ListHead* nc_data);
int sym_inst_append(ListHead* list, SymInst* instance);
SymInst* sym_inst_copy(AppState* app, SymInst* instance, ListHead* list);
// takes its NC data off the NC layers, unlinks and journals it; the next one
SymInst* sym_inst_delete(AppState* app, ListHead* list, SymInst* instance);
// the undo journal's hooks: put back between prev and next, take out
int sym_inst_relink(AppState* app, ListHead* list, SymInst* inst, SymInst* prev, SymInst* next);
int sym_inst_unlink(AppState* app, ListHead* list, SymInst* inst, SymInst* prev, SymInst* next);
inline int sym_inst_unlink_at(AppState* app, ListHead* list, SymInst* inst, SymInst* prev, SymInst* next)
{
    return sym_inst_unlink(app, list, inst, prev, next);
}
// frees the instance with its NC data; the pointer is cleared
void sym_inst_free(AppState* app, SymInst** inst);
// a definition point placed by the instance (rotated about the reference
// point, then moved to the position)
int sym_inst_place_point(SymInst* instance, DbPoint* point);
double sym_inst_angle(SymInst* instance);
SymbolDef* sym_inst_symbol(SymInst* instance);
ListHead* sym_inst_nc_data(SymInst* instance);
int sym_inst_position(SymInst* instance, std::int32_t* x, std::int32_t* y);
// the stored box (else the items' extents) placed and normalised
Box* sym_inst_box(Box* out, SymInst* instance);
Box* sym_inst_items_box(Box* out, SymInst* instance);
// the stored box's four corners placed; 0 when the box is not set
int sym_inst_box_corners(SymInst* instance, DbPoint corners[4]);
// the first instance of a definition of that name
SymInst* sym_inst_find(ListHead* list, const char* name);
int sym_inst_type(SymInst* instance);
int sym_inst_on_layer(SymInst* instance, LayerRec* layer);
SymInst* sym_inst_next(SymInst* instance);
// the Item and pad lists of the instance's symbol definition
ListHead* sym_inst_items(SymInst* instance);
ListHead* sym_inst_pads(SymInst* instance);
// the instance's NC entry of a layer and that entry's path list
void* sym_inst_nc_entry(SymInst* instance, LayerRec* layer);
ListHead* sym_nc_entry_paths(void* entry);
int sym_inst_marked(SymInst* instance);
int sym_inst_mark(SymInst* instance);
int sym_inst_unmark(SymInst* instance);
inline int sym_inst_highlight(SymInst* instance) { return sym_inst_mark(instance); }
inline int sym_inst_unhighlight(SymInst* instance) { return sym_inst_unmark(instance); }
inline int sym_inst_is_highlighted(SymInst* instance) { return sym_inst_marked(instance); }
// the panel's instance list, 0 without a panel; the number of instances
ListHead* sym_inst_list_of_panel(AppState* app);
int sym_inst_count_panel(AppState* app);
// "None", the NC layer's label, "All NC Secondary" or "All NC Primary"
int sym_nc_scope_text(SymInst* instance, char* out, int size);
// checks before placing: the NC layer that takes the symbol's drills (the
// only NC layer, the only one with drills, the only one whose tools the
// drills' type leaves unused, or the user's choice), 0 for none; 1 when the
// design has a stackup, after offering to make one
int sym_has_drills(SymbolDef* symbol);
LayerRec* sym_drill_layer_check(AppState* app, SymbolDef* symbol);
LayerRec* sym_drill_layer_find(AppState* app, SymbolDef* symbol);
int sym_stackup_required(AppState* app);
// drill sequences
int drill_threshold_set(const DrillSpec* spec);
SymDrillSeq* sym_drill_seq_add(AppState* app, ListHead* list, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2, const DrillSpec* first, const DrillSpec* last, int plated,
                               int hits);
SymDrillSeq* sym_drill_seq_delete(AppState* app, ListHead* list, SymDrillSeq* seq);
int sym_drill_seq_delete_all(AppState* app, ListHead* list);
int sym_drill_seq_list_free(AppState* app, ListHead** list);
int sym_drill_seq_copy_all(AppState* app, ListHead* from, ListHead* to);
int sym_drill_seq_relink(ListHead* list, SymDrillSeq* seq, SymDrillSeq* prev, SymDrillSeq* next);
int sym_drill_seq_unlink(ListHead* list, SymDrillSeq* seq, SymDrillSeq* prev, SymDrillSeq* next);
inline int sym_drill_seq_unlink_at(ListHead* list, SymDrillSeq* seq, SymDrillSeq* prev, SymDrillSeq* next)
{
    return sym_drill_seq_unlink(list, seq, prev, next);
}
int sym_drill_seq_swap(SymDrillSeq* seq, SymDrillSeq* copy);
void sym_drill_seq_free(SymDrillSeq* seq);
SymDrillSeq* sym_drill_seq_next(SymDrillSeq* seq);
DrillSpec* sym_drill_seq_first_spec(SymDrillSeq* seq);
DrillSpec* sym_drill_seq_last_spec(SymDrillSeq* seq);
int sym_drill_seq_plated(SymDrillSeq* seq);
int sym_drill_seq_hits(SymDrillSeq* seq);
// first and last points as x, y pairs
int sym_drill_seq_ends(SymDrillSeq* seq, std::int32_t* first, std::int32_t* last);
int sym_drill_seq_marked(SymDrillSeq* seq);
int sym_drill_seq_mark(SymDrillSeq* seq);
int sym_drill_seq_unmark(SymDrillSeq* seq);
inline int sym_drill_seq_highlight(SymDrillSeq* seq) { return sym_drill_seq_mark(seq); }
inline int sym_drill_seq_unhighlight(SymDrillSeq* seq) { return sym_drill_seq_unmark(seq); }
inline int sym_drill_seq_is_highlighted(SymDrillSeq* seq) { return sym_drill_seq_marked(seq); }
// a placed sequence with the selected pen and brush: end circles, the hits
// between (at most one per device pixel along the row) and a line
int draw_drill_seq(SymDrillSeq* seq, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   DrawCtx* ctx);
// "*SYMBOL_DRILL_SEQS": the reader is called after the head and reads to
// the end word; the writer writes nothing for an empty list (0 written, 1
// when a write failed)
int dsn_read_drill_sequences(AppState* app, ListHead* list, std::FILE* stream);
int dsn_write_drill_sequences(ListHead* list, std::FILE* stream);
int dsn_read_drill_spec(std::FILE* stream, DrillSpec* spec);
int dsn_write_drill_spec(const DrillSpec* spec, std::FILE* stream);
// single symbol drills
SymDrillHit* sym_hit_add(AppState* app, ListHead* list, std::int32_t x, std::int32_t y,
                               const DrillSpec* spec, int plated);
SymDrillHit* sym_hit_remove(AppState* app, ListHead* list, SymDrillHit* hit);
int sym_hit_copy_all(AppState* app, ListHead* from, ListHead* to);
int sym_hit_remove_all(AppState* app, ListHead* list);
int sym_hits_free(AppState* app, ListHead** list);
// drill specification dialogs: mode 0 the single drill, 1 the sequence; 1
// when ended with OK
int drill_dialog_open(AppState* app, int mode);
int drill_dialog_open(AppState* app, const char* template_name);
// registers SYM_DRILL_SIZE_DLG and DRILL_SEQ_SIZE_DLG
void res_register_drill_spec_templates();
// ---- end of symbols

// Several references drawn between one begin and one end of a mode drawing
// (callers' names of the mode-drawing handle entries).
struct DrawModeHandle;
struct ItemRef;
int draw_mode_open(AppState* app, int mode, DrawModeHandle** out);
int draw_mode_ref(AppState* app, ItemRef* ref, DrawModeHandle* handle);
void draw_mode_close(AppState* app, DrawModeHandle* handle);
inline int draw_batch_begin(AppState* app, int mode, DrawModeHandle** out) { return draw_mode_open(app, mode, out); }
inline int draw_batch_add(AppState* app, ItemRef* ref, DrawModeHandle* handle)
{
    return draw_mode_ref(app, ref, handle);
}
inline void draw_batch_end(AppState* app, DrawModeHandle* handle) { draw_mode_close(app, handle); }

// Size of the printer record's fixed part (the start of "printer.dm").
constexpr int kPrinterRecordSize = 780;

// every layer of type Border (6) redrawn in the mode; 0 when there is none
int draw_border_layers(AppState* app, int mode);
inline int display_draw_layer_type(AppState* app, int mode) { return draw_border_layers(app, mode); }
// alignment or tooling point marker
int draw_align_point(AppState* app, AlignPin* pin, int mode);
// a marker point by exclusive-or: a circle of its size about its location
int draw_marker(AppState* app, AlignPin* marker);
// mode 0 normal, 8 exclusive-or
int draw_component(AppState* app, Component* component, int mode);
// the current editor's document redrawn: the view and the feedback, or the
// Part, Cap or Symbol editor's document with its origin mark; the view
// redraw's result (1: interrupted, leave the overlays out)
int view_document_redraw(AppState* app);
inline int draw_editor_data(AppState* app) { return view_document_redraw(app); }
// NC commands' feedback drawing
int draw_nc_feedback(AppState* app, std::intptr_t a, std::intptr_t b,
                     std::intptr_t c, std::intptr_t d, std::intptr_t e);
// the current NC tool's data highlighted: draw_nc_tool_mode in mode 4
int draw_nc_tool_highlight(AppState* app, NcToolTable* table, int tool);
// the NC paths of the tool number on every displayed layer that uses the
// tool table (panel-level paths in the Panel editor), in a mode
int draw_nc_tool_mode(AppState* app, NcToolTable* table, int tool, int mode);
// the net's members; mode 4 highlights, 0 normal
int draw_net(AppState* app, NetRec* net, int mode);
int draw_part_editor(AppState* app);
int draw_cap_editor(AppState* app);
int draw_symbol_editor(AppState* app);
// Library previews into the current view (a printout maps the view onto a
// catalogue cell): a footprint or symbol on every layer, unmirrored, without
// pin labels; a custom aperture's geometry in the draw colour (0 when it has
// none).
int draw_library_footprint(AppState* app, FootprintDef* footprint);
int draw_library_symbol(AppState* app, SymbolDef* symbol);
int draw_library_cap(AppState* app, CapRec* cap);
// redraws the whole view of the current editor
int draw_redraw_view(AppState* app, int flag);
// a text in the given attributes
int draw_text_string(AppState* app, const char* text, TextStyle* style,
                     std::int32_t x, std::int32_t y);
// kind 1; null-safe
DrillSpec* drill_spec_smallest(DrillSpec* spec, int set,
                               std::int32_t threshold, std::int32_t rank);
// kind 2; null-safe
DrillSpec* drill_spec_largest(DrillSpec* spec, int set, std::int32_t threshold,
                              std::int32_t rank);
// kind 3; null-safe
DrillSpec* drill_spec_size(DrillSpec* spec, std::int32_t size);
// kind 4; null-safe
DrillSpec* drill_spec_tool(DrillSpec* spec, int number);
// all six words; null-safe
DrillSpec* drill_spec_copy(const DrillSpec* source, DrillSpec* destination);
// the design's font record of "SIMPLE.EFN"
FontRec* font_find_simple(AppState* app);
// the font record of that file, else a new empty one
FontRec* font_get(AppState* app, const char* file_name);
// unloads the design's fonts except the built-in one
int font_list_reset(AppState* app);
// loads the glyphs from the font's file; 0 on failure
int font_load_glyphs(AppState* app, FontRec* font);
// "TTFontCurveFitTolerance" of "Preferences", written back as "%6.4f"
int font_read_tt_tolerance();
// reloads the built-in font's glyphs
int font_reload_default(AppState* app, int flag);
// the font's display name
int font_set_name(FontRec* font, const char* name);
// rotates about the origin; angle in radians
int geo_rotate_point(double* x, double* y, double angle);
// The page header with the scale in front (display/print/prn.h).
void prn_header_scaled(AppState* app, plat::HDC dc, std::int32_t id, int per_layer, double scale);
inline int plot_annotate(AppState* app, plat::HDC dc, int a, int b, double scale)
{
    prn_header_scaled(app, dc, a, b, scale);
    return 1;
}
// The printer set-up (display/print/prn.h) under the names the frame calls.
int prn_check_printer(plat::HWND owner);
int prn_setup_load();
int prn_colour_mode_detect();
plat::HDC prn_create_dc();
int prn_setup_cmd(AppState* app);
inline int plot_setup_dialog(plat::HWND main_window) { return prn_check_printer(main_window); }
inline int plotter_init_from_settings() { return prn_setup_load(); }
inline int printer_probe() { return prn_colour_mode_detect(); }
// 8-bit sum; 0 for null or size 0
int printer_check_sum(const std::uint8_t* bytes, int size);
inline plat::HDC printer_dc_create() { return prn_create_dc(); }
// the 780-byte record and device mode from beside the program
int printer_file_read(PrinterRecord* record, const char* file_name);
// writes them; removes the file without a device mode
int printer_file_write(PrinterRecord* record, const char* file_name);
// copies the print dialog's device mode into the record
int printer_mode_from_handle(void* dialog_result, PrinterRecord* record);
// copies driver, device and port names
int printer_names_from_handle(void* dialog_result, PrinterRecord* record);
// movable memory handle of the device mode; null when none
void* printer_mode_handle(PrinterRecord* record);
// names block for the print dialog; null when none
void* printer_names_handle(PrinterRecord* record, const char* driver,
                           const char* port);
// Square logical units on a printer: the smaller resolution of the two.
int prn_dc_square_units(plat::HDC dc);
inline int printer_resolution(plat::HDC dc) { return prn_dc_square_units(dc); }

// One layer or composite of an output job, drawn onto a printer's device
// context at a scale and position of its own.
struct PrintJob {
    plat::HDC dc;
    std::int32_t number;              // layer number, or the composite number
    double scale;                     // device pixels per database unit
    double zoom;                      // extra factor on top of scale
    std::int32_t origin_x, origin_y;  // the box's top-left corner on the device, database units at scale
    std::int32_t width_px, height_px; // printable area
    std::int32_t box[4];              // world extents {min x, max y, max x, min y}
    std::uint32_t draw_colour;        // RGB of drawn items and dark composite data
    std::uint32_t flash_colour;       // RGB of flashes
    std::int32_t fill_mode;
    std::int32_t y_up;                // 1: device y grows upward
    std::int32_t rotated;             // above 0: turned by 270 degrees
    std::int32_t mirrored;            // mirrored left to right
    std::int32_t fixed_colours;
};
int draw_layer_job(AppState* app, PrintJob* job);
int draw_composite_job(AppState* app, PrintJob* job);
// Layer drawing and the panel view as the job drawing calls them: a layer's
// flashes, items and NC data with the given pens and brushes; the panel
// view onto a job's device (composite 1 for a composite job).
struct DrawCtx;
struct FlashImage;
int draw_layer_data(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table, plat::HPEN flash_pen,
                    plat::HBRUSH flash_brush, plat::HPEN draw_pen, plat::HBRUSH draw_brush);
int draw_panel_view(AppState* app, int to_device, void* job, int composite);
// A new empty library list named after its file (the empty text for none);
// never null (the memory layer ends the program first).
LibList* lib_list_new(const char* name);
// symbol names the frame calls
inline int sym_count(AppState* app) { return sym_inst_count_panel(app); }
inline SymbolDoc* symb_doc_new(const char* name, int x, int y) { return sym_new(name, x, y); }
inline int symb_doc_release(AppState* app, SymbolDoc* doc) { return sym_clear(app, doc); }
inline int symb_doc_reset(AppState* app) { return sym_editor_reset(app); }
// cap height of a text height
std::int32_t text_cap_of_height(TextStyle* style, std::int32_t height);
// typed character to Add Text and Change Text Contents
int text_entry_char(AppState* app, int character);
// text height of a cap height (the value itself without a style)
std::int32_t text_height_of_cap(TextStyle* style, std::int32_t cap_height);
// typed character to Add Variable Text
int vartext_entry_char(AppState* app, int character);

// The view transform: database units to device pixels.
struct ViewXform {
    double scale_x, scale_y;        // device pixels per database unit
    std::int32_t centre_x, centre_y;  // world centre of the view
    std::int32_t device_cx, device_cy;  // device position of that centre
    std::int32_t flip_y;            // 1: device y grows downward
    std::int32_t placement_on;      // placement applied by the primitives
    std::int32_t place_dx, place_dy, place_ox, place_oy;
    std::int32_t place_angle;       // whole degrees
    std::int32_t place_mirror;      // 1 negates y about the origin, 2 x
    std::int32_t rotation;          // 0, 90, 180, 270
    std::int32_t extra_rotation;    // while a flash bitmap is built
    std::int32_t mirror_x;          // mirrored left to right
    std::int32_t matrix_on;         // matrix applied first
    double matrix[9];               // placement matrix, row-major (x' = m0 x + m1 y + m2)
};
// the transform of the current editor's view
void view_xform_fill(AppState* app, ViewXform* xform);
// a database point to a device point; far points are pulled in along the
// line to the device origin onto the square of the device limits
void draw_xform_point(std::int32_t x, std::int32_t y, std::int32_t* out_x,
                      std::int32_t* out_y, const ViewXform* xform);
// device limits: +-2,147,483,647 when wide, else +-32,767
void dev_limits_set(int wide);
// feedback previews at the cursor, in the exclusive-or mode: the current
// padstack's flash, and the text being placed in the current text style
int draw_padstack_preview(AppState* app, std::int32_t x, std::int32_t y, int mode);
int draw_text_preview(AppState* app, std::int32_t x, std::int32_t y, int mode);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 205
int txt_add_command(AppState* app, int x, int y, int event);
// command 228
int txt_add_variable_command(AppState* app, int x, int y, int event);
// command 713
int cmd_panel_tables_variable_text(AppState* app);
// command 156
int cmd_print_plot(AppState* app);
// command 155
inline int cmd_print_setup(AppState* app) { return prn_setup_cmd(app); }
// command 859
int txt_style_command(AppState* app);
// commands 1410, 1411
int cmd_symbol_drill_size_dialog(AppState* app, int arg);
// macro command 11071
int mc_add_variable_text_do(AppState* app, int a1, int a2, int a3, int a4,
                            const char* text);
// macro command 11086
int mc_add_variabletext_tab(AppState* app, const char* text);
// macro command 10050
int mc_addtext(AppState* app, int a1, int a2, int a3, int a4,
               const char* text);
// macro command 11088
int mc_change_variabletext_tab(AppState* app, const char* text);
// macro command 11113
int mc_delete_variabletext_tab(AppState* app, const char* text);
// macro command 11087
int mc_edit_variabletext_tab(AppState* app, const char* text);
// macro command 10342
int mc_PlotLayer(AppState* app, const char* text);
// macro command 10606
int mc_PlotLayerAlign(const char* text);
// macro command 10343
int mc_PlotLayerComposite(AppState* app, const char* text);
// macro command 10906
int mc_PlotLayerMirror(const char* text);
// macro command 10340
int mc_PlotLayerOffsetCenter();
// macro command 10341
int mc_PlotLayerOffsetXY(int a1, int a2);
// macro command 10338
int mc_PlotLayerPens(int a1, int a2);
// macro command 10339
int mc_PlotLayerRotate(const char* text);
// macro command 10337
int mc_PlotLayerScale(const char* text);
// macro command 10349
int mc_PlotMultipleSame(AppState* app, const char* text);
// macro command 10348
int mc_PlotMultipleSeparate(AppState* app, const char* text);
// macro command 10346
int mc_PlotSameSheet(AppState* app, const char* text);
// macro command 10345
int mc_PlotSeparateSheets(AppState* app, const char* text);
// macro command 10347
int mc_print_SetHeader(const char* text);
// macro command 10334
int mc_print_SetOrientation(int a1);
// macro command 10605
int mc_print_SetOutputAllBlack(const char* text);
// macro command 10336
int mc_print_SetPaperBin(int a1);
// macro command 10335
int mc_print_SetPaperSize(int a1);
// macro command 10333
int mc_print_SetPlotter(const char* text);
// macro command 10376
int mc_set_refreshfonts(AppState* app, int a1);
// macro command 10032
int mc_textangle(AppState* app, int a1);
// macro command 10462
int mc_textcapheight(AppState* app, int a1);
// macro command 10042
int mc_textcspace(AppState* app, int a1);
// macro command 10041
int mc_textfitting(AppState* app, int a1);
// macro command 10040
int mc_textfont(AppState* app, const char* text);
// macro command 10452
int mc_textfontface(AppState* app, int a1, const char* text);
// macro command 10031
int mc_textheight(AppState* app, int a1);
// macro command 10034
int mc_textjust(AppState* app, int a1);
// macro command 10043
int mc_textlspace(AppState* app, int a1);
// macro command 10033
int mc_textmirror(AppState* app, int a1);
// macro command 10385
int mc_textslant(AppState* app, int a1);
// macro command 10387
int mc_textvertical(AppState* app, int a1);
// macro command 10386
int mc_textxscale(AppState* app, int a1);
// macro command 10344
int prn_tiled(AppState* app, const char* text);

struct Box;
struct CompPin;
struct Fixture;
struct PadNode;
struct ProbePin;
struct SymDrillHit;
struct SymDrillSeq;
struct SymbolInst;
using SymInst = SymbolInst;
struct Via;
// Text styles, drawing of model records (mode 0 draws, 6 erases) and the
// symbol records the data model and its journal reach.
TextStyle* tstyle_acquire(AppState* app, TextStyle* style);
void tstyle_release(AppState* app, TextStyle* style);
void tstyle_copy_fields(TextStyle* from, TextStyle* to);
int tstyle_ref_count(TextStyle* style);
FontRec* tstyle_font(TextStyle* style);
TextStyle* tstyle_scratch_copy(TextStyle* style);
void tstyle_scratch_free(TextStyle* style);
TextStyle* tstyle_set_font(TextStyle* style, FontRec* font);
// The design's text style list kept as it stands (each style's font by its
// file name, its values and reference count, in list order), to be given
// back once a read that failed has read the kept design again: the styles
// the failed read left are freed and the others get their counts and order
// back. tstyle_list_give_back frees what it was given.
struct TextStylesKept;
TextStylesKept* tstyle_list_keep(AppState* app);
void tstyle_list_give_back(AppState* app, TextStylesKept* kept);
void tstyle_list_kept_free(TextStylesKept* kept);
Box* txt_extents(Box* out, const char* text, TextStyle* style, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
const char* txt_variable_value(AppState* app, const char* name);
FontRec* font_find_by_name(AppState* app, const char* name);
int font_release_idle(AppState* app, FontRec* font);
char* font_default_desc(AppState* app, char* name, int mode);
int draw_pad(AppState* app, PadNode* pad, int mode);
int draw_via(AppState* app, Via* via, int mode);
int draw_comp_pin(AppState* app, CompPin* pin, int mode);
int draw_test_point(AppState* app, void* point, int mode);
int draw_fixture_pin(AppState* app, Fixture* fixture, ProbePin* pin, int mode);
// a symbol drill sequence or hit in a drawing of its own in the mode
int draw_sym_sequence_mode(AppState* app, SymDrillSeq* seq, int mode);
int draw_sym_hit_mode(AppState* app, SymDrillHit* hit, int mode);
inline int draw_sym_drill_seq(AppState* app, SymDrillSeq* seq, int mode) { return draw_sym_sequence_mode(app, seq, mode); }
inline int draw_sym_drill_hit(AppState* app, SymDrillHit* hit, int mode) { return draw_sym_hit_mode(app, hit, mode); }
// one layer redrawn in a mode (0 and 14 as in a redraw; 2, 4, 6, 8 its
// flashes and items in the mode's colour)
int draw_layer(AppState* app, LayerRec* layer, int mode);
inline int draw_layer(AppState* app, LayerRec* layer) { return draw_layer(app, layer, 0); }
int sym_hit_relink(ListHead* list, SymDrillHit* hit, SymDrillHit* prev, SymDrillHit* next);
int sym_drill_hit_unlink_at(ListHead* list, SymDrillHit* hit, SymDrillHit* prev, SymDrillHit* next);
int sym_drill_hit_swap(SymDrillHit* hit, SymDrillHit* copy);
void sym_drill_hit_free(SymDrillHit* hit);
// Highlighting of placed symbols and symbol drills; a drill sequence's first
// and last drill points and a hit's location (x, y pairs).
struct SymbolInst;
using SymInst = SymbolInst;
int sym_hit_set_highlight(SymDrillHit* hit);
int sym_hit_clear_highlight(SymDrillHit* hit);
int sym_hit_highlighted(SymDrillHit* hit);
int sym_drill_hit_xy(SymDrillHit* hit, std::int32_t* xy);
// the hit's drill specification, null for none
DrillSpec* sym_drill_hit_spec(SymDrillHit* hit);
ListHead* sym_doc_items(AppState* app);
ListHead* sym_doc_pads(AppState* app);
int sym_docs_use_layer(AppState* app, LayerRec* layer);

// the monochrome display bitmap of an aperture at the context's scale
struct Aperture;
struct DrawCtx;
void* disp_aperture_bitmap(DrawCtx* ctx, Aperture* aperture);
// Placed symbol instances and text styles as the data model's walks read
// them.
struct EditTransform;
// the text angle in degrees, the mirror and fitted-text flags
double tstyle_angle(TextStyle* style);
int tstyle_mirror(TextStyle* style);
int tstyle_fitted(TextStyle* style);
// sets the text angle of a style (a scratch copy, never a shared style)
TextStyle* tstyle_set_angle(TextStyle* style, double degrees);
// Placed symbol instances and symbol drills as the pick rows read them: the
// instance list in force, an instance's box; the Symbol editor's drill
// sequences (first and last drill points) and hits (x, y).
struct SymbolInst;
using SymInst = SymbolInst;
ListHead* sym_doc_drill_seqs(AppState* app);
ListHead* sym_doc_drill_hits(AppState* app);
SymDrillHit* sym_drill_hit_next(SymDrillHit* hit);
// Symbol definitions as the aperture table's used-flag and compress passes
// reach them: the first symbol of the design's symbol list 0 (its own) or 1
// (the library), the Symbol editor's symbol, the next symbol of a list and a
// symbol's Item and pad lists.
SymbolDoc* symb_list_first(AppState* app, int which);
SymbolDoc* symb_editor_symbol(AppState* app);
inline SymbolDoc* symb_next(SymbolDoc* symbol) { return sym_next(symbol); }
inline ListHead* symb_items(SymbolDoc* symbol) { return sym_items(symbol); }
inline ListHead* symb_pads(SymbolDoc* symbol) { return sym_pads(symbol); }
// The current text style's values that Settings does not hold itself:
// character and line spacing (database units) and the fitting flag.
std::int32_t text_style_char_spacing(AppState* app);
std::int32_t text_style_line_spacing(AppState* app);
int text_style_fitting(AppState* app);
// A font's file name and face name; null for no font.
const char* font_file_name_of(FontRec* font);
const char* font_face_name_of(FontRec* font);

// Design-file sections of this subsystem: readers are called after their
// head and read up to and including their end word; writers return 0 when
// written, 1 when a write failed.
// "*VARIABLETEXT" when the word is its head, else nothing; 1 when taken
int vtext_section_read(AppState* app, std::FILE* stream, const char* word);
int vtext_section_write(AppState* app, std::FILE* stream);
// The grid: kind 10 draws the current editor's grid on the main window, 6
// erases it; nothing when it would be denser than 8 pixels (result 0). A
// world point to device pixels of the current view, outside a drawing pass.
int grid_draw(AppState* app, int kind);
// the coordinate entry's relative-origin marker at a world point: mode 4 drawn, 6 erased
int draw_origin_marker(AppState* app, std::int32_t x, std::int32_t y, int mode);
int grid_point_to_device(AppState* app, std::int32_t x, std::int32_t y, int* px, int* py);
inline int draw_grid(AppState* app, int kind) { return grid_draw(app, kind); }
inline int disp_grid_draw(AppState* app, int kind) { return grid_draw(app, kind); }
inline int view_world_to_screen_map(AppState* app, std::int32_t x, std::int32_t y, int* px, int* py)
{
    return grid_point_to_device(app, x, y, px, py);
}
// Drawing in a mode (0 normal, 4 highlight, 6 erase, 2 and 8 exclusive-or):
// one item, a list of items, a polyline or an arc with drawing attributes,
// a list of items translated to a point in a layer's draw colour, the item
// a command is building, a rubber segment with the current attributes, a
// box with attributes, an inverted rectangle, and the view erased.
int draw_item(AppState* app, Item* item, int mode);
int draw_item_list(AppState* app, ListHead* list, int mode);
int draw_polyline_attr(AppState* app, ListHead* vertices, DrawAttr* attr, int mode);
int draw_pending_item(AppState* app, Item* item, DrawAttr* attr, int mode);
// direction 1: clockwise from start to end
int draw_arc_attr(AppState* app, const DbPoint* start, const DbPoint* end, const DbPoint* centre, int direction,
                  DrawAttr* attr, int mode);
int draw_geometry_at(AppState* app, ListHead* items, std::int32_t x, std::int32_t y, LayerRec* layer, int mode);
int draw_rubber_segment_current(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                int mode);
int draw_box_attr(AppState* app, const DrawAttr* attr, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                  std::int32_t y2, int mode);
int draw_inverted_rect(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// hatch 0..4 horizontal, vertical, forward, backward, cross; others the
// diagonal cross; mode 6 in the background colour, 8 by exclusive-or
int draw_hatched_rect(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int mode,
                      int hatch);
// a filled rectangle in a mode with a brush style: the hatched rectangle
inline int draw_filled_box(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int mode,
                           int style)
{
    return draw_hatched_rect(app, x1, y1, x2, y2, mode, style);
}
// a diagonal cross of 16 pixels about a world point, by exclusive-or
void xor_cross_mark(AppState* app, std::int32_t x, std::int32_t y);
inline void draw_point_cross(AppState* app, std::int32_t x, std::int32_t y) { xor_cross_mark(app, x, y); }
// an upright cross about a world point: mode 4 the foreground, 6 the
// background (erasing it), 2 by exclusive-or
int draw_point_marker(AppState* app, std::int32_t x, std::int32_t y, int mode);
int erase_view(AppState* app);
// a preview shape (an item list) at a point in the current layer's colour
int draw_shape_preview(AppState* app, void* shape, std::int32_t x, std::int32_t y, int mode);
inline int draw_vertex_list(AppState* app, ListHead* vertices, DrawAttr* attr, int mode)
{
    return draw_polyline_attr(app, vertices, attr, mode);
}
inline int draw_line(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int mode)
{
    return draw_rubber_segment_current(app, x1, y1, x2, y2, mode);
}
inline int draw_segment(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int mode)
{
    return draw_rubber_segment_current(app, x1, y1, x2, y2, mode);
}
inline int draw_arc(AppState* app, const DbPoint* start, const DbPoint* end, const DbPoint* centre, int direction,
                    DrawAttr* attr, int mode)
{
    return draw_arc_attr(app, start, end, centre, direction, attr, mode);
}
inline int draw_box(AppState* app, DrawAttr* attr, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2, int mode)
{
    return draw_box_attr(app, attr, x1, y1, x2, y2, mode);
}
inline int draw_invert_box(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return draw_inverted_rect(app, x1, y1, x2, y2);
}
// A flash of an aperture-table index straight onto the window (simple
// apertures) or in a begun drawing; a padstack's flashes at a point (bottom:
// on the partner layers).
int draw_flash_fast(AppState* app, std::int32_t x, std::int32_t y, int index, LayerRec* layer, int mode);
int draw_padstack_at(AppState* app, std::int32_t x, std::int32_t y, Padstack* padstack, int bottom, int mode);
inline int draw_dcode_flash(AppState* app, std::int32_t x, std::int32_t y, LayerRec* layer, int aperture, int mode)
{
    return draw_flash_fast(app, x, y, aperture, layer, mode);
}
inline int draw_flash(AppState* app, std::int32_t x, std::int32_t y, Padstack* padstack, int mode, int bottom)
{
    return draw_padstack_at(app, x, y, padstack, bottom, mode);
}

// Object extras of the display: the mode for drawing new data on a layer of
// the shown composite (6 erase on a clear entry, else 0); a ring moved by the
// context placement, clipped to the grown view while culling and turned into
// device points (7, or 8 when nothing of it shows; the clipped list, if one
// was made, is handed back for the caller to free with vtx_list_free); a
// record's point placed by its component and the context placement; rubber
// bands and highlighted runs of the vertices being edited; an aperture's
// shape at a point in the highlight colour.
struct DrawCtx;
struct FlashImage;
struct Aperture;
int composite_mode_for_layer(AppState* app, LayerRec* layer);
inline int draw_mode_for_layer(AppState* app, LayerRec* layer) { return composite_mode_for_layer(app, layer); }
int draw_ring_visible(ListHead* vertices, std::int32_t grow, ListHead** clipped, int* count, plat::POINT* points,
                      int capacity, DrawCtx* ctx);
// How far outside the view box a ring is clipped: grow database units, but
// at least two pixels, so that the pen never strokes the cut along the
// view's (or a partial paint's) edge where it can be seen.
std::int64_t draw_clip_margin(const DrawCtx* ctx, std::int32_t grow);
DbPoint draw_component_point(Component* component, const DbPoint* record, DrawCtx* ctx);
void draw_line_rubber(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table);
void draw_polygon_rubber(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table);
void draw_line_marked_runs(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table);
void draw_polygon_marked_runs(AppState* app, Item* item, DrawCtx* ctx, FlashImage* table);
void draw_void_marked_runs(AppState* app, Item* void_item, DrawCtx* ctx, FlashImage* table, const DrawAttr* parent);
int draw_aperture_highlight(AppState* app, std::int32_t x, std::int32_t y, Aperture* aperture, LayerRec* layer);

// Drawing of the view that other display code provides: one NC path in a
// layer pass, the NC data of a component whose footprint is a merged design
// (group 0 drill, 1 mill, 2 marks), a panel layer in a mode, the Symbol
// editor's drills on an NC layer, the panel view (job null for the screen),
// the test points in view in mode 0 and a test fixture.
struct NcPath;
struct FlashImage;
int draw_nc_path_entry(AppState* app, LayerRec* layer, NcPath* path, DrawCtx* ctx, FlashImage* table);
int draw_symbol_nc(AppState* app, Component* component, int group, LayerRec* layer, DrawCtx* ctx,
                   FlashImage* table);
int draw_panel_layer_mode(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
// one step image in a drawing of its own in the mode; nothing while
// graphics are off
struct StepImage;
int draw_step_image_mode(AppState* app, StepImage* image, int mode);
int draw_sym_doc_drills(AppState* app, LayerRec* layer, DrawCtx* ctx, FlashImage* table);
int draw_view_test_points(AppState* app);
int draw_fixture(AppState* app, Fixture* fixture, DrawCtx* ctx);

// Marks of other subsystems drawn straight onto the main window in a mode:
// test points (with the design's test point settings), alignment marks,
// probes and stiffeners, and design-rule violations (filter 0: every one).
struct FixtureRule;
struct TestPoint;
struct DrcViolation;
int draw_test_point(AppState* app, FixtureRule* settings, TestPoint* point, int mode);
int draw_test_points_mode(AppState* app, FixtureRule* settings, int mode);
int draw_align_mark(AppState* app, std::int32_t x, std::int32_t y, int mode);
int draw_probe_ref(AppState* app, ProbePin* probe, int mode);
int draw_stiffener_ref(AppState* app, ProbePin* stiffener, int mode);
int draw_probe_with(AppState* app, ProbePin* probe, int colour, int circles, int centre_line);
int draw_violations(AppState* app, int filter, ListHead* violations, int mode);
int draw_violation(AppState* app, DrcViolation* violation, int mode);
// the violation and every one after it in its list, each drawn as
// draw_violation draws it, with one flash table for all; the number drawn
int draw_violations_from(AppState* app, DrcViolation* first, int mode);
// NC marks at a world point in a begun drawing: the optional-stop octagon
// and an operator message's framed text.
int draw_nc_stop_mark(AppState* app, std::int32_t x, std::int32_t y, DrawCtx* ctx);
int draw_nc_message_mark(AppState* app, std::int32_t x, std::int32_t y, const char* text, DrawCtx* ctx);

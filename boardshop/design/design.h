// Design file, libraries and reports: reading and writing the keyword-section
// design file and the defaults file, footprint and symbol libraries, design
// notes, and the text reports. Streams are C streams opened by the caller.
#pragma once

#include <cstdint>
#include <cstdio>

#include "design/dsn_keywords.h"

// Records of the frame.
struct AppState;

// Records of this subsystem that only its own code reads.
struct FootprintDef;
struct LibList;
struct SymbolDef;
struct SymbolInst;
struct SymbolListHead;

// reads the defaults design file into the settings
int dsn_defaults_read(AppState* app);
// 1 when the last read of the defaults file found a damaged record (the
// built-in defaults stood instead)
int dsn_defaults_damaged();
// 1 when the design file holds panel data; 0 otherwise or unreadable
int dsn_has_step_repeat(AppState* app, const char* path);
// reads a design into the footprint; 0 on success, non-zero on failure
int dsn_merge(AppState* app, const char* part_name, std::FILE* stream,
              FootprintDef* footprint);
// reads a whole design into the reset design; non-zero when read, 0 on failure
int dsn_read(AppState* app, int flags, std::FILE* stream);
// the settings section, "*VIEWOPTIONS4" through the view options reader;
// reads up to "*END_SETTINGS" and returns the editor mode of "MODE"
int dsn_read_settings(AppState* app, std::FILE* file);
// the quick pass of merge: mode, current layer and D-code, text style only
int dsn_scan_mode(AppState* app, std::FILE* file);
// once at start-up: path keys, defaults file, file kinds and path slots
int dsn_startup_defaults(AppState* app);
// writes the whole design; 1 when writing failed
int dsn_write(AppState* app, std::FILE* stream, const char* file_name);
// writes the *SETTINGS section; 1 on failure
int dsn_write_settings(AppState* app, std::FILE* file);
// Copper area reports: the copper area command hands over its results as
// texts. begin starts a new report; add and totals return 2 when memory ran
// out, else 0; show opens the window (during macro playback the rows are
// discarded); save and print write or print directly and discard the rows.
// params: the command's arguments, recorded with the window's Save and Print.
void rpt_copper_begin(int composites, int in_holes, const char* unit);
int rpt_copper_add(const char* name, const char* on_layer, const char* in_holes, const char* total);
int rpt_copper_totals(const char* on_layer, const char* in_holes, const char* total);
void rpt_copper_params(int a1, int a2, int a3, int a4);
int rpt_copper_show(AppState* app);
int rpt_copper_save(AppState* app, const char* path);
int rpt_copper_print(AppState* app);
void rpt_panelcopper_begin(int in_holes, const char* unit);
int rpt_panelcopper_add(const char* name, const char* cam_layer, const char* cam_holes, const char* panel_layer,
                        const char* panel_holes, const char* total);
int rpt_panelcopper_totals(const char* cam_layer, const char* cam_holes, const char* panel_layer,
                           const char* panel_holes, const char* total);
int rpt_panelcopper_show(AppState* app);
int rpt_panelcopper_save(AppState* app, const char* path);
int rpt_panelcopper_print(AppState* app);
// frees the design notes and empties the list
int notes_reset(AppState* app);
// "Part_Edit_Save_Warning"; nonzero when the save may go on
int part_save_warning(AppState* app, const char* file_name);
// in the Part, Cap and Symbol editors, asks to save a changed item first
// (mode 0 clearing, 1 exiting, 2 opening, else plain); 0 to cancel
int lib_ask_save(AppState* app, const char* title, int mode);
// loads the symbol library unless already loaded
int symlib_load_once(AppState* app);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 561
int cmd_info_notes(AppState* app);
// the Notes dialog
int notes_dialog(AppState* app);
// command 537
int cmd_info_report_drc_violations(AppState* app);
// commands 105, 106, 109, 182
int cmd_library_item_save(AppState* app);
// commands 107, 108, 110, 183
int cmd_library_item_save_as(AppState* app);
// commands 176, 177, 178, 179
int cmd_library_print_all(AppState* app);
// command 180
int cmd_part_file_new(AppState* app);
// command 181
int cmd_part_file_open(AppState* app);
// command 118
int cmd_refresh_symbols(AppState* app);
// command 538
int cmd_report_acidtraps(AppState* app);
// command 534
int cmd_report_bom(AppState* app);
// command 533
int cmd_report_dcode(AppState* app);
// command 544
int cmd_report_drill_errors(AppState* app);
// command 541
int cmd_report_layercompare(AppState* app);
// command 545
int cmd_report_mill_errors(AppState* app);
// command 1226
int cmd_report_nctool(AppState* app);
// the same window opened from the NC editor's tool-table dialog, over it
int rpt_nc_tool(AppState* app);
// command 535
int cmd_report_net(AppState* app);
// command 575
int cmd_report_panel(AppState* app);
// command 546
int cmd_report_part2part(AppState* app);
// command 549
int cmd_report_pinholes(AppState* app);
// commands 536, 576
int cmd_report_place(AppState* app);
// command 547
int cmd_report_silkerrs(AppState* app);
// command 539
int cmd_report_slivers(AppState* app);
// command 540
int cmd_report_solderbridges(AppState* app);
// command 548
int cmd_report_solderrs(AppState* app);
// command 543
int cmd_report_starved_thermals(AppState* app);
// command 574
int cmd_report_symbol(AppState* app);
// command 542
int cmd_report_testpt(AppState* app);
// command 318
int cmd_symbol_edit_change_symbol_type(AppState* app);
// macro command 11070
int mc_11070(AppState* app, int a1);
// macro command 10432
int mc_addnotefile(AppState* app, const char* text);
// macro command 10434
int mc_addnoteline(AppState* app, const char* text);
// macro command 10437
int mc_clearnote(AppState* app, const char* text);
// macro command 10438
int mc_copynote(AppState* app, const char* text);
// macro command 10072
int mc_deletelibitem(AppState* app, int a1, const char* text);
// macro command 10439
int mc_deletenote(AppState* app, const char* text);
// macro command 10547
int mc_external_map_cancel(AppState* app);
// macro command 10545
int mc_external_map_layer2layer(AppState* app, int a1, int a2);
// macro command 10546
int mc_external_map_layer2new(AppState* app, int a1, int a2);
// macro command 10636
int mc_external_map_layer2none(AppState* app, int a1);
// macro command 10544
int mc_external_map_layer_start(AppState* app, const char* text);
// macro command 10308
int mc_lib_setextlib(AppState* app, int a1, int a2, int a3, const char* text);
// macro command 10548
int mc_lib_setextpartlib_wmap(AppState* app, int a1, int a2, const char* text);
// macro command 10048
int mc_newlibitem(AppState* app);
// macro command 10049
int mc_openlibitem(AppState* app, int a1, const char* text);
// macro command 10603
int mc_print_allcaps(AppState* app, int a1);
// macro command 10604
int mc_print_allparts(AppState* app, int a1);
// macro command 11178
int mc_print_allsymbols(AppState* app);
// macro command 10436
int mc_printallnotes(AppState* app);
// macro command 10435
int mc_printnote(AppState* app, const char* text);
// macro command 10589
int mc_report_bom_print(AppState* app);
// macro command 10590
int mc_report_bom_save(AppState* app, const char* text);
// macro command 10593, 11082
int mc_report_centroid_print(AppState* app);
// macro command 10594, 11083
int mc_report_centroid_save(AppState* app, const char* text, int a1);
// macro command 10585
int mc_report_dcode_print(AppState* app, int a1, int a2, int a3);
// macro command 10586
int mc_report_dcode_save(AppState* app, const char* text, int a1, int a2,
                         int a3);
// macro command 11074
int mc_report_drc_print(AppState* app, int a1, int a2, int a3);
// macro command 11076
int mc_report_drc_print_all(AppState* app, int a1, int a2);
// macro command 11073
int mc_report_drc_save(AppState* app, int a1, int a2, int a3,
                       const char* text);
// macro command 11075
int mc_report_drc_save_all(AppState* app, int a1, int a2, const char* text);
// macro command 10587
int mc_report_drill_print(AppState* app, int a1, int a2);
// macro command 10588
int mc_report_drill_save(AppState* app, int a1, int a2, const char* text);
// macro command 10595
int mc_report_errors_print(AppState* app, int a1, int a2, int list);
// macro command 10596
int mc_report_errors_save(AppState* app, int a1, int a2, int list,
                          const char* text);
// macro command 10591
int mc_report_net_print(AppState* app, int a1);
// macro command 10592
int mc_report_net_save(AppState* app, const char* text, int a1);
// macro command 11084
int mc_report_panel_print(AppState* app);
// macro command 11085
int mc_report_panel_save(AppState* app, const char* text);
// macro command 11089
int mc_report_symbol_print(AppState* app);
// macro command 11090
int mc_report_symbol_save(AppState* app, const char* text);
// macro command 10637
int mc_report_testpt_print(AppState* app);
// macro command 10638
int mc_report_testpt_save(AppState* app, const char* text);
// macro command 10191
int mc_save_as_defaults(AppState* app);
// macro command 10047
int mc_saveaslibitem(AppState* app, const char* text);
// macro command 10069
int mc_set_caplib(AppState* app, int a1);
// macro command 10068
int mc_set_fplib(AppState* app, int a1);
// macro command 10149
int mc_setendcap(AppState* app, int a1);
// macro command 10148
int mc_setpolarity(AppState* app, int a1);
// macro command 10150
int mc_setwidth(AppState* app, int a1);
// macro command 10433
int mc_startnote(AppState* app, const char* text);
// macro command 11068
int mc_SymSetType(AppState* app, int a1);


// Library slots (design/lib_cmds.cpp). Kinds: 1 CAP, 2 part, 3 symbol.
// "saveaslib@": the slot's library written to the path as a library file,
// through a temporary file (1 written; 0 not, the old file unchanged).
int mc_saveaslib(AppState* app, int kind, int slot, const char* path);
// the current symbol slot (the CAP slot is the aperture store's)
int lib_symbol_slot();
// the symbol library has no unsaved change; a change to it clears that
int lib_symbols_saved(AppState* app);
void lib_symbols_changed(AppState* app);
// the symbol library file: folder + "Symbols" + its extension (both 261
// bytes); 1 when no folder is chosen
int lib_symbol_library_path(AppState* app, char* path, char* name);
// read into the symbol library (replace: same-named symbols read again); 1 read
int lib_symbols_load(AppState* app, int replace);
// 0 saved; 1 not (the old file unchanged, "Disk Failure !" shown)
int lib_symbols_save(AppState* app);
// The items the CAM and NC editors (part, CAP) and the Panel editor (CAP,
// symbol) add with, as "openlibitem@" chose them there; null when none.
struct CapRec;
FootprintDef* lib_current_part(int editor);
CapRec* lib_current_cap(int editor);
SymbolDef* lib_current_symbol(int editor);
// drops every editor's reference to the item, or to every item of a slot of
// the kind (before it is emptied)
void lib_current_forget(const void* item);
void lib_current_forget_slot(AppState* app, int kind, int slot);
// The external part and CAP slots (1 and 2) outlive the job whose layers
// their items lie on. Before the job's two layer lists are emptied, the
// slot items' references to layers of those lists are noted (list, number,
// type) and cleared; once the next job's layers are in place (a design or
// defaults file read after the reset, an import converted, a job given
// back or dropped), the caller binds them to its layers as a library file
// names them (a footprint graphic of a type saved by type to the first
// layer of that type, anything else to the layer of the number), layers it
// lacks made as the library reader makes them. Nothing is noted for
// references to layers of other lists.
void lib_slot_layers_note(AppState* app);
void lib_slot_layers_bind(AppState* app);

// ==== Footprint definitions and their lists (design/lib_fp.cpp) ============
struct Box;
struct DbPoint;
struct LayerRec;
struct ListHead;
// a new empty definition: empty name, type 0, fresh empty lists
FootprintDef* lib_fp_new();
// the constructor, then the name (at most 15 characters) and the anchor
FootprintDef* lib_fp_new_named(const char* name, int anchor_x, int anchor_y);
// a new empty named list; names beyond 263 characters are cut
LibList* lib_fp_list_new(const char* name);
int lib_fp_list_set_name(LibList* list, const char* name);
const char* lib_fp_list_name(LibList* list);
// a new definition (name cut to 15 characters) appended to the list
FootprintDef* lib_fp_create(LibList* list, const char* name);
// exact, case-sensitive name comparison; null when absent
FootprintDef* lib_footprint_find(LibList* list, const char* name);
// unlink 0: empties the record and returns it; 1: unlinks and frees it and
// returns its former next
FootprintDef* lib_fp_delete(AppState* app, LibList* list, FootprintDef* footprint, int unlink);
int lib_fp_list_clear(AppState* app, LibList* list);
int lib_fp_list_free(AppState* app, LibList* list);
// deletes every member; free_records 1 also frees the heads and the record
int lib_fp_release(AppState* app, FootprintDef* footprint, int free_records);
// copies into an existing destination (appends to its lists)
int lib_fp_copy(AppState* app, FootprintDef* source, FootprintDef* destination);
int lib_fp_pin_list_copy(AppState* app, ListHead* source, ListHead* destination);
// empties the Part editor's record and restarts the add-pin naming
void lib_fp_clear_part_editor(AppState* app);
// deletes the design's shared (type 1) definitions no component uses
int lib_fp_purge_orphans(AppState* app);
int lib_fp_update_box(AppState* app, FootprintDef* footprint);
// {0, 0, 0, 0} for none
Box* lib_fp_box(Box* out, FootprintDef* footprint);
int lib_fp_set_name(FootprintDef* footprint, const char* text);
int lib_fp_set_insert_name(FootprintDef* footprint, const char* text);
int lib_fp_set_height(FootprintDef* footprint, std::int32_t height);
int lib_fp_set_type(FootprintDef* footprint, int type);
int lib_fp_set_anchor(FootprintDef* footprint, std::int32_t x, std::int32_t y);
FootprintDef* lib_fp_next(FootprintDef* footprint);
int lib_fp_type(FootprintDef* footprint);
DbPoint lib_fp_anchor(FootprintDef* footprint);
const char* lib_fp_name(FootprintDef* footprint);
ListHead* lib_fp_graphics(FootprintDef* footprint);
ListHead* lib_fp_pads(FootprintDef* footprint);
ListHead* lib_fp_pins(FootprintDef* footprint);
ListHead* lib_fp_mech_pins(FootprintDef* footprint);
ListHead* lib_fp_refdes_graphics(FootprintDef* footprint);
ListHead* lib_fp_devname_graphics(FootprintDef* footprint);
ListHead* lib_fp_attributes(FootprintDef* footprint);
ListHead* lib_fp_nc_data(FootprintDef* footprint);
char* lib_fp_insert_name(FootprintDef* footprint);
int lib_fp_has_height(FootprintDef* footprint);
std::int32_t lib_fp_height(FootprintDef* footprint);
FootprintDef* lib_fp_first(LibList* list);
// the design's footprint list 0..2 (0 its own) and custom-aperture list 0..2
LibList* dsn_footprint_list(AppState* app, int index);
LibList* dsn_cap_list(AppState* app, int index);
// the footprint the Part editor works on ("FpEd")
FootprintDef* dsn_part_footprint(AppState* app);
// ---- design file: format primitives, reader and writer ------------------------

struct LayerRec;
struct ListHead;
struct NcToolTable;

// the keyword text at that index (0..kDsnKeywordCount-1) of the format's table
const char* dsn_keyword(int index);
// 1 when the word (any case) is one of the table's texts
int dsn_keyword_known(const char* word);
// the name of the file the running load reads (dsn_progress_begin), else ""
const char* dsn_load_file_name();
// Header check: 0 accepted (file back at its start), 1 not recognised,
// 2 no memory for the token reader, 4 newer format version.
int dsn_header_check(AppState* app, std::FILE* stream);
// "Database format not recognized" for 1, "Database Version not compatible"
// for any other non-zero result
const char* dsn_header_message(int result);
// the format version written in the header
constexpr double kDsnFormatVersion = 6.4999;
// the real after the first word "DBVERSION" (any case); 0.0 when none; the
// file position is kept
double dsn_find_dbversion(AppState* app, std::FILE* stream);
// reads a word: "Cam" 0, "Fp" 1, "Cap" 2, "Symb" 7 (any case), else -1
int dsn_mode_of_word(std::FILE* stream);
// Load progress meter: begin does nothing while a meter runs; step returns 0
// when the user cancelled (noticed every 25th call), else 1.
int dsn_progress_begin(std::FILE* stream, const char* file_name);
int dsn_progress_step(std::FILE* stream);
void dsn_progress_end();
// Reads a quoted text into buffer (size bytes with the zero): skips to the
// first double quote; a backslash makes the next character literal. Stops at
// the end of the file and cuts at the buffer's size. Returns the last
// character read (EOF at the end of the file).
int dsn_read_quoted(std::FILE* stream, char* buffer, int size);
// the rest of the current line, at most size-1 characters, CR and LF removed;
// null at the end of the file
char* dsn_read_line(char* buffer, int size, std::FILE* stream);
// removes leading and trailing spaces in place
char* dsn_trim(char* text);
// skips tabs and line ends, then copies up to a tab, line end, end of file or
// size-1 characters
char* dsn_read_field(char* buffer, int size, std::FILE* stream);
// A field of at most 80 characters whose last count (3..7) blank-separated
// integers go to out[] (count 3: out[0], out[1], out[3]); the rest, trimmed,
// is the name (name_size bytes). 1 when the numbers were found.
int dsn_read_named_numbers(std::FILE* stream, char* name, int name_size,
                           std::int32_t out[7], int count);
// the layer the file's layer number stands for: the load layer map's layer
// when it has one for the number, else the list's layer of that number; null
// when none
LayerRec* dsn_map_layer(ListHead* layers, int number);
// the layer a layer record names: the merge map's layer when it has one for
// the number, else the list's layer of that number, created when missing
LayerRec* dsn_map_layer_or_create(ListHead* layers, int number);
// Merge layer map of a load: file layer number -> layer; null clears it.
void dsn_set_load_layer_map(LayerRec* const* map, int count);
// The layer map of an external file (mapping commands 10544-10547, 10636).
struct DsnLayerMapEntry {
    std::int32_t file_layer;  // the file's layer number
    LayerRec* target;         // the design's layer that takes its data
    std::int32_t created;     // the target was made by the mapping
    std::int32_t discard;     // the target's data goes after the load
    std::int32_t type;        // the file layer's type (4 when the file lacks it)
};
// reads the file's tool tables and first layer section as the external
// layers; 0 started, 1 not (file missing, header refused)
int dsn_layermap_start(AppState* app, const char* path);
// 1 (no entry) when no mapping exists or the design lacks that layer
int dsn_layermap_to_layer(AppState* app, int external_number, int design_number);
// a new design layer of the type (a type held once that the design has
// stays the new layer's own); 1 when the file lacks the layer
int dsn_layermap_to_new(AppState* app, int external_number, int type);
// a new Graphic layer whose data is removed after the load
int dsn_layermap_to_none(AppState* app, int external_number);
// drops the mapping, the external layers and tables, and the load map
int dsn_free_load_maps(AppState* app);
int dsn_layermap_active();
ListHead* dsn_external_layers();
// the newest entry of that file layer, or null
const DsnLayerMapEntry* dsn_layermap_find(int external_number);
int dsn_layermap_count();
// in the order made
const DsnLayerMapEntry* dsn_layermap_nth(int index);
// makes the entries the load's layer map (file layers without an entry keep
// the design's layer of their number)
void dsn_layermap_install();
// A merge's renumbering of the file's tool references on a file NC layer
// mapped onto an existing layer, and of its mill-tab ids (0: the tab was
// dropped); outside a merge the numbers stand as they are.
int dsn_map_tool_table(int tool, int layer_number);
int dsn_map_mill_tab(int id);
// "*MILL_TABS" of a merged file: each tab found among the design's or added
// with the next id (none past 99), recorded in the merge's tab map
int dsn_map_mill_tabs_read(AppState* app, std::FILE* stream);
// the base name the last merge read
const char* dsn_merge_last_file();
// Older tool sections (after their head, a DK_S_ index): into the table, or
// with none into the design's "Drill Tools" or "Mill Tools"; 1 when a word
// other than a record ended the section, 0 at the end of the file. The
// fixture form reads a "*DRILLTOOLS1" of a test-fixture rule block into
// "Test Fixture Drill Tools".
int dsn_read_old_tool_section(AppState* app, NcToolTable* table, std::FILE* stream, int head);
int dsn_read_old_tools(AppState* app, std::FILE* stream, int head);
int dsn_read_fixture_old_drill_tools(AppState* app, std::FILE* stream);
// a merged file older than the tool-table sections: its old tool sections
// give the mapped drill and mill layers their tools; the position is kept
int dsn_merge_old_tools(AppState* app, std::FILE* stream);
// the reference when 0 or a defined step-and-repeat number, else 0 (and the
// load notes that an invalid reference was reset)
int dsn_check_sr_ref(int reference);
// the load's invalid step-and-repeat flag; reset at the start of each load
int dsn_sr_invalid();
void dsn_sr_invalid_reset();

// Faults of a load: a record whose values cannot be read as the format
// defines them, or a file that ends inside a section. The value readers note
// the first one (where the file stood and what was wrong); the load that
// began the watch ends it and reports what was noted.
// Starts a watch over a stream read from the named file (the name is kept).
void dsn_fault_begin(std::FILE* stream, const char* file_name);
// A load inside another's (a library read while a design is read): the
// running watch is set aside by dsn_fault_push and comes back, as it was, by
// dsn_fault_pop after the inner load ended its own.
void dsn_fault_push();
void dsn_fault_pop();
// Between dsn_fault_quiet(1) and dsn_fault_quiet(0) nothing is noted: a
// reader that drops a damaged record on purpose and says so itself.
void dsn_fault_quiet(int on);
// Notes a fault at the stream's position unless one is noted already.
void dsn_fault(std::FILE* stream, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// 1 when the stream's last character is a line end (every line of the
// format ends with one: a file without it was cut short); the position is
// kept.
int dsn_stream_ends_line(std::FILE* stream);
// A word where a section's record keyword belongs that is none of the
// section's records: a fault of the load naming it.
void dsn_record_unknown(std::FILE* stream, const char* word);
// The line of the stream's position, from 1 (0 when it cannot be told);
// the position is kept.
long dsn_line_at(std::FILE* stream);
// 1 once a fault is noted in the running watch.
int dsn_faulted();
// The section the dispatcher is in (its head), named in the message.
void dsn_fault_section(const char* head);
// 1 when the file's last word is a section's end word (a file that ends
// so is whole without a last line end); the position is kept.
int dsn_stream_ends_whole(std::FILE* stream);
// The top level of a library file: 1 and the next word; 0 at the end of the
// file or once a fault is noted. A last line without its line end (the file
// cut short) is a fault of the load.
int dsn_library_next_word(std::FILE* stream, char* word, int size);
// After a section's reader: the end of the file before the section's end
// word is a fault of the load naming the section.
// A library file's own section is required: without it (found false) a
// fault of the load naming the head.
void dsn_library_require(std::FILE* stream, bool found, int head);
void dsn_library_after_section(std::FILE* stream, const char* head);
// Ends the watch. With a fault noted: shows the error box "<file>, line N
// (section S): <what>. <outcome>" with the caption, and returns 1; else 0.
int dsn_fault_end(AppState* app, const char* caption, const char* outcome);

// The header's values read whole: VERSION and DBVERSION one number each
// within the format's versions, DB_EXT four whole numbers; another value is
// a fault of the load (0). The position is kept.
int dsn_header_fields(std::FILE* stream);

// Value readers. A word is a run of non-blank characters; words longer than
// the buffer are cut (the rest is read and dropped). 1 read, 0 end of file.
int dsn_read_word(std::FILE* stream, char* buffer, int size);
// Numbers in the C locale, 32-bit. On success 1 and *out set. A text that is
// no number is left unread (0, *out untouched); a number out of range is read
// and counts as unparsable (0). A text that is no number where the record
// goes on (on the same line, not a quoted text) is a fault of the load, and
// so is a number out of range.
int dsn_read_int(std::FILE* stream, std::int32_t* out);
int dsn_read_real(std::FILE* stream, double* out);
// An angle in degrees: a real that import_angle_ok takes; a larger or
// unreadable one is a fault of the load (0, *out untouched).
int dsn_read_angle(std::FILE* stream, double* out);
// n coordinates or sizes in database units, as dsn_read_ints; one beyond
// what the database holds (import_coord_ok) is a fault of the load and ends
// the count there.
int dsn_read_coords(std::FILE* stream, std::int32_t* out, int n);
// reads n integers in a row; the count that parsed before the first failure
// (a shortfall is a fault of the load: the record needs all n)
int dsn_read_ints(std::FILE* stream, std::int32_t* out, int n);
// The fields of a record kind, declared by its reader: after its keyword at
// least `least` and at most `most` (-1: any number); with per > 0 the first
// field counts entries of per fields each that follow, beyond least and most.
// With lines set the record goes on over the lines after it that begin with
// a number (long vertex lists are written so).
struct DsnRecordShape {
    int keyword;
    int least;
    int most;
    int per;
    int lines;
};
// The table's shape of the record keyword, or null.
const DsnRecordShape* dsn_record_shape(const char* word, const DsnRecordShape* table, int n);
// The record of the keyword just read, from the stream's position on, split
// into fields and counted against its shape: outside it, a fault of the load
// naming the record (0). 1 when it fits or the keyword has no shape in the
// table. The stream's position is kept.
int dsn_record_check(std::FILE* stream, const char* word, const DsnRecordShape* table, int n);
int dsn_record_check_shape(std::FILE* stream, const char* word, const DsnRecordShape* shape);
// A record of a counted list, one a line, from the stream's position on:
// its line split into fields and counted (least to most, -1 any); outside
// them a fault of the load naming the record and its line (0). 1 when it
// fits or the file ends first. The position is kept.
int dsn_record_line(std::FILE* stream, const char* record, int least, int most);
// The rest of the line, from the stream's position, as exactly n integers
// of the record through the field layer, field i named names[i] ("value"
// without names); the line is read. 1 read, -1 the file ends first, 0 a
// fault of the load named at the record's line.
// A fault of the load named at the line that starts at file position at
// (the reader has read past it); the position is kept.
void dsn_fault_at(std::FILE* stream, long at, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
int dsn_read_number_record(std::FILE* stream, const char* record, std::int32_t* out, int n,
                           const char* const* names);
template <int N>
int dsn_record_check(std::FILE* stream, const char* word, const DsnRecordShape (&table)[N])
{
    return dsn_record_check(stream, word, table, N);
}
// reads words up to and including the end keyword (compared without case);
// 1 met, 0 end of file
int dsn_skip_section(std::FILE* stream, int end_keyword);

// Writer primitives: 0 written, 1 a write failed.
int dsn_printf(std::FILE* stream, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// the text between double quotes, with backslash and double quote escaped
int dsn_write_quoted(std::FILE* stream, const char* text);
// "%s\n" of a keyword
int dsn_write_head(std::FILE* stream, int keyword);
// "%s\n\n" of a keyword: a section's end word and its empty line
int dsn_write_end(std::FILE* stream, int keyword);
// "%s %d\n" of a keyword and an integer
int dsn_write_kw_int(std::FILE* stream, int keyword, long value);

// Reader road.
// the sections after the settings pass: 1 end of file reached, 0 stopped
int dsn_read_sections(AppState* app, std::FILE* stream);
// menu command 408 and the composite shown brought in line with the design
void dsn_check_composite_view(AppState* app);
// Load hooks of the reader road (the settings pass and the dispatcher).
// the drawing attributes saved, text-style and film-box flags cleared
void dsn_load_begin_sections(AppState* app);
// the saved drawing attributes and the text style read put in force
void dsn_load_after_settings(AppState* app);
// end of the file: the aperture table rebuilt when it asks, then finish
void dsn_load_at_end(AppState* app);
// the text styles and fonts of the load settled
void dsn_load_finish(AppState* app);
// the settings' current font, when it named a TrueType font unknown while
// the settings were read, taken from the fonts' file-name map
void dsn_font_map_settle(AppState* app);
// offers one word to the section table: the reader's result, -1 when the word
// heads no section; *stop set when the result stops the load
int dsn_dispatch_word(AppState* app, std::FILE* stream, const char* word,
                      int* stop);

// Layer file, layer maps and design settings.
int dsn_read_db_settings(AppState* app, std::FILE* stream);
int dsn_write_db_settings(AppState* app, std::FILE* stream);
int dsn_read_layermaps(AppState* app, std::FILE* stream);
int dsn_write_layermaps(AppState* app, std::FILE* stream);
int dsn_read_files2(AppState* app, std::FILE* stream);
int dsn_read_files1(AppState* app, std::FILE* stream);
int dsn_read_files(AppState* app, std::FILE* stream);
int dsn_write_files(AppState* app, std::FILE* stream);
// Layers: one reader for the six forms (0 "*LAYERS", 1 "*LAYERSWDF",
// 2 "*LAYERSWID" ... 5 "*LAYERSWID4"); the stream is left after the section
void dsn_read_layer_records(AppState* app, ListHead* layers,
                            ListHead* tool_tables, std::FILE* stream, int form);
int dsn_layer_default_tool_tables(AppState* app);
// From the stream's position: every "*NC_TOOL_TBLS" section into the tables
// and the first layer section into the layers, which ends the pass; the form
// of that section, -1 when the file had none.
int dsn_read_tables_and_layers(AppState* app, std::FILE* f, ListHead* layers, ListHead* tables);
// The name as a layer or layer-set line carries it, one word: only printable
// non-blank characters, at most 15; out holds 16 bytes.
void dsn_clean_name(char* out, const char* in);
int dsn_write_layers(AppState* app, std::FILE* stream);
int dsn_read_layer_sets(AppState* app, std::FILE* stream);
int dsn_write_layer_sets(AppState* app, std::FILE* stream);
// Composites and their states.
int dsn_read_composites(AppState* app, std::FILE* stream);
int dsn_read_composite_states(AppState* app, std::FILE* stream);
int dsn_write_composites(AppState* app, std::FILE* stream);
// "*STEP&REPEAT" and its writer (after "*DB_SETTINGS", only with offsets)
int dsn_read_step_repeat(AppState* app, std::FILE* stream);
int dsn_write_step_repeat(AppState* app, std::FILE* stream);
// Writer road.
// the "*STATUSB" header section; 0 written, 1 a write failed
int dsn_write_header(AppState* app, std::FILE* stream, const char* database_name);
// Writes a file through a temporary file beside it that replaces the old one
// only once complete: 0 written, 1 the write failed (the old file stays as it
// was), -1 the temporary file could not be opened.
int dsn_write_replacing(const char* path, int (*write)(void* context, std::FILE* stream), void* context);
// "Save Defaults": 0 saved (or not opened, with a message), 1 a write failed
int dsn_save_defaults(AppState* app);
// the defaults file's layer section: an empty line after every fourth layer
int dsn_write_layers_defaults(AppState* app, std::FILE* stream);
// The Part editor's document "FpEd" is one footprint definition.
// empties the Part editor's footprint definition
// ---- end of the format block ----------------------------------------------------

// ---- design file: section readers and writers --------------------------------
// Readers are called after their section head and read up to and including
// their end word: 1 end word met, 0 end of file, 9 cancelled at the progress
// meter, 2 out of memory. Writers: 0 written, 1 a write failed.
struct NetRec;
struct CapRec;

// "*GRAPHIC" up to "*END_GRAPHIC" into the item list; owner: the net whose
// items these are, or null; mode 0 a design, >0 a library record or merge,
// <0 loose nets of a library file
int dsn_read_graphic_section(AppState* app, ListHead* items, NetRec* owner,
                             std::FILE* stream, int mode, int aperture_geometry,
                             ListHead* nc_data);
int dsn_write_graphic_section(AppState* app, ListHead* items, std::FILE* stream);
// "*NOTES"
int dsn_read_notes(AppState* app, std::FILE* stream);
int dsn_write_notes(AppState* app, std::FILE* stream);
// "*FONTS" with glyphs; the headers only, glyphs from each font's own file
int dsn_read_fonts(AppState* app, std::FILE* stream);
int dsn_read_font_headers(AppState* app, std::FILE* stream, int flag);
int dsn_write_fonts(AppState* app, std::FILE* stream);
// "*TSTYLE"
int dsn_read_text_styles(AppState* app, std::FILE* stream);
int dsn_write_text_styles(AppState* app, std::FILE* stream);
// "*APERTURES", "*APERTURES1", "*APERTURES2"
int dsn_read_apertures(AppState* app, int merge, std::FILE* stream);
int dsn_read_apertures1(AppState* app, int merge, std::FILE* stream);
int dsn_read_apertures2(AppState* app, int merge, std::FILE* stream);
int dsn_write_apertures2(AppState* app, std::FILE* stream);
// "*FP_LIBRARY" (its list name already read) into list index 0..2, -1 merge
int dsn_read_fp_library(AppState* app, int list_index, std::FILE* stream);
int dsn_write_fp_library(AppState* app, int list_index, int library_file,
                         std::FILE* stream);
// A library file's settings, text styles, the design's custom apertures
// (with_caps) and apertures, with the item writer reset first; and the
// reader of the sections every library file may hold (text styles and
// apertures, merged): 1 when the word headed one of them.
int dsn_write_library_preamble(AppState* app, int with_caps, std::FILE* stream);
int dsn_read_library_common(AppState* app, const char* word, std::FILE* stream);
// "*CAP_LIBRARY" (its list name already read)
int dsn_read_cap_library(AppState* app, int list_index, std::FILE* stream);
int dsn_write_cap_library(AppState* app, int list_index, int library_file,
                          std::FILE* stream);
// one "*CMP" record up to "*END_CMP"; 0 when a section inside was cancelled
int dsn_read_component(AppState* app, int mode, std::FILE* stream);
int dsn_write_component_list(AppState* app, ListHead* components,
                             std::FILE* stream);
// "*NETS"; 0 when a graphic section inside was cancelled
int dsn_read_nets(AppState* app, int mode, FootprintDef* footprint,
                  std::FILE* stream);
int dsn_write_nets(AppState* app, std::FILE* stream);
// "*PADS1"/"*PADTDROPS1" and the older "*PADS"/"*PADTDROPS": 0, or 9 cancelled
int dsn_read_pads(AppState* app, ListHead* pads, NetRec* net, std::FILE* stream,
                  int flags, int mode);
int dsn_read_pads_old(AppState* app, ListHead* pads, NetRec* net,
                      std::FILE* stream, int flags, int mode);
int dsn_write_pads(ListHead* pads, std::FILE* stream);
// "*PADDRILLHOLES1" / "*PADDRILLHOLES": 0, or 9 cancelled
int dsn_read_drill_holes(AppState* app, std::FILE* stream, int mode,
                         ListHead* nc_data);
int dsn_read_drill_holes_old(AppState* app, std::FILE* stream, int mode,
                             ListHead* nc_data);
// "*VIAS1" / "*VIAS"
int dsn_read_vias(AppState* app, ListHead* vias, NetRec* net, int mode,
                  std::FILE* stream);
int dsn_read_vias_old(AppState* app, ListHead* vias, NetRec* net, int mode,
                      std::FILE* stream);
int dsn_write_vias(ListHead* vias, std::FILE* stream);
// "*PADSTKS" / "*PADSTACKS"; mode 0 a design, other values merge
int dsn_read_padstacks(AppState* app, int mode, std::FILE* stream);
int dsn_read_padstacks_old(AppState* app, int mode, std::FILE* stream);
int dsn_write_padstacks(AppState* app, std::FILE* stream);
// "*ATTRIBUTES" records into an attribute list
int dsn_read_attributes(ListHead* attributes, std::FILE* stream);
int dsn_write_attributes(ListHead* attributes, std::FILE* stream);
// the item-record writers' last written layer, D-code, width, flags, group
// forgotten, so the next record writes them in full
void dsn_write_reset_attributes();
// Symbol libraries. List index 0 the design's own symbols, 1 the symbol
// library, 2 the further list; -1 a merge. "*SYMBOL_LIBRARY" (its list name
// already read) up to its end word: 1 at the end word or the end of the
// file, 0 when a symbol or layer table failed or the load was cancelled;
// replace 0 keeps a symbol of the same name as it is.
SymbolListHead* dsn_symbol_list(AppState* app, int list_index);
int dsn_read_symbol_library(AppState* app, int list_index, int replace, std::FILE* stream);
// one "*SYMBOL" record (head read): the symbol, null on cancel or end of file
SymbolDef* dsn_read_symbol(AppState* app, int list_index, int replace, std::FILE* stream);
// "*SYM_LYRS" up to "*END_LAYERS"; 0 when a record failed to parse
int dsn_read_symbol_layers(AppState* app, std::FILE* stream);
// "*SYMBOL_PADS" and the older "*SYMBOLPADS": 0, 1 a record failed, 9 cancelled
int dsn_read_symbol_pads(AppState* app, ListHead* pads, std::FILE* stream, int mode);
int dsn_read_symbol_pads_old(AppState* app, ListHead* pads, std::FILE* stream, int mode);
int dsn_read_symbol_drills(AppState* app, ListHead* drills, std::FILE* stream);
// a whole symbol library file; returns 0
int dsn_read_symbol_library_file(AppState* app, int list_index, int replace, std::FILE* stream);
// library_file: the settings, text styles, custom apertures and apertures
// first, and every symbol; else only the symbols the panel places
int dsn_write_symbol_library(AppState* app, int list_index, int library_file,
                             std::FILE* stream);
int dsn_write_symbol(AppState* app, SymbolDef* symbol, int library_file, std::FILE* stream);
int dsn_write_symbol_layers(ListHead* layers, std::FILE* stream);
int dsn_write_symbol_pads(ListHead* pads, std::FILE* stream);
int dsn_write_symbol_drills(ListHead* drills, std::FILE* stream);
// "*DRC_RULES1" (the DRC passes; nothing without a pass) and
// "*DRC_ERRORS" (the violations with their marker copies). The readers are
// called after their head: "*DRC_RULES1", the older "*DRC_RULES" and
// "*DRC_ERRORS"; 1 at the end word, 0 at the end of the file. A merge skips
// both sections.
int dsn_write_drc_rules(AppState* app, std::FILE* stream);
int dsn_write_drc_errors(AppState* app, std::FILE* stream);
int dsn_read_drc_rules(AppState* app, std::FILE* stream);
int dsn_read_drc_rules_old(AppState* app, std::FILE* stream);
int dsn_read_drc_errors(AppState* app, std::FILE* stream);
int dsn_skip_drc_rules(std::FILE* stream);
int dsn_skip_drc_errors(std::FILE* stream);
int dsn_write_nc_paths(AppState* app, std::FILE* stream);
// the design's "*NC_PATHS" (head already read): paths go to the layers their
// records name; 1 at the end word, 0 at the end of the file
int dsn_read_nc_paths(AppState* app, std::FILE* stream);
// "*MARKER_POINTS": the section reader returns 0 when the keyword is not that
// head, else reads the section (1); the records reader reads up to the end
// word (1, 0 at the end of the file; nothing read into a null list, the
// section is still passed over). The writer writes nothing for an empty or
// null list; 1 on a write error.
int dsn_read_marker_section(AppState* app, std::FILE* stream, const char* keyword, ListHead* markers);
int dsn_read_marker_points(AppState* app, std::FILE* stream, ListHead* markers);
int dsn_write_marker_points(std::FILE* stream, ListHead* markers);
// "*PARK_POSITIONS": 0 when the keyword is not that head, else the park
// points are read into the board's set (list null) or the panel's (1)
int dsn_read_park_section(AppState* app, std::FILE* stream, const char* keyword, void* list);
// "*SYMBOLINSTS" of the panel: 0 when the keyword is not that head, else read
// up to its end word (1). An instance naming a symbol the design's own list
// lacks is not made. A name with a blank or a quote is written quoted.
int dsn_read_symbol_instances(AppState* app, std::FILE* stream, const char* keyword, ListHead* instances);
int dsn_read_symbol_instance(AppState* app, std::FILE* stream, const char* keyword, ListHead* instances);
int dsn_write_symbol_instances(AppState* app, std::FILE* stream, ListHead* instances);
int dsn_write_symbol_instance(AppState* app, std::FILE* stream, SymbolInst* instance);
// an instance's "*NC_PATHS" (drill paths only) and an owner's NC data written
// as "*NC_PATHS" (nothing without paths)
int dsn_read_instance_drill_paths(AppState* app, SymbolInst* instance, std::FILE* stream);
int dsn_write_owner_nc_paths(AppState* app, ListHead* nc_data, std::FILE* stream);
int dsn_write_error_lists(AppState* app, std::FILE* stream);
// an older top-level error section after its head (a DK_S_ index): fills
// the list it names
int dsn_read_old_error_section(AppState* app, std::FILE* stream, int head);
int dsn_write_devices(AppState* app, std::FILE* stream);
// the device records of a *DEVICES section after its head; the word that
// ended it is read
int dsn_read_devices(ListHead* devices, std::FILE* stream);
int dsn_write_device_list(ListHead* devices, std::FILE* stream);
// the section readers' running values forgotten at the start of a load
// (running layer type, font names and style references held during a load)
void dsn_read_reset_running();
// footprints of the design's own list that no placed component uses deleted
int dsn_delete_unused_footprints(AppState* app);
// ---- end of the section block ----------------------------------------------------

// The Part editor's document as the data model reaches it.
ListHead* fp_doc_items(AppState* app);
ListHead* fp_doc_pads(AppState* app);
// Calls visit with the layer of every item and pad of the design's footprint
// definitions (the Part editor's first, then the three lists), a layer once
// per record, until visit returns 0; 0 when it was stopped.
using FpLayerVisit = int (*)(void* context, LayerRec* layer);
int fp_defs_visit_layers(AppState* app, FpLayerVisit visit, void* context);
// exchanges the contents of two definitions (their list links stay)
int lib_fp_exchange(AppState* app, FootprintDef* a, FootprintDef* b);
// Older names.
inline FootprintDef* fpdef_doc_new(const char* name, int a, int b) { return lib_fp_new_named(name, a, b); }
LibList* lib_list_new(const char* name);  // the library list record's constructor (display)
inline LibList* lib_scratch_new(const char* name) { return lib_list_new(name); }
inline int lib_fp_clear(AppState* app, LibList* library, FootprintDef* footprint, int flag)
{
    lib_fp_delete(app, library, footprint, flag);
    return 1;
}
inline int lib_release(AppState* app, LibList* library) { return lib_fp_list_clear(app, library); }
inline int lib_scratch_free(AppState* app, LibList* library) { return lib_fp_list_free(app, library); }
inline int part_lib_release(AppState* app)
{
    lib_fp_clear_part_editor(app);
    return 1;
}
// ==== end of footprint definitions

// ==== Design-file sections of drawn items, texts, fonts, nets, pads, vias,
// ==== pins, components, footprints, apertures, padstacks, attributes and
// ==== notes. Readers are called after their section head and return 1 at
// ==== their end word, 0 at the end of the file, 9 when the load was
// ==== cancelled, 2 when memory ran out; writers 0 written, 1 a write failed.
struct AttrRec;
struct CompPin;
struct Component;
struct DrawAttrEx;
struct FontGlyph;
struct FontRec;
struct GlyphStroke;
struct Item;
struct NetRec;
struct Note;
struct PadNode;
struct TextStyle;

// Item readers' and writers' running state: the reader starts a load from
// the application's drawing attributes; the writer's last written values are
// reset at the start of a save and before each footprint's graphics.
void dsn_item_reader_reset(AppState* app);
void dsn_item_writer_reset();
// symbol layer designation and symbol layer back to none (the start of a
// library file, the end of a symbol library)
void dsn_item_symbol_reset();
// a library file read starts from the program's current attributes
void dsn_item_attributes_reset(AppState* app);
// the Symbol editor's layer of the type (and, for NC data, the subtype),
// made after the highest when it has none
LayerRec* dsn_sym_layer_find_or_add(AppState* app, int type, int subtype);
// the same, and the layer becomes the one of the type-bound items read next
LayerRec* dsn_sym_layer_take(AppState* app, int type, int subtype);
// "SYM_LAYER" with the pair, only when it differs from the last one written
int dsn_write_sym_layer(std::FILE* stream, int type, int subtype);
// the writer's state reset; every section reader's running values reset at
// the start of a load (item attributes from the application's drawing
// attributes, text styles held, font-name map, drill-hole warnings)
// footprints of the design's own list that no placed component uses deleted
// a modal attribute record ("LAYER", "WIDTH" ...); 1 when the word was one
int dsn_item_attribute_record(AppState* app, const char* word, std::FILE* stream, int mode);
// "*GRAPHIC": owner the net whose items these are (null else); mode 0 a
// design, >0 a library record or merge, <0 loose nets of a library file;
// aperture_geometry for custom-aperture geometry; nc_data where converted
// mill drawings of a footprint go
int dsn_read_graphic_section(AppState* app, ListHead* items, NetRec* owner, std::FILE* stream, int mode,
                             int aperture_geometry, ListHead* nc_data);
int dsn_read_graphic_records(AppState* app, ListHead* items, NetRec* owner, std::FILE* stream, int mode,
                             int aperture_geometry, ListHead* nc_data, int end_keyword);
int dsn_read_graphic_plain(AppState* app, ListHead* items, std::FILE* stream, int mode);
// item records up to the end word into a list outside the design (the DRC's
// marker copies): read as a design's, never registered in a layer's index
int dsn_read_graphic_unindexed(AppState* app, ListHead* items, std::FILE* stream, int end_keyword);
// the library-file form: layers as "FPLAYERTYPE"/"FPLAYERID"
int dsn_write_graphic_section_typed(AppState* app, ListHead* items, std::FILE* stream);
int dsn_write_item(AppState* app, Item* item, std::FILE* stream);
// "LAYER", "WIDTH", "APERID", "FILL" as they changed (no group)
int dsn_write_item_attributes(std::FILE* stream, Item* item);

// Text records and styles.
void dsn_text_load_reset();
// the old-text conversion of older files (set by older styles and settings)
void dsn_text_set_old_conversion(int on);
int dsn_text_old_conversion();
TextStyle* dsn_text_style_by_number(int number);
int dsn_read_text_attribute(const char* keyword, std::FILE* stream);
// keyword DK_TEXT2, DK_VARIABLE_TEXT or DK_TEXT; 1 when an item was made
int dsn_read_text_record(AppState* app, ListHead* list, std::FILE* stream, int keyword, int index, int read_number,
                         int variable, NetRec* owner, int mode);
int dsn_write_text_record(AppState* app, Item* item, std::FILE* stream, int with_number);
int dsn_read_text_section(AppState* app, ListHead* list, std::FILE* stream, int mode);
int dsn_write_text_section(AppState* app, int keyword, ListHead* list, std::FILE* stream);
// drops the style table's references at the end of a load
int dsn_release_text_styles(AppState* app);

// Fonts.
void dsn_fonts_load_reset();
// the font a TrueType file name written in the design stands for, or null
FontRec* dsn_font_map_find(const char* file_name);
void dsn_font_map_free();
// keyword DK_FONTHEADER2 or DK_FONTHEADER; 1 read, 2 failed
int dsn_read_font_header(AppState* app, std::FILE* stream, int keyword, FontRec** out);
int dsn_write_font_char(FontGlyph* glyph, std::FILE* stream);
// "FONTCHAR": the glyph of the code read, with its advance; null when it
// cannot be read or stored
FontGlyph* dsn_read_font_char(FontRec* font, std::FILE* stream);
// a stroke record's count and vertices (x, y, vertex type), raised as old
// font headers and old text need; null when the count is missing
ListHead* dsn_read_font_vertices(FontRec* font, std::FILE* stream);
// a stroke of the kind appended to the glyph (one without a vertex is
// dropped); a record without a vertex or short of its count is remembered
// for the section's warning; 0 when it cannot be stored
int dsn_read_font_stroke(FontRec* font, FontGlyph* glyph, int kind, std::FILE* stream);
int dsn_write_font_stroke(GlyphStroke* stroke, std::FILE* stream);

// Nets, pads, vias, pins and older drill holes. Pad and via readers return
// 0, or 9 when cancelled.
void dsn_nets_load_reset();
int dsn_read_nets(AppState* app, int mode, FootprintDef* footprint, std::FILE* stream);
int dsn_read_pads(AppState* app, ListHead* pads, NetRec* net, std::FILE* stream, int flags, int mode);
int dsn_read_pads_old(AppState* app, ListHead* pads, NetRec* net, std::FILE* stream, int flags, int mode);
int dsn_write_pad(PadNode* pad, std::FILE* stream);
int dsn_read_vias(AppState* app, ListHead* vias, NetRec* net, int mode, std::FILE* stream);
int dsn_read_vias_old(AppState* app, ListHead* vias, NetRec* net, int mode, std::FILE* stream);
int dsn_read_pins(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream);
int dsn_read_pins1(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream);
int dsn_read_pins2(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream);
int dsn_read_pins3(AppState* app, Component* component, ListHead* pins, int mode, std::FILE* stream);
// keyword DK_S_PINS3 or DK_S_MECHPINS1
int dsn_write_pins(int keyword, ListHead* pins, std::FILE* stream);
int dsn_read_drill_holes(AppState* app, std::FILE* stream, int mode, ListHead* nc_data);
int dsn_read_drill_holes_old(AppState* app, std::FILE* stream, int mode, ListHead* nc_data);
int dsn_skip_drill_holes(std::FILE* stream);
int dsn_skip_drill_holes_old(std::FILE* stream);

// Components.
int dsn_write_component(AppState* app, Component* component, std::FILE* stream);
int dsn_write_component_list(AppState* app, ListHead* components, std::FILE* stream);
int dsn_read_refdes_string(Component* component, std::FILE* stream);
int dsn_read_devname_string(Component* component, std::FILE* stream);

// Footprints, custom apertures and apertures.
FootprintDef* dsn_read_footprint(AppState* app, int list_index, std::FILE* stream);
int dsn_write_footprint(AppState* app, FootprintDef* footprint, int library_file, std::FILE* stream);
int dsn_write_fp_library(AppState* app, int list_index, int library_file, std::FILE* stream);
int dsn_read_part_library_file(AppState* app, int list_index, std::FILE* stream);
int dsn_read_cap_library_file(AppState* app, int list_index, std::FILE* stream);
// one "*CAP" record (its name read here): the custom aperture, the one already
// in the list when the name is known (its record passed over); null at the end
// of the file or when cancelled
CapRec* dsn_read_cap(AppState* app, int list_index, std::FILE* stream);
int dsn_write_cap(AppState* app, CapRec* cap, std::FILE* stream);
int dsn_write_cap_library(AppState* app, int list_index, int library_file, std::FILE* stream);
int dsn_write_aperture_line(AppState* app, int index, std::FILE* stream);
// one line of the older aperture-list form into the table; -1 at the end of
// the file; a line that is not that form is a fault of the load (0)
int dsn_read_aperture_line_v1(AppState* app, std::FILE* stream);
// One line of the oldest "*APERTURES" form, read from the file at `at`: the
// D-code (one of the table), shape name, "x:y" size and two integers not
// used; 0 a fault of the load named at the line.
struct DsnOldAperture {
    std::int32_t dcode = 0;
    char shape[64] = "";
    std::int32_t x = 0;
    std::int32_t y = 0;
};
int dsn_read_aperture_line_old(std::FILE* stream, const char* line, long at, DsnOldAperture* out);
// one GAP aperture line into the table: the table index of its D-code, -1
// when the line was not stored
int dsn_read_gap_line(AppState* app, std::FILE* stream);
// a counted list ("%lu", then x y layer D-code step-and-repeat id per record)
// of pads into the list; D-codes through the map when one is given; 9 when
// cancelled at the progress meter, else 0
int dsn_read_pad_list(AppState* app, ListHead* pads, std::FILE* stream, const std::int32_t* dcode_map, int map_size);
// a footprint's NC paths ("*NC_PATHS" inside "*FP")
int dsn_read_owner_nc_paths(AppState* app, FootprintDef* footprint, std::FILE* stream);
int dsn_write_owner_nc_paths(AppState* app, FootprintDef* footprint, std::FILE* stream);

// Padstacks: mode 0 a design, other values merge.
// Merge state: a temporary table of 10,000 blank padstacks and a map of the
// file's numbers to the design's (-1 none); folding copies each merged
// padstack to an equal design padstack or the first blank one.
int dsn_merge_prepare();
void dsn_merge_release();
int dsn_merge_padstack_map(int number);
int dsn_merge_fold_padstacks(AppState* app);
// padstacks the folds of this merge dropped for want of a blank one
int dsn_merge_padstacks_dropped();

// Attribute blocks and record texts (texts written quoted and escaped).
int dsn_write_record_texts(int keyword, const char* text1, const char* text2, const char* text3,
                           std::FILE* stream);
int dsn_write_keyword_text(int keyword, const char* text, std::FILE* stream, int* failed);

// Design notes (design word 35) and "*NOTES".
ListHead* notes_list(AppState* app);
Note* notes_first(AppState* app);
Note* note_next(Note* note);
const char* note_name(Note* note);
Note* note_current();
void note_make_current(Note* note);
int note_line_count(Note* note);
const char* note_line_text(Note* note, int index);
// a note's lines in order; "" for an empty line
struct NoteLine;
NoteLine* note_first_line(Note* note);
NoteLine* note_line_next(NoteLine* line);
const char* note_line_of(NoteLine* line);
// printing: the owner of the print dialog (the Notes dialog while open)
int note_print(AppState* app, const char* name);
int note_print_all(AppState* app);
void notes_print_owner(void* owner_window);
Note* note_find(ListHead* list, const char* name, Note** previous);
// "NOTE%04d" with the first free number after the count; out holds 16 bytes
int note_unique_name(AppState* app, char* out);
int note_start(AppState* app, const char* name);
int note_add_line(AppState* app, const char* text);
int note_add_file(AppState* app, const char* path);
int note_clear(AppState* app, const char* name);
int note_copy(AppState* app, const char* source_name);
int note_delete(AppState* app, const char* name);
// ==== end of the section block

// ==== Segment clipping to a window (the hatch fill's lines at its box) ====
// the window, kept until the next call
void clip_set_window(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax);
// 1 left of, 2 right of, 4 below, 8 above the window; a point on an edge is inside
int clip_region_code(double x, double y);
// 1 when part of the segment lies in the window, its end points then moved
// onto the window's edges (truncated toward zero); 0 when it lies wholly
// outside (the values may then be partly changed)
int clip_segment(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2);

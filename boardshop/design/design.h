// Design file, libraries and reports: reading and writing the keyword-section
// design file and the defaults file, footprint and symbol libraries, design
// notes, and the text reports. Streams are C streams opened by the caller.
#pragma once

#include <cstdint>
#include <cstdio>

// Records of the frame.
struct AppState;

// Records of this subsystem that only its own code reads.
struct FootprintDef;
struct LibList;

// reads the defaults design file into the settings
int dsn_defaults_read(AppState* app);
// 1 when the design file holds panel data; 0 otherwise or unreadable
int dsn_has_step_repeat(AppState* app, const char* path);
// reads a design into the footprint; 0 on success, non-zero on failure
int dsn_merge(AppState* app, const char* part_name, std::FILE* stream,
              FootprintDef* footprint);
// reads a whole design into the reset design; non-zero when read, 0 on failure
int dsn_read(AppState* app, int flags, std::FILE* stream);
// remembers the file size for the read progress meter
int dsn_read_progress_begin(std::FILE* stream, const char* path);
// ends the read progress meter
void dsn_read_progress_end();
// the settings section, "*VIEWOPTIONS4" through the view options reader
int dsn_read_settings(AppState* app, std::FILE* file);
// once at start-up: path keys, defaults file, file kinds and path slots
int dsn_startup_defaults(AppState* app);
// writes the whole design; 1 when writing failed
int dsn_write(AppState* app, std::FILE* stream, const char* file_name);
// writes the *SETTINGS section; 1 on failure
int dsn_write_settings(AppState* app, std::FILE* file);
// new footprint/symbol definition list ("FpEd")
LibList* fpdef_doc_new(const char* name, int a, int b);
// the definition of that name, or null
FootprintDef* lib_footprint_find(LibList* list, const char* name);
// empties the footprint's contents
int lib_fp_clear(AppState* app, LibList* library, FootprintDef* footprint,
                 int flag);
// new empty definition (name of 16 characters) appended; null on failure
FootprintDef* lib_fp_create(LibList* list, const char* name);
// exchanges the contents of two definitions
int lib_fp_exchange(AppState* app, FootprintDef* a, FootprintDef* b);
// deletes every footprint of a library
int lib_release(AppState* app, LibList* library);
// frees a scratch library and its footprints
int lib_scratch_free(AppState* app, LibList* library);
// frees the design notes and empties the list
int notes_reset(AppState* app);
// deletes every item, pad and pin of the Part editor's document
int part_lib_release(AppState* app);
// "Part_Edit_Save_Warning"; nonzero when the save may go on
int part_save_warning(AppState* app, const char* file_name);
// loads the symbol library unless already loaded
int symlib_load_once(AppState* app);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 561
int cmd_info_notes(AppState* app);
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

struct LayerRec;
struct ListHead;
// The Part editor's document as the data model reaches it.
ListHead* fp_doc_items(AppState* app);
ListHead* fp_doc_pads(AppState* app);
int fp_defs_use_layer(AppState* app, LayerRec* layer);

// A footprint's attribute list, null for none.
ListHead* lib_fp_attributes(FootprintDef* footprint);
// the footprint's pin list
ListHead* lib_fp_pins(FootprintDef* footprint);
// the footprint the Part editor works on, null for none
FootprintDef* dsn_part_footprint(AppState* app);
// a footprint's outline, refdes-text and device-name-text Item lists
ListHead* lib_fp_graphics(FootprintDef* footprint);
ListHead* lib_fp_refdes_graphics(FootprintDef* footprint);
ListHead* lib_fp_devname_graphics(FootprintDef* footprint);
// the first footprint of a footprint list, null for none
FootprintDef* lib_fp_first(LibList* list);

// Macro language: the interpreter, recorder and their hooks in the frame,
// function-key and menu assignments, the system-variable table, and the
// macro language's message box helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "plat/types.h"

// Records of the frame.
struct AppState;
// The interpreter's run record.
struct MacroInterp;

// A system variable's value: 512 bytes read as the row's type says.
struct SysVarValue {
    std::int32_t words[128];
};

// Fills the value record and returns it.
using SysVarGetter = SysVarValue* (*)(SysVarValue* value, AppState* app);

// One system variable.
struct SysVarRow {
    const char* name;   // ends in "!"; null ends the table
    std::int32_t type;  // 0 integer, 1 real, 2 text
    SysVarGetter get;
};

// The system variables, ended by a row without a name.
extern const SysVarRow sysvar_table[];
// The composites the composite variables walk: the design's list through
// the editing commands' accessors unless a test installs its own.
struct Composite;
struct CompositeLayer;
struct SysVarCompositeOps {
    Composite* (*first)(AppState* app);
    Composite* (*next)(Composite* composite);
    int (*number)(Composite* composite);
    int (*background)(Composite* composite);
    int (*mirror)(Composite* composite);
    const char* (*name)(Composite* composite);
    const char* (*plot_name)(Composite* composite);
    CompositeLayer* (*layer_first)(Composite* composite);
    CompositeLayer* (*layer_next)(CompositeLayer* entry);
    int (*layer_number)(CompositeLayer* entry);
    int (*layer_polarity)(CompositeLayer* entry);
};
void sysvar_use_composite_ops(const SysVarCompositeOps* ops);  // null: the design's
// The number in a version text from the digits before its first "."; 0
// without a "." or a digit before it.
double sysvar_version_number(const char* text);
// The style's justification byte as 1 left, 2 centre, 3 right and as
// 1, 2, 3 centre, 4; 0 for none.
int sysvar_horizontal_justification(int bits);
int sysvar_vertical_justification(int bits);

// ---- recorder -------------------------------------------------------------
// Every command event and macro command passes the recorder, which formats
// its line, writes it while recording and echoes it on the status bar.
// Lengths are written in the user's current unit with four decimals.
int mac_record_start(AppState* app, const char* path);  // 0 when the file cannot be created
int mac_record_stop(AppState* app);                     // 0 when the file was not written completely
int mac_record_event(AppState* app, int x, int y, int event);
int mac_record_command(AppState* app, int id, int a1, int a2, int a3, int a4,
                       int a5, const char* text);
// The same line behind "' ": documents an action a dialog carried out itself.
int mac_record_comment(AppState* app, int id, int a1, int a2, int a3, int a4,
                       int a5, const char* text);
// "' " and a free text.
int mac_record_remark(AppState* app, const char* text);
// 1 while lines are written to the file.
int mac_is_recording();
// Brackets events that must not be recorded; suspensions nest.
void mac_record_suspend(int flag);
void mac_record_resume();
// The status bar's macro line (79 characters kept); null only refreshes.
int mac_show_line(AppState* app, const char* line);
// A text as a macro string expression: literals joined with Quote! and CR!;
// carriage returns are line breaks when cr_is_break, else dropped.
std::string mac_quote_text(const char* text, bool cr_is_break);
// The recording window the Record command opened; Stop closes it.
void mac_record_keep_window(plat::HWND window);
// Record comment: the remark lines of one typed line (75 characters each).
std::vector<std::string> mac_comment_pieces(const std::string& line);
int mac_record_comment_command(AppState* app);
// Dialog templates of the macro commands.
void res_register_macro_templates();
// Templates and menu of the macro debugger, its watch windows and forms.
void res_register_macro_debug_templates();

// Options of the Macro menu: relative play with its check marks in all
// editors' menus, Record Settings with its check mark, debug.
int macro_set_relative(AppState* app, int flag);
int macro_set_record_settings(AppState* app, int flag);
int macro_debug_on(AppState* app);
// command 806: absolute play; command 808: Record Settings' check mark
int cmd_macro_absolute(AppState* app);
int cmd_macro_record_settings(AppState* app);
// command 821
int cmd_macro_debug(AppState* app);
// command 802: a script file chosen, run absolute at (0, 0)
int cmd_macro_play(AppState* app);
// commands 825 to 829: the recent macro of that entry, run the same way
int cmd_macro_recent(AppState* app, int id);

// The recording window and a function key's macro (the macro keys' part).
plat::HWND mac_record_window_open(AppState* app);
void mac_record_window_close(AppState* app, plat::HWND window);
int mac_fkey_run(AppState* app);

// ---- macro boxes, keys and menus ------------------------------------------------
// Message box of the macro language: the pressed button's result; Escape or
// closing asks the running macro to stop and gives the cancel result.
int mac_message_box(plat::HWND owner, const char* text, const char* title, int flags);
int mac_msg_box(AppState* state, const char* text, const char* title, int flags);
int mac_msg_print(AppState* state, const char* text);
// 1 when the answer is Yes
int mac_msg_ok_cancel(AppState* state, const char* text);
// Input box: 1 and the answer (up to 511 characters), 0 and "" when cancelled.
int mac_input(AppState* state, const char* prompt, char* answer, int size);
// The open and save dialogs' filter: description and pattern pairs, then
// "All Files (*.*)", ended by an empty text.
std::string mac_file_filter(const char* pattern, const char* description);
// The open and save dialogs of the macro statements and form controls
// (owner null: the main window): 1 and the chosen path in path (264 bytes),
// 0 when cancelled or when the chosen path is longer. flags are the dialog's
// own flags: the defaults, changed by the flag keywords.
int mac_file_open_dialog(plat::HWND owner, MacroInterp* in, char* path, const char* pattern,
                         const char* description, plat::DWORD flags);
int mac_file_save_dialog(plat::HWND owner, MacroInterp* in, char* path, const char* extension,
                         const char* pattern, const char* description, plat::DWORD flags);
// 1 and flags changed when the interpreter's current token is one of the
// dialog's flag keywords (compared without case), else 0.
int mac_file_open_flag(MacroInterp* in, plat::DWORD* flags);
int mac_file_save_flag(MacroInterp* in, plat::DWORD* flags);
void mac_file_open_defaults(plat::DWORD* flags);  // path and file must exist
void mac_file_save_defaults(plat::DWORD* flags);  // overwrite prompt
void res_register_macro_box_templates();

// One entry of the Macro menu's list of macros.
struct MacroMenuEntry {
    char text[80];   // at most 79 characters
    char path[261];  // at most 260 characters
};
using MacroMenuList = std::vector<MacroMenuEntry>;
const MacroMenuList& macro_menu_live();
MacroMenuList& macro_menu_working();
// "F1" … "F12", "ShiftF1" …, "CtrlF1" … by key index 0 to 35.
const char* macro_key_name(int index);
// Rewrites "MacroFKeys" and "MacroMenus" from the live key map and menu list;
// 1 when every write succeeded.
int macro_keys_save();
// Takes the old entries out of the Macro menu of every editor, makes the
// working list the live one and appends its entries.
void macro_menus_install(AppState* state);
void macro_keys_release();
// ASSIGN_DLG (command 804) and MENU_ITEM_DLG (command 803).
int macro_keys_dialog(AppState* state);
int macro_menus_dialog(AppState* state);
// commands 811 to 816 run the live entry of that place, 817 the entry chosen
// in the list of macros; 1 when a run was posted
int cmd_macro_menu_entry(AppState* app, int id);
// The input dispatcher's names for the key map and the key's macro: nonzero
// when the key index has a live assignment, its kind (1 script) in *kind.
int key_assign_kind(int key, int* kind);
inline int attr_fkey_lookup(int key, int* kind) { return key_assign_kind(key, kind); }
inline int macro_run_fkey(AppState* app) { return mac_fkey_run(app); }

// ---- macro printing -----------------------------------------------------------------
// The printer of `lprint`, kept in "lprint.dm" beside the settings file.
struct PrinterSetup;
// Reads "lprint.dm" into the settings (null: the program's macro printer,
// once per run); a missing or damaged file gives the default printer.
void mac_printer_load(PrinterSetup* settings);
const PrinterSetup* mac_printer_settings();
// Drops the macro printer's settings so that the next use reads the file.
void mac_printer_forget();
// Macro > Setup Printer: 1 when the print dialog was accepted and saved.
int mac_printer_setup(AppState* state);
// Prints the text on the run's job, opened at its first use; 0 when no
// printer could be opened.
int mac_lprint(MacroInterp* in, const char* text);
// Ends the run's print job, if any.
void mac_lprint_close(MacroInterp* in);

// ---- vent settings and build identification ----------------------------------
struct VentSettings {
    std::int32_t fill_pattern;       // 0 solid, 1 hatched, 2 D-code
    std::int32_t fill_dcode;
    std::int32_t pattern_dcode[3];
    std::int32_t pattern_angle[3];
    std::int32_t pattern_offset[3];  // database units
    std::int32_t pattern_step[3];    // database units
    std::int32_t type;               // 0 raster, 1 other
    std::int32_t border_layer, layer_a, layer_b;
    std::int32_t dcode;
    std::int32_t offset_x, offset_y;  // database units
    std::int32_t border_offset, data_offset;
    std::int32_t galvanic;
};
const VentSettings* mac_vent_settings();
void mac_vent_reset();
// "May 16 2001  13:05:58"
const char* app_build_date();
int app_build_number();
const char* app_platform_name();
// The version number and text at the head of Settings.
int app_version_defaults(AppState* app);
// Function-key and menu assignments of "assign.mac".
int macro_keys_load(AppState* app);
// ends the box with the result stored for control 1002; 1
int msgbox_end_default(plat::HWND dialog);
// multi-line text extent in the control's device context
int msgbox_text_measure(plat::HWND control, const char* text,
                        plat::RECT* rect);
// resizes control 1000 without repainting
int msgbox_text_resize(plat::HWND dialog, int width, int height);

// Running macros.
// Runs a macro file to its end, then the macros it chains; 0.
int mac_run_file(AppState* app, const char* path, int relative, int ref_x, int ref_y, int debug);
// The running macro stops before its next statement (Escape, Ctrl+C).
void mac_request_interrupt();
// A run of mac_run_file stops, as after a confirmed interrupt, before its
// statement number limit + 1 (0: no limit, as the program runs): for runs
// that no person can interrupt, such as the fuzz target's.
void mac_set_statement_limit(long limit);
// Adds the path to the recent macros and posts the run request (command
// 20030, code 802) with the relative flag and the reference point; 1 when
// posted.
int mac_request_run(AppState* state, const char* path, int relative, int x, int y);
// Carries out the posted run request; 1 when there was one.
int mac_request_play(AppState* state);
// The command player: one command line into the command road.
void mac_offset_reset();
void mac_offset_point(std::int32_t* x, std::int32_t* y);
int mac_text_from_line(const char* line, char* text, int size);
int mac_text_from_line_cr(const char* line, char* text, int size);

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 804
int cmd_macro_assign_function_keys(AppState* app, AppState* target);
// command 803
int cmd_macro_assign_menu_items(AppState* app, AppState* target);
// command 809
int cmd_macro_edit(AppState* app);
// command 820
int cmd_macro_org(AppState* app, int x, int y, int event);
// command 800
int cmd_macro_record(AppState* app);
// command 819
int cmd_macro_record_comment(AppState* app);
// command 807
int cmd_macro_relative(AppState* app, AppState* target, int arg);
// command 822
int cmd_macro_setup_printer(AppState* app, AppState* target);
// command 801
int cmd_macro_stop(AppState* app);
// macro command 10261
int mc_vent_borderlayer(int a1);
// macro command 10266
int mc_vent_borderoffset(int a1);
// macro command 10267
int mc_vent_dataoffset(int a1);
// macro command 10264
int mc_vent_dcode(int a1);
// macro command 10268
int mc_vent_galvanic(const char* text);
// macro command 10262
int mc_vent_layera(int a1);
// macro command 10263
int mc_vent_layerb(int a1);
// macro command 10265
int mc_vent_offset(int a1, int a2);
// macro command 10260
int mc_vent_type(const char* text);
// macro command 10252
int mc_ventfilldcode(AppState* app, int a1);
// macro command 10251
int mc_ventfillpattern(AppState* app, const char* text);
// macro command 10254
int mc_ventpatangle(AppState* app, int a1, int a2);
// macro command 10253
int mc_ventpatdcode(AppState* app, int a1, int a2);
// macro command 10255
int mc_ventpatoffset(AppState* app, int a1, int a2);
// macro command 10256
int mc_ventpatstep(AppState* app, int a1, int a2);
// macro command 10066
int mc_via_filter(const char* text);

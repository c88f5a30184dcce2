// Macro language: the interpreter, recorder and their hooks in the frame,
// function-key and menu assignments, the system-variable table, and the
// macro language's message box helpers.
#pragma once

#include <cstdint>
#include "plat/types.h"

// Records of the frame.
struct AppState;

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

// the build date text
const char* app_build_date();
// the build number
int app_build_number();
// the operating-system text
const char* app_os_text();
// the Settings' version number and text
int app_version_init(AppState* app);
// command 806: checks Absolute, unchecks Relative on the current menu bar
int cmd_macro_absolute(AppState* app);
// command 808: check mark of Record Settings from the command record's flag
int cmd_macro_record_settings(AppState* app);
// records a macro command's line while recording
int mac_record_command(AppState* app, int id, int a1, int a2, int a3, int a4,
                       int a5, const char* text);
// function-key and menu assignments of "assign.mac"
int macro_keys_load(AppState* app);
// macro line of a command event; shown on the status line
int macro_record_event(AppState* app, int x, int y, int event);
// 1 while a macro is being recorded
int macro_recording_active();
// record-settings flag of the command record
int macro_set_record_settings(AppState* app, int flag);
// relative-macro flag of the command record
int macro_set_relative(AppState* app, int flag);
// macro text of the status line (79 characters), null clears
int macro_status_text(AppState* app, const char* text);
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
// Adds the path to the recent macros and posts the run request (command
// 20030, code 802) with the relative flag and the reference point; 1 when
// posted.
int mac_request_run(AppState* state, const char* path, int relative, int x, int y);
// Carries out the posted run request; 1 when there was one.
int mac_request_play(AppState* state);
// The command player: one command line into the command road.
struct MacroInterp;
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

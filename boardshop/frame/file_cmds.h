// File commands, backups, recent-file lists, the data and summary logs and
// the output format setters.
#pragma once

#include <cstdio>

#include "frame/frame.h"

// ---- design files -------------------------------------------------------------
int file_new_design(AppState* state);
// Before the program ends (File > Exit, closing the main window): when an
// editor holds unsaved changes, asks whether to save them. 1 to end (saved,
// or not wanted), 0 to stay (Cancel, or the save failed or was cancelled).
int file_exit_confirm(AppState* state);
// Merges a design file as a footprint named after it and places it at
// (x, y); mode 10 reads an existing footprint again, 11 places it as it is.
// 1 when a component was placed.
int file_merge(AppState* state, int x, int y, int mode, const char* path);
// Asks what to do about an export file that exists: 0 overwrite all, 1 ask
// for each file, 2 cancel.
int file_overwrite_ask(AppState* state, const char* file_name);
std::FILE* file_open_write_backup(const char* path, const char* mode);
// 1 when the previous version was set aside (or there was nothing to keep).
int backup_make(const char* path);
void backup_restore(const char* path);
// The open design parked in a temporary file of the design writer while an
// import appends to it, so that an append that fails can give it back as
// it was saved: its items, settings, file names and modified flags. Null
// when it cannot be written (nothing changed).
struct ParkedDesign;
ParkedDesign* file_park_design(AppState* state);
// Resets the job and reads the parked design back under its names and
// flags; 1 when it came back. The parking is freed.
int file_unpark_design(AppState* state, ParkedDesign* parked);
// Frees the parking: the append stood.
void file_drop_parked(ParkedDesign* parked);
// The editor current before the last editor switch.
int app_previous_editor(AppState* state);

// The design reader and writer the file commands use (the design file's own
// by default); tests put fakes in. Null restores the defaults.
using DesignReadFn = int (*)(AppState* state, int flags, std::FILE* stream);
using DesignWriteFn = int (*)(AppState* state, std::FILE* stream, const char* file_name);
void file_set_design_io(DesignReadFn reader, DesignWriteFn writer);

// ---- recent-file lists ----------------------------------------------------------
void mru_design_push(AppState* state, const char* path);
// Entry i of a list ("" when empty or out of range), for the menus and tests.
const char* mru_design_entry(int i);
const char* mru_macro_entry(int i);
// Frees both lists so that start-up may set them up again (tests).
void mru_reset();

// ---- data and summary logs --------------------------------------------------------
int log_data_on(AppState* state, const char* name);
int log_data_off(AppState* state);
int log_data_write(AppState* state, const char* text);
void log_data_record_set(AppState* state, int id, const char* text);
void log_data_record_write(AppState* state);
int log_summary_on(AppState* state, const char* name);
int log_summary_off(AppState* state);
int log_summary_text(AppState* state, const char* text);
void log_summary_entry(AppState* state, int count, const char* const* texts);
int log_data_is_on();
// the first two lines of every log file: "' Vantorix KIND Log File Version:
// 1.0" and the program identification line
void log_file_header(std::FILE* f, const char* kind, AppState* state);
int log_summary_is_on();
// Switches both logs off and forgets their names and records (tests).
void log_reset();

// ---- output formats and the unit dialog ---------------------------------------------
const char* fmt_type_name(int type);
const char* fmt_describe(AppState* state, int full);
int ui_unit_dialog(AppState* state);
void unit_set_resolution_radio(plat::HWND dialog, int resolution);
// Registers the unit dialog's template.
void res_register_settings_templates();

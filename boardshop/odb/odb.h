// ODB++ exchange: import and export of job trees, packed or unpacked.
#pragma once

#include <cstdint>

// Records of the frame.
struct AppState;

// Command handlers and macro-command entries: (state, x, y, event) for
// interactive commands, the macro command's arguments for the rest.
// command 192
int cmd_odb_export_1(AppState* app);
// command 194
int cmd_odb_export_3(AppState* app);
// command 190
int cmd_odb_import_1(AppState* app);
// command 191
int cmd_odb_import_2(AppState* app);
// macro command 10983
int mc_export_odb(AppState* app, const char* text);
// macro command 10984
int mc_export_odb_initinfo(AppState* app, const char* text);
// macro command 10985
int mc_export_odb_rollback(AppState* app);
// macro command 10982
int mc_import_odb_convert2cam(AppState* app, const char* text);
// macro command 10981
int mc_import_odb_rollback(AppState* app);
// Macro playback ended or was stopped: an ODB++ job still loaded and waiting
// for its conversion is dropped and the design it set aside comes back. 1
// when there was one.
int odb_import_playback_ended(AppState* app);
// command 193
int odb_export_select(AppState* app);
// macro command 10980
int odb_import_load(AppState* app, const char* text);

// The Export Gerber command's rows and its two dialogs (Export Gerber and
// Data Format), shared by the command, the dialogs and their tests.
#pragma once

#include "frame/frame.h"
#include "plat/types.h"

// One row of the dialog: a layer (command 130) or a composite (136).
struct GexpRow {
    int number;              // layer or composite number
    char file[kPathSize];    // export file name
    char name[64];
    int type;                // layer type code; -1 for a composite
    int exported, mirror, negative;
    int changed;             // file name chosen or typed by the user
};
struct GexpRows {
    int command;             // 130 layers, 136 composites
    GexpRow* row;
    int count;
};

// rows of the current design for the command; null when memory runs out
GexpRows* gexp_rows_build(AppState* app, int command);
void gexp_rows_free(GexpRows* rows);
// the command for layers (130) or composites (136); 1 when exports ran
int gbr_export_run(AppState* app, int command);
// EXPGBR_DLG over the rows: 1 OK (rows copied back, macro commands posted), 0 Cancel
int gbr_export_dialog(AppState* app, GexpRows* rows);
// GBRFMT_DLG: 1 OK (changes posted), 0 Cancel; export 1 from the export commands
int gbr_format_dialog(AppState* app, plat::HWND owner, int export_command);
// 10 overwrite all, 11 this file, 12 cancel
int gbr_overwrite_question(AppState* app, const char* file_name);
// the folder browser from the edit's path into the edit (Export Path buttons)
void gbr_pick_export_folder(plat::HWND dlg, int edit);
// The first row shown after a scroll-bar action (code and thumb position)
// over count rows shown lines at a time; the top unchanged for other codes.
int gbr_rows_scroll_top(int code, int pos, int top, int count, int lines);
// 1 when the file exists, or can be created (it is removed again)
int gbr_file_creatable(const char* name);
// the aperture (GAP) file name of the command, kPathSize characters
char* gbr_export_gap_name();
// the dialog templates of this subsystem
void res_register_photoplot_templates();

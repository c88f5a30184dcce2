// What the fill dialogs share while they are open: the working fill record,
// the pattern file's name and whether a pattern is loaded, and the helpers
// the three dialogs have in common. Private to poly/.
#pragma once

#include <cstdint>

#include "plat/types.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

struct FillDialogWork {
    AppState* app;
    FillSettings work;                       // the working record
    char name[kFillPatternNameSize];         // the pattern file; "" none
    int loaded;                              // a pattern was loaded or edited and accepted
    int file_dialog;                         // a file dialog is showing: OK and Cancel ignored
    int polygon_open;                        // Polygon Settings is open
};
FillDialogWork& fill_dialog_work();

// Settings units: 0 mils, else millimetres.
int fill_dialog_unit(AppState* app);
void fill_dialog_show_length(AppState* app, plat::HWND dlg, int id, std::int32_t value);
// 1 and the length typed in the current unit; 0 when the field holds none
int fill_dialog_read_length(AppState* app, plat::HWND dlg, int id, std::int32_t* value);
int fill_dialog_read_int(plat::HWND dlg, int id);
void fill_dialog_show_int(plat::HWND dlg, int id, int value);
// "Target Layer": the layer-selection dialog; the answer 0 makes a layer one
// above the highest. The number to show (layer + 1), or -1 when cancelled.
int fill_dialog_target_layer(AppState* app, plat::HWND dlg);
// 1 when the table holds an aperture for the D-code
int fill_dialog_dcode_accepted(AppState* app, int dcode);
// the "not a round" warning for a D-code whose aperture is not round
void fill_dialog_round_warning(AppState* app, plat::HWND dlg, int dcode, const char* title);
// The pattern file chosen in the file dialog for kind 1015 (open, or save
// with the overwrite prompt), ".pat" added when it has no extension: 1 and
// the name in `out` (kFillPatternNameSize); 0 when none was chosen or the
// name is too long (refused with a message).
int fill_dialog_choose_pattern(AppState* app, plat::HWND dlg, int save, char* out);
// Reads the pattern into a copy of the working record: 1 when its type is
// the working type (the copy in *out), else the "Illegal Pattern file type"
// message and 0.
int fill_dialog_read_pattern(AppState* app, plat::HWND dlg, const char* path, const FillSettings& work,
                             FillSettings* out);
// "name.ext" of the pattern, "" without one
const char* fill_dialog_short_name(const char* path, char* out);
// The pattern editor's preview, white on black over the frame: a D-code
// pattern's four rows of four flashes, or a hatch pattern's lines (words
// 6-8 holding widths)
void fill_pattern_preview(AppState* app, plat::HDC dc, const plat::RECT& frame, const FillSettings& settings,
                          int hatched);

// What the Edit > Change commands share inside the editing subsystem: the
// frames' dialogs of the attribute changes.
#pragma once

#include <cstdint>

struct AppState;
struct SelectionFilter;

// The window pick of the change frames (pick states 2 and 3): the first
// corner starts the rubber band, the second takes the admitted objects in
// the box (with those crossing it in crossing mode) and highlights them.
struct ChgWindow {
    std::int32_t x = 0, y = 0;  // first corner
};
// the rubber-band box from the first corner, or none
void chg_band(AppState* app, const ChgWindow* window, bool on);
// a left button in state 2 or 3
void chg_window_point(AppState* app, ChgWindow* window, std::int32_t x, std::int32_t y, SelectionFilter* filter);

// DCODE_DLG for command 313 (padstacks), 315 (apertures), 1116 (probe
// definitions) or 1117 (stiffener definitions): the chosen number (a
// padstack's 1-based number, a D-code, a definition id), -1 when cancelled
int chg_value_dialog(AppState* app, int command);
// CHGDESLYR_DLG with the destination 1..4 preselected; posts
// edit_chgdestlyr@ or edit_chgdestlyr_cancel@ itself
int chg_destlayer_dialog(AppState* app, int preselect);
// the lowest destination among the selected items and pads, 4 when none
int chg_destlayer_preselect(AppState* app);
// CHGNAME_DLG, mode 0 reference designator, 1 device name, 2 net name: 1
// when the new name was posted
int chg_name_dialog(AppState* app, int mode);
// LINE_DLG for Change Width (1), Endcap (2) or Polarity (3): posts the
// attribute's EdCap_ setter; 1 on OK, 0 on Cancel
int chg_line_dialog(AppState* app, int mode);
// Cap > Settings > Line: LINE_DLG posting setwidth@ always, setpolarity@ and
// setendcap@ when they change
int line_style_dialog(AppState* app);
// CHG_PARTPIN_DLG: 1 when edit_chgpartpins@ was posted
int chg_partpins_dialog(AppState* app);

// The search-window pick that the acid trap, sliver and starved thermal
// commands share: first corner, rubber band, second corner, any number of
// windows per command; the right button steps back from the second corner
// and ends the command from the first.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "plat/plat.h"

struct AppState;

struct FabWindowPick {
    DbPoint first;               // the corners of the last window
    DbPoint second;
    std::uint8_t saved_mode;     // the selection mode before the command
    int show_panel;              // the run asked for the error control panel
};

// Event 0's common part: corners cleared, sub-state 1 (first corner), the
// panel request cleared, the selection mode saved.
void fab_pick_start(AppState* app, FabWindowPick* pick);
// The dialog chose a window: the error browsers closed, the list current,
// the window-pick mode set; the command waits for corners.
void fab_pick_wait(AppState* app, int list);
// Events 1 and 3 to 6: 1 when a second corner completed a window (the
// corners are in the pick; sub-state back to 1), else 0.
int fab_pick_event(AppState* app, FabWindowPick* pick, int x, int y, int event);
// The ids of a check dialog's search-area radio pair and its buttons.
struct FabCheckDialogIds {
    int entire, window, ok, cancel, panel;
};
// The buttons the three dialogs share: Enter moves the focus on, a radio
// button of the pair checks itself, OK calls `ok`, Cancel and Control Panel
// end the dialog with their ids (Escape as Cancel). 0 for other ids.
int fab_dialog_command(plat::HWND dlg, int id, const FabCheckDialogIds& ids, void (*ok)(plat::HWND));
// What the command does with the dialog's result: the whole layers (the
// browsers closed, the list current, the macro command posted; finished), a
// window pick (waits for corners), the control panel (finished) or nothing
// (finished).
void fab_pick_dialog_result(AppState* app, int result, const FabCheckDialogIds& ids, int list, int layer_macro);
// After every event: the status prompt while the command runs; once it is
// finished the selection mode restored and, outside macro playback, the
// error control panel of the list opened when a run asked for it.
void fab_pick_after(AppState* app, FabWindowPick* pick, int list);

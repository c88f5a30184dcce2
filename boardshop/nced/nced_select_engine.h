// The NC editor's selection engine: picks, multiple picks and windows of NC
// objects into the application's selection for the NC change commands and
// the other NC commands that work on a selection.
#pragma once

struct AppState;
struct SelectionFilter;

// One event of the running command (x, y in database units). Sub-states in
// the command record: 0 single pick, 1 multiple picks, 2 waiting for a
// window's first corner, 3 for its second. Answers 1 when a selection is
// complete (it may be empty after a click that picked nothing). Events 3
// and 4 may end the command (its done flag set): the modes are left, the
// object snap given back, the selection emptied and the NC paths flagged
// for re-expansion expanded. Otherwise, except at event 5, the status line
// shows the select prompt with the caption.
int nced_select_engine(AppState* app, int x, int y, int event, SelectionFilter* filter, const char* caption);

// Hover help shared by the status bar and the toolbar (private to frame/).
#pragma once

#include <cstdint>

#include "plat/types.h"

struct HoverHelp;

struct HoverSet {
    HoverHelp* first;
    HoverHelp* last;
    plat::HWND capture;                 // the button holding the mouse capture
    std::int32_t button_down;           // left mouse button down
    char saved_title[160];              // main window's title before the help
    bool restore_saved;                 // leaving puts saved_title back (else the normal title)
};

// A control and the string-table id of its help text.
struct HoverRow {
    int control;
    int string_id;
};

extern HoverSet g_statbar_hover;
extern HoverSet g_toolbar_hover;

void hover_install(HoverSet* set, plat::HWND parent, plat::HWND main, const HoverRow* rows, int count);
void hover_remove(HoverSet* set);

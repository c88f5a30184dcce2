// The macro debugger's window and its watch windows, between the two files
// that build them. Private to macro/.
#pragma once

#include "plat/queue.h"

struct MacroInterp;

// Gives a command to the waiting debugger: shown in its command field,
// added to its listing, copied into cmd_text and marked ready.
void mac_debug_give_command(MacroInterp* in, const char* text);
// Adds one line to the debugger's listing (nothing without the window).
void mac_debug_list_add(MacroInterp* in, const char* text);
// One message of a debugger loop: to the debugger window, then the watch
// window, then the application.
void mac_debug_dispatch(MacroInterp* in, plat::MSG* msg);

// Watches: the modal watch dialog (1 and the `watch` statement in cmd_text
// when accepted), the watches window and its refresh.
int mac_watch_dialog(MacroInterp* in);
void mac_watches_open(MacroInterp* in);
void mac_watches_refresh(MacroInterp* in);
void mac_watches_close_if_empty(MacroInterp* in);

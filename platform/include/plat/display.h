// The display backend: the program's windows shown in real windows of an X
// server, fed with its mouse, keys and the real clock. Headless (the
// default) nothing here is active and windows live only in memory.
#pragma once

#include <cstdint>

#include "plat/types.h"

namespace plat {

// Whether a run of the program with these arguments may show its windows:
// not a batch run (a macro given with /M) and KORVEL_HEADLESS is not 1.
bool display_wanted(int argc, const char* const* argv);
// Opens the display named by DISPLAY for an interactive run, after the
// clean state of batch_begin: every visible top-level window then shows in a
// window of its own, boxes and dialogs wait for a person, and the clock is
// the real one. False, with the headless batch state, when no display opens.
bool display_begin();
bool display_active();
// Closes the display; the state becomes headless batch again.
void display_end();

// The picture of a top-level window as the display shows it (frame,
// caption, menu bar, client area and children), written as PNG; with or
// without a display.
bool window_image_save(HWND top, const char* png_path);

// The picture of a popup menu as the display shows it: each item's label
// with its mnemonic letter underlined, the hint after its tab right-aligned,
// check marks, separators, greyed items and submenu arrows; the item at
// position hot lit (-1: none). A 24-bit bitmap the caller deletes; null for
// no menu.
HBITMAP menu_image(HMENU menu, int hot);

// For benchmarks: sends every window's changed contents (with resend_all,
// every window whole) to the server and waits until it has them; the number
// of updates sent so far.
void display_flush(bool resend_all = false);
std::uint64_t display_updates();
// For tests: whether pictures may go to the server through shared memory
// (where the server offers it; else they are sent over the connection), the
// setting before; and how many updates went through shared memory so far.
bool display_shared_memory(bool allow);
std::uint64_t display_shared_updates();
// For tests: whether a window's picture is composed the general way (the
// whole frame filled grey before the client bitmap is copied over it)
// instead of filling only what the client leaves; the setting before.
bool display_compose_general_only(bool on);

}  // namespace plat

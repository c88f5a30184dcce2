// Help requests. Headless there is no help viewer: every request is recorded
// in the test driver's log and answered as shown.
#pragma once

#include "plat/window.h"

namespace plat {

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_SETCONTENTS = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FORCEFILE = 0x0009;
constexpr UINT HELP_FINDER = 0x000B;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;
constexpr UINT HELP_PARTIALKEY = 0x0105;
constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_CLOSE_ALL = 0x0012;

// data: the context number, or a pointer to the key text for HELP_KEY and
// HELP_PARTIALKEY.
BOOL WinHelp(HWND owner, const char* file, UINT command, UINT_PTR data);
// data: the topic text for HH_DISPLAY_TOPIC; returns a non-null window-like
// value (the owner or the main window) when the request was accepted.
HWND HtmlHelp(HWND owner, const char* file, UINT command, UINT_PTR data);

}  // namespace plat

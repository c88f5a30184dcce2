// The program's module: its file name, its command line, its string table
// and its bitmaps (the program registers both from its resource data).
#pragma once

#include <string>
#include <vector>

#include "plat/types.h"

namespace plat {

// The full path of the running program (null module) or of the module.
DWORD GetModuleFileName(HINSTANCE module, char* buf, DWORD size);

// main() hands its arguments over once; GetCommandLine then gives the
// program's name and arguments as one line, each word holding a blank or a
// double quote written in double quotes (backslashes before quotes doubled).
void set_command_line(int argc, const char* const* argv);
const char* GetCommandLine();

// String table: texts by number. Registering a number again replaces its text.
void register_string(UINT id, std::string text);
// Copies the text (cut to size-1 characters); its length, 0 when there is none.
int LoadString(HINSTANCE module, UINT id, char* buf, int size);

// Bitmap resources by name (case ignored): pixels in rows from the top, each
// pixel blue, green, red and an unused byte. Registering a name again
// replaces it. LoadBitmap makes a new 24-bit bitmap the caller deletes
// (DeleteObject); null when there is no such bitmap.
void register_bitmap(const char* name, int width, int height, std::vector<BYTE> pixels);
HBITMAP LoadBitmap(HINSTANCE module, const char* name);

}  // namespace plat

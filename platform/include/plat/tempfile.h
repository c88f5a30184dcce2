// Temporary files, made with mkstemp in a private directory of this run
// (mode 0700 under TMPDIR or /tmp), removed with its contents at exit.
#pragma once

#include <string>

#include "plat/types.h"

namespace plat {

// The private directory, with a trailing slash.
const std::string& temp_directory();
// Creates an empty new file "<prefix><random>.tmp" there (prefix cut to 3
// characters, as the platform does); "" when that fails.
std::string temp_file(const char* prefix);

DWORD GetTempPath(DWORD size, char* buf);
// unique 0: creates a new empty file in dir and returns a non-zero number
// naming it; otherwise only builds the name from the number. 0 on failure.
UINT GetTempFileName(const char* dir, const char* prefix, UINT unique, char* out);

}  // namespace plat

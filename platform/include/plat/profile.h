// Profile (.ini) files with the platform's semantics: section and key names
// ignore case; a missing key gives the default; writing a null value deletes
// the key and a null key deletes the section; the file is made on the first
// write. Lines are written with CR LF; other lines and comments are kept.
#pragma once

#include "plat/types.h"

namespace plat {

// Copies the value (surrounding blanks and one pair of matching quotes
// removed) or the default into buf, cut to size-1 characters; returns the
// length copied. A null section lists the section names, a null key the keys
// of the section, each ending with a zero and the list with a second zero.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size,
                              const char* file);
// The value as an integer: leading blanks, an optional sign, decimal digits
// (or 0x and hexadecimal ones) up to the first other character; a missing or
// empty value gives the default, a value with no digits 0.
UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
// Replaces the whole body of a section by the lines of a list, each ending
// with a zero and the list with a second zero (a missing section is added at
// the end of the file); a null list deletes the section.
BOOL WritePrivateProfileSection(const char* section, const char* lines, const char* file);

// The system profile. It holds what the platform knows of its printers: the
// section "devices" (printer name = "driver,port…") and the key "device" of
// section "windows" (the default printer as "name,driver,port"); every other
// read gives the default, and writes are refused.
DWORD GetProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size);
UINT GetProfileInt(const char* section, const char* key, int def);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

}  // namespace plat

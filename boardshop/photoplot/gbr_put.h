// The photoplot writers' line output: every line feed of what they write
// goes out as a carriage return and a line feed, the line end of every file
// they make.
#pragma once

#include <cstdio>

// One character, a line feed preceded by a carriage return; 0, or EOF when
// the stream refuses a character.
int gbr_putc_crlf(int c, std::FILE* stream);
// A text written character by character that way; 0, or EOF at the first
// character the stream refuses (nothing is reported).
int gbr_puts_crlf(const char* text, std::FILE* stream);
// Formatted first, then written that way, unless *error is already set; a
// failure (of the format, memory or the stream) sets *error to
// gbr_write_error(1), which reports it.
void gbr_printf_crlf(std::FILE* stream, int* error, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

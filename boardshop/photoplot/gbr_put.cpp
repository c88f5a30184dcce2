// The photoplot writers' line output with CR LF line ends: one character,
// a text, and a formatted piece that records the first failure.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "photoplot/gbr_put.h"
#include "photoplot/photoplot.h"

int gbr_putc_crlf(int c, std::FILE* stream)
{
    if (c == '\n' && std::fputc('\r', stream) == EOF)
        return EOF;
    return std::fputc(c, stream) == EOF ? EOF : 0;
}

int gbr_puts_crlf(const char* text, std::FILE* stream)
{
    for (const char* c = text; *c; ++c)
        if (gbr_putc_crlf(static_cast<unsigned char>(*c), stream) == EOF)
            return EOF;
    return 0;
}

void gbr_printf_crlf(std::FILE* stream, int* error, const char* fmt, ...)
{
    if (*error)
        return;
    // most pieces fit the buffer on the stack; a longer one is formatted again
    // into memory of its length
    char small[256];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    char* text = small;
    if (n >= int(sizeof small)) {
        text = static_cast<char*>(std::malloc(std::size_t(n) + 1));
        if (text) {
            va_start(args, fmt);
            std::vsnprintf(text, std::size_t(n) + 1, fmt, args);
            va_end(args);
        }
    }
    int failed = n < 0 || !text || gbr_puts_crlf(text, stream) == EOF;
    if (text && text != small)
        std::free(text);
    if (failed)
        *error = gbr_write_error(1);
}

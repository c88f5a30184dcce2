// Line primitives of the design-file writers: formatted records, quoted
// texts and section heads and ends. Each returns 0 when written and 1 when
// the stream refused the write, so a writer can stop at the first failure.
#include "design/design.h"

#include <cstdarg>

int dsn_printf(std::FILE* stream, const char* format, ...)
{
    if (!stream)
        return 1;
    std::va_list args;
    va_start(args, format);
    int n = std::vfprintf(stream, format, args);
    va_end(args);
    return n < 0 || std::ferror(stream) ? 1 : 0;
}

// A backslash and a double quote are written with a backslash before them,
// so the reader gives back the text as it was.
int dsn_write_quoted(std::FILE* stream, const char* text)
{
    if (!stream || std::fputc('"', stream) == EOF)
        return 1;
    for (const char* p = text ? text : ""; *p; ++p) {
        if ((*p == '\\' || *p == '"') && std::fputc('\\', stream) == EOF)
            return 1;
        if (std::fputc(static_cast<unsigned char>(*p), stream) == EOF)
            return 1;
    }
    return std::fputc('"', stream) == EOF || std::ferror(stream) ? 1 : 0;
}

int dsn_write_head(std::FILE* stream, int keyword)
{
    return dsn_printf(stream, "%s\n", dsn_keyword(keyword));
}

int dsn_write_end(std::FILE* stream, int keyword)
{
    return dsn_printf(stream, "%s\n\n", dsn_keyword(keyword));
}

int dsn_write_kw_int(std::FILE* stream, int keyword, long value)
{
    return dsn_printf(stream, "%s %ld\n", dsn_keyword(keyword), value);
}

// The library's exception type.
#include "sysstd.h"

SYS_Exception::SYS_Exception(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    text.FormatV(fmt, args);
    va_end(args);
}

// The number is not kept: the text stays empty.
SYS_Exception::SYS_Exception(int) {}

// Pattern matching: the input up to its first line feed is the pattern, the
// rest the text. The pattern is compiled, searched for and substituted.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "syspattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    const char* nl = static_cast<const char*>(std::memchr(begin, '\n', size));
    const size_t pn = nl ? static_cast<size_t>(nl - begin) : size;
    const std::string pattern(begin, pn), text(nl ? nl + 1 : begin + size, begin + size);
    // Both are C strings: a NUL ends them.
    SYS_StrPattern p(pattern.c_str());
    int len = 0;
    const int pos = p.Match(text.c_str(), &len);
    const int n = static_cast<int>(std::strlen(text.c_str()));
    if (pos < -1 || pos >= n || len < 0 || pos + len > n || (pos < 0 && len != 0)) std::abort();
    SYS_String t(text.c_str());
    const int count = p.Substitute(t, "<>", 0);
    if (count < 0 || count > n + 1) std::abort();
    return 0;
}

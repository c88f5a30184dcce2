// String helpers over NUL-terminated 8-bit texts. Every one accepts null:
// a null string is absent, and a comparison with an absent string reports a
// difference. Heap string slots are released with their length + 1.
#include "frame/frame.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool str_util_is_space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

char* str_copy(char* dst, const char* src)
{
    if (!dst)
        return nullptr;
    if (!src) {
        dst[0] = '\0';
        return dst;
    }
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

char* str_copy_n(char* dst, const char* src, int n)
{
    if (!dst)
        return nullptr;
    if (n <= 0)
        return dst;
    str_copy_raw_n(dst, src, n);
    dst[n - 1] = '\0';
    return dst;
}

char* str_copy_raw_n(char* dst, const char* src, int n)
{
    if (!dst)
        return nullptr;
    if (n <= 0)
        return dst;
    if (!src) {
        std::memset(dst, 0, std::size_t(n));
        return dst;
    }
    int i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    for (; i < n; ++i)
        dst[i] = '\0';
    return dst;
}

int str_compare(const char* a, const char* b)
{
    if (!a || !b)
        return 1;
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

int str_icompare(const char* a, const char* b)
{
    return str_nicompare(a, b, -1);
}

int str_ncompare(const char* a, const char* b, int n)
{
    if (!a || !b)
        return 1;
    if (n <= 0)
        return 0;
    return sign(std::strncmp(a, b, std::size_t(n)));
}

int str_nicompare(const char* a, const char* b, int n)
{
    if (!a || !b)
        return 1;
    // n < 0: compare the whole strings
    for (int i = 0; n < 0 || i < n; ++i) {
        const int ca = static_cast<unsigned char>(str_lower_ascii(a[i]));
        const int cb = static_cast<unsigned char>(str_lower_ascii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
    return 0;
}

int str_equal(const char* a, const char* b)
{
    if (!a || !b)
        return (!a && !b) ? 1 : 0;
    return std::strcmp(a, b) == 0 ? 1 : 0;
}

int str_length(const char* s)
{
    return s ? int(std::strlen(s)) : 0;
}

int str_is_blank(const char* s)
{
    if (!s)
        return 1;
    for (; *s; ++s)
        if (!str_util_is_space(*s))
            return 0;
    return 1;
}

int str_has_space(const char* s)
{
    if (!s)
        return 0;
    for (; *s; ++s)
        if (str_util_is_space(*s))
            return 1;
    return 0;
}

char* str_trim(char* s)
{
    if (!s)
        return s;
    int len = int(std::strlen(s));
    // Trailing pass: a text of whitespace only keeps its first character
    // here; the leading pass then removes it.
    int end = len - 1;
    while (end > 0 && str_util_is_space(s[end]))
        --end;
    if (len > 0)
        s[end + 1] = '\0';
    char* p = s;
    while (*p && str_util_is_space(*p))
        ++p;
    if (p != s)
        std::memmove(s, p, std::strlen(p) + 1);
    return s;
}

char* str_remove_spaces(char* s)
{
    if (!s || str_is_blank(s))
        return s;
    char* out = s;
    for (const char* in = s; *in; ++in)
        if (*in != ' ')
            *out++ = *in;
    *out = '\0';
    return s;
}

void str_free_slot(char** slot)
{
    if (slot && *slot) {
        mem_free(*slot, std::uint32_t(std::strlen(*slot) + 1));
        *slot = nullptr;
    }
}

int str_set_trimmed(char** slot, const char* text)
{
    if (!slot || str_equal(*slot, text))
        return 0;
    str_free_slot(slot);
    if (str_is_blank(text))
        return 1;
    const char* start = text;
    while (str_util_is_space(*start))
        ++start;
    const char* end = start + std::strlen(start);
    while (end > start && str_util_is_space(end[-1]))
        --end;
    std::size_t len = std::size_t(end - start);
    char* copy = static_cast<char*>(mem_alloc(std::uint32_t(len + 1)));
    if (copy) {
        std::memcpy(copy, start, len);
        copy[len] = '\0';
        *slot = copy;
    }
    return 1;
}

const char** str_table_new(int n)
{
    if (n < 1)
        return nullptr;
    auto** table = static_cast<const char**>(mem_alloc_system(std::uint32_t(n) * sizeof(char*)));
    if (!table)
        return nullptr;
    for (int i = 0; i < n; ++i)
        table[i] = nullptr;
    return table;
}

const char** str_table_set(const char** table, int index, const char* value)
{
    if (table)
        table[index] = value;
    return table;
}

char* str_format(char* dst, int size, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    str_vformat(dst, size, fmt, args);
    va_end(args);
    return dst;
}

char* str_vformat(char* dst, int size, const char* fmt, va_list args)
{
    if (!dst || size <= 0)
        return dst;
    if (!fmt) {
        dst[0] = '\0';
        return dst;
    }
    std::vsnprintf(dst, std::size_t(size), fmt, args);
    return dst;
}

char* str_append_n(char* dst, const char* src, int size)
{
    if (!dst || !src || size <= 0)
        return dst;
    int len = int(strnlen(dst, std::size_t(size)));
    if (len >= size)
        return dst;
    str_copy_n(dst + len, src, size - len);
    return dst;
}

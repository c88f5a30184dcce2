// SYS_String: a counted, NUL-terminated byte buffer shared between copies and
// copied before a change (copy on write). An empty string holds no buffer.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

#include "sysstr.h"

struct SYS_String::Rep {
    size_t refs;
    size_t len;
    size_t cap;  // bytes available for characters, the NUL not counted
    char chars[1];
};

namespace {

SYS_String::Rep* make_rep(size_t cap)
{
    void* mem = std::malloc(sizeof(SYS_String::Rep) + cap);
    if (!mem)
        throw std::bad_alloc();
    auto* r = static_cast<SYS_String::Rep*>(mem);
    r->refs = 1;
    r->len = 0;
    r->cap = cap;
    r->chars[0] = 0;
    return r;
}

// True when s lies in r's characters (its NUL included).
bool points_into(const SYS_String::Rep* r, const char* s)
{
    if (!r)
        return false;
    auto p = reinterpret_cast<uintptr_t>(s), b = reinterpret_cast<uintptr_t>(r->chars);
    return p >= b && p <= b + r->cap;
}

bool in_set(const char* p, int len, const char* set)
{
    if (!set)
        return false;
    for (const char* q = set; *q; q += SYS_CharLen(q)) {
        int ql = SYS_CharLen(q);
        if (ql == len && std::memcmp(p, q, len) == 0)
            return true;
    }
    return false;
}

// strtol/strtoul of a 32-bit C library: results saturate at the 32-bit
// bounds, and an unsigned conversion negates in 32-bit arithmetic.
long long read_signed32(const char* s, const char** end)
{
    char* e = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &e, 10);
    if (end)
        *end = e;
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return v;
}

unsigned long long read_unsigned32(const char* s, const char** end)
{
    const char* p = s;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool neg = false;
    if (*p == '+' || *p == '-')
        neg = (*p++ == '-');
    char* e = nullptr;
    unsigned long long mag = 0;
    if (std::isdigit(static_cast<unsigned char>(*p))) {
        errno = 0;
        mag = std::strtoull(p, &e, 10);
        if (errno == ERANGE || mag > UINT32_MAX) {
            if (end)
                *end = e;
            return UINT32_MAX;
        }
    } else {
        e = const_cast<char*>(s);
    }
    if (end)
        *end = e;
    uint32_t v = static_cast<uint32_t>(mag);
    return neg ? static_cast<uint32_t>(0u - v) : v;
}

}  // namespace

int SYS_CharLen(const char* p)
{
    if (static_cast<unsigned char>(*p) < 0x80)
        return 1;
    std::mbstate_t st{};
    size_t n = std::mbrlen(p, MB_CUR_MAX, &st);
    if (n == 0 || n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2))
        return 1;
    return static_cast<int>(n);
}

// ---- storage ----

const char* SYS_String::data() const
{
    return rep_ ? rep_->chars : "";
}

void SYS_String::release()
{
    if (rep_ && --rep_->refs == 0)
        std::free(rep_);
    rep_ = nullptr;
}

// A buffer of this string's own with room for minCapacity characters; the
// current characters are kept.
char* SYS_String::writable(size_t minCapacity)
{
    if (rep_ && rep_->refs == 1 && rep_->cap >= minCapacity)
        return rep_->chars;
    size_t len = rep_ ? rep_->len : 0;
    size_t cap = minCapacity;
    if (rep_ && rep_->refs == 1 && cap < rep_->cap * 2)
        cap = rep_->cap * 2;
    Rep* r = make_rep(cap < len ? len : cap);
    if (len)
        std::memcpy(r->chars, rep_->chars, len);
    r->len = len;
    r->chars[len] = 0;
    release();
    rep_ = r;
    return r->chars;
}

void SYS_String::assign(const char* s, size_t n)
{
    if (n == 0) {
        release();
        return;
    }
    Rep* r = make_rep(n);
    std::memcpy(r->chars, s, n);
    r->len = n;
    r->chars[n] = 0;
    release();
    rep_ = r;
}

void SYS_String::append(const char* s, size_t n)
{
    if (n == 0)
        return;
    size_t len = rep_ ? rep_->len : 0;
    // Text taken from this string's own buffer must outlive a reallocation;
    // any other text is copied straight in, so a private buffer grows in
    // place and doubles when full.
    SYS_String keep;
    if (points_into(rep_, s))
        keep = *this;
    char* d = writable(len + n);
    std::memmove(d + len, s, n);
    rep_->len = len + n;
    d[len + n] = 0;
}

// ---- construction ----

SYS_String::SYS_String() : rep_(nullptr) {}

SYS_String::SYS_String(const SYS_String& s) : rep_(s.rep_)
{
    if (rep_)
        ++rep_->refs;
}

SYS_String::SYS_String(SYS_String&& s) noexcept : rep_(s.rep_)
{
    s.rep_ = nullptr;
}

SYS_String::SYS_String(char ch, int n) : rep_(nullptr)
{
    if (n > 0) {
        char* d = writable(n);
        std::memset(d, ch, n);
        rep_->len = n;
        d[n] = 0;
    }
}

SYS_String::SYS_String(const char* s) : rep_(nullptr)
{
    if (s)
        assign(s, std::strlen(s));
}

SYS_String::SYS_String(const char* s, int n) : rep_(nullptr)
{
    if (s && n > 0)
        assign(s, strnlen(s, n));
}

SYS_String::SYS_String(const unsigned char* s) : SYS_String(reinterpret_cast<const char*>(s)) {}

SYS_String::SYS_String(const unsigned short* wide) : rep_(nullptr)
{
    *this = wide;
}

SYS_String::~SYS_String()
{
    release();
}

SYS_String& SYS_String::operator=(const SYS_String& s)
{
    if (s.rep_ != rep_) {
        Rep* r = s.rep_;
        if (r)
            ++r->refs;
        release();
        rep_ = r;
    }
    return *this;
}

SYS_String& SYS_String::operator=(SYS_String&& s) noexcept
{
    if (this != &s) {
        release();
        rep_ = s.rep_;
        s.rep_ = nullptr;
    }
    return *this;
}

SYS_String& SYS_String::operator=(const char* s)
{
    if (!s)
        release();
    else
        assign(s, std::strlen(s));
    return *this;
}

SYS_String& SYS_String::operator=(const unsigned char* s)
{
    return *this = reinterpret_cast<const char*>(s);
}

// A UTF-16 text converted to the multibyte encoding of the current locale;
// characters it cannot express become '?'.
SYS_String& SYS_String::operator=(const unsigned short* wide)
{
    SYS_String out;
    if (wide) {
        std::mbstate_t st{};
        char buf[MB_LEN_MAX];
        for (const unsigned short* w = wide; *w; ++w) {
            char32_t cp = *w;
            if (cp >= 0xD800 && cp < 0xDC00 && w[1] >= 0xDC00 && w[1] < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (w[1] - 0xDC00);
                ++w;
            }
            size_t n = std::wcrtomb(buf, static_cast<wchar_t>(cp), &st);
            if (n == static_cast<size_t>(-1)) {
                st = std::mbstate_t{};
                out.append("?", 1);
            } else {
                out.append(buf, n);
            }
        }
    }
    return *this = out;
}

SYS_String& SYS_String::operator=(char ch)
{
    assign(&ch, 1);
    return *this;
}

// ---- access ----

SYS_String::operator const char*() const
{
    return data();
}

int SYS_String::GetLength() const
{
    return rep_ ? static_cast<int>(rep_->len) : 0;
}

short SYS_String::Value(short* out, const char** end) const
{
    *out = static_cast<short>(static_cast<uint16_t>(read_signed32(data(), end)));
    return *out;
}

int SYS_String::Value(int* out, const char** end) const
{
    *out = static_cast<int>(read_signed32(data(), end));
    return *out;
}

long SYS_String::Value(long* out, const char** end) const
{
    *out = static_cast<long>(read_signed32(data(), end));
    return *out;
}

unsigned int SYS_String::Value(unsigned int* out, const char** end) const
{
    *out = static_cast<unsigned int>(read_unsigned32(data(), end));
    return *out;
}

unsigned long SYS_String::Value(unsigned long* out, const char** end) const
{
    *out = static_cast<unsigned long>(read_unsigned32(data(), end));
    return *out;
}

float SYS_String::Value(float* out, const char** end) const
{
    char* e = nullptr;
    *out = static_cast<float>(std::strtod(data(), &e));
    if (end)
        *end = e;
    return *out;
}

double SYS_String::Value(double* out, const char** end) const
{
    char* e = nullptr;
    *out = std::strtod(data(), &e);
    if (end)
        *end = e;
    return *out;
}

int SYS_String::CompareAlNum(const char* s) const
{
    return _tcsnumcmp(data(), s);
}

// ---- appending ----

SYS_String& SYS_String::operator+=(const char* s)
{
    if (s)
        append(s, std::strlen(s));
    return *this;
}

SYS_String& SYS_String::operator+=(char ch)
{
    if (ch)
        append(&ch, 1);
    return *this;
}

SYS_String& SYS_String::operator+=(const SYS_String& s)
{
    append(s.data(), s.GetLength());
    return *this;
}

SYS_String& SYS_String::operator<<(int v)
{
    return *this << static_cast<long>(v);
}

SYS_String& SYS_String::operator<<(long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", v);
    return *this += buf;
}

SYS_String& SYS_String::operator<<(unsigned int v)
{
    return *this << static_cast<unsigned long>(v);
}

SYS_String& SYS_String::operator<<(unsigned long v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lu", v);
    return *this += buf;
}

SYS_String& SYS_String::operator<<(float v)
{
    return *this << static_cast<double>(v);
}

SYS_String& SYS_String::operator<<(double v)
{
    *this += FormattedString("%f", v);
    return *this;
}

SYS_String operator+(const SYS_String& a, const SYS_String& b)
{
    SYS_String r(a);
    r += b;
    return r;
}

SYS_String operator+(const SYS_String& a, const char* b)
{
    SYS_String r(a);
    r += b;
    return r;
}

SYS_String operator+(const char* a, const SYS_String& b)
{
    SYS_String r(a);
    r += b;
    return r;
}

SYS_String operator+(const SYS_String& a, char ch)
{
    SYS_String r(a);
    r += ch;
    return r;
}

// Always starts with the character, a NUL included.
SYS_String operator+(char ch, const SYS_String& b)
{
    SYS_String r(ch, 1);
    r += b;
    return r;
}

bool operator==(const SYS_String& a, const SYS_String& b)
{
    return a.GetLength() == b.GetLength() &&
           std::memcmp(static_cast<const char*>(a), static_cast<const char*>(b), a.GetLength()) == 0;
}

bool operator==(const SYS_String& a, const char* b)
{
    if (!b)
        return a.GetLength() == 0;
    size_t n = std::strlen(b);
    return static_cast<size_t>(a.GetLength()) == n && std::memcmp(static_cast<const char*>(a), b, n) == 0;
}

bool operator<(const SYS_String& a, const SYS_String& b)
{
    int la = a.GetLength(), lb = b.GetLength();
    int c = std::memcmp(static_cast<const char*>(a), static_cast<const char*>(b), la < lb ? la : lb);
    return c < 0 || (c == 0 && la < lb);
}

// ---- sub-strings and search ----

SYS_String SYS_String::Mid(int first, int count) const
{
    int n = GetLength();
    if (first < 0)
        first = 0;
    if (count < 0)
        count = 0;
    if (first > n)
        return SYS_String();
    if (static_cast<long>(first) + count > n)
        count = n - first;
    SYS_String r;
    r.append(data() + first, count);
    return r;
}

SYS_String SYS_String::Mid(int first) const
{
    return Mid(first, GetLength() - first);
}

SYS_String SYS_String::Left(int k) const
{
    int n = GetLength();
    k = k < 0 ? 0 : (k > n ? n : k);
    SYS_String r;
    r.append(data(), k);
    return r;
}

SYS_String SYS_String::Right(int k) const
{
    int n = GetLength();
    k = k < 0 ? 0 : (k > n ? n : k);
    SYS_String r;
    r.append(data() + n - k, k);
    return r;
}

SYS_String SYS_String::SpanIncluding(const char* set) const
{
    const char* p = data();
    const char* e = p + GetLength();
    const char* q = p;
    while (q < e && *q && in_set(q, SYS_CharLen(q), set))
        q += SYS_CharLen(q);
    return Left(static_cast<int>(q - p));
}

SYS_String SYS_String::SpanExcluding(const char* set) const
{
    const char* p = data();
    const char* e = p + GetLength();
    const char* q = p;
    while (q < e && *q && !in_set(q, SYS_CharLen(q), set))
        q += SYS_CharLen(q);
    return Left(static_cast<int>(q - p));
}

int SYS_String::Find(char ch, int start) const
{
    int n = GetLength();
    if (ch == 0)
        return start < 0 || start > n ? -1 : n;
    const char set[2] = {ch, 0};
    return FindOneOf(set, start);
}

int SYS_String::Find(const char* sub, int start) const
{
    int n = GetLength();
    if (start < 0 || start >= n || !sub)
        return -1;
    const char* p = data();
    size_t sl = std::strlen(sub);
    for (int i = start; i < n && p[i]; i += SYS_CharLen(p + i)) {
        if (std::strncmp(p + i, sub, sl) == 0)
            return i;
    }
    return -1;
}

int SYS_String::FindOneOf(const char* set, int start) const
{
    int n = GetLength();
    if (start < 0 || start > n)
        return -1;
    const char* p = data();
    for (int i = start; i < n && p[i]; i += SYS_CharLen(p + i)) {
        if (in_set(p + i, SYS_CharLen(p + i), set))
            return i;
    }
    return -1;
}

int SYS_String::ReverseFind(char ch, int last) const
{
    int n = GetLength();
    if (ch == 0)
        return (last == n || last == -2) ? n : -1;
    const char set[2] = {ch, 0};
    return ReverseFindOneOf(set, last);
}

int SYS_String::ReverseFindOneOf(const char* set, int last) const
{
    int n = GetLength();
    if (last == -2)
        last = n - 1;
    if (last >= n || last < 0)
        return -1;
    const char* p = data();
    int found = -1;
    for (int i = 0; i <= last && p[i]; i += SYS_CharLen(p + i)) {
        if (in_set(p + i, SYS_CharLen(p + i), set))
            found = i;
    }
    return found;
}

// ---- changing ----

void SYS_String::FormatV(const char* fmt, va_list args)
{
    va_list probe;
    va_copy(probe, args);
    int need = std::vsnprintf(nullptr, 0, fmt ? fmt : "", probe);
    va_end(probe);
    if (need <= 0) {
        release();
        return;
    }
    Rep* r = make_rep(static_cast<size_t>(need));
    std::vsnprintf(r->chars, static_cast<size_t>(need) + 1, fmt, args);
    r->len = static_cast<size_t>(need);
    release();
    rep_ = r;
}

void SYS_String::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

namespace {

// Whether the character at p is one that the trim functions remove: equal to
// the first character of c, or white space when c is empty.
bool trimmed(const char* p, int len, const char* c)
{
    if (!c || !*c)
        return len == 1 && std::isspace(static_cast<unsigned char>(*p));
    int cl = SYS_CharLen(c);
    return cl == len && std::memcmp(p, c, len) == 0;
}

}  // namespace

SYS_String& SYS_String::TrimLeft(const char* c)
{
    const char* p = data();
    int n = GetLength(), i = 0;
    while (i < n && p[i] && trimmed(p + i, SYS_CharLen(p + i), c))
        i += SYS_CharLen(p + i);
    if (i > 0)
        *this = Mid(i);
    return *this;
}

SYS_String& SYS_String::TrimRight(const char* c)
{
    const char* p = data();
    int n = GetLength(), keep = 0;
    for (int i = 0; i < n && p[i]; i += SYS_CharLen(p + i)) {
        if (!trimmed(p + i, SYS_CharLen(p + i), c))
            keep = i + SYS_CharLen(p + i);
    }
    if (keep < n)
        *this = Left(keep);
    return *this;
}

SYS_String& SYS_String::AllTrim(const char* c)
{
    TrimRight(c);
    return TrimLeft(c);
}

void SYS_String::Insert(int pos, const char* s)
{
    if (!s || !*s)
        return;
    if (pos < 0)
        pos = 0;
    int n = GetLength();
    size_t sl = std::strlen(s);
    if (pos >= n) {
        if (pos > n) {
            SYS_String pad(' ', pos - n);
            *this += pad;
        }
        append(s, sl);
        return;
    }
    SYS_String keep(s);
    char* d = writable(n + sl);
    std::memmove(d + pos + sl, d + pos, n - pos);
    std::memcpy(d + pos, static_cast<const char*>(keep), sl);
    rep_->len = n + sl;
    d[n + sl] = 0;
}

void SYS_String::Delete(int pos, int count)
{
    int n = GetLength();
    if (pos < 0)
        pos = 0;
    if (pos >= n)
        return;
    if (count <= 0 || count > n - pos)
        count = n - pos;
    char* d = writable(n);
    std::memmove(d + pos, d + pos + count, n - pos - count);
    rep_->len = n - count;
    d[n - count] = 0;
    if (rep_->len == 0)
        release();
}

void SYS_String::Replace(int pos, int count, const char* s)
{
    Delete(pos, count);
    Insert(pos, s);
}

// ---- free functions ----

SYS_String FormattedString(const char* fmt, ...)
{
    SYS_String r;
    va_list args;
    va_start(args, fmt);
    r.FormatV(fmt, args);
    va_end(args);
    return r;
}

int SysExtractSubString(SYS_String& out, const char* s, int index, char sep)
{
    if (!s)
        return 0;
    const char* p = s;
    for (int i = 0; i < index; ++i) {
        const char* q = std::strchr(p, sep);
        if (!q || sep == 0) {
            out = SYS_String();
            return 0;
        }
        p = q + 1;
    }
    const char* e = std::strchr(p, sep);
    out = SYS_String(p, e ? static_cast<int>(e - p) : static_cast<int>(std::strlen(p)));
    return 1;
}

namespace {

// The decimal number at p as atoi reads it, saturated to 32 bits.
long long leading_number(const char* p)
{
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        if (v < INT32_MAX)
            v = v * 10 + (*p - '0');
        ++p;
    }
    return v > INT32_MAX ? INT32_MAX : v;
}

int compare_chars(const char* a, const char* b)
{
    int la = *a ? SYS_CharLen(a) : 0, lb = *b ? SYS_CharLen(b) : 0;
    for (int i = 0; i < la && i < lb; ++i) {
        int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (d)
            return d;
    }
    if (la != lb)
        return la == 0 ? -1 : (lb == 0 ? 1 : la - lb);
    return 0;
}

}  // namespace

// Natural order: runs of digits compare by value, so A2 sorts before A10 and
// 007 equals 7; a trailing '$' sorts after the end of the other name.
int _tcsnumcmp(const char* a, const char* b)
{
    while (*a && *b) {
        if (std::isdigit(static_cast<unsigned char>(*a)) && std::isdigit(static_cast<unsigned char>(*b))) {
            long long na = leading_number(a), nb = leading_number(b);
            if (na != nb)
                return na > nb ? 1 : -1;
            while (std::isdigit(static_cast<unsigned char>(*a)))
                ++a;
            while (std::isdigit(static_cast<unsigned char>(*b)))
                ++b;
            continue;
        }
        if (compare_chars(a, b) != 0)
            break;
        a += SYS_CharLen(a);
        b += SYS_CharLen(b);
    }
    if (*a == '$' && *b != '$')
        return 1;
    if (*b == '$' && *a != '$')
        return -1;
    return compare_chars(a, b);
}

const char* getdouble(const char* p, int noExponent)
{
    if (!p || !*p)
        return nullptr;
    bool dot = false, exp = false;
    int mantissa = 0;
    const char* expMark = nullptr;
    const char* q = p;
    for (; *q; ++q) {
        char c = *q;
        if (c == '+' || c == '-')
            continue;
        if (c == '.') {
            if (dot || exp)
                break;
            dot = true;
            continue;
        }
        if (c == 'E' || c == 'e') {
            if (exp || noExponent)
                break;
            exp = true;
            expMark = q;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (!exp)
                ++mantissa;
            continue;
        }
        break;
    }
    if (mantissa == 0 || (expMark && q == expMark + 1))
        return nullptr;
    return q;
}

int isdouble(const char* p, int noExponent)
{
    const char* e = getdouble(p, noExponent);
    return e && *e == 0;
}

const char* getinteger(const char* p, int base)
{
    if (!p)
        return nullptr;
    int digits = 0;
    const char* q = p;
    for (; *q; ++q) {
        unsigned char c = static_cast<unsigned char>(*q);
        if (c == '+' || c == '-')
            continue;
        if (base == 3 ? std::isxdigit(c) : (std::isdigit(c) && !(base == 2 && c > '7'))) {
            ++digits;
            continue;
        }
        break;
    }
    return digits ? q : nullptr;
}

int isinteger(const char* p, int base)
{
    const char* e = getinteger(p, base);
    return e && *e == 0;
}

int isdecdouble(const char* p)
{
    return isdouble(p, 1);
}

int isdecinteger(const char* p)
{
    return isinteger(p, 1);
}

int isoctinteger(const char* p)
{
    return isinteger(p, 2);
}

int ishexinteger(const char* p)
{
    return isinteger(p, 3);
}

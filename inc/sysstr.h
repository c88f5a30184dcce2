// SYS_String, the library's reference-counted character string (copies share
// one buffer until one of them changes), and the free text-scanning helpers:
// number scanners, natural-order comparison and field extraction.
// Positions and lengths are byte offsets; texts are multibyte strings of the
// current locale, a multibyte character stepping as one character.
#pragma once

#include <cstdarg>
#include <cstddef>

class SYS_String {
public:
    SYS_String();
    SYS_String(const SYS_String& s);
    SYS_String(SYS_String&& s) noexcept;
    SYS_String(char ch, int n);
    SYS_String(const char* s);
    SYS_String(const char* s, int n);
    SYS_String(const unsigned char* s);
    SYS_String(const unsigned short* wide);
    ~SYS_String();

    SYS_String& operator=(const SYS_String& s);
    SYS_String& operator=(SYS_String&& s) noexcept;
    SYS_String& operator=(const char* s);
    SYS_String& operator=(const unsigned char* s);
    SYS_String& operator=(const unsigned short* wide);
    SYS_String& operator=(char ch);

    operator const char*() const;
    int GetLength() const;
    int IsEmpty() const { return GetLength() == 0; }

    // Numbers read from the start of the text in base 10, as the C library
    // reads them into 32-bit values; *end receives where reading stopped.
    short Value(short* out, const char** end = nullptr) const;
    int Value(int* out, const char** end = nullptr) const;
    long Value(long* out, const char** end = nullptr) const;
    unsigned int Value(unsigned int* out, const char** end = nullptr) const;
    unsigned long Value(unsigned long* out, const char** end = nullptr) const;
    float Value(float* out, const char** end = nullptr) const;
    double Value(double* out, const char** end = nullptr) const;
    int CompareAlNum(const char* s) const;

    SYS_String& operator+=(const char* s);
    SYS_String& operator+=(char ch);
    SYS_String& operator+=(const SYS_String& s);
    SYS_String& operator<<(char ch) { return *this += ch; }
    SYS_String& operator<<(const char* s) { return *this += s; }
    SYS_String& operator<<(const SYS_String& s) { return *this += s; }
    SYS_String& operator<<(int v);
    SYS_String& operator<<(long v);
    SYS_String& operator<<(unsigned int v);
    SYS_String& operator<<(unsigned long v);
    SYS_String& operator<<(float v);
    SYS_String& operator<<(double v);

    SYS_String Mid(int first, int count) const;
    SYS_String Mid(int first) const;
    SYS_String Left(int k) const;
    SYS_String Right(int k) const;
    SYS_String SpanIncluding(const char* set) const;
    SYS_String SpanExcluding(const char* set) const;
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int FindOneOf(const char* set, int start = 0) const;
    // last = -2 stands for the last character.
    int ReverseFind(char ch, int last = -2) const;
    int ReverseFindOneOf(const char* set, int last = -2) const;

    void FormatV(const char* fmt, va_list args);
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    SYS_String& TrimLeft(const char* c = "");
    SYS_String& TrimRight(const char* c = "");
    SYS_String& AllTrim(const char* c = "");
    void Insert(int pos, const char* s);
    void Delete(int pos, int count);
    void Replace(int pos, int count, const char* s);

    // Byte access for the library's own code; i must lie in 0 .. length.
    char GetAt(int i) const { return data()[i]; }

    struct Rep;  // shared buffer, opaque

private:
    Rep* rep_;

    const char* data() const;
    char* writable(size_t minCapacity);
    void assign(const char* s, size_t n);
    void append(const char* s, size_t n);
    void release();
};

SYS_String operator+(const SYS_String& a, const SYS_String& b);
SYS_String operator+(const SYS_String& a, const char* b);
SYS_String operator+(const char* a, const SYS_String& b);
SYS_String operator+(const SYS_String& a, char ch);
SYS_String operator+(char ch, const SYS_String& b);

// Comparison of the characters (not of the addresses).
bool operator==(const SYS_String& a, const SYS_String& b);
bool operator==(const SYS_String& a, const char* b);
bool operator<(const SYS_String& a, const SYS_String& b);
inline bool operator!=(const SYS_String& a, const SYS_String& b)
{
    return !(a == b);
}
inline bool operator!=(const SYS_String& a, const char* b)
{
    return !(a == b);
}

SYS_String FormattedString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
int SysExtractSubString(SYS_String& out, const char* s, int index, char sep);
int _tcsnumcmp(const char* a, const char* b);

// Number scanners: the end of the number that starts at p, or null.
// getinteger's base is 1 decimal, 2 octal, 3 hexadecimal (others decimal).
const char* getdouble(const char* p, int noExponent);
int isdouble(const char* p, int noExponent);
const char* getinteger(const char* p, int base);
int isinteger(const char* p, int base);
int isdecdouble(const char* p);
int isdecinteger(const char* p);
int isoctinteger(const char* p);
int ishexinteger(const char* p);

// Length in bytes of the character at p (1 for a single byte, 2 or more for
// a multibyte character of the current locale); p must not be at the end.
int SYS_CharLen(const char* p);

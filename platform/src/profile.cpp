// Profile files: section, key=value lines, names compared without case.
// Every call reads the file afresh and every change rewrites it whole (through
// a temporary file and a rename), keeping lines it does not change.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "plat/profile.h"
#include "win_internal.h"

namespace plat {

namespace {

using Lines = std::vector<std::string>;

std::string trim(const std::string& s)
{
    std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Appends the lines without their LF or CRLF. A file that cannot be opened gives false and leaves
// out untouched.
bool read_lines(const char* file, Lines* out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // names and values are C strings: a NUL byte ends the line's text, so
        // that a name reads and writes alike
        line.erase(std::min(line.find('\0'), line.size()));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out->push_back(line);
    }
    return true;
}

// Writes a temporary file beside the target and renames it over the old one, so a failure while
// writing leaves the old file as it was. Each line ends in CRLF, whatever it had before.
bool write_lines(const char* file, const Lines& lines)
{
    std::string tmp = std::string(file) + ".tmp~";
    {
        // The inner block closes the stream before the rename; the flush brings out write errors
        // while they can still be reported.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const std::string& l : lines)
            out << l << "\r\n";
        if (!out.flush())
            return false;
    }
    return std::rename(tmp.c_str(), file) == 0;
}

// The section name of a header line, or false.
bool header(const std::string& line, std::string* name)
{
    std::string t = trim(line);
    if (t.size() < 2 || t[0] != '[')
        return false;
    // Text after the bracket is ignored and a missing bracket is allowed: "[ab]x" and "[ab" both
    // name the section ab.
    std::size_t close = t.find(']');
    *name = trim(t.substr(1, (close == std::string::npos ? t.size() : close) - 1));
    return true;
}

bool key_of(const std::string& line, std::string* key, std::string* value)
{
    // Only the first equals sign splits, so "a=b=c" has key a and value "b=c".
    std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    *key = trim(line.substr(0, eq));
    if (value)
        *value = trim(line.substr(eq + 1));
    return true;
}

// Lines [first, last) of the section's body; first is the header's index + 1.
bool find_section(const Lines& lines, const char* section, std::size_t* first, std::size_t* last)
{
    // The first section of that name wins, and its body runs to the next header line of whatever
    // name. With no body, first equals last.
    std::string name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!header(lines[i], &name) || !detail::same_name(name, section))
            continue;
        *first = i + 1;
        *last = i + 1;
        while (*last < lines.size() && !header(lines[*last], &name))
            ++*last;
        return true;
    }
    return false;
}

// Returns the index of the first match in the range, or -1. value is overwritten by each key line
// passed on the way, so it means something only when the result is not -1.
long find_key(const Lines& lines, std::size_t first, std::size_t last, const char* key, std::string* value)
{
    std::string k;
    for (std::size_t i = first; i < last; ++i)
        if (key_of(lines[i], &k, value) && detail::same_name(k, key))
            return long(i);
    return -1;
}

// Copies the zero-separated list with its final zero, cut to fit as the platform does.
DWORD copy_list(const std::vector<std::string>& names, char* buf, DWORD size)
{
    if (size < 2) {
        if (size)
            buf[0] = 0;
        return 0;
    }
    DWORD at = 0;
    for (const std::string& n : names) {
        // One byte stays reserved for the closing zero. With size 6, "ab" fills bytes 0 to 2; "cd"
        // would need 3 more where 2 remain, so fit is 1 and the buffer becomes ab, c and two
        // zeros, with 4 returned.
        if (at + n.size() + 1 > size - 1) {
            std::size_t fit = at + 2 <= size ? size - 2 - at : 0;
            std::memcpy(buf + at, n.data(), fit);
            buf[size - 2] = 0;
            buf[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(buf + at, n.c_str(), n.size() + 1);
        at += DWORD(n.size() + 1);
    }
    buf[at] = 0;
    return at;
}

// size must be at least 1, as size - 1 would wrap at 0; GetPrivateProfileString turns 0 away
// first. "abcdef" with size 4 copies "abc" and returns 3.
DWORD copy_value(const std::string& v, char* buf, DWORD size)
{
    std::size_t n = std::min<std::size_t>(v.size(), size - 1);
    std::memcpy(buf, v.data(), n);
    buf[n] = 0;
    return DWORD(n);
}

}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size,
                              const char* file)
{
    if (!buf || size == 0)
        return 0;
    Lines lines;
    // The result is not tested: an unreadable file leaves no lines, and the lookup ends in the
    // default or an empty list.
    if (file)
        read_lines(file, &lines);
    std::string name, k;
    // A null section asks for the section names and a null key for the section's keys; repeated
    // names are listed as often as they occur.
    if (!section) {
        std::vector<std::string> names;
        for (const std::string& l : lines)
            if (header(l, &name))
                names.push_back(name);
        return copy_list(names, buf, size);
    }
    std::size_t first = 0, last = 0;
    bool have = find_section(lines, section, &first, &last);
    if (!key) {
        std::vector<std::string> keys;
        for (std::size_t i = first; have && i < last; ++i)
            if (key_of(lines[i], &k, nullptr))
                keys.push_back(k);
        return copy_list(keys, buf, size);
    }
    std::string value;
    // A key with nothing after its equals sign counts as found and gives an empty string, not the
    // default.
    if (have && find_key(lines, first, last, key, &value) >= 0) {
        // One matching outer pair of quotes is dropped, which lets a value keep blanks at its
        // ends; the size test keeps a lone quote from matching itself.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        return copy_value(value, buf, size);
    }
    std::string d = def ? def : "";
    while (!d.empty() && d.back() == ' ')
        d.pop_back();
    return copy_value(d, buf, size);
}

UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file)
{
    char buf[64];
    // An absent key and an empty value both copy nothing, so both give def. Text without leading
    // digits gives 0 instead.
    if (!key || GetPrivateProfileString(section, key, "", buf, sizeof buf, file) == 0)
        return UINT(def);
    const char* p = buf;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    // Parsing stops at the first character that is no digit of the base: "12abc" gives 12 and
    // "0x1F" gives 31. Unsigned arithmetic wraps on overflow, and "-5" comes back as 4294967291.
    std::uint32_t v = 0;
    for (;; ++p) {
        unsigned digit;
        if (*p >= '0' && *p <= '9')
            digit = unsigned(*p - '0');
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = unsigned(*p - 'a' + 10);
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = unsigned(*p - 'A' + 10);
        else
            break;
        v = v * base + digit;
    }
    return negative ? UINT(0u - v) : UINT(v);
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file)
{
    if (!file || !*file)
        return FALSE;
    if (!section)
        return key || value ? FALSE : TRUE;  // all null: flush, nothing is cached here
    Lines lines;
    bool exists = read_lines(file, &lines);
    std::size_t first = 0, last = 0;
    bool have = find_section(lines, section, &first, &last);
    // A null key removes the whole section, a null value only the key. If there is nothing to
    // remove, the call succeeds without rewriting the file.
    if (!key || !value) {
        if (!have)
            return TRUE;
        if (!key) {
            // first is the line after the header, so first - 1 takes the header along with the
            // body.
            lines.erase(lines.begin() + std::ptrdiff_t(first - 1), lines.begin() + std::ptrdiff_t(last));
        } else {
            long at = find_key(lines, first, last, key, nullptr);
            if (at < 0)
                return TRUE;
            lines.erase(lines.begin() + at);
        }
        return write_lines(file, lines) ? TRUE : FALSE;
    }
    // A value is one line: what follows a line break would become lines (or
    // sections) of their own, so it is left out.
    std::string one_line(value, std::strcspn(value, "\r\n"));
    // value now points into one_line, which has to live until the new line is built.
    value = one_line.c_str();
    if (!have) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (exists && !lines.empty() && !trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back(std::string("[") + section + "]");
        lines.push_back(std::string(key) + "=" + value);
        return write_lines(file, lines) ? TRUE : FALSE;
    }
    long at = find_key(lines, first, last, key, nullptr);
    if (at >= 0) {
        // The key keeps the spelling it has in the file: writing "name" over "Name=1" gives
        // "Name=" and the new value.
        std::string k;
        key_of(lines[std::size_t(at)], &k, nullptr);
        lines[std::size_t(at)] = k + "=" + value;
    } else {
        // Steps back over trailing blank lines, so the new key joins the others and the gap before
        // the next section stays below it.
        std::size_t insert = last;
        while (insert > first && trim(lines[insert - 1]).empty())
            --insert;
        lines.insert(lines.begin() + std::ptrdiff_t(insert), std::string(key) + "=" + value);
    }
    return write_lines(file, lines) ? TRUE : FALSE;
}

BOOL WritePrivateProfileSection(const char* section, const char* list, const char* file)
{
    if (!file || !*file || !section)
        return FALSE;
    // A null list removes the section with its header, while an empty list only empties the body.
    if (!list)
        return WritePrivateProfileString(section, nullptr, nullptr, file);
    Lines body;
    // Entries each end in a zero and an empty one ends the list. The step uses the full length, so
    // text cut at a line break is skipped and not read as another entry.
    for (const char* p = list; *p; p += std::strlen(p) + 1)
        body.emplace_back(p, std::strcspn(p, "\r\n"));  // one line each, as values are
    Lines lines;
    bool exists = read_lines(file, &lines);
    std::size_t first = 0, last = 0;
    if (!find_section(lines, section, &first, &last)) {
        if (exists && !lines.empty() && !trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back(std::string("[") + section + "]");
        lines.insert(lines.end(), body.begin(), body.end());
        return write_lines(file, lines) ? TRUE : FALSE;
    }
    // the blank lines that part it from the next section stay
    std::size_t end = last;
    while (end > first && trim(lines[end - 1]).empty())
        --end;
    // The old body goes as a whole, so keys absent from the list are lost; the header line is
    // kept.
    lines.erase(lines.begin() + std::ptrdiff_t(first), lines.begin() + std::ptrdiff_t(end));
    lines.insert(lines.begin() + std::ptrdiff_t(first), body.begin(), body.end());
    return write_lines(file, lines) ? TRUE : FALSE;
}

}  // namespace plat

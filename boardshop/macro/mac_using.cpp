// Formatted output (PRINT USING and FMTUSING$): each value takes the next
// field of the format, with the literal text around it; the format starts
// over when its end is reached. Works on `MacroUsing`.
#include <cstdio>
#include <cstring>
#include <string>

#include "macro/mac_interp.h"

namespace {

struct Field {
    bool comma = false, dollar = false, asterisk = false, minus = false, plus = false;
    int positions = 0;
    int decimals = 0;  // or the width of a string field
    int kind = 0;      // 0 numeric without ".", 1 numeric with ".", 2 string
};

bool field_starts(const char* f, int p)
{
    char c = f[p];
    if (c == '+' || c == '.')
        return f[p + 1] == '#';
    return c == '#' || c == '!' || c == '&' || c == '\\' || c == '^';
}

// Copies one literal element at p into out; sets the dollar and asterisk
// flags for "$$" and "**". Returns the characters taken.
int literal(MacroInterp* in, const char* f, int p, int len, std::string* out, Field* fl, bool before)
{
    char c = f[p];
    if (c == '_') {
        if (p + 1 >= len) {
            if (before)
                mac_error(in, 0);
            return 1;
        }
        *out += f[p + 1];
        return 2;
    }
    if ((c == '$' || c == '*') && f[p + 1] == c) {
        (c == '$' ? fl->dollar : fl->asterisk) = true;
        return 2;
    }
    *out += c;
    return 1;
}

// The value's text inside the field, before the flags act on it.
std::string convert(const Field& fl, const MacroValue* v, bool negative)
{
    char buf[1024];
    if (fl.kind == 2) {
        std::string s = v->v.s;
        if (fl.decimals > 0 && s.size() > std::size_t(fl.decimals))
            s.resize(std::size_t(fl.decimals));
        return s;
    }
    double r = mac_as_real(v);
    if (fl.minus && negative)
        r = -r;
    if (fl.kind == 0 && v->type == kMacInt) {
        long long i = v->v.i;
        if (fl.minus && negative)
            i = -i;
        std::snprintf(buf, sizeof buf, "%*lld", fl.positions, i);
    } else if (fl.kind == 0) {
        std::snprintf(buf, sizeof buf, "%*.0f", fl.positions, r);
    } else {
        std::snprintf(buf, sizeof buf, "%*.*f", fl.positions, fl.decimals, r);
    }
    return buf;
}

std::size_t leading_blanks(const std::string& s)
{
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ')
        ++n;
    return n;
}

void insert_commas(std::string* s)
{
    std::size_t end = s->find('.');
    if (end == std::string::npos)
        end = s->size();
    int inserted = 0;
    int digits = 0;
    std::size_t i = end;
    while (i > 0 && (*s)[i - 1] >= '0' && (*s)[i - 1] <= '9') {
        --i;
        ++digits;
        if (digits % 3 == 0 && i > 0 && (*s)[i - 1] >= '0' && (*s)[i - 1] <= '9') {
            s->insert(i, 1, ',');
            ++inserted;
        }
    }
    std::size_t blanks = leading_blanks(*s);
    s->erase(0, std::min<std::size_t>(blanks, std::size_t(inserted)));
}

// "$" or "+" in place of the last leading blank, or in front.
void put_sign(std::string* s, char c)
{
    std::size_t blanks = leading_blanks(*s);
    if (blanks)
        (*s)[blanks - 1] = c;
    else
        s->insert(0, 1, c);
}

}  // namespace

void mac_format_using(MacroInterp* in, MacroUsing* st, MacroValue* value)
{
    const char* f = st->format;
    int len = int(std::strlen(f));
    Field fl;
    std::string out;
    int p = st->position;
    // Literal text before the field, going round the format once at most.
    int walked = 0;
    for (;;) {
        if (p >= len)
            p = 0;
        if (len == 0 || walked >= len + 1)
            mac_error(in, 0);
        if (field_starts(f, p))
            break;
        int n = literal(in, f, p, len, &out, &fl, true);
        p += n;
        walked += n;
    }
    // The field.
    char c = f[p];
    if (c == '!' || c == '&' || c == '\\') {
        fl.kind = 2;
        if (c == '!') {
            fl.decimals = 1;
            ++p;
        } else if (c == '&') {
            fl.decimals = 0;
            ++p;
        } else {
            int q = p + 1;
            while (f[q] == ' ')
                ++q;
            if (f[q] != '\\')
                mac_error(in, 0);
            fl.decimals = q - p - 1 + 2;
            p = q + 1;
        }
        if (value->type != kMacString)
            mac_error(in, 0);
    } else {
        if (value->type == kMacString)
            mac_error(in, 0);
        bool point = false;
        for (;; ++p) {
            c = f[p];
            if (c == '#') {
                ++fl.positions;
                if (point)
                    ++fl.decimals;
            } else if (c == ',' && !point) {
                fl.comma = true;
            } else if (c == '.' && !point) {
                point = true;
                fl.kind = 1;
                ++fl.positions;
            } else if (c == '+') {
                fl.plus = true;
            } else if (c == '-') {
                fl.minus = true;
            } else if (c != '^') {
                break;
            }
        }
    }
    bool negative = fl.kind != 2 && mac_as_real(value) < 0;
    std::string text = convert(fl, value, negative);
    if (fl.kind != 2) {
        if (fl.comma)
            insert_commas(&text);
        if (fl.minus && negative) {
            if (!text.empty() && text[0] == ' ')
                text.erase(0, 1);
            text += '-';
        } else if (fl.plus && !negative) {
            put_sign(&text, '+');
        }
        if (fl.dollar)
            put_sign(&text, '$');
        if (fl.asterisk)
            for (std::size_t i = 0; i < text.size() && text[i] == ' '; ++i)
                text[i] = '*';
    }
    out += text;
    // Literal text after the field, up to the end, a "$$" or "**", or the
    // next field.
    Field after;
    while (p < len && !field_starts(f, p)) {
        if ((f[p] == '$' || f[p] == '*') && f[p + 1] == f[p])
            break;
        p += literal(in, f, p, len, &out, &after, false);
    }
    st->position = p;
    mac_set_string(value, out.c_str());
}

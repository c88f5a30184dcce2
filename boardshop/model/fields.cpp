// The field layer the readers of outside files share: splitting a record's
// text into fields, the strict number grammar, and faults that name where
// a field went wrong.
#include "model/fields.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "frame/frame.h"

namespace {

// Characters of a field's text quoted in a fault; longer texts are cut.
constexpr std::size_t kFldQuoted = 40;

bool fld_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view fld_trim(std::string_view s)
{
    while (!s.empty() && fld_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && fld_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

void fld_begin(Fields* f)
{
    f->store.clear();
    f->start.clear();
    f->quoted.clear();
    f->tail.clear();
    f->has_tail = 0;
}

void fld_add(Fields* f, std::string_view text, int quoted)
{
    f->start.push_back(static_cast<std::uint32_t>(f->store.size()));
    f->quoted.push_back(static_cast<std::uint8_t>(quoted));
    f->store.append(text);
    f->store.push_back('\0');
}

// Appends to the field being built (the last one added).
void fld_extend(Fields* f, char c)
{
    f->store.back() = c;
    f->store.push_back('\0');
}

// Skips the blanks at *i; false at the end of the text.
bool fld_skip_blanks(std::string_view s, std::size_t* i)
{
    while (*i < s.size() && fld_blank(s[*i]))
        ++*i;
    return *i < s.size();
}

// Adds the run of non-blanks at *i as a field.
void fld_add_word(Fields* f, std::string_view s, std::size_t* i)
{
    const std::size_t b = *i;
    while (*i < s.size() && !fld_blank(s[*i]))
        ++*i;
    fld_add(f, s.substr(b, *i - b), 0);
}

int fld_split_blanks(Fields* f, std::string_view s)
{
    for (std::size_t i = 0; fld_skip_blanks(s, &i);)
        fld_add_word(f, s, &i);
    return 1;
}

int fld_split_quoted(Fields* f, std::string_view s)
{
    std::size_t i = 0;
    while (fld_skip_blanks(s, &i)) {
        if (s[i] != '"') {
            fld_add_word(f, s, &i);
            continue;
        }
        ++i;
        fld_add(f, {}, 1);
        bool closed = false;
        while (i < s.size()) {
            char c = s[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\\' && i < s.size())
                c = s[i++];
            fld_extend(f, c);
        }
        if (!closed)
            return fields_fault(f, "a quoted text is not closed");
        // a quote closes the field: text right after it starts the next
    }
    return 1;
}

int fld_split_commas(Fields* f, std::string_view s)
{
    if (fld_trim(s).empty())
        return 1;
    std::size_t b = 0;
    for (;;) {
        const std::size_t comma = s.find(',', b);
        const std::size_t e = comma == std::string_view::npos ? s.size() : comma;
        fld_add(f, fld_trim(s.substr(b, e - b)), 0);
        if (comma == std::string_view::npos)
            break;
        b = comma + 1;
    }
    return 1;
}

// Blanks or one comma separate: "1 2", "1,2" and "1 , 2" are two fields;
// ",2" and "1,,2" hold an empty field where a value is missing.
int fld_split_blanks_commas(Fields* f, std::string_view s)
{
    s = fld_trim(s);
    if (s.empty())
        return 1;
    std::size_t i = 0;
    for (;;) {
        const std::size_t b = i;
        while (i < s.size() && s[i] != ',' && !fld_blank(s[i]))
            ++i;
        fld_add(f, s.substr(b, i - b), 0);
        while (i < s.size() && fld_blank(s[i]))
            ++i;
        if (i >= s.size())
            break;
        if (s[i] == ',') {
            ++i;
            while (i < s.size() && fld_blank(s[i]))
                ++i;
            if (i >= s.size()) {
                fld_add(f, {}, 0);  // a trailing comma leaves a value missing
                break;
            }
        }
    }
    return 1;
}

int fld_split_odb(Fields* f, std::string_view s)
{
    const std::size_t semi = s.find(';');
    if (semi != std::string_view::npos) {
        f->has_tail = 1;
        f->tail.assign(fld_trim(s.substr(semi + 1)));
        s = s.substr(0, semi);
    }
    return fld_split_blanks(f, s);
}

// The number grammar every format shares: [sign] digits [. digits] or
// [sign] . digits, then an optional exponent. The text is trimmed.
bool fld_real_grammar(std::string_view s, bool* integral_form)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i, ++digits;
    bool point = false;
    if (i < s.size() && s[i] == '.') {
        point = true;
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    bool exponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        exponent = true;
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t e = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
            ++i, ++e;
        if (e == 0)
            return false;
    }
    if (integral_form)
        *integral_form = !point && !exponent;
    return i == s.size();
}

}  // namespace

bool field_parse_real(std::string_view text, double* out)
{
    std::string_view s = fld_trim(text);
    if (!fld_real_grammar(s, nullptr))
        return false;
    if (s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars gives result_out_of_range for 1e999 and for underflow; an
    // underflow is a zero, an overflow no value
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves v as it was: the C conversion tells an overflow
        // (infinite) from an underflow (a value next to zero)
        const std::string copy(s);
        const double c = std::strtod(copy.c_str(), nullptr);
        if (!std::isfinite(c) || std::fabs(c) > 1.0)
            return false;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool field_parse_int(std::string_view text, int integers, std::int64_t least, std::int64_t most, std::int64_t* out)
{
    std::string_view s = fld_trim(text);
    bool integral_form = false;
    if (!fld_real_grammar(s, &integral_form))
        return false;
    std::int64_t v = 0;
    if (integral_form) {
        if (s.front() == '+')
            s.remove_prefix(1);
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size())
            return false;
    } else {
        if (integers != kFieldIntegralReal)
            return false;
        double d = 0;
        if (!field_parse_real(s, &d) || d != std::trunc(d) || std::fabs(d) > 9.0e18)
            return false;
        v = static_cast<std::int64_t>(d);
    }
    if (v < least || v > most)
        return false;
    *out = v;
    return true;
}

bool field_parse_int32(std::string_view text, int integers, std::int32_t* out)
{
    std::int64_t v = 0;
    if (!field_parse_int(text, integers, INT32_MIN, INT32_MAX, &v))
        return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

int fields_split(Fields* f, std::string_view text, FieldSyntax syntax)
{
    fld_begin(f);
    switch (syntax) {
    case FieldSyntax::kBlanks:
        return fld_split_blanks(f, text);
    case FieldSyntax::kBlanksQuoted:
        return fld_split_quoted(f, text);
    case FieldSyntax::kCommas:
        return fld_split_commas(f, text);
    case FieldSyntax::kBlanksCommas:
        return fld_split_blanks_commas(f, text);
    case FieldSyntax::kOdb:
        return fld_split_odb(f, text);
    }
    return 0;
}

void fields_set(Fields* f, const char* const* texts, int n)
{
    fld_begin(f);
    for (int i = 0; i < n; ++i)
        fld_add(f, texts[i] ? std::string_view(texts[i]) : std::string_view(), 0);
}

int fields_count(const Fields* f)
{
    return static_cast<int>(f->start.size());
}

const char* field_text(const Fields* f, int i)
{
    if (i < 0 || i >= fields_count(f))
        return "";
    return f->store.data() + f->start[static_cast<std::size_t>(i)];
}

std::string_view field_view(const Fields* f, int i)
{
    return field_text(f, i);
}

bool field_present(const Fields* f, int i)
{
    return i >= 0 && i < fields_count(f) && field_text(f, i)[0] != '\0';
}

namespace {

// "member: RECORD record" or as much of it as is known.
void fld_where(const Fields* f, char* out, int size)
{
    const char* member = f->member && *f->member ? f->member : nullptr;
    const char* record = f->record && *f->record ? f->record : nullptr;
    if (member && record)
        str_format(out, size, "%s: %s record", member, record);
    else if (member)
        str_format(out, size, "%s", member);
    else if (record)
        str_format(out, size, "%s record", record);
    else
        out[0] = '\0';
}

}  // namespace

int fields_fault(Fields* f, const char* format, ...)
{
    if (!f->fault || f->fault->what[0])
        return 0;
    char what[200];
    va_list args;
    va_start(args, format);
    str_vformat(what, sizeof what, format, args);
    va_end(args);
    char where[160];
    fld_where(f, where, sizeof where);
    if (where[0])
        return import_fault(f->fault, f->line, "%s: %s", where, what);
    return import_fault(f->fault, f->line, "%s", what);
}

int field_fault(Fields* f, int i, const char* name, const char* what)
{
    if (!field_present(f, i))
        return fields_fault(f, "field %d (%s) is missing", i + 1, name);
    char shown[kFldQuoted + 4];
    const std::string_view text = field_view(f, i);
    if (text.size() > kFldQuoted)
        str_format(shown, sizeof shown, "%.*s...", static_cast<int>(kFldQuoted), text.data());
    else
        str_format(shown, sizeof shown, "%.*s", static_cast<int>(text.size()), text.data());
    return fields_fault(f, "field %d (%s) \"%s\" %s", i + 1, name, shown, what);
}

const FieldRecord* field_record_find(const FieldRecord* table, std::size_t n, std::string_view kind)
{
    for (std::size_t i = 0; i < n; ++i)
        if (table[i].kind && kind == table[i].kind)
            return &table[i];
    return nullptr;
}

int fields_expect(Fields* f, int least, int most)
{
    const int n = fields_count(f);
    if (n < least) {
        if (most == least)
            return fields_fault(f, "%d field(s) where %d belong", n, least);
        return fields_fault(f, "%d field(s) where at least %d belong", n, least);
    }
    if (most >= 0 && n > most) {
        if (most == least)
            return fields_fault(f, "%d field(s) where %d belong", n, most);
        return fields_fault(f, "%d field(s) where at most %d belong", n, most);
    }
    return 1;
}

int fields_check(Fields* f, const FieldRecord* kind)
{
    if (!kind)
        return fields_fault(f, "the record kind is not known");
    if (kind->kind)
        f->record = kind->kind;
    return fields_expect(f, kind->least, kind->most);
}

int field_int_in(Fields* f, int i, const char* name, std::int64_t least, std::int64_t most, std::int64_t* out)
{
    if (!field_present(f, i))
        return field_fault(f, i, name, "is missing");
    double real = 0;
    if (field_parse_int(field_view(f, i), f->integers, least, most, out))
        return 1;
    if (!field_parse_real(field_view(f, i), &real))
        return field_fault(f, i, name, "is not a number");
    if (real != std::trunc(real))
        return field_fault(f, i, name, "is not a whole number");
    char range[80];
    str_format(range, sizeof range, "is outside %lld to %lld", static_cast<long long>(least),
               static_cast<long long>(most));
    return field_fault(f, i, name, range);
}

int field_int(Fields* f, int i, const char* name, std::int32_t* out)
{
    std::int64_t v = 0;
    if (!field_int_in(f, i, name, INT32_MIN, INT32_MAX, &v))
        return 0;
    *out = static_cast<std::int32_t>(v);
    return 1;
}

int field_real(Fields* f, int i, const char* name, double* out)
{
    if (!field_present(f, i))
        return field_fault(f, i, name, "is missing");
    if (!field_parse_real(field_view(f, i), out))
        return field_fault(f, i, name, "is not a number");
    return 1;
}

int field_coord(Fields* f, int i, const char* name, double scale, std::int32_t* out)
{
    double v = 0;
    if (!field_real(f, i, name, &v))
        return 0;
    const double units = v * scale;
    if (!import_coord_ok(units))
        return field_fault(f, i, name, "is beyond the database limit of 715000000 units");
    return import_coord(units, out, f->fault, f->line, name);
}

int field_length(Fields* f, int i, const char* name, std::int32_t* out)
{
    std::int64_t v = 0;
    if (!field_int_in(f, i, name, -std::int64_t(kImportCoordLimit), std::int64_t(kImportCoordLimit), &v))
        return 0;
    *out = std::int32_t(v);
    return 1;
}

int field_angle(Fields* f, int i, const char* name, double* out)
{
    double v = 0;
    if (!field_real(f, i, name, &v))
        return 0;
    if (!import_angle_ok(v))
        return field_fault(f, i, name, "is not an angle");
    return import_angle(v, out, f->fault, f->line, name);
}

int field_name(Fields* f, int i, const char* name, char* out, std::size_t size)
{
    if (i < 0 || i >= fields_count(f) || (!field_present(f, i) && !f->quoted[static_cast<std::size_t>(i)]))
        return field_fault(f, i, name, "is missing");
    const std::string_view text = field_view(f, i);
    if (text.empty())
        return field_fault(f, i, name, "is empty");
    if (text.size() + 1 > size) {
        char why[64];
        str_format(why, sizeof why, "is longer than %d characters", static_cast<int>(size - 1));
        return field_fault(f, i, name, why);
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return 1;
}

int field_keyword(Fields* f, int i, const char* name, const char* const* words, int n, int case_blind, int* out)
{
    if (!field_present(f, i))
        return field_fault(f, i, name, "is missing");
    const char* text = field_text(f, i);
    for (int k = 0; k < n; ++k) {
        if (!words[k])
            continue;
        if (case_blind ? str_icompare(text, words[k]) == 0 : std::strcmp(text, words[k]) == 0) {
            *out = k;
            return 1;
        }
    }
    return field_fault(f, i, name, "is not a word this record takes");
}

bool field_real_form(std::string_view text)
{
    return fld_real_grammar(fld_trim(text), nullptr);
}

// Aperture line text: the parser of one aperture line ("Family [Subtype]
// code:value ...") into an ApertureLineRec, the field readers over it and the
// conversion of its sizes into database units.
#include "aperture/aperture.h"
#include "model/fields.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

enum FieldClass { kAngle, kSize, kCount, kText, kNoClass };

struct FieldCode {
    const char* code;
    FieldClass cls;
};

const FieldCode kCodes[kAplFieldCodes] = {
    {"a", kAngle},  {"ag", kSize},  {"b", kSize},   {"c", kSize},
    {"d", kSize},   {"e", kCount},  {"g", kSize},   {"h", kSize},
    {"id", kSize},  {"is", kSize},  {"la", kAngle}, {"le", kSize},
    {"lw", kSize},  {"ll", kCount}, {"lr", kCount}, {"nm", kText},
    {"n", kCount},  {"od", kSize},  {"oc", kCount}, {"os", kSize},
    {"r", kSize},   {"rg", kSize},  {"rw", kSize},  {"s", kSize},
    {"sa", kAngle}, {"se", kCount}, {"ul", kCount}, {"ur", kCount},
    {"w", kSize},   {"xc", kSize},  {"yc", kSize},
};

bool is_space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The next token of the line: its start and length; false at the end.
bool next_token(const char*& cursor, const char** start, std::size_t* length)
{
    while (*cursor && is_space(*cursor))
        ++cursor;
    if (!*cursor)
        return false;
    *start = cursor;
    while (*cursor && !is_space(*cursor))
        ++cursor;
    *length = static_cast<std::size_t>(cursor - *start);
    return true;
}

// The index of the code that starts the token and is followed by ':' or the
// token's end; -1 when none.
int field_index(const char* token, std::size_t length)
{
    for (int i = 0; i < kAplFieldCodes; ++i) {
        std::size_t n = std::strlen(kCodes[i].code);
        if (n <= length && strncasecmp(token, kCodes[i].code, n) == 0
            && (n == length || token[n] == ':'))
            return i;
    }
    return -1;
}

std::int32_t clamp32(long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<std::int32_t>(value);
}

// Reads the value text into the field as a real (with a '.' or an
// exponent) or an integer; the whole value is the number, else it fails, and
// so does an empty value, a value beyond 32 bits and one beyond the database.
bool parse_number(ApertureLineField* field, const char* value)
{
    if (!*value)
        return false;
    if (std::strpbrk(value, ".eE")) {
        double real = 0.0;
        if (!field_parse_real(value, &real) || !import_coord_ok(real))
            return false;
        field->kind = kAplReal;
        field->real = real;
        return true;
    }
    std::int64_t whole = 0;
    if (!field_parse_int(value, kFieldIntegerStrict, INT32_MIN, INT32_MAX, &whole))
        return false;
    field->kind = kAplInteger;
    field->integer = clamp32(static_cast<long>(whole));
    field->real = static_cast<double>(field->integer);
    return true;
}

// One field token, numbered n; true when its field ended valid.
bool parse_field(ApertureLineRec* rec, const char* token, std::size_t length,
                 unsigned n)
{
    int index = field_index(token, length);
    if (index < 0)
        return false;
    ApertureLineField* field = &rec->fields[index];
    field->token = n;
    field->valid = 0;
    const char* colon = static_cast<const char*>(std::memchr(token, ':', length));
    if (!colon)
        return false;
    // The value runs from the colon to the token's end.
    char value[256];
    std::size_t vlen = length - static_cast<std::size_t>(colon + 1 - token);
    bool too_long_for_buffer = vlen >= sizeof value;
    if (too_long_for_buffer)
        vlen = sizeof value - 1;
    std::memcpy(value, colon + 1, vlen);
    value[vlen] = '\0';

    switch (kCodes[index].cls) {
    case kAngle:
        if (too_long_for_buffer || !parse_number(field, value))
            return false;
        if (field->kind == kAplInteger)
            field->real = static_cast<double>(field->integer);
        field->kind = kAplReal;
        if (!import_angle_ok(field->real))
            return false;
        break;
    case kSize:
        if (too_long_for_buffer || !parse_number(field, value))
            return false;
        break;
    case kCount:
        if (too_long_for_buffer || !parse_number(field, value))
            return false;
        if (field->kind == kAplReal) {
            // a count written with a decimal point is refused
            field->integer = static_cast<std::int32_t>(field->real);
            field->kind = kAplInteger;
            return false;
        }
        break;
    case kText: {
        std::size_t keep = vlen < kAplTextMax ? vlen : kAplTextMax;
        std::memcpy(field->text, value, keep);
        field->text[keep] = '\0';
        field->kind = kAplText;
        if (too_long_for_buffer || vlen > kAplTextMax)
            return false;
        break;
    }
    case kNoClass:
        return false;
    }
    field->valid = 1;
    return true;
}

const ApertureLineField* seen_field(const ApertureLineRec* rec, int index)
{
    if (!rec || index < 0 || index >= kAplFieldCodes)
        return nullptr;
    const ApertureLineField* field = &rec->fields[index];
    return field->token != 0 && field->valid ? field : nullptr;
}

} // namespace

void apl_clear(ApertureLineRec* rec)
{
    if (!rec)
        return;
    rec->family = 0;
    rec->subtype = 0;
    for (ApertureLineField& field : rec->fields) {
        field.token = 0;
        field.valid = 0;
        field.kind = kAplInteger;
        field.real = 0.0;
        field.integer = 0;
        field.text[0] = '\0';
    }
}

int apl_field_class(int index)
{
    return index >= 0 && index < kAplFieldCodes ? kCodes[index].cls : -1;
}

const char* apl_field_code(int index)
{
    return index >= 0 && index < kAplFieldCodes ? kCodes[index].code : "";
}

int apl_parse(ApertureLineRec* rec, const char* text)
{
    if (!rec || !text)
        return 0;
    const char* cursor = text;
    const char* token = nullptr;
    std::size_t length = 0;
    if (!next_token(cursor, &token, &length))
        return 0;

    char word[64];
    std::size_t n = length < sizeof word - 1 ? length : sizeof word - 1;
    std::memcpy(word, token, n);
    word[n] = '\0';
    // a family word longer than any name matches none: Custom
    rec->family = length < sizeof word - 1 ? apt_family_of_name(word) : 6;

    bool good = true;
    unsigned number = 2;
    if (next_token(cursor, &token, &length)) {
        if (!std::memchr(token, ':', length)) {
            n = length < sizeof word - 1 ? length : sizeof word - 1;
            std::memcpy(word, token, n);
            word[n] = '\0';
            rec->subtype = length < sizeof word - 1 ? apt_subtype_of_name(word)
                                                    : 17;
            number = 3;
        } else {
            good = parse_field(rec, token, length, number++) && good;
        }
        while (next_token(cursor, &token, &length))
            good = parse_field(rec, token, length, number++) && good;
    }
    return good && rec->family >= 1 && rec->family <= 28 && rec->subtype >= 0
           && rec->subtype <= 16;
}

void apl_convert_units(ApertureLineRec* rec, int unit)
{
    if (!rec)
        return;
    for (int i = 0; i < kAplFieldCodes; ++i) {
        ApertureLineField& field = rec->fields[i];
        if (kCodes[i].cls != kSize || !field.token || !field.valid)
            continue;
        if (field.kind == kAplReal) {
            // reals round half away from zero, clamped at the database limit;
            // database units too, where only the rounding applies
            field.integer = unit_to_db(field.real, unit);
            field.kind = kAplInteger;
        } else if (unit != 3) {
            field.integer = unit_ratio_to_db(field.integer, unit, 1.0);
        }
        field.real = static_cast<double>(field.integer);
    }
}

int apl_parse_line(ApertureLineRec* rec, const char* text, int unit)
{
    if (!rec || !text)
        return 0;
    const char* p = text;
    while (*p && is_space(*p))
        ++p;
    if (!*p)
        return 0;
    apl_clear(rec);
    int good = apl_parse(rec, text);
    apl_convert_units(rec, unit);
    return good;
}

int apl_has(const ApertureLineRec* rec, int index)
{
    return seen_field(rec, index) != nullptr;
}

std::int32_t apl_size(const ApertureLineRec* rec, int index)
{
    const ApertureLineField* field = seen_field(rec, index);
    return field ? field->integer : 0;
}

int apl_has_nonzero(const ApertureLineRec* rec, int index)
{
    const ApertureLineField* field = seen_field(rec, index);
    return field && field->integer != 0;
}

double apl_real(const ApertureLineRec* rec, int index)
{
    const ApertureLineField* field = seen_field(rec, index);
    return field ? field->real : 0.0;
}

const char* apl_text(const ApertureLineRec* rec, int index)
{
    const ApertureLineField* field = seen_field(rec, index);
    return field && field->kind == kAplText ? field->text : "";
}

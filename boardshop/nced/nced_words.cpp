// Reading one word of an NC program block (a letter and its number, such as
// X1250, Y-.5 or T3), its number read whole, and converting the number
// read into database units;
// the Excellon header version test of the NC output.
#include "nced/nced.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "model/fields.h"
#include "model/model.h"

namespace {

// The number's characters: sign, digits and decimal points.
constexpr int kWordMaxChars = 512;

bool word_is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool word_is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// A number taken that is none (a sign alone, two decimal points, a point
// without digits) or lies beyond what the value holds: no value is read,
// never its leading digits or a clamped one.
int word_refused(NcWord* out, char letter)
{
    *out = NcWord{};
    out->letter = letter;
    return -1;
}

}  // namespace

int nced_nc_word_read(const char* text, int* position, const char* padded, int digits, NcWord* out)
{
    *out = NcWord{};
    const char* p = text + *position;
    if (*p == '\0')
        return 0;  // the text ends without its '*': the block ends too
    char letter = *p++;
    *position += 1;
    out->letter = letter;
    if (letter == '*')
        return 0;
    if (letter == '/' || letter == '$' || letter == ',')
        return 1;
    letter = char(std::toupper(static_cast<unsigned char>(letter)));
    out->letter = letter;
    if (*p == '*' || word_is_letter(*p)) {
        if (letter == 'X' || letter == 'Y') {
            out->has_value = 1;
            out->kind = 1;
        }
        return 1;
    }

    // The taken text and, for a whole number, its padding share the buffer.
    char taken[kWordMaxChars + 1];
    int n = 0;
    if (*p == '+' || *p == '-')
        taken[n++] = *p++;
    int decimal = 0;
    while (n < kWordMaxChars && word_is_number_char(*p)) {
        decimal |= *p == '.';
        taken[n++] = *p++;
    }
    taken[n] = '\0';
    *position += n;
    if (n == 0)
        return 1;

    out->has_value = 1;
    if (decimal || n == 1)
        out->zero_hint = 2;
    else if (taken[n - 1] == '0')
        out->zero_hint = 0;
    else
        out->zero_hint = taken[0] == '0' ? 1 : 2;

    if (decimal) {
        double value = 0;
        if (!field_parse_real(std::string_view(taken, std::size_t(n)), &value))
            return word_refused(out, letter);
        out->kind = 2;
        out->decimal = value;
        return 1;
    }
    if (padded && std::strchr(padded, letter)) {
        int have = n - (taken[0] == '+' || taken[0] == '-');
        while (have < digits && n < kWordMaxChars) {
            taken[n++] = '0';
            ++have;
        }
        taken[n] = '\0';
    }
    std::int64_t value = 0;
    if (!field_parse_int(std::string_view(taken, std::size_t(n)), kFieldIntegerStrict,
                         std::numeric_limits<long>::min(), std::numeric_limits<long>::max(), &value))
        return word_refused(out, letter);
    out->kind = 1;
    out->whole = long(value);
    return 1;
}

int nced_nc_value_to_db(long whole, double decimal, int unit, long divisor, int kind, std::int32_t* out)
{
    if (kind == 2) {
        *out = unit_to_db(decimal, unit == 1 ? 1 : 2);
        return 3;
    }
    if (kind == 1) {
        *out = unit_ratio_to_db(double(whole), unit, double(divisor ? divisor : 1));
        return 3;
    }
    return kind;
}

int nc_excellon_ver_flag(int version)
{
    return version == 3 || version == 4 || version == 7 || version == 8 ? 1 : 0;
}

// Reading one word of an NC program block (a letter and its number, such as
// X1250, Y-.5 or T3) and converting the number read into database units;
// the Excellon header version test of the NC output.
#include "nced/nced.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "model/model.h"

namespace {

// The number's characters: sign, digits and decimal points.
constexpr int kWordMaxChars = 512;

bool word_is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool word_is_number_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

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
        out->kind = 2;
        out->decimal = std::strtod(taken, nullptr);
        return 1;
    }
    out->kind = 1;
    if (padded && std::strchr(padded, letter)) {
        int have = n - (taken[0] == '+' || taken[0] == '-');
        while (have < digits && n < kWordMaxChars) {
            taken[n++] = '0';
            ++have;
        }
        taken[n] = '\0';
    }
    out->whole = std::strtol(taken, nullptr, 10);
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

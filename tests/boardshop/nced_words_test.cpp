// The NC word reader: letters, whole and decimal numbers, suppressed
// trailing zeros padded back, zero hints, block ends, the bound on long
// numbers, numbers that do not read whole, the conversion into database
// units and the Excellon version test.
#include <climits>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "nced/nced.h"

namespace {

struct NcedWordCase {
    const char* text;
    const char* padded;
    int digits;
    int result;
    int advance;
    char letter;
    int kind;
    long whole;
    double decimal;
    int has_value;
    int zero_hint;
};

TEST(NcedWords, OneWordTable)
{
    const NcedWordCase cases[] = {
        {"x25", "XY", 6, 1, 3, 'X', 1, 250000, 0, 1, 2},
        {"x25", "Y", 6, 1, 3, 'X', 1, 25, 0, 1, 2},
        {"X-25", "X", 4, 1, 4, 'X', 1, -2500, 0, 1, 2},
        {"Y-.5", "XY", 6, 1, 4, 'Y', 2, 0, -0.5, 1, 2},
        {"Y+1.25X", "", 0, 1, 6, 'Y', 2, 0, 1.25, 1, 2},
        {"X*", "", 0, 1, 1, 'X', 1, 0, 0, 1, 0},
        {"YX1", "", 0, 1, 1, 'Y', 1, 0, 0, 1, 0},
        {"T*", "", 0, 1, 1, 'T', 0, 0, 0, 0, 0},
        {"*", "", 0, 0, 1, '*', 0, 0, 0, 0, 0},
        {"", "", 0, 0, 0, '\0', 0, 0, 0, 0, 0},
        {"/X1", "", 0, 1, 1, '/', 0, 0, 0, 0, 0},
        {"$", "", 0, 1, 1, '$', 0, 0, 0, 0, 0},
        {",5", "", 0, 1, 1, ',', 0, 0, 0, 0, 0},
        {"T03", "", 0, 1, 3, 'T', 1, 3, 0, 1, 1},
        {"X2500", "", 0, 1, 5, 'X', 1, 2500, 0, 1, 0},
        {"X0250", "", 0, 1, 5, 'X', 1, 250, 0, 1, 0},
        {"M0", "", 0, 1, 2, 'M', 1, 0, 0, 1, 2},
        {"G01X", "", 0, 1, 3, 'G', 1, 1, 0, 1, 1},
        {"X-03", "", 0, 1, 4, 'X', 1, -3, 0, 1, 2},
        {"X0.50", "", 0, 1, 5, 'X', 2, 0, 0.5, 1, 2},
        {"Tq", "", 0, 1, 1, 'T', 0, 0, 0, 0, 0},
        {"T", "", 0, 1, 1, 'T', 0, 0, 0, 0, 0},
    };
    for (const NcedWordCase& c : cases) {
        int at = 0;
        NcWord w{};
        w.whole = 99;
        w.zero_hint = 7;
        EXPECT_EQ(nced_nc_word_read(c.text, &at, c.padded, c.digits, &w), c.result) << c.text;
        EXPECT_EQ(at, c.advance) << c.text;
        EXPECT_EQ(w.letter, c.letter) << c.text;
        EXPECT_EQ(w.kind, c.kind) << c.text;
        EXPECT_EQ(w.whole, c.whole) << c.text;
        EXPECT_DOUBLE_EQ(w.decimal, c.decimal) << c.text;
        EXPECT_EQ(w.has_value, c.has_value) << c.text;
        EXPECT_EQ(w.zero_hint, c.zero_hint) << c.text;
    }
}

TEST(NcedWords, ABlockReadsWordByWordToItsEnd)
{
    const char* block = "g01x25y-.5t03*X9";
    int at = 0;
    NcWord w{};
    std::string letters;
    while (nced_nc_word_read(block, &at, "XY", 4, &w))
        letters += w.letter;
    EXPECT_EQ(letters, "GXYT");
    EXPECT_EQ(at, 14);
    EXPECT_EQ(block[at], 'X');
}

TEST(NcedWords, LongNumbersStopAtTheBoundPaddingIncluded)
{
    // 600 digits: the number takes 512 characters, the rest is read as words
    // of their own; padding never writes past the bound. A number beyond a
    // long is no value (never clamped).
    const std::string digits(600, '1');
    for (const char* padded : {"", "X"}) {
        const std::string text = "X" + digits + "*";
        int at = 0;
        NcWord w{};
        ASSERT_EQ(nced_nc_word_read(text.c_str(), &at, padded, 2000, &w), -1);
        EXPECT_EQ(at, 513);
        EXPECT_EQ(w.letter, 'X');
        EXPECT_EQ(w.kind, 0);
        EXPECT_EQ(w.has_value, 0);
    }
    // 510 digits and a padding of 2000: bounded together at 512 characters
    const std::string text = "X" + std::string(510, '0') + "1";
    int at = 0;
    NcWord w{};
    ASSERT_EQ(nced_nc_word_read(text.c_str(), &at, "X", 2000, &w), 1);
    EXPECT_EQ(at, 512);
    EXPECT_EQ(w.whole, 10);  // "0...01" padded by one "0" to 512 characters
    const std::string sign = "X-" + std::string(600, '2');
    at = 0;
    ASSERT_EQ(nced_nc_word_read(sign.c_str(), &at, "X", 2000, &w), -1);
    EXPECT_EQ(at, 513);
    EXPECT_EQ(w.whole, 0);
}

// A number that does not read whole gives no value: never its leading
// digits, zero for a lone sign, or a clamped value. The position passes the
// text taken, so that the block reads on; the numbers other writers use
// (points at either end, signs, leading zeros) still read.
TEST(NcedWords, ANumberThatDoesNotReadWholeGivesNoValue)
{
    struct Case {
        const char* text;
        const char* padded;
        int digits;
        int result;
        int advance;
        int kind;
        long whole;
        double decimal;
    };
    const Case cases[] = {
        {"X1.2.3Y5", "", 0, -1, 6, 0, 0, 0},
        {"X-Y5", "", 0, -1, 2, 0, 0, 0},
        {"X+*", "", 0, -1, 2, 0, 0, 0},
        {"X.Y", "", 0, -1, 2, 0, 0, 0},
        {"Y-..5", "", 0, -1, 5, 0, 0, 0},
        {"T99999999999999999999", "", 0, -1, 21, 0, 0, 0},
        {"X-9223372036854775809", "", 0, -1, 21, 0, 0, 0},
        {"X92233720368", "X", 12, 1, 12, 1, 922337203680, 0},
        {"X9223372036854", "X", 20, -1, 14, 0, 0, 0},  // padded beyond a long
        {"X-9223372036854775808", "", 0, 1, 21, 1, std::numeric_limits<long>::min(), 0},
        {"X1.", "", 0, 1, 3, 2, 0, 1.0},
        {"X.5", "", 0, 1, 3, 2, 0, 0.5},
        {"X+12", "", 0, 1, 4, 1, 12, 0},
        {"X-0", "", 0, 1, 3, 1, 0, 0},
        {"Y-00.250", "", 0, 1, 8, 2, 0, -0.25},
    };
    for (const Case& c : cases) {
        int at = 0;
        NcWord w{};
        EXPECT_EQ(nced_nc_word_read(c.text, &at, c.padded, c.digits, &w), c.result) << c.text;
        EXPECT_EQ(at, c.advance) << c.text;
        EXPECT_EQ(w.letter, c.text[0]) << c.text;
        EXPECT_EQ(w.kind, c.kind) << c.text;
        EXPECT_EQ(w.whole, c.whole) << c.text;
        EXPECT_DOUBLE_EQ(w.decimal, c.decimal) << c.text;
        EXPECT_EQ(w.has_value, c.kind != 0 ? 1 : 0) << c.text;
    }
    // the block reads on past a word that does not read
    const char* block = "X1.2.3Y5*";
    int at = 0;
    NcWord w{};
    EXPECT_EQ(nced_nc_word_read(block, &at, "", 0, &w), -1);
    EXPECT_EQ(nced_nc_word_read(block, &at, "", 0, &w), 1);
    EXPECT_EQ(w.letter, 'Y');
    EXPECT_EQ(w.whole, 5);
    EXPECT_EQ(nced_nc_word_read(block, &at, "", 0, &w), 0);
}

TEST(NcedWords, ValuesIntoDatabaseUnits)
{
    struct Case {
        long whole;
        double decimal;
        int unit;
        long divisor;
        int kind;
        int result;
        std::int32_t value;
    };
    const Case cases[] = {
        {0, 1.0, 1, 1, 2, 3, 500000},         // millimetres
        {0, -0.5, 2, 1, 2, 3, -6350000},      // inches
        {0, 1.0, 0, 1, 2, 3, 12700000},       // any other unit reads inches
        {25000, 0, 2, 10000, 1, 3, 31750000}, // 2.5 inches
        {125, 0, 1, 100, 1, 3, 625000},       // 1.25 mm
        {12345, 0, 3, 1, 1, 3, 12345},        // database units
        {5, 0, 0, 1, 1, 3, 63500},            // mils
        {7, 0, 9, 1, 1, 3, 88900},            // other codes: mils
        {3, 0, 3, 0, 1, 3, 3},                // no divisor: divided by 1
        {5, 2.0, 2, 1, 0, 0, -1},             // no number: nothing converted
    };
    for (const Case& c : cases) {
        std::int32_t out = -1;
        EXPECT_EQ(nced_nc_value_to_db(c.whole, c.decimal, c.unit, c.divisor, c.kind, &out), c.result);
        EXPECT_EQ(out, c.value) << c.whole << " " << c.decimal << " unit " << c.unit;
    }
}

TEST(NcedWords, ExcellonVersionsThatSetTheFlag)
{
    std::string set;
    for (int v = -1; v <= 10; ++v)
        if (nc_excellon_ver_flag(v))
            set += std::to_string(v);
    EXPECT_EQ(set, "3478");
}

}  // namespace

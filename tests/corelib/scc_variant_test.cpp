// Variants: conversions, equality across types and range validation.
#include <gtest/gtest.h>

#include "scc.h"
#include "sysstd.h"

namespace {

// Checks how a variant holding a long, a double, a string or nothing converts, compares and
// validates. Comparison with a string goes by the text of the number, which for a double has six
// decimals: 1.5 equals "1.500000", but 7.0 does not equal "7". An empty variant equals nothing,
// not even another empty one. A failed conversion throws, while a failed Validate returns 0 and
// leaves its message in the variant itself.
TEST(SccVariant, EqualityAcrossTypes)
{
    struct Case {
        const char* name;
        SCC_Variant a, b;
        bool equal;
    } cases[] = {
        {"long 7 and string 7", SCC_Variant(7), SCC_Variant("7"), true},
        {"double 7.0 and string 7", SCC_Variant(7.0), SCC_Variant("7"), false},
        {"double 1.5 and six decimals", SCC_Variant(1.5), SCC_Variant("1.500000"), true},
        {"long 2 and double 2.0", SCC_Variant(2), SCC_Variant(2.0), true},
        {"two empties", SCC_Variant(), SCC_Variant(), false},
        {"long and empty", SCC_Variant(1), SCC_Variant(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
    }
}

std::string Thrown(const SCC_Variant& v)
{
    try {
        (void)long(v);
    } catch (const SYS_Exception& e) {
        return std::string(e.GetText());
    }
    return "";
}

TEST(SccVariant, Conversions)
{
    // One above 2147483647, the largest signed 32-bit value.
    EXPECT_EQ(Thrown(SCC_Variant("2147483648")), "Value out of range.");
    // Text after the number is an error and not cut off, while the blanks and tab around 42 below
    // are skipped.
    EXPECT_EQ(Thrown(SCC_Variant("12 abc")), "Invalid floating point format.");
    EXPECT_EQ(long(SCC_Variant(" \t42  ")), 42);
    // Conversion cuts towards zero; rounding would give -3.
    EXPECT_EQ(long(SCC_Variant(-2.9)), -2);
    EXPECT_EQ(long(SCC_Variant("")), 0);
    EXPECT_EQ(double(SCC_Variant(3)), 3.0);
    EXPECT_EQ(SYS_String(SCC_Variant(2.5)), "2.500000");
    EXPECT_EQ(SYS_String(SCC_Variant(-4)), "-4");
    EXPECT_EQ(SYS_String(SCC_Variant()), "");
    SCC_Variant v(5);
    v = SCC_Variant("text");
    EXPECT_EQ(v.GetType(), SCC_Variant::String);
    v.Clear();
    EXPECT_TRUE(v.IsEmpty());
}

TEST(SccVariant, ValidateRangesAndLengths)
{
    struct Case {
        // Square brackets include the limit and round ones exclude it. A bare number is a maximum
        // length, so "5" takes five characters and refuses six.
        const char* spec;
        SCC_Variant value;
        int ok;
    } cases[] = {
        {"[0,10)", SCC_Variant(0), 1},     {"[0,10)", SCC_Variant(9.5), 1}, {"[0,10)", SCC_Variant(10), 0},
        {"(0,10]", SCC_Variant(0), 0},     {"(0,10]", SCC_Variant(10), 1},  {"5", SCC_Variant("12345"), 1},
        {"5", SCC_Variant("123456"), 0},   {"", SCC_Variant(99), 1},        {"[0,1]", SCC_Variant(), 1},
    };
    for (const Case& c : cases) {
        // A copy, because Validate may overwrite the value with its message.
        SCC_Variant v = c.value;
        EXPECT_EQ(v.Validate(c.spec, nullptr), c.ok) << c.spec;
    }
    SCC_Variant v(10);
    ASSERT_EQ(v.Validate("[0,10)", nullptr), 0);
    EXPECT_EQ(SYS_String(v), "Please enter a value within the [0.000000,10.000000) range.");

    struct Times2 : SCC_Convertor {
        // The second argument is ignored, so every call doubles.
        SCC_Variant Convert(SCC_Variant value, int) override { return SCC_Variant(double(value) * 2); }
    } conv;
    SCC_Variant w(6);
    EXPECT_EQ(w.Validate("#[0,10]", &conv), 0);  // 12 is tested
    // The limits in the message go through the convertor too, which turns 10 into 20.
    EXPECT_EQ(SYS_String(w), "Please enter a value within the [0.000000,20.000000] range.");
}

TEST(SccVariant, StringKeys)
{
    EXPECT_EQ(SCC_Hash(SYS_String("abc"), 53), 52);
    // Keys that compare equal without case must also hash alike, or a map would look in the wrong
    // bucket.
    EXPECT_EQ(SCC_Hash(SCC_StrNoCase("ABC"), 53), 52);
    EXPECT_EQ(SCC_Compare(SYS_String("a"), SYS_String("B")), 1);
    EXPECT_LT(SCC_Compare(SCC_StrNoCase("a"), SCC_StrNoCase("B")), 0);
}

}  // namespace

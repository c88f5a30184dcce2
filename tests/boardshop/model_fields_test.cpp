// The field layer: each syntax splits as its format writes records, the
// typed reads take a whole field or fail with a fault that names the
// member, record and field, and the record counts refuse a field missing
// or one too many.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/fields.h"

namespace {

// Splits text and copies the fields out as strings, so the result outlives the local Fields. An
// empty result can mean a blank line or a failed split; pass ok to tell them apart.
std::vector<std::string> fldt_split(const char* text, FieldSyntax syntax, int* ok = nullptr)
{
    Fields f;
    ImportFault fault{};
    // f keeps a pointer to the fault, so the fault has to live as long as f is in use.
    f.fault = &fault;
    const int r = fields_split(&f, text, syntax);
    if (ok)
        *ok = r;
    std::vector<std::string> out;
    for (int i = 0; i < fields_count(&f); ++i)
        out.emplace_back(field_text(&f, i));
    return out;
}

using Strings = std::vector<std::string>;

// The syntaxes differ in what makes an empty field. Runs of blanks merge and never make one, while
// each comma under kCommas separates, so "1, ,3," has four fields. Under kBlanksCommas a comma
// with blanks around it is one separator, yet a second comma, or one at either end, leaves an
// empty field.
TEST(Fields, EachSyntaxSplitsAsItsFormatWrites)
{
    struct Case {
        const char* name;
        const char* text;
        FieldSyntax syntax;
        Strings want;
    } cases[] = {
        {"blanks, runs and tabs", "  LINE 1\t2   3 ", FieldSyntax::kBlanks, {"LINE", "1", "2", "3"}},
        {"blanks, empty", "   ", FieldSyntax::kBlanks, {}},
        {"quoted keeps blanks", "TEXT \"a b\" 5", FieldSyntax::kBlanksQuoted, {"TEXT", "a b", "5"}},
        {"quoted escapes", R"(N "say \"hi\" \\")", FieldSyntax::kBlanksQuoted, {"N", "say \"hi\" \\"}},
        {"quoted empty is a field", "N \"\" 3", FieldSyntax::kBlanksQuoted, {"N", "", "3"}},
        {"commas keep empty", "1, ,3,", FieldSyntax::kCommas, {"1", "", "3", ""}},
        {"hpgl blanks or commas", "6144 , 3396 12,7", FieldSyntax::kBlanksCommas, {"6144", "3396", "12", "7"}},
        {"hpgl leading comma", ",6144", FieldSyntax::kBlanksCommas, {"", "6144"}},
        {"hpgl trailing comma", "3396,", FieldSyntax::kBlanksCommas, {"3396", ""}},
        {"hpgl double comma", "1,,2", FieldSyntax::kBlanksCommas, {"1", "", "2"}},
        {"odb tail", "P 1.0 2.0 3 P 0;1=2,3", FieldSyntax::kOdb, {"P", "1.0", "2.0", "3", "P", "0"}},
    };
    // The name is printed on a mismatch, since the texts differ by little more than blanks.
    for (const Case& c : cases)
        EXPECT_EQ(fldt_split(c.text, c.syntax), c.want) << c.name;

    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    // What follows the semicolon is no field: it is kept apart as the tail, here without its
    // closing blank.
    ASSERT_TRUE(fields_split(&f, "L 1 2;0=1 ", FieldSyntax::kOdb));
    EXPECT_EQ(f.has_tail, 1);
    EXPECT_EQ(f.tail, "0=1");

    // ok starts at 1 so that the 0 must come from the split, which refuses a quote left open.
    int ok = 1;
    fldt_split("N \"open", FieldSyntax::kBlanksQuoted, &ok);
    EXPECT_EQ(ok, 0);
}

// Too large a number is refused, but one too small to hold is read as 0: compare 1e999 with
// 1e-9999. The value as a whole decides, not the exponent alone, so 0.001e310 is accepted as
// 1e307. Blanks around a number are allowed; anything else left over refuses it.
TEST(Fields, NumbersAreReadWholeOrNotAtAll)
{
    struct Case {
        const char* text;
        bool real_ok;
        double real;
    } reals[] = {
        {"1", true, 1},       {"-2.5", true, -2.5}, {"+.5", true, 0.5},  {"5.", true, 5},
        {"1e300", true, 1e300}, {"1E-3", true, 1e-3}, {" 7 ", true, 7},   {"1e-400", true, 0},
        {"1e999", false, 0},  {"1e9999", false, 0}, {"-1e9999", false, 0}, {"1e-9999", true, 0},
        {"nan", false, 0},   {"inf", false, 0},   {"0x10", false, 0},
        {"12abc", false, 0},  {"", false, 0},      {"-", false, 0},     {".", false, 0},
        {"1e", false, 0},     {"1.2.3", false, 0}, {"--1", false, 0},   {"1 2", false, 0},
        {"0.1e-400", true, 0}, {"-99e400", false, 0}, {"0.001e310", true, 1e307}, {"12e-500", true, 0},
    };
    for (const Case& c : reals) {
        double v = -99;
        EXPECT_EQ(field_parse_real(c.text, &v), c.real_ok) << c.text;
        // The value is compared just for accepted texts; the test makes no demand on v after a
        // refusal.
        if (c.real_ok)
            EXPECT_DOUBLE_EQ(v, c.real) << c.text;
    }

    // The mode in integers decides how a whole number may be written: strict refuses "5.0", while
    // kFieldIntegralReal takes it as 5 and still refuses 5.5. Both refuse 1e300, which no 32-bit
    // integer can hold.
    struct IntCase {
        const char* text;
        int integers;
        bool ok;
        std::int32_t v;
    } ints[] = {
        {"42", kFieldIntegerStrict, true, 42},
        {"-4000000000", kFieldIntegerStrict, false, 0},
        {"2147483647", kFieldIntegerStrict, true, 2147483647},
        {"5.0", kFieldIntegerStrict, false, 0},
        {"5.0", kFieldIntegralReal, true, 5},
        {"1.0", kFieldIntegralReal, true, 1},
        {"5.5", kFieldIntegralReal, false, 0},
        {"1e300", kFieldIntegralReal, false, 0},
        {"1e300", kFieldIntegerStrict, false, 0},
        {"+7", kFieldIntegerStrict, true, 7},
    };
    for (const IntCase& c : ints) {
        std::int32_t v = -99;
        EXPECT_EQ(field_parse_int32(c.text, c.integers, &v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.v) << c.text;
    }
}

TEST(Fields, FaultsNameMemberRecordAndField)
{
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    f.file = "job.tgz";
    f.member = "steps/pcb/layers/top/features";
    f.line = 12;
    ASSERT_TRUE(fields_split(&f, "L 1.0 abc 2.0", FieldSyntax::kOdb));
    // The record name is set by hand after the split and appears in the message between the member
    // and the field.
    f.record = "L";
    double v = 0;
    EXPECT_TRUE(field_real(&f, 1, "xs", &v));
    // Index 2 is reported as "field 3": indexes start at 0 with the record name, messages count
    // from 1.
    EXPECT_FALSE(field_real(&f, 2, "ys", &v));
    EXPECT_EQ(fault.line, 12);
    EXPECT_STREQ(fault.what, "steps/pcb/layers/top/features: L record: field 3 (ys) \"abc\" is not a number");

    // the first fault stands
    EXPECT_FALSE(field_real(&f, 9, "xe", &v));
    // Index 9 is past the last field, so that read fails as well, yet the message about ys is not
    // overwritten. The first fault is the one nearest the cause.
    EXPECT_STREQ(fault.what, "steps/pcb/layers/top/features: L record: field 3 (ys) \"abc\" is not a number");
}

TEST(Fields, RecordCountsRefuseMissingAndExtraFields)
{
    static const FieldRecord kinds[] = {
        {"LINE", 5, 5},
        {"CIRC", 4, 5},
        {"TEXT", 3, -1},
    };
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"LINE 1 2 3 4", true}, {"LINE 1 2 3", false},  {"LINE 1 2 3 4 5", false}, {"CIRC 1 2 3", true},
        {"CIRC 1 2 3 4", true}, {"CIRC 1 2", false},    {"TEXT a b", true},        {"TEXT a b c d e f", true},
        {"TEXT a", false},
    };
    for (const Case& c : cases) {
        Fields f;
        ImportFault fault{};
        f.fault = &fault;
        ASSERT_TRUE(fields_split(&f, c.text, FieldSyntax::kBlanks));
        const FieldRecord* kind = field_record_find(kinds, 3, field_view(&f, 0));
        ASSERT_NE(kind, nullptr) << c.text;
        EXPECT_EQ(fields_check(&f, kind) == 1, c.ok) << c.text;
        // A fresh fault for each case lets this check both ways: a refusal must leave a message
        // and an accepted record must not.
        EXPECT_EQ(fault.what[0] != 0, !c.ok) << c.text;
    }
    Fields f;
    // An unknown name gives null, so a caller has to test the result before using the record kind.
    EXPECT_EQ(field_record_find(kinds, 3, "ARC"), nullptr);
    (void)f;
}

TEST(Fields, CoordinatesAndAnglesStayWithinTheDatabase)
{
    Fields f;
    ImportFault fault{};
    f.fault = &fault;
    ASSERT_TRUE(fields_split(&f, "P 1.5 1e300 -4000000000 1e308 nan", FieldSyntax::kBlanks));
    std::int32_t c = 0;
    // The scale is applied before the range is judged: 1.5 * 12700000 = 19050000 fits in 32 bits,
    // while -4000000000 at scale 1 does not.
    EXPECT_TRUE(field_coord(&f, 1, "x", 12700000.0, &c));
    EXPECT_EQ(c, 19050000);
    // A fault already set would stand, so it is cleared before each read; otherwise the text
    // checked below could belong to an earlier field.
    fault = {};
    EXPECT_FALSE(field_coord(&f, 2, "y", 1.0, &c));
    fault = {};
    EXPECT_FALSE(field_coord(&f, 3, "y", 1.0, &c));
    std::int32_t i = 0;
    fault = {};
    EXPECT_FALSE(field_int(&f, 3, "pin", &i));
    EXPECT_NE(std::string(fault.what).find("is outside"), std::string::npos) << fault.what;
    double a = 0;
    fault = {};
    // 1e308 is a valid real, so this refusal comes from the angle's own limit and not from the
    // number parser.
    EXPECT_FALSE(field_angle(&f, 4, "rotation", &a));
    fault = {};
    EXPECT_FALSE(field_real(&f, 5, "rotation", &a));
    fault = {};
    char name[4];
    ASSERT_TRUE(fields_split(&f, "N abcd abc", FieldSyntax::kBlanks));
    // Four bytes hold three characters and the terminator. "abcd" is refused rather than cut
    // short, and "abc" just fits.
    EXPECT_FALSE(field_name(&f, 1, "name", name, sizeof name));
    fault = {};
    EXPECT_TRUE(field_name(&f, 2, "name", name, sizeof name));
    EXPECT_STREQ(name, "abc");
    static const char* const words[] = {"POS", "NEG"};
    int k = -1;
    ASSERT_TRUE(fields_split(&f, "neg POSX", FieldSyntax::kBlanks));
    // "neg" matches NEG despite its case and k receives the word's index. The match covers the
    // whole field, so POSX is not taken for POS.
    EXPECT_TRUE(field_keyword(&f, 0, "polarity", words, 2, 1, &k));
    EXPECT_EQ(k, 1);
    EXPECT_FALSE(field_keyword(&f, 1, "polarity", words, 2, 1, &k));
}

}  // namespace

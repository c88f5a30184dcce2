// Aperture line text: the shape name tables and lookups, and the parser of one
// aperture line with its field readers and unit conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "aperture/aperture.h"

namespace {

// Checks the text side of apertures: numbers turned into names and back, then the parser that
// splits a line into a family word, an optional subtype word and code:value fields. The parser
// fills an ApertureLineRec whose fields array is indexed by field code, and readers such as
// apl_has, apl_size and apl_text look entries up by that same index. The constants below are
// positions in the code table spelled out in the last test, so a code inserted there shifts those
// after it. A result of 0 can still leave a family, a subtype and good fields in the record, but a
// blank line changes nothing.
constexpr int kA = 0, kAg = 1, kB = 2, kD = 4, kH = 7, kNm = 15, kN = 16,
              kOd = 17, kW = 28;

TEST(ApertureNames, ListsAndLookups)
{
    EXPECT_STREQ(apt_family_name(9), "Oblong");
    // Numbers with no name, 0 included, give an empty string and not null, so the result can be
    // printed without a check.
    EXPECT_STREQ(apt_family_name(0), "");
    EXPECT_STREQ(apt_family_name(17), "");
    EXPECT_STREQ(apt_subtype_name(14), "SqRnd");
    EXPECT_STREQ(apt_subtype_long_name(14), "Square Round");
    EXPECT_STREQ(apt_subtype_name(17), "");
    EXPECT_STREQ(apt_type_short_name(13), "Donut Sq");
    EXPECT_STREQ(apt_type_short_name(30), "");
    EXPECT_STREQ(apt_type_short_name(-1), "");
    EXPECT_STREQ(apt_type_long_name(26), "Thermal Sq Rnd");
    EXPECT_STREQ(apt_type_long_name_b(26), "Thermal Sq Round");
    EXPECT_STREQ(apt_type_long_name(29), "");
    // The two long-name lists differ: for 29 the first is empty and the second says Undefined.
    EXPECT_STREQ(apt_type_long_name_b(29), "Undefined");
    EXPECT_STREQ(apt_type_long_name_b(11), "Rectangle Rounded");

    EXPECT_EQ(apt_family_of_name("oblong"), 9);
    // An unknown family name falls back to 6, the number the word Custom parses to. The name
    // undefined has its own number, 17.
    EXPECT_EQ(apt_family_of_name("Nonesuch"), 6);
    EXPECT_EQ(apt_family_of_name("undefined"), 17);
    EXPECT_EQ(apt_subtype_of_name("SQ"), 2);
    // Subtypes are found by their short name, so Square is unknown and gives 17, while blanks mean
    // no subtype and give 0.
    EXPECT_EQ(apt_subtype_of_name("Square"), 17);
    EXPECT_EQ(apt_subtype_of_name("  "), 0);
    EXPECT_EQ(apt_type_of_name("thermal sq rnd"), 26);
    // The search covers the first long-name list. This spelling of 26 is from the second list, so
    // it falls back to 6.
    EXPECT_EQ(apt_type_of_name("Thermal Sq Round"), 6);
    EXPECT_EQ(apt_type_of_name("Undefined"), 6);
}

// A subtype with a shape of its own selects that type, as 3/1 gives 11. One without falls back to
// the plain type of the family, as 3/2 gives 3. Families outside 1 to 17 give 0.
TEST(ApertureNames, TypeOfFamilyAndSubtype)
{
    struct Case {
        int family, subtype, type;
    } cases[] = {
        {1, 0, 1},   {2, 0, 2},   {3, 0, 3},   {3, 1, 11},  {3, 9, 12},
        {3, 2, 3},   {4, 0, 4},   {5, 0, 5},   {5, 1, 24},  {5, 2, 25},
        {5, 14, 26}, {5, 15, 27}, {5, 16, 5},  {6, 0, 6},   {7, 0, 7},
        {7, 2, 13},  {8, 0, 8},   {8, 4, 23},  {9, 0, 9},   {10, 0, 10},
        {11, 0, 14}, {11, 2, 15}, {12, 0, 16}, {13, 0, 17}, {14, 0, 18},
        {14, 5, 19}, {14, 6, 20}, {15, 0, 21}, {16, 0, 28}, {17, 0, 29},
        {0, 0, 0},   {18, 0, 0},  {-1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apt_type_of_family(c.family, c.subtype), c.type)
            << c.family << "/" << c.subtype;
}

TEST(ApertureNames, AngleText)
{
    char out[32];
    EXPECT_EQ(apt_format_angle(45.0, out), 1);
    EXPECT_STREQ(out, "45.00");
    EXPECT_EQ(apt_format_angle(-0.5, out), 1);
    EXPECT_STREQ(out, "-0.50");
    // An angle this close to zero counts as none: the result is 0 and the buffer is emptied,
    // although it still held the text of the call before.
    EXPECT_EQ(apt_format_angle(1e-6, out), 0);
    EXPECT_STREQ(out, "");
}

TEST(ApertureLine, ParserCases)
{
    // 32 characters is the longest name a field takes; nm33 goes one over.
    const std::string name32(32, 'x');
    const std::string nm32 = "Custom nm:" + name32;
    std::string nm33 = nm32;
    nm33 += 'y';
    struct Case {
        const char* name;
        std::string text;
        // 0 is mils, 1 millimetres, 2 inches, 3 database units. One mil is 12700 units, so 1.5
        // gives 19050, and 60000 mils would be 762000000, which is cut to 715000000.
        int unit;
        int good;
        int family, subtype;
        int field;             // -1: no field checked
        int has;
        std::int32_t size;
    } cases[] = {
        {"case-insensitive codes", "triangle B:100 H:50", 3, 1, 16, 0, kB, 1, 100},
        {"unknown family is custom", "Foo d:10", 3, 1, 6, 0, kD, 1, 10},
        {"unknown subtype", "Round Xyz d:10", 3, 0, 1, 17, kD, 1, 10},
        {"unknown code, rest read", "Round d:10 q:5", 3, 0, 1, 0, kD, 1, 10},
        {"count with a point", "Thermal Rnd od:100 n:4.5", 3, 0, 5, 1, kN, 0, 0},
        {"count n:4.0", "Thermal Rnd od:100 n:4.0", 3, 0, 5, 1, kN, 0, 0},
        {"count n:4", "Thermal Rnd od:100 n:4", 3, 1, 5, 1, kN, 1, 4},
        {"empty value is no number", "Round d:", 3, 0, 1, 0, kD, 0, 0},
        {"family none", "[None] d:10", 3, 0, 0, 0, kD, 1, 10},
        {"mils integer", "Rectangle w:10", 0, 1, 3, 0, kW, 1, 127000},
        {"mils real", "Rectangle w:10.0", 0, 1, 3, 0, kW, 1, 127000},
        {"database units", "Rectangle w:127000", 3, 1, 3, 0, kW, 1, 127000},
        {"mils half", "Round d:1.5", 0, 1, 1, 0, kD, 1, 19050},
        {"database half rounds", "Round d:1.5", 3, 1, 1, 0, kD, 1, 2},
        {"negative half rounds away", "Round d:-2.5", 3, 1, 1, 0, kD, 1, -3},
        {"millimetres", "Round d:0.25", 1, 1, 1, 0, kD, 1, 125000},
        {"inches", "Round d:1", 2, 1, 1, 0, kD, 1, 12700000},
        {"clamped", "Round d:60000", 0, 1, 1, 0, kD, 1, 715000000},
        {"air gap not angle", "Thermal Rect ag:5", 3, 1, 5, 15, kAg, 1, 5},
        {"no colon", "Round d:1 d", 3, 0, 1, 0, kD, 0, 0},
        {"second word without colon is a subtype", "Round d", 3, 0, 1, 17, -1, 0, 0},
        {"not a number", "Round d:abc", 3, 0, 1, 0, kD, 0, 0},
        {"name of 32", nm32, 3, 1, 6, 0, kNm, 1, 0},
        {"name of 33", nm33, 3, 0, 6, 0, kNm, 0, 0},
        {"subtype token", "Donut Sq os:10", 3, 1, 7, 2, -1, 0, 0},
        {"field as second token", "Rectangle w:5", 3, 1, 3, 0, kW, 1, 5},
        {"capitals", "BUTTERFLY SQ D:10", 3, 1, 11, 2, kD, 1, 10},
    };
    for (const Case& c : cases) {
        ApertureLineRec rec;
        EXPECT_EQ(apl_parse_line(&rec, c.text.c_str(), c.unit), c.good) << c.name;
        EXPECT_EQ(rec.family, c.family) << c.name;
        EXPECT_EQ(rec.subtype, c.subtype) << c.name;
        if (c.field >= 0) {
            EXPECT_EQ(apl_has(&rec, c.field), c.has) << c.name;
            // A field that was not read gives size 0, so the size alone cannot tell a missing
            // field from a zero one.
            EXPECT_EQ(apl_size(&rec, c.field), c.size) << c.name;
        }
    }
}

TEST(ApertureLine, TokenNumbersAnglesTextsAndReaders)
{
    ApertureLineRec rec;
    // Tabs, runs of blanks and the line end all separate tokens. Tokens count from 1 with the
    // family word first, so od is the third and sa the fourth.
    ASSERT_EQ(apl_parse_line(&rec, "  Thermal\tRnd od:100 sa:45 a:12.5 \n", 3), 1);
    EXPECT_EQ(rec.fields[kOd].token, 3u);
    EXPECT_EQ(rec.fields[24].token, 4u);
    EXPECT_DOUBLE_EQ(apl_real(&rec, 24), 45.0);  // integer angle read as real
    EXPECT_DOUBLE_EQ(apl_real(&rec, kA), 12.5);
    EXPECT_EQ(apl_has(&rec, kD), 0);
    // Codes outside the table count as absent.
    EXPECT_EQ(apl_has(&rec, 31), 0);
    EXPECT_EQ(apl_has(&rec, -1), 0);
    EXPECT_STREQ(apl_text(&rec, kNm), "");

    const std::string long_name = "Custom nm:" + std::string(33, 'q');
    EXPECT_EQ(apl_parse_line(&rec, long_name.c_str(), 3), 0);
    // the first 32 characters are kept, but the field does not count as read
    EXPECT_EQ(std::strlen(rec.fields[kNm].text), 32u);
    EXPECT_STREQ(apl_text(&rec, kNm), "");

    ASSERT_EQ(apl_parse_line(&rec, "Custom nm:Pad_1 ll:1 lr:0", 3), 1);
    EXPECT_STREQ(apl_text(&rec, kNm), "Pad_1");
    EXPECT_EQ(apl_has_nonzero(&rec, 13), 1);
    // lr was given, but as 0, so this reader answers no.
    EXPECT_EQ(apl_has_nonzero(&rec, 14), 0);
    EXPECT_EQ(apt_record_nonzero(&rec, 13), 1);

    // a later token of the same code fills the entry again
    ASSERT_EQ(apl_parse_line(&rec, "Round d:10 d:20", 3), 1);
    EXPECT_EQ(apl_size(&rec, kD), 20);
    EXPECT_EQ(rec.fields[kD].token, 3u);
}

TEST(ApertureLine, BlankLineLeavesRecordUntouched)
{
    ApertureLineRec rec;
    // The record is filled first, so that a blank line that cleared it would show.
    ASSERT_EQ(apl_parse_line(&rec, "Round d:7", 3), 1);
    for (const char* blank : {"", "   ", "\t\n"})
        EXPECT_EQ(apl_parse_line(&rec, blank, 3), 0);
    EXPECT_EQ(apl_parse_line(&rec, nullptr, 3), 0);
    EXPECT_EQ(apl_parse_line(nullptr, "Round d:7", 3), 0);
    EXPECT_EQ(apl_size(&rec, kD), 7);
    EXPECT_EQ(rec.family, 1);
}

TEST(ApertureLine, FieldCodesAndClasses)
{
    const char* codes[] = {"a",  "ag", "b",  "c",  "d",  "e",  "g",  "h",
                           "id", "is", "la", "le", "lw", "ll", "lr", "nm",
                           "n",  "od", "oc", "os", "r",  "rg", "rw", "s",
                           "sa", "se", "ul", "ur", "w",  "xc", "yc"};
    for (int i = 0; i < kAplFieldCodes; ++i)
        EXPECT_STREQ(apl_field_code(i), codes[i]) << i;
    EXPECT_STREQ(apl_field_code(31), "");
    // Class 0 is a real number such as an angle, 1 a size, 2 a whole count, 3 a text, and -1 means
    // no such code.
    EXPECT_EQ(apl_field_class(0), 0);
    EXPECT_EQ(apl_field_class(kH), 1);
    EXPECT_EQ(apl_field_class(kN), 2);
    EXPECT_EQ(apl_field_class(kNm), 3);
    EXPECT_EQ(apl_field_class(31), -1);

    // every code is found again from its own token, none shadowed by another
    for (int i = 0; i < kAplFieldCodes; ++i) {
        std::string line = "Round ";
        line += codes[i];
        // nm takes text; 1 is a valid value for every other class.
        line += i == kNm ? ":x" : ":1";
        ApertureLineRec rec;
        EXPECT_EQ(apl_parse_line(&rec, line.c_str(), 3), 1) << line;
        EXPECT_EQ(rec.fields[i].token, 2u) << line;
    }
}

} // namespace

// The design file's shared pieces: keyword table, header check, value
// readers and writer primitives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "design/design.h"
#include "plat/testdriver.h"

#include "design_test_util.h"

using design_test::next_word;
using design_test::stream_of;
using design_test::written_by;

TEST(DesignKeywords, TableHoldsTheIndicesReadersUse)
{
    EXPECT_STREQ(dsn_keyword(0), "*PADSTACK1");
    EXPECT_STREQ(dsn_keyword(DK_S_GRAPHIC), "*GRAPHIC");
    EXPECT_EQ(DK_S_SETTINGS, 86);
    EXPECT_STREQ(dsn_keyword(DK_S_STEP_AND_REPEAT), "*STEP&REPEAT");
    EXPECT_STREQ(dsn_keyword(DK_COMPOSITE), "Composite");
    EXPECT_STREQ(dsn_keyword(kDsnKeywordCount - 1), "VARTEXTENTRY");
    // texts that occur twice keep both indices
    EXPECT_STREQ(dsn_keyword(DK_S_STARVED_THERMALS), dsn_keyword(DK_S_STARVED_THERMALS_B));
    EXPECT_STREQ(dsn_keyword(DK_CLB), dsn_keyword(DK_CLB_B));
    EXPECT_EQ(DK_TAB_B, 545);
    EXPECT_EQ(DK_ARC_B, 544);
}

namespace {

struct FmtHeaderCase {
    const char* name;
    const char* text;
    int result;
};

const FmtHeaderCase kFmtHeaderCases[] = {
    {"current header", "*STATUSB\nMODE Cam\nDATABASE a.pcb\nVERSION 7.0\nDBVERSION 6.499900\n", 0},
    {"STATUSA and lower-case editor word", "*STATUSA\nMODE cam\nDATABASE a.pcb\nVERSION 7.0\n", 0},
    {"STATUS head", "*STATUS\nMODE Symb\nDATABASE x\nVERSION 1\n", 0},
    {"comments before and between",
     "; a comment line\n;another\n*STATUSB ; trailing\nMODE Fp\nDATABASE a b c.pcb\nVERSION 7.0\n", 0},
    {"lower-case MODE refused", "*STATUSB\nmode Cam\nDATABASE a.pcb\nVERSION 7.0\n", 1},
    {"unknown editor word", "*STATUSB\nMODE Pcb\nDATABASE a.pcb\nVERSION 7.0\n", 1},
    {"no star", "STATUSB\nMODE Cam\nDATABASE a.pcb\nVERSION 7.0\n", 1},
    {"lower-case DATABASE refused", "*STATUSB\nMODE Cam\ndatabase a.pcb\nVERSION 7.0\n", 1},
    {"no VERSION", "*STATUSB\nMODE Cam\nDATABASE a.pcb\n*END_STATUS\n", 1},
    {"empty file", "", 1},
    {"VERSION past 24 tokens",
     "*STATUSB\nMODE Cam\nDATABASE a.pcb\n"
     "a b c d e f g h i j k l m n o p q r s t u v w x y\nVERSION 7.0\n",
     1},
    {"VERSION as the 24th token",
     "*STATUSB\nMODE Cam\nDATABASE a.pcb\n"
     "a b c d e f g h i j k l m n o p q r s t u v w\nVERSION 7.0\n",
     0},
    {"DBVERSION 6.4999", "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.0\nDBVERSION 6.4999\n", 0},
    {"DBVERSION 5.0", "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.0\nDBVERSION 5.0\n", 0},
    {"DBVERSION 7 without a point", "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.0\nDBVERSION 7\n", 0},
    {"DBVERSION 6.5 is newer", "*STATUSB\nMODE Cam\nDATABASE a\nVERSION 7.0\nDBVERSION 6.5\n", 4},
    {"DATABASE line longer than the token buffer",
     "*STATUSB\nMODE Cam\nDATABASE " "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "\nVERSION 7.0\n",
     0},
};

} // namespace

TEST(DesignHeader, AcceptsAndRefusesAsTheTableSays)
{
    for (const FmtHeaderCase& c : kFmtHeaderCases) {
        std::FILE* f = stream_of(c.text);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(dsn_header_check(nullptr, f), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(std::ftell(f), 0) << c.name << ": accepted file back at its start";
        }
        std::fclose(f);
    }
}

TEST(DesignHeader, MessagesByResult)
{
    EXPECT_STREQ(dsn_header_message(1), "Database format not recognized");
    EXPECT_STREQ(dsn_header_message(4), "Database Version not compatible");
    EXPECT_STREQ(dsn_header_message(2), "Database Version not compatible");
}

TEST(DesignHeader, FindsDbVersionAndKeepsThePosition)
{
    std::FILE* f = stream_of("*STATUSB\nMODE Cam\ndbversion 6.25\n*END_STATUS\n");
    EXPECT_EQ(next_word(f), "*STATUSB");
    long pos = std::ftell(f);
    EXPECT_DOUBLE_EQ(dsn_find_dbversion(nullptr, f), 6.25);
    EXPECT_EQ(std::ftell(f), pos);
    std::fclose(f);
    f = stream_of("*STATUSB\n");
    EXPECT_DOUBLE_EQ(dsn_find_dbversion(nullptr, f), 0.0);
    std::fclose(f);
}

TEST(DesignHeader, ModeWords)
{
    std::FILE* f = stream_of("Cam FP cap SYMB Panel");
    EXPECT_EQ(dsn_mode_of_word(f), 0);
    EXPECT_EQ(dsn_mode_of_word(f), 1);
    EXPECT_EQ(dsn_mode_of_word(f), 2);
    EXPECT_EQ(dsn_mode_of_word(f), 7);
    EXPECT_EQ(dsn_mode_of_word(f), -1);
    EXPECT_EQ(dsn_mode_of_word(f), -1);
    std::fclose(f);
}

namespace {

struct FmtQuotedCase {
    const char* name;
    const char* input;
    const char* text;
    const char* rest;   // the next word after the text
};

const FmtQuotedCase kFmtQuotedCases[] = {
    {"plain", "  \"abc def\" next", "abc def", "next"},
    {"escaped quote keeps the text going", "\"a\\\"b\" next", "a\"b", "next"},
    {"two backslashes give one", "\"c:\\\\dir\\\\f\" next", "c:\\dir\\f", "next"},
    {"quote right after two backslashes ends it", "\"a\\\\\" next", "a\\", "next"},
    {"skips up to the first quote", "junk \"x\" next", "x", "next"},
    {"empty", "\"\" next", "", "next"},
};

} // namespace

TEST(DesignValues, QuotedTexts)
{
    for (const FmtQuotedCase& c : kFmtQuotedCases) {
        std::FILE* f = stream_of(c.input);
        char buffer[80];
        EXPECT_EQ(dsn_read_quoted(f, buffer, sizeof buffer), '"') << c.name;
        EXPECT_STREQ(buffer, c.text) << c.name;
        EXPECT_EQ(next_word(f), c.rest) << c.name;
        std::fclose(f);
    }
}

TEST(DesignValues, QuotedTextStopsAtEndOfFileAndBuffer)
{
    char buffer[5];
    std::FILE* f = stream_of("no quote at all");
    EXPECT_EQ(dsn_read_quoted(f, buffer, sizeof buffer), EOF);
    EXPECT_STREQ(buffer, "");
    std::fclose(f);
    f = stream_of("\"unterminated");
    EXPECT_EQ(dsn_read_quoted(f, buffer, sizeof buffer), EOF);
    EXPECT_STREQ(buffer, "unte");
    std::fclose(f);
    f = stream_of("\"a long text\" after");
    EXPECT_EQ(dsn_read_quoted(f, buffer, sizeof buffer), '"');
    EXPECT_STREQ(buffer, "a lo");
    EXPECT_EQ(next_word(f), "after");
    std::fclose(f);
}

TEST(DesignValues, QuotedWriteReadsBackTheSameText)
{
    const char* texts[] = {"plain", "C:\\boards\\x.gbr", "say \"hi\"", "\\", "\"", "end\\\\"};
    for (const char* t : texts) {
        std::FILE* f = std::tmpfile();
        ASSERT_EQ(dsn_write_quoted(f, t), 0);
        std::fputs(" tail", f);
        std::rewind(f);
        char buffer[80];
        dsn_read_quoted(f, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, t);
        EXPECT_EQ(next_word(f), "tail") << t;
        std::fclose(f);
    }
    EXPECT_EQ(written_by([](std::FILE* f) { dsn_write_quoted(f, "a\"b\\c"); }), "\"a\\\"b\\\\c\"");
}

TEST(DesignValues, IntegersAre32BitAndLeaveOtherWordsUnread)
{
    std::FILE* f = stream_of(" 12 -7 +3 2147483647 -2147483648 2147483648 12abc 1e300 5.0 word - 5");
    std::int32_t v = 99;
    EXPECT_EQ(dsn_read_int(f, &v), 1);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(dsn_read_int(f, &v), 1);
    EXPECT_EQ(v, -7);
    EXPECT_EQ(dsn_read_int(f, &v), 1);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(dsn_read_int(f, &v), 1);
    EXPECT_EQ(v, 2147483647);
    EXPECT_EQ(dsn_read_int(f, &v), 1);
    EXPECT_EQ(v, -2147483647 - 1);
    v = 99;
    // a field is the number whole or none: its leading digits are not read
    // as the value
    EXPECT_EQ(dsn_read_int(f, &v), 0) << "larger than 32 bits";
    EXPECT_EQ(dsn_read_int(f, &v), 0) << "digits and letters";
    EXPECT_EQ(dsn_read_int(f, &v), 0) << "an exponent";
    EXPECT_EQ(dsn_read_int(f, &v), 0) << "a real";
    EXPECT_EQ(v, 99);
    EXPECT_EQ(dsn_read_int(f, &v), 0) << "a word";
    EXPECT_EQ(next_word(f), "word");
    EXPECT_EQ(dsn_read_int(f, &v), 0) << "a sign alone";
    EXPECT_EQ(dsn_read_int(f, &v), 1);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(dsn_read_int(f, &v), 0);
    std::fclose(f);
}

TEST(DesignValues, RealsInTheCLocale)
{
    std::FILE* f = stream_of("6.499900 -1.5 7 .25 1e3 1E-2 2e 1e300 nan x");
    double v = 0;
    const double expect[] = {6.4999, -1.5, 7.0, 0.25, 1000.0, 0.01};
    for (double e : expect) {
        ASSERT_EQ(dsn_read_real(f, &v), 1);
        EXPECT_DOUBLE_EQ(v, e);
    }
    v = -3;
    EXPECT_EQ(dsn_read_real(f, &v), 0) << "a dangling exponent mark";
    EXPECT_EQ(dsn_read_real(f, &v), 0) << "beyond any value of the design";
    EXPECT_EQ(dsn_read_real(f, &v), 0) << "no number";
    EXPECT_EQ(next_word(f), "nan");
    EXPECT_EQ(v, -3);
    EXPECT_EQ(dsn_read_real(f, &v), 0);
    EXPECT_EQ(next_word(f), "x");
    std::fclose(f);
}

TEST(DesignValues, WordsAreCutToTheBuffer)
{
    std::FILE* f = stream_of("abcdefghij next\r\nlast");
    char word[5];
    EXPECT_EQ(dsn_read_word(f, word, sizeof word), 1);
    EXPECT_STREQ(word, "abcd");
    EXPECT_EQ(dsn_read_word(f, word, sizeof word), 1);
    EXPECT_STREQ(word, "next");
    EXPECT_EQ(dsn_read_word(f, word, sizeof word), 1);
    EXPECT_STREQ(word, "last");
    EXPECT_EQ(dsn_read_word(f, word, sizeof word), 0);
    std::fclose(f);
}

TEST(DesignValues, LinesFieldsAndTrim)
{
    std::FILE* f = stream_of(" rest of line \r\nnext line\nabcdefghij\n");
    char buffer[20];
    EXPECT_STREQ(dsn_read_line(buffer, sizeof buffer, f), " rest of line ");
    EXPECT_STREQ(dsn_read_line(buffer, sizeof buffer, f), "next line");
    EXPECT_STREQ(dsn_read_line(buffer, 5, f), "abcd");
    EXPECT_STREQ(dsn_read_line(buffer, sizeof buffer, f), "efghij");
    EXPECT_EQ(dsn_read_line(buffer, sizeof buffer, f), nullptr);
    std::fclose(f);

    char text[] = "   padded  ";
    EXPECT_STREQ(dsn_trim(text), "padded");

    f = stream_of("\t\r\nfirst field\tsecond\n");
    EXPECT_STREQ(dsn_read_field(buffer, sizeof buffer, f), "first field");
    EXPECT_STREQ(dsn_read_field(buffer, sizeof buffer, f), "second");
    std::fclose(f);
}

TEST(DesignValues, NamedNumbersLetANameHoldSpaces)
{
    std::FILE* f = stream_of("Top Copper 1 0 2 3 4\n");
    char name[16];
    std::int32_t out[7] = {-1, -1, -1, -1, -1, -1, -1};
    ASSERT_EQ(dsn_read_named_numbers(f, name, sizeof name, out, 5), 1);
    EXPECT_STREQ(name, "Top Copper");
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[4], 4);
    std::fclose(f);

    f = stream_of("Inner 7 8 9\n");
    std::int32_t three[7] = {-1, -1, -1, -1, -1, -1, -1};
    ASSERT_EQ(dsn_read_named_numbers(f, name, sizeof name, three, 3), 1);
    EXPECT_STREQ(name, "Inner");
    EXPECT_EQ(three[0], 7);
    EXPECT_EQ(three[1], 8);
    EXPECT_EQ(three[2], -1) << "count 3 skips the third output";
    EXPECT_EQ(three[3], 9);
    std::fclose(f);

    f = stream_of("a name much longer than the sixteen characters 1 2 3\n");
    ASSERT_EQ(dsn_read_named_numbers(f, name, sizeof name, three, 3), 1);
    EXPECT_EQ(std::strlen(name), 15u);
    std::fclose(f);
}

TEST(DesignValues, SkipSectionStopsAfterItsEndWord)
{
    std::FILE* f = stream_of("a b *end_graphic after");
    EXPECT_EQ(dsn_skip_section(f, DK_S_END_GRAPHIC), 1);
    EXPECT_EQ(next_word(f), "after");
    EXPECT_EQ(dsn_skip_section(f, DK_S_END_GRAPHIC), 0);
    std::fclose(f);
}

TEST(DesignWriter, LinePrimitives)
{
    EXPECT_EQ(written_by([](std::FILE* f) {
                  dsn_write_head(f, DK_S_SETTINGS);
                  dsn_write_kw_int(f, DK_UNIT, 1);
                  dsn_printf(f, "%s %d \n", dsn_keyword(DK_TOOLBAR), 1);
                  dsn_write_end(f, DK_S_END_SETTINGS);
              }),
              "*SETTINGS\nUNIT 1\nTOOLBAR 1 \n*END_SETTINGS\n\n");
}

TEST(DesignWriter, FailedWritesReportOne)
{
    std::FILE* f = std::fopen("/dev/full", "w");
    if (!f)
        GTEST_SKIP() << "no /dev/full";
    std::setvbuf(f, nullptr, _IONBF, 0);
    EXPECT_EQ(dsn_printf(f, "%s\n", "x"), 1);
    EXPECT_EQ(dsn_write_quoted(f, "x"), 1);
    EXPECT_EQ(dsn_write_end(f, DK_S_END_SETTINGS), 1);
    std::fclose(f);
}

namespace {

struct FmtDispatchCase {
    const char* name;
    const char* input;   // a head word, then the section
    int result;          // -1: not a section head
    const char* after;   // the word after what was taken
};

const FmtDispatchCase kFmtDispatchCases[] = {
    {"function keys: pairs while an integer reads", "*FUNCTION_KEYS 1 F1 12 Save *GRAPHIC", 1, "*GRAPHIC"},
    {"DRC rules without a state skipped to their end", "*DRC_RULES1 DRC_PASS 1 *END_DRC_RULES next", 1, "next"},
    {"heads in lower case are taken", "*nc_paths MILL_PATH 1 *end_nc_paths next", 1, "next"},
    {"marker points only in exact case", "*marker_points x", -1, "x"},
    {"marker points", "*MARKER_POINTS MARKER_POINT 1 2 *END_MARKER_POINTS next", 1, "next"},
    {"older error section without a design: its lines passed over",
     "*ACID_TRAPS\nACID_TRAP 1 0 2 3 4 5 6\n*END_ACID_TRAPS next", 1, "next"},
    {"fixture section", "Test_Fixture_Solder_Side a b End_of_Test_Fixture next", 1, "next"},
    {"any other word", "WORD next", -1, "next"},
    {"park positions up to the word after them", "*PARK_POSITIONS PARK_POSITION 0 0 *END_PARK_POSITIONS next", 1,
     "next"},
    {"section cut by the end of the file", "*PARK_POSITIONS PARK_POSITION 1", 0, ""},
};

} // namespace

TEST(DesignDispatch, SectionsWithoutReaderArePassedOver)
{
    for (const FmtDispatchCase& c : kFmtDispatchCases) {
        std::FILE* f = stream_of(c.input);
        std::string head = next_word(f);
        int stop = -1;
        EXPECT_EQ(dsn_dispatch_word(nullptr, f, head.c_str(), &stop), c.result) << c.name;
        EXPECT_EQ(stop, 0) << c.name;
        EXPECT_EQ(next_word(f), c.after) << c.name;
        std::fclose(f);
    }
}

namespace {

// The text of the box a load's fault watch ends with, in a batch run; ""
// when there is none.
std::string drec_fault_box()
{
    const std::size_t before = plat::ui_log().size();
    dsn_fault_end(nullptr, "Read PCB", "");
    return plat::ui_log().size() > before ? plat::ui_log().back().text : std::string();
}

// A record's fields counted on its line against its shape, a long vertex
// list over the lines that go on with numbers; the fault names the record,
// and the stream stays where the keyword ended.
TEST(DesignRecords, ShapesCountTheFieldsOfTheRecordsLine)
{
    plat::batch_begin();
    const DsnRecordShape shapes[] = {{DK_LINE, 2, 2, 2, 1}, {DK_WIDTH, 1, 1, 0, 0}, {DK_ARC, 8, 8, 0, 0}};
    struct Case {
        const char* text;   // after the keyword
        const char* fault;  // a part of the fault's text; "" when the record fits
    } cases[] = {
        {" 2 0 0 10 10 0\nWIDTH 5\n", ""},
        {" 5 0 0 1 1 2 2 3 3\n 4 4 0\nWIDTH 5\n", ""},
        {" 2 0 0 10 10\nWIDTH 5\n", "LINE record: 6 field(s) where 7 belong"},
        {" 2 0 0 10 10 0 7\n", "8 field(s) where 7 belong"},
        {" 5 0 0 1 1 2 2 3 3\n\nWIDTH 5\n", "10 field(s) where 13 belong"},
        {" 1e300 0 0\n", "field 2 (count) \"1e300\""},
        {" -1 0\n", "field 2 (count) \"-1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::FILE* f = stream_of(std::string("LINE") + c.text);
        dsn_fault_begin(f, "t.pcb");
        EXPECT_EQ(next_word(f), "LINE");
        const long at = std::ftell(f);
        EXPECT_EQ(dsn_record_check(f, "LINE", shapes), c.fault[0] ? 0 : 1);
        EXPECT_EQ(std::ftell(f), at);
        std::fclose(f);
        const std::string box = drec_fault_box();
        if (c.fault[0])
            EXPECT_NE(box.find(c.fault), std::string::npos) << box;
        else
            EXPECT_EQ(box, "");
    }
    // a keyword with no shape in the table is not counted
    std::FILE* f = stream_of("FILL\n");
    EXPECT_EQ(next_word(f), "FILL");
    EXPECT_EQ(dsn_record_check(f, "FILL", shapes), 1);
    std::fclose(f);
    plat::test_begin();
}

// A record keyword whose line holds no value is a fault: what follows
// belongs to the next record.
TEST(DesignRecords, AKeywordWithoutItsValue)
{
    plat::batch_begin();
    std::FILE* f = stream_of("WIDTH\nFILL 128\n");
    dsn_fault_begin(f, "t.pcb");
    EXPECT_EQ(next_word(f), "WIDTH");
    std::int32_t v = -5;
    EXPECT_EQ(dsn_read_int(f, &v), 0);
    EXPECT_EQ(v, -5);
    EXPECT_EQ(next_word(f), "FILL");
    std::fclose(f);
    const std::string box = drec_fault_box();
    EXPECT_NE(box.find("WIDTH record: its value is missing"), std::string::npos) << box;
    plat::test_begin();
}

}  // namespace

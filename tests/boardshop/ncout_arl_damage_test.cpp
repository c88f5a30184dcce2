// Damaged rule files and aperture lists: a rule value that is not whole
// (a word, a cut line, 1e300, -4000000000, nan) stops the conversion with
// its line named and the table as it was; a list number is read whole, an
// exponent as its value, and one the table cannot hold makes no aperture
// and is reported with its line and field, never clamped or read by its
// leading digits.
#include <string>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "ncout_arl_fixture.h"
#include "photoplot/photoplot.h"

namespace {

constexpr std::int32_t kArldMil = 12700;

const std::vector<std::string> kArldRule = {
    "NAME damage rule",                               // 1
    "HEADER 1",                                       // 2
    "VERSION 1",                                      // 3
    "SCALE 1",                                        // 4
    "UNIT MILS",                                      // 5
    "S_ROUND R",                                      // 6
    "S_RECTANGLE RECT",                               // 7
    "NPDELIMITER 44",                                 // 8
    "FMT_SKIPUNTIL 1 Apertures $SKIPE",               // 9
    "FORMAT D$DCODE $SHAPE $XSIZE $YSIZE $SKIPE",     // 10
};

const std::vector<std::string> kArldList = {
    "title line",        // 1
    "junk",              // 2
    "Apertures follow",  // 3
    "-----",             // 4
    "D10,R,10,10",       // 5
    "D11,RECT,20,5",     // 6
};

class NcOutArlDamage : public ncout_arl_test::ArlState {
protected:
    NcOutArlDamage() : ArlState("damage.arl", "list.txt") {}
    int convert(const std::vector<std::string>& rule_lines, const std::vector<std::string>& list_lines)
    {
        std::remove(work.file("damage.err").c_str());
        std::remove(work.file("list.err").c_str());
        apt_table_clear_all(state->apertures);
        frame_test::write_file(rule, frame_test::join_lines(rule_lines));
        frame_test::write_file(list, frame_test::join_lines(list_lines));
        return arl_convert(state, list.c_str(), rule.c_str());
    }
    std::int32_t size_x(int dcode) { return apt_size_x(apt_table_get(state->apertures, apt_index_of_dcode(dcode))); }
};

TEST_F(NcOutArlDamage, TheValidRuleAndListConvert)
{
    ASSERT_EQ(convert(kArldRule, kArldList), 1);
    EXPECT_EQ(errors_of("damage.err"), "");
    EXPECT_EQ(errors_of("list.err"), "");
    ASSERT_TRUE(defined(10));
    EXPECT_EQ(size_x(10), 10 * kArldMil);
    ASSERT_TRUE(defined(11));
    EXPECT_EQ(size_x(11), 20 * kArldMil);
}

TEST_F(NcOutArlDamage, ADamagedRuleValueStopsTheConversionAndNamesItsLine)
{
    struct Case {
        int line;  // from 1
        const char* text;
        const char* message;
    } cases[] = {
        {2, "HEADER one", "HEADER record: field 2 (line count) \"one\" is not a number"},
        {2, "HEADER", "HEADER record: 1 field(s) where 2 belong"},
        {2, "HEADER 1e300", "HEADER record: field 2 (line count) \"1e300\" is outside 0 to 2147483647"},
        {2, "HEADER -4000000000", "HEADER record: field 2 (line count) \"-4000000000\" is outside 0 to"},
        {2, "HEADER nan", "HEADER record: field 2 (line count) \"nan\" is not a number"},
        {2, "HEADER 1 1", "HEADER record: 3 field(s) where 2 belong"},
        {3, "VERSION x", "VERSION record: field 2 (version) \"x\" is not a number"},
        {3, "VERSION 1e300", "VERSION record: field 2 (version) \"1e300\" is outside"},
        {4, "SCALE two", "SCALE record: field 2 (scale) \"two\" is not a number"},
        {4, "SCALE", "SCALE record: 1 field(s) where 2 belong"},
        {4, "SCALE nan", "SCALE record: field 2 (scale) \"nan\" is not a number"},
        {4, "SCALE 1e400", "SCALE record: field 2 (scale) \"1e400\" is not a number"},
        {4, "SCALE -4000000000", "SCALE record: field 2 (scale) \"-4000000000\" is not above 0"},
        {4, "SCALE 1x", "SCALE record: field 2 (scale) \"1x\" is not a number"},
        {8, "NPDELIMITER", "NPDELIMITER record: 1 field(s) where at least 2 belong"},
        {8, "NPDELIMITER 4x", "NPDELIMITER record: field 2 (character code) \"4x\" is not a number"},
        {8, "NPDELIMITER 300", "NPDELIMITER record: field 2 (character code) \"300\" is outside 1 to 255"},
        {8, "NPDELIMITER 44 1e300", "NPDELIMITER record: field 3 (character code) \"1e300\" is outside 1 to 255"},
        {9, "FMT_SKIPUNTIL -4000000000 Apertures $SKIPE",
         "FMT_SKIPUNTIL record: field 2 (line count) \"-4000000000\" is outside 0 to"},
        {9, "FMT_SKIPUNTIL 1.5 Apertures $SKIPE", "FMT_SKIPUNTIL record: field 2 (line count) \"1.5\" is not a whole"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = kArldRule;
        lines[std::size_t(c.line - 1)] = c.text;
        // the table as it was before: one aperture of an earlier load
        std::vector<std::string> before = kArldList;
        before[4] = "D40,R,4,4";
        before.pop_back();
        ASSERT_EQ(convert(kArldRule, before), 1);
        ASSERT_TRUE(defined(40));
        frame_test::write_file(rule, frame_test::join_lines(lines));
        std::remove(work.file("damage.err").c_str());
        frame_test::write_file(list, frame_test::join_lines(kArldList));
        EXPECT_EQ(arl_convert(state, list.c_str(), rule.c_str()), 0) << c.text;
        const std::string errors = errors_of("damage.err");
        const std::string entry = "Line " + std::to_string(c.line) + ": " + c.message;
        EXPECT_EQ(errors.rfind("Cannot convert the following lines in file \"" + rule + "\":\n", 0), 0u) << errors;
        EXPECT_NE(errors.find(entry), std::string::npos) << c.text << "\n" << errors;
        EXPECT_FALSE(defined(10)) << c.text;
        EXPECT_TRUE(defined(40)) << c.text;
        EXPECT_EQ(size_x(40), 4 * kArldMil) << c.text;
        EXPECT_FALSE(frame_test::exists(work.file("list.err"))) << c.text;
    }
}

TEST_F(NcOutArlDamage, ListNumbersAreReadWholeAndNeverClamped)
{
    struct Case {
        const char* text;  // line 5, in place of D10's
        const char* message;
    } cases[] = {
        {"D10,R,1e300,10", "Line 5: $XSIZE \"1e300\" is beyond the database limit of 715000000 units \n"},
        {"D10,R,10,-4000000000", "Line 5: $YSIZE \"-4000000000\" is beyond the database limit"},
        {"D4000000000,R,10,10", "Line 5: $DCODE \"4000000000\" is outside 0 to 2147483647 \n"},
        {"D-4000000000,R,10,10", "Line 5: $DCODE \"-4000000000\" is outside 0 to 2147483647 \n"},
        {"D10,R,10abc,10", "Line 5: No Matching Format Found \n"},
        {"D10,R,10,10abc", "Line 5: No Matching Format Found \n"},
        {"D10,R,nan,10", "Line 5: No Matching Format Found \n"},
        {"D10,R,10", "Line 5: No Matching Format Found \n"},
        {"D10,R,1", "Line 5: No Matching Format Found \n"},
        {"D10,R,1e400,10", "Line 5: $XSIZE \"1e400\" is not a number \n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = kArldList;
        lines[4] = c.text;
        EXPECT_EQ(convert(kArldRule, lines), 1) << c.text;
        const std::string errors = errors_of("list.err");
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.text << "\n" << errors;
        EXPECT_NE(errors.find(std::string(c.text) + "\n"), std::string::npos) << errors;
        EXPECT_FALSE(defined(10)) << c.text;
        // the other lines are converted as before
        EXPECT_TRUE(defined(11)) << c.text;
        EXPECT_EQ(size_x(11), 20 * kArldMil) << c.text;
    }
}

TEST_F(NcOutArlDamage, ExponentFormsReadAsTheirValue)
{
    std::vector<std::string> lines = kArldList;
    lines[4] = "D10,R,1e1,2.5E-1 trailing words";
    ASSERT_EQ(convert(kArldRule, lines), 1);
    EXPECT_EQ(errors_of("list.err"), "");
    ASSERT_TRUE(defined(10));
    EXPECT_EQ(size_x(10), 10 * kArldMil);
    // a rule's scale written with an exponent
    std::vector<std::string> rule = kArldRule;
    rule[3] = "SCALE 2e0";
    ASSERT_EQ(convert(rule, kArldList), 1);
    EXPECT_EQ(size_x(11), 40 * kArldMil);
}

}  // namespace

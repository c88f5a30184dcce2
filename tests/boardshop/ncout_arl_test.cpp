// Aperture lists converted by rule files: units and their sizes, a FORMAT
// line making its aperture, custom formats tried last in reverse order,
// long lines, lines no format takes, the error files' heading and entries,
// rule faults, and the load that keeps the table when the rule or the list
// is missing.
#include <string>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "frame/frame.h"
#include "frame_ui_fixture.h"
#include "ncout_arl_fixture.h"
#include "photoplot/gbr_export.h"
#include "photoplot/photoplot.h"

namespace {

constexpr std::int32_t kArltMil = 12700;

class NcOutArl : public ncout_arl_test::ArlState {
protected:
    NcOutArl() : ArlState("list.arl", "apertures.txt") {}
    int convert(const std::string& rule_text, const std::string& list_text)
    {
        frame_test::write_file(rule, rule_text);
        frame_test::write_file(list, list_text);
        return arl_convert(state, list.c_str(), rule.c_str());
    }
    Aperture* at(int dcode) { return apt_table_get(state->apertures, apt_index_of_dcode(dcode)); }
    std::string list_errors() { return errors_of("apertures.err"); }
    std::string rule_errors() { return errors_of("list.err"); }
};

TEST_F(NcOutArl, InchUnitReadsSmallValuesAsInchesAndLargeOnesAsMils)
{
    ASSERT_EQ(convert("S_ROUND R\nUNIT INCH\nFMT_ROUND D$DCODE $SHAPE $XSIZE\n", "D10 R 0.010\nD11 R 10\n"), 1);
    ASSERT_TRUE(defined(10));
    EXPECT_EQ(apt_type(at(10)), kAptRound);
    EXPECT_EQ(apt_size_x(at(10)), 10 * kArltMil);
    ASSERT_TRUE(defined(11));
    EXPECT_EQ(apt_size_x(at(11)), 10 * kArltMil);
    EXPECT_EQ(list_errors(), "");
}

TEST_F(NcOutArl, UnitsScaleDelimitersAndFormatLines)
{
    const std::string rules =
        "# a comment line\n"
        "NAME test rule\n"
        "HEADER 1\n"
        "UNIT MM\n"
        "SCALE 2\n"
        "DELIMITER ,\n"
        "S_RECTANGLE RECT\n"
        "S_ROUND CIRCLE\n"
        "U_MIL MILS\n"
        "FMT_UNIT UNITS: $UNIT\n"
        "FORMAT D$DCODE $SHAPE $XSIZE $YSIZE\n"
        "FMT_SKIP $SKIP comment $SKIPE\n";
    const std::string apertures =
        "header line that is passed over\n"
        "D12,RECT,1.5,0.5\n"
        "\n"
        "   x comment anything at all\n"
        "UNITS: MILS\n"
        "D13,CIRCLE,8,8\n";
    ASSERT_EQ(convert(rules, apertures), 1);
    ASSERT_TRUE(defined(12));
    EXPECT_EQ(apt_type(at(12)), kAptRectangle);
    // 1.5 mm times the scale 2 is 3 mm
    EXPECT_EQ(apt_size_x(at(12)), 3 * 500000);
    ASSERT_TRUE(defined(13));
    EXPECT_EQ(apt_size_x(at(13)), 16 * kArltMil);
    EXPECT_EQ(list_errors(), "");
}

TEST_F(NcOutArl, CustomFormatsAreTriedLastTheLaterOneFirst)
{
    // defined before the round format; the first never applies (no number),
    // which would stop the line from making anything if it came first
    const std::string rules = "S_ROUND R\nUNIT MILS\nFMT_CUSTOM $SKIP $SKIP $SKIP\nFMT_CUSTOM D$DCODE $SKIP $SKIP\n"
                              "FMT_ROUND D$DCODE $SHAPE $XSIZE\n";
    ASSERT_EQ(convert(rules, "D21 R 20\nD22 X 5\n"), 1);
    ASSERT_TRUE(defined(21));
    EXPECT_EQ(apt_size_x(at(21)), 20 * kArltMil);
    // the second custom format took D22: the table cannot make a custom aperture from a list
    const std::string errors = list_errors();
    EXPECT_NE(errors.find("Line 2: Error Creating Aperture:  "), std::string::npos) << errors;
    EXPECT_EQ(errors.find("No Matching Format Found"), std::string::npos) << errors;
}

TEST_F(NcOutArl, ErrorFilesHoldTheirHeadingAndEntries)
{
    const std::string long_line(1100, 'x');
    ASSERT_EQ(convert("S_ROUND R\nFMT_ROUND D$DCODE $SHAPE $XSIZE\n", "D30 R 10\n" + long_line + "\nD31 Q 4\n"), 1);
    EXPECT_TRUE(defined(30));
    const std::string expected = "Cannot convert the following lines in file \"" + list + "\":\n" +
                                 "Line 2: Line too long. \n" + std::string(1023, 'x') + "\n" +
                                 "*** Line too long. ***\n"
                                 "Line 3: No Matching Format Found \nD31 Q 4\n";
    EXPECT_EQ(list_errors(), expected);
}

TEST_F(NcOutArl, WithoutFormatsEveryLineIsReported)
{
    ASSERT_EQ(convert("S_ROUND R\n", "D10 R 5\n\nD11 R 6\n"), 1);
    const std::string errors = list_errors();
    EXPECT_NE(errors.find("Line 1: No Matching Format Found \nD10 R 5\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Line 3: No Matching Format Found \nD11 R 6\n"), std::string::npos) << errors;
    EXPECT_FALSE(defined(10));
}

TEST_F(NcOutArl, RuleFaultsStopTheConversion)
{
    const std::string word(200, 'w');
    frame_test::write_file(list, "D1 R 5\n");
    struct Case {
        std::string rule_text, message;
    } cases[] = {
        {"BOGUS word\n", "Line 1: Type Not Recognized \nBOGUS word\n"},
        {"VERSION 2\n", "Line 1: Illegal version number\n \nVERSION 2\nIllegal version number\n"},
        {"FORMAT D$DCODE $NOSUCH\n", "Line 1: Unknown field or subfield in ARL file:  FORMAT D$DCODE $NOSUCH \n"},
        {"S_ROUND " + word + "\n", "Line 1: Word too long. \n"},
        {"S_ROUND " + std::string(100, 'n') + "\n", "Line 1: Name too long. \n"},
    };
    for (const Case& c : cases) {
        std::remove(work.file("list.err").c_str());
        frame_test::write_file(rule, c.rule_text);
        EXPECT_EQ(arl_convert(state, list.c_str(), rule.c_str()), 0) << c.rule_text;
        const std::string errors = rule_errors();
        EXPECT_EQ(errors.rfind("Cannot convert the following lines in file \"" + rule + "\":\n", 0), 0u) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_FALSE(frame_test::exists(work.file("apertures.err")));
    }
}

TEST_F(NcOutArl, MissingRuleOrListKeepsTheTableOnLoad)
{
    ASSERT_EQ(convert("S_ROUND R\nFMT_ROUND D$DCODE $SHAPE $XSIZE\n", "D40 R 10\n"), 1);
    ASSERT_TRUE(defined(40));
    // a rule that is not there: the message, the table kept
    EXPECT_EQ(arl_find_rule_file(work.file("missing.arl").c_str()), 0);
    plat::expect_box("Cannot find rule file:", plat::IDOK);
    EXPECT_EQ(mc_load_aperfile(state, list.c_str()), 0);
    EXPECT_TRUE(defined(40));
    // a list that is not there: reported, the table kept
    EXPECT_EQ(mc_set_arlfile(rule.c_str()), 1);
    EXPECT_STREQ(arl_rule_file_path(), rule.c_str());
    plat::expect_box("Cannot open the aperture list", plat::IDOK);
    EXPECT_EQ(mc_load_aperfile(state, work.file("none.txt").c_str()), 0);
    EXPECT_TRUE(defined(40));
    // a good load empties the table first; a merge keeps it; each keeps
    // its list as the design's aperture file
    gbr_export_gap_name()[0] = '\0';
    frame_test::write_file(list, "D41 R 12\n");
    EXPECT_EQ(mc_load_aperfile(state, list.c_str()), 1);
    EXPECT_FALSE(defined(40));
    EXPECT_TRUE(defined(41));
    EXPECT_STREQ(gbr_export_gap_name(), list.c_str());
    const std::string second = work.file("second.txt");
    frame_test::write_file(second, "D42 R 14\n");
    EXPECT_EQ(mc_merge_aperfile(state, second.c_str(), 1), 1);
    EXPECT_TRUE(defined(41));
    EXPECT_TRUE(defined(42));
    EXPECT_STREQ(gbr_export_gap_name(), second.c_str());
    gbr_export_gap_name()[0] = '\0';
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcOutArl, MultipleDefinitionsSkipUntilAndEndOfList)
{
    const std::string rules = "S_ROUND R\nUNIT MILS\nMULT_DEFS_PER_LINE\nFMT_SKIPUNTIL 1 Aperture $SKIPE\n"
                              "FMT_ROUND D$DCODE $SHAPE $XSIZE\nFMT_SKIPEOF END\n";
    const std::string apertures = "junk\nmore junk\nAperture list\n----\nD50 R 5 D51 R 6\nEND\nD52 R 7\n";
    ASSERT_EQ(convert(rules, apertures), 1);
    EXPECT_TRUE(defined(50));
    EXPECT_TRUE(defined(51));
    EXPECT_FALSE(defined(52));
    EXPECT_EQ(list_errors(), "");
    // nothing after the skip: the list had no aperture
    ASSERT_EQ(convert(rules, "junk\n"), 1);
    EXPECT_NE(list_errors().find("No aperture was found in " + list + " using rule file " + rule + "."),
              std::string::npos);
}

}  // namespace

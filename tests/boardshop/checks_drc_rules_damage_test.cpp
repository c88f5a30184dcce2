// Damaged DRC rules files: a flag, value, unit, selector or keyword that is
// not whole, a field deleted or a line cut fails the read with its line and
// record named, and the pass (and a loaded pass list) stays as it was; the
// valid file still reads the same.
#include <string>
#include <vector>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/import_guard.h"
#include "model/model.h"

#include "checks_drc_util.h"
#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

const std::vector<std::string> kDrdValid = {
    "DRC_Rules_File_V2",                         // 1
    "Pass_Name Fine Pitch",                      // 2
    "Data_Format English",                       // 3
    "Track_To_Track 1 8",                        // 4
    "Track_To_Pad 1 7.5e0",                      // 5
    "Redundant_Pad 1",                           // 6
    "Track_to_Track_DcodeFilter 10-20,35",       // 7
    "Lyr_List_Generic_Lyr [Outer Electrical]",   // 8
    "Drill_Pad_Drill_Lyr [NC Primary]",          // 9
};

// A pass with values of its own, so that a refused read shows it kept them.
class ChkDrcRulesDamage : public drc_test::DrcPassState {
protected:
    void SetUp() override
    {
        DrcPassState::SetUp();
        drc_text_set(pass->name, "Before");
        pass->trk2trk = 3 * 12700;
        pass->checks = 1;
    }
    std::string file(const std::string& text) { return DrcPassState::file("r.drc", text); }
};

TEST_F(ChkDrcRulesDamage, TheValidFileReadsItsFields)
{
    const std::string path = file(frame_test::join_lines(kDrdValid));
    ASSERT_EQ(drc_rules_read(state, path.c_str(), pass), 0) << drc_rules_fault()->what;
    EXPECT_STREQ(pass->name, "Fine Pitch");
    EXPECT_EQ(pass->trk2trk, 8 * 12700);
    EXPECT_EQ(pass->trk2pad, 7 * 12700 + 12700 / 2);
    EXPECT_EQ(pass->checks & (4u | 2u | 64u), 4u | 2u | 64u);
    EXPECT_STREQ(pass->t2t_filter, "10-20,35");
    ASSERT_NE(pass->layers.first, nullptr);
    EXPECT_EQ(pass->layers.first->type, 33);
    EXPECT_EQ(pass->drill2pad_drill_lyr.type, 21);
}

TEST_F(ChkDrcRulesDamage, ADamagedLineFailsTheReadAndKeepsThePass)
{
    struct Case {
        int line;  // from 1
        std::string text;
        const char* message;
    } cases[] = {
        {4, "Track_To_Track one 8", "Track_To_Track record: field 2 (flag) \"one\" is not a number"},
        {4, "Track_To_Track 1 eight", "Track_To_Track record: field 3 (value) \"eight\" is not a number"},
        {4, "Track_To_Track 1", "Track_To_Track record: 2 field(s) where 3 belong"},
        {4, "Track_To_Track 1 8 8", "Track_To_Track record: 4 field(s) where 3 belong"},
        {4, "Track_To_Track 1 1e300", "field 3 (value) \"1e300\" is beyond the database limit"},
        {4, "Track_To_Track 1 -4000000000", "field 3 (value) \"-4000000000\" is beyond the database limit"},
        {4, "Track_To_Track 1 nan", "field 3 (value) \"nan\" is not a number"},
        {4, "Track_To_Track 1e300 8", "field 2 (flag) \"1e300\" is outside"},
        {4, "Track_To_Track 1 8x", "field 3 (value) \"8x\" is not a number"},
        {4, "Track_To_Tr", "Track_To_Tr record: the keyword is not one of a DRC rules file"},
        {4, "1 8", "1 record: the keyword is not one of a DRC rules file"},
        {3, "Data_Format", "Data_Format record: 1 field(s) where 2 belong"},
        {3, "Data_Format Engl", "Data_Format record: field 2 (unit) \"Engl\" is not a word this record takes"},
        {6, "Redundant_Pad", "Redundant_Pad record: 1 field(s) where 2 belong"},
        {6, "Redundant_Pad x", "Redundant_Pad record: field 2 (flag) \"x\" is not a number"},
        {8, "Lyr_List_Generic_Lyr [Outer Elec",
         "Lyr_List_Generic_Lyr record: field 2 (layer selector) \"[Outer\" is not a layer type or group"},
        {9, "Drill_Pad_Drill_Lyr", "Drill_Pad_Drill_Lyr record: 1 field(s) where at least 2 belong"},
        {2, "Pass_Name " + std::string(90, 'n'), "Pass_Name record: the pass name is longer than 79 characters"},
        {1, "DRC_Rules_File_V2 DRC_Rules_File_V2", "DRC_Rules_File_V2 record: 2 field(s) where 1 belong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines = kDrdValid;
        lines[std::size_t(c.line - 1)] = c.text;
        DrcPass* before = drc_pass_copy(pass);
        const std::string path = file(frame_test::join_lines(lines));
        EXPECT_EQ(drc_rules_read(state, path.c_str(), pass), 1);
        EXPECT_EQ(drc_rules_fault()->line, c.line);
        EXPECT_NE(std::string(drc_rules_fault()->what).find(c.message), std::string::npos)
            << drc_rules_fault()->what;
        EXPECT_STREQ(drc_rules_fault_file(), path.c_str());
        EXPECT_EQ(drc_pass_equal(pass, before), 1) << "the pass is kept";
        EXPECT_STREQ(pass->name, "Before");
        drc_pass_free(before);
    }
}

TEST_F(ChkDrcRulesDamage, OlderFormatValuesAreReadWhole)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"Metric_Pad_To_Pad 0.2x", "Metric_Pad_To_Pad record: field 2 (value) \"0.2x\" is not a number"},
        {"Metric_Pad_To_Pad", "Metric_Pad_To_Pad record: 1 field(s) where 2 belong"},
        {"Metric_Pad_To_Pad 1e300", "field 2 (value) \"1e300\" is beyond the database limit"},
        {"English_Min_Pad_Size nan", "field 2 (value) \"nan\" is not a number"},
        {"English_Min_Pad_Size -4000000000", "field 2 (value) \"-4000000000\" is beyond the database limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DrcPass* before = drc_pass_copy(pass);
        const std::string path = file(std::string("English_Track_To_Track 10\n") + c.text + "\n");
        EXPECT_EQ(drc_rules_read(state, path.c_str(), pass), 1);
        EXPECT_EQ(drc_rules_fault()->line, 2);
        EXPECT_NE(std::string(drc_rules_fault()->what).find(c.message), std::string::npos)
            << drc_rules_fault()->what;
        EXPECT_EQ(drc_pass_equal(pass, before), 1);
        drc_pass_free(before);
    }
    // an exponent reads as its value; other lines are passed over as before
    const std::string path = file("Metric_Pad_To_Pad 2e-1\nnot a rule line\n\n");
    EXPECT_EQ(drc_rules_read(state, path.c_str(), pass), 0);
    EXPECT_EQ(pass->pad2pad, 100000);
}

TEST_F(ChkDrcRulesDamage, AFailedLoadKeepsThePassList)
{
    DrcPass* p = drc_pass_new();
    drc_text_set(p->name, "Fine Pitch");
    p->trk2trk = 4 * 12700;
    drc_pass_append(state, p);
    std::vector<std::string> lines = kDrdValid;
    lines[3] = "Track_To_Track 1 1e300";
    EXPECT_EQ(drc_load_pass(state, file(frame_test::join_lines(lines)).c_str()), 0);
    DrcPass* kept = drc_pass_find(state, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->trk2trk, 4 * 12700);
    EXPECT_EQ(drc_pass_find(state, 1), nullptr);
}

}  // namespace

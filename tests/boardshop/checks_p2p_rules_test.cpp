// Part-to-part spacing rules: numbering, text forms, the file form written
// and read back byte for byte, merging, bounded words, the macro commands
// and loading a ".p2p" file through the file dialog.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "design/design.h"
#include "design_fixture.h"
#include "frame_ui_fixture.h"
#include "plat/testdriver.h"

namespace {

// Gives each test a footprint library holding SOIC8 and QFP44 and a rule list of its own, apart
// from the design's list. The write and read helpers pass rules through real files under home, so
// text forms are compared as they stand on disk.
class ChkP2p : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        library = lib_fp_list_new("parts");
        soic = lib_fp_create(library, "SOIC8");
        qfp = lib_fp_create(library, "QFP44");
        rules = lst_new_counted();
    }
    void TearDown() override
    {
        // The rules go before the library, because part1 and part2 of a rule point at footprints
        // the library holds.
        drc_part_spacing_list_free(rules);
        lib_fp_list_free(state, library);
        frame_ui::Fixture::TearDown();
    }
    std::string write(ListHead* list)
    {
        const std::string path = home.file("rules.p2p");
        std::FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_EQ(drc_part_spacing_write(f, list), 0);
        // Closing flushes the buffered text; read_file opens the path afresh and could otherwise
        // see a short file.
        std::fclose(f);
        return frame_test::read_file(path);
    }
    // reads the text (after its first line) into the list
    int read(const std::string& text, ListHead* list, int merge)
    {
        const std::string path = home.file("in.p2p");
        frame_test::write_file(path, text);
        std::FILE* f = std::fopen(path.c_str(), "r");
        char head[64] = {};
        // The section's header word is consumed here, so the reader starts at what follows it. The
        // width 63 leaves room in head for the terminating null.
        EXPECT_EQ(std::fscanf(f, "%63s", head), 1);
        const int r = drc_part_spacing_read(state, f, library, list, merge);
        std::fclose(f);
        return r;
    }
    LibList* library = nullptr;
    FootprintDef* soic = nullptr;
    FootprintDef* qfp = nullptr;
    ListHead* rules = nullptr;
};

TEST_F(ChkP2p, NumbersTextsAndTheFileForm)
{
    EXPECT_EQ(write(rules), "*DRC_PART2PART_CHECKS\n*END_PART2PART_CHECKS\n") << "an empty list";
    PartSpacingCheck* r1 = drc_part_spacing_new(rules);
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->number, 1);
    // The default clearance is 10 mil, at 12700 units to the mil.
    EXPECT_EQ(r1->clearance, 127000);
    // Renumbering the rules to 2 and 7 shows that the next number continues from 7 and gives 8;
    // numbering by count would give 3.
    r1->number = 2;
    drc_part_spacing_new(rules)->number = 7;
    EXPECT_EQ(drc_part_spacing_new(rules)->number, 8);
    drc_part_spacing_clear(rules);
    PartSpacingCheck* r = drc_part_spacing_new(rules);
    r->number = 3;
    // The angle bits 1, 2, 4 and 8 are 0, 90, 180 and 270 degrees, so 1 | 4 prints as "0|180". The
    // mask left as created prints as "ANY", and a null footprint prints as "All".
    r->angles1 = 1 | 4;
    r->part2 = soic;
    r->kind = 2;
    r->clearance = 254000;
    char line[256];
    EXPECT_STREQ(drc_part_spacing_text(r, line, sizeof line), "3:  All ( 0|180 ) <-> SOIC8 ( ANY )  O2P - 254000");
    // Created after rule 3, this one takes number 4 and keeps the default clearance, which is why
    // the second line below ends in 127000.
    PartSpacingCheck* odd = drc_part_spacing_new(rules);
    odd->kind = 1;
    odd->part1 = qfp;
    odd->angles1 = 2 | 8;
    const std::string text = write(rules);
    EXPECT_EQ(text, "*DRC_PART2PART_CHECKS\n"
                    "DRC_PART2PART_CHECK 3:  All ( 0|180 ) <-> SOIC8 ( ANY )  O2P - 254000\n"
                    "DRC_PART2PART_CHECK 4:  QFP44 ( 90|270 ) <-> All ( ANY )  P2P - 127000\n"
                    "*END_PART2PART_CHECKS\n");
    // read back into an empty list, written again byte for byte
    ListHead* again = lst_new_counted();
    // With merge 0 the numbers 3 and 4 are kept from the file, and the footprint names are looked
    // up in the library. Both are needed for the second write to match.
    EXPECT_EQ(read(text, again, 0), 1);
    EXPECT_EQ(write(again), text);
    // The fixture frees only its own list, so a list made inside a test is freed there.
    drc_part_spacing_list_free(again);
}

TEST_F(ChkP2p, ReadingMergesAndBoundsItsWords)
{
    for (int i = 0; i < 5; ++i)
        drc_part_spacing_new(rules);
    // an angle or kind the rules are not written with is damage: its line
    // is passed over, not read as every angle or the first kind
    const std::string two = "*DRC_PART2PART_CHECKS\n"
                            "DRC_PART2PART_CHECK 1:  NOSUCH ( 90|270 ) <-> QFP44 ( ANY )  P2O - 5\n"
                            "DRC_PART2PART_CHECK 2:  ABCDEFGHIJKLMNOPQRSTU ( 0|90|180|270 ) <-> SOIC8 ( 0 )  O2O - 6\n"
                            "DRC_PART2PART_CHECK 3:  QFP44 ( 90|270|45 ) <-> SOIC8 ( 0 )  O2O - 7\n"
                            "DRC_PART2PART_CHECK 4:  QFP44 ( 0|90|180|270|0 ) <-> SOIC8 ( 0 )  O2O - 8\n"
                            "DRC_PART2PART_CHECK 5:  QFP44 ( 0 ) <-> SOIC8 ( 1e300 )  O2O - 9\n"
                            "DRC_PART2PART_CHECK 6:  QFP44 ( 0 ) <-> SOIC8 ( 0 )  P2PP - 10\n"
                            "*END_PART2PART_CHECKS\n";
    // Four of the six lines are passed over: an unknown angle 45, a fifth angle word, the angle
    // 1e300 and the kind P2PP. The result is still 1. The two good rules join the five present,
    // making 7, and merging renumbers them from 1 and 2 to 6 and 7.
    EXPECT_EQ(read(two, rules, 1), 1);
    EXPECT_EQ(rules->count, 7);
    PartSpacingCheck* six = drc_part_spacing_find(rules, 6);
    PartSpacingCheck* seven = drc_part_spacing_find(rules, 7);
    ASSERT_NE(six, nullptr);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(six->part1, nullptr) << "an unknown footprint is every footprint";
    EXPECT_EQ(six->angles1, 2u | 8u);
    EXPECT_EQ(six->part2, qfp);
    EXPECT_EQ(six->kind, 3);
    EXPECT_EQ(six->clearance, 5);
    EXPECT_EQ(seven->part1, nullptr) << "an over-long name matches no footprint";
    // The fields after the over-long name still land in their places: all four angles give 1 + 2 +
    // 4 + 8 = 15, then the footprint, kind and clearance follow.
    EXPECT_EQ(seven->angles1, 15u);
    EXPECT_EQ(seven->kind, 0);
    EXPECT_EQ(seven->part2, soic);
    EXPECT_EQ(seven->clearance, 6);
    // a section cut short keeps what was read; a line cut short is skipped
    // without taking the lines after it
    ListHead* cut = lst_new_counted();
    // The end line is absent, yet the read succeeds. Rules 5 and 7 break off inside their angles
    // and are dropped, which leaves 4 and 6 under their own numbers.
    EXPECT_EQ(read("*DRC_PART2PART_CHECKS\nDRC_PART2PART_CHECK 4:  All ( ANY ) <-> All ( ANY )  O2O - 9\n"
                   "DRC_PART2PART_CHECK 5:  All ( AN\n"
                   "DRC_PART2PART_CHECK 6:  All ( ANY ) <-> All ( ANY )   - 7\n"
                   "DRC_PART2PART_CHECK 7:  All ( 90",
                   cut, 0),
              1);
    EXPECT_EQ(cut->count, 2);
    EXPECT_NE(drc_part_spacing_find(cut, 4), nullptr);
    ASSERT_NE(drc_part_spacing_find(cut, 6), nullptr) << "a rule without kind text";
    EXPECT_EQ(drc_part_spacing_find(cut, 6)->clearance, 7);
    drc_part_spacing_list_free(cut);
}

TEST_F(ChkP2p, MacroCommandsEditTheList)
{
    // Setting a value on an absent number returns 0 and creates no rule; the count of 2 further
    // down depends on that.
    EXPECT_EQ(mc_analysis_set_part2part_clear(state, rules, 2, 5), 0) << "no rule 2 yet";
    mc_analysis_add_part2part_check(state, rules, 2);
    mc_analysis_add_part2part_check(state, rules, 5);
    mc_analysis_set_part2part_type(state, rules, 2, 1);
    mc_analysis_set_part2part_fp1(state, library, rules, 2, "QFP44");
    mc_analysis_set_part2part_fp2(state, library, rules, 2, "All");
    // The angle commands take the bit mask, not degrees: 4 prints as 180 and 8 as 270.
    mc_analysis_set_part2part_ang1(state, rules, 2, 4);
    mc_analysis_set_part2part_ang2(state, rules, 2, 8);
    mc_analysis_set_part2part_clear(state, rules, 2, 1234);
    char line[256];
    EXPECT_STREQ(drc_part_spacing_text(drc_part_spacing_find(rules, 2), line, sizeof line),
                 "2:  QFP44 ( 180 ) <-> All ( 270 )  P2P - 1234");
    // adding an existing number replaces the rule by a fresh one at the end
    mc_analysis_add_part2part_check(state, rules, 2);
    EXPECT_EQ(static_cast<PartSpacingCheck*>(rules->last)->number, 2);
    EXPECT_EQ(drc_part_spacing_find(rules, 2)->kind, 0);
    EXPECT_EQ(rules->count, 2);
    mc_analysis_del_part2part_check(state, rules, 5);
    EXPECT_EQ(rules->count, 1);
    // With one rule left both ends of the list must meet on it, so this also checks that deletion
    // mended the links.
    EXPECT_EQ(rules->first, rules->last);
}

TEST_F(ChkP2p, LoadingAWrongFileKeepsTheRules)
{
    drc_part_spacing_new(rules);
    drc_part_spacing_new(rules);
    const std::string wrong = home.file("wrong.p2p");
    frame_test::write_file(wrong, "*SOMETHING_ELSE\n");
    plat::expect_file("open", {wrong});
    plat::expect_box("Data format in file", plat::kDefaultButton);
    // A wrong first word must be noticed before the list is emptied: merge 0 replaces the rules,
    // and here both have to survive.
    EXPECT_EQ(drc_part_spacing_load(state, main, library, rules, 0), 0);
    EXPECT_EQ(rules->count, 2);
    const std::string good = home.file("good.p2p");
    frame_test::write_file(good, "*DRC_PART2PART_CHECKS\nDRC_PART2PART_CHECK 9:  All ( ANY ) <-> All ( ANY )  O2O - 9\n"
                                 "*END_PART2PART_CHECKS\n");
    plat::expect_file("open", {good});
    EXPECT_EQ(drc_part_spacing_load(state, main, library, rules, 0), 1);
    // The successful load replaces the two old rules instead of adding to them, and the new one
    // keeps number 9 from the file.
    EXPECT_EQ(rules->count, 1);
    EXPECT_NE(drc_part_spacing_find(rules, 9), nullptr);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// ---- the dialog --------------------------------------------------------------------

class ChkP2pDialog : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        // These rules belong to the design's own list, so they are cleared while state is still
        // up, before the base fixture takes it down.
        drc_part_spacing_clear(drc_part_spacing_checks(state));
        design_test::StartedDesign::TearDown();
    }
};

// Collects the text of the logged macro entries in log order, so a test can check both which
// commands the dialog posted and their sequence.
std::vector<std::string> chk_p2p_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

TEST_F(ChkP2pDialog, DialogCloseDeletesThenSetsTheClearance)
{
    ListHead* design = drc_part_spacing_checks(state);
    drc_part_spacing_new(design);
    drc_part_spacing_new(design);
    using namespace plat::ui;
    // Row 1 of the list is rule 2, which 1002 deletes; row 0 is then rule 1. Tab takes the focus
    // off the clearance field before 1041 closes the dialog.
    plat::expect_dialog("DRC_FP_DLG", {select(1000, 1), click(1002), select(1000, 0), type(1034, "20"),
                                       key(plat::VK_TAB), click(1041)});
    EXPECT_EQ(drc_part_spacing_dialog_open(state), 1041);
    // The deletion comes first, and 20 mil arrives as 20 * 12700 = 254000.
    EXPECT_EQ(chk_p2p_posted(),
              (std::vector<std::string>{"analysis_del_part2part_check@ 2", "analysis_set_part2part_clear@ 1 254000"}));
    EXPECT_EQ(design->count, 1);
    EXPECT_EQ(drc_part_spacing_find(design, 1)->clearance, 254000);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ChkP2pDialog, DialogCancelPostsNothingAndZeroIsRefused)
{
    ListHead* design = drc_part_spacing_checks(state);
    drc_part_spacing_new(design);
    using namespace plat::ui;
    // the refused text stays in the field: a good one is typed before Cancel
    plat::expect_dialog("DRC_FP_DLG", {click(1001), select(1000, 0), type(1034, "0"), key(plat::VK_TAB),
                                       type(1034, "10"), key(plat::VK_TAB), click(1042)});
    // The box has to be queued before the dialog opens, because the whole script runs inside the
    // open call.
    plat::expect_box("Clearance value must be greater then 0!", plat::kDefaultButton);
    EXPECT_EQ(drc_part_spacing_dialog_open(state), 1042);
    EXPECT_TRUE(chk_p2p_posted().empty());
    // The rule added through 1001 is gone after Cancel, so the dialog's edits do not touch the
    // design's list until it is closed with 1041.
    EXPECT_EQ(design->count, 1);
    EXPECT_EQ(drc_part_spacing_find(design, 1)->clearance, 127000);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ChkP2pDialog, EscapeCancelsTheDialog)
{
    ListHead* design = drc_part_spacing_checks(state);
    drc_part_spacing_new(design);
    using namespace plat::ui;
    plat::expect_dialog("DRC_FP_DLG", {click(1001), key(plat::VK_ESCAPE)});
    // Escape gives the same result as the Cancel button, 1042, and likewise drops the added rule.
    EXPECT_EQ(drc_part_spacing_dialog_open(state), 1042);
    EXPECT_TRUE(chk_p2p_posted().empty());
    EXPECT_EQ(design->count, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ChkP2pDialog, DialogWithoutRulesDisablesTheRuleControls)
{
    using namespace plat::ui;
    // Starts as true so that the test fails if the callback never runs.
    bool part_enabled = true;
    std::string clearance;
    // The controls are read from inside the script, while the dialog window exists. The lambda
    // holds references to the two locals, which outlive the open call.
    plat::expect_dialog("DRC_FP_DLG", {call([&](plat::HWND dlg) {
                                           part_enabled = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1010));
                                           clearance = frame_ui::item_text(dlg, 1034);
                                       }),
                                       click(1001), click(1001), click(1042)});
    drc_part_spacing_dialog_open(state);
    EXPECT_FALSE(part_enabled);
    EXPECT_EQ(clearance, "10.0") << "10 mil in the current unit";
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace

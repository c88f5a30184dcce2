// Flying-probe rules: the defaults a new design writes, the section read
// back (layer names with blanks quoted, one-word names as before, unknown
// words passed over, an unended entry dropped), the macro commands and the
// per-layer distances matched by name; the adjacency distance dialogs
// (refusals, OK posting the default and each differing layer, Cancel).
#include <string>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/testdriver.h"
#include "testfix/testfix.h"

#include "design_fixture.h"
#include "design_test_util.h"

namespace {

// Returns the rule's section as text and fails the test if the writer answers anything but 0. The
// tests below compare whole rules by comparing these texts.
std::string fpt_written(const FpRule* rule)
{
    return design_test::written_by([&](std::FILE* f) { EXPECT_EQ(fp_rule_write(rule, f), 0); });
}

TEST(TestfixFpRule, NewRuleWritesTheDefaultsAndNoDistanceBlock)
{
    FpRule* rule = fp_rule_new();
    // With no layer entries the section goes straight from FPRULERAIDOUT to END_FPRULE. 317500 is
    // 25 mils at 12700 units to the mil.
    EXPECT_EQ(fpt_written(rule), "FPRULE\nFPRULEDEFADJDIST 317500\nFPRULEALIGNMENT 0\nFPRULESWAPY 1\nFPRULERAIDOUT 0\n"
                                 "END_FPRULE\n");
    EXPECT_EQ(fp_rule_write(nullptr, nullptr), 0) << "a missing rule writes nothing";
    fp_rule_free(rule);
}

TEST(TestfixFpRule, SectionReadsBackWithQuotedNames)
{
    FpRule* rule = fp_rule_new();
    // All four values differ from those a new rule writes, so one that the reader failed to
    // restore would show in the final text comparison.
    rule->swap_y = 0;
    rule->raid = 1;
    rule->align_both_sides = 1;
    rule->default_distance = 254000;
    // One name without a blank and one with, so that both the bare and the quoted form go through
    // the writer and the reader.
    for (auto [name, d] : {std::pair{"Top", 100000}, std::pair{"Inner 2", 200000}}) {
        FpLayerDist* e = fp_layer_dist_new();
        str_copy_n(e->layer_name, name, sizeof e->layer_name);
        e->distance = d;
        fp_layer_dists_append(&rule->dists, e);
    }
    const std::string text = fpt_written(rule);
    EXPECT_NE(text.find("FPRULE_ADJDISTLYR \"Inner 2\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FPRULE_ADJDISTLYR Top\n"), std::string::npos) << text;

    // read after the opening word; a second read replaces the entries
    FpRule* back = fp_rule_new();
    for (int pass = 0; pass < 2; ++pass) {
        // The cut after the first newline removes the FPRULE line. NEXT is a sentinel: finding it
        // as the next word shows that the reader took END_FPRULE and nothing beyond it.
        std::FILE* f = design_test::stream_of(text.substr(text.find('\n') + 1) + "NEXT");
        EXPECT_EQ(fp_rule_read(back, f), 1);
        EXPECT_EQ(design_test::next_word(f), "NEXT");
        std::fclose(f);
    }
    // If the second pass had appended to the entries of the first, each layer would be written
    // twice here and the texts would differ.
    EXPECT_EQ(fpt_written(back), text);
    fp_rule_free(back);
    fp_rule_free(rule);
}

TEST(TestfixFpRule, OlderOneWordNamesUnknownWordsAndUnendedEntries)
{
    FpRule* rule = fp_rule_new();
    // The text mixes a lower-case keyword, an unknown word with a value, an entry whose value
    // comes before its layer name, and an entry holding 9 that is still open when the next one
    // starts.
    std::FILE* f = design_test::stream_of(
        "fpruleswapy 0 SOMETHING_NEW 7\nFPRULE_ADJDISTS\nFPRULE_ADJDIST\nFPRULE_ADJDISTVAL 5000\n"
        "FPRULE_ADJDISTLYR L2\nEND_FPRULE_ADJDIST\nFPRULE_ADJDIST\nFPRULE_ADJDISTVAL 9\nFPRULE_ADJDIST\n"
        "FPRULE_ADJDISTLYR Bot\nEND_FPRULE_ADJDIST\nEND_FPRULE_ADJDISTS\nEND_FPRULE\n");
    EXPECT_EQ(fp_rule_read(rule, f), 1);
    std::fclose(f);
    EXPECT_EQ(rule->swap_y, 0);
    ASSERT_NE(fp_layer_dists_find(&rule->dists, "L2"), nullptr);
    EXPECT_EQ(fp_layer_dists_find(&rule->dists, "L2")->distance, 5000);
    ASSERT_NE(fp_layer_dists_find(&rule->dists, "Bot"), nullptr);
    EXPECT_EQ(fp_layer_dists_find(&rule->dists, "Bot")->distance, kFpDefaultAdjDistance)
        << "the unended entry's value does not carry over";
    fp_rule_free(rule);
}

class TestfixFpRuleDesign : public design_test::StartedDesign {
protected:
    void TearDown() override
    {
        // The rule belongs to the design, so it is reset while state is still usable, before the
        // base class takes the design down.
        fp_rule_reset(fp_rule_of(state));
        design_test::StartedDesign::TearDown();
    }
};

TEST_F(TestfixFpRuleDesign, MacroCommandsSetTheDesignsRuleAndLayersMatchByName)
{
    FpRule* rule = fp_rule_of(state);
    ASSERT_NE(rule, nullptr);
    LayerRec* l1 = lyr_find(state->current_list, 1);
    LayerRec* l2 = lyr_find(state->current_list, 2);
    ASSERT_TRUE(l1 && l2);
    EXPECT_EQ(mc_flyprobe_setlyradj(state, 100000, 1), 1);
    EXPECT_EQ(mc_flyprobe_setlyradj(state, 500000, 2), 1);
    EXPECT_EQ(mc_flyprobe_setlyradj(state, 120000, 1), 1) << "the same layer's entry changes";
    // Layer 999 is refused with 0, where the accepted calls answer 1.
    EXPECT_EQ(mc_flyprobe_setlyradj(state, 1, 999), 0);
    EXPECT_EQ(fp_layer_adj_distance(state, rule, l1), 120000);
    EXPECT_EQ(fp_layer_adj_distance(state, rule, l2), 500000);
    // Layer 0 was given no entry, so the lookup falls back to the rule's default.
    EXPECT_EQ(fp_layer_adj_distance(state, rule, lyr_find(state->current_list, 0)), kFpDefaultAdjDistance);
    // The largest of the default 317500 and the entries 120000 and 500000. Once the entries are
    // gone, further down, the same call answers the default alone.
    EXPECT_EQ(fp_max_adj_distance(state, rule), 500000);

    // entries follow the name, not the number
    char saved[16];
    str_copy_n(saved, l1->name, sizeof saved);
    // The entry stays in the rule under the old name, so the renamed layer finds no match and gets
    // the default until its name is put back.
    str_copy_n(l1->name, "Renamed", sizeof l1->name);
    EXPECT_EQ(fp_layer_adj_distance(state, rule, l1), kFpDefaultAdjDistance);
    str_copy_n(l1->name, saved, sizeof l1->name);

    FpRule* copy = fp_rule_new();
    // Copied while the rule still holds two layer entries, so the comparison covers the list as
    // well as the single values.
    fp_rule_copy(copy, rule);
    EXPECT_EQ(fpt_written(copy), fpt_written(rule));
    fp_rule_free(copy);

    EXPECT_EQ(mc_flyprobe_setdefadj(state, 200000), 1);
    EXPECT_EQ(rule->dists.first, nullptr) << "a new default removes every layer's entry";
    EXPECT_EQ(fp_max_adj_distance(state, rule), 200000);
    mc_flyprobe_setswapy(state, 0);
    mc_flyprobe_setalign(state, 1);
    mc_flyprobe_setraid(state, 1);
    // Shows the effect of the three commands above together with the new default. Each of the four
    // values now differs from a new rule's, which gives the reset below something to undo.
    EXPECT_EQ(fpt_written(rule), "FPRULE\nFPRULEDEFADJDIST 200000\nFPRULEALIGNMENT 1\nFPRULESWAPY 0\nFPRULERAIDOUT 1\n"
                                 "END_FPRULE\n");
    // clearing the design puts the defaults back
    app_job_reset(state);
    // This still uses the pointer taken at the start of the test, so it relies on app_job_reset
    // restoring the values inside the same rule object.
    EXPECT_EQ(fpt_written(rule), "FPRULE\nFPRULEDEFADJDIST 317500\nFPRULEALIGNMENT 0\nFPRULESWAPY 1\nFPRULERAIDOUT 0\n"
                                 "END_FPRULE\n");
}

}  // namespace

// ---- the adjacency distance dialogs --------------------------------------------------------
namespace {

// Picks the "macro" entries out of the UI log in their order, so a test can check the sequence of
// posted commands too. Direct mc_flyprobe_ calls made as set-up do not appear among them.
std::vector<std::string> fpt_posted()
{
    std::vector<std::string> out;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            out.push_back(e.text);
    return out;
}

class TestfixAdjDialogs : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // The dialogs format distances by these two settings. They are fixed here because the
        // tests expect texts such as "25.0" for 317500.
        state->settings->unit_system = 0;
        state->settings->resolution = 10;
        for (int n = 0; n < 3; ++n)
            ASSERT_NE(lyr_find(state->current_list, n), nullptr);  // made when missing
    }
    void TearDown() override
    {
        fp_rule_reset(fp_rule_of(state));
        design_test::StartedDesign::TearDown();
    }
    // Text of list row i. In these tests row 0 is layer 0 and row 1 is layer 1.
    std::string line(plat::HWND dlg, int i)
    {
        char text[160] = "";
        plat::SendMessage(plat::GetDlgItem(dlg, kFpAdjDlgList), plat::LB_GETTEXT, plat::WPARAM(i), plat::LPARAM(text));
        return text;
    }
    std::string label(int number)
    {
        char text[64] = "";
        lyr_label(lyr_find(state->current_list, number), text);
        return text;
    }
};

// Zero and more than an inch are refused with the message and 25 mils put
// back; a changed default is shown on every layer without its own entry.
TEST_F(TestfixAdjDialogs, DefaultOutsideOneUnitToOneInchIsRefused)
{
    mc_flyprobe_setlyradj(state, 127000, 1);
    // The Tab after each typed value leaves the field, and that is when the value is checked.
    // 1000.1 mils lies just above the limit of one inch.
    plat::expect_dialog(
        "FLYPROBE_ADJDIST_DLG",
        {plat::ui::call([&](plat::HWND dlg) {
             EXPECT_EQ(line(dlg, 0), label(0) + " - 25.0");
             EXPECT_EQ(line(dlg, 1), label(1) + " - 10.0");
         }),
         plat::ui::type(kFpAdjDlgDefault, "0"), plat::ui::key(plat::VK_TAB),
         plat::ui::type(kFpAdjDlgDefault, "1000.1"), plat::ui::key(plat::VK_TAB),
         plat::ui::type(kFpAdjDlgDefault, "30"), plat::ui::key(plat::VK_TAB),
         plat::ui::call([&](plat::HWND dlg) {
             EXPECT_EQ(line(dlg, 0), label(0) + " - 30.0");
             EXPECT_EQ(line(dlg, 1), label(1) + " - 10.0") << "the layer's own entry stays";
         }),
         plat::ui::click(plat::IDCANCEL)});
    // One box for each refused value, 0 and 1000.1; the 30 brings none. Both are queued beforehand
    // because the whole script runs inside fp_adjdist_dialog.
    plat::expect_box("Invalid adjacency distantace.", plat::IDOK);
    plat::expect_box("Invalid adjacency distantace.", plat::IDOK);
    EXPECT_EQ(fp_adjdist_dialog(state, nullptr), 0);
    EXPECT_EQ(plat::unexpected_report(), "");
    EXPECT_TRUE(fpt_posted().empty()) << "Cancel changes nothing";
    EXPECT_EQ(fp_layer_adj_distance(state, fp_rule_of(state), lyr_find(state->current_list, 1)), 127000);
}

// OK posts the default, then one command per layer whose line differs from
// it; a line set equal to the default gets none. Replayed, the rule holds
// exactly those entries.
TEST_F(TestfixAdjDialogs, OkPostsTheDefaultThenEachDifferingLayer)
{
    // Layer 1 starts with an entry of 10 mils, so setting its line to the default later has
    // something to remove.
    mc_flyprobe_setlyradj(state, 127000, 1);
    // Row 2 is opened before row 1, so the first edit dialog queued below serves layer 2 and the
    // second serves layer 1.
    plat::expect_dialog("FLYPROBE_ADJDIST_DLG",
                        {plat::ui::type(kFpAdjDlgDefault, "20"), plat::ui::key(plat::VK_TAB),
                         plat::ui::select(kFpAdjDlgList, 2), plat::ui::double_click(kFpAdjDlgList),
                         plat::ui::select(kFpAdjDlgList, 1), plat::ui::double_click(kFpAdjDlgList),
                         plat::ui::click(plat::IDOK)});
    // Layer 2 has no entry, so its edit field opens on the 20 just typed as default, not on the 25
    // still stored in the rule. OK with "12,5" leaves the dialog open, and the script then enters
    // 12.5.
    plat::expect_dialog("FLYPROBE_EDIT_DLG", {plat::ui::call([](plat::HWND dlg) {
                                                  char text[32] = "";
                                                  plat::GetDlgItemText(dlg, kFpEditDlgValue, text, sizeof text);
                                                  EXPECT_STREQ(text, "20.0");
                                              }),
                                              plat::ui::type(kFpEditDlgValue, "12,5"), plat::ui::click(plat::IDOK),
                                              plat::ui::type(kFpEditDlgValue, "12.5"), plat::ui::click(plat::IDOK)});
    plat::expect_dialog("FLYPROBE_EDIT_DLG",
                        {plat::ui::type(kFpEditDlgValue, "20"), plat::ui::click(plat::IDOK)});
    EXPECT_EQ(fp_adjdist_dialog(state, nullptr), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
    // 20 mils are 20 * 12700 = 254000 and 12.5 mils are 158750. The default has to come first:
    // setting it removes every layer's entry, so it would wipe out a layer command posted before
    // it.
    EXPECT_EQ(fpt_posted(), (std::vector<std::string>{"flyprobe_setdefadj@ 254000", "flyprobe_setlyradj@ 158750 2"}));
    FpRule* rule = fp_rule_of(state);
    EXPECT_EQ(rule->default_distance, 254000);
    EXPECT_EQ(fp_layer_adj_distance(state, rule, lyr_find(state->current_list, 2)), 158750);
    // The replayed default removed the 127000 entry, and no layer command followed to make a new
    // one.
    EXPECT_EQ(fp_layer_dists_has(&rule->dists, lyr_name(lyr_find(state->current_list, 1))), 0)
        << "set equal to the default: no entry";
}

}  // namespace

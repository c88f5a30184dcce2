// The drill specification dialogs scripted through the test driver: an empty
// threshold turns the set flag off, tool 100 is refused, the hits field
// follows whether both groups specify the same drill, the rank list's
// suffixes, and the macro commands posted on OK.
#include "frame_ui_fixture.h"

#include <string>
#include <vector>

#include "display/display.h"
#include "model/model.h"

namespace {

using namespace plat::ui;

constexpr std::int32_t kDdtMil = 12700;

std::vector<std::string> ddt_posted(std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < plat::ui_log().size(); ++i)
        if (plat::ui_log()[i].kind == "macro")
            out.push_back(plat::ui_log()[i].text);
    return out;
}

class DrillDialogTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        state->settings->unit_system = 0;  // mils
        symdrill_reset(state->sym_drill);
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
        symdrill_reset(state->sym_drill);
        frame_ui::Fixture::TearDown();
    }
};

TEST_F(DrillDialogTest, EmptyThresholdWithSetMinCommitsFlagOffAndZero)
{
    drill_spec_smallest(rec_self(state->sym_drill), 1, 20 * kDdtMil, 2);
    symdrill_type_set(state->sym_drill, 3);
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("Drill Specification", {
        call([](plat::HWND dlg) {
            EXPECT_EQ(frame_ui::item_text(dlg, 1010), "20.0");
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1004), unsigned(plat::BST_CHECKED));
            EXPECT_EQ(plat::IsDlgButtonChecked(dlg, 1061), unsigned(plat::BST_CHECKED));
            EXPECT_EQ(frame_ui::item_text(dlg, 1011), "3rd Smallest");
        }),
        type(1010, ""),
        click(1998),
    });
    EXPECT_EQ(drill_dialog_open(state, 0), 1);
    EXPECT_EQ(frame_test::join_lines(ddt_posted(from)), "SymDrlSpecSmallest@ 2 0 0\nSymSetDrillType@ 0\n");
    const DrillSpec* s = rec_self(state->sym_drill);
    EXPECT_EQ(s->kind, 1);
    EXPECT_EQ(s->threshold, 0);
    EXPECT_EQ(s->rank, 2);
}

TEST_F(DrillDialogTest, FieldsOutsideTheirRangesAreRefusedAndTheDialogStays)
{
    struct Case {
        const char* name;
        int radio, field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"tool 100", 1002, 1012, "100", "Tool Number must 1 through 99"},
        {"tool not a number", 1002, 1012, "x", "Tool Number must 1 through 99"},
        {"size 0", 1003, 1013, "0", "Tool Size must be greater than 0"},
    };
    for (const Case& c : cases) {
        const std::size_t from = plat::ui_log().size();
        plat::expect_dialog("Drill Specification", {click(c.radio), type(c.field, c.text), click(1998), click(2)});
        plat::expect_box(c.message, plat::IDOK);
        EXPECT_EQ(drill_dialog_open(state, 0), 0) << c.name;
        EXPECT_TRUE(ddt_posted(from).empty()) << c.name;
        bool titled = false;
        for (std::size_t i = from; i < plat::ui_log().size(); ++i)
            titled |= plat::ui_log()[i].kind == "box" && plat::ui_log()[i].caption == "Drill Specification Error";
        EXPECT_TRUE(titled) << c.name;
    }
    // tool 99 and a size of 12.5 mil are taken
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("Drill Specification", {click(1002), type(1012, "99"), click(1998)});
    EXPECT_EQ(drill_dialog_open(state, 0), 1);
    plat::expect_dialog("Drill Specification", {click(1003), type(1013, "12.5"), click(1998)});
    EXPECT_EQ(drill_dialog_open(state, 0), 1);
    EXPECT_EQ(frame_test::join_lines(ddt_posted(from)),
              "SymDrlSpecToolNum@ 99\nSymSetDrillType@ 1\nSymDrlSpecToolSize@ 158750\nSymSetDrillType@ 1\n");
}

TEST_F(DrillDialogTest, HitsFieldFollowsEqualGroupsAndCommitsZeroWhenTheyDiffer)
{
    drill_spec_smallest(rec_field24(state->sym_drill), 1, 20 * kDdtMil, 2);
    drill_spec_smallest(rec_field48(state->sym_drill), 1, 20 * kDdtMil, 2);
    symdrill_hits_set(state->sym_drill, 4);
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("Drill Sequence Specification", {
        call([](plat::HWND dlg) {
            EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1055)));
            EXPECT_EQ(frame_ui::item_text(dlg, 1055), "4");
        }),
        select(1051, 1),  // the last hit becomes the second smallest
        call([](plat::HWND dlg) { EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1055))); }),
        click(1998),
    });
    EXPECT_EQ(drill_dialog_open(state, 1), 1);
    EXPECT_EQ(frame_test::join_lines(ddt_posted(from)), "FirstSymDrlSpecSmallest@ 2 1 254000\nLastSymDrlSpecSmallest@ 1 1 254000\n"
                                          "SymSetNumHits@ 0\nSymSetDrillType@ 1\n");
    EXPECT_EQ(symdrill_hits(state->sym_drill), 0);
}

TEST_F(DrillDialogTest, EqualGroupsNeedAtLeastOneHit)
{
    drill_spec_tool(rec_field24(state->sym_drill), 7);
    drill_spec_tool(rec_field48(state->sym_drill), 7);
    const std::size_t from = plat::ui_log().size();
    plat::expect_dialog("Drill Sequence Specification", {type(1055, "0"), click(1998), type(1055, "3"), click(1998)});
    plat::expect_box("Number of hits must be a non-negative number", plat::IDOK);
    EXPECT_EQ(drill_dialog_open(state, 1), 1);
    EXPECT_EQ(frame_test::join_lines(ddt_posted(from)),
              "FirstSymDrlSpecToolNum@ 7\nLastSymDrlSpecToolNum@ 7\n"
              "FirstSymDrlSpecToolNum@ 7\nLastSymDrlSpecToolNum@ 7\nSymSetNumHits@ 3\nSymSetDrillType@ 1\n");
}

TEST_F(DrillDialogTest, RankListSuffixesAndLargestTexts)
{
    drill_spec_largest(rec_self(state->sym_drill), 0, 0, 0);
    plat::expect_dialog("Drill Specification", {
        call([](plat::HWND dlg) {
            auto entry = [dlg](int index) {
                char text[64] = {};
                plat::SendDlgItemMessage(dlg, 1011, plat::CB_GETLBTEXT, plat::WPARAM(index),
                                         reinterpret_cast<plat::LPARAM>(text));
                return std::string(text);
            };
            EXPECT_EQ(plat::SendDlgItemMessage(dlg, 1011, plat::CB_GETCOUNT, 0, 0), 50);
            EXPECT_EQ(entry(0), "Largest");
            EXPECT_EQ(entry(1), "2nd Largest");
            EXPECT_EQ(entry(10), "11th Largest");
            EXPECT_EQ(entry(11), "12th Largest");
            EXPECT_EQ(entry(20), "21st Largest");
            EXPECT_EQ(entry(21), "22nd Largest");
            EXPECT_EQ(entry(22), "23rd Largest");
            EXPECT_EQ(entry(49), "50th Largest");
            EXPECT_EQ(frame_ui::item_text(dlg, 1004), "Set Max");
            EXPECT_EQ(frame_ui::item_text(dlg, 1006), "Smaller Than");
            EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1010)));
        }),
        click(1004),  // the set box enables the threshold
        call([](plat::HWND dlg) { EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 1010))); }),
        click(2),
    });
    EXPECT_EQ(drill_dialog_open(state, 0), 0);
}

}  // namespace

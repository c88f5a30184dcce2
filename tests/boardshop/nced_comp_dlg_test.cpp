// The compensation index table dialog: Clear Table then OK switches the
// table's values off, a negative value is refused and keeps the old one,
// Set To Tool Diameter fills the indexes of the tools' numbers only,
// scrolling to the end, and the warning for tool numbers outside 1..99
// (1 and 99 themselves taken without one).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced_fixture.h"

namespace {

using namespace plat;

// Lengths are stored in database units, 12700 to the mil, so a typed "2.5" must come back as
// 31750.
constexpr std::int32_t kMil = 12700;

// Each test gets table 1 from the fixture, scripts the dialog's input in advance with
// expect_dialog, and then calls run(), which plays the script. Field ids run by row: 1010 + row is
// the index, 1020 + row the tool diameter and 1030 + row the value, where row 0 shows index 1
// until the list is scrolled.
class NcedCompDlg : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, since state and tables are used right after it.
        nced_test::Fixture::SetUp();
        resolution = state->settings->resolution;
        state->settings->resolution = 1;
        table = nc_tbl_add(state, tables, 1, 1, "Comp");
    }
    void TearDown() override
    {
        // Put back before the base TearDown, while state can still be used, so the changed
        // resolution does not outlive the test.
        state->settings->resolution = resolution;
        nced_test::Fixture::TearDown();
    }
    // The result tells whether the table holds a value other than 0 afterwards, not which button
    // closed the dialog: Cancel gives 1 as well when values remain.
    int run() { return nced_comp_table_dialog(state, main, table, 0); }
    NcToolTable* table = nullptr;
    int resolution = 0;
};

TEST_F(NcedCompDlg, ClearTableThenOkLeavesNothingInUse)
{
    table->comp_values[4] = 10 * kMil;
    table->comp_values[99] = kMil;
    expect_dialog("NC_COMP_TBL_DLG", {ui::click(1002), ui::click(1004)});
    EXPECT_EQ(run(), 0);
    for (int i = 0; i < kNcCompValues; ++i)
        EXPECT_EQ(table->comp_values[i], 0) << i;

    // Cancel after Clear keeps the table's values and reports them in use
    table->comp_values[4] = 10 * kMil;
    expect_dialog("NC_COMP_TBL_DLG", {ui::click(1002), ui::click(1005)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(table->comp_values[4], 10 * kMil);
}

// Index 1 is typed as -5 and must stay at 8 mil. In the second run 0 is a legal entry that
// switches index 1 off, while index 2 keeps the result at 1.
TEST_F(NcedCompDlg, ANegativeValueIsRefusedAndZeroAccepted)
{
    table->comp_values[1] = 8 * kMil;
    table->comp_values[2] = 4 * kMil;
    std::string shown, top_after;
    // the refused field also keeps the rows from scrolling
    expect_dialog("NC_COMP_TBL_DLG", {ui::call([&](HWND d) { shown = frame_ui::item_text(d, 1030); }),
                                      ui::type(1030, "-5"), ui::click(1004), ui::scroll(1001, SB_LINEDOWN),
                                      ui::call([&](HWND d) { top_after = frame_ui::item_text(d, 1010); }),
                                      ui::click(1005)});
    expect_box("Compensation value must be greater than or equal to 0!", IDOK);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(shown, "8");
    EXPECT_EQ(top_after, "1");
    EXPECT_EQ(table->comp_values[1], 8 * kMil);

    expect_dialog("NC_COMP_TBL_DLG", {ui::type(1030, "0"), ui::type(1031, "2.5"), ui::click(1004)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(table->comp_values[1], 0);
    EXPECT_EQ(table->comp_values[2], 25 * kMil / 10);
}

TEST_F(NcedCompDlg, SetToToolDiameterFillsTheIndexesOfTheToolNumbers)
{
    // Reference and number differ on purpose: the tool with reference 1 has number 3, so its 12
    // mil belongs at index 3, not at index 1.
    tool(table, 1, 3, 12 * kMil)->number = 3;
    tool(table, 2, 2, 20 * kMil)->number = 7;
    table->comp_values[5] = kMil;
    std::string ref3, ref4;
    expect_dialog("NC_COMP_TBL_DLG", {ui::call([&](HWND d) {
                                          ref3 = frame_ui::item_text(d, 1022);
                                          ref4 = frame_ui::item_text(d, 1023);
                                      }),
                                      ui::click(1003), ui::click(1004)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(ref3, "12");
    EXPECT_EQ(ref4, "");
    for (int i = 0; i < kNcCompValues; ++i) {
        // Indexes 3 and 7 take their tools' diameters. Index 5 has no tool and keeps its earlier 1
        // mil instead of being cleared.
        const std::int32_t want = i == 3 ? 12 * kMil : i == 7 ? 20 * kMil : i == 5 ? kMil : 0;
        EXPECT_EQ(table->comp_values[i], want) << i;
    }
}

TEST_F(NcedCompDlg, ScrollingToTheEndShowsTheLastNineIndexes)
{
    table->comp_values[99] = 3 * kMil;
    std::vector<std::string> indexes;
    std::string last_value;
    // Position 200 lies past the end and is held at the last full page: nine rows ending at 99
    // start at 91.
    expect_dialog("NC_COMP_TBL_DLG", {ui::scroll(1001, SB_PAGEDOWN), ui::scroll(1001, SB_THUMBPOSITION, 200),
                                      ui::call([&](HWND d) {
                                          for (int i = 0; i < 9; ++i)
                                              indexes.push_back(frame_ui::item_text(d, 1010 + i));
                                          last_value = frame_ui::item_text(d, 1038);
                                      }),
                                      ui::type(1038, "4"), ui::scroll(1001, SB_LINEUP), ui::click(1004)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(indexes, (std::vector<std::string>{"91", "92", "93", "94", "95", "96", "97", "98", "99"}));
    EXPECT_EQ(last_value, "3");
    // The line up moves other indexes into the rows before OK, so the typed 4 must have been
    // stored under index 99 by then.
    EXPECT_EQ(table->comp_values[99], 4 * kMil);
}

TEST_F(NcedCompDlg, ToolNumbersOutsideTheRangeAreWarnedOf)
{
    for (int number : {100, 0}) {
        NcTool* t = tool(table, 1, 3);
        t->number = number;
        // Cancel at the warning ends the run before the table dialog, so none is scripted here; OK
        // below goes on to it.
        expect_box("Tools exist in the tool table with Tool Numbers outside the legal range of 1..99!", IDCANCEL);
        EXPECT_EQ(run(), 0) << number;
        expect_box("Tools exist in the tool table with Tool Numbers outside the legal range of 1..99!", IDOK);
        expect_dialog("NC_COMP_TBL_DLG", {ui::click(1005)});
        EXPECT_EQ(run(), 0) << number;
        // The tool is removed so that the next number is tested alone.
        nc_tool_remove(table, &t);
    }
}

TEST_F(NcedCompDlg, ToolNumbersAtTheRangeEndsAreTakenWithoutWarning)
{
    tool(table, 1, 3, 6 * kMil)->number = 1;
    tool(table, 2, 2, 9 * kMil)->number = 99;
    expect_dialog("NC_COMP_TBL_DLG", {ui::click(1003), ui::click(1004)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(table->comp_values[1], 6 * kMil);
    EXPECT_EQ(table->comp_values[99], 9 * kMil);
}

}  // namespace

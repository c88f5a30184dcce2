// The tool-table editor's commit: the differences of the working copy
// posted in their fixed order (the design table then equals the copy), a
// second commit posting nothing, duplicate and invalid tool numbers refused
// with the editor scrolled to the tool, the question on deleting a used
// tool, the display order, and an empty table.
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

// Runs the commit without a dialog: the tests change ed.copy and the fields of ed directly,
// commit, and compare the posted commands and the design table. The fixture owns ed.copy, while
// design belongs to the tables of the state.
class NcedToolTable : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        design = nc_tbl_add(state, tables, 1, 1, "Board");
        for (int r = 1; r <= 3; ++r)
            tool(design, r, r == 2 ? 2 : 3, 254000 * r)->export_order = r;
        open_editor();
    }
    void TearDown() override
    {
        // The copy is not in the state's tables, so it is freed here, before the base class tears
        // down.
        nc_tbl_free(&ed.copy);
        nced_test::Fixture::TearDown();
    }
    void open_editor()
    {
        // The old copy has to be freed before ed is reset, which would lose the pointer to it.
        nc_tbl_free(&ed.copy);
        ed = NcToolTableEditor{};
        ed.owned = design->number;
        ed.copy = nc_tbl_copy(design);
        // The sort key and direction are read from the tools as they stand, so a commit posts a
        // sort only when the order has really to change.
        ASSERT_TRUE(nced_tool_table_order_of(ed.copy, &ed.sort_key, &ed.sort_ascending));
    }
    // Commits, checks the result (1 for done, 0 for refused) and returns the macro commands that
    // this one commit logged.
    std::vector<std::string> commit(int expect = 1)
    {
        const std::size_t from = ui_log().size();
        EXPECT_EQ(nced_tool_table_commit(state, &ed), expect);
        std::vector<std::string> out;
        for (std::size_t i = from; i < ui_log().size(); ++i)
            if (ui_log()[i].kind == "macro")
                out.push_back(ui_log()[i].text);
        return out;
    }
    NcTool* copy_tool(int ref) { return nc_tool_find(ed.copy, ref); }

    NcToolTable* design = nullptr;
    NcToolTableEditor ed{};
};

TEST_F(NcedToolTable, ACommitPostsEveryDifferenceInItsOrder)
{
    nc_tbl_set_name(ed.copy, "Renamed");
    ed.copy->kind = 3;
    ed.copy->use_comp = 1;
    ed.copy->comp_values[5] = 127000;
    // The Mill tool goes, leaving Drill tools alone, so changing the table to kind 3 needs no type
    // command for a tool.
    NcTool* gone = copy_tool(2);
    nc_tool_remove(ed.copy, &gone);
    copy_tool(1)->rpms = 30000;
    nc_tool_set_size(copy_tool(1), 200000);
    copy_tool(1)->number = 9;
    // a new tool starts as the design's "nc_add_tool@" makes it
    NcTool* added = nc_tool_find_or_add_ref(ed.copy, 7);
    added->number = 7;
    added->type = 3;
    nc_tool_set_size(added, 127000);
    added->plating = 2;
    // The order is fixed whatever order the edits were made in: table settings, deletions, the
    // tools by reference, compensation values, and the sort at the end.
    EXPECT_EQ(commit(), (std::vector<std::string>{
                            "nc_set_table_type@ 1 3",
                            "nc_use_compensation_tbl@ 1 1",
                            "nc_set_table_name@ 1 Renamed",
                            "nc_delete_tool@ 1 2",
                            "nc_set_tool_id@ 1 1 9",
                            "nc_set_tool_size@ 1 1 200000",
                            "nc_set_tool_rpms@ 1 1 30000",
                            "nc_add_tool@ 1 7",
                            "nc_set_tool_id@ 1 7 7",
                            "nc_set_tool_type@ 1 7 3",
                            "nc_set_tool_size@ 1 7 127000",
                            "nc_set_tool_plate@ 1 7 2",
                            "nc_set_comp_val@ 1 5 127000",
                            // tool 1 is now T9: no longer in the radios' tool-number order
                            "nc_sort_table@ 1 0 1",
                        }));
    // the commands did to the design table what the copy holds
    EXPECT_EQ(nc_tbl_differ(design, ed.copy), 0);
    EXPECT_EQ(design->use_comp, 1);
    EXPECT_EQ(design->comp_values[5], 127000);
    EXPECT_EQ(nc_tool_find(design, 7)->plating, 2);
    // Set by the posted differences; a commit that posts just a display order leaves it at 0.
    EXPECT_EQ(ed.changed, 1);
    EXPECT_TRUE(app_is_modified(state, state->current_editor));
    // Apply again: nothing differs, nothing is posted
    EXPECT_TRUE(commit().empty());
}

TEST_F(NcedToolTable, DuplicateToolNumbersCommitOnlyForDifferentTypesWithoutEither)
{
    for (int r = 4; r <= 12; ++r)
        tool(ed.copy, r, 3, 100000 * r)->export_order = r;
    copy_tool(1)->number = 5;  // Drill T5
    copy_tool(2)->number = 5;  // Mill T5
    // Moves the Drill tool 5 away from T5, which would otherwise clash with tool 1, also a Drill.
    copy_tool(5)->number = 50;
    EXPECT_FALSE(commit().empty());

    copy_tool(11)->number = 5;
    copy_tool(11)->type = 1;  // an Either T5 clashes with both
    // Starts away from the top, so that the 0 checked below shows the refusal has scrolled.
    ed.first_row = 3;
    expect_box("Duplicate tool numbers were found, duplicate tool numbers are permitted\nonly for tools of "
               "different types:\n\nTool Reference(s):    1, 2, 11\n\n",
               IDOK);
    EXPECT_TRUE(commit(0).empty());
    EXPECT_EQ(ed.first_row, 0);  // the first duplicate is the top row
}

// One field is spoiled at a time and put back, so each message names a single tool. The row is the
// tool's position, held to the last scroll position: tool 10 is at 9 but gives 13 - 9 = 4, while
// tool 4 is at 3 and gives 3.
TEST_F(NcedToolTable, InvalidFieldsAndToolNumbersBelowOneAreRefused)
{
    for (int r = 4; r <= 12; ++r)
        tool(ed.copy, r, 3, 100000 * r)->export_order = r;
    struct Case {
        const char* name;
        int ref;
        std::int32_t NcTool::*field;
        std::int32_t value;
        int page, row;
    } cases[] = {
        {"cleared tool number", 10, &NcTool::number, -1, -1, 4},
        {"tool number 0", 6, &NcTool::number, 0, -1, 4},
        {"unusable size", 5, &NcTool::size, -12700, -1, 4},
        {"refused plunge rate", 4, &NcTool::infeed, -1, 1, 3},
        {"refused display size", 3, &NcTool::display_size, -12700, 0, 2},
    };
    for (const Case& c : cases) {
        const std::int32_t keep = copy_tool(c.ref)->*c.field;
        copy_tool(c.ref)->*c.field = c.value;
        // A value that is no page: it stays at -1 for the tool number and size, and changes to 1
        // for the plunge rate and 0 for the display size, the pages with those fields.
        ed.page = -1;
        expect_box("Invalid values for at least one of the fields for each of the following tools\nwere "
                   "found:\n\nTool Reference(s):    " + std::to_string(c.ref) + "\n\n",
                   IDOK);
        EXPECT_TRUE(commit(0).empty()) << c.name;
        EXPECT_EQ(ed.page, c.page) << c.name;
        EXPECT_EQ(ed.first_row, c.row) << c.name;
        copy_tool(c.ref)->*c.field = keep;
    }
    // both findings in one message, the invalid first
    copy_tool(7)->number = 8;
    copy_tool(9)->rpms = -1;
    expect_box("Invalid values for at least one of the fields for each of the following tools\nwere "
               "found:\n\nTool Reference(s):    9\n\n Duplicate tool numbers were found, duplicate tool numbers "
               "are permitted\nonly for tools of different types:\n\nTool Reference(s):    7, 8\n\n",
               IDOK);
    EXPECT_TRUE(commit(0).empty());
    EXPECT_EQ(ed.first_row, 4);  // 7 before 9: the first duplicate
}

TEST_F(NcedToolTable, DeletingAUsedToolAsksAndNoPostsNothing)
{
    nc_layer_with(design);
    NcPath* p = nc_path_new(state, 2, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), p);
    nc_loc_append_hit(state, nc_path_locs(p), 1000, 2000);
    EXPECT_EQ(nced_tool_is_used(state, 1, 3), 1);
    EXPECT_EQ(nced_tool_is_used(state, 1, 1), 0);
    NcTool* gone = copy_tool(3);
    nc_tool_remove(ed.copy, &gone);
    // A harmless edit next to the deletion shows that No holds back the whole commit. The copy
    // keeps both edits, so Yes then posts them together, the deletion first.
    copy_tool(1)->rpms = 5;
    const char* question =
        "The following tools are to be deleted, but they are used!\n\nTool Reference(s):    3\n\nMake changes?";
    expect_box(question, IDNO);
    EXPECT_TRUE(commit(0).empty());
    expect_box(question, IDYES);
    EXPECT_EQ(commit(), (std::vector<std::string>{"nc_delete_tool@ 1 3", "nc_set_tool_rpms@ 1 1 5"}));
}

TEST_F(NcedToolTable, QuestionsOnCapsAndLinkToolsCanRefuse)
{
    copy_tool(1)->shape = 6;
    // Tool 1 is 254000 and tool 3 is 762000, so the link breaks the rule of equal sizes.
    copy_tool(3)->link_tool = 1;  // a link of another size
    // The questions come one after the other: Yes here leads on to the link question, whose No
    // refuses the commit.
    expect_box("The following tools are to be displayed with a custom aperture but no CAP has been "
               "designated!\n\nTool Reference(s):    1\n\nSave changes?",
               IDYES);
    expect_box("Invalid link tool references for each of the following tools were found, link tools\nshould "
               "exist, should not be the same tool, and should be the same size\n\nTool Reference(s):    "
               "3\n\nMake changes?",
               IDNO);
    EXPECT_TRUE(commit(0).empty());
    EXPECT_EQ(ed.page, 1);
    // No box is queued for this call: with 1 as its last argument the check gives its result
    // without asking.
    EXPECT_EQ(nced_tool_table_validate(state, &ed, 1), 0);
    copy_tool(3)->link_tool = 0;
    copy_tool(1)->shape = 1;
    EXPECT_EQ(nced_tool_table_validate(state, &ed, 1), 1);
}

TEST_F(NcedToolTable, TheDisplayOrderIsPostedWithoutCountingAsAChange)
{
    ed.sort_key = 1;
    ed.sort_ascending = 0;
    EXPECT_EQ(commit(), (std::vector<std::string>{"nc_sort_table@ 1 1 0"}));
    EXPECT_EQ(ed.changed, 0);
    // The descending sort puts tool 3 at the head of the design's own list.
    EXPECT_EQ(static_cast<NcTool*>(design->tools.first)->reference, 3);
    EXPECT_TRUE(commit().empty());
}

TEST_F(NcedToolTable, AnEmptyTableAsksWhetherToDeleteIt)
{
    while (ed.copy->tools.first) {
        // The removal takes the pointer's address, so each round fetches the new first tool until
        // the list is empty.
        auto* t = static_cast<NcTool*>(ed.copy->tools.first);
        nc_tool_remove(ed.copy, &t);
    }
    const char* question = "Table Board is empty, delete the table?";
    expect_box(question, IDCANCEL);
    EXPECT_EQ(nced_tool_table_empty_ok(state, &ed), 0);
    // The question was about the emptied copy; the design table still has its three tools after
    // Cancel.
    EXPECT_EQ(design->tools.count, 3);
    expect_box(question, IDYES);
    EXPECT_EQ(nced_tool_table_empty_ok(state, &ed), 1);
    // Yes deletes the design table itself, so design must not be used after this. The copy is
    // separate and is still freed by TearDown.
    EXPECT_EQ(nc_tbl_find(tables, 1), nullptr);
}

}  // namespace

// The tool-table editor dialog driven as a person would: edits in the tool
// rows reach the design only through Apply and OK, as the ordered macro
// commands; a second Apply posts nothing; duplicate numbers refuse and
// scroll; a used tool's deletion asks; New Table then Cancel leaves no
// table; rates in the three rate units; scrolling twelve tools; the
// commands that open the editor.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/frame.h"
#include "model/model.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"
#include "nced_fixture.h"

namespace {

using namespace plat;

constexpr int kPage = 5090;  // the page of tool rows inside the editor
// Dialog results are the id of the button that closed the editor, so the tests compare the return
// value with 5060 for OK and 5061 for Cancel.
constexpr int kApply = 5062, kOk = 5060, kCancel = 5061, kExtended = 5010, kTableList = 5000;
// One mil in the integer units the table stores, so 25 mil is 25 * 12700 = 317500. An inch is then
// 12700000 units and a millimetre 500000, which the expected rates below are worked out from.
constexpr std::int32_t kMil = 12700;

// The row fields are children of this page, not of the editor, so looking them up on the editor
// itself would miss them. Most field ids are a column base plus the visible row counted from 0:
// 5203 is the tool number in the fourth row. The shape buttons step by ten instead, 7001 for the
// first row and 7011 for the second.
HWND page_of(HWND editor) { return GetDlgItem(editor, kPage); }

// Types into a field of the page and leaves it, as Tab would.
void page_type(HWND editor, int id, const std::string& text)
{
    // The ASSERT checks below return from this helper alone; the calling test carries on with its
    // next step.
    HWND page = page_of(editor);
    HWND field = GetDlgItem(page, id);
    ASSERT_NE(field, nullptr) << id;
    ASSERT_TRUE(IsWindowVisible(field) && IsWindowEnabled(field)) << id;
    // Moving the focus through the dialog, with TRUE to say that WPARAM is a window handle,
    // selects the whole text of an edit field. The characters sent next therefore replace the old
    // value instead of being added to it.
    SendMessage(page, WM_NEXTDLGCTL, WPARAM(field), TRUE);
    // With the old text selected, one backspace empties the field; without it an empty string
    // would send nothing and leave the old value.
    if (text.empty())
        SendMessage(field, WM_CHAR, '\b', 1);
    // The cast through unsigned char keeps a character above 127 from being sign-extended into a
    // huge WPARAM.
    for (char c : text)
        SendMessage(field, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    // Giving the focus to a control outside the page makes the field lose it, which is when the
    // typed value is taken over. A test that reads the field back depends on this.
    SetFocus(GetDlgItem(editor, kTableList));
}

void page_click(HWND editor, int id)
{
    HWND button = GetDlgItem(page_of(editor), id);
    ASSERT_NE(button, nullptr) << id;
    SendMessage(button, BM_CLICK, 0, 0);
}

// The buffer starts zeroed, so a control without text gives an empty string; text beyond 199
// characters would be cut.
std::string page_text(HWND editor, int id)
{
    char text[200] = {};
    GetDlgItemText(page_of(editor), id, text, sizeof text);
    return text;
}

// Each test first queues its expected dialogs and message boxes, with the steps to carry out in
// them, and then makes the one call that opens the editor. That call returns when the script has
// closed the dialog, so the checks on the design table and on the posted commands come after it.
// Captured locals carry what was seen inside the dialog out to those checks.
class NcedToolTableDlg : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since state and tables are used from here on.
        nced_test::Fixture::SetUp();
        // These settings are changed by the tests, so their old values are kept for TearDown to
        // put back.
        resolution = state->settings->resolution;
        units = state->settings->unit_system;
        mill_format = state->settings->formats.type[2];
        state->settings->resolution = 1;
        state->settings->unit_system = 0;
        // Table 1 of kind 1 with three tools whose reference and number agree: tools 1 and 3 are
        // Drill (type 3), tool 2 is Mill (type 2), and the sizes are 10, 20 and 30 mil.
        design = nc_tbl_add(state, tables, 1, 1, "Board");
        for (int r = 1; r <= 3; ++r)
            tool(design, r, r == 2 ? 2 : 3, 10 * kMil * r)->export_order = r;
    }
    void TearDown() override
    {
        // The settings are restored while state is still there, before the base class tears down.
        state->settings->resolution = resolution;
        state->settings->unit_system = units;
        state->settings->formats.type[2] = mill_format;
        nced_test::Fixture::TearDown();
    }
    // Takes the log size noted before the dialog opened and returns the macro commands logged
    // since, in order. Other kinds of log entry, such as those that are not commands, are passed
    // over.
    std::vector<std::string> posted_since(std::size_t from)
    {
        std::vector<std::string> out;
        for (std::size_t i = from; i < ui_log().size(); ++i)
            if (ui_log()[i].kind == "macro")
                out.push_back(ui_log()[i].text);
        return out;
    }
    // Adds Drill tools from reference 4 up to and including upto, each one mil larger than the
    // last: tool 4 is 14 mil, tool 12 is 22 mil. They go straight into the design table, so this
    // must be called before the editor takes its copy.
    void add_tools(int upto)
    {
        for (int r = 4; r <= upto; ++r)
            tool(design, r, 3, kMil * (10 + r))->export_order = r;
    }

    NcToolTable* design = nullptr;
    int resolution = 0, units = 0, mill_format = 0;
};

TEST_F(NcedToolTableDlg, ApplyPostsTheRowEditsInOrderAndASecondApplyNothing)
{
    // Copied before the dialog runs, because the design table itself is changed by the commands.
    NcToolTable* expected = nc_tbl_copy(design);
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call([](HWND d) {
                                          page_type(d, 5200, "9");       // tool 1: T9
                                          page_type(d, 5501, "25");      // tool 2: 25 mil
                                          page_type(d, 5203, "7");       // the new-tool row: reference 4, T7
                                          page_type(d, 5500 + 3, "15");  // its size
                                      }),
                                      ui::click(kExtended), ui::call([](HWND d) {
                                          page_type(d, 5602, "12.5");  // tool 3's plunge rate, inches per minute
                                      }),
                                      ui::click(kApply), ui::click(kApply), ui::click(kOk)});
    // One box for each of the two Apply clicks, although the second has nothing to post. The tests
    // that close with OK alone expect no such box.
    expect_box("Changes to table Board have been saved in the data base.", IDOK);
    expect_box("Changes to table Board have been saved in the data base.", IDOK);
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5060);
    // The commands go tool by tool in reference order, not in the order of typing, with the sort
    // last. The plunge rate is 12.5 inches per minute: 12.5 * 12700000 / 60 = 2645833, the
    // fraction dropped. The new tool gets type 1 without the script choosing it.
    const std::vector<std::string> want = {
        "nc_set_tool_id@ 1 1 9",
        "nc_set_tool_size@ 1 2 317500",
        "nc_set_tool_infeed@ 1 3 2645833",
        "nc_add_tool@ 1 4",
        "nc_set_tool_id@ 1 4 7",
        "nc_set_tool_type@ 1 4 1",
        "nc_set_tool_size@ 1 4 190500",
        "nc_sort_table@ 1 0 1",
    };
    std::vector<std::string> posted = posted_since(from);
    // the display sizes follow the sizes where the tools use their size
    std::erase_if(posted, [](const std::string& s) { return s.rfind("nc_set_tool_display_size@", 0) == 0; });
    EXPECT_EQ(posted, want);
    // the same edits made by hand on a copy of the table as it was
    nc_tool_find(expected, 1)->number = 9;
    nc_tool_set_size(nc_tool_find(expected, 2), 317500);
    nc_tool_find(expected, 3)->infeed = 2645833;
    NcTool* added = nc_tool_find_or_add_ref(expected, 4);
    added->number = 7;
    added->type = 1;
    nc_tool_set_size(added, 190500);
    // The same sort as the last command posted: key 0, ascending.
    nc_tool_sort(expected, 0, 1);
    EXPECT_EQ(nc_tbl_differ(design, expected), 0);
    nc_tbl_free(&expected);
}

// Size 0 shows as Invalid, and typing 10 restores tool 1's own 10 mil, so no size command is
// expected. The second row is the Mill tool, whose plating and shape controls must be disabled.
TEST_F(NcedToolTableDlg, GeneralPageColourShapeAndPlating)
{
    std::string invalid;
    // Both flags start true, the opposite of what is expected, so the checks fail if the step in
    // the dialog never ran.
    bool mill_plating_enabled = true, mill_shape_enabled = true;
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call([&](HWND d) {
                                          page_type(d, 5500, "0");
                                          invalid = page_text(d, 5500);
                                          page_type(d, 5500, "10");
                                          page_click(d, 6300);  // tool 1's colour
                                          page_click(d, 7001);  // Tgt
                                          page_click(d, 9200);  // Upl cleared: plated only
                                          mill_plating_enabled = IsWindowEnabled(GetDlgItem(page_of(d), 9101));
                                          mill_shape_enabled = IsWindowEnabled(GetDlgItem(page_of(d), 7011));
                                      }),
                                      ui::click(kOk)});
    // This dialog is opened by the colour click inside the editor's step; its button 3005 gives
    // colour 5.
    expect_dialog("COLOR_DLG2", {ui::click(3005)});
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5060);
    EXPECT_EQ(invalid, "Invalid");
    EXPECT_FALSE(mill_plating_enabled);
    EXPECT_FALSE(mill_shape_enabled);
    EXPECT_EQ(posted_since(from), (std::vector<std::string>{"nc_set_tool_plate@ 1 1 1",
                                                            "nc_set_tool_display_color@ 1 1 5",
                                                            "nc_set_tool_shape@ 1 1 4"}));
}

TEST_F(NcedToolTableDlg, RatesAreReadInTheUnitShown)
{
    struct Case {
        const char* name;
        int mm, format;
        const char* caption;
        std::int32_t stored;
        const char* shown;
    } cases[] = {
        {"inches per minute", 0, 5, "Inch/Min", 2645833, "12.500"},
        {"millimetres per second", 1, 5, "MM/Sec", 6250000, "12.500"},
        {"metres per minute", 1, 6, "M/Min", 104166666, "12.500"},
    };
    for (const Case& c : cases) {
        // The format chooses between the two metric rates, 5 for MM/Sec and 6 for M/Min, and is
        // set before the editor opens. The unit itself is chosen by the button clicked in the
        // script.
        state->settings->formats.type[2] = c.format;
        std::string caption, shown, refused;
        expect_dialog("NC_TOOL_TBL_DLG", {ui::click(kExtended), ui::click(c.mm ? 5041 : 5040), ui::call([&](HWND d) {
                                              caption = page_text(d, 8007);
                                              page_type(d, 5901, "12.5");  // the Mill tool 2's feed rate
                                              shown = page_text(d, 5901);
                                              // A negative value in the first row is refused at
                                              // once. The next step types 1 over it, since OK
                                              // would not accept the table with an invalid field.
                                              page_type(d, 5700, "-1");
                                              refused = page_text(d, 5700);
                                          }),
                                          ui::call([](HWND d) { page_type(d, 5700, "1"); }), ui::click(kOk)});
        EXPECT_EQ(nced_tool_table_dialog(state, 1), 5060) << c.name;
        EXPECT_EQ(caption, c.caption) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(refused, "Invalid") << c.name;
        EXPECT_EQ(nc_tool_find(design, 2)->feed_rate, c.stored) << c.name;
    }
}

TEST_F(NcedToolTableDlg, DefaultsSeedNewToolsAndRefuseNegativeValues)
{
    // The defaults do not belong to a table and outlive the dialog, so they are kept here and put
    // back at the end.
    const NcToolDefaults kept = nc_tool_defaults();
    std::string shown_after_refusal, seeded;
    expect_dialog("NC_TOOL_TBL_DLG", {ui::click(kExtended), ui::call([&](HWND d) {
                                          page_type(d, 5071, "-1");
                                          shown_after_refusal = page_text(d, 5071);
                                          page_type(d, 5073, "x");
                                          page_type(d, 5071, "50");
                                          page_type(d, 5075, "10");
                                          page_type(d, 5203, "4");  // a new tool, seeded from the defaults
                                          seeded = page_text(d, 5603) + " " + page_text(d, 6003);
                                      }),
                                      ui::click(kCancel)});
    // The upper limit is the largest 32-bit value seen as inches per minute: 2147483647 * 60 /
    // 12700000 is about 10145.592.
    expect_box("Default values must be valid!\nFeed rate must be equal to or greater than 0 and less than 10145.592!",
               IDOK);
    expect_box("Default values must be valid!\nRPMs must be equal to or greater than 0!", IDOK);
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5061);
    EXPECT_EQ(shown_after_refusal, "100.000");
    // The new row took its plunge rate and its maximum hits from the defaults typed just before
    // it.
    EXPECT_EQ(seeded, "50.000 10");
    // Cancel drops the new tool but not the changed defaults: 50 inches per minute stays as 50 *
    // 12700000 / 60 = 10583333. The refused "x" has left the RPMs as they were.
    EXPECT_EQ(nc_tool_defaults().infeed, 10583333);
    EXPECT_EQ(nc_tool_defaults().max_hits, 10);
    EXPECT_EQ(nc_tool_defaults().rpms, kept.rpms);
    // A failed EXPECT does not end the test, so this is reached even then and later tests start
    // from the old defaults.
    nc_tool_set_defaults(kept);
}

// A Mill and a Drill may share T5, so the first Apply goes through. Ticking Mill on Drill tool 11
// makes it an Either tool, which clashes with both, and the second Apply is refused.
TEST_F(NcedToolTableDlg, AnEitherToolSharingANumberIsRefusedAndScrolledToTheTop)
{
    add_tools(12);
    std::string top_ref;
    int scroll_pos = -1;
    expect_dialog("NC_TOOL_TBL_DLG",
                  {ui::call([](HWND d) { page_type(d, 5201, "5"); }),  // the Mill tool 2 becomes T5 beside Drill T5
                   ui::click(kApply), ui::call([](HWND d) {
                       SendMessage(page_of(d), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 0);
                       page_type(d, 5206, "5");  // tool 11 (row 6 from the fifth tool) as T5
                       page_click(d, 5406);      // its Mill box: an Either tool
                   }),
                   ui::click(kApply), ui::call([&](HWND d) {
                       top_ref = page_text(d, 5100);
                       scroll_pos = GetScrollPos(GetDlgItem(page_of(d), 5050), SB_CTL);
                   }),
                   ui::click(kCancel)});
    expect_box("Changes to table Board have been saved in the data base.", IDOK);
    expect_box("Duplicate tool numbers were found, duplicate tool numbers are permitted\nonly for tools of different "
               "types:\n\nTool Reference(s):    2, 5, 11\n\n",
               IDOK);
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5061);
    // Both commands come from the first Apply; the refused one has posted nothing.
    EXPECT_EQ(posted_since(from), (std::vector<std::string>{"nc_set_tool_id@ 1 2 5", "nc_sort_table@ 1 0 1"}));
    // Tool 2 is the first of the duplicates and sits at position 1 counted from 0. The refusal
    // scrolls back there from position 4.
    EXPECT_EQ(top_ref, "2");
    EXPECT_EQ(scroll_pos, 1);
    EXPECT_EQ(nc_tool_find(design, 11)->number, 11);
    EXPECT_EQ(nc_tool_find(design, 11)->type, 3);
}

TEST_F(NcedToolTableDlg, DeletingAUsedToolAsksAndNoPostsNothing)
{
    // The table is put on a layer that holds a path with one hit on tool 3, which makes the tool
    // used and gives the usage of 1 read below.
    nc_layer_with(design);
    NcPath* p = nc_path_new(state, 2, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), p);
    nc_loc_append_hit(state, nc_path_locs(p), 1000, 2000);
    std::string usage;
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call([&](HWND d) {
                                          usage = page_text(d, 9002);
                                          page_type(d, 5202, "0");  // Tool Num 0 deletes tool 3 from the copy
                                      }),
                                      ui::click(kOk), ui::click(kCancel)});
    // Answering No keeps the editor open with its copy, which is why the script still needs a
    // Cancel to close it.
    expect_box("The following tools are to be deleted, but they are used!\n\nTool Reference(s):    3\n\nMake changes?",
               IDNO);
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5061);
    EXPECT_EQ(usage, "1");
    EXPECT_TRUE(posted_since(from).empty());
    EXPECT_NE(nc_tool_find(design, 3), nullptr);
}

TEST_F(NcedToolTableDlg, NewTableThenCancelLeavesNoTable)
{
    // The fixture's table goes too, so design must not be used in the rest of this test.
    nc_tbl_delete_all(state);
    std::string listed;
    expect_dialog("NC_NEW_TOOL_TBL_DLG", {ui::click(4040)});
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call([&](HWND d) {
                                          char text[100] = {};
                                          GetDlgItemText(d, kTableList, text, sizeof text);
                                          listed = text;
                                      }),
                                      ui::click(kCancel)});
    // A null name asks for a new table through the first dialog. Accepting its proposal gives
    // number 1 and a default name, and Cancel in the editor then takes the table away again.
    EXPECT_EQ(cmd_nc_tool_table_dialog(state, nullptr), 5061);
    EXPECT_EQ(listed, "1: NC Tool Table 1");
    EXPECT_EQ(tables->count, 0);

    // cancelled in the new-table dialog: the editor does not open
    expect_dialog("NC_NEW_TOOL_TBL_DLG", {ui::click(4041)});
    // No editor dialog is queued here, and the result is 0 instead of a button id.
    EXPECT_EQ(cmd_nc_tool_table_dialog(state, nullptr), 0);
    EXPECT_EQ(tables->count, 0);
}

// Choosing another table in the list makes the editor leave the new one, which is where the
// question about the empty table comes. After the answer No it is an ordinary table, and the later
// Cancel no longer removes it.
TEST_F(NcedToolTableDlg, ANewTableLeftForAnExistingOneIsKeptOnCancel)
{
    expect_dialog("NC_NEW_TOOL_TBL_DLG", {ui::type(4000, "Routs"), ui::check(4011), ui::click(4040)});
    expect_dialog("NC_TOOL_TBL_DLG", {ui::select(kTableList, 0), ui::click(kCancel)});
    expect_box("Table Routs is empty, delete the table?", IDNO);
    EXPECT_EQ(cmd_nc_tool_table_dialog(state, nullptr), 5061);
    ASSERT_EQ(tables->count, 2);
    NcToolTable* made = nc_tbl_find(tables, 2);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->name, "Routs");
    // Radio 4011 gives kind 2.
    EXPECT_EQ(made->kind, 2);
}

TEST_F(NcedToolTableDlg, SaveThenLoadAsANewTableGivesAnEqualTable)
{
    const std::string path = home.file("board.nct");
    // Kept to compare with the loaded table, because the load renumbers and renames the design's
    // own.
    NcToolTable* before = nc_tbl_copy(design);
    expect_dialog("NC_TOOL_TBL_DLG", {ui::click(5033), ui::click(5034), ui::click(kOk)});
    expect_file("save", {path});
    expect_box("NC Tool table saved in " + path + ".", IDOK);
    expect_file("open", {path});
    expect_dialog("NC_LOAD_TOOL_TBL_DLG", {ui::click(3020)});
    expect_box("Table Id \"1\" and name \"Board\" are already in use, create new Id and name?", IDYES);
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5060);
    // Saving and loading as a new table do their work without macro commands.
    EXPECT_TRUE(posted_since(from).empty());
    ASSERT_EQ(tables->count, 2);
    // the loaded table took the file's number and name; the design's own was renumbered and renamed
    NcToolTable* loaded = nc_tbl_find(tables, 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, design);
    EXPECT_EQ(nc_tbl_differ(loaded, before), 0);
    EXPECT_EQ(design->number, 2);
    nc_tbl_free(&before);

    // Cancel after loading as a new table drops the loaded table again
    expect_dialog("NC_TOOL_TBL_DLG", {ui::click(5034), ui::click(kCancel)});
    expect_file("open", {path});
    expect_dialog("NC_LOAD_TOOL_TBL_DLG", {ui::click(3020)});
    expect_box("Table Id \"1\" and name \"Board\" are already in use, create new Id and name?", IDYES);
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5061);
    EXPECT_EQ(tables->count, 2);

    // Replace into the working copy (after a question): the file's tools, applied on OK
    NcTool* gone = nc_tool_find(design, 2);
    nc_tool_remove(design, &gone);
    expect_dialog("NC_TOOL_TBL_DLG", {ui::click(5034), ui::click(kOk)});
    expect_file("open", {path});
    // Button 3001 chooses replacing; the loads above leave the choice alone and get a new table.
    expect_dialog("NC_LOAD_TOOL_TBL_DLG", {ui::click(3001), ui::click(3020)});
    expect_box("All data in table", IDYES);
    const std::size_t replaced = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 2), 5060);
    EXPECT_EQ(nc_tbl_find(tables, 2)->tools.count, 3);
    const std::vector<std::string> added = posted_since(replaced);
    ASSERT_FALSE(added.empty());
    // The design lacks tool 2 and the file has it, so the first command adds it back, now to table
    // 2.
    EXPECT_EQ(added.front(), "nc_add_tool@ 2 2");
}

// A failing LB_GETCOUNT gives -1, the loop does not run and the result is empty. LB_GETTEXT takes
// no buffer length, so an entry has to fit in 200 characters with its terminator.
std::vector<std::string> list_texts(HWND dlg, int id)
{
    std::vector<std::string> out;
    const int n = int(SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[200] = {};
        SendDlgItemMessage(dlg, id, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// The delete dialog works on the editor's copy, and the commands are posted when the editor is
// closed with OK. An entry reads reference, tool number and size in mil, with a mark on used
// tools.
TEST_F(NcedToolTableDlg, DeleteToolsRemovesFromTheCopyAndDeleteUnusedSparesUsedTools)
{
    nc_layer_with(design);
    NcPath* p = nc_path_new(state, 2, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), p);
    nc_loc_append_hit(state, nc_path_locs(p), 1000, 2000);
    std::vector<std::string> first, after;
    expect_dialog("NC_TOOL_TBL_DLG", {ui::click(5013), ui::click(5013), ui::click(kOk)});
    expect_dialog("NC_TOOL_DELETE_DLG", {ui::call([&](HWND d) { first = list_texts(d, 1000); }), ui::click(1003),
                                         ui::click(1003),  // nothing unused is left: the dialog stays
                                         ui::call([&](HWND d) { after = list_texts(d, 1000); }), ui::click(1004)});
    // the second time only the used tool is left: deleting it ends the dialog
    expect_dialog("NC_TOOL_DELETE_DLG", {ui::select_many(1000, {0}), ui::click(1002)});
    expect_box("The following tools are to be deleted, but they are used!", IDYES);
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5060);
    EXPECT_EQ(first, (std::vector<std::string>{"1:T1:10", "2:T2:20", "3:T3:30  ->  Used"}));
    EXPECT_EQ(after, (std::vector<std::string>{"3:T3:30  ->  Used"}));
    // The deletions from both visits to the dialog are posted together, by reference.
    EXPECT_EQ(posted_since(from),
              (std::vector<std::string>{"nc_delete_tool@ 1 1", "nc_delete_tool@ 1 2", "nc_delete_tool@ 1 3"}));
    EXPECT_EQ(design->tools.count, 0);
}

// Tool 1 has plating 2 and tool 3 has plating 1. The combined tool gets 0, bound to neither, and
// the path that used tool 3 now uses tool 1.
TEST_F(NcedToolTableDlg, CombiningAPlatedToolIntoAnUnplatedOneLeavesPlatingOpen)
{
    nc_layer_with(design);
    NcPath* p = nc_path_new(state, 2, 3, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), p);
    nc_loc_append_hit(state, nc_path_locs(p), 1000, 2000);
    nc_tool_find(design, 1)->plating = 2;
    nc_tool_find(design, 3)->plating = 1;
    std::vector<std::string> with;
    // The new number for tool 2 is the pending change that makes Combine Tools ask before it
    // opens.
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call([](HWND d) { page_type(d, 5201, "8"); }), ui::click(5015),
                                      ui::click(5015), ui::click(kOk)});
    // pending changes first: No combines nothing, Yes commits and combines
    expect_box("the changes must be committed before Combine Tools can be run!", IDNO);
    expect_box("the changes must be committed before Combine Tools can be run!", IDYES);
    // The second list leaves out the tool chosen in the first, so index 1 is tool 3. T8 in its
    // text shows that the pending change is already in place.
    expect_dialog("NC_TBL_COMBINE_TOOLS", {ui::select(8001, 0), ui::call([&](HWND d) { with = list_texts(d, 8002); }),
                                           ui::select_many(8002, {1}), ui::click(8003), ui::click(8004)});
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5060);
    EXPECT_EQ(with, (std::vector<std::string>{"2:T8:20", "3:T3:30"}));
    // The commit's number and sort commands come ahead of the combine, and the attempt answered
    // with No has left nothing.
    EXPECT_EQ(posted_since(from), (std::vector<std::string>{"nc_set_tool_id@ 1 2 8", "nc_sort_table@ 1 0 1", "nc_combine_tool@ 1 1 3"}));
    EXPECT_EQ(nc_tool_find(design, 3), nullptr);
    EXPECT_EQ(nc_tool_find(design, 1)->plating, 0);
    EXPECT_EQ(p->tool, 1);
}

TEST_F(NcedToolTableDlg, TheTableKindChangesEveryToolUnlessAMillPathForbidsIt)
{
    std::string caption;
    // The update uses the same dialog as a new table and differs in its caption, which is captured
    // for that reason.
    expect_dialog("NC_TOOL_TBL_DLG", {ui::click(5030), ui::click(kOk)});
    expect_dialog("NC_NEW_TOOL_TBL_DLG", {ui::call([&](HWND d) {
                                              char text[100] = {};
                                              GetWindowText(d, text, sizeof text);
                                              caption = text;
                                          }),
                                          ui::type(4000, "Renamed"), ui::check(4010), ui::click(4040)});
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5060);
    EXPECT_EQ(caption, "NC Update Tool Table");
    // Radio 4010 gives kind 3. Tools 1 and 3 are already type 3, so tool 2 is the one that needs a
    // type command.
    EXPECT_EQ(posted_since(from), (std::vector<std::string>{"nc_set_table_type@ 1 3", "nc_set_table_name@ 1 Renamed",
                                                            "nc_set_tool_type@ 1 2 3"}));

    // a mill path on a tool keeps "Drill" from being chosen
    design->kind = 1;
    nc_tool_find(design, 2)->type = 2;
    nc_layer_with(design);
    NcPath* mill = nc_path_new(state, 1, 2, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), mill);
    nc_loc_append_hit(state, nc_path_locs(mill), 1000, 2000);
    // Both start as the opposite of the expected result, so a step that never ran cannot pass.
    bool drill_enabled = true, note_shown = false;
    expect_dialog("NC_TOOL_TBL_DLG", {ui::click(5030), ui::click(kCancel)});
    expect_dialog("NC_NEW_TOOL_TBL_DLG", {ui::call([&](HWND d) {
                                              drill_enabled = IsWindowEnabled(GetDlgItem(d, 4010));
                                              note_shown = IsWindowVisible(GetDlgItem(d, 4013));
                                          }),
                                          ui::click(4041)});
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5061);
    EXPECT_FALSE(drill_enabled);
    EXPECT_TRUE(note_shown);
}

// Twelve tools and the new-tool row make 13 rows, of which 9 are visible, so the scroll range is 0
// to 13 - 9 = 4.
TEST_F(NcedToolTableDlg, TwelveToolsScrollFromZeroToFour)
{
    add_tools(12);
    int low = -1, high = -1;
    std::vector<std::string> refs;
    bool num_enabled = false;
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call([&](HWND d) {
                                          HWND page = page_of(d);
                                          // The scroll bar is a control on the page, hence SB_CTL,
                                          // while the scroll messages go to the page itself.
                                          GetScrollRange(GetDlgItem(page, 5050), SB_CTL, &low, &high);
                                          SendMessage(page, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                                          SendMessage(page, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                                          for (int r = 0; r < 9; ++r)
                                              refs.push_back(page_text(d, 5100 + r));
                                          num_enabled = IsWindowEnabled(GetDlgItem(page, 5208)) &&
                                                        !IsWindowEnabled(GetDlgItem(page, 5508));
                                      }),
                                      ui::click(kCancel)});
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5061);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 4);
    // Two pages down stop at position 4: the fifth tool is on top and the last row shows 13, the
    // next free reference.
    EXPECT_EQ(refs, (std::vector<std::string>{"5", "6", "7", "8", "9", "10", "11", "12", "13"}));
    EXPECT_TRUE(num_enabled);  // the new-tool row: only Tool Num takes input
}

// Report NC Tool opens the usage report over the editor; its Print posts the
// chosen layer and the table, which asks for the printer.
TEST_F(NcedToolTableDlg, ReportNcToolOpensTheUsageReportOverTheEditor)
{
    lyr_put_tool_table(layer, design);
    HWND editor = nullptr, owner = nullptr;
    std::string tables_shown;
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call([&](HWND d) { editor = d; }), ui::click(5035), ui::click(kCancel)});
    expect_dialog("REPORT_NCTOOL_DLG", {ui::call([&](HWND d) {
                                            owner = GetWindow(d, GW_OWNER);
                                            char text[100] = {};
                                            GetDlgItemText(d, 1050, text, sizeof text);
                                            tables_shown = text;
                                        }),
                                        ui::select(1051, 1), ui::click(1005), ui::click(1006)});
    // The posted print command brings up the printer dialog. Cancelling that does not take the
    // command out of the log.
    expect_dialog("NewPrintDlgBox", {ui::click(IDCANCEL)});
    const std::size_t from = ui_log().size();
    EXPECT_EQ(nced_tool_table_dialog(state, 1), 5061);
    EXPECT_EQ(owner, editor);
    EXPECT_EQ(tables_shown, "1: Board");
    EXPECT_EQ(posted_since(from), std::vector<std::string>{"report_nctool_print@ " + std::to_string(lyr_number(layer)) + " 1"});
    // No dialog or box beyond the queued ones may have appeared.
    EXPECT_EQ(unexpected_report(), "");
}

TEST_F(NcedToolTableDlg, TheCommandsOpenTheirTables)
{
    // Number 4 leaves a gap after table 1, so list positions and table numbers differ: entry 1 is
    // table 4.
    nc_tbl_add(state, tables, 4, 3, "Drills");
    std::vector<std::string> shown;
    // Shared by the editor openings below; each appends the table it finds selected, so shown ends
    // up in the order of the commands.
    auto look = [&](HWND d) {
        char text[100] = {};
        GetDlgItemText(d, kTableList, text, sizeof text);
        shown.push_back(text);
    };
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call(look), ui::click(kCancel)});  // 1263: the first table
    EXPECT_EQ(cmd_tables_nc_tool_tables(state), 5061);
    state->current_editor = kEditorNc;
    // The menu entries have to be built from the present tables before one can be selected by its
    // index.
    nced_tool_table_menu_rebuild(state);
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call(look), ui::click(kCancel)});  // 1243: the second entry
    EXPECT_EQ(cmd_nc_table_select(state, 1), 5061);
    expect_dialog("NC_TBL_LIST_DLG", {ui::select(2000, 1), ui::click(2001)});
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call(look), ui::click(kCancel)});  // 1248: the chosen table
    EXPECT_EQ(cmd_nc_table_more(state), 5061);
    expect_dialog("NC_TOOL_TBL_DLG", {ui::call(look), ui::click(kCancel)});  // 1120: made when missing
    EXPECT_EQ(cmd_nc_tool_table_dialog(state, "Test Fixture Drill Tools"), 5061);
    EXPECT_EQ(shown, (std::vector<std::string>{"1: Board", "4: Drills", "4: Drills", "5: Test Fixture Drill Tools"}));
    // The table made by name takes the number after the highest, 5, and is still there after
    // Cancel, unlike one made through the new-table dialog.
    EXPECT_EQ(nc_tbl_find(tables, 5)->kind, 1);
    // no table: 1263 opens nothing
    nc_tbl_delete_all(state);
    EXPECT_EQ(cmd_tables_nc_tool_tables(state), 0);
}

}  // namespace

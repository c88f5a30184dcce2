// The mill tab dialog through the test driver: the empty list and Add Tab,
// ids after gaps and the 99 limit, Delete back to the empty entry, field
// refusals (angles, values not above 0), the macro commands OK records
// (one "set_tab@" for a name, all four for a new tab, "delete_tab@"), OK
// without change, the perforation-tool question, a working copy that cannot
// be made, Save Tabs confirming only a written file, and the preview image.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "display_draw_util.h"
#include "nced_fixture.h"
#include "plat/image.h"

namespace {

using namespace plat;

// Database units per mil. The tests write sizes as mils times this factor, so a 20 mil cutter is
// 20 * 12700 = 254000 units.
constexpr std::int32_t kTabTestMil = 12700;
constexpr int kTabTestList = 5001, kTabTestName = 5201, kTabTestTool = 5211, kTabTestSize = 5212;
constexpr int kTabTestCount = 5301, kTabTestOffset = 5331, kTabTestLength = 5401, kTabTestAngle = 5411;
constexpr int kTabTestAdd = 5501, kTabTestDelete = 5502, kTabTestSave = 5504, kTabTestOk = 5601, kTabTestCancel = 5602;
constexpr int kTabTestPerforated = 5102;

// Asks the list box for its count and copies the entries out in display order. LB_GETTEXT takes no
// buffer length, so an entry must fit the 96 bytes with its terminator; labels here are short,
// such as "01:TAB_1".
std::vector<std::string> tab_test_entries(HWND d)
{
    std::vector<std::string> out;
    const int n = int(SendDlgItemMessage(d, kTabTestList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[96] = {};
        SendDlgItemMessage(d, kTabTestList, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// LB_GETCURSEL gives a negative value when nothing is selected, which becomes an empty string here
// instead of an index.
std::string tab_test_selected(HWND d)
{
    const int at = int(SendDlgItemMessage(d, kTabTestList, LB_GETCURSEL, 0, 0));
    return at >= 0 ? tab_test_entries(d)[std::size_t(at)] : "";
}

class NcedTabDlg : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        unit = state->settings->unit_system;
        resolution = state->settings->resolution;
        // With these two settings a number typed in a length field is read as whole mils: "20" in
        // the tool field matches a cutter_size of 20 * 12700. The former values are kept above and
        // put back in TearDown.
        state->settings->unit_system = 0;
        state->settings->resolution = 1;
        tabs = nc_tab_list(state);
        ASSERT_NE(tabs, nullptr);
        nc_tab_list_clear(tabs);
        // The record of posted commands does not belong to the fixture object, so it is emptied
        // before tracing starts; otherwise a test could see commands from an earlier one.
        nced_test::posted_all().clear();
        cmd_macro_set_trace(nced_test::trace_all);
    }
    void TearDown() override
    {
        // Tracing stops first, so the clean-up is not recorded. The paths go before the tabs
        // because a path location can be made with a pointer to a tab, as in the perforation test.
        // The base TearDown comes last, since the steps above still use its state and layer.
        cmd_macro_set_trace(nullptr);
        nc_path_delete_all(state, layer, lyr_nc_paths(layer));
        nc_tab_list_clear(tabs);
        state->settings->unit_system = unit;
        state->settings->resolution = resolution;
        nced_test::Fixture::TearDown();
    }
    // Puts a tab straight into the design's list, without the dialog or a macro command. It starts
    // from the factory's values with a 20 mil cutter and then gets its own id, style and width.
    MillTab* break_tab(int id, const char* name = nullptr)
    {
        MillTab* t = nc_tab_create(state, tabs, 20 * kTabTestMil, 0, name);
        t->id = id;
        // The name is set again after the id because a null name takes its default from the id:
        // break_tab(7) must be listed as "07:TAB_7", whatever id the creation gave.
        nc_tab_set_name(t, name);
        // Style 1 is the non-perforated Break tab. Making it perforated turns it into 2, and the
        // tab made by Add has style 4.
        t->style = 1;
        t->width = 30 * kTabTestMil;
        return t;
    }
    int run() { return nced_define_tabs(state); }
    std::vector<std::string>& posted() { return nced_test::posted_all(); }
    ListHead* tabs = nullptr;
    int unit = 0, resolution = 0;
};

TEST_F(NcedTabDlg, EmptyListThenAddAndDeleteTabs)
{
    std::vector<std::string> before, after, gone;
    bool name_enabled = true, size_enabled = false;
    std::string tool_shown, name_shown;
    // The script is queued here and played while run() has the dialog open. The lambdas write to
    // locals by reference, so these must live until run() returns, and the checks can only follow
    // it.
    expect_dialog("MILL_TAB_CREATE_DLG", {ui::call([&](HWND d) {
                                              before = tab_test_entries(d);
                                              name_enabled = IsWindowEnabled(GetDlgItem(d, kTabTestName));
                                              tool_shown = frame_ui::item_text(d, kTabTestTool);
                                          }),
                                          ui::click(kTabTestAdd), ui::call([&](HWND d) {
                                              after = tab_test_entries(d);
                                              name_shown = frame_ui::item_text(d, kTabTestName);
                                              size_enabled = IsWindowEnabled(GetDlgItem(d, kTabTestSize));
                                          }),
                                          ui::click(kTabTestDelete), ui::call([&](HWND d) { gone = tab_test_entries(d); }),
                                          ui::click(kTabTestCancel)});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(before, std::vector<std::string>{"00:(Undefined)"});
    EXPECT_FALSE(name_enabled);
    EXPECT_EQ(tool_shown, "100");
    EXPECT_EQ(after, std::vector<std::string>{"01:TAB_1"});
    EXPECT_EQ(name_shown, "TAB_1");
    EXPECT_FALSE(size_enabled);  // a perforated exit/entry tab: the size is computed
    EXPECT_EQ(gone, std::vector<std::string>{"00:(Undefined)"});
    // Add and Delete worked on the dialog's own copy, so after Cancel the design's list is still
    // empty and no command was posted.
    EXPECT_EQ(tabs->first, nullptr);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(unexpected_report(), "");
}

TEST_F(NcedTabDlg, NewIdsFollowTheLargestAndStopAt99)
{
    // Ids 1 and 7 leave a gap that Add must not fill: the next id is the largest plus one, 7 + 1 =
    // 8.
    break_tab(1);
    break_tab(7);
    std::vector<std::string> seven, full;
    std::string chosen;
    expect_dialog("MILL_TAB_CREATE_DLG", {ui::type(kTabTestTool, "20"), ui::click(kTabTestAdd), ui::call([&](HWND d) {
                                              seven = tab_test_entries(d);
                                              chosen = tab_test_selected(d);
                                          }),
                                          ui::click(kTabTestOk)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(seven, (std::vector<std::string>{"01:TAB_1", "07:TAB_7", "08:TAB_8"}));
    EXPECT_EQ(chosen, "08:TAB_8");
    // the new tab records all four commands and arrives with the factory's values
    EXPECT_EQ(posted(), (std::vector<std::string>{"10240:8:TAB_8", "10241:8", "10242:8", "10243:8"}));
    MillTab* t = nc_tab_find(tabs, 8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style, 4);
    EXPECT_EQ(t->cutter_size, 20 * kTabTestMil);
    EXPECT_EQ(t->hole_count, 3);
    EXPECT_EQ(t->hole_size, 5 * kTabTestMil);
    EXPECT_EQ(t->web, 5 * kTabTestMil);
    EXPECT_EQ(t->hole_offset, 5 * kTabTestMil);
    EXPECT_EQ(t->lead_angle, 125);
    EXPECT_EQ(t->lead_length, 20 * kTabTestMil);
    // nc_tab_width takes a pointer to a non-const tab, so it is given a copy and the design's tab
    // stays as OK left it. The stored width must equal the one computed from the tab's other
    // values.
    MillTab probe = *t;
    EXPECT_EQ(t->width, nc_tab_width(&probe));

    // With 99 as the largest id there is no next one, although many smaller ids are free. Add then
    // leaves the four entries 1, 7, 8 and 99 as they are, and shows no box, since none is
    // expected.
    break_tab(99);
    posted().clear();
    expect_dialog("MILL_TAB_CREATE_DLG",
                  {ui::click(kTabTestAdd), ui::call([&](HWND d) { full = tab_test_entries(d); }), ui::click(kTabTestCancel)});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(full.size(), 4u);
    EXPECT_EQ(full.back(), "99:TAB_99");
    EXPECT_EQ(unexpected_report(), "");
}

// Each row: the field, the text typed, the box expected (empty: none) and
// the value the working tab then holds (mils, or a whole number), read
// from the working list as "save_tab@" writes it while the dialog is open.
TEST_F(NcedTabDlg, FieldValuesAreAcceptedOrRefused)
{
    struct Case {
        int field;
        const char* text;
        const char* box;
        double want;
    };
    // Both angle limits are themselves accepted. A refused text brings back the factory value: 125
    // for the angle, 20 for the length, 3 for the count. "12x" is dropped without a message, and
    // the offset, unlike count and length, may be negative.
    const Case cases[] = {
        {kTabTestAngle, "-90", "", -90},
        {kTabTestAngle, "180", "", 180},
        {kTabTestAngle, "-91", "Angle is invalid - angle must be between -90 and 180 degrees!", 125},
        {kTabTestAngle, "181", "Angle is invalid - angle must be between -90 and 180 degrees!", 125},
        {kTabTestAngle, "12x", "", 125},
        {kTabTestLength, "0", "Value is invalid - it must be greater than 0!", 20},
        {kTabTestLength, "12", "", 12},
        {kTabTestCount, "-2", "Value is invalid - it must be greater than 0!", 3},
        {kTabTestCount, "5", "", 5},
        {kTabTestOffset, "-3", "", -3},
    };
    const std::string file = home.file("working.mtb");
    for (const Case& c : cases) {
        // Each row starts with one fresh factory tab, so the values expected after a refusal do
        // not depend on the rows before it.
        nc_tab_list_clear(tabs);
        MillTab* t = nc_tab_create(state, tabs, 20 * kTabTestMil, 0, nullptr);
        const std::int32_t width = t->width;
        std::vector<std::string> columns;
        // typing into the name takes the focus from the field; Escape then
        // ends the dialog without moving the focus again
        expect_dialog("MILL_TAB_CREATE_DLG", {ui::type(c.field, c.text), ui::type(kTabTestName, "TAB_1"),
                                              ui::call([&](HWND) {
                                                  // A failed ASSERT leaves only this lambda, not the
                                                  // test. The columns then stay empty, and the size
                                                  // check after run() ends the test.
                                                  ASSERT_EQ(nced_save_tab_cmd(state, file.c_str()), 1);
                                                  const std::string text = frame_test::read_file(file);
                                                  // The row of tab 1 is found by its id, padded to
                                                  // three places at the start of a line. Adding 1
                                                  // skips the line break, so the id becomes column 0.
                                                  const std::size_t line = text.find("\n  1 ");
                                                  std::istringstream row(text.substr(line + 1));
                                                  for (std::string w; row >> w && columns.size() < 12;)
                                                      columns.push_back(w);
                                              }),
                                              ui::key(VK_ESCAPE)});
        if (*c.box)
            expect_box(c.box, IDOK);
        EXPECT_EQ(run(), 0);
        ASSERT_EQ(columns.size(), 12u) << c.text;
        // Columns count from 0: 5 is the hole count, 8 the offset, 9 the lead length and 10 the
        // angle. Column 3, used below, is the tab's size in mils.
        const int column = c.field == kTabTestAngle    ? 10
                           : c.field == kTabTestLength ? 9
                           : c.field == kTabTestCount  ? 5
                                                       : 8;
        EXPECT_DOUBLE_EQ(std::atof(columns[std::size_t(column)].c_str()), c.want) << c.text;
        // a new perforation count or offset gives a new size
        if ((c.field == kTabTestCount || c.field == kTabTestOffset) && !*c.box)
            EXPECT_NE(std::atof(columns[3].c_str()) * kTabTestMil, double(width)) << c.text;
        EXPECT_EQ(t->lead_angle, 125) << "the design's tab is untouched";
        EXPECT_EQ(unexpected_report(), "") << c.text;
    }
}

TEST_F(NcedTabDlg, ANameChangeRecordsOneSetTab)
{
    break_tab(3, "EDGE");
    std::string label;
    // Moving on to the tool field makes the name take effect, so the list label is already new
    // before OK. The typed 20 equals the tab's cutter size, which is why no second command is
    // recorded. The blank in the name is stored as an underscore.
    expect_dialog("MILL_TAB_CREATE_DLG", {ui::type(kTabTestName, "Top edge"), ui::type(kTabTestTool, "20"),
                                          ui::call([&](HWND d) { label = tab_test_selected(d); }), ui::click(kTabTestOk)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(label, "03:Top_edge");
    EXPECT_EQ(posted(), std::vector<std::string>{"10240:3:Top_edge"});
    EXPECT_STREQ(nc_tab_find(tabs, 3)->name, "Top_edge");
    EXPECT_TRUE(app_is_modified(state, state->current_editor));
}

// OK without a change records nothing and lays out no route again; OK after
// a change does. A tab gone from the list is deleted by macro command.
TEST_F(NcedTabDlg, OkWithoutChangeKeepsTheRoutes)
{
    NcToolTable* table = nc_tbl_add(state, tables, 5, 2, "Mill");
    tool(table, 1, 2, 20 * kTabTestMil);
    nc_layer_with(table);
    break_tab(1);
    break_tab(2);
    NcPath* p = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), p);
    ListHead* drawn = nc_mill_drawn_locs(p);
    // A null position starts the empty list; the next location goes behind the current last one.
    // The result is a straight route from the origin to x = 2000000.
    nc_loc_insert_data(state, drawn, nullptr, 5, 0, 0, nullptr, 0);
    nc_loc_insert_data(state, drawn, static_cast<NcLoc*>(drawn->last), 4, 2000000, 0, nullptr, 0);
    // The route has no expanded locations yet. This must hold at the start, because a count above
    // 0 is later the sign that OK laid the routes out.
    ASSERT_EQ(nc_mill_expanded(p)->count, 0);

    expect_dialog("MILL_TAB_CREATE_DLG", {ui::click(kTabTestOk)});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(nc_mill_expanded(p)->count, 0);

    // List positions count from 0, so entry 1 is tab 2. Its deletion posts one command that
    // carries the id.
    expect_dialog("MILL_TAB_CREATE_DLG", {ui::select(kTabTestList, 1), ui::click(kTabTestDelete), ui::click(kTabTestOk)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(posted(), std::vector<std::string>{"10244:2"});
    EXPECT_EQ(nc_tab_find(tabs, 2), nullptr);
    EXPECT_GT(nc_mill_expanded(p)->count, 0);
    EXPECT_EQ(unexpected_report(), "");
}

// A used Break tab made perforated on a layer without a tool of the hole
// size: Cancel keeps the design's tab, OK adds the tool and applies it.
TEST_F(NcedTabDlg, PerforatingAUsedTabAsksForTheTool)
{
    NcToolTable* table = nc_tbl_add(state, tables, 5, 2, "Mill");
    // The table holds just the 20 mil cutter, so the layer has no tool of the tab's hole size and
    // the question must come.
    tool(table, 1, 2, 20 * kTabTestMil);
    nc_layer_with(table);
    MillTab* t = break_tab(1);
    NcPath* p = nc_path_new(state, 1, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), p);
    ListHead* drawn = nc_mill_drawn_locs(p);
    nc_loc_insert_data(state, drawn, nullptr, 5, 0, 0, nullptr, 0);
    // This location carries the tab. It makes the tab a used one, and so puts the layer into the
    // list of the question.
    nc_loc_insert_data(state, drawn, static_cast<NcLoc*>(drawn->last), 3, 1000000, 0, t, 0);
    nc_loc_insert_data(state, drawn, static_cast<NcLoc*>(drawn->last), 4, 2000000, 0, nullptr, 0);
    char label[300];
    lyr_label(layer, label);
    const std::string text = std::string("Tab 01:TAB_1 is to be changed from a non-perforated tab to a perforated "
                                         "tab.\nThe tab is used on the following layers but no perforation tool "
                                         "exists:\n\n \t\t") +
                             label + "\n \nA perforation tool will be added to the above layer(s) tool tables.";
    const int tools = table->tools.count;

    expect_dialog("MILL_TAB_CREATE_DLG", {ui::click(kTabTestPerforated), ui::click(kTabTestOk)});
    // Cancel in the question makes the whole OK fail: run() gives 0, and neither the tab's style
    // nor the table changes. The second run therefore starts from the same Break tab and meets the
    // same question.
    expect_box(text, IDCANCEL);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(t->style, 1);
    EXPECT_EQ(table->tools.count, tools);

    expect_dialog("MILL_TAB_CREATE_DLG", {ui::click(kTabTestPerforated), ui::click(kTabTestOk)});
    expect_box(text, IDOK);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(t->style, 2);
    ASSERT_EQ(table->tools.count, tools + 1);
    NcTool* made = nc_tab_perf_tool_of_layer(layer, t);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, 2);  // a mill table takes a mill tool
    EXPECT_EQ(unexpected_report(), "");
}

TEST_F(NcedTabDlg, NoWorkingCopyMeansNothingIsPosted)
{
    break_tab(1);
    break_tab(2);
    expect_box("There is not enough memory to edit the mill tabs.", IDOK);
    // The failure is armed only around run() and switched off before the checks. No dialog is
    // queued, because the box must appear in place of the dialog.
    mem_kit_inject_failure(1);
    EXPECT_EQ(run(), 0);
    mem_kit_inject_failure(-1);
    EXPECT_TRUE(posted().empty());
    EXPECT_NE(nc_tab_find(tabs, 1), nullptr);
    EXPECT_NE(nc_tab_find(tabs, 2), nullptr);
    EXPECT_EQ(unexpected_report(), "");
}

// Save Tabs writes the working list and confirms; a path that cannot be
// written (a folder of that name stands there) is reported instead and not
// confirmed.
TEST_F(NcedTabDlg, SaveTabsConfirmsOnlyAWrittenFile)
{
    break_tab(1, "EDGE");
    const std::string good = home.file("edges.mtb"), bad = home.file("taken.mtb");
    std::filesystem::create_directory(bad);
    expect_dialog("MILL_TAB_CREATE_DLG", {ui::click(kTabTestSave), ui::click(kTabTestSave), ui::click(kTabTestCancel)});
    // The answers stand in the order they are used: the first Save gets the good path and its
    // confirmation, the second the folder's path. There the overwrite question is answered with
    // Yes, so that the write itself is tried and fails.
    expect_file("save", {good});
    expect_box("Mill tabs saved in " + good + ".", IDOK);
    expect_file("save", {bad});
    expect_box(bad + " already exists.", IDYES);
    expect_box("The mill tab file " + bad + " could not be written.", IDOK);
    EXPECT_EQ(run(), 0);
    EXPECT_NE(frame_test::read_file(good).find("  EDGE\n"), std::string::npos) << frame_test::read_file(good);
    EXPECT_TRUE(std::filesystem::is_directory(bad));
    // The log is searched as well, to show that the failed save gave no confirmation next to its
    // error box.
    for (const UiLogEntry& e : ui_log())
        EXPECT_NE(e.text, "Mill tabs saved in " + bad + ".") << e.text;
    EXPECT_EQ(unexpected_report(), "");
}

// The preview of a perforated exit/entry tab, board on the left (upper)
// side, compared with a checked image.
TEST_F(NcedTabDlg, PreviewMatchesTheReferenceImage)
{
    if (std::system("command -v compare >/dev/null 2>&1") != 0 || std::string(KORVEL_MAGICK).empty())
        GTEST_SKIP() << "ImageMagick missing";
    // The factory's own style is already the perforated exit/entry one, so the tab needs no
    // further changes before it is painted.
    MillTab* t = nc_tab_create(state, tabs, 100 * kTabTestMil, 0, nullptr);
    draw_test::Canvas cv(240, 100);
    RECT area{0, 0, 240, 100};
    ASSERT_EQ(nced_tab_preview_paint(state, cv.dc, &area, t), 1);
    frame_test::TempDir dir;
    const std::string got = dir.file("nced_tab_preview_got.png");
    ASSERT_TRUE(SaveBitmapPNG(cv.bm, got.c_str()));
    const std::string ref = std::string(KORVEL_SOURCE_DIR) + "tests/golden/boardshop/nced_tab_preview.png";
    ASSERT_TRUE(std::filesystem::exists(ref)) << ref;
    // AE is the number of pixels that differ. compare prints it on the error stream, hence the
    // redirection, and "null:" discards the difference image. The limit is 0, so a wanted change
    // to the preview's drawing also needs a new reference image.
    const std::string ae = draw_test::run_capture("compare -metric AE '" + got + "' '" + ref + "' null: 2>&1");
    EXPECT_EQ(std::atof(ae.c_str()), 0.0) << ae << " (" << got << ")";
}

}  // namespace

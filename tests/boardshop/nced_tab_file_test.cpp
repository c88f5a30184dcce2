// Mill tab table files: the written text checked line by line, a file read
// back into an empty list, a millimetre file read in mils, names to the
// line end, a name update in place, damaged lines that refuse the file, and
// an unwritable path.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nced_change_fixture.h"

namespace {

class NcedTabFile : public nced_change_test::Fixture {
protected:
    void SetUp() override
    {
        nced_change_test::Fixture::SetUp();
        char folder[] = "/tmp/korvel_tabs_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        tabs = nc_tab_list(state);
        ASSERT_NE(tabs, nullptr);
        nc_tab_list_clear(tabs);
    }
    void TearDown() override
    {
        nc_tab_list_clear(tabs);
        nc_tab_list_clear(&other);
        state->settings->unit_system = 0;
        state->settings->resolution = 10;
        std::filesystem::remove_all(dir);
        nced_change_test::Fixture::TearDown();
    }
    MillTab* tab(ListHead* list, int style, int side, std::int32_t offset, const char* name)
    {
        MillTab* t = nc_tab_add(state, list);
        t->style = style;
        t->side = side;
        t->width = 3810000;
        t->cutter_size = 1270000;
        t->hole_count = 3;
        t->hole_size = 317500;
        t->web = 254000;
        t->hole_offset = offset;
        t->lead_angle = 125;
        t->lead_length = 1270000;
        nc_tab_set_name(t, name);
        return t;
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    void write_text(const std::string& file, const std::string& text) const { std::ofstream(file) << text; }
    std::string read_text(const std::string& file) const
    {
        std::stringstream s;
        s << std::ifstream(file).rdbuf();
        return s.str();
    }
    static std::vector<std::string> fields(ListHead* list)
    {
        std::vector<std::string> out;
        for (auto* t = static_cast<MillTab*>(list->first); t; t = t->next)
            out.push_back(std::to_string(t->id) + " " + t->name + " " + std::to_string(t->style) + " " +
                          std::to_string(t->side) + " " + std::to_string(t->width) + " " +
                          std::to_string(t->cutter_size) + " " + std::to_string(t->hole_count) + " " +
                          std::to_string(t->hole_size) + " " + std::to_string(t->web) + " " +
                          std::to_string(t->hole_offset) + " " + std::to_string(t->lead_angle) + " " +
                          std::to_string(t->lead_length));
        return out;
    }

    std::string dir;
    ListHead* tabs = nullptr;
    ListHead other{};
};

const char* const kHead =
    " Id       Style         Side      Size      Tool Size   Num Perfs   Perf Size    Spacing     Offset    E/E "
    "Length   E/E Angle     Name\n"
    "===  ================  ======  ==========  ==========  ==========  ==========  ==========  ==========  "
    "==========  ==========  ==========\n";

// "save_tab@" without the dialog writes the design's tabs: title, rule,
// unit line and one line per tab; read back into an empty list the tabs
// come back equal, numbered in file order.
TEST_F(NcedTabFile, SaveWritesTheTableAndReadsItBack)
{
    tab(tabs, 4, 0, -63500, "EDGE");
    tab(tabs, 1, 1, 63500, "");
    const std::string file = path("tabs.tab");
    ASSERT_EQ(mc_save_tab(state, file.c_str()), 1);
    EXPECT_EQ(read_text(file),
              std::string(kHead) + "Unit: mils\n" +
                  "  1  Perforated_Angle    Left       300.0       100.0           3        25.0        20.0        "
                  "-5.0       100.0         125  EDGE\n"
                  "  2             Break   Right       300.0       100.0           3        25.0        20.0         "
                  "5.0       100.0         125  TAB_2\n");
    ASSERT_EQ(nced_tab_file_read(state, &other, file.c_str()), 1);
    EXPECT_EQ(fields(&other), fields(tabs));
}

// Lengths follow the file's unit line; a file without one is read in the
// current unit.
TEST_F(NcedTabFile, LengthsAreReadInTheFileUnit)
{
    struct Case {
        const char* name;
        const char* unit_line;
        const char* size;
        std::int32_t width;
    };
    const Case cases[] = {
        {"millimetres read in mils", "Unit: mm\n", "7.62", 3810000},
        {"inches read in mils", "Unit: inches\n", "0.3", 3810000},
        {"no unit line: the current unit", "", "300", 3810000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("unit.tab");
        write_text(file, std::string(kHead) + c.unit_line + "  1  Break  Left  " + c.size + "  " + c.size +
                             "  3  " + c.size + "  " + c.size + "  -" + c.size + "  " + c.size + "  90  T\n");
        ASSERT_EQ(nced_tab_file_read(state, &other, file.c_str()), 1);
        ASSERT_EQ(other.count, 1);
        auto* t = static_cast<MillTab*>(other.first);
        EXPECT_EQ(t->width, c.width);
        EXPECT_EQ(t->cutter_size, c.width);
        EXPECT_EQ(t->hole_offset, -c.width);
        EXPECT_EQ(t->lead_length, c.width);
        nc_tab_list_clear(&other);
    }
    // written in millimetres, read while the display unit is mils
    tab(tabs, 2, 0, 63500, "MM");
    state->settings->unit_system = 1;
    state->settings->resolution = 1000;
    const std::string file = path("mm.tab");
    ASSERT_EQ(nced_tab_file_write(state, tabs, file.c_str()), 1);
    EXPECT_NE(read_text(file).find("Unit: mm\n"), std::string::npos);
    state->settings->unit_system = 0;
    state->settings->resolution = 10;
    ASSERT_EQ(nced_tab_file_read(state, &other, file.c_str()), 1);
    EXPECT_EQ(fields(&other), fields(tabs));
}

// The name runs to the line end (white space to "_", cut at 29); a tab of
// a known name is updated in place; a tab of style "Undefined" is no tab
// and is passed over.
TEST_F(NcedTabFile, NamesAndUndefinedTabs)
{
    tab(&other, 1, 0, 0, "KEEP");
    tab(&other, 1, 0, 0, "TAB_A");
    const std::string file = path("names.tab");
    write_text(file, std::string(kHead) +
                         "  1  Perforated  Right  40  100  4  25  20  5  100  90  TAB A\n"
                         "  2  Break  Left  50  100  3  25  20  5  100  90  TAB B  \n"
                         "  3  Undefined  Left  50  100  3  25  20  5  100  90  UNDEF\n"
                         "\n"
                         "  7  Angle  Left  50  100  3  25  20  5  100  45  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n");
    ASSERT_EQ(nced_tab_file_read(state, &other, file.c_str()), 1);
    std::vector<std::string> names;
    for (auto* t = static_cast<MillTab*>(other.first); t; t = t->next)
        names.push_back(std::to_string(t->id) + ":" + t->name);
    EXPECT_EQ(names, (std::vector<std::string>{"1:KEEP", "2:TAB_A", "3:TAB_B", "4:ABCDEFGHIJKLMNOPQRSTUVWXYZ012"}));
    MillTab* a = nc_tab_find(&other, 2);
    EXPECT_EQ(a->style, 2);
    EXPECT_EQ(a->side, 1);
    EXPECT_EQ(a->width, 508000);
    EXPECT_EQ(a->hole_count, 4);
}

// A damaged line of a saved file refuses the whole file: the error names
// the file and the line, and the list keeps every tab as it was, the one
// the file would update included.
TEST_F(NcedTabFile, ADamagedLineRefusesTheFileAndKeepsTheList)
{
    const std::string tab1 = "  1             Break    Left       300.0       100.0           3        25.0        20.0"
                             "        -5.0       100.0         125  EDGE";
    const std::string tab2 = "  2             Angle   Right       300.0       100.0           3        25.0        20.0"
                             "         5.0       100.0          45  TAB B";
    const std::string valid = std::string(kHead) + "Unit: mils\n" + tab1 + "\n" + tab2 + "\n";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        int line;
    } const cases[] = {
        {"a length made a word", with("       300.0       100.0           3        25.0        20.0        -5.0",
                                      "          XQ       100.0           3        25.0        20.0        -5.0"), 4},
        {"a count made a word", with("100.0           3        25.0        20.0        -5.0",
                                     "100.0          XQ        25.0        20.0        -5.0"), 4},
        {"a length partly a number", with("25.0        20.0         5.0", "25.0        20.0         5.0x"), 5},
        {"a field deleted", with("       100.0          45  TAB B", "          45  TAB B"), 5},
        {"a field deleted, one-word name", with("         125  EDGE", "  EDGE"), 4},
        {"the line cut at half", with(tab2, tab2.substr(0, tab2.size() / 2)), 5},
        {"a length of 1e300", with("        20.0         5.0", "        20.0       1e300"), 5},
        {"a count of -4000000000", with("100.0           3        25.0        20.0        -5.0",
                                        "100.0 -4000000000        25.0        20.0        -5.0"), 4},
        {"an angle not a number", with("         125  EDGE", "         nan  EDGE"), 4},
        {"an angle not whole", with("         125  EDGE", "        12.5  EDGE"), 4},
        {"a style misspelt", with("Angle   Right", "Angel   Right"), 5},
        {"a side misspelt", with("Angle   Right", "Angle   Rigth"), 5},
        {"the unit word damaged", with("Unit: mils", "Unit: XQ"), 3},
        {"the unit word missing", with("Unit: mils", "Unit:"), 3},
        {"the id made a word", with("  2             Angle", " XQ             Angle"), 5},
        {"a line over 511 characters", with(tab2, tab2 + std::string(600, 'A')), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nc_tab_list_clear(&other);
        tab(&other, 1, 0, 0, "EDGE");
        const std::vector<std::string> before = fields(&other);
        const std::string file = path("damaged.tab");
        write_text(file, c.text);
        const std::size_t from = plat::ui_log().size();
        plat::expect_box("Create Mill Tabs", plat::IDOK);
        EXPECT_EQ(nced_tab_file_read(state, &other, file.c_str()), 0);
        const auto boxes = boxes_since(from);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(file + " could not be read: line " + std::to_string(c.line) + ": "),
                  std::string::npos)
            << boxes[0].text;
        EXPECT_EQ(fields(&other), before);
    }
    // the undamaged file, a line doubled (the same tab read twice) and
    // blank lines between the tabs read the same
    for (const std::string& text : {valid, with(tab1, tab1 + "\n" + tab1), with(tab1, tab1 + "\n\n   \n")}) {
        nc_tab_list_clear(&other);
        tab(&other, 1, 0, 0, "EDGE");
        const std::string file = path("valid.tab");
        write_text(file, text);
        ASSERT_EQ(nced_tab_file_read(state, &other, file.c_str()), 1);
        EXPECT_EQ(fields(&other), (std::vector<std::string>{
                                      "1 EDGE 1 0 3810000 1270000 3 317500 254000 -63500 125 1270000",
                                      "2 TAB_B 3 1 3810000 1270000 3 317500 254000 63500 45 1270000"}));
    }
}

// A full list drops new tabs while a tab of a known name is still updated.
TEST_F(NcedTabFile, AFullListStillUpdatesKnownNames)
{
    MillTab* last = tab(&other, 1, 0, 0, "LAST");
    last->id = 99;
    const std::string file = path("full.tab");
    write_text(file, std::string(kHead) + "  1  Break  Left  50  100  3  25  20  5  100  90  NEW\n" +
                         "  2  Angle  Left  60  100  3  25  20  5  100  90  LAST\n");
    ASSERT_EQ(nced_tab_file_read(state, &other, file.c_str()), 1);
    ASSERT_EQ(other.count, 1);
    EXPECT_EQ(last->style, 3);
    EXPECT_EQ(last->width, 762000);
}

// An unwritable path is reported and leaves nothing; "load_tab@" played by
// a macro reads into the design's list.
TEST_F(NcedTabFile, AnUnwritablePathIsReportedAndMacrosUseTheDesignList)
{
    tab(tabs, 1, 0, 0, "ONE");
    const std::string bad = path("missing/tabs.tab");
    const std::size_t from = plat::ui_log().size();
    plat::expect_box("Create Mill Tabs", plat::IDOK);
    EXPECT_EQ(mc_save_tab(state, bad.c_str()), 0);
    const auto boxes = boxes_since(from);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("could not be written"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(bad));

    const std::string file = path("design.tab");
    ASSERT_EQ(nced_tab_file_write(state, tabs, file.c_str()), 1);
    nc_tab_list_clear(tabs);
    nced_tab_set_working_list(&other);
    state->command->macro_running = 1;
    EXPECT_EQ(mc_load_tab(state, file.c_str()), 1);
    state->command->macro_running = 0;
    EXPECT_EQ(tabs->count, 1);
    EXPECT_EQ(other.count, 0);
    // without a macro the dialog's working list takes the file
    EXPECT_EQ(mc_load_tab(state, file.c_str()), 1);
    nced_tab_set_working_list(nullptr);
    EXPECT_EQ(other.count, 1);
}

}  // namespace

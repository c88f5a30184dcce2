// The NC editor's Tables menu: six table entries and "More Tables..." for
// seven tables, none of the latter for six, nothing doubled by a second
// rebuild, and the entries gone with the tables.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "nced/nced.h"
#include "nced_fixture.h"
#include "plat/menu.h"

namespace {

using namespace plat;

class NcedTableMenu : public nced_test::Fixture {
protected:
    // the Tables popup's items after its own: "id text" per entry
    std::vector<std::string> table_items()
    {
        HMENU bar = ui_menu_of_editor(state, kEditorNc);
        HMENU tables = nullptr;
        for (int pos = 0; bar && pos < GetMenuItemCount(bar); ++pos) {
            char title[64] = {};
            GetMenuString(bar, UINT(pos), title, sizeof title, MF_BYPOSITION);
            if (std::string(title) == "&Tables" || std::string(title) == "Tables")
                tables = GetSubMenu(bar, pos);
        }
        std::vector<std::string> out;
        if (!tables)
            return {"no Tables menu"};
        for (int pos = 0; pos < GetMenuItemCount(tables); ++pos) {
            const UINT id = GetMenuItemID(tables, pos);
            if (id < 1242 || id > 1249)
                continue;
            char text[128] = {};
            GetMenuString(tables, UINT(pos), text, sizeof text, MF_BYPOSITION);
            out.push_back(std::to_string(id) + " " + text);
        }
        return out;
    }
};

TEST_F(NcedTableMenu, SixEntriesAndMoreTablesForSeven)
{
    state->current_editor = kEditorNc;
    for (int n = 1; n <= 6; ++n)
        nc_tbl_add(state, tables, n * 10, 1, ("T" + std::to_string(n)).c_str());
    EXPECT_EQ(nced_tool_table_menu_rebuild(state), 1);
    EXPECT_EQ(nced_tool_table_menu_rebuild(state), 1);
    EXPECT_EQ(table_items(), (std::vector<std::string>{"1249 ", "1242 10: T1", "1243 20: T2", "1244 30: T3",
                                                       "1245 40: T4", "1246 50: T5", "1247 60: T6"}));
    // adding a table while the NC editor shows rebuilds the menu
    nc_tbl_add(state, tables, 70, 1, "T7");
    std::vector<std::string> items = table_items();
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items.back(), "1248 More Tables...");
    EXPECT_EQ(nced_tool_table_menu_number(5), 60);
    EXPECT_EQ(nced_tool_table_menu_number(6), 70);
    EXPECT_EQ(nced_tool_table_menu_number(7), 0);

    nc_tbl_delete_all(state);
    EXPECT_TRUE(table_items().empty());
    EXPECT_EQ(nced_tool_table_menu_number(0), 0);
}

}  // namespace

namespace {

std::vector<std::string> list_items(plat::HWND dlg, int id)
{
    std::vector<std::string> out;
    const int n = int(plat::SendDlgItemMessage(dlg, id, plat::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[300] = {};
        plat::SendDlgItemMessage(dlg, id, plat::LB_GETTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

TEST_F(NcedTableMenu, OnlyUnassignedTablesCanBeDeleted)
{
    NcToolTable* used = nc_tbl_add(state, tables, 1, 1, "Used");
    nc_tbl_add(state, tables, 2, 3, "Drills");
    nc_tbl_add(state, tables, 3, 2, "Routs");
    nc_layer_with(used);
    std::vector<std::string> first, after;
    expect_dialog("NC_TBL_DELETE_DLG", {ui::call([&](HWND d) { first = list_items(d, 1000); }), ui::select(1000, 0),
                                        ui::click(1002), ui::call([&](HWND d) {
                                            after = list_items(d, 1000);
                                            EXPECT_EQ(SendDlgItemMessage(d, 1000, LB_GETCURSEL, 0, 0), 0);
                                        }),
                                        ui::click(1002)});
    const std::size_t from = ui_log().size();
    EXPECT_EQ(cmd_nced_tables_delete_nc_tool_table(state), 1);
    EXPECT_EQ(first, (std::vector<std::string>{"2: Drills", "3: Routs"}));
    EXPECT_EQ(after, (std::vector<std::string>{"3: Routs"}));
    std::vector<std::string> posted;
    for (std::size_t i = from; i < ui_log().size(); ++i)
        if (ui_log()[i].kind == "macro")
            posted.push_back(ui_log()[i].text);
    EXPECT_EQ(posted, (std::vector<std::string>{"nc_delete_table@ 2", "nc_delete_table@ 3"}));
    EXPECT_EQ(tables->count, 1);
}

// The padstack drill-tool table with padstacks holding drill tools: the
// question first; No keeps the table, Yes deletes it.
TEST_F(NcedTableMenu, ThePadstackDrillTableAsksBeforeItIsDeleted)
{
    NcToolTable* drills = nc_tbl_add(state, tables, 4, 3, "Padstack Drills");
    PadstackTable* pads = state->padstack_tables[0];
    NcToolTable* kept_tools = pads->tools;
    pads->tools = drills;
    Padstack* stack = pst_list_append_new(pads);
    stack->drill_tool = 1;
    const char* question =
        "This table is used for pad stack drill tool assignments,\nif it is deleteted all pad stack tool assignments "
        "will be lost.\n\nDelete table?";
    struct Case {
        int answer;
        std::vector<std::string> posted;
    };
    for (const Case& c : {Case{IDNO, {}}, Case{IDYES, {"nc_delete_table@ 4"}}}) {
        // Done is left for No; Yes empties the list, which ends the dialog
        expect_dialog("NC_TBL_DELETE_DLG", {ui::select(1000, 0), ui::click(1002), ui::click(1004)});
        expect_box(question, c.answer);
        const std::size_t from = ui_log().size();
        cmd_nced_tables_delete_nc_tool_table(state);
        std::vector<std::string> posted;
        for (std::size_t i = from; i < ui_log().size(); ++i)
            if (ui_log()[i].kind == "macro")
                posted.push_back(ui_log()[i].text);
        EXPECT_EQ(posted, c.posted) << c.answer;
        EXPECT_EQ(nc_tbl_find(tables, 4) != nullptr, c.answer == IDNO);
    }
    pst_reset_all(pads);
    pads->tools = kept_tools == drills ? nullptr : kept_tools;
}

TEST_F(NcedTableMenu, TheTableListReturnsTheChosenNumber)
{
    nc_tbl_add(state, tables, 4, 1, "A");
    nc_tbl_add(state, tables, 9, 1, "B");
    expect_dialog("NC_TBL_LIST_DLG", {ui::select(2000, 1), ui::click(2001)});
    EXPECT_EQ(nced_tool_table_choose(state), 9);
    expect_dialog("NC_TBL_LIST_DLG", {ui::select(2000, 0), ui::click(2002)});
    EXPECT_EQ(nced_tool_table_choose(state), 0);
    expect_dialog("NC_TBL_LIST_DLG", {ui::click(2001)});
    EXPECT_EQ(nced_tool_table_choose(state), 0);
}

}  // namespace

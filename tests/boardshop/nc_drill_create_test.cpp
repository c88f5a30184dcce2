// Create Drill: the padstack tool table offered (an empty drill table made
// when none qualifies), tools and plating assigned in the working copy, the
// layers made or chosen, the refusals, and the scrolling of the rows.
#include <unistd.h>

#include <string>
#include <vector>

#include "nced_fixture.h"

namespace {

class NcDrillCreate : public nced_test::Fixture {
protected:
    void SetUp() override
    {
        nced_test::Fixture::SetUp();
        // Create Drill writes its report into the current folder
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        cwd = here;
        ASSERT_EQ(chdir(home.path().c_str()), 0);
        for (int t : {0, 1})
            saved_tools[t] = state->padstack_tables[t]->tools;
        state->padstack_tables[0]->tools = state->padstack_tables[1]->tools = nullptr;
    }
    void TearDown() override
    {
        for (int t : {0, 1})
            state->padstack_tables[t]->tools = saved_tools[t];
        for (int i : {0, 1, 2}) {
            Padstack* p = pst_nth(state->padstack_tables[0], i);
            p->name[0] = '\0';
            p->drill_tool = p->drill_tool_alt = 0;
            p->unplated = 0;
        }
        EXPECT_EQ(chdir(cwd.c_str()), 0);
        nced_test::Fixture::TearDown();
    }
    // padstacks 0 (in use), 1 (in use) and 2 (named only)
    void padstacks()
    {
        for (int i : {0, 1, 2})
            str_copy_n(pst_nth(state->padstack_tables[0], i)->name, ("PS" + std::to_string(i)).c_str(), 16);
        via_create(state, dsn_via_list(state), 1000, 2000, pst_nth(state->padstack_tables[0], 0), nullptr);
        via_create(state, dsn_via_list(state), 3000, 2000, pst_nth(state->padstack_tables[0], 1), nullptr);
    }
    std::string text(plat::HWND dlg, int id)
    {
        char buf[128] = "";
        plat::GetDlgItemText(dlg, id, buf, int(sizeof buf));
        return buf;
    }
    NcToolTable* saved_tools[2] = {nullptr, nullptr};
    std::string cwd;
};

TEST_F(NcDrillCreate, WithoutATableAnEmptyDrillTableIsMadeAndOffered)
{
    std::vector<std::string> lines;
    plat::expect_dialog("DRILL_ASSIGN_PSTBL_DLG",
                        {plat::ui::call([&](plat::HWND dlg) {
                             char buf[96] = "";
                             plat::SendDlgItemMessage(dlg, 6001, plat::LB_GETTEXT, 0,
                                                      reinterpret_cast<plat::LPARAM>(buf));
                             lines.push_back(buf);
                         }),
                         plat::ui::click(6002)});
    int tool_lines = -1;
    std::string active;
    plat::expect_dialog("DRILL_CREATE_DLG", {plat::ui::call([&](plat::HWND dlg) {
                                                 tool_lines = int(plat::SendDlgItemMessage(dlg, 5001, plat::LB_GETCOUNT,
                                                                                           0, 0));
                                                 active = text(dlg, 5000);
                                             }),
                                             plat::ui::click(5007)});
    EXPECT_EQ(nc_drill_create_dialog(state), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 14), "1: DrillTable_");
    EXPECT_EQ(tool_lines, 1);
    EXPECT_EQ(active, "0:Deselect Tool");
    ASSERT_NE(state->padstack_tables[0]->tools, nullptr);
    EXPECT_EQ(state->padstack_tables[0]->tools->kind, 3);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcDrillCreate, EscapeCancelsTheDialog)
{
    NcToolTable* table = nc_tbl_add(state, tables, 1, 3, "Drills");
    tool(table, 1, 3, 254000);
    state->padstack_tables[0]->tools = table;
    padstacks();
    const int layers = lyr_count(state->lists[0]);
    plat::expect_dialog("DRILL_CREATE_DLG", {plat::ui::key(plat::VK_ESCAPE)});
    EXPECT_EQ(nc_drill_create_dialog(state), 0);
    EXPECT_EQ(lyr_count(state->lists[0]), layers);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcDrillCreate, ToolsAndPlatingGoToTheDesignAndTwoNewLayersGetTheDrills)
{
    NcToolTable* table = nc_tbl_add(state, tables, 1, 3, "Drills");
    tool(table, 1, 3, 254000);
    tool(table, 2, 3, 508000);
    state->padstack_tables[0]->tools = table;
    padstacks();
    const int layers = lyr_count(state->lists[0]);
    const int high = lyr_max_number(state->current_list);
    bool plated_on = false, unplated_off_before = false;
    plat::expect_box("Create Drill DONE", plat::IDOK);
    plat::expect_box("Create Drill DONE", plat::IDOK);
    plat::expect_dialog(
        "DRILL_CREATE_DLG",
        {plat::ui::scroll(5005, plat::SB_THUMBPOSITION, 1), plat::ui::call([&](plat::HWND dlg) {
             unplated_off_before = !plat::IsWindowEnabled(plat::GetDlgItem(dlg, 5004)) &&
                                   !plat::IsWindowEnabled(plat::GetDlgItem(dlg, 5003));
             EXPECT_EQ(text(dlg, 5201), "*1  ");
             EXPECT_EQ(text(dlg, 5203), "3  ");
             EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 5103)));
             EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 5104))) << "neither used nor named";
         }),
         // tool 1 of the first line on padstack 0; tool 2 on padstack 1, made unplated
         plat::ui::select(5001, 1), plat::ui::click(5401), plat::ui::select(5001, 2), plat::ui::click(5602),
         plat::ui::click(5102),
         plat::ui::call([&](plat::HWND dlg) {
             plated_on = plat::IsWindowEnabled(plat::GetDlgItem(dlg, 5003));
             EXPECT_EQ(text(dlg, 5501), "1");
             EXPECT_EQ(text(dlg, 5702), "2");
             EXPECT_EQ(text(dlg, 5102), "U");
             EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(dlg, 5004)));
         }),
         plat::ui::click(5006)});
    EXPECT_EQ(nc_drill_create_dialog(state), 1);
    EXPECT_TRUE(unplated_off_before);
    EXPECT_TRUE(plated_on);
    Padstack* p0 = pst_nth(state->padstack_tables[0], 0);
    Padstack* p1 = pst_nth(state->padstack_tables[0], 1);
    EXPECT_EQ(p0->drill_tool, 1);
    EXPECT_EQ(p0->unplated, 0);
    EXPECT_EQ(p1->drill_tool_alt, 2);
    EXPECT_EQ(p1->unplated, 1);
    // two layers numbered one after the other, named by number + 1 and the
    // drill files' extension
    EXPECT_EQ(lyr_count(state->lists[0]), layers + 2);
    LayerRec* a = lyr_find_existing(state->current_list, high + 1);
    LayerRec* b = lyr_find_existing(state->current_list, high + 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(lyr_name(a)), "drill_" + std::to_string(high + 2) + ".drl");
    EXPECT_EQ(lyr_type(a), 21);
    EXPECT_EQ(lyr_type(b), 21);
    // the plated drill on the first, the unplated one on the second
    auto first_hit = [](LayerRec* l) {
        auto* p = static_cast<NcPath*>(lyr_nc_paths(l)->first);
        auto* h = p ? static_cast<NcLoc*>(nc_path_locs(p)->first) : nullptr;
        return h ? std::to_string(p->kind) + "@" + std::to_string(h->x) : std::string("none");
    };
    EXPECT_EQ(first_hit(a), "2@1000");
    EXPECT_EQ(first_hit(b), "3@3000");
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcDrillCreate, RefusalsKeepTheDialogOpen)
{
    NcToolTable* table = nc_tbl_add(state, tables, 1, 3, "Drills");
    tool(table, 1, 3, 254000);
    state->padstack_tables[0]->tools = table;
    padstacks();
    layer->type = 21;
    char label[64];
    lyr_label(layer, label);
    plat::expect_box("No tools assigned to padstack\nCommand ignored.", plat::IDOK);
    plat::expect_box("Cannot create both plated and unplated drills on the same layer!", plat::IDOK);
    plat::expect_dialog("DRILL_CREATE_DLG",
                        {plat::ui::scroll(5005, plat::SB_THUMBPOSITION, 1),
                         plat::ui::click(5006),  // nothing assigned
                         plat::ui::select(5001, 1), plat::ui::click(5401), plat::ui::click(5402),
                         plat::ui::click(5102), plat::ui::select_text(5003, label),
                         plat::ui::select_text(5004, label), plat::ui::click(5006),
                         // Tool 1 with "0:Deselect Tool" clears it; the copy's changes are dropped
                         plat::ui::select(5001, 0), plat::ui::click(5401),
                         plat::ui::call([&](plat::HWND dlg) { EXPECT_EQ(text(dlg, 5501), ""); }),
                         plat::ui::click(5007)});
    EXPECT_EQ(nc_drill_create_dialog(state), 0);
    // the assignments of the refused OK reached the design; the cleared one did not
    EXPECT_EQ(pst_nth(state->padstack_tables[0], 0)->drill_tool, 1);
    EXPECT_EQ(pst_nth(state->padstack_tables[0], 1)->unplated, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(NcDrillCreate, ALayerWithDataIsEmptiedOnlyWhenTheUserAgrees)
{
    NcToolTable* table = nc_tbl_add(state, tables, 1, 3, "Drills");
    tool(table, 1, 3, 254000);
    state->padstack_tables[0]->tools = table;
    padstacks();
    pst_nth(state->padstack_tables[0], 0)->drill_tool = 1;
    layer->type = 21;
    NcPath* old = nc_path_new(state, 3, 1, 0, 0, 0, 0, 0);
    nc_path_append(state, lyr_nc_paths(layer), old);
    nc_drill_add_hit(state, old, 5, 5);
    char label[64];
    lyr_label(layer, label);
    const std::string question = std::string("Layer must be empty.  Delete data on layer ") + lyr_name(layer) + "?";
    plat::expect_box(question, plat::IDCANCEL);
    plat::expect_dialog("DRILL_CREATE_DLG", {plat::ui::select_text(5003, label), plat::ui::click(5006)});
    EXPECT_EQ(nc_drill_create_dialog(state), 1);
    EXPECT_EQ(static_cast<NcPath*>(lyr_nc_paths(layer)->first), old) << "Cancel leaves the layer as it was";
    EXPECT_EQ(plat::unexpected_report(), "");
    nc_path_list_release(state, layer, lyr_nc_paths(layer));
}

TEST_F(NcDrillCreate, RowsScrollWithinTheTable)
{
    NcToolTable* table = nc_tbl_add(state, tables, 1, 3, "Drills");
    state->padstack_tables[0]->tools = table;
    std::vector<std::string> first;
    auto look = [&](plat::HWND dlg) { first.push_back(text(dlg, 5201)); };
    plat::expect_dialog("DRILL_CREATE_DLG",
                        {plat::ui::scroll(5005, plat::SB_THUMBPOSITION, 9980), plat::ui::call(look),
                         plat::ui::scroll(5005, plat::SB_PAGEDOWN), plat::ui::call(look),
                         plat::ui::scroll(5005, plat::SB_LINEUP), plat::ui::call(look),
                         plat::ui::scroll(5005, plat::SB_THUMBPOSITION, 0), plat::ui::call(look),
                         plat::ui::scroll(5005, plat::SB_PAGEDOWN), plat::ui::call(look),
                         plat::ui::scroll(5005, plat::SB_LINEDOWN), plat::ui::call(look),
                         plat::ui::scroll(5005, plat::SB_PAGEUP), plat::ui::call(look),
                         plat::ui::click(5007)});
    EXPECT_EQ(nc_drill_create_dialog(state), 0);
    EXPECT_EQ(first, (std::vector<std::string>{"9980  ", "9986  ", "9985  ", "1  ", "16  ", "17  ", "2  "}));
    // the first visible row survives to the next opening
    plat::expect_dialog("DRILL_CREATE_DLG",
                        {plat::ui::call(look), plat::ui::scroll(5005, plat::SB_THUMBPOSITION, 1), plat::ui::click(5007)});
    nc_drill_create_dialog(state);
    EXPECT_EQ(first.back(), "2  ");
    EXPECT_EQ(plat::unexpected_report(), "");
}

// While the program's file dialog is open the scroll bar, the rows, OK and
// Cancel do nothing; once it closes they work again.
TEST_F(NcDrillCreate, RowsAndButtonsWaitWhileTheFileDialogIsOpen)
{
    padstacks();
    NcToolTable* table = nc_tbl_add(state, tables, 1, 3, "Drills");
    state->padstack_tables[0]->tools = state->padstack_tables[1]->tools = table;
    ASSERT_NE(state->window, nullptr);
    std::vector<std::string> first;
    auto look = [&](plat::HWND dlg) { first.push_back(text(dlg, 5201)); };
    auto file_dialog = [&](int open) { return [this, open](plat::HWND) { state->window->file_dialog_open = open; }; };
    plat::expect_dialog("DRILL_CREATE_DLG",
                        {plat::ui::scroll(5005, plat::SB_THUMBPOSITION, 1), plat::ui::call(look),
                         plat::ui::call(file_dialog(1)),
                         plat::ui::scroll(5005, plat::SB_PAGEDOWN), plat::ui::click(5007), plat::ui::click(5006),
                         plat::ui::call(look), plat::ui::call(file_dialog(0)),
                         plat::ui::scroll(5005, plat::SB_LINEDOWN), plat::ui::call(look), plat::ui::click(5007)});
    EXPECT_EQ(nc_drill_create_dialog(state), 0);
    EXPECT_EQ(first, (std::vector<std::string>{"*1  ", "*1  ", "*2  "}));  // in use
    EXPECT_EQ(state->window->file_dialog_open, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace

// The menu command shows its prompt and opens the dialog, but not while a
// macro plays: the recorded assignment and creation lines follow instead.
TEST_F(NcDrillCreate, TheCommandOpensTheDialogOnlyOutsidePlayback)
{
    padstacks();
    NcToolTable* table = nc_tbl_add(state, tables, 1, 3, "Drills");
    ASSERT_NE(table, nullptr);
    state->padstack_tables[0]->tools = state->padstack_tables[1]->tools = table;
    const int running = state->command->macro_running;
    state->command->macro_running = 1;
    cmd_util_drill_create(state);
    state->command->macro_running = running;
    EXPECT_STREQ(state->settings->prompt, "Create NC Data layer with drill hits from Padstacks...");
    EXPECT_EQ(plat::unexpected_report(), "");

    bool opened = false;
    plat::expect_dialog("DRILL_CREATE_DLG", {plat::ui::call([&](plat::HWND) { opened = true; }),
                                             plat::ui::click(5007)});
    EXPECT_EQ(cmd_util_drill_create(state), 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(plat::unexpected_report(), "");
}

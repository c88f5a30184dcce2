// The toolbar's lists of design records: composites with the current one
// selected, the footprints of the current part library, sorted, the mill
// tabs, the panel's step images, the design's symbols and the fixture's
// stiffener definitions, each in its own editor.
#include <cstring>
#include <string>
#include <vector>

#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame_ui_fixture.h"
#include "nc/nc_records.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

namespace {

std::vector<std::string> tbl_test_entries(plat::HWND tb, int id)
{
    std::vector<std::string> out;
    int n = int(plat::SendDlgItemMessage(tb, id, plat::CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[128] = {};
        plat::SendDlgItemMessage(tb, id, plat::CB_GETLBTEXT, plat::WPARAM(i), reinterpret_cast<plat::LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

class ToolbarListsTest : public frame_ui::Fixture {
protected:
    void SetUp() override
    {
        frame_ui::Fixture::SetUp();
        app_editor_docs_create(state);
        state->design = app_design();
        state->ready = state->ready2 = 1;
        ui_toolbar_toggle(state, 0);
        tb = state->window->toolbar;
        ASSERT_NE(tb, nullptr);
    }
    void TearDown() override
    {
        comp_list_free_all(comp_list(state));
        for (int slot : {0, 1})
            lib_fp_list_clear(state, dsn_footprint_list(state, slot));
        state->part_library_slot = 0;
        state->settings->composite_id = 0;
        sym_list_clear(state, app_symbol_list(state, 0));
        state->current_editor = kEditorCam;
        if (state->window->toolbar)
            ui_toolbar_close(state);
        frame_ui::Fixture::TearDown();
    }
    plat::HWND tb = nullptr;
};

TEST_F(ToolbarListsTest, CompositesAreLabelledByNumberWithTheCurrentSelected)
{
    CompositeList* list = comp_list(state);
    ASSERT_NE(list, nullptr);
    comp_set_name(comp_get_or_create(list, 2), "Outer");
    comp_set_name(comp_get_or_create(list, 0), "Top");
    plat::SendDlgItemMessage(tb, 1104, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>("stale"));
    state->settings->composite_id = 2;
    ui_toolbar_fill_composites(state);
    EXPECT_EQ(tbl_test_entries(tb, 1104), (std::vector<std::string>{"C1: Top", "C3: Outer"}));
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1104, plat::CB_GETCURSEL, 0, 0), 1);
    state->settings->composite_id = 1;  // none has that number
    ui_toolbar_fill_composites(state);
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1104, plat::CB_GETCURSEL, 0, 0), -1);
}

TEST_F(ToolbarListsTest, PartsComeFromTheCurrentLibrarySorted)
{
    for (const char* name : {"SOIC8", "C0603", "R0805"})
        ASSERT_NE(lib_fp_create(dsn_footprint_list(state, 0), name), nullptr);
    ASSERT_NE(lib_fp_create(dsn_footprint_list(state, 1), "EXT1"), nullptr);
    ui_toolbar_fill_parts(state, 1154);
    EXPECT_EQ(tbl_test_entries(tb, 1154), (std::vector<std::string>{"C0603", "R0805", "SOIC8"}));
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1154, plat::CB_GETCURSEL, 0, 0), -1);
    ui_toolbar_select_part(state, "R0805");
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1154, plat::CB_GETCURSEL, 0, 0), 1);
    ui_toolbar_select_part(state, "NOSUCH");
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1154, plat::CB_GETCURSEL, 0, 0), -1);
    ui_toolbar_select_part(state, "SOIC8");
    ui_toolbar_select_part(state, nullptr);
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1154, plat::CB_GETCURSEL, 0, 0), -1);
    state->part_library_slot = 1;
    ui_toolbar_fill_parts(state, 1138);
    EXPECT_EQ(tbl_test_entries(tb, 1138), (std::vector<std::string>{"EXT1"}));
}

// Tabs in the design's list order, "%02d:%s"; a name that fills its field
// without a terminator is shown with the 31 characters the bounded copy keeps.
TEST_F(ToolbarListsTest, MillTabsByIdAndNameInTheNcEditor)
{
    MillTab first{}, second{}, third{};
    first.id = 12;
    std::strcpy(first.name, "TAB_12");
    second.id = 3;
    std::strcpy(second.name, "Break");
    third.id = 40;
    std::memset(third.name, 'W', sizeof third.name);
    first.next = &second;
    second.next = &third;
    ListHead tabs{&first, &third, 3};
    ListHead* design_tabs = state->design->mill_tabs;
    state->design->mill_tabs = &tabs;
    plat::SendDlgItemMessage(tb, 1192, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>("stale"));
    ui_toolbar_fill_tabs(state);  // the CAM editor has no tab list
    EXPECT_EQ(tbl_test_entries(tb, 1192), (std::vector<std::string>{"stale"}));
    state->current_editor = kEditorNc;
    ui_toolbar_fill_tabs(state);
    EXPECT_EQ(tbl_test_entries(tb, 1192),
              (std::vector<std::string>{"12:TAB_12", "03:Break", "40:" + std::string(31, 'W')}));
    state->design->mill_tabs = nullptr;
    ui_toolbar_fill_tabs(state);
    EXPECT_TRUE(tbl_test_entries(tb, 1192).empty());
    state->design->mill_tabs = design_tabs;
}

TEST_F(ToolbarListsTest, StepImagesByNumberInThePanelEditorFirstSelected)
{
    PanelModel panel{};
    PanelModel* saved = state->panel;
    state->panel = &panel;
    StepImage a{}, b{};
    a.id = 7;
    b.id = 2;
    pnl_images_append(&panel.images, &a);
    pnl_images_append(&panel.images, &b);
    ui_toolbar_fill_step_images(state);
    EXPECT_TRUE(tbl_test_entries(tb, 1227).empty());
    state->current_editor = kEditorPanel;
    ui_toolbar_refresh_step_images(state);
    EXPECT_EQ(tbl_test_entries(tb, 1227), (std::vector<std::string>{"7", "2"}));
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1227, plat::CB_GETCURSEL, 0, 0), 0);
    state->panel = saved;
}

// The names are sorted by the list; the symbol shown stays shown when the
// list is filled again.
TEST_F(ToolbarListsTest, SymbolsSortedAndTheShownOneKept)
{
    SymbolListHead* own = app_symbol_list(state, 0);
    ASSERT_NE(own, nullptr);
    for (const char* name : {"ZED", "ALPHA", "MID"})
        ASSERT_NE(sym_append_new(own, name), nullptr);
    ui_toolbar_fill_symbols(state);
    EXPECT_EQ(tbl_test_entries(tb, 1229), (std::vector<std::string>{"ALPHA", "MID", "ZED"}));
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1229, plat::CB_GETCURSEL, 0, 0), -1);
    plat::SendDlgItemMessage(tb, 1229, plat::CB_SETCURSEL, 1, 0);
    ASSERT_NE(sym_append_new(own, "BETA"), nullptr);
    ui_toolbar_refresh_symbols(state);
    EXPECT_EQ(tbl_test_entries(tb, 1229), (std::vector<std::string>{"ALPHA", "BETA", "MID", "ZED"}));
    EXPECT_EQ(plat::SendDlgItemMessage(tb, 1229, plat::CB_GETCURSEL, 0, 0), 2);
}

// The stiffener definitions belong to the fixture code; the list is only
// touched in the bed-of-nails editor, and emptied before it is filled.
TEST_F(ToolbarListsTest, StiffenerListOnlyInTheBedOfNailsEditor)
{
    plat::SendDlgItemMessage(tb, 1179, plat::CB_ADDSTRING, 0, reinterpret_cast<plat::LPARAM>("stale"));
    ui_toolbar_fill_stiffeners(state);
    EXPECT_EQ(tbl_test_entries(tb, 1179), (std::vector<std::string>{"stale"}));
    state->current_editor = kEditorNails;
    ui_toolbar_fill_stiffeners(state);
    EXPECT_TRUE(tbl_test_entries(tb, 1179).empty());
}

TEST_F(ToolbarListsTest, ClosedToolbarIsLeftAlone)
{
    ui_toolbar_close(state);
    ui_toolbar_fill_composites(state);
    ui_toolbar_fill_parts(state, 1154);
    state->current_editor = kEditorNc;
    ui_toolbar_fill_tabs(state);
    state->current_editor = kEditorPanel;
    ui_toolbar_fill_step_images(state);
    ui_toolbar_fill_symbols(state);
    state->current_editor = kEditorNails;
    ui_toolbar_fill_stiffeners(state);
    EXPECT_EQ(state->window->toolbar, nullptr);
}

}  // namespace

// The toolbar's lists of design records: composites with the current one
// selected, and the footprints of the current part library, sorted.
#include <string>
#include <vector>

#include "design/design.h"
#include "edit/edit.h"
#include "frame_ui_fixture.h"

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
        composite_list_clear(comp_list(state));
        for (int slot : {0, 1})
            lib_fp_list_clear(state, dsn_footprint_list(state, slot));
        state->part_library_slot = 0;
        state->settings->composite_id = 0;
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
    state->part_library_slot = 1;
    ui_toolbar_fill_parts(state, 1138);
    EXPECT_EQ(tbl_test_entries(tb, 1138), (std::vector<std::string>{"EXT1"}));
}

TEST_F(ToolbarListsTest, ClosedToolbarIsLeftAlone)
{
    ui_toolbar_close(state);
    ui_toolbar_fill_composites(state);
    ui_toolbar_fill_parts(state, 1154);
    EXPECT_EQ(state->window->toolbar, nullptr);
}

}  // namespace

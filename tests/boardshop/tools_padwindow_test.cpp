// The pad window step: windows add pads of the filter, a window of excluded
// pads only says so (and only then), the prompt gains the run hint once
// something is selected, and the right button runs or ends.
#include <gtest/gtest.h>

#include <string>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/records.h"
#include "tools/cln_padwindow.h"
#include "tools/tools.h"

#include "design_fixture.h"

namespace {

class ToolsPadWindow : public design_test::StartedDesign {
protected:
    LayerRec* top = nullptr;
    LayerRec* inner = nullptr;
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    int d10 = -1, d11 = -1;
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        saved_selection = state->selection;
        state->selection = &selection;
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        state->ready = 1;
        top = lyr_find(state->current_list, 0);
        inner = lyr_find(state->current_list, 1);
        ASSERT_TRUE(top && inner);
        d10 = apt_index_of_dcode(10);
        d11 = apt_index_of_dcode(11);
        ASSERT_EQ(apt_table_define(state->apertures, d10, 1, 10000, 10000, 0.0, 0, nullptr, nullptr), 1);
        ASSERT_EQ(apt_table_define(state->apertures, d11, 1, 10000, 10000, 0.0, 0, nullptr, nullptr), 1);
        // a D10 pad on the first layer, a D11 pad on the first and on the second
        pad_create(state, dsn_pad_list(state), 0, 0, top, d10, nullptr, 1);
        pad_create(state, dsn_pad_list(state), 100000, 0, top, d11, nullptr, 1);
        pad_create(state, dsn_pad_list(state), 0, 100000, inner, d10, nullptr, 1);
    }
    void TearDown() override
    {
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    int event(int e, int x = 0, int y = 0, const PadWindowExclude* dcodes = nullptr,
              const PadWindowExclude* layers = nullptr)
    {
        return pad_window_select(state, x, y, e, "PADS [", dcodes, layers);
    }
    // a window from (x0, y0) to (x1, y1)
    void window(int x0, int y0, int x1, int y1, const PadWindowExclude* dcodes = nullptr,
                const PadWindowExclude* layers = nullptr)
    {
        EXPECT_EQ(event(kEventPoint, x0, y0, dcodes, layers), kPadWindowSelecting);
        EXPECT_EQ(prompt(), "PADS [Window] Enter second corner...");
        EXPECT_EQ(event(kEventPoint, x1, y1, dcodes, layers), kPadWindowSelecting);
    }
    std::string prompt() const { return state->settings->prompt; }
    int selected() const
    {
        int n = 0;
        for (auto* r = static_cast<ItemRef*>(state->selection->first); r; r = r->next)
            ++n;
        return n;
    }
};

TEST_F(ToolsPadWindow, ExcludedPadsOnlySayNoPadsSelected)
{
    const PadWindowExclude d11_only{11, nullptr};
    const PadWindowExclude inner_only{1, nullptr};
    const struct {
        const char* name;
        const PadWindowExclude* dcodes;
        const PadWindowExclude* layers;
        int x0, y0, x1, y1;  // the window
        const char* box;     // the box's text, none when silent
        int selected;
    } rows[] = {
        {"D11 excluded, window on the D11 pad", &d11_only, nullptr, 90000, -10000, 110000, 10000,
         "Some Apertures Excluded\n", 0},
        {"second layer excluded, window on its pad", nullptr, &inner_only, -10000, 90000, 10000, 110000,
         "Some Layers Excluded", 0},
        {"both excluded, empty window", &d11_only, &inner_only, 500000, 500000, 600000, 600000,
         "Some Apertures Excluded\nSome Layers Excluded", 0},
        {"nothing excluded, empty window: silent", nullptr, nullptr, 500000, 500000, 600000, 600000, nullptr, 0},
        {"D11 excluded, window on everything", &d11_only, nullptr, -10000, -10000, 110000, 110000, nullptr, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        plat::test_begin();
        if (row.box)
            plat::expect_box("No Pads Selected", plat::kDefaultButton);
        ASSERT_EQ(event(kEventStart, 0, 0, row.dcodes, row.layers), kPadWindowSelecting);
        window(row.x0, row.y0, row.x1, row.y1, row.dcodes, row.layers);
        EXPECT_EQ(selected(), row.selected);
        EXPECT_NO_UNEXPECTED_UI();
        EXPECT_TRUE(plat::unused_expectations().empty());
        if (row.box) {
            bool found = false;
            for (const plat::UiLogEntry& e : plat::ui_log())
                found = found || (e.kind == "box" && e.caption == "No Pads Selected" && e.text == row.box);
            EXPECT_TRUE(found) << plat::ui_log_text();
        }
        pad_window_end(state);
        EXPECT_EQ(selected(), 0);
    }
}

TEST_F(ToolsPadWindow, RunHintAndRightButton)
{
    ASSERT_EQ(event(kEventStart), kPadWindowSelecting);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(prompt(), "PADS [Window] Enter first corner...");
    // the right button in sub-state 2 goes back to the first corner
    EXPECT_EQ(event(kEventPoint, -10000, -10000), kPadWindowSelecting);
    EXPECT_EQ(event(kEventBack), kPadWindowSelecting);
    EXPECT_EQ(prompt(), "PADS [Window] Enter first corner...");
    window(-10000, -10000, 10000, 10000);
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(prompt(), "PADS [Window] Enter first corner... <Right Button = Run>");
    // suspended and resumed, the filter is set up again and the hint stays
    EXPECT_EQ(event(kEventSuspend), kPadWindowSelecting);
    EXPECT_EQ(event(kEventResume), kPadWindowSelecting);
    window(90000, -10000, 110000, 10000);
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(event(kEventBack), kPadWindowRun);
    EXPECT_EQ(state->command->done, 0);
    EXPECT_EQ(pad_window_end(state), 0);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(state->session->select_mode & 0x80, 0) << "window mode left";

    // an empty selection: the right button ends without running
    ASSERT_EQ(event(kEventStart), kPadWindowSelecting);
    EXPECT_EQ(state->session->select_mode & 0x80, 0x80);
    EXPECT_EQ(event(kEventBack), kPadWindowEnded);
    EXPECT_EQ(state->command->done, 1);
    ASSERT_EQ(event(kEventStart), kPadWindowSelecting);
    EXPECT_EQ(event(kEventEnd), kPadWindowEnded);
    EXPECT_EQ(state->command->done, 1);
}

}  // namespace

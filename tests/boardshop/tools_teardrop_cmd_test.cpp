// Utilities > Teardrop: the dialog's refusals and the run values it posts,
// command 648 from the dialog through pad windows to the run, pads of
// apertures teardrops cannot take left out of the windows, and command 641
// storing values only.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "frame_test_util.h"

namespace {

using plat::ui::check;
using plat::ui::click;
using plat::ui::type;

// Drives the teardrop commands as a user would: a queued script answers the dialog, event calls
// supply window corners, and a back event ends the selecting. Command 648 opens its dialog at the
// start and runs on the selected pads, while 641 selects first and asks afterwards. The chosen
// mode, multiplier and DRC flag are kept outside the fixture's state and outlast a command, so
// later runs see earlier values and the fixture resets them at the end. This constant is the
// number of database units in one mil.
constexpr std::int32_t kTdcMil = 12700;

// Builds a small design with one layer of type 0 and three apertures, inside a temporary working
// directory so that teardrop.err lands where report_exists looks.
class ToolsTeardropCommand : public design_test::StartedDesign {
protected:
    frame_test::TempDir dir;
    std::filesystem::path cwd;
    // The state points at this list during a test, so the tests can read the selection count
    // directly.
    ListHead selection{};
    ListHead* saved_selection = nullptr;
    LayerRec* top = nullptr;
    int pad40 = -1, line10 = -1, octagon40 = -1;

    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        // The directory and the old selection are saved before the first ASSERT in this function,
        // since TearDown also runs after a failed SetUp and puts both back.
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        // The Unix command "true" exits at once, so opening a report cannot hold up the test.
        pref_set_editor(nullptr, "true");
        saved_selection = state->selection;
        state->selection = &selection;
        state->current_editor = kEditorCam;
        state->settings->unit_system = 0;
        // Other layers get a different type first, which leaves the one at index 0 as the only
        // layer of type 0.
        for (LayerRec* l = lyr_first(state->current_list); l; l = lyr_next(l))
            lyr_put_type(l, 5);
        top = lyr_find(state->current_list, 0);
        ASSERT_NE(top, nullptr);
        lyr_put_type(top, 0);
        // The table is addressed by index, not by D-code, so each code is translated before its
        // aperture is defined.
        pad40 = apt_index_of_dcode(10);
        line10 = apt_index_of_dcode(11);
        octagon40 = apt_index_of_dcode(12);
        ASSERT_EQ(apt_table_define(state->apertures, pad40, 1, 40 * kTdcMil, 40 * kTdcMil, 0.0, 0, nullptr, nullptr),
                  1);
        ASSERT_EQ(apt_table_define(state->apertures, line10, 1, 10 * kTdcMil, 10 * kTdcMil, 0.0, 0, nullptr, nullptr),
                  1);
        ASSERT_EQ(
            apt_table_define(state->apertures, octagon40, 8, 40 * kTdcMil, 40 * kTdcMil, 0.0, 0, nullptr, nullptr), 1);
    }
    void TearDown() override
    {
        // A test that failed halfway may leave its command open; it is ended here while the
        // selection and design it uses still exist.
        if (state->command->id && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        // The selection must be cleared before the pointer is restored, or the saved list would be
        // cleared instead.
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        std::filesystem::current_path(cwd);
        // The run values do not belong to the state, so they are put back by hand for whatever
        // runs next.
        mc_teardrop_set(2, 100, 1);
        design_test::StartedDesign::TearDown();
    }
    PadNode* pad(std::int32_t x, std::int32_t y, int index)
    {
        return pad_create(state, dsn_pad_list(state), x, y, top, index, nullptr, 1);
    }
    void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        // A failed ASSERT in here leaves only this helper; the calling test carries on.
        ListHead* v = vtx_list_new();
        vtx_append(v, x1, y1, 0);
        vtx_append(v, x2, y2, 0);
        DrawAttr attr{top, line10, 0, -1};
        ASSERT_NE(itm_add_line(state, dsn_item_list(state), v, &attr, nullptr, 1), nullptr);
    }
    // Gives two opposite corners as point events, so it needs a command that is already waiting
    // for a window.
    void window(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        cmd_event(state, x1, y1, kEventPoint);
        cmd_event(state, x2, y2, kEventPoint);
    }
    int items() const { return dsn_item_list(state)->count; }
    bool report_exists() const { return frame_test::exists(dir.file("teardrop.err")); }
};

TEST_F(ToolsTeardropCommand, TheDialogRefusesSmallMultiplesAndPostsTheRunValues)
{
    struct Row {
        const char* name;
        std::vector<plat::UiAction> actions;
        int mode, multiplier, drc;
    };
    // Buttons 1000, 1001 and 1002 select modes 2, 1 and 3. The multiplier is kept in hundredths,
    // so 0.1 becomes 10. The last two rows type no multiplier and still expect 10, because the
    // value of the first row is kept: the rows must stay in this order.
    std::vector<Row> rows;
    rows.push_back({"0.09 refused, 0.1 taken, DRC off",
                    {click(1000), type(1006, "0.09"), click(1998), type(1006, "0.1"), check(1008, false), click(1998)},
                    2,
                    10,
                    0});
    rows.push_back({"pad teardrops", {click(1001), check(1008, false), click(1998)}, 1, 10, 0});
    rows.push_back({"delete old, DRC on", {click(1002), check(1008, true), click(1998)}, 3, 10, 1});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Only the first row presses 1998 with a refused value, so only it may meet the message
        // box.
        if (i == 0)
            plat::expect_box("Line Multiplier Must be Real Number > 0.1", plat::IDOK);
        plat::expect_dialog("TEARDROP_DLG", rows[i].actions);
        cmd_start(state, 648);
        EXPECT_EQ(td_run_mode(), rows[i].mode) << rows[i].name;
        EXPECT_EQ(td_run_multiplier(), rows[i].multiplier) << rows[i].name;
        EXPECT_EQ(td_run_drc(), rows[i].drc) << rows[i].name;
        // The command is still waiting for pads after its dialog, so it is ended before the next
        // row starts another one.
        cmd_event(state, 0, 0, kEventEnd);
        EXPECT_EQ(state->command->done, 1);
    }
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ToolsTeardropCommand, ClearancesAreReadIntoTheFirstDrcPassAndABadOneKeepsTheDialog)
{
    std::string shown;
    // The lambda writes to the local string while the dialog runs inside cmd_start, so the label
    // can be checked as soon as that returns. The first 1998 meets an "x" and must leave the
    // dialog open, or the three numbers after it could not be typed.
    plat::expect_dialog("TEARDROP_DLG", {plat::ui::call([&](plat::HWND d) {
                                             char text[32];
                                             plat::GetDlgItemText(d, 1015, text, sizeof text);
                                             shown = text;
                                         }),
                                         click(1000), check(1008, true), type(1010, "x"), click(1998),
                                         type(1010, "8"), type(1012, "9"), type(1014, "12.5"), click(1998)});
    cmd_start(state, 648);
    EXPECT_EQ(shown, "mils");
    DrcPass* pass = drc_pass_first(state);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->trk2trk, 8 * kTdcMil);
    EXPECT_EQ(pass->trk2pad, 9 * kTdcMil);
    // 12.5 mils are 158750 units; writing it as 12 mils plus half a mil keeps the expected value
    // in integers.
    EXPECT_EQ(pass->pad2pad, 12 * kTdcMil + kTdcMil / 2);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ToolsTeardropCommand, TheCommandRunsOnTheWindowedPadsAndACleanRunLeavesNoReport)
{
    pad(0, 0, pad40);
    line(0, 0, 100 * kTdcMil, 0);
    // The multiplier is typed in full because the dialog would otherwise offer the value of an
    // earlier run. 1.0 gives a single piece for this line.
    plat::expect_dialog("TEARDROP_DLG", {click(1000), type(1006, "1.0"), check(1008, false), click(1998)});
    cmd_start(state, 648);
    window(-50 * kTdcMil, -50 * kTdcMil, 50 * kTdcMil, 50 * kTdcMil);
    // The window also touches the line, but only the pad is selected.
    EXPECT_EQ(selection.count, 1);
    // The back event finishes the selecting and starts the run.
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(items(), 2) << "the line and one teardrop piece";
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(selection.count, 0);
    EXPECT_FALSE(report_exists());
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ToolsTeardropCommand, OctagonPadsCannotBeSelectedAndCancelEndsTheCommand)
{
    pad(0, 0, octagon40);
    line(0, 0, 100 * kTdcMil, 0);
    plat::expect_dialog("TEARDROP_DLG", {click(1000), check(1008, false), click(1998)});
    // The box is expected only at the back event below, when the command finds its selection
    // empty.
    plat::expect_box("No Pads Selected", plat::IDOK);
    cmd_start(state, 648);
    window(-50 * kTdcMil, -50 * kTdcMil, 50 * kTdcMil, 50 * kTdcMil);
    EXPECT_EQ(selection.count, 0);
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(state->command->done, 1);
    // Only the line is left: an empty selection ends the command without adding a piece.
    EXPECT_EQ(items(), 1);

    plat::expect_dialog("TEARDROP_DLG", {click(1999)});
    cmd_start(state, 648);
    // Cancelling the dialog finishes the command at once, with no end event needed.
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(ToolsTeardropCommand, TheSelectionFormOnlyStoresValuesInteractively)
{
    pad(0, 0, pad40);
    line(0, 0, 100 * kTdcMil, 0);
    cmd_start(state, 641);
    // Command 641 takes its window before the dialog, which is why the script is queued only after
    // the selection has been checked.
    window(-50 * kTdcMil, -50 * kTdcMil, 50 * kTdcMil, 50 * kTdcMil);
    EXPECT_EQ(selection.count, 1);
    plat::expect_dialog("TEARDROP_DLG", {click(1001), check(1008, false), click(1998)});
    cmd_event(state, 0, 0, kEventBack);
    EXPECT_EQ(td_run_mode(), 1);
    EXPECT_EQ(state->command->done, 1);
    EXPECT_EQ(selection.count, 0);
    EXPECT_EQ(items(), 1) << "nothing was run";
    EXPECT_EQ(plat::unexpected_report(), "");
}

}  // namespace

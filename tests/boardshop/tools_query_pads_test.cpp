// Query on the sample board's pads, as a user zoomed onto U1 clicks: a
// click inside pin 1's pad, wherever inside it, finds the pin (its D-code
// and size), before the silkscreen outline that runs through the pad and
// before the component; Query Padstack and Query Dcode find it too.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "model/model.h"
#include "tools/tools.h"

#include "design_fixture.h"
#include "display_draw_util.h"

namespace {

// U1 of examples/demo.pcb: placed at (46,000,000, 10,000,000) unturned, pin 1
// at (-3,810,000, -3,810,000) from it, a square pad of 1,600,000 units on
// Top (a thermal of 2,200,000 on the Bottom plane); the outline on SilkTop
// runs 690,000 below the pin's centre, through the pad.
constexpr std::int32_t kPin1X = 46000000 - 3810000;
constexpr std::int32_t kPin1Y = 10000000 - 3810000;
constexpr std::int32_t kSilkY = 10000000 - 4500000;

class ToolsQueryPads : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        const std::string path = std::string(KORVEL_SOURCE_DIR) + "examples/demo.pcb";
        app_job_reset(state);
        std::FILE* f = std::fopen(path.c_str(), "r");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(dsn_read(state, 0, f), 1);
        std::fclose(f);
        undo_set_recording(0);
        state->current_editor = kEditorCam;
        saved_selection = state->selection;
        state->selection = &selection;
        draw_test::window_open(state, main);
        // 1,000 units a pixel about the pin: the pad is 3,000 pixels wide
        draw_test::view_centre(state, kEditorCam, kPin1X, kPin1Y);
    }
    void TearDown() override
    {
        if (state->command && !state->command->done)
            cmd_event(state, 0, 0, kEventEnd);
        edit_sel_clear(state, 1);
        state->selection = saved_selection;
        draw_test::window_close(state, main);
        undo_set_recording(1);
        design_test::StartedDesign::TearDown();
    }
    void only_top_on()
    {
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
            l->status = lyr_number(l) == 0 ? 0 : 1;
    }
    // The query's rows as "label value" texts.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        plat::HWND d = state->window->query1;
        for (int id = kQryFirstLabel; d && id <= kQryLastLabel; ++id) {
            plat::HWND label = plat::GetDlgItem(d, id);
            if (!plat::IsWindowVisible(label))
                break;
            out.push_back(frame_ui::item_text(d, id) + " " + frame_ui::item_text(d, id + kQryValueOffset));
        }
        return out;
    }
    bool has_row(const std::string& row)
    {
        for (const std::string& r : rows())
            if (r == row)
                return true;
        return false;
    }
    // the first line of the padstack's list, cut to n characters from `at`
    std::string combo_first(std::size_t at, std::size_t n)
    {
        plat::HWND d = state->window->query1;
        if (!d || !plat::IsWindowVisible(plat::GetDlgItem(d, kQryCombo)))
            return "<no list>";
        char text[128] = "";
        plat::SendDlgItemMessage(d, kQryCombo, plat::CB_GETLBTEXT, 0, reinterpret_cast<plat::LPARAM>(text));
        return std::string(text).substr(at, n);
    }
    int queried_kind() { return state->settings->queried_ref ? state->settings->queried_ref->kind : -1; }
    ListHead selection{};
    ListHead* saved_selection = nullptr;
};

struct QpCase {
    const char* name;
    int command;
    bool top_only;
    std::int32_t dx, dy;  // from the pin's centre, inside its pad
};

TEST_F(ToolsQueryPads, AClickInsideThePadFindsThePin)
{
    const QpCase cases[] = {
        {"Top alone, at the centre", 505, true, 0, 0},
        {"Top alone, beside the silkscreen outline", 505, true, 0, kSilkY - kPin1Y + 3000},
        {"Top alone, near the pad's corner", 505, true, 700000, 700000},
        {"Top alone, off the centre", 505, true, -500000, 400000},
        {"all layers, beside the silkscreen outline", 505, false, 0, kSilkY - kPin1Y + 3000},
        {"Query Padstack", 502, true, 700000, -300000},
        {"Query Padstack, all layers", 502, false, -600000, 600000},
        {"Query Dcode", 504, true, -600000, 500000},
    };
    for (const QpCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.top_only)
            only_top_on();
        else
            for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
                l->status = 0;
        lyr_changed_notify(state);
        cmd_start(state, c.command);
        cmd_event(state, kPin1X + c.dx, kPin1Y + c.dy, kEventPoint);
        if (!c.top_only && c.command == 505) {
            // the plane's thermal under the pin comes first (pads before pins)
            EXPECT_TRUE(queried_kind() == 6 || queried_kind() == 3) << ::testing::PrintToString(rows());
            EXPECT_TRUE(has_row("Dcode: D16") || has_row("Pin #: 1")) << ::testing::PrintToString(rows());
        } else {
            EXPECT_EQ(queried_kind(), 3) << "a component pin; rows: " << ::testing::PrintToString(rows());
            EXPECT_TRUE(has_row("Pin #: 1")) << ::testing::PrintToString(rows());
            EXPECT_TRUE(has_row("Ref: U1")) << ::testing::PrintToString(rows());
            EXPECT_EQ(combo_first(0, 8), "L1: D13 ") << "the pad's D-code and size, layer by layer";
        }
        cmd_event(state, 0, 0, kEventEnd);
    }
}

}  // namespace

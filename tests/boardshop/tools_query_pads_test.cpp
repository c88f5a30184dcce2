// Query on the sample board's pads, as a user zoomed onto U1 clicks: a
// click inside pin 1's pad, wherever inside it, finds the pin (its D-code
// and size), before the silkscreen outline that runs through the pad and
// before the component; Query Padstack and Query Dcode find it too.
#include <algorithm>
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
        {"all layers, off the centre", 505, false, 400000, -300000},
        {"Query Padstack", 502, true, 700000, -300000},
        {"Query Padstack, all layers", 502, false, -600000, 600000},
        {"Query Dcode", 504, true, -600000, 500000},
    };
    for (const QpCase& c : cases) {
        SCOPED_TRACE(c.name);
        lyr_make_current(state, 0);
        if (c.top_only)
            only_top_on();
        else
            for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
                l->status = 0;
        lyr_changed_notify(state);
        cmd_start(state, c.command);
        cmd_event(state, kPin1X + c.dx, kPin1Y + c.dy, kEventPoint);
        EXPECT_EQ(queried_kind(), 3) << "a component pin; rows: " << ::testing::PrintToString(rows());
        EXPECT_TRUE(has_row("Pin #: 1")) << ::testing::PrintToString(rows());
        EXPECT_TRUE(has_row("Ref: U1")) << ::testing::PrintToString(rows());
        EXPECT_EQ(combo_first(0, 8), "L1: D13 ") << "the pad's D-code and size, layer by layer";
        EXPECT_EQ(lyr_current_number(state), 0) << "Top stays the current layer";
        cmd_event(state, 0, 0, kEventEnd);
    }
}

}  // namespace

namespace {

// The layers drawn in the view and the one drawn over the others decide
// between the pin and the Bottom plane's thermal under it: the object on
// the layer drawn last is queried, and its layer becomes current.
struct QpLayersCase {
    const char* name;
    std::vector<int> on;  // the layers displayed; the rest off
    int top_layer;        // the layer drawn on top, -1 none
    int kind;             // the reference kind queried
    int current;          // the current layer after the query (the first shown before it)
};

// Inside the pad, off the drill drawing's cross and circle over its centre.
constexpr std::int32_t kOffX = 400000, kOffY = -300000;

TEST_F(ToolsQueryPads, TheObjectOnTheLayerDrawnOnTopIsQueried)
{
    const QpLayersCase cases[] = {
        {"all layers", {0, 1, 2, 3, 4, 5, 6, 7, 8}, -1, 3, 0},
        {"all layers but the drill drawing", {0, 1, 2, 3, 4, 5, 7, 8}, -1, 3, 0},
        {"Bottom alone: the thermal", {1}, -1, 6, 1},
        {"Top and Bottom: the thermal on Bottom, drawn on the pin's Top pad", {0, 1}, -1, 6, 1},
        {"Top and Bottom with Top drawn on top: the pin", {0, 1}, 0, 3, 0},
        {"Bottom and MaskBottom: the pin's mask pad is drawn last", {1, 4}, -1, 3, 1},
    };
    for (const QpLayersCase& c : cases) {
        SCOPED_TRACE(c.name);
        lyr_make_current(state, c.on.front());
        for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
            l->status = std::find(c.on.begin(), c.on.end(), lyr_number(l)) != c.on.end() ? 0 : 1;
        state->settings->top_layer = c.top_layer >= 0 ? lyr_find_existing(state->current_list, c.top_layer) : nullptr;
        lyr_changed_notify(state);
        cmd_start(state, 505);
        cmd_event(state, kPin1X + kOffX, kPin1Y + kOffY, kEventPoint);
        EXPECT_EQ(queried_kind(), c.kind) << ::testing::PrintToString(rows());
        EXPECT_EQ(lyr_current_number(state), c.current);
        cmd_event(state, 0, 0, kEventEnd);
        state->settings->top_layer = nullptr;
    }
}

TEST_F(ToolsQueryPads, AThermalShowsItsSizesAsTheDcodeListDoes)
{
    for (LayerRec* l = lyr_first(state->current_list); l; l = l->next)
        l->status = lyr_number(l) == 1 ? 0 : 1;
    lyr_make_current(state, 1);
    lyr_changed_notify(state);
    cmd_start(state, 505);
    cmd_event(state, kPin1X, kPin1Y, kEventPoint);
    EXPECT_EQ(queried_kind(), 6) << ::testing::PrintToString(rows());
    EXPECT_TRUE(has_row("Dcode: D16")) << ::testing::PrintToString(rows());
    EXPECT_TRUE(has_row("Shape: Thermal Round")) << ::testing::PrintToString(rows());
    EXPECT_TRUE(has_row("Size: Therm Rnd 173.2:133.9:4:23.6 a45.00")) << ::testing::PrintToString(rows());
    // the line of the D-code list for the same aperture
    char line[160] = "";
    const Settings* set = state->settings;
    ASSERT_EQ(apt_table_entry_line(state->apertures, 6, line, set->unit_system, set->resolution), 1);
    EXPECT_EQ(std::string(line), "D16   Therm Rnd 173.2:133.9:4:23.6 a45.00");
    cmd_event(state, 0, 0, kEventEnd);
}

}  // namespace

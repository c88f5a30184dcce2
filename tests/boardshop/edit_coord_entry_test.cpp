// The coordinate entry window: the field syntax, the range of the space in
// millimetres and inches, and typed points reaching the running command as
// clicks (absolute, '@' relative), with the current and previous points
// following.
#include <string>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "plat/plat.h"

#include "design_fixture.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_ece_events;

int ece_switch_a(AppState*, int x, int y, int event)
{
    g_ece_events.push_back(std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(event));
    return 1;
}

class EditCoordEntry : public design_test::StartedDesign {
protected:
    void SetUp() override
    {
        design_test::StartedDesign::SetUp();
        g_ece_events.clear();
        cmd_route_set_switches(ece_switch_a, nullptr);
        state->command->id = 211;  // a recording command runs
        state->command->done = 0;
    }
    void TearDown() override
    {
        if (plat::HWND w = state->window->coord_entry)
            plat::DestroyWindow(w);
        cmd_route_set_switches(nullptr, nullptr);
        state->command->id = 0;
        state->command->done = 1;
        design_test::StartedDesign::TearDown();
    }
    plat::HWND window() { return state->window->coord_entry; }
    // types X and presses Enter; when X is taken (the focus moves on to Y)
    // types Y and presses Enter there
    void enter(const char* x, const char* y)
    {
        plat::HWND w = window();
        plat::SetFocus(plat::GetDlgItem(w, 1002));
        plat::SetDlgItemText(w, 1002, x);
        plat::SendMessage(w, plat::WM_COMMAND, plat::IDOK, 0);
        if (plat::GetFocus() != plat::GetDlgItem(w, 1003))
            return;
        plat::SetDlgItemText(w, 1003, y);
        plat::SendMessage(w, plat::WM_COMMAND, plat::IDOK, 0);
    }
    // the clicks the running command received
    std::vector<std::string> clicks()
    {
        std::vector<std::string> out;
        for (const std::string& e : g_ece_events)
            if (e.size() > 2 && e.compare(e.size() - 2, 2, ":1") == 0)
                out.push_back(e);
        return out;
    }
};

TEST_F(EditCoordEntry, FieldSyntax)
{
    struct Case {
        const char* text;
        int ok;
    } cases[] = {
        {"", 1}, {"5", 1}, {"  +5  ", 1}, {"-12.5", 1}, {"@5", 1}, {"@-0.25", 1}, {".5", 1},
        {"1.2.3", 0}, {"- 5", 0}, {"5 x", 0}, {"5@", 0}, {"5 5", 0}, {"x", 0}, {"@@5", 0}, {"+-5", 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(coord_syntax_ok(k.text), k.ok) << '"' << k.text << '"';
}

TEST_F(EditCoordEntry, TypedPointsReachTheCommandAsClicks)
{
    state->session->views[state->current_editor].width = 2000000000;  // everything in sight
    state->session->views[state->current_editor].height = 2000000000;
    struct Case {
        const char* name;
        int unit;  // 1 mm, 0 mils (typed in inches)
        const char* x;
        const char* y;
        std::vector<std::string> clicks;
    } cases[] = {
        {"the space's edge in millimetres", 1, "1430", "0", {"715000000,0:1"}},
        {"past the edge: refused", 1, "1430.0001", "0", {}},
        {"one inch", 0, "1", "-2", {"12700000,-25400000:1"}},
        {"relative to the current point", 1, "@5", "0", {"2500000,0:1"}},
        {"bad syntax: refused", 1, "1.2.3", "0", {}},
        {"an empty X is 0", 1, "", "3", {"0,1500000:1"}},
        {"past the edge in Y", 1, "0", "-1430.5", {}},
    };
    for (const Case& k : cases) {
        state->settings->unit_system = k.unit;
        state->session->rel_origin[state->current_editor][0] = 0;
        state->session->rel_origin[state->current_editor][1] = 0;
        ASSERT_EQ(coord_window_open(state), 1) << k.name;
        g_ece_events.clear();
        enter(k.x, k.y);
        EXPECT_EQ(clicks(), k.clicks) << k.name;
        if (k.clicks.empty()) {
            // the last valid texts come back
            EXPECT_NE(frame_ui::item_text(window(), 1002), k.x) << k.name;
        }
    }
}

TEST_F(EditCoordEntry, RelativeEntryMovesTheCurrentAndPreviousPoints)
{
    state->settings->unit_system = 1;
    state->settings->resolution = 10;
    std::int32_t* cur = state->session->rel_origin[state->current_editor];
    std::int32_t* prev = state->session->rel_origin_copy[state->current_editor];
    cur[0] = cur[1] = 5000000;  // 10 mm, 10 mm
    ASSERT_EQ(coord_window_open(state), 1);
    enter("@5", "0");
    EXPECT_EQ(clicks(), std::vector<std::string>{"7500000,5000000:1"});
    EXPECT_EQ(cur[0], 7500000);
    EXPECT_EQ(cur[1], 5000000);
    EXPECT_EQ(prev[0], 5000000);
    EXPECT_EQ(prev[1], 5000000);
    // absolute mode shows the current point
    EXPECT_EQ(frame_ui::item_text(window(), 1002), "15.0");
    EXPECT_EQ(frame_ui::item_text(window(), 1003), "10.0");
}

}  // namespace

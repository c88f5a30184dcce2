// The select-all macro commands: the corner points they send to the group
// command, and what macro playback changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/frame.h"

#include "cmd_test_util.h"

namespace {

std::vector<std::string> g_sa_events;

int sa_switch(AppState* s, int x, int y, int event)
{
    g_sa_events.push_back(std::to_string(x) + "," + std::to_string(y) + " e" + std::to_string(event) + " m" +
                          std::to_string(s->command->macro_running));
    return 1;
}

void sa_switch_b(AppState*, int, int) {}

class SelectAll : public testing::Test {
protected:
    void SetUp() override
    {
        s = cmd_test::make_state("SelectAllTest");
        g_sa_events.clear();
        cmd_route_set_switches(sa_switch, sa_switch_b);
        s->command->done = 0;
        s->command->sub_state = 3;
    }
    void TearDown() override
    {
        // a command the group command suspended must not outlive the test
        if (cmd_suspended_id())
            cmd_resume(s);
        cmd_route_set_switches(nullptr, nullptr);
    }
    AppState* s = nullptr;
};

TEST_F(SelectAll, RangeSelectsEverythingAlsoDuringPlayback)
{
    const std::string lo = "-715000000,-715000000 e1 m0", hi = "715000000,715000000 e1 m0";
    struct Case {
        std::uint8_t mode;
        std::vector<std::string> events;
    } cases[] = {
        // the group command is started before and after the corners: the
        // switch also sees the events of those starts
        {0, {"0,0 e0 m0", lo, hi, "0,0 e5 m0", "0,0 e0 m0"}},
        // the cursor already selects areas: the corners alone
        {0x80, {lo, hi}},
    };
    for (const Case& k : cases) {
        g_sa_events.clear();
        s->session->select_mode = k.mode;
        s->command->macro_running = 1;
        EXPECT_EQ(select_all_range(s), 1);
        EXPECT_EQ(g_sa_events, k.events) << int(k.mode);
        EXPECT_EQ(s->command->macro_running, 1);
        EXPECT_EQ(s->command->sub_state, 0);
    }
}

TEST_F(SelectAll, ExtentsSelectNothingDuringPlayback)
{
    s->command->macro_running = 1;
    EXPECT_EQ(select_all_extents(s), 0);
    EXPECT_TRUE(g_sa_events.empty());
    EXPECT_EQ(s->command->sub_state, 0);
}

}  // namespace

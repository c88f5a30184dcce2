// The life of a command: starts, transparent suspend and resume with the
// points kept, the middle-button repeat, button pairs, hot keys, function
// keys and the Ctrl selection toggle. The router's switches are replaced by
// a recording switch whose "handlers" behave as the test says.
#include "frame/cmd.h"
#include "frame/frame.h"
#include "plat/plat.h"

#include "cmd_test_util.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// How a recorded command's handler treats the done flag.
enum class Kind {
    OneShot,      // sets it at the start
    Interactive,  // clears it at the start, never sets it
    EndsOnPoint,  // clears it at the start, sets it at a point
};

std::vector<std::string> g_log;
std::map<int, Kind> g_kind;
AppState* g_s = nullptr;

int recording_switch_a(AppState* s, int, int, int event)
{
    int id = s->command->id;
    if (id == 0)
        return 0;
    g_log.push_back(std::to_string(id) + ":" + std::to_string(event));
    Kind kind = g_kind.count(id) ? g_kind[id] : Kind::OneShot;
    if (event == kEventStart)
        s->command->done = kind == Kind::OneShot;
    if (event == kEventPoint && kind == Kind::EndsOnPoint)
        s->command->done = 1;
    // Group and multiple selection toggles of the selection mode byte.
    if (event == kEventStart && id == 350) {
        std::uint8_t& m = s->session->select_mode;
        m = (m & 0x80) ? (m & ~0xC0) : (m | 0x80);
    }
    if (event == kEventStart && id == 351)
        s->session->select_mode ^= 0x40;
    return 1;
}

void recording_switch_b(AppState*, int, int) {}

class CmdDispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = cmd_test::make_state("CmdDispatchTest", &hwnd);
        g_s = s;
        cmd_dispatch_reset();
        cmd_route_set_switches(recording_switch_a, recording_switch_b);
        g_log.clear();
        g_kind = {{211, Kind::Interactive}, {302, Kind::EndsOnPoint}, {401, Kind::EndsOnPoint},
                  {402, Kind::EndsOnPoint}, {403, Kind::Interactive}, {404, Kind::Interactive}};
        s->command->id = 0;
        s->command->done = 1;
        s->command->previous_id = 0;
        s->command->macro_running = 0;
    }
    // a test may end with a command suspended: later suites must not resume it
    void TearDown() override
    {
        cmd_route_set_switches(nullptr, nullptr);
        cmd_dispatch_reset();
    }

    void key(unsigned vk)
    {
        cmd_input_dispatch(s, plat::WM_KEYDOWN, vk);
        cmd_input_dispatch(s, plat::WM_KEYUP, vk);
    }
    void msg(plat::UINT m) { cmd_input_dispatch(s, m, 0); }
    std::string log() const
    {
        std::string out;
        for (const std::string& e : g_log)
            out += (out.empty() ? "" : " ") + e;
        return out;
    }

    plat::HWND hwnd = nullptr;
    AppState* s = nullptr;
};

TEST_F(CmdDispatch, TransparentCommandSuspendsAndResumesWithPointsKept)
{
    cmd_start(s, 211);
    CommandState* c = s->command;
    c->p1x = 10, c->p1y = 20, c->p2x = 30, c->p2y = 40, c->p3x = 50, c->p3y = 60;
    c->sub_state = 2;
    cmd_start(s, 401);
    EXPECT_EQ(cmd_suspended_id(), 211);
    c->p1x = c->p1y = c->sub_state = 0;
    cmd_point_at_cursor(s);
    EXPECT_EQ(log(), "211:0 211:5 401:0 401:1 211:6");
    EXPECT_EQ(c->id, 211);
    EXPECT_EQ(c->done, 0);
    EXPECT_EQ(c->p1x, 10);
    EXPECT_EQ(c->p3y, 60);
    EXPECT_EQ(c->sub_state, 2);
    EXPECT_EQ(c->previous_id, 0);  // the zoom is not remembered
    EXPECT_EQ(cmd_suspended_id(), 0);
}

TEST_F(CmdDispatch, SecondTransparentCommandEndsTheFirstAndSuspendsAgain)
{
    cmd_start(s, 211);
    cmd_start(s, 401);
    g_log.clear();
    cmd_start(s, 402);
    EXPECT_EQ(log(), "401:3 211:6 211:5 402:0");
    EXPECT_EQ(cmd_suspended_id(), 211);
}

TEST_F(CmdDispatch, NonTransparentCommandEndsTheRunningOne)
{
    cmd_start(s, 211);
    cmd_start(s, 302);
    EXPECT_EQ(log(), "211:0 211:3 302:0");
    EXPECT_EQ(s->command->id, 302);
    EXPECT_EQ(s->session->select_mode, 1);
}

TEST_F(CmdDispatch, MiddleButtonAndCommaRepeatTheLastCommand)
{
    cmd_start(s, 302);
    cmd_point_at_cursor(s);
    EXPECT_EQ(s->command->id, 0);
    EXPECT_EQ(s->command->previous_id, 302);
    g_log.clear();
    msg(plat::WM_MBUTTONDOWN);
    msg(plat::WM_MBUTTONUP);
    EXPECT_EQ(log(), "302:0");
    cmd_point_at_cursor(s);
    g_log.clear();
    key(188);
    EXPECT_EQ(log(), "302:0");

    // A recent-file entry is never repeated.
    cmd_point_at_cursor(s);
    cmd_start(s, 910);
    EXPECT_EQ(s->command->previous_id, 0);
    g_log.clear();
    msg(plat::WM_MBUTTONDOWN);
    msg(plat::WM_MBUTTONUP);
    EXPECT_EQ(log(), "");
}

TEST_F(CmdDispatch, ButtonUpActsOnlyAfterItsOwnDown)
{
    cmd_start(s, 211);
    g_log.clear();
    msg(plat::WM_LBUTTONUP);
    msg(plat::WM_RBUTTONDOWN);
    msg(plat::WM_LBUTTONDOWN);
    msg(plat::WM_RBUTTONUP);
    EXPECT_EQ(log(), "");
    msg(plat::WM_LBUTTONUP);
    EXPECT_EQ(log(), "211:1");
    msg(plat::WM_RBUTTONDOWN);
    msg(plat::WM_RBUTTONUP);
    EXPECT_EQ(log(), "211:1 211:4");
}

TEST_F(CmdDispatch, OneShotCommandFinishesInItsStartRoute)
{
    cmd_start(s, 700);
    EXPECT_EQ(s->command->id, 0);
    EXPECT_EQ(s->command->previous_id, 700);
    EXPECT_EQ(ui_help_context(s), 0);
    // An identifier that neither switch nor the token table knows also ends
    // at once, and quietly.
    cmd_route_set_switches([](AppState*, int, int, int) { return 0; }, nullptr);
    cmd_start(s, 20);
    EXPECT_EQ(s->command->id, 0);
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST_F(CmdDispatch, MenuCommandStartsItsIdentifier)
{
    cmd_input_dispatch(s, plat::WM_COMMAND, 0x10000 | 404);
    EXPECT_EQ(log(), "404:0");
    EXPECT_EQ(s->command->id, 404);
}

TEST_F(CmdDispatch, HotKeysStartTheirCommands)
{
    struct Case {
        const char* name;
        unsigned vk;
        const char* log;
    };
    const Case cases[] = {
        {"Home: all", plat::VK_HOME, "405:0"},
        {"Insert: pan at the cursor", plat::VK_INSERT, "403:0 403:1 403:3"},
        {"plus: zoom in at the cursor", plat::VK_ADD, "401:0 401:1"},
        {"minus: zoom out at the cursor", plat::VK_SUBTRACT, "402:0 402:1"},
        {"P: previous view", 'P', "414:0"},
        {"R: redraw", 'R', "400:0"},
        {"C: close-up", 'C', "415:0"},
        {"W: window", 'W', "404:0"},
        {"Q: query all", 'Q', "505:0"},
        {"D: D-code style", 'D', "850:0"},
        {"Y: layer table", 'Y', "703:0"},
        {"A: aperture table", 'A', "700:0"},
        {"U: undo", 'U', "300:0"},
        {"E: nothing", 'E', ""},
    };
    for (const Case& c : cases) {
        SetUp();
        key(c.vk);
        EXPECT_EQ(log(), c.log) << c.name;
    }
}

TEST_F(CmdDispatch, LockedMenuBarKeepsDialogKeysFromStarting)
{
    s->settings->menu_locked = 1;
    key('Q');
    key('A');
    key('R');
    EXPECT_EQ(log(), "400:0");
    s->settings->menu_locked = 0;
    s->current_editor = kEditorCap;
    g_log.clear();
    key('A');
    key('Y');
    EXPECT_EQ(log(), "");
}

TEST_F(CmdDispatch, KeyReleaseActsOnlyForTheLastKeyPressed)
{
    cmd_input_dispatch(s, plat::WM_KEYDOWN, 'R');
    cmd_input_dispatch(s, plat::WM_KEYUP, 'P');
    EXPECT_EQ(log(), "");
    cmd_input_dispatch(s, plat::WM_KEYUP, 'R');
    EXPECT_EQ(log(), "400:0");
    cmd_input_dispatch(s, plat::WM_KEYUP, 'R');  // handled once
    EXPECT_EQ(log(), "400:0");
}

TEST_F(CmdDispatch, MacroRunningDropsKeysAndButtons)
{
    cmd_start(s, 211);
    g_log.clear();
    s->command->macro_running = 1;
    key('R');
    key(plat::VK_ESCAPE);
    msg(plat::WM_LBUTTONDOWN);
    msg(plat::WM_LBUTTONUP);
    EXPECT_EQ(log(), "");
    s->command->macro_running = 0;
    key(plat::VK_ESCAPE);
    EXPECT_EQ(log(), "211:4");
}

TEST_F(CmdDispatch, CtrlTogglesGroupAndMultipleInAMove)
{
    cmd_start(s, 302);
    s->session->select_mode = 0xC0;
    g_log.clear();
    cmd_input_dispatch(s, plat::WM_KEYDOWN, plat::VK_CONTROL);
    EXPECT_EQ(s->session->select_mode, 0x40);
    EXPECT_EQ(log(), "302:5 350:0 302:6 302:5 351:0 302:6");
    cmd_input_dispatch(s, plat::WM_KEYUP, plat::VK_CONTROL);
    EXPECT_EQ(s->session->select_mode, 0xC0);
    EXPECT_EQ(s->command->id, 302);
}

// Once Ctrl is down, neither the key's repeat nor a mouse move with Ctrl
// still held toggles again: group mode turned back on by hand stays on.
TEST_F(CmdDispatch, ModeChangedWhileCtrlIsHeldIsNotToggledBack)
{
    const char* held_events[] = {"key repeat", "mouse move"};
    for (const char* event : held_events) {
        SCOPED_TRACE(event);
        cmd_dispatch_reset();
        s->command->id = 0;
        s->command->done = 1;
        cmd_start(s, 302);
        s->session->select_mode = 0xC0;
        cmd_input_dispatch(s, plat::WM_KEYDOWN, plat::VK_CONTROL);
        ASSERT_EQ(s->session->select_mode, 0x40);
        cmd_start(s, 350);  // group on again while Ctrl is held
        ASSERT_EQ(s->session->select_mode, 0xC0);
        g_log.clear();
        plat::set_key_down(plat::VK_CONTROL, true);
        if (std::string(event) == "key repeat")
            cmd_input_dispatch(s, plat::WM_KEYDOWN, plat::VK_CONTROL);
        else
            app_mouse_move(s, plat::MAKELPARAM(10, 20));
        EXPECT_EQ(log(), "");
        EXPECT_EQ(s->session->select_mode, 0xC0);
        // Releasing Ctrl restores what the hold changed: group was on before
        // and is on now, multiple likewise, so nothing toggles.
        plat::set_key_down(plat::VK_CONTROL, false);
        cmd_input_dispatch(s, plat::WM_KEYUP, plat::VK_CONTROL);
        EXPECT_EQ(log(), "");
        EXPECT_EQ(s->session->ctrl_mode, 0);
    }
}

TEST_F(CmdDispatch, InterruptAndContinueSetTheCommandAside)
{
    cmd_start(s, 211);
    cmd_interrupt(s);
    EXPECT_EQ(s->command->id, 0);
    EXPECT_EQ(s->command->done, 0);
    EXPECT_EQ(cmd_suspended_id(), 211);
    cmd_continue(s);
    EXPECT_EQ(s->command->id, 211);
    EXPECT_EQ(log(), "211:0 211:5 211:6");
}

TEST_F(CmdDispatch, StepUndoKeyGoesToTheRunningCommand)
{
    cmd_start(s, 211);
    cmd_step_undo_on(s);
    g_log.clear();
    key('U');
    EXPECT_EQ(log(), "211:7");
}

TEST_F(CmdDispatch, FunctionKeySlotsAndContextHelp)
{
    struct Case {
        unsigned vk;
        bool shift, ctrl;
        int slot;
    };
    const Case cases[] = {{plat::VK_F1, false, false, 0}, {plat::VK_F2, false, false, 1},
                          {plat::VK_F12, false, false, 11}, {plat::VK_F1, true, false, 12},
                          {plat::VK_F12, true, false, 23}, {plat::VK_F1, false, true, 24},
                          {plat::VK_F12, false, true, 35}};
    for (const Case& c : cases)
        EXPECT_EQ(cmd_fkey_slot(c.vk, c.shift, c.ctrl), c.slot) << c.vk << c.shift << c.ctrl;
    // F1 alone is the help of the running command, or the contents.
    key(plat::VK_F1);
    int helps = 0;
    for (const plat::UiLogEntry& e : plat::ui_log())
        helps += e.kind == "help";
    EXPECT_EQ(helps, 1);
    // An unassigned function key starts nothing.
    key(plat::VK_F5);
    EXPECT_EQ(log(), "");
}

TEST_F(CmdDispatch, PostedMacroCommandsReachTheDriverLog)
{
    cmd_macro_post(s, 10063, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_post(s, 10012, 7, 0, 0, 0, 0, "gaps.txt");
    std::vector<std::string> posted;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "macro")
            posted.push_back(e.text);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], "over_under@");
    EXPECT_EQ(posted[1], "read_gapfile@ 7 gaps.txt");
}

std::vector<std::string> cmd_dispatch_boxes()
{
    std::vector<std::string> boxes;
    for (const plat::UiLogEntry& e : plat::ui_log())
        if (e.kind == "box")
            boxes.push_back(e.caption + ": " + e.text);
    return boxes;
}

TEST_F(CmdDispatch, ExecutorShowsObsoleteAndUnbuiltCommandsAndIgnoresTheRest)
{
    plat::expect_box("Macro Error", plat::kDefaultButton);
    cmd_macro_exec(s, 10088, 0, 0, 0, 0, 0, nullptr);
    plat::expect_box("Info", plat::kDefaultButton);
    cmd_macro_exec(s, 10713, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_post(s, 9999, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_post(s, 11191, 0, 0, 0, 0, 0, nullptr);
    cmd_macro_exec(s, 10063, 0, 0, 0, 0, 0, nullptr);  // does nothing by design
    cmd_macro_exec(s, 10013, 0, 0, 0, 0, 0, nullptr);  // accepted and ignored
    EXPECT_EQ(plat::exit_status(), 0);
    // a token that nothing runs
    plat::expect_box("read_gapfile@", plat::kDefaultButton);
    cmd_macro_exec(s, 10012, 0, 0, 0, 0, 0, nullptr);
    const std::vector<std::string> boxes = cmd_dispatch_boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0],
              "Macro Error: This command, \"drill_setup@\", is obsolete.\nThe author of the macro should be contacted "
              "to modify the macro.");
    EXPECT_EQ(boxes[1], "Info: This feature is under construction.");
    EXPECT_EQ(boxes[2], "read_gapfile@: This command is not available in this program.");
    EXPECT_EQ(plat::exit_status(), 1);
    EXPECT_EQ(plat::unexpected_report(), "");
}

// The recording switch for the interactive command 211 only: every other
// command goes on to the program's own second switch.
int cmd_dispatch_switch_a_211(AppState* s, int x, int y, int event)
{
    return s->command->id == 211 ? recording_switch_a(s, x, y, event) : 0;
}

TEST_F(CmdDispatch, CommandsThatNothingRunsSayTheyAreNotAvailableEndAndFail)
{
    cmd_route_set_switches(cmd_dispatch_switch_a_211, nullptr);
    CommandState* c = s->command;
    // a menu command: the running command ends, the unavailable one with it
    cmd_start(s, 211);
    plat::expect_box("File > Import > Gerber Data", plat::kDefaultButton);
    cmd_start(s, 112);
    EXPECT_EQ(c->id, 0);
    EXPECT_EQ(log(), "211:0 211:3");
    // a transparent one gives the running command back
    cmd_start(s, 211);
    plat::expect_box("edit_vertex@", plat::kDefaultButton);
    cmd_start(s, 355);
    EXPECT_EQ(c->id, 211);
    EXPECT_EQ(c->done, 0);
    EXPECT_EQ(cmd_suspended_id(), 0);
    // by key or toolbar, without a menu path: the token names it
    plat::expect_box("draw2flashauto@", plat::kDefaultButton);
    cmd_start(s, 662);
    // a macro command
    plat::expect_box("importgbrfile@", plat::kDefaultButton);
    cmd_macro_post(s, 10015, 0, 0, 0, 0, 0, "board.gbr");
    // a command of an empty handler and one the table does not hold are quiet
    cmd_start(s, 189);
    cmd_start(s, 1411 + 1);
    EXPECT_EQ(cmd_dispatch_boxes(),
              (std::vector<std::string>{
                  "File > Import > Gerber Data: This command is not available in this program.",
                  "edit_vertex@: This command is not available in this program.",
                  "draw2flashauto@: This command is not available in this program.",
                  "importgbrfile@: This command is not available in this program."}));
    EXPECT_EQ(plat::exit_status(), 1);
    EXPECT_TRUE(plat::unused_expectations().empty());
    EXPECT_EQ(plat::unexpected_report(), "");
}

TEST(CmdFamilies, MembershipOfTheNamedFamilies)
{
    for (int id : {300, 301, 350, 355, 400, 405, 414, 416, 418, 430, 433, 801, 802, 807, 850, 859, 902, 950, 1410, 1411})
        EXPECT_TRUE(cmd_is_transparent(id)) << id;
    for (int id : {406, 417, 429, 800, 860, 211, 302})
        EXPECT_FALSE(cmd_is_transparent(id)) << id;
    EXPECT_TRUE(cmd_is_pick_edit(302));
    EXPECT_FALSE(cmd_is_pick_edit(341));
    EXPECT_TRUE(cmd_is_selection_command(341));
    EXPECT_TRUE(cmd_takes_select_all(379));
    EXPECT_FALSE(cmd_takes_select_all(316));
    EXPECT_TRUE(cmd_snap_applies(0));
    EXPECT_TRUE(cmd_snap_applies(1215));
    EXPECT_FALSE(cmd_snap_applies(302));
    EXPECT_FALSE(cmd_is_repeatable(912));
    EXPECT_TRUE(cmd_is_repeatable(916));
}

}  // namespace

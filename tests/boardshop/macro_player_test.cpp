// The command player on a fake command road: command statements become
// command lines, points become events (moved in relative play), macro
// commands are posted with their arguments and text; obsolete and special
// tokens; the interrupt request between statements; the run request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "macro_test_util.h"
#include "model/model.h"

namespace {

using mac_test::Sandbox;

// One call of the fake event switch; the comparison lets a test check position and event together.
struct Event {
    int x, y, event;
    bool operator==(const Event& o) const { return x == o.x && y == o.y && event == o.event; }
};
// Global because the switches are plain functions and cannot reach the fixture; SetUp clears it
// for each test.
std::vector<Event> player_events;
// Makes the interrupt arrive while a point is being handled, in the middle of a statement.
bool g_interrupt_on_point = false;

// The event is stored before the interrupt is requested, so the interrupting point itself is still
// in the list.
int fake_switch_a(AppState*, int x, int y, int event)
{
    player_events.push_back(Event{x, y, event});
    if (event == kEventPoint && g_interrupt_on_point)
        mac_request_interrupt();
    return 1;
}

// Drops what it gets; the tests read posted commands from the UI log instead.
void fake_switch_b(AppState*, int, int) {}

// The row of null pointers ends the table. Only old_cmd@ has a 1 in the seventh column, and it is
// the token played as obsolete.
const TokenEntry kRows[] = {
    {"axy@", "000000", 1325, 0, -1, 1, 0, ""},
    {"back@", "000000", 1326, 0, -1, 1, 0, ""},
    {"cmd_undo@", "000000", 1327, 0, -1, 1, 0, ""},
    {"cmd_redo@", "000000", 1328, 0, -1, 1, 0, ""},
    {"end@", "000000", 1329, 0, -1, 1, 0, ""},
    {"addtext@", "222201", 44, 10050, 1, 1, 0, ""},
    {"fake_text@", "100001", 9001, 11189, 1, 1, 0, ""},
    {"fake_mixed@", "120001", 9002, 11188, 1, 1, 0, ""},
    {"offset@", "000000", 170, 0, -1, 1, 0, ""},
    {"old_cmd@", "100000", 9003, 11187, 1, 1, 1, ""},
    {nullptr, nullptr, 0, 0, 0, 0, 0, nullptr},
};

// A headless state on the fake road, with a running interactive command.
class MacroPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The state is not built anew here, so every field the tests depend on is set again below.
        app = mac_test::state();
        cmd_token_table_select(kRows);
        cmd_route_set_switches(fake_switch_a, fake_switch_b);
        player_events.clear();
        g_interrupt_on_point = false;
        // A nonzero id with done at 0 stands for a running command; without one, points only move
        // the cursor.
        app->command->id = 201;
        app->command->done = 0;
        app->settings->unit_system = 0;
    }
    void TearDown() override
    {
        // Takes the fakes out again, so that later tests in the same program do not call them.
        cmd_route_set_switches(nullptr, nullptr);
        cmd_token_table_select(nullptr);
        app->command->id = 0;
        app->settings->unit_system = 0;
    }
    // The points sent, without the end event of the run.
    std::vector<Event> points() const
    {
        std::vector<Event> out;
        for (const Event& e : player_events)
            if (e.event == kEventPoint)
                out.push_back(e);
        return out;
    }
    // Keeps the order of the log. A command statement leaves two entries, first its line and then
    // the posted command, while back@ leaves one.
    static std::vector<std::string> macro_log()
    {
        std::vector<std::string> out;
        for (const plat::UiLogEntry& e : plat::ui_log())
            if (e.kind == "macro")
                out.push_back(e.text);
        return out;
    }

    AppState* app = nullptr;
    Sandbox box;
};

TEST_F(MacroPlayer, CommandStatementWritesTheLineBytes)
{
    mac_test::run(box, "fake_mixed@ 1, 2.5, \"a b\"\n");
    std::vector<std::string> log = macro_log();
    ASSERT_FALSE(log.empty());
    // The numbers are written with six decimals and the quotes become the byte FE. The literal is
    // split after \xFE because the letter a is a hexadecimal digit and would otherwise be read as
    // part of the escape.
    EXPECT_EQ(log.front(), "fake_mixed@ 1 , 2.500000 , \xFE" "a b\xFE");
}

TEST_F(MacroPlayer, IntegerThenTextKeepsTheBlank)
{
    // The token is found in capitals too. Two statements give four entries, so the posted commands
    // are at 1 and 3.
    mac_test::run(box, "FAKE_TEXT@ 7, \"two words\"\nfake_text@ 8\n");
    std::vector<std::string> log = macro_log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], "fake_text@ 7 two words");
    // Only the integer: the text passed is empty, not null.
    EXPECT_EQ(log[3], "fake_text@ 8 ");
}

TEST_F(MacroPlayer, RemarkAfterACommandStatementEndsIt)
{
    mac_test::run(box, "fake_text@ 3, \"t\" ' a remark\nback@\n");
    std::vector<std::string> log = macro_log();
    // Two entries for fake_text@ and one for back@; the remark adds none and does not swallow the
    // next line.
    ASSERT_EQ(log.size(), 3u) << mac_test::error_reports();
    EXPECT_EQ(log[1], "fake_text@ 3 t");
}

TEST_F(MacroPlayer, AddTextLineFeedsBecomeCarriageReturns)
{
    // chr$(10) is the line feed; in the posted text it must arrive as a carriage return.
    mac_test::run(box, "addtext@ 0, 0, 0, 0, \"a\" + chr$(10) + \"b\"\n");
    std::vector<std::string> log = macro_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "addtext@ 0 0 0 0 a\rb");
}

TEST_F(MacroPlayer, SpecialTokensSendEventsAndOthersOfVariantMinusOnePlayNothing)
{
    mac_test::run(box, "back@\noffset@\ncmd_undo@\ncmd_redo@\nend@\nopen \"after.txt\" for output as #1\n");
    // At least four, because the run may add its own end event. offset@ stands between back@ and
    // cmd_undo@, so the undo at index 1 shows that it sent nothing.
    ASSERT_GE(player_events.size(), 4u);
    EXPECT_EQ(player_events[0], (Event{0, 0, kEventBack}));
    EXPECT_EQ(player_events[1], (Event{0, 0, kEventUndoStep}));
    EXPECT_EQ(player_events[2], (Event{0, 0, kEventRedoStep}));
    EXPECT_EQ(player_events[3], (Event{0, 0, kEventEnd}));
    // The file shows that end@ ends the running command but not the macro.
    EXPECT_TRUE(box.exists("after.txt"));
}

TEST_F(MacroPlayer, TooFewArgumentsIsASyntaxError)
{
    mac_test::run(box, "fake_mixed@ 1\n");
    // The error goes to a file in the sandbox; rfind from position 0 tests that the text begins
    // with the prefix.
    EXPECT_EQ(box.read("basic.err").rfind("ERROR (0):", 0), 0u) << box.read("basic.err");
}

TEST_F(MacroPlayer, PointInMilsAndMillimetres)
{
    mac_test::run(box, "axy@ 1.5, 2.5\n");
    // The first run ended the command, so it is marked as running again; otherwise the second
    // point would not be sent.
    app->command->id = 201;
    app->command->done = 0;
    app->settings->unit_system = 1;
    mac_test::run(box, "axy@ 1.5, 2.5\n");
    std::vector<Event> p = points();
    ASSERT_EQ(p.size(), 2u);
    // One mil is 12700 database units, so 1.5 gives 19050. One millimetre is 500000, so 1.5 gives
    // 750000.
    EXPECT_EQ(p[0], (Event{19050, 31750, kEventPoint}));
    EXPECT_EQ(p[1], (Event{750000, 1250000, kEventPoint}));
}

TEST_F(MacroPlayer, RelativePlayAnchorsTheFirstPoint)
{
    app->settings->unit_system = 3;  // database units
    std::string path = box.write("rel.mac", "axy@ 10, 10\naxy@ 15, 30\n");
    // The first point, 10,10, is placed at 100,200, which fixes the offset at 90,190 for the whole
    // run. The second point, 15,30, therefore lands at 105,220.
    mac_run_file(app, path.c_str(), 1, 100, 200, 0);
    // Absolute play afterwards starts from no offset.
    app->command->id = 201;
    app->command->done = 0;
    mac_run_file(app, path.c_str(), 0, 100, 200, 0);
    std::vector<Event> p = points();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], (Event{100, 200, kEventPoint}));
    EXPECT_EQ(p[1], (Event{105, 220, kEventPoint}));
    EXPECT_EQ(p[2], (Event{10, 10, kEventPoint}));
    EXPECT_EQ(p[3], (Event{15, 30, kEventPoint}));
}

TEST_F(MacroPlayer, PointWithoutInteractiveCommandOnlyMovesTheCursor)
{
    app->command->id = 0;
    // Starts away from 0, so that the move to 0 can be seen.
    app->session->cursor_x = 5;
    mac_test::run(box, "axy@ 0, 0\n");
    EXPECT_TRUE(points().empty());
    EXPECT_EQ(app->session->cursor_x, 0);
}

// Runs with a settings file of the given text.
class MacroSettings : public MacroPlayer {
protected:
    // The file is written before the program path is set to the sandbox. A test may call this
    // again to change the settings between runs.
    void use_settings(const std::string& ini)
    {
        box.write("boardshop.ini", ini);
        setenv("KORVEL", box.path("").c_str(), 1);
        path_init_program(box.path("boardshop").c_str());
    }
    void TearDown() override
    {
        // The path and the variable are process-wide, so they are undone here before the fixture's
        // own cleanup.
        path_reset_for_test();
        unsetenv("KORVEL");
        MacroPlayer::TearDown();
    }
};

TEST_F(MacroSettings, EscapeWithoutQuestionStopsBeforeTheNextStatement)
{
    use_settings("[Show Messages]\nMacro Interrupt=No\n");
    // The interrupt is requested during axy@, yet takes effect only before the next statement, so
    // the point is sent and the file is not created.
    g_interrupt_on_point = true;
    mac_test::run(box, "axy@ 1, 1\nopen \"after.txt\" for output as #1\n");
    EXPECT_FALSE(box.exists("after.txt"));
    // The running command was ended.
    ASSERT_FALSE(player_events.empty());
    EXPECT_EQ(player_events.back().event, kEventEnd);
}

TEST_F(MacroSettings, ObsoleteTokenSkippedOrStoppingByTheSettings)
{
    use_settings("[Show Messages]\nObsolete_Macro_Warning=No\nObsolete_Macro_Warning_Continue=Yes\n");
    mac_test::run(box, "old_cmd@ 1\nopen \"after.txt\" for output as #1\n");
    EXPECT_TRUE(box.exists("after.txt"));
    // 11187 is the number in the row of old_cmd@, so its absence shows that the skipped command
    // was not posted.
    for (const std::string& line : macro_log())
        EXPECT_EQ(line.find("11187"), std::string::npos) << line;

    // With Continue set to No the same token ends the run, and the statement after it must not
    // create its file.
    use_settings("[Show Messages]\nMacro Interrupt=No\nObsolete_Macro_Warning=No\n"
                 "Obsolete_Macro_Warning_Continue=No\n");
    mac_test::run(box, "old_cmd@ 1\nopen \"after2.txt\" for output as #1\n");
    EXPECT_FALSE(box.exists("after2.txt"));
}

// A run that no person can interrupt stops at the statement limit as if
// interrupted: a loop without end ends, the statements after the limit do
// not run, and the next run counts afresh.
TEST_F(MacroPlayer, StatementLimitEndsARunAsAnInterruptDoes)
{
    // Each pass runs about four statements, so i reaches 3 well within the limit of 40, while 300
    // would need over a thousand.
    mac_set_statement_limit(40);
    mac_test::run(box, "10 i = i + 1\nif i = 3 then open \"early.txt\" for output as #1\n"
                       "if i = 300 then open \"late.txt\" for output as #2\ngoto 10\n");
    EXPECT_TRUE(box.exists("early.txt"));
    EXPECT_FALSE(box.exists("late.txt"));
    ASSERT_FALSE(player_events.empty());
    EXPECT_EQ(player_events.back().event, kEventEnd);  // the running command was ended
    // Ten passes stay below 40 only if the count starts again; the first run had already used up
    // the whole limit.
    mac_test::run(box, "for i = 1 to 10\nnext\nopen \"again.txt\" for output as #1\n");
    EXPECT_TRUE(box.exists("again.txt"));
    // A limit of 0 means none, so the hundred passes below run to the end.
    mac_set_statement_limit(0);
    mac_test::run(box, "for i = 1 to 100\nnext\nopen \"unlimited.txt\" for output as #1\n");
    EXPECT_TRUE(box.exists("unlimited.txt"));
}

TEST_F(MacroPlayer, PostedRunRequestPlaysIntoTheRoad)
{
    // Other tests destroy the block when they finish, so it may be missing here.
    if (!app->deferred_run) {
        ASSERT_EQ(app_deferred_create(app), 1);
    }
    std::string path = box.write("job.mac", "fake_text@ 5, \"x\"\nback@\n");
    // This only stores the request; nothing plays until app_deferred_run below.
    ASSERT_EQ(mac_request_run(app, path.c_str(), 0, 0, 0), 1);
    app_deferred_run(app);  // what the main window does on command 20030
    std::vector<std::string> log = macro_log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "fake_text@ 5 x");
    EXPECT_EQ(log[2], "back@ ");
    ASSERT_FALSE(player_events.empty());
    // fake_text@ is posted as a command and sends no event, so the first event comes from back@.
    EXPECT_EQ(player_events.front(), (Event{0, 0, kEventBack}));
    // The code is cleared by the run, so the same request is not played twice.
    EXPECT_EQ(app->deferred_run->code, 0);
    app_deferred_destroy(app);
}

TEST(MacroRequest, RunRequestCarriesPathPointAndRelativeFlag)
{
    AppState* s = mac_test::state();
    if (!s->deferred_run) {
        ASSERT_EQ(app_deferred_create(s), 1);
    }
    ASSERT_EQ(mac_request_run(s, "job.mac", 1, -5, 7), 1);
    EXPECT_EQ(s->deferred_run->code, 802);
    // The path area takes 264 bytes and three 32-bit words follow: 264 + 12 = 276.
    ASSERT_EQ(s->deferred_run->size, 276);
    const char* b = s->deferred_run->buffer;
    EXPECT_STREQ(b, "job.mac");
    std::int32_t words[3];
    // Copied out rather than read through a cast pointer, which avoids any alignment or aliasing
    // rule. The order is x, y, relative flag.
    std::memcpy(words, b + 264, sizeof words);
    EXPECT_EQ(words[0], -5);
    EXPECT_EQ(words[1], 7);
    EXPECT_EQ(words[2], 1);
    // A name of 300 characters cannot fit ahead of offset 264, so the request is refused with 0,
    // as is an empty name.
    EXPECT_EQ(mac_request_run(s, std::string(300, 'm').c_str(), 0, 0, 0), 0);
    EXPECT_EQ(mac_request_run(s, "", 0, 0, 0), 0);
    app_deferred_destroy(s);
}

}  // namespace

// The macro debugger driven through its window: listings, stepping, typed
// statements and commands, breakpoints by statement and by dialog, RESTART,
// the window failure question; the watch dialog and the watches window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "macro/macro.h"
#include "cmd_test_util.h"
#include "macro_test_util.h"
#include "plat/plat.h"
#include "plat/testdriver.h"

namespace {

using mac_test::Sandbox;
using namespace plat::ui;

// LB_GETTEXT isn't told how large the buffer is, so it has to hold the longest line a test puts in
// the list. An empty list, or a count call that fails with a negative value, gives an empty
// vector.
std::vector<std::string> mdbgt_list(plat::HWND dlg, int id)
{
    std::vector<std::string> out;
    int count = int(plat::SendDlgItemMessage(dlg, id, plat::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[4096] = "";
        plat::SendDlgItemMessage(dlg, id, plat::LB_GETTEXT, plat::WPARAM(i), plat::LPARAM(text));
        out.emplace_back(text);
    }
    return out;
}

// The listing lines that show program lines (they begin with a number).
std::vector<std::string> mdbgt_numbered(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (!l.empty() && l[0] >= '0' && l[0] <= '9')
            out.push_back(l);
    return out;
}

// The buffer is larger than the 2046 characters CommandTextsAreBounded expects, so the cut that
// test sees is the command field's own and not one made here.
std::string mdbgt_edit(plat::HWND dlg, int id)
{
    char text[2100] = "";
    plat::GetDlgItemText(dlg, id, text, sizeof text);
    return text;
}

// Drives the window by control id. In these tests 503 is the command field and 1 enters it, 1000
// steps, 1001 runs, 1003 and 1004 open the breakpoint and watch dialogs, 1997 is the listing, and
// 1005 is the last click of each debugger script.
class MacroDebug : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = cmd_test::make_state("MacroDebugWindow");
        // Registered for each test because two tests put a broken template under the name
        // SBDebugDlg.
        res_register_macro_templates();
    }
    void TearDown() override
    {
        EXPECT_EQ(plat::unexpected_report(), "");
    }
    // The last argument starts the program under the debugger. The call returns when the session
    // is over, so a test queues its dialog steps before it and checks the captured lists after it.
    void debug(const std::string& text) { mac_run_file(app, box.write("main.mac", text).c_str(), 0, 0, 0, 1); }

    AppState* app = nullptr;
    Sandbox box;
    std::vector<std::string> seen;
};

TEST_F(MacroDebug, ListShowsEveryNumberedLineAndStepStopsOncePerLine)
{
    std::vector<std::string> after_list, after_steps;
    plat::expect_dialog("SBDebugDlg",
                        {type(503, "list"), click(1), call([&](plat::HWND d) { after_list = mdbgt_list(d, 1997); }),
                         click(1000), click(1000), click(1000),
                         call([&](plat::HWND d) { after_steps = mdbgt_list(d, 1997); }), click(1005)});
    debug("x% = 1\ny% = 2\nz% = 3\n");
    // The current line, the command, then the five lines: three of the
    // file, the empty line after its final newline and the closing end.
    // LIST stays: the current line is shown again after it.
    std::vector<std::string> want = {"0000001 : x% = 1", "list",       "0000001 : x% = 1", "0000002 : y% = 2",
                                     "0000003 : z% = 3", "0000004 : ", "0000005 : end",    "0000001 : x% = 1"};
    EXPECT_EQ(after_list, want);
    std::vector<std::string> stops = mdbgt_numbered(after_steps);
    ASSERT_EQ(stops.size(), 10u);
    EXPECT_EQ(stops[7], "0000002 : y% = 2");
    EXPECT_EQ(stops[8], "0000003 : z% = 3");
    EXPECT_EQ(stops[9], "0000005 : end");
}

TEST_F(MacroDebug, StepAfterTheEndSaysMacroEndedAndRestartRunsFromTheFirstLine)
{
    std::vector<std::string> listing;
    // Sends a menu choice straight to the dialog as WM_COMMAND. Here 153 is RESTART and 152 is
    // STEP.
    auto menu = [](int id) { return call([id](plat::HWND d) { plat::SendMessage(d, plat::WM_COMMAND, plat::WPARAM(id), 0); }); };
    plat::expect_dialog("SBDebugDlg", {click(1001), click(1000), menu(153), menu(152),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    plat::expect_box("Macro Ended", plat::kDefaultButton);
    debug("a% = 1\nb% = 2\n");
    std::vector<std::string> stops = mdbgt_numbered(listing);
    // First line, the end (after RUN), the end again (STEP refused), the
    // first line after RESTART, then the second after STEP.
    ASSERT_GE(stops.size(), 4u) << plat::ui_log_text();
    EXPECT_EQ(stops.front(), "0000001 : a% = 1");
    EXPECT_EQ(stops[stops.size() - 2], "0000001 : a% = 1");
    EXPECT_EQ(stops.back(), "0000002 : b% = 2");
    bool ended = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        ended = ended || (e.kind == "box" && e.caption == "Debug" && e.text == "Macro Ended");
    EXPECT_TRUE(ended);
}

TEST_F(MacroDebug, PlainEndStaysTheCurrentLine)
{
    // An `end` before more lines, and one after a colon: the debugger stands
    // on the `end` once it has run, after a typed statement and after a
    // refused STEP alike, and the lines after it never run.
    struct Case {
        const char* text;
        const char* end_line;
    };
    // Both programs would create after.txt if the run went past the end. The first keeps its two
    // spaces of indentation in the listing, so three spaces follow the colon. In the second the
    // stop shows the whole line, although the end is only its second statement.
    const Case cases[] = {{"a% = 1\n  end\nopen \"after.txt\" for output as #1\n", "0000002 :   end"},
                          {"a% = 1 : end\nopen \"after.txt\" for output as #1\n", "0000001 : a% = 1 : end"}};
    for (const Case& c : cases) {
        std::vector<std::string> listing;
        // RUN reaches the end, the typed assignment is still accepted there, and STEP is refused
        // with the box queued below.
        plat::expect_dialog("SBDebugDlg", {click(1001), type(503, "x% = 5"), click(1), click(1000),
                                           call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }),
                                           click(1005)});
        plat::expect_box("Macro Ended", plat::kDefaultButton);
        debug(c.text);
        std::vector<std::string> stops = mdbgt_numbered(listing);
        // The first line, then the end after RUN, after the typed statement
        // and after STEP.
        ASSERT_EQ(stops.size(), 4u) << c.text << plat::ui_log_text();
        for (std::size_t i = 1; i < stops.size(); ++i)
            EXPECT_EQ(stops[i], c.end_line) << c.text << " stop " << i;
        EXPECT_FALSE(box.exists("after.txt")) << c.text;
    }
}

TEST_F(MacroDebug, TypedEndEndsTheRunWhereTheProgramStands)
{
    std::vector<std::string> listing;
    plat::expect_dialog("SBDebugDlg", {click(1000), type(503, "end"), click(1), click(1000),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    plat::expect_box("Macro Ended", plat::kDefaultButton);
    debug("a% = 1\nb% = 2\n");
    std::vector<std::string> stops = mdbgt_numbered(listing);
    // Line 1, line 2 after STEP, line 2 again after the typed end and
    // after the refused STEP.
    ASSERT_EQ(stops.size(), 4u) << plat::ui_log_text();
    EXPECT_EQ(stops[1], "0000002 : b% = 2");
    EXPECT_EQ(stops[2], "0000002 : b% = 2");
    EXPECT_EQ(stops[3], "0000002 : b% = 2");
}

TEST_F(MacroDebug, TypedStatementsRunInTheProgramAndTheDebuggerStopsAgain)
{
    std::vector<std::string> listing;
    plat::expect_dialog("SBDebugDlg", {click(1000), type(503, "x% = 5"), click(1),
                                       type(503, "open \"typed.txt\" for output as #1"), click(1),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1001),
                                       click(1005)});
    debug("x% = 1\ny% = x%\nprint #1, y%\nclose #1\n");
    std::vector<std::string> stops = mdbgt_numbered(listing);
    // Stopped before line 2 three times: after the step and after each
    // typed statement.
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops[1], "0000002 : y% = x%");
    EXPECT_EQ(stops[2], "0000002 : y% = x%");
    EXPECT_EQ(stops[3], "0000002 : y% = x%");
    EXPECT_EQ(box.read("typed.txt"), "5\n");
}

TEST_F(MacroDebug, TypedErrorIsReportedInCommandLineAndTheDebuggerStopsAgain)
{
    std::vector<std::string> listing;
    plat::expect_dialog("SBDebugDlg", {type(503, "x% = * 2"), click(1),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    debug("x% = 1\n");
    EXPECT_NE(mac_test::error_reports().find("in Command line"), std::string::npos) << mac_test::error_reports();
    std::vector<std::string> stops = mdbgt_numbered(listing);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0], "0000001 : x% = 1");
    EXPECT_EQ(stops[1], "0000001 : x% = 1");
}

// Each command is echoed, followed by what it lists and then by the current line. A range that
// runs backwards lists nothing. The twenty nines are more than 64 bits can hold; such a number
// must list nothing too, and not wrap round to a line that exists.
TEST_F(MacroDebug, ListOfOneLineAndOfAnEmptyRange)
{
    std::vector<std::string> listing;
    plat::expect_dialog("SBDebugDlg", {type(503, "LIST 5 TO 3"), click(1), type(503, "LIST 2"), click(1),
                                       type(503, "LIST 99999999999999999999"), click(1),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    debug("a% = 1\nb% = 2\nc% = 3\n");
    std::vector<std::string> want = {"0000001 : a% = 1", "LIST 5 TO 3", "0000001 : a% = 1", "LIST 2",
                                     "0000002 : b% = 2", "0000001 : a% = 1", "LIST 99999999999999999999",
                                     "0000001 : a% = 1"};
    EXPECT_EQ(listing, want);
}

// The dialog doesn't list lines by itself: it hands over a command, LIST 2 TO 3, which is echoed
// and run like a typed one. A field without a number, the x, keeps it open just as the reversed
// range does.
TEST_F(MacroDebug, ListRangeDialogGivesTheListCommand)
{
    std::vector<std::string> listing;
    plat::expect_dialog("SBDebugDlg",
                        {call([](plat::HWND d) { plat::SendMessage(d, plat::WM_COMMAND, 159, 0); }),
                         call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    // To before From keeps the dialog; then 2 to 3.
    plat::expect_dialog("SBListDlg", {type(1000, "3"), type(1001, "2"), click(1998), type(1001, "x"), click(1998),
                                      type(1000, "2"), type(1001, "3"), click(1998)});
    debug("a% = 1\nb% = 2\nc% = 3\n");
    std::vector<std::string> want = {"0000001 : a% = 1", "LIST 2 TO 3", "0000002 : b% = 2", "0000003 : c% = 3",
                                     "0000001 : a% = 1"};
    EXPECT_EQ(listing, want);
}

TEST_F(MacroDebug, BreakAtLineStopsARunAndBadTargetsChangeNothing)
{
    std::vector<std::string> listing;
    plat::expect_dialog("SBDebugDlg", {click(1001), type(503, "LIST"), click(1),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    debug("break at line 0\nbreak at label nowhere\nbreak at line 5\nbreak clear at line 5\nbreak at 6\n"
          "a% = 1\nb% = 2\n");
    std::vector<std::string> lines = mdbgt_numbered(listing);
    // Stops: line 1, then the breakpoint at line 6; then the full listing
    // and the current line again.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "0000001 : break at line 0");
    // \xBB takes the place of the space after the seven digits and marks a line with a breakpoint.
    // The hex escape ends at the colon; a digit or a letter from a to f right after it would be
    // read as part of it.
    EXPECT_EQ(lines[1], "0000006\xBB: a% = 1");
    int marked = 0;
    // Position 7 is the one after the seven digits. The last entry is left out because it is the
    // current line shown again after LIST, which bears the mark a second time.
    for (std::size_t i = 2; i + 1 < lines.size(); ++i)
        marked += lines[i].size() > 7 && lines[i][7] == '\xBB';
    EXPECT_EQ(marked, 1);
}

TEST_F(MacroDebug, BreakpointDialogAddsALineAndTheRunStopsThere)
{
    std::vector<std::string> listing, add_list;
    plat::expect_dialog("SBDebugDlg", {click(1003), click(1001),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    plat::expect_dialog("SBBreakDlg", {click(1001), click(1001), click(1)});
    // The first add: a number no line has keeps the dialog, then line 3.
    plat::expect_dialog("SBAddBreakDlg", {call([&](plat::HWND d) { add_list = mdbgt_list(d, 1001); }),
                                          type(1000, "9"), click(1), type(1000, "3"), click(1)});
    // The second add of the same line is not listed twice.
    plat::expect_dialog("SBAddBreakDlg", {select(1001, 2), click(1)});
    debug("a% = 1\nb% = 2\nc% = 3\nd% = 4\n");
    EXPECT_EQ(add_list.size(), 6u);
    std::vector<std::string> stops = mdbgt_numbered(listing);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[1], "0000003\xBB: c% = 3");
}

TEST_F(MacroDebug, WindowFailureAsksAndYesRunsToTheEnd)
{
    // The template keeps the debugger's name but holds a control of a class that doesn't exist, so
    // the window can't be created. It stands in for the one from SetUp until the templates are
    // registered again after the run.
    plat::DialogTemplate broken;
    broken.name = "SBDebugDlg";
    broken.items = {plat::DialogItem{1, "NoSuchControlClass", "", 0, 0, 10, 10, 0, 0, 0}};
    plat::register_dialog_template(broken);
    plat::expect_box("Debugger Error", plat::IDYES);
    debug("open \"end.txt\" for output as #1\nprint #1, \"done\"\nclose #1\n");
    res_register_macro_templates();
    EXPECT_EQ(box.read("end.txt"), "done\n");
    bool asked = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        asked = asked || (e.caption == "Debugger Error" &&
                          e.text == "There is a problem with the debugger\nContinue without debugging?");
    EXPECT_TRUE(asked);
}

TEST_F(MacroDebug, WindowFailureAnsweredNoEndsTheRun)
{
    plat::DialogTemplate broken;
    broken.name = "SBDebugDlg";
    broken.items = {plat::DialogItem{1, "NoSuchControlClass", "", 0, 0, 10, 10, 0, 0, 0}};
    plat::register_dialog_template(broken);
    plat::expect_box("Debugger Error", plat::IDNO);
    debug("open \"end.txt\" for output as #1\nprint #1, \"done\"\nclose #1\n");
    res_register_macro_templates();
    // Nothing of the program may have run before the question: its first line alone would create
    // end.txt.
    EXPECT_FALSE(box.exists("end.txt"));
}

TEST_F(MacroDebug, TraceShowsEveryLineWhileRunning)
{
    std::vector<std::string> listing;
    bool visible = false, trace_box = false;
    plat::expect_dialog("SBDebugDlg", {type(503, "TRACE ON"), click(1), click(1001),
                                       call([&](plat::HWND d) {
                                           listing = mdbgt_list(d, 1997);
                                           visible = plat::IsWindowVisible(d) != 0;
                                           trace_box = plat::IsDlgButtonChecked(d, 1002) == plat::BST_CHECKED;
                                       }),
                                       click(1005)});
    debug("a% = 1\nb% = 2\nc% = 3\n");
    std::vector<std::string> lines = mdbgt_numbered(listing);
    // Line 1 at the stop and again after TRACE, then lines 2, 3 and the
    // end while running, then the stop at the end.
    std::vector<std::string> want = {"0000001 : a% = 1", "0000001 : a% = 1", "0000002 : b% = 2",
                                     "0000003 : c% = 3", "0000005 : end"};
    ASSERT_GE(lines.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), want);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(trace_box);
}

TEST_F(MacroDebug, BreakpointDialogClearsSelectedLines)
{
    std::vector<std::string> listing;
    std::vector<std::string> at_open;
    // Starts as true so that the check fails if the step that reads it never runs.
    bool clear_enabled_before = true;
    plat::expect_dialog("SBDebugDlg", {type(503, "break at line 2"), click(1), type(503, "break at line 3"), click(1),
                                       click(1003), click(1001),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    plat::expect_dialog("SBBreakDlg", {call([&](plat::HWND d) {
                                           at_open = mdbgt_list(d, 1000);
                                           clear_enabled_before = plat::IsWindowEnabled(plat::GetDlgItem(d, 1002));
                                       }),
                                       select_many(1000, {0}), click(1002), click(1)});
    debug("a% = 1\nb% = 2\nc% = 3\nd% = 4\n");
    std::vector<std::string> want_open = {"0000002\xBB: b% = 2", "0000003\xBB: c% = 3"};
    EXPECT_EQ(at_open, want_open);
    EXPECT_FALSE(clear_enabled_before);
    std::vector<std::string> stops = mdbgt_numbered(listing);
    ASSERT_FALSE(stops.empty());
    // The run went past line 2, whose breakpoint was cleared, to line 3.
    EXPECT_EQ(stops.back(), "0000003\xBB: c% = 3");
}

TEST_F(MacroDebug, HelpOpensTheDebugTopicAndErrorsGoToTheListing)
{
    std::vector<std::string> listing;
    plat::expect_dialog("SBDebugDlg", {type(503, "help"), click(1), click(1000), click(1000),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    debug("a% = 1\nb% = (\nc% = 3\n");
    bool help = false;
    for (const plat::UiLogEntry& e : plat::ui_log())
        help = help || (e.kind == "help" && e.text.find("821") != std::string::npos);
    EXPECT_TRUE(help) << plat::ui_log_text();
    bool reported = false;
    for (const std::string& l : listing)
        reported = reported || l.rfind("ERROR (", 0) == 0;
    EXPECT_TRUE(reported);
    // The debugger stopped again after the report.
    ASSERT_FALSE(listing.empty());
    // The failed line stays current. The space after the digits means that it has no breakpoint
    // mark.
    EXPECT_EQ(listing.back().rfind("0000002 ", 0), 0u);
}

TEST_F(MacroDebug, CommandTextsAreBounded)
{
    std::string shown;
    plat::expect_dialog("SBDebugDlg", {type(503, std::string(3000, 'x')),
                                       call([&](plat::HWND d) { shown = mdbgt_edit(d, 503); }), click(1005)});
    debug("a% = 1\n");
    EXPECT_EQ(shown.size(), 2046u);
}

// ---- watches ----------------------------------------------------------------------

plat::HWND mdbgt_watches() { return plat::FindWindow(nullptr, "Watches"); }

TEST_F(MacroDebug, WatchDialogWatchesThePickedVariablesAndUnwatchClosesTheWindow)
{
    std::string entry, command;
    std::vector<std::string> shown, after_one;
    bool open_after_last = true;
    plat::expect_dialog("SBDebugDlg",
                        {click(1000), click(1000), click(1004), call([&](plat::HWND d) {
                             command = mdbgt_edit(d, 503);
                             shown = mdbgt_list(mdbgt_watches(), 1000);
                         }),
                         type(503, "unwatch x%"), click(1),
                         call([&](plat::HWND) { after_one = mdbgt_list(mdbgt_watches(), 1000); }),
                         type(503, "unwatch y$"), click(1),
                         call([&](plat::HWND) { open_after_last = mdbgt_watches() != nullptr; }), click(1005)});
    // The first OK has nothing selected and leaves the dialog open. The two picked names are then
    // put in the entry field with a space between them, and the second OK gives them to the
    // debugger.
    plat::expect_dialog("SBWatchDlg", {click(1), select_many(1997, {0, 1}),
                                       call([&](plat::HWND d) { entry = mdbgt_edit(d, 1000); }), click(1)});
    debug("x% = 5\ny$ = \"a b\"\nz% = 1\n");
    EXPECT_EQ(entry, "x% y$");
    EXPECT_EQ(command, "");  // the field is emptied at the stop after the command
    std::vector<std::string> want = {"x% = 5", "y$ = a b"};
    EXPECT_EQ(shown, want);
    EXPECT_EQ(after_one, std::vector<std::string>{"y$ = a b"});
    EXPECT_FALSE(open_after_last);
}

TEST_F(MacroDebug, UnwatchButtonGivesTheUnwatchCommand)
{
    std::vector<std::string> listing;
    plat::expect_dialog("SBDebugDlg", {type(503, "watch a% b%"), click(1),
                                       call([&](plat::HWND) {
                                           plat::HWND w = mdbgt_watches();
                                           ASSERT_NE(w, nullptr);
                                           EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(w, 1001)));
                                           // Index 1 is b%. Selecting by message doesn't make a
                                           // list box notify its parent, so the LBN_SELCHANGE that
                                           // a mouse click would cause is sent by hand; the window
                                           // enables its button 1001 on it.
                                           plat::SendDlgItemMessage(w, 1000, plat::LB_SETSEL, 1, 1);
                                           plat::SendMessage(w, plat::WM_COMMAND,
                                                             plat::MAKEWPARAM(1000, plat::LBN_SELCHANGE), 0);
                                           EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(w, 1001)));
                                           plat::SendMessage(w, plat::WM_COMMAND, 1001, 0);
                                       }),
                                       call([&](plat::HWND d) { listing = mdbgt_list(d, 1997); }), click(1005)});
    debug("a% = 1\nb% = 2\nc% = 3\n");
    bool given = false;
    // The button works through the command path, so its text is echoed in the listing like a typed
    // command.
    for (const std::string& l : listing)
        given = given || l == "unwatch b%";
    EXPECT_TRUE(given);
}

TEST_F(MacroDebug, MovedWatchesWindowComesBackToItsPlace)
{
    plat::RECT moved{}, again{};
    plat::expect_dialog("SBDebugDlg", {type(503, "watch a%"), click(1),
                                       call([&](plat::HWND) {
                                           plat::HWND w = mdbgt_watches();
                                           ASSERT_NE(w, nullptr);
                                           plat::MoveWindow(w, 321, 123, 250, 200, 1);
                                           plat::GetWindowRect(w, &moved);
                                           plat::SendMessage(w, plat::WM_COMMAND, plat::IDOK, 0);
                                           EXPECT_EQ(mdbgt_watches(), nullptr);
                                       }),
                                       type(503, "WATCHES"), click(1),
                                       call([&](plat::HWND) { plat::GetWindowRect(mdbgt_watches(), &again); }),
                                       click(1005)});
    debug("a% = 1\nb% = 2\n");
    // Without this check a move that did nothing would pass, as both rectangles would then show
    // the same place.
    EXPECT_EQ(moved.left, 321);
    EXPECT_EQ(again.left, moved.left);
    EXPECT_EQ(again.top, moved.top);
    EXPECT_EQ(again.right, moved.right);
    EXPECT_EQ(again.bottom, moved.bottom);
}

// The expression is evaluated when the command is given, and its error is reported under the same
// heading as that of a typed statement.
TEST_F(MacroDebug, ErringWatchExpressionGivesTheCommandLineReport)
{
    plat::expect_dialog("SBDebugDlg", {type(503, "watch q%(5)"), click(1), click(1005)});
    debug("a% = 1\nb% = 2\n");
    EXPECT_NE(mac_test::error_reports().find("in Command line"), std::string::npos) << mac_test::error_reports();
}

}  // namespace

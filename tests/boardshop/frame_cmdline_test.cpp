// The two command-line parsers and the requests start-up makes from them.
#include "frame/frame.h"
#include "plat/plat.h"

#include "frame_test_util.h"
#include "macro_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using frame_test::TempDir;

// Points the settings file at a temporary home, with or without the choice
// of the plain parser.
class FrameCommandLine : public frame_test::KorvelHomeTest {
protected:
    void choose_plain(bool plain)
    {
        ini_write("Preferences", "ParseCommandLineWithSpaces", plain ? "no" : "Yes");
    }
};

struct ParseCase {
    const char* name;
    const char* text;  // what the program is handed
    const char* full;  // the platform's full command line
    const char* macro;
    const char* design;
};

TEST_F(FrameCommandLine, QuotedParserIsTheDefault)
{
    const ParseCase cases[] = {
        {"macro and design", "/Mrun.mac design.pcb", "boardshop /Mrun.mac design.pcb", "run.mac", "design.pcb"},
        {"minus switch, lower m", "-mjob.mac", "boardshop -mjob.mac", "job.mac", ""},
        {"switch alone", "/m", "boardshop /m", "", ""},
        {"other switch ignored", "/X foo", "boardshop /X foo", "", "foo"},
        {"later word wins", "a.pcb b.pcb", "boardshop a.pcb b.pcb", "", "b.pcb"},
        {"quoted name with blanks", "\"/my dir/a b.pcb\"", "\"/opt/k v/boardshop\" \"/my dir/a b.pcb\"", "",
         "/my dir/a b.pcb"},
        {"quoted switch", "\"-M/my dir/job.mac\"", "boardshop \"-M/my dir/job.mac\"", "/my dir/job.mac", ""},
        {"macro name as the next word", "/M job.mac /b/board.pcb", "boardshop /M job.mac /b/board.pcb", "job.mac",
         "/b/board.pcb"},
        {"switch then switch", "-M -X a.pcb", "boardshop -M -X a.pcb", "", "a.pcb"},
        {"unquoted program path with .exe", "C:\\x.pcb", "C:\\Program Files\\boardshop.exe C:\\x.pcb", "",
         "C:\\x.pcb"},
        {"exe word skipped", "tool.EXE", "boardshop tool.EXE", "", ""},
        {"runs of blanks", "  a.pcb   ", "boardshop    a.pcb   ", "", "a.pcb"},
        {"empty text does nothing", "", "boardshop a.pcb", "", ""},
    };
    choose_plain(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app_parse_command_line(c.text, c.full);
        EXPECT_STREQ(app_macro_file_name(), c.macro);
        EXPECT_STREQ(app_design_file_name(), c.design);
    }
}

TEST_F(FrameCommandLine, PlainParserSplitsAtWhitespaceOnly)
{
    const ParseCase cases[] = {
        {"macro and design", "/Mjob.mac\tboard.pcb", "", "job.mac", "board.pcb"},
        {"absolute paths", "-M /m/job.mac /d/board.pcb", "", "/m/job.mac", "/d/board.pcb"},
        {"quotes have no meaning", "\"a b.pcb\"", "", "", "b.pcb\""},
        {"no exe test", "tool.exe", "", "", "tool.exe"},
        {"line ends split", "x.pcb\r\ny.pcb", "", "", "y.pcb"},
    };
    choose_plain(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app_parse_command_line(c.text, c.full);
        EXPECT_STREQ(app_macro_file_name(), c.macro);
        EXPECT_STREQ(app_design_file_name(), c.design);
    }
}

std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> words;
    app_command_line_split(line.c_str(), [](void* out, const char* word) {
        static_cast<std::vector<std::string>*>(out)->push_back(word);
    }, &words);
    return words;
}

std::string join(const std::vector<std::string>& words)
{
    char line[kCommandLineMax + 1] = "";
    for (const std::string& w : words)
        app_command_line_append(line, sizeof line, w.c_str());
    return line;
}

// The line main() writes from its arguments splits back into the same
// arguments, whatever they hold.
TEST_F(FrameCommandLine, ArgumentsSurviveTheRoundTrip)
{
    const std::vector<std::vector<std::string>> cases = {
        {"boardshop", "a.pcb"},
        {"/opt/k v/boardshop", "/my dir/a b.pcb"},
        {"boardshop", "say \"hi\"", "\"", "\"\"", "a\"", "\"a"},
        {"boardshop", "a\\\"b", "dir\\", "C:\\dir with\\", "\\\\\"x y\\"},
        {"boardshop", "", "x", ""},
        {"boardshop", "tab\there", "  lead", "trail  ", "two  blanks"},
        {"b\"o s\"", "-M\"job\".mac", "/M", "my \"job\".mac"},
    };
    for (const auto& argv : cases) {
        std::string line = join(argv);
        SCOPED_TRACE(line);
        EXPECT_EQ(split(line), argv);
    }
    // Two quotes inside quotes are one; outside quotes they are an empty word.
    EXPECT_EQ(split("\"a\"\"b\" \"\" c\"\"d"), (std::vector<std::string>{"a\"b", "", "cd"}));
}

// The names start-up takes from such a line come through whole, quotes and
// all, with the program's own name dropped.
TEST_F(FrameCommandLine, QuotedParserReadsTheLineMainWrites)
{
    choose_plain(false);
    std::vector<std::string> argv = {"/opt/k \"v\"/boardshop", "/M", "my \"job\" 1.mac", "a\\\" b.pcb"};
    std::string full = join(argv);
    std::string text = join({argv.begin() + 1, argv.end()});
    app_parse_command_line(text.c_str(), full.c_str());
    EXPECT_STREQ(app_macro_file_name(), "my \"job\" 1.mac");
    EXPECT_STREQ(app_design_file_name(), "a\\\" b.pcb");
}

TEST_F(FrameCommandLine, NamesAreCutToTheirBuffers)
{
    std::string longer = "/M" + std::string(700, 'm') + " " + std::string(700, 'd');
    choose_plain(true);
    app_parse_command_line(longer.c_str(), "");
    EXPECT_EQ(std::string(app_macro_file_name()), std::string(260, 'm'));
    EXPECT_EQ(std::string(app_design_file_name()).size(), std::size_t(782 - 703));
    choose_plain(false);
    std::string full = "boardshop " + longer;
    app_parse_command_line(longer.c_str(), full.c_str());
    EXPECT_EQ(std::string(app_macro_file_name()), std::string(260, 'm'));
}

// The deferred run request that /M leads to: the macro name in a 276-byte
// buffer, code 802, and window command 20030 posted to the main window.
TEST(FrameDeferredRun, MacroRequestPostsTheDeferredRun)
{
    mac_test::Sandbox box;  // the run reports the missing macro in its folder
    plat::test_begin();
    plat::WNDCLASS wc{};
    wc.lpfnWndProc = plat::DefWindowProc;
    wc.lpszClassName = "FrameDeferredTest";
    plat::RegisterClass(&wc);
    plat::HWND hwnd = plat::CreateWindow("FrameDeferredTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    AppState* s = app_job_create(hwnd, nullptr, nullptr, 0, 0xFFFFFF);
    frame_test::keep_alive(s);
    ASSERT_EQ(app_deferred_create(s), 1);
    ASSERT_EQ(app_macro_run_request(s, "job.mac"), 1);
    EXPECT_EQ(s->deferred_run->code, 802);
    EXPECT_EQ(s->deferred_run->size, 276);
    EXPECT_STREQ(s->deferred_run->buffer, "job.mac");
    plat::MSG msg;
    ASSERT_TRUE(plat::PeekMessage(&msg, hwnd, plat::WM_COMMAND, plat::WM_COMMAND, plat::PM_REMOVE));
    EXPECT_EQ(plat::LOWORD(msg.wParam), 20030);
    app_deferred_run(s);  // plays through the macro language, clears the code
    EXPECT_EQ(s->deferred_run->code, 0);
    EXPECT_EQ(box.read("basic.err").rfind("ERROR (45): Cannot run job.mac", 0), 0u);
    app_deferred_run(s);  // code 0: the buffer goes
    EXPECT_EQ(s->deferred_run->buffer, nullptr);
    app_deferred_destroy(s);
    EXPECT_EQ(s->deferred_run, nullptr);
    plat::DestroyWindow(hwnd);
    plat::test_begin();
}

}  // namespace

// Starting programs: arguments pass unchanged, exit codes come back, a
// missing program fails clearly, and no shell is involved.
#include <fstream>
#include <sstream>

#include "plat/plat.h"
#include "plat/process.h"
#include "plat/tempfile.h"
#include "plat/testdriver.h"
#include "gtest/gtest.h"

namespace {

using namespace plat;

// The child writes its own arguments to a file, one per line. With a shell in between, $HOME and *
// would be expanded, a;b split and the quotes lost.
TEST(Process, ArgumentsWithBlanksQuotesAndSemicolonsArriveUnchanged)
{
    std::string out = temp_file("arg");
    std::vector<std::string> args = {"two words", "\"quoted\"", "a;b", "it's", "$HOME", "*", ""};
    // With -c, sys.argv[0] is "-c" itself, so the output path is argv[1] and the words under test
    // start at argv[2].
    std::vector<std::string> argv = {KORVEL_PYTHON, "-c",
                                     "import sys\nopen(sys.argv[1],'w').write('\\n'.join(sys.argv[2:]))", out};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult r = run_process(argv);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exit_code, 0);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    std::string want;
    // Joined as the child joins them. The last word is empty, so both texts end in a line break,
    // and losing that word would show.
    for (std::size_t i = 0; i < args.size(); ++i)
        want += (i ? "\n" : "") + args[i];
    EXPECT_EQ(got.str(), want);
}

TEST(Process, ExitCodeIsReturnedAndThePathIsSearched)
{
    ProcessResult r = run_process({"sh", "-c", "exit 3"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(run_process({"true"}).exit_code, 0);
}

TEST(Process, MissingProgramFailsWithAClearError)
{
    ProcessResult r = run_process({"korvel-no-such-program", "x"});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.error, "cannot run korvel-no-such-program: No such file or directory");
    // An empty argument list has no program to run and must fail rather than crash.
    EXPECT_FALSE(run_process({}).started);
}

TEST(Process, WorkingDirectoryAndStartingWithoutWaiting)
{
    std::string dir = temp_directory();
    // The second option makes the call wait, so where.txt is complete when it is read below. The
    // redirection belongs to sh, which is started here as an ordinary program.
    ProcessResult r = run_process({"sh", "-c", "pwd > where.txt"}, ProcessOptions{dir, true, ""});
    ASSERT_EQ(r.exit_code, 0);
    std::ifstream in(dir + "where.txt");
    std::string line;
    std::getline(in, line);
    // The temporary directory's name ends in a slash and pwd's output does not.
    EXPECT_EQ(line + "/", dir);
    EXPECT_TRUE(run_process({"true"}, ProcessOptions{"", false, ""}).started);
}

TEST(Process, StandardOutputGoesIntoTheNamedFile)
{
    std::string dir = temp_directory();
    const std::string out = dir + "out; \"x\" y.txt";
    {
        // Longer than the new output, so anything left over from the old file would show after
        // "new".
        std::ofstream old(out);
        old << "an older and longer content";
    }
    ProcessOptions options;
    options.directory = "/";
    options.output = out;
    ProcessResult r = run_process({"printf", "%s", "new"}, options);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exit_code, 0);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "new");
    // an output that cannot be made: the program is not run
    options.output = dir + "no-such-folder/out.txt";
    // Opening the output is part of starting, so a missing folder is reported as not started
    // although the program itself exists.
    EXPECT_FALSE(run_process({"true"}, options).started);
}

// Path of the file the child waits for; global so that releasing_proc can reach it.
std::string release_flag;

LRESULT releasing_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_USER + 5)
        std::ofstream(release_flag) << "go";
    return DefWindowProc(h, msg, wp, lp);
}

TEST(Process, StartReturnsAtOnceAndIsPolledWhileTheMessageLoopRuns)
{
    test_begin();
    release_flag = temp_directory() + "release";
    // The program ends only once the flag exists, and only the message loop makes it.
    ProcessStart started = start_process(
        {"sh", "-c", "while [ ! -e \"$1\" ]; do sleep 0.01; done; exit 5", "sh", release_flag});
    ASSERT_NE(started.process, nullptr) << started.error;
    int code = -1;
    // Neither the poll nor the 20 ms wait can succeed, because nothing has dispatched the message
    // that creates the flag. Both must leave code untouched at -1.
    EXPECT_FALSE(process_poll(started.process, &code));
    EXPECT_FALSE(process_wait(started.process, 20, &code));
    EXPECT_EQ(code, -1);

    WNDCLASS wc;
    wc.lpfnWndProc = releasing_proc;
    wc.lpszClassName = "Releaser";
    RegisterClass(&wc);
    HWND w = CreateWindow("Releaser", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    PostMessage(w, WM_USER + 5, 0, 0);
    int dispatched = 0;
    // Messages go first; the short wait is taken only when the queue is empty, to avoid spinning.
    // Its result can be ignored because the loop condition polls again.
    while (!process_poll(started.process, &code)) {
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&m);
            ++dispatched;
        } else {
            process_wait(started.process, 10, &code);
        }
    }
    EXPECT_GE(dispatched, 1);
    EXPECT_EQ(code, 5);
    // The exit code can be asked for repeatedly until process_close gives up the handle.
    EXPECT_TRUE(process_poll(started.process, &code));  // the code stays
    EXPECT_EQ(code, 5);
    process_close(started.process);

    ProcessStart missing = start_process({"korvel-no-such-program"});
    EXPECT_EQ(missing.process, nullptr);
    EXPECT_EQ(missing.error, "cannot run korvel-no-such-program: No such file or directory");
    ProcessStart killed = start_process({"sh", "-c", "kill -9 $$"});
    ASSERT_NE(killed.process, nullptr);
    EXPECT_TRUE(process_wait(killed.process, -1, &code));
    // Death by a signal is reported in the shell's way, 128 plus the signal number, so signal 9
    // gives 137. The wait of -1 has no time limit.
    EXPECT_EQ(code, 128 + 9);
    process_close(killed.process);
    test_begin();
}

}  // namespace

namespace {

TEST(CommandLine, SplitsLikeThePlatform)
{
    // A backslash is special only before a quote. One there makes the quote literal; two give one
    // backslash and let the quote open or close a run, so c\\"d e" becomes c\d e. In x\y it stays,
    // and "" is an empty word.
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"editor  file.txt", {"editor", "file.txt"}},
        {"\"C:/Program Files/ed.exe\" \"my file\".", {"C:/Program Files/ed.exe", "my file."}},
        {"a\\\"b c\\\\\"d e\" f", {"a\"b", "c\\d e", "f"}},
        {"x\\y \"\"", {"x\\y", ""}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split_command_line(c.line), c.words) << c.line;
    // Success is any value above 31; 2 is the platform's code for a file not found.
    EXPECT_EQ(WinExec("true now", 1), 33u);
    EXPECT_EQ(WinExec("korvel-no-such-editor x.txt", 1), 2u);
}

}  // namespace

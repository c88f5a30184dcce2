// Starting programs: arguments pass unchanged, exit codes come back, a
// missing program fails clearly, and no shell is involved.
#include <fstream>
#include <sstream>

#include "plat/process.h"
#include "plat/tempfile.h"
#include "gtest/gtest.h"

namespace {

using namespace plat;

TEST(Process, ArgumentsWithBlanksQuotesAndSemicolonsArriveUnchanged)
{
    std::string out = temp_file("arg");
    std::vector<std::string> args = {"two words", "\"quoted\"", "a;b", "it's", "$HOME", "*", ""};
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
    EXPECT_FALSE(run_process({}).started);
}

TEST(Process, WorkingDirectoryAndStartingWithoutWaiting)
{
    std::string dir = temp_directory();
    ProcessResult r = run_process({"sh", "-c", "pwd > where.txt"}, ProcessOptions{dir, true});
    ASSERT_EQ(r.exit_code, 0);
    std::ifstream in(dir + "where.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line + "/", dir);
    EXPECT_TRUE(run_process({"true"}, ProcessOptions{"", false}).started);
}

}  // namespace

namespace {

TEST(CommandLine, SplitsLikeThePlatform)
{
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
    EXPECT_EQ(WinExec("true now", 1), 33u);
    EXPECT_EQ(WinExec("korvel-no-such-editor x.txt", 1), 2u);
}

}  // namespace

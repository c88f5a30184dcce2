// Files and processes of macros: WRITE# read back with INPUT#, LINE INPUT,
// EOF, the file errors, and programs started with WINEXEC and WINCALL
// through an argument vector, never a shell.
#include <gtest/gtest.h>

#include <string>

#include "macro_test_util.h"

namespace {

using mac_test::Sandbox;

int error_number(const Sandbox& box)
{
    std::string report = box.read("basic.err");
    if (report.rfind("ERROR (", 0) != 0)
        return -1;
    return std::stoi(report.substr(7));
}

TEST(MacroFiles, WriteThenInputRoundTrip)
{
    Sandbox box;
    std::string out = mac_test::output_of(box,
                                          "open \"d.txt\" for output as #2\n"
                                          "write #2, 12, 2.5, \"a, b\"\n"
                                          "write #2, -7, \"q\"\n"
                                          "close #2\n"
                                          "open \"d.txt\" for input as #2\n"
                                          "input #2, i, r#, s$, j, t$\n"
                                          "print #1, i; \"|\"; r#; \"|\"; s$; \"|\"; j; \"|\"; t$; \"|\"; eof(2)\n"
                                          "close #2");
    EXPECT_EQ(out, "12|2.500000|a, b|-7|q|1\n");
    EXPECT_EQ(mac_test::error_reports(), "");
}

TEST(MacroFiles, InputKeepsBlanksOfAQuotedField)
{
    Sandbox box;
    box.write("in.txt", "\"a b\", c\n");
    std::string out = mac_test::output_of(box,
                                          "open \"in.txt\" for input as #2\ninput #2, x$, y$\n"
                                          "print #1, \"[\"; x$; \"][\"; y$; \"]\"");
    EXPECT_EQ(out, "[a b][c]\n");
}

TEST(MacroFiles, LineInputReadsLinesAndEmptyAtTheEnd)
{
    Sandbox box;
    box.write("in.txt", "first line\r\nsecond, with comma\n");
    std::string out = mac_test::output_of(box,
                                          "open \"in.txt\" for input as #2\n"
                                          "do until eof(2)\nline input #2, l$\nprint #1, \"<\"; l$; \">\"\nloop\n"
                                          "line input #2, l$\nprint #1, \"<\"; l$; \">\"");
    EXPECT_EQ(out, "<first line>\n<second, with comma>\n<>\n");
}

struct FileErrorCase {
    const char* name;
    const char* program;
    int number;
};

class MacroFileError : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(MacroFileError, RaisesTheNumber)
{
    Sandbox box;
    box.write("plain", "x\n");
    const FileErrorCase& c = GetParam();
    mac_test::run(box, c.program);
    EXPECT_EQ(error_number(box), c.number) << c.name << "\n" << box.read("basic.err");
}

const FileErrorCase kFileErrors[] = {
    {"missing file", "open \"absent.txt\" for input as #1\n", 45},
    {"slot opened twice", "open \"a.txt\" for output as #1\nopen \"b.txt\" for output as #1\n", 55},
    {"close of a closed slot", "close #7\n", 33},
    {"not a directory", "open \"plain/x.txt\" for output as #1\n", 62},
    {"file number out of range", "open \"a.txt\" for output as #256\n", 32},
    {"reading an output file", "open \"a.txt\" for output as #1\ninput #1, a\n", 57},
    {"writing an input file", "open \"plain\" for input as #1\nprint #1, 1\n", 56},
    {"input past end", "open \"plain\" for input as #1\ninput #1, a$, b$\n", 21},
    {"bad open mode", "open \"a.txt\" for reading as #1\n", 44},
    {"missing as", "open \"a.txt\" for output #1\n", 27},
    {"real file number", "open \"a.txt\" for output as #1.5\n", 15},
};
INSTANTIATE_TEST_SUITE_P(Files, MacroFileError, ::testing::ValuesIn(kFileErrors));

TEST(MacroFiles, FileSystemStatementsKeepTheCaseOfPaths)
{
    Sandbox box;
    mac_test::run(box,
                  "mkdir \"Sub\"\nopen \"Sub/A.txt\" for output as #1\nclose\nname \"Sub/A.txt\" as \"Sub/B.TXT\"\n"
                  "kill \"nothing\"\nrmdir \"nothing\"\n");
    EXPECT_TRUE(box.exists("Sub/B.TXT"));
    EXPECT_EQ(mac_test::error_reports(), "");
}

TEST(MacroProcesses, WincallStoresTheExitCode)
{
    Sandbox box;
    std::string out = mac_test::output_of(box, "wincall \"sh -c \" + chr$(34) + \"exit 3\" + chr$(34), 0, code\nprint #1, code");
    EXPECT_EQ(out, "3\n");
}

TEST(MacroProcesses, CommandTextIsNeverSeenByAShell)
{
    Sandbox box;
    std::string out = mac_test::output_of(
        box, "wincall \"echo a; touch injected1 $(touch injected2) `touch injected3` \" + chr$(34) + "
             "\"q; touch injected4\" + chr$(34), HIDE, c\nprint #1, c");
    EXPECT_EQ(out, "0\n");
    EXPECT_FALSE(box.exists("injected1"));
    EXPECT_FALSE(box.exists("injected2"));
    EXPECT_FALSE(box.exists("injected3"));
    EXPECT_FALSE(box.exists("injected4"));
}

TEST(MacroProcesses, WinexecDoesNotWait)
{
    Sandbox box;
    mac_test::run(box, "winexec \"sh -c \" + chr$(34) + \"sleep 3; touch late\" + chr$(34)\n"
                       "open \"after.txt\" for output as #1\n");
    EXPECT_TRUE(box.exists("after.txt"));
    EXPECT_FALSE(box.exists("late"));
}

TEST(MacroProcesses, MissingProgramRaisesFileNotFound)
{
    Sandbox box;
    mac_test::run(box, "winexec \"/no/such/program here\"\n");
    EXPECT_EQ(error_number(box), 45);
}

}  // namespace

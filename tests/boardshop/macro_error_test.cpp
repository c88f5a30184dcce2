// Macro errors: the five-line "basic.err", the platform's report with the
// number, file and line, errors found before the first statement, and bad
// input that must give a clear error or a refused start, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "macro_test_util.h"

namespace {

using mac_test::Sandbox;

std::string expected_report(int number, const char* text, int line, const std::string& file,
                            const std::string& line_text)
{
    return "ERROR (" + std::to_string(number) + "): On line " + std::to_string(line) + " of " + file +
           "\nDescription: \"" + text + "\"\n\nLine " + std::to_string(line) + ":\n" + line_text + "\n";
}

TEST(MacroError, ReportFileHoldsFiveLinesAndGoesToThePlatform)
{
    Sandbox box;
    mac_test::run(box, "a = 1\n' a remark\nerror\nprint #1, 2\n");
    std::string want = expected_report(65, "ERROR without ON (Syntax: ON ERROR)", 3, box.path("main.mac"), "error");
    EXPECT_EQ(box.read("basic.err"), want);
    EXPECT_EQ(mac_test::error_reports(), "Macro Error: " + want);
}

TEST(MacroError, AnIncludedFileNamesItselfAndItsOwnLine)
{
    Sandbox box;
    box.write("inc.mac", "a = 1\nb = 2\nc = )\n");
    mac_test::run(box, "x = 1\n!INCLUDE \"inc.mac\"\ny = 2\n");
    EXPECT_EQ(box.read("basic.err"),
              expected_report(20, "Variable, Literal or Function expected", 3, "inc.mac", "c = )"));
}

TEST(MacroError, LinesAfterAnIncludeCountInTheParent)
{
    Sandbox box;
    box.write("inc.mac", "a = 1\n");
    mac_test::run(box, "!include \"inc.mac\"\nx = 1\nerror\n");
    EXPECT_EQ(box.read("basic.err"),
              expected_report(65, "ERROR without ON (Syntax: ON ERROR)", 3, box.path("main.mac"), "error"));
}

// A block left open to the end of the program is found by the "end" that
// the expansion appends after the last line of the macro (after the empty
// line a final newline leaves): the report names that statement's own line
// and text, not the include marker after it.
TEST(MacroError, ABlockOpenAtTheEndIsReportedOnTheAppendedEnd)
{
    struct Case {
        const char* what;
        const char* program;
        int number;
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"block if", "a = 1\nif a then\nb = 2\n", 76, "IF without END IF", 5},
        {"block if, no final newline", "if 1 then", 76, "IF without END IF", 2},
        {"for", "for i = 1 to 2\n", 30, "FOR without NEXT", 3},
        {"do", "do\n", 42, "DO without LOOP", 3},
        {"select", "select case 1\ncase 1\n", 34, "SELECT without END SELECT", 4},
        {"block if in an included file", "x = 1\n!include \"inc.mac\"\n", 76, "IF without END IF", 4},
    };
    for (const Case& c : cases) {
        Sandbox box;
        box.write("inc.mac", "if x then\n");
        mac_test::run(box, c.program);
        std::string want = expected_report(c.number, c.text, c.line, box.path("main.mac"), "end");
        EXPECT_EQ(box.read("basic.err"), want) << c.what;
        EXPECT_EQ(mac_test::error_reports(), "Macro Error: " + want) << c.what;
    }
}

struct EarlyCase {
    const char* name;
    std::string program;
    int number;
};

// Each program would create "ran.txt" with its first statement.
class MacroEarlyError : public ::testing::TestWithParam<EarlyCase> {};

TEST_P(MacroEarlyError, StopsTheRunBeforeAnyStatement)
{
    Sandbox box;
    const EarlyCase& c = GetParam();
    mac_test::run(box, "open \"ran.txt\" for output as #1\n" + c.program);
    EXPECT_FALSE(box.exists("ran.txt")) << c.name;
    std::string report = box.read("basic.err");
    EXPECT_EQ(report.rfind("ERROR (" + std::to_string(c.number) + "):", 0), 0u) << c.name << "\n" << report;
}

std::string many_labels(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::to_string(i) + " a = 1\n";
    return s;
}

const EarlyCase kEarly[] = {
    {"501st label", many_labels(501), 5},
    {"labels differing in case", "Here: a = 1\nhere: b = 2\n", 6},
    {"plain end inside block if", "if 1 then\nend\nend if\n", 76},
    {"select without end select", "select case 1\ncase 1\n", 34},
    {"for without next", "for i = 1 to 2\n", 30},
    {"do without loop", "do\n", 42},
    {"do and loop without a condition", "do\nloop\n", 41},
    {"unknown character", "a = 1 & 2\n", 0},
    {"unterminated string", "a$ = \"abc\n", 14},
};
INSTANTIATE_TEST_SUITE_P(Early, MacroEarlyError, ::testing::ValuesIn(kEarly));

struct BadCase {
    const char* name;
    std::string program;
    int number;
};

class MacroBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(MacroBadInput, GivesAClearError)
{
    Sandbox box;
    const BadCase& c = GetParam();
    mac_test::run(box, c.program);
    std::string report = box.read("basic.err");
    EXPECT_EQ(report.rfind("ERROR (" + std::to_string(c.number) + "):", 0), 0u) << c.name << "\n" << report;
}

const BadCase kBad[] = {
    {"deep parentheses", "a = " + std::string(5000, '(') + "1" + std::string(5000, ')') + "\n", 38},
    {"long power chain", "a = 2" + [] {
         std::string s;
         for (int i = 0; i < 3000; ++i)
             s += "^1";
         return s;
     }() + "\n", 38},
    {"deep function arguments", "a = " + [] {
         std::string s;
         for (int i = 0; i < 3000; ++i)
             s += "abs(";
         s += "1";
         for (int i = 0; i < 3000; ++i)
             s += ")";
         return s;
     }() + "\n", 38},
    {"huge dim", "dim a(100000, 100000, 100000)\n", 38},
    {"dim whose extents wrap 32 bits", "dim a(65536, 65536)\n", 38},
    {"30-digit literal", "a = 123456789012345678901234567890\n", 46},
    {"literal one past 32 bits", "a = 2147483648\n", 46},
    {"long macro_play name", "macro_play \"" + std::string(300, 'm') + "\"\n", 46},
    {"string condition", "if \"a\" then a = 1\n", 15},
    {"missing array", "a = b(3)\n", 36},
    {"array bound", "dim b(1 to 2)\na = b(3)\n", 36},
    {"variable type change", "dim b$(2)\nb = 1\nb%(1) = 2\n", 36},
    {"string times number", "a = \"x\" * 2\n", 16},
    {"divide by zero", "a = 1 / 0\n", 66},
    {"mod by zero", "a = 1 mod 0.4\n", 66},
    {"shift operator", "a = 1 >> 2\n", 29},
    {"command line too long", "axy@ \"" + std::string(500, 'x') + "\", \"" + std::string(500, 'y') + "\"\n", 46},
    {"sqr of negative", "a = sqr(-1)\n", 52},
    {"chr$ out of range", "a$ = chr$(256)\n", 46},
    {"function without parenthesis", "a = len\n", 24},
    {"instr in empty string", "a = instr(\"\", \"a\")\n", 36},
    {"next i reads as assignment", "for i = 1 to 2\nnext i\n", 3},
    {"real step that rounds to 0", "for i = 1 to 2 step 0.4\nnext\n", 16},
    {"return without gosub", "return\n", 13},
    {"undefined label", "goto nowhere\n", 7},
    {"label cut to 31 characters", std::string(40, 'l') + ": a = 1\ngoto " + std::string(40, 'l') + "\n", 7},
    {"missing include reached", "!include \"no-such-file.mac\"\n", 45},
    {"system variable unknown", "a = nosuch!\n", 17},
};
INSTANTIATE_TEST_SUITE_P(Bad, MacroBadInput, ::testing::ValuesIn(kBad));

TEST(MacroBadInput, LongLiteralsAreCutNotOverrun)
{
    Sandbox box;
    std::string out = mac_test::output_of(box, "a$ = \"" + std::string(2000, 'q') + "\"\nprint #1, len(a$)\n" +
                                                   "print #1, len(\"" + std::string(2000, 'r') + "\" + \"s\")");
    EXPECT_EQ(out, "511\n511\n");
    EXPECT_EQ(mac_test::error_reports(), "");
}

TEST(MacroBadInput, LongWordsAreCut)
{
    Sandbox box;
    // Names compare by their first 31 characters.
    std::string name(2000, 'v');
    std::string out = mac_test::output_of(box, name + " = 5\nprint #1, " + name);
    EXPECT_EQ(out, "5\n");
}

TEST(MacroBadInput, SelfIncludeRefusesTheRunNamingTheFile)
{
    Sandbox box;
    box.write("self.mac", "!include \"self.mac\"\n");
    mac_test::run(box, "open \"ran.txt\" for output as #1\n!include \"self.mac\"\n");
    EXPECT_FALSE(box.exists("ran.txt"));
    std::string reports = mac_test::error_reports();
    EXPECT_NE(reports.find("ERROR (38): Cannot run self.mac: includes nested too deeply"), std::string::npos) << reports;
}

TEST(MacroBadInput, SelfPlayingMacroRaisesOutOfMemory)
{
    Sandbox box;
    box.write("self.mac", "macro_play \"self.mac\"\n");
    mac_test::run(box, "macro_play \"self.mac\"\n");
    EXPECT_EQ(box.read("basic.err").rfind("ERROR (38): On line 1 of self.mac\n", 0), 0u)
        << box.read("basic.err");
}

TEST(MacroBadInput, MissingMacroIsReported)
{
    Sandbox box;
    mac_run_file(mac_test::state(), box.path("absent.mac").c_str(), 0, 0, 0, 0);
    std::string reports = mac_test::error_reports();
    EXPECT_NE(reports.find("ERROR (45): Cannot run " + box.path("absent.mac")), std::string::npos) << reports;
    EXPECT_NE(box.read("basic.err").find("File not found"), std::string::npos);
}

TEST(MacroBadInput, ReportGoesOutWhenBasicErrCannotBeCreated)
{
    Sandbox box;
    // A directory in the way of "basic.err" in the working directory.
    ASSERT_EQ(mkdir(box.path("basic.err").c_str(), 0700), 0);
    mac_test::run(box, "error\n");
    EXPECT_NE(mac_test::error_reports().find("ERROR (65)"), std::string::npos);
}

}  // namespace

// Small macro programs run to their end; what they write with print # is
// compared with the expected text. Expressions, values, variables, control
// flow, data statements and built-in functions.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "macro_test_util.h"

namespace {

struct Case {
    const char* name;
    const char* lines;
    const char* expected;
};

class MacroProgram : public ::testing::TestWithParam<Case> {};

TEST_P(MacroProgram, WritesTheExpectedText)
{
    mac_test::Sandbox box;
    const Case& c = GetParam();
    EXPECT_EQ(mac_test::output_of(box, c.lines), c.expected) << c.name << "\n" << mac_test::error_reports();
    EXPECT_EQ(mac_test::error_reports(), "") << c.name;
}

const Case kArithmetic[] = {
    {"integer division", "print #1, 7 / 2", "3\n"},
    {"real division", "print #1, 7 / 2.0", "3.500000\n"},
    {"negative quotient cut toward zero", "print #1, -7 / 2", "-3\n"},
    {"mod keeps the dividend's sign", "print #1, -7 mod 2", "-1\n"},
    {"mod of a real is a real", "print #1, 7.6 mod 2", "0.000000\n"},
    {"mod rounds the divisor", "print #1, 7 mod 2.5", "1\n"},
    {"power right-associative", "print #1, 2 ^ 3 ^ 2", "512\n"},
    {"integer power rounds", "print #1, 2 ^ -1", "1\n"},
    {"real power", "print #1, 2.0 ^ -1", "0.500000\n"},
    {"exponent rounded", "print #1, 2 ^ 0.5", "2\n"},
    {"sign belongs to the base", "print #1, -2 ^ 2", "4\n"},
    {"running value turns real", "print #1, 1 + 2.5 + 1", "4.500000\n"},
    {"exponent needs a point", "print #1, 1e5; \" \"; 1.5e3", "1 1500.000000\n"},
    {"tolerant equality", "print #1, 1 = 1.0000005; 1 < 1.0000005; 1000000 = 1000000.5", "111\n"},
    {"strings compare by bytes", "print #1, \"abc\" < \"abd\"; \"B\" < \"a\"", "11\n"},
    {"not rounds first", "print #1, not 0.4", "1\n"},
    {"and, or", "print #1, 1 and 0; 1 or 0; 2 > 1 and 3 > 2", "011\n"},
    {"concatenation", "print #1, \"ab\" + \"cd\"", "abcd\n"},
    {"overflow wraps", "print #1, 2147483647 + 1; \" \"; (0 - 2147483647 - 1) / -1; \" \"; 7 mod -1",
     "-2147483648 -2147483648 0\n"},
    {"multiplication wraps", "print #1, 65536 * 65536; \" \"; -(0 - 2147483647 - 1)", "0 -2147483648\n"},
    {"power of one stops at once", "print #1, 1 ^ 2000000000; (-1) ^ 2000000001", "1-1\n"},
    {"huge power settles", "print #1, 10.0 ^ 2000000000 > 1", "1\n"},
    {"rounding works modulo 2^32", "a = 4294967301.0\nb = -4294967301.0\nx# = 1.0e300 * 1.0e300\nc = x#\nd = x# - x#\n"
                                   "print #1, a; b; c; d",
     "5-500\n"},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, MacroProgram, ::testing::ValuesIn(kArithmetic));

const Case kVariables[] = {
    {"unassigned values", "print #1, x; \"[\"; s$; \"]\"; r#", "0[]0.000000\n"},
    {"string to integer", "a = \"12abc\"\nb = \"abc\"\nprint #1, a; b", "120\n"},
    {"integer text clamps", "a = \"99999999999\"\nprint #1, a", "2147483647\n"},
    {"suffixes are different variables", "x = 1\nx# = 2.5\nx$ = \"s\"\nprint #1, x; x#; x$", "12.500000s\n"},
    {"defstring changes plain names", "defstring s\nsx = \"t\"\nprint #1, sx", "t\n"},
    {"arrays with bounds", "dim a(1 to 3), b$(2, 2)\na(3) = 7\nb$(2, 1) = \"q\"\nprint #1, a(3); a(1); b$(2, 1)",
     "70q\n"},
    {"swap", "a = 1\nb = 2\nswap a, b\nprint #1, a; b", "21\n"},
    {"mid$ assignment", "a$ = \"abcdef\"\nmid$(a$, 2, 3) = \"XYZ\"\nprint #1, a$", "aXYZef\n"},
    {"mid$ assignment to the end", "a$ = \"abcdef\"\nmid$(a$, 5) = \"12345\"\nprint #1, a$", "abcd12\n"},
    {"real to integer rounds half away", "a = 2.5\nb = -2.5\nprint #1, a; b", "3-3\n"},
};
INSTANTIATE_TEST_SUITE_P(Variables, MacroProgram, ::testing::ValuesIn(kVariables));

const Case kFlow[] = {
    {"for loop", "for i = 1 to 3\nprint #1, i;\nnext", "123"},
    {"for loop with negative step", "for i = 3 to 1 step -1\nprint #1, i;\nnext", "321"},
    {"for loop that runs no time", "for i = 1 to 0\nprint #1, i;\nnext\nprint #1, \"x\"", "x\n"},
    {"nested loops", "for i = 1 to 2\nfor j = 1 to 2\nprint #1, i * 10 + j; \" \";\nnext\nnext", "11 12 21 22 "},
    {"exit for", "for i = 1 to 9\nif i = 3 then exit for\nnext\nprint #1, i", "3\n"},
    {"do while", "i = 0\ndo while i < 3\ni = i + 1\nloop\nprint #1, i", "3\n"},
    {"loop until", "i = 0\ndo\ni = i + 2\nloop until i >= 5\nprint #1, i", "6\n"},
    {"exit do inside block if", "do\ni = i + 1\nif i = 4 then\nexit do\nend if\nloop while i < 9\nprint #1, i", "4\n"},
    {"single-line if false without else", "if 1 = 2 then print #1, \"a\"\nprint #1, \"b\"", "b\n"},
    {"single-line if with else", "if 1 = 2 then print #1, \"a\" else print #1, \"b\"\nif 1 then print #1, \"c\" else print #1, \"d\"",
     "b\nc\n"},
    {"block if, elseif, else",
     "for i = 1 to 3\nif i = 1 then\nprint #1, \"one\"\nelseif i = 2 then\nprint #1, \"two\"\nelse\nprint #1, \"more\"\nend if\nnext",
     "one\ntwo\nmore\n"},
    {"nested block ifs skipped",
     "if 0 then\nif 1 then\nprint #1, \"x\"\nend if\nelse\nprint #1, \"y\"\nend if", "y\n"},
    {"select case",
     "for i = 1 to 4\nselect case i\ncase 1\nprint #1, \"a\";\ncase 2, 3\nprint #1, \"b\";\ncase else\nprint #1, \"c\";\nend select\nnext",
     "abbc"},
    {"case ranges and is", "x = 7\nselect case x\ncase is < 5\nprint #1, \"lo\"\ncase 6 to 8\nprint #1, \"mid\"\nend select",
     "mid\n"},
    {"case compares exactly", "select case 1\ncase 1.0000001\nprint #1, \"same\"\ncase else\nprint #1, \"differs\"\nend select",
     "differs\n"},
    {"select on strings", "select case \"b\"\ncase \"a\"\nprint #1, 1\ncase \"b\"\nprint #1, 2\nend select", "2\n"},
    {"goto and labels", "goto skip\nprint #1, \"no\"\nskip: print #1, \"yes\"", "yes\n"},
    {"gosub and return", "gosub 100\nprint #1, \"back\"\nend\n100 print #1, \"sub\"\nreturn", "sub\nback\n"},
    {"two statements on a line", "a = 1 : b = 2\nprint #1, a + b", "3\n"},
    {"end stops the run", "print #1, \"a\"\nend\nprint #1, \"b\"", "a\n"},
};
INSTANTIATE_TEST_SUITE_P(Flow, MacroProgram, ::testing::ValuesIn(kFlow));

const Case kFunctions[] = {
    {"abs", "print #1, abs(-3); \" \"; abs(-2.5)", "3 2.500000\n"},
    {"sgn rounds first", "print #1, sgn(-0.4); sgn(-3); sgn(2)", "0-11\n"},
    {"fix", "print #1, fix(-2.7)", "-2\n"},
    {"chr$ and asc", "print #1, chr$(65); asc(\"A\"); asc(chr$(200))", "A65-56\n"},
    {"instr", "print #1, instr(3, \"abcabc\", \"bc\"); instr(\"abc\", \"x\"); instr(\"abc\", \"\")", "501\n"},
    {"mid$", "print #1, mid$(\"abc\", 5); \"|\"; mid$(\"abc\", 2, 0); \"|\"; mid$(\"abcdef\", 2, 3)", "abc|bc|bcd\n"},
    {"left$ and right$", "print #1, left$(\"abc\", -1); \"|\"; left$(\"abc\", 2); \"|\"; right$(\"abc\", 2); right$(\"abc\", 9)",
     "|ab|bcabc\n"},
    {"val", "print #1, val(\"12abc\"); \" \"; val(\"1.5x\"); \" \"; val(\"abc\")", "12 1.500000 0\n"},
    {"hex$", "print #1, hex$(255); \" \"; hex$(-1)", "FF FFFFFFFF\n"},
    {"str$", "print #1, str$(2.5); str$(7)", "2.5000007\n"},
    {"trims and case", "print #1, \"[\"; rtrim$(\"   \"); ltrim$(\"  a \"); \"]\"; ucase$(\"aB\"); lcase$(\"Ab\")",
     "[a ]ABab\n"},
    {"len", "print #1, len(\"hello\")", "5\n"},
    {"sqr", "print #1, sqr(16)", "4.000000\n"},
    {"fileexists", "print #1, fileexists(\"out.txt\"); fileexists(\"nothing-here\")", "10\n"},
};
INSTANTIATE_TEST_SUITE_P(Functions, MacroProgram, ::testing::ValuesIn(kFunctions));

const Case kPrint[] = {
    {"separators", "print #1, \"a\"; \"b\", \"c\"", "ab\tc\n"},
    {"trailing separator keeps the line open", "print #1, \"a\";\nprint #1, \"b\"", "ab\n"},
    {"write", "write #1, 1, 2.5, \"x\"", "1,2.500000,\"x\"\n"},
    {"print using fields",
     "print #1, using \"###.##\"; 3.14159\nprint #1, using \"#,###\"; 1234567\nprint #1, using \"#,######\"; 123456",
     "  3.14\n1,234,567\n123,456\n"},
    {"print using signs", "print #1, using \"##-\"; -5\nprint #1, using \"+##\"; 5\nprint #1, using \"###\"; -5",
     "5-\n+5\n -5\n"},
    {"print using fill and dollar", "print #1, using \"**###\"; 12\nprint #1, using \"$$###\"; 12", "*12\n$12\n"},
    {"print using strings", "print #1, using \"!\"; \"Hello\"\nprint #1, using \"\\  \\\"; \"abcdef\"; \"ab\"",
     "H\nabcdab\n"},
    {"format repeats", "print #1, using \"ab ### cd\"; 7; 8", "ab   7 cdab   8 cd\n"},
    {"fmtusing$", "print #1, fmtusing$(\"##.#\", 2.25, 10)", " 2.210.0\n"},
};
INSTANTIATE_TEST_SUITE_P(Print, MacroProgram, ::testing::ValuesIn(kPrint));

}  // namespace

namespace {

TEST(MacroRuns, PlayRunsAChildWithItsOwnVariables)
{
    mac_test::Sandbox box;
    box.write("child.mac", "open \"child.txt\" for output as #1\nprint #1, a\na = 9\n");
    std::string out = mac_test::output_of(box, "a = 5\nmacro_play \"child.mac\"\nprint #1, a");
    EXPECT_EQ(out, "5\n");
    EXPECT_EQ(box.read("child.txt"), "0\n");
}

TEST(MacroRuns, ChildThatExitsEndsTheCaller)
{
    mac_test::Sandbox box;
    box.write("child.mac", "exit\n");
    std::string out = mac_test::output_of(box, "print #1, 1\nmacro_play \"child.mac\"\nprint #1, 2");
    EXPECT_EQ(out, "1\n");
}

TEST(MacroRuns, LinkChainsTheNextMacroAfterTheRun)
{
    mac_test::Sandbox box;
    box.write("second.mac", "open \"second.txt\" for output as #1\nprint #1, \"second\"\n");
    std::string out = mac_test::output_of(box, "print #1, \"first\"\nclose\nmacro_link \"second.mac\"\nprint #9, 1");
    EXPECT_EQ(out, "first\n");
    EXPECT_EQ(box.read("second.txt"), "second\n");
    EXPECT_EQ(mac_test::error_reports(), "");
}

TEST(MacroRuns, LastLineWithoutNewlineRuns)
{
    mac_test::Sandbox box;
    std::string path = box.write("main.mac", "open \"out.txt\" for output as #1\nprint #1, \"last\"");
    mac_run_file(mac_test::state(), path.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(box.read("out.txt"), "last\n");
}

TEST(MacroRuns, DebugRunEndsWithoutADebuggerWindow)
{
    mac_test::Sandbox box;
    std::string path = box.write("main.mac",
                                 "open \"out.txt\" for output as #1\nfor i = 1 to 3\nprint #1, i;\nnext\nclose\n");
    AppState* app = mac_test::state();
    // A debugger window that cannot be made: the user goes on without it.
    plat::DialogTemplate broken;
    broken.name = "SBDebugDlg";
    broken.items = {plat::DialogItem{1, "NoSuchControlClass", "", 0, 0, 10, 10, 0, 0, 0}};
    plat::register_dialog_template(broken);
    plat::expect_box("Debugger Error", plat::IDYES);
    mac_run_file(app, path.c_str(), 0, 0, 0, 1);
    res_register_macro_templates();
    EXPECT_EQ(box.read("out.txt"), "123");
    EXPECT_EQ(plat::unexpected_report(), "");
}

int files_in(const std::string& dir)
{
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

TEST(MacroRuns, TemporaryProgramFileIsRemoved)
{
    mac_test::Sandbox box;
    // A temporary directory of this test alone.
    std::string tmp = box.path("tmp");
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    const char* old = std::getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    mac_test::output_of(box, "print #1, 1");
    mac_test::run(box, "error\n");
    int left = files_in(tmp);
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(left, 0);
}

}  // namespace

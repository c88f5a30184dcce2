// Generated cases checked against bwbasic where ordinary BASIC agrees with
// the macro language: trigonometric and other numeric functions (compared
// as numbers), string functions, and PRINT USING numeric fields whose
// rounding is not a tie.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "macro_test_util.h"

namespace {

using mac_test::Sandbox;

// The path is fixed when the build is configured. When it is empty the tests are skipped, so a
// machine without bwbasic does not report failures.
bool have_bwbasic()
{
    return std::string(KORVEL_BWBASIC).size() > 0;
}

// A final line end adds no empty line, while empty lines inside the text are kept: "a\n\nb\n"
// gives three entries. This keeps line i paired with statement i.
std::vector<std::string> oracle_lines_of(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Runs the same print statements in both interpreters; each writes to
// file 1. Returns the macro's and bwbasic's lines.
void run_both(const Sandbox& box, const std::vector<std::string>& statements, std::vector<std::string>* ours,
              std::vector<std::string>* theirs)
{
    // Both interpreters get this same body; just the lines that open and close the file differ.
    std::string body;
    for (const std::string& s : statements)
        body += s + "\n";
    *ours = oracle_lines_of(mac_test::output_of(box, body));
    // SYSTEM makes bwbasic leave after the program instead of waiting for more input.
    box.write("oracle.bas", "OPEN \"oracle.txt\" FOR OUTPUT AS #1\n" + body + "CLOSE #1\nSYSTEM\n");
    // The cd puts oracle.txt into the sandbox, and input from /dev/null keeps the interpreter from
    // waiting at a terminal. KORVEL_BWBASIC must be a string literal, as it is joined to its
    // neighbours at compile time.
    std::string cmd = "cd '" + box.path("") + "' && '" KORVEL_BWBASIC "' oracle.bas < /dev/null > /dev/null 2>&1";
    // A failure here leaves only run_both, with theirs still empty; the callers' size checks then
    // end the test.
    ASSERT_EQ(frame_test::run(cmd), 0);
    *theirs = oracle_lines_of(box.read("oracle.txt"));
}

// Fixed notation keeps exponents out of the generated statements.
std::string real_text(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

TEST(MacroOracle, NumericFunctionsAgreeWithBwbasic)
{
    if (!have_bwbasic())
        GTEST_SKIP() << "bwbasic not found at configure time";
    Sandbox box;
    // The fixed seed repeats the same cases on every run, so a failure can be reproduced with the
    // same standard library.
    std::mt19937 rng(4711);
    // The second range starts at 0.01 because LOG has no value at zero; four decimals keep that
    // bound as 0.0100.
    std::uniform_real_distribution<double> any(-10.0, 10.0), positive(0.01, 100.0);
    const char* on_any[] = {"SIN", "COS", "TAN", "ATN", "EXP", "ABS"};
    const char* on_positive[] = {"LOG", "SQR"};
    std::vector<std::string> statements;
    // Each round adds two statements, 80 in all, and the remainders step through the function
    // names in turn.
    for (int i = 0; i < 40; ++i) {
        statements.push_back(std::string("PRINT #1, ") + on_any[i % 6] + "(" + real_text(any(rng), 4) + ")");
        statements.push_back(std::string("PRINT #1, ") + on_positive[i % 2] + "(" + real_text(positive(rng), 4) + ")");
    }
    std::vector<std::string> ours, theirs;
    run_both(box, statements, &ours, &theirs);
    // The sizes are checked before the loop, which indexes both lists by the same number; the
    // macro's own errors explain a missing line.
    ASSERT_EQ(ours.size(), statements.size()) << mac_test::error_reports();
    ASSERT_EQ(theirs.size(), statements.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        double a = std::stod(ours[i]), b = std::stod(theirs[i]);
        // bwbasic prints seven significant digits, the macro six decimals
        EXPECT_NEAR(a, b, 1e-6 + 1e-6 * std::fabs(b)) << statements[i];
    }
}

// Six letters, a to f, make repeats frequent, so INSTR often has something to find. A min_len of 0
// can give an empty word.
std::string random_word(std::mt19937& rng, int min_len, int max_len)
{
    std::uniform_int_distribution<int> len(min_len, max_len), letter(0, 5);
    std::string s;
    for (int n = len(rng); n > 0; --n)
        s += char('a' + letter(rng));
    return s;
}

TEST(MacroOracle, StringFunctionsAgreeWithBwbasic)
{
    if (!have_bwbasic())
        GTEST_SKIP() << "bwbasic not found at configure time";
    Sandbox box;
    std::mt19937 rng(1234);
    std::vector<std::string> statements;
    for (int i = 0; i < 40; ++i) {
        std::string s = random_word(rng, 1, 12);
        // The word has at least one letter, so the range from 1 to len below is never empty.
        int len = int(s.size());
        // bwbasic's RIGHT$ gives nothing for a count beyond the length
        std::uniform_int_distribution<int> pos(1, len), count(1, len + 2), upto(0, len + 2), within(0, len);
        std::string q = "\"" + s + "\"";
        // C++ does not fix the order of the random draws within one expression, so the cases may
        // differ between compilers; both interpreters still get the same text.
        statements.push_back("PRINT #1, MID$(" + q + ", " + std::to_string(pos(rng)) + ", " +
                             std::to_string(count(rng)) + ")");
        // The bar shows where the left part ends, so a character on the wrong side is noticed.
        statements.push_back("PRINT #1, LEFT$(" + q + ", " + std::to_string(upto(rng)) + "); \"|\"; RIGHT$(" + q +
                             ", " + std::to_string(within(rng)) + ")");
        statements.push_back("PRINT #1, INSTR(" + std::to_string(pos(rng)) + ", " + q + ", \"" +
                             random_word(rng, 1, 2) + "\")");
        statements.push_back("PRINT #1, LEN(" + q + " + \"" + random_word(rng, 0, 5) + "\")");
    }
    std::vector<std::string> ours, theirs;
    run_both(box, statements, &ours, &theirs);
    ASSERT_EQ(ours.size(), statements.size()) << mac_test::error_reports();
    ASSERT_EQ(theirs.size(), statements.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Works on a copy, since only the numeric results are rewritten: " 3" becomes "3". The
        // names searched for are in capitals and the random words are not, so a word cannot match
        // by accident.
        std::string b = theirs[i];
        // bwbasic puts a blank before a positive number
        if (statements[i].find("INSTR") != std::string::npos || statements[i].find("LEN") != std::string::npos)
            b = std::to_string(std::stoi(b));
        EXPECT_EQ(ours[i], b) << statements[i];
    }
}

TEST(MacroOracle, PrintUsingNumericFieldsAgreeWithBwbasic)
{
    if (!have_bwbasic())
        GTEST_SKIP() << "bwbasic not found at configure time";
    Sandbox box;
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> int_digits(1, 4), decimals(0, 3), sign(0, 3), digit(0, 9);
    std::vector<std::string> statements;
    for (int i = 0; i < 60; ++i) {
        // With w = 3 and d = 2 the value stays below 99.99 and the format is "####.##". A value
        // that rounds up to 100 still leaves one place for the sign.
        int d = decimals(rng), w = int_digits(rng);
        // A value that fits the field with room for its sign, written with
        // two more decimals than the field keeps and no tie at the cut.
        double magnitude = std::pow(10.0, w - 1);
        std::uniform_real_distribution<double> value(0, magnitude - 0.01);
        std::string text = real_text(value(rng), d + 2);
        // With d = 1 a text such as 2.350 lies halfway between 2.3 and 2.4, so it becomes 2.351
        // and both sides must round it up.
        if (text.substr(text.size() - 2) == "50")
            text.back() = '1';
        // About one value in four is negative. The leading plus is decided by a separate draw and
        // given only to values without a minus.
        if (sign(rng) == 0)
            text.insert(0, 1, '-');
        std::string format;
        if (sign(rng) == 1 && text[0] != '-')
            format += '+';
        format.append(std::size_t(w + 1), '#');
        if (d > 0) {
            format += '.';
            format.append(std::size_t(d), '#');
        }
        std::string statement = "PRINT #1, USING \"";
        statement += format;
        statement += "\"; ";
        statement += text;
        statements.push_back(statement);
    }
    std::vector<std::string> ours, theirs;
    run_both(box, statements, &ours, &theirs);
    ASSERT_EQ(ours.size(), statements.size()) << mac_test::error_reports();
    ASSERT_EQ(theirs.size(), statements.size());
    // The lines are compared as text, so the padding blanks and the place of the sign count too.
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], theirs[i]) << statements[i];
}

}  // namespace

// Pattern compilation, matching and substitution.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "syspattern.h"

namespace {

struct MatchCase {
    const char* pattern;
    const char* text;
    int pos, len;
};

}  // namespace

TEST(SysStrPattern, MatchPositionAndLength)
{
    const MatchCase cases[] = {
        {"ab|abc", "abcd", 0, 3},      // the longer alternative wins
        {"abc|ab", "abcd", 0, 3},
        {"a*b", "aab", 0, 3},
        {"a+b", "b", -1, 0},
        {"a+b", "xaab", 1, 3},
        {"(a)@b", "b", 0, 1},          // the item does not match: zero repetitions
        {"(a)@a", "a", -1, 0},         // one repetition matched: zero is not tried
        {"(a)@a", "aa", 0, 2},
        {"a#", "aaa", 0, 1},           // lazy: the first success
        {"a#b", "aaab", 0, 4},
        {"a?b", "b", 0, 1},
        {"a?b", "ab", 0, 2},
        {"[a-c]+", "xbcay", 1, 3},
        {"[^a-c]", "xbcay", 0, 1},
        {"[-a]+", "a-a-x", 0, 4},
        {"[a-]+", "-a-x", 0, 3},
        {"[]", "abc", -1, 0},          // never matches
        {"[^]", "abc", 0, 1},          // any character
        {"[\\x41-C]+", "zABCD", 1, 3},
        {":z", "abc123def", 3, 3},
        {":n", "ab 1.25x", 3, 4},
        {":h", "zz1aFq", 2, 3},
        {":d:d", "a1b23", 3, 2},
        {":u:l", "abCde", 2, 2},
        {":b", "ab c", 2, 1},
        {":q", "a:q", 1, 2},           // ':' before another letter is a literal
        {"\\x41", "A", 0, 1},
        {"\\x4a", "J", 0, 1},
        {"\\t", "a\tb", 1, 1},
        {"\\.", "a.b", 1, 1},
        {"^b", "ab", -1, 0},
        {"^a", "ab", 0, 1},
        {"a$", "ba", 1, 1},
        {"$", "ba", -1, 0},
        {".", "", -1, 0},
        {"x(ab|cd)*y", "xabcdaby", 0, 8},
        {"(a|ab)(c|bcd)", "abcd", 0, 4},
        {"(a*)*b", "aab", 0, 3},       // a repeated item that can match empty text
        {"(a*)+b", "b", 0, 1},
        {"(a?)#c", "c", 0, 1},
        {"(b*)@c", "c", 0, 1},
        {"(b*)@c", "xc", 1, 1},
        {"()", "ab", 0, 0},
    };
    for (const MatchCase& c : cases) {
        SYS_StrPattern p(c.pattern);
        ASSERT_GT(p.GetCodeLength(), 0) << c.pattern;
        int len = -7;
        EXPECT_EQ(p.Match(c.text, &len), c.pos) << c.pattern << " in " << c.text;
        EXPECT_EQ(len, c.len) << c.pattern << " in " << c.text;
    }
}

TEST(SysStrPattern, InvalidPatternsLeaveNoCode)
{
    const char* invalid[] = {"\\x0", "\\xg", "(ab", "a**", "a)", "a]", "b^", "*a", "[ab", "a\\", "(a^b)",
                             "|*"};
    for (const char* pat : invalid) {
        SYS_StrPattern p(pat);
        EXPECT_EQ(p.GetCodeLength(), 0) << pat;
        int len = 5;
        EXPECT_EQ(p.Match("anything", &len), -1) << pat;
        EXPECT_EQ(len, 0);
        SYS_String t("anything");
        EXPECT_EQ(p.Substitute(t, "x", 0), 0) << pat;
    }
    SYS_StrPattern empty("");
    EXPECT_EQ(empty.GetCodeLength(), 0);
    SYS_StrPattern null(static_cast<const char*>(nullptr));
    EXPECT_EQ(null.GetCodeLength(), 0);
}

TEST(SysStrPattern, AtomsCompileToFewerThan256Bytes)
{
    // A class atom is its two header bytes and the members.
    std::string big = "[" + std::string(253, 'a') + "]";
    EXPECT_GT(SYS_StrPattern(big.c_str()).GetCodeLength(), 0);
    std::string bigger = "[" + std::string(254, 'a') + "]";
    EXPECT_EQ(SYS_StrPattern(bigger.c_str()).GetCodeLength(), 0);
    std::string range = "[\\x01-\\x7f]";  // 127 members
    EXPECT_GT(SYS_StrPattern(range.c_str()).GetCodeLength(), 0);
    // A repeated atom must compile to fewer than 256 bytes.
    std::string longGroup = "(" + std::string(126, 'a') + ")*";  // 1 + 252 + 1 bytes
    EXPECT_GT(SYS_StrPattern(longGroup.c_str()).GetCodeLength(), 0);
    std::string tooLong = "(" + std::string(128, 'a') + ")*";
    EXPECT_EQ(SYS_StrPattern(tooLong.c_str()).GetCodeLength(), 0);
    // Nested groups: 127 levels still fit, 128 do not, and a very deep
    // nesting is refused without exhausting the stack.
    auto nested = [](int levels) { return std::string(levels, '(') + std::string(levels, ')'); };
    EXPECT_GT(SYS_StrPattern(nested(127).c_str()).GetCodeLength(), 0);
    EXPECT_EQ(SYS_StrPattern(nested(128).c_str()).GetCodeLength(), 0);
    EXPECT_EQ(SYS_StrPattern(nested(1000000).c_str()).GetCodeLength(), 0);
}

TEST(SysStrPattern, CompiledCodeLayout)
{
    EXPECT_EQ(std::string(SYS_StrPattern("ab|c")), "|cacbecce");
    EXPECT_EQ(std::string(SYS_StrPattern("a*")), std::string("*\x02" "cae"));
    SYS_StrPattern copy = SYS_StrPattern("x");
    EXPECT_EQ(std::string(copy), "cxe");
}

TEST(SysStrPattern, SubstituteLeftToRight)
{
    struct Case {
        const char* pattern;
        const char* text;
        const char* replacement;
        int max;
        const char* want;
        int count;
    } cases[] = {
        {"o", "foo", "0", 0, "f00", 2},
        {"o", "foo", "0", 1, "f0o", 1},
        {"^a", "aaa", "b", 0, "bbb", 3},  // each new offset starts a new search
        {"o+", "foo boo", "", 0, "f b", 2},
        {"x", "foo", "y", 0, "foo", 0},
        {"a", "aaa", "aa", 0, "aaaaaa", 3},
        // Patterns that match the empty text still end.
        {"x*", "ab", "", 0, "ab", 2},
        {"x*", "ab", "-", 0, "-a-b", 2},
        {"(a*)*", "baa", "<>", 0, "<>b<>", 2},
    };
    for (const Case& c : cases) {
        SYS_String text(c.text);
        EXPECT_EQ(SYS_StrPattern(c.pattern).Substitute(text, c.replacement, c.max), c.count) << c.pattern;
        EXPECT_STREQ(text, c.want) << c.pattern;
    }
}

TEST(SysStrPattern, MultibyteCharacterIsOneCharacter)
{
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no UTF-8 locale";
    int len = 0;
    EXPECT_EQ(SYS_StrPattern("a.b").Match("xa\xC3\xA9" "b", &len), 1);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(SYS_StrPattern("[\xC3\xA9\xC3\xAA]+").Match("x\xC3\xAA\xC3\xA9y", &len), 1);
    EXPECT_EQ(len, 4);
    // A range over the last byte of characters that share their lead bytes.
    EXPECT_EQ(SYS_StrPattern("[\xC3\xA0-\xC3\xA9]").Match("\xC3\xA5", &len), 0);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(SYS_StrPattern("[^\xC3\xA9]").Match("\xC3\xA9z", &len), 2);
    std::setlocale(LC_CTYPE, saved.c_str());
}

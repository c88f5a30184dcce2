// SYS_String and the text-scanning helpers.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <string>

#include "sysstr.h"

namespace {

std::string S(const SYS_String& s)
{
    return std::string(static_cast<const char*>(s), s.GetLength());
}

}  // namespace

TEST(SysString, CopiesShareUntilOneChanges)
{
    SYS_String a("hello");
    SYS_String b(a);
    EXPECT_EQ(static_cast<const char*>(a), static_cast<const char*>(b));
    b += " world";
    EXPECT_EQ(S(a), "hello");
    EXPECT_EQ(S(b), "hello world");
    SYS_String c;
    c = b;
    c.Delete(0, 6);
    EXPECT_EQ(S(b), "hello world");
    EXPECT_EQ(S(c), "world");
    a += a;  // appending itself
    EXPECT_EQ(S(a), "hellohello");
    a.Insert(2, static_cast<const char*>(a));
    EXPECT_EQ(S(a), "hehellohellollohello");
}

// Every append form on a private buffer grows it in place and doubles it when
// full, so n one-character appends allocate O(log n) times. A reallocation
// takes the new buffer before the old one is freed, so it always moves the
// characters: counting moves counts allocations.
TEST(SysString, AppendsAllocateLogarithmicallyOften)
{
    struct Form {
        const char* name;
        void (*append)(SYS_String&);
    } forms[] = {
        {"+= char", [](SYS_String& s) { s += 'x'; }},
        {"+= text", [](SYS_String& s) { s += "x"; }},
        {"+= string", [](SYS_String& s) { s += SYS_String("x"); }},
        {"<< char", [](SYS_String& s) { s << 'x'; }},
        {"<< int", [](SYS_String& s) { s << 7; }},
    };
    const int n = 20000;
    for (const Form& f : forms) {
        SYS_String s;
        const char* buffer = s;
        int allocations = 0;
        for (int i = 0; i < n; ++i) {
            f.append(s);
            if (static_cast<const char*>(s) != buffer) {
                ++allocations;
                buffer = s;
            }
        }
        EXPECT_EQ(s.GetLength(), n) << f.name;
        EXPECT_LE(allocations, 17) << f.name;  // 1, 2, 4 .. 32768 characters
    }
}

// Text taken from the string's own buffer survives the reallocation the
// append causes.
TEST(SysString, AppendingItsOwnTextWhileGrowing)
{
    SYS_String s("abc");
    std::string ref = "abc";
    for (int i = 0; i < 12; ++i) {
        const char* tail = static_cast<const char*>(s) + s.GetLength() / 2;
        ref += ref.substr(ref.size() / 2);
        s += tail;
        ASSERT_EQ(S(s), ref) << i;
    }
    SYS_String shared(s);
    s += static_cast<const char*>(shared);
    EXPECT_EQ(S(s), ref + ref);
    EXPECT_EQ(S(shared), ref);
}

TEST(SysString, ConstructionForms)
{
    EXPECT_EQ(S(SYS_String('x', 3)), "xxx");
    EXPECT_EQ(S(SYS_String("abcdef", 3)), "abc");
    EXPECT_EQ(S(SYS_String(static_cast<const char*>(nullptr))), "");
    const unsigned char u[] = "uchar";
    EXPECT_EQ(S(SYS_String(u)), "uchar");
    const unsigned short w[] = {'w', 'i', 'd', 'e', 0};
    EXPECT_EQ(S(SYS_String(w)), "wide");
    SYS_String c;
    c = 'q';
    EXPECT_EQ(S(c), "q");
}

TEST(SysString, AppendingAndConcatenation)
{
    SYS_String s("a");
    s += static_cast<const char*>(nullptr);
    s += '\0';
    EXPECT_EQ(s.GetLength(), 1);
    s << 'b' << "cd" << SYS_String("e") << -12 << 34L << 5u << 6ul;
    EXPECT_EQ(S(s), "abcde-123456");
    SYS_String f;
    f << 1.5 << 2.0f;
    EXPECT_EQ(S(f), "1.5000002.000000");

    SYS_String x("xy");
    EXPECT_EQ(S(x + "z"), "xyz");
    EXPECT_EQ(S("w" + x), "wxy");
    EXPECT_EQ(S(x + static_cast<const char*>(nullptr)), "xy");
    EXPECT_EQ(S(x + '\0'), "xy");
    SYS_String lead = '\0' + x;
    EXPECT_EQ(lead.GetLength(), 3);
    EXPECT_EQ(S(lead), std::string("\0xy", 3));
    EXPECT_EQ(S('v' + x), "vxy");
}

TEST(SysString, SubStringsClampPositions)
{
    SYS_String t("abcde");
    struct Case {
        const char* name;
        SYS_String got;
        const char* want;
    } cases[] = {
        {"mid past end", t.Mid(3, 10), "de"},
        {"mid beyond", t.Mid(7, 1), ""},
        {"mid negative", t.Mid(-2, 2), "ab"},
        {"mid one arg", t.Mid(2), "cde"},
        {"left negative", t.Left(-1), ""},
        {"left long", t.Left(9), "abcde"},
        {"right", t.Right(2), "de"},
        {"span including", SYS_String("aabxa").SpanIncluding("ab"), "aab"},
        {"span excluding", SYS_String("hello, world").SpanExcluding(",;"), "hello"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(c.got), c.want) << c.name;
}

TEST(SysString, SearchBounds)
{
    SYS_String t("abcde");
    EXPECT_EQ(t.Find('a', 5), -1);
    EXPECT_EQ(t.Find('\0', 5), 5);
    EXPECT_EQ(t.Find('a', 6), -1);
    EXPECT_EQ(t.Find('c', -1), -1);
    EXPECT_EQ(t.Find('c', 1), 2);
    EXPECT_EQ(t.Find("x", 5), -1);
    EXPECT_EQ(t.Find("cd", 0), 2);
    EXPECT_EQ(t.Find("cd", 3), -1);
    EXPECT_EQ(t.FindOneOf("ed", 0), 3);
    EXPECT_EQ(t.FindOneOf("ed", 6), -1);

    SYS_String abca("abca");
    EXPECT_EQ(abca.ReverseFind('a', -2), 3);
    EXPECT_EQ(abca.ReverseFind('a', 2), 0);
    EXPECT_EQ(abca.ReverseFind('a', 4), -1);
    EXPECT_EQ(abca.ReverseFind('\0', 4), 4);
    EXPECT_EQ(abca.ReverseFind('\0', 2), -1);
    EXPECT_EQ(SYS_String("a").ReverseFindOneOf("ab", -2), 0);
    EXPECT_EQ(abca.ReverseFindOneOf("bc", -2), 2);
    EXPECT_EQ(SYS_String().ReverseFind('a', -2), -1);
}

TEST(SysString, InsertDeleteReplace)
{
    SYS_String a("ab");
    a.Insert(5, "xy");
    EXPECT_EQ(S(a), "ab   xy");
    SYS_String b("ab");
    b.Insert(1, "Z");
    EXPECT_EQ(S(b), "aZb");
    b.Insert(0, "");
    EXPECT_EQ(S(b), "aZb");
    SYS_String d("abcd");
    d.Delete(1, 0);
    EXPECT_EQ(S(d), "a");
    SYS_String e("abcd");
    e.Delete(1, 2);
    EXPECT_EQ(S(e), "ad");
    e.Delete(9, 1);
    EXPECT_EQ(S(e), "ad");
    SYS_String r("abcd");
    r.Replace(1, 0, "z");
    EXPECT_EQ(S(r), "az");
    SYS_String r2("abcd");
    r2.Replace(1, 2, "XYZ");
    EXPECT_EQ(S(r2), "aXYZd");
}

TEST(SysString, TrimUsesFirstCharacterOrWhiteSpace)
{
    EXPECT_EQ(S(SYS_String("abxx").TrimRight("x")), "ab");
    EXPECT_EQ(S(SYS_String("ab \t\n").TrimRight("")), "ab");
    EXPECT_EQ(S(SYS_String("abxyx").TrimRight("xy")), "abxy");
    EXPECT_EQ(S(SYS_String("  ab ").TrimLeft("")), "ab ");
    EXPECT_EQ(S(SYS_String("--a-b--").AllTrim("-")), "a-b");
    EXPECT_EQ(S(SYS_String("xxxx").AllTrim("x")), "");
}

TEST(SysString, FormatGrowsWithoutLimit)
{
    SYS_String s;
    s.Format("%d items", 3);
    EXPECT_EQ(S(s), "3 items");
    std::string big(5000, 'q');
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(S(FormattedString("%05.1f|%s", 2.25, "x")), "002.2|x");
}

TEST(SysString, ValueReadsLikeThe32BitLibrary)
{
    const char* end = nullptr;
    int i = 0;
    SYS_String num("  42abc");
    EXPECT_EQ(num.Value(&i, &end), 42);
    EXPECT_EQ(i, 42);
    EXPECT_STREQ(end, "abc");
    long l = 0;
    EXPECT_EQ(SYS_String("99999999999").Value(&l), 2147483647L);
    EXPECT_EQ(SYS_String("-99999999999").Value(&l), -2147483647L - 1);
    short s = 0;
    EXPECT_EQ(SYS_String("65537").Value(&s), 1);
    unsigned int u = 0;
    EXPECT_EQ(SYS_String("-1").Value(&u), 4294967295u);
    unsigned long ul = 0;
    EXPECT_EQ(SYS_String("4294967296").Value(&ul), 4294967295ul);
    double d = 0;
    SYS_String real("2.5e1x");
    EXPECT_EQ(real.Value(&d, &end), 25.0);
    EXPECT_STREQ(end, "x");
    float f = 0;
    EXPECT_EQ(SYS_String("0.5").Value(&f), 0.5f);
}

TEST(SysString, ComparesCharacters)
{
    SYS_String a("abc");
    std::string buf = "abc";
    EXPECT_TRUE(a == buf.c_str());
    EXPECT_TRUE(a == SYS_String(buf.c_str()));
    EXPECT_TRUE(a != "abd");
    EXPECT_TRUE(SYS_String("abc") < SYS_String("abd"));
    EXPECT_TRUE(SYS_String("ab") < SYS_String("abc"));
}

TEST(SysExtractSubString, FieldsBySeparator)
{
    SYS_String out("old");
    EXPECT_EQ(SysExtractSubString(out, "a,b,c", 2, ','), 1);
    EXPECT_EQ(S(out), "c");
    EXPECT_EQ(SysExtractSubString(out, "a,b,c", 3, ','), 0);
    EXPECT_EQ(S(out), "");
    EXPECT_EQ(SysExtractSubString(out, "whole", 0, ','), 1);
    EXPECT_EQ(S(out), "whole");
    EXPECT_EQ(SysExtractSubString(out, "a,,c", 1, ','), 1);
    EXPECT_EQ(S(out), "");
    out = "kept";
    EXPECT_EQ(SysExtractSubString(out, nullptr, 0, ','), 0);
    EXPECT_EQ(S(out), "kept");
}

TEST(SysScan, IntegerAndDoubleRecognisers)
{
    struct Case {
        const char* text;
        int (*fn)(const char*);
        int want;
    } cases[] = {
        {"123", isdecinteger, 1},   {"-12", isdecinteger, 1},   {"+-5", isdecinteger, 1},
        {"1-2", isdecinteger, 1},   {"12a", isdecinteger, 0},   {"", isdecinteger, 0},
        {"-", isdecinteger, 0},     {"1aF", ishexinteger, 1},   {"0x1F", ishexinteger, 0},
        {"17", isoctinteger, 1},    {"18", isoctinteger, 0},    {"1.5", isdecdouble, 1},
        {".5", isdecdouble, 1},     {"5.", isdecdouble, 1},     {"1e5", isdecdouble, 0},
        {".", isdecdouble, 0},      {"1.2.3", isdecdouble, 0},  {"", isdecdouble, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.text), c.want) << '"' << c.text << '"';

    EXPECT_TRUE(isdouble("1e5", 0));
    EXPECT_TRUE(isdouble("1e+5", 0));
    EXPECT_TRUE(isdouble("-2.5E-3", 0));
    EXPECT_FALSE(isdouble("1e", 0));
    EXPECT_FALSE(isdouble("e5", 0));
    EXPECT_FALSE(isdouble("1e5e", 0));
    EXPECT_FALSE(isdouble("1e5.", 0));

    const char* t = "12.5x";
    EXPECT_EQ(getdouble(t, 1), t + 4);
    EXPECT_EQ(getinteger(t, 1), t + 2);
    EXPECT_EQ(getinteger("x", 1), nullptr);
    EXPECT_EQ(getdouble(nullptr, 0), nullptr);
}

TEST(SysScan, NaturalOrderComparison)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"file2", "file10", -1}, {"file10", "file2", 1}, {"a007b", "a7b", 0}, {"ab$", "ab", 1},
        {"ab", "ab$", -1},       {"abc", "abd", -1},     {"ab", "abc", -1},   {"", "", 0},
        {"x99999999999y", "x99999999998y", 0},
    };
    for (const Case& c : cases) {
        int r = _tcsnumcmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(_tcsnumcmp("file2", "file10"), -1);
    EXPECT_EQ(SYS_String("A10").CompareAlNum("A2"), 1);
}

// In a multibyte locale a character of several bytes steps as one.
TEST(SysString, MultibyteCharactersStepAsOne)
{
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no UTF-8 locale";
    // U+00E9 is C3 A9; U+0129 is C4 A9: the byte A9 is only ever a trail byte.
    SYS_String s("a\xC3\xA9" "b\xC4\xA9");
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.Find('\xA9', 0), -1);
    EXPECT_EQ(s.Find('b', 0), 3);
    EXPECT_EQ(s.FindOneOf("\xC4\xA9", 0), 4);
    EXPECT_EQ(s.ReverseFindOneOf("\xC3\xA9" "x", -2), 1);
    EXPECT_EQ(S(s.SpanIncluding("a\xC3\xA9")), "a\xC3\xA9");
    SYS_String t("\xC3\xA9\xC3\xA9x");
    EXPECT_EQ(S(t.TrimLeft("\xC3\xA9")), "x");
    std::setlocale(LC_CTYPE, saved.c_str());
}

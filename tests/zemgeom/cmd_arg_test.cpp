/*
 * Checks an argument list that mixes integers, doubles and strings: lookup by position and by
 * kind, growth, replacement, copying and scanning. Sample supplies a five-argument list to the
 * lookup and scan tests, while the others build their own. Many checks compare argument addresses,
 * because they ask whether two routes reach the same object or whether a copy is separate.
 */
#include "CmdArg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CmdArgV Sample()
{
    // The arguments are stored in the order integers, doubles, strings: positions 0 and 1, then 2,
    // then 3 and 4.
    const long ints[] = {1, 2};
    const double dbls[] = {0.5};
    const char* strs[] = {"a", "b"};
    return CmdArgV(ints, 2, dbls, 1, strs, 2);
}

TEST(CmdArgV, FindsTheNthArgumentOfAKind)
{
    CmdArgV v = Sample();
    EXPECT_EQ(v.GetArgCount(), 5);
    // The index counts within the kind: the first double is position 2 and the second string is
    // position 4.
    EXPECT_EQ(v.GetNthDblArg(0), v.GetNthArg(2));
    EXPECT_EQ(v.GetNthStrArg(1), v.GetNthArg(4));
    EXPECT_EQ(v.GetNthIntArg(2), nullptr);
    EXPECT_EQ(v.GetNthArg(5), nullptr);
    EXPECT_EQ(v.GetIntArgCount(), 2);
    EXPECT_EQ(v.GetDblArgCount(), 1);
    EXPECT_EQ(v.GetStrArgCount(), 2);

    long i = 0;
    double d = 0;
    const char* s = nullptr;
    EXPECT_TRUE(v.GetNthIntArg(1, i));
    EXPECT_EQ(i, 2);
    EXPECT_TRUE(v.GetNthDblArg(0, d));
    EXPECT_EQ(d, 0.5);
    EXPECT_TRUE(v.GetNthStrArg(1, s));
    EXPECT_STREQ(s, "b");
    EXPECT_FALSE(v.GetNthStrArg(2, s));
    // Wrong-kind value requests answer false.
    EXPECT_FALSE(v.GetNthArg(0)->GetDblValue(d));
    EXPECT_FALSE(v.GetNthArg(2)->SetStrValue("x"));
}

TEST(CmdArgV, CapacityGrowsToFourTimesPlusFour)
{
    CmdArgV v;
    EXPECT_EQ(v.GetCapacity(), 0);
    EXPECT_TRUE(v.AddIntArg(1));
    // The new capacity is four times the needed count plus four: 4 * 1 + 4 = 8 here, and 4 * 9 + 4
    // = 40 for the ninth argument.
    EXPECT_EQ(v.GetCapacity(), 8);
    for (int i = 0; i < 7; ++i)
        v.AddDblArg(i);
    EXPECT_EQ(v.GetCapacity(), 8);
    v.AddStrArg("ninth");
    EXPECT_EQ(v.GetCapacity(), 40);
    EXPECT_EQ(v.GetArgCount(), 9);
    v.Clear();
    EXPECT_EQ(v.GetArgCount(), 0);
    // Clear drops the arguments but keeps the storage.
    EXPECT_EQ(v.GetCapacity(), 40);
}

TEST(CmdArgV, SettingReplacesOrAppends)
{
    CmdArgV v;
    v.AddIntArg(1);
    v.AddIntArg(2);
    // A replacement may be of another kind; the count stays at 2.
    EXPECT_TRUE(v.SetNthArg(0, new CmdArgDbl(3.5)));
    EXPECT_EQ(v.GetArgCount(), 2);
    EXPECT_EQ(v.GetNthArg(0)->GetType(), CmdArg::TypeDbl);
    EXPECT_TRUE(v.AddArg(new CmdArgStr("z")));
    EXPECT_EQ(v.GetArgCount(), 3);
    // A gap would leave unfilled slots below the count: refused.
    auto gap = std::make_unique<CmdArgInt>(9);
    // The list does not take over an argument it refuses, so the unique_ptr still owns it.
    EXPECT_FALSE(v.SetNthArg(10, gap.get()));
    EXPECT_FALSE(v.SetNthArg(0, nullptr));
    EXPECT_EQ(v.GetArgCount(), 3);
}

TEST(CmdArgV, EmptyTextsAndStringCopies)
{
    CmdArgV v;
    EXPECT_TRUE(v.AddStrArg(""));
    const char* s = "x";
    EXPECT_TRUE(v.GetNthArg(0)->GetStrValue(s));
    // An empty text reads back as a null pointer although the call succeeds, so callers must not
    // use the text on the strength of true alone.
    EXPECT_EQ(s, nullptr);

    CmdArgStr a("hello");
    CmdArgStr b(a);
    const char *pa = nullptr, *pb = nullptr;
    a.GetStrValue(pa);
    b.GetStrValue(pb);
    EXPECT_STREQ(pb, "hello");
    EXPECT_NE(pa, pb);
    CmdArgStr c;
    c = a;
    c.GetStrValue(pb);
    EXPECT_STREQ(pb, "hello");
    EXPECT_NE(pa, pb);
    a.Clear();
    a.GetStrValue(pa);
    EXPECT_EQ(pa, nullptr);
    // Setting a string argument from its own text, or a tail of it.
    const char* own = nullptr;
    b.GetStrValue(own);
    // The new text lies inside the argument's own buffer, so the setter must not release or
    // overwrite that buffer before it has taken the text. The tail at own + 2 skips "he" and
    // leaves "llo".
    EXPECT_TRUE(b.SetStrValue(own));
    b.GetStrValue(own);
    EXPECT_STREQ(own, "hello");
    EXPECT_TRUE(b.SetStrValue(own + 2));
    b.GetStrValue(own);
    EXPECT_STREQ(own, "llo");
    std::unique_ptr<CmdArg> copy(b.Copy());
    EXPECT_EQ(copy->GetType(), CmdArg::TypeStr);

    CmdArgInt n;
    long value = -1;
    EXPECT_TRUE(n.GetIntValue(value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(n.SetIntValue(7));
    n.GetIntValue(value);
    EXPECT_EQ(value, 7);
}

TEST(CmdArgV, AssignmentAppends)
{
    CmdArgV two, three;
    two.AddIntArg(1);
    two.AddStrArg("s");
    three.AddDblArg(1);
    three.AddDblArg(2);
    three.AddDblArg(3);
    // The three doubles stay and copies of the two arguments follow them at positions 3 and 4.
    three = two;
    EXPECT_EQ(three.GetArgCount(), 5);
    EXPECT_EQ(three.GetNthArg(4)->GetType(), CmdArg::TypeStr);
    EXPECT_NE(three.GetNthArg(3), two.GetNthArg(0));  // copies, not shared
    CmdArgV& self = three;
    // Self-assignment changes nothing; plain appending would give ten arguments.
    three = self;
    EXPECT_EQ(three.GetArgCount(), 5);
    CmdArgV copied(two);
    EXPECT_EQ(copied.GetArgCount(), 2);
}

TEST(CmdArgVScan, WalksAndStopsAtTheEnd)
{
    CmdArgV empty;
    CmdArgVScan e(empty);
    EXPECT_EQ(e.GetCurr(), nullptr);
    EXPECT_EQ(e.GetFirst(), nullptr);
    EXPECT_EQ(e.GetNext(), nullptr);
    EXPECT_EQ(e.GetNext(), nullptr);

    CmdArgV v = Sample();
    CmdArgVScan s(v);
    int seen = 0;
    for (CmdArg* a = s.GetFirst(); a; a = s.GetNext())
        EXPECT_EQ(a, v.GetNthArg(seen++));
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(s.GetNext(), nullptr);
    EXPECT_EQ(++s, nullptr);
    s.Reset();
    // After Reset the scan stands before the first argument: there is no current one, and the next
    // step yields position 0.
    EXPECT_EQ(s.GetCurr(), nullptr);
    EXPECT_EQ(++s, v.GetNthArg(0));
}

}  // namespace

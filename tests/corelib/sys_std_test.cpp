// Handle interface, exception, hooks and text style.
#include <gtest/gtest.h>

#include <vector>

#include "sysstd.h"
#include "systext.h"

namespace {

std::vector<int> walk(SYS_StdInterface& it)
{
    std::vector<int> seen;
    for (it.GetFirst(); it.IsValid(); it.GetNext())
        seen.push_back(it.GetHandle());
    return seen;
}

}  // namespace

TEST(SysStdInterface, WalksHandlesOneToMax)
{
    SYS_StdInterface three(3);
    EXPECT_EQ(walk(three), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(three.IsValid());
    SYS_StdInterface none;
    none.GetFirst();
    EXPECT_FALSE(none.IsValid());
    three.SetHandle(7);
    EXPECT_TRUE(three.IsValid());
    three.GetNext();
    EXPECT_FALSE(three.IsValid());
    three.SetMaxHandle(1);
    SYS_StdInterface copy(three);
    EXPECT_EQ(walk(copy), (std::vector<int>{1}));
    EXPECT_EQ(three.GetChangeEvent(nullptr), nullptr);
    EXPECT_EQ(SYS_StdInterface::DefaultSort(5, 2), 3);
}

TEST(SysException, CarriesFormattedTextOnly)
{
    try {
        throw SYS_Exception("%d items", 3);
    } catch (SYS_Exception e) {
        EXPECT_STREQ(e.GetText(), "3 items");
    }
    SYS_Exception byId(45063);
    EXPECT_EQ(byId.GetText().GetLength(), 0);
    SYS_Exception copy = SYS_Exception("x%s", "y");
    byId = copy;
    EXPECT_STREQ(byId.GetText(), "xy");
    EXPECT_EQ(SYS_Memory::GetCurrentMemorySize(), 0);
    EXPECT_EQ(SYS_Memory::GetPeakMemorySize(), 0);
    SYS_TestFncID id;
    SYS_TestRepeater::Record(&id);
    SYS_TestRepeater::Start();
    SYS_TestRepeater::Stop();
}

TEST(SysText, AttributesShareTheirStyle)
{
    SYS_TextStyle style;
    EXPECT_EQ(style.SetFont("Simple"), 1);
    EXPECT_EQ(style.SetHeight(100), 1);
    EXPECT_EQ(style.SetWidth(10), 1);
    SYS_TextAttributes a, b;
    EXPECT_EQ(a.SetStyle(style), 1);
    EXPECT_EQ(b.SetStyle(style), 1);
    style.SetHeight(250);
    EXPECT_EQ(a.GetStyle()->GetHeight(), 250);
    EXPECT_EQ(b.GetStyle()->GetHeight(), 250);
    EXPECT_STREQ(a.GetStyle()->GetFont(), "Simple");

    SYS_Position pos(1, 2, 3, 1);
    pos.mirror = 1;
    EXPECT_EQ(a.SetPosition(pos), 1);
    EXPECT_TRUE(a.GetPosition() == pos);

    SYS_Text t;
    EXPECT_EQ(t.GetStyle(), nullptr);
    EXPECT_EQ(t.GetString().GetLength(), 0);
    EXPECT_EQ(t.SetString("label"), 1);
    t.SetStyle(style);
    SYS_Text u(t);
    EXPECT_STREQ(u.GetString(), "label");
    EXPECT_EQ(u.GetStyle(), &style);
    SYS_TextStyle copy(style);
    EXPECT_STREQ(copy.GetFont(), "Simple");
    EXPECT_EQ(copy.GetWidth(), 10);
}

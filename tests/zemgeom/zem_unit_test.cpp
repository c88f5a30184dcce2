/*
 * Exercises unit scaling, conversion between numbers and text, a bounded growing string and its
 * heap accounting against exact expected values. Most tests walk a table of input and result
 * through one EXPECT loop, so a failing row is reported and the later rows still run. Failure
 * paths are checked as closely as successes: outputs are preset, the call is refused, and the
 * preset values must survive.
 */
#include "GmString.h"
#include "MemHeap.h"
#include "ZemAssert.h"
#include "ZemUnit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

TEST(ZemUnit, UnitsAndScales)
{
    // The scales agree with each other: an inch is 1000 mils, 1000 * 12700 = 12700000, and also
    // 25.4 mm, 25.4 * 500000 = 12700000.
    struct {
        ZemUnit::Unit unit;
        const char* name;
        int32_t per;
        bool metric;
    } cases[] = {
        {ZemUnit::Mils, "mils", 12700, false},
        {ZemUnit::MM, "mm", 500000, true},
        {ZemUnit::Inch, "in", 12700000, false},
    };
    for (auto& c : cases) {
        ZemUnit u(c.unit, 2);
        EXPECT_STREQ(u.UnitStr(), c.name);
        EXPECT_EQ(u.DBPerUnit(), c.per);
        EXPECT_EQ(u.IsMetric(), c.metric);
        // Inch has no family of its own here: it reports Mils, so the result names a family and
        // not the unit that was set.
        EXPECT_EQ(u.EnglishOrMetric(), c.metric ? ZemUnit::MM : ZemUnit::Mils);
    }
    // A unit outside the enumeration has scale 0. DB_To_Unit(100) must then give 0.0, where a
    // plain division by that scale would give infinity.
    ZemUnit bad(static_cast<ZemUnit::Unit>(7), 1);
    EXPECT_EQ(bad.UnitStr(), nullptr);
    EXPECT_EQ(bad.DBPerUnit(), 0);
    EXPECT_EQ(bad.DB_To_Unit(100), 0.0);
    ZemUnit def;
    EXPECT_EQ(def.GetUnit(), ZemUnit::Mils);
    EXPECT_EQ(def.GetRes(), 1);
}

TEST(ZemUnit, ToDatabaseUnitsRounds)
{
    // The product with the scale is rounded: -0.00004 mm * 500000 = -20 exactly, while 0.000001
    // mil * 12700 = 0.0127 becomes 0.
    struct {
        ZemUnit::Unit unit;
        double v;
        int32_t db;
    } cases[] = {
        {ZemUnit::Mils, 1.0, 12700},
        {ZemUnit::MM, -0.00004, -20},
        {ZemUnit::Mils, 0.000001, 0},
        {ZemUnit::MM, 0.000001, 1},       // 0.5 rounds away from zero
        {ZemUnit::MM, -0.000001, -1},
        {ZemUnit::Inch, 1.5, 19050000},
    };
    for (auto& c : cases)
        EXPECT_EQ(ZemUnit(c.unit, 1).Unit_To_DB(c.v), c.db) << c.v;
    EXPECT_DOUBLE_EQ(ZemUnit(ZemUnit::MM, 1).DB_To_Unit(250000), 0.5);
    GmDPoint p = ZemUnit(ZemUnit::Mils, 1).DBLoc_To_UnitLoc(GmPoint(12700, -6350));
    EXPECT_DOUBLE_EQ(p.x, 1.0);
    EXPECT_DOUBLE_EQ(p.y, -0.5);
}

TEST(ZemUnit, NumbersInText)
{
    // taken is the length of the number itself and used the offset just past it. In "x=12.5mm
    // y=-3" the number starts at 2 and is 4 long, so used is 6. Exponents are not read: "1e5"
    // gives 1.
    struct {
        const char* text;
        int taken;
        double value;
        int used;
    } cases[] = {
        {"x=12.5mm y=-3", 4, 12.5, 6},
        {"mm y=-3", 2, -3, 7},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"1e5", 1, 1, 1},
        {"+-4", 2, -4, 3},        // a lone sign is no number
        {". 7", 1, 7, 3},
        {"--", 0, 0, 0},
        {"1.2.3", 5, 1.2, 5},
    };
    for (auto& c : cases) {
        // These presets show that a text without a number leaves both outputs untouched.
        double v = -99;
        int used = -1;
        EXPECT_EQ(ZemUnit::Str_To_Dbl(c.text, v, used), c.taken) << c.text;
        if (c.taken) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
            EXPECT_EQ(used, c.used) << c.text;
        } else {
            EXPECT_EQ(v, -99);
            EXPECT_EQ(used, -1);
        }
    }
    // A number longer than any fixed buffer still reads whole.
    std::string longNumber = "1" + std::string(200, '0');
    double v = 0;
    int used = 0;
    EXPECT_EQ(ZemUnit::Str_To_Dbl(longNumber.c_str(), v, used), 201);
    EXPECT_DOUBLE_EQ(v, 1e200);
}

TEST(ZemUnit, LocationTexts)
{
    ZemUnit mm(ZemUnit::MM, 3);
    GmPoint p;
    // A single number fills both coordinates: 3.5 * 500000 = 1750000 for x and y.
    ASSERT_TRUE(mm.UnitLocStr_To_DBLoc("3.5", p));
    EXPECT_TRUE(p == GmPoint(1750000, 1750000));
    ASSERT_TRUE(mm.UnitLocStr_To_DBLoc("3.5,-1", p));
    EXPECT_TRUE(p == GmPoint(1750000, -500000));
    GmPoint kept(1, 1);
    EXPECT_FALSE(mm.UnitLocStr_To_DBLoc("abc", kept));
    EXPECT_TRUE(kept == GmPoint(1, 1));
    int32_t d = 0;
    ASSERT_TRUE(mm.UnitStr_To_DB("w 0.002", d));
    EXPECT_EQ(d, 1000);
    EXPECT_FALSE(mm.UnitStr_To_DB("none", d));
}

TEST(ZemUnit, NumberToText)
{
    // res is the number of decimals. With cut 0 it is a minimum, so 12.345678 keeps all its digits
    // and 12 becomes "12.0"; with cut 1 further digits are dropped, not rounded, as 7.75 giving
    // "7" shows. A negative res acts like 0.
    struct {
        int res;
        double v;
        int cut;
        const char* text;
    } cases[] = {
        {1, 12.5, 0, "12.5"},
        {1, 12, 0, "12.0"},
        {1, 12.345678, 1, "12.3"},
        {1, 12.345678, 0, "12.345678"},
        {0, 12, 0, "12"},
        {0, 12.5, 1, "12"},
        {3, -0.25, 0, "-0.250"},
        {6, 1, 0, "1.000000"},
        {-2, 7.75, 1, "7"},
    };
    for (auto& c : cases)
        EXPECT_STREQ(ZemUnit(ZemUnit::Mils, c.res).Dbl_To_Str(c.v, c.cut), c.text) << c.v;

    ZemUnit mils(ZemUnit::Mils, 1);
    EXPECT_STREQ(mils.DB_To_UnitStr(12700, 0), "1.0");
    EXPECT_STREQ(mils.DB_To_UnitStr(19050, 1), "1.5");
    EXPECT_STREQ(mils.DBLoc_To_UnitLocStr(GmPoint(12700, 25400), 0), "1.0:2.0");

    // Texts that do not fit the shared buffer stay within it.
    const char* huge = mils.Dbl_To_Str(-1e300, 0);
    // In plain notation -1e300 would need over 300 characters, so the exponent form is expected.
    // The text is checked before the next Dbl_To_Str call because the buffer is shared.
    EXPECT_LT(std::strlen(huge), size_t(ZemUnit::TextSize));
    EXPECT_STREQ(huge, "-1.0e+300");
    EXPECT_STREQ(mils.Dbl_To_Str(1.0 / 0.0, 1), "inf");
}

TEST(GmString, GrowsEightBytesAtATimeUpToItsMaximum)
{
    GmString s(0, 10);
    EXPECT_TRUE(s.IsEmpty());
    // Nothing is allocated yet, so the conversion gives a null pointer and not an empty text.
    EXPECT_EQ(static_cast<const char*>(s), nullptr);
    // The terminator counts: seven characters fill 8 bytes. The eighth needs 9, and the next step
    // of 8 would give 16, which the maximum of 10 cuts off, leaving room for nine characters.
    const uint16_t sizes[] = {8, 8, 8, 8, 8, 8, 8, 10, 10};
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(s.AppendChar(char('a' + i)));
        EXPECT_EQ(s.GetBufferSize(), sizes[i]) << i;
    }
    EXPECT_TRUE(s.IsFull());
    EXPECT_FALSE(s.AppendChar('z'));
    EXPECT_FALSE(s.InsertChar('z', 0));
    EXPECT_STREQ(s, "abcdefghi");
    EXPECT_EQ(s.GetMaxLength(), 9);
    EXPECT_EQ(s.GetFirstChar(), 'a');
    EXPECT_EQ(s.GetLastChar(), 'i');
}

TEST(GmString, EditingWithinTheText)
{
    GmString s("12.500");
    EXPECT_EQ(s.GetBufferSize(), 7);
    s.RemoveTrailingChars('0');
    EXPECT_STREQ(s, "12.5");
    EXPECT_TRUE(s.InsertChar('x', 0));
    // Inserting at the length appends: "x12.5" has five characters, so 5 is valid. RemoveChar
    // differs, as its index must name an existing character.
    EXPECT_TRUE(s.InsertChar('y', 5));
    EXPECT_STREQ(s, "x12.5y");
    EXPECT_FALSE(s.InsertChar('z', 7));
    EXPECT_FALSE(s.InsertChar('z', -1));
    EXPECT_TRUE(s.RemoveChar(0));
    EXPECT_FALSE(s.RemoveChar(5));
    EXPECT_STREQ(s, "12.5y");
    GmString e;
    EXPECT_FALSE(e.RemoveChar(0));
    EXPECT_EQ(e.GetLastChar(), 0);
    EXPECT_EQ(e.GetLength(), 0);

    GmString big(40, 255);
    big.AppendChar('q');
    big.MinimizeBuffer();
    EXPECT_EQ(big.GetBufferSize(), 2);
    EXPECT_STREQ(big, "q");
}

TEST(GmString, AssignmentKeepsItsOwnMaximum)
{
    GmString small(0, 5);
    GmString src("abcdefgh");
    // The target's limit wins over the source's: a maximum of 5 holds four characters and the
    // terminator.
    small = src;
    EXPECT_STREQ(small, "abcd");  // cut to the maximum length
    EXPECT_EQ(small.GetBufferSize(), 5);
    GmString wide(20, 255);
    wide = GmString("hi");
    // Assigning a shorter text does not shrink the buffer; MinimizeBuffer is the call that does.
    EXPECT_EQ(wide.GetBufferSize(), 20);
    EXPECT_STREQ(wide, "hi");
    wide = GmString();
    EXPECT_TRUE(wide.IsEmpty());
    EXPECT_EQ(wide.GetBufferSize(), 20);

    std::string longText(600, 'x');
    GmString cut(longText.c_str());
    EXPECT_EQ(cut.GetLength(), 254);
    GmString copy(cut);
    EXPECT_EQ(copy.GetLength(), 254);
    // Copy hands over a new object that the caller must delete.
    std::unique_ptr<GmString> c(copy.Copy());
    EXPECT_STREQ(*c, copy);
}

TEST(GmString, SaveQuotesAsNeededAndReadsBack)
{
    struct {
        const char* text;
        const char* saved;
    } cases[] = {
        {"a b", " \"a b\""},
        {"ab", " ab"},
        {"say \"hi\" now", " 'say \"hi\" now'"},
        {"", " "},
    };
    for (auto& c : cases) {
        GmString s(c.text);
        std::ostringstream os;
        s.Save(os);
        EXPECT_EQ(os.str(), c.saved);
        if (!*c.text)
            continue;
        std::istringstream is(os.str() + " next");
        GmString r;
        r.Read(is);
        EXPECT_STREQ(r, c.text);
        std::string rest;
        std::getline(is, rest);
        // Read also consumes the one blank after the text; otherwise rest would be " next".
        EXPECT_EQ(rest, "next") << c.text;
    }
    std::ostringstream d;
    GmString("a b").Dump(d, 2);
    EXPECT_EQ(d.str(), "\t\t \"a b\"");
}

TEST(GmString, ReadIsBounded)
{
    // An unterminated quote stops at the end of the text.
    std::istringstream open("  \"never closed");
    GmString a;
    a.Read(open);
    EXPECT_STREQ(a, "never closed");
    // A long word is taken up to the read limit, then up to the maximum size.
    std::string word(3000, 'w');
    std::istringstream is(word);
    // The maximum of 2000 must stay above ReadLimit, so that the read limit is what cuts the word.
    GmString b(0, 2000);
    b.Read(is);
    EXPECT_EQ(b.GetLength(), GmString::ReadLimit);
    GmString c;
    // A fresh stream is needed because the first Read already took part of the word.
    std::istringstream is2(word);
    c.Read(is2);
    EXPECT_EQ(c.GetLength(), 254);
    std::istringstream empty("");
    GmString e("x");
    e.Read(empty);
    EXPECT_TRUE(e.IsEmpty());
}

TEST(GmString, BuffersComeFromTheDefaultHeap)
{
    uint32_t before = MemHeapMgr::GetDefaultHeap()->GetTotalUsage();
    {
        GmString s("hello");
        // The heap is charged exactly five characters plus the terminator, with no rounding up.
        EXPECT_EQ(MemHeapMgr::GetDefaultHeap()->GetTotalUsage(), before + 6);
    }
    EXPECT_EQ(MemHeapMgr::GetDefaultHeap()->GetTotalUsage(), before);
}

TEST(ZemAssert, HooksNeverStopAndColoursAreRgb)
{
    // Even a false condition returns true, so a failed assertion does not stop the caller.
    EXPECT_TRUE(zem_Assert(false, "anything"));
    EXPECT_TRUE(zem_Undefined("PEGeom::Method"));
    EXPECT_EQ(zem_ColorTbl[0], 0x0000FF);
    EXPECT_EQ(zem_ColorTbl[4], 0xFF0000);
    EXPECT_EQ(zem_ColorTbl[14], 0x007FFF);
    EXPECT_EQ(zem_ColorTbl[15], 0xC07F7F);
    EXPECT_EQ(zem_ColorTbl[16], 0);
    EXPECT_EQ(zem_ColorTbl[17], 0xFFFFFF);
}

}  // namespace

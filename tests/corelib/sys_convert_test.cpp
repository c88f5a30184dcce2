// Unit conversion: text to base units and back, angles, unit names, grid.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sysconv.h"

// Converts text and user units to whole base units and back, for lengths and for angles. A
// converter object holds the unit, origin, precision and zero trimming, while number parsing,
// angle parsing, unit names and the routing grid are static. The parsers differ in what they leave
// behind on failure: Str2Base keeps the old value, whereas Str2Double and Str2Long store what they
// could read. The tests therefore check the return value and the output together.
TEST(SysConvert, Str2BaseInMils)
{
    SYS_Convert mils;
    // One mil is 38100 base units, and 28000 mils is still accepted while 28000.1 is not. A
    // leading blank is skipped but a trailing one is refused, and empty text counts as 0.
    struct Case {
        const char* text;
        int ok;
        long value;
    } cases[] = {
        {"1", 1, 38100},          {"0.5", 1, 19050},  {"28000", 1, 1066800000}, {"-28000", 1, -1066800000},
        {"28000.1", 0, 0},        {"1e9", 0, 0},      {"", 1, 0},              {"1 ", 0, 0},
        {" 1", 1, 38100},         {"abc", 0, 0},      {"1x", 0, 0},            {"-0.5", 1, -19050},
    };
    for (const auto& c : cases) {
        long v = 12345;
        EXPECT_EQ(mils.Str2Base(c.text, &v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 12345) << '"' << c.text << '"';  // untouched on failure
    }
    double d = 0;
    EXPECT_EQ(mils.Str2Base("1e9", &d), 1);  // no range test for doubles
    EXPECT_EQ(d, 38100e9);
}

TEST(SysConvert, NumbersFromText)
{
    double d = 0;
    EXPECT_EQ(SYS_Convert::Str2Double("2.5", &d), 1);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(SYS_Convert::Str2Double("3.5z", &d), 0);
    EXPECT_EQ(d, 3.5);  // what was read is kept
    EXPECT_EQ(SYS_Convert::Str2Double("1e999", &d), 0);
    long l = 0;
    EXPECT_EQ(SYS_Convert::Str2Long("-42", &l), 1);
    EXPECT_EQ(l, -42);
    // Out of range, the clamped maximum is stored although the call fails, so a caller must test
    // the result before using the number.
    EXPECT_EQ(SYS_Convert::Str2Long("99999999999", &l), 0);
    EXPECT_EQ(l, 2147483647);
    EXPECT_EQ(SYS_Convert::Str2Long("4.2", &l), 0);
    EXPECT_EQ(l, 4);

    SYS_Convert mils;
    EXPECT_EQ(mils.Str2Measure("-1", &l), 0);
    EXPECT_EQ(mils.Str2Measure("0", &l), 1);
    EXPECT_EQ(l, 0);
    // Too large a measure still answers 1 and stores the marker, unlike Str2Base with a long, so
    // success alone does not prove a usable value.
    EXPECT_EQ(mils.Str2Measure("1e9", &l), 1);
    EXPECT_EQ(l, SYS_Convert::OverflowMarker);
}

TEST(SysConvert, UserToBaseRoundsAndMarksOverflow)
{
    SYS_Convert inches(SYS_UNIT_INCHES);
    EXPECT_EQ(inches.User2Base(0.001), 38100);
    EXPECT_EQ(inches.User2Base(-0.001), -38100);
    // 57 inches are 57000 mils or 2171700000 base units, more than 2147483647, so the marker is
    // returned.
    EXPECT_EQ(inches.User2Base(57), SYS_Convert::OverflowMarker);
    SYS_Convert mils;
    // Exactly half a base unit, expressed in mils.
    EXPECT_EQ(mils.User2Base(0.5 / 38100), 1);  // half rounds away from zero
    EXPECT_EQ(mils.User2Base(-0.5 / 38100), -1);
    EXPECT_DOUBLE_EQ(mils.Base2User(76200L), 2.0);
    EXPECT_DOUBLE_EQ(mils.User2BaseDouble(1.5), 57150.0);
}

TEST(SysConvert, BaseToTextWithZeroTrim)
{
    SYS_Convert metric(SYS_UNIT_METRIC);
    // A metric unit is 1500000 base units. Trimming drops the zeros and the bare point; without it
    // the five digits of the precision appear.
    EXPECT_STREQ(metric.Base2Str(1500000L), "1");
    EXPECT_STREQ(metric.Base2Str(2250000L), "1.5");
    metric.SetZeroTrimMode(0);
    EXPECT_STREQ(metric.Base2Str(1500000L), "1.00000");
    char buf[SYS_Convert::BufferSize];
    EXPECT_EQ(metric.Base2Str(buf, 750000.0), buf);
    EXPECT_STREQ(buf, "0.50000");
    metric.SetUnitPrecision(1);
    EXPECT_EQ(metric.GetUnitPrecision(), 1);
    EXPECT_STREQ(metric.Base2Str(2250000L), "1.5");
    // A huge value is cut at the buffer size, never written past it.
    metric.SetUnitPrecision(400);
    EXPECT_EQ(metric.Base2Str(1e300).GetLength(), SYS_Convert::BufferSize - 1);

    SYS_Convert mils;
    EXPECT_STREQ(mils.Point2String(SYS_Point(38100, -76200)), "(1,-2)");
    // Coordinates are written relative to the origin, so x 38100 becomes 0 and x 0 becomes -1.
    // Measures are lengths and ignore it: 19050 stays 0.5.
    mils.SetOrigin(SYS_Point(38100, 0));
    EXPECT_STREQ(mils.Point2String(SYS_Point(38100, -76200)), "(0,-2)");
    EXPECT_STREQ(mils.Point2String("at ", SYS_Point(38100, -76200)), "at (0,-2)");
    EXPECT_STREQ(mils.Measure2String("w=", 19050), "w=0.5");
    EXPECT_STREQ(mils.CoordX2String(0), "-1");
}

TEST(SysConvert, AnglesInDegrees)
{
    SYS_Convert c;
    EXPECT_STREQ(c.Angle2Str(162000000L), "90");
    EXPECT_STREQ(c.Angle2Str(-900000L), "-0.5");
    c.SetZeroTrimMode(0);
    EXPECT_STREQ(c.Angle2Str(162000000L), "90.000");
    long a = 0;
    EXPECT_EQ(SYS_Convert::Str2Angle("45.5", &a), 1);
    EXPECT_EQ(a, 81900000);
    // This is -0.18 of an angle unit and rounds to 0, which still counts as success.
    EXPECT_EQ(SYS_Convert::Str2Angle("-0.0000001", &a), 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(SYS_Convert::Str2Angle("720", &a), 1);
    EXPECT_EQ(a, 1296000000);  // not reduced to a turn
    EXPECT_EQ(SYS_Convert::Str2Angle("x", &a), 0);
}

TEST(SysConvert, TrimStrNumberTable)
{
    // Zeros are removed only behind a decimal point, so 100 stays whole. A point left bare goes
    // too, and the minus sign of -0.000 is kept.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"1.500", "1.5"}, {"2.000", "2"}, {"10.", "10"}, {"100", "100"}, {"-0.000", "-0"}, {"", ""},
                 {"0.05", "0.05"}};
    for (const auto& c : cases) {
        char buf[32];
        // The table holds literals, so each text is copied into a writable buffer first.
        std::strcpy(buf, c.in);
        EXPECT_STREQ(SYS_Convert::TrimStrNumber(buf), c.out) << c.in;
    }
}

TEST(SysConvert, UnitTableAndEnumerator)
{
    // A type outside the table gets an empty name and a factor of 1, so values are merely rounded
    // to whole units.
    SYS_Convert odd(static_cast<SYS_UnitType>(7));
    EXPECT_STREQ(odd.GetUnitName(), "");
    EXPECT_EQ(odd.User2Base(12.4), 12);
    EXPECT_STREQ(odd.Base2Str(25L), "25");
    EXPECT_STREQ(SYS_Convert::GetUnitName(SYS_UNIT_MICRON), "Micron");
    SYS_Convert micron(SYS_UNIT_MICRON);
    EXPECT_EQ(micron.User2Base(1), 1500);
    EXPECT_EQ(micron.GetUnitPrecision(), 2);

    std::vector<std::string> names;
    std::vector<int> types;
    SYS_Convert::UnitTypeObj it;
    // Before GetFirst the enumerator stands on no unit and answers an empty name and type -1.
    EXPECT_STREQ(it.GetName(), "");
    EXPECT_EQ(it.GetType(), -1);
    for (it.GetFirst(); it.IsValid(); it.GetNext()) {
        names.push_back(static_cast<const char*>(it.GetName()));
        types.push_back(it.GetType());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Mils", "Metric", "Inches", "Micron"}));
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(it.IsValid());
}

TEST(SysConvert, RoutingGridOfOneAlignsEverything)
{
    EXPECT_EQ(SYS_Convert::GetMinRoutingGrid(), 1);
    // With a grid of 1 every whole number is on the grid, negative values and the largest
    // coordinate included.
    for (long v : {-7L, 0L, 5L, 1066800000L}) {
        EXPECT_EQ(SYS_Convert::AlignToMinRoutingGrid(v), v);
        EXPECT_TRUE(SYS_Convert::IsAlignedToMinRoutingGrid(v));
    }
    EXPECT_EQ(SYS_Convert::AlignToMinRoutingGrid(SYS_Point(3, -4)), SYS_Point(3, -4));
    EXPECT_TRUE(SYS_Convert::IsAlignedToMinRoutingGrid(SYS_Point(3, -4)));

    SYS_Convert a(SYS_UNIT_METRIC, SYS_Point(1, 2)), b;
    // Assignment replaces the default unit and origin of b with those of a.
    b = a;
    EXPECT_EQ(b.GetUnitType(), SYS_UNIT_METRIC);
    EXPECT_EQ(b.GetOrigin(), SYS_Point(1, 2));
    EXPECT_EQ(b.GetAnglePrecision(), 3);
    EXPECT_TRUE(b.IsZeroTrimMode());
}

// Points, double points, locations and positions.
#include <gtest/gtest.h>

#include "sysgeom.h"
#include "systrans.h"

TEST(SysPoint, LengthUsesExactShortcuts)
{
    EXPECT_DOUBLE_EQ(SYS_Point(3, 4).Length(), 5.0);
    EXPECT_EQ(SYS_Point(5, -5).Length(), 5 * 1.4142135623730951);
    EXPECT_EQ(SYS_Point(0, -7).Length(), 7.0);
    EXPECT_EQ(SYS_Point(-9, 0).Length(), 9.0);
    EXPECT_DOUBLE_EQ(SYS_Point(1, 1).Distance(SYS_Point(4, 5)), 5.0);
}

TEST(SysPoint, DivisionRoundsWhileMultiplicationTruncates)
{
    struct Case {
        const char* name;
        SYS_Point got, want;
    } cases[] = {
        {"divide rounds up", SYS_Point(3, 5) / 2, SYS_Point(2, 3)},
        {"divide negative rounds away", SYS_Point(-3, -5) / 2, SYS_Point(-2, -3)},
        {"times double truncates", SYS_Point(3, 5) * 0.5, SYS_Point(1, 2)},
        {"times negative double truncates", SYS_Point(-3, -5) * 0.5, SYS_Point(-1, -2)},
        {"times long", SYS_Point(3, -5) * 3L, SYS_Point(9, -15)},
        {"median rounds up", SYS_Point(1, 1).Median(SYS_Point(2, 2)), SYS_Point(2, 2)},
        {"median negative rounds away", SYS_Point(-1, -1).Median(SYS_Point(-2, -2)), SYS_Point(-2, -2)},
        {"plus long", SYS_Point(1, 2) + 3L, SYS_Point(4, 5)},
        {"minus point", SYS_Point(1, 2) - SYS_Point(4, 4), SYS_Point(-3, -2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;

    SYS_Point p(3, 5);
    p.Scale(0.5);
    EXPECT_EQ(p, SYS_Point(2, 3));
    p.Scale(2.0, -1.5);
    EXPECT_EQ(p, SYS_Point(4, -5));  // -4.5 rounds away from zero
}

TEST(SysPoint, ComparisonIndexAndProducts)
{
    EXPECT_TRUE(SYS_Point(1, 9) < SYS_Point(2, 0));
    EXPECT_TRUE(SYS_Point(1, 1) < SYS_Point(1, 2));
    EXPECT_TRUE(SYS_Point(2, 0) > SYS_Point(1, 9));
    EXPECT_FALSE(SYS_Point(1, 1) < SYS_Point(1, 1));
    EXPECT_EQ(SYS_Point(4, 7)[0], 4);
    EXPECT_EQ(SYS_Point(4, 7)[5], 7);
    EXPECT_EQ(SYS_Point(2, 3).ScalarProduct(SYS_Point(4, 5)), 23.0);
    EXPECT_EQ(SYS_Point(2, 3).VectorProduct(SYS_Point(4, 5)), -2.0);
    EXPECT_EQ(SYS_Point(-2, 3).MLength(), 5);
    EXPECT_EQ(SYS_Point(-2, 3).MDistance(SYS_Point(1, 1)), 5);
}

TEST(SysPoint, PolarAngleInAngleUnits)
{
    struct Case {
        long x, y, want;
    } cases[] = {
        {1, 0, 0},         {0, 1, 162000000},  {-1, 0, 324000000}, {0, -1, 486000000},
        {1, -1, 567000000}, {1, 1, 81000000},  {0, 0, 0},          {-1, -1, 405000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SYS_Point(c.x, c.y).GetPolarAngle(), c.want) << c.x << "," << c.y;
        EXPECT_EQ(SYS_DoublePoint(c.x, c.y).GetPolarAngle(), c.want) << c.x << "," << c.y;
    }
}

TEST(SysDoublePoint, ValidityRoundingAndRadius)
{
    EXPECT_TRUE(SYS_DoublePoint(1066799999.9, -1066799999.9).IsValid());
    EXPECT_FALSE(SYS_DoublePoint(1066800000.0, 0).IsValid());
    EXPECT_FALSE(SYS_DoublePoint(0, -1066800000.0).IsValid());
    SYS_Point p = SYS_DoublePoint(2.5, -2.5);
    EXPECT_EQ(p, SYS_Point(3, -3));
    SYS_Point q(0, 0);
    q = SYS_DoublePoint(1.49, -1.5);
    EXPECT_EQ(q, SYS_Point(1, -2));
    EXPECT_EQ(SYS_DoublePoint(3, 4).GetPolarRadius(), 5.0);
    EXPECT_EQ(SYS_DoublePoint(0, 0).GetPolarRadius(), 0.0);
    EXPECT_DOUBLE_EQ(SYS_Point(30, 40).GetPolarRadius(), 50.0);
    SYS_DoublePoint d(1.5, 2.5);
    d.Scale(0.5);
    EXPECT_EQ(d, SYS_DoublePoint(0.75, 1.25));
    EXPECT_EQ(SYS_DoublePoint(1, 2) + 0.5, SYS_DoublePoint(1.5, 2.5));
}

TEST(SysLocation, OrientationKeepsSignOfRemainder)
{
    SYS_Location a(0, 0, 700000000);
    EXPECT_EQ(a.GetOrientation(), 52000000);
    SYS_Location b(0, 0, -700000000);
    EXPECT_EQ(b.GetOrientation(), -52000000);
    EXPECT_TRUE(b.IsValid());
    SYS_Location c(SYS_Point(1, 2), 648000100);
    EXPECT_EQ(c.GetOrientation(), 100);
    c.orientation = 648000000;  // copies and direct fields are not reduced
    EXPECT_FALSE(c.IsValid());
    SYS_Location sum = SYS_Location(1, 1, 400000000) + SYS_Location(2, 3, 300000000);
    EXPECT_EQ(sum.GetOrigin(), SYS_Point(3, 4));
    EXPECT_EQ(sum.GetOrientation(), 52000000);
}

TEST(SysPosition, MirrorFlagIsAlwaysZeroOrOne)
{
    SYS_Position p(SYS_Location(1, 2, 3), 7);
    EXPECT_EQ(p.GetMirror(), 1);
    p.SetMirror(5);
    EXPECT_EQ(p.GetMirror(), 1);
    p.SetMirror(0);
    EXPECT_EQ(p.GetMirror(), 0);
    SYS_Position q(4, 5, 700000000, -3);
    EXPECT_EQ(q.GetMirror(), 1);
    EXPECT_EQ(q.GetOrientation(), 52000000);
    q.Set(SYS_Point(0, 0), 0, 9);
    EXPECT_EQ(q.GetMirror(), 1);
    EXPECT_TRUE(q.IsValid());
    q.mirror = 2;
    EXPECT_FALSE(q.IsValid());

    SYS_Position a(0, 0, 0, 1), b(1, 1, 10, 1), c(1, 1, 10, 0);
    EXPECT_EQ((a + b).GetMirror(), 0);
    EXPECT_EQ((a + c).GetMirror(), 1);
    a += b;
    EXPECT_EQ(a.GetMirror(), 0);
    EXPECT_EQ(a.GetOrientation(), 10);
}

TEST(SysLocation, TransformReflectsOrientationUnderMirror)
{
    SYS_Transform axisX;
    axisX.SetMirror(SYS_Point(0, 0), 0L);  // mirror about the x axis, orientation 0
    SYS_Transform axisY;
    axisY.SetMirror(SYS_Point(0, 0), 0.0, 1.0);  // mirror about the y axis, orientation 324,000,000
    struct Case {
        const char* name;
        const SYS_Transform* t;
        long in, want;
    } cases[] = {
        {"x axis, 0", &axisX, 0, 324000000},
        {"x axis, 400,000,000", &axisX, 400000000, 572000000},
        {"y axis, 0", &axisY, 0, 0},
        {"y axis, 162,000,000", &axisY, 162000000, 486000000},
    };
    for (const Case& c : cases) {
        SYS_Location l(0, 0, c.in);
        l.Transform(*c.t);
        EXPECT_EQ(l.GetOrientation(), c.want) << c.name;
    }

    SYS_Position p(10, 0, 0, 0);
    p.Transform(axisY);
    EXPECT_EQ(p.GetOrigin(), SYS_Point(-10, 0));
    EXPECT_EQ(p.GetMirror(), 1);

    SYS_Transform rot;
    rot.SetRotate(SYS_Point(0, 0), 162000000L);
    SYS_Location r(100, 0, 600000000);
    r.Transform(rot);
    EXPECT_EQ(r.GetOrigin(), SYS_Point(0, 100));
    EXPECT_EQ(r.GetOrientation(), 114000000);
}

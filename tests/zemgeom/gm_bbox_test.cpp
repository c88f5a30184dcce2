/*
 * Checks integer boxes: normalising, growing over points and boxes, inflating, quarter turns,
 * distances, contact tests and text forms. Most tests are tables of cases on a 10 by 4 or 10 by 10
 * box, with the expected sides given as left, bottom, right, top. ExpectSides compares the four
 * sides one by one, so boxes with crossed sides can be checked as they stand.
 */
#include "GmBbox.h"
#include "GmVertex.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Sides in the argument order of the constructor: left, bottom, right, top.
struct Sides {
    int32_t l, b, r, t;
};

// A failure is reported at the lines in this helper, so the text is what tells the table rows
// apart.
void ExpectSides(const GmBbox& box, Sides s, const char* what)
{
    EXPECT_EQ(box.left, s.l) << what;
    EXPECT_EQ(box.bottom, s.b) << what;
    EXPECT_EQ(box.right, s.r) << what;
    EXPECT_EQ(box.top, s.t) << what;
}

// Builds a box without normalising.
GmBbox Raw(Sides s)
{
    GmBbox b;
    b.left = s.l;
    b.bottom = s.b;
    b.right = s.r;
    b.top = s.t;
    return b;
}

TEST(GmBbox, ConstructorsNormalise)
{
    ExpectSides(GmBbox(10, 20, 0, 5), {0, 5, 10, 20}, "sides");
    ExpectSides(GmBbox(GmPoint(10, 20), GmPoint(0, 5)), {0, 5, 10, 20}, "corners");
    ExpectSides(GmBbox(), {0, 0, 0, 0}, "default");
}

TEST(GmBbox, AccumulatingAnExtent)
{
    GmBbox b;
    // A degenerate box is not valid, and the first point sets all four sides. Starting from the
    // default box would keep the origin in the extent.
    b.MakeDegenerate();
    EXPECT_FALSE(b.Valid());
    b.Adjust(GmPoint(3, 4));
    ExpectSides(b, {3, 4, 3, 4}, "first point");
    b.Adjust(GmPoint(-1, 9));
    ExpectSides(b, {-1, 4, 3, 9}, "second point");
    GmBbox d;
    d.MakeDegenerate();
    b.Adjust(d);
    ExpectSides(b, {-1, 4, 3, 9}, "degenerate ignored");
    b.Adjust(GmBbox(0, 0, 5, 5));
    ExpectSides(b, {-1, 0, 5, 9}, "box");
    GmBbox m;
    m.MakeMaximum();
    EXPECT_TRUE(m.Valid());
    // The largest box is 1,430,000,000 wide, which still fits in a signed 32-bit integer.
    ExpectSides(m, {-715000000, -715000000, 715000000, 715000000}, "maximum");
}

TEST(GmBbox, InflateAndOverUnder)
{
    // The box is 10 by 4. At -5 it collapses to its centre (5, 2) and OverUnder answers 0. At -3
    // the bottom becomes 3 and the top 1; Inflate leaves them crossed, while OverUnder puts them
    // in order.
    struct {
        const char* name;
        int32_t d;
        Sides inflated;
        int ou;
        Sides overUnder;
    } cases[] = {
        {"collapse", -5, {5, 2, 5, 2}, 0, {0, 0, 0, 0}},
        {"shrink to line", -2, {2, 2, 8, 2}, 1, {2, 2, 8, 2}},
        {"shrink past half", -3, {3, 3, 7, 1}, 1, {3, 1, 7, 3}},
        {"grow", 5, {-5, -5, 15, 9}, 1, {-5, -5, 15, 9}},
        {"zero", 0, {0, 0, 10, 4}, 1, {0, 0, 10, 4}},
    };
    for (auto& c : cases) {
        GmBbox b(0, 0, 10, 4);
        b.Inflate(c.d);
        ExpectSides(b, c.inflated, c.name);
        GmBbox out = Raw({0, 0, 0, 0});
        EXPECT_EQ(GmBbox(0, 0, 10, 4).OverUnder(c.d, out), c.ou) << c.name;
        ExpectSides(out, c.overUnder, c.name);
    }
    GmBbox p(0, 0, 10, 4);
    p.Inflate(GmPoint(-1, -5));
    // Taking 5 from each end of a height of 4 fails, and the box then collapses on both axes,
    // although x alone could shrink by 1.
    ExpectSides(p, {5, 2, 5, 2}, "one axis fails");
    GmBbox n(-10, -3, -1, 0);
    n.Inflate(-20);
    // The centre is (-5.5, -1.5), which becomes (-5, -1).
    ExpectSides(n, {-5, -1, -5, -1}, "centre truncates toward zero");
    GmBbox q(0, 0, 10, 4);
    q.Inflate(Raw({1, 2, 3, 4}));
    // Each delta is added to its own side, not pushed outward: left 0 + 1, bottom 0 + 2, right 10
    // + 3, top 4 + 4.
    ExpectSides(q, {1, 2, 13, 8}, "per side deltas");
}

TEST(GmBbox, QuarterTurns)
{
    // The angle is cut toward zero to a multiple of 90, and that multiple is returned: 270.5 gives
    // 270 and -89.9 gives 0. The turn is about the origin, so 90 degrees takes the corner (10, 4)
    // to (-4, 10).
    struct {
        double deg;
        int applied;
        Sides out;
    } cases[] = {
        {89, 0, {0, 0, 10, 4}},
        {90, 90, {-4, 0, 0, 10}},
        {-90, -90, {0, -10, 4, 0}},
        {180, 180, {-10, -4, 0, 0}},
        {-89.9, 0, {0, 0, 10, 4}},
        {270.5, 270, {0, -10, 4, 0}},
    };
    for (auto& c : cases) {
        GmBbox b(0, 0, 10, 4);
        EXPECT_EQ(b.Rotate(c.deg), c.applied) << c.deg;
        ExpectSides(b, c.out, "rotate");
    }
}

TEST(GmBbox, MeasuresAndTransforms)
{
    // The area is beyond 32 bits, so the product must not be formed in int32_t.
    EXPECT_EQ(GmBbox(0, 0, 100000, 100000).Area(), 1e10);
    EXPECT_EQ(GmBbox(0, 0, 3, 4).GetDiagonalLength(), 5.0);
    EXPECT_EQ(GmBbox(0, 0, 10, 4).Width(), 10);
    EXPECT_EQ(GmBbox(0, 0, 10, 4).Height(), 4);

    GmBbox b(0, 0, 10, 4);
    b.Move(GmPoint(1, -1));
    ExpectSides(b, {1, -1, 11, 3}, "move");
    b.Mirror(GmPoint(0, 0), zem_YAXIS);
    ExpectSides(b, {-11, -1, -1, 3}, "mirror");
    b.Scale(0.5, 0.5);
    // Halves round away from zero: -5.5 to -6, -0.5 to -1 and 1.5 to 2.
    ExpectSides(b, {-6, -1, -1, 2}, "scale rounds");

    GmPoint ring[5];
    // The outline is closed: four corners and the first again, so the caller needs room for five
    // points.
    GmBbox(0, 0, 10, 4).PolyPoints(ring);
    EXPECT_TRUE(ring[0] == GmPoint(0, 0));
    EXPECT_TRUE(ring[1] == GmPoint(0, 4));
    EXPECT_TRUE(ring[2] == GmPoint(10, 4));
    EXPECT_TRUE(ring[3] == GmPoint(10, 0));
    EXPECT_TRUE(ring[4] == GmPoint(0, 0));
}

TEST(GmBbox, SignedDistance)
{
    GmBbox b(0, 0, 10, 4);
    // Outside, the distance is to the nearest point of the box: (-3, -4) is 3 and 4 away from a
    // corner, giving 5. Inside, it is minus the distance to the nearest side, and on a side it is
    // 0.
    struct {
        const char* name;
        GmPoint p;
        double d;
    } cases[] = {
        {"centre", {5, 2}, -2},
        {"corner offset", {-3, -4}, 5},
        {"upper left", {-3, 8}, 5},
        {"lower right", {13, -4}, 5},
        {"upper right", {13, 8}, 5},
        {"left", {-2, 2}, 2},
        {"right", {12, 2}, 2},
        {"below", {5, -7}, 7},
        {"above", {5, 7}, 3},
        {"on side", {0, 2}, 0},
        {"near side inside", {1, 2}, -1},
    };
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(b.Distance(c.p), c.d) << c.name;
    // The gaps are 13 - 10 = 3 and 8 - 4 = 4, so the corners are 5 apart.
    EXPECT_DOUBLE_EQ(b.Distance(GmBbox(13, 8, 20, 20)), 5);
    EXPECT_DOUBLE_EQ(b.Distance(GmVertex(5, 2, GmVertex::VtxArc)), -2);
}

TEST(GmBbox, TouchContainsOverlaps)
{
    GmBbox a(0, 0, 10, 10);
    // Touch wants boxes that abut from outside, so an equal box does not touch. Overlaps also
    // accepts a shared corner or side, and Contains accepts shared borders.
    struct {
        const char* name;
        GmBbox other;
        bool touch, overlaps, contains;
    } cases[] = {
        {"corner only", GmBbox(10, 10, 20, 20), true, true, false},
        {"shared side", GmBbox(10, 0, 20, 10), true, true, false},
        {"side line, y apart", GmBbox(10, 11, 20, 20), false, false, false},
        {"top side", GmBbox(2, 10, 5, 30), true, true, false},
        {"overlap, no shared line", GmBbox(5, 5, 15, 15), false, true, false},
        {"inside", GmBbox(2, 2, 5, 5), false, true, true},
        {"equal, no abutting side", GmBbox(0, 0, 10, 10), false, true, true},
        {"apart", GmBbox(20, 20, 30, 30), false, false, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(a.Touch(c.other), c.touch) << c.name;
        EXPECT_EQ(a.Overlaps(c.other), c.overlaps) << c.name;
        EXPECT_EQ(a.Contains(c.other), c.contains) << c.name;
    }
    EXPECT_TRUE(a.Touch(GmPoint(0, 5)));
    EXPECT_TRUE(a.Touch(GmPoint(5, 10)));
    EXPECT_FALSE(a.Touch(GmPoint(5, 5)));
    EXPECT_FALSE(a.Touch(GmPoint(0, 11)));
    EXPECT_TRUE(a.Contains(GmPoint(10, 10)));
    EXPECT_TRUE(a.Overlaps(GmPoint(0, 0)));
    EXPECT_FALSE(a.Contains(GmPoint(11, 0)));
    EXPECT_TRUE(a.Touch(GmThkVtx(10, 3, 1, 1)));
}

TEST(GmBbox, TextFormsRoundTrip)
{
    GmBbox b(-1, -2, 3, 4);
    std::ostringstream os;
    b.Dump(os, 1);
    // The text order is left, top, right, bottom, unlike the constructor's.
    EXPECT_EQ(os.str(), "\t [-1, 4, 3, -2]");
    os.str("");
    b.Save(os);
    EXPECT_EQ(os.str(), " -1 4 3 -2");
    std::istringstream is(os.str());
    GmBbox r;
    ASSERT_TRUE(r.Read(is));
    EXPECT_TRUE(r == b);
    std::istringstream shortText(" 1 2 3");
    GmBbox u(0, 0, 1, 1);
    EXPECT_FALSE(u.Read(shortText));
    // A read that runs out of numbers leaves the box as it was.
    EXPECT_TRUE(u == GmBbox(0, 0, 1, 1));
}

}  // namespace

// The placement transform: quarter turns exact, other angles truncated toward
// zero, the mirror before the rotation, boxes left unordered, the angle
// normalisation's edges, the inverse, and component and symbol placement,
// against arithmetic written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "design/footprint.h"
#include "display/symbols/symbols.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"

namespace {

// One row is one call: dx, dy the offset, ox, oy the base point. In the row that turns about a
// base point and then offsets, (13, 24) less (10, 20) is (3, 4), a quarter turn makes it (-4, 3),
// and adding (10, 20) and (100, 200) gives (106, 223).
struct TxfCase {
    const char* name;
    std::int32_t dx, dy, ox, oy;
    double angle;
    // 1 negates y, 2 negates x, and the row with 5 shows another code leaving the point alone.
    std::int32_t mirror;
    std::int32_t x, y;    // in
    std::int32_t ex, ey;  // expected
};

// Worked by hand: offsets from the base point, mirror, turn, add back.
const TxfCase kTxfCases[] = {
    {"identity", 0, 0, 0, 0, 0.0, 0, 7, -3, 7, -3},
    {"offset only", 5, -6, 0, 0, 0.0, 0, 7, -3, 12, -9},
    {"quarter turn", 0, 0, 0, 0, 90.0, 0, 10, 0, 0, 10},
    {"89.9995 is a quarter turn", 0, 0, 0, 0, 89.9995, 0, 10, 0, 0, 10},
    {"-270 is a quarter turn", 0, 0, 0, 0, -270.0, 0, 3, 4, -4, 3},
    {"half turn", 0, 0, 0, 0, 180.0, 0, 3, 4, -3, -4},
    {"-180 half turn", 0, 0, 0, 0, -180.0, 0, 3, 4, -3, -4},
    {"three quarters", 0, 0, 0, 0, 270.0, 0, 3, 4, 4, -3},
    {"-90 three quarters", 0, 0, 0, 0, -90.0, 0, 3, 4, 4, -3},
    {"360 no turn", 0, 0, 0, 0, 360.0, 0, 3, 4, 3, 4},
    // 10 cos 30 = 8.66 -> 8; 10 sin 30 = 4.999... in doubles -> 4
    {"30 degrees truncates +x", 0, 0, 0, 0, 30.0, 0, 10, 0, 8, 4},
    {"30 degrees truncates -x", 0, 0, 0, 0, 30.0, 0, -10, 0, -8, -4},
    // 1e6 cos 89.998 = 34.9 -> 34; 1e6 sin 89.998 = 999999.9994 -> 999999
    {"89.998 takes the trigonometric path", 0, 0, 0, 0, 89.998, 0, 1000000, 0, 34, 999999},
    {"mirror 1 then 90", 0, 0, 0, 0, 90.0, 1, 3, 4, 4, 3},
    {"mirror 2 then 90", 0, 0, 0, 0, 90.0, 2, 3, 4, -4, -3},
    {"mirror 1 about a base point", 0, 0, 10, 20, 0.0, 1, 13, 24, 13, 16},
    {"mirror 2 about a base point", 0, 0, 10, 20, 0.0, 2, 13, 24, 7, 24},
    {"unknown mirror code is none", 0, 0, 0, 0, 0.0, 5, 3, 4, 3, 4},
    {"turn about a base point, then offset", 100, 200, 10, 20, 90.0, 0, 13, 24, 106, 223},
    {"mirror, turn and offset", 1, 1, 10, 10, 180.0, 2, 15, 12, 16, 9},
};

TEST(ToolsTransform, PointTableWorkedByHand)
{
    for (const TxfCase& c : kTxfCases) {
        DbPoint p{c.x, c.y};
        // The point is changed in place and its new y is also returned, so both are held to ey.
        const std::int32_t y = sel_transform_point(c.dx, c.dy, c.ox, c.oy, c.angle, c.mirror, &p);
        EXPECT_EQ(p.x, c.ex) << c.name;
        EXPECT_EQ(p.y, c.ey) << c.name;
        EXPECT_EQ(y, c.ey) << c.name;
    }
}

TEST(ToolsTransform, FourHundredFiftyIsNotReducedFirst)
{
    // sin and cos of 450 degrees in doubles leave a residue that truncation
    // turns into one unit less than the exact quarter turn
    DbPoint p{1000000, 1000000};
    sel_transform_point(0, 0, 0, 0, 450.0, 0, &p);
    // The factor is pi / 180 as a double. The expected values follow the same double arithmetic,
    // truncating the finished sum once and not the two products separately.
    const double r = 450.0 * 0.017453292519943295;
    EXPECT_EQ(p.x, std::int32_t(1e6 * std::cos(r) - 1e6 * std::sin(r)));
    EXPECT_EQ(p.y, std::int32_t(1e6 * std::cos(r) + 1e6 * std::sin(r)));
    // At 90 the turn is exact, (x, y) to (-y, x), which gives the reference for the one-unit
    // comparison below.
    DbPoint q{1000000, 1000000};
    sel_transform_point(0, 0, 0, 0, 90.0, 0, &q);
    EXPECT_EQ(q.x, -1000000);
    EXPECT_EQ(q.y, 1000000);
    EXPECT_LE(std::abs(p.x - q.x), 1);
    EXPECT_LE(std::abs(p.y - q.y), 1);
}

TEST(ToolsTransform, RandomTurnsStayWithinOneUnitOfTheExactRotation)
{
    std::mt19937 gen(57);
    // Offsets from the base point reach 5e8, a turn stretches one axis to at most about 7.1e8, and
    // base and offset add 2e8 at most, so results stay well inside 32 bits.
    std::uniform_int_distribution<std::int32_t> coord(-400000000, 400000000);
    std::uniform_real_distribution<double> ang(-720.0, 720.0);
    std::uniform_int_distribution<int> mir(0, 2);
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t x = coord(gen), y = coord(gen), ox = coord(gen) / 4, oy = coord(gen) / 4;
        const std::int32_t dx = coord(gen) / 4, dy = coord(gen) / 4;
        const double a = ang(gen);
        const int m = mir(gen);
        // remainder gives the signed distance to the nearest multiple of 90. Angles this close may
        // be snapped to the exact turn, and at an offset of 5e8 even 0.0005 degrees shifts a point
        // by some 4,400 units, far past the tolerance.
        if (std::fabs(std::remainder(a, 90.0)) <= 0.002)
            continue;  // the exact quarter-turn path; checked above
        long double rx = (long double)x - ox, ry = (long double)y - oy;
        if (m == 1)
            ry = -ry;
        if (m == 2)
            rx = -rx;
        const long double r = (long double)a * 3.14159265358979323846264338327950288L / 180.0L;
        const long double ex = rx * cosl(r) - ry * sinl(r) + dx + ox;
        const long double ey = ry * cosl(r) + rx * sinl(r) + dy + oy;
        DbPoint p{x, y};
        sel_transform_point(dx, dy, ox, oy, a, m, &p);
        // Truncation drops less than one unit, so a whole unit is the widest gap allowed on either
        // axis.
        EXPECT_LE(std::fabs((double)(p.x - ex)), 1.0) << i << " angle " << a;
        EXPECT_LE(std::fabs((double)(p.y - ey)), 1.0) << i << " angle " << a;
    }
}

TEST(ToolsTransform, InverseBringsPointsBack)
{
    struct Inv {
        const char* name;
        double angle;
        std::int32_t mirror;
        // For a general angle, forward losses below one unit per axis turn back into less than
        // 1.42, and the second truncation adds less than one, so the whole-number difference
        // cannot pass 2.
        std::int32_t tolerance;  // the inverse truncates every turn but none
    } cases[] = {
        {"none", 0.0, 0, 0},   {"quarter", 90.0, 0, 1},    {"half, mirror 1", 180.0, 1, 1},
        {"270, mirror 2", 270.0, 2, 1}, {"30 degrees", 30.0, 0, 2}, {"123.4, mirror 1", 123.4, 1, 2},
        {"-77, mirror 2", -77.0, 2, 2},
    };
    for (const Inv& c : cases) {
        for (DbPoint start : {DbPoint{123456, -654321}, DbPoint{-5, 7}, DbPoint{0, 0}}) {
            DbPoint p = start;
            sel_transform_point(1000, -2000, 300, 400, c.angle, c.mirror, &p);
            // The inverse takes the same arguments as the forward call, not negated ones.
            sel_untransform_point(1000, -2000, 300, 400, c.angle, c.mirror, &p);
            EXPECT_LE(std::abs(p.x - start.x), c.tolerance) << c.name;
            EXPECT_LE(std::abs(p.y - start.y), c.tolerance) << c.name;
        }
    }
}

TEST(ToolsTransform, BoxCornersAreTransformedAndLeftUnordered)
{
    Box b{0, 20, 10, 0};  // left, top, right, bottom
    // The (minx, miny) and (maxx, maxy) corners are moved as two points, and the returned 10
    // equals the new maxy.
    EXPECT_EQ(sel_transform_box(0, 0, 0, 0, 90.0, 0, &b), 10);
    // (0, 0) -> (0, 0); (10, 20) -> (-20, 10)
    EXPECT_EQ(b.minx, 0);
    EXPECT_EQ(b.miny, 0);
    EXPECT_EQ(b.maxx, -20);
    EXPECT_EQ(b.maxy, 10);
    // Code that needs min below max has to order the box after this call; sel_symbol_place_box,
    // tested below, hands back an ordered one.
    EXPECT_GT(b.minx, b.maxx);
}

// Results lie from -0.000001 up to just under 359.999999. An angle within a millionth of a full
// turn therefore folds to just below zero: 359.9999995 becomes -0.0000005, next to 0 and not a
// turn away from it.
TEST(ToolsTransform, AngleNormalisationEdges)
{
    struct Norm {
        double in, out;
    } cases[] = {
        {-90.0, 270.0}, {720.0, 0.0},     {359.9999995, -0.0000005}, {-0.0000005, -0.0000005},
        {360.0, 0.0},   {45.0, 45.0},     {-720.5, 359.5},           {1e9 + 30.0, std::fmod(1e9 + 30.0, 360.0)},
    };
    for (const Norm& c : cases)
        EXPECT_NEAR(sel_angle_normalize(c.in), c.out, 1e-9) << c.in;
    for (double a = -1000.0; a < 1000.0; a += 0.37) {
        const double n = sel_angle_normalize(a);
        EXPECT_GE(n, -0.000001);
        EXPECT_LT(n, 360.0 - 0.000001);
        // A zero remainder shows that only whole turns were added or removed.
        EXPECT_NEAR(std::remainder(n - a, 360.0), 0.0, 1e-9);
    }
}

TEST(ToolsTransform, MirrorPointAboutTheOrigin)
{
    DbPoint p{3, 4};
    sel_mirror_point(&p, 1);
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, -4);
    // The calls build on each other: this one starts from (3, -4), so both mirrors together amount
    // to a half turn.
    sel_mirror_point(&p, 2);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, -4);
    sel_mirror_point(&p, 9);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, -4);
}

TEST(ToolsTransform, ComponentPlacementMirrorsTurnsAndMovesFromTheAnchor)
{
    FootprintDef fp{};
    fp.anchor_x = 100;
    fp.anchor_y = 200;
    Component c{};
    c.footprint = &fp;
    c.x = 1000;
    c.y = 2000;
    c.rotation = 90.0;
    c.mirror = 2;
    // offset (10, 5) from the anchor -> mirror 2 (-10, 5) -> turn (-5, -10)
    DbPoint p{110, 205};
    // The turned offset (-5, -10) is added to the component's position (1000, 2000), where the
    // anchor itself lands.
    sel_component_place_point(&c, &p);
    EXPECT_EQ(p.x, 995);
    EXPECT_EQ(p.y, 1990);
    std::int32_t x = 110, y = 205;
    sel_component_place_xy(&c, &x, &y);
    EXPECT_EQ(x, 995);
    EXPECT_EQ(y, 1990);

    PlacementTransform t;
    sel_placement_of_component(&c, &t);
    // The offset is position less anchor, 1000 - 100 and 2000 - 200, because the transform adds
    // the base point back after the turn.
    EXPECT_EQ(t.dx, 900);
    EXPECT_EQ(t.dy, 1800);
    EXPECT_EQ(t.ox, 100);
    EXPECT_EQ(t.oy, 200);
    EXPECT_EQ(t.angle, 90.0);
    EXPECT_EQ(t.mirror, 2);

    // without a footprint (or a component) the identity
    c.footprint = nullptr;
    // t still holds the values of the placed component, so an identity here means the call
    // overwrote them.
    sel_placement_of_component(&c, &t);
    DbPoint q{110, 205};
    sel_placement_apply(&t, &q);
    EXPECT_EQ(q.x, 110);
    EXPECT_EQ(q.y, 205);
    sel_placement_of_component(nullptr, &t);
    EXPECT_EQ(t.dx, 0);
    EXPECT_EQ(t.angle, 0.0);
    EXPECT_EQ(t.mirror, 0);
}

TEST(ToolsTransform, SymbolPlacementTurnsAboutItsOriginAndNormalisesBoxes)
{
    SymbolDef def{};
    def.ref_x = 50;
    def.ref_y = 60;
    SymbolInst inst{};
    inst.symbol = &def;
    inst.x = 1000;
    inst.y = 1000;
    inst.angle = 90.0;
    DbPoint p{60, 60};  // (10, 0) from the origin -> (0, 10)
    // The symbol's reference point (50, 60) lands on (1000, 1000), and the return value is the new
    // y.
    EXPECT_EQ(sel_symbol_place_point(&inst, &p), 1010);
    EXPECT_EQ(p.x, 1000);
    Box b{50, 80, 70, 60};  // offsets x 0..20, y 0..20
    // The turn maps x to -y, so y offsets 0..20 become x 980..1000 and x offsets 0..20 become y
    // 1000..1020. The return value is the ordered minx.
    EXPECT_EQ(sel_symbol_place_box(&inst, &b), 980);
    EXPECT_EQ(b.minx, 980);
    EXPECT_EQ(b.maxx, 1000);
    EXPECT_EQ(b.miny, 1000);
    EXPECT_EQ(b.maxy, 1020);
    PlacementTransform t;
    sel_placement_of_symbol(nullptr, &t);
    EXPECT_EQ(t.dx, 0);
    // An instance without a symbol gets a zero base point, as a null instance gets a zero offset.
    inst.symbol = nullptr;
    sel_placement_of_symbol(&inst, &t);
    EXPECT_EQ(t.ox, 0);
}

}  // namespace

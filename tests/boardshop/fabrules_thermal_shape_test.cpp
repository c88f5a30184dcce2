// The thermal-shape analysis read off the outlines of the thermal apertures
// (two and four ties, straight and turned by 45 degrees) against the
// shapes' own parameters; shapes that are no thermal; the tie width rule.
#include <gtest/gtest.h>

#include <cmath>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "fabrules/fabrules.h"

#include "aperture_shape_util.h"

namespace {

struct TsAnalysis {
    int ok = 0;
    DbPoint tie{0, 0};
    std::int32_t width = 0, length = 0;
    double first = 0, step = 0;
    int count = 0;
};

TsAnalysis ts_analyse(Aperture* a)
{
    TsAnalysis r;
    r.ok = stt_recognise_thermal(a, &r.tie, &r.width, &r.length, &r.first, &r.step, &r.count);
    return r;
}

// the angle brought into [0, period)
double ts_mod(double a, double period)
{
    a = std::fmod(a, period);
    return a < 0 ? a + period : a;
}

class ThermalShape : public ::testing::Test {
protected:
    void SetUp() override { apt_test::engine(); }
    void TearDown() override
    {
        for (Aperture* a : made)
            apt_delete(a);
    }
    AptThermalRound* round(int spokes, double spoke_angle, double rotation)
    {
        auto* t = static_cast<AptThermalRound*>(apt_create(kAptThermalRound));
        t->outer = 1000000;
        t->inner = 600000;
        t->gap = 100000;
        t->spokes = spokes;
        t->square_ends = 1;
        t->set_spoke_angle(spoke_angle);
        t->set_rotation(rotation);
        made.push_back(t);
        return t;
    }
    std::vector<Aperture*> made;
};

// The round thermals: two ties give step 180, four step 90; the tie width
// is the gap, the length the ring width, the first angle one of the ties.
TEST_F(ThermalShape, RoundThermalsReadAsTheirOwnParameters)
{
    struct Case {
        int spokes;
        double spoke, rotation;
        double step;
    };
    const Case cases[] = {
        {2, 0.0, 0.0, 180.0},
        {2, 0.0, 45.0, 180.0},
        {4, 0.0, 0.0, 90.0},
        {4, 0.0, 45.0, 90.0},
        {4, 45.0, 0.0, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spokes << " ties at " << c.spoke << " turned " << c.rotation);
        const TsAnalysis r = ts_analyse(round(c.spokes, c.spoke, c.rotation));
        ASSERT_EQ(r.ok, 1);
        EXPECT_EQ(r.count, c.spokes);
        EXPECT_DOUBLE_EQ(r.step, c.step);
        EXPECT_NEAR(ts_mod(r.first - c.spoke - c.rotation + 1.0, c.step), 1.0, 0.5) << r.first;
        EXPECT_NEAR(r.width, 100000, 2000);
        const std::int32_t ri = std::int32_t(std::lround(std::hypot(r.tie.x, r.tie.y)));
        EXPECT_NEAR(ri, 300000, 2000) << "the tie point lies on the inner radius";
        EXPECT_NEAR(r.length, 500000 - ri, 1);
    }
}

// A ring without a gap (one piece), a plain round flash and a donut are no
// thermals.
TEST_F(ThermalShape, ShapesWithoutTiesAreNoThermal)
{
    Aperture* pieces_one = round(0, 0.0, 0.0);
    Aperture* disc = apt_from_params(1, 500000, 0, 0.0, nullptr, nullptr);
    Aperture* donut = apt_from_params(7, 1000000, 600000, 0.0, nullptr, nullptr);
    made.push_back(disc);
    made.push_back(donut);
    for (Aperture* a : {pieces_one, disc, donut})
        EXPECT_EQ(ts_analyse(a).ok, 0);
    EXPECT_EQ(ts_analyse(nullptr).ok, 0);
}

// The square, square-round and simple thermals read as their own ties too;
// a ring cut once (one piece) or five times (five pieces) is no thermal.
TEST_F(ThermalShape, OtherThermalShapesAndPieceCounts)
{
    struct Case {
        const char* what;
        int type, spokes;
        double spoke;
        int count;  // 0: no thermal
        double step;
        std::int32_t width;
    };
    const Case cases[] = {
        {"square, four ties", kAptThermalSquare, 4, 0.0, 4, 90.0, 100000},
        {"square, four ties at 45", kAptThermalSquare, 4, 45.0, 4, 90.0, 100000},
        {"square, two ties", kAptThermalSquare, 2, 0.0, 2, 180.0, 100000},
        {"square-round, four ties", kAptThermalSqRound, 4, 0.0, 4, 90.0, 100000},
        {"square-round, four ties at 45", kAptThermalSqRound, 4, 45.0, 4, 90.0, 100000},
        {"round, one cut", kAptThermalRound, 1, 0.0, 0, 0.0, 0},
        {"round, five pieces", kAptThermalRound, 5, 0.0, 0, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* t = static_cast<AptThermalRound*>(apt_create(c.type));
        t->outer = 1000000;
        t->inner = 600000;
        t->gap = 100000;
        t->spokes = c.spokes;
        t->square_ends = 1;
        t->set_spoke_angle(c.spoke);
        made.push_back(t);
        const TsAnalysis r = ts_analyse(t);
        ASSERT_EQ(r.ok, c.count ? 1 : 0);
        if (!c.count)
            continue;
        EXPECT_EQ(r.count, c.count);
        EXPECT_DOUBLE_EQ(r.step, c.step);
        EXPECT_NEAR(ts_mod(r.first - c.spoke + 1.0, c.step), 1.0, 0.5) << r.first;
        EXPECT_NEAR(r.width, c.width, 2000);
    }
    // the simple thermal: four ties from 45 degrees, half the ring wide
    Aperture* simple = apt_from_params(5, 1000000, 600000, 0.0, nullptr, nullptr);
    made.push_back(simple);
    const TsAnalysis r = ts_analyse(simple);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.count, 4);
    EXPECT_DOUBLE_EQ(r.step, 90.0);
    EXPECT_NEAR(ts_mod(r.first - 45.0 + 1.0, 90.0), 1.0, 0.5) << r.first;
    EXPECT_NEAR(r.width, 200000, 2000);
}

TEST(ThermalTieWidthRule, PercentOfTheSizePlusTheBase)
{
    EXPECT_EQ(dff_tie_width(50, 0, 1000), 500);
    EXPECT_EQ(dff_tie_width(50, 0, 999), 499);
    EXPECT_EQ(dff_tie_width(50, 200, 999), 699);
}

}  // namespace

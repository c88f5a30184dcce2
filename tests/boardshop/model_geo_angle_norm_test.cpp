// The constant-time angle ranges: for ordinary angles each gives exactly
// what the stepping loop it replaces gives (zero's sign included), and for
// huge and non-finite angles a finite value in range at once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "model/angle_norm.h"
#include "model/model.h"

namespace {

// The loops as they stood, for reference (ordinary values only).
double loop_raise(double a, double p, double lo)
{
    // Stops at lo or above, so lo itself stays, and a value already above lo is not brought down.
    while (a < lo)
        a += p;
    return a;
}
double loop_raise_past(double a, double p, double lo)
{
    // Differs from loop_raise on the bound itself: with lo = 0, an angle of 0 becomes a full turn.
    while (a <= lo)
        a += p;
    return a;
}
double loop_lower(double a, double p, double hi)
{
    // The result lies strictly below hi, so 360 with hi = 360 becomes 0.
    while (a >= hi)
        a -= p;
    return a;
}
double loop_lower_to(double a, double p, double hi)
{
    // Here hi is allowed to stay: 180 with hi = 180 is unchanged, where loop_lower would give
    // -180.
    while (a > hi)
        a -= p;
    return a;
}
double loop_lower_from(double a, double p, double lo)
{
    // Looks one step ahead and stops before falling below lo. With lo = -1e-6 the angle
    // 359.9999999 still steps down, to about -1e-7, so a hair under a full turn counts as zero.
    while (a - p >= lo)
        a -= p;
    return a;
}

// Pairs a constant-time function with the loop it must equal. The third argument is a lower or an
// upper bound depending on the pair, so a row must not mix functions of different kinds.
struct Form {
    const char* name;
    double (*fast)(double, double, double);
    double (*loop)(double, double, double);
    double period;
    double bound;
};

const Form kForms[] = {
    {"raise 360 0", angle_raise, loop_raise, 360.0, 0.0},
    {"raise 360 -1e-6", angle_raise, loop_raise, 360.0, -1e-6},
    {"raise 360 -180", angle_raise, loop_raise, 360.0, -180.0},
    {"raise past 360 0", angle_raise_past, loop_raise_past, 360.0, 0.0},
    {"raise past 360 1e-6", angle_raise_past, loop_raise_past, 360.0, 1e-6},
    {"lower 360 360", angle_lower, loop_lower, 360.0, 360.0},
    {"lower 360 0", angle_lower, loop_lower, 360.0, 0.0},
    {"lower 360 360-1e-6", angle_lower, loop_lower, 360.0, 360.0 - 1e-6},
    {"lower to 360 180", angle_lower_to, loop_lower_to, 360.0, 180.0},
    {"lower to 360 360", angle_lower_to, loop_lower_to, 360.0, 360.0},
    {"lower from 360 -1e-6", angle_lower_from, loop_lower_from, 360.0, -1e-6},
    {"raise 2pi 0", angle_raise, loop_raise, 2 * M_PI, 0.0},
    {"raise past 2pi 0", angle_raise_past, loop_raise_past, 2 * M_PI, 0.0},
    {"lower 2pi 2pi", angle_lower, loop_lower, 2 * M_PI, 2 * M_PI},
    {"lower 2pi 0", angle_lower, loop_lower, 2 * M_PI, 0.0},
    {"lower to 2pi 0", angle_lower_to, loop_lower_to, 2 * M_PI, 0.0},
    {"raise pi 0", angle_raise, loop_raise, M_PI, 0.0},
};

bool same(double a, double b)
{
    // Plain == holds 0.0 and -0.0 equal, so the sign bits are compared as well.
    return a == b && std::signbit(a) == std::signbit(b);
}

TEST(AngleNorm, OrdinaryAnglesAsTheLoopsGiveThem)
{
    std::vector<double> values = {0.0, -0.0, 1e-20, -1e-20, 1e-6, -1e-6, 0.5, -0.5, 90.0, -90.0, 179.9999,
                                  180.0, -180.0, 359.9999999, 360.0, -360.0, 360.0 - 1e-7, 720.0, -720.0,
                                  1080.0, 1000.1, -1000.1, 12345.678, -12345.678, M_PI, -M_PI, 2 * M_PI,
                                  -2 * M_PI, 3 * M_PI, -3 * M_PI};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> turns(-3000.0, 3000.0);
    for (int i = 0; i < 2000; ++i)
        values.push_back(turns(rng));
    // Whole turns land exactly on the bounds, where >= and > part ways; random values would hardly
    // ever hit them.
    for (int i = -8; i <= 8; ++i)
        values.push_back(360.0 * i);
    // The comparison is exact, with no tolerance: a fast form that is off in the last bit fails.
    for (const Form& f : kForms) {
        for (double v : values) {
            // radian loops step inexactly over many turns: compare those within two turns
            if (f.period != 360.0 && std::fabs(v) > 2 * f.period)
                continue;
            const double want = f.loop(v, f.period, f.bound);
            const double got = f.fast(v, f.period, f.bound);
            EXPECT_TRUE(same(got, want)) << f.name << " of " << v << ": " << got << " for " << want;
        }
    }
}

TEST(AngleNorm, HugeAndNonFiniteAnglesGiveAFiniteValueInRange)
{
    // The reference loops cannot be used here: at 1e308 adding 360 changes nothing, and they would
    // never end. The results are checked against their ranges instead.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {1e12, -1e12, 4.6e18, -4.6e18, 1e308, -1e308, std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(), inf, -inf, nan};
    for (double v : values) {
        const double norm = angle_norm_360(v);
        EXPECT_TRUE(std::isfinite(norm) && norm >= 0.0 && norm < 360.0) << v << " gave " << norm;
        const double raised = angle_raise(v, 360.0, -180.0);
        EXPECT_TRUE(std::isfinite(raised) && raised >= -180.0) << v << " gave " << raised;
        // Raising leaves large positive values where they are, so the upper limit holds just for
        // angles that started below -180 or count as 0.
        if (v < -180.0 || !std::isfinite(v)) {
            EXPECT_LT(raised, 180.0) << v;
        }
        const double past = angle_raise_past(v, 2 * M_PI, 0.0);
        EXPECT_TRUE(std::isfinite(past) && past > 0.0) << v << " gave " << past;
        const double lowered = angle_lower_to(v, 360.0, 180.0);
        EXPECT_TRUE(std::isfinite(lowered) && lowered <= 180.0) << v << " gave " << lowered;
        const double from = angle_lower_from(v, 360.0, -1e-6);
        // One more turn down must fall below the bound, which shows that the lowering went as far
        // as it may.
        EXPECT_TRUE(std::isfinite(from) && from - 360.0 < -1e-6) << v << " gave " << from;
        const double wrapped = geo_angle_wrap(v, 360.0);
        // The wrap is checked with a margin of 0.001 at both ends, not as a half-open range like
        // angle_norm_360.
        EXPECT_TRUE(std::isfinite(wrapped) && wrapped >= -0.001 && wrapped <= 360.001) << v << " gave " << wrapped;
    }
    // a non-finite angle counts as 0
    EXPECT_EQ(angle_norm_360(nan), 0.0);
    EXPECT_EQ(angle_norm_360(inf), 0.0);
    // Counted as 0, the angle sits on a bound that must be passed: lowering strictly below 0 gives
    // -360, and raising past 0 gives 360.
    EXPECT_EQ(angle_lower(nan, 360.0, 0.0), -360.0);
    EXPECT_EQ(angle_raise_past(-inf, 360.0, 0.0), 360.0);
    // the remainder is exact: 1e12 degrees is 1e12 mod 360 = 280
    EXPECT_EQ(angle_norm_360(1e12), 280.0);
    // The negative twin leaves -280, and one turn more makes 80.
    EXPECT_EQ(angle_norm_360(-1e12), 80.0);
}

TEST(AngleNorm, WholeNumbersAsTheLoopsGiveThem)
{
    // The same stopping rules in whole numbers, where every step is exact, so plain equality is
    // enough.
    auto loop_raise_w = [](long long a, long long p, long long lo) {
        while (a < lo)
            a += p;
        return a;
    };
    auto loop_lower_to_w = [](long long a, long long p, long long hi) {
        while (a > hi)
            a -= p;
        return a;
    };
    for (long long v = -20000; v <= 20000; v += 7) {
        EXPECT_EQ(angle_raise_whole(v, 3600, -1800), loop_raise_w(v, 3600, -1800)) << v;
        EXPECT_EQ(angle_lower_to_whole(v, 3600, 1800), loop_lower_to_w(v, 3600, 1800)) << v;
        EXPECT_EQ(angle_raise_whole(v, 360, 0), loop_raise_w(v, 360, 0)) << v;
        EXPECT_EQ(angle_lower_to_whole(v, 360, 360), loop_lower_to_w(v, 360, 360)) << v;
    }
    // At the ends of the type a careless step overflows: the lowest value has no positive
    // counterpart, and the distance from it to a bound may not fit.
    const long long big = std::numeric_limits<long long>::max();
    const long long low = std::numeric_limits<long long>::min();
    EXPECT_LE(angle_lower_to_whole(big, 3600, 1800), 1800);
    EXPECT_GE(angle_raise_whole(low, 3600, -1800), -1800);
    // Together with the line above this pins the result to one period, from -1800 up to but not
    // including 1800.
    EXPECT_LT(angle_raise_whole(low, 3600, -1800), 1800);
}

}  // namespace

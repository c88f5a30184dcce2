// Units and number text: conversions with their rounding, clamping and flag,
// the fixed, trimmed and paired texts, reading numbers, and the current unit
// and resolution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "frame/frame.h"
#include "model/model.h"

namespace {

// Owns both objects so they live and end together: app holds only the raw pointer taken from
// settings.get(). A test reads back through settings what a call changed through app.
struct State {
    std::unique_ptr<AppState> app = std::make_unique<AppState>();
    std::unique_ptr<Settings> settings = std::make_unique<Settings>();
    State(int unit, int resolution)
    {
        app->settings = settings.get();
        settings->unit_system = unit;
        settings->resolution = resolution;
    }
};

TEST(Units, ToDatabaseRoundsAndClamps)
{
    // The rows fix the scales: one of unit 0 is 12700 steps, one of unit 1 is 500000 and unit 3 is
    // one to one. Code 7 converts like code 0. Halves round away from zero, so -0.5 gives -1. The
    // limit is 715000000 either way and still counts as in range: 1430 * 500000 lands on it with
    // flag 0, while 56300 * 12700 = 715010000 is clamped with flag 1.
    struct Case {
        double value;
        int unit;
        std::int32_t want;
        int flag;
    } cases[] = {
        {1.0, 0, 12700, 0},         {0.001, 1, 500, 0},          {0.5, 3, 1, 0},
        {-0.5, 3, -1, 0},           {0.49, 3, 0, 0},             {56300.0, 0, 715000000, 1},
        {-56300.0, 0, -715000000, 1}, {715000000.0 / 12700.0, 0, 715000000, 0},
        {1.0, 7, 12700, 0},         {1430.0, 1, 715000000, 0},   {1e300, 2, 715000000, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit_to_db(c.value, c.unit), c.want) << c.value << " " << c.unit;
        // The flag describes the latest conversion only, so it has to be read before another one
        // runs.
        EXPECT_EQ(unit_out_of_range(), c.flag) << c.value;
    }
    // A clamp sets the flag and the next conversion in range clears it.
    unit_to_db(56300.0, 0);
    EXPECT_EQ(unit_out_of_range(), 1);
    unit_to_db(1.0, 0);
    EXPECT_EQ(unit_out_of_range(), 0);
    EXPECT_DOUBLE_EQ(unit_from_db(25400, 0), 2.0);
    // 12700 * 25 / 10 = 31750 is 2.5 of unit 0, which makes 25 steps at ten steps per unit.
    EXPECT_EQ(unit_from_db_steps(12700 * 25 / 10, 0, 10), 25);
    EXPECT_EQ(unit_parse_to_db("1.5", 1), 750000);
    // Leading text is not skipped here, unlike in num_parse_pair, which reads 1.5 from the same
    // string.
    EXPECT_EQ(unit_parse_to_db("X=1.5", 1), 0);
    // 5000 * 5000 = 25000000 is held at 10000000; smaller products pass unchanged.
    EXPECT_EQ(unit_capped_product(5000, 5000), 10000000);
    EXPECT_EQ(unit_capped_product(100, 100), 10000);
    EXPECT_EQ(unit_default_resolution(0), 10);
    for (int u : {1, 2, 3})
        EXPECT_EQ(unit_default_resolution(u), 100);
}

TEST(Units, Texts)
{
    // Counts the zeros of a power of ten; any other resolution, such as 1234, gives no decimals.
    EXPECT_EQ(unit_decimals(1000), 3);
    EXPECT_EQ(unit_decimals(1234), 0);
    EXPECT_EQ(unit_decimals(10000000), 7);
    EXPECT_EQ(unit_decimals(1), 0);
    // The trimmed text has at least the decimals of the resolution and adds more when the value
    // needs them: -0.125 at resolution 10 stays "-0.125", where the fixed text cuts it to "-0.1".
    // It still stops at seven decimals in the 1.23456789 row.
    struct Case {
        double value;
        int resolution;
        const char* trimmed;
        const char* fixed;
    } cases[] = {
        {2.5, 1000, "2.500", "2.500"},
        {2.5, 1, "2.5", "2"},  // printf rounds half to even
        {2.0, 1, "2", "2"},
        {1.23456789, 10000000, "1.2345679", "1.2345679"},
        {2.5, 100, "2.50", "2.50"},
        {-0.125, 10, "-0.125", "-0.1"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(unit_format_trimmed(c.value, c.resolution), c.trimmed) << c.value;
        EXPECT_STREQ(unit_format_fixed(c.value, c.resolution), c.fixed) << c.value;
    }
    EXPECT_STREQ(unit_format_xy_trimmed(12700, -25400, 0, 10), "1.0:-2.0");
    EXPECT_STREQ(unit_format_xy(500000, 250000, 1, 100), "1.00:0.50");
    EXPECT_STREQ(unit_format_whole(19050, 0), "2");
    // The input is 2 squares of unit 1, so this text carries a factor of a million over the
    // squared unit.
    EXPECT_STREQ(unit_format_area(500000.0 * 500000.0 * 2, 1, 100), "2000000.00");
    // Every text stays inside its buffer, whatever the value.
    for (double v : {1e300, -1e300, HUGE_VAL, std::nan("")}) {
        // Printed in full with seven decimals, 1e300 would need over 300 characters, so the limit
        // has to be enforced and not assumed.
        EXPECT_LT(std::strlen(unit_format_fixed(v, 10000000)), 80u);
        EXPECT_LT(std::strlen(unit_format_trimmed(v, 1)), 80u);
        EXPECT_LT(std::strlen(unit_format_db_f(v, 3, 10000000)), 80u);
        EXPECT_LT(std::strlen(unit_format_area(v, 3, 10000000)), 80u);
    }
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    EXPECT_LT(std::strlen(unit_format_xy(2147483647, -2147483647 - 1, 3, 10000000)), 80u);
}

TEST(Units, ReadingNumbers)
{
    // Starting at 7 makes writes visible: a single number fills both outputs, and text without
    // digits sets both to zero.
    double a = 7, b = 7;
    EXPECT_EQ(num_parse_pair("X=1.5", &a, &b), 1);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 1.5);
    EXPECT_EQ(num_parse_pair("1,2", &a, &b), 2);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(num_parse_pair("no digits", &a, &b), 0);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    double v = 3;
    int index = -1;
    // Returns the length of the number, 5 for "-12.5", and sets index just past it: 2 + 5 = 7.
    EXPECT_EQ(num_parse_field("ab-12.5cd", &v, &index), 5);
    EXPECT_EQ(v, -12.5);
    EXPECT_EQ(index, 7);
    v = 3;
    EXPECT_EQ(num_parse_field("x - y", &v, &index), 1);  // a lone sign reads as nothing
    // Without a number the output keeps its old value, whereas num_parse_pair would zero it.
    EXPECT_EQ(v, 3.0);
    EXPECT_EQ(num_parse_field("", &v, &index), 0);
    // A number longer than the copy bound is skipped whole and still read.
    std::string longer = "=" + std::string(5000, '1') + ";2";
    EXPECT_EQ(num_parse_field(longer.c_str(), &v, &index), 5000);
    // One character for "=" plus 5000 digits puts index on the ";", which lets the pair reader go
    // on to the 2.
    EXPECT_EQ(index, 5001);
    // Only a lower bound is checked, since 5000 digits are far beyond the range of a double.
    EXPECT_GT(v, 1e60);
    EXPECT_EQ(num_parse_pair(longer.c_str(), &a, &b), 2);
    EXPECT_EQ(b, 2.0);
    std::int32_t x, y;
    EXPECT_EQ(unit_parse_pair_to_db("1.5", &x, &y, 0), 1);
    EXPECT_EQ(x, 19050);
    EXPECT_EQ(y, 19050);
}

TEST(Units, CurrentUnitAndResolution)
{
    State s(0, 10);
    EXPECT_STREQ(unit_format_xy_cur_trimmed(s.app.get(), 12700, -25400), "1.0:-2.0");
    EXPECT_EQ(unit_to_db_cur(s.app.get(), 1.0), 12700);
    EXPECT_EQ(unit_set_current(s.app.get(), 1), 1);
    EXPECT_EQ(s.settings->unit_system, 1);
    EXPECT_EQ(mc_setunit(s.app.get(), 2), 1);
    EXPECT_EQ(s.settings->unit_system, 2);
    // Codes outside 0..3 are refused and change nothing.
    for (int bad : {4, -1, 99}) {
        EXPECT_EQ(unit_set_current(s.app.get(), bad), 0);
        EXPECT_EQ(s.settings->unit_system, 2);
    }
    // Back to unit 0, because the texts and the grid values below count on 12700 steps per unit.
    EXPECT_EQ(unit_set_current(s.app.get(), 0), 1);
    EXPECT_EQ(mc_setresolution(s.app.get(), 1), 1);
    EXPECT_EQ(s.settings->resolution, 1);
    // 19050 is 1.5 units, shown without decimals as "2".
    EXPECT_STREQ(unit_format_db_cur(s.app.get(), 19050), "2");
    EXPECT_STREQ(unit_format_xy_cur(s.app.get(), 12700, 25400), "1:2");
    // A resolution that is no power of ten is kept, and shows no decimals.
    EXPECT_EQ(unit_set_resolution(s.app.get(), 1234), 1);
    EXPECT_EQ(s.settings->resolution, 1234);
    EXPECT_STREQ(unit_format_db_cur(s.app.get(), 12700), "1");
    std::int32_t x, y;
    EXPECT_EQ(unit_parse_grid_text(s.app.get(), "2:3", &x, &y), 2);
    EXPECT_EQ(x, 25400);
    EXPECT_EQ(y, 38100);
    EXPECT_EQ(unit_set_current(nullptr, 0), 0);
}

}  // namespace

// The view transform's rounding: scaled offsets half away from zero, held
// in 32 bits, on both sides of the range where no clamp can apply.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "display_draw_util.h"

namespace {

// The transform written out step by step, for a view without rotation,
// matrix or mirror: offset, scale, round half away from zero, clamp.
std::int64_t xround_reference(double v)
{
    double r = v >= 0 ? v + 0.5 : v - 0.5;
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483647.0)
        return -2147483647;
    return std::int64_t(r);
}

}  // namespace

TEST(DrawXformRound, OffsetsRoundHalfAwayFromZeroOnEitherSideOfTheClamp)
{
    dev_limits_set(1);
    struct Case {
        const char* what;
        double scale;
        std::int32_t dx, dy;  // from the world centre
    };
    const Case cases[] = {
        {"half up", 0.5, 1, 3},
        {"half down", 0.5, -1, -3},
        {"just below half", 0.25, 1, -1},
        {"three quarters", 0.25, 3, -3},
        {"zero", 0.5, 0, 0},
        {"whole pixels", 2.0, 7, -7},
        {"a view's scale", 1.0 / 6604.0, 3302, -9906},
        {"a fine scale", 1.0 / 127.0, 190500, -63500},
        {"just inside the plain range", 0.5, 1999999998, -1999999998},
        {"half at the plain range's edge", 0.5, 1999999999, -1999999999},
        {"just beyond the plain range", 0.5, 2000000001, -2000000001},
        {"far beyond", 4.0, 2000000000, -2000000000},
    };
    for (const Case& c : cases) {
        ViewXform t{};
        t.scale_x = t.scale_y = c.scale;
        t.centre_x = 100;
        t.centre_y = -50;
        t.device_cx = 960;
        t.device_cy = 540;
        t.flip_y = 1;
        const std::int32_t x = std::int32_t(std::int64_t(c.dx) + 100), y = std::int32_t(std::int64_t(c.dy) - 50);
        std::int32_t px = 0, py = 0;
        draw_xform_point(x, y, &px, &py, &t);
        const std::int64_t sx = xround_reference((double(x) - 100) * c.scale);
        const std::int64_t sy = xround_reference((double(y) + 50) * c.scale);
        const std::int64_t ex = 960 + sx, ey = 540 - sy;
        if (ex >= -2147483647 && ex <= 2147483647 && ey >= -2147483647 && ey <= 2147483647) {
            EXPECT_EQ(px, ex) << c.what;
            EXPECT_EQ(py, ey) << c.what;
        } else {
            // pulled in to the limit square along the line from the device origin
            EXPECT_TRUE(std::llabs(px) == 2147483647 || std::llabs(py) == 2147483647) << c.what;
        }
    }
    dev_limits_set(0);
}

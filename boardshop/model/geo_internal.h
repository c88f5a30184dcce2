// Conversions shared by the geometry, unit and clipping files of this folder:
// how a double becomes a 32-bit database coordinate. Private to model/.
#pragma once

#include <cmath>
#include <cstdint>

namespace geo {

// The database limit: every coordinate a double turns into is first clamped
// to it, so that no conversion to 32 bits goes out of range. NaN gives 0.
constexpr double kLimit = 715000000.0;

inline double clamp_limit(double v)
{
    if (std::isnan(v))
        return 0.0;
    if (v > kLimit)
        return kLimit;
    if (v < -kLimit)
        return -kLimit;
    return v;
}

// Toward zero.
inline std::int32_t trunc32(double v)
{
    return static_cast<std::int32_t>(clamp_limit(v));
}

// Half away from zero: 0.5 more for a non-negative value, 0.5 less for a
// negative one, then toward zero.
inline std::int32_t round32(double v)
{
    v = clamp_limit(v);
    return static_cast<std::int32_t>(v >= 0.0 ? v + 0.5 : v - 0.5);
}

// The zero of a double.
constexpr double kEps = 1e-6;

}  // namespace geo

// Teardrop geometry: plain functions of points in design units.
#include <cstdlib>

#include "pads/pads_internal.h"

int td_points_apart_half_mil(std::int32_t px, std::int32_t py, std::int32_t qx, std::int32_t qy)
{
    // half a mil is 6,350 design units
    return std::llabs(std::int64_t(px) - qx) / 12700.0 >= 0.5 || std::llabs(std::int64_t(py) - qy) / 12700.0 >= 0.5
               ? 1
               : 0;
}

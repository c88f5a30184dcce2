// Custom-aperture geometry of the CAD importers' pad shapes: rounded
// rectangles, ellipses, mounting holes, the four- and two-spoke thermals and
// free polygons, built about the origin into a CAP's geometry list.
#include <cmath>

#include "aperture/aperture.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// The two ring segments between spokes along the x axis (turned a quarter
// when vertical): the upper one from the right spoke to the left, and the
// lower one its half-turn.
int cap_two_spokes(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside,
                   std::int32_t spoke, bool vertical)
{
    const double s = spoke / 2.0, ro = outside / 2.0, ri = inside / 2.0;
    if (ro <= s)
        return 0;  // the spokes cover the whole ring
    const auto xo = std::int32_t(std::sqrt(ro * ro - s * s));
    const auto xi = ri > s ? std::int32_t(std::sqrt(ri * ri - s * s)) : 0;
    const auto ys = std::int32_t(s);
    DbPoint upper[4] = {{xi, ys}, {xo, ys}, {-xo, ys}, {-xi, ys}};
    for (int half = 0; half < 2; ++half) {
        DbPoint p[4];
        for (int k = 0; k < 4; ++k) {
            DbPoint q = half ? DbPoint{-upper[k].x, -upper[k].y} : upper[k];
            p[k] = vertical ? DbPoint{-q.y, q.x} : q;
        }
        ListHead* ring = shp_ring_sector(p, 0, 0);
        if (!ring || !geo_add_polygon(state, items, 0, ring))
            return 2;
    }
    return 0;
}

}  // namespace

int cap_add_rounded_rect(AppState* state, ListHead* items, std::int32_t width, std::int32_t height,
                         std::int32_t radius)
{
    if (width / 2 - radius < 1 || height / 2 - radius < 1)
        return 0;
    return shp_add_rounded_rect(state, items, width, height, radius);
}

int cap_add_ellipse(AppState* state, ListHead* items, std::int32_t width, std::int32_t height)
{
    return shp_add_ellipse(state, items, width, height) == 0 ? 0 : 1;
}

int cap_add_mounting_hole(AppState* state, ListHead* items, std::int32_t radius, std::int32_t x, std::int32_t y,
                          std::int32_t line_width)
{
    return shp_add_target(state, items, radius, x, y, line_width);
}

int cap_add_thermal_45(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside,
                       std::int32_t spoke)
{
    return shp_add_thermal_diag(state, items, outside, spoke, inside, 0, 0);
}

int cap_add_thermal_90(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside,
                       std::int32_t spoke)
{
    return shp_add_thermal_axis(state, items, outside, spoke, inside, 0, 0);
}

int cap_add_thermal_2(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside, std::int32_t spoke)
{
    return cap_two_spokes(state, items, outside, inside, spoke, false);
}

int cap_add_thermal_2_90(AppState* state, ListHead* items, std::int32_t outside, std::int32_t inside,
                         std::int32_t spoke)
{
    return cap_two_spokes(state, items, outside, inside, spoke, true);
}

Item* cap_add_polygon(AppState* state, ListHead* items, int clear, ListHead* vertices)
{
    return geo_add_polygon(state, items, clear, vertices);
}

void cap_rotate(CapRec* cap, double angle) { cap_transform(cap, angle, 0, 1.0); }

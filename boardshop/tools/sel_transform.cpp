// The one integer point transform of every edit and placement: mirror, then
// rotate about a base point, then offset; its inverse, boxes, the angle
// normalisation, and the placement of footprint and symbol coordinates.
#include <cassert>
#include <cmath>
#include <cstdint>

#include "display/display.h"
#include "display/symbols/symbols.h"
#include "design/footprint.h"
#include "model/model.h"
#include "model/records.h"
#include "tools/tools.h"
#include "model/angle_norm.h"

namespace {

// Points are changed in place, and the placement half reduces to the same arithmetic as the edits.
// A component or symbol instance is turned into a PlacementTransform, which sel_placement_apply
// feeds to sel_transform_point. Differences and sums are formed in 64 bits and clamped only when
// stored, so extreme coordinates stick at the 32-bit limits. No state is kept between calls: a
// placement is rebuilt from its instance each time a point is placed.
constexpr double kSelRadPerDeg = 0.017453292519943295;
// A rotation within this of a quarter or half turn is done exactly.
constexpr double kSelQuarterTol = 0.001;
// The normalised angle lies in [-kSelNormTol, 360 - kSelNormTol).
constexpr double kSelNormTol = 0.000001;

// Truncated toward zero and held inside 32 bits (a coordinate far outside
// the database cannot wrap around into it).
std::int64_t sel_trunc64(double v)
{
    // Only NaN differs from itself. It passes both range tests below, and casting it to an integer
    // is undefined.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483648LL;
    return std::int64_t(v);
}

std::int32_t sel_to32(std::int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return std::int32_t(v);
}

// The comparison does not wrap around a full turn, so callers test both names of a direction, such
// as 270 and -90.
bool sel_near(double angle, double value) { return std::fabs(angle - value) <= kSelQuarterTol; }

}  // namespace

std::int32_t sel_transform_point(std::int32_t dx, std::int32_t dy, std::int32_t ox, std::int32_t oy, double angle,
                                 std::int32_t mirror, DbPoint* point)
{
    assert(point);
    std::int64_t rx = std::int64_t(point->x) - ox;
    std::int64_t ry = std::int64_t(point->y) - oy;
    // Mirroring works on base-relative values, so the axis runs through the base point: 1 flips y,
    // 2 flips x, anything else leaves both. It must precede the turn, since swapping the two gives
    // a different result at 90 degrees.
    if (mirror == 1)
        ry = -ry;
    else if (mirror == 2)
        rx = -rx;
    std::int64_t nx, ny;
    if (sel_near(angle, 0.0) || sel_near(angle, 360.0)) {
        nx = rx;
        ny = ry;
    } else if (sel_near(angle, 90.0) || sel_near(angle, -270.0)) {
        // A quarter turn is counterclockwise with y up: relative (10, 3) becomes (-3, 10), with no
        // rounding.
        nx = -ry;
        ny = rx;
    } else if (sel_near(angle, 180.0) || sel_near(angle, -180.0)) {
        nx = -rx;
        ny = -ry;
    } else if (sel_near(angle, 270.0) || sel_near(angle, -90.0)) {
        nx = ry;
        ny = -rx;
    } else {
        const double r = angle * kSelRadPerDeg;
        const double c = std::cos(r), s = std::sin(r);
        // Fractions are dropped, not rounded: relative (10, 0) at 45 degrees gives 7.07 on each
        // axis, stored as 7.
        nx = sel_trunc64(double(rx) * c - double(ry) * s);
        ny = sel_trunc64(double(ry) * c + double(rx) * s);
    }
    point->x = sel_to32(nx + dx + ox);
    point->y = sel_to32(ny + dy + oy);
    return point->y;
}

void sel_untransform_point(std::int32_t dx, std::int32_t dy, std::int32_t ox, std::int32_t oy, double angle,
                           std::int32_t mirror, DbPoint* point)
{
    assert(point);
    // The steps run backwards: the offset and base come off first, then the turn by the negated
    // angle, and the mirror last, while values are still relative to the base. A mirror is its own
    // inverse, so oy - y undoes it.
    const double rx = double(std::int64_t(point->x) - dx - ox);
    const double ry = double(std::int64_t(point->y) - dy - oy);
    const double r = angle * -kSelRadPerDeg;
    const double c = std::cos(r), s = std::sin(r);
    const std::int64_t x = sel_trunc64(rx * c - ry * s);
    const std::int64_t y = sel_trunc64(ry * c + rx * s);
    if (mirror == 1) {
        point->x = sel_to32(x + ox);
        point->y = sel_to32(oy - y);
    } else if (mirror == 2) {
        point->x = sel_to32(ox - x);
        point->y = sel_to32(y + oy);
    } else {
        point->x = sel_to32(x + ox);
        point->y = sel_to32(y + oy);
    }
}

std::int32_t sel_transform_box(std::int32_t dx, std::int32_t dy, std::int32_t ox, std::int32_t oy, double angle,
                               std::int32_t mirror, Box* box)
{
    assert(box);
    DbPoint ll{box->minx, box->miny}, ur{box->maxx, box->maxy};
    // Only two opposite corners are carried through. Box (0, 0)-(10, 4) turned 90 degrees about
    // the origin ends with minx 0 and maxx -4.
    sel_transform_point(dx, dy, ox, oy, angle, mirror, &ll);
    sel_transform_point(dx, dy, ox, oy, angle, mirror, &ur);
    // not re-ordered: a caller that needs a valid box normalises it
    box->minx = ll.x;
    box->miny = ll.y;
    box->maxx = ur.x;
    box->maxy = ur.y;
    return box->maxy;
}

double sel_angle_normalize(double angle)
{
    // No number of whole turns brings an infinity into range.
    if (!std::isfinite(angle))
        return 0.0;
    angle = angle_raise(angle, 360.0, -kSelNormTol);
    angle = angle_lower_from(angle, 360.0, -kSelNormTol);
    return angle;
}

void sel_mirror_point(DbPoint* point, std::int32_t mirror)
{
    assert(point);
    // This flips about the coordinate axis, not a base point. Negating in 64 bits lets the lowest
    // 32-bit value clamp to the highest instead of overflowing.
    if (mirror == 1)
        point->y = sel_to32(-std::int64_t(point->y));
    else if (mirror == 2)
        point->x = sel_to32(-std::int64_t(point->x));
}

PlacementTransform* sel_placement_clear(PlacementTransform* out)
{
    assert(out);
    *out = PlacementTransform{};
    return out;
}

PlacementTransform* sel_placement_of_component(Component* component, PlacementTransform* out)
{
    sel_placement_clear(out);
    if (!component || !component->footprint)
        return out;
    const FootprintDef* fp = component->footprint;
    // The anchor must land on the component's position: with anchor x 100 and component x 500, dx
    // is 400, and an unturned, unmirrored footprint x of 130 lands at 530.
    out->dx = sel_to32(std::int64_t(component->x) - fp->anchor_x);
    out->dy = sel_to32(std::int64_t(component->y) - fp->anchor_y);
    out->ox = fp->anchor_x;
    out->oy = fp->anchor_y;
    out->angle = component->rotation;
    out->mirror = component->mirror;
    return out;
}

PlacementTransform* sel_placement_of_symbol(SymbolInst* instance, PlacementTransform* out)
{
    sel_placement_clear(out);
    if (!instance || !instance->symbol)
        return out;
    std::int32_t sx = 0, sy = 0;
    sym_origin(instance->symbol, &sx, &sy);
    out->dx = sel_to32(std::int64_t(instance->x) - sx);
    out->dy = sel_to32(std::int64_t(instance->y) - sy);
    out->ox = sx;
    out->oy = sy;
    // No mirror is taken from the instance, so that field keeps its cleared value.
    out->angle = instance->angle;
    return out;
}

std::int32_t sel_placement_apply(const PlacementTransform* t, DbPoint* point)
{
    assert(t && point);
    return sel_transform_point(t->dx, t->dy, t->ox, t->oy, t->angle, t->mirror, point);
}

void sel_component_place_point(Component* component, DbPoint* point)
{
    PlacementTransform t;
    sel_placement_of_component(component, &t);
    sel_placement_apply(&t, point);
}

void sel_component_place_xy(Component* component, std::int32_t* x, std::int32_t* y)
{
    assert(x && y);
    DbPoint p{*x, *y};
    sel_component_place_point(component, &p);
    *x = p.x;
    *y = p.y;
}

std::int32_t sel_symbol_place_point(SymbolInst* instance, DbPoint* point)
{
    PlacementTransform t;
    sel_placement_of_symbol(instance, &t);
    return sel_placement_apply(&t, point);
}

std::int32_t sel_symbol_place_box(SymbolInst* instance, Box* box)
{
    assert(box);
    DbPoint ll{box->minx, box->miny}, ur{box->maxx, box->maxy};
    sel_symbol_place_point(instance, &ll);
    sel_symbol_place_point(instance, &ur);
    // The turned corners may have swapped sides, so the box is rebuilt from both points rather
    // than assigned field by field.
    geo_box_from_corners(box, ll.x, ll.y, ur.x, ur.y);
    return box->minx;
}

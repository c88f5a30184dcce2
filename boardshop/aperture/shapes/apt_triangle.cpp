// The triangle aperture (type 28): an isosceles triangle of a base and a
// height, apex along +y before rotation, kept as its three corners.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "aperture/shapes/apt_shape_impl.h"
#include "poly/poly.h"

// Keeps an isosceles triangle as a base, a height and a rotation, and derives its corners from
// them. The corners are centred on half the height, turned about the origin, and closed by
// repeating the first one after the turn. Setters, dialog, record and scaling store new values and
// then call apt_invalidate, while grown fills a new object and calls update_corners itself. Sizes
// and names are worked out from base and height, and the half extents from the extent box.
void AptTriangle::update_corners()
{
    std::int32_t b2 = base / 2, h2 = height / 2;
    corners[0] = DbPoint{-b2, -h2};
    corners[1] = DbPoint{0, h2};
    corners[2] = DbPoint{b2, -h2};
    apt_rotate_points(corners, 3, rotation_deg);
    corners[3] = corners[0];
}

std::int32_t AptTriangle::half_extent_width()
{
    Box b{};
    extent_box(&b);
    // A turned triangle is not symmetric about the origin, so the farther side counts. A base of
    // 100 and a height of 60 turned by 45 degrees reach about 57 on one side in x and 21 on the
    // other, which gives 57.
    return std::int32_t(std::max(std::llabs(b.minx), std::llabs(b.maxx)));
}

std::int32_t AptTriangle::half_extent_height()
{
    Box b{};
    extent_box(&b);
    return std::int32_t(std::max(std::llabs(b.miny), std::llabs(b.maxy)));
}

// These two look at base and height alone, so unlike the half extents they do not change with the
// rotation.
std::int32_t AptTriangle::min_width() { return base < height ? base : height; }
std::int32_t AptTriangle::max_dimension() { return base > height ? base : height; }

int AptTriangle::set_size_x(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    // Setting the size it already has succeeds without invalidating anything.
    if (size != base) {
        base = size;
        apt_invalidate(this);
    }
    return 1;
}

int AptTriangle::set_size_y(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    if (size != height) {
        height = size;
        apt_invalidate(this);
    }
    return 1;
}

void AptTriangle::mirror(AppState* app, int axis)
{
    Aperture::mirror(app, axis);
}

void AptTriangle::put_params(ApertureParams* set)
{
    apt_params_begin(set, 2, 1, rotation_deg);
    apt_params_field(set, 0, "Base", base);
    apt_params_field(set, 1, "Height", height);
}

int AptTriangle::get_params(ApertureParams* set)
{
    std::int32_t b = adp_field_value(set, 0), h = adp_field_value(set, 1);
    double angle = adp_rotation(set);
    // Both sizes are checked before a field is stored, so a refused set leaves the triangle as it
    // was.
    if (!apt_size_ok(b) || !apt_size_ok(h))
        return 0;
    if (b == base && h == height && angle == rotation_deg)
        return 1;
    base = b;
    height = h;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptTriangle::validate(char* message)
{
    apt_message_clear(message);
    if (base < 1)
        return apt_message_fail(message, "Base must be greater than 0.");
    if (height < 1)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (base >= kAptBig)
        return apt_message_fail(message, "Base exceeds database limits.");
    if (height >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    return 1;
}

int AptTriangle::equals(Aperture* other)
{
    // The type is tested before the sizes, and the angle may differ by kAptAngleTol, whereas
    // get_params compares it exactly.
    return other && other->type() == kAptTriangle && other->size_x() == base && other->size_y() == height &&
           std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptTriangle::clone()
{
    return apt_new<AptTriangle>(*this);
}

Aperture* AptTriangle::grown(std::int32_t delta)
{
    AptTriangle* t = apt_new<AptTriangle>();
    if (!t)
        return nullptr;
    // The sum is formed in 64 bits so that a large size plus delta cannot overflow before
    // apt_grown_size sees it. Both sizes grow by the same delta: 100 by 60 with delta 20 asks for
    // 120 by 80.
    t->base = apt_grown_size(std::int64_t(base) + delta);
    t->height = apt_grown_size(std::int64_t(height) + delta);
    t->rotation_deg = rotation_deg;
    // The corners depend on all three fields and are therefore computed last.
    t->update_corners();
    return t;
}

void AptTriangle::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append_size(buffer, "b", base, unit, resolution);
    apt_append_size(buffer, "h", height, unit, resolution);
    char angle[48];
    // The angle is written with six decimals, so 45 becomes " a:45.000000".
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptTriangle::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // base "b" and height "h", one alone gives both; the message is appended
    constexpr AptSizePair sizes = {2, 7, apt_size_same, apt_size_same,
                                   "Must specify either base or height \nin input data for Dcode %i.", 1};
    if (!apt_record_size_pair(this, rec, message, sizes, &base, &height))
        return 0;
    // The sizes are already in the object here, since validate reads them from its fields.
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptTriangle::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "tri");
    apt_append(buffer, unit_format_db(base, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    rotation_suffix(buffer);
}

void AptTriangle::describe(char* buffer, int unit, int resolution)
{
    apt_describe_sizes(this, buffer, unit, resolution);
}

std::int32_t AptTriangle::nc_tool_size()
{
    // twice the radius of the inscribed circle
    double b = base, h = height;
    // The radius is twice the area divided by the perimeter. A base of 60 and a height of 40 have
    // slanted sides of 50, so the radius is 2400 / 160 = 15 and the size 30.
    double denominator = 2.0 * std::sqrt(h * h + b * b / 4.0) + b;
    if (denominator <= 0.0)
        return 0;
    // The radius is truncated before it is doubled, so the result is always even and does not
    // exceed the circle's diameter.
    auto r = std::int32_t(b * h / denominator);
    return 2 * r;
}

std::int32_t AptTriangle::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                           DbPoint* closest)
{
    return apt_corner_distance_to_point(this, px, py, fx, fy, closest);
}

std::int32_t AptTriangle::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                           std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_corner_distance_to_flash(this, other, ox, oy, x, y, on_other, on_this);
}

void AptTriangle::scale(AppState*, double percent)
{
    // A percentage of zero or below changes nothing. Otherwise 100 keeps the size and 50 halves
    // it, with fractions cut off.
    if (percent > 0.0) {
        base = std::int32_t(base * percent * 0.01);
        height = std::int32_t(height * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptTriangle::save_params(AptDialogRecord* rec)
{
    rec->size = base;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

void AptTriangle::load_params(AptDialogRecord* rec)
{
    base = rec->size;
    // A second size of zero stands for a height equal to the base.
    height = rec->second_size ? rec->second_size : rec->size;
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

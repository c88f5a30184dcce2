// The diamond aperture (type 16): a rhombus with its corners on the axes,
// kept as its four corners at the origin and drawn, measured and written
// from them.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "poly/poly.h"

namespace {

// a height twice the width, a width half the height
constexpr AptSizePair kAptDiamondSizes = {28, 7, apt_size_twice, apt_size_half, kAptNeedWidthOrHeight, 0};

}  // namespace

void AptDiamond::update_corners()
{
    std::int32_t a = width / 2, b = height / 2;
    corners[0] = DbPoint{-a, 0};
    corners[1] = DbPoint{0, b};
    corners[2] = DbPoint{a, 0};
    corners[3] = DbPoint{0, -b};
    apt_rotate_points(corners, 4, rotation_deg);
    corners[4] = corners[0];
}

int AptDiamond::raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h)
{
    double wrapped = geo_angle_wrap(rotation_deg, 180.0);
    if (std::fabs(wrapped) <= kAptAngleTol || std::fabs(wrapped - 180.0) <= kAptAngleTol) {
        *w = from->size_x();
        *h = from->size_y();
        return 1;
    }
    if (std::fabs(wrapped - 90.0) <= kAptAngleTol) {
        *w = from->size_y();
        *h = from->size_x();
        return 1;
    }
    return 0;
}

int AptDiamond::raster_fill_fast(RasterCtx*, RasterStamp* stamp, Aperture*, int mode)
{
    return rst_stamp_fill_diamond(stamp, mode);
}

int AptDiamond::set_size_x(std::int32_t size)
{
    return apt_two_set(this, &width, size);
}

int AptDiamond::set_size_y(std::int32_t size)
{
    return apt_two_set(this, &height, size);
}

void AptDiamond::put_params(ApertureParams* set)
{
    apt_two_put_params(set, width, height, rotation_deg);
}

int AptDiamond::get_params(ApertureParams* set)
{
    return apt_two_get_params(this, set, &width, &height);
}

int AptDiamond::validate(char* message)
{
    return apt_two_validate(message, width, height);
}

int AptDiamond::equals(Aperture* other)
{
    return apt_two_equals(this, other, width, height);
}

Aperture* AptDiamond::clone()
{
    return apt_new<AptDiamond>(*this);
}

Aperture* AptDiamond::grown(std::int32_t delta)
{
    AptDiamond* d = apt_new<AptDiamond>();
    if (!d)
        return nullptr;
    d->width = apt_grown_size(std::int64_t(width) + delta);
    d->height = apt_grown_size(std::int64_t(height) + delta);
    d->update_corners();
    d->set_rotation(rotation_deg);
    return d;
}

void AptDiamond::write_record(char* buffer, int unit, int resolution)
{
    apt_two_write_record(this, buffer, unit, resolution, width, height);
}

int AptDiamond::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    return apt_two_parse_record(this, rec, message, kAptDiamondSizes, &width, &height);
}

void AptDiamond::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "di");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    rotation_suffix(buffer);
}

void AptDiamond::describe(char* buffer, int unit, int resolution)
{
    apt_describe_sizes(this, buffer, unit, resolution);
}

std::int32_t AptDiamond::nc_tool_size()
{
    // the diameter of the largest circle inside the rhombus
    std::int32_t a = width / 2, b = height / 2;
    DbPoint foot{0, 0};
    return 2 * geo_point_segment_distance(0, 0, -a, 0, 0, b, 1, &foot);
}

int AptDiamond::write_dxf(DxfWriter* writer)
{
    return dxf_write_solid(writer, corners[0], corners[1], corners[2], corners[3]);
}

std::int32_t AptDiamond::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                           DbPoint* closest)
{
    DbPoint moved[5];
    geo_points_offset(fx, fy, 4, moved, corners);
    return geo_point_poly_points_distance(px, py, moved, 4, closest);
}

std::int32_t AptDiamond::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                           std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_corner_distance_to_flash(this, other, ox, oy, x, y, on_other, on_this);
}

void AptDiamond::scale(AppState*, double percent)
{
    apt_two_scale(this, &width, &height, percent);
}

void AptDiamond::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

void AptDiamond::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    height = rec->second_size != 0 ? rec->second_size : apt_size_twice(width);
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

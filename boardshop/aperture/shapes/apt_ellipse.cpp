// The ellipse aperture (type 17): the width and height are its axes; it is
// drawn as a 36-point polygon turned by the rotation.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// points every 10 degrees, clockwise from the right end of the X axis
constexpr double kAptEllipseStep = -10.0;

// a height half the width, a width twice the height
constexpr AptSizePair kAptEllipseSizes = {28, 7, apt_size_half, apt_size_twice, kAptNeedWidthOrHeight, 0};

}  // namespace

// Builds the turned outline at the origin once and keeps it until the cache is dropped. The cached
// polygon stays the property of the aperture.
PEGeom* AptEllipse::pe_outline()
{
    if (pe_cache)
        return pe_cache;
    ListHead* vertices = sel_ellipse_to_points(width, height, kAptEllipseStep);
    if (!vertices)
        return nullptr;
    PEGeom* poly = pe_new_poly();
    // One flag covers both a failed allocation and a failed vertex. It also stops the loop, so a
    // null polygon is never given a vertex.
    int bad = poly == nullptr;
    for (VertexNode* v = vtx_first(vertices); v && !bad; v = vtx_next(v)) {
        DbPoint p = vtx_location(v);
        // The points come from the width and height alone, so the rotation is applied to each
        // point here. Near zero it is skipped, which keeps the coordinates exact.
        if (std::fabs(rotation_deg) > kAptAngleTol)
            p = geo_rotate_deg(p.x, p.y, rotation_deg);
        bad = pe_add_vtx(poly, p.x, p.y) != 0;
    }
    // The vertex list is freed before the result is tested, so success and failure both release
    // it.
    vtx_list_free(vertices, 1);
    if (bad) {
        if (poly)
            pe_delete_geom(poly);
        return nullptr;
    }
    pe_close_poly(poly);
    pe_cache = poly;
    return pe_cache;
}

PEGeom* AptEllipse::pe_outline_at(std::int32_t x, std::int32_t y)
{
    // Moves a copy of the cached outline instead of tracing the ellipse again; the cached one
    // stays at the origin.
    PEGeom* outline = pe_outline();
    return outline ? pe_moved_copy(outline, x, y) : nullptr;
}

int AptEllipse::set_size_x(std::int32_t size)
{
    return apt_two_set(this, &width, size);
}

int AptEllipse::set_size_y(std::int32_t size)
{
    return apt_two_set(this, &height, size);
}

void AptEllipse::put_params(ApertureParams* set)
{
    apt_two_put_params(set, width, height, rotation_deg);
}

int AptEllipse::get_params(ApertureParams* set)
{
    return apt_two_get_params(this, set, &width, &height);
}

int AptEllipse::validate(char* message)
{
    return apt_two_validate(message, width, height);
}

int AptEllipse::equals(Aperture* other)
{
    return apt_two_equals(this, other, width, height);
}

Aperture* AptEllipse::clone()
{
    return apt_new<AptEllipse>(*this);
}

Aperture* AptEllipse::grown(std::int32_t delta)
{
    AptEllipse* e = apt_new<AptEllipse>();
    if (!e)
        return nullptr;
    // Both axes get the same delta, so the proportions change: 200 by 100 with a delta of 20 sums
    // to 220 by 120. The sums are 64-bit to avoid overflow before apt_grown_size.
    e->width = apt_grown_size(std::int64_t(width) + delta);
    e->height = apt_grown_size(std::int64_t(height) + delta);
    e->set_rotation(rotation_deg);
    return e;
}

void AptEllipse::write_record(char* buffer, int unit, int resolution)
{
    apt_two_write_record(this, buffer, unit, resolution, width, height);
}

int AptEllipse::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    return apt_two_parse_record(this, rec, message, kAptEllipseSizes, &width, &height);
}

void AptEllipse::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "el");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    rotation_suffix(buffer);
}

void AptEllipse::describe(char* buffer, int unit, int resolution)
{
    apt_describe_sizes(this, buffer, unit, resolution);
}

int AptEllipse::write_accel(std::FILE* file, int keyword, int angle)
{
    // The angle that counts is the rotation relative to the given one. A rotation of 120 with an
    // angle of 30 leaves 90, and the ellipse is written with width and height swapped. 360 is
    // listed because rounding can reach it from just below. Other angles use the general writer.
    switch (apt_round_degrees(sel_angle_normalize(rotation_deg - angle))) {
    case 0:
    case 180:
    case 360:
        return accel_shape_ellipse(keyword, width, height, file);
    case 90:
    case 270:
        return accel_shape_ellipse(keyword, height, width, file);
    default:
        return Aperture::write_accel(file, keyword, angle);
    }
}

std::int32_t AptEllipse::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                           std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_flash_distance_by_rank(this, other, ox, oy, x, y, on_other, on_this);
}

void AptEllipse::scale(AppState*, double percent)
{
    apt_two_scale(this, &width, &height, percent);
}

void AptEllipse::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

void AptEllipse::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    // A second size of 0 means none was given. The height is then half the width, the same default
    // that the record parser uses.
    height = rec->second_size != 0 ? rec->second_size : width / 2;
    rotation_deg = rec->rotation;
    // Done last, after the sizes and the angle are in place.
    apt_invalidate(this);
}

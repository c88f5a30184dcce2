// The rectangle aperture (type 3) and what the rectangle family shares: the
// raster stamp, the aperture-definition text and the PADS, CADIF, ACCEL and
// GenCAD pad writers, which the rounded and chamfered rectangles inherit.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "pads/pads.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"
#include "tools/tools.h"

AptRectangle::AptRectangle(const AptRectangle* member)
    : AptPolygonBase(*member), width(member->width), height(member->height)
{
    // The corners are worked out again from the copied sizes and rotation, so this has to follow
    // the initialisers.
    update_corners();
}

// Must run whenever width, height or rotation_deg changes, because the corners are stored, not
// computed on demand.
void AptRectangle::update_corners()
{
    // Integer halves around the origin: 100 by 40 gives corners at (-50, 20), (50, 20), (50, -20)
    // and (-50, -20) before turning.
    std::int32_t w2 = width / 2, h2 = height / 2;
    corners[0] = DbPoint{-w2, h2};
    corners[1] = DbPoint{w2, h2};
    corners[2] = DbPoint{w2, -h2};
    corners[3] = DbPoint{-w2, -h2};
    apt_rotate_points(corners, 4, rotation_deg);
    // The fifth point closes the outline. It is copied after the turn so that it matches the first
    // one exactly.
    corners[4] = corners[0];
}

// Works on the clone that raster_stamp makes under width compensation, so the sizes are read from
// this rectangle and written to the copy.
void AptRectangle::raster_shrink(Aperture* copy)
{
    copy->set_size_x(rst_comp_shrink(width));
    copy->set_size_y(rst_comp_shrink(height));
}

// Tells raster_stamp whether the plain fill will do. Returning 0 makes it take the extents and
// fill from the outline instead, which is what happens at 90 degrees.
int AptRectangle::raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h)
{
    // Both ends of the half turn are tested, since an angle a hair below 180 is as good as 0 but
    // lies at the far end of the range.
    double wrapped = geo_angle_wrap(rotation_deg, 180.0);
    if (std::fabs(wrapped) > kAptAngleTol && std::fabs(wrapped - 180.0) > kAptAngleTol)
        return 0;
    *w = from->size_x();
    *h = from->size_y();
    return 1;
}

// Returns the fill's status, where nonzero makes raster_stamp free the stamp. Rows and columns are
// inclusive, hence the - 1.
int AptRectangle::raster_fill_fast(RasterCtx*, RasterStamp* stamp, Aperture*, int)
{
    // the whole width by height rectangle, also for the rounded and chamfered
    // variants (their corners are not drawn at these rotations)
    return rst_stamp_fill_all(stamp, 0, rst_stamp_rows(stamp) - 1, 0, rst_stamp_cols(stamp) - 1);
}

std::int32_t AptRectangle::min_width() { return width < height ? width : height; }
std::int32_t AptRectangle::max_dimension() { return width > height ? width : height; }

int AptRectangle::set_size_x(std::int32_t size)
{
    // A refused size returns 0 and leaves the width alone. An unchanged size is a success too, but
    // skips the invalidation.
    if (!apt_size_ok(size))
        return 0;
    if (size != width) {
        width = size;
        apt_invalidate(this);
    }
    return 1;
}

int AptRectangle::set_size_y(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    if (size != height) {
        height = size;
        apt_invalidate(this);
    }
    return 1;
}

// The field positions here are the ones get_params reads back: 0 for the width, 1 for the height.
void AptRectangle::put_params(ApertureParams* set)
{
    apt_params_begin(set, 2, 1, rotation_deg);
    apt_params_field(set, 0, "Width", width);
    apt_params_field(set, 1, "Height", height);
    adp_set_has_variants(set, 1);
    adp_set_variant_count(set, 3);
    // The positions 0, 1 and 2 are what convert_variant takes, while the numbers passed for the
    // names are subtype codes. Reordering this list means changing convert_variant as well.
    adp_set_variant_name(set, 0, apt_subtype_long_name(2));
    adp_set_variant_name(set, 1, apt_subtype_long_name(1));
    adp_set_variant_name(set, 2, apt_subtype_long_name(9));
    adp_set_variant(set, 0);
}

int AptRectangle::get_params(ApertureParams* set)
{
    std::int32_t w = adp_field_value(set, 0), h = adp_field_value(set, 1);
    // Comes back as 0.0 when the record isn't marked rotatable, which would then replace the
    // current rotation.
    double angle = adp_rotation(set);
    // Both sizes are checked before anything is assigned, so a refusal leaves the rectangle
    // unchanged.
    if (!apt_size_ok(w) || !apt_size_ok(h))
        return 0;
    if (w == width && h == height && angle == rotation_deg)
        return 1;
    width = w;
    height = h;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

// Returns 1 when the sizes are usable. The first failed test ends the check, so a zero width is
// reported and the height isn't looked at.
int AptRectangle::validate(char* message)
{
    apt_message_clear(message);
    if (width < 1)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (height < 1)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    if (height >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    return 1;
}

// Sizes must match exactly and the rotation within the tolerance. Rotations are compared as
// stored, without wrapping, so 0 and 180 count as different.
int AptRectangle::equals(Aperture* other)
{
    return other && other->type() == type() && other->subtype() == subtype() && other->size_x() == width &&
           other->size_y() == height && std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptRectangle::clone()
{
    return apt_new<AptRectangle>(*this);
}

// The delta is added to each full dimension, not to each side: 100 by 40 with 10 asks for 110 by
// 50. The result is a new plain rectangle, or null if none could be made.
Aperture* AptRectangle::grown(std::int32_t delta)
{
    AptRectangle* r = apt_new<AptRectangle>();
    if (!r)
        return nullptr;
    // The sum is made in 64 bits so that it can't overflow before apt_grown_size brings it down to
    // a size.
    r->width = apt_grown_size(std::int64_t(width) + delta);
    r->height = apt_grown_size(std::int64_t(height) + delta);
    r->update_corners();
    r->set_rotation(rotation_deg);
    return r;
}

// Variant 0 returns this same object; 1 and 2 return a replacement and delete this one, so the
// caller must go on with the returned pointer alone. Null means nothing was converted and the old
// rectangle still exists.
Aperture* AptRectangle::convert_variant(int variant)
{
    if (variant == 0)
        return this;
    if (variant != 1 && variant != 2)
        return nullptr;
    // A fifth of the shorter side, cut to a whole number: 100 by 40 gives a corner of 8.
    std::int32_t corner = std::int32_t(0.2 * min_width());
    AptRectCornered* made = nullptr;
    if (variant == 1)
        made = apt_new<AptRectRounded>();
    else
        made = apt_new<AptRectChamfered>();
    if (!made)
        return nullptr;  // this rectangle stays as it was
    made->width = width;
    made->height = height;
    made->rotation_deg = rotation_deg;
    made->corner = corner;
    // The fields were assigned directly, so the corners have to be rebuilt by hand, after all four
    // values are in place.
    made->update_corners();
    // Comes last, since width, height and rotation_deg are read from this object up to here.
    apt_delete(this);
    return made;
}

void AptRectangle::write_record(char* buffer, int unit, int resolution)
{
    // The buffer starts out empty because the calls below append to whatever it holds.
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, "w", width, unit, resolution);
    apt_append_size(buffer, "h", height, unit, resolution);
    char angle[48];
    // Six decimals by default, so a quarter turn is written as " a:90.000000".
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptRectangle::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // a height half the width, a width twice the height; the message keeps
    // its slash before the n
    constexpr AptSizePair sizes = {28, 7, apt_size_half, apt_size_twice,
                                   "Must specify either width or height /nin input data for Dcode %i.", 0};
    // The parsed sizes go straight into the members, and validate then judges them there.
    if (!apt_record_size_pair(this, rec, message, sizes, &width, &height))
        return 0;
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptRectangle::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "rect");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    rotation_suffix(buffer);
}

void AptRectangle::describe(char* buffer, int unit, int resolution)
{
    apt_describe_sizes(this, buffer, unit, resolution);
}

int AptRectangle::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    double a = geo_angle_wrap(rotation_deg, 360.0);
    // Testing both signs makes the match independent of which sign the wrapped angle carries. At a
    // half turn the sides keep their roles.
    for (double s : {0.0, 180.0, -180.0})
        if (std::fabs(a - s) <= kAptAngleTol)
            return fire_ap_rect(app, file, width, height, index);
    // A quarter turn is written as an upright rectangle with its sides swapped: 100 by 40 at 90
    // degrees goes out as 40 by 100. Any other angle is left to the base class.
    for (double q : {90.0, 270.0, -90.0, -270.0})
        if (std::fabs(a - q) <= kAptAngleTol)
            return fire_ap_rect(app, file, height, width, index);
    return Aperture::write_apr_entry(app, file, index);
}

int AptRectangle::write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces)
{
    // The angle passed in is taken off first, so the remaining turn decides: a rotation of 90 with
    // an angle of 90 leaves 0, and the sides aren't swapped.
    int a = apt_round_degrees(geo_angle_wrap(rotation_deg - angle, 360.0));
    if (a == 0 || a == 180)
        return pads_shape_square_or_rect(width, height, out);
    if (a == 90 || a == 270)
        return pads_shape_square_or_rect(height, width, out);
    return Aperture::write_pads(out, angle, pieces);
}

int AptRectangle::write_pads_size(std::FILE* out, int angle)
{
    int a = apt_round_degrees(rotation_deg) - angle;
    if (a == 0 || a == 180)
        return pads_shape_square_or_rect(width, height, out);
    if (a == 90 || a == 270)
        return pads_shape_square_or_rect(height, width, out);
    // A slanted rectangle is reduced to its longer side here, where write_pads would turn to the
    // base class.
    return pads_shape_odd(max_dimension(), out);
}

int AptRectangle::write_cadif(std::FILE* file, int pad_id, int indent, int angle)
{
    // Passes on the remaining angle instead of swapping the sides, unlike the PADS, ACCEL and
    // GenCAD writers.
    return cadif_pad_oblong(width, height, apt_round_degrees(rotation_deg) - angle, pad_id, indent, file);
}

int AptRectangle::write_accel(std::FILE* file, int keyword, int angle)
{
    int a = apt_round_degrees(sel_angle_normalize(rotation_deg - angle));
    if (a == 0 || a == 180)
        return accel_shape_rect(keyword, width, height, file);
    if (a == 90 || a == 270)
        return accel_shape_rect(keyword, height, width, file);
    return Aperture::write_accel(file, keyword, angle);
}

int AptRectangle::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    int a = apt_round_degrees(sel_angle_normalize(rotation_deg - angle));
    if (a == 0 || a == 180)
        return gencad_pad_rectangular(pad_name, width, height, out);
    if (a == 90 || a == 270)
        return gencad_pad_rectangular(pad_name, height, width, out);
    // flag_out is handed on only here; the two rectangular cases return without touching it.
    return Aperture::write_gencad(out, pad_name, flag_out, angle);
}

int AptRectangle::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    if (is_symmetric_at(int(rotation_deg)))
        return ipc350_write_rect(writer, w2, w3, width, height);
    return Aperture::write_ipc350(writer, w1, w2, w3);
}

int AptRectangle::write_dxf(DxfWriter* writer)
{
    return dxf_write_rect(writer, width, height, rotation_deg);
}

int AptRectangle::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    return apt_macro_if_turned(this, app, file, ctx, status);
}

int AptRectangle::recognise(int* out)
{
    int status = aptxt_write_rect(width, height, rotation_deg);
    if (out)
        *out = status;
    // The status is both returned and stored, so out may be null.
    return status;
}

char* AptRectangle::take_macro_name(AppState* app, int, char* buffer)
{
    // A name already held for this aperture wins, and no new rectangle definition is requested
    // then.
    if (apt_take_held_macro_name(this, buffer))
        return buffer;
    for (double s : {0.0, 180.0, -180.0})
        if (std::fabs(rotation_deg - s) <= kAptAngleTol)
            return gbr_ad_rect(app, width, height, buffer);
    return gbr_ad_rect(app, height, width, buffer);
}

std::int32_t AptRectangle::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                             DbPoint* closest)
{
    return apt_corner_distance_to_point(this, px, py, fx, fy, closest);
}

std::int32_t AptRectangle::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                             std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_corner_distance_to_flash(this, other, ox, oy, x, y, on_other, on_this);
}

void AptRectangle::scale(AppState*, double percent)
{
    if (percent > 0.0) {
        // Results are cut toward zero: 25 at 50 percent gives 12. A percent of zero or below
        // changes nothing.
        width = std::int32_t(width * percent * 0.01);
        height = std::int32_t(height * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptRectangle::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

void AptRectangle::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    // A second size of 0 stands for none given, and the height becomes half the width: a size of
    // 100 loads as 100 by 50.
    height = rec->second_size ? rec->second_size : rec->size / 2;
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

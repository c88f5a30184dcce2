// The square aperture (type 2): a square of a side, turned by the rotation,
// kept as its four corners at the origin.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "pads/pads.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"
#include "tools/tools.h"

// Keeps a square as one side length and a rotation, and derives its corners, raster, text records
// and export entries from those two values. set_size_x, get_params, parse_record and scale finish
// a change with apt_invalidate, since data derived from the old values no longer fits. Several of
// the writers take the rotation relative to the requested angle in whole degrees and write a plain
// square at multiples of 90, because a quarter turn maps a square onto itself. Other angles go to
// the base class or to a call that takes the angle.
void AptSquare::update_corners()
{
    std::int32_t h = side / 2;
    // The corners run clockwise from the upper left. A side of 1000 gives h = 500 and the points
    // (-500, 500), (500, 500), (500, -500) and (-500, -500) before the turn.
    corners[0] = DbPoint{-h, h};
    corners[1] = DbPoint{h, h};
    corners[2] = DbPoint{h, -h};
    corners[3] = DbPoint{-h, -h};
    apt_rotate_points(corners, 4, rotation_deg);
    // The fifth point repeats the first to close the outline. It must be copied after the
    // rotation, which turns just the first four.
    corners[4] = corners[0];
}

int AptSquare::raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h)
{
    // Both ends of the 90 degree range count as unturned: 270 wraps to 0, while an angle a hair
    // below a multiple of 90 wraps to almost 90. At 45 both tests fail, and w and h stay
    // unwritten.
    double wrapped = geo_angle_wrap(rotation_deg, 90.0);
    if (std::fabs(wrapped) > kAptAngleTol && std::fabs(wrapped - 90.0) > kAptAngleTol)
        return 0;
    *w = *h = from->size_x();
    return 1;
}

int AptSquare::raster_fill_fast(RasterCtx*, RasterStamp* stamp, Aperture*, int)
{
    // Filling the whole stamp is right just for an unturned square, the case raster_fast_size
    // accepts.
    return rst_stamp_fill_all(stamp, 0, rst_stamp_rows(stamp) - 1, 0, rst_stamp_cols(stamp) - 1);
}

int AptSquare::set_size_x(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    if (size != side) {
        side = size;
        apt_invalidate(this);
    }
    return 1;
}

void AptSquare::put_params(ApertureParams* set)
{
    apt_params_begin(set, 1, 1, rotation_deg);
    apt_params_field(set, 0, "Width", side);
}

int AptSquare::get_params(ApertureParams* set)
{
    std::int32_t value = adp_field_value(set, 0);
    double angle = adp_rotation(set);
    // Checked before anything is stored, so a refused value leaves the aperture as it was.
    if (!apt_size_ok(value))
        return 0;
    // The angle is compared exactly here, without the tolerance equals uses; unchanged values
    // return before the invalidation.
    if (value == side && angle == rotation_deg)
        return 1;
    rotation_deg = angle;
    side = value;
    apt_invalidate(this);
    return 1;
}

int AptSquare::validate(char* message)
{
    // Clearing first means that any earlier text in message is lost, so parse_record adds its own
    // ending after this call. Accepted sides run from 1 to kAptBig - 1.
    apt_message_clear(message);
    if (side < 1)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (side >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    return 1;
}

int AptSquare::equals(Aperture* other)
{
    return other && other->type() == kAptSquare && other->size_x() == side &&
           std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptSquare::clone()
{
    return apt_new<AptSquare>(*this);
}

Aperture* AptSquare::grown(std::int32_t delta)
{
    AptSquare* s = apt_new<AptSquare>();
    if (!s)
        return nullptr;
    // The sum is made in 64 bits so that a large side plus delta cannot overflow before
    // apt_grown_size brings it back to a 32-bit size.
    s->side = apt_grown_size(std::int64_t(side) + delta);
    s->update_corners();
    s->set_rotation(rotation_deg);
    return s;
}

void AptSquare::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append_size(buffer, "s", side, unit, resolution);
    char angle[48];
    // %lf prints six decimals, so 45 degrees is written as " a:45.000000".
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptSquare::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    if (!apl_has(rec, 23))
        return apt_message_fail(message, "Required field: Side not present \nin input data for Dcode %i.");
    side = apl_size(rec, 23);
    // A record without a rotation leaves the present one in place.
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    // Completes the text validate left, for example "Width must be greater than 0." followed by
    // "for Dcode %i."; no number is filled in here.
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptSquare::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "s");
    apt_append(buffer, unit_format_db(side, unit, resolution));
    rotation_suffix(buffer);
}

void AptSquare::describe(char* buffer, int unit, int resolution)
{
    apt_describe_size(this, buffer, unit, resolution);
}

int AptSquare::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    if (apt_angle_orthogonal(geo_angle_wrap(rotation_deg, 360.0)))
        return fire_ap_square(app, file, side, index);
    return Aperture::write_apr_entry(app, file, index);
}

int AptSquare::write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces)
{
    // A rotation of 135 seen at an angle of 45 gives 90, which is still a plain square.
    int a = apt_round_degrees(geo_angle_wrap(rotation_deg - angle, 360.0));
    if (a % 90 == 0)
        return pads_shape_square_or_rect(side, side, out);
    return Aperture::write_pads(out, angle, pieces);
}

int AptSquare::write_pads_size(std::FILE* out, int angle)
{
    // No wrap is needed, because the remainder test holds for negative values too: 0 - 270 = -270
    // leaves remainder 0.
    int a = apt_round_degrees(rotation_deg) - angle;
    if (a % 90 == 0)
        return pads_shape_square_or_rect(side, side, out);
    return pads_shape_odd(max_dimension(), out);
}

int AptSquare::write_cadif(std::FILE* file, int pad_id, int indent, int angle)
{
    int r = apt_round_degrees(rotation_deg);
    if ((r - angle) % 90 == 0)
        return cadif_pad_square(side, pad_id, indent, file);
    // A turned square goes out as an oblong with two equal sides, which takes the relative angle:
    // rotation 30 at angle 0 passes 30.
    return cadif_pad_oblong(side, side, r - angle, pad_id, indent, file);
}

int AptSquare::write_accel(std::FILE* file, int keyword, int angle)
{
    int a = apt_round_degrees(sel_angle_normalize(rotation_deg - angle));
    if (a % 90 == 0)
        return accel_shape_rect(keyword, side, side, file);
    return Aperture::write_accel(file, keyword, angle);
}

int AptSquare::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    int a = apt_round_degrees(sel_angle_normalize(rotation_deg - angle));
    if (a % 90 == 0)
        return gencad_pad_rectangular(pad_name, side, side, out);
    return Aperture::write_gencad(out, pad_name, flag_out, angle);
}

int AptSquare::write_dxf(DxfWriter* writer)
{
    return dxf_write_rect(writer, side, side, rotation_deg);
}

int AptSquare::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    return apt_macro_if_turned(this, app, file, ctx, status);
}

int AptSquare::recognise(int* out)
{
    int status = aptxt_write_square(side, rotation_deg);
    if (out)
        *out = status;
    return status;
}

char* AptSquare::take_macro_name(AppState* app, int, char* buffer)
{
    // A name already held for this aperture wins; otherwise the square is defined as a rectangle
    // with equal sides.
    if (apt_take_held_macro_name(this, buffer))
        return buffer;
    return gbr_ad_rect(app, side, side, buffer);
}

std::int32_t AptSquare::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                          DbPoint* closest)
{
    return apt_corner_distance_to_point(this, px, py, fx, fy, closest);
}

std::int32_t AptSquare::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                          std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_corner_distance_to_flash(this, other, ox, oy, x, y, on_other, on_this);
}

void AptSquare::scale(AppState*, double percent)
{
    if (percent > 0.0) {
        // The cast drops the fraction: a side of 101 at 50 percent becomes 50. Zero and negative
        // percentages change nothing.
        side = std::int32_t(side * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptSquare::save_params(AptDialogRecord* rec) { apt_save_params_size(this, side, rec); }

void AptSquare::load_params(AptDialogRecord* rec) { apt_load_params_size(this, &side, rec); }

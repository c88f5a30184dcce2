// The octagon family: the regular octagon (type 8), given by its width
// across flats, and the irregular octagon (type 23), a rectangle with its
// corners cut at 45 degrees. Both keep their eight corners at the origin and
// draw, measure and write from them.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "pads/pads.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// half the side of a regular octagon per unit of width
constexpr double kAptOctHalfSide = 0.2071067811865;
// the corner cut of a regular octagon per unit of width
constexpr double kAptOctCorner = 0.2928932188134525;
// the same factor as the symbol name writes it
constexpr double kAptOctNameCorner = 0.29289321881;

}  // namespace

// ---- regular octagon -------------------------------------------------------

void AptOctagon::update_corners()
{
    std::int32_t a = std::int32_t(width * kAptOctHalfSide);
    std::int32_t h = width / 2;
    corners[0] = DbPoint{-h, a};
    corners[1] = DbPoint{-a, h};
    corners[2] = DbPoint{a, h};
    corners[3] = DbPoint{h, a};
    corners[4] = DbPoint{h, -a};
    corners[5] = DbPoint{a, -h};
    corners[6] = DbPoint{-a, -h};
    corners[7] = DbPoint{-h, -a};
    apt_rotate_points(corners, 8, rotation_deg);
    // The closing point is copied after the turn; copied earlier, it would keep the unturned
    // position.
    corners[8] = corners[0];
}

int AptOctagon::raster_fast_size(Aperture* from, std::int32_t* w, std::int32_t* h)
{
    if (std::fabs(geo_angle_wrap(rotation_deg, 90.0)) > kAptAngleTol)
        return 0;
    *w = *h = from->size_x();
    return 1;
}

int AptOctagon::raster_fill_fast(RasterCtx*, RasterStamp* stamp, Aperture*, int mode)
{
    return rst_stamp_fill_octagon(stamp, mode);
}

int AptOctagon::set_size_x(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    if (size != width) {
        width = size;
        apt_invalidate(this);
    }
    return 1;
}

// Offers both octagon kinds as variants, 0 for regular and 1 for irregular. These numbers must
// agree with convert_variant, which receives one of them.
void AptOctagon::put_params(ApertureParams* set)
{
    apt_params_begin(set, 1, 1, rotation_deg);
    apt_params_field(set, 0, "Width", width);
    adp_set_has_variants(set, 1);
    adp_set_variant_count(set, 2);
    adp_set_variant_name(set, 0, apt_subtype_long_name(3));
    adp_set_variant_name(set, 1, apt_subtype_long_name(4));
    adp_set_variant(set, 0);
}

int AptOctagon::get_params(ApertureParams* set)
{
    std::int32_t value = adp_field_value(set, 0);
    double angle = adp_rotation(set);
    if (!apt_size_ok(value))
        return 0;
    // This test is exact, unlike the tolerance in equals, so even a tiny change of angle is stored
    // and invalidates the shape.
    if (value == width && angle == rotation_deg)
        return 1;
    rotation_deg = angle;
    width = value;
    apt_invalidate(this);
    return 1;
}

int AptOctagon::validate(char* message)
{
    apt_message_clear(message);
    if (width <= 0)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    return 1;
}

int AptOctagon::equals(Aperture* other)
{
    return other && other->type() == kAptOctagon && other->size_x() == width &&
           std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptOctagon::clone()
{
    return apt_new<AptOctagon>(*this);
}

Aperture* AptOctagon::grown(std::int32_t delta)
{
    AptOctagon* o = apt_new<AptOctagon>();
    if (!o)
        return nullptr;
    o->width = apt_grown_size(std::int64_t(width) + delta);
    // The fields are set directly on the new object, so its corners must be computed by hand once
    // the width is known.
    o->update_corners();
    o->set_rotation(rotation_deg);
    return o;
}

// The caller must go on with the returned pointer: a change to variant 1 deletes this object. The
// same variant returns this, and an unknown variant or a failed allocation returns null with this
// object still alive.
Aperture* AptOctagon::convert_variant(int variant)
{
    if (variant == 0)
        return this;
    if (variant != 1)
        return nullptr;
    AptOctIrregular* made = apt_new<AptOctIrregular>(static_cast<Aperture*>(this));
    if (!made)
        return nullptr;  // this octagon stays as it was
    apt_delete(this);
    return made;
}

void AptOctagon::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, "w", width, unit, resolution);
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptOctagon::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // The record must carry this very family and subtype; otherwise nothing is read from it.
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    if (!apl_has(rec, 28))
        return apt_message_fail(message, "Required field: Width not present /nin input data for Dcode %i.");
    width = apl_size(rec, 28);
    // The rotation is optional: without the field the aperture keeps the angle it has.
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptOctagon::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "oct");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    // The third number is the corner cut that follows from the width, so the name has the same
    // form as the irregular octagon's: width 1000 gives 292.
    apt_append(buffer, unit_format_db(std::int32_t(width * kAptOctNameCorner), unit, resolution));
    rotation_suffix(buffer);
}

void AptOctagon::describe(char* buffer, int unit, int resolution)
{
    apt_describe_size(this, buffer, unit, resolution);
}

int AptOctagon::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    return apr_write_octagon(app, file, width, index);
}

int AptOctagon::write_cadif(std::FILE* file, int pad_id, int indent, int angle)
{
    return cadif_pad_octagon(width, apt_round_degrees(rotation_deg) - angle, pad_id, indent, file);
}

int AptOctagon::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    int a = apt_round_degrees(sel_angle_normalize(rotation_deg - angle));
    // Only multiples of 45 degrees, of either sign, use the octagon pad; other angles go to the
    // general Aperture version.
    if (a % 45 != 0)
        return Aperture::write_gencad(out, pad_name, flag_out, angle);
    // The vertex list is owned here and freed after writing, whatever status the writer returned.
    // Without a list nothing is written and 1 is returned.
    ListHead* vertices = outline_vertices();
    if (!vertices)
        return 1;
    int status = gencad_pad_octagon(pad_name, vertices, out);
    vtx_list_free(vertices, 1);
    return status;
}

int AptOctagon::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    if (is_symmetric_at(int(rotation_deg)))
        return ipc350_write_octagon(writer, w2, w3, width);
    return Aperture::write_ipc350(writer, w1, w2, w3);
}

int AptOctagon::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    return apt_macro_if_turned(this, app, file, ctx, status);
}

// The status is returned in any case; out is only a second way to receive it and may be null.
int AptOctagon::recognise(int* out)
{
    int status = aptxt_write_octagon(width, rotation_deg);
    if (out)
        *out = status;
    return status;
}

char* AptOctagon::take_macro_name(AppState* app, int, char* buffer)
{
    if (apt_take_held_macro_name(this, buffer))
        return buffer;
    return gbr_ad_octagon(app, width, buffer);
}

// The stored corners already hold the rotation, so a copy is moved to fx, fy and the distance is
// taken to that polygon. The stored corners themselves stay at the origin.
std::int32_t AptOctagon::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                           DbPoint* closest)
{
    DbPoint moved[9];
    geo_points_offset(fx, fy, 8, moved, corners);
    return geo_point_poly_points_distance(px, py, moved, 8, closest);
}

std::int32_t AptOctagon::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                           std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_corner_distance_to_flash(this, other, ox, oy, x, y, on_other, on_this);
}

void AptOctagon::scale(AppState*, double percent)
{
    if (percent > 0.0) {
        width = std::int32_t(width * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptOctagon::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->rotation = rotation_deg;
}

void AptOctagon::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

// ---- irregular octagon -----------------------------------------------------

AptOctIrregular::AptOctIrregular(std::int32_t w, std::int32_t h, std::int32_t c) : height(h), corner(c)
{
    width = w;
    update_corners();
}

// Takes over the width and angle of another aperture and shapes itself like a regular octagon:
// height equals width, and width 1000 gives a corner of 292. This is how
// AptOctagon::convert_variant makes its result.
AptOctIrregular::AptOctIrregular(Aperture* other)
{
    width = other->size_x();
    height = width;
    corner = std::int32_t(width * kAptOctCorner);
    rotation_deg = other->rotation();
    update_corners();
}

// Clockwise from the left end of the top side. Width 1000, height 600 and corner 100 give
// (-400,300), (400,300), (500,200), (500,-200) and so on before turning. The corner must stay
// below half of each size, or the ends of a side would cross.
void AptOctIrregular::update_corners()
{
    std::int32_t w = width / 2, h = height / 2, c = corner;
    corners[0] = DbPoint{c - w, h};
    corners[1] = DbPoint{w - c, h};
    corners[2] = DbPoint{w, h - c};
    corners[3] = DbPoint{w, c - h};
    corners[4] = DbPoint{w - c, -h};
    corners[5] = DbPoint{c - w, -h};
    corners[6] = DbPoint{-w, c - h};
    corners[7] = DbPoint{-w, h - c};
    apt_rotate_points(corners, 8, rotation_deg);
    corners[8] = corners[0];
}

int AptOctIrregular::set_corner(std::int32_t value)
{
    if (!apt_size_ok(value))
        return 0;
    if (value != corner) {
        corner = value;
        apt_invalidate(this);
    }
    return 1;
}

void AptOctIrregular::put_params(ApertureParams* set)
{
    apt_params_begin(set, 3, 1, rotation_deg);
    apt_params_field(set, 0, "Width", width);
    apt_params_field(set, 1, "Height", height);
    apt_params_field(set, 2, "Corner", corner);
    adp_set_has_variants(set, 1);
    adp_set_variant_count(set, 2);
    adp_set_variant_name(set, 0, apt_subtype_name(3));
    adp_set_variant_name(set, 1, apt_subtype_name(4));
    adp_set_variant(set, 1);
}

// All three sizes are checked before the first is stored, so a refused set changes nothing.
// Whether the corner fits the width and height is not tested here but in validate.
int AptOctIrregular::get_params(ApertureParams* set)
{
    std::int32_t w = adp_field_value(set, 0), h = adp_field_value(set, 1), c = adp_field_value(set, 2);
    double angle = adp_rotation(set);
    if (!apt_size_ok(w) || !apt_size_ok(h) || !apt_size_ok(c))
        return 0;
    if (h == height && w == width && angle == rotation_deg && c == corner)
        return 1;
    width = w;
    height = h;
    corner = c;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptOctIrregular::validate(char* message)
{
    apt_message_clear(message);
    if (width <= 0)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (height <= 0)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (corner <= 0)
        return apt_message_fail(message, "Corner must be greater than 0.");
    // Keeps a straight piece on every side: with 1000 by 600 the corner may be at most 299. The
    // halves are whole-number divisions, as in update_corners.
    if (corner >= width / 2 || corner >= height / 2)
        return apt_message_fail(message, "Corner must be less than Width/2 and less than Height/2.");
    return 1;
}

int AptOctIrregular::equals(Aperture* other)
{
    // Type and subtype are tested before the cast, because corner_size is read through the
    // irregular type.
    if (!other || other->type() != kAptOctIrregular || other->subtype() != subtype())
        return 0;
    auto* o = static_cast<AptOctIrregular*>(other);
    return o->size_x() == width && o->size_y() == height && o->corner_size() == corner &&
           std::fabs(o->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptOctIrregular::clone()
{
    return apt_new<AptOctIrregular>(*this);
}

// The corner grows by the mean of the two size ratios. Width 400, height 200, corner 40 and delta
// 200 give 600 by 400, ratios 1.5 and 2.0, and a corner of 70.
Aperture* AptOctIrregular::grown(std::int32_t delta)
{
    std::int32_t w = apt_grown_size(std::int64_t(width) + delta);
    std::int32_t h = apt_grown_size(std::int64_t(height) + delta);
    // A zero size would divide by zero, so its ratio counts as 1.
    double ratio_w = width != 0 ? double(w) / width : 1.0;
    double ratio_h = height != 0 ? double(h) / height : 1.0;
    std::int32_t c = std::int32_t(corner * ((ratio_w + ratio_h) * 0.5));
    AptOctIrregular* o = apt_new<AptOctIrregular>(w, h, c);
    if (o)
        o->set_rotation(rotation_deg);
    return o;
}

// The reverse of AptOctagon::convert_variant, with the same ownership: on success this object is
// deleted and the caller must use the result. Height and corner are dropped and only the width
// remains.
Aperture* AptOctIrregular::convert_variant(int variant)
{
    if (variant == 1)
        return this;
    if (variant != 0)
        return nullptr;
    AptOctagon* made = apt_new<AptOctagon>(*static_cast<AptOctagon*>(this));
    if (!made)
        return nullptr;
    // The copied base part still holds the irregular corners, so they must be computed again for
    // the regular shape.
    made->update_corners();
    apt_delete(this);
    return made;
}

void AptOctIrregular::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, "w", width, unit, resolution);
    apt_append_size(buffer, "h", height, unit, resolution);
    apt_append_size(buffer, "c", corner, unit, resolution);
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptOctIrregular::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // one size alone gives both
    constexpr AptSizePair sizes = {28, 7, apt_size_same, apt_size_same, kAptNeedWidthOrHeight, 0};
    if (!apt_record_size_pair(this, rec, message, sizes, &width, &height))
        return 0;
    // Without a corner field a quarter of the shorter size is used, 150 for 1000 by 600, which
    // stays below the half that validate requires. A shorter size under 4 gives 0, which validate
    // refuses.
    corner = apl_has(rec, 3) ? apl_size(rec, 3) : (height < width ? height : width) / 4;
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptOctIrregular::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "oct");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(corner, unit, resolution));
    rotation_suffix(buffer);
}

void AptOctIrregular::describe(char* buffer, int unit, int resolution)
{
    apt_describe_sizes(this, buffer, unit, resolution);
    // the corner goes after the two sizes, before the angle
    char* angle = std::strstr(buffer, " a");
    // The angle text is saved before the buffer is cut at that place, then put back after the
    // corner. Without an angle the tail stays empty and the corner is simply appended.
    char tail[32] = "";
    if (angle) {
        str_copy_n(tail, angle, int(sizeof tail));
        *angle = '\0';
    }
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(corner, unit, resolution));
    apt_append(buffer, tail);
}

// Names the Aperture version directly because the inherited octagon version would write the width
// alone. The overrides below step past AptOctagon in the same way, so removing one would bring the
// regular-octagon output back.
int AptOctIrregular::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    return Aperture::write_apr_entry(app, file, index);
}

int AptOctIrregular::write_cadif(std::FILE* file, int pad_id, int indent, int angle)
{
    // the regular-octagon pad would lose the height and corner
    return Aperture::write_cadif(file, pad_id, indent, angle);
}

int AptOctIrregular::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    return Aperture::write_gencad(out, pad_name, flag_out, angle);
}

int AptOctIrregular::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    return Aperture::write_ipc350(writer, w1, w2, w3);
}

int AptOctIrregular::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    return Aperture::write_macro(app, file, ctx, status);
}

// The octagon version passes on only width and rotation, so it cannot describe this shape.
int AptOctIrregular::recognise(int* out)
{
    return Aperture::recognise(out);
}

// Also avoids the plain octagon definition, which is made from the width alone.
char* AptOctIrregular::take_macro_name(AppState* app, int word, char* buffer)
{
    return Aperture::take_macro_name(app, word, buffer);
}

void AptOctIrregular::scale(AppState*, double percent)
{
    if (percent <= 0.0)
        return;
    width = std::int32_t(width * percent * 0.01);
    height = std::int32_t(height * percent * 0.01);
    corner = std::int32_t(corner * percent * 0.01);
    // Cutting off fractions can bring a small corner to 0, for example 1 at 50 percent; a quarter
    // of the shorter scaled size then takes its place.
    if (corner == 0)
        corner = (height < width ? height : width) / 4;
    apt_invalidate(this);
}

void AptOctIrregular::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

void AptOctIrregular::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    // A missing second size means equal sides here, whereas the oblong takes half.
    height = rec->second_size != 0 ? rec->second_size : width;
    rotation_deg = rec->rotation;
    // The record is not asked for a corner, so it is derived from the loaded sizes, as in
    // parse_record: 1000 by 600 gives 150. Width and height must therefore be set first.
    corner = (height < width ? height : width) / 4;
    apt_invalidate(this);
}

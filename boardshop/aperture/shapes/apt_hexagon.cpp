// The hexagon family: the regular hexagon (type 18), given by its width from
// corner to corner, and the horizontal (type 19) and vertical (type 20)
// hexagons of a width, height and corner. All keep their six corners at the
// origin and draw, measure and write from them.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "tools/tools.h"

namespace {

// across flats per unit of width of a regular hexagon (sqrt(3) / 2)
constexpr double kAptHexFlats = 0.8660254037844386;
// half that, the corner height per unit of width
constexpr double kAptHexHalfFlats = 0.4330127018922193;

std::int32_t apt_hex_flats(std::int32_t width)
{
    // The result is cut toward zero: a width of 1000 gives 866.
    return std::int32_t(width * kAptHexFlats);
}

// the smaller of two sizes divided by 4
std::int32_t apt_hex_quarter(std::int32_t w, std::int32_t h)
{
    return (w < h ? w : h) / 4;
}

// the hexagon of a variant index with these sizes and rotation; null for an
// index outside 0..2 or when memory runs out
Aperture* apt_hex_make(int variant, std::int32_t w, std::int32_t h, std::int32_t c, double rotation)
{
    AptHexagon* made = nullptr;
    // Index 0 needs the width alone and ignores h and c; the other two take their sizes through
    // the constructor.
    if (variant == 0) {
        made = apt_new<AptHexagon>();
        if (made)
            made->width = w;
    } else if (variant == 1) {
        made = apt_new<AptHexHorizontal>(w, h, c);
    } else if (variant == 2) {
        made = apt_new<AptHexVertical>(w, h, c);
    }
    if (made) {
        // The rotation is set after construction, so the corners worked out by the constructor do
        // not include it. They are computed again here.
        made->rotation_deg = rotation;
        made->update_corners();
    }
    return made;
}

// the variant list of the three hexagons with the current one
void apt_hex_variants(ApertureParams* set, int current)
{
    // The indexes 0, 1 and 2 are the regular, horizontal and vertical hexagons, in the order
    // apt_hex_make uses.
    adp_set_has_variants(set, 1);
    adp_set_variant_count(set, 3);
    adp_set_variant_name(set, 0, apt_subtype_long_name(3));
    adp_set_variant_name(set, 1, apt_subtype_long_name(5));
    adp_set_variant_name(set, 2, apt_subtype_long_name(6));
    adp_set_variant(set, current);
}

// the checks of the horizontal and vertical hexagons; the corner is held
// under half the width or, pointed up and down, half the height
int apt_hex_validate(char* message, std::int32_t width, std::int32_t height, std::int32_t corner, int vertical)
{
    apt_message_clear(message);
    if (width <= 0)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (height <= 0)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    if (height >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    if (corner <= 0)
        return apt_message_fail(message, "Corner must be greater than 0.");
    // The flat edge on top runs from -(width / 2 - corner) to the opposite value, so the corner
    // must stay under half the width for that edge to have any length. For a width of 100, 49
    // passes and 50 is refused.
    if (!vertical && corner >= width / 2)
        return apt_message_fail(message, "Corner must be less than Width/2.");
    // The same rule for the upright sides of the vertical form, which lose the corner at both
    // ends.
    if (vertical && corner >= height / 2)
        return apt_message_fail(message, "Corner must be less than Height/2.");
    return 1;
}

void apt_hex_append_angle(char* buffer, double rotation)
{
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%lf", rotation);
    apt_append(buffer, angle);
}

}  // namespace

// ---- regular hexagon -------------------------------------------------------

void AptHexagon::update_corners()
{
    // The corners run clockwise from the upper left. A width of 1000 gives h = 433, with corners
    // at 250 and 500 from the Y axis: (-250, 433), (250, 433), (500, 0) and their mirror images.
    std::int32_t w = width, h = std::int32_t(width * kAptHexHalfFlats);
    corners[0] = DbPoint{-w / 4, h};
    corners[1] = DbPoint{w / 4, h};
    corners[2] = DbPoint{w / 2, 0};
    corners[3] = DbPoint{w / 4, -h};
    corners[4] = DbPoint{-w / 4, -h};
    corners[5] = DbPoint{-w / 2, 0};
    apt_rotate_points(corners, 6, rotation_deg);
    // The closing point is copied after the rotation, so that it equals the turned first corner.
    // nc_tool_size reads this seventh entry.
    corners[6] = corners[0];
}

std::int32_t AptHexagon::size_y()
{
    // Derived from the width on each call, as a regular hexagon has no height of its own. It is
    // the unrotated size; the angle is not used.
    return apt_hex_flats(width);
}

std::int32_t AptHexagon::min_width()
{
    return apt_hex_flats(width);
}

int AptHexagon::set_size_x(std::int32_t size)
{
    return apt_two_set(this, &width, size);
}

// Sets the width that gives the wanted height, since the height is not stored.
int AptHexagon::set_size_y(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    std::int32_t h = apt_hex_flats(width);
    // A height within one unit of the present one counts as unchanged. Without this, rounding
    // would shrink the shape: a width of 1000 has a height of 866, and 866 turned back into a
    // width gives 999.
    if (size >= h - 1 && size <= h + 1)
        return 1;
    width = std::int32_t(size / kAptHexFlats);
    apt_invalidate(this);
    return 1;
}

void AptHexagon::put_params(ApertureParams* set)
{
    apt_params_begin(set, 1, 1, rotation_deg);
    apt_params_field(set, 0, "Width", width);
    apt_hex_variants(set, 0);
}

int AptHexagon::get_params(ApertureParams* set)
{
    std::int32_t value = adp_field_value(set, 0);
    double angle = adp_rotation(set);
    // Checked before anything is stored, so a refused width also leaves the angle alone.
    if (!apt_size_ok(value))
        return 0;
    if (value == width && angle == rotation_deg)
        return 1;
    width = value;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptHexagon::validate(char* message)
{
    apt_message_clear(message);
    if (width < 1)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    return 1;
}

int AptHexagon::equals(Aperture* other)
{
    // The rotation is compared within a tolerance and the width exactly. The horizontal and
    // vertical forms build on this test, which is what makes their cast valid.
    return other && other->type() == type() && other->subtype() == subtype() && other->size_x() == width &&
           std::fabs(other->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptHexagon::clone()
{
    return apt_new<AptHexagon>(*this);
}

Aperture* AptHexagon::grown(std::int32_t delta)
{
    AptHexagon* g = apt_new<AptHexagon>();
    if (!g)
        return nullptr;
    // The width is assigned directly, not through set_size_x, so the corners are worked out
    // explicitly on the next line.
    g->width = apt_grown_size(std::int64_t(width) + delta);
    g->update_corners();
    g->set_rotation(rotation_deg);
    return g;
}

Aperture* AptHexagon::convert_variant(int variant)
{
    if (variant == 0)
        return this;
    // both sizes the regular width, the corner a quarter of it
    Aperture* made = apt_hex_make(variant, width, width, width / 4, rotation_deg);
    if (!made)
        return nullptr;
    // The old object goes once the new one exists. The caller must continue with the returned
    // pointer; on null it still has this one.
    apt_delete(this);
    return made;
}

void AptHexagon::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, "w", width, unit, resolution);
    apt_hex_append_angle(buffer, rotation_deg);
}

int AptHexagon::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    // The width is required, and its absence is reported before any member changes.
    if (!apl_has(rec, 28))
        return apt_message_fail(message, "Must specify width in input \ndata for Dcode %i.");
    width = apl_size(rec, 28);
    // Without an angle in the record the present rotation stays.
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptHexagon::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "hex_l");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    // A regular hexagon is named in the same three-part form as the horizontal one, with the
    // height and corner derived: a width of 1000 stands for 1000, 866 and 250 before unit
    // formatting.
    apt_append(buffer, unit_format_db(apt_hex_flats(width), unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(width / 4, unit, resolution));
    rotation_suffix(buffer);
}

void AptHexagon::describe(char* buffer, int unit, int resolution)
{
    apt_describe_size(this, buffer, unit, resolution);
}

int AptHexagon::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    int a = apt_round_degrees(sel_angle_normalize(rotation_deg - angle));
    // The hexagon pad is used when the relative angle is a multiple of 90 degrees; any other goes
    // to the general writer.
    if (a % 90 != 0)
        return Aperture::write_gencad(out, pad_name, flag_out, angle);
    ListHead* vertices = outline_vertices();
    if (!vertices)
        return 0;
    int status = gencad_pad_hexagon(pad_name, vertices, out);
    // The vertex list is made for this call and is freed here whatever the writer returned.
    vtx_list_free(vertices, 1);
    return status;
}

// Finds the narrowest gap between opposite edges. For a regular hexagon 1000 wide that is about
// 866.
std::int32_t AptHexagon::nc_tool_size()
{
    // the three pairs of opposite edges: (p0 p1, p3 p4), (p1 p2, p4 p5),
    // (p2 p3, p5 p6)
    std::int32_t best = kAptBig;
    // Edge k is compared with edge k + 3. At k = 2 the second edge ends at corners[6], so the
    // closing point must be up to date.
    for (int k = 0; k < 3; ++k) {
        const DbPoint& a0 = corners[k];
        const DbPoint& a1 = corners[k + 1];
        const DbPoint& b0 = corners[k + 3];
        const DbPoint& b1 = corners[k + 4];
        DbPoint on_a{0, 0}, on_b{0, 0};
        std::int32_t d = geo_segment_segment_distance(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y, &on_a, &on_b);
        if (d < best)
            best = d;
    }
    return best;
}

std::int32_t AptHexagon::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                           DbPoint* closest)
{
    DbPoint moved[7];
    // The stored corners already include the rotation, so moving them to the flash position is
    // enough. Six points are moved, and the seventh place stays unused.
    geo_points_offset(fx, fy, 6, moved, corners);
    return geo_point_poly_points_distance(px, py, moved, 6, closest);
}

std::int32_t AptHexagon::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                           std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_corner_distance_to_flash(this, other, ox, oy, x, y, on_other, on_this);
}

void AptHexagon::scale(AppState*, double percent)
{
    // A percentage of zero or less leaves the size alone.
    if (percent > 0.0) {
        width = std::int32_t(width * percent * 0.01);
        apt_invalidate(this);
    }
}

void AptHexagon::save_params(AptDialogRecord* rec) { apt_save_params_size(this, width, rec); }

void AptHexagon::load_params(AptDialogRecord* rec) { apt_load_params_size(this, &width, rec); }

// ---- horizontal and vertical hexagons --------------------------------------

AptHexHorizontal::AptHexHorizontal(std::int32_t w, std::int32_t h, std::int32_t c) : height(h), corner(c)
{
    width = w;
    // During construction this call runs the version of this class, even when a derived vertical
    // hexagon is being built.
    update_corners();
}

void AptHexHorizontal::update_corners()
{
    // The points lie on the X axis and the corner is measured along X. Width 100, height 60 and
    // corner 20 give a = 50 and b = 30: the flat edges run from -30 to 30 at y = 30 and y = -30,
    // and the points are at -50 and 50.
    std::int32_t a = width / 2, b = height / 2, c = corner;
    corners[0] = DbPoint{-(a - c), b};
    corners[1] = DbPoint{a - c, b};
    corners[2] = DbPoint{a, 0};
    corners[3] = DbPoint{a - c, -b};
    corners[4] = DbPoint{-(a - c), -b};
    corners[5] = DbPoint{-a, 0};
    apt_rotate_points(corners, 6, rotation_deg);
    corners[6] = corners[0];
}

void AptHexVertical::update_corners()
{
    // The same layout with the points on the Y axis and the corner taken from the height. Width
    // 60, height 100 and corner 20 put the points at (0, 50) and (0, -50) and the upright sides at
    // x = -30 and x = 30, from -30 to 30.
    std::int32_t a = width / 2, b = height / 2, c = corner;
    corners[0] = DbPoint{-a, b - c};
    corners[1] = DbPoint{0, b};
    corners[2] = DbPoint{a, b - c};
    corners[3] = DbPoint{a, -(b - c)};
    corners[4] = DbPoint{0, -b};
    corners[5] = DbPoint{-a, -(b - c)};
    apt_rotate_points(corners, 6, rotation_deg);
    corners[6] = corners[0];
}

int AptHexHorizontal::set_size_y(std::int32_t size)
{
    return apt_two_set(this, &height, size);
}

int AptHexHorizontal::set_corner(std::int32_t value)
{
    // The corner goes through the same setter as a size. Its limit against the width or height is
    // checked in validate.
    return apt_two_set(this, &corner, value);
}

void AptHexHorizontal::put_params(ApertureParams* set)
{
    apt_params_begin(set, 3, 1, rotation_deg);
    apt_params_field(set, 0, "Width", width);
    apt_params_field(set, 1, "Height", height);
    apt_params_field(set, 2, "Corner", corner);
    // variant_index tells the horizontal and vertical forms apart, so both share this method.
    apt_hex_variants(set, variant_index());
}

int AptHexHorizontal::get_params(ApertureParams* set)
{
    std::int32_t w = adp_field_value(set, 0), h = adp_field_value(set, 1), c = adp_field_value(set, 2);
    double angle = adp_rotation(set);
    // The three sizes are checked together before any is stored. How the corner relates to the
    // other two is left to validate.
    if (!apt_size_ok(w) || !apt_size_ok(h) || !apt_size_ok(c))
        return 0;
    if (w == width && h == height && c == corner && angle == rotation_deg)
        return 1;
    width = w;
    height = h;
    corner = c;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptHexHorizontal::validate(char* message)
{
    return apt_hex_validate(message, width, height, corner, 0);
}

int AptHexVertical::validate(char* message)
{
    return apt_hex_validate(message, width, height, corner, 1);
}

int AptHexHorizontal::equals(Aperture* other)
{
    // The base test settles null, type, subtype, width and angle, after which the cast to this
    // class holds.
    if (!AptHexagon::equals(other))
        return 0;
    auto* o = static_cast<AptHexHorizontal*>(other);
    return o->size_y() == height && o->corner_size() == corner;
}

Aperture* AptHexHorizontal::clone()
{
    return apt_new<AptHexHorizontal>(*this);
}

Aperture* AptHexVertical::clone()
{
    return apt_new<AptHexVertical>(*this);
}

namespace {

// the sizes of a grown horizontal or vertical hexagon: the corner grows by
// the mean of the two growth ratios
void apt_hex_grown_sizes(AptHexHorizontal* from, std::int32_t delta, std::int32_t* w, std::int32_t* h,
                         std::int32_t* c)
{
    *w = apt_grown_size(std::int64_t(from->width) + delta);
    *h = apt_grown_size(std::int64_t(from->height) + delta);
    // With width 200, height 100, corner 20 and a delta of 100, the ratios are 1.5 and 2, their
    // mean is 1.75 and the corner becomes 35. A size of 0 takes the ratio 1 to avoid a division by
    // zero.
    double ratio_w = from->width != 0 ? double(*w) / from->width : 1.0;
    double ratio_h = from->height != 0 ? double(*h) / from->height : 1.0;
    *c = std::int32_t(from->corner * ((ratio_w + ratio_h) * 0.5));
}

}  // namespace

Aperture* AptHexHorizontal::grown(std::int32_t delta)
{
    std::int32_t w = 0, h = 0, c = 0;
    apt_hex_grown_sizes(this, delta, &w, &h, &c);
    // The constructor takes the three grown sizes; the angle is set afterwards.
    AptHexHorizontal* g = apt_new<AptHexHorizontal>(w, h, c);
    if (g)
        g->set_rotation(rotation_deg);
    return g;
}

Aperture* AptHexVertical::grown(std::int32_t delta)
{
    std::int32_t w = 0, h = 0, c = 0;
    apt_hex_grown_sizes(this, delta, &w, &h, &c);
    AptHexVertical* g = apt_new<AptHexVertical>(w, h, c);
    if (g)
        g->set_rotation(rotation_deg);
    return g;
}

// The caller must use the returned pointer, since a change of form deletes this object. Null, for
// an unknown index or a failed allocation, leaves it in place.
Aperture* AptHexHorizontal::convert_variant(int variant)
{
    int own = variant_index();
    if (variant == own)
        return this;
    Aperture* made = nullptr;
    if (variant == 0) {
        // The regular form keeps only the width and the angle; its height and corner follow from
        // the width.
        made = apt_hex_make(0, width, 0, 0, rotation_deg);
    } else if (variant == 1 || variant == 2) {
        if (own == 1)  // horizontal to vertical: the sizes swap, the corner stays
            made = apt_hex_make(2, height, width, corner, rotation_deg);
        else  // vertical to horizontal: both sizes the width
            made = apt_hex_make(1, width, width, width / 4, rotation_deg);
    }
    if (!made)
        return nullptr;
    apt_delete(this);
    return made;
}

void AptHexHorizontal::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, "w", width, unit, resolution);
    apt_append_size(buffer, "h", height, unit, resolution);
    apt_append_size(buffer, "c", corner, unit, resolution);
    apt_hex_append_angle(buffer, rotation_deg);
}

int AptHexHorizontal::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // one size alone gives both
    constexpr AptSizePair sizes = {28, 7, apt_size_same, apt_size_same, kAptNeedWidthOrHeight, 0};
    if (!apt_record_size_pair(this, rec, message, sizes, &width, &height))
        return 0;
    // Must follow the two sizes, because a missing corner is derived from them: 100 by 60 gives 60
    // / 4 = 15.
    corner = apl_has(rec, 3) ? apl_size(rec, 3) : apt_hex_quarter(width, height);
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptHexHorizontal::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "hex_l");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(corner, unit, resolution));
    rotation_suffix(buffer);
}

void AptHexVertical::symbol_name(char* buffer, int unit, int resolution)
{
    AptHexHorizontal::symbol_name(buffer, unit, resolution);
    // Relies on the name beginning with "hex_l", where index 4 is the last letter. A change to
    // that prefix in the horizontal version must be matched here.
    buffer[4] = 's';  // "hex_s"
}

void AptHexHorizontal::describe(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, type_short_name());
    apt_append(buffer, " ");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(corner, unit, resolution));
    // An angle that is practically zero is left out; 45 is shown as " a45.00".
    if (std::fabs(rotation_deg) > kAptZero) {
        char angle[32];
        std::snprintf(angle, sizeof angle, " a%0.2lf", rotation_deg);
        apt_append(buffer, angle);
    }
}

int AptHexHorizontal::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int angle)
{
    // Calls Aperture directly, stepping past the regular hexagon's writer that this class would
    // otherwise inherit.
    return Aperture::write_gencad(out, pad_name, flag_out, angle);
}

void AptHexHorizontal::scale(AppState*, double percent)
{
    if (percent <= 0.0)
        return;
    width = std::int32_t(width * percent * 0.01);
    height = std::int32_t(height * percent * 0.01);
    corner = std::int32_t(corner * percent * 0.01);
    // Scaling down can cut a small corner to 0, which validate refuses. 200 by 200 with corner 1
    // at 50 percent gives 100 by 100 and corner 0, which is replaced by 25.
    if (corner == 0)
        corner = apt_hex_quarter(width, height);
    apt_invalidate(this);
}

void AptHexHorizontal::save_params(AptDialogRecord* rec)
{
    rec->size = width;
    rec->second_size = height;
    rec->rotation = rotation_deg;
}

void AptHexHorizontal::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    // A second size of 0 means none was given, and the height follows the width.
    height = rec->second_size != 0 ? rec->second_size : width;
    rotation_deg = rec->rotation;
    // save_params puts no corner in the record, so it is derived here from the loaded sizes and
    // has to come after them.
    corner = apt_hex_quarter(width, height);
    apt_invalidate(this);
}

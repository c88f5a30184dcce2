// The rounded (type 11) and chamfered (type 12) rectangles: a rectangle whose
// flagged corners are rounded with one radius or cut with one chamfer size.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "fabrules/fabrules.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// corner codes of symbol names: 0 all four, a positive number's digits
// 1 upper right, 2 upper left, 3 lower left, 4 lower right, negative none
void apt_variant_flags_from_code(std::uint8_t* flags, int code)
{
    // Zero has no digits for the loop below to read, so all four corners are set here. A negative
    // code starts from cleared flags and never enters that loop, which leaves every corner square.
    for (int i = 0; i < 4; ++i)
        flags[i] = code == 0 ? 1 : 0;
    // Digits are taken from the right. Code 13 sets the lower left from its 3, then the upper
    // right from its 1, and leaves the other two flags at 0. Order and repeated digits make no
    // difference, and digits outside 1 to 4 are ignored.
    for (int c = code; c > 0; c /= 10)
        switch (c % 10) {
        case 1: flags[kAptUpperRight] = 1; break;
        case 2: flags[kAptUpperLeft] = 1; break;
        case 3: flags[kAptLowerLeft] = 1; break;
        case 4: flags[kAptLowerRight] = 1; break;
        default: break;
        }
}

// Returns 1 with an emptied message, or the result of the first failing check with its text. The
// only difference between the two shapes is corner_text, the wording for a corner below 1. The
// corner must be positive even when no corner is flagged, since the flags are not consulted here.
int apt_variant_validate(AptRectCornered* r, char* message, const char* corner_text)
{
    apt_message_clear(message);
    if (r->width < 1)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (r->height < 1)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (r->width >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    if (r->height >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    if (r->corner < 1)
        return apt_message_fail(message, corner_text);
    // The doubling is done in 64 bits so that a large corner cannot overflow. The comparison is
    // strict, so a straight piece remains on every side: with a width of 100 a corner of 49 passes
    // (98 < 100) and a corner of 50 fails.
    std::int64_t twice = 2 * std::int64_t(r->corner);
    if (!(twice < r->width && twice < r->height))
        return apt_message_fail(message, "The Radius * 2 must be  less than either the Width or the Height.");
    return 1;
}

// The order must follow the indices of corner_flags, because put_params and get_params use one
// counter for the option, its name and the flag.
const char* const kAptVariantOptionNames[4] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};

}  // namespace

// ---- shared by both variants ------------------------------------------------------

int AptRectCornered::set_corner_param(std::int32_t value)
{
    if (!apt_size_ok(value))
        return 0;
    // Setting the value already held keeps the cached outlines; only a real change drops them.
    if (value != corner) {
        corner = value;
        apt_invalidate(this);
    }
    return 1;
}

int AptRectCornered::set_corner_flag_ul(int flag) { return corner_flags[kAptUpperLeft] = std::uint8_t(flag); }
int AptRectCornered::set_corner_flag_ur(int flag) { return corner_flags[kAptUpperRight] = std::uint8_t(flag); }
int AptRectCornered::set_corner_flag_ll(int flag) { return corner_flags[kAptLowerLeft] = std::uint8_t(flag); }
int AptRectCornered::set_corner_flag_lr(int flag) { return corner_flags[kAptLowerRight] = std::uint8_t(flag); }

// The type and subtype are compared first because the cast below is only valid once the other
// object is known to be the same kind of shape. Sizes, corner and flags must match exactly, while
// the rotation may differ by up to kAptAngleTol.
int AptRectCornered::equals(Aperture* other)
{
    if (!other || other->type() != type() || other->subtype() != subtype())
        return 0;
    auto* o = static_cast<AptRectCornered*>(other);
    if (o->size_x() != width || o->size_y() != height || o->corner_param() != corner)
        return 0;
    if (std::fabs(o->rotation() - rotation_deg) > kAptAngleTol)
        return 0;
    return o->corner_flag_ul() == corner_flags[kAptUpperLeft] &&
           o->corner_flag_ur() == corner_flags[kAptUpperRight] &&
           o->corner_flag_ll() == corner_flags[kAptLowerLeft] && o->corner_flag_lr() == corner_flags[kAptLowerRight];
}

// Gives a new aperture whose full width and height are changed by delta, so each side moves by
// half of it; a negative delta shrinks. The result keeps its cornered type while both sizes stay
// at or above kAptMinGrown, and otherwise becomes a plain rectangle. The sums are 64-bit so they
// cannot wrap before apt_grown_size limits them. Null means that allocation failed.
Aperture* AptRectCornered::grown(std::int32_t delta)
{
    std::int64_t w = std::int64_t(width) + delta, h = std::int64_t(height) + delta;
    if (w >= kAptMinGrown && h >= kAptMinGrown && width > 0 && height > 0) {
        AptRectCornered* r = make_same();
        if (!r)
            return nullptr;
        // The corner grows by the mean of the two side ratios. For 80000 by 40000 and a delta of
        // 20000 the ratios are 1.25 and 1.5, so k is 1.375 and a corner of 8000 becomes 11000. The
        // test above for positive sizes keeps these divisions away from zero.
        double k = (double(w) / width + double(h) / height) / 2.0;
        r->width = apt_grown_size(w);
        r->height = apt_grown_size(h);
        r->corner = std::int32_t(corner * k);
        for (int i = 0; i < 4; ++i)
            r->corner_flags[i] = corner_flags[i];
        // Must come after the sizes, corner and flags are filled in, because the chamfered class
        // computes its corner points from them.
        r->update_corners();
        r->set_rotation(rotation_deg);
        return r;
    }
    // A size below the minimum is raised to it here, so a shrink past zero still gives a rectangle
    // of positive size. The corner and its flags are dropped.
    AptRectangle* r = apt_new<AptRectangle>();
    if (!r)
        return nullptr;
    r->width = apt_grown_size(w);
    r->height = apt_grown_size(h);
    r->update_corners();
    r->set_rotation(rotation_deg);
    return r;
}

// Mirroring a turned shape equals mirroring the unturned one and turning it the opposite way, so
// the angle changes sign and the flags trade places. A nonzero axis exchanges left and right, zero
// exchanges upper and lower. With the upper left alone flagged, a nonzero axis leaves the upper
// right alone flagged.
void AptRectCornered::mirror(AppState*, int axis)
{
    rotation_deg = -rotation_deg;
    auto swap = [this](int a, int b) {
        std::uint8_t t = corner_flags[a];
        corner_flags[a] = corner_flags[b];
        corner_flags[b] = t;
    };
    if (axis) {
        swap(kAptUpperLeft, kAptUpperRight);
        swap(kAptLowerLeft, kAptLowerRight);
    } else {
        swap(kAptUpperLeft, kAptLowerLeft);
        swap(kAptUpperRight, kAptLowerRight);
    }
    // The corner points depend on both the angle and the flags, so they are rebuilt only after
    // both have changed.
    update_corners();
    // the caches no longer match the mirrored shape
    apt_invalidate(this);
}

// Fills the dialog set in the layout that get_params reads back: fields 0 to 2 are width, height
// and corner, and options 0 to 3 are the corner flags. A change to an index here needs the same
// change there.
void AptRectCornered::put_params(ApertureParams* set)
{
    apt_params_begin(set, 3, 1, rotation_deg);
    apt_params_field(set, 0, "Width", width);
    apt_params_field(set, 1, "Height", height);
    apt_params_field(set, 2, type() == kAptRectRounded ? "Radius" : "Corner", corner);
    adp_set_has_variants(set, 1);
    adp_set_variant_count(set, 3);
    adp_set_variant_name(set, 0, apt_subtype_long_name(2));
    adp_set_variant_name(set, 1, apt_subtype_long_name(1));
    adp_set_variant_name(set, 2, apt_subtype_long_name(9));
    // The variant numbers are the ones convert_variant takes: 0 for the plain rectangle, 1 for
    // rounded, 2 for chamfered. The names above must stay in that order.
    adp_set_variant(set, type() == kAptRectRounded ? 1 : 2);
    adp_set_has_options(set, 1);
    adp_set_option_count(set, 4);
    for (int i = 0; i < 4; ++i) {
        adp_set_option_name(set, i, kAptVariantOptionNames[i]);
        adp_set_option(set, i, corner_flags[i]);
    }
}

// All three sizes are checked before anything is stored, so a refusal returns 0 with the aperture
// untouched. The range is that of the setters; the relation between the corner and the sides is
// left to validate.
int AptRectCornered::get_params(ApertureParams* set)
{
    std::int32_t w = adp_field_value(set, 0), h = adp_field_value(set, 1), c = adp_field_value(set, 2);
    double angle = adp_rotation(set);
    if (!apt_size_ok(w) || !apt_size_ok(h) || !apt_size_ok(c))
        return 0;
    // When nothing differs the method returns early and the caches survive. The angle is compared
    // exactly, without the tolerance that equals uses, so even a tiny edit is stored.
    int same = w == width && h == height && c == corner && angle == rotation_deg;
    for (int i = 0; i < 4 && same; ++i)
        same = adp_option(set, i) == corner_flags[i];
    if (same)
        return 1;
    corner = c;
    rotation_deg = angle;
    height = h;
    width = w;
    // Any nonzero option becomes 1, so the flags stay plain 0 or 1 for comparison and for the
    // written record.
    for (int i = 0; i < 4; ++i)
        corner_flags[i] = std::uint8_t(adp_option(set, i) ? 1 : 0);
    apt_invalidate(this);
    return 1;
}

// A second size of 0 stands for "not given" and makes the height half the width. The corner is a
// tenth of the shorter side, truncated: a size of 1000 alone gives a height of 500 and a corner of
// 50. The corner flags are not changed.
void AptRectCornered::load_params(AptDialogRecord* rec)
{
    width = rec->size;
    height = rec->second_size ? rec->second_size : width / 2;
    corner = std::int32_t(0.1 * (width < height ? width : height));
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

int AptRectCornered::validate(char* message)
{
    return apt_variant_validate(this, message, "Corner size must be greater than 0.");
}

// The buffer is emptied first because everything after it appends. The size labels and the four
// flags correspond to the fields that parse_record looks up, and the label of the corner comes
// from corner_code, so each subclass can name its own.
void AptRectCornered::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, "w", width, unit, resolution);
    apt_append_size(buffer, "h", height, unit, resolution);
    apt_append_size(buffer, corner_code(), corner, unit, resolution);
    char text[96];
    std::snprintf(text, sizeof text, " ul:%d ur:%d ll:%d lr:%d a:%lf", corner_flags[kAptUpperLeft],
                  corner_flags[kAptUpperRight], corner_flags[kAptLowerLeft], corner_flags[kAptLowerRight],
                  rotation_deg);
    apt_append(buffer, text);
}

int AptRectCornered::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // a height half the width, a width twice the height
    constexpr AptSizePair sizes = {28, 7, apt_size_half, apt_size_twice, kAptNeedWidthOrHeight, 0};
    if (!apt_record_size_pair(this, rec, message, sizes, &width, &height))
        return 0;
    // The corner is held under a different field code in each shape. A record without it gets a
    // tenth of the shorter side, which is why both sizes must be read beforehand.
    int code = type() == kAptRectRounded ? 20 : 3;
    if (apl_has(rec, code))
        corner = apl_size(rec, code);
    else
        corner = std::int32_t(0.1 * (width < height ? width : height));
    // The order of these codes must match the indices of corner_flags. A corner that the record
    // does not mention counts as flagged, so a record with no corner fields at all gives a shape
    // with all four corners worked.
    const int codes[4] = {26, 27, 13, 14};  // ul, ur, ll, lr
    for (int i = 0; i < 4; ++i)
        corner_flags[i] = std::uint8_t(apl_has(rec, codes[i]) ? apl_has_nonzero(rec, codes[i]) : 1);
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

// Builds names such as rect, width, x, height, then xr or xc with the corner size. The corner
// digits follow the same numbering as apt_variant_flags_from_code.
void AptRectCornered::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "rect");
    apt_append(buffer, unit_format_db(width, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(height, unit, resolution));
    apt_append(buffer, type() == kAptRectRounded ? "xr" : "xc");
    apt_append(buffer, unit_format_db(corner, unit, resolution));
    // With all four corners flagged the suffix is left out, which agrees with code 0 meaning all
    // four. The upper left and lower right together give "x24".
    if (!(corner_flags[0] && corner_flags[1] && corner_flags[2] && corner_flags[3])) {
        apt_append(buffer, "x");
        if (corner_flags[kAptUpperRight])
            apt_append(buffer, "1");
        if (corner_flags[kAptUpperLeft])
            apt_append(buffer, "2");
        if (corner_flags[kAptLowerLeft])
            apt_append(buffer, "3");
        if (corner_flags[kAptLowerRight])
            apt_append(buffer, "4");
    }
    rotation_suffix(buffer);
}

int AptRectCornered::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    return Aperture::write_ipc350(writer, w1, w2, w3);
}

int AptRectCornered::write_dxf(DxfWriter* writer) { return Aperture::write_dxf(writer); }

int AptRectCornered::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    return Aperture::write_macro(app, file, ctx, status);
}

int AptRectCornered::recognise(int* out) { return Aperture::recognise(out); }

// Sizes are cut to whole units, and a percentage of zero or less changes nothing.
void AptRectCornered::scale(AppState*, double percent)
{
    if (percent <= 0.0)
        return;
    width = std::int32_t(width * percent * 0.01);
    height = std::int32_t(height * percent * 0.01);
    corner = std::int32_t(corner * percent * 0.01);
    // A small corner can truncate to 0, which validate would refuse, so it is replaced by a tenth
    // of the shorter side as already scaled. At 2 percent, 5000 by 3000 becomes 100 by 60, a
    // corner of 30 falls to 0 and is then set to 6.
    if (corner == 0)
        corner = std::int32_t(0.1 * (width < height ? width : height));
    apt_invalidate(this);
}

// ---- rounded rectangle ----------------------------------------------------------------

AptRectRounded::AptRectRounded(std::int32_t w, std::int32_t h, std::int32_t radius, int code)
{
    width = w;
    height = h;
    // A radius of 0 asks for the default, a fifth of the shorter side: 1000 by 500 gives 100. The
    // chamfered constructor has no such default and stores its value as given.
    corner = radius ? radius : (w < h ? w : h) / 5;
    apt_variant_flags_from_code(corner_flags, code);
}

AptRectCornered* AptRectRounded::make_same() { return apt_new<AptRectRounded>(); }

int AptRectRounded::validate(char* message)
{
    return apt_variant_validate(this, message, "Radius must be greater than 0.");
}

Aperture* AptRectRounded::clone() { return apt_new<AptRectRounded>(*this); }

ListHead* AptRectRounded::outline_items() { return Aperture::outline_items(); }

// The cached outline lies about the origin. A failed build leaves the cache null, so the next call
// tries again.
PEGeom* AptRectRounded::pe_outline()
{
    if (!pe_cache)
        pe_cache = pe_outline_at(0, 0);
    return pe_cache;
}

// Walks the corners from the upper left through upper right, lower right and lower left, as the
// chamfered update_corners does. A flagged corner gives an arc between two points r away from the
// corner, a plain one gives a single vertex. The new polygon is not cached here, so it belongs to
// the caller; null reports a failure.
PEGeom* AptRectRounded::pe_outline_at(std::int32_t x, std::int32_t y)
{
    std::int32_t w2 = width / 2, h2 = height / 2, r = corner;
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    // Errors from all the additions collect in this one value, so the outline is built straight
    // through and tested once at the end, where a partial polygon is deleted.
    int bad = 0;
    auto vtx = [&](std::int32_t px, std::int32_t py) { bad |= pe_add_vtx(poly, x + px, y + py); };
    auto arc = [&](std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                   std::int32_t ey) { bad |= pe_add_arc_to_line(poly, x + cx, y + cy, r, x + sx, y + sy, x + ex, y + ey, 1); };
    if (corner_flags[kAptUpperLeft])
        arc(-w2 + r, h2 - r, -w2, h2 - r, -w2 + r, h2);
    else
        vtx(-w2, h2);
    // For 100 by 60 with a radius of 10, the top side ends at (40, 30) and the arc about (40, 20)
    // comes down to (50, 20), both relative to the flash.
    if (corner_flags[kAptUpperRight]) {
        vtx(w2 - r, h2);
        arc(w2 - r, h2 - r, w2 - r, h2, w2, h2 - r);
    } else {
        vtx(w2, h2);
    }
    if (corner_flags[kAptLowerRight]) {
        vtx(w2, -h2 + r);
        arc(w2 - r, -h2 + r, w2, -h2 + r, w2 - r, -h2);
    } else {
        vtx(w2, -h2);
    }
    if (corner_flags[kAptLowerLeft]) {
        vtx(-w2 + r, -h2);
        arc(-w2 + r, -h2 + r, -w2 + r, -h2, -w2, -h2 + r);
    } else {
        vtx(-w2, -h2);
    }
    if (bad) {
        pe_delete_geom(poly);
        return nullptr;
    }
    pe_close_poly(poly);
    // The outline was built unturned, so the rotation is applied about the flash point. It yields
    // a separate polygon, and the unturned one has to be deleted whether or not the copy
    // succeeded.
    PEGeom* turned = pe_rotate_copy(poly, x, y, rotation_deg);
    pe_delete_geom(poly);
    return turned;
}

ListHead* AptRectRounded::rule_outline()
{
    if (!rule_cache) {
        std::int32_t w2 = width / 2, h2 = height / 2;
        Box box{-w2, h2, w2, -h2};
        ListHead* list = lst_new_head();
        RuleGeom* g = rul_round_box_temp(&box, corner, 1, corner_flags);
        if (g) {
            rul_geom_rotate(g, 0, 0, rotation_deg);
            rul_list_append(list, g);
            // The cache is set only once the list holds its geometry. On failure the list is freed
            // and the cache stays null, so a later call can try again.
            rule_cache = list;
        } else {
            rul_list_free(list);
        }
    }
    return rule_cache;
}

int AptRectRounded::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    // The rounded entry is given no angle, so it can serve only a shape whose wrapped rotation is
    // practically zero. Any other angle, 90 degrees included, goes to the general writer.
    if (std::fabs(geo_angle_wrap(rotation_deg, 360.0)) <= kAptAngleTol)
        return apr_write_rect_rounded(app, file, width, height, corner, corner_flags[kAptUpperLeft],
                                      corner_flags[kAptUpperRight], corner_flags[kAptLowerLeft],
                                      corner_flags[kAptLowerRight], index);
    return Aperture::write_apr_entry(app, file, index);
}

// On success with another variant this object is deleted, so the caller must go on with the
// returned pointer alone. The variant already held returns the object itself. Null means an
// unknown variant or no memory, and this object then remains valid.
Aperture* AptRectRounded::convert_variant(int variant)
{
    if (variant == 1)
        return this;
    Aperture* made = nullptr;
    if (variant == 0) {
        made = apt_new<AptRectangle>(static_cast<const AptRectangle*>(this));
    } else if (variant == 2) {
        AptRectChamfered* c = apt_new<AptRectChamfered>();
        if (c) {
            c->rotation_deg = rotation_deg;
            c->width = width;
            c->height = height;
            c->corner = corner;
            for (int i = 0; i < 4; ++i)
                c->corner_flags[i] = corner_flags[i];
            // The fields were assigned directly, so the corner points must be computed again. The
            // rotation has to be set by then, since it is applied to those points.
            c->update_corners();
        }
        made = c;
    } else {
        return nullptr;
    }
    if (!made)
        return nullptr;  // this rectangle stays as it was
    // Deletion comes last because the new object is filled from the fields of this one.
    apt_delete(this);
    return made;
}

std::int32_t AptRectRounded::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx, std::int32_t fy,
                                               DbPoint* closest)
{
    return Aperture::distance_to_point(px, py, fx, fy, closest);
}

std::int32_t AptRectRounded::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                               std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    // When the ranking says so, the other shape does the measuring. Positions and result pointers
    // are exchanged together, so each returned point still lies on the shape its caller expects.
    if (other && ranks_after(this, other))
        return other->distance_to_flash(this, x, y, ox, oy, on_this, on_other);
    return Aperture::distance_to_flash(other, ox, oy, x, y, on_other, on_this);
}

// ---- chamfered rectangle --------------------------------------------------------------

AptRectChamfered::AptRectChamfered(std::int32_t w, std::int32_t h, std::int32_t chamfer, int code)
{
    width = w;
    height = h;
    corner = chamfer;
    apt_variant_flags_from_code(corner_flags, code);
    // Must stay last, as the points are computed from the sizes, corner and flags set above.
    update_corners();
}

AptRectCornered* AptRectChamfered::make_same() { return apt_new<AptRectChamfered>(); }

// Fills corners with four to eight points, one for a square corner and two for a cut one. For 100
// by 60 with a chamfer of 10, the upper left gives (-50, 20) and (-40, 30) before rotation.
// Anything that changes the sizes, the chamfer, the flags or the angle makes these points stale.
void AptRectChamfered::update_corners()
{
    std::int32_t w2 = width / 2, h2 = height / 2, c = corner;
    int n = 0;
    auto put = [&](std::int32_t px, std::int32_t py) { corners[n++] = DbPoint{px, py}; };
    if (corner_flags[kAptUpperLeft]) {
        put(-w2, h2 - c);
        put(-w2 + c, h2);
    } else {
        put(-w2, h2);
    }
    if (corner_flags[kAptUpperRight]) {
        put(w2 - c, h2);
        put(w2, h2 - c);
    } else {
        put(w2, h2);
    }
    if (corner_flags[kAptLowerRight]) {
        put(w2, c - h2);
        put(w2 - c, -h2);
    } else {
        put(w2, -h2);
    }
    if (corner_flags[kAptLowerLeft]) {
        put(-w2 + c, -h2);
        put(-w2, c - h2);
    } else {
        put(-w2, -h2);
    }
    corner_total = n;
    apt_rotate_points(corners, n, rotation_deg);
    // The first point is repeated to close the ring, after the rotation so that both copies agree.
    // It is not counted in corner_total, so the array needs room for nine points when all corners
    // are cut.
    corners[n] = corners[0];
}

int AptRectChamfered::validate(char* message)
{
    return apt_variant_validate(this, message, "Corner size must be greater than 0.");
}

Aperture* AptRectChamfered::clone() { return apt_new<AptRectChamfered>(*this); }
PEGeom* AptRectChamfered::pe_outline() { return AptRectangle::pe_outline(); }
PEGeom* AptRectChamfered::pe_outline_at(std::int32_t x, std::int32_t y) { return AptRectangle::pe_outline_at(x, y); }
ListHead* AptRectChamfered::outline_items() { return AptRectangle::outline_items(); }
ListHead* AptRectChamfered::rule_outline() { return AptRectangle::rule_outline(); }

int AptRectChamfered::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    return Aperture::write_apr_entry(app, file, index);
}

// Ownership follows the same rule as in the rounded class: after a successful change this object
// is gone, and after null it is still in use.
Aperture* AptRectChamfered::convert_variant(int variant)
{
    if (variant == 2)
        return this;
    Aperture* made = nullptr;
    if (variant == 0) {
        made = apt_new<AptRectangle>(static_cast<const AptRectangle*>(this));
    } else if (variant == 1) {
        AptRectRounded* r = apt_new<AptRectRounded>();
        if (r) {
            r->rotation_deg = rotation_deg;
            r->width = width;
            r->height = height;
            r->corner = corner;
            for (int i = 0; i < 4; ++i)
                r->corner_flags[i] = corner_flags[i];
        }
        made = r;
    } else {
        return nullptr;
    }
    if (!made)
        return nullptr;  // this rectangle stays as it was
    apt_delete(this);
    return made;
}

std::int32_t AptRectChamfered::distance_to_point(std::int32_t px, std::int32_t py, std::int32_t fx,
                                                 std::int32_t fy, DbPoint* closest)
{
    // A chamfered outline has only straight sides, so the shared measurements on the corner points
    // can serve it; the rounded shape goes to the base class instead.
    return apt_corner_distance_to_point(this, px, py, fx, fy, closest);
}

std::int32_t AptRectChamfered::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                                 std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_corner_distance_to_flash(this, other, ox, oy, x, y, on_other, on_this);
}

void AptRectChamfered::mirror(AppState* app, int axis)
{
    AptRectCornered::mirror(app, axis);
}

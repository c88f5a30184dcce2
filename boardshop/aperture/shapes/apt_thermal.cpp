// The simple thermal aperture (type 5): a copper ring between the outer and
// inner diameters cut by four gaps as wide as the ring. Also what the
// thermal family shares: its pad writers, the copper point, the rule
// geometry of a gapped ring, and the distance between flashes by rank.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "fabrules/fabrules.h"
#include "pads/pads.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// The hole of a thermal given only its outer diameter, per unit of OD.
constexpr double kAptThermalRatio = 0.75;
// A grown thermal keeps its hole only from this size up.
constexpr std::int32_t kAptThermalMinHole = 127000;
// The gap bars reach this far beyond the ring.
constexpr std::int32_t kAptThermalBarOver = 5;

// The ring of radius r with a hole of radius s cut by n bars of half width g
// through the centre, the first at the angle (degrees); null when the engine
// gives nothing.
PEGeom* apt_thermal_ring_cut(std::int32_t r, std::int32_t s, std::int32_t g, double angle, int n)
{
    PEGeom* ring = pe_new_poly();
    if (!ring)
        return nullptr;
    // The outer circle is made of two half arcs, from -r to r and back.
    if (pe_add_arc_to_line(ring, 0, 0, r, -r, 0, r, 0, 1) != 0 ||
        pe_add_arc_to_line(ring, 0, 0, r, r, 0, -r, 0, 1) != 0) {
        pe_delete_geom(ring);
        return nullptr;
    }
    pe_add_void_circle(ring, 0, 0, s);
    pe_close_poly(ring);
    // With no bars or no width the uncut ring is the result, and the caller owns it.
    if (n < 1 || g <= 0)
        return ring;
    // The bar ends outside the circle, so its short sides lie clear of the copper and the cut goes
    // right through the rim.
    std::int32_t e = r + kAptThermalBarOver;
    PEGeom* bar = pe_new_poly();
    if (!bar) {
        pe_delete_geom(ring);
        return nullptr;
    }
    pe_add_vtx(bar, -e, g);
    pe_add_vtx(bar, e, g);
    pe_add_vtx(bar, e, -g);
    pe_add_vtx(bar, -e, -g);
    pe_close_poly(bar);
    PEGeom* result = ring;
    for (int i = 0; i < n && result; ++i) {
        // The bar runs through the centre to both sides. With n = 4 the bars at 0 and 180 cover
        // the same two gaps, as do those at 90 and 270, so the ring ends up with four gaps.
        PEGeom* turned = pe_rotate_copy(bar, 0, 0, angle + 360.0 * i / n);
        PEGeom* cut = turned ? pe_subtract(result, turned) : nullptr;
        // Each step frees the previous ring, whether the cut worked or not. A failed turn or cut
        // leaves result null, which ends the loop and is returned.
        pe_delete_geom(turned);
        pe_delete_geom(result);
        result = cut;
    }
    pe_delete_geom(bar);
    return result;
}

// The thermal of the dialog variant (0 simple, 1 round, 2 square, 3
// square-round, 4 rectangle) made from self, which is destroyed: self for its
// own variant, null for other indexes or when memory runs out. The simple
// thermal gives its sizes and spoke angle, a spoked one every parameter.
template <class From>
Aperture* apt_thermal_convert_to(From* self, int variant)
{
    const int own[5] = {kAptThermal, kAptThermalRound, kAptThermalSquare, kAptThermalSqRound,
                        kAptThermalRectangle};
    // Asked for its own variant, it returns the same pointer without a copy, so the caller must
    // not free the old aperture on its own account.
    if (variant >= 0 && variant < 5 && own[variant] == self->type())
        return self;
    Aperture* made = nullptr;
    switch (variant) {
    case 0:
        // The cast to the base class makes the copy take just the part a simple thermal has,
        // leaving a spoked thermal's further parameters behind.
        made = apt_new<AptThermal>(*static_cast<AptThermal*>(self));
        break;
    case 1:
        made = apt_new<AptThermalRound>(*self);
        break;
    case 2:
        made = apt_new<AptThermalSquare>(*self);
        break;
    case 3:
        made = apt_new<AptThermalSqRound>(*self);
        break;
    case 4:
        made = apt_new<AptThermalRect>(*self);
        break;
    default:
        return nullptr;
    }
    // self has not been touched at this point, so after a null the caller still owns a working
    // aperture.
    if (!made)
        return nullptr;
    // The new aperture starts from the old one's values but has another shape, so anything cached
    // for the old shape must go.
    apt_invalidate(made);
    apt_delete(self);
    return made;
}

}  // namespace

// ---- shared by the thermal family -------------------------------------------------

std::int32_t apt_flash_distance_by_rank(Aperture* self, Aperture* other, std::int32_t ox, std::int32_t oy,
                                        std::int32_t x, std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    // A missing aperture counts as kAptBig away, and the two points are not written.
    if (!self || !other)
        return kAptBig;
    // When the other aperture is to do the work, the roles swap completely: the positions change
    // places and so do the two output points, so the caller finds each point where it expects it.
    if (self->ranks_after(self, other))
        return other->distance_to_flash(self, x, y, ox, oy, on_this, on_other);
    // The qualified call goes straight to the base version. A plain virtual call would come back
    // to the overrides that call this function and never end.
    return self->Aperture::distance_to_flash(other, ox, oy, x, y, on_other, on_this);
}

int apt_thermal_write_pads_shape(Aperture* a, std::FILE* out, int angle, const PadsPadPieces* pieces)
{
    // A relative turn by a multiple of 90 maps the four-gap ring onto itself, and the pad is then
    // written as a round of the outer diameter; 135 seen at 45 gives 90 and takes this way.
    int d = apt_round_degrees(geo_angle_wrap(a->rotation() - angle, 360.0));
    if (d % 90 == 0)
        return pads_shape_round_unclamped(a->size_x(), out);
    return a->Aperture::write_pads(out, angle, pieces);
}

int apt_thermal_write_pads_size(Aperture* a, std::FILE* out, int angle)
{
    // Here the rounded rotation must equal the angle itself; a difference of 90 takes the other
    // way, with the largest dimension.
    if (apt_round_degrees(a->rotation()) == angle)
        return pads_shape_round_unclamped(a->size_x(), out);
    return pads_shape_odd(a->max_dimension(), out);
}

int apt_thermal_write_accel(Aperture* a, std::FILE* file, int keyword, int angle)
{
    int d = apt_round_degrees(sel_angle_normalize(a->rotation() - angle));
    // The inner diameter is read through nc_tool_size(), as this function knows the aperture by
    // its base class.
    std::int32_t od = a->size_x(), id = a->nc_tool_size();
    if (d % 90 == 0)
        return accel_shape_thrm4_45(keyword, od, id, od - id, file);
    // In C++ a remainder takes the sign of the dividend, so both signs are tested: 135 leaves 45
    // and -135 leaves -45. Angles off the 45 degree steps fall through to a solid round of the
    // outer diameter.
    if (d % 90 == 45 || d % 90 == -45)
        return accel_shape_thrm4(keyword, od, id, od - id, file);
    return accel_shape_round(keyword, a->size_x(), file);
}

int apt_thermal_write_gencad(Aperture* a, std::FILE* out, const char* pad_name, int* flag_out)
{
    // flag_out may be null. The pad is written as a plain round of the outer diameter, whatever
    // the gaps and the rotation.
    if (flag_out)
        *flag_out = 1;
    return gencad_pad_round(pad_name, a->size_x(), out);
}

DbPoint* apt_thermal_copper_point(DbPoint* out, std::int32_t outer, std::int32_t inner, double spoke_deg,
                                  double rotation, std::int32_t x, std::int32_t y)
{
    // A quarter of the sum of the two diameters is the radius midway through the ring: for 1000
    // and 600 it is 400, between 300 and 500.
    std::int32_t r = (outer + inner) / 4;
    // With four gaps the copper between two of them is centred 45 degrees from a gap. For gaps
    // starting at 45 and no rotation the angle is 0, and the point lies at (400, 0) from the flash
    // position.
    double a = spoke_deg - 45.0 + rotation;
    DbPoint p{r, 0};
    if (std::fabs(a) > kAptAngleTol)
        p = geo_rotate_deg(r, 0, a);
    if (out)
        *out = DbPoint{p.x + x, p.y + y};
    return out;
}

ListHead* apt_thermal_rule_geometry(std::int32_t outer, std::int32_t inner, std::int32_t gap, double angle, int n)
{
    // The ring is a circle with a line width. Diameters 1000 and 600 give a centre radius of 400
    // and a width of 200, which covers 300 to 500.
    RuleGeom* ring = rul_circle_temp(0, 0, (outer + inner) / 4, (outer - inner) / 2, 0);
    ListHead* list = lst_new_head();
    if (!ring) {
        rul_list_free(list);
        return nullptr;
    }
    // no gaps at all for a count below one
    for (int i = 0; i < n; ++i) {
        // Each line goes from just outside the rim to the centre, so one line cuts one gap and n
        // lines cut n. This differs from the bars of apt_thermal_ring_cut, which cross both sides.
        DbPoint p = geo_rotate_deg(outer / 2 + kAptMinGrown, 0, angle + 360.0 * i / n);
        RuleGeom* line = rul_segment_temp(p.x, p.y, 0, 0, gap);
        if (!line) {
            // The ring is not in the list yet; adding it lets one call free both.
            rul_list_append(list, ring);
            rul_list_free(list);
            return nullptr;
        }
        rul_geom_subtract(&ring, line);
    }
    // The ring joins the list after the last cut, because rul_geom_subtract gets its address and
    // may put another geometry in its place.
    rul_list_append(list, ring);
    return list;
}

void AptThermal::put_thermal_variants(ApertureParams* set, int own)
{
    adp_set_has_variants(set, 1);
    adp_set_variant_count(set, 5);
    // The order must match the variant indexes of apt_thermal_convert_to, since the index chosen
    // from these names selects the shape to be made there.
    const int subtypes[5] = {16, 1, 2, 14, 15};
    for (int i = 0; i < 5; ++i)
        adp_set_variant_name(set, i, apt_subtype_long_name(subtypes[i]));
    adp_set_variant(set, own);
}

int AptThermal::record_is_own(const ApertureLineRec* rec, char* message)
{
    if (rec->family == family() && rec->subtype == subtype())
        return 1;
    apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
    return 0;
}

int AptThermal::read_thermal_sizes(const ApertureLineRec* rec, int outer_key, int inner_key, const char* missing,
                                   char* message)
{
    int has_o = apl_has(rec, outer_key), has_i = apl_has(rec, inner_key);
    if (!has_o && !has_i)
        return apt_message_fail(message, missing);
    // One diameter is enough, and the ratio 0.75 supplies the other: an outer of 1000 gives an
    // inner of 750, and an inner of 750 gives an outer of 1000. Two given sizes are taken as they
    // are.
    if (has_o && has_i) {
        outer = apl_size(rec, outer_key);
        inner = apl_size(rec, inner_key);
    } else if (has_o) {
        outer = apl_size(rec, outer_key);
        inner = std::int32_t(outer * kAptThermalRatio);
    } else {
        inner = apl_size(rec, inner_key);
        double o = inner / kAptThermalRatio;
        // The limit is tested on the double, because converting a value too large for 32 bits is
        // undefined. The capped value still fails the later check, which refuses an outer diameter
        // of kAptBig or more.
        outer = o >= kAptBig ? kAptBig : std::int32_t(o);
    }
    return 1;
}

void AptThermal::read_spoke_angle(const ApertureLineRec* rec)
{
    if (apl_has(rec, 24)) {
        // The angle is kept in hundredths of a degree, so 22.5 becomes 2250. Huge values are
        // replaced before the cast, which could not hold them, by a full turn that
        // apt_thermal_check_spoke_angle refuses.
        double s = apl_real(rec, 24) * 100.0;
        // beyond a whole turn either way: validation reports it
        spoke = std::fabs(s) >= 1e9 ? (s < 0 ? -36000 : 36000) : std::int32_t(s);
    } else {
        // Without the field the gaps start at 45 degrees.
        spoke = 4500;
    }
}

void AptThermal::write_thermal_head(char* buffer, const char* outer_key, const char* inner_key, int unit,
                                    int resolution)
{
    // Writes the part of a record that does not depend on the rotation; the caller gives the keys
    // for the two diameters and adds what follows, as write_record does with " a:".
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append(buffer, " ");
    apt_append(buffer, subtype_short_name());
    apt_append_size(buffer, outer_key, outer, unit, resolution);
    apt_append_size(buffer, inner_key, inner, unit, resolution);
    apt_append(buffer, " sa:");
    apt_append(buffer, unit_format_trimmed(spoke_angle(), 2));
}

void AptThermal::thermal_symbol(char* buffer, const char* prefix, int count, std::int32_t gap_size, int unit,
                                int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, prefix);
    apt_append(buffer, unit_format_db(outer, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(inner, unit, resolution));
    char text[48];
    // The angle is printed without decimals. An outer of 1000, an inner of 600, a spoke angle of
    // 45 and four gaps of 200 give the values 1000, 600, 45, 4 and 200 in that order, the sizes
    // shown in database units.
    std::snprintf(text, sizeof text, "x%.fx%dx", spoke_angle(), count);
    apt_append(buffer, text);
    apt_append(buffer, unit_format_db(gap_size, unit, resolution));
}

void AptThermal::describe_thermal_sizes(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, type_short_name());
    apt_append(buffer, " ");
    apt_append(buffer, unit_format_db(outer, unit, resolution));
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(inner, unit, resolution));
}

void AptThermal::thermal_macro_name(AppState* app, char* name)
{
    name[0] = '\0';
    // Without an application or its settings, unit system 0 is used.
    int unit = app && app->settings ? app->settings->unit_system : 0;
    // name must have room for kAptTextBytes, as both callers here give it: the symbol is written
    // in full first and cut to macro length afterwards.
    symbol_name(name, unit, 0);
    // a symbol name can be longer than a macro name may be
    name[kAptMacroNameBytes - 1] = '\0';
}

void AptThermal::register_thermal_macro_name(AppState* app, GbrMacroCtx* ctx)
{
    char name[kAptTextBytes] = "";
    thermal_macro_name(app, name);
    // whole units can give two different thermals one short name: a name
    // already written gets a unique one, so no thermal takes another's macro
    gbr_macro_name_register(name, ctx);
    if (!macro_name)
        macro_name = static_cast<char*>(mem_alloc_or_die(kAptMacroNameBytes));
    // The copy is made after the registration, so macro_name holds the name as registered, with
    // any change made to keep it unique.
    str_copy_n(macro_name, name, kAptMacroNameBytes);
}

int AptThermal::thermal_grown_sizes(std::int32_t delta, std::int32_t* o, std::int32_t* i)
{
    *o = apt_grown_size(std::int64_t(outer) + delta);
    // The outer size has been stored already, because grown needs it even when 0 is returned here.
    // The hole moves by the same delta: an inner of 130000 with a delta of -5000 gives 125000,
    // below the minimum, and the hole is dropped.
    std::int64_t grown_inner = std::int64_t(inner) + delta;
    if (grown_inner < kAptThermalMinHole)
        return 0;
    *i = std::int32_t(grown_inner > kAptBig ? kAptBig : grown_inner);
    return 1;
}

Aperture* AptThermal::thermal_plain(int kind, std::int32_t size)
{
    Aperture* plain = apt_create(kind);
    // A failed creation is passed on as null, and the caller owns what is returned.
    if (plain)
        plain->set_size_x(size);
    return plain;
}

// ---- simple thermal --------------------------------------------------------------

void AptThermal::set_spoke_angle(double degrees)
{
    // Digits beyond a hundredth of a degree are cut off, so 22.509 is stored as 2250 and setting
    // it again changes nothing.
    std::int32_t value = std::int32_t(degrees * 100.0);
    if (value != spoke) {
        spoke = value;
        apt_invalidate(this);
    }
}

int AptThermal::set_size_x(std::int32_t size)
{
    // The range of the new size is all that is tested here; validate checks how it relates to the
    // inner diameter, which stays as it is.
    if (!apt_size_ok(size))
        return 0;
    if (size != outer) {
        outer = size;
        apt_invalidate(this);
    }
    return 1;
}

PEGeom* AptThermal::pe_outline()
{
    if (!pe_cache) {
        std::int32_t r = outer / 2;
        // Half the ring's width becomes the half width of the bars, which makes each gap as wide
        // as the ring. For 1000 and 600, r is 500 and g is (500 - 300) / 2 = 100, a gap of 200.
        std::int32_t g = (r - inner / 2) / 2;
        // Spoke angle and rotation are added and built into the cached shape, so a change of
        // either must drop the cache. A null result is not remembered, and the next call tries
        // again.
        pe_cache = apt_thermal_ring_cut(r, inner / 2, g, spoke_angle() + rotation_deg, 4);
    }
    return pe_cache;
}

PEGeom* AptThermal::pe_outline_at(std::int32_t x, std::int32_t y)
{
    std::int32_t r = outer / 2;
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    // Draws the outer circle alone, filled, at x, y. Neither the hole nor the gaps are in it, so
    // no rotation is needed.
    if (pe_add_arc_to_line(poly, x, y, r, x - r, y, x + r, y, 1) != 0 ||
        pe_add_arc_to_line(poly, x, y, r, x + r, y, x - r, y, 1) != 0) {
        pe_delete_geom(poly);
        return nullptr;
    }
    pe_close_poly(poly);
    return poly;
}

PEGeom* AptThermal::pe_outline_copy()
{
    // Also a solid disc of the outer diameter, centred at the origin, unlike pe_outline, which has
    // the hole and the gaps.
    return pe_new_circle(0, 0, size_x() / 2, 1);
}

ListHead* AptThermal::rule_outline()
{
    if (!rule_cache)
        rule_cache = apt_thermal_rule_geometry(outer, inner, (outer - inner) / 2, spoke_angle() + rotation_deg, 4);
    return rule_cache;
}

void AptThermal::mirror(AppState*, int axis)
{
    // 18000 is a half turn in hundredths of a degree. A spoke angle of 30 degrees, 3000, becomes
    // 15000 when axis is set and -3000 when it is zero.
    spoke = axis ? 18000 - spoke : -spoke;
    // the gaps moved: nothing cached stays true
    apt_invalidate(this);
}

void AptThermal::put_params(ApertureParams* set)
{
    apt_params_begin(set, 3, 1, rotation_deg);
    apt_params_field(set, 0, "Outer Diameter", outer);
    apt_params_field(set, 1, "Inner Diameter", inner);
    apt_params_field(set, 2, "Spoke Angle", spoke);
    // The third value is set again as an angle, since it counts hundredths of a degree and is not
    // a length like the two diameters.
    adp_set_field_value(set, 2, spoke, kAdpAngle);
    put_thermal_variants(set, 0);
}

int AptThermal::get_params(ApertureParams* set)
{
    std::int32_t o = adp_field_value(set, 0), i = adp_field_value(set, 1), s = adp_field_value(set, 2);
    double angle = adp_rotation(set);
    // Both diameters are tested before the first store, so a refusal leaves all four values
    // untouched.
    if (!apt_size_ok(o) || !apt_size_ok(i))
        return 0;
    if (o == outer && i == inner && s == spoke && angle == rotation_deg)
        return 1;
    outer = o;
    inner = i;
    spoke = s;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptThermal::validate(char* message)
{
    apt_message_clear(message);
    if (!apt_thermal_check_diameters(this, message))
        return 0;
    // At this limit the inner corners, where two neighbouring gaps meet, lie on the edge of the
    // hole; wider gaps would cut into the copper segments from the side. For an inner of 600 the
    // limit is 849, so an outer of 1449 passes and 1450 fails. The 64-bit difference avoids an
    // overflow.
    if (std::int64_t(outer) - inner > std::llround(inner * 1.414213562373))
        return apt_message_fail(message, "OD - ID must be less than ID * (1.4142136).");
    return apt_thermal_check_spoke_angle(this, message);
}

int apt_thermal_check_diameters(AptThermal* t, char* message)
{
    if (t->outer < 1)
        return apt_message_fail(message, "Outer Diameter must be greater than 0.");
    if (t->inner < 1)
        return apt_message_fail(message, "Inner Diameter must be greater than 0.");
    // Equal diameters are refused too, as they would leave a ring without width.
    if (t->outer <= t->inner)
        return apt_message_fail(message, "Outer Diameter must be greater than the Inner Diameter.");
    if (t->outer >= kAptBig)
        return apt_message_fail(message, "Outer Diameter exceeds database limits.");
    return 1;
}

int apt_thermal_check_spoke_count(AptThermalRound* t, std::int32_t least, char* message)
{
    // The caller's least decides whether zero spokes are allowed, and the message follows from it:
    // a least of 1 asks for more than 0, a least of 0 just rules out negatives.
    if (t->spokes < least)
        return apt_message_fail(message, least > 0 ? "Number of Spokes must be greater than 0."
                                                   : "Number of Spokes must not be negative.");
    if (t->spokes > kAptMaxSpokes)
        return apt_message_fail(message, "Number of Spokes must be 360 or less.");
    return 1;
}

int apt_thermal_check_spoke_angle(AptThermal* t, char* message)
{
    // A full turn is already outside the range, so -35999 to 35999 hundredths are accepted.
    if (t->spoke <= -36000 || t->spoke >= 36000)
        return apt_message_fail(message, "Spoke Angle must be between -360 and +360.");
    return 1;
}

int AptThermal::equals(Aperture* other)
{
    // The cast below relies on this test: type and subtype must both match before the other
    // aperture is read as a thermal.
    if (!other || other->type() != type() || other->subtype() != subtype())
        return 0;
    auto* t = static_cast<AptThermal*>(other);
    // Parameters are compared, not shapes: spoke angles of 0 and 90 draw the same four gaps but do
    // not count as equal.
    return t->outer == outer && t->inner == inner && t->spoke_angle_hundredths() == spoke &&
           std::fabs(rotation_deg - other->rotation()) <= kAptAngleTol;
}

Aperture* AptThermal::clone()
{
    return apt_new<AptThermal>(*this);
}

Aperture* AptThermal::grown(std::int32_t delta)
{
    std::int32_t o = 0, i = 0;
    // When the hole would fall below the minimum, a plain round of the grown outer diameter
    // replaces the thermal. o is valid in that case as well.
    if (!thermal_grown_sizes(delta, &o, &i))
        return thermal_plain(kAptRound, o);
    AptThermal* t = apt_new<AptThermal>();
    if (!t)
        return nullptr;
    t->outer = o;
    t->inner = i;
    t->spoke = spoke;
    t->set_rotation(rotation_deg);
    return t;
}

Aperture* AptThermal::convert_variant(int variant)
{
    // A successful change to another variant destroys this object, so the caller must go on with
    // the returned pointer and nothing here may use a member afterwards.
    return apt_thermal_convert_to(this, variant);
}

// A new thermal of the variant made from a spoked thermal, the old one
// destroyed; the old one itself for its own variant; null for other indexes.
Aperture* apt_thermal_convert_spoked(AptThermalRound* self, int variant)
{
    return apt_thermal_convert_to(self, variant);
}

void AptThermal::save_params(AptDialogRecord* rec)
{
    rec->size = outer;
    rec->inner_size = inner;
    rec->rotation = rotation_deg;
}

void AptThermal::write_record(char* buffer, int unit, int resolution)
{
    write_thermal_head(buffer, "od", "id", unit, resolution);
    char angle[48];
    std::snprintf(angle, sizeof angle, " a:%lf", rotation_deg);
    apt_append(buffer, angle);
}

int AptThermal::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // The type test comes first and stops the rest, so a record of another subtype changes neither
    // diameter.
    if (!record_is_own(rec, message) ||
        !read_thermal_sizes(rec, 17, 8, "Must specify either inner or outer diameter \nin input data for Dcode %i.",
                            message))
        return 0;
    read_spoke_angle(rec);
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    // validate starts by clearing message, so the Dcode ending is added after it and not before.
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptThermal::symbol_name(char* buffer, int unit, int resolution)
{
    // The gap is half the difference of the diameters, the width of the ring: (1000 - 600) / 2 =
    // 200.
    thermal_symbol(buffer, "ths", 4, (outer - inner) / 2, unit, resolution);
    rotation_suffix(buffer);
}

void AptThermal::describe(char* buffer, int unit, int resolution)
{
    describe_thermal_sizes(buffer, unit, resolution);
    char angle[32];
    // An angle is added when apt_format_angle reports that it has text for it; otherwise its label
    // is left out too.
    if (apt_format_angle(spoke_angle(), angle)) {
        apt_append(buffer, " sa");
        apt_append(buffer, angle);
    }
    if (apt_format_angle(rotation_deg, angle)) {
        apt_append(buffer, " a");
        apt_append(buffer, angle);
    }
}

int AptThermal::touches_box(std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                            std::int32_t x, std::int32_t y)
{
    // the circle of the outer diameter crosses an edge when the edge comes
    // within the radius and one of its ends lies at or beyond it
    double r = outer / 2.0;
    const double xs[4][4] = {{double(minx), double(maxy), double(maxx), double(maxy)},
                             {double(maxx), double(maxy), double(maxx), double(miny)},
                             {double(maxx), double(miny), double(minx), double(miny)},
                             {double(minx), double(miny), double(minx), double(maxy)}};
    for (const auto& e : xs) {
        // The ends of the edge are taken relative to the flash position, so distances from the
        // centre are plain lengths.
        double ax = e[0] - x, ay = e[1] - y, bx = e[2] - x, by = e[3] - y;
        double far = std::fmax(std::hypot(ax, ay), std::hypot(bx, by));
        double dx = bx - ax, dy = by - ay;
        double len2 = dx * dx + dy * dy;
        // t is the place along the edge nearest the centre, held between 0 and 1 so that it stays
        // on the edge. An edge of no length uses its first end and avoids a division by zero.
        double t = len2 > 0.0 ? std::fmin(1.0, std::fmax(0.0, -(ax * dx + ay * dy) / len2)) : 0.0;
        double near = std::hypot(ax + t * dx, ay + t * dy);
        // With r = 500, an edge from (400, -600) to (400, 600) is 400 away at its nearest and
        // about 721 at its ends, so it crosses. A box wholly inside the circle fails the second
        // test, and one wholly round it fails the first; both give 0.
        if (near <= r && far >= r)
            return 1;
    }
    return 0;
}

int AptThermal::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    // The gap width and the sum of both angles are passed on, so a turned thermal needs no
    // fallback to the base class.
    return fire_ap_thermal(app, file, outer, inner, outer / 2 - inner / 2, spoke_angle() + rotation_deg, index);
}

int AptThermal::write_pads(std::FILE* out, int angle, const PadsPadPieces* pieces)
{
    return apt_thermal_write_pads_shape(this, out, angle, pieces);
}

int AptThermal::write_pads_size(std::FILE* out, int angle)
{
    return apt_thermal_write_pads_size(this, out, angle);
}

int AptThermal::write_accel(std::FILE* file, int keyword, int angle)
{
    return apt_thermal_write_accel(this, file, keyword, angle);
}

int AptThermal::write_gencad(std::FILE* out, const char* pad_name, int* flag_out, int)
{
    return apt_thermal_write_gencad(this, out, pad_name, flag_out);
}

int AptThermal::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    // When the rotation leaves the shape as it is, the two diameters describe it; otherwise the
    // base class writes it.
    if (is_symmetric_at(int(rotation_deg)))
        return ipc350_write_thermal(writer, w2, w3, outer, inner);
    return Aperture::write_ipc350(writer, w1, w2, w3);
}

int AptThermal::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    // This must run first: it fills macro_name, which the next call writes as the macro's name.
    register_thermal_macro_name(app, ctx);
    return am_write_thermal(app, file, outer, inner, outer / 2 - inner / 2, spoke_angle() + rotation_deg,
                            macro_name, ctx, status);
}

char* AptThermal::take_macro_name(AppState* app, int, char* buffer)
{
    if (apt_take_held_macro_name(this, buffer))
        return buffer;
    if (buffer) {
        // The working array has the full text size that thermal_macro_name needs; the copy is then
        // held to the caller's limit. No name is registered on this path.
        char name[kAptTextBytes] = "";
        thermal_macro_name(app, name);
        str_copy_n(buffer, name, kAptAdTextBytes);
    }
    return buffer;
}

std::int32_t AptThermal::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                           std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_flash_distance_by_rank(this, other, ox, oy, x, y, on_other, on_this);
}

DbPoint* AptThermal::flash_centre(DbPoint* out, std::int32_t x, std::int32_t y)
{
    // The middle of a thermal lies in its hole, so the point given for a flash is one on the
    // copper between two gaps.
    return apt_thermal_copper_point(out, outer, inner, spoke_angle(), rotation_deg, x, y);
}

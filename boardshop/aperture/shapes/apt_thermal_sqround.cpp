// The square-round thermal aperture (type 26): a square with a round hole cut
// by straight gaps; its outline, rule geometry, texts and dialog.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "fabrules/fabrules.h"
#include "poly/poly.h"

// Builds the polygon and rule geometry of a square with a round hole and evenly stepped gaps, and
// moves its values between the object, the dialog and the text record. Both outlines are made on
// first request and kept in the object, so get_params and parse_record call apt_invalidate after
// storing new values. The polygon is cut unrotated and turned as a whole at the end, while the
// rule geometry adds the rotation to each part. validate judges the object's own fields, which is
// why parse_record fills them before calling it.
PEGeom* AptThermalSqRound::pe_outline()
{
    if (pe_cache)
        return pe_cache;
    std::int32_t ho = outer / 2, ri = inner / 2, hg = gap / 2;
    PEGeom* square = pe_new_poly();
    if (!square)
        return nullptr;
    pe_add_vtx(square, ho, ho);
    pe_add_vtx(square, ho, -ho);
    pe_add_vtx(square, -ho, -ho);
    pe_add_vtx(square, -ho, ho);
    pe_close_poly(square);
    // An inner of 1 halves to 0, and the square then stays without a hole.
    if (ri > 0)
        pe_add_void_circle(square, 0, 0, ri);
    PEGeom* list = pe_new_list();
    if (!list) {
        pe_delete_geom(square);
        return nullptr;
    }
    pe_add_geom(list, square);
    PEGeom* bar = pe_new_poly();
    if (bar) {
        // The bar starts at the centre instead of running across it, so each turned copy cuts one
        // gap and not also the opposite one. Its length 2 * ho passes the corners: for outer 1000
        // it reaches 1000, and a corner lies about 707 away.
        pe_add_vtx(bar, 0, hg);
        pe_add_vtx(bar, 2 * ho, hg);
        pe_add_vtx(bar, 2 * ho, -hg);
        pe_add_vtx(bar, 0, -hg);
        pe_close_poly(bar);
    }
    // a count below one has no gaps and divides by nothing
    double step = spokes >= 1 ? 360.0 / spokes : 360.0;
    double a = spoke_angle();
    // The cut consumes the list and the turned copy, so only the returned list may be used
    // afterwards. The bar itself is only copied and is freed once after the loop.
    for (int k = 0; k < spokes && list && bar && hg > 0; ++k, a += step)
        list = apt_thermal_cut(list, pe_rotate_copy(bar, 0, 0, a));
    pe_delete_geom(bar);
    if (!list)
        return nullptr;
    pe_cache = pe_rotate_copy(list, 0, 0, rotation_deg);
    pe_delete_geom(list);
    return pe_cache;
}

ListHead* AptThermalSqRound::rule_outline()
{
    if (rule_cache)
        return rule_cache;
    ListHead* list = lst_new_head();
    if (!list)
        return nullptr;
    std::int32_t ho = outer / 2;
    Box box{-ho, ho, ho, -ho};
    RuleGeom* shape = rul_box_poly_temp(&box, 0, 1);
    if (!shape) {
        rul_list_free(list);
        return nullptr;
    }
    // Only the square needs turning here: the hole is centred, and the gaps get the rotation
    // through their start angle.
    if (std::fabs(rotation_deg) > kAptAngleTol)
        rul_geom_rotate(shape, 0, 0, rotation_deg);
    RuleGeom* hole = rul_circle_temp(0, 0, inner / 2, 0, 0);
    if (!hole) {
        // The list takes the shape over first, so that freeing the list releases both.
        rul_list_append(list, shape);
        rul_list_free(list);
        return nullptr;
    }
    rul_geom_subtract(&shape, hole);
    double step = spokes >= 1 ? 360.0 / spokes : 360.0;
    double a = spoke_angle() + rotation_deg;
    for (int k = 0; k < spokes; ++k, a += step) {
        // With 4 spokes, a spoke angle of 45 and a rotation of 10, the gaps lie at 55, 145, 235
        // and 325 degrees.
        DbPoint p = geo_rotate_deg(outer, 0, a);
        RuleGeom* line = rul_segment_temp(p.x, p.y, 0, 0, gap);
        if (!line) {
            rul_list_append(list, shape);
            rul_list_free(list);
            return nullptr;
        }
        rul_geom_subtract(&shape, line);
    }
    rul_list_append(list, shape);
    rule_cache = list;
    return rule_cache;
}

void AptThermalSqRound::put_params(ApertureParams* set)
{
    AptThermalRound::put_params(set);
    adp_set_field_name(set, 0, "Outer Width");
    adp_set_field_name(set, 1, "Inner Diameter");
    adp_set_variant(set, 3);
    adp_set_has_options(set, 0);
    adp_set_option_count(set, 0);
}

int AptThermalSqRound::get_params(ApertureParams* set)
{
    std::int32_t o = adp_field_value(set, 0), i = adp_field_value(set, 1), s = adp_field_value(set, 2);
    std::int32_t n = adp_field_value(set, 3), g = adp_field_value(set, 4);
    double angle = adp_rotation(set);
    if (!apt_size_ok(o) || !apt_size_ok(i) || n < 0 || n > kAptMaxSpokes || g < 0)
        return 0;
    // Unchanged values count as success but keep the cached outlines. The angle is compared
    // exactly, so even a change within kAptAngleTol is stored.
    if (o == outer && i == inner && s == spoke && n == spokes && g == gap && angle == rotation_deg)
        return 1;
    outer = o;
    inner = i;
    spoke = s;
    spokes = n;
    gap = g;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptThermalSqRound::validate(char* message)
{
    apt_message_clear(message);
    if (outer < 1)
        return apt_message_fail(message, "Outer Width must be greater than 0.");
    if (inner < 1)
        return apt_message_fail(message, "Inner Diameter must be greater than 0.");
    if (inner >= outer)
        return apt_message_fail(message, "Outer Diameter must be greater than the Inner Diameter.");
    if (!apt_thermal_check_spoke_angle(this, message))
        return 0;
    if (!apt_thermal_check_spoke_count(this, 1, message))
        return 0;
    if (gap < 0)
        return apt_message_fail(message, "Gap Width must be greater than 0.");
    // The inner diameter needs no limit of its own, being smaller than outer by now.
    if (outer >= kAptBig)
        return apt_message_fail(message, "Outer Side exceeds database limits.");
    if (gap >= kAptBig)
        return apt_message_fail(message, "Gap Width exceeds database limits.");
    return 1;
}

int AptThermalSqRound::equals(Aperture* other)
{
    // The type and subtype must match before the cast below may be used.
    if (!other || other->type() != type() || other->subtype() != subtype())
        return 0;
    auto* t = static_cast<AptThermalRound*>(other);
    return t->outer == outer && t->inner == inner && t->spoke_angle_hundredths() == spoke &&
           t->spoke_count() == spokes && t->gap_width() == gap &&
           std::fabs(rotation_deg - other->rotation()) <= kAptAngleTol;
}

Aperture* AptThermalSqRound::clone()
{
    return apt_new<AptThermalSqRound>(*this);
}

Aperture* AptThermalSqRound::grown(std::int32_t delta)
{
    std::int32_t o = 0, i = 0;
    // When no thermal of the new size is possible, the result is a plain square of side o.
    if (!thermal_grown_sizes(delta, &o, &i))
        return thermal_plain(kAptSquare, o);
    return finish_grown(apt_new<AptThermalSqRound>(o, i), true);
}

void AptThermalSqRound::write_record(char* buffer, int unit, int resolution)
{
    write_thermal_head(buffer, "os", "id", unit, resolution);
    write_spokes_gap(buffer, unit, resolution);
    apt_append(buffer, " a:");
    apt_append(buffer, unit_format_trimmed(rotation_deg, 2));
}

int AptThermalSqRound::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (!record_is_own(rec, message) ||
        !read_thermal_sizes(rec, 19, 8, "Must specify either outer side or inner \ndiameter in input data for Dcode %i.",
                            message))
        return 0;
    rotation_deg = apl_has(rec, 0) ? apl_real(rec, 0) : 0.0;
    read_spoke_angle(rec);
    read_spokes_gap(rec);
    // validate clears the message first, so the Dcode text is appended only after it has failed.
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptThermalSqRound::symbol_name(char* buffer, int unit, int resolution)
{
    thermal_symbol(buffer, "sr_ths", spokes, gap, unit, resolution);
    rotation_suffix(buffer);
}

void AptThermalSqRound::describe(char* buffer, int unit, int resolution)
{
    describe_thermal_sizes(buffer, unit, resolution);
    char text[48];
    // The spoke angle is rounded to whole degrees: 45 degrees and 4 spokes give ":45:4:", followed
    // by the gap.
    std::snprintf(text, sizeof text, ":%.f:%d:", spoke_angle(), spokes);
    apt_append(buffer, text);
    apt_append(buffer, unit_format_db(gap, unit, resolution));
    if (apt_format_angle(rotation_deg, text)) {
        apt_append(buffer, " a");
        apt_append(buffer, text);
    }
}

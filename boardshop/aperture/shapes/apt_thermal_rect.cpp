// The rectangular thermal aperture (type 27): a rectangular ring of width W
// and height H whose ring width is the air gap, cut by spoke gaps moved along
// the longer axis so that diagonal gaps end in the corners; with open
// corners each cut runs out to the rectangle's corner.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "poly/poly.h"

namespace {

// grown() returns a plain rectangle once the shorter grown side falls below this; a side equal to
// it still gives a thermal.
constexpr std::int32_t kAptThrcMinSide = 127000;

// The signed area doubled of the turn p1, origin, p2 (positive: p2 lies
// counter-clockwise of p1 seen from the origin).
double apt_thrc_turn(DbPoint p1, DbPoint p2)
{
    // Worked in doubles because the product of two 32-bit coordinates can overflow an int. For p1
    // (400, 50) and p2 (400, -50) the result is -40000, so p2 lies clockwise.
    return double(p1.x) * p2.y - double(p1.y) * p2.x;
}

}  // namespace

// In this class outer holds the full width and inner the full height, not two nested sizes. The
// defaults give a gap of (1016000 - 508000) / 2 = 254000.
AptThermalRect::AptThermalRect()
{
    outer = 1016000;
    inner = 508000;
    gap = std::int32_t((double(outer) - inner) * 0.5);
    air = 127000;
}

AptThermalRect::AptThermalRect(std::int32_t w, std::int32_t h) : AptThermalSquare(w, h)
{
    air = (w - h) / 2;
}

AptThermalRect::AptThermalRect(const AptThermal& thermal) : AptThermalSquare(thermal)
{
    air = (outer - inner) / 2;
}

AptThermalRect::AptThermalRect(const AptThermalRound& spoked) : AptThermalSquare(spoked)
{
    air = (outer - inner) / 2;
}

// Builds the ring and its cuts unturned around the origin, then caches a turned copy. Later calls
// return the same pointer, so callers must not free it, and code that changes a field must call
// apt_invalidate().
PEGeom* AptThermalRect::pe_outline()
{
    if (pe_cache)
        return pe_cache;
    std::int32_t hw = outer / 2, hh = inner / 2, s2 = gap / 2;
    std::int32_t ix = hw - air, iy = hh - air;
    // a ring of no width has no copper
    PEGeom* list = air > 0 ? apt_thermal_frame(hw, hh, ix, iy) : pe_new_list();
    double step = spokes >= 1 ? 360.0 / spokes : 360.0;
    double a = spoke_angle();
    // spoke counts hundredths of a degree, so this is true when the first gap lies on an axis. All
    // gaps share the answer: axial ones run from the centre, the others are moved below.
    int axial = spoke % 9000 == 0;
    for (int k = 0; k < spokes && list && s2 > 0; ++k, a += step) {
        // the gap from the centre outward, turned and moved toward its side
        DbPoint g[4] = {{hw + hh, s2}, {hw + hh, -s2}, {0, -s2}, {0, s2}};
        // Turn first, move second: a turn after the move would swing the offset as well, and the
        // side test below reads the turned g[0].
        for (DbPoint& p : g)
            p = geo_rotate_deg(p.x, p.y, a);
        DbPoint move{0, 0};
        if (!axial) {
            // With hw 500 and hh 300 a gap at 45 degrees starts at (200, 0) and so runs through
            // the corner (500, 300); one at 135 degrees starts at (-200, 0). Equal sides take the
            // else branch and move by 0.
            if (outer > inner)
                move.x = g[0].x < 1 ? hh - hw : hw - hh;
            else
                move.y = g[0].y < 1 ? hw - hh : hh - hw;
        }
        for (DbPoint& p : g)
            p = DbPoint{p.x + move.x, p.y + move.y};
        PEGeom* part = nullptr;
        if (square_ends && ix > 0 && iy > 0) {
            // the crossings of the gap's long edges with the inner rectangle
            DbPoint p1{}, p2{};
            int got = apt_thermal_box_crossing(g[3], g[0], ix, iy, &p1) +
                      apt_thermal_box_crossing(g[2], g[1], ix, iy, &p2);
            // Both long edges must meet the inner rectangle; otherwise this gap is left uncut.
            if (got < 2)
                continue;
            // Puts the crossings in counter-clockwise order about the origin, whichever way the
            // gap points, before open_corner_cut() gets them.
            if (apt_thrc_turn(p1, p2) < 0.0) {
                DbPoint t = p1;
                p1 = p2;
                p2 = t;
            }
            part = open_corner_cut(p1.x, p1.y, p2.x, p2.y, ix, iy, hw, hh);
        } else {
            part = pe_new_poly();
            if (part) {
                for (const DbPoint& p : g)
                    pe_add_vtx(part, p.x, p.y);
                pe_close_poly(part);
            }
        }
        list = apt_thermal_cut(list, part);
    }
    if (!list)
        return nullptr;
    // The rotation comes last because the half sizes, crossings and moves above hold only for
    // sides parallel to the axes. The copy is kept and the unturned list freed.
    pe_cache = pe_rotate_copy(list, 0, 0, rotation_deg);
    pe_delete_geom(list);
    return pe_cache;
}

// Gives the full outer rectangle without ring or gaps, as a new polygon that is not cached and so
// belongs to the caller.
PEGeom* AptThermalRect::pe_outline_at(std::int32_t x, std::int32_t y)
{
    std::int32_t hw = outer / 2, hh = inner / 2;
    DbPoint p[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    for (DbPoint& q : p) {
        DbPoint r = geo_rotate_deg(q.x, q.y, rotation_deg);
        pe_add_vtx(poly, r.x + x, r.y + y);
    }
    pe_close_poly(poly);
    return poly;
}

// The field numbers must agree with get_params(): sizes in 0 and 1, the shared spoke fields in 2
// to 4, the air gap in 5.
void AptThermalRect::put_params(ApertureParams* set)
{
    apt_params_begin(set, 6, 1, rotation_deg);
    apt_params_field(set, 0, "Width", outer);
    apt_params_field(set, 1, "Height", inner);
    apt_thermal_put_spoke_fields(this, set);
    apt_params_field(set, 5, "Air Gap", air);
    put_thermal_variants(set, 4);
    apt_thermal_put_corner_option(this, set, "Open Corners");
}

// Stores all fields or none. A result of 0 means refused input; 1 covers both stored and unchanged
// values, and unchanged ones keep the cached outlines.
int AptThermalRect::get_params(ApertureParams* set)
{
    std::int32_t w = adp_field_value(set, 0), h = adp_field_value(set, 1), s = adp_field_value(set, 2);
    std::int32_t n = adp_field_value(set, 3), g = adp_field_value(set, 4), ag = adp_field_value(set, 5);
    std::uint8_t flag = adp_option(set, 0) ? 1 : 0;
    double angle = adp_rotation(set);
    if (w < 0 || h < 0 || n < 0 || n > kAptMaxSpokes || g < 0 || ag < 0)
        return 0;
    if (w == outer && h == inner && s == spoke && n == spokes && g == gap && ag == air && flag == square_ends &&
        angle == rotation_deg)
        return 1;
    outer = w;
    inner = h;
    spoke = s;
    spokes = n;
    gap = g;
    air = ag;
    square_ends = flag;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptThermalRect::validate(char* message)
{
    apt_message_clear(message);
    if (outer < 1)
        return apt_message_fail(message, "Width must be greater than 0.");
    if (inner < 1)
        return apt_message_fail(message, "Height must be greater than 0.");
    if (outer >= kAptBig)
        return apt_message_fail(message, "Width exceeds database limits.");
    if (inner >= kAptBig)
        return apt_message_fail(message, "Height exceeds database limits.");
    // every field is checked before an outline is made from it: the outline
    // cuts one gap per spoke
    if (!apt_thermal_check_spoke_angle(this, message) || !apt_thermal_check_spoke_count(this, 0, message))
        return 0;
    if (gap < 0)
        return apt_message_fail(message, "Gap Width must be greater than 0.");
    if (gap >= kAptBig)
        return apt_message_fail(message, "Gap Width exceeds database limits.");
    if (air < 0)
        return apt_message_fail(message, "Air Gap must be greater than 0.");
    if (air >= kAptBig)
        return apt_message_fail(message, "Air Gap exceeds database limits.");
    // With 1, 2 or 4 spokes the gaps are 360, 180 or 90 degrees apart, so a first gap on a
    // multiple of 45 keeps all of them on an axis or a diagonal. A spoke value of 13500 passes,
    // 3000 does not.
    if (square_ends) {
        if (spokes != 1 && spokes != 2 && spokes != 4)
            return apt_message_fail(message, "Number of Spokes must be 1, 2, or 4.");
        if (spoke % 4500 != 0)
            return apt_message_fail(message, "Spoke Angle must be 0 or a multiple of 45 degrees.");
    }
    return 1;
}

int AptThermalRect::equals(Aperture* other)
{
    // Must run first: it refuses null and any other type or subtype, which the cast below relies
    // on.
    if (!AptThermalRound::equals(other))
        return 0;
    return static_cast<AptThermalRect*>(other)->air_gap() == air;
}

Aperture* AptThermalRect::clone()
{
    return apt_new<AptThermalRect>(*this);
}

Aperture* AptThermalRect::grown(std::int32_t delta)
{
    // delta is added to the whole side, not to each edge, and in 64 bits so that the sum cannot
    // wrap.
    std::int32_t w = apt_grown_size(std::int64_t(outer) + delta);
    std::int32_t h = apt_grown_size(std::int64_t(inner) + delta);
    if ((w < h ? w : h) < kAptThrcMinSide) {
        Aperture* r = apt_create(kAptRectangle);
        if (r) {
            r->set_size_x(w);
            r->set_size_y(h);
            // the plain rectangle keeps the turn of the thermal it stands for
            r->set_rotation(rotation_deg);
        }
        return r;
    }
    AptThermalRect* t = apt_new<AptThermalRect>(w, h);
    if (!t)
        return nullptr;
    // The mean of both side ratios; an old side of 0 counts as ratio 1. From 1000000 by 500000 to
    // 1100000 by 600000 it is (1.1 + 1.2) / 2 = 1.15, so a gap of 200000 becomes 230000.
    double k = 0.5 * ((outer ? double(w) / outer : 1.0) + (inner ? double(h) / inner : 1.0));
    t->gap = apt_scaled_size(gap * k);
    t->air = apt_scaled_size(air * k);
    t->spokes = spokes;
    t->spoke = spoke;
    t->square_ends = square_ends;
    apt_invalidate(t);
    t->set_rotation(rotation_deg);
    return t;
}

void AptThermalRect::write_record(char* buffer, int unit, int resolution)
{
    write_thermal_head(buffer, "w", "h", unit, resolution);
    write_spokes_gap(buffer, unit, resolution);
    apt_append_size(buffer, "ag", air, unit, resolution);
    // Written even when 0, since parse_record() reads a missing flag as 1.
    apt_append(buffer, square_ends ? " oc:1" : " oc:0");
    apt_append(buffer, " a:");
    apt_append(buffer, unit_format_trimmed(rotation_deg, 2));
}

int AptThermalRect::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    // W from "w", H from "h": H half of W, W twice H
    constexpr AptSizePair sizes = {28, 7, apt_size_half, apt_size_twice, kAptNeedWidthOrHeight, 0};
    if (!apt_record_size_pair(this, rec, message, sizes, &outer, &inner))
        return 0;
    square_ends = apl_has(rec, 18) && apl_size(rec, 18) == 0 ? 0 : 1;
    read_spoke_angle(rec);
    spokes = apl_has(rec, 16) ? apl_size(rec, 16) : 4;
    // One fifth of the shorter side, so the sizes must be read before this: 1000 by 500 gives 100
    // for whichever of gap and air the record leaves out.
    std::int32_t fifth = std::int32_t(0.2 * (outer < inner ? outer : inner));
    gap = apl_has(rec, 6) ? apl_size(rec, 6) : fifth;
    air = apl_has(rec, 1) ? apl_size(rec, 1) : fifth;
    if (!validate(message))
        return 0;
    apt_invalidate(this);
    return 1;
}

void AptThermalRect::symbol_name(char* buffer, int unit, int resolution)
{
    thermal_symbol(buffer, square_ends ? "rc_tho" : "rc_ths", spokes, gap, unit, resolution);
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(air, unit, resolution));
    rotation_suffix(buffer);
}

void AptThermalRect::describe(char* buffer, int unit, int resolution)
{
    apt_describe_sizes(this, buffer, unit, resolution);
}

DbPoint* AptThermalRect::flash_centre(DbPoint* out, std::int32_t x, std::int32_t y)
{
    std::int32_t r = outer / 2 - air / 2;
    // The point lies 45 degrees back from the first gap, which with four gaps is midway between
    // two. With width 1000, air 100, a spoke angle of 45 and no rotation it is (450, 0) before x
    // and y are added.
    double a = spoke_angle() - 45.0 + rotation_deg;
    DbPoint p{r, 0};
    if (std::fabs(a) > kAptAngleTol)
        p = geo_rotate_deg(r, 0, a);
    if (out)
        *out = DbPoint{p.x + x, p.y + y};
    return out;
}

void AptThermalRect::scale(AppState*, double percent)
{
    if (percent <= 0.0)
        return;
    double f = percent * 0.01;
    outer = apt_scaled_size(outer * f);
    inner = apt_scaled_size(inner * f);
    gap = apt_scaled_size(gap * f);
    air = apt_scaled_size(air * f);
    // One value at 0 replaces both: 1000 by 600 gives a gap of 200 and an air gap of 120.
    if (gap == 0 || air == 0) {
        gap = std::int32_t((double(outer) - inner) * 0.5);
        air = std::int32_t(0.2 * (outer < inner ? outer : inner));
    }
    apt_invalidate(this);
}

void AptThermalRect::load_params(AptDialogRecord* rec)
{
    outer = rec->size;
    inner = rec->inner_size != 0 ? rec->inner_size : outer / 2;
    gap = std::int32_t((double(outer) - inner) * 0.5);
    air = std::int32_t(0.2 * (outer < inner ? outer : inner));
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

// The sides count as repeating only at half turns, so 90 degrees is refused even with four gaps.
// At 180 the gaps must match too, which three do not, as 540 is no multiple of 360.
int AptThermalRect::is_symmetric_at(int degrees)
{
    return degrees % 180 == 0 && AptThermalRound::is_symmetric_at(degrees) ? 1 : 0;
}

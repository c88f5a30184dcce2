// The square thermal aperture (type 25): the frame between an outer and an
// inner square cut by straight gaps or, with open corners, by cuts parallel
// to the sides. Also the open-corner cut that the rectangular thermal uses
// and the outer square placed at a point.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "poly/poly.h"

namespace {

// A closed engine polygon of the points; null when the engine gives none.
PEGeom* apt_thsq_poly(const DbPoint* p, int n)
{
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    for (int i = 0; i < n; ++i)
        pe_add_vtx(poly, p[i].x, p[i].y);
    pe_close_poly(poly);
    return poly;
}

// The axis-parallel rectangle of half sizes (hx, hy) about the origin.
PEGeom* apt_thsq_box(std::int32_t hx, std::int32_t hy)
{
    const DbPoint p[4] = {{hx, hy}, {hx, -hy}, {-hx, -hy}, {-hx, hy}};
    return apt_thsq_poly(p, 4);
}

}  // namespace

// The frame between two centred rectangles as a new engine list; null when
// the engine gives nothing. No hole when the inner rectangle is empty.
PEGeom* apt_thermal_frame(std::int32_t ox, std::int32_t oy, std::int32_t ix, std::int32_t iy)
{
    PEGeom* outer = apt_thsq_box(ox, oy);
    if (!outer)
        return nullptr;
    PEGeom* frame = nullptr;
    // With no inner rectangle the outer polygon itself becomes the frame, so it is freed only in
    // the branch that subtracts from it.
    if (ix > 0 && iy > 0) {
        PEGeom* inner = apt_thsq_box(ix, iy);
        frame = inner ? pe_subtract(outer, inner) : nullptr;
        pe_delete_geom(inner);
        pe_delete_geom(outer);
    } else {
        frame = outer;
    }
    // The callers cut gaps from a list, so a single polygon is wrapped in one. The list then owns
    // the polygon.
    if (frame && !pe_is_list(frame)) {
        PEGeom* list = pe_new_list();
        if (!list) {
            pe_delete_geom(frame);
            return nullptr;
        }
        pe_add_geom(list, frame);
        frame = list;
    }
    return frame;
}

// The list less the polygon; the list and the polygon are consumed. Null when
// the engine gives nothing.
PEGeom* apt_thermal_cut(PEGeom* list, PEGeom* part)
{
    // A missing part leaves the list uncut. A missing list frees the part and is passed on as
    // null, which ends the callers' loops.
    if (!list || !part) {
        pe_delete_geom(part);
        return list;
    }
    PEGeom* cut = pe_subtract(list, part);
    pe_delete_geom(part);
    pe_delete_geom(list);
    return cut;
}

// The first crossing, from its start, of the segment a-b with the outline of
// the centred rectangle of half sizes (hx, hy); 0 when none. The crossing
// lies exactly on the side it meets.
int apt_thermal_box_crossing(DbPoint a, DbPoint b, std::int32_t hx, std::int32_t hy, DbPoint* out)
{
    // The differences are taken in double because two 32-bit coordinates far apart could overflow
    // an integer subtraction.
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    // A crossing has t between 0 and 1, so a best still at 2 after the loop means that no side was
    // met.
    double best = 2.0;
    DbPoint found{};
    for (int side = 0; side < 4; ++side) {
        int vertical = side < 2;
        // The sides are tried in the order +hx, -hx, +hy, -hy.
        double edge = side % 2 ? -(vertical ? hx : hy) : (vertical ? hx : hy);
        double d = vertical ? dx : dy;
        // A segment parallel to the side is skipped, which also avoids a division by zero.
        if (d == 0.0)
            continue;
        double t = (edge - (vertical ? a.x : a.y)) / d;
        // On equal t the side found first stays, so a segment through a corner gives one crossing.
        // From (0, 0) to (200, 100) with half sizes of 50, side +hx gives t = 0.25 and the point
        // (50, 25); side +hy gives 0.5 and is passed over.
        if (t < 0.0 || t > 1.0 || t >= best)
            continue;
        double other = vertical ? a.y + t * dy : a.x + t * dx;
        double limit = vertical ? hy : hx;
        if (other < -limit || other > limit)
            continue;
        best = t;
        // Only the coordinate along the side is rounded. The other is the side's own value,
        // because open_corner_cut finds the side by comparing for equality.
        std::int32_t o = std::int32_t(std::llround(other));
        found = vertical ? DbPoint{std::int32_t(edge), o} : DbPoint{o, std::int32_t(edge)};
    }
    if (best > 1.0)
        return 0;
    *out = found;
    return 1;
}

// Makes the polygon that one open-corner gap removes. It starts with the gap edges' crossings with
// the inner rectangle, point 1 on the clockwise edge and point 2 on the counterclockwise one, then
// goes out to the outer rectangle and back toward point 1. The branches differ only in which sides
// hold the points; at most six of the eight places are filled.
PEGeom* open_corner_cut(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t ix,
                        std::int32_t iy, std::int32_t ox, std::int32_t oy)
{
    DbPoint p[8] = {{x1, y1}, {x2, y2}};
    int n = 2;
    auto add = [&](std::int32_t x, std::int32_t y) { p[n++] = DbPoint{x, y}; };
    // Both points on the right side: with inner half size 50 and outer 100, points (50, -10) and
    // (50, 10) add (100, 10) and (100, -10), a strip straight across the frame.
    if (x1 == x2 && x1 > 0) {
        // A point exactly on an inner corner widens the cut to take in the whole outer corner on
        // that end. The other three sides do the same.
        if (y2 == iy) {
            add(x2, oy);
            add(ox, oy);
        } else {
            add(ox, y2);
        }
        if (y1 == -iy) {
            add(ox, -oy);
            add(x1, -oy);
        } else {
            add(ox, y1);
        }
    } else if (y1 == y2 && y1 > 0) {
        if (x2 == -ix) {
            add(-ox, y2);
            add(-ox, oy);
        } else {
            add(x2, oy);
        }
        if (x1 == ix) {
            add(ox, oy);
            add(ox, y1);
        } else {
            add(x1, oy);
        }
    } else if (x1 == x2 && x1 < 0) {
        if (y2 == -iy) {
            add(x2, -oy);
            add(-ox, -oy);
        } else {
            add(-ox, y2);
        }
        if (y1 == iy) {
            add(-ox, oy);
            add(x1, oy);
        } else {
            add(-ox, y1);
        }
    } else if (y1 == y2 && y1 < 0) {
        if (x2 == ix) {
            add(ox, y2);
            add(ox, -oy);
        } else {
            add(x2, -oy);
        }
        if (x1 == -ix) {
            add(-ox, -oy);
            add(-ox, y1);
        } else {
            add(x1, -oy);
        }
    } else if (x1 == ix && y2 == iy) {
        // The gap straddles the top right corner: points (50, 30) and (30, 50) add (30, 100),
        // (100, 100) and (100, 30), so the corner of the frame goes with it. The next three
        // branches treat the other corners in counterclockwise order.
        add(x2, oy);
        add(ox, oy);
        add(ox, y1);
    } else if (y1 == iy && x2 == -ix) {
        add(-ox, y2);
        add(-ox, oy);
        add(x1, oy);
    } else if (x1 == -ix && y2 == -iy) {
        add(x2, -oy);
        add(-ox, -oy);
        add(-ox, y1);
    } else if (y1 == -iy && x2 == ix) {
        add(ox, y2);
        add(ox, -oy);
        add(x1, -oy);
    } else {
        // the points lie on no pair of sides: an empty polygon cuts nothing
        return pe_new_poly();
    }
    return apt_thsq_poly(p, n);
}

PEGeom* apt_thermal_square_at(std::int32_t side, double angle, std::int32_t x, std::int32_t y)
{
    std::int32_t h = side / 2;
    DbPoint p[4] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
    // The square is turned about its own centre before it is moved; the other order would swing it
    // around the origin.
    if (std::fabs(angle) > kAptAngleTol)
        for (DbPoint& q : p)
            q = geo_rotate_deg(q.x, q.y, angle);
    for (DbPoint& q : p)
        q = DbPoint{q.x + x, q.y + y};
    return apt_thsq_poly(p, 4);
}

// ---- square thermal ---------------------------------------------------------------

PEGeom* AptThermalSquare::pe_outline()
{
    if (pe_cache)
        return pe_cache;
    std::int32_t ho = outer / 2, hi = inner / 2, hg = gap / 2;
    PEGeom* list = apt_thermal_frame(ho, ho, hi, hi);
    // a count below one has no gaps and divides by nothing
    double step = spokes >= 1 ? 360.0 / spokes : 360.0;
    double a = spoke_angle();
    if (!square_ends) {
        const DbPoint bar[4] = {{0, hg}, {2 * ho, hg}, {2 * ho, -hg}, {0, -hg}};
        PEGeom* b = apt_thsq_poly(bar, 4);
        for (int k = 0; k < spokes && list && b; ++k, a += step)
            list = apt_thermal_cut(list, pe_rotate_copy(b, 0, 0, a));
        pe_delete_geom(b);
    } else if (hg != 0 && hi > 0) {
        // The points live outside the loop, so an edge that misses the inner square keeps the
        // previous gap's point.
        DbPoint p1{0, 0}, p2{0, 0};
        for (int k = 0; k < spokes && list; ++k, a += step) {
            double r = a * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
            // The centre line is 2 * hi long, enough to leave the inner square even through a
            // corner: for hi 50 that is 100 against about 71.
            DbPoint end{std::int32_t(2.0 * hi * c), std::int32_t(2.0 * hi * s)};
            // This is the half gap turned perpendicular to the centre line. At 90 degrees with hg
            // 10 and hi 50, the edges start at (-10, 0) and (10, 0) and meet the inner square at
            // (-10, 50) and (10, 50).
            std::int32_t gs = std::int32_t(double(hg) * s), gc = std::int32_t(double(hg) * c);
            DbPoint hit{};
            if (apt_thermal_box_crossing(DbPoint{-gs, gc}, DbPoint{end.x - gs, end.y + gc}, hi, hi, &hit))
                p2 = hit;
            if (apt_thermal_box_crossing(DbPoint{gs, -gc}, DbPoint{end.x + gs, end.y - gc}, hi, hi, &hit))
                p1 = hit;
            list = apt_thermal_cut(list, open_corner_cut(p1.x, p1.y, p2.x, p2.y, hi, hi, ho, ho));
        }
    }
    if (!list)
        return nullptr;
    // The rotation comes last because the crossings and cuts above assume sides parallel to the
    // axes.
    pe_cache = pe_rotate_copy(list, 0, 0, rotation_deg);
    pe_delete_geom(list);
    return pe_cache;
}

// Gives a new polygon on each call and leaves pe_cache alone; the inner opening and the gaps are
// not part of it.
PEGeom* AptThermalSquareBase::pe_outline_at(std::int32_t x, std::int32_t y)
{
    return apt_thermal_square_at(outer, rotation_deg, x, y);
}

void AptThermalSquare::put_params(ApertureParams* set)
{
    AptThermalRound::put_params(set);
    adp_set_field_name(set, 0, "Outer Side");
    adp_set_field_name(set, 1, "Inner Side");
    adp_set_variant(set, 2);
    adp_set_option_name(set, 0, "Open Corners");
}

int AptThermalSquare::validate(char* message)
{
    apt_message_clear(message);
    if (outer < 1)
        return apt_message_fail(message, "Outer Width must be greater than 0.");
    if (inner < 1)
        return apt_message_fail(message, "Inner Width must be greater than 0.");
    if (inner >= outer)
        return apt_message_fail(message, "Outer Width must be greater than the Inner Width.");
    // The inner side is below outer by now, so this limit covers both.
    if (outer >= kAptBig)
        return apt_message_fail(message, "Outer Width exceeds database limits.");
    if (!apt_thermal_check_spoke_angle(this, message))
        return 0;
    if (gap < 0)
        return apt_message_fail(message, "Gap Width must be greater than 0.");
    if (!apt_thermal_check_spoke_count(this, 1, message))
        return 0;
    return 1;
}

Aperture* AptThermalSquare::clone()
{
    return apt_new<AptThermalSquare>(*this);
}

Aperture* AptThermalSquare::grown(std::int32_t delta)
{
    std::int32_t o = 0, i = 0;
    // Without room for a thermal of the new size, a plain square of side o is returned instead.
    if (!thermal_grown_sizes(delta, &o, &i))
        return thermal_plain(kAptSquare, o);
    return finish_grown(apt_new<AptThermalSquare>(o, i), true);
}

void AptThermalSquare::write_record(char* buffer, int unit, int resolution)
{
    write_thermal_head(buffer, "os", "is", unit, resolution);
    write_spokes_gap(buffer, unit, resolution);
    apt_append(buffer, square_ends ? " oc:1" : " oc:0");
    apt_append(buffer, " a:");
    apt_append(buffer, unit_format_trimmed(rotation_deg, 2));
}

int AptThermalSquare::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (!record_is_own(rec, message) ||
        !read_thermal_sizes(rec, 19, 9, "Must specify either inner side or outer side \nin input data for Dcode %i.",
                            message))
        return 0;
    rotation_deg = apl_has(rec, 0) ? apl_real(rec, 0) : 0.0;
    // Corners are open by default: only a field 18 that is present and zero selects straight gaps.
    square_ends = apl_has(rec, 18) && apl_size(rec, 18) == 0 ? 0 : 1;
    read_spoke_angle(rec);
    read_spokes_gap(rec);
    if (!validate(message))
        return 0;
    apt_invalidate(this);
    return 1;
}

void AptThermalSquare::symbol_name(char* buffer, int unit, int resolution)
{
    thermal_symbol(buffer, square_ends ? "s_tho" : "s_ths", spokes, gap, unit, resolution);
    rotation_suffix(buffer);
}

int AptThermalSquareBase::is_symmetric_at(int degrees)
{
    // The frame repeats only every quarter turn, so 45 degrees fails even if the spokes would
    // match there. At multiples of 90 the round thermal's test still has to agree.
    return degrees % 90 == 0 && AptThermalRound::is_symmetric_at(degrees) ? 1 : 0;
}

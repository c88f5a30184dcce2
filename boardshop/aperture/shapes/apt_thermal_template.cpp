// The starved-thermal check's templates of the thermal shapes: one check
// region per gap, as wide as the gap, reaching from the inner edge of the
// copper to its outer edge. The shapes keep only the template's id and the
// key (tie-width percentage) it was made for; the rule library owns it.
#include <cmath>

#include "aperture/shapes/apt_shape_impl.h"
#include "fabrules/fabrules.h"

namespace {

const AptTemplateOps kAptTmplLibraryOps = {dff_template_new, dff_template_add_region, dff_template_for_spokes,
                                           rul_thermal_template_delete, stt_recognise_thermal};
const AptTemplateOps* apt_tmpl_ops = &kAptTmplLibraryOps;

// A gap edge's crossing with the centred rectangle of half sizes (hx, hy),
// or `keep` when the edge misses it.
DbPoint apt_tmpl_crossing(DbPoint a, DbPoint b, std::int32_t hx, std::int32_t hy, DbPoint keep)
{
    DbPoint p{};
    return apt_thermal_box_crossing(a, b, hx, hy, &p) ? p : keep;
}

DbPoint apt_tmpl_mid(DbPoint p, DbPoint q)
{
    DbPoint m{};
    geo_midpoint(p.x, p.y, q.x, q.y, &m);
    return m;
}

DbPoint apt_tmpl_turned(DbPoint p, double degrees)
{
    return std::fabs(degrees) > kAptAngleTol ? geo_rotate_deg(p.x, p.y, degrees) : p;
}

// The regions of the straight gaps of a frame between the centred inner
// rectangle (ix, iy) and the outer one (ox, oy): each gap's two edges run
// from its centre line's start at +-hg out to `reach`, moved by move(a)
// first; the region sits midway between the edges' crossings with the inner
// rectangle and is as long as the first gap's copper.
template <class Move>
void apt_tmpl_frame_gaps(const AptTemplateOps* ops, int id, int count, double first, std::int32_t gap,
                         std::int32_t reach, std::int32_t ix, std::int32_t iy, std::int32_t ox, std::int32_t oy,
                         int key, double rotation, Move move)
{
    std::int32_t hg = gap / 2;
    double step = 360.0 / count;
    std::int32_t length = 0;
    DbPoint in_l{0, 0}, in_r{0, 0}, out_l{0, 0}, out_r{0, 0};
    double a = first;
    for (int k = 0; k < count; ++k, a += step) {
        DbPoint l0 = geo_rotate_deg(0, hg, a), l1 = geo_rotate_deg(reach, hg, a);
        DbPoint r0 = geo_rotate_deg(0, -hg, a), r1 = geo_rotate_deg(reach, -hg, a);
        DbPoint d = move(a);
        l0 = DbPoint{l0.x + d.x, l0.y + d.y};
        l1 = DbPoint{l1.x + d.x, l1.y + d.y};
        r0 = DbPoint{r0.x + d.x, r0.y + d.y};
        r1 = DbPoint{r1.x + d.x, r1.y + d.y};
        in_l = apt_tmpl_crossing(l0, l1, ix, iy, in_l);
        in_r = apt_tmpl_crossing(r0, r1, ix, iy, in_r);
        DbPoint m = apt_tmpl_mid(in_l, in_r);
        if (length == 0) {
            out_l = apt_tmpl_crossing(l0, l1, ox, oy, out_l);
            out_r = apt_tmpl_crossing(r0, r1, ox, oy, out_r);
            DbPoint n = apt_tmpl_mid(out_l, out_r);
            length = geo_distance(m.x, m.y, n.x, n.y);
        }
        ops->add_region(id, gap, length, key, a + rotation, apt_tmpl_turned(m, rotation));
    }
}

}  // namespace

const AptTemplateOps* apt_set_template_ops(const AptTemplateOps* ops)
{
    const AptTemplateOps* before = apt_tmpl_ops;
    apt_tmpl_ops = ops ? ops : &kAptTmplLibraryOps;
    return before;
}

void AptThermal::free_thermal_template()
{
    if (template_id != -1)
        apt_tmpl_ops->remove(&template_id);
    template_id = -1;
}

// Four gaps as wide as the ring, the regions on the inner circle.
int AptThermal::thermal_template(RuleDb*, int key, int index)
{
    if (template_id != -1 && template_key == key)
        return template_id;
    free_thermal_template();
    template_key = key;
    std::int32_t w = (outer - inner) / 2;
    template_id = apt_tmpl_ops->for_spokes(index, w, w, key, inner / 2, spoke_angle() + rotation_deg, 4);
    return template_id;
}

// One region per gap on the inner circle, as long as the ring is wide. A
// thermal without spokes has no gaps: its template has no regions.
int AptThermalRound::thermal_template(RuleDb*, int key, int index)
{
    if (template_id != -1 && template_key == key)
        return template_id;
    free_thermal_template();
    template_key = key;
    std::int32_t w = (outer - inner) / 2;
    if (spokes < 1)
        template_id = apt_tmpl_ops->make(index);
    else
        template_id = apt_tmpl_ops->for_spokes(index, gap, w, key, inner / 2, spoke_angle() + rotation_deg, spokes);
    return template_id;
}

// The gaps cross the square frame; each region starts midway between the
// gap edges' crossings with the inner square.
int AptThermalSquare::thermal_template(RuleDb*, int key, int index)
{
    if (template_id != -1 && template_key == key)
        return template_id;
    free_thermal_template();
    template_key = key;
    template_id = apt_tmpl_ops->make(index);
    if (template_id == -1 || spokes < 1)
        return template_id;
    std::int32_t ho = outer / 2, hi = inner / 2;
    apt_tmpl_frame_gaps(apt_tmpl_ops, template_id, spokes, spoke_angle(), gap, outer, hi, hi, ho, ho, key,
                        rotation_deg, [](double) { return DbPoint{0, 0}; });
    return template_id;
}

// The gaps run from the round hole out through the square; each region
// starts where the gap's centre line leaves the hole.
int AptThermalSqRound::thermal_template(RuleDb*, int key, int index)
{
    if (template_id != -1 && template_key == key)
        return template_id;
    free_thermal_template();
    template_key = key;
    template_id = apt_tmpl_ops->make(index);
    if (template_id == -1 || spokes < 1)
        return template_id;
    std::int32_t ho = outer / 2, ri = inner / 2;
    double step = 360.0 / spokes;
    double a = spoke_angle();
    std::int32_t length = 0;
    DbPoint q{0, 0}, r{0, 0};
    for (int k = 0; k < spokes; ++k, a += step) {
        DbPoint p = geo_rotate_deg(outer, 0, a);
        DbPoint second{};
        if (geo_segment_circle_intersect(0, 0, p.x, p.y, 0, 0, ri, &q, &second) < 1)
            q = DbPoint{0, 0};
        if (length == 0) {
            r = apt_tmpl_crossing(DbPoint{0, 0}, p, ho, ho, r);
            length = geo_distance(q.x, q.y, r.x, r.y);
        }
        apt_tmpl_ops->add_region(template_id, gap, length, key, a + rotation_deg, apt_tmpl_turned(q, rotation_deg));
    }
    return template_id;
}

// The gaps of the rectangular frame (ring width the air gap), diagonal gaps
// moved along the longer axis toward their side so that they reach the
// corners, as the outline moves them.
int AptThermalRect::thermal_template(RuleDb*, int key, int index)
{
    if (template_id != -1 && template_key == key)
        return template_id;
    free_thermal_template();
    template_key = key;
    template_id = apt_tmpl_ops->make(index);
    if (template_id == -1 || spokes < 1)
        return template_id;
    std::int32_t hw = outer / 2, hh = inner / 2;
    std::int32_t reach = outer > inner ? outer : inner;
    int axial = spoke % 9000 == 0;
    bool wide = outer > inner;
    std::int32_t half_gap = gap / 2;
    auto move = [axial, wide, hw, hh, half_gap](double a) {
        if (axial)
            return DbPoint{0, 0};
        // the side from the direction of the gap's outer corner, as the outline
        DbPoint c = geo_rotate_deg(hw + hh, half_gap, a);
        if (wide)
            return DbPoint{c.x < 1 ? hh - hw : hw - hh, 0};
        return DbPoint{0, c.y < 1 ? hw - hh : hh - hw};
    };
    apt_tmpl_frame_gaps(apt_tmpl_ops, template_id, spokes, spoke_angle(), gap, reach, hw - air, hh - air, hw, hh,
                        key, rotation_deg, move);
    return template_id;
}

void AptCustom::free_thermal_template()
{
    if (template_id != -1)
        apt_tmpl_ops->remove(&template_id);
    template_id = -1;
    template_state = 0;
}

// A drawn thermal relief: the geometry is analysed once per rule database
// and tie-width percentage; what is not a thermal stays so until the shape
// changes. One region per tie, every step from the first, as wide as the
// tie and required to keep the percentage of it beyond the tie length.
int AptCustom::thermal_template(RuleDb* db, int key, int index)
{
    if (template_state == 2)
        return template_id;
    if (template_id != -1 && template_db == db && template_key == key)
        return template_id;
    free_thermal_template();
    template_db = db;
    template_key = key;
    DbPoint tie{0, 0};
    std::int32_t width = 0, length = 0;
    double first = 0.0, step = 0.0;
    int count = 0;
    if (!apt_tmpl_ops->recognise(this, &tie, &width, &length, &first, &step, &count)) {
        template_state = 2;
        return -1;
    }
    template_state = 1;
    template_id = apt_tmpl_ops->make(index);
    if (template_id == -1)
        return template_id;
    for (int k = 0; k < count; ++k)
        apt_tmpl_ops->add_region(template_id, width, length, key, first + step * k, apt_tmpl_turned(tie, step * k));
    return template_id;
}

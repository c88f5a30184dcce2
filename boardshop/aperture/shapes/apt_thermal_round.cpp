// The round thermal aperture (type 24): the ring between the outer and inner
// diameters cut by a number of equally spaced gaps whose ends are straight
// or rounded; its outlines, rule geometry and macro.
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "fabrules/fabrules.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// The inner diameter as a share of the outer when load_params() gets an inner size of 0: 1000
// gives 750.
constexpr double kAptThrRatio = 0.75;
// How far a gap bar runs past the outer radius, so that its end edge does not touch the circle it
// cuts.
constexpr std::int32_t kAptThrBarOver = 5;
constexpr int kAptThrNegative = 0x02;
constexpr int kAptThrRoundEnds = 0x80;

// The round-ended copper arcs: their start S and end E for the first gap
// pair before the turn by a0; 0 when the gap leaves no copper (h >= rm).
// A negative gap (read from a file; validation refuses it) closes the gaps:
// the round ends, or for h < 0 the arcs themselves, overlap across each gap
// line and the copper stays. Only h <= -rm, a gap of about minus the outer
// diameter or less, has no point on the mid circle to end an arc at and
// gives 0 as well.
struct AptThrArc {
    // rm is the radius of the middle of the ring and w the width drawn along it. h is the distance
    // of an arc's end point from the gap line and x its distance along that line, so x, h and rm
    // form a right triangle.
    std::int32_t rm, w, h, x;
};

int apt_thr_arc(std::int32_t rm, std::int32_t w, std::int32_t h, AptThrArc* out)
{
    // These bounds keep the argument of the root above 0; out is left untouched when the result is
    // 0.
    if (rm <= 0 || h >= rm || h <= -rm)
        return 0;
    // The squares are taken in double because an int overflows from a radius of 46341 on.
    double x = std::sqrt(double(rm) * rm - double(h) * h);
    *out = AptThrArc{rm, w, h, std::int32_t(x)};
    return 1;
}

}  // namespace

AptThermalRound::AptThermalRound(std::int32_t od, std::int32_t id)
{
    outer = od;
    inner = id;
    // Half the difference of the diameters is the width of the ring, so 1000 and 600 start with a
    // gap of 200.
    gap = std::int32_t((double(od) - id) * 0.5);
}

AptThermalRound::AptThermalRound(const AptThermal& thermal) : AptThermal(thermal)
{
    gap = std::int32_t((double(outer) - inner) * 0.5);
}

// Straight ends are cut out of a solid ring; rounded ends need no cutting, as they come from
// separate wide arcs that stop short of each gap. The cached result already contains rotation_deg,
// so a change of rotation makes it stale like a change of size.
PEGeom* AptThermalRound::pe_outline()
{
    if (pe_cache)
        return pe_cache;
    std::int32_t ro = outer / 2, ri = inner / 2, hg = gap / 2, w = (outer - inner) / 2;
    double a0 = spoke_angle() + rotation_deg;
    // a count below one has no gaps and divides by nothing
    double step = spokes >= 1 ? 360.0 / spokes : 360.0;
    if (square_ends) {
        PEGeom* ring = pe_new_poly();
        if (!ring)
            return nullptr;
        pe_add_arc_to_line(ring, 0, 0, ro, -ro, 0, ro, 0, 1);
        pe_add_arc_to_line(ring, 0, 0, ro, ro, 0, -ro, 0, 1);
        pe_close_poly(ring);
        pe_add_void_circle(ring, 0, 0, ri);
        PEGeom* list = pe_new_list();
        if (!list) {
            pe_delete_geom(ring);
            return nullptr;
        }
        // From here the list owns the ring, so the failure path below frees only the list.
        pe_add_geom(list, ring);
        PEGeom* bar = pe_new_poly();
        if (!bar) {
            pe_delete_geom(list);
            return nullptr;
        }
        // The bar starts at the centre and runs one way, so each bar makes one gap and odd counts
        // work. With an outer radius of 500 and a half gap of 50 it spans 0 to 505 by -50 to 50.
        pe_add_vtx(bar, 0, hg);
        pe_add_vtx(bar, ro + kAptThrBarOver, hg);
        pe_add_vtx(bar, ro + kAptThrBarOver, -hg);
        pe_add_vtx(bar, 0, -hg);
        pe_close_poly(bar);
        double angle = a0;
        for (int k = 0; k < spokes && list; ++k, angle += step) {
            // Each turn starts from the same bar, so rounding of its corners does not add up from
            // gap to gap.
            PEGeom* turned = pe_rotate_copy(bar, 0, 0, angle);
            // The difference is a new list, and both inputs are freed below. A failed step makes
            // list null, which ends the loop and leaves nothing cached.
            PEGeom* cut = turned ? pe_subtract(list, turned) : nullptr;
            pe_delete_geom(turned);
            pe_delete_geom(list);
            list = cut;
        }
        pe_delete_geom(bar);
        pe_cache = list;
        return pe_cache;
    }
    AptThrArc arc{};
    // A round end reaches w / 2 past the arc's end point, so that point keeps w / 2 plus half the
    // gap from the gap line. Diameters 1000 and 600 with a gap of 100 give rm 400, w 200, h 150
    // and x 370.
    if (!apt_thr_arc((ri + ro) / 2, w, w / 2 + hg, &arc))
        return nullptr;
    PEGeom* list = pe_new_list();
    if (!list)
        return nullptr;
    DbPoint s{arc.x, arc.h};
    // The end is the mirror image of the start across the gap line, carried on to the next gap.
    // With four spokes S (370, 150) goes with E (150, 370).
    DbPoint e = geo_rotate_deg(arc.x, -arc.h, step);
    for (int k = 0; k < spokes; ++k) {
        pe_add_arc(list, 0, 0, arc.rm, s.x, s.y, e.x, e.y, w);
        s = geo_rotate_deg(s.x, s.y, step);
        e = geo_rotate_deg(e.x, e.y, step);
    }
    pe_cache = pe_rotate_copy(list, 0, 0, a0);
    pe_delete_geom(list);
    return pe_cache;
}

// Builds the drawing items for write_apr_entry() and write_macro(), which free the list. Undo
// recording is off so that these temporary items are not recorded, and each way out must pop what
// was pushed.
ListHead* AptThermalRound::spoke_items(AppState*)
{
    std::int32_t ro = outer / 2, ri = inner / 2, w = (outer - inner) / 2;
    double a0 = spoke_angle() + rotation_deg;
    double step = spokes >= 1 ? 360.0 / spokes : 360.0;
    undo_push_recording(0);
    ListHead* list = lst_new_counted();
    if (!list) {
        undo_pop_recording();
        return nullptr;
    }
    DrawAttr attr = apt_outline_attr(1);
    if (square_ends) {
        itm_circle_append(list, 0, 0, ro, &attr);
        // The flag stays in attr for the hole and all gap lines, so the disc has to be appended
        // before it is set.
        attr.flags |= kAptThrNegative;
        itm_circle_append(list, 0, 0, ri, &attr);
        attr.width = gap;
        double angle = a0;
        for (int k = 0; k < spokes; ++k, angle += step) {
            DbPoint p = geo_rotate_deg(ro + kAptMinGrown, 0, angle);
            ListHead* vertices = vtx_list_new();
            vtx_append(vertices, 0, 0, 0);
            vtx_append(vertices, p.x, p.y, 0);
            // An appended line takes over its vertices; only after a failure are they still ours
            // to free.
            if (!itm_line_append(list, vertices, &attr))
                vtx_list_free(vertices, 1);
        }
    } else {
        AptThrArc arc{};
        if (apt_thr_arc((ri + ro) / 2, w, w / 2 + gap / 2, &arc)) {
            DbPoint e0 = geo_rotate_deg(arc.x, -arc.h, step);
            // No final turn follows here as it does in pe_outline(), so a0 goes into both ends
            // before the loop.
            DbPoint s = geo_rotate_deg(arc.x, arc.h, a0);
            DbPoint e = geo_rotate_deg(e0.x, e0.y, a0);
            attr.flags |= kAptThrRoundEnds;
            attr.width = w;
            for (int k = 0; k < spokes; ++k) {
                itm_arc_append(list, 0, 0, arc.rm, s.x, s.y, e.x, e.y, &attr);
                s = geo_rotate_deg(s.x, s.y, step);
                e = geo_rotate_deg(e.x, e.y, step);
            }
        }
    }
    undo_pop_recording();
    return list;
}

ListHead* AptThermalRound::rule_outline()
{
    if (rule_cache)
        return rule_cache;
    double a0 = spoke_angle() + rotation_deg;
    if (square_ends) {
        rule_cache = apt_thermal_rule_geometry(outer, inner, gap, a0, spokes);
        return rule_cache;
    }
    std::int32_t w = (outer - inner) / 2;
    AptThrArc arc{};
    // The same values as in pe_outline(), taken from the full diameters: (1000 + 600) / 4 = 400
    // and (100 + 200) / 2 = 150.
    if (!apt_thr_arc((outer + inner) / 4, w, (gap + w) / 2, &arc))
        return nullptr;
    ListHead* list = lst_new_head();
    if (!list)
        return nullptr;
    double step = spokes >= 1 ? 360.0 / spokes : 360.0;
    DbPoint e0 = geo_rotate_deg(arc.x, -arc.h, step);
    DbPoint s = geo_rotate_deg(arc.x, arc.h, a0);
    DbPoint e = geo_rotate_deg(e0.x, e0.y, a0);
    for (int k = 0; k < spokes; ++k) {
        RuleGeom* piece = rul_arc_temp(0, 0, arc.rm, s.x, s.y, e.x, e.y, w, 0);
        // One failed piece drops the whole list; a partial outline is not cached, and the next
        // call starts anew.
        if (!piece) {
            rul_list_free(list);
            return nullptr;
        }
        rul_list_append(list, piece);
        s = geo_rotate_deg(s.x, s.y, step);
        e = geo_rotate_deg(e.x, e.y, step);
    }
    rule_cache = list;
    return rule_cache;
}

void AptThermalRound::put_params(ApertureParams* set)
{
    apt_params_begin(set, 5, 1, rotation_deg);
    apt_params_field(set, 0, "Outer Diameter", outer);
    apt_params_field(set, 1, "Inner Diameter", inner);
    apt_thermal_put_spoke_fields(this, set);
    put_thermal_variants(set, 1);
    // The one stored flag, square_ends, goes by two names: other types that use this method show
    // it as open corners.
    apt_thermal_put_corner_option(this, set, type() == kAptThermalRound ? "Square Ends" : "Open Corners");
}

// Shared with the rectangular thermal. It fills fields 2 to 4, so callers keep their sizes in 0
// and 1 and put fields of their own from 5 on.
void apt_thermal_put_spoke_fields(AptThermalRound* t, ApertureParams* set)
{
    adp_set_field_name(set, 2, "Spoke Angle");
    adp_set_field_value(set, 2, t->spoke, kAdpAngle);
    adp_set_field_name(set, 3, "Num Spokes");
    adp_set_field_value(set, 3, t->spokes, kAdpCount);
    apt_params_field(set, 4, "Gap Width", t->gap);
}

void apt_thermal_put_corner_option(AptThermalRound* t, ApertureParams* set, const char* name)
{
    adp_set_has_options(set, 1);
    adp_set_option_count(set, 1);
    adp_set_option_name(set, 0, name);
    adp_set_option(set, 0, t->square_ends);
}

// Reads everything before storing anything, so a refusal leaves the aperture as it was. Unchanged
// values return 1 without dropping the caches.
int AptThermalRound::get_params(ApertureParams* set)
{
    std::int32_t o = adp_field_value(set, 0), i = adp_field_value(set, 1), s = adp_field_value(set, 2);
    std::int32_t n = adp_field_value(set, 3), g = adp_field_value(set, 4);
    std::uint8_t flag = adp_option(set, 0) ? 1 : 0;
    double angle = adp_rotation(set);
    if (!apt_size_ok(o) || !apt_size_ok(i) || n > kAptMaxSpokes)
        return 0;
    if (o == outer && i == inner && s == spoke && n == spokes && g == gap && flag == square_ends &&
        angle == rotation_deg)
        return 1;
    outer = o;
    inner = i;
    spoke = s;
    spokes = n;
    gap = g;
    square_ends = flag;
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

int AptThermalRound::validate(char* message)
{
    apt_message_clear(message);
    if (!apt_thermal_check_diameters(this, message) || !apt_thermal_check_spoke_angle(this, message))
        return 0;
    if (!apt_thermal_check_spoke_count(this, 1, message))
        return 0;
    if (gap < 0)
        return apt_message_fail(message, "Gap Width must be greater than 0.");
    if (gap >= kAptBig)
        return apt_message_fail(message, "Gap Width exceeds database limits.");
    if (type() == kAptThermalRound && !square_ends) {
        // rounded gap ends need copper left between two gaps
        std::int32_t w = (outer - inner) / 2;
        // With diameters 1000 and 600, h is 100 plus half the gap and must stay under 400: a gap
        // of 599 passes, 600 is refused.
        AptThrArc arc{};
        if (!apt_thr_arc((inner / 2 + outer / 2) / 2, w, w / 2 + gap / 2, &arc))
            return apt_message_fail(message, "Gap Width is too wide for the ring.");
    }
    return 1;
}

// Type and subtype are compared before the cast, which depends on them. Sizes, counts and flag
// must match exactly; only the rotation has a tolerance.
int AptThermalRound::equals(Aperture* other)
{
    if (!other || other->type() != type() || other->subtype() != subtype())
        return 0;
    auto* t = static_cast<AptThermalRound*>(other);
    return t->outer == outer && t->inner == inner && t->spoke_angle_hundredths() == spoke &&
           t->spoke_count() == spokes && t->gap_width() == gap && t->corner_flag() == square_ends &&
           std::fabs(rotation_deg - other->rotation()) <= kAptAngleTol;
}

Aperture* AptThermalRound::clone()
{
    return apt_new<AptThermalRound>(*this);
}

void AptThermalRound::write_spokes_gap(char* buffer, int unit, int resolution)
{
    char text[48];
    std::snprintf(text, sizeof text, " n:%d", spokes);
    apt_append(buffer, text);
    apt_append_size(buffer, "g", gap, unit, resolution);
}

// Needs outer and inner already read, because a missing gap becomes half their difference. A
// missing count becomes 4.
void AptThermalRound::read_spokes_gap(const ApertureLineRec* rec)
{
    spokes = apl_has(rec, 16) ? apl_size(rec, 16) : 4;
    gap = apl_has(rec, 6) ? apl_size(rec, 6) : std::int32_t((double(outer) - inner) * 0.5);
}

Aperture* AptThermalRound::finish_grown(AptThermalRound* t, bool refresh)
{
    if (!t)
        return nullptr;
    t->spoke = spoke;
    t->spokes = spokes;
    t->square_ends = square_ends;
    // The gap follows the mean of both diameter ratios. From 1000 and 500 to 1200 and 700 the
    // factor is (1.2 + 1.4) / 2 = 1.3, and a gap of 100 becomes 130.
    double f = ((outer ? double(t->outer) / outer : 1.0) + (inner ? double(t->inner) / inner : 1.0)) * 0.5;
    t->gap = apt_scaled_size(gap * f);
    if (refresh)
        apt_invalidate(t);
    t->set_rotation(rotation_deg);
    return t;
}

Aperture* AptThermalRound::grown(std::int32_t delta)
{
    std::int32_t o = 0, i = 0;
    // When no ring sizes result, the answer is a plain round aperture made from o.
    if (!thermal_grown_sizes(delta, &o, &i))
        return thermal_plain(kAptRound, o);
    return finish_grown(apt_new<AptThermalRound>(o, i), false);
}

void AptThermalRound::write_record(char* buffer, int unit, int resolution)
{
    write_thermal_head(buffer, "od", "id", unit, resolution);
    write_spokes_gap(buffer, unit, resolution);
    apt_append(buffer, square_ends ? " se:1" : " se:0");
    char text[48];
    std::snprintf(text, sizeof text, " a:%lf", rotation_deg);
    apt_append(buffer, text);
}

int AptThermalRound::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (!record_is_own(rec, message) ||
        !read_thermal_sizes(rec, 17, 8, "Must specify either inner diameter or outer \ndiameter in input data for Dcode %i.",
                            message))
        return 0;
    read_spoke_angle(rec);
    read_spokes_gap(rec);
    // Only an explicit 0 gives rounded ends; a missing flag means square, which is why
    // write_record() writes the 0 out.
    square_ends = apl_has(rec, 25) && apl_size(rec, 25) == 0 ? 0 : 1;
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    if (!validate(message))
        return 0;
    apt_invalidate(this);
    return 1;
}

void AptThermalRound::symbol_name(char* buffer, int unit, int resolution)
{
    thermal_symbol(buffer, square_ends ? "ths" : "thr", spokes, gap, unit, resolution);
    rotation_suffix(buffer);
}

void AptThermalRound::describe(char* buffer, int unit, int resolution)
{
    describe_thermal_sizes(buffer, unit, resolution);
    char text[32];
    std::snprintf(text, sizeof text, ":%d:", spokes);
    apt_append(buffer, text);
    apt_append(buffer, unit_format_db(gap, unit, resolution));
    // text is reused for the count and both angles, so each part must be appended before the next
    // is formatted.
    if (apt_format_angle(spoke_angle(), text)) {
        apt_append(buffer, " a");
        apt_append(buffer, text);
    }
    if (apt_format_angle(rotation_deg, text)) {
        apt_append(buffer, " a");
        apt_append(buffer, text);
    }
}

int AptThermalRound::write_apr_entry(AppState* app, std::FILE* file, int index)
{
    ListHead* items = spoke_items(app);
    int status = gbr_apr_entry_items(app, file, items, index);
    itm_list_free(items);
    return status;
}

int AptThermalRound::write_ipc350(Ipc350Writer* writer, int w1, int w2, int w3)
{
    return Aperture::write_ipc350(writer, w1, w2, w3);
}

Aperture* AptThermalRound::convert_variant(int variant)
{
    return apt_thermal_convert_spoked(this, variant);
}

int AptThermalRound::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    register_thermal_macro_name(app, ctx);
    ListHead* items = spoke_items(app);
    int result = gbr_macro_write(app, file, items, 0, macro_name, ctx, status);
    itm_list_free(items);
    return result;
}

char* AptThermalRound::take_macro_name(AppState* app, int word, char* buffer)
{
    // Calls the version of Aperture directly, past AptThermal.
    return Aperture::take_macro_name(app, word, buffer);
}

void AptThermalRound::scale(AppState*, double percent)
{
    if (percent <= 0.0)
        return;
    double f = percent * 0.01;
    outer = apt_scaled_size(outer * f);
    inner = apt_scaled_size(inner * f);
    gap = apt_scaled_size(gap * f);
    // A gap that scales to 0 falls back to the new ring width: diameters 1000 and 600 give 200.
    if (gap == 0)
        gap = std::int32_t((double(outer) - inner) * 0.5);
    apt_invalidate(this);
}

void AptThermalRound::load_params(AptDialogRecord* rec)
{
    outer = rec->size;
    inner = rec->inner_size != 0 ? rec->inner_size : std::int32_t(outer * kAptThrRatio);
    gap = std::int32_t((double(outer) - inner) * 0.5);
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

int AptThermalRound::is_symmetric_at(int degrees)
{
    // The gaps repeat every 360 / spokes degrees; testing the product avoids fractions, and 64
    // bits keep it from overflowing. A turn of 45 degrees matches with 8 spokes (360) but not with
    // 4 (180).
    return spokes >= 1 && (std::int64_t(degrees) * spokes) % 360 == 0 ? 1 : 0;
}


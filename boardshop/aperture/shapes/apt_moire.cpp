// The moire aperture (type 21): the registration target of concentric rings
// crossed by two perpendicular lines, with its native RS-274-X form (the
// moire macro primitive).
#include <climits>
#include <cmath>
#include <cstdio>

#include "aperture/shapes/apt_shape_impl.h"
#include "cadx/cadx.h"
#include "fabrules/fabrules.h"
#include "photoplot/photoplot.h"
#include "poly/poly.h"

namespace {

// the smallest length a grown moire keeps before it becomes a round
constexpr std::int32_t kAptMoireMinGrown = 127;

// a length times a factor, truncated toward zero and held to 32 bits
std::int32_t apt_moire_scaled(std::int32_t value, double factor)
{
    // Truncation makes scaled lengths err toward zero: 25 times 0.5 gives 12.5, stored as 12.
    double v = std::trunc(value * factor);
    // The test is negated so that a NaN product, for which each comparison is false, also returns
    // here. Converting NaN or an out-of-range double to an integer is undefined in C++, so both
    // limits must be checked before the cast.
    if (!(v < double(INT_MAX)))
        return INT_MAX;
    if (!(v > double(INT_MIN)))
        return INT_MIN;
    return std::int32_t(v);
}

// the outer radius of ring i; 64 bits, as counts and sizes come from outside
std::int64_t apt_moire_ring_radius(const AptMoire* m, std::int64_t i)
{
    // The pitch puts the gap inside its ring. With width 10 and gap 20, ring 1 covers radii 20 to
    // 30 and ring 2 covers 50 to 60, so the centre stays open up to one gap.
    return i * (std::int64_t(m->ring_width_) + m->ring_gap_);
}

// the rings that are drawn: none without a pitch, and none beyond the
// database limits, so an outside count cannot run the loops for ever
std::int32_t apt_moire_rings_drawn(const AptMoire* m)
{
    std::int64_t pitch = std::int64_t(m->ring_width_) + m->ring_gap_;
    if (pitch <= 0 || m->ring_count_ <= 0)
        return 0;
    // The division keeps the last drawn ring's outer radius within kAptBig. A pitch above kAptBig
    // gives 0 rings. The smaller of the two values never exceeds ring_count_, so the cast back to
    // 32 bits loses nothing.
    std::int64_t most = kAptBig / pitch;
    return std::int32_t(m->ring_count_ < most ? m->ring_count_ : most);
}

std::int32_t apt_moire_clamp(std::int64_t v)
{
    return std::int32_t(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}

// a round-ended bar along X of a length and width, turned about the origin
PEGeom* apt_moire_bar(std::int32_t length, std::int32_t width, double angle)
{
    // e is the centre of each round end and w its radius. Length 200 and width 20 give e = 90 and
    // w = 10, so the tips reach 100 on either side. A bar wider than it is long would get a
    // negative e; holding it at 0 leaves a plain circle of radius w.
    std::int32_t e = length / 2 - width / 2, w = width / 2;
    if (e < 0)
        e = 0;
    PEGeom* bar = pe_new_poly();
    if (!bar)
        return nullptr;
    // Failures are gathered over all four steps and checked once, so there is a single place that
    // frees the unfinished polygon.
    int bad = 0;
    bad |= pe_add_vtx(bar, e, w);
    bad |= pe_add_arc_to_line(bar, e, 0, w, e, w, e, -w, 1);
    bad |= pe_add_vtx(bar, -e, -w);
    bad |= pe_add_arc_to_line(bar, -e, 0, w, -e, -w, -e, w, 1);
    if (bad) {
        pe_delete_geom(bar);
        return nullptr;
    }
    pe_close_poly(bar);
    // The rotation makes a separate geometry, so the unturned bar is deleted here whatever the
    // result. The caller owns what is returned and has to check it for null.
    PEGeom* turned = pe_rotate_copy(bar, 0, 0, angle);
    pe_delete_geom(bar);
    return turned;
}

// one half of a ring: upper (1) from (-R, 0) over the top, else the lower
PEGeom* apt_moire_half_ring(std::int32_t outer, std::int32_t inner, int upper)
{
    // The sign mirrors the path through the origin: the upper half starts at (-R, 0), the lower
    // one at (R, 0). Both run clockwise along the outer arc, and the inner arc returns the other
    // way, so one closed contour describes the band without needing a hole.
    std::int32_t s = upper ? 1 : -1;
    PEGeom* half = pe_new_poly();
    if (!half)
        return nullptr;
    int bad = 0;
    bad |= pe_add_vtx(half, -s * outer, 0);
    bad |= pe_add_arc_to_line(half, 0, 0, outer, -s * outer, 0, s * outer, 0, 1);
    // The inner radius of ring 1 equals the gap, so a zero gap arrives here with inner = 0. The
    // contour then goes through the centre and closes as a half disc, with no arc of radius zero.
    if (inner > 0) {
        bad |= pe_add_vtx(half, s * inner, 0);
        bad |= pe_add_arc_to_line(half, 0, 0, inner, s * inner, 0, -s * inner, 0, 0);
    } else {
        bad |= pe_add_vtx(half, 0, 0);
    }
    if (bad) {
        pe_delete_geom(half);
        return nullptr;
    }
    pe_close_poly(half);
    return half;
}

}  // namespace

// The overall size is the larger of the line length and the outermost ring's diameter. Width 10,
// gap 20, 4 rings and length 200 give rings of 2 * 4 * 30 = 240, so 240 is returned.
std::int32_t AptMoire::size_x()
{
    std::int64_t rings = 2 * apt_moire_ring_radius(this, ring_count_);
    return apt_moire_clamp(line_length_ > rings ? line_length_ : rings);
}

// Built on the first call and kept in outline_cache; later calls return the same list, so a caller
// must not free it. Code that changes a dimension or the angle has to go through apt_invalidate.
ListHead* AptMoire::outline_items()
{
    if (outline_cache)
        return outline_cache;
    // Undo recording is pushed off while the items are made and must be popped on every way out;
    // an early return added before the pop would leave the pair unbalanced.
    undo_push_recording(0);
    ListHead* list = lst_new_counted();
    // the lines: their round ends make each one line_length long
    std::int32_t h = (line_length_ - line_width_) / 2;
    DrawAttr attr{nullptr, -1, 0x81, line_width_};
    const DbPoint ends[2][2] = {{{0, h}, {0, -h}}, {{h, 0}, {-h, 0}}};
    for (const auto& line : ends) {
        ListHead* vertices = vtx_list_new();
        for (const DbPoint& p : line) {
            DbPoint t = geo_rotate_deg(p.x, p.y, rotation_deg);
            vtx_append(vertices, t.x, t.y, 0);
        }
        // A failed append leaves the vertices with this function, so they are freed here.
        if (!itm_line_append(list, vertices, &attr))
            vtx_list_free(vertices, 1);
    }
    // the rings as two half arcs each on their centre line; not turned
    attr.width = ring_width_;
    const std::int32_t rings = apt_moire_rings_drawn(this);
    for (std::int32_t i = 1; i <= rings; ++i) {
        // The items are strokes with a pen of ring_width_, so the radius is that of the centre
        // line: outer radius 30 with width 10 gives 25, and the stroke covers 20 to 30.
        std::int32_t r = apt_moire_clamp(apt_moire_ring_radius(this, i) - ring_width_ / 2);
        itm_arc_append(list, 0, 0, r, -r, 0, r, 0, &attr);
        itm_arc_append(list, 0, 0, r, r, 0, -r, 0, &attr);
    }
    undo_pop_recording();
    outline_cache = list;
    return outline_cache;
}

// Filled counterpart of outline_items: ring halves and line bars are collected as polygons, then
// merged into one outline that is cached. A failure returns null without filling the cache, so the
// next call tries again.
PEGeom* AptMoire::pe_outline()
{
    if (pe_cache)
        return pe_cache;
    PEGeom* list = pe_new_list();
    if (!list)
        return nullptr;
    int bad = 0;
    const std::int32_t rings = apt_moire_rings_drawn(this);
    // A ring without width has no area and adds no polygon, whereas outline_items still draws it
    // as an arc.
    if (ring_width_ > 0)
        for (std::int32_t i = 1; i <= rings && !bad; ++i) {
            std::int32_t outer = apt_moire_clamp(apt_moire_ring_radius(this, i));
            std::int32_t inner = outer - ring_width_;
            for (int upper : {1, 0}) {
                PEGeom* half = apt_moire_half_ring(outer, inner, upper);
                // The short circuit keeps a null half from being added, and bad then stops the
                // ring loop.
                bad |= !half || pe_add_geom(list, half) != 0;
            }
        }
    // apt_moire_bar halves the width in integers, so a width of 1 would become a bar with zero
    // half-width and no area.
    if (line_width_ > 1)
        for (double turn : {0.0, 90.0}) {
            PEGeom* bar = bad ? nullptr : apt_moire_bar(line_length_, line_width_, rotation_deg + turn);
            bad |= !bar || pe_add_geom(list, bar) != 0;
        }
    // An empty list, as when both widths are zero, is treated like a failure: there is nothing to
    // merge.
    if (bad || pe_list_size(list) == 0) {
        pe_delete_geom(list);
        return nullptr;
    }
    pe_cache = pe_merge(list, 1);
    return pe_cache;
}

// Stands in for the pattern with one solid disc at x, y. Its radius comes from the rings alone,
// line_length_ plays no part, and without a positive radius the result is null.
PEGeom* AptMoire::pe_outline_at(std::int32_t x, std::int32_t y)
{
    std::int32_t r = apt_moire_clamp(apt_moire_ring_radius(this, ring_count_));
    return r > 0 ? pe_new_circle(x, y, r, 1) : nullptr;
}

PEGeom* AptMoire::pe_outline_copy()
{
    PEGeom* outline = pe_outline();
    return outline ? pe_delete_voids(outline) : nullptr;
}

ListHead* AptMoire::polygon_outline_items()
{
    return apt_outline_items_simplified(this);
}

// The same figure for the rule code: whole circles replace the half arcs, and each line is a
// segment along X turned into place. The cache is filled only when every piece was made; otherwise
// the partial list is freed and null returned.
ListHead* AptMoire::rule_outline()
{
    if (rule_cache)
        return rule_cache;
    ListHead* list = lst_new_head();
    int bad = 0;
    const std::int32_t rings = apt_moire_rings_drawn(this);
    for (std::int32_t i = 1; i <= rings && !bad; ++i) {
        std::int32_t r = apt_moire_clamp(apt_moire_ring_radius(this, i) - ring_width_ / 2);
        RuleGeom* ring = rul_circle_temp(0, 0, r, ring_width_, 0);
        bad = !ring;
        if (ring)
            rul_list_append(list, ring);
    }
    // The half length is shortened by half the width, as in outline_items: length 200 and width 20
    // give ends at 90.
    std::int32_t h = (line_length_ - line_width_) / 2;
    for (double turn : {0.0, 90.0}) {
        if (bad)
            break;
        RuleGeom* line = rul_segment_temp(-h, 0, h, 0, line_width_);
        bad = !line;
        if (line) {
            rul_geom_rotate(line, 0, 0, rotation_deg + turn);
            rul_list_append(list, line);
        }
    }
    if (bad) {
        rul_list_free(list);
        return nullptr;
    }
    rule_cache = list;
    return rule_cache;
}

// Scales the four lengths by one factor and leaves the ring count alone. Each length is truncated
// separately, so the new size can fall short of the request: width 10, gap 20 and 4 rings make
// 240, and a request for 250 gives 10 and 20 again.
int AptMoire::set_size_x(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    std::int32_t now = size_x();
    // An unchanged size returns before apt_invalidate, so the cached outlines survive.
    if (size == now)
        return 1;
    if (now <= 0)
        return 0;  // nothing to scale from
    double f = double(size) / now;
    ring_width_ = apt_moire_scaled(ring_width_, f);
    ring_gap_ = apt_moire_scaled(ring_gap_, f);
    line_width_ = apt_moire_scaled(line_width_, f);
    line_length_ = apt_moire_scaled(line_length_, f);
    apt_invalidate(this);
    return 1;
}

// One size governs both axes, so a height is applied through set_size_x.
int AptMoire::set_size_y(std::int32_t size)
{
    if (!apt_size_ok(size))
        return 0;
    if (size != size_x())
        set_size_x(size);
    return 1;
}

// The slot numbers 0 to 4 are shared with get_params and must change together. The ring count is
// stored as kAdpCount because it is not a length.
void AptMoire::put_params(ApertureParams* set)
{
    apt_params_begin(set, 5, 1, rotation_deg);
    apt_params_field(set, 0, "Ring Width", ring_width_);
    apt_params_field(set, 1, "Ring Gap", ring_gap_);
    adp_set_field_name(set, 2, "Number Rings");
    adp_set_field_value(set, 2, ring_count_, kAdpCount);
    apt_params_field(set, 3, "Line Width", line_width_);
    apt_params_field(set, 4, "Line Length", line_length_);
}

int AptMoire::get_params(ApertureParams* set)
{
    std::int32_t v[5];
    for (int i = 0; i < 5; ++i)
        v[i] = adp_field_value(set, i);
    double angle = adp_rotation(set);
    // When nothing differs, the caches are kept. The angle is compared exactly here, unlike in
    // equals, so even a tiny change is taken over.
    if (v[0] == ring_width_ && v[1] == ring_gap_ && v[2] == ring_count_ && v[3] == line_width_ &&
        v[4] == line_length_ && angle == rotation_deg)
        return 1;
    ring_width_ = v[0];
    ring_gap_ = v[1];
    ring_count_ = v[2];
    line_width_ = v[3];
    line_length_ = v[4];
    rotation_deg = angle;
    apt_invalidate(this);
    return 1;
}

// Only negative values are refused, and the first one found ends the check. Zero passes, which is
// why the outline code has to cope with zero widths and counts.
int AptMoire::validate(char* message)
{
    apt_message_clear(message);
    if (ring_width_ < 0)
        return apt_message_fail(message, "Ring Width must be positive.");
    if (ring_gap_ < 0)
        return apt_message_fail(message, "Ring Gap must be positive.");
    if (ring_count_ < 0)
        return apt_message_fail(message, "Number Rings");
    if (line_width_ < 0)
        return apt_message_fail(message, "Line Width must be positive.");
    if (line_length_ < 0)
        return apt_message_fail(message, "Line Length");
    return 1;
}

int AptMoire::equals(Aperture* other)
{
    if (!other || other->type() != kAptMoire)
        return 0;
    // The cast relies on the type test above. Angles are then compared as plain numbers within a
    // tolerance, without folding turns that would give the same picture.
    auto* m = static_cast<AptMoire*>(other);
    return m->ring_width() == ring_width_ && m->ring_gap() == ring_gap_ && m->ring_count() == ring_count_ &&
           m->line_width() == line_width_ && m->line_length() == line_length_ &&
           std::fabs(m->rotation() - rotation_deg) <= kAptAngleTol;
}

Aperture* AptMoire::clone()
{
    return apt_new<AptMoire>(*this);
}

// Grows by scaling the whole pattern to the new overall size, not by adding delta to each ring and
// line. The sum is taken in 64 bits so that a large delta cannot overflow.
Aperture* AptMoire::grown(std::int32_t delta)
{
    std::int32_t now = size_x();
    std::int32_t n = apt_grown_size(std::int64_t(now) + delta);
    AptMoire* m = nullptr;
    if (now > 0) {
        double f = double(n) / now;
        std::int32_t rw = apt_moire_scaled(ring_width_, f), rg = apt_moire_scaled(ring_gap_, f);
        std::int32_t lw = apt_moire_scaled(line_width_, f), ll = apt_moire_scaled(line_length_, f);
        std::int32_t least = rw;
        for (std::int32_t v : {rg, lw, ll})
            least = v < least ? v : least;
        // The thinnest of the four lengths decides. A ring width of 200 in a moire of 4800 shrunk
        // to 2400 becomes 100, below 127, so a round replaces the pattern.
        if (least >= kAptMoireMinGrown) {
            m = apt_new<AptMoire>();
            if (!m)
                return nullptr;
            m->ring_width_ = rw;
            m->ring_gap_ = rg;
            m->ring_count_ = ring_count_;
            m->line_width_ = lw;
            m->line_length_ = ll;
            m->rotation_deg = rotation_deg;
            return m;
        }
    }
    // too thin to keep its pattern (or no size to scale from): its disc
    Aperture* round = apt_create(kAptRound);
    if (round)
        round->set_size_x(n);
    return round;
}

// The codes are those parse_record looks up, so the two must stay in step.
void AptMoire::write_record(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, family_name());
    apt_append_size(buffer, "rw", ring_width_, unit, resolution);
    apt_append_size(buffer, "rg", ring_gap_, unit, resolution);
    char text[48];
    // The count is written without a decimal point because parse_field refuses a real number for
    // this code.
    std::snprintf(text, sizeof text, " n:%d", int(ring_count_));
    apt_append(buffer, text);
    apt_append_size(buffer, "lw", line_width_, unit, resolution);
    apt_append_size(buffer, "le", line_length_, unit, resolution);
    std::snprintf(text, sizeof text, " a:%lf", rotation_deg);
    apt_append(buffer, text);
}

// The record's indices are positions in kCodes: 0 is a, 11 le, 12 lw, 16 n, 21 rg and 22 rw.
// Reordering that table would silently change what is read here.
int AptMoire::parse_record(AppState*, const ApertureLineRec* rec, char* message)
{
    if (rec->family != family() || rec->subtype != subtype()) {
        apt_message_append(message, "Invalid Type or Subtype for Dcode %i.");
        return 0;
    }
    if (!apl_has(rec, 11))
        return apt_message_fail(message, "Required field: Line Length not present in \ninput data for Dcode %i.");
    // The length must be set first, since the defaults derive from it. A length of 2000 alone
    // gives widths of 100, a gap of 200 and 4 rings, whose diameter is 2 * 4 * 300 = 2400.
    line_length_ = apl_size(rec, 11);
    // apl_has is also false for a field that was written but did not parse, so such a field gets
    // the default too.
    ring_width_ = apl_has(rec, 22) ? apl_size(rec, 22) : line_length_ / 20;
    ring_gap_ = apl_has(rec, 21) ? apl_size(rec, 21) : line_length_ / 10;
    ring_count_ = apl_has(rec, 16) ? apl_size(rec, 16) : 4;
    line_width_ = apl_has(rec, 12) ? apl_size(rec, 12) : line_length_ / 20;
    if (apl_has(rec, 0))
        rotation_deg = apl_real(rec, 0);
    if (validate(message)) {
        apt_invalidate(this);
        return 1;
    }
    apt_message_append(message, "\n for Dcode %i.");
    return 0;
}

void AptMoire::symbol_name(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, "moire");
    apt_append(buffer, unit_format_db(ring_width_, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(ring_gap_, unit, resolution));
    char text[48];
    std::snprintf(text, sizeof text, "x%dx", int(ring_count_));
    apt_append(buffer, text);
    apt_append(buffer, unit_format_db(line_width_, unit, resolution));
    apt_append(buffer, "x");
    apt_append(buffer, unit_format_db(line_length_, unit, resolution));
    // the line angle: 360 less the rotation, truncated, with a truncating
    // remainder (its sign follows the dividend)
    double angle = std::isfinite(rotation_deg) ? std::fmod(std::trunc(360.0 - rotation_deg), 360.0) : 0.0;
    // A rotation of 30 gives x330, 30.5 gives x329, 0 gives x0 and 400 gives x-40. An angle that
    // is not finite was replaced by 0, as its conversion to int would be undefined.
    std::snprintf(text, sizeof text, "x%d", int(angle));
    apt_append(buffer, text);
}

void AptMoire::describe(char* buffer, int unit, int resolution)
{
    buffer[0] = '\0';
    apt_append(buffer, type_short_name());
    apt_append(buffer, " ");
    apt_append(buffer, unit_format_db(ring_width_, unit, resolution));
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(ring_gap_, unit, resolution));
    char text[48];
    std::snprintf(text, sizeof text, ":%d:", int(ring_count_));
    apt_append(buffer, text);
    apt_append(buffer, unit_format_db(line_width_, unit, resolution));
    apt_append(buffer, ":");
    apt_append(buffer, unit_format_db(line_length_, unit, resolution));
    // The angle is shown only when it differs from zero, so an unturned moire ends with its line
    // length.
    if (std::fabs(rotation_deg) > kAptZero) {
        std::snprintf(text, sizeof text, " a%0.2lf", rotation_deg);
        apt_append(buffer, text);
    }
}

// The pattern is reduced to a round of the overall size.
int AptMoire::write_accel(std::FILE* file, int keyword, int)
{
    return accel_shape_round(keyword, size_x(), file);
}

int AptMoire::write_macro(AppState* app, std::FILE* file, GbrMacroCtx* ctx, int* status)
{
    char name[kAptTextBytes] = "";
    int unit = app && app->settings ? app->settings->unit_system : 0;
    symbol_name(name, unit, 0);
    // a symbol name can be longer than a macro name may be
    name[kAptMacroNameBytes - 1] = '\0';
    gbr_macro_name_register(name, ctx);
    // The buffer is allocated once and reused by later writes, so any other code that sets
    // macro_name must provide at least kAptMacroNameBytes.
    if (!macro_name)
        macro_name = static_cast<char*>(mem_alloc_or_die(kAptMacroNameBytes));
    str_copy_n(macro_name, name, kAptMacroNameBytes);
    std::int32_t outer = apt_moire_clamp(2 * apt_moire_ring_radius(this, ring_count_));
    return am_write_moire(app, file, outer, ring_width_, ring_gap_, ring_count_, line_width_, line_length_,
                          rotation_deg, macro_name, ctx, status);
}

std::int32_t AptMoire::distance_to_flash(Aperture* other, std::int32_t ox, std::int32_t oy, std::int32_t x,
                                         std::int32_t y, DbPoint* on_other, DbPoint* on_this)
{
    return apt_flash_distance_by_rank(this, other, ox, oy, x, y, on_other, on_this);
}

void AptMoire::scale(AppState*, double percent)
{
    if (percent <= 0.0)
        return;
    double f = percent * 0.01;
    line_length_ = apt_moire_scaled(line_length_, f);
    line_width_ = apt_moire_scaled(line_width_, f);
    ring_gap_ = apt_moire_scaled(ring_gap_, f);
    ring_width_ = apt_moire_scaled(ring_width_, f);
    // A thin dimension can truncate to nothing. Length 1000 with line width 1 at 50 percent gives
    // 500 and 0; both widths then become 25 and the gap 50, the proportions parse_record uses as
    // defaults.
    if (line_width_ == 0 || ring_gap_ == 0 || ring_width_ == 0) {
        line_width_ = ring_width_ = line_length_ / 20;
        ring_gap_ = line_length_ / 10;
    }
    apt_invalidate(this);
}

// Only length and rotation travel through the dialog record; load_params derives the widths and
// gap anew, so individual values for them do not survive the round trip.
void AptMoire::save_params(AptDialogRecord* rec)
{
    rec->size = line_length_;
    rec->rotation = rotation_deg;
}

void AptMoire::load_params(AptDialogRecord* rec)
{
    // The length comes first because the other sizes are computed from it: 2000 gives widths of
    // 100 and a gap of 200. The ring count keeps its present value.
    line_length_ = rec->size;
    line_width_ = ring_width_ = line_length_ / 20;
    ring_gap_ = line_length_ / 10;
    rotation_deg = rec->rotation;
    apt_invalidate(this);
}

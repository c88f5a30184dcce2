// The part-to-part spacing check: every pair of placed components that a
// rule covers is measured outline to outline, pads to pads or outline to
// pads on the Top or Bottom copper, and every pair closer than the rule's
// clearance becomes an error of error list 9.
#include "checks/checks.h"
#include "checks/shape_internal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "aperture/aperture.h"
#include "design/design.h"
#include "fabrules/fabrules.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "sas_boxgrid.h"
#include "tools/tools.h"

namespace {

// Walks the placed components in list order and, for each rule a component fits, measures it
// against later components that come near enough. drc_part_spacing_command finds the layers and
// starts drc_part_spacing_check, which keeps the shared settings in a PcRun and lets PcCandidates
// narrow the partners by their boxes. pc_rule_matches turns a rule to the component's point of
// view, and pc_pair picks the measurement and copper side for the rule's kind. Distances within
// the clearance go to drc_part_spacing_error, whose results add up to the count returned. The
// error list must be chosen before errors are cleared or added.
constexpr int kPcErrorList = 9;
constexpr std::int32_t kPcOutlineGrowth = 1270000;  // 100 mil round an outline error
constexpr int kPcMeterAbove = 50;                   // components before the meter shows
constexpr double kPcAngleTolerance = 0.001;         // degrees
constexpr const char* kPcOutlineLayer = "TopPartOutLine";
// Must stay half the size of the aperture that the outline measurements ask of chk_temp_round,
// which is 2. If the two part ways, the boxes of pc_component_box no longer cover what is
// measured.
constexpr std::int32_t kPcLineHalf = 1;      // half the width of the line an outline is measured as
constexpr std::int32_t kPcBoxMargin = 12700;  // 1 mil beyond the clearance: flashes' and arcs' rounding

bool pc_pins_through(ListHead* pins)
{
    for (auto* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = pin_next(p))
        if (pin_kind(p) == 2)
            return true;
    return false;
}

bool pc_through(Component* c) { return pc_pins_through(cmp_pins(c)); }

bool pc_fp_through(FootprintDef* f) { return f && pc_pins_through(lib_fp_pins(f)); }

// Rotations are compared with 0, 90, 180 and 270 in that order; the first
// within the tolerance decides. Bits 0 match every rotation.
bool pc_angle_match(double rotation, std::uint32_t bits)
{
    if (bits == 0)
        return true;
    static const double kPcAngles[] = {0.0, 90.0, 180.0, 270.0};
    // Bit i stands for kPcAngles[i]. A rotation of 90.0005 with bits 10 (90 and 270) hits i = 1,
    // whose bit 2 is set, so it matches; 45 hits no entry and fails unless bits is 0.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(rotation - kPcAngles[i]) <= kPcAngleTolerance)
            return (bits & (1u << i)) != 0;
    return false;
}

// A rule seen from component A: the kind, the other footprint and angles.
struct PcMatch {
    int kind;
    FootprintDef* other;
    std::uint32_t other_angles;
};

bool pc_rule_matches(PartSpacingCheck* r, FootprintDef* fp, double rotation, PcMatch* m)
{
    if ((!r->part1 || r->part1 == fp) && pc_angle_match(rotation, r->angles1)) {
        *m = PcMatch{r->kind, r->part2, r->angles2};
        return true;
    }
    if ((!r->part2 || r->part2 == fp) && pc_angle_match(rotation, r->angles2)) {
        // Seen from the second half the roles swap. A rule of kind 2 sets the outline of part 1
        // against the pads of part 2, so for a component that is part 2 it becomes kind 3, its own
        // pads against the partner's outline. Kinds 0 and 1 are symmetric.
        const int kind = r->kind == 2 ? 3 : r->kind == 3 ? 2 : r->kind;
        *m = PcMatch{kind, r->part1, r->angles1};
        return true;
    }
    return false;
}

struct PcRun {
    AppState* app;
    // Either side may be null; the measuring functions then return 0 for it.
    LayerRec* top;
    LayerRec* bottom;
    LayerRec* outline_layer;
    // Set anew for each rule before its pairs are measured.
    std::int32_t clearance;
};

LayerRec* pc_side(const PcRun& run, Component* c) { return cmp_mirror(c) ? run.bottom : run.top; }

Aperture* pc_pad(const PcRun& run, Component* c, CompPin* pin, LayerRec* layer, DbPoint* at)
{
    const int index = pin_dcode_on_layer_placed(run.app, c, pin, layer);
    if (index < 0 || !run.app->apertures || !apt_table_valid_index(run.app->apertures, index))
        return nullptr;
    *at = cmp_place_point(c, pin_location(pin));
    return apt_table_get(run.app->apertures, index);
}

template <class Fn>
void pc_each_pad(const PcRun& run, Component* c, LayerRec* layer, Fn fn)
{
    ListHead* pins = cmp_pins(c);
    for (auto* p = pins ? static_cast<CompPin*>(pins->first) : nullptr; p; p = pin_next(p)) {
        DbPoint at{};
        if (Aperture* a = pc_pad(run, c, p, layer, &at))
            fn(a, at);
    }
}

// Measures the two outlines once and reports at most one error. The layer plays no part in the
// distance; it says where the error is shown, and a null one skips the pair.
int pc_outline_outline(const PcRun& run, Component* a, Component* b, LayerRec* layer)
{
    if (!layer)
        return 0;
    ListHead* oa = drc_part_outline(run.app, a, run.outline_layer);
    ListHead* ob = drc_part_outline(run.app, b, run.outline_layer);
    int found = 0;
    VertexNode* fa = vtx_first(oa);
    VertexNode* fb = vtx_first(ob);
    DbPoint pa = fa ? DbPoint{fa->x, fa->y} : DbPoint{}, pb = fb ? DbPoint{fb->x, fb->y} : DbPoint{};
    Aperture* thin = chk_temp_round(run.app, 2);
    const std::int32_t d = chk_line_line_distance(run.app, oa, thin, ob, thin, &pa, &pb);
    // A distance equal to the clearance is an error too.
    if (d <= run.clearance)
        found += drc_part_spacing_error(run.app, layer, pa, pb, kPcOutlineGrowth);
    vtx_list_free(oa, 1);
    vtx_list_free(ob, 1);
    return found;
}

// Every pad of a is tried against every pad of b, and each pair within the clearance is an error
// of its own, so two parts can add several.
int pc_pads_pads(const PcRun& run, Component* a, Component* b, LayerRec* layer)
{
    if (!layer)
        return 0;
    int found = 0;
    pc_each_pad(run, a, layer, [&](Aperture* fa, DbPoint at_a) {
        pc_each_pad(run, b, layer, [&](Aperture* fb, DbPoint at_b) {
            const std::int32_t d = apt_distance_to_flash(fa, fb, at_a.x, at_a.y, at_b.x, at_b.y, nullptr, nullptr);
            if (d <= run.clearance) {
                const std::int32_t grow = apt_size_x(fa) > apt_size_x(fb) ? apt_size_x(fa) : apt_size_x(fb);
                found += drc_part_spacing_error(run.app, layer, at_a, at_b, grow);
            }
        });
    });
    return found;
}

int pc_outline_pads(const PcRun& run, Component* o, Component* p, LayerRec* layer)
{
    if (!layer)
        return 0;
    ListHead* outline = drc_part_outline(run.app, o, run.outline_layer);
    Aperture* thin = chk_temp_round(run.app, 2);
    int found = 0;
    pc_each_pad(run, p, layer, [&](Aperture* pad, DbPoint at) {
        DbPoint on_pad = at, on_line = at;
        const std::int32_t d = chk_flash_line_distance(run.app, pad, at.x, at.y, outline, thin, &on_pad, &on_line);
        if (d <= run.clearance)
            found += drc_part_spacing_error(run.app, layer, on_pad, on_line, apt_size_x(pad));
    });
    vtx_list_free(outline, 1);
    return found;
}

// Top, then Bottom
template <class Fn>
int pc_both(const PcRun& run, Fn fn)
{
    return fn(run.top) + fn(run.bottom);
}

// th_a tells whether a has through pins, th_o whether the rule's other footprint has. Both copper
// sides come in only where the parts whose pads count are through; otherwise one side is measured,
// that of a part without through pins.
int pc_pair(const PcRun& run, int kind, bool th_a, bool th_o, Component* a, Component* b)
{
    switch (kind) {
    case 0:
        return pc_outline_outline(run, a, b, pc_side(run, a));
    case 1:
        // Pads meet only where both parts have them: on a's side if a has no through pins, on both
        // sides if both are through, else on the side of b.
        if (!th_a)
            return pc_pads_pads(run, a, b, pc_side(run, a));
        if (th_o)
            return pc_both(run, [&](LayerRec* l) { return pc_pads_pads(run, a, b, l); });
        return pc_pads_pads(run, a, b, pc_side(run, b));
    case 2:
        if (!th_o)
            return pc_outline_pads(run, a, b, pc_side(run, b));
        return pc_both(run, [&](LayerRec* l) { return pc_outline_pads(run, a, b, l); });
    case 3:
        if (!th_a)
            return pc_outline_pads(run, b, a, pc_side(run, a));
        return pc_both(run, [&](LayerRec* l) { return pc_outline_pads(run, b, a, l); });
    default:
        return 0;
    }
}

// A component's box: every outline vertex and pad the check may measure on
// either side. False when a pad's extents are unknown: such a part is
// measured against every other.
bool pc_component_box(const PcRun& run, Component* c, Box* out)
{
    bool any = false, known = true;
    // Adds one rectangle to the box. The sums are made in 64 bits and clamped, so a part near the
    // end of the 32-bit range cannot wrap to the far side. Box lists its fields as minx, maxy,
    // maxx, miny, hence the order.
    const auto take = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        const Box b{std::int32_t(std::max<std::int64_t>(x0, INT32_MIN)), std::int32_t(std::min<std::int64_t>(y1, INT32_MAX)),
                    std::int32_t(std::min<std::int64_t>(x1, INT32_MAX)), std::int32_t(std::max<std::int64_t>(y0, INT32_MIN))};
        if (!any)
            *out = b;
        out->minx = std::min(out->minx, b.minx), out->miny = std::min(out->miny, b.miny);
        out->maxx = std::max(out->maxx, b.maxx), out->maxy = std::max(out->maxy, b.maxy);
        any = true;
    };
    ListHead* outline = drc_part_outline(run.app, c, run.outline_layer);
    for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v))
        take(std::int64_t(v->x) - kPcLineHalf, std::int64_t(v->y) - kPcLineHalf, std::int64_t(v->x) + kPcLineHalf,
             std::int64_t(v->y) + kPcLineHalf);
    vtx_list_free(outline, 1);
    // Pads of both sides go in, whatever side the part is on, because pc_pair may measure it on
    // either.
    for (LayerRec* layer : {run.top, run.bottom})
        if (layer)
            pc_each_pad(run, c, layer, [&](Aperture* a, DbPoint at) {
                Box e{};
                if (!apt_extent_box(a, &e)) {
                    known = false;
                    return;
                }
                take(std::int64_t(at.x) + std::min(e.minx, e.maxx), std::int64_t(at.y) + std::min(e.miny, e.maxy),
                     std::int64_t(at.x) + std::max(e.minx, e.maxx), std::int64_t(at.y) + std::max(e.miny, e.maxy));
            });
    return any && known;
}

// The components in list order with their boxes in a grid: the pairs a
// rule measures are those of a part with the later parts whose boxes come
// within the clearance (and room for the distance functions' rounding) of
// its box; no other pair can be closer than the clearance.
struct PcCandidates {
    std::vector<Component*> parts;
    std::vector<Box> boxes;
    std::vector<std::uint32_t> unbounded;  // parts without a box, measured against all
    std::vector<bool> bounded;
    SAS_BoxGrid grid;
    // The buffer After returns; its next call overwrites it.
    std::vector<std::uint32_t> found;

    PcCandidates(const PcRun& run, ListHead* components)
    {
        for (Component* c = components ? static_cast<Component*>(components->first) : nullptr; c; c = cmp_next(c))
            parts.push_back(c);
        boxes.resize(parts.size());
        bounded.resize(parts.size());
        std::vector<std::uint32_t> gridded;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            bounded[k] = pc_component_box(run, parts[k], &boxes[k]);
            if (!bounded[k]) {
                unbounded.push_back(std::uint32_t(k));
                continue;
            }
            // Add and the push to gridded must stay in step: the grid answers with the running
            // number of a box, and ids turns that into the part.
            grid.Add(boxes[k].minx, boxes[k].miny, boxes[k].maxx, boxes[k].maxy);
            gridded.push_back(std::uint32_t(k));
        }
        grid.Build();
        ids = std::move(gridded);
    }

    // The parts after part i, in list order, that may lie within the
    // clearance of it.
    const std::vector<std::uint32_t>& After(std::uint32_t i, std::int32_t clearance)
    {
        found.clear();
        if (!bounded[i]) {
            for (std::uint32_t k = i + 1; k < parts.size(); ++k)
                found.push_back(k);
            return found;
        }
        // A clearance of 127000 gives a reach of 139700 on each side; a negative clearance counts
        // as 0. The sum is in double, so boxes at the ends of the 32-bit range do not overflow.
        const double reach = double(std::max<std::int32_t>(clearance, 0)) + kPcBoxMargin;
        const Box& b = boxes[i];
        grid.Meeting(b.minx - reach, b.miny - reach, b.maxx + reach, b.maxy + reach, &near);
        // Only later parts are kept, so a pair is not met a second time from its other end.
        for (std::uint32_t g : near)
            if (ids[g] > i)
                found.push_back(ids[g]);
        for (std::uint32_t k : unbounded)
            if (k > i)
                found.push_back(k);
        // The grid's hits and the parts without a box come in separate runs; sorting brings back
        // list order, and with it the order in which errors are added.
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    // With parts 0, 1 and 2 and no box for part 1 this holds 0 and 2, so box 1 of the grid is part
    // 2.
    std::vector<std::uint32_t> ids;   // the part of each box in the grid
    std::vector<std::uint32_t> near;  // boxes of the grid meeting a query
};

}  // namespace

// Returns a new list in placed coordinates that the caller frees. It joins the component's lines
// on the outline layer, and takes the corners of the component's extents when there are none.
ListHead* drc_part_outline(AppState* app, Component* component, LayerRec* outline_layer)
{
    ListHead* out = vtx_list_new();
    if (outline_layer) {
        ListHead* graphics = cmp_graphics(component);
        for (Item* it = graphics ? static_cast<Item*>(graphics->first) : nullptr; it; it = itm_next(it)) {
            if (itm_kind(it) != kItemLine || itm_layer(it) != outline_layer)
                continue;
            ListHead* placed = vtx_list_new();
            for (VertexNode* v = vtx_first(itm_vertices(it)); v; v = vtx_next(v)) {
                const DbPoint p = cmp_place_point(component, DbPoint{v->x, v->y});
                vtx_append(placed, p.x, p.y, 0);
            }
            vtx_list_join(out, placed);  // takes the list over
        }
    }
    // Reached too when the outline layer is missing. The first corner is repeated as the fifth, so
    // that the rectangle is closed.
    if (!vtx_first(out)) {
        Box b{};
        sel_component_extents(&b, app, component);
        const DbPoint corners[5] = {{b.minx, b.miny}, {b.maxx, b.miny}, {b.maxx, b.maxy}, {b.minx, b.maxy},
                                    {b.minx, b.miny}};
        for (const DbPoint& p : corners)
            vtx_append(out, p.x, p.y, 0);
    }
    return out;
}

// Returns 1 only when err_add answers 1, so that callers can add the results up as a count of new
// errors.
int drc_part_spacing_error(AppState* app, LayerRec* layer, DbPoint p1, DbPoint p2, std::int32_t growth)
{
    Box box{};
    geo_box_from_corners(&box, p1.x, p1.y, p2.x, p2.y);
    geo_box_grow(&box, growth, growth);
    return err_add(app, layer, 0, 0, 0, box.minx, box.maxy, box.maxx, box.miny, 0, 0, 0) == 1 ? 1 : 0;
}

int drc_part_spacing_check(AppState* app, ListHead* components, int clear_old, LayerRec* top, LayerRec* bottom)
{
    err_set_list(kPcErrorList);
    if (clear_old) {
        if (top)
            err_clear_layer(app, top);
        if (bottom)
            err_clear_layer(app, bottom);
    }
    PcRun run{app, top, bottom, lyr_find_by_name(app->current_list, kPcOutlineLayer), 0};
    ListHead* rules = drc_part_spacing_checks(app);
    int n = 0;
    for (Component* c = components ? static_cast<Component*>(components->first) : nullptr; c; c = cmp_next(c))
        ++n;
    const bool meter = n > kPcMeterAbove;
    if (meter)
        ui_progress("Checking Parts", 0);
    int found = 0, i = 0;
    bool cancelled = false;
    // Built once for all rules: the boxes do not depend on a rule, and After adds the clearance
    // when asked.
    PcCandidates candidates(run, components);
    for (Component* a = components ? static_cast<Component*>(components->first) : nullptr; a && !cancelled;
         a = cmp_next(a), ++i) {
        FootprintDef* fp = cmp_footprint(a);
        const double rotation = cmp_rotation(a);
        const bool th_a = pc_through(a);
        // Moves the meter in steps of 5 percent: with n = 100 the test holds for i = 0, 5, 10 and
        // so on. A cancel lets the current component finish its rules and then ends the loop.
        if (meter && (100 * i) % (5 * n) == 0 && !ui_progress(nullptr, 100 * i / n))
            cancelled = true;
        for (PartSpacingCheck* r = rules ? static_cast<PartSpacingCheck*>(rules->first) : nullptr; r; r = r->next) {
            PcMatch m{};
            if (!pc_rule_matches(r, fp, rotation, &m))
                continue;
            run.clearance = r->clearance;
            const bool th_o = pc_fp_through(m.other);
            for (std::uint32_t k : candidates.After(std::uint32_t(i), r->clearance)) {
                Component* b = candidates.parts[k];
                if (m.other && cmp_footprint(b) != m.other)
                    continue;
                // Parts on opposite sides are compared only if at least one of them has through
                // pins.
                if (!th_a && !pc_through(b) && (cmp_mirror(a) != 0) != (cmp_mirror(b) != 0))
                    continue;
                if (!pc_angle_match(cmp_rotation(b), m.other_angles))
                    continue;
                found += pc_pair(run, m.kind, th_a, th_o, a, b);
            }
        }
    }
    if (meter)
        ui_progress(nullptr, -1);
    return found;
}

// Runs the check on the design's own components, clearing old errors first. Without components or
// rules, or with both copper layers missing, it returns 0 before touching anything.
int drc_part_spacing_command(AppState* app)
{
    LayerRec* top = lyr_first_of_type(app->current_list, 0);
    LayerRec* bottom = lyr_first_of_type(app->current_list, 3);
    ListHead* components = dsn_component_list(app);
    ListHead* rules = drc_part_spacing_checks(app);
    if (!components || !components->first || !rules || !rules->first || (!top && !bottom))
        return 0;
    ui_error_browsers_close(app);
    const int found = drc_part_spacing_check(app, components, 1, top, bottom);
    if (!(app->command && app->command->macro_running)) {
        char text[96];
        if (found == 0)
            std::snprintf(text, sizeof text, "Found no new Part to Part errors!");
        else
            std::snprintf(text, sizeof text, "Found %d new Part to Part errors!", found);
        ui_message_box_style(app, text, "Part to Part check", plat::MB_OK | plat::MB_ICONWARNING);
        if (found > 0)
            err_show_panel(app, kPcErrorList);
    }
    return found;
}

int mc_checkpart2part(AppState* app, int) { return drc_part_spacing_command(app); }

// The annular-ring checks: a top or bottom pad inside its solder-mask
// opening, a drill inside its mask opening or its pad. One engine matches
// the inner shapes of one layer against the outer flashes of another and
// reports every ring thinner than the required value.
#include "checks/checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "aperture/aperture.h"
#include "checks/shape_internal.h"
#include "frame/frame.h"
#include "model/records.h"

namespace {

// Compared with the outer layer's type in drc_ring_engine, where a match makes drc_sort get 46
// instead of 6.
constexpr int kDrcNcLayerType = 21;
constexpr int kDrcRoundAperture = 1;  // the aperture shape type of a round one

// the farthest point of an inner flash from a centre, and its distance
double drc_ring_farthest(const ChkPrim& inner, DbPoint c, DbPoint* far)
{
    std::vector<DbPoint> core;
    if (inner.kind == ChkPrim::kRing)
        core = inner.ring;
    else
        core = {inner.a, inner.b};
    // Starts below zero so that a core point lying exactly on the centre is still taken.
    double best = -1;
    for (DbPoint p : core) {
        const double d = std::hypot(double(p.x) - c.x, double(p.y) - c.y);
        if (d > best) {
            best = d;
            *far = p;
        }
    }
    // A core point 30 across and 40 up from the centre with r 5 gives 50 + 5 = 55.
    return best + inner.r;
}

}  // namespace

// Returns 1 with the ring width when the inner shape lies inside the opening. Returning 0 has two
// meanings, told apart by *ring: 0 means the shapes meet but the inner one is not contained,
// kChkNothing means there is nothing to measure. drc_ring_engine relies on that difference.
int drc_annular_ring(AppState*, Aperture* outer, DbPoint at_outer, Aperture* inner, DbPoint at_inner,
                     DbPoint* on_inner, DbPoint* on_outer, std::int32_t* ring)
{
    *ring = kChkNothing;
    *on_inner = *on_outer = DbPoint{};
    if (!outer || !inner)
        return 0;
    const ChkPrim in = chk_prim_flash(inner, at_inner);
    if (in.kind == ChkPrim::kNone)
        return 0;
    if (apt_shape_type(outer) == kDrcRoundAperture) {
        // a round opening: its radius less the inner shape's farthest reach
        const double radius = apt_size_x(outer) / 2.0;
        DbPoint far = at_outer;
        const double reach = drc_ring_farthest(in, at_outer, &far);
        double ux = double(far.x) - at_outer.x, uy = double(far.y) - at_outer.y;
        const double len = std::hypot(ux, uy);
        // A round inner shape centred on the opening has no farthest direction, and dividing by
        // its zero length must be avoided; the x axis then serves as well as another.
        if (len > 0) {
            ux /= len;
            uy /= len;
        } else {
            ux = 1;
            uy = 0;
        }
        *on_inner = DbPoint{std::int32_t(std::lround(at_outer.x + ux * reach)),
                            std::int32_t(std::lround(at_outer.y + uy * reach))};
        *on_outer = DbPoint{std::int32_t(std::lround(at_outer.x + ux * radius)),
                            std::int32_t(std::lround(at_outer.y + uy * radius))};
        // With a radius of 50 and a reach of 35 the ring is 15. A reach of exactly 50 still counts
        // as inside, with ring 0.
        const double r = radius - reach;
        if (r >= 0) {
            *ring = std::int32_t(std::lround(r));
            return 1;
        }
        // reaching out of the opening: 0 while the two still meet
        const double centres = std::hypot(double(at_inner.x) - at_outer.x, double(at_inner.y) - at_outer.y);
        *ring = centres < radius + apt_size_x(inner) / 2.0 ? 0 : kChkNothing;
        return 0;
    }
    // any other opening: the inner shape against its outline
    ListHead* outline = apt_outline_vertices(outer);
    if (!outline)
        return 0;
    std::vector<DbPoint> points;
    // The outline is moved in place to the flash position, and the list is freed below once the
    // distance is taken. The copy in `points` outlives it for the containment test.
    for (VertexNode* v = vtx_first(outline); v; v = vtx_next(v)) {
        v->x += at_outer.x;
        v->y += at_outer.y;
        points.push_back(DbPoint{v->x, v->y});
    }
    // Repeats the first point at the end when the outline does not already close on itself.
    if (!points.empty() && (points.front().x != points.back().x || points.front().y != points.back().y))
        points.push_back(points.front());
    DbPoint pi{}, po{};
    const std::int32_t d = chk_prim_polyline_distance(in, outline, &pi, &po);
    vtx_list_free(outline, 1);
    *on_inner = pi;
    *on_outer = po;
    if (d <= 0) {
        *ring = 0;  // the inner shape crosses the outline
        return 0;
    }
    // A positive distance means the shape does not touch the outline, so it is wholly inside or
    // wholly outside and one point decides which. Outside, *ring keeps the kChkNothing set at the
    // top.
    if (!chk_point_in_ring(at_inner, points))
        return 0;
    *ring = d;
    return 1;
}

// Returns 1 when cancelled, before or during the loop, and 0 when the check ran through, whether
// or not it found violations.
int drc_ring_engine(AppState* app, const char* caption, std::uint32_t kind, std::int32_t value, int inner,
                    int outer, const char* inner_filter, const char* outer_filter)
{
    // Must come before drc_report_run_begin, so that a cancelled run leaves no opened rule block
    // without its end.
    if (drc_cancelled(app))
        return 1;
    LayerRec* outer_layer = lyr_find_existing(app->current_list, outer);
    // Recording is off while violations are purged and added. The old state is put back at the
    // end, so a new return in between would have to restore it too.
    const int was = undo_recording();
    undo_set_recording(0);
    const long long started = drc_report_run_begin(app, kind, 0, inner, outer, value, inner_filter, outer_filter);
    const Box area = drc_area(app);
    drc_violations_purge_area(app, kind, &area, inner, outer);
    ListHead* inners = drc_collect(app, &area, inner, kind, inner_filter, 0);
    // With no inner shapes `outers` stays null, which skips the loop and its use of inners->count.
    // The report block is still written, with no violations.
    ListHead* outers = inners ? drc_collect(app, &area, outer, kind, outer_filter, 0) : nullptr;
    DrcIndex* ix = drc_index_new();
    const bool drill_outer = outer_layer && outer_layer->type == kDrcNcLayerType;
    bool stopped = false;
    if (outers && drc_sort(app, &area, 0, outers, drill_outer ? 46 : 6, ix)) {
        ui_progress(caption, 0);
        const long total = inners->count;
        long counter = 0;
        std::vector<int> near;
        // For these two kinds the inner shapes are drills and are read by drc_drill_info; the
        // outer shapes go through drc_flash_info in each case.
        const bool drills = kind == DRCF_DRILLMASK || kind == DRCF_DRILLPAD;
        for (auto* r = static_cast<ItemRef*>(inners->first); r && !stopped; r = r->next) {
            ShapeRec in{};
            const int has = drills ? drc_drill_info(app, r, &in) : drc_flash_info(app, r, &in);
            if (has && in.aperture) {
                drc_index_query(ix, in.box, -1, &near);
                for (int j : near) {
                    ShapeRec out{};
                    ItemRef* o = drc_index_ref(ix, j);
                    if (!drc_flash_info(app, o, &out))
                        continue;
                    DbPoint pi{}, po{};
                    std::int32_t ring = 0;
                    // drc_annular_ring takes the outer shape first, the reverse of this function's
                    // own inner, outer order.
                    const int inside =
                        drc_annular_ring(app, out.aperture, out.point, in.aperture, in.point, &pi, &po, &ring);
                    // Not inside but ring 0 goes on as a violation of zero width.
                    if (!inside && ring != 0)
                        continue;  // the measurement does not count
                    if (ring < 0)
                        ring = 0;
                    // A ring equal to the required value passes: for 5, a ring of 4 is recorded
                    // and 5 is not. A required value of 0 records nothing.
                    if (ring < value)
                        drc_record_violation(app, kind, 0, inner, outer, value, ring, pi.x, pi.y, po.x, po.y, r, o);
                }
            }
            // Adding 100 per inner shape makes counter / total a percentage: the third of 8 gives
            // 300 / 8 = 37. The clamp lifts early results of 0, such as 100 / 500, to 1.
            counter += 100;
            // this meter's Cancel ends only this check
            if (!ui_progress(nullptr, int(std::clamp(counter / std::max(total, 1L), 1L, 100L))))
                stopped = true;
        }
        // Paired with the opening call above, and reached after a cancel too, since `stopped` just
        // ends the loop.
        ui_progress(nullptr, -1);
    }
    drc_index_free(ix);
    drc_refs_free(inners);
    drc_refs_free(outers);
    drc_report_run_end(app, kind, 0, inner, outer, value, started);
    undo_set_recording(was);
    return stopped ? 1 : 0;
}

// ---- the four checks and their macro commands ------------------------------------------

namespace {

// The first match in list order wins; further layers of the same type are not checked.
LayerRec* drc_ring_first_of_type(AppState* app, int type)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->type == type)
            return l;
    return nullptr;
}

int drc_ring_layers(AppState* app, std::uint32_t kind, std::int32_t value, LayerRec* inner, LayerRec* outer,
                    const char* inner_filter, const char* outer_filter)
{
    // A missing layer gives the same 1 as a cancel, and nothing is written to the report.
    if (!inner || !outer)
        return 1;
    char caption[200];
    std::snprintf(caption, sizeof caption, "%s: Pad:%s to Mask:%s", "Annlr Rng Chk", lyr_name(inner),
                  lyr_name(outer));
    return drc_ring_engine(app, caption, kind, value, lyr_number(inner), lyr_number(outer), inner_filter,
                           outer_filter);
}


}  // namespace

int drc_check_padmask_top(AppState* app, std::int32_t value, const char* filter)
{
    if (drc_cancelled(app))
        return 1;
    // The one filter applies to both the pads and the mask openings.
    return drc_ring_layers(app, DRCF_PADMASK_TOP, value, drc_ring_first_of_type(app, 0),
                           drc_ring_first_of_type(app, 11), filter, filter);
}

int drc_check_padmask_bot(AppState* app, std::int32_t value, const char* filter)
{
    if (drc_cancelled(app))
        return 1;
    return drc_ring_layers(app, DRCF_PADMASK_BOT, value, drc_ring_first_of_type(app, 3),
                           drc_ring_first_of_type(app, 12), filter, filter);
}

int drc_check_drillmask(AppState* app, std::int32_t value, int drill, int mask, const char* dcodes,
                        const char* tools)
{
    if (drc_cancelled(app))
        return 1;
    // A number without a layer is expected to come back as null, which drc_ring_layers answers
    // with 1.
    return drc_ring_layers(app, DRCF_DRILLMASK, value, lyr_find_existing(app->current_list, drill),
                           lyr_find_existing(app->current_list, mask), dcodes, tools);
}

int drc_check_drillpad(AppState* app, std::int32_t value, int drill, int pad, const char* dcodes, const char* tools)
{
    if (drc_cancelled(app))
        return 1;
    return drc_ring_layers(app, DRCF_DRILLPAD, value, lyr_find_existing(app->current_list, drill),
                           lyr_find_existing(app->current_list, pad), dcodes, tools);
}

int mc_drc_anringpadmask(AppState* app, int value)
{
    DrcPass* p = drc_pass_first(app);
    // Without a pass the check still runs, with an empty filter, unlike the drill commands below,
    // which need a pass for their layers.
    const char* filter = p ? p->ar_dcode_filter : "";
    if (drc_check_padmask_top(app, value, filter))
        return 1;  // no top pair, or cancelled: the bottom is not checked
    return drc_check_padmask_bot(app, value, filter);
}

namespace {

// Shared body of the two drill commands: the member pointers choose which layer selections of the
// first pass to use, and `check` is the function that gets their numbers.
int drc_ring_drill_command(AppState* app, int value, DrcLayerSel DrcPass::*drill, DrcLayerSel DrcPass::*other,
                           int (*check)(AppState*, std::int32_t, int, int, const char*, const char*))
{
    DrcPass* p = drc_pass_first(app);
    // Returns 0 without running when the pass or one of its layers is not set, the same value a
    // completed check gives.
    if (!p || !(p->*drill).layer || !(p->*other).layer)
        return 0;
    return check(app, value, lyr_number((p->*drill).layer), lyr_number((p->*other).layer), p->ar_dcode_filter,
                 p->ar_drill_filter);
}

}  // namespace

int mc_drc_anringdrillmask(AppState* app, int value)
{
    // The drill layer goes first because the check treats it as the inner shape.
    return drc_ring_drill_command(app, value, &DrcPass::drill2mask_drill_lyr, &DrcPass::drill2mask_mask_lyr,
                                  drc_check_drillmask);
}

int mc_drc_anringdrillpad(AppState* app, int value)
{
    return drc_ring_drill_command(app, value, &DrcPass::drill2pad_drill_lyr, &DrcPass::drill2pad_pad_lyr,
                                  drc_check_drillpad);
}

// The drill checks: plated drills without a pad, pads without a drill, and
// the clearance of plated and unplated drills to copper. A drill is an NC
// drill hit; it is plated when its path is a plated drill path.
#include "checks/checks.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/records.h"

namespace {

constexpr int kDrcPlatedPath = 2;
constexpr int kDrcNegPlane = 2;
// aperture shape types of surface-mount pads: square, rectangle, oblong,
// bullet, rounded and chamfered rectangle, ellipse
constexpr int kDrcSmtTypes[] = {2, 3, 9, 10, 11, 12, 17};

// A null ref, a ref of another kind and a hit without a path all give false, so false alone does
// not mean an unplated drill. The callers below pair this test with drc_is_drill.
bool drc_is_plated(ItemRef* ref)
{
    NcPath* path = ref && ref->kind == 46 ? ref_nc_path(ref) : nullptr;
    return path && chk_shape_services()->nc_path_kind(path) == kDrcPlatedPath;
}

// Both the path and the vertex must resolve; a hit that has lost either one is not treated as a
// drill, and drc_keep_drills releases it.
bool drc_is_drill(ItemRef* ref) { return ref && ref->kind == 46 && ref_nc_path(ref) && ref_nc_vertex(ref); }

// the drills of the list kept by the test, the rest released
void drc_keep_drills(ListHead* refs, bool (*keep)(ItemRef*))
{
    // The successor is read before the ref can be unlinked and released, because r->next must not
    // be touched afterwards. A null list falls straight through.
    for (auto* r = refs ? static_cast<ItemRef*>(refs->first) : nullptr; r;) {
        auto* next = r->next;
        // The drill test comes first, so `keep` is only ever asked about real drills. A `keep`
        // that accepts everything still strips the non-drills from the list.
        if (!drc_is_drill(r) || !keep(r))
            ref_release(ref_list_remove(refs, r));
        r = next;
    }
}

bool drc_plated_drill(ItemRef* r) { return drc_is_plated(r); }
// Plain negation is also true for a ref that is no drill at all. It gives the right answer only
// behind the drc_is_drill test in drc_keep_drills.
bool drc_unplated_drill(ItemRef* r) { return !drc_is_plated(r); }

// a pad that needs a drill: a padstack pin, a via, or a pad whose aperture
// is not a surface-mount shape
bool drc_needs_drill(ItemRef* ref, const ShapeRec& flash)
{
    // The order matters: vias and padstack pins are decided by kind alone, and `flash` is read
    // only for the remaining pads. There a rectangle (type 3) is found in the table and gives
    // false, while type 1 is not in it and gives true.
    if (ref->kind == 7)
        return true;
    if (ref->kind == 3) {
        CompPin* pin = ref_pin(ref);
        // A pin ref that resolves to no pin needs no drill, so it is never reported as a pad
        // without one.
        return pin && pin->kind == 2;
    }
    const int type = apt_shape_type(flash.aperture);
    return std::find(std::begin(kDrcSmtTypes), std::end(kDrcSmtTypes), type) == std::end(kDrcSmtTypes);
}

// Journalling off, the report section and the purge around one check of a
// layer pair; `body` does the rest.
template <typename Body>
int drc_pair_frame(AppState* app, std::uint32_t kind, int first, int second, std::int32_t value, Body body)
{
    if (drc_cancelled(app))
        return 1;
    // Both early exits come before recording is switched off and the report section is opened, so
    // they have nothing to undo.
    LayerRec* a = lyr_find_existing(app->current_list, first);
    LayerRec* b = lyr_find_existing(app->current_list, second);
    if (!a || !b)
        return 0;
    // The previous state is saved and put back rather than simply switched on, so a caller that
    // already had recording off keeps it off.
    const int was = undo_recording();
    undo_set_recording(0);
    const long long started = drc_report_run_begin(app, kind, 0, first, second, value, nullptr, nullptr);
    const Box area = drc_area(app);
    // The purge has to precede `body`: the violations recorded there are of this same kind and
    // layer pair and would be purged with the old ones.
    drc_violations_purge_area(app, kind, &area, first, second);
    body(area, a, b);
    // Reached after a cancelled body too, so each opened section is closed and the recording state
    // restored.
    drc_report_run_end(app, kind, 0, first, second, value, started);
    undo_set_recording(was);
    return drc_cancelled(app);
}

// 1 when a candidate of the index touches the shape (distance below 1)
bool drc_touches_any(AppState* app, DrcIndex* ix, ShapeRec* shape, std::vector<int>* near)
{
    drc_index_query(ix, shape->box, -1, near);
    for (int j : *near) {
        ShapeRec other{};
        // A candidate whose shape cannot be built is passed over and cannot count as a touch.
        if (drc_object_shape(app, drc_index_ref(ix, j), &other) &&
            chk_shape_distance(app, shape, &other, nullptr, nullptr) < 1)
            return true;
    }
    return false;
}

}  // namespace

namespace {

// One side of the two "without" checks: its subjects and the partners
// (sorted as candidate kind `partner_kind`) one of which each must touch.
struct DrcWithout {
    std::uint32_t kind;
    int subject_layer, partner_layer;
    int partner_kind;
    const char* caption;  // with the subject's and the partner's layer names
    // Either filter may be null, which leaves that list as collected. A filter that is set also
    // removes everything that is not a drill.
    bool (*keep_subject)(ItemRef* ref);
    bool (*keep_partner)(ItemRef* ref);
    // the subject's shape, when it is one the check looks at
    bool (*subject)(AppState* app, ItemRef* ref, ShapeRec* shape);
};

// Turns the int result into the bool that the `subject` pointer expects. The shape filled in here
// supplies both the touch test and the reported position.
bool drc_without_drill(AppState* app, ItemRef* ref, ShapeRec* s) { return drc_drill_info(app, ref, s) != 0; }
bool drc_without_pad(AppState* app, ItemRef* ref, ShapeRec* s)
{
    // drc_flash_info must succeed first, since drc_needs_drill reads the aperture it put into the
    // shape. A pad that needs no drill is skipped, not reported.
    return drc_flash_info(app, ref, s) && drc_needs_drill(ref, *s);
}

// every subject that touches no partner is a violation at its position
int drc_without(AppState* app, const DrcWithout& w)
{
    return drc_pair_frame(app, w.kind, w.subject_layer, w.partner_layer, 0, [&](const Box& area, LayerRec* a,
                                                                                  LayerRec* b) {
        ListHead* subjects = drc_collect(app, &area, w.subject_layer, w.kind, "", 1);
        if (w.keep_subject)
            drc_keep_drills(subjects, w.keep_subject);
        // Evaluated after filtering, so a layer holding only unwanted refs counts as empty. In
        // that case the partners are not collected and no progress window opens.
        const bool any = subjects && subjects->first;
        ListHead* partners = any ? drc_collect(app, &area, w.partner_layer, w.kind, "", 1) : nullptr;
        if (w.keep_partner)
            drc_keep_drills(partners, w.keep_partner);
        DrcIndex* ix = drc_index_new();
        // With no partners the sort is skipped and the index stays empty, so nothing can be
        // touched and every accepted subject is reported. With partners present a failed sort
        // skips the whole loop; otherwise an incomplete index would turn good subjects into
        // violations.
        if (any && (!partners || !partners->first || drc_sort(app, &area, 0, partners, w.partner_kind, ix))) {
            char caption[200];
            std::snprintf(caption, sizeof caption, w.caption, lyr_name(a), lyr_name(b));
            drc_progress_open(caption);
            const long total = subjects->count;
            long counter = 0;
            std::vector<int> near;
            for (auto* r = static_cast<ItemRef*>(subjects->first); r && !drc_cancelled(app); r = r->next) {
                drc_progress_step(app, &counter, total);
                ShapeRec s{};
                if (w.subject(app, r, &s) && !drc_touches_any(app, ix, &s, &near))
                    drc_record_violation(app, w.kind, 0, w.subject_layer, w.partner_layer, 0, 0, s.point.x,
                                         s.point.y, s.point.x, s.point.y, r, nullptr);
            }
            drc_progress_close(app);
        }
        drc_index_free(ix);
        drc_refs_free(subjects);
        drc_refs_free(partners);
    });
}

}  // namespace

int drc_check_drillwopad(AppState* app, int drill, int pad)
{
    // Partners are taken unfiltered, so whatever drc_sort accepts as kind 6 can satisfy a drill.
    // The caption's two %s are filled with the subject's layer name first, then the partner's.
    return drc_without(app, DrcWithout{DRCF_DRILLWOPAD, drill, pad, 6, "Drill W/O Pad:Drill:%s Pad:%s",
                                       drc_plated_drill, nullptr, drc_without_drill});
}

int drc_check_padwodrill(AppState* app, int pad, int drill)
{
    // The accept-all filter is not redundant: passing through drc_keep_drills removes refs that
    // are not drills. Plated and unplated drills both remain, so either satisfies a pad.
    return drc_without(app, DrcWithout{DRCF_PADWODRILL, pad, drill, 46, "Pad W/O Drill:Pad:%s Drill:%s", nullptr,
                                       [](ItemRef*) { return true; }, drc_without_pad});
}

// ---- drills to copper ------------------------------------------------------------------

namespace {

// Drops the drills that are connected to the copper layer: inside one of its
// pads or plain polygons, or, on a negative plane, inside a plane area.
void drc_drop_connected(AppState* app, ListHead* drills, LayerRec* copper)
{
    const bool plane = copper->type == kDrcNegPlane;
    const int layer = lyr_number(copper);
    for (int round = plane ? 1 : 0; round < 2 && !drc_cancelled(app); ++round) {
        drc_progress_open(round == 0 ? "Removing Drills within Pads" : "Removing Drills within Copper");
        const long total = drills->count;
        long counter = 0;
        for (auto* r = static_cast<ItemRef*>(drills->first); r && !drc_cancelled(app);) {
            // Saved because the drill may be unlinked and released at the end of this pass.
            auto* next = r->next;
            drc_progress_step(app, &counter, total);
            ShapeRec hole{};
            if (drc_drill_info(app, r, &hole)) {
                Box near{};
                // The search box reaches half the hole size from its centre, but at least 1: a
                // size of 1 halves to 0 and would leave an empty box.
                geo_box_around_point(&near, hole.point.x, hole.point.y, std::max(hole.size_x / 2, 1));
                ListHead* around = drc_collect(app, &near, layer, round == 0 ? DRCF_PADPAD : DRCF_PLDRILLCOP, "", 1);
                bool inside = false;
                for (auto* c = around ? static_cast<ItemRef*>(around->first) : nullptr; c && !inside; c = c->next) {
                    ShapeRec s{};
                    if (!drc_object_shape(app, c, &s))
                        continue;
                    if (round == 0) {
                        DbPoint pi{}, po{};
                        std::int32_t ring = 0;
                        // A ring of exactly 0 still counts as inside; only a negative one, where
                        // the hole breaks out of the pad, keeps the drill in the list.
                        inside = s.kind == kShapeFlash &&
                                 drc_annular_ring(app, s.aperture, s.point, hole.aperture, hole.point, &pi, &po,
                                                  &ring) &&
                                 ring >= 0;
                    } else if (s.kind == kShapePoly) {
                        const bool wanted = plane ? chk_is_plane_area(s.object) : itm_poly_subtype(s.object) == 0;
                        // Strictly below 0, so a hole that merely touches the polygon's edge is
                        // not connected and stays to be measured.
                        inside = wanted && chk_flash_polygon_distance(app, hole.aperture, hole.point.x, hole.point.y,
                                                                      s.object, nullptr, nullptr) < 0;
                    }
                }
                drc_refs_free(around);
                if (inside)
                    ref_release(ref_list_remove(drills, r));
            }
            r = next;
        }
        drc_progress_close(app);
    }
}

// Each drill against the copper of the index: the nearest piece, reported
// when closer than the clearance.
void drc_measure_drills(AppState* app, std::uint32_t kind, ListHead* drills, ListHead* copper, const Box& area,
                        int drill, int layer, std::int32_t clearance, const char* caption)
{
    // The refs are moved out of `copper` into two lists, kind 1 and the rest, each with its own
    // index. Afterwards `copper` is empty and this function frees the refs; the caller still frees
    // the list itself.
    DrcIndex* ix = drc_index_new();
    ListHead* items = lst_new();
    ListHead* flashes = lst_new();
    // the copper goes into one index whatever its class
    while (copper && copper->first) {
        auto* r = static_cast<ItemRef*>(copper->first);
        ref_list_remove(copper, r);
        ref_list_append(r->kind == 1 ? items : flashes, r);
    }
    DrcIndex* fx = drc_index_new();
    // Both sorts must succeed, or no drill is measured, because the nearest piece could be in the
    // index that failed.
    const bool sorted = drc_sort(app, &area, 0, items, 1, ix) && drc_sort(app, &area, 0, flashes, 6, fx);
    if (sorted) {
        drc_progress_open(caption);
        const long total = drills->count;
        long counter = 0;
        std::vector<int> near;
        for (auto* r = static_cast<ItemRef*>(drills->first); r && !drc_cancelled(app); r = r->next) {
            drc_progress_step(app, &counter, total);
            ShapeRec hole{};
            if (!drc_object_shape(app, r, &hole))
                continue;
            const Box search = hole.box;
            std::int32_t best = kChkNothing;
            DbPoint best_d{}, best_c{};
            ItemRef* nearest = nullptr;
            for (DrcIndex* index : {ix, fx}) {
                // The box grows by the clearance on each side, with maxy as the upper edge. For a
                // hole box from x 100 to 140 and a clearance of 10 the query spans 90 to 150,
                // enough to reach copper that is too close.
                drc_index_query(index, Box{search.minx - clearance, search.maxy + clearance,
                                           search.maxx + clearance, search.miny - clearance},
                                -1, &near);
                for (int j : near) {
                    // Leaves only the loop over this index. `best` carries over, so the candidates
                    // of the second index are cut off at once too.
                    if (best <= 0)
                        break;  // touching: nothing comes closer
                    ShapeRec s{};
                    ItemRef* c = drc_index_ref(index, j);
                    if (!drc_object_shape(app, c, &s))
                        continue;
                    DbPoint pd{}, pc{};
                    const std::int32_t d = chk_shape_distance(app, &hole, &s, &pd, &pc);
                    // On equal distances the first piece found wins, and the kind 1 items are
                    // searched before the others.
                    if (d < best) {
                        best = d;
                        best_d = pd;
                        best_c = pc;
                        nearest = c;
                    }
                }
            }
            // At most one violation per drill. With a clearance of 10, a distance of 9 is reported
            // and 10 passes. An overlap gives a negative distance and is recorded as 0.
            if (nearest && best < clearance)
                drc_record_violation(app, kind, 0, drill, layer, clearance, best < 0 ? 0 : best, best_d.x, best_d.y,
                                     best_c.x, best_c.y, r, nearest);
        }
        drc_progress_close(app);
    }
    drc_index_free(ix);
    drc_index_free(fx);
    drc_refs_free(items);
    drc_refs_free(flashes);
}

int drc_drill_copper(AppState* app, std::uint32_t kind, int drill, int copper, std::int32_t clearance)
{
    return drc_pair_frame(app, kind, drill, copper, clearance, [&](const Box& area, LayerRec* d, LayerRec* c) {
        char caption[200];
        std::snprintf(caption, sizeof caption, "Drill to Track: Drill:%s Track:%s", lyr_name(d), lyr_name(c));
        ListHead* drills = drc_collect(app, &area, drill, kind, "", 0);
        const bool plated = kind == DRCF_PLDRILLCOP;
        drc_keep_drills(drills, plated ? drc_plated_drill : drc_unplated_drill);
        // Only plated drills may be joined to copper, so only they lose their connected members.
        // Unplated drills are measured against all the copper, including a pad around them.
        if (drills && plated)
            drc_drop_connected(app, drills, c);
        // Tested again because the dropping may have emptied the list or been cancelled; the
        // copper is collected only when there is something to measure.
        if (drills && drills->first && !drc_cancelled(app)) {
            ListHead* metal = drc_collect(app, &area, copper, kind, "", 1);
            drc_measure_drills(app, kind, drills, metal, area, drill, copper, clearance, caption);
            drc_refs_free(metal);
        }
        drc_refs_free(drills);
    });
}

}  // namespace

int drc_check_pldrillcop(AppState* app, int drill, int copper, std::int32_t clearance)
{
    return drc_drill_copper(app, DRCF_PLDRILLCOP, drill, copper, clearance);
}

int drc_check_upldrillcop(AppState* app, int drill, int copper, std::int32_t clearance)
{
    return drc_drill_copper(app, DRCF_UPLDRILLCOP, drill, copper, clearance);
}

int mc_drc_drillwopad(AppState* app, int drill, int pad) { return drc_check_drillwopad(app, drill, pad); }
int mc_drc_padwodrill(AppState* app, int pad, int drill) { return drc_check_padwodrill(app, pad, drill); }
// The result is the frame's: 1 for a cancelled run, 0 otherwise, whether or not violations were
// recorded.
int mc_drc_drltrk(AppState* app, int drill, int copper, int clearance)
{
    return drc_check_pldrillcop(app, drill, copper, clearance);
}
int mc_drc_unplateddrilltocopper(AppState* app, int drill, int copper, int clearance)
{
    return drc_check_upldrillcop(app, drill, copper, clearance);
}

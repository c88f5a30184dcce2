// The solder-bridge fix: where a mask opening leaves too narrow a web of mask
// between one pad's copper and neighbouring copper, the opening is shaved.
// The mask objects around the finding are gathered (growing by contact), their
// union is the opening, each too-narrow gap between the opening's own copper
// and neighbouring copper is cut away as long as every pad of the opening
// stays exposed, and the shaved opening replaces the mask objects as one flash
// of a custom aperture.
#include "fabrules/fabrules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/apt_shape.h"
#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kBfDrillSearch = 12700;  // a drill hit within 1 mil belongs to a pad
constexpr int kBfRefItem = 1;
constexpr int kBfRefCompPin = 3;
constexpr int kBfRefPad = 6;
constexpr int kBfRefVia = 7;

// The working state of one fix.
struct BfRun {
    AppState* app;
    LayerRec* mask;
    LayerRec* copper;
    std::int32_t web;
    int progress;
    ListHead* mask_refs = nullptr;  // R: the mask objects that make the opening
    ListHead* shapes = nullptr;     // copper pads, vias and pins located in the opening
    ListHead* flashes = nullptr;    // the other copper: drawn copper and shapes outside the opening
    DbPoint last_pb{};              // the neighbour's point of the last gap measured
};

void bf_release(ListHead*& refs)
{
    if (!refs)
        return;
    ref_release_list(refs);
    lst_free_head(refs);
    refs = nullptr;
}

SelectionFilter* bf_filter(AppState* app, LayerRec* layer, std::initializer_list<int> kinds)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    edit_filter_set_all_kinds(app, f, 0);
    for (int kind : kinds)
        edit_filter_set_kind(app, f, kind, 1);
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_layer(app, f, layer, 1);
    edit_filter_set_all_dcodes(app, f, 1);
    return f;
}

// the objects of the layer reaching into the box, of the filter's kinds; a
// new list (possibly empty), null when the filter cannot be made
ListHead* bf_collect(AppState* app, LayerRec* layer, const Box& box, std::initializer_list<int> kinds)
{
    SelectionFilter* f = bf_filter(app, layer, kinds);
    if (!f)
        return nullptr;
    ListHead* found = pick_items_in_area(app, box.minx, box.maxy, box.maxx, box.miny, 1, f);
    edit_filter_free(app, f);
    if (!found)
        found = lst_new_counted();
    return found;
}

ListHead* bf_mask_objects(AppState* app, LayerRec* mask, const Box& box)
{
    return bf_collect(app, mask, box, {11, 35, 12, 32});
}

// Half the largest aperture used on the layer: its flashes and the
// apertures its drawn items are stroked with.
std::int32_t bf_half_largest_aperture(AppState* app, LayerRec* layer)
{
    std::int32_t largest = 0;
    auto take = [&](int index) {
        if (index < 0 || !apt_table_valid_index(app->apertures, index))
            return;
        Aperture* a = apt_table_get(app->apertures, index);
        largest = std::max({largest, apt_size_x(a), apt_size_y(a)});
    };
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    for (int rc = walk_flash_first(app, layer, &flashes, &f); rc == kWalkDelivered;
         rc = walk_flash_next(app, flashes, &f))
        take(f.aperture);
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int rc = walk_items_first(app, layer, &items, desc); rc == kWalkDelivered;
         rc = walk_items_next(app, items, desc))
        take(desc->aperture);
    delete desc;
    return largest / 2;
}

bool bf_shape(AppState* app, ItemRef* ref, ShapeRec* shape)
{
    chk_shape_clear(shape);
    return chk_item_to_shapes(app, ref, shape) != 0;
}

// Only objects whose point nearest to the finding's centre lies in
// the finding's box (edges included) stay.
void bf_keep_near_centre(BfRun& run, const Box& finding)
{
    const std::int32_t cx = std::int32_t((std::int64_t(finding.minx) + finding.maxx) / 2);
    const std::int32_t cy = std::int32_t((std::int64_t(finding.miny) + finding.maxy) / 2);
    for (auto* r = static_cast<ItemRef*>(run.mask_refs->first); r;) {
        auto* next = r->next;
        ShapeRec shape{};
        DbPoint on{cx, cy};
        bool keep = false;
        if (bf_shape(run.app, r, &shape)) {
            std::int32_t d = chk_shape_point_distance(run.app, &shape, cx, cy, &on);
            if (d <= 0)
                on = DbPoint{cx, cy};  // the centre lies on or in the shape
            keep = d != kChkNothing && geo_point_in_box(on.x, on.y, &finding);
        }
        if (!keep)
            ref_release(ref_list_remove(run.mask_refs, r));
        r = next;
    }
}

bool bf_touching(AppState* app, ItemRef* a, ItemRef* b)
{
    Box ba{}, bb{};
    if (!ref_extents(app, a, &ba) || !ref_extents(app, b, &bb) || !geo_boxes_overlap(&ba, &bb))
        return false;
    ShapeRec sa{}, sb{};
    if (!bf_shape(app, a, &sa) || !bf_shape(app, b, &sb))
        return false;
    return chk_shape_distance(app, &sa, &sb, nullptr, nullptr) <= 0;
}

bool bf_box_within(const Box& inner, const Box& outer)
{
    return inner.minx >= outer.minx && inner.maxx <= outer.maxx && inner.miny >= outer.miny
           && inner.maxy <= outer.maxy;
}

// Mask objects touching the opening join it, round after round,
// until the opening's extents stay inside the area searched.
void bf_grow_by_contact(BfRun& run)
{
    Box x{};
    if (!ref_list_extents(run.app, run.mask_refs, &x))
        return;
    for (;;) {
        Box area = x;
        geo_box_grow(&area, 2 * run.web, 2 * run.web);
        ListHead* candidates = bf_mask_objects(run.app, run.mask, area);
        if (!candidates)
            return;
        for (auto* c = static_cast<ItemRef*>(candidates->first); c;) {
            auto* next = c->next;
            if (ref_list_find(run.mask_refs, c))
                ref_release(ref_list_remove(candidates, c));
            c = next;
        }
        for (bool moved = true; moved;) {
            moved = false;
            for (auto* m = static_cast<ItemRef*>(run.mask_refs->first); m; m = m->next) {
                for (auto* c = static_cast<ItemRef*>(candidates->first); c; c = c->next) {
                    if (!bf_touching(run.app, m, c))
                        continue;
                    ref_list_append(run.mask_refs, ref_list_remove(candidates, c));
                    Box cb{};
                    if (ref_extents(run.app, c, &cb))
                        geo_box_union(&x, &cb);
                    moved = true;
                    break;
                }
            }
        }
        bf_release(candidates);
        if (bf_box_within(x, area))
            return;
    }
}

// Owns an engine geometry for a scope.
struct BfGeom {
    PEGeom* g = nullptr;
    BfGeom() = default;
    explicit BfGeom(PEGeom* geom) : g(geom) {}
    BfGeom(const BfGeom&) = delete;
    BfGeom& operator=(const BfGeom&) = delete;
    ~BfGeom() { pe_delete_geom(g); }
    PEGeom* release()
    {
        PEGeom* r = g;
        g = nullptr;
        return r;
    }
};

// The polygons of an engine result: a list's members, or the one geometry.
template <typename F>
void bf_each_poly(PEGeom* geom, F&& f)
{
    if (!geom)
        return;
    if (!pe_is_list(geom)) {
        f(geom);
        return;
    }
    for (PEGeom* p = pe_first_geom(geom); p; p = pe_next_geom(p))
        if (!f(p))
            return;
}

// a copy of the first polygon holding the point (on its edge counts)
PEGeom* bf_poly_at(PEGeom* geom, DbPoint at)
{
    PEGeom* found = nullptr;
    bf_each_poly(geom, [&](PEGeom* p) {
        std::int32_t d = 0;
        if (pe_dist_to_point(p, at.x, at.y, nullptr, &d) <= 0 || d <= 1)
            found = p;
        return found == nullptr;
    });
    return found ? pe_copy(found) : nullptr;
}

bool bf_point_in(PEGeom* geom, DbPoint at)
{
    return geom && pe_pt_in_polys(geom, at.x, at.y);
}

// The neighbouring copper t that holds the gap's point pb.
ItemRef* bf_flash_at(BfRun& run, DbPoint pb)
{
    for (auto* r = static_cast<ItemRef*>(run.flashes->first); r; r = r->next) {
        int status = 0;
        BfGeom g(pe_from_ref(run.app, r, &status));
        std::int32_t d = 0;
        if (g.g && (pe_dist_to_point(g.g, pb.x, pb.y, nullptr, &d) <= 0 || d <= 1))
            return r;
    }
    return nullptr;
}

// The shape that must stay exposed around a pad: the drill's circle when an
// NC drill hit lies within a mil of its location, else its own copper shrunk
// by a tenth of its smaller side.
PEGeom* bf_exposure_test_shape(BfRun& run, ItemRef* q, DbPoint at)
{
    std::int32_t drill = 0;
    if (cad_drill_hit_near(run.app, at.x, at.y, kBfDrillSearch, &drill) && drill > 0)
        return pe_new_circle(at.x, at.y, drill / 2, 0);
    int status = 0;
    BfGeom g(pe_from_ref(run.app, q, &status));
    if (!g.g)
        return nullptr;
    Box b{};
    pe_get_bounds(g.g, &b);
    const std::int32_t side = std::min(b.maxx - b.minx, b.maxy - b.miny);
    return pe_over_under_poly(g.g, -(side / 10), 0, 0);
}

// One narrow gap between pa (the opening's copper) and pb (neighbouring
// copper): the opening without the neighbour's copper grown by half the gap,
// or null when a pad of the opening would no longer be exposed.
PEGeom* bf_shaved_opening(BfRun& run, PEGeom* opening, DbPoint pa, DbPoint pb)
{
    ItemRef* t = bf_flash_at(run, pb);
    if (!t)
        return nullptr;
    Box bounds{};
    pe_get_bounds(opening, &bounds);
    ListHead* q = lst_new_counted();
    for (auto* r = static_cast<ItemRef*>(run.shapes->first); r; r = r->next) {
        DbPoint at = ref_location(r);
        if (geo_point_in_box(at.x, at.y, &bounds) && bf_point_in(opening, at))
            ref_list_append(q, ref_copy(r));
    }
    int status = 0;
    BfGeom tg(pe_from_ref(run.app, t, &status));
    BfGeom inside(tg.g ? pe_overlap(tg.g, opening) : nullptr);
    BfGeom piece(bf_poly_at(inside.g, pb));
    const double gap = std::hypot(double(pa.x) - pb.x, double(pa.y) - pb.y);
    BfGeom grown(piece.g ? pe_over_under_poly(piece.g, std::int32_t(std::lround(gap / 2)), 0, 0) : nullptr);
    BfGeom grown_inside(grown.g ? pe_overlap(grown.g, opening) : nullptr);
    BfGeom cut(bf_poly_at(grown_inside.g, pb));
    BfGeom shaved(cut.g ? pe_subtract(opening, cut.g) : nullptr);
    bool ok = shaved.g != nullptr;
    for (auto* r = static_cast<ItemRef*>(q->first); ok && r; r = r->next) {
        DbPoint at = ref_location(r);
        PEGeom* holder = nullptr;
        bf_each_poly(shaved.g, [&](PEGeom* p) {
            std::int32_t d = 0;
            if (pe_dist_to_point(p, at.x, at.y, nullptr, &d) == -1 && pe_pt_in_polys(p, at.x, at.y))
                holder = p;
            return holder == nullptr;
        });
        BfGeom test(holder ? bf_exposure_test_shape(run, r, at) : nullptr);
        ok = test.g && pe_relation(holder, test.g) == 1;
    }
    if (ok && pe_is_list(shaved.g)) {
        // only the polygons that still expose a pad of the opening stay
        for (PEGeom* p = pe_first_geom(shaved.g); p;) {
            PEGeom* next = pe_next_geom(p);
            bool exposes = false;
            for (auto* r = static_cast<ItemRef*>(q->first); r && !exposes; r = r->next) {
                DbPoint at = ref_location(r);
                exposes = pe_pt_in_polys(p, at.x, at.y) != 0;
            }
            if (!exposes) {
                pe_remove(shaved.g, p);
                pe_delete_geom(p);
            }
            p = next;
        }
    }
    bf_release(q);
    return ok ? shaved.release() : nullptr;
}

// Asks before a fix the error control panel cannot take back; a running
// macro and a cleared "Show this message again" apply it without asking.
bool bf_confirm(BfRun& run)
{
    if (run.app->command && run.app->command->macro_running)
        return true;
    char value[16] = "";
    ini_read("Show Messages", "Solder_Bridge_Fix_Warning", "YES", value, int(sizeof value));
    if (std::strcmp(value, "YES") != 0)
        return true;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Fix of error on mask layer %s will not be unfixable\nfrom error control panel.\n\nApply fix?",
                  lyr_name(run.mask));
    int show_again = 1;
    const int answer = ui_ask_yes_no_show_again(run.app, text, "Solder Bridge Error Fix", &show_again);
    ini_write("Show Messages", "Solder_Bridge_Fix_Warning", show_again ? "YES" : "NO");
    return answer == kAnswerYes;
}

// What the new flash replaces and where it goes: 0 when nothing may be fixed.
int bf_target(BfRun& run, DbPoint* at, std::int32_t* kind, std::int32_t* extra)
{
    *kind = 0;
    *extra = 0;
    const int count = ref_list_count(run.mask_refs);
    if (count == 0)
        return 0;
    auto* only = static_cast<ItemRef*>(run.mask_refs->first);
    if (count == 1 && only->kind == kBfRefCompPin && ref_pin(only)) {
        CompPin* pin = ref_pin(only);
        *at = ref_location(only);
        *kind = pin_kind(pin) == 1 ? 3 : 4;
        *extra = pin->pin_id;
        return 1;
    }
    if (count == 1 && only->kind == kBfRefPad && ref_pad(only)) {
        *at = ref_location(only);
        *kind = 1;
        *extra = apt_dcode_of_index(ref_pad(only)->dcode);
        return 1;
    }
    if (count == 1 && only->kind == kBfRefVia && ref_via(only)) {
        *at = ref_location(only);
        *kind = 2;
        *extra = pst_number(via_padstack(ref_via(only)));
        return 1;
    }
    *at = run.last_pb;
    *kind = 5;
    return bf_confirm(run) ? 1 : 0;
}

// The table index of a custom aperture drawing the opening about `at`: an
// identical custom aperture of the design when it has one, else a new one;
// -1 when none can be had.
int bf_opening_aperture(BfRun& run, PEGeom* opening, DbPoint at)
{
    AppState* app = run.app;
    LibList* caps = cap_library(app, 0);
    char name[40] = "";
    if (!caps || !dc_default_name(app, name))
        return -1;
    ListHead* items = lst_new_counted();
    const DrawAttr attr{run.mask, -1, 0, 0};
    // temporary items, never part of the design; curves cut as finely as
    // apertures are
    undo_push_recording(0);
    pe_geom_to_items_aper(opening, &attr, 0, items);
    undo_pop_recording();
    CapRec* cap = cap_new(name);
    int index = -1;
    if (cap && items->first && dc_items_to_cap(app, cap, nullptr, items, at.x, at.y)) {
        if (CapRec* same = cap_find_same_geometry(caps, cap)) {
            cap_free(app, cap);
            cap = nullptr;
            index = apt_table_find_cap_name(app->apertures, cap_name(same));
            if (index < 0)
                index = apt_table_find_or_add_shape(app->apertures, kAptCustom, 0, 0, 0.0, cap_name(same), caps);
        } else {
            cap_list_append(caps, cap);
            index = apt_table_find_or_add_shape(app->apertures, kAptCustom, 0, 0, 0.0, name, caps);
            if (index < 0)
                cap_delete(app, caps, cap, 1);
            cap = nullptr;
        }
    }
    if (cap)
        cap_free(app, cap);
    itm_list_free(items);
    return index;
}

// The shaving: copper of the opening against neighbouring copper, gap by gap.
int bf_shave(BfRun& run, std::int32_t g, std::int32_t* fix_target, std::int32_t* fix_kind,
             std::int32_t* fix_extra)
{
    AppState* app = run.app;
    Box x{};
    if (!ref_list_extents(app, run.mask_refs, &x))
        return kBridgeFixNotFixed;
    geo_box_grow(&x, g, g);
    run.shapes = bf_collect(app, run.copper, x, {12, 32, 14, 24, 34, 30});
    run.flashes = bf_collect(app, run.copper, x, {11, 35});
    if (lst_is_empty(run.shapes) || lst_is_empty(run.flashes))
        return kBridgeFixNotFixed;
    undo_begin_step(app);

    int status = 0;
    BfGeom merged(pe_from_ref_list(app, run.mask_refs, &status));
    if (!merged.g)
        return kBridgeFixNotFixed;
    for (auto* r = static_cast<ItemRef*>(run.shapes->first); r;) {
        auto* next = r->next;
        if (!bf_point_in(merged.g, ref_location(r)))
            ref_list_append(run.flashes, ref_list_remove(run.shapes, r));
        r = next;
    }
    if (lst_is_empty(run.shapes))
        return kBridgeFixNotFixed;
    int smd_pads = 0;
    for (auto* r = static_cast<ItemRef*>(run.shapes->first); r; r = r->next)
        if (r->kind == kBfRefPad && ref_pad(r) && apt_table_entry_is_smd(app->apertures, ref_pad(r)->dcode))
            ++smd_pads;
    if (smd_pads >= 2)
        return kBridgeFixNotFixed;

    BfGeom shape_union(pe_from_ref_list(app, run.shapes, &status));
    BfGeom flash_union(pe_from_ref_list(app, run.flashes, &status));
    BfGeom a(shape_union.g ? pe_overlap(shape_union.g, merged.g) : nullptr);
    BfGeom f(flash_union.g ? pe_overlap(flash_union.g, merged.g) : nullptr);
    if (!a.g || !f.g)
        return kBridgeFixNotFixed;

    PEGeom* opening = merged.g;  // the current opening; owned apart from `merged` once shaved
    bool made = false, cancelled = false;
    long pairs = 0, done = 0;
    bf_each_poly(a.g, [&](PEGeom*) {
        bf_each_poly(f.g, [&](PEGeom*) {
            ++pairs;
            return true;
        });
        return true;
    });
    if (run.progress)
        ui_progress("Solder Bridge Fix", 0);
    bf_each_poly(a.g, [&](PEGeom* pa_poly) {
        bf_each_poly(f.g, [&](PEGeom* pb_poly) {
            DbPoint pa{}, pb{};
            const std::int32_t d = pe_distance(pa_poly, pb_poly, &pa, &pb);
            run.last_pb = pb;
            if (d > 0 && d < run.web) {
                if (PEGeom* shaved = bf_shaved_opening(run, opening, pa, pb)) {
                    if (opening != merged.g)
                        pe_delete_geom(opening);
                    opening = shaved;
                    made = true;
                }
            }
            ++done;
            if (run.progress && !ui_progress(nullptr, int(100 * done / pairs))) {
                cancelled = true;
                return false;
            }
            return true;
        });
        return !cancelled;
    });
    if (run.progress && !cancelled)
        ui_progress(nullptr, -1);
    BfGeom owned(opening != merged.g ? opening : nullptr);
    if (cancelled)
        return kBridgeFixCancelled;
    if (!made)
        return kBridgeFixNotFixed;

    DbPoint at{};
    if (!bf_target(run, &at, fix_kind, fix_extra))
        return kBridgeFixNotFixed;
    const int index = bf_opening_aperture(run, opening, at);
    if (index < 0)
        return kBridgeFixNotFixed;
    sel_apply_list_plain(app, run.mask_refs, 6, 4);
    PadNode* pad = pad_create(app, pad_list_of_editor(app, nullptr), at.x, at.y, run.mask, index, nullptr, 1);
    if (!pad)
        return kBridgeFixNotFixed;
    *fix_target = pad->pad_id ? pad->pad_id : pad_assign_id(app, pad);
    app_mark_modified(app);
    return kBridgeFixMade;
}

}  // namespace

int bridge_fix(AppState* app, LayerRec* mask, LayerRec* copper, std::int32_t web, const Box* finding,
               std::int32_t* fix_target, std::int32_t* fix_kind, std::int32_t* fix_extra, int progress)
{
    std::int32_t target = 0, kind = 0, extra = 0;
    int result = kBridgeFixNotFixed;
    if (app && mask && copper && finding) {
        BfRun run{app, mask, copper, web, progress};
        const std::int32_t g = bf_half_largest_aperture(app, mask);
        Box search = *finding;
        geo_box_grow(&search, g, g);
        run.mask_refs = bf_mask_objects(app, mask, search);
        if (run.mask_refs && run.mask_refs->first) {
            bf_keep_near_centre(run, *finding);
            bf_grow_by_contact(run);
            if (progress) {
                char text[96];
                std::snprintf(text, sizeof text, "Fixing error on mask layer %s ...", lyr_name(mask));
                ui_status_message(app, text);
            }
            if (run.mask_refs->first)
                result = bf_shave(run, g, &target, &kind, &extra);
            if (progress)
                ui_status_message(app, "");
        }
        bf_release(run.mask_refs);
        bf_release(run.shapes);
        bf_release(run.flashes);
    }
    if (result != kBridgeFixMade)
        target = 0;
    if (fix_target)
        *fix_target = target;
    if (fix_kind)
        *fix_kind = kind;
    if (fix_extra)
        *fix_extra = extra;
    return result;
}

// Remove Covered Data: layer by layer, pads and drawn items lying wholly
// under other data of the same layer are deleted or moved to a new layer.
// A run is made of numbered phases: lines exploded, pads checked, drawn
// items checked (small ones first), the found objects deleted or moved, then
// overlapping line pieces removed and the pieces cut at a window's edge
// joined again. An object that served as cover for a removed one is never
// removed itself, so that all that goes lies under data that stays. Each
// layer of a command run is one undo step, rolled back when a phase fails or
// is cancelled. The same engine without the interactive parts is the Remove
// Redundant Data service.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "display/display.h"
#include "display/draw/mode_draw.h"
#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/msgbox.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// Finds hidden objects by working with two separate sets of references on a layer: a spatial grid
// of possible covers and a list of candidates. A candidate is tried first against single plain
// polygons, then against the merged shape of its neighbours; a hit moves the grid's own reference
// into the run's result list, which the delete or move phase works through. CvdRun lives for one
// layer, while the static cvd carries the choices, the search window and the phase total between
// dialog, command and removal functions. The interactive command removes nothing itself but posts
// a macro with the choices. Because cvd and the grid are shared, two runs must not overlap.
constexpr const char* kCvdCaption = "Remove Covered Data";
constexpr int kCvdGrid = 0;
constexpr int kCvdMacroWindow = 10704;
constexpr int kCvdMacroLayers = 10705;
constexpr int kCvdBuckets = 50;
constexpr int kCvdDrawHighlight = 4;
constexpr int kCvdDrawErase = 6;
// Growth of the merged cover when the tolerance is 0, see cvd_union_covered.
constexpr std::int32_t kCvdMinGrow = 10;
// Bounds of an inverted box that cvd_union can start from: the first real box replaces all four
// sides. This holds as long as coordinates stay within ±715000000.
constexpr std::int32_t kCvdEmpty = 715000000;
constexpr std::uint8_t kCvdWindowPicking = 0x80;

// dialog controls
constexpr int kCvdTolerance = 5001;
// The ids of a radio pair must stay next to each other and in this order, since CheckRadioButton
// is given a first and last id and clears the whole range: 5005 to 5006 for the area, 5007 to 5008
// for move or delete.
constexpr int kCvdUnit = 5002;
constexpr int kCvdPads = 5003;
constexpr int kCvdGraphics = 5004;
constexpr int kCvdWhole = 5005;
constexpr int kCvdWindow = 5006;
constexpr int kCvdMove = 5007;
constexpr int kCvdDelete = 5008;
constexpr int kCvdOk = 5009;
constexpr int kCvdCancel = 5010;

// State that outlives a single call. The dialog procedure reaches the application through app, the
// posted window macro carries no corners and so depends on window, and cln_covered_data_remove
// takes its phase total from phases, which cvd_drive sets beforehand.
struct CvdState {
    AppState* app = nullptr;
    CvdChoices choices{};
    Box window{0, 0, 0, 0};  // {minx, maxy, maxx, miny}
    int phases = 5;
    // the command
    DbPoint corner1{0, 0};
    // The session's select mode as it was at event 0; cln_covered_data_command puts it back once
    // the command is done or a macro is running.
    std::uint8_t saved_select_mode = 0;
};
CvdState cvd;

// One layer's run.
struct CvdRun {
    // The first six members are filled by position in the two removal functions, so their order
    // here is part of the interface.
    AppState* app;
    LayerRec* layer;
    Box box;
    std::int32_t tolerance;
    int pads_flag;
    int graphics_flag;
    int count = 0;  // objects found covered
    // Owns the references taken out of the grid, so they outlast grid_clear and reach phase 4,
    // where they are released at the end of cvd_layer_run.
    ListHead result{};
    // objects that covered a removed one: they stay, so that everything
    // removed lies under data that is kept
    std::set<std::tuple<int, void*, void*, void*, void*>> covering{};
};

// Identifies an object by value. Pointers to references would not do, as the grid that held them
// is cleared between the phases while the set of covering objects carries on from pads to drawn
// items.
std::tuple<int, void*, void*, void*, void*> cvd_key(const ItemRef* r)
{
    return {r->kind, r->w1, r->w2, r->w3, r->w4};
}

bool cvd_macro_running(AppState* app) { return app->command && app->command->macro_running; }

// Compares the referenced object, not the reference: candidates and grid entries come from
// separate collections, so the same object has a different ItemRef in each. The fields must match
// those in cvd_key.
bool cvd_same(const ItemRef* a, const ItemRef* b)
{
    return a->kind == b->kind && a->w1 == b->w1 && a->w2 == b->w2 && a->w3 == b->w3 && a->w4 == b->w4;
}

// Equal edges count as inside, so a box is inside itself.
bool cvd_box_inside(const Box& inner, const Box& outer)
{
    return inner.minx >= outer.minx && inner.maxx <= outer.maxx && inner.miny >= outer.miny &&
           inner.maxy <= outer.maxy;
}

// Shared edges count as meeting: a box ending at x 100 meets one starting at x 100.
bool cvd_boxes_meet(const Box& p, const Box& q)
{
    return p.minx <= q.maxx && q.minx <= p.maxx && p.miny <= q.maxy && q.miny <= p.maxy;
}

Box cvd_grown(const Box& b, std::int32_t t)
{
    return Box{b.minx - t, b.maxy + t, b.maxx + t, b.miny - t};
}

Box cvd_union(const Box& p, const Box& q)
{
    return Box{std::min(p.minx, q.minx), std::max(p.maxy, q.maxy), std::max(p.maxx, q.maxx),
               std::min(p.miny, q.miny)};
}

Box cvd_extents(AppState* app, ItemRef* r)
{
    Box b{0, 0, 0, 0};
    ref_extents(app, r, &b);
    return b;
}

// The format must take an int and then a string, as the phase titles do.
void cvd_title(char* out, std::size_t size, const char* format, int phases, LayerRec* layer)
{
    char label[128];
    lyr_label(layer, label);
    std::snprintf(out, size, format, phases, label);
}

void cvd_free_list(ListHead* list)
{
    if (!list)
        return;
    ref_release_list(list);
    lst_free_head(list);
}

// The layer's objects of the kinds, crossing the box (pick 1) or inside it
// (pick 0); null when there are none.
ListHead* cvd_collect(AppState* app, LayerRec* layer, const Box& box, bool pads, bool drawn, int crossing)
{
    SelectionFilter* f = edit_filter_new(app);
    if (!f)
        return nullptr;
    // The filter is narrowed before it is opened: first no layer and then just this one, first no
    // kind and then the wanted ones. Turned around, the resets would wipe out the selection.
    edit_filter_reset_layers(app, f, 0);
    edit_filter_set_layer(app, f, layer, 1);
    edit_filter_set_all_kinds(app, f, 0);
    if (pads) {
        edit_filter_set_kind(app, f, 12, 1);
        edit_filter_set_kind(app, f, 32, 1);
    }
    if (drawn) {
        edit_filter_set_kind(app, f, 11, 1);
        edit_filter_set_kind(app, f, 35, 1);
    }
    ListHead* found = pick_items_collect(app, box.minx, box.maxy, box.maxx, box.miny, crossing, 0, f);
    edit_filter_free(app, f);
    // An empty list is freed and turned into null, so callers need a single test for nothing
    // found.
    if (found && !found->first) {
        cvd_free_list(found);
        return nullptr;
    }
    return found;
}

// Grid 0 over the collected objects; highlighted ones are released and never
// cover. False when there is nothing to index.
bool cvd_index(CvdRun& run, bool pads, bool drawn)
{
    ListHead* all = cvd_collect(run.app, run.layer, run.box, pads, drawn, 1);
    if (!all)
        return false;
    // Starts inverted so that the union ends as the exact extent of the collected objects, which
    // the grid is then built over. The extent can be larger than run.box, because objects merely
    // crossing the box are collected as well.
    Box ext{kCvdEmpty, -kCvdEmpty, -kCvdEmpty, kCvdEmpty};
    for (auto* r = static_cast<ItemRef*>(all->first); r; r = r->next)
        ext = cvd_union(ext, cvd_extents(run.app, r));
    grid_build(kCvdGrid, ext.minx, ext.maxy, ext.maxx, ext.miny);
    for (auto* r = static_cast<ItemRef*>(all->first); r;) {
        // The successor is read first, as the reference goes to the grid or is released in this
        // pass and its link is cut.
        ItemRef* next = r->next;
        r->next = nullptr;
        const Box b = cvd_extents(run.app, r);
        if (ref_is_highlighted(r) || !grid_insert(kCvdGrid, r, &b))
            ref_release(r);
        r = next;
    }
    // The references now belong to the grid or are gone; the head is emptied so that freeing it
    // leaves them alone.
    all->first = nullptr;
    lst_free_head(all);
    return true;
}

// The signed distance of C's shape to a plain polygon (negative inside its
// copper); kChkNothing for shapes the test does not measure.
std::int32_t cvd_polygon_distance(AppState* app, ItemRef* c, Item* polygon)
{
    ShapeRec s{};
    if (!chk_item_to_shapes(app, c, &s))
        return kChkNothing;
    // Each shape kind has its own distance test. Shapes drawn with an aperture give kChkNothing
    // when they have none. The caller takes any negative value as covered, so kChkNothing must not
    // be negative.
    switch (s.kind) {
    case kShapeFlash:
        return s.aperture ? chk_flash_polygon_distance(app, s.aperture, s.point.x, s.point.y, polygon, nullptr,
                                                       nullptr)
                          : kChkNothing;
    case kShapeLine:
        return s.aperture ? chk_line_polygon_distance(app, s.vertices, s.aperture, polygon, nullptr, nullptr)
                          : kChkNothing;
    case kShapeArc: {
        if (!s.aperture)
            return kChkNothing;
        // A full circle also arrives as kShapeArc and is told apart by its object's kind; it is
        // measured from centre and radius instead of start and end points.
        if (s.object && itm_kind(s.object) == kItemCircle)
            return chk_circle_polygon_distance(app, s.centre.x, s.centre.y, s.radius, s.aperture, polygon, nullptr,
                                               nullptr);
        const ArcGeom arc{s.centre.x, s.centre.y, s.start.x, s.start.y, s.end.x, s.end.y};
        return chk_arc_polygon_distance(app, &arc, s.aperture, polygon, nullptr, nullptr);
    }
    case kShapePoly:
        return s.object ? chk_polygon_polygon_distance(app, s.object, polygon, nullptr, nullptr) : kChkNothing;
    default:
        return kChkNothing;
    }
}

bool cvd_plain_polygon(ItemRef* n)
{
    Item* item = n->kind == 1 ? ref_item(n) : nullptr;
    if (!item || itm_kind(item) != kItemPoly)
        return false;
    // Starts at -1 so that a class which was not filled in cannot pass for class 0, the one
    // accepted here.
    int fill_class = -1;
    return poly_fill_class(item, &fill_class) == 0 && fill_class == 0;
}

// C wholly inside a plain polygon of the index. A shape that only touches
// or crosses the outline (distance 0) is left to the union test, so that a
// pad half under a polygon is never taken for covered.
bool cvd_quick_covered(CvdRun& run, ItemRef* c, const Box& cb, std::vector<ItemRef*>* cover)
{
    GridCell* cursor = nullptr;
    for (ItemRef* n = spatial_grid_query_first(kCvdGrid, cb.minx, cb.maxy, cb.maxx, cb.miny, &cursor); n;
         n = grid_query(kCvdGrid, cb.minx, cb.maxy, cb.maxx, cb.miny, n, &cursor)) {
        // The cheap tests come first: the object itself, then the polygon type, then the box. A
        // polygon whose box does not contain C's box cannot contain C, so the exact distance is
        // not computed for it.
        if (cvd_same(n, c) || !cvd_plain_polygon(n) || !cvd_box_inside(cb, cvd_extents(run.app, n)))
            continue;
        if (cvd_polygon_distance(run.app, c, ref_item(n)) < 0) {
            cover->push_back(n);
            return true;
        }
    }
    return false;
}

// Distance between two objects of any shapes; cvd_union_covered keeps a neighbour when this is 0
// or less, that is when the two touch or overlap.
std::int32_t cvd_touch_distance(AppState* app, ItemRef* a, ItemRef* b)
{
    ShapeRec sa{}, sb{};
    if (!chk_item_to_shapes(app, a, &sa) || !chk_item_to_shapes(app, b, &sb))
        return kChkNothing;
    return chk_shape_distance(app, &sa, &sb, nullptr, nullptr);
}

// C inside the union of the objects touching it, grown by the tolerance.
bool cvd_union_covered(CvdRun& run, ItemRef* c, const Box& cb, std::vector<ItemRef*>* cover)
{
    const std::int32_t t = run.tolerance;
    std::vector<ItemRef*> near;
    Box ub{kCvdEmpty, -kCvdEmpty, -kCvdEmpty, kCvdEmpty};
    const Box q = cvd_grown(cb, t);
    GridCell* cursor = nullptr;
    for (ItemRef* n = spatial_grid_query_first(kCvdGrid, q.minx, q.maxy, q.maxx, q.miny, &cursor); n;
         n = grid_query(kCvdGrid, q.minx, q.maxy, q.maxx, q.miny, n, &cursor)) {
        if (cvd_same(n, c))
            continue;
        const Box nb = cvd_extents(run.app, n);
        // The box test spares the exact distance. The tolerance widens just the boxes here: a
        // neighbour with a real gap to C is dropped even if that gap is smaller than the
        // tolerance.
        if (!cvd_boxes_meet(cvd_grown(nb, t), cb) || cvd_touch_distance(run.app, n, c) > 0)
            continue;
        near.push_back(n);
        ub = cvd_union(ub, nb);
    }
    if (near.empty())
        return false;
    // Quick way out before the costly polygon work. With tolerance 5 and neighbours spanning x 0
    // to 100, the grown box spans -5 to 105: a C from 50 to 103 goes on, one from 50 to 110 stops
    // here, as neither box contains the other.
    ub = cvd_grown(ub, t);
    if (!cvd_box_inside(cb, ub) && !cvd_box_inside(ub, cb))
        return false;
    PEGeom* list = pe_new_list();
    if (!list)
        return false;
    for (ItemRef* n : near) {
        int status = 0;
        PEGeom* g = pe_from_ref(run.app, n, &status);
        // One neighbour that cannot be converted ends the test with "not covered", so C stays. The
        // geometries added so far go with the list; g is not in it yet and is deleted separately.
        if (!g || status != 0) {
            pe_delete_geom(g);
            pe_delete_geom(list);
            return false;
        }
        pe_add_geom(list, g);
    }
    PEGeom* merged = pe_merge(list, 1);
    if (!merged)
        return false;
    // The merged neighbours grow by the tolerance, or by 10 units when it is 0, so C may stick out
    // of them by about that much and still count as covered. The box test above uses the plain
    // tolerance.
    PEGeom* grown = pe_over_under_poly(merged, t > 0 ? t : kCvdMinGrow, 4, 1);
    pe_delete_geom(merged);
    if (!grown)
        return false;
    int status = 0;
    PEGeom* own = pe_from_ref(run.app, c, &status);
    bool covered = false;
    if (own && status == 0) {
        // C is covered when nothing remains after the grown union is taken away. "Nothing" comes
        // in two forms, null or an empty list. If C itself could not be converted, this step is
        // skipped and C stays.
        PEGeom* rest = pe_subtract(own, grown);
        covered = !rest || (pe_is_list(rest) && !pe_first_geom(rest));
        pe_delete_geom(rest);
    }
    pe_delete_geom(own);
    pe_delete_geom(grown);
    // Every touching neighbour becomes cover, including those whose part of the union was not
    // needed, so the set of protected objects is wider than strictly necessary. The pointers are
    // grid entries, good until grid_clear.
    if (covered)
        *cover = near;
    return covered;
}

// C's own reference leaves the index and joins the result, highlighted,
// and what covered it may no longer go; a reference no longer indexed
// (highlighted before, or found already) changes nothing.
void cvd_mark(CvdRun& run, ItemRef* c, const Box& cb, const std::vector<ItemRef*>& cover)
{
    // Taking the entry out of the grid is what stops a found object from covering a later
    // candidate. c belongs to the candidate list and is freed with it, so the grid's own reference
    // is the one kept.
    ItemRef* own = grid_remove(kCvdGrid, c, &cb);
    if (!own)
        return;
    for (ItemRef* n : cover)
        run.covering.insert(cvd_key(n));
    own->next = nullptr;
    ref_list_append(&run.result, own);
    // The highlight also carries over to the next phase: cvd_index leaves highlighted objects out,
    // so a pad found in phase 2 does not cover a drawn item in phase 3.
    ref_set_highlight(own, 1);
    draw_ref(run.app, own, kCvdDrawHighlight);
    ++run.count;
    char text[96];
    std::snprintf(text, sizeof text, "found %d covered data items ...", run.count);
    ui_progress_text(text);
}

void cvd_test(CvdRun& run, ItemRef* c)
{
    // Comes before any geometry. If polygon P covered a pad in phase 2, P is skipped as a
    // candidate in phase 3 even when a larger polygon lies over it.
    if (run.covering.count(cvd_key(c)))
        return;
    const Box cb = cvd_extents(run.app, c);
    std::vector<ItemRef*> cover;
    // The single polygon test runs first and spares the merge when it succeeds. It adds one cover,
    // so fewer objects become protected than by the union test.
    if (cvd_quick_covered(run, c, cb, &cover) || cvd_union_covered(run, c, cb, &cover))
        cvd_mark(run, c, cb, cover);
}

// Tests the candidates in order; false when cancelled.
bool cvd_test_all(CvdRun& run, const std::vector<ItemRef*>& candidates, const char* title)
{
    const int n = int(candidates.size());
    int done = 0;
    for (ItemRef* c : candidates) {
        cvd_test(run, c);
        ++done;
        // n is at least 1 inside the loop, so the percentage never divides by zero. On cancel the
        // objects found so far remain in run.result, for cvd_layer_run to unhighlight and release.
        if (!ui_progress(title, done * 100 / n))
            return false;
    }
    return true;
}

// Borrows the references without owning them; the list must not be freed while the vector is in
// use.
std::vector<ItemRef*> cvd_refs(ListHead* list)
{
    std::vector<ItemRef*> out;
    for (auto* r = list ? static_cast<ItemRef*>(list->first) : nullptr; r; r = r->next)
        out.push_back(r);
    return out;
}

bool cvd_phase_pads(CvdRun& run, int phases)
{
    char title[256];
    cvd_title(title, sizeof title, "Phase 2 of %d: Checking pads on layer %s", phases, run.layer);
    // Pads are always indexed and always tested; pads_flag decides whether drawn items may serve
    // as cover for them. An empty index counts as success, so the run goes on to the next phase.
    if (!cvd_index(run, true, run.pads_flag != 0))
        return true;
    // Candidates must lie inside the box, while covers may merely cross it. An object reaching
    // over the edge can therefore hide others but is not removed itself.
    ListHead* candidates = cvd_collect(run.app, run.layer, run.box, true, false, 0);
    bool ok = true;
    if (candidates) {
        ui_progress(title, 0);
        ok = cvd_test_all(run, cvd_refs(candidates), title);
        ui_progress_close();
    }
    cvd_free_list(candidates);
    grid_clear(kCvdGrid);
    return ok;
}

// Bucket of a candidate by its larger extent, small items first. The width
// is at least one unit, so that candidates under 49 units share one bucket.
int cvd_bucket(std::int32_t size, std::int32_t largest)
{
    // Largest 4900 gives width 100, so size 250 goes to bucket 2 and size 4900 to 49. Largest 97
    // gives width 1, and the clamp puts sizes 60 and 97 both in bucket 49. Largest 30 would give
    // width 0; raising it to 1 avoids dividing by zero.
    const std::int32_t width = std::max<std::int32_t>(largest / (kCvdBuckets - 1), 1);
    return std::clamp<std::int32_t>(size / width, 0, kCvdBuckets - 1);
}

std::int32_t cvd_size(const Box& b) { return std::max(b.maxx - b.minx, b.maxy - b.miny); }

bool cvd_phase_graphics(CvdRun& run, int phases)
{
    char title[256];
    cvd_title(title, sizeof title, "Phase 3 of %d: Checking graphics on layer %s", phases, run.layer);
    // The mirror image of phase 2: drawn items are always indexed, and graphics_flag decides
    // whether pads may cover them.
    if (!cvd_index(run, run.graphics_flag != 0, true))
        return true;
    ListHead* candidates = cvd_collect(run.app, run.layer, run.box, false, true, 0);
    bool ok = true;
    if (candidates) {
        std::int32_t largest = 0;
        for (auto* r = static_cast<ItemRef*>(candidates->first); r; r = r->next)
            largest = std::max(largest, cvd_size(cvd_extents(run.app, r)));
        std::array<std::vector<ItemRef*>, kCvdBuckets> buckets;
        for (auto* r = static_cast<ItemRef*>(candidates->first); r; r = r->next)
            buckets[std::size_t(cvd_bucket(cvd_size(cvd_extents(run.app, r)), largest))].push_back(r);
        // Joins the buckets from small to large, keeping collection order within each. A small
        // item is thus judged before the large one over it, which then becomes protected instead
        // of being removed first.
        std::vector<ItemRef*> order;
        for (const auto& b : buckets)
            order.insert(order.end(), b.begin(), b.end());
        ui_progress(title, 0);
        ok = cvd_test_all(run, order, title);
        ui_progress_close();
    }
    cvd_free_list(candidates);
    grid_clear(kCvdGrid);
    return ok;
}

// Looks for the pad by address, walking the list from its start.
bool cvd_list_holds(ListHead* list, PadNode* pad)
{
    for (auto* p = list ? static_cast<PadNode*>(list->first) : nullptr; p; p = p->next)
        if (p == pad)
            return true;
    return false;
}

void cvd_delete_ref(AppState* app, ItemRef* r)
{
    if (r->kind == 6) {
        PadNode* pad = ref_pad(r);
        // A pad is deleted from its net's list if that list really holds it, otherwise from the
        // design's pad list. When neither holds it, nothing happens.
        ListHead* list = pad && pad->net && cvd_list_holds(net_pads(pad->net), pad) ? net_pads(pad->net)
                                                                                      : dsn_pad_list(app);
        if (pad && cvd_list_holds(list, pad))
            pad_delete(app, list, pad, 1);
        return;
    }
    Item* item = ref_item(r);
    ListHead* list = ref_owner_list(r);
    if (item && list)
        itm_delete(app, list, item, 1);
}

bool cvd_phase_delete(CvdRun& run, int phases)
{
    char title[256];
    cvd_title(title, sizeof title, "Phase 4 of %d: Deleting covered data from %s", phases, run.layer);
    const int n = ref_list_count(&run.result);
    if (n == 0)
        return true;
    ui_progress(title, 0);
    int done = 0;
    bool ok = true;
    for (auto* r = static_cast<ItemRef*>(run.result.first); r && ok; r = r->next) {
        // Erasing comes before deleting, because drawing needs the object the reference points to.
        draw_ref(run.app, r, kCvdDrawErase);
        cvd_delete_ref(run.app, r);
        app_mark_modified(run.app);
        ++done;
        char text[96];
        std::snprintf(text, sizeof text, "Deleted %d data items ...", done);
        ui_progress_text(text);
        // Cancelling stops after the current object and undoes nothing here;
        // cln_covered_data_remove takes the whole layer's step back.
        ok = ui_progress(title, done * 100 / n) != 0;
    }
    ui_progress_close();
    return ok;
}

bool cvd_phase_move(CvdRun& run, int phases)
{
    AppState* app = run.app;
    LayerRec* target = lyr_new_last(app->current_list);
    if (!target) {
        ui_message_box_style(app, "Unable to create new layer to move data to!", kCvdCaption,
                             plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    char name[64];
    std::snprintf(name, sizeof name, "From_%s", run.layer->name);
    // Long names are cut to the record's room. The copy below reads sizeof target->name bytes from
    // this buffer, so that field must not grow beyond 64 bytes.
    name[sizeof target->name - 1] = '\0';
    std::memcpy(target->name, name, sizeof target->name);
    // The move calls below are given no target, so the session's move_to_layer is set before them.
    // It stays set after a successful run.
    app->session->move_to_layer = target;
    char label[128];
    lyr_label(run.layer, label);
    char title[320];
    std::snprintf(title, sizeof title, "Phase 4 of %d: Moving covered data from %s to %s", phases, label,
                  target->name);
    const int n = ref_list_count(&run.result);
    bool ok = true;
    if (n > 0) {
        ui_progress(title, 0);
        int done = 0;
        for (auto* r = static_cast<ItemRef*>(run.result.first); r && ok; r = r->next) {
            draw_ref(app, r, kCvdDrawErase);
            if (r->kind == 6)
                sel_pad_to_layer(app, r);
            else
                sel_item_to_layer(app, r);
            ++done;
            char text[96];
            std::snprintf(text, sizeof text, "Moved %d data items ...", done);
            ui_progress_text(text);
            ok = ui_progress(title, done * 100 / n) != 0;
        }
        ui_progress_close();
    }
    if (!ok) {
        // The session must let go of the layer before it is deleted, or it would keep a pointer to
        // a freed record.
        app->session->move_to_layer = nullptr;
        lyr_delete(app, app->current_list, target);
        return false;
    }
    app_mark_modified(app);
    // The new layer stands last in the list that cvd_drive is still walking. Its status differs
    // from 0, so the walk passes over it instead of searching the data just moved.
    lyr_change_status(target, 1);
    lyr_changed_notify(app);
    return true;
}

// Draws in XOR mode, so a second call with the same box removes the frame. Calls must come in
// pairs; cvd_layer_run's pair around its redraw takes the caller's frame off and puts it back.
void cvd_frame(AppState* app, const Box& b)
{
    XorState x{};
    xor_begin(app, &x);
    xor_rect(app, b.minx, b.miny, b.maxx, b.maxy);
    xor_end(app, &x);
}

// Without a pad question on Top and Bottom layers (the service, macros),
// every found pad goes; after No only the drawn items do.
void cvd_drop_pads(CvdRun& run)
{
    for (auto* r = static_cast<ItemRef*>(run.result.first); r; r = r->next)
        if (r->kind == 6)
            ref_mark_drop(r);
    ref_list_purge(&run.result);
}

// True means that the pads stay in the result list, and so are deleted or moved. Just layer types
// 0 and 3 lead to the question, and then only outside a macro and when at least one pad was found.
bool cvd_keep_pads(CvdRun& run)
{
    AppState* app = run.app;
    const int type = lyr_type(run.layer);
    if ((type != 0 && type != 3) || cvd_macro_running(app))
        return true;
    bool any = false;
    for (auto* r = static_cast<ItemRef*>(run.result.first); r; r = r->next)
        any = any || r->kind == 6;
    if (!any)
        return true;
    char text[160];
    std::snprintf(text, sizeof text, "Pads selected on %s layer, delete pads?", lyr_type_name(type, 0));
    return ui_message_box_style(app, text, kCvdCaption, plat::MB_YESNO) == plat::IDYES;
}

// Phases 1 to 6 on one layer; the count of objects found. `question` asks
// about the pads of Top and Bottom layers.
bool cvd_layer_run(CvdRun& run, int phases, int move, bool question)
{
    AppState* app = run.app;
    // Runs before anything is collected, since it changes the layer's lines. On failure there are
    // no results yet to clean up.
    if (!cln_explode_lines(app, run.layer, &run.box, phases))
        return false;
    bool ok = cvd_phase_pads(run, phases) && cvd_phase_graphics(run, phases);
    // Done whether the phases succeeded or not, and before pads may be dropped from the result, so
    // that no dropped or cancelled object stays highlighted.
    for (auto* r = static_cast<ItemRef*>(run.result.first); r; r = r->next)
        ref_set_highlight(r, 0);
    if (ok) {
        if (question && !cvd_keep_pads(run))
            cvd_drop_pads(run);
        ok = move ? cvd_phase_move(run, phases) : cvd_phase_delete(run, phases);
    }
    // The references are released before the overlap phase changes the layer's items further.
    ref_release_list(&run.result);
    if (ok) {
        cvd_frame(app, run.box);
        draw_layer(app, run.layer);
        cvd_frame(app, run.box);
        ok = cln_overlap_phase(app, run.layer, &run.box, phases) != 0;
    }
    return ok;
}

int cvd_drive(AppState* app, std::int32_t tolerance, int pads_flag, int graphics_flag, int move, bool window)
{
    cvd.phases = window ? 6 : 5;
    ui_status_message(app, "Removing Covered Data");
    int total = 0;
    int ok = 1;
    // Layers with a status other than 0 are passed over. The first failure ends the loop, but
    // layers already finished keep their changes, each having its own undo step.
    for (LayerRec* l = lyr_first(app->current_list); l && ok; l = lyr_next(l)) {
        if (lyr_status(l) != 0)
            continue;
        Box box{kCvdEmpty, -kCvdEmpty, -kCvdEmpty, kCvdEmpty};
        sel_layer_extents(app, l, &box);
        // Cuts the layer's extent down to the window: an extent of x 0 to 500 and a window of 200
        // to 900 leave 200 to 500.
        if (window) {
            box.minx = std::max(box.minx, cvd.window.minx);
            box.miny = std::max(box.miny, cvd.window.miny);
            box.maxx = std::min(box.maxx, cvd.window.maxx);
            box.maxy = std::min(box.maxy, cvd.window.maxy);
        }
        int count = 0;
        ok = cln_covered_data_remove(app, l, &box, tolerance, pads_flag, graphics_flag, move, &count);
        total += count;
    }
    if (!cvd_macro_running(app)) {
        char text[96];
        if (ok)
            std::snprintf(text, sizeof text, move ? "Moved %d covered data items." : "Deleted %d covered data items.",
                          total);
        else
            std::snprintf(text, sizeof text, "Command aborted!");
        ui_message_box_style(app, text, kCvdCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
    return ok;
}

// ---- dialog ---------------------------------------------------------------

bool cvd_checked(plat::HWND dlg, int id) { return plat::IsDlgButtonChecked(dlg, id) == plat::BST_CHECKED; }

void cvd_init(plat::HWND dlg)
{
    AppState* app = cvd.app;
    ui_window_center(dlg);
    // Defaults are loaded each time the dialog opens, so choices from the previous run do not
    // carry over by themselves.
    cvd_load_defaults(app, &cvd.choices);
    const CvdChoices& c = cvd.choices;
    plat::SetDlgItemText(dlg, kCvdTolerance, unit_format_db_cur_trimmed(app, c.tolerance));
    plat::SetDlgItemText(dlg, kCvdUnit, unit_name_cur(app));
    plat::CheckDlgButton(dlg, kCvdPads, c.delete_pads ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    plat::CheckDlgButton(dlg, kCvdGraphics, c.delete_graphics ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    plat::CheckRadioButton(dlg, kCvdMove, kCvdDelete, c.move_to_layer ? kCvdMove : kCvdDelete);
    plat::CheckRadioButton(dlg, kCvdWhole, kCvdWindow, c.window_area ? kCvdWindow : kCvdWhole);
}

void cvd_ok(plat::HWND dlg)
{
    AppState* app = cvd.app;
    std::int32_t tolerance = 0;
    const int read = ui_dlg_read_coord(dlg, kCvdTolerance, app->settings ? app->settings->unit_system : 0,
                                       &tolerance);
    if (read == 13)
        return;  // the field reader told the user
    // Zero is accepted. Nothing has been written to cvd.choices at this point, so a rejected entry
    // leaves the choices as they were.
    if (read != 0 || tolerance < 0) {
        ui_message_box_style(app, "Tolerance must be a positive numeric value!", kCvdCaption,
                             plat::MB_OK | plat::MB_ICONEXCLAMATION);
        plat::SetFocus(plat::GetDlgItem(dlg, kCvdTolerance));
        return;
    }
    CvdChoices& c = cvd.choices;
    c.tolerance = tolerance;
    c.delete_pads = cvd_checked(dlg, kCvdPads) ? 1 : 0;
    c.delete_graphics = cvd_checked(dlg, kCvdGraphics) ? 1 : 0;
    c.move_to_layer = cvd_checked(dlg, kCvdMove) ? 1 : 0;
    c.window_area = cvd_checked(dlg, kCvdWindow) ? 1 : 0;
    // The dialog's result is the id of the chosen area, which cvd_start switches on; any other
    // value ends the command.
    plat::EndDialog(dlg, c.window_area ? kCvdWindow : kCvdWhole);
}

void cvd_command(plat::HWND dlg, int id)
{
    switch (id) {
    case kCvdPads:
    case kCvdGraphics:
        // The state is switched by hand here. A check box that toggles itself would be turned
        // straight back by this line.
        plat::CheckDlgButton(dlg, id, cvd_checked(dlg, id) ? plat::BST_UNCHECKED : plat::BST_CHECKED);
        break;
    case kCvdMove:
    case kCvdDelete:
        plat::CheckRadioButton(dlg, kCvdMove, kCvdDelete, id);
        break;
    case kCvdWhole:
    case kCvdWindow:
        plat::CheckRadioButton(dlg, kCvdWhole, kCvdWindow, id);
        break;
    case plat::IDOK:
        // Enter moves on instead of closing
        if (plat::HWND next = plat::GetNextDlgTabItem(dlg, plat::GetFocus(), 0))
            plat::SetFocus(next);
        break;
    case kCvdOk:
        cvd_ok(dlg);
        break;
    case kCvdCancel:
    case plat::IDCANCEL:
        plat::EndDialog(dlg, kCvdCancel);
        break;
    default:
        break;
    }
}

plat::LRESULT cvd_proc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wp, plat::LPARAM)
{
    switch (msg) {
    case plat::WM_INITDIALOG:
        cvd_init(dlg);
        return 1;
    case plat::WM_COMMAND:
        cvd_command(dlg, plat::LOWORD(wp));
        return 1;
    default:
        return 0;
    }
}

// ---- command --------------------------------------------------------------

void cvd_feedback_box(AppState* app)
{
    const std::int32_t first[2] = {cvd.corner1.x, cvd.corner1.y};
    ui_feedback_set(app, 2, first, nullptr);
}

void cvd_feedback_off(AppState* app) { ui_feedback_set(app, 0, nullptr, nullptr); }

// The macro's arguments hold the choices but not the window, so cln_window_set has to be called
// before kCvdMacroWindow is posted.
void cvd_post(AppState* app, int id)
{
    const CvdChoices& c = cvd.choices;
    cmd_macro_post(app, id, c.tolerance, c.delete_pads, c.delete_graphics, c.move_to_layer, 0, "");
}

void cvd_start(AppState* app)
{
    CommandState* c = app->command;
    c->done = 0;
    cvd.window = Box{0, 0, 0, 0};
    c->sub_state = 1;
    cvd.saved_select_mode = app->session->select_mode;
    // A macro brings its own corners and choices, so no dialog is shown; sub_state 1 already waits
    // for the first corner.
    if (cvd_macro_running(app))
        return;
    switch (cln_covered_data_dialog(app)) {
    case kCvdWhole:
        cvd_post(app, kCvdMacroLayers);
        c->done = 1;
        break;
    case kCvdWindow:
        app->session->select_mode = kCvdWindowPicking;
        break;
    default:
        c->done = 1;
        break;
    }
}

void cvd_corner(AppState* app, int x, int y)
{
    CommandState* c = app->command;
    if (c->sub_state == 1) {
        cvd.corner1 = DbPoint{x, y};
        cvd_feedback_box(app);
        c->sub_state = 2;
        return;
    }
    // The second corner completes the window. Under a macro it is stored without posting, since
    // posting would start another macro. Afterwards sub_state returns to 1 and done stays 0, so
    // the user can pick a further window with the same choices.
    cvd_feedback_off(app);
    cln_window_set(cvd.corner1.x, cvd.corner1.y, x, y);
    if (!cvd_macro_running(app))
        cvd_post(app, kCvdMacroWindow);
    c->sub_state = 1;
}

}  // namespace

void cln_window_set(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // Corners may come in any order: (300, 50) and (100, 200) give minx 100, maxy 200, maxx 300,
    // miny 50.
    cvd.window = Box{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

Box cln_window_get() { return cvd.window; }

int cln_covered_data_dialog(AppState* app)
{
    // Set before the dialog opens, because WM_INITDIALOG arrives while DialogBoxParam is still
    // running and cvd_init reads it.
    cvd.app = app;
    return int(plat::DialogBoxParam(nullptr, "CVD_DATA_REMOVAL_INIT", app && app->window ? app->window->main : nullptr,
                                    cvd_proc, 0));
}

int cln_covered_data_remove(AppState* app, LayerRec* layer, const Box* box, std::int32_t tolerance, int pads_flag,
                            int graphics_flag, int move, int* count)
{
    if (count)
        *count = 0;
    if (!app || !layer || !box)
        return 0;
    // Opened before the first change, so that taking the step back also restores the lines
    // exploded in phase 1.
    undo_begin_step(app);
    draw_layer(app, layer);
    cvd_frame(app, *box);
    CvdRun run{app, layer, *box, tolerance, pads_flag, graphics_flag};
    const bool ok = cvd_layer_run(run, cvd.phases, move, true);
    cvd_frame(app, *box);
    draw_layer(app, layer);
    if (!ok)
        undo_take_back(app);
    // The count is reported after a failure too; it then tells what was found, not what was
    // removed.
    if (count)
        *count = run.count;
    return ok ? 1 : 0;
}

int cln_redundant_data_remove(AppState* app, LayerRec* layer, const Box* box, std::int32_t tolerance, int pads_flag,
                              int graphics_flag)
{
    if (!app || !layer || !box)
        return 0;
    ui_status_message(app, "Removing Redundant Data");
    // The saved total is put back so that a service call leaves the command's phase numbering
    // untouched. The run deletes, asks nothing about pads and opens no undo step, so on a return
    // of 0 the changes made up to then are left to the caller.
    const int saved = cvd.phases;
    cvd.phases = 5;
    CvdRun run{app, layer, *box, tolerance, pads_flag, graphics_flag};
    const bool ok = cvd_layer_run(run, 5, 0, false);
    cvd.phases = saved;
    return ok ? 1 : 0;
}

int cln_covered_data_layers(AppState* app, std::int32_t tolerance, int pads_flag, int graphics_flag, int move)
{
    return cvd_drive(app, tolerance, pads_flag, graphics_flag, move, false);
}

int cln_covered_data_window(AppState* app, std::int32_t tolerance, int pads_flag, int graphics_flag, int move)
{
    return cvd_drive(app, tolerance, pads_flag, graphics_flag, move, true);
}

int cln_covered_data_command(AppState* app, int x, int y, int event)
{
    CommandState* c = app->command;
    switch (event) {
    case 0:
        cvd_start(app);
        break;
    case 1:
        cvd_corner(app, x, y);
        break;
    case 3:
        cvd_feedback_off(app);
        c->done = 1;
        break;
    case 4:
        // Event 4 goes back one step: with a first corner set it drops that corner, otherwise it
        // ends the command.
        if (c->sub_state == 2) {
            c->sub_state = 1;
            cvd_feedback_off(app);
        } else {
            c->done = 1;
        }
        break;
    case 5:
        // Hides the box but keeps sub_state and the first corner, so that event 6 can show it
        // again.
        cvd_feedback_off(app);
        break;
    case 6:
        app->session->select_mode = kCvdWindowPicking;
        if (c->sub_state == 2)
            cvd_feedback_box(app);
        break;
    default:
        break;
    }
    // Reached after every event. The earlier select mode returns when the command ends or runs
    // from a macro; otherwise the prompt is renewed to match sub_state. Event 0 must have come
    // first, as it saves that mode.
    if (c->done || cvd_macro_running(app)) {
        app->session->select_mode = cvd.saved_select_mode;
    } else {
        ui_status_message(app, c->sub_state == 2 ? "Select Second Corner of Search Area..."
                                                 : "Select Search Area (Right Button to Abort)...");
    }
    return 1;
}

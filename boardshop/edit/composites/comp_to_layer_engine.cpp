// Composite->Layer ("conv_composite2layer@"): a composite turned into the
// plain data of one layer through the polygon engine. Dark layers are copied
// onto a working layer (lines cut into single segments); each clear layer's
// union is then cut out of only the positive objects near it, found through
// spatial grid 0, whose engine shapes are made once and kept per filed
// reference. Segments are joined again at the end and the working layer
// becomes, or is copied onto, the result. Not undoable.
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "edit/edit.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "plat/plat.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr const char* kCeTitle = "Convert Composite to Layer";
constexpr const char* kCeCopying = "Convert Composite to Layer: Copying positive data";
constexpr const char* kCeCollecting = "Convert Composite to Layer: Collecting negative data";
constexpr const char* kCeCombining = "Convert Composite to Layer: Combining negative data";
constexpr const char* kCeMerging = "Convert Composite to Layer: Merging negative and positive data";
constexpr const char* kCeJoining = "Convert Composite to Layer: Joining line segments";
constexpr int kCeGrid = 0;
// a dark background reaches this far beyond the editor's data (2.5 inch)
constexpr std::int32_t kCeBackgroundMargin = 6350000;

// Relations of the engine: a and b apart, a holds b, b holds a, crossing.
constexpr int kRelApart = 0, kRelHolds = 1, kRelHeld = 2, kRelCrossing = 3;

// A positive object filed in the grid: its box when filed and its engine
// shape once made (tried: made or found not convertible).
struct CePositive {
    Box box;
    PEGeom* geom = nullptr;
    bool tried = false;
};

struct CeRun {
    AppState* app;
    LayerRec* work;
    DrawAttr attr;  // {working layer, no D-code, flag 1, width 0}
    std::unordered_map<ItemRef*, CePositive> filed;
};

bool ce_boxes_meet(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

// The reference filed with its box; false (and released) when it cannot be.
bool ce_file(CeRun& run, ItemRef* ref)
{
    Box box{};
    if (!ref || !ref_extents(run.app, ref, &box) || !grid_insert(kCeGrid, ref, &box)) {
        ref_release(ref);
        return false;
    }
    run.filed[ref] = CePositive{box, nullptr, false};
    return true;
}

// The referenced positive object deleted and its reference taken out of the
// grid and released, with its cached shape.
void ce_drop(CeRun& run, ItemRef* ref)
{
    auto found = run.filed.find(ref);
    if (found == run.filed.end())
        return;
    Box box = found->second.box;
    pe_delete_geom(found->second.geom);
    run.filed.erase(found);
    if (ref->kind == 6) {
        if (PadNode* pad = ref_pad(ref))
            pad_delete(run.app, dsn_pad_list(run.app), pad, 1);
    } else if (Item* item = ref_item(ref)) {
        itm_delete(run.app, static_cast<ListHead*>(ref->w1), item, 1);
    }
    grid_remove(kCeGrid, ref, &box);
    ref_release(ref);
}

// The geometry (consumed) as Items of the working layer in the design's
// item list, indexed; a reference to each new Item appended to out.
void ce_geom_to_layer(CeRun& run, PEGeom* geom, std::vector<ItemRef*>& out)
{
    if (!geom)
        return;
    ListHead* temp = lst_new_counted();
    if (temp) {
        pe_geom_to_items(geom, &run.attr, 0, temp);
        std::vector<Item*> made;
        for (Item* it = itm_first(temp); it; it = itm_next(it))
            made.push_back(it);
        ListHead* items = dsn_item_list(run.app);
        itm_list_move_indexed(run.app, temp, items);
        lst_free_head(temp);
        for (Item* it : made)
            if (ItemRef* r = ref_make_item(items, it))
                out.push_back(r);
    }
    pe_delete_geom(geom);
}

// One geometry as a member of the list (a list's members moved over).
void ce_list_take(PEGeom* list, PEGeom* geom)
{
    if (!geom)
        return;
    if (pe_is_list(geom))
        pe_join(list, &geom);
    else if (pe_add_geom(list, geom) != 0)
        pe_delete_geom(geom);
}

// The relation of a positive shape (one geometry or a list of them) to a
// negative shape: a list holds g when one of its members does, is held
// when all are; a list partly held, or holding and held at once, crosses.
int ce_relation(PEGeom* p, PEGeom* g)
{
    if (!pe_is_list(p))
        return pe_relation(p, g);
    bool holds = false, held = false, apart = false;
    for (PEGeom* m = pe_first_geom(p); m; m = pe_next_geom(m)) {
        const int r = pe_relation(m, g);
        if (r == kRelCrossing)
            return kRelCrossing;
        holds |= r == kRelHolds;
        held |= r == kRelHeld;
        apart |= r == kRelApart;
    }
    if (holds)
        return held ? kRelCrossing : kRelHolds;
    if (held)
        return apart ? kRelCrossing : kRelHeld;
    return kRelApart;
}

// P (consumed) with a copy of g as a void in each of its shapes that holds
// g; a shape that takes no void (a circle) has g cut out instead. The
// islands g's own voids leave inside it stay positive.
PEGeom* ce_with_void(PEGeom* p, PEGeom* g)
{
    PEGeom* out = pe_new_list();
    if (!out) {
        pe_delete_geom(p);
        return nullptr;
    }
    std::vector<PEGeom*> shapes;
    if (pe_is_list(p)) {
        while (PEGeom* m = pe_first_geom(p)) {
            if (pe_remove(p, m) != 0)
                break;
            shapes.push_back(m);
        }
        pe_delete_geom(p);
    } else {
        shapes.push_back(p);
    }
    PEGeom* islands = nullptr;
    for (PEGeom* m : shapes) {
        if (pe_relation(m, g) == kRelHolds && pe_add_voids(m, pe_copy(g), &islands)) {
            ce_list_take(out, m);
            continue;
        }
        if (pe_relation(m, g) != kRelApart) {
            PEGeom* rest = pe_subtract(m, g);
            pe_delete_geom(m);
            ce_list_take(out, rest);
        } else {
            ce_list_take(out, m);
        }
    }
    ce_list_take(out, islands);
    return out;
}

// The engine shape of a filed positive object, made on first use; null
// when its object cannot be converted.
PEGeom* ce_positive_geom(CeRun& run, ItemRef* ref)
{
    CePositive& p = run.filed[ref];
    if (!p.tried) {
        p.tried = true;
        int status = 0;
        p.geom = pe_from_ref(run.app, ref, &status);
    }
    return p.geom;
}

// One negative shape against the positive objects whose boxes meet it.
void ce_cut_one(CeRun& run, PEGeom* g)
{
    Box bounds{};
    pe_get_bounds(g, &bounds);
    std::vector<ItemRef*> near;
    GridCell* cursor = nullptr;
    for (ItemRef* r = spatial_grid_query_first(kCeGrid, bounds.minx, bounds.maxy, bounds.maxx, bounds.miny, &cursor);
         r; r = grid_query(kCeGrid, bounds.minx, bounds.maxy, bounds.maxx, bounds.miny, r, &cursor)) {
        auto found = run.filed.find(r);
        if (found != run.filed.end() && ce_boxes_meet(found->second.box, bounds))
            near.push_back(r);
    }
    std::vector<ItemRef*> made;
    for (ItemRef* r : near) {
        PEGeom* p = ce_positive_geom(run, r);
        if (!p)
            continue;
        const int relation = ce_relation(p, g);
        if (relation == kRelApart)
            continue;
        PEGeom* result = nullptr;
        if (relation == kRelHolds) {
            run.filed[r].geom = nullptr;  // P itself becomes the new shape
            result = ce_with_void(p, g);
        } else if (relation == kRelCrossing) {
            result = pe_subtract(p, g);
        }
        ce_drop(run, r);
        ce_geom_to_layer(run, result, made);
    }
    for (ItemRef* r : made)
        ce_file(run, r);
}

// Every flash and Item of a clear layer united and cut out of the positive
// data; false when cancelled at a meter.
bool ce_merge_negative(CeRun& run, LayerRec* layer)
{
    AppState* app = run.app;
    PEGeom* list = pe_new_list();
    if (!list)
        return true;
    long total = 0, done = 0;
    ListHead* index = layer->item_index;
    for (LayerIndexNode* n = itm_index_first(index); n; n = itm_index_next(n))
        ++total;
    FlashWalk* walk = nullptr;
    WalkFlash f{};
    for (int s = walk_flash_first(app, layer, &walk, &f); s == kWalkDelivered; s = walk_flash_next(app, walk, &f))
        ++total;
    ui_progress_close();
    bool go_on = ui_progress(kCeCollecting, 0) != 0;
    for (int s = walk_flash_first(app, layer, &walk, &f); go_on && s == kWalkDelivered;
         s = walk_flash_next(app, walk, &f)) {
        ce_list_take(list, pe_aperture_at(app, app->apertures, f.x, f.y, f.aperture));
        go_on = ui_progress(kCeCollecting, int(100 * ++done / total)) != 0;
        if (!go_on)
            walk_flash_free(walk);
    }
    for (LayerIndexNode* n = itm_index_first(index); go_on && n; n = itm_index_next(n)) {
        if (Item* it = itm_index_item(n))
            ce_list_take(list, pe_from_item(it, app->apertures));
        go_on = ui_progress(kCeCollecting, int(100 * ++done / total)) != 0;
    }
    PEGeom* negative = nullptr;
    if (go_on && pe_first_geom(list)) {
        ui_progress_title(kCeCombining);
        ui_progress(kCeCombining, 1);
        pe_set_meter_callback([](int percent) { return ui_progress(kCeCombining, percent); });
        negative = pe_merge(list, 1);
        pe_set_meter_callback(nullptr);
        go_on = ui_progress_poll() != 0;
    } else {
        pe_delete_geom(list);
    }
    if (go_on && negative) {
        std::vector<PEGeom*> shapes;
        if (pe_is_list(negative)) {
            while (PEGeom* g = pe_first_geom(negative)) {
                if (pe_remove(negative, g) != 0)
                    break;
                shapes.push_back(g);
            }
        } else {
            shapes.push_back(negative);
            negative = nullptr;
        }
        ui_progress_title(kCeMerging);
        go_on = ui_progress(kCeMerging, 1) != 0;
        std::size_t cut = 0;
        for (; go_on && cut < shapes.size(); ++cut) {
            ce_cut_one(run, shapes[cut]);
            pe_delete_geom(shapes[cut]);
            shapes[cut] = nullptr;
            go_on = ui_progress(kCeMerging, int(100 * (cut + 1) / shapes.size())) != 0;
        }
        for (PEGeom* g : shapes)
            pe_delete_geom(g);
    }
    pe_delete_geom(negative);
    return go_on;
}

// A dark layer's data copied onto the working layer, lines of three or more
// vertices as one line per segment, each copy filed; false when cancelled.
bool ce_copy_positive(CeRun& run, LayerRec* layer)
{
    AppState* app = run.app;
    ListHead* refs = lyr_copy_collect(app, run.work, layer);
    if (!refs)
        return true;
    ui_progress_close();
    bool go_on = ui_progress(kCeCopying, 0) != 0;
    long total = 0, done = 0;
    for (auto* r = static_cast<ItemRef*>(refs->first); r; r = r->next)
        ++total;
    while (auto* r = static_cast<ItemRef*>(refs->first)) {
        ref_list_remove(refs, r);
        r->next = nullptr;
        Item* it = ref_item(r);
        if (!go_on) {
            ref_release(r);
            continue;
        }
        if (it && itm_kind(it) == kItemLine && vtx_count(itm_vertices(it)) >= 3) {
            auto* items = static_cast<ListHead*>(r->w1);
            const DrawAttr attr{run.work, it->aperture, it->flags, it->width};
            VertexNode* a = vtx_first(itm_vertices(it));
            for (VertexNode* b = vtx_next(a); b; a = b, b = vtx_next(b)) {
                ListHead* pair = vtx_list_new();
                vtx_append(pair, a->x, a->y, 0);
                vtx_append(pair, b->x, b->y, 0);
                if (Item* seg = itm_add_line(app, items, pair, &attr, nullptr, 1))
                    ce_file(run, ref_make_item(items, seg));
            }
            itm_delete(app, items, it, 1);
            ref_release(r);
        } else {
            ce_file(run, r);
        }
        go_on = ui_progress(kCeCopying, int(100 * ++done / total)) != 0;
    }
    lst_free_head(refs);
    return go_on;
}

// Every line filed within the box joined end to end. A joined line is drawn
// with its D-code, positive: lines drawn with a width of their own or with
// clear polarity would lose it, so they stay single segments.
void ce_join_lines(CeRun& run, const Box& box)
{
    ListHead* lines = lst_new();
    if (!lines)
        return;
    GridCell* cursor = nullptr;
    for (ItemRef* r = spatial_grid_query_first(kCeGrid, box.minx, box.maxy, box.maxx, box.miny, &cursor); r;
         r = grid_query(kCeGrid, box.minx, box.maxy, box.maxx, box.miny, r, &cursor)) {
        Item* it = ref_item(r);
        if (it && itm_kind(it) == kItemLine && it->width < 0 && !(it->flags & 0x02))
            ref_append_new(lines, ref_copy(r));
    }
    if (lines->first)
        join_lines_collect(run.app, lines, 1, 0, 1, kCeJoining, kCeJoining);
    ref_release_list(lines);
    lst_free_head(lines);
}

// Every filed reference released with its shape; the grid emptied.
void ce_clear(CeRun& run)
{
    for (auto& [ref, p] : run.filed)
        pe_delete_geom(p.geom);
    run.filed.clear();
    grid_clear(kCeGrid);
}

void ce_finish(AppState* app)
{
    if (app->command)
        app->command->done = 1;
}

}  // namespace

int mc_conv_composite2layer(AppState* app, int composite, int target)
{
    if (!app)
        return 0;
    Composite* c = comp_find(comp_list(app), composite);
    if (!c) {
        char text[80];
        std::snprintf(text, sizeof text, "Composite specified, C%d, does not exist!", composite + 1);
        ui_message_box_style(app, text, kCeTitle, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        ce_finish(app);
        return 0;
    }
    Box extents{};
    sel_box_empty(&extents);
    bool data = false;
    for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e))
        if (e->layer && sel_layer_extents(app, e->layer, &extents))
            data = true;
    if (!data) {
        ce_finish(app);
        return 0;
    }
    undo_suspend_and_clear(app);
    // the target first, so that the working layer lies above it
    LayerRec* chosen = target >= 0 ? lyr_find(app->current_list, target) : nullptr;
    LayerRec* work = target < 0 || chosen ? lyr_new_last(app->current_list) : nullptr;
    if (!work) {
        undo_pop_recording();
        ce_finish(app);
        return 0;
    }
    LayerRec* result = chosen ? chosen : work;
    if (result == work) {
        char name[24];
        std::snprintf(name, sizeof name, "FromC%d", composite + 1);
        lyr_change_name(work, name);
    }
    char target_label[40];
    lyr_label(result, target_label);
    char status[160];
    std::snprintf(status, sizeof status, "Converting Composite %s onto Layer %s", comp_name(c), target_label);
    ui_status_message(app, status);

    CeRun run{app, work, DrawAttr{work, -1, 0x01, 0}, {}};
    grid_build(kCeGrid, extents.minx, extents.maxy, extents.maxx, extents.miny);
    if (comp_background(c) == 1) {
        Box all{};
        sel_box_empty(&all);
        if (sel_all_extents(app, &all)) {
            const auto grow = [](std::int32_t v, std::int64_t by) { return std::int32_t(v + by); };
            const Box frame{grow(all.minx, -kCeBackgroundMargin), grow(all.maxy, kCeBackgroundMargin),
                            grow(all.maxx, kCeBackgroundMargin), grow(all.miny, -kCeBackgroundMargin)};
            std::vector<ItemRef*> made;
            ce_geom_to_layer(run, pe_poly_from_box(&frame), made);
            for (ItemRef* r : made)
                ce_file(run, r);
        }
    }
    bool go_on = true;
    for (CompositeLayer* e = comp_layer_first(c); go_on && e; e = comp_layer_next(e)) {
        if (!e->layer)
            continue;
        go_on = comp_layer_polarity(e) == -1 ? ce_merge_negative(run, e->layer) : ce_copy_positive(run, e->layer);
    }
    ui_progress_close();
    if (!go_on) {
        ce_clear(run);
        edit_layer_remove_quiet(app, lyr_number(work), 0);
        ui_message_box_style(app, "Conversion process aborted!", kCeTitle, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        undo_pop_recording();
        ce_finish(app);
        return 0;
    }
    ce_join_lines(run, extents);
    ce_clear(run);
    if (result == work) {
        lyr_change_draw_color(work, (lyr_flash_color(work) + 1) % 16);
    } else {
        lyr_copy_offset(app, lyr_number(work), lyr_number(result), 0, 0);
        edit_layer_remove_quiet(app, lyr_number(work), 0);
    }
    app_mark_modified(app);
    char done[160];
    std::snprintf(done, sizeof done,
                  "Convert Composite to Layer Completed!\n\nOriginal composite layers are untouched.\nResult is on Layer %s.",
                  target_label);
    ui_message_box(app, done, kCeTitle);
    ui_redraw_view(app);
    undo_pop_recording();
    ce_finish(app);
    return 1;
}

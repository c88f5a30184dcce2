// Data analysis passes over the layers that are on: per copper layer the
// graphics pass (line widths, item spacing), the pitch pass and the pads pass
// (pad sizes, pad spacing); per NC layer with drills the drills pass
// (smallest drill, drill to trace). Each finding keeps the smallest value.
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "edit/analysis/analysis.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

// At this scale one mil is 12700 units (6350000 / 500).
constexpr std::int32_t kAnaDefaultMargin = 6350000;  // 500 mil: the search reach before any value exists
constexpr std::int32_t kAnaFar = 715000000;          // the database's limit
// The graphics, pitch and pads passes share this one grid, so one pass must be closed before the
// next is opened.
constexpr int kAnaGrid = 0;                          // the spatial grid the passes file their objects in

// One object of a pass: its reference (owned), extents, shapes and net.
struct AnaObject {
    // Released in ana_pass_close; the grid holds a separate copy of the reference, released on its
    // own.
    ItemRef* ref;
    Box box;           // {minx, maxy, maxx, miny}, with width or aperture
    ShapeRec shape;
    // The -1 is remembered so that an object whose conversion failed is not converted again for
    // each neighbour that meets it.
    int shaped;        // 0 not built yet, 1 built, -1 not measurable
    NetRec* net;
    PadNode* pad;      // the temporary pad of a flash; null for items
    // False means no spacing or pitch is measured starting from this object; it is filed in the
    // grid all the same.
    bool in_scope;
};

// The working state of one pass over one layer. Opening builds the grid and both lists, collecting
// fills objects and index, measuring reads them, and closing releases everything, including what a
// failed opening left behind.
struct AnaPass {
    AppState* app = nullptr;
    AnalyzeResults* results = nullptr;
    LayerRec* layer = nullptr;
    Box scope{0, 0, 0, 0};
    int mode = kAnaAll;
    ListHead* copies = nullptr;  // mapped copies of component and symbol graphics
    ListHead* pads = nullptr;    // one temporary pad per flash
    std::vector<AnaObject> objects;
    // Positions are stored rather than pointers because objects may move in memory while the
    // vector grows.
    std::unordered_map<const void*, int> index;  // item or pad -> object
};

// Equal edges count as within, so a box is within itself.
bool ana_box_within(const Box& inner, const Box& outer)
{
    return outer.minx <= inner.minx && inner.maxx <= outer.maxx && outer.miny <= inner.miny &&
           inner.maxy <= outer.maxy;
}

// Shared edges count as meeting: x ranges 0..10 and 10..20 meet when the y ranges do too.
bool ana_boxes_meet(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

// Works in 64 bits and clamps, so a large margin near the coordinate limit cannot wrap round:
// 2147483000 grown by 6350000 becomes 2147483647.
Box ana_grown(const Box& b, std::int64_t by)
{
    auto clamp = [](std::int64_t v) {
        return std::int32_t(v < -2147483647 ? -2147483647 : v > 2147483647 ? 2147483647 : v);
    };
    return Box{clamp(b.minx - by), clamp(b.maxy + by), clamp(b.maxx + by), clamp(b.miny - by)};
}

// a drawn item: mode 0 takes it inside or touching, mode 1 when not wholly inside
bool ana_item_in_scope(const Box& extents, const Box& scope, int mode)
{
    if (mode == kAnaAll)
        return true;
    // An item crossing the scope's edge is taken in both modes: with a scope of 0..100, an item
    // spanning 90..110 meets the scope and is also not wholly inside it.
    const bool inside = ana_box_within(extents, scope);
    if (mode == kAnaOutside)
        return !inside;
    return inside || ana_boxes_meet(extents, scope);
}

// a flash or drill hit: taken when its box crosses the scope's edge, else
// its centre decides
bool ana_pad_in_scope(const Box& object, std::int32_t cx, std::int32_t cy, const Box& scope, int mode)
{
    if (mode == kAnaAll)
        return true;
    // Crossing means the boxes meet and neither holds the other. With a scope of 0..100 in both
    // axes, a pad spanning 95..105 is taken in either mode, while one spanning -50..150 holds the
    // whole scope and is decided by its centre at 50.
    if (ana_boxes_meet(object, scope) && !ana_box_within(object, scope) && !ana_box_within(scope, object))
        return true;
    const bool centre_in = scope.minx <= cx && cx <= scope.maxx && scope.miny <= cy && cy <= scope.maxy;
    return mode == kAnaInside ? centre_in : !centre_in;
}

// the aperture's box at the flash; the point alone without an aperture
Box ana_flash_box(AppState* app, int index, std::int32_t x, std::int32_t y)
{
    // The table gives the box relative to the flash point, so it is shifted by x and y before use.
    Box b{0, 0, 0, 0};
    if (!apt_table_valid_index(app->apertures, index) || !apt_table_entry_box(app->apertures, index, &b))
        return Box{x, y, x, y};
    return Box{b.minx + x, b.maxy + y, b.maxx + x, b.miny + y};
}

void ana_meter_title(char* out, std::size_t size, const char* what, LayerRec* layer)
{
    // Layer numbers count from 0 inside the program and from 1 in the title. A long layer name is
    // cut to the buffer.
    std::snprintf(out, size, "Analyzing %s on layer %d : %s", what, lyr_number(layer) + 1, lyr_name(layer));
}

// Overwrites a finding with a new smallest value. The count and net2 are left alone: callers raise
// the count themselves, and ana_note_spacing sets net2.
void ana_record(AnalyzeResult& r, std::int32_t size, int code, DbPoint p1, DbPoint p2, LayerRec* layer,
                NetRec* net)
{
    r.valid = 1;
    r.size = size;
    r.code = code;
    r.x1 = p1.x;
    r.y1 = p1.y;
    r.x2 = p2.x;
    r.y2 = p2.y;
    r.layer = layer;
    r.net = net;
}

// ---- objects of a pass -----------------------------------------------------------

void ana_add_object(AnaPass& w, ItemRef* ref, const void* key, NetRec* net, PadNode* pad, bool in_scope)
{
    // The reference is owned from here on, whatever happens: it is stored with the object, or
    // released when the extents cannot be had.
    if (!ref)
        return;
    AnaObject o{ref, Box{0, 0, 0, 0}, {}, 0, net, pad, in_scope};
    chk_shape_clear(&o.shape);
    if (!ref_extents(w.app, ref, &o.box)) {
        ref_release(ref);
        return;
    }
    // The grid gets its own copy, so taking an object out of the grid does not touch the reference
    // kept in objects. If filing fails, the object stays in the list but is not found as a
    // neighbour.
    ItemRef* filed = ref_copy(ref);
    if (!grid_insert(kAnaGrid, filed, &o.box))
        ref_release(filed);
    // Must come before the push_back, while the size is still the new object's position.
    w.index[key] = int(w.objects.size());
    w.objects.push_back(o);
}

// Builds the shapes on first use, so objects that no measurement reaches cost nothing here.
bool ana_shape(AnaPass& w, AnaObject& o)
{
    if (o.shaped == 0)
        o.shaped = chk_item_to_shapes(w.app, o.ref, &o.shape) ? 1 : -1;
    return o.shaped == 1;
}

// Finds the object behind a reference from the grid. Filed references are copies, so their own
// addresses are no use as keys; the pad or item they point to is. The result points into the
// vector and holds until another object is added.
AnaObject* ana_object_of(AnaPass& w, ItemRef* filed)
{
    PadNode* pad = ref_pad(filed);
    const void* key = pad ? static_cast<const void*>(pad) : static_cast<const void*>(ref_item(filed));
    const auto found = w.index.find(key);
    return found == w.index.end() ? nullptr : &w.objects[std::size_t(found->second)];
}

// The box must be the one the object was filed with, since the grid is searched by it. The
// reference handed back is the grid's copy, released here.
void ana_unfile(AnaObject& o)
{
    if (ItemRef* filed = grid_remove(kAnaGrid, o.ref, &o.box))
        ref_release(filed);
}

// The walked Item itself, or for component and symbol graphics a copy
// mapped into place (kept in the pass's copy list).
Item* ana_walked_item(AnaPass& w, ItemWalk* cursor, const WalkDesc& d, bool* copied)
{
    Item* item = walk_items_current(cursor);
    Component* component = walk_items_component(cursor);
    *copied = false;
    // Graphics that belong to no component or symbol already lie in place and are used directly,
    // without a copy.
    if (!item || (!component && !walk_items_symbol_inst(cursor) && !walk_items_panel_symbol(cursor)))
        return item;
    *copied = true;
    const int kind = walk_desc_kind(&d);
    if (kind == kItemLine || kind == kItemPoly) {
        // Lines and polygons are rebuilt from a copy of the walk's vertices, with the original's
        // attributes but on the layer of this pass.
        ListHead* vertices = walk_item_vertices_copy(cursor);
        if (!vertices)
            return nullptr;
        DrawAttr a{};
        itm_get_attr(item, &a);
        a.layer = w.layer;
        Item* copy = kind == kItemLine ? itm_add_line(w.app, w.copies, vertices, &a, nullptr, 0)
                                       : itm_add_poly(w.app, w.copies, vertices, &a, 1, 0, nullptr, 0);
        // On success the new item takes over the vertex list; on failure the list still belongs to
        // this function and is freed.
        if (!copy)
            vtx_list_free(vertices, 1);
        return copy;
    }
    return itm_copy_transform(w.app, item, component, w.copies, nullptr, 0, 0, 0);
}

// a reference to the walked Item (its list: the copies', else the design's)
ItemRef* ana_item_ref(AnaPass& w, Item* item, bool copied)
{
    return ref_make_item(copied ? w.copies : dsn_item_list(w.app), item);
}

// Turns flashes into temporary pads so that they can be referenced, filed in the grid and
// converted to shapes just like drawn items. Flashes outside the scope are collected too, marked
// as such.
void ana_collect_pads(AnaPass& w)
{
    FlashWalk* cursor = nullptr;
    WalkFlash f{};
    for (int s = walk_flash_first(w.app, w.layer, &cursor, &f); s == kWalkDelivered;
         s = walk_flash_next(w.app, cursor, &f)) {
        PadNode* pad = pad_new_unjournalled(w.pads, f.x, f.y, w.layer, f.aperture);
        if (!pad)
            continue;
        pad->net = walk_flash_net(cursor);
        const Box b = ana_flash_box(w.app, f.aperture, f.x, f.y);
        ana_add_object(w, ref_make_pad(pad), pad, pad->net, pad, ana_pad_in_scope(b, f.x, f.y, w.scope, w.mode));
    }
}

// Prepares the grid and both lists. On false the caller must still call ana_pass_close, since the
// grid or one of the lists may already exist.
bool ana_pass_open(AnaPass& w, AppState* app, AnalyzeResults* results, LayerRec* layer, const Box& extents,
                   const Box& scope, int mode)
{
    w.app = app;
    w.results = results;
    w.layer = layer;
    w.scope = scope;
    w.mode = mode;
    Box e = extents;
    // ana_run hands in an inverted box that is widened by the layer's contents, so minimum above
    // maximum means nothing was added. The grid is then built over a box of one unit.
    if (e.minx > e.maxx || e.miny > e.maxy)
        e = Box{0, 1, 1, 0};  // an empty layer
    // When the grid cannot be built it is initialised afresh and tried once more before the pass
    // gives up.
    if (!grid_build(kAnaGrid, e.minx, e.maxy, e.maxx, e.miny)) {
        grid_init();
        if (!grid_build(kAnaGrid, e.minx, e.maxy, e.maxx, e.miny))
            return false;
    }
    w.copies = lst_new_counted();
    w.pads = lst_new_counted();
    return w.copies && w.pads;
}

// frees the grid's references, the objects, the copies and the temporary pads
void ana_pass_close(AnaPass& w)
{
    // References go first, the grid's and then the objects', because they point to the copies and
    // temporary pads deleted below.
    grid_clear(kAnaGrid);
    for (AnaObject& o : w.objects)
        ref_release(o.ref);
    w.objects.clear();
    w.index.clear();
    // Both lists may be null here after an opening that failed at the grid.
    if (w.copies) {
        itm_list_delete_all(w.app, w.copies, 0);
        lst_free_head(w.copies);
    }
    if (w.pads)
        pad_list_free_plain(w.pads);
    // Cleared so that closing twice does not free the lists twice.
    w.copies = w.pads = nullptr;
}

// ---- spacing ---------------------------------------------------------------------

// The object against its grid neighbours of another net; in a design
// without nets against every neighbour.
void ana_spacing(AnaPass& w, AnaObject& o)
{
    if (!ana_options()->space || !o.in_scope)
        return;
    // An object without a net is compared only when the design has no nets at all, and then
    // against every neighbour. In a design with nets it is passed over.
    const bool every = !o.net;
    if (every && net_first(w.app))
        return;
    if (!ana_shape(w, o))
        return;
    // The search reaches no farther than the smallest spacing found so far, as anything beyond
    // could not replace it. The box stays fixed while this object's query runs; a smaller finding
    // narrows the search from the next object on.
    const Box q = ana_grown(o.box, ana_search_margin(&w.results->record[kAnaSpacing]));
    GridCell* cell = nullptr;
    for (ItemRef* r = spatial_grid_query_first(kAnaGrid, q.minx, q.maxy, q.maxx, q.miny, &cell); r;
         r = grid_query(kAnaGrid, q.minx, q.maxy, q.maxx, q.miny, r, &cell)) {
        AnaObject* n = ana_object_of(w, r);
        // The box test is cheap and drops candidates out of reach before their shapes are built.
        if (!n || n == &o || !ana_boxes_meet(n->box, q))
            continue;
        // Neighbours on the same net may touch, and those without a net are not judged against one
        // that has a net.
        if (!every && (!n->net || n->net == o.net))
            continue;
        if (!ana_shape(w, *n))
            continue;
        DbPoint a{}, b{};
        const std::int32_t d = chk_shape_distance(w.app, &o.shape, &n->shape, &a, &b);
        if (d == kChkNothing)
            continue;
        ana_note_spacing(w.results, d, a, b, w.layer, every ? nullptr : o.net, every ? nullptr : n->net);
    }
}

// Each object of the list taken out of the grid (so a pair is measured once)
// and measured; Cancel in the meter ends the loop.
template <typename Step>
void ana_measure_loop(AnaPass& w, const char* what, bool pads_only, int count, Step step)
{
    char title[160];
    ana_meter_title(title, sizeof title, what, w.layer);
    ui_progress(title, 0);
    int done = 0, shown = 0;
    // With objects A, B and C, A is measured against B and C, B against C, and C against nothing,
    // because each has left the grid before its own step. With pads_only the drawn items are
    // skipped before that and stay filed as neighbours throughout.
    for (std::size_t i = 0; i < w.objects.size(); ++i) {
        AnaObject& o = w.objects[i];
        if (pads_only && !o.pad)
            continue;
        ana_unfile(o);
        step(o);
        ++done;
        // The product is formed in 64 bits, so it cannot overflow with many objects: 50 of 200
        // gives 25. The meter is called only when the percentage changes.
        const int percent = count > 0 ? int(std::int64_t(done) * 100 / count) : 100;
        if (percent != shown) {
            shown = percent;
            // The objects still filed at a cancel are cleared with the grid when the pass closes.
            // Findings made so far are kept.
            if (!ui_progress(title, percent))
                break;
        }
    }
    ui_progress(title, -1);
}

// ---- widths and pad sizes ----------------------------------------------------------

void ana_width_note(AnaPass& w, const WalkDesc& d, NetRec* net, DbPoint at)
{
    if (d.width >= 0 || !apt_table_valid_index(w.app->apertures, d.aperture))
        return;  // drawn with an explicit width, or no valid D-code
    // Items on a net count as traces, those without a net as plain lines; each group has its own
    // record.
    AnalyzeResult& r = w.results->record[net ? kAnaTrace : kAnaLine];
    ++r.count;
    const std::int32_t size = apt_max_dimension(apt_table_get(w.app->apertures, d.aperture));
    // Strictly smaller, so the first of several equal widths keeps its position.
    if (size < r.size)
        ana_record(r, size, d.aperture, at, DbPoint{0, 0}, w.layer, net);
}

// Chooses the point at which a width is reported: a line's first vertex, an arc's start, or a
// circle's leftmost point, so centre x 1000 with radius 300 gives 700. A polygon is judged by its
// fill lines, each noted and counted separately.
void ana_item_width(AnaPass& w, ItemWalk* cursor, const WalkDesc& d, NetRec* net)
{
    WalkVertex v{};
    switch (walk_desc_kind(&d)) {
    case kItemLine:
        if (walk_item_vertex_first(cursor, &v) == kWalkDelivered)
            ana_width_note(w, d, net, DbPoint{v.x, v.y});
        break;
    case kItemCircle: ana_width_note(w, d, net, DbPoint{d.centre.x - d.radius, d.centre.y}); break;
    case kItemArc: ana_width_note(w, d, net, d.start); break;
    case kItemPoly: {
        WalkDesc fill{};
        for (int s = walk_poly_fill_line_first(w.app, cursor, &fill); s == kWalkDelivered;
             s = walk_poly_fill_line_next(w.app, cursor, &fill))
            if (walk_fill_item_vertex_first(cursor, &v) == kWalkDelivered)
                ana_width_note(w, fill, net, DbPoint{v.x, v.y});
        break;
    }
    default: break;  // rectangles and texts
    }
}

void ana_pad_sizes(AnaPass& w, const WalkFlash& f, NetRec* net)
{
    if (!apt_table_valid_index(w.app->apertures, f.aperture))
        return;
    Aperture* a = apt_table_get(w.app->apertures, f.aperture);
    const DbPoint at{f.x, f.y}, none{0, 0};
    AnalyzeResult* r = w.results->record;
    // Round pads are judged by their diameter alone and never reach the three surface pad records
    // below.
    if (apt_is_type(a, 1)) {
        ++r[kAnaPadRound].count;
        const std::int32_t d = apt_size_x(a);
        if (d < r[kAnaPadRound].size)
            ana_record(r[kAnaPadRound], d, f.aperture, at, none, w.layer, net);
        return;
    }
    if (!apt_is_smd(a))
        return;  // thermals, donuts, targets
    ++r[kAnaSmdArea].count;
    ++r[kAnaSmdWidth].count;
    ++r[kAnaSmdLength].count;
    const std::int32_t sx = apt_size_x(a), sy = apt_size_y(a);
    // Width is the shorter side and length the longer, whichever way the pad lies: 600 by 2400 and
    // 2400 by 600 both give width 600 and length 2400.
    const std::int32_t width = sx >= sy ? sy : sx, length = sx >= sy ? sx : sy;
    // The area needs 64 bits: sides of 100000 and 50000 already give 5000000000, beyond a 32-bit
    // value.
    const std::int64_t area = std::int64_t(width) * length;
    if (width < r[kAnaSmdWidth].size)
        ana_record(r[kAnaSmdWidth], width, f.aperture, at, none, w.layer, net);
    if (length < r[kAnaSmdLength].size)
        ana_record(r[kAnaSmdLength], length, f.aperture, at, none, w.layer, net);
    // Areas are compared through the 64-bit field, because the record's own size is capped at
    // kAnaUnset and could not tell two larger areas apart.
    if (area < w.results->smd_area) {
        w.results->smd_area = area;
        ana_record(r[kAnaSmdArea], std::int32_t(area > kAnaUnset ? kAnaUnset : area), f.aperture, at, none,
                   w.layer, net);
    }
}

// ---- the passes of a copper layer -----------------------------------------------------

void ana_pass_graphics(AppState* app, AnalyzeResults* results, LayerRec* layer, const Box& extents,
                       const Box& scope, int mode)
{
    AnaPass w;
    // Closed even after a failed opening, to release whatever part of it succeeded.
    if (!ana_pass_open(w, app, results, layer, extents, scope, mode)) {
        ana_pass_close(w);
        return;
    }
    ItemWalk* cursor = nullptr;
    WalkDesc d{};
    for (int s = walk_items_first(app, layer, &cursor, &d); s == kWalkDelivered;
         s = walk_items_next(app, cursor, &d)) {
        Box b{0, 0, 0, 0};
        walk_desc_extents(&b, app, &d);
        auto* net = static_cast<NetRec*>(walk_items_node_owner(cursor));
        const bool in_scope = ana_item_in_scope(b, scope, mode);
        // Widths are noted during the walk, while the cursor still stands on the item whose
        // vertices are read. Spacing has to wait until the whole layer is filed.
        if (in_scope)
            ana_item_width(w, cursor, d, net);
        bool copied = false;
        if (Item* item = ana_walked_item(w, cursor, d, &copied))
            ana_add_object(w, ana_item_ref(w, item, copied), item, net, nullptr, in_scope);
    }
    ana_measure_loop(w, "Graphics", false, int(w.objects.size()), [&](AnaObject& o) { ana_spacing(w, o); });
    ana_pass_close(w);
}

// Measures from pad centre to pad centre between surface pads, whatever their nets, so no shapes
// are needed.
void ana_pitch_step(AnaPass& w, AnaObject& o)
{
    ApertureTable* table = w.app->apertures;
    if (!ana_options()->space || !o.in_scope || !apt_table_entry_is_smd(table, o.pad->dcode))
        return;
    AnalyzeResult& r = w.results->record[kAnaPitch];
    ++r.count;
    // The margin is added to the pad's box rather than its centre, so the search covers at least
    // the smallest pitch found so far.
    const Box q = ana_grown(ana_flash_box(w.app, o.pad->dcode, o.pad->x, o.pad->y), ana_search_margin(&r));
    GridCell* cell = nullptr;
    for (ItemRef* f = spatial_grid_query_first(kAnaGrid, q.minx, q.maxy, q.maxx, q.miny, &cell); f;
         f = grid_query(kAnaGrid, q.minx, q.maxy, q.maxx, q.miny, f, &cell)) {
        AnaObject* n = ana_object_of(w, f);
        if (!n || !n->pad || n == &o || !apt_table_entry_is_smd(table, n->pad->dcode))
            continue;
        const std::int32_t d = geo_distance(o.pad->x, o.pad->y, n->pad->x, n->pad->y);
        // Pads stacked on the same centre give 0 and are not a pitch.
        if (d >= 1 && d < r.size)
            ana_record(r, d, o.pad->dcode, DbPoint{o.pad->x, o.pad->y}, DbPoint{n->pad->x, n->pad->y}, w.layer,
                       o.pad->net);
    }
}

void ana_pass_pitch(AppState* app, AnalyzeResults* results, LayerRec* layer, const Box& extents, const Box& scope,
                    int mode)
{
    AnaPass w;
    if (ana_pass_open(w, app, results, layer, extents, scope, mode)) {
        ana_collect_pads(w);
        ana_measure_loop(w, "Pads", true, int(w.objects.size()), [&](AnaObject& o) { ana_pitch_step(w, o); });
    }
    ana_pass_close(w);
}

void ana_pass_pads(AppState* app, AnalyzeResults* results, LayerRec* layer, const Box& extents, const Box& scope,
                   int mode)
{
    AnaPass w;
    if (!ana_pass_open(w, app, results, layer, extents, scope, mode)) {
        ana_pass_close(w);
        return;
    }
    ana_collect_pads(w);
    // Taken before the drawn items are added, so that the meter, which advances by pads alone,
    // ends at 100 percent.
    const int flashes = int(w.objects.size());
    ItemWalk* cursor = nullptr;
    WalkDesc d{};
    for (int s = walk_items_first(app, layer, &cursor, &d); s == kWalkDelivered;
         s = walk_items_next(app, cursor, &d)) {
        bool copied = false;
        // Items are filed purely as neighbours for the pads: they are marked out of scope, and the
        // loop below measures from pads only. Spacing between two items belongs to the graphics
        // pass.
        if (Item* item = ana_walked_item(w, cursor, d, &copied))
            ana_add_object(w, ana_item_ref(w, item, copied), item,
                           static_cast<NetRec*>(walk_items_node_owner(cursor)), nullptr, false);
    }
    FlashWalk* flash = nullptr;
    WalkFlash f{};
    for (int s = walk_flash_first(app, layer, &flash, &f); s == kWalkDelivered;
         s = walk_flash_next(app, flash, &f)) {
        NetRec* net = walk_flash_net(flash);
        // Flashes without a net are left out of the size records and their counts.
        if (net && ana_pad_in_scope(ana_flash_box(app, f.aperture, f.x, f.y), f.x, f.y, scope, mode))
            ana_pad_sizes(w, f, net);
    }
    ana_measure_loop(w, "Pads", true, flashes, [&](AnaObject& o) { ana_spacing(w, o); });
    ana_pass_close(w);
}

// ---- the drills pass of an NC layer -----------------------------------------------------

bool ana_is_drill_kind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 8; }

// the hit against every drawn item of the copper layers that are on
void ana_drill_to_trace(AppState* app, AnalyzeResults* results, LayerRec* nc_layer, NcPath* path, NcLoc* loc,
                        std::int32_t tool)
{
    AnalyzeResult& r = results->record[kAnaDrillToTrace];
    ItemRef* drill = ref_make_nc_vertex(nc_layer, path, loc);
    ShapeRec hole{};
    chk_shape_clear(&hole);
    if (!drill || !chk_item_to_shapes(app, drill, &hole)) {
        ref_release(drill);
        return;
    }
    const DbPoint at = nc_loc_point(loc);
    for (LayerRec* l = lyr_first_on(app->current_list); l; l = lyr_next_on(l)) {
        if (!ana_layer_is_copper(l))
            continue;
        // Serves here just to carry the layer and the copy list into ana_walked_item. No grid is
        // built, so the list is freed by hand below instead of through ana_pass_close.
        AnaPass w;
        w.app = app;
        w.layer = l;
        w.copies = lst_new_counted();
        ItemWalk* cursor = nullptr;
        WalkDesc d{};
        for (int s = walk_items_first(app, l, &cursor, &d); s == kWalkDelivered;
             s = walk_items_next(app, cursor, &d)) {
            Box b{0, 0, 0, 0};
            walk_desc_extents(&b, app, &d);
            const std::int64_t reach = r.size < 1 || r.size > kAnaFar ? kAnaFar : r.size;
            const Box q = ana_grown(b, std::int64_t(tool) + reach / 2);
            if (at.x < q.minx || at.x > q.maxx || at.y < q.miny || at.y > q.maxy)
                continue;
            bool copied = false;
            Item* item = ana_walked_item(w, cursor, d, &copied);
            ItemRef* ref = item ? ana_item_ref(w, item, copied) : nullptr;
            ShapeRec shape{};
            chk_shape_clear(&shape);
            if (ref && chk_item_to_shapes(app, ref, &shape)) {
                DbPoint p1{}, p2{};
                const std::int32_t dist = chk_shape_distance(app, &hole, &shape, &p1, &p2);
                // A hole that touches or overlaps the item gives no finding. The record keeps the
                // item's aperture as its code and the copper layer, not the NC layer.
                if (dist >= 1 && dist < r.size)
                    ana_record(r, dist, d.aperture, p1, p2, l, nullptr);
            }
            // Released before the copies are deleted at the end of the layer, since it may point
            // to one of them.
            ref_release(ref);
        }
        if (w.copies) {
            itm_list_delete_all(app, w.copies, 0);
            lst_free_head(w.copies);
        }
    }
    ref_release(drill);
}

// The hit against every flash of the copper layers that are on whose
// aperture box at the flash holds the hit position (edges included).
void ana_annular_ring(AppState* app, AnalyzeResults* results, DbPoint at, std::int32_t tool)
{
    AnalyzeResult& r = results->record[kAnaAnnular];
    for (LayerRec* l = lyr_first_on(app->current_list); l; l = lyr_next_on(l)) {
        if (!ana_layer_is_copper(l))
            continue;
        FlashWalk* flash = nullptr;
        WalkFlash f{};
        for (int s = walk_flash_first(app, l, &flash, &f); s == kWalkDelivered;
             s = walk_flash_next(app, flash, &f)) {
            if (!apt_table_valid_index(app->apertures, f.aperture))
                continue;
            const Box b = ana_flash_box(app, f.aperture, f.x, f.y);
            // A hit outside the pad's box is not drilled into this pad, so no ring is measured.
            if (at.x < b.minx || at.x > b.maxx || at.y < b.miny || at.y > b.maxy)
                continue;
            DbPoint points[2]{};
            std::int32_t ring = 0;
            const int flag = ana_ring_width(app, f.aperture, DbPoint{f.x, f.y}, tool, at, points, &ring);
            // A ring of 0 is accepted even without the flag, as it means the drill leaves no
            // copper. Once 0 is recorded nothing can replace it, because the comparison is strict.
            if ((flag || ring == 0) && ring >= 0 && ring < r.size)
                ana_record(r, ring, f.aperture, points[0], points[1], l, nullptr);
        }
    }
}

void ana_drill_hit(AppState* app, AnalyzeResults* results, const Box& scope, int mode, LayerRec* layer,
                   NcPath* path, NcLoc* loc)
{
    const DbPoint at = nc_loc_point(loc);
    const std::int32_t tool = nc_path_tool_size(layer, path);
    // The hole's box around the hit, which the scope test treats just like a flash: a hole
    // crossing the scope's edge is taken in both modes.
    const Box hit{at.x - tool / 2, at.y + tool / 2, at.x + tool / 2, at.y - tool / 2};
    if (!ana_pad_in_scope(hit, at.x, at.y, scope, mode))
        return;
    if (ana_options()->annular)
        ana_annular_ring(app, results, at, tool);
    if (ana_options()->drill_to_line)
        ana_drill_to_trace(app, results, layer, path, loc, tool);
    AnalyzeResult& r = results->record[kAnaDrill];
    // Here the code holds the path's tool, not an aperture as in the other records.
    if (tool < r.size)
        ana_record(r, tool, nc_path_tool(path), at, DbPoint{0, 0}, layer, nullptr);
}

void ana_pass_drills(AppState* app, AnalyzeResults* results, const Box& scope, int mode, LayerRec* layer)
{
    // A first walk counts the hits so that the meter has a total; it must select paths by the same
    // test as the walk below.
    std::int64_t total = 0;
    for (NcPath* p = nc_layer_first_pcb_path(layer); p; p = nc_path_next_pcb(layer->nc_paths, p))
        if (ana_is_drill_kind(nc_path_kind(p)))
            for (NcLoc* l = nc_loc_first(p); l; l = nc_loc_next(l))
                ++total;
    char title[160];
    ana_meter_title(title, sizeof title, "Drills", layer);
    ui_progress(title, 0);
    std::int64_t k = 0;
    int shown = 0;
    for (NcPath* p = nc_layer_first_pcb_path(layer); p; p = nc_path_next_pcb(layer->nc_paths, p)) {
        if (!ana_is_drill_kind(nc_path_kind(p)))
            continue;
        for (NcLoc* l = nc_loc_first(p); l; l = nc_loc_next(l)) {
            ana_drill_hit(app, results, scope, mode, layer, p, l);
            // Counts in steps of 100 so that dividing by the total gives the percentage directly:
            // after 3 of 8 hits, 300 / 8 is 37.
            k += 100;
            const int percent = total ? int(k / total) : 100;
            if (percent != shown) {
                shown = percent;
                ui_progress(title, percent);  // this pass runs to its end
            }
        }
    }
    ui_progress(title, -1);
}

// 1 when nothing of the pad at the flash lies outside the drill at the hit
int ana_drill_swallows_pad(Aperture* pad, DbPoint flash, Aperture* drill, DbPoint hit)
{
    // Places copies of both outlines at their positions and subtracts the hole from the pad; an
    // empty remainder means the pad is gone. When either outline is missing the answer is 0.
    PEGeom* mine = pe_move_copy(apt_pe_outline(pad), flash.x, flash.y);
    PEGeom* hole = pe_move_copy(apt_pe_outline(drill), hit.x, hit.y);
    int swallowed = 0;
    if (mine && hole) {
        PEGeom* rest = pe_subtract(mine, hole);
        swallowed = rest ? 0 : 1;
        pe_delete_geom(rest);
    }
    pe_delete_geom(mine);
    pe_delete_geom(hole);
    return swallowed;
}

}  // namespace

int ana_layer_is_copper(LayerRec* layer)
{
    // A null layer gets type -1, which matches none of the copper types.
    const int type = layer ? lyr_type(layer) : -1;
    return type == 0 || type == 1 || type == 3 || type == 14;
}

std::int32_t ana_search_margin(const AnalyzeResult* record)
{
    // The smallest value so far is enough as a reach, since a farther neighbour could not improve
    // on it.
    return record->valid ? record->size : kAnaDefaultMargin;
}

int ana_note_spacing(AnalyzeResults* results, std::int32_t distance, DbPoint p1, DbPoint p2, LayerRec* layer,
                     NetRec* net, NetRec* net2)
{
    AnalyzeResult& r = results->record[kAnaSpacing];
    if (distance <= 0 || distance >= r.size)
        return 0;  // touching objects never count; equal distances keep the first
    // The record's own code is passed back in, so it stays unchanged: a spacing lies between two
    // objects and has no single aperture.
    ana_record(r, distance, r.code, p1, p2, layer, net);
    r.net2 = net2;
    return 1;
}

int ana_run(AppState* app, AnalyzeResults* results, const Box* box, int mode)
{
    // Comes before the argument check, so a call that returns 0 has cleared the earlier results
    // too.
    ana_results_reset();
    if (!app || !results || !box)
        return 0;
    // the passes' temporary copies are no edit of the design
    const int recording = undo_recording();
    // Switched off for all passes and restored after the loop. A return added in between would
    // leave recording off.
    undo_set_recording(0);
    for (LayerRec* l = lyr_first_on(app->current_list); l; l = lyr_next_on(l)) {
        if (ana_layer_is_copper(l)) {
            // Starts inverted, minimum at the far limit and maximum at the opposite one, so that
            // the first extents added replace it. If it stays inverted, ana_pass_open treats the
            // layer as empty.
            Box extents{kAnaFar, -kAnaFar, -kAnaFar, kAnaFar};
            sel_layer_extents(app, l, &extents);
            ana_pass_graphics(app, results, l, extents, *box, mode);
            // The pitch option is tested here, while the space option is tested inside the
            // measuring steps; the graphics and pads passes therefore run without it too, for
            // widths and pad sizes.
            if (ana_options()->pitch)
                ana_pass_pitch(app, results, l, extents, *box, mode);
            ana_pass_pads(app, results, l, extents, *box, mode);
        } else if (nc_layer_has_drills(app, l)) {
            ana_pass_drills(app, results, *box, mode, l);
        }
    }
    undo_set_recording(recording);
    return 1;
}

int ana_ring_width(AppState* app, int dcode, DbPoint flash, std::int32_t tool, DbPoint hit, DbPoint points[2],
                   std::int32_t* distance)
{
    Aperture* pad = app && apt_table_valid_index(app->apertures, dcode) ? apt_table_get(app->apertures, dcode)
                                                                        : nullptr;
    // The hole is stood in for by a temporary round aperture of the tool's size, so the pad and
    // the drill can be compared by the same aperture routines.
    Aperture* drill = app && tool > 0 ? apt_temp_round(app->temp_apertures, tool) : nullptr;
    std::int32_t d = kAnaFar;
    int flag = apt_distance(pad, drill, flash.x, flash.y, hit.x, hit.y, points, &d);
    // A positive distance between the edges does not prove a ring. A round pad of 400000 under a
    // centred drill of 600000 has edges 100000 apart, yet no copper is left, so the distance
    // becomes 0.
    if (pad && drill && d > 0 && ana_drill_swallows_pad(pad, flash, drill, hit)) {
        // the drill breaks out all round: no ring is left, marked where the
        // pad comes nearest the drill's edge
        d = 0;
        flag = 1;
        if (points)
            points[1] = points[0];
    }
    // Both outputs may be null when the caller wants just the flag.
    if (distance)
        *distance = d;
    return flag;
}

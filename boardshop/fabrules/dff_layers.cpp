// Layer data into the rule database: a layer's items and flashes, whole or
// inside a window, as copper (with thermals for a tie-width key) or mask
// records on the layer's database layer, and a composite's layers into its
// composite layer, under a progress meter that the user can cancel; a
// window with one flash replaced for the thermal rotation test; the
// negative mark and the clearing of a layer's results.
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"

#include <algorithm>
#include <vector>

#include "dff_records.h"

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"
#include "checks/checks.h"
#include "display/text/text_style.h"
#include "edit/edit.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "tools/tools.h"

namespace {

constexpr std::int32_t kDffLoadWhole = 715000000;

// The progress of one conversion: 100 per object over the count; nothing
// without a meter.
struct DffLoadMeter {
    bool on = false;
    long total = 0;
    long value = 0;
    // false when the user cancelled
    bool advance()
    {
        if (!on)
            return true;
        value += 100;
        const int percent = total > 0 ? int(std::min<long>(100, value / total)) : 100;
        return ui_progress(nullptr, percent) != 0;
    }
};

bool dffload_blank(const char* text)
{
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

// The layer's database number; -1 for a layer the database has no room for
// (it was made after the database), which the callers take as a cancel.
long dffload_number(LayerRec* layer)
{
    RuleDb* db = dff_db_current();
    if (!db || !layer || layer->number < 0 || layer->number >= db->GetLayerCount())
        return -1;
    return layer->number;
}

// The walks over the whole layer or a window of it.
struct DffLoadWalk {
    AppState* app;
    LayerRec* layer;
    const Box* window;  // null: the whole layer
    int first_item(ItemWalk** c, WalkDesc* d) const
    {
        return window ? walk_items_first_in_box(app, layer, c, d, window->minx, window->maxy, window->maxx,
                                                window->miny)
                      : walk_items_first(app, layer, c, d);
    }
    int first_flash(FlashWalk** c, WalkFlash* f) const
    {
        return window ? walk_flash_first_in_box(app, layer, c, f, window->minx, window->maxy, window->maxx,
                                                window->miny)
                      : walk_flash_first(app, layer, c, f);
    }
};

long dffload_count(const DffLoadWalk& w)
{
    long n = 0;
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int s = w.first_item(&items, desc); s == kWalkDelivered; s = walk_items_next(w.app, items, desc))
        ++n;
    delete desc;
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    for (int s = w.first_flash(&flashes, &f); s == kWalkDelivered; s = walk_flash_next(w.app, flashes, &f))
        ++n;
    return n;
}

// The largest size of the apertures the layer uses.
std::int32_t dffload_largest_aperture(const DffLoadWalk& w)
{
    std::int32_t largest = 0;
    auto take = [&](std::int32_t index) {
        Aperture* a = index >= 0 ? apt_table_get(w.app->apertures, index) : nullptr;
        if (a)
            largest = std::max({largest, apt_extent_width(a), apt_extent_height(a)});
    };
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int s = walk_items_first(w.app, w.layer, &items, desc); s == kWalkDelivered;
         s = walk_items_next(w.app, items, desc))
        if (desc->width < 0)
            take(desc->aperture);
    delete desc;
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    for (int s = walk_flash_first(w.app, w.layer, &flashes, &f); s == kWalkDelivered;
         s = walk_flash_next(w.app, flashes, &f))
        take(f.aperture);
    return largest;
}

// The walked element converted by its kind, as the walk placed it.
void dffload_walked(AppState* app, ItemWalk* cursor, WalkDesc* d, long layer, int copper)
{
    Item it{};
    it.kind = d->kind;
    it.aperture = d->aperture;
    it.flags = std::uint8_t(d->flags);
    it.width = d->width;
    switch (d->kind & 0x3F) {
    case kItemLine: {
        ListHead* vertices = walk_item_vertices_copy(cursor);
        it.u.line.vertices = vertices;
        dff_convert_item(app, &it, layer, copper, 0);
        if (vertices)
            vtx_list_free(vertices, 1);
        return;
    }
    case kItemRect:
        it.u.rect = {d->rect.minx, d->rect.maxy, d->rect.maxx, d->rect.miny};
        break;
    case kItemCircle:
        it.u.circle = {d->centre.x, d->centre.y, d->radius};
        break;
    case kItemArc:
        it.u.arc = {d->centre.x, d->centre.y, d->radius, d->start.x, d->start.y, d->end.x, d->end.y};
        break;
    case kItemText: {
        ListHead* strokes = gbr_stroke_walk_text(app, d);
        for (Item* s = strokes ? itm_first(strokes) : nullptr; s; s = itm_next(s))
            dff_convert_item(app, s, layer, copper, 0);
        if (strokes)
            txt_strokes_free(app, strokes);
        return;
    }
    case kItemPoly:
        if (d->subtype == 0) {
            // the polygon with its voids as the walk placed it, unjournalled
            const DrawAttr attr{nullptr, d->aperture, std::int32_t(d->flags), d->width};
            undo_push_recording(0);
            ListHead* list = walk_poly_to_new_list(app, &attr, cursor);
            for (Item* p = list ? itm_first(list) : nullptr; p; p = itm_next(p))
                dff_convert_item(app, p, layer, copper, 0);
            if (list)
                itm_list_free(list);
            undo_pop_recording();
        } else if (d->subtype == 1) {
            auto* line = new WalkDesc{};
            for (int s = walk_poly_fill_line_first(app, cursor, line); s == kWalkDelivered;
                 s = walk_poly_fill_line_next(app, cursor, line)) {
                Item f{};
                f.kind = kItemLine;
                f.aperture = line->aperture;
                f.flags = std::uint8_t(line->flags);
                f.width = line->width;
                f.u.line.vertices = walk_fill_item_vertices_copy(cursor);
                dff_convert_item(app, &f, layer, copper, 0);
                if (f.u.line.vertices)
                    vtx_list_free(f.u.line.vertices, 1);
            }
            delete line;
            WalkFlash pad{};
            for (int s = walk_poly_fill_pad_first(app, cursor, &pad); s == kWalkDelivered;
                 s = walk_poly_fill_pad_next(app, cursor, &pad))
                dff_convert_flash(app, apt_table_get(app->apertures, pad.aperture), pad.x, pad.y, layer, copper);
        }
        return;
    default:
        return;
    }
    dff_convert_item(app, &it, layer, copper, 0);
}

// The window grown on every side, kept within the coordinate range.
Box dffload_grown(const Box& window, std::int64_t g)
{
    auto clamp = [](std::int64_t v) {
        return std::int32_t(std::clamp<std::int64_t>(v, -kDffLoadWhole, kDffLoadWhole));
    };
    return Box{clamp(std::int64_t(window.minx) - g), clamp(std::int64_t(window.maxy) + g),
               clamp(std::int64_t(window.maxx) + g), clamp(std::int64_t(window.miny) - g)};
}

void dffload_open_meter(DffLoadMeter& meter, const char* title)
{
    if (dffload_blank(title))
        return;
    ui_progress_close();
    ui_progress(title, 0);
    meter.on = true;
}

// The walk's items, then its flashes, into database layer `number`; a flash
// gets a thermal of its aperture's template for a non-zero key. With a
// replaced flash only the flash at its place with its D-code is flashed with
// the replacement and gets the thermal. False when the meter was cancelled.
struct DffLoadSwap {
    std::int32_t x, y;
    int aperture, replacement;
};
bool dffload_convert(AppState* app, const DffLoadWalk& w, long number, int key, int copper, DffLoadMeter& meter,
                     const DffLoadSwap* swap = nullptr, LayerRec* target = nullptr)
{
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    bool cancelled = false;
    for (int s = w.first_item(&items, desc); s == kWalkDelivered; s = walk_items_next(app, items, desc)) {
        dffload_walked(app, items, desc, number, copper);
        if (!meter.advance()) {
            walk_items_free(items);
            cancelled = true;
            break;
        }
    }
    delete desc;
    if (cancelled)
        return false;
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    RuleDb* db = dff_db_current();
    for (int s = w.first_flash(&flashes, &f); s == kWalkDelivered; s = walk_flash_next(app, flashes, &f)) {
        int index = f.aperture;
        bool thermal = key != 0 && copper;
        if (swap) {
            const bool hit = f.x == swap->x && f.y == swap->y && f.aperture == swap->aperture;
            index = hit ? swap->replacement : f.aperture;
            thermal = thermal && hit;
        }
        Aperture* a = apt_table_get(app->apertures, index);
        dff_convert_flash(app, a, f.x, f.y, number, copper);
        if (thermal && a) {
            const int id = apt_thermal_template(a, db, key, index);
            if (id != -1)
                dff_thermal_create(id, target ? target : w.layer, f.x, f.y);
        }
        if (!meter.advance()) {
            walk_flash_free(flashes);
            return false;
        }
    }
    return true;
}

// Converts the layer (or its window); the database number, -1 when
// cancelled or outside the database.
int dffload_run(AppState* app, LayerRec* layer, const Box* window, int key, const char* title, int copper)
{
    const long number = dffload_number(layer);
    if (number < 0 || !app)
        return -1;
    Box grown{};
    DffLoadWalk w{app, layer, nullptr};
    if (window) {
        grown = dffload_grown(*window, dffload_largest_aperture(w));
        w.window = &grown;
    }
    DffLoadMeter meter;
    dffload_open_meter(meter, title);
    if (meter.on)
        meter.total = dffload_count(w);
    const bool done = dffload_convert(app, w, number, key, copper, meter);
    if (meter.on)
        ui_progress_close();
    return done ? int(number) : -1;
}

// The composite's key in the check section's composite table: above every
// layer number of the design.
long dffload_composite_key(AppState* app, Composite* composite)
{
    return lyr_max_number(app->current_list) + 100L + comp_number(composite);
}

// The composite's layers (inside the window grown by the largest aperture
// of the table) into its composite layer: a dark background starts from the
// layers' extents grown by the margin; dark entries are added, clear ones
// subtracted, in order. The composite layer; -1 when cancelled or when the
// layer cannot be made.
int dffload_composite(AppState* app, Composite* composite, const Box* window, std::int32_t margin,
                      const char* title)
{
    RuleDb* db = dff_db_current();
    if (!app || !composite || !db)
        return -1;
    Box grown{};
    const Box* within = nullptr;
    if (window) {
        grown = dffload_grown(*window, apt_table_largest_dimension(app->apertures));
        within = &grown;
    }
    DffLoadMeter meter;
    dffload_open_meter(meter, title);
    for (CompositeLayer* e = comp_layer_first(composite); meter.on && e; e = comp_layer_next(e))
        if (e->layer)
            meter.total += dffload_count(DffLoadWalk{app, e->layer, within});
    long result = db->CreateCompositeLayer(dffload_composite_key(app, composite));
    if (result >= 0 || !db->GetComDB().GetByLay(-result)) {
        result = -1;
    } else {
        if (comp_background(composite) == 1) {
            Box extents{};
            sel_box_empty(&extents);
            int data = 0;
            for (CompositeLayer* e = comp_layer_first(composite); e; e = comp_layer_next(e))
                if (e->layer && sel_layer_extents(app, e->layer, &extents))
                    data = 1;
            if (data) {
                const Box start = dffload_grown(extents, window ? 0 : margin);
                SYS_Box box = dff_box_to_section(&start);
                db->Create(&box, result, DFF_TYPE_COPPER);
            }
        }
        for (CompositeLayer* e = comp_layer_first(composite); e; e = comp_layer_next(e)) {
            if (!e->layer)
                continue;
            const long number = dffload_number(e->layer);
            if (number < 0 ||
                !dffload_convert(app, DffLoadWalk{app, e->layer, within}, number, 0, 1, meter)) {
                result = -1;
                break;
            }
            if (comp_layer_polarity(e) == -1)
                db->SubtractLayer(result, number, DFF_TYPE_COPPER);
            else
                db->AddLayer(result, number, DFF_TYPE_COPPER);
        }
    }
    if (meter.on)
        ui_progress_close();
    return int(result);
}

// The layer a referenced object lies on (the extents-only kinds as their
// full forms; a void on its polygon's layer).
LayerRec* dffload_ref_layer(ItemRef* ref)
{
    ItemRef alias = *ref;
    alias.next = nullptr;
    if (ref->kind == 12 || ref->kind == 34)
        alias.kind = 1;
    else if (ref->kind == 13)
        alias.kind = 6;
    else if (ref->kind == 14)
        alias.kind = 7;
    return ref_object_layer(&alias);
}

// A flash of the D-code at the point; nothing for no D-code.
void dffload_flash_at(AppState* app, int dcode, DbPoint at, long number)
{
    if (dcode >= 0)
        dff_convert_flash(app, apt_table_get(app->apertures, dcode), at.x, at.y, number, 1);
}

// One referenced object as copper of its layer's database layer.
void dffload_ref(AppState* app, ItemRef* ref, LayerRec* layer, long number)
{
    switch (ref->kind) {
    case 1:
    case 12:
        dff_convert_item(app, static_cast<Item*>(ref->w2), number, 1, 1);
        return;
    case 34:
        if (Item* hole = ref_void(ref)) {
            // the void's area, turned round as a clear polygon is
            Item v = *hole;
            v.kind = kItemPoly;
            v.flags = std::uint8_t(v.flags | 0x02);
            v.u.poly.subtype = 0;
            v.u.poly.voids = nullptr;
            dff_convert_item(app, &v, number, 1, 1);
        }
        return;
    case 3:
    case 19:
        if (CompPin* pin = ref_pin(ref)) {
            Component* c = ref_component(ref);
            const DbPoint at = c ? cmp_place_point(c, DbPoint{pin->x, pin->y}) : DbPoint{pin->x, pin->y};
            dffload_flash_at(app, pin_dcode_on_layer(pin, layer), at, number);
        }
        return;
    case 6:
    case 13:
        if (auto* pad = static_cast<PadNode*>(ref->w1))
            dffload_flash_at(app, pad->dcode, DbPoint{pad->x, pad->y}, number);
        return;
    case 35:
        if (auto* pad = static_cast<PadNode*>(ref->w2)) {
            auto* c = static_cast<Component*>(ref->w1);
            const DbPoint at = c ? cmp_place_point(c, DbPoint{pad->x, pad->y}) : DbPoint{pad->x, pad->y};
            dffload_flash_at(app, pad->dcode, at, number);
        }
        return;
    case 7:
    case 14:
    case 22:
        if (auto* via = static_cast<Via*>(ref->w2))
            if (via->padstack)
                dffload_flash_at(app, pst_dcode_of_layer(via->padstack, layer), via_location(via), number);
        return;
    case 9:
    case 30: {
        Item* item = ref_item(ref);
        VertexNode* v = static_cast<VertexNode*>(ref->w3);
        if (item && v)
            dffload_flash_at(app, item->aperture, vtx_location(v), number);
        return;
    }
    case 10:
    case 31: {
        // the segment to the next vertex (round the ring for a polygon's
        // closing side), drawn as the item is
        Item* item = ref_item(ref);
        VertexNode* from = static_cast<VertexNode*>(ref->w3);
        VertexNode* to = from ? vtx_next(from) : nullptr;
        if (!to && item && itm_kind(item) == kItemPoly)
            to = vtx_first(itm_vertices(item));
        if (!item || !from || !to || to == from)
            return;
        ListHead* two = vtx_list_new();
        if (!two)
            return;
        const DbPoint a = vtx_location(from), b = vtx_location(to);
        vtx_append(two, a.x, a.y, 0);
        vtx_append(two, b.x, b.y, 0);
        Item seg{};
        seg.kind = kItemLine;
        seg.aperture = item->aperture;
        seg.flags = item->flags;
        seg.width = item->width;
        seg.u.line.vertices = two;
        dff_convert_item(app, &seg, number, 1, 0);
        vtx_list_free(two, 1);
        return;
    }
    case 15:
    case 16:
    case 17: {
        // the component's item as placed, an unjournalled copy
        auto* c = static_cast<Component*>(ref->w1);
        Item* item = ref_item(ref);
        ListHead* placed = c && item ? lst_new_counted() : nullptr;
        if (!placed)
            return;
        undo_push_recording(0);
        if (Item* copy = itm_copy_transform(app, item, c, placed, nullptr, 0, 0, 0))
            dff_convert_item(app, copy, number, 1, 1);
        itm_list_free(placed);
        undo_pop_recording();
        return;
    }
    case 45:
        if (NcPath* path = ref_nc_path(ref))
            dff_convert_nc_path(app, path, nc_path_tool_size(app, path), number, 1);
        return;
    case 46: {
        NcPath* path = ref_nc_path(ref);
        NcLoc* loc = ref_nc_vertex(ref);
        DbPoint at{};
        if (path && loc && nc_loc_pos(loc, &at))
            dff_convert_nc_loc(at.x, at.y, nc_path_tool_size(app, path), number, 1);
        return;
    }
    default:
        return;
    }
}

}  // namespace

int dff_load_refs_on(AppState* app, ItemRef* first, const char* title, std::vector<LayerRec*>* layers)
{
    if (!app || !dff_db_current())
        return 0;
    DffLoadMeter meter;
    dffload_open_meter(meter, title);
    for (ItemRef* r = first; meter.on && r; r = r->next)
        ++meter.total;
    bool cancelled = false;
    for (ItemRef* r = first; r && !cancelled; r = r->next) {
        LayerRec* layer = dffload_ref_layer(r);
        const long number = dffload_number(layer);
        if (number >= 0) {
            dffload_ref(app, r, layer, number);
            if (layers && std::find(layers->begin(), layers->end(), layer) == layers->end())
                layers->push_back(layer);
        }
        cancelled = !meter.advance();
    }
    if (meter.on)
        ui_progress_close();
    return cancelled ? 1 : 0;
}

long dff_composite_key(AppState* app, Composite* composite)
{
    return dffload_composite_key(app, composite);
}

int dff_load_refs(AppState* app, ItemRef* first, const char* title)
{
    return dff_load_refs_on(app, first, title, nullptr);
}

int dff_load_layer(AppState* app, LayerRec* layer, const char* title, int key)
{
    return dffload_run(app, layer, nullptr, key, title, 1);
}

int dff_load_layer_box(AppState* app, LayerRec* layer, const Box* window, int key, const char* title)
{
    return dffload_run(app, layer, window, key, title, 1);
}

int dff_load_layer_mask(AppState* app, LayerRec* layer, const char* title)
{
    return dffload_run(app, layer, nullptr, 0, title, 0);
}

int dff_load_layer_mask_box(AppState* app, LayerRec* layer, const Box* window, const char* title)
{
    return dffload_run(app, layer, window, 0, title, 0);
}

int dff_layer_convert(AppState* app, LayerRec* layer, const char* title, long* count)
{
    if (count)
        *count = app && layer ? dffload_count(DffLoadWalk{app, layer, nullptr}) : 0;
    return dff_load_layer(app, layer, title, 0);
}

int dff_load_composite(AppState* app, Composite* composite, std::int32_t margin, const char* title)
{
    return dffload_composite(app, composite, nullptr, margin, title);
}

int dff_load_composite_box(AppState* app, Composite* composite, const Box* window, const char* title)
{
    return window ? dffload_composite(app, composite, window, 0, title) : -1;
}

int dff_load_layer_box_flash(AppState* app, LayerRec* source, LayerRec* target, const Box* window, std::int32_t x,
                             std::int32_t y, int aperture, int replacement, int key)
{
    const long number = dffload_number(target);
    if (number < 0 || !app || !source || !window)
        return -1;
    DffLoadWalk w{app, source, nullptr};
    const Box grown = dffload_grown(*window, dffload_largest_aperture(w));
    w.window = &grown;
    DffLoadMeter none;
    const DffLoadSwap swap{x, y, aperture, replacement};
    return dffload_convert(app, w, number, key, 1, none, &swap, target) ? kWalkEnd : -1;
}

void dff_set_negative_layer(int db_layer)
{
    if (RuleDb* db = dff_db_current())
        db->SetNegativeLayer(db_layer, 1);
}

void dff_clear_results(int db_layer)
{
    RuleDb* db = dff_db_current();
    if (!db)
        return;
    for (long type : {DFF_TYPE_ACIDTRAP, DFF_TYPE_SLIVER, DFF_TYPE_SOLDERBRIDGE, DFF_TYPE_STARVEDTHERMAL,
                      DFF_TYPE_PINHOLE})
        db->DeleteLayType(db_layer, type);
}

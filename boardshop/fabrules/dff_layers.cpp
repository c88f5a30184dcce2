// Layer data into the rule database: a layer's items and flashes, whole or
// inside a window, as copper (with thermals for a tie-width key) or mask
// records on the layer's database layer, under a progress meter that the
// user can cancel.
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"

#include <algorithm>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "photoplot/photoplot.h"
#include "checks/checks.h"
#include "display/text/text_style.h"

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
        const std::int64_t g = dffload_largest_aperture(w);
        auto clamp = [](std::int64_t v) {
            return std::int32_t(std::clamp<std::int64_t>(v, -kDffLoadWhole, kDffLoadWhole));
        };
        grown = Box{clamp(std::int64_t(window->minx) - g), clamp(std::int64_t(window->maxy) + g),
                    clamp(std::int64_t(window->maxx) + g), clamp(std::int64_t(window->miny) - g)};
        w.window = &grown;
    }
    DffLoadMeter meter;
    if (!dffload_blank(title)) {
        ui_progress_close();
        ui_progress(title, 0);
        meter.on = true;
        meter.total = dffload_count(w);
    }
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
    FlashWalk* flashes = nullptr;
    WalkFlash f{};
    RuleDb* db = dff_db_current();
    for (int s = cancelled ? kWalkEnd : w.first_flash(&flashes, &f); s == kWalkDelivered;
         s = walk_flash_next(app, flashes, &f)) {
        Aperture* a = apt_table_get(app->apertures, f.aperture);
        dff_convert_flash(app, a, f.x, f.y, number, copper);
        if (key && copper && a) {
            const int id = apt_thermal_template(a, db, key, f.aperture);
            if (id != -1)
                dff_thermal_create(id, layer, f.x, f.y);
        }
        if (!meter.advance()) {
            walk_flash_free(flashes);
            cancelled = true;
            break;
        }
    }
    if (meter.on)
        ui_progress_close();
    return cancelled ? -1 : int(number);
}

}  // namespace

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

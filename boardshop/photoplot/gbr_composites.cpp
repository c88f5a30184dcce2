// What the Gerber header and layer bodies need of layers and composites:
// the extents of a layer's data (items and flashes with their apertures),
// their union over a composite, and a composite's mirror, negative and
// per-entry polarity.
#include <cstdio>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "photoplot/photoplot.h"

namespace {

void gcmp_grow(Box* box, const Box& b)
{
    if (b.minx > b.maxx || b.miny > b.maxy)
        return;
    if (b.minx < box->minx)
        box->minx = b.minx;
    if (b.maxx > box->maxx)
        box->maxx = b.maxx;
    if (b.miny < box->miny)
        box->miny = b.miny;
    if (b.maxy > box->maxy)
        box->maxy = b.maxy;
}

constexpr Box kGcmpEmpty{715000000, -715000000, -715000000, 715000000};

Composite* gcmp_find(AppState* app, int composite)
{
    Composite* c = comp_first(app);
    while (c && comp_number(c) != composite)
        c = comp_next(c);
    return c;
}

}  // namespace

int gbr_layer_extents(AppState* app, LayerRec* layer, Box* out)
{
    if (!app || !layer || !out)
        return 0;
    Box box = kGcmpEmpty;
    ItemWalk* items = nullptr;
    auto* desc = new WalkDesc{};
    for (int step = walk_items_first(app, layer, &items, desc); step == kWalkDelivered;
         step = walk_items_next(app, items, desc)) {
        Box b = kGcmpEmpty;
        if (walk_desc_extents(&b, app, desc))
            gcmp_grow(&box, b);
    }
    delete desc;
    FlashAllWalk* flashes = nullptr;
    WalkFlash flash{};
    for (int step = walk_flash_all_first(app, layer, &flashes, &flash); step == kWalkDelivered;
         step = walk_flash_all_next(app, flashes, &flash)) {
        Box b{flash.x, flash.y, flash.x, flash.y};
        Box a{};
        if (app->apertures && apt_table_entry_box(app->apertures, flash.aperture, &a) && a.minx <= a.maxx)
            b = Box{flash.x + a.minx, flash.y + a.maxy, flash.x + a.maxx, flash.y + a.miny};
        gcmp_grow(&box, b);
    }
    if (box.minx > box.maxx)
        return 0;
    *out = box;
    return 1;
}

int gbr_composite_extents(AppState* app, int composite, Box* out)
{
    Composite* c = gcmp_find(app, composite);
    if (!c || !out)
        return 0;
    Box box = kGcmpEmpty;
    for (CompositeLayer* e = comp_layer_first(c); e; e = comp_layer_next(e)) {
        if (comp_layer_number(e) < 0)
            continue;  // an entry naming no layer adds nothing
        Box b{};
        LayerRec* layer = lyr_find_existing(app->current_list, comp_layer_number(e));
        if (!layer || !gbr_layer_extents(app, layer, &b))
            return 0;
        gcmp_grow(&box, b);
    }
    if (box.minx > box.maxx)
        return 0;
    *out = box;
    return 1;
}

int gbr_composite_flags(AppState* app, int composite, int* mirrored, int* negative)
{
    Composite* c = gcmp_find(app, composite);
    if (!c)
        return 0;
    if (mirrored)
        *mirrored = comp_mirror(c) ? 1 : 0;
    // a dark background fills the whole image first: a negative image; the
    // composite's negative flag inverts its background
    if (negative)
        *negative = comp_effective_background(c) != -1 ? 1 : 0;
    return 1;
}

int gbr_composite_layer_polarity(AppState* app, int composite, int layer_number)
{
    Composite* c = gcmp_find(app, composite);
    for (CompositeLayer* e = c ? comp_layer_first(c) : nullptr; e; e = comp_layer_next(e))
        if (comp_layer_number(e) == layer_number)
            return comp_effective_layer_polarity(c, e) == -1 ? -1 : 1;
    return 1;
}

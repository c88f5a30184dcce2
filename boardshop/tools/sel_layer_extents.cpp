// The extents of one layer's data in the current editor: every item and
// every flash the layer walks deliver, grown by their widths and apertures.
#include "tools/tools.h"

#include "frame/frame.h"
#include "model/model.h"

namespace {

void sle_union(Box* box, const Box& add, int* any)
{
    if (!*any) {
        *box = add;
        *any = 1;
        return;
    }
    if (add.minx < box->minx)
        box->minx = add.minx;
    if (add.maxy > box->maxy)
        box->maxy = add.maxy;
    if (add.maxx > box->maxx)
        box->maxx = add.maxx;
    if (add.miny < box->miny)
        box->miny = add.miny;
}

}  // namespace

// copy: the box starts from the layer's data; else the data widens it.
int sel_layer_extents(AppState* app, LayerRec* layer, Box* box, int copy)
{
    if (!app || !layer || !box)
        return 0;
    int any = copy ? 0 : 1;
    int found = 0;
    ItemWalk* items = nullptr;
    WalkDesc desc;
    for (int r = walk_any_items_first(app, layer, &items, &desc); r == kWalkDelivered;
         r = walk_any_items_next(app, items, &desc)) {
        Box b;
        walk_desc_extents(&b, app, &desc);
        sle_union(box, b, &any);
        found = 1;
    }
    FlashWalk* flashes = nullptr;
    WalkFlash flash;
    for (int r = walk_any_flash_first(app, layer, &flashes, &flash); r == kWalkDelivered;
         r = walk_any_flash_next(app, flashes, &flash)) {
        Box b;
        geo_box_set(&b, flash.x, flash.y, flash.x, flash.y);
        geo_box_grow_by_dcode(app, flash.aperture, &b);
        sle_union(box, b, &any);
        found = 1;
    }
    return found;
}

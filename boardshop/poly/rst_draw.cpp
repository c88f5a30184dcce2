// The drawing services of the tile walks (copper area, inspection frames)
// on the raster engine: flashes through the aperture stamps, items drawn as
// the layer rendering draws them (swept lines with vertex flashes, arcs
// stamped at grid lines, stroked text, fill strokes), solid polygons scanned
// once per layer into span rows, and drill holes as round flashes. The
// stamps of a bitmap's flashes stay with the bitmap while its pixel size
// stays, so every tile of a walk reuses them.
#include <cassert>
#include <cstdint>
#include <cstring>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"
#include "poly/raster_records.h"

namespace {

constexpr int kRsdLayerNc = 21;
// the NC kinds whose locations are holes: plated and unplated drill paths,
// drilled text, slots and circles
constexpr int kRsdDrillKinds[] = {2, 3, 4, 6, 8};

bool rsd_boxes_meet(const Box& a, const Box& b)
{
    return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}

int rsd_opposite(int polarity) { return polarity == 1 ? -1 : 1; }

bool rsd_is_drill_kind(int kind)
{
    for (int k : kRsdDrillKinds)
        if (k == kind)
            return true;
    return false;
}

// 1 when a layer holds a panel NC path of a drilling kind
bool rsd_has_panel_drill_paths(AppState* app)
{
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l)) {
        if (lyr_type(l) != kRsdLayerNc)
            continue;
        for (NcPath* path = nc_layer_first_panel_path(l); path; path = nc_path_next_panel(l->nc_paths, path))
            if (rsd_is_drill_kind(nc_path_kind(path)))
                return true;
    }
    return false;
}

// the panel's padstack pins (its step images' and its own) as round flashes
// of the larger drill size, grown by the feature-shrink amount
int rsd_panel_pin_drills(AppState* app, RasterBitmap* raster, int polarity)
{
    PadstackWalk* walk = nullptr;
    WalkPadstack pin{};
    int s = walk_padstacks_first_steps(app, &walk, &pin);
    for (; s == kWalkDelivered; s = walk_padstacks_next(app, walk, &pin)) {
        const std::int32_t size = rst_grow_size(rst_padstack_drill(app, pin.padstack));
        if (size < 2)
            continue;
        Aperture* a = apt_temp_round(rst_temp_apertures(app), size);
        if (!a || rst_flash_in_window(app, raster, &raster->flash_stamps, a, pin.x, pin.y, polarity) != kRstOk) {
            walk_padstacks_free(walk);
            return kRstNoMemory;
        }
    }
    return s == kWalkNoMemory ? kRstNoMemory : kRstOk;
}

}  // namespace

int rst_draw_flash(AppState* app, RasterBitmap* raster, const Box* clip, Aperture* aperture, std::int32_t x,
                   std::int32_t y, int polarity)
{
    assert(raster && raster->magic == kRasterMagic);
    if (!aperture)
        return 0;
    if (clip) {
        const std::int32_t gx = apt_half_extent_width(aperture), gy = apt_half_extent_height(aperture);
        if (!rsd_boxes_meet(Box{x - gx, y + gy, x + gx, y - gy}, *clip))
            return 0;
    }
    return rst_flash_in_window(app, raster, &raster->flash_stamps, aperture, x, y, polarity);
}

int rst_draw_item(AppState* app, RasterBitmap* raster, const Box* clip, const WalkDesc* item, ItemWalk* cursor,
                  int polarity)
{
    assert(raster && raster->magic == kRasterMagic && item && cursor);
    if (clip) {
        Box box{};
        walk_desc_extents(&box, app, item);
        if (!rsd_boxes_meet(box, *clip))
            return 0;
    }
    return rst_draw_walked_item(app, raster, &raster->flash_stamps, cursor, *item, polarity);
}

int rst_draw_stamps(RasterBitmap* raster, RasterPoly* stamps, int polarity)
{
    assert(raster && raster->magic == kRasterMagic);
    return rst_polys_draw(raster, stamps, polarity);
}

int rst_draw_disc(RasterBitmap* raster, std::int32_t x, std::int32_t y, std::int32_t diameter, int polarity)
{
    assert(raster && raster->magic == kRasterMagic);
    if (diameter < 2)
        return 0;
    Aperture* a = apt_temp_round(rst_temp_apertures(nullptr), diameter);
    return a ? rst_flash_in_window(nullptr, raster, &raster->flash_stamps, a, x, y, polarity) : kRstNoMemory;
}

int rst_clear_drills(AppState* app, int polarity, RasterBitmap* raster, const Box*)
{
    assert(app && raster && raster->magic == kRasterMagic);
    return rst_draw_drills(app, raster, &raster->flash_stamps, polarity);
}

int rst_clear_panel_drills(AppState* app, int polarity, RasterBitmap* raster, const Box*)
{
    assert(app && raster && raster->magic == kRasterMagic);
    if (rsd_has_panel_drill_paths(app))
        return rst_draw_panel_drills(app, raster, &raster->flash_stamps, polarity);
    return rsd_panel_pin_drills(app, raster, polarity);
}

int rst_layer_stamps(AppState* app, LayerRec* layer, std::int32_t resolution, RasterPoly** out, long* item_count)
{
    assert(out && item_count);
    *item_count = 0;
    if (resolution < 1) {
        *out = nullptr;
        return kRstNoMemory;
    }
    return rst_poly_prescan_items(app, layer, resolution, out, item_count, 0);
}

int rst_panel_stamps(AppState* app, LayerRec* layer, std::int32_t resolution, RasterPoly** out, long* item_count)
{
    assert(out && item_count);
    *item_count = 0;
    if (resolution < 1) {
        *out = nullptr;
        return kRstNoMemory;
    }
    return rst_poly_prescan_items(app, layer, resolution, out, item_count, 1);
}

void rst_free_poly_stamps(RasterPoly** list) { rst_prescan_free(list); }

int rst_draw_panel_symbols(AppState* app, LayerRec* layer, RasterBitmap* raster, const Box* clip, int polarity)
{
    assert(raster && raster->magic == kRasterMagic);
    PanelModel* panel = app ? app->panel : nullptr;
    if (!panel)
        return 0;
    for (void* entry = pnl_first_symbol(panel); entry; entry = pnl_symbol_next(entry)) {
        if (!pnl_symbol_on_layer(entry, layer))
            continue;
        for (Item* it = itm_first(pnl_symbol_items(panel, entry)); it; it = itm_next(it)) {
            if (clip && !rsd_boxes_meet(it->box, *clip))
                continue;
            // a symbol's voids (negative shapes) take the opposite polarity
            const int pol = (it->flags & 0x02) ? rsd_opposite(polarity) : polarity;
            rst_draw_item(app, it, raster, 0, 0, &raster->flash_stamps, pol);
        }
    }
    return 0;
}

RasterLayerNode* rst_layer_node_new()
{
    auto* n = static_cast<RasterLayerNode*>(mem_alloc(sizeof(RasterLayerNode)));
    if (n)
        std::memset(n, 0, sizeof *n);
    return n;
}

void rst_free_layer_nodes(RasterLayerNode** list)
{
    if (!list)
        return;
    for (RasterLayerNode* n = *list; n;) {
        RasterLayerNode* next = n->next;
        rst_free_poly_stamps(&n->stamps);
        mem_free(n, sizeof(RasterLayerNode));
        n = next;
    }
    *list = nullptr;
}

// A layer's flashes and drawn items rendered into a raster's window with a
// polarity, under a progress meter counted by items: the copper area's tiles
// and the frame images of the inspection output draw their layers and
// composite members through it; the panel form walks the panel's own data.
#include <cassert>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "poly/poly.h"

namespace {

constexpr int kRldNoMemory = 2;
constexpr int kRldCancelled = 9;

// one more item drawn; 9 when the meter reports a cancel
int rld_meter_item(RasterMeter* m)
{
    if (!m || m->per_update >= m->total)
        return 0;
    if (++m->since_update <= m->per_update)
        return 0;
    m->drawn += m->since_update;
    m->since_update = 0;
    long shown = m->start_percent + (m->total > 0 ? m->share * m->drawn / m->total : 0);
    // 0 would open the meter anew
    shown = shown < 1 ? 1 : shown > 100 ? 100 : shown;
    return ui_progress(nullptr, int(shown)) ? 0 : kRldCancelled;
}

int rld_draw(AppState* app, LayerRec* layer, int polarity, RasterBitmap* raster, RasterMeter* meter, bool panel)
{
    assert(app && raster);
    if (!layer)
        return 0;
    FlashAllWalk* flashes = nullptr;
    WalkFlash flash{};
    int s = panel ? walk_flash_all_first_panel(app, layer, &flashes, &flash)
                  : walk_flash_all_first(app, layer, &flashes, &flash);
    for (; s == kWalkDelivered; s = walk_flash_all_next(app, flashes, &flash)) {
        const int r = rst_draw_flash(app, raster, nullptr, apt_table_get(app->apertures, flash.aperture), flash.x,
                                     flash.y, polarity);
        if (r != 0) {
            walk_flash_all_free(flashes);
            return r;
        }
    }
    if (s == kWalkNoMemory)
        return kRldNoMemory;
    ItemWalk* items = nullptr;
    WalkDesc desc{};
    s = panel ? walk_items_first_panel(app, layer, &items, &desc) : walk_items_first(app, layer, &items, &desc);
    for (; s == kWalkDelivered; s = walk_items_next(app, items, &desc)) {
        int r = rst_draw_item(app, raster, nullptr, &desc, items, polarity);
        if (r == 0)
            r = rld_meter_item(meter);
        if (r != 0) {
            walk_items_free(items);
            return r;
        }
    }
    return s == kWalkNoMemory ? kRldNoMemory : 0;
}

}  // namespace

int copper_draw_layer(AppState* app, LayerRec* layer, int polarity, RasterBitmap* raster, RasterMeter* meter)
{
    return rld_draw(app, layer, polarity, raster, meter, false);
}

int panelcopper_draw_layer(AppState* app, LayerRec* layer, int polarity, RasterBitmap* raster, RasterMeter* meter)
{
    return rld_draw(app, layer, polarity, raster, meter, true);
}

// What the macro language's system variables count and look up in the
// design: the border layer, the object-snap point, and the flashes and draws
// made with an aperture or with apertures of its shape type.
#include <cstring>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// A drawn item's count: one per segment of a line, one per vertex of a
// polygon's outline, one for any other item.
long sc_draw_count(const WalkDesc& d)
{
    const int kind = d.kind & 0x3f;
    if (kind == kItemLine)
        return d.vertex_count > 1 ? d.vertex_count - 1 : 1;
    if (kind == kItemPoly)
        return d.vertex_count > 0 ? d.vertex_count : 1;
    return 1;
}

// Counts over one layer, or over every layer of the current list for none;
// `match` decides which aperture indexes count.
template <typename Match>
long sc_count(AppState* app, LayerRec* layer, int kind, Match match)
{
    if (!app)
        return 0;
    long n = 0;
    for (LayerRec* l = layer ? layer : lyr_first(app->current_list); l; l = layer ? nullptr : lyr_next(l)) {
        if (kind == 0) {
            FlashWalk* cursor = nullptr;
            WalkFlash f{};
            for (int r = walk_flash_first(app, l, &cursor, &f); r == kWalkDelivered; r = walk_flash_next(app, cursor, &f))
                if (match(f.aperture))
                    ++n;
        } else {
            ItemWalk* cursor = nullptr;
            WalkDesc d{};
            for (int r = walk_items_first(app, l, &cursor, &d); r == kWalkDelivered; r = walk_items_next(app, cursor, &d))
                if (match(d.aperture))
                    n += sc_draw_count(d);
        }
    }
    return n;
}

}  // namespace

int lyr_border_layer(AppState* app, int type, int create)
{
    if (!app || !app->current_list)
        return -1;
    LayerRec* layer = lyr_first_of_type(app->current_list, type);
    if (!layer && create) {
        layer = lyr_new_last(app->current_list);
        if (layer)
            lyr_put_type(layer, type);
    }
    if (!layer)
        return -1;
    lyr_change_status(layer, 0);
    return lyr_number(layer);
}

int snap_object_point(AppState* app, std::int32_t x, std::int32_t y, DbPoint* out)
{
    return pick_object_snap(app, x, y, out);
}

long walk_aperture_uses(AppState* app, LayerRec* layer, int aperture, int kind)
{
    if (aperture < 0)
        return 0;
    return sc_count(app, layer, kind, [aperture](int a) { return a == aperture; });
}

long walk_aperture_type_uses(AppState* app, LayerRec* layer, int aperture, int kind)
{
    Aperture* own = app && app->apertures && aperture >= 0 ? apt_table_get(app->apertures, aperture) : nullptr;
    if (!own)
        return 0;
    const int type = apt_shape_type(own);
    CapRec* cap = apt_table_entry_cap(app->apertures, aperture);
    const char* name = cap ? cap_name(cap) : nullptr;
    return sc_count(app, layer, kind, [&](int a) {
        if (a == aperture)
            return true;
        Aperture* other = a >= 0 ? apt_table_get(app->apertures, a) : nullptr;
        if (!other || apt_shape_type(other) != type)
            return false;
        if (!name)
            return true;
        CapRec* other_cap = apt_table_entry_cap(app->apertures, a);
        return other_cap && std::strcmp(cap_name(other_cap), name) == 0;
    });
}

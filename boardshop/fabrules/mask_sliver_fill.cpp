// The mask sliver fill: the mask openings around a sliver closed by a
// grow-merge-shrink (a morphological closing), so that a dam narrower than
// about twice the growth disappears; the closed openings near the sliver
// become new polygon items on the mask layer.
#include "fabrules/fabrules.h"

#include <initializer_list>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kMsRoundCorners = 4;

// The members of the geometry whose distance to the rectangle is below 1
// unit, as a new list (null for none); the geometry is consumed.
PEGeom* ms_keep_touching(PEGeom* geom, PEGeom* rect)
{
    PEGeom* kept = pe_new_list();
    if (!kept) {
        pe_delete_geom(geom);
        return nullptr;
    }
    if (pe_is_list(geom)) {
        while (PEGeom* m = pe_first_geom(geom)) {
            if (pe_remove(geom, m) != 0)
                break;
            if (pe_distance(m, rect, nullptr, nullptr) < 1)
                pe_add_geom(kept, m);
            else
                pe_delete_geom(m);
        }
        pe_delete_geom(geom);
    } else if (pe_distance(geom, rect, nullptr, nullptr) < 1) {
        pe_add_geom(kept, geom);
    } else {
        pe_delete_geom(geom);
    }
    if (!pe_first_geom(kept)) {
        pe_delete_geom(kept);
        return nullptr;
    }
    return kept;
}

}  // namespace

int mask_sliver_fill(AppState* app, LayerRec* layer, std::int32_t size, const Box* box, std::int32_t* new_item)
{
    *new_item = 0;
    if (!app || !layer || !box || (lyr_type(layer) != 11 && lyr_type(layer) != 12))
        return 0;
    Box area = *box;
    geo_box_grow(&area, 2 * size, 2 * size);
    PEGeom* openings = pe_layer_area_simple(app, layer, &area);
    if (!openings)
        return 0;
    const std::int32_t r = (size + 1) / 2;
    const auto d = std::int32_t(r * 1.1);  // truncated
    PEGeom* grown = pe_over_under_poly(openings, d, kMsRoundCorners, 1);
    PEGeom* merged = grown ? pe_merge(grown, 0) : nullptr;
    PEGeom* closed = merged ? pe_over_under_poly(merged, -d, kMsRoundCorners, 1) : nullptr;
    // clipped to a rectangle three times the area's size round it
    Box around = area;
    geo_box_grow(&around, area.maxx - area.minx, area.maxy - area.miny);
    PEGeom* clip = pe_poly_from_box(&around);
    PEGeom* rect = pe_poly_from_box(&area);
    PEGeom* clipped = closed && clip ? pe_overlap(closed, clip) : nullptr;
    PEGeom* kept = clipped && rect ? ms_keep_touching(clipped, rect) : nullptr;
    int made = 0;
    if (kept) {
        undo_begin_step(app);
        ListHead* temp = lst_new_head();
        const DrawAttr attr{layer, -1, 0, 0};
        const int recording = undo_recording();
        undo_set_recording(0);
        const int converted = temp ? pe_geom_to_items_aper(kept, &attr, 0, temp) : 0;
        undo_set_recording(recording);
        if (converted > 0)
            if (Item* last = cln_fix_add_polygon_items(app, temp, &attr, nullptr, 1)) {
                *new_item = last->id;
                made = 1;
            }
        if (temp)
            itm_list_free(temp);
    }
    for (PEGeom* g : {kept, closed, merged, grown, clip, rect, openings})
        pe_delete_geom(g);
    return made;
}

// Borders of new polygons found from objects already drawn: the areas that
// selected traces, pads, pins and vias enclose (each object grown by the
// grow distance and cut from a frame around them all), and the innermost
// polygon of a list around a clicked point.
#include <algorithm>
#include <vector>

#include "aperture/aperture.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/fill_settings.h"
#include "poly/poly.h"

namespace {

// the stroke size before any object set it
constexpr std::int32_t kBorderNoStroke = 715000000;
// the frame reaches this far (1 mil) beyond the objects, plus twice the grow
constexpr std::int32_t kBorderFrameMargin = 12700;

struct BorderWork {
    AppState* app;
    ApertureTable* table;
    LayerRec* layer;           // the current layer
    PEGeom* list;              // grown objects, reversed
    Box box;                   // the objects' box
    bool has_box;
    std::int32_t grow;
    std::int32_t stroke;       // the smallest stroke size seen
};

void border_add_box(BorderWork& w, const Box& b)
{
    if (!w.has_box) {
        w.box = b;
        w.has_box = true;
    } else {
        geo_box_union(&w.box, &b);
    }
}

void border_note_stroke(BorderWork& w, std::int32_t size)
{
    if (size > 0)
        w.stroke = std::min(w.stroke, size);
}

// grown by the grow distance, reversed (cut from the frame) and listed
void border_take(BorderWork& w, PEGeom* geom, int corner, int flag)
{
    if (!geom)
        return;
    PEGeom* grown = w.grow != 0 ? pe_over_under_poly(geom, w.grow, corner, flag) : pe_copy(geom);
    pe_delete_geom(geom);
    if (!grown)
        return;
    pe_reverse(grown);
    pe_add_geom(w.list, grown);
}

// a flash with the aperture's second form: square corners for the growth
void border_flash(BorderWork& w, std::int32_t x, std::int32_t y, int index)
{
    if (index < 0 || !apt_table_valid_index(w.table, index) || apt_table_entry_undefined(w.table, index))
        return;
    PEGeom* list = pe_new_list();
    if (!list)
        return;
    if (!pe_add_aperture_solid_at(w.app, w.table, x, y, index, list)) {
        pe_delete_geom(list);
        return;
    }
    border_take(w, list, 1, 1);
    Box b{0, 0, 0, 0};
    geo_box_around_point_xy(&b, x, y, apt_table_entry_size_x(w.table, index),
                            apt_table_entry_size_y(w.table, index));
    border_add_box(w, b);
    border_note_stroke(w, apt_table_entry_min_dimension(w.table, index));
}

void border_item(BorderWork& w, Item* item, Component* component)
{
    if (!item)
        return;
    if (itm_kind(item) == kItemPoly && itm_poly_subtype(item) == 2)
        return;  // plane areas are passed over
    DrawAttr a{};
    itm_get_attr(item, &a);
    const int index = a.dcode;
    const bool with_aperture = a.width < 0 && index >= 0 && apt_table_valid_index(w.table, index);
    const int shape = with_aperture ? apt_table_entry_type(w.table, index) : 0;
    if (itm_kind(item) == kItemLine && with_aperture && (shape == 2 || shape == 3)) {
        // square and rectangular strokes: one outline per segment
        const std::int32_t hx = apt_table_entry_size_x(w.table, index) / 2;
        const std::int32_t hy = apt_table_entry_size_y(w.table, index) / 2;
        ListHead* vertices = itm_vertices(item);
        for (VertexNode* v = vtx_first(vertices); v && vtx_next(v); v = vtx_next(v)) {
            DbPoint p = vtx_location(v), q = vtx_location(vtx_next(v));
            if (component) {
                p = cmp_place_point(component, p);
                q = cmp_place_point(component, q);
            }
            ListHead* outline = geo_segment_outline(p.x, p.y, q.x, q.y, hx, hy, 1);
            PEGeom* poly = vtx_count(outline) >= 4 ? pe_from_vertices(outline, 1) : nullptr;
            vtx_list_free(outline, 1);
            border_take(w, poly, 1, 1);
        }
    } else {
        border_take(w, pe_from_item_placed(item, component, w.table), 4, itm_kind(item) == kItemPoly ? 0 : 1);
    }
    Box b{0, 0, 0, 0};
    if (itm_extents(&b, w.app, item)) {
        if (component) {
            DbPoint lo{b.minx, b.miny}, hi{b.maxx, b.maxy};
            lo = cmp_place_point(component, lo);
            hi = cmp_place_point(component, hi);
            geo_box_from_corners(&b, lo.x, lo.y, hi.x, hi.y);
        }
        border_add_box(w, b);
    }
    border_note_stroke(w, with_aperture ? apt_table_entry_min_dimension(w.table, index) : a.width);
}

// the pin's D-code on the current layer (on its mirror partner for a pin of
// a mirrored component)
void border_pin(BorderWork& w, Component* component, CompPin* pin, bool component_pin)
{
    if (!pin)
        return;
    LayerRec* layer = w.layer;
    if (component_pin && component && cmp_mirror(component))
        layer = lyr_partner(layer);
    const DbPoint at = component ? cmp_place_point(component, DbPoint{pin->x, pin->y}) : DbPoint{pin->x, pin->y};
    border_flash(w, at.x, at.y, pin_dcode_on_layer(pin, layer));
}

void border_object(BorderWork& w, ItemRef* ref)
{
    switch (ref->kind) {
    case 2:  // footprint pin
        border_pin(w, nullptr, ref_pin(ref), false);
        break;
    case 3:
    case 19:  // component pin
        border_pin(w, ref_component(ref), ref_pin(ref), true);
        break;
    case 6:
    case 13:
        if (PadNode* pad = ref_pad(ref))
            border_flash(w, pad->x, pad->y, pad->dcode);
        break;
    case 7:
    case 14:
        if (Via* via = ref_via(ref))
            border_flash(w, via->x, via->y, pst_dcode_of_layer(via->padstack, w.layer));
        break;
    case 1:
    case 12:
        border_item(w, ref_item(ref), nullptr);
        break;
    case 15:
    case 16:
    case 17:  // component graphics, placed through the component
        border_item(w, ref_item(ref), ref_component(ref));
        break;
    default:
        break;
    }
}

}  // namespace

int poly_border_from_objects(AppState* app, ListHead* selection, ListHead** out, std::int32_t grow)
{
    if (!selection || !selection->first)
        return 1;
    BorderWork w{app, app ? app->apertures : nullptr, app && app->attr ? app->attr->layer : nullptr,
                 pe_new_list(), Box{0, 0, 0, 0}, false, grow, kBorderNoStroke};
    for (auto* ref = static_cast<ItemRef*>(selection->first); ref; ref = ref->next)
        border_object(w, ref);
    if (w.stroke == kBorderNoStroke)
        w.stroke = 0;
    ListHead* items = lst_new_counted();
    if (out)
        *out = items;
    if (!w.list)
        return 0;
    if (!w.has_box || !pe_first_geom(w.list)) {
        pe_delete_geom(w.list);
        return 0;
    }
    // the frame: every enclosed area is what remains of it inside the objects
    Box frame = w.box;
    geo_box_grow(&frame, kBorderFrameMargin + 2 * grow, kBorderFrameMargin + 2 * grow);
    pe_add_geom(w.list, pe_poly_from_box(&frame));
    PEGeom* united = pe_merge(w.list, 1);
    if (united && poly_fill_state()->fill_to_border) {
        PEGeom* grown = pe_over_under_poly(united, w.stroke / 2, 1, 1);
        pe_delete_geom(united);
        united = grown;
    }
    if (united) {
        const DrawAttr attr{w.layer, -1, 0x01, 0};
        pe_geom_to_items(united, &attr, 1, items);
        pe_delete_geom(united);
    }
    // what touches the frame lies outside the objects
    for (Item* item = itm_first(items); item;) {
        Item* next = itm_next(item);
        if (geo_box_containment(&item->box, &w.box) != 1)
            itm_delete(app, items, item, 0);
        item = next;
    }
    if (!out)
        itm_list_delete_and_free(app, items, 0);
    return 0;
}

int poly_innermost_at_point(std::int32_t x, std::int32_t y, ListHead* polygons, ListHead** out)
{
    Item* candidate = nullptr;
    for (Item* p = itm_first(polygons); p; p = itm_next(p)) {
        if (itm_kind(p) != kItemPoly || !poly_point_inside(x, y, itm_vertices(p)))
            continue;
        if (candidate) {
            // a polygon around the candidate encloses it: passed over
            const DbPoint c = vtx_location(vtx_first(itm_vertices(candidate)));
            if (poly_point_inside(c.x, c.y, itm_vertices(p)))
                continue;
        }
        candidate = p;
    }
    if (!candidate)
        return 1;
    if (out)
        *out = geo_vertex_list_copy(itm_vertices(candidate));
    return 0;
}

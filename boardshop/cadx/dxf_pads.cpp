// DXF export: the aperture shapes inside their blocks, drawn about the
// block origin on DXF layer "0" with the shape's own rotation: native
// entities for round, square, rectangle, target, donut, oblong and diamond,
// the merged outline for every other shape.
#include <cstdint>

#include "cadx/cadx.h"
#include "cadx/dxf_writer.h"
#include "model/model.h"
#include "frame/frame.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// A bar from p to q of width b: square ends make a rectangle b wide.
void dxfp_bar(DxfWriter* w, DbPoint p, DbPoint q, std::int32_t b, double rotation)
{
    const DbPoint ends[2] = {geo_rotate_deg(p.x, p.y, rotation), geo_rotate_deg(q.x, q.y, rotation)};
    dxf_write_polyline(w, DxfDrawStyle{nullptr, -1, 0, b}, ends, 2, 0);
}

// A filled disc of diameter b at the rotated point.
void dxfp_disc(DxfWriter* w, DbPoint p, std::int32_t b, double rotation)
{
    const DbPoint c = geo_rotate_deg(p.x, p.y, rotation);
    dxf_write_ring(w, nullptr, c.x, c.y, b / 4, b / 2);
}

int dxfp_status(const DxfWriter* w) { return w->failed ? 1 : 0; }

}  // namespace

int dxf_write_donut(DxfWriter* writer, std::int32_t outer, std::int32_t inner)
{
    if (!writer)
        return 1;
    const std::int64_t radius = (std::int64_t(outer) + inner) / 4;
    dxf_write_ring(writer, nullptr, 0, 0, std::int32_t(radius), std::int32_t((std::int64_t(outer) - inner) / 2));
    return dxfp_status(writer);
}

int dxf_write_round(DxfWriter* writer, std::int32_t diameter)
{
    if (!writer)
        return 1;
    if (writer->round_as_donut)
        return dxf_write_donut(writer, diameter, 0);
    dxf_put_text(writer, 0, "CIRCLE");
    dxf_put_text(writer, 8, "0");
    dxf_put_point(writer, 10, 0, 0);
    dxf_put_len(writer, 40, diameter / 2);
    return dxfp_status(writer);
}

int dxf_write_rect(DxfWriter* writer, std::int32_t width, std::int32_t height, double rotation)
{
    if (!writer)
        return 1;
    dxfp_bar(writer, DbPoint{0, height / 2}, DbPoint{0, -(height / 2)}, width, rotation);
    return dxfp_status(writer);
}

int dxf_write_oblong(DxfWriter* writer, std::int32_t width, std::int32_t height, double rotation)
{
    if (!writer)
        return 1;
    DbPoint p{}, q{};
    std::int32_t b = 0;
    if (width <= height) {
        b = width;
        p = DbPoint{0, height / 2 - width / 2};
        q = DbPoint{0, width / 2 - height / 2};
    } else {
        b = height;
        p = DbPoint{width / 2 - height / 2, 0};
        q = DbPoint{height / 2 - width / 2, 0};
    }
    dxfp_bar(writer, p, q, b, rotation);
    dxfp_disc(writer, p, b, rotation);
    dxfp_disc(writer, q, b, rotation);
    return dxfp_status(writer);
}

int dxf_write_target(DxfWriter* writer, std::int32_t size, std::int32_t bar, std::int32_t ring_outer,
                     std::int32_t ring_inner, double rotation)
{
    if (!writer)
        return 1;
    dxf_write_donut(writer, ring_outer, ring_inner);
    const std::int32_t half = size / 2;
    for (double turn : {0.0, 90.0}) {
        const DbPoint p{0, half}, q{0, -half};
        dxfp_bar(writer, p, q, bar, rotation + turn);
        dxfp_disc(writer, p, bar, rotation + turn);
        dxfp_disc(writer, q, bar, rotation + turn);
    }
    return dxfp_status(writer);
}

int dxf_write_outline(DxfWriter* writer, ListHead* items)
{
    if (!writer)
        return 1;
    if (!items || !itm_first(items))
        return 0;
    // the outline's pieces merged into the polygons (with voids) they make
    DrawAttr attr{};
    itm_get_attr(itm_first(items), &attr);
    PEGeom* list = pe_new_list();
    for (Item* item = itm_first(items); item && list; item = itm_next(item))
        if (PEGeom* part = pe_from_item(item, writer->app ? writer->app->apertures : nullptr))
            pe_add_geom(list, part);
    PEGeom* merged = nullptr;
    if (list && pe_first_geom(list))
        merged = pe_merge(list, 1);
    else
        pe_delete_geom(list);
    ListHead* polygons = merged ? lst_new_counted() : nullptr;
    if (!polygons) {
        pe_delete_geom(merged);
        return dxf_write_items(writer, items);
    }
    undo_push_recording(0);
    pe_geom_to_items(merged, &attr, 1, polygons);
    undo_pop_recording();
    pe_delete_geom(merged);
    const int status = dxf_write_items(writer, polygons);
    itm_list_free(polygons);
    return status;
}

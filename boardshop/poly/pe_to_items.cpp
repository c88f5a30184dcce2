// Polygon-engine geometry back into design Items: polygons with voids,
// lines, arcs, circles and rectangle lines appended to an Item list, curves
// the design cannot hold cut into straight sectors within a deviation read
// from the settings file.
#include <cmath>
#include <cstdlib>
#include <utility>

#include "ZemPE.h"
#include "frame/frame.h"
#include "model/model.h"
#include "poly/poly.h"

namespace {

// engine geometry types
constexpr int kPeArc = 1, kPeBezier = 2, kPeCircle = 3, kPeEllArc = 4, kPeEllipse = 5, kPeLine = 6,
              kPeList = 7, kPePoly = 8, kPeRect = 9, kPeSeg = 10;
constexpr std::int32_t kSolidFlag = 0x01;
constexpr double kPeToItemsDbPerInch = 12700000.0;

// Reads a deviation in inches and returns it in database units: the text 0.0005 times 12700000
// gives 6350. The fallback is already in database units and is used without a settings file or
// when the text does not begin with a number.
double pe_items_deviation(const char* key, const char* def, double fallback)
{
    char text[64] = "";
    if (!path_settings_file() || !*path_settings_file())
        return fallback;
    ini_read("Preferences", key, def, text, int(sizeof text));
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text)
        return fallback;
    return value * kPeToItemsDbPerInch;
}

// the vertices of a straight-edged line or poly as a new vertex list
ListHead* pe_items_vertices(PEGeom* geom)
{
    ListHead* list = vtx_list_new();
    for (PEGeom* v = pe_first_vtx(geom); v; v = pe_next_vtx(v)) {
        DbPoint p = pe_vertex_to_point(v);
        vtx_append(list, p.x, p.y, 0);
    }
    return list;
}

// Scans only as far as the first segment of kind 2, an arc. The break leaves the loop but not the
// function, so the scan is closed on both ways out.
int pe_items_has_curve(PEGeom* geom)
{
    PELineSegScan* scan = pe_start_seg_scan(geom);
    int curved = 0;
    DbPoint s, e, c;
    std::int32_t r = 0;
    int dir = 0;
    for (int kind; (kind = pe_next_segment(scan, &s, &e, &c, &r, &dir)) != 0;)
        if (kind == 2) {
            curved = 1;
            break;
        }
    pe_close_seg_scan(scan);
    return curved;
}

int pe_items_convert(PEGeom* geom, const DrawAttr& attr, int void_flag, ListHead* items, double deviation);

// Cuts the shape into straight sectors and sends the copy back through pe_items_convert. That ends
// only because the flattened shape no longer counts as curved. The copy is deleted here; the
// original stays with the caller.
int pe_items_sectorized(PEGeom* geom, const DrawAttr& attr, int void_flag, ListHead* items, double deviation)
{
    PEGeom* flat = pe_sectorize(geom, deviation);
    if (!flat)
        return 0;
    int done = pe_items_convert(flat, attr, void_flag, items, deviation);
    pe_delete_geom(flat);
    return done;
}

// Makes one polygon item from the outline, with sense 1 for solid and -1 for a void. Once the item
// exists it holds the vertex list; if it was refused or there are fewer than two vertices, the
// list is freed here.
Item* pe_items_poly(PEGeom* geom, const DrawAttr& attr, int sense, ListHead* items)
{
    ListHead* vertices = pe_items_vertices(geom);
    if (vtx_count(vertices) < 2) {
        vtx_list_free(vertices, 1);
        return nullptr;
    }
    Item* item = itm_add_poly(app_state_current(), items, vertices, &attr, sense, 0, nullptr, 0);
    if (!item)
        vtx_list_free(vertices, 1);
    return item;
}

// Appends items for one shape and calls itself for list members, voids and sectorized copies. It
// returns 0 for an unknown type or a failed sectorizing; elsewhere 1 means the type was handled,
// not that an item was added.
int pe_items_convert(PEGeom* geom, const DrawAttr& attr, int void_flag, ListHead* items, double deviation)
{
    AppState* app = app_state_current();
    switch (pe_geom_type(geom)) {
    case kPeArc: {
        PELineSegScan* scan = pe_start_seg_scan(geom);
        DbPoint s{0, 0}, e{0, 0}, c{0, 0};
        std::int32_t r = 0;
        int dir = 0;
        int kind = pe_next_segment(scan, &s, &e, &c, &r, &dir);
        pe_close_seg_scan(scan);
        if (kind == 2) {
            itm_add_arc(app, items, c.x, c.y, r, s.x, s.y, e.x, e.y, &attr, nullptr, 0);
        } else if (kind == 1) {
            // An arc that the engine reports as a straight segment has no centre and radius to
            // take over, so it goes the way of the other curves.
            return pe_items_sectorized(geom, attr, void_flag, items, deviation);
        }
        return 1;
    }
    case kPeBezier:
    case kPeEllArc:
    case kPeEllipse:
        return pe_items_sectorized(geom, attr, void_flag, items, deviation);
    case kPeCircle: {
        // a void holds polygons only: a circular void is cut into sectors
        if (void_flag)
            return pe_items_sectorized(geom, attr, void_flag, items, deviation);
        Box b{};
        pe_get_bounds(geom, &b);
        DrawAttr solid = attr;
        solid.flags |= kSolidFlag;
        // Radius and centre come from the bounding box and are truncated to whole units: bounds
        // from 0 to 101 give radius 50 and centre 50. The 64-bit sums keep large coordinates from
        // overflowing.
        std::int32_t r = std::int32_t((std::int64_t(b.maxx) - b.minx) / 2);
        itm_add_circle(app, items, std::int32_t((std::int64_t(b.minx) + b.maxx) / 2),
                       std::int32_t((std::int64_t(b.miny) + b.maxy) / 2), r, &solid, nullptr, 0);
        return 1;
    }
    case kPeLine: {
        // A single curved segment is enough to sectorize the whole line.
        if (pe_items_has_curve(geom))
            return pe_items_sectorized(geom, attr, void_flag, items, deviation);
        if (void_flag) {
            DrawAttr a = attr;
            pe_items_poly(geom, a, -1, items);
            return 1;
        }
        ListHead* vertices = pe_items_vertices(geom);
        if (vtx_count(vertices) < 2 || !itm_add_line(app, items, vertices, &attr, nullptr, 0))
            vtx_list_free(vertices, 1);
        return 1;
    }
    case kPeList:
        // The members' results are dropped, so a shape of unknown type does not stop the others.
        for (PEGeom* m = pe_first_geom(geom); m; m = pe_next_geom(m))
            pe_items_convert(m, attr, void_flag, items, deviation);
        return 1;
    case kPePoly: {
        if (pe_items_has_curve(geom))
            return pe_items_sectorized(geom, attr, void_flag, items, deviation);
        DrawAttr a = attr;
        a.dcode = -1;
        Item* item = pe_items_poly(geom, a, void_flag ? -1 : 1, items);
        // Without an outline there is no item to hold voids, so they are left out as well.
        if (!item)
            return 1;
        // Voids go into the new item's own void list, not into items. The flag 1 makes them
        // polygons of sense -1 and turns circles into sectors.
        for (PEGeom* v = pe_first_void(geom); v; v = pe_next_void(v))
            pe_items_convert(v, attr, 1, itm_poly_voids(item), deviation);
        return 1;
    }
    case kPeRect: {
        if (!void_flag && ZemPE_RectIsAxisAligned(geom)) {
            Box b{};
            pe_get_bounds(geom, &b);
            DrawAttr solid = attr;
            solid.flags |= kSolidFlag;
            itm_add_rect_line(app, items, b.minx, b.miny, b.maxx, b.maxy, &solid, nullptr, 0);
            return 1;
        }
        // A turned rectangle, or one used as a void, becomes a polygon of five vertices, the fifth
        // repeating the first to close it.
        cs_POINTREC corners[4] = {};
        ZemPE_GetRect(geom, corners);
        ListHead* vertices = vtx_list_new();
        for (const cs_POINTREC& p : corners)
            vtx_append(vertices, std::int32_t(p.x), std::int32_t(p.y), 0);
        vtx_append(vertices, std::int32_t(corners[0].x), std::int32_t(corners[0].y), 0);
        if (!itm_add_poly(app, items, vertices, &attr, void_flag ? -1 : 1, 0, nullptr, 0))
            vtx_list_free(vertices, 1);
        return 1;
    }
    case kPeSeg: {
        DbPoint s = pe_vertex_to_point(pe_first_vtx(geom));
        DbPoint e = pe_vertex_to_point(pe_last_vtx(geom));
        ListHead* vertices = vtx_list_new();
        vtx_append(vertices, s.x, s.y, 0);
        vtx_append(vertices, e.x, e.y, 0);
        if (!itm_add_line(app, items, vertices, &attr, nullptr, 0))
            vtx_list_free(vertices, 1);
        return 1;
    }
    default:
        return 0;
    }
}

// Common end of both public conversions. Closing runs over the whole list, so polygons that were
// in items before the call are closed too. Without attributes a default set with dcode -1 is used.
int pe_items_run(PEGeom* geom, const DrawAttr* attr, int void_flag, ListHead* items, double deviation)
{
    if (!geom || !items)
        return 0;
    DrawAttr a = attr ? *attr : DrawAttr{nullptr, -1, 0, 0};
    int done = pe_items_convert(geom, a, void_flag, items, deviation);
    poly_close_item_outlines(items);
    return done;
}

}  // namespace

double pe_arc_deviation()
{
    return pe_items_deviation("Arc_Deviation", "0.0005", 6350.0);
}

double pe_aper_arc_deviation()
{
    return pe_items_deviation("Aper_Arc_Deviation", "0.00005", 635.0);
}

int pe_geom_to_items(PEGeom* geom, const DrawAttr* attr, int void_flag, ListHead* items)
{
    return pe_items_run(geom, attr, void_flag, items, pe_arc_deviation());
}

int pe_geom_to_items_aper(PEGeom* geom, const DrawAttr* attr, int void_flag, ListHead* items)
{
    return pe_items_run(geom, attr, void_flag, items, pe_aper_arc_deviation());
}

// Makes the last vertex equal to the first. With the first at (0, 0), a last vertex at (1, -1) is
// moved onto it, while one at (2, 0) stays and a closing vertex is appended. A closed list does
// not grow when this runs again. Lists of fewer than three vertices are left alone.
int poly_close_vertices(ListHead* vertices)
{
    if (vtx_count(vertices) < 3)
        return 0;
    DbPoint first = vtx_location(vtx_first(vertices));
    VertexNode* last = vtx_last(vertices);
    DbPoint end = vtx_location(last);
    if (std::llabs(std::int64_t(end.x) - first.x) <= 1 && std::llabs(std::int64_t(end.y) - first.y) <= 1)
        vtx_set(last, first.x, first.y, vtx_type(last));
    else
        vtx_append(vertices, first.x, first.y, 0);
    return 1;
}

// Closes each polygon and its direct voids; other kinds of item are passed over.
int poly_close_item_outlines(ListHead* items)
{
    if (!items)
        return 0;
    for (Item* item = itm_first(items); item; item = itm_next(item)) {
        if (itm_kind(item) != 32)
            continue;
        poly_close_vertices(itm_vertices(item));
        ListHead* voids = itm_poly_voids(item);
        for (Item* v = voids ? itm_first(voids) : nullptr; v; v = itm_next(v))
            if (itm_kind(v) == 32)
                poly_close_vertices(itm_vertices(v));
    }
    return 1;
}

// Explode of a custom-aperture flash: its geometry placed at the pad as
// plain items and pads, either as one intrinsic flash when the geometry is a
// single standard shape, or item by item (polygons vector filled when a fill
// aperture was chosen), or as the aperture's engine outline. One run keeps
// each custom's converted geometry in a cache so it is built once.
#include <cmath>
#include <cstdint>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "checks/net_records.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/explode.h"
#include "tools/tools.h"

namespace {

constexpr int kExcRound = 1;
constexpr int kExcSquare = 2;
constexpr int kExcRectangle = 3;
constexpr int kExcRoundCaps = 0x80;
constexpr int kExcNegative = 0x02;

// where the placed items and pads go, and how they are registered
struct ExcTarget {
    std::int32_t x, y;
    LayerRec* layer;
    NetRec* net;
    int sr;
    ListHead* items;
    ListHead* pads;
    int index;  // the editor's lists are the design's
};

int exc_round_dcode(AppState* app, std::int32_t width)
{
    return apt_table_find_or_add_shape(app->apertures, kExcRound, width, width, 0.0, nullptr, nullptr);
}

bool exc_pad(AppState* app, const ExcTarget& t, int type, std::int32_t sx, std::int32_t sy, std::int32_t cx,
             std::int32_t cy)
{
    if (type == kExcRectangle && sx == sy)
        type = kExcSquare;
    const int dcode = apt_table_find_or_add_shape(app->apertures, type, sx, sy, 0.0, nullptr, nullptr);
    if (dcode < 0)
        return false;
    PadNode* pad = pad_create(app, t.pads, t.x + cx, t.y + cy, t.layer, dcode, t.net, t.index);
    if (pad)
        pad->sr = std::uint8_t(t.sr);
    return pad != nullptr;
}

// the item's own aperture kept (vector-filled polygons)
constexpr int kExcOwnAperture = -2;

// A copy of a geometry item at the pad, on its layer, owned by its net:
// drawn with the aperture, or (-1) with none and its own width.
bool exc_item(AppState* app, const ExcTarget& t, Item* item, int dcode)
{
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    attr.layer = t.layer;
    if (dcode >= 0) {
        attr.dcode = dcode;
        attr.width = -1;
    } else if (dcode == -1) {
        attr.dcode = -1;
        attr.width = itm_width(item) > 0 ? itm_width(item) : 0;
    }
    Item* copy = itm_copy_offset(app, item, t.items, &attr, -t.x, -t.y, 0);
    if (!copy)
        return false;
    copy->sr = std::uint8_t(t.sr);
    if (t.index)
        copy->index_prev = itm_index_add(app, copy, t.layer, t.net);
    return true;
}

// The one standard shape a custom's geometry forms: a single circle
// (round), a single rectangle, or a single axis-aligned four-cornered
// polygon (rectangle or square); its centre offset and sizes. 0 for none.
int exc_shape_recognise(ListHead* items, DbPoint* centre, std::int32_t* sx, std::int32_t* sy)
{
    Item* item = itm_first(items);
    if (!item || itm_next(item) || (itm_flags(item) & kExcNegative))
        return 0;
    switch (itm_kind(item)) {
    case kItemCircle: {
        const ItemCircle c = item->u.circle;
        *centre = DbPoint{c.cx, c.cy};
        *sx = *sy = 2 * c.r;
        return kExcRound;
    }
    case kItemRect: {
        const ItemRect r = item->u.rect;
        *centre = DbPoint{(r.minx + r.maxx) / 2, (r.miny + r.maxy) / 2};
        *sx = r.maxx - r.minx;
        *sy = r.maxy - r.miny;
        return kExcRectangle;
    }
    case kItemPoly: {
        if (itm_poly_voids(item) && itm_poly_voids(item)->count > 0)
            return 0;
        DbPoint p[6];
        int n = 0;
        for (VertexNode* v = vtx_first(itm_vertices(item)); v; v = vtx_next(v)) {
            if (n == 6)
                return 0;
            p[n++] = DbPoint{v->x, v->y};
        }
        if (n == 5 && p[4].x == p[0].x && p[4].y == p[0].y)
            n = 4;
        if (n != 4)
            return 0;
        for (int i = 0; i < 4; ++i) {
            const DbPoint a = p[i], b = p[(i + 1) % 4];
            if ((a.x != b.x) == (a.y != b.y))
                return 0;  // a slanted or empty edge
        }
        Box box{p[0].x, p[0].y, p[0].x, p[0].y};
        for (const DbPoint& q : p) {
            box.minx = std::min(box.minx, q.x);
            box.maxx = std::max(box.maxx, q.x);
            box.miny = std::min(box.miny, q.y);
            box.maxy = std::max(box.maxy, q.y);
        }
        *centre = DbPoint{(box.minx + box.maxx) / 2, (box.miny + box.maxy) / 2};
        *sx = box.maxx - box.minx;
        *sy = box.maxy - box.miny;
        return *sx > 0 && *sy > 0 ? kExcRectangle : 0;
    }
    default:
        return 0;
    }
}

// Each segment of a line without round caps as a polygon: the segment's
// rectangle widened by the width, square ends reaching half the width
// beyond its points.
void exc_square_line_polygons(ListHead* out, Item* line)
{
    const double half = itm_width(line) > 0 ? itm_width(line) / 2.0 : 0.0;
    DrawAttr attr{itm_layer(line), -1, itm_flags(line) & kExcNegative, 0};
    VertexNode* a = vtx_first(itm_vertices(line));
    for (VertexNode* b = vtx_next(a); a && b; a = b, b = vtx_next(b)) {
        const double dx = b->x - a->x, dy = b->y - a->y, len = std::hypot(dx, dy);
        if (len == 0.0)
            continue;
        const double ux = dx / len * half, uy = dy / len * half;
        // rounded half away from zero
        auto r = [](double v) { return std::int32_t(std::lround(v)); };
        ListHead* ring = vtx_list_new();
        vtx_append(ring, r(a->x - ux + uy), r(a->y - uy - ux), 0);
        vtx_append(ring, r(b->x + ux + uy), r(b->y + uy - ux), 0);
        vtx_append(ring, r(b->x + ux - uy), r(b->y + uy + ux), 0);
        vtx_append(ring, r(a->x - ux - uy), r(a->y - uy + ux), 0);
        vtx_append(ring, r(a->x - ux + uy), r(a->y - uy - ux), 0);
        itm_poly_append(out, ring, &attr, 1, 0);
    }
}

// A raster polygon vector filled with the fill aperture into out; false
// when nothing came of it.
bool exc_fill_polygon(AppState* app, Item* polygon, int fill, ListHead* out)
{
    DrawAttr attr{};
    ListHead* shrunk = poly_r2v_shrink(app, polygon, fill, &attr, 0);
    if (!shrunk)
        return false;
    const int made = shrunk->count > 0 ? poly_r2v_make_filled(app, &attr, shrunk, out, nullptr, 0, 15) : 0;
    itm_list_delete_and_free(app, shrunk, 0);
    return made > 0;
}

// The geometry made for the run (the caller suspends recording): clear
// items merged away first, then every polygon and every square-ended line a
// polygon, vector filled when a fill aperture was chosen (raster again, and
// *unfilled set, when that fails).
ListHead* exc_build(AppState* app, ListHead* geometry, int has_clear, int fill, int* unfilled)
{
    ListHead* base = nullptr;
    if (has_clear)
        base = cap_geometry_polygons(app, geometry);
    else
        itm_list_copy_plain(geometry, &base);
    ListHead* out = lst_new_counted();
    for (Item* it = itm_first(base); it; it = itm_next(it)) {
        const bool square_line = itm_kind(it) == kItemLine && !(itm_flags(it) & kExcRoundCaps);
        if (!square_line && itm_kind(it) != kItemPoly) {
            itm_copy_offset(app, it, out, nullptr, 0, 0, 0);
            continue;
        }
        ListHead* polygons = lst_new_counted();
        if (square_line) {
            exc_square_line_polygons(polygons, it);
        } else {
            itm_copy_offset(app, it, polygons, nullptr, 0, 0, 0);
        }
        while (Item* p = itm_first(polygons)) {
            itm_move_to_list(p, polygons, out);
            if (fill < 0)
                continue;
            ListHead* filled = lst_new_counted();
            if (exc_fill_polygon(app, p, fill, filled)) {
                itm_move_to_list(p, out, polygons);
                itm_list_free_items(polygons);
                while (Item* f = itm_first(filled))
                    itm_move_to_list(f, filled, out);
            } else if (unfilled) {
                *unfilled = 1;
            }
            lst_free_head(filled);
        }
        lst_free_head(polygons);
    }
    if (base) {
        itm_list_free_items(base);
        lst_free_head(base);
    }
    return out;
}

ExplCustomEntry* exc_cached(AppState* app, ExplCustomCache* cache, CapRec* cap, int fill, int* unfilled)
{
    for (ExplCustomEntry* e = cache->first; e; e = e->next)
        if (e->cap == cap)
            return e;
    int has_clear = 0, has_polygon = 0, has_square_line = 0;
    cap_geometry_traits(cap->geometry, &has_clear, &has_polygon, &has_square_line);
    auto* entry = static_cast<ExplCustomEntry*>(mem_alloc_or_die(sizeof(ExplCustomEntry)));
    *entry = ExplCustomEntry{cap, 0, cap->geometry, cache->first};
    if (has_clear || has_polygon || has_square_line) {
        undo_push_recording(0);
        entry->items = exc_build(app, cap->geometry, has_clear, fill, unfilled);
        entry->owned = 1;
        undo_pop_recording();
    }
    cache->first = entry;
    return entry;
}

// Every item of the list at the pad: round-capped lines and arcs with a
// Round aperture of their width, square-ended lines as segment polygons,
// rectangles and circles as flashes, polygons copied (raster ones without
// an aperture). The number of objects made.
int exc_place(AppState* app, const ExcTarget& t, ListHead* items)
{
    int made = 0;
    for (Item* it = itm_first(items); it; it = itm_next(it)) {
        switch (itm_kind(it)) {
        case kItemLine:
            if (itm_flags(it) & kExcRoundCaps) {
                made += exc_item(app, t, it, exc_round_dcode(app, itm_width(it)));
            } else {
                ListHead* polygons = lst_new_counted();
                exc_square_line_polygons(polygons, it);
                for (Item* p = itm_first(polygons); p; p = itm_next(p))
                    made += exc_item(app, t, p, -1);
                itm_list_free_items(polygons);
                lst_free_head(polygons);
            }
            break;
        case kItemArc:
            made += exc_item(app, t, it, exc_round_dcode(app, itm_width(it)));
            break;
        case kItemRect: {
            const ItemRect r = it->u.rect;
            made += exc_pad(app, t, kExcRectangle, r.maxx - r.minx, r.maxy - r.miny, (r.minx + r.maxx) / 2,
                            (r.miny + r.maxy) / 2);
            break;
        }
        case kItemCircle: {
            const ItemCircle c = it->u.circle;
            made += exc_pad(app, t, kExcRound, 2 * c.r, 2 * c.r, c.cx, c.cy);
            break;
        }
        case kItemPoly: {
            int fill_class = -1;
            const bool raster = poly_fill_class(it, &fill_class) != 0 || fill_class == 0;
            made += exc_item(app, t, it, raster ? -1 : kExcOwnAperture);
            break;
        }
        default:
            break;
        }
    }
    return made;
}

}  // namespace

int expl_custom_flash(AppState* app, PadNode* pad, int fill, int* unfilled, ExplCustomCache* cache)
{
    Aperture* aperture = pad_aperture(app, pad);
    CapRec* cap = apt_cap(aperture);
    if (!cap)
        return 0;
    int index = 0, reg = 0;
    ListHead* editor_items = itm_list_of_editor(app, &index);
    ListHead* editor_pads = pad_list_of_editor(app, &reg);
    NetRec* net = pad->net;
    const ExcTarget t{pad->x, pad->y, pad->layer, net, pad->sr,
                      net ? net_items(net) : editor_items, net ? net_pads(net) : editor_pads, index};
    const bool empty = !cap->geometry || cap->geometry->count == 0;
    int made = 0;
    if (app->settings->explode_customs == 1) {
        DbPoint centre{};
        std::int32_t sx = 0, sy = 0;
        const int type = exc_shape_recognise(cap->geometry, &centre, &sx, &sy);
        if (type)
            made = exc_pad(app, t, type, sx, sy, centre.x, centre.y);
        else
            made = exc_place(app, t, exc_cached(app, cache, cap, fill, unfilled)->items);
    } else {
        ListHead* outline = lst_new_counted();
        undo_push_recording(0);
        if (PEGeom* geom = apt_pe_outline_copy(aperture)) {
            pe_geom_to_items_aper(geom, nullptr, 0, outline);
            pe_delete_geom(geom);
        }
        undo_pop_recording();
        made = exc_place(app, t, outline);
        itm_list_free_items(outline);
        lst_free_head(outline);
    }
    // a flash whose geometry could not be placed keeps its pad
    return made > 0 || empty ? 1 : 0;
}

void expl_custom_cache_free(AppState* app, ExplCustomCache* cache)
{
    undo_push_recording(0);
    while (ExplCustomEntry* e = cache->first) {
        cache->first = e->next;
        if (e->owned && e->items)
            itm_list_delete_and_free(app, e->items, 0);
        mem_free(e, sizeof(ExplCustomEntry));
    }
    undo_pop_recording();
}

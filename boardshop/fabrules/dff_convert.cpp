// Board objects into rule database geometry: drawn items of every kind,
// flashes through their apertures' geometry lists, NC paths and locations,
// stored as copper or mask records of a database layer; and the compound
// builders that turn an item list (dark and clear) into one geometry list
// or into an aperture's geometry list. Temporary geometry is handled as
// list chains (a polygon's voids follow it).
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aperture/aperture.h"
#include "aperture/apt_shape.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "dff_records.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sdb_group.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"
#include "systrans.h"

namespace {

constexpr std::uint8_t kDffConvNegative = 0x02;
constexpr std::uint8_t kDffConvRoundCaps = 0x80;
constexpr std::uint8_t kDffConvFilled = 0x01;

// A chain of temporary geometries built at its tail.
struct DffConvChain {
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    // appends g with whatever chain follows it
    void add(DBD_GeomHdr* g)
    {
        if (!g)
            return;
        if (tail)
            SAS_SetListNext(tail, g);
        else
            head = g;
        tail = g;
        while (SAS_ListNext(tail))
            tail = SAS_ListNext(tail);
    }
    void add(RuleGeom* g) { add(rul_hdr(g)); }
};

// A polygon of exactly `count` corners, appended one by one.
DB_Poly* dffconv_points(const std::vector<SYS_Point>& pts, std::int32_t width, int filled)
{
    DB_Poly* p = pts.empty() ? nullptr : DB_Poly::CreateTemp(0, static_cast<long>(pts.size()));
    if (!p)
        return nullptr;
    ODB_PolyGeomIter it;
    it.SetParent(&p->GetNode());
    for (const SYS_Point& q : pts)
        it.AddCrnToTail(q);
    p->SetWidth(width);
    p->SetFilledFlag(filled ? 1 : 0);
    return p;
}

// Orients an area's boundary: counter-clockwise for an outline, clockwise
// for a void (swapped with invert), and sets the clockwise flag to match.
void dffconv_orient(DB_Poly* p, int hole)
{
    if (!p)
        return;
    if (hole) {
        p->InvertCW();
        p->SetClockwiseFlag(1);
    } else {
        p->InvertCCW();
        p->SetClockwiseFlag(0);
    }
}

// The distinct points of a vertex list in order (repeats dropped).
std::vector<SYS_Point> dffconv_vertices(ListHead* vertices)
{
    std::vector<SYS_Point> pts;
    for (VertexNode* v = vertices ? vtx_first(vertices) : nullptr; v; v = vtx_next(v)) {
        SYS_Point p(v->x, v->y);
        if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y)
            pts.push_back(p);
    }
    return pts;
}

// The polygon swept by an axis-parallel rectangle of half sizes hx, hy
// moved from a to b: the convex hull of the rectangle at both ends,
// counter-clockwise and filled.
DB_Poly* dffconv_swept_rect(SYS_Point a, SYS_Point b, long hx, long hy)
{
    std::vector<SYS_Point> c;
    for (const SYS_Point& e : {a, b})
        for (int k = 0; k < 4; ++k)
            c.emplace_back(e.x + ((k & 1) ? hx : -hx), e.y + ((k & 2) ? hy : -hy));
    std::sort(c.begin(), c.end(), [](const SYS_Point& p, const SYS_Point& q) {
        return p.x != q.x ? p.x < q.x : p.y < q.y;
    });
    auto cross = [](const SYS_Point& o, const SYS_Point& p, const SYS_Point& q) {
        return double(p.x - o.x) * double(q.y - o.y) - double(p.y - o.y) * double(q.x - o.x);
    };
    std::vector<SYS_Point> hull(2 * c.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], c[i]) <= 0)
            --k;
        hull[k++] = c[i];
    }
    for (std::size_t i = c.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], c[i]) <= 0)
            --k;
        hull[k++] = c[i];
    }
    hull.resize(k);  // closed: the first point repeated last
    return dffconv_points(hull, 0, 1);
}

// A filled rectangle as long as the segment and as wide as the width,
// centred on it and turned with it; null for a zero-length segment.
DB_Poly* dffconv_segment_rect(SYS_Point a, SYS_Point b, std::int32_t width)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = std::hypot(dx, dy);
    if (len <= 0 || width <= 0)
        return nullptr;
    const double nx = -dy / len * width / 2.0, ny = dx / len * width / 2.0;
    auto at = [](double x, double y) { return SYS_Point(std::lround(x), std::lround(y)); };
    std::vector<SYS_Point> pts{at(a.x - nx, a.y - ny), at(b.x - nx, b.y - ny), at(b.x + nx, b.y + ny),
                               at(a.x + nx, a.y + ny), at(a.x - nx, a.y - ny)};
    DB_Poly* p = dffconv_points(pts, 0, 1);
    dffconv_orient(p, 0);
    return p;
}

// A path through the points of the given width (unfilled); null for fewer
// than two distinct points.
DB_Poly* dffconv_path(const std::vector<SYS_Point>& pts, std::int32_t width)
{
    return pts.size() < 2 ? nullptr : dffconv_points(pts, width, 0);
}

// The boundary of an area closed: designs store polygons without
// repeating the first point, and an open boundary reads as a stroke.
std::vector<SYS_Point> dffconv_closed(std::vector<SYS_Point> pts)
{
    if (pts.size() > 2 && (pts.front().x != pts.back().x || pts.front().y != pts.back().y))
        pts.push_back(pts.front());
    return pts;
}

// A plain polygon with its voids: the outline then each void, filled, width
// 0, the voids against the outline (all swapped with invert).
DBD_GeomHdr* dffconv_poly_with_voids(Item* item, int invert)
{
    DffConvChain chain;
    DB_Poly* outline = dffconv_points(dffconv_closed(dffconv_vertices(item->u.poly.vertices)), 0, 1);
    if (!outline)
        return nullptr;
    dffconv_orient(outline, invert);
    chain.add(outline);
    for (Item* v = item->u.poly.voids ? itm_first(item->u.poly.voids) : nullptr; v; v = itm_next(v)) {
        DB_Poly* hole = dffconv_points(dffconv_closed(dffconv_vertices(v->u.poly.vertices)), 0, 1);
        dffconv_orient(hole, !invert);
        chain.add(hole);
    }
    return chain.head;
}

// A circle drawn with a width: a ring of the width while it is narrower
// than the diameter, else a disc of the radius + width / 2.
RuleGeom* dffconv_ring_or_disc(const ItemCircle& c, std::int32_t width)
{
    if (width < 2 * std::int64_t(c.r))
        return rul_circle_temp(c.cx, c.cy, c.r, width, 0);
    return rul_circle_temp(c.cx, c.cy, c.r + width / 2, 0, 0);
}

Aperture* dffconv_aperture(AppState* app, std::int32_t index)
{
    return app && index >= 0 ? apt_table_get(app->apertures, index) : nullptr;
}

// Stores a chain as records of the layer (copper or mask) and consumes it;
// each outline keeps the voids that follow it. 1 when anything was stored.
int dffconv_store(DBD_GeomHdr* chain, long layer, int copper)
{
    RuleDb* db = dff_db_current();
    if (!db || !chain)
        return 0;
    // outlines run counter-clockwise here; a swapped (negative) polygon
    // leads with a clockwise outline and is stored polygon by polygon
    if (chain->IsClockwise() && layer >= 0) {
        int n = 0;
        for (DBD_GeomHdr* g = chain; g;) {
            DBD_GeomHdr* next = SAS_ListNext(g);
            SAS_SetListNext(g, nullptr);
            n += db->WriteObjects(layer, copper ? DFF_TYPE_COPPER : DFF_TYPE_MASK, g, 0);
            g = next;
        }
        return n > 0;
    }
    return db->WriteObjects(layer, copper ? DFF_TYPE_COPPER : DFF_TYPE_MASK, chain, 0);
}

}  // namespace

// ---- item to temporary geometry ----------------------------------------------------

RuleGeom* dff_item_geom(AppState* app, Item* item, std::int32_t width, int flags)
{
    if (!item || !dff_db_current())
        return nullptr;
    DffConvChain chain;
    switch (item->kind & 0x3F) {
    case kItemLine: {
        std::vector<SYS_Point> pts = dffconv_vertices(item->u.line.vertices);
        if (flags & kDffConvRoundCaps) {
            chain.add(dffconv_path(pts, width));
        } else {
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                chain.add(dffconv_segment_rect(pts[i], pts[i + 1], width));
        }
        break;
    }
    case kItemRect:
        chain.add(rul_rect_temp(item->u.rect.minx, item->u.rect.maxy, item->u.rect.maxx, item->u.rect.miny, width,
                                flags & kDffConvFilled, 0));
        break;
    case kItemCircle: {
        const ItemCircle& c = item->u.circle;
        chain.add(flags & kDffConvFilled ? rul_circle_temp(c.cx, c.cy, c.r + width / 2, 0, 0)
                                         : dffconv_ring_or_disc(c, width));
        break;
    }
    case kItemArc: {
        const ItemArc& a = item->u.arc;
        chain.add(rul_arc_temp(a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, width, 0));
        break;
    }
    case kItemPoly:
        if (item->u.poly.subtype == 0 || item->u.poly.subtype == 2)
            chain.add(dffconv_poly_with_voids(item, 0));
        break;
    default:
        break;
    }
    (void)app;
    return rul_tag(chain.head);
}

// ---- converters ---------------------------------------------------------------------

int dff_convert_flash(AppState* app, Aperture* aperture, std::int32_t x, std::int32_t y, long layer, int copper)
{
    (void)app;
    if (!aperture || !dff_db_current())
        return 0;
    ListHead* cache = apt_rule_outline(aperture);
    DffConvChain chain;
    for (int i = 0; RuleGeom* g = rul_list_geom(cache, i); ++i)
        for (DBD_GeomHdr* h = rul_hdr(g); h; h = SAS_ListNext(h)) {
            if (DB_GeomGroup::Of(h)) {
                // a group's polygons are copied one by one
                ODB_GeomGroupIter it(&h->GetNode());
                for (int more = it.GetGlobalFirstGroup(); more; more = it.GetGlobalNextGroup()) {
                    SYS_GeomNode* n = it.GetCurentGeom();
                    DBD_GeomHdr* c = n ? DBD_GeomHdr::FromNode(n)->Copy(nullptr) : nullptr;
                    if (c) {
                        SAS_SetListNext(c, nullptr);
                        chain.add(c);
                    }
                }
                continue;
            }
            DBD_GeomHdr* c = h->Copy(nullptr);
            if (c) {
                SAS_SetListNext(c, nullptr);
                chain.add(c);
            }
        }
    if (!chain.head)
        return 0;
    SYS_Transform t;
    t.SetMove(static_cast<long>(x), static_cast<long>(y));
    for (DBD_GeomHdr* g = chain.head; g; g = SAS_ListNext(g)) {
        ODB_PolyGeomIter it(&g->GetNode());
        it.LinConvGeom(t);
    }
    return dffconv_store(chain.head, layer, copper);
}

int dff_convert_item(AppState* app, Item* item, long layer, int copper, int polarity)
{
    if (!item || !dff_db_current())
        return 0;
    Aperture* ap = item->width < 0 ? dffconv_aperture(app, item->aperture) : nullptr;
    if (item->width < 0 && !ap && (item->kind & 0x3F) != kItemPoly && (item->kind & 0x3F) != kItemText)
        return 0;
    const std::int32_t size = ap ? apt_size_x(ap) : 0;
    const int type = ap ? apt_type(ap) : 0;
    const bool rect_aperture = type == kAptSquare || type == kAptRectangle;
    DffConvChain chain;
    switch (item->kind & 0x3F) {
    case kItemLine: {
        std::vector<SYS_Point> pts = dffconv_vertices(item->u.line.vertices);
        if (ap && rect_aperture) {
            const long hx = apt_extent_width(ap) / 2, hy = apt_extent_height(ap) / 2;
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                chain.add(dffconv_swept_rect(pts[i], pts[i + 1], hx, hy));
        } else if (ap || (item->flags & kDffConvRoundCaps)) {
            chain.add(dffconv_path(pts, ap ? size : item->width));
        } else {
            const long h = item->width / 2;
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                chain.add(dffconv_swept_rect(pts[i], pts[i + 1], h, h));
        }
        break;
    }
    case kItemRect: {
        const ItemRect& r = item->u.rect;
        if (!ap) {
            const std::int32_t w = item->width;
            chain.add(rul_rect_temp(r.minx - w, r.maxy + w, r.maxx + w, r.miny - w, 0, 1, 0));
        } else if (!rect_aperture) {
            chain.add(rul_rect_temp(r.minx, r.maxy, r.maxx, r.miny, size, 0, 0));
        } else {
            // the band the rectangular aperture sweeps along the outline:
            // the box grown by half its extents less the box shrunk by them
            const long hx = apt_extent_width(ap) / 2, hy = apt_extent_height(ap) / 2;
            RuleGeom* outer = rul_rect_temp(r.minx - hx, r.maxy + hy, r.maxx + hx, r.miny - hy, 0, 1, 0);
            if (r.maxx - hx > r.minx + hx && r.maxy - hy > r.miny + hy) {
                RuleGeom* inner = rul_rect_temp(r.minx + hx, r.maxy - hy, r.maxx - hx, r.miny + hy, 0, 1, 0);
                if (inner)
                    rul_geom_subtract(&outer, inner);
            }
            chain.add(outer);
        }
        break;
    }
    case kItemCircle: {
        const ItemCircle& c = item->u.circle;
        chain.add(ap ? dffconv_ring_or_disc(c, size) : rul_circle_temp(c.cx, c.cy, c.r, 0, 0));
        break;
    }
    case kItemArc: {
        const ItemArc& a = item->u.arc;
        chain.add(rul_arc_temp(a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey, ap ? size : item->width, 0));
        break;
    }
    case kItemText: {
        ListHead* strokes = txt_stroke_item(app, nullptr, item, nullptr, nullptr, 1);
        int n = 0;
        for (Item* s = strokes ? itm_first(strokes) : nullptr; s; s = itm_next(s))
            n += dff_convert_item(app, s, layer, copper, 0);
        if (strokes)
            txt_strokes_free(app, strokes);
        return n > 0;
    }
    case kItemPoly:
        if (item->u.poly.subtype == 0) {
            chain.add(dffconv_poly_with_voids(item, polarity && (item->flags & kDffConvNegative)));
        } else if (item->u.poly.subtype == 1) {
            int n = 0;
            for (Item* l = item->u.poly.fill_lines ? itm_first(item->u.poly.fill_lines) : nullptr; l; l = itm_next(l))
                n += dff_convert_item(app, l, layer, copper, 0);
            for (auto* p = item->u.poly.fill_pads ? static_cast<PadNode*>(item->u.poly.fill_pads->first) : nullptr; p;
                 p = p->next)
                n += dff_convert_flash(app, dffconv_aperture(app, p->dcode), p->x, p->y, layer, copper);
            return n > 0;
        }
        break;
    default:
        break;
    }
    return dffconv_store(chain.head, layer, copper);
}

int dff_convert_nc_loc(std::int32_t x, std::int32_t y, std::int32_t tool_size, long layer, int copper)
{
    if (tool_size <= 0)
        return 0;
    return dffconv_store(rul_hdr(rul_circle_temp(x, y, tool_size / 2, 0, 0)), layer, copper);
}

namespace {

// A run of locations swept by the tool: one corner per location, an arc
// location's arc leading to the next corner; a run that ends where it
// starts (or has one location) a disc of the tool.
DBD_GeomHdr* dffconv_nc_run(NcLoc* first, NcLoc* last, std::int32_t tool)
{
    if (!first || !last)
        return nullptr;
    if (first == last || (first->x == last->x && first->y == last->y && first->next == last))
        return rul_hdr(rul_circle_temp(first->x, first->y, tool / 2, 0, 0));
    long count = 0;
    for (NcLoc* l = first;; l = l->next) {
        ++count;
        if (l == last || !l->next)
            break;
    }
    if (first->x == last->x && first->y == last->y && count <= 2)
        return rul_hdr(rul_circle_temp(first->x, first->y, tool / 2, 0, 0));
    DB_Poly* p = DB_Poly::CreateTemp(0, count);
    if (!p)
        return nullptr;
    ODB_PolyGeomIter it;
    it.SetParent(&p->GetNode());
    const NcArcData* arc = nullptr;
    for (NcLoc* l = first;; l = l->next) {
        if (arc && l != first)
            it.AddArcCrnToTail(SYS_Point(arc->cx, arc->cy), arc->direction ? -long(arc->radius) : arc->radius,
                               SYS_Point(l->x, l->y));
        else
            it.AddCrnToTail(SYS_Point(l->x, l->y));
        arc = (l->kind == 2 || l->kind == 6) ? static_cast<const NcArcData*>(l->data) : nullptr;
        if (l == last || !l->next)
            break;
    }
    p->SetWidth(tool);
    p->SetFilledFlag(0);
    return p;
}

}  // namespace

int dff_convert_nc_path(AppState* app, NcPath* path, std::int32_t tool_size, long layer, int copper)
{
    (void)app;
    if (!path || tool_size <= 0 || !dff_db_current())
        return 0;
    ListHead* locs = nc_path_locs(path);
    auto* first = locs ? static_cast<NcLoc*>(locs->first) : nullptr;
    if (!first)
        return 0;
    int n = 0;
    switch (path->kind) {
    case 2: case 3: case 4: case 6: case 8:
        for (NcLoc* l = first; l; l = l->next)
            n += dff_convert_nc_loc(l->x, l->y, tool_size, layer, copper);
        return n > 0;
    case 5: case 7:
        return dffconv_store(dffconv_nc_run(first, static_cast<NcLoc*>(locs->last), tool_size), layer, copper);
    case 1: {
        NcLoc* start = first;
        for (NcLoc* l = first; l; l = l->next) {
            if (l->kind == 5 || l->kind == 6)
                start = l;
            else if (l->kind == 4)
                n += dffconv_store(dffconv_nc_run(start, l, tool_size), layer, copper);
        }
        return n > 0;
    }
    default:
        return 0;
    }
}

// ---- compound builders ---------------------------------------------------------------

namespace {

// The width an item is drawn with: its own, or its aperture's X size.
std::int32_t dffconv_item_width(AppState* app, Item* item)
{
    if (item->width >= 0)
        return item->width;
    Aperture* ap = dffconv_aperture(app, item->aperture);
    return ap ? apt_size_x(ap) : 0;
}

}  // namespace

RuleGeom* rul_geom_from_items(RuleDb* db, ListHead* items)
{
    if (!db || db != dff_db_current() || !items)
        return nullptr;
    AppState* app = app_state_current();
    DBD_GeomHdr* gathered = nullptr;
    for (Item* it = itm_first(items); it; it = itm_next(it)) {
        DBD_GeomHdr* g = rul_hdr(dff_item_geom(app, it, dffconv_item_width(app, it), it->flags));
        if (!g)
            continue;
        if (it->flags & kDffConvNegative) {
            if (gathered)
                db->DFF_Check::Subtract(&gathered, &g);
            else
                SAS_DeleteList(g);
            continue;
        }
        DffConvChain chain;
        chain.add(gathered);
        chain.add(g);
        gathered = chain.head;
    }
    if (!gathered)
        return nullptr;
    db->DFF_Check::Expand(&gathered, 0, 0, 1);
    return rul_tag(gathered);
}

ListHead* rul_outline_from_items(ListHead* items)
{
    RuleDb* db = dff_db_current();
    if (!db || !items)
        return nullptr;
    AppState* app = app_state_current();
    ListHead* cache = lst_new_head();
    if (!cache)
        return nullptr;
    for (Item* it = itm_first(items); it; it = itm_next(it)) {
        const std::int32_t width = dffconv_item_width(app, it);
        if (!(it->flags & kDffConvNegative)) {
            if (RuleGeom* g = dff_item_geom(app, it, width, it->flags))
                if (!rul_list_append(cache, g))
                    rul_geom_free(g);
            continue;
        }
        // a clear item takes its area out of every geometry gathered so far
        for (int i = 0; i < cache->count; ++i) {
            RuleGeom* kept = rul_list_geom(cache, i);
            if (!kept)
                continue;
            RuleGeom* cut = dff_item_geom(app, it, width, it->flags);
            if (!cut)
                break;
            rul_geom_subtract(&kept, cut);
            rul_list_set_geom(cache, i, kept);
        }
    }
    if (!cache->first) {
        lst_free_head(cache);
        return nullptr;
    }
    return cache;
}

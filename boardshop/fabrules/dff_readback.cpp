// Rule database geometry read back as the program's items: circles as
// circle items, polygons as plain (or plane-area) polygon items with their
// voids, arcs cut into chords by the arc deviation or enclosed by tangent
// polylines; and the geometry services built on it: expansion of geometry
// and of vertex lists, merging a layer, the region table of a layer's
// copper and the drill holes of an NC layer.
#include "fabrules/dff_database.h"
#include "fabrules/dff_geom.h"
#include "fabrules/fabrules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "dff_records.h"
#include "frame/dialogs.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"
#include "sas_area.h"
#include "sas_polylist.h"
#include "sdb_memory.h"
#include "sdb_poly.h"
#include "sdb_polyiter.h"

// The connected copper regions of a layer: one entry per outline, and the
// entries' indexes in the order of their outlines' references, so that the
// entry of an outline found by a point query is a binary search away.
struct DffRegionTable {
    // Zero for a layer without outlines; both arrays are then null. The arrays are freed by this
    // count, so it must not change once they are allocated.
    int count;
    // In the order the outlines were met. Callers hold pointers into this array, so it is neither
    // moved nor sorted.
    DffRegion* entries;
    std::int32_t* by_ref;
};

namespace {

constexpr double kDffRbDefaultDeviation = 6350.0;  // 0.0005 inch
constexpr double kDffRbUnitsPerInch = 12700000.0;
constexpr double kDffRbPi = 3.14159265358979323846;
// Start value of the inverted box in dff_plane_to_areas: a box still inverted at the end has met
// no geometry.
constexpr long kDffRbWhole = 715000000;

// A vertex list being built and its last point.
struct DffRbRing {
    ListHead* list;
    bool any = false;
    std::int32_t x = 0, y = 0;
};

// Appends a point unless it repeats the last one.
void dffrb_point(DffRbRing& v, double x, double y)
{
    // Rounding comes before the comparison, so chord points that fall on the same database unit
    // collapse into one. Just the previous point is compared, so a closing point equal to the
    // first one is kept.
    const std::int32_t ix = static_cast<std::int32_t>(std::lround(x)), iy = static_cast<std::int32_t>(std::lround(y));
    if (v.any && v.x == ix && v.y == iy)
        return;
    vtx_append(v.list, ix, iy, 0);
    v.any = true;
    v.x = ix;
    v.y = iy;
}

// The points inside an arc from a to b about c (signed radius: negative
// runs clockwise), as chords (mode 0) or an enclosing tangent polyline
// (mode 1); the end points are the caller's.
void dffrb_arc(DffRbRing& v, SYS_Point a, SYS_Point b, SYS_Point c, long radius, int mode, double deviation)
{
    const double r = std::fabs(double(radius));
    // Without a radius no point is added, and the arc becomes the straight edge between the
    // caller's two corners.
    if (r <= 0)
        return;
    const double s = std::atan2(double(a.y) - c.y, double(a.x) - c.x);
    double e = std::atan2(double(b.y) - c.y, double(b.x) - c.x);
    const int dir = radius < 0 ? -1 : 1;
    // atan2 gives angles from -180 to 180 degrees, so the end is moved one turn until it lies in
    // the arc's direction. From 90 to 0 degrees a positive radius ends at 360 and spans 270; a
    // negative one keeps 0 and spans 90. Equal angles give a full turn.
    if (dir > 0 && e <= s)
        e += 2 * kDffRbPi;
    if (dir < 0 && e >= s)
        e -= 2 * kDffRbPi;
    const double span = std::fabs(e - s);
    if (mode == 1) {
        const double degrees = span * 180.0 / kDffRbPi;
        // The limits lie one degree above each quarter so that a quarter arc measured as slightly
        // over 90 degrees still gets one piece. No piece exceeds about 91 degrees, which keeps the
        // cosine below well away from zero.
        const int pieces = degrees < 91 ? 1 : degrees < 181 ? 2 : degrees < 271 ? 3 : 4;
        // Tangents at both ends of a piece meet above its middle, at radius / cos(half the piece).
        // A quarter arc of radius 1000 gets one corner at a distance of about 1414, so the
        // polyline stays on or outside the arc.
        const double piece = span / pieces, reach = r / std::cos(piece / 2);
        for (int k = 0; k < pieces; ++k) {
            const double t = s + dir * (k + 0.5) * piece;
            dffrb_point(v, c.x + reach * std::cos(t), c.y + reach * std::sin(t));
        }
        return;
    }
    // arcs smaller than the deviation still keep a chord per quarter turn,
    // so that small circles stay polygons
    const double step = std::min(dff_arc_step(r, deviation), 90.0) * kDffRbPi / 180.0;
    // Rounded up, so no chord spans more than the step. With radius 1270000 and deviation 6350 the
    // step is about 11.46 degrees; a quarter arc takes 7.85, hence 8 chords and 7 inner points.
    const int steps = static_cast<int>(std::ceil(span / step));
    for (int k = 1; k < steps; ++k) {
        const double t = s + dir * span * k / steps;
        dffrb_point(v, c.x + r * std::cos(t), c.y + r * std::sin(t));
    }
}

// A polygon's corners as a new closed vertex list.
ListHead* dffrb_vertices(DBD_GeomHdr* h, int mode, double deviation)
{
    // The caller owns the returned list until an item takes it over.
    ListHead* list = vtx_list_new();
    if (!list)
        return nullptr;
    DffRbRing v{list};
    if (h->GetNodeType() == SGN_CIRCLE) {
        auto* circle = static_cast<DB_Circle*>(h);
        const SYS_Point c = circle->GetCenter();
        // The sign is dropped, so a circle is traced counterclockwise even when it is a void;
        // whether it is a void is decided from the geometry by dff_geom_to_items.
        const long r = std::labs(circle->GetRadius());
        const SYS_Point start(c.x + r, c.y);
        dffrb_point(v, start.x, start.y);
        // Two half turns keep the leftmost and rightmost points exact. In tangent mode each half
        // gives two corners, so together they form the enclosing square; in chord mode each half
        // has at least two chords.
        dffrb_arc(v, start, SYS_Point(c.x - r, c.y), c, r, mode, deviation);
        dffrb_point(v, c.x - r, c.y);
        dffrb_arc(v, SYS_Point(c.x - r, c.y), start, c, r, mode, deviation);
        dffrb_point(v, start.x, start.y);
        return list;
    }
    const long n = h->GetPointCount();
    for (long i = 0; i < n; ++i) {
        const SYS_Point p = h->GetPoint(i)->Get();
        dffrb_point(v, p.x, p.y);
        const DBD_GeomArc* a = h->GetArc(i);
        // Arc i runs from corner i to corner i + 1, so the last corner has no arc to expand.
        if (a && i + 1 < n)
            dffrb_arc(v, p, h->GetPoint(i + 1)->Get(), a->GetCenter(), a->radius, mode, deviation);
    }
    return list;
}

// The box of a vertex ring, so that points outside it skip the ring test.
Box dffrb_ring_box(ListHead* ring)
{
    // Starts inverted. A null or empty ring leaves it so, and dffrb_box_holds then refuses all
    // points.
    Box b{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    for (VertexNode* v = ring ? vtx_first(ring) : nullptr; v; v = vtx_next(v)) {
        b.minx = std::min(b.minx, v->x);
        b.maxx = std::max(b.maxx, v->x);
        b.miny = std::min(b.miny, v->y);
        b.maxy = std::max(b.maxy, v->y);
    }
    return b;
}

bool dffrb_box_holds(const Box& b, std::int32_t x, std::int32_t y)
{
    return x >= b.minx && x <= b.maxx && y >= b.miny && y <= b.maxy;
}

// A polygon read back, with the boxes of its outline and of the voids given
// to it so far.
struct DffRbOwner {
    Item* poly;
    Box box;
    // Kept in step with the polygon's own void list; dffrb_inside relies on it to leave out areas
    // already cut away.
    std::vector<std::pair<Item*, Box>> voids;
};

// Inside the outline (or on it) and inside none of its voids.
bool dffrb_inside(const DffRbOwner& o, std::int32_t x, std::int32_t y)
{
    // The cheap box test comes first, as the ring test walks the vertices. A point on the outline
    // counts as inside, because a void may touch the outline at its first point.
    if (!dffrb_box_holds(o.box, x, y) || !poly_point_inside_or_on(x, y, o.poly->u.poly.vertices))
        return false;
    for (const auto& [v, box] : o.voids)
        if (dffrb_box_holds(box, x, y) && poly_point_inside(x, y, v->u.poly.vertices))
            return false;
    return true;
}

}  // namespace

// The setting is in inches and the result in database units: 0.001 gives 12700. It is read anew on
// each call, so a changed preference applies to the next conversion.
double dff_arc_deviation()
{
    char text[81] = {};
    ini_read("Preferences", "Arc_Deviation", "0.0005", text, sizeof text);
    char* end = nullptr;
    const double inches = std::strtod(text, &end);
    // empty, not a number, zero or negative: the default
    if (end == text || !(inches > 0) || !std::isfinite(inches))
        return kDffRbDefaultDeviation;
    return inches * kDffRbUnitsPerInch;
}

// Angle in degrees of the chord whose middle lies the deviation inside the arc, from radius * (1 -
// cos(half angle)) = deviation. A radius of zero or less gives 360 degrees, and dffrb_arc applies
// its own cap of a quarter turn.
double dff_arc_step(double radius, double deviation)
{
    // the cosine's argument kept below 1, so that every step is positive
    double c = radius > 0 ? (radius - deviation) / radius : -1.0;
    // This sets the smallest step, about 0.16 degrees, so a huge radius or tiny deviation cannot
    // ask for more than some 2,200 chords per turn.
    if (c > 0.999999)
        c = 0.999999;
    // Reached when the deviation exceeds the diameter; acos has no result below -1.
    if (c < -1.0)
        c = -1.0;
    return 2.0 * std::acos(c) * 180.0 / kDffRbPi;
}

// Works in two passes: counterclockwise geometry becomes items first, then clockwise geometry is
// attached as voids, so a void finds its polygon whatever their order in the list. The caller owns
// the returned list; null means no items or a cancelled run. The source geometry is not freed
// here.
ListHead* dff_geom_to_items(AppState* app, DBD_GeomHdr* list, LayerRec* layer, int mode, int subtype,
                            const char* title)
{
    ListHead* items = lst_new_counted();
    if (!items)
        return nullptr;
    const double deviation = dff_arc_deviation();
    const DrawAttr attr{layer, -1, 0x81, 0};
    const bool meter = title && *title;
    long total = 0, done = 0;
    // The extra counting walk is made just when a title asks for a progress meter.
    if (meter) {
        PolyListIter counting(list);
        for (DBD_GeomHdr* p = counting.GetFirstPoly(); p; p = counting.GetNextPoly())
            ++total;
    }
    PolyListIter it(list);
    // Recording stays off while the list is built. An exit added between here and the matching pop
    // would leave the pushed state in place.
    undo_push_recording(0);
    bool cancelled = false;
    for (DBD_GeomHdr* p = it.GetFirstPoly(); p && !cancelled; p = it.GetNextPoly()) {
        if (!p->IsClockwise()) {
            if (p->GetNodeType() == SGN_CIRCLE) {
                auto* c = static_cast<DB_Circle*>(p);
                // Circles stay exact: mode and deviation apply to polygons and to voids.
                itm_add_circle(app, items, c->GetCenter().x, c->GetCenter().y,
                               static_cast<std::int32_t>(std::labs(c->GetRadius())), &attr, nullptr, 0);
            } else if (ListHead* v = dffrb_vertices(p, mode, deviation)) {
                // The item takes over the vertex list on success; if it is refused, the list is
                // still ours to free.
                if (!itm_add_poly(app, items, v, &attr, 1, subtype, nullptr, 0))
                    vtx_list_free(v, 1);
            }
        }
        // Counting in hundreds makes done / total a percentage: with 4 polygons the meter shows
        // 25, 50, 75, 100. Voids count too, since the total includes them.
        done += 100;
        if (meter && total > 0 && !ui_progress(nullptr, int(done / total)))
            cancelled = true;
    }
    // the voids go into the first polygon that holds their first point
    std::vector<DffRbOwner> owners;
    for (Item* i = cancelled ? nullptr : itm_first(items); i; i = itm_next(i))
        if ((i->kind & 0x3F) == kItemPoly) {
            owners.push_back(DffRbOwner{i, dffrb_ring_box(i->u.poly.vertices), {}});
            for (Item* v = i->u.poly.voids ? itm_first(i->u.poly.voids) : nullptr; v; v = itm_next(v))
                owners.back().voids.emplace_back(v, dffrb_ring_box(v->u.poly.vertices));
        }
    PolyListIter voids(list);
    for (DBD_GeomHdr* p = cancelled ? nullptr : voids.GetFirstPoly(); p; p = voids.GetNextPoly()) {
        if (!p->IsClockwise())
            continue;
        ListHead* v = dffrb_vertices(p, mode, deviation);
        VertexNode* first = v ? vtx_first(v) : nullptr;
        // Points into the vector, which is complete by now; adding owners inside this loop could
        // leave it dangling.
        DffRbOwner* owner = nullptr;
        for (std::size_t k = 0; first && !owner && k < owners.size(); ++k)
            if (dffrb_inside(owners[k], first->x, first->y))
                owner = &owners[k];
        if (!owner) {
            if (v)
                vtx_list_free(v, 1);
            continue;
        }
        Item* poly = owner->poly;
        // Measured before the vertex list is handed over.
        const Box box = dffrb_ring_box(v);
        if (!poly->u.poly.voids)
            poly->u.poly.voids = lst_new_counted();
        if (!poly->u.poly.voids || !poly_add_checked(app, poly->u.poly.voids, v, &attr, -1, 0))
            continue;
        // The new void is read back as the list's last item, so this relies on poly_add_checked
        // appending. Recording it here keeps a later void that starts inside this one from going
        // to the same polygon.
        owner->voids.emplace_back(static_cast<Item*>(poly->u.poly.voids->last), box);
    }
    undo_pop_recording();
    // A cancelled run discards even the finished items, so callers never get a partial layer.
    if (cancelled || !itm_first(items)) {
        itm_list_free(items);
        return nullptr;
    }
    return items;
}

ListHead* rul_geom_to_items(RuleDb* db, RuleGeom* geom)
{
    // Works on the current rule database alone; a handle to another one is refused.
    if (!db || db != dff_db_current() || !geom)
        return nullptr;
    return dff_geom_to_items(app_state_current(), rul_hdr(geom), nullptr, 0, 0, nullptr);
}

RuleGeom* rul_geom_expand(RuleDb* db, RuleGeom* geom, std::int32_t distance)
{
    if (!db || db != dff_db_current() || !geom)
        return nullptr;
    // The class prefix chooses between two inherited functions: DFF_Check::Expand returns new
    // geometry, while DFF_Section::Expand changes a database layer in place. The input geometry
    // stays with the caller.
    return rul_tag(db->DFF_Check::Expand(rul_hdr(geom), distance, 0, 0));
}

ListHead* dff_expand_poly(ListHead* vertices, std::int32_t distance, int mode)
{
    if (!vertices || vtx_count(vertices) < 3)
        return nullptr;
    // From here on each path must reach the release at the end, including the one where no polygon
    // could be made.
    RuleDb* db = dff_db_acquire();
    if (!db)
        return nullptr;
    std::vector<DbPoint> pts;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v))
        pts.push_back(DbPoint{v->x, v->y});
    ListHead* items = nullptr;
    if (DBD_GeomHdr* p = rul_hdr(rul_poly_from_points(pts.data(), static_cast<int>(pts.size()), 1))) {
        // Vertex lists may come in either direction, but dff_geom_to_items reads clockwise
        // geometry as voids, so the polygon is made an outline before it is expanded.
        static_cast<DB_Poly*>(p)->InvertCCW();
        p->SetClockwiseFlag(0);
        DBD_GeomHdr* grown = db->DFF_Check::Expand(p, distance, 0, 0);
        SAS_DeleteList(p);
        // The items get their own vertices, so the grown geometry can be deleted right after the
        // conversion.
        items = grown ? dff_geom_to_items(app_state_current(), grown, nullptr, mode, 0, nullptr) : nullptr;
        SAS_DeleteList(grown);
    }
    dff_db_release(db);
    return items;
}

ListHead* dff_expand_item(AppState* app, Item* item, std::int32_t distance, int mode)
{
    if (!app || !item)
        return nullptr;
    RuleDb* db = dff_db_acquire();
    if (!db)
        return nullptr;
    std::int32_t width = item->width;
    // A negative width means that the size comes from the aperture; without one the item is
    // treated as having no width.
    if (width < 0) {
        Aperture* a = item->aperture >= 0 ? apt_table_get(app->apertures, item->aperture) : nullptr;
        width = a ? apt_size_x(a) : 0;
    }
    ListHead* items = nullptr;
    if (DBD_GeomHdr* g = rul_hdr(dff_item_geom(app, item, width, item->flags & 0x81))) {
        // strokes keep their width: grown from their edges, not their middles
        DBD_GeomHdr* grown = db->DFF_Check::Expand(g, distance, 0, 1);
        SAS_DeleteList(g);
        items = grown ? dff_geom_to_items(app, grown, item->layer, mode, 0, nullptr) : nullptr;
        SAS_DeleteList(grown);
    }
    dff_db_release(db);
    return items;
}

ListHead* dff_union_of_refs(AppState* app, ItemRef* first, std::int32_t gap, const char* title)
{
    if (!app || !first)
        return nullptr;
    RuleDb* db = dff_db_acquire();
    if (!db)
        return nullptr;
    std::vector<LayerRec*> met;
    ListHead* result = nullptr;
    // The load also reports which layers the references lie on; just these are merged and read
    // below. A failed load leaves the result null.
    if (dff_load_refs_on(app, first, title, &met) == 0) {
        // the design's layers in their order
        for (LayerRec* layer = lyr_first(app->current_list); layer; layer = lyr_next(layer)) {
            if (std::find(met.begin(), met.end(), layer) == met.end())
                continue;
            dff_merge_layer(app, layer);
            if (gap != 0) {
                // Growing and then shrinking by the same distance closes narrow spaces. With a gap
                // of 1000, shapes 1500 apart meet when grown and stay joined; shapes 2500 apart
                // stay separate. The order matters: shrinking first would lose thin copper.
                db->DFF_Section::Expand(layer->number, DFF_TYPE_COPPER, gap, 0, 0);
                db->DFF_Section::Expand(layer->number, DFF_TYPE_COPPER, -gap, 0, 0);
            }
            ListHead* items = dff_read_layer(app, layer, nullptr);
            if (!items)
                continue;
            // The first list found becomes the result and later ones are moved into it, which
            // leaves just their empty heads to free.
            if (!result) {
                result = items;
                continue;
            }
            undo_push_recording(0);
            itm_list_move(app, items, result, 0);
            undo_pop_recording();
            lst_free_head(items);
        }
    }
    dff_db_release(db);
    return result;
}

ListHead* dff_extract_composite(AppState* app, LayerRec* target, Composite* composite, const char* title)
{
    RuleDb* db = dff_db_current();
    if (!app || !db || !composite)
        return nullptr;
    const long layer = db->GetCompositeLayer(dff_composite_key(app, composite));
    // Composites are kept under negative layer numbers, apart from the design's layers; zero or
    // above means there is none to read.
    if (layer >= 0)
        return nullptr;
    char label[kCompositeLabelChars];
    comp_label(composite, label);
    ui_flash(app, "Merging Data: %s", label);
    db->DFF_Section::Merge(layer, DFF_TYPE_COPPER);
    ui_flash_close(app);
    return dff_geom_to_items(app, db->GetFirstGeom(layer, DFF_TYPE_COPPER), target, 0, 0, title);
}

void dff_merge_layer(AppState* app, LayerRec* layer)
{
    RuleDb* db = dff_db_current();
    if (!db || !layer)
        return;
    ui_flash(app, "Merging Data: %s", layer->name);
    // Replaces the layer's overlapping shapes by their union, in place. dff_read_layer does not do
    // this itself, so merge first when joined outlines are wanted.
    db->DFF_Section::Merge(layer->number, DFF_TYPE_COPPER);
    ui_flash_close(app);
}

ListHead* dff_read_layer(AppState* app, LayerRec* layer, const char* title)
{
    RuleDb* db = dff_db_current();
    if (!db || !layer)
        return nullptr;
    return dff_geom_to_items(app, db->GetFirstGeom(layer->number, DFF_TYPE_COPPER), layer, 0, 0, title);
}

// Returns whether something was added, not how many holes: nonzero tells the caller that the layer
// needs another merge.
int dff_add_drills(AppState* app, LayerRec* layer, LayerRec* nc_layer, int panel)
{
    if (!app || !layer || !nc_layer || !nc_layer->nc_paths || !dff_db_current())
        return 0;
    int added = 0;
    for (auto* p = static_cast<NcPath*>(nc_layer->nc_paths->first); p; p = p->next) {
        // Both panel values are reduced to zero or nonzero before comparing, so any nonzero value
        // matches any other.
        if (p->kind != 2 || (p->panel != 0) != (panel != 0))
            continue;
        Aperture* hole = apt_temp_round(app->temp_apertures, nc_path_tool_size(app, p));
        ListHead* locs = nc_path_locs(p);
        for (auto* l = locs ? static_cast<NcLoc*>(locs->first) : nullptr; hole && l; l = l->next)
            added |= dff_convert_flash(app, hole, l->x, l->y, layer->number, 1);
    }
    return added;
}

// ---- the region table ---------------------------------------------------------------------

namespace {

long dffrb_entry_ref(const DffRegionTable* table, std::int32_t i)
{
    // Sorting and searching both use this key; they must go on agreeing or lookups will miss
    // entries.
    return static_cast<long>(DBM_Ref(table->entries[i].region));
}

// the entry of the outline with reference ref, null for none
DffRegion* dffrb_entry_of(DffRegionTable* table, long ref)
{
    // Reference zero stands for no outline, and an empty table has no index array to search.
    if (!ref || !table->count)
        return nullptr;
    std::int32_t* end = table->by_ref + table->count;
    // Finds the first reference not below the wanted one, so equality is checked afterwards. If
    // entries 0, 1, 2 have references 40, 10, 30, by_ref is 1, 2, 0: looking for 30 gives entry 2,
    // looking for 35 stops at 40 and gives null.
    std::int32_t* at = std::lower_bound(table->by_ref, end, ref, [table](std::int32_t i, long r) {
        return dffrb_entry_ref(table, i) < r;
    });
    return at != end && dffrb_entry_ref(table, *at) == ref ? &table->entries[*at] : nullptr;
}

}  // namespace

// The entries point at the database's own outlines, so build the table after the layer's last
// merge and drop it before the geometry changes. Null means no database or no memory; a layer
// without copper gives an empty table.
DffRegionTable* dff_region_table(AppState*, int db_layer)
{
    RuleDb* db = dff_db_current();
    if (!db)
        return nullptr;
    std::vector<DBD_GeomHdr*> outlines;
    PolyListIter it(db->GetFirstGeom(db_layer, DFF_TYPE_COPPER));
    for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly())
        if (!p->IsClockwise())
            outlines.push_back(p);
    auto* table = static_cast<DffRegionTable*>(mem_alloc(sizeof(DffRegionTable)));
    if (!table)
        return nullptr;
    *table = DffRegionTable{static_cast<int>(outlines.size()), nullptr, nullptr};
    if (!outlines.empty()) {
        table->entries = static_cast<DffRegion*>(mem_alloc(std::uint32_t(sizeof(DffRegion) * outlines.size())));
        table->by_ref = static_cast<std::int32_t*>(mem_alloc(std::uint32_t(sizeof(std::int32_t) * outlines.size())));
        // The count is set and both pointers began as null, so the free function can clean up
        // whichever array was allocated.
        if (!table->entries || !table->by_ref) {
            dff_region_table_free(table);
            return nullptr;
        }
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            table->entries[i] = DffRegion{outlines[i], nullptr};
            table->by_ref[i] = static_cast<std::int32_t>(i);
        }
        // Sorts the indexes and leaves the entries in place.
        std::sort(table->by_ref, table->by_ref + table->count, [table](std::int32_t a, std::int32_t b) {
            return dffrb_entry_ref(table, a) < dffrb_entry_ref(table, b);
        });
    }
    return table;
}

// The layer must be the one the table was built from. The result points into the table and lives
// as long as it does; null means no listed outline was found at the point.
DffRegion* dff_region_at(AppState*, std::int32_t x, std::int32_t y, int db_layer, DffRegionTable* table)
{
    RuleDb* db = dff_db_current();
    if (!db || !table)
        return nullptr;
    SYS_Point p(x, y);
    return dffrb_entry_of(table, db->GetIdAtPoint(p, db_layer, DFF_TYPE_COPPER));
}

void dff_regions_at(AppState*, const DbPoint* pts, long n, int db_layer, DffRegionTable* table, DffRegion** out)
{
    // Cleared first, so the caller finds n nulls after an early return as well.
    for (long i = 0; i < n; ++i)
        out[i] = nullptr;
    RuleDb* db = dff_db_current();
    // The test of n must precede the vectors: a negative count cast to size_t would ask for an
    // enormous array.
    if (!db || !table || n <= 0)
        return;
    std::vector<SYS_Point> at(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        at[std::size_t(i)] = SYS_Point(pts[i].x, pts[i].y);
    std::vector<long> ids(static_cast<std::size_t>(n));
    // One query for all points; ids[i] belongs to pts[i].
    db->GetIdsAtPoints(at.data(), n, db_layer, DFF_TYPE_COPPER, ids.data());
    for (long i = 0; i < n; ++i)
        out[i] = dffrb_entry_of(table, ids[std::size_t(i)]);
}

// Used when one net takes the place of another. Nets are compared by pointer, and a null before
// selects the entries that have no net yet.
void dff_region_relabel(DffRegionTable* table, NetRec* now, NetRec* before)
{
    for (int i = 0; table && i < table->count; ++i)
        if (table->entries[i].net == before)
            table->entries[i].net = now;
}

void dff_region_table_free(DffRegionTable* table)
{
    if (!table)
        return;
    // mem_free needs the size that was allocated, hence the same products as in dff_region_table.
    // The outlines belong to the database and are left alone.
    if (table->entries)
        mem_free(table->entries, std::uint32_t(sizeof(DffRegion) * table->count));
    if (table->by_ref)
        mem_free(table->by_ref, std::uint32_t(sizeof(std::int32_t) * table->count));
    mem_free(table, sizeof(DffRegionTable));
}

void dff_layer_add_drills(AppState* app, int db_layer, LayerRec* drill_layer)
{
    LayerRec* layer = app ? lyr_find_existing(app->current_list, db_layer) : nullptr;
    // Takes the paths not marked for the panel. A null layer adds nothing, and the merge is left
    // to dff_layer_finish.
    dff_add_drills(app, layer, drill_layer, 0);
}

// Call after the last addition to the layer and before dff_region_table, whose entries would not
// survive a merge.
void dff_layer_finish(AppState*, int db_layer)
{
    if (RuleDb* db = dff_db_current())
        db->DFF_Section::Merge(db_layer, DFF_TYPE_COPPER);
}

namespace {

void dffrb_extend(SYS_Box& b, long x0, long y0, long x1, long y1)
{
    b.lowerLeft.x = static_cast<decltype(b.lowerLeft.x)>(std::min(static_cast<long>(b.lowerLeft.x), x0));
    b.lowerLeft.y = static_cast<decltype(b.lowerLeft.y)>(std::min(static_cast<long>(b.lowerLeft.y), y0));
    b.upperRight.x = static_cast<decltype(b.upperRight.x)>(std::max(static_cast<long>(b.upperRight.x), x1));
    b.upperRight.y = static_cast<decltype(b.upperRight.y)>(std::max(static_cast<long>(b.upperRight.y), y1));
}

// The NC layer's paths, each grown by half its tool.
void dffrb_extend_nc(AppState* app, SYS_Box& b, LayerRec* nc_layer)
{
    // All paths with extents count here, whatever their kind or panel mark, unlike in
    // dff_add_drills.
    for (auto* p = nc_layer && nc_layer->nc_paths ? static_cast<NcPath*>(nc_layer->nc_paths->first) : nullptr; p;
         p = p->next) {
        Box e{};
        if (!nc_path_extents(p, &e))
            continue;
        // Whole units: an odd tool size of 5 grows the path by 2.
        const long h = nc_path_tool_size(app, p) / 2;
        dffrb_extend(b, long(e.minx) - h, long(e.miny) - h, long(e.maxx) + h, long(e.maxy) + h);
    }
}

}  // namespace

namespace {

// Plane areas below one square mil are crumbs the extents' corners leave
// beside round-ended artwork, not copper anyone can use.
constexpr double kDffRbCrumbArea2 = 2.0 * 12700.0 * 12700.0;

// twice the area a closed vertex list encloses (straight edges)
double dffrb_ring_area2(ListHead* vertices)
{
    VertexNode* first = vtx_first(vertices);
    double sum = 0.0;
    for (VertexNode* a = first; a; a = vtx_next(a)) {
        // The last vertex pairs with the first. If the list already repeats its first point, that
        // pair adds zero.
        VertexNode* b = vtx_next(a) ? vtx_next(a) : first;
        // Shoelace sum, in doubles because products of coordinates overflow 32 bits. A square of
        // side 10000 gives 200 million and falls below the crumb limit of 322.58 million; side
        // 20000 gives 800 million and stays.
        sum += double(a->x) * double(b->y) - double(b->x) * double(a->y);
    }
    return std::fabs(sum);
}

void dffrb_drop_crumbs(ListHead* areas)
{
    for (Item* it = areas ? itm_first(areas) : nullptr; it;) {
        // Fetched first, because the current item may be freed below.
        Item* next = itm_next(it);
        if (itm_kind(it) == kItemPoly && dffrb_ring_area2(it->u.poly.vertices) < kDffRbCrumbArea2)
            itm_unlink_free(areas, it);
        it = next;
    }
}

}  // namespace

ListHead* dff_plane_to_areas(AppState* app, LayerRec* plane, LayerRec* thru_drill, LayerRec* own_drill,
                             const char* title, int panel)
{
    RuleDb* db = dff_db_current();
    if (!db || !plane)
        return nullptr;
    // The result is the database layer number, or negative on failure.
    const int n = dff_load_layer(app, plane, title, 0);
    if (n < 0)
        return nullptr;
    // Merging and growing come before the extents are taken, so the box covers the grown outlines.
    db->DFF_Section::Merge(n, DFF_TYPE_COPPER);
    db->DFF_Section::Expand(n, DFF_TYPE_COPPER, 3, 0, 0);
    // A title of nothing but blanks shows no meter.
    const bool meter = title && *title && std::strspn(title, " \t") != std::strlen(title);
    if (meter)
        ui_progress(title, 0);
    // the plane fills the extents of the layer and of the drill layers
    SYS_Box box(SYS_Point(kDffRbWhole, kDffRbWhole), SYS_Point(-kDffRbWhole, -kDffRbWhole));
    PolyListIter it(db->GetFirstGeom(n, DFF_TYPE_COPPER));
    for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly()) {
        SYS_Box e;
        it.GetGeomExtents(e, p);
        dffrb_extend(box, e.lowerLeft.x, e.lowerLeft.y, e.upperRight.x, e.upperRight.y);
    }
    dffrb_extend_nc(app, box, thru_drill);
    dffrb_extend_nc(app, box, own_drill);
    ListHead* areas = nullptr;
    // Still inverted when neither the layer nor the drill paths gave extents; there is then no
    // plane to make and the result is null.
    if (box.lowerLeft.x <= box.upperRight.x && box.lowerLeft.y <= box.upperRight.y) {
        db->DFF_Section::Create(&box, n, DFF_TYPE_COPPER);
        int added = dff_add_drills(app, plane, thru_drill, panel);
        // The same NC layer may serve as both; its holes are then added once.
        if (own_drill != thru_drill)
            added |= dff_add_drills(app, plane, own_drill, panel);
        if (added)
            db->DFF_Section::Merge(n, DFF_TYPE_COPPER);
        // Subtype 2 makes these plane-area polygons. No title is passed, since the meter is
        // handled in this function.
        areas = dff_geom_to_items(app, db->GetFirstGeom(n, DFF_TYPE_COPPER), plane, 0, 2, nullptr);
        dffrb_drop_crumbs(areas);
    }
    if (meter)
        ui_progress_close();
    return areas;
}

// The custom aperture store: CAP records, the library lists that hold them,
// naming, finding, copying, deleting, transforming and comparing CAPs, their
// polygon form, and importing a CAP from the current library into the
// design.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aperture/aperture.h"
#include "design/design.h"
#include "design/footprint.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "poly/poly.h"

namespace {

// Smallest Item a shrunken CAP keeps (units).
constexpr std::int32_t kCapStMinSize = 127;
// Room of the names formed while making a name unique.
constexpr int kCapStNameRoom = 80;

int g_capst_current_library = 0;

// The library list names CapRecs in its first and last words.
CapRec* capst_first(LibList* list)
{
    return reinterpret_cast<CapRec*>(list->first);
}

CapRec* capst_last(LibList* list)
{
    return reinterpret_cast<CapRec*>(list->last);
}

// Both end words are always written together. An empty list holds null in both, which
// cap_list_append relies on when it tests only the first.
void capst_set(LibList* list, CapRec* first, CapRec* last)
{
    list->first = reinterpret_cast<FootprintDef*>(first);
    list->last = reinterpret_cast<FootprintDef*>(last);
}

// Copies at most kCapNameBytes - 1 characters and always terminates, so a longer name is cut
// silently. A null source gives an empty name.
void capst_copy_name(char* to, const char* from)
{
    std::size_t n = from ? std::strlen(from) : 0;
    if (n > std::size_t(kCapNameBytes - 1))
        n = kCapNameBytes - 1;
    if (n)
        std::memcpy(to, from, n);
    to[n] = '\0';
}

// The line Item's box from its vertices.
void capst_line_box(Item* item)
{
    // A line without vertices keeps the box it had. The box spans the vertices alone; the line's
    // width is not added.
    ListHead* v = itm_vertices(item);
    VertexNode* first = v ? vtx_first(v) : nullptr;
    if (!first)
        return;
    Box b{first->x, first->y, first->x, first->y};
    VertexNode* n = first;
    do {
        b.minx = n->x < b.minx ? n->x : b.minx;
        b.maxx = n->x > b.maxx ? n->x : b.maxx;
        b.miny = n->y < b.miny ? n->y : b.miny;
        b.maxy = n->y > b.maxy ? n->y : b.maxy;
        n = vtx_next(n);
    } while (n && n != first);
    item->box = b;
}

// Rounds to the nearest unit, halves away from zero: 5 at scale 0.5 gives 2.5 and so 3, and -5
// gives -3. The clamp comes before the cast because converting a double outside the 32-bit range
// is undefined; 600000000 at scale 2 becomes 715000000.
std::int32_t capst_scaled(std::int32_t v, double scale)
{
    double r = std::round(v * scale);
    return std::int32_t(r > 715000000.0 ? 715000000.0 : (r < -715000000.0 ? -715000000.0 : r));
}

// Every vertex of the list (a ring) mapped by the function.
template <class F>
void capst_each_vertex(ListHead* list, F f)
{
    // The vertices may form a ring, so the walk ends on returning to the first vertex as well as
    // on null. The function must not free or relink the vertex it is given, because the next one
    // is read from it afterwards.
    VertexNode* first = list ? vtx_first(list) : nullptr;
    VertexNode* n = first;
    while (n) {
        f(n);
        n = vtx_next(n);
        if (n == first)
            break;
    }
}

// Positions of the Item multiplied by the scale about the origin.
void capst_item_scale(Item* item, double scale)
{
    auto pt = [scale](std::int32_t& x, std::int32_t& y) {
        x = capst_scaled(x, scale);
        y = capst_scaled(y, scale);
    };
    switch (itm_kind(item)) {
    case kItemLine:
        capst_each_vertex(item->u.line.vertices, [&](VertexNode* v) { pt(v->x, v->y); });
        break;
    case kItemPoly:
        capst_each_vertex(item->u.poly.vertices, [&](VertexNode* v) { pt(v->x, v->y); });
        // Voids are Items in a list of their own, so the same function handles them, boxes
        // included. Left out, the holes would stay at their old size inside a scaled outline.
        if (item->u.poly.voids)
            for (Item* h = itm_first(item->u.poly.voids); h; h = itm_next(h))
                capst_item_scale(h, scale);
        break;
    case kItemRect:
        pt(item->u.rect.minx, item->u.rect.maxy);
        pt(item->u.rect.maxx, item->u.rect.miny);
        break;
    case kItemCircle:
        pt(item->u.circle.cx, item->u.circle.cy);
        item->u.circle.r = capst_scaled(item->u.circle.r, scale);
        break;
    case kItemArc:
        pt(item->u.arc.cx, item->u.arc.cy);
        pt(item->u.arc.sx, item->u.arc.sy);
        pt(item->u.arc.ex, item->u.arc.ey);
        item->u.arc.r = capst_scaled(item->u.arc.r, scale);
        break;
    case kItemText:
        pt(item->u.text.x, item->u.text.y);
        pt(item->u.text.x2, item->u.text.y2);
        break;
    default:
        break;
    }
    // The box is scaled along with the shape for every kind, even those the switch passes over.
    // For lines the callers afterwards rebuild it from the scaled vertices.
    pt(item->box.minx, item->box.maxy);
    pt(item->box.maxx, item->box.miny);
}

// The Item mirrored: sx, sy are 1 or -1.
void capst_item_mirror(Item* item, int sx, int sy)
{
    auto pt = [sx, sy](std::int32_t& x, std::int32_t& y) {
        x *= sx;
        y *= sy;
    };
    // Negating a range swaps its ends: x from 10 to 30 mirrored with sx = -1 gives -10 and -30,
    // which must be reordered to -30 and -10 to keep min below max.
    auto order = [](Box& b) {
        if (b.minx > b.maxx) {
            std::int32_t t = b.minx;
            b.minx = b.maxx;
            b.maxx = t;
        }
        if (b.miny > b.maxy) {
            std::int32_t t = b.miny;
            b.miny = b.maxy;
            b.maxy = t;
        }
    };
    switch (itm_kind(item)) {
    case kItemLine:
        capst_each_vertex(item->u.line.vertices, [&](VertexNode* v) { pt(v->x, v->y); });
        break;
    case kItemPoly:
        capst_each_vertex(item->u.poly.vertices, [&](VertexNode* v) { pt(v->x, v->y); });
        if (item->u.poly.voids)
            for (Item* h = itm_first(item->u.poly.voids); h; h = itm_next(h))
                capst_item_mirror(h, sx, sy);
        break;
    case kItemRect: {
        // Box and ItemRect take their corners in the order minx, maxy, maxx, miny, so the same
        // order is used when the rectangle is written back.
        Box r{item->u.rect.minx * sx, item->u.rect.maxy * sy, item->u.rect.maxx * sx, item->u.rect.miny * sy};
        order(r);
        item->u.rect = ItemRect{r.minx, r.maxy, r.maxx, r.miny};
        break;
    }
    case kItemCircle:
        pt(item->u.circle.cx, item->u.circle.cy);
        break;
    case kItemArc: {
        pt(item->u.arc.cx, item->u.arc.cy);
        pt(item->u.arc.sx, item->u.arc.sy);
        pt(item->u.arc.ex, item->u.arc.ey);
        // Only a single-axis mirror is a reflection. With both signs -1 the product is 1, the
        // result is a half turn, and the start and end points keep their roles.
        if (sx * sy < 0) {
            // a reflection turns the counter-clockwise sweep around
            std::int32_t x = item->u.arc.sx, y = item->u.arc.sy;
            item->u.arc.sx = item->u.arc.ex;
            item->u.arc.sy = item->u.arc.ey;
            item->u.arc.ex = x;
            item->u.arc.ey = y;
        }
        break;
    }
    case kItemText:
        pt(item->u.text.x, item->u.text.y);
        pt(item->u.text.x2, item->u.text.y2);
        break;
    default:
        break;
    }
    Box b{item->box.minx * sx, item->box.maxy * sy, item->box.maxx * sx, item->box.miny * sy};
    order(b);
    item->box = b;
}

}  // namespace

// ---- records and lists -----------------------------------------------------------

LibList* cap_library(AppState* app, int index)
{
    return dsn_cap_list(app, index);
}

int cap_current_library()
{
    return g_capst_current_library;
}

// Out-of-range indexes are clamped instead of refused: -1 selects library 0 and 5 selects library
// 2.
void cap_set_current_library(int index)
{
    g_capst_current_library = index < 0 ? 0 : (index > 2 ? 2 : index);
}

CapRec* cap_first(LibList* list)
{
    return list ? capst_first(list) : nullptr;
}

// The record is zeroed before use, so it starts with no successor, no cache and a clear flag, and
// it belongs to no list until cap_list_append takes it. Returns null when there is no memory.
CapRec* cap_new(const char* name)
{
    auto* cap = static_cast<CapRec*>(mem_alloc_or_die(sizeof(CapRec)));
    if (!cap)
        return nullptr;
    std::memset(cap, 0, sizeof(CapRec));
    capst_copy_name(cap->name, name);
    cap->geometry = lst_new_counted();
    return cap;
}

// The list takes over the record. Its next pointer is cleared first, because the new last record
// has to end the chain that cap_find and the other walks follow to null.
void cap_list_append(LibList* list, CapRec* record)
{
    if (!list || !record)
        return;
    record->next = nullptr;
    if (!capst_first(list))
        capst_set(list, record, record);
    else {
        capst_last(list)->next = record;
        capst_set(list, capst_first(list), record);
    }
}

CapRec* cap_add(LibList* list, const char* name)
{
    CapRec* cap = cap_new(name);
    if (cap)
        cap_list_append(list, cap);
    return cap;
}

const char* cap_name(CapRec* cap)
{
    return cap ? cap->name : "";
}

void cap_set_name(CapRec* record, const char* text)
{
    if (record)
        capst_copy_name(record->name, text);
}

// Exact, case-sensitive comparison; when names repeat, the record nearest the front wins.
CapRec* cap_find(LibList* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    for (CapRec* c = capst_first(list); c; c = c->next)
        if (std::strcmp(c->name, name) == 0)
            return c;
    return nullptr;
}

// Copies name, position and Items, but not the link to the next record, so the destination stays
// in whatever list it is in. The return value is 0 on every path and tells nothing about success.
int cap_copy(AppState* app, CapRec* source, CapRec* destination)
{
    if (!source || !destination)
        return 0;
    capst_copy_name(destination->name, source->name);
    destination->x = source->x;
    destination->y = source->y;
    if (!destination->geometry)
        destination->geometry = lst_new_counted();
    // not journalled: a CAP's Items are not drawing data, and an undo entry
    // would outlive a CAP that is freed
    undo_push_recording(0);
    itm_list_copy(app, source->geometry, destination->geometry);
    undo_pop_recording();
    // The cache is not shared with the source: two records pointing at one cached list would both
    // free it in cap_cache_free.
    destination->cache = nullptr;
    destination->flag = 0;
    return 0;
}

void cap_cache_free(AppState* app, CapRec* record)
{
    if (!record)
        return;
    if (record->cache) {
        undo_push_recording(0);
        itm_list_delete_all(app, record->cache, 0);
        lst_free_head(record->cache);
        undo_pop_recording();
    }
    record->cache = nullptr;
    record->flag = 0;
}

// For a record that is in no list: it neither unlinks the record nor clears tools and apertures
// that refer to it. cap_delete does both.
void cap_free(AppState* app, CapRec* record)
{
    if (!record)
        return;
    cap_cache_free(app, record);
    if (record->geometry) {
        // not journalled: an undo would bring Items back into a freed list
        undo_push_recording(0);
        itm_list_delete_all(app, record->geometry, 1);
        undo_pop_recording();
        lst_free_head(record->geometry);
    }
    mem_free(record, sizeof(CapRec));
}

// With remove set, the record is unlinked, its references are cleared, it is freed and its
// successor is returned, so a caller can go on walking. With remove 0 only its Items and cache go;
// the record keeps its name and place and is itself returned. The list may be null when remove is
// 0, as it is then not used.
CapRec* cap_delete(AppState* app, LibList* list, CapRec* record, int remove)
{
    if (!record)
        return nullptr;
    undo_push_recording(0);
    // Read now, since unlinking clears record->next and the record is freed before the return.
    CapRec* next = record->next;
    if (remove && list) {
        CapRec* first = capst_first(list);
        CapRec* last = capst_last(list);
        if (first == record) {
            first = next;
            if (!next)
                last = nullptr;
        } else {
            // The list is singly linked, so the predecessor has to be searched for from the front.
            // If the record is not in this list, the list's ends are written back unchanged.
            CapRec* prev = first;
            while (prev && prev->next != record)
                prev = prev->next;
            if (prev) {
                prev->next = next;
                if (last == record)
                    last = prev;
            }
        }
        capst_set(list, first, last);
        record->next = nullptr;
    }
    cap_cache_free(app, record);
    if (record->geometry)
        itm_list_delete_all(app, record->geometry, 1);
    // The emptied record stays valid, so tools and apertures that refer to it may keep doing so.
    if (!remove) {
        undo_pop_recording();
        return record;
    }
    // Tools and apertures must let go of the record before it is freed, or they would hold a
    // dangling pointer.
    nc_tools_clear_cap(app, record);
    // Clears one aperture per pass until none refers to the record. Finding the same index twice
    // in a row means the clear had no effect, and the loop stops there instead of running forever.
    if (app && app->apertures)
        for (int i = apt_table_first_with_cap(app->apertures, record), last = -1; i >= 0 && i != last;
             last = i, i = apt_table_first_with_cap(app->apertures, record))
            apt_table_clear(app->apertures, i);
    lst_free_head(record->geometry);
    mem_free(record, sizeof(CapRec));
    undo_pop_recording();
    return next;
}

void cap_list_free_all(AppState* app, LibList* list)
{
    if (!list)
        return;
    // Steps by cap_delete's return value, because the current record is already freed by the time
    // the loop moves on.
    for (CapRec* c = capst_first(list); c;)
        c = cap_delete(app, list, c, 1);
    capst_set(list, nullptr, nullptr);
}

CapRec* cap_doc(AppState* app)
{
    return app && app->design ? static_cast<CapRec*>(app->design->words[21]) : nullptr;
}

ListHead* cap_doc_items(AppState* app)
{
    CapRec* doc = cap_doc(app);
    return doc ? doc->geometry : nullptr;
}

void cap_doc_clear(AppState* app)
{
    ListHead* items = cap_doc_items(app);
    if (!items)
        return;
    // itm_delete returns the Item to go on with; the deleted one must not be read again.
    for (Item* i = itm_first(items); i;)
        i = itm_delete(app, items, i, 1);
}

int cap_geometry_clear(AppState* app)
{
    cap_doc_clear(app);
    return 1;
}

// Despite the name, the record survives: remove 0 empties its Items and cache only, and no list is
// needed.
int cap_delete_all(AppState* app, CapRec* document)
{
    cap_delete(app, nullptr, document, 0);
    return 1;
}

// ---- transforms -------------------------------------------------------------------

int itm_below_min_size(Item* item)
{
    if (!item)
        return 0;
    int kind = itm_kind(item);
    // Lines and arcs are judged by width, other kinds by their box, which must be under the limit
    // on both sides. A 100 by 200 rectangle therefore stays, while a 100 by 100 one counts as too
    // small.
    if (kind == kItemLine || kind == kItemArc)
        return itm_width(item) < kCapStMinSize;
    Box b = itm_box(item);
    // Subtracting in 64 bits keeps the extent of a very wide box from overflowing.
    return std::int64_t(b.maxx) - b.minx < kCapStMinSize && std::int64_t(b.maxy) - b.miny < kCapStMinSize;
}

// Applies mirror, then rotation, then scale, all about the origin; mirroring after the rotation
// would give a different result. Mirror 1 flips y, 2 flips x, 3 flips both, and other values flip
// nothing. Unlike cap_geometry_scale, it leaves widths alone.
void cap_geometry_transform(ListHead* items, double angle, int mirror, double scale)
{
    if (!items)
        return;
    for (Item* item = itm_first(items); item;) {
        // Taken first because the Item may be unlinked and freed at the end of this pass.
        Item* next = itm_next(item);
        if (mirror == 1)
            capst_item_mirror(item, 1, -1);
        else if (mirror == 2)
            capst_item_mirror(item, -1, 1);
        else if (mirror == 3)
            capst_item_mirror(item, -1, -1);
        // Angles within about a thousandth of 0 or 360 are skipped, so a full turn adds no
        // rounding to the coordinates.
        if (std::fabs(angle) >= 0.001 && std::fabs(angle - 360.0) > 0.001)
            itm_rotate(item, 0, 0, angle);
        if (std::fabs(scale - 1.0) > 1e-6)
            capst_item_scale(item, scale);
        if (itm_kind(item) == kItemLine)
            capst_line_box(item);
        // Only a real reduction drops Items; at scale 1 or above, ones that are already tiny are
        // kept.
        if (scale < 0.999998 && itm_below_min_size(item))
            itm_unlink_free(items, item);
        item = next;
    }
}

void cap_transform(CapRec* record, double angle, int mirror, double scale)
{
    if (record)
        cap_geometry_transform(record->geometry, angle, mirror, scale);
}

void cap_geometry_scale(ListHead* items, double scale)
{
    // Written as a negated comparison so that a NaN scale is refused along with zero, negative and
    // minute ones.
    if (!items || !(scale > 1e-6) || std::fabs(scale - 1.0) <= 1e-6)
        return;
    for (Item* item = itm_first(items); item;) {
        Item* next = itm_next(item);
        capst_item_scale(item, scale);
        // widths toward zero
        item->width = std::int32_t(item->width * scale);
        if (itm_kind(item) == kItemLine)
            capst_line_box(item);
        if (scale < 0.999998 && itm_below_min_size(item))
            itm_unlink_free(items, item);
        item = next;
    }
}

void cap_scale(CapRec* record, double scale)
{
    if (record)
        cap_geometry_scale(record->geometry, scale);
}

// ---- duplicates and names ------------------------------------------------------------

CapRec* cap_find_same_geometry(LibList* list, CapRec* record)
{
    if (!list || !record)
        return nullptr;
    // The record itself is skipped, so the search works whether or not it is already in the list.
    for (CapRec* c = capst_first(list); c; c = c->next)
        if (c != record && itm_list_equal_sets(c->geometry, record->geometry) == 1)
            return c;
    return nullptr;
}

// When another CAP has the same geometry, the record is unlinked and freed and that other CAP is
// returned; the caller must switch to it. Null means the record was kept.
CapRec* cap_drop_if_duplicate(AppState* app, LibList* list, CapRec* record)
{
    CapRec* other = cap_find_same_geometry(list, record);
    if (!other)
        return nullptr;
    undo_push_recording(0);
    cap_delete(app, list, record, 1);
    undo_pop_recording();
    return other;
}

// Returns null once the record's name is free in the list, renaming it if needed, or an existing
// CAP with the same geometry when the name is taken. Geometry is compared only after a name clash.
// The record must not be in the list yet, or it would clash with its own name.
CapRec* cap_make_name_unique(LibList* list, CapRec* record)
{
    if (!list || !record)
        return nullptr;
    char base[kCapStNameRoom];
    char work[kCapStNameRoom];
    std::snprintf(base, sizeof base, "%s", record->name);
    std::snprintf(work, sizeof work, "%s", record->name);
    for (int n = 1; cap_find(list, work); ++n) {
        // Checked before any renaming, so a record that has a twin comes back with its name
        // unchanged.
        CapRec* same = cap_find_same_geometry(list, record);
        if (same)
            return same;
        char suffix[16];
        // Each suffix is added to the original name, not to the previous attempt: with PAD and
        // PAD_1 taken, the result is PAD_2, not PAD_1_2.
        int tail = std::snprintf(suffix, sizeof suffix, "_%d", n);
        // the name keeps its suffix within the record's room
        int keep = int(std::strlen(base));
        // The base is shortened, never the suffix, since cutting the suffix could repeat the same
        // name endlessly. For _12, three characters long, at most kCapNameBytes - 4 characters of
        // the base remain.
        if (keep + tail > kCapNameBytes - 1)
            keep = kCapNameBytes - 1 - tail;
        std::snprintf(work, sizeof work, "%.*s%s", keep, base, suffix);
        capst_copy_name(record->name, work);
    }
    return nullptr;
}

// Takes ownership of the record in both outcomes: it is either appended or freed in favour of the
// existing twin. Callers must continue with the returned pointer.
CapRec* cap_add_unique(AppState* app, LibList* list, CapRec* record)
{
    if (!list || !record)
        return nullptr;
    CapRec* existing = cap_make_name_unique(list, record);
    if (!existing) {
        cap_list_append(list, record);
        return record;
    }
    cap_free(app, record);
    return existing;
}

// ---- polygons ---------------------------------------------------------------------

ListHead* cap_geometry_polygons(AppState* app, ListHead* items)
{
    if (!items || !itm_first(items))
        return nullptr;
    PEGeom* merged = pe_from_item_list(app, items);
    if (!merged)
        return nullptr;
    ListHead* out = lst_new_counted();
    pe_geom_to_items_aper(merged, nullptr, 0, out);
    pe_delete_geom(merged);
    return out;
}

ListHead* cap_polygons_with_voids(AppState* app, ListHead* items)
{
    undo_push_recording(0);
    ListHead* out = cap_geometry_polygons(app, items);
    undo_pop_recording();
    if (!out)
        return nullptr;
    // Holes are appended to this same list during the walk, so the original last Item is noted to
    // stop there and not visit them.
    Item* last = static_cast<Item*>(out->last);
    for (Item* item = itm_first(out); item;) {
        Item* next = item == last ? nullptr : itm_next(item);
        if (itm_kind(item) == kItemPoly && item->u.poly.voids)
            while (Item* hole = itm_first(item->u.poly.voids)) {
                // Unlinking before appending matters, as an Item can be in one list at a time; it
                // also moves the next hole to the front, which ends the inner loop.
                itm_list_unlink(item->u.poly.voids, hole, nullptr, nullptr);
                // This is the flag that cap_geometry_traits reports as clear.
                hole->flags |= 0x02;
                hole->u.poly.sense = 1;
                itm_list_append(out, hole);
            }
        item = next;
    }
    return out;
}

int cap_convert_to_polygons(AppState* app, CapRec* record)
{
    if (!record || !record->geometry || !itm_first(record->geometry))
        return 0;
    // The replacement is built before the old Items are deleted, so a failure returns 0 with the
    // geometry untouched.
    ListHead* polys = cap_polygons_with_voids(app, record->geometry);
    if (!polys)
        return 0;
    for (Item* i = itm_first(record->geometry); i;)
        i = itm_delete(app, record->geometry, i, 1);
    itm_list_copy(app, polys, record->geometry);
    undo_push_recording(0);
    itm_list_free(polys);
    undo_pop_recording();
    return 1;
}

void cap_geometry_traits(ListHead* items, int* has_clear, int* has_polygon, int* has_square_line)
{
    int clear = 0, polygon = 0, square = 0;
    // Stops early once all three traits are found. A null list reports 0 for each, and null output
    // pointers are skipped.
    for (Item* i = items ? itm_first(items) : nullptr; i && !(clear && polygon && square); i = itm_next(i)) {
        if (itm_flags(i) & 0x02)
            clear = 1;
        if (itm_kind(i) == kItemPoly)
            polygon = 1;
        if (itm_kind(i) == kItemLine && !(itm_flags(i) & 0x80))
            square = 1;
    }
    if (has_clear)
        *has_clear = clear;
    if (has_polygon)
        *has_polygon = polygon;
    if (has_square_line)
        *has_square_line = square;
}

// A CAP of that name already in library 0 is returned as it is, without comparing its geometry to
// the current library's. Otherwise a copy is made, so later edits in the design do not touch the
// source. Null means an empty name, no such CAP or no memory.
CapRec* cap_import_from_library(AppState* app, const char* name)
{
    if (!name || !*name)
        return nullptr;
    LibList* own = cap_library(app, 0);
    if (CapRec* have = cap_find(own, name))
        return have;
    CapRec* source = cap_find(cap_library(app, cap_current_library()), name);
    if (!source)
        return nullptr;
    CapRec* made = cap_add(own, name);
    if (!made)
        return nullptr;
    cap_copy(app, source, made);
    return made;
}

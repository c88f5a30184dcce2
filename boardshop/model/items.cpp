// Drawn items: construction of each kind with and without the journal,
// deletion, bounding boxes, layer membership, ids and the accessors. An Item
// owns its vertex lists, its string, its fill settings and the contents of a
// polygon's three lists; a text Item holds one reference on its style.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nced/nced.h"
#include "poly/poly.h"

namespace {

// This fixed margin is applied by geo_box_grow_by_aperture when the shape type equals
// kShapeUndefined. That branch returns before the aperture's own extents are asked for.
constexpr std::int32_t kUndefinedGrow = 381000;  // 0.762 mm each side
constexpr int kShapeCustom = 6;
constexpr int kShapeUndefined = 29;

// n / d to the nearest integer, halves away from zero (d > 0).
std::int64_t div_round(std::int64_t n, std::int64_t d)
{
    // Doubling both terms keeps the rounding in whole numbers. For n = -7 and d = 2 the quotient
    // is (14 + 2) / 4 = 4, and the sign is put back afterwards to give -4.
    std::int64_t q = (std::llabs(n) * 2 + d) / (2 * d);
    return n < 0 ? -q : q;
}

// Widens b to take in the given bounds, which come in Box's own order: minx, maxy, maxx, miny.
// While *first is true the old contents of b are overwritten rather than merged, so b may start
// uninitialised. The bounds arrive as 64-bit values so that callers can add offsets to coordinates
// without 32-bit overflow, and they are narrowed on storing.
void box_add(Box* b, std::int64_t minx, std::int64_t maxy, std::int64_t maxx, std::int64_t miny, bool* first)
{
    if (*first) {
        *b = Box{std::int32_t(minx), std::int32_t(maxy), std::int32_t(maxx), std::int32_t(miny)};
        *first = false;
        return;
    }
    if (minx < b->minx)
        b->minx = std::int32_t(minx);
    if (maxy > b->maxy)
        b->maxy = std::int32_t(maxy);
    if (maxx > b->maxx)
        b->maxx = std::int32_t(maxx);
    if (miny < b->miny)
        b->miny = std::int32_t(miny);
}

void box_union(Box* b, const Box& o)
{
    // Starting with false makes box_add merge straight away, so b must already hold a real box
    // when this is called.
    bool first = false;
    box_add(b, o.minx, o.maxy, o.maxx, o.miny, &first);
}

// The line extents rule: the vertices' extents, widened at each segment end
// by the perpendicular half-width offset unless the stroke is drawn with an
// aperture or round caps (then the bare vertices).
void line_box(Item* item)
{
    ListHead* list = item->u.line.vertices;
    // A negative width means the stroke is drawn with the Item's aperture, and bit 0x80 marks the
    // round-capped stroke. In both cases the stored box leaves the stroke thickness out, and
    // itm_extents or itm_list_extents adds it later.
    if (item->width < 0 || (item->flags & 0x80)) {
        geo_vertex_list_extents(list, &item->box);
        return;
    }
    std::int64_t h = item->width / 2;
    bool first = true;
    for (VertexNode* a = vtx_first(list); a; a = vtx_next(a)) {
        VertexNode* b = vtx_next(a);
        if (!b)
            break;
        VertexNode* lo = a->y <= b->y ? a : b;
        VertexNode* hi = lo == a ? b : a;
        // The offset is the segment's direction turned by a right angle and scaled to h, so the x
        // offset comes from the height and the y offset from the length along x. For (0,0) to
        // (30,40) with width 20, h is 10 and len is 50, so px = 40*10/50 = 8 and py = 30*10/50 =
        // 6. The box then runs from -8 to 38 in x and from -6 to 46 in y.
        std::int64_t len = geo_distance(lo->x, lo->y, hi->x, hi->y);
        std::int64_t px = 0, py = 0;
        // Two vertices at the same place have no direction, so they add just the bare point and
        // the division by zero is avoided.
        if (len != 0) {
            px = std::llabs(div_round((std::int64_t(hi->y) - lo->y) * h, len));
            py = std::llabs(div_round((std::int64_t(lo->x) - hi->x) * h, len));
        }
        for (VertexNode* e : {a, b})
            box_add(&item->box, e->x - px, e->y + py, e->x + px, e->y - py, &first);
    }
    // No segment was met, so the box has not been written yet and falls back to the extents of
    // whatever vertices there are.
    if (first)
        geo_vertex_list_extents(list, &item->box);
}

// Declared ahead of its definition because itm_text_set_string, further up, already needs it.
Item* text_fix(Item* item);

}  // namespace

// ---- arcs --------------------------------------------------------------------

void geo_arc_normalize(std::int32_t* cx, std::int32_t* cy, std::int32_t* r, std::int32_t* sx, std::int32_t* sy,
                       std::int32_t* ex, std::int32_t* ey)
{
    // Makes the start and end lie at one common radius from the centre. All seven values are in
    // and out, so callers must store what comes back and not what they passed in.
    std::int64_t d1 = geo_distance(*cx, *cy, *sx, *sy);
    std::int64_t d2 = geo_distance(*cx, *cy, *ex, *ey);
    std::int64_t diff = std::llabs(d1 - d2);
    // A difference of 0 or 1 unit counts as rounding. The centre and both ends stay, and the
    // radius is replaced by the measured distance to the start, whatever radius the caller gave.
    if (diff < 2) {
        *r = std::int32_t(d1);
        return;
    }
    // The mean distance, rounded up on a half, is tried as the radius. A centre at that distance
    // from both ends lies where two circles of radius r2 around the ends cross. Of two crossings
    // the one nearer the given centre is taken, which keeps the arc on its side of the chord. With
    // no crossing the given centre stays the candidate.
    auto r2 = std::int32_t((d1 + d2 + 1) / 2);
    DbPoint first{}, second{};
    int n = geo_circle_circle_intersect(*sx, *sy, r2, *ex, *ey, r2, &first, &second);
    DbPoint candidate{*cx, *cy};
    if (n == 1)
        candidate = first;
    else if (n == 2)
        candidate = geo_distance_sq(second.x, second.y, *cx, *cy) < geo_distance_sq(first.x, first.y, *cx, *cy)
                        ? second
                        : first;
    // The centre may move by less than the mismatch between the two distances; otherwise it stays
    // and the ends are pulled onto the circle of the given radius. With centre (0,0), start
    // (100,0) and end (0,110), the mismatch is 10 and r2 is 105. The nearer crossing is about
    // (-5,5), roughly 7 away, so the centre moves there and the ends are left alone.
    if (geo_distance(candidate.x, candidate.y, *cx, *cy) >= diff) {
        DbPoint p{};
        geo_point_toward(*sx, *sy, *cx, *cy, *r, &p);
        *sx = p.x;
        *sy = p.y;
        geo_point_toward(*ex, *ey, *cx, *cy, *r, &p);
        *ex = p.x;
        *ey = p.y;
    } else {
        *cx = candidate.x;
        *cy = candidate.y;
        *r = r2;
    }
}

// The box of an arc record (counter-clockwise from start to end).
void arc_extents(const ItemArc& a, Box* out)
{
    geo_arc_extents(out, a.cx, a.cy, a.r, a.sx, a.sy, a.ex, a.ey);
}

int geo_item_polygon_containment(Item* a, Item* b)
{
    Box box_a = itm_box(a), box_b = itm_box(b);
    // The boxes are a cheap first test: with any answer but 2 the result is 0 and the vertex lists
    // are not compared.
    if (geo_box_containment(&box_a, &box_b) != 2)
        return 0;
    return geo_polygon_containment(itm_vertices(a), itm_vertices(b), &box_a, &box_b);
}

// ---- construction ------------------------------------------------------------

Item* itm_new(int kind, const DrawAttr* attr)
{
    // Unknown kinds are refused before anything is allocated, so the other constructors can use
    // the result unchecked as long as they pass one of these constants.
    switch (kind) {
    case kItemLine:
    case kItemRect:
    case kItemCircle:
    case kItemArc:
    case kItemText:
    case kItemPoly:
        break;
    default:
        return nullptr;
    }
    auto* item = static_cast<Item*>(mem_alloc_or_die(sizeof(Item)));
    // The zero fill is relied on later: itm_text_set_string frees any old string that is not null,
    // and an id of 0 stands for "no id yet" in itm_find_by_id_in_list.
    std::memset(static_cast<void*>(item), 0, sizeof(Item));
    item->kind = std::uint8_t(kind);
    // For these two fields zero would not mean "none", so they get their own empty values.
    // geo_box_grow_by_dcode leaves a box alone when the aperture index is negative.
    item->aperture = -1;
    item->scope_type = kNoLayerType;
    if (attr)
        itm_set_attr(attr, item);
    return item;
}

// On success the Item takes over the vertex list, and itm_free releases it with the Item, so the
// caller must not free it or give it to a second Item. A line needs at least two vertices; a list
// of one is freed here and null is returned.
Item* itm_line_new(ListHead* vertices, const DrawAttr* attr)
{
    if (!vertices || vertices->count < 2) {
        if (vertices && vertices->count == 1)
            vtx_list_free(vertices, 1);
        return nullptr;
    }
    Item* item = itm_new(kItemLine, attr);
    item->u.line.vertices = vertices;
    // The box depends on width and flags, so it can be worked out once itm_new has stored the
    // attributes.
    line_box(item);
    return item;
}

// Turns a filled rectangle into a two-vertex line along its longer middle axis, with the shorter
// side as the width. Corners (0,0) and (100,20) give a line from (0,10) to (100,10) of width 20,
// whose box from line_box is the rectangle again. The corners may come in any order, a square
// becomes a vertical line, and two equal corners give null.
Item* itm_rect_line_new(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const DrawAttr* attr)
{
    if (x1 == x2 && y1 == y2)
        return nullptr;
    std::int64_t minx = x1 < x2 ? x1 : x2, maxx = x1 < x2 ? x2 : x1;
    std::int64_t miny = y1 < y2 ? y1 : y2, maxy = y1 < y2 ? y2 : y1;
    DrawAttr a = attr ? *attr : DrawAttr{nullptr, -1, 0, 0};
    // With bit 0x80 set the ends would count as round caps and line_box would leave the width out,
    // so the line would no longer stand for the rectangle. The change is made on a copy; the
    // caller's attributes stay as they are.
    a.flags &= ~0x80;
    ListHead* list = vtx_list_new();
    if (maxx - minx > maxy - miny) {
        auto cy = std::int32_t((miny + maxy) / 2);
        vtx_append(list, std::int32_t(minx), cy, 0);
        vtx_append(list, std::int32_t(maxx), cy, 0);
        a.width = std::int32_t(maxy - miny);
    } else {
        auto cx = std::int32_t((minx + maxx) / 2);
        vtx_append(list, cx, std::int32_t(miny), 0);
        vtx_append(list, cx, std::int32_t(maxy), 0);
        a.width = std::int32_t(maxx - minx);
    }
    Item* item = itm_line_new(list, &a);
    if (!item)
        vtx_list_free(list, 1);
    return item;
}

Item* itm_circle_new(std::int32_t cx, std::int32_t cy, std::int32_t r, const DrawAttr* attr)
{
    if (r == 0)
        return nullptr;
    Item* item = itm_new(kItemCircle, attr);
    itm_circle_set(item, cx, cy, r);
    return item;
}

Item* itm_arc_new(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx, std::int32_t sy,
                  std::int32_t ex, std::int32_t ey, const DrawAttr* attr)
{
    if (r == 0)
        return nullptr;
    Item* item = itm_new(kItemArc, attr);
    // The arc may have its centre, radius or ends adjusted here, so the stored record and its box
    // are both built from the adjusted values.
    geo_arc_normalize(&cx, &cy, &r, &sx, &sy, &ex, &ey);
    item->u.arc = ItemArc{cx, cy, r, sx, sy, ex, ey};
    arc_extents(item->u.arc, &item->box);
    return item;
}

Item* itm_text_new(const char* text, std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2,
                   TextStyle* style, const DrawAttr* attr)
{
    Item* item = itm_new(kItemText, attr);
    // The style pointer is stored as given, without taking a reference. itm_add_text acquires one
    // before it calls this function; other callers must pass a style whose reference the Item may
    // keep.
    item->u.text.style = style;
    item->u.text.variable = 0;
    item->u.text.x = x;
    item->u.text.y = y;
    item->u.text.x2 = x2;
    item->u.text.y2 = y2;
    // This comes last because setting the string also recomputes the box, which reads the style
    // and both points stored above.
    itm_text_set_string(item, text);
    return item;
}

Item* itm_poly_new(ListHead* vertices, const DrawAttr* attr, int sense, int subtype)
{
    if (!vertices || vertices->count < 2) {
        if (vertices && vertices->count == 1)
            vtx_list_free(vertices, 1);
        return nullptr;
    }
    Item* item = itm_new(kItemPoly, attr);
    ItemPoly& p = item->u.poly;
    p.vertices = vertices;
    p.sense = sense;
    p.subtype = subtype;
    p.poly_flags = 0;
    p.fill_settings = nullptr;
    // Each polygon gets all three lists whatever its subtype, though the accessors hand out just
    // those that suit it. itm_free and itm_set_layer_deep use them without looking at the subtype.
    p.fill_lines = lst_new_counted();
    p.fill_pads = lst_new_counted();
    p.voids = lst_new_counted();
    geo_vertex_list_extents(vertices, &item->box);
    return item;
}

// ---- linking -------------------------------------------------------------------

Item* itm_list_append(ListHead* list, Item* item)
{
    // The former tail is returned so that itm_list_append_undo can record it as the new Item's
    // predecessor. On an empty list it is null, which also becomes the Item's prev.
    auto* old_last = static_cast<Item*>(list->last);
    item->next = nullptr;
    item->prev = old_last;
    if (!list->first)
        list->first = item;
    else
        old_last->next = item;
    list->last = item;
    ++list->count;
    return old_last;
}

Item* itm_list_append_undo(AppState* app, ListHead* list, Item* item)
{
    if (!list || !item)
        return nullptr;
    Item* prev = itm_list_append(list, item);
    // The Item was just put at the tail, so its successor is recorded as null.
    undo_record(app, kUndoCreated, kUndoItem, list, item, prev, nullptr);
    return prev;
}

// Closes the gap between prev and next, moving the list's ends where a neighbour is null. The
// Item's own links are left untouched. Nothing checks that the Item is in this list, and the count
// drops all the same, so prev and next must be its true neighbours there.
int itm_list_unlink_at(ListHead* list, Item* item, Item* prev, Item* next)
{
    if (!list || !item)
        return 0;
    if (!prev)
        list->first = next;
    else
        prev->next = next;
    if (!next)
        list->last = prev;
    else
        next->prev = prev;
    --list->count;
    return 1;
}

// The reverse of itm_list_unlink_at. It sets the links that point at the Item but not the Item's
// own prev and next, which must still name the same neighbours, as they do after an unlink. For A,
// B, C with B taken out, relinking B between A and C restores the chain and the count of 3.
int itm_list_relink(ListHead* list, Item* item, Item* prev, Item* next)
{
    if (!list || !item)
        return 0;
    if (!prev)
        list->first = item;
    else
        prev->next = item;
    if (!next)
        list->last = item;
    else
        next->prev = item;
    ++list->count;
    return 1;
}

// Takes the neighbours from the Item's own links, so there is no walk along the list. They are
// handed out before the removal, and are null for a null Item; either out pointer may be null.
int itm_list_unlink(ListHead* list, Item* item, Item** prev, Item** next)
{
    Item* p = item ? item->prev : nullptr;
    Item* n = item ? item->next : nullptr;
    if (prev)
        *prev = p;
    if (next)
        *next = n;
    return item ? itm_list_unlink_at(list, item, p, n) : 0;
}

// Moves the Item itself, with no copy and no journal record. Its layer index entry is not touched
// either.
int itm_move_to_list(Item* item, ListHead* from, ListHead* to)
{
    if (!item || !from || !to)
        return 0;
    itm_list_unlink(from, item, nullptr, nullptr);
    item->prev = item->next = nullptr;
    itm_list_append(to, item);
    return 1;
}

namespace {

// Shared tail of the journalled constructors. A null from a constructor that refused its input
// passes straight through, so nothing is linked or recorded for it.
Item* add_common(AppState* app, ListHead* list, Item* item, void* owner, int index)
{
    if (!item)
        return nullptr;
    itm_list_append_undo(app, list, item);
    // The node returned by the index is kept in the Item; without indexing the field is set to
    // null. The layer must already be in the Item, because the index entry is made from it.
    item->index_prev = index ? itm_index_add(app, item, item->layer, owner) : nullptr;
    return item;
}

// Counterpart of add_common for lists outside the journal and the index: the Item is linked and
// nothing else happens.
Item* append_plain(ListHead* list, Item* item)
{
    if (item)
        itm_list_append(list, item);
    return item;
}

}  // namespace

Item* itm_line_append(ListHead* list, ListHead* vertices, const DrawAttr* attr)
{
    return append_plain(list, itm_line_new(vertices, attr));
}

Item* itm_rect_line_append(ListHead* list, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           const DrawAttr* attr)
{
    return append_plain(list, itm_rect_line_new(x1, y1, x2, y2, attr));
}

Item* itm_circle_append(ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r, const DrawAttr* attr)
{
    return append_plain(list, itm_circle_new(cx, cy, r, attr));
}

Item* itm_arc_append(ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx,
                     std::int32_t sy, std::int32_t ex, std::int32_t ey, const DrawAttr* attr)
{
    return append_plain(list, itm_arc_new(cx, cy, r, sx, sy, ex, ey, attr));
}

Item* itm_text_append(ListHead* list, const char* text, std::int32_t x, std::int32_t y, std::int32_t x2,
                      std::int32_t y2, TextStyle* style, const DrawAttr* attr)
{
    return append_plain(list, itm_text_new(text, x, y, x2, y2, style, attr));
}

Item* itm_poly_append(ListHead* list, ListHead* vertices, const DrawAttr* attr, int sense, int subtype)
{
    return append_plain(list, itm_poly_new(vertices, attr, sense, subtype));
}

Item* itm_add_line(AppState* app, ListHead* list, ListHead* vertices, const DrawAttr* attr, void* owner, int index)
{
    return add_common(app, list, itm_line_new(vertices, attr), owner, index);
}

Item* itm_add_rect_line(AppState* app, ListHead* list, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2, const DrawAttr* attr, void* owner, int index)
{
    return add_common(app, list, itm_rect_line_new(x1, y1, x2, y2, attr), owner, index);
}

Item* itm_add_circle(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r,
                     const DrawAttr* attr, void* owner, int index)
{
    return add_common(app, list, itm_circle_new(cx, cy, r, attr), owner, index);
}

Item* itm_add_arc(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx,
                  std::int32_t sy, std::int32_t ex, std::int32_t ey, const DrawAttr* attr, void* owner, int index)
{
    return add_common(app, list, itm_arc_new(cx, cy, r, sx, sy, ex, ey, attr), owner, index);
}

Item* itm_add_text(AppState* app, ListHead* list, const char* text, std::int32_t x, std::int32_t y,
                   std::int32_t x2, std::int32_t y2, TextStyle* style, const DrawAttr* attr, void* owner, int index)
{
    // The reference taken here belongs to the new Item and is given back by itm_free_with_style.
    // itm_text_new has no refusing path for its input, so the reference cannot be left without an
    // Item.
    TextStyle* shared = tstyle_acquire(app, style);
    return add_common(app, list, itm_text_new(text, x, y, x2, y2, shared, attr), owner, index);
}

Item* itm_add_poly(AppState* app, ListHead* list, ListHead* vertices, const DrawAttr* attr, int sense, int subtype,
                   void* owner, int index)
{
    return add_common(app, list, itm_poly_new(vertices, attr, sense, subtype), owner, index);
}

namespace {

// Placeholder attributes for the _ex functions: no layer, no aperture, no flags and zero width.
// The real values follow from the DrawAttrEx, which also carries the scope that a DrawAttr cannot
// hold.
const DrawAttr kDefaultAttr{nullptr, -1, 0, 0};

// Runs after the Item has been linked and journalled. A null ex leaves the placeholder attributes
// in place.
Item* with_ex(Item* item, const DrawAttrEx* ex)
{
    if (item && ex)
        itm_set_attr_ex(ex, item);
    return item;
}

}  // namespace

Item* itm_add_line_ex(AppState* app, ListHead* list, ListHead* vertices, const DrawAttrEx* ex)
{
    return with_ex(itm_add_line(app, list, vertices, &kDefaultAttr, nullptr, 0), ex);
}

Item* itm_add_poly_ex(AppState* app, ListHead* list, ListHead* vertices, int sense, int subtype,
                      const DrawAttrEx* ex)
{
    return with_ex(itm_add_poly(app, list, vertices, &kDefaultAttr, sense, subtype, nullptr, 0), ex);
}

Item* itm_add_text_ex(AppState* app, ListHead* list, const char* text, std::int32_t x, std::int32_t y,
                      std::int32_t x2, std::int32_t y2, TextStyle* style, const DrawAttrEx* ex)
{
    return with_ex(itm_add_text(app, list, text, x, y, x2, y2, style, &kDefaultAttr, nullptr, 0), ex);
}

Item* itm_add_rect_line_ex(AppState* app, ListHead* list, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                           std::int32_t y2, const DrawAttrEx* ex)
{
    // The rectangle's shorter side is its width; the extended attributes
    // other than the width come from ex.
    Item* item = itm_add_rect_line(app, list, x1, y1, x2, y2, &kDefaultAttr, nullptr, 0);
    if (item && ex) {
        // The width worked out from the rectangle is saved first, because itm_set_attr_ex
        // overwrites it with the one in ex.
        std::int32_t width = item->width;
        itm_set_attr_ex(ex, item);
        item->width = width;
        item->flags = std::uint8_t(item->flags & ~0x80);
        // Needs the restored width and the cleared bit, since line_box reads both; run earlier, it
        // could build the box from the stroke settings in ex.
        line_box(item);
    }
    return item;
}

Item* itm_add_circle_ex(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r,
                        const DrawAttrEx* ex)
{
    return with_ex(itm_add_circle(app, list, cx, cy, r, &kDefaultAttr, nullptr, 0), ex);
}

Item* itm_add_arc_ex(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, std::int32_t r,
                     std::int32_t sx, std::int32_t sy, std::int32_t ex_, std::int32_t ey, const DrawAttrEx* ex)
{
    return with_ex(itm_add_arc(app, list, cx, cy, r, sx, sy, ex_, ey, &kDefaultAttr, nullptr, 0), ex);
}

// ---- deletion ----------------------------------------------------------------

void itm_free(Item* item)
{
    if (!item)
        return;
    // Frees what the Item owns and then the Item itself. The caller must have unlinked it from its
    // list first. A text's style reference is not given back here; itm_free_with_style does that
    // before calling this function. Using itm_kind masks out the highlight bit, so a highlighted
    // Item still reaches its own case.
    switch (itm_kind(item)) {
    case kItemLine:
        vtx_list_free(item->u.line.vertices, 1);
        break;
    case kItemPoly: {
        ItemPoly& p = item->u.poly;
        fill_settings_free(p.fill_settings);
        // Fill lines and voids are Items themselves, so this comes back to itm_free once for each
        // of them.
        itm_list_free(p.fill_lines);
        pad_list_free_plain(p.fill_pads);
        itm_list_free(p.voids);
        vtx_list_free(p.vertices, 1);
        break;
    }
    case kItemText:
        // The block size is worked out again from the string's length, so a stored string must not
        // be shortened in place. itm_text_set_string allocates exactly length plus one.
        if (item->u.text.string)
            mem_free(item->u.text.string, std::uint32_t(std::strlen(item->u.text.string) + 1));
        break;
    default:
        break;
    }
    mem_free(item, sizeof(Item));
}

void itm_free_with_style(AppState* app, Item* item)
{
    if (item && itm_kind(item) == kItemText) {
        tstyle_release(app, item->u.text.style);
        item->u.text.style = nullptr;
    }
    itm_free(item);
}

// Removes an Item with its journal record and returns the one after it, so a caller can go on
// along the list. The neighbours are saved during the unlink because the record needs them to put
// the Item back.
Item* itm_delete(AppState* app, ListHead* list, Item* item, int unindex)
{
    if (!list || !item)
        return nullptr;
    Item* prev = nullptr;
    Item* next = nullptr;
    itm_list_unlink(list, item, &prev, &next);
    // The highlight goes before the record is made, so an Item brought back from the journal is
    // not highlighted.
    itm_unhighlight(item);
    if (unindex)
        itm_unindex(app, item);
    // A zero result means that no record holds the Item, so it is freed at once with its style
    // reference. Otherwise it stays allocated for the journal, and the caller must treat it as
    // gone either way.
    if (!undo_record(app, kUndoDeleted, kUndoItem, list, item, prev, next))
        itm_free_with_style(app, item);
    return next;
}

Item* itm_unlink_free(ListHead* list, Item* item)
{
    if (!list || !item)
        return nullptr;
    // Read before the Item is freed, since its links go with it.
    Item* next = item->next;
    itm_list_unlink(list, item, nullptr, nullptr);
    itm_unhighlight(item);
    itm_free(item);
    return next;
}

int itm_list_free_items(ListHead* list)
{
    if (!list)
        return 0;
    // Each pass removes the first Item and moves list->first on, so the loop ends with an empty
    // list whose head is still allocated. itm_list_free releases the head as well.
    while (list->first)
        itm_unlink_free(list, static_cast<Item*>(list->first));
    return 1;
}

int itm_list_free(ListHead* list)
{
    if (!list)
        return 0;
    itm_list_free_items(list);
    lst_free_head(list);
    return 1;
}

int itm_list_delete_all(AppState* app, ListHead* list, int unindex)
{
    if (!list)
        return 0;
    while (list->first)
        itm_delete(app, list, static_cast<Item*>(list->first), unindex);
    return 1;
}

int itm_list_delete_and_free(AppState* app, ListHead* list, int unindex)
{
    if (!list)
        return 0;
    // No journal record may name the head freed below.
    undo_push_recording(0);
    itm_list_delete_all(app, list, unindex);
    undo_pop_recording();
    lst_free_head(list);
    return 1;
}

// ---- attributes ----------------------------------------------------------------

int itm_attr_copy(DrawAttr* dst, const DrawAttr* src)
{
    if (!dst || !src)
        return 0;
    *dst = *src;
    return 1;
}

// Stores the plain attributes and takes the Item out of any scope, because a DrawAttr has no place
// for one. Use itm_set_attr_ex to keep or set a scope.
Item* itm_set_attr(const DrawAttr* attr, Item* item)
{
    if (!item || !attr)
        return item;
    item->layer = attr->layer;
    item->aperture = attr->dcode;
    // Flags are held in eight bits, so higher bits of the int are dropped.
    item->flags = std::uint8_t(attr->flags);
    item->width = attr->width;
    item->scope = 0;
    item->scope_type = kNoLayerType;
    return item;
}

DrawAttr* itm_get_attr(Item* item, DrawAttr* out)
{
    if (!out)
        return out;
    // A null Item gives a fully written result with a null layer and zeros, so callers may read
    // out without checking the Item first.
    if (!item) {
        *out = DrawAttr{nullptr, 0, 0, 0};
        return out;
    }
    *out = DrawAttr{item->layer, item->aperture, item->flags, item->width};
    return out;
}

DrawAttr* itm_attr(Item* item, DrawAttr* out)
{
    return itm_get_attr(item, out);
}

int itm_attr_and_kind(Item* item, DrawAttr* out)
{
    itm_get_attr(item, out);
    return itm_kind(item);
}

Item* itm_set_attr_ex(const DrawAttrEx* ex, Item* item)
{
    if (!item || !ex)
        return item;
    item->scope = std::uint8_t(ex->layer_spec);
    item->scope_type = ex->layer_type;
    item->layer = ex->layer;
    item->aperture = ex->dcode;
    item->flags = std::uint8_t(ex->flags);
    item->width = ex->width;
    return item;
}

DrawAttrEx* itm_get_attr_ex(Item* item, DrawAttrEx* out)
{
    if (!out)
        return out;
    if (!item) {
        *out = DrawAttrEx{0, kNoLayerType, nullptr, 0, 0, 0};
        return out;
    }
    *out = DrawAttrEx{item->scope, item->scope_type, item->layer, item->aperture, item->flags, item->width};
    return out;
}

int attrx_copy(DrawAttrEx* dst, const DrawAttrEx* src)
{
    if (!dst || !src)
        return 0;
    *dst = *src;
    return 1;
}

DrawAttrEx* attrx_set_layer(DrawAttrEx* ex, LayerRec* layer)
{
    if (!ex)
        return ex;
    ex->layer = layer;
    // With a null layer the former layer_type is kept, so a scope that works by type alone
    // survives.
    if (layer)
        ex->layer_type = lyr_type(layer);
    return ex;
}

Item* itm_set_layer(Item* item, LayerRec* layer)
{
    if (!item)
        return item;
    // Goes through a plain DrawAttr, so giving an Item a layer this way also ends its scope.
    // itm_set_layer_deep differs: it writes the layer field alone.
    DrawAttr a;
    itm_get_attr(item, &a);
    a.layer = layer;
    return itm_set_attr(&a, item);
}

Item* itm_set_scope(Item* item, int scope)
{
    if (!item)
        return item;
    // Reads and writes the extended form, so the layer, its type, the aperture, the flags and the
    // width survive a change of scope.
    DrawAttrEx ex;
    itm_get_attr_ex(item, &ex);
    ex.layer_spec = scope;
    return itm_set_attr_ex(&ex, item);
}

int itm_is_scoped(Item* item)
{
    return item && item->scope ? 1 : 0;
}

LayerRec* itm_layer(Item* item)
{
    return item ? item->layer : nullptr;
}

int itm_scope(Item* item)
{
    return item ? item->scope : 0;
}

int itm_scope_type(Item* item)
{
    return item ? item->scope_type : kNoLayerType;
}

int itm_aperture(Item* item)
{
    return item ? item->aperture : -1;
}

int itm_flags(Item* item)
{
    return item ? item->flags : 0;
}

std::int32_t itm_width(Item* item)
{
    return item ? item->width : 0;
}

std::int32_t itm_id(Item* item)
{
    return item ? item->id : -1;
}

Item* itm_next(Item* item)
{
    return item ? item->next : nullptr;
}

Item* itm_prev(Item* item)
{
    return item ? item->prev : nullptr;
}

Item* itm_first(ListHead* list)
{
    return list ? static_cast<Item*>(list->first) : nullptr;
}

LayerIndexNode* itm_index_prev(Item* item)
{
    return item ? item->index_prev : nullptr;
}

Item* itm_set_index_prev(Item* item, LayerIndexNode* node)
{
    if (item)
        item->index_prev = node;
    return item;
}

// ---- membership ------------------------------------------------------------------

int itm_on_layer(Item* item, LayerRec* layer)
{
    if (!item)
        return 0;
    // Without a scope the layer pointers must be equal, so an Item with no layer matches a null
    // layer. With a scope the decision is left to lyr_filter_match, which gets the Item's scope,
    // layer and layer type.
    if (item->scope == 0)
        return item->layer == layer ? 1 : 0;
    return lyr_filter_match(item->scope, item->layer, item->scope_type, layer);
}

Item* itm_next_on_layer(Item* item, LayerRec* layer)
{
    // The search starts after the given Item. To visit all matches, begin with itm_find_on_layer,
    // which tests the first Item too, and go on with this function.
    for (Item* i = item ? item->next : nullptr; i; i = i->next)
        if (itm_on_layer(i, layer))
            return i;
    return nullptr;
}

Item* itm_find_on_layer(ListHead* list, LayerRec* layer)
{
    Item* first = itm_first(list);
    if (!first)
        return nullptr;
    return itm_on_layer(first, layer) ? first : itm_next_on_layer(first, layer);
}

// ---- kind and geometry accessors ----------------------------------------------------

int itm_kind(Item* item)
{
    // The kind byte also carries the highlight in bit 0x80, so comparing item->kind directly fails
    // for a highlighted Item: 0x83 & 0x3F gives 3. Null gives 0, and the accessors below lean on
    // that as their null check, so no kind constant may be 0.
    return item ? item->kind & 0x3F : 0;
}

int itm_is_highlighted(Item* item)
{
    return item && (item->kind & 0x80) ? 1 : 0;
}

Item* itm_highlight(Item* item)
{
    if (item)
        item->kind = rec_flag_set_high(item->kind);
    return item;
}

Item* itm_unhighlight(Item* item)
{
    if (item)
        item->kind = rec_flag_low7(item->kind);
    return item;
}

ListHead* itm_vertices(Item* item)
{
    int k = itm_kind(item);
    // Reads the line member for polygons as well, which needs the vertex pointer to sit at the
    // same place in both records of the union. itm_line_set_vertices and itm_ref_point depend on
    // this too.
    return k == kItemLine || k == kItemPoly ? item->u.line.vertices : nullptr;
}

ListHead* itm_get_vertices(Item* item)
{
    return itm_vertices(item);
}

Box itm_box(Item* item)
{
    return item ? item->box : Box{0, 0, 0, 0};
}

Item* itm_set_box(Item* item, const Box* box)
{
    if (item && box)
        item->box = *box;
    return item;
}

Box itm_rect_box(Item* item)
{
    if (itm_kind(item) != kItemRect)
        return Box{0, 0, 0, 0};
    const ItemRect& r = item->u.rect;
    return Box{r.minx, r.maxy, r.maxx, r.miny};
}

int itm_rect_corners(Item* item, DbPoint* lower_left, DbPoint* upper_right)
{
    if (itm_kind(item) != kItemRect)
        return 0;
    const ItemRect& r = item->u.rect;
    if (lower_left)
        *lower_left = DbPoint{r.minx, r.miny};
    if (upper_right)
        *upper_right = DbPoint{r.maxx, r.maxy};
    return 1;
}

std::int32_t itm_circle_get(Item* item, DbPoint* centre, std::int32_t* r)
{
    // Zero is the answer for any other kind. itm_circle_set refuses a zero radius, so a circle
    // that has been given its geometry returns something else.
    if (itm_kind(item) != kItemCircle)
        return 0;
    if (centre)
        *centre = DbPoint{item->u.circle.cx, item->u.circle.cy};
    if (r)
        *r = item->u.circle.r;
    return item->u.circle.r;
}

std::int32_t itm_arc_get(Item* item, DbPoint* centre, std::int32_t* r, DbPoint* start, DbPoint* end)
{
    if (itm_kind(item) != kItemArc)
        return 0;
    const ItemArc& a = item->u.arc;
    if (centre)
        *centre = DbPoint{a.cx, a.cy};
    if (r)
        *r = a.r;
    if (start)
        *start = DbPoint{a.sx, a.sy};
    if (end)
        *end = DbPoint{a.ex, a.ey};
    return a.r;
}

DbPoint itm_text_origin(Item* item)
{
    return itm_kind(item) == kItemText ? DbPoint{item->u.text.x, item->u.text.y} : DbPoint{0, 0};
}

DbPoint itm_text_point2(Item* item)
{
    return itm_kind(item) == kItemText ? DbPoint{item->u.text.x2, item->u.text.y2} : DbPoint{0, 0};
}

int itm_text_is_variable(Item* item)
{
    return itm_kind(item) == kItemText ? item->u.text.variable : 0;
}

// Any nonzero argument is stored as 1.
Item* itm_text_set_variable(Item* item, int variable)
{
    if (itm_kind(item) == kItemText)
        item->u.text.variable = variable ? 1 : 0;
    return item;
}

TextStyle* itm_text_style(Item* item)
{
    return itm_kind(item) == kItemText ? item->u.text.style : nullptr;
}

const char* itm_text_string(Item* item)
{
    // Never returns null: another kind or a missing string gives an empty literal, which the
    // caller must neither change nor free.
    if (itm_kind(item) != kItemText || !item->u.text.string)
        return "";
    return item->u.text.string;
}

const char* itm_text_value(AppState* app, Item* item)
{
    const char* s = itm_text_string(item);
    if (itm_text_is_variable(item)) {
        // For a variable text the stored string is the name to look up. If the lookup finds
        // nothing, the name itself is shown.
        if (const char* v = txt_variable_value(app, s))
            return v;
    }
    return s;
}

const char* itm_text_get(AppState* app, Item* item, DbPoint* origin, DbPoint* point2, TextStyle* style_copy)
{
    if (itm_kind(item) != kItemText)
        return nullptr;
    if (origin)
        *origin = itm_text_origin(item);
    if (point2)
        *point2 = itm_text_point2(item);
    // The caller receives a copy of the style's fields, and just when the text has a style;
    // otherwise style_copy keeps its old contents.
    if (style_copy && item->u.text.style)
        tstyle_copy_fields(item->u.text.style, style_copy);
    return itm_text_value(app, item);
}

const char* itm_text_copy_out(AppState* app, Item* item, char* buffer, int size, DbPoint* origin, DbPoint* point2,
                              TextStyle* style_copy)
{
    const char* text = itm_text_get(app, item, origin, point2, style_copy);
    // Without a usable buffer the text pointer itself is returned, which is null for an Item that
    // is not a text. With one, the buffer is returned and holds an empty string in that case.
    if (!buffer || size <= 0)
        return text;
    str_copy_n(buffer, text ? text : "", size);
    return buffer;
}

int itm_poly_subtype(Item* item)
{
    return itm_kind(item) == kItemPoly ? item->u.poly.subtype : 0;
}

int itm_poly_is_plain(Item* item)
{
    return itm_kind(item) == kItemPoly && item->u.poly.subtype == 0 ? 1 : 0;
}

int itm_poly_is_pattern(Item* item)
{
    return itm_kind(item) == kItemPoly && item->u.poly.subtype == 1 ? 1 : 0;
}

int itm_poly_is_plane(Item* item)
{
    return itm_kind(item) == kItemPoly && item->u.poly.subtype == 2 ? 1 : 0;
}

ListHead* itm_poly_fill_lines(Item* item)
{
    // The fill lists are handed out for subtype 1 alone and the voids for subtypes 0 and 2, so
    // callers get null for a list that does not belong to the subtype even though the list exists.
    return itm_poly_is_pattern(item) ? item->u.poly.fill_lines : nullptr;
}

ListHead* itm_poly_fill_pads(Item* item)
{
    return itm_poly_is_pattern(item) ? item->u.poly.fill_pads : nullptr;
}

ListHead* itm_poly_voids(Item* item)
{
    return itm_poly_is_plain(item) || itm_poly_is_plane(item) ? item->u.poly.voids : nullptr;
}

int itm_poly_flags(Item* item)
{
    return itm_kind(item) == kItemPoly ? item->u.poly.poly_flags : 0;
}

int itm_poly_has_flag(Item* item, int mask)
{
    return itm_kind(item) == kItemPoly && (item->u.poly.poly_flags & mask) ? 1 : 0;
}

Item* itm_poly_set_flag(Item* item, int mask)
{
    // Bits are added to those already set; nothing is cleared here.
    if (itm_kind(item) == kItemPoly)
        item->u.poly.poly_flags |= mask;
    return item;
}

int itm_poly_sense(Item* item)
{
    return itm_kind(item) == kItemPoly ? item->u.poly.sense : 0;
}

int itm_group(Item* item)
{
    return item ? item->group : 0;
}

Item* itm_set_group(Item* item, int group)
{
    if (item)
        item->group = std::uint8_t(group);
    return item;
}

// ---- geometry setters --------------------------------------------------------

Item* itm_line_set_vertices(Item* item, ListHead* vertices)
{
    int k = itm_kind(item);
    if (k != kItemLine && k != kItemPoly)
        return item;
    // The previous list is not freed here. When a different list is put in, releasing the old one
    // is the caller's task; itm_line_delete_vertex hands back the list it has just edited.
    item->u.line.vertices = vertices;
    geo_vertex_list_extents(vertices, &item->box);
    return item;
}

Item* itm_rect_set(Item* item, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (!item || (x1 == x2 && y1 == y2))
        return item;
    // Sorts the corners into the order minx, maxy, maxx, miny, so any two opposite corners will
    // do: (10,5) and (0,20) become 0, 20, 10, 5. The kind is not checked, so the Item must already
    // be a rectangle, or another kind's data in the union would be overwritten.
    ItemRect r{x1 < x2 ? x1 : x2, y1 < y2 ? y2 : y1, x1 < x2 ? x2 : x1, y1 < y2 ? y1 : y2};
    item->u.rect = r;
    item->box = Box{r.minx, r.maxy, r.maxx, r.miny};
    return item;
}

Item* itm_circle_set(Item* item, std::int32_t cx, std::int32_t cy, std::int32_t r)
{
    // A zero radius leaves the circle as it was. As with the rectangle, the Item must be of the
    // right kind before the union is written.
    if (!item || r == 0)
        return item;
    item->u.circle = ItemCircle{cx, cy, r};
    // The sums are made in 64 bits and then narrowed. Centre (10,20) with radius 5 gives minx 5,
    // maxy 25, maxx 15 and miny 15.
    item->box = Box{std::int32_t(std::int64_t(cx) - r), std::int32_t(std::int64_t(cy) + r),
                    std::int32_t(std::int64_t(cx) + r), std::int32_t(std::int64_t(cy) - r)};
    return item;
}

Item* itm_arc_set(Item* item, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx, std::int32_t sy,
                  std::int32_t ex, std::int32_t ey)
{
    // An end lying on the centre has no direction from it and so cannot be placed on a circle.
    // Such input leaves the Item unchanged.
    if (!item || r == 0 || (sx == cx && sy == cy) || (ex == cx && ey == cy))
        return item;
    geo_arc_normalize(&cx, &cy, &r, &sx, &sy, &ex, &ey);
    item->u.arc = ItemArc{cx, cy, r, sx, sy, ex, ey};
    arc_extents(item->u.arc, &item->box);
    return item;
}

// Replaces the string with an owned copy and refreshes the box. The old copy is freed before text
// is read, so text must not point into this Item's own string. A null text is stored as an empty
// string, not as null.
Item* itm_text_set_string(Item* item, const char* text)
{
    if (itm_kind(item) != kItemText)
        return item;
    if (item->u.text.string)
        mem_free(item->u.text.string, std::uint32_t(std::strlen(item->u.text.string) + 1));
    // A trailing run of carriage returns is cut off the copy.
    std::size_t n = text ? std::strlen(text) : 0;
    // Only the end is trimmed; a carriage return inside the text stays. "AB\r\r" is stored as "AB"
    // in a block of 3 bytes.
    while (n > 0 && text[n - 1] == '\r')
        --n;
    auto* copy = static_cast<char*>(mem_alloc_or_die(std::uint32_t(n + 1)));
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    item->u.text.string = copy;
    return text_fix(item);
}

namespace {

// Recomputes a text Item's box from its string, style and points.
Item* text_fix(Item* item)
{
    const ItemText& t = item->u.text;
    txt_extents(&item->box, t.string, t.style, t.x, t.y, t.x2, t.y2);
    return item;
}

// The Item's style becomes one equal to the given one: in place when the
// Item holds the only reference, else a shared one.
void restyle(AppState* app, Item* item, TextStyle* style)
{
    TextStyle* old = item->u.text.style;
    // Both fonts are read before the style is touched, because the in-place copy overwrites the
    // old style's font and the comparisons below would lose it.
    FontRec* old_font = tstyle_font(old);
    FontRec* new_font = tstyle_font(style);
    // A style with other holders must not be edited, or their texts would change as well. With a
    // single holder, copying the fields in avoids swapping the reference.
    if (old && tstyle_ref_count(old) == 1) {
        tstyle_copy_fields(style, old);
        if (old_font != new_font)
            font_release_idle(app, old_font);
    } else {
        tstyle_release(app, old);
        item->u.text.style = tstyle_acquire(app, style);
    }
    // Glyphs are loaded just when the font really changed. A failed load shows a message, but the
    // new style stays in place.
    if (old_font != new_font && new_font && !font_load_glyphs(app, new_font))
        msg_show("Unable to load font!", kSeverityError, 0);
}

}  // namespace

Item* itm_text_update(AppState* app, Item* item, std::int32_t x, std::int32_t y, std::int32_t x2, std::int32_t y2,
                      TextStyle* style)
{
    if (itm_kind(item) != kItemText)
        return item;
    // A null style keeps the current one, so this function can also simply move a text.
    if (style)
        restyle(app, item, style);
    item->u.text.x = x;
    item->u.text.y = y;
    item->u.text.x2 = x2;
    item->u.text.y2 = y2;
    return text_fix(item);
}

Item* itm_text_set_font(AppState* app, Item* item, int mode, int dcode, const char* font_name)
{
    if (itm_kind(item) != kItemText)
        return item;
    // The Item holds a table index and not the D-code itself, so the given code is translated
    // first.
    item->aperture = apt_index_of_dcode(dcode);
    FontRec* font = nullptr;
    // In mode 1 the font is fetched by its name alone. In the other modes an already known font of
    // that name is preferred, and otherwise the default font for the mode is loaded and given the
    // requested name.
    if (mode == 1) {
        font = font_get(app, font_name);
    } else {
        font = font_find_by_name(app, font_name);
        if (!font) {
            char file[kPathSize] = {0};
            font_default_desc(app, file, mode);
            // the default font itself is taken as it is: renaming it would
            // rename it for every text that uses it
            FontRec* simple = font_find_simple(app);
            font = font_get(app, file);
            if (font && font != simple)
                font_set_name(font, font_name);
        }
    }
    // The font is changed on a scratch copy because the text's own style may be shared. restyle
    // then decides between editing in place and taking another style, and the scratch is freed
    // once its fields have been used.
    TextStyle* style = tstyle_scratch_copy(item->u.text.style);
    if (style) {
        tstyle_set_font(style, font);
        restyle(app, item, style);
        tstyle_scratch_free(style);
    }
    return text_fix(item);
}

// ---- extents -------------------------------------------------------------------

Box* geo_box_grow_by_aperture(Aperture* aperture, Box* box)
{
    if (!aperture || !box)
        return box;
    int shape = apt_shape_type(aperture);
    if (shape == kShapeUndefined) {
        box->minx -= kUndefinedGrow;
        box->maxy += kUndefinedGrow;
        box->maxx += kUndefinedGrow;
        box->miny -= kUndefinedGrow;
        return box;
    }
    Box ext{0, 0, 0, 0};
    apt_extent_box(aperture, &ext);
    if (shape == kShapeCustom) {
        // A custom shape need not be centred on its origin, so its signed extents are added side
        // by side. With extents of -10 to 30 in x, a box from 0 to 100 becomes -10 to 130. Halving
        // the size, as is done for the other shapes, would give -20 to 120.
        box->minx += ext.minx;
        box->maxy += ext.maxy;
        box->maxx += ext.maxx;
        box->miny += ext.miny;
        return box;
    }
    std::int32_t hx = (ext.maxx - ext.minx) / 2;
    std::int32_t hy = (ext.maxy - ext.miny) / 2;
    box->minx -= hx;
    box->maxx += hx;
    box->maxy += hy;
    box->miny -= hy;
    return box;
}

Box* geo_box_grow_by_dcode(AppState* app, int aperture, Box* box)
{
    // The number is an index into the aperture table. A negative index or a null app leaves the
    // box unchanged.
    if (!app || aperture < 0)
        return box;
    return geo_box_grow_by_aperture(apt_table_get(app->apertures, aperture), box);
}

Box* itm_extents(Box* out, AppState* app, Item* item)
{
    *out = itm_box(item);
    if (!item)
        return out;
    // A positive width adds half of itself on every side, rounded down, so width 1 adds nothing.
    // Zero leaves the stored box as it is, and a negative width means that the aperture's size is
    // used instead.
    if (item->width >= 1) {
        std::int32_t h = item->width / 2;
        out->minx -= h;
        out->maxy += h;
        out->maxx += h;
        out->miny -= h;
    } else if (item->width < 0) {
        geo_box_grow_by_dcode(app, item->aperture, out);
    }
    return out;
}

Box* itm_list_extents(Box* out, AppState* app, int mode, ListHead* list)
{
    *out = Box{0, 0, 0, 0};
    // The first Item's box replaces the zero box; merging with it would pull the origin into the
    // result. An empty or null list returns the zero box.
    bool first = true;
    for (Item* i = itm_first(list); i; i = i->next) {
        Box b = i->box;
        // Mode 1 takes the full extents of each Item, apertures included. Mode 2 adds half the
        // width just for arcs and for lines with bit 0x80, whose stored boxes leave the stroke
        // out. Any other mode joins the stored boxes as they are.
        if (mode == 1) {
            itm_extents(&b, app, i);
        } else if (mode == 2) {
            int k = itm_kind(i);
            if (k == kItemArc || (k == kItemLine && (i->flags & 0x80))) {
                std::int32_t h = i->width / 2;
                b = Box{b.minx - h, b.maxy + h, b.maxx + h, b.miny - h};
            }
        }
        if (first) {
            *out = b;
            first = false;
        } else {
            box_union(out, b);
        }
    }
    return out;
}

Box* itm_list_extents_strokes(Box* out, ListHead* list)
{
    // Mode 2 does not use app, so null is enough here.
    return itm_list_extents(out, nullptr, 2, list);
}

std::int64_t itm_ref_point(AppState* app, Item* item)
{
    switch (itm_kind(item)) {
    case kItemLine:
    case kItemPoly: {
        VertexNode* v = vtx_first(item->u.line.vertices);
        return v ? xy_pack(v->x, v->y) : 0;
    }
    case kItemRect: {
        // A rectangle is represented by the middle of its extents, summed in 64 bits so that two
        // large coordinates cannot overflow. Lines and polygons use their first vertex, and an arc
        // uses its start rather than its centre.
        Box b;
        itm_extents(&b, app, item);
        return xy_pack(std::int32_t((std::int64_t(b.minx) + b.maxx) / 2),
                       std::int32_t((std::int64_t(b.miny) + b.maxy) / 2));
    }
    case kItemCircle:
        return xy_pack(item->u.circle.cx, item->u.circle.cy);
    case kItemArc:
        return xy_pack(item->u.arc.sx, item->u.arc.sy);
    case kItemText:
        return xy_pack(item->u.text.x, item->u.text.y);
    default:
        return 0;
    }
}

// ---- the editor's list, ids, deep layer changes ---------------------------------------

ListHead* itm_list_of_editor(AppState* app, int* index)
{
    // The flag goes out through index. It is 1 for the Cam, Probe, Nails and Nc editors, and stays
    // 1 for Nc even when the list is the panel's. An editor not listed here gives a null list and
    // 0.
    int flag = 0;
    ListHead* list = nullptr;
    switch (app->current_editor) {
    case kEditorCam:
    case kEditorProbe:
    case kEditorNails:
        list = dsn_item_list(app);
        flag = 1;
        break;
    case kEditorPart:
        list = fp_doc_items(app);
        break;
    case kEditorCap:
        list = cap_doc_items(app);
        break;
    case kEditorNc:
        flag = 1;
        list = nc_editor_on_panel(app) ? pnl_items(app->panel) : dsn_item_list(app);
        break;
    case kEditorPanel:
        list = pnl_items(app->panel);
        break;
    case kEditorSymbol:
        list = sym_doc_items(app);
        break;
    default:
        break;
    }
    if (index)
        *index = flag;
    return list;
}

std::int32_t itm_id_assign(AppState* app, Item* item)
{
    if (!item)
        return 0;
    // The constructors leave the id at 0, so an Item has a number of its own once this has been
    // called. A second call gives it a new one.
    item->id = dsn_counter_next(app, kDsnItemIdCounter);
    return item->id;
}

int itm_id_raise(AppState* app, std::int32_t id)
{
    dsn_counter_raise(app, kDsnItemIdCounter, id);
    return 1;
}

int itm_id_reset(AppState* app)
{
    dsn_set_counter(app, kDsnItemIdCounter, 0);
    return 1;
}

Item* itm_find_by_id_in_list(ListHead* list, std::int32_t id)
{
    // Items without an id all hold 0, so a search for 0 would return the first of them instead of
    // a real match.
    if (id == 0)
        return nullptr;
    for (Item* i = itm_first(list); i; i = i->next)
        if (i->id == id)
            return i;
    return nullptr;
}

Item* itm_find_by_id(AppState* app, std::int32_t id)
{
    // The design's own list is searched first and then the list of each net. Fill lines and voids
    // inside polygons are not visited.
    if (Item* i = itm_find_by_id_in_list(dsn_item_list(app), id))
        return i;
    for (NetRec* net = net_first(app); net; net = net_next(net))
        if (Item* i = itm_find_by_id_in_list(net_items(net), id))
            return i;
    return nullptr;
}

Item* itm_set_layer_deep(Item* item, LayerRec* layer)
{
    if (!item)
        return item;
    // Writes the layer field directly, so the Item's scope and scope type are kept. A polygon
    // passes the layer on to its fill lines, voids and fill pads, whatever its subtype. Neither
    // the journal nor the layer index is updated here.
    item->layer = layer;
    if (itm_kind(item) == kItemPoly) {
        for (Item* f = itm_first(item->u.poly.fill_lines); f; f = f->next)
            itm_set_layer_deep(f, layer);
        for (Item* v = itm_first(item->u.poly.voids); v; v = v->next)
            itm_set_layer_deep(v, layer);
        pad_list_set_layer(item->u.poly.fill_pads, layer);
    }
    return item;
}

int itm_list_set_layer_deep(ListHead* list, LayerRec* layer)
{
    for (Item* i = itm_first(list); i; i = i->next)
        itm_set_layer_deep(i, layer);
    return list ? 1 : 0;
}

// ---- deleting a vertex of a line ---------------------------------------------------

Item* itm_line_delete_vertex(AppState* app, ListHead* items, Item* line, int is_void, ListHead* list,
                             VertexNode* v)
{
    if (!line || !list || !v)
        return nullptr;
    // Taking one vertex from two would leave no line, so the whole Item is deleted with a journal
    // record.
    if (list->count <= 2) {
        itm_delete(app, items, line, 1);
        return nullptr;
    }
    // Away from a middle link the line stays in one piece: the vertex is removed from the list in
    // place and the extents are taken again. The line is drawn once before the edit, while the old
    // shape is still known, and once after it.
    if (v->link != kLinkMiddle) {
        draw_item(app, line, 6);
        vtx_delete(app, items, line, is_void, list, v);
        itm_line_set_vertices(line, list);
        draw_item(app, line, 0);
        return nullptr;
    }
    // Split: the Item goes (journalled) and each part of two or more vertices
    // becomes a new line with the old attributes and owner.
    int position = 0;
    // v is a node of the original list, so its place is counted in order to find the matching node
    // in the copy.
    for (VertexNode* p = vtx_first(list); p && p != v; p = vtx_next(p))
        ++position;
    DrawAttr attr;
    // Attributes, owner and vertices are all taken before itm_delete, which may free the Item
    // together with its list.
    itm_get_attr(line, &attr);
    void* owner = itm_owner(line);
    ListHead* copy = vtx_list_new();
    VertexNode* cut = nullptr;
    int n = 0;
    for (VertexNode* p = vtx_first(list); p; p = vtx_next(p), ++n) {
        // The copy keeps the order of the original, so the node at the counted position
        // corresponds to v. For A B C D E with v at C, position is 2 and cut is the copy of C.
        VertexNode* c = vtx_append_node(copy, vtx_dup(p));
        if (n == position)
            cut = c;
    }
    itm_delete(app, items, line, 1);
    // The list is passed by address and may be changed by the split, so both parts are tested for
    // null below. With C removed from A B C D E, the parts are A B and D E.
    ListHead* second = vtx_list_split_remove(&copy, cut);
    int index = app->current_editor == kEditorCam ? 1 : 0;
    Item* result = nullptr;
    for (ListHead* part : {copy, second}) {
        if (!part)
            continue;
        // Each part now belongs to its new line. A part with a single vertex is freed inside
        // itm_line_new, which returns null, so part may be used further just when made is not
        // null.
        Item* made = itm_add_line(app, items, part, &attr, owner, index);
        if (made) {
            draw_vertex_list(app, part, &attr, 0);
            result = made;
        }
    }
    // The last line made is returned when the split gave a second part; null tells the caller that
    // there is none.
    return second ? result : nullptr;
}

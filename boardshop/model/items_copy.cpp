// Copying Items between lists (moved by an offset or mapped through a
// component placement, journalled or not), splicing whole lists, rotating
// Items about a point, comparing lists for equal geometry, the outlines of
// segments drawn with rectangular tools, and the design outline.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/walk_records.h"
#include "poly/poly.h"
#include "tools/tools.h"
#include "model/angle_norm.h"

namespace {

// Design word of the stored board outline (a vertex list, null when none).
constexpr int kDsnOutline = 33;

// How a copy places its points: moved by (dx, dy), or mapped through a
// component placement and then moved; or scaled (halves away from zero)
// and then moved, radii scaled by sx.
struct CpMap {
    // Null for a plain move; cp_map then goes straight to scaling and offset.
    Component* placement;
    std::int32_t dx, dy;
    // At 1.0 both factors leave points and radii out of the floating-point path, so unscaled
    // copies stay exact.
    double sx = 1.0, sy = 1.0;
};

std::int32_t cp_round(double v) { return std::int32_t(v >= 0.0 ? v + 0.5 : v - 0.5); }

// The order is fixed: placement, then scale, then offset. The offset is therefore in target units
// and is not scaled itself: x = 10 with sx = 2 and dx = 5 gives 25, not 30.
DbPoint cp_map(const CpMap& m, DbPoint p)
{
    if (m.placement)
        p = cmp_place_point(m.placement, p);
    if (m.sx != 1.0 || m.sy != 1.0)
        p = DbPoint{cp_round(p.x * m.sx), cp_round(p.y * m.sy)};
    return DbPoint{p.x + m.dx, p.y + m.dy};
}

// A radius is a length, so neither placement nor offset touches it. With unequal factors sx alone
// decides, because a circle or arc holds a single radius.
std::int32_t cp_radius(const CpMap& m, std::int32_t r) { return m.sx != 1.0 ? cp_round(r * m.sx) : r; }

// Returns a new list even when the source has no vertices. Of each vertex type the low six bits
// are carried over; higher bits are dropped from the copy.
ListHead* cp_vertices(ListHead* list, const CpMap& m)
{
    ListHead* copy = vtx_list_new();
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v)) {
        DbPoint p = cp_map(m, DbPoint{v->x, v->y});
        vtx_append(copy, p.x, p.y, v->type & 0x3f);
    }
    return copy;
}

// What a copy operation does.
struct CpHow {
    // Also picks the family of calls in cp_item: journalled adds when set, plain appends when
    // null.
    AppState* app;      // null: without journal
    // Applies to the Item itself; voids and fill lines of a poly keep their own attributes.
    const DrawAttr* attr;  // replaces the Item's own when set
    int index;          // register the copy in its layer's index
    bool texts;         // texts are copied
    bool plain_polys_only;
    bool fills;         // fill lines, pads and settings are copied
};

// Creates the list on first use. Callers ask for it only once they have something to add, so a
// poly without voids or fills keeps null slots.
ListHead* cp_head(ListHead** slot)
{
    if (!*slot)
        *slot = lst_new_counted();
    return *slot;
}

Item* cp_item(const CpHow& how, Item* src, ListHead* to, const CpMap& m);

// Fills in what hangs below a poly already copied by cp_item: voids first, then fill lines, pads
// and settings if wanted. It uses the same map as the outline, so the parts stay in register with
// it.
void cp_poly_parts(const CpHow& how, Item* src, Item* dst, const CpMap& m)
{
    DrawAttr attr{};
    // Each void is copied with its own attributes and sense, read from the source void rather than
    // from how.attr.
    for (Item* v = itm_first(itm_poly_voids(src)); v; v = itm_next(v)) {
        itm_get_attr(v, &attr);
        ListHead* ring = cp_vertices(itm_vertices(v), m);
        ListHead* voids = cp_head(&dst->u.poly.voids);
        if (how.app)
            poly_add_checked(how.app, voids, ring, &attr, v->u.poly.sense, 0);
        else
            poly_void_append(voids, ring, &attr, v->u.poly.sense);
    }
    if (!how.fills)
        return;
    // Fill lines go back through cp_item with a changed order: no replacement attributes, so each
    // keeps its own width and flags, and no entry in the layer index. Being lines, they cannot
    // lead back here.
    CpHow line_how = how;
    line_how.attr = nullptr;
    line_how.index = 0;
    for (Item* f = itm_first(itm_poly_fill_lines(src)); f; f = itm_next(f))
        if (itm_kind(f) == kItemLine)
            cp_item(line_how, f, cp_head(&dst->u.poly.fill_lines), m);
    ListHead* pads = itm_poly_fill_pads(src);
    // The pad list may be null. Positions go through the map, while layer and dcode are taken over
    // unchanged.
    for (PadNode* p = pads ? static_cast<PadNode*>(pads->first) : nullptr; p; p = p->next) {
        DbPoint at = cp_map(m, DbPoint{p->x, p->y});
        ListHead* to = cp_head(&dst->u.poly.fill_pads);
        if (how.app)
            pad_create_plain(how.app, to, at.x, at.y, p->layer, p->dcode);
        else
            pad_new_unjournalled(to, at.x, at.y, p->layer, p->dcode);
    }
    fill_settings_dup(&dst->u.poly.fill_settings, src->u.poly.fill_settings);
}

// One copy. Scoped Items keep their extended attributes in journalled
// copies; a rectangle becomes a line.
Item* cp_item(const CpHow& how, Item* src, ListHead* to, const CpMap& m)
{
    // Returns null for an Item that is filtered out or of a kind not handled, so a null result
    // does not by itself mean failure.
    const int kind = itm_kind(src);
    // The text case below has only journalled calls, so the entry points that pass a null app also
    // switch texts off.
    if (kind == kItemText && !how.texts)
        return nullptr;
    if (kind == kItemPoly && how.plain_polys_only && src->u.poly.subtype != 0)
        return nullptr;
    DrawAttr attr{};
    if (how.attr)
        attr = *how.attr;
    else
        itm_get_attr(src, &attr);
    DrawAttrEx ex{};
    // Replacement attributes win over the extended ones: once how.attr is set, even a scoped Item
    // is copied through the ordinary calls.
    const bool use_ex = how.app && !how.attr && itm_is_scoped(src);
    if (use_ex)
        itm_get_attr_ex(src, &ex);
    AppState* app = how.app;
    // a copy indexed into a net's list is indexed under that net, so that the
    // layer index finds the list it lives in
    void* owner = app && how.index && to != dsn_item_list(app) ? poly_list_owner(app, to) : nullptr;
    Item* made = nullptr;
    switch (kind) {
    // The new vertex list is handed to the add call and is not freed here.
    case kItemLine: {
        ListHead* v = cp_vertices(itm_vertices(src), m);
        made = !app ? itm_line_append(to, v, &attr)
               : use_ex ? itm_add_line_ex(app, to, v, &ex)
                        : itm_add_line(app, to, v, &attr, owner, how.index);
        break;
    }
    // Two opposite corners are mapped and passed on; after a mirroring placement, a need not be
    // the lower left one any more.
    case kItemRect: {
        DbPoint a = cp_map(m, DbPoint{src->u.rect.minx, src->u.rect.miny});
        DbPoint b = cp_map(m, DbPoint{src->u.rect.maxx, src->u.rect.maxy});
        made = !app ? itm_rect_line_append(to, a.x, a.y, b.x, b.y, &attr)
               : use_ex ? itm_add_rect_line_ex(app, to, a.x, a.y, b.x, b.y, &ex)
                        : itm_add_rect_line(app, to, a.x, a.y, b.x, b.y, &attr, owner, how.index);
        break;
    }
    case kItemCircle: {
        DbPoint c = cp_map(m, DbPoint{src->u.circle.cx, src->u.circle.cy});
        const std::int32_t r = cp_radius(m, src->u.circle.r);
        made = !app ? itm_circle_append(to, c.x, c.y, r, &attr)
               : use_ex ? itm_add_circle_ex(app, to, c.x, c.y, r, &ex)
                        : itm_add_circle(app, to, c.x, c.y, r, &attr, owner, how.index);
        break;
    }
    // Centre, start and end are mapped one by one and rounded separately when scaled, so they may
    // differ by a unit from an exact arc.
    case kItemArc: {
        const ItemArc& a = src->u.arc;
        DbPoint c = cp_map(m, DbPoint{a.cx, a.cy});
        DbPoint s = cp_map(m, DbPoint{a.sx, a.sy});
        DbPoint e = cp_map(m, DbPoint{a.ex, a.ey});
        const std::int32_t r = cp_radius(m, a.r);
        made = !app ? itm_arc_append(to, c.x, c.y, r, s.x, s.y, e.x, e.y, &attr)
               : use_ex ? itm_add_arc_ex(app, to, c.x, c.y, r, s.x, s.y, e.x, e.y, &ex)
                        : itm_add_arc(app, to, c.x, c.y, r, s.x, s.y, e.x, e.y, &attr, owner, how.index);
        break;
    }
    case kItemText: {
        const ItemText& t = src->u.text;
        DbPoint o = cp_map(m, DbPoint{t.x, t.y});
        DbPoint p2 = cp_map(m, DbPoint{t.x2, t.y2});
        made = use_ex ? itm_add_text_ex(app, to, t.string, o.x, o.y, p2.x, p2.y, t.style, &ex)
                      : itm_add_text(app, to, t.string, o.x, o.y, p2.x, p2.y, t.style, &attr, owner, how.index);
        itm_text_set_variable(made, t.variable);
        break;
    }
    case kItemPoly: {
        ListHead* v = cp_vertices(itm_vertices(src), m);
        const int sense = src->u.poly.sense;
        const int subtype = src->u.poly.subtype;
        made = !app ? itm_poly_append(to, v, &attr, sense, subtype)
               : use_ex ? itm_add_poly_ex(app, to, v, sense, subtype, &ex)
                        : itm_add_poly(app, to, v, &attr, sense, subtype, owner, how.index);
        // The parts need the new poly's own list slots, so they come after its creation and are
        // skipped if none was made.
        if (made) {
            made->u.poly.poly_flags = src->u.poly.poly_flags;
            cp_poly_parts(how, src, made, m);
        }
        break;
    }
    default:
        break;
    }
    // The extended add calls take neither owner nor index, so the registration that the ordinary
    // calls receive as arguments is made here, and its result is kept in the Item.
    if (made && use_ex && how.index)
        made->index_prev = itm_index_add(app, made, made->layer, owner);
    return made;
}

}  // namespace

// Copies in place, without shift, with texts and fills and without indexing. Returns 0 for a
// missing list and 1 otherwise, even when single Items yielded no copy.
int itm_list_copy(AppState* app, ListHead* from, ListHead* to)
{
    if (!from || !to)
        return 0;
    const CpHow how{app, nullptr, 0, true, false, true};
    for (Item* it = itm_first(from); it; it = itm_next(it))
        cp_item(how, it, to, CpMap{nullptr, 0, 0});
    return 1;
}

// Unjournalled counterpart of itm_list_copy. It leaves texts out, and creates the target when *to
// is null; an existing target is added to, not emptied.
int itm_list_copy_plain(ListHead* from, ListHead** to)
{
    if (!from || !to)
        return 0;
    if (!*to)
        *to = lst_new_counted();
    const CpHow how{nullptr, nullptr, 0, false, false, true};
    for (Item* it = itm_first(from); it; it = itm_next(it))
        cp_item(how, it, *to, CpMap{nullptr, 0, 0});
    return 1;
}

// The offset is added here, whereas itm_copy_offset subtracts it. Texts, fills and polys with a
// non-zero subtype are left out; voids of the remaining polys are kept. The caller receives the
// new list.
ListHead* itm_list_copy_offset_plain(ListHead* from, std::int32_t dx, std::int32_t dy)
{
    ListHead* to = lst_new_counted();
    const CpHow how{nullptr, nullptr, 0, false, true, false};
    for (Item* it = itm_first(from); it; it = itm_next(it))
        cp_item(how, it, to, CpMap{nullptr, dx, dy});
    return to;
}

// The offset is subtracted, so (dx, dy) acts as the point that becomes the new origin: x = 500
// with dx = 100 lands at 400.
Item* itm_copy_offset(AppState* app, Item* item, ListHead* to, const DrawAttr* attr, std::int32_t dx,
                      std::int32_t dy, int index)
{
    if (!item || !to)
        return nullptr;
    const CpHow how{app, attr, index, true, false, true};
    return cp_item(how, item, to, CpMap{nullptr, -dx, -dy});
}

// The placement is applied first and the offset subtracted from its result, so dx and dy are in
// the coordinates the placement maps to.
Item* itm_copy_transform(AppState* app, Item* item, Component* placement, ListHead* to, const DrawAttr* attr,
                         std::int32_t dx, std::int32_t dy, int index)
{
    if (!item || !to)
        return nullptr;
    const CpHow how{app, attr, index, true, false, true};
    return cp_item(how, item, to, CpMap{placement, -dx, -dy});
}

// Unlike the two copies above, this one adds its offset, after scaling, and always asks for the
// copy to be indexed.
Item* itm_copy_scaled(AppState* app, Item* item, ListHead* to, const DrawAttr* attr, double sx, double sy,
                      std::int32_t ox, std::int32_t oy)
{
    if (!item || !to)
        return nullptr;
    const CpHow how{app, attr, 1, true, false, true};
    CpMap m{nullptr, ox, oy};
    m.sx = sx;
    m.sy = sy;
    return cp_item(how, item, to, m);
}

// The signs cancel out: itm_copy_offset subtracts, so passing -dx moves the copies by +dx.
// Dropping the minus here would reverse the direction of the move.
int itm_list_copy_offset(AppState* app, ListHead* from, ListHead* to, std::int32_t dx, std::int32_t dy)
{
    if (!from || !to)
        return 0;
    for (Item* it = itm_first(from); it; it = itm_next(it))
        itm_copy_offset(app, it, to, nullptr, -dx, -dy, 0);
    return 1;
}

// Makes an unshifted copy, then mirrors it through the selection code, which takes no transform
// argument; the transform is set in the session for the length of the call. With a null list the
// result is an empty list.
ListHead* itm_list_copy_mirrored(AppState* app, ListHead* list, int flag)
{
    ListHead* copy = lst_new_counted();
    itm_list_copy(app, list, copy);
    EditTransform& t = app->session->edit_transform;
    // The session's transform is shared state, so it is saved by value and put back after the
    // call; otherwise a later edit would start from this mirror setting.
    const EditTransform saved = t;
    t = EditTransform{0, 0, 0, 0, 0, flag ? 1 : 2};
    sel_item_list_apply(app, copy, flag ? 6 : 7);
    t = saved;
    return copy;
}

ListHead* geo_vertex_list_copy(ListHead* list) { return cp_vertices(list, CpMap{nullptr, 0, 0}); }

// Subtracts the offset, as itm_copy_offset does, so outlines and Items copied with the same dx and
// dy stay together.
ListHead* geo_vertex_list_copy_offset(ListHead* list, std::int32_t dx, std::int32_t dy)
{
    return cp_vertices(list, CpMap{nullptr, -dx, -dy});
}

ListHead* geo_vertex_list_copy_placed(ListHead* list, Component* placement, std::int32_t dx, std::int32_t dy)
{
    return cp_vertices(list, CpMap{placement, -dx, -dy});
}

// Here dx and dy go unnegated into the transform, and the points take the walk_xform_point path
// instead of cp_map. The type mask is the same as in cp_vertices.
ListHead* geo_vertex_list_copy_transformed(ListHead* list, std::int32_t dx, std::int32_t dy, std::int32_t cx,
                                           std::int32_t cy, double angle, int mirror)
{
    const EditTransform t{dx, dy, cx, cy, angle, mirror};
    ListHead* copy = vtx_list_new();
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v)) {
        DbPoint p = walk_xform_point(&t, DbPoint{v->x, v->y});
        vtx_append(copy, p.x, p.y, v->type & 0x3f);
    }
    return copy;
}

// Changes the list in place. Null gives 0, an empty list 1.
int vtx_list_move_by(ListHead* list, std::int32_t dx, std::int32_t dy)
{
    if (!list)
        return 0;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        vtx_move_by(v, dx, dy);
    return 1;
}

// Moves the Items themselves by joining the two chains, so the cost does not grow with the length
// and Item pointers stay valid. Nothing is journalled; itm_list_splice_undo does that.
int itm_list_splice(ListHead* from, ListHead* to)
{
    if (!from || !to)
        return 0;
    auto* first = static_cast<Item*>(from->first);
    // An empty source is a success with nothing to do, and must leave before first is
    // dereferenced.
    if (!first)
        return 1;
    auto* last = static_cast<Item*>(to->last);
    first->prev = last;
    if (last)
        last->next = first;
    else
        to->first = first;
    to->last = from->last;
    to->count += from->count;
    // The source must let go of the chain, or both heads would claim the same Items. The head
    // itself stays usable as an empty list.
    from->first = from->last = nullptr;
    from->count = 0;
    return 1;
}

// Takes Items from the front and appends them one at a time, which keeps their order and gives
// each its own creation record with its predecessor. The loop ends because each unlink advances
// from->first.
int itm_list_splice_undo(AppState* app, ListHead* from, ListHead* to)
{
    if (!from || !to)
        return 0;
    while (Item* it = static_cast<Item*>(from->first)) {
        itm_list_unlink(from, it, nullptr, nullptr);
        it->prev = it->next = nullptr;
        Item* prev = itm_list_append(to, it);
        undo_record(app, kUndoCreated, kUndoItem, to, it, prev, nullptr);
    }
    return 1;
}

// ---- rotation ------------------------------------------------------------------

namespace {

// Both coordinates are read before either is written, so x and y may be updated in place.
void rot_point(std::int32_t cx, std::int32_t cy, double angle, std::int32_t* x, std::int32_t* y)
{
    DbPoint p = geo_rotate_about(cx, cy, *x, *y, angle);
    *x = p.x;
    *y = p.y;
}

// A result within 1e-6 of a full turn becomes 0, so rounding noise such as 359.9999999 is not
// stored as a different angle.
double rot_angle_norm(double a)
{
    a = angle_raise(a, 360.0, 0);
    a = angle_lower(a, 360.0, 360.0);
    return std::fabs(a - 360.0) <= 1e-6 ? 0 : a;
}

}  // namespace

// Results are written back to integer coordinates, so many small turns can gather rounding that
// one large turn would not.
int itm_vertices_rotate(ListHead* list, std::int32_t cx, std::int32_t cy, double angle)
{
    if (!list)
        return 0;
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v))
        rot_point(cx, cy, angle, &v->x, &v->y);
    return 1;
}

// Turns the geometry in place and returns 0, with the Item untouched, for kinds it does not
// handle: rectangles, texts and polys with a non-zero subtype. Radii need no change.
int itm_rotate(Item* item, std::int32_t cx, std::int32_t cy, double angle)
{
    switch (itm_kind(item)) {
    case kItemLine:
        itm_vertices_rotate(item->u.line.vertices, cx, cy, angle);
        return 1;
    case kItemCircle:
        rot_point(cx, cy, angle, &item->u.circle.cx, &item->u.circle.cy);
        return 1;
    case kItemArc:
        rot_point(cx, cy, angle, &item->u.arc.cx, &item->u.arc.cy);
        rot_point(cx, cy, angle, &item->u.arc.sx, &item->u.arc.sy);
        rot_point(cx, cy, angle, &item->u.arc.ex, &item->u.arc.ey);
        return 1;
    case kItemPoly:
        if (item->u.poly.subtype != 0)
            return 0;
        itm_vertices_rotate(item->u.poly.vertices, cx, cy, angle);
        for (Item* v = itm_first(item->u.poly.voids); v; v = itm_next(v))
            itm_rotate(v, cx, cy, angle);
        return 1;
    default:
        return 0;
    }
}

// Adds texts to what itm_rotate can turn. Both text points are computed before the update call,
// since tx refers into the Item being updated.
int itm_rotate_with_text(AppState* app, Item* item, std::int32_t cx, std::int32_t cy, double angle)
{
    if (itm_kind(item) != kItemText)
        return itm_rotate(item, cx, cy, angle);
    const EditTransform t{0, 0, cx, cy, angle, 0};
    ItemText& tx = item->u.text;
    DbPoint o = walk_xform_point(&t, DbPoint{tx.x, tx.y});
    DbPoint p2 = walk_xform_point(&t, DbPoint{tx.x2, tx.y2});
    // The angle belongs to the style, so it is set on a scratch copy and the Item's current style
    // is not altered directly. The copy must live until itm_text_update has returned.
    TextStyle* turned = tstyle_scratch_copy(tx.style);
    if (turned)
        tstyle_set_angle(turned, rot_angle_norm(tstyle_angle(tx.style) + angle));
    itm_text_update(app, item, o.x, o.y, p2.x, p2.y, turned);
    if (turned)
        tstyle_scratch_free(turned);
    return 1;
}

// Does not stop at an Item that cannot be turned. A result of 0 means at least one was left as it
// was while the others have moved; an empty list gives 1.
int itm_list_rotate(ListHead* list, std::int32_t cx, std::int32_t cy, double angle)
{
    int all = 1;
    for (Item* it = itm_first(list); it; it = itm_next(it))
        if (!itm_rotate(it, cx, cy, angle))
            all = 0;
    return all;
}

int itm_list_rotate_with_text(AppState* app, ListHead* list, std::int32_t cx, std::int32_t cy, double angle)
{
    int all = 1;
    for (Item* it = itm_first(list); it; it = itm_next(it))
        if (!itm_rotate_with_text(app, it, cx, cy, angle))
            all = 0;
    return all;
}

// ---- comparison ------------------------------------------------------------------

int vtx_list_equal(ListHead* a, ListHead* b)
{
    // Differing counts still compare equal when neither is positive, so a count of -1 matches a
    // count of 0.
    if (vtx_count(a) != vtx_count(b))
        return vtx_count(a) <= 0 && vtx_count(b) <= 0 ? 1 : 0;
    // Points are compared in order from the first vertex, and types are ignored. The same square
    // started at another corner, or run the other way round, counts as different.
    for (VertexNode *p = vtx_first(a), *q = vtx_first(b); p && q; p = vtx_next(p), q = vtx_next(q))
        if (p->x != q->x || p->y != q->y)
            return 0;
    return 1;
}

int itm_rect_equal(Item* a, Item* b)
{
    if (itm_kind(a) != kItemRect || itm_kind(b) != kItemRect)
        return 0;
    const ItemRect &p = a->u.rect, &q = b->u.rect;
    return p.minx == q.minx && p.maxy == q.maxy && p.maxx == q.maxx && p.miny == q.miny ? 1 : 0;
}

int itm_circle_equal(Item* a, Item* b)
{
    if (itm_kind(a) != kItemCircle || itm_kind(b) != kItemCircle)
        return 0;
    const ItemCircle &p = a->u.circle, &q = b->u.circle;
    return p.cx == q.cx && p.cy == q.cy && p.r == q.r ? 1 : 0;
}

// Start and end are compared by role, so the same curve with its ends swapped is not equal.
int itm_arc_equal(Item* a, Item* b)
{
    if (itm_kind(a) != kItemArc || itm_kind(b) != kItemArc)
        return 0;
    const ItemArc &p = a->u.arc, &q = b->u.arc;
    return p.cx == q.cx && p.cy == q.cy && p.r == q.r && p.sx == q.sx && p.sy == q.sy && p.ex == q.ex &&
                   p.ey == q.ey
               ? 1
               : 0;
}

// Two null pointers do not count as equal.
int attr_flags_width_equal(const DrawAttr* a, const DrawAttr* b)
{
    if (!a || !b)
        return 0;
    return a->flags == b->flags && a->width == b->width ? 1 : 0;
}

namespace {

// Flags and width must agree as well as geometry. For polys the outer vertices decide; voids,
// sense and subtype are not looked at.
int cmp_items_match(Item* a, Item* b)
{
    const int kind = itm_kind(a);
    if (kind != itm_kind(b) || a->flags != b->flags || a->width != b->width)
        return 0;
    switch (kind) {
    case kItemLine:
    case kItemPoly:
        return vtx_list_equal(itm_vertices(a), itm_vertices(b));
    case kItemRect:
        return itm_rect_equal(a, b);
    case kItemCircle:
        return itm_circle_equal(a, b);
    case kItemArc:
        return itm_arc_equal(a, b);
    default:
        return 0;  // texts never pair
    }
}

}  // namespace

// Compares regardless of order. Returns 1 for equal, 0 for different and 2 when the work buffer
// cannot be had, so a caller must not read every non-zero result as equal. A list holding a text
// never matches, not even itself.
int itm_list_equal_sets(ListHead* a, ListHead* b)
{
    const int na = a ? a->count : 0;
    const int nb = b ? b->count : 0;
    if (na != nb)
        return 0;
    if (na == 0)
        return 1;
    // One byte per Item of b marks those already taken, so duplicates are counted properly: A, A
    // against A, B fails, because the second A finds no free partner.
    auto* paired = static_cast<std::uint8_t*>(mem_alloc(std::uint32_t(nb)));
    if (!paired)
        return 2;
    std::memset(paired, 0, std::size_t(nb));
    int result = 1;
    for (Item* p = itm_first(a); p && result; p = itm_next(p)) {
        int k = 0;
        bool found = false;
        // Taking the first free match is enough, since Items that match the same partner also
        // match each other. k must advance with q, as it is the position of q in b.
        for (Item* q = itm_first(b); q; q = itm_next(q), ++k)
            if (!paired[k] && cmp_items_match(p, q)) {
                paired[k] = 1;
                found = true;
                break;
            }
        if (!found)
            result = 0;
    }
    mem_free(paired, std::uint32_t(nb));
    return result;
}

int itm_list_has_negative(ListHead* list)
{
    for (Item* it = itm_first(list); it; it = itm_next(it))
        if (it->flags & 0x02)
            return 1;
    return 0;
}

// Finds a point that belongs to the Item: on the drawn path for lines, circles and arcs, inside
// the area for polys. When it returns 0, out is not written.
int itm_label_point(Item* item, DbPoint* out)
{
    switch (itm_kind(item)) {
    case kItemLine: {
        VertexNode* v = vtx_first(item->u.line.vertices);
        if (!v)
            return 0;
        *out = DbPoint{v->x, v->y};
        return 1;
    }
    case kItemCircle:
        *out = DbPoint{item->u.circle.cx + item->u.circle.r, item->u.circle.cy};
        return 1;
    case kItemArc:
        *out = DbPoint{item->u.arc.sx, item->u.arc.sy};
        return 1;
    // Starts from the middle of the first edge and steps off it at a right angle; at least two
    // vertices are needed.
    case kItemPoly: {
        VertexNode* p0 = vtx_first(item->u.poly.vertices);
        VertexNode* p1 = p0 ? vtx_next(p0) : nullptr;
        if (!p1)
            return 0;
        DbPoint m{};
        geo_midpoint(p0->x, p0->y, p1->x, p1->y, &m);
        // Q: 1 mil beyond M on the line from P0, turned a quarter inward
        DbPoint q{};
        geo_extend_segment(p0->x, p0->y, m.x, m.y, 12700, &q);
        // The inner side of the edge depends on which way round the outline runs, so the
        // orientation picks the sign of the turn.
        const double turn = poly_orientation(item->u.poly.vertices) == 1 ? -90.0 : 90.0;
        DbPoint r = geo_rotate_about(m.x, m.y, q.x, q.y, turn);
        // Each miss halves the distance to the edge, so narrow shapes are found too: 12700, 6350,
        // 3175 and so on. Once both coordinates are within 100 of M the search gives up, which
        // also guarantees an end.
        for (;;) {
            if (std::abs(r.x - m.x) <= 100 && std::abs(r.y - m.y) <= 100)
                return 0;
            if (poly_point_in_item(r.x, r.y, item)) {
                *out = r;
                return 1;
            }
            geo_midpoint(m.x, m.y, r.x, r.y, &r);
        }
    }
    default:
        return 0;
    }
}

// ---- outlines of segments drawn with rectangular tools ---------------------------

int geo_segment_rect_corners(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t d,
                             DbPoint out[4])
{
    // Widening to double before subtracting keeps far apart coordinates from overflowing.
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-6)
        return 0;
    // (px, -py) is the direction of the segment turned a quarter and scaled to d. For (0,0) to
    // (100,0) with d = 10, px is 0 and py is 10, giving (0,-10), (100,-10), (100,10), (0,10). The
    // ends are not extended by d.
    const double px = d * dy / len, py = d * dx / len;
    // each coordinate to the nearest integer
    auto r = [](double v) { return std::int32_t(std::lround(v)); };
    out[0] = DbPoint{r(x0 + px), r(y0 - py)};
    out[1] = DbPoint{r(x1 + px), r(y1 - py)};
    out[2] = DbPoint{r(x1 - px), r(y1 + py)};
    out[3] = DbPoint{r(x0 - px), r(y0 + py)};
    return 1;
}

ListHead* geo_segment_outline(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t rx,
                              std::int32_t ry, int mode)
{
    ListHead* list = vtx_list_new();
    // A tool without size leaves just the segment, as an open list of two points.
    if (rx == 0 && ry == 0) {
        vtx_append_merge_collinear(list, x0, y0, 0);
        vtx_append_merge_collinear(list, x1, y1, 0);
        return list;
    }
    // In this mode rx is the half width and ry is not used. A segment of no length yields an empty
    // list, not null.
    if (mode != 1) {
        DbPoint c[4];
        if (geo_segment_rect_corners(x0, y0, x1, y1, rx, c)) {
            // The fifth step returns to corner 0 and closes the ring.
            for (int k = 0; k <= 4; ++k)
                vtx_append_merge_collinear(list, c[k % 4].x, c[k % 4].y, 0);
        }
        return list;
    }
    // an rx by ry rectangle swept from A (the smaller x) to B
    DbPoint a{x0, y0}, b{x1, y1};
    // Ordering by x leaves two cases, falling or level and rising, and makes most segments give
    // the same outline from either end.
    if (b.x < a.x) {
        a = DbPoint{x1, y1};
        b = DbPoint{x0, y0};
    }
    DbPoint p[6];
    // The sweep covers six corners. For (0,0) to (100,0) with rx = 10 and ry = 5 they are (-10,5),
    // (10,5), (110,5), (110,-5), (90,-5), (-10,-5); the second and fifth lie on straight edges,
    // hence the merging append.
    if (b.y <= a.y) {
        p[0] = {a.x - rx, a.y + ry};
        p[1] = {a.x + rx, a.y + ry};
        p[2] = {b.x + rx, b.y + ry};
        p[3] = {b.x + rx, b.y - ry};
        p[4] = {b.x - rx, b.y - ry};
        p[5] = {a.x - rx, a.y - ry};
    } else {
        p[0] = {a.x - rx, a.y - ry};
        p[1] = {a.x - rx, a.y + ry};
        p[2] = {b.x - rx, b.y + ry};
        p[3] = {b.x + rx, b.y + ry};
        p[4] = {b.x + rx, b.y - ry};
        p[5] = {a.x + rx, a.y - ry};
    }
    for (int k = 0; k <= 6; ++k)
        vtx_append_merge_collinear(list, p[k % 6].x, p[k % 6].y, 0);
    return list;
}

// Returns the design's own list, not a copy, so the caller must not free it.
ListHead* dsn_outline(AppState* app)
{
    return app && app->design ? static_cast<ListHead*>(app->design->words[kDsnOutline]) : nullptr;
}

// Swaps pointers without copying: the design takes over the new list and the caller the old one.
// Null may mean there was no outline before or no design, and in the latter case the new list was
// not taken.
ListHead* dsn_outline_exchange(AppState* app, ListHead* vertices)
{
    if (!app || !app->design)
        return nullptr;
    ListHead* old = dsn_outline(app);
    app->design->words[kDsnOutline] = vertices;
    return old;
}

// Stores a copy, so the caller keeps its list. If the vertices cannot be closed, the current
// outline stays in place.
int dsn_set_outline(AppState* app, ListHead* vertices)
{
    if (!app || !app->design || !vertices)
        return 0;
    if (!poly_close_vertices(vertices))
        return 0;
    // The copy is made before the old outline is freed, so passing the stored list itself does not
    // read freed memory.
    ListHead* copy = geo_vertex_list_copy(vertices);
    vtx_list_free(dsn_outline(app), 1);
    app->design->words[kDsnOutline] = copy;
    // Panel and modified mark come last, when the new outline is already in place to be read.
    pnl_outline_changed(app->panel);
    app_mark_modified(app);
    return 1;
}

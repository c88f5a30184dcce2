// Design geometry into polygon-engine geometry: vertex lists, drawn Items
// taken flat (their own width and flags) or placed (widths through the
// aperture table, points through a component's placement, texts stroked,
// polygon fills), aperture flashes, and whole Item lists united with their
// polarity. Unions here always consume their input lists.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "aperture/aperture.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

namespace {

// These two shapes are stroked with a rectangular pen using both aperture sizes; other shapes are
// stroked round using the x size alone.
constexpr int kPfiSquare = 2, kPfiRect = 3;  // aperture shape types
constexpr int kPfiRoundStyle = 4;  // round ends and joins

// A null component means the point is already in board coordinates and passes through unchanged,
// so flat and placed conversion can share the same helpers.
DbPoint pfi_place(Component* component, DbPoint p) { return component ? cmp_place_point(component, p) : p; }

// a line (or closed poly) of the list's points mapped through the placement
PEGeom* pfi_geom_of(ListHead* vertices, Component* component, int closed)
{
    PEGeom* g = closed ? pe_new_poly() : pe_new_line();
    if (!g)
        return nullptr;
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        const DbPoint p = pfi_place(component, vtx_location(v));
        // One refused vertex abandons the whole geometry; the partial one is deleted so that
        // callers see either a complete result or null.
        if (pe_add_vtx(g, p.x, p.y) != 0) {
            pe_delete_geom(g);
            return nullptr;
        }
    }
    // Closing comes after the last vertex and applies only to the polygon form.
    if (closed)
        pe_close_poly(g);
    return g;
}

// every member of `part` reversed, then all moved into `list`
void pfi_take(PEGeom* list, PEGeom* part, bool negative)
{
    if (!part)
        return;
    // The reversal has to happen while the members are still alone in part; once moved they could
    // not be told from what list already held.
    if (negative)
        for (PEGeom* g = pe_first_geom(part); g; g = pe_next_geom(g))
            pe_reverse(g);
    pe_add_geom(list, part);
}

// a raster polygon's outline (turned to orientation +1 in place) as a poly
// with its voids; null when a void could not be added
PEGeom* pfi_raster_polygon(Item* item, Component* component)
{
    ListHead* outline = item->u.poly.vertices;
    // This edits the item's own vertex list, not a copy, so converting a polygon can change the
    // stored vertex order. Only an orientation of -1 is turned; other answers leave the list
    // alone.
    if (poly_orientation(outline) == -1)
        vtx_list_reverse(outline);
    PEGeom* poly = pfi_geom_of(outline, component, 1);
    if (!poly)
        return nullptr;
    for (Item* v = itm_first(item->u.poly.voids); v; v = itm_next(v)) {
        // the poly takes the ring when it accepts it
        PEGeom* ring = pfi_geom_of(v->u.poly.vertices, component, 0);
        // A refused ring still belongs to this function, so it is deleted along with the polygon.
        // The ring may also be null here, which pe_delete_geom accepts.
        if (!ring || !pe_add_void_line(poly, ring)) {
            pe_delete_geom(ring);
            pe_delete_geom(poly);
            return nullptr;
        }
    }
    return poly;
}

// Answers null for a missing table or an index the table does not hold, so callers test one
// pointer instead of checking the index themselves.
Aperture* pfi_aperture(ApertureTable* table, int index)
{
    if (!table || !apt_table_valid_index(table, index))
        return nullptr;
    return apt_table_get(table, index);
}

// Stamps an aperture's outline at a point and answers 1 when the list took it. The second variant
// uses a separate outline copy, which this function must delete; the plain variant borrows the
// aperture's outline and leaves it alone.
int pfi_add_flash(ApertureTable* table, std::int32_t x, std::int32_t y, int index, PEGeom* list, bool second)
{
    Aperture* a = pfi_aperture(table, index);
    if (!a || !list)
        return 0;
    PEGeom* shape = second ? apt_pe_outline_copy(a) : apt_pe_outline(a);
    if (!shape)
        return 0;
    PEGeom* moved = pe_move_copy(shape, x, y);
    // Deleting the copy before testing moved frees it on the failure path as well.
    if (second)
        pe_delete_geom(shape);
    if (!moved)
        return 0;
    // pe_add_geom reports success as 0, so the answer is turned to the 1 this function promises.
    return pe_add_geom(list, moved) == 0 ? 1 : 0;
}

void pfi_convert(Item* item, Component* component, ApertureTable* table, PEGeom* out);

// Strokes a line item into out. A width of zero or more is the item's own; a negative one means
// the pen comes from the aperture table, and if no aperture is found nothing is drawn.
void pfi_line(Item* item, Component* component, ApertureTable* table, PEGeom* out)
{
    // Collinear points are removed from the item's own vertex list, so the conversion also thins
    // the stored line.
    poly_remove_collinear(item->u.line.vertices);
    PEGeom* line = pfi_geom_of(item->u.line.vertices, component, 0);
    if (!line)
        return;
    if (item->width >= 0) {
        // Flag 0x80 selects the stroke with round ends and joins; without it the line is laid down
        // as panels.
        if (item->flags & 0x80)
            pe_line_to_poly(out, line, item->width, kPfiRoundStyle);
        else
            pe_add_line_as_panels(out, line, item->width);
    } else if (Aperture* a = pfi_aperture(table, item->aperture)) {
        const int type = apt_type(a);
        if (type == kPfiSquare || type == kPfiRect)
            pe_add_line_with_rect(out, line, apt_size_x(a), apt_size_y(a));
        else
            pe_line_to_poly(out, line, apt_size_x(a), kPfiRoundStyle);
    }
    // The centre line was only input for the stroke and was never added to out, so it is released
    // here whether or not anything was drawn.
    pe_delete_geom(line);
}

// Appends the area an item covers to out, calling itself for text strokes and polygon fill lines.
// Items that cannot be resolved add nothing, and no error is reported, so out may come back
// unchanged.
void pfi_convert(Item* item, Component* component, ApertureTable* table, PEGeom* out)
{
    // The aperture is looked up only for a negative width, so a null here means either an own
    // width or an unusable index; the cases below test the width first.
    Aperture* a = item->width < 0 ? pfi_aperture(table, item->aperture) : nullptr;
    switch (itm_kind(item)) {
    case kItemLine:
        pfi_line(item, component, table, out);
        break;
    case kItemRect: {
        const ItemRect& r = item->u.rect;
        const DbPoint p1 = pfi_place(component, {r.minx, r.miny});
        const DbPoint p2 = pfi_place(component, {r.maxx, r.maxy});
        if (item->width >= 0) {
            pe_add_rect(out, p1.x, p1.y, p2.x, p2.y, item->width, item->width, 1, 1);
        } else if (a) {
            const int type = apt_type(a);
            const int square = type == kPfiSquare || type == kPfiRect ? 1 : 0;
            // The frame is solid once the pen spans either side, as no hole is left to keep. A 60
            // by 60 pen on a 50 by 200 rectangle gives 60 >= 50 and so solid; a 40 by 40 pen
            // leaves it open.
            const int solid = apt_size_x(a) >= r.maxx - r.minx || apt_size_y(a) >= r.maxy - r.miny ? 1 : 0;
            pe_add_rect(out, p1.x, p1.y, p2.x, p2.y, apt_size_x(a), apt_size_y(a), square, solid);
        }
        break;
    }
    case kItemCircle: {
        const ItemCircle& c = item->u.circle;
        const DbPoint p = pfi_place(component, {c.cx, c.cy});
        // A circle with its own width becomes a filled disc of radius r, and the width value
        // itself is not used. With an aperture it is a ring, filled once the pen reaches the
        // diameter: for r 30, a pen of 60 fills it and 59 does not.
        if (item->width >= 0)
            pe_add_circle(out, p.x, p.y, c.r, 0, 1);
        else if (a)
            pe_add_circle(out, p.x, p.y, c.r, apt_size_x(a), apt_size_x(a) >= 2 * c.r ? 1 : 0);
        break;
    }
    case kItemArc: {
        const ItemArc& c = item->u.arc;
        const DbPoint p = pfi_place(component, {c.cx, c.cy});
        const DbPoint s = pfi_place(component, {c.sx, c.sy});
        const DbPoint e = pfi_place(component, {c.ex, c.ey});
        // With neither an own width nor a usable aperture the arc is still added, with width 0.
        const std::int32_t width = item->width >= 0 ? item->width : (a ? apt_size_x(a) : 0);
        pe_add_arc_or_circle(out, p.x, p.y, c.r, s.x, s.y, e.x, e.y, width);
        break;
    }
    case kItemText: {
        AppState* app = app_state_current();
        TextStyle* style = itm_text_style(item);
        // Glyphs must be loaded before stroking; without application state, a style or the font,
        // the text adds nothing.
        if (!app || !style || !font_load_glyphs(app, style->font))
            break;
        const DrawAttr attr{item->layer, item->aperture, item->flags, item->width};
        DbPoint start{}, pen{};
        ListHead* strokes = txt_stroke_item(app, &attr, item, &start, &pen, 1);
        // The strokes are ordinary items, so they take the same path as drawn ones, placement
        // included. They have to stay alive until this loop ends and are then given back through
        // txt_strokes_free.
        for (Item* s = itm_first(strokes); s; s = itm_next(s))
            pfi_convert(s, component, table, out);
        if (strokes)
            txt_strokes_free(app, strokes);
        break;
    }
    case kItemPoly: {
        ItemPoly& p = item->u.poly;
        // Subtype 0 is an outline with voids, subtype 1 is described by its fill lines and pads,
        // and subtype 2 by a stroked outline plus its voids. Other subtypes add nothing.
        if (p.subtype == 0) {
            if (PEGeom* poly = pfi_raster_polygon(item, component))
                pe_add_geom(out, poly);
        } else if (p.subtype == 1) {
            for (Item* s = itm_first(p.fill_lines); s; s = itm_next(s))
                pfi_convert(s, component, table, out);
            for (PadNode* pad = p.fill_pads ? static_cast<PadNode*>(p.fill_pads->first) : nullptr; pad;
                 pad = pad->next) {
                const DbPoint at = pfi_place(component, {pad->x, pad->y});
                pfi_add_flash(table, at.x, at.y, pad->dcode, out, false);
            }
        } else if (p.subtype == 2) {
            // A temporary line item lets pfi_line stroke the outline with the polygon's own width,
            // aperture and flags. It only borrows the vertex list, so the collinear clean-up in
            // pfi_line acts on the polygon's stored vertices.
            Item outline{};
            outline.kind = kItemLine;
            outline.aperture = item->aperture;
            outline.layer = item->layer;
            outline.flags = item->flags;
            outline.width = item->width;
            outline.u.line.vertices = p.vertices;
            pfi_line(&outline, component, table, out);
            // Each void goes into out as a polygon of its own here, not as a hole in another one.
            for (Item* v = itm_first(p.voids); v; v = itm_next(v))
                if (PEGeom* poly = pfi_raster_polygon(v, component))
                    pe_add_geom(out, poly);
        }
        break;
    }
    default:
        break;
    }
}

// the list's contents united (the list consumed) into a new list
PEGeom* pfi_unite(PEGeom* list)
{
    if (!pe_first_geom(list))
        return list;  // the engine consumes only lists with members
    PEGeom* merged = pe_merge(list, 1);
    // The merged geometry is wrapped in a new list so that the caller can go on appending to it.
    // The old list pointer is dead from here on, and callers must use the returned one.
    PEGeom* fresh = pe_new_list();
    if (fresh && merged)
        pe_add_geom(fresh, merged);
    else
        pe_delete_geom(merged);
    return fresh;
}

}  // namespace

PEGeom* pe_from_vertices(ListHead* vertices, int closed)
{
    if (!vertices)
        return nullptr;
    // The caller's vertex list is thinned in place before it is converted.
    poly_remove_collinear(vertices);
    return pfi_geom_of(vertices, nullptr, closed);
}

void pe_add_arc_or_circle(PEGeom* list, std::int32_t cx, std::int32_t cy, std::int32_t radius, std::int32_t sx,
                          std::int32_t sy, std::int32_t ex, std::int32_t ey, std::int32_t width)
{
    // Ends that lie within one pen width of each other on both axes count as meeting, and the arc
    // becomes a full ring; the limit is at least 1. For width 10, end gaps of 8 and 10 give a
    // ring, while 8 and 11 stay an arc.
    const std::int32_t near = std::max<std::int32_t>(width, 1);
    if (std::abs(sx - ex) <= near && std::abs(sy - ey) <= near)
        pe_add_circle(list, cx, cy, radius, width, 0);
    else
        pe_add_arc(list, cx, cy, radius, sx, sy, ex, ey, width);
}

// Adds one item using the caller's width and solid flag instead of the item's own width or an
// aperture. Answers 1 when the item was converted; texts and polygons of a subtype other than 0
// are turned down with 0.
int pe_add_item_flat(Item* item, PEGeom* list, std::int32_t width, int negative, int square_end, int solid)
{
    (void)square_end;
    if (!item || !list)
        return 0;
    // The shape is built in a list of its own, so a failure leaves the caller's list untouched and
    // a negative item can be reversed without affecting earlier members.
    PEGeom* part = pe_new_list();
    if (!part)
        return 0;
    int added = 1;
    switch (itm_kind(item)) {
    case kItemLine: {
        PEGeom* line = pfi_geom_of(item->u.line.vertices, nullptr, 0);
        if (!line) {
            added = 0;
            break;
        }
        if (item->flags & 0x80)
            pe_line_to_poly(part, line, width, kPfiRoundStyle);
        else
            pe_add_line_as_panels(part, line, width);
        pe_delete_geom(line);
        break;
    }
    case kItemRect: {
        const ItemRect& r = item->u.rect;
        pe_add_rect(part, r.minx, r.miny, r.maxx, r.maxy, width, width, 1, solid);
        break;
    }
    case kItemCircle:
        pe_add_circle(part, item->u.circle.cx, item->u.circle.cy, item->u.circle.r, width, solid);
        break;
    case kItemArc: {
        const ItemArc& c = item->u.arc;
        pe_add_arc_or_circle(part, c.cx, c.cy, c.r, c.sx, c.sy, c.ex, c.ey, width);
        break;
    }
    case kItemPoly:
        if (item->u.poly.subtype == 0) {
            PEGeom* poly = pfi_raster_polygon(item, nullptr);
            if (poly)
                pe_add_geom(part, poly);
            else
                added = 0;
        } else {
            added = 0;
        }
        break;
    default:
        added = 0;
        break;
    }
    if (!added) {
        pe_delete_geom(part);
        return 0;
    }
    pfi_take(list, part, negative != 0);
    return 1;
}

// An empty input is a success with *out left null, so callers must test the pointer as well as the
// answer.
int pe_from_item_list_flat(ListHead* items, PEGeom** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (!items || !itm_first(items))
        return 1;
    PEGeom* list = pe_new_list();
    if (!list)
        return 0;
    int ok = 1;
    // A failing item does not stop the loop. The answer becomes 0, yet *out still holds whatever
    // was converted, and the caller has to delete it. Negative widths, which stand for an aperture
    // elsewhere, are raised to 0.
    for (Item* item = itm_first(items); item; item = itm_next(item))
        if (!pe_add_item_flat(item, list, std::max<std::int32_t>(item->width, 0), item->flags & 0x02,
                              (item->flags & 0x80) ? 0 : 1, item->flags & 0x01))
            ok = 0;
    *out = list;
    return ok;
}

int pe_add_aperture_at(AppState*, ApertureTable* table, std::int32_t x, std::int32_t y, int index, PEGeom* list)
{
    return pfi_add_flash(table, x, y, index, list, false);
}

int pe_add_aperture_solid_at(AppState*, ApertureTable* table, std::int32_t x, std::int32_t y, int index,
                             PEGeom* list)
{
    return pfi_add_flash(table, x, y, index, list, true);
}

// Returns a new list owned by the caller holding the one flash, or null when the aperture cannot
// be used; an empty list is never returned.
PEGeom* pe_aperture_at(AppState* app, ApertureTable* table, std::int32_t x, std::int32_t y, int index)
{
    PEGeom* list = pe_new_list();
    if (list && !pe_add_aperture_at(app, table, x, y, index, list)) {
        pe_delete_geom(list);
        return nullptr;
    }
    return list;
}

// The pad's dcode is the index into the application's aperture table; a missing pad or application
// state answers 0.
int pe_add_pad(AppState* app, PadNode* pad, PEGeom* list)
{
    return pad && app ? pfi_add_flash(app->apertures, pad->x, pad->y, pad->dcode, list, false) : 0;
}

int pe_add_pad_solid(AppState* app, PadNode* pad, PEGeom* list)
{
    return pad && app ? pfi_add_flash(app->apertures, pad->x, pad->y, pad->dcode, list, true) : 0;
}

// The result is a new list owned by the caller. It can be empty when the item had nothing to draw,
// so a non-null result does not promise any geometry.
PEGeom* pe_from_item_placed(Item* item, Component* component, ApertureTable* table)
{
    if (!item)
        return nullptr;
    PEGeom* part = pe_new_list();
    if (!part)
        return nullptr;
    pfi_convert(item, component, table, part);
    // Flag 0x02 marks a negative item, and its members are reversed so that a later merge takes
    // them away instead of adding them.
    if (item->flags & 0x02)
        for (PEGeom* g = pe_first_geom(part); g; g = pe_next_geom(g))
            pe_reverse(g);
    return part;
}

PEGeom* pe_from_item(Item* item, ApertureTable* table) { return pe_from_item_placed(item, nullptr, table); }

// Unites the items in list order, where a negative item cuts only what came before it. For A,
// negative B, C, the collected A is united, B is added and united to give A minus B, and C then
// joins uncut. Returns null when nothing remains.
PEGeom* pe_from_item_list(AppState* app, ListHead* items)
{
    if (!app)
        app = app_state_current();
    ApertureTable* table = app ? app->apertures : nullptr;
    PEGeom* acc = pe_new_list();
    if (!acc)
        return nullptr;
    for (Item* item = itm_first(items); item && acc; item = itm_next(item)) {
        PEGeom* part = pe_from_item(item, table);
        if (!part)
            continue;
        const bool negative = (item->flags & 0x02) != 0;
        if (negative && pe_first_geom(acc) == nullptr) {
            pe_delete_geom(part);  // nothing before it to cut
            continue;
        }
        // Everything collected so far is united first, so the cut meets one finished area.
        if (negative)
            acc = pfi_unite(acc);
        if (!acc) {
            pe_delete_geom(part);
            break;
        }
        pe_add_geom(acc, part);
        // Uniting again at once uses up the cut; left in the list, the reversed geometry would
        // also act on items added later.
        if (negative)
            acc = pfi_unite(acc);
    }
    if (!acc)
        return nullptr;
    if (!pe_first_geom(acc)) {
        pe_delete_geom(acc);
        return nullptr;
    }
    // The last merge consumes acc, so only the merged geometry is left for the caller to delete.
    return pe_merge(acc, 1);
}

PEGeom* pe_poly_from_points(const DbPoint* points, int count)
{
    if (!points || count < 1)
        return nullptr;
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    for (int i = 0; i < count; ++i)
        if (pe_add_vtx(poly, points[i].x, points[i].y) != 0) {
            pe_delete_geom(poly);
            return nullptr;
        }
    pe_close_poly(poly);
    // The direction is brought to 1 whatever order the points came in, so callers need not sort
    // them.
    if (pe_poly_direction(poly) != 1)
        pe_reverse(poly);
    return poly;
}

PEGeom* pe_poly_from_box(const Box* box)
{
    if (!box)
        return nullptr;
    // For a box from (0,0) to (10,5) the corners run (0,5), (10,5), (10,0), (0,0);
    // pe_poly_from_points settles the final direction.
    const DbPoint p[4] = {{box->minx, box->maxy}, {box->maxx, box->maxy}, {box->maxx, box->miny}, {box->minx, box->miny}};
    return pe_poly_from_points(p, 4);
}

int poly_merge_item_list(AppState* app, ListHead* items)
{
    if (!items || !itm_first(items))
        return 0;
    // Recording is switched off for the whole rebuild; the only early return comes before this
    // push, so each push meets its pop. A new return in between would have to pop as well.
    undo_push_recording(0);
    DrawAttr attr{};
    // The first item's attributes are given to every resulting item, and they must be read now
    // because the items are deleted below.
    itm_get_attr(itm_first(items), &attr);
    PEGeom* list = pe_new_list();
    for (Item* item = itm_first(items); item && list; item = itm_next(item))
        if (PEGeom* part = pe_from_item(item, app ? app->apertures : nullptr))
            pe_add_geom(list, part);
    // The items may go only now that their shapes have been converted; the emptied list head is
    // then refilled with the merged result.
    itm_list_delete_all(app, items, 0);
    PEGeom* merged = nullptr;
    if (list && pe_first_geom(list))
        merged = pe_merge(list, 1);
    else
        pe_delete_geom(list);
    if (merged) {
        pe_geom_to_items(merged, &attr, 1, items);
        pe_delete_geom(merged);
    }
    // only the outer outlines remain
    for (Item* p = itm_first(items); p; p = itm_next(p))
        if (itm_kind(p) == kItemPoly)
            itm_list_delete_all(app, p->u.poly.voids, 0);
    undo_pop_recording();
    return 1;
}

int poly_item_union_items(AppState* app, Item* polygon, ListHead* out)
{
    if (!polygon || itm_kind(polygon) != kItemPoly || !out)
        return 0;
    // The output list is emptied before the conversion, so a later failure leaves it empty. For
    // the same reason the polygon must not itself be a member of out.
    itm_list_delete_all(app, out, 0);
    PEGeom* poly = pfi_raster_polygon(polygon, nullptr);
    if (!poly)
        return 0;
    PEGeom* list = pe_new_list();
    if (!list) {
        pe_delete_geom(poly);
        return 0;
    }
    pe_add_geom(list, poly);
    // The merge takes the list together with the polygon in it, so after this only merged needs
    // deleting.
    PEGeom* merged = pe_merge(list, 1);
    if (!merged)
        return 0;
    DrawAttr attr{};
    itm_get_attr(polygon, &attr);
    pe_geom_to_items(merged, &attr, 0, out);
    pe_delete_geom(merged);
    return 1;
}

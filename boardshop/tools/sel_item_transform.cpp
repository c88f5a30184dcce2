// Item transforms: one edit operation (move, copy, delete, rotate, mirror)
// applied to one drawn item through the session's edit transform, the
// vertex-list services, and the custom-aperture geometry transforms.
#include <cmath>
#include <cstdint>
#include <utility>

#include "display/display.h"
#include "display/text/text_style.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

struct SitXform {
    std::int32_t dx, dy, ox, oy;
    double angle;
    int mirror;
};

DbPoint sit_point(const SitXform& t, std::int32_t x, std::int32_t y)
{
    DbPoint p{x, y};
    sel_transform_point(t.dx, t.dy, t.ox, t.oy, t.angle, t.mirror, &p);
    return p;
}

bool sit_mirror_op(int op) { return op == 6 || op == 7; }

bool sit_in_place_op(int op) { return op == 2 || op == 5 || op == 6 || op == 7; }

// drawn with an aperture: no width of its own and a D-code
bool sit_aperture_drawn(Item* item) { return itm_width(item) <= 0 && itm_aperture(item) >= 0; }

ListHead* sit_transformed_copy(ListHead* list, const SitXform& t)
{
    ListHead* copy = vtx_list_new();
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v)) {
        const DbPoint p = sit_point(t, v->x, v->y);
        vtx_append(copy, p.x, p.y, v->type & 0x3F);
    }
    return copy;
}

// The list a copy goes to and whether it is indexed.
ListHead* sit_copy_list(AppState* app, ListHead* owner, Item* item, bool line, bool* index)
{
    *index = itm_index_prev(item) != nullptr;
    if (line)
        return app->current_editor == kEditorCam ? dsn_item_list(app) : owner;
    return *index ? dsn_item_list(app) : owner;
}

Item* sit_finish_copy(AppState* app, Item* source, Item* copy, bool line)
{
    if (!copy)
        return nullptr;
    if (!line || app->current_editor == kEditorCam)
        itm_set_group(copy, itm_group(source));
    sel_item_copy_ext_attr(source, copy);
    return copy;
}

// Fill pads follow their polygon: relocated, with the turned or mirrored
// aperture of their D-code.
void sit_fill_pads(AppState* app, ListHead* pads, const SitXform& t, int op)
{
    for (PadNode* pad = pads ? pad_first(pads) : nullptr; pad; pad = pad_next(pad))
        sel_pad_transform(app, pads, pad, op, t.dx, t.dy, t.ox, t.oy, t.angle, t.mirror);
}

void sit_ring_in_place(ListHead* ring, const SitXform& t, int op)
{
    sel_vertex_list_transform(ring, t.dx, t.dy, t.ox, t.oy, t.angle, t.mirror);
    if (sit_mirror_op(op))
        vtx_list_reverse(ring);
}

double sit_text_mirror_angle(TextStyle* style, int mirror, double edit_angle, bool* mirrored)
{
    double a = style->angle;
    if (style->just & kJustFitted) {
        *mirrored = !*mirrored;
        return edit_angle;
    }
    if (!*mirrored) {
        *mirrored = true;
    } else {
        *mirrored = false;
        a = sel_angle_normalize(a + 180.0);
    }
    a = sel_angle_normalize((mirror == 1 ? 360.0 : 180.0) - a);
    if (*mirrored)
        a = sel_angle_normalize(a + 180.0);
    return a;
}

Item* sit_text(AppState* app, ListHead* owner, Item* item, int op, const SitXform& t)
{
    DbPoint p1 = sit_point(t, item->u.text.x, item->u.text.y);
    DbPoint p2 = sit_point(t, item->u.text.x2, item->u.text.y2);
    TextStyle* style = itm_text_style(item);
    if (op == 3) {
        bool index = false;
        ListHead* to = sit_copy_list(app, owner, item, false, &index);
        DrawAttr attr{};
        itm_get_attr(item, &attr);
        Item* copy = itm_add_text(app, to, itm_text_string(item), p1.x, p1.y, p2.x, p2.y, style, &attr, nullptr,
                                  index);
        if (copy)
            itm_text_set_variable(copy, itm_text_is_variable(item));
        return sit_finish_copy(app, item, copy, false);
    }
    TextStyle* scratch = tstyle_scratch_copy(style);
    if (!scratch)
        return nullptr;
    if (sit_mirror_op(op)) {
        bool mirrored = (scratch->flags & kStyleMirror) != 0;
        scratch->angle = sit_text_mirror_angle(scratch, t.mirror, t.angle, &mirrored);
        scratch->flags = std::uint8_t(mirrored ? (scratch->flags | kStyleMirror) : (scratch->flags & ~kStyleMirror));
    } else {
        scratch->angle = sel_angle_normalize(scratch->angle + t.angle);
    }
    itm_text_update(app, item, p1.x, p1.y, p2.x, p2.y, scratch);
    tstyle_scratch_free(scratch);
    return nullptr;
}

Item* sit_poly_copy(AppState* app, ListHead* owner, Item* item, const SitXform& t)
{
    if (sel_poly_outline_refuse(app, item))
        return nullptr;
    bool index = false;
    ListHead* to = sit_copy_list(app, owner, item, false, &index);
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    Item* copy = itm_add_poly(app, to, sit_transformed_copy(itm_vertices(item), t), &attr, itm_poly_sense(item),
                              itm_poly_subtype(item), nullptr, index);
    if (!copy)
        return nullptr;
    copy->u.poly.poly_flags = item->u.poly.poly_flags;
    if (ListHead* lines = item->u.poly.fill_lines) {
        ListHead* into = itm_poly_fill_line_list(copy);
        for (Item* l = itm_first(lines); l; l = itm_next(l)) {
            DrawAttr la{};
            itm_get_attr(l, &la);
            ListHead* v = sit_transformed_copy(itm_vertices(l), t);
            if (!itm_line_append(into, v, &la))
                vtx_list_free(v, 1);
        }
    }
    if (ListHead* voids = item->u.poly.voids) {
        ListHead* into = itm_poly_void_list(copy);
        for (Item* v = itm_first(voids); v; v = itm_next(v)) {
            DrawAttr va{};
            itm_get_attr(v, &va);
            ListHead* ring = sit_transformed_copy(itm_vertices(v), t);
            // the validating constructor: an invalid void is dropped
            if (sel_ring_valid(app, ring))
                poly_void_append(into, ring, &va, itm_poly_sense(v));
            else
                vtx_list_free(ring, 1);
        }
    }
    if (ListHead* pads = item->u.poly.fill_pads) {
        ListHead* into = copy->u.poly.fill_pads;
        if (!into) {
            into = lst_new_counted();
            copy->u.poly.fill_pads = into;
        }
        for (PadNode* pad = pad_first(pads); pad; pad = pad_next(pad)) {
            const DbPoint p = sit_point(t, pad->x, pad->y);
            pad_new_unjournalled(into, p.x, p.y, pad->layer, pad->dcode);
        }
    }
    if (item->u.poly.fill_settings)
        fill_settings_dup(&copy->u.poly.fill_settings, item->u.poly.fill_settings);
    return sit_finish_copy(app, item, copy, false);
}

void sit_poly_in_place(AppState* app, Item* item, int op, const SitXform& t)
{
    sit_ring_in_place(itm_vertices(item), t, op);
    itm_line_set_vertices(item, itm_vertices(item));
    if (ListHead* voids = item->u.poly.voids)
        for (Item* v = itm_first(voids); v; v = itm_next(v)) {
            sit_ring_in_place(itm_vertices(v), t, op);
            itm_line_set_vertices(v, itm_vertices(v));
        }
    if (ListHead* lines = item->u.poly.fill_lines)
        for (Item* l = itm_first(lines); l; l = itm_next(l))
            sel_item_transform(app, lines, l, op, t.dx, t.dy, t.ox, t.oy, t.angle, t.mirror);
    sit_fill_pads(app, item->u.poly.fill_pads, t, op);
}

// CAP geometry: one point through the given map.
template <class Map>
void sit_cap_item(Item* item, Map map, bool swap_arc_ends, bool reverse_rings)
{
    switch (itm_kind(item)) {
    case kItemLine:
    case kItemPoly: {
        ListHead* ring = itm_vertices(item);
        const int before = itm_kind(item) == kItemPoly ? poly_orientation(ring) : 0;
        for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v)) {
            DbPoint p = map(DbPoint{v->x, v->y});
            v->x = p.x;
            v->y = p.y;
        }
        if (reverse_rings && itm_kind(item) == kItemPoly && poly_orientation(ring) != before)
            vtx_list_reverse(ring);
        itm_line_set_vertices(item, ring);
        if (itm_kind(item) == kItemPoly && item->u.poly.voids)
            for (Item* v = itm_first(item->u.poly.voids); v; v = itm_next(v))
                sit_cap_item(v, map, swap_arc_ends, reverse_rings);
        break;
    }
    case kItemRect: {
        const ItemRect r = item->u.rect;
        const DbPoint a = map(DbPoint{r.minx, r.miny});
        const DbPoint b = map(DbPoint{r.maxx, r.maxy});
        itm_rect_set(item, a.x, a.y, b.x, b.y);
        break;
    }
    case kItemCircle: {
        const ItemCircle c = item->u.circle;
        const DbPoint p = map(DbPoint{c.cx, c.cy});
        itm_circle_set(item, p.x, p.y, c.r);
        break;
    }
    case kItemArc: {
        const ItemArc a = item->u.arc;
        const DbPoint c = map(DbPoint{a.cx, a.cy});
        DbPoint s = map(DbPoint{a.sx, a.sy});
        DbPoint e = map(DbPoint{a.ex, a.ey});
        if (swap_arc_ends)
            std::swap(s, e);
        itm_arc_set(item, c.x, c.y, a.r, s.x, s.y, e.x, e.y);
        break;
    }
    default:
        break;
    }
}

std::int32_t sit_scale(std::int32_t v, double factor)
{
    // to the nearest integer, halves away from zero
    return std::int32_t(std::llround(double(v) * factor));
}

}  // namespace

Item* sel_item_apply(AppState* app, ListHead* owner, Item* item, int op)
{
    if (!app || !app->session)
        return nullptr;
    const EditTransform& t = app->session->edit_transform;
    return sel_item_transform(app, owner, item, op, t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror);
}

Item* sel_item_transform(AppState* app, ListHead* owner, Item* item, int op, std::int32_t dx, std::int32_t dy,
                         std::int32_t ox, std::int32_t oy, double angle, int mirror)
{
    if (!app || !item)
        return nullptr;
    const SitXform t{dx, dy, ox, oy, angle, mirror};
    if ((op == 5 || sit_mirror_op(op)) && sit_aperture_drawn(item)) {
        const int turned = apt_transformed_index(app, itm_aperture(item), angle, mirror);
        // none (a full table): the item keeps its D-code
        if (turned >= 0 && turned != itm_aperture(item))
            item->aperture = turned;
    }
    if (op == 4) {
        itm_delete(app, owner, item, 1);
        return nullptr;
    }
    if (op != 3 && !sit_in_place_op(op))
        return nullptr;
    DrawAttr attr{};
    itm_get_attr(item, &attr);
    bool index = false;
    switch (itm_kind(item)) {
    case kItemLine: {
        if (op != 3) {
            sel_vertex_list_transform(itm_vertices(item), dx, dy, ox, oy, angle, mirror);
            itm_line_set_vertices(item, itm_vertices(item));
            return nullptr;
        }
        ListHead* to = sit_copy_list(app, owner, item, true, &index);
        return sit_finish_copy(
            app, item, itm_add_line(app, to, sit_transformed_copy(itm_vertices(item), t), &attr, nullptr, index), true);
    }
    case kItemRect: {
        const ItemRect r = item->u.rect;
        const DbPoint a = sit_point(t, r.minx, r.miny);
        const DbPoint b = sit_point(t, r.maxx, r.maxy);
        if (op != 3) {
            itm_rect_set(item, a.x, a.y, b.x, b.y);
            return nullptr;
        }
        ListHead* to = sit_copy_list(app, owner, item, false, &index);
        return sit_finish_copy(app, item, itm_add_rect_line(app, to, a.x, a.y, b.x, b.y, &attr, nullptr, index),
                               false);
    }
    case kItemCircle: {
        const ItemCircle c = item->u.circle;
        const DbPoint p = sit_point(t, c.cx, c.cy);
        if (op != 3) {
            itm_circle_set(item, p.x, p.y, c.r);
            return nullptr;
        }
        ListHead* to = sit_copy_list(app, owner, item, false, &index);
        return sit_finish_copy(app, item, itm_add_circle(app, to, p.x, p.y, c.r, &attr, nullptr, index), false);
    }
    case kItemArc: {
        const ItemArc a = item->u.arc;
        const DbPoint c = sit_point(t, a.cx, a.cy);
        DbPoint s = sit_point(t, a.sx, a.sy);
        DbPoint e = sit_point(t, a.ex, a.ey);
        if (op == 3) {
            ListHead* to = sit_copy_list(app, owner, item, false, &index);
            return sit_finish_copy(
                app, item, itm_add_arc(app, to, c.x, c.y, a.r, s.x, s.y, e.x, e.y, &attr, nullptr, index), false);
        }
        // a mirrored arc keeps its counter-clockwise sense
        if (sit_mirror_op(op))
            std::swap(s, e);
        itm_arc_set(item, c.x, c.y, a.r, s.x, s.y, e.x, e.y);
        return nullptr;
    }
    case kItemText:
        return sit_text(app, owner, item, op, t);
    case kItemPoly:
        if (op == 3)
            return sit_poly_copy(app, owner, item, t);
        sit_poly_in_place(app, item, op, t);
        return nullptr;
    default:
        return nullptr;
    }
}

int sel_item_list_apply(AppState* app, ListHead* list, int op)
{
    for (Item* item = list ? itm_first(list) : nullptr; item;) {
        // a deletion unlinks the item: take its successor first
        Item* next = itm_next(item);
        if (sel_item_apply(app, list, item, op))
            return 1;
        item = next;
    }
    return 0;
}

ListHead* sel_vertex_list_transform(ListHead* list, std::int32_t dx, std::int32_t dy, std::int32_t ox,
                                    std::int32_t oy, double angle, int mirror)
{
    for (VertexNode* v = vtx_first(list); v; v = vtx_next(v)) {
        DbPoint p{v->x, v->y};
        sel_transform_point(dx, dy, ox, oy, angle, mirror, &p);
        v->x = p.x;
        v->y = p.y;
    }
    return list;
}

int sel_poly_vertex_counts(Item* polygon, int* outlines, int* total, int* largest)
{
    *outlines = *total = *largest = 0;
    if (!polygon || itm_kind(polygon) != kItemPoly)
        return 0;
    auto add = [&](ListHead* ring) {
        const int n = vtx_count(ring) > 0 ? vtx_count(ring) : 0;
        ++*outlines;
        *total += n;
        if (n > *largest)
            *largest = n;
    };
    add(itm_vertices(polygon));
    if (polygon->u.poly.voids)
        for (Item* v = itm_first(polygon->u.poly.voids); v; v = itm_next(v))
            add(itm_vertices(v));
    return 1;
}

int sel_item_copy_ext_attr(Item* source, Item* copy)
{
    if (!source || !copy || !itm_is_scoped(source))
        return 0;
    DrawAttrEx ex{};
    itm_get_attr_ex(source, &ex);
    ex.layer = itm_layer(copy);
    drawattrex_bind_layer(&ex, ex.layer);
    DrawAttrEx mine{};
    itm_get_attr_ex(copy, &mine);
    mine.layer_spec = ex.layer_spec;
    mine.layer_type = ex.layer_type;
    itm_set_attr_ex(&mine, copy);
    return 1;
}

int sel_cap_item_rotate(Item* item, double angle)
{
    sit_cap_item(
        item,
        [angle](DbPoint p) {
            sel_transform_point(0, 0, 0, 0, angle, 0, &p);
            return p;
        },
        false, false);
    return 1;
}

int sel_cap_item_scale(Item* item, double factor)
{
    auto map = [factor](DbPoint p) { return DbPoint{sit_scale(p.x, factor), sit_scale(p.y, factor)}; };
    if (itm_kind(item) == kItemCircle) {
        const ItemCircle c = item->u.circle;
        itm_circle_set(item, sit_scale(c.cx, factor), sit_scale(c.cy, factor), sit_scale(c.r, factor));
        return 1;
    }
    if (itm_kind(item) == kItemArc) {
        const ItemArc a = item->u.arc;
        itm_arc_set(item, sit_scale(a.cx, factor), sit_scale(a.cy, factor), sit_scale(a.r, factor),
                    sit_scale(a.sx, factor), sit_scale(a.sy, factor), sit_scale(a.ex, factor),
                    sit_scale(a.ey, factor));
        return 1;
    }
    sit_cap_item(item, map, false, false);
    return 1;
}

int sel_cap_item_mirror_y(Item* item)
{
    sit_cap_item(item, [](DbPoint p) { return DbPoint{p.x, -p.y}; }, true, true);
    return 1;
}

int sel_cap_item_mirror_x(Item* item)
{
    sit_cap_item(item, [](DbPoint p) { return DbPoint{-p.x, p.y}; }, true, true);
    return 1;
}

int sel_component_text_apply(AppState* app, Component* component, Item* text, int op)
{
    if (!app || !component || itm_kind(text) != kItemText)
        return 0;
    // a text follows on its own only while its component is not selected
    const bool alone = itm_is_highlighted(text) && !(component->flags & 0x80);
    const bool stored = alone && sit_in_place_op(op);
    if (!stored)
        return 0;
    PlacementTransform place{};
    sel_placement_of_component(component, &place);
    DbPoint p1 = itm_text_origin(text);
    DbPoint p2 = itm_text_point2(text);
    sel_placement_apply(&place, &p1);
    sel_placement_apply(&place, &p2);
    const EditTransform& t = app->session->edit_transform;
    sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &p1);
    sel_transform_point(t.dx, t.dy, t.cx, t.cy, t.angle, t.mirror, &p2);
    TextStyle* scratch = tstyle_scratch_copy(itm_text_style(text));
    if (!scratch)
        return 0;
    if (t.mirror == 1 || t.mirror == 2) {
        scratch->flags = std::uint8_t(scratch->flags ^ kStyleMirror);
        std::swap(p1, p2);
    }
    if (op == 5) {
        const double a = scratch->angle;
        if (component->mirror == 1)
            scratch->angle = sel_angle_normalize(180.0 - t.angle + a);
        else if (component->mirror == 2)
            scratch->angle = sel_angle_normalize(a - t.angle);
        else
            scratch->angle = sel_angle_normalize(a + t.angle);
    }
    // back into footprint coordinates
    sel_untransform_point(place.dx, place.dy, place.ox, place.oy, place.angle, place.mirror, &p1);
    sel_untransform_point(place.dx, place.dy, place.ox, place.oy, place.angle, place.mirror, &p2);
    itm_text_update(app, text, p1.x, p1.y, p2.x, p2.y, scratch);
    tstyle_scratch_free(scratch);
    return 1;
}

int sel_component_texts_apply(AppState* app, Component* component, ListHead* texts, Item* first, int op)
{
    int count = 0;
    for (Item* text = first ? first : (texts ? itm_first(texts) : nullptr); text; text = itm_next(text))
        count += sel_component_text_apply(app, component, text, op);
    return count;
}

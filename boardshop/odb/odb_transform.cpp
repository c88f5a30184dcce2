// Right-angle transforms of step placements: quarter turns, mirroring,
// composition, and mapping points, vertex lists and drawn items through them.
#include "model/model.h"
#include "model/records.h"
#include "odb/odb_names.h"
#include "odb/odb_records.h"

namespace {

// m := q·m for the quarter-turn matrix q = [[q11, q12], [q21, q22]]
void odb_xf_premultiply(OdbTransform* t, int q11, int q12, int q21, int q22)
{
    const std::int32_t a = t->m11, b = t->m12, c = t->m21, d = t->m22;
    t->m11 = q11 * a + q12 * c;
    t->m12 = q11 * b + q12 * d;
    t->m21 = q21 * a + q22 * c;
    t->m22 = q21 * b + q22 * d;
}

// The box of the mapped corners: exact, as the matrix maps axes to axes.
Box odb_xf_box(const OdbTransform& t, const Box& box)
{
    const DbPoint a = t.apply(DbPoint{box.minx, box.miny});
    const DbPoint b = t.apply(DbPoint{box.maxx, box.maxy});
    return Box{a.x < b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.x > b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
}

}  // namespace

void OdbTransform::rotate(int degrees)
{
    switch (((degrees % 360) + 360) % 360) {
    case 90:
        odb_xf_premultiply(this, 0, -1, 1, 0);
        break;
    case 180:
        m11 = -m11;
        m12 = -m12;
        m21 = -m21;
        m22 = -m22;
        break;
    case 270:
        odb_xf_premultiply(this, 0, 1, -1, 0);
        break;
    default:
        break;
    }
}

void OdbTransform::mirror(int flag)
{
    if (!flag)
        return;
    m11 = -m11;
    m12 = -m12;
}

OdbTransform* OdbTransform::compose(const OdbTransform* a, const OdbTransform* b)
{
    OdbTransform* t = new OdbTransform;
    if (!t)
        return nullptr;
    t->m11 = a->m11 * b->m11 + a->m12 * b->m21;
    t->m12 = a->m11 * b->m12 + a->m12 * b->m22;
    t->m21 = a->m21 * b->m11 + a->m22 * b->m21;
    t->m22 = a->m21 * b->m12 + a->m22 * b->m22;
    return t;
}

void OdbTransform::set_offset(double x_inches, double y_inches)
{
    const DbPoint p = point_to_db(OdbPointD{x_inches, y_inches});
    dx = -p.x;
    dy = -p.y;
}

DbPoint OdbTransform::apply(DbPoint point) const
{
    return odb_transform_apply(this, point);
}

DbPoint OdbTransform::apply(DbPoint point, DbPoint add) const
{
    const DbPoint p = apply(point);
    return DbPoint{std::int32_t(std::int64_t(p.x) + add.x), std::int32_t(std::int64_t(p.y) + add.y)};
}

void OdbTransform::apply_inches(double x, double y, double* out_x, double* out_y) const
{
    *out_x = m11 * x + m12 * y + to_inches(dx);
    *out_y = m21 * x + m22 * y + to_inches(dy);
}

void OdbTransform::apply_list(ListHead* vertices) const
{
    for (VertexNode* v = vtx_first(vertices); v; v = vtx_next(v)) {
        const DbPoint p = apply(vtx_location(v));
        vtx_set(v, p.x, p.y, vtx_type(v));
    }
}

void OdbTransform::apply_item(Item* item) const
{
    if (!item)
        return;
    switch (itm_kind(item)) {
    case kItemLine:
        apply_list(itm_vertices(item));
        break;
    case kItemRect: {
        DbPoint lower_left, upper_right;
        itm_rect_corners(item, &lower_left, &upper_right);
        const DbPoint a = apply(lower_left), b = apply(upper_right);
        itm_rect_set(item, a.x, a.y, b.x, b.y);
        return;
    }
    case kItemCircle: {
        DbPoint centre;
        std::int32_t r = 0;
        itm_circle_get(item, &centre, &r);
        centre = apply(centre);
        itm_circle_set(item, centre.x, centre.y, r);
        return;
    }
    case kItemArc: {
        DbPoint centre, start, end;
        std::int32_t r = 0;
        itm_arc_get(item, &centre, &r, &start, &end);
        centre = apply(centre);
        start = apply(start);
        end = apply(end);
        // turned over, the counter-clockwise run goes from the old end
        if (flips())
            itm_arc_set(item, centre.x, centre.y, r, end.x, end.y, start.x, start.y);
        else
            itm_arc_set(item, centre.x, centre.y, r, start.x, start.y, end.x, end.y);
        return;
    }
    case kItemText: {
        const DbPoint a = apply(itm_text_origin(item)), b = apply(itm_text_point2(item));
        itm_text_update(nullptr, item, a.x, a.y, b.x, b.y, nullptr);
        return;
    }
    case kItemPoly: {
        apply_list(itm_vertices(item));
        for (Item* v = itm_first(itm_poly_voids(item)); v; v = itm_next(v))
            apply_item(v);
        for (Item* f = itm_first(itm_poly_fill_lines(item)); f; f = itm_next(f))
            apply_item(f);
        ListHead* pads = itm_poly_fill_pads(item);
        for (PadNode* p = pads ? pad_first(pads) : nullptr; p; p = pad_next(p)) {
            const DbPoint at = apply(pad_location(p));
            pad_set_location(p, at.x, at.y);
        }
        break;
    }
    default:
        return;
    }
    const Box box = odb_xf_box(*this, itm_box(item));
    itm_set_box(item, &box);
}

void OdbTransform::apply_items(ListHead* items) const
{
    for (Item* item = itm_first(items); item; item = itm_next(item))
        apply_item(item);
}

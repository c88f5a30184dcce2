// A void appended to a polygon's void list without journal and without
// testing its ring: what unjournalled copies of polygons use, whose rings
// were tested when the original was made.
#include <cstddef>
#include <vector>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"

int poly_void_append(ListHead* voids, ListHead* vertices, const DrawAttr* attr, int sense)
{
    if (!vertices)
        return 0;
    // the void list takes the ring, or it is freed
    if (voids && vertices->count >= 2 && itm_poly_append(voids, vertices, attr, sense, 0))
        return 1;
    vtx_list_free(vertices, 1);
    return 0;
}

// Cutting a new void into a polygon Item: the void merges with the voids it
// overlaps, swallows the voids it covers, and splits the polygon where it
// crosses the outline. The polygon passed is only read: its rebuilt form
// goes to the caller's list, and its voids are taken over as copies, so that
// undoing the caller's deletion of it gives it back whole.
namespace {

struct VoidRing {
    ListHead* ring;  // orientation -1; null once deleted
    Box box;
};

Box void_ring_box(ListHead* ring)
{
    Box b{0, 0, 0, 0};
    geo_vertex_list_extents(ring, &b);
    return b;
}

// 1 when the outlines meet at two or more points; both lists are marked and
// cleared again
int void_rings_meet(ListHead* a, ListHead* b, ListHead** crossings)
{
    *crossings = lst_new_counted();
    const int meet = poly_mark_crossings(a, b, *crossings);
    if (!meet) {
        poly_clear_clip_marks(a);
        poly_clear_clip_marks(b);
    }
    return meet;
}

void void_rings_free(std::vector<VoidRing>& rings)
{
    for (VoidRing& r : rings)
        vtx_list_free(r.ring, 1);
    rings.clear();
}

void void_drop(VoidRing& r)
{
    vtx_list_free(r.ring, 1);
    r.ring = nullptr;
}

// the first vertex of the ring that is not on the outline's boundary lies
// strictly inside it
bool void_ring_inside(ListHead* ring, ListHead* outline)
{
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v)) {
        const DbPoint p = vtx_location(v);
        const int where = poly_point_classify(p.x, p.y, outline);
        if (where != -1)
            return where == 1;
    }
    return false;
}

}  // namespace

int poly_add_void(AppState* app, Item* polygon, ListHead* void_outline, const Box* void_box, ListHead* out)
{
    if (!polygon || itm_kind(polygon) != kItemPoly || !void_outline || !out)
        return 0;
    ListHead* outline = polygon->u.poly.vertices;
    ListHead* v = poly_oriented_copy(void_outline, -1);
    ListHead* p_copy = v ? poly_oriented_copy(outline, 1) : nullptr;
    if (!v || !p_copy) {
        vtx_list_free(v, 1);
        vtx_list_free(p_copy, 1);
        return 0;
    }
    const Box vb = void_box ? *void_box : void_ring_box(v);
    // outside the polygon, or neither crossing its outline nor inside it
    ListHead* crossings = nullptr;
    const bool crosses = geo_boxes_overlap(&vb, &polygon->box) && void_rings_meet(p_copy, v, &crossings);
    touch_list_free(crossings);
    vtx_list_free(p_copy, 1);
    poly_clear_clip_marks(v);
    const DbPoint first = vtx_location(vtx_first(v));
    if (!geo_boxes_overlap(&vb, &polygon->box) || (!crosses && !poly_point_inside(first.x, first.y, outline))) {
        vtx_list_free(v, 1);
        return 0;
    }
    DrawAttr own{};
    itm_get_attr(polygon, &own);
    const DrawAttr* attr = app && app->attr ? app->attr : &own;
    std::vector<VoidRing> voids;
    for (Item* w = itm_first(itm_poly_voids(polygon)); w; w = itm_next(w))
        if (ListHead* ring = poly_oriented_copy(w->u.poly.vertices, -1))
            voids.push_back({ring, void_ring_box(ring)});
    ListHead* islands = lst_new_counted();
    // the voids the new one overlaps are united with it, into the first of them
    std::ptrdiff_t merged = -1;
    Box v_box = void_ring_box(v);
    for (std::size_t i = 0; i < voids.size(); ++i) {
        if (!geo_boxes_overlap(&voids[i].box, &v_box))
            continue;
        if (!void_rings_meet(v, voids[i].ring, &crossings)) {
            touch_list_free(crossings);
            continue;
        }
        int changed = 0;
        ListHead* united = poly_combine(app, crossings, v, voids[i].ring, 0, islands, &changed, 1);
        touch_list_free(crossings);
        if (!changed || !united) {
            vtx_list_free(united, 1);
            continue;
        }
        vtx_list_free(v, 1);
        v = united;
        v_box = void_ring_box(v);
        if (merged < 0)
            merged = std::ptrdiff_t(i);
        else
            void_drop(voids[i]);
    }
    if (merged >= 0) {
        vtx_list_free(voids[std::size_t(merged)].ring, 1);
        voids[std::size_t(merged)] = {geo_vertex_list_copy(v), v_box};
    } else {
        // inside an existing void: nothing changes; voids it covers go
        const DbPoint at = vtx_location(vtx_first(v));
        for (VoidRing& w : voids) {
            if (w.ring && poly_point_inside(at.x, at.y, w.ring)) {
                void_rings_free(voids);
                vtx_list_free(v, 1);
                itm_list_free(islands);
                return 0;
            }
        }
        for (VoidRing& w : voids) {
            if (!w.ring)
                continue;
            const DbPoint wf = vtx_location(vtx_first(w.ring));
            if (poly_point_inside(wf.x, wf.y, v))
                void_drop(w);
        }
    }
    ListHead* pieces = lst_new_counted();
    if (crosses) {
        p_copy = poly_oriented_copy(outline, 1);
        if (void_rings_meet(p_copy, v, &crossings)) {
            int changed = 0;
            vtx_list_free(poly_combine(app, crossings, p_copy, v, 1, pieces, &changed, 1), 1);
            if (changed && merged >= 0)
                void_drop(voids[std::size_t(merged)]);
        }
        touch_list_free(crossings);
        vtx_list_free(p_copy, 1);
    } else {
        poly_append_oriented(pieces, poly_oriented_copy(outline, 1), attr, 1);
        if (merged < 0)
            voids.push_back({geo_vertex_list_copy(v), v_box});
    }
    vtx_list_free(v, 1);
    if (pieces->count == 0) {
        void_rings_free(voids);
        itm_list_free(pieces);
        itm_list_free(islands);
        return 0;
    }
    // the voids go to the piece that holds them; the last takes what is left
    for (Item* piece = itm_first(pieces); piece; piece = itm_next(piece)) {
        itm_poly_set_subtype(piece, 0);
        const bool last = !itm_next(piece);
        for (VoidRing& w : voids) {
            if (!w.ring)
                continue;
            if (last || pieces->count == 1 ||
                (geo_box_containment(&w.box, &piece->box) == 1 && void_ring_inside(w.ring, piece->u.poly.vertices))) {
                poly_void_append(itm_poly_voids(piece), w.ring, attr, -1);
                w.ring = nullptr;
            }
        }
    }
    itm_list_splice_undo(app, pieces, out);
    itm_list_splice_undo(app, islands, out);
    lst_free_head(pieces);
    lst_free_head(islands);
    return 1;
}

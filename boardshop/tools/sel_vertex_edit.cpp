// Vertex and segment editing: moving, deleting and adding single vertices of
// lines, polygon outlines and voids, deleting segments, and moving, copying or
// deleting whole voids. A polygon edit is tried on a scratch copy first and
// refused with a numbered message when it would leave an invalid polygon; a
// void that comes to overlap others is united with them.
#include <cmath>
#include <cstdint>
#include <vector>

#include "checks/checks.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "poly/poly.h"
#include "tools/tools.h"

namespace {

constexpr int kSveMsgModule = 149;

// the data model's selected mark
bool sve_marked(VertexNode* v) { return vtx_is_marked(v) != 0; }

bool sve_move_op(int op) { return op == 2 || op == 5 || op == 6 || op == 7 || op == 10; }

// A vertex move journals as a move so that undo replays it (op 2).
int sve_record_op(int op) { return (op == 10 ? 2 : op) + 10; }

bool sve_ring_item(Item* item) { return itm_kind(item) == kItemPoly; }

void sve_move_point(AppState* app, VertexNode* v)
{
    const EditTransform& t = app->session->edit_transform;
    // vertices turn by whole degrees only
    DbPoint p{v->x, v->y};
    sel_transform_point(t.dx, t.dy, t.cx, t.cy, std::trunc(t.angle), t.mirror, &p);
    v->x = p.x;
    v->y = p.y;
}

void sve_store(Item* item) { itm_line_set_vertices(item, itm_vertices(item)); }

// The other end of a ring's closing pair, or null for an inner vertex.
VertexNode* sve_ring_partner(ListHead* ring, VertexNode* v)
{
    if (vtx_count(ring) < 2)
        return nullptr;
    if (v == vtx_first(ring))
        return vtx_last(ring);
    if (v == vtx_last(ring))
        return vtx_first(ring);
    return nullptr;
}

// Moves the vertex and, in a ring, the other end of the closing pair unless
// that end is marked and so moves by itself (`partner_always` moves it anyway).
void sve_transform_one(AppState* app, Item* item, VertexNode* v, bool partner_always)
{
    ListHead* ring = itm_vertices(item);
    VertexNode* partner = sve_ring_item(item) ? sve_ring_partner(ring, v) : nullptr;
    sve_move_point(app, v);
    if (partner && (partner_always || !sve_marked(partner)))
        vtx_set(partner, v->x, v->y, partner->type);
    sve_store(item);
}

void sve_refresh_net(AppState* app, ListHead* owner)
{
    for (NetRec* net = net_first(app); net; net = net_next(net))
        if (net_items(net) == owner) {
            net_remove_if_empty(app, net);
            return;
        }
}

// Sets the running command's current point back to its previous point.
void sve_point_back(AppState* app)
{
    if (!app->command)
        return;
    app->command->p2x = app->command->p1x;
    app->command->p2y = app->command->p1y;
}

// ---- ring geometry ----

std::vector<DbPoint> sve_points(ListHead* ring)
{
    std::vector<DbPoint> pts;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        pts.push_back(vtx_location(v));
    if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
        pts.pop_back();
    return pts;
}

int sve_orient(const DbPoint& a, const DbPoint& b, const DbPoint& c)
{
    const std::int64_t v = (std::int64_t(b.x) - a.x) * (std::int64_t(c.y) - a.y) -
                           (std::int64_t(b.y) - a.y) * (std::int64_t(c.x) - a.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// 1 when segments ab and cd cross at a point inside both
bool sve_segments_cross(const DbPoint& a, const DbPoint& b, const DbPoint& c, const DbPoint& d)
{
    return sve_orient(a, b, c) * sve_orient(a, b, d) < 0 && sve_orient(c, d, a) * sve_orient(c, d, b) < 0;
}

bool sve_edges_cross(const std::vector<DbPoint>& a, const std::vector<DbPoint>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (sve_segments_cross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()]))
                return true;
    return false;
}

DbPoint sve_middle(const DbPoint& a, const DbPoint& b)
{
    return DbPoint{std::int32_t((std::int64_t(a.x) + b.x) / 2), std::int32_t((std::int64_t(a.y) + b.y) / 2)};
}

// 1 when the rings share area: their edges cross, or one lies inside the other
bool sve_rings_overlap(ListHead* a, ListHead* b)
{
    const std::vector<DbPoint> pa = sve_points(a);
    const std::vector<DbPoint> pb = sve_points(b);
    if (pa.size() < 3 || pb.size() < 3)
        return false;
    if (sve_edges_cross(pa, pb))
        return true;
    for (const DbPoint& p : pa)
        if (poly_point_inside(p.x, p.y, b))
            return true;
    for (const DbPoint& p : pb)
        if (poly_point_inside(p.x, p.y, a))
            return true;
    // edges that run along each other: a middle strictly inside tells
    for (std::size_t i = 0; i < pa.size(); ++i) {
        const DbPoint m = sve_middle(pa[i], pa[(i + 1) % pa.size()]);
        if (poly_point_inside(m.x, m.y, b))
            return true;
    }
    for (std::size_t i = 0; i < pb.size(); ++i) {
        const DbPoint m = sve_middle(pb[i], pb[(i + 1) % pb.size()]);
        if (poly_point_inside(m.x, m.y, a))
            return true;
    }
    return false;
}

// 1 when every vertex of the void lies inside or on the outline and no edges cross
bool sve_void_inside(ListHead* hole, ListHead* outline)
{
    const std::vector<DbPoint> ph = sve_points(hole);
    for (std::size_t i = 0; i < ph.size(); ++i) {
        const DbPoint m = sve_middle(ph[i], ph[(i + 1) % ph.size()]);
        if (!poly_point_inside_or_on(ph[i].x, ph[i].y, outline) || !poly_point_inside_or_on(m.x, m.y, outline))
            return false;
    }
    return !sve_edges_cross(ph, sve_points(outline));
}

bool sve_boxes_overlap(Item* a, Item* b)
{
    Box ba = itm_box(a);
    Box bb = itm_box(b);
    return geo_boxes_overlap(&ba, &bb) != 0;
}

// ---- scratch trials ----

// Tries a change on a scratch copy of the polygon (journal off) and gives
// the copy's validity code; the step gets the scratch list, the copy and
// its void matching `hole` (null for the outline). 1 (invalid) when no copy could be made.
template <class Step>
int sve_trial(AppState* app, ListHead* layer, Item* polygon, Item* hole, Step step)
{
    undo_push_recording(0);
    ItemRef* original = ref_new(hole ? 34 : 1, layer, polygon, hole, nullptr);
    ItemRef* scratch = original;
    int code = 1;
    if (original && edit_vertex_trial_copy(app, &scratch) && scratch != original) {
        auto* list = static_cast<ListHead*>(scratch->w1);
        auto* copy = static_cast<Item*>(scratch->w2);
        Item* copied_hole = hole ? static_cast<Item*>(scratch->w3) : nullptr;
        if (step(list, copy, copied_hole))
            code = poly_check(app, copy);
        itm_list_delete_and_free(app, list, 0);
        ref_release(scratch);
    }
    if (original)
        ref_release(original);
    undo_pop_recording();
    return code;
}

// A refused trial: the point goes back and the message is shown. 1 when the
// edit may go on.
bool sve_passed(AppState* app, int code)
{
    if (code <= 0)
        return true;
    sve_point_back(app);
    poly_check_message(app, code);
    return false;
}

// ---- void merge ----

struct SveMerge {
    Item* hole;
    ListHead* ring;  // copy of the void's ring
    SveMerge* next;
};

ListHead* sve_ring_copy(ListHead* ring)
{
    ListHead* copy = vtx_list_new();
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        vtx_append(copy, v->x, v->y, v->type & 0x3F);
    return copy;
}

// clockwise as the polygon engine's union expects its inputs
void sve_clockwise(ListHead* ring)
{
    if (poly_orientation(ring) != 1)
        vtx_list_reverse(ring);
}

PEGeom* sve_pe_ring(ListHead* ring)
{
    PEGeom* poly = pe_new_poly();
    if (!poly)
        return nullptr;
    const std::vector<DbPoint> pts = sve_points(ring);
    for (const DbPoint& p : pts)
        if (pe_add_vtx(poly, p.x, p.y) != 0) {
            pe_delete_geom(poly);
            return nullptr;
        }
    pe_close_poly(poly);
    return poly;
}

// The union of the rings as one closed ring, or null when it is not one
// outline without holes.
ListHead* sve_union(ListHead* a, ListHead* b)
{
    PEGeom* list = pe_new_list();
    PEGeom* ga = sve_pe_ring(a);
    PEGeom* gb = sve_pe_ring(b);
    if (!list || !ga || !gb) {
        pe_delete_geom(list);
        pe_delete_geom(ga);
        pe_delete_geom(gb);
        return nullptr;
    }
    pe_add_geom(list, ga);
    pe_add_geom(list, gb);
    // the merge takes the list and its members, whatever it answers
    PEGeom* merged = pe_merge(list, 1);
    ListHead* ring = nullptr;
    PEGeom* only = merged && pe_list_size(merged) == 1 ? pe_first_geom(merged) : nullptr;
    if (only && !pe_first_void(only)) {
        ring = vtx_list_new();
        for (PEGeom* v = pe_first_vtx(only); v; v = pe_next_vtx(v)) {
            const DbPoint p = pe_vertex_to_point(v);
            vtx_append(ring, p.x, p.y, 0);
        }
        if (!poly_close_vertices(ring)) {
            vtx_list_free(ring, 1);
            ring = nullptr;
        }
    }
    pe_delete_geom(merged);
    return ring;
}

// A new void of the ring appended to the polygon's void list (journal off),
// then journalled as created; null (the ring freed) when the ring is not a
// valid outline.
Item* sve_void_add(AppState* app, Item* polygon, ListHead* ring, Item* like)
{
    ListHead* voids = itm_poly_voids(polygon);
    if (!voids || vtx_count(ring) < 4 || !sel_ring_valid(app, ring)) {
        vtx_list_free(ring, 1);
        return nullptr;
    }
    DrawAttr attr{};
    itm_get_attr(like, &attr);
    Item* before = static_cast<Item*>(voids->last);
    undo_push_recording(0);
    Item* made = itm_poly_append(voids, ring, &attr, itm_poly_sense(like), 0);
    undo_pop_recording();
    if (!made) {
        vtx_list_free(ring, 1);
        return nullptr;
    }
    undo_record(app, kUndoCreated, kUndoVoid, polygon, voids, made, before);
    return made;
}

}  // namespace

// ---- single vertices ----

int sel_vertex_transform(AppState* app, Item* item, VertexNode* vertex, int op)
{
    if (!app || !item || !vertex || !sve_move_op(op))
        return 0;
    if (itm_kind(item) != kItemLine && itm_kind(item) != kItemPoly)
        return 0;
    sve_transform_one(app, item, vertex, false);
    return 1;
}

int sel_marked_vertices_journal(AppState* app, ListHead* layer, ListHead* ring, Item* item, Item* hole, int op,
                                int kind)
{
    int count = 0;
    Item* owner = hole ? hole : item;
    VertexNode* first = vtx_first(ring);
    for (VertexNode* v = first; v; v = vtx_next(v)) {
        if (!sve_marked(v))
            continue;
        // the closing vertex follows the first one when both are marked:
        // one record moves both on replay
        if (sve_ring_item(owner) && v == vtx_last(ring) && v != first && sve_marked(first))
            continue;
        if (undo_record(app, sve_record_op(op), kind, owner, v, layer, item))
            ++count;
    }
    return count;
}

int sel_marked_vertices_transform(AppState* app, Item* item, ListHead* ring, int op)
{
    if (!sve_move_op(op))
        return 0;
    int count = 0;
    // the marks are read before anything moves: a moved closing vertex
    // must not count as marked through its partner
    std::vector<VertexNode*> marked;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
        if (sve_marked(v))
            marked.push_back(v);
    for (VertexNode* v : marked)
        count += sel_vertex_transform(app, item, v, op);
    return count;
}

int sel_void_transform(AppState* app, ListHead*, Item* polygon, Item* hole, int op)
{
    if (!app || !polygon || !hole || !sve_move_op(op))
        return 0;
    ListHead* ring = itm_vertices(hole);
    VertexNode* last = vtx_last(ring);
    const bool closed = vtx_count(ring) > 1;
    for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v)) {
        if (closed && v == last) {
            VertexNode* first = vtx_first(ring);
            vtx_set(v, first->x, first->y, v->type);
            break;
        }
        sve_move_point(app, v);
    }
    sve_store(hole);
    return 1;
}

// ---- lines ----

int sel_line_vertex_apply(AppState* app, ListHead* layer, Item* line, int op)
{
    if (!app || !line || itm_kind(line) != kItemLine)
        return 0;
    ListHead* ring = itm_vertices(line);
    if (sve_move_op(op)) {
        sel_marked_vertices_journal(app, layer, ring, line, nullptr, op, kUndoVertexLine);
        sel_marked_vertices_transform(app, line, ring, op);
        sve_store(line);
        return 1;
    }
    if (op != 11)
        return 0;
    itm_unhighlight(line);
    return edit_vertex_delete_marked(app, layer, line, nullptr, ring);
}

int sel_line_segment_delete(AppState* app, ListHead* layer, Item* line, int op)
{
    if (!app || !line || op != 12 || itm_kind(line) != kItemLine)
        return 0;
    ListHead* ring = itm_vertices(line);
    VertexNode* a = vtx_first(ring);
    while (a && !(vtx_is_marked(a) && vtx_next(a) && vtx_is_marked(vtx_next(a))))
        a = vtx_next(a);
    if (!a)
        return 0;
    VertexNode* b = vtx_next(a);
    vtx_mark(a, 0);
    vtx_mark(b, 0);
    if (vtx_count(ring) <= 2) {
        itm_delete(app, layer, line, 1);
        sve_refresh_net(app, layer);
        return 1;
    }
    if (a == vtx_first(ring)) {
        vtx_delete(app, layer, line, 0, ring, a);
    } else if (b == vtx_last(ring)) {
        vtx_delete(app, layer, line, 0, ring, b);
    } else {
        // an inner segment: the part from b on becomes a line of its own
        if (vtx_next(b)) {
            ListHead* tail = vtx_list_new();
            for (VertexNode* v = b; v; v = vtx_next(v))
                vtx_append(tail, v->x, v->y, v->type);
            DrawAttr attr{};
            itm_get_attr(line, &attr);
            Item* part = itm_add_line(app, layer, tail, &attr, nullptr, itm_index_prev(line) != nullptr);
            if (part)
                itm_set_group(part, itm_group(line));
        }
        for (VertexNode* v = b; v;)
            v = vtx_delete(app, layer, line, 0, ring, v);
        if (vtx_count(ring) < 2) {
            itm_delete(app, layer, line, 1);
            sve_refresh_net(app, layer);
            return 1;
        }
    }
    sve_store(line);
    return 1;
}

// ---- polygon outlines and voids ----

int sel_poly_vertex_apply(AppState* app, ListHead* layer, Item* polygon, int op)
{
    if (!app || !polygon || itm_kind(polygon) != kItemPoly)
        return 0;
    ListHead* ring = itm_vertices(polygon);
    if (sve_move_op(op)) {
        const int code = sve_trial(app, layer, polygon, nullptr, [&](ListHead*, Item* copy, Item*) {
            sel_marked_vertices_transform(app, copy, itm_vertices(copy), op);
            return true;
        });
        if (!sve_passed(app, code))
            return 0;
        sel_marked_vertices_journal(app, layer, ring, polygon, nullptr, op, kUndoVertexPoly);
        sel_marked_vertices_transform(app, polygon, ring, op);
        sve_store(polygon);
        return 1;
    }
    if (op != 11)
        return 0;
    return sel_poly_segment_delete(app, layer, polygon, op);
}

int sel_void_vertex_apply(AppState* app, ListHead* layer, Item* polygon, Item* hole, int op)
{
    if (!app || !polygon || !hole)
        return 0;
    ListHead* ring = itm_vertices(hole);
    if (sve_move_op(op)) {
        const int code = sve_trial(app, layer, polygon, hole, [&](ListHead*, Item*, Item* copied_hole) {
            if (!copied_hole)
                return false;
            sel_marked_vertices_transform(app, copied_hole, itm_vertices(copied_hole), op);
            return true;
        });
        if (!sve_passed(app, code))
            return 0;
        sel_marked_vertices_journal(app, layer, ring, polygon, hole, op, kUndoVertexVoid);
        sel_marked_vertices_transform(app, hole, ring, op);
        sve_store(hole);
        sel_void_merge(app, layer, polygon, hole);
        return 1;
    }
    if (op != 11)
        return 0;
    return sel_void_segment_delete(app, layer, polygon, hole, op);
}

// Deletes the marked vertices of the outline (ops 11 and 12) after a trial.
int sel_poly_segment_delete(AppState* app, ListHead* layer, Item* polygon, int op)
{
    if (!app || !polygon || (op != 11 && op != 12))
        return 0;
    const int code = sve_trial(app, layer, polygon, nullptr, [&](ListHead* list, Item* copy, Item*) {
        return edit_vertex_delete_marked(app, list, copy, nullptr, itm_vertices(copy)) != 0;
    });
    if (!sve_passed(app, code))
        return 0;
    return edit_vertex_delete_marked(app, layer, polygon, nullptr, itm_vertices(polygon));
}

int sel_void_segment_delete(AppState* app, ListHead* layer, Item* polygon, Item* hole, int op)
{
    if (!app || !polygon || !hole || (op != 11 && op != 12))
        return 0;
    const int code = sve_trial(app, layer, polygon, hole, [&](ListHead* list, Item* copy, Item* copied_hole) {
        return copied_hole && edit_vertex_delete_marked(app, list, copy, copied_hole, itm_vertices(copied_hole)) != 0;
    });
    if (!sve_passed(app, code))
        return 0;
    return edit_vertex_delete_marked(app, layer, polygon, hole, itm_vertices(hole));
}

// ---- whole voids ----

Item* sel_void_copy_transformed(AppState* app, ListHead*, Item* polygon, Item* hole)
{
    ListHead* voids = itm_poly_voids(polygon);
    if (!app || !voids || !hole)
        return nullptr;
    ListHead* ring = sve_ring_copy(itm_vertices(hole));
    DrawAttr attr{};
    itm_get_attr(hole, &attr);
    Item* made = itm_poly_append(voids, ring, &attr, itm_poly_sense(hole), 0);
    if (!made) {
        vtx_list_free(ring, 1);
        return nullptr;
    }
    sel_void_transform(app, nullptr, polygon, made, 2);
    return made;
}

int sel_void_delete(AppState* app, ListHead*, Item* polygon, Item* hole)
{
    ListHead* voids = itm_poly_voids(polygon);
    if (!voids || !hole)
        return 0;
    Item* prev = nullptr;
    Item* next = nullptr;
    itm_list_unlink(voids, hole, &prev, &next);
    if (!undo_record(app, kUndoDeleted, kUndoVoid, polygon, voids, hole, prev))
        itm_free_with_style(app, hole);
    return 1;
}

int sel_void_apply(AppState* app, ListHead* layer, Item* polygon, Item* hole, int op)
{
    if (!app || !polygon || !hole)
        return 0;
    if (sve_move_op(op)) {
        const int code = sve_trial(app, layer, polygon, hole, [&](ListHead*, Item* copy, Item* copied_hole) {
            return copied_hole && sel_void_transform(app, nullptr, copy, copied_hole, op);
        });
        if (!sve_passed(app, code))
            return 0;
        undo_record(app, sve_record_op(op), kUndoVoid, polygon, hole, layer, nullptr);
        sel_void_transform(app, layer, polygon, hole, op);
        sel_void_merge(app, layer, polygon, hole);
        return 1;
    }
    if (op == 3) {
        const int code = sve_trial(app, layer, polygon, hole, [&](ListHead*, Item* copy, Item* copied_hole) {
            return copied_hole && sel_void_copy_transformed(app, nullptr, copy, copied_hole);
        });
        if (!sve_passed(app, code) || !itm_poly_voids(polygon))
            return 0;
        ListHead* voids = itm_poly_voids(polygon);
        Item* before = static_cast<Item*>(voids->last);
        undo_push_recording(0);
        Item* made = sel_void_copy_transformed(app, layer, polygon, hole);
        undo_pop_recording();
        if (!made)
            return 0;
        undo_record(app, kUndoCreated, kUndoVoid, polygon, voids, made, before);
        sel_void_merge(app, layer, polygon, made);
        return 1;
    }
    if (op == 4)
        return sel_void_delete(app, layer, polygon, hole);
    return 0;
}

int sel_void_merge(AppState* app, ListHead* layer, Item* polygon, Item* hole)
{
    app->session->void_merged = 0;
    ListHead* voids = itm_poly_voids(polygon);
    if (!voids || !hole)
        return 0;
    ListHead* edited = itm_vertices(hole);
    Box box{};
    geo_vertex_list_extents(edited, &box);
    SveMerge* collected = nullptr;
    SveMerge** tail = &collected;
    for (Item* v = static_cast<Item*>(voids->first); v; v = v->next) {
        if (v == hole)
            continue;
        Box other = itm_box(v);
        if (!geo_boxes_overlap(&box, &other) || !sve_rings_overlap(edited, itm_vertices(v)))
            continue;
        *tail = new SveMerge{v, sve_ring_copy(itm_vertices(v)), nullptr};
        tail = &(*tail)->next;
    }
    int result = 0;
    if (collected) {
        ListHead* work = sve_ring_copy(edited);
        sve_clockwise(work);
        std::vector<Item*> united;
        for (SveMerge* m = collected; m; m = m->next) {
            sve_clockwise(m->ring);
            if (!sve_rings_overlap(work, m->ring))
                continue;
            ListHead* joined = sve_union(work, m->ring);
            if (!joined)
                continue;
            vtx_list_free(work, 1);
            work = joined;
            united.push_back(m->hole);
        }
        // the voids stored keep the edited void's orientation
        if (poly_orientation(work) != poly_orientation(edited))
            vtx_list_reverse(work);
        // the united void is added before the voids it replaces are
        // deleted: when it is refused they all stay
        if (!united.empty() && sve_void_add(app, polygon, work, hole)) {
            for (Item* v : united)
                sel_void_delete(app, layer, polygon, v);
            sel_void_delete(app, layer, polygon, hole);
            result = 1;
        } else if (united.empty()) {
            vtx_list_free(work, 1);
        }
        while (collected) {
            SveMerge* next = collected->next;
            vtx_list_free(collected->ring, 1);
            delete collected;
            collected = next;
        }
    }
    app->session->void_merged = result;
    return result;
}

// ---- the polygon checks ----

int poly_check(AppState* app, Item* polygon)
{
    if (!polygon || itm_kind(polygon) != kItemPoly)
        return 1;
    if (vtx_count(itm_vertices(polygon)) < 4)
        return 2;
    ListHead* voids = itm_poly_voids(polygon);
    if (!voids)
        return 1;
    for (Item* v = static_cast<Item*>(voids->first); v; v = v->next)
        if (vtx_count(itm_vertices(v)) < 4)
            return 3;
    if (!sel_ring_valid(app, itm_vertices(polygon)))
        return 4;
    for (Item* v = static_cast<Item*>(voids->first); v; v = v->next)
        if (!sel_ring_valid(app, itm_vertices(v)))
            return 5;
    for (Item* v = static_cast<Item*>(voids->first); v; v = v->next)
        if (!sve_void_inside(itm_vertices(v), itm_vertices(polygon)))
            return 6;
    for (Item* a = static_cast<Item*>(voids->first); a; a = a->next)
        for (Item* b = a->next; b; b = b->next)
            if (sve_boxes_overlap(a, b) && sve_rings_overlap(itm_vertices(a), itm_vertices(b)))
                return -1;
    return 0;
}

int poly_check_message(AppState* app, int code)
{
    if (code < 1 || code > 6)
        return 0;
    int help = 0;
    const char* text = msg_get(kSveMsgModule, code, &help, nullptr, nullptr);
    if (!text)
        return 0;
    if (code == 4 || code == 5) {
        char at[96];
        sel_point_text(app, at, sizeof at);
        msg_show(msg_printf(text, at), kSeverityWarning, help);
    } else {
        msg_show(text, kSeverityWarning, help);
    }
    return 1;
}

// ---- undo's replay ----

int sel_vertex_replay(AppState* app, int op, int kind, void* owner, void* record)
{
    if (!app || !owner || !record || !sve_move_op(op))
        return 0;
    if (kind == kUndoVertexLine || kind == kUndoVertexPoly || kind == kUndoVertexVoid) {
        auto* item = static_cast<Item*>(owner);
        if (itm_kind(item) != kItemLine && itm_kind(item) != kItemPoly)
            return 0;
        // one record stands for both ends of a ring's closing pair
        sve_transform_one(app, item, static_cast<VertexNode*>(record), true);
        return 1;
    }
    if (kind == kUndoVoid)
        return sel_void_transform(app, nullptr, static_cast<Item*>(owner), static_cast<Item*>(record), op);
    return 0;
}

// Pick rows of drawn items: the item hit test, line, polygon and void
// vertices and segments, and whole items with or without an owning net. The
// items come from the current editor: the board's layer item indexes, the
// panel's or the symbol's items, the footprint's lists, the custom aperture.
#include <cstdlib>

#include "aperture/aperture.h"
#include "checks/checks.h"
#include "design/design.h"
#include "display/display.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/pick_internal.h"
#include "poly/poly.h"

namespace {

// The kind byte carries flags above its low six bits, so a kind is compared only after masking
// with kKindMask: 0x83 & 0x3F gives 3. The 0x80 bit makes the whole-item collector pass over an
// item.
constexpr std::uint8_t kPickItemsHighlight = 0x80;
constexpr int kKindMask = 0x3F;

// ---- the picked-segment slot ------------------------------------------------------------

void slot_set(AppState* app, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // Without a session the segment is simply not recorded; the hit tests that call this still
    // give their answer.
    if (!app || !app->session)
        return;
    std::int32_t* s = app->session->picked_segment;
    s[0] = x1;
    s[1] = y1;
    s[2] = x2;
    s[3] = y2;
}

// ---- partial hits by item kind -----------------------------------------------------------

// A vertex inside the box (stored twice) or a segment meeting it (its ends).
bool ring_meets(AppState* app, ListHead* vertices, const Box* box, bool closed)
{
    // Walks the ring once, testing each vertex before the segment that leads to it. A segment is
    // therefore reported only when both its ends lie outside the box, and an end inside the box
    // wins as a point.
    VertexNode* first = vtx_first(vertices);
    VertexNode* prev = nullptr;
    for (VertexNode* v = first; v; prev = v, v = vtx_next(v)) {
        if (geo_point_in_box(v->x, v->y, box)) {
            slot_set(app, v->x, v->y, v->x, v->y);
            return true;
        }
        if (prev && geo_segment_meets_box(prev->x, prev->y, v->x, v->y, box)) {
            slot_set(app, prev->x, prev->y, v->x, v->y);
            return true;
        }
    }
    // The closing edge runs from the last vertex back to the first. prev != first keeps a ring of
    // one vertex from being tested as an edge of no length.
    if (closed && prev && first && prev != first &&
        geo_segment_meets_box(prev->x, prev->y, first->x, first->y, box)) {
        slot_set(app, prev->x, prev->y, first->x, first->y);
        return true;
    }
    return false;
}

bool outline_crosses(ListHead* vertices, const Box* box)
{
    // Unlike ring_meets this takes the ring as closed in every case and leaves the picked-segment
    // slot alone, so it can be used for outlines and voids in the middle of another test.
    VertexNode* first = vtx_first(vertices);
    VertexNode* prev = nullptr;
    for (VertexNode* v = first; v; prev = v, v = vtx_next(v))
        if (prev && geo_segment_meets_box(prev->x, prev->y, v->x, v->y, box))
            return true;
    // After the loop prev is the last vertex. An empty ring leaves it null and a single vertex
    // equals first, so both answer false.
    return prev && first && prev != first && geo_segment_meets_box(prev->x, prev->y, first->x, first->y, box);
}

bool arc_meets(AppState* app, const ItemArc& a, const Box* box)
{
    // The ends are tried first, so a short arc lying wholly inside the box is found even though it
    // never cuts the box edge.
    if (geo_point_in_box(a.sx, a.sy, box)) {
        slot_set(app, a.sx, a.sy, a.sx, a.sy);
        return true;
    }
    if (geo_point_in_box(a.ex, a.ey, box)) {
        slot_set(app, a.ex, a.ey, a.ex, a.ey);
        return true;
    }
    // The crossings are those of the full circle; the loop keeps the ones that lie on the arc's
    // own sweep. The list belongs to this function and must be freed, which is why the points are
    // copied out by value first.
    ListHead* crossings = geo_box_circle_crossings(box, a.cx, a.cy, a.r);
    DbPoint first{}, last{};
    int on_arc = 0;
    for (VertexNode* v = vtx_first(crossings); v; v = vtx_next(v)) {
        if (!geo_point_on_arc(v->x, v->y, a.cx, a.cy, a.sx, a.sy, a.ex, a.ey))
            continue;
        if (on_arc++ == 0)
            first = DbPoint{v->x, v->y};
        last = DbPoint{v->x, v->y};
    }
    vtx_list_free(crossings, 1);
    // The slot gets the first and last crossing in list order, which need not be the arc's
    // direction. With a single crossing both ends are the same point.
    if (on_arc)
        slot_set(app, first.x, first.y, last.x, last.y);
    return on_arc > 0;
}

bool poly_meets(Item* item, const Box* box)
{
    ListHead* outline = item->u.poly.vertices;
    // Decides whether the box touches the filled area. Take an outline from 0 to 100 with a void
    // from 40 to 60, both square: a box from 10 to 20 hits, one from 35 to 45 hits because it cuts
    // the void's edge, and one from 45 to 55 misses because it lies in the void.
    if (outline_crosses(outline, box))
        return true;
    // No edge meets the box here, so it is either wholly inside the outline or off the polygon. A
    // polygon wholly inside the box does not get this far, as pick_item_hit settles it by the
    // bounding boxes.
    if (!poly_box_inside_outline(box->minx, box->maxy, box->maxx, box->miny, outline))
        return false;
    for (auto* hole = static_cast<Item*>(item->u.poly.voids ? item->u.poly.voids->first : nullptr); hole;
         hole = hole->next) {
        // The edge test must come before the inside test: a box across the void's edge still
        // touches filled area, and only a box entirely within the void is a miss.
        if (outline_crosses(hole->u.poly.vertices, box))
            return true;
        if (poly_box_inside_outline(box->minx, box->maxy, box->maxx, box->miny, hole->u.poly.vertices))
            return false;
    }
    return true;
}

bool item_meets(AppState* app, Item* item, const Box* box)
{
    // Expects that the item's bounding box already overlaps the box and is not contained in it, as
    // pick_item_hit makes sure before calling.
    switch (item->kind & kKindMask) {
    case kItemLine:
        return ring_meets(app, item->u.line.vertices, box, false);
    case kItemRect:
    case kItemText:
        // For rectangles and texts the overlap of the bounding boxes is the whole test, so nothing
        // more is computed.
        return true;
    case kItemCircle: {
        const ItemCircle& c = item->u.circle;
        // Non-zero flags make the circle count as a filled disc, so a box in its middle hits;
        // otherwise only the circle line itself can be hit.
        return item->flags ? geo_box_meets_disc(box, c.cx, c.cy, c.r) != 0
                           : geo_box_meets_circle(box, c.cx, c.cy, c.r) != 0;
    }
    case kItemArc:
        return arc_meets(app, item->u.arc, box);
    case kItemPoly:
        return poly_meets(item, box);
    default:
        return false;
    }
}

}  // namespace

bool pick_item_hit(AppState* app, Item* item, const Box* area, int crossing, int mode)
{
    // Clears the slot before any exit, so a segment from an earlier test cannot be taken for this
    // item's. It stays zero unless the line or arc test runs and hits.
    slot_set(app, 0, 0, 0, 0);
    if (!item)
        return false;
    // An item clear of the area is taken only by the outside mode, and the exact geometry is not
    // looked at.
    if (!geo_boxes_overlap(&item->box, area))
        return mode == 1;
    // Containment 1 is handled as the item lying wholly in the area: taken by the inside mode,
    // refused by the outside mode. What remains is a partial overlap, where the exact test and the
    // crossing setting decide.
    if (geo_box_containment(&item->box, area) == 1)
        return mode == 0;
    return pick_area_decide(mode, crossing, item_meets(app, item, area));
}

// ---- the items of the context ------------------------------------------------------------

namespace {

// One drawn item with the list a reference names.
struct PickSpot {
    // When this is null, item_passes checks the item's own layer against the filter instead of
    // relying on the walk.
    LayerRec* layer;  // the filter layer walked (null where none is walked)
    ListHead* list;
    Item* item;
};

ListHead* owner_list(AppState* app, void* owner)
{
    // An index node's owner is taken to be a net; null means the item belongs to the design's own
    // list. item_row_takes later compares this list to tell net items from loose ones, so the two
    // must agree.
    return owner ? net_items(static_cast<NetRec*>(owner)) : dsn_item_list(app);
}

// Calls visit(spot) for each item of the context in walking order until it
// answers true; true when it did. Board: the filter's draw layers and their
// item indexes. Panel and Symbol editor: the filter's layers in turn, the
// items on each. Part editor: the outline (all three lists with all_lists).
template <class Visit>
bool each_item(AppState* app, SelectionFilter* f, bool all_lists, Visit visit)
{
    switch (pick_context(app)) {
    case PickContext::Board:
        // Layers form the outer loop, so picks come layer by layer in the filter's order. A
        // resumed pick depends on this order staying the same between calls.
        for (LayerRec* layer = edit_filter_first_draw_layer(f); layer; layer = edit_filter_next_draw_layer(f, layer))
            for (LayerIndexNode* n = itm_index_first(layer->item_index); n; n = itm_index_next(n))
                if (Item* item = itm_index_item(n))
                    if (visit(PickSpot{layer, owner_list(app, itm_index_node_owner(n)), item}))
                        return true;
        return false;
    case PickContext::Panel:
    case PickContext::Symbol: {
        ListHead* items = pick_context(app) == PickContext::Panel ? pnl_items(app->panel) : sym_doc_items(app);
        if (!items)
            return false;
        // Panel and symbol items share one list for all layers, so the list is walked once per
        // layer and only matching items are visited. An item on a layer the filter does not name
        // is never reached.
        for (LayerRec* layer = edit_filter_first_draw_layer(f); layer; layer = edit_filter_next_draw_layer(f, layer))
            for (auto* item = static_cast<Item*>(items->first); item; item = item->next)
                if (item->layer == layer && visit(PickSpot{layer, items, item}))
                    return true;
        return false;
    }
    case PickContext::Part: {
        FootprintDef* fp = dsn_part_footprint(app);
        // The two further lists stay null unless all_lists is set, and the loops treat a null list
        // as empty. The vertex and segment rows pass false and so see only the graphics list.
        ListHead* lists[] = {lib_fp_graphics(fp), all_lists ? lib_fp_refdes_graphics(fp) : nullptr,
                             all_lists ? lib_fp_devname_graphics(fp) : nullptr};
        for (ListHead* items : lists)
            for (auto* item = static_cast<Item*>(items ? items->first : nullptr); item; item = item->next)
                if (visit(PickSpot{nullptr, items, item}))
                    return true;
        return false;
    }
    case PickContext::Cap: {
        ListHead* items = cap_doc_items(app);
        for (auto* item = static_cast<Item*>(items ? items->first : nullptr); item; item = item->next)
            if (visit(PickSpot{nullptr, items, item}))
                return true;
        return false;
    }
    default:
        return false;
    }
}

// Layer and D-code of an item as the filter sees them (not in the Cap editor).
bool item_passes(AppState* app, SelectionFilter* f, const PickSpot& s)
{
    if (pick_context(app) == PickContext::Cap)
        return true;
    // A known layer came from the filter's own walk and needs no second check. Part items arrive
    // without one and are checked here.
    if (!s.layer && !edit_filter_has_draw_layer(f, s.item->layer))
        return false;
    return pick_dcode_ok(app, f, s.item->aperture);
}

int item_kind(const Item* item) { return item->kind & kKindMask; }

// ---- vertices and segments -------------------------------------------------------------------

// The row's vertex rings of an item: the line, the outline, or each void.
template <class Visit>
bool each_ring(Item* item, int kind, Visit visit)
{
    // Ends with the visitor's answer, so a true stops the outer walk as well; an item of the wrong
    // kind answers false and the walk goes on. Kinds 15 and 16 use lines, 18 and 20 polygon
    // outlines, and the remaining 19 and 21 every void in turn.
    switch (kind) {
    case 15:
    case 16:
        return item_kind(item) == kItemLine && visit(item->u.line.vertices, static_cast<Item*>(nullptr));
    case 18:
    case 20:
        return item_kind(item) == kItemPoly && visit(item->u.poly.vertices, static_cast<Item*>(nullptr));
    default:
        if (item_kind(item) != kItemPoly || !item->u.poly.voids)
            return false;
        for (auto* hole = static_cast<Item*>(item->u.poly.voids->first); hole; hole = hole->next)
            if (visit(hole->u.poly.vertices, hole))
                return true;
        return false;
    }
}

ItemRef* vertex_ref(int kind, const PickSpot& s, Item* hole, VertexNode* v)
{
    switch (kind) {
    case 15: return ref_make_vertex(s.list, s.item, v);
    case 18: return ref_make_poly_vertex(s.list, s.item, v);
    default: return ref_make_void_vertex(s.list, s.item, hole, v);
    }
}

ItemRef* segment_ref(int kind, const PickSpot& s, Item* hole, VertexNode* a, VertexNode* b)
{
    switch (kind) {
    case 16: return ref_make_segment(s.list, s.item, a, b);
    case 20: return ref_make_poly_segment(s.list, s.item, a, b);
    // A void segment is referred to by its start vertex alone, so b is not used for this kind.
    default: return ref_make_void_segment(s.list, s.item, hole, a);
    }
}

// Pairs each segment row with the vertex row of the same ring: 16 with 15, 20 with 18, and 21 with
// 19.
int vertex_kind_of_segment(int kind) { return kind == 16 ? 15 : kind == 20 ? 18 : 19; }

// Where a vertex or segment pick stopped: the candidate after it comes next.
struct PickMark {
    // These pointers are only compared with the walk's own, never followed. If the marked item has
    // since gone, no candidate matches, and the search ends with null and a reset cursor.
    LayerRec* layer;
    Item* item;
    Item* hole;
    VertexNode* vertex;
};

PickMark mark_of(SelectionFilter* f)
{
    return PickMark{pick_cursor_get<LayerRec>(f, kPickCurLayer), pick_cursor_get<Item>(f, kPickCurRecord),
                    pick_cursor_get<Item>(f, kPickCurElement), pick_cursor_get<VertexNode>(f, kPickCurVertex)};
}

void mark_set(SelectionFilter* f, int kind, const PickSpot& s, Item* hole, VertexNode* v)
{
    // The kind is stored along with the words so that the next call can tell whose cursor it is.
    // The owner word is not written, since these rows do not need it to find their place again.
    f->cursor_kind = kind;
    pick_cursor_set(f, kPickCurLayer, s.layer);
    pick_cursor_set(f, kPickCurRecord, s.item);
    pick_cursor_set(f, kPickCurElement, hole);
    pick_cursor_set(f, kPickCurVertex, v);
}

// Only lines are open; outlines and voids have an edge from the last vertex back to the first.
bool ring_closed(int kind) { return kind != 15 && kind != 16; }

// The vertex and segment rows: candidates in walking order; on resume the
// walk passes over everything up to the recorded one.
ItemRef* find_vertex_row(AppState* app, const Box& box, SelectionFilter* f, int kind)
{
    if (pick_cursor_foreign(f, kind))
        return nullptr;
    // On a fresh search passed starts true and each candidate is tested at once. On a resume it
    // starts false and turns true at the marked candidate.
    bool passed = !pick_cursor_begin(f, kind);
    PickMark mark = passed ? PickMark{} : mark_of(f);
    bool segment = kind == 16 || kind == 20 || kind == 21;
    int vertex_kind = segment ? vertex_kind_of_segment(kind) : kind;
    // When the matching vertex kind is enabled too, a segment hit with an end inside the box is
    // answered with that vertex instead of the segment.
    bool to_vertex = segment && edit_filter_kind_enabled(app, f, vertex_kind);
    ItemRef* found = nullptr;
    bool failed = false;
    each_item(app, f, false, [&](const PickSpot& s) {
        // This also applies while looking for the mark: if the filter now refuses the marked item,
        // the mark is never met and the search ends.
        if (!item_passes(app, f, s))
            return false;
        return each_ring(s.item, kind, [&](ListHead* ring, Item* hole) {
            VertexNode* first = vtx_first(ring);
            for (VertexNode* v = first; v; v = vtx_next(v)) {
                if (!passed) {
                    // The marked candidate itself is skipped by the continue. After stopping at
                    // the second of four vertices, the next call tests the third first.
                    passed = s.layer == mark.layer && s.item == mark.item && hole == mark.hole && v == mark.vertex;
                    continue;
                }
                if (!segment) {
                    if (!geo_point_in_box(v->x, v->y, &box))
                        continue;
                    mark_set(f, kind, s, hole, v);
                    found = vertex_ref(kind, s, hole, v);
                    failed = !found;
                    return true;
                }
                // The edge starting at v. A closed ring A, B, C, D gives AB, BC, CD and DA, an
                // open one stops at CD; v != first keeps a lone vertex from forming an edge.
                VertexNode* end = vtx_next(v);
                if (!end && ring_closed(kind) && v != first)
                    end = first;
                if (!end || !geo_segment_meets_box(v->x, v->y, end->x, end->y, &box))
                    continue;
                // The mark is the segment's start vertex even when one of its ends is returned
                // below, so the next call goes on with the following segment. A corner inside the
                // box can thus be answered once for each of its two segments.
                mark_set(f, kind, s, hole, v);
                if (to_vertex && geo_point_in_box(v->x, v->y, &box))
                    found = vertex_ref(vertex_kind, s, hole, v);
                else if (to_vertex && geo_point_in_box(end->x, end->y, &box))
                    found = vertex_ref(vertex_kind, s, hole, end);
                else
                    found = segment_ref(kind, s, hole, v, end);
                // A reference that could not be made still stops the walk, and is then handled as
                // the end of the search.
                failed = !found;
                return true;
            }
            return false;
        });
    });
    if (!found || failed) {
        // Both a failure and the end of the walk clear the cursor, so the next call starts again
        // from the first candidate.
        pick_cursor_reset(f);
        return nullptr;
    }
    return found;
}

// Polygons a polygon or void vertex collector looks at.
bool poly_in_play(AppState* app, const PickSpot& s, const Box& area, int kind)
{
    // Crossing 1 and mode 0 accept a polygon that is inside the area or only touches it; the
    // single vertices are tested later. The call also overwrites the picked-segment slot.
    if (item_kind(s.item) != kItemPoly || !pick_item_hit(app, s.item, &area, 1, 0))
        return false;
    if (kind != 19)
        return true;
    ListHead* voids = nullptr;
    // For void vertices the polygon must also yield at least one void; a non-zero result from the
    // fill counts as having none.
    return poly_fill_voids(s.item, &voids) == 0 && voids->first;
}

}  // namespace

namespace {

int collect_vertices_of(AppState* app, SelectionFilter* f, const PickSpot& s, const Box* area, int kind,
                        ListHead* out)
{
    // The D-code is checked here for lines because pick_collect_vertices_in comes straight to this
    // function, without item_passes. Polygons go through poly_in_play instead.
    if (kind == 15 ? item_kind(s.item) != kItemLine || !pick_dcode_ok(app, f, s.item->aperture)
                   : !poly_in_play(app, s, *area, kind))
        return 0;
    int n = 0;
    each_ring(s.item, kind, [&](ListHead* ring, Item* hole) {
        for (VertexNode* v = vtx_first(ring); v; v = vtx_next(v))
            if (geo_point_in_box(v->x, v->y, area))
                n += pick_put(out, [&] { return vertex_ref(kind, s, hole, v); });
        // Answering false keeps each_ring going, so every void is searched and not just the first
        // with a vertex in the area.
        return false;
    });
    return n;
}

int collect_segments_of(AppState* app, SelectionFilter* f, const PickSpot& s, const Box* area, int crossing,
                        ListHead* out)
{
    if (item_kind(s.item) != kItemLine || !pick_dcode_ok(app, f, s.item->aperture))
        return 0;
    int n = 0;
    VertexNode* prev = nullptr;
    for (VertexNode* v = vtx_first(s.item->u.line.vertices); v; prev = v, v = vtx_next(v)) {
        if (!prev)
            continue;
        // With an area from 0 to 10 both ways, the segment (2,2) to (8,8) is always taken, while
        // (5,5) to (20,5) is taken only when crossing is non-zero.
        bool inside = geo_point_in_box(prev->x, prev->y, area) && geo_point_in_box(v->x, v->y, area);
        if (inside || (crossing && geo_segment_crosses_box_edge(prev->x, prev->y, v->x, v->y, area)))
            n += pick_put(out, [&] { return segment_ref(16, s, nullptr, prev, v); });
    }
    return n;
}

}  // namespace

int pick_collect_vertices_in(AppState* app, SelectionFilter* f, ListHead* items, const Box* area, int kind,
                             ListHead* out)
{
    int n = 0;
    // The caller chooses the list, so the spot has no layer and the filter's layers are not
    // checked here. The same list goes into the references made.
    for (auto* item = static_cast<Item*>(items ? items->first : nullptr); item; item = item->next)
        n += collect_vertices_of(app, f, PickSpot{nullptr, items, item}, area, kind, out);
    return n;
}

int pick_collect_segments_in(AppState* app, SelectionFilter* f, ListHead* items, const Box* area, int crossing,
                             ListHead* out)
{
    int n = 0;
    for (auto* item = static_cast<Item*>(items ? items->first : nullptr); item; item = item->next)
        n += collect_segments_of(app, f, PickSpot{nullptr, items, item}, area, crossing, out);
    return n;
}

namespace {

// The collectors walk the context's items (the mode plays no part).
template <class Work>
int collect_each(AppState* app, SelectionFilter* f, Work work)
{
    // A null filter collects nothing. It has to be caught here because the walk reads its layers
    // from the filter.
    if (!f)
        return 0;
    int n = 0;
    each_item(app, f, false, [&](const PickSpot& s) {
        if (item_passes(app, f, s))
            n += work(s);
        // False after every item keeps the walk going to the end, unlike the find rows, which stop
        // at their first hit.
        return false;
    });
    return n;
}

int collect_vertex_row(AppState* app, const Box& area, SelectionFilter* f, ListHead* out, int kind)
{
    return collect_each(app, f, [&](const PickSpot& s) { return collect_vertices_of(app, f, s, &area, kind, out); });
}

}  // namespace

// The corners arrive as left, top, right, bottom, the same order in which Box takes its fields, so
// they are passed on unchanged.
#define KORVEL_PICK_VERTEX_ROW(name, kind)                                                                        \
    ItemRef* pick_find_##name(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,          \
                              std::int32_t miny, SelectionFilter* filter)                                     \
    {                                                                                                         \
        return find_vertex_row(app, Box{minx, maxy, maxx, miny}, filter, kind);                                \
    }
KORVEL_PICK_VERTEX_ROW(line_vertices, 15)
KORVEL_PICK_VERTEX_ROW(void_vertices, 19)
KORVEL_PICK_VERTEX_ROW(poly_vertices, 18)
KORVEL_PICK_VERTEX_ROW(line_segments, 16)
KORVEL_PICK_VERTEX_ROW(void_segments, 21)
KORVEL_PICK_VERTEX_ROW(poly_segments, 20)
#undef KORVEL_PICK_VERTEX_ROW

int pick_collect_line_vertices(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                               std::int32_t miny, int, int, SelectionFilter* filter, ListHead* list)
{
    // Crossing and mode are left unnamed because a vertex is a point: it is in the area or not,
    // and there is no partial case.
    return collect_vertex_row(app, Box{minx, maxy, maxx, miny}, filter, list, 15);
}

int pick_collect_void_vertices(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                               std::int32_t miny, int, int, SelectionFilter* filter, ListHead* list)
{
    return collect_vertex_row(app, Box{minx, maxy, maxx, miny}, filter, list, 19);
}

int pick_collect_poly_vertices(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                               std::int32_t miny, int, int, SelectionFilter* filter, ListHead* list)
{
    return collect_vertex_row(app, Box{minx, maxy, maxx, miny}, filter, list, 18);
}

int pick_collect_line_segments(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                               std::int32_t miny, int crossing, int, SelectionFilter* filter, ListHead* list)
{
    Box area{minx, maxy, maxx, miny};
    // Crossing is passed on since a segment can lie partly in the area; the mode is still ignored.
    return collect_each(app, filter,
                        [&](const PickSpot& s) { return collect_segments_of(app, filter, s, &area, crossing, list); });
}

// ---- whole drawn items (rows 23 and 24) ---------------------------------------------------

namespace {

bool item_row_takes(AppState* app, SelectionFilter* f, const PickSpot& s, int kind)
{
    // On the board kind 35 takes only items from a net's list and the other kind only those from
    // the design's own list, so no item is answered by both rows.
    if (pick_context(app) == PickContext::Board && (kind == 35) != (s.list != dsn_item_list(app)))
        return false;
    // Elsewhere items have no owning net, so the net row takes nothing and the plain row takes
    // them all, subject to the filter.
    if (kind == 35 && pick_context(app) != PickContext::Board)
        return false;
    return edit_filter_item_ok(f, s.item) && item_passes(app, f, s);
}

// The void of a polygon that the box hits, for the kind-34 reference.
Item* void_hit(Item* item, const Box& box)
{
    if (item_kind(item) != kItemPoly || !item->u.poly.voids)
        return nullptr;
    // The overlap of the bounding boxes is a cheap first check that spares most voids the walk
    // along their edges. The first void hit in list order is the answer.
    for (auto* hole = static_cast<Item*>(item->u.poly.voids->first); hole; hole = hole->next)
        if (geo_boxes_overlap(&hole->box, &box) &&
            (outline_crosses(hole->u.poly.vertices, &box) ||
             poly_box_inside_outline(box.minx, box.maxy, box.maxx, box.miny, hole->u.poly.vertices)))
            return hole;
    return nullptr;
}

ItemRef* find_item_row(AppState* app, const Box& box, SelectionFilter* f, int kind)
{
    if (pick_cursor_foreign(f, kind))
        return nullptr;
    bool passed = !pick_cursor_begin(f, kind);
    PickMark mark = passed ? PickMark{} : mark_of(f);
    PickContext context = pick_context(app);
    // Voids can be picked as wholes only in the symbol and panel editors, and only when the
    // filter's flag for kind 17 is exactly 1.
    bool voids = (context == PickContext::Symbol || context == PickContext::Panel) &&
                 edit_filter_kind_flag(app, f, 17) == 1;
    ItemRef* found = nullptr;
    bool hit = each_item(app, f, true, [&](const PickSpot& s) {
        // Worked out even before the mark is reached, because the mark may name this void. The box
        // should stay the same during a resumed search: another box could choose another void, and
        // the mark would not be met.
        Item* hole = voids ? void_hit(s.item, box) : nullptr;
        // A polygon is met twice when one of its voids is hit: the void first.
        for (int step = hole ? 0 : 1; step < 2; ++step) {
            Item* part = step == 0 ? hole : nullptr;
            if (!passed) {
                // If the last answer was the void, step 0 matches and step 1 then tests the
                // polygon itself. If it was the polygon, step 0 does not match, step 1 does, and
                // the walk moves on to the next item.
                passed = s.layer == mark.layer && s.item == mark.item && part == mark.hole;
                continue;
            }
            if (!item_row_takes(app, f, s, kind))
                return false;
            // Only the whole item needs the hit test. A box lying entirely in a void misses the
            // polygon's filled area, yet the void itself is still a valid pick.
            if (!part && !pick_item_hit(app, s.item, &box, 1, 0))
                return false;
            // The vertex word is cleared, since layer, item and void are enough to find this place
            // again.
            mark_set(f, kind, s, part, nullptr);
            found = part ? ref_make_void_whole(s.list, s.item, part) : ref_make_item(s.list, s.item);
            return true;
        }
        return false;
    });
    // The walk may stop on a candidate whose reference could not be made, so the reference is
    // checked as well as the hit.
    if (!hit || !found) {
        pick_cursor_reset(f);
        return nullptr;
    }
    return found;
}

int collect_item_row(AppState* app, const Box& area, int crossing, int mode, SelectionFilter* f, ListHead* out,
                     int kind)
{
    if (!f)
        return 0;
    int n = 0;
    each_item(app, f, true, [&](const PickSpot& s) {
        // The hit test comes last because it is the costliest and rewrites the picked-segment
        // slot. After a collection the slot therefore reflects the last item tested, not
        // necessarily one that was taken.
        if ((s.item->kind & kPickItemsHighlight) || !item_row_takes(app, f, s, kind) ||
            !pick_item_hit(app, s.item, &area, crossing, mode))
            return false;
        // Voids are not collected on their own here; a polygon adds one reference at most.
        n += pick_put(out, [&] { return ref_make_item(s.list, s.item); });
        return false;
    });
    return n;
}

}  // namespace

ItemRef* pick_find_items(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                         SelectionFilter* filter)
{
    // Kind 11 is the row for items without a net on the board, and for items of any list in the
    // other editors.
    return find_item_row(app, Box{minx, maxy, maxx, miny}, filter, 11);
}

ItemRef* pick_find_net_items(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                             std::int32_t miny, SelectionFilter* filter)
{
    return find_item_row(app, Box{minx, maxy, maxx, miny}, filter, 35);
}

int pick_collect_items(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx, std::int32_t miny,
                       int crossing, int mode, SelectionFilter* filter, ListHead* list)
{
    return collect_item_row(app, Box{minx, maxy, maxx, miny}, crossing, mode, filter, list, 11);
}

int pick_collect_net_items(AppState* app, std::int32_t minx, std::int32_t maxy, std::int32_t maxx,
                           std::int32_t miny, int crossing, int mode, SelectionFilter* filter, ListHead* list)
{
    return collect_item_row(app, Box{minx, maxy, maxx, miny}, crossing, mode, filter, list, 35);
}

// Vertex lists: rings of VertexNodes under a counted ListHead. The link byte
// says where a vertex stands (first, middle, last, only); the last vertex's
// next is the first, so traversal stops on the link byte, never on a null.
// Nodes come from the memory layer's vertex cells, or from its scratch
// allocator for the scratch family; the two must not meet in one list.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "frame/frame.h"
#include "model/records.h"

namespace {

// A lone vertex carries kLinkOnly and so answers yes both here and in is_first; loops that stop on
// this test therefore handle a ring of one without a special case.
bool is_last(const VertexNode* v)
{
    return v->link == kLinkLast || v->link == kLinkOnly;
}

bool is_first(const VertexNode* v)
{
    return v->link == kLinkFirst || v->link == kLinkOnly;
}

// Two points are near when they differ by at most 1 unit in each coordinate.
bool near(const VertexNode* v, std::int32_t x, std::int32_t y)
{
    // The subtraction is done in 64 bits so that coordinates far apart cannot overflow. (100, 100)
    // and (101, 99) are near; (100, 100) and (102, 100) are not.
    return std::llabs(std::int64_t(v->x) - x) < 2 && std::llabs(std::int64_t(v->y) - y) < 2;
}

// 1 when (x, y) lies on the segment: within 1 unit of an end, or less than
// one unit from its line and between its ends.
int point_on_segment(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2)
{
    auto close = [&](std::int32_t ex, std::int32_t ey) {
        return std::llabs(std::int64_t(x) - ex) <= 1 && std::llabs(std::int64_t(y) - ey) <= 1;
    };
    if (close(x1, y1) || close(x2, y2))
        return 1;
    double dx = double(x2) - x1, dy = double(y2) - y1;
    double len = std::sqrt(dx * dx + dy * dy);
    // Both ends coincide and the point was not close to them. Leaving here also keeps the
    // divisions below from dividing by zero.
    if (len == 0)
        return 0;
    // The cross product divided by the length is the perpendicular distance to the line. For (5,
    // 1) against (0, 0)-(10, 0) it is -10 / 10, a distance of exactly 1, which is already too far.
    double cross = (double(x) - x1) * dy - (double(y) - y1) * dx;
    if (std::fabs(cross / len) >= 1.0)
        return 0;
    // t is the position of the point's projection along the segment, 0 at the first end and 1 at
    // the second. On (0, 0)-(10, 0), x = 5 gives 50 / 100 = 0.5 and passes, while x = 12 gives 1.2
    // and fails.
    double t = ((double(x) - x1) * dx + (double(y) - y1) * dy) / (len * len);
    return t >= 0.0 && t <= 1.0 ? 1 : 0;
}

using CellAlloc = VertexNode* (*)();
using CellFree = void (*)(VertexNode*);

VertexNode* cell_new()
{
    return static_cast<VertexNode*>(mem_cell_alloc());
}

void cell_free(VertexNode* v)
{
    mem_cell_free(v);
}

// Clears the node after allocating it, and passes a failed allocation on as null. The block must
// go back through scratch_free, which hands over the same size.
VertexNode* scratch_new()
{
    auto* v = static_cast<VertexNode*>(mem_scratch_alloc(sizeof(VertexNode)));
    if (v)
        *v = VertexNode{};
    return v;
}

void scratch_free(VertexNode* v)
{
    mem_scratch_free(v, sizeof(VertexNode));
}

// Fills in position and type only; link and next are left for whichever routine puts the node into
// a ring. The type is cut to its low 8 bits.
VertexNode* vertex_node_new(CellAlloc alloc, std::int32_t x, std::int32_t y, int type)
{
    VertexNode* v = alloc();
    if (v) {
        v->x = x;
        v->y = y;
        v->type = std::uint8_t(type);
    }
    return v;
}

// Links a node behind the last vertex.
void link_last(ListHead* list, VertexNode* v)
{
    auto* first = static_cast<VertexNode*>(list->first);
    auto* last = static_cast<VertexNode*>(list->last);
    // In an empty list the node becomes a ring of one that points at itself, so that following
    // next from the last vertex leads to the first even here.
    if (!first) {
        v->link = kLinkOnly;
        v->next = v;
        list->first = list->last = v;
    } else {
        // The old last vertex becomes the first if it stood alone, otherwise a middle one. This
        // has to be decided before the new node takes over kLinkLast.
        last->link = last->link == kLinkOnly ? kLinkFirst : kLinkMiddle;
        last->next = v;
        v->link = kLinkLast;
        v->next = first;
        list->last = v;
    }
    ++list->count;
}

VertexNode* append_with(CellAlloc alloc, ListHead* list, std::int32_t x, std::int32_t y, int type)
{
    if (!list)
        return nullptr;
    auto* last = static_cast<VertexNode*>(list->last);
    // A type 0 vertex that exactly repeats the last position is not added, and the existing last
    // vertex is returned instead. Other types are appended even on the same spot, so a non-null
    // result does not prove that the list grew.
    if (type == 0 && last && last->x == x && last->y == y)
        return last;
    VertexNode* v = vertex_node_new(alloc, x, y, type);
    if (v)
        link_last(list, v);
    return v;
}

// Links a new node after v (which is not the last vertex).
void link_after(ListHead* list, VertexNode* v, VertexNode* n)
{
    n->next = v->next;
    v->next = n;
    n->link = kLinkMiddle;
    if (v->link == kLinkLast) {
        v->link = kLinkMiddle;
        n->link = kLinkLast;
        list->last = n;
    } else if (v->link == kLinkOnly) {
        v->link = kLinkFirst;
        n->link = kLinkLast;
        list->last = n;
    }
    ++list->count;
}

// Puts a point behind v, or reuses a neighbour that is already near it. made, when given, tells
// the caller whether a node was really added, which the returned pointer alone cannot show.
VertexNode* insert_after_with(CellAlloc alloc, ListHead* list, VertexNode* v, std::int32_t x, std::int32_t y,
                              int type, bool* made)
{
    if (made)
        *made = false;
    if (!list || !v)
        return nullptr;
    // Behind the last vertex this is an append, so the looser near test is skipped and just the
    // exact type 0 repeat is dropped. Comparing count and last vertex before and after reveals
    // whether a node was made.
    if (is_last(v)) {
        auto* before = static_cast<VertexNode*>(list->last);
        int count = list->count;
        VertexNode* r = append_with(alloc, list, x, y, type);
        if (made)
            *made = list->count != count || r != before;
        return r;
    }
    // Reusing a near neighbour avoids segments of a unit or less. The neighbour keeps its position
    // but takes the new type. The previous vertex is null when v is the first, hence the test on
    // c.
    VertexNode* candidates[3] = {vtx_prev(v), v, v->next};
    for (VertexNode* c : candidates) {
        if (c && near(c, x, y)) {
            c->type = std::uint8_t(type);
            return c;
        }
    }
    VertexNode* n = vertex_node_new(alloc, x, y, type);
    if (!n)
        return nullptr;
    link_after(list, v, n);
    if (made)
        *made = true;
    return n;
}

void free_all_with(CellFree release, ListHead* list)
{
    auto* v = static_cast<VertexNode*>(list->first);
    while (v) {
        // The successor must be read before release, since the node is gone afterwards. Turning
        // the last vertex's successor into null ends the loop; its real next is the first node,
        // already released.
        VertexNode* next = is_last(v) ? nullptr : v->next;
        release(v);
        v = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
}

// Returns the vertex after v, or null when v was the last, so callers can carry on from there.
// With keep set, the node is taken out of the ring but not released, and the caller becomes
// responsible for it.
VertexNode* remove_with(CellFree release, ListHead* list, VertexNode* v, int keep)
{
    if (!list || !v)
        return nullptr;
    // Both neighbours are looked up while v is still linked, because vtx_prev finds the
    // predecessor by walking the ring through v.
    VertexNode* prev = vtx_prev(v);
    VertexNode* next = vtx_next(v);
    vtx_unlink_at(list, v, prev, next);
    // Clears the top bit of the type and leaves the other seven, including the 0x40 mark, as they
    // were. A kept node shows this change to its holder.
    v->type = std::uint8_t(v->type & 0x7F);
    if (!keep)
        release(v);
    return next;
}

// Closes the ring of a chain of nodes already linked first..last by next.
void ring_fix(ListHead* list, VertexNode* first, VertexNode* last, int count)
{
    list->first = first;
    list->last = last;
    list->count = count;
    if (!first)
        return;
    last->next = first;
    if (first == last) {
        first->link = kLinkOnly;
        return;
    }
    // All nodes before the last are set to middle first, then the two ends are overwritten. The
    // nodes from first to last must already be chained by next, or the walk never reaches last;
    // their old link bytes do not matter.
    for (VertexNode* v = first; v != last; v = v->next)
        v->link = kLinkMiddle;
    first->link = kLinkFirst;
    last->link = kLinkLast;
}

}  // namespace

// ---- navigation and fields -----------------------------------------------------

VertexNode* vtx_next(VertexNode* v)
{
    return v && !is_last(v) ? v->next : nullptr;
}

// Nodes hold no back pointer, so this walks forward round the ring until it meets the node whose
// next is v. The cost grows with the length of the list, which matters when calling it in a loop.
VertexNode* vtx_prev(VertexNode* v)
{
    if (!v || is_first(v))
        return nullptr;
    VertexNode* p = v->next;
    while (p->next != v)
        p = p->next;
    return p;
}

namespace {
VertexNode* vtx_report(VertexNode* v, std::int32_t* x, std::int32_t* y, int* type)
{
    if (!v)
        return nullptr;
    if (x)
        *x = v->x;
    if (y)
        *y = v->y;
    if (type)
        *type = v->type;
    return v;
}
}  // namespace

VertexNode* vtx_next_get(VertexNode* v, std::int32_t* x, std::int32_t* y, int* type)
{
    return vtx_report(vtx_next(v), x, y, type);
}

VertexNode* vtx_prev_get(VertexNode* v, std::int32_t* x, std::int32_t* y, int* type)
{
    return vtx_report(vtx_prev(v), x, y, type);
}

VertexNode* vtx_get(VertexNode* v, std::int32_t* x, std::int32_t* y, int* type)
{
    return vtx_report(v, x, y, type);
}

DbPoint vtx_location(VertexNode* v)
{
    return v ? DbPoint{v->x, v->y} : DbPoint{0, 0};
}

// Gives the whole type byte, including the 0x40 mark bit: a vertex of type 1 that is marked reads
// as 65.
int vtx_type(VertexNode* v)
{
    return v ? v->type : 0;
}

VertexNode* vtx_set_type(VertexNode* v, int type)
{
    if (v)
        v->type = std::uint8_t(type);
    return v;
}

VertexNode* vtx_set(VertexNode* v, std::int32_t x, std::int32_t y, int type)
{
    if (v) {
        v->x = x;
        v->y = y;
        v->type = std::uint8_t(type);
    }
    return v;
}

VertexNode* vtx_move_by(VertexNode* v, std::int32_t dx, std::int32_t dy)
{
    if (v) {
        v->x += dx;
        v->y += dy;
    }
    return v;
}

int vtx_is_marked(VertexNode* v)
{
    return v && (v->type & 0x40) ? 1 : 0;
}

// The mark shares the type byte, so setting and clearing it touch bit 0x40 alone. Storing a plain
// type through vtx_set_type or vtx_set afterwards wipes the mark.
VertexNode* vtx_mark(VertexNode* v, int on)
{
    if (v)
        v->type = std::uint8_t(on ? (v->type | 0x40) : (v->type & ~0x40));
    return v;
}

int vtx_list_first_marked(ListHead* list)
{
    return list ? vtx_is_marked(static_cast<VertexNode*>(list->first)) : 0;
}

// Returns -1 for a missing list, which keeps it apart from an empty one with 0. The stored count
// is returned without walking the ring.
int vtx_count(ListHead* list)
{
    return list ? list->count : -1;
}

VertexNode* vtx_first(ListHead* list)
{
    return list ? static_cast<VertexNode*>(list->first) : nullptr;
}

VertexNode* vtx_last(ListHead* list)
{
    return list ? static_cast<VertexNode*>(list->last) : nullptr;
}

// ---- building and taking apart -------------------------------------------------

ListHead* vtx_list_new()
{
    return lst_new_counted();
}

// Copies position and type, mark included, into a new cell. The copy belongs to no list until it
// is linked, and its link and next are not taken from v.
VertexNode* vtx_dup(VertexNode* v)
{
    return v ? vertex_node_new(cell_new, v->x, v->y, v->type) : nullptr;
}

VertexNode* vtx_append(ListHead* list, std::int32_t x, std::int32_t y, int type)
{
    return append_with(cell_new, list, x, y, type);
}

// Links the caller's node as it is, without the check for a repeated point that vtx_append makes.
// The node must not be in another ring, since its link and next are overwritten.
VertexNode* vtx_append_node(ListHead* list, VertexNode* v)
{
    if (!list || !v)
        return nullptr;
    link_last(list, v);
    return v;
}

// Returns 1 when a vertex was appended, 0 when the last vertex was moved instead (or there is no
// list), and -1 when the point was near the last vertex and was dropped.
int vtx_append_merge_collinear(ListHead* list, std::int32_t x, std::int32_t y, int type)
{
    if (!list)
        return 0;
    auto* last = static_cast<VertexNode*>(list->last);
    if (last && last->type == 0) {
        if (near(last, x, y))
            return -1;
        VertexNode* pred = vtx_prev(last);
        // With (0, 0), (10, 0) in the list, adding (20, 0) moves the last vertex there, as (10, 0)
        // lies on the longer segment. Adding (-5, 0) also moves it, because the line then runs
        // back over (0, 0). Adding (5, 0) meets neither test and is appended.
        if (pred && (point_on_segment(last->x, last->y, pred->x, pred->y, x, y) ||
                     point_on_segment(pred->x, pred->y, last->x, last->y, x, y))) {
            last->x = x;
            last->y = y;
            return 0;
        }
    }
    vtx_append(list, x, y, type);
    return 1;
}

VertexNode* vtx_insert_after(ListHead* list, VertexNode* v, std::int32_t x, std::int32_t y, int type)
{
    return insert_after_with(cell_new, list, v, x, y, type, nullptr);
}

VertexNode* vtx_insert_before(ListHead* list, VertexNode* v, std::int32_t x, std::int32_t y, int type)
{
    if (!list)
        return nullptr;
    if (!list->first)
        return vtx_append(list, x, y, type);
    // A null v means the start of the list. Before the first vertex there is no predecessor, so
    // the near test below is not made and a new node is linked.
    if (!v)
        v = static_cast<VertexNode*>(list->first);
    VertexNode* pred = vtx_prev(v);
    if (pred) {
        for (VertexNode* c : {pred, v}) {
            if (near(c, x, y)) {
                c->type = std::uint8_t(type);
                return c;
            }
        }
    }
    VertexNode* n = vertex_node_new(cell_new, x, y, type);
    if (!pred) {
        auto* last = static_cast<VertexNode*>(list->last);
        n->link = kLinkFirst;
        n->next = v;
        // If v stood alone it is now the last vertex, and last is v itself, so the next statement
        // closes the ring through it. Otherwise v becomes a middle vertex.
        v->link = v->link == kLinkOnly ? kLinkLast : kLinkMiddle;
        last->next = n;
        list->first = n;
        ++list->count;
    } else {
        n->link = kLinkMiddle;
        n->next = v;
        pred->next = n;
        ++list->count;
    }
    return n;
}

VertexNode* vtx_remove(ListHead* list, VertexNode* v, int keep)
{
    return remove_with(cell_free, list, v, keep);
}

// Puts v back between the given neighbours, the counterpart of vtx_unlink_at. A null prev makes it
// the first vertex, a null next the last, and both null the only one; the neighbours must stand in
// the list just as they did when v was taken out.
VertexNode* vtx_relink(ListHead* list, VertexNode* v, VertexNode* prev, VertexNode* next)
{
    if (!list || !v)
        return nullptr;
    if (!prev && !next) {
        v->link = kLinkOnly;
        v->next = v;
        list->first = list->last = v;
    } else if (!prev) {
        auto* last = static_cast<VertexNode*>(list->last);
        next->link = next->link == kLinkOnly ? kLinkLast : kLinkMiddle;
        v->link = kLinkFirst;
        v->next = next;
        last->next = v;
        list->first = v;
    } else if (!next) {
        auto* first = static_cast<VertexNode*>(list->first);
        prev->link = prev->link == kLinkOnly ? kLinkFirst : kLinkMiddle;
        prev->next = v;
        v->link = kLinkLast;
        v->next = first;
        list->last = v;
    } else {
        prev->next = v;
        v->next = next;
        v->link = kLinkMiddle;
    }
    ++list->count;
    return v;
}

// Takes v out between neighbours the caller has already found. v's own link and next stay
// untouched and still refer to the old ring, so they must not be followed afterwards.
VertexNode* vtx_unlink_at(ListHead* list, VertexNode* v, VertexNode* prev, VertexNode* next)
{
    if (!list || !v)
        return nullptr;
    if (!prev && !next) {
        list->first = list->last = nullptr;
    } else if (!prev) {
        auto* last = static_cast<VertexNode*>(list->last);
        list->first = next;
        // The new first vertex is also the last when two vertices were left, so it has to point at
        // itself. With more, the last vertex's next must move on to the new first one.
        if (next == last) {
            next->link = kLinkOnly;
            next->next = next;
        } else {
            next->link = kLinkFirst;
            last->next = next;
        }
    } else if (!next) {
        auto* first = static_cast<VertexNode*>(list->first);
        list->last = prev;
        prev->link = prev == first ? kLinkOnly : kLinkLast;
        prev->next = first;
    } else {
        prev->next = next;
    }
    --list->count;
    return v;
}

// With free_head at 0 the head survives as an empty list that can be filled again.
int vtx_list_free(ListHead* list, int free_head)
{
    if (!list)
        return 0;
    free_all_with(cell_free, list);
    if (free_head)
        lst_free_head(list);
    return 1;
}

// Restores the count by walking the link bytes, so those must be right even when the count is not.
int vtx_list_recount(ListHead* list)
{
    if (!list)
        return 0;
    int n = 0;
    for (auto* v = static_cast<VertexNode*>(list->first); v; v = vtx_next(v))
        ++n;
    list->count = n;
    return n;
}

int vtx_list_reverse(ListHead* list)
{
    if (!list || !list->first)
        return 0;
    auto* first = static_cast<VertexNode*>(list->first);
    auto* last = static_cast<VertexNode*>(list->last);
    VertexNode* prev = last;
    VertexNode* v = first;
    // Each next is turned to the node before it, starting with the last as the predecessor of the
    // first. A, B, C becomes C, B, A. The loop runs by count, because the next pointers change
    // under it; a wrong count would leave the ring half turned.
    for (int i = 0; i < list->count; ++i) {
        VertexNode* next = v->next;
        v->next = prev;
        prev = v;
        v = next;
    }
    // Now last -> ... -> first -> last; the old last is the new first.
    ring_fix(list, last, first, list->count);
    return 1;
}

// Moves the nodes of from to the end of to and leaves from empty, its head still owned by the
// caller. Returns 0 when there was nothing to move.
int vtx_list_append_list(ListHead* to, ListHead* from)
{
    if (!to || !from || !from->first)
        return 0;
    auto* to_last = static_cast<VertexNode*>(to->last);
    auto* from_first = static_cast<VertexNode*>(from->first);
    // When the two lists meet in the same point with the same type, the copy at the end of to is
    // freed to avoid a doubled vertex: 3 and 4 vertices then give 6. It goes back to the vertex
    // cells, so this is not for scratch lists.
    if (to_last && to_last->x == from_first->x && to_last->y == from_first->y &&
        to_last->type == from_first->type)
        vtx_remove(to, to_last, 0);
    auto* from_last = static_cast<VertexNode*>(from->last);
    // Tested after the removal above, which may have emptied to. Taking over the whole head then
    // suffices, as the ring of from is already closed.
    if (!to->first) {
        *to = *from;
    } else {
        auto* first = static_cast<VertexNode*>(to->first);
        auto* last = static_cast<VertexNode*>(to->last);
        int count = to->count + from->count;
        last->next = from_first;
        ring_fix(to, first, from_last, count);
    }
    from->first = from->last = nullptr;
    from->count = 0;
    return 1;
}

// The head of from is freed even when it held no vertices, so the caller must drop its pointer
// whenever this returns 1.
int vtx_list_join(ListHead* to, ListHead* from)
{
    if (!to || !from)
        return 0;
    vtx_list_append_list(to, from);
    lst_free_head(from);
    return 1;
}

int vtx_list_prepend(ListHead* list, ListHead* other)
{
    if (!list || !other)
        return 0;
    // The nodes of list are added behind those of other, then the combined head is copied back, so
    // that callers holding list keep a valid pointer. At the seam a matching vertex is dropped
    // from other.
    vtx_list_append_list(other, list);
    *list = *other;
    lst_free_head(other);
    return 1;
}

// list keeps everything up to and including v, and the rest goes into a new list. With five
// vertices and v the third, kept is 3 and the new list gets 2. Nothing is split off behind the
// last vertex, so the result is null there.
ListHead* vtx_list_split_after(ListHead* list, VertexNode* v)
{
    if (!list || !v || is_last(v))
        return nullptr;
    auto* first = static_cast<VertexNode*>(list->first);
    auto* last = static_cast<VertexNode*>(list->last);
    VertexNode* rest = v->next;
    int kept = 1;
    for (VertexNode* p = first; p != v; p = p->next)
        ++kept;
    ListHead* out = vtx_list_new();
    ring_fix(out, rest, last, list->count - kept);
    ring_fix(list, first, v, kept);
    return out;
}

// Both halves contain the split point: A, B, C, D, E split at C gives A, B, C and a copy of C
// followed by D, E. An end vertex is refused, because one side would have no segment.
ListHead* vtx_list_split_at(ListHead* list, VertexNode* v)
{
    if (!list || !v || v->link != kLinkMiddle)
        return nullptr;
    ListHead* out = vtx_list_split_after(list, v);
    VertexNode* copy = vtx_dup(v);
    auto* first = static_cast<VertexNode*>(out->first);
    copy->next = first;
    ring_fix(out, copy, static_cast<VertexNode*>(out->last), out->count + 1);
    return out;
}

// Cuts v out and leaves up to two lists, the front part in *holder and the rest as the result.
// Removing B from A, B, C, D leaves A alone, which is freed and sets *holder to null, while C, D
// is returned.
ListHead* vtx_list_split_remove(ListHead** holder, VertexNode* v)
{
    ListHead* list = holder ? *holder : nullptr;
    if (!list || !v)
        return nullptr;
    VertexNode* prev = vtx_prev(v);
    ListHead* out = nullptr;
    if (!is_last(v))
        out = vtx_list_split_after(list, v);
    vtx_remove(list, v, 0);
    (void)prev;
    // Fewer than two vertices make no segment, so such a remainder is freed with its head. Callers
    // must reread *holder afterwards.
    if (list->count < 2) {
        vtx_list_free(list, 1);
        *holder = nullptr;
    }
    if (out && out->count < 2) {
        vtx_list_free(out, 1);
        out = nullptr;
    }
    return out;
}

int vtx_list_drop_type(ListHead** holder, int type)
{
    ListHead* list = holder ? *holder : nullptr;
    if (!list)
        return 0;
    auto* v = static_cast<VertexNode*>(list->first);
    while (v) {
        VertexNode* next = vtx_next(v);
        // The whole type byte is compared, so a marked vertex does not match its unmarked type.
        // next was fetched first, because removing v frees it.
        if (v->type == type)
            vtx_remove(list, v, 0);
        v = next;
    }
    if (list->count < 2) {
        vtx_list_free(list, 1);
        *holder = nullptr;
    }
    return 1;
}

ListHead* vtx_list_from_box(const Box* box)
{
    if (!box)
        return nullptr;
    ListHead* list = vtx_list_new();
    const std::int32_t pts[5][2] = {{box->minx, box->miny},
                                    {box->minx, box->maxy},
                                    {box->maxx, box->maxy},
                                    {box->maxx, box->miny},
                                    {box->minx, box->miny}};
    // link_last is used directly so that the outline has five vertices, the last repeating the
    // first, even for a box of no width or height, where vtx_append would drop repeated points.
    for (const auto& p : pts)
        link_last(list, vertex_node_new(cell_new, p[0], p[1], 0));
    return list;
}

Box* vtx_list_extents_from(Box* out, ListHead* list, VertexNode* from)
{
    *out = Box{0, 0, 0, 0};
    // One vertex has no extent here and gives the zero box, unlike geo_vertex_list_extents, which
    // accepts it and reports failure through its result.
    if (!list || list->count < 2)
        return out;
    auto* v = from ? from : static_cast<VertexNode*>(list->first);
    *out = Box{v->x, v->y, v->x, v->y};
    // Starting at from covers just the vertices from there to the end; the walk does not wrap
    // round to those before it.
    for (; v; v = vtx_next(v)) {
        if (v->x < out->minx)
            out->minx = v->x;
        if (v->x > out->maxx)
            out->maxx = v->x;
        if (v->y < out->miny)
            out->miny = v->y;
        if (v->y > out->maxy)
            out->maxy = v->y;
    }
    return out;
}

int geo_vertex_list_extents(ListHead* list, Box* out)
{
    if (!list || !list->first)
        return 0;
    auto* v = static_cast<VertexNode*>(list->first);
    Box b{v->x, v->y, v->x, v->y};
    for (; v; v = vtx_next(v)) {
        if (v->x < b.minx)
            b.minx = v->x;
        if (v->x > b.maxx)
            b.maxx = v->x;
        if (v->y < b.miny)
            b.miny = v->y;
        if (v->y > b.maxy)
            b.maxy = v->y;
    }
    *out = b;
    return 1;
}

// Closes the outline by moving the last vertex onto the first and copying its type. No vertex is
// added, so the last one's own position is lost.
int vtx_ring_close(ListHead* list)
{
    if (!list || !list->first)
        return 0;
    auto* first = static_cast<VertexNode*>(list->first);
    auto* last = static_cast<VertexNode*>(list->last);
    last->x = first->x;
    last->y = first->y;
    last->type = first->type;
    return 1;
}

// ---- the scratch family -----------------------------------------------------

ListHead* vtx_list_new_scratch()
{
    auto* list = static_cast<ListHead*>(mem_scratch_alloc(sizeof(ListHead)));
    if (list)
        *list = ListHead{nullptr, nullptr, 0};
    return list;
}

VertexNode* vtx_append_scratch(ListHead* list, std::int32_t x, std::int32_t y, int type)
{
    return append_with(scratch_new, list, x, y, type);
}

// Works like vtx_append but with a node supplied by the caller. If the point repeats the last
// vertex, cell is neither changed nor linked, and the caller still has it; comparing the result
// with cell tells the two cases apart.
VertexNode* vtx_append_cell(ListHead* list, VertexNode* cell, std::int32_t x, std::int32_t y, int type)
{
    if (!list || !cell)
        return nullptr;
    auto* last = static_cast<VertexNode*>(list->last);
    if (type == 0 && last && last->x == x && last->y == y)
        return last;
    *cell = VertexNode{};
    cell->x = x;
    cell->y = y;
    cell->type = std::uint8_t(type);
    link_last(list, cell);
    return cell;
}

VertexNode* vtx_insert_after_scratch(ListHead* list, VertexNode* v, std::int32_t x, std::int32_t y, int type)
{
    return insert_after_with(scratch_new, list, v, x, y, type, nullptr);
}

VertexNode* vtx_remove_scratch(ListHead* list, VertexNode* v, int keep)
{
    return remove_with(scratch_free, list, v, keep);
}

int vtx_list_free_scratch(ListHead* list, int free_head)
{
    if (!list)
        return 0;
    free_all_with(scratch_free, list);
    if (free_head)
        mem_scratch_free(list, sizeof(ListHead));
    return 1;
}

// ---- journalled vertex edits ---------------------------------------------------

namespace {

// The journal kind of a vertex of this Item: 9 a line's, 30 a polygon
// outline's, 32 a polygon void's; 0 for other kinds.
int vertex_kind(Item* item, int is_void)
{
    switch (itm_kind(item)) {
    case kItemLine:
        return kUndoVertexLine;
    case kItemPoly:
        return is_void ? kUndoVertexVoid : kUndoVertexPoly;
    default:
        return 0;
    }
}

}  // namespace

VertexNode* vtx_delete(AppState* app, ListHead* /*items*/, Item* item, int is_void, ListHead* list, VertexNode* v)
{
    if (!list || !v)
        return nullptr;
    // The predecessor is taken before the removal, since the journal entry needs it and it cannot
    // be found once v is out of the ring.
    VertexNode* prev = vtx_prev(v);
    VertexNode* next = vtx_remove(list, v, 1);
    // The node was kept for the journal entry. If nothing was recorded, no entry refers to it and
    // it is freed here.
    if (!undo_record(app, kUndoDeleted, vertex_kind(item, is_void), list, v, prev, item))
        mem_cell_free(v);
    return next;
}

VertexNode* vtx_insert_undo(AppState* app, ListHead* /*items*/, Item* item, int is_void, ListHead* list,
                            VertexNode* v, std::int32_t x, std::int32_t y, int type)
{
    if (!list || !v)
        return nullptr;
    // A point near the last vertex gives back that vertex with its type unchanged, and nothing is
    // recorded. Elsewhere in the list a near neighbour takes the new type.
    if (is_last(v) && near(v, x, y))
        return static_cast<VertexNode*>(list->last);
    bool made = false;
    VertexNode* n = insert_after_with(cell_new, list, v, x, y, type, &made);
    // Recorded only when a node was really made; otherwise undoing would take out a vertex that
    // was there before.
    if (made)
        undo_record(app, kUndoCreated, vertex_kind(item, is_void), list, n, vtx_prev(n), item);
    return n;
}

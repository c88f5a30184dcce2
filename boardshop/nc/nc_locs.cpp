// NC locations (NcLoc): creation and linking through the undo journal, the
// derived holes and their links, walks that skip tabs, the position and
// extent rules, arc consistency, a route's plunge and extraction ends and the
// test whether a route closes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"

namespace {

// Taken as a minimum and, negated, as a maximum, this gives a box whose minima exceed its maxima
// on both axes, so no point lies inside it.
constexpr std::int32_t kNclEmpty = 715000000;  // the empty box's bound

// a square of half side h about a point, saturated
Box ncl_square(std::int32_t x, std::int32_t y, std::int64_t h)
{
    // The sums are made in 64 bits and clamped, since x - h near the 32-bit limit would otherwise
    // wrap and turn the box inside out. The initializers follow the Box order minx, maxy, maxx,
    // miny, which is why y + h comes second.
    auto c = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    return Box{c(x - h), c(y + h), c(x + h), c(y - h)};
}

// Kinds 3 (tab) and 8 (perforation) sit on a route without shaping it. The walks that look for the
// end of an arc or segment use this test to step over them.
bool ncl_is_real(const NcLoc* l)
{
    return l->kind != 3 && l->kind != 8;
}

// Compares addresses only and does not read through loc, so a null location or a null list simply
// gives false. Most linking routines here call it first, which makes their cost grow with the list
// unless the location is the last one.
bool ncl_in_list(ListHead* list, const NcLoc* loc)
{
    // the list's last, where every append links: no walk
    if (list && loc && list->last == loc)
        return true;
    for (auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr; l; l = l->next)
        if (l == loc)
            return true;
    return false;
}

// Links an unlinked location after "after", or at the head without one.
void ncl_link(ListHead* list, NcLoc* after, NcLoc* loc)
{
    // The caller has already checked that loc is unlinked and that "after" belongs to the list.
    // The new location takes its neighbours before theirs are changed, because after->next is
    // overwritten at the end. For A, C and a B linked after A: B gets A and C, then C.prev and
    // A.next become B.
    loc->prev = after;
    loc->next = after ? after->next : static_cast<NcLoc*>(list->first);
    if (loc->next)
        loc->next->prev = loc;
    else
        list->last = loc;
    if (after)
        after->next = loc;
    else
        list->first = loc;
    ++list->count;
}

// Call it after linking: the neighbours written to the journal are read from the location itself.
void ncl_journal_created(AppState* app, ListHead* list, NcLoc* loc)
{
    undo_record(app, kUndoCreated, kUndoNcLoc, list, loc, loc->prev, loc->next);
}

// Runs the arc rule on the real location before a newly linked one.
void ncl_refresh_before(NcLoc* loc)
{
    // An arc ends at the next real location, so linking a new one can give the arc before it
    // another end. For a location that is no arc the rule returns 0 and changes nothing.
    if (NcLoc* p = nc_loc_prev_real(loc))
        nc_arc_refresh(p);
}

// The record belongs to the location whose data it becomes and is released with it in ncl_free.
// Until then the caller must free it, as nc_loc_insert_arc does when the insertion fails.
NcArcData* ncl_arc_new(std::int32_t cx, std::int32_t cy, std::int32_t radius, int direction)
{
    auto* a = static_cast<NcArcData*>(mem_alloc(sizeof(NcArcData)));
    if (a)
        *a = NcArcData{cx, cy, radius, direction};
    return a;
}

// The data pointer means different things by kind: arc data for 2 and 6, a tab for 3 and 8, a
// symbol instance for 10 and 11. The kind must therefore be checked before the pointer is cast.
bool ncl_has_arc(const NcLoc* l)
{
    return l && (l->kind == 2 || l->kind == 6) && l->data;
}

// Gives 0,0 for a null location, because nc_loc_pos then leaves the point as it was set up here.
DbPoint ncl_pos(const NcLoc* l)
{
    DbPoint p{0, 0};
    nc_loc_pos(l, &p);
    return p;
}

// The drill path of a path list whose hits hold the location.
ListHead* ncl_hits_holding(ListHead* paths, const NcLoc* hole)
{
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        if (p->kind != 2 && p->kind != 3)
            continue;
        ListHead* hits = nc_path_locs(p);
        if (ncl_in_list(hits, hole))
            return hits;
    }
    return nullptr;
}

// Declared ahead because freeing and deleting call each other: freeing a source deletes its
// derived hole, and that deletion may free the hole in turn.
int ncl_delete(AppState* app, ListHead* paths, ListHead* list, NcLoc** loc);

// Frees a location with recording suspended; the derived hole of a source is
// deleted from the drill paths of the path list, a derived hole's source
// loses its link.
void ncl_free(AppState* app, ListHead* paths, NcLoc** slot)
{
    NcLoc* l = slot ? *slot : nullptr;
    if (!l)
        return;
    undo_push_recording(0);
    if (l->kind == 2 || l->kind == 6) {
        // Only arc data is owned by its location. For other kinds the pointer refers to a tab or
        // symbol instance that is used elsewhere too, so it is left alone.
        if (l->data)
            mem_free(l->data, sizeof(NcArcData));
        l->data = nullptr;
    }
    // Both directions of the link are cut before the derived hole is deleted. The nested ncl_free
    // then finds no link and cannot come back to this location, which is still allocated but about
    // to go.
    NcLoc* other = l->link;
    l->link = nullptr;
    if (other && other->link == l)
        other->link = nullptr;
    // Kinds 5, 6, 8 and 10 are the sources; their holes have kinds 7, 9 and 11. Freeing a derived
    // hole leaves its source in place, while freeing a source takes the hole along if a drill path
    // of the given list holds it.
    const bool source = l->kind == 5 || l->kind == 6 || l->kind == 8 || l->kind == 10;
    if (source && other) {
        if (ListHead* hits = ncl_hits_holding(paths, other))
            ncl_delete(app, paths, hits, &other);
    }
    undo_pop_recording();
    mem_free(l, sizeof(NcLoc));
    *slot = nullptr;
}

int ncl_delete(AppState* app, ListHead* paths, ListHead* list, NcLoc** slot)
{
    NcLoc* l = slot ? *slot : nullptr;
    if (!l || !list || !ncl_in_list(list, l))
        return 0;
    // The neighbours are saved first because unlinking clears them, and the journal needs them to
    // put the location back in its place.
    NcLoc* prev = l->prev;
    NcLoc* next = l->next;
    nc_loc_unlink(list, l);
    l->mark = 0;
    // When the journal takes the record, the location must stay allocated, since an undo links the
    // same one again. Only when nothing was recorded is it freed here and the owning path marked
    // as changed. The caller's pointer is cleared in both cases.
    if (!undo_record(app, kUndoDeleted, kUndoNcLoc, list, l, prev, next)) {
        ncl_free(app, paths, &l);
        if (NcPath* owner = nc_loc_owner_path(paths, list))
            owner->changed = 1;
    }
    *slot = nullptr;
    return 1;
}

// Moves a point d from the centre towards p; p on the centre stays.
void ncl_onto_circle(std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t* x, std::int32_t* y)
{
    // Both offsets are taken before either coordinate is written. With the centre at 0,0, a radius
    // of 10 and the point 3,4, the distance is 5 and the point moves to 6,8. A point on the centre
    // has no direction and would divide by zero.
    const double dx = double(*x) - cx, dy = double(*y) - cy;
    const double d = std::hypot(dx, dy);
    if (d == 0)
        return;
    *x = std::int32_t(std::lround(cx + dx * r / d));
    *y = std::int32_t(std::lround(cy + dy * r / d));
}

}  // namespace

// ---- records and links -------------------------------------------------------

NcLoc* nc_loc_new(int kind, std::int32_t x, std::int32_t y)
{
    auto* l = static_cast<NcLoc*>(mem_alloc(sizeof(NcLoc)));
    if (!l)
        return nullptr;
    // The zeroed neighbours, link and data are relied on later: nc_loc_link_after takes null
    // neighbours as the sign of an unlinked location, and ncl_free acts on any link or arc data it
    // finds.
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    l->kind = kind;
    l->x = x;
    l->y = y;
    return l;
}

// Takes the location out without freeing it. Its neighbours are cleared so that it can be linked
// again, here or in another list.
int nc_loc_unlink(ListHead* list, NcLoc* loc)
{
    if (!list || !loc || !ncl_in_list(list, loc))
        return 0;
    if (loc->prev)
        loc->prev->next = loc->next;
    else
        list->first = loc->next;
    if (loc->next)
        loc->next->prev = loc->prev;
    else
        list->last = loc->prev;
    --list->count;
    loc->next = loc->prev = nullptr;
    return 1;
}

// A null "after" puts the location at the head, not at the end; the append functions pass the
// list's last location for that reason. An "after" from another list is refused before anything is
// allocated.
NcLoc* nc_loc_insert_after(AppState* app, ListHead* list, NcLoc* after, int kind, std::int32_t x, std::int32_t y)
{
    if (!list || (after && !ncl_in_list(list, after)))
        return nullptr;
    NcLoc* l = nc_loc_new(kind, x, y);
    if (!l)
        return nullptr;
    ncl_link(list, after, l);
    ncl_journal_created(app, list, l);
    return l;
}

int nc_loc_link_after(AppState* app, ListHead* list, NcLoc* after, NcLoc* loc)
{
    // A location that is alone in this list has no neighbours either, so the comparison with the
    // list's head is needed to tell it from an unlinked one.
    if (!list || !loc || loc->next || loc->prev || list->first == loc || (after && !ncl_in_list(list, after)))
        return 0;
    ncl_link(list, after, loc);
    ncl_journal_created(app, list, loc);
    return 1;
}

int nc_loc_move_after(AppState* app, ListHead* from, ListHead* to, NcLoc* after, NcLoc* loc)
{
    if (!from || !to || from == to || !loc || !ncl_in_list(from, loc) || (after && !ncl_in_list(to, after)))
        return 0;
    // The former previous is kept before unlinking clears it. Unlike the other records made here,
    // this one carries the target list in the last place instead of a next location.
    NcLoc* prev = loc->prev;
    nc_loc_unlink(from, loc);
    ncl_link(to, after, loc);
    undo_record(app, kUndoChanged, kUndoNcLoc, from, loc, prev, to);
    return 1;
}

// Moves the location from whichever of the two lists holds it to the other, without a journal
// entry. The former previous goes out through "left", so a second call with it as "after" reverses
// the first: from A, L in list a, L moves to b with A returned, and the next call puts L behind A
// again.
int nc_loc_swap_lists(ListHead* a, ListHead* b, NcLoc* loc, NcLoc* after, void** left)
{
    ListHead* from = ncl_in_list(a, loc) ? a : ncl_in_list(b, loc) ? b : nullptr;
    if (!from)
        return 0;
    ListHead* to = from == a ? b : a;
    if (left)
        *left = loc->prev;
    nc_loc_unlink(from, loc);
    // A null "after" means the head. One that is not in the target list falls back to the end, so
    // the move still succeeds.
    ncl_link(to, !after || ncl_in_list(to, after) ? after : static_cast<NcLoc*>(to->last), loc);
    return 1;
}

// Takes an unlinked location; one already in this list is refused by nc_loc_link_after. The arc
// rule runs after linking because the location may now be the end of an arc before it.
int nc_loc_move_to_end(AppState* app, ListHead* list, NcLoc* loc)
{
    if (!nc_loc_link_after(app, list, list ? static_cast<NcLoc*>(list->last) : nullptr, loc))
        return 0;
    ncl_refresh_before(loc);
    return 1;
}

NcLoc* nc_loc_insert_data(AppState* app, ListHead* list, NcLoc* after, int kind, std::int32_t x, std::int32_t y,
                          void* data, int refresh)
{
    NcLoc* l = nc_loc_insert_after(app, list, after, kind, x, y);
    if (!l)
        return nullptr;
    l->data = data;
    // The arc rule may change the centre and radius of the arc before the new location, or move
    // the new location onto that arc's circle. The stored position can therefore differ from the x
    // and y passed in.
    if (refresh)
        ncl_refresh_before(l);
    return l;
}

NcLoc* nc_loc_insert_arc(AppState* app, ListHead* list, NcLoc* after, int kind, std::int32_t x, std::int32_t y,
                         std::int32_t cx, std::int32_t cy, std::int32_t radius, int direction, int refresh)
{
    // The arc data is allocated before the list is touched, so running out of memory leaves the
    // list as it was. The refresh concerns an arc before this one; an arc appended last has no end
    // yet and is checked when a real location follows with refresh on.
    NcArcData* arc = ncl_arc_new(cx, cy, radius, direction);
    if (!arc)
        return nullptr;
    NcLoc* l = nc_loc_insert_data(app, list, after, kind, x, y, arc, refresh);
    if (!l)
        mem_free(arc, sizeof(NcArcData));
    return l;
}

NcLoc* nc_loc_insert_derived(AppState* app, ListHead* list, NcLoc* after, int kind, NcLoc* source)
{
    if (!source)
        return nullptr;
    // The stored position 0,0 is only a filler: nc_loc_pos reads a derived location's place
    // through its link. Moving the source thus moves the hole without touching this record.
    NcLoc* l = nc_loc_insert_after(app, list, after, kind, 0, 0);
    if (!l)
        return nullptr;
    l->link = source;
    source->link = l;
    // A symbol copy shares its source's instance pointer, which nc_loc_pos needs to place the
    // copy.
    if (kind == 11)
        l->data = source->data;
    return l;
}

namespace {
// In an empty list this is null, which the insertion takes as the head, and there that is also the
// end. A null list gives null too and is refused by the insertion.
NcLoc* ncl_last(ListHead* list)
{
    return list ? static_cast<NcLoc*>(list->last) : nullptr;
}
}  // namespace

NcLoc* nc_loc_append_point(AppState* app, ListHead* list, std::int32_t x, std::int32_t y)
{
    return nc_loc_insert_data(app, list, ncl_last(list), 0, x, y, nullptr, 1);
}
// With no refresh, an arc before this point keeps its centre and radius exactly as given, even if
// they do not fit the point.
NcLoc* nc_loc_append_point_plain(AppState* app, ListHead* list, std::int32_t x, std::int32_t y)
{
    return nc_loc_insert_data(app, list, ncl_last(list), 0, x, y, nullptr, 0);
}
NcLoc* nc_loc_append_hit(AppState* app, ListHead* list, std::int32_t x, std::int32_t y)
{
    return nc_loc_insert_data(app, list, ncl_last(list), 1, x, y, nullptr, 0);
}
NcLoc* nc_loc_append_arc(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, std::int32_t cx,
                         std::int32_t cy, std::int32_t radius, int direction)
{
    return nc_loc_insert_arc(app, list, ncl_last(list), 2, x, y, cx, cy, radius, direction, 1);
}
// No refresh is needed, since a tab is skipped when the end of an arc is sought and so cannot
// alter the arc before it.
NcLoc* nc_loc_append_tab(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, MillTab* tab)
{
    return nc_loc_insert_data(app, list, ncl_last(list), 3, x, y, tab, 0);
}
NcLoc* nc_loc_append_extract(AppState* app, ListHead* list, std::int32_t x, std::int32_t y)
{
    return nc_loc_insert_data(app, list, ncl_last(list), 4, x, y, nullptr, 1);
}
NcLoc* nc_loc_append_plunge(AppState* app, ListHead* list, std::int32_t x, std::int32_t y)
{
    return nc_loc_insert_data(app, list, ncl_last(list), 5, x, y, nullptr, 0);
}
NcLoc* nc_loc_append_plunge_arc(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, std::int32_t cx,
                                std::int32_t cy, std::int32_t radius, int direction)
{
    return nc_loc_insert_arc(app, list, ncl_last(list), 6, x, y, cx, cy, radius, direction, 1);
}
NcLoc* nc_loc_append_plunge_arc_plain(AppState* app, ListHead* list, std::int32_t x, std::int32_t y,
                                      std::int32_t cx, std::int32_t cy, std::int32_t radius, int direction)
{
    return nc_loc_insert_arc(app, list, ncl_last(list), 6, x, y, cx, cy, radius, direction, 0);
}
NcLoc* nc_loc_append_pilot(AppState* app, ListHead* list, NcLoc* plunge)
{
    return nc_loc_insert_derived(app, list, ncl_last(list), 7, plunge);
}
NcLoc* nc_loc_append_perforation(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, MillTab* tab)
{
    return nc_loc_insert_data(app, list, ncl_last(list), 8, x, y, tab, 0);
}
NcLoc* nc_loc_append_tab_perf(AppState* app, ListHead* list, NcLoc* perforation)
{
    return nc_loc_insert_derived(app, list, ncl_last(list), 9, perforation);
}
NcLoc* nc_loc_append_symbol_drill(AppState* app, ListHead* list, std::int32_t x, std::int32_t y,
                                  SymbolInst* instance)
{
    return nc_loc_insert_data(app, list, ncl_last(list), 10, x, y, instance, 0);
}
NcLoc* nc_loc_append_copy(AppState* app, ListHead* list, NcLoc* symbol_drill)
{
    return nc_loc_insert_derived(app, list, ncl_last(list), 11, symbol_drill);
}

// ---- deleting and freeing -------------------------------------------------------

int nc_loc_delete(AppState* app, LayerRec* layer, ListHead* list, NcLoc** loc)
{
    // Without a layer there is no path list. A freed source then only loses the link to its
    // derived hole, which stays in its drill path, and no path is marked as changed.
    return ncl_delete(app, layer ? lyr_nc_paths(layer) : nullptr, list, loc);
}

void nc_loc_free(AppState* app, ListHead* paths, NcLoc** loc)
{
    ncl_free(app, paths, loc);
}

int nc_loc_delete_list(AppState* app, ListHead* paths, ListHead* list)
{
    if (!list)
        return 0;
    // The head is read afresh each time rather than following a saved next pointer, because
    // freeing a source can also remove its derived hole, possibly from this same list.
    while (list->first) {
        auto* l = static_cast<NcLoc*>(list->first);
        if (!ncl_delete(app, paths, list, &l))
            return 0;
    }
    return 1;
}

// The list's head is released even if a deletion failed; the return value is the only sign of
// that.
int nc_loc_list_free(AppState* app, ListHead* paths, ListHead** list)
{
    if (!list || !*list)
        return 0;
    const int ok = nc_loc_delete_list(app, paths, *list);
    lst_free_head(*list);
    *list = nullptr;
    return ok;
}

// ---- walks and predicates -------------------------------------------------------

NcLoc* nc_loc_next_real(NcLoc* loc)
{
    // The search starts at the neighbour, so the location itself is not returned. For an arc
    // followed by two tabs and a vertex the result is the vertex.
    NcLoc* l = loc ? loc->next : nullptr;
    while (l && !ncl_is_real(l))
        l = l->next;
    return l;
}

NcLoc* nc_loc_prev_real(NcLoc* loc)
{
    NcLoc* l = loc ? loc->prev : nullptr;
    while (l && !ncl_is_real(l))
        l = l->prev;
    return l;
}

int nc_loc_next_real_xy(NcLoc* loc, DbPoint* out)
{
    NcLoc* n = nc_loc_next_real(loc);
    return n && out ? nc_loc_pos(n, out) : 0;
}

NcLoc* nc_loc_prev_wrap(ListHead* list, NcLoc* loc)
{
    if (!list || !loc)
        return nullptr;
    if (loc->prev)
        return loc->prev;
    // On a closed route the last location repeats the first, so the one before the first is the
    // last's previous: with A, B, C, D, A' the step back from A gives D. The positions must be
    // equal to the unit, and a list of only two gives null because the step would return to loc.
    auto* last = static_cast<NcLoc*>(list->last);
    if (!last || last == loc || last->x != loc->x || last->y != loc->y)
        return nullptr;
    return last->prev != loc ? last->prev : nullptr;
}

NcLoc* nc_loc_next_wrap(ListHead* list, NcLoc* loc)
{
    if (!list || !loc || !loc->next)
        return nullptr;
    if (loc->next != list->last)
        return loc->next;
    auto* first = static_cast<NcLoc*>(list->first);
    if (first && first != loc && first->x == loc->x && first->y == loc->y)
        return first;
    return nullptr;
}

// Goes by the kind alone. An arc whose data is missing still counts here, while nc_arc_data
// returns null for it, so code that needs the circle must test that pointer as well.
int nc_loc_is_arc(const NcLoc* loc)
{
    return loc && (loc->kind == 2 || loc->kind == 6);
}
int nc_loc_is_plunge(const NcLoc* loc)
{
    return loc && (loc->kind == 5 || loc->kind == 6);
}
int nc_loc_is_vertex(const NcLoc* loc)
{
    return loc && (loc->kind == 0 || loc->kind == 5);
}

// ---- fields ------------------------------------------------------------------------

int nc_loc_pos(const NcLoc* loc, DbPoint* out)
{
    if (!loc || !out)
        return 0;
    // The limit ends the walk after seven steps should links form a ring. A pilot or perforation
    // hole stands where its source stands; without a link it falls back to its own stored
    // position.
    int guard = 0;
    while ((loc->kind == 7 || loc->kind == 9) && loc->link && ++guard < 8)
        loc = loc->link;
    // A symbol copy takes the source's stored point through the placement of the symbol instance.
    // The source is read directly and is not changed, as the conversion works on a local point.
    if (loc->kind == 11 && loc->link) {
        DbPoint p{loc->link->x, loc->link->y};
        if (loc->data)
            sym_inst_place_point(static_cast<SymInst*>(loc->data), &p);
        *out = p;
        return 1;
    }
    *out = DbPoint{loc->x, loc->y};
    return 1;
}

// Writes only the stored coordinates. On a linked derived location this has no effect on its
// position, which is read from the source. No journal entry is made and neighbouring arcs are not
// adjusted.
int nc_loc_set_xy(NcLoc* loc, std::int32_t x, std::int32_t y)
{
    if (!loc)
        return 0;
    loc->x = x;
    loc->y = y;
    return 1;
}

NcArcData* nc_arc_data(NcLoc* loc)
{
    return ncl_has_arc(loc) ? static_cast<NcArcData*>(loc->data) : nullptr;
}
int nc_arc_center(NcLoc* loc, DbPoint* out)
{
    NcArcData* a = nc_arc_data(loc);
    if (!a || !out)
        return 0;
    *out = DbPoint{a->cx, a->cy};
    return 1;
}
std::int32_t nc_arc_radius(NcLoc* loc)
{
    NcArcData* a = nc_arc_data(loc);
    return a ? a->radius : 0;
}
// A result of 0 is also an ordinary direction, so it does not show whether the location is an arc.
int nc_arc_dir(NcLoc* loc)
{
    NcArcData* a = nc_arc_data(loc);
    return a ? a->direction : 0;
}
// Like the radius and direction setters, it writes straight into the location's arc data and does
// not run nc_arc_refresh. The arc may disagree with its ends until that is called.
int nc_arc_set_center(NcLoc* loc, std::int32_t x, std::int32_t y)
{
    NcArcData* a = nc_arc_data(loc);
    if (!a)
        return 0;
    a->cx = x;
    a->cy = y;
    return 1;
}
int nc_arc_set_radius(NcLoc* loc, std::int32_t radius)
{
    NcArcData* a = nc_arc_data(loc);
    if (!a)
        return 0;
    a->radius = radius;
    return 1;
}
int nc_arc_set_dir(NcLoc* loc, int direction)
{
    NcArcData* a = nc_arc_data(loc);
    if (!a)
        return 0;
    a->direction = direction;
    return 1;
}
MillTab* nc_loc_tab_ref(NcLoc* loc)
{
    return loc && (loc->kind == 3 || loc->kind == 8) ? static_cast<MillTab*>(loc->data) : nullptr;
}
int nc_loc_set_tab_ref(NcLoc* loc, MillTab* tab)
{
    if (!loc || (loc->kind != 3 && loc->kind != 8))
        return 0;
    loc->data = tab;
    return 1;
}
// Exchanges the two pointers, so the same call repeated with the same variable restores the former
// state.
int nc_loc_swap_tab(NcLoc* loc, MillTab** tab)
{
    if (!tab || !loc || (loc->kind != 3 && loc->kind != 8))
        return 0;
    MillTab* old = static_cast<MillTab*>(loc->data);
    loc->data = *tab;
    *tab = old;
    return 1;
}
SymbolInst* nc_loc_symbol_ref(NcLoc* loc)
{
    return loc && (loc->kind == 10 || loc->kind == 11) ? static_cast<SymbolInst*>(loc->data) : nullptr;
}
int nc_loc_set_symbol_ref(NcLoc* loc, SymbolInst* instance)
{
    if (!loc || (loc->kind != 10 && loc->kind != 11))
        return 0;
    loc->data = instance;
    return 1;
}
NcLoc* nc_loc_link_of(NcLoc* loc)
{
    return loc && loc->kind >= 5 && loc->kind <= 11 ? loc->link : nullptr;
}

int nc_arc_points(NcLoc* loc, DbPoint* start, DbPoint* end, DbPoint* centre)
{
    NcArcData* a = nc_arc_data(loc);
    NcLoc* e = a ? nc_loc_next_real(loc) : nullptr;
    if (!e)
        return 0;
    DbPoint s{loc->x, loc->y}, t = ncl_pos(e);
    // A non-zero direction swaps the ends, so the arc runs in one fixed sense from start to end
    // whichever way the tool travels. From 0,0 to 10,0 with direction 1, start is 10,0 and end is
    // 0,0.
    if (a->direction) {
        DbPoint k = s;
        s = t;
        t = k;
    }
    if (start)
        *start = s;
    if (end)
        *end = t;
    if (centre)
        *centre = DbPoint{a->cx, a->cy};
    return 1;
}

// ---- copies and moves --------------------------------------------------------------

NcLoc* nc_loc_append_copy_of(AppState* app, ListHead* list, NcLoc* loc)
{
    // Derived holes (7, 9 and 11) are refused because their position depends on a link that a copy
    // would not carry. Copied sources also start without a link, so their derived holes are not
    // duplicated.
    if (!loc || loc->kind == 7 || loc->kind == 9 || loc->kind > 10)
        return nullptr;
    if (NcArcData* a = nc_arc_data(loc))
        return nc_loc_insert_arc(app, list, ncl_last(list), loc->kind, loc->x, loc->y, a->cx, a->cy, a->radius,
                                 a->direction, 0);
    // Reached by an arc kind only when its data is missing; copying it would make another arc
    // without a circle.
    if (loc->kind == 2 || loc->kind == 6)
        return nullptr;
    return nc_loc_insert_data(app, list, ncl_last(list), loc->kind, loc->x, loc->y, loc->data, 0);
}

int nc_loc_list_copy_into(AppState* app, ListHead* target, ListHead* source)
{
    if (!target || !source)
        return 0;
    // Stops at the first location that cannot be copied and leaves the earlier copies in the
    // target. nc_loc_list_dup deletes such a partial list and returns null.
    for (auto* l = static_cast<NcLoc*>(source->first); l; l = l->next)
        if (!nc_loc_append_copy_of(app, target, l))
            return 0;
    return 1;
}

ListHead* nc_loc_list_dup(AppState* app, ListHead* source)
{
    ListHead* list = source ? lst_new_head() : nullptr;
    if (list && !nc_loc_list_copy_into(app, list, source))
        nc_loc_list_free(app, nullptr, &list);
    return list;
}

// Splices the whole chain in one step without copying or journal entries. With 3 and 2 locations
// the target ends with 5 and the source head is left empty, still owned by the caller. An empty
// source also returns 0.
int nc_loc_list_concat(ListHead* target, ListHead* source)
{
    if (!target || !source || !source->first)
        return 0;
    auto* first = static_cast<NcLoc*>(source->first);
    auto* tail = static_cast<NcLoc*>(target->last);
    first->prev = tail;
    if (tail)
        tail->next = first;
    else
        target->first = first;
    target->last = source->last;
    target->count += source->count;
    *source = ListHead{nullptr, nullptr, 0};
    return 1;
}

int nc_loc_detach_copy(NcLoc* loc)
{
    if (!loc || loc->kind != 11)
        return 0;
    // The position must be worked out while the link and instance are still there, as both are
    // needed for it. Afterwards the location is a plain drill hit of kind 1 with that position as
    // its own.
    DbPoint p = ncl_pos(loc);
    loc->x = p.x;
    loc->y = p.y;
    if (loc->link && loc->link->link == loc)
        loc->link->link = nullptr;
    loc->link = nullptr;
    loc->data = nullptr;
    loc->kind = 1;
    return 1;
}

// ---- extents, names, owners ------------------------------------------------------

Box* nc_loc_extents(Box* out, AppState* app, NcLoc* loc, std::int32_t size)
{
    if (!out)
        return out;
    *out = Box{kNclEmpty, -kNclEmpty, -kNclEmpty, kNclEmpty};
    if (!loc || loc->kind < 0 || loc->kind > 11)
        return out;
    // Size is the full width, so half goes to each side; an odd size loses a unit, 101 giving 50.
    const std::int32_t h = size / 2;
    if (loc->kind == 2 || loc->kind == 6) {
        DbPoint s{}, e{}, c{};
        if (nc_arc_points(loc, &s, &e, &c)) {
            geo_arc_extents(out, c.x, c.y, nc_arc_radius(loc), s.x, s.y, e.x, e.y);
            // The first box encloses only the arc's centre line. Squares about its low and high
            // corners then widen it by half the tool on each side, with the same clamping as for a
            // point. An arc with no end or no data is treated as a point.
            const Box arc = *out;
            const Box low = ncl_square(arc.minx, arc.miny, h), high = ncl_square(arc.maxx, arc.maxy, h);
            *out = Box{low.minx, high.maxy, high.maxx, low.miny};
        } else {
            *out = ncl_square(loc->x, loc->y, h);
        }
        return out;
    }
    if (loc->kind == 3) {
        // The empty box is written again so that a failed call cannot leave a partial result.
        if (!nc_tab_extents(app, nc_loc_tab_ref(loc), loc->x, loc->y, size, out))
            *out = Box{kNclEmpty, -kNclEmpty, -kNclEmpty, kNclEmpty};
        return out;
    }
    const DbPoint p = ncl_pos(loc);
    *out = ncl_square(p.x, p.y, h);
    return out;
}

const char* nc_loc_kind_name(LayerRec* layer, NcLoc* loc, int path_kind)
{
    if (!loc || loc->kind < 0 || loc->kind > 11)
        return nullptr;
    const char* unplated = lyr_nc_subtype(layer) == 0 ? "Tented Drill Hole" : "Unplated Drill Hole";
    switch (loc->kind) {
    case 0:
        // A kind 0 location is a vertex only in paths of kinds 1, 5 and 7. Elsewhere it is named
        // as a drill hole, just like kind 1.
        if (path_kind == 1 || path_kind == 5 || path_kind == 7)
            return "Mill Vertex";
        return path_kind == 2 ? "Plated Drill Hole" : unplated;
    case 1: return path_kind == 2 ? "Plated Drill Hole" : unplated;
    case 2: return "Mill Arc";
    case 3: return "Mill Tab";
    case 4: return "Extraction Point";
    case 5: return "Plunge Point";
    case 6: return "Plunge/Mill Arc";
    case 7: return "Mill Pilot Hole";
    case 8: return "Perforation Hole";
    case 9: return "Tab Perforation Hole";
    default: return "Symbol Drill";
    }
}

// Identifies a list by its address, not by its contents. The three lists of a mill path lie inside
// its extension record, so their addresses are compared there; an empty list can still be matched
// to its owner.
NcPath* nc_loc_owner_path(ListHead* paths, ListHead* list)
{
    for (auto* p = paths && list ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        if (p->kind == 1) {
            auto* m = static_cast<NcMillLists*>(p->ext);
            if (m && (list == &m->drawn || list == &m->expanded || list == &m->compensated))
                return p;
        } else if (list == nc_path_locs(p)) {
            return p;
        }
    }
    return nullptr;
}

NcPath* nc_loc_list_owner(AppState* app, ListHead* list)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (NcPath* p = nc_loc_owner_path(lyr_nc_paths(l), list))
            return p;
    return nullptr;
}

ListHead* nc_loc_list_paths(AppState* app, ListHead* list)
{
    for (LayerRec* l = app && app->current_list ? lyr_first(app->current_list) : nullptr; l; l = l->next)
        if (nc_loc_owner_path(lyr_nc_paths(l), list))
            return lyr_nc_paths(l);
    return nullptr;
}

NcPath* nc_layer_loc_path(LayerRec* layer, NcLoc* loc)
{
    ListHead* paths = lyr_nc_paths(layer);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        // For a mill path all three entries are replaced by its own lists. For other kinds the two
        // null entries are passed over.
        ListHead* lists[3] = {nc_path_locs(p), nullptr, nullptr};
        if (p->kind == 1) {
            auto* m = static_cast<NcMillLists*>(p->ext);
            lists[0] = &m->drawn;
            lists[1] = &m->expanded;
            lists[2] = &m->compensated;
        }
        for (ListHead* list : lists)
            if (list && ncl_in_list(list, loc))
                return p;
    }
    return nullptr;
}

// ---- the journal's replays (record kind 46) ----------------------------------------

// Undoing a deletion or redoing a creation. A location whose recorded
// neighbours changed is linked after the recorded previous when that is still
// in the list, else before the recorded next, else at the end.
int nc_loc_restore(ListHead* list, NcLoc* previous, NcLoc* loc, NcLoc* next)
{
    if (!list || !loc || ncl_in_list(list, loc))
        return 0;
    loc->next = loc->prev = nullptr;
    // If A and C were recorded and A has gone, the location goes before C. Recorded without a
    // previous, it returns to the head if its next is still first there or if it had been alone in
    // the list.
    if (previous && ncl_in_list(list, previous))
        ncl_link(list, previous, loc);
    else if (!previous && (!next || list->first == next))
        ncl_link(list, nullptr, loc);
    else if (next && ncl_in_list(list, next))
        ncl_link(list, next->prev, loc);
    else
        ncl_link(list, static_cast<NcLoc*>(list->last), loc);
    return 1;
}

// Undoing a creation or redoing a deletion: the location leaves the list.
int nc_loc_withdraw(ListHead* list, NcLoc* previous, NcLoc* loc)
{
    (void)previous;
    // The location is unlinked but not freed, so nc_loc_restore can later link the same one again.
    return nc_loc_unlink(list, loc);
}

// ---- arcs and routes --------------------------------------------------------------

int nc_arc_refresh(NcLoc* loc)
{
    NcArcData* a = nc_arc_data(loc);
    NcLoc* end = a ? nc_loc_next_real(loc) : nullptr;
    if (!end)
        return 0;
    DbPoint e = ncl_pos(end);
    const std::int32_t d1 = geo_distance(loc->x, loc->y, a->cx, a->cy);
    const std::int32_t d2 = geo_distance(e.x, e.y, a->cx, a->cy);
    // The centre fits when both ends are equally far from it. A difference below 2 units counts as
    // rounding; then only the radius may be corrected. With ends at 0,0 and 20,0, centre 10,0 and
    // radius 13, both distances are 10 and the radius becomes 10.
    const std::int64_t diff = std::llabs(std::int64_t(d1) - d2);
    if (diff < 2) {
        if (std::llabs(std::int64_t(a->radius) - d1) >= 2)
            a->radius = d1;
        return 1;
    }
    DbPoint p1{}, p2{};
    // A centre at the given radius from both ends lies where circles of that radius about the ends
    // cross. Of two crossings the one nearer the old centre is taken, which keeps the arc on its
    // side of the chord. With none, the old centre stands.
    const int n = geo_circle_circle_intersect(loc->x, loc->y, a->radius, e.x, e.y, a->radius, &p1, &p2);
    DbPoint xpt{a->cx, a->cy};
    if (n == 1) {
        xpt = p1;
    } else if (n == 2) {
        const double q1 = geo_distance_sq(p1.x, p1.y, a->cx, a->cy);
        const double q2 = geo_distance_sq(p2.x, p2.y, a->cx, a->cy);
        xpt = q2 < q1 ? p2 : p1;
    }
    // The centre is moved only if the shift is smaller than the disagreement between the ends;
    // otherwise the ends give way.
    if (geo_distance(xpt.x, xpt.y, a->cx, a->cy) < diff) {
        // the radius is the mean of the ends' distances from the moved
        // centre, so the arc passes through its ends and the next run of
        // this rule leaves it as it is
        a->cx = xpt.x;
        a->cy = xpt.y;
        const std::int32_t n1 = geo_distance(loc->x, loc->y, a->cx, a->cy);
        const std::int32_t n2 = geo_distance(e.x, e.y, a->cx, a->cy);
        a->radius = std::int32_t((std::int64_t(n1) + n2) / 2);
        return 1;
    }
    // The centre and radius are kept and both ends are drawn onto the circle. With ends at -10,0
    // and 13,0, centre 0,0 and radius 12, the distances differ by 3 and the nearest fitting centre
    // is no closer than that, so the ends become -12,0 and 12,0.
    ncl_onto_circle(a->cx, a->cy, a->radius, &loc->x, &loc->y);
    ncl_onto_circle(a->cx, a->cy, a->radius, &end->x, &end->y);
    return 1;
}

namespace {

// Merges the leading vertex f into the arc n that starts where it stands.
void ncl_merge_into_arc(AppState* app, ListHead* list, NcLoc* f, NcLoc* n)
{
    // Tabs standing between the two are moved behind the arc so that it becomes the head of the
    // list. Each goes directly after n, so T1, T2 end up as T2, T1.
    while (f->next && f->next != n) {
        NcLoc* between = f->next;
        nc_loc_unlink(list, between);
        ncl_link(list, n, between);
    }
    n->kind = 6;
    // The pilot hole's link is handed to the arc before f is freed; otherwise ncl_free would clear
    // the hole's link and it would lose its position.
    if (f->link) {
        n->link = f->link;
        f->link->link = n;
        f->link = nullptr;
    }
    nc_loc_unlink(list, f);
    ncl_free(app, nullptr, &f);
}

}  // namespace

int nc_mill_mark_ends(AppState* app, NcPath* path)
{
    ListHead* list = nc_mill_drawn_locs(path);
    auto* f = list ? static_cast<NcLoc*>(list->first) : nullptr;
    if (!f)
        return 0;
    NcLoc* n = nc_loc_next_real(f);
    // The arc must start exactly where the first location stands. The two then describe one point,
    // and the route can begin with a single plunging arc.
    const bool arc_on_f = n && nc_loc_is_arc(n) && n->x == f->x && n->y == f->y;
    if (f->kind == 5) {
        if (arc_on_f)
            ncl_merge_into_arc(app, list, f, n);
    } else if (f->kind == 0) {
        if (arc_on_f)
            ncl_merge_into_arc(app, list, f, n);
        else
            f->kind = 5;
    } else if (f->kind == 2) {
        f->kind = 6;
    } else if (f->kind != 6) {
        // A route that starts with some other kind, such as a tab, gets a separate plunge point in
        // front of it at the same place.
        if (!nc_loc_insert_after(app, list, nullptr, 5, f->x, f->y))
            return 0;
    }
    auto* last = static_cast<NcLoc*>(list->last);
    // A lone location stays a plunge and is not turned into an extraction.
    if (last && list->count > 1) {
        // the path's end runs nowhere further: an arc there (its end record
        // damaged or missing) goes with its arc kind
        if (nc_loc_is_arc(last) && last->data) {
            // The arc data must be freed before the kind changes, since ncl_free releases it only
            // for kinds 2 and 6.
            mem_free(last->data, sizeof(NcArcData));
            last->data = nullptr;
        }
        last->kind = 4;
    }
    return 1;
}

// ---- whether a route closes ----------------------------------------------------------

namespace {

// Crossings need not fall on whole units, so the geometry is held in doubles. For an arc, ncl_meet
// uses the full circle and not just the part between its ends.
struct NclElement {
    bool arc;
    double x0, y0, x1, y1;      // a segment's ends
    double cx, cy, r;           // an arc's circle
};

// The segment or arc that starts at a location; false when none follows.
bool ncl_element(NcLoc* at, NclElement* out)
{
    NcLoc* next = nc_loc_next_real(at);
    if (!at || !next)
        return false;
    const DbPoint a = ncl_pos(at), b = ncl_pos(next);
    if (NcArcData* d = nc_arc_data(at)) {
        *out = NclElement{true, double(a.x), double(a.y), double(b.x), double(b.y), double(d->cx), double(d->cy),
                          double(d->radius)};
        return true;
    }
    *out = NclElement{false, double(a.x), double(a.y), double(b.x), double(b.y), 0, 0, 0};
    return true;
}

// Crossings of the line through a segment with a circle.
int ncl_line_circle(const NclElement& s, double cx, double cy, double r, double* xs, double* ys)
{
    // The points are start + t * (dx, dy), with t from a quadratic and not limited to 0..1, so
    // crossings beyond the segment count too. For 0,0 to 10,0 and a circle of radius 5 about 20,0,
    // t is 1.5 and 2.5, giving x = 15 and 25.
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double a = dx * dx + dy * dy;
    if (a == 0)
        return 0;
    const double fx = s.x0 - cx, fy = s.y0 - cy;
    const double b = 2 * (fx * dx + fy * dy), c = fx * fx + fy * fy - r * r;
    const double disc = b * b - 4 * a * c;
    if (disc < 0)
        return 0;
    const double root = std::sqrt(disc);
    const double t[2] = {(-b - root) / (2 * a), (-b + root) / (2 * a)};
    const int n = disc == 0 ? 1 : 2;
    for (int i = 0; i < n; ++i) {
        xs[i] = s.x0 + t[i] * dx;
        ys[i] = s.y0 + t[i] * dy;
    }
    return n;
}

int ncl_circle_circle(const NclElement& p, const NclElement& q, double* xs, double* ys)
{
    const double dx = q.cx - p.cx, dy = q.cy - p.cy;
    const double d = std::hypot(dx, dy);
    // Rejects shared centres, which would divide by zero, and circles that are too far apart or
    // lie one inside the other.
    if (d == 0 || d > p.r + q.r || d < std::fabs(p.r - q.r))
        return 0;
    // Here a is the distance from the first centre to the common chord and h is half the chord.
    // Radii of 5 about 0,0 and 6,0 give a = 3 and h = 4, hence 3,-4 and 3,4. The lower bound of 0
    // keeps rounding at a touching point from putting a negative number under the root.
    const double a = (p.r * p.r - q.r * q.r + d * d) / (2 * d);
    const double h = std::sqrt(std::max(0.0, p.r * p.r - a * a));
    const double mx = p.cx + a * dx / d, my = p.cy + a * dy / d;
    xs[0] = mx + h * dy / d;
    ys[0] = my - h * dx / d;
    xs[1] = mx - h * dy / d;
    ys[1] = my + h * dx / d;
    return h == 0 ? 1 : 2;
}

// Where the first and last elements meet, the crossing nearer to both ends
// chosen (the second on a tie); false when they do not.
bool ncl_meet(const NclElement& e1, const NclElement& e2, DbPoint s, DbPoint e, double* x, double* y)
{
    double xs[2] = {0, 0}, ys[2] = {0, 0};
    int n = 0;
    if (!e1.arc && !e2.arc) {
        const double ax = e1.x1 - e1.x0, ay = e1.y1 - e1.y0, bx = e2.x1 - e2.x0, by = e2.y1 - e2.y0;
        const double den = ax * by - ay * bx;
        // Parallel lines have no single crossing, so a route whose first and last segments run
        // along one line is not reported as closed.
        if (den == 0)
            return false;
        const double t = ((e2.x0 - e1.x0) * by - (e2.y0 - e1.y0) * bx) / den;
        *x = e1.x0 + t * ax;
        *y = e1.y0 + t * ay;
        return true;
    }
    if (e1.arc && e2.arc) {
        // Circles about the same centre have no distinct crossing, so the route's start stands in
        // for it. The caller then effectively checks only how far the end is from the start.
        if (e1.cx == e2.cx && e1.cy == e2.cy) {
            *x = s.x;
            *y = s.y;
            return true;
        }
        n = ncl_circle_circle(e1, e2, xs, ys);
    } else {
        const NclElement& seg = e1.arc ? e2 : e1;
        const NclElement& arc = e1.arc ? e1 : e2;
        n = ncl_line_circle(seg, arc.cx, arc.cy, arc.r, xs, ys);
    }
    if (n == 0)
        return false;
    int pick = 0;
    if (n == 2) {
        const double d0 = std::hypot(xs[0] - s.x, ys[0] - s.y) + std::hypot(xs[0] - e.x, ys[0] - e.y);
        const double d1 = std::hypot(xs[1] - s.x, ys[1] - s.y) + std::hypot(xs[1] - e.x, ys[1] - e.y);
        pick = d1 <= d0 ? 1 : 0;
    }
    *x = xs[pick];
    *y = ys[pick];
    return true;
}

// Compares each axis separately, so the tolerance is a square and its edge counts as near. The
// differences are taken in 64 bits because those of distant 32-bit coordinates could overflow.
bool ncl_near(DbPoint a, DbPoint b, std::int32_t tol)
{
    return std::llabs(std::int64_t(a.x) - b.x) <= tol && std::llabs(std::int64_t(a.y) - b.y) <= tol;
}

// Whether a point lies within the tolerance of the segment or arc that starts
// at a location.
bool ncl_on_element(DbPoint p, NcLoc* at, std::int32_t tol)
{
    NcLoc* next = nc_loc_next_real(at);
    if (!next)
        return false;
    if (nc_loc_is_arc(at)) {
        DbPoint s{}, e{}, c{};
        if (!nc_arc_points(at, &s, &e, &c))
            return false;
        const ArcGeom arc{c.x, c.y, s.x, s.y, e.x, e.y};
        DbPoint foot{};
        return std::abs(geo_point_arc_distance(p.x, p.y, &arc, &foot)) <= tol;
    }
    const DbPoint a = ncl_pos(at), b = ncl_pos(next);
    return geo_point_segment_distance(p.x, p.y, a.x, a.y, b.x, b.y, 1, nullptr) <= tol;
}

}  // namespace

// Returns 0 for an open route, 1 when the first and last locations meet, 2 when the start meets
// the last element before its end, and 3 when the end meets the first element past its start. The
// path is only read.
int nc_mill_closure(NcPath* path, std::int32_t tol)
{
    ListHead* list = nc_mill_drawn_locs(path);
    if (!list || list->count < 3)
        return 0;
    auto* f = static_cast<NcLoc*>(list->first);
    auto* l = static_cast<NcLoc*>(list->last);
    NcLoc* n = nc_loc_next_real(f);
    NcLoc* p = nc_loc_prev_real(l);
    if (!n || !p)
        return 0;
    const DbPoint fp = ncl_pos(f), lp = ncl_pos(l), np = ncl_pos(n), pp = ncl_pos(p);
    int candidate = 0;
    // Three locations allow just two elements, so closure here means a full circle: an arc whose
    // next location stands where it started. It gives 2 if the circle comes first and 3 if it
    // follows a lead-in.
    if (list->count == 3) {
        if (nc_loc_is_arc(f)) {
            candidate = ncl_near(np, fp, tol) ? 2 : 0;
        } else if (nc_loc_is_arc(n)) {
            NcLoc* m = nc_loc_next_real(n);
            candidate = m && ncl_near(np, ncl_pos(m), tol) ? 3 : 0;
        }
    } else if (ncl_near(fp, lp, tol)) {
        candidate = 1;
    } else if (ncl_near(fp, pp, tol) || ncl_on_element(fp, p, tol)) {
        // The tests run in order, so coinciding ends win over an overlap. Here the start lies on
        // the last element, or at its beginning, meaning the tool passed its starting point before
        // leaving.
        candidate = 2;
    } else if (ncl_near(lp, np, tol) || ncl_on_element(lp, f, tol)) {
        candidate = 3;
    }
    NclElement first{}, last{};
    if (!candidate || !ncl_element(f, &first) || !ncl_element(p, &last))
        return 0;
    double x = 0, y = 0;
    if (!ncl_meet(first, last, fp, lp, &x, &y))
        return 0;
    // Being near is not enough: the first and last elements, extended if need be, must cross
    // within the tolerance of both ends. With ends 0,0 and 6,0 and a crossing at 3,4 both
    // distances are 5, so a tolerance of 6 passes and one of 5 does not. A tolerance of 0 closes
    // nothing.
    const bool ok = std::hypot(x - fp.x, y - fp.y) < tol && std::hypot(x - lp.x, y - lp.y) < tol;
    return ok ? candidate : 0;
}

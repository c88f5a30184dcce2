// Single symbol drills (SymDrillHit): a point with its drill specification
// and drill type, kept in a symbol's drill list; created and deleted through
// the undo journal (kind 52).
#include "display/symbols/symbols.h"

#include <cstring>

#include "frame/frame.h"
#include "model/records.h"

// Adds, removes, copies and marks drill records in a singly linked list whose head the caller
// supplies. sym_hit_add appends a zeroed record and reports it to the journal with its
// predecessor; sym_hit_remove reports both neighbours, so the relink and unlink functions can work
// from given positions instead of searching. Copying and bulk removal go through these two, which
// gives one journal call per hit.
SymDrillHit* sym_hit_add(AppState* app, ListHead* list, std::int32_t x, std::int32_t y, const DrillSpec* spec,
                               int plated)
{
    if (!list)
        return nullptr;
    auto* hit = static_cast<SymDrillHit*>(mem_alloc(sizeof(SymDrillHit)));
    if (!hit)
        return nullptr;
    std::memset(hit, 0, sizeof(SymDrillHit));
    hit->x = x;
    hit->y = y;
    if (spec)
        hit->spec = *spec;
    hit->plated = plated;
    SymDrillHit* prev = slist_append(list, hit);
    undo_record(app, kUndoCreated, kUndoSymDrillHit, list, hit, prev, nullptr);
    return hit;
}

void sym_drill_hit_free(SymDrillHit* hit)
{
    if (hit)
        mem_free(hit, sizeof(SymDrillHit));
}

SymDrillHit* sym_hit_remove(AppState* app, ListHead* list, SymDrillHit* hit)
{
    if (!list || !hit)
        return nullptr;
    sym_hit_clear_highlight(hit);
    SymDrillHit* prev = slist_prev_of(list, hit);
    SymDrillHit* next = hit->next;
    slist_unlink_at(list, prev, next);
    // A nonzero result leaves the hit allocated for the journal entry; on zero nothing else keeps
    // it, so it is freed here. next was read earlier because hit may be gone by now.
    if (!undo_record(app, kUndoDeleted, kUndoSymDrillHit, list, hit, prev, next))
        sym_drill_hit_free(hit);
    return next;
}

int sym_hit_relink(ListHead* list, SymDrillHit* hit, SymDrillHit* prev, SymDrillHit* next)
{
    if (!list || !hit)
        return 0;
    slist_relink(list, hit, prev, next);
    return 1;
}

int sym_drill_hit_unlink_at(ListHead* list, SymDrillHit* hit, SymDrillHit* prev, SymDrillHit* next)
{
    if (!list || !hit)
        return 0;
    slist_unlink_at(list, prev, next);
    return 1;
}

// Exchanges the contents of a drill with its journal copy; the links stay.
int sym_drill_hit_swap(SymDrillHit* hit, SymDrillHit* copy)
{
    if (!hit || !copy)
        return 0;
    // With hit linked to A and copy linked to B, the exchange leaves hit with the copy's values
    // but still linked to A, and copy with the old values and B. A second call restores both.
    SymDrillHit keep = *hit;
    *hit = *copy;
    hit->next = keep.next;
    keep.next = copy->next;
    *copy = keep;
    return 1;
}

SymDrillHit* sym_drill_hit_next(SymDrillHit* hit) { return hit ? hit->next : nullptr; }

DrillSpec* sym_drill_hit_spec(SymDrillHit* hit) { return hit ? &hit->spec : nullptr; }

int sym_drill_hit_xy(SymDrillHit* hit, std::int32_t* xy)
{
    if (!hit || !xy)
        return 0;
    xy[0] = hit->x;
    xy[1] = hit->y;
    return 1;
}

int sym_hit_highlighted(SymDrillHit* hit) { return hit ? rec_flag_high(hit->flags) : 0; }

int sym_hit_set_highlight(SymDrillHit* hit)
{
    if (!hit)
        return 0;
    hit->flags = rec_flag_set_high(hit->flags);
    return 1;
}

int sym_hit_clear_highlight(SymDrillHit* hit)
{
    if (!hit)
        return 0;
    hit->flags = rec_flag_low7(hit->flags);
    return 1;
}

int sym_hit_copy_all(AppState* app, ListHead* from, ListHead* to)
{
    if (!from || !to)
        return 0;
    for (auto* h = static_cast<SymDrillHit*>(from->first); h; h = h->next)
        sym_hit_add(app, to, h->x, h->y, &h->spec, h->plated);
    return 1;
}

int sym_hit_remove_all(AppState* app, ListHead* list)
{
    if (!list)
        return 0;
    // Steps by the returned successor, since h may already be freed.
    for (auto* h = static_cast<SymDrillHit*>(list->first); h;)
        h = sym_hit_remove(app, list, h);
    return 1;
}

int sym_hits_free(AppState* app, ListHead** list)
{
    if (!list || !*list)
        return 0;
    // Recording is off during the removal because the list head is freed right after, and a
    // journal entry would still refer to it.
    undo_push_recording(0);
    sym_hit_remove_all(app, *list);
    undo_pop_recording();
    mem_free(*list, sizeof(ListHead));
    *list = nullptr;
    return 1;
}

// Alignment pins and tooling origins: the design's point list, the record's
// constructor with its automatic numbering, the limits tested when points
// are added, deletion and "alignpt_clear@", and the journal's list hooks.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/display.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nced/nced.h"
#include "poly/poly.h"
#include "testfix/testfix.h"

// Keeps the linked lists of alignment points: picks the list that belongs to the current editor,
// creates and numbers points, answers limit and lookup questions, and deletes them with or without
// undo. Kind 1 is an alignment pin, which belongs to a side and has a number; kinds 2 and 3 are
// tooling origins, counted without regard to side. Ownership is the point to watch: a deleted
// point passes to the undo record if one is made and is freed at once if not. Most routines accept
// a null list and treat it as empty.
ListHead* tf_align_pin_list(AppState* app)
{
    if (!app)
        return nullptr;
    // The NC editor uses the panel's list only in panel mode; otherwise it falls through to the
    // design's list, like the other editors.
    if (app->current_editor == kEditorPanel || (app->current_editor == kEditorNc && nced_panel_mode(app)))
        return pnl_align_pins(app->panel);
    return app->design ? app->design->align_pins : nullptr;
}

// Draws the current editor's points and returns the sum of what the drawing calls report.
int tf_align_points_draw(AppState* app)
{
    ListHead* list = tf_align_pin_list(app);
    int n = 0;
    for (auto* p = list ? static_cast<AlignPin*>(list->first) : nullptr; p; p = p->next)
        n += draw_align_point(app, p, 0);
    return n;
}

// Appends a point and records its creation for undo. It does not check the limits, so callers have
// to ask align_pin_limit_reached first. Returns null only when there is no list.
AlignPin* align_pin_new(AppState* app, ListHead* list, int kind, int side, int number, std::int32_t x,
                        std::int32_t y)
{
    if (!list)
        return nullptr;
    // -1 asks for automatic numbering. A pin gets the highest number on its own side plus one:
    // with 1 and 3 present the new one is 4, so gaps are not filled, and the first on a side is 1.
    // Tooling origins get 0.
    if (number == -1) {
        number = 0;
        if (kind == 1) {
            for (auto* p = static_cast<AlignPin*>(list->first); p; p = p->next)
                if (p->kind == 1 && p->side == side && p->number > number)
                    number = p->number;
            ++number;
        }
    }
    auto* pin = static_cast<AlignPin*>(mem_alloc_or_die(sizeof(AlignPin)));
    std::memset(pin, 0, sizeof(AlignPin));
    pin->kind = kind;
    pin->side = side;
    pin->number = number;
    pin->x = x;
    pin->y = y;
    AlignPin* prev = slist_append(list, pin);
    undo_record(app, kUndoCreated, kUndoAlignPin, list, pin, prev, nullptr);
    return pin;
}

// Copies out the fields asked for; a null pointer skips its field. With a null pin the outputs are
// left as they were, so the caller should set them beforehand.
void align_pin_get(AlignPin* pin, int* kind, int* side, int* number, std::int32_t* x, std::int32_t* y)
{
    if (!pin)
        return;
    if (kind)
        *kind = pin->kind;
    if (side)
        *side = pin->side;
    if (number)
        *number = pin->number;
    if (x)
        *x = pin->x;
    if (y)
        *y = pin->y;
}

// Frees the points without recording undo and leaves the head empty and usable. Nothing may refer
// to the points afterwards.
void align_pin_list_free_points(ListHead* list)
{
    if (!list)
        return;
    for (auto* p = static_cast<AlignPin*>(list->first); p;) {
        // Read before the free, because p is gone after it.
        AlignPin* next = p->next;
        tf_align_pin_free(p);
        p = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
}

void align_pin_undo_relink(ListHead* list, AlignPin* pin, AlignPin* prev, AlignPin* next)
{
    if (list && pin)
        slist_relink(list, pin, prev, next);
}

// The place is given by the two neighbours alone; pin is only tested for null. The neighbours must
// therefore be the ones that really surround it in the list at that moment.
void align_pin_undo_unlink(ListHead* list, AlignPin* pin, AlignPin* prev, AlignPin* next)
{
    if (list && pin)
        slist_unlink_at(list, prev, next);
}

// Does not unlink, so the pin must already be out of its list. The size given must match the one
// used at allocation.
void tf_align_pin_free(AlignPin* pin)
{
    if (pin)
        mem_free(pin, sizeof(AlignPin));
}

int tf_align_pin_xy(AlignPin* pin, std::int32_t* xy)
{
    if (!pin || !xy)
        return 0;
    xy[0] = pin->x;
    xy[1] = pin->y;
    return 1;
}

AlignPin* tf_align_pin_next(AlignPin* pin) { return pin ? pin->next : nullptr; }
int tf_align_pin_kind(AlignPin* pin) { return pin ? pin->kind : 0; }

// Answers for the current editor's list, not for a list the caller holds. For kind 1 only pins on
// the given side count, so three on one side leave the other side open; kinds 2 and 3 ignore the
// side, and other kinds have no limit.
int align_pin_limit_reached(AppState* app, int kind, int side)
{
    ListHead* list = tf_align_pin_list(app);
    int count = 0;
    for (auto* p = list ? static_cast<AlignPin*>(list->first) : nullptr; p; p = p->next)
        if (p->kind == kind && (kind != 1 || p->side == side))
            ++count;
    // three alignment pins per side; one mill and one drill tooling origin
    if (kind == 1)
        return count >= 3 ? 1 : 0;
    if (kind == 2 || kind == 3)
        return count >= 1 ? 1 : 0;
    return 0;
}

int align_pin_exists(AppState* app, int kind, int side)
{
    ListHead* list = tf_align_pin_list(app);
    for (auto* p = list ? static_cast<AlignPin*>(list->first) : nullptr; p; p = p->next)
        if (p->kind == kind && (kind != 1 || p->side == side))
            return 1;
    return 0;
}

// Pass null to start at the head and the previous result to go on. The point passed in must still
// be linked, since the search continues from its next pointer.
AlignPin* align_pin_next_of_kind(ListHead* list, int kind, AlignPin* after)
{
    auto* p = after ? after->next : list ? static_cast<AlignPin*>(list->first) : nullptr;
    for (; p; p = p->next)
        if (p->kind == kind)
            return p;
    return nullptr;
}

// Writes up to count pins of one side as "x y " pairs on one line. Returns 0 only when a write
// fails; finding fewer pins than count still returns 1. swap_y negates y and does not exchange the
// axes.
int align_pin_write_probot(std::FILE* f, AlignPin* first, int side, int count, int swap_y)
{
    int n = 0;
    for (AlignPin* p = first; p && n < count; p = p->next) {
        if (p->kind != 1 || p->side != side)
            continue;
        // converted exactly: mils x 100, the fraction dropped toward zero
        const long x = long(std::trunc(unit_from_db(p->x, 0) * 100.0));
        const long y = long(std::trunc(unit_from_db(p->y, 0) * 100.0));
        if (std::fprintf(f, "%ld %ld ", x, swap_y ? -y : y) < 0)
            return 0;
        ++n;
    }
    return 1;
}

// Returns the following point so that a loop can delete as it walks.
AlignPin* align_pin_delete(AppState* app, ListHead* list, AlignPin* pin)
{
    if (!list || !pin)
        return nullptr;
    AlignPin* prev = slist_prev_of(list, pin);
    AlignPin* next = pin->next;
    slist_unlink_at(list, prev, next);
    // A recorded deletion leaves the point with the undo record, which needs it for a relink. Only
    // when nothing was recorded is it freed here; freeing it in both cases would leave undo with a
    // dead pointer.
    if (!undo_record(app, kUndoDeleted, kUndoAlignPin, list, pin, prev, next))
        tf_align_pin_free(pin);
    return next;
}

// Goes through align_pin_delete, so each removal can be recorded for undo, unlike
// align_pin_list_free_points.
void align_pin_list_clear(AppState* app, ListHead* list)
{
    for (auto* p = list ? static_cast<AlignPin*>(list->first) : nullptr; p;)
        p = align_pin_delete(app, list, p);
}

// Frees the head too, so the caller must drop its pointer to the list.
void align_pin_list_free(AppState* app, ListHead* list)
{
    if (!list)
        return;
    align_pin_list_clear(app, list);
    lst_free_head(list);
}

int mc_alignpt_clear(AppState* app, ListHead* align_pins)
{
    // the design's points are erased from the screen, then the alignment
    // pins go for good: tooling origins stay
    ListHead* design = app && app->design ? app->design->align_pins : nullptr;
    for (auto* p = design ? static_cast<AlignPin*>(design->first) : nullptr; p; p = p->next)
        draw_align_point(app, p, 6);
    // The loop below frees pins directly, so no undo step may still refer to them. This call has
    // to come before it and be matched by undo_pop_recording on the way out.
    undo_suspend_and_clear(app);
    // Works on the list passed in, whereas the drawing above used the design's list. A null list
    // removes nothing and the result is still 1.
    for (auto* p = align_pins ? static_cast<AlignPin*>(align_pins->first) : nullptr; p;) {
        if (p->kind != 1) {
            p = p->next;
            continue;
        }
        AlignPin* prev = slist_prev_of(align_pins, p);
        AlignPin* next = p->next;
        slist_unlink_at(align_pins, prev, next);
        tf_align_pin_free(p);
        p = next;
    }
    undo_pop_recording();
    return 1;
}

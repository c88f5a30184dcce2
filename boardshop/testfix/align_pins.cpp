// Alignment pins and tooling origins: the design's point list, the record's
// constructor with its automatic numbering, and the journal's list hooks.
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "testfix/testfix.h"

ListHead* tf_align_pin_list(AppState* app) { return app && app->design ? app->design->align_pins : nullptr; }

AlignPin* align_pin_new(AppState* app, ListHead* list, int kind, int side, int number, std::int32_t x,
                        std::int32_t y)
{
    if (!list)
        return nullptr;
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

void align_pin_list_free_points(ListHead* list)
{
    if (!list)
        return;
    for (auto* p = static_cast<AlignPin*>(list->first); p;) {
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

void align_pin_undo_unlink(ListHead* list, AlignPin* pin, AlignPin* prev, AlignPin* next)
{
    if (list && pin)
        slist_unlink_at(list, prev, next);
}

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

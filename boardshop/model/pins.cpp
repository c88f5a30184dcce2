// Component pins (CompPin): surface pins with one D-code and padstack pins,
// kept in pin lists of footprints and components; creation and deletion
// through the undo journal, names, numbers and the aperture on a layer.
#include "checks/checks.h"
#include "frame/frame.h"
#include "model/records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPinsPinNameChars = 7;  // the name field holds 7 characters and a zero

void put_name(CompPin* pin, const char* text)
{
    std::snprintf(pin->name, sizeof pin->name, "%.*s", kPinsPinNameChars, text ? text : "");
}

// The saved fields of a changed pin (with its padstack in the record).
struct PinChangeCopy {
    std::int32_t smt_dcode;
    std::int32_t pin_id;
};

}  // namespace

ListHead* pin_list_new() { return lst_new_counted(); }

CompPin* pin_create(AppState* app, ListHead* list, Padstack* padstack, std::int32_t x, std::int32_t y, int kind,
                    int smt_dcode, int side, const char* name)
{
    if (!list)
        return nullptr;
    auto* p = static_cast<CompPin*>(mem_alloc_or_die(sizeof(CompPin)));
    std::memset(p, 0, sizeof(CompPin));
    p->pst_number = padstack ? padstack->number : 0;
    p->x = x;
    p->y = y;
    p->kind = std::uint8_t(kind);
    p->smt_dcode = smt_dcode;
    p->side = std::uint8_t(side);
    p->padstack = padstack;
    if (name) {
        put_name(p, name);
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%d", pin_next_free_number(list));
        put_name(p, number);
    }
    CompPin* prev = slist_append(list, p);
    undo_record(app, kUndoCreated, kUndoCompPin, list, p, prev, nullptr);
    return p;
}

void pin_free(CompPin* pin)
{
    if (pin)
        mem_free(pin, sizeof(CompPin));
}

CompPin* pin_delete(AppState* app, ListHead* list, CompPin* pin)
{
    if (!list || !pin)
        return nullptr;
    if (pin->net)
        net_remove_pin(app, pin->net, pin);
    pin_unhighlight(pin);
    CompPin* prev = slist_prev_of(list, pin);
    CompPin* next = pin->next;
    slist_unlink_at(list, prev, next);
    if (!undo_record(app, kUndoDeleted, kUndoCompPin, list, pin, prev, next))
        pin_free(pin);
    return next;
}

int pin_list_relink(ListHead* list, CompPin* pin, CompPin* prev, CompPin* next)
{
    if (!list || !pin)
        return 0;
    slist_relink(list, pin, prev, next);
    return 1;
}

int pin_list_unlink_between(ListHead* list, CompPin* pin, CompPin* prev, CompPin* next)
{
    if (!list || !pin)
        return 0;
    slist_unlink_at(list, prev, next);
    return 1;
}

// Journal support of changed pins: the padstack travels in the record, the
// D-code and number in a copy.
void* pin_change_copy_new(CompPin* pin)
{
    if (!pin)
        return nullptr;
    auto* c = static_cast<PinChangeCopy*>(mem_alloc(sizeof(PinChangeCopy)));
    if (c)
        *c = PinChangeCopy{pin->smt_dcode, pin->pin_id};
    return c;
}

int pin_swap_change(CompPin* pin, Padstack** padstack, void* copy)
{
    if (!pin || !padstack || !copy)
        return 0;
    Padstack* now = pin->padstack;
    pin->padstack = *padstack;
    *padstack = now;
    auto* c = static_cast<PinChangeCopy*>(copy);
    PinChangeCopy saved{pin->smt_dcode, pin->pin_id};
    pin->smt_dcode = c->smt_dcode;
    pin->pin_id = c->pin_id;
    *c = saved;
    return 1;
}

void pin_change_copy_free(void* copy)
{
    if (copy)
        mem_free(copy, sizeof(PinChangeCopy));
}

// ---- fields ---------------------------------------------------------------------

Padstack* pin_padstack(CompPin* pin) { return pin ? pin->padstack : nullptr; }

int pin_get(CompPin* pin, Padstack** padstack, DbPoint* location)
{
    if (!pin)
        return 0;
    if (padstack)
        *padstack = pin->padstack;
    if (location)
        *location = DbPoint{pin->x, pin->y};
    return 1;
}

int pin_kind(CompPin* pin) { return pin ? pin->kind : 0; }
int pin_smt_side(CompPin* pin) { return pin ? pin->side : 0; }

CompPin* pin_set_side(CompPin* pin, int side)
{
    if (pin)
        pin->side = std::uint8_t(side);
    return pin;
}

int pin_is_highlighted(CompPin* pin) { return pin ? rec_flag_high(pin->flags) : 0; }

CompPin* pin_highlight(CompPin* pin)
{
    if (pin)
        pin->flags = rec_flag_set_high(pin->flags);
    return pin;
}

CompPin* pin_unhighlight(CompPin* pin)
{
    if (pin)
        pin->flags = rec_flag_low7(pin->flags);
    return pin;
}

// Longer names are cut: the field keeps 7 characters and its zero.
int pin_set_name(CompPin* pin, const char* text)
{
    if (!pin || !text)
        return 0;
    put_name(pin, text);
    return 1;
}

const char* pin_name(CompPin* pin) { return pin ? pin->name : nullptr; }

CompPin* pin_set_smt_dcode(CompPin* pin, int dcode)
{
    if (!pin)
        return nullptr;
    if (pin->kind == 2)
        pin->side = 0;
    pin->kind = 1;
    pin->smt_dcode = dcode;
    pin->padstack = nullptr;
    return pin;
}

CompPin* pin_set_padstack(CompPin* pin, Padstack* padstack)
{
    if (!pin)
        return nullptr;
    pin->kind = 2;
    pin->smt_dcode = -1;
    pin->side = 0;
    pin->padstack = padstack;
    // the design file stores a pin's padstack by this number
    if (padstack)
        pin->pst_number = padstack->number;
    return pin;
}

int pin_dcode_on_layer(CompPin* pin, LayerRec* layer)
{
    if (!pin || !layer)
        return -1;
    if (pin->kind == 2)
        return pst_dcode_of_layer(pin->padstack, layer);
    int type = lyr_type(layer);
    if ((pin->side == 1 && type == 3) || (pin->side == 0 && type == 0))
        return pin->smt_dcode;
    return -1;
}

int pin_dcode_on_layer_placed(AppState*, Component* component, CompPin* pin, LayerRec* layer)
{
    if (!layer)
        return -1;
    if (component && component->mirror)
        layer = lyr_partner(layer);
    return pin_dcode_on_layer(pin, layer);
}

LayerRec* pin_outer_layer(AppState* app, int mirrored, CompPin* pin)
{
    if (!app || !pin)
        return nullptr;
    bool agree = (pin->side == 0) == (mirrored == 0);
    return agree ? lyr_first_top(app->current_list) : lyr_first_bottom(app->current_list);
}

LayerRec* pin_smt_layer(AppState* app, Component* component, CompPin* pin)
{
    return pin_outer_layer(app, component ? component->mirror : 0, pin);
}

// ---- numbers ----------------------------------------------------------------------

std::int32_t pin_assign_id(AppState* app, CompPin* pin)
{
    if (!pin)
        return 0;
    pin->pin_id = dsn_counter_next(app, kDsnPinCounter);
    return pin->pin_id;
}

int pin_id_raise(AppState* app, std::int32_t id)
{
    dsn_counter_raise(app, kDsnPinCounter, id);
    return 1;
}

int pin_id_reset(AppState* app) { return dsn_word40_clear(app); }

CompPin* pin_find_by_id(ListHead* list, std::int32_t id)
{
    if (!list || id == 0)
        return nullptr;
    for (auto* p = static_cast<CompPin*>(list->first); p; p = p->next)
        if (p->pin_id == id)
            return p;
    return nullptr;
}

CompPin* pin_find_by_id_in_design(AppState* app, std::int32_t id)
{
    for (Component* c = cmp_first(app); c; c = cmp_next(c))
        if (CompPin* p = pin_find_by_id(cmp_pins(c), id))
            return p;
    return nullptr;
}

CompPin* pin_nth(ListHead* list, int index)
{
    if (!list || index < 0)
        return nullptr;
    auto* p = static_cast<CompPin*>(list->first);
    for (int i = 0; p && i < index; ++i)
        p = p->next;
    return p;
}

// The smallest number from 1 up that no pin name starts with, reading the
// pins' leading numbers in ascending order. A name without a leading number
// repeats the number read before it; the first pin's gives none.
int pin_next_free_number(ListHead* list)
{
    int count = 0;
    for (auto* p = list ? static_cast<CompPin*>(list->first) : nullptr; p; p = p->next)
        ++count;
    if (count == 0)
        return 1;
    auto* values = static_cast<int*>(mem_scratch_alloc(std::uint32_t(count * sizeof(int))));
    if (!values)
        return 1;
    int n_values = 0;
    bool have_last = false;
    int last = 0;
    for (auto* p = static_cast<CompPin*>(list->first); p; p = p->next) {
        int v = 0;
        if (std::sscanf(p->name, "%d", &v) == 1) {
            last = v;
            have_last = true;
        } else if (!have_last) {
            continue;
        }
        // insertion after equal values keeps the list ascending
        int at = n_values;
        while (at > 0 && values[at - 1] > last) {
            values[at] = values[at - 1];
            --at;
        }
        values[at] = last;
        ++n_values;
    }
    int n = 1;
    for (int i = 0; i < n_values && values[i] <= n; ++i)
        ++n;
    mem_scratch_free(values, std::uint32_t(count * sizeof(int)));
    return n;
}

void pin_name_next(char* name)
{
    if (!name)
        return;
    // a leading number goes up by one, the rest kept ("%d%s"); a name that
    // starts otherwise counts up its last run of digits, or gets "0"
    const std::size_t n = std::strlen(name);
    std::size_t digits = 0;
    while (digits < n && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    char out[32];
    if (digits > 0) {
        std::snprintf(out, sizeof out, "%ld%s", std::strtol(name, nullptr, 10) + 1, name + digits);
    } else {
        std::size_t end = n;
        while (end > 0 && !(name[end - 1] >= '0' && name[end - 1] <= '9'))
            --end;
        std::size_t begin = end;
        while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9')
            --begin;
        if (begin == end)
            std::snprintf(out, sizeof out, "%s0", name);
        else
            std::snprintf(out, sizeof out, "%.*s%ld%s", int(begin), name,
                          std::strtol(name + begin, nullptr, 10) + 1, name + end);
    }
    // at most seven characters kept
    std::size_t length = std::strlen(out);
    if (length > 7)
        length = 7;
    std::memcpy(name, out, length);
    name[length] = '\0';
}

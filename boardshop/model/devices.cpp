// The device library's records: devices (name, part name, type and the other
// texts, a pin list and an attribute list) and their pins (DeviceRec,
// DevicePin), with the list operations the dialogs and the exchange use.
#include <cstdint>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// The size handed back to mem_free is worked out from the text itself, so a stored text must not
// be shortened in place: "ABC" was taken as 4 bytes and has to measure 4 again here.
void dev_text_free(char* text)
{
    if (text)
        mem_free(text, std::uint32_t(std::strlen(text) + 1));
}

// A copy of the text, null for null or an empty text; *failed set when
// memory ran out.
char* dev_text_copy(const char* text, bool* failed)
{
    if (!text || !*text)
        return nullptr;
    // The count includes the terminating zero and matches what dev_text_free computes later.
    auto n = std::uint32_t(std::strlen(text) + 1);
    auto* copy = static_cast<char*>(mem_alloc(n));
    if (!copy) {
        *failed = true;
        return nullptr;
    }
    std::memcpy(copy, text, n);
    return copy;
}

// Replaces the text in a slot and frees the old one. Null or empty text clears the slot and still
// returns 1; 0 means memory ran out.
int dev_text_put(char** slot, const char* text)
{
    // The copy is made before the old text is freed. A failure therefore leaves the slot as it
    // was, and text may point into the slot's own current string.
    bool failed = false;
    char* copy = dev_text_copy(text, &failed);
    if (failed)
        return 0;
    dev_text_free(*slot);
    *slot = copy;
    return 1;
}

// Does not unlink the pin: list walkers must read next before calling this.
void dev_pin_free(DevicePin* pin)
{
    dev_text_free(pin->name);
    dev_text_free(pin->description);
    dev_text_free(pin->function);
    mem_free(pin, sizeof(DevicePin));
}

// Maps a field number to the address of its text pointer: 0 is the name, 1 the part name, 10 the
// description. The number is not range checked. dev_set_fields and dev_get_fields depend on this
// order, so moving an entry changes what their callers see.
char** dev_field_slot(DeviceRec* d, int field)
{
    char** slots[] = {&d->name,      &d->part_name,     &d->type,          &d->style,
                      &d->package,   &d->value,         &d->tolerance,     &d->neg_tolerance,
                      &d->pos_tolerance, &d->volts,     &d->description};
    return slots[field];
}

void dev_free(DeviceRec* d)
{
    for (int f = 0; f <= 10; ++f)
        dev_text_free(*dev_field_slot(d, f));
    // The pin and attribute lists are embedded in the record, so their contents are cleared here
    // and the heads go with the record itself.
    dev_pin_list_clear(&d->pins);
    att_list_clear(&d->attributes);
    mem_free(d, sizeof(DeviceRec));
}

// Unlinks rec (a record with a `next` field) from a {first, last} list.
template <class T>
T* dev_unlink(ListHead* list, T* rec)
{
    // Returns the record that followed rec, or null when rec was last or is not in the list. The
    // record is not freed.
    T* prev = nullptr;
    for (T* r = static_cast<T*>(list->first); r; prev = r, r = r->next) {
        if (r != rec)
            continue;
        if (prev)
            prev->next = r->next;
        else
            list->first = r->next;
        // When the sole record goes, prev is null, so first and last both end up null.
        if (list->last == r)
            list->last = prev;
        // The successor is saved before the link is cleared, because it is the return value.
        T* next = r->next;
        r->next = nullptr;
        if (list->count > 0)
            --list->count;
        return next;
    }
    return nullptr;
}

}  // namespace

// Creates the list on first use, so a design without devices yields an empty list; null means
// there is no app or no design.
ListHead* dsn_device_list(AppState* app)
{
    if (!app || !app->design)
        return nullptr;
    if (!app->design->devices)
        app->design->devices = lst_new_or_die();
    return app->design->devices;
}

// ---- devices ------------------------------------------------------------------------

DeviceRec* dev_add(ListHead* list, const char* name)
{
    if (!list || !name || !*name)
        return nullptr;
    auto* d = static_cast<DeviceRec*>(mem_alloc(sizeof(DeviceRec)));
    if (!d)
        return nullptr;
    // Zeroing gives null texts and empty lists, which lets dev_free handle a record that is only
    // partly filled.
    std::memset(d, 0, sizeof *d);
    bool failed = false;
    d->name = dev_text_copy(name, &failed);
    // The name is known to be non-empty, so a null copy here would mean lack of memory. The record
    // is not linked yet and owns nothing, so freeing its block is enough.
    if (failed) {
        mem_free(d, sizeof(DeviceRec));
        return nullptr;
    }
    slist_append(list, d);
    return d;
}

// Exact, case-sensitive match; with duplicate names the earliest in the list wins. dev_add itself
// does not look for duplicates.
DeviceRec* dev_find(ListHead* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    for (auto* d = static_cast<DeviceRec*>(list->first); d; d = d->next)
        if (d->name && std::strcmp(d->name, name) == 0)
            return d;
    return nullptr;
}

DeviceRec* dev_find_or_add(ListHead* list, const char* name)
{
    DeviceRec* d = dev_find(list, name);
    return d ? d : dev_add(list, name);
}

// Frees the device and returns its successor, so a loop can continue from the result. The device
// must belong to this list, since it is freed whatever the unlink finds.
DeviceRec* dev_remove(ListHead* list, DeviceRec* device)
{
    if (!list || !device)
        return nullptr;
    DeviceRec* next = dev_unlink(list, device);
    dev_free(device);
    return next;
}

// Empties the list but keeps the head usable. Pointers to its devices, and to their texts and
// pins, become stale.
int dev_list_clear(ListHead* list)
{
    if (!list)
        return 0;
    for (auto* d = static_cast<DeviceRec*>(list->first); d;) {
        DeviceRec* next = d->next;
        dev_free(d);
        d = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
    return 1;
}

// For heads that were allocated on their own; the head is gone afterwards too.
int dev_list_free(ListHead* list)
{
    if (!list)
        return 0;
    dev_list_clear(list);
    mem_free(list, sizeof(ListHead));
    return 1;
}

// Appends deep copies to whatever the target already holds, without merging equal names. On
// failure it returns 0 and the copies made so far stay in the target. The two lists must differ,
// or the walk would keep meeting the records it has just added.
int dev_list_copy(ListHead* to, ListHead* from)
{
    if (!to || !from)
        return 0;
    for (auto* d = static_cast<DeviceRec*>(from->first); d; d = d->next) {
        DeviceRec* c = dev_add(to, d->name);
        if (!c)
            return 0;
        // Starts at 1 because dev_add has already copied field 0, the name.
        for (int f = 1; f <= 10; ++f)
            if (!dev_text_put(dev_field_slot(c, f), *dev_field_slot(d, f)))
                return 0;
        if (!dev_pins_copy(&c->pins, &d->pins) || !att_list_copy_into(&c->attributes, &d->attributes))
            return 0;
    }
    return 1;
}

// Each setter copies the text; null or empty clears the field and counts as success. A null device
// or lack of memory gives 0.
#define KORVEL_DEV_SETTER(fn, field)                  \
    int fn(DeviceRec* device, const char* text)       \
    {                                                 \
        return device ? dev_text_put(&device->field, text) : 0; \
    }
KORVEL_DEV_SETTER(dev_set_part_name, part_name)
KORVEL_DEV_SETTER(dev_set_type, type)
KORVEL_DEV_SETTER(dev_set_style, style)
KORVEL_DEV_SETTER(dev_set_package, package)
KORVEL_DEV_SETTER(dev_set_value, value)
KORVEL_DEV_SETTER(dev_set_tolerance, tolerance)
KORVEL_DEV_SETTER(dev_set_neg_tolerance, neg_tolerance)
KORVEL_DEV_SETTER(dev_set_pos_tolerance, pos_tolerance)
KORVEL_DEV_SETTER(dev_set_volts, volts)
KORVEL_DEV_SETTER(dev_set_description, description)
#undef KORVEL_DEV_SETTER

// A device keeps a name: an empty one is refused.
int dev_set_name(DeviceRec* device, const char* text)
{
    if (!device || !text || !*text)
        return 0;
    return dev_text_put(&device->name, text);
}

// Sets the ten texts after the name: texts[0] is the part name and texts[9] the description. A
// null entry clears its field.
int dev_set_fields(DeviceRec* device, const char* const texts[10])
{
    if (!device || !texts)
        return 0;
    int ok = 1;
    // A failure does not stop the loop, so the remaining fields are still set and the result is 0.
    for (int f = 1; f <= 10; ++f)
        ok &= dev_text_put(dev_field_slot(device, f), texts[f - 1]);
    return ok;
}

// Fills twelve entries: ten texts in dev_set_fields order, then the pin list and the attribute
// list. The pointers are the record's own, not copies, so setting a field or removing the device
// makes them stale. A null device fills the array with nulls and returns 0.
int dev_get_fields(DeviceRec* device, void* out[12])
{
    if (!out)
        return 0;
    for (int f = 1; f <= 10; ++f)
        out[f - 1] = device ? *dev_field_slot(device, f) : nullptr;
    out[10] = device ? &device->pins : nullptr;
    out[11] = device ? &device->attributes : nullptr;
    return device ? 1 : 0;
}

const char* dev_name(DeviceRec* device) { return device ? device->name : nullptr; }
DeviceRec* dev_next(DeviceRec* device) { return device ? device->next : nullptr; }
// This head lies inside the device record. It may be cleared, but must not go to
// dev_pin_list_free, which would release it as a separate block.
ListHead* dev_pins(DeviceRec* device) { return device ? &device->pins : nullptr; }
ListHead* dev_attributes(DeviceRec* device) { return device ? &device->attributes : nullptr; }

// Null sorts before every text, the empty one included, and two nulls are equal.
int dev_str_compare(const char* a, const char* b)
{
    if (!a)
        return b ? -1 : 0;
    if (!b)
        return 1;
    return std::strcmp(a, b);
}

// ---- pins ---------------------------------------------------------------------------------

DevicePin* dev_pin_add(ListHead* pins, const char* name)
{
    if (!pins || !name || !*name)
        return nullptr;
    auto* p = static_cast<DevicePin*>(mem_alloc(sizeof(DevicePin)));
    if (!p)
        return nullptr;
    std::memset(p, 0, sizeof *p);
    bool failed = false;
    p->name = dev_text_copy(name, &failed);
    // As in dev_add, the pin is not linked yet, so releasing its block undoes everything.
    if (failed) {
        mem_free(p, sizeof(DevicePin));
        return nullptr;
    }
    slist_append(pins, p);
    return p;
}

DevicePin* dev_pin_find(ListHead* pins, const char* name)
{
    if (!pins || !name)
        return nullptr;
    for (auto* p = static_cast<DevicePin*>(pins->first); p; p = p->next)
        if (p->name && std::strcmp(p->name, name) == 0)
            return p;
    return nullptr;
}

DevicePin* dev_pin_find_or_add(ListHead* pins, const char* name)
{
    DevicePin* p = dev_pin_find(pins, name);
    return p ? p : dev_pin_add(pins, name);
}

// Same contract as dev_remove: the pin must be in this list, and the result is the next pin or
// null.
DevicePin* dev_pin_remove(ListHead* pins, DevicePin* pin)
{
    if (!pins || !pin)
        return nullptr;
    DevicePin* next = dev_unlink(pins, pin);
    dev_pin_free(pin);
    return next;
}

int dev_pin_set_name(DevicePin* pin, const char* text)
{
    if (!pin || !text || !*text)
        return 0;
    return dev_text_put(&pin->name, text);
}

int dev_pin_set_description(DevicePin* pin, const char* text)
{
    return pin ? dev_text_put(&pin->description, text) : 0;
}

int dev_pin_set_function(DevicePin* pin, const char* text) { return pin ? dev_text_put(&pin->function, text) : 0; }

int dev_pin_set_all(DevicePin* pin, const char* name, const char* description, const char* function)
{
    if (!pin)
        return 0;
    // A missing name leaves the old one in place and counts as success, whereas a missing
    // description or function clears that text.
    int ok = name && *name ? dev_pin_set_name(pin, name) : 1;
    ok &= dev_pin_set_description(pin, description);
    ok &= dev_pin_set_function(pin, function);
    return ok;
}

// Appends copies to the target. A failure partway returns 0 and leaves the pins already copied, so
// the caller has to dispose of them.
int dev_pins_copy(ListHead* to, ListHead* from)
{
    if (!to || !from)
        return 0;
    for (auto* p = static_cast<DevicePin*>(from->first); p; p = p->next) {
        DevicePin* c = dev_pin_add(to, p->name);
        if (!c || !dev_pin_set_description(c, p->description) || !dev_pin_set_function(c, p->function))
            return 0;
    }
    return 1;
}

// Works on embedded and separately allocated heads alike, since the head itself is kept.
int dev_pin_list_clear(ListHead* pins)
{
    if (!pins)
        return 0;
    for (auto* p = static_cast<DevicePin*>(pins->first); p;) {
        DevicePin* next = p->next;
        dev_pin_free(p);
        p = next;
    }
    pins->first = pins->last = nullptr;
    pins->count = 0;
    return 1;
}

int dev_pin_list_free(ListHead* pins)
{
    if (!pins)
        return 0;
    dev_pin_list_clear(pins);
    mem_free(pins, sizeof(ListHead));
    return 1;
}

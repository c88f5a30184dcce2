// The composite records: the design's list of Composite in number order and
// each composite's CompositeLayer entries in slot order, with the field,
// label and polarity rules every reader of a composite uses. Null-safe
// throughout: a missing composite or entry gives the "none" value.
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "edit/edit.h"
#include "frame/frame.h"
#include "model/model.h"

namespace {

constexpr std::uint32_t kCompExportBit = 1u, kCompMirrorBit = 2u, kCompNegativeBit = 4u;

int comp_flag_of(Composite* c, std::uint32_t bit) { return c && (c->flags & bit) ? 1 : 0; }

// Changes only the given bit and leaves the others. The result tells whether there was a composite
// to change, not whether the bit differed.
int comp_flag_put(Composite* c, std::uint32_t bit, int on)
{
    if (!c)
        return 0;
    c->flags = on ? c->flags | bit : c->flags & ~bit;
    return 1;
}

// The record is built in memory from mem_alloc_or_die, so it must go back through comp_entry_free,
// which passes the same size. It starts unlinked; the caller puts it in a list.
CompositeLayer* comp_entry_new(LayerRec* layer, int polarity, std::uint32_t tag, int slot)
{
    auto* e = new (mem_alloc_or_die(sizeof(CompositeLayer))) CompositeLayer{};
    e->layer = layer;
    e->polarity = polarity;
    e->tag = tag;
    e->slot = slot;
    return e;
}

void comp_entry_free(CompositeLayer* e) { mem_free(e, sizeof(CompositeLayer)); }

// Links the entry in slot order (at the head when no smaller slot exists).
void comp_entry_link(Composite* c, CompositeLayer* e)
{
    // With slots 1 and 4 present, a new slot 3 stops the walk at 4 with prev at 1 and goes between
    // them. Callers make sure the slot is not taken, since nothing here rejects a duplicate.
    CompositeLayer* prev = nullptr;
    for (CompositeLayer* k = c->first; k && k->slot < e->slot; k = k->next)
        prev = k;
    e->next = prev ? prev->next : c->first;
    (prev ? prev->next : c->first) = e;
    // No follower means the entry is the new tail. Appending and the range checks in the editor
    // rely on last being right.
    if (!e->next)
        c->last = e;
}

// Takes the entry out without freeing it. The entry must belong to this composite, as the walk
// does not report a miss.
void comp_entry_unlink(Composite* c, CompositeLayer* e)
{
    CompositeLayer* prev = nullptr;
    for (CompositeLayer* k = c->first; k && k != e; k = k->next)
        prev = k;
    (prev ? prev->next : c->first) = e->next;
    if (c->last == e)
        c->last = prev;
}

CompositeLayer* comp_entry_of_slot(Composite* c, int slot)
{
    // Slot order lets the search stop at the first larger slot, so a missing slot need not walk
    // the whole list.
    for (CompositeLayer* e = c ? c->first : nullptr; e && e->slot <= slot; e = e->next)
        if (e->slot == slot)
            return e;
    return nullptr;
}

} // namespace

// ---- the list ------------------------------------------------------------------

CompositeList* comp_list(AppState* app) { return app && app->design ? app->design->composites : nullptr; }

Composite* comp_first(AppState* app)
{
    CompositeList* list = comp_list(app);
    return list ? list->first : nullptr;
}

Composite* comp_next(Composite* composite) { return composite ? composite->next : nullptr; }

CompositeList* comp_list_new() { return new (mem_alloc_or_die(sizeof(CompositeList))) CompositeList{}; }

// Frees the composites and their entries but not the list record, which is left empty and can be
// filled again.
void comp_list_free_all(CompositeList* list)
{
    if (!list)
        return;
    for (Composite* c = list->first; c;) {
        // The link is read before the record that holds it is freed.
        Composite* next = c->next;
        comp_free_layers(c);
        comp_free(c);
        c = next;
    }
    list->first = list->last = nullptr;
}

Composite* comp_find(CompositeList* list, int number)
{
    if (!list || !list->last)
        return nullptr;
    // most lookups ask for the newest composite, which is last
    if (list->last->number == number)
        return list->last;
    // The last composite has the highest number, so anything above it cannot be in the list.
    if (number > list->last->number)
        return nullptr;
    for (Composite* c = list->first; c && c->number <= number; c = c->next)
        if (c->number == number)
            return c;
    return nullptr;
}

// Gives null only without a list or for a negative number. Otherwise the result belongs to the
// list and stays valid until the composite is deleted, so even a plain lookup through here can add
// a composite.
Composite* comp_get_or_create(CompositeList* list, int number)
{
    if (!list || number < 0)
        return nullptr;
    if (Composite* c = comp_find(list, number))
        return c;
    auto* c = new (mem_alloc_or_die(sizeof(Composite))) Composite{};
    c->number = number;
    // A new composite starts with background -1 while new entries start with polarity 1, so the
    // two contrast from the start.
    c->background = -1;
    char name[24];
    // Names count from 1, so number 0 becomes Composite_1. The wider type keeps the addition from
    // overflowing at INT_MAX.
    std::snprintf(name, sizeof name, "Composite_%lld", static_cast<long long>(number) + 1);
    comp_set_name(c, name);
    // Finds the last smaller number so the list stays sorted, which comp_find and the editor's
    // merge depend on.
    Composite* prev = nullptr;
    for (Composite* k = list->first; k && k->number < number; k = k->next)
        prev = k;
    c->next = prev ? prev->next : list->first;
    (prev ? prev->next : list->first) = c;
    if (!c->next)
        list->last = c;
    return c;
}

int comp_first_number(CompositeList* list) { return list && list->first ? list->first->number : -1; }

// The list is in number order, so the last composite found with a layer has the highest number.
// Composites without layers are passed over.
int comp_highest_used_number(CompositeList* list)
{
    int highest = -1;
    for (Composite* c = list ? list->first : nullptr; c; c = c->next)
        if (comp_has_layers(c))
            highest = c->number;
    return highest;
}

// Free means either a gap in the numbers or a composite without layers. If 0, 1 and 3 all have
// layers, the counter reaches 2 at composite 3 and 2 is returned; without a gap the result is one
// past the end.
int comp_first_free_number(CompositeList* list)
{
    int counter = 0;
    for (Composite* c = list ? list->first : nullptr; c; c = c->next, ++counter) {
        if (c->number > counter)
            return counter;
        if (!comp_has_layers(c))
            return c->number;
    }
    return counter;
}

// When several composites use the layer, the one with the lowest number is given.
int comp_number_of_layer(CompositeList* list, int layer_number)
{
    if (!list || layer_number == -1)
        return -1;
    for (Composite* c = list->first; c; c = c->next)
        for (CompositeLayer* e = c->first; e; e = e->next)
            if (e->layer && lyr_number(e->layer) == layer_number)
                return c->number;
    return -1;
}

// ---- fields --------------------------------------------------------------------

int comp_number(Composite* composite) { return composite ? composite->number : -1; }
const char* comp_name(Composite* composite) { return composite ? composite->name : ""; }
const char* comp_file_name(Composite* composite) { return composite ? composite->file_name : ""; }
// A missing composite reads as 1, although a newly created one holds -1.
int comp_background(Composite* composite) { return composite ? composite->background : 1; }
int comp_export_flag(Composite* composite) { return comp_flag_of(composite, kCompExportBit); }
int comp_mirror(Composite* composite) { return comp_flag_of(composite, kCompMirrorBit); }
int comp_negative(Composite* composite) { return comp_flag_of(composite, kCompNegativeBit); }
int comp_set_export_flag(Composite* composite, int on) { return comp_flag_put(composite, kCompExportBit, on); }
int comp_set_mirror(Composite* composite, int on) { return comp_flag_put(composite, kCompMirrorBit, on); }
int comp_set_negative(Composite* composite, int on) { return comp_flag_put(composite, kCompNegativeBit, on); }

int comp_set_background(Composite* composite, int polarity)
{
    if (!composite)
        return 0;
    composite->background = polarity == 1 ? 1 : -1;
    return 1;
}

int comp_set_mirror_in_list(CompositeList* list, int number, int on)
{
    return comp_set_mirror(comp_get_or_create(list, number), on);
}

// Reading the flag creates the composite if the number is not there yet.
int comp_mirror_of_number(CompositeList* list, int number) { return comp_mirror(comp_get_or_create(list, number)); }

int comp_set_name(Composite* composite, const char* name)
{
    if (!composite)
        return 0;
    int n = 0;
    for (; name && name[n] && n < kCompositeNameChars - 1; ++n) {
        const unsigned char ch = static_cast<unsigned char>(name[n]);
        // Blanks and control characters become underscores, so "Top side" is stored as "Top_side".
        // comp_parse_label_name ends a name at the first blank and relies on this to read it
        // whole.
        composite->name[n] = ch < 33 || ch > 127 ? '_' : static_cast<char>(ch);
    }
    composite->name[n] = 0;
    return 1;
}

int comp_set_file_name(Composite* composite, const char* name)
{
    if (!composite)
        return 0;
    int n = 0;
    for (; name && name[n] && n < kCompositeFileChars; ++n)
        composite->file_name[n] = name[n];
    composite->file_name[n] = 0;
    return 1;
}

// ---- labels --------------------------------------------------------------------

int comp_label(Composite* composite, char* buffer)
{
    if (!composite || !buffer)
        return 0;
    // The buffer must hold kCompositeLabelChars. The number is shown one higher, so number 0 named
    // Top gives "C1: Top", and comp_parse_label takes the one off again.
    return std::snprintf(buffer, kCompositeLabelChars, "C%lld: %s", static_cast<long long>(composite->number) + 1,
                         composite->name);
}

int comp_parse_label(const char* text, int* number)
{
    int n = -1;
    // Text without a colon is not taken for a label and gives -1. "C12: Top" skips the C, reads 12
    // and gives 11.
    if (text && std::strchr(text, ':')) {
        const char* p = text;
        while (*p && (*p < '0' || *p > '9'))
            ++p;
        if (*p) {
            long long v = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                v = v < INT_MAX ? v * 10 + (*p - '0') : v;  // saturates: no such composite
            // One step can carry v past INT_MAX, which long long has room for; it is then cut back
            // to INT_MAX, so the largest result is 2147483646.
            n = static_cast<int>((v > INT_MAX ? INT_MAX : v) - 1);
        }
    }
    if (number)
        *number = n;
    return n;
}

// Returns the number even when no name can be stored. "C3: Top extra" gives 2 and the name "Top",
// cut short if needed to leave room for the terminator.
int comp_parse_label_name(const char* text, char* name, int size)
{
    const int n = comp_parse_label(text, nullptr);
    if (!name || size <= 0)
        return n;
    name[0] = 0;
    const char* p = text ? std::strchr(text, ':') : nullptr;
    if (!p)
        return n;
    for (++p; *p == ' ' || *p == '\t'; ++p) {
    }
    int k = 0;
    for (; p[k] && p[k] != ' ' && p[k] != '\t' && p[k] != '\n' && p[k] != '\r' && k < size - 1; ++k)
        name[k] = p[k];
    name[k] = 0;
    return n;
}

// ---- entries -------------------------------------------------------------------

CompositeLayer* comp_layer_first(Composite* composite) { return composite ? composite->first : nullptr; }
CompositeLayer* comp_layer_next(CompositeLayer* entry) { return entry ? entry->next : nullptr; }
int comp_layer_number(CompositeLayer* entry) { return entry && entry->layer ? lyr_number(entry->layer) : -1; }
int comp_layer_polarity(CompositeLayer* entry) { return entry ? entry->polarity : 0; }

// Counts entries without a layer too; comp_has_layers is the test for real content.
int comp_layer_count(Composite* composite)
{
    int n = 0;
    for (CompositeLayer* e = comp_layer_first(composite); e; e = e->next)
        ++n;
    return n;
}

int comp_has_layers(Composite* composite)
{
    for (CompositeLayer* e = comp_layer_first(composite); e; e = e->next)
        if (e->layer)
            return 1;
    return 0;
}

int comp_is_empty(Composite* composite) { return comp_has_layers(composite) ? 0 : 1; }

int comp_background_differs(Composite* composite)
{
    if (!composite)
        return 0;
    // With no entries there is nothing for the background to clash with, so it counts as
    // different.
    if (!composite->first)
        return 1;
    return composite->background != composite->first->polarity ? 1 : 0;
}

// The index is a position in the list, not a slot: with slots 0 and 3, index 1 gives the entry of
// slot 3. Past the end the result is null.
CompositeLayer* comp_layer_at(Composite* composite, int index)
{
    CompositeLayer* e = comp_layer_first(composite);
    for (int i = 0; e && i < index; ++i)
        e = e->next;
    return index < 0 ? nullptr : e;
}

CompositeLayer* comp_layer_get_or_create(Composite* composite, int slot)
{
    if (!composite || slot < 0)
        return nullptr;
    if (CompositeLayer* e = comp_entry_of_slot(composite, slot))
        return e;
    // The new entry has no layer yet, so readers must allow for a null layer until the caller sets
    // one.
    CompositeLayer* e = comp_entry_new(nullptr, 1, 0, slot);
    comp_entry_link(composite, e);
    return e;
}

// Sets, replaces or removes the layer of one slot. The result is the number of the layer held
// before, or -1 when there was none, so -1 does not mean that nothing changed.
int comp_set_slot_layer(Composite* composite, int slot, LayerRec* layer)
{
    if (!composite)
        return -1;
    CompositeLayer* e = comp_entry_of_slot(composite, slot);
    if (!e) {
        if (layer && slot >= 0)
            comp_entry_link(composite, comp_entry_new(layer, 1, 0, slot));
        return -1;
    }
    // Read before the change, because the entry may be freed below.
    const int before = comp_layer_number(e);
    if (layer) {
        // Only the layer is replaced; the entry keeps its slot, polarity and tag.
        e->layer = layer;
    } else {
        comp_entry_unlink(composite, e);
        comp_entry_free(e);
    }
    return before;
}

int comp_append_layer(Composite* composite, LayerRec* layer, int polarity, std::uint32_t tag)
{
    if (!composite)
        return -1;
    // The next slot is one higher than the last, which INT_MAX leaves no room for.
    if (composite->last && composite->last->slot == INT_MAX)
        return -1;
    // After a last slot of 4 the new one is 5; in a composite without entries it is 1. Being the
    // highest, it can be linked at the tail without a search.
    const int slot = composite->last ? composite->last->slot + 1 : 1;
    CompositeLayer* e = comp_entry_new(layer, polarity, tag, slot);
    (composite->last ? composite->last->next : composite->first) = e;
    composite->last = e;
    return slot;
}

int comp_remove_layer(CompositeList* list, int number, LayerRec* layer)
{
    Composite* c = comp_find(list, number);
    if (!c || !layer)
        return 0;
    // Only the first entry with this layer is removed, even if the layer appears again further on.
    CompositeLayer* e = c->first;
    while (e && e->layer != layer)
        e = e->next;
    if (!e)
        return 0;
    comp_entry_unlink(c, e);
    comp_entry_free(e);
    // Every remaining entry is renumbered from 0, which closes older gaps as well: slots 0, 2 and
    // 5 without 2 become 0 and 1. Slots remembered from before the call are no longer valid.
    int slot = 0;
    for (CompositeLayer* k = c->first; k; k = k->next)
        k->slot = slot++;
    return 1;
}

// Clears the layer from every entry of every composite but keeps the entries, so slots and
// polarities stay in place. The result counts entries, not composites.
int comp_forget_layer(CompositeList* list, LayerRec* layer)
{
    int emptied = 0;
    for (Composite* c = list && layer ? list->first : nullptr; c; c = c->next)
        for (CompositeLayer* e = c->first; e; e = e->next)
            if (e->layer == layer) {
                e->layer = nullptr;
                ++emptied;
            }
    return emptied;
}

int comp_slot_of_layer(Composite* composite, LayerRec* layer)
{
    // Without this test a null layer would match the first entry that has lost its layer.
    if (!layer)
        return -1;
    for (CompositeLayer* e = comp_layer_first(composite); e; e = e->next)
        if (e->layer == layer)
            return e->slot;
    return -1;
}

int comp_copy(Composite* source, Composite* destination)
{
    // Copying onto itself is refused, since freeing the destination's entries would destroy the
    // source.
    if (!source || !destination || source == destination)
        return 0;
    // The destination keeps its own number and its place in its list. Its entries are new records,
    // but they point to the same layers as the source.
    std::memcpy(destination->name, source->name, sizeof destination->name);
    std::memcpy(destination->file_name, source->file_name, sizeof destination->file_name);
    destination->background = source->background;
    comp_set_export_flag(destination, comp_export_flag(source));
    // This also resets first and last to null, which the appending loop needs in order to start a
    // new chain.
    comp_free_layers(destination);
    for (CompositeLayer* e = source->first; e; e = e->next) {
        CompositeLayer* copy = comp_entry_new(e->layer, e->polarity, e->tag, e->slot);
        (destination->last ? destination->last->next : destination->first) = copy;
        destination->last = copy;
    }
    return 1;
}

void comp_free_layers(Composite* composite)
{
    if (!composite)
        return;
    for (CompositeLayer* e = composite->first; e;) {
        CompositeLayer* next = e->next;
        comp_entry_free(e);
        e = next;
    }
    // Leaves a valid composite without entries, so it can be filled again, as comp_copy does.
    composite->first = composite->last = nullptr;
}

// Frees the record alone. The caller first takes it out of its list and frees its entries, or they
// would be left without an owner.
void comp_free(Composite* composite)
{
    if (composite)
        mem_free(composite, sizeof(Composite));
}

// ---- polarity ------------------------------------------------------------------

int comp_effective_background(Composite* composite)
{
    const int b = comp_background(composite);
    // A negative composite turns over its background here and its entries in
    // comp_effective_layer_polarity, so the contrast stays: -1 and 1 become 1 and -1. The stored
    // values do not change.
    if (comp_negative(composite))
        return b == 1 ? -1 : 1;
    return b;
}

int comp_effective_layer_polarity(Composite* composite, CompositeLayer* entry)
{
    // With either one missing the answer is 1, whereas comp_layer_polarity gives 0 for a missing
    // entry.
    if (!composite || !entry)
        return 1;
    if (comp_negative(composite))
        return entry->polarity == 1 ? -1 : 1;
    return entry->polarity;
}

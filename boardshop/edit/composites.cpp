// The design's composites: numbered stacks of layers, each entry drawn dark
// or clear over a dark or clear background. The list is kept in number
// order; its head has the layout of a counted list so that list tests apply.
#include "edit/edit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "frame/frame.h"
#include "model/model.h"

// Owned by its composite. The index values run 0, 1, 2 without gaps: comp_entry_get fills up
// missing positions and comp_remove_layer renumbers.
struct CompositeLayer {
    CompositeLayer* next;
    std::int32_t layer;       // layer number, -1 for none
    std::int32_t polarity;    // 1 dark, -1 clear
    std::int32_t conductor;   // 1 conductive image
    std::int32_t index;       // position in the composite, from 0
};

struct Composite {
    Composite* next;
    CompositeLayer* first;
    CompositeLayer* last;
    std::int32_t number;      // 0-based
    std::int32_t background;  // 1 dark, -1 clear
    std::int32_t flags;       // export, mirrored, negative
    char name[kCompositeNameChars];
    char file_name[kCompositeFileChars + 1];  // photoplot export file
};

// Owns its composites, which stand in ascending number without duplicates; comp_get_or_create
// keeps both that order and the count.
struct CompositeList {
    Composite* first;
    Composite* last;
    std::int32_t count;
};

namespace {

// The flags are separate bits (1, 2 and 4), so each can be set or cleared without touching the
// others.
constexpr int kCompMirrorFlag = 1;
constexpr int kCompExportFlag = 2, kCompNegativeFlag = 4;

int comp_flag_set(Composite* composite, int bit, int on)
{
    if (!composite)
        return 0;
    if (on)
        composite->flags |= bit;
    else
        composite->flags &= ~bit;
    return 1;
}
constexpr int kCompositesWord = 22;  // Design word of the composite list

void comp_free_entries(Composite* c)
{
    CompositeLayer* e = c->first;
    while (e) {
        CompositeLayer* next = e->next;
        delete e;
        e = next;
    }
    c->first = c->last = nullptr;
}

} // namespace

CompositeList* composite_list_new()
{
    return new (std::nothrow) CompositeList{nullptr, nullptr, 0};
}

// Empties the list but keeps the head, which can be filled again.
void composite_list_clear(CompositeList* list)
{
    if (!list)
        return;
    Composite* c = list->first;
    while (c) {
        Composite* next = c->next;
        comp_free_entries(c);
        delete c;
        c = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
}

// Null is accepted: the clear returns at once and deleting null does nothing.
void composite_list_free(CompositeList* list)
{
    composite_list_clear(list);
    delete list;
}

// Null without an application or design. The functions here that take a list accept null, so the
// result can be passed straight on.
CompositeList* comp_list(AppState* app)
{
    return app && app->design ? static_cast<CompositeList*>(app->design->words[kCompositesWord]) : nullptr;
}

Composite* comp_find(CompositeList* list, int number)
{
    if (!list)
        return nullptr;
    for (Composite* c = list->first; c; c = c->next)
        if (c->number == number)
            return c;
    return nullptr;
}

// Returns the composite of that number, making it at its sorted place if needed. Null for a null
// list, a negative number or no memory, with the list then unchanged.
Composite* comp_get_or_create(CompositeList* list, int number)
{
    if (!list || number < 0)
        return nullptr;
    Composite* prev = nullptr;
    for (Composite* c = list->first; c; prev = c, c = c->next) {
        if (c->number == number)
            return c;
        // Stopping at the first larger number leaves prev at the last smaller one. With 0, 2 and 5
        // in the list, 3 stops at 5 and goes in after 2.
        if (c->number > number)
            break;
    }
    auto* c = new (std::nothrow) Composite{};
    if (!c)
        return nullptr;
    c->number = number;
    c->background = -1;
    // Names count from 1, so number 0 becomes "Composite_1". The addition is done in long long so
    // that the largest int cannot overflow.
    std::snprintf(c->name, sizeof c->name, "Composite_%lld", static_cast<long long>(number) + 1);
    c->next = prev ? prev->next : list->first;
    if (prev)
        prev->next = c;
    else
        list->first = c;
    // Only a composite added at the end has no successor, so only then does last move.
    if (!c->next)
        list->last = c;
    ++list->count;
    return c;
}

int comp_first_number(CompositeList* list)
{
    return list && list->first ? list->first->number : -1;
}

// Entries whose layer is -1 are mere placeholders and do not count; a null composite has no layers
// either.
int comp_has_no_layers(Composite* composite)
{
    if (!composite)
        return 1;
    for (CompositeLayer* e = composite->first; e; e = e->next)
        if (e->layer >= 0)
            return 0;
    return 1;
}

// The buffer must hold kCompositeNameChars + 16 bytes. Number 11 named "Top" gives "C12: Top",
// which comp_parse_label turns back into 11.
int comp_label(Composite* composite, char* buffer)
{
    if (!composite || !buffer)
        return 0;
    return std::snprintf(buffer, kCompositeNameChars + 16, "C%lld: %s", static_cast<long long>(composite->number) + 1,
                         composite->name);
}

int comp_number(Composite* composite)
{
    return composite ? composite->number : -1;
}

int comp_parse_label(const char* text, int* number)
{
    int n = -1;
    if (text) {
        const char* colon = std::strchr(text, ':');
        if (colon) {
            const char* p = text;
            // The search for a digit ends at the colon, so digits in the name are not taken for
            // the number: "C: 3" gives -1.
            while (*p && (*p < '0' || *p > '9') && p < colon)
                ++p;
            n = p < colon ? std::atoi(p) - 1 : -1;
        }
    }
    if (number)
        *number = n;
    return n;
}

Composite* comp_first(AppState* app)
{
    CompositeList* list = comp_list(app);
    return list ? list->first : nullptr;
}

Composite* comp_next(Composite* composite)
{
    return composite ? composite->next : nullptr;
}

// A null composite reads as dark (1), although a newly made one starts with a clear background
// (-1).
int comp_background(Composite* composite)
{
    return composite ? composite->background : 1;
}

int comp_mirror(Composite* composite)
{
    return composite && (composite->flags & kCompMirrorFlag) ? 1 : 0;
}

const char* comp_name(Composite* composite)
{
    return composite ? composite->name : nullptr;
}

const char* comp_plot_name(Composite* composite)
{
    return composite ? composite->file_name : nullptr;
}

CompositeLayer* comp_layer_first(Composite* composite)
{
    return composite ? composite->first : nullptr;
}

CompositeLayer* comp_layer_next(CompositeLayer* entry)
{
    return entry ? entry->next : nullptr;
}

int comp_layer_number(CompositeLayer* entry)
{
    return entry ? entry->layer : -1;
}

int comp_layer_polarity(CompositeLayer* entry)
{
    return entry ? entry->polarity : 0;
}

int comp_set_background(Composite* composite, int polarity)
{
    if (!composite)
        return 0;
    composite->background = polarity == 1 ? 1 : -1;
    return 1;
}

// Blanks and control characters become underscores, so "Top Side" is stored as "Top_Side". A name
// that is too long is cut to leave room for the terminator.
int comp_set_name(Composite* composite, const char* name)
{
    if (!composite || !name)
        return 0;
    std::size_t n = 0;
    for (; name[n] && n + 1 < sizeof composite->name; ++n) {
        // Compared as unsigned, since a signed char above 127 would be negative and would be
        // replaced as well.
        unsigned char ch = static_cast<unsigned char>(name[n]);
        composite->name[n] = ch <= ' ' ? '_' : static_cast<char>(ch);
    }
    composite->name[n] = 0;
    return 1;
}

// The entry of that position, appended (with the positions before it) when
// missing.
CompositeLayer* comp_entry_get(Composite* composite, int index)
{
    if (!composite || index < 0)
        return nullptr;
    int last = -1;
    for (CompositeLayer* e = composite->first; e; e = e->next) {
        if (e->index == index)
            return e;
        last = e->index;
    }
    CompositeLayer* e = nullptr;
    // With entries 0 and 1 present, asking for 4 appends 2, 3 and 4, each with no layer and clear
    // polarity. Entries appended before memory runs out stay in the list.
    for (int i = last + 1; i <= index; ++i) {
        e = new (std::nothrow) CompositeLayer{nullptr, -1, -1, 0, i};
        if (!e)
            return nullptr;
        if (composite->last)
            composite->last->next = e;
        else
            composite->first = e;
        composite->last = e;
    }
    return e;
}

// Creates the composite and the entry when missing. A layer_number or polarity of -2 leaves that
// value as it is, and a null or empty name keeps the present name.
int comp_set_entry(AppState* app, int number, int index, int layer_number, int polarity, const char* name)
{
    Composite* c = comp_get_or_create(comp_list(app), number);
    CompositeLayer* e = comp_entry_get(c, index);
    if (!e)
        return 0;
    if (layer_number != -2) {
        if (layer_number >= 0 && app && app->lists[0])
            lyr_find(app->lists[0], layer_number);
        e->layer = layer_number >= 0 ? layer_number : -1;
    }
    // Emptying an entry with layer -1 leaves its polarity alone, whatever polarity is passed.
    if (layer_number != -1 && polarity != -2)
        e->polarity = polarity == 1 ? 1 : -1;
    if (app)
        app_mark_modified(app);
    if (name && name[0])
        comp_set_name(c, name);
    return 1;
}

// Creates the composite if the number is not there yet, even when the flag is being turned off.
int comp_set_mirror(CompositeList* list, int number, int on)
{
    Composite* c = comp_get_or_create(list, number);
    if (!c)
        return 0;
    if (on)
        c->flags |= kCompMirrorFlag;
    else
        c->flags &= ~kCompMirrorFlag;
    return 1;
}

// Returns the lowest composite number that uses the layer. A search for -1 is refused because it
// would match the empty entries.
int comp_of_layer(CompositeList* list, int layer_number)
{
    if (!list || layer_number == -1)
        return -1;
    for (Composite* c = list->first; c; c = c->next)
        for (CompositeLayer* e = c->first; e; e = e->next)
            if (e->layer == layer_number)
                return c->number;
    return -1;
}

int comp_remove_layer(CompositeList* list, int number, LayerRec* layer)
{
    if (!list || !layer)
        return 0;
    Composite* c = list->first;
    while (c && c->number != number)
        c = c->next;
    if (!c)
        return 0;
    CompositeLayer* prev = nullptr;
    CompositeLayer* e = c->first;
    while (e && e->layer != lyr_number(layer)) {
        prev = e;
        e = e->next;
    }
    if (!e)
        return 0;
    (prev ? prev->next : c->first) = e->next;
    // Last must not keep pointing to the entry about to be deleted; prev is null if it was the
    // only one.
    if (c->last == e)
        c->last = prev;
    delete e;
    // Closes the gap in the positions: after removing 1 from 0, 1, 2 the old 2 becomes 1.
    // comp_entry_get looks entries up by this index.
    int slot = 0;
    for (CompositeLayer* k = c->first; k; k = k->next)
        k->index = slot++;
    return 1;
}

// ==== photoplot export state of a composite
const char* comp_file_name(Composite* composite)
{
    return composite ? composite->file_name : "";
}

// The array has one byte more than kCompositeFileChars, so the terminator still fits after a cut
// name. Unlike in comp_set_name, blanks are kept.
int comp_set_file_name(Composite* composite, const char* name)
{
    if (!composite || !name)
        return 0;
    std::size_t n = 0;
    for (; name[n] && n < kCompositeFileChars; ++n)
        composite->file_name[n] = name[n];
    composite->file_name[n] = 0;
    return 1;
}

int comp_export_flag(Composite* composite)
{
    return composite && (composite->flags & kCompExportFlag) ? 1 : 0;
}

int comp_set_export_flag(Composite* composite, int on)
{
    return comp_flag_set(composite, kCompExportFlag, on);
}

int comp_negative(Composite* composite)
{
    return composite && (composite->flags & kCompNegativeFlag) ? 1 : 0;
}

int comp_set_negative(Composite* composite, int on)
{
    return comp_flag_set(composite, kCompNegativeFlag, on);
}

// The negative flag swaps dark and clear only in the returned value. The stored background stays,
// so clearing the flag brings it back.
int comp_effective_background(Composite* composite)
{
    int b = comp_background(composite);
    if (comp_negative(composite))
        return b == 1 ? -1 : 1;
    return b;
}

// Swaps under the same flag as the background, so a negative composite is inverted as a whole. A
// null argument gives dark (1).
int comp_effective_layer_polarity(Composite* composite, CompositeLayer* entry)
{
    if (!composite || !entry)
        return 1;
    int p = entry->polarity;
    if (comp_negative(composite))
        return p == 1 ? -1 : 1;
    return p;
}
// ==== end of photoplot export state of a composite

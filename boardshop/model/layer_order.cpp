// Layer reorder playback: the order list filled by the reorder macro
// commands and applied to the current list, renumbering all layers, and
// moving the current layer. Only the order and numbers of the LayerRec
// records change; everything that holds a layer follows it.
#include <climits>
#include <cstdint>
#include <cstring>

#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"

namespace {

// Starting value for lorder_ascend, which makes -32766 the lowest number a layer can have
// afterwards.
constexpr int kLorderFloor = -32767;

// Owns its entries, but only points to the layers, which stay in the layer list.
struct LorderList {
    LayerOrderEntry* first;
    LayerOrderEntry* last;
    std::int32_t count;
};

// Keeps the pending order between macro commands, from the first change until lyr_apply_order
// empties it.
LorderList g_lorder_playback{};

void lorder_clear(LorderList* list)
{
    LayerOrderEntry* e = list->first;
    while (e) {
        LayerOrderEntry* next = e->next;
        mem_free(e, sizeof(LayerOrderEntry));
        e = next;
    }
    *list = LorderList{};
}

// Starts a fresh order with one entry per layer, dropping any order still pending.
void lorder_fill(LorderList* list, ListHead* layers)
{
    lorder_clear(list);
    for (LayerRec* l = lyr_first(layers); l; l = lyr_next(l)) {
        auto* e = static_cast<LayerOrderEntry*>(mem_alloc_or_die(sizeof(LayerOrderEntry)));
        std::memset(static_cast<void*>(e), 0, sizeof(LayerOrderEntry));
        e->layer = l;
        e->new_number = lyr_number(l);
        // The highest position sorts layers that no command moves behind those that were given a
        // place.
        e->position = INT_MAX;
        if (list->last)
            list->last->next = e;
        else
            list->first = e;
        list->last = e;
        ++list->count;
    }
}

// The layer must be in this list, as the head and the count are adjusted without a check. The
// record itself is not freed.
void lorder_unlink(ListHead* list, LayerRec* l)
{
    if (l->prev)
        l->prev->next = l->next;
    else
        list->first = l->next;
    if (l->next)
        l->next->prev = l->prev;
    else
        list->last = l->prev;
    l->prev = l->next = nullptr;
    --list->count;
}

void lorder_append(ListHead* list, LayerRec* l)
{
    l->prev = static_cast<LayerRec*>(list->last);
    l->next = nullptr;
    if (l->prev)
        l->prev->next = l;
    else
        list->first = l;
    list->last = l;
    ++list->count;
}

// Numbers forced to ascend from the first layer on.
void lorder_ascend(ListHead* list)
{
    // Numbers already in order are kept, gaps included, and only the others are raised: 0, 5, 3, 4
    // becomes 0, 5, 6, 7.
    long long previous = kLorderFloor;
    for (LayerRec* l = lyr_first(list); l; l = lyr_next(l)) {
        if (l->number <= previous)
            l->number = int(previous + 1);
        previous = l->number;
    }
}

void lorder_finished(AppState* app)
{
    if (app && app->command)
        app->command->done = 1;
}

}  // namespace

int mc_init_layer_reorder(AppState* app)
{
    if (!app)
        return 0;
    lorder_fill(&g_lorder_playback, app->current_list);
    return 1;
}

// Sets position a1 and new number a3 for the layer now numbered a2. Layers are not renumbered
// until the order is applied, so a series of these commands can use the old numbers throughout.
int mc_change_layer_position(AppState* app, int a1, int a2, int a3)
{
    if (!app || a3 > kLayerNumberMax)
        return 0;
    if (!g_lorder_playback.first)
        lorder_fill(&g_lorder_playback, app->current_list);
    for (LayerOrderEntry* e = g_lorder_playback.first; e; e = e->next) {
        if (lyr_number(e->layer) == a2) {
            e->position = a1;
            e->new_number = a3;
            return 1;
        }
    }
    return 0;
}

// Without a pending order the layers keep their sequence and only their numbers are made to
// ascend.
int lyr_apply_order(AppState* app)
{
    if (!app || !app->current_list)
        return 0;
    ListHead* list = app->current_list;
    // 1. stable sort by position (insertion sort on the singly linked list)
    LayerOrderEntry* sorted = nullptr;
    for (LayerOrderEntry* e = g_lorder_playback.first; e;) {
        LayerOrderEntry* next = e->next;
        LayerOrderEntry** at = &sorted;
        // Passing over equal positions keeps ties in their earlier order: A and C unmoved with B
        // at 1 gives B, A, C.
        while (*at && (*at)->position <= e->position)
            at = &(*at)->next;
        e->next = *at;
        *at = e;
        e = next;
    }
    // The old first entry may now be in the middle of the chain, and lorder_clear frees from this
    // pointer on.
    g_lorder_playback.first = sorted;
    // 2. every layer into a side list, in order
    ListHead side{};
    while (LayerRec* l = lyr_first(list)) {
        lorder_unlink(list, l);
        lorder_append(&side, l);
    }
    // 3. the entries' layers in sorted order, with their new numbers
    for (LayerOrderEntry* e = sorted; e; e = e->next) {
        bool present = false;
        // The entry's pointer is only compared until it is found among the present layers, so an
        // entry whose layer has left the list is skipped without being read.
        for (LayerRec* l = lyr_first(&side); l; l = lyr_next(l))
            present = present || l == e->layer;
        if (!present)
            continue;
        lorder_unlink(&side, e->layer);
        e->layer->number = e->new_number;
        lorder_append(list, e->layer);
    }
    // 4. the layers without an entry, in their old order
    while (LayerRec* l = lyr_first(&side)) {
        lorder_unlink(&side, l);
        lorder_append(list, l);
    }
    // Settles duplicate or falling numbers before lyr_changed_notify is called.
    lorder_ascend(list);
    lyr_changed_notify(app);
    lorder_clear(&g_lorder_playback);
    return 1;
}

int mc_apply_layer_order(AppState* app)
{
    return lyr_apply_order(app);
}

// Numbers the layers 0, 1, 2 and so on in list order, closing all gaps, and marks the running
// command as done.
int lyr_renumber_all(AppState* app)
{
    if (!app)
        return 0;
    int number = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        l->number = number++;
    lyr_changed_notify(app);
    lorder_finished(app);
    return 1;
}

int mc_layer_renumber(AppState* app)
{
    return lyr_renumber_all(app);
}

// Places the current layer behind the first position layers of the rest and gives it that number.
// With A to D numbered 0 to 3 and D moved to 1, the order becomes A, D, B, C, and lorder_ascend
// raises B to 2 and C to 3.
int lyr_move_current(AppState* app, int position)
{
    if (!app || position < 0 || position > kLayerNumberMax)
        return 0;
    LayerRec* current = lyr_current_id(app);
    ListHead* list = app->current_list;
    if (!current || !list)
        return 0;
    lorder_unlink(list, current);
    current->number = position;
    LayerRec* after = nullptr;
    if (position > 0) {
        after = lyr_first(list);
        // A position beyond the end stops at the last layer, so the current one goes to the end
        // but keeps the number asked for.
        for (int i = 1; i < position && lyr_next(after); ++i)
            after = lyr_next(after);
    }
    current->prev = after;
    // Read before after->next is redirected, otherwise the rest of the list would be lost.
    current->next = after ? after->next : lyr_first(list);
    if (current->next)
        current->next->prev = current;
    else
        list->last = current;
    if (after)
        after->next = current;
    else
        list->first = current;
    // Makes up for the decrement in lorder_unlink.
    ++list->count;
    lorder_ascend(list);
    lyr_changed_notify(app);
    return 1;
}

int mc_edit_layerreorder(AppState* app, int a1)
{
    return lyr_move_current(app, a1);
}

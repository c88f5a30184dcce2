// Named access to the words of the design record: the drawn-item list, the
// attribute lists and the model's counters (words 37 to 40, numbers that
// live in word slots).
#include <cstdint>

#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"

ListHead* dsn_item_list(AppState* state)
{
    return state && state->design ? static_cast<ListHead*>(state->design->words[4]) : nullptr;
}

ListHead* dsn_attr_list(AppState* state, int word)
{
    if (!state || !state->design || (word != 7 && word != 32 && word != 36))
        return nullptr;
    return static_cast<ListHead*>(state->design->words[word]);
}

ListHead* dsn_component_list(AppState* state)
{
    return state && state->design ? static_cast<ListHead*>(state->design->words[5]) : nullptr;
}

ListHead* dsn_via_list(AppState* state)
{
    return state && state->design ? static_cast<ListHead*>(state->design->words[30]) : nullptr;
}

ListHead* dsn_border_outline(AppState* state)
{
    return state && state->design ? static_cast<ListHead*>(state->design->words[33]) : nullptr;
}

void dsn_border_replace(AppState* state, ListHead* outline)
{
    if (!state || !state->design)
        return;
    if (auto* old = static_cast<ListHead*>(state->design->words[33]); old && old != outline)
        vtx_list_free(old, 1);
    state->design->words[33] = outline;
}

std::int32_t dsn_counter(AppState* state, int word)
{
    if (!state || !state->design || word < kDsnItemIdCounter || word > kDsnPinCounter)
        return 0;
    return std::int32_t(reinterpret_cast<std::intptr_t>(state->design->words[word]));
}

void dsn_set_counter(AppState* state, int word, std::int32_t value)
{
    if (!state || !state->design || word < kDsnItemIdCounter || word > kDsnPinCounter)
        return;
    state->design->words[word] = reinterpret_cast<void*>(std::intptr_t(value));
}

std::int32_t dsn_counter_next(AppState* state, int word)
{
    std::int32_t id = dsn_counter(state, word) + 1;
    dsn_set_counter(state, word, id);
    return id;
}

void dsn_counter_raise(AppState* state, int word, std::int32_t value)
{
    if (value > dsn_counter(state, word))
        dsn_set_counter(state, word, value);
}

// The design's layer-set list head: made with the design on first use and
// kept while the program runs (the sets in it belong to the data model).
LayerSetList* dsn_layer_sets(AppState* state)
{
    if (!state || !state->design)
        return nullptr;
    Design* d = state->design;
    if (!d->layer_sets) {
        d->layer_sets = static_cast<LayerSetList*>(mem_alloc_or_die(sizeof(LayerSetList)));
        *d->layer_sets = LayerSetList{};
    }
    return d->layer_sets;
}

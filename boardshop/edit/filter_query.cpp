// What a selection filter lets through: the object-kind and D-code flags and
// its two layer lists, the draw layers and the flash layers (pads, vias,
// pins, NC data), each kept in ascending layer number (SelectionFilter).
#include <initializer_list>

#include "aperture/aperture.h"
#include "edit/edit.h"
#include "frame/frame.h"
#include "model/records.h"

namespace {

// One node of a filter's layer list.
struct FilterLayerNode {
    FilterLayerNode* next;
    LayerRec* layer;
};

FilterLayerNode* node_of(const ListHead* list, const LayerRec* layer)
{
    for (auto* n = static_cast<FilterLayerNode*>(list->first); n; n = n->next)
        if (n->layer == layer)
            return n;
    return nullptr;
}

LayerRec* first_of(const ListHead* list)
{
    auto* n = static_cast<FilterLayerNode*>(list->first);
    return n ? n->layer : nullptr;
}

LayerRec* next_of(const ListHead* list, const LayerRec* layer)
{
    FilterLayerNode* n = node_of(list, layer);
    return n && n->next ? n->next->layer : nullptr;
}

// 0 when no node can be had: the list stays as it was, and the user is told
// (the command then works with the layers the filter has)
int list_insert(ListHead* list, LayerRec* layer)
{
    if (node_of(list, layer))
        return 1;
    auto* node = static_cast<FilterLayerNode*>(mem_alloc(sizeof(FilterLayerNode)));
    if (!node) {
        msg_show(msg_text(2, 7), kSeverityError, 0);
        return 0;
    }
    node->layer = layer;
    FilterLayerNode* prev = nullptr;
    auto* at = static_cast<FilterLayerNode*>(list->first);
    while (at && at->layer->number <= layer->number) {
        prev = at;
        at = at->next;
    }
    node->next = at;
    if (prev)
        prev->next = node;
    else
        list->first = node;
    if (!at)
        list->last = node;
    ++list->count;
    return 1;
}

void list_remove(ListHead* list, const LayerRec* layer)
{
    FilterLayerNode* prev = nullptr;
    for (auto* n = static_cast<FilterLayerNode*>(list->first); n; prev = n, n = n->next) {
        if (n->layer != layer)
            continue;
        if (prev)
            prev->next = n->next;
        else
            list->first = n->next;
        if (list->last == n)
            list->last = prev;
        --list->count;
        mem_free(n, sizeof(FilterLayerNode));
        return;
    }
}

}  // namespace

int edit_filter_kind_flag(AppState*, SelectionFilter* filter, int kind)
{
    if (!filter || kind < 1 || kind > 70)
        return 0;
    return filter->kinds[kind];
}

int edit_filter_kind_enabled(AppState* app, SelectionFilter* filter, int kind)
{
    auto on = [&](int k) { return edit_filter_kind_flag(app, filter, k) == 1; };
    if (on(kind))
        return 1;
    switch (kind) {
    case 13: return on(14) ? 1 : 0;
    case 23: return on(24) || on(25) ? 1 : 0;
    case 33: return on(34) ? 1 : 0;
    default: return 0;
    }
}

int edit_filter_dcode_selected(AppState*, SelectionFilter* filter, int dcode)
{
    int index = apt_index_of_dcode(dcode);
    if (index < 0 || index >= int(sizeof filter->dcodes))
        return 1;
    return filter && filter->dcodes[index] == 1 ? 1 : 0;
}

LayerRec* edit_filter_first_draw_layer(SelectionFilter* f) { return f ? first_of(&f->draw_layers) : nullptr; }
LayerRec* edit_filter_first_flash_layer(SelectionFilter* f) { return f ? first_of(&f->flash_layers) : nullptr; }

LayerRec* edit_filter_next_draw_layer(SelectionFilter* f, LayerRec* layer)
{
    return f && layer ? next_of(&f->draw_layers, layer) : nullptr;
}

LayerRec* edit_filter_next_flash_layer(SelectionFilter* f, LayerRec* layer)
{
    return f && layer ? next_of(&f->flash_layers, layer) : nullptr;
}

int edit_filter_has_draw_layer(SelectionFilter* f, LayerRec* layer)
{
    return f && layer && node_of(&f->draw_layers, layer) ? 1 : 0;
}

int edit_filter_has_flash_layer(SelectionFilter* f, LayerRec* layer)
{
    return f && layer && node_of(&f->flash_layers, layer) ? 1 : 0;
}

int edit_filter_set_layer(AppState*, SelectionFilter* f, LayerRec* layer, int on)
{
    if (!f || !layer)
        return 0;
    for (ListHead* list : {&f->draw_layers, &f->flash_layers}) {
        if (!on)
            list_remove(list, layer);
        else if (!list_insert(list, layer))
            return 0;
    }
    return 1;
}

int edit_filter_set_draw_layer(AppState*, SelectionFilter* f, LayerRec* layer, int on)
{
    if (!f || !layer)
        return 0;
    if (on)
        return list_insert(&f->draw_layers, layer);
    list_remove(&f->draw_layers, layer);
    return 1;
}

int edit_filter_set_flash_layer(AppState*, SelectionFilter* f, LayerRec* layer, int on)
{
    if (!f || !layer)
        return 0;
    if (on)
        return list_insert(&f->flash_layers, layer);
    list_remove(&f->flash_layers, layer);
    return 1;
}

int edit_filter_reset_layers(AppState* app, SelectionFilter* f, int mode)
{
    if (!f)
        return 0;
    for (ListHead* list : {&f->draw_layers, &f->flash_layers})
        while (list->first)
            list_remove(list, static_cast<FilterLayerNode*>(list->first)->layer);
    if (mode == 1 && app)
        for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
            if (!edit_filter_set_layer(app, f, l, 1))
                return 0;
    return 1;
}

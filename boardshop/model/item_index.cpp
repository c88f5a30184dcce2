// The layer item index: for each layer a sentinel node followed by one node
// per registered Item {Item, owner}. An Item's index_prev names the node
// before its own, so its node is found and unlinked without a search. Also
// the design's component and loose-via lists, and moving whole Item lists
// into owners with registration.
#include <cstring>

#include "checks/checks.h"
#include "frame/frame.h"
#include "model/walk_records.h"

namespace {

// Design words of the component list (a {first, last} head) and of the
// loose-via list (counted).

LayerIndexNode* node_new_or_die()
{
    auto* n = static_cast<LayerIndexNode*>(mem_alloc_or_die(sizeof(LayerIndexNode)));
    // Null links end a walk, and the null item marks a sentinel, which itm_index_remove therefore
    // refuses to take out.
    std::memset(static_cast<void*>(n), 0, sizeof(LayerIndexNode));
    return n;
}

// The owner's Item list: the design's main list for owner 0, a net's list
// otherwise.
ListHead* owner_items(AppState* app, void* owner)
{
    // Any owner that is not null is read as a NetRec, so nothing else may be registered as owner.
    return owner ? net_items(static_cast<NetRec*>(owner)) : dsn_item_list(app);
}

}  // namespace

ListHead* itm_index_new()
{
    auto* head = static_cast<ListHead*>(mem_alloc_or_die(sizeof(ListHead)));
    std::memset(static_cast<void*>(head), 0, sizeof(ListHead));
    itm_index_init(head);
    return head;
}

// Replaces first and last without freeing nodes, so it is meant for a head that has none.
int itm_index_init(ListHead* head)
{
    if (!head)
        return 0;
    LayerIndexNode* sentinel = node_new_or_die();
    // With the sentinel in place each real node has a predecessor, so adding and unlinking need no
    // case for an empty list. The count leaves the sentinel out.
    head->first = head->last = sentinel;
    head->count = 0;
    return 1;
}

LayerIndexNode* itm_index_first(ListHead* head)
{
    auto* sentinel = head ? static_cast<LayerIndexNode*>(head->first) : nullptr;
    return sentinel ? sentinel->next : nullptr;
}

LayerIndexNode* itm_index_last(ListHead* head)
{
    // Only the sentinel is there, or no node at all.
    if (!head || head->last == head->first)
        return nullptr;
    return static_cast<LayerIndexNode*>(head->last);
}

LayerIndexNode* itm_index_next(LayerIndexNode* node) { return node ? node->next : nullptr; }
Item* itm_index_item(LayerIndexNode* node) { return node ? node->item : nullptr; }
void* itm_index_node_owner(LayerIndexNode* node) { return node ? node->owner : nullptr; }

// Returns the node before the new one, not the new one itself, because that is what an Item keeps
// in index_prev.
LayerIndexNode* itm_index_append_node(AppState* app, ListHead* head, Item* item, void* owner)
{
    if (!head)
        return nullptr;
    // A head emptied by itm_index_free has lost its sentinel and gets a new one here.
    if (!head->first)
        itm_index_init(head);
    LayerIndexNode* node = node_new_or_die();
    node->item = item;
    node->owner = owner;
    auto* last = static_cast<LayerIndexNode*>(head->last);
    last->next = node;
    head->last = node;
    ++head->count;
    undo_record(app, kUndoCreated, kUndoIndexNode, head, node, last, nullptr);
    return last;
}

// Sets the Item's index_prev, which itm_index_append_node leaves to its caller. The Item must not
// be indexed already: a second call would overwrite the link to its first node.
LayerIndexNode* itm_index_add(AppState* app, Item* item, LayerRec* layer, void* owner)
{
    ListHead* head = lyr_item_index(layer);
    if (!item || !head)
        return nullptr;
    LayerIndexNode* prev = itm_index_append_node(app, head, item, owner);
    item->index_prev = prev;
    return prev;
}

int itm_index_remove(AppState* app, ListHead* head, LayerIndexNode* node)
{
    if (!head || !node || !node->item)
        return 0;
    LayerIndexNode* prev = node->item->index_prev;
    // The link must still lead to this node; otherwise unlinking would cut out a different one.
    if (!prev || prev->next != node)
        return 0;
    LayerIndexNode* next = node->next;
    prev->next = next;
    // The following Item finds its node through its predecessor, so it must be repointed. Taking A
    // out of S, A, B leaves S, B, and B's index_prev becomes S.
    if (next && next->item)
        next->item->index_prev = prev;
    if (head->last == node)
        head->last = prev;
    --head->count;
    node->item->index_prev = nullptr;  // unindexed; undo relinks it
    // Once recorded, the node belongs to the undo record and must stay allocated; without a record
    // nobody else holds it, so it is freed here.
    if (!undo_record(app, kUndoDeleted, kUndoIndexNode, head, node, prev, next))
        itm_index_node_free(node);
    return 1;
}

int itm_unindex(AppState* app, Item* item)
{
    LayerIndexNode* node = itm_index_node(item);
    if (!node)
        return 0;
    // The index is found through the Item's present layer, so unindex an Item before changing its
    // layer.
    return itm_index_remove(app, lyr_item_index(item->layer), node);
}

// Puts a node back between the neighbours it had, which must be next to each other again, and
// restores both index_prev links and the count.
int itm_index_relink(ListHead* head, LayerIndexNode* node, LayerIndexNode* prev, LayerIndexNode* next)
{
    if (!head || !node || !prev)
        return 0;
    prev->next = node;
    node->next = next;
    if (node->item)
        node->item->index_prev = prev;
    if (next && next->item)
        next->item->index_prev = node;
    // With no follower the node was the last one.
    if (!next)
        head->last = node;
    ++head->count;
    return 1;
}

// Takes the neighbours from the caller instead of the Item's index_prev, and leaves the node
// allocated.
int itm_index_unlink_at(ListHead* head, LayerIndexNode* node, LayerIndexNode* prev, LayerIndexNode* next)
{
    if (!head || !node || !prev)
        return 0;
    prev->next = next;
    if (next && next->item)
        next->item->index_prev = prev;
    if (head->last == node)
        head->last = prev;
    --head->count;
    return 1;
}

void itm_index_node_free(LayerIndexNode* node)
{
    if (node)
        mem_free(node, sizeof(LayerIndexNode));
}

// Frees the sentinel too and records no undo. The head itself stays allocated and can be filled
// again through itm_index_append_node.
int itm_index_free(ListHead* head)
{
    if (!head)
        return 0;
    auto* n = static_cast<LayerIndexNode*>(head->first);
    while (n) {
        LayerIndexNode* next = n->next;
        if (n->item)
            n->item->index_prev = nullptr;  // the Item is no longer indexed
        itm_index_node_free(n);
        n = next;
    }
    head->first = head->last = nullptr;
    head->count = 0;
    return 1;
}

// Deletes the Items themselves, each from its owner's list, and not just their index nodes.
int itm_index_clear(AppState* app, ListHead* head)
{
    if (!head)
        return 0;
    if (!head->first)
        return itm_index_init(head);
    auto* sentinel = static_cast<LayerIndexNode*>(head->first);
    LayerIndexNode* prev = sentinel;
    LayerIndexNode* n = sentinel->next;
    while (n) {
        // Read ahead, because the node may be freed before the loop moves on.
        LayerIndexNode* next = n->next;
        if (n->item)
            itm_delete(app, owner_items(app, n->owner), n->item, 0);
        // taken out one by one from the front, so undo puts them back in order
        sentinel->next = next;
        --head->count;
        // prev stays the sentinel throughout, since each node is at the front when its turn comes.
        if (!undo_record(app, kUndoDeleted, kUndoIndexNode, head, n, prev, next))
            itm_index_node_free(n);
        n = next;
    }
    sentinel->next = nullptr;
    head->first = head->last = sentinel;
    head->count = 0;
    return 1;
}

LayerIndexNode* itm_index_node(Item* item)
{
    // The predecessor's next is the Item's own node; for the first Item the predecessor is the
    // sentinel.
    return item && item->index_prev ? item->index_prev->next : nullptr;
}

// Null has two meanings: the Item is not indexed, or it is registered with no owner, as the main
// list's Items are.
void* itm_owner(Item* item)
{
    LayerIndexNode* node = itm_index_node(item);
    return node ? node->owner : nullptr;
}

// Changes only the owner noted in the index: the Item stays in its list and no undo is recorded.
Item* itm_set_owner(Item* item, void* owner)
{
    if (LayerIndexNode* node = itm_index_node(item))
        node->owner = owner;
    return item;
}

int itm_list_move_to_owner(AppState* app, ListHead* list, void* owner)
{
    if (!list)
        return 0;
    // Items are registered while still chained in their old list, before the splice. One whose
    // layer has no index is skipped by itm_index_add but moves with the rest.
    for (Item* it = itm_first(list); it; it = itm_next(it))
        itm_index_add(app, it, it->layer, owner);
    itm_list_splice_undo(app, list, owner_items(app, owner));
    return 1;
}

int itm_list_move_indexed(AppState* app, ListHead* from, ListHead* to)
{
    if (!from || !to)
        return 0;
    // Registered with a null owner, which owner_items reads as the design's main list when
    // itm_index_clear later deletes them.
    for (Item* it = itm_first(from); it; it = itm_next(it))
        itm_index_add(app, it, it->layer, nullptr);
    itm_list_splice_undo(app, from, to);
    return 1;
}

// With index 0 the Items move without being registered, so itm_owner gives null for those not
// indexed before.
int itm_list_move(AppState* app, ListHead* from, ListHead* to, int index)
{
    if (index)
        return itm_list_move_indexed(app, from, to);
    return itm_list_splice_undo(app, from, to);
}

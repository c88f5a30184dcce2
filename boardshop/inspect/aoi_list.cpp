// Pointer lists of the inspection job: counted ListHeads of PtrNodes, each
// node carrying one record. The list owns its nodes; the record operations
// passed in say what becomes of the records.
#include "inspect/aoi_records.h"

#include <cstring>

#include "frame/frame.h"

// Keeps singly linked lists of untyped record pointers under a head with first and last node and a
// count. Nodes enter through plist_append and leave one at a time through plist_unlink, so these
// two keep first, last and count in step. The list owns its nodes but does not know what a record
// is, so callers pass the functions that free, copy or make one.
ListHead* plist_new()
{
    auto* list = static_cast<ListHead*>(mem_alloc_or_die(sizeof(ListHead)));
    std::memset(list, 0, sizeof *list);
    return list;
}

PtrNode* plist_node_new()
{
    auto* node = static_cast<PtrNode*>(mem_alloc_or_die(sizeof(PtrNode)));
    node->next = nullptr;
    node->record = nullptr;
    return node;
}

static void plist_node_free(PtrNode* node)
{
    mem_free(node, sizeof(PtrNode));
}

// A null record is ignored, so this cannot empty a node.
void plist_node_set(PtrNode* node, void* record)
{
    if (node && record)
        node->record = record;
}

void plist_append(ListHead* list, PtrNode* node)
{
    if (!list || !node)
        return;
    // The node may come from another list; a stale next would tie its old neighbours onto this
    // one.
    node->next = nullptr;
    if (list->last)
        static_cast<PtrNode*>(list->last)->next = node;
    else
        list->first = node;
    list->last = node;
    ++list->count;
}

void plist_push(ListHead* list, void* record)
{
    if (!list)
        return;
    PtrNode* node = plist_node_new();
    node->record = record;
    plist_append(list, node);
}

// Returns 0 with the list unchanged when the node is not in it. The node and its record stay
// allocated and pass to the caller.
int plist_unlink(ListHead* list, PtrNode* node)
{
    if (!list || !node || !list->first)
        return 0;
    auto* first = static_cast<PtrNode*>(list->first);
    if (first == node) {
        list->first = node->next;
        if (!node->next)
            list->first = list->last = nullptr;
    } else {
        // Nodes have no back link, so the predecessor is searched from the front. Removing C from
        // A, B, C stops at B, which becomes last, and the count goes from 3 to 2.
        PtrNode* before = first;
        while (before->next && before->next != node)
            before = before->next;
        if (before->next != node)
            return 0;
        before->next = node->next;
        if (list->last == node)
            list->last = before;
    }
    --list->count;
    node->next = nullptr;
    return 1;
}

// Nothing is freed unless the node was really in this list. A null free_record leaves the record
// to its other holder.
int plist_remove_free(ListHead* list, PtrNode* node, AoiFreeFn free_record)
{
    if (!plist_unlink(list, node))
        return 0;
    if (free_record && node->record)
        free_record(node->record);
    plist_node_free(node);
    return 1;
}

PtrNode* plist_take(ListHead* list, PtrNode* node)
{
    return plist_unlink(list, node) ? node : nullptr;
}

PtrNode* plist_take_last(ListHead* list)
{
    if (!list || !list->last)
        return nullptr;
    return plist_take(list, static_cast<PtrNode*>(list->last));
}

void plist_move_last(ListHead* from, ListHead* to)
{
    // Checked before the take, so a node is not unlinked with nowhere to go.
    if (!to)
        return;
    PtrNode* node = plist_take_last(from);
    if (node)
        plist_append(to, node);
}

void plist_clear_with(ListHead* list, AoiFreeFn free_record)
{
    if (!list)
        return;
    auto* node = static_cast<PtrNode*>(list->first);
    while (node) {
        // Read before the node is freed, as its memory is gone afterwards.
        PtrNode* next = node->next;
        if (free_record && node->record)
            free_record(node->record);
        plist_node_free(node);
        node = next;
    }
    list->first = list->last = nullptr;
    list->count = 0;
}

void plist_clear(ListHead* list)
{
    plist_clear_with(list, nullptr);
}

void plist_free_with(ListHead* list, AoiFreeFn free_record)
{
    if (!list)
        return;
    plist_clear_with(list, free_record);
    mem_free(list, sizeof(ListHead));
}

// Appends to what the target already holds. A node without a record still yields a fresh record,
// so positions match the source.
void plist_copy_with(ListHead* to, const ListHead* from, AoiCopyFn copy_record, AoiNewFn new_record)
{
    if (!to || !from || !copy_record || !new_record)
        return;
    for (auto* node = static_cast<const PtrNode*>(from->first); node; node = node->next) {
        void* record = new_record();
        if (node->record)
            copy_record(record, node->record);
        plist_push(to, record);
    }
}

void plist_splice(ListHead* to, ListHead* from)
{
    if (!to || !from)
        return;
    // An empty target has no last node to link from, so it takes over all three head fields at
    // once.
    if (!to->last) {
        to->first = from->first;
        to->last = from->last;
        to->count = from->count;
    } else if (from->first) {
        static_cast<PtrNode*>(to->last)->next = static_cast<PtrNode*>(from->first);
        to->last = from->last;
        to->count += from->count;
    }
}

// Vertex rings for the geometry and clipping code: a counted ListHead whose
// VertexNodes link in a ring, the link byte telling first, middle, last, only.
#include "model/vtx_interim.h"

#include "frame/frame.h"

namespace {

VertexNode* first_of(const ListHead* list)
{
    return list ? static_cast<VertexNode*>(list->first) : nullptr;
}

VertexNode* last_of(const ListHead* list)
{
    return list ? static_cast<VertexNode*>(list->last) : nullptr;
}

}  // namespace

ListHead* vtx_list_new()
{
    auto* head = static_cast<ListHead*>(mem_alloc_or_die(sizeof(ListHead)));
    *head = ListHead{};
    return head;
}

int vtx_list_free(ListHead* list, int free_head)
{
    if (!list)
        return 0;
    VertexNode* v = first_of(list);
    while (v) {
        VertexNode* n = vtx_next(v);
        mem_free(v, sizeof(VertexNode));
        v = n;
    }
    list->first = list->last = nullptr;
    list->count = 0;
    if (free_head)
        mem_free(list, sizeof(ListHead));
    return 1;
}

VertexNode* vtx_append(ListHead* list, std::int32_t x, std::int32_t y, int type)
{
    if (!list)
        return nullptr;
    VertexNode* last = last_of(list);
    if (last && type == 0 && last->x == x && last->y == y)
        return last;
    auto* v = static_cast<VertexNode*>(mem_alloc_or_die(sizeof(VertexNode)));
    v->x = x;
    v->y = y;
    v->type = static_cast<std::uint8_t>(type);
    if (!last) {
        v->link = 4;
        v->next = v;
        list->first = list->last = v;
    } else {
        VertexNode* first = first_of(list);
        if (last->link == 4)
            last->link = 0;
        else
            last->link = 2;
        v->link = 1;
        v->next = first;
        last->next = v;
        list->last = v;
    }
    ++list->count;
    return v;
}

VertexNode* vtx_next(const VertexNode* vertex)
{
    if (!vertex || vertex->link == 1 || vertex->link == 4)
        return nullptr;
    return vertex->next;
}

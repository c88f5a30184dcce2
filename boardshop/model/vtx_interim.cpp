// Vertex rings for the geometry and clipping code: the const forms of the
// walk; making, appending, freeing and dropping are those of vertex.cpp.
#include "model/vtx_interim.h"

VertexNode* vtx_next(const VertexNode* vertex)
{
    if (!vertex || vertex->link == 1 || vertex->link == 4)
        return nullptr;
    return vertex->next;
}

int vtx_count(const ListHead* list)
{
    return list ? list->count : -1;
}

// Vertex lists as far as the geometry and clipping code needs them: the node
// (records.h), appending, walking with const pointers, dropping a type.
#pragma once

#include <cstdint>

#include "model/model.h"
#include "model/records.h"

// appends a vertex; type 0 on the last vertex's point adds nothing and
// returns the last vertex
VertexNode* vtx_append(ListHead* list, std::int32_t x, std::int32_t y, int type);
// the following vertex, 0 after the last
VertexNode* vtx_next(const VertexNode* vertex);
// the vertex count, -1 for no list
int vtx_count(const ListHead* list);
// removes every vertex of that type byte; with fewer than two left frees the
// list and clears the holder
int vtx_list_drop_type(ListHead** holder, int type);

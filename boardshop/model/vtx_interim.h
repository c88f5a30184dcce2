// Vertex lists as far as the geometry and clipping code needs them: the node,
// appending and walking (and vtx_list_new, vtx_list_free of model.h). The
// full vertex-list operations replace this file and vtx_interim.cpp.
#pragma once

#include <cstdint>

#include "model/model.h"

struct VertexNode {
    std::int32_t x;
    std::int32_t y;
    std::uint8_t type;  // bit 7 highlight, bit 6 work mark, low bits the type
    std::uint8_t link;  // 0 first of several, 2 middle, 1 last of several, 4 only
    VertexNode* next;   // the last vertex's next is the first
};

// appends a vertex; type 0 on the last vertex's point adds nothing and
// returns the last vertex
VertexNode* vtx_append(ListHead* list, std::int32_t x, std::int32_t y, int type);
// the following vertex, 0 after the last
VertexNode* vtx_next(const VertexNode* vertex);

// Outline simplification of the CAD exporters: vertices closer than a
// tolerance to the last one kept are dropped.
#pragma once

#include <cstdint>

struct ListHead;

// A new vertex list (the caller frees it, vtx_list_free) holding the first
// vertex and each next one that differs from the last kept by more than the
// tolerance in x or in y; a closed list stays closed. Null for no list, an
// empty one, or when memory runs out.
ListHead* cad_outline_simplify(ListHead* vertices, std::int32_t tolerance);

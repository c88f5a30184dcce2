// Outline simplification of the CAD exporters (cad_outline.h).
#include <cstdlib>

#include "model/cad_outline.h"
#include "model/model.h"
#include "model/records.h"

namespace {

bool cad_outline_apart(const VertexNode* a, std::int32_t x, std::int32_t y, std::int32_t tolerance)
{
    return std::llabs(std::int64_t(a->x) - x) > tolerance || std::llabs(std::int64_t(a->y) - y) > tolerance;
}

}  // namespace

ListHead* cad_outline_simplify(ListHead* vertices, std::int32_t tolerance)
{
    VertexNode* first = vertices ? vtx_first(vertices) : nullptr;
    if (!first)
        return nullptr;
    VertexNode* last_in = vtx_last(vertices);
    const bool closed = last_in != first && last_in->x == first->x && last_in->y == first->y;
    ListHead* out = vtx_list_new();
    if (!out)
        return nullptr;
    VertexNode* kept = vtx_append(out, first->x, first->y, 0);
    if (!kept) {
        vtx_list_free(out, 1);
        return nullptr;
    }
    for (VertexNode* v = vtx_next(first); v; v = vtx_next(v)) {
        if (!cad_outline_apart(kept, v->x, v->y, tolerance))
            continue;
        kept = vtx_append(out, v->x, v->y, 0);
        if (!kept) {
            vtx_list_free(out, 1);
            return nullptr;
        }
    }
    // the closing vertex fell within the tolerance of the last one kept:
    // that one becomes the closing vertex (a list of one point stays open)
    if (closed && kept != vtx_first(out) && (kept->x != first->x || kept->y != first->y))
        vtx_set(kept, first->x, first->y, 0);
    return out;
}

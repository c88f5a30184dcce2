// Stems of the polygon-algebra map: records tying together the faces of
// the stem layers that lie over one place, made on the V grid, by a sweep
// over the stem layers or at given points; and the via test over them.
#include <algorithm>
#include <cstring>

#include "sas_algb.h"
#include "sas_hatchgrid.h"

VertexList* AreaVertex::GetStemByPoint(const SYS_Point& p, int id, int k) const
{
    for (auto* slot = static_cast<VertexList*>(stemList); slot; slot = slot->next) {
        VertexList* stem = slot - id;
        const auto* pos = reinterpret_cast<const SYS_Point*>(stem + k + 1);
        if (pos->x == p.x && pos->y == p.y)
            return stem + 1;
    }
    return nullptr;
}

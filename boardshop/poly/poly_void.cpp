// A void appended to a polygon's void list without journal and without
// testing its ring: what unjournalled copies of polygons use, whose rings
// were tested when the original was made.
#include "model/model.h"
#include "poly/poly.h"

int poly_void_append(ListHead* voids, ListHead* vertices, const DrawAttr* attr, int sense)
{
    if (!vertices)
        return 0;
    // the void list takes the ring, or it is freed
    if (voids && vertices->count >= 2 && itm_poly_append(voids, vertices, attr, sense, 0))
        return 1;
    vtx_list_free(vertices, 1);
    return 0;
}

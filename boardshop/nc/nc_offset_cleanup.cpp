// Clean-up of a route offset by compensation: small loops that an offset
// makes where the contour turns back on itself are cut at their crossing,
// then segments the offset turned inside out at its corners are removed
// (the NC editor's fix of an expanded list).
#include "model/model.h"
#include "nc/nc_expand.h"
#include "nced/nced.h"

int nc_offset_cleanup(AppState* app, LayerRec* layer, std::int32_t offset, ListHead* list, int side, int end_class)
{
    if (side == 1 || side == 2)
        return nced_comp_fix_expanded(app, layer, offset, list, side, end_class);
    if (!list || !list->first)
        return 0;
    undo_push_recording(0);
    nced_loc_cut_loops(app, layer, list, offset);
    undo_pop_recording();
    return 1;
}

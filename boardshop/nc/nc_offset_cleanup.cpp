// Clean-up of a route offset by compensation: small loops that an offset
// makes where the contour turns back on itself are cut at their crossing.
#include "model/model.h"
#include "nc/nc_expand.h"
#include "nced/nced.h"

int nc_offset_cleanup(AppState* app, LayerRec* layer, std::int32_t offset, ListHead* list, int side, int end_class)
{
    (void)side;
    (void)end_class;
    if (!list || !list->first)
        return 0;
    undo_push_recording(0);
    nced_loc_cut_loops(app, layer, list, offset);
    undo_pop_recording();
    return 1;
}

// The NC data a merged design brings along as a component: each path of the
// footprint's NC data on the layer, copied to the component's place, turned
// and mirrored with it, rebuilt and drawn, then freed.
#include <cmath>

#include "design/design.h"
#include "display/display.h"
#include "display/draw/draw_ctx.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

namespace {

constexpr int kSncMerged = 1;
// the NC editor's edit operation that transforms a path in place
constexpr int kSncTransformInPlace = 5;

bool snc_kind_passes(int filter, int kind)
{
    switch (filter) {
    case 2:
        return kind == 1 || kind == 5 || kind == 7;
    case 3:
        return kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 8;
    case 1:
        return kind == 9 || kind == 10;
    default:
        return false;
    }
}

}  // namespace

int draw_symbol_nc(AppState* app, Component* c, int filter, LayerRec* layer, DrawCtx* ctx, FlashImage* table)
{
    if (!app || !c || !layer || !ctx || !ctx->show_merged)
        return 0;
    FootprintDef* fp = c->footprint;
    if (!fp || lib_fp_type(fp) != kSncMerged)
        return 0;
    // the selection transform turns and mirrors about the component's place
    EditTransform* t = &app->session->edit_transform;
    const EditTransform saved = *t;
    *t = EditTransform{0, 0, c->x, c->y, c->rotation, c->mirror};
    const bool turned = std::fabs(c->rotation) > 0.001 || c->mirror != 0;
    const DbPoint anchor = lib_fp_anchor(fp);
    const std::int32_t dx = std::int32_t(std::int64_t(c->x) - anchor.x);
    const std::int32_t dy = std::int32_t(std::int64_t(c->y) - anchor.y);
    ListHead* paths = nc_data_entry_paths(nc_data_entry_find(lib_fp_nc_data(fp), layer));
    for (auto* p = static_cast<NcPath*>(paths ? paths->first : nullptr); p && !ctx->aborted; p = p->next) {
        if (!snc_kind_passes(filter, p->kind))
            continue;
        NcPath* copy = nc_path_copy_at(p, dx, dy);
        if (!copy)
            continue;
        if (turned)
            nced_path_edit(app, layer, copy, kSncTransformInPlace);
        nc_path_expand(app, layer, copy);
        draw_nc_path_entry(app, layer, copy, ctx, table);
        nc_path_free(app, layer, &copy);
    }
    *t = saved;
    return 1;
}

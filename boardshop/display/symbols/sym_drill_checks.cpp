// Before a symbol's drills are placed: the NC layer that takes them and the
// stackup that symbol layers are made from.
#include "display/display.h"
#include "display/symbols/symbols.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"

namespace {

constexpr int kSdcNcType = 21;
constexpr int kSdcPlated = 2;
constexpr int kSdcStackupSet = 3;  // the layer-set type of the stackup
// tool numbers of a tool table
constexpr int kSdcFirstTool = 1;
constexpr int kSdcLastTool = 99;

// the drill type (2 plated, 3 unplated) shared by every drill and drill
// sequence of the symbol; -1 when they differ, 0 when it has none
int sdc_common_type(const SymbolDef* s)
{
    int type = 0;
    auto take = [&type](int t) {
        if (type == 0)
            type = t;
        else if (type != t)
            type = -1;
    };
    for (auto* h = static_cast<const SymDrillHit*>(s->drills.first); h && type != -1; h = h->next)
        take(h->plated);
    for (auto* q = static_cast<const SymDrillSeq*>(s->drill_seqs.first); q && type != -1; q = q->next)
        take(q->plated);
    return type;
}

// 1 when the layer has no tools, or none of them is used by the paths the
// usage mode counts (1 plated, 2 unplated drills)
bool sdc_layer_free(AppState* app, LayerRec* layer, int mode)
{
    NcToolTable* table = layer->tool_table;
    if (!table)
        return true;
    for (int n = kSdcFirstTool; n <= kSdcLastTool; ++n)
        if (nc_tool_find(table, n) && nc_tool_usage(app, layer, n, mode) != 0)
            return false;
    return true;
}

}  // namespace

LayerRec* sym_drill_layer_find(AppState* app, SymbolDef* symbol)
{
    if (!app || !symbol)
        return nullptr;
    const int type = sdc_common_type(symbol);
    if (type < 0)
        return nullptr;
    // plated drills may join a layer without unplated ones, and the other way round
    const int mode = type == kSdcPlated ? 2 : 1;
    LayerRec* counted = nullptr;
    int count = 0;
    for (LayerRec* l = lyr_first(app->current_list); l && count < 2; l = l->next) {
        if (lyr_type(l) != kSdcNcType || !sdc_layer_free(app, l, mode))
            continue;
        counted = l;
        ++count;
    }
    return count == 1 ? counted : nullptr;
}

LayerRec* sym_drill_layer_check(AppState* app, SymbolDef* symbol)
{
    if (!app)
        return nullptr;
    if (LayerRec* l = lyr_single_nc(app))
        return l;
    if (LayerRec* l = lyr_single_drill_nc(app))
        return l;
    if (LayerRec* l = sym_drill_layer_find(app, symbol))
        return l;
    return lyr_pick_nc_layer(app);
}

int sym_stackup_required(AppState* app)
{
    if (!app)
        return 0;
    if (lyr_set_find_by_type(dsn_layer_sets(app), kSdcStackupSet))
        return 1;
    // the question and the stackup's editor; 0 when there is still none
    if (!lyr_stackup_required(app))
        return 0;
    ed_symbol_layers(app);
    return 1;
}

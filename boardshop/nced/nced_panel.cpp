// The drills of placed panel symbols. A symbol definition describes drill
// hits and drill sequences whose tools are chosen from the tools in use on
// each NC layer (smallest, largest, of a size, of a number, or a row through
// the tools in use); each placed instance keeps its generated drills as its
// own per-layer NC paths in symbol coordinates (location kind 10), and the
// NC layers hold linked copies (kind 11) in panel-level drill paths whose
// positions follow the instance's placement. Generated drills are not undo
// steps: everything here runs with journal recording suspended.
#include "nced/nced.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/footprint.h"
#include "display/symbols/symbols.h"
#include "frame/frame.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

namespace {

constexpr int kNcpnlToolDrill = 3;
constexpr int kNcpnlPlated = 2, kNcpnlUnplated = 3;
constexpr int kNcpnlSpecSmallest = 1, kNcpnlSpecLargest = 2, kNcpnlSpecSize = 3, kNcpnlSpecTool = 4;
constexpr std::int32_t kNcpnlNoMaximum = 715000000;

// The tools of a layer's table in use by a drill class (1 any, 2 plated
// drilling, 3 unplated drilling), by ascending size; equal sizes keep the
// order in which they were found.
using NcpnlList = std::vector<NcTool*>;

// A resolved drill specification: the tool, its place in the class list
// (the list's size for size and tool-number specifications, which count as
// lying after its end) and the code (0 found, 1 no such tool number, 2 fell
// back to the end of the list or found nothing).
struct NcpnlPick {
    NcTool* tool;
    std::size_t node;
    int code;
};

bool ncpnl_path_in_class(const NcPath* p, int drill_class)
{
    switch (drill_class) {
    case 2:
        return p->kind == 2;
    case 3:
        return p->kind == 3 || p->kind == 4 || p->kind == 6 || p->kind == 8;
    default:
        return true;
    }
}

void ncpnl_mark_uses(ListHead* paths, bool board_only, std::vector<int> used[4])
{
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        if ((board_only && p->panel) || p->tool < 1 || p->tool > 100)
            continue;
        for (int c = 1; c <= 3; ++c)
            if (ncpnl_path_in_class(p, c))
                used[c][std::size_t(p->tool)] = 1;
    }
}

// Tools in use by the layer's board-level paths or by the NC data of the
// footprints of placed components, per class.
void ncpnl_class_lists(AppState* app, LayerRec* layer, NcToolTable* table, NcpnlList lists[4])
{
    std::vector<int> used[4];
    for (auto& u : used)
        u.assign(101, 0);
    ncpnl_mark_uses(lyr_nc_paths(layer), true, used);
    for (Component* c = cmp_first(app); c; c = c->next)
        if (c->footprint && c->footprint->nc_data)
            ncpnl_mark_uses(nc_data_entry_paths(nc_data_entry_find(c->footprint->nc_data, layer)), false, used);
    for (int c = 1; c <= 3; ++c) {
        NcpnlList& list = lists[c];
        for (auto* t = static_cast<NcTool*>(table->tools.first); t; t = t->next) {
            if (t->reference < 1 || t->reference > 100 || !used[c][std::size_t(t->reference)])
                continue;
            auto at = std::upper_bound(list.begin(), list.end(), t,
                                       [](const NcTool* a, const NcTool* b) { return a->size < b->size; });
            list.insert(at, t);
        }
    }
}

NcpnlPick ncpnl_resolve(const DrillSpec& spec, const NcpnlList& list, NcToolTable* table)
{
    const std::size_t n = list.size();
    switch (spec.kind) {
    case kNcpnlSpecSmallest: {
        std::size_t i = 0;
        if (spec.threshold >= 1)
            while (i < n && list[i]->size < spec.threshold)
                ++i;
        if (i >= n)
            return {nullptr, n, 2};
        const std::size_t want = i + std::size_t(std::max(spec.rank, 0));
        if (want >= n)
            return {list[n - 1], n - 1, 2};
        return {list[want], want, 0};
    }
    case kNcpnlSpecLargest: {
        std::ptrdiff_t i = std::ptrdiff_t(n) - 1;
        if (spec.threshold >= 1)
            while (i >= 0 && list[std::size_t(i)]->size > spec.threshold)
                --i;
        if (i < 0)
            return {nullptr, n, 2};
        const std::ptrdiff_t want = i - std::max(spec.rank, 0);
        if (want < 0)
            return {list[0], 0, 2};
        return {list[std::size_t(want)], std::size_t(want), 0};
    }
    case kNcpnlSpecSize: {
        NcTool* t = nc_tool_find_or_add(table, spec.size, kNcpnlToolDrill);
        return {t, n, t ? 0 : 2};
    }
    case kNcpnlSpecTool: {
        NcTool* t = nc_tool_find_by_number(table, kNcpnlToolDrill, spec.tool);
        return {t, n, t ? 0 : 1};
    }
    default:
        return {nullptr, n, 1};
    }
}

int ncpnl_class_of(std::int32_t plated) { return plated >= 1 && plated <= 3 ? plated : 1; }

// One generated hole of the instance on the layer.
void ncpnl_place(AppState* app, LayerRec* layer, SymbolInst* inst, int drill_class, NcTool* tool, std::int32_t x,
                 std::int32_t y)
{
    if (!tool)
        return;
    ListHead* paths = nc_data_layer_entry(inst->nc_data, layer);
    const int kind = drill_class == 3 ? kNcpnlUnplated : kNcpnlPlated;
    NcPath* path = paths ? nc_path_find_or_add(app, paths, kind, tool->reference, 1) : nullptr;
    if (path)
        nc_loc_append_symbol_drill(app, nc_path_locs(path), x, y, inst);
}

// The point at distance d from `from` towards `to`, truncated to whole units.
void ncpnl_step(double fx, double fy, std::int32_t tx, std::int32_t ty, double d, double* ox, double* oy)
{
    const double dx = tx - fx, dy = ty - fy, len = std::hypot(dx, dy);
    if (len <= 0) {
        *ox = fx;
        *oy = fy;
        return;
    }
    *ox = std::trunc(fx + dx * d / len);
    *oy = std::trunc(fy + dy * d / len);
}

// A sequence of N > 1 equal holes from P1 to P2.
int ncpnl_sequence_equal(AppState* app, LayerRec* layer, SymbolInst* inst, const SymDrillSeq* s, int drill_class,
                         const NcpnlPick& a, const NcpnlPick& b)
{
    if (a.code != 0 || a.tool != b.tool || !a.tool)
        return a.code ? a.code : b.code;
    const std::int64_t n = s->hits;
    const std::int64_t d = std::int64_t(std::hypot(double(s->x2) - s->x1, double(s->y2) - s->y1));
    const std::int64_t size = a.tool->size;
    const std::int64_t gap = (d - size * (n - 1)) / (n - 1);
    if (gap < 1)
        return 4;
    double x = s->x1, y = s->y1;
    ncpnl_place(app, layer, inst, drill_class, a.tool, s->x1, s->y1);
    for (std::int64_t i = 0; i < n - 2; ++i) {
        ncpnl_step(x, y, s->x2, s->y2, double(size + gap), &x, &y);
        ncpnl_place(app, layer, inst, drill_class, a.tool, std::int32_t(x), std::int32_t(y));
    }
    ncpnl_place(app, layer, inst, drill_class, a.tool, s->x2, s->y2);
    return 0;
}

// A row through the tool sizes between the two ends' tools.
int ncpnl_sequence_row(AppState* app, LayerRec* layer, SymbolInst* inst, const SymDrillSeq* s, int drill_class,
                       const NcpnlList& list, NcpnlPick a, NcpnlPick b)
{
    if (a.code == 1 || b.code == 1)
        return 1;
    if (a.code == 2 && b.code == 2)
        return 2;
    std::int32_t x1 = s->x1, y1 = s->y1, x2 = s->x2, y2 = s->y2;
    if (a.node > b.node) {
        std::swap(a, b);
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    int status = (a.code | b.code) & 2;
    ncpnl_place(app, layer, inst, drill_class, a.tool, x1, y1);
    if (b.tool != a.tool)
        ncpnl_place(app, layer, inst, drill_class, b.tool, x2, y2);
    const std::size_t from = a.node + 1, to = std::min(b.node, list.size());
    if (from >= to || !a.tool || !b.tool)
        return status;
    const double d = std::hypot(double(x2) - x1, double(y2) - y1);
    std::int64_t between = 0;
    for (std::size_t i = from; i < to; ++i)
        between += list[i]->size;
    const std::int64_t gap = (std::int64_t(d) - a.tool->size / 2 - b.tool->size / 2 - between) /
                             std::int64_t(to - from + 1);
    if (gap < 1)
        return status | 4;
    double x = x1, y = y1;
    std::int32_t previous = a.tool->size;
    for (std::size_t i = from; i < to; ++i) {
        NcTool* t = list[i];
        ncpnl_step(x, y, x2, y2, double(previous / 2 + gap + t->size / 2), &x, &y);
        ncpnl_place(app, layer, inst, drill_class, t, std::int32_t(x), std::int32_t(y));
        previous = t->size;
    }
    return status;
}

int ncpnl_build(AppState* app, LayerRec* layer, SymbolInst* inst)
{
    NcToolTable* table = lyr_tool_table(layer);
    if (!inst || !inst->symbol || !table || !inst->nc_data)
        return 0;
    NcpnlList lists[4];
    ncpnl_class_lists(app, layer, table, lists);
    int status = 0;
    for (auto* h = static_cast<SymDrillHit*>(inst->symbol->drills.first); h; h = h->next) {
        const int c = ncpnl_class_of(h->plated);
        const NcpnlPick pick = ncpnl_resolve(h->spec, lists[c], table);
        if (pick.code)
            status |= pick.code;
        else
            ncpnl_place(app, layer, inst, c, pick.tool, h->x, h->y);
    }
    for (auto* s = static_cast<SymDrillSeq*>(inst->symbol->drill_seqs.first); s; s = s->next) {
        const int c = ncpnl_class_of(s->plated);
        const NcpnlPick a = ncpnl_resolve(s->first_spec, lists[c], table);
        const NcpnlPick b = ncpnl_resolve(s->last_spec, lists[c], table);
        status |= s->hits > 1 ? ncpnl_sequence_equal(app, layer, inst, s, c, a, b)
                              : ncpnl_sequence_row(app, layer, inst, s, c, lists[c], a, b);
    }
    return status;
}

NcSymbolNcEntry* ncpnl_entries(SymbolInst* inst)
{
    return inst && inst->nc_data ? static_cast<NcSymbolNcEntry*>(inst->nc_data->first) : nullptr;
}

template <class Visit>
void ncpnl_each_drill(SymbolInst* inst, Visit visit)
{
    for (NcSymbolNcEntry* e = ncpnl_entries(inst); e; e = e->next)
        for (auto* p = e->paths ? static_cast<NcPath*>(e->paths->first) : nullptr; p; p = p->next) {
            ListHead* hits = nc_path_locs(p);
            for (auto* l = hits ? static_cast<NcLoc*>(hits->first) : nullptr; l; l = l->next)
                visit(e->layer, p, l);
        }
}

int ncpnl_strip(AppState* app, SymbolInst* inst, std::vector<LayerRec*>* layers)
{
    if (!inst || !inst->nc_data)
        return 0;
    for (NcSymbolNcEntry* e = ncpnl_entries(inst); e; e = e->next) {
        for (auto* p = e->paths ? static_cast<NcPath*>(e->paths->first) : nullptr; p; p = p->next) {
            ListHead* hits = nc_path_locs(p);
            while (hits && hits->first) {
                auto* l = static_cast<NcLoc*>(hits->first);
                nc_loc_unlink(hits, l);
                nc_loc_free(app, lyr_nc_paths(e->layer), &l);
            }
        }
        if (layers)
            layers->push_back(e->layer);
    }
    nc_data_clear(app, inst->nc_data);
    return 1;
}

}  // namespace

int nced_symbol_drills_build(AppState* app, LayerRec* layer, SymbolInst* instance)
{
    undo_push_recording(0);
    const int status = ncpnl_build(app, layer, instance);
    undo_pop_recording();
    return status;
}

int nced_add_symbol_drills(AppState* app, SymbolInst* instance)
{
    if (!instance || !instance->nc_data)
        return 0;
    undo_push_recording(0);
    ncpnl_each_drill(instance, [app](LayerRec* layer, NcPath* p, NcLoc* l) {
        if (l->kind != 10 || l->link)
            return;
        NcPath* target = nc_path_find_or_add(app, lyr_nc_paths(layer), p->kind, p->tool, 1);
        if (target)
            nc_loc_append_copy(app, nc_path_locs(target), l);
    });
    undo_pop_recording();
    return 1;
}

int nced_remove_symbol_drill_copies(AppState* app, SymbolInst* instance)
{
    if (!instance || !instance->nc_data)
        return 0;
    undo_push_recording(0);
    ncpnl_each_drill(instance, [app](LayerRec* layer, NcPath*, NcLoc* l) {
        NcLoc* copy = l->kind == 10 ? l->link : nullptr;
        if (!copy)
            return;
        NcPath* holder = nc_layer_loc_path(layer, copy);
        if (holder && nc_loc_unlink(nc_path_locs(holder), copy))
            holder->changed = 1;
        nc_loc_free(app, nullptr, &copy);
    });
    undo_pop_recording();
    return 1;
}

int nced_strip_symbol_drills(AppState* app, SymbolInst* instance, LayerRec** layers, int capacity)
{
    std::vector<LayerRec*> found;
    undo_push_recording(0);
    const int ok = ncpnl_strip(app, instance, &found);
    undo_pop_recording();
    for (std::size_t i = 0; layers && i < found.size() && i < std::size_t(std::max(capacity, 0)); ++i)
        layers[i] = found[i];
    return ok ? int(found.size()) : 0;
}

int nced_rebuild_symbol_drills(AppState* app, SymbolInst* instance)
{
    if (!instance || !instance->nc_data)
        return 0;
    std::vector<LayerRec*> layers;
    undo_push_recording(0);
    ncpnl_strip(app, instance, &layers);
    int status = 0;
    for (LayerRec* l : layers)
        status = ncpnl_build(app, l, instance);
    undo_pop_recording();
    nced_add_symbol_drills(app, instance);
    return status;
}

int nced_rebuild_all_symbol_drills(AppState* app)
{
    int status = 0;
    for (SymbolInst* i = app ? pnl_first_symbol_inst(app->panel) : nullptr; i; i = i->next)
        status |= nced_rebuild_symbol_drills(app, i);
    return status;
}

int nced_strip_all_symbol_drills(AppState* app)
{
    for (SymbolInst* i = app ? pnl_first_symbol_inst(app->panel) : nullptr; i; i = i->next)
        nced_strip_symbol_drills(app, i, nullptr, 0);
    return 1;
}

int nced_add_all_symbol_drills(AppState* app)
{
    for (SymbolInst* i = app ? pnl_first_symbol_inst(app->panel) : nullptr; i; i = i->next)
        nced_add_symbol_drills(app, i);
    return 1;
}

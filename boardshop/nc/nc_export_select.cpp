// What an NC export writes: the list of used tools in export order
// (NcUsedTools) and the selection of one tool's paths of a feature family
// (NcPathSelector) that the writers walk.
#include "frame/frame.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nc/nc_writer.h"

// ---- used tools -----------------------------------------------------------------

int nc_used_tools_add(NcUsedTools* list, std::int32_t reference, std::int32_t number, std::int32_t order)
{
    if (!list)
        return 0;
    if (nc_used_tools_find_ref(list, reference))
        return 1;
    auto* e = static_cast<NcUsedTool*>(mem_alloc(sizeof(NcUsedTool)));
    if (!e)
        return 0;
    *e = NcUsedTool{nullptr, reference, number, order};
    NcUsedTool** slot = &list->first;
    while (*slot && (*slot)->order <= order)
        slot = &(*slot)->next;
    e->next = *slot;
    *slot = e;
    return 1;
}

NcUsedTool* nc_used_tools_find_ref(NcUsedTools* list, std::int32_t reference)
{
    for (NcUsedTool* e = list ? list->first : nullptr; e; e = e->next)
        if (e->reference == reference)
            return e;
    return nullptr;
}

NcUsedTool* nc_used_tools_find_number(NcUsedTools* list, std::int32_t number)
{
    for (NcUsedTool* e = list ? list->first : nullptr; e; e = e->next)
        if (e->number == number)
            return e;
    return nullptr;
}

int nc_used_tools_remove(NcUsedTools* list, NcUsedTool* entry)
{
    for (NcUsedTool** slot = list ? &list->first : nullptr; slot && *slot; slot = &(*slot)->next)
        if (*slot == entry) {
            *slot = entry->next;
            mem_free(entry, sizeof(NcUsedTool));
            return 1;
        }
    return 0;
}

int nc_used_tools_copy(NcUsedTools* target, const NcUsedTools* source)
{
    if (!target || !source)
        return 0;
    target->state = source->state;
    target->slot = source->slot;
    for (NcUsedTool* e = source->first; e; e = e->next)
        if (!nc_used_tools_add(target, e->reference, e->number, e->order))
            return 0;
    return 1;
}

void nc_used_tools_free(NcUsedTools* list)
{
    while (list && list->first)
        nc_used_tools_remove(list, list->first);
}

// ---- path selection ---------------------------------------------------------------

namespace {

bool ncsel_mark(const NcPath* p) { return p->kind == 9 || p->kind == 10; }

// the kind and tool fit, for a path that is no stop or message
bool ncsel_feature_fits(NcPath* p, const NcPathSelector* sel)
{
    if (p->tool != sel->reference)
        return false;
    const int t = sel->type;
    switch (p->kind) {
    case 1:
    case 5:
    case 7:
        return t == 1 || t == 2;
    case 2:
    case 3: {
        ListHead* hits = nc_path_locs(p);
        return (t == 1 || t == 3) && hits && hits->first;
    }
    case 4:
    case 6:
    case 8:
        return t == 1 || t == 3;
    default:
        return false;
    }
}

}  // namespace

int nc_path_fits(ListHead* paths, NcPath* path, const NcPathSelector* sel)
{
    if (!path || !sel)
        return 0;
    if (!ncsel_mark(path))
        return ncsel_feature_fits(path, sel) ? 1 : 0;
    // a stop or message goes with the nearest feature before it, else after it
    for (NcPath* p = path->prev; p; p = p->prev)
        if (!ncsel_mark(p))
            return ncsel_feature_fits(p, sel) ? 1 : 0;
    for (NcPath* p = path->next; p; p = p->next)
        if (!ncsel_mark(p))
            return ncsel_feature_fits(p, sel) ? 1 : 0;
    return paths ? 1 : 0;
}

NcPath* nc_path_select_next(ListHead* paths, NcPath* after, NcPathSelector* sel)
{
    if (!paths || !sel)
        return nullptr;
    for (NcPath* p = after ? after->next : static_cast<NcPath*>(paths->first); p; p = p->next) {
        if (!nc_path_fits(paths, p, sel))
            continue;
        const bool panel = p->panel != 0;
        switch (sel->mode) {
        case 0:
            if (!panel)
                return nullptr;
            return p;
        case 1:
            if (!panel)
                sel->mode = 2;
            break;
        default:
            if (panel == (sel->panel != 0))
                return p;
            break;
        }
    }
    return nullptr;
}

// ---- mill runs --------------------------------------------------------------------

int nc_loc_in_run(const NcLoc* l)
{
    return l && (l->kind == 0 || l->kind == 2 || l->kind == 4 || l->kind == 5 || l->kind == 6);
}

int nc_loc_starts_run(const NcLoc* l) { return l && (l->kind == 5 || l->kind == 6); }

NcLoc* nc_loc_next_in_run(NcLoc* l)
{
    for (l = l ? l->next : nullptr; l && !nc_loc_in_run(l); l = l->next) {
    }
    return l;
}

NcLoc* nc_run_first(ListHead* list)
{
    auto* l = list ? static_cast<NcLoc*>(list->first) : nullptr;
    return l && !nc_loc_in_run(l) ? nc_loc_next_in_run(l) : l;
}

NcLoc* nc_run_next_start(NcLoc* last)
{
    NcLoc* l = nc_loc_next_in_run(last);
    while (l && !nc_loc_starts_run(l))
        l = nc_loc_next_in_run(l);
    return l;
}

// ---- body passes -------------------------------------------------------------------

void nc_body_pass(NcWriter* w, NcUsedTools* order, int tool_type, int place_pattern, NcToolPathsFn fn, void* ctx)
{
    for (NcUsedTool* e = order ? order->first : nullptr; e; e = e->next) {
        NcPathSelector board{e->reference, tool_type, 0, 3};
        if (w->board_only) {
            fn(ctx, &board, nullptr);
            continue;
        }
        NcPathSelector before{e->reference, tool_type, 1, 0};
        fn(ctx, &before, nullptr);
        if (NcStep* steps = nc_step_list_build(w, w->step_order)) {
            if (w->pattern) {
                if (place_pattern)
                    nc_writer_set_step(w, steps);
                fn(ctx, &board, steps);
            } else {
                for (NcStep* s = steps; s; s = s->next) {
                    nc_writer_set_step(w, s);
                    board = NcPathSelector{e->reference, tool_type, 0, 3};
                    fn(ctx, &board, nullptr);
                }
            }
            nc_step_list_free(steps);
            nc_writer_clear_step(w);
        }
        NcPathSelector after{e->reference, tool_type, 1, 1};
        fn(ctx, &after, nullptr);
    }
}

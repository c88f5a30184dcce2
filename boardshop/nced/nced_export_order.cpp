// Export orders of an NC tool table (NcTool): repairing them after a read,
// the rows of the export-order list (ExportOrderRow), the three reorder
// macro commands, and re-sorting the paths of the layers that use a table.
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "nced/nced.h"

#include <cstdio>

namespace {

NcTool* nceo_first(NcToolTable* table)
{
    return table ? static_cast<NcTool*>(table->tools.first) : nullptr;
}

bool nceo_order_held(NcToolTable* table, int order, const NcTool* before)
{
    for (NcTool* e = nceo_first(table); e && e != before; e = e->next)
        if (e->export_order == order)
            return true;
    return false;
}

// A table holds up to 100 tools while the orders run 1..99: a full table's
// hundredth tool receives 100, which a later repair keeps.
int nceo_highest_valid(NcToolTable* table)
{
    return table->tools.count > 99 ? table->tools.count : 99;
}

void nceo_relink(NcToolTable* table, ExportOrderRow* rows)
{
    int order = 1;
    for (ExportOrderRow* r = rows; r; r = r->next)
        if (NcTool* t = nc_tool_find(table, r->reference))
            t->export_order = order++;
}

ExportOrderRow* nceo_sort(ExportOrderRow* rows, bool by_size)
{
    // a stable insertion sort: equal keys keep their sequence
    ExportOrderRow* sorted = nullptr;
    while (rows) {
        ExportOrderRow* r = rows;
        rows = rows->next;
        const std::int32_t key = by_size ? r->size : r->number;
        ExportOrderRow** at = &sorted;
        while (*at && (by_size ? (*at)->size : (*at)->number) <= key)
            at = &(*at)->next;
        r->next = *at;
        *at = r;
    }
    return sorted;
}

} // namespace

int nced_export_order_repair(NcToolTable* table)
{
    if (!table)
        return 1;
    const int highest = nceo_highest_valid(table);
    int repaired = 0;
    for (NcTool* t = nceo_first(table); t; t = t->next)
        if (t->export_order < 1 || t->export_order > highest || nceo_order_held(table, t->export_order, t)) {
            t->export_order = 0;
            repaired = 1;
        }
    if (!repaired)
        return 1;
    for (NcTool* t = nceo_first(table); t; t = t->next) {
        if (t->export_order != 0)
            continue;
        int order = 1;
        while (nceo_order_held(table, order, nullptr))
            ++order;
        t->export_order = order;
    }
    return 0;
}

// ---- the rows of the export-order list ---------------------------------------

ExportOrderRow* nced_export_rows_build(AppState* app, NcToolTable* table)
{
    ExportOrderRow* first = nullptr;
    ExportOrderRow** tail = &first;
    const int highest = nc_tool_max_export_order(table);
    for (int order = 0; order <= highest; ++order) {
        NcTool* t = nceo_first(table);
        while (t && t->export_order != order)
            t = t->next;
        if (!t)
            continue;
        auto* r = static_cast<ExportOrderRow*>(mem_alloc(sizeof(ExportOrderRow)));
        if (!r)
            break;
        *r = ExportOrderRow{};
        r->reference = t->reference;
        r->number = t->number;
        std::snprintf(r->number_text, sizeof r->number_text, "%d", t->number);
        r->size = t->size;
        str_copy_n(r->size_text, unit_format_db_cur_trimmed(app, t->size), sizeof r->size_text);
        str_copy_n(r->type_text,
                   t->type == 1 ? "Either" : t->type == 2 ? "Mill" : t->type == 3 ? "Drill" : "None",
                   sizeof r->type_text);
        *tail = r;
        tail = &r->next;
    }
    return first;
}

void nced_export_rows_free(ExportOrderRow** rows)
{
    while (rows && *rows) {
        ExportOrderRow* next = (*rows)->next;
        mem_free(*rows, sizeof(ExportOrderRow));
        *rows = next;
    }
}

ExportOrderRow* nced_export_rows_sort_size(ExportOrderRow* rows) { return nceo_sort(rows, true); }
ExportOrderRow* nced_export_rows_sort_number(ExportOrderRow* rows) { return nceo_sort(rows, false); }

ExportOrderRow* nced_export_rows_reverse(ExportOrderRow* rows)
{
    ExportOrderRow* reversed = nullptr;
    while (rows) {
        ExportOrderRow* r = rows;
        rows = rows->next;
        r->next = reversed;
        reversed = r;
    }
    return reversed;
}

void nced_export_rows_apply(NcToolTable* table, ExportOrderRow* rows)
{
    if (table)
        nceo_relink(table, rows);
}

// ---- the reorder macro commands ----------------------------------------------

namespace {

void nceo_changed(AppState* app, NcToolTable* table)
{
    nced_apply_export_order(app, table);
    app_mark_modified(app);
}

} // namespace

int mc_nc_exp_tool_order_by_toolnum(AppState* app, int table_number)
{
    NcToolTable* table = nc_tbl_find(nc_tbl_list(app), table_number);
    if (!table)
        return 0;
    const int highest = nc_tool_max_number(table);
    int order = 1;
    for (int n = 1; n <= highest; ++n) {
        NcTool* either = nullptr;
        NcTool* drill = nullptr;
        NcTool* mill = nullptr;
        for (NcTool* t = nceo_first(table); t; t = t->next) {
            if (t->number != n)
                continue;
            NcTool** slot = t->type == 1 ? &either : t->type == 3 ? &drill : t->type == 2 ? &mill : nullptr;
            if (slot && !*slot)
                *slot = t;
        }
        if (either) {
            either->export_order = order++;
            continue;
        }
        if (drill)
            drill->export_order = order++;
        if (mill)
            mill->export_order = order++;
    }
    nceo_changed(app, table);
    return 1;
}

int mc_nc_exp_tool_order_by_toolsize(AppState* app, int table_number)
{
    NcToolTable* table = nc_tbl_find(nc_tbl_list(app), table_number);
    if (!table)
        return 0;
    ExportOrderRow* rows = nced_export_rows_sort_size(nced_export_rows_build(app, table));
    nced_export_rows_apply(table, rows);
    nced_export_rows_free(&rows);
    nceo_changed(app, table);
    return 1;
}

int mc_nc_exp_tool_reverse_order(AppState* app, int table_number)
{
    NcToolTable* table = nc_tbl_find(nc_tbl_list(app), table_number);
    if (!table)
        return 0;
    const int top = nc_tool_max_export_order(table) + 1;
    for (NcTool* t = nceo_first(table); t; t = t->next)
        t->export_order = top - t->export_order;
    nceo_changed(app, table);
    return 1;
}

// ---- paths in export order -----------------------------------------------------

namespace {

bool nceo_drill_kind(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6 || kind == 8; }
bool nceo_stop_kind(int kind) { return kind == 9 || kind == 10; }

// Where a path sorts: drill kinds before mill kinds, then by its tool's
// export order, a tool missing from the table after every present one.
struct NceoKey {
    int mill;
    int missing;
    int order;
};

NceoKey nceo_key(NcToolTable* table, const NcPath* p)
{
    NcTool* t = nc_tool_find(table, p->tool);
    return {nceo_drill_kind(p->kind) ? 0 : 1, t ? 0 : 1, t ? t->export_order : 0};
}

bool nceo_before(const NceoKey& b, const NceoKey& a)
{
    if (b.mill != a.mill)
        return b.mill < a.mill;
    if (b.missing != a.missing)
        return b.missing < a.missing;
    return b.order < a.order;
}

} // namespace

int nced_sort_paths(AppState*, NcToolTable* table, ListHead* paths)
{
    if (!paths || !paths->first)
        return 1;
    // Runs of a path and the stops and messages after it move together; stops
    // before the first path sort first.
    NcPath* rest = static_cast<NcPath*>(paths->first);
    NcPath* out_first = nullptr;
    NcPath* out_last = nullptr;
    auto run_end = [](NcPath* head) {
        NcPath* end = head;
        while (end->next && nceo_stop_kind(end->next->kind))
            end = end->next;
        return end;
    };
    auto take = [&](NcPath* head, NcPath* end) {
        // unlink head..end from rest, append to the output
        if (head->prev)
            head->prev->next = end->next;
        else
            rest = end->next;
        if (end->next)
            end->next->prev = head->prev;
        head->prev = out_last;
        end->next = nullptr;
        if (out_last)
            out_last->next = head;
        else
            out_first = head;
        out_last = end;
    };
    if (rest->prev)
        rest->prev = nullptr;
    if (nceo_stop_kind(rest->kind)) {
        NcPath* end = rest;
        while (end->next && nceo_stop_kind(end->next->kind))
            end = end->next;
        take(rest, end);
    }
    while (rest) {
        NcPath* pick = rest;
        NceoKey pick_key = nceo_key(table, pick);
        for (NcPath* p = run_end(rest)->next; p; p = run_end(p)->next) {
            const NceoKey k = nceo_key(table, p);
            if (nceo_before(k, pick_key)) {
                pick = p;
                pick_key = k;
            }
        }
        take(pick, run_end(pick));
    }
    paths->first = out_first;
    paths->last = out_last;
    return 1;
}

int nced_apply_export_order(AppState* app, NcToolTable* table)
{
    if (!app || !table || !app->current_list)
        return 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (l->tool_table == table && l->nc_paths)
            nced_sort_paths(app, table, l->nc_paths);
    return 1;
}

int nced_sort_by_export_order(AppState* app)
{
    if (!app || !app->current_list)
        return 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = l->next)
        if (l->nc_paths && l->tool_table)
            nced_sort_paths(app, l->tool_table, l->nc_paths);
    return 1;
}

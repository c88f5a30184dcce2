// NC tool usage report: the tools of the design's NC tool tables with their
// hits (plated and unplated) and their plunges and cut length, over all
// tables, one table or one NC layer; its text and its save and print
// commands.
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/frame.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

struct NcToolRow {
    std::int32_t table;
    std::int32_t reference;
    std::int32_t number;
    std::int32_t size;
    std::int32_t export_order;
    std::int32_t plated;
    std::int32_t unplated;
    std::int32_t hits;  // plunges of a mill row
    double cut;
};

struct NcToolReport {
    ReportHead head;
    NcToolRow* drills;
    NcToolRow* mills;
    int drill_count, mill_count;
    int drill_capacity, mill_capacity;
    std::int32_t total_plated, total_unplated, total_hits, total_plunges;
    double total_cut;
};

namespace {

constexpr int kNctToolEither = 1;
constexpr int kNctToolMill = 2;
constexpr int kNctToolDrill = 3;
const char* const kNctCaption = "Report NC Tools";
const char* const kNctDrillHeader =
    "Table #  Tool Ref   Tool #           Size           Exp Ord  Plated Hits  Unplated Hits  Total Hits";

NcToolTable* nct_first_table(AppState* app)
{
    ListHead* tables = nc_tbl_list(app);
    return tables ? static_cast<NcToolTable*>(tables->first) : nullptr;
}

void nct_free(NcToolReport* r)
{
    if (!r)
        return;
    if (r->drills)
        mem_free(r->drills, std::uint32_t(sizeof(NcToolRow) * r->drill_capacity));
    if (r->mills)
        mem_free(r->mills, std::uint32_t(sizeof(NcToolRow) * r->mill_capacity));
    mem_free(r, sizeof(NcToolReport));
}

// Room for the rows of every table: a tool gives at most one row of each kind.
NcToolReport* nct_new(AppState* app)
{
    auto* r = static_cast<NcToolReport*>(rpt_alloc(sizeof(NcToolReport)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    int tools = 0;
    for (NcToolTable* t = nct_first_table(app); t; t = t->next)
        for (auto* tool = static_cast<NcTool*>(t->tools.first); tool; tool = tool->next)
            ++tools;
    if (tools > 0) {
        r->drill_capacity = r->mill_capacity = tools;
        r->drills = static_cast<NcToolRow*>(rpt_alloc(std::uint32_t(sizeof(NcToolRow) * tools)));
        r->mills = static_cast<NcToolRow*>(rpt_alloc(std::uint32_t(sizeof(NcToolRow) * tools)));
        if (!r->drills || !r->mills) {
            nct_free(r);
            return nullptr;
        }
    }
    rpt_head_fill(app, &r->head);
    return r;
}

NcToolRow* nct_find(NcToolRow* rows, int count, int table, int reference)
{
    for (int i = 0; i < count; ++i)
        if (rows[i].table == table && rows[i].reference == reference)
            return &rows[i];
    return nullptr;
}

// The step-and-repeat factor of the NC data: the panel's image count from
// two images on, as the NC code's hit counts take it.
long nct_repeat(AppState* app)
{
    const long n = app->panel ? pnl_image_count(app->panel) : 0;
    return n >= 2 ? n : 1;
}

void nct_count_mill_paths(AppState* app, LayerRec* layer, ListHead* paths, NcToolReport* r, int table)
{
    const long repeat = nct_repeat(app);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        if (p->kind != 1 && p->kind != 5 && p->kind != 7)
            continue;
        NcToolRow* row = nct_find(r->mills, r->mill_count, table, p->tool);
        if (!row)
            continue;
        long plunges = 1;
        if (p->kind == 1) {
            plunges = 0;
            ListHead* locs = nc_path_locs(p);
            for (auto* l = locs ? static_cast<NcLoc*>(locs->first) : nullptr; l; l = l->next)
                if (l->kind == 1 || l->kind == 5 || l->kind == 6 || l->kind == 7 || l->kind == 9 || l->kind == 11)
                    ++plunges;
        }
        const double cut = double(nc_path_length(app, layer, p)) * double(repeat);
        row->hits += std::int32_t(plunges * repeat);
        row->cut += cut;
        r->total_plunges += std::int32_t(plunges * repeat);
        r->total_cut += cut;
    }
}

}  // namespace

double rpt_nc_cut_units(AppState* app, double length)
{
    return app->settings->unit_system == 0 ? length / 12700000.0 : length * 0.000000002;
}

void rpt_nctool_rows(AppState*, NcToolTable* table, NcToolReport* r)
{
    for (auto* tool = static_cast<NcTool*>(table->tools.first); tool; tool = tool->next) {
        const NcToolRow row{table->number, tool->reference, tool->number, tool->size, tool->export_order, 0, 0, 0, 0.0};
        if ((tool->type == kNctToolDrill || tool->type == kNctToolEither) && r->drill_count < r->drill_capacity)
            r->drills[r->drill_count++] = row;
        if ((tool->type == kNctToolMill || tool->type == kNctToolEither) && r->mill_count < r->mill_capacity)
            r->mills[r->mill_count++] = row;
    }
}

void rpt_nctool_count_layer(AppState* app, LayerRec* layer, NcToolReport* r)
{
    if (!layer || !layer->tool_table)
        return;
    const int table = layer->tool_table->number;
    // hits: the NC code's counts over the layer's and the placed symbols' paths
    for (int i = 0; i < r->drill_count; ++i) {
        NcToolRow& row = r->drills[i];
        if (row.table != table)
            continue;
        const auto plated = std::int32_t(nc_tool_usage(app, layer, row.reference, 1));
        const auto unplated = std::int32_t(nc_tool_usage(app, layer, row.reference, 2));
        row.plated += plated;
        row.unplated += unplated;
        row.hits += plated + unplated;
        r->total_plated += plated;
        r->total_unplated += unplated;
        r->total_hits += plated + unplated;
    }
    nct_count_mill_paths(app, layer, layer->nc_paths, r, table);
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        FootprintDef* fp = cmp_footprint(c);
        if (!fp || lib_fp_type(fp) != 1)
            continue;
        if (void* entry = nc_data_entry_find(lib_fp_nc_data(fp), layer))
            nct_count_mill_paths(app, layer, nc_data_entry_paths(entry), r, table);
    }
}

NcToolReport* rpt_nctool_all(AppState* app)
{
    NcToolReport* r = nct_new(app);
    if (!r)
        return nullptr;
    for (NcToolTable* t = nct_first_table(app); t; t = t->next)
        rpt_nctool_rows(app, t, r);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->tool_table)
            rpt_nctool_count_layer(app, l, r);
    return r;
}

NcToolReport* rpt_nctool_table(AppState* app, NcToolTable* table)
{
    NcToolReport* r = nct_new(app);
    if (!r)
        return nullptr;
    rpt_nctool_rows(app, table, r);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->tool_table == table)
            rpt_nctool_count_layer(app, l, r);
    return r;
}

NcToolReport* rpt_nctool_layer(AppState* app, LayerRec* layer)
{
    NcToolReport* r = nct_new(app);
    if (!r)
        return nullptr;
    rpt_nctool_rows(app, layer->tool_table, r);
    rpt_nctool_count_layer(app, layer, r);
    return r;
}

void rpt_nctool_free(NcToolReport* report) { nct_free(report); }

int rpt_nctool_build(AppState* app, TextLineList* lines, int layer_number, int table_number, char* header, char* rule)
{
    if (!nct_first_table(app))
        return 0;
    NcToolReport* r = nullptr;
    char scope[200];
    if (layer_number >= 0) {
        LayerRec* layer = lyr_find_existing(app->current_list, layer_number);
        if (!layer || !layer->tool_table)
            return 0;
        r = rpt_nctool_layer(app, layer);
        std::snprintf(scope, sizeof scope, "Table:   %s    Layer:   %s",
                      layer->tool_table->name ? layer->tool_table->name : "", lyr_name(layer));
    } else if (table_number > 0) {
        NcToolTable* table = nc_tbl_find(nc_tbl_list(app), table_number);
        if (!table)
            return 0;
        r = rpt_nctool_table(app, table);
        std::snprintf(scope, sizeof scope, "Table:   %s    Layer:   All Layers", table->name ? table->name : "");
    } else {
        r = rpt_nctool_all(app);
        std::snprintf(scope, sizeof scope, "Table:   All Tables    Layer:   All Layers");
    }
    if (!r)
        return 0;
    RptText t{lines, rpt_head_lines(lines, &r->head)};
    rpt_add(&t, scope);
    if (r->drill_count > 0) {
        rpt_add(&t, "Drill Usage:");
        std::strcpy(header, kNctDrillHeader);
        rpt_rule_from_header(header, rule);
        rpt_add(&t, header);
        rpt_add(&t, rule);
        for (int i = 0; i < r->drill_count; ++i) {
            const NcToolRow& w = r->drills[i];
            rpt_addf(&t, "%4d      %4d      %4d  %15s            %4d       %7d        %7d     %7d", int(w.table),
                     int(w.reference), int(w.number), unit_format_db_cur_trimmed(app, w.size), int(w.export_order),
                     int(w.plated), int(w.unplated), int(w.hits));
        }
        rpt_add(&t, "===========================================================  ===========  =============  ==========");
        rpt_addf(&t, "                                                    Totals:     %7d        %7d     %7d",
                 int(r->total_plated), int(r->total_unplated), int(r->total_hits));
    }
    if (r->mill_count > 0) {
        rpt_add(&t, "Mill Usage:");
        std::snprintf(header, kLineTextMax + 1, "%s%s",
                      "Table #  Tool Ref   Tool #           Size           Exp Ord     Plunges       ",
                      app->settings->unit_system == 0 ? "Inches Cut" : "Meters Cut");
        rpt_rule_from_header(header, rule);
        rpt_add(&t, header);
        rpt_add(&t, rule);
        for (int i = 0; i < r->mill_count; ++i) {
            const NcToolRow& w = r->mills[i];
            rpt_addf(&t, "%4d      %4d      %4d  %15s            %4d      %7d            %1.3f", int(w.table),
                     int(w.reference), int(w.number), unit_format_db_cur_trimmed(app, w.size), int(w.export_order),
                     int(w.hits), rpt_nc_cut_units(app, w.cut));
        }
        rpt_add(&t, "===========================================================  ==========    ==============");
        rpt_addf(&t, "                                                    Totals:    %7d            %1.3f",
                 int(r->total_plunges), rpt_nc_cut_units(app, r->total_cut));
    }
    nct_free(r);
    return t.ok;
}

int mc_report_drill_save(AppState* app, int layer, int table, const char* path)
{
    return rpt_save_built(app, path, kNctCaption, [&](TextLineList* l) {
        char header[kLineTextMax + 1] = "";
        char rule[kLineTextMax + 1] = "";
        return rpt_nctool_build(app, l, layer, table, header, rule);
    });
}

int mc_report_drill_print(AppState* app, int layer, int table)
{
    return rpt_print_built(app, "NC Tool Report", [&](TextLineList* l, char* header, char* rule) {
        return rpt_nctool_build(app, l, layer, table, header, rule);
    });
}

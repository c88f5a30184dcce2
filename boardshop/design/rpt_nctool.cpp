// NC tool usage report: the tools of the design's NC tool tables with their
// hits (plated and unplated) and their plunges and cut length, over all
// tables, one table or one NC layer; its text and its save and print
// commands.
#include <cstdio>
#include <cstring>
#include <vector>

#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

using namespace plat;

// Copies the tools of the NC tool tables into drill rows and mill rows, then walks layers and adds
// their hits, plunges and cut lengths into the rows of the table each layer uses. The rows have to
// exist before a layer is counted, because counting fills rows and does not create them. The text
// builder behind save and print makes a report, writes it out and frees it in one call. The dialog
// instead keeps its report in one global state object and rebuilds it when the chosen table, layer
// or sort order changes. Rows keep the order in which the tools stand in their tables.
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

// Owns both row arrays. The capacities are kept beside the counts because mem_free is given the
// allocated size, which can be larger than the part in use.
struct NcToolReport {
    ReportHead head;
    NcToolRow* drills;
    NcToolRow* mills;
    int drill_count, mill_count;
    int drill_capacity, mill_capacity;
    // Plated, unplated and hits add up the drill rows, plunges the mill rows; a tool listed in
    // both adds to each side separately.
    std::int32_t total_plated, total_unplated, total_hits, total_plunges;
    double total_cut;
};

namespace {

// A tool of this type gets a row in both lists, so its drill hits and its mill plunges appear
// apart.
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

// Accepts null and a half-built report, so nct_new can use it when one of the two arrays could not
// be allocated.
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
    // Must come before any path that reaches nct_free, which tells from null pointers which arrays
    // exist.
    std::memset(r, 0, sizeof *r);
    int tools = 0;
    for (NcToolTable* t = nct_first_table(app); t; t = t->next)
        for (auto* tool = static_cast<NcTool*>(t->tools.first); tool; tool = tool->next)
            ++tools;
    // Without tools both arrays stay null with capacity 0, and the capacity tests in
    // rpt_nctool_rows then keep anything from being written.
    if (tools > 0) {
        // Each list gets room for all tools, since every one of them could be of the either type:
        // 3 tools give 3 drill and 3 mill places. The capacities are set before the allocations so
        // that a failure frees the right sizes.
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

// A row is identified by table number and tool reference together; the reference alone does not
// tell apart tools of different tables. Gives null when there is no such row.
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

// Adds to what the rows already hold, so it can run once for the layer's own paths and again for
// every placed footprint. A null path list counts as empty.
void nct_count_mill_paths(AppState* app, LayerRec* layer, ListHead* paths, NcToolReport* r, int table)
{
    const long repeat = nct_repeat(app);
    for (auto* p = paths ? static_cast<NcPath*>(paths->first) : nullptr; p; p = p->next) {
        if (p->kind != 1 && p->kind != 5 && p->kind != 7)
            continue;
        // A path whose tool has no mill row, such as a pure drill, is left out of the totals too,
        // so the totals stay equal to the sum of the rows.
        NcToolRow* row = nct_find(r->mills, r->mill_count, table, p->tool);
        if (!row)
            continue;
        // Paths of kind 5 and 7 count as one plunge each; for kind 1 the plunges are counted from
        // its locations.
        long plunges = 1;
        if (p->kind == 1) {
            plunges = 0;
            ListHead* locs = nc_path_locs(p);
            // For example, locations of kinds 1, 2 and 5 give 2 plunges, and a panel of 4 images
            // makes that 8.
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

// One inch is 12,700,000 database units. A length of 25,400,000 gives 2.0 inches in unit system 0,
// and otherwise 25,400,000 * 0.000000002 = 0.0508 metres.
double rpt_nc_cut_units(AppState* app, double length)
{
    return app->settings->unit_system == 0 ? length / 12700000.0 : length * 0.000000002;
}

// Appends one table's tools with all counts at zero; rpt_nctool_count_layer fills them in later.
// The capacity tests hold for several tables in a row because nct_new sized the arrays for the
// tools of all tables.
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

// Adds one layer's usage to the rows of its tool table. It accumulates, so a layer must be passed
// once per report; a second call would double its counts.
void rpt_nctool_count_layer(AppState* app, LayerRec* layer, NcToolReport* r)
{
    if (!layer || !layer->tool_table)
        return;
    const int table = layer->tool_table->number;
    // hits: the NC code's counts over the layer's and the placed symbols' paths
    for (int i = 0; i < r->drill_count; ++i) {
        NcToolRow& row = r->drills[i];
        // Rows of other tables are passed over, as a tool there may carry the same reference.
        if (row.table != table)
            continue;
        // The last argument selects the hits: 1 for plated, 2 for unplated.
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
    // The walk goes over placed components, not library footprints, so a footprint placed three
    // times adds its mill paths three times.
    for (Component* c = cmp_first(app); c; c = cmp_next(c)) {
        FootprintDef* fp = cmp_footprint(c);
        if (!fp || lib_fp_type(fp) != 1)
            continue;
        // Footprints without NC data for this layer add nothing.
        if (void* entry = nc_data_entry_find(lib_fp_nc_data(fp), layer))
            nct_count_mill_paths(app, layer, nc_data_entry_paths(entry), r, table);
    }
}

NcToolReport* rpt_nctool_all(AppState* app)
{
    NcToolReport* r = nct_new(app);
    if (!r)
        return nullptr;
    // All tables get their rows before the first layer is counted, since the tables' order says
    // nothing about which layer uses which.
    for (NcToolTable* t = nct_first_table(app); t; t = t->next)
        rpt_nctool_rows(app, t, r);
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->tool_table)
            rpt_nctool_count_layer(app, l, r);
    return r;
}

// Reports one table over all layers that use it. The layers are matched by table pointer, so the
// table must be the project's own record and not a copy.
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

// The layer must have a tool table: it is handed to rpt_nctool_rows, which reads it without a
// test. Both callers here check this first.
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

// A layer number of 0 or more decides the scope and the table number is then ignored; with a
// negative layer, a table above 0 selects that table, and anything else means all. The header and
// rule buffers need kLineTextMax + 1 characters. They are reused by the mill section, so with both
// sections present they end up holding the mill headings. Returns 0 before adding any line when
// there is nothing to report on.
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
        // The last heading depends on the unit system, in step with rpt_nc_cut_units, which
        // converts the values printed under it.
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
    // The report can go here because its values have already been formatted into the lines.
    nct_free(r);
    return t.ok;
}

int mc_report_drill_save(AppState* app, int layer, int table, const char* path)
{
    // The builder needs somewhere to write its column heading and rule; for a saved file they are
    // scratch buffers, as both are also added to the text as lines.
    return rpt_save_built(app, path, kNctCaption, [&](TextLineList* l) {
        char header[kLineTextMax + 1] = "";
        char rule[kLineTextMax + 1] = "";
        return rpt_nctool_build(app, l, layer, table, header, rule);
    });
}

int mc_report_drill_print(AppState* app, int layer, int table)
{
    // Here the heading and rule buffers belong to the print code, which gets them back filled with
    // those of the last section built.
    return rpt_print_built(app, "NC Tool Report", [&](TextLineList* l, char* header, char* rule) {
        return rpt_nctool_build(app, l, layer, table, header, rule);
    });
}

// ---- the window ------------------------------------------------------------------------

namespace {

constexpr int kNctTables = 1050;
constexpr int kNctLayers = 1051;
constexpr int kNctOrderNumber = 1052;  // 1052..1054: tool number, size, export order
constexpr int kNctAscending = 1055;
constexpr int kNctDescending = 1056;
constexpr int kNctMillScroll = 1057;
// The ids 1060 to 1064 run on without a gap, so nct_build can write the plunges, the fourth total,
// with the same loop as the drill totals.
constexpr int kNctDrillTotal = 1060;  // plated, unplated, hits
constexpr int kNctMillTotal = 1063;   // plunges, cut
constexpr int kNctCutLabel = 1065;
constexpr int kNctRows = 6;

// State of the report window, kept in the single global g_nct, so one such window can be open at a
// time. It outlives the dialog, which is why nct_init sets the choices again on each opening.
struct NctWindow {
    AppState* app = nullptr;
    NcToolReport* report = nullptr;
    int drill_top = 0, mill_top = 0;
    // Highest scroll position of each list; zero or negative when the list needs no scrolling.
    int drill_max = 0, mill_max = 0;
    int layer = -1;  // the chosen layer's number, -1 all layers
    int table = 0;   // the chosen table's number, 0 all tables
    // The key is the offset of the order's radio button from kNctOrderNumber: 0 tool number, 1
    // size, 2 export order.
    int key = 0, ascending = 1;
    bool several_tables = false;
    // While this is set, nct_proc ignores selection changes of the table box, so moving it from
    // code does not restart the table choice and reset the layer.
    bool in_layer_change = false;
    // Must stay parallel to the entries of the combo box: the selected index is looked up here,
    // with 0 standing for "All Tables".
    std::vector<int> table_numbers;  // by table list entry
    std::vector<int> layer_numbers;  // by layer list entry
};

NctWindow g_nct;

// Callers must use the returned pointer and not the buffer: for the size column the result is the
// unit formatter's own text and the buffer stays untouched.
const char* nct_cell(const NcToolRow& w, int column, bool mill, char* text, int size)
{
    // Indexed by column. The 0 at index 3 holds the place of the size, which is returned
    // separately, and index 5 is plunges for a mill but plated hits for a drill.
    const int values[] = {int(w.table), int(w.reference), int(w.number), 0, int(w.export_order),
                          mill ? int(w.hits) : int(w.plated), int(w.unplated), int(w.hits)};
    if (column == 3)
        return unit_format_db_cur_trimmed(g_nct.app, w.size);
    if (mill && column == 6)
        std::snprintf(text, std::size_t(size), "%1.3f", rpt_nc_cut_units(g_nct.app, w.cut));
    else
        std::snprintf(text, std::size_t(size), "%d", values[column]);
    return text;
}

// Control ids are laid out as ten per row, with the mill list 100 above the drill list: row 2,
// column 3 is kRptCell + 23 for drills and kRptCell + 123 for mills.
void nct_show_rows(HWND dialog, bool mill)
{
    const NcToolRow* rows = mill ? g_nct.report->mills : g_nct.report->drills;
    const int count = mill ? g_nct.report->mill_count : g_nct.report->drill_count;
    const int top = mill ? g_nct.mill_top : g_nct.drill_top;
    const int base = mill ? kRptCell + 100 : kRptCell;
    const int columns = mill ? 7 : 8;
    for (int r = 0; r < kNctRows; ++r)
        for (int c = 0; c < columns; ++c) {
            char text[48] = "";
            const int row = top + r;
            // Places past the last row are set to empty text, which clears what a longer report or
            // another scroll position left there.
            SetDlgItemText(dialog, base + 10 * r + c, row < count ? nct_cell(rows[row], c, mill, text, 48) : "");
        }
}

// To be called whenever the report changes: the old top position may lie beyond the end of the new
// list.
void nct_reset_bar(HWND dialog, bool mill)
{
    const int count = mill ? g_nct.report->mill_count : g_nct.report->drill_count;
    int& max = mill ? g_nct.mill_max : g_nct.drill_max;
    (mill ? g_nct.mill_top : g_nct.drill_top) = 0;
    // With 5 rows this is 0 and the bar is hidden; with 9 it is 4. A list of 2 gives -3, which is
    // why the range below is clamped to 0.
    max = count - 5;
    HWND bar = GetDlgItem(dialog, mill ? kNctMillScroll : kRptScroll);
    SetScrollRange(bar, SB_CTL, 0, max > 0 ? max : 0, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
    ShowWindow(bar, max < 1 ? SW_HIDE : SW_SHOW);
    EnableWindow(bar, max < 1 ? FALSE : TRUE);
    nct_show_rows(dialog, mill);
}

void nct_scroll(HWND dialog, bool mill, int code, int position)
{
    int& top = mill ? g_nct.mill_top : g_nct.drill_top;
    const int next = rpt_scroll_target(top, code, position, kNctRows, mill ? g_nct.mill_max : g_nct.drill_max);
    // A negative target means that the position does not change, so nothing is redrawn.
    if (next < 0)
        return;
    top = next;
    SetScrollPos(GetDlgItem(dialog, mill ? kNctMillScroll : kRptScroll), SB_CTL, top, TRUE);
    nct_show_rows(dialog, mill);
}

// Builds for the chosen layer, table or all tables and shows the rows.
void nct_build(HWND dialog)
{
    // The old report goes first and the pointer is cleared, so if no new one can be built the
    // window holds null, which nct_proc tests for, and not a freed report.
    nct_free(g_nct.report);
    g_nct.report = nullptr;
    if (g_nct.layer >= 0) {
        LayerRec* layer = lyr_find_existing(g_nct.app->current_list, g_nct.layer);
        if (layer && layer->tool_table)
            g_nct.report = rpt_nctool_layer(g_nct.app, layer);
    } else if (g_nct.table > 0) {
        if (NcToolTable* table = nc_tbl_find(nc_tbl_list(g_nct.app), g_nct.table))
            g_nct.report = rpt_nctool_table(g_nct.app, table);
    } else {
        g_nct.report = rpt_nctool_all(g_nct.app);
    }
    if (!g_nct.report) {
        rpt_window_refuse(g_nct.app, dialog, nullptr, kNctCaption);
        return;
    }
    SetDlgItemText(dialog, kRptDate, g_nct.report->head.date);
    nct_reset_bar(dialog, false);
    nct_reset_bar(dialog, true);
    char text[48];
    const std::int32_t totals[] = {g_nct.report->total_plated, g_nct.report->total_unplated, g_nct.report->total_hits,
                                   g_nct.report->total_plunges};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%d", int(totals[i]));
        SetDlgItemText(dialog, kNctDrillTotal + i, text);
    }
    std::snprintf(text, sizeof text, "%1.3f", rpt_nc_cut_units(g_nct.app, g_nct.report->total_cut));
    SetDlgItemText(dialog, kNctMillTotal + 1, text);
}

// "All Layers" and the labels of the layers of one table (0: of any table).
void nct_fill_layers(HWND dialog, int table)
{
    HWND list = GetDlgItem(dialog, kNctLayers);
    SendMessage(list, CB_RESETCONTENT, 0, 0);
    // Entry 0 stands for "All Layers" as -1, because 0 is itself accepted as a layer number. Each
    // label added below must have its number pushed too, or a selection would find the wrong
    // layer.
    g_nct.layer_numbers.assign(1, -1);
    SendMessage(list, CB_ADDSTRING, 0, LPARAM("All Layers"));
    for (LayerRec* l = lyr_first(g_nct.app->current_list); l; l = lyr_next(l))
        if (l->tool_table && (table == 0 || l->tool_table->number == table)) {
            char label[128] = "";
            lyr_label(l, label);
            SendMessage(list, CB_ADDSTRING, 0, LPARAM(label));
            g_nct.layer_numbers.push_back(lyr_number(l));
        }
    SendMessage(list, CB_SETCURSEL, 0, 0);
}

// Every table whose tools stand in another order is sorted by the macro
// command, so that a recorded macro repeats it.
void nct_sort_tables()
{
    for (NcToolTable* t = nct_first_table(g_nct.app); t; t = t->next) {
        // A table in which no order can be detected is sorted as well, whatever these values hold.
        int key = -1, ascending = -1;
        if (!nc_tool_order_detect(t, &key, &ascending) || key != g_nct.key || ascending != g_nct.ascending)
            cmd_macro_post(g_nct.app, 11110, t->number, g_nct.key, g_nct.ascending, 0, 0, "");
    }
}

void nct_init(HWND dialog)
{
    ui_window_center(dialog);
    g_nct.report = nullptr;
    g_nct.layer = -1;
    g_nct.table = 0;
    NcToolTable* first = nct_first_table(g_nct.app);
    // The report stays null here, so apart from the common buttons nct_proc ignores all later
    // input.
    if (!first) {
        rpt_window_refuse(g_nct.app, dialog, "No NC Tools in this project!", kNctCaption);
        return;
    }
    SetDlgItemText(dialog, kRptProject, g_nct.app->file_names[g_nct.app->current_editor]);
    HWND tables = GetDlgItem(dialog, kNctTables);
    g_nct.table_numbers.clear();
    // With a single table there is no "All Tables" entry: the box is disabled and that table is
    // chosen from the start.
    g_nct.several_tables = first->next != nullptr;
    if (g_nct.several_tables) {
        SendMessage(tables, CB_ADDSTRING, 0, LPARAM("All Tables"));
        g_nct.table_numbers.push_back(0);
    }
    for (NcToolTable* t = first; t; t = t->next) {
        char label[128] = "";
        nc_tbl_label(t, label, int(sizeof label));
        SendMessage(tables, CB_ADDSTRING, 0, LPARAM(label));
        g_nct.table_numbers.push_back(t->number);
    }
    SendMessage(tables, CB_SETCURSEL, 0, 0);
    if (!g_nct.several_tables) {
        EnableWindow(tables, FALSE);
        g_nct.table = first->number;
    }
    nct_fill_layers(dialog, g_nct.table);
    // The window opens with the order the first table already has, or by ascending tool number if
    // none is recognised.
    if (!nc_tool_order_detect(first, &g_nct.key, &g_nct.ascending)) {
        g_nct.key = 0;
        g_nct.ascending = 1;
    }
    CheckRadioButton(dialog, kNctOrderNumber, kNctOrderNumber + 2, kNctOrderNumber + g_nct.key);
    CheckRadioButton(dialog, kNctAscending, kNctDescending, g_nct.ascending ? kNctAscending : kNctDescending);
    // Brings the remaining tables to the order shown by the buttons; it comes before the build
    // because rows are copied in table order.
    nct_sort_tables();
    SetDlgItemText(dialog, kNctCutLabel, g_nct.app->settings->unit_system == 0 ? "Inches Cut" : "Meters Cut");
    nct_build(dialog);
}

void nct_choose_table(HWND dialog)
{
    const LRESULT i = SendDlgItemMessage(dialog, kNctTables, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR || std::size_t(i) >= g_nct.table_numbers.size())
        return;
    g_nct.table = g_nct.table_numbers[std::size_t(i)];
    // The previous layer may belong to another table, so the choice falls back to all layers
    // before the layer list is refilled.
    g_nct.layer = -1;
    nct_fill_layers(dialog, g_nct.table);
    nct_build(dialog);
}

void nct_choose_layer(HWND dialog)
{
    const LRESULT i = SendDlgItemMessage(dialog, kNctLayers, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR || std::size_t(i) >= g_nct.layer_numbers.size())
        return;
    g_nct.layer = g_nct.layer_numbers[std::size_t(i)];
    if (g_nct.layer >= 0) {
        LayerRec* layer = lyr_find_existing(g_nct.app->current_list, g_nct.layer);
        if (layer && layer->tool_table) {
            g_nct.in_layer_change = true;
            // Moves the table box to the layer's own table. The layer list is not refilled, so the
            // layers offered before can still be picked.
            for (std::size_t k = 0; k < g_nct.table_numbers.size(); ++k)
                if (g_nct.table_numbers[k] == layer->tool_table->number) {
                    SendDlgItemMessage(dialog, kNctTables, CB_SETCURSEL, WPARAM(k), 0);
                    g_nct.table = layer->tool_table->number;
                }
            g_nct.in_layer_change = false;
        }
    } else {
        // "All Layers" takes the table that the box shows now. After picking a layer of table 2
        // under "All Tables", the box stands on table 2, so going back to all layers reports table
        // 2 alone.
        const LRESULT t = SendDlgItemMessage(dialog, kNctTables, CB_GETCURSEL, 0, 0);
        g_nct.table = t == CB_ERR || std::size_t(t) >= g_nct.table_numbers.size() ? 0
                                                                                 : g_nct.table_numbers[std::size_t(t)];
    }
    nct_build(dialog);
}

// Handed to rpt_window_buttons as a callback. Clearing the pointer as well lets scroll and command
// messages that still arrive see that there is no report.
void nct_forget()
{
    nct_free(g_nct.report);
    g_nct.report = nullptr;
}

LRESULT nct_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        nct_init(dialog);
        return TRUE;
    case WM_VSCROLL:
        // Both lists share this message and are told apart by the scroll bar's handle; any bar but
        // the mill one moves the drill list.
        if (g_nct.report)
            nct_scroll(dialog, HWND(lp) == GetDlgItem(dialog, kNctMillScroll), LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        // Comes before the test for a report, so the common buttons are still handled in a window
        // that has none.
        if (rpt_window_buttons(dialog, id,
                               RptButtons{g_nct.app, 10588, 10587, g_nct.layer, g_nct.table, 0, true, nct_forget}))
            return TRUE;
        if (!g_nct.report)
            return TRUE;
        if (id == kNctTables && HIWORD(wp) == CBN_SELCHANGE && !g_nct.in_layer_change) {
            nct_choose_table(dialog);
        } else if (id == kNctLayers && HIWORD(wp) == CBN_SELCHANGE) {
            // The ids 1052 to 1056 cover both radio groups: the first three set the key, the last
            // two the direction, and the other setting is kept.
            nct_choose_layer(dialog);
        } else if (id >= kNctOrderNumber && id <= kNctDescending) {
            if (id <= kNctOrderNumber + 2)
                g_nct.key = id - kNctOrderNumber;
            else
                g_nct.ascending = id == kNctAscending ? 1 : 0;
            CheckRadioButton(dialog, kNctOrderNumber, kNctOrderNumber + 2, kNctOrderNumber + g_nct.key);
            CheckRadioButton(dialog, kNctAscending, kNctDescending, g_nct.ascending ? kNctAscending : kNctDescending);
            nct_sort_tables();
            nct_build(dialog);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

int cmd_report_nctool(AppState* app)
{
    // Has to be set before the dialog opens, as nct_init reads it while handling WM_INITDIALOG.
    g_nct.app = app;
    return rpt_command(app, "REPORT: NC Tool Usage...", "REPORT_NCTOOL_DLG", nct_proc);
}

// The NC editor's tool-table dialog opens the window over itself: the
// window active now owns it.
int rpt_nc_tool(AppState* app)
{
    // A running macro passes over the window, since a modal dialog would hold it up until someone
    // closed it.
    if (app->command && app->command->macro_running)
        return 1;
    g_nct.app = app;
    HWND owner = GetActiveWindow();
    if (!owner && app->window)
        owner = app->window->main;
    ui_dialog_modal(app->window ? app->window->instance : nullptr, "REPORT_NCTOOL_DLG", owner, nct_proc);
    return 1;
}

// Symbol report of the Panel editor: the symbols placed on the panel with
// type, location, rotation and the NC layer their drills go to; text, save
// and print commands and window.
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "design/report.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "model/records.h"
#include "nc/nc_records.h"
#include "poly/poly.h"

using namespace plat;

// Collects the symbols placed on the panel into a SymbolReport of text rows, then writes them as
// lines or shows them in a dialog. sym_rpt_new sizes and clears the rows, and rpt_symbol_fill must
// follow it, both in rpt_symbol_build and in sym_rpt_init. The build frees its record at once,
// while the window holds one in g_sym_rpt, which g_sym_rpt_view also points to, until
// sym_rpt_forget.
struct SymbolReportRow {
    char name[32];
    char type[32];
    char location[32];
    char angle[32];
    char drill[16];
};

// count is the number of rows allocated and must not change afterwards, as sym_rpt_free sizes the
// block by it. last is the index of the last filled row, -1 when there is none.
struct SymbolReport {
    ReportHead head;
    int count;
    SymbolReportRow* rows;
    int last;
    int max;
    int top;
};

namespace {

const char* const kSymHeader = "Name                     Type             Location                 Angle         Drill Layer";
const char* const kSymRule = "====================     ============     ===================      =======       ===================";
const char* const kSymCaption = "Report Symbol";
constexpr int kSymNcLayerType = 21;

// "None" without NC data; "All NC Primary" / "All NC Secondary" when the
// entries cover every NC layer of the first one's subtype (more than one);
// else the first entry's layer label.
void sym_rpt_drill_text(AppState* app, SymInst* s, char* out, int size)
{
    ListHead* nc = sym_inst_nc_data(s);
    auto* first = nc ? static_cast<NcSymbolNcEntry*>(nc->first) : nullptr;
    // Only the first entry is tested: if it has no layer, the text is None even when later entries
    // have one.
    if (!first || !first->layer) {
        rpt_copy(out, size, "None");
        return;
    }
    const int subtype = first->layer->nc_subtype;
    int layers = 0, covered = 0;
    for (LayerRec* l = lyr_first(app->current_list); l; l = lyr_next(l))
        if (l->type == kSymNcLayerType && l->nc_subtype == subtype) {
            ++layers;
            // The break counts a layer once, however many entries name it. With three layers of
            // the subtype and entries on A, A and B, covered is 2 of 3, so the text is the label
            // of A.
            for (auto* e = first; e; e = e->next)
                if (e->layer == l) {
                    ++covered;
                    break;
                }
        }
    // With a single layer of that subtype the label is given, even though the entries cover it.
    if (layers > 1 && covered == layers) {
        rpt_copy(out, size, subtype ? "All NC Secondary" : "All NC Primary");
        return;
    }
    char label[128] = "";
    lyr_label(first->layer, label);
    rpt_copy(out, size, label);
}

void sym_rpt_free(SymbolReport* r)
{
    if (!r)
        return;
    if (r->rows)
        mem_free(r->rows, std::uint32_t(sizeof(SymbolReportRow) * r->count));
    mem_free(r, sizeof(SymbolReport));
}

// Returns null when memory runs out. Clearing the record first lets sym_rpt_free find a null rows
// pointer on that path and skip it.
SymbolReport* sym_rpt_new(AppState* app)
{
    auto* r = static_cast<SymbolReport*>(rpt_alloc(sizeof(SymbolReport)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    r->count = pnl_symbol_inst_count(app->panel);
    if (r->count > 0) {
        r->rows = static_cast<SymbolReportRow*>(rpt_alloc(std::uint32_t(sizeof(SymbolReportRow) * r->count)));
        if (!r->rows) {
            sym_rpt_free(r);
            return nullptr;
        }
        std::memset(r->rows, 0, sizeof(SymbolReportRow) * r->count);
    }
    rpt_head_fill(app, &r->head);
    r->last = -1;
    return r;
}

}  // namespace

// Fills at most count rows from the panel's list, sets last and returns the number filled. A
// missing definition or type name becomes empty text, so the row is kept.
int rpt_symbol_fill(AppState* app, SymbolReport* r)
{
    int i = 0;
    for (SymInst* s = pnl_first_symbol_inst(app->panel); s && i < r->count; s = sym_inst_next(s), ++i) {
        SymbolReportRow& w = r->rows[i];
        SymbolDef* def = sym_inst_symbol(s);
        rpt_copy(w.name, int(sizeof w.name), def ? sym_name(def) : "");
        const char* type = sym_type_name(sym_inst_type(s));
        rpt_copy(w.type, int(sizeof w.type), type ? type : "");
        std::int32_t x = 0, y = 0;
        sym_inst_position(s, &x, &y);
        rpt_copy(w.location, int(sizeof w.location), unit_format_xy_cur(app, x, y));
        std::snprintf(w.angle, sizeof w.angle, "%.2lf", sym_inst_angle(s));
        sym_rpt_drill_text(app, s, w.drill, int(sizeof w.drill));
    }
    r->last = i - 1;
    return i;
}

// Returns 0 without adding lines when no symbols are placed or the record can't be allocated.
int rpt_symbol_build(AppState* app, TextLineList* lines)
{
    if (pnl_symbol_inst_count(app->panel) <= 0)
        return 0;
    SymbolReport* r = sym_rpt_new(app);
    if (!r)
        return 0;
    rpt_symbol_fill(app, r);
    RptText t{lines, rpt_head_lines(lines, &r->head)};
    rpt_add(&t, kSymHeader);
    rpt_add(&t, kSymRule);
    for (int i = 0; i <= r->last; ++i) {
        const SymbolReportRow& w = r->rows[i];
        // The widths are minimums: a name over 20 characters shifts the rest of its line to the
        // right.
        rpt_addf(&t, "%-20s     %-12s     %-20s     %-9s     %-20s", w.name, w.type, w.location, w.angle, w.drill);
    }
    sym_rpt_free(r);
    return t.ok;
}

int mc_report_symbol_save(AppState* app, const char* path)
{
    return rpt_save_built(app, path, kSymCaption, [&](TextLineList* l) { return rpt_symbol_build(app, l); });
}

int mc_report_symbol_print(AppState* app)
{
    return rpt_print_built(app, "Symbol Report", [&](TextLineList* l, char* header, char* rule) {
        std::strcpy(header, kSymHeader);
        std::strcpy(rule, kSymRule);
        return rpt_symbol_build(app, l);
    });
}

// ---- the window ------------------------------------------------------------------------

namespace {

AppState* g_sym_rpt_app = nullptr;
SymbolReport* g_sym_rpt = nullptr;
RptView g_sym_rpt_view{};

// column must be 0 to 4. The returned text belongs to the record and is gone once that is freed.
const char* sym_rpt_cell(void* record, int row, int column)
{
    const SymbolReportRow& w = static_cast<SymbolReport*>(record)->rows[row];
    const char* const cells[] = {w.name, w.type, w.location, w.angle, w.drill};
    return cells[column];
}

void sym_rpt_init(HWND dialog)
{
    ui_window_center(dialog);
    if (pnl_symbol_inst_count(g_sym_rpt_app->panel) <= 0) {
        rpt_window_refuse(g_sym_rpt_app, dialog, "No symbols in this project!", kSymCaption);
        return;
    }
    g_sym_rpt = sym_rpt_new(g_sym_rpt_app);
    if (!g_sym_rpt) {
        rpt_window_refuse(g_sym_rpt_app, dialog, nullptr, kSymCaption);
        return;
    }
    rpt_symbol_fill(g_sym_rpt_app, g_sym_rpt);
    SetDlgItemText(dialog, kRptProject, g_sym_rpt->head.project);
    SetDlgItemText(dialog, kRptDate, g_sym_rpt->head.date);
    // The view keeps a bare pointer to the record, so it must not be used once sym_rpt_forget has
    // run.
    g_sym_rpt_view = RptView{g_sym_rpt->last + 1, 0, 0, 5, sym_rpt_cell, g_sym_rpt, nullptr};
    rpt_view_reset(dialog, &g_sym_rpt_view);
}

// The view is left as it is; setting g_sym_rpt to null is what stops later scroll messages from
// reaching the freed rows.
void sym_rpt_forget()
{
    sym_rpt_free(g_sym_rpt);
    g_sym_rpt = nullptr;
}

LRESULT sym_rpt_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        sym_rpt_init(dialog);
        return TRUE;
    case WM_VSCROLL:
        if (g_sym_rpt)
            rpt_view_scroll(dialog, &g_sym_rpt_view, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND:
        if (rpt_window_buttons(dialog, LOWORD(wp), RptButtons{g_sym_rpt_app, 11090, 11089, 0, 0, 0, false, sym_rpt_forget}))
            return TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int cmd_report_symbol(AppState* app)
{
    // Stored before rpt_command, because sym_rpt_init takes its AppState from here.
    g_sym_rpt_app = app;
    return rpt_command(app, "REPORT: Symbol...", "REPORT_SYMBOL_DLG", sym_rpt_proc);
}

// Panel report: the panel's size, its step-and-repeat images and its placed
// symbols with locations, extents and rotations; text, save and print
// commands and the window with its two tables.
#include <cstdio>
#include <cstring>

#include "design/design.h"
#include "design/report.h"
#include "display/display.h"
#include "frame/cmd.h"
#include "frame/plat_all.h"
#include "model/model.h"
#include "poly/panel_records.h"
#include "poly/poly.h"

using namespace plat;

// Gathers the panel's size, images and placed symbols into a PanelReport whose measures are
// already formatted as text, then lists it as lines or shows it in a dialog. rpt_panel_data does
// the gathering for both paths. rpt_panel_build frees its report after writing the lines, while
// the window keeps one in g_pnl until pnl_rpt_forget. The window has two tables of seven lines,
// each with its own scroll bar and first row in g_pnl_top. A later change of units doesn't reach a
// report already gathered.
struct PanelReportRow {
    char name[256];
    char x[20], y[20];
    char left[20], top[20], right[20], bottom[20];
    char rotation[20];
};

struct PanelReport {
    char project[256];
    char date[20];
    char panel_size[20];
    int images;
    char image_size[20];
    int symbols;
    PanelReportRow* image_rows;
    PanelReportRow* symbol_rows;
};

namespace {

const char* const kPnlBlanks = "         ";
const char* const kPnlRule = "=========   ========   ========   ========   ========   ========   ========   ==========";
// Eight columns in the order name, x, y, left, right, top, bottom, rotation, which differs from
// the field order in PanelReportRow and from the window's columns. The widths are minimums, so a
// long symbol name pushes the rest of its line to the right.
const char* const kPnlRowFormat = "%8s %10s %10s %10s %10s %10s %10s %12s";

void pnl_rpt_fill_row(AppState* app, PanelReportRow* row, const char* name, std::int32_t x, std::int32_t y,
                      const Box& box, double angle)
{
    rpt_copy(row->name, int(sizeof row->name), name);
    rpt_copy(row->x, int(sizeof row->x), unit_format_db_cur(app, x));
    rpt_copy(row->y, int(sizeof row->y), unit_format_db_cur(app, y));
    rpt_copy(row->left, int(sizeof row->left), unit_format_db_cur(app, box.minx));
    // Top takes the larger y and bottom the smaller, so y is taken to grow upward.
    rpt_copy(row->top, int(sizeof row->top), unit_format_db_cur(app, box.maxy));
    rpt_copy(row->right, int(sizeof row->right), unit_format_db_cur(app, box.maxx));
    rpt_copy(row->bottom, int(sizeof row->bottom), unit_format_db_cur(app, box.miny));
    char text[64];
    // Prints six decimals, so an angle of 90 becomes 90.000000.
    std::snprintf(text, sizeof text, "%lf", angle);
    rpt_copy(row->rotation, int(sizeof row->rotation), text);
}

}  // namespace

// Accepts null and a report whose row pointers are still null, which rpt_panel_data relies on when
// one of its row allocations fails.
void rpt_panel_free(PanelReport* r)
{
    if (!r)
        return;
    if (r->image_rows)
        mem_free(r->image_rows, std::uint32_t(sizeof(PanelReportRow) * r->images));
    if (r->symbol_rows)
        mem_free(r->symbol_rows, std::uint32_t(sizeof(PanelReportRow) * r->symbols));
    mem_free(r, sizeof(PanelReport));
}

// Returns a new report that the caller releases with rpt_panel_free, or null when memory runs out.
// Rows are sized from the model's counts and then filled by walking its lists, with the count as
// upper limit.
PanelReport* rpt_panel_data(AppState* app)
{
    auto* r = static_cast<PanelReport*>(rpt_alloc(sizeof(PanelReport)));
    if (!r)
        return nullptr;
    std::memset(r, 0, sizeof *r);
    PanelModel* panel = app->panel;
    r->images = pnl_image_count(panel);
    r->symbols = pnl_symbol_inst_count(panel);
    // A count of 0 skips its allocation, so a null pointer is a failure only when there are rows
    // to hold. The blocks are not cleared: only rows that the loops below fill may be read.
    if ((r->images && !(r->image_rows = static_cast<PanelReportRow*>(
                            rpt_alloc(std::uint32_t(sizeof(PanelReportRow) * r->images))))) ||
        (r->symbols && !(r->symbol_rows = static_cast<PanelReportRow*>(
                             rpt_alloc(std::uint32_t(sizeof(PanelReportRow) * r->symbols)))))) {
        rpt_panel_free(r);
        return nullptr;
    }
    ReportHead head{};
    rpt_head_fill(app, &head);
    rpt_copy(r->project, int(sizeof r->project), head.project);
    rpt_copy(r->date, int(sizeof r->date), head.date);
    DbPoint size{0, 0};
    pnl_panel_size(panel, &size);
    rpt_copy(r->panel_size, int(sizeof r->panel_size), unit_format_xy_cur(app, size.x, size.y));
    int i = 0;
    for (StepImage* image = pnl_first_image(panel); image && i < r->images; image = image->next, ++i) {
        // The report gives one image size, taken from the first image as the width and height of
        // outline_box; the extents in the rows come from placed_box instead. Without images the
        // size stays empty.
        if (i == 0) {
            const Box& o = image->outline_box;
            rpt_copy(r->image_size, int(sizeof r->image_size), unit_format_xy_cur(app, o.maxx - o.minx, o.maxy - o.miny));
        }
        char number[16];
        std::snprintf(number, sizeof number, "%d", int(image->id));
        pnl_rpt_fill_row(app, &r->image_rows[i], number, image->loc_x, image->loc_y, image->placed_box, image->angle);
    }
    r->images = i;
    i = 0;
    for (SymInst* s = pnl_first_symbol_inst(panel); s && i < r->symbols; s = sym_inst_next(s), ++i) {
        std::int32_t x = 0, y = 0;
        sym_inst_position(s, &x, &y);
        Box box{};
        sym_inst_box(&box, s);
        // An instance without a symbol definition keeps its row, with an empty name.
        SymbolDef* def = sym_inst_symbol(s);
        pnl_rpt_fill_row(app, &r->symbol_rows[i], def ? sym_name(def) : "", x, y, box, sym_inst_angle(s));
    }
    r->symbols = i;
    return r;
}

// Returns 0 when the data can't be gathered, otherwise the ok flag of the text. A panel with no
// images or symbols still gets both sets of headings, with no rows below them.
int rpt_panel_build(AppState* app, TextLineList* lines)
{
    PanelReport* r = rpt_panel_data(app);
    if (!r)
        return 0;
    RptText t{lines, 1};
    rpt_add(&t, "Panel Report");
    rpt_addf(&t, "Project file name: %s", r->project);
    rpt_addf(&t, "Date:              %s", r->date);
    rpt_addf(&t, "Units:             %s", unit_name_cur(app));
    rpt_addf(&t, "Panel Size:        %s", r->panel_size);
    rpt_addf(&t, "Number of Images:  %-5d", r->images);
    rpt_addf(&t, "Image Size:        %s", r->image_size);
    rpt_addf(&t, "Number of Symbols: %-5d", r->symbols);
    rpt_add(&t, kPnlBlanks);
    rpt_add(&t, kPnlBlanks);
    rpt_add(&t, "Image Data:");
    rpt_add(&t, kPnlBlanks);
    rpt_add(&t, "  Image           Location                         Extents");
    rpt_add(&t, "  Number        X          Y        Left      Right       Top       Bottom     Rotation");
    rpt_add(&t, kPnlRule);
    auto add_rows = [&](const PanelReportRow* rows, int n) {
        for (int i = 0; i < n; ++i) {
            const PanelReportRow& w = rows[i];
            rpt_addf(&t, kPnlRowFormat, w.name, w.x, w.y, w.left, w.right, w.top, w.bottom, w.rotation);
        }
    };
    add_rows(r->image_rows, r->images);
    rpt_add(&t, kPnlBlanks);
    rpt_add(&t, kPnlBlanks);
    rpt_add(&t, "Symbol Data:");
    rpt_add(&t, kPnlBlanks);
    rpt_add(&t, "  Symbol          Location                         Extents");
    rpt_add(&t, "   Name         X          Y        Left      Right       Top       Bottom     Rotation");
    rpt_add(&t, kPnlRule);
    add_rows(r->symbol_rows, r->symbols);
    rpt_panel_free(r);
    return t.ok;
}

int mc_report_panel_save(AppState* app, const char* path)
{
    return rpt_save_built(app, path, "Panel Report", [&](TextLineList* l) { return rpt_panel_build(app, l); });
}

// Every further page starts with "Panel Report" and no rule.
int mc_report_panel_print(AppState* app)
{
    return rpt_print_built(app, "Panel Report", [&](TextLineList* l, char* header, char* rule) {
        std::strcpy(header, "Panel Report");
        rule[0] = '\0';
        return rpt_panel_build(app, l);
    });
}

// ---- the window ------------------------------------------------------------------------

namespace {

constexpr int kPnlTableRows = 7;
constexpr int kPnlSymbolScroll = 1014;
constexpr int kPnlImageCount = 1015;
constexpr int kPnlSymbolCount = 1016;
constexpr int kPnlPanelSize = 1017;
constexpr int kPnlImageSize = 1018;

// State of the panel window, kept here because the dialog procedure gets only the standard Windows
// arguments. g_pnl is null while no report is held, and g_pnl_top holds the first row shown of the
// images and of the symbols.
AppState* g_pnl_app = nullptr;
PanelReport* g_pnl = nullptr;
int g_pnl_top[2] = {0, 0};

// Table 0 (images) on rows 0-6 of the grid, table 1 (symbols) on rows 7-13;
// columns: name, x, y, left, top, right, bottom, rotation.
void pnl_rpt_show(HWND dialog, int table)
{
    const PanelReportRow* rows = table ? g_pnl->symbol_rows : g_pnl->image_rows;
    const int n = table ? g_pnl->symbols : g_pnl->images;
    for (int r = 0; r < kPnlTableRows; ++r) {
        // Lines past the last row are written as empty text, so a short table leaves no old cells
        // behind.
        const int i = g_pnl_top[table] + r;
        const PanelReportRow* w = i < n ? &rows[i] : nullptr;
        const char* const cells[] = {w ? w->name : "",  w ? w->x : "",     w ? w->y : "",      w ? w->left : "",
                                     w ? w->top : "",   w ? w->right : "", w ? w->bottom : "", w ? w->rotation : ""};
        for (int c = 0; c < 8; ++c)
            SetDlgItemText(dialog, kRptCell + 10 * (r + table * kPnlTableRows) + c, cells[c]);
    }
}

// Number of first rows that fill the table: 10 rows give 10 - 6 = 4, the tops 0 to 3, the last of
// which shows rows 3 to 9. A result of 1 or less means that all rows fit without scrolling.
int pnl_rpt_max(int table)
{
    const int n = table ? g_pnl->symbols : g_pnl->images;
    return n - (kPnlTableRows - 1);
}

void pnl_rpt_scroll(HWND dialog, int table, int code, int position)
{
    const int max = pnl_rpt_max(table);
    if (max <= 1)
        return;
    // A negative target means no move, so the stored top, the bar and the cells stay as they are.
    const int top = rpt_scroll_target(g_pnl_top[table], code, position, kPnlTableRows, max);
    if (top < 0)
        return;
    g_pnl_top[table] = top;
    SetScrollPos(GetDlgItem(dialog, table ? kPnlSymbolScroll : kRptScroll), SB_CTL, top, TRUE);
    pnl_rpt_show(dialog, table);
}

void pnl_rpt_init(HWND dialog)
{
    ui_window_center(dialog);
    g_pnl = rpt_panel_data(g_pnl_app);
    if (!g_pnl) {
        rpt_window_refuse(g_pnl_app, dialog, "Unable to get panel data!", "Panel Report");
        return;
    }
    SetDlgItemText(dialog, kRptProject, g_pnl->project);
    SetDlgItemText(dialog, kRptDate, g_pnl->date);
    SetDlgItemText(dialog, kRptUnits, unit_name_cur(g_pnl_app));
    SetDlgItemText(dialog, kPnlPanelSize, g_pnl->panel_size);
    SetDlgItemText(dialog, kPnlImageSize, g_pnl->image_size);
    SetDlgItemInt(dialog, kPnlImageCount, UINT(g_pnl->images), FALSE);
    SetDlgItemInt(dialog, kPnlSymbolCount, UINT(g_pnl->symbols), FALSE);
    for (int table = 0; table < 2; ++table) {
        // The tops are global and outlive the window, so each opening must set them to 0 before
        // pnl_rpt_show reads them.
        g_pnl_top[table] = 0;
        HWND bar = GetDlgItem(dialog, table ? kPnlSymbolScroll : kRptScroll);
        const int n = table ? g_pnl->symbols : g_pnl->images;
        const bool scrolls = n > kPnlTableRows;
        ShowWindow(bar, scrolls ? SW_SHOW : SW_HIDE);
        EnableWindow(bar, scrolls);
        SetScrollRange(bar, SB_CTL, 0, scrolls ? pnl_rpt_max(table) : 0, FALSE);
        SetScrollPos(bar, SB_CTL, 0, TRUE);
        pnl_rpt_show(dialog, table);
    }
}

// Clears the pointer after freeing, so the g_pnl test on WM_VSCROLL drops scroll messages that
// arrive later.
void pnl_rpt_forget()
{
    rpt_panel_free(g_pnl);
    g_pnl = nullptr;
}

LRESULT pnl_rpt_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        pnl_rpt_init(dialog);
        return TRUE;
    case WM_VSCROLL:
        // For a scroll bar control lp holds its window handle, which tells the two tables apart.
        // The position is the high word of wp, read as a signed 16-bit value.
        if (g_pnl)
            pnl_rpt_scroll(dialog, HWND(lp) == GetDlgItem(dialog, kPnlSymbolScroll) ? 1 : 0, LOWORD(wp),
                           short(HIWORD(wp)));
        return TRUE;
    case WM_COMMAND:
        if (rpt_window_buttons(dialog, LOWORD(wp), RptButtons{g_pnl_app, 11085, 11084, 0, 0, 0, false, pnl_rpt_forget}))
            return TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int cmd_report_panel(AppState* app)
{
    // Must be set before rpt_command, since pnl_rpt_init reads it when the dialog starts.
    g_pnl_app = app;
    return rpt_command(app, "REPORT: Panel...", "REPORT_PANEL_DLG", pnl_rpt_proc);
}

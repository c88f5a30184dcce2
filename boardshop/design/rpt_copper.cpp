// Copper area reports of the CAM and the Panel editor: the copper area
// command hands its results over as ready-made texts, row by row; these
// are kept until the window closes (or a direct save or print ends), shown,
// saved and printed.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/report.h"
#include "frame/cmd.h"
#include "frame/dialogs.h"
#include "frame/plat_all.h"
#include "macro/macro.h"

using namespace plat;

namespace {

// Stores copper area results delivered as finished strings and lays them out as text lines, a
// printout or a dialog; no figure is calculated here. Two static reports, one for each editor, are
// filled by a begin call, then one add per layer and the totals, and are emptied once used. The
// direct save and print calls discard the rows afterwards, whereas the same actions inside the
// window leave them in place until it closes. An empty row list is the sign that there is nothing
// to report.
constexpr int kCuCells = 5;  // the panel rows' five texts

// One report of either kind: the CAM rows use the first three texts (on
// layer, in holes, total), the panel rows all five.
struct CopperReport {
    bool panel = false;
    std::string first_label;  // "Composite" or nine blanks
    std::string unit;
    int in_holes = 0;
    std::string rule, under_rule;
    struct Row {
        std::string name;
        std::string cells[kCuCells];
    };
    std::vector<Row> rows;
    std::string totals[kCuCells];
    // Command parameters, kept so that a save or print from the window can be recorded with them.
    // cu_discard leaves them alone.
    int params[4] = {0, 0, 0, 0};
};

CopperReport g_cu_cam;
// The panel flag is set once, at start-up, and no later call sets it again. Emptying a report must
// therefore clear its fields rather than assign a new CopperReport.
CopperReport g_cu_panel = [] {
    CopperReport r;
    r.panel = true;
    return r;
}();

const char* const kCuBlanks = "         ";
const char* const kCuCaption = "Report Copper Area";

// bytes counts a terminator as in a char array, so 80 keeps up to 79 characters. It must be at
// least 1, because bytes - 1 is unsigned. Null gives an empty string.
std::string cu_cut(const char* text, std::size_t bytes)
{
    std::string s = text ? text : "";
    if (s.size() > bytes - 1)
        s.resize(bytes - 1);
    return s;
}

// a value is kept whole: one wider than its column widens the line rather
// than losing digits
std::string cu_value(const char* text) { return text ? text : ""; }

// Only the results go; unit, rules, label and flags stay until the next begin call.
void cu_discard(CopperReport* r)
{
    r->rows.clear();
    for (std::string& t : r->totals)
        t.clear();
}

// n must not exceed kCuCells; cells beyond n stay empty. The row is completed before it is
// appended, so running out of memory, reported as 2, leaves the earlier rows as they were.
int cu_add(CopperReport* r, const char* name, const char* const* cells, int n)
{
    try {
        CopperReport::Row row;
        row.name = cu_cut(name, 80);
        for (int i = 0; i < n; ++i)
            row.cells[i] = cu_value(cells[i]);
        r->rows.push_back(row);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    return 0;
}

int cu_text(AppState* app, const CopperReport* r, TextLineList* lines)
{
    // Also the state after cu_discard, so saving or printing a second time without new results
    // yields 0.
    if (r->rows.empty())
        return 0;
    ReportHead head{};
    rpt_head_fill(app, &head);
    RptText t{lines, rpt_head_lines(lines, &head)};
    rpt_addf(&t, "Units:             %s", r->unit.c_str());
    const char* u = r->under_rule.c_str();
    if (!r->panel) {
        if (r->in_holes)
            rpt_addf(&t, "%-21s %11s %11s", r->first_label.c_str(), "Copper", "Copper");
        else
            rpt_addf(&t, "%-21s %11s", r->first_label.c_str(), "Copper");
        if (r->in_holes)
            rpt_addf(&t, "%-21s  %11s  %11s  %12s", "Layer Name", "On Layer", "In Holes", "Total Copper");
        else
            rpt_addf(&t, "%-21s  %11s", "Layer Name", "On Layer");
        rpt_add(&t, r->rule.c_str());
        // Names fill 21 places and two blanks follow, so values start after 23 characters. The
        // totals line (14 blanks, "Totals:" and 2 blanks) and the lower rule are indented by the
        // same 23.
        for (const CopperReport::Row& row : r->rows)
            rpt_addf(&t, "%-21s  %11s  %11s  %12s", row.name.c_str(), row.cells[0].c_str(), row.cells[1].c_str(),
                     row.cells[2].c_str());
        rpt_add(&t, u);
        rpt_addf(&t, "              Totals:  %11s  %11s  %12s", r->totals[0].c_str(), r->totals[1].c_str(),
                 r->totals[2].c_str());
        return t.ok;
    }
    rpt_add(&t, kCuBlanks);
    // Without hole figures the headings become blanks instead of being dropped, so the remaining
    // ones keep their columns.
    const char* in = r->in_holes ? "Copper In" : kCuBlanks;
    rpt_addf(&t, "%-20s %12s %12s %12s %12s %12s", kCuBlanks, "Copper On", in, "Copper On", in, kCuBlanks);
    rpt_addf(&t, "%-20s %12s %12s %13s %12s %13s", "Layer Name", "CAM Layer", r->in_holes ? "CAM Holes" : kCuBlanks,
             "Panel Layer", r->in_holes ? "Panel Holes" : kCuBlanks, "Total Copper");
    rpt_add(&t, r->rule.c_str());
    // Shared by the rows and the totals so that both align; the widths are minimums and a longer
    // value is printed in full.
    const char* const row_format = "%-20s %12s %12s %12s %12s %12s";
    for (const CopperReport::Row& row : r->rows)
        rpt_addf(&t, row_format, row.name.c_str(), row.cells[0].c_str(), row.cells[1].c_str(), row.cells[2].c_str(),
                 row.cells[3].c_str(), row.cells[4].c_str());
    rpt_add(&t, u);
    rpt_addf(&t, row_format, "Totals:", r->totals[0].c_str(), r->totals[1].c_str(), r->totals[2].c_str(),
             r->totals[3].c_str(), r->totals[4].c_str());
    return t.ok;
}

// Leaves the report filled, so the window can save again or print afterwards; the public save
// functions do the discarding.
int cu_save(AppState* app, CopperReport* r, const char* path)
{
    const int ok = rpt_save_built(app, path, kCuCaption, [&](TextLineList* l) { return cu_text(app, r, l); });
    return ok;
}

int cu_print(AppState* app, CopperReport* r)
{
    return rpt_print_built(app, "Copper Area Report", [&](TextLineList* l, char* header, char* rule) {
        // The printout takes a single heading line here, while cu_text writes the two-line heading
        // into the body. Both buffers are taken to hold kLineTextMax + 1 characters.
        if (r->panel)
            std::snprintf(header, kLineTextMax + 1, "%-20s %12s %12s %12s %12s %12s", "Layer Name", "CAM Layer",
                          "CAM Holes", "Panel Layer", "Panel Holes", "Total Copper");
        else if (r->in_holes)
            std::snprintf(header, kLineTextMax + 1, "%-21s  %11s  %11s  %12s", "Layer Name", "On Layer", "In Holes",
                          "Total Copper");
        else
            std::snprintf(header, kLineTextMax + 1, "%-21s  %11s", "Layer Name", "On Layer");
        rpt_copy(rule, kLineTextMax + 1, r->rule.c_str());
        return cu_text(app, r, l);
    });
}

}  // namespace

// ---- the CAM report -----------------------------------------------------------------

void rpt_copper_begin(int composites, int in_holes, const char* unit)
{
    CopperReport& r = g_cu_cam;
    cu_discard(&r);
    r.first_label = composites ? "Composite" : kCuBlanks;
    r.unit = cu_cut(unit, 32);
    r.in_holes = in_holes ? 1 : 0;
    r.rule = in_holes ? "=====================  ===========  ===========  ============" : "=====================  ===========";
    r.under_rule = in_holes ? "                       ===========  ===========  ============"
                            : "                       ===========";
}

int rpt_copper_add(const char* name, const char* on_layer, const char* in_holes, const char* total)
{
    const char* cells[] = {on_layer, in_holes, total};
    return cu_add(&g_cu_cam, name, cells, 3);
}

// Replaces the previous totals; they are taken as given and not checked against the rows.
int rpt_copper_totals(const char* on_layer, const char* in_holes, const char* total)
{
    g_cu_cam.totals[0] = cu_value(on_layer);
    g_cu_cam.totals[1] = cu_value(in_holes);
    g_cu_cam.totals[2] = cu_value(total);
    return 0;
}

// The call does not say which report it belongs to, so both receive the values.
void rpt_copper_params(int a1, int a2, int a3, int a4)
{
    const int p[4] = {a1, a2, a3, a4};
    std::memcpy(g_cu_cam.params, p, sizeof p);
    std::memcpy(g_cu_panel.params, p, sizeof p);
}

int rpt_copper_save(AppState* app, const char* path)
{
    const int ok = cu_save(app, &g_cu_cam, path);
    // Discarded whether or not the save succeeded; another attempt needs the results to be
    // delivered again.
    cu_discard(&g_cu_cam);
    return ok;
}

int rpt_copper_print(AppState* app)
{
    const int ok = cu_print(app, &g_cu_cam);
    cu_discard(&g_cu_cam);
    return ok;
}

// ---- the panel report ---------------------------------------------------------------

void rpt_panelcopper_begin(int in_holes, const char* unit)
{
    CopperReport& r = g_cu_panel;
    cu_discard(&r);
    r.unit = cu_cut(unit, 32);
    r.in_holes = in_holes ? 1 : 0;
    r.rule = in_holes ? "=====================  ===========  ===========  ===========  ===========  ============"
                      : "=====================  ===========               ===========               ============";
    r.under_rule = in_holes ? "                       ===========  ===========  ===========  ===========  ============"
                            : "                       ===========               ===========               ============";
}

int rpt_panelcopper_add(const char* name, const char* cam_layer, const char* cam_holes, const char* panel_layer,
                        const char* panel_holes, const char* total)
{
    const char* cells[] = {cam_layer, cam_holes, panel_layer, panel_holes, total};
    return cu_add(&g_cu_panel, name, cells, 5);
}

int rpt_panelcopper_totals(const char* cam_layer, const char* cam_holes, const char* panel_layer,
                           const char* panel_holes, const char* total)
{
    // The order here is the column order of the text and of the window.
    const char* cells[] = {cam_layer, cam_holes, panel_layer, panel_holes, total};
    for (int i = 0; i < kCuCells; ++i)
        g_cu_panel.totals[i] = cu_value(cells[i]);
    return 0;
}

int rpt_panelcopper_save(AppState* app, const char* path)
{
    const int ok = cu_save(app, &g_cu_panel, path);
    cu_discard(&g_cu_panel);
    return ok;
}

int rpt_panelcopper_print(AppState* app)
{
    const int ok = cu_print(app, &g_cu_panel);
    cu_discard(&g_cu_panel);
    return ok;
}

// ---- the windows ----------------------------------------------------------------------

namespace {

// cu_proc gets no context of its own, so these three hold it while the dialog runs; g_cu_shown is
// null outside cu_show.
AppState* g_cu_app = nullptr;
CopperReport* g_cu_shown = nullptr;
RptView g_cu_view{};

// Column 0 is the name, so a value column is one ahead of its cell: column 3 reads cells[2]. The
// pointer is good only until the rows change.
const char* cu_cell(void* record, int row, int column)
{
    const CopperReport::Row& w = static_cast<CopperReport*>(record)->rows[std::size_t(row)];
    return column == 0 ? w.name.c_str() : w.cells[column - 1].c_str();
}

// The panel window scrolls to rows less 13 and hides its bar below 15 rows.
void cu_scroll_range(HWND dialog, CopperReport* r)
{
    const int rows = int(r->rows.size());
    // 20 panel rows give a maximum of 7, while 14 rows give -1, which hides the bar and makes
    // cu_proc ignore scroll messages.
    g_cu_view.max = rows < 15 ? -1 : rows - (r->panel ? 13 : kRptRows);
    HWND bar = GetDlgItem(dialog, kRptScroll);
    ShowWindow(bar, g_cu_view.max > 0 ? SW_SHOW : SW_HIDE);
    EnableWindow(bar, g_cu_view.max > 0);
    SetScrollRange(bar, SB_CTL, 0, g_cu_view.max > 0 ? g_cu_view.max : 0, FALSE);
    SetScrollPos(bar, SB_CTL, 0, TRUE);
}

void cu_init(HWND dialog)
{
    CopperReport* r = g_cu_shown;
    ui_window_center(dialog);
    if (r->rows.empty()) {
        rpt_window_refuse(g_cu_app, dialog, r->panel ? "No layers processed!" : "No layers processed", kCuCaption);
        cu_discard(r);
        return;
    }
    ReportHead head{};
    rpt_head_fill(g_cu_app, &head);
    SetDlgItemText(dialog, kRptProject, head.project);
    SetDlgItemText(dialog, kRptDate, head.date);
    SetDlgItemText(dialog, kRptUnits, r->unit.c_str());
    const int columns = r->panel ? 6 : 4;
    // The view refers to the report itself rather than a copy, so the rows must outlive it.
    g_cu_view = RptView{int(r->rows.size()), 0, 0, columns, cu_cell, r, nullptr};
    if (!r->panel)
        SetDlgItemText(dialog, kRptHeading, r->first_label.c_str());
    // The panel hides its two hole columns, 2 and 4; the CAM window hides 2 and 3, in holes and
    // total. Each column has controls in two heading lines, 10 ids apart.
    for (int c : r->panel ? std::vector<int>{2, 4} : std::vector<int>{2, 3}) {
        ShowWindow(GetDlgItem(dialog, kRptHeading + c), r->in_holes ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(dialog, kRptHeading + 10 + c), r->in_holes ? SW_SHOW : SW_HIDE);
    }
    // One total for each column except the name: three for CAM, five for the panel.
    for (int i = 0; i < columns - 1; ++i)
        SetDlgItemText(dialog, kRptTotal1 + i, r->totals[i].c_str());
    rpt_view_show(dialog, &g_cu_view);
    // Comes after the view is shown, so that the range set here is the one in effect.
    cu_scroll_range(dialog, r);
}

// Save and Print: the command's line as a comment of the macro being
// recorded, then the file or printout.
void cu_command(HWND dialog, int save)
{
    CopperReport* r = g_cu_shown;
    const int id = r->panel ? (save ? 10395 : 10396) : (save ? 10160 : 10161);
    if (save) {
        const char* path = rpt_ask_save_path(g_cu_app, dialog);
        if (!path)
            return;
        // Copied at once, so that the path does not depend on the dialog's pointer through the
        // recording and the save. With no path nothing is recorded either.
        const std::string kept = path;
        // Recorded before saving, so the comment appears even when the file cannot be written.
        mac_record_comment(g_cu_app, id, r->params[0], r->params[1], r->params[2], r->params[3], 0, kept.c_str());
        cu_save(g_cu_app, r, kept.c_str());
        return;
    }
    mac_record_comment(g_cu_app, id, r->params[0], r->params[1], r->params[2], r->params[3], 0, "");
    cu_print(g_cu_app, r);
}

LRESULT cu_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        cu_init(dialog);
        return TRUE;
    case WM_VSCROLL: {
        const int max = g_cu_view.max;
        // The position is read as a signed 16-bit value.
        if (max > 0)
            rpt_view_scroll(dialog, &g_cu_view, LOWORD(wp), short(HIWORD(wp)));
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case kRptSave:
            cu_command(dialog, 1);
            break;
        case kRptPrint:
            cu_command(dialog, 0);
            break;
        case IDOK:
            // Windows sends IDOK when Enter is pressed, so it is handled apart from Close and does
            // not discard the report.
            rpt_window_enter(dialog);
            break;
        case kRptClose:
        case IDCANCEL:
            // g_cu_shown is still set here, because cu_show clears it only after the dialog has
            // returned.
            cu_discard(g_cu_shown);
            EndDialog(dialog, 1);
            break;
        default:
            break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

int cu_show(AppState* app, CopperReport* r, const char* template_name)
{
    // During macro playback no window opens, but the rows are still dropped, as closing the window
    // would have done. The result is 1 in both cases.
    if (app->command && app->command->macro_running) {
        cu_discard(r);
        return 1;
    }
    // Set before the dialog is created, because WM_INITDIALOG arrives during creation and cu_init
    // already uses both.
    g_cu_app = app;
    g_cu_shown = r;
    ui_dialog_modal(app->window ? app->window->instance : nullptr, template_name,
                    app->window ? app->window->main : nullptr, cu_proc);
    g_cu_shown = nullptr;
    return 1;
}

}  // namespace

int rpt_copper_show(AppState* app)
{
    return cu_show(app, &g_cu_cam, "REPORT_COPAREA_DLG");
}

int rpt_panelcopper_show(AppState* app)
{
    return cu_show(app, &g_cu_panel, "REPORT_PANELCOPAREA_DLG");
}

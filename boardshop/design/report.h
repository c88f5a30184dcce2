// The text reports of this folder: the head every report record starts
// with, building, saving and printing report texts (line lists), the print
// job the notes and the library printouts share, and the rows, scroll bar
// and Goto list every report window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/frame.h"
#include "plat/dialog.h"
#include "plat/types.h"

// Project file name and date text at the head of every report record.
struct ReportHead {
    char project[261];
    char date[31];
};

// The date of every report and printout: the local time in the fixed
// 24-character ctime form, cut at the first line end. `buffer` holds 26.
char* rpt_date_text(char* buffer);
// Tests fix the date so that saved files and printed pages compare; null
// goes back to the clock.
void rpt_set_fixed_date(const char* text);
// The current editor's file name and the date.
void rpt_head_fill(AppState* app, ReportHead* head);
// "Project file name: %s" and "Date:              %s"; 0 when memory ran out.
int rpt_head_lines(TextLineList* lines, const ReportHead* head);
// A point "x:y" in inches with 4 decimals when the current unit is mils,
// else in millimetres with 2.
const char* rpt_xy_text(AppState* app, std::int32_t x, std::int32_t y);
// The rule of "=" groups under a column header; out holds strlen + 1.
char* rpt_rule_from_header(const char* header, char* out);

// Saving a built text: every line with a line end. A file that cannot be
// opened or written shows a box under the report's caption; 0 then.
int rpt_save_lines(AppState* app, const char* path, const TextLineList* lines, const char* caption);
// Report memory: a failed allocation is remembered, so that a save can say
// why its file was not written.
void* rpt_alloc(std::uint32_t bytes);
void rpt_memory_out();
void rpt_memory_reset();
int rpt_memory_failed();
void rpt_memory_message(AppState* app, const char* caption);
// Builder of a report text into a list; 0 when there is nothing to report
// or memory ran out (the list is then freed; a box says so).
template <class Build>
int rpt_save_built(AppState* app, const char* path, const char* caption, Build build)
{
    if (!path || !*path)
        return 0;
    TextLineList lines{};
    rpt_memory_reset();
    if (!build(&lines)) {
        lst_lines_free(&lines);
        if (rpt_memory_failed())
            rpt_memory_message(app, caption);
        return 0;
    }
    const int ok = rpt_save_lines(app, path, &lines, caption);
    lst_lines_free(&lines);
    return ok;
}
// A line list append that remembers a failure: every later add is skipped.
struct RptText {
    TextLineList* lines;
    int ok;
};
void rpt_add(RptText* text, const char* line);
void rpt_addf(RptText* text, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The print job: a printer device context from the printer service (the
// print dialog, or the stored printer while a macro plays), the abort
// dialog, the line height and lines per page; null when cancelled or refused.
plat::HDC rpt_print_begin(AppState* app, plat::HWND owner, const char* document, int* line_height,
                          int* lines_per_page);
int rpt_print_aborted();
// Ends the job's user interface and releases the device context.
void rpt_print_end(AppState* app, plat::HDC dc);
// A report text over pages: the column header and the rule at the top of
// every further page. 1 when every page was printed.
int rpt_print_lines(AppState* app, const char* document, const char* header, const char* rule,
                    const TextLineList* lines);
plat::BOOL rpt_print_abort_proc(plat::HDC dc, int error);
plat::LRESULT rpt_print_abort_dialog(plat::HWND dialog, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
template <class Build>
int rpt_print_built(AppState* app, const char* document, Build build)
{
    TextLineList lines{};
    char header[kLineTextMax + 1] = "";
    char rule[kLineTextMax + 1] = "";
    if (!build(&lines, header, rule)) {
        lst_lines_free(&lines);
        return 0;
    }
    const int ok = rpt_print_lines(app, document, header, rule, &lines);
    lst_lines_free(&lines);
    return ok;
}

// ---- report windows ---------------------------------------------------------------

// Control ids shared by the report windows.
constexpr int kRptProject = 1000;
constexpr int kRptDate = 1001;
constexpr int kRptGoto = 1002;
constexpr int kRptScroll = 1003;
constexpr int kRptSave = 1004;
constexpr int kRptPrint = 1005;
constexpr int kRptClose = 1006;
constexpr int kRptExtra = 1007;   // "Create Centroid Layer", "Undefined Only"
constexpr int kRptMode = 1008;    // "All Images" / "One Up"
constexpr int kRptLayers = 1009;  // the D-code report's layer list
constexpr int kRptTotal1 = 1040;  // totals under the columns: 1040 + column - 1
constexpr int kRptTotal2 = 1041;
constexpr int kRptUnits = 1013;
constexpr int kRptHeading = 1020; // column headings 1020 + column, second lines 1030 + column
constexpr int kRptCell = 1100;    // row r, column c: 1100 + 10 r + c
constexpr int kRptDrcChecks = 1010;  // the DRC report's check list
constexpr int kRptSaveAll = 1011;
constexpr int kRptPrintAll = 1012;
constexpr int kRptCountLine = 1014;  // "Total ..." under the rows
constexpr int kRptRows = 14;
constexpr int kRptColumnsMax = 10;

// One report window's rows: count, top row and scroll maximum; `cell`
// gives the text of a row's column.
struct RptView {
    int rows;
    int top;
    int max;
    int columns;
    const char* (*cell)(void* record, int row, int column);
    void* record;
    // the Goto list's name of a row, null for rows it skips
    const char* (*name)(void* record, int row);
};
// Scroll range from the row count (maximum rows less 14, -1 without
// scrolling), the thumb at the top row and the rows shown.
void rpt_view_reset(plat::HWND dialog, RptView* view);
void rpt_view_show(plat::HWND dialog, const RptView* view);
// The top row a scroll-bar code moves to (pages of `page` rows), kept
// within 0 and `max`; -1 for a code that does not scroll.
int rpt_scroll_target(int top, int code, int position, int page, int max);
// WM_VSCROLL of the window's bar.
void rpt_view_scroll(plat::HWND dialog, RptView* view, int code, int position);
// Goto list: each row's name once, in row order (every row when `all`).
void rpt_view_fill_goto(plat::HWND dialog, const RptView* view, int all);
// the combo box's notifications: a chosen entry, a typed name on leaving
void rpt_view_goto_command(plat::HWND dialog, RptView* view, int notification);
// Save: asks for the report file; the path or null when cancelled.
const char* rpt_ask_save_path(AppState* app, plat::HWND dialog);
// Opens a report window as a command: status text, the window, the
// command finished; nothing while a macro plays.
int rpt_command(AppState* app, const char* status, const char* template_name, plat::DLGPROC proc);
// Nothing to report / no memory: the box (or status text 7) with the
// window's caption, and the window closes.
void rpt_window_refuse(AppState* app, plat::HWND dialog, const char* text, const char* caption);
// Enter moves to the next control.
int rpt_window_enter(plat::HWND dialog);
// The buttons every report window has: Save asks for the file and posts the
// save command with the window's options and the path; Print... posts the
// print command (with the options when it takes them); Enter moves on;
// Close calls `forget` (which frees the record) and ends the window. 1 when
// the command was one of them.
struct RptButtons {
    AppState* app;
    int save_id, print_id;  // macro commands
    int a1, a2, a3;         // the window's options
    bool print_options;     // the print command takes them too
    void (*forget)();
};
int rpt_window_buttons(plat::HWND dialog, int id, const RptButtons& buttons);

// A report window of rows over one report record: what differs between the
// reports, driven by one window procedure. `init` (after the window is
// centred) builds the record and fills the window, or refuses it; `options`
// gives the Save and Print commands' options (none: zeros); `command` takes
// the window's own controls. The Goto list is handled for views whose rows
// have names. Closing frees the record and forgets the view.
struct RptWindow {
    AppState* app;
    void* record;  // the report, null before init, when refused and after Close
    RptView view;
    int save_id, print_id;  // macro commands
    bool print_options;     // the print command takes the options too
    void (*init)(RptWindow* w, plat::HWND dialog);
    void (*free_record)(void* record);
    void (*options)(const RptWindow* w, int* a1, int* a2, int* a3);
    void (*command)(RptWindow* w, plat::HWND dialog, int id, int notification);
};
plat::LRESULT rpt_window_proc(RptWindow* w, plat::HWND dialog, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp);
// The window's project and date from the report's head, its rows from the
// view, and the Goto list (every row's name when `all`, else each once).
void rpt_window_show(RptWindow* w, plat::HWND dialog, const ReportHead* head, const RptView& view, int all);

// Text limits of report fields (the field's bytes less one).
void rpt_copy(char* out, int size, const char* text);

// ---- the reports -------------------------------------------------------------------

struct BomReport;
struct CentroidReport;
struct DcodeReport;
struct NetlistReport;
struct PanelReport;
struct LayerRec;

int rpt_bom_fill(AppState* app, BomReport* report);
int rpt_bom_build(AppState* app, TextLineList* lines);
// image mode: 0 one up, 1 all images (the window sets it; the commands use it)
int rpt_centroid_image_mode();
void rpt_centroid_set_image_mode(int all_images);
int rpt_centroid_fill(AppState* app, CentroidReport* report);
int rpt_centroid_build(AppState* app, TextLineList* lines);
int rpt_dcode_count(AppState* app, LayerRec* layer, DcodeReport* report);
int rpt_dcode_fill(AppState* app, DcodeReport* report);
int rpt_dcode_build(AppState* app, TextLineList* lines, int layer_number, int all_on, int undefined_only);
int rpt_net_count_rows(AppState* app, int form);
int rpt_net_fill(AppState* app, NetlistReport* report);
int rpt_net_devices(AppState* app, TextLineList* lines);
// form 1 designator:pin, 2 coordinates; 2 when the design has no component
int rpt_net_build(AppState* app, TextLineList* lines, int* form);
// SELECT_REPORT_DLG; 0 when cancelled
int rpt_select_form(plat::HWND owner, int purpose, int* form);
struct SymbolReport;
struct TestPointReport;
int rpt_symbol_fill(AppState* app, SymbolReport* report);
int rpt_symbol_build(AppState* app, TextLineList* lines);
int rpt_testpt_fill(AppState* app, TestPointReport* report);
// 1 when every net's vias, pads and pins all carry test points (no net: 1)
int rpt_testpt_all_tested(AppState* app);
int rpt_testpt_build(AppState* app, TextLineList* lines);
PanelReport* rpt_panel_data(AppState* app);
void rpt_panel_free(PanelReport* report);
int rpt_panel_build(AppState* app, TextLineList* lines);

// Error-list reports, one kind per error list 0..10: rows of the current
// list (count -1 when memory ran out), filtered by mode (0 all, layers
// first; 1 layers; 2 On layers; 3 composites; 4 one layer; 5 one composite).
constexpr int kErrlistReportKinds = 11;
struct ErrorListRow;
const char* rpt_errlist_caption(int kind);
ErrorListRow* rpt_errlist_rows(AppState* app, int* count);
void rpt_errlist_free(ErrorListRow* rows, int count);
int rpt_errlist_filter(AppState* app, const ErrorListRow* rows, int count, int mode, int number,
                       std::vector<const ErrorListRow*>* out);
int rpt_errlist_lines(AppState* app, int kind, TextLineList* lines, const std::vector<const ErrorListRow*>& rows);
int rpt_errlist_build(AppState* app, int kind, TextLineList* lines, int mode, int number);
// the window of a kind (REPORT_ATSLIV_DLG under the kind's caption)
int rpt_errlist_show(AppState* app, int kind);

// NC tool usage: rows of a table's tools (drill, mill or both by type),
// the usage of an NC layer's paths added to them; records over all tables,
// one table or one layer (null without memory); the text with the column
// header and rule its printout repeats.
struct NcToolReport;
struct NcToolTable;
void rpt_nctool_rows(AppState* app, NcToolTable* table, NcToolReport* report);
void rpt_nctool_count_layer(AppState* app, LayerRec* layer, NcToolReport* report);
NcToolReport* rpt_nctool_all(AppState* app);
NcToolReport* rpt_nctool_table(AppState* app, NcToolTable* table);
NcToolReport* rpt_nctool_layer(AppState* app, LayerRec* layer);
void rpt_nctool_free(NcToolReport* report);
int rpt_nctool_build(AppState* app, TextLineList* lines, int layer_number, int table_number, char* header, char* rule);
// a cut length in inches (current unit mils) or metres
double rpt_nc_cut_units(AppState* app, double length);

// DRC violations: rows of the design's violation list (count -1 when memory
// ran out), their listed flags set for a check (table index 0..14) and a
// layer filter (mode 0 all layers, 1 On layers, 2 the layer numbered
// `layer`), and the texts of a check: name, header lines 1 and 2 and the
// rule (which 1, 2, 3), the listed rows with the total line.
struct DrcViolationRow;
const char* rpt_drc_check_name(int check);
const char* rpt_drc_header_line(int check, int which);
DrcViolationRow* rpt_drc_rows(AppState* app, int* count);
void rpt_drc_free(DrcViolationRow* rows, int count);
int rpt_drc_filter(AppState* app, DrcViolationRow* rows, int count, int check, int mode, int layer);
int rpt_drc_lines(AppState* app, TextLineList* lines, const DrcViolationRow* rows, int count, int check);
// the saved texts of one check and of every check with listed rows
int rpt_drc_build(AppState* app, TextLineList* lines, int check, int mode, int layer);
int rpt_drc_build_all(AppState* app, TextLineList* lines, int mode, int layer);

// Templates of the report windows (res/report_dialogs.cpp).
void res_register_report_templates();

// Dialog templates of the text reports: the report windows (fourteen rows
// of static fields under column headings, a scroll bar, Save, Print... and
// Close), the netlist's form dialog and the print abort dialog.
#include <string>
#include <vector>

#include "design/report.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

constexpr DWORD kRptResPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr int kRptResRowHeight = 10;

struct RptResColumn {
    const char* heading;
    int width;
};

// The common frame: project and date fields, optional Goto list, headings,
// rows (from the grid row `first_row`, `rows` of them, at y; a null heading
// makes no heading field), scroll bar
// and the three buttons at the bottom.
struct RptResFrame {
    const char* name;
    const char* caption;
    std::vector<RptResColumn> columns;
    const char* goto_label;  // null: no Goto list
};

int rpt_res_width(const std::vector<RptResColumn>& columns)
{
    int w = 0;
    for (const RptResColumn& c : columns)
        w += c.width + 2;
    return w;
}

// The project file and date fields at the top of every report window.
void rpt_res_head(DialogTemplate& t)
{
    t.items.push_back(res_item(-1, "STATIC", "Project file:", 6, 6, 50, 9));
    t.items.push_back(res_item(kRptProject, "STATIC", "", 58, 6, t.cx - 64, 9, SS_LEFTNOWORDWRAP));
    t.items.push_back(res_item(-1, "STATIC", "Date:", 6, 18, 50, 9));
    t.items.push_back(res_item(kRptDate, "STATIC", "", 58, 18, 140, 9));
}

void rpt_res_grid(DialogTemplate& t, const std::vector<RptResColumn>& columns, int first_row, int rows, int y,
                  int scroll_id)
{
    int x = 6;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (first_row == 0 && columns[c].heading)
            t.items.push_back(res_item(kRptHeading + int(c), "STATIC", columns[c].heading, x, y, columns[c].width, 9));
        for (int r = 0; r < rows; ++r)
            t.items.push_back(res_item(kRptCell + 10 * (first_row + r) + int(c), "STATIC", "", x,
                                       y + 11 + r * kRptResRowHeight, columns[c].width, 9, SS_LEFTNOWORDWRAP));
        x += columns[c].width + 2;
    }
    t.items.push_back(
        res_item(scroll_id, "SCROLLBAR", "", x + 2, y + 11, 10, rows * kRptResRowHeight, SBS_VERT | WS_TABSTOP));
}

void rpt_res_buttons(DialogTemplate& t, int y, const char* third = nullptr)
{
    t.items.push_back(res_item(kRptSave, "BUTTON", "Save", 6, y, 50, 14, kRptResPush));
    t.items.push_back(res_item(kRptPrint, "BUTTON", "Print...", 62, y, 50, 14, kRptResPush));
    if (third)
        t.items.push_back(res_item(kRptExtra, "BUTTON", third, 118, y, 90, 14, kRptResPush));
    t.items.push_back(res_item(kRptClose, "BUTTON", "Close", t.cx - 56, y, 50, 14, kRptResPush));
}

DialogTemplate rpt_res_window(const RptResFrame& f, int extra_top = 0)
{
    DialogTemplate t;
    t.name = f.name;
    t.caption = f.caption;
    t.cx = rpt_res_width(f.columns) + 30;
    if (t.cx < 300)
        t.cx = 300;
    rpt_res_head(t);
    int y = 32 + extra_top;
    if (f.goto_label) {
        t.items.push_back(res_item(-1, "STATIC", f.goto_label, 6, y + 2, 50, 9));
        t.items.push_back(
            res_item(kRptGoto, "COMBOBOX", "", 58, y, 100, 120, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP));
        y += 18;
    }
    rpt_res_grid(t, f.columns, 0, kRptRows, y, kRptScroll);
    y += 11 + kRptRows * kRptResRowHeight + 4;
    t.cy = y + 22;
    return t;
}

DialogTemplate rpt_res_bom()
{
    DialogTemplate t = rpt_res_window(
        {"REPORT_BOM_DLG", "Report BOM", {{"Item #", 26}, {"Qty", 26}, {"Devname", 60}, {"Fp", 60}, {"Refdes", 60}},
         "Goto Refdes: "});
    rpt_res_buttons(t, t.cy - 20);
    return t;
}

DialogTemplate rpt_res_centroid()
{
    DialogTemplate t = rpt_res_window({"REPORT_CENTROID_DLG",
                                       "Report Centroids",
                                       {{"Dev", 50},
                                        {"Refdes", 44},
                                        {"Image Id", 30},
                                        {"Side", 26},
                                        {"Loc", 70},
                                        {"Centroid", 70},
                                        {"Angle", 24}},
                                       "Goto Refdes:"});
    rpt_res_buttons(t, t.cy - 20, "Create Centroid Layer");
    t.items.push_back(res_item(kRptMode, "BUTTON", "All Images", 170, 48, 60, 14, kRptResPush));
    return t;
}

DialogTemplate rpt_res_dcode()
{
    DialogTemplate t = rpt_res_window({"REPORT_DCODE_DLG",
                                       "Report Dcode",
                                       {{"Dcode", 24},
                                        {"Type", 64},
                                        {"Size", 106},
                                        {"Angle", 28},
                                        {"# Flashes", 36},
                                        {"# Draws", 36}},
                                       nullptr},
                                      18);
    t.items.push_back(res_item(-1, "STATIC", "Layer:", 6, 34, 30, 9));
    t.items.push_back(res_item(kRptLayers, "COMBOBOX", "", 40, 32, 120, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    t.items.push_back(res_item(kRptExtra, "BUTTON", "Undefined Only", 170, 32, 80, 10, BS_CHECKBOX | WS_TABSTOP));
    const int x_totals = 6 + 24 + 2 + 64 + 2 + 106 + 2 + 28 + 2;
    t.items.push_back(res_item(-1, "STATIC", "Totals:", x_totals - 32, t.cy - 22, 30, 9));
    t.items.push_back(res_item(kRptTotal1, "STATIC", "", x_totals, t.cy - 22, 36, 9));
    t.items.push_back(res_item(kRptTotal2, "STATIC", "", x_totals + 38, t.cy - 22, 36, 9));
    t.cy += 12;
    rpt_res_buttons(t, t.cy - 20);
    return t;
}

DialogTemplate rpt_res_netlist()
{
    DialogTemplate t = rpt_res_window(
        {"REPORT_NETLIST_DLG",
         "Report Netlist",
         {{"Net", 60}, {"Refdes:Pin", 60}, {"Refdes:Pin", 60}, {"Refdes:Pin", 60}, {"Refdes:Pin", 60}},
         "GoTo:"});
    rpt_res_buttons(t, t.cy - 20);
    return t;
}

DialogTemplate rpt_res_symbol()
{
    DialogTemplate t = rpt_res_window(
        {"REPORT_SYMBOL_DLG",
         "Report Symbols",
         {{"Name", 70}, {"Type", 50}, {"Location", 70}, {"Angle", 36}, {"Drill Data", 60}},
         nullptr});
    rpt_res_buttons(t, t.cy - 20);
    return t;
}

DialogTemplate rpt_res_testpt()
{
    DialogTemplate t = rpt_res_window({"REPORT_TESTPT_DLG",
                                       "Report Test Points",
                                       {{"Net Name", 80},
                                        {"Plated Through Holes", 70},
                                        {"Surface Pads", 70},
                                        {"Component Pins", 70}},
                                       nullptr},
                                      12);
    t.items.push_back(res_item(1014, "STATIC", "", 6, 30, 200, 9));
    int x = 6 + 80 + 2;
    const char* const second[] = {"Total - Tested", "Total -Tested", "Total - Tested"};
    for (int c = 1; c <= 3; ++c) {
        t.items.push_back(res_item(kRptHeading + 10 + c, "STATIC", second[c - 1], x, 38, 70, 9));
        t.items.push_back(res_item(kRptTotal1 + c - 1, "STATIC", "", x, t.cy - 22, 70, 9));
        x += 72;
    }
    t.items.push_back(res_item(-1, "STATIC", "Totals:", 6, t.cy - 22, 60, 9));
    t.cy += 12;
    rpt_res_buttons(t, t.cy - 20);
    return t;
}

// One window for every error list; the report sets its caption by list.
DialogTemplate rpt_res_error_list()
{
    DialogTemplate t = rpt_res_window({"REPORT_ATSLIV_DLG",
                                       "Report Errors",
                                       {{"Location", 100},
                                        {"Id #", 30},
                                        {"Lower Left (X:Y)", 90},
                                        {"Upper Right (X:Y)", 90}},
                                       nullptr},
                                      18);
    t.items.push_back(res_item(-1, "STATIC", "Show:", 6, 34, 30, 9));
    t.items.push_back(res_item(kRptLayers, "COMBOBOX", "", 40, 32, 140, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    t.items.push_back(res_item(1014, "STATIC", "", 6, t.cy - 22, 200, 9));
    t.cy += 12;
    rpt_res_buttons(t, t.cy - 20);
    return t;
}

// NC tool usage: table and layer lists, the display order, and two tables
// of six rows (drill and mill tools) with their totals and scroll bars.
DialogTemplate rpt_res_nctool()
{
    DialogTemplate t;
    t.name = "REPORT_NCTOOL_DLG";
    t.caption = "Report NC Tool Usage";
    const std::vector<RptResColumn> drill = {{"Table Num", 30}, {"Tool Ref", 30},     {"Tool Num", 30},
                                             {"Size", 50},      {"Export Order", 36}, {"Plated Hits", 40},
                                             {"Unplated Hits", 44}, {"Total Hits", 40}};
    const std::vector<RptResColumn> mill = {{"Table Num", 30}, {"Tool Ref", 30},     {"Tool Num", 30},
                                            {"Size", 50},      {"Export Order", 36}, {"# Plunges", 40},
                                            {"", 44}};
    t.cx = rpt_res_width(drill) + 30;
    rpt_res_head(t);
    t.items.insert(t.items.end(), {
        res_item(-1, "STATIC", "Tables:", 6, 34, 30, 9),
        res_item(1050, "COMBOBOX", "", 40, 32, 110, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Layers:", 160, 34, 30, 9),
        res_item(1051, "COMBOBOX", "", 194, 32, 110, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(1052, "BUTTON", "Tool Num", 6, 50, 50, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1053, "BUTTON", "Size", 60, 50, 40, 10, BS_AUTORADIOBUTTON),
        res_item(1054, "BUTTON", "Export Order", 104, 50, 60, 10, BS_AUTORADIOBUTTON),
        res_item(1055, "BUTTON", "Ascending", 180, 50, 50, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1056, "BUTTON", "Descending", 234, 50, 56, 10, BS_AUTORADIOBUTTON),
        res_item(-1, "STATIC", "Drill Tool Usage", 6, 66, 80, 9),
    });
    rpt_res_grid(t, drill, 0, 6, 76, kRptScroll);
    int y = 76 + 11 + 6 * kRptResRowHeight + 2;
    const int x_totals = 6 + 30 + 2 + 30 + 2 + 30 + 2 + 50 + 2 + 36 + 2;
    t.items.push_back(res_item(-1, "STATIC", "Totals:", x_totals - 32, y, 30, 9));
    for (int i = 0; i < 3; ++i)
        t.items.push_back(res_item(1060 + i, "STATIC", "", x_totals + 42 * i + (i > 0 ? 2 * i : 0), y, 40, 9));
    y += 14;
    t.items.push_back(res_item(-1, "STATIC", "Mill Tool Usage", 6, y, 80, 9));
    y += 10;
    int x = 6;
    for (std::size_t c = 0; c < mill.size(); ++c) {
        t.items.push_back(res_item(c + 1 == mill.size() ? 1065 : -1, "STATIC", mill[c].heading, x, y, mill[c].width, 9));
        for (int r = 0; r < 6; ++r)
            t.items.push_back(res_item(kRptCell + 100 + 10 * r + int(c), "STATIC", "", x, y + 11 + r * kRptResRowHeight,
                                       mill[c].width, 9, SS_LEFTNOWORDWRAP));
        x += mill[c].width + 2;
    }
    t.items.push_back(res_item(1057, "SCROLLBAR", "", x + 2, y + 11, 10, 6 * kRptResRowHeight, SBS_VERT | WS_TABSTOP));
    y += 11 + 6 * kRptResRowHeight + 2;
    t.items.push_back(res_item(-1, "STATIC", "Totals:", x_totals - 32, y, 30, 9));
    t.items.push_back(res_item(1063, "STATIC", "", x_totals, y, 40, 9));
    t.items.push_back(res_item(1064, "STATIC", "", x_totals + 42, y, 44, 9));
    t.cy = y + 36;
    rpt_res_buttons(t, t.cy - 20);
    return t;
}

// DRC violations: the check and layer lists, two heading lines over
// thirteen rows of nine columns, the total line and five buttons.
DialogTemplate rpt_res_drc()
{
    // no heading of the grid's own: the window sets the two heading lines
    const std::vector<RptResColumn> columns = {{nullptr, 24}, {nullptr, 36}, {nullptr, 36},
                                               {nullptr, 30}, {nullptr, 70}, {nullptr, 60},
                                               {nullptr, 60}, {nullptr, 70}, {nullptr, 30}};
    DialogTemplate t;
    t.name = "REPORT_DRC_DLG";
    t.caption = "Report DRC Violations";
    t.cx = rpt_res_width(columns) + 30;
    rpt_res_head(t);
    t.items.insert(t.items.end(), {
        res_item(-1, "STATIC", "Check:", 6, 34, 30, 9),
        res_item(kRptDrcChecks, "COMBOBOX", "", 40, 32, 120, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Layer:", 170, 34, 30, 9),
        res_item(kRptLayers, "COMBOBOX", "", 204, 32, 120, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    });
    int x = 6;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        t.items.push_back(res_item(kRptHeading + int(c), "STATIC", "", x, 50, columns[c].width, 9));
        t.items.push_back(res_item(kRptHeading + 10 + int(c), "STATIC", "", x, 59, columns[c].width, 9));
        x += columns[c].width + 2;
    }
    rpt_res_grid(t, columns, 0, 13, 59, kRptScroll);
    const int y = 59 + 11 + 13 * kRptResRowHeight + 4;
    t.items.push_back(res_item(kRptCountLine, "STATIC", "", 6, y, 240, 9));
    t.cy = y + 34;
    const int b = t.cy - 20;
    t.items.push_back(res_item(kRptSave, "BUTTON", "Save", 6, b, 50, 14, kRptResPush));
    t.items.push_back(res_item(kRptSaveAll, "BUTTON", "Save All", 62, b, 50, 14, kRptResPush));
    t.items.push_back(res_item(kRptPrint, "BUTTON", "Print...", 118, b, 50, 14, kRptResPush));
    t.items.push_back(res_item(kRptPrintAll, "BUTTON", "Print All...", 174, b, 50, 14, kRptResPush));
    t.items.push_back(res_item(kRptClose, "BUTTON", "Close", t.cx - 56, b, 50, 14, kRptResPush));
    return t;
}

DialogTemplate rpt_res_select_form()
{
    DialogTemplate t;
    t.name = "SELECT_REPORT_DLG";
    t.caption = "Select report form";
    t.cx = 150;
    t.cy = 70;
    t.items = {
        res_item(1201, "BUTTON", "Report RefDes/Pin# ", 10, 8, 130, 10, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1202, "BUTTON", "Report Coordinates ", 10, 22, 130, 10, BS_AUTORADIOBUTTON | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 18, 48, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 82, 48, 50, 14, kRptResPush),
    };
    return t;
}

DialogTemplate rpt_res_copper(bool panel)
{
    std::vector<RptResColumn> columns = {{"", 80}, {"Copper", 50}, {"Copper", 50}, {"Total Copper", 50}};
    if (panel)
        columns = {{"Layer Name", 80}, {"Copper On", 50}, {"Copper in", 50}, {"Copper On", 50},
                   {"Copper in", 50},  {"Total Copper", 50}};
    DialogTemplate t = rpt_res_window(
        {panel ? "REPORT_PANELCOPAREA_DLG" : "REPORT_COPAREA_DLG",
         panel ? "Report Copper Area - Panel" : "Report Copper Area - CAM", columns, nullptr},
        12);
    t.items.push_back(res_item(-1, "STATIC", "Units:", 6, 30, 50, 9));
    t.items.push_back(res_item(kRptUnits, "STATIC", "", 58, 30, 80, 9));
    // a second heading line under the first
    const char* const cam_second[] = {"Layer Name", "On Layer", "in Holes", ""};
    const char* const panel_second[] = {"", "CAM Layer", "CAM Holes", "Panel Layer", "Panel Holes", ""};
    int x = 6;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const char* text = panel ? panel_second[c] : cam_second[c];
        if (*text)
            t.items.push_back(res_item(kRptHeading + 10 + int(c), "STATIC", text, x, 38, columns[c].width, 9));
        x += columns[c].width + 2;
    }
    x = 6 + columns[0].width + 2;
    for (std::size_t c = 1; c < columns.size(); ++c) {
        t.items.push_back(res_item(kRptTotal1 + int(c) - 1, "STATIC", "", x, t.cy - 22, columns[c].width, 9));
        x += columns[c].width + 2;
    }
    t.cy += 12;
    rpt_res_buttons(t, t.cy - 20);
    return t;
}

DialogTemplate rpt_res_panel()
{
    const std::vector<RptResColumn> columns = {{"Number", 40}, {"X", 40},     {"Y", 40},      {"Left", 40},
                                               {"Top", 40},    {"Right", 40}, {"Bottom", 40}, {"Rotation", 44}};
    DialogTemplate t;
    t.name = "REPORT_PANEL_DLG";
    t.caption = "Report Panel";
    t.cx = rpt_res_width(columns) + 30;
    rpt_res_head(t);
    t.items.insert(t.items.end(), {
        res_item(-1, "STATIC", "Units:", 6, 30, 50, 9),
        res_item(kRptUnits, "STATIC", "", 58, 30, 60, 9),
        res_item(-1, "STATIC", "Panel Size:", 130, 30, 50, 9),
        res_item(1017, "STATIC", "", 182, 30, 80, 9),
        res_item(-1, "STATIC", "Image Size:", 130, 42, 50, 9),
        res_item(1018, "STATIC", "", 182, 42, 80, 9),
        res_item(-1, "STATIC", "# Images", 6, 42, 40, 9),
        res_item(1015, "STATIC", "", 58, 42, 30, 9),
        res_item(-1, "STATIC", "# Symbols", 270, 42, 40, 9),
        res_item(1016, "STATIC", "", 312, 42, 30, 9),
        res_item(-1, "STATIC", "Images", 6, 56, 60, 9),
    });
    rpt_res_grid(t, columns, 0, 7, 66, kRptScroll);
    const int y2 = 66 + 11 + 7 * kRptResRowHeight + 6;
    t.items.push_back(res_item(-1, "STATIC", "Symbols", 6, y2, 60, 9));
    int x = 6;
    const char* const names[] = {"Name", "X", "Y", "Left", "Top", "Right", "Bottom", "Rotation"};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        t.items.push_back(res_item(-1, "STATIC", names[c], x, y2 + 10, columns[c].width, 9));
        x += columns[c].width + 2;
    }
    rpt_res_grid(t, columns, 7, 7, y2 + 10, 1014);
    t.cy = y2 + 10 + 11 + 7 * kRptResRowHeight + 26;
    t.items.push_back(res_item(kRptSave, "BUTTON", "Save", 6, t.cy - 20, 50, 14, kRptResPush));
    t.items.push_back(res_item(kRptPrint, "BUTTON", "Print", 62, t.cy - 20, 50, 14, kRptResPush));
    t.items.push_back(res_item(kRptClose, "BUTTON", "Close", t.cx - 56, t.cy - 20, 50, 14, kRptResPush));
    return t;
}

DialogTemplate rpt_res_print_abort()
{
    DialogTemplate t;
    t.name = "PRINTABORTDLG";
    t.caption = "Print Report";
    t.cx = 160;
    t.cy = 60;
    t.items = {
        res_item(-1, "STATIC", "Sending report to print spooler.", 10, 10, 140, 9, SS_CENTER),
        res_item(IDCANCEL, "BUTTON", "Cancel", 55, 34, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

DialogTemplate rpt_res_notes()
{
    DialogTemplate t;
    t.name = "NOTES_DLG";
    t.caption = "Notes";
    t.cx = 330;
    t.cy = 200;
    t.items = {
        res_item(500, "LISTBOX", "", 6, 6, 90, 160, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1013, "EDIT", "", 102, 6, 222, 160,
                 ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(501, "BUTTON", "Add", 6, 176, 40, 14, kRptResPush),
        res_item(502, "BUTTON", "Delete", 50, 176, 40, 14, kRptResPush),
        res_item(1504, "BUTTON", "Rename", 94, 176, 40, 14, kRptResPush),
        res_item(503, "BUTTON", "Edit", 138, 176, 40, 14, kRptResPush),
        res_item(1286, "BUTTON", "Print", 182, 176, 40, 14, kRptResPush),
        res_item(1501, "BUTTON", "Print All", 226, 176, 44, 14, kRptResPush),
        res_item(1998, "BUTTON", "Close", 274, 176, 50, 14, kRptResPush),
    };
    return t;
}

DialogTemplate rpt_res_note_name()
{
    DialogTemplate t;
    t.name = "NOTE_NAME_DLG";
    t.caption = "Enter Note Name";
    t.cx = 180;
    t.cy = 60;
    t.items = {
        res_item(504, "EDIT", "", 10, 10, 160, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 30, 38, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 100, 38, 50, 14, kRptResPush),
    };
    return t;
}

DialogTemplate rpt_res_edit_note()
{
    DialogTemplate t;
    t.name = "EDIT_NOTE_DLG";
    t.caption = "";
    t.cx = 320;
    t.cy = 220;
    t.items = {
        res_item(1013, "EDIT", "", 6, 6, 308, 184,
                 ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 6, 198, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 62, 198, 50, 14, kRptResPush),
        res_item(1503, "BUTTON", "Import", 200, 198, 50, 14, kRptResPush),
        res_item(1502, "BUTTON", "Export", 264, 198, 50, 14, kRptResPush),
    };
    return t;
}

}  // namespace

void res_register_report_templates()
{
    register_dialog_template(rpt_res_bom());
    register_dialog_template(rpt_res_centroid());
    register_dialog_template(rpt_res_dcode());
    register_dialog_template(rpt_res_netlist());
    register_dialog_template(rpt_res_select_form());
    register_dialog_template(rpt_res_symbol());
    register_dialog_template(rpt_res_testpt());
    register_dialog_template(rpt_res_copper(false));
    register_dialog_template(rpt_res_copper(true));
    register_dialog_template(rpt_res_panel());
    register_dialog_template(rpt_res_error_list());
    register_dialog_template(rpt_res_nctool());
    register_dialog_template(rpt_res_drc());
    register_dialog_template(rpt_res_print_abort());
    register_dialog_template(rpt_res_notes());
    register_dialog_template(rpt_res_note_name());
    register_dialog_template(rpt_res_edit_note());
}

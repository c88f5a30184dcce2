// Dialog templates of the photoplot output: the Data Format dialog, the
// Export Gerber dialog with its sixteen row lines, and the film box and
// photoplotter set-up dialogs, and those of the NC output: the drill and
// mill machine set-up dialogs with their Header, Tools and Data pages,
// Export Drill/Mill and Drill Sort.
#include <string>
#include <utility>

#include "photoplot/gbr_export.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

constexpr DWORD kPpPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kPpDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kPpEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kPpCheck = BS_CHECKBOX | WS_TABSTOP;
constexpr DWORD kPpRadio = BS_RADIOBUTTON | WS_TABSTOP;

DialogTemplate pp_make(const char* name, const char* caption, int cx, int cy)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    return t;
}

DialogTemplate pp_format_dialog()
{
    DialogTemplate t = pp_make("GBRFMT_DLG", "Data Format", 250, 170);
    t.items = {
        res_item(-1, "BUTTON", "Type", 4, 4, 110, 64, BS_GROUPBOX),
        res_item(2670, "BUTTON", "Gerber RS-274", 10, 16, 100, 10, kPpRadio),
        res_item(2671, "BUTTON", "Gerber RS-274-X", 10, 28, 100, 10, kPpRadio),
        res_item(2672, "BUTTON", "Fire 9XXX", 10, 40, 100, 10, kPpRadio),
        res_item(2673, "BUTTON", "Barco DPF", 10, 52, 100, 10, kPpRadio),
        res_item(-1, "BUTTON", "Mode", 120, 4, 126, 30, BS_GROUPBOX),
        res_item(2618, "BUTTON", "Absolute", 126, 16, 56, 10, kPpRadio),
        res_item(2619, "BUTTON", "Incremental", 186, 16, 56, 10, kPpRadio),
        res_item(-1, "BUTTON", "Zero Suppression", 120, 38, 126, 30, BS_GROUPBOX),
        res_item(2622, "BUTTON", "Leading", 126, 50, 38, 10, kPpRadio),
        res_item(2623, "BUTTON", "Trailing", 166, 50, 40, 10, kPpRadio),
        res_item(2624, "BUTTON", "None", 208, 50, 34, 10, kPpRadio),
        res_item(-1, "STATIC", "Integer", 10, 76, 40, 8),
        res_item(2720, "COMBOBOX", "", 52, 74, 40, 60, CBS_DROPDOWNLIST | WS_TABSTOP),
        res_item(-1, "STATIC", "Decimal", 100, 76, 40, 8),
        res_item(2721, "COMBOBOX", "", 142, 74, 40, 60, CBS_DROPDOWNLIST | WS_TABSTOP),
        res_item(-1, "BUTTON", "Units", 4, 92, 242, 24, BS_GROUPBOX),
        res_item(2620, "BUTTON", "English", 10, 102, 60, 10, kPpRadio),
        res_item(2621, "BUTTON", "Metric", 80, 102, 60, 10, kPpRadio),
        res_item(2681, "BUTTON", "Include command to swap axes", 10, 120, 150, 10, kPpCheck),
        res_item(2002, "BUTTON", "Include command to set film size", 10, 132, 150, 10, kPpCheck),
        res_item(1998, "BUTTON", "OK", 60, 150, 50, 14, kPpDefPush),
        res_item(1999, "BUTTON", "Cancel", 140, 150, 50, 14, kPpPush),
    };
    return t;
}

DialogTemplate pp_export_dialog()
{
    DialogTemplate t = pp_make("EXPGBR_DLG", "Export Gerber", 420, 300);
    t.items = {
        res_item(2958, "STATIC", "", 4, 4, 240, 10),
        res_item(2959, "BUTTON", "Step && Repeat ", 250, 4, 80, 10, kPpCheck),
        res_item(2625, "BUTTON", "Aperture File", 4, 18, 56, 12, kPpPush),
        res_item(2626, "EDIT", "", 64, 18, 200, 12, kPpEdit),
        res_item(2652, "BUTTON", "Data Format", 340, 4, 70, 14, kPpPush),
        res_item(1000, "BUTTON", "Export Path", 4, 34, 56, 12, kPpPush),
        res_item(1001, "EDIT", "", 64, 34, 270, 12, kPpEdit),
        res_item(1002, "BUTTON", "Apply", 340, 34, 70, 12, kPpPush),
        res_item(-1, "STATIC", "#", 4, 50, 20, 8),
        res_item(-1, "STATIC", "Filename", 28, 50, 150, 8),
        res_item(-1, "STATIC", "Name", 182, 50, 80, 8),
        res_item(2722, "STATIC", "Type", 266, 50, 56, 8),
        res_item(-1, "STATIC", "Exp", 326, 50, 20, 8),
        res_item(1020, "STATIC", "Mir", 350, 50, 20, 8),
        res_item(1037, "STATIC", "Neg", 374, 50, 20, 8),
    };
    for (int i = 0; i < 16; ++i) {
        int y = 60 + 13 * i;
        t.items.push_back(res_item(2630 + i, "BUTTON", "", 4, y, 20, 12, kPpPush));
        t.items.push_back(res_item(5000 + i, "EDIT", "", 28, y, 150, 12, kPpEdit));
        t.items.push_back(res_item(2601 + i, "STATIC", "", 182, y + 2, 80, 8));
        t.items.push_back(res_item(2700 + i, "STATIC", "", 266, y + 2, 56, 8));
        t.items.push_back(res_item(2800 + i, "BUTTON", "", 330, y + 1, 10, 10, kPpCheck));
        t.items.push_back(res_item(1004 + i, "BUTTON", "", 354, y + 1, 10, 10, kPpCheck));
        t.items.push_back(res_item(1021 + i, "BUTTON", "", 378, y + 1, 10, 10, kPpCheck));
    }
    t.items.push_back(res_item(2002, "SCROLLBAR", "", 400, 60, 10, 208, SBS_VERT));
    t.items.push_back(res_item(1998, "BUTTON", "OK", 100, 278, 50, 14, kPpDefPush));
    t.items.push_back(res_item(1999, "BUTTON", "Cancel", 170, 278, 50, 14, kPpPush));
    t.items.push_back(res_item(1003, "BUTTON", "Set All", 240, 278, 50, 14, kPpPush));
    return t;
}

DialogTemplate pp_filmbox_dialog()
{
    DialogTemplate t = pp_make("FilmboxDlg", "Setup Filmbox", 200, 130);
    t.items = {
        res_item(1005, "BUTTON", "View Filmbox", 8, 6, 80, 10, kPpCheck),
        res_item(-1, "STATIC", "Size (x:y)", 8, 22, 40, 8),
        res_item(1004, "COMBOBOX", "", 50, 20, 100, 60, CBS_DROPDOWN | WS_TABSTOP),
        res_item(1009, "STATIC", "inch", 154, 22, 30, 8),
        res_item(-1, "BUTTON", "Origin", 8, 38, 184, 66, BS_GROUPBOX),
        res_item(1015, "BUTTON", "Upper Left", 14, 50, 70, 10, kPpRadio),
        res_item(1016, "BUTTON", "Upper Right", 110, 50, 70, 10, kPpRadio),
        res_item(1017, "BUTTON", "Centre", 62, 66, 70, 10, kPpRadio),
        res_item(1018, "BUTTON", "Lower Left", 14, 82, 70, 10, kPpRadio),
        res_item(1019, "BUTTON", "Lower Right", 110, 82, 70, 10, kPpRadio),
        res_item(1998, "BUTTON", "OK", 40, 110, 50, 14, kPpDefPush),
        res_item(1999, "BUTTON", "Cancel", 110, 110, 50, 14, kPpPush),
    };
    return t;
}

DialogTemplate pp_plotter_dialog()
{
    DialogTemplate t = pp_make("SetupPhotoplotterDlg", "Setup Photoplotter", 180, 100);
    t.items = {
        res_item(-1, "STATIC", "Format", 8, 6, 60, 8),
        res_item(1006, "LISTBOX", "", 8, 16, 100, 60, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP),
        res_item(1012, "BUTTON", "Setup Options...", 114, 16, 60, 14, kPpPush),
        res_item(1998, "BUTTON", "OK", 114, 40, 60, 14, kPpDefPush),
        res_item(1999, "BUTTON", "Cancel", 114, 58, 60, 14, kPpPush),
    };
    return t;
}

// ---- NC output: machine set-up, option pages, Export Drill/Mill, Drill Sort ----

DialogTemplate pnc_setup(const char* name, const char* caption, int list)
{
    DialogTemplate t = pp_make(name, caption, 200, 110);
    t.items = {
        res_item(-1, "STATIC", "Machine:", 6, 6, 100, 9),
        res_item(list, "LISTBOX", "", 6, 18, 120, 50, LBS_NOTIFY | WS_BORDER | WS_TABSTOP),
        res_item(1023, "BUTTON", "Header...", 136, 18, 56, 14, kPpPush),
        res_item(1024, "BUTTON", "Data...", 136, 36, 56, 14, kPpPush),
        res_item(1025, "BUTTON", "Tools...", 136, 54, 56, 14, kPpPush),
        res_item(1998, "BUTTON", "OK", 40, 88, 50, 14, kPpDefPush),
        res_item(1999, "BUTTON", "Cancel", 110, 88, 50, 14, kPpPush),
    };
    return t;
}

DialogTemplate pnc_header_page()
{
    DialogTemplate t = pp_make("DRLHDR_DLG", "Drill Header Options", 260, 120);
    t.items = {
        res_item(2304, "BUTTON", "Include Header File", 6, 6, 110, 10, kPpRadio),
        res_item(2312, "BUTTON", "Header File", 6, 20, 56, 12, kPpPush),
        res_item(2309, "EDIT", "", 66, 20, 188, 12, kPpEdit),
        res_item(2305, "BUTTON", "Generate header", 6, 40, 110, 10, kPpRadio),
        res_item(3100, "BUTTON", "DETECT,ON", 16, 54, 70, 10, kPpCheck),
        res_item(3101, "BUTTON", "ATC,ON", 16, 66, 70, 10, kPpCheck),
        res_item(2315, "STATIC", "VER,", 100, 56, 24, 9),
        res_item(2316, "COMBOBOX", "", 126, 54, 40, 80, CBS_DROPDOWNLIST | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 60, 98, 50, 14, kPpDefPush),
        res_item(1999, "BUTTON", "Cancel", 150, 98, 50, 14, kPpPush),
    };
    return t;
}

DialogTemplate pnc_tools_page()
{
    DialogTemplate t = pp_make("DRLTOOLS_DLG", "Drill Tools Options", 300, 170);
    t.items = {
        res_item(2306, "BUTTON", "Include Tool Description File", 6, 6, 150, 10, kPpRadio),
        res_item(2313, "BUTTON", "Tool Description File", 6, 20, 86, 12, kPpPush),
        res_item(2310, "EDIT", "", 96, 20, 198, 12, kPpEdit),
        res_item(3000, "BUTTON", "Pass through all tool definitions", 16, 36, 270, 10, kPpRadio),
        res_item(3001, "BUTTON", "Pass through only used tool definitions : Match by tool number", 16, 48, 270, 10,
                 kPpRadio),
        res_item(3002, "BUTTON", "Pass through only used tool definitions : Match by tool size", 16, 60, 270, 10,
                 kPpRadio),
        res_item(2307, "BUTTON", "Generate Tool Descriptions", 6, 78, 150, 10, kPpRadio),
        res_item(3200, "BUTTON", "Plunge Speed", 16, 92, 80, 10, kPpCheck),
        res_item(3201, "BUTTON", "Retract Speed", 16, 104, 80, 10, kPpCheck),
        res_item(3202, "BUTTON", "Spindle Speed", 110, 92, 80, 10, kPpCheck),
        res_item(3203, "BUTTON", "Maximum Hits", 110, 104, 80, 10, kPpCheck),
        res_item(1998, "BUTTON", "OK", 80, 146, 50, 14, kPpDefPush),
        res_item(1999, "BUTTON", "Cancel", 170, 146, 50, 14, kPpPush),
    };
    return t;
}

DialogTemplate pnc_data_page()
{
    DialogTemplate t = pp_make("DRLDATA_DLG", "Drill Data Options", 260, 130);
    t.items = {
        res_item(2302, "BUTTON", "Non-Modal", 6, 6, 60, 10, kPpRadio),
        res_item(2303, "BUTTON", "Modal", 76, 6, 60, 10, kPpRadio),
        res_item(2414, "BUTTON", "Insert 'T00' prior to end of program (M30)", 6, 20, 200, 10, kPpCheck),
        res_item(2406, "BUTTON", "Use Origin Offset (G93)", 6, 36, 120, 10, kPpCheck),
        res_item(-1, "STATIC", "X", 16, 52, 10, 9),
        res_item(2407, "EDIT", "", 28, 50, 60, 12, kPpEdit),
        res_item(-1, "STATIC", "Y", 96, 52, 10, 9),
        res_item(2408, "EDIT", "", 108, 50, 60, 12, kPpEdit),
        res_item(2409, "STATIC", "inch", 174, 52, 30, 9),
        res_item(2413, "STATIC", "(G93 values entered automatically from Tooling Origin)", 6, 68, 240, 9),
        res_item(1998, "BUTTON", "OK", 60, 106, 50, 14, kPpPush),
        res_item(1999, "BUTTON", "Cancel", 150, 106, 50, 14, kPpPush),
    };
    return t;
}

DialogTemplate pnc_export_dialog()
{
    DialogTemplate t = pp_make("EXPDRL_DLG", "Export Drill Data", 420, 330);
    t.items = {
        res_item(1000, "BUTTON", "Export Path", 4, 4, 56, 12, kPpPush),
        res_item(1001, "EDIT", "", 64, 4, 270, 12, kPpEdit),
        res_item(1002, "BUTTON", "Apply", 340, 4, 70, 12, kPpPush),
        res_item(-1, "STATIC", "#", 4, 20, 20, 8),
        res_item(-1, "STATIC", "Filename", 28, 20, 200, 8),
        res_item(-1, "STATIC", "Export", 232, 20, 30, 8),
        res_item(1003, "BUTTON", "Set All", 4, 234, 50, 14, kPpPush),
        res_item(1004, "BUTTON", "Setup", 60, 234, 50, 14, kPpPush),
        res_item(-1, "STATIC", "Format", 290, 20, 40, 8),
        res_item(1007, "COMBOBOX", "", 290, 30, 120, 60, CBS_DROPDOWNLIST | WS_TABSTOP),
        res_item(1005, "BUTTON", "Use Decimals", 290, 48, 100, 10, kPpCheck),
        res_item(1006, "BUTTON", "Include Drill Hits", 290, 60, 100, 10, kPpCheck),
        res_item(1008, "BUTTON", "Tooling Offset As:", 286, 74, 128, 36, BS_GROUPBOX),
        res_item(1009, "BUTTON", "G93 Coordinate", 292, 84, 100, 10, kPpRadio),
        res_item(1010, "BUTTON", "0,0 Point", 292, 96, 100, 10, kPpRadio),
        res_item(-1, "BUTTON", "Type", 286, 112, 128, 24, BS_GROUPBOX),
        res_item(1011, "BUTTON", "Absolute", 292, 122, 54, 10, kPpRadio),
        res_item(1012, "BUTTON", "Incremental", 350, 122, 60, 10, kPpRadio),
        res_item(1013, "BUTTON", "Digits", 286, 138, 128, 28, BS_GROUPBOX),
        res_item(1014, "STATIC", "Integer", 292, 150, 30, 8),
        res_item(1015, "COMBOBOX", "", 322, 148, 28, 80, CBS_DROPDOWNLIST | WS_TABSTOP),
        res_item(1016, "STATIC", "Decimal", 352, 150, 30, 8),
        res_item(1017, "COMBOBOX", "", 382, 148, 28, 80, CBS_DROPDOWNLIST | WS_TABSTOP),
        res_item(1018, "BUTTON", "Zero suppression", 286, 168, 128, 24, BS_GROUPBOX),
        res_item(1019, "BUTTON", "Leading", 292, 178, 38, 10, kPpRadio),
        res_item(1020, "BUTTON", "Trailing", 332, 178, 40, 10, kPpRadio),
        res_item(1021, "BUTTON", "None", 374, 178, 34, 10, kPpRadio),
        res_item(-1, "BUTTON", "Units", 286, 194, 128, 24, BS_GROUPBOX),
        res_item(1023, "BUTTON", "English", 292, 204, 54, 10, kPpRadio),
        res_item(1024, "BUTTON", "Metric", 350, 204, 54, 10, kPpRadio),
        res_item(1025, "SCROLLBAR", "", 266, 30, 10, 200, SBS_VERT),
        res_item(1026, "BUTTON", "OK", 290, 234, 50, 14, kPpPush),
        res_item(1027, "BUTTON", "Cancel", 350, 234, 50, 14, kPpPush),
    };
    for (int i = 0; i < 16; ++i) {
        const int y = 30 + 12 * i;
        t.items.push_back(res_item(2101 + i, "BUTTON", "", 4, y, 20, 11, kPpPush));
        t.items.push_back(res_item(2201 + i, "EDIT", "", 28, y, 200, 11, kPpEdit));
        t.items.push_back(res_item(2001 + i, "BUTTON", "", 240, y, 12, 11, kPpCheck));
    }
    return t;
}

DialogTemplate pnc_drill_sort_dialog()
{
    DialogTemplate t = pp_make("DRILL_SORT_DLG", "Drill Sort", 220, 130);
    t.items = {
        res_item(-1, "BUTTON", "Sorting Scheme", 4, 4, 100, 48, BS_GROUPBOX),
        res_item(1000, "BUTTON", "ScanX", 10, 14, 80, 10, kPpRadio),
        res_item(1001, "BUTTON", "ScanY", 10, 26, 80, 10, kPpRadio),
        res_item(1002, "BUTTON", "Closest", 10, 38, 80, 10, kPpRadio),
        res_item(-1, "STATIC", "Scan Width", 112, 8, 50, 8),
        res_item(1005, "EDIT", "", 112, 18, 60, 12, kPpEdit),
        res_item(1104, "STATIC", "mils", 176, 20, 30, 8),
        res_item(-1, "STATIC", "Drill Layer", 4, 58, 60, 8),
        res_item(8003, "COMBOBOX", "", 4, 68, 200, 80, CBS_DROPDOWNLIST | WS_TABSTOP),
        res_item(10000, "BUTTON", "Pick First And Last Drill", 4, 88, 140, 10, kPpCheck),
        res_item(1998, "BUTTON", "OK", 40, 108, 50, 14, kPpPush),
        res_item(1999, "BUTTON", "Cancel", 120, 108, 50, 14, kPpPush),
    };
    return t;
}

}  // namespace

void res_register_photoplot_templates()
{
    register_dialog_template(pp_format_dialog());
    register_dialog_template(pp_export_dialog());
    register_dialog_template(pp_filmbox_dialog());
    register_dialog_template(pp_plotter_dialog());
    register_dialog_template(pnc_setup("SetupNCDrillDlg", "Setup NC-Drill Machine", 1007));
    register_dialog_template(pnc_setup("SetupRouterDlg", "Setup NC-Mill Machine", 1008));
    register_dialog_template(pnc_header_page());
    register_dialog_template(pnc_tools_page());
    register_dialog_template(pnc_data_page());
    register_dialog_template(pnc_export_dialog());
    register_dialog_template(pnc_drill_sort_dialog());
}

// Dialog templates of the photoplot output: the Data Format dialog, the
// Export Gerber dialog with its sixteen row lines, and the film box and
// photoplotter set-up dialogs.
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

}  // namespace

void res_register_photoplot_templates()
{
    register_dialog_template(pp_format_dialog());
    register_dialog_template(pp_export_dialog());
    register_dialog_template(pp_filmbox_dialog());
    register_dialog_template(pp_plotter_dialog());
}

// The selection filter dialog's template: three range-list fields and the
// polygon, text and NC path kinds the selection commands pick.
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Builds the selection filter template in place and registers it under SELECTION_FILTER_DLG. The
// left side holds three text fields and the polygon and text kinds, the right side the syntax
// legend and the NC path kinds. The template only shows the list syntax; reading the lists is up
// to the dialog code, so legend and parser have to be changed together.
void res_register_filter_template()
{
    DialogTemplate t;
    t.name = "SELECTION_FILTER_DLG";
    t.caption = "Selection Filter";
    t.cx = 300;
    t.cy = 214;
    // By the legend, "70, 11:20, -15, 22" takes 70, 22 and 11 to 20 without 15, and an empty field
    // takes everything. Ids 1500 to 1517 are used without a gap but not in screen order: the
    // fields are 1500, 1506 and 1507. The kind boxes are plain BS_CHECKBOX, so their marks change
    // only when the dialog code sets them. The ten NC rows stand 11 units apart instead of 12,
    // which lets the last one end at y 191 inside a frame that ends at 198.
    t.items = {
        res_item(-1, "STATIC", "Dcodes:", 8, 10, 60, 9),
        res_item(1500, "EDIT", "", 72, 8, 150, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Tool References:", 8, 26, 60, 9),
        res_item(1506, "EDIT", "", 72, 24, 150, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Tab Ids:", 8, 42, 60, 9),
        res_item(1507, "EDIT", "", 72, 40, 150, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "0 or BLANK = All", 230, 8, 66, 9),
        res_item(-1, "STATIC", "#, #,...  Include", 230, 18, 66, 9),
        res_item(-1, "STATIC", "#:#,...  Range", 230, 28, 66, 9),
        res_item(-1, "STATIC", "-#, -#:#,...  Exclude", 230, 38, 66, 9),
        res_item(-1, "STATIC", "Examples:  70, 11:20, -15, 22   and   -20:30, 25", 8, 56, 284, 9),
        res_item(-1, "BUTTON", "Polygons", 8, 70, 136, 50, BS_GROUPBOX),
        res_item(1503, "BUTTON", "Raster Filled", 16, 80, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1504, "BUTTON", "Vector Filled", 16, 92, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1505, "BUTTON", "Outline Only", 16, 104, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Text", 8, 124, 136, 38, BS_GROUPBOX),
        res_item(1501, "BUTTON", "Stroked Font", 16, 134, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1502, "BUTTON", "TrueType Font", 16, 146, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "NC Paths", 152, 70, 140, 128, BS_GROUPBOX),
        res_item(1508, "BUTTON", "Mill Path", 160, 80, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1509, "BUTTON", "Milled Slot", 160, 91, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1510, "BUTTON", "Milled Circle", 160, 102, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1511, "BUTTON", "Plated Drills", 160, 113, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1512, "BUTTON", "Unplated Drills", 160, 124, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1513, "BUTTON", "Drilled Text", 160, 135, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1514, "BUTTON", "Drilled Slot", 160, 146, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1515, "BUTTON", "Drilled Circle", 160, 157, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1516, "BUTTON", "Operator Message", 160, 168, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1517, "BUTTON", "Optional Stop", 160, 179, 120, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 8, 194, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 80, 194, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    // IDOK and IDCANCEL are the standard ids, so Enter and Escape arrive as the same commands as
    // the two buttons.
    register_dialog_template(t);
}

// The NC editor's dialogs: Gerber to NC Drill, NC Data To Gerber, NC Mill Analysis.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "nced/nced.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_nced_conversion_templates()
{
    DialogTemplate g2d;
    g2d.name = "GERBER_TO_NCDRILL";
    g2d.caption = "Gerber to NC Drill";
    g2d.cx = 260;
    g2d.cy = 214;
    g2d.items = {
        res_item(-1, "STATIC", "Source Layer:", 8, 8, 90, 9),
        res_item(1000, "COMBOBOX", "", 100, 6, 152, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Target Layer:", 8, 26, 90, 9),
        res_item(1001, "COMBOBOX", "", 100, 24, 152, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Tool Table:", 8, 44, 90, 9),
        res_item(1002, "COMBOBOX", "", 100, 42, 152, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Dcodes:", 8, 62, 90, 9),
        res_item(1004, "EDIT", "", 100, 60, 152, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "0 or BLANK = All", 8, 78, 244, 9),
        res_item(-1, "STATIC", "#, #,...  Include", 8, 88, 244, 9),
        res_item(-1, "STATIC", "#:#,...  Range", 8, 98, 244, 9),
        res_item(-1, "STATIC", "-#, -#:#,...  Exclude", 8, 108, 244, 9),
        res_item(-1, "STATIC", "Examples:  70, 11:20, -15, 22   and   -20:30, 25", 8, 118, 244, 9),
        res_item(1005, "BUTTON", "Remove Redundant Data", 8, 134, 150, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Drill Type", 8, 150, 244, 30, BS_GROUPBOX),
        res_item(1011, "BUTTON", "Plated", 16, 162, 80, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1012, "BUTTON", "Unplated", 120, 162, 80, 12, BS_AUTORADIOBUTTON),
        res_item(1020, "BUTTON", "OK", 60, 190, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1021, "BUTTON", "Cancel", 140, 190, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(g2d);

    DialogTemplate n2g;
    n2g.name = "NCDATA_TO_GERBER";
    n2g.caption = "NC Data To Gerber";
    n2g.cx = 220;
    n2g.cy = 80;
    n2g.items = {
        res_item(-1, "STATIC", "Source Layer:", 8, 8, 70, 9),
        res_item(1000, "COMBOBOX", "", 80, 6, 132, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Target Layer:", 8, 28, 70, 9),
        res_item(1001, "COMBOBOX", "", 80, 26, 132, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(1020, "BUTTON", "OK", 40, 56, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1021, "BUTTON", "Cancel", 120, 56, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(n2g);
}

void res_register_nced_mill_templates()
{
    DialogTemplate t;
    t.name = "NC_MILL_ANALYSIS";
    t.caption = "NC Mill Analysis";
    t.cx = 270;
    t.cy = 206;
    t.items = {
        res_item(-1, "BUTTON", "Check for", 6, 4, 258, 52, BS_GROUPBOX),
        res_item(1001, "BUTTON", "Imploded Arcs - arc radius less than compensation.", 12, 14, 246, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1002, "BUTTON", "Imploded Path - compensation causes path to cross itself.", 12, 26, 246, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1003, "BUTTON", "Mill Tab Error - segment(s) length less than tab size.", 12, 38, 246, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Layers to Analyze", 6, 60, 258, 84, BS_GROUPBOX),
        res_item(1004, "BUTTON", "", 12, 72, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1005, "BUTTON", "", 12, 84, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1006, "BUTTON", "", 12, 96, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1007, "BUTTON", "", 12, 108, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1008, "BUTTON", "", 12, 120, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1009, "SCROLLBAR", "", 240, 72, 10, 60, SBS_VERT),
        res_item(1010, "BUTTON", "Select All", 40, 148, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1011, "BUTTON", "Clear All", 150, 148, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1012, "BUTTON", "Delete Existing Mill Errors", 12, 166, 200, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1013, "BUTTON", "OK", 12, 186, 70, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1014, "BUTTON", "Cancel", 98, 186, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1015, "BUTTON", "Control Panel", 184, 186, 76, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);
}

// The NC editor's path dialogs: Offset Mill Path and its per-path data, and
// NC Drill Analysis.
#include "frame/dialogs.h"
#include "nced/nced.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_nced_path_ops_templates()
{
    DialogTemplate t;
    t.name = "OFFSET_MILL_PATH";
    t.caption = "Offset Mill Path";
    t.cx = 260;
    t.cy = 236;
    t.items = {
        res_item(-1, "STATIC",
                 "NOTE: Permanently changes position of a mill path by applying an offset to the path.  Milled "
                 "slots and milled circles will not be affected.",
                 8, 6, 244, 26),
        res_item(1001, "BUTTON", "Select Mill Paths Individually", 8, 36, 200, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1002, "BUTTON", "All Mill Paths on Active Layer", 8, 50, 200, 12, BS_AUTORADIOBUTTON),
        res_item(1003, "BUTTON", "Enter when path selected:", 8, 68, 200, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1015, "STATIC",
                 "Dialog to enter offset distance and direction will be presented when a path is selected.", 20, 82,
                 232, 18),
        res_item(1004, "BUTTON", "Offset paths using:", 8, 104, 200, 12, BS_AUTORADIOBUTTON),
        res_item(1013, "BUTTON", "Offset Distance", 20, 118, 232, 40, BS_GROUPBOX),
        res_item(1005, "BUTTON", "Use Assigned Compensation Distance", 28, 130, 220, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1006, "BUTTON", "Use Tool Radius", 28, 143, 220, 12, BS_AUTORADIOBUTTON),
        res_item(1014, "BUTTON", "Offset Direction", 20, 162, 232, 52, BS_GROUPBOX),
        res_item(1007, "BUTTON", "Use Assigned Compensation Direction", 28, 174, 220, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1008, "BUTTON", "Left", 28, 187, 100, 12, BS_AUTORADIOBUTTON),
        res_item(1009, "BUTTON", "Right", 28, 200, 100, 12, BS_AUTORADIOBUTTON),
        res_item(1011, "BUTTON", "OK", 60, 218, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1012, "BUTTON", "Cancel", 140, 218, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);

    DialogTemplate d;
    d.name = "OFFSET_MILL_PATH_DATA";
    d.caption = "Offset Selected Mill Path";
    d.cx = 200;
    d.cy = 120;
    d.items = {
        res_item(-1, "STATIC", "Offset Distance:", 8, 8, 70, 9),
        res_item(1010, "EDIT", "", 80, 6, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "BUTTON", "Offset Direction", 8, 24, 184, 36, BS_GROUPBOX),
        res_item(1008, "BUTTON", "Left", 16, 36, 70, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1009, "BUTTON", "Right", 100, 36, 70, 12, BS_AUTORADIOBUTTON),
        res_item(1016, "STATIC", "", 8, 66, 184, 9),
        res_item(1017, "STATIC", "", 8, 78, 184, 9),
        res_item(1011, "BUTTON", "OK", 30, 98, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1012, "BUTTON", "Cancel", 110, 98, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(d);

    DialogTemplate a;
    a.name = "NC_DRILL_ANALYSIS";
    a.caption = "NC Drill Analysis";
    a.cx = 270;
    a.cy = 236;
    a.items = {
        res_item(-1, "BUTTON", "Check for", 6, 4, 258, 86, BS_GROUPBOX),
        res_item(1000, "BUTTON", "Overlapped Drill Hits", 12, 14, 240, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1001, "BUTTON", "Coincident Drill Hits (Different Sizes)", 12, 26, 240, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1002, "BUTTON", "Delete Smaller Tool", 24, 38, 200, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1004, "BUTTON", "Redundant Drill Hits (Same Sizes)", 12, 50, 240, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1003, "BUTTON", "Delete Redundant Drill Hit", 24, 62, 200, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1005, "BUTTON", "Drill Hole to Drill Hole Clearance:", 12, 74, 140, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1006, "EDIT", "", 156, 74, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1007, "STATIC", "", 220, 76, 40, 9),
        res_item(-1, "BUTTON", "Layers to Analyze", 6, 94, 258, 84, BS_GROUPBOX),
        res_item(1010, "BUTTON", "", 12, 106, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1011, "BUTTON", "", 12, 118, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1012, "BUTTON", "", 12, 130, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1013, "BUTTON", "", 12, 142, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1014, "BUTTON", "", 12, 154, 220, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1015, "SCROLLBAR", "", 240, 106, 10, 60, SBS_VERT),
        res_item(1016, "BUTTON", "Select All", 12, 182, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1017, "BUTTON", "Clear All", 80, 182, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1020, "BUTTON", "Delete Existing Drill Errors", 150, 182, 114, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1021, "BUTTON", "OK", 20, 212, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1022, "BUTTON", "Cancel", 100, 212, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1023, "BUTTON", "Control Panel", 180, 212, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(a);
}

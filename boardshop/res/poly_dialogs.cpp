// Templates of the polygon fill dialogs: Area Fill Settings (clearance, flood
// resolution, target layer, islands and fill to border), Polygon Settings,
// the pattern editor and Autofilm.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_poly_templates()
{
    DialogTemplate t;
    t.name = "AFSettingsDlg";
    t.caption = "Area Fill Settings";
    t.cx = 240;
    t.cy = 176;
    t.items = {
        res_item(1005, "STATIC", "Polygon Clearance (mils)", 8, 10, 110, 9),
        res_item(1006, "EDIT", "", 124, 8, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "BUTTON", "Resolution", 8, 26, 224, 44, BS_GROUPBOX),
        res_item(1007, "BUTTON", "Based on View", 16, 38, 90, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1008, "BUTTON", "Based on Clearance", 16, 52, 90, 12, BS_AUTORADIOBUTTON),
        res_item(1009, "BUTTON", "Entered", 116, 38, 50, 12, BS_AUTORADIOBUTTON),
        res_item(1010, "EDIT", "", 170, 38, 54, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP),
        res_item(1013, "BUTTON", "Active Layer", 8, 78, 70, 12, BS_CHECKBOX | WS_TABSTOP | WS_GROUP),
        res_item(1011, "BUTTON", "Target Layer", 84, 76, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1012, "EDIT", "", 150, 77, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1028, "BUTTON", "Flood (Allow Islands)", 8, 98, 110, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1029, "BUTTON", "Pour (Delete Islands)", 124, 98, 110, 12, BS_AUTORADIOBUTTON),
        res_item(1033, "BUTTON", "Fill to Border", 8, 116, 90, 12, BS_CHECKBOX | WS_TABSTOP | WS_GROUP),
        res_item(1014, "BUTTON", "Properties", 124, 114, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 56, 152, 60, 16, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 124, 152, 60, 16, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);

    DialogTemplate p;
    p.name = "PolygonDlgBox";
    p.caption = "Polygon Settings";
    p.cx = 300;
    p.cy = 236;
    p.items = {
        res_item(-1, "BUTTON", "Add Mode", 8, 6, 284, 26, BS_GROUPBOX),
        res_item(1000, "BUTTON", "Draw Border", 16, 16, 80, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1001, "BUTTON", "Select Border", 104, 16, 80, 12, BS_AUTORADIOBUTTON),
        res_item(1002, "BUTTON", "Area Fill", 192, 16, 80, 12, BS_AUTORADIOBUTTON),
        res_item(-1, "BUTTON", "Fill Method", 8, 36, 284, 26, BS_GROUPBOX),
        res_item(1015, "BUTTON", "Raster Fill", 16, 46, 80, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1016, "BUTTON", "Outline Only", 104, 46, 80, 12, BS_AUTORADIOBUTTON),
        res_item(1017, "BUTTON", "Vector Fill", 192, 46, 80, 12, BS_AUTORADIOBUTTON),
        res_item(-1, "BUTTON", "Fill Type", 8, 66, 284, 26, BS_GROUPBOX),
        res_item(1020, "BUTTON", "Solid", 16, 76, 80, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1021, "BUTTON", "Hatched", 104, 76, 80, 12, BS_AUTORADIOBUTTON),
        res_item(1022, "BUTTON", "Dcode", 192, 76, 80, 12, BS_AUTORADIOBUTTON),
        res_item(1008, "BUTTON", "Starting Dcode", 8, 98, 70, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1009, "EDIT", "", 84, 99, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1033, "BUTTON", "Fill to Border", 150, 99, 90, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(-1, "STATIC", "Fill Pattern:", 8, 120, 50, 9),
        res_item(1026, "STATIC", "", 60, 120, 110, 9),
        res_item(1025, "BUTTON", "Open...", 176, 117, 54, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1027, "BUTTON", "Edit...", 236, 117, 54, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1013, "BUTTON", "Active Layer", 8, 140, 70, 12, BS_CHECKBOX | WS_TABSTOP | WS_GROUP),
        res_item(1011, "BUTTON", "Target Layer", 84, 138, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1012, "EDIT", "", 150, 139, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1005, "STATIC", "Polygon Clearance (mils)", 8, 160, 110, 9),
        res_item(1006, "EDIT", "", 124, 158, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1028, "BUTTON", "Flood (Allow Islands)", 8, 180, 110, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1029, "BUTTON", "Pour (Delete Islands)", 124, 180, 110, 12, BS_AUTORADIOBUTTON),
        res_item(1998, "BUTTON", "OK", 84, 210, 60, 16, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1999, "BUTTON", "Cancel", 156, 210, 60, 16, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(p);

    DialogTemplate e;
    e.name = "EditPolyDlgBox";
    e.caption = "Edit Pattern - Untitled";
    e.cx = 320;
    e.cy = 220;
    e.items = {
        res_item(1000, "BUTTON", "Hatch", 8, 8, 60, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1001, "BUTTON", "Dcode", 72, 8, 60, 12, BS_AUTORADIOBUTTON),
        res_item(1005, "STATIC", "Step (mils)", 64, 26, 50, 9),
        res_item(1006, "STATIC", "Angle", 118, 26, 50, 9),
        res_item(1008, "STATIC", "Size (mils)", 172, 26, 50, 9),
        res_item(1030, "BUTTON", "Line 1", 8, 38, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1010, "EDIT", "", 172, 39, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1011, "EDIT", "", 64, 39, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1012, "EDIT", "", 118, 39, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1031, "BUTTON", "Line 2", 8, 56, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1013, "EDIT", "", 172, 57, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1014, "EDIT", "", 64, 57, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1015, "EDIT", "", 118, 57, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1032, "BUTTON", "Line 3", 8, 74, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1016, "EDIT", "", 172, 75, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1017, "EDIT", "", 64, 75, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1018, "EDIT", "", 118, 75, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1025, "STATIC", "", 232, 8, 80, 80, SS_BLACKFRAME),
        res_item(1021, "BUTTON", "Open...", 8, 100, 54, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1022, "BUTTON", "New", 68, 100, 54, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1023, "BUTTON", "Save", 128, 100, 54, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1024, "BUTTON", "Save As...", 188, 100, 54, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 92, 190, 60, 16, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 164, 190, 60, 16, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(e);

    DialogTemplate a;
    a.name = "AUTOFILM_DLG";
    a.caption = "Autofilm";
    a.cx = 236;
    a.cy = 150;
    a.items = {
        res_item(-1, "STATIC", "Panel Dimension", 8, 10, 70, 9),
        res_item(1002, "EDIT", "", 82, 8, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1003, "STATIC", "", 188, 10, 40, 9),
        res_item(-1, "STATIC", "Border Spacing", 8, 28, 70, 9),
        res_item(1014, "EDIT", "", 82, 26, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1015, "STATIC", "", 188, 28, 40, 9),
        res_item(-1, "STATIC", "Image Spacing", 8, 46, 70, 9),
        res_item(1004, "EDIT", "", 82, 44, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1005, "STATIC", "", 188, 46, 40, 9),
        res_item(1006, "BUTTON", "Space Between", 8, 64, 70, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1007, "BUTTON", "Offset", 82, 64, 60, 12, BS_AUTORADIOBUTTON),
        res_item(1032, "BUTTON", "Center images", 8, 82, 80, 12, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
        res_item(1018, "BUTTON", "Target Layer", 8, 100, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1019, "EDIT", "", 82, 101, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 54, 126, 60, 16, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1999, "BUTTON", "Cancel", 122, 126, 60, 16, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(a);
}

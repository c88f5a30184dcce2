// Templates of the polygon fill dialogs: Area Fill Settings (clearance, flood
// resolution, target layer, islands and fill to border).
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
}

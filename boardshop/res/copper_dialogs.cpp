// Dialog template of Analysis > Copper Area (COPPER_DLG), shared by the CAM
// and the Panel editor: resolution, scan box size, drill information and
// board thickness.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Describes the copper area dialog as one list of items and registers it; the same template name
// serves whichever editor opens it.
void res_register_copper_templates()
{
    DialogTemplate t;
    t.name = "COPPER_DLG";
    t.caption = "Copper Area";
    t.cx = 200;
    t.cy = 112;
    // The texts 1001, 1004 and 1006 are empty and have ids so that code can fill them. Item 1004
    // starts at 138 + 14 = 152, exactly where "sq " ends, so the two read as one. The thickness
    // label has an id too, unlike the other captions. The drill check box does not toggle by
    // itself, and neither button is marked as default.
    t.items = {
        res_item(-1, "STATIC", "Resolution", 8, 10, 60, 10),
        res_item(1000, "EDIT", "", 72, 8, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1001, "STATIC", "", 138, 10, 54, 10),
        res_item(-1, "STATIC", "Scan Box Size", 8, 28, 60, 10),
        res_item(1003, "COMBOBOX", "", 72, 26, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "sq ", 138, 28, 14, 10),
        res_item(1004, "STATIC", "", 152, 28, 40, 10),
        res_item(1002, "BUTTON", "Compute With Drill Information", 8, 46, 184, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(1007, "STATIC", "Board Thickness", 8, 64, 60, 10),
        res_item(1005, "EDIT", "", 72, 62, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1006, "STATIC", "", 138, 64, 54, 10),
        res_item(1998, "BUTTON", "OK", 40, 88, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 110, 88, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);
}

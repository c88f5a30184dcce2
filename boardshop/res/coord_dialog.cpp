// The coordinate entry window's template: X and Y fields with their labels,
// absolute or relative mode, AutoPan and Close.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Describes the coordinate entry window and registers it in one step; the template is a local
// value and nothing else is kept here.
void res_register_coord_template()
{
    DialogTemplate t;
    t.name = "COORD_DLG";
    t.caption = "<Enter> to Accept Coord. Type '@' first for Rel. Coord.";
    t.cx = 220;
    t.cy = 64;
    // The IDOK button has no size and so is never seen, but as the default button it lets Enter
    // accept the coordinate while the window stays free of an OK button. WS_GROUP on Abs opens the
    // radio group and on AutoPan ends it. AutoPan is not an AUTO check box, so code must set its
    // mark.
    t.items = {
        res_item(1000, "STATIC", "X:", 8, 10, 20, 9),
        res_item(1002, "EDIT", "", 30, 8, 70, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1001, "STATIC", "Y:", 108, 10, 20, 9),
        res_item(1003, "EDIT", "", 130, 8, 70, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1004, "BUTTON", "Abs", 8, 28, 36, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1005, "BUTTON", "Rel", 48, 28, 36, 12, BS_AUTORADIOBUTTON),
        res_item(1007, "BUTTON", "AutoPan", 90, 28, 50, 12, BS_CHECKBOX | WS_TABSTOP | WS_GROUP),
        res_item(IDOK, "BUTTON", "", 0, 0, 0, 0, BS_DEFPUSHBUTTON),
        res_item(1999, "BUTTON", "Close", 150, 44, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);
}

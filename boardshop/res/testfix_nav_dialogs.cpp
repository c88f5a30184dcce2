// Dialog templates of the bed-of-nails editor's navigators (fixture errors,
// unprobed test points) and of the drop-pin preference.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"
#include "testfix/testfix.h"

using namespace plat;

void res_register_testfix_nav_templates()
{
    DialogTemplate errors;
    errors.name = "TFERRNAV";
    errors.caption = "Fixture Errors";
    errors.cx = 150;
    errors.cy = 96;
    errors.items = {
        res_item(-1, "STATIC", "Fixture Side", 8, 10, 50, 9),
        res_item(kTfEnSide, "COMBOBOX", "", 62, 8, 80, 40, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Plate BrkOut", 8, 28, 50, 9),
        res_item(kTfEnBreakouts, "STATIC", "", 62, 28, 40, 9),
        res_item(-1, "STATIC", "Pin collision", 8, 42, 50, 9),
        res_item(kTfEnCollisions, "STATIC", "", 62, 42, 40, 9),
        res_item(kTfEnFirst, "BUTTON", "First", 6, 70, 42, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(kTfEnNext, "BUTTON", "Next", 54, 70, 42, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTfEnClose, "BUTTON", "Close", 102, 70, 42, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(errors);

    DialogTemplate missing;
    missing.name = "TFDRPPIN_MISS";
    missing.caption = "Unprobed Test Points";
    missing.cx = 170;
    missing.cy = 60;
    missing.items = {
        res_item(kTfUpCount, "STATIC", "", 8, 8, 154, 9),
        res_item(kTfUpFirst, "BUTTON", "First", 8, 34, 46, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(kTfUpNext, "BUTTON", "Next", 62, 34, 46, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTfUpClose, "BUTTON", "Close", 116, 34, 46, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(missing);

    DialogTemplate pref;
    pref.name = "TFDRPPINPREF_DLG";
    pref.caption = "Drop Pin Preference";
    pref.cx = 240;
    pref.cy = 100;
    pref.items = {
        res_item(-1, "STATIC", "When assigning a test point to an adjacent grid point,", 8, 8, 224, 9),
        res_item(kTfDpText, "STATIC", "", 8, 20, 224, 18),
        res_item(kTfDpDeflections, "BUTTON", "Minimize pin deflections", 16, 42, 200, 10,
                 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(kTfDpMultiple, "BUTTON", "Minimize multiple grid assignment", 16, 56, 200, 10, BS_AUTORADIOBUTTON),
        res_item(kTfDpOk, "BUTTON", "OK", 56, 78, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(kTfDpCancel, "BUTTON", "Cancel", 128, 78, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(pref);
}

// Dialog template of Draw to Border: D2BDLG, the closed outline's
// confirmation with its offset.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Describes the confirmation dialog and registers it, leaving the answer to the code that opens
// it.
void res_register_drawconv_templates()
{
    DialogTemplate t;
    t.name = "D2BDLG";
    t.caption = "Draw to Border";
    t.cx = 220;
    t.cy = 92;
    // Both message lines have ids, so their texts can be replaced at run time, as can the empty
    // text 1004 beside the offset. Yes is the default button and answers Enter. No and Cancel have
    // separate ids, which keeps three outcomes apart.
    t.items = {
        res_item(1001, "STATIC", "Msg 1", 8, 8, 204, 9),
        res_item(1002, "STATIC", "Msg 2", 8, 20, 204, 9),
        res_item(-1, "STATIC", "Offset", 8, 38, 40, 9),
        res_item(1003, "EDIT", "", 50, 36, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1004, "STATIC", "", 136, 38, 60, 9),
        res_item(1005, "BUTTON", "Yes", 14, 68, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "No", 82, 68, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1007, "BUTTON", "Cancel", 150, 68, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);
}

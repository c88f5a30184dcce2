// The inspection link's dialog templates: the network set-up.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_inspect_templates()
{
    DialogTemplate t;
    t.name = "NETWORK_SETUP";
    t.caption = "Network parameters setup";
    t.cx = 200;
    t.cy = 80;
    t.items = {
        res_item(-1, "STATIC", "AOI server IP addr:", 8, 10, 84, 9),
        res_item(603, "COMBOBOX", "", 96, 8, 96, 60, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "AOI Server SocketNum:", 8, 30, 84, 9),
        res_item(604, "EDIT", "", 96, 28, 96, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(601, "BUTTON", "OK", 40, 56, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(602, "BUTTON", "Cancel", 110, 56, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);
}

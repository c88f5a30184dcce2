// The Add commands' dialogs: the net merge question of Add Via.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_add_templates()
{
    DialogTemplate via;
    via.name = "ADDVIA_DLG";
    via.caption = "Add Via";
    via.cx = 150;
    via.cy = 130;
    via.items = {
        res_item(-1, "STATIC", "Merge Nets:", 8, 8, 134, 9),
        res_item(1997, "LISTBOX", "", 8, 20, 134, 56, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "into Net:", 8, 82, 134, 9),
        res_item(10169, "EDIT", "", 8, 94, 134, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1, "BUTTON", "OK", 8, 112, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(2, "BUTTON", "Cancel", 82, 112, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(via);
}

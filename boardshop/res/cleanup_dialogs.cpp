// Dialog templates of the cleanup tools: Redundant Pad Removal
// (PAD_REMOVE_DLG).
#include "plat/plat.h"
#include "res/dialog_items.h"
#include "tools/tools.h"

using namespace plat;

namespace {

DialogTemplate cleanup_res_pad_remove()
{
    DialogTemplate t;
    t.name = "PAD_REMOVE_DLG";
    t.caption = "Redundant Pad Removal";
    t.cx = 180;
    t.cy = 104;
    t.items = {
        res_item(-1, "STATIC", "This command will delete extra pads of the same dcode", 6, 4, 168, 9),
        res_item(-1, "STATIC", "at the same location on the same layer.", 6, 13, 168, 9),
        res_item(-1, "BUTTON", "Dcode Filter:", 6, 26, 168, 34, BS_GROUPBOX),
        res_item(-1, "STATIC", "Dcodes to process (Blank does all)", 12, 36, 156, 9),
        res_item(104, "EDIT", "", 12, 45, 156, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Location Tol:", 6, 68, 50, 9),
        res_item(100, "EDIT", "", 58, 66, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(101, "STATIC", "", 122, 68, 40, 9),
        res_item(102, "BUTTON", "OK", 34, 86, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(103, "BUTTON", "Cancel", 96, 86, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_cleanup_templates() { register_dialog_template(cleanup_res_pad_remove()); }

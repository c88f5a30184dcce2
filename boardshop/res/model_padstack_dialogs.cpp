// Dialog templates of the data model's padstack services: the modeless
// padstack list.
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

DialogTemplate padstack_list()
{
    DialogTemplate t;
    t.name = "PINSELECT_DLG";
    t.caption = "Padstack List";
    t.cx = 120;
    t.cy = 170;
    t.items = {
        res_item(1997, "LISTBOX", "", 5, 5, 110, 140, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1999, "BUTTON", "Close", 35, 150, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_padstack_templates()
{
    register_dialog_template(padstack_list());
}

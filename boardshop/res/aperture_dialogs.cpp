// Dialog templates of the aperture code: the D-code chooser.
#include "aperture/aperture.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

DialogTemplate dcode_dlg()
{
    DialogTemplate t;
    t.name = "DCODE_DLG";
    t.caption = "Aperture List";
    t.cx = 180;
    t.cy = 170;
    t.items = {
        res_item(-1, "STATIC", "Enter Dcode #:", 8, 8, 60, 10),
        res_item(2100, "EDIT", "", 70, 6, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1997, "LISTBOX", "", 8, 24, 164, 118, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 30, 148, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 100, 148, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_aperture_templates()
{
    register_dialog_template(dcode_dlg());
}

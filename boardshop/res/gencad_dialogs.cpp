// Template of the GenCAD device pins dialog's "New GenCAD Device Pin": the
// new pin's name, description and function.
#include "cadx/cadx.h"
#include "model/model.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_gencad_templates()
{
    constexpr DWORD kGcResEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    constexpr DWORD kGcResPush = BS_PUSHBUTTON | WS_TABSTOP;
    DialogTemplate t;
    t.name = "AddDevPinDlg";
    t.caption = "New GenCAD Device Pin";
    t.cx = 200;
    t.cy = 86;
    t.items = {
        res_item(-1, "STATIC", "Name", 8, 10, 50, 10),
        res_item(kDevPinDlgName, "EDIT", "", 62, 8, 130, 12, kGcResEdit),
        res_item(-1, "STATIC", "Description", 8, 28, 50, 10),
        res_item(kDevPinDlgDescription, "EDIT", "", 62, 26, 130, 12, kGcResEdit),
        res_item(-1, "STATIC", "Function", 8, 46, 50, 10),
        res_item(kDevPinDlgFunction, "EDIT", "", 62, 44, 130, 12, kGcResEdit),
        res_item(1998, "BUTTON", "OK", 62, 66, 60, 14, kGcResPush),
        res_item(1999, "BUTTON", "Cancel", 132, 66, 60, 14, kGcResPush),
    };
    register_dialog_template(t);
}

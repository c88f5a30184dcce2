// Dialog templates of the aperture code: the D-code chooser and the
// Draw->Custom options with its D-code chooser.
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

// Draw->Custom's options.
DialogTemplate autobuild_custom_dlg()
{
    DialogTemplate t;
    t.name = "AutobuildCustomDlg";
    t.caption = "Draw->Custom";
    t.cx = 170;
    t.cy = 90;
    t.items = {
        res_item(-1, "STATIC", "Name", 8, 10, 30, 10),
        res_item(1000, "EDIT", "", 40, 8, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1001, "BUTTON", "Assign to Dcode:", 8, 28, 80, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1002, "BUTTON", "10", 92, 27, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1004, "BUTTON", "Convert to Polygons", 8, 46, 100, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(1005, "BUTTON", "OK", 30, 68, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "Cancel", 90, 68, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// The unassigned D-codes to choose from.
DialogTemplate ac_choose_dlg()
{
    DialogTemplate t;
    t.name = "ACChooseDlg";
    t.caption = "Choose Dcode";
    t.cx = 120;
    t.cy = 110;
    t.items = {
        res_item(1003, "COMBOBOX", "", 8, 8, 104, 70, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
        res_item(1005, "BUTTON", "OK", 8, 88, 48, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "Cancel", 64, 88, 48, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_aperture_templates()
{
    register_dialog_template(dcode_dlg());
    register_dialog_template(autobuild_custom_dlg());
    register_dialog_template(ac_choose_dlg());
}

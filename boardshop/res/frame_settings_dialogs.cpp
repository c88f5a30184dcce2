// Dialog templates of the settings commands: the unit dialog.
#include "frame/file_cmds.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_settings_templates()
{
    DialogTemplate t;
    t.name = "UNIT_DLG";
    t.caption = "Unit";
    t.cx = 150;
    t.cy = 120;
    constexpr DWORD kRadioFirst = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
    constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
    t.items = {
        res_item(-1, "BUTTON", "Unit", 6, 4, 138, 36, BS_GROUPBOX),
        res_item(2201, "BUTTON", "English (mils)", 14, 14, 120, 10, kRadioFirst),
        res_item(2202, "BUTTON", "Metric (mm)", 14, 26, 120, 10, kRadio),
        res_item(-1, "BUTTON", "Resolution", 6, 42, 138, 52, BS_GROUPBOX),
        res_item(2203, "BUTTON", "1", 14, 52, 50, 10, kRadioFirst),
        res_item(2204, "BUTTON", "1/10", 14, 64, 50, 10, kRadio),
        res_item(2205, "BUTTON", "1/100", 14, 76, 50, 10, kRadio),
        res_item(2206, "BUTTON", "1/1000", 76, 52, 60, 10, kRadio),
        res_item(2207, "BUTTON", "1/10000", 76, 64, 60, 10, kRadio),
        res_item(2208, "BUTTON", "OK", 20, 100, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(2209, "BUTTON", "Cancel", 80, 100, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);
}

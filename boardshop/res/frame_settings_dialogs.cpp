// Dialog templates of the settings and file commands: the unit dialog and
// the question about existing export files.
#include "frame/file_cmds.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

DialogTemplate settings_make(const char* name, const char* caption, int cx, int cy)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    return t;
}

}  // namespace

void res_register_settings_templates()
{
    DialogTemplate t = settings_make("UNIT_DLG", "Unit", 150, 120);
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

    DialogTemplate o = settings_make("FILE_OVERWRITE_DLG", "Treatment of existing files on Export", 220, 90);
    o.items = {
        res_item(1200, "STATIC", "", 8, 6, 204, 10),
        res_item(1210, "BUTTON", "Overwrite all existing export files", 14, 22, 196, 10, kRadioFirst),
        res_item(1211, "BUTTON", "Overwrite this file (ask for each file)", 14, 34, 196, 10, kRadio),
        res_item(1212, "BUTTON", "Cancel Operation", 14, 46, 196, 10, kRadio),
        res_item(1998, "BUTTON", "OK", 85, 68, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(o);
}

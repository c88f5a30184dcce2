// Dialog templates of the Edit > Change commands: destination layer
// (CHGDESLYR_DLG), names (CHGNAME_DLG), part pins (CHG_PARTPIN_DLG) and the
// Cap editor's line style (LINE_DLG).
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Fills and registers the templates of the Edit > Change dialogs one after another, each in its
// own local variable. All of them use 1998 for OK, as the default button, and 1999 for Cancel,
// while the ids of their other controls differ in meaning from dialog to dialog. The function has
// to run before one of the dialogs is opened.
void res_register_change_templates()
{
    DialogTemplate dest;
    dest.name = "CHGDESLYR_DLG";
    dest.caption = "Change Destination Layer";
    dest.cx = 160;
    dest.cy = 90;
    dest.items = {
        res_item(-1, "STATIC", "Destination Layer:", 8, 8, 144, 9),
        res_item(1070, "COMBOBOX", "", 8, 20, 144, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 16, 68, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 88, 68, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(dest);

    DialogTemplate name;
    name.name = "CHGNAME_DLG";
    name.caption = "Change Name";
    name.cx = 190;
    name.cy = 80;
    // The three statics are blank, so the wording must be set by the code that opens the dialog.
    // 1001 and 1003 form the label column at x 8; 1002 stands at x 96, directly above edit 1004.
    name.items = {
        res_item(1001, "STATIC", "", 8, 8, 84, 9),
        res_item(1002, "STATIC", "", 96, 8, 86, 9),
        res_item(1003, "STATIC", "", 8, 26, 84, 9),
        res_item(1004, "EDIT", "", 96, 24, 86, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 30, 56, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 104, 56, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(name);

    DialogTemplate pins;
    pins.name = "CHG_PARTPIN_DLG";
    pins.caption = "Update Pins of Parts";
    pins.cx = 220;
    pins.cy = 90;
    // WS_GROUP on 1056 opens the radio pair and the one on OK closes it, so the two methods
    // exclude each other by themselves.
    pins.items = {
        res_item(1055, "STATIC", "", 8, 8, 204, 9),
        res_item(1056, "BUTTON", "Update pins using selected part", 8, 24, 204, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1057, "BUTTON", "Update pins using footprint of selected part", 8, 38, 204, 12,
                 BS_AUTORADIOBUTTON),
        res_item(1998, "BUTTON", "OK", 40, 66, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1999, "BUTTON", "Cancel", 124, 66, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(pins);

    DialogTemplate line;
    line.name = "LINE_DLG";
    line.caption = "Line Style";
    line.cx = 170;
    line.cy = 90;
    // Positive and Round are independent plain check boxes; a click only notifies the dialog,
    // which must set the mark itself.
    line.items = {
        res_item(2501, "BUTTON", "Positive", 8, 8, 70, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(2502, "BUTTON", "Round", 90, 8, 70, 12, BS_CHECKBOX | WS_TABSTOP),
        res_item(2503, "STATIC", "Width", 8, 30, 30, 9),
        res_item(2500, "EDIT", "", 40, 28, 70, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(2504, "STATIC", "", 116, 30, 46, 9),
        res_item(1998, "BUTTON", "OK", 20, 66, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 94, 66, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(line);
}

// Dialog templates of Build Part: CREATE_PART1 (redo a step or go on to
// naming) and CREATE_PART_DLG (the footprint's name and side).
#include "model/model.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Lays out two dialogs as lists of controls and registers them, with no behaviour of its own. The
// control ids are plain numbers here, so the code that handles the dialogs has to use the same
// ones. Cancel is 1999 in both, not IDCANCEL, and a handler must test for that number.
constexpr DWORD kBpResPush = BS_PUSHBUTTON | WS_TABSTOP;

DialogTemplate bpart_steps()
{
    DialogTemplate t;
    t.name = "CREATE_PART1";
    t.caption = "Build Part";
    t.cx = 150;
    t.cy = 150;
    // The five step buttons sit 18 units apart, from y 8 to y 80. Create and Cancel together span
    // x 20 to 130, the same edges as the steps above.
    t.items = {
        res_item(1200, "BUTTON", "Device Name", 20, 8, 110, 14, kBpResPush),
        res_item(1201, "BUTTON", "RefDes Name", 20, 26, 110, 14, kBpResPush),
        res_item(1202, "BUTTON", "Outline", 20, 44, 110, 14, kBpResPush),
        res_item(1203, "BUTTON", "Pin Sequence", 20, 62, 110, 14, kBpResPush),
        res_item(1204, "BUTTON", "Anchor", 20, 80, 110, 14, kBpResPush),
        res_item(1100, "BUTTON", "Create", 20, 106, 52, 14, kBpResPush),
        res_item(1999, "BUTTON", "Cancel", 78, 106, 52, 14, kBpResPush),
    };
    return t;
}

DialogTemplate bpart_create()
{
    DialogTemplate t;
    t.name = "CREATE_PART_DLG";
    t.caption = "Create Part";
    t.cx = 200;
    t.cy = 90;
    // WS_GROUP on Top Side opens the radio group and Bottom Side joins it by following without
    // that style, so checking one clears the other. The template checks neither.
    t.items = {
        res_item(-1, "STATIC", "Footprint Name:", 8, 10, 60, 10),
        res_item(1000, "EDIT", "", 72, 8, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1001, "BUTTON", "Top Side", 20, 30, 70, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1002, "BUTTON", "Bottom Side", 100, 30, 70, 12, BS_AUTORADIOBUTTON),
        res_item(1998, "BUTTON", "OK", 40, 64, 55, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 105, 64, 55, 14, kBpResPush),
    };
    return t;
}

}  // namespace

void res_register_bpart_templates()
{
    register_dialog_template(bpart_steps());
    register_dialog_template(bpart_create());
}

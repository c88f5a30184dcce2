// The Create Drill dialogs: Assign Pad Stack Drill Table and Drill Create
// (fifteen padstack rows with their plating and two tools, the layers that
// receive the plated and unplated drills).
#include <string>

#include "frame/dialogs.h"
#include "frame/frame.h"
#include "nc/nc.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Describes the two drill dialogs as plain data and passes each finished DialogTemplate to
// register_dialog_template; no window is created here. The assign dialog is a fixed item list,
// while the create dialog starts with a fixed list and then gets its padstack rows from a loop.
// Controls that code has to reach carry a number of their own, and captions share the id -1.
void res_register_nc_templates()
{
    DialogTemplate assign;
    assign.name = "DRILL_ASSIGN_PSTBL_DLG";
    assign.caption = "Assign Pad Stack Drill Table";
    assign.cx = 200;
    assign.cy = 130;
    assign.items = {
        res_item(-1, "STATIC", "Tool table for padstack drills:", 8, 6, 184, 9),
        res_item(6001, "LISTBOX", "", 8, 18, 184, 84, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(6002, "BUTTON", "OK", 40, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(6003, "BUTTON", "Cancel", 110, 110, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(assign);

    DialogTemplate create;
    create.name = "DRILL_CREATE_DLG";
    create.caption = "Drill Create";
    create.cx = 360;
    create.cy = 262;
    // A drop-down combo box counts its opened list in its height in Win32, so the 80 units of
    // combo 5003 may run over the row below it.
    create.items = {
        res_item(-1, "STATIC", "Active Tool:", 8, 6, 44, 9),
        res_item(5000, "STATIC", "", 54, 6, 100, 9),
        res_item(5001, "LISTBOX", "", 8, 18, 146, 60, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5002, "BUTTON", "NC Tool Table", 8, 82, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(-1, "STATIC", "Plated Drills on Layer:", 170, 6, 180, 9),
        res_item(5003, "COMBOBOX", "", 170, 18, 180, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Unplated Drill on Layer:", 170, 40, 180, 9),
        res_item(5004, "COMBOBOX", "", 170, 52, 180, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "P/U", 8, 102, 16, 9),
        res_item(-1, "STATIC", "Pstk Id", 28, 102, 40, 9),
        res_item(-1, "STATIC", "Padstack Name", 70, 102, 90, 9),
        res_item(-1, "STATIC", "Tool 1", 166, 102, 70, 9),
        res_item(-1, "STATIC", "Tool 2", 246, 102, 70, 9),
        res_item(5005, "SCROLLBAR", "", 330, 112, 10, 180, SBS_VERT),
        res_item(5006, "BUTTON", "OK", 100, 294, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(5007, "BUTTON", "Cancel", 200, 294, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    // Ids are a column base plus the one-based row, and rows are 12 units apart: row 1 sits at y =
    // 112 with ids 5101, 5201 and so on, row 15 at y = 280. The scroll bar 5005 covers the same
    // span, 112 to 292, so a change to the row count or pitch must reach it too.
    for (int r = 1; r <= 15; ++r) {
        const int y = 100 + 12 * r;
        create.items.push_back(res_item(5100 + r, "BUTTON", "P", 8, y, 16, 11, BS_PUSHBUTTON | WS_TABSTOP));
        create.items.push_back(res_item(5200 + r, "STATIC", "", 28, y + 1, 40, 9));
        create.items.push_back(res_item(5300 + r, "STATIC", "", 70, y + 1, 90, 9));
        create.items.push_back(res_item(5400 + r, "BUTTON", "Tool 1", 166, y, 40, 11, BS_PUSHBUTTON | WS_TABSTOP));
        create.items.push_back(res_item(5500 + r, "STATIC", "", 210, y + 1, 30, 9));
        create.items.push_back(res_item(5600 + r, "BUTTON", "Tool 2", 246, y, 40, 11, BS_PUSHBUTTON | WS_TABSTOP));
        create.items.push_back(res_item(5700 + r, "STATIC", "", 290, y + 1, 30, 9));
    }
    // OK and Cancel end at 294 + 14 = 308, so this height leaves 6 units below them.
    create.cy = 314;
    register_dialog_template(create);
}

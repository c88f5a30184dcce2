// Dialog templates of the cleanup tools: Redundant Pad Removal
// (PAD_REMOVE_DLG) and Pad Snap (PAD_SNAP_DLG).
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

// ten slave rows of label, type and check box beside a scroll bar
DialogTemplate cleanup_res_pad_snap()
{
    DialogTemplate t;
    t.name = "PAD_SNAP_DLG";
    t.caption = "Pad Snap";
    t.cx = 240;
    t.cy = 236;
    t.items = {
        res_item(-1, "STATIC", "Master Layer:", 6, 6, 50, 9),
        res_item(1001, "COMBOBOX", "", 58, 4, 176, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(-1, "STATIC", "Tolerance:", 6, 22, 50, 9),
        res_item(1002, "EDIT", "", 58, 20, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1003, "STATIC", "", 122, 22, 40, 9),
        res_item(1008, "BUTTON", "Advisory", 6, 36, 228, 30, BS_GROUPBOX),
        res_item(1009, "STATIC", "Padstacks have been detected, pads in padstacks", 12, 46, 216, 9),
        res_item(1010, "STATIC", "will not be moved.", 12, 55, 216, 9),
        res_item(-1, "STATIC", "Slave Layers:", 6, 70, 100, 9),
        res_item(1004, "SCROLLBAR", "", 224, 80, 10, 120, SBS_VERT),
        res_item(1005, "BUTTON", "Select All", 6, 214, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1006, "BUTTON", "OK", 110, 214, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1007, "BUTTON", "Cancel", 174, 214, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    for (int k = 0; k < 10; ++k) {
        const int y = 80 + 12 * k;
        t.items.push_back(res_item(2001 + k, "STATIC", "", 6, y + 1, 110, 9));
        t.items.push_back(res_item(3001 + k, "STATIC", "", 118, y + 1, 80, 9));
        t.items.push_back(res_item(4001 + k, "BUTTON", "", 202, y, 12, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
    }
    return t;
}

}  // namespace

void res_register_cleanup_templates()
{
    register_dialog_template(cleanup_res_pad_remove());
    register_dialog_template(cleanup_res_pad_snap());
}

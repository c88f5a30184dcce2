// The NC editor's mill tab dialog: the tab list, style and side radios, the
// tab's lengths with their unit labels, the perforation and exit/entry
// groups, the file buttons and a preview area (a hidden static).
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_nced_tab_template()
{
    constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    DialogTemplate t;
    t.name = "MILL_TAB_CREATE_DLG";
    t.caption = "Mill Tab Create";
    t.cx = 380;
    t.cy = 262;
    t.items = {
        res_item(-1, "STATIC", "Mill Tabs:", 8, 6, 80, 9),
        res_item(5001, "LISTBOX", "", 8, 16, 110, 150, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(5501, "BUTTON", "Add Tab", 8, 170, 52, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5502, "BUTTON", "Delete Tab", 66, 170, 52, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5503, "BUTTON", "Load Tabs", 8, 188, 52, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(5504, "BUTTON", "Save Tabs", 66, 188, 52, 14, BS_PUSHBUTTON | WS_TABSTOP),

        res_item(-1, "BUTTON", "Tab Style", 126, 4, 124, 62, BS_GROUPBOX),
        res_item(5101, "BUTTON", "Break", 132, 14, 114, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(5102, "BUTTON", "Perforated Break", 132, 26, 114, 12, BS_AUTORADIOBUTTON),
        res_item(5103, "BUTTON", "Angled Exit/Entry", 132, 38, 114, 12, BS_AUTORADIOBUTTON),
        res_item(5104, "BUTTON", "Perforated Angled Exit/Entry", 132, 50, 114, 12, BS_AUTORADIOBUTTON),
        res_item(-1, "STATIC", "Board Side:", 256, 8, 60, 9),
        res_item(5111, "BUTTON", "Left", 256, 20, 50, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(5112, "BUTTON", "Right", 256, 32, 50, 12, BS_AUTORADIOBUTTON),

        res_item(-1, "STATIC", "Name:", 126, 72, 60, 9),
        res_item(5201, "EDIT", "", 190, 70, 120, 12, kEdit | WS_GROUP),
        res_item(-1, "STATIC", "Mill Tool Size:", 126, 88, 62, 9),
        res_item(5211, "EDIT", "", 190, 86, 50, 12, kEdit),
        res_item(-1, "STATIC", "Tab Size:", 246, 88, 36, 9),
        res_item(5212, "EDIT", "", 284, 86, 50, 12, kEdit),
        res_item(5213, "STATIC", "", 338, 88, 36, 9),

        res_item(-1, "BUTTON", "Perforations", 126, 104, 124, 74, BS_GROUPBOX),
        res_item(-1, "STATIC", "Number of Perforations", 132, 116, 72, 9),
        res_item(5301, "EDIT", "", 206, 114, 30, 12, kEdit),
        res_item(-1, "STATIC", "Perforation Size", 132, 132, 72, 9),
        res_item(5311, "EDIT", "", 206, 130, 30, 12, kEdit),
        res_item(5313, "STATIC", "", 238, 132, 10, 9),
        res_item(-1, "STATIC", "Spacing", 132, 148, 72, 9),
        res_item(5321, "EDIT", "", 206, 146, 30, 12, kEdit),
        res_item(5323, "STATIC", "", 238, 148, 10, 9),
        res_item(-1, "STATIC", "Border Offset (+/-)", 132, 164, 72, 9),
        res_item(5331, "EDIT", "", 206, 162, 30, 12, kEdit),
        res_item(5333, "STATIC", "", 238, 164, 10, 9),

        res_item(-1, "BUTTON", "Exit/Entry", 256, 104, 118, 74, BS_GROUPBOX),
        res_item(-1, "STATIC", "Exit/Entry Length", 262, 116, 104, 9),
        res_item(5401, "EDIT", "", 262, 128, 50, 12, kEdit),
        res_item(5403, "STATIC", "", 316, 130, 40, 9),
        res_item(-1, "STATIC", "Exit/Entry Angle (-90:+180)", 262, 146, 108, 9),
        res_item(5411, "EDIT", "", 262, 158, 50, 12, kEdit),

        res_item(5003, "STATIC", "", 126, 184, 248, 54),

        res_item(5601, "BUTTON", "OK", 230, 244, 60, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(5602, "BUTTON", "Cancel", 300, 244, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(t);
}

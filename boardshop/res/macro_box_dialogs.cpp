// Dialog templates of the macro language's boxes and of the macro keys and
// menus: the message box, the input box, the recording window, the function
// key and menu item assignment dialogs, the menu command picker and the
// list of macros.
#include "frame/frame.h"
#include "macro/macro.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the templates through small functions that each return one filled template by value, and
// registers them from the single entry point at the end. A shared maker sets name, caption, size
// and font; each builder then adds its controls and, for the recording window, a position and a
// style. One builder serves both the adding and the editing of a menu item, and is therefore
// registered under two names.
constexpr DWORD kMacResPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kMacResDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kMacResEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kMacResList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

// Position and style keep the template's own defaults unless the caller sets them afterwards, and
// every dialog made here gets font size 8.
DialogTemplate mac_res_make(const char* name, const char* caption, int cx, int cy, const char* font)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = cx;
    t.cy = cy;
    t.font = font;
    t.font_size = 8;
    return t;
}

// The caption, the message and all three button texts are empty here, so they have to be set when
// the box is shown.
DialogTemplate mac_res_message_box()
{
    DialogTemplate t = mac_res_make("SBMessageBox", "", 358, 61, "Arial");
    t.items = {
        res_item(1005, "STATIC", "", 5, 5, 20, 20, SS_BLACKFRAME, WS_VISIBLE),
        res_item(1000, "STATIC", "", 30, 5, 323, 8),
        res_item(1002, "BUTTON", "", 90, 42, 55, 14, kMacResDefPush),
        res_item(1003, "BUTTON", "", 150, 42, 55, 14, kMacResPush),
        res_item(1004, "BUTTON", "", 210, 42, 55, 14, kMacResPush),
    };
    return t;
}

// OK is number 1, which is IDOK, and the default button, so Enter in the edit field accepts the
// input. There is no Cancel button.
DialogTemplate mac_res_input_box()
{
    DialogTemplate t = mac_res_make("INPUT_DLG", "INPUT", 220, 64, "MS Sans Serif");
    t.items = {
        res_item(1001, "STATIC", "", 35, 5, 175, 8),
        res_item(1002, "STATIC", "", 10, 5, 18, 20, SS_BLACKFRAME, WS_VISIBLE),
        res_item(1000, "EDIT", "", 10, 30, 200, 12, kMacResEdit),
        res_item(1, "BUTTON", "OK", 95, 45, 30, 14, kMacResDefPush),
    };
    return t;
}

DialogTemplate mac_res_record_window()
{
    DialogTemplate t = mac_res_make("MACRO_STOP_DLG", "Macro Recording", 81, 20, "MS Sans Serif");
    t.x = 105;
    t.y = 78;
    // WS_CHILD makes this a window inside a parent and not a popup, so it needs a parent window,
    // and its position counts from that parent's client area.
    t.style = WS_CHILD | WS_CAPTION | WS_VISIBLE;
    t.items = {res_item(1000, "BUTTON", "Stop", 14, 3, 52, 14, kMacResPush)};
    return t;
}

DialogTemplate mac_res_assign_keys()
{
    DialogTemplate t = mac_res_make("ASSIGN_DLG", "Function Keys Assignment", 330, 250, "MS Sans Serif");
    t.items.push_back(res_item(200, "COMBOBOX", "", 10, 6, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    // Each function key takes one line of four controls, numbered 300, 420, 400 and 440 plus k.
    // F12 has k = 11, so its controls are 311, 431, 411 and 451 at y = 24 + 187 = 211, the edit
    // field one lower; they end at 225, just above the buttons at 230.
    for (int k = 0; k < 12; ++k) {
        const int y = 24 + 17 * k;
        char name[8];
        str_format(name, sizeof name, "F%d", k + 1);
        t.items.push_back(res_item(300 + k, "BUTTON", name, 10, y, 30, 14, kMacResPush));
        t.items.push_back(res_item(420 + k, "BUTTON", "Script", 44, y, 36, 14, kMacResPush));
        t.items.push_back(res_item(400 + k, "EDIT", "", 84, y + 1, 200, 12, kMacResEdit));
        t.items.push_back(res_item(440 + k, "BUTTON", "DEL", 288, y, 30, 14, kMacResPush));
    }
    // Enter moves to the next field (IDOK), so OK is not the default button.
    t.items.push_back(res_item(1998, "BUTTON", "OK", 100, 230, 50, 14, kMacResPush));
    t.items.push_back(res_item(1999, "BUTTON", "Cancel", 180, 230, 50, 14, kMacResPush));
    return t;
}

DialogTemplate mac_res_pick_menu()
{
    DialogTemplate t = mac_res_make("BROWSEMENUDLG", "Pick Menu Item", 240, 180, "MS Sans Serif");
    // IDCANCEL is what Win32 sends for Esc, and IDOK belongs to the default button, so both keys
    // act as the buttons do.
    t.items = {
        res_item(8001, "LISTBOX", "", 8, 8, 224, 144, kMacResList),
        res_item(IDOK, "BUTTON", "OK", 60, 158, 50, 14, kMacResDefPush),
        res_item(IDCANCEL, "BUTTON", "Cancel", 130, 158, 50, 14, kMacResPush),
    };
    return t;
}

DialogTemplate mac_res_menu_items()
{
    DialogTemplate t = mac_res_make("MENU_ITEM_DLG", "Menu Item Assignment", 260, 160, "MS Sans Serif");
    t.items = {
        res_item(500, "LISTBOX", "", 8, 8, 180, 110, kMacResList),
        res_item(501, "BUTTON", "Add...", 196, 8, 56, 14, kMacResPush),
        res_item(502, "BUTTON", "Delete", 196, 26, 56, 14, kMacResPush),
        res_item(503, "BUTTON", "Edit...", 196, 44, 56, 14, kMacResPush),
        res_item(504, "STATIC", "", 8, 122, 244, 10),
        res_item(1998, "BUTTON", "OK", 70, 140, 50, 14, kMacResDefPush),
        res_item(1999, "BUTTON", "Cancel", 140, 140, 50, 14, kMacResPush),
    };
    return t;
}

// Both dialogs share one set of numbers, so the same code can read 600 and 602 for either; only
// the name and caption differ.
DialogTemplate mac_res_menu_item_edit(const char* name, const char* caption)
{
    DialogTemplate t = mac_res_make(name, caption, 260, 90, "MS Sans Serif");
    t.items = {
        res_item(-1, "STATIC", "Menu Item Text", 8, 8, 80, 8),
        res_item(600, "EDIT", "", 8, 18, 244, 12, kMacResEdit),
        res_item(601, "BUTTON", "Macro File...", 8, 36, 60, 14, kMacResPush),
        res_item(602, "EDIT", "", 8, 54, 244, 12, kMacResEdit),
        res_item(1998, "BUTTON", "OK", 70, 72, 50, 14, kMacResDefPush),
        res_item(1999, "BUTTON", "Cancel", 140, 72, 50, 14, kMacResPush),
    };
    return t;
}

DialogTemplate mac_res_macro_list()
{
    DialogTemplate t = mac_res_make("MACROLIST_DLG", "Macros", 200, 150, "MS Sans Serif");
    // OK is the default button, so Enter sends 1998, but Esc still sends IDCANCEL and not 1999.
    t.items = {
        res_item(1997, "LISTBOX", "", 8, 8, 184, 112, kMacResList),
        res_item(1998, "BUTTON", "OK", 40, 128, 50, 14, kMacResDefPush),
        res_item(1999, "BUTTON", "Cancel", 110, 128, 50, 14, kMacResPush),
    };
    return t;
}

}  // namespace

void res_register_macro_box_templates()
{
    register_dialog_template(mac_res_message_box());
    register_dialog_template(mac_res_input_box());
    register_dialog_template(mac_res_record_window());
    register_dialog_template(mac_res_assign_keys());
    register_dialog_template(mac_res_pick_menu());
    register_dialog_template(mac_res_menu_items());
    register_dialog_template(mac_res_menu_item_edit("ADD_MENU_ITEM_DLG", "Add Menu Item"));
    register_dialog_template(mac_res_menu_item_edit("EDIT_MENU_ITEM_DLG", "Edit Menu Item"));
    register_dialog_template(mac_res_macro_list());
}

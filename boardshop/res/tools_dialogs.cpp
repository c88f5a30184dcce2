// Dialog templates of the editing tools: the Arc/Circle Style dialog
// (SECTORIZE_DLG), the query dialog (QueryDlgBox), Pin Hole Detection
// (PinHoleDLG) and the padstack table editor (PADSTACK_EDIT_DLG).
#include "plat/plat.h"
#include "res/dialog_items.h"
#include "tools/tools.h"

using namespace plat;

namespace {

// Builds the templates of four editing dialogs and registers them by name. Each builder fills a
// DialogTemplate and returns it by value; the short dialogs list their items outright, while the
// query and padstack dialogs generate repeated rows in a loop, with ids computed from the row
// number. Those computed ids are the contract with the code that fills the rows, so a base id or
// row count cannot be changed here alone. Coordinates are dialog units relative to the dialog,
// also for controls that sit inside a group box.
DialogTemplate tools_res_sectorize()
{
    DialogTemplate t;
    t.name = "SECTORIZE_DLG";
    t.caption = "Arc/Circle Style";
    t.cx = 170;
    t.cy = 120;
    // The group boxes only draw a frame and do not own the controls inside them. The check box is
    // a plain BS_CHECKBOX, so the dialog's code has to toggle it. OK has id 1998, not IDOK, while
    // Cancel has 2, the value of IDCANCEL, which Windows also sends for Esc.
    t.items = {
        res_item(1000, "BUTTON", "Add Arc/Circle", 6, 4, 158, 44, BS_GROUPBOX),
        res_item(1002, "BUTTON", "Sectorize", 14, 16, 70, 10, BS_CHECKBOX | WS_TABSTOP),
        res_item(1005, "STATIC", "Angle", 14, 31, 30, 10),
        res_item(1003, "EDIT", "", 46, 29, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1006, "STATIC", "deg", 110, 31, 20, 10),
        res_item(1001, "BUTTON", "Circular Void", 6, 52, 158, 30, BS_GROUPBOX),
        res_item(1007, "STATIC", "Angle", 14, 65, 30, 10),
        res_item(1004, "EDIT", "", 46, 63, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1008, "STATIC", "deg", 110, 65, 20, 10),
        res_item(1998, "BUTTON", "OK", 30, 96, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(2, "BUTTON", "Cancel", 90, 96, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// 17 rows of label and value, and the per-layer combo box below them.
DialogTemplate tools_res_query()
{
    DialogTemplate t;
    t.name = "QueryDlgBox";
    t.caption = "Query";
    t.cx = 125;
    t.cy = 174;
    // A visible child window with its own caption and system menu: it lives inside a parent window
    // and shows as soon as it is created.
    t.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    // The row count comes from the label id range, so widening that range adds rows by itself.
    // With 17 rows the last one starts at 4 + 9 * 16 = 148 and ends at 156, just above the combo
    // box at 158; one more row would run into it.
    for (int row = 0; row < kQryLastLabel - kQryFirstLabel + 1; ++row) {
        const int y = 4 + 9 * row;
        t.items.push_back(res_item(kQryFirstLabel + row, "STATIC", "", 4, y, 52, 8));
        // A value's id is its label's id plus kQryValueOffset. The offset must be at least the
        // number of rows, or a value would share an id with a later label.
        t.items.push_back(res_item(kQryFirstLabel + kQryValueOffset + row, "STATIC", "", 58, y, 63, 8));
    }
    t.items.push_back(res_item(kQryCombo, "COMBOBOX", "", 4, 158, 117, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    return t;
}

// Items with id -1 are fixed texts and frames that cannot be addressed one by one. The three check
// boxes toggle themselves, but the two radio buttons do not, so the dialog's code must set one and
// clear the other. OK and Cancel are 1009 and 1010, not IDOK and IDCANCEL, and a handler has to
// test for those numbers.
DialogTemplate tools_res_pin_hole()
{
    DialogTemplate t;
    t.name = "PinHoleDLG";
    t.caption = "Pin Hole Detection";
    t.cx = 190;
    t.cy = 150;
    t.items = {
        res_item(-1, "STATIC", "Find Pin Holes less than", 8, 10, 84, 10),
        res_item(1001, "EDIT", "", 94, 8, 50, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1002, "STATIC", "mils", 150, 10, 32, 10),
        res_item(-1, "BUTTON", "Processing Control", 6, 26, 178, 50, BS_GROUPBOX),
        res_item(1004, "BUTTON", "Copper (Electrical) Layers Only", 14, 38, 160, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1005, "BUTTON", "Remove Old Pin Holes", 14, 50, 160, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1006, "BUTTON", "Fix Pin Holes", 14, 62, 160, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Search Area", 6, 80, 178, 38, BS_GROUPBOX),
        res_item(1007, "BUTTON", "Process Entire Layer", 14, 92, 160, 10, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1008, "BUTTON", "Window Area to Process", 14, 104, 160, 10, BS_RADIOBUTTON),
        res_item(1011, "BUTTON", "Control Panel", 6, 128, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1009, "BUTTON", "OK", 72, 128, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1010, "BUTTON", "Cancel", 132, 128, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// The padstack list on the left; on the right the current padstack's name,
// layer set and ten layer rows (name, layer button, aperture) with their bar.
DialogTemplate tools_res_padstack_table()
{
    DialogTemplate t;
    t.name = "PADSTACK_EDIT_DLG";
    t.caption = "Padstack Table";
    t.cx = 380;
    t.cy = 222;
    // The items that exist once; the ten rows are added after them. 4023 is read-only and has no
    // WS_TABSTOP, so the Tab key passes over it.
    t.items = {
        res_item(4016, "LISTBOX", "", 6, 6, 120, 190, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(4022, "STATIC", "Padstack Id:", 134, 8, 100, 10),
        res_item(-1, "STATIC", "Name:", 134, 24, 26, 10),
        res_item(4017, "EDIT", "", 162, 22, 90, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(4024, "STATIC", "Layer Set:", 262, 24, 40, 10),
        res_item(4023, "EDIT", "", 304, 22, 40, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER),
    };
    // Row r uses ids 2601 + r, 2630 + r and 4000 + r, so a handler gets the row by subtracting the
    // base: button 2633 belongs to row 3. Adding rows is limited by the ids as well as by space,
    // since 4000 + r would reach the list box's 4016 at r = 16.
    for (int r = 0; r < 10; ++r) {
        const int y = 42 + r * 15;
        t.items.push_back(res_item(2601 + r, "STATIC", "", 134, y + 2, 70, 10));
        t.items.push_back(res_item(2630 + r, "BUTTON", "", 206, y, 24, 13, BS_PUSHBUTTON | WS_TABSTOP));
        t.items.push_back(res_item(4000 + r, "STATIC", "", 234, y + 2, 124, 10));
    }
    // The bar spans exactly the ten rows: the first starts at 42 and the last button ends at 177 +
    // 13 = 190, which is 42 + 148. Its height has to follow any change in row pitch or count.
    t.items.push_back(res_item(2002, "SCROLLBAR", "", 362, 42, 10, 148, SBS_VERT));
    t.items.push_back(res_item(4020, "BUTTON", "Add", 134, 200, 36, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(4018, "BUTTON", "Delete", 174, 200, 36, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(4021, "BUTTON", "Delete Unused", 214, 200, 54, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(4025, "BUTTON", "Attributes...", 272, 200, 50, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1998, "BUTTON", "OK", 6, 200, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1999, "BUTTON", "Cancel", 70, 200, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
    return t;
}

}  // namespace

// Must run before any of these dialogs is opened by name.
void res_register_tools_templates()
{
    register_dialog_template(tools_res_sectorize());
    register_dialog_template(tools_res_query());
    register_dialog_template(tools_res_pin_hole());
    register_dialog_template(tools_res_padstack_table());
}

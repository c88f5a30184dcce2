// Dialog templates of the editing tools: the Arc/Circle Style dialog
// (SECTORIZE_DLG) and the query dialog (QueryDlgBox).
#include "plat/plat.h"
#include "res/dialog_items.h"
#include "tools/tools.h"

using namespace plat;

namespace {

DialogTemplate tools_res_sectorize()
{
    DialogTemplate t;
    t.name = "SECTORIZE_DLG";
    t.caption = "Arc/Circle Style";
    t.cx = 170;
    t.cy = 120;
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
    t.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    for (int row = 0; row < kQryLastLabel - kQryFirstLabel + 1; ++row) {
        const int y = 4 + 9 * row;
        t.items.push_back(res_item(kQryFirstLabel + row, "STATIC", "", 4, y, 52, 8));
        t.items.push_back(res_item(kQryFirstLabel + kQryValueOffset + row, "STATIC", "", 58, y, 63, 8));
    }
    t.items.push_back(res_item(kQryCombo, "COMBOBOX", "", 4, 158, 117, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    return t;
}

}  // namespace

void res_register_tools_templates()
{
    register_dialog_template(tools_res_sectorize());
    register_dialog_template(tools_res_query());
}

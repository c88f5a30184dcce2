// Dialog templates of the layer list dialogs: Remove Layers and Copy To
// Layers (16 rows under one scroll bar), Add Layers and Scale Layer.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds two dialogs from one row layout and two more from plain item lists, then registers all
// four. The shared builder lays out a fixed block of 16 rows, and its flag decides whether the
// data column is there and whether the tick column is headed Remove or Copy. The dialog's height,
// the scroll bar's length and the line of buttons follow from the row count and the row height.
constexpr int kLrdRows = 16;
constexpr int kLrdRowHeight = 13;

// The rows: number, name, type, (has data,) tick box.
DialogTemplate lrd_rows(const char* name, const char* caption, bool has_data)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.cx = 300;
    // 16 rows of 13 give 208, so the dialog is 28 + 208 + 24 = 260 high; the buttons start at 232
    // and end at 246.
    t.cy = 28 + kLrdRows * kLrdRowHeight + 24;
    // Without the data column, the tick boxes move left into its place.
    const int tick_x = has_data ? 250 : 220;
    t.items.push_back(res_item(-1, "STATIC", "Layer", 8, 6, 24, 9));
    t.items.push_back(res_item(-1, "STATIC", "Name", 36, 6, 80, 9));
    t.items.push_back(res_item(-1, "STATIC", "Type", 142, 6, 60, 9));
    if (has_data)
        t.items.push_back(res_item(-1, "STATIC", "Data", 212, 6, 30, 9));
    t.items.push_back(res_item(-1, "STATIC", has_data ? "Remove" : "Copy", tick_x - 6, 6, 36, 9));
    for (int i = 0; i < kLrdRows; ++i) {
        const int y = 18 + i * kLrdRowHeight;
        // Each column numbers its controls from its own base, so a control of row i is found at
        // base + i: the last name field is 2616 and the last tick box 2645. With 22 rows the last
        // tick box would be 2651, the number of the button below the rows.
        t.items.push_back(res_item(5000 + i, "STATIC", "", 8, y + 2, 24, 9));
        // Read-only and without WS_TABSTOP, so Tab goes from tick box to tick box.
        t.items.push_back(res_item(2601 + i, "EDIT", "", 36, y, 100, 12, ES_AUTOHSCROLL | WS_BORDER | ES_READONLY));
        t.items.push_back(res_item(2700 + i, "STATIC", "", 142, y + 2, 64, 9));
        // Disabled, so it only shows a state, while the tick box after it toggles itself on a
        // click.
        if (has_data)
            t.items.push_back(res_item(4500 + i, "BUTTON", "", 216, y, 12, 12, BS_CHECKBOX | WS_DISABLED));
        t.items.push_back(res_item(2630 + i, "BUTTON", "", tick_x, y, 12, 12, BS_AUTOCHECKBOX | WS_TABSTOP));
    }
    t.items.push_back(res_item(2002, "SCROLLBAR", "", 282, 18, 10, kLrdRows * kLrdRowHeight, SBS_VERT));
    const int by = 24 + kLrdRows * kLrdRowHeight;
    t.items.push_back(res_item(2651, "BUTTON", "", 8, by, 60, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1998, "BUTTON", "OK", 150, by, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1999, "BUTTON", "Cancel", 222, by, 60, 14, BS_PUSHBUTTON | WS_TABSTOP));
    return t;
}

}  // namespace

void res_register_layer_remove_templates()
{
    register_dialog_template(lrd_rows("LAYERREMOVE_DLG", "Remove Layers", true));
    register_dialog_template(lrd_rows("LAYERCOPYTO_DLG", "Copy To Layers", false));
    DialogTemplate add;
    add.name = "ADDLAYER_DLG";
    add.caption = "Add Layers";
    add.cx = 170;
    add.cy = 60;
    add.items = {
        res_item(-1, "STATIC", "Number of New Layers:", 8, 10, 90, 9),
        res_item(2920, "EDIT", "1", 100, 8, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 20, 36, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 94, 36, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(add);
    DialogTemplate scale;
    scale.name = "LAYERSCALE_DLG";
    scale.caption = "Scale Layer Data";
    scale.cx = 220;
    scale.cy = 104;
    scale.items = {
        res_item(1000, "BUTTON", "Template Layer...", 8, 8, 80, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1001, "STATIC", "", 96, 11, 116, 9),
        res_item(1002, "BUTTON", "Target Layer...", 8, 28, 80, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1003, "STATIC", "", 96, 31, 116, 9),
        res_item(-1, "STATIC", "X Scale Factor", 8, 52, 80, 9),
        res_item(1004, "EDIT", "", 96, 50, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "YScale Factor", 8, 68, 80, 9),
        res_item(1005, "EDIT", "", 96, 66, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 40, 86, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 124, 86, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(scale);
}

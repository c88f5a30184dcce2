// Dialog template of the composite editor (COMPOSITE_DLG): the composites'
// list with Add and Delete, the current composite's name and background, and
// ten rows of its slots under one scroll bar.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Lays out the composite editor from a row count and a row height, then registers the finished
// template. The dialog's height, the slot rows, the scroll bar and the bottom buttons all derive
// from these two constants, while the list on the left has fixed coordinates.
void res_register_composite_templates()
{
    constexpr int kCdRows = 10;
    constexpr int kCdRowHeight = 15;
    DialogTemplate t;
    t.name = "COMPOSITE_DLG";
    t.caption = "Composites";
    t.cx = 330;
    // With ten rows this is 40 + 150 + 26 = 216. The fixed Delete button ends at y = 156, so fewer
    // than six rows would make the dialog too short for it.
    t.cy = 40 + kCdRows * kCdRowHeight + 26;
    t.items.push_back(res_item(1997, "LISTBOX", "", 8, 8, 110, 130, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
    t.items.push_back(res_item(501, "BUTTON", "Add", 8, 142, 50, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(502, "BUTTON", "Delete", 68, 142, 50, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(-1, "STATIC", "Name:", 128, 10, 26, 9));
    t.items.push_back(res_item(2951, "EDIT", "", 156, 8, 90, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    t.items.push_back(res_item(-1, "STATIC", "Bkg", 254, 10, 16, 9));
    t.items.push_back(res_item(2816, "BUTTON", "", 272, 8, 40, 12, BS_PUSHBUTTON | WS_TABSTOP));
    // Row i owns ids 2630 + i, 2601 + i and 2800 + i. More than 16 rows would run the last series
    // into 2816, the background button. The edit field is read-only and no tab stop, so Tab moves
    // between the row's two buttons.
    for (int i = 0; i < kCdRows; ++i) {
        const int y = 28 + i * kCdRowHeight;
        t.items.push_back(res_item(2630 + i, "BUTTON", "", 128, y, 24, 12, BS_PUSHBUTTON | WS_TABSTOP));
        t.items.push_back(res_item(2601 + i, "EDIT", "", 156, y, 110, 12, ES_AUTOHSCROLL | WS_BORDER | ES_READONLY));
        t.items.push_back(res_item(2800 + i, "BUTTON", "", 272, y, 40, 12, BS_PUSHBUTTON | WS_TABSTOP));
    }
    t.items.push_back(res_item(2002, "SCROLLBAR", "", 316, 28, 10, kCdRows * kCdRowHeight, SBS_VERT));
    // For ten rows this is 184, below the scroll bar's end at 178.
    const int by = 34 + kCdRows * kCdRowHeight;
    t.items.push_back(res_item(1111, "BUTTON", "Redraw", 128, by, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1998, "BUTTON", "OK", 194, by, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1999, "BUTTON", "Cancel", 260, by, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
    register_dialog_template(t);
}

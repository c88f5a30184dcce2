// Dialog templates of the colour picker: COLOR_DLG (the 16 colour boxes with
// Hide/Show, Save, Load and Cancel) and COLOR_DLG2 (the boxes and Cancel).
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

DialogTemplate pal_picker(const char* name, bool buttons)
{
    DialogTemplate t;
    t.name = name;
    t.caption = "Colors";
    t.cx = 136;
    t.cy = buttons ? 100 : 82;
    for (int i = 0; i < 16; ++i) {
        const int x = 8 + (i % 8) * 15, y = 8 + (i / 8) * 22;
        t.items.push_back(res_item(3000 + i, "STATIC", "", x, y, 13, 18, SS_NOTIFY | WS_BORDER));
    }
    if (buttons) {
        t.items.push_back(res_item(2122, "BUTTON", "Hide", 8, 56, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
        t.items.push_back(res_item(2123, "BUTTON", "Save", 72, 56, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
        t.items.push_back(res_item(2124, "BUTTON", "Load", 8, 76, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
        t.items.push_back(res_item(1999, "BUTTON", "Cancel", 72, 76, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
    } else {
        t.items.push_back(res_item(1999, "BUTTON", "Cancel", 40, 58, 56, 14, BS_PUSHBUTTON | WS_TABSTOP));
    }
    return t;
}

}  // namespace

void res_register_palette_templates()
{
    register_dialog_template(pal_picker("COLOR_DLG", true));
    register_dialog_template(pal_picker("COLOR_DLG2", false));
}

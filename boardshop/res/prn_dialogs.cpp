// Dialog templates of printing: the pen colour chooser.
#include "display/print/prn.h"
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

DialogTemplate prn_pen_colour_template()
{
    DialogTemplate t;
    t.name = "GPCOLORDLG";
    t.caption = "Pen Color";
    t.cx = 160;
    t.cy = 150;
    t.font = "Helv";
    t.font_size = 8;
    for (int i = 0; i < kPrnPens; ++i)
        t.items.push_back(res_item(1000 + i, "BUTTON", "", 8 + (i % 4) * 36, 8 + (i / 4) * 28, 32, 24,
                                   BS_OWNERDRAW | WS_TABSTOP));
    t.items.push_back(res_item(IDCANCEL, "BUTTON", "Cancel", 20, 126, 50, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(1016, "BUTTON", "Setup", 90, 126, 50, 14, BS_PUSHBUTTON | WS_TABSTOP));
    return t;
}

}  // namespace

void res_register_prn_templates()
{
    register_dialog_template(prn_pen_colour_template());
}

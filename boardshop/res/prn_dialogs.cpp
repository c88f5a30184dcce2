// Dialog templates of printing: the pen colour chooser and the print dialog
// with its page preview, and the marks of its layer list.
#include "display/print/prn.h"
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

#include <utility>
#include <vector>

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


DialogTemplate prn_plot_template()
{
    DialogTemplate t;
    t.name = "GPLOTDLG";
    t.caption = "Print";
    t.cx = 330;
    t.cy = 216;
    t.font = "Helv";
    t.font_size = 8;
    auto& it = t.items;
    it.push_back(res_item(1000, "STATIC", "", 6, 6, 200, 200, SS_BLACKFRAME));
    it.push_back(res_item(1001, "COMBOBOX", "", 212, 6, 112, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
    it.push_back(res_item(1002, "BUTTON", "Portrait", 212, 6, 54, 10, BS_AUTORADIOBUTTON | WS_TABSTOP));
    it.push_back(res_item(1003, "BUTTON", "Landscape", 268, 6, 56, 10, BS_AUTORADIOBUTTON));
    it.push_back(res_item(1019, "STATIC", "", 212, 18, 112, 10, SS_LEFT));
    it.push_back(res_item(1004, "BUTTON", "Plotter Setup", 212, 30, 112, 14, BS_PUSHBUTTON | WS_TABSTOP));
    it.push_back(res_item(1018, "STATIC", "All layers", 212, 48, 112, 10, SS_LEFT));
    it.push_back(res_item(1005, "BUTTON", "All", 212, 60, 54, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1023, "BUTTON", "Align", 268, 60, 56, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1006, "BUTTON", "Mirror", 212, 72, 54, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1007, "BUTTON", "Rotate", 268, 72, 56, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1008, "BUTTON", "Center", 212, 84, 54, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1009, "BUTTON", "Tile", 268, 84, 56, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1010, "BUTTON", "Fit to page", 212, 96, 60, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1020, "STATIC", "Scale", 212, 110, 24, 10, SS_LEFT));
    it.push_back(res_item(1011, "EDIT", "1.00", 238, 108, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
    it.push_back(res_item(-1, "STATIC", "Draws", 212, 124, 30, 10, SS_LEFT));
    it.push_back(res_item(1012, "BUTTON", "", 244, 122, 20, 14, BS_OWNERDRAW | WS_TABSTOP));
    it.push_back(res_item(-1, "STATIC", "Flashes", 268, 124, 30, 10, SS_LEFT));
    it.push_back(res_item(1013, "BUTTON", "", 302, 122, 20, 14, BS_OWNERDRAW | WS_TABSTOP));
    it.push_back(res_item(1014, "BUTTON", "Output all data in Black", 212, 140, 112, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(-1, "STATIC", "Layers", 212, 152, 40, 10, SS_LEFT));
    it.push_back(res_item(1015, "LISTBOX", "", 212, 162, 112, 30,
                          LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
    it.push_back(res_item(1016, "BUTTON", "Separate sheets", 6, 206, 70, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1021, "BUTTON", "Filled features", 78, 206, 64, 10, BS_AUTOCHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1022, "BUTTON", "Header", 144, 206, 40, 10, BS_CHECKBOX | WS_TABSTOP));
    it.push_back(res_item(1017, "BUTTON", "PLOT!", 212, 196, 54, 14, BS_PUSHBUTTON | WS_TABSTOP));
    it.push_back(res_item(IDCANCEL, "BUTTON", "Cancel", 270, 196, 54, 14, BS_PUSHBUTTON | WS_TABSTOP));
    return t;
}

// A 12-pixel mark for the layer list: a filled box for a selected entry, an
// empty one for the others.
void prn_register_mark(const char* name, bool filled)
{
    constexpr int kSide = 12;
    std::vector<BYTE> px(std::size_t(kSide * kSide * 4), 0xFF);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            const bool inner = x >= 3 && y >= 3 && x <= kSide - 4 && y <= kSide - 4;
            if (edge || (filled && inner))
                for (int c = 0; c < 3; ++c)
                    px[std::size_t((y * kSide + x) * 4 + c)] = 0;
        }
    register_bitmap(name, kSide, kSide, std::move(px));
}

}  // namespace

void res_register_prn_templates()
{
    register_dialog_template(prn_pen_colour_template());
    register_dialog_template(prn_plot_template());
    prn_register_mark("SelectBMP", true);
    prn_register_mark("UnSelectBMP", false);
}

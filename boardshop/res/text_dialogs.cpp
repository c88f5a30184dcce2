// Dialog template of the text style dialog (TEXT_DLG).
#include "display/text/font.h"
#include "display/text/text_style.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

constexpr DWORD kTdResEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kTdResCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kTdResCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

DialogTemplate td_res_text_style()
{
    DialogTemplate t;
    t.name = "TEXT_DLG";
    t.caption = "Text Style";
    t.cx = 250;
    t.cy = 200;
    t.items = {
        res_item(-1, "STATIC", "Font:", 8, 8, 30, 10),
        res_item(kTextDlgFontName, "STATIC", "", 40, 8, 140, 10),
        res_item(kTextDlgFont, "BUTTON", "Font", 188, 6, 55, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kTextDlgFullRadio, "BUTTON", "Total Height", 8, 28, 70, 10, BS_RADIOBUTTON | WS_TABSTOP),
        res_item(kTextDlgHeight, "EDIT", "", 80, 26, 50, 12, kTdResEdit),
        res_item(kTextDlgCapRadio, "BUTTON", "Capital Letter", 8, 44, 70, 10, BS_RADIOBUTTON | WS_TABSTOP),
        res_item(kTextDlgCapHeight, "EDIT", "", 80, 42, 50, 12, kTdResEdit),
        res_item(-1, "STATIC", "Angle", 8, 62, 60, 10),
        res_item(kTextDlgAngle, "EDIT", "", 80, 60, 50, 12, kTdResEdit),
        res_item(-1, "STATIC", "Char Spacing", 8, 78, 60, 10),
        res_item(kTextDlgCharSpace, "EDIT", "", 80, 76, 50, 12, kTdResEdit),
        res_item(-1, "STATIC", "Line Spacing", 8, 94, 60, 10),
        res_item(kTextDlgLineSpace, "EDIT", "", 80, 92, 50, 12, kTdResEdit),
        res_item(-1, "STATIC", "Slant", 8, 110, 60, 10),
        res_item(kTextDlgSlant, "EDIT", "", 80, 108, 50, 12, kTdResEdit),
        res_item(-1, "STATIC", "Xscale", 8, 126, 60, 10),
        res_item(kTextDlgXscale, "EDIT", "", 80, 124, 50, 12, kTdResEdit),
        res_item(kTextDlgFit, "BUTTON", "Fit Text", 150, 28, 90, 10, kTdResCheck),
        res_item(kTextDlgMirror, "BUTTON", "Mirror", 150, 44, 90, 10, kTdResCheck),
        res_item(kTextDlgVerticalText, "BUTTON", "Vertical Text", 150, 60, 90, 10, kTdResCheck),
        res_item(-1, "STATIC", "Horizontal", 150, 78, 90, 10),
        res_item(kTextDlgHorizontal, "COMBOBOX", "", 150, 90, 90, 60, kTdResCombo),
        res_item(-1, "STATIC", "Vertical", 150, 108, 90, 10),
        res_item(kTextDlgVertical, "COMBOBOX", "", 150, 120, 90, 60, kTdResCombo),
        res_item(kTextDlgOk, "BUTTON", "OK", 60, 176, 55, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(kTextDlgCancel, "BUTTON", "Cancel", 130, 176, 55, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

// TEXT_CHG_DLG: the same controls with the text's contents below them.
DialogTemplate td_res_text_change()
{
    DialogTemplate t = td_res_text_style();
    t.name = "TEXT_CHG_DLG";
    t.caption = "Change Text";
    t.cy = 260;
    for (auto& it : t.items)
        if (it.id == kTextDlgOk || it.id == kTextDlgCancel)
            it.y = 236;
    t.items.push_back(res_item(-1, "STATIC", "Text", 8, 144, 60, 10));
    t.items.push_back(res_item(kTextDlgText, "EDIT", "", 8, 156, 234, 72,
                               ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
    return t;
}

}  // namespace

void res_register_text_templates()
{
    register_dialog_template(td_res_text_style());
    register_dialog_template(td_res_text_change());
    res_register_font_templates();
}

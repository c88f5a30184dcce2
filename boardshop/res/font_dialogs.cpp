// Dialog templates of the font list (SELECTFONT_DLG) and the font mapping
// dialog (FONTMAP_DLG).
#include "display/text/font.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the font list and font mapping templates and registers both through
// res_register_font_templates. Their ids come from named constants shared with the dialog code,
// and kFontSelMode serves as the mode button in both dialogs, with the label Typefaces in one and
// File Names in the other.
DialogTemplate fd_res_select_font()
{
    DialogTemplate t;
    t.name = "SELECTFONT_DLG";
    t.caption = "Font List";
    t.cx = 220;
    t.cy = 170;
    t.items = {
        res_item(kFontSelList, "LISTBOX", "", 8, 8, 120, 110, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 140, 8, 70, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 140, 26, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kFontSelMode, "BUTTON", "Typefaces", 140, 50, 70, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(kFontSelPreview, "STATIC", "", 8, 124, 204, 40, WS_BORDER),
    };
    return t;
}

// Shows ten fixed rows with a vertical scroll bar beside them. The bar runs from y 20 to 168 and
// so spans the rows, the last of which ends at 167.
DialogTemplate fd_res_font_map()
{
    DialogTemplate t;
    t.name = "FONTMAP_DLG";
    t.caption = "Font Mapping";
    t.cx = 300;
    t.cy = 200;
    t.items = {
        res_item(kFontMapPrefix, "STATIC", "", 30, 6, 100, 10),
        res_item(-1, "STATIC", "Korvel", 160, 6, 100, 10),
    };
    // Each of the four base ids needs ten free numbers after it, one for each row. Row 3 gets y =
    // 20 + 45 = 65, its number label at y 67 and the ids base + 3.
    for (int row = 0; row < 10; ++row) {
        int y = 20 + row * 15;
        t.items.push_back(res_item(kFontMapNumber + row, "STATIC", "", 6, y + 2, 20, 10));
        // Both fields are read-only and no tab stops, so the keyboard goes from one row's button
        // to the next and the text can be changed only by code.
        t.items.push_back(res_item(kFontMapName + row, "EDIT", "", 30, y, 120, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
        t.items.push_back(res_item(kFontMapFont + row, "EDIT", "", 160, y, 100, 12, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER));
        t.items.push_back(res_item(kFontMapButton + row, "BUTTON", " >", 264, y, 16, 12, BS_PUSHBUTTON | WS_TABSTOP));
    }
    t.items.push_back(res_item(kFontMapScroll, "SCROLLBAR", "", 284, 20, 10, 148, SBS_VERT));
    t.items.push_back(res_item(kFontSelMode, "BUTTON", "File Names", 20, 178, 60, 14, BS_PUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(kFontMapOk, "BUTTON", "OK", 150, 178, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP));
    t.items.push_back(res_item(kFontMapCancel, "BUTTON", "Cancel", 220, 178, 60, 14, BS_PUSHBUTTON | WS_TABSTOP));
    return t;
}

}  // namespace

void res_register_font_templates()
{
    register_dialog_template(fd_res_select_font());
    register_dialog_template(fd_res_font_map());
}

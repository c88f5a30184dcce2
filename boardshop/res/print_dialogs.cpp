// Dialog templates of printing the display: the program's own template of
// the print dialog and the abort window shown while a page spools.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

constexpr DWORD kPrtPush = BS_PUSHBUTTON | WS_TABSTOP;

DialogTemplate print_dialog_template()
{
    constexpr DWORD kHidden = WS_VISIBLE;
    DialogTemplate t;
    t.name = "NewPrintDlgBox";
    t.caption = "Print";
    t.cx = 224;
    t.cy = 140;
    t.font = "Helv";
    t.font_size = 8;
    t.items = {
        res_item(1093, "STATIC", "Printer:", 6, 8, 40, 8),
        res_item(1088, "STATIC", "System Default", 48, 8, 110, 8),
        res_item(1091, "STATIC", "Print &Quality:", 6, 24, 60, 8),
        res_item(1136, "COMBOBOX", "", 68, 22, 90, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(1092, "STATIC", "&Copies:", 6, 42, 40, 8),
        res_item(1154, "EDIT", "", 68, 40, 30, 12, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1040, "BUTTON", "Print to Fi&le", 6, 58, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1, "BUTTON", "OK", 168, 6, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(2, "BUTTON", "Cancel", 168, 24, 50, 14, kPrtPush),
        res_item(1024, "BUTTON", "&Setup...", 168, 42, 50, 14, kPrtPush),
        // present for the dialog's code, never shown
        res_item(1072, "BUTTON", "Print Range", 6, 74, 150, 60, BS_GROUPBOX, kHidden),
        res_item(1056, "BUTTON", "&All", 12, 86, 60, 10, BS_AUTORADIOBUTTON, kHidden),
        res_item(1057, "BUTTON", "S&election", 12, 98, 60, 10, BS_AUTORADIOBUTTON, kHidden),
        res_item(1058, "BUTTON", "&Pages", 12, 110, 40, 10, BS_AUTORADIOBUTTON, kHidden),
        res_item(1089, "STATIC", "&From:", 54, 111, 22, 8, 0, kHidden),
        res_item(1152, "EDIT", "", 76, 109, 24, 12, WS_BORDER, kHidden),
        res_item(1090, "STATIC", "&To:", 104, 111, 16, 8, 0, kHidden),
        res_item(1153, "EDIT", "", 120, 109, 24, 12, WS_BORDER, kHidden),
        res_item(1041, "BUTTON", "Collate Cop&ies", 104, 42, 60, 10, BS_AUTOCHECKBOX, kHidden),
        res_item(1038, "BUTTON", "&Help", 168, 60, 50, 14, BS_PUSHBUTTON, kHidden),
    };
    return t;
}

DialogTemplate print_abort_template()
{
    DialogTemplate t;
    t.name = "PrintDlgBox";
    t.caption = "";
    t.cx = 160;
    t.cy = 64;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    t.items = {
        res_item(1001, "STATIC", "", 6, 8, 148, 8, SS_CENTER),
        res_item(1000, "STATIC", "Cancel Printing", 6, 20, 148, 8, SS_CENTER),
        res_item(1999, "BUTTON", "Cancel", 55, 40, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
    };
    return t;
}

}  // namespace

void res_register_print_templates()
{
    register_dialog_template(print_dialog_template());
    register_dialog_template(print_abort_template());
}

// Dialog templates of the attribute editor: ATTRIBUTEDLG (the owner-drawn
// list of a list's attributes with the current one's fields) and ADDATTRIBDLG
// (a new attribute's three fields).
#include "model/model.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Describes two dialogs as data: a builder function fills a DialogTemplate with a name, a size and
// a list of controls, and the function at the end passes both results to register_dialog_template.
// No window is opened and no input is handled here. The three text fields have the same control
// ids in both dialogs, so code that reads or fills them by id can work on either one.
constexpr DWORD kModelAttrDialogsPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kModelAttrDialogsDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
// ES_AUTOHSCROLL lets text scroll sideways; without it an edit box stops taking characters at its
// right edge.
constexpr DWORD kModelAttrDialogsEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

DialogTemplate attributes()
{
    DialogTemplate t;
    t.name = "ATTRIBUTEDLG";
    t.caption = "Attributes";
    t.cx = 300;
    t.cy = 190;
    // LBS_HASSTRINGS makes the list box keep the item strings although its owner paints the rows,
    // so the text can still be read back. Labels share id -1 and cannot be told apart by id.
    t.items = {
        res_item(kAttDlgList, "LISTBOX", "", 8, 8, 284, 96,
                 LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "Category:", 8, 112, 50, 10),
        res_item(kAttDlgCategory, "EDIT", "", 60, 110, 232, 12, kModelAttrDialogsEdit),
        res_item(-1, "STATIC", "Key:", 8, 128, 50, 10),
        res_item(kAttDlgKey, "EDIT", "", 60, 126, 232, 12, kModelAttrDialogsEdit),
        res_item(-1, "STATIC", "Value:", 8, 144, 50, 10),
        res_item(kAttDlgValue, "EDIT", "", 60, 142, 232, 12, kModelAttrDialogsEdit),
        res_item(IDOK, "BUTTON", "OK", 20, 168, 55, 14, kModelAttrDialogsDefPush),
        res_item(IDCANCEL, "BUTTON", "Cancel", 88, 168, 55, 14, kModelAttrDialogsPush),
        res_item(kAttDlgAdd, "BUTTON", "Add", 156, 168, 55, 14, kModelAttrDialogsPush),
        res_item(kAttDlgDelete, "BUTTON", "Delete", 224, 168, 55, 14, kModelAttrDialogsPush),
    };
    return t;
}

DialogTemplate new_attribute()
{
    DialogTemplate t;
    t.name = "ADDATTRIBDLG";
    t.caption = "New Attribute";
    t.cx = 260;
    t.cy = 86;
    // OK and Cancel span x 70 to 190, which leaves 70 units on either side of the 260-wide dialog.
    t.items = {
        res_item(-1, "STATIC", "Category:", 8, 10, 50, 10),
        res_item(kAttDlgCategory, "EDIT", "", 60, 8, 192, 12, kModelAttrDialogsEdit),
        res_item(-1, "STATIC", "Key:", 8, 26, 50, 10),
        res_item(kAttDlgKey, "EDIT", "", 60, 24, 192, 12, kModelAttrDialogsEdit),
        res_item(-1, "STATIC", "Value:", 8, 42, 50, 10),
        res_item(kAttDlgValue, "EDIT", "", 60, 40, 192, 12, kModelAttrDialogsEdit),
        res_item(IDOK, "BUTTON", "OK", 70, 64, 55, 14, kModelAttrDialogsDefPush),
        res_item(IDCANCEL, "BUTTON", "Cancel", 135, 64, 55, 14, kModelAttrDialogsPush),
    };
    return t;
}

}  // namespace

void res_register_attribute_templates()
{
    register_dialog_template(attributes());
    register_dialog_template(new_attribute());
}

// Dialog templates of the variable text table: VARIABLE_TEXT_DLG (labels,
// the current label's value) and ADD_VARIABLE_TEXT_DLG (a new label).
#include "display/text/vartext.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the two variable text dialogs and registers them by name, with these shared style sets
// keeping their buttons and edit fields alike. Control ids come from named constants, so the
// templates and the code that uses those constants stay in step.
constexpr DWORD kVtResPush = BS_PUSHBUTTON | WS_TABSTOP;
// The default button is the one Enter presses, so each dialog gives this style to its OK button
// alone.
constexpr DWORD kVtResDefPush = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kVtResEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

DialogTemplate vt_res_table()
{
    DialogTemplate t;
    t.name = "VARIABLE_TEXT_DLG";
    t.caption = "Variable Text";
    t.cx = 260;
    t.cy = 170;
    // Item order is tab order: list, the three buttons beside it, value, OK, Cancel.
    t.items = {
        res_item(-1, "STATIC", "Label:", 8, 6, 80, 10),
        res_item(kVtDlgList, "LISTBOX", "", 8, 18, 176, 100, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kVtDlgAdd, "BUTTON", "Add", 196, 18, 55, 14, kVtResPush),
        res_item(kVtDlgDel, "BUTTON", "Del", 196, 36, 55, 14, kVtResPush),
        res_item(kVtDlgDelUnused, "BUTTON", "Del Unused", 196, 54, 55, 14, kVtResPush),
        res_item(-1, "STATIC", "Value:", 8, 126, 40, 10),
        res_item(kVtDlgValue, "EDIT", "", 50, 124, 202, 12, kVtResEdit),
        res_item(kVtDlgOk, "BUTTON", "OK", 70, 148, 55, 14, kVtResDefPush),
        res_item(kVtDlgCancel, "BUTTON", "Cancel", 135, 148, 55, 14, kVtResPush),
    };
    return t;
}

// Uses the same OK and Cancel ids as the table dialog, so a handler must know which dialog a
// command came from.
DialogTemplate vt_res_add()
{
    DialogTemplate t;
    t.name = "ADD_VARIABLE_TEXT_DLG";
    t.caption = "Add Variable Text";
    t.cx = 200;
    t.cy = 60;
    t.items = {
        res_item(-1, "STATIC", "Label:", 8, 10, 30, 10),
        res_item(kVtDlgLabel, "EDIT", "", 40, 8, 152, 12, kVtResEdit),
        res_item(kVtDlgOk, "BUTTON", "OK", 40, 38, 55, 14, kVtResDefPush),
        res_item(kVtDlgCancel, "BUTTON", "Cancel", 105, 38, 55, 14, kVtResPush),
    };
    return t;
}

}  // namespace

void res_register_vartext_templates()
{
    register_dialog_template(vt_res_table());
    register_dialog_template(vt_res_add());
}

// Dialog templates of the tester outputs: the flying-probe adjacency
// distance setup and its one-value editor.
#include "frame/dialogs.h"
#include "plat/plat.h"
#include "res/dialog_items.h"
#include "testfix/testfix.h"

using namespace plat;

void res_register_testfix_templates()
{
    DialogTemplate setup;
    setup.name = "FLYPROBE_ADJDIST_DLG";
    setup.caption = "Adjacency Distance Setup";
    setup.cx = 240;
    setup.cy = 200;
    setup.items = {
        res_item(-1, "STATIC", "Default adjacency distance for all layers: ", 8, 10, 150, 9),
        res_item(kFpAdjDlgDefault, "EDIT", "", 160, 8, 44, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kFpAdjDlgUnit, "STATIC", "", 208, 10, 28, 9),
        res_item(kFpAdjDlgList, "LISTBOX", "", 8, 28, 224, 140, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(IDOK, "BUTTON", "OK", 60, 176, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 124, 176, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(setup);

    DialogTemplate edit;
    edit.name = "FLYPROBE_EDIT_DLG";
    edit.caption = "Adjacency Distance";
    edit.cx = 190;
    edit.cy = 64;
    edit.items = {
        res_item(-1, "STATIC", "Enter new adjacency distance", 8, 10, 104, 9),
        res_item(kFpEditDlgValue, "EDIT", "", 114, 8, 44, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(kFpEditDlgUnit, "STATIC", "", 162, 10, 26, 9),
        res_item(IDOK, "BUTTON", "OK", 34, 40, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(IDCANCEL, "BUTTON", "Cancel", 100, 40, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(edit);
}

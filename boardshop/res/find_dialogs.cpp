// The find commands' modeless choosers (parts by designator or device
// name, the Part editor's pins, the panel's symbols) and the origin
// datum dialog.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

// Builds four templates one after the other and registers each as soon as its item list is
// complete. The dialogs reuse the same ids for the same roles: 1995 for the name box, 1998 for the
// confirming button and 1999 for the closing one.
void res_register_find_templates()
{
    DialogTemplate part;
    part.name = "FINDPART_DLG";
    part.caption = "Find Parts";
    part.cx = 150;
    part.cy = 120;
    // CBS_DROPDOWN keeps the box editable, so a name can be typed as well as picked. Only the
    // first radio button is a tab stop; the arrow keys reach the second, and WS_GROUP on OK ends
    // the pair.
    part.items = {
        res_item(1995, "COMBOBOX", "", 8, 8, 134, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
        res_item(1993, "BUTTON", "by Ref. Designator", 8, 60, 134, 12, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1994, "BUTTON", "by Device Name", 8, 74, 134, 12, BS_AUTORADIOBUTTON),
        res_item(1998, "BUTTON", "OK", 8, 98, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1999, "BUTTON", "Close", 82, 98, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(part);

    DialogTemplate pin;
    pin.name = "FPINSELECT_DLG";
    pin.caption = "Pin List";
    pin.cx = 120;
    pin.cy = 150;
    // There is no OK here: LBS_NOTIFY reports selections and double clicks to the dialog code as
    // they happen. Close is the default button, so Enter closes the list.
    pin.items = {
        res_item(1997, "LISTBOX", "", 8, 8, 104, 110, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1999, "BUTTON", "Close", 30, 128, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(pin);

    DialogTemplate symbol;
    symbol.name = "FINDSYMBOL_DLG";
    symbol.caption = "Find Symbol";
    symbol.cx = 150;
    symbol.cy = 100;
    symbol.items = {
        res_item(-1, "STATIC", "Symbol Name:", 8, 8, 134, 9),
        res_item(1995, "COMBOBOX", "", 8, 20, 134, 60, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
        res_item(1998, "BUTTON", "Find", 8, 78, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Close", 82, 78, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(symbol);

    DialogTemplate datum;
    datum.name = "CHANGEORIGINDATUMDLG";
    datum.caption = "Change Origin Datum";
    datum.cx = 180;
    datum.cy = 100;
    // Neither button is the default, so Enter in the coordinate field does not press OK (1998) for
    // an operation the text calls not undoable.
    datum.items = {
        res_item(-1, "STATIC", "Enter the new coordinate for the", 8, 8, 164, 9),
        res_item(-1, "STATIC", "point you selected.", 8, 18, 164, 9),
        res_item(600, "EDIT", "", 8, 32, 120, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(603, "STATIC", "", 134, 34, 38, 9),
        res_item(-1, "STATIC", "This operation is not undoable:", 8, 54, 164, 9),
        res_item(1998, "BUTTON", "OK", 8, 78, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 112, 78, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(datum);
}

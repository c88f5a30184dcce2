// The ODB++ exchange's dialog templates: the read errors of a job with
// Save, OK and Cancel, the new directory of an export, and the step an
// import converts.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_odb_templates()
{
    DialogTemplate errors;
    errors.name = "ODB_ERRORS_DLG";
    errors.caption = "Import ODB++ Errors";
    errors.cx = 320;
    errors.cy = 200;
    errors.items = {
        res_item(-1, "STATIC", "Errors detected in ODB++ files.  Import anyway?", 8, 6, 300, 10),
        res_item(1706, "EDIT", "", 8, 20, 304, 150,
                 ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1292, "BUTTON", "Save", 8, 178, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 184, 178, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 252, 178, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(errors);

    DialogTemplate new_dir;
    new_dir.name = "IDD_ODB_EXPORT_NEW_DIR";
    new_dir.caption = "ODB++ Export New Directory";
    new_dir.cx = 260;
    new_dir.cy = 70;
    new_dir.items = {
        res_item(-1, "STATIC", "Specify path and new directory name.", 8, 6, 240, 10),
        res_item(1709, "EDIT", "", 8, 20, 180, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1710, "BUTTON", "Browse ...", 194, 19, 58, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 126, 48, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 192, 48, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(new_dir);

    DialogTemplate import;
    import.name = "ODB_IMPORT_DLG";
    import.caption = "Import ODB++";
    import.cx = 200;
    import.cy = 150;
    import.items = {
        res_item(-1, "STATIC", "Select PCB or Panel to Import", 8, 6, 184, 10),
        res_item(1704, "LISTBOX", "", 8, 20, 120, 100, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1707, "BUTTON", "PCB", 136, 24, 56, 12, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        res_item(1708, "BUTTON", "Panel", 136, 40, 56, 12, BS_AUTORADIOBUTTON),
        res_item(1998, "BUTTON", "OK", 64, 128, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
        res_item(1999, "BUTTON", "Cancel", 132, 128, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(import);
}

// The ODB++ exchange's dialog templates: the read errors of a job with
// Save, OK and Cancel, and the new directory of an export.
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
}

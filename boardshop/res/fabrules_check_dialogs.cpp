// Dialog templates of the acid trap, sliver and starved thermal commands.
#include "fabrules/fabrules.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

namespace {

// Builds the templates of three detection dialogs that share a pattern: limits at the top, options
// below them, a choice between the whole layer and a window, and a row of three buttons. Each
// builder returns a finished template by value, and res_register_fabrules_check_templates
// registers all three. That function is called at the end of res_register_fabrules_templates, so
// it needs no call of its own at start-up. The push buttons have private ids and none is a default
// button, so on Windows Enter in an edit field is reported as IDOK and not as the id of the OK
// button.
constexpr DWORD kFcPush = BS_PUSHBUTTON | WS_TABSTOP;
// Without the auto style a click only sends a notification; the mark stays as it was until the
// dialog code sets it.
constexpr DWORD kFcCheck = BS_CHECKBOX | WS_TABSTOP;
// The same holds for these radio buttons: WS_GROUP guides the arrow keys, but clearing the other
// button of a pair is left to the dialog code, for instance with CheckRadioButton.
constexpr DWORD kFcRadio = BS_RADIOBUTTON | WS_TABSTOP;
constexpr DWORD kFcEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

DialogTemplate fc_acid_trap_template()
{
    DialogTemplate t;
    t.name = "AcidTrapDLG";
    t.caption = "Acid Trap Detection";
    t.cx = 200;
    t.cy = 168;
    // The three option boxes use BS_AUTOCHECKBOX and flip by themselves, unlike the radio buttons
    // below them. Control Panel carries the highest id, 1011, but comes before OK in the list,
    // because the tab order follows the list and not the numbers.
    t.items = {
        res_item(-1, "STATIC", "Find Traps less than", 6, 8, 80, 9),
        res_item(1001, "EDIT", "", 90, 6, 50, 12, kFcEdit),
        res_item(1002, "STATIC", "mils", 144, 8, 40, 9),
        res_item(-1, "STATIC", "Find Angles less than:", 6, 26, 80, 9),
        res_item(1003, "EDIT", "", 90, 24, 50, 12, kFcEdit),
        res_item(1004, "BUTTON", "Copper (Electrical) Layers Only", 6, 44, 180, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1005, "BUTTON", "Remove Old Acid Traps", 6, 58, 180, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1006, "BUTTON", "Fix Acid Traps", 6, 72, 180, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Search Control", 6, 88, 188, 40, BS_GROUPBOX),
        res_item(1007, "BUTTON", "Process Entire Layer", 12, 100, 120, 10, kFcRadio | WS_GROUP),
        res_item(1008, "BUTTON", "Window Area to Process", 12, 112, 120, 10, kFcRadio),
        res_item(1011, "BUTTON", "Control Panel", 6, 140, 60, 14, kFcPush | WS_GROUP),
        res_item(1009, "BUTTON", "OK", 74, 140, 56, 14, kFcPush),
        res_item(1010, "BUTTON", "Cancel", 136, 140, 56, 14, kFcPush),
    };
    return t;
}

DialogTemplate fc_sliver_template()
{
    DialogTemplate t;
    t.name = "SliverDLG";
    t.caption = "Sliver Detection";
    t.cx = 200;
    t.cy = 138;
    // Only 1001 and 1002 mean the same here as in AcidTrapDLG. From 1003 on the numbers shift:
    // 1007 is Control Panel here and Process Entire Layer there, so each dialog needs its own set
    // of ids in code.
    t.items = {
        res_item(-1, "STATIC", "Find Slivers less than", 6, 8, 80, 9),
        res_item(1001, "EDIT", "", 90, 6, 50, 12, kFcEdit),
        res_item(1002, "STATIC", "mils", 144, 8, 40, 9),
        res_item(1003, "BUTTON", "Fix Slivers", 6, 26, 180, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(1004, "BUTTON", "Remove Old Slivers", 6, 40, 180, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
        res_item(-1, "BUTTON", "Search Control", 6, 56, 188, 40, BS_GROUPBOX),
        res_item(1005, "BUTTON", "Process Entire Layer", 12, 68, 120, 10, kFcRadio | WS_GROUP),
        res_item(1006, "BUTTON", "Window Area to Process", 12, 80, 120, 10, kFcRadio),
        res_item(1007, "BUTTON", "Control Panel", 6, 110, 60, 14, kFcPush | WS_GROUP),
        res_item(1008, "BUTTON", "OK", 74, 110, 56, 14, kFcPush),
        res_item(1009, "BUTTON", "Cancel", 136, 110, 56, 14, kFcPush),
    };
    return t;
}

DialogTemplate fc_starved_template()
{
    DialogTemplate t;
    t.name = "STARVED_THERMALS_INIT";
    t.caption = "Starved Thermal Detection";
    t.cx = 220;
    t.cy = 196;
    // Both check boxes use kFcCheck, so their marks have to be set by the dialog code. There are
    // two radio pairs, 5005 with 5006 and 5007 with 5008; WS_GROUP on 5005, 5007 and 5009 marks
    // where each pair starts and ends, which keeps the arrow keys from crossing from one to the
    // other.
    t.items = {
        res_item(-1, "STATIC", "Tie Width Percentage:", 6, 8, 100, 9),
        res_item(5001, "EDIT", "", 110, 6, 40, 12, kFcEdit),
        res_item(-1, "STATIC", "Minimum Clear Ties:", 6, 26, 100, 9),
        res_item(5002, "COMBOBOX", "", 110, 24, 60, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        res_item(5003, "BUTTON", "Fix Errors by Rotating Thermal", 6, 44, 200, 10, kFcCheck),
        res_item(5004, "BUTTON", "Delete Existing Errors", 6, 58, 200, 10, kFcCheck),
        res_item(-1, "BUTTON", "Layers to Check", 6, 74, 208, 40, BS_GROUPBOX),
        res_item(5005, "BUTTON", "On Negative Plane Layers", 12, 86, 150, 10, kFcRadio | WS_GROUP),
        res_item(5006, "BUTTON", "All Negative Plane Layers", 12, 98, 150, 10, kFcRadio),
        res_item(-1, "BUTTON", "Search Control", 6, 120, 208, 40, BS_GROUPBOX),
        res_item(5007, "BUTTON", "Process Entire Layer", 12, 132, 150, 10, kFcRadio | WS_GROUP),
        res_item(5008, "BUTTON", "Window Area to Process", 12, 144, 150, 10, kFcRadio),
        res_item(5009, "BUTTON", "Control Panel", 6, 170, 60, 14, kFcPush | WS_GROUP),
        res_item(5010, "BUTTON", "OK", 94, 170, 56, 14, kFcPush),
        res_item(5011, "BUTTON", "Cancel", 156, 170, 56, 14, kFcPush),
    };
    return t;
}

}  // namespace

void res_register_fabrules_check_templates()
{
    register_dialog_template(fc_acid_trap_template());
    register_dialog_template(fc_sliver_template());
    register_dialog_template(fc_starved_template());
}

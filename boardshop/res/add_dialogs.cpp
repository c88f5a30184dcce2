// The Add commands' dialogs: the net merge question of Add Via, the names of
// Add Part and its replace question, and the composite-to-layer choices.
#include "frame/dialogs.h"
#include "frame/frame.h"
#include "plat/plat.h"
#include "res/dialog_items.h"

using namespace plat;

void res_register_add_templates()
{
    DialogTemplate via;
    via.name = "ADDVIA_DLG";
    via.caption = "Add Via";
    via.cx = 150;
    via.cy = 130;
    via.items = {
        res_item(-1, "STATIC", "Merge Nets:", 8, 8, 134, 9),
        res_item(1997, "LISTBOX", "", 8, 20, 134, 56, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "into Net:", 8, 82, 134, 9),
        res_item(10169, "EDIT", "", 8, 94, 134, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1, "BUTTON", "OK", 8, 112, 60, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(2, "BUTTON", "Cancel", 82, 112, 60, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(via);

    DialogTemplate part;
    part.name = "ADD_COMP_DLG";
    part.caption = "Add/Replace Part";
    part.cx = 170;
    part.cy = 70;
    part.items = {
        res_item(-1, "STATIC", "Device Name:", 8, 10, 56, 9),
        res_item(1001, "EDIT", "", 66, 8, 96, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(-1, "STATIC", "RefDes Name:", 8, 28, 56, 9),
        res_item(1002, "EDIT", "", 66, 26, 96, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
        res_item(1998, "BUTTON", "OK", 22, 48, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1999, "BUTTON", "Cancel", 92, 48, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(part);

    // the replace question of a part laid onto pads and vias that differ
    DialogTemplate replace;
    replace.name = "ADDCOMP_REPLACE_DLG";
    replace.caption = "Add Component";
    replace.cx = 190;
    replace.cy = 64;
    replace.items = {
        res_item(-1, "STATIC", "Pins don't match exactly to Vias/Pads\nReplace Anyway?", 8, 8, 174, 20),
        res_item(6, "BUTTON", "Yes", 8, 40, 52, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
        res_item(1003, "BUTTON", "Always", 69, 40, 52, 14, BS_PUSHBUTTON | WS_TABSTOP),
        res_item(7, "BUTTON", "No", 130, 40, 52, 14, BS_PUSHBUTTON | WS_TABSTOP),
    };
    register_dialog_template(replace);

    // a composite made into the data of one layer: two forms
    struct {
        const char* name;
        const char* caption;
        int first;
    } const forms[] = {{"COMPO2LYR_DLG", "Create Single Layer From Composite", 4001},
                       {"C2LYR_DLG", "Convert Composite to Layer", 4000}};
    for (const auto& f : forms) {
        DialogTemplate t;
        t.name = f.name;
        t.caption = f.caption;
        t.cx = 230;
        t.cy = 130;
        t.items = {
            res_item(-1, "STATIC", "Composite:", 8, 6, 104, 9),
            res_item(f.first, "LISTBOX", "", 8, 18, 104, 84, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            res_item(-1, "STATIC", "Onto Layer:", 118, 6, 104, 9),
            res_item(f.first + 1, "LISTBOX", "", 118, 18, 104, 84, WS_VSCROLL | WS_BORDER | WS_TABSTOP),
            res_item(f.first + 2, "BUTTON", "OK", 50, 108, 56, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
            res_item(f.first + 3, "BUTTON", "Cancel", 124, 108, 56, 14, BS_PUSHBUTTON | WS_TABSTOP),
        };
        register_dialog_template(t);
    }
}
